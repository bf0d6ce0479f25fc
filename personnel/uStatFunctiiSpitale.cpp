#include "personnel/uStatFunctiiSpitale.h"

#include "personnel/RaportPersonal.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"

#include <algorithm>

using namespace personnel;

namespace {

constexpr double kPunctGeneral = 7;

// The first line of a person, left to right: heading, what it prints, width.
struct ColoanaGenerala {
    const char* cap;
    const char* expresie;
    double latime;
    TAlignment aliniere;
};
const ColoanaGenerala kColoaneGenerale[] = {
    {"Nr.crt", nullptr, 10, taLeftJustify},
    {"Nume", "nume", 55, taLeftJustify},
    {"Functia de conducere", "functie", 40, taLeftJustify},
    {"Functia de executie", "specializare", 35, taLeftJustify},
    {"Gradatie", "gradatia", 15, taLeftJustify},
    {"Studii", "studii", 35, taLeftJustify},
    {"Sal.incadrare", "tarifar", 22, taRightJustify},
    {"Sal.baza", nullptr, 22, taRightJustify},
    {"Total", nullptr, 22, taRightJustify},
};

void capeteGenerale(TQRBand* b, double sus)
{
    double x = 0;
    int i = 0;
    for (const ColoanaGenerala& c : kColoaneGenerale) {
        TQRLabel* l = TextRaport(b, QStringLiteral("cap%1").arg(i++), QString::fromLatin1(c.cap), x, sus, kPunctGeneral, true);
        l->AutoSize = false;
        l->Width = c.latime;
        l->Alignment = c.aliniere;
        x += c.latime;
    }
}

QString textSpor(const QString& denumire, const LiniePersoana& l)
{
    if (l.procent == Currency())
        return denumire + QStringLiteral("  ") + Intreg(l.sumai);
    QString t = denumire + QStringLiteral(" (") + Intreg(l.procent) + u'%';
    if (l.modcalcul == 1)
        t += QStringLiteral(" pt. ") + QString::number(l.nrore) + QStringLiteral(" ore");
    return t + QStringLiteral(")  ") + Intreg(l.sumai);
}

Currency baniGeneral(TDataSet* q, const char* camp) { return q->FieldByName(QString::fromLatin1(camp)).AsCurrency(); }

}  // namespace

TqrStatFunctiiSpitale::TqrStatFunctiiSpitale() : TQuickRep(nullptr, QStringLiteral("qrStatFunctiiSpitale"))
{
    PaperSize = Letter;
    Orientation = poLandscape;
    DataSet = dm->qManevra;
    Options.FirstPageHeader = false;
    Options.LastPageFooter = true;
    const double latime = BandWidth();

    TQRBand* titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), 28);
    auto* firma = new TQRLabel(titlu, QStringLiteral("numefirma"));
    firma->Font.setPointSizeF(9);
    firma->Font.setBold(true);
    TQRLabel* t = TextRaport(titlu, QStringLiteral("Titlu"), QStringLiteral("STAT FUNCTII"), latime / 2 - 20, 6, 14, true);
    t->AutoSize = false;
    t->Width = 40;
    t->Alignment = taCenter;
    luna = CasetaRaport(titlu, QStringLiteral("luna"), latime / 2 - 30, 13, 60, taCenter, 10);
    capeteGenerale(titlu, 22);
    titlu->Frame.DrawBottom = true;
    TQRBand* antet = Banda(this, rbPageHeader, QStringLiteral("QRBand5"), 6);
    capeteGenerale(antet, 0.5);
    antet->Frame.DrawBottom = true;

    auto* grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    grupa->Expression = QStringLiteral("idsectie");
    grupa->Height = 6;
    TextRaport(grupa, QStringLiteral("EtichetaSectia"), QStringLiteral("Sectia"), 0, 1, 8, true);
    ValoareRaport(grupa, QStringLiteral("sectie"), QStringLiteral("sectie"), 15, 1, 150, taLeftJustify, 8);

    Detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), Px(44));
    auto* nr = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->Font.setPointSizeF(kPunctGeneral);
    nr->Top = 0.5;
    double x = 0;
    for (const ColoanaGenerala& c : kColoaneGenerale) {
        if (c.expresie)
            ValoareRaport(Detaliu, QString::fromLatin1(c.expresie), QString::fromLatin1(c.expresie), x, 0.5, c.latime - 1,
                          c.aliniere, kPunctGeneral);
        x += c.latime;
    }
    total = CasetaRaport(Detaliu, QStringLiteral("total"), 10 + 55 + 40 + 35 + 15 + 35 + 22, 0.5, 21, taRightJustify,
                         kPunctGeneral);
    total_baza = CasetaRaport(Detaliu, QStringLiteral("total_baza"), 10 + 55 + 40 + 35 + 15 + 35 + 44, 0.5, 21,
                              taRightJustify, kPunctGeneral);
    const double celula = latime / 5;
    for (size_t i = 0; i < 20; ++i)
        ql[i] = CasetaRaport(Detaliu, QStringLiteral("ql%1").arg(11 + i), celula * double(i % 5), Px(26 + 18 * double(i / 5)),
                             celula - 1, taRightJustify, kPunctGeneral);

    Rezumat = Banda(this, rbSummary, QStringLiteral("QRBand3"), 62);
    Rezumat->Frame.DrawTop = true;
    TextRaport(Rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("Total general"), 10, 1, 8, true);
    ValoareRaport(Rezumat, QStringLiteral("total_tarifar"), QStringLiteral("SUM(tarifar)"), 10 + 55 + 40 + 35 + 15 + 35,
                  1, 21, taRightJustify, kPunctGeneral);
    total_gen = CasetaRaport(Rezumat, QStringLiteral("total_gen"), 10 + 55 + 40 + 35 + 15 + 35 + 22, 1, 21,
                             taRightJustify, kPunctGeneral);
    for (size_t i = 0; i < 20; ++i)
        totaluri[i] = CasetaRaport(Rezumat, QStringLiteral("QRLabel%1").arg(15 + i), celula * double(i % 5),
                                   7 + 4.5 * double(i / 5), celula - 1, taRightJustify, kPunctGeneral);
    QFont fix(QStringLiteral("Courier New"), 8);
    fix.setStyleHint(QFont::TypeWriter);
    certifica = TextRaport(Rezumat, QStringLiteral("certifica"), QString(), 10, 27, 8);
    QRLabel12 = TextRaport(Rezumat, QStringLiteral("QRLabel12"), QString(), 10, 33, 8);
    QRLabel13 = TextRaport(Rezumat, QStringLiteral("QRLabel13"), QString(), 10, 38, 8);
    QRLabel14 = TextRaport(Rezumat, QStringLiteral("QRLabel14"), QString(), 10, 43, 8);
    for (TQRLabel* l : {QRLabel12, QRLabel13, QRLabel14})
        l->Font = fix;
    ListatLaRaport(Rezumat, 10, 55);

    TQRBand* subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand4"), 6);
    PaginaRaport(this, subsol);

    BeforePrint = [this, firma](TQuickRep&, bool&) {
        firma->Caption = NumeFirma();
        InaintePrint();
    };
    Detaliu->BeforePrint = [this](TQRBand&, bool&) { InainteDetaliu(); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) { InainteRezumat(); };
}

int TqrStatFunctiiSpitale::InaltimeDetaliu(int n) { return 26 + 18 * (((n - 1) / 4) + 1); }

void TqrStatFunctiiSpitale::Deschide()
{
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral(
                       "select p.idsectie, se.denumire as sectie, coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') "
                       "as nume, f.denumire as functie, f.gradatia, s.tarifar, s.baza2009, p.id as idpers, p.orepezi, "
                       "s.orelucrate, p.tipcadru, s.sumaacord, st.nume as studii, st.specializare "
                       "from %1personal p join %1functii f on f.id = p.id_functie "
                       "join %1salarizare s on s.idpers = p.id and s.luna = :luna and s.anul = :anul "
                       "join %1sectii se on se.id = p.idsectie and se.tip > 0 "
                       "left join lateral (select t.nume, t.specializare from %1studii t where t.idpers = p.id "
                       "order by t.id limit 1) st on true "
                       "order by se.id, p.nume, p.prenume, p.id")
                       .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
}

void TqrStatFunctiiSpitale::InaintePrint()
{
    // Every layout starts its totals from nothing.
    tipuri_ = TipuriSporuri();
    TotalSpor.assign(tipuri_.size(), Currency());
    TotalGeneral = Currency();
    Detaliu->Height = Px(InaltimeDetaliu(int(tipuri_.size())));
}

void TqrStatFunctiiSpitale::InainteDetaliu()
{
    TDataSet* q = DataSet;
    RandLuna r;
    r.idpers = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    r.luna = dm->LunaCurenta;
    r.anul = dm->AnulCurent;
    r.orelucrate = baniGeneral(q, "orelucrate");
    r.orepezi = baniGeneral(q, "orepezi");
    r.tarifar = baniGeneral(q, "tarifar");
    r.tipcadru = Currency(q->FieldByName(QStringLiteral("tipcadru")).AsInteger());
    r.sumaacord = baniGeneral(q, "sumaacord");
    const std::vector<LiniePersoana> linii = SporuriLuna(r);
    const Currency tarifar = r.tarifar.Round(0);
    TotalPersoana = Currency();
    TotalBaza = tarifar;
    for (size_t i = 0; i < ql.size(); ++i) {
        TQRLabel* l = ql[i];
        l->Font.setItalic(false);
        // Labels past the last kind are left out, so that they do not
        // lengthen the row.
        l->Visible = i < tipuri_.size();
        if (i >= tipuri_.size()) {
            l->Caption.clear();
            continue;
        }
        const TipSpor& tip = tipuri_[i];
        l->Caption = tip.denumire;
        const auto linie = std::find_if(linii.begin(), linii.end(), [&](const LiniePersoana& x) { return x.id == tip.id; });
        if (linie == linii.end()) {
            // A kind the person does not have: its name alone, in italics.
            l->Font.setItalic(true);
            continue;
        }
        l->Caption = textSpor(tip.denumire, *linie);
        TotalPersoana += linie->sumai;
        if (SporuriBaza.contains(tip.id))
            TotalBaza += linie->sumai;
        TotalSpor[i] += linie->sumai;
    }
    TotalPersoana += tarifar;
    total->Caption = Intreg(TotalPersoana);
    total_baza->Caption = Intreg(TotalBaza);
    TotalGeneral += TotalPersoana;
}

void TqrStatFunctiiSpitale::InainteRezumat()
{
    for (size_t i = 0; i < totaluri.size(); ++i)
        totaluri[i]->Caption =
            i < tipuri_.size() ? tipuri_[i].denumire + u' ' + Intreg(TotalSpor[i]) : QString();
    total_gen->Caption = Intreg(TotalGeneral);
    TZTable* p = dm->tParametrii;
    if (p->Active())
        p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
    FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::TextParametri,
                      TestCertificare::NeGol);
}
