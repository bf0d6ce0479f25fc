#include "monthchange/BancaDate.h"

#include "monthchange/ListaArhiva.h"
#include "monthchange/TextDump.h"

#include "components/uBzip2.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "platform/files/OutsideFile.h"
#include "platform/sys/Process.h"
#include "platform/sys/Rezumat.h"
#include "shell/Functii.h"
#include "shell/Setari.h"
#include "shell/StareFirma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <deque>
#include <future>
#include <optional>
#include <stdexcept>

namespace monthchange {

using namespace dump;

namespace {

const QRegularExpression& SchemaFirma()
{
    static const QRegularExpression re(QStringLiteral("^salarii[0-9]{4,}$"));
    return re;
}

// What pg_dump writes last when a dump is whole.
const QByteArray kDumpComplet("-- PostgreSQL database dump complete");

// The longest line a restore reads (a row of the dump with its quoted line
// breaks): a person's row with a photo runs to tens of kilobytes.
constexpr qsizetype kLinieMaxima = 16 << 20;
// The text of an archive is at most this many times the archive, and never
// refused below kTextMinim: a payroll compresses a few dozen times, a file
// made to fill the disk millions of times.
constexpr qint64 kTextPeOctet = 1000;
constexpr qint64 kTextMinim = qint64(256) << 20;
// The largest archive read: it is held in memory while it is restored.
constexpr qint64 kArhivaMaxima = qint64(2) << 30;
// The text of each bzip2 stream of the backup but the last two (the end of
// the data, the list).
constexpr qsizetype kBucataFlux = 4 * 1024 * 1024;

// Compresses text handed in pieces: each piece of kBucata bytes becomes one
// bzip2 stream, several compressed at once on other threads; the streams
// reach the archive in the text's order. Memory stays bounded: a few pieces
// a thread at most are in hand.
class ComprimareInParalel {
public:
    ComprimareInParalel(const Tbzip2& compresor, QIODevice& arhiva)
        : compresor_(compresor), arhiva_(arhiva), fire_(std::max(1, QThread::idealThreadCount()))
    {
        bucata_.reserve(kBucata);
    }
    ~ComprimareInParalel() { Opreste(); }

    // Raises on an error of bzip2 or of writing.
    void Adauga(const char* p, qsizetype n)
    {
        ScrieGata(false);
        while (n > 0) {
            const qsizetype luat = std::min(n, kBucata - bucata_.size());
            bucata_.append(p, luat);
            p += luat;
            n -= luat;
            if (bucata_.size() == kBucata)
                Trimite();
        }
    }
    void Adauga(const QByteArray& b) { Adauga(b.constData(), b.size()); }

    // The last piece, and every stream written.
    void Termina()
    {
        if (!bucata_.isEmpty())
            Trimite();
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
    static constexpr qsizetype kBucata = kBucataFlux;

    void Trimite()
    {
        // Not too many pieces in hand: wait for the oldest.
        while (qsizetype(lucru_.size()) >= 2 * fire_)
            ScrieUna();
        lucru_.push_back(std::async(std::launch::async, [this, b = std::move(bucata_)] {
            return compresor_.ComprimaBloc(b.constData(), b.size());
        }));
        bucata_ = QByteArray();
        bucata_.reserve(kBucata);
    }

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
        while (!lucru_.empty() &&
               (tot || lucru_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            ScrieUna();
    }

    const Tbzip2& compresor_;
    QIODevice& arhiva_;
    const int fire_;
    QByteArray bucata_;
    std::deque<std::future<QByteArray>> lucru_;
};

// ---- reading the dump's statements ------------------------------------------------

// A statement's target and columns: "schema.table (a, b, ...)".
struct TintaDate {
    QByteArray schema, tabel;
    QByteArray coloane;  // the column list as written, between its parentheses
    QList<QByteArray> numeColoane;
};

// "schema.table (columns)" from `i`, which it leaves after the ")".
bool CitesteTinta(const char* p, qsizetype n, qsizetype& i, TintaDate& t)
{
    if (!Identificator(p, n, i, t.schema) || !Sare(p, n, i, ".") || !Identificator(p, n, i, t.tabel))
        return false;
    Spatii(p, n, i);
    if (!Sare(p, n, i, "("))
        return false;
    const qsizetype c0 = i;
    // The statements of a table repeat its column list: read once.
    const qsizetype l = t.coloane.size();
    if (l > 0 && n - c0 > l && p[c0 + l] == ')' && memcmp(p + c0, t.coloane.constData(), size_t(l)) == 0) {
        i = c0 + l + 1;
        return true;
    }
    t.numeColoane.clear();
    QByteArray col;
    for (;;) {
        Spatii(p, n, i);
        if (!Identificator(p, n, i, col) || t.numeColoane.contains(col))
            return false;
        t.numeColoane << col;
        Spatii(p, n, i);
        if (Sare(p, n, i, ","))
            continue;
        if (Sare(p, n, i, ")"))
            break;
        return false;
    }
    t.coloane = QByteArray(p + c0, i - 1 - c0);
    return true;
}

// "COPY schema.table (columns) FROM stdin;", the whole line.
bool CitesteAntetCopy(const char* p, qsizetype n, TintaDate& t)
{
    qsizetype i = 0;
    if (!Sare(p, n, i, "COPY ") || !CitesteTinta(p, n, i, t) || !Sare(p, n, i, " FROM stdin;"))
        return false;
    while (i < n && (p[i] == ' ' || p[i] == '\r'))
        ++i;
    return i == n;
}

// "INSERT INTO schema.table (columns) VALUES" from `i`, which it leaves
// after VALUES.
bool CitesteAntetInsert(const char* p, qsizetype n, qsizetype& i, TintaDate& t)
{
    if (!Sare(p, n, i, "INSERT INTO ") || !CitesteTinta(p, n, i, t))
        return false;
    Spatii(p, n, i);
    return Sare(p, n, i, "VALUES");
}

// One literal value of an INSERT, appended to `copy` as COPY's text form
// writes it: a quoted text (quotes doubled; it may run over several lines),
// a number, NULL, true or false. Anything else (a call, a sub-query, an
// operator) is no value. Returns 1 for a value, 0 for none, -1 when the
// text ends inside a quoted value.
int Valoare(const char* p, qsizetype n, qsizetype& i, QByteArray& copy)
{
    if (i < n && p[i] == '\'') {
        ++i;
        while (i < n) {
            const char c = p[i];
            if (c == '\'') {
                if (i + 1 < n && p[i + 1] == '\'') {
                    copy += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                return 1;
            }
            switch (c) {
            case '\\': copy += "\\\\"; break;
            case '\n': copy += "\\n"; break;
            case '\r': copy += "\\r"; break;
            case '\t': copy += "\\t"; break;
            default: copy += c;
            }
            ++i;
        }
        return -1;
    }
    for (const char* cuvant : {"NULL", "true", "false"})
        if (Sare(p, n, i, cuvant)) {
            if (i < n && (std::isalnum(uchar(p[i])) || p[i] == '_'))
                return 0;
            copy += cuvant[0] == 'N' ? "\\N" : cuvant;
            return 1;
        }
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
    copy.append(p + s, i - s);
    return 1;
}

// The next row of an INSERT, from `i` (after VALUES or after the comma of
// the row before): "(...)" with a literal value a column, then "," (another
// row follows: 2) or ";" ending the statement and its text (1). 0: anything
// else, the text cut inside a value included. `copy` gets the row as a
// line of COPY's text form.
int CitesteRand(const char* p, qsizetype n, qsizetype& i, int coloane, QByteArray& copy)
{
    copy.clear();
    Albe(p, n, i);
    if (!Sare(p, n, i, "("))
        return 0;
    int numar = 0;
    for (;;) {
        Spatii(p, n, i);
        if (numar > 0)
            copy += '\t';
        if (Valoare(p, n, i, copy) != 1)
            return 0;
        ++numar;
        Spatii(p, n, i);
        if (Sare(p, n, i, ","))
            continue;
        if (Sare(p, n, i, ")"))
            break;
        return 0;
    }
    if (numar != coloane)
        return 0;
    copy += '\n';
    Spatii(p, n, i);
    if (Sare(p, n, i, ","))
        return 2;
    if (!Sare(p, n, i, ";"))
        return 0;
    // Nothing else after the ";".
    while (i < n && (p[i] == ' ' || p[i] == '\r'))
        ++i;
    return i == n ? 1 : 0;
}

// A line of a COPY block as COPY's text form writes it: `coloane` fields
// between tabs, each a text with only the escapes COPY writes itself or
// \N alone for NULL. Nothing else gets through (an escape that would make
// bytes of its own, a carriage return).
bool RandCopyValid(const char* p, qsizetype n, int coloane)
{
    int campuri = 1;
    qsizetype inceputCamp = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\t') {
            ++campuri;
            inceputCamp = i + 1;
        } else if (c == '\\') {
            if (++i >= n)
                return false;
            switch (p[i]) {
            case '\\':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
            case 'v': break;
            case 'N':
                if (i - 1 != inceputCamp || (i + 1 < n && p[i + 1] != '\t'))
                    return false;
                break;
            default: return false;
            }
        } else if (c == '\r') {
            return false;
        }
    }
    return campuri == coloane;
}

// Whether the bytes are text the server takes as UTF-8: no NUL, no
// overlong form, no surrogate, nothing past U+10FFFF.
bool TextUtf8(const char* s, qsizetype n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    qsizetype i = 0;
    while (i < n) {
        // Eight plain ASCII bytes at a time, none of them NUL.
        if (n - i >= 8) {
            uint64_t w;
            memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0 && ((w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            ++i;
            continue;
        }
        int urmeaza;
        unsigned char min = 0x80, max = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            urmeaza = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            urmeaza = 2;
            if (c == 0xE0)
                min = 0xA0;
            else if (c == 0xED)
                max = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            urmeaza = 3;
            if (c == 0xF0)
                min = 0x90;
            else if (c == 0xF4)
                max = 0x8F;
        } else {
            return false;
        }
        if (n - i <= urmeaza)
            return false;
        if (p[i + 1] < min || p[i + 1] > max)
            return false;
        for (int k = 2; k <= urmeaza; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += urmeaza + 1;
    }
    return true;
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
    if (!Identificator(p, n, i, schema) || !Sare(p, n, i, ".") || !Identificator(p, n, i, secventa) ||
        !Sare(p, n, i, "', "))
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

// What the backup reads of its text as it goes into the archive: the
// company row of line 2, the rows of each table (a COPY block), counted and
// digested line by line, the value the dump gives each sequence, and the
// text's length, for the list that closes the archive; and whether the dump
// ended as a whole one does.
class ContinutDump {
public:
    // `antet`: lines 1 and 2 of the archive and what begins line 3.
    explicit ContinutDump(const QByteArray& antet)
    {
        const qsizetype l1 = antet.indexOf('\n'), l2 = antet.indexOf('\n', l1 + 1);
        RezumatSha256 firma;
        firma.Adauga(antet.constData() + l1 + 1, l2 - l1 - 1);
        lista_.firma = firma.Hex();
        Numara(antet.constData(), antet.size());
        // Line 3 begins in the header and goes on in the dump.
        rest_ = antet.mid(antet.lastIndexOf('\n') + 1);
    }

    void Adauga(const char* p, qsizetype n)
    {
        Numara(p, n);
        while (n > 0) {
            const void* nl = memchr(p, '\n', size_t(n));
            const qsizetype l = nl ? static_cast<const char*>(nl) - p : n;
            rest_.append(p, l);
            if (!nl)
                return;
            Linie(rest_.constData(), rest_.size());
            rest_.clear();
            p += l + 1;
            n -= l + 1;
        }
    }

    // Empty when the dump is whole; the list of what it holds then.
    QString Termina()
    {
        if (!rest_.isEmpty())
            Linie(rest_.constData(), rest_.size());
        rest_.clear();
        if (inCopy_ || !complet_)
            return QStringLiteral("nu a scris o salvare completa a datelor");
        for (Tabela& t : tabele_)
            lista_.tabele.push_back({t.nume, t.randuri, t.rezumat.Hex()});
        return {};
    }

    const ListaArhiva& Lista() const { return lista_; }

private:
    struct Tabela {
        QByteArray nume;
        qint64 randuri = 0;
        RezumatSha256 rezumat;
    };

    void Numara(const char* p, qsizetype n)
    {
        lista_.octeti += n;
        lista_.linii += std::count(p, p + n, '\n');
    }

    void Linie(const char* p, qsizetype n)
    {
        if (inCopy_) {
            if (n == 2 && p[0] == '\\' && p[1] == '.') {
                inCopy_ = false;
                return;
            }
            Tabela& t = tabele_.back();
            ++t.randuri;
            t.rezumat.Adauga(p, n);
            t.rezumat.Adauga("\n", 1);
            return;
        }
        if (n > 5 && memcmp(p, "COPY ", 5) == 0) {
            TintaDate tinta;
            if (CitesteAntetCopy(p, n, tinta)) {
                tabele_.emplace_back();
                tabele_.back().nume = tinta.tabel;
                inCopy_ = true;
            }
            return;
        }
        const QByteArray t = QByteArray::fromRawData(p, n);
        ListaArhiva::Secventa sv;
        QByteArray schema;
        if (t.startsWith("SELECT pg_catalog.setval(") && CitesteSetval(t, schema, sv.nume, sv.valoare, sv.apelata))
            lista_.secvente.push_back(sv);
        else if (t.trimmed() == kDumpComplet)
            complet_ = true;
    }

    QByteArray rest_;
    std::deque<Tabela> tabele_;
    ListaArhiva lista_;
    bool inCopy_ = false;
    bool complet_ = false;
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

QByteArray AntetArhiva(const QString& schema, const QList<std::optional<QString>>& valori)
{
    const QStringList& coloane = ColoaneFirmaArhiva();
    QString t = QStringLiteral("--") + schema + QStringLiteral("\r\nupdate scheme_salarii set ");
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        if (i > 0)
            t += QStringLiteral(", ");
        t += coloane[i] + (i == 0 ? QStringLiteral(" =") : QStringLiteral(" = "));
        const std::optional<QString> v = i < valori.size() ? valori[i] : std::optional<QString>(QString());
        t += v ? u'\'' + EscapeazaSql(*v) + u'\'' : QStringLiteral("NULL");
    }
    t += QStringLiteral(" where id = \r\n--");
    return t.toUtf8();
}

// ---- what of a company's schema is the program's ---------------------------------

namespace {

// A relation of a company's schema that holds data: one of the program's
// tables and sequences of a company (public.relatii_firma, as this
// release's company script makes them), or another (the server's
// administrator made it), which the backup and the restore leave as it
// stands.
struct RelatieSchema {
    QByteArray nume;
    char fel = 'r';  // 'r', 'p' (a table), 'S' (a sequence), 'm' (a materialized view)
    QString proprietar;
    bool aProgramului = false;
};

std::vector<RelatieSchema> RelatiileSchemei(TZConnection& db, const QString& schema)
{
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select c.relname, c.relkind, pg_catalog.pg_get_userbyid(c.relowner), p.relatie is not null "
                       "from pg_catalog.pg_class c left join public.relatii_firma($1) p on p.relatie = c.oid "
                       "where c.relnamespace = pg_catalog.to_regnamespace($1) and c.relkind in ('r', 'p', 'S', 'm') "
                       "order by c.relname"),
        {schema.toUtf8()});
    std::vector<RelatieSchema> v;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        v.push_back({QByteArray(PQgetvalue(r.get(), i, 0)), PQgetvalue(r.get(), i, 1)[0],
                     QString::fromUtf8(PQgetvalue(r.get(), i, 2)), PQgetvalue(r.get(), i, 3)[0] == 't'});
    return v;
}

// "Tabela salarii0001.x nu este a programului (este a lui postgres)".
QString NuEsteAProgramului(const QString& schema, const RelatieSchema& r)
{
    const QString fel = r.fel == 'S'   ? QStringLiteral("Secventa")
                        : r.fel == 'm' ? QStringLiteral("Vederea materializata")
                                       : QStringLiteral("Tabela");
    return QStringLiteral("%1 %2.%3 nu este a programului (este a lui %4)")
        .arg(fel, schema, QString::fromUtf8(r.nume), r.proprietar);
}

}  // namespace

// ---- backup ---------------------------------------------------------------------

namespace {

// Why pg_dump was refused a relation (its words "permission denied for
// table x"): the server does not let the login read it. That is the
// cause, whatever the program lets him do: he is told whose it is and
// who gives the right. Empty for any other error.
QString RefuzulServerului(TZConnection& db, const QString& schema, const ConexiuneDump& c, const QString& eroare)
{
    static const QRegularExpression refuz(
        QStringLiteral("permission denied for (table|sequence|materialized view|view|schema) \"?([^\"\\s]+)\"?"));
    const QRegularExpressionMatch m = refuz.match(eroare);
    if (!m.hasMatch())
        return {};
    const QString fel = m.captured(1);
    const QString nume = m.captured(2);
    if (fel == QLatin1String("schema"))
        return QStringLiteral("Serverul de baze de date nu ii permite utilizatorului %1 sa citeasca schema %2. "
                              "Administratorul serverului ii da acest drept (public.sql il da utilizatorilor "
                              "programului).")
            .arg(c.utilizator, nume);
    const TPgResult r =
        db.ExecuteParams(QStringLiteral("select pg_catalog.pg_get_userbyid(c.relowner) from pg_catalog.pg_class c "
                                        "where c.relnamespace = pg_catalog.to_regnamespace($1) and c.relname = $2"),
                         {schema.toUtf8(), nume.toUtf8()});
    const QString proprietar = PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    const QString ce = fel == QLatin1String("table")      ? QStringLiteral("tabela")
                       : fel == QLatin1String("sequence") ? QStringLiteral("secventa")
                       : fel == QLatin1String("view")     ? QStringLiteral("vederea")
                                                          : QStringLiteral("vederea materializata");
    return QStringLiteral("Serverul de baze de date nu ii permite utilizatorului %1 sa citeasca %2 %3.%4%5, pe care o "
                          "salveaza salvarea firmei. Administratorul serverului ii da acest drept (public.sql il da "
                          "utilizatorilor programului pe tabelele programului).")
        .arg(c.utilizator, ce, schema, nume,
             proprietar.isEmpty() ? QString() : QStringLiteral(" (a lui %1)").arg(proprietar));
}

// One run of pg_dump into the archive at `cale`, of the relations
// `relatii` names (its --table arguments). `inchise`: the administrator
// may end who holds the company, and is told so.
QString DumpInArhiva(TZConnection& db, const QString& schema, const QStringList& relatii, const ConexiuneDump& c,
                     const QString& cale, Tbzip2& compresor, const QByteArray& antet,
                     const std::function<void()>& asteptare, bool* inchise)
{
    QSaveFile arhiva(cale);
    if (!arhiva.open(QIODevice::WriteOnly))
        return QStringLiteral("Nu pot crea fisierul %1: %2").arg(cale, arhiva.errorString());
    ComprimareInParalel comprimare(compresor, arhiva);
    ContinutDump continut(antet);
    QString eroareComprimare;
    auto comprima = [&](const char* p, qsizetype n) {
        if (!eroareComprimare.isEmpty())
            return;
        try {
            comprimare.Adauga(p, n);
        } catch (const std::exception& e) {
            // Told once pg_dump has ended: it is not left half way.
            eroareComprimare = QString::fromUtf8(e.what());
        }
    };
    comprima(antet.constData(), antet.size());

    ProcessOptions o;
    o.standardOutput = [&](const QByteArray& bloc) {
        continut.Adauga(bloc.constData(), bloc.size());
        comprima(bloc.constData(), bloc.size());
    };
    o.whileWaiting = asteptare;
    // A table another session holds is waited for as a statement of the
    // program waits: the wait window names who, and the clerk may give it
    // up; pg_dump's sessions are known by their application name.
    AsteptareProgram asteptareLaServer(db);
    o.keepRunning = [&asteptareLaServer] { return asteptareLaServer.Continua(); };
    // The database name goes through the environment: on the command line a
    // name holding "=" would be read as connection options.
    o.environment << QStringLiteral("PGDATABASE=") + c.baza << QStringLiteral("PGAPPNAME=") + asteptareLaServer.Aplicatie();
    if (!c.parola.isEmpty())
        o.environment << QStringLiteral("PGPASSWORD=") + c.parola;
    // The rows as COPY writes them: a restore gives them back to COPY as
    // they stand. A table another session holds is waited for as long as
    // the program's connection waits for a lock, no longer.
    QStringList a = {QStringLiteral("--data-only"), QStringLiteral("--no-owner"), QStringLiteral("--no-password"),
                     QStringLiteral("--encoding=UTF8"),
                     QStringLiteral("--lock-wait-timeout=%1").arg(db.LockWaitMs > 0 ? db.LockWaitMs
                                                                                     : kAsteptareBlocareMs)};
    a += relatii;
    if (!c.gazda.isEmpty())
        a << QStringLiteral("--host=") + c.gazda;
    if (c.port > 0)
        a << QStringLiteral("--port=") + QString::number(c.port);
    if (!c.utilizator.isEmpty())
        a << QStringLiteral("--username=") + c.utilizator;
    const ProcessResult p = RunProcessWith(c.pgDump, a, o);
    asteptareLaServer.Incheie();
    const QString stderrText = QString::fromLocal8Bit(p.standardError).trimmed();
    auto renunta = [&](const QString& mesaj) {
        comprimare.Opreste();
        arhiva.cancelWriting();
        return mesaj;
    };
    if (!p.started)
        return renunta(QStringLiteral("Programul %1 nu a putut fi pornit: %2.").arg(c.pgDump, p.error));
    // Given up: pg_dump stopped, its sessions ended, no file written.
    if (p.stopped)
        return renunta(QString::fromLatin1(kAsteptareAbandonata));
    if (!p.exitedNormally)
        return renunta(QStringLiteral("Programul %1 s-a oprit neasteptat: %2.").arg(c.pgDump, p.error));
    // Gave up waiting for a table: who holds the company is named.
    static const QRegularExpression blocat(QStringLiteral("timeout[^\\n]*\\n[^\\n]*LOCK TABLE"));
    if (p.exitCode != 0 && blocat.match(stderrText).hasMatch())
        return renunta(FirmaOcupataDe(db, schema, inchise));
    if (p.exitCode != 0) {
        // A relation the server does not let the login read is named: his
        // rights in the program are not in question.
        QString motiv = RefuzulServerului(db, schema, c, stderrText);
        if (motiv.isEmpty())
            motiv = EsteLipsaDrepturi(stderrText) ? stderrText.left(2000) : MesajServer(stderrText.left(2000));
        // Refused a session of its own: where the login has his open.
        if (CauzaErorii(stderrText) == CauzaEroare::SesiuniUtilizator)
            if (const QString unde = SesiunileUtilizatorului(db); !unde.isEmpty())
                motiv += QStringLiteral("\nSesiunile lui deschise acum:\n") + unde;
        return renunta(QStringLiteral("Programul %1 s-a terminat cu eroare (codul %2):\n%3")
                           .arg(c.pgDump)
                           .arg(p.exitCode)
                           .arg(motiv));
    }
    // A plausible dump: it ends as pg_dump ends a whole one.
    if (const QString e = continut.Termina(); !e.isEmpty())
        return renunta(QStringLiteral("Programul %1 %2.").arg(c.pgDump, e));

    // After the dump, what it holds, in a stream of its own: a restore reads
    // it first and holds the archive to it.
    try {
        if (!eroareComprimare.isEmpty())
            throw std::runtime_error(eroareComprimare.toStdString());
        comprimare.Termina();
        const QByteArray lista = continut.Lista().Text();
        const QByteArray flux = compresor.ComprimaBloc(lista.constData(), lista.size());
        if (arhiva.write(flux) != flux.size())
            throw std::runtime_error(arhiva.errorString().toStdString());
    } catch (const std::exception& e) {
        return renunta(QStringLiteral("Eroare la comprimarea datelor: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!arhiva.commit())
        return QStringLiteral("Nu pot scrie fisierul %1: %2").arg(cale, arhiva.errorString());
    return {};
}


// What of the server's administrator keeps a backup (or a restore) of the
// company from its tables, named by the server (public.opreste_firma);
// empty when nothing does.
QString OpresteFirma(TZConnection& db, const QString& schema, bool restaurare)
{
    const TPgResult r = db.ExecuteParams(QStringLiteral("select public.opreste_firma($1, $2)"),
                                         {schema.toUtf8(), restaurare ? QByteArray("true") : QByteArray("false")});
    return PQgetisnull(r.get(), 0, 0) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

}  // namespace


QString ScrieArhiva(TZConnection& db, const QString& schema, int idFirma, const ConexiuneDump& c, const QString& cale,
                    Tbzip2& compresor, const std::function<void()>& asteptare, QString* nesalvate)
{
    if (nesalvate)
        nesalvate->clear();
    if (!SchemaFirma().match(schema).hasMatch())
        return QStringLiteral("Schema %1 nu este a unei firme.").arg(schema);
    if (c.pgDump.isEmpty())
        return QStringLiteral("Programul pg_dump nu este instalat si nici configurat (app.ini, sectiunea "
                              "[Configurari], cheia pg_dump).");
    if (!QFileInfo(c.pgDump).isAbsolute())
        return QStringLiteral("Programul pg_dump \"%1\" nu este dat cu calea completa (app.ini, sectiunea "
                              "[Configurari], cheia pg_dump).")
            .arg(c.pgDump);

    // The company row, each value as text, NULL kept apart.
    QStringList select;
    for (const QString& col : ColoaneFirmaArhiva())
        select << QStringLiteral("%1::text").arg(col);
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select %1 from public.scheme_salarii where id = $1").arg(select.join(QStringLiteral(", "))),
        {QByteArray::number(idFirma)});
    if (PQntuples(r.get()) != 1)
        return QStringLiteral("Firma curenta nu mai exista.");
    QList<std::optional<QString>> valori;
    for (int i = 0; i < PQnfields(r.get()); ++i)
        valori << (PQgetisnull(r.get(), 0, i) ? std::nullopt
                                              : std::optional<QString>(QString::fromUtf8(PQgetvalue(r.get(), 0, i))));

    // The program's tables and sequences of the company, each by its name
    // (a pattern of pg_dump's, quoted whole): what else stands in the
    // schema is not read, and is named for the clerk.
    QStringList relatii, lasate;
    for (const RelatieSchema& x : RelatiileSchemei(db, schema)) {
        if (x.aProgramului)
            relatii << QStringLiteral("--table=\"%1\".\"%2\"").arg(schema, QString::fromUtf8(x.nume));
        else
            lasate << NuEsteAProgramului(schema, x) + QStringLiteral(": nu a fost salvata.");
    }
    if (relatii.isEmpty())
        return QStringLiteral("Schema %1 nu are tabelele programului.").arg(schema);
    if (const QString opreste = OpresteFirma(db, schema, false); !opreste.isEmpty())
        return opreste;

    // The block size is chosen (the countdown) before the dump begins: the
    // text is compressed while pg_dump still writes it, straight from its
    // output, so that no plain copy of the data is ever written to a disk.
    compresor.Numara();
    const QByteArray antet = AntetArhiva(schema, valori);
    bool inchise = false;
    QString e = DumpInArhiva(db, schema, relatii, c, cale, compresor, antet, asteptare, &inchise);
    // Held up by sessions the administrator then ended: dumped once more.
    if (inchise)
        e = DumpInArhiva(db, schema, relatii, c, cale, compresor, antet, asteptare, nullptr);
    if (e.isEmpty() && nesalvate)
        *nesalvate = lasate.join(u'\n');
    return e;
}

// ---- restore --------------------------------------------------------------------

namespace {

// A refusal of the archive (nothing has been changed by it).
struct Refuz {
    QString mesaj;
};

const QString& MesajCorupta()
{
    static const QString m = QStringLiteral("Baza  de date este corupta!!");
    return m;
}

const QString kNuSePot = QStringLiteral("\nNu se pot restaura datele !");

// A value of the company row: its text, or NULL.
using ValoareFirma = std::optional<QString>;

// The company-row statement of line 2: "update scheme_salarii set c = 'v',
// ... where id = ", values quoted with quotes and backslashes doubled, or
// NULL.
QHash<QString, ValoareFirma> CitesteRandFirma(const QByteArray& linie)
{
    const QByteArray t = linie.trimmed();
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    const Refuz nuEste{QStringLiteral("Linia 2 a arhivei nu este randul firmei.")};
    if (!Sare(p, n, i, "update scheme_salarii set "))
        throw nuEste;
    QHash<QString, ValoareFirma> valori;
    QByteArray col;
    for (;;) {
        Spatii(p, n, i);
        if (!Identificator(p, n, i, col) || !ColoaneFirmaArhiva().contains(QString::fromUtf8(col)) ||
            valori.contains(QString::fromUtf8(col)))
            throw nuEste;
        Spatii(p, n, i);
        if (!Sare(p, n, i, "="))
            throw nuEste;
        Spatii(p, n, i);
        QByteArray v;
        if (Sare(p, n, i, "NULL"))
            valori.insert(QString::fromUtf8(col), std::nullopt);
        else if (i < n && p[i] == '\'' && Citat(p, n, i, '\'', &v, true))
            valori.insert(QString::fromUtf8(col), QString::fromUtf8(v));
        else
            throw nuEste;
        Spatii(p, n, i);
        if (Sare(p, n, i, ","))
            continue;
        if (Sare(p, n, i, "where id =") && i == n)
            break;
        throw nuEste;
    }
    return valori;
}

// What the company has that the archives of the releases before it lack:
// the rows set aside by a key (the table and its sequence), which such an
// archive gives back empty.
bool DupaArhiveleVechi(const QByteArray& nume)
{
    return nume == "randuri_deoparte" || nume == "randuri_deoparte_id_seq";
}

// The program's tables (with their columns) and sequences of the company,
// as a restore writes them; and what else of its schema holds data, which
// it leaves as it stands (NuEsteAProgramului).
struct Catalog {
    QHash<QByteArray, QSet<QByteArray>> tabele;  // table -> columns
    QSet<QByteArray> secvente;
    QString schema;
    QHash<QByteArray, RelatieSchema> straine;
    // The names of the program's tables and sequences of a company
    // (public.relatii_firma()): any other name an archive holds is not the
    // program's, whether or not it stands in the schema.
    QSet<QByteArray> programului;

    // The tables and sequences every archive holds.
    QList<QByteArray> Tabele() const
    {
        QList<QByteArray> t;
        for (auto it = tabele.cbegin(); it != tabele.cend(); ++it)
            if (!DupaArhiveleVechi(it.key()))
                t << it.key();
        std::sort(t.begin(), t.end());
        return t;
    }
    QList<QByteArray> Secvente() const
    {
        QList<QByteArray> s;
        for (const QByteArray& x : secvente)
            if (!DupaArhiveleVechi(x))
                s << x;
        std::sort(s.begin(), s.end());
        return s;
    }
};

Catalog CitesteCatalog(TZConnection& db, const QString& schema)
{
    Catalog c;
    c.schema = schema;
    for (const RelatieSchema& x : RelatiileSchemei(db, schema)) {
        if (!x.aProgramului)
            c.straine.insert(x.nume, x);
        else if (x.fel == 'S')
            c.secvente.insert(x.nume);
    }
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select p.nume, a.attname from public.relatii_firma($1) p "
                       "join pg_catalog.pg_attribute a on a.attrelid = p.relatie and a.attnum > 0 and not a.attisdropped "
                       "where p.fel = 'r'"),
        {schema.toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        c.tabele[QByteArray(PQgetvalue(r.get(), i, 0))].insert(QByteArray(PQgetvalue(r.get(), i, 1)));
    const TPgResult p = db.Execute(QStringLiteral("select r.nume from public.relatii_firma() r"));
    for (int i = 0; i < PQntuples(p.get()); ++i)
        c.programului.insert(QByteArray(PQgetvalue(p.get(), i, 0)));
    return c;
}

// The record of failed restores: what went wrong and where, never the
// data of a row (the messages name lines, tables and columns only, and the
// server's words lose what they quote). It keeps to about twice its bound:
// a full record goes to "<name>.1" and a new one begins.
constexpr qint64 kJurnalMaxim = 256 << 10;

void Jurnal(const QString& text)
{
    const QString cale = JurnalRestaurare();
    QDir().mkpath(QFileInfo(cale).absolutePath());
    if (QFileInfo(cale).size() > kJurnalMaxim) {
        QFile::remove(cale + QStringLiteral(".1"));
        QFile::rename(cale, cale + QStringLiteral(".1"));
    }
    QFile f(cale);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // One line an entry.
        const QString linie = QString(text.left(4096)).replace(u'\n', u' ').replace(u'\r', u' ');
        f.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + linie + u'\n').toUtf8());
    }
}

// A server's words without what they quote (a value of a row): "..." goes.
QString FaraCitate(const QString& text)
{
    static const QRegularExpression citat(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    return QString(text).replace(citat, QStringLiteral("\"...\""));
}

// The word a line begins with (letters and "_", at most 20): what a refusal
// says of a line that is no line of a backup, without quoting its data.
QString PrimulCuvant(const char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    const qsizetype s = i;
    while (i < n && i - s < 20 && ((p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z') || p[i] == '_'))
        ++i;
    return QString::fromLatin1(p + s, i - s);
}

struct Setval {
    QByteArray secventa;
    qint64 valoare;
    bool apelata;
    // Of a sequence that stands in the schema and is not the program's:
    // checked against the list, never set.
    bool straina = false;
};

// Where the rows of an archive go, a table at a time: nowhere while the
// archive is checked, to the server while it is loaded.
class Destinatie {
public:
    virtual ~Destinatie() = default;
    // The rows that follow, of `tabel` (its columns checked); `linie`: the
    // archive's line where they begin.
    virtual void Inceput(const TintaDate& tabel, qsizetype linie) = 0;
    // Rows as lines of COPY's text form, in pieces of any size.
    virtual void Rand(const char* p, qsizetype n) = 0;
    // The rows of the table end here; `randuri` of them were read.
    virtual void Sfarsit(qint64 randuri) = 0;
};

// The rows of one table as the archive holds them.
struct TabelaArhivei {
    qint64 randuri = 0;
    RezumatSha256 rezumat;  // of its COPY lines, as written
};

// How far a reading of an archive may go before it is refused: its text
// (from the archive's size, or what its list says), and the lines that
// hold no rows (a dump has a few a table), with a list or without.
struct Limite {
    qint64 text = 0;
    const ListaArhiva* lista = nullptr;  // read first from the archive's last stream
    qint64 linii = 0;                    // with a list: every line of the text
    qint64 liniiFaraDate = 0;
};

// An archive's text read line by line as it is decompressed: every line is
// one of the dump's own kinds and refers only to this company's tables and
// columns, or the archive is refused naming the line. The rows go to the
// destination; what the archive holds is kept for the checks at its end.
class CititorArhiva {
public:
    CititorArhiva(const Catalog& catalog, Destinatie& destinatie, const Limite& limite)
        : catalog_(catalog), dest_(destinatie), limite_(limite)
    {
    }

    void Adauga(const char* p, qsizetype n)
    {
        text_ += n;
        if (text_ > limite_.text)
            throw Refuz{limite_.lista
                            ? QStringLiteral("Arhiva nu este cea scrisa la salvare: textul ei trece de cei %1 octeti "
                                             "pe care ii numeste lista ei.")
                                      .arg(limite_.text) +
                                  kNuSePot
                            : QStringLiteral("Arhiva nu este o salvare a programului: textul ei trece de %1 MB, mult "
                                             "peste cat poate tine o arhiva de marimea ei.")
                                      .arg(limite_.text >> 20) +
                                  kNuSePot};
        qint64 pozitie = text_ - n;
        while (n > 0) {
            const void* nl = memchr(p, '\n', size_t(n));
            const qsizetype l = nl ? static_cast<const char*>(nl) - p : n;
            if (rest_.size() + l > kLinieMaxima)
                throw Refuz{QStringLiteral("Linia %1 a arhivei este mai lunga de %2 MB: nu este o linie a unei "
                                           "salvari.")
                                .arg(nrLinie_ + 1)
                                .arg(kLinieMaxima >> 20) +
                            kNuSePot};
            if (!nl) {
                rest_.append(p, l);
                return;
            }
            inceputLinie_ = pozitie - rest_.size();
            sfarsitLinie_ = pozitie + l;
            if (rest_.isEmpty()) {
                Linie(p, l);
            } else {
                rest_.append(p, l);
                Linie(rest_.constData(), rest_.size());
                rest_.clear();
            }
            p += l + 1;
            n -= l + 1;
            pozitie += l + 1;
        }
    }

    // A bzip2 stream of the archive ended at `octet` of the archive, with
    // the text read so far.
    void SfarsitFlux(qint64 octet) { capeteFlux_.push_back({text_, octet}); }

    // The end of the text: everything closed, the archive whole.
    void Termina()
    {
        if (!rest_.isEmpty()) {
            inceputLinie_ = text_ - rest_.size();
            sfarsitLinie_ = text_ - 1;
            Linie(rest_.constData(), rest_.size());
            rest_.clear();
        }
        if (stare_ != Stare::Text || !logic_.isEmpty() || !dumpComplet_)
            throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva nu este intreaga: se termina inainte de sfarsitul "
                                                         "salvarii.")};
        InchideInsert();
        for (auto& [tabel, t] : tabele_)
            rezumate_.insert(tabel, t.rezumat.Hex());
        if (lista_.Inceputa() && !lista_.Incheiata())
            throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva nu este intreaga: lista continutului ei este "
                                                         "taiata.")};
        if (fel_ == Fel::Copy || lista_.Inceputa())
            VerificaLista();
        else
            VerificaFaraLista();
    }

    QByteArray Sursa() const { return sursa_; }
    const QHash<QString, ValoareFirma>& Firma() const { return firma_; }
    const std::vector<Setval>& Secvente() const { return secvente_; }
    // 0: written before the archives carried their list, checked only as
    // far as that goes; 1: a list of the tables only; 2: the whole list.
    int VersiuneLista() const { return lista_.Inceputa() ? lista_.Lista().versiune : 0; }
    const std::map<QByteArray, TabelaArhivei>& Tabele() const { return tabele_; }
    // What the archive holds of the schema's relations that are not the
    // program's, left as they stand: for the clerk, a line each.
    QStringList Ocolite() const
    {
        QList<QByteArray> nume = ocolite_.keys();
        std::sort(nume.begin(), nume.end());
        QStringList l;
        for (const QByteArray& n : nume) {
            const char fel = ocolite_.value(n);
            const QString ce = fel == 'S' ? QStringLiteral(": valoarea ei din arhiva nu a fost restaurata.")
                                          : QStringLiteral(": randurile ei din arhiva nu au fost restaurate.");
            if (const auto r = catalog_.straine.constFind(n); r != catalog_.straine.cend())
                l << NuEsteAProgramului(catalog_.schema, *r) + ce;
            else
                // Not in the schema now: named as the archive names it.
                l << QStringLiteral("%1 %2.%3 nu este a programului (nu este in firma)")
                             .arg(fel == 'S' ? QStringLiteral("Secventa") : QStringLiteral("Tabela"), catalog_.schema,
                                  QString::fromUtf8(n)) +
                         ce;
        }
        return l;
    }

private:
    enum class Stare { Antet1, Antet2, Text, Copy, InsertRanduri };
    enum class Fel { Nestiut, Copy, Insert };

    // A line refused: what it is, never what it holds. A line that runs over
    // the end of a bzip2 stream is most likely text of two streams that did
    // not follow each other: the archive is cut there.
    [[noreturn]] void Nepermisa(qsizetype linie, const QString& ce) const
    {
        for (const auto& [text, octet] : capeteFlux_)
            if (text >= inceputLinie_ && text <= sfarsitLinie_) {
                // With its list read first the archive has every stream the
                // backup wrote: they are not in the order it wrote them.
                if (limite_.lista)
                    throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva este deteriorata: fluxurile ei bzip2 nu sunt "
                                                                 "in ordinea in care au fost scrise (linia %2 se rupe "
                                                                 "la sfarsitul fluxului care se termina la octetul %1).")
                                                      .arg(octet)
                                                      .arg(linie) +
                                kNuSePot};
                throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva nu este intreaga: dupa fluxul bzip2 care se "
                                                             "termina la octetul %1 al arhivei lipsesc date (linia %2 "
                                                             "se rupe acolo).")
                                                  .arg(octet)
                                                  .arg(linie) +
                            kNuSePot};
            }
        throw Refuz{QStringLiteral("Linia %1 a arhivei nu este permisa: %2.").arg(linie).arg(ce)};
    }

    // Why the archive's first two lines are not those of a backup: with
    // its list read first, every stream is there, and the first is not
    // the one the backup wrote first.
    QString AntetLipsa(int linie) const
    {
        return (linie == 1 ? QStringLiteral("\nArhiva nu incepe cu antetul unei salvari (linia 1 nu numeste firma).")
                           : QStringLiteral("\nArhiva nu are pe linia 2 randul firmei, ca o salvare.")) +
               (limite_.lista ? QStringLiteral("\nLista ei este intreaga: fluxurile ei bzip2 nu sunt in ordinea in care "
                                               "au fost scrise.")
                              : QString()) +
               kNuSePot;
    }

    [[noreturn]] void NuEsteASalvarii(qsizetype linie, const char* p, qsizetype n) const
    {
        const QString cuvant = PrimulCuvant(p, n);
        Nepermisa(linie, cuvant.isEmpty()
                             ? QStringLiteral("nu este o linie a unei salvari")
                             : QStringLiteral("o linie care incepe cu \"%1\" nu este a unei salvari").arg(cuvant));
    }

    [[noreturn]] void RandNepermis(qsizetype linie, const QByteArray& tabel, qint64 rand) const
    {
        Nepermisa(linie, QStringLiteral("randul %1 al tabelei %2 nu este scris cum il scrie o salvare")
                             .arg(rand)
                             .arg(QString::fromUtf8(tabel)));
    }

    void Linie(const char* p, qsizetype n)
    {
        ++nrLinie_;
        if (limite_.lista && nrLinie_ > limite_.linii)
            throw Refuz{QStringLiteral("Arhiva nu este cea scrisa la salvare: are mai mult de cele %1 linii pe care "
                                       "le numeste lista ei.")
                                .arg(limite_.linii) +
                        kNuSePot};
        if (!TextUtf8(p, n))
            throw Refuz{QStringLiteral("Linia %1 a arhivei nu este text UTF-8 (are octeti care nu sunt litere): "
                                       "arhiva este deteriorata.")
                                .arg(nrLinie_) +
                        kNuSePot};
        // A quoted value of an INSERT runs on to the next lines.
        if (!logic_.isEmpty()) {
            logic_ += '\n';
            logic_.append(p, n);
            if (logic_.size() > kLinieMaxima)
                throw Refuz{QStringLiteral("Linia %1 a arhivei este mai lunga de %2 MB: nu este o linie a unei "
                                           "salvari.")
                                    .arg(linieLogic_)
                                    .arg(kLinieMaxima >> 20) +
                            kNuSePot};
            citat_ = StareCitat(p, n, citat_);
            if (citat_ == 0) {
                const QByteArray l = std::move(logic_);
                logic_.clear();
                Logica(l.constData(), l.size(), linieLogic_);
            }
            return;
        }
        switch (stare_) {
        case Stare::Antet1: {
            const QByteArray l = QByteArray(p, n).trimmed();
            if (!l.startsWith("--") || !SchemaFirma().match(QString::fromUtf8(l.mid(2))).hasMatch())
                throw Refuz{MesajCorupta() + AntetLipsa(1)};
            sursa_ = l.mid(2);
            stare_ = Stare::Antet2;
            return;
        }
        case Stare::Antet2: {
            const QByteArray l(p, n);
            if (!l.trimmed().endsWith("where id ="))
                throw Refuz{MesajCorupta() + AntetLipsa(2)};
            firma_ = CitesteRandFirma(l);
            RezumatSha256 r;
            r.Adauga(p, n);
            rezumatFirma_ = r.Hex();
            stare_ = Stare::Text;
            return;
        }
        case Stare::Copy:
            RandCopy(p, n);
            return;
        case Stare::Text:
        case Stare::InsertRanduri:
            break;
        }
        const bool insert = stare_ == Stare::InsertRanduri || (n > 12 && memcmp(p, "INSERT INTO ", 12) == 0);
        // With a list too: a list may name far more text than a backup
        // writes besides its rows.
        if (!insert && ++liniiFaraDate_ > limite_.liniiFaraDate)
            throw Refuz{QStringLiteral("Arhiva nu este o salvare a programului: are mai mult de %1 linii fara date "
                                       "(linia %2), mult peste cat scrie o salvare a firmei.")
                                .arg(limite_.liniiFaraDate)
                                .arg(nrLinie_) +
                        kNuSePot};
        if (insert) {
            citat_ = StareCitat(p, n, 0);
            if (citat_ != 0) {
                logic_ = QByteArray(p, n);
                linieLogic_ = nrLinie_;
                return;
            }
        }
        Logica(p, n, nrLinie_);
    }

    // Whether the text ends inside a quote (0: it does not), from `stare`.
    static char StareCitat(const char* p, qsizetype n, char stare)
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (stare == 0) {
                if (c == '\'' || c == '"')
                    stare = c;
            } else if (c == stare) {
                stare = 0;
            }
        }
        return stare;
    }

    // One statement line (an INSERT's with its quoted line breaks), from
    // the archive's line `linie`.
    void Logica(const char* p, qsizetype n, qsizetype linie)
    {
        if (stare_ == Stare::InsertRanduri) {
            Randuri(p, n, 0, linie);
            return;
        }
        const QByteArray t = QByteArray::fromRawData(p, n).trimmed();
        if (t.isEmpty())
            return;
        // The backup writes nothing after its list.
        if (lista_.Incheiata())
            throw Refuz{QStringLiteral("Arhiva nu este cea scrisa la salvare: dupa lista continutului ei mai are date "
                                       "(linia %1).")
                                .arg(linie) +
                        kNuSePot};
        if (t.startsWith("--")) {
            InchideInsert();
            Comentariu(t, linie);
            return;
        }
        if (dumpComplet_ && !t.startsWith("\\unrestrict "))
            NuEsteASalvarii(linie, p, n);
        if (t.startsWith("INSERT INTO ")) {
            Insert(p, n, linie);
            return;
        }
        InchideInsert();
        if (t.startsWith("COPY ")) {
            Copy(p, n, linie);
            return;
        }
        if (t.startsWith("SET ")) {
            static const QRegularExpression set(QStringLiteral("^SET [a-z_]+ = [A-Za-z0-9_', ]{0,80};$"));
            const QString ts = QString::fromUtf8(t);
            if (!set.match(ts).hasMatch())
                NuEsteASalvarii(linie, p, n);
            // A setting's line holds no data: it is named as it stands.
            if ((ts.startsWith(QStringLiteral("SET standard_conforming_strings ")) &&
                 ts != QStringLiteral("SET standard_conforming_strings = on;")) ||
                (ts.startsWith(QStringLiteral("SET client_encoding ")) &&
                 ts != QStringLiteral("SET client_encoding = 'UTF8';")))
                throw Refuz{QStringLiteral("Linia %1 a arhivei cere alt fel de texte: %2").arg(linie).arg(ts)};
            return;
        }
        if (t == "SELECT pg_catalog.set_config('search_path', '', false);")
            return;
        // The meta-commands of psql with which newer pg_dump fences a dump.
        static const QRegularExpression meta(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"));
        if (meta.match(QString::fromUtf8(t)).hasMatch())
            return;
        Setval sv;
        QByteArray schemaSecv;
        if (CitesteSetval(t, schemaSecv, sv.secventa, sv.valoare, sv.apelata)) {
            // Not the program's: one that stands in the schema, or one
            // that does not and the program has no such sequence.
            const bool absenta = !catalog_.secvente.contains(sv.secventa) && !catalog_.straine.contains(sv.secventa) &&
                                 !catalog_.programului.contains(sv.secventa);
            sv.straina = schemaSecv == sursa_ && (catalog_.straine.contains(sv.secventa) || absenta);
            if (schemaSecv != sursa_ || (!catalog_.secvente.contains(sv.secventa) && !sv.straina))
                throw Refuz{QStringLiteral("Linia %1 a arhivei numeste o secventa straina: %2.%3")
                                .arg(linie)
                                .arg(QString::fromUtf8(schemaSecv), QString::fromUtf8(sv.secventa))};
            if (sv.straina)
                ocolite_.insert(sv.secventa, 'S');
            secvente_.push_back(sv);
            return;
        }
        NuEsteASalvarii(linie, p, n);
    }

    void Comentariu(const QByteArray& t, qsizetype linie)
    {
        if (t.startsWith("--kelbo")) {
            if (fel_ == Fel::Insert || !dumpComplet_)
                NuEsteASalvarii(linie, t.constData(), t.size());
            const bool inceput = !lista_.Inceputa();
            if (const QString e = lista_.Linie(t); !e.isEmpty())
                throw Refuz{QStringLiteral("Linia %1 a arhivei %2.").arg(linie).arg(e)};
            // What the backup wrote before the list, as the list counts it.
            if (inceput) {
                octetiInainteDeLista_ = inceputLinie_;
                liniiInainteDeLista_ = nrLinie_ - 1;
            }
            return;
        }
        if (t == kDumpComplet) {
            dumpComplet_ = true;
            return;
        }
        // An archive without the list names each table it holds here.
        static const QByteArray date("-- Data for Name: ");
        static const QByteArray tip("; Type: TABLE DATA; Schema: ");
        if (t.startsWith(date)) {
            const qsizetype k = t.indexOf(tip);
            if (k > 0 && t.mid(k + tip.size()).startsWith(sursa_ + ';'))
                cuDate_.insert(t.mid(date.size(), k - date.size()));
        }
    }

    // The table a statement writes: of the archive's schema, and in this
    // company with every column it names; when the list was read first, one
    // it names. Rows of the public tables never go back (a dump of the
    // company has none).
    bool TabelaPermisa(const TintaDate& t, qsizetype linie)
    {
        if (t.schema != sursa_)
            throw Refuz{QStringLiteral("Linia %1 a arhivei scrie in alta schema (%2).")
                            .arg(linie)
                            .arg(QString::fromUtf8(t.schema))};
        if (t.tabel == "utilizatori" || t.tabel == "sarbatori")
            return false;
        const auto inLista = [&] {
            if (limite_.lista && !limite_.lista->CautaTabela(t.tabel))
                throw Refuz{QStringLiteral("Arhiva este deteriorata: tabela %1 nu este in lista continutului ei (linia "
                                           "%2).")
                                .arg(QString::fromUtf8(t.tabel))
                                .arg(linie) +
                            kNuSePot};
        };
        // A table that is not the program's (an earlier version's backup
        // read the whole schema), whether or not it stands in the schema
        // now: its rows are left out, and what stands is left as it stands.
        if (catalog_.straine.contains(t.tabel) ||
            (!catalog_.tabele.contains(t.tabel) && !catalog_.programului.contains(t.tabel))) {
            inLista();
            ocolite_.insert(t.tabel, 'r');
            return false;
        }
        const auto tab = catalog_.tabele.constFind(t.tabel);
        if (tab == catalog_.tabele.cend())
            throw Refuz{QStringLiteral("Arhiva are tabela %1, pe care firma curenta nu o are (linia %2).")
                            .arg(QString::fromUtf8(t.tabel))
                            .arg(linie)};
        for (const QByteArray& col : t.numeColoane)
            if (!tab->contains(col))
                throw Refuz{QStringLiteral("Arhiva are coloana %1.%2, pe care firma curenta nu o are (linia %3).")
                                .arg(QString::fromUtf8(t.tabel), QString::fromUtf8(col))
                                .arg(linie)};
        inLista();
        return true;
    }

    // The table whose rows follow, and its line in the list read first.
    void AlegeTabela(const QByteArray& tabel)
    {
        tabelaCurenta_ = &tabele_[tabel];
        tabelaNume_ = tabel;
        tabelaLista_ = limite_.lista ? limite_.lista->CautaTabela(tabel) : nullptr;
    }

    // One more row of the current table: no more than the list read first
    // gives it.
    void RandNou(qsizetype linie)
    {
        ++tabelaCurenta_->randuri;
        ++randuriBloc_;
        const ListaArhiva::Tabela* t = tabelaLista_;
        if (t && tabelaCurenta_->randuri > t->randuri)
            throw Refuz{QStringLiteral("Arhiva nu este cea scrisa la salvare: tabela %1 are mai mult de cele %2 "
                                       "randuri pe care i le da lista ei (linia %3).")
                                .arg(QString::fromUtf8(tabelaNume_))
                                .arg(t->randuri)
                                .arg(linie) +
                        kNuSePot};
    }

    void Copy(const char* p, qsizetype n, qsizetype linie)
    {
        if (fel_ == Fel::Insert)
            NuEsteASalvarii(linie, p, n);
        fel_ = Fel::Copy;
        TintaDate t;
        if (!CitesteAntetCopy(p, n, t))
            Nepermisa(linie, QStringLiteral("nu este o instructiune COPY a unei salvari"));
        copieIncarcata_ = TabelaPermisa(t, linie);
        if (tabele_.count(t.tabel))
            throw Refuz{QStringLiteral("Linia %1 a arhivei aduce a doua oara randurile tabelei %2.")
                            .arg(linie)
                            .arg(QString::fromUtf8(t.tabel))};
        AlegeTabela(t.tabel);
        coloaneCopy_ = int(t.numeColoane.size());
        randuriBloc_ = 0;
        stare_ = Stare::Copy;
        if (copieIncarcata_)
            dest_.Inceput(t, linie);
    }

    void RandCopy(const char* p, qsizetype n)
    {
        if (n == 2 && p[0] == '\\' && p[1] == '.') {
            stare_ = Stare::Text;
            if (copieIncarcata_)
                dest_.Sfarsit(randuriBloc_);
            return;
        }
        if (!RandCopyValid(p, n, coloaneCopy_))
            RandNepermis(nrLinie_, tabelaNume_, tabelaCurenta_->randuri + 1);
        RandNou(nrLinie_);
        // The digest of the line as written, as the backup made it.
        tabelaCurenta_->rezumat.Adauga(p, n);
        tabelaCurenta_->rezumat.Adauga("\n", 1);
        if (copieIncarcata_) {
            dest_.Rand(p, n);
            dest_.Rand("\n", 1);
        }
    }

    void Insert(const char* p, qsizetype n, qsizetype linie)
    {
        if (fel_ == Fel::Copy)
            NuEsteASalvarii(linie, p, n);
        fel_ = Fel::Insert;
        qsizetype i = 0;
        TintaDate t = insert_;
        if (!CitesteAntetInsert(p, n, i, t))
            Nepermisa(linie, QStringLiteral("nu este o instructiune INSERT a unei salvari"));
        const bool incarcat = TabelaPermisa(t, linie);
        // Consecutive statements of one table and columns are one COPY.
        if (!insertDeschis_ || t.tabel != insert_.tabel || t.coloane != insert_.coloane ||
            incarcat != insertIncarcat_) {
            InchideInsert();
            insertIncarcat_ = incarcat;
            insertDeschis_ = true;
            randuriBloc_ = 0;
            if (incarcat)
                dest_.Inceput(t, linie);
        }
        insert_ = t;
        if (!tabelaCurenta_ || t.tabel != tabelaNume_)
            AlegeTabela(t.tabel);
        Randuri(p, n, i, linie);
    }

    // The rows of an INSERT from `i` in this text (line `linie`): they end
    // with the statement or run on to the next line.
    void Randuri(const char* p, qsizetype n, qsizetype i, qsizetype linie)
    {
        for (;;) {
            qsizetype k = i;
            Albe(p, n, k);
            if (k == n) {
                stare_ = Stare::InsertRanduri;
                return;
            }
            const qsizetype r0 = k;
            const int r = CitesteRand(p, n, i, int(insert_.numeColoane.size()), linieCopy_);
            const qsizetype linieRand = linie + std::count(p, p + r0, '\n');
            if (r == 0)
                RandNepermis(linieRand, tabelaNume_, tabelaCurenta_->randuri + 1);
            RandNou(linieRand);
            if (insertIncarcat_)
                dest_.Rand(linieCopy_.constData(), linieCopy_.size());
            if (r == 1) {
                stare_ = Stare::Text;
                return;
            }
        }
    }

    void InchideInsert()
    {
        if (!insertDeschis_)
            return;
        insertDeschis_ = false;
        if (insertIncarcat_)
            dest_.Sfarsit(randuriBloc_);
    }

    // An archive with its list: every table with the rows the list says, as
    // the backup digested them, every table of the company in it and no
    // other; and, in a list of this version, the company row, every
    // sequence of the company with its value, and the text before the list
    // as the backup wrote them.
    void VerificaLista() const
    {
        if (!lista_.Incheiata())
            throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva nu are lista continutului ei: nu este intreaga.")};
        const ListaArhiva& l = lista_.Lista();
        if (limite_.lista && (limite_.lista->tabele.size() != l.tabele.size() ||
                              limite_.lista->secvente.size() != l.secvente.size() ||
                              limite_.lista->firma != l.firma || limite_.lista->octeti != l.octeti))
            throw Refuz{QStringLiteral("Arhiva este deteriorata: are doua liste ale continutului ei, diferite.") +
                        kNuSePot};
        for (const ListaArhiva::Tabela& r : l.tabele) {
            const auto t = tabele_.find(r.nume);
            const qint64 randuri = t == tabele_.end() ? 0 : t->second.randuri;
            if (randuri != r.randuri)
                throw Refuz{QStringLiteral("Arhiva nu este intreaga: tabela %1 are in arhiva %2 randuri, iar la "
                                           "salvare avea %3.")
                                    .arg(QString::fromUtf8(r.nume))
                                    .arg(randuri)
                                    .arg(r.randuri) +
                            kNuSePot};
            const QByteArray rezumat = t == tabele_.end() ? RezumatSha256().Hex() : rezumate_.value(r.nume);
            if (rezumat != r.rezumat)
                throw Refuz{QStringLiteral("Arhiva este deteriorata: randurile tabelei %1 nu mai sunt cele scrise la "
                                           "salvare.")
                                    .arg(QString::fromUtf8(r.nume)) +
                            kNuSePot};
        }
        for (const auto& [tabel, t] : tabele_)
            if (!l.CautaTabela(tabel))
                throw Refuz{QStringLiteral("Arhiva este deteriorata: tabela %1 nu este in lista continutului ei.")
                                    .arg(QString::fromUtf8(tabel)) +
                            kNuSePot};
        for (const QByteArray& t : catalog_.Tabele())
            if (!l.CautaTabela(t))
                throw Refuz{QStringLiteral("Arhiva nu este intreaga: tabela %1 a firmei nu este in lista continutului "
                                           "ei.")
                                    .arg(QString::fromUtf8(t)) +
                            kNuSePot};
        if (l.versiune < 2)
            return;
        if (rezumatFirma_ != l.firma)
            throw Refuz{QStringLiteral("Arhiva este deteriorata: randul firmei (linia 2) nu mai este cel scris la "
                                       "salvare.") +
                        kNuSePot};
        for (const QByteArray& s : catalog_.Secvente())
            if (!l.CautaSecventa(s))
                throw Refuz{QStringLiteral("Arhiva nu este intreaga: secventa %1 a firmei nu este in lista "
                                           "continutului ei.")
                                    .arg(QString::fromUtf8(s)) +
                            kNuSePot};
        for (const ListaArhiva::Secventa& r : l.secvente) {
            const auto sv = std::find_if(secvente_.begin(), secvente_.end(),
                                         [&](const Setval& x) { return x.secventa == r.nume; });
            if (sv == secvente_.end())
                throw Refuz{QStringLiteral("Arhiva nu este intreaga: lipseste valoarea secventei %1.")
                                    .arg(QString::fromUtf8(r.nume)) +
                            kNuSePot};
            if (sv->valoare != r.valoare || sv->apelata != r.apelata)
                throw Refuz{QStringLiteral("Arhiva este deteriorata: valoarea secventei %1 nu mai este cea scrisa la "
                                           "salvare.")
                                    .arg(QString::fromUtf8(r.nume)) +
                            kNuSePot};
        }
        for (const Setval& sv : secvente_)
            if (!l.CautaSecventa(sv.secventa))
                throw Refuz{QStringLiteral("Arhiva este deteriorata: secventa %1 nu este in lista continutului ei.")
                                    .arg(QString::fromUtf8(sv.secventa)) +
                            kNuSePot};
        // Anything else the text holds besides (a line more, a line less).
        if (octetiInainteDeLista_ != l.octeti || liniiInainteDeLista_ != l.linii)
            throw Refuz{QStringLiteral("Arhiva nu este cea scrisa la salvare: inainte de lista continutului ei are %1 "
                                       "octeti in %2 linii, iar la salvare avea %3 octeti in %4 linii.")
                                .arg(octetiInainteDeLista_)
                                .arg(liniiInainteDeLista_)
                                .arg(l.octeti)
                                .arg(l.linii) +
                        kNuSePot};
    }

    // An archive of the time before the list: each of the company's tables
    // named as the dump names the ones it holds.
    void VerificaFaraLista() const
    {
        for (const QByteArray& t : catalog_.Tabele())
            if (!cuDate_.contains(t))
                throw Refuz{QStringLiteral("Arhiva nu este intreaga: lipsesc datele tabelei %1.")
                                    .arg(QString::fromUtf8(t)) +
                            kNuSePot};
    }

    const Catalog& catalog_;
    Destinatie& dest_;
    const Limite limite_;
    qint64 text_ = 0;
    QByteArray rest_;
    qsizetype nrLinie_ = 0;
    qint64 liniiFaraDate_ = 0;
    // Where in the text the line being read begins and ends (its break).
    qint64 inceputLinie_ = 0, sfarsitLinie_ = 0;
    // The text read, and the archive's byte, at the end of each stream.
    std::vector<std::pair<qint64, qint64>> capeteFlux_;
    Stare stare_ = Stare::Antet1;
    Fel fel_ = Fel::Nestiut;
    // An INSERT's text gathered over the lines of a quoted value.
    QByteArray logic_;
    qsizetype linieLogic_ = 0;
    char citat_ = 0;

    QByteArray sursa_;
    QHash<QString, ValoareFirma> firma_;
    QByteArray rezumatFirma_;
    std::vector<Setval> secvente_;
    bool dumpComplet_ = false;
    QSet<QByteArray> cuDate_;
    // What the archive holds that is not the program's: its kind ('r', 'S').
    QHash<QByteArray, char> ocolite_;
    CititorLista lista_;
    qint64 octetiInainteDeLista_ = 0, liniiInainteDeLista_ = 0;

    std::map<QByteArray, TabelaArhivei> tabele_;
    QHash<QByteArray, QByteArray> rezumate_;
    TabelaArhivei* tabelaCurenta_ = nullptr;
    QByteArray tabelaNume_;
    const ListaArhiva::Tabela* tabelaLista_ = nullptr;
    int coloaneCopy_ = 0;
    bool copieIncarcata_ = false;
    qint64 randuriBloc_ = 0;
    TintaDate insert_;
    bool insertDeschis_ = false, insertIncarcat_ = false;
    QByteArray linieCopy_;
};

// The check: nothing goes anywhere.
class Nicaieri : public Destinatie {
public:
    void Inceput(const TintaDate&, qsizetype) override {}
    void Rand(const char*, qsizetype) override {}
    void Sfarsit(qint64) override {}
};

// The load: each table's rows through COPY into the company's schema.
class IncarcareCopy : public Destinatie {
public:
    IncarcareCopy(TZConnection& db, const QByteArray& schemaTinta) : db_(db), tinta_(QuoteB(schemaTinta)) {}

    void Inceput(const TintaDate& t, qsizetype linie) override
    {
        QByteArrayList coloane;
        for (const QByteArray& c : t.numeColoane)
            coloane << QuoteB(c);
        linie_ = linie;
        tabel_ = t.tabel;
        copy_.emplace(db_, QString::fromUtf8("COPY " + tinta_ + '.' + QuoteB(t.tabel) + " (" + coloane.join(", ") +
                                             ") FROM STDIN"));
    }

    void Rand(const char* p, qsizetype n) override { copy_->Put(p, n); }

    void Sfarsit(qint64 randuri) override
    {
        const qint64 puse = copy_->End();
        copy_.reset();
        if (puse != randuri)
            throw std::runtime_error(QStringLiteral("tabela %1: %2 randuri citite, %3 salvate")
                                         .arg(QString::fromUtf8(tabel_))
                                         .arg(randuri)
                                         .arg(puse)
                                         .toStdString());
        linie_ = 0;
        tabel_.clear();
    }

    // The archive's line where the rows being loaded begin (0: none), and
    // their table.
    qsizetype Linie() const { return linie_; }
    QByteArray Tabel() const { return tabel_; }

private:
    TZConnection& db_;
    QByteArray tinta_;
    std::optional<TCopyIn> copy_;
    QByteArray tabel_;
    qsizetype linie_ = 0;
};

// The list of an archive of this version, read first from its last bzip2
// stream (a few kilobytes; `fluxuri`, where the streams begin); false for an archive without one (written
// before, or whose last stream is no list).
bool ListaDinUltimulFlux(const Tbzip2& decompresor, const QByteArray& arhiva, const std::vector<qsizetype>& fluxuri,
                         ListaArhiva& lista, QByteArray& text)
{
    if (fluxuri.size() < 2)
        return false;
    struct PreaLung {};
    try {
        decompresor.DecomprimaInParalel(arhiva.mid(fluxuri.back()), [&](const char* p, qsizetype n, qint64) {
            if (text.size() + n > (1 << 20))
                throw PreaLung{};
            text.append(p, n);
        });
    } catch (const PreaLung&) {
        return false;
    } catch (const EBzip2Error&) {
        return false;
    }
    return CitesteListaIntreaga(text, lista);
}

// How far the readings of `arhiva` may go (Limite), or the refusal when
// the list read first already says that the archive is not whole.
Limite LimiteArhiva(const Tbzip2& decompresor, const QByteArray& arhiva, const Catalog& catalog, ListaArhiva& lista)
{
    Limite l;
    l.text = std::max(kTextMinim, qint64(arhiva.size()) * kTextPeOctet);
    // A dump writes a few lines a table and a sequence besides their rows.
    l.liniiFaraDate = 300 + 25 * qint64(catalog.tabele.size() + catalog.secvente.size());
    QByteArray text;
    const std::vector<qsizetype> inceputuri = Tbzip2::InceputuriFluxuri(arhiva);
    if (!ListaDinUltimulFlux(decompresor, arhiva, inceputuri, lista, text))
        return l;
    if (lista.octeti + text.size() > l.text)
        throw Refuz{QStringLiteral("Arhiva nu este o salvare a programului: lista ei numeste %1 MB de text, mult "
                                   "peste cat poate tine o arhiva de marimea ei.")
                            .arg(lista.octeti >> 20) +
                    kNuSePot};
    // The backup writes a stream every kBucataFlux of text, and the list.
    const qint64 fluxuri = qint64(inceputuri.size());
    const qint64 scrise = (lista.octeti + kBucataFlux - 1) / kBucataFlux + 1;
    if (fluxuri < scrise)
        throw Refuz{MesajCorupta() + QStringLiteral("\nArhiva nu este intreaga: are %1 fluxuri bzip2, iar la salvare "
                                                     "avea %2.")
                                         .arg(fluxuri)
                                         .arg(scrise) +
                    kNuSePot};
    if (fluxuri > scrise)
        throw Refuz{QStringLiteral("Arhiva nu este cea scrisa la salvare: are %1 fluxuri bzip2, mai multe decat cele %2 "
                                   "scrise la salvare.")
                            .arg(fluxuri)
                            .arg(scrise) +
                    kNuSePot};
    l.text = lista.octeti + text.size();
    l.linii = lista.linii + text.count('\n');
    l.lista = &lista;
    return l;
}

// Reads the whole archive into `cititor`; progress from `dinainte` of
// `total`.
void Citeste(const Tbzip2& decompresor, const QByteArray& arhiva, CititorArhiva& cititor, qint64 dinainte,
             qint64 total, const std::function<void(qint64, qint64)>& progres)
{
    // A damaged block gives its text before its checksum says it is
    // damaged: a line refused is told only once the rest of its stream (at
    // most a stream's text more) has shown that the damage is not bzip2's.
    std::optional<Refuz> refuz;
    qint64 dupaRefuz = 0;
    try {
        decompresor.DecomprimaInParalel(
            arhiva,
            [&](const char* p, qsizetype k, qint64 citit) {
                if (refuz) {
                    dupaRefuz += k;
                    if (dupaRefuz > kBucataFlux)
                        throw *refuz;
                    return;
                }
                try {
                    cititor.Adauga(p, k);
                } catch (const Refuz& r) {
                    refuz = r;
                    return;
                }
                if (progres)
                    progres(dinainte + citit, total);
            },
            [&](qint64 octet) {
                if (refuz)
                    throw *refuz;
                cititor.SfarsitFlux(octet);
            });
    } catch (const EBzip2Error& e) {
        // The library's own words: what is wrong and in which stream.
        throw Refuz{QStringLiteral("Baza de date este corupta !\n%1").arg(e.Message) + kNuSePot};
    }
    if (refuz)
        throw *refuz;
    cititor.Termina();
}

// The company row from an archive's line 2, for the company `idFirma`
// (the month moves through the server's function). A NULL comes back as
// NULL; an archive of the time when every value was a text gives its empty
// numbers as NULL.
void ScrieRandulFirmei(TZConnection& db, int idFirma, const QHash<QString, ValoareFirma>& firma)
{
    static const QSet<QString> numerice = {"luna", "anul", "sector", "ziualichidarii", "lichidareainluna",
                                           "prefix", "sufix"};
    QStringList set;
    TPgParams valori;
    for (auto it = firma.cbegin(); it != firma.cend(); ++it) {
        if (it.key() == QLatin1String("luna") || it.key() == QLatin1String("anul"))
            continue;
        const bool nul = !it.value() || (numerice.contains(it.key()) && it.value()->isEmpty());
        valori.push_back(nul ? TPgParam() : TPgParam(it.value()->toUtf8()));
        set << QStringLiteral("%1 = $%2").arg(it.key()).arg(valori.size());
    }
    valori.push_back(QByteArray::number(idFirma));
    db.ExecuteParams(QStringLiteral("update public.scheme_salarii set %1 where id = $%2")
                         .arg(set.join(QStringLiteral(", ")))
                         .arg(valori.size()),
                     valori);
}

// Sequences: past every row, then on to where the archive's company had
// them (a number drawn there is never drawn again here). setval is outside
// the transaction: this comes last.
void AliniazaSecventele(TZConnection& db, const QByteArray& tinta, const std::vector<Setval>& secvente)
{
    db.ExecuteParams(QStringLiteral("select public.aliniaza_secvente_firma($1)"), {tinta});
    for (const Setval& sv : secvente) {
        if (sv.straina)
            continue;
        const QByteArray nume = QuoteB(tinta) + '.' + QuoteB(sv.secventa);
        const TPgResult r =
            db.Execute(QStringLiteral("select last_value, is_called from %1").arg(QString::fromUtf8(nume)));
        const qint64 ultim = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
        const bool apelata = PQgetvalue(r.get(), 0, 1)[0] == 't';
        const qint64 urmator = apelata ? ultim + 1 : ultim;
        const qint64 dorit = sv.apelata ? sv.valoare + 1 : sv.valoare;
        const qint64 pasi = dorit - urmator;
        if (pasi > 0 && pasi <= 1000000)
            db.ExecuteParams(QStringLiteral("select count(nextval($1::regclass)) from generate_series(1, $2::bigint)"),
                             {nume, QByteArray::number(pasi)});
    }
}

}  // namespace

std::function<void()> LaFirmaTinuta;

QString JurnalRestaurare()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kelbo/restaurare.log");
}

RezultatRestaurare RestaureazaArhiva(TZConnection& db, const QString& schema, int idFirma, const QString& cale,
                                     Tbzip2& decompresor, const std::function<void(qint64, qint64)>& progres)
{
    RezultatRestaurare rez;
    if (!SchemaFirma().match(schema).hasMatch()) {
        rez.refuzata = true;
        rez.mesaj = QStringLiteral("Schema %1 nu este a unei firme.").arg(schema);
        return rez;
    }
    if (!decompresor.LibraryLoaded()) {
        rez.refuzata = true;
        rez.mesaj = Tbzip2::LibraryMissingMessage();
        return rez;
    }
    // The archive is held whole in memory (compressed): both readings see
    // the same bytes, whatever happens to the file meanwhile.
    QByteArray arhiva;
    if (const OutsideFileError e = ReadOutsideFile(cale, kArhivaMaxima, arhiva)) {
        rez.refuzata = true;
        rez.mesaj = e.message;
        return rez;
    }
    const qint64 n = arhiva.size();

    QString deJurnal;  // the message without what the server quoted
    bool tranzactie = false;
    bool secventeAliniate = false;
    std::unique_ptr<IncarcareCopy> incarcare;
    try {
        // What of the server's administrator would refuse it, named before
        // anything is read or written.
        if (const QString opreste = OpresteFirma(db, schema, true); !opreste.isEmpty())
            throw Refuz{opreste};
        // The whole archive checked first, with nothing held: a refused
        // archive keeps no other workstation waiting.
        const Catalog catalogVerificat = CitesteCatalog(db, schema);
        ListaArhiva lista;
        const Limite limite = LimiteArhiva(decompresor, arhiva, catalogVerificat, lista);
        Nicaieri nicaieri;
        CititorArhiva verificare(catalogVerificat, nicaieri, limite);
        Citeste(decompresor, arhiva, verificare, 0, 2 * n, progres);
        const QHash<QString, ValoareFirma>& firma = verificare.Firma();
        bool lunaOk = false, anulOk = false;
        rez.luna = firma.value(QStringLiteral("luna")).value_or(QString()).toInt(&lunaOk);
        rez.anul = firma.value(QStringLiteral("anul")).value_or(QString()).toInt(&anulOk);
        if (!lunaOk || !anulOk || rez.luna < 1 || rez.luna > 12 || rez.anul < 1900)
            throw Refuz{QStringLiteral("Linia 2 a arhivei nu are luna si anul firmei.")};

        // Then the company for the restore alone: its row and tables held
        // (the writes of other workstations under way ended first), every
        // later write refused once this one is saved (StareFirma.h).
        db.StartTransaction();
        tranzactie = true;
        try {
            IncepeSchimbareaFirmei(db, schema, 5000, true);
        } catch (const EFirmaOcupata& e) {
            throw Refuz{e.Message};
        } catch (const EZSQLException& e) {
            if (e.SQLState == QLatin1String("3F000"))
                throw Refuz{QStringLiteral("Firma curenta nu mai exista.")};
            throw;
        }
        if (LaFirmaTinuta)
            LaFirmaTinuta();
        db.Execute(QStringLiteral("SET LOCAL standard_conforming_strings = on"));
        // Read again inside: the company's tables as the load finds them.
        const Catalog catalog = CitesteCatalog(db, schema);

        // The company's tables emptied at once by the server's function,
        // which checks the user's right and lets go of the references
        // between them while the archive's rows go back in its order.
        db.ExecuteParams(QStringLiteral("select public.goleste_firma($1)"), {schema.toUtf8()});

        // Read again, every check with it, into the tables.
        const QByteArray tinta = schema.toUtf8();
        incarcare = std::make_unique<IncarcareCopy>(db, tinta);
        CititorArhiva citire(catalog, *incarcare, limite);
        Citeste(decompresor, arhiva, citire, n, 2 * n, progres);
        for (const auto& [tabel, t] : verificare.Tabele())
            if (!citire.Tabele().count(tabel) || citire.Tabele().at(tabel).randuri != t.randuri)
                throw std::runtime_error("arhiva s-a schimbat intre verificare si incarcare");
        if (progres)
            progres(2 * n, 2 * n);
        // The company's row and month the archive's, before its keys: a
        // split a key sets aside or keeps belongs to the company's month.
        ScrieRandulFirmei(db, idFirma, firma);
        db.ExecuteParams(QStringLiteral("select public.luna_firma($1, $2, $3)"),
                         {QByteArray::number(idFirma), QByteArray::number(rez.luna), QByteArray::number(rez.anul)});
        // The keys and references again, over the rows as the archive
        // holds them: rows a key refuses are set aside as the upgrade step
        // that made the key sets them aside, lines of a deduction the
        // archive does not hold stay; the server says so.
        const TPgResult legaturi = db.ExecuteParams(QStringLiteral("select public.leaga_firma($1)"), {schema.toUtf8()});
        const QString spusDeServer =
            PQgetisnull(legaturi.get(), 0, 0) ? QString() : QString::fromUtf8(PQgetvalue(legaturi.get(), 0, 0));
        secventeAliniate = true;
        AliniazaSecventele(db, tinta, verificare.Secvente());
        db.Commit();
        tranzactie = false;
        PastreazaStareaDeclarata(db);
        rez.reusit = true;
        if (verificare.VersiuneLista() == 0)
            rez.avertisment = QStringLiteral("Arhiva a fost scrisa de o versiune mai veche a programului, fara lista "
                                             "continutului ei: s-a verificat doar ca are datele fiecarei tabele a "
                                             "firmei si ca fiecare bloc de date este incheiat. Nu s-a putut verifica "
                                             "ca arhiva este intreaga.");
        else if (verificare.VersiuneLista() == 1)
            rez.avertisment = QStringLiteral("Arhiva a fost scrisa de o versiune mai veche a programului: s-au "
                                             "verificat tabelele ei, dar nu si randul firmei si valorile "
                                             "secventelor, pe care lista ei nu le numeste.");
        if (!spusDeServer.isEmpty())
            rez.avertisment += (rez.avertisment.isEmpty() ? QString() : QStringLiteral("\n")) + spusDeServer;
        for (const QString& o : verificare.Ocolite())
            rez.avertisment += (rez.avertisment.isEmpty() ? QString() : QStringLiteral("\n")) + o;
        return rez;
    } catch (const Refuz& r) {
        rez.refuzata = true;
        rez.mesaj = r.mesaj;
    } catch (const std::exception& e) {
        // The server's first line only: its details may quote a row.
        const QString server = QString::fromUtf8(e.what()).section(u'\n', 0, 0);
        const qsizetype linie = incarcare ? incarcare->Linie() : 0;
        const QString unde = linie > 0 ? QStringLiteral(" (lotul tabelei %1 care incepe la linia %2 a arhivei)")
                                             .arg(QString::fromUtf8(incarcare->Tabel()))
                                             .arg(linie)
                                       : QString();
        rez.mesaj = QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate%1: %2").arg(unde, server);
        deJurnal = QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate%1: %2").arg(unde, FaraCitate(server));
    }
    incarcare.reset();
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
    Jurnal(QStringLiteral("Restaurarea %1 in %2: %3").arg(cale, schema, deJurnal.isEmpty() ? rez.mesaj : deJurnal));
    return rez;
}

}  // namespace monthchange
