/*
 * Builds the whole page in the constructor: one title band whose labels sit at fixed coordinates,
 * from top to bottom. Fixed captions go through the text helper, while data labels are registered
 * in Valori under a column name and take their content later. A running y carries the vertical
 * position, so a changed row height moves what follows until y is next set outright. The totals
 * and the identification both start at 24 and the subsidy table at 100. qCap2 is the shared
 * pointer through which other code reaches the page.
 */
#include "declarations/quCap2.h"

using namespace declarations;

TqCap2* qCap2 = nullptr;

// The newest instance takes over qCap2, so building a second page redirects whoever uses the
// pointer to it.
TqCap2::TqCap2() : TQuickRep(nullptr, QStringLiteral("qCap2"))
{
    qCap2 = this;
    Orientation = poLandscape;
    TQRBand* t = new TQRBand(this, QStringLiteral("TitleBand1"));
    t->BandType = rbTitle;
    // Rows added below have to fit this height. The table starts at 100, its headings take 10 and
    // 4 and its ten rows 50, so the closing declaration starts at 167 and the final note at 183.
    t->Height = 185;
    int n = 0;
    // The counter names the captions QRLabel1, QRLabel2 and so on in call order, so a caption
    // inserted in the middle renames every later one.
    auto text = [&](const QString& s, double x, double y, double pt = 8, bool b = false, double w = 0,
                    TAlignment a = taLeftJustify) { return Text(t, QStringLiteral("QRLabel%1").arg(++n), s, x, y, pt, b, w, a); };
    // The new label is returned so that the caller can adjust it, as the loop over the totals does
    // with the alignment.
    auto val = [&](const char* c, double x, double y, double w) { return Valori.Adauga(t, QString::fromLatin1(c), x, y, w, 8); };

    text(QStringLiteral("Capitol 2"), 0, 0, 9, true);
    text(QStringLiteral("ANEXA NR.2"), 227, 0, 9, true);
    text(QStringLiteral("(inlocuieste Anexa nr.2 la procedurI)"), 207, 5, 7);
    text(QStringLiteral("DATE DESPRE ANGAJATOR - SUBVENTII, SCUTIRI SI REDUCERI"), 0, 8, 12, true, 277, taCenter);
    text(QStringLiteral("pentru luna"), 110, 15, 9);
    val("ld", 130, 15, 10);
    text(QStringLiteral("anul"), 143, 15, 9);
    val("ad", 152, 15, 14);

    // The totals, left; the identification, right.
    const char* const totaluri[][2] = {
        {"Total contributii datorate de asigurati (TCID):", "tcid"},
        {"Total contrib. dat de PF (TCIDACC):", "tcidacc"},
        {"Contributie diminuata CAD1:", "cad1"},
        {"Contributie nediminuata CAD2:", "cad2"},
        {"Total contributii datorate de angajator TCAD", "tcad"},
        {"Scutire contributie angajator SCA", "sca"},
        {"Subventii , scutiri si reduceri  recuperate (SSRR)", "ssrr"},
        {"Rest de plata (RP):", "rp"},
        {"Rest de incasat (RI):", "ri"},
        {"Rectificativa", "rec"},
        {"Nr. de asig.(CNP-uri unice) din capitolul 1:", "na"},
        {"Nr. de asig. cu TA=2:", "nta"},
        {"Nr. de asig. cu TASCA", "ntasca"},
        {"Numarul de inregistrari (total contracte de munca ) din capitolul 1:", "ni"},
    };
    // Fourteen rows at a step of 5 run from 24 down to 89, which keeps them above the table at
    // 100.
    double y = 24;
    for (const auto& r : totaluri) {
        text(QString::fromLatin1(r[0]), 0, y, 7, false, 95);
        val(r[1], 97, y, 28)->Alignment = taRightJustify;
        y += 5;
    }

    // The identification, right: lines of captions, each before its value.
    struct Camp {
        const char* eticheta;
        const char* coloana;
        double xe, xv, w;
    };
    y = 24;
    // Left edge of the right half; xe and xv are offsets from it. The value of caen starts at 135
    // + 126 = 261 and, 16 wide, ends at 277, the width that the centred title also spans.
    const double xi = 135;
    // Each call prints one line and then moves y down by 6. It changes the outer y by reference,
    // so the order of the calls is the order of the lines on paper.
    auto rand = [&](std::initializer_list<Camp> campuri) {
        for (const Camp& c : campuri) {
            text(QString::fromLatin1(c.eticheta), xi + c.xe, y, 7);
            val(c.coloana, xi + c.xv, y, c.w);
        }
        y += 6;
    };
    rand({{"CUI(Cod Fiscal)", "cf", 0, 28, 30}, {"sau CNP", "cnpa", 62, 76, 32}, {"Cod CAEN", "caen", 112, 126, 16}});
    rand({{"CUI(Cod Fiscal)", "cfant", 0, 28, 30}, {"sau CNP anterior", "cnpaant", 59, 80, 30}});
    rand({{"Denumire angajator", "den", 0, 28, 114}});
    // This heading has no value beside it, so it is printed without rand and y has to be advanced
    // by hand.
    text(QStringLiteral("Adresa"), xi, y, 7, true);
    y += 5;
    rand({{"Loc.", "loc", 0, 10, 34}, {"Str.", "str", 46, 56, 34}, {"Nr.", "nra", 92, 102, 12},
          {"Bl.", "bl", 116, 126, 12}});
    rand({{"Sc.", "sc", 0, 10, 8}, {"Et.", "et", 20, 30, 8}, {"Ap.", "ap", 40, 50, 8}, {"Sector", "sect", 60, 72, 8},
          {"Jud", "jud", 82, 90, 30}, {"Tara", "tara", 124, 132, 10}});
    rand({{"FS1 (lei)", "fs1", 0, 16, 30}, {"FS2 (lei)", "fs2", 52, 68, 30}});
    // rand returns no labels, so the two amounts are looked up by name, which is possible only
    // after the line above has registered them.
    Valori[QStringLiteral("fs1")]->Alignment = taRightJustify;
    Valori[QStringLiteral("fs2")]->Alignment = taRightJustify;
    rand({{"Telefon", "tel", 0, 16, 26}, {"Fax", "fax", 46, 54, 26}, {"Cod postal", "cpost", 84, 100, 18}});
    rand({{"e-mail", "mail", 0, 16, 60}});
    rand({{"IBAN", "iban", 0, 16, 60}, {"Banca", "banca", 80, 92, 50}});

    // The subsidies.
    y = 100;
    Caseta(t, QStringLiteral("h_nr"), QStringLiteral("Nr. crt"), 0, y, 12, 10, 7, true);
    Caseta(t, QStringLiteral("h_sub"), QStringLiteral("Subventii, scutiri si reduceri (dupa caz)"), 12, y, 165, 10, 7, true);
    Caseta(t, QStringLiteral("h_rec"), QStringLiteral("Recuperanta prin deducere din contributia datorata"), 177, y, 50,
           10, 7, true);
    Caseta(t, QStringLiteral("h_res"), QStringLiteral("De restituit de la Bugetul Asigurarilor pentru Somaj"), 227, y, 50,
           10, 7, true);
    y += 10;
    const char* const numere[] = {"0.", "1.", "2.", "3."};
    // Each column starts where the one before it ends: 0 + 12 = 12, 12 + 165 = 177, 177 + 50 =
    // 227, and the last ends at 277. The boxes above and the rows below repeat these figures, so a
    // changed width has to be changed in all three places.
    const double xs[] = {0, 12, 177, 227}, ws[] = {12, 165, 50, 50};
    for (int k = 0; k < 4; ++k)
        Caseta(t, QStringLiteral("h_n%1").arg(k), QString::fromLatin1(numere[k]), xs[k], y, ws[k], 4, 7);
    y += 4;
    const char* const subventii[][3] = {
        {"Subventii  conform art.80 din Legea nr.76/2002,cu modificarile  si completarile ulterioare", "sub80rec",
         "sub80res"},
        {"Scutire de la plata contributiei  datorate  de angajator, conform  art.80  din Legea  nr.76/2002 , cu "
         "modificarile si completarile ulterioare",
         "sc80144rec", "sc80144res"},
        {"Subventii   conform art.85 din Legea nr.76/2002, cu modificarile si completarile ulterioare", "sub85rec",
         "sub85res"},
        {"Scutire de la plata contributiei datorate de angajator, conform art.85 alin.(1) din Legea nr.76/2002, cu "
         "modificarile si completarile ulterioare",
         "sc85144rec", "sc85144res"},
        {"Subventi conform art7.alin.(3) din OUG 58/2001 , cu modificarile si completarile ulterioare", "sub58rec",
         "sub58res"},
        {"Subventii in baza legii nr.116/2002 si a Normelor  metotologice aprobate prin Hotararea Guvernului "
         "nr.149/2002",
         "sub116rec", "sub116res"},
        {"Reduceri ale contributiei  datorate de angajator , conform art.93 si art. 94 din Legea nr 76/2002 , cu "
         "modificarile si completarile",
         "red9394rec", "red9394res"},
        {"Subventii conform art.17 alin.(1) lit.a) din Legea 179/2005", "sub17arec", "sub17ares"},
        {"Subventii conform art.17 alin.(1) lit b)  din Legea 279/2005", "sub17brec", "sub17bres"},
        {"Subventii conform art.1 din Legea nr. 72/2007", "sub172rec", "sub172res"},
    };
    // Object names count from 0 and printed numbers from 1: the first row is s_nr0 and s_t0 but
    // shows "1.".
    int k = 0;
    for (const auto& r : subventii) {
        Caseta(t, QStringLiteral("s_nr%1").arg(k), QStringLiteral("%1.").arg(k + 1), 0, y, 12, 5, 7);
        TQRLabel* l = Caseta(t, QStringLiteral("s_t%1").arg(k), QString::fromLatin1(r[0]), 12, y, 165, 5, 6);
        l->Alignment = taLeftJustify;
        // The second entry of a row goes under the deduction heading at 177 and the third under
        // the refund heading at 227. Their height of 5 equals the step of y, so the rows touch
        // without overlapping.
        Valori.Adauga(t, QString::fromLatin1(r[1]), 177, y, 50, 7, true, taRightJustify, 5);
        Valori.Adauga(t, QString::fromLatin1(r[2]), 227, y, 50, 7, true, taRightJustify, 5);
        y += 5;
        ++k;
    }

    y += 3;
    text(QStringLiteral("Sub sanctiunile aplicate in acte publice , declar  ca am examinat aceasta declaratie si in "
                        "conformitate  u informatiile furnizate , o decalr corecta si completa"),
         0, y, 7, false, 277);
    y += 5;
    // Captions and values share one line, and each value ends before the next caption: 38 + 40 =
    // 78 before 82, 98 + 40 = 138 before 142, 154 + 40 = 194 before 210.
    text(QStringLiteral("Persoana autorizata: Numele"), 0, y, 7);
    val("numea", 38, y, 40);
    text(QStringLiteral("Prenumele:"), 82, y, 7);
    val("prea", 98, y, 40);
    text(QStringLiteral("Functia"), 142, y, 7);
    val("functa", 154, y, 40);
    text(QStringLiteral("A.J.O.F.M./A.N.O.F.M."), 210, y, 7, true);
    y += 6;
    text(QStringLiteral("Semnatura si stampila_______________________"), 0, y, 7);
    text(QStringLiteral("Nr. inreg________________/_______________"), 210, y, 7);
    y += 5;
    text(QStringLiteral("NOTA:Angajatorii care depun declaratia lunara pe CD sau discheta  si angajatorii care au "
                        "incheiat  conventii cu AJOFM/AMOFM depun acest formular si pe suport si pe hartie"),
         0, y, 7, false, 277);
}

TqCap2::~TqCap2()
{
    // A page that has been replaced by a newer one must not clear the pointer, which by then
    // belongs to the other instance.
    if (qCap2 == this)
        qCap2 = nullptr;
}
