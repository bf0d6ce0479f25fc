// The hints that send the clerk to another window: every one of the
// program's is written by the hints' own layer (shell/Indicii), which asks
// whether the clerk's kind may do the work there. Found by their words in
// the sources: a tile written with its hub ("Operatii speciale (7) - Date
// Societate (1)", "<<PARAMETRII APLICATIE>> (7-2)", "Carduri - Banci (1)").
#include "shell/Indicii.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Sources that write such words and why they may: the hints' layer itself;
// texts shown only inside the windows of the tile they name, whose right is
// the same (the bank windows naming their banks' tile).
const char* const kPermise[][2] = {
    {"shell/Indicii.cpp", "the hints' own layer"},
    {"shell/Indicii.h", "the hints' own layer"},
    {"payments/uCareLaBanca.cpp", "shown only in the payroll's bank windows, whose kinds open Carduri - Banci"},
};

}  // namespace

TEST(Indicii, EveryHintThatNamesAWindowIsWrittenByTheHintsLayer)
{
    static const QRegularExpression hint(QStringLiteral(
        "\"[^\"\\n]*(?:(?:Avans|Lichidare|Personal|Raportari|Operatii banca date|Liste|Operatii speciale|Deschidere "
        "luna|Module|Carduri)(?: \\([0-9A-Z]\\))? - [A-Z]|<<[A-Z ]+>> \\([0-9A-Z]-[0-9A-Z]\\))"));
    // A line whose last literal is left open to the next line's.
    static const QRegularExpression lipit(QStringLiteral("\"[ \\t]*$"));
    const QString radacina = testsupport::SourceDir();
    QStringList gasite;
    int surse = 0;
    // Every folder of the program's sources, a new one too: all but the
    // tests, the benches, the pages, the build's own and the data files.
    const QStringList altele{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("docs"),
                             QStringLiteral("scripts"), QStringLiteral("cmake"), QStringLiteral("data")};
    QStringList foldere;
    for (const QString& folder : QDir(radacina).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!altele.contains(folder) && !folder.startsWith(QLatin1String("build")))
            foldere << folder;
    EXPECT_TRUE(foldere.contains(QStringLiteral("shell")) && foldere.contains(QStringLiteral("db")))
        << foldere.join(u' ').toStdString();
    for (const QString& folder : foldere) {
        QDirIterator it(radacina + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                                                   QStringLiteral("*.sql"), QStringLiteral("*.in")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cale = it.next();
            const QString relativ = cale.mid(radacina.size() + 1);
            QFile f(cale);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
            ++surse;
            bool permis = false;
            for (const auto& p : kPermise)
                permis = permis || relativ == QLatin1String(p[0]);
            if (permis)
                continue;
            // A literal the compiler joins to the next one ("...<<PARAMETRII "
            // on one line, "APLICATIE>> (7-2)..." on the next) is read as the
            // one text it is, named by the line it begins on.
            const QStringList linii = QString::fromUtf8(f.readAll()).split(u'\n');
            for (qsizetype i = 0; i < linii.size(); ++i) {
                QString text = linii[i];
                for (qsizetype j = i + 1; j < linii.size() && lipit.match(text).hasMatch() &&
                                          linii[j].trimmed().startsWith(u'"');
                     ++j)
                    text = text.trimmed().chopped(1) + linii[j].trimmed().mid(1);
                if (hint.match(text).hasMatch())
                    gasite << QStringLiteral("%1:%2: %3").arg(relativ).arg(i + 1).arg(linii[i].trimmed());
            }
        }
    }
    EXPECT_GT(surse, 500);
    EXPECT_EQ(gasite, QStringList()) << gasite.join(u'\n').toStdString();
}

// Who may do the work a hint names, as a hint says it to another kind.
TEST(Indicii, AHintTellsAnotherKindWhoseWorkItIs)
{
    const DrepturiLogin salarizare{true, false, true, false, false}, personal{true, false, false, true, false},
        administrator{true, true, false, false, false};
    const QString cu = QStringLiteral("din %1"), fara = QStringLiteral("%2, din %1");
    EXPECT_EQ(Indiciu(administrator, DrumFereastra::DateSocietate, cu, fara),
              QStringLiteral("din Operatii speciale (7) - Date Societate (1)"));
    EXPECT_EQ(Indiciu(salarizare, DrumFereastra::DateSocietate, cu, fara),
              QStringLiteral("un administrator al programului, din Operatii speciale (7) - Date Societate (1)"));
    EXPECT_EQ(Indiciu(salarizare, DrumFereastra::State, cu, fara),
              QStringLiteral("un administrator al programului sau un utilizator de la personal, din Operatii banca "
                             "date (5) - State (1)"));
    EXPECT_EQ(Indiciu(personal, DrumFereastra::ParametriiAplicatie, cu, fara),
              QStringLiteral("un administrator al programului sau un utilizator de la salarizare, din <<PARAMETRII "
                             "APLICATIE>> (7-2)"));
    EXPECT_EQ(Indiciu(personal, DrumFereastra::Localitati, cu, fara), QStringLiteral("din Module (9) - Localitati (C)"));
}
