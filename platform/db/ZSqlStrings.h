#pragma once
// The lines of an SQL text, kept as the old string lists kept them: Text()
// gives every line followed by a line break, SetText splits at line breaks.
#include <QString>
#include <QStringList>
#include <functional>

class TZSQLStrings {
public:
    QString Text() const;
    void SetText(const QString& text);
    void Add(const QString& line);
    void Clear();
    int Count() const { return int(lines_.size()); }
    QString operator[](int index) const { return lines_.at(index); }
    const QStringList& Lines() const { return lines_; }

    // Called after every change (the owner closes and re-reads its text).
    std::function<void()> OnChange;

private:
    void Changed();
    QStringList lines_;
};
