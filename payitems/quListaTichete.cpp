#include "payitems/quListaTichete.h"

#include "payitems/SeriiTichete.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

TqrListaTichete* qrListaTichete = nullptr;
TqrNumarTichete* qrNumarTichete = nullptr;
TqrTicheteCompensate* qrTicheteCompensate = nullptr;
TqrCentralizatorTichete* qrCentralizatorTichete = nullptr;

TqrListaTichete::TqrListaTichete() : RaportTabel(QStringLiteral("qrListaTichete"), A4, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qListaTichete;
    TitluRaport->Caption = QStringLiteral("Lista de acordare tichete de masa");
    TitluRaport->Left = 95;
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 115, 15, 10, true);
    Sectia = Eticheta(Titlu, QStringLiteral("Sectia"), QString(), 0, 15, 9);
    Sectia->Font.setItalic(true);
    Titlu->Height = 22;
    CapTabel->Height = 24;
    const auto intreg = [](const char* cap, const char* expr, double w, const char* nume) {
        return ColoanaRaport{QString::fromUtf8(cap), QString::fromUtf8(expr), w, QStringLiteral("0"), {}, taRightJustify,
                             QString::fromLatin1(nume), {}};
    };
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("qListaTichete.nume + ' ' + qListaTichete.prenume"), 45,
              {}, {}, taLeftJustify, QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 30, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             intreg("Nr. de zile lucratoare stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "lucr",
                    20, "lucr"),
             intreg("Nr. de zile lucrate  stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "luc", 20,
                    "luc"),
             intreg("Total tichete acordate", "numartichete", 18, "numartichete"),
             intreg("Nr. tichetelor de masa primite in avans", "nrtichete_avans", 18, "nrtichete_avans"),
             intreg("Nr. tichete de primit", "numartichete-nrtichete_avans", 18, "deprimit"),
             {QStringLiteral("Seria tichetelor de masa distribuite nominal"), QStringLiteral("''"), 72, {}, {},
              taLeftJustify, QStringLiteral("seriiLoc"), {}},
             {QStringLiteral("Semnatura"), QStringLiteral("'.........'"), 25, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral("Nr. crt."), 7);
    // The long heads wrap inside their columns.
    for (TQRPrintable* p : CapTabel->Printables())
        if (auto* l = dynamic_cast<TQRLabel*>(p)) {
            l->WordWrap = true;
            l->Height = 22;
            l->Width -= 1;
            l->Font.setPointSizeF(6.5);
        }
    TQRExpr* loc = Celule[7];
    serii1 = Eticheta(Detaliu, QStringLiteral("serii1"), QString(), loc->Left + 3, 0.5, 8);
    serii1->AutoSize = false;
    serii1->WordWrap = true;
    serii1->Width = loc->Width - 3;
    serii1->Height = 7;
    Detaliu->Height = 8;
    Detaliu->Frame.DrawBottom = true;
    const char* const totaluri[] = {"SUM(numartichete)", "SUM(nrtichete_avans)", "SUM(numartichete)-SUM(nrtichete_avans)"};
    for (int k = 0; k < 3; ++k)
        Expresie(Rezumat, QStringLiteral("total_%1").arg(k + 1), QString::fromLatin1(totaluri[k]), Celule[size_t(4 + k)]->Left,
                 1, 18, QStringLiteral("0"), taRightJustify, 8);
    BlocSemnaturi(Rezumat, 8, certifica, QRLabel12, QRLabel13, QRLabel14);
    Datal = ListatLa(Rezumat, 200, 1, QStringLiteral("Listat la "));
    Datal->Font.setItalic(true);
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        Sectia->Caption = QStringLiteral("Sectia: ") + dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
    };
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        const int idsal = extra_dm->qListaTichete->FieldByName(QStringLiteral("idsal")).AsInteger();
        serii1->Caption = ComprimaSerii(SeriiRand(idsal, TicheteAvans));
    };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::PesteDoi);
    };
}

TqrNumarTichete::TqrNumarTichete() : RaportTabel(QStringLiteral("qrNumarTichete"), A4, poPortrait)
{
    DataSet = dm->qManevra;
    TitluRaport->Caption = QStringLiteral("Tichete de masa");
    TitluRaport->Left = 70;
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 70, 15, 10, true);
    auto* g = Grupa(QStringLiteral("denumire"), QStringLiteral("Sectia:"), QStringLiteral("denumire"));
    auto* subsol = Banda(rbGroupFooter, QStringLiteral("subsolSectie"), 6);
    g->FooterBand = subsol;
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 80, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("CNP"), QStringLiteral("cnp"), 40, {}, {}, taLeftJustify, QStringLiteral("cnp"), {}},
             {QStringLiteral("Nr. tichete"), QStringLiteral("numartichete"), 25, QStringLiteral("0"),
              QStringLiteral("SUM(numartichete)"), taRightJustify, QStringLiteral("numartichete"), {}}});
    Eticheta(subsol, QStringLiteral("lTotalSectie"), QStringLiteral("Total tichete"), 10, 1, 8, true);
    Expresie(subsol, QStringLiteral("totalSectie"), QStringLiteral("SUM(numartichete)"), Celule[2]->Left, 1, 25,
             QStringLiteral("0"), taRightJustify, 8);
    Eticheta(Rezumat, QStringLiteral("lTotal"), QStringLiteral("Total tichete comandate"), 10, 1, 8, true);
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

TqrTicheteCompensate::TqrTicheteCompensate() : RaportTabel(QStringLiteral("qrTicheteCompensate"), A4, poPortrait)
{
    DataSet = dm->qManevra;
    TitluRaport->Caption = QStringLiteral("Liste cu persoanele cu tichete compensate in lei");
    TitluRaport->Left = 40;
    QRLabel11 = Eticheta(Titlu, QStringLiteral("QRLabel11"), QString(), 70, 15, 10, true);
    auto* g = Grupa(QStringLiteral("denumire"), QStringLiteral("Sectia:"), QStringLiteral("denumire"));
    auto* subsol = Banda(rbGroupFooter, QStringLiteral("subsolSectie"), 6);
    g->FooterBand = subsol;
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 70, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Tichete retinute"), QStringLiteral("tichete_retinute"), 30, QStringLiteral("0"),
              QStringLiteral("SUM(tichete_retinute)"), taRightJustify, QStringLiteral("tichete_retinute"), {}},
             {QStringLiteral("Suma compensata"), QStringLiteral("suma_tichete_compensate"), 30, QStringLiteral("0"),
              QStringLiteral("SUM(suma_tichete_compensate)"), taRightJustify, QStringLiteral("suma_tichete_compensate"), {}},
             {QStringLiteral("Suma de compensat"), QStringLiteral("suma_compensare_n"), 30, QStringLiteral("0"),
              QStringLiteral("SUM(suma_compensare_n)"), taRightJustify, QStringLiteral("suma_compensare_n"), {}}});
    Eticheta(subsol, QStringLiteral("lTotalSectie"), QStringLiteral("Total sectie"), 10, 1, 8, true);
    for (size_t i = 1; i < Celule.size(); ++i)
        Expresie(subsol, QStringLiteral("sectie_") + Celule[i]->Name, QStringLiteral("SUM(%1)").arg(Celule[i]->Expression),
                 Celule[i]->Left, 1, 30, QStringLiteral("0"), taRightJustify, 8);
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

TqrCentralizatorTichete::TqrCentralizatorTichete()
    : RaportTabel(QStringLiteral("qrCentralizatorTichete"), A4, poPortrait)
{
    DataSet = dm->qManevra;
    TitluRaport->Caption = QStringLiteral("Centralizator tichete masa");
    TitluRaport->Left = 60;
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 70, 15, 10, true);
    Coloane({{QStringLiteral("Sectia"), QStringLiteral("denumire"), 100, {}, {}, taLeftJustify, QStringLiteral("denumire"), {}},
             {QStringLiteral("Nr. tichete"), QStringLiteral("nrtichete"), 30, QStringLiteral("0"),
              QStringLiteral("SUM(nrtichete)"), taRightJustify, QStringLiteral("nrtichete"), {}}});
    Eticheta(Rezumat, QStringLiteral("lTotal"), QStringLiteral("Total"), 10, 1, 8, true);
    BlocSemnaturi(Rezumat, 8, certifica, QRLabel12, QRLabel13, QRLabel14);
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

void CreeazaRapoarteleTichete()
{
    if (!qrListaTichete)
        qrListaTichete = new TqrListaTichete;
    if (!qrNumarTichete)
        qrNumarTichete = new TqrNumarTichete;
    if (!qrTicheteCompensate)
        qrTicheteCompensate = new TqrTicheteCompensate;
    if (!qrCentralizatorTichete)
        qrCentralizatorTichete = new TqrCentralizatorTichete;
}
