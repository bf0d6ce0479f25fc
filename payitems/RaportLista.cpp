#include "payitems/RaportLista.h"

const QString payitems::kMascaLei = QStringLiteral("#,##0");

ColoanaRaport payitems::ColoanaText(const char* cap, const char* expresie, double latime, const char* nume)
{
    return {QString::fromUtf8(cap), QString::fromUtf8(expresie), latime, {}, {}, taLeftJustify, QString::fromLatin1(nume), {}};
}

ColoanaRaport payitems::ColoanaSuma(const char* cap, const QString& camp, double latime, const QString& nume)
{
    return {QString::fromUtf8(cap), camp, latime, kMascaLei, QStringLiteral("SUM(") + camp + u')', taRightJustify,
            nume.isEmpty() ? camp : nume, {}};
}

ColoanaRaport payitems::ColoanaNumar(const char* cap, const char* camp, double latime)
{
    const QString c = QString::fromLatin1(camp);
    return {QString::fromUtf8(cap), c, latime, QStringLiteral("0"), {}, taRightJustify, c, {}};
}

TqrLista::TqrLista(const QString& nume, const QString& titlu, TDataSet* date, TPrinterOrientation orientare,
                   const std::vector<ColoanaRaport>& coloane, const QString& grupa)
    : RaportTabel(nume, A4, orientare)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = date;
    TitluRaport->Caption = titlu;
    TitluRaport->Left = BandWidth() / 2 - 40;
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), BandWidth() / 2 - 40, 14, 10, true);
    QRLabel9 = Eticheta(Titlu, QStringLiteral("QRLabel9"), QString(), 0, 14, 9);
    Titlu->Height = 21;
    if (!grupa.isEmpty()) {
        Grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
        Grupa->Expression = grupa;
        Grupa->Height = 6;
        sect = Eticheta(Grupa, QStringLiteral("sect"), QString(), 0, 1, 9, true);
        SubsolGrupa = Banda(rbGroupFooter, QStringLiteral("futer"), 6);
        Grupa->FooterBand = SubsolGrupa;
        totalsectie = Eticheta(SubsolGrupa, QStringLiteral("totalsectie"), QString(), 10, 1, 8, true);
    }
    Coloane(coloane, QStringLiteral("Crt"));
    if (SubsolGrupa)
        for (size_t i = 0; i < coloane.size(); ++i)
            if (!coloane[i].Total.isEmpty())
                Expresie(SubsolGrupa, QStringLiteral("sectie_") + Celule[i]->Name, coloane[i].Total, Celule[i]->Left, 1,
                         coloane[i].Latime, coloane[i].Masca, coloane[i].Aliniere, 8);
    Total = Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("TOTAL"), 10, 1, 8, true);
    Datal = ListatLa(Rezumat, BandWidth() - 50, 6, QStringLiteral("Listat la "));
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

#include "platform/db/ZTable.h"
#include "shell/udm.h"

using namespace payitems;

TqrFluturasSume::TqrFluturasSume(const QString& nume, const QString& titlu, TDataSet* date, const std::vector<Suma>& sume,
                                 const QString& masca)
    : TQuickRep(nullptr, nume)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = date;
    auto* d = new TQRBand(this, QStringLiteral("Detaliu"));
    d->BandType = rbDetail;
    d->Height = 40;
    Firma = RaportTabel::Eticheta(d, QStringLiteral("Firma"), QString(), 60, 1, 9, true);
    QRLabel7 = RaportTabel::Eticheta(d, QStringLiteral("QRLabel7"), QString(), 140, 1, 9, true);
    RaportTabel::Eticheta(d, QStringLiteral("titlu"), titlu, 0, 1, 9, true);
    auto* cadru = new TQRShape(d, QStringLiteral("cadru"));
    cadru->Top = 6;
    cadru->Width = BandWidth();
    cadru->Height = 26;
    RaportTabel::Eticheta(d, QStringLiteral("lNume"), QStringLiteral("Nume"), 2, 7, 8);
    RaportTabel::Expresie(d, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), 2, 11, 80, {}, taLeftJustify, 9);
    RaportTabel::Eticheta(d, QStringLiteral("lMarca"), QStringLiteral("Marca"), 90, 7, 8);
    RaportTabel::Expresie(d, QStringLiteral("marca"), QStringLiteral("marca"), 90, 11, 20, {}, taLeftJustify, 9);
    RaportTabel::Eticheta(d, QStringLiteral("lFunctia"), QStringLiteral("Functia"), 115, 7, 8);
    RaportTabel::Expresie(d, QStringLiteral("functia"), QStringLiteral("functia"), 115, 11, 65, {}, taLeftJustify, 9);
    const double latime = (BandWidth() - 4) / std::max<double>(1, double(sume.size()));
    double x = 2;
    for (const Suma& s : sume) {
        auto* l = RaportTabel::Eticheta(d, QStringLiteral("l_") + s.Nume, s.Cap, x, 19, 8);
        l->AutoSize = false;
        l->Width = latime - 1;
        l->Alignment = taRightJustify;
        RaportTabel::Expresie(d, s.Nume, s.Expresie, x, 24, latime - 1, masca, taRightJustify, 9);
        x += latime;
    }
    auto* taiere = new TQRShape(d, QStringLiteral("taiere"));
    taiere->Shape = qrsHorLine;
    taiere->Pen.Style = Qt::DotLine;
    taiere->Left = 25;
    taiere->Top = 33;
    taiere->Height = 4;
    taiere->Width = BandWidth() - 25;
    RaportTabel::Eticheta(d, QStringLiteral("decupati"), QStringLiteral("Decupati aici"), 0, 33, 7);
    BeforePrint = [this](TQuickRep&, bool&) {
        TZTable* m = dm->tMonitor;
        Firma->Caption = m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
    };
}

void payitems::BlocSemnaturi(TQRBand* banda, double sus, TQRLabel*& certifica, TQRLabel*& l1, TQRLabel*& l2, TQRLabel*& l3)
{
    certifica = RaportTabel::Eticheta(banda, QStringLiteral("certifica"),
                                      QStringLiteral("Certificam corectitudinea si exactitatea datelor,"), 0, sus, 8);
    TQRLabel** linii[] = {&l1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        *linii[i] = RaportTabel::Eticheta(banda, QStringLiteral("QRLabel%1").arg(12 + i), QString(), 0, sus + 5 + 5 * i, 8);
        (*linii[i])->Font.setFamily(QStringLiteral("Courier New"));
    }
    banda->Height = std::max(banda->Height, sus + 22);
}

