/*
 * Tests the file helpers on small files written into a temporary folder: INI files, the registry
 * kept in a file, text code pages and XML documents. The pattern is to write known bytes, act
 * through the class, then read back through a fresh object or compare the raw file. A recurring
 * rule is that a file keeps its code page when it is changed. The registry tests redirect a
 * storage path shared by the whole class and restore it at the end.
 */
#include "platform/core/Exceptions.h"
#include "platform/files/IniFile.h"
#include "platform/files/Registry.h"
#include "platform/files/TextCodec.h"
#include "platform/files/XmlDocument.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

TEST(IniFile, ReadsLikeTheProfileFunctions)
{
    TempWorkDir dir;
    // The sample holds two sections that differ just in case, blanks around a key and its value, a
    // quoted value, an empty value and a line without an equals sign.
    WriteFile(dir.file("a.ini"),
              "; note\r\n[Configurari]\r\n  DetaliiStat =  1 \r\nCale=\"C:\\x y\\\"\r\nGol=\r\n"
              "fara egal\r\n[configurari]\r\nDetaliiStat=0\r\n[2012]\r\nsomaj=0.5\r\n");
    TIniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.ReadString("CONFIGURARI", "detaliistat", "x"), QStringLiteral("1"));  // first match, any case
    EXPECT_EQ(ini.ReadString("Configurari", "Cale", ""), QStringLiteral("C:\\x y\\"));   // enclosing quotes go
    // A key that exists with no value gives an empty text; the default is for keys or sections
    // that are missing.
    EXPECT_EQ(ini.ReadString("Configurari", "Gol", "implicit"), QString());
    EXPECT_EQ(ini.ReadString("Configurari", "Lipsa", "implicit"), QStringLiteral("implicit"));
    EXPECT_EQ(ini.ReadString("Lipsa", "Gol", "implicit"), QStringLiteral("implicit"));
    EXPECT_EQ(ini.ReadInteger("Configurari", "DetaliiStat", 7), 1);
    EXPECT_EQ(ini.ReadInteger("Configurari", "Cale", 7), 7);  // not a number: the default
    EXPECT_TRUE(ini.ReadBool("Configurari", "DetaliiStat", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("2012", "somaj", 0), 0.5);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Configurari", "configurari", "2012"}));
    // The second section matches this spelling exactly, yet the first one answers, as the search
    // ignores case. The line without an equals sign is not listed as a key.
    EXPECT_EQ(ini.ReadSection("configurari"), (QStringList{"DetaliiStat", "Cale", "Gol"}));
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest)
{
    TempWorkDir dir;
    WriteFile(dir.file("a.ini"), "; note\r\n[Configurari]\r\nFirma=1\r\n\r\n[Alta]\r\nx=1\r\n");
    {
        TIniFile ini(dir.file("a.ini"));
        ini.WriteString("configurari", "FIRMA", "0");        // existing key keeps its spelling
        ini.WriteString("Configurari", "id_firma", "12");   // new key at the end of its section
        ini.WriteBool("Noua", "Strech", true);              // new section at the end
    }
    // The new key goes in before the blank line that closes its section, and the comment, the line
    // ends and the other sections stay as they were.
    EXPECT_EQ(ReadFile(dir.file("a.ini")),
              QByteArray("; note\r\n[Configurari]\r\nFirma=0\r\nid_firma=12\r\n\r\n[Alta]\r\nx=1\r\n\r\n[Noua]\r\nStrech=1\r\n"));
    TIniFile again(dir.file("a.ini"));
    again.DeleteKey("Alta", "x");
    again.EraseSection("Noua");
    // Fresh objects read the file while the first is still alive, so a deletion has to reach the
    // disk at once.
    EXPECT_FALSE(TIniFile(dir.file("a.ini")).ValueExists("Alta", "x"));
    EXPECT_FALSE(TIniFile(dir.file("a.ini")).SectionExists("Noua"));
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite)
{
    TempWorkDir dir;
    TIniFile ini(dir.file("nou.ini"));
    EXPECT_EQ(ini.ReadString("Configurari", "firma", "1"), QStringLiteral("1"));
    ini.WriteString("Configurari", "persoana", "Ştefan Ţăran");
    EXPECT_EQ(TIniFile(dir.file("nou.ini")).ReadString("Configurari", "persoana", ""), QStringLiteral("Ştefan Ţăran"));
}

TEST(IniFile, KeepsTheCodePageOfAnOldFile)
{
    TempWorkDir dir;
    WriteFile(dir.file("old.ini"), EncodeText(QStringLiteral("[Configurari]\r\npersoana=Ana Bălan\r\n"), CodePage::Windows1250));
    TIniFile ini(dir.file("old.ini"));
    EXPECT_EQ(ini.ReadString("Configurari", "persoana", ""), QStringLiteral("Ana Bălan"));
    // The added line must be written in Windows-1250 as well; a switch to UTF-8 would change the
    // bytes of the old line too.
    ini.WriteString("Configurari", "alta", "Mureş");
    EXPECT_EQ(ReadFile(dir.file("old.ini")),
              EncodeText(QStringLiteral("[Configurari]\r\npersoana=Ana Bălan\r\nalta=Mureş\r\n"), CodePage::Windows1250));
}

TEST(Registry, OpensOnlyExistingKeysWithoutCanCreate)
{
    TempWorkDir dir;
    TRegistry::SetStorageFile(dir.file("registry.ini"));
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Brevanta\\Comune", false));
        // With no key open, reading gives an empty text instead of an error.
        EXPECT_EQ(reg.ReadString("CodClient"), QString());
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brevanta\\Comune", true));
        reg.WriteString("CodClient", "A-17");
        reg.CloseKey();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brevanta\\Comune", false));
    EXPECT_EQ(reg.ReadString("CodClient"), QStringLiteral("A-17"));
    EXPECT_TRUE(reg.ValueExists("CodClient"));
    EXPECT_FALSE(reg.ValueExists("Alta"));
    EXPECT_EQ(reg.GetValueNames(), QStringList{"CodClient"});
    // The parent key may open or not; in either case it must not show a value that belongs to the
    // key below it.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Brevanta", false) && reg.ValueExists("CodClient"));
    // The path is static and outlives this test, while the temporary folder does not, so it is
    // reset for whoever uses the registry next.
    TRegistry::SetStorageFile(QString());
}

TEST(TextCodec, RomanianLettersInTheOldCodePages)
{
    const QString ro = QStringLiteral("ăâîşţĂÂÎŞŢ");
    for (CodePage cp : {CodePage::Windows1250, CodePage::Cp852}) {
        const QByteArray b = EncodeText(ro, cp);
        // Equal sizes show that each letter takes a single byte in these pages.
        EXPECT_EQ(b.size(), ro.size());
        EXPECT_EQ(DecodeText(b, cp), ro);
        // Comma-below letters become the cedilla letters these pages have.
        EXPECT_EQ(DecodeText(EncodeText(QStringLiteral("șțȘȚ"), cp), cp), QStringLiteral("şţŞŢ"));
    }
    EXPECT_EQ(EncodeText(QStringLiteral("ă"), CodePage::Windows1250), QByteArray("\xE3"));
    EXPECT_EQ(EncodeText(QStringLiteral("ă"), CodePage::Cp852), QByteArray("\xC7"));
    EXPECT_EQ(EncodeText(QStringLiteral("Ñ€"), CodePage::Cp852), QByteArray("N?"));  // nearest letter, else "?"
}

TEST(TextCodec, GuessesUtf8AndFallsBack)
{
    CodePage detected;
    // The three leading bytes are the UTF-8 mark; they settle the guess and do not appear in the
    // text.
    EXPECT_EQ(DecodeGuess(QByteArray("\xEF\xBB\xBFx\xC4\x83"), CodePage::Windows1250, &detected), QStringLiteral("xă"));
    EXPECT_EQ(detected, CodePage::Utf8);
    // E3 opens a three-byte UTF-8 sequence, but nothing follows it, so the bytes are not valid
    // UTF-8 and the fallback page is used.
    EXPECT_EQ(DecodeGuess(QByteArray("x\xE3"), CodePage::Windows1250, &detected), QStringLiteral("xă"));
    EXPECT_EQ(detected, CodePage::Windows1250);
    // A line end closes a line and does not start another: one lone line end is one empty line,
    // and an empty text has no lines.
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\r\n")), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("\r\n")), QStringList{""});
    EXPECT_TRUE(SplitTextLines(QString()).isEmpty());
}

TEST(XmlDocument, FindsChangesAndSavesBack)
{
    TempWorkDir dir;
    WriteFile(dir.file("s.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a><b valoare=\"1\"/><b valoare=\"2\"/></a><t>x &lt; y</t></r>");
    TXMLDocument doc;
    doc.LoadFromFile(dir.file("s.xml"));
    XmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.ChildNode("a").ChildNode("b").Attribute("valoare"), QStringLiteral("1"));  // first match
    EXPECT_TRUE(root.ChildNode("lipsa").IsNull());
    // A missing child is a null node that can be asked for children itself, so a long path needs
    // one check at its end.
    EXPECT_TRUE(root.ChildNode("lipsa").ChildNode("b").IsNull());
    EXPECT_EQ(root.ChildNode("t").Text(), QStringLiteral("x < y"));
    // Nodes refer to the document itself, so a change made through them is in the file after
    // SaveToFile.
    root.ChildNode("a").AddChild("nou").SetAttribute("valoare", "Ţară");
    doc.SaveToFile(dir.file("s.xml"));
    TXMLDocument again;
    again.LoadFromFile(dir.file("s.xml"));
    EXPECT_EQ(again.DocumentElement().ChildNode("a").ChildNode("nou").Attribute("valoare"), QStringLiteral("Ţară"));
}

TEST(XmlDocument, KeepsADeclaredWindowsCodePage)
{
    TempWorkDir dir;
    // The declaration names the code page, and the name is added as Windows-1250 bytes to match
    // it. Saving must keep that page, so the same bytes are looked for again.
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<r n=\"";
    bytes += EncodeText(QStringLiteral("Bălan"), CodePage::Windows1250);
    bytes += "\"/>";
    WriteFile(dir.file("w.xml"), bytes);
    TXMLDocument doc;
    doc.LoadFromFile(dir.file("w.xml"));
    EXPECT_EQ(doc.DocumentElement().Attribute("n"), QStringLiteral("Bălan"));
    doc.SaveToFile(dir.file("w.xml"));
    EXPECT_TRUE(ReadFile(dir.file("w.xml")).contains(EncodeText(QStringLiteral("Bălan"), CodePage::Windows1250)));
}

TEST(XmlDocument, BadFilesGiveAClearMessage)
{
    TempWorkDir dir;
    // The inner element is never closed, so parsing fails on the first line, and the message has
    // to give both the file and that line.
    WriteFile(dir.file("bad.xml"), "<r><a></r>");
    TXMLDocument doc;
    try {
        doc.LoadFromFile(dir.file("bad.xml"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains("bad.xml")) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains("linia 1")) << e.Message.toStdString();
    }
    EXPECT_THROW(doc.LoadFromFile(dir.file("lipsa.xml")), Exception);
    // Neither the malformed nor the missing file may leave the document active.
    EXPECT_FALSE(doc.Active());
}
