#pragma once
// The program's own sources as the compiler reads them, for the tests that
// find every place of a kind in the tree rather than list them by hand (the
// writers of files, the questions): each source with its comments left out.
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <set>
#include <vector>

namespace testsupport {

// The text with its comments blanked out; string and character literals
// kept, or blanked out too.
inline QString FaraComentarii(const QString& text, bool cuLiterale)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar n = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'/' && n == u'/') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            r += u'\n';
        } else if (c == u'/' && n == u'*') {
            i += 2;
            while (i + 1 < text.size() && !(text[i] == u'*' && text[i + 1] == u'/'))
                ++i;
            ++i;
            r += u' ';
        } else if (c == u'"' || c == u'\'') {
            const qsizetype inceput = i;
            // A raw string R"(...)" ends at )".
            if (c == u'"' && i > 0 && text[i - 1] == u'R') {
                const qsizetype sfarsit = text.indexOf(QStringLiteral(")\""), i);
                i = sfarsit < 0 ? text.size() : sfarsit + 1;
            } else {
                for (++i; i < text.size() && text[i] != c; ++i)
                    if (text[i] == u'\\')
                        ++i;
            }
            r += cuLiterale ? text.mid(inceput, i - inceput + 1) : QStringLiteral(" ");
        } else {
            r += c;
        }
    }
    return r;
}

struct Sursa {
    QString cale;  // relative to the tree
    QString text;  // as the compiler reads it
};

// Every .cpp and .h of the program's folders (tests, benches, the SQL,
// scripts and build files left out).
inline std::vector<Sursa> SurseleProgramului(bool cuLiterale)
{
    const QString radacina = SourceDir();
    static const std::set<QString> afara = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("docs"),
                                            QStringLiteral("data"),  QStringLiteral("db"),    QStringLiteral("scripts"),
                                            QStringLiteral("cmake")};
    std::vector<Sursa> v;
    QDirIterator it(radacina, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = QDir(radacina).relativeFilePath(it.next());
        const QString prima = cale.section(u'/', 0, 0);
        if (afara.count(prima) || prima.startsWith(u'.') || prima.startsWith(QStringLiteral("build")) ||
            !cale.contains(u'/'))
            continue;
        v.push_back({cale, FaraComentarii(QString::fromUtf8(ReadFile(it.filePath())), cuLiterale)});
    }
    return v;
}

}  // namespace testsupport
