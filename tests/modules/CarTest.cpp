// The mutual-aid fund's files: "wok.ret" read back as bytes written here
// from its layout, the import checked whole before one transaction, and
// hostile files refused with a message.
#include "ModuleDb.h"
#include "modules/Car.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/TestFiles.h"

#include <QDir>

using testsupport::ReadFile;
using testsupport::WriteFile;

class Car : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        QDir().mkpath(work->file("iesire"));
        Dosar(work->file("iesire"));
    }

    // The deduction picker answers with the CAR (id 1).
    void AlegeCar(TForm& f)
    {
        if (&f == fSelRetineri) {
            ASSERT_TRUE(dm->tRetineri->Locate("id", {1}));
            f.SetModalResult(mrOk);
        } else
            f.SetModalResult(mrCancel);
    }

    QStringList Import(const QByteArray& continut)
    {
        WriteFile(work->file("car.txt"), continut);
        hub()->od = [this] { return work->file("car.txt"); };
        mesaje = std::make_unique<MessageScript>();
        Tasta(QKeySequence(Qt::Key_H), [this](TForm& f) { AlegeCar(f); });
        return mesaje->Texts();
    }

    QList<QStringList> Retineri()
    {
        return pg->rows("select idpers, trim_scale(procent)::text, trim_scale(suma)::text from "
                        "salarii0001.persoaneretineri where idretinere = 1 and luna = 10 and anul = 2012 "
                        "order by idpers, id");
    }
};

TEST_F(Car, TheExportWritesMarcaAndAmountInFixedColumns)
{
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_G), [this](TForm& f) { AlegeCar(f); }), QStringList{"fSelRetineri"});
    // ALBU (marca 57) owes 150 lei, CAZAN (59) 80: "%6d%8d", CR LF; the
    // lines in the order of the deduction list, compared as a set.
    const QByteArray b = ReadFile(work->file("iesire/wok.ret"));
    QList<QByteArray> linii = b.split('\n');
    ASSERT_EQ(linii.takeLast(), QByteArray());
    std::sort(linii.begin(), linii.end());
    EXPECT_EQ(linii, (QList<QByteArray>{"    57     150\r", "    59      80\r"}));
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Car, AMarcaThatIsNoNumberOrTooWideIsRefusedNamingThePerson)
{
    for (const char* marca : {"A57", "1234567"}) {
        pg->exec(QStringLiteral("update salarii0001.personal set marca = '%1' where id = 1").arg(marca));
        mesaje = std::make_unique<MessageScript>();
        Tasta(QKeySequence(Qt::Key_G), [this](TForm& f) { AlegeCar(f); });
        EXPECT_FALSE(QFile::exists(work->file("iesire/wok.ret"))) << marca;
        ASSERT_EQ(mesaje->Texts().size(), 1);
        EXPECT_TRUE(mesaje->Texts()[0].contains("ALBU ANA")) << mesaje->Texts()[0].toStdString();
    }
}

// A marca typed with leading zeros is the number the fund's program reads:
// "0000057" is written as 57, whose 2 digits fit the 6 columns, though it
// was typed with 7.
TEST_F(Car, AMarcaWithLeadingZerosIsJudgedAsTheNumberItIsWrittenAs)
{
    pg->exec("update salarii0001.personal set marca = '0000057' where id = 1");
    mesaje = std::make_unique<MessageScript>();
    Tasta(QKeySequence(Qt::Key_G), [this](TForm& f) { AlegeCar(f); });
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    QList<QByteArray> linii = ReadFile(work->file("iesire/wok.ret")).split('\n');
    ASSERT_EQ(linii.takeLast(), QByteArray());
    std::sort(linii.begin(), linii.end());
    EXPECT_EQ(linii, (QList<QByteArray>{"    57     150\r", "    59      80\r"}));
}

// The fund's program reads the marca as a number: "057" beside "57" would
// be one member twice. Refused, naming the person met first with it;
// nothing written.
TEST_F(Car, TwoMarcasThatAreOneNumberAreRefusedNamingBoth)
{
    pg->exec("update salarii0001.personal set marca = '057' where id = 3");
    mesaje = std::make_unique<MessageScript>();
    Tasta(QKeySequence(Qt::Key_G), [this](TForm& f) { AlegeCar(f); });
    EXPECT_FALSE(QFile::exists(work->file("iesire/wok.ret")));
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Fisierul wok.ret nu a fost scris. Valori care nu pot intra in "
                                                          "el:\nCAZAN DAN - campul marca: marca \"057\" se scrie 57, ca "
                                                          "marca \"57\" a lui ALBU ANA")});
}

TEST_F(Car, ANegativeAmountIsRefusedByTheExportAsByTheImport)
{
    // CAR kept as a net right, which is taken as asked, and ALBU's line of
    // it given back: -150. The line the export would write, "    57    -150",
    // is one the import refuses: no file, her name.
    pg->exec("update salarii0001.retineri set dreptnet = true where id = 1;"
             "update salarii0001.persoaneretineri set suma = -150 where idpers = 1 and idretinere = 1");
    EXPECT_EQ(pg->scalar("select round(sumastat) from salarii0001.calcul_borderou_retinere(10, 2012, 1, false, false) "
                         "where idpers = 1"),
              QStringLiteral("-150"));
    mesaje = std::make_unique<MessageScript>();
    Tasta(QKeySequence(Qt::Key_G), [this](TForm& f) { AlegeCar(f); });
    EXPECT_FALSE(QFile::exists(work->file("iesire/wok.ret")));
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains("-150")) << mesaje->Texts()[0].toStdString();
    EXPECT_TRUE(mesaje->Texts()[0].contains("ALBU ANA")) << mesaje->Texts()[0].toStdString();
    const QStringList m = Import("    57    -150\r\n");
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Linia 1 (marca 57) nu are o suma valida in coloanele 7-14 !")) << m[0].toStdString();
}

TEST_F(Car, EscInThePickerEndsBeforeAnythingElse)
{
    int fisiere = 0;
    hub()->od = [&] {
        ++fisiere;
        return QString();
    };
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_H)), QStringList{"fSelRetineri"});
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_G)), QStringList{"fSelRetineri"});
    EXPECT_EQ(fisiere, 0);
    EXPECT_FALSE(QFile::exists(work->file("iesire/wok.ret")));
}

TEST_F(Car, TheImportSetsEachAmountOnceHoweverOftenItRuns)
{
    // 57 gets 200, 59 gets 90.5, 999 is nobody; twice: one row each.
    const QByteArray fisier = "    57     200\r\n    59    90.5\r\n   999      10\r\n";
    for (int i = 0; i < 2; ++i) {
        const QStringList m = Import(fisier);
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m[0], "Linii citite: 3\nRetineri scrise: 2\nLinii sarite (marca inexistenta): 999");
        EXPECT_EQ(Retineri(), (QList<QStringList>{{"1", "0", "200"}, {"3", "0", "91"}}));
    }
}

TEST_F(Car, AMarcaStoredWithZerosIsNotFound)
{
    pg->exec("update salarii0001.personal set marca = '057' where id = 1");
    EXPECT_EQ(Import("    57     200\r\n"),
              QStringList{"Linii citite: 1\nRetineri scrise: 0\nLinii sarite (marca inexistenta): 57"});
    EXPECT_EQ(Retineri(), (QList<QStringList>{{"1", "0", "150"}, {"3", "0", "80"}}));
}

TEST_F(Car, ABadLineChangesNothingAndIsNamed)
{
    struct Caz {
        QByteArray fisier;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {"    57     200\r\n    59     8O0\r\n", "Linia 2 (marca 59) nu are o suma valida in coloanele 7-14 !"},
        {"    57     200\r\n    59\r\n", "Linia 2 (marca 59) nu are o suma valida in coloanele 7-14 !"},
        {"    57     200\r\n          15\r\n", "Linia 2 nu are marca !"},
        {"    57     200    7\r\n", "Linia 1 (marca 57) nu are o suma valida in coloanele 7-14 !"},
        {"    57    -200\r\n", "Linia 1 (marca 57) nu are o suma valida in coloanele 7-14 !"},
        {QByteArray("\x00\x01\xff\xfe binar", 11), "Linia 1 (marca"},
    };
    for (const Caz& c : cazuri) {
        const QStringList m = Import(c.fisier);
        ASSERT_EQ(m.size(), 1) << c.mesaj;
        EXPECT_TRUE(m[0].startsWith(QString::fromLatin1(c.mesaj))) << m[0].toStdString();
        EXPECT_TRUE(m[0].endsWith("Nu s-a preluat nimic.")) << m[0].toStdString();
        EXPECT_EQ(Retineri(), (QList<QStringList>{{"1", "0", "150"}, {"3", "0", "80"}}));
    }
}

TEST_F(Car, EmptyAndHugeFiles)
{
    EXPECT_EQ(Import(""), QStringList{"Linii citite: 0\nRetineri scrise: 0"});
    const QStringList m = Import(QByteArray(5 << 20, '1'));
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("nu poate fi citit"));
    EXPECT_EQ(Retineri(), (QList<QStringList>{{"1", "0", "150"}, {"3", "0", "80"}}));
}

TEST_F(Car, APersonnelClerkIsRefusedTheImport)
{
    dm->Logat = true;
    dm->DreptPersonal = true;
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_H)).isEmpty());
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    dm->Logat = dm->DreptPersonal = false;
}

// The fund's import, pressed by a program connected as each kind's own role:
// it loads the month's deductions, the payroll work (the administrator's and
// the payroll clerk's); the server takes 57's amount from those two, the
// others are told they have no rights before the deduction is asked.
TEST_F(Car, EachKindOfLoginImportsTheFundsFileAsItsOwnRole)
{
    using namespace tabel_drepturi;
    WriteFile(work->file("car.txt"), "    57     200\r\n");
    hub()->od = [this] { return work->file("car.txt"); };
    const std::vector<ButonScris> butoane = {
        {"import CAR", "A-S--",
         [&](MessageScript&) { Tasta(QKeySequence(Qt::Key_H), [this](TForm& f) { AlegeCar(f); }); },
         "select string_agg(idpers || ':' || trim_scale(suma)::text, ',' order by idpers, id) from "
         "salarii0001.persoaneretineri where idretinere = 1 and luna = 10 and anul = 2012",
         true},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.persoaneretineri set suma = 150 where idpers = 1 and idretinere = 1");
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
