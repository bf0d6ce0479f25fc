/*
 * Loads one employee's month figures into memory, recomputes bases and taxes there and writes them
 * back to salarizare. Incarca comes first: it sets the employee, the open months and the rates,
 * and makes the one-row temporary table that Salveaza updates. Between the two, callers change
 * Valori, and the recomputations work on Valori and Procent without touching the database. When a
 * main-job amount changes, the base has to be recomputed before the tax, because the tax is taken
 * from it.
 */
#include "fiscal/EditorFisa.h"

#include "platform/core/Currency.h"
#include "fiscal/FiseFiscale.h"
#include "platform/db/ZConnection.h"

namespace fiscal {

// The order must follow the enum ColoanaFisa: Salveaza pairs the name at index c with the value at
// index c and adds the month, as in tb_1 or impozit_12.
const char* const kNumeColoaneFisa[kColoaneFisa] = {"tb", "venitnet", "deducere", "sindicat", "venitdebaza", "impozit"};

namespace {

// Puts year and month on one scale, so that neighbouring months differ by 1 across a year end:
// December 2023 is 24288, January 2024 is 24289.
int lunaAn(int an, int luna) { return an * 12 + luna; }

}  // namespace

// Months count from 1 here, while Valori and Deschise count from 0; a number outside 1 to 12 gives
// an empty text.
QString NumeLuna(int luna)
{
    static const char* const n[12] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                      "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    return luna >= 1 && luna <= 12 ? QString::fromLatin1(n[luna - 1]) : QString();
}

// Whole months are compared, so a partly worked month is open. Hired 15 March 2024 and left 2
// October 2024, months 3 to 10 of 2024 are open and none of 2023. An invalid date sets no bound on
// its side.
std::array<bool, 12> LuniDeschise(int anul, const QDate& angajare, const QDate& plecare)
{
    std::array<bool, 12> d{};
    for (int m = 1; m <= 12; ++m) {
        const int x = lunaAn(anul, m);
        d[size_t(m - 1)] = !(angajare.isValid() && x < lunaAn(angajare.year(), angajare.month())) &&
                           !(plecare.isValid() && x > lunaAn(plecare.year(), plecare.month()));
    }
    return d;
}

qint64 ImpozitLunar(qint64 baza, qint64 procentMiimi)
{
    // base x p / 100 + 0.5 with p = procentMiimi / 1000: (base x procentMiimi
    // + 50000) / 100000, cut toward zero as C++ division does.
    return (baza * procentMiimi + 50000) / 100000;
}

EditorFisa::EditorFisa(TZConnection& db, const QString& prefix, int anul, bool altVenit)
    : db_(db), prefix_(prefix), anul_(anul), altVenit_(altVenit)
{
}

// Defined here because the header only declares TabelTemporar, and the unique_ptr needs the
// complete type to delete it.
EditorFisa::~EditorFisa() = default;

void EditorFisa::Incarca(int idpers)
{
    idpers_ = idpers;
    // The loops below fill open months and months with a rate only, so values of a previously
    // loaded employee would otherwise stay behind.
    Valori = {};
    Procent = {};
    const TPgResult p = db_.ExecuteParams(
        QStringLiteral("select coalesce(nume, '') || ' ' || coalesce(prenume, ''), dataangajarii, dataplecarii, "
                       "tipvenitff2 from %1personal where id = $1")
            .arg(prefix_),
        {QByteArray::number(idpers)});
    if (PQntuples(p.get()) == 0)
        throw std::runtime_error("Salariatul nu mai exista!");
    Persoana = TextCelula(p, 0, 0);
    // A NULL date arrives as an empty text and parses to an invalid QDate, which LuniDeschise
    // treats as no bound.
    Deschise = LuniDeschise(anul_, QDate::fromString(TextCelula(p, 0, 1), Qt::ISODate),
                            QDate::fromString(TextCelula(p, 0, 2), Qt::ISODate));
    TipVenit = TextCelula(p, 0, 3).isEmpty() ? std::nullopt : std::optional<int>(TextCelula(p, 0, 3).toInt());
    QStringList deschise;
    for (int m = 1; m <= 12; ++m)
        if (Deschise[size_t(m - 1)])
            deschise << QString::number(m);
    // A PostgreSQL array literal such as {3,4,5}. With no open month it is {}, and the insert and
    // the select below then touch no row.
    const QByteArray luni = (u'{' + deschise.join(u',') + u'}').toUtf8();
    // One row per person and month: a second workstation that added the
    // row first wins, and its row is read.
    db_.ExecuteParams(QStringLiteral("insert into %1salarizare (idpers, luna, anul, tb, venitnet, deducere, venitdebaza, "
                                     "impozit) select $1, m, $2, 0, 0, 0, 0, 0 from unnest($3::integer[]) m "
                                     "on conflict (idpers, luna, anul) do nothing")
                          .arg(prefix_),
                      {QByteArray::number(idpers), QByteArray::number(anul_), luni});
    const TPgResult s = db_.ExecuteParams(
        QStringLiteral("select luna, round(coalesce(tb, 0)), round(coalesce(venitnet, 0)), round(coalesce(deducere, 0)), "
                       "round(coalesce(altededuceri, 0)), round(coalesce(venitdebaza, 0)), round(coalesce(impozit, 0)) "
                       "from %1salarizare where idpers = $1 and anul = $2 and luna = any($3::integer[])")
            .arg(prefix_),
        {QByteArray::number(idpers), QByteArray::number(anul_), luni});
    // The amounts were rounded in the query because toLongLong gives 0 for a text with decimals.
    // The month comes from the open list, so m stays within 0 to 11.
    for (int i = 0; i < PQntuples(s.get()); ++i) {
        const size_t m = size_t(TextCelula(s, i, 0).toInt() - 1);
        auto v = [&](int c) { return std::optional<qint64>(TextCelula(s, i, c).toLongLong()); };
        Valori[m][cTb] = v(1);
        Valori[m][cImpozit] = v(6);
        // For other income the net column shows venitdebaza, and deduction and cSindicat stay
        // empty. For the main job cSindicat carries altededuceri.
        if (altVenit_) {
            Valori[m][cVenitNet] = v(5);
            Valori[m][cVenitDeBaza] = v(5);
        } else {
            Valori[m][cVenitNet] = v(2);
            Valori[m][cDeducere] = v(3);
            Valori[m][cSindicat] = v(4);
            Valori[m][cVenitDeBaza] = v(5);
        }
    }
    const TPgResult r = db_.ExecuteParams(
        QStringLiteral("select luna, procentimpozit from %1parametri where anul = $1 and procentimpozit is not null")
            .arg(prefix_),
        {QByteArray::number(anul_)});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const int m = TextCelula(r, i, 0).toInt();
        if (m >= 1 && m <= 12)
            Procent[size_t(m - 1)] = Currency::FromString(TextCelula(r, i, 1)).Raw() / 10;
    }
    // The twelve months in fisafiscala, one row.
    QStringList def{QStringLiteral("id serial")};
    for (int m = 1; m <= 12; ++m)
        for (const char* c : kNumeColoaneFisa)
            def << QStringLiteral("%1_%2 int4").arg(QLatin1String(c)).arg(m);
    // The old object must go before the new one is made: its destructor drops the table by name
    // and would take the newly created one with it.
    tabel_.reset();
    tabel_ = std::make_unique<TabelTemporar>(db_, QStringLiteral("fisafiscala"), def.join(u','));
    // Salveaza only updates this table, so its single row has to exist beforehand.
    db_.ExecuteDirect(QStringLiteral("insert into pg_temp.fisafiscala default values"));
}

void EditorFisa::RecalculeazaBaza()
{
    // Empty amounts count as 0, so closed months get a base of 0. Net 3000, deduction 250 and
    // other deductions 30 give 2720.
    for (size_t m = 0; m < 12; ++m)
        Valori[m][cVenitDeBaza] = Valoare(int(m), cVenitNet) - Valoare(int(m), cDeducere) - Valoare(int(m), cSindicat);
}

QStringList EditorFisa::RecalculeazaImpozit()
{
    const ColoanaFisa baza = altVenit_ ? cVenitNet : cVenitDeBaza;
    // The months are checked in a pass of their own, so a missing rate leaves every tax as it was.
    // A month with base 0 needs no rate and gets tax 0; a base of 2720 at 16000 gets 435.
    QStringList faraProcent;
    for (int m = 0; m < 12; ++m)
        if (!Procent[size_t(m)] && Valoare(m, baza) != 0)
            faraProcent << NumeLuna(m + 1);
    if (!faraProcent.isEmpty())
        return faraProcent;
    for (int m = 0; m < 12; ++m)
        Valori[size_t(m)][cImpozit] = ImpozitLunar(Valoare(m, baza), Procent[size_t(m)].value_or(0));
    return {};
}

void EditorFisa::Salveaza()
{
    TransactionGuard tranzactie(db_);
    QStringList atribuiri;
    TPgParams valori;
    for (int m = 0; m < 12; ++m)
        for (int c = 0; c < kColoaneFisa; ++c) {
            const auto& v = Valori[size_t(m)][size_t(c)];
            // An empty figure is stored as NULL here, while the salarizare updates below write it
            // as 0. The parameter number is the list size after the push: tb_1 is $1, impozit_1 is
            // $6, tb_2 is $7.
            valori.push_back(v ? TPgParam(QByteArray::number(*v)) : std::nullopt);
            atribuiri << QStringLiteral("%1_%2 = $%3").arg(QLatin1String(kNumeColoaneFisa[c])).arg(m + 1).arg(valori.size());
        }
    db_.ExecuteParams(QStringLiteral("update pg_temp.fisafiscala set %1").arg(atribuiri.join(u',')), valori);
    for (int m = 0; m < 12; ++m) {
        if (!Deschise[size_t(m)])
            continue;
        auto v = [&](ColoanaFisa c) { return QByteArray::number(Valoare(m, c)); };
        const QByteArray cheie[] = {QByteArray::number(idpers_), QByteArray::number(m + 1), QByteArray::number(anul_)};
        // Other income writes one figure to both venitnet and venitdebaza and leaves deducere and
        // altededuceri of the row as they are.
        if (altVenit_)
            db_.ExecuteParams(QStringLiteral("update %1salarizare set tb = $4, venitnet = $5, venitdebaza = $5, "
                                             "impozit = $6 where idpers = $1 and luna = $2 and anul = $3")
                                  .arg(prefix_),
                              {cheie[0], cheie[1], cheie[2], v(cTb), v(cVenitNet), v(cImpozit)});
        else
            db_.ExecuteParams(QStringLiteral("update %1salarizare set tb = $4, venitnet = $5, deducere = $6, "
                                             "venitdebaza = $7, altededuceri = $8, impozit = $9 "
                                             "where idpers = $1 and luna = $2 and anul = $3")
                                  .arg(prefix_),
                              {cheie[0], cheie[1], cheie[2], v(cTb), v(cVenitNet), v(cDeducere), v(cVenitDeBaza),
                               v(cSindicat), v(cImpozit)});
    }
    // An empty TipVenit sets the column back to NULL.
    if (altVenit_)
        db_.ExecuteParams(QStringLiteral("update %1personal set tipvenitff2 = $2 where id = $1").arg(prefix_),
                          {QByteArray::number(idpers_),
                           TipVenit ? TPgParam(QByteArray::number(*TipVenit)) : std::nullopt});
    tranzactie.Commit();
}

}  // namespace fiscal
