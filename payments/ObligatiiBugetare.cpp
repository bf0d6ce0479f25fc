/*
 * Keeps the obligation lists of the declarations and turns their rows into the declaration file,
 * the lines of decl100.txt and the month's treasury payment orders. InitializeazaObligatii fills a
 * table from the fixed lists, CitesteObligatii reads it back, and the two line builders check the
 * values before they compose any output, so a refused value leaves no partial result. Both
 * builders share the helpers that cut up the obligation code and form the identification code.
 * GenereazaOrdineTrezorerie works from the database tables instead and uses IbanTrezorerie for the
 * accounts. SumaInLitere stands apart and spells an amount in Romanian words.
 */
#include "payments/ObligatiiBugetare.h"

#include "payments/Comune.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"

#include <algorithm>

namespace payments {

namespace {

// The code's layout is fixed: ten characters of account, a separator, then three digits.
// CodObligatie and ContBugetar cut by position, so a new entry must keep these widths.
const std::vector<ObligatieFixa> kD100 = {
    {"01", "20010102XX-102", "Imp.pe profit anual datorat de bancile comerciale (plati anticipate)"},
    {"02", "20010101XX-103", "Imp.pe profit datorat de PJ romane"},
    {"03", "20020105XX-106", "Imp.pe profit din asociere datorat de PF"},
    {"04", "20010101XX-105", "Imp.pe profit datorat de PJ straine"},
    {"05", "20020103XX-150", "Imp.pe ven.din dividende distribuite la PJ"},
    {"06", "20120101XX-710", "Imp.la titeiul din prod.interna"},
    {"07", "20030102XX-602", "Imp.pe ven.din salarii"},
    {"08", "20030111XX-611", "Imp.pe ven.din drepturi de prop.intelectuala"},
    {"09", "20030115XX-615", "Imp.pe ven.din expertiza contab./teh. si activ.jud./extrajud."},
    {"10", "20030116XX-616", "Imp.pe ven.din activ.in baza contractelor/conventiilor civile"},
    {"11", "20030114XX-614", "Imp.pe ven.in regim de consignatie/agent/comision/mandat com."},
    {"12", "20030104XX-604", "Imp.pe ven.din dividende distribuite la PF"},
    {"13", "20030105XX-605", "Imp.pe ven.din dobanzi"},
    {"14", "20030109XX-609", "Imp.pe castigurile din transferul dr.de proprit.asupra titl.de val."},
    {"15", "20030110XX-617", "Imp.pe castigurile din vanz.-cump.de valuta la termen"},
    {"16", "20030150XX-606", "Imp.pe ven. - lichidarea unei PJ"},
    {"17", "20030106XX-607", "Imp.pe ven. - pensii"},
    {"18", "20030107XX-608", "Imp.pe ven.din premii si din jocuri de noroc"},
    {"19", "20030118XX-620", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
    {"20", "20470101XX-613", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
    {"21", "20030150XX-690", "Imp.pe alte ven.ale PF"},
    {"22", "20030112XX-612", "Imp.pe ven.obt.din Romania de nerezidenti - PF"},
    {"23", "20020101XX-140", "Imp.pe ven.obt.din Romania de nerezidenti - PJ"},
    {"24", "20200105XX-810", "Varsam.de la PJ pt.pers.cu handicap neincadrate"},
    {"25", "20470101XX-750", "Taxa pe activ.de prospectiune exploare exploatare res.minerale"},
    {"26", "20300105XX-755", "Redevente miniere"},
    {"27", "20300105XX-756", "Redevente petroliere"},
    {"28", "20300101XX-780", "Varsaminte din profitul net"},
    {"29", "XXXXXXXXXX-111", "Impozit pe profit scutit - art.38 (1) din Codul fiscal"},
    {"30", "XXXXXXXXXX-113", "Impozit pe profit scutit - art.38 (8) din Codul fiscal"},
};

const std::vector<ObligatieFixa> kD102 = {
    {"01", "22210301XX-412", "CAS individ. - asigurati"},
    {"02", "2220030102-413", "CAS - someri"},
    {"03", "2220030402-418", "Contrib.de asig.pt.accid.de munca si boli prof.- someri"},
    {"04", "2220030101-411", "CAS - angajator"},
    {"05", "2220030401-416", "Contrib.de asig.pt.accid.de munca si boli prof.- angajator"},
    {"06", "2621050301-432", "CASS - asigurati"},
    {"07", "2620050302-433", "CAS Sanatate - someri"},
    {"08", "26430506XX-438", "CAS Sanatate - conced.med.pt.accid.de munca si boli prof."},
    {"09", "2621050304-441", "CAS Sanatate - pensionari"},
    {"10", "26420522XX-434", "CAS Sanatate - militari"},
    {"11", "26420523XX-435", "CAS Sanatate  - detinuti"},
    {"12", "26420527XX-437", "CAS Sanatate - pers.aflate in concediu pt.crest.copilului"},
    {"13", "2620050301-431", "CASS- angajator"},
    {"14", "2621050303-442", "Contrib.pt.concedii si indemnizatii(accid munca) - angajator"},
    {"15", "2621050303-443", "Contrib.pt.concedii si indemnizatii(accid munca) - FAAMBP"},
    {"16", "2620050305-440", "Contrib.pt.concedii si indemnizatii - someri"},
    {"17", "2620050304-439", "Contrib.pt.concedii si indemnizatii - angajator"},
    {"18", "2821040201-422", "Contrib.individ.de asig.pt.somaj - asigurati"},
    {"19", "2820040201-421", "Contrib.de asig.pt.somaj - angajator"},
    {"20", "2820040203-423", "Contrib.la Fd.de garantare pt.plata creantelor salariale - angajator"},
    {"21", "51161005XX-945", "Contrib.pt.finant.unor ch.de san.din publicitate la tutun si baut.alc."},
    {"22", "51141003XX-941", "Contrib.pt.finant.unor ch.de san.pt.prod.din tutun prod.interna"},
    {"23", "51141013XX-942", "Contrib.pt.finant.unor ch.de san.pt.prod.din tutun din achiz./import"},
    {"24", "51141002XX-943", "Contrib.pt.finant.unor ch.de san.pt.bauturi alcool.prod.interna"},
    {"25", "51141012XX-944", "Contrib.pt.finant.unor ch.de san.pt.bauturi alcool din achiz./import"},
    {"26", "51141012XX-944", "CAS Sanatate - ajutor social familie (venit minim garantat)"},
    {"27", "5502XXXXXX-419", "CAS individ. - pt.ven.de natura profesionala (altele decat salarii)"},
    {"28", "5502XXXXXX-424", "CA somaj individ. - pt.ven.de natura profesionala (altele decat salarii)"},
};

// Any kind other than D102 works on table d100, DeclaratieDiminuari included.
QString tabelObligatii(FelDeclaratie fel) { return fel == DeclaratieD102 ? QStringLiteral("d102") : QStringLiteral("d100"); }

// Pads to two digits but does not shorten: 5 becomes 05, while 123 stays 123.
QString doua(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

QString blancDacaGol(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

int64_t intregLei(const char* v)
{
    // numeric(15,0): whole lei as the server writes them; NULL reads 0.
    return v && *v ? QByteArray(v).toLongLong() : 0;
}

// The seven lines of one obligation and what they add to the two totals.
void adaugaObligatie(QStringList& l, const QString& cap, int64_t l2, int64_t l3, int64_t l4, const QString& l5,
                     const QString& cont, const QString& cod, int64_t& control, int64_t& plata)
{
    // Readers find these values by position, so the seven entries must keep their number and
    // order. The fifth value is printed but stays out of both totals: amounts 1000, 0 and 1000
    // raise control by 2000 and plata by 1000.
    l << cap << QString::number(l2) << QString::number(l3) << QString::number(l4) << l5 << cont << cod;
    control += l2 + l3 + l4;
    plata += l4;
}

// A deductible or recovered amount alone does not bring a row into the declaration file, while
// valNul brings in a row of zeros. The listing's rule below differs: a D100 row holding just a
// recovered 50 is listed there but is absent from the file.
bool declaratInFisier(const RandObligatie& r) { return r.datorata != 0 || r.plata != 0 || r.valNul; }

// The rows decl100.txt prints, by its own rule.
bool declaratLaListare(FelDeclaratie fel, const RandObligatie& r)
{
    if (fel == DeclaratieD100)
        return r.datorata != 0 || r.recuperat != 0 || r.valNul;
    return r.datorata != 0 || r.deductibila != 0 || r.valNul;
}

// The form printer reads each line into 512 bytes, its end dropped.
const int LungimeLinieDecl100 = 510;

const QString Firma = QStringLiteral("firma");

QString CineObligatie(const RandObligatie& r)
{
    return QStringLiteral("obligatia %1 (%2)").arg(NumeInMesaj(r.rand), NumeInMesaj(r.denumire));
}

// The fiscal code goes between commas once its blanks are gone, and names
// the file: letters and digits, a personal code's 13 at most.
void verificaCui(RefuzuriFisier& refuzuri, const QString& cui)
{
    // The blanks go before the check because LiniiDeclaratie strips them from the finished line as
    // well; the length is thus judged on what is really written.
    refuzuri.Verifica(Firma, QStringLiteral("cui"), QString(cui).remove(u' '), {FelCamp::Cont, 13, {}, true});
}

// The obligation's code (three digits) goes between commas and into the
// identification code.
void verificaCod(RefuzuriFisier& refuzuri, const RandObligatie& r)
{
    // The check sees the three characters cut from the full code, not the code itself. A code too
    // short to reach them gives an empty string, which the required flag refuses.
    refuzuri.Verifica(CineObligatie(r), QStringLiteral("cod"), CodObligatie(r.cod), {FelCamp::Cifre, 3, {}, true});
}

// An amount owed is never below zero: D100's field would be left empty, as
// though nothing were owed.
void verificaDatorata(RefuzuriFisier& refuzuri, const RandObligatie& r)
{
    if (r.datorata < 0)
        refuzuri.Adauga(QStringLiteral("%1 - campul suma datorata: este negativa (%2 lei)")
                            .arg(CineObligatie(r))
                            .arg(r.datorata));
}

// Called once the checks have run, so the refused values are reported together instead of one per
// attempt.
void ridica(const RefuzuriFisier& refuzuri, const QString& fisier)
{
    refuzuri.Ridica(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:").arg(fisier));
}

// decl100.txt holds one value a line: none may hold a line end, a control
// character or a character Windows-1250 lacks, and each stays within the
// printer's line.
void verificaDecl100(FelDeclaratie fel, const std::vector<RandObligatie>& randuri, const DateDeclaratie& d,
                     const AntetDeclaratie& a)
{
    RefuzuriFisier refuzuri;
    verificaCui(refuzuri, d.cui.trimmed());
    const RegulaCamp text{FelCamp::Text, LungimeLinieDecl100, {}, false};
    // Pairs the field name shown in a refusal with a pointer to the value; the pointers refer to
    // the caller's header, which outlives this call.
    const std::pair<const char*, const QString*> firma[] = {
        {"judet", &a.judet},               {"localitate", &a.localitate},
        {"strada", &a.strada},             {"nr", &a.nr},           {"bloc", &a.bloc},
        {"scara", &a.scara},               {"apartament", &a.apartament}, {"codpostal", &a.codpostal},
        {"telefon", &a.telefon},           {"email", &a.email},     {"b1", &a.b1},
        {"c1", &a.c1}};
    // The form printer prints the company by its name: it may not be blank.
    refuzuri.Verifica(Firma, QStringLiteral("denumire"), a.denumireCompleta,
                      {FelCamp::Text, LungimeLinieDecl100, {}, true});
    for (const auto& [camp, valoare] : firma)
        refuzuri.Verifica(Firma, QLatin1String(camp), *valoare, text);
    // Without a declared signatory the name is held to the same plain text rule as the other
    // optional fields.
    refuzuri.Verifica(kSemnatarul, QStringLiteral("nume"), a.semnatar,
                      a.cuSemnatar ? RegulaSemnatar(text.interzise, text.lungime) : text);
    refuzuri.Verifica(kSemnatarul, QStringLiteral("functia"), a.functie, text);
    // DeclaratieDiminuari prints a single fixed obligation, so faults in the table's rows must not
    // hold it back.
    if (fel != DeclaratieDiminuari)
        for (const RandObligatie& r : randuri) {
            // The same test picks the rows in LiniiDecl100; if the two drifted apart, a row could
            // be printed unchecked or an unprinted one could block the file.
            if (!declaratLaListare(fel, r))
                continue;
            verificaCod(refuzuri, r);
            // "##", the code and "--" go before the name on its line.
            refuzuri.Verifica(CineObligatie(r), QStringLiteral("denumire"), r.denumire,
                              {FelCamp::Text, LungimeLinieDecl100 - 7, {}, false});
            refuzuri.Verifica(CineObligatie(r), QStringLiteral("cont bugetar"), ContBugetar(r.cod),
                              {FelCamp::Cont, 10, {}, false});
        }
    ridica(refuzuri, QStringLiteral("decl100.txt"));
}

}  // namespace

// The D100 list is also the answer for DeclaratieDiminuari, matching the table chosen by
// tabelObligatii.
const std::vector<ObligatieFixa>& ListaInitiala(FelDeclaratie fel) { return fel == DeclaratieD102 ? kD102 : kD100; }

// Throws away the rows of the table, amounts included, and starts again from the fixed list with
// zeros. Delete and inserts share one transaction, so an error part way does not leave a shortened
// list.
void InitializeazaObligatii(FelDeclaratie fel)
{
    TZConnection& db = *dm->db;
    // A table name cannot be a query parameter, so it is put into the text; the row values do go
    // as parameters.
    const QString t = dm->PrefixSchema + tabelObligatii(fel);
    TransactionGuard tranzactie(db);
    db.Execute(QStringLiteral("delete from %1").arg(t));
    const QString insert = QStringLiteral(
                               "insert into %1(rand, cod, denumire, val_nul, perioada, suma_datorata, "
                               "suma_deductibila, suma_plata, suma_recuperat) values ($1, $2, $3, false, '0', 0, 0, 0, 0)")
                               .arg(t);
    for (const ObligatieFixa& o : ListaInitiala(fel))
        db.ExecuteParams(insert, {QByteArray(o.rand), QByteArray(o.cod), QByteArray(o.denumire)});
    tranzactie.Commit();
}

std::vector<RandObligatie> CitesteObligatii(FelDeclaratie fel)
{
    // The columns are read below by index, so a change in this list must be matched there. The id
    // settles the order of rows with the same rand.
    const TPgResult r = dm->db->Execute(
        QStringLiteral("select rand, cod, denumire, coalesce(val_nul, false), suma_datorata, suma_deductibila, "
                       "suma_plata, suma_recuperat from %1%2 order by rand, id")
            .arg(dm->PrefixSchema, tabelObligatii(fel)));
    std::vector<RandObligatie> v;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        auto c = [&](int k) { return PQgetvalue(r.get(), i, k); };
        RandObligatie o;
        o.rand = QString::fromUtf8(c(0));
        o.cod = QString::fromUtf8(c(1));
        o.denumire = QString::fromUtf8(c(2));
        // PostgreSQL writes booleans as t or f, and the coalesce has already turned a null into f.
        o.valNul = c(3)[0] == 't';
        o.datorata = intregLei(c(4));
        o.deductibila = intregLei(c(5));
        o.plata = intregLei(c(6));
        o.recuperat = intregLei(c(7));
        v.push_back(o);
    }
    return v;
}

// From 20030102XX-602 this takes 602, skipping the separator at index 10, and ContBugetar takes
// 20030102XX.
QString CodObligatie(const QString& cod) { return cod.mid(11, 3); }
QString ContBugetar(const QString& cod) { return cod.left(10); }

// For obligation 602, December 2010 and suffix 1000 the parts are 10, 602, 01, 12, 10, 25, 01, 11
// and 1000, joined as 106020112102501111000. December rolls over to month 01 of the next year. The
// years fit two digits from 2000 to 2099.
QString CodIdentificare(const QString& obligatie, int luna, int an, const QString& sufix)
{
    const int lunaUrm = luna == 12 ? 1 : luna + 1;
    const int anUrm = luna == 12 ? an + 1 : an;
    return QStringLiteral("10") + obligatie + QStringLiteral("01") + doua(luna) + doua(an - 2000) + QStringLiteral("25") +
           doua(lunaUrm) + doua(anUrm - 2000) + sufix;
}

// Adds the digits and keeps the remainder by 100: the code 106020112102501111000 sums to 25, and
// CuNumarControl appends that 25. Anything but the digits 0 to 9 raises, so the X of an unfinished
// code cannot slip into a sum; the builders check the obligation code beforehand.
int NumarControl(const QString& cod)
{
    int suma = 0;
    for (QChar c : cod) {
        if (c < u'0' || c > u'9')
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(cod));
        suma += c.unicode() - u'0';
    }
    return suma % 100;
}

QString CuNumarControl(const QString& cod) { return cod + QString::number(NumarControl(cod)); }

// Gives the deductible amount when it exceeds what is owed, otherwise 0: owed 100 and deductible
// 300 give 300, owed 300 and deductible 100 give 0, and equal amounts give 0.
int64_t MinimD100(const RandObligatie& r) { return r.datorata < r.deductibila ? r.deductibila : 0; }

// A stored payment other than 0 wins. Otherwise the larger of the two amounts is taken, so owed
// 100 and deductible 300 give 300.
int64_t PlataD100(const RandObligatie& r) { return r.plata != 0 ? r.plata : std::max(r.datorata, r.deductibila); }

QStringList LiniiDeclaratie(FelDeclaratie fel, const std::vector<RandObligatie>& randuri, const DateDeclaratie& d)
{
    const QString cui = d.cui.trimmed();
    RefuzuriFisier refuzuri;
    verificaCui(refuzuri, cui);
    // Rows that will not be written are not checked, so an unused row with a bad code does not
    // stop the declaration.
    for (const RandObligatie& r : randuri)
        if (declaratInFisier(r)) {
            verificaCod(refuzuri, r);
            verificaDatorata(refuzuri, r);
        }
    ridica(refuzuri, NumeFisierDeclaratie(fel, d));
    const QString perioada = QStringLiteral("%1,%2").arg(doua(d.luna)).arg(d.an, 4, 10, QChar(u'0'));
    QStringList l;
    // Field order is form, fiscal code, month, year, obligation, identification code with its
    // control number, then the amounts. Blanks are removed from the whole line at the end, so no
    // value passed in may depend on them.
    auto linie = [&](const QString& forma, const QString& obligatie, const QString& cod, const QStringList& sume) {
        QString s = forma + u',' + cui + u',' + perioada + u',' + obligatie + u',' + CuNumarControl(cod);
        for (const QString& x : sume)
            s += u',' + x;
        l << s.remove(u' ');
    };
    const QString forma = fel == DeclaratieD102 ? QStringLiteral("102") : QStringLiteral("100");
    // The reductions go first, under obligation 960, and a total of 0 writes no line. D102 does
    // not carry them.
    if (fel != DeclaratieD102 && d.totalDiminuari != 0) {
        const QString t = QString::number(d.totalDiminuari);
        linie(forma, QStringLiteral("960"), CodIdentificare(QStringLiteral("960"), d.luna, d.an, QStringLiteral("0000")),
              {t, QStringLiteral("0"), t, QStringLiteral("0")});
    }
    for (const RandObligatie& r : randuri) {
        if (!declaratInFisier(r))
            continue;
        const QString ob = CodObligatie(r.cod);
        // D102 writes the stored amounts as they are, while D100 derives two of its four. A D100
        // row with owed 100, deductible 300 and no payment or recovery ends in 100,300,300,0; an
        // owed amount of 0 leaves its field empty.
        if (fel == DeclaratieD102)
            linie(forma, ob, CodIdentificare(ob, d.luna, d.an, QStringLiteral("2000")),
                  {QString::number(r.datorata), QString::number(r.deductibila), QString::number(r.plata),
                   QStringLiteral("0")});
        else
            linie(forma, ob, CodIdentificare(ob, d.luna, d.an, QStringLiteral("1000")),
                  {r.datorata > 0 ? QString::number(r.datorata) : QString(), QString::number(MinimD100(r)),
                   QString::number(PlataD100(r)), QString::number(r.recuperat)});
    }
    return l;
}

// Keeps just ASCII letters and digits of the fiscal code, so no path character reaches the file
// name. Code 12345678 for D100 in December 2010 gives 100_1210_J12345678.txt; a code of exactly 13
// characters gets F in place of J.
QString NumeFisierDeclaratie(FelDeclaratie fel, const DateDeclaratie& d)
{
    QString cui;
    for (QChar c : d.cui.trimmed())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            cui += c;
    return QStringLiteral("%1_%2%3_%4%5.txt")
        .arg(fel == DeclaratieD102 ? QStringLiteral("102") : QStringLiteral("100"), doua(d.luna), doua(d.an - 2000),
             cui.size() == 13 ? QStringLiteral("F") : QStringLiteral("J"), cui);
}

QStringList LiniiDecl100(FelDeclaratie fel, const std::vector<RandObligatie>& randuri, const DateDeclaratie& d,
                         const AntetDeclaratie& a)
{
    // Must come first: the control numbers below raise a bare conversion error on a code that is
    // not numeric, whereas this check names the obligation at fault.
    verificaDecl100(fel, randuri, d, a);
    const QString cui = d.cui.trimmed();
    QStringList l;
    // The meaning of a line is its position, so a missing value still takes up a line. The RO
    // entry is left empty for a 13-character code or a company that does not pay VAT, and a sector
    // of 1 or more takes the place of the county.
    l << doua(d.luna) << QString::number(d.an)
      << (cui.size() == 13 || a.neplatitorTva ? QString() : QStringLiteral("RO")) << cui << a.denumireCompleta
      << (a.sector >= 1 ? QString::number(a.sector) : a.judet);
    for (const QString* s : {&a.localitate, &a.strada, &a.nr, &a.bloc, &a.scara, &a.apartament, &a.codpostal, &a.telefon})
        l << blancDacaGol(*s);
    l << QString() << blancDacaGol(a.email) << a.b1 << a.c1;
    int64_t control = 0, plata = 0;
    // From 2009 on the code carries the form's suffix and a control number; for earlier years it
    // ends in 0000 with nothing appended.
    const bool dinControl = d.an >= 2009;
    auto codRand = [&](const QString& ob, const char* sufix) {
        return dinControl ? CuNumarControl(CodIdentificare(ob, d.luna, d.an, QString::fromLatin1(sufix)))
                          : CodIdentificare(ob, d.luna, d.an, QStringLiteral("0000"));
    };
    if (fel == DeclaratieDiminuari) {
        // This code takes its control number whatever the year, unlike those built by codRand.
        const QString cod = CuNumarControl(CodIdentificare(QStringLiteral("960"), d.luna, d.an, QStringLiteral("0000")));
        adaugaObligatie(l, QStringLiteral("##960--Varsaminte din reducerea drepturilor salariale"), d.totalDiminuari, 0,
                        d.totalDiminuari, QStringLiteral("0"), QStringLiteral("20360120XX"), cod, control, plata);
    } else {
        for (const RandObligatie& r : randuri) {
            if (!declaratLaListare(fel, r))
                continue;
            const QString ob = CodObligatie(r.cod);
            // Both values go in with one arg call, so a percent sign followed by a digit in the
            // name is not taken for a placeholder.
            const QString cap = QStringLiteral("##%1--%2").arg(ob, r.denumire);
            // D100 prints the same derived amounts as its declaration file, while D102 prints the
            // stored ones and a fixed 0 for the recovered amount.
            if (fel == DeclaratieD100) {
                adaugaObligatie(l, cap, r.datorata, MinimD100(r), PlataD100(r), QString::number(r.recuperat),
                                ContBugetar(r.cod), codRand(ob, "1000"), control, plata);
            } else {
                adaugaObligatie(l, cap, r.datorata, r.deductibila, r.plata, QStringLiteral("0"), ContBugetar(r.cod),
                                codRand(ob, "2000"), control, plata);
            }
        }
    }
    // The totals can be written only now, after the rows have added to them: control here, then
    // four zero lines, then plata and the form's number.
    l << a.semnatar << a.functie << QString::number(control);
    for (int i = 0; i < 4; ++i)
        l << QStringLiteral("0");
    l << QString::number(plata)
      << (fel == DeclaratieD100 ? QStringLiteral("100") : fel == DeclaratieD102 ? QStringLiteral("102") : QStringLiteral("109"));
    return l;
}

// The code is padded to three digits, so 7 becomes 007. The running remainder stays below 97, so
// the long number never has to fit an integer. The check digits are 98 less the remainder, always
// two characters: a remainder of 95 gives 03. The account may hold just letters and digits, as
// other characters have no value in this scheme.
QString IbanTrezorerie(int codTrezorerie, const QString& contBugetar)
{
    const QString bban = QStringLiteral("TREZ%1%2XXX").arg(codTrezorerie, 3, 10, QChar(u'0')).arg(contBugetar);
    // ISO 7064 MOD 97-10 over the account with "RO00" moved to its end,
    // letters as 10..35, the remainder taken digit by digit.
    int rest = 0;
    for (QChar c : bban + QStringLiteral("RO00")) {
        const QString cifre = c.isDigit() ? QString(c) : QString::number(c.toUpper().unicode() - u'A' + 10);
        for (QChar x : cifre)
            rest = (rest * 10 + (x.unicode() - u'0')) % 97;
    }
    return QStringLiteral("RO%1").arg(98 - rest, 2, 10, QChar(u'0')) + bban;
}

// Writes one payment order for the d100 total and one for the d102 total, numbering on from the
// larger of ultim and the highest number already stored for the month. Returns the last number
// used, or that starting number when both totals are 0.
int GenereazaOrdineTrezorerie(int ultim, int zi, const Trezorerie& trezorerie)
{
    TZConnection& db = *dm->db;
    // An empty table sums to null, which the coalesce turns into 0, so no order is written for it.
    auto total = [&db](const char* t) {
        const TPgResult r = db.Execute(
            CuSchema(QStringLiteral("select coalesce(sum(d.suma_plata), 0) from :s.%1 as d").arg(QString::fromLatin1(t))));
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
    };
    struct Document {
        long long suma;
        const char* beneficiar;
        QString cont;
        const char* explicatie;
    };
    // Both documents or neither.
    TransactionGuard tranzactie(db);
    // One generation of the company's month at a time: a second workstation
    // waits here, then finds the first one's numbers taken.
    BlocheazaLunaFirmei(QStringLiteral("opeuri"));
    // Numbers of up to nine digits fit an int; other texts become null in the case expression and
    // are ignored by max. This has to run after the lock, or two workstations could read the same
    // maximum.
    const TPgResult maxim = db.ExecuteParams(
        CuSchema(QStringLiteral("select coalesce(max(case when trim(numar) ~ '^[0-9]{1,9}$' then trim(numar)::bigint end), 0) "
                                "from :s.opeuri where luna = $1 and an = $2")),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    // With ultim 14 and a stored maximum of 17, the first new order gets 18.
    ultim = std::max<long long>(ultim, QByteArray(PQgetvalue(maxim.get(), 0, 0)).toLongLong());
    const Document documente[] = {
        {total("d100"), "Bugetul de Stat", ContBugetStat, "Sume incasate pt.BS in contul unic in curs de distribuire"},
        {total("d102"), "BUG.ASIG.SOC.DE STAT SI FD.SPE", ContBugetAsigurari,
         "Disponibil al BAS si BFS in curs de distribuire"},
    };
    for (const Document& d : documente) {
        // Skipped before the increment, so an empty total leaves no gap in the numbering.
        if (d.suma == 0)
            continue;
        ++ultim;
        db.Exec(CuSchema(QStringLiteral(
                    "insert into :s.opeuri(numar, zi, luna, an, suma, beneficiar, iban, bic, banca, explicatie, fv) "
                    "values ($1, $2, $3, $4, $5, $6, $7, 'TREZROBU', $8, $9, false)")),
                {QString::number(ultim), zi, dm->LunaCurenta, dm->AnulCurent, QString::number(d.suma),
                 QString::fromLatin1(d.beneficiar), IbanTrezorerie(trezorerie.cod, d.cont), trezorerie.denumire,
                 QString::fromLatin1(d.explicatie)});
    }
    tranzactie.Commit();
    return ultim;
}

// Spells one group of three characters, with no blank between the words; a group of zeros gives an
// empty string. The argument gen matters for 1 and 2 alone: 1 gives un and doi, 2 gives una and
// doua, and any other value gives un and doua, as in un milion, doua milioane. With gen 1, 121
// becomes unasutadouazecisiunu.
QString GrupInLitere(const QString& grup, int gen)
{
    static const char* const fem[] = {"", "una", "doua", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua"};
    static const char* const masc[] = {"", "un", "doi", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua"};
    auto cifra = [&](int i) {
        // A blank or missing character counts as 0, which lets callers pad short groups on the
        // left.
        const QChar c = i < grup.size() ? grup.at(i) : QChar(u' ');
        return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    };
    const int s = cifra(0), z = cifra(1), u = cifra(2);
    QString r;
    // Hundreds are feminine whatever gen says: unasuta, douasute.
    if (s != 0)
        r += QString::fromLatin1(fem[s]) + (s == 1 ? QStringLiteral("suta") : QStringLiteral("sute"));
    if (z == 0) {
        if (u != 0)
            r += QString::fromLatin1(gen == 1 ? masc[u] : gen == 2 ? fem[u] : u == 2 ? fem[u] : masc[u]);
    } else if (z == 1) {
        // The teens are built on the masculine forms for each gen, so 12 is doisprezece even
        // before thousands.
        r += u == 0 ? QStringLiteral("zece") : QString::fromLatin1(masc[u]) + QStringLiteral("sprezece");
    } else {
        r += QString::fromLatin1(fem[z]) + QStringLiteral("zeci");
        // After tens a 1 is unu in all three cases, while 2 still follows gen: 32 is treizecisidoi
        // for gen 1 and treizecisidoua otherwise.
        if (u != 0)
            r += QStringLiteral("si") +
                 (u == 1 ? QStringLiteral("unu") : QString::fromLatin1(gen == 1 ? masc[u] : fem[u]));
    }
    return r;
}

// Splits the lei into groups of three digits, spells each with the gender its unit needs, and adds
// the bani. Thus 1234.56 becomes una mie douasutetreizecisipatru lei si cincizecisisase bani.
QString SumaInLitere(Currency suma)
{
    // Whole bani in 64 bits: no amount a document can hold overflows.
    const int64_t bani = suma.Raw() / (Currency::Scale / 100);
    // The words never hide a sign, nor say nothing for nothing.
    if (bani < 0)
        return QStringLiteral("minus ") + SumaInLitere(Currency::FromRaw(-bani * (Currency::Scale / 100)));
    if (bani == 0)
        return QStringLiteral("zero lei");
    const int64_t lei = bani / 100, restBani = bani % 100;
    const QString s = QString::number(lei);
    const int n = s.size();
    // The first group takes the digits left over: 1234 has four, so the groups are a padded 1 and
    // 234, while a length divisible by three starts with a full group. The later groups then need
    // no padding.
    const int primul = n % 3 == 0 ? 3 : n % 3;
    QStringList grupe{s.left(primul).rightJustified(3, u' ')};
    for (int i = primul; i < n; i += 3)
        grupe << s.mid(i, 3);
    auto valoare = [](const QString& g) { return g.trimmed().toInt(); };
    // Millions, thousands and units; a millions group of 0 says nothing
    // (below the billions only).
    auto milioane = [&](const QString& g1, const QString& g2, const QString& g3) {
        // The numeric values choose between singular, plural and no unit word: 1000005 gives un
        // milion cinci, with nothing said for the empty thousands.
        const int v1 = valoare(g1), v2 = valoare(g2);
        return GrupInLitere(g1, 3) +
               (v1 > 1 ? QStringLiteral(" milioane ") : v1 == 1 ? QStringLiteral(" milion ") : QString()) +
               GrupInLitere(g2, 2) + (v2 > 1 ? QStringLiteral(" mii ") : v2 == 1 ? QStringLiteral(" mie ") : QString()) +
               GrupInLitere(g3, 1);
    };
    QString r;
    if (grupe.size() == 1)
        r = GrupInLitere(grupe[0], 1);
    else if (grupe.size() == 2)
        r = GrupInLitere(grupe[0], 2) + (valoare(grupe[0]) > 1 ? QStringLiteral(" mii ") : QStringLiteral(" mie ")) +
            GrupInLitere(grupe[1], 1);
    else if (grupe.size() == 3)
        r = milioane(grupe[0], grupe[1], grupe[2]);
    else {
        // Billions: the part above the lower nine digits, then those.
        const long long sus = s.left(n - 9).toLongLong();
        // Above 999 billions the upper part is spelled by a recursive call. That part is whole
        // lei, so its text ends in a blank and lei, the four characters cut off: 1500 gives una
        // mie cincisute. The recursion ends because nine digits are dropped each time.
        const QString cuvinte = sus <= 999 ? GrupInLitere(QString::number(sus).rightJustified(3, u' '), 3)
                                           : SumaInLitere(Currency(sus)).chopped(4);
        // Picks the last three groups, the nine digits that sus left out; at least four groups
        // exist in this branch, so k is 1 or more.
        const int k = grupe.size() - 3;
        r = cuvinte + (sus > 1 ? QStringLiteral(" miliarde ") : QStringLiteral(" miliard ")) +
            milioane(grupe[k], grupe[k + 1], grupe[k + 2]);
    }
    r += restBani != 0 ? QStringLiteral(" lei si ") : QStringLiteral(" lei");
    if (restBani != 0)
        r += GrupInLitere(QString::number(restBani).rightJustified(3, u' '), 1) + QStringLiteral(" bani");
    return r;
}

}  // namespace payments
