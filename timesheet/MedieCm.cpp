/*
 * Asks the server for the medical-leave average and turns its one-row answer into a MedieCm. Both
 * averages pass through citeste, so a stored window and one held in memory are read alike. A
 * window from CitesteFereastra can be altered slot by slot and handed to MedieFereastra.
 */
#include "timesheet/MedieCm.h"

#include "shell/udm.h"

#include <QStringList>

namespace timesheet {

namespace mediecm {

MedieCm citeste(const TPgResult& r)
{
    PGresult* res = r.get();
    MedieCm m;
    // With no row the result keeps its zero defaults.
    if (PQntuples(res) == 0)
        return m;
    // A null arrives from libpq as empty text, which toLongLong turns into 0.
    m.baza = QByteArray(PQgetvalue(res, 0, PQfnumber(res, "bazacm"))).toLongLong();
    m.zile = QByteArray(PQgetvalue(res, 0, PQfnumber(res, "zilecm"))).toLongLong();
    // The server's average serves only as a flag: at zero, medie stays at its default even when
    // baza and zile are filled.
    const Currency medie = Currency::FromString(QString::fromLatin1(PQgetvalue(res, 0, PQfnumber(res, "mediecm"))));
    // The server's quotient, exactly: its text is cut at some decimals.
    if (medie != Currency(0) && m.zile != 0)
        m.medie = Exact(static_cast<long long>(m.baza)) / Exact(static_cast<long long>(m.zile));
    return m;
}

// Writes one field of every slot as a PostgreSQL array literal, in slot order, so that arrays
// built from the same window match index by index.
template <class T>
QByteArray tablou(const FereastraCm& f, T LunaStagiu::*camp)
{
    QStringList v;
    for (const LunaStagiu& l : f)
        v << QString::number(l.*camp);
    return (u'{' + v.join(u',') + u'}').toUtf8();
}

}  // namespace mediecm


MedieCm MedieCurenta(int idpers)
{
    return mediecm::citeste(dm->db->ExecuteParams(
        QStringLiteral("select * from %1calcul_mediecocm($1::integer, $2::integer, $3::integer)").arg(dm->PrefixSchema),
        {QByteArray::number(idpers), QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)}));
}

MedieCm MedieFereastra(const FereastraCm& f)
{
    return mediecm::citeste(dm->db->ExecuteParams(
        QStringLiteral("select * from %1calcul_mediecocm_fereastra($1::integer[], $2::integer[], $3::integer)")
            .arg(dm->PrefixSchema),
        {mediecm::tablou(f, &LunaStagiu::bazacm), mediecm::tablou(f, &LunaStagiu::zc), QByteArray::number(dm->AnulCurent)}));
}

std::optional<FereastraCm> CitesteFereastra(int idpers)
{
    QStringList coloane;
    for (int k = 1; k <= 12; ++k)
        coloane << QStringLiteral("luna%1, anul%1, zc%1, zl%1, bazacm%1").arg(k);
    // Should an employee have several base rows, the lowest id wins.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select %1 from %2bazacalcul where idpers = $1 order by id limit 1")
            .arg(coloane.join(QStringLiteral(", ")), dm->PrefixSchema),
        {QByteArray::number(idpers)});
    PGresult* res = r.get();
    if (PQntuples(res) == 0)
        return std::nullopt;
    const auto v = [res](int col) { return QByteArray(PQgetvalue(res, 0, col)).toLongLong(); };
    FereastraCm f{};
    // Relies on the five columns per slot in the order selected above: for k = 2 (luna3), zc is
    // column 12.
    for (int k = 0; k < 12; ++k)
        f[size_t(k)] = {int(v(5 * k)), int(v(5 * k + 1)), int(v(5 * k + 2)), int(v(5 * k + 3)), v(5 * k + 4)};
    return f;
}

}  // namespace timesheet
