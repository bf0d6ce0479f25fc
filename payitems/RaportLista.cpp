/*
 * Lays out two kinds of report from short descriptions: a list with columns, optional groups and
 * totals, and a page of payslips to be cut apart. The column helpers fill in the description, and
 * the TqrLista constructor turns it into cells, then repeats the summed columns in the group
 * footer. The constructors only place parts and expressions; rows are read at print time, and
 * several labels are left empty for the owner to fill. Two free functions draw the cutting line
 * and the signature block on a band that is passed in.
 */
#include "payitems/RaportLista.h"

// The header's extern declaration gives this constant one definition shared by every user. It is
// filled during start-up, so no static object of another source file should build columns with it.
const QString payitems::kMascaLei = QStringLiteral("#,##0");

// The picture and the total are left empty, and the empty total is what keeps a text column out of
// the group footer.
ColoanaRaport payitems::ColoanaText(const char* cap, const char* expresie, double latime, const char* nume)
{
    return {QString::fromUtf8(cap), QString::fromUtf8(expresie), latime, {}, {}, taLeftJustify, QString::fromLatin1(nume), {}};
}

// The total expression is built from the field: "salnet" gives "SUM(salnet)". The cell takes the
// field's name unless another is passed, which is needed when `camp` is an expression or is used
// twice in one list.
ColoanaRaport payitems::ColoanaSuma(const char* cap, const QString& camp, double latime, const QString& nume)
{
    return {QString::fromUtf8(cap), camp, latime, kMascaLei, QStringLiteral("SUM(") + camp + u')', taRightJustify,
            nume.isEmpty() ? camp : nume, {}};
}

// Printed as a whole number but not summed, since the total expression stays empty.
ColoanaRaport payitems::ColoanaNumar(const char* cap, const char* camp, double latime)
{
    const QString c = QString::fromLatin1(camp);
    return {QString::fromUtf8(cap), c, latime, QStringLiteral("0"), {}, taRightJustify, c, {}};
}

// The order of the steps matters: the group band comes before the columns, and the group sums
// after them, because they copy names and positions from finished cells. Without a group field
// `Grupa`, `SubsolGrupa`, `sect` and `totalsectie` stay null, so owners may touch them only on
// grouped lists.
TqrLista::TqrLista(const QString& nume, const QString& titlu, TDataSet* date, TPrinterOrientation orientare,
                   const std::vector<ColoanaRaport>& coloane, const QString& grupa, const QString& capNrCrt)
    : RaportTabel(nume, A4, orientare)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = date;
    TitluRaport->Caption = titlu;
    TitluRaport->Left = BandWidth() / 2 - 40;
    // The two lines under the title start empty; the owner sets their captions before printing.
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), BandWidth() / 2 - 40, 14, 10, true);
    QRLabel9 = Eticheta(Titlu, QStringLiteral("QRLabel9"), QString(), 0, 14, 9);
    Titlu->Height = 21;
    if (!grupa.isEmpty()) {
        Grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
        // A new group starts when this value changes from one row to the next, so the dataset has
        // to arrive ordered by it.
        Grupa->Expression = grupa;
        Grupa->Height = 6;
        sect = Eticheta(Grupa, QStringLiteral("sect"), QString(), 0, 1, 9, true);
        SubsolGrupa = Banda(rbGroupFooter, QStringLiteral("futer"), 6);
        // Ties the footer to this group, so that it closes the group's rows and its sums cover
        // only them.
        Grupa->FooterBand = SubsolGrupa;
        totalsectie = Eticheta(SubsolGrupa, QStringLiteral("totalsectie"), QString(), 10, 1, 8, true);
    }
    Coloane(coloane, capNrCrt);
    // Celule[i] has to be the cell of coloane[i], which is why both are read with the same index.
    // The sum takes the cell's left edge and the column's width, picture and alignment, so it
    // stands right under its figures; "salnet" becomes "sectie_salnet" with SUM(salnet).
    if (SubsolGrupa)
        for (size_t i = 0; i < coloane.size(); ++i)
            if (!coloane[i].Total.isEmpty())
                Expresie(SubsolGrupa, QStringLiteral("sectie_") + Celule[i]->Name, coloane[i].Total, Celule[i]->Left, 1,
                         coloane[i].Latime, coloane[i].Masca, coloane[i].Aliniere, 8);
    Total = Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("TOTAL"), 10, 1, 8, true);
    Datal = ListatLa(Rezumat, BandWidth() - 50, 6, QStringLiteral("Listat la "));
    Datal->Name = QStringLiteral("Datal");
    // An owner that assigns its own BeforePrint replaces this one and must then call PuneFirma
    // itself.
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

using namespace payitems;

// The whole payslip is one detail band of 42 mm, so each row of the dataset prints one slip and
// the slips follow each other down the page. The rows must supply nume, prenume, marca and functia
// besides the fields of the amounts.
TqrFluturasSume::TqrFluturasSume(const QString& nume, TDataSet* date, const std::vector<Suma>& sume)
    : TQuickRep(nullptr, nume)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = date;
    const double latime = BandWidth();
    auto* d = new TQRBand(this, QStringLiteral("Detaliu"));
    d->BandType = rbDetail;
    d->Height = 42;
    Firma = RaportTabel::Eticheta(d, QStringLiteral("Firma"), QString(), 0, 1, 10, true);
    Firma->Font.setItalic(true);
    Firma->AutoSize = false;
    Firma->Width = latime;
    Firma->Alignment = taCenter;
    // The period at the right is left empty here and has to be set by the caller before each
    // print.
    QRLabel7 = RaportTabel::Eticheta(d, QStringLiteral("QRLabel7"), QString(), latime - 50, 1.5, 9, true);
    QRLabel7->AutoSize = false;
    QRLabel7->Width = 50;
    QRLabel7->Alignment = taRightJustify;
    auto* cadru = new TQRShape(d, QStringLiteral("cadru"));
    cadru->Top = 7;
    cadru->Width = latime;
    cadru->Height = 26;
    RaportTabel::Eticheta(d, QStringLiteral("lNume"), QStringLiteral("Nume"), 2, 8, 8);
    RaportTabel::Expresie(d, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), 2, 12, 85, {}, taLeftJustify, 10)
        ->Font.setBold(true);
    RaportTabel::Eticheta(d, QStringLiteral("lMarca"), QStringLiteral("Marca"), 92, 8, 8);
    RaportTabel::Expresie(d, QStringLiteral("marca"), QStringLiteral("marca"), 92, 12, 20, {}, taLeftJustify, 8);
    RaportTabel::Eticheta(d, QStringLiteral("lFunctia"), QStringLiteral("Functia"), 115, 8, 8);
    RaportTabel::Expresie(d, QStringLiteral("functia"), QStringLiteral("functia"), 115, 12, latime - 117, {}, taLeftJustify, 8);
    // The amounts share the width inside the frame equally: a band of 184 mm with 7 amounts gives
    // 180 / 7, about 25.7 mm each, of which 1 mm is kept as a gap. The lower bound of 1 keeps the
    // divisor from being zero for an empty list.
    const double lat = (latime - 4) / std::max<double>(1, double(sume.size()));
    double x = 2;
    for (const Suma& s : sume) {
        auto* l = RaportTabel::Eticheta(d, QStringLiteral("l_") + s.Nume, s.Cap, x, 19, 9, true);
        l->AutoSize = false;
        l->Width = lat - 1;
        l->Alignment = taRightJustify;
        RaportTabel::Expresie(d, s.Nume, s.Expresie, x, 25, lat - 1, s.Masca, taRightJustify, 9);
        x += lat;
    }
    payitems::LinieDecupare(d, 35.5);
    // Read at print time because the company can change after the report was built. A closed or
    // empty table gives a blank name instead of a read from a missing row.
    BeforePrint = [this](TQuickRep&, bool&) {
        TZTable* m = dm->tMonitor;
        Firma->Caption = m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
    };
}

// The scissors take the first 5 mm, the words start at 6 mm and the line at 22 mm. The band must
// already belong to a report, whose width sets the length of the line.
void payitems::LinieDecupare(TQRBand* d, double sus)
{
    auto* imagine = new TQRImage(d, QStringLiteral("foarfeca"));
    imagine->Picture = Foarfeca();
    imagine->Top = sus;
    imagine->Width = 5;
    imagine->Height = 3.5;
    imagine->Stretch = true;
    auto* decupati = RaportTabel::Eticheta(d, QStringLiteral("decupati"), QStringLiteral("Decupati aici"), 6, sus + 0.5, 6);
    decupati->Font.setItalic(true);
    auto* taiere = new TQRShape(d, QStringLiteral("taiere"));
    taiere->Shape = qrsHorLine;
    taiere->Left = 22;
    taiere->Top = sus;
    taiere->Height = 4;
    taiere->Width = d->ParentReport()->BandWidth() - 22;
}

// The pointers are taken by reference and overwritten with the new labels, so the caller can fill
// in the texts later. The three lines stand 5, 10 and 15 mm under `sus` and are created empty.
void payitems::BlocSemnaturi(TQRBand* banda, double sus, TQRLabel*& certifica, TQRLabel*& l1, TQRLabel*& l2, TQRLabel*& l3)
{
    certifica = RaportTabel::Eticheta(banda, QStringLiteral("certifica"),
                                      QStringLiteral("Certificam corectitudinea si exactitatea datelor,"), 0, sus, 8);
    TQRLabel** linii[] = {&l1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        *linii[i] = RaportTabel::Eticheta(banda, QStringLiteral("QRLabel%1").arg(12 + i), QString(), 0, sus + 5 + 5 * i, 8);
        (*linii[i])->Font.setFamily(QStringLiteral("Courier New"));
    }
    // The band only ever grows: with `sus` at 10 a band of 20 mm becomes 32 mm, while one of 50 mm
    // keeps its height.
    banda->Height = std::max(banda->Height, sus + 22);
}

