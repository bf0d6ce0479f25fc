// Inputs that once took minutes or never ended: an over-long word to wrap
// (a long name on a payslip, a formula error's text) and an XML file nested
// deeper or larger than any the program reads. Each is wrapped, or refused
// with a message, well within a bound; the bound only catches a hang, the
// wrapping itself is checked from its rule.
#include "platform/core/Exceptions.h"
#include "platform/files/XmlDocument.h"
#include "platform/report/QRPage.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Generous: the work takes well under a second, also under the sanitizers.
constexpr qint64 kBoundMs = 20000;

QFont Arial()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    return f;
}

// The rule of wrapping a text without blanks: every line fits the width,
// every line but the last would not fit with the next character, and the
// lines put together give the text back.
void ExpectCutWhereItMust(const QString& text, double width)
{
    const QStringList lines = qrmeasure::WrapText(Arial(), text, width);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.join(QString()), text);
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        EXPECT_LE(qrmeasure::TextWidth(Arial(), line), width + 1e-9) << "line " << i;
        at += line.size();
        if (i + 1 < lines.size()) {
            EXPECT_GT(qrmeasure::TextWidth(Arial(), line + text[at]), width) << "line " << i;
        }
    }
}

// A document nested `depth` elements deep.
QByteArray Nested(int depth)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    xml.reserve(depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

// The message of the refusal, or empty when the document loaded.
QString LoadFile(const QString& path)
{
    try {
        TXMLDocument doc;
        doc.LoadFromFile(path);
        return {};
    } catch (const Exception& e) {
        return e.Message;
    }
}

struct Case {
    const char* name;
    std::function<void(const testsupport::TempWorkDir&)> run;
};

const Case kCases[] = {
    {"a word of 4,000 characters on a 50 mm line",
     [](const testsupport::TempWorkDir&) { ExpectCutWhereItMust(QString(4000, u'W'), 50); }},
    {"a formula error of 109 KB without a blank on a 180 mm line",
     [](const testsupport::TempWorkDir&) {
         QString text;
         for (int i = 0; text.size() < 109 * 1024; ++i)
             text += QStringLiteral("Eroare_in_formula_%1_").arg(i);
         ExpectCutWhereItMust(text, 180);
     }},
    {"a payslip name of 3,000 letters after a short word, on a 30 mm line",
     [](const testsupport::TempWorkDir&) {
         const QString nume = QString(3000, u'M');
         const QStringList lines = qrmeasure::WrapText(Arial(), QStringLiteral("ION ") + nume, 30);
         ASSERT_GE(lines.size(), 2);
         // The short word keeps its line; the long one starts on the next.
         EXPECT_EQ(lines[0], QStringLiteral("ION"));
         EXPECT_EQ(lines.mid(1).join(QString()), nume);
     }},
    {"an XML file nested 100,000 levels deep",
     [](const testsupport::TempWorkDir& dir) {
         const QString path = dir.file(QStringLiteral("adanc.xml"));
         testsupport::WriteFile(path, Nested(100000));
         const QString mesaj = LoadFile(path);
         EXPECT_TRUE(mesaj.contains(QStringLiteral("prea multe niveluri"))) << mesaj.toStdString();
         EXPECT_TRUE(mesaj.startsWith(path)) << mesaj.toStdString();
     }},
    {"an XML text nested 100,000 levels deep",
     [](const testsupport::TempWorkDir&) {
         TXMLDocument doc;
         try {
             doc.LoadFromXml(QString::fromUtf8(Nested(100000)));
             ADD_FAILURE() << "loaded";
         } catch (const Exception& e) {
             EXPECT_TRUE(e.Message.contains(QStringLiteral("prea multe niveluri"))) << e.Message.toStdString();
         }
         EXPECT_FALSE(doc.Active());
     }},
    {"an XML file larger than any the program reads",
     [](const testsupport::TempWorkDir& dir) {
         const QString path = dir.file(QStringLiteral("mare.xml"));
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("<a>");
         // Sparse: the size is there, the disk is not used.
         ASSERT_TRUE(f.resize(qint64(MaxXmlDocumentBytes) + 1));
         f.close();
         const QString mesaj = LoadFile(path);
         EXPECT_TRUE(mesaj.contains(QStringLiteral("prea mare"))) << mesaj.toStdString();
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BoundedTime : public ::testing::TestWithParam<Case> {};

TEST_P(BoundedTime, IsHandledWithinTheBound)
{
    testsupport::TempWorkDir dir;
    QElapsedTimer timer;
    timer.start();
    GetParam().run(dir);
    const qint64 ms = timer.elapsed();
    RecordProperty("ms", int(ms));
    EXPECT_LT(ms, kBoundMs) << GetParam().name;
}

// A document as deep as the limit still loads.
TEST(XmlLimits, ADocumentAsDeepAsTheLimitLoads)
{
    testsupport::TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("limita.xml"));
    testsupport::WriteFile(path, Nested(MaxXmlDocumentDepth));
    EXPECT_EQ(LoadFile(path), QString());
    testsupport::WriteFile(path, Nested(MaxXmlDocumentDepth + 1));
    EXPECT_NE(LoadFile(path), QString());
}

INSTANTIATE_TEST_SUITE_P(Inputs, BoundedTime, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
