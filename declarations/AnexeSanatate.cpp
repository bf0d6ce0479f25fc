/*
 * Builds and previews five health-insurance annexes: three employee lists or totals (3A, 3B, 3C)
 * and two medical-leave forms. Each report is built once, on first need, kept in a global pointer
 * and refilled from the work tables a3a, a3b, a3c, cm1 and cm2 at each showing. A showing function
 * first calls CreeazaAnexeSanatate, then sets the captions, opens the rows where the report has a
 * query, previews and closes them. The work tables must already hold the month's figures, since
 * the code here only reads them. The destructors clear the globals, so a destroyed report is built
 * again at the next showing.
 */
#include "declarations/AnexeSanatate.h"

#include "components/uQuenorPreview.h"
#include "declarations/Comune.h"
#include "platform/db/DbValue.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/DenumireFirma.h"
#include "shell/udm.h"

using namespace declarations;

// Null until CreeazaAnexeSanatate runs and again after the report is deleted; use them only after
// that call.
TqAnexaSanatate *qa3a = nullptr, *qa3b = nullptr, *qa3c = nullptr;
Tqcma1* qcma1 = nullptr;
Tqcma2* qcma2 = nullptr;

namespace {

// Reads the current record of tMonitor, so the company data printed is that of the row it stands
// on at the call.
QString FirmaAnexe(const char* c) { return dm->tMonitor->FieldByName(F(c)).AsString(); }

// The first row of a work table, by column.
QHash<QString, QString> PrimulRand(const char* tabel)
{
    // An empty table gives an empty hash, whose value() returns empty strings; the callers then
    // print blanks and need no check of their own.
    const auto r = Randuri(QStringLiteral("select * from :s.%1 order by id limit 1").arg(F(tabel)));
    return r.empty() ? QHash<QString, QString>{} : r.front();
}

// Reopens a report's query with new text. The query is closed before its SQL changes, and the
// parameters are set after the text because they are found by the names in it. CuSchema runs at
// each opening, so the text is not tied to the schema of an earlier showing.
void DeschideRanduri(TZQuery* q, const QString& sql, const QVariantHash& valori = {})
{
    q->Close();
    q->SQL.SetText(CuSchema(sql));
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        q->ParamByName(i.key()).SetValue(i.value());
    q->Open();
}

// The employer's heading of 3A, 3B and 3C: the company, its tax code, the
// register number (from a3c), the month.
void UmpleAntet(TqAnexaSanatate* r)
{
    // All three annexes take the register number and the representative from the first row of a3c,
    // so 3A and 3B need that table filled too. The slashes are added whatever the parts hold: J40,
    // 123 and 2005 give J40/123/2005, while an empty a3c gives two bare slashes.
    const auto c = PrimulRand("a3c");
    r->numefirma->Caption = DenumireFirmaCompleta();
    r->CUI->Caption = FirmaAnexe("cui").trimmed();
    r->registru->Caption = c.value(F("rj")) + u'/' + c.value(F("rn")) + u'/' + c.value(F("ra"));
    r->luna->Caption = QString::number(dm->LunaCurenta);
    r->anul->Caption = QString::number(dm->AnulCurent);
    // rep must already point to a label: Antet leaves it null and CreeazaAnexeSanatate sets it for
    // each annex.
    r->rep->Caption = c.value(F("nrep")) + F("  ") + c.value(F("prep"));
}

// The report gets no owner here; it lives until DistrugeAnexeSanatate deletes it.
TqAnexaSanatate* Anexa3(const QString& nume, TPrinterOrientation o) { return new TqAnexaSanatate(nume, o); }

// A column of an annex: a text on the left, or an amount on the right with
// its total under it.
ColoanaRaport ColoanaText(const char* cap, const char* camp, double latime)
{
    ColoanaRaport c;
    c.Cap = F(cap);
    c.Expresie = F(camp);
    c.Latime = latime;
    return c;
}

// Starts from a text column and changes its alignment. With total left true, the field sdl gets
// the expression SUM(sdl); false is for columns that belong on the right but have no meaningful
// sum, such as the hiring and leaving dates of 3A.
ColoanaRaport ColoanaSuma(const char* cap, const char* camp, double latime, bool total = true)
{
    ColoanaRaport c = ColoanaText(cap, camp, latime);
    if (total)
        c.Total = QStringLiteral("SUM(%1)").arg(F(camp));
    c.Aliniere = taRightJustify;
    return c;
}

// A caption over a pair of columns, under the heading.
void Grup(TqAnexaSanatate* r, const QString& nume, const QString& text, double x)
{
    // The caption sits at 47 and would not fit in the height of 49 that Antet sets, so the band
    // grows to 52. Call this after Antet, which would otherwise put the height back; a second call
    // for another pair of columns changes nothing in the height.
    r->Titlu->Height = 52;
    Eticheta(r->Titlu, nume, text, x, 47, 8, true);
}

}  // namespace

// The query is created with the report as its owner and is also its DataSet, so the rows opened by
// the showing functions are the ones the table prints. It has no SQL until then.
TqAnexaSanatate::TqAnexaSanatate(const QString& nume, TPrinterOrientation orientare)
    : RaportTabel(nume, A4, orientare)
{
    Randuri = new TZQuery(this, QStringLiteral("Randuri"));
    Randuri->Connection = dm->db;
    DataSet = Randuri;
    Options.LastPageFooter = true;
}

// The constructor does not know which global will hold the report, so all three are compared.
// Without this a deleted annex would leave a dangling pointer that CreeazaAnexeSanatate would take
// for a built one.
TqAnexaSanatate::~TqAnexaSanatate()
{
    for (TqAnexaSanatate** g : {&qa3a, &qa3b, &qa3c})
        if (*g == this)
            *g = nullptr;
}

// Lays out the heading once per report and keeps pointers to the labels that UmpleAntet fills at
// each showing. A second call on the same report would add a second set of labels over the first.
void TqAnexaSanatate::Antet(const QStringList& titlu, const QString& lista, const QString& descriere)
{
    double y = 0;
    // Lines go down in steps of 4 and are named after their position: the two lines of 3A become
    // t0 at 0 and t4 at 4. The employer's name starts at 9, so a third line, at 8, would run into
    // it.
    for (const QString& t : titlu) {
        Text(Titlu, QStringLiteral("t%1").arg(y), t, BandWidth() - 70, y, 8, false);
        y += 4;
    }
    Firma->Caption = QStringLiteral("DENUMIRE ANGAJATOR");
    Firma->Top = 9;
    Firma->Font.setPointSizeF(8);
    numefirma = Text(Titlu, QStringLiteral("numefirma"), QString(), 75, 9, 9, true);
    Text(Titlu, QStringLiteral("tcui"), QStringLiteral("COD FISCAL(CUI)/CNP Angajator (Persoana fizica)"), 0, 14, 8);
    CUI = Text(Titlu, QStringLiteral("CUI"), QString(), 75, 14, 9, true);
    Text(Titlu, QStringLiteral("treg"), QStringLiteral("Nr.inregistrare  in Registrul  Comertului "), 0, 19, 8);
    registru = Text(Titlu, QStringLiteral("registru"), QString(), 75, 19, 9, true);
    TitluRaport->Caption = lista;
    TitluRaport->Top = 26;
    // The automatic size is turned off so that the label keeps the whole band width, which is what
    // centres the title on the page.
    TitluRaport->AutoSize = false;
    TitluRaport->Left = 0;
    TitluRaport->Width = BandWidth();
    TitluRaport->Alignment = taCenter;
    TQRLabel* d = Text(Titlu, QStringLiteral("descriere"), descriere, 20, 32, 9, true, BandWidth() - 40, taCenter);
    d->Alignment = taCenter;
    Text(Titlu, QStringLiteral("tluna"), QStringLiteral("Luna"), BandWidth() / 2 - 30, 42, 9);
    luna = Text(Titlu, QStringLiteral("luna"), QString(), BandWidth() / 2 - 20, 42, 9, true);
    Text(Titlu, QStringLiteral("tanul"), QStringLiteral("Anul"), BandWidth() / 2, 42, 9);
    anul = Text(Titlu, QStringLiteral("anul"), QString(), BandWidth() / 2 + 10, 42, 9, true);
    Titlu->Height = 49;
    // The representative's label stands in the summary for 3A and 3C but in the page footer for
    // 3B, so whoever builds the annex creates it and must set rep before UmpleAntet is called.
    rep = nullptr;
}

// ---- the medical-leave annex 1 ----

Tqcma1::Tqcma1() : TQuickRep(nullptr, QStringLiteral("qcma1"))
{
    // The constructor registers the object itself, which lets CreeazaAnexeSanatate drop the result
    // of new. The form has no DataSet: everything stands in the title band, and Valori keeps the
    // labels that are filled from one row of cm1.
    qcma1 = this;
    Orientation = poLandscape;
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("QRBand1"), 188);
    // Numbers the fixed texts f1, f2 and so on, giving each its own name within the band.
    int n = 0;
    auto text = [&](const QString& s, double x, double y, double pt = 7.5, bool b = false, double w = 0) {
        return Text(t, QStringLiteral("f%1").arg(++n), s, x, y, pt, b, w);
    };
    // These labels start empty and are kept in members, because ArataConcedii1 computes their text
    // instead of copying it from a column.
    auto numit = [&](const char* nume, double x, double y) { return Text(t, F(nume), QString(), x, y, 8, true); };
    // Ties a label to a column of cm1 by name; Valori.Umple later writes the value, so the name
    // has to match the column exactly.
    auto val = [&](const char* c, double x, double y, double w = 30) {
        return Valori.Adauga(t, F(c), x, y, w, 8, true, taRightJustify);
    };
    text(QStringLiteral("Casa de Asigurari de Sanatate"), 0, 0, 8, true);
    casa = numit("casa", 50, 0);
    text(QStringLiteral("Nr.                  din ziua                   luna                 anul"), 0, 5, 8);
    text(QStringLiteral("Anexa nr.1"), 250, 0, 9, true);
    text(QStringLiteral("DECLARATIE initiala"), 80, 10, 10, true);
    bifinit = Bifa(t, QStringLiteral("bifinit"), 122, 10);
    text(QStringLiteral("rectificativa"), 132, 10, 10, true);
    bifrec = Bifa(t, QStringLiteral("bifrec"), 158, 10);
    text(QStringLiteral("Privind evidenta obligatiilor  de plata catre bugetul Fondului National Unic de Asigurari Sociale "
                        "de Sanatate"),
         40, 16, 8, true);
    text(QStringLiteral("pentru concedii si indemnizatii pentru luna"), 80, 20, 8, true);
    lunaDecl = text(QString(), 148, 20, 8, true);
    text(QStringLiteral("anul"), 156, 20, 8, true);
    anulDecl = text(QString(), 164, 20, 8, true);
    text(QStringLiteral("Data stabilita pentru lichidarea drepturilor salariale    zi"), 0, 26, 8);
    zi = numit("zi", 82, 26);
    text(QStringLiteral("luna"), 90, 26, 8);
    luna = numit("luna", 98, 26);
    text(QStringLiteral("anul"), 106, 26, 8);
    an = numit("an", 114, 26);

    double y = 32;
    const double xv = 118;
    // Prints one lettered line and moves y down by 5 through the captured reference, so the order
    // of the calls is the order on paper. A null column would leave only the caption. Values take
    // 118 to 148, clear of the group table, whose captions begin at 152.
    auto linie = [&](const QString& s, const char* c, double w = 115) {
        text(s, 0, y, 7.5, false, w);
        if (c)
            val(c, xv, y);
        y += 5;
    };
    text(QStringLiteral("A.Denumire  angajator "), 0, y, 7.5);
    Valori.Adauga(t, F("den_ang"), 40, y, 100, 8);
    y += 5;
    linie(QStringLiteral("B. CUI  (cod fiscal) "), "cui");
    linie(QStringLiteral("C.Nr. Inreg.Reg.Comertului"), "reg_com");
    linie(QStringLiteral("D.  Nr.Angajati"), "nr_angaj");
    linie(QStringLiteral("E. Total fond salarii brute realizate"), "tot_sal_br");
    linie(QStringLiteral("F. Total contributii datorate  pentru concedii  si indemnizatii _____"), "tot_contri");
    linie(QStringLiteral("G. Total indemnizarii suportate din FAAMBP"), "faambp");
    linie(QStringLiteral("H. Total contributie pentru conc. si indemn. din FAMBP ________"), "c_faambp");
    linie(QStringLiteral("I. Total contributii dataorate F.U.N.A.S.S. pentru concedii si indemnizatii ______"),
          "fond_contr");
    linie(QStringLiteral("Total cuantum prestatii de suportat din bugetul F.U.N.A.S.S. pentru concedii si indemnizatii "
                         "______"),
          "tot_cuant_");

    // The groups.
    const double xg = 187, lg = 15;
    // The order of the headings must match the column numbers passed to celula below, 0 to 5. Six
    // columns of 15 starting at 187 end at 277, so another column or a wider one needs room taken
    // from the left side.
    const char* const capete[] = {"Nr. Cazuri", "Total zile prestatii", "Total zile suportate de angajator",
                                  "Suma suportata de angajator", "Total zile pres. din F.N.U.A.S.S.",
                                  "Suma din F.N.U.A.S.S. pentru conc. si indemn."};
    double yg = 32;
    for (int c = 0; c < 6; ++c)
        Caseta(t, QStringLiteral("cap%1").arg(c), F(capete[c]), xg + c * lg, yg, lg, 12, 5.5);
    const char* const grupe[] = {"J1.  Indemnizatii  pentru incapacitate  temporara de munca", "J2.Prevenire imbolnavire",
                                 "J3.  Sarcina si lauzie", "J4.  Ingrijire  copil bolnav",
                                 "J5. Indemnizatii  de risc maternal"};
    // Rows are 6 high under a heading of 12: group 1 is at 44 and group 5 at 68, ending at 74. The
    // index also forms the column names, so group 3 reads caz_g3, zi_pre_g3, zi_fn_g3 and fn_g3.
    for (int g = 1; g <= 5; ++g) {
        const double yr = yg + 12 + (g - 1) * 6;
        Caseta(t, QStringLiteral("grupa%1").arg(g), F(grupe[g - 1]), xg - 35, yr, 35, 6, 5.5);
        const QString s = QString::number(g);
        auto celula = [&](const QString& col, int c) {
            Valori.Adauga(t, col, xg + c * lg, yr, lg, 7, true, taRightJustify, 6);
        };
        celula(F("caz_g") + s, 0);
        celula(F("zi_pre_g") + s, 1);
        // Only group 1 has days and sums borne by the employer, read from two columns without a
        // group number. The other groups print a fixed 0 there, whatever cm1 holds.
        if (g == 1) {
            celula(F("tot_zi_pre"), 2);
            celula(F("tot_sum"), 3);
        } else {
            Caseta(t, QStringLiteral("zero_a%1").arg(g), QStringLiteral("0"), xg + 2 * lg, yr, lg, 6, 7);
            Caseta(t, QStringLiteral("zero_b%1").arg(g), QStringLiteral("0"), xg + 3 * lg, yr, lg, 6, 7);
        }
        celula(F("zi_fn_g") + s, 4);
        celula(F("fn_g") + s, 5);
    }

    y = 84;
    text(QStringLiteral("K. Total suma de recuperat de la F.N.U.A.S.S. pentru  concedii din luna/lunile anterioare ______"),
         0, y, 7.5, false, 115);
    // Kept in a member because its amount comes from the caller of ArataConcedii1, which writes it
    // after Valori.Umple has run.
    linieK = Valori.Adauga(t, F("linieK"), xv, y, 30, 8, true, taRightJustify);
    y += 5;
    linie(QStringLiteral("L. Total  suma recuperata de angajator din contributia lunii curente ______"), "compensat");
    linie(QStringLiteral("M. Total suma de virat la F.U.N.A.S.S. pentru concedii si indemnizatii ______"), "tot_virat");
    linie(QStringLiteral("N. Total suma de recuperat de la F.U.N.A.S.S. pentru concedii si indemnizatii ______"),
          "tot_recup");
    y += 2;
    text(QStringLiteral("O. Adresa angajator"), 0, y, 8, true);
    y += 5;
    // Each entry is a caption, its cm1 column and the width of the value. The caption takes 15 and
    // a gap of 3 follows the value: the locality's value runs from 15 to 55 and the street's
    // caption starts at 58. The seven entries end at 257, so widening one pushes all those after
    // it to the right.
    const std::pair<const char*, std::pair<const char*, double>> adresa[] = {
        {"Localitatea:", {"adr_loc", 40}}, {"Strada", {"adr_str", 40}}, {"Nr.  ", {"adr_nr", 12}},
        {"Bl: ", {"adr_bl", 12}},          {"Sc:  ", {"adr_sc", 10}},   {"Et:  ", {"adr_et", 10}},
        {"Ap:  ", {"adr_ap", 10}}};
    double x = 0;
    for (const auto& [e, c] : adresa) {
        text(F(e), x, y, 7.5);
        x += 15;
        Valori.Adauga(t, F(c.first), x, y, c.second, 8);
        x += c.second + 3;
    }
    y += 6;
    x = 0;
    const std::pair<const char*, std::pair<const char*, double>> adresa2[] = {
        {"Tel:  ", {"adr_tel", 30}}, {"Judet:  ", {"adr_jud", 15}}, {"Sector: ", {"adr_sect", 8}},
        {"E-mail : ", {"e_mail", 60}}};
    for (const auto& [e, c] : adresa2) {
        text(F(e), x, y, 7.5);
        x += 15;
        Valori.Adauga(t, F(c.first), x, y, c.second, 8);
        x += c.second + 3;
    }
    y += 7;
    text(QStringLiteral("P. Conturi bancare"), 0, y, 8, true);
    y += 5;
    // The column names are a letter and the bank's number: b1, f1 and c1 for the first row, b2, f2
    // and c2 for the second.
    for (int b = 1; b <= 2; ++b) {
        const QString s = QString::number(b);
        text(QStringLiteral("Banca  "), 0, y, 7.5);
        Valori.Adauga(t, F("b") + s, 15, y, 50, 8);
        text(QStringLiteral("Filiala"), 70, y, 7.5);
        Valori.Adauga(t, F("f") + s, 85, y, 50, 8);
        text(QStringLiteral("Cont "), 140, y, 7.5);
        Valori.Adauga(t, F("c") + s, 152, y, 70, 8);
        y += 5;
    }
    y += 3;
    text(QStringLiteral("Sub sanctiunile  aplicate falsului  in acte publice, declar ca am examinat aceasta declaratie  si "
                        "in conformitate cu informatiile furnizate o declar corecta si completa :"),
         0, y, 7.5, false, 180);
    y += 9;
    text(QStringLiteral("Numele: "), 0, y, 8);
    // The three signatory labels start empty and are filled at each showing, since the signatory
    // is not read from cm1.
    nume = text(QString(), 20, y, 8, true);
    text(QStringLiteral("Prenumele: "), 70, y, 8);
    prenume = text(QString(), 92, y, 8, true);
    text(QStringLiteral("Functie   *)"), 140, y, 8);
    functia = text(QString(), 160, y, 8, true);
    text(QStringLiteral("Data"), 210, y, 8);
    text(QStringLiteral("Semnatura su stampila"), 235, y, 8);
    y += 5;
    text(QStringLiteral("*) Director general sau alta persoana autorizata"), 0, y, 7);
    y += 5;
    text(QStringLiteral("Nr. total file Anexa 2"), 0, y, 7.5);
    text(QStringLiteral("Declaratie nominala pe suport magnetic "), 60, y, 7.5);
    text(QStringLiteral("Nr. Dischete /Cd-Rom"), 130, y, 7.5);
    Valori.Adauga(t, F("nrf"), 162, y, 12, 8);
    y += 5;
    text(QStringLiteral("Declaratie nominala  transmisa pe cale electronica"), 0, y, 7.5);
    text(QStringLiteral("Verificat corectitudinea fisierelor: "), 100, y, 7.5);
    text(QStringLiteral("Nume:  "), 160, y, 7.5);
    text(QStringLiteral("Semnatura"), 210, y, 7.5);
}

Tqcma1::~Tqcma1()
{
    // Clears the global only when it points to this object, so deleting an older form does not
    // lose a newer one that has taken its place.
    if (qcma1 == this)
        qcma1 = nullptr;
}

// ---- the medical-leave annex 2 ----

Tqcma2::Tqcma2() : TQuickRep(nullptr, QStringLiteral("qcma2"))
{
    // Registers itself as annex 1 does, but prints from a query: the detail band repeats for each
    // row of cm2, between a title and a summary that appear once.
    qcma2 = this;
    Randuri = new TZQuery(this, QStringLiteral("Randuri"));
    Randuri->Connection = dm->db;
    DataSet = Randuri;
    // Keeps the page number on the last page too.
    Options.LastPageFooter = true;
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("QRBand1"), 40);
    int n = 0;
    // Takes the band as an argument because the title and the summary share one counter, which
    // keeps the names distinct across both.
    auto text = [&](TQRBand* b, const QString& s, double x, double y, double pt = 7.5, bool g = false, double w = 0) {
        return Text(b, QStringLiteral("f%1").arg(++n), s, x, y, pt, g, w);
    };
    text(t, QStringLiteral("Casa de Asigurari de Sanatate"), 0, 0, 8, true);
    casa = text(t, QString(), 48, 0, 8, true);
    text(t, QStringLiteral("Nr."), 0, 5, 8);
    text(t, QStringLiteral("din ziua"), 25, 5, 8);
    text(t, QStringLiteral("luna"), 55, 5, 8);
    text(t, QStringLiteral("anul"), 80, 5, 8);
    text(t, QStringLiteral("Anexa nr.2"), 170, 0, 9, true);
    text(t, QStringLiteral("DECLARATIE initiala"), 45, 11, 10, true);
    bifinit = Bifa(t, QStringLiteral("bifinit"), 87, 11);
    text(t, QStringLiteral("rectificativa"), 97, 11, 10, true);
    bifrec = Bifa(t, QStringLiteral("bifrec"), 123, 11);
    text(t, QStringLiteral("Privind evidenta nominala a asiguratilor care au beneficiat de concedii si indemnizatii "), 20,
         18, 8, true);
    text(t, QStringLiteral("pentru luna"), 60, 22, 8, true);
    luna = text(t, QString(), 80, 22, 8, true);
    text(t, QStringLiteral("anul"), 90, 22, 8, true);
    anul = text(t, QString(), 100, 22, 8, true);
    text(t, QStringLiteral("Denumire angajator"), 0, 28, 8);
    firma = text(t, QString(), 32, 28, 8, true);
    text(t, QStringLiteral("CUI"), 0, 33, 8);
    cui = text(t, QString(), 32, 33, 8, true);

    // Kept in a member so that ArataConcedii2 can turn it off when there are no rows. The boxes
    // end at 52, and the rest of the height of 62 separates one certificate from the next.
    detaliu = Banda(this, rbDetail, QStringLiteral("detail"), 62);
    TQRBand* d = detaliu;
    // Caption over value, in framed boxes, four rows of boxes.
    struct Camp {
        const char* eticheta;
        const char* expresie;
        double x, y, w;
    };
    // Each box is 13 high, 7 for the caption and 6 for the value, hence the rows at 0, 13, 26 and
    // 39. The first, second and fourth rows fill a width of 190 exactly, so a wider box needs a
    // narrower neighbour and new positions for those between. The row at 26 stops at 52, where the
    // place of prescription begins.
    const Camp campuri[] = {
        {"Tip rect", "tip_rectif", 12, 0, 14},
        {"Nume si prenume asigurat", "nume_asig", 26, 0, 60},
        {"CNP asigurat", "cnp", 86, 0, 30},
        {"CNP copil", "cnp_copil", 116, 0, 30},
        {"Luat in evidenta la CAS", "cas_asig", 146, 0, 22},
        {"Zile lucratoare ", "zi_lucrat", 168, 0, 22},
        {"Total zile lucrate", "tot_zi_luc", 0, 13, 22},
        {"Serie  si numar certificat de Concediu Medical", "serie_ccm + ' ' + numar_ccm", 22, 13, 40},
        {"Serie si numar Certificat de concediu Medical Initial", "serie_ccm_ + ' ' + numar_ccm_", 62, 13, 40},
        {"Data acordarii", "data_acord", 102, 13, 22},
        {"Cod Indemnizatie", "cod_indemn", 124, 13, 20},
        {"Zile prestatii suportate de angajator", "zi_pre_ang", 144, 13, 23},
        {"Zile prestatii suportate din FNUASS", "zi_fn", 167, 13, 23},
        {"Suma suportata de angajator", "sum_ang", 0, 39, 24},
        {"Suma suportata din FNUASS", "fn", 24, 39, 24},
        {"Valabil de la", "data_inc", 48, 39, 22},
        {"Valabil pana la", "data_sf", 70, 39, 22},
        {"Venituri luate in baza de calcul", "baza_calc", 92, 39, 24},
        {"Zile baza de calcul", "zi_bz_calc", 116, 39, 18},
        {"Cod urgenta medico-chirurgicala", "cod_urg", 134, 39, 20},
        {"Cod boala     infecto-contagioasa", "cod_contag", 154, 39, 18},
        {"Medie zilnica a bazei de calcul", "mzbci", 172, 39, 18},
        {"Total zile prestatii", "zi_pre", 0, 26, 22},
        {"Numar aviz medic expert", "me_nr", 22, 26, 30},
    };
    // The row number takes the first 12 of the top row, which is why the fields there start at 12.
    Caseta(d, QStringLiteral("cap_nrcrt"), QStringLiteral("Nr.crt"), 0, 0, 12, 7, 5.5);
    NumarRand(d, 0, 7, 12, 6);
    int i = 0;
    for (const Camp& c : campuri) {
        Caseta(d, QStringLiteral("cap%1").arg(i), F(c.eticheta), c.x, c.y, c.w, 7, 5.5);
        // The label's name is the expression up to its first space, so a joined series and number
        // is named after the series alone: serie_ccm for the certificate and serie_ccm_ for the
        // initial one, still distinct.
        CasetaCamp(d, F(c.expresie).section(u' ', 0, 0), F(c.expresie), c.x, c.y + 7, c.w, 6, 7, taCenter);
        ++i;
    }
    Caseta(d, QStringLiteral("cap_loc"), QStringLiteral("Locul de prescriere"), 52, 26, 88, 5, 5.5);
    const char* const locuri[] = {"Medic de familie", "Spital", "Ambulatoriu", "CAS"};
    // Four boxes of 22 fill the 88 under their common caption, from 52 to 140, and end at 39,
    // where the last row starts. Their order gives the codes of loc_pres: the first is 1, the last
    // 4.
    for (int k = 0; k < 4; ++k) {
        Caseta(d, QStringLiteral("cap_l%1").arg(k + 1), F(locuri[k]), 52 + k * 22, 31, 22, 4, 5.5);
        loc[k] = Caseta(d, QStringLiteral("l%1").arg(k + 1), QString(), 52 + k * 22, 35, 22, 4, 7, true);
    }
    // The same four labels serve every row, so all are cleared before one is marked; otherwise the
    // X of the previous certificate would stay. A value of 2 marks Spital, while an empty,
    // non-numeric or out-of-range one marks none, since toInt gives 0 for text it cannot read.
    d->BeforePrint = [this](TQRBand&, bool&) {
        for (TQRLabel* l : loc)
            l->Caption.clear();
        const int p = Randuri->FieldByName(F("loc_pres")).AsString().trimmed().toInt();
        if (p >= 1 && p <= 4)
            loc[p - 1]->Caption = QStringLiteral("X");
    };

    TQRBand* r = Banda(this, rbSummary, QStringLiteral("QRBand3"), 10);
    text(r, QStringLiteral("Semnatura/Stampila.............................."), 120, 3, 8);
    TQRBand* s = Banda(this, rbPageFooter, QStringLiteral("QRBand4"), 6);
    NumarulPaginii(s, QStringLiteral("Pagina: "), 90, 8);
}

Tqcma2::~Tqcma2()
{
    if (qcma2 == this)
        qcma2 = nullptr;
}

// ---- building and showing ----

void CreeazaAnexeSanatate()
{
    // Each report is tested on its own, so calling this before every showing is cheap and builds
    // only what is missing. Within an annex Antet comes first, as it sets the title height and
    // clears rep.
    if (!qa3a) {
        qa3a = Anexa3(QStringLiteral("qa3a"), poLandscape);
        qa3a->Antet({QStringLiteral("Anexa Nr.2a) "), QStringLiteral("la normele metodologice")}, QStringLiteral("LISTA*"),
                    QStringLiteral("Nominala cuprinzand persoanele  asigurate  pentru care se plateste contributia  de "
                                   "asigurari sociale de sanatate"));
        // The second argument of each column is a field of a3a, which the query must return. The
        // two dates are aligned like amounts but carry no total.
        qa3a->Coloane({ColoanaText("CNP", "cnp", 32), ColoanaText("Nume", "nume", 45),
                       ColoanaText("Prenume", "prenume", 45), ColoanaText("Categoria de asigurat", "cat", 32),
                       ColoanaSuma("Suma datorata", "sdl", 30), ColoanaSuma("Suma totala virata", "svl", 30),
                       ColoanaSuma("Data angajarii", "ang", 28, false), ColoanaSuma("Data plecarii", "pl", 28, false)});
        Eticheta(qa3a->Rezumat, QStringLiteral("ttotal"), QStringLiteral("TOTAL"), 12, 1, 8, true);
        Eticheta(qa3a->Rezumat, QStringLiteral("treprezentant"), QStringLiteral("REPREZENTANT  LEGAL,"), 200, 6, 8, true);
        qa3a->rep = Eticheta(qa3a->Rezumat, QStringLiteral("rep"), QString(), 200, 11, 8);
        qa3a->Rezumat->Height = 17;
        qa3a->SubsolPagina->Height = 14;
        Text(qa3a->SubsolPagina, QStringLiteral("nota1"),
             QStringLiteral("*Se va depune  lunar la casele de asigurari de sanatate , in termen de 25 de zile de la "
                            "expirarea  perioadei pentru care se datoreaza contributiile"),
             0, 5, 7);
        Text(qa3a->SubsolPagina, QStringLiteral("nota2"),
             QStringLiteral("**Se va mentiona  categoria  de asigurat(S-salariat , CIC-concediu ingrijire copil)"), 0, 9,
             7);
    }
    if (!qa3b) {
        qa3b = Anexa3(QStringLiteral("qa3b"), poPortrait);
        qa3b->Antet({QStringLiteral("Anexa Nr.2b) la normele metodologice")}, QStringLiteral("LISTA*"),
                    QStringLiteral("Nominala cuprinzand  persoanele aflate  in inregistrarea asiguratilor pentru care se "
                                   "plateste  contributia  de asigurari sociale de sanatate"));
        // This list has no amounts, hence no totals and no TOTAL caption; its summary band is
        // reduced to almost nothing further down.
        qa3b->Coloane({ColoanaText("CNP angajat", "cnp", 32), ColoanaText("CNP", "cnpc", 32),
                       ColoanaText("Nume", "numec", 45), ColoanaText("Prenume", "prenumec", 45),
                       ColoanaText("Tip**", "tipc", 15)});
        Grup(qa3b, QStringLiteral("tcoasigurate"), QStringLiteral("Persoane co-asigurate"), 75);
        qa3b->SubsolPagina->Height = 26;
        Text(qa3b->SubsolPagina, QStringLiteral("nota1"),
             QStringLiteral("*Se va depune lunar la casele de asigurari de sanatate , in termen de 15 de zile de la "
                            "expirarea perioadei  pentru care se datoreaza  contributiile"),
             0, 5, 7, false, 185);
        Text(qa3b->SubsolPagina, QStringLiteral("nota2"),
             QStringLiteral("**Se va mentiona tipul de co-asigurat (sot/sotie -S , parinti-P)"), 0, 12, 7);
        // The signature stands in the page footer here, so it appears on every page of the list
        // and not just at its end. The footer's height of 26 leaves room for the name at 21.
        Eticheta(qa3b->SubsolPagina, QStringLiteral("treprezentant"), QStringLiteral("REPREZENTANT LEGAL,"), 120, 16, 8,
                 true);
        qa3b->rep = Eticheta(qa3b->SubsolPagina, QStringLiteral("rep"), QString(), 120, 21, 8);
        // With nothing to total, the line above the summary would only draw a stray rule under the
        // last row.
        qa3b->Rezumat->Frame.DrawTop = false;
        qa3b->Rezumat->Height = 2;
    }
    if (!qa3c) {
        qa3c = Anexa3(QStringLiteral("qa3c"), poLandscape);
        qa3c->Antet({QStringLiteral("Anexa Nr.2c) la normele metodologice")}, QStringLiteral("CENTRALIZATOR*"),
                    QStringLiteral("referitor la obligatiile de plata ale angajatorului la FNUASS"));
        // The captions of the two amount pairs are the same; only the group captions above tell
        // them apart. The first pair, sdla and svta, is the employer's contribution and the
        // second, sdl_asig and svt_asig, that of the insured, so columns and groups must be moved
        // together.
        qa3c->Coloane({ColoanaText("Casa de asigurari de sanatate **", "cas_asig", 60),
                       ColoanaSuma("Suma datorata", "sdla", 45), ColoanaSuma("Suma totala virata", "svta", 45),
                       ColoanaSuma("Suma datorata", "sdl_asig", 45), ColoanaSuma("Suma totala virata", "svt_asig", 45)});
        Grup(qa3c, QStringLiteral("tangajator"), QStringLiteral("Contributie angajator"), 100);
        Grup(qa3c, QStringLiteral("tasigurati"), QStringLiteral("Contributie asigurati"), 190);
        Eticheta(qa3c->Rezumat, QStringLiteral("ttotal"), QStringLiteral("TOTAL"), 12, 1, 8, true);
        Eticheta(qa3c->Rezumat, QStringLiteral("treprezentant"), QStringLiteral("REPREZENTANT  LEGAL,"), 200, 6, 8, true);
        qa3c->rep = Eticheta(qa3c->Rezumat, QStringLiteral("rep"), QString(), 200, 11, 8);
        // The notes belong to the summary in this annex, so they print once, after the totals, and
        // the band is made 26 high to hold them.
        Text(qa3c->Rezumat, QStringLiteral("nota1"),
             QStringLiteral("*) Se depune lunar la casele de asigurari de sanatate, in termen de 25 de zile de  la "
                            "expirarea perioadei pentru care se datoreaza contributii."),
             0, 17, 7);
        Text(qa3c->Rezumat, QStringLiteral("nota2"),
             QStringLiteral("**) Se vor inscrie toate casele de asigurari de sanatate alese in mod liber de salariati."), 0,
             21, 7);
        qa3c->Rezumat->Height = 26;
    }
    // The constructor stores the object in qcma1, so nothing is assigned here.
    if (!qcma1)
        new Tqcma1();
    if (!qcma2)
        new Tqcma2();
}

// Deleting a null pointer does nothing and each destructor resets its global, so this may run
// before any annex was built, or twice, and a later showing builds them anew.
void DistrugeAnexeSanatate()
{
    delete qa3a;
    delete qa3b;
    delete qa3c;
    delete qcma1;
    delete qcma2;
}

// A positive id keeps only the rows of that insurance house; 0 or a negative one makes the second
// condition true for every row, including those with no house. With 7 only the rows of house 7
// print, with 0 the whole of a3a.
void ArataAnexa3a(int idCasa)
{
    CreeazaAnexeSanatate();
    UmpleAntet(qa3a);
    DeschideRanduri(qa3a->Randuri, F("select * from :s.a3a where idcasaasigurari = :casa or :casa <= 0 order by id"), {{F("casa"), idCasa}});
    Previzualizeaza(qa3a);
    // The rows have to stay open while the report is being previewed, so the query is closed only
    // after the call returns.
    qa3a->Randuri->Close();
}

void ArataAnexa3b(int idCasa)
{
    CreeazaAnexeSanatate();
    UmpleAntet(qa3b);
    const auto s = SemnatarDeclaratii();
    // Replaces the representative that UmpleAntet took from a3c with the declarations' signatory,
    // so it must come after that call. With no signatory the label holds just two spaces, not the
    // name from a3c.
    qa3b->rep->Caption = s ? s->nume + F("  ") + s->prenume : F("  ");
    DeschideRanduri(qa3b->Randuri, F("select * from :s.a3b where idcasaasigurari = :casa or :casa <= 0 order by id"), {{F("casa"), idCasa}});
    Previzualizeaza(qa3b);
    qa3b->Randuri->Close();
}

// Takes no house, unlike 3A and 3B: every row of a3c is printed, and the first of them also
// supplies the register number and the representative of the heading.
void ArataAnexa3c()
{
    CreeazaAnexeSanatate();
    UmpleAntet(qa3c);
    DeschideRanduri(qa3c->Randuri, F("select * from :s.a3c order by id"));
    Previzualizeaza(qa3c);
    qa3c->Randuri->Close();
}

namespace {

// If several houses are marked as the headquarters' one, the lowest id wins; if none is, the name
// stays empty and the form still prints.
QString CasaSediului()
{
    const auto r = Randuri(F("select denumire from :s.casesanatate where sediu order by id limit 1"));
    return r.empty() ? QString() : r.front().value(F("denumire"));
}

}  // namespace

// Fills annex 1 from the first row of cm1 and the caller's amount for line K. The row is read into
// memory, so there is no query to keep open or close around the preview.
void ArataConcedii1(qint64 sumaAnterioara)
{
    CreeazaAnexeSanatate();
    const auto r = PrimulRand("cm1");
    // Runs before the captions below, so that those computed here are the ones that remain.
    qcma1->Valori.Umple(r);
    qcma1->casa->Caption = CasaSediului();
    qcma1->lunaDecl->Caption = QString::number(dm->LunaCurenta);
    qcma1->anulDecl->Caption = QString::number(dm->AnulCurent);
    QDateTime dt;
    // The settlement date is read as text and split over three boxes without leading zeros: 7
    // March 2011 gives 7, 3 and 2011. Text that cannot be read as a date counts as no date.
    const QDate d = TryReadDateTimeText(r.value(F("data_lichi")), dt) ? dt.date() : QDate();
    // No settlement date: the three boxes stay empty.
    qcma1->zi->Caption = d.isValid() ? QString::number(d.day()) : QString();
    qcma1->luna->Caption = d.isValid() ? QString::number(d.month()) : QString();
    qcma1->an->Caption = d.isValid() ? QString::number(d.year()) : QString();
    // An empty or non-numeric tipd reads as 0 and marks the declaration as initial. Both marks are
    // set at each showing, because the form is reused and would otherwise keep the previous
    // choice.
    const bool rect = r.value(F("tipd")).toInt() != 0;
    qcma1->bifrec->Visible = rect;
    qcma1->bifinit->Visible = !rect;
    qcma1->linieK->Caption = QString::number(sumaAnterioara);
    // Without a signatory the three labels are emptied, which also removes the name left by an
    // earlier showing.
    const auto s = SemnatarDeclaratii();
    qcma1->nume->Caption = s ? s->nume : QString();
    qcma1->prenume->Caption = s ? s->prenume : QString();
    qcma1->functia->Caption = s ? s->functia : QString();
    Previzualizeaza(qcma1);
}

// The caller decides here between an initial and a corrected declaration, whereas annex 1 reads it
// from tipd in cm1; for the two to agree, the argument has to match that column.
void ArataConcedii2(bool rectificativa)
{
    CreeazaAnexeSanatate();
    qcma2->casa->Caption = CasaSediului();
    qcma2->bifrec->Visible = rectificativa;
    qcma2->bifinit->Visible = !rectificativa;
    qcma2->firma->Caption = DenumireFirmaCompleta();
    qcma2->cui->Caption = FirmaAnexe("cui").trimmed();
    qcma2->luna->Caption = QString::number(dm->LunaCurenta);
    qcma2->anul->Caption = QString::number(dm->AnulCurent);
    // Rows with the same nr_crt are put in id order, which keeps the printing order stable. The
    // opening must precede the IsEmpty test, and the band is switched at each showing so that an
    // empty month does not leave it off for the next one.
    DeschideRanduri(qcma2->Randuri, F("select * from :s.cm2 order by nr_crt, id"));
    // With no certificate only the title, the summary and the footer.
    qcma2->detaliu->Enabled = !qcma2->Randuri->IsEmpty();
    Previzualizeaza(qcma2);
    qcma2->Randuri->Close();
}
