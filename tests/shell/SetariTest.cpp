/*
 * Checks how the program's settings are read, written and refused, across salarii.xml, app.ini,
 * the registry, update.xml and text_stat.txt. The tests that make their own files start with a
 * TempWorkDir, because the functions under test look for fixed file names in the current folder.
 * For salarii.xml a document is loaded first and its root is then handed to the reading functions,
 * so a bad value shows up when it is read, not at loading. Several refusals are compared with the
 * whole message, so rewording a message means changing it here too.
 */
#include "platform/core/Exceptions.h"
#include "platform/files/Registry.h"
#include "platform/files/TextCodec.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {
// The tests below rely on what this text leaves out: it has no descarcActualizarile and no fundal
// under aplicatie, so both must come from defaults. The &lt; in the script shows that entities are
// decoded.
const char* const kSalarii =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<setari><aplicatie><baner_jos viteza=\"25\"/></aplicatie>"
    "<aspect><culori><fundal valoare=\"12632256\"/><alpha valoare=\"200\"/></culori>"
    "<fonttexte nume=\"Tahoma\" setcaractere=\"238\" marime=\"10\" bold=\"true\" italic=\"false\"/></aspect>"
    "<informatiiutilizator><gazda valoare=\"srv\"/><port valoare=\"5433\"/><utilizator valoare=\"ana\"/>"
    "<protocol valoare=\"postgresql-8\"/><bazadedate valoare=\"salarii\"/></informatiiutilizator>"
    "<sql><scheme>CREATE SCHEMA :schema; select 1 &lt; 2;</scheme></sql></setari>";
}  // namespace

TEST(SalariiXml, AddsTheUpdateChoiceAndWritesItBack)
{
    TempWorkDir dir;
    WriteFile(dir.file("salarii.xml"), kSalarii);
    TXMLDocument doc;
    IncarcaSetari(doc);  // from the current folder
    XmlNode root = doc.DocumentElement();
    // The element isn't in the file, yet it is there with value 0 after the save below, so loading
    // or reading must have added it to the document.
    EXPECT_EQ(CitesteDescarcActualizarile(root), 0);
    doc.SaveToFile(CaleSalariiXml());
    TXMLDocument again;
    again.LoadFromFile(dir.file("salarii.xml"));
    EXPECT_EQ(NodSetare(again.DocumentElement(), {"aplicatie", "descarcActualizarile"}).Attribute("valoare"),
              QStringLiteral("0"));
    // This changes the document in memory; the next line reads the same document, not the file.
    ScrieDescarcActualizarile(again.DocumentElement(), 2);
    EXPECT_EQ(CitesteDescarcActualizarile(again.DocumentElement()), 2);
}

TEST(SalariiXml, ReadsConnectionLooksAndScript)
{
    TempWorkDir dir;
    WriteFile(dir.file("salarii.xml"), kSalarii);
    TXMLDocument doc;
    IncarcaSetari(doc);
    const XmlNode root = doc.DocumentElement();
    const SetariConexiune c = CitesteConexiune(root);
    EXPECT_EQ(c.gazda, QStringLiteral("srv"));
    EXPECT_EQ(c.port, 5433);
    EXPECT_EQ(c.utilizator, QStringLiteral("ana"));
    EXPECT_EQ(c.protocol, QStringLiteral("postgresql-8"));
    EXPECT_EQ(c.bazadedate, QStringLiteral("salarii"));
    const SetariAspect a = CitesteAspect(root);
    EXPECT_EQ(a.culoareFundal, 12632256);
    EXPECT_EQ(a.alpha, 200);
    EXPECT_EQ(a.vitezaBaner, 25);
    EXPECT_EQ(a.fontNume, QStringLiteral("Tahoma"));
    EXPECT_EQ(a.fontMarime, 10);
    EXPECT_TRUE(a.fontBold);
    EXPECT_FALSE(a.fontItalic);
    EXPECT_EQ(ScriptSchema(root), QStringLiteral("CREATE SCHEMA :schema; select 1 < 2;"));
    // The fundal under aspect/culori is a colour and is not taken for the picture's path. With
    // none under aplicatie, the default name is returned.
    EXPECT_EQ(CitesteCaleFundal(root), QStringLiteral("fundal.bmp"));
    XmlNode aplicatie = NodSetare(root, {"aplicatie"});
    // The node shares the document's tree, so a child added through it is seen through root at the
    // next read.
    aplicatie.AddChild("fundal").SetAttribute("valoare", "poze/Munte Ţarcu.jpg");
    EXPECT_EQ(CitesteCaleFundal(root), QStringLiteral("poze/Munte Ţarcu.jpg"));
}

TEST(SalariiXml, MissingOrMalformedSettingsSayWhatIsWrong)
{
    TempWorkDir dir;
    TXMLDocument doc;
    EXPECT_THROW(IncarcaSetari(doc), Exception);  // no file
    // The aplicatie element is never closed, so parsing fails, and the error must begin with the
    // file's name.
    WriteFile(dir.file("salarii.xml"), "<setari><aplicatie></setari>");
    try {
        IncarcaSetari(doc);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("salarii.xml"))) << e.Message.toStdString();
    }
    // This file is well formed, so it loads; the bad port is found when CitesteConexiune turns it
    // into a number.
    WriteFile(dir.file("salarii.xml"), "<setari><informatiiutilizator><gazda valoare=\"x\"/><port valoare=\"abc\"/>"
                                       "</informatiiutilizator></setari>");
    IncarcaSetari(doc);
    try {
        CitesteConexiune(doc.DocumentElement());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Fisierul salarii.xml: valoarea \"abc\" a elementului "
                                            "informatiiutilizator/port nu este un numar intreg"));
    }
    // The document loaded above has no sql element, and the error gives the whole path that was
    // looked for.
    try {
        ScriptSchema(doc.DocumentElement());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Fisierul salarii.xml nu contine elementul sql/scheme"));
    }
}

TEST(SalariiXml, TheDefaultPointsAtTheLocalClusterAndCarriesTheCompanyScript)
{
    // This is the default file found beside the test programs, not one written by the test.
    const QString path = testsupport::BinDir() + QStringLiteral("/data/salarii.xml");
    TXMLDocument doc;
    doc.LoadFromFile(path);
    const XmlNode root = doc.DocumentElement();
    const SetariConexiune c = CitesteConexiune(root);
    EXPECT_EQ(c.gazda, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.bazadedate, QStringLiteral("salarii"));
    // The script inside the default file must equal company.sql character for character, so a
    // change to one has to be carried into the other.
    const QString company = testsupport::DbScript(QStringLiteral("company.sql"));
    EXPECT_EQ(ScriptSchema(root), company);
    EXPECT_NO_THROW(CitesteAspect(root));
}

TEST(AppIni, NoFileGivesTheStartDefaults)
{
    TempWorkDir dir;
    OptiuniProgram o;
    // These two start at the opposite of their expected values, so the checks prove that
    // CitesteOptiuni sets them even when there is no file.
    o.Atentionare = false;
    o.DetaliiStat = true;
    CitesteOptiuni(o);
    for (bool v : {o.DetaliiStat, o.DetaliiFluturas, o.DataPeListe, o.StimulenteAvans, o.PrimeAvans, o.FluturasImprimat,
                   o.AsiguratUnicLaSomaj, o.DeclaratieSomajSumeNule, o.AdaosNegativ, o.PunePlecatiInZero, o.Strech})
        EXPECT_FALSE(v);
    EXPECT_TRUE(o.Atentionare);
    EXPECT_TRUE(o.NetBrutFaraConcedii);
    EXPECT_TRUE(o.InitializarePontaj);
    EXPECT_EQ(o.SortareListe, 1);
    EXPECT_EQ(o.SortareSelectie, 1);
    EXPECT_EQ(CitesteConfigurare("firma", "1"), QStringLiteral("1"));
}

TEST(AppIni, SwitchesAreTrueOnlyForOneAndNumbersMustBeNumbers)
{
    TempWorkDir dir;
    // Two kinds of switch are mixed here. DetaliiStat compares its text with "1", so "true" reads
    // as false, while StimulenteAvans is read as a number, so 2 reads as true.
    WriteFile(dir.file("app.ini"), "[Configurari]\r\nDetaliiStat=true\r\nDataPeListe=1\r\nStimulenteAvans=2\r\n"
                                   "PrimeAvans=0\r\nAtentionare=0\r\nsortareselectie=2\r\nsortareliste=0\r\n");
    OptiuniProgram o;
    CitesteOptiuni(o);
    EXPECT_FALSE(o.DetaliiStat);  // "true" is not "1"
    EXPECT_TRUE(o.DataPeListe);
    EXPECT_TRUE(o.StimulenteAvans);
    EXPECT_FALSE(o.PrimeAvans);
    EXPECT_FALSE(o.Atentionare);
    EXPECT_EQ(o.SortareSelectie, 2);
    EXPECT_EQ(o.SortareListe, 0);

    WriteFile(dir.file("app.ini"), "[Configurari]\r\nsortareliste=unu\r\n");
    try {
        CitesteOptiuni(o);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Valoarea \"unu\" a cheii sortareliste din app.ini nu este un numar intreg"));
    }
    // A default replaces a missing key, not a bad value: ProcAvans throws although "40" is
    // offered, while Sal13, absent from the file, takes its "0".
    WriteFile(dir.file("app.ini"), "[Configurari]\r\nProcAvans=patruzeci\r\n");
    EXPECT_THROW(CitesteConfigurareInt("ProcAvans", "40"), EConvertError);
    EXPECT_EQ(CitesteConfigurareInt("Sal13", "0"), 0);
}

TEST(AppIni, WrittenOptionsAreSeenByTheNextReader)
{
    TempWorkDir dir;
    // No app.ini exists yet, so the first write has to create both the file and its section.
    ScrieComutator("Strech", true);
    ScrieConfigurare("id_firma", "12");
    ScrieComutator("firma", false);
    // The defaults passed here differ from the values written, so a key that was not found would
    // fail the check.
    EXPECT_TRUE(CitesteComutator("Strech", "0"));
    EXPECT_EQ(CitesteConfigurare("id_firma", "0"), QStringLiteral("12"));
    EXPECT_FALSE(CitesteComutator("firma", "1"));
    OptiuniProgram o;
    CitesteOptiuni(o);
    EXPECT_TRUE(o.Strech);
    // Keys stay in the order they were first written, switches are stored as 1 or 0, and lines end
    // in CR LF.
    EXPECT_EQ(ReadFile(dir.file("app.ini")), QByteArray("[Configurari]\r\nStrech=1\r\nid_firma=12\r\nfirma=0\r\n"));
}

TEST(CodClient, ReadSilentlyFromTheUsersKeys)
{
    TempWorkDir dir;
    // The storage file is set for the whole class, not for one object, so it must be redirected
    // before the first read and set again at the end, when this folder goes away.
    TRegistry::SetStorageFile(dir.file("registry.ini"));
    EXPECT_EQ(CitesteCodClient(), QString());
    {
        // The block ends the writer's life before the code is read again, so the value has to come
        // from the storage and not from an open object.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brevanta\\Comune", true));
        reg.WriteString("CodClient", "CL-0042");
    }
    EXPECT_EQ(CitesteCodClient(), QStringLiteral("CL-0042"));
    TRegistry::SetStorageFile(QString());
}

TEST(UpdateXml, ReadsScriptsAndStepsInOrder)
{
    TempWorkDir dir;
    // Steps are the children of inscheme in document order, whatever their element names, here p
    // and then q.
    WriteFile(dir.file("update.xml"),
              "<u><sql><postgresql><principal>  </principal><principal_2>alter table x</principal_2>"
              "<inscheme><p major=\"8\" minor=\"4\" text=\"8.4a\">update :schema.t set a=1;</p>"
              "<q major=\"9\" minor=\"0\" text=\"9.0\" mesaj=\"Atentie la 9\">select 1</q></inscheme>"
              "<params>update :schema.parametri set x=1</params></postgresql></sql></u>");
    const ScripturiActualizare s = CitesteActualizari();
    EXPECT_EQ(s.principal.trimmed(), QString());
    // A script element that is missing reads as empty text. For params and scoli a flag tells
    // whether the element was there.
    EXPECT_EQ(s.principal_1, QString());
    EXPECT_EQ(s.principal_2, QStringLiteral("alter table x"));
    EXPECT_TRUE(s.areParams);
    EXPECT_FALSE(s.areScoli);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(s.pasi.size(), 2);
    EXPECT_EQ(s.pasi[0].major, 8);
    EXPECT_EQ(s.pasi[0].minor, 4);
    EXPECT_EQ(s.pasi[0].text, QStringLiteral("8.4a"));
    EXPECT_FALSE(s.pasi[0].areMesaj);
    EXPECT_EQ(s.pasi[0].sql, QStringLiteral("update :schema.t set a=1;"));
    EXPECT_TRUE(s.pasi[1].areMesaj);
    EXPECT_EQ(s.pasi[1].mesaj, QStringLiteral("Atentie la 9"));
}

TEST(UpdateXml, StructureAndNumbersAreChecked)
{
    TempWorkDir dir;
    // The missing element is named by its path, down to the first level not found. A bad number is
    // reported with the step's element name, the attribute and its raw text.
    struct Case { const char* xml; const char* message; } cases[] = {
        {"<u><sql><postgresql></postgresql></sql></u>", "Fisierul update.xml nu contine elementul sql/postgresql/inscheme"},
        {"<u><sql></sql></u>", "Fisierul update.xml nu contine elementul sql/postgresql"},
        {"<u><sql><postgresql><inscheme><p major=\"opt\" minor=\"1\"/></inscheme></postgresql></sql></u>",
         "Fisierul update.xml: pasul p are major=\"opt\", care nu este un numar"},
    };
    for (const auto& c : cases) {
        WriteFile(dir.file("update.xml"), c.xml);
        try {
            CitesteActualizari();
            ADD_FAILURE() << c.xml;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, QString::fromLatin1(c.message));
        }
    }
    // An empty inscheme is valid and means no steps; its absence is the error tested above.
    WriteFile(dir.file("update.xml"), "<u><sql><postgresql><inscheme/></postgresql></sql></u>");
    EXPECT_TRUE(CitesteActualizari().pasi.isEmpty());
}

TEST(TextStat, AnsiLinesWithCrLf)
{
    TempWorkDir dir;
    // A missing file is not an error for either reader: one gives no lines, the other an empty
    // text.
    EXPECT_TRUE(CitesteTextStat().isEmpty());
    EXPECT_EQ(TextStatIntreg(), QString());
    ASSERT_TRUE(ScrieTextStat({QStringLiteral("Certificam exactitatea datelor"), QStringLiteral("  Director       Contabil şef")}));
    // The file is in Windows-1250, and the last line ends in CR LF too.
    EXPECT_EQ(ReadFile(dir.file("text_stat.txt")),
              EncodeText(QStringLiteral("Certificam exactitatea datelor\r\n  Director       Contabil şef\r\n"), CodePage::Windows1250));
    // The closing CR LF ends the second line and doesn't start a third, so what was written comes
    // back as two lines.
    EXPECT_EQ(CitesteTextStat().size(), 2);
    // Leading spaces and runs of spaces must survive, since they set the columns of the printed
    // line.
    EXPECT_EQ(CitesteTextStat()[1], QStringLiteral("  Director       Contabil şef"));
    WriteFile(dir.file("text_stat.txt"), "\r\n");  // one empty line: two characters
    EXPECT_EQ(TextStatIntreg(), QStringLiteral("\r\n"));
}
