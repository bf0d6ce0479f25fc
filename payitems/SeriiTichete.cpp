/*
 * Writes, reads and removes the serial numbers of meal tickets in the tichete table, and shortens
 * a list of them to ranges for printing. A typed start is checked by SerieValida, counted upward
 * by SerieUrmatoare and sent as one comma-joined parameter that replaces the row's former series
 * inside a transaction. Bulk generation is left to a server function, while bulk cancellation is a
 * single delete. The statements use the connection and schema prefix held in dm, and the bulk ones
 * also its current month and year.
 */
#include "payitems/SeriiTichete.h"

#include "payitems/Comune.h"
#include "platform/db/ZConnection.h"
#include "shell/udm.h"

#include <QRegularExpression>
#include <optional>

namespace payitems {

namespace {

// Works on the tail alone, so "AB001234" gives 1234 whatever stands before the last six
// characters.
std::optional<qint64> numarSerie(const QString& serie)
{
    const QString coada = serie.size() > 6 ? serie.right(6) : serie;
    bool ok = false;
    const qint64 n = coada.toLongLong(&ok);
    // toLongLong accepts a sign, so "-00012" would otherwise pass as a number and could join a
    // run.
    if (!ok || coada.isEmpty() || coada.contains(u'-') || coada.contains(u'+') || coada.contains(u' '))
        return std::nullopt;
    return n;
}

QByteArray text(const QString& s) { return s.toUtf8(); }

}  // namespace

QString ComprimaSerii(const QStringList& serii)
{
    QStringList rulari;
    int i = 0;
    while (i < serii.size()) {
        int j = i;
        std::optional<qint64> anterior = numarSerie(serii[i]);
        // The run grows while the next number is exactly one higher: 0001234, 0001235, 0001240
        // become "0001234-0001235, 0001240". A repeated series, or one without a number, ends it.
        while (anterior && j + 1 < serii.size()) {
            const std::optional<qint64> urmator = numarSerie(serii[j + 1]);
            if (!urmator || *urmator != *anterior + 1)
                break;
            anterior = urmator;
            ++j;
        }
        rulari << (j == i ? serii[i] : serii[i] + u'-' + serii[j]);
        i = j + 1;
    }
    return rulari.join(QStringLiteral(", "));
}

bool SerieValida(const QString& serie)
{
    // Eighteen digits stay well below the limit of qint64, so a start that passes here converts
    // without overflow in SerieUrmatoare.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,18}$"));
    return cifre.match(serie).hasMatch();
}

QString SerieUrmatoare(const QString& start, qint64 k)
{
    const QString n = QString::number(start.toLongLong() + k);
    // Puts back the zeros lost in the conversion: "0099" plus 1 is 100, padded to "0100". A number
    // that outgrows the width is kept whole, so "99" plus 1 gives "100".
    return n.size() >= start.size() ? n : n.rightJustified(int(start.size()), u'0');
}

QStringList SeriiRand(int idsalarizare, bool avans)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select serie from %1tichete where idsalarizare = $1 and de_avans = $2 order by id")
            .arg(dm->PrefixSchema),
        {QByteArray::number(idsalarizare), avans ? QByteArray("true") : QByteArray("false")});
    QStringList s;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        s << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    return s;
}

bool GenereazaSeriiRand(int idsalarizare, bool avans, const QString& start, int numar)
{
    const QString s = start.trimmed();
    if (!SerieValida(s))
        return false;
    const QString p = dm->PrefixSchema;
    const QByteArray fel = avans ? QByteArray("true") : QByteArray("false");
    TransactionGuard tranzactie(*dm->db);
    // Not while a generation of the month runs on another workstation.
    BlocheazaLunaFirmei(QStringLiteral("tichete"));
    dm->db->ExecuteParams(QStringLiteral("delete from %1tichete where idsalarizare = $1 and de_avans = $2").arg(p),
                          {QByteArray::number(idsalarizare), fel});
    // In one statement (the series are digits, SerieValida): a series
    // another person holds in the month refuses them all, naming each (the
    // server's check), and the row keeps the series it had.
    QStringList serii;
    // With numar at 0 or below the list stays empty, and the call just removes the old series.
    for (int k = 0; k < numar; ++k)
        serii << SerieUrmatoare(s, k);
    // Ordering by the position k inserts the series in counting order, which SeriiRand expects
    // when it sorts by id.
    dm->db->ExecuteParams(
        QStringLiteral("insert into %1tichete (idsalarizare, serie, de_avans) "
                       "select $1::integer, u.serie, $3::boolean "
                       "from unnest(string_to_array($2, ',')) with ordinality as u(serie, k) order by u.k")
            .arg(p),
        {QByteArray::number(idsalarizare), text(serii.join(u',')), fel});
    tranzactie.Commit();
    return true;
}

bool GenerareSeriiTichete(const QString& dela, const QString& panala, bool avans, const QList<int>& sectii,
                          const QList<int>& persoane, bool dupaOrdine)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select %1generare_serii_tichete($1, $2, $3, $4, $5, $6::integer[], $7::integer[], $8) as final")
            .arg(dm->PrefixSchema),
        {text(dela.trimmed()), text(panala.trimmed()), QByteArray::number(dm->LunaCurenta),
         QByteArray::number(dm->AnulCurent), avans ? QByteArray("true") : QByteArray("false"),
         text(TablouIntregi(sectii)), text(TablouIntregi(persoane)),
         dupaOrdine ? QByteArray("ordine") : QByteArray("nume")});
    // A boolean comes back as the text "t"; a null reads as an empty text and so counts as false,
    // like a result without rows.
    return PQntuples(r.get()) > 0 && QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
}

int AnuleazaSeriiTichete(bool avans, const QList<int>& sectii, const QList<int>& persoane)
{
    // Persons and sections are joined by "or", so a person named in both lists is still deleted
    // once, and an empty list selects nobody.
    const QString p = dm->PrefixSchema;
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("delete from %1tichete t using %1salarizare s, %1personal pe "
                       "where s.id = t.idsalarizare and pe.id = s.idpers and s.luna = $1 and s.anul = $2 "
                       "and t.de_avans = $3 and (s.idpers = any($4::integer[]) or pe.idsectie = any($5::integer[]))")
            .arg(p),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent),
         avans ? QByteArray("true") : QByteArray("false"), text(TablouIntregi(persoane)), text(TablouIntregi(sectii))});
    return RowsAffectedOf(r);
}

}  // namespace payitems
