/*
 * Reads the employer's part of a 112 declaration and files its values under the names of the
 * labels that print them, in one map for each page. Section A and most of the others are copied as
 * text through tables that pair an attribute with a label number, and what the file lacks gets no
 * entry. C.5 is handled apart, because its elements repeat and the label depends on the row number
 * inside them. F.1 is returned as two flags and a text instead of labels.
 */
#include "d112/Anexa11.h"

#include "platform/core/Exceptions.h"
#include "platform/files/XmlDocument.h"

namespace d112 {

namespace {

struct CampAnexa11 {
    const char* atribut;
    int eticheta;
};

// One element of the employer and the page its labels belong to. The initializer_list does not own
// its entries; they live as long as the table below, so walk the sections by reference.
struct SectiuneAnexa11 {
    const char* element;
    bool pagina2;
    std::initializer_list<CampAnexa11> campuri;
};

// Where each attribute of the employer's sections prints (page, label).
const SectiuneAnexa11 kSectiuniAnexa11[] = {
    {"angajatorB", false, {{"B_cnp", 9}, {"B_sanatate", 10}, {"B_pensie", 11}, {"B_brutSalarii", 12}}},
    {"angajatorC1",
     false,
     {{"C1_11", 13},
      {"C1_21", 14},
      {"C1_31", 15},
      {"C1_T1", 16},
      {"C1_12", 17},
      {"C1_22", 18},
      {"C1_32", 19},
      {"C1_T2", 20},
      {"C1_13", 21},
      {"C1_23", 22},
      {"C1_33", 23},
      {"C1_T", 24},
      {"C1_T3", 25},
      {"C1_5", 26},
      {"C1_6", 27},
      {"C1_7", 28}}},
    {"angajatorC2", false, {{"C2_11", 29}, {"C2_21", 30}, {"C2_31", 31},  {"C2_41", 32},  {"C2_51", 34},
                            {"C2_12", 35}, {"C2_22", 36}, {"C2_32", 37},  {"C2_42", 38},  {"C2_52", 39},
                            {"C2_13", 40}, {"C2_14", 41}, {"C2_24", 42},  {"C2_34", 43},  {"C2_44", 44},
                            {"C2_54", 45}, {"C2_15", 46}, {"C2_16", 47},  {"C2_26", 48},  {"C2_36", 49},
                            {"C2_46", 50}, {"C2_56", 51}, {"C2_T6", 52},  {"C2_7", 53},   {"C2_8", 54},
                            {"C2_9", 55},  {"C2_10", 56}, {"C2_110", 57}, {"C2_120", 58}, {"C2_130", 59}}},
    {"angajatorC3", true, {{"C3_11", 1},  {"C3_21", 2},  {"C3_31", 3},     {"C3_41", 4},     {"C3_12", 5},
                           {"C3_22", 6},  {"C3_32", 7},  {"C3_42", 8},     {"C3_13", 9},     {"C3_23", 10},
                           {"C3_33", 11}, {"C3_43", 12}, {"C3_total", 13}, {"C3_14", 14},    {"C3_24", 15},
                           {"C3_34", 16}, {"C3_44", 17}, {"C3_suma", 18},  {"C3_aj_nr", 19}, {"C3_aj_suma", 20}}},
    {"angajatorC4", true, {{"C4_scutitaSo", 21}}},
    {"angajatorC6", true, {{"C6_baza", 42}, {"C6_ct", 44}}},
    {"angajatorC7", true, {{"C7_baza", 43}, {"C7_ct", 45}}},
    {"angajatorD", true, {{"D1", 46}, {"D2", 47}, {"D3", 48}, {"D4", 49}}},
    {"angajatorE1", true, {{"E1_venit", 50}, {"E1_baza", 51}, {"E1_ct", 52}}},
};

// The tables hold bare numbers and the maps hold names: 21 becomes "l21". Both pages count from
// l1, so a number means something only together with its page.
QString NumeEticheta(int i) { return QStringLiteral("l%1").arg(i); }

// A C.5 attribute as a whole number; 0 when absent.
long long IntregC5(const XmlNode& e, const char* atribut, int al)
{
    const QString nume = QString::fromLatin1(atribut);
    if (!e.HasAttribute(nume))
        return 0;
    bool ok = false;
    const long long v = e.Attribute(nume).trimmed().toLongLong(&ok);
    // An attribute that is present but empty also ends here, unlike an absent one. The name and
    // the value go into one arg() call, so a "%" sequence inside the value is not taken for a
    // place to fill.
    if (!ok)
        throw Exception(QStringLiteral("Elementul angajatorC5 (al %1-lea): atributul %2 are valoarea \"%3\", care nu "
                                       "este un numar intreg.")
                            .arg(al)
                            .arg(nume, e.Attribute(nume)));
    return v;
}

}  // namespace

ValoriAnexa11 CitesteAnexa11(const QString& cale)
{
    TXMLDocument doc;
    doc.LoadFromFile(cale);
    const XmlNode angajator = doc.DocumentElement().ChildNode(QStringLiteral("angajator"));
    if (!angajator)
        throw Exception(QStringLiteral("Fisierul %1 nu are elementul angajator: nu este o declaratie 112.").arg(cale));

    ValoriAnexa11 v;
    const std::pair<const char*, int> sectiuneaA[] = {{"rgCom", 1}, {"caen", 2},     {"adrSoc", 3},  {"telSoc", 4},
                                                      {"tRisc", 5}, {"mailFisc", 6}, {"casaAng", 7}, {"dat", 8}};
    for (const auto& [atribut, eticheta] : sectiuneaA) {
        const QString nume = QString::fromLatin1(atribut);
        if (!angajator.HasAttribute(nume))
            continue;
        QString text = angajator.Attribute(nume);
        // The flag prints as a letter: "1" gives "D" and any other value "N". Without the
        // attribute the label gets no entry, not "N".
        if (nume == QLatin1String("dat"))
            text = text == QLatin1String("1") ? QStringLiteral("D") : QStringLiteral("N");
        v.pagina1.insert(NumeEticheta(eticheta), text);
    }
    for (const SectiuneAnexa11& s : kSectiuniAnexa11) {
        const XmlNode e = angajator.ChildNode(QString::fromLatin1(s.element));
        if (!e)
            continue;
        QHash<QString, QString>& pagina = s.pagina2 ? v.pagina2 : v.pagina1;
        for (const CampAnexa11& c : s.campuri)
            if (e.HasAttribute(QString::fromLatin1(c.atribut)))
                pagina.insert(NumeEticheta(c.eticheta), e.Attribute(QString::fromLatin1(c.atribut)));
    }
    // C.5: every element in file order; a later one of the same row wins.
    int al = 0;
    for (const XmlNode& e : angajator.ChildNodes()) {
        if (e.NodeName() != QLatin1String("angajatorC5"))
            continue;
        ++al;
        // The three numbers are read before the row is checked, so a malformed amount raises even
        // in a row that would be skipped. A missing C5_subv reads as 0 and falls out at the range
        // check.
        const long long rand = IntregC5(e, "C5_subv", al);
        const long long recuperat = IntregC5(e, "C5_recuperat", al);
        const long long restituit = IntregC5(e, "C5_restituit", al);
        if (rand < 1 || rand > 10)
            continue;
        // Rows 1 to 10 take l22 to l31 for the recovered amount and l32 to l41 for the returned
        // one: row 3 fills l24 and l34. A row outside the range would overwrite labels of other
        // sections, such as l21 of C.4 or l42 of C.6. A missing amount prints as "0".
        v.pagina2.insert(NumeEticheta(21 + int(rand)), QString::number(recuperat));
        v.pagina2.insert(NumeEticheta(31 + int(rand)), QString::number(restituit));
    }
    const XmlNode f1 = angajator.ChildNode(QStringLiteral("angajatorF1"));
    v.areF1 = bool(f1);
    // f1 is tested first, so the attribute is asked for only on an element that exists.
    v.areF1Suma = f1 && f1.HasAttribute(QStringLiteral("F1_suma"));
    if (v.areF1Suma)
        v.f1Suma = f1.Attribute(QStringLiteral("F1_suma"));
    return v;
}

}  // namespace d112
