// Every case of the person's table through the health declaration's real
// path: the calculation that joins rows by personal code, then the house's
// dBase files and its contract files. A code that is missing, blank or not
// 13 digits (an employee's CNP, a dependant's CNPC) stops the calculation
// naming each person and field, the previous rows kept; a blank or invisible
// character in a name (NUME, a dependant's NUMEC) stops the files naming
// the field; decomposed letters are written composed, read back by
// shapelib.
#include "SanatateDb.h"
#include "declarations/CalculSanatate.h"
#include "declarations/FisiereSanatate.h"
#include "declarations/LinieItm.h"
#include "platform/core/TextCodec.h"
#include "tests/support/TestFiles.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/CazuriPersoana.h"
#include "tests/support/CitireDbf.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

namespace {

struct TintaSanatate {
    CazPersoana::Camp camp;
    const char* sql;
    const char* sql2;
    const char* cine;
    const char* cine2;
    const char* campul;
    const char* inapoi;
};

const TintaSanatate kTinte[] = {
    {CazPersoana::Camp::Cnp, "update salarii0001.personal set cnp = $1 where id = 2",
     "update salarii0001.personal set cnp = $1 where id = 4", "BADEA ION", "DUMA EVA", "CNP",
     "update salarii0001.personal set cnp = '1790202123457' where id = 2;"
     "update salarii0001.personal set cnp = '2850404123459' where id = 4"},
    {CazPersoana::Camp::Cnp, "update salarii0001.coasigurati set cnp = $1 where prenume = 'IOANA'",
     "update salarii0001.coasigurati set cnp = $1 where prenume = 'MIHAI'", "BADEA IOANA", "ALBU MIHAI", "CNPC",
     "update salarii0001.coasigurati set cnp = '2500202123454' where prenume = 'IOANA';"
     "update salarii0001.coasigurati set cnp = '1780101123451' where prenume = 'MIHAI'"},
    {CazPersoana::Camp::Nume, "update salarii0001.personal set nume = $1 where id = 2", nullptr, nullptr, nullptr,
     "NUME", "update salarii0001.personal set nume = 'BADEA' where id = 2"},
    {CazPersoana::Camp::Nume, "update salarii0001.coasigurati set nume = $1 where prenume = 'IOANA'", nullptr,
     nullptr, nullptr, "NUMEC", "update salarii0001.coasigurati set nume = 'BADEA' where prenume = 'IOANA'"},
};

// "ȘTEFĂNESCU ȚUȚU" as Windows-1250 holds it, read as Latin-1 by shapelib's
// reader: Ş (AA), Ă (C3), Ţ (DE).
const QString kStefanescuDbf = QString::fromLatin1("\xAATEF\xC3NESCU \xDEU\xDEU");

void ScrieCasa2(const QString& folder)
{
    declarations::ScrieFisiereSanatate(folder, 2);
    declarations::ScrieFisiereContract(folder, 2);
}

}  // namespace

TEST_F(Sanatate, FiecareCazAlPersoaneiInFisiereleCaseiDeSanatate)
{
    CalculDeclaratieSanatate(OptiuniSanatate{});
    int cazuri = 0;
    for (const TintaSanatate& t : kTinte)
        for (const CazPersoana& c : CazuriPersoana()) {
            if (c.camp != t.camp)
                continue;
            ++cazuri;
            const std::string caz = std::string(t.campul) + " / " + c.ce;
            pg->scalar(QString::fromLatin1(t.sql), {c.valoare});
            if (c.doi && t.sql2)
                pg->scalar(QString::fromLatin1(t.sql2), {c.valoare});
            Reciteste({dm->tPersonal});
            QTemporaryDir dir;
            if (c.camp == CazPersoana::Camp::Cnp) {
                QStringList asteptat{QStringLiteral("campul %1 la %2: %3")
                                         .arg(QLatin1String(t.campul), QLatin1String(t.cine), c.motiv)};
                if (c.doi)
                    asteptat << QStringLiteral("campul %1 la %2: %3")
                                    .arg(QLatin1String(t.campul), QLatin1String(t.cine2), c.motiv);
                try {
                    CalculDeclaratieSanatate(OptiuniSanatate{});
                    ADD_FAILURE() << caz << ": calculated";
                } catch (const ValoriRefuzate& e) {
                    QStringList linii = e.Linii;
                    linii.sort();
                    asteptat.sort();
                    EXPECT_EQ(linii, asteptat) << caz;
                }
                // The previous run's rows stay whole.
                EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a3a"), QStringLiteral("11")) << caz;
                EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a3b"), QStringLiteral("3")) << caz;
            } else {
                CalculDeclaratieSanatate(OptiuniSanatate{});
                if (!c.motiv.isEmpty()) {
                    try {
                        ScrieCasa2(dir.path());
                        ADD_FAILURE() << caz << ": written";
                    } catch (const ValoriRefuzate& e) {
                        ASSERT_FALSE(e.Linii.isEmpty()) << caz;
                        for (const QString& l : e.Linii) {
                            // NUME, and NUME_ASIG where the certificates name him.
                            EXPECT_TRUE(l.startsWith(QStringLiteral("campul %1").arg(QLatin1String(t.campul))))
                                << caz << " " << l.toStdString();
                            EXPECT_TRUE(l.endsWith(QStringLiteral(": ") + c.motiv)) << caz << " " << l.toStdString();
                        }
                    }
                    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << caz;
                } else {
                    ScrieCasa2(dir.path());
                    int gasite = 0;
                    for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
                        const CitireDbf d = CitesteDbf(dir.filePath(f));
                        const int k = int(d.nume.indexOf(QLatin1String(t.campul)));
                        for (const QStringList& r : d.inregistrari)
                            if (k >= 0 && r.value(k) == kStefanescuDbf)
                                ++gasite;
                    }
                    ASSERT_EQ(c.scris, QStringLiteral("ȘTEFĂNESCU ȚUȚU"));
                    EXPECT_GT(gasite, 0) << caz;
                }
            }
            pg->exec(QString::fromLatin1(t.inapoi));
            Reciteste({dm->tPersonal});
        }
    EXPECT_EQ(cazuri, 4 * 2 + 9 * 2);
}

TEST(LinieItm, FiecareCazAlNumeluiFirmei)
{
    // The inspectorate's file names the company and holds no personal code:
    // the name's cases only, through the check and the file the screen
    // writes, read back by iconv.
    int cazuri = 0;
    for (const CazPersoana& c : CazuriPersoana()) {
        if (c.camp != CazPersoana::Camp::Nume)
            continue;
        ++cazuri;
        declarations::DateItm d;
        d.luna = 3;
        d.anul = 2012;
        d.cui = QStringLiteral("18547290");
        d.denumire = c.valoare;
        d.codJudet = QStringLiteral("12");
        QTemporaryDir dir;
        if (!c.motiv.isEmpty()) {
            try {
                declarations::VerificaValoriItm(d);
                ADD_FAILURE() << c.ce << ": written";
            } catch (const ValoriRefuzate& e) {
                EXPECT_EQ(e.Linii, QStringList{QStringLiteral("firma - campul denumire: ") + c.motiv}) << c.ce;
            }
            continue;
        }
        declarations::VerificaValoriItm(d);
        declarations::ScrieFisierItm(dir.path(), declarations::LinieItm(d), d.luna, d.anul, d.cui);
        const QByteArray octeti =
            testsupport::ReadFile(QDir(dir.path()).filePath(declarations::NumeFisierItm(d.anul, d.luna)));
        EXPECT_TRUE(octeti.contains(",\"" + kStefanescuDbf.toLatin1() + "\",")) << c.ce;
        bool ok = false;
        const QString text =
            QString::fromUtf8(ConvertBytes(octeti, QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok));
        ASSERT_TRUE(ok);
        EXPECT_EQ(text.split(u',').value(4), QStringLiteral("\"ŞTEFĂNESCU ŢUŢU\"")) << c.ce;
    }
    EXPECT_EQ(cazuri, 9);
}
