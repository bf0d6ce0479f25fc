// The declaration's document: what the generator builds is written as the
// tax authority's tools read it, checked against bytes written here by hand
// and read back with QXmlStreamReader.
#include "FirmaD112.h"

#include "d112/DocumentD112.h"
#include "d112/ValidareD112.h"
#include "rules/ValoriFisiere.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace d112;

namespace {

// The attributes of the elements of a file named so, in the order they
// stand, each element's as "name=value" joined by spaces.
QStringList Atribute(const QByteArray& xml, const QString& element)
{
    QStringList toate;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == element) {
            QStringList a;
            for (const QXmlStreamAttribute& x : r.attributes())
                a << x.qualifiedName().toString() + u'=' + x.value().toString();
            toate << a.join(u' ');
        }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return toate;
}

}  // namespace

TEST(DocumentD112, SeScrieInOrdineaAtributelorCuEscapari)
{
    DocumentD112 d;
    QString mesaj;
    int linia = 0, coloana = 0;
    ASSERT_TRUE(d.CitesteSablon("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<declaratieUnica xmlns=\"urn:a\" xmlns:xsi=\"urn:b\" xsi:schemaLocation=\"urn:a D.xsd\">\n"
                                "  <!--sablon-->\n</declaratieUnica>\n",
                                &mesaj, &linia, &coloana))
        << mesaj.toStdString();
    ElementD112 radacina = d.documentElement();
    radacina.setAttribute("luna_r", 3LL);
    radacina.setAttribute("an_r", QStringLiteral("2012"));
    // Set again: the attribute keeps its place.
    radacina.setAttribute("luna_r", 12LL);
    const QString den = QString::fromUtf8("\xC5\x9ETEF\xC4\x82NESCU & <FIUL> \"SRL\" ]]>");
    ElementD112 angajator = radacina.adaugaCopil("angajator");
    angajator.setAttribute("den", den);
    angajator.setAttribute("adr", QStringLiteral("a\tb\nc\rd"));
    ElementD112 asigurat = radacina.adaugaCopil("asigurat");
    ElementD112 a = asigurat.adaugaCopil("asiguratA");
    a.setAttribute("A_1", 1LL);
    ElementD112 b1 = asigurat.adaugaCopil("asiguratB1");
    b1.setAttribute("B1_5", -45LL);
    b1.setAttribute("B1_9", 0LL);
    asigurat.removeChild(a);

    EXPECT_EQ(radacina.attribute("luna_r"), "12");
    EXPECT_EQ(angajator.attribute("den"), den);
    EXPECT_EQ(angajator.attribute("nu_este", "<none>"), "<none>");
    EXPECT_TRUE(asigurat.firstChildElement("asiguratA").isNull());
    EXPECT_EQ(asigurat.firstChildElement(), b1);
    EXPECT_TRUE(b1.nextSiblingElement().isNull());
    EXPECT_EQ(radacina.firstChildElement("asigurat"), asigurat);

    // The document's text; the XML writer, which judges every value by its
    // field, refuses the address's tab and line breaks and writes nothing.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    try {
        SalveazaDeclaratia(d, folder.path(), QStringLiteral("d112.xml"));
        ADD_FAILURE() << "a tab in a value written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("angajatorul - campul adr: contine un tab")});
    }
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("d112.xml"))));
    const QByteArray octeti = QByteArray::fromStdString(d.Text());
    const QByteArray asteptat =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<declaratieUnica xmlns=\"urn:a\" xmlns:xsi=\"urn:b\" xsi:schemaLocation=\"urn:a D.xsd\" luna_r=\"12\" "
        "an_r=\"2012\">\n"
        " <!--sablon-->\n"
        " <angajator den=\"\xC5\x9ETEF\xC4\x82NESCU &amp; &lt;FIUL> &quot;SRL&quot; ]]&gt;\" "
        "adr=\"a&#x9;b&#xa;c&#xd;d\"/>\n"
        " <asigurat>\n"
        "  <asiguratB1 B1_5=\"-45\" B1_9=\"0\"/>\n"
        " </asigurat>\n"
        "</declaratieUnica>\n";
    EXPECT_EQ(octeti.toStdString(), asteptat.toStdString());
    // Read back, every value is what was set.
    EXPECT_EQ(Atribute(octeti, "angajator"),
              QStringList({QStringLiteral("den=") + den + QStringLiteral(" adr=a\tb\nc\rd")}));
    EXPECT_EQ(Atribute(octeti, "asiguratB1"), QStringList({"B1_5=-45 B1_9=0"}));
}

TEST(DocumentD112, UnSablonCareNuEsteXml)
{
    DocumentD112 d;
    QString mesaj;
    int linia = 0, coloana = 0;
    EXPECT_FALSE(d.CitesteSablon("<declaratieUnica>\n<angajator></declaratieUnica>", &mesaj, &linia, &coloana));
    EXPECT_FALSE(mesaj.isEmpty());
    EXPECT_EQ(linia, 2);
    EXPECT_FALSE(d.CitesteSablon("<?xml version=\"1.0\"?>", &mesaj, &linia, &coloana));
    EXPECT_FALSE(mesaj.isEmpty());
}

// The company's declaration writes each element's attributes in the order
// of the declaration's layout, the template's namespaces first, and the
// same data gives the same bytes.
TEST_F(D112Generator, AtributeleInOrdineaDeclaratiei)
{
    const QString cale = Ruleaza().fisier;
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octeti = f.readAll();
    f.close();
    const QStringList radacina = Atribute(octeti, "declaratieUnica");
    ASSERT_EQ(radacina.size(), 1);
    QStringList nume;
    for (const QString& a : radacina.first().split(u' '))
        if (a.contains(u'='))
            nume << a.section(u'=', 0, 0);
    EXPECT_EQ(nume, QStringList({"xmlns", "xmlns:xsi", "xsi:schemaLocation", "luna_r", "an_r", "d_rec", "nume_declar",
                                 "prenume_declar", "functie_declar"}));
    const QStringList asigurati = Atribute(octeti, "asigurat");
    ASSERT_FALSE(asigurati.isEmpty());
    EXPECT_TRUE(asigurati.first().startsWith("cnpAsig=")) << asigurati.first().toStdString();
    EXPECT_TRUE(asigurati.first().contains(" idAsig=1 numeAsig=")) << asigurati.first().toStdString();
    EXPECT_TRUE(Atribute(octeti, "angajator").first().startsWith("cif=18547290 rgCom=J12/1/2000 caen=6201 den="));
    const QStringList b4 = Atribute(octeti, "asiguratB4");
    ASSERT_FALSE(b4.isEmpty());
    EXPECT_TRUE(b4.first().startsWith("B4_1=")) << b4.first().toStdString();
    EXPECT_TRUE(b4.first().contains(" B4_8=")) << b4.first().toStdString();

    QFile::remove(cale);
    QFile din2(Ruleaza().fisier);
    ASSERT_TRUE(din2.open(QIODevice::ReadOnly));
    EXPECT_EQ(din2.readAll(), octeti);
}
