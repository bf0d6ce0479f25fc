/*
 * Lays out the two pages of one sheet, the title band as the front and a detail band as the back.
 * The constructor does the work: it places fixed texts, value labels and tick boxes at fixed
 * coordinates and reads no data. Value labels go into Valori under a column name, so the sheet can
 * be filled by name afterwards; the tick boxes and the signatory labels are reached through their
 * own members. On the front a running y carries the position from row to row, so the order of the
 * statements is the order on paper.
 */
#include "declarations/uqrAnexa12.h"

using namespace declarations;

TqrAnexa12* qrAnexa12 = nullptr;

TqrAnexa12::TqrAnexa12() : TQuickRep(nullptr, QStringLiteral("qrAnexa12"))
{
    qrAnexa12 = this;
    Orientation = poLandscape;
    TQRBand* t = new TQRBand(this, QStringLiteral("QRBand1"));
    t->BandType = rbTitle;
    // The front ends close to this height. Starting at 27, the rows bring y to 185 after V., and
    // the version text stands at y + 2 = 187, so an added row or a larger step has to be weighed
    // against 188.
    t->Height = 188;
    int n = 0;
    // n is captured by reference and numbers the texts f1, f2 and so on in call order, so a text
    // put in between shifts the names of those that follow.
    auto text = [&](const QString& s, double x, double y, double pt = 7.5, bool b = false, double w = 0) {
        return Text(t, QStringLiteral("f%1").arg(++n), s, x, y, pt, b, w);
    };
    auto val = [&](TQRBand* b, const char* c, double x, double y, double w) {
        TQRLabel* l = Valori.Adauga(b, QString::fromLatin1(c), x, y, w, 8, true, taRightJustify);
        return l;
    };
    text(QStringLiteral("ANEXA 1.2 / FATA"), 240, 0, 10, true);
    text(QStringLiteral("Nr. ............ din ziua ....... ,luna ....... ,anul ........."), 0, 0, 8);
    text(QStringLiteral("DECLARATIE initiala"), 95, 7, 10, true);
    bifinit = Bifa(t, QStringLiteral("bifinit"), 137, 7);
    text(QStringLiteral("rectificativa"), 145, 7, 10, true);
    bifrec = Bifa(t, QStringLiteral("bifrec"), 172, 7);
    text(QStringLiteral("pentru luna"), 110, 13, 9);
    val(t, "ln", 130, 13, 10);
    text(QStringLiteral("anul"), 143, 13, 9);
    val(t, "an", 152, 13, 14);
    text(QStringLiteral("Data stabilita pentru lichidarea drepturilor salariale : zi"), 0, 20, 8);
    val(t, "dczz", 85, 20, 8);
    text(QStringLiteral(",luna"), 94, 20, 8);
    val(t, "dcll", 102, 20, 8);
    text(QStringLiteral(",an"), 111, 20, 8);
    val(t, "dcaa", 117, 20, 12);
    text(QStringLiteral("COD CAEN :"), 200, 20, 8, true);
    val(t, "codcaen", 220, 20, 16);

    double y = 27;
    // The figures of the lettered rows share one column, 228 to 268; the last column of the S.
    // table repeats the same place and width.
    const double xv = 228, wv = 40;
    // Writes a row and then moves y on by pas, so the next row starts where this one left it: B.
    // at 33 puts C. at 39. A null column name leaves the figure out. The default width of 205 ends
    // the text at 213, short of the figures at 228.
    auto linie = [&](const char* litera, const QString& s, const char* c, double w = 205, double pas = 6) {
        text(QString::fromLatin1(litera), 0, y, 8, true);
        text(s, 8, y, 7.5, false, w);
        if (c)
            val(t, c, xv, y, wv);
        y += pas;
    };
    // Rows with more than one value, as here the name and the CNP, are placed by hand and must
    // advance y themselves.
    text(QStringLiteral("A."), 0, y, 8, true);
    text(QStringLiteral("Denumire angajator:"), 8, y, 7.5);
    Valori.Adauga(t, QStringLiteral("den"), 40, y, 100, 8);
    text(QStringLiteral("CNP:"), 150, y, 7.5);
    val(t, "cnpa", 160, y, 40);
    y += 6;
    linie("B.", QStringLiteral("CUI (Cod fiscal)"), "cf");
    // The three parts of the number are separate columns with the slashes between them: rj fills
    // 60 to 72, rn 76 to 92 and ra 96 to 110.
    text(QStringLiteral("C."), 0, y, 8, true);
    text(QStringLiteral("Nr. inreg. Registrul Comertului :"), 8, y, 7.5);
    Valori.Adauga(t, QStringLiteral("rj"), 60, y, 12, 8);
    text(QStringLiteral("/"), 73, y, 8);
    Valori.Adauga(t, QStringLiteral("rn"), 76, y, 16, 8);
    text(QStringLiteral("/"), 93, y, 8);
    Valori.Adauga(t, QStringLiteral("ra"), 96, y, 14, 8);
    y += 6;
    linie("D.", QStringLiteral("Nr. mediu asigurati:"), "nrm");
    linie("E.", QStringLiteral("Total fond salarii brute realizate:"), "fs");
    // F. and G. step by 5 and H. by the usual 6, which keeps the three parts together and sets the
    // next row apart; J. to L. do the same.
    linie("F.", QStringLiteral("In conditii normale de munca"), "fsn", 205, 5);
    linie("G.", QStringLiteral("In conditii deosebite de munca"), "fsd", 205, 5);
    linie("H.", QStringLiteral("In conditii speciale de munca"), "fss");
    linie("I.", QStringLiteral("Total baza de calcul a contributiei la BASS aferenta indemnizatiilor cf. OUG nr. 158/2005,"),
          "tbass");
    linie("J.", QStringLiteral("In conditii normale de munca"), "tbass_n", 205, 5);
    linie("K.", QStringLiteral("In conditii deosebite de munca"), "tbass_d", 205, 5);
    linie("L.", QStringLiteral("In conditii speciale de munca"), "tbass_s");
    linie("M.", QStringLiteral("Total contributii individuale de asigurari sociale de virat"), "cass");
    linie("N.", QStringLiteral("Total CAS datorata de angajator :"), "casan");
    linie("O.", QStringLiteral("TOTAL CAS datorata de angajator conform OUG 158/2005, modificata si completata:"), "casan_cm");
    text(QStringLiteral("P."), 0, y, 8, true);
    text(QStringLiteral("Ajutoare de deces de suportat din Bugetul Asigurarilor Sociale de stat :"), 8, y, 7.5);
    text(QStringLiteral("numar cazuri"), 120, y, 7.5);
    val(t, "nrcazd", 140, y, 20);
    text(QStringLiteral("suma:"), 215, y, 7.5);
    val(t, "bass", xv, y, wv);
    y += 6;
    linie("Q.", QStringLiteral("Total CAS angajator de virat (Legea 19/2000, modificata si completata) :"), "casvir");
    text(QStringLiteral("R."), 0, y, 8, true);
    // The width of 120 ends this text at 128, before "datoreaza" at 132; the row then takes 8
    // instead of 6.
    text(QStringLiteral("Contributia de asigurari ptr. accidente de munca si boli profesionale datorata de angajator "
                        "(Legea 346/2002, modificata si completata) :"),
         8, y, 7.5, false, 120);
    text(QStringLiteral("datoreaza"), 132, y, 7.5);
    text(QStringLiteral("DA"), 148, y, 7.5);
    bifda = Bifa(t, QStringLiteral("bifda"), 154, y);
    text(QStringLiteral("NU"), 161, y, 7.5);
    bifnu = Bifa(t, QStringLiteral("bifnu"), 167, y);
    text(QStringLiteral("procent"), 176, y, 7.5);
    val(t, "pcambp", 190, y, 18);
    text(QStringLiteral("suma:"), 215, y, 7.5);
    val(t, "caambp", xv, y, wv);
    y += 8;
    linie("S.", QStringLiteral("Total cuantum prestatii de asigurari sociale suportate din FAAMBP (Legea 346/2002, "
                               "modificata si completata) :"),
          "pfaambp");
    // The four work-accident allowances.
    const char* const capete[] = {"Numar cazuri", "Nr.total zile prestatii", "Cuantum  total indemnizatie accidente de munca",
                                  "Suma din FAAMBP"};
    // The widths 30, 30, 48 and 40 make the columns meet: 120 + 30 = 150, 150 + 30 = 180, 180 + 48
    // = 228, 228 + 40 = 268. The value labels below repeat these widths, so a change here has to
    // be made there too.
    const double xs[] = {120, 150, 180, 228};
    for (int i = 0; i < 4; ++i)
        Caseta(t, QStringLiteral("hs%1").arg(i), QString::fromLatin1(capete[i]), xs[i], y, i == 2 ? 48 : (i == 3 ? 40 : 30), 7, 6);
    y += 7;
    const char* const randuri[][5] = {{"S1.", "Incap. temporara dat. acc. de munca", "it", nullptr, nullptr},
                                      {"S2.", "Trecere temporara in alt loc de munca", "tt", nullptr, nullptr},
                                      {"S3.", "Reducerea timpului de munca", "rt", nullptr, nullptr},
                                      {"S4.", "Cursuri de recalificare profesionala", "cc", nullptr, nullptr}};
    for (const auto& r : randuri) {
        text(QString::fromLatin1(r[0]), 4, y, 7.5, true);
        text(QString::fromLatin1(r[1]), 14, y, 7.5);
        // The suffix completes four column names: "it" gives nrcazit, nrppit, tsumait and sumait.
        const QString s = QString::fromLatin1(r[2]);
        Valori.Adauga(t, QStringLiteral("nrcaz") + s, xs[0], y, 30, 8, true, taRightJustify);
        Valori.Adauga(t, QStringLiteral("nrpp") + s, xs[1], y, 30, 8, true, taRightJustify);
        Valori.Adauga(t, QStringLiteral("tsuma") + s, xs[2], y, 48, 8, true, taRightJustify);
        Valori.Adauga(t, QStringLiteral("suma") + s, xs[3], y, 40, 8, true, taRightJustify);
        y += 5;
    }
    y += 1;
    text(QStringLiteral("T."), 0, y, 8, true);
    text(QStringLiteral("Contributie de asigurari sociale  de sanatate  conform Legii 95/2006 , art.260 alin 3:"), 8, y, 7.5);
    text(QStringLiteral("Total:"), 215, y, 7.5);
    val(t, "cass145a", xv, y, wv);
    y += 6;
    linie("U.", QStringLiteral("Contributia pentru concedii si indemnizatii cf. art.6, alin.(7) din OUG 158/2005, modif. "
                               "si completata, suportata din FAAMBP:"),
          "contr_cm");
    linie("V.", QStringLiteral("Contributie de asigurari pentru accidente de munca si boli profesionale de virat (Legea "
                               "346/2002, modificata si completata ) :"),
          "fambpv");
    text(QStringLiteral("Anexe v. 10 /2010"), 0, y + 2, 6);

    // The back.
    TQRBand* d = new TQRBand(this, QStringLiteral("QRBand2"));
    d->BandType = rbDetail;
    d->Height = 120;
    d->ForceNewPage = true;
    // A second counter and the prefix v keep the back's text names apart from the front's f names.
    int m = 0;
    auto tx = [&](const QString& s, double x, double yy, double pt = 8, bool b = false, double w = 0) {
        return Text(d, QStringLiteral("v%1").arg(++m), s, x, yy, pt, b, w);
    };
    tx(QStringLiteral("ANEXA 1.2/VERSO"), 240, 0, 10, true);
    tx(QStringLiteral("W."), 0, 8, 8, true);
    tx(QStringLiteral("Adresa angajator"), 8, 8, 8, true);
    const std::pair<const char*, std::pair<const char*, double>> adresa[] = {
        {"Localaitatea :", {"a_loca", 50}}, {"Strada :", {"a_str", 50}}, {"Nr.", {"a_nr", 16}},
        {"Bl.", {"a_bl", 14}},             {"Sc.", {"a_sc", 10}},       {"Et.", {"a_et", 8}},
        {"Ap.", {"a_ap", 10}},             {"Tel.", {"telefon", 30}},   {"Judet", {"a_jud", 10}},
        {"/ Sector:", {"a_sect", 8}},       {"E-mail:", {"e_mail", 80}}};
    double x = 8, yy = 15;
    for (const auto& [eticheta, c] : adresa) {
        // The caption's width is estimated from its length, 1.6 a character plus 2: "Nr." takes 3
        // * 1.6 + 2 = 6.8. The value label begins right after it.
        const double we = QString::fromLatin1(eticheta).size() * 1.6 + 2;
        // Starts a new line when caption and value would pass 277. After "Ap." x is 267.2, and
        // "Tel." needs 8.4 + 30, which comes to 305.6, so it goes to x 8 on the line at y 22.
        // Widening an earlier entry can move this break.
        if (x + we + c.second > 277) {
            x = 8;
            yy += 7;
        }
        tx(QString::fromLatin1(eticheta), x, yy);
        Valori.Adauga(d, QString::fromLatin1(c.first), x + we, yy, c.second, 8);
        x += we + c.second + 4;
    }
    yy += 10;
    tx(QStringLiteral("Sub sanctiunile aplicate falsului in acte publice, declar ca am examinat aceasta declaratie si "
                      "in conformitate cu informatiile furnizate o declar completa si corecta."),
       0, yy, 8, false, 277);
    yy += 10;
    tx(QStringLiteral("Numele"), 0, yy);
    // The three signatory labels start empty and are not put into Valori; they have to be set
    // through the members.
    numesemn = Text(d, QStringLiteral("numesemn"), QString(), 25, yy, 8);
    yy += 6;
    tx(QStringLiteral("Prenumele"), 0, yy);
    prenumesemn = Text(d, QStringLiteral("prenumesemn"), QString(), 25, yy, 8);
    yy += 6;
    tx(QStringLiteral("Functia *)"), 0, yy);
    functiesemn = Text(d, QStringLiteral("functiesemn"), QString(), 25, yy, 8);
    yy += 6;
    tx(QStringLiteral("Data"), 0, yy);
    tx(QStringLiteral("Semnatura si stampila _______________________________"), 150, yy);
    yy += 8;
    tx(QStringLiteral("*) Director General sau alta persoana autorizata"), 0, yy, 7);
    yy += 8;
    tx(QStringLiteral("Declaratia s-a depus si pe suport magnetic / electronic: DA  NU"), 0, yy, 7);
    yy += 5;
    tx(QStringLiteral("Verificat suportul magnetic / electronic: ......................................"), 0, yy, 7);
    yy += 5;
    tx(QStringLiteral("Nr. total file ANEXA 1.1"), 0, yy, 7);
    yy += 8;
    tx(QStringLiteral("Anexe v. 10/2010"), 0, yy, 6);
}

TqrAnexa12::~TqrAnexa12()
{
    // A newer instance may have taken the global over, and its pointer must not be cleared by this
    // one.
    if (qrAnexa12 == this)
        qrAnexa12 = nullptr;
}
