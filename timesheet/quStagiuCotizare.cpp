/*
 * Builds the labels of the printed contribution stage once, in the constructor, and gives them
 * their text when the band is about to print. Nothing is fetched from the database here: the
 * caller copies a DateStagiu into Date and then prints, and the band's BeforePrint hands over to
 * completeaza, which writes Date into the labels. Month names, and the current month and year used
 * to format the average, come from dm. The average and the amounts arrive already worked out.
 */
#include "timesheet/quStagiuCotizare.h"

#include "platform/core/DateUtils.h"
#include "shell/udm.h"

TqrStagiuCotizare* qrStagiuCotizare = nullptr;

namespace timesheet::stagiu {

// Indexed like zilePlatitori and sumePlatitori in DateStagiu, so a change of order here must also
// be made where those arrays are filled.
const char* const kPlatitori[4] = {"Sup. din unitate", "Sup. din BFUNASS", "Accidente sup.unitate",
                                   "Accidente sup. din fond"};

}  // namespace timesheet::stagiu

using namespace timesheet;

TqrStagiuCotizare::TqrStagiuCotizare(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrStagiuCotizare"))
{
    // The global follows the report built last; the destructor clears it only if it still points
    // to the one being destroyed.
    qrStagiuCotizare = this;
    ReportTitle = QStringLiteral("Stagiu de cotizare");
    // eticheta puts its labels on Banda, so the band has to exist before the first call.
    Banda = new TQRBand(this, QStringLiteral("Banda"));
    Banda->BandType = rbDetail;
    Banda->Height = 250;
    numefirma = eticheta(QStringLiteral("numefirma"), QString(), 0, 0, true);
    anul = eticheta(QStringLiteral("anul"), QString(), 100, 0);
    auto* listat = new TQRSysData(Banda, QStringLiteral("listat"));
    listat->Data = qrsDateTime;
    listat->Text = QStringLiteral("Listat la:");
    listat->Left = 135;
    persoana = eticheta(QStringLiteral("persoana"), QString(), 40, 12, true);
    persoana->Font.setPointSize(13);
    eticheta(QStringLiteral("etMarca"), QStringLiteral("Marca"), 0, 22);
    marca = eticheta(QStringLiteral("marca"), QString(), 25, 22);
    eticheta(QStringLiteral("etDataAngajarii"), QStringLiteral("Data angajarii"), 60, 22);
    dataangajarii = eticheta(QStringLiteral("dataangajarii"), QString(), 90, 22);
    sectia = eticheta(QStringLiteral("sectia"), QString(), 0, 28);

    const double coloane[5] = {10, 45, 70, 95, 125};
    const char* const capete[5] = {"Luna", "Anul", "Zile norm", "Zile lucr.", "Baza"};
    for (int c = 0; c < 5; ++c)
        eticheta(QStringLiteral("cap%1").arg(c + 1), QString::fromLatin1(capete[c]), coloane[c], 38, true);
    auto* linie = new TQRShape(Banda, QStringLiteral("linieCap"));
    linie->Shape = qrsHorLine;
    linie->Left = 10;
    linie->Top = 43;
    linie->Width = 140;
    linie->Height = 1;
    for (int k = 0; k < 12; ++k) {
        // Twelve rows, 6 apart: the first at 45, the last at 45 + 6 * 11 = 111, clear of the
        // totals at 120.
        const double sus = 45 + 6 * k;
        luna[size_t(k)] = eticheta(QStringLiteral("luna%1").arg(k + 1), QString(), coloane[0], sus);
        anulN[size_t(k)] = eticheta(QStringLiteral("anul%1").arg(k + 1), QString(), coloane[1], sus);
        zl[size_t(k)] = eticheta(QStringLiteral("zl%1").arg(k + 1), QString(), coloane[2], sus);
        zc[size_t(k)] = eticheta(QStringLiteral("zc%1").arg(k + 1), QString(), coloane[3], sus);
        bazacm[size_t(k)] = eticheta(QStringLiteral("bazacm%1").arg(k + 1), QString(), coloane[4], sus);
    }
    baza = eticheta(QStringLiteral("baza"), QString(), 10, 120);
    zile = eticheta(QStringLiteral("zile"), QString(), 45, 120);
    mediez = eticheta(QStringLiteral("mediez"), QString(), 70, 120, true);
    tip = eticheta(QStringLiteral("tip"), QString(), 0, 132, true);
    cod = eticheta(QStringLiteral("cod"), QString(), 0, 139);
    // A fixed box instead of one that grows with its text: from 139 it ends at 149, just above the
    // days line at 150.
    cod->AutoSize = false;
    cod->Width = 190;
    cod->Height = 10;
    zilecert = eticheta(QStringLiteral("zilecert"), QString(), 0, 150);
    for (int i = 0; i < 4; ++i) {
        const double sus = 160 + 7 * i;
        eticheta(QStringLiteral("platitor%1").arg(i + 1), QString::fromLatin1(stagiu::kPlatitori[i]), 0, sus);
        platitor[size_t(i)] = eticheta(QStringLiteral("calcul%1").arg(i + 1), QString(), 50, sus);
    }
    Banda->BeforePrint = [this](TQRBand&, bool&) { completeaza(); };
}

TqrStagiuCotizare::~TqrStagiuCotizare()
{
    if (qrStagiuCotizare == this)
        qrStagiuCotizare = nullptr;
}

TQRLabel* TqrStagiuCotizare::eticheta(const QString& nume, const QString& text, double stanga, double sus, bool aldine)
{
    auto* l = new TQRLabel(Banda, nume);
    l->Caption = text;
    l->Left = stanga;
    l->Top = sus;
    l->Font.setBold(aldine);
    return l;
}

void TqrStagiuCotizare::completeaza()
{
    const DateStagiu& d = Date;
    numefirma->Caption = d.firma;
    anul->Caption = QString::number(d.anul);
    persoana->Caption = QStringLiteral("Stagiu de cotizare:") + d.nume + u' ' + d.prenume;
    marca->Caption = d.marca;
    dataangajarii->Caption = d.dataAngajarii.isValid() ? DateToStr(d.dataAngajarii) : QString();
    sectia->Caption = QStringLiteral("Loc de munca:") + d.sectia;
    for (size_t k = 0; k < 12; ++k) {
        const LunaStagiu& l = d.fereastra[k];
        // Names are taken by month number, 1 to 12. A slot with another number, such as 0 when
        // unfilled, gets a blank name, while its year, days and base still print as numbers.
        luna[k]->Caption = l.luna >= 1 && l.luna <= 12 ? dm->NumeLuna[size_t(l.luna)] : QString();
        anulN[k]->Caption = QString::number(l.anul);
        zl[k]->Caption = QString::number(l.zl);
        zc[k]->Caption = QString::number(l.zc);
        bazacm[k]->Caption = QString::number(l.bazacm);
    }
    // Formatted once and used both for the average and in the payers' lines, so the two cannot
    // differ on paper.
    const QString medieText = FormaStocata(d.medie.medie, dm->LunaCurenta, dm->AnulCurent).ToString();
    // With the next two labels this reads as one division: a base of 60000 over 120 days prints
    // "60000 / 120 =" and then the average.
    baza->Caption = QString::number(d.medie.baza) + QStringLiteral(" /");
    zile->Caption = QString::number(d.medie.zile) + QStringLiteral(" =");
    mediez->Caption = medieText;
    tip->Caption = d.tip;
    cod->Caption = d.cod;
    zilecert->Caption = d.zile;
    // The product is only spelled out: the amount after the equals sign is the one given in
    // sumePlatitori, not recomputed from the factors. Average and percent go in through one arg
    // call, which fills both places in a single pass.
    for (size_t i = 0; i < 4; ++i)
        platitor[i]->Caption = QStringLiteral("%1 * %2 * %3 = %4")
                                   .arg(d.zilePlatitori[i])
                                   .arg(medieText, d.procent)
                                   .arg(d.sumePlatitori[i]);
}
