/*
 * Lays out the payroll grid from three constant tables: identity fields, time codes and cells of
 * amounts. The constructor walks them for each band it is given and takes every cell's place from
 * its group and line, so a caption, its value and its total stand under one another. Each
 * printable is registered under a prefix joined to the cell's key. The methods that later change
 * texts, expressions or visibility rebuild those names to find their targets, and skip a name that
 * is not there, so a mistyped key has no effect and gives no error.
 */
#include "payroll/GrilaStat.h"

#include "shell/BenziRaport.h"

#include <algorithm>

namespace payroll {

const std::vector<CelulaStat>& CeluleStat()
{
    static const std::vector<CelulaStat> celule = {
        {"tarifar", 1, 1, "Sal.incadrare", nullptr, nullptr, "tarifar", false},
        {"seflucrat", 1, 2, "Sal. lucrat", nullptr, nullptr, "seflucrat", false},
        {"salbazalucrat", 1, 3, "Sal baza", nullptr, nullptr, "salbazalucrat", false},
        {"sumaoresuplim", 1, 4, "Suma suplim.", nullptr, nullptr, "sumaoresuplim", false},
        {"sumaoresd", 1, 5, "Ore/suma S/D", nullptr, "oresd", "sumaoresd", false},
        {"sumanoapte", 2, 1, "Suma noapte", nullptr, nullptr, "sumanoapte", false},
        {"primabruta", 2, 2, "Prima", nullptr, nullptr, "primabruta", false},
        {"salariul13", 2, 3, "Salariul 13", nullptr, nullptr, "salariul13", false},
        {"linia24", 2, 4, "Stop prod.", nullptr, "oregarda1", "sumastopproducetie", false},
        {"linia25", 2, 5, "Acord", nullptr, "orecumul", "sumaacord", false},
        {"sumaco", 3, 1, "Suma CO", nullptr, nullptr, "sumaco", false},
        {"suma_cmu", 3, 2, "Suma CMU", nullptr, nullptr, "suma_cmu+suma_cmru", false},
        {"suma_cma", 3, 3, "Suma CMA", nullptr, nullptr, "suma_cma", false},
        {"suma_cml", 3, 4, "Suma CML", nullptr, nullptr, "suma_cml", false},
        {"suma_cmr", 3, 5, "Acc. munca", nullptr, nullptr, "suma_cmr", false},
        {"drepturibrute", 4, 1, "Drepturi brute gratuitati", nullptr, nullptr, "drepturibrute+gratuitati", false},
        {"sporuri2", 4, 2, "Compensatii", nullptr, nullptr, "sporuri2", false},
        {"sporuri1", 4, 3, "Sporuri", nullptr, nullptr, "sporuri1", false},
        {"primavacanta", 4, 4, "Prima vacanta", nullptr, nullptr, "primavacanta", false},
        {"diferente", 4, 5, "Dif./tich.cadou", "Diferente", nullptr, "diferente", false},
        {"diferentediurna", 5, 1, "Dif.diurna", nullptr, nullptr, "diferentediurna", false},
        {"ajutoare", 5, 2, "Ajutoare", nullptr, nullptr, "ajutordeces+ajutorunitate", false},
        {"penalizari", 5, 3, "Penalizari", nullptr, nullptr, "penalizari_suma", false},
        {"linia54", 5, 4, "Indemn.CA", nullptr, nullptr, "prima8", false},
        {"participarelaprofit", 5, 5, "Part.profit", nullptr, nullptr, "participarelaprofit", false},
        {"tichete_cadou", 6, 1, "T.cadou salariat/copil", nullptr, "tichete_cadou_salariati", "tichete_cadou", true},
        {"salbrut", 6, 2, "Salariul brut", nullptr, nullptr, "salbrut", false},
        {"suma_st", 6, 3, "Somaj tehnic z/s", nullptr, "zile_st", "suma_st", true},
        {"stimulente", 6, 4, "Stimulente", nullptr, nullptr, "stimulente", false},
        {"venitbrut", 6, 5, "Venit brut", nullptr, nullptr, "salbrut+stimulente+IF(cs_st, 0, suma_st)", false},
        {"somaj", 7, 1, "Ajutor somaj", nullptr, nullptr, "somaj", false},
        {"cas", 7, 2, "CAS", nullptr, nullptr, "cas", false},
        {"cass", 7, 3, "CASS", nullptr, nullptr, "cass", false},
        {"pensieocupationala", 7, 4, "Pensie ocup.", nullptr, nullptr, "pensieocupationala", false},
        {"valoare_tichete", 7, 5, "Valoare tichete", nullptr, nullptr, "valoare_tichete", false},
        {"venitnet", 8, 1, "Venit net", nullptr, nullptr, "venitnet", false},
        {"deducere", 8, 2, "Ded.impozit", nullptr, nullptr, "deducere", false},
        {"venitdebaza", 8, 3, "Ven.de baza", nullptr, nullptr, "venitdebaza", false},
        {"impozit", 8, 4, "Impozit", nullptr, nullptr, "impozit", false},
        {"salnet", 8, 5, "Sal. net", nullptr, nullptr, "salnet", false},
        {"avans", 9, 1, "Avans", nullptr, nullptr, "avans", false},
        {"avansco", 9, 2, "Avans CO", nullptr, nullptr, "avansco", false},
        {"acordate", 9, 3, "Prime+stimu. acordate", nullptr, nullptr,
         "primaneta+stimulente_nete+primavacantaacordata+salariul13net", false},
        {"drnete", 9, 4, "Drepturi nete", nullptr, nullptr, "drnete", false},
        {"retineri", 9, 5, "Retineri", nullptr, nullptr, "retineri", false},
        {"debit_anterior", 10, 1, "Debit luna prec.", nullptr, nullptr, "debit_anterior", false},
        {"debit_urmator", 10, 2, "Debit urm. luna ", nullptr, nullptr, "debit_urmator", false},
        {"cardlichidare", 10, 3, "CARD", nullptr, nullptr, "cardlichidare", false},
        {"restplata", 10, 4, "Rest plata", nullptr, nullptr, "restplata", false},
    };
    return celule;
}

namespace {

// Group 0 of the person band: label, value expression, place (mm from the
// group's left edge, line) and width.
struct Identitate {
    // Follows "c_" and "h_" for the captions and "d_" for the value.
    const char* cheie;
    const char* cap;
    const char* valoare;
    int linie;
    double stanga, latime;
    TAlignment aliniere;
};
const Identitate kIdentitate[] = {
    {"nume", "Nume si prenume", "nume + ' ' + prenume", 1, 7, 42, taLeftJustify},
    {"marca", "Marca", "marca", 1, 49, 15, taRightJustify},
    {"functia", "Functia", "functia", 2, 7, 57, taLeftJustify},
    {"cnp", "CNP", "cnp", 3, 0, 20, taLeftJustify},
    {"orenormale", "NOR", "orenormale", 3, 20, 10, taRightJustify},
    {"orelucrate", "LUC", "orelucrate", 3, 30, 10, taRightJustify},
    {"orepezi", "Ore/zi", "orepezi", 3, 40, 10, taRightJustify},
    {"orel329", "Ore L329", "orel329", 3, 50, 14, taRightJustify},
};

// The time codes of lines 4 and 5 of group 0: the code and its value.
struct Cod {
    const char* cheie;
    const char* cod;
    const char* valoare;
    // The position counts slots of kLatimeCod from the left edge, starting at 0.
    int linie, pozitie;
};
const Cod kCoduri[] = {
    {"zileco", "[ CO]", "zileco", 4, 0},
    {"zilecmu", "[CMU]", "zilecmu+zilecmriscu", 4, 1},
    {"zilecmbfunass", "[CMA]", "zilecmbfunass", 4, 2},
    {"zilecmfambp", "[CMR]", "zilecmfambp", 4, 3},
    {"orenemotivate", "[NEM]", "orenemotivate", 4, 4},
    {"oreinvoire", "[INV]", "oreinvoire", 4, 5},
    {"ore_invoire_retribuite", "[INVR]", "ore_invoire_retribuite", 4, 6},
    {"zilenel", "[NEL]", "zilenel", 4, 7},
    {"zilecfs", "[CFS]", "zilecfs", 5, 0},
    {"orenoapte", "[NPT]", "orenoapte", 5, 1},
    {"ziledelegatie", "[DEL]", "ziledelegatie", 5, 2},
    {"oresup1", "[SUP]", "oresup1", 5, 3},
    {"oresup2", "[SUP]", "oresup2", 5, 4},
    {"orestopproductie", "[STP]", "orestopproductie", 5, 5},
    {"zile_crestere_copil", "[CC]", "zile_crestere_copil", 5, 6},
    {"zlp", "[ZLP]", "zlp", 5, 7},
};
// Eight codes of 8 mm fill the 64 mm of group 0 exactly, so a ninth on a line or a wider slot
// would run into group 1.
constexpr double kLatimeCod = 8;

}  // namespace

GrilaStat::GrilaStat(TDataSet*, TQRBand* titlu, double susCapTitlu, TQRBand* antet, double susCapAntet,
                     TQRBand* persoana, double susVal, TQRBand* total, double susTot)
{
    const double p = Puncte;
    // Leaves 1 mm between groups: a cell is 19.75 wide in a step of 20.75. Group 10 therefore runs
    // from 250.75 to 270.5.
    const double lat = LatimeGrup - 1;
    // A long caption breaks into two lines within its cell rather than run
    // into the next group's.
    const auto inCelula = [](TQRLabel* l, double latime) {
        l->AutoSize = false;
        l->WordWrap = true;
        l->Width = latime;
        // The font size has to be set before the height, which is measured from that font. It also
        // replaces the size the label was created with.
        l->Font.setPointSizeF(PuncteCap);
        l->Height = std::max(PasLinie, 2 * qrmeasure::LineSpacing(l->Font));
        return l;
    };
    // Captions of both headers.
    const auto capete = [&](TQRBand* b, double sus, const QString& prefix, bool antetPagina) {
        // Either header may be left out; the other is still laid, and Cap later changes just the
        // captions that exist.
        if (!b)
            return;
        Adauga(::Eticheta(b, prefix + QStringLiteral("crt"), QStringLiteral("Crt."), 1.2, SusLinie(sus, 1), PuncteCap,
                                true));
        for (const Identitate& i : kIdentitate) {
            // The comparison goes through QByteArray to compare characters; == on two plain char
            // pointers would compare addresses.
            const QString cap = antetPagina && QByteArray(i.cheie) == "functia" ? QStringLiteral("functia")
                                                                                 : QString::fromLatin1(i.cap);
            auto* l = ::Eticheta(b, prefix + QString::fromLatin1(i.cheie), cap, i.stanga, SusLinie(sus, i.linie), p, true,
                               i.aliniere);
            Adauga(inCelula(l, i.latime));
        }
        for (const CelulaStat& c : CeluleStat()) {
            // A null capAntet means that both headers share the caption. Of the cells, "diferente"
            // has its own: "Dif./tich.cadou" in the title, "Diferente" in the page header.
            const QString text = QString::fromLatin1(antetPagina && c.capAntet ? c.capAntet : c.cap);
            auto* l = ::Eticheta(b, prefix + QString::fromLatin1(c.cheie), text, StangaGrup(c.grup),
                               SusLinie(sus, c.linie), p, true, taRightJustify);
            Adauga(inCelula(l, lat));
        }
        auto* semn = ::Eticheta(b, prefix + QStringLiteral("semnatura"), QStringLiteral("Semnatura"), StangaGrup(10),
                              SusLinie(sus, 5), p, true, taRightJustify);
        Adauga(inCelula(semn, lat));
    };
    capete(titlu, susCapTitlu, QStringLiteral("c_"), false);
    capete(antet, susCapAntet, QStringLiteral("h_"), true);

    if (persoana) {
        auto* nr = new TQRSysData(persoana, QStringLiteral("d_crt"));
        nr->Data = qrsDetailNo;
        nr->Left = 1.2;
        nr->Top = SusLinie(susVal, 1);
        nr->Font = QFont(QStringLiteral("Arial"));
        nr->Font.setPointSizeF(p);
        Adauga(nr);
        for (const Identitate& i : kIdentitate)
            Adauga(Celula(persoana, QStringLiteral("d_") + QString::fromLatin1(i.cheie), QString::fromLatin1(i.valoare), i.stanga, SusLinie(susVal, i.linie), i.latime, p, false, i.aliniere));
        for (const Cod& c : kCoduri) {
            // Position 3 puts the code at 24 and its value from 28.3 to 31.1, just short of the
            // next code at 32. The code is set at 4.5 points to fit the 4.3 mm before its value.
            const double x = c.pozitie * kLatimeCod;
            Adauga(::Eticheta(persoana, QStringLiteral("k_") + QString::fromLatin1(c.cheie), QString::fromLatin1(c.cod), x,
                            SusLinie(susVal, c.linie), p - 1.5));
            Adauga(Celula(persoana, QStringLiteral("d_") + QString::fromLatin1(c.cheie), QString::fromLatin1(c.valoare), x + 4.3, SusLinie(susVal, c.linie), kLatimeCod - 5.2, p));
        }
        for (const CelulaStat& c : CeluleStat()) {
            const QString k = QString::fromLatin1(c.cheie);
            const double x = StangaGrup(c.grup), y = SusLinie(susVal, c.linie);
            // With x at 64, the hours run from 64 to 72.875, the slash starts at 73.075 and the
            // value runs from 74.375 to 83.75. That is also where a cell without hours ends, so
            // the amounts of a group keep one right edge.
            if (c.ore) {
                Adauga(Celula(persoana, QStringLiteral("o_") + k, QString::fromLatin1(c.ore), x, y, lat / 2 - 1, p));
                Adauga(::Eticheta(persoana, QStringLiteral("b_") + k, QStringLiteral("/"), x + lat / 2 - 0.8, y, p));
                Adauga(Celula(persoana, QStringLiteral("d_") + k, QString::fromLatin1(c.valoare), x + lat / 2 + 0.5, y, lat / 2 - 0.5, p));
            } else
                Adauga(Celula(persoana, QStringLiteral("d_") + k, QString::fromLatin1(c.valoare), x, y, lat, p));
        }
        // Shares the key "semnatura" with the two captions, so Arata can hide the dots and
        // captions together.
        Adauga(::Eticheta(persoana, QStringLiteral("d_semnatura"), QStringLiteral("................"), StangaGrup(10) + 2,
                        SusLinie(susVal, 5), p));
        // One line at the left edge of each group, the first parting group 0 from the amounts.
        // Each is 23 mm long, the height of the five lines.
        for (int g = 1; g <= 10; ++g)
            Adauga(LinieVerticala(persoana, QStringLiteral("vl%1").arg(g), StangaGrup(g), susVal,
                                          5 * PasLinie));
    }

    if (total) {
        // Of group 0 only the worked hours are totalled, at the same left edge, width and line as
        // in the person band. Their caption has the prefix "t_", which Arata does not look for.
        Adauga(::Eticheta(total, QStringLiteral("t_orelucrate"), QStringLiteral("Total ore lucrate"), 0,
                        SusLinie(susTot, 3), p, true));
        Adauga(Celula(total, QStringLiteral("s_orelucrate"), QStringLiteral("SUM(orelucrate)"), 30, SusLinie(susTot, 3), 10, p));
        for (const CelulaStat& c : CeluleStat()) {
            const QString k = QString::fromLatin1(c.cheie);
            const double x = StangaGrup(c.grup), y = SusLinie(susTot, c.linie);
            // SUM goes around the whole expression, so a cell made of several columns adds up its
            // row results: "suma_cmu+suma_cmru" becomes "SUM(suma_cmu+suma_cmru)".
            const QString suma = QStringLiteral("SUM(%1)").arg(QString::fromLatin1(c.valoare));
            // Tests totalOre and not ore: "sumaoresd" shows hours for each person, but its total
            // is one amount across the full width, with no "so_" or "sb_" element.
            if (c.totalOre) {
                Adauga(Celula(total, QStringLiteral("so_") + k, QStringLiteral("SUM(%1)").arg(QString::fromLatin1(c.ore)), x, y, lat / 2 - 1, p));
                Adauga(::Eticheta(total, QStringLiteral("sb_") + k, QStringLiteral("/"), x + lat / 2 - 0.8, y, p));
                Adauga(Celula(total, QStringLiteral("s_") + k, suma, x + lat / 2 + 0.5, y, lat / 2 - 0.5, p));
            } else
                Adauga(Celula(total, QStringLiteral("s_") + k, suma, x, y, lat, p));
        }
    }
}

// Gives null both for an unknown name and for a printable of another type, so callers need a
// single test. Expr("c_cas") is null because that element is a label.
TQRLabel* GrilaStat::Eticheta(const QString& nume) const { return dynamic_cast<TQRLabel*>(Element(nume)); }
TQRExpr* GrilaStat::Expr(const QString& nume) const { return dynamic_cast<TQRExpr*>(Element(nume)); }

// Writes one text to both headers, so a cell that had a separate page header caption loses the
// difference. The cell's width and font stay as laid.
void GrilaStat::Cap(const char* cheie, const QString& text)
{
    for (const char* prefix : {"c_", "h_"})
        if (TQRLabel* l = Eticheta(QString::fromLatin1(prefix) + QString::fromLatin1(cheie)))
            l->Caption = text;
}

// Takes the expression for one row, without SUM, which is added here for the total: "a+b" prints
// a+b for each person and SUM(a+b) in the summary. It also works for "orelucrate", whose names
// follow the same pattern.
void GrilaStat::Valoare(const char* cheie, const QString& expresie)
{
    const QString k = QString::fromLatin1(cheie);
    if (TQRExpr* e = Expr(QStringLiteral("d_") + k))
        e->Expression = expresie;
    if (TQRExpr* e = Expr(QStringLiteral("s_") + k))
        e->Expression = QStringLiteral("SUM(%1)").arg(expresie);
}

// Changes only hours that were laid out. A cell designed without them does not gain any, and one
// whose hours are not totalled changes in the person band alone.
void GrilaStat::Ore(const char* cheie, const QString& expresie)
{
    const QString k = QString::fromLatin1(cheie);
    if (TQRExpr* e = Expr(QStringLiteral("o_") + k))
        e->Expression = expresie;
    if (TQRExpr* e = Expr(QStringLiteral("so_") + k))
        e->Expression = QStringLiteral("SUM(%1)").arg(expresie);
}

// The amount keeps its place and its half width; it does not spread into the space left free.
// Calling Arata with true on the same key afterwards brings the hours and the slash back, so hide
// them after it.
void GrilaStat::AscundeOre(const char* cheie, bool siBara)
{
    const QString k = QString::fromLatin1(cheie);
    for (const QString& n : {QStringLiteral("o_"), QStringLiteral("so_")})
        if (TQRPrintable* e = Element(n + k))
            e->Visible = false;
    if (siBara)
        for (const QString& n : {QStringLiteral("b_"), QStringLiteral("sb_")})
            if (TQRPrintable* e = Element(n + k))
                e->Visible = false;
}

// Sets all parts of the cell alike, whatever was hidden before. The "k_" code labels are not in
// the list, so for a time code such as "zileco" the value changes while "[ CO]" stays as it was.
void GrilaStat::Arata(const char* cheie, bool vizibil)
{
    const QString k = QString::fromLatin1(cheie);
    for (const char* prefix : {"c_", "h_", "d_", "o_", "b_", "s_", "so_", "sb_"})
        if (TQRPrintable* e = Element(QString::fromLatin1(prefix) + k))
            e->Visible = vizibil;
}

}  // namespace payroll
