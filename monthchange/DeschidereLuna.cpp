/*
 * Moves a company from its closing month to the next one in a single database transaction. Ruleaza
 * fixes the order: take hold of the company, read the closing month's parameters, store its
 * calculated values, roll the calculation bases forward, move the company, then build the new
 * month's parameters and rows. The steps pass their results mostly through the tables, so a later
 * step reads what an earlier one has just written; only a few values from the parameters rows
 * travel in Inchidere and LunaNoua. SQL text names tables through p_, set at the start of Ruleaza,
 * and pas gives a failing step's error the step's name. Steps that may meet rows of the new month
 * already there write over them, skip them or delete them first, so that a repeated change does
 * not double them.
 */
#include "monthchange/DeschidereLuna.h"

#include "monthchange/FereastraBaze.h"
#include "platform/core/DateUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "shell/Functii.h"
#include "shell/Indicii.h"
#include "shell/StareFirma.h"
#include "shell/ValoriImplicite.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

namespace monthchange {

// An empty pas_ makes the reason the whole message, for refusals that already say everything;
// otherwise the message reads "A esuat: salvarea lunii noi." with the reason on the next line. The
// base is built before the members, so both strings are still whole when the message is composed
// and are moved from only afterwards.
EroareDeschidere::EroareDeschidere(QString pas_, QString motiv_)
    : Exception(pas_.isEmpty() ? motiv_ : QStringLiteral("A esuat: %1.\n%2").arg(pas_, motiv_))
    , pas(std::move(pas_))
    , motiv(std::move(motiv_))
{
}

// Expects luna in 1 to 12 and does not check it. 5/2011 gives 6/2011; 12/2011 gives 13, which
// wraps to 1/2012.
void LunaUrmatoare(int luna, int anul, int& lunaNoua, int& anulNou)
{
    lunaNoua = luna + 1;
    anulNou = anul;
    if (lunaNoua > 12) {
        lunaNoua = 1;
        ++anulNou;
    }
}

// Builds a scalar subquery for use inside a larger statement. `ani` is SQL text, not a value, and
// is put in twice, so it must be an expression that can be read twice and does not lean on the
// alias t. Bands are closed below and open above: one from 5 to 10 covers 5 through 9, and 10
// belongs to the next. Where bands overlap the lowest dela wins, then the lowest id; outside the
// bands the result is 0. `prefix` is the quoted schema with its dot.
QString TextProcentSporVechime(const QString& prefix, const QString& ani)
{
    return QStringLiteral("coalesce((select t.procvech from only %1transev t where t.dela <= (%2) and (%2) < t.panala "
                          "order by t.dela, t.id limit 1), 0)")
        .arg(prefix, ani);
}

// Uses the same SQL text as TransferSporuri, so a percent looked up for one person agrees with the
// one the month change grants. The statement has no FROM of its own and its subquery is wrapped in
// coalesce, so it yields exactly one row and row 0 can be read without counting.
int ProcentSporVechime(TZConnection& db, const QString& schema, int ani)
{
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select ") + TextProcentSporVechime(QuoteIdent(schema) + u'.', QStringLiteral("$1::integer")),
        {QByteArray::number(ani)});
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

namespace {

// Statement parameters travel as text: nr(5) is "5" and logic(true) is "true", and the server
// parses them by the type the statement gives each parameter.
QByteArray nr(int64_t v) { return QByteArray::number(qlonglong(v)); }
QByteArray logic(bool v) { return v ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); }

QString numeLuna(int luna, int anul)
{
    // A month outside 1 to 12 makes no valid QDate, so it is shown as plain numbers, such as
    // "13/2011", which keeps the error text readable.
    if (luna < 1 || luna > 12)
        return QStringLiteral("%1/%2").arg(luna).arg(anul);
    return FormatDateTime(QStringLiteral("mmmm yyyy"), QDate(anul, luna, 1));
}

const char* const kPasul1 = "Pasul 1 din 3";
const char* const kPasul2 = "Pasul 2 din 3";
const char* const kPasul3 = "Pasul 3 din 3";

// The columns of a parameters row that the new month takes from the
// closing one as they are. Beside the rates and the options of the
// parameters window, the options of the settings window that live in the
// row: a clerk's choice stays from month to month.
const char* const kParametriPreluati[] = {
    "salminimc", "procentoranoapte", "procentorastop", "valoareorastop", "procentcasangajat",
    "procentsomajangajat", "procentimpozit", "procentcasangajator", "procentsomajangajator",
    "procentcassangajator", "procentfambp", "procentcci", "procentgarantare", "procentcomisionitm",
    "deducerepersonala", "tichetnet", "tichetbrut", "procentoresup2", "procentoresup1", "procentoresd",
    "procentcasgrupa1", "procentcasgrupa2", "procent_social", "capital", "valoare_minut_acord", "prag_randament",
    "referintaconsultant", "referintaconducere", "idsporvechime", "idsporfidelitate", "tipsalarizare", "procgarda1",
    "procgarda2", "normamedie", "idtrez", "oreminimtichet", "semnatura", "caen", "sigla", "iso", "site", "text",
    "pastrareavans", "pastrezpensii", "notedefalcate", "acord", "statinzero", "neplatitor_tva",
    "intarzieri_penalizate", "folosescsectiiconventii", "farahandicapati", "sanatatefaracodcivil",
    "ccifaracolaboratori", "nemotivate_taie_vechime", "pensieocupationala_retinuta", "diminuari", "suplimlabaza",
    "noaptelabaza", "colasalariuldinluna", "medie_cm_fara_imprumut", "vacantaautomat", "cas_la_cadou",
    "impozit_la_cadou", "restplata_pozitiv", "suplimlamedie", "noaptelamedie", "sdlabaza", "sdlamedie",
    "suplimlabaza2009", "sdlabaza2009", "noaptelabaza2009", "limitaresporuri", "contributii_la_diurna",
    // The settings window's options.
    "statavansinzero", "diminuarilimitate", "sanatate_profit", "trec_co_pe_avans", "garda_la2009", "participare",
    "indemnizatiifarafambp", "limita_impozit_tichete",
};

// The amounts of a new month's person row that start at 0.
const char* const kZeroLunaNoua[] = {
    "oreinvoire", "orenemotivate", "orenoapte", "sumanoapte", "orestopproductie", "sumastopproducetie", "oresup1",
    "oresup2", "sumaoresuplimentare", "orelucrate_regie", "ore_invoire_retribuite", "activitatiproprii", "spor1",
    "spor2", "min_acord", "suma_min_acord", "min_regie", "suma_min_regie", "min_pauza", "randament", "bonus",
    "zile_crestere_copil", "zlp", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs",
    "zilecmriscu", "zilecmneplatit", "zilecmfarasomaj", "sumacmfarasomaj", "suma_cmu", "suma_cma", "suma_cmr",
    "surplus_co", "ziledelegatie", "diferentediurna", "zilenel", "primabruta", "primaneta", "prima8", "prima10",
    "participarelaprofit", "primaneimpozabila", "ajutordeces", "ajutorunitate", "salariul13", "salariul13net",
    "diferente", "zi_avans", "ziuaacordariiavansco", "cardlichidare", "cardavans", "cardavansco", "cardprime",
    "cardsalariul13", "sumaacord", "numartichete", "nrtichete_avans", "tichete_cadou", "tichete_cadou_salariati",
    "tichete_retinute", "suma_tichete_compensate", "sumacursuri", "salbrut", "salbaza", "salbazalucrat", "tb",
    "drepturibrute", "seflucrat", "sporuri", "retineri", "somaj", "cas", "cass", "cassperantv", "venitnet",
    "deducere", "venitdebaza", "venitaltaunitate", "altededuceri", "impozit", "salnet", "restplata",
    "debit_impozit", "debit_cas", "debit_somaj", "debit_urmator", "difsimultan", "difrural",
};

// The closing month's values that the new month's row carries.
const char* const kValoriPreluate[] = {
    "tarifar", "gratuitati", "baza2009", "bazaplora", "avans", "cassperantd", "cass", "valoarecuponpensie",
    "debit_urmator", "pensiiocupationale", "sumacumul",
};

// The day counts of a person-month row beside its hours, in FereastraBaze's order.
const char* const kZile[] = {"orelucrate", "ore_invoire_retribuite", "zileco", "zilecmu", "zilecmbfunass",
                             "zilecmfambp", "zilecmriscu", "zlp", "zile_st", "zile_crestere_copil"};

// The slots of a bazacalcul row, in the order they are read and written.
QStringList coloaneFereastra()
{
    // Gives 66 names: luna1 to luna12, then anul, zl, zc and bazacm the same way (positions 0 to
    // 59), then zco1 to zco3 (60 to 62) and bazaco1 to bazaco3 (63 to 65). slot() computes its
    // place from these positions, so a change of order or count here has to be made there as well.
    QStringList c;
    for (const char* n : {"luna", "anul", "zl", "zc", "bazacm"})
        for (int k = 1; k <= 12; ++k)
            c << QStringLiteral("%1%2").arg(QLatin1String(n)).arg(k);
    for (const char* n : {"zco", "bazaco"})
        for (int k = 1; k <= 3; ++k)
            c << QStringLiteral("%1%2").arg(QLatin1String(n)).arg(k);
    return c;
}

// The value of slot column i (coloaneFereastra's order) of a window.
int& slot(FereastraBaze& f, int i)
{
    // The first 60 positions are five runs of twelve. Position 13 gives 13 / 12 = 1, the anul
    // array, and 13 % 12 + 1 = 2, so anul[2], which matches the name "anul2". The arrays are used
    // from index 1. A reference is returned so that one mapping serves both loading a window and
    // writing it out.
    if (i < 60) {
        std::array<int, 13>* v[] = {&f.luna, &f.anul, &f.zl, &f.zc, &f.bazacm};
        return (*v[i / 12])[size_t(i % 12 + 1)];
    }
    // The last six positions are two runs of three: 64 becomes 4, which is bazaco[2], the column
    // "bazaco2".
    i -= 60;
    return i < 3 ? f.zco[size_t(i + 1)] : f.bazaco[size_t(i - 3 + 1)];
}

// A whole number the statement gives as text (0 for NULL), read in place.
int64_t intreg(PGresult* r, int rand, int coloana) { return std::strtoll(PQgetvalue(r, rand, coloana), nullptr, 10); }

// The names come from the result's description, which is there even when the result has no rows,
// so a query with LIMIT 0 is enough to learn a table's columns.
QStringList coloaneRezultat(const TPgResult& r)
{
    QStringList c;
    for (int i = 0; i < PQnfields(r.get()); ++i)
        c << QString::fromUtf8(PQfname(r.get(), i));
    return c;
}

}  // namespace

// What the later steps need from the closing month's parameters row, filled once by
// CitesteInchiderea before anything is written.
struct DeschidereLuna::Inchidere {
    // The row that ParametriLunaNoua copies from. Keeping its id means that the copy is made from
    // the very row that was read, even if the month has several.
    int idParametri = 0;
    LunaInchisa luna;
    // Decides whether the new person rows take over the closing month's avans; when false they
    // start at 0.
    bool pastrareavans = false;
    // The other schema of a school's May 2011 split, when its rows count.
    QString altaSchema;
};

// What the new month's rows are built with, filled by ParametriLunaNoua. The 21 days stand when
// the calendar has no row for the month.
struct DeschidereLuna::LunaNoua {
    int zileLucratoare = 21;
    // An allowance id of 0 means that the parameters name none, and TransferSporuri then adds no
    // missing lines for it.
    int idsporvechime = 0, idsporfidelitate = 0, tipsalarizare = 0;
    bool pastrezpensii = false;
};

// `cerere` has been moved from by the time the body runs, so the new month is computed from c_.
// The database is not touched before Ruleaza.
DeschidereLuna::DeschidereLuna(TZConnection& db, CerereDeschidere cerere, Progres* progres)
    : db_(db), c_(std::move(cerere)), progres_(progres)
{
    LunaUrmatoare(c_.lunaInchisa, c_.anulInchis, lunaNoua_, anulNou_);
}

// Runs one step and turns its error into one that names the step.
template <class F>
void DeschidereLuna::pas(const QString& nume, F&& f)
{
    try {
        // The step runs directly in the caller's scope of variables, so a lambda can leave its
        // result in a local of Ruleaza.
        f();
    } catch (const EroareDeschidere&) {
        // EroareDeschidere is itself an Exception, so it has to be caught first; otherwise a
        // message already meant for the user would be wrapped a second time under the outer step's
        // name.
        throw;
    } catch (const Exception& e) {
        throw EroareDeschidere(nume, e.Message);
    }
}

// `unitati` has to equal the number of avans() calls that follow before the next pasNou: 4 in the
// first part, 5 in the second and 5 in the third. A step added to a part needs both its avans()
// and a higher count. Without a progress object both methods do nothing.
void DeschidereLuna::pasNou(const QString& eticheta, int unitati)
{
    if (progres_)
        progres_->Pas(eticheta, unitati);
}

void DeschidereLuna::avans()
{
    if (progres_)
        progres_->Avans();
}

RezultatDeschidere DeschidereLuna::Ruleaza()
{
    // The schema name cannot be a bound parameter, so it is checked before it becomes part of any
    // statement. ScriptParametri relies on this check too, since it puts the name into its script
    // as it is.
    if (!IsValidSchemaName(c_.schema))
        throw EroareDeschidere(QString(), QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(c_.schema));
    // The dot is part of the prefix, so "%1parametri" in the statements becomes the table
    // qualified with the company's schema.
    p_ = QuoteIdent(c_.schema) + u'.';
    // A second run on the same object must not keep the names in faraNorma or the parametriEsuati
    // flag of the first one.
    rezultat_ = RezultatDeschidere();
    rezultat_.lunaNoua = lunaNoua_;
    rezultat_.anulNou = anulNou_;

    // The guard is created inside pas, so that a failure to begin gets a step name, but it has to
    // live until the end of this method. A local of the lambda would end the transaction as soon
    // as the lambda returned; the optional outside it holds the guard.
    std::optional<TransactionGuard> tranzactie;
    pas(QStringLiteral("inceperea deschiderii de luna"), [&] { tranzactie.emplace(db_); });
    // Comes after the transaction has begun, because the hold on the company has to last as long
    // as the transaction, and before the first read, so that nothing read below can change under
    // it.
    Blocheaza();
    Inchidere in;
    // Read before the first write, so that missing rates stop the change early.
    pas(QStringLiteral("citirea parametrilor lunii inchise"), [&] { in = CitesteInchiderea(); });

    pasNou(QString::fromLatin1(kPasul1), 4);
    // Has to come before the calculation bases: BazeLunaInchise reads salbrut, bazaco and the day
    // counts from the month rows, and those rows hold the calculated values only after this step.
    pas(QStringLiteral("calculul lunii inchise (pasul 1)"), [&] { ValorileLuniiInchise(); });
    avans();
    pas(QStringLiteral("bazele de calcul ale lunii inchise (pasul 1)"), [&] { BazeLunaInchise(in); });
    avans();
    pas(QStringLiteral("trecerea firmei in luna noua"), [&] { MutaFirma(); });
    avans();
    LunaNoua nou;
    pas(QStringLiteral("parametrii lunii noi"), [&] { nou = ParametriLunaNoua(in); });
    avans();

    // Needs the result of ParametriLunaNoua: the working days for the initial hours, the allowance
    // ids, and the options that decide which amounts carry over.
    InitializareLunaNoua(in, nou);
    PasiiDeIncheiere();

    // The commit can fail as well, for instance on a constraint the server checks only then, so it
    // runs as a named step like the others.
    pas(QStringLiteral("salvarea lunii noi"), [&] { tranzactie->Commit(); });
    // Inside an outer transaction the commit above is not final, since the outer one may still be
    // undone, so this is done only when no transaction is left open.
    if (!db_.InTransaction())
        PastreazaStareaDeclarata(db_);
    return rezultat_;
}

void DeschidereLuna::Blocheaza()
{
    // A save of another workstation holds the company for an instant; a
    // month change holds it to its end, and every write made before it on
    // another workstation is refused after it.
    try {
        // Gives the company's period as it stands once the company is held. It is compared with
        // the month the caller meant to close: if two workstations both start closing 5/2011, the
        // second gets its turn when the company is already in 6/2011 and stops here instead of
        // closing another month.
        const PerioadaFirmei p = IncepeSchimbareaFirmei(db_, c_.schema, c_.asteptareBlocareMs);
        if (p.luna != c_.lunaInchisa || p.anul != c_.anulInchis)
            throw EroareDeschidere(QString(), QStringLiteral("Luna a fost deja schimbata de pe alt calculator: firma "
                                                             "este in luna %1.")
                                                  .arg(numeLuna(p.luna, p.anul)));
    } catch (const EFirmaOcupata& e) {
        // Whoever holds it (a save, a month change, a restore): once he is
        // done, the same window tries again.
        throw EroareDeschidere(QString(), e.Message);
    } catch (const EZSQLException& e) {
        // 3F000 is PostgreSQL's code for a schema that does not exist: the company was removed
        // after the user had chosen it.
        if (e.SQLState == QLatin1String("3F000"))
            throw EroareDeschidere(QString(), QStringLiteral("Firma de lucru nu mai exista. Alegeti firma de lucru."));
        // Refused as it stands (a table another inherits), named.
        if (e.SQLState == QLatin1String("55000"))
            throw EroareDeschidere(QString(), e.Message);
        // The refusals above carry an empty step, as their text is complete for the user; whatever
        // else the server reports is shown under the step's name.
        throw EroareDeschidere(QStringLiteral("blocarea firmei"), e.Message);
    }
}

DeschidereLuna::Inchidere DeschidereLuna::CitesteInchiderea()
{
    // Of several rows for the month the one with the lowest id counts, the same rule by which
    // ParametriLunaNoua picks the new month's row. ONLY leaves out rows of tables that inherit
    // from this one.
    const TPgResult r = db_.ExecuteParams(
        QStringLiteral("select id, coalesce(zilelucratoare, 0), coalesce(pastrareavans, false), "
                       "coalesce(round(salminim), 0), coalesce(trim(schemacealalta), ''), coalesce(tipsalarizare, 0) "
                       "from only %1parametri where luna = $1 and anul = $2 order by id limit 1")
            .arg(p_),
        {nr(c_.lunaInchisa), nr(c_.anulInchis)});
    // Without its rates the closing month can be neither frozen nor carried.
    if (PQntuples(r.get()) == 0)
        throw EroareDeschidere(
            QString(), Indiciu(DrumFereastra::ParametriiAplicatie,
                               QStringLiteral("Lipsesc parametrii lunii %3! Completati-i folosind %1 si deschideti "
                                              "apoi luna noua."),
                               QStringLiteral("Lipsesc parametrii lunii %3! Ii completeaza %2, folosind %1; "
                                              "deschideti apoi luna noua."))
                           .arg(numeLuna(c_.lunaInchisa, c_.anulInchis)));
    Inchidere in;
    in.idParametri = int(intreg(r.get(), 0, 0));
    in.luna.luna = c_.lunaInchisa;
    in.luna.anul = c_.anulInchis;
    in.luna.zileLucratoare = int(intreg(r.get(), 0, 1));
    // A missing count and a stored 0 both arrive as 0 and become 21. This differs from the new
    // month, where a 0 found in the calendar is kept.
    if (in.luna.zileLucratoare == 0)
        in.luna.zileLucratoare = 21;
    // libpq gives booleans as the text "t" or "f".
    in.pastrareavans = QByteArray(PQgetvalue(r.get(), 0, 2)) == "t";
    // Rounded in the query, because intreg stops at the first character that is not a digit and
    // would cut a fraction off instead of rounding it.
    in.luna.salminim = intreg(r.get(), 0, 3);
    const QString alta = QString::fromUtf8(PQgetvalue(r.get(), 0, 4));
    // A school's May 2011 was paid in two schemas: the days of the other
    // one count too.
    if (alta.size() > 10 && c_.lunaInchisa == 5 && c_.anulInchis == 2011 && intreg(r.get(), 0, 5) == 1) {
        // This name comes from a table column and ends up in the text of the query in
        // BazeLunaInchise, so it passes the same check as the company's own schema.
        if (!IsValidSchemaName(alta))
            throw EroareDeschidere(QString(),
                                   QStringLiteral("Schema \"%1\" din parametrii lunii (schema cealalta) nu este o schema "
                                                  "de firma valida.")
                                       .arg(alta));
        in.altaSchema = alta;
    }
    return in;
}

// The SET list is built at run time as the intersection of two lists: the columns that
// coloane_stat declares for the calculation and those that salarizare really has. A calculated
// column with no counterpart in the table is skipped, and one that gains a counterpart is stored
// without a change here.
void DeschidereLuna::ValorileLuniiInchise()
{
    // The closing month's calculation, for the persons of the sections that
    // are not passive: every column after the first that the person-month
    // row also has keeps the month's value, five more under their own
    // names. calcul_stat returns one row per person-month row of the
    // month, so each of them is there to take its values.
    const TPgResult declarate =
        db_.Execute(QStringLiteral("SELECT coloana FROM %1coloane_stat() ORDER BY pozitie").arg(p_));
    QStringList calcul;
    for (int i = 0; i < PQntuples(declarate.get()); ++i)
        calcul << QString::fromUtf8(PQgetvalue(declarate.get(), i, 0));
    // LIMIT 0 brings no rows, only the column names.
    const QStringList salarizare = coloaneRezultat(db_.Execute(QStringLiteral("SELECT * FROM ONLY %1salarizare LIMIT 0").arg(p_)));
    // Each pair is the column of salarizare, then the calculation's column it takes its value
    // from: spor1 = c.sporuri1. These five are added without a check, so both names of a pair have
    // to exist or the whole UPDATE fails.
    const std::pair<const char*, const char*> redenumite[] = {{"spor1", "sporuri1"},
                                                              {"spor2", "sporuri2"},
                                                              {"sumaoresuplimentare", "sumaoresuplim"},
                                                              {"salbazalucrat", "salbazalucrat"},
                                                              {"pensiiocupationale", "pensieocupationala"}};
    QStringList seturi;
    for (int i = 1; i < calcul.size(); ++i) {
        const QString& c = calcul[i];
        // idpers, luna and anul identify the row being updated, so they are never assigned from
        // the calculation.
        if (!salarizare.contains(c) || c == QLatin1String("idpers") || c == QLatin1String("luna") ||
            c == QLatin1String("anul"))
            continue;
        // A column filled from a pair above must not also be set from its own name, because
        // PostgreSQL refuses an UPDATE that assigns the same column twice.
        if (std::any_of(std::begin(redenumite), std::end(redenumite),
                        [&](const auto& r) { return c == QLatin1String(r.first); }))
            continue;
        seturi << QStringLiteral("%1 = c.%1").arg(QuoteIdent(c));
    }
    for (const auto& [t, s] : redenumite)
        seturi << QStringLiteral("%1 = c.%2").arg(QLatin1String(t), QLatin1String(s));
    // A column declared twice would give two equal assignments, which the server would refuse for
    // the same reason.
    seturi.removeDuplicates();
    // A section whose tip is NULL or 0 counts as passive, and a person whose section is gone fails
    // the EXISTS too; their rows keep the values they had.
    db_.ExecuteParams(QStringLiteral("UPDATE ONLY %1salarizare s SET %2 FROM %1calcul_stat(0, $1, $2, 0, 0, 1) c "
                                     "WHERE s.idpers = c.idpers AND s.luna = $1 AND s.anul = $2 AND EXISTS (SELECT 1 FROM "
                                     "ONLY %1sectii x WHERE x.id = c.idsectie AND coalesce(x.tip, 0) <> 0)")
                          .arg(p_, seturi.join(QStringLiteral(", "))),
                      {nr(c_.lunaInchisa), nr(c_.anulInchis)});
}

// Reads each person's stored window together with his rows of the closing month, lets
// PuneLunaInchisa put the month into the window in memory, and writes all the windows back with
// one statement. It first adds the missing bazacalcul rows, because the main query joins that
// table and would otherwise drop those persons.
void DeschidereLuna::BazeLunaInchise(const Inchidere& in)
{
    const QByteArray luna = nr(c_.lunaInchisa), anul = nr(c_.anulInchis);
    // The persons of the closing month's calculation: their month rows,
    // which now hold its values, in the sections that are not passive.
    const QString persoane = QStringLiteral("ONLY %1salarizare s JOIN ONLY %1personal pe ON pe.id = s.idpers JOIN ONLY %1sectii x ON "
                                            "x.id = pe.idsectie AND coalesce(x.tip, 0) <> 0")
                                 .arg(p_);
    // Every one of them gets a base row when he has none.
    db_.ExecuteParams(QStringLiteral("INSERT INTO %1bazacalcul (idpers) SELECT DISTINCT s.idpers FROM %2 WHERE "
                                     "s.luna = $1 AND s.anul = $2 AND NOT EXISTS (SELECT 1 FROM ONLY %1bazacalcul b WHERE "
                                     "b.idpers = s.idpers) ORDER BY s.idpers")
                          .arg(p_, persoane),
                      {luna, anul});
    // This one list orders the selected columns, the temporary table's columns and the fields of
    // each COPY line, and slot() follows the same order; the four have to stay in step.
    const QStringList sloturi = coloaneFereastra();
    QStringList citite;
    for (const char* z : kZile)
        citite << QStringLiteral("coalesce(s.%1, 0)::bigint").arg(QLatin1String(z));
    for (const QString& c : sloturi)
        citite << QStringLiteral("coalesce(b.%1, 0)").arg(c);
    QString alta = QStringLiteral("false");
    QString joinAlta;
    // Ordinarily the flag column is the constant false and the ten columns of the other schema are
    // not selected at all. The reading loop looks at them only when the flag is "t", so it never
    // asks for columns that are not in the result.
    if (!in.altaSchema.isEmpty()) {
        alta = QStringLiteral("o.idpers IS NOT NULL");
        for (const char* z : kZile)
            citite << QStringLiteral("coalesce(o.%1, 0)::bigint").arg(QLatin1String(z));
        // LIMIT 1 lets the other schema add at most one row, so the join cannot multiply the
        // person's rows, and the LEFT JOIN keeps those who have no row there, with the flag false.
        joinAlta = QStringLiteral(" LEFT JOIN LATERAL (SELECT * FROM ONLY %1.salarizare y WHERE y.idpers = s.idpers AND "
                                  "y.luna = $1 AND y.anul = $2 ORDER BY y.id LIMIT 1) o ON true")
                       .arg(QuoteIdent(in.altaSchema));
    }
    // Columns 0 to 7 are read by fixed number below, so their order matters. orepezi is sent as
    // ten-thousandths to stay a whole number: 7.5 hours arrive as 75000. DISTINCT ON takes the
    // bazacalcul row with the lowest id for each person, and the final order puts a person's month
    // rows one after another by id.
    const TPgResult r = db_.ExecuteParams(
        QStringLiteral("SELECT b.id, coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, ''), "
                       "round(coalesce(pe.orepezi, 0) * 10000)::bigint, coalesce(s.cs_st, false), "
                       "round(coalesce(s.salbrut, 0))::bigint, round(coalesce(s.stimulente, 0))::bigint, "
                       "round(coalesce(s.bazaco, 0))::bigint, %4, %2 FROM %5 "
                       "JOIN (SELECT DISTINCT ON (z.idpers) * FROM ONLY %1bazacalcul z ORDER BY z.idpers, z.id) b "
                       "ON b.idpers = s.idpers%3 WHERE s.luna = $1 AND s.anul = $2 ORDER BY s.idpers, s.id")
            .arg(p_, citite.join(QStringLiteral(", ")), joinAlta, alta, persoane),
        {luna, anul});
    PGresult* res = r.get();
    // A person on several rows of the month has them put in one after the other.
    std::map<int, FereastraBaze> ferestre;
    QStringList faraNorma;
    // The day counts start at column 8, the 66 window slots at 8 + 10 = 18, and the other schema's
    // day counts, when selected, at 18 + 66 = 84. A fixed column added to the query has to move
    // zile0.
    const int zile0 = 8, sloturi0 = zile0 + int(std::size(kZile)), alta0 = sloturi0 + int(sloturi.size());
    for (int i = 0; i < PQntuples(res); ++i) {
        const int id = int(intreg(res, i, 0));
        auto [it, nou] = ferestre.try_emplace(id);
        // The stored window is loaded only on the person's first row. A later row has to continue
        // from the window already advanced in memory; loading it again would lose what the earlier
        // row put in.
        if (nou)
            for (int k = 0; k < sloturi.size(); ++k)
                slot(it->second, k) = int(intreg(res, i, sloturi0 + k));
        auto citesteZile = [&](int prima) {
            ZileLuna z;
            // The pointers have to follow the order of kZile, since the values are matched by
            // position only. `prima` is the column of the first one, so the same reader serves
            // both schemas.
            int64_t* v[] = {&z.orelucrate, &z.ore_invoire_retribuite, &z.zileco, &z.zilecmu, &z.zilecmbfunass,
                            &z.zilecmfambp, &z.zilecmriscu, &z.zlp, &z.zile_st, &z.zile_crestere_copil};
            for (size_t k = 0; k < std::size(v); ++k)
                *v[k] = intreg(res, i, prima + int(k));
            return z;
        };
        CalculLuna calc;
        calc.orepezi = intreg(res, i, 2);
        calc.cs_st = QByteArray(PQgetvalue(res, i, 3)) == "t";
        calc.salbrut = intreg(res, i, 4);
        calc.stimulente = intreg(res, i, 5);
        calc.bazaco = intreg(res, i, 6);
        calc.zile = citesteZile(zile0);
        if (QByteArray(PQgetvalue(res, i, 7)) == "t")
            calc.altaSchema = citesteZile(alta0);
        // A person without daily hours is still put into the window; only the name is kept for the
        // caller. The list goes by name, so a person with several rows appears once, and so do two
        // persons who share a full name.
        if (calc.orepezi <= 0) {
            const QString nume = QString::fromUtf8(PQgetvalue(res, i, 1)).trimmed();
            if (!faraNorma.contains(nume))
                faraNorma << nume;
        }
        PuneLunaInchisa(it->second, calc, in.luna);
    }
    rezultat_.faraNorma = faraNorma;
    // With no persons there is nothing to write, so neither the temporary table nor the COPY is
    // needed. The list of names has already been stored.
    if (ferestre.empty())
        return;

    // The new windows reach the server by COPY, into a table of this
    // transaction, and are written from there by one statement.
    QStringList coloane{QStringLiteral("id integer")}, seturi;
    for (const QString& c : sloturi) {
        coloane << c + QStringLiteral(" integer");
        seturi << QStringLiteral("%1 = v.%1").arg(c);
    }
    // A change run again inside an outer transaction finds the table there.
    db_.ExecuteDirect(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ferestre_noi (%1) ON COMMIT DROP; "
                                     "TRUNCATE pg_temp.ferestre_noi")
                          .arg(coloane.join(QStringLiteral(", "))));
    {
        // The block ends the COPY before the UPDATE below: while a COPY is running the connection
        // accepts no other statement, and the UPDATE needs the complete table.
        TCopyIn copiere(db_, QStringLiteral("COPY pg_temp.ferestre_noi FROM STDIN"));
        QByteArray linie;
        // Wide enough for any 32-bit value, the longest being "-2147483648" with 11 characters.
        // to_chars writes no terminating zero, so the length comes from the end pointer it
        // returns.
        char numar[16];
        auto adauga = [&](int v, char dupa) {
            linie.append(numar, std::to_chars(numar, numar + sizeof numar, v).ptr - numar);
            linie.append(dupa);
        };
        for (auto& [id, f] : ferestre) {
            linie.clear();
            adauga(id, '\t');
            // A tab follows each value but the last, which gets the newline that ends a row in
            // COPY's text format. Whole numbers contain nothing that COPY would need escaped.
            for (int k = 0; k < sloturi.size(); ++k)
                adauga(slot(f, k), k + 1 < sloturi.size() ? '\t' : '\n');
            copiere.Put(linie.constData(), linie.size());
        }
        copiere.End();
    }
    // Matched by the base row's own id, so when a person has several bazacalcul rows only the one
    // that was read changes.
    db_.ExecuteDirect(QStringLiteral("UPDATE ONLY %1bazacalcul b SET %2 FROM pg_temp.ferestre_noi v WHERE b.id = v.id")
                          .arg(p_, seturi.join(QStringLiteral(", "))));
}

void DeschidereLuna::MutaFirma()
{
    // The company's month moves only through the server's function, which
    // checks the user's right.
    db_.ExecuteParams(QStringLiteral("select public.luna_firma($1, $2, $3)"),
                      {nr(c_.idFirma), nr(lunaNoua_), nr(anulNou_)});
}

// Makes the new month's parameters row out of the closing one, replacing the days and those legal
// figures known for the month, and gives back the options that the following steps need.
DeschidereLuna::LunaNoua DeschidereLuna::ParametriLunaNoua(const Inchidere& in)
{
    LunaNoua nou;
    // Read from the public schema, so the calendar is common to the companies, not part of one
    // company's data.
    const TPgResult zile = db_.ExecuteParams(QStringLiteral("select coalesce(zilelucratoare, 0) from "
                                                            "public.zilelucratoare where luna = $1 and anul = $2 limit 1"),
                                             {nr(lunaNoua_), nr(anulNou_)});
    // A month missing from the calendar of working days has 21; one that
    // holds 0 keeps it.
    if (PQntuples(zile.get()) > 0)
        nou.zileLucratoare = int(intreg(zile.get(), 0, 0));

    // A figure may be missing for a month. It then goes to the server as NULL, and the coalesce in
    // `cifre` falls back on the closing month's value, so a known salminim replaces the old one
    // while an unknown salmediu stays as it was.
    const CifreLegale legale = CifreLegaleLuna(lunaNoua_, anulNou_);
    auto optional = [](const auto& v) -> TPgParam {
        if (!v)
            return std::nullopt;
        return QByteArray::number(*v);
    };
    // Three forms of the same list: names for the INSERT, s.name for its SELECT, and name = s.name
    // for the UPDATE. They are built in one loop so that names and values stay paired.
    QStringList coloane, valori, seturi;
    for (const char* c : kParametriPreluati) {
        coloane << QString::fromLatin1(c);
        valori << QStringLiteral("s.") + QString::fromLatin1(c);
        seturi << QStringLiteral("%1 = s.%1").arg(QLatin1String(c));
    }
    // Positions count: these are $1 to $8 of both the UPDATE and the INSERT. Both statements use
    // all eight, with the same meaning, so a parameter added or moved has to be renumbered in both
    // and in `cifre`.
    const TPgParams argumente{nr(in.idParametri),
                              nr(nou.zileLucratoare),
                              nr(ZileAvans(lunaNoua_, anulNou_)),
                              optional(legale.salminim),
                              optional(legale.salmediu),
                              optional(legale.procentcassangajat),
                              nr(lunaNoua_),
                              nr(anulNou_)};
    const QString cifre = QStringLiteral("coalesce($4::numeric, s.salminim), coalesce($5::numeric, s.salmediu), "
                                         "coalesce($6::numeric, s.procentcassangajat)");
    // A row of the new month already there (a change run again) has the
    // carried values written over it; its other columns stay.
    const TPgResult r = db_.ExecuteParams(
        QStringLiteral("UPDATE ONLY %1parametri t SET (zilelucratoare, zileavans, salminim, salmediu, procentcassangajat) = "
                       "($2::integer, $3::integer, %3), %2 FROM ONLY %1parametri s WHERE s.id = $1 AND t.id = (SELECT min(x.id) "
                       "FROM ONLY %1parametri x WHERE x.luna = $7 AND x.anul = $8)")
            .arg(p_, seturi.join(QStringLiteral(", ")), cifre),
        argumente);
    // No row updated means that the new month has none yet, so one is inserted. Trying the UPDATE
    // first keeps a repeated change from leaving a second row for the month.
    if (RowsAffectedOf(r) == 0)
        db_.ExecuteParams(
            QStringLiteral("INSERT INTO %1parametri (luna, anul, zilelucratoare, zileavans, salminim, salmediu, "
                           "procentcassangajat, %2) SELECT $7::integer, $8::integer, $2::integer, $3::integer, %4, %3 "
                           "FROM ONLY %1parametri s WHERE s.id = $1")
                .arg(p_, coloane.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")), cifre),
            argumente);

    // The options are read back from the row as stored, again the one with the lowest id. Row 0 is
    // certain to exist: either the UPDATE found a row or the INSERT has just made one from the
    // closing month's.
    const TPgResult citit = db_.ExecuteParams(
        QStringLiteral("select coalesce(idsporvechime, 0), coalesce(idsporfidelitate, 0), coalesce(tipsalarizare, 0), "
                       "coalesce(pastrezpensii, false) from only %1parametri where luna = $1 and anul = $2 order by id limit 1")
            .arg(p_),
        {nr(lunaNoua_), nr(anulNou_)});
    nou.idsporvechime = int(intreg(citit.get(), 0, 0));
    nou.idsporfidelitate = int(intreg(citit.get(), 0, 1));
    nou.tipsalarizare = int(intreg(citit.get(), 0, 2));
    nou.pastrezpensii = QByteArray(PQgetvalue(citit.get(), 0, 3)) == "t";
    return nou;
}

// Builds the people's rows of the new month. Seniority is advanced first, because TransferSporuri
// picks the percent by the years as they stand after it.
void DeschidereLuna::InitializareLunaNoua(const Inchidere& in, const LunaNoua& nou)
{
    pasNou(QString::fromLatin1(kPasul2), 5);
    pas(QStringLiteral("vechimea salariatilor (pasul 2)"), [&] {
        // A year more after the twelfth month, for the persons of active
        // sections (a section gone counts as passive).
        QStringList seturi;
        // Months and years held in pairs of columns. 4 years and 10 months become 4 and 11; 4
        // years and 11 months become 5 and 0. Both assignments of an UPDATE see the old row, so
        // the years still test the month count from before it was set to 0. The column names are
        // spelled as the table has them.
        for (const auto& [ll, aa] : {std::pair{"vechime_ll", "vechime_aa"},
                                     std::pair{"vechime_invatamant_ll", "vechima_invatamant_aa"},
                                     std::pair{"vechime_munca_ll", "vechime_munca_aa"}})
            seturi << QStringLiteral("%1 = CASE WHEN coalesce(p.%1, 0) + 1 >= 12 THEN 0 ELSE coalesce(p.%1, 0) + 1 END, "
                                     "%2 = coalesce(p.%2, 0) + CASE WHEN coalesce(p.%1, 0) + 1 >= 12 THEN 1 ELSE 0 END")
                          .arg(QLatin1String(ll), QLatin1String(aa));
        // Adds a month each time it runs and keeps no mark of having done so. Only the shared
        // transaction ties it to the company's move, so it must not be committed apart from the
        // rest.
        db_.ExecuteDirect(QStringLiteral("UPDATE ONLY %1personal p SET %2 FROM ONLY %1sectii s WHERE s.id = p.idsectie AND s.tip >= 1")
                              .arg(p_, seturi.join(QStringLiteral(", "))));
    });
    avans();

    pas(QStringLiteral("randurile de salarizare ale lunii noi (pasul 2)"), [&] {
        // Every person, those who left and those of passive sections too.
        QStringList preluate, citite;
        // The same columns in two forms: `citite` picks them from the closing month's row, and
        // `preluate` rounds them and turns NULL into 0, which also covers a person who had no row
        // in that month.
        for (const char* c : kValoriPreluate) {
            preluate << QStringLiteral("round(coalesce(i.%1, 0)) AS %1").arg(QLatin1String(c));
            citite << QStringLiteral("x.") + QLatin1String(c);
        }
        // A common prefix for the UPDATE and the INSERT below, so that both compute from the same
        // values. The LEFT JOINs keep persons without a section, without a health insurance entry
        // or without a row in the closing month; such a person counts as not active, not virat, or
        // with carried values of 0.
        const QString v = QStringLiteral(
                              "WITH v AS (SELECT pe.id AS idpers, coalesce(s.tip, 0) >= 1 AS activa, "
                              "coalesce(pe.orepezi, 0) AS orepezi, coalesce(h.casigvirat, false) AS virat, %2 "
                              "FROM ONLY %1personal pe LEFT JOIN ONLY %1sectii s ON s.id = pe.idsectie "
                              "LEFT JOIN ONLY %1casesanatate h ON h.id = pe.idcasaasigurari "
                              // Each person's first row of the closing month, all of them read in one pass,
                              // only the columns carried.
                              "LEFT JOIN (SELECT DISTINCT ON (x.idpers) x.idpers, %3 FROM ONLY %1salarizare x WHERE "
                              "x.luna = $1 AND x.anul = $2 ORDER BY x.idpers, x.id) i ON i.idpers = pe.id) ")
                              .arg(p_, preluate.join(QStringLiteral(", ")), citite.join(QStringLiteral(", ")));
        // Column, its value on a row already there (t), its value on a new row.
        std::vector<std::array<QString, 3>> coloane{
            {QStringLiteral("orelucrate"),
             QStringLiteral("CASE WHEN $5 AND v.activa THEN trunc(v.orepezi * $6::integer + 0.5) ELSE 0 END"), {}},
            {QStringLiteral("tarifar"), QStringLiteral("v.tarifar"), {}},
            {QStringLiteral("gratuitati"), QStringLiteral("v.gratuitati"), {}},
            {QStringLiteral("baza2009"), QStringLiteral("v.baza2009"), {}},
            {QStringLiteral("bazaplora"), QStringLiteral("v.bazaplora"), {}},
            {QStringLiteral("valoarecuponpensie"), QStringLiteral("v.valoarecuponpensie"), {}},
            {QStringLiteral("debit_anterior"), QStringLiteral("v.debit_urmator"), {}},
            {QStringLiteral("avans"), QStringLiteral("CASE WHEN $7 THEN v.avans ELSE 0 END"), {}},
            {QStringLiteral("pensiiocupationale"), QStringLiteral("CASE WHEN $8 THEN v.pensiiocupationale ELSE 0 END"), {}},
            {QStringLiteral("sumacumul"), QStringLiteral("CASE WHEN $9 THEN v.sumacumul ELSE t.sumacumul END"),
             QStringLiteral("CASE WHEN $9 THEN v.sumacumul ELSE 0 END")},
            {QStringLiteral("cassperantd"), QStringLiteral("CASE WHEN v.virat THEN 0 ELSE v.cassperantd + v.cass END"), {}},
            {QStringLiteral("cususpendare"), QStringLiteral("false"), {}},
            {QStringLiteral("imp_st"), QStringLiteral("false"), {}},
            {QStringLiteral("cs_st"), QStringLiteral("false"), {}},
        };
        // Holiday days and pays already given for the new month stay.
        for (const char* c : {"zileco", "avansco", "sumaco"})
            coloane.push_back({QString::fromLatin1(c),
                               QStringLiteral("CASE WHEN t.%1 >= 1 THEN t.%1 ELSE 0 END").arg(QLatin1String(c)),
                               QStringLiteral("0")});
        // cass and debit_urmator are in this list and also among the carried values, without
        // conflict: v.cass adds to the new cassperantd and v.debit_urmator becomes debit_anterior,
        // while the new month's own columns start at 0. A column named here must not be among
        // those above as well, since neither an UPDATE nor an INSERT accepts a column twice.
        for (const char* c : kZeroLunaNoua)
            coloane.push_back({QString::fromLatin1(c), QStringLiteral("0"), {}});
        QStringList seturi, nume, valori;
        // An empty third element means that the same expression serves both cases. A separate one
        // is needed wherever the first mentions t, the row already there, which the INSERT does
        // not have.
        for (const auto& [c, laRand, laRandNou] : coloane) {
            seturi << c + QStringLiteral(" = ") + laRand;
            nume << c;
            valori << (laRandNou.isEmpty() ? laRand : laRandNou);
        }
        // These are $1 to $9, shared by both statements. With $5 true, an active person with 7.5
        // hours a day and 21 working days gets trunc(7.5 * 21 + 0.5) = trunc(158.0) = 158 hours in
        // orelucrate; otherwise the hours start at 0. $7, $8 and $9 decide whether avans,
        // pensiiocupationale and sumacumul carry over.
        const TPgParams argumente{nr(c_.lunaInchisa),          nr(c_.anulInchis),      nr(lunaNoua_),
                                  nr(anulNou_),                logic(c_.initializarePontaj), nr(nou.zileLucratoare),
                                  logic(in.pastrareavans),     logic(nou.pastrezpensii), logic(nou.tipsalarizare == 7)};
        // Rows of the new month that already exist are brought to their starting values here; the
        // INSERT after it adds only the persons who have none, so nobody gets a second row.
        db_.ExecuteParams(v + QStringLiteral("UPDATE ONLY %1salarizare t SET %2 FROM v WHERE t.idpers = v.idpers AND "
                                             "t.luna = $3 AND t.anul = $4")
                                  .arg(p_, seturi.join(QStringLiteral(", "))),
                          argumente);
        db_.ExecuteParams(v + QStringLiteral("INSERT INTO %1salarizare (idpers, luna, anul, %2) SELECT v.idpers, $3, $4, %3 "
                                             "FROM v WHERE NOT EXISTS (SELECT 1 FROM ONLY %1salarizare t WHERE t.idpers = "
                                             "v.idpers AND t.luna = $3 AND t.anul = $4) ORDER BY v.idpers")
                                  .arg(p_, nume.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))),
                          argumente);
    });
    avans();
    pas(QStringLiteral("sporurile lunii noi (pasul 2)"), [&] { TransferSporuri(nou); });
    avans();
    pas(QStringLiteral("retinerile lunii noi (pasul 2)"), [&] { TransferRetineri(); });
    avans();
    pas(QStringLiteral("ajutoarele sociale ale lunii noi (pasul 2)"), [&] {
        // Only persons without a line for the new month get one, so lines already there keep their
        // content.
        db_.ExecuteParams(QStringLiteral("INSERT INTO %1stat_social (idpers, luna, anul) SELECT a.id, $1, $2 FROM "
                                         "ONLY %1ajutor_social a WHERE NOT EXISTS (SELECT 1 FROM ONLY %1stat_social s WHERE "
                                         "s.idpers = a.id AND s.luna = $1 AND s.anul = $2) ORDER BY a.id")
                              .arg(p_),
                          {nr(lunaNoua_), nr(anulNou_)});
    });
    avans();
}

// The order matters: the new month's lines are deleted, the closing month's are carried over, and
// only then are missing ones added. The last two inserts look for an existing line of the new
// month, so run earlier they would give a second line to persons whose own line is about to come
// over.
void DeschidereLuna::TransferSporuri(const LunaNoua& nou)
{
    const QByteArray luna = nr(c_.lunaInchisa), anul = nr(c_.anulInchis), lunaN = nr(lunaNoua_), anulN = nr(anulNou_);
    // Clears what an earlier run may have left, so that the carry-over does not double it. Lines
    // of persons who are no longer in personal stay.
    db_.ExecuteParams(QStringLiteral("DELETE FROM ONLY %1persoanesporuri WHERE luna = $1 AND anul = $2 AND idpers IN "
                                     "(SELECT id FROM ONLY %1personal)")
                          .arg(p_),
                      {lunaN, anulN});
    // Every line of the closing month comes over with the date it was
    // granted; the seniority allowance takes the percent of the person's
    // band (his years as counted now).
    // The band's percent is looked up once for each number of years the
    // people have, not once a person.
    const QString w = QStringLiteral("WITH b AS (SELECT a.ani, %2 AS p FROM (SELECT DISTINCT coalesce(x.vechime_aa, 0) "
                                     "AS ani FROM ONLY %1personal x) a), "
                                     "w AS (SELECT pe.id AS idpers, coalesce(s.tip, 0) >= 1 AS activa, "
                                     "coalesce(pe.orepezi, 0) AS orepezi, b.p FROM ONLY %1personal pe "
                                     "LEFT JOIN ONLY %1sectii s ON s.id = pe.idsectie "
                                     "JOIN b ON b.ani = coalesce(pe.vechime_aa, 0)) ")
                          .arg(p_, TextProcentSporVechime(p_, QStringLiteral("a.ani")));
    // Only the line of the seniority allowance changes its percent, and only when the band gives
    // one: a line at 10 becomes 15 in a band of 15 but stays at 10 when the band gives 0. The
    // hours follow the same rounding as orelucrate and are also filled when trelmax is set, even
    // without the timesheet option.
    db_.ExecuteParams(
        w + QStringLiteral("INSERT INTO %1persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore, "
                           "datamodificarii) "
                           "SELECT l.idpers, l.idspor, $3, $4, CASE WHEN l.idspor = $5 AND w.p <> 0 THEN w.p "
                           "ELSE coalesce(l.procent, 0) END, round(coalesce(l.suma, 0)), CASE WHEN $7 AND w.activa "
                           "THEN trunc(w.orepezi * $6::integer + 0.5) ELSE 0 END, l.datamodificarii "
                           "FROM ONLY %1persoanesporuri l JOIN w ON "
                           "w.idpers = l.idpers WHERE l.luna = $1 AND l.anul = $2 ORDER BY l.id")
                .arg(p_),
        {luna, anul, lunaN, anulN, nr(nou.idsporvechime), nr(nou.zileLucratoare),
         logic(c_.initializarePontaj || c_.trelmax)});
    // A person in a band with a percent who had no seniority line gets one;
    // only when the parameters name an allowance of the catalogue.
    db_.ExecuteParams(
        w + QStringLiteral("INSERT INTO %1persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
                           "SELECT w.idpers, $3, $1, $2, w.p, 0, 0 FROM w WHERE w.p <> 0 AND $3 > 0 AND "
                           "EXISTS (SELECT 1 FROM ONLY %1sporuri s WHERE s.id = $3) AND NOT EXISTS (SELECT 1 FROM "
                           "ONLY %1persoanesporuri n WHERE n.idpers = w.idpers AND n.luna = $1 AND n.anul = $2 AND "
                           "n.idspor = $3) ORDER BY w.idpers")
                .arg(p_),
        {lunaN, anulN, nr(nou.idsporvechime)});
    // Didactic-auxiliary staff with ten years of teaching get the stability
    // allowance at 15 percent when they had no line of it.
    if (nou.idsporfidelitate > 0)
        db_.ExecuteParams(QStringLiteral("INSERT INTO %1persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
                                         "SELECT pe.id, $3, $1, $2, 15, 0, 0 FROM ONLY %1personal pe WHERE "
                                         "coalesce(pe.tipcadru, 0) = 2 AND coalesce(pe.vechima_invatamant_aa, 0) >= 10 "
                                         "AND NOT EXISTS (SELECT 1 FROM ONLY %1persoanesporuri n WHERE n.idpers = pe.id AND "
                                         "n.luna = $1 AND n.anul = $2 AND n.idspor = $3) ORDER BY pe.id")
                              .arg(p_),
                          {lunaN, anulN, nr(nou.idsporfidelitate)});
}

// Replaces the new month's deductions with those of the closing month. A line comes over only if
// its person is still in personal and its kind is still in the catalogue with sepastreaza true; a
// NULL there counts as not kept.
void DeschidereLuna::TransferRetineri()
{
    const QByteArray lunaN = nr(lunaNoua_), anulN = nr(anulNou_);
    // As with the allowances, the new month's lines are removed first, so that a repeated change
    // gives each carried line once.
    db_.ExecuteParams(QStringLiteral("DELETE FROM ONLY %1persoaneretineri WHERE luna = $1 AND anul = $2 AND idpers IN "
                                     "(SELECT id FROM ONLY %1personal)")
                          .arg(p_),
                      {lunaN, anulN});
    // Only the deductions whose kind carries over.
    db_.ExecuteParams(QStringLiteral("INSERT INTO %1persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
                                     "SELECT l.idpers, l.idretinere, $3, $4, coalesce(l.procent, 0), "
                                     "round(coalesce(l.suma, 0)) FROM ONLY %1persoaneretineri l WHERE l.luna = $1 AND "
                                     "l.anul = $2 AND l.idpers IN (SELECT id FROM ONLY %1personal) AND l.idretinere IN "
                                     "(SELECT id FROM ONLY %1retineri WHERE sepastreaza) ORDER BY l.id")
                          .arg(p_),
                      {nr(c_.lunaInchisa), nr(c_.anulInchis), lunaN, anulN});
}

// The closing steps touch tables that InitializareLunaNoua does not write. The parameters script
// comes last, so it finds the new month's rows already in place.
void DeschidereLuna::PasiiDeIncheiere()
{
    pasNou(QString::fromLatin1(kPasul3), 5);
    const QByteArray luna = nr(c_.lunaInchisa), anul = nr(c_.anulInchis), lunaN = nr(lunaNoua_), anulN = nr(anulNou_);
    pas(QStringLiteral("conturile de card ale lunii noi (pasul 3)"), [&] {
        // Each person's account at each bank of the closing month (the last
        // row of a pair), on the new month's row of that pair when there is
        // one; the amounts of the month start at 0.
        const QString sursa = QStringLiteral(
                                  "WITH src AS (SELECT DISTINCT ON (c.idpers, c.idbanca) c.idpers, c.idbanca, "
                                  "coalesce(c.simbol, '') AS simbol, coalesce(c.nr_cont, '') AS nr_cont FROM "
                                  "ONLY %1conturilabanci c JOIN ONLY %1personal p ON p.id = c.idpers WHERE c.luna = $1 AND "
                                  "c.anul = $2 ORDER BY c.idpers, c.idbanca, c.id DESC) ")
                                  .arg(p_);
        // The source takes the highest id of each person and bank, so of rows 4 and 9 for the same
        // pair the account in row 9 carries over, while the target is the pair's lowest id in the
        // new month. IS NOT DISTINCT FROM lets a row without a bank match another without one; a
        // plain = would never match two NULLs.
        db_.ExecuteParams(sursa + QStringLiteral(
                                      ", tinta AS (SELECT DISTINCT ON (t.idpers, t.idbanca) t.id, t.idpers, t.idbanca "
                                      "FROM ONLY %1conturilabanci t WHERE t.luna = $3 AND t.anul = $4 ORDER BY t.idpers, "
                                      "t.idbanca, t.id) UPDATE ONLY %1conturilabanci x SET simbol = src.simbol, nr_cont = "
                                      "src.nr_cont, sumaavans = 0, sumaprima = 0, sumasal13 = 0, sumalichidare = 0, "
                                      "sumastimulent = 0 FROM src JOIN tinta ON tinta.idpers = src.idpers AND "
                                      "tinta.idbanca IS NOT DISTINCT FROM src.idbanca WHERE x.id = tinta.id")
                                      .arg(p_),
                          {luna, anul, lunaN, anulN});
        // Covers the pairs that the UPDATE found no row for, with the same comparison for missing
        // banks; a plain = here would add a row without a bank again on each run.
        db_.ExecuteParams(sursa + QStringLiteral(
                                      "INSERT INTO %1conturilabanci (luna, anul, idpers, idbanca, simbol, nr_cont, "
                                      "sumaavans, sumaprima, sumasal13, sumalichidare, sumastimulent) SELECT $3, $4, "
                                      "src.idpers, src.idbanca, src.simbol, src.nr_cont, 0, 0, 0, 0, 0 FROM src WHERE "
                                      "NOT EXISTS (SELECT 1 FROM ONLY %1conturilabanci t WHERE t.luna = $3 AND t.anul = $4 "
                                      "AND t.idpers = src.idpers AND t.idbanca IS NOT DISTINCT FROM src.idbanca) "
                                      "ORDER BY src.idpers, src.idbanca")
                                      .arg(p_),
                          {luna, anul, lunaN, anulN});
    });
    avans();
    pas(QStringLiteral("declaratiile D100 si D102 (pasul 3)"), [&] {
        // No month in the condition: the amounts are set to 0 in all the rows of the two tables,
        // not only in those of one period.
        for (const char* t : {"d100", "d102"})
            db_.ExecuteDirect(QStringLiteral("UPDATE ONLY %1%2 SET suma_datorata = 0, suma_deductibila = 0, suma_plata = 0, "
                                             "suma_recuperat = 0")
                                  .arg(p_, QLatin1String(t)));
    });
    avans();
    pas(QStringLiteral("golirea tabelelor de lucru (pasul 3)"), [&] {
        // Empties the tables whole, whatever month their rows belong to.
        for (const char* t : {"justificari", "asigurata", "asiguratb", "asiguratc", "asiguratd"})
            db_.ExecuteDirect(QStringLiteral("DELETE FROM ONLY %1%2").arg(p_, QLatin1String(t)));
    });
    avans();
    pas(QStringLiteral("conventiile civile ale lunii noi (pasul 3)"), [&] {
        // The new month's rows are made afresh from dda, one for each of its rows, with 1 day and
        // amounts of 0. Deleting first means that amounts already entered for the new month are
        // not kept and that a repeated change gives no duplicates.
        db_.ExecuteParams(QStringLiteral("DELETE FROM ONLY %1sdda WHERE luna = $1 AND anul = $2").arg(p_), {lunaN, anulN});
        db_.ExecuteParams(QStringLiteral("INSERT INTO %1sdda (idpers, luna, anul, zile, venit, suma_card, sumadeducere, "
                                         "somaj, cas, cass, impozit, salnet, restplata) SELECT d.id, $1, $2, 1, 0, 0, 0, "
                                         "0, 0, 0, 0, 0, 0 FROM ONLY %1dda d ORDER BY d.nume, d.prenume, d.id")
                              .arg(p_),
                          {lunaN, anulN});
    });
    avans();
    pas(QStringLiteral("procentele de calcul din update.xml (pasul 3)"), [&] { ScriptParametri(); });
    avans();
}

void DeschidereLuna::ScriptParametri()
{
    // A missing or blank script is not a failure, so parametriEsuati stays false.
    if (c_.scriptParametri.trimmed().isEmpty())
        return;
    // Its failure undoes it alone; the month change goes on.
    try {
        // A guard inside the open transaction undoes just the script. Without it, one failed
        // statement would leave the whole PostgreSQL transaction aborted, and the final commit
        // could not save the month change.
        TransactionGuard punct(db_);
        // The name replaces ":schema" as plain text, without added quotes, which relies on the
        // check at the start of Ruleaza.
        db_.ExecuteDirect(InlocuiesteText(c_.scriptParametri, QStringLiteral(":schema"), c_.schema, false));
        punct.Commit();
    } catch (const EZSQLException&) {
        // Only errors reported by the database are turned into this flag for the caller; another
        // kind of Exception leaves through pas and stops the month change.
        rezultat_.parametriEsuati = true;
    }
}

}  // namespace monthchange
