// The one comparison by which persons are grouped, matched and told apart:
// two names a reader cannot tell apart are one name (Ş with a cedilla and Ș
// with a comma are one Romanian letter, letter case and blanks aside, a
// letter composed or decomposed), any other difference of a letter is
// another name; and the marcas a file writes as numbers, one number one
// person.
#include "rules/ValoriFisiere.h"

#include <gtest/gtest.h>

TEST(ValoriFisiere, DouaNumeCeSeCitescLaFelSuntUnulSingur)
{
    const QString stefan = QStringLiteral("ENE ȘTEFAN");  // Ș: S with a comma below
    const struct {
        const char* ce;
        QString a, b;
        bool unul;
    } cazuri[] = {
        {"sedila si virgula", QStringLiteral("ENE ŞTEFAN"), stefan, true},
        {"T cu sedila si cu virgula", QStringLiteral("ŢĂRAN ŢICU"), QStringLiteral("ȚĂRAN ȚICU"), true},
        {"litere mici", QStringLiteral("ene ştefan"), stefan, true},
        {"S si virgula descompuse", QStringLiteral("ENE S\u0326TEFAN"), stefan, true},
        {"S si sedila descompuse", QStringLiteral("ENE S\u0327TEFAN"), stefan, true},
        {"blancuri la capete, fara rupere, late", QStringLiteral(" ENE\u00A0 \u2003ȘTEFAN\u2007"), stefan, true},
        {"tab intre nume", QStringLiteral("ENE\tȘTEFAN"), stefan, true},
        {"semn invizibil in nume", QStringLiteral("ENE ȘTE\u200BFAN\u200F"), stefan, true},
        // Another letter, or no blank between the names: another name.
        {"S fara virgula", QStringLiteral("ENE STEFAN"), stefan, false},
        {"A cu caciula", QStringLiteral("TĂNASE ION"), QStringLiteral("TANASE ION"), false},
        {"fara blanc intre nume", QStringLiteral("ENEȘTEFAN"), stefan, false},
        {"doar un semn invizibil intre nume", QStringLiteral("ENE\u200BȘTEFAN"), stefan, false},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(AcelasiNume(c.a, c.b), c.unul) << c.ce;
        EXPECT_EQ(AcelasiNume(c.b, c.a), c.unul) << c.ce;
    }
    // The one form: comma letters, one blank between the names, upper case.
    EXPECT_EQ(FormaNume(QStringLiteral(" ene\u00A0\u00A0ştefan ")), stefan);
}

TEST(ValoriFisiere, UnCnpCuAltNumeEsteRefuzatNumindPePrimul)
{
    PersoaneDupaCnp p;
    QString motiv;
    EXPECT_EQ(p.Cheie(QStringLiteral("1790202123457"), QStringLiteral("ENE ŞTEFAN"), motiv),
              QStringLiteral("1790202123457"));
    // His second contract, typed with the comma letters and in small letters.
    EXPECT_EQ(p.Cheie(QStringLiteral("1790202123457 "), QStringLiteral("ene ștefan"), motiv),
              QStringLiteral("1790202123457"));
    EXPECT_TRUE(motiv.isEmpty()) << motiv.toStdString();
    EXPECT_EQ(p.Cheie(QStringLiteral("1790202123457"), QStringLiteral("ENE STEFAN"), motiv), QString());
    EXPECT_EQ(motiv, QStringLiteral("CNP-ul 1790202123457 este si al lui ENE ŞTEFAN, cu alt nume"));
}

TEST(ValoriFisiere, MarcileCeSeScriuCaUnSingurNumarSuntRefuzate)
{
    EXPECT_EQ(MarcaInFisier(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(MarcaInFisier(QStringLiteral(" 7\u00A0")), QStringLiteral("7"));
    EXPECT_EQ(MarcaInFisier(QStringLiteral("000")), QStringLiteral("0"));
    EXPECT_EQ(MotivMarca(QStringLiteral("-4")), QStringLiteral("poate avea doar cifre"));
    EXPECT_EQ(MotivMarca(QStringLiteral("7A")), QStringLiteral("poate avea doar cifre"));
    EXPECT_EQ(MotivMarca(QStringLiteral(" ")), QStringLiteral("lipseste"));

    PersoaneDupaMarca p;
    QString motiv;
    EXPECT_EQ(p.Cheie(QStringLiteral("7"), QStringLiteral("ALBU ANA"), motiv), QStringLiteral("7"));
    // The same marca again (another row of the same person) is hers.
    EXPECT_EQ(p.Cheie(QStringLiteral("7"), QStringLiteral("ALBU ANA"), motiv), QStringLiteral("7"));
    EXPECT_EQ(p.Cheie(QStringLiteral("007"), QStringLiteral("BALAN ION"), motiv), QString());
    EXPECT_EQ(motiv, QStringLiteral("marca \"007\" se scrie 7, ca marca \"7\" a lui ALBU ANA"));
    EXPECT_EQ(p.Cheie(QStringLiteral(" 7"), QStringLiteral("CODRU DAN"), motiv), QString());
    EXPECT_EQ(motiv, QStringLiteral("marca \" 7\" se scrie 7, ca marca \"7\" a lui ALBU ANA"));
    EXPECT_EQ(p.Cheie(QStringLiteral("8"), QStringLiteral("CODRU DAN"), motiv), QStringLiteral("8"));
}

// A name as a file writes it, the form its rows are ordered by: two
// spellings the file writes alike are one (Ș with a comma and Ş with a
// cedilla are one byte of Windows-1250, a letter typed decomposed is
// written composed, the blanks at its ends are a dBase field's padding);
// what the file writes otherwise stays apart (UTF-8 keeps the comma,
// letter case is another byte).
TEST(ValoriFisiere, UnNumeSeOrdoneazaCumIlScrieFisierul)
{
    const CodePage w = CodePage::Windows1250, u = CodePage::Utf8;
    const struct {
        const char* ce;
        QString nume;
        CodePage cp;
        QString scris;
    } cazuri[] = {
        {"virgula, Windows-1250", QStringLiteral("ȚEPEȘ ION"), w, QStringLiteral("ŢEPEŞ ION")},
        {"sedila, Windows-1250", QStringLiteral("ŢEPEŞ ION"), w, QStringLiteral("ŢEPEŞ ION")},
        {"virgula, UTF-8", QStringLiteral("ȚEPEȘ ION"), u, QStringLiteral("ȚEPEȘ ION")},
        {"sedila, UTF-8", QStringLiteral("ŢEPEŞ ION"), u, QStringLiteral("ŢEPEŞ ION")},
        {"descompus, UTF-8", QStringLiteral("S\u0326TEFA\u0306NESCU"), u, QStringLiteral("ȘTEFĂNESCU")},
        {"descompus, Windows-1250", QStringLiteral("S\u0326TEFA\u0306NESCU"), w, QStringLiteral("ŞTEFĂNESCU")},
        {"blancuri la capete", QStringLiteral(" POP\u00A0"), w, QStringLiteral("POP")},
        {"o litera pe care Windows-1250 o scrie fara accent", QStringLiteral("MUÑOZ"), w, QStringLiteral("MUNOZ")},
        {"litere mici", QStringLiteral("pop ion"), w, QStringLiteral("pop ion")},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(NumeInFisier(c.nume, c.cp), c.scris) << c.ce;
}

// A name is written without the spaces of any kind at its ends, what is
// inside it as typed; a character at an end that is no space stays, for the
// field to refuse. Both names in one field stand one blank apart, one alone
// when the other is empty.
TEST(ValoriFisiere, UnNumeSeScrieFaraBlancurileDeLaCapete)
{
    const struct {
        const char* ce;
        QString nume, scris;
    } parti[] = {
        {"blancuri simple", QStringLiteral(" VLAD  "), QStringLiteral("VLAD")},
        {"spatiu fara rupere, spatiu de cifra, spatiu ideografic",
         QStringLiteral("\u00A0ŞTEFĂNESCU\u2007\u3000"), QStringLiteral("ŞTEFĂNESCU")},
        {"blancurile dinauntru raman", QStringLiteral(" POP  ANA "), QStringLiteral("POP  ANA")},
        {"un tab la capat ramane", QStringLiteral("ION\t"), QStringLiteral("ION\t")},
        {"un semn invizibil la capat ramane", QStringLiteral("EVA\u200F "), QStringLiteral("EVA\u200F")},
        {"litera descompusa", QStringLiteral(" S\u0326TEFAN"), QStringLiteral("ȘTEFAN")},
        {"numai blancuri", QStringLiteral(" \u00A0 "), QString()},
    };
    for (const auto& c : parti)
        EXPECT_EQ(NumeScris(c.nume), c.scris) << c.ce;
    const struct {
        const char* ce;
        QString nume, prenume, scris;
    } intregi[] = {
        {"doua nume cu blancuri", QStringLiteral(" ŞTEFĂNESCU "), QStringLiteral("  ION"),
         QStringLiteral("ŞTEFĂNESCU ION")},
        {"prenume gol", QStringLiteral("VLAD "), QStringLiteral(" "), QStringLiteral("VLAD")},
        {"prenume nul", QStringLiteral("VLAD"), QString(), QStringLiteral("VLAD")},
        {"nume gol", QString(), QStringLiteral(" AUTOR "), QStringLiteral("AUTOR")},
    };
    for (const auto& c : intregi)
        EXPECT_EQ(NumeScris(c.nume, c.prenume), c.scris) << c.ce;
}
