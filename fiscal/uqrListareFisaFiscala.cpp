/*
 * Draws form 210 once, as labels placed by hand on a single title band, and fills it afterwards
 * from a record. The constructor keeps each box that holds a record value in campuri_, under its
 * column name; Umple empties those boxes and writes the new record through the same names. A name
 * spelled differently in the two places raises no error, its box just stays blank. The year, the
 * employer, the signatory and the rectification mark have their own label members, which Umple
 * leaves alone, so they are set from outside.
 */
#include "fiscal/uqrListareFisaFiscala.h"

#include "shell/BenziRaport.h"

using namespace fiscal;

// The report built last. The destructor resets it only while it still points to the object being
// destroyed, so deleting an older report does not lose a newer one.
TqrListareFisaFiscala* qrListareFisaFiscala = nullptr;

namespace {

// A framed box with no text. Its size stays as given because AutoSize and WordWrap are off, which
// keeps the grid of the form in place whatever is written in it.
TQRLabel* caseta(TQRBand* b, const QString& nume, double x, double y, double w, double h = 4.5, double puncte = 7,
                 TAlignment a = taCenter)
{
    auto* l = new TQRLabel(b, nume);
    l->Caption.clear();
    l->Left = x;
    l->Top = y;
    l->Width = w;
    l->Height = h;
    l->AutoSize = false;
    l->WordWrap = false;
    l->Alignment = a;
    l->Font.setPointSizeF(puncte);
    l->Frame.SetAll(true);
    return l;
}

// A missing amount leaves its box blank, while a zero prints as 0.
QString numar(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }

}  // namespace

TqrListareFisaFiscala::TqrListareFisaFiscala() : TQuickRep(nullptr, QStringLiteral("qrListareFisaFiscala"))
{
    qrListareFisaFiscala = this;
    PaperSize = A4;
    Orientation = poPortrait;
    // The values arrive as captions and no data set is attached here, so the page has to print
    // without any rows.
    PrintIfEmpty = true;
    TopMargin = 8;
    // Positions below are in millimetres from the margins: 210 of A4 less 10 on each side leaves
    // 190, the right edge the boxes keep to.
    LeftMargin = 10;
    RightMargin = 10;
    TQRBand* b = TitleBand1 = Banda(this, rbTitle, QStringLiteral("TitleBand1"), 275);
    int n = 0;
    auto text = [&](const QString& s, double x, double y, double pt = 7, bool bold = false) {
        return Eticheta(b, QStringLiteral("QRLabel%1").arg(++n), s, x, y, pt, bold);
    };
    // A box for a record value. The "d_" prefix keeps the employee's adresa apart from the
    // employer's label of that name. Each column may be used once only: a second box would take
    // the first one's place in campuri_, and the first would never be filled.
    auto camp = [&](const QString& col, double x, double y, double w, double h = 4.5, double pt = 7,
                    TAlignment a = taCenter) {
        TQRLabel* l = caseta(b, QStringLiteral("d_") + col, x, y, w, h, pt, a);
        campuri_.insert(col, l);
        return l;
    };

    // 1. Heading.
    text(QStringLiteral("210"), 0, 0, 14, true);
    text(QStringLiteral("Numar de operator de date cu caracter personal - 1067"), 120, 0, 7);
    text(QStringLiteral("FISA FISCALA"), 75, 4, 12, true);
    text(QStringLiteral("privind impozitul pe veniturile din salarii pentru anul:"), 40, 10, 9, true);
    an = Eticheta(b, QStringLiteral("an"), QString(), 128, 10, 9, true);
    text(QStringLiteral("MINISTERUL FINANTELOR PUBLICE A.N.A.F."), 0, 15, 7);

    // 2. Kind of sheet.
    text(QStringLiteral("1.la functia de baza"), 0, 22);
    are = caseta(b, QStringLiteral("are"), 32, 21.5, 5);
    text(QStringLiteral("2. in afara functiei de baza"), 45, 22);
    nuare = caseta(b, QStringLiteral("nuare"), 85, 21.5, 5);
    text(QStringLiteral("Tip venit"), 95, 22);
    for (int i = 1; i <= 7; ++i) {
        text(QStringLiteral("0%1").arg(i), 108 + (i - 1) * 11, 18.5, 6);
        camp(QStringLiteral("tv%1").arg(i), 108 + (i - 1) * 11, 21.5, 5);
    }
    text(QStringLiteral("3. Fisa fiscala rectificativa"), 0, 28);
    rec = caseta(b, QStringLiteral("rec"), 40, 27.5, 5);
    text(QStringLiteral("4. Pentru personalul trimis in cursul anului, in misiune permanenta in strainatate."), 50, 28);
    caseta(b, QStringLiteral("misiune"), 170, 27.5, 5);

    // 3. Employer.
    text(QStringLiteral("I. Date de identificare angajator"), 0, 35, 8, true);
    text(QStringLiteral("Cod de identificare fiscala"), 0, 40);
    cod_a = caseta(b, QStringLiteral("cod_a"), 40, 39.5, 40, 4.5, 7, taLeftJustify);
    text(QStringLiteral("Denumire sau Nume si Prenume"), 85, 40);
    nume = caseta(b, QStringLiteral("nume"), 125, 39.5, 65, 4.5, 7, taLeftJustify);
    text(QStringLiteral("Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal, Tel., Fax, "
                        "E-mail)"),
         0, 45);
    adresa = caseta(b, QStringLiteral("adresa"), 0, 49, 190, 4.5, 7, taLeftJustify);

    // 4. Employee.
    text(QStringLiteral("II. Date de identificare angajat"), 0, 56, 8, true);
    text(QStringLiteral("Cod de identificare fiscala"), 0, 61);
    camp(QStringLiteral("cod"), 40, 60.5, 40, 4.5, 7, taLeftJustify);
    text(QStringLiteral("Nume si Prenume"), 85, 61);
    camp(QStringLiteral("denumire"), 110, 60.5, 80, 4.5, 7, taLeftJustify);
    text(QStringLiteral("Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal)"), 0, 66);
    camp(QStringLiteral("adresa"), 0, 70, 190, 4.5, 7, taLeftJustify);

    // 5. Employment.
    text(QStringLiteral("III. Date privind perioada angajarii"), 0, 77, 8, true);
    text(QStringLiteral("Ziua/ Luna/ Anul"), 22, 81, 6);
    text(QStringLiteral("Data angajarii"), 0, 84.5);
    camp(QStringLiteral("data_angaj"), 22, 84, 25);
    text(QStringLiteral("Ziua/ Luna/ Anul"), 95, 81, 6);
    text(QStringLiteral("Data incetarii activitatii"), 60, 84.5);
    camp(QStringLiteral("data_incet"), 95, 84, 25);

    // 6. Dependants.
    text(QStringLiteral("IV. Deduceri personale"), 0, 91, 8, true);
    text(QStringLiteral("Persoane aflate in intretinere"), 0, 96);
    // Twelve months of 10.5 starting at 62 end at 188, within the 190 of the page. The CNP box
    // before them ends at 58.
    const double xl = 62, wl = 10.5;
    for (int j = 1; j <= kLuni; ++j)
        text(QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0')), xl + (j - 1) * wl + 3, 96, 6);
    // Rows are 5 apart from 100, so the eighth ends at 139.5. A ninth would run into the heading
    // of part V at 143.
    for (int k = 1; k <= kSloturi; ++k) {
        const double y = 100 + (k - 1) * 5;
        text(QStringLiteral("%1.").arg(k), 0, y + 0.5);
        text(QStringLiteral("CNP/NIF"), 5, y + 0.5, 6);
        camp(QStringLiteral("cnp_%1").arg(k), 16, y, 42);
        // Month first, then the dependant: l3_2 is March of the second person. Umple builds the
        // same names.
        for (int j = 1; j <= kLuni; ++j)
            camp(QStringLiteral("l%1_%2").arg(j).arg(k), xl + (j - 1) * wl, y, wl);
    }

    // 7. The tax, month by month.
    text(QStringLiteral("V. Calculul impozitului pe veniturile din salarii"), 0, 143, 8, true);
    text(QStringLiteral("- lei -"), 175, 143);
    const char* const capete[6] = {"Luna", "Venit brut", "Deduceri personale", "Alte deduceri",
                                   "Venit baza de calcul", "Impozit lunar"};
    // The left edges of the six columns and, last, the right edge of the table; a width is the
    // difference of two neighbours.
    const double xc[7] = {0, 25, 58, 91, 124, 157, 190};
    const double y0 = 148;
    for (int c = 0; c < 6; ++c) {
        TQRLabel* h = caseta(b, QStringLiteral("cap%1").arg(c), xc[c], y0, xc[c + 1] - xc[c], 7, 7);
        h->Caption = QString::fromLatin1(capete[c]);
        h->WordWrap = true;
        caseta(b, QStringLiteral("nrcol%1").arg(c), xc[c], y0 + 7, xc[c + 1] - xc[c], 4, 6)->Caption =
            QString::number(c);
    }
    const char* const luni[13] = {"1. Ian.",  "2. Febr.", "3. Martie", "4. Apr.",  "5. Mai",   "6. Iunie", "7. Iulie",
                                  "8. Aug.",  "9. Sept.", "10. Oct.",  "11. Nov.", "12. Dec.", "13. Total"};
    // One row for each month and one for the total. The first starts at 159 and the thirteenth at
    // 213, ending at 217.5.
    for (int m = 1; m <= kLuni + 1; ++m) {
        const double y = y0 + 11 + (m - 1) * 4.5;
        caseta(b, QStringLiteral("luna%1").arg(m), xc[0], y, xc[1] - xc[0], 4.5, 7, taLeftJustify)->Caption =
            QString::fromLatin1(luni[m - 1]);
        // Column 0 holds the month's name, so sum s goes in column s + 1. The order of kNumeSume
        // must therefore follow the headings in capete, and a sixth sum would read past the end of
        // xc.
        for (int s = 0; s < kSume; ++s)
            camp(QStringLiteral("%1_%2").arg(QLatin1String(kNumeSume[s])).arg(m), xc[s + 1], y, xc[s + 2] - xc[s + 1],
                 4.5, 7, taRightJustify);
    }

    // 8. Declaration.
    const double yd = y0 + 11 + 13 * 4.5 + 5;
    // Here yd is 148 + 11 + 58.5 + 5 = 222.5. The last line, 22 lower, starts at 244.5, inside the
    // band's 275.
    text(QStringLiteral("Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din aceasta fisa "
                        "fiscala sunt corecte si complete."),
         0, yd);
    text(QStringLiteral("Nume si prenume"), 0, yd + 7);
    numer = Eticheta(b, QStringLiteral("numer"), QString(), 28, yd + 7, 7, true);
    text(QStringLiteral("Functia"), 0, yd + 12);
    functie = Eticheta(b, QStringLiteral("functie"), QString(), 28, yd + 12, 7, true);
    text(QStringLiteral("Stampila si semnatura angajatorului"), 120, yd + 7);
    text(QStringLiteral("Cod 14 13.01.13/1"), 0, yd + 22, 6);
}

TqrListareFisaFiscala::~TqrListareFisaFiscala()
{
    if (qrListareFisaFiscala == this)
        qrListareFisaFiscala = nullptr;
}

// May be called again for another employee on the same report, since nothing of the previous
// record remains in the boxes it fills.
void TqrListareFisaFiscala::Umple(const RandDec210& r)
{
    // Needed because the loops below skip what a record lacks: without it, the CNP and month marks
    // of an earlier employee with more dependants would stay on the sheet.
    for (TQRLabel* l : std::as_const(campuri_))
        l->Caption.clear();
    // A column without a box is passed over silently.
    auto pune = [&](const QString& c, const QString& v) {
        if (TQRLabel* l = campuri_.value(c))
            l->Caption = v;
    };
    pune(QStringLiteral("cod"), r.cod);
    pune(QStringLiteral("denumire"), r.denumire);
    pune(QStringLiteral("adresa"), r.adresa);
    for (int i = 0; i < 7; ++i)
        pune(QStringLiteral("tv%1").arg(i + 1), r.tv[size_t(i)].value_or(QString()));
    // An invalid date, such as that of someone still employed, prints as an empty box.
    auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    pune(QStringLiteral("data_angaj"), data(r.data_angaj));
    pune(QStringLiteral("data_incet"), data(r.data_incet));
    // Stops at the smaller of the form's rows and the record's dependants. The record counts from
    // 0 and the boxes from 1, so L[0][2] marks l3_1.
    for (int k = 0; k < kSloturi && k < r.coasigurati; ++k) {
        pune(QStringLiteral("cnp_%1").arg(k + 1), r.cnp[size_t(k)]);
        for (int j = 0; j < kLuni; ++j)
            if (r.L[size_t(k)][size_t(j)])
                pune(QStringLiteral("l%1_%2").arg(j + 1).arg(k + 1), QStringLiteral("X"));
    }
    // Runs to kLuni inclusive: the value at that index is the total and goes in the thirteenth
    // row.
    for (int m = 0; m <= kLuni; ++m)
        for (int s = 0; s < kSume; ++s)
            pune(QStringLiteral("%1_%2").arg(QLatin1String(kNumeSume[s])).arg(m + 1), numar(r.suma[size_t(s)][size_t(m)]));
    // Exactly one of the two boxes gets the mark, and the other is emptied.
    are->Caption = r.areFunctieDeBaza ? QStringLiteral("X") : QString();
    nuare->Caption = r.areFunctieDeBaza ? QString() : QStringLiteral("X");
}
