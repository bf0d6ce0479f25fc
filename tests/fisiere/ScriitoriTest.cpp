// The writers of the files that leave the building are found in the tree's
// sources, not listed: every source that calls a writer of the shared layer
// (the dBase, text and XML writers that judge each value by its field's
// kind) is a writer, and each must be a column of the table of cases
// (PersoaneInFisiereTest) or a file that holds no person checked there.
// A source that writes a file by any other means (the platform's writers,
// a dBase table made by hand, a file opened for writing) bypasses the rule
// and fails here, unless it writes what no outside program reads as fields:
// the program's own settings and backups, the documents the clerk opens in
// a word processor, the pictures its printers print. The hand-off files of
// the printers and the cash register's receipt file go through the layer.
#include "tests/support/SurseProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The shared layer's writers.
const char* const kScriitoriComuni[] = {"ScrieFisiereDbf", "ScrieFisiereText", "ScrieFisierXml"};

// What writes a file: the platform's writers, a dBase table made or copied,
// a file opened for writing.
const char* const kScrieri[] = {"ScriereFisiere", "ScrieFisierIntreg", "ScrieAtomic", "CopieAtomica",
                                "WriteTextLines", "CreateTable",       "CopyFrom",    "SaveToFile",
                                "QSaveFile",      "WriteOnly",         "ofstream",    "fopen",
                                "rename"};

// The shared layer itself, and the floors beneath it that make the writers
// it stands on.
bool AlStratului(const QString& sursa)
{
    return sursa.startsWith(u"platform/") || sursa == u"rules/FisiereIesire.cpp" ||
           sursa == u"rules/FisiereIesire.h";
}

// What writes no file an outside program reads by its fields, and why.
const std::map<QString, const char*>& Scutite()
{
    static const std::map<QString, const char*> s = {
        {QStringLiteral("components/uQuenorPreview.cpp"), "a report exported for the clerk (PDF, spreadsheet)"},
        {QStringLiteral("components/uCulegereRanduri.cpp"), "the rows a picker keeps for itself"},
        {QStringLiteral("monthchange/BancaDate.cpp"), "the program's backup, read back by its restore"},
        {QStringLiteral("monthchange/ProtocolActualizare.cpp"), "the upgrade's own record"},
        {QStringLiteral("shell/udm.cpp"), "the program's settings (salarii.xml)"},
        {QStringLiteral("shell/Setari.cpp"), "the program's settings (the statement's text)"},
        {QStringLiteral("rules/ScriereAtomica.h"), "the writer of the documents below"},
        {QStringLiteral("rules/ScriereAtomica.cpp"), "the writer of the documents below"},
        {QStringLiteral("shell/SablonRtf.cpp"), "a document the clerk opens in a word processor"},
        {QStringLiteral("declarations/ContractSanatate.cpp"), "the contract, a document for a word processor"},
        {QStringLiteral("shell/tiparitor/CodBare.cpp"), "a picture the printer prints"},
    };
    return s;
}

// The writers the tables run, by the source that calls the shared layer.
const std::map<QString, const char*>& Coloane()
{
    static const std::map<QString, const char*> c = {
        {QStringLiteral("d112/ValidareD112.cpp"), "declaratia 112"},
        {QStringLiteral("declarations/FisiereDeclaratii.cpp"), "pensii a11, pensii conventii a11, somaj cap1"},
        {QStringLiteral("declarations/FisiereSanatate.cpp"), "sanatate 1a si ca1"},
        {QStringLiteral("fiscal/FiseFiscale.cpp"), "fisa fiscala anuala"},
        {QStringLiteral("payments/FisiereBanca.cpp"), "banca 1 ... banca 17"},
        {QStringLiteral("modules/Export.cpp"), "salarizare.txt, salarizare_cumulat.txt, wok.ret"},
        {QStringLiteral("timesheet/FoaiePrezenta.cpp"), "ore.dbf"},
        {QStringLiteral("fiscal/SalvareCumul.cpp"), "cumulare 1a, a11, cap1"},
        {QStringLiteral("fiscal/CumulDeclaratii.cpp"), "cumulare (viramente.dbf, fara persoane)"},
        {QStringLiteral("declarations/LinieItm.cpp"), "fisiere fara persoane (IM)"},
        {QStringLiteral("payments/ud100.cpp"), "fisiere fara persoane (decl100.txt)"},
        {QStringLiteral("payments/uViramente.cpp"), "fisiere fara persoane (viramente.dbf)"},
        {QStringLiteral("shell/TiparirePlati.cpp"), "fisiere fara persoane (op.txt, fv.txt)"},
    };
    return c;
}

using testsupport::Sursa;

bool Apeleaza(const QString& text, const char* nume)
{
    return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(nume))));
}

}  // namespace

TEST(Scriitori, FiecareFisierPentruAltProgramTreceGPrinStratulComun)
{
    const std::vector<Sursa> surse = testsupport::SurseleProgramului(false);
    ASSERT_GT(surse.size(), 500u);
    std::set<QString> gasiti;
    QStringList ocolesc;
    for (const Sursa& s : surse) {
        if (AlStratului(s.cale))
            continue;
        for (const char* n : kScriitoriComuni)
            if (Apeleaza(s.text, n) && !s.cale.endsWith(u".h"))
                gasiti.insert(s.cale);
        if (Scutite().count(s.cale))
            continue;
        QStringList cum;
        for (const char* n : kScrieri)
            if (Apeleaza(s.text, n))
                cum << QLatin1String(n);
        if (!cum.isEmpty())
            ocolesc << QStringLiteral("%1 (%2)").arg(s.cale, cum.join(QStringLiteral(", ")));
    }
    // Every caller of the shared writers is a column of the tables, and
    // every column a caller.
    QStringList faraColoana, faraScriitor;
    for (const QString& g : gasiti)
        if (!Coloane().count(g))
            faraColoana << g;
    for (const auto& [sursa, coloana] : Coloane())
        if (!gasiti.count(sursa))
            faraScriitor << QStringLiteral("%1 (%2)").arg(sursa, QLatin1String(coloana));
    EXPECT_EQ(faraColoana, QStringList()) << "writers no table runs";
    EXPECT_EQ(faraScriitor, QStringList()) << "columns whose source does not go through the shared writers";
    EXPECT_EQ(ocolesc, QStringList()) << "sources that write a file around the shared writers";
    std::printf("scriitori gasiti prin stratul comun: %zu\n", gasiti.size());
    for (const QString& g : gasiti)
        std::printf("  %s\n", qPrintable(g));
}
