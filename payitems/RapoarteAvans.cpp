#include "payitems/RapoarteAvans.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

TqrStatAvans* qrStatAvans = nullptr;
TqrFluturasAvans* qrFluturasAvans = nullptr;
TqrAvansCo* qrAvansCo = nullptr;
TqrCentralizatorAvans* qrCentralizatorAvans = nullptr;

namespace {

ColoanaRaport sumaAvans(const char* cap, const char* camp, const char* nume, double latime = 18)
{
    return ColoanaSuma(cap, QString::fromLatin1(camp), latime, QString::fromLatin1(nume));
}

}  // namespace

void TitluriRetineriAvans(const std::array<TQRLabel*, 4>& titluri,
                          const std::vector<std::vector<TQRPrintable*>>& sumeDupaColoana)
{
    const TPgResult r = dm->db->Execute(
        QStringLiteral("select denumire from %1retineri where dinavans = 't' order by id limit 4").arg(dm->PrefixSchema));
    const int n = PQntuples(r.get());
    for (int k = 0; k < 4; ++k) {
        const bool are = k < n;
        titluri[size_t(k)]->Caption = are ? QString::fromUtf8(PQgetvalue(r.get(), k, 0)) : QString();
        for (const auto& sume : sumeDupaColoana)
            if (size_t(k) < sume.size() && sume[size_t(k)])
                sume[size_t(k)]->Enabled = are;
    }
}

// ---- the statement of a section ----

TqrStatAvans::TqrStatAvans() : RaportTabel(QStringLiteral("qrStatAvans"), A4, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qrAvans;
    TitluRaport->Caption = QStringLiteral("STAT DE PLATA AVANS");
    TitluRaport->Left = 100;
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 0, 15, 10, true);
    QRLabel9 = Eticheta(Titlu, QStringLiteral("QRLabel9"), QString(), 100, 15, 10, true);
    Titlu->Height = 22;
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 42, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 28, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             sumaAvans("Tarifar", "tarifar", "d_tarifar"),
             sumaAvans("Avans", "avans", "avans"),
             sumaAvans("Ret1", "ret1", "ret1"),
             sumaAvans("Ret2", "ret2", "ret2"),
             sumaAvans("Ret3", "ret3", "ret3"),
             sumaAvans("Ret4", "ret4", "ret4"),
             sumaAvans("Alte ret.", "ret5", "ret5"),
             sumaAvans("Card", "cardavans", "cardavans"),
             sumaAvans("Numerar", "numerar", "numerar"),
             {QStringLiteral("Semnatura"), QStringLiteral("'..............'"), 26, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral("Nr."));
    l_tarifar = dynamic_cast<TQRLabel*>(CapTabel->FindComponent(QStringLiteral("cap_d_tarifar")));
    d_tarifar = Celule[2];
    s_tarifar = Totaluri[0];
    for (int k = 0; k < 4; ++k)
        r[size_t(k)] = dynamic_cast<TQRLabel*>(CapTabel->FindComponent(QStringLiteral("cap_ret%1").arg(k + 1)));
    Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("TOTAL"), 10, 1, 8, true);
    Datal = ListatLa(Rezumat, 200, 6);
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        std::vector<TQRPrintable*> celule, totaluri;
        for (int k = 0; k < 4; ++k) {
            celule.push_back(Celule[size_t(4 + k)]);
            totaluri.push_back(Totaluri[size_t(2 + k)]);
        }
        TitluriRetineriAvans(r, {celule, totaluri});
    };
}

void TqrStatAvans::ArataTarifar(bool arata)
{
    for (TQRPrintable* p : std::initializer_list<TQRPrintable*>{l_tarifar, d_tarifar, s_tarifar})
        if (p)
            p->Enabled = arata;
}

// ---- the payslips ----

TqrFluturasAvans::TqrFluturasAvans()
    : TqrFluturasSume(QStringLiteral("qrFluturasAvans"), QStringLiteral("FLUTURAS AVANS"), extra_dm->qrAvans,
                      {{QStringLiteral("Avans"), QStringLiteral("avans"), QStringLiteral("v_avans")},
                       {QStringLiteral("Retineri"), QStringLiteral("ret1+ret2+ret3+ret4+ret5"), QStringLiteral("v_retineri")},
                       {QStringLiteral("Card"), QStringLiteral("cardavans"), QStringLiteral("v_card")},
                       {QStringLiteral("Numerar"), QStringLiteral("numerar"), QStringLiteral("v_numerar")}})
{
}

// ---- the holiday-pay advances ----

TqrAvansCo::TqrAvansCo() : RaportTabel(QStringLiteral("qrAvansCo"), A4, poPortrait)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qrAvansCo;
    TitluRaport->Caption = QStringLiteral("STAT AVANS CONCEDIU ODIHNA");
    TitluRaport->Left = 50;
    QRLabel9 = Eticheta(Titlu, QStringLiteral("QRLabel9"), QString(), 50, 15, 10, true);
    QRLabel222 = Eticheta(Titlu, QStringLiteral("QRLabel222"), QString(), 130, 15, 10, true);
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 55, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 40, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             {QStringLiteral("Zile CO"), QStringLiteral("zileco"), 15, QStringLiteral("0"), {}, taRightJustify,
              QStringLiteral("zileco"), {}},
             sumaAvans("Avans CO", "avansco", "avansco", 22),
             sumaAvans("Card", "cardavansco", "cardavansco", 22),
             {QStringLiteral("Semnatura"), QStringLiteral("'..............'"), 28, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral("Nr."));
    Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("TOTAL"), 10, 1, 8, true);
    Datal = ListatLa(Rezumat, 120, 6);
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

// ---- the summary ----

TqrCentralizatorAvans::TqrCentralizatorAvans() : RaportTabel(QStringLiteral("qrCentralizatorAvans"), A4, poPortrait)
{
    DataSet = extra_dm->qrCentralizatorAvans;
    TitluRaport->Caption = QStringLiteral("CENTRALIZATOR AVANS");
    TitluRaport->Left = 60;
    QRLabel3 = Eticheta(Titlu, QStringLiteral("QRLabel3"), QString(), 60, 15, 10, true);
    // The header of the columns; the lines are the group footers.
    const char* const capete[][3] = {{" Nr.Crt.", "", "12"},  {"Sectie", "", "40"},     {"Suma avans", "avans", "18"},
                                     {"Ret1", "ret1", "17"},   {"Ret2", "ret2", "17"},   {"Ret3", "ret3", "17"},
                                     {"Ret4", "ret4", "17"},   {"Alte ret.", "ret5", "17"}, {"Card", "cardavans", "17"},
                                     {"Numerar", "numerar", "18"}};
    auto* grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    grupa->Expression = QStringLiteral("idsectie");
    grupa->Enabled = false;
    auto* linie = Banda(rbGroupFooter, QStringLiteral("QRBand4"), 5);
    grupa->FooterBand = linie;
    Detaliu->Enabled = false;
    QRLabel7 = Eticheta(linie, QStringLiteral("QRLabel7"), QString(), 0, 0.5, 8);
    Expresie(linie, QStringLiteral("denumire"), QStringLiteral("denumire"), 12, 0.5, 40, {}, taLeftJustify, 8);
    double x = 0;
    int k = 0;
    for (const auto& [cap, camp, lat] : capete) {
        const double w = QByteArray(lat).toDouble();
        auto* l = Eticheta(CapTabel, QStringLiteral("cap%1").arg(k), QString::fromLatin1(cap), x, 1.5, 8, true);
        l->AutoSize = false;
        l->Width = w;
        if (k >= 3 && k <= 6)
            r[size_t(k - 3)] = l;
        if (*camp) {
            l->Alignment = taRightJustify;
            const QString s = QStringLiteral("SUM(%1)").arg(QString::fromLatin1(camp));
            auto* pe = Expresie(linie, QStringLiteral("e_%1").arg(QString::fromLatin1(camp)), s, x, 0.5, w, kMascaLei,
                                taRightJustify, 8);
            auto* pt = Expresie(Rezumat, QStringLiteral("t_%1").arg(QString::fromLatin1(camp)), s, x, 1, w, kMascaLei,
                                taRightJustify, 8);
            if (k >= 3 && k <= 6) {
                e[size_t(k - 3)] = pe;
                t[size_t(k - 3)] = pt;
            }
        }
        x += w;
        ++k;
    }
    Eticheta(Rezumat, QStringLiteral("totalGeneral"), QStringLiteral("TOTAL GENERAL"), 12, 1, 8, true);
    Rezumat->Height = 40;
    Datal = ListatLa(Rezumat, 120, 6);
    BlocSemnaturi(Rezumat, 12, certifica, QRLabel12, QRLabel13, QRLabel14);
    BeforePrint = [this](TQuickRep&, bool&) {
        Contor = 0;
        PuneFirma();
        TitluriRetineriAvans(r, {{e[0], e[1], e[2], e[3]}, {t[0], t[1], t[2], t[3]}});
    };
    linie->BeforePrint = [this](TQRBand&, bool&) { QRLabel7->Caption = QString::number(++Contor); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

void CreeazaRapoarteleAvans()
{
    if (!qrStatAvans)
        qrStatAvans = new TqrStatAvans;
    if (!qrFluturasAvans)
        qrFluturasAvans = new TqrFluturasAvans;
    if (!qrAvansCo)
        qrAvansCo = new TqrAvansCo;
    if (!qrCentralizatorAvans)
        qrCentralizatorAvans = new TqrCentralizatorAvans;
}
