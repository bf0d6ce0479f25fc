// The occupation codes: giving the employee being edited a code and a
// function, and loading the classification from its file.
#include "PersonalDb.h"

#include "components/uQuenorGrid.h"
#include "personnel/NomenclatorCor.h"
#include "platform/files/TextCodec.h"
#include "platform/sys/System.h"

#include <QDir>
#include <QProgressBar>

using namespace personnel;

// Drives the occupation code list through the employee card and checks the results in the
// database. InCor opens the card in modify and runs the test's action when the code list is shown.
// ScrieFisier puts a classification file where the loader looks, and Coduri reads the whole table
// back as one text. Answers to message boxes are queued in mesaje before the action, because the
// boxes come up while it runs.
class CoduriCor : public PersonalDb {
protected:
    // Runs `actiune` in the code list opened from the card, over BALAN in
    // modify.
    void InCor(const std::function<void()>& actiune)
    {
        PeSectie(
            fPersonal, 1,
            [&] {
                ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
                Tasta(fisa()->dbg, Qt::Key_Return);
                fisa()->CautaCorClick();
                // The code list opens and closes within CautaCorClick, so by now actiune has run
                // and the save stores what it picked.
                fisa()->navigator->Salveaza();
            },
            [&](TForm& n) {
                // Other forms, the card included, also pass through this callback; without the
                // test actiune would run on them too.
                if (&n == fCataCor)
                    actiune();
            });
    }
    void ScrieFisier(const QByteArray& continut)
    {
        QDir().mkpath(ProgramDataFolder());
        testsupport::WriteFile(FisierNomenclatorCor(), continut);
    }
    QString Coduri()
    {
        // Ordering by cod makes the text independent of how the rows are stored, so whole tables
        // compare as strings.
        return Valoare("select string_agg(cod || '=' || denumire, '|' order by cod) from public.cor");
    }
};

TEST_F(CoduriCor, EnterGivesTheCodeAloneAndTheSecondButtonTheFunctionToo)
{
    InCor([&] {
        ASSERT_TRUE(dm->tCor->Locate("cod", {722204}));
        Tasta(fCataCor->dbg, Qt::Key_Return);
    });
    // In SQL, joining text with null gives null, so coalesce is needed to show the code beside an
    // empty function.
    EXPECT_EQ(Valoare("select cor || ' ' || coalesce(functia, 'null') from salarii0001.personal where id = 2"),
              QStringLiteral("722204 null"));
    // A 29-letter cut equal to a function's name links to it and adds none.
    pg->exec("update salarii0001.functii set denumire = 'STRUNGAR UNIVERSAL' where id = 1");
    // The rename went straight to the database through pg; the open dataset shows it only after a
    // refresh.
    dm->tFunctii->Refresh();
    InCor([&] {
        ASSERT_TRUE(dm->tCor->Locate("cod", {722204}));
        fCataCor->BitBtn2Click();
    });
    EXPECT_EQ(Valoare("select functia || ' ' || id_functie from salarii0001.personal where id = 2"),
              QStringLiteral("STRUNGAR UNIVERSAL 1"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.functii"), QStringLiteral("1"));
}

TEST_F(CoduriCor, TheFileReplacesTheClassificationAsItStands)
{
    // One file mixes a header, both line endings, an empty line, padded fields, quotes and a
    // backslash: three codes must come out, trimmed but otherwise unchanged.
    ScrieFisier("cod;denumire\n"
                "111101;Senator\r\n"
                "\n"
                "  251201 ; Inginer de sistem în informatică  \n"
                "512001;Bucătar-şef \"de noapte\" \\ 'tura'\n");
    mesaje->Answer(mrYes);
    InCor([&] { fCataCor->BitBtn4Click(); });
    EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti sa incarcati nomenclatorul COR?"});
    EXPECT_EQ(Coduri(), QStringLiteral("111101=Senator|251201=Inginer de sistem în informatică|"
                                       "512001=Bucătar-şef \"de noapte\" \\ 'tura'"));
    EXPECT_EQ(dm->tCor->RecordCount(), 3);
    EXPECT_EQ(fCataCor->ProgressBar1->value(), 0);
}

// The classification is every company's: a personnel clerk picks codes
// from it, loading it is the administrator's.
TEST_F(CoduriCor, APersonnelClerkDoesNotLoadTheClassification)
{
    const QString inainte = Coduri();
    ScrieFisier("111101;Senator\n");
    dm->Logat = true;
    dm->DreptPersonal = true;
    // The yes is queued but not used: the refusal is the only text, so the loading question was
    // not asked.
    mesaje->Answer(mrYes);
    InCor([&] { fCataCor->BitBtn4Click(); });
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(Coduri(), inainte);
}

TEST_F(CoduriCor, AWrongFileChangesNothingAndSaysWhy)
{
    const QString inainte = Coduri();
    struct Caz {
        QByteArray continut;
        QString mesaj;
    } cazuri[] = {
        {"111101;Senator\nabc;Deputat\n", "Linia 2: codul COR \"abc\" nu este valid\nLista nu a fost incarcata."},
        {"111101;Senator\n111102\n", "Linia 2: se asteapta \"cod;denumire\"\nLista nu a fost incarcata."},
        {"111101;Senator\n111101;Deputat\n", "Linia 2: codul 111101 apare si la linia 1\nLista nu a fost incarcata."},
        {"\n\n", "Fisierul nu contine niciun cod COR (\"cod;denumire\").\nLista nu a fost incarcata."},
    };
    for (const Caz& c : cazuri) {
        ScrieFisier(c.continut);
        // A fresh script for each case keeps the positions fixed: text 0 is the question, text 1
        // the outcome. With value(1) a missing message compares as empty instead of reading past
        // the list.
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrYes);
        InCor([&] { fCataCor->BitBtn4Click(); });
        EXPECT_EQ(mesaje->Texts().value(1), c.mesaj);
        EXPECT_EQ(Coduri(), inainte);
    }
    // No file.
    QFile::remove(FisierNomenclatorCor());
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrYes);
    InCor([&] { fCataCor->BitBtn4Click(); });
    EXPECT_EQ(mesaje->Texts().value(1), QStringLiteral("Nu gasesc fisierul!"));
    // No, at the question: nothing read.
    ScrieFisier("111101;Senator\n");
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrNo);
    InCor([&] { fCataCor->BitBtn4Click(); });
    EXPECT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(Coduri(), inainte);
}

TEST_F(CoduriCor, AFileInWindows1250IsReadToo)
{
    // Here "ă" is the single byte E3, which before "t" is not valid UTF-8, so the loader has to
    // recognise the encoding from the content.
    ScrieFisier(EncodeText(QStringLiteral("512001;Bucătar-şef\n"), CodePage::Windows1250));
    EXPECT_TRUE(IncarcaNomenclatorCor(*dm->db, FisierNomenclatorCor()).reusita);
    EXPECT_EQ(Coduri(), QStringLiteral("512001=Bucătar-şef"));
}
