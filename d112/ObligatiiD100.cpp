/*
 * Keeps the list of obligations that fills a company's d100 table, and writes the month's amounts
 * into it. InitializeazaD100 replaces the table's rows with the list in force for a month, all
 * amounts at zero; ScrieSumeD100 later finds those rows again by the three digits at the end of
 * their code and updates them in one statement. The table must therefore be initialized before
 * amounts are written, and an amount that does not meet exactly one row stops the run with an
 * exception before any update.
 */
#include "d112/ObligatiiD100.h"

#include "d112/Sectiuni.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"

#include <QHash>
#include <QStringList>

namespace d112 {

namespace {

// Tells in which of the two lists a row stands. An obligation whose text changed has two rows with
// the same number and code, one for each list, so that each list still holds it once.
enum Lista { Ambele, InainteDeIulie2012, DinIulie2012 };

// The table below fills this with flat braces: the first four values go to o and the last one to
// lista. Reordering the fields here or in ObligatieD100 would shift the values of every row.
struct ObligatieListe {
    ObligatieD100 o;
    Lista lista;
};

// Both lists in one, by row number; rows "28" and "29" name their
// obligation in each list's words. The texts stand as the authority's list
// names the obligations, double blanks included.
const ObligatieListe kObligatii[] = {
    {"01", "20470101XX-602", true, "Impozit pe venitul din salarii", Ambele},
    {"02", "5502XXXXXX-412", true, "Contributia individuala de asigurari sociale retinuta de la asigurati", Ambele},
    {"03", "5502XXXXXX-413", false,
     "Contributia de asigurari sociale datorata pentru persoanele pentru care plata drepturilor se suporta din bugetul "
     "asigurarilor pentru somaj",
     Ambele},
    {"04", "5502XXXXXX-418", false,
     "Contributia de asigurare pentru accidente de munca si boli profesionale pentru someri", Ambele},
    {"05", "5502XXXXXX-411", true, "Contributia de asigurari sociale datorata de angajator", Ambele},
    {"06", "5502XXXXXX-416", true,
     "Contributia de asigurare pentru accidente de munca si boli profesionale datorata de angajator", Ambele},
    {"07", "5502XXXXXX-432", true, "Contributia pentru asigurari sociale de sanatate retinuta de la asigurati", Ambele},
    {"08", "5502XXXXXX-433", false,
     "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele pentru care plata drepturilor se "
     "suporta din bugetul asigurarilor pentru somaj",
     Ambele},
    {"09", "5502XXXXXX-438", false,
     "Contributia de asigurari sociale de sanatate, datorata pentru persoanele care se afla in concediu medical pentru "
     "incapacitate de munca din cauza de accident  de munca sau boala profesionala suportata de angajator , conform "
     "Legii nr.95/2006, cu modificarile si completarile ulterioare",
     Ambele},
    {"10", "5502XXXXXX-441", false,
     "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa privativa "
     "de libertate sau se afla in arest preventiv",
     Ambele},
    {"11", "5502XXXXXX-435", false,
     "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa privativa "
     "de libertate sau se afla in arest preventiv",
     Ambele},
    {"12", "5502XXXXXX-437", false,
     "Contributia individuala pentru asigurari sociale de sanatate pentru persoanele aflate in concediu pentru "
     "cresterea copilului pana la implinirea varstei de 2 ani si in cazul copilului cu handicap pana la implinirea de "
     "catre copil a varstei de 3 ani",
     Ambele},
    {"13", "5502XXXXXX-431", true, "Contributia pentru asigurari sociale de sanatate datorata de angajator", Ambele},
    {"14", "5502XXXXXX-440", false,
     "Contributia pentru concedii si indemnizatii datorata de persoanele aflate in somaj", Ambele},
    {"15", "5502XXXXXX-439", false,
     "Contributia pentru concedii si indemnizatii de la persoanele juridice sau fizice care au calitatea de angajator",
     Ambele},
    {"16", "5502XXXXXX-422", true, "Contributia individuala de asigurari pentru somaj retinuta de la asigurati",
     Ambele},
    {"17", "5502XXXXXX-421", true, "Contributia de asigurari pentru somaj datorata de angajator", Ambele},
    {"18", "5502XXXXXX-423", true, "Contributia angajatorilor la Fondul de garantare pentru plata creantelor salariale",
     Ambele},
    {"19", "5502XXXXXX-444", false,
     "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele care fac parte dintr-o familie care "
     "are dreptul la ajutor social, potrivit Legii nr.416/ 2001 privind venitul minim garantat",
     Ambele},
    {"20", "5502XXXXXX-445", false,
     "Contributia individuala de sanatate datorata pentru persoanele care sunt returnate sau expulzate ori sunt "
     "victime ale traficului de persoane si se afla in timpul procedurilor necesare stabilirii identitatii",
     Ambele},
    {"21", "5502XXXXXX-446", false,
     "Contributia individuala de sanatate datorata pentru persoanele care se afla in executarea masurilor prevazute la "
     "art. 105, 113, 114 din Codul penal;",
     Ambele},
    {"22", "5502XXXXXX-447", false,
     "Contributia individuala de sanatate datorata pentru personalul monahal al cultelor recunoscute", Ambele},
    {"23", "5502XXXXXX-449", false,
     "Contributia individuala de sanatate datorata pentru persoanele, cetateni romani, care sunt victime ale "
     "traficului de persoane, pentru o perioada de cel mult 12 luni",
     Ambele},
    {"24", "5502XXXXXX-448", false,
     "Contributia de asigurari sociale de sanatate datorata de angajator pentru persoanele care se afla in concediu "
     "medical pentru incapacitate de munca, urmare unui accident de munca sau boala profesionala",
     Ambele},
    {"25", "5502XXXXXX-419", false,
     "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri de natura "
     "profesionala, altele decat cele de natura salariala",
     InainteDeIulie2012},
    {"26", "5502XXXXXX-424", false,
     "Contributia individuala de asigurari pentru somaj datorata de persoanele care realizeaza venituri de natura "
     "profesionala, altele decat cele de natura salariala",
     InainteDeIulie2012},
    {"27", "20470101XX-607", false, "Impozit pe veniturile din pensii", Ambele},
    {"28", "20470101XX-611", false,
     "Impozit pe veniturile din drepturi de autor si drepturi conexe, definite potrivit art.7 alin.(1) pct.13^1 din "
     "Legea nr.571/2003 privind Codul fiscal, cu modificarile si completarile ulterioare",
     InainteDeIulie2012},
    {"28", "20470101XX-611", false, "Impozit pe veniturile din drepturi de proprietate intelectuala", DinIulie2012},
    {"29", "20470101XX-616", false,
     "Impozit pe veniturile rezultate din activitati profesionale desfasurate in baza contractelor/conventiilor "
     "incheiate potrivit Codului civil",
     InainteDeIulie2012},
    {"29", "20470101XX-616", false,
     "Impozit pe veniturile din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului "
     "civil precum si a contractelor de agent",
     DinIulie2012},
    {"30", "5502XXXXXX-451", false,
     "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din dr. de "
     "proprietate intelectuala",
     DinIulie2012},
    {"31", "5502XXXXXX-461", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din dr. "
     "de proprietate intelectuala",
     DinIulie2012},
    {"32", "5502XXXXXX-462", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din "
     "activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a "
     "contractelor de agent",
     DinIulie2012},
    {"33", "5502XXXXXX-452", false,
     "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din activitati "
     "desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a contractelor de agent",
     DinIulie2012},
    {"34", "5502XXXXXX-453", false,
     "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din activitatea de "
     "expertiza contabila si tehnica, judiciara si extrajudiciara",
     DinIulie2012},
    {"35", "5502XXXXXX-463", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din "
     "activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara",
     DinIulie2012},
    {"36", "5502XXXXXX-464", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venitul obtinut "
     "dintr-o asociere cu o persoana juridica contribuabil",
     DinIulie2012},
    {"37", "5502XXXXXX-465", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, in "
     "regim de retinere la sursa a imp. pe ven., din asocieri fara pers. juridica",
     DinIulie2012},
    {"38", "5502XXXXXX-466", false,
     "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, in "
     "regim de retinere la sursa a imp. pe ven., din activitati agricole",
     DinIulie2012},
    {"39", "20470101XX-615", false,
     "Impozit pe veniturile din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara",
     DinIulie2012},
    {"40", "20470101XX-122", false, "Impozit pe venitul obtinut dintr-o asociere cu o persoana juridica contribuabil",
     DinIulie2012},
    {"41", "20470101XX-613", false, "Impozit aferent veniturilor din activitati agricole", DinIulie2012},
};

// Keeps the order of the table, so the result is still sorted by row number. The earlier list gets
// 29 rows, the later one 39; the later one goes from "24" straight to "27", because "25" and "26"
// belong to the earlier list only.
std::vector<ObligatieD100> Filtreaza(Lista care)
{
    std::vector<ObligatieD100> l;
    for (const ObligatieListe& r : kObligatii)
        if (r.lista == Ambele || r.lista == care)
            l.push_back(r.o);
    return l;
}

}  // namespace

// The month counts only within 2012: 6/2012 gives the earlier list and 7/2012 the later, while
// 12/2011 stays with the earlier and 1/2013 with the later. Both lists are built once and live as
// long as the program, so the reference may be kept.
const std::vector<ObligatieD100>& ListaD100(int luna, int anul)
{
    static const std::vector<ObligatieD100> inainte = Filtreaza(InainteDeIulie2012);
    static const std::vector<ObligatieD100> din = Filtreaza(DinIulie2012);
    return (anul == 2012 && luna >= 7) || anul > 2012 ? din : inainte;
}

// Needs no month: "28" and "29" stand twice in the table, but with the same code both times, so
// the first match will do ("28" gives 20470101XX-611). An unknown row number gives an empty text.
QString CodDupaRand(const QString& rand)
{
    for (const ObligatieListe& r : kObligatii)
        if (rand == QLatin1String(r.o.rand))
            return QString::fromLatin1(r.o.cod);
    return {};
}

// Amounts already in the table are lost, since each row is written anew with zeros. The
// transaction keeps the old list in place until the new one is complete.
void InitializeazaD100(TZConnection& db, const QString& prefix, int luna, int anul)
{
    TransactionGuard tranzactie(db);
    // The whole table is emptied, whichever list it held, so the rows of one list cannot remain
    // beside those of the other. ScrieSumeD100 depends on this, as it refuses an amount whose code
    // has two rows.
    db.Execute(QStringLiteral("delete from %1d100").arg(prefix));
    // The prefix must end with its dot, because the table's name follows it directly. The $
    // markers are left alone by arg, so the statement is put together once and run for each row.
    const QString insert = QStringLiteral(
                               "insert into %1d100(rand, cod, denumire, val_nul, perioada, suma_datorata, "
                               "suma_deductibila, suma_plata, suma_recuperat) "
                               "values ($1, $2, $3, $4, '0', 0, 0, 0, 0)")
                               .arg(prefix);
    for (const ObligatieD100& o : ListaD100(luna, anul))
        db.ExecuteParams(insert, {QByteArray(o.rand), QByteArray(o.cod), QByteArray(o.denumire),
                                  QByteArray(o.valNul ? "true" : "false")});
    tranzactie.Commit();
}

// Skips the ten characters and the dash in front: "5502XXXXXX-412" gives "412" and
// "20470101XX-602" gives "602". A code of eleven characters or fewer gives an empty text.
QString CodObligatieD100(const QString& cod) { return cod.mid(11, 3); }

// Works in three steps: the table's ids by code, the match of each amount to its row, then one
// update. Rows whose code is not among the amounts keep what they had. No transaction is opened
// here, so a caller with other writes that must stand or fall with these has to hold one around
// them.
void ScrieSumeD100(TZConnection& db, const QString& prefix, int luna, int anul, const std::vector<SumaObligatie>& sume)
{
    // Every id with the same three digits is kept under one key, not just the last, so that a
    // doubled row can be noticed below. The part of the code before the dash plays no role in the
    // match.
    QHash<QString, QList<QByteArray>> randuri;
    {
        // A row without a code is read as an empty text and ends up under the empty key, together
        // with codes too short to have the three digits.
        const TPgResult r = db.Execute(QStringLiteral("select id, coalesce(cod, '') from %1d100 order by rand, id").arg(prefix));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            randuri[CodObligatieD100(QString::fromUtf8(PQgetvalue(r.get(), i, 1)))] << QByteArray(PQgetvalue(r.get(), i, 0));
    }
    // Serves the error message only. The name comes from the month's list and not from the table,
    // where the row may be missing; a row number outside that list, such as "25" in July 2012,
    // gives an empty name.
    const auto denumire = [&](const SumaObligatie& s) {
        for (const ObligatieD100& o : ListaD100(luna, anul))
            if (s.rand == QLatin1String(o.rand))
                return QString::fromLatin1(o.denumire);
        return QString();
    };
    // Filled for all the amounts before anything is thrown, so the clerk sees every unmatched
    // obligation at once.
    QStringList lipsa;
    // Four parallel lists: the same position in each describes one row to update, so they must be
    // appended to together.
    QList<QByteArray> id, datorat, cuDeductibil, deductibil;
    for (const SumaObligatie& s : sume) {
        const QString cod = CodObligatieD100(s.cod);
        const QList<QByteArray> unde = randuri.value(cod);
        // A deductible counts only when the obligation has one: datorat 0 with deductibil 50 is an
        // amount if areDeductibil is set, and none otherwise.
        const bool areSuma = s.datorat != 0 || (s.areDeductibil && s.deductibil != 0);
        // With an amount, no row would lose it and two rows would declare it twice, so both cases
        // are refused. Without an amount, a missing row does no harm and is passed over: a zero
        // for "451" is fine with the earlier list, which lacks that code.
        if (areSuma && unde.size() != 1) {
            lipsa << QStringLiteral("- %1 (%2): datorat %3, deductibil %4; %5")
                         .arg(cod, denumire(s))
                         .arg(s.datorat)
                         .arg(s.areDeductibil ? s.deductibil : 0)
                         .arg(unde.isEmpty() ? QStringLiteral("nu are rand in lista")
                                             : QStringLiteral("are %1 randuri in lista").arg(unde.size()));
            continue;
        }
        // Runs once for an obligation with an amount. For a zero one it runs for each row found,
        // which clears the suma_datorata left from an earlier run.
        for (const QByteArray& x : unde) {
            id << x;
            datorat << QByteArray::number(s.datorat);
            cuDeductibil << (s.areDeductibil ? "t" : "f");
            deductibil << QByteArray::number(s.deductibil);
        }
    }
    // Stands before the update, so this function has written nothing when it throws.
    if (!lipsa.isEmpty())
        throw Exception(QStringLiteral("Obligatiile urmatoare au sume, dar nu au fiecare un singur rand in lista "
                                       "obligatiilor (d100):\n%1\n\nReinitializati lista din fereastra Declaratia 112 "
                                       "(butonul Initializare). Declaratia nu a fost generata.")
                            .arg(lipsa.join(u'\n')));
    // Happens when there are no amounts, or when all are zero and none has a row in the table.
    if (id.isEmpty())
        return;
    // Writes a PostgreSQL array as text: 7 and 9 become {7,9}. Nothing is quoted or escaped, which
    // works because the elements are ids, numbers and the letters t and f; a list of free texts
    // could not go through here.
    const auto tablou = [](const QList<QByteArray>& v) { return '{' + v.join(',') + '}'; };
    // unnest sets the four arrays side by side, so the first id goes with the first amounts. Where
    // cu is false the row keeps its suma_deductibila: id 7 with datorat 120 and cu f changes
    // suma_datorata alone. Each code should come once in the amounts, since an update that finds
    // two source rows for one id applies just one of them.
    db.ExecuteParams(QStringLiteral("update %1d100 d set suma_datorata = u.datorat, suma_deductibila = case when "
                                    "u.cu then u.deductibil else d.suma_deductibila end from unnest($1::integer[], "
                                    "$2::numeric[], $3::boolean[], $4::numeric[]) as u(id, datorat, cu, deductibil) "
                                    "where d.id = u.id")
                         .arg(prefix),
                     {tablou(id), tablou(datorat), tablou(cuDeductibil), tablou(deductibil)});
}

}  // namespace d112
