// The module hub: its tiles and keys, the windows of other parts through
// their pointers (a missing one says so), the customer switch, the grid or
// catalogue rule, the civil-agreement section choice and F11.
#include "ModuleDb.h"
#include "components/uQuenorButton.h"
#include "platform/db/ZTable.h"

#include "tests/shell/TabelDrepturi.h"

#include <stdexcept>

// Drives the real module hub against a database company by pressing its shortcuts and comparing
// the names of the windows that open and the texts that are said. A press goes through Tasta,
// which shows the hub, executes the action holding that key, and closes what opens with Cancel
// unless a test passes its own hook. Windows of other parts are replaced by plain local forms put
// into the global pointers, so a pointer must be reset before its form dies. Switches and rights
// are set on the shared dm, while parameters are changed by SQL and need a reread before the hub
// can see them.
class Hub : public ModuleDb {};

TEST_F(Hub, EighteenTilesWithTheirKeysAndNoFour)
{
    // Row 0 is a filler, so that a tile's number is also its row here and its index in
    // QuenorButton; hence 19 rows for 18 tiles.
    const char* const dale[19][2] = {{nullptr, nullptr},
                                     {"Tichete", "2"},
                                     {"Preluare min.dbf", "9"},
                                     {"Export baza de date", "3"},
                                     {"Nomenclator functii", "8"},
                                     {"Carduri", "7"},
                                     {"Preluare prezenta", "B"},
                                     {"Import date", "A"},
                                     {"Ajutor social", "1"},
                                     {"Salariul 13", "6"},
                                     {"Preluari", "5"},
                                     {"Localitati", "C"},
                                     {"Export cumulat", "D"},
                                     {"Conventii Cod Civil", "E"},
                                     {"Interfata CAR-Export", "G"},
                                     {"Interfata CAR-Import", "H"},
                                     {"Sectii conventii", "F"},
                                     {"Centre de cost", "I"},
                                     {"Fisa venituri conventii", "J"}};
    // Fatal on purpose: the loop below indexes up to 18.
    ASSERT_EQ(hub()->QuenorButton.size(), 19u);
    for (int i = 1; i <= 18; ++i) {
        // Read before the hub is first shown, so tiles 2 and 6 still have the captions they were
        // created with; a show with the customer switch off changes them to "-" and "Tipuri
        // personal".
        EXPECT_EQ(hub()->QuenorButton[size_t(i)]->Caption(), QString::fromLatin1(dale[i][0])) << i;
        EXPECT_EQ(hub()->QuenorButton[size_t(i)]->FirstCaption(), QString::fromLatin1(dale[i][1])) << i;
    }
    EXPECT_EQ(fModule->Caption(), QStringLiteral("Module"));
    for (int i = 0; i < hub()->ActionList1->ComponentCount(); ++i) {
        auto* a = dynamic_cast<TAction*>(hub()->ActionList1->Components(i));
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->ShortCuts.contains(QKeySequence(Qt::Key_4)));
        // Qt treats a keypad digit as a different key sequence from the one on the main row, so
        // both forms of 4 must be looked for.
        EXPECT_FALSE(a->ShortCuts.contains(QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_4))));
    }
}

TEST_F(Hub, TilesOpenTheWindowsOfOtherPartsOrSayTheyAreMissing)
{
    struct Caz {
        Qt::Key tasta;
        // The address of the global pointer, not its value, so that the loop can empty it and fill
        // it for the same tile.
        TForm** pointer;
        const char* nume;
    };
    const Caz cazuri[] = {{Qt::Key_1, &fModulAjutorSocial, "fModulAjutorSocial"},
                          {Qt::Key_2, &fTicheteEcran, "fTicheteEcran"},
                          {Qt::Key_5, &fModulPreluari, "fModulPreluari"},
                          {Qt::Key_6, &fModulSal13, "fModulSal13"},
                          {Qt::Key_7, &fCarduri, "fCarduri"},
                          {Qt::Key_F, &fSectiiConventii, "fSectiiConventii"},
                          {Qt::Key_I, &fActualizare_CentreCost, "fActualizare_CentreCost"}};
    for (const Caz& c : cazuri) {
        // Whatever the pointer held is put back at the end of the turn, before the local form goes
        // out of scope.
        TForm* vechi = *c.pointer;
        // Missing: the tile says so and shows nothing.
        *c.pointer = nullptr;
        mesaje = std::make_unique<MessageScript>();
        EXPECT_TRUE(Tasta(QKeySequence(c.tasta)).isEmpty()) << c.nume;
        EXPECT_EQ(mesaje->Texts(), QStringList{QString::fromLatin1(kPrelucrareIndisponibila)}) << c.nume;
        // Present: shown, nothing said.
        TForm ecran(nullptr, QString::fromLatin1(c.nume));
        *c.pointer = &ecran;
        // A new script drops the message of the missing case; otherwise the check for silence
        // below would find it.
        mesaje = std::make_unique<MessageScript>();
        EXPECT_EQ(Tasta(QKeySequence(c.tasta)), QStringList{QString::fromLatin1(c.nume)});
        EXPECT_TRUE(mesaje->Texts().isEmpty()) << c.nume;
        *c.pointer = vechi;
    }
    // The keypad's digits press the same tiles; C opens the localities.
    TForm tichete(nullptr, QStringLiteral("fTicheteEcran"));
    fTicheteEcran = &tichete;
    // Tasta searches for the exact sequence, so this passes only if the tile's action lists the
    // keypad form beside the plain 2.
    EXPECT_EQ(Tasta(QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_2))), QStringList{"fTicheteEcran"});
    fTicheteEcran = nullptr;
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_C)), QStringList{"fActualizareLocalitati"});
    // "Fisa venituri conventii" has no work behind it: drawn disabled, it
    // does nothing, by its key or by a click, shown or not, after a busy
    // period too.
    mesaje = std::make_unique<MessageScript>();
    EXPECT_FALSE(hub()->QuenorButton[18]->isEnabled());
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_J)).isEmpty());
    // Calling the handler directly goes past the disabled button, so the handler itself must have
    // nothing to do for 18.
    hub()->QuenorButtonClick(18);
    { TFereastraDale::Ocupare ocupare(*hub()); }
    // The braces above end the busy period before this line; giving the tiles back their state
    // must not enable this one.
    EXPECT_FALSE(hub()->QuenorButton[18]->isEnabled());
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Hub, TheCustomerSwitchSetsTwoTilesOnEveryShow)
{
    // The two captions and whether the "-" tile answers.
    const auto captiuni = [&] {
        QStringList c;
        // The captions are read inside the hook, while the hub is on screen, because the switch is
        // applied at the show and not when dm->Trelmax is set.
        ModalHookScope hook([&](TForm& f) {
            c << hub()->QuenorButton[2]->Caption() << hub()->QuenorButton[6]->Caption()
              << (hub()->QuenorButton[2]->isEnabled() ? "activa" : "inerta");
            f.SetModalResult(mrCancel);
        });
        fModule->ShowModal();
        return c;
    };
    EXPECT_EQ(captiuni(), (QStringList{"-", "Tipuri personal", "inerta"}));
    dm->Trelmax = true;
    EXPECT_EQ(captiuni(), (QStringList{"Preluare min.dbf", "Preluare prezenta", "activa"}));
    // Back to off on the same hub: the show must also undo the imports' captions, not just set
    // them once.
    dm->Trelmax = false;
    EXPECT_EQ(captiuni(), (QStringList{"-", "Tipuri personal", "inerta"}));
}

TEST_F(Hub, SwitchOffTheDashDoesNothingAndBOpensTheGrades)
{
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_9)).isEmpty());
    // The "-" tile is silent: unlike a missing window, it gives no message.
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_B)), QStringList{"fTrepteIerarhice"});
}

TEST_F(Hub, SwitchOnTheImportsAskFirstAndNeedThePayrollRight)
{
    dm->Trelmax = true;
    // One No for each of the two imports; refusing at the first question keeps the test from
    // needing any file or attendance data.
    mesaje->Answer(mrNo).Answer(mrNo);
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_9)).isEmpty());
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_B)).isEmpty());
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Preluati din min.dbf ?", "Preluati prezenta?"}));
    // A personnel clerk is refused both before any question.
    mesaje = std::make_unique<MessageScript>();
    // Both flags are needed for this case: a login is in force, and it has the personnel right. No
    // answer is queued, as the refusal must come before the question.
    dm->Logat = true;
    dm->DreptPersonal = true;
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_9)).isEmpty());
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_B)).isEmpty());
    // The same refusal twice, once for 9 and once for B.
    EXPECT_EQ(mesaje->Texts(), QStringList(2, QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")));
    dm->Logat = dm->DreptPersonal = false;
}

TEST_F(Hub, FunctionsOpenTheGridForSchoolsAndHospitalsOnly)
{
    // Kinds 1, 2 and 6 keep their functions in the grid; every other kind
    // in the catalogue.
    for (int tip : {0, 1, 2, 3, 4, 5, 6, 7}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1 where luna = 10 and anul = 2012")
                     .arg(tip));
        // The update went straight to the database, so the open dataset must be reread before the
        // hub can see the new kind.
        Reciteste({dm->tParametrii});
        // For example, 2 gives fGrila and 3 gives fFunctii; 0 and 7 check the values on either
        // side of the range.
        const bool grila = tip == 1 || tip == 2 || tip == 6;
        EXPECT_EQ(Tasta(QKeySequence(Qt::Key_8)), QStringList{grila ? "fGrila" : "fFunctii"}) << tip;
    }
}

TEST_F(Hub, F11OpensTheEmployeeHub)
{
    TForm meniu(nullptr, QStringLiteral("fMeniuPersonal"));
    fMeniuPersonal = &meniu;
    // F11 is on no tile, yet Tasta looks only in ActionList1, so its action must be in that list
    // with the tiles' own.
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_F11)), QStringList{"fMeniuPersonal"});
    fMeniuPersonal = nullptr;
}

// Adds two sections and three agreements, one person in section 1 and two in section 2, so that
// the number of rows seen tells which filter is in force: 1, 2 or, with none, 3. The use of
// sections is switched on, and a plain form serves as the agreements window.
class Conventii : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        pg->exec("insert into salarii0001.sectii_conventii(id, denumire) values (1, 'ARTISTI'), (2, 'LECTORI');"
                 "insert into salarii0001.dda(id, nume, prenume, idsectie) values (1, 'IONESCU', 'VLAD', 1), "
                 "(2, 'JIANU', 'LIA', 2), (3, 'LUCA', 'DAN', 2);"
                 "update salarii0001.parametri set folosescsectiiconventii = true where luna = 10 and anul = 2012");
        Reciteste({dm->tParametrii});
        // The rows were inserted by SQL, so both tables are closed and reopened to load them.
        dm->tSectiiConventii->Close();
        dm->tSectiiConventii->Open();
        dm->tdda->Close();
        dm->tdda->Open();
        fdda = &dda;
    }
    void TearDown() override
    {
        // The pointer is cleared first, so that the base's teardown doesn't find this fixture's
        // form through it.
        fdda = nullptr;
        ModuleDb::TearDown();
    }
    // Walks the shared dataset as it stands, so a filter in force shortens the list. It moves the
    // cursor and leaves it at the end.
    QStringList Persoane()
    {
        QStringList v;
        for (dm->tdda->First(); !dm->tdda->Eof(); dm->tdda->Next())
            v << dm->tdda->FieldByName("nume").AsString();
        return v;
    }
    TForm dda{nullptr, QStringLiteral("fdda")};
};

TEST_F(Conventii, TheSectionChosenFiltersTheAgreementsAndIsKept)
{
    QStringList vazute;
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_E),
                    [&](TForm& f) {
                        // The hook is called for both windows in turn. In the picker, the row the
                        // cursor stands on is the choice, so Locate followed by mrOk chooses
                        // section 2.
                        if (&f == fSelSectiiConventii) {
                            ASSERT_TRUE(dm->tSectiiConventii->Locate("id", {2}));
                            f.SetModalResult(mrOk);
                            return;
                        }
                        // Must be read while the agreements window is open, since the filter is
                        // gone once it closes.
                        vazute = Persoane();
                        f.SetModalResult(mrCancel);
                    }),
              (QStringList{"fSelSectiiConventii", "fdda"}));
    EXPECT_EQ(vazute, (QStringList{"JIANU", "LUCA"}));
    // The filter is lifted but the choice stays: section 2 can still be asked for through the
    // hub's interface after the window has closed.
    EXPECT_EQ(Ofera<EcranModule>(fModule)->IdSectieConventii(), 2);
    EXPECT_FALSE(dm->tdda->Filtered());
    EXPECT_EQ(Persoane().size(), 3);
}

namespace {

// An agreements window that cannot take the section chosen.
class ConventiiCareRefuza : public TForm, public EcranConventii {
public:
    ConventiiCareRefuza() : TForm(nullptr, QStringLiteral("fdda")) {}
    // Throws at the moment the hub hands over the section, after the picker's OK and before the
    // window is shown.
    void AlegeSectiaConventii(int) override { throw std::runtime_error("sectia nu se poate alege"); }
};

}  // namespace

TEST_F(Conventii, AFailureOnTheWayLeavesTheAgreementsWhole)
{
    ConventiiCareRefuza refuza;
    fdda = &refuza;
    EXPECT_THROW(Tasta(QKeySequence(Qt::Key_E),
                       [&](TForm& f) {
                           // Only the picker may get here; if the agreements window were shown
                           // despite the failure, this would catch it.
                           ASSERT_EQ(&f, fSelSectiiConventii);
                           ASSERT_TRUE(dm->tSectiiConventii->Locate("id", {2}));
                           f.SetModalResult(mrOk);
                       }),
                 std::runtime_error);
    // The exception leaves through the hub, so the filter has to be undone on that way out too, or
    // later readers of tdda would miss rows.
    EXPECT_FALSE(dm->tdda->Filtered());
    EXPECT_EQ(Persoane().size(), 3);
}

TEST_F(Conventii, ThePickerCancelledShowsNothingAndKeepsTheSection)
{
    // Stands for an earlier choice, so that a cancel which cleared or replaced it would be
    // noticed.
    hub()->IdSectieConventiiAles = 1;
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_E)), QStringList{"fSelSectiiConventii"});
    EXPECT_EQ(hub()->IdSectieConventii(), 1);
    EXPECT_FALSE(dm->tdda->Filtered());
}

TEST_F(Conventii, WithoutSectionsInUseTheAgreementsOpenWhole)
{
    hub()->IdSectieConventiiAles = 1;
    // The switch off, with sections defined.
    pg->exec("update salarii0001.parametri set folosescsectiiconventii = false where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    QStringList vazute;
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_E), [&](TForm& f) {
                  vazute = Persoane();
                  f.SetModalResult(mrCancel);
              }),
              QStringList{"fdda"});
    // All three, although section 1 is remembered: filtering by it would have left only IONESCU.
    EXPECT_EQ(vazute.size(), 3);
    EXPECT_EQ(hub()->IdSectieConventii(), 1);
    // The switch on, with no section.
    pg->exec("update salarii0001.parametri set folosescsectiiconventii = true where luna = 10 and anul = 2012;"
             "update salarii0001.dda set idsectie = null; delete from salarii0001.sectii_conventii");
    Reciteste({dm->tParametrii});
    dm->tSectiiConventii->Close();
    dm->tSectiiConventii->Open();
    // The picker is skipped when there is nothing to pick from, even with the switch on.
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_E)), QStringList{"fdda"});
    EXPECT_EQ(hub()->IdSectieConventii(), 1);
    // No civil-agreement window in this version: said.
    fdda = nullptr;
    EXPECT_TRUE(Tasta(QKeySequence(Qt::Key_E)).isEmpty());
    // The script has not been renewed in this test, so a single text also proves that the two
    // openings above said nothing.
    EXPECT_EQ(mesaje->Texts(), QStringList{QString::fromLatin1(kPrelucrareIndisponibila)});
}

// The module hub's imports and its door to the takeovers, pressed by a
// program connected as each kind's own role: the imports load the month's
// pay data (the administrator's and the payroll clerk's), the takeover
// window is the administrator's. Each allowed press reaches its first
// question (answered No) or window.
TEST_F(Hub, EachKindOfLoginPressesTheImportsAsItsOwnRole)
{
    using namespace tabel_drepturi;
    // With the switch off, 9 would do nothing and B would open the grades, so there would be no
    // imports to press.
    dm->Trelmax = true;
    // The takeover window as the start-up makes it.
    TForm preluari(nullptr, QStringLiteral("fModulPreluari"));
    fModulPreluari = &preluari;
    QStringList aratate;
    auto tasta = [&](Qt::Key k) {
        // The key is captured by value because the returned function runs after this call has
        // ended; aratate is by reference, so the check in the table below can read what the last
        // press opened.
        return [&, k](MessageScript& m) {
            m.Answer(mrNo).Answer(mrNo);
            aratate = Tasta(QKeySequence(k));
        };
    };
    const QString date = QStringLiteral("select (select count(*) from salarii0001.personal) || ' ' || "
                                        "(select count(*) from salarii0001.salarizare)");
    // The letters mark the logins allowed: A the administrator, S the payroll clerk, a dash a
    // refused kind. The takeover entry has its own check, as that press leads to a window and not
    // to a question.
    const std::vector<ButonScris> butoane = {
        {"preluare min.dbf", "A-S--", tasta(Qt::Key_9), date},
        {"preluare prezenta", "A-S--", tasta(Qt::Key_B), date},
        {"fereastra preluari", "A----", tasta(Qt::Key_5), date, false,
         [&] { return aratate == QStringList{"fModulPreluari"}; }},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        // Logs in again with the role's own name and password before its presses; a failed login
        // stops here, since the results after it would belong to another role.
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
    }, butoane);
    fModulPreluari = nullptr;
    dm->Logat = false;
    dm->Trelmax = false;
}
