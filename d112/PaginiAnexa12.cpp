/*
 * Lays out the bands of an annex 1.2 page as ruled caption and value boxes, and turns stored codes
 * into printed text. BlocIdentitate, LiniiAnexa12 and TitluGrupa take the y where they start and
 * return the y under what they placed, so a page chains them down a band. A value box either reads
 * a field of the data set or is an empty label named after its column, found by that name and
 * filled later. When both filling functions run on a row, ConvertesteCoduri has to come after
 * CompleteazaDupaColoane, which would otherwise put the raw codes back.
 */
#include "d112/PaginiAnexa12.h"

#include "platform/db/DataSet.h"

#include <QHash>

namespace d112 {

namespace {

// The fixed height of an identity row and the least height of an item line, which grows when its
// caption wraps.
constexpr double kRandAnexa12 = 5.5;

// The lookup ignores surrounding blanks, but a code without a row comes back untrimmed: in the
// category table " 3 " gives "3-Alte categorii de pers.", while " 7 " stays " 7 ".
QString DinTabel(const QString& valoare, const QHash<QString, QString>& tabel)
{
    const auto it = tabel.constFind(valoare.trimmed());
    return it == tabel.constEnd() ? valoare : *it;
}

// The report's label of that name, on any band; null when none.
TQRLabel* EtichetaAnexa12(TQuickRep* r, const QString& nume)
{
    // Bands are searched in the order of the component list and the first label of that name wins,
    // so a second label with the same name on a later band would stay unfilled.
    for (TComponent* c : r->ComponentList())
        if (auto* b = dynamic_cast<TQRBand*>(c))
            if (auto* l = dynamic_cast<TQRLabel*>(b->FindComponent(nume)))
                return l;
    return nullptr;
}

// A value box of a line: a field of `set`, or a label named `coloana`.
void ValoareAnexa12(TQRBand* b, TDataSet* set, const QString& coloana, const QRectF& loc, double puncte,
                    TAlignment aliniere, bool aldine = false)
{
    // The label starts empty but carries the column's name, which is how CompleteazaDupaColoane
    // and ConvertesteCoduri find it later.
    if (set)
        CasetaCamp(b, set, coloana, loc, puncte, aliniere, aldine);
    else
        Caseta(b, coloana, QString(), loc, puncte, aliniere, aldine);
}

}  // namespace

// Only "1" prints as insured; an empty value falls to the other text.
QString TextAsigurat(const QString& valoare)
{
    return valoare.trimmed() == QLatin1String("1") ? QStringLiteral("1-asigurat") : QStringLiteral("2-neasigurat");
}

QString TextCategorie(const QString& valoare)
{
    static const QHash<QString, QString> t{{"1", "1-Salariat"},
                                           {"3", "3-Alte categorii de pers."},
                                           {"4", "4-Cenzori,membrii in cons.de admin."},
                                           {"14", "14-Beneficiari de ajutor social"},
                                           {"19", "19-Consilieri locali"}};
    return DinTabel(valoare, t);
}

QString TextPensionar(const QString& valoare)
{
    return valoare.trimmed() == QLatin1String("0") ? QStringLiteral("0 - nu este pensionar")
                                                   : QStringLiteral("1 - este pensionar");
}

// The match is case-sensitive: "P4" gives "P4-partial 4 ore", while "p4" or an empty value comes
// back unchanged.
QString TextTimpLucru(const QString& valoare)
{
    static const QHash<QString, QString> t{
        {"N", "N-norma intreaga"},  {"P1", "P1-partial 1 ora"}, {"P2", "P2-partial 2 ore"}, {"P3", "P3-partial 3 ore"},
        {"P4", "P4-partial 4 ore"}, {"P5", "P5-partial 5 ore"}, {"P6", "P6-partial 6 ore"}, {"P7", "P7-partial 7 ore"}};
    return DinTabel(valoare, t);
}

QString TextCategorieC(const QString& valoare)
{
    static const QHash<QString, QString> t{{"17", "17-Pers. care realizeaza ven.prof. din drepturi de autor"},
                                           {"18", "18-Pers. care realizeaza ven.prof. din contracte/conventii"}};
    return DinTabel(valoare, t);
}

TQRBand* TitluAnexa12(TQuickRep* r)
{
    auto* b = new TQRBand(r, QStringLiteral("TitluAnexa"));
    b->BandType = rbTitle;
    const double w = LatimeAnexa();
    TextAnexa(b, QStringLiteral("Anexa"), QStringLiteral("Anexa nr. 1.2 - Asigurat"), 0, 0, w, 6, false,
              taRightJustify);
    TQRLabel* t = TextAnexa(b, QStringLiteral("TitluDeclaratie"),
                            QStringLiteral("DECLARATE PRIVIND OBLIGATIILE DE PLATA A CONTRIBUTIILOR SOCIALE, A "
                                           "IMPOZITULUI PE VENIT SI EVIDENTA NOMINALA A PESOANELOR ASIGURATE"),
                            0, 3, w, 12, true, taCenter);
    // TextAnexa leaves the label one line high, so the band is sized from the wrapped title: 3
    // above it for the annex line, the measured text, and 3 below.
    b->Height = 3 + InaltimeCaseta(t->Caption, w, 12, 0) + 3;
    return b;
}

TQRBand* SubsolAnexa12(TQuickRep* r)
{
    auto* b = new TQRBand(r, QStringLiteral("SubsolAnexa"));
    b->BandType = rbPageFooter;
    // The page number starts at 1 and is 3 high, which fills the band exactly; a taller number
    // needs a taller band.
    b->Height = 4;
    auto* p = new TQRSysData(b, QStringLiteral("Pagina"));
    p->Data = qrsPageNumber;
    p->Text = QStringLiteral("Pagina ");
    p->Font = QFont(QStringLiteral("Arial"));
    p->Font.setPointSizeF(6);
    p->AutoSize = false;
    p->Alignment = taCenter;
    p->Left = 0;
    p->Width = LatimeAnexa();
    p->Top = 1;
    p->Height = 3;
    return b;
}

// Works down the band with a running y: row number, heading, four identity rows in two columns,
// three insurance rows, then the co-insured table. The identity values and casasn are fields of
// `set` in either mode, so `set` is needed even when the caller fills the co-insured.
double BlocIdentitate(TQRBand* b, TDataSet* set, double y, bool coasiguratiDinApelant)
{
    const double w = LatimeAnexa();
    const double h = kRandAnexa12;
    TextAnexa(b, QStringLiteral("et_idasig"), QStringLiteral("Nr. crt."), w - 40, y, 14, 8);
    auto* nr = new TQRDBText(b, QStringLiteral("idasig"));
    nr->DataSet = set;
    nr->DataField = QStringLiteral("idasig");
    nr->Font = QFont(QStringLiteral("Arial"));
    nr->Font.setPointSizeF(8);
    nr->Font.setBold(true);
    nr->AutoSize = false;
    nr->Left = w - 25;
    nr->Top = y;
    nr->Width = 25;
    nr->Height = 4;
    y += 4;
    y = TitluGrupa(b, QStringLiteral("et_identificare"), QStringLiteral("Date de identificare asigurat"), y);

    // Two columns of identity lines.
    const double coloana = w / 2;
    // With a width of 184.6 each column takes 92.3: 30 for the caption and 62.3 for the value.
    const double eticheta = 30;
    struct Identitate {
        const char* text;
        const char* camp;
        bool aldine;
    };
    const Identitate stanga[] = {{"CNP/NIF", "cnpasig", true},
                                 {"Nume", "numeasig", true},
                                 {"Prenume", "prenasig", true},
                                 {"Data angajare", "dataang", false}};
    const Identitate dreapta[] = {{"CNP/NIF anterior", "cnpant", false},
                                  {"Nume antrerior", "numeant", false},
                                  {"Prenume anterior", "prenant", false},
                                  {"Data plecare", "datasf", false}};
    for (int i = 0; i < 4; ++i) {
        const double yi = y + i * h;
        for (const auto& [x, linie] : {std::pair{0.0, stanga[i]}, std::pair{coloana, dreapta[i]}}) {
            // The "et_" prefix keeps the caption's name apart from the value's, which is the bare
            // column name. Without it a lookup by column could hit the caption and overwrite it.
            Caseta(b, QStringLiteral("et_%1").arg(QString::fromLatin1(linie.camp)), QString::fromLatin1(linie.text),
                   QRectF(x, yi, eticheta, h), 8);
            CasetaCamp(b, set, QString::fromLatin1(linie.camp), QRectF(x + eticheta, yi, coloana - eticheta, h), 8,
                       taLeftJustify, linie.aldine);
        }
    }
    // The rows above were placed from y + i * h without moving y, so all four are added here at
    // once.
    y += 4 * h;
    const double mijloc = w / 2;
    const std::pair<const char*, const char*> stari[] = {
        {"Casa de asigurari de sanatate a asiguratului", "casasn"},
        {"Asigurat/neasigurat concedii si indemnizatii de asigurari sociale", "asigci"},
        {"Asigurat in sistemul de asigurari pentru somaj", "asigso"}};
    for (const auto& [text, camp] : stari) {
        const QString c = QString::fromLatin1(camp);
        Caseta(b, QStringLiteral("et_") + c, QString::fromLatin1(text), QRectF(0, y, mijloc, h), 8);
        ValoareAnexa12(b, c == QLatin1String("casasn") ? set : nullptr, c, QRectF(mijloc, y, w - mijloc, h), 8,
                       taLeftJustify);
        y += h;
    }

    y += 1;
    TextAnexa(b, QStringLiteral("et_coasigurati"), QStringLiteral("CO-Asigurati"), 0, y, w, 10, true);
    y += 5;
    // The last two columns share what the first two leave: (184.6 - 74.6) / 2 = 55 each, so the
    // table ends at the right edge.
    const double latimi[4] = {34.6, 40, (w - 74.6) / 2, (w - 74.6) / 2};
    const char* const antet[4] = {"Tip asigurat", "CNP", "Nume", "Prenume"};
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        Caseta(b, QStringLiteral("et_antet%1").arg(i), QString::fromLatin1(antet[i]), QRectF(x, y, latimi[i], h), 8,
               taCenter, true);
        x += latimi[i];
    }
    y += h;
    // The second member is the stem of the names in the row: "parinte1" gives parinte1_cnp,
    // parinte1_nume and parinte1_prenume. Both parents show the same caption, so the stem is what
    // tells their boxes apart.
    const std::pair<const char*, const char*> randuri[] = {
        {"Parinte", "parinte1"}, {"Parinte", "parinte2"}, {"Sot/sotie", "sot"}};
    for (const auto& [text, loc] : randuri) {
        const QString l = QString::fromLatin1(loc);
        Caseta(b, QStringLiteral("et_") + l, QString::fromLatin1(text), QRectF(0, y, latimi[0], h), 8);
        x = latimi[0];
        // Starts at 1 because width 0 belongs to the caption; the three suffixes then use widths 1
        // to 3, in the order of the table's headings.
        int i = 1;
        for (const char* parte : {"_cnp", "_nume", "_prenume"}) {
            ValoareAnexa12(b, coasiguratiDinApelant ? nullptr : set, l + QString::fromLatin1(parte),
                           QRectF(x, y, latimi[i], h), 8, taLeftJustify);
            x += latimi[i++];
        }
        y += h;
    }
    return y;
}

double LiniiAnexa12(TQRBand* b, TDataSet* set, double y, std::initializer_list<LinieAnexa12> linii, double punctValoare)
{
    const double w = LatimeAnexa();
    const double mijloc = w / 2;
    const double suma = 34.6;
    for (const LinieAnexa12& l : linii) {
        const QString coloana = QString::fromLatin1(l.coloana);
        const QString text = QString::fromUtf8(l.eticheta);
        // A Suma line splits 184.6 into 150 for the caption and 34.6 for the amount; the other
        // kinds split it in half, so their longer captions wrap sooner.
        const double latimeEticheta = l.fel == Suma ? w - suma : mijloc;
        // The height comes from the caption alone, at 8 points; neither the value's length nor
        // `punctValoare` changes it.
        const double h = InaltimeCaseta(text, latimeEticheta, 8, kRandAnexa12);
        // The whole line ruled; the caption and the value inside it.
        Caseta(b, QStringLiteral("et_") + coloana, text, QRectF(0, y, latimeEticheta, h), 8);
        const QRectF loc = l.fel == Suma ? QRectF(w - suma, y, suma, h) : QRectF(mijloc, y, w - mijloc, h);
        ValoareAnexa12(b, l.fel == Convertit ? nullptr : set, coloana, loc, punctValoare,
                       l.fel == Suma ? taRightJustify : taLeftJustify);
        y += h;
    }
    return y;
}

// Leaves 0.5 above and below the measured text. The returned y counts every wrapped line, whereas
// the label's own height is a single line at this point.
double TitluGrupa(TQRBand* b, const QString& nume, const QString& text, double y, double puncte)
{
    const TQRLabel* l = TextAnexa(b, nume, text, 0, y + 0.5, LatimeAnexa(), puncte, true);
    return y + 0.5 + InaltimeCaseta(l->Caption, LatimeAnexa(), puncte, 0) + 0.5;
}

void CompleteazaDupaColoane(TQuickRep* r, const TDataSet& set)
{
    // A column without a label is skipped, and a label that matches no column keeps its caption
    // from the row before.
    for (int i = 1; i < set.FieldCount(); ++i)
        if (TQRLabel* l = EtichetaAnexa12(r, set.Fields(i).FieldName()))
            l->Caption = set.Fields(i).AsString();
}

void ConvertesteCoduri(TQuickRep* r, const TDataSet& set)
{
    using Conversie = QString (*)(const QString&);
    // The a_ and b1_ columns with the same ending share a conversion. A new code column needs its
    // row here and a label, not a bound field, on the page.
    static const std::pair<const char*, Conversie> coduri[] = {
        {"asigci", TextAsigurat}, {"asigso", TextAsigurat}, {"a_1", TextCategorie},
        {"b1_1", TextCategorie},  {"a_2", TextPensionar},   {"b1_2", TextPensionar},
        {"a_3", TextTimpLucru},   {"b1_3", TextTimpLucru},  {"c_1", TextCategorieC}};
    for (const auto& [coloana, conversie] : coduri) {
        const QString c = QString::fromLatin1(coloana);
        // Pages differ in the columns they have, so a code missing from the data set or from the
        // report is passed over. The text is read from the field, not from the label, so a second
        // call on the same row gives the same result.
        const TField* f = set.FindField(c);
        TQRLabel* l = f ? EtichetaAnexa12(r, c) : nullptr;
        if (l)
            l->Caption = conversie(f->AsString());
    }
}

}  // namespace d112
