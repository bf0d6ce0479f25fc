// Every case of the person's table (missing and wrong-length personal codes,
// blank names, decomposed letters, invisible characters) through the real
// run of declaration 112, in each place the reader takes a person by: the
// insured person's code and first name, the employer's name, a dependant's
// code and first name. Refused: every person named with the field, no file
// left, the earlier declaration unchanged. Written: read back by an
// independent reader with the value in its composed form.
#include "FirmaD112.h"

#include "d112/RulareD112.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/CazuriPersoana.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

using namespace d112;

namespace {

// A place of the declaration a case goes into: the statements that put the
// value into the first (and second) person, whom the refusal names and
// which field, how the reader finds the value written, and the statement
// that puts the fixture's values back.
struct Tinta {
    CazPersoana::Camp camp;
    const char* sql;
    const char* sql2;
    std::function<QString(const QString&)> cine, cine2;
    const char* campul;
    std::function<QString(const FisierXml&)> citit;
    const char* inapoi;
};

QString CuCnp(const QString& cine, const QString& cnp)
{
    const QString c = NumeInMesaj(cnp);
    return c.isEmpty() ? cine : QStringLiteral("%1 (CNP %2)").arg(cine, c);
}

QString AtributAl(const FisierXml& f, const QString& element, const QString& cheie, const QString& valoare,
                  const QString& atribut)
{
    for (int i : f.Toate(element))
        if (f.elemente[i].At(cheie) == valoare)
            return f.elemente[i].At(atribut);
    return QStringLiteral("<none>");
}

std::vector<Tinta> Tinte()
{
    using C = CazPersoana::Camp;
    const QString pop = QString::fromLatin1(CnpPop), scutit = QStringLiteral("SCUTIT ION (CNP %1)").arg(CnpScutit);
    return {
        {C::Cnp, "update personal set cnp = $1 where nume = 'VECHI'",
         "update salarii0002.personal set cnp = $1 where nume = 'DOAR'",
         [](const QString& v) { return CuCnp(QStringLiteral("VECHI ION"), v); },
         [](const QString& v) { return CuCnp(QStringLiteral("DOAR ION"), v); }, "cnpAsig", nullptr,
         "update personal set cnp = '1500303226701' where nume = 'VECHI';"
         "update salarii0002.personal set cnp = '1700202226704' where nume = 'DOAR'"},
        {C::Cnp, "update coasigurati set cnp = $1 where nume = 'COPIL 1'",
         "update coasigurati set cnp = $1 where nume = 'COPIL 2'",
         [scutit](const QString&) { return scutit + QStringLiteral(", coasiguratul COPIL 1 X"); },
         [scutit](const QString&) { return scutit + QStringLiteral(", coasiguratul COPIL 2 X"); },
         "cnp (coAsigurati)", nullptr,
         "update coasigurati set cnp = '500010122670' || substr(nume, 7)"},
        // POP is in both companies: one person, one name.
        {C::Nume,
         "with c2 as (update salarii0002.personal set prenume = $1 where nume = 'POP') "
         "update personal set prenume = $1 where nume = 'POP'",
         nullptr,
         [pop](const QString& v) { return CuCnp(NumeInMesaj(QStringLiteral("POP ") + v), pop); }, nullptr,
         "prenAsig",
         [pop](const FisierXml& f) { return AtributAl(f, QStringLiteral("asigurat"), QStringLiteral("cnpAsig"), pop,
                                                      QStringLiteral("prenAsig")); },
         "update personal set prenume = 'ION' where nume = 'POP';"
         "update salarii0002.personal set prenume = 'ION' where nume = 'POP'"},
        {C::Nume, "update scheme_salarii set numefirma = $1 where nume = 'salarii0001'", nullptr,
         [](const QString&) { return QStringLiteral("angajatorul"); }, nullptr, "den",
         [](const FisierXml& f) { return f.Primul(QStringLiteral("angajator")).At(QStringLiteral("den")); },
         "update scheme_salarii set numefirma = 'FIRMA' where nume = 'salarii0001'"},
        {C::Nume, "update coasigurati set prenume = $1 where nume = 'COPIL 1'", nullptr,
         [scutit](const QString& v) {
             return scutit + QStringLiteral(", coasiguratul ") + NumeInMesaj(QStringLiteral("COPIL 1 ") + v);
         },
         nullptr, "prenume (coAsigurati)",
         [](const FisierXml& f) { return AtributAl(f, QStringLiteral("coAsigurati"), QStringLiteral("nume"),
                                                   QStringLiteral("COPIL 1"), QStringLiteral("prenume")); },
         "update coasigurati set prenume = 'X'"},
    };
}

}  // namespace

TEST_F(D112Generator, FiecareCazAlPersoaneiEsteRefuzatNumindPersoanaSiCampulSauScrisInFormaCompusa)
{
    const RezultatRulare prima = Ruleaza();
    ASSERT_TRUE(prima.rulat);
    const QString folder = work->file(QStringLiteral("d112"));
    int cazuri = 0;
    for (const Tinta& t : Tinte())
        for (const CazPersoana& c : CazuriPersoana()) {
            if (c.camp != t.camp)
                continue;
            ++cazuri;
            const std::string caz = std::string(t.campul) + " / " + c.ce;
            const QByteArray inainte = testsupport::ReadFile(prima.fisier);
            pg->scalar(QString::fromLatin1(t.sql), {c.valoare});
            if (c.doi && t.sql2)
                pg->scalar(QString::fromLatin1(t.sql2), {c.valoare});
            if (c.motiv.isEmpty() || c.doarOctet) {
                // UTF-8 holds every letter: the declaration is written and
                // the reader gets the composed form.
                const RezultatRulare rez = Ruleaza();
                const FisierXml f = CitesteXml(rez.fisier);
                ASSERT_TRUE(f.eroare.isEmpty()) << caz << f.eroare.toStdString();
                EXPECT_TRUE(XmllintAccepta(rez.fisier)) << caz;
                ASSERT_TRUE(t.citit) << caz;
                EXPECT_EQ(t.citit(f), c.scris) << caz;
                EXPECT_TRUE(testsupport::ReadFile(rez.fisier).contains(c.scris.toUtf8())) << caz;
            } else {
                QStringList asteptat{QStringLiteral("%1 - campul %2: %3")
                                         .arg(t.cine(c.valoare), QLatin1String(t.campul), c.motiv)};
                if (c.doi && t.sql2)
                    asteptat << QStringLiteral("%1 - campul %2: %3")
                                    .arg(t.cine2(c.valoare), QLatin1String(t.campul), c.motiv);
                try {
                    Ruleaza();
                    ADD_FAILURE() << caz << ": written";
                } catch (const ValoriRefuzate& e) {
                    EXPECT_EQ(e.Linii, asteptat) << caz;
                    EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia 112 nu a fost scrisa.")));
                }
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                          QStringList{QFileInfo(prima.fisier).fileName()})
                    << caz;
                EXPECT_EQ(testsupport::ReadFile(prima.fisier), inainte) << caz;
            }
            pg->exec(QString::fromLatin1(t.inapoi));
        }
    // Four cases of the code in two places, nine of the name in three.
    EXPECT_EQ(cazuri, 4 * 2 + 9 * 3);
}
