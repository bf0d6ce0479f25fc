/*
 * Builds the column lists of the health files from three small helpers that fix a column's dBase
 * type. Each list is a static local, made on the first call and returned by const reference, so
 * callers share one copy that lasts until the program ends. The order of the entries is part of a
 * layout, as their widths are. The last two functions make the file names' suffix, checking the
 * tax code first.
 */
#include "rules/DeclaratiiSanatate.h"

#include "platform/core/Exceptions.h"

#include <QRegularExpression>

namespace {

// The width counts the decimal point and a minus sign too, as dBase stores a number as text: 12
// with 4 decimals leaves seven digits before the point.
TDbfFieldDef NumericSanatate(const char* n, int w, int d = 0) { return {QString::fromLatin1(n), 'N', w, d}; }
TDbfFieldDef TextSanatate(const char* n, int w) { return {QString::fromLatin1(n), 'C', w, 0}; }
TDbfFieldDef DataSanatate(const char* n) { return {QString::fromLatin1(n), 'D', 8, 0}; }

// The head every annex-3 file starts with: the period and the employer.
std::vector<TDbfFieldDef> AntetAnexa3()
{
    // Returned by value, so each annex appends its columns to a fresh copy; a change here moves
    // the columns of 3A, 3B and 3C alike.
    return {NumericSanatate("LN", 2), NumericSanatate("AN", 4), TextSanatate("CF", 13), TextSanatate("RJ", 3),
            TextSanatate("RN", 7),    TextSanatate("RA", 4)};
}

}  // namespace

const std::vector<TDbfFieldDef>& Structura3A()
{
    static const std::vector<TDbfFieldDef> s = [] {
        auto v = AntetAnexa3();
        // CNP is numeric here but text in the leave and contract layouts. RegulaDbf looks at the
        // name before the type, so both are judged as a personal code, and SeteazaCamp keeps a
        // leading zero in the numeric one.
        for (const TDbfFieldDef& c :
             {TextSanatate("NUME", 30), TextSanatate("PRENUME", 30), NumericSanatate("CNP", 13), TextSanatate("CAT", 3),
              DataSanatate("ANG"), DataSanatate("PL"), NumericSanatate("SDL", 10), NumericSanatate("SVL", 10),
              TextSanatate("NREP", 30), TextSanatate("PREP", 30)})
            v.push_back(c);
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& Structura3B()
{
    static const std::vector<TDbfFieldDef> s = [] {
        auto v = AntetAnexa3();
        // CNP is the insured person's code, CNPC the dependant's. RegulaDbf knows CNPC, NUMEC and
        // PRENUMEC by name, and through them ScrieFisiereDbf reports a record as a dependant's, so
        // renaming them changes checks and messages.
        for (const TDbfFieldDef& c :
             {NumericSanatate("CNP", 13), NumericSanatate("CNPC", 13), TextSanatate("NUMEC", 30),
              TextSanatate("PRENUMEC", 30), TextSanatate("TIPC", 1), TextSanatate("NREP", 30), TextSanatate("PREP", 30)})
            v.push_back(c);
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& Structura3C()
{
    static const std::vector<TDbfFieldDef> s = [] {
        auto v = AntetAnexa3();
        for (const TDbfFieldDef& c :
             {TextSanatate("CAS_ASIG", 10), NumericSanatate("SDLA", 13), NumericSanatate("SVTA", 13),
              NumericSanatate("SDL_ASIG", 13), NumericSanatate("SVT_ASIG", 13), TextSanatate("NREP", 30),
              TextSanatate("PREP", 30)})
            v.push_back(c);
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& StructuraConcediiA1()
{
    static const std::vector<TDbfFieldDef> s = [] {
        std::vector<TDbfFieldDef> v = {TextSanatate("CAS_ANG", 10),   NumericSanatate("TIPD", 1),
                                       NumericSanatate("LN", 2),      NumericSanatate("AN", 4),
                                       TextSanatate("DEN_ANG", 60),   TextSanatate("CUI", 13),
                                       TextSanatate("REG_COM", 20),   NumericSanatate("NR_ANGAJ", 6),
                                       NumericSanatate("TOT_SAL_BR", 13), NumericSanatate("TOT_CONTRI", 13),
                                       NumericSanatate("FAAMBP", 13), NumericSanatate("C_FAAMBP", 13),
                                       NumericSanatate("FOND_CONTR", 13)};
        // Twenty columns, group by group: CAZ_G1 to CAZ_G5, then ZI_PRE_G1 to ZI_PRE_G5, and so
        // on.
        for (const char* g : {"CAZ_G", "ZI_PRE_G", "ZI_FN_G", "FN_G"})
            for (int i = 1; i <= 5; ++i) {
                const QByteArray n = QByteArray(g) + QByteArray::number(i);
                // The whole name is compared, so ZI_FN_G keeps width 6; without the QByteArray two
                // pointers would be compared, not texts.
                v.push_back(NumericSanatate(n.constData(), QByteArray(g) == "FN_G" ? 13 : 6));
            }
        for (const char* n : {"TOT_ZI_PRE", "TOT_SUM", "TOT_ANTER", "TOT_CUANT_", "COMPENSAT", "TOT_VIRAT", "TOT_RECUP"})
            v.push_back(NumericSanatate(n, 13));
        // By RegulaDbf's defaults B1, F1, B2 and F2 are cut to their width, while a C1, C2,
        // ADR_TEL or E_MAIL that does not fit is refused.
        for (const TDbfFieldDef& c :
             {TextSanatate("ADR_LOC", 30), TextSanatate("ADR_STR", 30), TextSanatate("ADR_NR", 7), TextSanatate("ADR_BL", 5),
              TextSanatate("ADR_SC", 4), TextSanatate("ADR_ET", 2), TextSanatate("ADR_AP", 4), TextSanatate("ADR_TEL", 15),
              TextSanatate("ADR_JUD", 10), NumericSanatate("ADR_SECT", 2), TextSanatate("E_MAIL", 45),
              TextSanatate("B1", 30), TextSanatate("F1", 30), TextSanatate("C1", 35), TextSanatate("B2", 30),
              TextSanatate("F2", 30), TextSanatate("C2", 35), DataSanatate("DATA_LICHI"), NumericSanatate("NRF", 3)})
            v.push_back(c);
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& StructuraConcediiA2()
{
    // SERIE_CCM_ and NUMAR_CCM_ are columns of their own beside SERIE_CCM and NUMAR_CCM: the
    // underscore is part of the name by which a record's value is found.
    static const std::vector<TDbfFieldDef> s = {
        NumericSanatate("TIPD", 1),       NumericSanatate("LN", 2),         NumericSanatate("AN", 4),
        TextSanatate("DEN_ANG", 60),      TextSanatate("CUI", 13),          NumericSanatate("NR_CRT", 5),
        TextSanatate("TIP_RECTIF", 1),    TextSanatate("NUME_ASIG", 60),    TextSanatate("CNP", 13),
        TextSanatate("CAS_ASIG", 10),     NumericSanatate("ZI_LUCRAT", 2),  NumericSanatate("TOT_ZI_LUC", 2),
        TextSanatate("SERIE_CCM", 5),     TextSanatate("NUMAR_CCM", 10),    NumericSanatate("ZI_PRE_ANG", 3),
        NumericSanatate("ZI_PRE", 3),     NumericSanatate("ZI_FN", 3),      TextSanatate("COD_INDEMN", 2),
        TextSanatate("SERIE_CCM_", 5),    TextSanatate("NUMAR_CCM_", 10),   NumericSanatate("FN", 10),
        TextSanatate("COD_URG", 3),       TextSanatate("COD_CONTAG", 2),    TextSanatate("LOC_PRES", 1),
        DataSanatate("DATA_ACORD"),       DataSanatate("DATA_INC"),         DataSanatate("DATA_SF"),
        NumericSanatate("SUM_ANG", 10),   TextSanatate("CNP_COPIL", 13),    NumericSanatate("BAZA_CALC", 10),
        NumericSanatate("ZI_BZ_CALC", 3), NumericSanatate("MZBCI", 12, 4),  TextSanatate("ME_NR", 10)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraPlatiSanatate()
{
    // Without a person in the record, messages name the payment by its NROP.
    static const std::vector<TDbfFieldDef> s = {TextSanatate("NROP", 10), DataSanatate("DATAOP"),
                                                NumericSanatate("VALOP", 15, 2), TextSanatate("TIPPL", 3),
                                                NumericSanatate("AN", 4), NumericSanatate("LN", 2),
                                                TextSanatate("CUI", 13)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraContractA1()
{
    static const std::vector<TDbfFieldDef> s = {TextSanatate("CUI", 13),     TextSanatate("CNP", 13),
                                                TextSanatate("NUME", 30),    TextSanatate("PRENUME", 30),
                                                DataSanatate("ANG"),         TextSanatate("TIP", 3)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraContractA2()
{
    // TIPC is three wide here but one in Structura3B, and TIP differs in all three contract files,
    // so these lists cannot replace one another.
    static const std::vector<TDbfFieldDef> s = {TextSanatate("CUI", 13),     TextSanatate("CNP", 13),
                                                TextSanatate("CNPC", 13),    TextSanatate("NUMEC", 30),
                                                TextSanatate("PRENUMEC", 30), TextSanatate("TIPC", 3),
                                                TextSanatate("TIP", 1)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraContract()
{
    // ADR_JUD is wider than in StructuraConcediiA1: "BISTRITA-NASAUD" fits whole in these 20
    // positions, but goes into the 10 there as "BISTRITA-N".
    static const std::vector<TDbfFieldDef> s = {
        TextSanatate("DEN_ANG", 60),      TextSanatate("CUI", 13),     TextSanatate("REG_COM", 20),
        NumericSanatate("NRPERS_A1", 6),  NumericSanatate("NRPERS_A2", 6), TextSanatate("ADR_LOC", 30),
        TextSanatate("ADR_STR", 30),      TextSanatate("ADR_NR", 7),   TextSanatate("ADR_BL", 5),
        TextSanatate("ADR_SC", 4),        TextSanatate("ADR_ET", 2),   TextSanatate("ADR_AP", 4),
        TextSanatate("ADR_TEL", 15),      TextSanatate("ADR_JUD", 20), NumericSanatate("ADR_SECT", 2),
        TextSanatate("E_MAIL", 45),       NumericSanatate("TIP", 1)};
    return s;
}

QString CodFiscalInNumeFisiere(const QString& cui)
{
    const QString t = cui.trimmed();
    static const QRegularExpression bun(QStringLiteral("^[A-Za-z0-9]+$"));
    // The ends are already trimmed, so " RO123 " passes as "RO123", while an inner blank, a slash,
    // a dot or an empty code throws.
    if (!bun.match(t).hasMatch())
        throw Exception(QStringLiteral("Codul fiscal al firmei \"%1\" nu poate intra in numele fisierelor: "
                                       "completati-l (doar litere si cifre) in datele firmei.")
                            .arg(t));
    return t;
}

QString SufixFisiereSanatate(int luna, int anul, const QString& cui)
{
    // The year keeps its last two digits and both numbers are zero-padded: month 3 of 2012 with
    // "RO123" gives "_0312_RO123.dbf".
    return QStringLiteral("_%1%2_%3.dbf")
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(anul % 100, 2, 10, QLatin1Char('0'))
        .arg(CodFiscalInNumeFisiere(cui));
}
