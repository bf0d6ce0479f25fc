// A person is his code, assembled once from all his rows, whatever order a
// statement reads them in: his identity (the spelling of his name, his
// health house, his former identity) is his base contract's, his
// dependants are those of all his contracts, each once; a dependant is a
// person too, one code one name in the whole file. Each through the
// functions the windows call, over the declarations' company (October
// 2012): ENE GEO's two contracts (5, his base function, and 6), BADEA ION
// (2) and DUMA EVA (4). The files read back by an independent reader (Qt's
// XML stream reader, shapelib, iconv).
#include "Cititori.h"
#include "FisiereDb.h"

#include "d112/RulareD112.h"
#include "declarations/CalculPensii.h"
#include "declarations/CalculSanatate.h"
#include "declarations/CalculSomaj.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/FisiereSanatate.h"
#include "fiscal/CumulDeclaratii.h"
#include "fiscal/FiseFiscale.h"
#include "fiscal/SalvareCumul.h"
#include "tests/fiscal/CumulFoldere.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QString kCodEne = QStringLiteral("1820505123450");

}  // namespace

class PersoanaAsamblata : public FisiereDb {
protected:
    void SetUp() override
    {
        FisiereDb::SetUp();
        // ENE GEO: his base contract (5) in house B, his second (6) in OPS;
        // two dependants reported for health on his base contract, each
        // contract with a former identity of its own.
        pg->exec("update salarii0001.personal set idcasaasigurari = 2 where id = 6;"
                 "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
                 "(5, 'ENE', 'MARA', '2850101123451', 1, true), (5, 'ENE', 'LUCA', '5100101123452', 3, true);"
                 "insert into salarii0001.rectificari(idpers, cnpvechi, numevechi, prenumevechi) values "
                 "(6, '1820505000006', 'ENE', 'VECHI6'), (5, '1820505000005', 'ENE', 'VECHI5')");
        Reciteste({dm->tPersonal});
    }

    QString Dosar()
    {
        dosare_.push_back(std::make_unique<QTemporaryDir>());
        return dosare_.back()->path();
    }

    QString D112(bool rectificativa = false)
    {
        d112::OptiuniRulare o;
        o.folder = Dosar();
        o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
        o.rectificativa = rectificativa;
        return d112::RuleazaD112(o).fisier;
    }

    // Annex 3B of house `casa` (1 B, 2 OPS) through the health window's
    // two steps.
    QHash<QString, QStringList> Sanatate1b(int casa)
    {
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        const QString d = Dosar();
        declarations::ScrieFisiereSanatate(d, casa);
        return Coasigurati1b(QDir(d).filePath(QStringLiteral("1b_1012_1234567.dbf")));
    }

    // Annex 3A (1a) of house `casa`, written after Sanatate1b's
    // computation: each record's "NUME PRENUME" by its code, decoded by
    // iconv.
    QHash<QString, QStringList> Sanatate1a(int casa)
    {
        const QString d = Dosar();
        declarations::ScrieFisiereSanatate(d, casa);
        QHash<QString, QStringList> r;
        const CitireDbf f = CitesteDbf(QDir(d).filePath(QStringLiteral("1a_1012_1234567.dbf")));
        for (int i = 0; i < int(f.inregistrari.size()); ++i)
            r[f.Valoare(i, QStringLiteral("CNP"))] << Din1250(f.Valoare(i, QStringLiteral("NUME"))) + u' ' +
                                                            Din1250(f.Valoare(i, QStringLiteral("PRENUME")));
        return r;
    }

    // Declaration 112's insured persons, "code name first-name" each, read
    // with Qt's XML stream reader.
    QStringList AsiguratiiD112()
    {
        QStringList l;
        QFile f(D112());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        QXmlStreamReader x(&f);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"asigurat") {
                const QXmlStreamAttributes a = x.attributes();
                l << a.value(QLatin1String("cnpAsig")).toString() + u' ' + a.value(QLatin1String("numeAsig")).toString() +
                         u' ' + a.value(QLatin1String("prenAsig")).toString();
            }
        return x.hasError() ? QStringList{x.errorString()} : l;
    }

    // The "CNP NUME" of every record of a dBase file (shapelib, iconv).
    static QStringList NumeDbf(const QString& cale)
    {
        QStringList l;
        const CitireDbf f = CitesteDbf(cale);
        for (int i = 0; i < int(f.inregistrari.size()); ++i)
            l << f.Valoare(i, QStringLiteral("CNP")) + u' ' + Din1250(f.Valoare(i, QStringLiteral("NUME")));
        return l;
    }

    // The agreements' a11 and the unemployment's cap1, each through its
    // window's two steps: their records as NumeDbf reads them.
    QStringList A11Conventii()
    {
        declarations::OptiuniPensii o;
        o.fel = declarations::FelPensii::Conventii;
        declarations::CalculeazaPensii(o);
        const QString d = Dosar();
        declarations::ScrieFisierePensii(d);
        return NumeDbf(QDir(d).filePath(QStringLiteral("a11.dbf")));
    }
    QStringList Cap1()
    {
        declarations::CalculDeclaratieSomaj(declarations::OptiuniSomaj{});
        const QString d = Dosar();
        declarations::ScrieFisiereSomaj(d);
        return NumeDbf(QDir(d).filePath(QStringLiteral("cap1.dbf")));
    }

    std::vector<std::unique_ptr<QTemporaryDir>> dosare_;
};

// Whichever of ENE's contracts comes first in the statement (the order is
// unemployment, leave fund, name), declaration 112 says of him what his base
// contract says: its spelling, its house, its former identity; and all his
// dependants, as annex 3B of his house does.
TEST_F(PersoanaAsamblata, ContractulFaraCoasiguratiPrimulNuPierdeNimic)
{
    const QStringList coasigurati{QStringLiteral("2850101123451 ENE MARA S"), QStringLiteral("5100101123452 ENE LUCA P")};
    const struct {
        const char* ce;
        const char* sql;
        QString nume, prenume;
    } cazuri[] = {
        {"al doilea contract scris cu sedila",
         "update salarii0001.personal set nume = 'ȘTEFAN', prenume = 'ȚICU' where id = 5;"
         "update salarii0001.personal set nume = 'ŞTEFAN', prenume = 'ŢICU' where id = 6",
         QStringLiteral("ȘTEFAN"), QStringLiteral("ȚICU")},
        {"al doilea contract cu litere mici", "update salarii0001.personal set nume = 'ene', prenume = 'geo' where id = 6",
         QStringLiteral("ENE"), QStringLiteral("GEO")},
        {"doar al doilea contract plateste somaj",
         "update salarii0001.personal set platestesomaj = false where id = 5", QStringLiteral("ENE"),
         QStringLiteral("GEO")},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        pg->exec(QString::fromUtf8(c.sql));
        Reciteste({dm->tPersonal});
        const Asigurat ene = AsiguratiD112(D112()).value(kCodEne);
        EXPECT_EQ(ene.nume, c.nume);
        EXPECT_EQ(ene.prenume, c.prenume);
        EXPECT_EQ(ene.casa, QStringLiteral("B"));
        QStringList d112 = ene.coasigurati;
        d112.sort();
        EXPECT_EQ(d112, coasigurati);
        EXPECT_EQ(AsiguratiD112(D112(true)).value(kCodEne).cnpAnt, QStringLiteral("1820505000005"));
        // Annex 3B of his house holds the same dependants, once; the other
        // house none of his.
        QStringList b = Sanatate1b(1).value(kCodEne);
        b.sort();
        EXPECT_EQ(b, coasigurati);
        EXPECT_FALSE(Sanatate1b(2).contains(kCodEne));
        pg->exec("update salarii0001.personal set nume = 'ENE', prenume = 'GEO', platestesomaj = true "
                 "where id in (5, 6)");
    }
}

// The health files assemble ENE from all his contracts, paying the health
// contribution or not, as declaration 112 does: the dependants of a
// contract that pays none are his, declared with the row of his that pays
// it (annex 3B of its house); and he is named by his base contract's
// spelling even when that contract pays none.
TEST_F(PersoanaAsamblata, SanatateaIlAsambleazaDinToateContracteleLui)
{
    const struct {
        const char* ce;
        const char* sql;
        int casa;  // the house of his contract that pays
        QStringList coasigurati;
    } cazuri[] = {
        {"the base contract pays no health contribution, the other typed in small letters",
         "update salarii0001.personal set platestecass = false where id = 5;"
         "update salarii0001.personal set nume = 'ene', prenume = 'geo' where id = 6",
         2,
         {QStringLiteral("2850101123451 ENE MARA S"), QStringLiteral("5100101123452 ENE LUCA P")}},
        {"a dependant on the contract that pays none",
         "update salarii0001.personal set platestecass = false where id = 6;"
         "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
         "(6, 'ENE', 'DAN', '5110101123454', 1, true)",
         1,
         {QStringLiteral("2850101123451 ENE MARA S"), QStringLiteral("5100101123452 ENE LUCA P"),
          QStringLiteral("5110101123454 ENE DAN S")}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        pg->exec(QString::fromUtf8(c.sql));
        Reciteste({dm->tPersonal});
        QStringList d112 = AsiguratiD112(D112()).value(kCodEne).coasigurati;
        d112.sort();
        EXPECT_EQ(d112, c.coasigurati);
        QStringList b = Sanatate1b(c.casa).value(kCodEne);
        b.sort();
        EXPECT_EQ(b, c.coasigurati);
        EXPECT_FALSE(Sanatate1b(3 - c.casa).contains(kCodEne));
        EXPECT_EQ(Sanatate1a(c.casa).value(kCodEne), QStringList{QStringLiteral("ENE GEO")});
        EXPECT_FALSE(Sanatate1a(3 - c.casa).contains(kCodEne));
        pg->exec("update salarii0001.personal set nume = 'ENE', prenume = 'GEO', platestecass = true "
                 "where id in (5, 6); delete from salarii0001.coasigurati where idpers = 6");
    }
}

// A dependant typed on both of ENE's contracts is one dependant of his,
// written once.
TEST_F(PersoanaAsamblata, UnCoasiguratPeAmbeleContracteEsteScrisOdata)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(6, 'ENE', 'MARA', '2850101123451', 1, true)");
    const QStringList d112 = AsiguratiD112(D112()).value(kCodEne).coasigurati;
    EXPECT_EQ(d112.count(QStringLiteral("2850101123451 ENE MARA S")), 1) << d112.join(u'|').toStdString();
    EXPECT_EQ(Sanatate1b(1).value(kCodEne).count(QStringLiteral("2850101123451 ENE MARA S")), 1);
}

// Two different dependants of two employees typed under one code are two
// persons with one code: refused, naming both, and nothing written.
TEST_F(PersoanaAsamblata, DoiCoasiguratiCuUnCnpSuntRefuzati)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, 'BADEA', 'MIHAI', '5050505123453', 1, true), (4, 'DUMA', 'ANA', '5050505123453', 1, true)");
    const QString motiv = QStringLiteral("CNP-ul 5050505123453 este si al lui BADEA MIHAI, cu alt nume");
    try {
        D112();
        ADD_FAILURE() << "declaration 112 written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("DUMA EVA (CNP 2850404123459), coasiguratul DUMA ANA - campul "
                                                      "cnp (coAsigurati): ") +
                                       motiv});
    }
    EXPECT_EQ(QDir(dosare_.back()->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    try {
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        ADD_FAILURE() << "health declaration computed";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul CNPC la DUMA ANA: ") + motiv});
    }
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a3b"), QStringLiteral("0"));
}

// One dependant of two employees typed in two ways (a reader reads one
// name) is one person: every file spells him one way, his first row's.
TEST_F(PersoanaAsamblata, UnCoasiguratScrisInDouaFeluriEsteScrisIntrUnSingurFel)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, 'POP', 'Serban', '5050505123453', 1, true), (4, 'pop', 'SERBAN', '5050505123453', 1, true)");
    const QHash<QString, Asigurat> d112 = AsiguratiD112(D112());
    EXPECT_EQ(d112.value(QStringLiteral("1790202123457")).coasigurati,
              QStringList{QStringLiteral("5050505123453 POP Serban S")});
    EXPECT_EQ(d112.value(QStringLiteral("2850404123459")).coasigurati,
              QStringList{QStringLiteral("5050505123453 POP Serban S")});
    const QHash<QString, QStringList> b = Sanatate1b(2);
    EXPECT_EQ(b.value(QStringLiteral("1790202123457")), QStringList{QStringLiteral("5050505123453 POP Serban S")});
    EXPECT_EQ(b.value(QStringLiteral("2850404123459")), QStringList{QStringLiteral("5050505123453 POP Serban S")});
}

// A dependant whose code is an employee's, under another name: one code,
// two persons.
TEST_F(PersoanaAsamblata, UnCoasiguratCuCnpulUnuiAngajatCuAltNumeEsteRefuzat)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, 'BADEA', 'ANA', '2850404123459', 1, true)");
    try {
        D112();
        ADD_FAILURE() << "declaration 112 written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("BADEA ION (CNP 1790202123457), coasiguratul BADEA ANA - campul "
                                                      "cnp (coAsigurati): CNP-ul 2850404123459 este si al lui DUMA "
                                                      "EVA, cu alt nume")});
    }
}

// Two names a reader would take for one (a Cyrillic Е in ENE's second
// contract) are two persons under one code, refused; the message shows the
// look-alike letter by its code point, so that the two names it gives read
// apart.
TEST_F(PersoanaAsamblata, OLiteraCareSeamanaCuUnaLatinaEsteAratataPrinCodulEi)
{
    pg->exec("update salarii0001.personal set nume = E'\\u0415NE' where id = 6");
    Reciteste({dm->tPersonal});
    try {
        D112();
        ADD_FAILURE() << "declaration 112 written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("[U+0415]NE GEO (CNP %1) - campul cnpAsig: CNP-ul %1 este si al "
                                                      "lui ENE GEO, cu alt nume")
                                           .arg(kCodEne)});
    }
    // The health declaration reads BIROU (ENE's second contract) first.
    try {
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        ADD_FAILURE() << "health declaration computed";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul CNP la ENE GEO: CNP-ul %1 este si al lui [U+0415]NE GEO, "
                                                      "cu alt nume")
                                           .arg(kCodEne)});
    }
}

// The year file: a person's two sheets (his two contracts) name him one
// way, his base contract's; a dependant's code is a person's, one name.
TEST_F(PersoanaAsamblata, FisaAnualaNumesteOmulIntrUnSingurFelSiTineCoasiguratiiLaUnNume)
{
    pg->exec("update salarii0001.personal set nume = 'ene', prenume = 'Geo' where id = 6");
    auto scrie = [this] {
        const fiscal::AnFiscal an = fiscal::ReumpleFf(
            *dm->db, dm->PrefixSchema, 2012,
            fiscal::Firma{QStringLiteral("1234567"), QStringLiteral("FIRMA TEST"), QStringLiteral("BUCURESTI")});
        const QString d = Dosar();
        fiscal::ScrieFisierAnual(d, an);
        return testsupport::ReadFile(QDir(d).filePath(fiscal::NumeFisierAnual(2012, QStringLiteral("1234567"))));
    };
    // Each line's fields split at their commas: the code second, the name
    // third, between "#".
    QStringList ene;
    for (const QString& l : Din1250(QString::fromLatin1(scrie())).split(QStringLiteral("\n\r\n")))
        if (l.section(u',', 1, 1) == kCodEne)
            ene << l.section(u',', 2, 2);
    EXPECT_EQ(ene, (QStringList{QStringLiteral("#ENE GEO#"), QStringLiteral("#ENE GEO#")}));

    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, 'BADEA', 'MIHAI', '5050505123453', 1, true), (4, 'DUMA', 'ANA', '5050505123453', 1, true)");
    try {
        scrie();
        ADD_FAILURE() << "year file written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("DUMA EVA - campul cnp_1 (persoana in intretinere 1): CNP-ul "
                                                      "5050505123453 este si al lui BADEA MIHAI, cu alt nume")});
    }
}

// A dependant stored without a name on one card, whose code another card
// names, is one person whose name the first card lacks: the year file,
// which writes no dependant's name, is written, and declaration 112 names
// him as the card that names him does, whichever card comes first.
TEST_F(PersoanaAsamblata, UnCoasiguratFaraNumeAlCaruiCodIlNumesteAltCardEsteAcelasi)
{
    const QString copil = QStringLiteral("5050505123453");
    for (const char* sql : {"(2, '', '', '5050505123453', 1, true), (4, 'BADEA', 'MIHAI', '5050505123453', 1, true)",
                            "(2, 'BADEA', 'MIHAI', '5050505123453', 1, true), (4, null, ' ', '5050505123453', 1, true)"}) {
        SCOPED_TRACE(sql);
        pg->exec(QStringLiteral("delete from salarii0001.coasigurati where cnp = '%1';"
                                "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, "
                                "seraporteazalacass) values %2")
                     .arg(copil, QLatin1String(sql)));
        const fiscal::AnFiscal an = fiscal::ReumpleFf(
            *dm->db, dm->PrefixSchema, 2012,
            fiscal::Firma{QStringLiteral("1234567"), QStringLiteral("FIRMA TEST"), QStringLiteral("BUCURESTI")});
        const QString d = Dosar();
        fiscal::ScrieFisierAnual(d, an);
        const QString text = Din1250(QString::fromLatin1(
            testsupport::ReadFile(QDir(d).filePath(fiscal::NumeFisierAnual(2012, QStringLiteral("1234567"))))));
        EXPECT_EQ(text.count(copil), 2) << text.toStdString();
        const QHash<QString, Asigurat> d112 = AsiguratiD112(D112());
        const QStringList scris{copil + QStringLiteral(" BADEA MIHAI S")};
        EXPECT_EQ(d112.value(QStringLiteral("1790202123457")).coasigurati, scris);
        EXPECT_EQ(d112.value(QStringLiteral("2850404123459")).coasigurati, scris);
    }
}

// The cumulation of two payrolls' folders: a person in both is written as
// the first folder spells him, his dependant listed by both once; a
// dependant's code under another name in the second is refused, naming the
// folder, and nothing changes.
TEST_F(PersoanaAsamblata, CumulareaScrieOmulIntrUnFelSiCoasiguratulOdata)
{
    const QString cod = QStringLiteral("1790202123457"), copil = QStringLiteral("5050505123453");
    auto folder = [&](const char* nume, const char* prenume, const char* numec, const char* prenumec) {
        const QString d = Dosar();
        cumultest::Folder f = cumultest::FolderA();
        f.a3a = {{{QStringLiteral("ln"), QStringLiteral("12")}, {QStringLiteral("an"), QStringLiteral("2012")},
                  {QStringLiteral("nume"), QString::fromUtf8(nume)}, {QStringLiteral("prenume"), QString::fromUtf8(prenume)},
                  {QStringLiteral("cnp"), cod}}};
        f.a3b = {{{QStringLiteral("ln"), QStringLiteral("12")}, {QStringLiteral("cnp"), cod}, {QStringLiteral("cnpc"), copil},
                  {QStringLiteral("numec"), QString::fromUtf8(numec)},
                  {QStringLiteral("prenumec"), QString::fromUtf8(prenumec)}}};
        cumultest::Scrie(d, f);
        return d;
    };
    auto cumuleaza = [&](const QStringList& foldere) {
        fiscal::CumulDeclaratii c(*dm->db, dm->PrefixSchema, cumultest::Parametri());
        const fiscal::SetCumulat set = c.Citeste(foldere);
        c.Scrie(set, QDir(Dosar()).filePath(QStringLiteral("viramente.dbf")));
        const QString d = Dosar();
        fiscal::ScrieDeclaratiiCumulate(*dm->db, dm->PrefixSchema, d, 12, 2012, QStringLiteral("1234567"));
        return d;
    };
    const QString unu = folder("POP", "ION", "POP", "Serban"), doi = folder("pop", "Ion", "pop", "SERBAN");
    const QString d = cumuleaza({unu, doi});
    const CitireDbf a = CitesteDbf(QDir(d).filePath(QStringLiteral("1a") + cumultest::kSufix));
    QStringList pop;
    for (int i = 0; i < int(a.inregistrari.size()); ++i)
        if (a.Valoare(i, QStringLiteral("CNP")) == cod)
            pop << a.Valoare(i, QStringLiteral("NUME")) + u' ' + a.Valoare(i, QStringLiteral("PRENUME"));
    EXPECT_EQ(pop, (QStringList{QStringLiteral("POP ION"), QStringLiteral("POP ION")}));
    EXPECT_EQ(Coasigurati1b(QDir(d).filePath(QStringLiteral("1b") + cumultest::kSufix)).value(cod),
              QStringList{copil + QStringLiteral(" POP Serban ")});

    const QString alt = folder("POP", "ION", "DUMA", "ANA");
    try {
        cumuleaza({unu, alt});
        ADD_FAILURE() << "cumulated";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul CNPC la DUMA ANA (1b%1 din %2): CNP-ul %3 este si al lui "
                                                      "POP Serban, cu alt nume")
                                           .arg(cumultest::kSufix, alt, copil)});
    }
}

// A dependant of one payroll whose code is an insured person's of another
// payroll, under another name, is one code for two persons in the
// cumulated 1a and 1b: refused naming both, whichever folder comes first.
// A folder listed twice would count twice in 3A and
// the sums: refused, naming it.
TEST_F(PersoanaAsamblata, CumulareaRefuzaUnCoasiguratCuCodulUnuiAsiguratDinAltaFirma)
{
    const QString pop = QStringLiteral("1790202123457"), duma = QStringLiteral("2850404123459");
    auto folder = [&](const QString& cod, const char* nume, const QString& cnpc, const char* numec) {
        const QString d = Dosar();
        cumultest::Folder f = cumultest::FolderA();
        f.a3a = {{{QStringLiteral("ln"), QStringLiteral("12")}, {QStringLiteral("an"), QStringLiteral("2012")},
                  {QStringLiteral("nume"), QString::fromUtf8(nume)}, {QStringLiteral("prenume"), QStringLiteral("ION")},
                  {QStringLiteral("cnp"), cod}}};
        f.a3b = {{{QStringLiteral("ln"), QStringLiteral("12")}, {QStringLiteral("cnp"), cod}, {QStringLiteral("cnpc"), cnpc},
                  {QStringLiteral("numec"), QString::fromUtf8(numec)}, {QStringLiteral("prenumec"), QStringLiteral("ANA")}}};
        cumultest::Scrie(d, f);
        return d;
    };
    // POP ION insured in the first payroll; in the second, DUMA's
    // dependant typed with POP's code.
    const QString unu = folder(pop, "POP", QStringLiteral("5050505123453"), "POP");
    const QString doi = folder(duma, "DUMA", pop, "DUMA");
    for (const QStringList& foldere : {QStringList{unu, doi}, QStringList{doi, unu}}) {
        fiscal::CumulDeclaratii c(*dm->db, dm->PrefixSchema, cumultest::Parametri());
        try {
            c.Citeste(foldere);
            ADD_FAILURE() << "cumulated";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul CNPC la DUMA ANA (1b%1 din %2): CNP-ul %3 este si al "
                                                          "lui POP ION, cu alt nume")
                                               .arg(cumultest::kSufix, doi, pop)});
        }
    }
    fiscal::CumulDeclaratii c(*dm->db, dm->PrefixSchema, cumultest::Parametri());
    try {
        c.Citeste({unu, doi, unu});
        ADD_FAILURE() << "cumulated";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  QStringLiteral("Directorul \"%1\" este ales de doua ori; fiecare firma se cumuleaza o singura data.")
                      .arg(unu));
    }
}

// An agreement is assembled as an employee is: two agreements under one
// code, typed IONESCU VLAD and Ionescu Vlad, go out under the spelling of
// the one made first; an agreement under an employee's code (JIANU's,
// typed with BADEA's code as Badea Ion) under his. Declaration 112 (Qt's
// XML stream reader), the agreements' a11 and the unemployment's cap1
// (shapelib) say each code one way.
TEST_F(PersoanaAsamblata, OConventieEsteAsamblataCaUnAngajat)
{
    const QString ionescu = QStringLiteral("1600101123453"), badea = QStringLiteral("1790202123457");
    pg->exec("insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, "
             "platestesanatate, deducere, procentimpozit) values "
             "(3, 'Ionescu', 'Vlad', '1600101123453', 1, true, true, true, 0, 16);"
             "insert into salarii0001.sdda(idpers, luna, anul, zile, venit) values (3, 10, 2012, 5, 500);"
             "update salarii0001.dda set nume = 'Badea', prenume = 'Ion', cnp = '1790202123457' where id = 2");
    // "code name" of every record of the two codes, sorted.
    auto alCodurilor = [&](const QStringList& inregistrari) {
        QStringList l;
        for (const QString& r : inregistrari)
            if (r.startsWith(ionescu) || r.startsWith(badea))
                l << r;
        l.sort();
        return l;
    };
    const QStringList asteptat{ionescu + QStringLiteral(" IONESCU VLAD"), ionescu + QStringLiteral(" IONESCU VLAD"),
                               badea + QStringLiteral(" BADEA ION"), badea + QStringLiteral(" BADEA ION")};

    EXPECT_EQ(alCodurilor(AsiguratiiD112()), asteptat);
    // The agreements' file: the agreements alone.
    EXPECT_EQ(alCodurilor(A11Conventii()),
              (QStringList{ionescu + QStringLiteral(" IONESCU VLAD"), ionescu + QStringLiteral(" IONESCU VLAD"),
                           badea + QStringLiteral(" BADEA ION")}));
    EXPECT_EQ(alCodurilor(Cap1()), asteptat);
}

// A letter of another alphabet that looks Latin (a Cyrillic А in DUMA's
// name), which the Windows-1250 health files cannot hold, is shown by its
// code point in the refusal, in the name and in what it "contine", never
// as the letter a reader takes for an A.
TEST_F(PersoanaAsamblata, OLiteraCareSeamanaCuUnaLatinaEsteAratataPrinCodulEiSiInCeContine)
{
    pg->exec("update salarii0001.personal set nume = E'DUM\\u0410' where id = 4");
    Reciteste({dm->tPersonal});
    QStringList linii;
    try {
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        declarations::ScrieFisiereSanatate(Dosar(), 2);
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        linii = e.Linii;
    }
    ASSERT_FALSE(linii.isEmpty());
    for (const QString& l : linii) {
        EXPECT_FALSE(l.contains(QChar(0x0410))) << l.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("DUM[U+0410] EVA"))) << l.toStdString();
    }
    EXPECT_TRUE(linii.join(u'\n').contains(QStringLiteral("contine \"[U+0410]\", pe care fisierul nu il poate scrie")))
        << linii.join(u'\n').toStdString();
}

// A social-aid beneficiary is a person of the health files too: his code is
// one name and one row. Two beneficiaries typed with one code, ZAHARIA ION
// and zaharia ion, are one row of 1a under the spelling of the one made
// first, their contributions summed (5.5 % of 400 lei is 22, of 300 lei
// 16.5, 17 by the rule's rounding: 39), and the dependant both name, typed
// two ways, is one row of 1b. A beneficiary under an agreement's code
// (IONESCU VLAD's, typed Ionescu Vlad) or under an employee's dependant's
// (ENE MARA's, typed Ene Mara), and a beneficiary's dependant under an
// employee's code (BADEA ION's, typed badea ion), are written as every
// other file writes that code: declaration 112, the agreements' a11, 1b.
// The beneficiaries' rows of 1a come after the employees', by the names
// they are written under: ENE MARA (100 lei: 5.5, 6), IONESCU VLAD (200 lei:
// 11), ZAHARIA ION. Read back by shapelib, iconv and Qt's XML stream reader.
TEST_F(PersoanaAsamblata, UnAsistatSocialEsteUnNumeSiUnRand)
{
    const QString zaharia = QStringLiteral("1800000000999"), ionescu = QStringLiteral("1600101123453"),
                  mara = QStringLiteral("2850101123451");
    pg->exec("insert into salarii0001.ajutor_social(id, nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
             "idcasaasigurari) values (1, 'ZAHARIA', 'ION', '1800000000999', 400, true, 0, 1), "
             "(2, 'zaharia', 'ion', '1800000000999', 300, true, 0, 1), "
             "(3, 'Ionescu', 'Vlad', '1600101123453', 200, true, 0, 1), "
             "(4, 'Ene', 'Mara', '2850101123451', 100, true, 0, 1);"
             "insert into salarii0001.stat_social(idpers, luna, anul, suma_calc, incalzire, diferente) values "
             "(1, 10, 2012, 400, 0, 0), (2, 10, 2012, 300, 0, 0), (3, 10, 2012, 200, 0, 0), (4, 10, 2012, 100, 0, 0);"
             "insert into salarii0001.coasigurati_sociali(idpers, nume, prenume, cnp, tip) values "
             "(1, 'POP', 'ANA', '6000000000101', 1), (1, 'badea', 'ion', '1790202123457', 1), "
             "(2, 'Pop', 'Ana', '6000000000101', 1)");

    const QHash<QString, QStringList> b = Sanatate1b(1);
    EXPECT_EQ(b.value(zaharia), (QStringList{QStringLiteral("6000000000101 POP ANA S"),
                                             QStringLiteral("1790202123457 BADEA ION S")}));
    // 1a's rows of the beneficiaries, in the file's order: code, name, the
    // contribution declared.
    QStringList tas;
    {
        const QString d = Dosar();
        declarations::ScrieFisiereSanatate(d, 1);
        const CitireDbf f = CitesteDbf(QDir(d).filePath(QStringLiteral("1a_1012_1234567.dbf")));
        for (int i = 0; i < int(f.inregistrari.size()); ++i)
            if (f.Valoare(i, QStringLiteral("CAT")) == u"TAS")
                tas << QStringList{f.Valoare(i, QStringLiteral("CNP")), Din1250(f.Valoare(i, QStringLiteral("NUME"))),
                                   Din1250(f.Valoare(i, QStringLiteral("PRENUME"))), f.Valoare(i, QStringLiteral("SDL"))}
                           .join(u' ');
    }
    EXPECT_EQ(tas, (QStringList{mara + QStringLiteral(" ENE MARA 6"), ionescu + QStringLiteral(" IONESCU VLAD 11"),
                                zaharia + QStringLiteral(" ZAHARIA ION 39")}));

    // Declaration 112: the agreement IONESCU VLAD, and ENE MARA among ENE's
    // dependants.
    const QHash<QString, Asigurat> d112 = AsiguratiD112(D112());
    EXPECT_EQ(d112.value(ionescu).nume + u' ' + d112.value(ionescu).prenume, QStringLiteral("IONESCU VLAD"));
    EXPECT_TRUE(d112.value(kCodEne).coasigurati.contains(mara + QStringLiteral(" ENE MARA S")))
        << d112.value(kCodEne).coasigurati.join(u'|').toStdString();
    // The agreements' a11.
    EXPECT_EQ(A11Conventii().filter(ionescu), QStringList{ionescu + QStringLiteral(" IONESCU VLAD")});
}

// Two agreements of one code, POP ION (made first, paying no pension, so in
// declaration 112 by its health contribution and tax alone) and Pop Ion
// (paying it): every file writes the code under the name of the one made
// first, the pension's a11 and the unemployment's cap1, which hold only
// the second, as declaration 112, which holds both (shapelib, iconv, Qt's
// XML stream reader).
TEST_F(PersoanaAsamblata, UnCodDeConventiiEsteScrisInFiecareFisierSubNumeleCeleiFacutePrima)
{
    const QString cod = QStringLiteral("1600000000777");
    pg->exec("insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, "
             "platestesanatate, deducere, procentimpozit) values "
             "(3, 'POP', 'ION', '1600000000777', 1, false, false, true, 0, 16), "
             "(4, 'Pop', 'Ion', '1600000000777', 1, true, true, true, 0, 16);"
             "insert into salarii0001.sdda(idpers, luna, anul, zile, venit) values (3, 10, 2012, 5, 500), "
             "(4, 10, 2012, 6, 600)");
    const QString pop = cod + QStringLiteral(" POP ION");
    EXPECT_EQ(AsiguratiiD112().filter(cod), (QStringList{pop, pop}));
    EXPECT_EQ(A11Conventii().filter(cod), QStringList{pop});
    EXPECT_EQ(Cap1().filter(cod), QStringList{pop});
}
