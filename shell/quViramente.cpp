/*
 * Lays out the printed list of transfers and keeps its running totals. The constructor places the
 * labels by hand, with y moving down the band, and files each under its name in etichete_; other
 * code fills them later through Pune and Arata. While printing, the report's BeforePrint clears
 * the deduction total, the detail band adds each row of qManevra to it, and the summary band
 * writes the totals. The label names are thus the contract with the code that supplies the
 * figures.
 */
#include "shell/quViramente.h"

#include "platform/db/ZQuery.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

// Points to the report built last; the constructor sets it and the destructor clears it.
TqrViramente* qrViramente = nullptr;

namespace {

// One printed line: a caption, the rate, the base, the amount.
struct LinieContributie {
    // The members other than suma may be null, and that part of the line is then left out. suma
    // must be given, as the names of the line's other labels are derived from it.
    const char* text;
    const char* rata;
    const char* baza;
    const char* suma;
    const char* nota;
};

}  // namespace

TqrViramente::TqrViramente() : TQuickRep(nullptr, QStringLiteral("qrViramente"))
{
    qrViramente = this;
    DataSet = dm->qManevra;
    // The height of 200 is provisional; the real one is set from y once the last title line is
    // placed.
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("QRBand1"), 200);
    double y = 0;
    Eticheta(t, QStringLiteral("QRDBText2"), QString(), 0, y);
    // A hidden label is still filed in etichete_, so Pune can give it a caption and L can read it
    // back.
    Eticheta(t, QStringLiteral("QRLabel45"), QString(), 110, y)->Visible = false;
    y += 6;
    Eticheta(t, QStringLiteral("QRLabel1"), QStringLiteral("Lista viramente"), 75, y)->Font.setPointSize(14);
    L(QStringLiteral("QRLabel1"))->Font.setBold(true);
    y += 7;
    Eticheta(t, QStringLiteral("QRLabel2"), QString(), 80, y);
    y += 8;
    // The pay summary: captions over their values.
    const char* const capete[][2] = {{"Zidizur de incadrare", "incadrare"}, {"Odihna", "co"}, {"Med. unit.", "cm"},
                                     {"Med. asig.", "cma"}, {"Prime", "prima"}, {"Sporuri", "spor"},
                                     {"Alte dr.", "alte_dr"}, {"Diminuari", "penalizari"}, {"Pl. ora", "pl_ora"},
                                     {"Cumul", "cumul"}, {"Total brut", "brut"}};
    // Eleven columns, 17 apart and 17 wide: the last starts at 170 and ends at 187. Captions are
    // named with "t_" before the value's name, except columns 8 and 9, which are called pl_ora1
    // and cumul1.
    for (int i = 0; i < 11; ++i) {
        const double x = i * 17;
        const QString valoare = QString::fromLatin1(capete[i][1]);
        TQRLabel* c = Eticheta(t, i == 8 || i == 9 ? valoare + QStringLiteral("1") : QStringLiteral("t_") + valoare,
                               QString::fromLatin1(capete[i][0]), x, y, true, 17);
        c->Font.setPointSize(6);
        // Starts at "0", so a column that no one fills still prints a figure.
        Eticheta(t, QString::fromLatin1(capete[i][1]), QStringLiteral("0"), x, y + 6, true, 17);
    }
    y += 13;
    Eticheta(t, QStringLiteral("titlu_unitate"), QStringLiteral("Viramente unitate"), 0, y)->Font.setBold(true);
    y += 6;
    // Amount lines: caption, rate, "x", base, "=", amount.
    auto linie = [&](const LinieContributie& l) {
        // The fixed parts take their names from the amount: for q13 the caption is t_q13, the
        // signs are x_q13 and e_q13, and the note is n_q13. Renaming an amount therefore renames
        // these labels too.
        if (l.text)
            Eticheta(t, QStringLiteral("t_") + QString::fromLatin1(l.suma), QString::fromLatin1(l.text), 0, y);
        if (l.rata)
            Eticheta(t, QString::fromLatin1(l.rata), QString(), 60, y, true, 14);
        if (l.baza) {
            Eticheta(t, QStringLiteral("x_") + QString::fromLatin1(l.suma), QStringLiteral("x"), 76, y);
            Eticheta(t, QString::fromLatin1(l.baza), QString(), 80, y, true, 28);
        }
        Eticheta(t, QStringLiteral("e_") + QString::fromLatin1(l.suma), QStringLiteral("="), 125, y);
        Eticheta(t, QString::fromLatin1(l.suma), QString(), 128, y, true, 20);
        if (l.nota)
            Eticheta(t, QStringLiteral("n_") + QString::fromLatin1(l.suma), QString::fromLatin1(l.nota), 150, y);
        // The step is taken here, inside the lambda, so callers of linie must not move y
        // themselves.
        y += 4.5;
    };
    // The part of the persons with tasca 2, in brackets after each line.
    auto sca = [&](const char* nume, const char* nota) {
        // Must follow its linie call directly: y already stands on the next line, and the 4.5
        // taken off brings the brackets back beside the amount just placed. It leaves y unchanged.
        const QString n = QString::fromLatin1(nume);
        Eticheta(t, QStringLiteral("d_") + n, QStringLiteral("["), 163, y - 4.5);
        Eticheta(t, n, QString(), 164, y - 4.5, true, 12);
        Eticheta(t, QStringLiteral("i_") + n, QStringLiteral("]"), 177, y - 4.5);
        Eticheta(t, QStringLiteral("n_") + n, QString::fromLatin1(nota), 179, y - 4.5);
    };
    linie({"Somaj", "q11", "q12", "q13", "(CAD1)"});
    sca("sca1", "(SCA-1)");
    // Without a caption, this reads as a second amount under the line above it.
    linie({nullptr, "q112", "QRLabel112", "QRLabel71", "(CAD2)"});
    sca("sca2", "(SCA-2)");
    linie({"Fond garantare", "q811", "q812", "q813", nullptr});
    Eticheta(t, QStringLiteral("cas_cap"), QStringLiteral("C.A.S.                            Venit        Baza c.m."), 0, y);
    y += 4.5;
    // Each row holds the names of the rate, the income, the sick-leave base and the amount, then
    // the printed note. The line reads rate times income plus base, and the helper signs are again
    // named after the amount.
    const char* const grupe[3][5] = {{"q211", "q221", "q241", "q231", "grupa conditii speciale"},
                                     {"q212", "q222", "q242", "q232", "grupa conditii deosebite"},
                                     {"q213", "q223", "q243", "q233", "grupa conditii normale"}};
    for (const auto& g : grupe) {
        const QString n = QString::fromLatin1(g[3]);
        Eticheta(t, QString::fromLatin1(g[0]), QString(), 30, y, true, 14);
        Eticheta(t, QStringLiteral("xp_") + n, QStringLiteral("x ("), 46, y);
        Eticheta(t, QString::fromLatin1(g[1]), QString(), 52, y, true, 25);
        Eticheta(t, QStringLiteral("p_") + n, QStringLiteral("+"), 80, y);
        Eticheta(t, QString::fromLatin1(g[2]), QString(), 84, y, true, 30);
        Eticheta(t, QStringLiteral("e_") + QString::fromLatin1(g[3]), QStringLiteral("="), 125, y);
        Eticheta(t, QString::fromLatin1(g[3]), QString(), 128, y, true, 20);
        Eticheta(t, QStringLiteral("n_") + QString::fromLatin1(g[3]), QString::fromLatin1(g[4]), 150, y);
        y += 4.5;
    }
    linie({"Ajutor deces", nullptr, nullptr, "ajutor_deces", nullptr});
    // Hidden at first, yet the step below still reserves its line; showing it through Arata does
    // not push the others down.
    Eticheta(t, QStringLiteral("plafon"), QString(), 0, y)->Visible = false;
    y += 4.5;
    linie({"TOTAL C.A.S.", nullptr, nullptr, "q225", nullptr});
    linie({"Sanatate", "q31", "q32", "q33", nullptr});
    linie({"Sanatate pentru accidente de munca", nullptr, nullptr, "QRLabel121", nullptr});
    linie({"F.A.M.B.P.", "q41", "q42", "q43", nullptr});
    linie({"Total accidente de munca", nullptr, nullptr, "QRLabel94", nullptr});
    linie({"Prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel141", nullptr});
    linie({"CASS pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel142", nullptr});
    linie({"CCI pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel143", nullptr});
    linie({"F.A.M.B.P. de virat", nullptr, nullptr, "QRLabel144", nullptr});
    linie({"C.C.I.", "q51", "q52", "q53", nullptr});
    linie({"Prestatii suportate din C.C.I.", nullptr, nullptr, "q531", nullptr});
    linie({"CCI pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel118", nullptr});
    // Both labels start empty: the text at the left has no fixed caption, so it must be supplied
    // along with the amount in the right column.
    Eticheta(t, QStringLiteral("q533"), QString(), 0, y);
    Eticheta(t, QStringLiteral("q532"), QString(), 128, y, true, 20);
    y += 4.5;
    // Placed by hand because linie has no room for the "/2" between the base and the equals sign.
    Eticheta(t, QStringLiteral("QRLabel10"), QStringLiteral("Fond handicapati"), 0, y);
    Eticheta(t, QStringLiteral("q61"), QString(), 50, y, true, 14);
    Eticheta(t, QStringLiteral("QRLabel22"), QStringLiteral("x"), 66, y);
    Eticheta(t, QStringLiteral("q62"), QString(), 70, y, true, 20);
    Eticheta(t, QStringLiteral("QRLabel67"), QStringLiteral("/2"), 91, y);
    Eticheta(t, QStringLiteral("QRLabel28"), QStringLiteral("="), 125, y);
    Eticheta(t, QStringLiteral("q63"), QString(), 128, y, true, 20);
    y += 4.5;
    linie({"I.TM.", "q71", "q72", "q73", nullptr});
    linie({"TOTAL", nullptr, nullptr, "q81", nullptr});
    // L returns null for an unknown name, so this relies on the linie call just above having
    // created q81.
    L(QStringLiteral("q81"))->Font.setBold(true);
    y += 2;
    // Withheld: employees, collaborators, agreements.
    auto bloc = [&](const char* titlu, const char* nr, const char* const nume[4], const char* const capete4[4],
                    const char* total) {
        // Prints a bold title with its count, then one row of four caption and amount pairs and a
        // total. Pairs are 36 apart with the amount 14 further in: the last starts at 108 and its
        // amount fills 122 to 140, clear of TOTAL at 150.
        Eticheta(t, QStringLiteral("t_") + QString::fromLatin1(nr), QString::fromLatin1(titlu), 0, y)->Font.setBold(true);
        Eticheta(t, QString::fromLatin1(nr), QString(), 60, y);
        y += 4.5;
        for (int i = 0; i < 4; ++i) {
            Eticheta(t, QStringLiteral("t_") + QString::fromLatin1(nume[i]), QString::fromLatin1(capete4[i]), i * 36, y);
            Eticheta(t, QString::fromLatin1(nume[i]), QString(), i * 36 + 14, y, true, 18);
        }
        Eticheta(t, QStringLiteral("t_") + QString::fromLatin1(total), QStringLiteral("TOTAL"), 150, y);
        Eticheta(t, QString::fromLatin1(total), QString(), 162, y, true, 20);
        y += 6;
    };
    const char* const sal[4] = {"s1", "s2", "s3", "s4"};
    const char* const capSal[4] = {"Somaj", "C.A.S.", "Sanatate", "Impozit"};
    bloc("Viramente salariati", "nrs", sal, capSal, "s5");
    // Names and captions are matched by position and the names do not run in number order: c5
    // belongs to "Somaj" and c4 to "CAS". Both arrays have to be changed together.
    const char* const col[4] = {"c5", "c4", "c1", "c2"};
    const char* const capCol[4] = {"Somaj", "CAS", "Sanatate", "Impozit"};
    bloc("Viramente colaboratori", "nrc", col, capCol, "c3");
    const char* const cv[4] = {"cv1", "cv2", "cv5", "cv3"};
    bloc("Viramente conventii, dda", "nrcv", cv, capSal, "cv4");
    // Whatever is added to the title band has to come before this, while y still counts.
    t->Height = y + 2;

    TQRBand* d = Banda(this, rbDetail, QStringLiteral("QRBand3"), 4.5);
    Expresie(d, QStringLiteral("QRDBText1"), QStringLiteral("denumire"), 0, 0, 100, taLeftJustify, 9);
    TQRExpr* tot = Expresie(d, QStringLiteral("QRDBText3"), QStringLiteral("total"), 128, 0, 20, taRightJustify, 9);
    (void)tot;
    d->BeforePrint = [this](TQRBand&, bool& tipareste) {
        // With a total supplied from outside, the row is neither printed nor added, so
        // TotalRetineriTiparite stays 0.
        if (RetineriDate) {
            tipareste = false;
            return;
        }
        TotalRetineriTiparite += dm->qManevra->FieldByName(QStringLiteral("total")).AsInteger();
    };

    TQRBand* s = Banda(this, rbSummary, QStringLiteral("QRBand2"), 40);
    y = 2;
    Eticheta(s, QStringLiteral("t_TRETINERI"), QStringLiteral("TOTAL RETINERI"), 0, y);
    Eticheta(s, QStringLiteral("TRETINERI"), QString(), 128, y, true, 20);
    y += 5;
    Eticheta(s, QStringLiteral("t_QRLabel123"), QStringLiteral("Avans"), 0, y);
    Eticheta(s, QStringLiteral("QRLabel123"), QString(), 128, y, true, 20);
    y += 5;
    Eticheta(s, QStringLiteral("t_TGENERAL"), QStringLiteral("TOTAL GENERAL"), 0, y)->Font.setBold(true);
    Eticheta(s, QStringLiteral("TGENERAL"), QString(), 128, y, true, 20)->Font.setBold(true);
    y += 7;
    Eticheta(s, QStringLiteral("t_card"), QStringLiteral("Virat pe card:"), 0, y);
    const char* const card[5][2] = {{"Lichidare", "lichidare"}, {"Avans", "avans"}, {"Prime", "prime"},
                                    {"Stimulente", "stim"}, {"Sal. 13", "sal13"}};
    for (int i = 0; i < 5; ++i) {
        Eticheta(s, QStringLiteral("t_") + QString::fromLatin1(card[i][1]), QString::fromLatin1(card[i][0]), 25 + i * 33,
                 y);
        Eticheta(s, QString::fromLatin1(card[i][1]), QString(), 25 + i * 33, y + 4, true, 20);
    }
    y += 10;
    TQRSysData* datal = DataListarii(s, QStringLiteral("Datal"), QStringLiteral("Listat la: "), 0, y, 8);
    datal->Enabled = dm->DataPeListe;
    BeforePrint = [this, datal](TQuickRep&, bool&) {
        // Cleared at the start of each run; otherwise printing the same report again would add the
        // deductions a second time. The date setting is read afresh too, as it may have changed
        // since construction.
        TotalRetineriTiparite = 0;
        datal->Enabled = dm->DataPeListe;
    };
    s->BeforePrint = [this](TQRBand&, bool&) {
        // Rows of 100, 250 and 50 with a TotalReportat of 1000 give 400 and 1400. With
        // RetineriDate at 400 and TotalReportat at 1400 the running total is 0, and the same two
        // figures print.
        Pune(QStringLiteral("TRETINERI"), RetineriDate ? *RetineriDate : TotalRetineriTiparite);
        Pune(QStringLiteral("TGENERAL"), TotalRetineriTiparite + TotalReportat);
    };
}

TqrViramente::~TqrViramente()
{
    // If a newer report has taken over the pointer, it must keep it.
    if (qrViramente == this)
        qrViramente = nullptr;
}

TQRLabel* TqrViramente::Eticheta(TQRBand* b, const QString& nume, const QString& text, double x, double y,
                                 bool dreapta, double latime)
{
    // The leading :: reaches the free helper; without it this member of the same name would hide
    // it.
    TQRLabel* l = ::Eticheta(b, nume, text, x, y, 9, false, dreapta ? taRightJustify : taLeftJustify);
    if (dreapta) {
        // A fixed width makes the amounts of a column end at the same place whatever their length.
        l->AutoSize = false;
        l->Width = latime;
    }
    // A repeated name would replace the earlier label here, leaving that one printed but out of
    // reach, so names must be unique across all bands.
    etichete_.insert(nume, l);
    return l;
}

void TqrViramente::Pune(const QString& nume, const QString& text)
{
    // An unknown name is passed over silently, so a misspelt one shows up merely as a label left
    // unfilled.
    if (TQRLabel* l = L(nume))
        l->Caption = text;
}

void TqrViramente::Arata(const QString& nume, bool vizibil)
{
    if (TQRLabel* l = L(nume))
        l->Visible = vizibil;
}
