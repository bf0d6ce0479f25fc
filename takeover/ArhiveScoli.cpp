/*
 * Moves month figures from fixed-length DOS records into the salarizare table. Verifica opens the
 * files, keeps them in Date and indexes personal.dat by employee number; Scrie works from that
 * state, so Verifica has to succeed first, and with an empty index no employee is matched. For
 * each employee of the company, Scrie goes from the number to the personal.dat record, and with
 * the person key found there to ff1.dat and the archives. The rows are committed together at the
 * end.
 */
#include "takeover/ArhiveScoli.h"

#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "takeover/PreluareDos.h"

#include <QFileInfo>
#include <QHash>
#include <QVariant>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace takeover {

QString NumeArhivaLunii(int luna) { return QStringLiteral("arhiva%1.dat").arg(luna, 2, 10, QLatin1Char('0')); }

namespace {

// personal.dat: the employee number (16 bits) and the person key.
constexpr int kMarcaPersonal = 5, kCheiePersonal = 731;
// ff1.dat: the person key; the month blocks of 78 bytes from 128 + 78·m.
constexpr int kCheieFf1 = 148, kBlocLuna = 78, kInceputBlocuri = 128;
// An archive: the base salary, the four gross parts, the person key.
constexpr int kSalBaza = 647, kCheieArhiva = 731;
constexpr std::array<int, 4> kPartiBrut{559, 672, 676, 707};

}  // namespace

struct ArhiveScoli::Date {
    QString dosar;
    int luna = 0;
    DosRecordFile personal, ff1;
    // Thirteen places let the month number serve as the index; place 0 stays empty.
    std::array<std::optional<DosRecordFile>, 13> arhive;  // by month; none when missing
    // The first personal.dat record of each employee number.
    QHash<int16_t, int> dupaMarca;
};

ArhiveScoli::ArhiveScoli(const QString& dosar, int luna) : d_(std::make_unique<Date>())
{
    d_->dosar = dosar;
    // Month 0 becomes 1 and month 15 becomes 12, which keeps every later index into the archives
    // within range.
    d_->luna = qBound(1, luna, 12);
}

// Defined here because the unique_ptr needs the complete Date to destroy it, and the header only
// declares that type.
ArhiveScoli::~ArhiveScoli() = default;

QStringList ArhiveScoli::Verifica()
{
    Date& d = *d_;
    auto deschide = [&](DosRecordFile& f, const QString& nume, int marime) {
        if (!f.Deschide(d.dosar, nume))
            throw EroarePreluare(f.Mesaj());
        CereInregistrariIntregi(f, marime);
    };
    deschide(d.personal, QStringLiteral("personal.dat"), kInregistrarePersonalScoli);
    deschide(d.ff1, QStringLiteral("ff1.dat"), kInregistrareFf1Scoli);
    QStringList lipsa;
    for (int m = 1; m <= d.luna; ++m) {
        DosRecordFile f;
        const QString nume = NumeArhivaLunii(m);
        if (!f.Deschide(d.dosar, nume)) {
            // Not there at all: the month keeps only the fiscal figures.
            // A file that is there but cannot be read stops the run.
            if (QFileInfo::exists(f.Cale()))
                throw EroarePreluare(f.Mesaj());
            lipsa << f.Cale();
            continue;
        }
        CereInregistrariIntregi(f, kInregistrarePersonalScoli);
        // Stored only after the record check, so a filled place means a file of whole records.
        d.arhive[size_t(m)] = std::move(f);
    }
    d.dupaMarca.clear();
    const int n = d.personal.Inregistrari(kInregistrarePersonalScoli);
    for (int i = 0; i < n; ++i) {
        const int16_t marca = Int16(d.personal.Inregistrare(kInregistrarePersonalScoli, i), kMarcaPersonal);
        // QHash::insert would replace the earlier entry. With number 17 in records 4 and 9, the
        // index keeps 4.
        if (!d.dupaMarca.contains(marca))
            d.dupaMarca.insert(marca, i);  // the first record of a number counts
    }
    return lipsa;
}

SumarArhive ArhiveScoli::Scrie(TZConnection& db, const QString& schema, int anul,
                               const std::function<void(int, int, const QString&)>& progres)
{
    Date& d = *d_;
    // The schema name becomes part of the SQL text, since an identifier cannot be a bound
    // parameter; it is therefore checked here and quoted below.
    if (!IsValidSchemaName(schema))
        throw EroarePreluare(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(schema));
    const QString s = QuoteIdent(schema) + u'.';
    auto exec = [&](const QString& sql, const QVariantList& v) {
        TPgParams p;
        for (const QVariant& x : v)
            p.push_back(pgtext::FromVariant(x));
        return db.ExecuteParams(sql, p);
    };

    // One statement per set of columns a month row gets: the archive's
    // (base salary), the fiscal sheet's (with the gross total when the
    // archive has the employee too), both, or none (the row only made).
    // The row of the person and month is added or, when it exists, updated.
    auto instructiune = [&](bool arhiva, bool fiscal) {
        // The column order is a contract with the loop below, which appends its values in the same
        // order. With only the fiscal sheet the columns are the three keys, venitnet, deducere,
        // venitdebaza and impozit, bound as $1 to $7.
        QStringList coloane{"idpers", "luna", "anul"};
        if (arhiva)
            coloane << QStringLiteral("salbaza") << QStringLiteral("salbazalucrat");
        if (arhiva && fiscal)
            coloane << QStringLiteral("tb");
        if (fiscal)
            coloane << QStringLiteral("venitnet") << QStringLiteral("deducere") << QStringLiteral("venitdebaza")
                    << QStringLiteral("impozit");
        QStringList valori, actualizari;
        for (int i = 0; i < coloane.size(); ++i) {
            valori << QStringLiteral("$%1").arg(i + 1);
            // The first three columns are the conflict key, so only those after them are updated.
            // The conflict clause needs a unique index on exactly these three.
            if (i >= 3)
                actualizari << QStringLiteral("%1 = excluded.%1").arg(coloane[i]);
        }
        return QStringLiteral("insert into %1salarizare (%2) values (%3) on conflict (idpers, luna, anul) do %4")
            .arg(s, coloane.join(u','), valori.join(u','),
                 actualizari.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("update set ") + actualizari.join(u','));
    };
    // The position is 2 for an archive record plus 1 for a fiscal record: archive alone is 2, both
    // together 3. The choice at the end of the month loop relies on this order.
    const std::array<QString, 4> sql{instructiune(false, false), instructiune(false, true), instructiune(true, false),
                                     instructiune(true, true)};

    SumarArhive sumar;
    // Follows the work from step to step, so that an error message can name the employee and month
    // it stopped at.
    QString loc = QStringLiteral("citirea salariatilor");
    TransactionGuard tranzactie(db);
    try {
        const TPgResult pers = exec(
            QStringLiteral("select id, coalesce(marca, ''), coalesce(nume, ''), coalesce(prenume, '') from %1personal "
                           "order by nume, prenume, id")
                .arg(s),
            {});
        const int total = PQntuples(pers.get());
        for (int i = 0; i < total; ++i) {
            auto camp = [&](int c) { return QString::fromUtf8(PQgetvalue(pers.get(), i, c)); };
            const int idpers = camp(0).toInt();
            const QString marcaText = camp(1), numeComplet = camp(2).trimmed() + u' ' + camp(3).trimmed();
            if (progres)
                progres(i, total, numeComplet);
            // The files keep the number in 16 bits: a number they cannot
            // hold, or no number at all, finds no record and is named.
            bool numar = false;
            const qlonglong marca = marcaText.trimmed().toLongLong(&numar);
            if (!numar) {
                sumar.observatii << QStringLiteral("%1 (marca \"%2\"): marca nu este un numar, nu s-a preluat")
                                        .arg(numeComplet, marcaText);
                continue;
            }
            // The range is tested before the number is narrowed. Cast directly, 40000 would turn
            // into -25536 and could match another employee's record.
            if (marca < std::numeric_limits<int16_t>::min() || marca > std::numeric_limits<int16_t>::max()) {
                sumar.observatii << QStringLiteral("%1 (marca %2): marca nu incape in fisierele DOS (cel mult %3), "
                                                   "nu s-a preluat")
                                        .arg(numeComplet, marcaText.trimmed())
                                        .arg(std::numeric_limits<int16_t>::max());
                continue;
            }
            const auto gasit = d.dupaMarca.constFind(int16_t(marca));
            if (gasit == d.dupaMarca.constEnd()) {
                sumar.observatii << QStringLiteral("%1 (marca %2): nu este in %3").arg(numeComplet, marcaText.trimmed(), d.personal.Cale());
                continue;
            }
            const int32_t cheie = Int32(d.personal.Inregistrare(kInregistrarePersonalScoli, *gasit), kCheiePersonal);
            // Looked up once per employee, because a single ff1.dat record holds the blocks of all
            // months; the archives are searched again for each month.
            const std::optional<int> iFf1 = d.ff1.Cauta(kInregistrareFf1Scoli, kCheieFf1, cheie);
            const QByteArray ff1 = iFf1 ? d.ff1.Inregistrare(kInregistrareFf1Scoli, *iFf1) : QByteArray();
            // December first, as the school edition's own program went.
            for (int m = d.luna; m >= 1; --m) {
                loc = QStringLiteral("%1 (marca %2), luna %3").arg(numeComplet, marcaText.trimmed()).arg(m);
                QVariantList v{idpers, m, anul};
                // Stays empty both when the month has no archive file and when the archive does
                // not contain this person key.
                std::optional<QByteArray> arhiva;
                if (const auto& f = d.arhive[size_t(m)])
                    if (const std::optional<int> j = f->Cauta(kInregistrarePersonalScoli, kCheieArhiva, cheie))
                        arhiva = f->Inregistrare(kInregistrarePersonalScoli, *j);
                if (arhiva) {
                    const qint64 baza = Int32(*arhiva, kSalBaza);
                    // The same amount fills salbaza and salbazalucrat.
                    v << baza << baza;
                }
                if (iFf1) {
                    // The gross total is added only when both sources exist, just as the statement
                    // has the tb column only then; otherwise the values would no longer line up
                    // with the placeholders.
                    if (arhiva) {
                        // Summed in 64 bits, so four large 32-bit parts cannot overflow.
                        qint64 tb = 0;
                        for (int o : kPartiBrut)
                            tb += Int32(*arhiva, o);
                        v << tb;
                    }
                    // For March the block starts at 128 + 78 * 3 = 362, and the four values are
                    // read at 362, 366, 374 and 378: net income, deduction, taxable base and tax.
                    // The four bytes at block offset 8 are skipped.
                    const int bloc = kInceputBlocuri + kBlocLuna * m;
                    for (int o : {0, 4, 12, 16})
                        v << qint64(Int32(ff1, bloc + o));
                }
                exec(sql[size_t((arhiva ? 2 : 0) + (iFf1 ? 1 : 0))], v);
                ++sumar.randuri;
            }
            ++sumar.angajati;
        }
        if (progres)
            progres(total, total, QString());
        // Comes after the last progress call, so an exception raised there still leaves the
        // transaction uncommitted.
        tranzactie.Commit();
    }
    catch (const EroarePreluare&) {
        // Already carries its own message, so it passes unchanged; the general handler below would
        // wrap it a second time.
        throw;
    }
    catch (const std::exception& e) {
        throw EroarePreluare(QStringLiteral("Preluarea s-a oprit la %1:\n%2").arg(loc, QString::fromUtf8(e.what())) +
                             MesajNimicPreluat());
    }
    return sumar;
}

}  // namespace takeover
