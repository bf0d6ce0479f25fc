#include "monthchange/BancaDate.h"

#include "components/uBzip2.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "platform/sys/Process.h"
#include "shell/Functii.h"
#include "shell/Setari.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <deque>
#include <future>
#include <stdexcept>

namespace monthchange {

namespace {

const QRegularExpression& SchemaFirma()
{
    static const QRegularExpression re(QStringLiteral("^salarii[0-9]{4,}$"));
    return re;
}

// What pg_dump writes last when a dump is whole.
const QByteArray kDumpComplet("-- PostgreSQL database dump complete");

// Rows of one INSERT in the dump.
constexpr int kRanduriPeInsert = 1000;

// Follows a text file while another program writes it and compresses it in
// pieces, each one bzip2 stream, on several threads at once; the streams
// reach the archive in the text's order. Memory stays bounded: a few pieces
// a thread at most are in hand.
class ComprimareInParalel {
public:
    ComprimareInParalel(const Tbzip2& compresor, const QString& text, QIODevice& arhiva)
        : compresor_(compresor), text_(text), arhiva_(arhiva),
          fire_(std::max(1, QThread::idealThreadCount()))
    {
        deschisa_ = text_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ComprimareInParalel() { Opreste(); }

    bool Deschisa() const { return deschisa_; }

    // Compresses the whole pieces written so far; `sfarsit`: the text is
    // complete, its last piece goes too and every stream is written.
    // Raises on an error of bzip2, of reading or of writing.
    void Urmeaza(bool sfarsit)
    {
        ScrieGata(false);
        for (;;) {
            const qint64 ramas = text_.size() - text_.pos();
            if (ramas <= 0 || (!sfarsit && ramas < kBucata))
                break;
            // Not too many pieces in hand: wait for the oldest.
            while (qsizetype(lucru_.size()) >= 2 * fire_)
                ScrieUna();
            QByteArray bucata = text_.read(std::min(ramas, kBucata));
            if (bucata.isEmpty())
                throw std::runtime_error("citirea fisierului temporar a esuat");
            lucru_.push_back(std::async(std::launch::async, [this, b = std::move(bucata)] {
                return compresor_.ComprimaBloc(b.constData(), b.size());
            }));
            ScrieGata(false);
        }
        if (sfarsit)
            ScrieGata(true);
    }

    // Waits for the pieces in hand and drops them (a failed backup).
    void Opreste()
    {
        for (auto& f : lucru_)
            if (f.valid())
                f.wait();
        lucru_.clear();
    }

private:
    static constexpr qint64 kBucata = 4 * 1024 * 1024;

    void ScrieUna()
    {
        std::future<QByteArray> urmatoarea = std::move(lucru_.front());
        lucru_.pop_front();
        const QByteArray z = urmatoarea.get();
        if (arhiva_.write(z) != z.size())
            throw std::runtime_error(arhiva_.errorString().toStdString());
    }

    // The finished streams at the front (all of them when `tot`).
    void ScrieGata(bool tot)
    {
        while (!lucru_.empty()
               && (tot || lucru_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            ScrieUna();
    }

    const Tbzip2& compresor_;
    QFile text_;
    QIODevice& arhiva_;
    const int fire_;
    bool deschisa_ = false;
    std::deque<std::future<QByteArray>> lucru_;
};

}  // namespace

const QStringList& ColoaneFirmaArhiva()
{
    static const QStringList c = {
        "numefirma", "directorgeneral", "contabilsef", "judet", "strada", "nr", "codpostal", "bloc", "scara",
        "etaj", "apartament", "telefon", "email", "localitate", "registrucomertului", "cui", "luna", "anul",
        "sector", "ziualichidarii", "lichidareainluna", "codtara", "b1", "f1", "c1", "b2", "c2", "b3", "f3",
        "c3", "f2", "prefix", "sufix"};
    return c;
}

QString NumeArhiva(const QString& numeFirma, int luna, int anul)
{
    QString nume = numeFirma;
    for (QChar& c : nume)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c == u'\0')
            c = u'_';
    return QStringLiteral("salarizare-%1-%2-%3.kelbo")
        .arg(nume)
        .arg(luna, 2, 10, QChar(u'0'))
        .arg(anul, 4, 10, QChar(u'0'));
}

QString CalePgDump()
{
    const QString configurat = CitesteConfigurare(QStringLiteral("pg_dump"), QString()).trimmed();
    if (!configurat.isEmpty())
        return configurat;
    return QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
}

QByteArray AntetArhiva(const QString& schema, const QStringList& valori)
{
    const QStringList& coloane = ColoaneFirmaArhiva();
    QString t = QStringLiteral("--") + schema + QStringLiteral("\r\nupdate scheme_salarii set ");
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        if (i > 0)
            t += QStringLiteral("', ");
        t += coloane[i] + (i == 0 ? QStringLiteral(" ='") : QStringLiteral(" = '"))
             + EscapeazaSql(i < valori.size() ? valori[i] : QString());
    }
    t += QStringLiteral("' where id = \r\n--");
    return t.toUtf8();
}

// ---- backup ---------------------------------------------------------------------

QString ScrieArhiva(TZConnection& db, const QString& schema, int idFirma, const ConexiuneDump& c, const QString& cale,
                    Tbzip2& compresor, const std::function<void()>& asteptare)
{
    if (!SchemaFirma().match(schema).hasMatch())
        return QStringLiteral("Schema %1 nu este a unei firme.").arg(schema);
    if (c.pgDump.isEmpty())
        return QStringLiteral("Programul pg_dump nu este instalat si nici configurat (app.ini, sectiunea "
                              "[Configurari], cheia pg_dump).");
    if (!QFileInfo(c.pgDump).isAbsolute())
        return QStringLiteral("Programul pg_dump \"%1\" nu este dat cu calea completa (app.ini, sectiunea "
                              "[Configurari], cheia pg_dump).")
            .arg(c.pgDump);

    // The company row, each value as text (an empty value for NULL).
    QStringList select;
    for (const QString& col : ColoaneFirmaArhiva())
        select << QStringLiteral("coalesce(%1::text, '')").arg(col);
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select %1 from public.scheme_salarii where id = $1").arg(select.join(QStringLiteral(", "))),
        {QByteArray::number(idFirma)});
    if (PQntuples(r.get()) != 1)
        return QStringLiteral("Firma curenta nu mai exista.");
    QStringList valori;
    for (int i = 0; i < PQnfields(r.get()); ++i)
        valori << QString::fromUtf8(PQgetvalue(r.get(), 0, i));

    QTemporaryFile text(QDir::temp().filePath(QStringLiteral("zeltXXXXXX")));
    if (!text.open())
        return QStringLiteral("Nu pot crea fisierul temporar: %1").arg(text.errorString());
    if (text.write(AntetArhiva(schema, valori)) < 0 || !text.flush())
        return QStringLiteral("Nu pot scrie fisierul temporar: %1").arg(text.errorString());

    // The block size is chosen (the countdown) before the dump begins: the
    // text is compressed while pg_dump still writes it.
    compresor.Numara();
    QSaveFile arhiva(cale);
    if (!arhiva.open(QIODevice::WriteOnly))
        return QStringLiteral("Nu pot crea fisierul %1: %2").arg(cale, arhiva.errorString());
    ComprimareInParalel comprimare(compresor, text.fileName(), arhiva);
    if (!comprimare.Deschisa())
        return QStringLiteral("Nu pot citi fisierul temporar: %1").arg(text.fileName());

    ProcessOptions o;
    o.standardOutputFile = text.fileName();
    QString eroareComprimare;
    o.whileWaiting = [&] {
        if (eroareComprimare.isEmpty()) {
            try {
                comprimare.Urmeaza(false);
            } catch (const std::exception& e) {
                // Told once pg_dump has ended: it is not left half way.
                eroareComprimare = QString::fromUtf8(e.what());
            }
        }
        if (asteptare)
            asteptare();
    };
    // The database name goes through the environment: on the command line a
    // name holding "=" would be read as connection options.
    o.environment << QStringLiteral("PGDATABASE=") + c.baza;
    if (!c.parola.isEmpty())
        o.environment << QStringLiteral("PGPASSWORD=") + c.parola;
    // Rows go a thousand to an INSERT: the column list is written once for
    // them, not once a row.
    QStringList a = {QStringLiteral("--data-only"), QStringLiteral("--column-inserts"),
                     QStringLiteral("--rows-per-insert=") + QString::number(kRanduriPeInsert),
                     QStringLiteral("--no-owner"), QStringLiteral("--no-password"), QStringLiteral("--encoding=UTF8"),
                     QStringLiteral("--schema=") + schema};
    if (!c.gazda.isEmpty())
        a << QStringLiteral("--host=") + c.gazda;
    if (c.port > 0)
        a << QStringLiteral("--port=") + QString::number(c.port);
    if (!c.utilizator.isEmpty())
        a << QStringLiteral("--username=") + c.utilizator;
    const ProcessResult p = RunProcessWith(c.pgDump, a, o);
    const QString stderrText = QString::fromLocal8Bit(p.standardError).trimmed();
    auto renunta = [&](const QString& mesaj) {
        comprimare.Opreste();
        arhiva.cancelWriting();
        return mesaj;
    };
    if (!p.started)
        return renunta(QStringLiteral("Programul %1 nu a putut fi pornit: %2.").arg(c.pgDump, p.error));
    if (!p.exitedNormally)
        return renunta(QStringLiteral("Programul %1 s-a oprit neasteptat: %2.").arg(c.pgDump, p.error));
    if (p.exitCode != 0)
        return renunta(QStringLiteral("Programul %1 s-a terminat cu eroare (codul %2):\n%3")
                           .arg(c.pgDump)
                           .arg(p.exitCode)
                           .arg(MesajServer(stderrText.left(2000))));

    // A plausible dump: it ends as pg_dump ends a whole one.
    const qint64 marime = text.size();
    if (!text.seek(std::max<qint64>(0, marime - 1024)))
        return renunta(QStringLiteral("Nu pot citi fisierul temporar: %1").arg(text.errorString()));
    if (!text.read(1024).contains(kDumpComplet))
        return renunta(QStringLiteral("Programul %1 nu a scris o salvare completa a datelor.").arg(c.pgDump));

    try {
        if (!eroareComprimare.isEmpty())
            throw std::runtime_error(eroareComprimare.toStdString());
        comprimare.Urmeaza(true);
    } catch (const std::exception& e) {
        return renunta(QStringLiteral("Eroare la comprimarea datelor: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!arhiva.commit())
        return QStringLiteral("Nu pot scrie fisierul %1: %2").arg(cale, arhiva.errorString());
    return {};
}

// ---- restore --------------------------------------------------------------------

namespace {

// A refusal of the archive (nothing has been changed by it).
struct Refuz {
    QString mesaj;
};

// A text between `q` quotes, the quote doubled inside; `text` (when given)
// gets its content, with doubled backslashes made single when `bara` says
// so. Starts at the opening quote; true when the closing one was found.
bool Citat(const char* p, qsizetype n, qsizetype& i, char q, QByteArray* text = nullptr, bool bara = false)
{
    ++i;
    while (i < n) {
        if (p[i] == q) {
            if (i + 1 < n && p[i + 1] == q) {
                if (text)
                    *text += q;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        if (bara && p[i] == '\\' && i + 1 < n && p[i + 1] == '\\')
            ++i;
        if (text)
            *text += p[i];
        ++i;
    }
    return false;
}

// An identifier as pg_dump writes it: bare (lower case) or between double
// quotes. Advances i past it; false when there is none.
bool Identificator(const char* p, qsizetype n, qsizetype& i, QByteArray& nume)
{
    nume.clear();
    if (i < n && p[i] == '"')
        return Citat(p, n, i, '"', &nume) && !nume.isEmpty();
    const qsizetype s = i;
    while (i < n && ((p[i] >= 'a' && p[i] <= 'z') || p[i] == '_' || (i > s && ((p[i] >= '0' && p[i] <= '9') || p[i] == '$'))))
        ++i;
    nume = QByteArray(p + s, i - s);
    return i > s;
}

void Spatii(const char* p, qsizetype n, qsizetype& i)
{
    while (i < n && p[i] == ' ')
        ++i;
}

bool Sare(const char* p, qsizetype n, qsizetype& i, const char* text)
{
    const qsizetype l = qsizetype(strlen(text));
    if (n - i < l || memcmp(p + i, text, size_t(l)) != 0)
        return false;
    i += l;
    return true;
}

// One literal value of an INSERT: a quoted text (quotes doubled; it may run
// over several lines), a number, NULL, true or false. Anything else
// (a call, a sub-query, an operator) is no value. Returns 1 for a value,
// 0 for none, -1 when the text ends inside a quoted value.
int Valoare(const char* p, qsizetype n, qsizetype& i)
{
    if (i < n && p[i] == '\'')
        return Citat(p, n, i, '\'') ? 1 : -1;
    for (const char* cuvant : {"NULL", "true", "false"})
        if (Sare(p, n, i, cuvant))
            return (i < n && (std::isalnum(uchar(p[i])) || p[i] == '_')) ? 0 : 1;
    const qsizetype s = i;
    if (i < n && p[i] == '-')
        ++i;
    const qsizetype cifre = i;
    while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == '.'))
        ++i;
    if (i == cifre)
        return 0;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            ++i;
        const qsizetype exp = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        if (i == exp)
            return 0;
    }
    return i > s ? 1 : 0;
}

// An INSERT as pg_dump writes it with column names: one row
// ("VALUES (...);") or several ("VALUES\n\t(...),\n\t(...);").
struct Insert {
    QByteArray schema, tabel;
    QByteArray coloane;  // the column list as written, between its parentheses
    QList<QByteArray> numeColoane;
    QByteArray valori;  // the current row, "(...)" as written
};

// Spaces, tabs and line breaks (between the rows of an INSERT).
void Albe(const char* p, qsizetype n, qsizetype& i)
{
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r'))
        ++i;
}

// "INSERT INTO schema.table (columns) VALUES" from `i`, which it leaves
// after VALUES; false when the text is not of that form.
bool CitesteAntetInsert(const char* p, qsizetype n, qsizetype& i, Insert& ins)
{
    if (!Sare(p, n, i, "INSERT INTO "))
        return false;
    if (!Identificator(p, n, i, ins.schema) || !Sare(p, n, i, ".") || !Identificator(p, n, i, ins.tabel))
        return false;
    Spatii(p, n, i);
    if (!Sare(p, n, i, "("))
        return false;
    const qsizetype c0 = i;
    // The INSERTs of a table repeat its column list: read once.
    const qsizetype l = ins.coloane.size();
    if (l > 0 && n - c0 > l && p[c0 + l] == ')' && memcmp(p + c0, ins.coloane.constData(), size_t(l)) == 0) {
        i = c0 + l + 1;
    } else {
        ins.numeColoane.clear();
        QByteArray col;
        for (;;) {
            Spatii(p, n, i);
            if (!Identificator(p, n, i, col))
                return false;
            ins.numeColoane << col;
            Spatii(p, n, i);
            if (Sare(p, n, i, ","))
                continue;
            if (Sare(p, n, i, ")"))
                break;
            return false;
        }
        ins.coloane = QByteArray(p + c0, i - 1 - c0);
    }
    Spatii(p, n, i);
    return Sare(p, n, i, "VALUES");
}

// The next row of an INSERT, from `i` (after VALUES or after the comma of
// the row before): "(...)" with a literal value a column, then "," (another
// row follows: 2) or ";" ending the statement and its line (1; `i` is left
// at the next line). 0: anything else, the text cut inside a value included.
int CitesteRand(const char* p, qsizetype n, qsizetype& i, Insert& ins)
{
    Albe(p, n, i);
    const qsizetype v0 = i;
    if (!Sare(p, n, i, "("))
        return 0;
    int numar = 0;
    for (;;) {
        Spatii(p, n, i);
        if (Valoare(p, n, i) != 1)
            return 0;
        ++numar;
        Spatii(p, n, i);
        if (Sare(p, n, i, ","))
            continue;
        if (Sare(p, n, i, ")"))
            break;
        return 0;
    }
    if (numar != ins.numeColoane.size())
        return 0;
    ins.valori = QByteArray::fromRawData(p + v0, i - v0);
    Spatii(p, n, i);
    if (Sare(p, n, i, ","))
        return 2;
    if (!Sare(p, n, i, ";"))
        return 0;
    // Nothing else on the line of the ";".
    while (i < n && (p[i] == ' ' || p[i] == '\r'))
        ++i;
    if (i < n && p[i] != '\n')
        return 0;
    if (i < n)
        ++i;
    return 1;
}

// "SELECT pg_catalog.setval('schema.sequence', n, true|false);"
bool CitesteSetval(const QByteArray& s, QByteArray& schema, QByteArray& secventa, qint64& valoare, bool& apelata)
{
    const QByteArray t = s.trimmed();
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (!Sare(p, n, i, "SELECT pg_catalog.setval('"))
        return false;
    if (!Identificator(p, n, i, schema) || !Sare(p, n, i, ".") || !Identificator(p, n, i, secventa)
        || !Sare(p, n, i, "', "))
        return false;
    const qsizetype v0 = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    bool ok = false;
    valoare = QByteArray(p + v0, i - v0).toLongLong(&ok);
    if (!ok || !Sare(p, n, i, ", "))
        return false;
    if (Sare(p, n, i, "true"))
        apelata = true;
    else if (Sare(p, n, i, "false"))
        apelata = false;
    else
        return false;
    return Sare(p, n, i, ");") && i == n;
}

// The company-row statement of line 2: "update scheme_salarii set c = 'v',
// ... where id = ", values quoted with quotes and backslashes doubled.
QHash<QString, QString> CitesteRandFirma(const QByteArray& linie)
{
    const QByteArray t = linie.trimmed();
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (!Sare(p, n, i, "update scheme_salarii set "))
        throw Refuz{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
    QHash<QString, QString> valori;
    QByteArray col;
    for (;;) {
        Spatii(p, n, i);
        if (!Identificator(p, n, i, col) || !ColoaneFirmaArhiva().contains(QString::fromUtf8(col))
            || valori.contains(QString::fromUtf8(col)))
            throw Refuz{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
        Spatii(p, n, i);
        if (!Sare(p, n, i, "="))
            throw Refuz{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
        Spatii(p, n, i);
        QByteArray v;
        if (i >= n || p[i] != '\'' || !Citat(p, n, i, '\'', &v, true))
            throw Refuz{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
        valori.insert(QString::fromUtf8(col), QString::fromUtf8(v));
        Spatii(p, n, i);
        if (Sare(p, n, i, ","))
            continue;
        if (Sare(p, n, i, "where id =") && i == n)
            break;
        throw Refuz{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
    }
    return valori;
}

struct Catalog {
    QHash<QByteArray, QSet<QByteArray>> tabele;  // table -> columns
    QSet<QByteArray> secvente;
};

Catalog CitesteCatalog(TZConnection& db, const QString& schema)
{
    Catalog c;
    TPgResult r = db.ExecuteParams(
        QStringLiteral("select c.relname, a.attname from pg_catalog.pg_class c "
                       "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                       "join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
                       "where n.nspname = $1 and c.relkind in ('r', 'p')"),
        {schema.toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        c.tabele[QByteArray(PQgetvalue(r.get(), i, 0))].insert(QByteArray(PQgetvalue(r.get(), i, 1)));
    r = db.ExecuteParams(QStringLiteral("select c.relname from pg_catalog.pg_class c "
                                        "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                                        "where n.nspname = $1 and c.relkind = 'S'"),
                         {schema.toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        c.secvente.insert(QByteArray(PQgetvalue(r.get(), i, 0)));
    return c;
}

QByteArray QuoteB(const QByteArray& id)
{
    QByteArray q = id;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

void Jurnal(const QString& text)
{
    const QString cale = JurnalRestaurare();
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text + u'\n').toUtf8());
    }
}

// The replay: rows gathered into multi-row INSERTs, several statements a
// request.
class Reluare {
public:
    Reluare(TZConnection& db, const QByteArray& schemaTinta) : db_(db), tinta_(QuoteB(schemaTinta)) {}

    void Adauga(const Insert& ins, qsizetype linie)
    {
        if (!rand_ || ins.tabel != tabel_ || ins.coloane != coloane_ || randuri_ >= 1000) {
            InchideInstructiunea();
            if (lot_.isEmpty())
                linieLot_ = linie;
            tabel_ = ins.tabel;
            coloane_ = ins.coloane;
            lot_ += "INSERT INTO " + tinta_ + '.' + QuoteB(ins.tabel) + " (" + ins.coloane + ") VALUES ";
            rand_ = true;
            randuri_ = 0;
        } else {
            lot_ += ',';
        }
        lot_ += ins.valori;
        ++randuri_;
        if (lot_.size() > 4 * 1024 * 1024)
            Trimite();
    }

    void Trimite()
    {
        InchideInstructiunea();
        if (lot_.isEmpty())
            return;
        ++loturi_;
        linieEroare_ = linieLot_;
        db_.Execute(QString::fromUtf8(lot_));
        // What fails after the replay is no request of the archive's.
        linieEroare_ = 0;
        lot_.clear();
    }

    qsizetype LinieEroare() const { return linieEroare_; }
    int Loturi() const { return loturi_; }

private:
    void InchideInstructiunea()
    {
        if (rand_)
            lot_ += ";\n";
        rand_ = false;
    }

    TZConnection& db_;
    QByteArray tinta_;
    QByteArray lot_;
    QByteArray tabel_, coloane_;
    bool rand_ = false;
    int randuri_ = 0;
    int loturi_ = 0;
    qsizetype linieLot_ = 0, linieEroare_ = 0;
};

struct Setval {
    QByteArray secventa;
    qint64 valoare;
    bool apelata;
};

// The next line of the mapped text from `i` (its break included).
QByteArray Linie(const char* p, qsizetype n, qsizetype& i)
{
    const qsizetype s = i;
    const void* nl = memchr(p + i, '\n', size_t(n - i));
    i = nl ? (static_cast<const char*>(nl) - p) + 1 : n;
    return QByteArray::fromRawData(p + s, i - s);
}

QString Scurt(const QByteArray& linie)
{
    QString t = QString::fromUtf8(linie.left(80)).trimmed();
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
}

}  // namespace

QString JurnalRestaurare()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/kelbo/restaurare.log");
}

RezultatRestaurare RestaureazaArhiva(TZConnection& db, const QString& schema, int idFirma, const QString& cale,
                                     Tbzip2& decompresor, const std::function<void(qint64, qint64)>& progres)
{
    RezultatRestaurare rez;
    const QString corupta = QStringLiteral("Baza de date este corupta !\nNu se pot restaura datele !");
    if (!SchemaFirma().match(schema).hasMatch()) {
        rez.refuzata = true;
        rez.mesaj = QStringLiteral("Schema %1 nu este a unei firme.").arg(schema);
        return rez;
    }
    QFile arhiva(cale);
    if (!arhiva.open(QIODevice::ReadOnly)) {
        rez.refuzata = true;
        rez.mesaj = QStringLiteral("Nu pot deschide fisierul %1: %2").arg(cale, arhiva.errorString());
        return rez;
    }
    QTemporaryFile text(QDir::temp().filePath(QStringLiteral("zeltXXXXXX")));
    if (!text.open()) {
        rez.refuzata = true;
        rez.mesaj = QStringLiteral("Nu pot deschide fisierul temporar !\nNu se pot restaura datele !");
        return rez;
    }
    try {
        decompresor.Decomprima(arhiva, text);
    } catch (const std::exception&) {
        rez.refuzata = true;
        rez.mesaj = corupta;
        return rez;
    }
    arhiva.close();
    if (!text.flush()) {
        rez.refuzata = true;
        rez.mesaj = QStringLiteral("Nu pot deschide fisierul temporar !\nNu se pot restaura datele !");
        return rez;
    }
    const qint64 marime = text.size();
    uchar* harta = marime > 0 ? text.map(0, marime) : nullptr;
    if (!harta) {
        rez.refuzata = true;
        rez.mesaj = marime > 0 ? QStringLiteral("Nu pot deschide fisierul temporar !\nNu se pot restaura datele !")
                               : QStringLiteral("Baza  de date este corupta!!");
        return rez;
    }
    const char* p = reinterpret_cast<const char*>(harta);
    const qsizetype n = qsizetype(marime);

    bool tranzactie = false;
    bool secventeAliniate = false;
    qsizetype nrLinie = 0;
    std::unique_ptr<Reluare> reluare;
    try {
        // The header: the source schema, the company row, then the dump,
        // whole (its last comment present).
        qsizetype i = 0;
        QByteArray l1 = Linie(p, n, i).trimmed();
        const QByteArray l2 = Linie(p, n, i);
        if (!l1.startsWith("--") || !SchemaFirma().match(QString::fromUtf8(l1.mid(2))).hasMatch()
            || !l2.trimmed().endsWith("where id ="))
            throw Refuz{QStringLiteral("Baza  de date este corupta!!")};
        const QByteArray sursa = l1.mid(2);
        if (!QByteArray::fromRawData(p + std::max<qsizetype>(0, n - 1024), std::min<qsizetype>(n, 1024))
                 .contains(kDumpComplet))
            throw Refuz{QStringLiteral("Baza  de date este corupta!!")};
        const QHash<QString, QString> firma = CitesteRandFirma(l2);
        bool lunaOk = false, anulOk = false;
        rez.luna = firma.value(QStringLiteral("luna")).toInt(&lunaOk);
        rez.anul = firma.value(QStringLiteral("anul")).toInt(&anulOk);
        if (!lunaOk || !anulOk || rez.luna < 1 || rez.luna > 12 || rez.anul < 1900)
            throw Refuz{QStringLiteral("Linia 2 a arhivei nu are luna si anul firmei.")};

        const Catalog catalog = CitesteCatalog(db, schema);
        const QByteArray tinta = schema.toUtf8();
        std::vector<Setval> secvente;

        db.StartTransaction();
        tranzactie = true;
        db.Execute(QStringLiteral("SET LOCAL standard_conforming_strings = on"));
        // The company's tables emptied at once (no foreign keys among them)
        // by the server's function, which checks the user's right.
        db.ExecuteParams(QStringLiteral("select public.goleste_firma($1)"), {tinta});

        reluare = std::make_unique<Reluare>(db, tinta);
        nrLinie = 2;
        qsizetype ultimProgres = 0;
        int loturiVazute = 0;
        Insert ins;
        QByteArray tabelVerificat, coloaneVerificate;
        // Line 3 begins with the "--" that the backup put before the dump.
        while (i < n) {
            const qsizetype inceputLinie = i;
            const qsizetype inceput = ++nrLinie;
            QByteArray linie = Linie(p, n, i);
            const QByteArray t = linie.trimmed();
            if (t.isEmpty() || t.startsWith("--"))
                continue;
            if (t.startsWith("INSERT INTO ")) {
                // The statement, read in place from the beginning of its
                // line: its rows may run over many lines, and so may a
                // quoted value.
                qsizetype j = inceputLinie;
                if (!CitesteAntetInsert(p, n, j, ins))
                    throw Refuz{QStringLiteral("Linia %1 a arhivei nu este permisa: %2").arg(inceput).arg(Scurt(t))};
                if (ins.schema != sursa)
                    throw Refuz{QStringLiteral("Linia %1 a arhivei scrie in alta schema (%2).")
                                    .arg(inceput)
                                    .arg(QString::fromUtf8(ins.schema))};
                // Rows of the public tables never go back (a dump of the
                // company has none).
                const bool sarit = ins.tabel == "utilizatori" || ins.tabel == "sarbatori";
                if (!sarit && (ins.tabel != tabelVerificat || ins.coloane != coloaneVerificate)) {
                    const auto tab = catalog.tabele.constFind(ins.tabel);
                    if (tab == catalog.tabele.cend())
                        throw Refuz{QStringLiteral("Arhiva are tabela %1, pe care firma curenta nu o are (linia %2).")
                                        .arg(QString::fromUtf8(ins.tabel))
                                        .arg(inceput)};
                    for (const QByteArray& col : ins.numeColoane)
                        if (!tab->contains(col))
                            throw Refuz{
                                QStringLiteral("Arhiva are coloana %1.%2, pe care firma curenta nu o are (linia %3).")
                                    .arg(QString::fromUtf8(ins.tabel), QString::fromUtf8(col))
                                    .arg(inceput)};
                    tabelVerificat = ins.tabel;
                    coloaneVerificate = ins.coloane;
                }
                // Line numbers follow the rows: `numarat` is where the
                // line `linieCurenta` was last counted to.
                qsizetype numarat = inceputLinie, linieCurenta = inceput;
                auto linieLa = [&](qsizetype poz) {
                    linieCurenta += std::count(p + numarat, p + poz, '\n');
                    numarat = poz;
                    return linieCurenta;
                };
                for (;;) {
                    const qsizetype r0 = j;
                    const int r = CitesteRand(p, n, j, ins);
                    if (r == 0) {
                        qsizetype k = r0;
                        Albe(p, n, k);
                        const qsizetype linieRand = linieLa(k);
                        const QByteArray rand = Linie(p, n, k);
                        throw Refuz{QStringLiteral("Linia %1 a arhivei nu este permisa: %2")
                                        .arg(linieRand)
                                        .arg(Scurt(linieRand == inceput ? t : rand.trimmed()))};
                    }
                    if (!sarit)
                        reluare->Adauga(ins, linieLa(ins.valori.constData() - p));
                    if (r == 1)
                        break;
                }
                // The last line read is the one of the ";".
                nrLinie = linieLa(j) - (j > 0 && p[j - 1] == '\n' ? 1 : 0);
                i = j;
                // After each request sent, and every megabyte read.
                if (progres && (i - ultimProgres > (1 << 20) || reluare->Loturi() != loturiVazute)) {
                    ultimProgres = i;
                    loturiVazute = reluare->Loturi();
                    progres(i, n);
                }
                continue;
            }
            if (t.startsWith("SET ")) {
                static const QRegularExpression set(QStringLiteral("^SET [a-z_]+ = [A-Za-z0-9_', ]{0,80};$"));
                const QString ts = QString::fromUtf8(t);
                if (!set.match(ts).hasMatch())
                    throw Refuz{QStringLiteral("Linia %1 a arhivei nu este permisa: %2").arg(inceput).arg(Scurt(t))};
                if ((ts.startsWith(QStringLiteral("SET standard_conforming_strings ")) &&
                     ts != QStringLiteral("SET standard_conforming_strings = on;")) ||
                    (ts.startsWith(QStringLiteral("SET client_encoding ")) &&
                     ts != QStringLiteral("SET client_encoding = 'UTF8';")))
                    throw Refuz{QStringLiteral("Linia %1 a arhivei cere alt fel de texte: %2").arg(inceput).arg(Scurt(t))};
                continue;
            }
            if (t == "SELECT pg_catalog.set_config('search_path', '', false);")
                continue;
            // The meta-commands of psql with which newer pg_dump fences a dump.
            static const QRegularExpression meta(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"));
            if (meta.match(QString::fromUtf8(t)).hasMatch())
                continue;
            Setval sv;
            QByteArray schemaSecv;
            if (CitesteSetval(t, schemaSecv, sv.secventa, sv.valoare, sv.apelata)) {
                if (schemaSecv != sursa || !catalog.secvente.contains(sv.secventa))
                    throw Refuz{QStringLiteral("Linia %1 a arhivei numeste o secventa straina: %2")
                                    .arg(inceput)
                                    .arg(Scurt(t))};
                secvente.push_back(sv);
                continue;
            }
            throw Refuz{QStringLiteral("Linia %1 a arhivei nu este permisa: %2").arg(inceput).arg(Scurt(t))};
        }
        reluare->Trimite();
        if (progres)
            progres(n, n);

        // The company row, from the parsed values, for this company's id.
        QStringList set;
        TPgParams valori;
        static const QSet<QString> numerice = {"luna", "anul", "sector", "ziualichidarii", "lichidareainluna",
                                               "prefix", "sufix"};
        for (auto it = firma.cbegin(); it != firma.cend(); ++it) {
            // The month moves through the server's function, below.
            if (it.key() == QLatin1String("luna") || it.key() == QLatin1String("anul"))
                continue;
            valori.push_back(numerice.contains(it.key()) && it.value().isEmpty() ? TPgParam()
                                                                                 : TPgParam(it.value().toUtf8()));
            set << QStringLiteral("%1 = $%2").arg(it.key()).arg(valori.size());
        }
        valori.push_back(QByteArray::number(idFirma));
        db.ExecuteParams(QStringLiteral("update public.scheme_salarii set %1 where id = $%2")
                             .arg(set.join(QStringLiteral(", ")))
                             .arg(valori.size()),
                         valori);
        db.ExecuteParams(QStringLiteral("select public.luna_firma($1, $2, $3)"),
                         {QByteArray::number(idFirma), QByteArray::number(rez.luna), QByteArray::number(rez.anul)});

        // Sequences: past every row, then on to where the archive's company
        // had them (a number drawn there is never drawn again here). setval
        // is outside the transaction, so this comes last.
        secventeAliniate = true;
        db.ExecuteParams(QStringLiteral("select public.aliniaza_secvente_firma($1)"), {tinta});
        for (const Setval& sv : secvente) {
            const QByteArray nume = QuoteB(tinta) + '.' + QuoteB(sv.secventa);
            const TPgResult r = db.Execute(QStringLiteral("select last_value, is_called from %1").arg(QString::fromUtf8(nume)));
            const qint64 ultim = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
            const bool apelata = PQgetvalue(r.get(), 0, 1)[0] == 't';
            const qint64 urmator = apelata ? ultim + 1 : ultim;
            const qint64 dorit = sv.apelata ? sv.valoare + 1 : sv.valoare;
            const qint64 pasi = dorit - urmator;
            if (pasi > 0 && pasi <= 1000000)
                db.ExecuteParams(QStringLiteral("select count(nextval($1::regclass)) from generate_series(1, $2::bigint)"),
                                 {nume, QByteArray::number(pasi)});
        }
        db.Commit();
        tranzactie = false;
        rez.reusit = true;
        return rez;
    } catch (const Refuz& r) {
        rez.refuzata = true;
        rez.mesaj = r.mesaj;
    } catch (const std::exception& e) {
        // The server's first line only: its details may quote a row.
        const QString server = QString::fromUtf8(e.what()).section(u'\n', 0, 0);
        const qsizetype linie = reluare ? reluare->LinieEroare() : 0;
        rez.mesaj = linie > 0 ? QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate (lotul care incepe la linia "
                                               "%1 a arhivei): %2")
                                    .arg(linie)
                                    .arg(server)
                              : QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate: %1").arg(server);
    }
    if (tranzactie) {
        try {
            db.Rollback();
        } catch (const std::exception&) {
        }
    }
    if (secventeAliniate) {
        // setval stays after a rollback: the sequences follow the rows kept.
        try {
            db.ExecuteParams(QStringLiteral("select public.aliniaza_secvente_firma($1)"), {schema.toUtf8()});
        } catch (const std::exception&) {
        }
    }
    Jurnal(QStringLiteral("Restaurarea %1 in %2: %3").arg(cale, schema, rez.mesaj));
    return rez;
}

}  // namespace monthchange
