/*
 * Holds an INI file in memory as a plain list of its lines and answers each read by scanning that
 * list, so comments, blank lines and unrecognised text survive a write. A lookup takes two steps:
 * findSection gives the index of the header, then findKey searches from there up to sectionEnd,
 * with -1 meaning not found at both steps. Each change edits the list and then calls save, which
 * rewrites the whole file with the encoding, byte order mark and line ending that Reload noted.
 * The disk is read only by the constructor and Reload.
 */
#include "platform/files/IniFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

// The name runs from the opening bracket to the first closing one and what follows is ignored, so
// "  [ Main ] x" gives "Main". When the result is false, name is left untouched.
bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const int close = t.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Only the first '=' separates, so "a=b=c" gives the key "a" and the value "b=c". A line such as
// "=x" is refused for its empty key, but key and value have been overwritten by then.
bool splitKey(const QString& line, QString& key, QString& value)
{
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

QString unquote(const QString& v)
{
    // The size test keeps a lone quote from serving as both ends of a pair. The two ends must be
    // the same character, so "abc' comes back unchanged.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) { Reload(); }

void TIniFile::Reload()
{
    lines_.clear();
    QFile f(fileName_);
    // A file that cannot be opened gives an empty list and leaves the format flags alone. For a
    // new object they stand at UTF-8, CRLF and no byte order mark, which is how the first write
    // creates the file.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    bom_ = bytes.startsWith("\xEF\xBB\xBF");
    CodePage cp = CodePage::Utf8;
    QString text = DecodeGuess(bytes, CodePage::Windows1250, &cp);
    // Whatever code page is reported other than UTF-8, save writes Windows-1250.
    utf8_ = cp == CodePage::Utf8;
    // Must be looked at before the next line removes the pairs. A text without a single line break
    // counts as CRLF.
    crlf_ = text.contains(QStringLiteral("\r\n")) || !text.contains(u'\n');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // save ends every line with a break, the last one included. Were the final break kept here,
    // split would give an extra empty line and the file would grow by one with each load and
    // write.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // split would turn an empty text into one empty line instead of none.
    if (text.isEmpty())
        return;
    for (const QString& l : text.split(u'\n'))
        lines_.push_back({l});
}

// Gives the index of the header line itself, so the keys start one line further. Of two sections
// with the same name only the first is found here, though ReadSections lists both.
int TIniFile::findSection(const QString& section) const
{
    QString name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (isSectionHeader(lines_[i].text, &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// One past the section's last line: the next header whatever its name, or the size of the list for
// the last section. With headers at 0 and 4, sectionEnd(0) is 4.
int TIniFile::sectionEnd(int sectionLine) const
{
    size_t i = size_t(sectionLine) + 1;
    while (i < lines_.size() && !isSectionHeader(lines_[i].text))
        ++i;
    return int(i);
}

int TIniFile::findKey(int sectionLine, const QString& key) const
{
    // Taking the -1 of findSection here lets callers nest the two calls without a check in
    // between.
    if (sectionLine < 0)
        return -1;
    const int end = sectionEnd(sectionLine);
    QString k, v;
    for (int i = sectionLine + 1; i < end; ++i)
        if (splitKey(lines_[size_t(i)].text, k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return defaultValue;
    QString k, v;
    splitKey(lines_[size_t(line)].text, k, v);
    return unquote(v);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // A missing key is read as an empty text, which is no number, so it ends in defaultValue just
    // as unreadable text does.
    return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    return StrToFloatDef(ReadString(section, key, QString()), defaultValue);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    int sec = findSection(section);
    if (sec < 0) {
        // Sets the new section apart with a blank line, unless the list is empty or already ends
        // in one.
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
            lines_.push_back({QString()});
        lines_.push_back({u'[' + section + u']'});
        lines_.push_back({key + u'=' + value});
    } else {
        const int line = findKey(sec, key);
        if (line >= 0) {
            // Keep the key as it is spelled in the file.
            QString k, v;
            splitKey(lines_[size_t(line)].text, k, v);
            lines_[size_t(line)].text = k + u'=' + value;
        } else {
            // After the section's last non-blank line.
            int at = sectionEnd(sec);
            // Steps back over trailing blanks so that the gap before the next header stays below
            // the new key. With the header at 0, a key at 1, blanks at 2 and 3 and the next header
            // at 4, at goes from 4 to 2. The bound on sec stops at the header, so an empty section
            // gets its key right under it.
            while (at - 1 > sec && lines_[size_t(at - 1)].text.trimmed().isEmpty())
                --at;
            lines_.insert(lines_.begin() + at, {key + u'=' + value});
        }
    }
    save();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

bool TIniFile::SectionExists(const QString& section) const { return findSection(section) >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    QString name;
    for (const Line& l : lines_)
        if (isSectionHeader(l.text, &name))
            out << name;
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList out;
    forEachKey(section, [&](const QString& key, const QString&) { out << key; });
    return out;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList out;
    forEachKey(section, [&](const QString& key, const QString& value) { out << key + u'=' + value; });
    return out;
}

// Visits the keys in file order, repeated ones included, and skips lines that do not split.
// Callers get the value without its quotes, so ReadSectionValues does not show them either.
void TIniFile::forEachKey(const QString& section, const std::function<void(const QString&, const QString&)>& f) const
{
    const int sec = findSection(section);
    if (sec < 0)
        return;
    QString k, v;
    for (int i = sec + 1, end = sectionEnd(sec); i < end; ++i)
        if (splitKey(lines_[size_t(i)].text, k, v))
            f(k, unquote(v));
}

void TIniFile::EraseSection(const QString& section)
{
    const int sec = findSection(section);
    if (sec < 0)
        return;
    // Everything up to the next header goes, comments and blank lines included.
    lines_.erase(lines_.begin() + sec, lines_.begin() + sectionEnd(sec));
    save();
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return;
    lines_.erase(lines_.begin() + line);
    save();
}

// The change is already in lines_ when this runs and stays there even if the write throws.
void TIniFile::save()
{
    QString text;
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    for (const Line& l : lines_)
        text += l.text + eol;
    QByteArray bytes = EncodeText(text, utf8_ ? CodePage::Utf8 : CodePage::Windows1250);
    if (bom_)
        bytes.prepend("\xEF\xBB\xBF");
    QSaveFile f(fileName_);
    // QSaveFile writes to a temporary file and replaces the target only at commit, which is
    // reached only after a complete write. A failure before that leaves the old file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Nu se poate scrie fisierul %1").arg(fileName_));
}
