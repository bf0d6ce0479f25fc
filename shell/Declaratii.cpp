/*
 * Prepares what the declaration files need from the database and from their format. RandCap2Lunii
 * and RandA12Lunii both go through RandLunii, which finds or adds the month's row and returns its
 * id. OrdineaStatului numbers the blocks of a statement and leaves the sorting to OrdineaSubNume,
 * which has the server compare the names. The Structura functions each build their field list on
 * the first call and return the same constant list afterwards; the order in a list is the order of
 * the fields in the file.
 */
#include "shell/Declaratii.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "rules/ValoriFisiere.h"
#include "shell/StareFirma.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Makes the month's row of a per-month table unless it is there (0 when it
// is not and the user may not add it); the lock
// (taken only when the row is missing, so that a reader needs none) keeps
// two workstations from adding it twice.
int RandLunii(TZConnection& db, const QString& prefixSchema, const QString& numeTabel, const QString& luna,
              const QString& anul, const QString& coloaneNoi, const QString& valoriNoi, int l, int a)
{
    // The prefix has to end in its separator: it is joined to the table name as it is, and its
    // last character is cut off where the bare schema name is needed.
    const QString tabel = prefixSchema + numeTabel;
    TransactionGuard tr(db);
    // With several rows for a month, the smallest id is taken, so that every caller works on the
    // same one.
    const QString cauta =
        QStringLiteral("select id from %1 where %2 = $1 and %3 = $2 order by id limit 1").arg(tabel, luna, anul);
    TPgResult r = db.ExecuteParams(cauta, {QByteArray::number(l), QByteArray::number(a)});
    if (PQntuples(r.get()) == 0) {
        // Whoever may not add it (a guest, a clerk of other work) sees the
        // month without its row.
        const TPgResult poate = db.ExecuteParams(QStringLiteral("select has_table_privilege($1, 'INSERT')"),
                                                 {tabel.toUtf8()});
        // Nothing has been written up to here, so leaving without a commit loses nothing. Callers
        // must be ready for an id of 0.
        if (QByteArray(PQgetvalue(poate.get(), 0, 0)) != "t")
            return 0;
        BlocheazaLucrarea(db, prefixSchema.chopped(1), numeTabel);
        // The search is repeated under the lock, because another workstation may have added the
        // row between the first search and the lock; without it the month would get a second row.
        r = db.ExecuteParams(cauta, {QByteArray::number(l), QByteArray::number(a)});
    }
    // coloaneNoi and valoriNoi are pasted straight after the two month columns, so each must be
    // empty or begin with a comma, and both must have the same number of items. Empty, they give
    // "(ld, ad) values ($1, $2)" for cap2.
    if (PQntuples(r.get()) == 0)
        r = db.ExecuteParams(QStringLiteral("insert into %1 (%2, %3%4) values ($1, $2%5) returning id")
                                 .arg(tabel, luna, anul, coloaneNoi, valoriNoi),
                             {QByteArray::number(l), QByteArray::number(a)});
    // Found or just added, the result has the id as its first column.
    const int id = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    tr.Commit();
    return id;
}

// Keeps a null name apart from an empty one: JSON null comes out of ->> as an SQL null, which
// PostgreSQL sorts last in ascending order, while an empty text sorts before other names.
QJsonValue Text(const QString& s) { return s.isNull() ? QJsonValue() : QJsonValue(s); }

using C = TDbfFieldDef;
// In a DBF numeric field the width includes the decimal point and the decimals: a width of 8 with
// 2 decimals leaves five digits before the point.
C N(const char* n, int w, int d = 0) { return {QString::fromLatin1(n), 'N', w, d}; }
// The name is copied into a QString, so a temporary buffer may be passed, as StructuraA12 does.
C T(const char* n, int w) { return {QString::fromLatin1(n), 'C', w, 0}; }

}  // namespace

int RandCap2Lunii(TZConnection& db, const QString& prefixSchema, int luna, int anul)
{
    // No further columns are given, so a new row takes the table's own defaults for the rest.
    return RandLunii(db, prefixSchema, QStringLiteral("cap2"), QStringLiteral("ld"), QStringLiteral("ad"), QString(),
                     QString(), luna, anul);
}

int RandA12Lunii(TZConnection& db, const QString& prefixSchema, int luna, int anul)
{
    // The columns that a new row starts with at 0. A row already there is returned as it is, its
    // amounts untouched.
    static const char* const zero[] = {"sumad",   "nrcazit", "nrcaztt", "nrcazrt", "nrcazcc",  "nrppit",
                                       "nrpptt",  "nrpprt",  "nrppcc",  "sumait",  "sumatt",   "sumart",
                                       "sumacc",  "fambpv",  "tsumait", "tsumatt", "tsumart",  "tsumacc",
                                       "tbass",   "tbass_n", "tbass_d", "tbass_s", "casan_cm", "contr_cm",
                                       "impozitzilieri"};
    QString coloane, valori;
    // One loop builds both texts, so names and values stay equal in number: ", sumad, nrcazit"
    // goes with ", 0, 0".
    for (const char* c : zero) {
        coloane += QStringLiteral(", ") + QString::fromLatin1(c);
        valori += QStringLiteral(", 0");
    }
    return RandLunii(db, prefixSchema, QStringLiteral("a12"), QStringLiteral("ln"), QStringLiteral("an"), coloane,
                     valori, luna, anul);
}

// Returns positions, not rows: element k is the index in `randuri` of the row that comes k-th.
// "Pop" followed by "Ana" in one block gives 1, 0.
std::vector<int> OrdineaSubNume(TZConnection& db, const std::vector<RandSubNume>& randuri, CodePage codePage)
{
    // No rows give an empty order and one row gives the single index 0, without a trip to the
    // server.
    if (randuri.size() < 2)
        return std::vector<int>(randuri.size(), 0);
    // The names go to the server as the file writes them (a JSON text
    // escapes every character), so that they are compared in its order of
    // names, the one the statements sort by.
    QJsonArray a;
    // The block and the key are sent as strings and cast to bigint by the query, so that they do
    // not depend on the precision of JSON numbers.
    for (const RandSubNume& r : randuri)
        a.append(QJsonObject{{QStringLiteral("b"), QString::number(r.bloc)},
                             {QStringLiteral("n"), Text(r.nume.isNull() ? r.nume : NumeInFisier(r.nume, codePage))},
                             {QStringLiteral("p"),
                              Text(r.prenume.isNull() ? r.prenume : NumeInFisier(r.prenume, codePage))},
                             {QStringLiteral("k"), QString::number(r.cheie)}});
    // ordinality counts from 1, hence the subtraction to get a vector index. The block comes
    // first, so names are sorted only inside it; rows with equal names go by key, and rows equal
    // in that too keep their order of arrival, which makes the result repeatable.
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select (t.ordinality - 1)::integer from json_array_elements($1::json) with ordinality as t "
                       "order by (t.value->>'b')::bigint, t.value->>'n', t.value->>'p', (t.value->>'k')::bigint, "
                       "t.ordinality"),
        {QJsonDocument(a).toJson(QJsonDocument::Compact)});
    std::vector<int> ordine;
    ordine.reserve(randuri.size());
    for (int i = 0; i < PQntuples(r.get()); ++i)
        ordine.push_back(QByteArray(PQgetvalue(r.get(), i, 0)).toInt());
    return ordine;
}

// Sorts by name within each run of rows with the same serie and leaves the runs in the order they
// came.
std::vector<int> OrdineaStatului(TZConnection& db, const std::vector<RandStat>& randuri, CodePage codePage)
{
    std::vector<RandSubNume> s;
    s.reserve(randuri.size());
    qint64 bloc = 0;
    for (size_t i = 0; i < randuri.size(); ++i) {
        const RandStat& r = randuri[i];
        // A new block starts wherever serie differs from the row before: A, A, B, A gives 0, 0, 1,
        // 2. A serie that comes back later is a block of its own, so the rows must arrive already
        // grouped.
        if (i > 0 && r.serie != randuri[i - 1].serie)
            ++bloc;
        s.push_back({bloc, r.nume, r.prenume, r.cheie});
    }
    return OrdineaSubNume(db, s, codePage);
}

const std::vector<TDbfFieldDef>& StructuraCap1()
{
    // The widths add up to 132, which with the deletion mark of the DBF format makes a record of
    // 133 bytes; changing a width moves every field after it. The 13-digit fields exceed a 32-bit
    // integer.
    static const std::vector<TDbfFieldDef> s = {
        N("LN", 2),   N("AD", 4),  N("CF", 10),  N("CNPA", 13), T("NUME", 30),  N("CNP", 13), N("CNPANT", 13),
        T("TC", 2),   N("NOL", 3), N("NOEL", 3), N("NOS", 3),   N("BC", 10),    N("CID", 8),  N("TA", 1),
        T("REC", 1),  N("NOSST", 3), N("NZSST", 2), N("SB", 10), N("TASCA", 1)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraCap2()
{
    static const std::vector<TDbfFieldDef> s = [] {
        std::vector<TDbfFieldDef> v = {
            N("LD", 2),    N("AD", 4),    T("DEN", 30),   N("CF", 10),   N("CFANT", 10), N("CNPA", 13),
            N("CNPAANT", 13), T("CAEN", 4), T("LOC", 13),  T("STR", 13),  T("NRA", 10),   T("BL", 10),
            T("SC", 4),    T("ET", 2),    T("AP", 4),     T("SECT", 4),  T("JUD", 15),   N("TEL", 9),
            N("FAX", 9),   T("MAIL", 30), T("CPOST", 6),  T("IBAN", 24), T("BANCA", 30), N("FS1", 15),
            N("FS2", 15),  N("CAD1", 10), N("CAD2", 10),  N("TCAD", 10), N("TCID", 10),  N("SSRR", 10),
            N("RP", 10),   N("RI", 10),   N("NA", 6),     N("NI", 6),    N("NTA", 6)};
        // These fields share one type and width. Names such as SC80144REC and RED9394REC already
        // fill the 10 characters that a DBF field name can have.
        for (const char* n : {"SUB80REC", "SUB80RES", "SC80144REC", "SC80144RES", "SUB85REC", "SUB85RES", "SC85144REC",
                              "SC85144RES", "SUB58REC", "SUB58RES", "SUB116REC", "SUB116RES", "RED9394REC",
                              "RED9394RES", "SUB17AREC", "SUB17ARES", "SUB17BREC", "SUB17BRES"})
            v.push_back(N(n, 10));
        // Added after the loop because they follow its fields in the record.
        for (const C& c : {T("NUMEA", 15), T("PREA", 15), T("FUNCTA", 15), T("REC", 1), T("TARA", 3),
                           N("SUB172REC", 10), N("SUB172RES", 10), N("SCA", 10), N("NTASCA", 6), N("TCIDACC", 10)})
            v.push_back(c);
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& StructuraA11()
{
    // Widths differ from StructuraCap1 for fields of the same name: NUME has 29 characters here
    // and 30 there, CNPANT has 1 digit here and 13 there. A value cut for one file does not
    // necessarily fit the other.
    static const std::vector<TDbfFieldDef> s = {
        N("AN", 4),      N("LN", 2),     N("CF", 10),    T("RJ", 3),     N("RN", 5),      N("RA", 4),
        T("NUME", 29),   N("CNP", 13),   N("CM", 1),     N("CV", 1),     N("PE", 1),      N("SOM", 1),
        N("TT", 2),      N("NN", 2),     N("DD", 2),     N("SS", 2),     N("PP", 2),      N("TV", 10),
        N("TVN", 10),    N("TVD", 10),   N("TVS", 10),   N("CASAT", 9),  N("CASTOT", 9),  N("BASS", 9),
        N("CNPA", 13),   N("NORMA", 1),  T("TIPD", 1),   T("TIPR", 1),   T("NUMEANT", 1), N("CNPANT", 1),
        N("PPS", 2),     N("PPD", 2),    N("PPBASS", 2), N("PPFAAMBP", 2), N("FAAMBP", 9), N("PPCAS", 2),
        N("IND_CS", 1),  N("NRZ_CFP", 2)};
    return s;
}

const std::vector<TDbfFieldDef>& StructuraA12()
{
    // The record is put together in stretches, a loop wherever neighbours share a type and width.
    // The stretches follow one another in file order, so a new field belongs at its place in the
    // sequence, not simply with others of its width.
    static const std::vector<TDbfFieldDef> s = [] {
        std::vector<TDbfFieldDef> v = {N("AN", 4),   N("LN", 2),  N("DCZZ", 2), N("DCLL", 2), N("DCAA", 4),
                                       T("DEN", 29), N("CF", 10), T("RJ", 3),   N("RN", 5),   N("RA", 4),
                                       N("NRM", 8, 2)};
        for (const char* n : {"FS", "FSN", "FSD", "FSS", "CASS", "CASAN", "BASS", "CASS145", "CASVIR"})
            v.push_back(N(n, 13));
        v.push_back(N("NRF", 3));
        // Gives B1, F1, C1, then B2, F2, C2, up to C4: the three fields of one number stay
        // together.
        for (const char* n : {"1", "2", "3", "4"}) {
            // The buffer of qPrintable lives until the end of the full expression, long enough for
            // T to copy the name.
            v.push_back(T(qPrintable(QStringLiteral("B") + QLatin1String(n)), 16));
            v.push_back(T(qPrintable(QStringLiteral("F") + QLatin1String(n)), 16));
            v.push_back(T(qPrintable(QStringLiteral("C") + QLatin1String(n)), 35));
        }
        for (const C& c : {N("CNPA", 13), N("CAAMBP", 13), T("A_LOCA", 21), T("A_STR", 21), T("A_NR", 7),
                           T("A_BL", 5), T("A_SC", 4), T("A_ET", 2), T("A_AP", 4), N("TELEFON", 10), T("A_JUD", 3),
                           N("A_SECT", 2), T("E_MAIL", 45), T("TIPD", 1)})
            v.push_back(c);
        for (const char* n : {"NRCAZB", "NRCAZA", "NRCAZP", "NRCAZL", "NRCAZI", "NRCAZC", "NRCAZD", "NRCAZR"})
            v.push_back(N(n, 5));
        for (const char* n : {"NRPPB", "NRPPA", "NRPPP", "NRPPL", "NRPPI", "NRPPC", "NRPPR"})
            v.push_back(N(n, 6));
        for (const char* n : {"SUMAB", "SUMAA", "SUMAP", "SUMAL", "SUMAI", "SUMAC", "SUMAD", "SUMAR"})
            v.push_back(N(n, 12));
        // PCAMBP, 5 wide with 3 decimals, has one digit before the point, so it holds at most
        // 9.999.
        for (const C& c : {T("CODCAEN", 4), N("TPP", 6), N("PCAMBP", 5, 3), N("TPPA", 6), N("CASS145A", 13),
                           N("PFAAMBP", 13)})
            v.push_back(c);
        for (const char* n : {"NRCAZIT", "NRCAZTT", "NRCAZRT", "NRCAZCC"})
            v.push_back(N(n, 5));
        for (const char* n : {"NRPPIT", "NRPPTT", "NRPPRT", "NRPPCC"})
            v.push_back(N(n, 6));
        for (const char* n : {"SUMAIT", "SUMATT", "SUMART", "SUMACC"})
            v.push_back(N(n, 12));
        v.push_back(N("FAMBPV", 13));
        v.push_back(N("DATORAT", 1));
        // Kept apart from the loop over the names without the leading T, since FAMBPV and DATORAT
        // stand between the two groups.
        for (const char* n : {"TSUMAIT", "TSUMATT", "TSUMART", "TSUMACC"})
            v.push_back(N(n, 12));
        for (const char* n : {"TBASS", "TBASS_N", "TBASS_D", "TBASS_S", "CASAN_CM", "CONTR_CM"})
            v.push_back(N(n, 13));
        return v;
    }();
    return s;
}

const std::vector<TDbfFieldDef>& StructuraViramente()
{
    static const std::vector<TDbfFieldDef> s = [] {
        std::vector<TDbfFieldDef> v;
        // All 38 fields are whole numbers of 15 digits, so the list needs only names; the record
        // has 570 bytes of data. Amounts with decimals have to be rounded before they are written.
        for (const char* n :
             {"SAL_INCADR", "ODIHNA",    "CMU",       "CMA",       "PRIME",     "SPORURI",    "ALTE_DR",   "PLO",
              "CUMUL",      "BAZASOMAJ1", "BAZASOMAJ2", "BAZAGAR",  "BAZACAS1",  "BAZACAS2",   "BAZACAS3",  "PLUSBAZA1",
              "PLUSBAZA2",  "PLUSBAZA3", "BAZASANATA", "BAZAFAMBP", "SUMACMR",  "SUMACMRU",   "BAZACCI",   "PRESTATII",
              "BAZAHANDIC", "BAZAITM",   "SOM_ANG",   "CAS_ANG",   "SAN_ANG",   "IMP_ANG",    "CAS_COL",   "SAN_COL",
              "IMP_COL",    "CARD_LICH", "CARD_PRIMA", "CARD_AVANS", "CARD_S13", "RETINERI"})
            v.push_back(N(n, 15));
        return v;
    }();
    return s;
}

