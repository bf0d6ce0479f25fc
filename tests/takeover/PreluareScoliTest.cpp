// The client CSV takeover: the field splitter as a table; the rebuild of
// sections, employees, job titles and pay rows checked in SQL; a bad line
// (pay rate, occupation code, too few fields) and hostile files leaving
// every row as it was.
#include "AlteOperatiiDb.h"
#include "takeover/LucruPreluare.h"
#include "takeover/PreluareScoli.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

TEST(ImparteCampuriCsv, FieldsAsTheClientFileWritesThem)
{
    struct Caz {
        QString linie;
        QStringList campuri;
    } cazuri[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"\"POP ION\";x", {"POP ION", "x"}},
        // Without quotes a blank ends the field: the name becomes two fields.
        {"POP ION;x", {"POP", "ION", "x"}},
        {"\"a \"\"b\"\" c\";d", {"a \"b\" c", "d"}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a", ""}},
        {";", {"", ""}},
        {"  a ;  b", {"a", "b"}},
        {"a\tb;c", {"a", "b", "c"}},
        {QStringLiteral("a") + QChar(1) + QStringLiteral("b;c"), {"a", "b", "c"}},
        {"O'NEIL;x", {"O'NEIL", "x"}},
        {"\"O'NEIL ANA\"", {"O'NEIL ANA"}},
        {"", {}},
        {"   ", {}},
        {"\"fara sfarsit;a", {"fara sfarsit;a"}},
        // Text straight after a closing quote starts the next field.
        {"\"ab\"cd;e", {"ab", "cd", "e"}},
        {"\"\";x", {"", "x"}},
        // A blank after the last ";" is no empty field.
        {"a; ", {"a"}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(takeover::ImparteCampuriCsv(c.linie), c.campuri) << c.linie.toStdString();
}

TEST(LiniiFisierCsv, EveryLineEndAndTheTwoEncodings)
{
    EXPECT_EQ(takeover::LiniiFisierCsv("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(takeover::LiniiFisierCsv("a\n\nb\n"), (QStringList{"a", "", "b"}));
    // "Ş" in UTF-8, and as Windows-1250 (0xAA) in a file that is not UTF-8.
    EXPECT_EQ(takeover::LiniiFisierCsv("\xC5\x9E" "A"), QStringList{QStringLiteral("\u015EA")});
    EXPECT_EQ(takeover::LiniiFisierCsv("\xAA" "A"), QStringList{QStringLiteral("\u015EA")});
}

class PreluareScoli : public AlteOperatiiDb {
protected:
    void SetUp() override
    {
        AlteOperatiiDb::SetUp();
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (7, 'VECHE', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (9, 'VECHI', 'X', '1', 7);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (9, 10, 2012, 800);"
                 "insert into salarii0001.coasigurati(idpers, nume) values (9, 'COPIL');"
                 "insert into salarii0001.bazacalcul(idpers) values (9);"
                 "insert into salarii0001.casesanatate(id, denumire) values (1, 'CAS');"
                 "insert into salarii0001.functii(id, denumire) values (50, 'PROFESOR');"
                 "select setval('salarii0001.functii_id_seq', 50); select setval('salarii0001.personal_id_seq', 9);"
                 "select setval('salarii0001.sectii_id_seq', 7)");
        cale = work->file("clienti.csv");
        takeover::lucru::SfarsitProgram = [this] { ++sfarsit; };
    }

    void TearDown() override
    {
        takeover::lucru::SfarsitProgram = {};
        AlteOperatiiDb::TearDown();
    }

    void Scrie(const QByteArray& continut)
    {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(continut);
    }

    // Answers both questions with OK, the chooser with the file.
    void Ruleaza()
    {
        mesaje->Answer(mrOk).Answer(mrOk);
        takeover::PreluareScoli(fereastra.get(), [this](QWidget*, const QString& p) {
            propus = p;
            return cale;
        });
    }

    const QStringList tabele{"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                             "bazacalcul", "studii", "sectii", "functii", "casesanatate"};
    QString cale, propus;
    int sfarsit = 0;
};

TEST_F(PreluareScoli, RebuildsSectionsEmployeesJobsAndJulyPayRows)
{
    const QString lung = QStringLiteral("DIRECTOR DE SCOALA GIMNAZIALA CU CLASE I-VIII");  // 45 characters
    Scrie(QStringLiteral("\"POP ION\";x;x;x;x;1790202123457;x;\"2310 - Profesor\";PROFESOR;x;x;GLASTUN;1500\r\n"
                         "\"O'NEIL ANA MARIA\";a;b;c;d;2800101123456;e;2320-Invatator;\"%1\";f;g;\"GLASTUN TIXU\";2100.50\r\n"
                         "ION;a;b;c;d;1;e;\"2310-x\";PROFESOR;f;g;glastun;1000\r\n")
              .arg(lung)
              .toUtf8());
    Ruleaza();
    EXPECT_TRUE(propus.endsWith("/x.csv")) << propus.toStdString();
    EXPECT_EQ(sfarsit, 1);
    EXPECT_EQ(mesaje->Texts().last(), "Aplicatia trebuie repornita.");
    EXPECT_EQ(Randuri("select denumire, tip from salarii0001.sectii order by id"),
              "GLASTUN 1;GLASTUN BUCURESTI 1;GLASTUN TIXU 1;SERVICE 1");
    // marca = line number; nume ends with its blank; no blank: all in prenume;
    // a section differing in case matches none (0); the job title found by
    // its whole name, the long one added whole and cut to 30 in functia.
    EXPECT_EQ(Randuri("select p.marca, '[' || p.nume || ']', p.prenume, p.cnp, p.cor, p.functia, coalesce(s.denumire, "
                      "p.idsectie::text), p.idcasaasigurari, f.denumire, p.pensionar, p.platestesomaj, "
                      "p.arefunctiedebaza, p.orepezi, p.orenormale, p.grupamunca "
                      "from salarii0001.personal p left join salarii0001.sectii s on s.id = p.idsectie "
                      "left join salarii0001.functii f on f.id = p.id_functie order by p.marca"),
              QStringLiteral("1 [POP ] ION 1790202123457 2310 PROFESOR GLASTUN 1 PROFESOR f t t 8.00 8 3;"
                             "2 [O'NEIL ] ANA MARIA 2800101123456 2320 %1 GLASTUN TIXU 1 %2 f t t 8.00 8 3;"
                             "3 [] ION 1 2310 PROFESOR 0 1 PROFESOR f t t 8.00 8 3")
                  .arg(lung.left(30), lung));
    EXPECT_EQ(Randuri("select id from salarii0001.functii where denumire = 'PROFESOR'"), "50");
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.functii"), "2");
    // 2100.50 kept in whole lei: 2101.
    EXPECT_EQ(Randuri("select p.marca, s.luna, s.anul, s.tarifar from salarii0001.salarizare s join salarii0001.personal p "
                      "on p.id = s.idpers order by p.marca"),
              "1 7 2011 1500;2 7 2011 2101;3 7 2011 1000");
    for (const char* t : {"persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii"})
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from salarii0001.%1").arg(t)), "0") << t;
    EXPECT_EQ(Randuri("select id, denumire from salarii0001.casesanatate"), "1 CAS");
    EXPECT_TRUE(fereastra->isEnabled());
}

TEST_F(PreluareScoli, ABadLineIsNamedAndNothingChanges)
{
    const QByteArray bun = "\"POP ION\";x;x;x;x;1790202123457;x;\"2310 - Profesor\";PROFESOR;x;x;GLASTUN;1500\n";
    QByteArray megaLinie = bun;
    megaLinie += QByteArray(1024 * 1024, 'A') + "\n";
    QByteArray binar = bun;
    for (int i = 0; i < 4096; ++i)
        binar += char(i * 37 % 256);
    struct Caz {
        QByteArray continut;
        const char* mesaj;
    } cazuri[] = {
        {bun + "\"A B\";a;b;c;d;1;e;\"2310-x\";P;f;g;GLASTUN;15OO\n", "Linia 2 a fisierului: salariul tarifar \"15OO\""},
        {bun + "\"A B\";a;b;c;d;1;e;\"2310-x\";P;f;g;GLASTUN;1500,5,5\n", "Linia 2 a fisierului: salariul tarifar"},
        {bun + "\"A B\";a;b;c;d;1;e;\"Profesor\";P;f;g;GLASTUN;1500\n", "Linia 2 a fisierului: codul COR"},
        {bun + "\"A B\";a;b;c;d;1;e;\"23a0-Prof\";P;f;g;GLASTUN;1500\n", "Linia 2 a fisierului: codul COR"},
        // A line cut short, an empty line, one huge line, binary bytes.
        {bun + "\"A B\";a;b;c;d;1;e;\"2310-x\";P", "Linia 2 a fisierului: are 9 campuri"},
        {bun + "\n" + bun, "Linia 2 a fisierului: are 0 campuri"},
        {megaLinie, "Linia 2 a fisierului: are 1 campuri"},
        {binar, "Linia 2 a fisierului"},
        {"", "nu are nicio linie"},
    };
    const QString inainte = Copie(tabele);
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        Scrie(c.continut);
        mesaje = std::make_unique<MessageScript>();
        Ruleaza();
        ASSERT_EQ(mesaje->Texts().size(), 3);
        EXPECT_TRUE(mesaje->Texts().last().contains(QString::fromUtf8(c.mesaj))) << mesaje->Texts().last().left(200).toStdString();
        EXPECT_EQ(Copie(tabele), inainte);
        EXPECT_EQ(sfarsit, 0);
    }
}

TEST_F(PreluareScoli, MissingHugeOrNotAFileAndCancelsChangeNothing)
{
    const QString inainte = Copie(tabele);
    // No file.
    Ruleaza();
    EXPECT_TRUE(mesaje->Texts().last().startsWith("Nu pot deschide"));
    // A file larger than any client's personnel (sparse, written fast).
    {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65 * 1024 * 1024));
    }
    mesaje = std::make_unique<MessageScript>();
    Ruleaza();
    EXPECT_TRUE(mesaje->Texts().last().contains("prea mare"));
    QFile::remove(cale);
    // A device or a pipe under the file's name: refused at once, nothing
    // read (a pipe nobody writes would wait for ever, a device never ends).
    for (const bool conducta : {false, true}) {
        if (conducta)
            ASSERT_EQ(mkfifo(QFile::encodeName(cale).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), cale));
        mesaje = std::make_unique<MessageScript>();
        Ruleaza();
        EXPECT_EQ(mesaje->Texts().last(), cale + " nu este un fisier obisnuit (este un dispozitiv, o conducta sau un "
                                                 "director) si nu poate fi citit.");
        QFile::remove(cale);
    }
    // Cancel at the second question; cancel in the chooser.
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrOk).Answer(mrCancel);
    bool ales = false;
    takeover::PreluareScoli(fereastra.get(), [&](QWidget*, const QString&) {
        ales = true;
        return cale;
    });
    EXPECT_FALSE(ales);
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrOk).Answer(mrOk);
    takeover::PreluareScoli(fereastra.get(), [](QWidget*, const QString&) { return QString(); });
    EXPECT_EQ(mesaje->Texts().size(), 2);
    EXPECT_EQ(Copie(tabele), inainte);
    EXPECT_EQ(sfarsit, 0);
}
