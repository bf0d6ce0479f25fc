// The staff-position statements of "State functii": which employer reaches
// which, the general statement's allowances and totals, the school
// statements by staff type, the posts counted by level, the inspectorate
// annex of the ticked sections and the school grid. Every statement is read
// from its prepared pages, in the preview and again after printing from it.
#include "StateDb.h"
#include "tests/support/ArataModal.h"

#include "personnel/uCereSporuri.h"
#include "personnel/uEPersonal.h"
#include "personnel/uModulStateFunctii.h"
#include "personnel/uSelFormaInvatamant.h"
#include "personnel/uStatFunctiiSpitale.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/System.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uSelSectie.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

TfModulStateFunctii* hub() { return dynamic_cast<TfModulStateFunctii*>(fModulStateFunctii); }

// Enter on a line of a tick list.
template <class F>
void AlegeLinia(F* f, int linie)
{
    f->jclb->setCurrentRow(linie);
    int k = Qt::Key_Return;
    f->jclbKeyDown(k, 0);
}

}  // namespace

class StateFunctii : public StateDb {
protected:
    void SetUp() override
    {
        StateDb::SetUp();
        if (!fCereSectii)
            new TfCereSectii(nullptr);
    }
    void TearDown() override
    {
        delete fCereSectii;
        StateDb::TearDown();
    }

    void Tip(int tipsalarizare)
    {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(tipsalarizare));
    }

    // Presses a tile of the hub; `imbricate` acts on the windows it opens.
    void Apasa(int dala, const std::function<void(TForm&)>& imbricate)
    {
        ModalHookScope hook([&](TForm& f) { imbricate(f); });
        hub()->QuenorButtonClick(dala);
        aratate = hook.Shown();
    }

    // The pages of a statement, from the preview and after printing from
    // it, with `alege` acting on the picker the tile shows first.
    void Stat(int dala, const std::function<void(TForm&)>& alege)
    {
        auto citeste = CitestePagini(pagini, &tiparite);
        Apasa(dala, [&](TForm& f) {
            if (dynamic_cast<TfQuenorPreview*>(&f))
                citeste(f);
            else
                alege(f);
        });
        ASSERT_FALSE(pagini.empty());
        ASSERT_EQ(tiparite.size(), pagini.size());
        // The listing time may tick over a second between the two preparations.
        auto fara_ora = [](QStringList texte) {
            texte.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("Listat la ")); });
            return texte;
        };
        for (size_t i = 0; i < pagini.size(); ++i)
            EXPECT_EQ(fara_ora(tiparite[i].Texts()), fara_ora(pagini[i].Texts())) << "page " << i + 1;
    }

    QStringList T(const QString& nume) const { return Texte(pagini, nume); }

    std::vector<TQRPage> pagini, tiparite;
};

TEST_F(StateFunctii, AHospitalReachesTheGeneralStatementAndTheAnnexOnly)
{
    Tip(2);
    for (int dala : {2, 3, 4, 5}) {
        Apasa(dala, [](TForm& f) { f.SetModalResult(mrCancel); });
        EXPECT_TRUE(aratate.isEmpty()) << dala;
        EXPECT_EQ(mesaje->Texts().last(), "Doar pentru unitati de invatamant!") << dala;
    }
    EXPECT_EQ(mesaje->Texts().size(), 4);
    Apasa(1, [](TForm& f) { f.SetModalResult(mrCancel); });
    EXPECT_EQ(aratate, QStringList{"fCereSporuri"});
    Apasa(6, [](TForm& f) { f.SetModalResult(mrCancel); });
    EXPECT_EQ(aratate, QStringList{"fCereSectii"});
    EXPECT_EQ(mesaje->Texts().size(), 4);
}

TEST_F(StateFunctii, GeneralStatementComputesEachPersonsAllowancesAndTheTotalsOnEveryLayout)
{
    // ALBU (1000 lei, 84 hours) and POPESCU (2100 lei, 168 of 168 hours) in
    // PRODUCTIE; CODRU in the section of those who left, DOBRE without a
    // function, ENE without a row of the month: left out.
    pg->exec("insert into salarii0001.functii(id, denumire, gradatia) values (5, 'STRUNGAR', '2');"
             "update salarii0001.personal set id_functie = 5 where id = 1;"
             "insert into salarii0001.personal(id, nume, prenume, idsectie, id_functie, orepezi) values"
             " (2, 'ALBU', 'ANA', 1, 5, 8), (3, 'CODRU', 'DAN', 2, 5, 8), (4, 'DOBRE', 'EM', 1, null, 8),"
             " (5, 'ENE', 'FLOR', 1, 5, 8);"
             "insert into salarii0001.studii(idpers, nume, specializare) values (1, 'SUPERIOARE', 'MECANIC');"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values"
             " (1, 10, 2012, 2100, 168), (2, 10, 2012, 1000, 84), (3, 10, 2012, 900, 168), (4, 10, 2012, 800, 168);"
             "insert into salarii0001.sporuri(id, denumire, modcalcul, permanent) values (1, 'ANTIGEN', 0, false),"
             " (2, 'BONUS', 2, false), (3, 'CONDITII', 1, false), (4, 'ZZZ', 0, false);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values"
             " (1, 1, 10, 2012, 10, 0, 0), (1, 2, 10, 2012, 0, 300, 0), (1, 3, 10, 2012, 25, 0, 40),"
             " (2, 2, 10, 2012, 0, 100, 0)");
    dm->tPersonal->Refresh();
    Stat(1, [](TForm& f) {
        ASSERT_EQ(&f, fCereSporuri);
        // BONUS, the second by name, belongs to the base salary.
        AlegeLinia(fCereSporuri, 1);
    });
    EXPECT_EQ(aratate, (QStringList{"fCereSporuri", "fQuenorPreview"}));
    EXPECT_EQ(T("luna"), QStringList{"Octombrie - 2012"});
    EXPECT_EQ(T("nume"), (QStringList{"ALBU ANA", "POPESCU ION"}));
    EXPECT_EQ(T("studii"), (QStringList{"", "SUPERIOARE"}));
    EXPECT_EQ(T("specializare"), (QStringList{"", "MECANIC"}));
    // ALBU has BONUS alone: 100. POPESCU: ANTIGEN 10 % of 2100 = 210 for the
    // month; BONUS 300; CONDITII 25 % of 2100 = 525 a month, for 40 of the
    // month's 168 hours R(125) = 125.
    EXPECT_EQ(T("ql11"), (QStringList{"ANTIGEN", "ANTIGEN (10%)  210"}));
    EXPECT_EQ(T("ql12"), (QStringList{"BONUS  100", "BONUS  300"}));
    EXPECT_EQ(T("ql13"), (QStringList{"CONDITII", "CONDITII (25% pt. 40 ore)  125"}));
    EXPECT_EQ(T("ql14"), (QStringList{"ZZZ", "ZZZ"}));
    EXPECT_TRUE(T("ql15").isEmpty());
    // The kinds a person lacks are in italics.
    const TQRPageItem* antigenAlbu = pagini[0].ItemsNamed("ql11").front();
    EXPECT_TRUE(antigenAlbu->Font.italic());
    EXPECT_FALSE(pagini[0].ItemsNamed("ql12").front()->Font.italic());
    // "Sal.baza" every allowance: ALBU 1000 + 100 = 1100, POPESCU 2100 +
    // 210 + 300 + 125 = 2735; "Total" the ticked ones: 1100 and 2100 + 300
    // = 2400.
    EXPECT_EQ(T("total"), (QStringList{"1100", "2735"}));
    EXPECT_EQ(T("total_baza"), (QStringList{"1100", "2400"}));
    // Four kinds: one line of labels, 26 + 18 x ((3 div 4) + 1) = 44 pixels.
    EXPECT_EQ(TqrStatFunctiiSpitale::InaltimeDetaliu(4), 44);
    const std::vector<const TQRPageItem*> nume = pagini[0].ItemsNamed("nume");
    EXPECT_NEAR(nume[1]->Rect.top() - nume[0]->Rect.top(), 44 * 25.4 / 96, 0.01);
    // The summary: tariffs 1000 + 2100 = 3100; the kinds 210, 100 + 300 =
    // 400, 125, 0; in all 1100 + 2735 = 3835. The print laid out again gives
    // the same, not twice as much.
    EXPECT_EQ(T("total_tarifar"), QStringList{"3100"});
    EXPECT_EQ(T("QRLabel15"), QStringList{"ANTIGEN 210"});
    EXPECT_EQ(T("QRLabel16"), QStringList{"BONUS 400"});
    EXPECT_EQ(T("QRLabel17"), QStringList{"CONDITII 125"});
    EXPECT_EQ(T("QRLabel18"), QStringList{"ZZZ 0"});
    EXPECT_EQ(T("total_gen"), QStringList{"3835"});
    EXPECT_EQ(Texte(tiparite, "total_gen"), QStringList{"3835"});
    // The catalogue is not written: no total, no tick.
    EXPECT_EQ(Valoare("select count(*) from salarii0001.sporuri where total is not null or selectat is not null"), "0");
    EXPECT_FALSE(dm->qManevra->Active());
}

TEST_F(StateFunctii, AnEmptyGeneralStatementStillPrintsItsFrameAndZeroTotals)
{
    Stat(1, [](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(pagini.size(), 1u);
    EXPECT_NE(pagini[0].FindText("STAT FUNCTII"), nullptr);
    EXPECT_TRUE(T("nume").isEmpty());
    EXPECT_EQ(T("total_gen"), QStringList{"0"});
    EXPECT_NE(pagini[0].FindText("Pagina:1"), nullptr);
}

class StateScoala : public StateFunctii {
protected:
    void SetUp() override
    {
        StateFunctii::SetUp();
        Tip(1);
        // POPESCU a teacher (tariff 2000, a seniority allowance of 200 and
        // a management one of 10 %), one post occupied and half a post
        // cumulated; ALBU a guard (1000, seniority 100), one post.
        pg->exec("insert into salarii0001.functii(id, denumire, tip, ordine) values (1, 'profesor', 1, 1),"
                 " (2, 'paznic', 3, 2);"
                 "update salarii0001.personal set id_functie = 1, tipcadru = 1, postocupat = 1, postcumul = 0.5"
                 " where id = 1;"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, id_functie, tipcadru, orepezi,"
                 " orenormale, postocupat, platestesomaj, platestecas, platestecass, platesteimpozit,"
                 " arefunctiedebaza, grupamunca, tasca) values (2, 'ALBU', 'ANA', '8', 1, 2, 3, 8, 8, 1, true, true,"
                 " true, true, true, 3, 1);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values"
                 " (1, 10, 2012, 2000, 168), (2, 10, 2012, 1000, 168);"
                 "insert into salarii0001.sporuri(id, denumire, modcalcul, permanent) values"
                 " (1, 'spor vechime', 2, true), (2, 'indemnizatie conducere', 0, true);"
                 "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) values"
                 " (1, 1, 10, 2012, 0, 200), (1, 2, 10, 2012, 10, 0), (2, 1, 10, 2012, 0, 100)");
        dm->tPersonal->Refresh();
    }
};

TEST_F(StateScoala, TeachingStaffStatementByStaffTypeWithItsTotals)
{
    Stat(3, [](TForm& f) { FAIL() << f.objectName().toStdString(); });
    EXPECT_EQ(T("stat"), QStringList{" STAT DE FUNCTII PENTRU PERSONALUL DIDACTIC, DIDACTIC AUXILIAR SI NEDIDACTIC"});
    EXPECT_EQ(T("anul"), QStringList{"valabil pentru anul scolar 2012-2013"});
    EXPECT_EQ(T("tip_personal"), (QStringList{"Personal didactic", "Personal nedidactic"}));
    EXPECT_EQ(T("nume"), (QStringList{"POPESCU", "ALBU"}));
    // Management 10 % of 2000 = 200 (spor1), seniority 200 (spor4): base
    // salary 2000 + 200 + 200 = 2400; ALBU 1000 + 100 = 1100.
    EXPECT_EQ(T("spor1"), (QStringList{"200", "0"}));
    EXPECT_EQ(T("spor4"), (QStringList{"200", "100"}));
    EXPECT_EQ(T("salbaza"), (QStringList{"2400", "1100"}));
    EXPECT_EQ(T("total_drepturi"), (QStringList{"2400", "1100"}));
    // Each staff type's footer, then the statement's: posts 1 + 0.5 = 1.5
    // and 1, in all 2.5; base salaries 2400, 1100, in all 3500.
    EXPECT_EQ(T("g_salbaza"), (QStringList{"2400", "1100"}));
    EXPECT_EQ(T("s_salbaza"), QStringList{"3500"});
    EXPECT_EQ(T("g_tarifar"), (QStringList{"2000", "1000"}));
    EXPECT_EQ(T("s_tarifar"), QStringList{"3000"});
    EXPECT_EQ(T("g_posturi"), (QStringList{"1.5", "1"}));
    EXPECT_EQ(T("s_posturi"), QStringList{"2.5"});
    EXPECT_EQ(T("s_postcumul"), QStringList{"0.5"});
    EXPECT_EQ(T("tip_total"), (QStringList{"Personal didactic", "Personal nedidactic"}));
}

TEST_F(StateScoala, NonTeachingStatementHasTheNonTeachingStaffAlone)
{
    Stat(5, [](TForm& f) { FAIL() << f.objectName().toStdString(); });
    EXPECT_EQ(T("stat"), QStringList{" STAT DE FUNCTII PENTRU PERSONALUL NEDIDACTIC"});
    EXPECT_EQ(T("nume"), QStringList{"ALBU"});
    // 1000 + 100 of seniority.
    EXPECT_EQ(T("fond"), QStringList{"1100"});
    EXPECT_EQ(T("s_fond"), QStringList{"1100"});
    EXPECT_EQ(T("s_total"), QStringList{"1"});
    EXPECT_EQ(T("s_spor4"), QStringList{"100"});
}

class Posturi : public StateScoala {
protected:
    void SetUp() override
    {
        StateScoala::SetUp();
        // The teacher's function pays 1000.5 a month. MARIN teaches 9 hours
        // in primary and 9 in lower secondary school, one post; NEGRU has
        // no norm at all, half a post; OPREA an empty primary norm and a
        // vacant post. The guard's function has ALBU, without a norm.
        pg->exec("update salarii0001.functii set sal_ref = 1000.5 where id = 1;"
                 "update salarii0001.personal set id_functie = null where id = 1;"
                 "update salarii0001.personal set normaprescolar = 0, normaprimar = 0, normagimnazial = 0,"
                 " normaliceal = 0, normaprofesional = 0, normapostliceal = 0 where id = 2;"
                 "insert into salarii0001.personal(id, nume, idsectie, id_functie, normaprescolar, normaprimar,"
                 " normagimnazial, normaliceal, normaprofesional, normapostliceal, postocupat, postvacant) values"
                 " (11, 'MARIN', 1, 1, 0, 9, 9, 0, 0, 0, 1, 0), (12, 'NEGRU', 1, 1, 0, 0, 0, 0, 0, 0, 0.5, 0),"
                 " (13, 'OPREA', 1, 1, 0, null, 0, 0, 0, 0, 0, 1)");
    }

    void Posturile(int forma, bool general)
    {
        Stat(4, [&](TForm& f) {
            ASSERT_EQ(&f, fSelFormaInvatamant);
            fSelFormaInvatamant->ListBox1->setCurrentRow(forma);
            fSelFormaInvatamant->CheckBox1->setChecked(general);
            f.SetModalResult(mrOk);
        });
    }

    void NimicScris()
    {
        EXPECT_EQ(Valoare("select count(*) from salarii0001.functii where totalocupate is not null or totalplora is"
                          " not null or totalcumul is not null or totalvacante is not null"),
                  "0");
        EXPECT_EQ(Valoare("select normaliceal from salarii0001.personal where id = 12"), "0.00");
    }
};

TEST_F(Posturi, PlainSumsForTheWholeStatement)
{
    Posturile(-1, true);
    EXPECT_EQ(T("QRLabel30"), QStringList{"TOTAL"});
    EXPECT_EQ(T("data"), QStringList{"01.10.2012"});
    EXPECT_EQ(T("den"), (QStringList{"profesor", "paznic"}));
    // profesor: occupied 1 + 0.5 = 1.5, vacant 1; fund of the occupied
    // posts INT(1000.5 x 1.5) = INT(1500.75) = 1500, of the vacant one 1000,
    // of all 2.5 posts INT(2501.25) = 2501 (the mask's blank groups
    // nothing).
    EXPECT_EQ(T("totalocupate").first(), "1.5");
    EXPECT_EQ(T("fond_ocupate").first(), "1500");
    EXPECT_EQ(T("fond_vacante").first(), "1000");
    EXPECT_EQ(T("fond_total").first(), "2501");
    EXPECT_EQ(T("sal_ref").first(), "1000.5");
    // paznic has no grid salary: 1 post, no fund.
    EXPECT_EQ(T("posturi"), (QStringList{"2.5", "1"}));
    EXPECT_EQ(T("QRLabel27"), (QStringList{"Personal didactic", "Personal nedidactic"}));
    EXPECT_EQ(T("s_posturi"), QStringList{"3.5"});
    EXPECT_EQ(T("s_fond_total"), QStringList{"2501"});
    NimicScris();
}

TEST_F(Posturi, PostsWeightedByThePartOfTheNormAtTheLevel)
{
    // Primary: MARIN 1 x 9 / 18 = 0.5; NEGRU, without a norm, counts at the
    // main level (upper secondary) and not here; OPREA's empty norm counts
    // nothing; the guard's function has no post here and is left out.
    Posturile(1, false);
    EXPECT_EQ(T("QRLabel30"), QStringList{"Invatamant primar"});
    EXPECT_EQ(T("den"), QStringList{"profesor"});
    EXPECT_EQ(T("totalocupate"), QStringList{"0.5"});
    EXPECT_EQ(T("totalvacante"), QStringList{"0"});
    // INT(1000.5 x 0.5) = INT(500.25) = 500.
    EXPECT_EQ(T("fond_ocupate"), QStringList{"500"});
    NimicScris();
    // Upper secondary: NEGRU's half post wholly, and ALBU's guard post.
    Posturile(3, false);
    EXPECT_EQ(T("den"), (QStringList{"profesor", "paznic"}));
    EXPECT_EQ(T("totalocupate"), (QStringList{"0.5", "1"}));
    NimicScris();
}

TEST_F(Posturi, NoLevelAndNoWholeStatementIsRefusedBeforeAnything)
{
    Apasa(4, [](TForm& f) {
        fSelFormaInvatamant->ListBox1->setCurrentRow(-1);
        fSelFormaInvatamant->CheckBox1->setChecked(false);
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(aratate, QStringList{"fSelFormaInvatamant"});
    EXPECT_EQ(mesaje->Texts(), QStringList{"Alegeti forma de invatamant!"});
    NimicScris();
}

TEST_F(StateFunctii, AnnexListsThePeopleOfTheTickedSectionsOnly)
{
    // PRODUCTIE and ATELIER, each with one person of 2000 lei and a doctor's
    // title allowance of 300 outside the new base salary; September has no
    // parameters, so its columns are 0.
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (3, 'ATELIER', 1);"
             "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale,"
             " platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, grupamunca, tasca)"
             " values (2, 'ALBU', 'ANA', '8', 3, 8, 8, true, true, true, true, true, 3, 1);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values"
             " (1, 10, 2012, 2000, 168), (2, 10, 2012, 2000, 168);"
             "insert into salarii0001.sporuri(id, denumire, modcalcul, innouabaza) values (1, 'spor doctor', 2, false);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) values"
             " (1, 1, 10, 2012, 0, 300), (2, 1, 10, 2012, 0, 300)");
    dm->tSectii->Refresh();
    Stat(6, [](TForm& f) {
        ASSERT_EQ(&f, fCereSectii);
        // ATELIER, PRODUCTIE by name: PRODUCTIE.
        AlegeLinia(fCereSectii, 1);
    });
    EXPECT_EQ(T("unitatea").first().left(18), "Denumire unitate: ");
    EXPECT_EQ(T("QRLabel2"), QStringList{"Octombrie - 2012"});
    EXPECT_EQ(T("numesiprenume"), QStringList{"POPESCU ION"});
    EXPECT_EQ(T("nouabaza"), QStringList{"2000"});
    EXPECT_EQ(T("nouldoctor"), QStringList{"300"});
    // 2000 + 300 of the month; the month before, without parameters, 0.
    EXPECT_EQ(T("brut2010"), QStringList{"2300"});
    EXPECT_EQ(T("brut2009"), QStringList{"0"});
    EXPECT_EQ(T("alte"), QStringList{"0"});
    // 300 x 100 / 2000 = 15 % of 2000.
    EXPECT_EQ(T("procent"), QStringList{"15"});
    EXPECT_EQ(T("baza"), QStringList{"2000"});
    EXPECT_EQ(T("s_brut2010"), QStringList{"2300"});
    EXPECT_EQ(T("s_alte"), QStringList{"0"});
    // No section ticked: an empty annex with its frame.
    pagini.clear();
    tiparite.clear();
    Stat(6, [](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_TRUE(T("numesiprenume").isEmpty());
    EXPECT_NE(pagini[0].FindText("Stat de personal"), nullptr);
    EXPECT_EQ(T("s_brut2010"), QStringList{"0"});
}

TEST_F(StateFunctii, SchoolGridLoadsFromTheProgramsFileInOneTransaction)
{
    Tip(1);
    pg->exec("insert into salarii0001.functii(id, denumire) values (5, 'STRUNGAR');"
             "update salarii0001.personal set id_functie = 5 where id = 1");
    QDir().mkpath(ProgramDataFolder());
    const QString fisier = ProgramDataFolder() + "scoli.sql";
    // Cancelled at the first question: nothing.
    mesaje->Answer(mrCancel);
    Apasa(2, [](TForm&) {});
    EXPECT_EQ(Valoare("select count(*) from salarii0001.functii"), "1");
    // A grid that fails half way leaves everything as it was.
    testsupport::WriteFile(fisier, "delete from :schema.functii; select 1/0;");
    mesaje->Answer(mrOk).Answer(mrOk);
    try {
        Apasa(2, [](TForm&) {});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // What the application's handler then shows.
        EXPECT_EQ(e.Message, "A intervenit o eroare in versiunea in update scoli");
    }
    EXPECT_TRUE(mesaje->Shown("A intervenit o eroare in update scoli"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.functii"), "1");
    // The grid of the program.
    ASSERT_TRUE(QFile::remove(fisier));
    ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + "/data/scoli.sql", fisier));
    mesaje->Answer(mrOk).Answer(mrOk);
    Apasa(2, [](TForm&) {});
    EXPECT_EQ(Valoare("select count(*) from salarii0001.functii"), "16");
    EXPECT_EQ(Valoare("select count(*) from salarii0001.functii where tip = 1 and sal_ref > 0"), "9");
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal where id_functie is not null"), "0");
}

TEST_F(StateFunctii, ThePersonnelSubmenuOpensTheSheetsOnASectionAndTheStatementsOnTheCompany)
{
    auto selectie = std::make_unique<TfSelSectie>(nullptr);
    auto submeniu = std::make_unique<TfEPersonal>(nullptr);
    int angajati = -1;
    auto raspunde = [&](TForm& f) {
        if (&f == fSelSectie) {
            ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
            f.SetModalResult(mrOk);
        } else {
            angajati = dm->tPersonal->RecordCount();
            f.SetModalResult(mrCancel);
        }
    };
    {
        ModalAsteptat hook(raspunde);
        submeniu->QuenorButtonClick(2);  // "Fisa personal"
        EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fFisaSalariat"}));
    }
    EXPECT_EQ(angajati, 1);  // POPESCU, of PRODUCTIE
    EXPECT_FALSE(dm->tPersonal->Filtered());
    ModalAsteptat hook(raspunde);
    submeniu->QuenorButtonClick(4);  // "Stat functii"
    EXPECT_EQ(hook.Shown(), QStringList{"fModulStateFunctii"});
}

TEST_F(StateFunctii, TheAllowancePickerTicksAllOrNoneAndEscGivesUp)
{
    pg->exec("insert into salarii0001.sporuri(id, denumire) values (1, 'B'), (2, 'A'), (3, 'C')");
    Apasa(1, [](TForm& f) {
        ASSERT_EQ(&f, fCereSporuri);
        // By name, none current.
        EXPECT_EQ(fCereSporuri->jclb->count(), 3);
        EXPECT_EQ(fCereSporuri->jclb->item(0)->text(), "A");
        EXPECT_EQ(fCereSporuri->jclb->currentRow(), -1);
        int k = Qt::Key_Asterisk;
        fCereSporuri->jclbKeyDown(k, 0);
        EXPECT_EQ(fCereSporuri->Bifate(), (QList<int>{2, 1, 3}));
        k = Qt::Key_Minus;
        fCereSporuri->jclbKeyDown(k, 0);
        EXPECT_TRUE(fCereSporuri->Bifate().isEmpty());
        // Enter without a current line chooses nothing.
        k = Qt::Key_Return;
        fCereSporuri->jclbKeyDown(k, 0);
        EXPECT_EQ(f.ModalResult(), mrNone);
        k = Qt::Key_Escape;
        fCereSporuri->jclbKeyDown(k, 0);
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    // Given up: no statement.
    EXPECT_EQ(aratate, QStringList{"fCereSporuri"});
    EXPECT_FALSE(dm->qManevra->Active());
}
