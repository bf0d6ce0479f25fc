/*
 * Merges the DBF declaration files of several payroll folders into the tables of one company.
 * Citeste goes through the files one by one, each across all the folders, turning some into COPY
 * text row by row and adding others up into single rows, and then recomputes the totals that
 * depend on those sums. Scrie takes the resulting SetCumulat, writes the transfer totals file and
 * replaces the tables' rows in one transaction. Both work from the column list that CitesteColoane
 * loads. The database is changed only in Scrie, so a refusal while reading leaves the company's
 * rows as they were.
 */
#include "fiscal/CumulDeclaratii.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "platform/files/DbfTable.h"
#include "shell/Declaratii.h"
#include "rules/FisiereIesire.h"
#include "rules/DeclaratiiSanatate.h"
#include "platform/sys/FolderPrivat.h"
#include "rules/Exact.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <charconv>
#include <cstdio>
#include <memory>
#include <set>

namespace fiscal {

namespace {

QString L1(const char* s) { return QString::fromLatin1(s); }

// The value of a field in PostgreSQL's text form: numbers from their
// stored digits (never through a double), dates as ISO text.
std::optional<QString> TextCampLent(const TDbfField& c)
{
    switch (c.FieldType()) {
    case 'N':
    case 'F': {
        if (c.Decimals() == 0 && c.DataType() != ftFloat) {
            // A whole number reads as its digits, once.
            const QString t = c.AsString();
            if (t.isEmpty())
                return std::nullopt;
            bool cifre = true;
            // The sign is stepped over, so "-12" counts as digits. A text with a decimal point or
            // another character falls through to the Currency reading below.
            for (qsizetype i = t.startsWith(u'-') ? 1 : 0; i < t.size() && cifre; ++i)
                cifre = t[i].isDigit();
            if (cifre)
                return t;
        }
        if (c.IsNull())
            return std::nullopt;
        return c.AsCurrency().ToString();
    }
    case 'D': {
        if (c.IsNull())
            return std::nullopt;
        const QDate d = c.AsDate();
        // A date that is filled in but impossible is raised, not turned into a null, so that it
        // cannot disappear unnoticed.
        if (!d.isValid())
            throw Exception(QStringLiteral("campul %1 nu tine o data: \"%2\"").arg(c.FieldName(), c.AsString()));
        return d.toString(Qt::ISODate);
    }
    case 'L':
        if (c.IsNull())
            return std::nullopt;
        return c.AsBoolean() ? L1("true") : L1("false");
    default: {
        const QString t = c.AsString();
        if (t.isEmpty())
            return std::nullopt;
        return t;
    }
    }
}

// Blank means only spaces and NULs; an empty view is blank too.
bool Gol(QByteArrayView b)
{
    for (char c : b)
        if (c != ' ' && c != '\0')
            return false;
    return true;
}

// An empty view is not a number, which keeps a lone "-" off the quick path in TextCamp.
bool Cifre(QByteArrayView b)
{
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return !b.isEmpty();
}

// The same text as TextCampLent, decoded once from the stored bytes for
// the usual cases (whole numbers, texts, dates); anything else goes the
// long way. A null text for a blank field.
QString TextCamp(const TDbfField& c, CodePage cp)
{
    const QByteArrayView b = c.Stored();
    switch (c.FieldType()) {
    case 'N':
    case 'F': {
        const QByteArrayView t = b.trimmed();
        // DBF programs fill a numeric field with asterisks when the number does not fit; such a
        // field is read as blank.
        if (t.isEmpty() || t.front() == '*')
            return {};
        // Going through an integer gives one spelling per number: "0042" becomes "42". A value too
        // large for 64 bits fails in from_chars and goes to TextCampLent.
        if (c.Decimals() == 0 && c.DataType() != ftFloat && Cifre(t.front() == '-' ? t.sliced(1) : t)) {
            qint64 v = 0;
            const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            if (r.ec == std::errc() && r.ptr == t.data() + t.size())
                return QString::number(v);
        }
        break;
    }
    case 'D':
        if (Gol(b) || b == "00000000")
            return {};
        // "20200131" becomes "2020-01-31". Eight digits that are no calendar day are left to
        // TextCampLent, which refuses an invalid date unless the field counts as null.
        if (b.size() == 8 && Cifre(b)) {
            const int y = int(b.sliced(0, 4).toInt()), m = int(b.sliced(4, 2).toInt()), d = int(b.sliced(6, 2).toInt());
            if (QDate::isValid(y, m, d))
                return QString::fromLatin1(b.sliced(0, 4)) + u'-' + QString::fromLatin1(b.sliced(4, 2)) + u'-' +
                       QString::fromLatin1(b.sliced(6, 2));
        }
        break;
    case 'L': break;
    default: {
        if (Gol(b))
            return {};
        // fromRawData does not copy: it looks into the record's own bytes, which is enough as the
        // decoded text is made at once.
        QString s = DecodeText(QByteArray::fromRawData(b.data(), b.size()), cp);
        // Only the padding at the end is cut; leading spaces belong to the value.
        qsizetype end = s.size();
        while (end > 0 && (s[end - 1] == u' ' || s[end - 1] == QChar(0)))
            --end;
        s.truncate(end);
        return s;
    }
    }
    const auto v = TextCampLent(c);
    return v ? *v : QString();
}

// A blank text counts as zero, so absent values can be summed. A text that is no number is refused
// with the field's name, in upper case as the files have it.
Currency Numar(const QString& text, const QString& camp)
{
    if (text.trimmed().isEmpty())
        return {};
    try {
        return Currency::FromString(text.trimmed());
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("campul %1 nu tine un numar: \"%2\"").arg(camp.toUpper(), text));
    }
}

// Rounds to a whole number by the rule of R below, so "12.5" gives 13, and a blank gives 0.
qint64 Intreg(const QString& text, const QString& camp) { return Exact(Numar(text, camp)).Rotunjit(); }
qint64 Intreg(const RandCumul& r, const char* camp) { return Intreg(r.value(L1(camp)), L1(camp)); }

// R(x): a half and more goes up.
qint64 R(const Exact& x) { return x.Rotunjit(); }
Exact Procent(qint64 baza, Currency procent) { return Exact(baza) * Exact(procent) / Exact(100); }

void Pune(RandCumul& r, const char* camp, qint64 v) { r.insert(L1(camp), QString::number(v)); }

// Rows into a table through COPY on the connection's own session (inside
// its transaction); the server's refusal is raised.
void CopiazaInTabel(TZConnection& db, const QString& sql, const TextCopiere& text)
{
    TCopyIn copiere(db, sql);
    text.Trimite([&copiere](const QByteArray& date) { copiere.Put(date.constData(), date.size()); });
    copiere.End();
}

[[noreturn]] void Eroare(const QString& folder, const QString& fisier, const QString& motiv)
{
    throw Exception(QStringLiteral("Directorul \"%1\", fisierul %2: %3").arg(folder, fisier, motiv));
}

// One file of one folder, read record by record in the table's blocks
// (never held whole): its field names (upper case, in the file's order) go
// to `antet`, then each record's values by field (PostgreSQL's text form,
// a null text for a blank field) to `rand`. A fault raises a message naming
// the folder and the file. Returns the number of records.
int CitesteFisier(const QString& folder, const QString& nume,
                  const std::function<void(const QString&, int, int)>& progres,
                  const std::function<void(const QStringList&)>& antet,
                  const std::function<void(const std::vector<QString>&)>& rand)
{
    // The missing file is reported before the try block, so its message is not wrapped again by
    // Eroare.
    TDbfTable t;
    t.DatabaseName = folder;
    t.TableName = nume;
    t.ReadOnly = true;
    if (!QFileInfo(folder).isDir() || !t.Exists())
        throw Exception(QStringLiteral("Nu se pot deschide %1 din directorul \"%2\" (fisierul lipseste).").arg(nume, folder));
    int i = 0;
    try {
        t.Open();
        QStringList campuri = t.FieldNames();
        for (QString& c : campuri)
            c = c.toUpper();
        antet(campuri);
        const int n = t.RecordCount();
        // One buffer serves all the records; `rand` must copy what it wants to keep past its
        // return.
        std::vector<QString> valori(size_t(t.FieldCount()));
        for (t.First(); !t.Eof(); t.Next()) {
            for (int k = 0; k < t.FieldCount(); ++k) {
                // The inner handler adds the record's number, counted from 1, and the outer one
                // the folder and file. An error raised by `rand` itself gets only the folder and
                // file.
                try {
                    valori[size_t(k)] = TextCamp(t.Fields(k), t.CodePage);
                } catch (const std::exception& e) {
                    throw Exception(QStringLiteral("randul %1: %2").arg(i + 1).arg(QString::fromUtf8(e.what())));
                }
                // A NUL inside a text (the padding is gone already) is no
                // text the database takes.
                if (valori[size_t(k)].contains(QChar(0)))
                    throw Exception(QStringLiteral("randul %1: campul %2 contine caracterul NUL")
                                        .arg(i + 1)
                                        .arg(t.Fields(k).FieldName()));
            }
            // Called only once all the fields of the record have been read and checked, so `rand`
            // never sees half a record.
            rand(valori);
            ++i;
            if (progres)
                progres(nume, i, n);
        }
        t.Close();
    } catch (const std::exception& e) {
        Eroare(folder, nume, QString::fromUtf8(e.what()));
    }
    return i;
}

// A value into COPY's text form.
void AdaugaCopiere(QByteArray& date, const QString& v)
{
    const QByteArray u = v.toUtf8();
    // Going byte by byte is right for UTF-8, as these four characters never occur inside a longer
    // sequence. The null marker \N must not pass through here: its backslash would be doubled and
    // the column would get a text.
    for (const char ch : u) {
        switch (ch) {
        case '\\': date += "\\\\"; break;
        case '\t': date += "\\t"; break;
        case '\n': date += "\\n"; break;
        case '\r': date += "\\r"; break;
        default: date += ch;
        }
    }
}

}  // namespace

// Past this much the COPY text goes on into its temporary file.
constexpr qsizetype kCopiereInMemorie = 4 * 1024 * 1024;
// The piece size in which the temporary file is read back, so that the whole text is never in
// memory at once.
constexpr qint64 kBucataCopiere = 256 * 1024;

// Gathers rows in memory and moves them to the temporary file each time they reach the limit, so a
// small cumulation never touches the disk. What is in the file is always older than what is in
// memory, and Trimite relies on that order.
void TextCopiere::Adauga(const QByteArray& randuri)
{
    memorie_ += randuri;
    if (memorie_.size() < kCopiereInMemorie)
        return;
    if (!fisier_) {
        // The rows of the declarations stay where only the user reads them,
        // and a killed run's copy goes at the next start.
        const QString privat = FolderPrivat();
        const QString folder = privat.isEmpty() ? QDir::tempPath() : privat;
        fisier_ = std::make_unique<QTemporaryFile>(QDir(folder).filePath(L1("kelbo-cumul-XXXXXX")));
        if (!fisier_->open()) {
            // The reason is copied first, because reset destroys the object that holds it. It also
            // leaves fisier_ null, so no later call takes an unopened file for a good one.
            const QString motiv = fisier_->errorString();
            fisier_.reset();
            throw Exception(QStringLiteral("Nu pot scrie un fisier temporar in \"%1\": %2").arg(folder, motiv));
        }
    }
    // A short write, as on a full disk, is raised; the memory is cleared only when all of it has
    // been written, so no row is dropped silently.
    if (fisier_->write(memorie_) != memorie_.size())
        throw Exception(QStringLiteral("Nu pot scrie fisierul temporar \"%1\": %2").arg(fisier_->fileName(), fisier_->errorString()));
    memorie_.clear();
}

// Sends the file's part first and then the rest in memory, which is the order of the rows. It
// starts at the beginning of the file each time and consumes nothing. Pieces may end in the middle
// of a row.
void TextCopiere::Trimite(const std::function<void(const QByteArray&)>& bucata) const
{
    if (fisier_) {
        // Writes may still be buffered and the position stands at the end, so both are put right
        // before reading.
        if (!fisier_->flush() || !fisier_->seek(0))
            throw Exception(QStringLiteral("Nu pot citi fisierul temporar \"%1\": %2").arg(fisier_->fileName(), fisier_->errorString()));
        while (!fisier_->atEnd()) {
            const QByteArray b = fisier_->read(kBucataCopiere);
            // Nothing read before the end means a failure; without this check the loop would never
            // end.
            if (b.isEmpty())
                throw Exception(QStringLiteral("Nu pot citi fisierul temporar \"%1\": %2").arg(fisier_->fileName(), fisier_->errorString()));
            bucata(b);
        }
    }
    if (!memorie_.isEmpty())
        bucata(memorie_);
}

// The tables that are emptied and refilled, in the order ScrieTabele takes them. The names go into
// the SQL as they stand and must match the lower-case names of the catalogue.
const QStringList& TabeleCumul()
{
    static const QStringList t = {L1("a3a"), L1("a3b"), L1("a3c"),  L1("cm1"), L1("cm2"),
                                  L1("a11"), L1("a12"), L1("cap1"), L1("cap2")};
    return t;
}

// The order is a contract: Citeste picks the rule for a file by its place here, from 0 for "1a" to
// 9 for the transfer totals. A file inserted in the middle would shift the rules of those after
// it.
QStringList FisiereCumul(const ParametriCumul& p)
{
    const QString s = SufixFisiereSanatate(p.luna, p.anul, p.cui);
    return {L1("1a") + s,    L1("1b") + s,    L1("1c") + s,   L1("a2") + s,   L1("a1") + s,
            L1("a11.dbf"),   L1("a12.dbf"),   L1("cap1.dbf"), L1("cap2.dbf"), L1("viramente.dbf")};
}

// Recomputes the contributions and the balance of the summed row. It needs the sums finished,
// since it overwrites the fields it derives.
void SumarConcedii(RandCumul& cm1, const ParametriCumul& p)
{
    const Currency pc = p.procentcci;
    qint64 f = 0;
    // For earlier periods c_faambp keeps the value it already has, and f stays 0 in the total.
    if (p.anul > 2007 || (p.anul == 2007 && p.luna >= 8)) {
        f = R(Procent(Intreg(cm1, "faambp"), pc));
        Pune(cm1, "c_faambp", f);
    }
    const qint64 brut = Intreg(cm1, "tot_sal_br");
    qint64 c = R(Procent(brut, pc));
    // A gross amount that is not zero owes at least 1: 50 at 0.85 percent is 0.425, rounds to 0
    // and becomes 1. The f above has no such minimum.
    if (brut != 0 && c == 0)
        c = 1;
    Pune(cm1, "tot_contri", c);
    Pune(cm1, "fond_contr", c + f);
    const qint64 t = c + f, a = Intreg(cm1, "tot_anter"), q = Intreg(cm1, "tot_cuant_");
    // With t = 100, q = 30 and a = 50 the gap is 70: 50 is compensated, 20 is to be paid and
    // nothing is left to recover. With a = 90 it is 70, 0 and 20. When q reaches t, the excess
    // joins a: q = 120 and a = 10 leave 30.
    if (q < t) {
        const qint64 comp = std::min(t - q, a);
        Pune(cm1, "compensat", comp);
        Pune(cm1, "tot_virat", t - q - comp);
        Pune(cm1, "tot_recup", a - comp);
    } else {
        Pune(cm1, "compensat", 0);
        Pune(cm1, "tot_virat", 0);
        Pune(cm1, "tot_recup", a + q - t);
    }
}

// Recomputes the contributions of the summed row from its bases, which keep their decimals for
// casan.
void SumarPensii(RandCumul& a12, const ParametriCumul& p)
{
    auto dec = [&a12](const char* c) { return Exact(Numar(a12.value(L1(c)), L1(c))); };
    const Exact pr(100);
    // The three products are added before the single rounding. Three parts of 0.4 give 1.2 and so
    // 1, where rounding each would give 0.
    const qint64 casan = R(dec("fsn") * Exact(p.procentcasangajator) / pr + dec("fsd") * Exact(p.procentcasgrupa2) / pr +
                           dec("fss") * Exact(p.procentcasgrupa1) / pr);
    Pune(a12, "casan", casan);
    Pune(a12, "casvir", casan + Intreg(a12, "casan_cm") - Intreg(a12, "bass"));
    // Here each base is rounded first and the percentage is taken of their whole sum, unlike casan
    // above.
    Pune(a12, "caambp", R(Procent(Intreg(a12, "fsn") + Intreg(a12, "fsd") + Intreg(a12, "fss"), p.procentfambp)));
}

void SumarSomaj(RandCumul& cap2, const ParametriCumul& p)
{
    // Each part is rounded by itself, so that tcad is exactly the sum of the two amounts shown.
    const qint64 cad1 = R(Procent(Intreg(cap2, "fs1"), p.procentsomajangajator));
    const qint64 cad2 = R(Procent(Intreg(cap2, "fs2"), p.procentsomajangajator));
    Pune(cap2, "cad1", cad1);
    Pune(cap2, "cad2", cad2);
    Pune(cap2, "tcad", cad1 + cad2);
    const qint64 d = cad1 + cad2 - Intreg(cap2, "ssrr");
    // Exactly one of rp and ri can be filled. With cad1 = 40, cad2 = 10 and ssrr = 30, rp is 20
    // and ri 0. With ssrr = 60 rp is 0, and ri is the sum of the listed fields, not the difference
    // of 10.
    if (d >= 1) {
        Pune(cap2, "rp", d);
        Pune(cap2, "ri", 0);
    } else {
        qint64 ri = 0;
        for (const char* c : {"sub80res", "sc80144res", "sub85res", "sc85144res", "sub58res", "sub116res", "red9394res",
                              "sub17ares", "sub17bres"})
            ri += Intreg(cap2, c);
        Pune(cap2, "rp", 0);
        Pune(cap2, "ri", ri);
    }
}

// The prefix is put directly before the table names in the SQL, so it must bring its own dot, as
// in "firma.".
CumulDeclaratii::CumulDeclaratii(TZConnection& db, QString prefixSchema, ParametriCumul p)
    : db_(db), prefix_(std::move(prefixSchema)), p_(std::move(p))
{
}

// Loads the columns of the tables once per object, in the order of the database. That order fixes
// the place of each value in the COPY text, and index_ gives the place of a column by its name.
void CumulDeclaratii::CitesteColoane()
{
    if (!coloane_.empty())
        return;
    // The catalogue knows the schema without the dot that the prefix carries.
    QString schema = prefix_;
    if (schema.endsWith(u'.'))
        schema.chop(1);
    const TPgResult r = db_.ExecuteParams(
        L1("select table_name, column_name, data_type, coalesce(numeric_scale, 0) from information_schema.columns "
          "where table_schema = $1 and table_name = any($2::text[]) order by table_name, ordinal_position"),
        {schema.toUtf8(), (L1("{") + TabeleCumul().join(u',') + L1("}")).toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString tabel = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const QString nume = QString::fromUtf8(PQgetvalue(r.get(), i, 1));
        const QByteArray tip = PQgetvalue(r.get(), i, 2);
        const int scala = QByteArray(PQgetvalue(r.get(), i, 3)).toInt();
        // The kinds are t for text, i for whole numbers, d for decimals, D for dates and b for
        // booleans. numeric(12,2) is d and numeric(12,0) is i; a numeric with no declared scale
        // also comes out as i, since the query turns the missing scale into 0.
        char fel = 't';
        if (tip == "integer" || tip == "bigint" || tip == "smallint" || (tip == "numeric" && scala == 0))
            fel = 'i';
        else if (tip == "numeric" || tip == "double precision" || tip == "real")
            fel = 'd';
        else if (tip == "date")
            fel = 'D';
        else if (tip == "boolean")
            fel = 'b';
        // The id is kept out of the column list, so COPY does not name it and the server gives it
        // its default.
        if (nume != L1("id"))
            coloane_[tabel].push_back({nume, fel});
    }
    for (const QString& t : TabeleCumul()) {
        // The index operator makes an empty entry for a table the query did not return, which is
        // how a missing table shows.
        if (coloane_[t].empty())
            throw Exception(QStringLiteral("Tabela %1 a firmei nu exista.").arg(t));
        for (size_t i = 0; i < coloane_[t].size(); ++i)
            index_[t].insert(coloane_[t][i].nume, int(i));
    }
}

// CitesteColoane must have run: at() throws for a table that is not loaded.
const std::vector<CumulDeclaratii::Coloana>& CumulDeclaratii::Coloane(const QString& tabel) const
{
    return coloane_.at(tabel);
}

// Tries the name as given and then in lower case, since the DBF names come in upper case. Null
// means the table has no such column, which includes id. The pointer goes into the vector of
// Coloane, and Citeste subtracts its start to get the column's place.
const CumulDeclaratii::Coloana* CumulDeclaratii::Gaseste(const QString& tabel, const QString& coloana) const
{
    const auto& index = index_.at(tabel);
    auto it = index.constFind(coloana);
    if (it == index.cend())
        it = index.constFind(coloana.toLower());
    return it == index.cend() ? nullptr : &Coloane(tabel)[size_t(*it)];
}

namespace {

// A file value as the target column takes it: a whole-number column gets
// the rounded number, a date column a date; refused with the field's name.
QString PentruColoana(char fel, const QString& camp, const QString& v)
{
    switch (fel) {
    // A blank text becomes 0 in the number kinds. Callers that want a null must leave the value
    // out before coming here.
    case 'i': return QString::number(Intreg(v, camp));
    case 'd': return Numar(v, camp).ToString();
    case 'D': {
        // Accepts both the ISO form made by TextCamp and the eight digits a text field may hold.
        QDate d = QDate::fromString(v.trimmed(), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(v.trimmed(), L1("yyyyMMdd"));
        if (!d.isValid())
            throw Exception(QStringLiteral("campul %1 nu tine o data: \"%2\"").arg(camp.toUpper(), v));
        return d.toString(Qt::ISODate);
    }
    case 'b': {
        const QString t = v.trimmed().toLower();
        if (t == L1("true") || t == L1("t") || t == L1("1") || t == L1("y"))
            return L1("true");
        if (t == L1("false") || t == L1("f") || t == L1("0") || t == L1("n"))
            return L1("false");
        // Any other word is refused instead of being taken for false.
        throw Exception(QStringLiteral("campul %1 nu tine o valoare logica: \"%2\"").arg(camp.toUpper(), v));
    }
    default: return v;
    }
}

// Whole numbers as their canonical digits (no more than a Currency holds)
// and ISO dates are already in the column's form.
QString PentruColoanaRapid(char fel, const QString& camp, const QString& v)
{
    if (fel == 't')
        return v;
    if (fel == 'i') {
        const qsizetype semn = v.startsWith(u'-') ? 1 : 0, n = v.size() - semn;
        // Fourteen digits always fit a Currency, whose whole part can reach fifteen but not all of
        // them. "0042" and "-0" are not canonical and go through PentruColoana, which makes them
        // 42 and 0.
        bool canonic = n >= 1 && n <= 14 && (n == 1 || v[semn] != u'0') && !(semn && v == L1("-0"));
        for (qsizetype i = semn; i < v.size() && canonic; ++i)
            canonic = v[i] >= u'0' && v[i] <= u'9';
        if (canonic)
            return v;
    }
    if (fel == 'D' && v.size() == 10 && v[4] == u'-' && v[7] == u'-') {
        bool cifre = true;
        for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
            cifre = cifre && v[i] >= u'0' && v[i] <= u'9';
        if (cifre && QDate::isValid(v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt()))
            return v;
    }
    return PentruColoana(fel, camp, v);
}

// The persons of one appended file, as the folders' files hold them: one
// person, one spelling in the cumulated file (his first folder's row's),
// and a dependant once under his insured person, though two payrolls
// listed him.
class PersoaneCumulate {
public:
    // The fields of the file that name a row's person and dependant, by
    // their places.
    void Campuri(const QStringList& mici)
    {
        // Called for each folder's file, as the places can differ between them. Only the places
        // are renewed; the spellings and pairs already gathered stay.
        campuri_.clear();
        for (int k = 0; k < mici.size(); ++k)
            for (const char* n : {"cnp", "nume_asig", "nume", "prenume", "cnpc", "numec", "prenumec"})
                if (mici[k] == QLatin1String(n))
                    campuri_.insert(mici[k], k);
    }
    // A row met before (the same dependant of the same person): not
    // appended again.
    bool Repetat(const std::vector<QString>& v)
    {
        const QString cnp = Valoare(v, "cnp"), cnpc = Valoare(v, "cnpc");
        // A pair is judged only when both codes pass MotivCnp. Rows without a usable code cannot
        // be told apart and are all kept, as are those of files with no dependant field.
        if (!campuri_.contains(QStringLiteral("cnpc")) || !MotivCnp(cnp).isEmpty() || !MotivCnp(cnpc).isEmpty())
            return false;
        const QString cheie = CnpInFisier(cnp) + u'|' + CnpInFisier(cnpc);
        if (perechi_.contains(cheie))
            return true;
        // Asking also records the pair, so this must be called once per row: a second call for the
        // same row would answer true.
        perechi_.insert(cheie);
        return false;
    }
    // The row's names as the first row of each code spells them.
    void Scrie(std::vector<QString>& v)
    {
        // The insured person and the dependant are handled apart, each with the name fields that
        // belong to that code.
        Primul(v, "cnp", {"nume_asig", "nume", "prenume"});
        Primul(v, "cnpc", {"numec", "prenumec"});
    }

private:
    QString Valoare(const std::vector<QString>& v, const char* camp) const
    {
        // A field the file lacks and a field that is null both read as an empty text.
        const int k = campuri_.value(QLatin1String(camp), -1);
        return k < 0 || v[size_t(k)].isNull() ? QString() : v[size_t(k)];
    }
    void Primul(std::vector<QString>& v, const char* cod, std::initializer_list<const char*> nume)
    {
        const QString c = Valoare(v, cod);
        if (!MotivCnp(c).isEmpty())
            return;
        // The key starts with the field's name, so a code met as insured and the same code met as
        // dependant keep separate spellings.
        QStringList& primul = primii_[QLatin1String(cod) + CnpInFisier(c)];
        // Taken before the loop, because the loop itself fills the list for a new code.
        const bool nou = primul.isEmpty();
        int i = 0;
        for (const char* n : nume) {
            const int k = campuri_.value(QLatin1String(n), -1);
            if (k < 0)
                continue;
            // The spellings are matched by their order among the name fields present, which is why
            // i moves only for those. A later file with more name fields keeps its own text in the
            // extra ones.
            if (nou)
                primul << v[size_t(k)];
            else if (i < primul.size())
                v[size_t(k)] = primul[i];
            ++i;
        }
    }

    QHash<QString, int> campuri_;
    QHash<QString, QStringList> primii_;
    QSet<QString> perechi_;
};

// The sum of two values of a column, as whole numbers or as decimals.
QString Suma(char fel, const QString& camp, const QString& a, const QString& b)
{
    // A blank side counts as zero. In a whole-number column both sides are rounded before the
    // addition, so "1.5" and "1.5" give 4.
    if (fel == 'i')
        return QString::number(Intreg(a, camp) + Intreg(b, camp));
    return (Numar(a, camp) + Numar(b, camp)).ToString();
}

}  // namespace

// Checks the folders, then reads file by file and, within a file, folder by folder, so that
// persons and sums meet across the folders. The first folder's rows set the base of the summed
// tables and the later ones are added to it. Refused persons are gathered to the end and raised
// together; only then are the derived totals computed. Any exception discards the whole set.
SetCumulat CumulDeclaratii::Citeste(const QStringList& foldere)
{
    if (foldere.isEmpty())
        throw Exception(QStringLiteral("Stabiliti directoarele!"));
    // A folder listed twice would count its payroll twice in the sums and
    // once where its persons are written once: a wrong result, refused.
    {
        QHash<QString, QString> vazute;  // by the folder's own path
        for (const QString& folder : foldere) {
            const QFileInfo f(folder);
            // The canonical path resolves links and "..", so two spellings of one folder meet. It
            // is empty for a folder that does not exist, and then the absolute path stands in.
            const QString cale = f.canonicalFilePath().isEmpty() ? f.absoluteFilePath() : f.canonicalFilePath();
            const auto v = vazute.constFind(cale);
            if (v != vazute.cend())
                throw Exception(
                    v.value() == folder
                        ? QStringLiteral("Directorul \"%1\" este ales de doua ori; fiecare firma se cumuleaza o "
                                         "singura data.")
                              .arg(folder)
                        : QStringLiteral("Directoarele \"%1\" si \"%2\" sunt acelasi director; fiecare firma se "
                                         "cumuleaza o singura data.")
                              .arg(v.value(), folder));
            vazute.insert(cale, folder);
        }
    }
    CitesteColoane();
    const QStringList fisiere = FisiereCumul(p_);
    SetCumulat set;
    // Counts the records read from all the files of a folder, including the repeated ones that are
    // not appended.
    std::vector<int> randuriFolder(size_t(foldere.size()), 0);

    // Copy by name: the file's columns that the table has, each converted
    // to the column's kind; the rest of the file is left aside.
    auto dupaNume = [this](const QString& tabel, const RandCumul& sursa, bool toateColoanele) {
        RandCumul r;
        for (auto it = sursa.cbegin(); it != sursa.cend(); ++it) {
            const Coloana* c = Gaseste(tabel, it.key());
            if (!c) {
                if (toateColoanele)
                    throw Exception(QStringLiteral("tabela %1 nu are coloana %2").arg(tabel, it.key().toUpper()));
                continue;
            }
            // Stored under the table's own column name, which is the key ScrieTabele looks up.
            r.insert(c->nume, PentruColoana(c->fel, c->nume, it.value()));
        }
        return r;
    };

    // Adds the file row's columns at the given positions into the row.
    auto adunaPozitii = [this](const QString& tabel, RandCumul& tinta, const QStringList& campuri, const RandCumul& sursa,
                               const std::function<bool(int)>& pozitie, bool doarNumere) {
        // A position is the field's place in this folder's file, counted from 0, but the value
        // goes to the column of the same name. Positions past the last field are simply not
        // reached.
        for (int k = 0; k < campuri.size(); ++k) {
            if (!pozitie(k))
                continue;
            const Coloana* c = Gaseste(tabel, campuri[k]);
            // A field the table does not have is skipped in both modes. A column that is not
            // numeric is skipped with doarNumere and refused without it.
            if (!c || (c->fel != 'i' && c->fel != 'd')) {
                if (doarNumere || !c)
                    continue;
                throw Exception(QStringLiteral("coloana %1 a tabelei %2 nu este numerica").arg(c->nume, tabel));
            }
            tinta.insert(c->nume, Suma(c->fel, c->nume, tinta.value(c->nume), sursa.value(campuri[k].toLower())));
        }
    };

    const QStringList obligatorii1c = {L1("cas_asig"), L1("an"), L1("ln"),   L1("cf"),   L1("rj"),       L1("rn"),
                                       L1("ra"),       L1("nrep"), L1("prep"), L1("sdla"), L1("svta"), L1("sdl_asig"),
                                       L1("svt_asig")};
    // The field names the transfer totals may have, in upper case to match the header as read;
    // another field is refused in `antet`.
    const QSet<QString> layoutViramente = [] {
        QSet<QString> s;
        for (const TDbfFieldDef& d : StructuraViramente())
            s.insert(d.Name.toUpper());
        return s;
    }();
    // Every field of the layout starts at zero, so the set is complete even when a folder's file
    // lacks one.
    for (const TDbfFieldDef& d : StructuraViramente())
        set.viramente.insert(d.Name.toUpper(), 0);

    // The persons the payrolls' files append, judged as the files written
    // from them will judge them: a code or a name they cannot take, one
    // code under two names across the folders, refuse the cumulation
    // before anything changes.
    QStringList refuzati;
    // Annexes 3A and 3B name the insured and their dependants: one code,
    // one person's, across both and every folder (a dependant of one
    // payroll under an insured person's code of another, with another
    // name, is refused naming both).
    PersoaneInFisier sanatate(true);
    for (int fi = 0; fi < fisiere.size(); ++fi) {
        const QString& fisier = fisiere[fi];
        // The appended files go straight into the COPY text of their table.
        const QString adaugat = fi == 0 ? L1("a3a") : fi == 1 ? L1("a3b") : fi == 3 ? L1("cm2") : fi == 5 ? L1("a11")
                                : fi == 7 ? L1("cap1") : QString();
        PersoaneInFisier alFisierului(true);
        // The first two files are judged against one common set of persons; each of the others
        // starts with a fresh one, shared by its folders.
        PersoaneInFisier& persoane = fi <= 1 ? sanatate : alFisierului;
        PersoaneCumulate cumulate;
        for (int di = 0; di < foldere.size(); ++di) {
            const QString& folder = foldere[di];
            const bool primul = di == 0;
            QStringList campuri, mici;
            // The fields that say who a row's person is, by their place.
            std::vector<std::pair<int, QString>> campuriPersoana;
            // For each column of the appended table, the file's fields of
            // its name (the last one holding a value counts, as by name).
            std::vector<std::vector<int>> dinFisier;
            std::vector<char> mapat;
            std::vector<int> campuriLd;
            int coloanaDenAng = -1, coloanaLn = -1;
            // Runs before the first record. It refuses a file whose layout the rules below cannot
            // use and, for the appended files, works out which field feeds which column, again for
            // each folder.
            auto antet = [&](const QStringList& c) {
                campuri = c;
                mici.clear();
                for (const QString& x : c)
                    mici << x.toLower();
                switch (fi) {
                case 2:
                    for (const QString& x : obligatorii1c)
                        if (!campuri.contains(x.toUpper()))
                            throw Exception(QStringLiteral("lipseste coloana %1").arg(x.toUpper()));
                    break;
                case 4:
                    // Later folders are summed by position up to 37, which needs 38 fields. The
                    // first folder is copied by name and can have fewer.
                    if (!primul && campuri.size() < 38)
                        throw Exception(QStringLiteral("are %1 coloane in loc de cel putin 38").arg(campuri.size()));
                    break;
                case 7:
                    if (!campuri.contains(L1("LN")) && !campuri.contains(L1("LD")))
                        throw Exception(QStringLiteral("lipseste coloana lunii (LN sau LD)"));
                    break;
                case 8:
                    // The same rule with the last summed position 53.
                    if (!primul && campuri.size() < 54)
                        throw Exception(QStringLiteral("are %1 coloane in loc de cel putin 54").arg(campuri.size()));
                    break;
                case 9:
                    for (const QString& x : campuri)
                        if (x != L1("ID") && !layoutViramente.contains(x))
                            throw Exception(QStringLiteral("coloana %1 nu este a totalurilor de viramente").arg(x));
                    break;
                }
                if (adaugat.isEmpty())
                    return;
                for (int k = 0; k < mici.size(); ++k)
                    for (const char* n : {"nume_asig", "nume", "prenume", "cnp", "cnpc", "numec", "prenumec"})
                        if (mici[k] == QLatin1String(n))
                            campuriPersoana.push_back({k, mici[k]});
                cumulate.Campuri(mici);
                const auto& coloane = Coloane(adaugat);
                dinFisier.assign(coloane.size(), {});
                mapat.assign(size_t(mici.size()), 0);
                for (int k = 0; k < mici.size(); ++k) {
                    if (const Coloana* col = Gaseste(adaugat, mici[k])) {
                        // The distance from the start of the vector is the column's place, so a
                        // field finds its column without another lookup per row.
                        dinFisier[size_t(col - coloane.data())].push_back(k);
                        mapat[size_t(k)] = 1;
                    }
                    if (mici[k] == L1("ld"))
                        campuriLd.push_back(k);
                }
                for (size_t i = 0; i < coloane.size(); ++i) {
                    if (fi == 3 && coloane[i].nume == L1("den_ang"))
                        coloanaDenAng = int(i);
                    if (fi == 7 && coloane[i].nume == L1("ln"))
                        coloanaLn = int(i);
                }
            };
            // The file's row by name, as the rules below take it.
            auto dupaCamp = [&mici](const std::vector<QString>& v) {
                // Nulls are left out, so a missing key means a blank field: it adds nothing to a
                // sum and is written as a null.
                RandCumul r;
                for (size_t k = 0; k < v.size(); ++k)
                    if (!v[k].isNull())
                        r.insert(mici[qsizetype(k)], v[k]);
                return r;
            };
            bool primulRand = true;
            QByteArray date;
            std::vector<QString> scris;
            auto rand = [&](const std::vector<QString>& v) {
                switch (fi) {
                case 0:
                case 1:
                case 3:
                case 5:
                case 7: {  // 1a, 1b, a2, a11, cap1: appended, each column converted to its kind
                    if (!campuriPersoana.empty()) {
                        RandCumul p;
                        for (const auto& [k, nume] : campuriPersoana)
                            p.insert(nume, v[size_t(k)].isNull() ? QString() : v[size_t(k)]);
                        // Judged before the check for repeats, so a dependant listed again under
                        // another name is still examined. The refusals are gathered so that one
                        // run can show them all.
                        refuzati << RefuzuriPersoanaDbf(p, persoane, QStringLiteral("%1 din %2").arg(fisier, folder));
                    }
                    if (cumulate.Repetat(v))
                        break;
                    // A copy, because the names are rewritten and the reader's buffer is not to be
                    // changed.
                    scris = v;
                    cumulate.Scrie(scris);
                    if (fi == 5)  // a11: every field of the file in the table
                        for (size_t k = 0; k < scris.size(); ++k)
                            if (!mapat[k] && !v[k].isNull())
                                throw Exception(
                                    QStringLiteral("tabela %1 nu are coloana %2").arg(adaugat, campuri[qsizetype(k)]));
                    const auto& coloane = Coloane(adaugat);
                    date.clear();
                    for (size_t i = 0; i < coloane.size(); ++i) {
                        if (i)
                            date += '\t';
                        // The name of the cumulating company replaces whatever the payroll's file
                        // holds in this column.
                        if (int(i) == coloanaDenAng) {  // a2: the company's name in every row
                            AdaugaCopiere(date, p_.numeFirma);
                            continue;
                        }
                        QString x;
                        for (int k : dinFisier[i])
                            if (!scris[size_t(k)].isNull())
                                x = scris[size_t(k)];
                        if (!x.isNull()) {
                            x = PentruColoanaRapid(coloane[i].fel, coloane[i].nume, x);
                        } else if (int(i) == coloanaLn) {  // cap1: the month of a file that calls it LD
                            // Used only when LN gave no value, so a file with both fields keeps
                            // LN.
                            for (int k : campuriLd)
                                if (!scris[size_t(k)].isNull())
                                    x = QString::number(Intreg(scris[size_t(k)], L1("ld")));
                        }
                        // Null and empty differ here: a null text becomes \N, an empty one an
                        // empty value.
                        if (x.isNull())
                            date += "\\N";
                        else
                            AdaugaCopiere(date, x);
                    }
                    date += '\n';
                    // A whole line is handed over at a time, in the order of Coloane that
                    // ScrieTabele names in its COPY.
                    set.copiere[adaugat].Adauga(date);
                    break;
                }
                case 2: {  // 1c: merged by insurance house
                    const RandCumul s = dupaCamp(v);
                    auto& a3c = set.tabele[L1("a3c")];
                    // The rows of the first folder are taken as they come; merging begins with the
                    // second.
                    if (primul) {
                        a3c.push_back(dupaNume(L1("a3c"), s, false));
                        break;
                    }
                    const QString casa = s.value(L1("cas_asig"));
                    RandCumul* r = nullptr;
                    for (RandCumul& x : a3c)
                        if (x.value(L1("cas_asig")).compare(casa, Qt::CaseInsensitive) == 0) {
                            r = &x;
                            break;
                        }
                    if (!r) {
                        // A house the earlier folders did not have gets its identifying fields
                        // here and its amounts from the additions below, starting from nothing. A
                        // house with sdla 100 in one folder and 50 in the next ends with 150; one
                        // met only in the second ends with 50.
                        RandCumul nou;
                        for (const char* c : {"an", "ln"})
                            if (s.contains(L1(c)))
                                nou.insert(L1(c), QString::number(Intreg(s, c)));
                        for (const char* c : {"cf", "rj", "rn", "ra", "nrep", "prep", "cas_asig"})
                            if (s.contains(L1(c)))
                                nou.insert(L1(c), s.value(L1(c)));
                        a3c.push_back(std::move(nou));
                        // Taken after push_back, which can move the rows and would leave an
                        // earlier pointer dangling.
                        r = &a3c.back();
                    }
                    for (const char* c : {"sdla", "svta", "sdl_asig", "svt_asig"})
                        r->insert(L1(c), Suma('d', L1(c), r->value(L1(c)), s.value(L1(c))));
                    break;
                }
                case 4: {  // a1: one row of sums
                    const RandCumul s = dupaCamp(v);
                    auto& cm1 = set.tabele[L1("cm1")];
                    if (primul || cm1.empty()) {
                        RandCumul r = dupaNume(L1("cm1"), s, false);
                        // When a valid date can be worked out it replaces the file's own;
                        // otherwise the first folder's value stays.
                        if (const auto d = DataLichidarii())
                            r.insert(L1("data_lichi"), d->toString(Qt::ISODate));
                        cm1.push_back(std::move(r));
                        break;
                    }
                    // The fields before position 7 keep the first folder's values. The derived
                    // ones among those summed are set again by SumarConcedii.
                    adunaPozitii(L1("cm1"), cm1.back(), campuri, s, [](int k) { return k >= 7 && k <= 37; }, false);
                    break;
                }
                case 6: {  // a12: one row of sums
                    const RandCumul s = dupaCamp(v);
                    auto& a12 = set.tabele[L1("a12")];
                    // The places of the fields that are added up; the gaps between the ranges keep
                    // the first folder's values.
                    auto pozitie = [](int k) {
                        return (k >= 10 && k <= 20) || k == 34 || (k >= 47 && k <= 69) || k == 72 || (k >= 74 && k <= 99);
                    };
                    if (primul || a12.empty()) {
                        a12.push_back(dupaNume(L1("a12"), s, false));
                        break;
                    }
                    adunaPozitii(L1("a12"), a12.back(), campuri, s, pozitie, false);
                    RandCumul& r = a12.back();
                    // These come from the parameters, not from sums, and are set when a further
                    // row joins the first.
                    r.insert(L1("datorat"), L1("1"));
                    r.insert(L1("codcaen"), p_.caen);
                    r.insert(L1("pcambp"), p_.procentfambp.ToString());
                    break;
                }
                case 8: {  // cap2: one row of sums
                    const RandCumul s = dupaCamp(v);
                    auto& cap2 = set.tabele[L1("cap2")];
                    if (primul || cap2.empty()) {
                        cap2.push_back(dupaNume(L1("cap2"), s, false));
                        break;
                    }
                    // Within this range a column that is not numeric is passed over, unlike in the
                    // two sums above.
                    adunaPozitii(L1("cap2"), cap2.back(), campuri, s, [](int k) { return k >= 23 && k <= 53; }, true);
                    break;
                }
                case 9: {  // viramente.dbf: the first row of every folder, by name
                    if (!primulRand)
                        break;
                    for (int k = 0; k < campuri.size(); ++k)
                        if (campuri[k] != L1("ID"))
                            set.viramente[campuri[k]] += Intreg(v[size_t(k)], campuri[k]);
                    break;
                }
                }
                // The breaks above leave only the switch, so this is reached for each record,
                // whichever rule took it.
                primulRand = false;
            };
            randuriFolder[size_t(di)] += CitesteFisier(folder, fisier, Progres, antet, rand);
        }
    }
    // Raised after all the files are read, so the list covers every folder, and before anything is
    // handed to Scrie.
    if (!refuzati.isEmpty())
        throw ValoriRefuzate(QStringLiteral("Declaratiile nu au fost cumulate. Persoane pe care fisierele nu le "
                                            "pot scrie:"),
                             refuzati);
    // The percentages are taken of the summed bases, not added from the folders' rounded results:
    // two bases of 50 at 0.85 percent give 0 each, but 100 gives 0.85 and so 1.
    if (!set.tabele[L1("cm1")].empty())
        SumarConcedii(set.tabele[L1("cm1")].back(), p_);
    if (!set.tabele[L1("a12")].empty())
        SumarPensii(set.tabele[L1("a12")].back(), p_);
    if (!set.tabele[L1("cap2")].empty())
        SumarSomaj(set.tabele[L1("cap2")].back(), p_);
    for (int di = 0; di < foldere.size(); ++di)
        set.citite.emplace_back(foldere[di], randuriFolder[size_t(di)]);
    return set;
}

// The payment day falls in the month after the declaration unless lichidareInLuna is set: day 15
// for month 12 gives the 15th of month 1 of the next year. No day set, or a day the month does not
// have, such as 31 in a month of 30, gives no date.
std::optional<QDate> CumulDeclaratii::DataLichidarii() const
{
    if (!p_.ziuaLichidarii)
        return std::nullopt;
    int luna = p_.luna, anul = p_.anul;
    // The increment is part of the test: month 5 becomes 6 even though the condition is false, and
    // with lichidareInLuna it is not evaluated at all.
    if (!p_.lichidareInLuna && ++luna > 12) {
        luna = 1;
        ++anul;
    }
    const QDate d(anul, luna, *p_.ziuaLichidarii);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Replaces the company's rows and the transfer totals file with the set. The database work is
// passed as a callback to the writing of the file, so an exception from either side comes out of
// this one call.
void CumulDeclaratii::Scrie(const SetCumulat& set, const QString& caleViramente)
{
    CitesteColoane();
    // The transfer totals are made whole first; they replace the earlier
    // file once the company's rows are in.
    const QFileInfo vir(caleViramente);
    QDir().mkpath(vir.absolutePath());
    FisierDbf totaluri;
    totaluri.nume = vir.fileName();
    totaluri.campuri = StructuraViramente();
    QHash<QString, QString> rand;
    // The set keeps its totals under upper-case names, while the record is built with lower-case
    // ones.
    for (const TDbfFieldDef& c : totaluri.campuri)
        rand.insert(c.Name.toLower(), QString::number(set.viramente.value(c.Name.toUpper(), 0)));
    totaluri.inregistrari = {rand};
    ScrieFisiereDbf(vir.absolutePath(), {totaluri}, [&] { ScrieTabele(set); });
}

// Empties all the tables and refills them in one transaction, so other sessions never see the
// company half replaced.
void CumulDeclaratii::ScrieTabele(const SetCumulat& set)
{
    TransactionGuard tr(db_);
    // Every table is emptied, also those for which the set brings no rows; these end up empty and
    // do not keep an earlier cumulation.
    for (const QString& tabel : TabeleCumul())
        db_.Exec(L1("delete from %1%2").arg(prefix_, tabel), {});
    for (const QString& tabel : TabeleCumul()) {
        // Must be the same order in which Citeste laid out the values, as the COPY text carries no
        // column names. Both take it from Coloane.
        QStringList nume;
        for (const Coloana& c : Coloane(tabel))
            nume << c.nume;
        const QString copiere = L1("copy %1%2 (%3) from stdin").arg(prefix_, tabel, nume.join(L1(", ")));
        // The appended tables already are COPY text. An empty one is skipped without looking among
        // the summed rows, where it has none.
        if (const auto gata = set.copiere.find(tabel); gata != set.copiere.end()) {
            if (!gata->second.Gol())
                CopiazaInTabel(db_, copiere, gata->second);
            continue;
        }
        const auto it = set.tabele.find(tabel);
        if (it == set.tabele.end() || it->second.empty())
            continue;
        // One COPY of the table's rows, as text.
        TextCopiere text;
        QByteArray date;
        for (const RandCumul& r : it->second) {
            for (qsizetype k = 0; k < nume.size(); ++k) {
                if (k)
                    date += '\t';
                // The lookup goes from the columns to the row: a column without a value becomes
                // null, and a key that is no column of the table is not written.
                const auto v = r.constFind(nume[k]);
                if (v == r.cend())
                    date += "\\N";
                else
                    AdaugaCopiere(date, *v);
            }
            date += '\n';
        }
        text.Adauga(date);
        CopiazaInTabel(db_, copiere, text);
    }
    // Reached only when every table has been copied; an exception before this point leaves the
    // deletions uncommitted.
    tr.Commit();
}

}  // namespace fiscal
