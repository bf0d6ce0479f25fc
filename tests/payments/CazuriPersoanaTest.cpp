// Every case of the person's table through each bank format of the table
// (the BCR card file among them): the personal code where the format writes
// one, the beneficiary's name where it writes one. Refused: each person named
// with the field and nothing in the folder. Written: the file is the one the
// same persons typed in composed letters make, and its bytes hold the
// Windows-1250 letters written out here by hand; the dBase files read back
// with shapelib.
#include "payments/FisiereBanca.h"
#include "payments/ObligatiiBugetare.h"
#include "platform/core/TextCodec.h"

#include "rules/FormateBanca.h"
#include "rules/ValoriFisiere.h"
#include "tests/payments/BancaProba.h"
#include "tests/support/CazuriPersoana.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace payments;

namespace {

using bancaproba::DouaPersoane;
using bancaproba::kStefanescu;

bool ScrieCnpCaz(int tip) { return bancaproba::Scrie(*FormatBancaDupaCod(tip), ValoareBanca::Cnp); }
bool ScrieNumeCaz(int tip) { return bancaproba::Scrie(*FormatBancaDupaCod(tip), ValoareBanca::Nume); }

// The file's path once written.
QString ScrieCaz(const QString& folder, int tip, const std::vector<RandBanca>& r)
{
    if (FelFisierBanca(tip) == FelFisier::Text)
        ScrieFisierText(folder, bancaproba::Context(tip), r);
    else
        ScrieFisierDbf(folder, bancaproba::Context(tip), r, 2034);
    return QDir(folder).filePath(NumeFisierBanca(bancaproba::Context(tip)));
}

// The person as a refusal names him.
QString CineCaz(const RandBanca& r)
{
    const QString nume = NumeInMesaj(r.nume);
    const QString marca = QStringLiteral("marca ") + r.marca;
    return nume.isEmpty() ? marca : QStringLiteral("%1 (%2)").arg(nume, marca);
}

}  // namespace

TEST(FisiereBanca, FiecareCazAlPersoaneiInFiecareFormat)
{
    int refuzate = 0, scrise = 0, cuCnp = 0, cuNume = 0;
    const std::vector<const FormatBanca*> formate = bancaproba::FormateCuFisier();
    for (const FormatBanca* f : formate) {
        cuCnp += ScrieCnpCaz(f->cod);
        cuNume += ScrieNumeCaz(f->cod);
    }
    for (const FormatBanca* f : formate)
        for (const CazPersoana& c : CazuriPersoana()) {
            const int tip = f->cod;
            const std::string caz = std::to_string(tip) + " " + c.ce;
            const bool cnp = c.camp == CazPersoana::Camp::Cnp;
            std::vector<RandBanca> r = DouaPersoane();
            // The name goes into the second person, whose composed name the
            // written cases give back.
            QString& v = cnp ? r[0].cnp : r[1].nume;
            v = c.valoare;
            if (cnp && c.doi)
                r[1].cnp = c.valoare;
            QTemporaryDir dir;
            const bool scrieCampul = cnp ? ScrieCnpCaz(tip) : ScrieNumeCaz(tip);
            if (!scrieCampul || (c.motiv.isEmpty() && !c.doarOctet)) {
                // The format does not write the value, or writes it in its
                // composed form: the file is the composed persons' file.
                ++scrise;
                const QString fisier = ScrieCaz(dir.path(), tip, r);
                QTemporaryDir reper;
                std::vector<RandBanca> compus = DouaPersoane();
                if (cnp)
                    compus = r;
                const QString fisierReper = ScrieCaz(reper.path(), tip, compus);
                if (!cnp && c.motiv.isEmpty()) {
                    ASSERT_EQ(c.scris, DouaPersoane()[1].nume) << caz;
                }
                EXPECT_EQ(testsupport::ReadFile(fisier), testsupport::ReadFile(fisierReper)) << caz;
                if (FelFisierBanca(tip) == FelFisier::Dbf) {
                    const CitireDbf d = CitesteDbf(fisier);
                    // BCR's company record before the persons'.
                    EXPECT_EQ(d.inregistrari.size(), f->inregistrareFirma.empty() ? 2 : 3) << caz;
                    if (ScrieNumeCaz(tip) && !cnp && c.motiv.isEmpty()) {
                        EXPECT_TRUE(d.inregistrari.last().contains(QString::fromLatin1(kStefanescu))) << caz;
                    }
                } else if (ScrieNumeCaz(tip) && !cnp && c.motiv.isEmpty()) {
                    EXPECT_TRUE(testsupport::ReadFile(fisier).contains(kStefanescu)) << caz;
                }
                continue;
            }
            ++refuzate;
            QStringList asteptat{QStringLiteral("%1 - campul %2: %3")
                                     .arg(CineCaz(cnp ? r[0] : r[1]), cnp ? QStringLiteral("cnp") : QStringLiteral("nume"),
                                          c.motiv)};
            if (cnp && c.doi)
                asteptat << QStringLiteral("%1 - campul cnp: %2").arg(CineCaz(r[1]), c.motiv);
            try {
                ScrieCaz(dir.path(), tip, r);
                ADD_FAILURE() << caz << ": written";
            } catch (const ValoriRefuzate& e) {
                EXPECT_EQ(e.Linii, asteptat) << caz;
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList())
                << caz;
        }
    // Each format that writes the code refuses four cases, each that writes
    // the name eight of the nine (the decomposed letters are written): ten
    // and thirteen of the landed sixteen.
    EXPECT_EQ(refuzate, cuCnp * 4 + cuNume * 8);
    EXPECT_EQ(scrise, int(formate.size()) * int(CazuriPersoana().size()) - refuzate);
}

TEST(Decl100, FiecareCazAlNumeluiFirmei)
{
    // decl100.txt names the company on its fifth line and holds no
    // personal code: the name's cases only, through the lines and the
    // encoding the printing path writes, read back by iconv.
    DateDeclaratie d;
    d.cui = QStringLiteral("18547290");
    d.luna = 3;
    d.an = 2012;
    int cazuri = 0;
    for (const CazPersoana& c : CazuriPersoana()) {
        if (c.camp != CazPersoana::Camp::Nume)
            continue;
        ++cazuri;
        AntetDeclaratie a;
        a.denumireCompleta = c.valoare;
        a.judet = QStringLiteral("CLUJ");
        if (!c.motiv.isEmpty()) {
            try {
                LiniiDecl100(DeclaratieD100, {}, d, a);
                ADD_FAILURE() << c.ce << ": written";
            } catch (const ValoriRefuzate& e) {
                EXPECT_EQ(e.Linii, QStringList{QStringLiteral("firma - campul denumire: ") + c.motiv}) << c.ce;
                EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Fisierul decl100.txt nu a fost scris.")));
            }
            continue;
        }
        const QByteArray octeti = EncodeLines(LiniiDecl100(DeclaratieD100, {}, d, a), CodePage::Windows1250);
        EXPECT_TRUE(octeti.contains("\r\n" + kStefanescu + "\r\n")) << c.ce;
        bool ok = false;
        const QStringList linii = QString::fromUtf8(ConvertBytes(octeti, QStringLiteral("UTF-8"),
                                                                 QStringLiteral("WINDOWS-1250"), &ok))
                                      .split(QStringLiteral("\r\n"));
        ASSERT_TRUE(ok);
        // The cedilla letters Windows-1250 has for the comma-below ones.
        EXPECT_EQ(linii.value(4), QString(c.scris).replace(QChar(0x0218), QChar(0x015E)).replace(QChar(0x021A),
                                                                                                  QChar(0x0162)))
            << c.ce;
    }
    EXPECT_EQ(cazuri, 9);
}
