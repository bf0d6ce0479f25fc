#pragma once
// INI files with the semantics of the Windows profile functions: sections
// and keys are matched without regard to case, the first match wins, values
// are read with the blanks around them removed (and one pair of enclosing
// quotes), and every write goes to the file at once, leaving the rest of
// the file as it was.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value read as an integer; the default when missing or not a number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True when the value is an integer other than 0; the default when
    // missing or not a number.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // Each write saves the file; it throws when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" or "0"
    void WriteFloat(const QString& section, const QString& key, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;          // key names
    QStringList ReadSectionValues(const QString& section) const;    // "key=value"
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    // Reads the file again (after another writer changed it).
    void Reload();

private:
    struct Line {
        QString text;
    };
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;
    void forEachKey(const QString& section, const std::function<void(const QString&, const QString&)>& f) const;
    void save();

    QString fileName_;
    std::vector<Line> lines_;
    bool crlf_ = true;
    bool utf8_ = true;
    bool bom_ = false;
};
