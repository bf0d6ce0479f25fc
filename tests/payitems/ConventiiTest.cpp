// The civil-law and copyright agreements: the net-to-gross search worked by
// hand and checked against the statement's own figures, the screen's modes
// and keys, a person added with his month row and deleted with all of his
// rows, the agreement sections, and the statement and payslips read back
// from their prepared pages.
#include "AvansDb.h"

#include "components/uQuenorGrid.h"
#include "payitems/Conventii.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/DbControls.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace payitems;

namespace {

// One flag switches all three contributions together, at the rates 0.5, 10.5 and 5.5 %. The
// default `salMediu` of 100000 puts the cap at 5 x 100000 = 500000, far above the amounts used
// here, so the cap only matters in the cases that pass a small value.
DateConventie date(int deducere, bool contributii, int impozit, int anul, int64_t salMediu = 100000)
{
    DateConventie d;
    d.deducere = deducere;
    d.somaj = d.pensie = d.sanatate = contributii;
    d.procentImpozit = impozit;
    d.procentSomaj = Currency::FromString(QStringLiteral("0.5"));
    d.procentCas = Currency::FromString(QStringLiteral("10.5"));
    d.procentCass = Currency::FromString(QStringLiteral("5.5"));
    d.salMediu = salMediu;
    d.anul = anul;
    return d;
}

}  // namespace

// Each case runs the search from the net and then feeds the gross it found back through
// `NetConventie`, so both directions must agree with the figures worked by hand.
TEST(NetBrutConventii, CautareaAjungeLaNetulCerut)
{
    struct Caz {
        const char* ce;
        DateConventie d;
        int64_t net, brut;
    };
    // The tax base is not the same in all cases: at 16 % the tax falls on the whole gross, at 10 %
    // on the gross less the contributions. The year 2012 alone does not bring the second rule,
    // since MARIN below is taxed in 2012 at 16 % on his whole gross.
    const Caz cazuri[] = {
        // Nothing asked, nothing paid.
        {"net 0", date(0, true, 16, 2011), 0, 0},
        // 1190 - R(190.4) = 1000.
        {"doar impozit", date(0, false, 16, 2011), 1000, 1190},
        // deduction R(282.6) = 283, base 1130: 5.65 -> 6, 118.65 -> 119, 62.15 -> 62;
        // tax R(226.08) = 226 on the whole gross; 1413 - 6 - 119 - 62 - 226 = 1000.
        {"deducere 20, 2011", date(20, true, 16, 2011), 1000, 1413},
        // deduction 256, base 1024: 5.12 -> 5, 107.52 -> 108, 56.32 -> 56; tax 10 % of
        // 1280 - 169 = 1111: R(111.1) = 111; 1280 - 169 - 111 = 1000.
        {"impozit 10, 2012", date(20, true, 10, 2012), 1000, 1280},
        // The base is capped at 5 x 100 = 500: 2.5 -> 3, 52.5 -> 53, 27.5 -> 28 (84);
        // 2481 - 84 - R(396.96) = 2481 - 84 - 397 = 2000.
        {"plafonat", date(0, true, 16, 2011, 100), 2000, 2481},
    };
    for (const Caz& c : cazuri) {
        const RezultatNetBrut r = BrutConventie(c.d, c.net);
        EXPECT_TRUE(r.gasit) << c.ce;
        // Rounding can give two neighbouring grosses the same net: 1190 - 190 and 1191 - 191 are
        // both 1000. This line therefore pins which of them the search returns, something the
        // check of the net below cannot tell. A change to the search may fail here while still
        // giving a correct net.
        EXPECT_EQ(r.brut, c.brut) << c.ce;
        EXPECT_EQ(NetConventie(c.d, r.brut), c.net) << c.ce;
    }
    // A base of 1 leu at 0.5 % still pays 1 leu; a base of 0 pays nothing.
    DateConventie d = date(0, true, 0, 2011);
    // With the tax and the other two rates at 0, only the 0.5 % is left. On a gross of 1 it is
    // 0.005, which would round to 0; the minimum of 1 leu takes the whole amount, so the net is 0.
    d.procentCas = d.procentCass = Currency();
    EXPECT_EQ(NetConventie(d, 1), 0);
    // Guards the order of the two rules: a minimum applied to an empty base as well would give -1.
    EXPECT_EQ(NetConventie(d, 0), 0);
    // Above the cap the contributions stop growing while the tax does not.
    const DateConventie p = date(0, true, 16, 2011, 100);
    // Compares what is withheld at the two grosses. Both bases are above the cap of 500, so the
    // same 84 of contributions is in each and drops out of the difference. Without the cap, 500
    // lei more of gross would add about 82 of contributions to the 80 of tax.
    EXPECT_EQ((3000 - NetConventie(p, 3000)) - (2500 - NetConventie(p, 2500)), 80);  // tax 480 - 400
}

// Two opposite persons carry the tests: MARIN with a 20 % deduction and every contribution, BARBU
// with neither, so that his net depends on the tax alone. MARIN also has a September row, which
// the deletion test needs to prove that other months go too.
class Conventii : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        // The persons are inserted with their ids given, which does not move the sequence; without
        // the `setval` a person added from the screen could be handed an id already taken.
        pg->exec("update salarii0001.parametri set salmediu = 2117, salminim = 700, procentsomajangajat = 0.5, "
                 "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16 "
                 "where luna = 10 and anul = 2012;"
                 "insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, "
                 "platestesanatate, plafon_sanatate, deducere, procentimpozit) values "
                 "(1, 'MARIN', 'ANA', '2800101123456', 1, true, true, true, 0, 20, 16),"
                 " (2, 'BARBU', 'ION', '1800101123456', 2, false, false, false, 0, 0, 16);"
                 "select setval('salarii0001.dda_id_seq', 2);"
                 "insert into salarii0001.sdda(idpers, luna, anul, zile, venit, suma_card) values "
                 "(1, 10, 2012, 1, 1000, 300), (2, 10, 2012, 1, 1190, 0), (1, 9, 2012, 1, 500, 0)");
        // The rows were written through `pg`, behind the tables of `dm`, so these are reread
        // before a window uses them. The month is located again after the reread, because the
        // screen works on the current row of `tParametrii`.
        Reciteste({dm->tParametrii, dm->tdda, dm->tsdda, dm->tSectiiConventii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        CreeazaFerestreleConventii();
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fdda, fSectiiConventii, fSelSectiiConventii})
            delete f;
        AvansDb::TearDown();
    }
    // The cast is unchecked, so it is valid only after `CreeazaFerestreleConventii` has run.
    static Tfdda* ecran() { return static_cast<Tfdda*>(fdda); }
    // `sendEvent` delivers the key straight to the widget and returns once it is handled, so the
    // next line can already check the result. Only the press is sent, no release.
    static void Tasta(QWidget* w, int key)
    {
        QKeyEvent apasat(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &apasat);
    }
};

// Only the text "1" turns the net mode on; "0" and any other text, here "da", leave it off.
TEST_F(Conventii, SumeNeteSchimbaCampurileAfisate)
{
    for (const char* valoare : {"1", "0", "da"}) {
        // The window already exists, made once in `SetUp`, and serves all three rounds, so the
        // setting has to be taken up at each showing and not at creation.
        ScrieConfigurare(QStringLiteral("culegSumeNete"), QString::fromLatin1(valoare));
        const bool nete = QByteArray(valoare) == "1";
        ArataModal(fdda, [&] {
            EXPECT_EQ(ecran()->CulegSumeNete, nete) << valoare;
            // `Panel3` is itself disabled in browse mode, so a plain `isEnabled` would be false in
            // every round. Asking relative to the panel gives the field's own state.
            EXPECT_EQ(ecran()->DBEdit5->isEnabledTo(ecran()->Panel3), !nete) << valoare;
            EXPECT_EQ(ecran()->Label7->isVisibleTo(ecran()), nete) << valoare;
            EXPECT_EQ(ecran()->Edit1->text(), QStringLiteral("0"));
            // Browse mode.
            EXPECT_TRUE(ecran()->Panel2->isEnabled());
            EXPECT_FALSE(ecran()->Panel1->isEnabled());
            EXPECT_FALSE(ecran()->Panel3->isEnabled());
            fdda->SetModalResult(mrCancel);
        });
    }
}

TEST_F(Conventii, CautareaDinEcranScrieBrutulPeCareStatulIlDaNet)
{
    ScrieConfigurare(QStringLiteral("culegSumeNete"), QStringLiteral("1"));
    ArataModal(fdda, [&] {
        ASSERT_TRUE(dm->tdda->Locate("id", {1}));
        Tasta(ecran()->dbg, Qt::Key_Return);
        EXPECT_TRUE(ecran()->Panel3->isEnabled());
        EXPECT_FALSE(ecran()->Panel2->isEnabled());
        // Text that is not a number must give the message and leave the row in editing, since the
        // same edit goes on below with 1000.
        ecran()->Edit1->setText(QStringLiteral("abc"));
        ecran()->CautaBrutul();
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Introduceti o valoare numerica!!!")));
        ecran()->Edit1->setText(QStringLiteral("1000"));
        ecran()->Edit1->setFocus();
        // This time the search is started by the key, not by a direct call, so the wiring of Enter
        // in the field is covered too.
        Tasta(ecran()->Edit1, Qt::Key_Return);
        ecran()->s1Click();
        fdda->SetModalResult(mrCancel);
    });
    // MARIN: deduction 20 %, every contribution, tax 16 % in 2012: 1413, as worked above.
    EXPECT_EQ(Valoare("select venit from salarii0001.sdda where idpers = 1 and luna = 10"), QStringLiteral("1413"));
    // The statement's own figures give the net asked for.
    EXPECT_EQ(Valoare("select salnet from salarii0001.calcul_stat_dda(10, 2012) where idpers = 1"), QStringLiteral("1000"));
}

TEST_F(Conventii, PersoanaNouaCuRandulLuniiSiStergereaCuToateRandurile)
{
    // A row of another workstation's person added meanwhile does not change whose row is made.
    ArataModal(fdda, [&] {
        Tasta(ecran()->dbg, Qt::Key_Insert);
        EXPECT_TRUE(ecran()->PersoanaNoua);
        EXPECT_TRUE(ecran()->Panel1->isEnabled());
        EXPECT_FALSE(ecran()->Panel3->isVisibleTo(ecran()));
        EXPECT_EQ(dm->tdda->FieldByName("procentimpozit").AsInteger(), 16);
        EXPECT_EQ(dm->tdda->FieldByName("tip").AsInteger(), 1);
        // Typed in small letters on purpose: the name is expected back as STAN.
        ecran()->DBEdit1->setText(QStringLiteral("stan"));
        ecran()->DBEdit2->setText(QStringLiteral("dan"));
        ecran()->DBEdit3->setText(QStringLiteral("1800303123456"));
        // Id 50 becomes the highest in the table while the new person is still unsaved. A month
        // row attached to the greatest id, instead of to the id of the person just saved, would
        // land on ALTA STATIE.
        pg->exec("insert into salarii0001.dda(id, nume) values (50, 'ALTA STATIE')");
        ecran()->c1Click();
        EXPECT_TRUE(ecran()->Panel2->isEnabled());
        EXPECT_EQ(dm->tdda->FieldByName("nume").AsString(), QStringLiteral("STAN"));
        fdda->SetModalResult(mrCancel);
    });
    const QString id = Valoare("select id from salarii0001.dda where nume = 'STAN'");
    EXPECT_NE(id, QStringLiteral("50"));
    EXPECT_EQ(Valoare("select string_agg(luna || '/' || anul || ' zile ' || zile || ' venit ' || venit || ' card ' || "
                      "suma_card, ';') from salarii0001.sdda where idpers = " + id),
              QStringLiteral("10/2012 zile 1 venit 0 card 0"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.sdda where idpers = 50"), QStringLiteral("0"));

    // Cancel at the second question keeps him; OK to both takes him with every month.
    ArataModal(fdda, [&] {
        ASSERT_TRUE(dm->tdda->Locate("id", {1}));
        // Each deletion asks two questions, so the answers are queued in pairs, each pair before
        // the action that uses it.
        mesaje->Answer(mrOk).Answer(mrCancel);
        Tasta(ecran()->dbg, Qt::Key_Delete);
        mesaje->Answer(mrOk).Answer(mrOk);
        ecran()->b3Click();
        fdda->SetModalResult(mrCancel);
    });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.dda where id = 1"), QStringLiteral("0"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.sdda where idpers = 1"), QStringLiteral("0"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.sdda where idpers = 2"), QStringLiteral("1"));
}

TEST_F(Conventii, StatulSiFluturasiiCititiDinPagini)
{
    Ruleaza([] { ecran()->Listeaza(true); });
    ASSERT_EQ(rapoarte.size(), 1);
    const std::vector<TQRPage>& p = pagini[0];
    // By name: BARBU, then MARIN. BARBU 1190: no contribution, tax 190, net 1000.
    EXPECT_EQ(Numite(p, QStringLiteral("nume")), QStringList({"BARBU ION", "MARIN ANA"}));
    // 190 is 190.4 rounded. 160 is 16 % of the whole 1000, not of the 800 left after the
    // deduction, which lowers only the base of the contributions.
    EXPECT_EQ(Numite(p, QStringLiteral("impozit")), QStringList({"190", "160"}));
    // MARIN 1000: deduction 200, base 800: 4, 84, 44; tax 160; net 708; 300 on the card.
    EXPECT_EQ(Numite(p, QStringLiteral("salnet")), QStringList({"1000", "708"}));
    // The totals follow from the two rows: 1190 + 1000 = 2190 gross, 1000 + 708 = 1708 net, and
    // 1708 - 300 on the card = 1408 left to pay.
    EXPECT_EQ(Numite(p, QStringLiteral("t_venit")), QStringList({"2190"}));
    EXPECT_EQ(Numite(p, QStringLiteral("t_salnet")), QStringList({"1708"}));
    EXPECT_EQ(Numite(p, QStringLiteral("t_restplata")), QStringList({"1408"}));
    EXPECT_EQ(Numite(p, QStringLiteral("t_somaj")).join(""), Valoare("select sum(somaj) from salarii0001.calcul_stat_dda(10, 2012)"));
    EXPECT_EQ(Numite(p, QStringLiteral("QRLabel9")), QStringList({"Octombrie - 2012"}));
    EXPECT_TRUE(Texte(*rapoarte[0]).contains(QStringLiteral("Stat plata")));

    Ruleaza([] { ecran()->Listeaza(false); });
    ASSERT_EQ(rapoarte.size(), 2);
    // One block each, each with the company, the period and the signatures' certification.
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("nume")).size(), 2);
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("numefirma")), QStringList({"FIRMA TEST SRL", "FIRMA TEST SRL"}));
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("QRLabel2")).size(), 2);
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("certifica")).size(), 2);
    // Runs only when the variable names a folder; it leaves a PDF to look at and checks nothing.
    if (const QString dir = qEnvironmentVariable("KELBO_PDF_DIR"); !dir.isEmpty()) {
        rapoarte[0]->Prepare();
        rapoarte[0]->ExportToPdf(dir + QStringLiteral("/stat_conventii.pdf"));
    }
}

TEST_F(Conventii, SectiileLimiteazaStatulLaSectiaAleasa)
{
    // The ids are crossed: person 1 is in section 2 and person 2 in section 1. Filtering by the
    // wrong id would list BARBU instead of MARIN.
    pg->exec("insert into salarii0001.sectii_conventii(id, denumire) values (1, 'AUTORI'), (2, 'EXPERTI');"
             "update salarii0001.dda set idsectie = 2 where id = 1; update salarii0001.dda set idsectie = 1 where id = 2;"
             "update salarii0001.parametri set folosescsectiiconventii = true where luna = 10");
    Reciteste({dm->tParametrii, dm->tdda, dm->tSectiiConventii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    // The picker first: EXPERTI chosen.
    int listari = 0;
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectiiConventii) {
                dm->tSectiiConventii->Locate("id", {2});
                f.SetModalResult(mrOk);
            } else if (&f == fdda) {
                EXPECT_EQ(ecran()->IdSectieConventii, 2);
                EXPECT_EQ(dm->tdda->RecordCount(), 1);
                // The section list holds each section once, with its id.
                EXPECT_EQ(ecran()->JvDBComboBox1->Items(), QStringList({"AUTORI", "EXPERTI"}));
                EXPECT_EQ(ecran()->JvDBComboBox1->Values(), QStringList({"1", "2"}));
                ++listari;
                // `Ruleaza` sets its own hook for the preview while the outer one is still serving
                // the screen, so the two are nested here.
                Ruleaza([] { ecran()->Listeaza(true); });
                f.SetModalResult(mrCancel);
            }
        });
        DeschideConventii();
    }
    // The checks on the screen sit inside the hook and would be skipped without a sound if it
    // never opened; the counter proves that it did, once.
    EXPECT_EQ(listari, 1);
    // The section filter sits on the shared table, so it must be gone after closing, or later
    // users of `tdda` would see one section only.
    EXPECT_FALSE(dm->tdda->Filtered());
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("nume")), QStringList({"MARIN ANA"}));
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("QRLabel2")), QStringList({"EXPERTI"}));
    // Cancelling the picker opens nothing.
    {
        ModalAsteptat hook([&](TForm& f) {
            // Any window other than the picker fails here, and it is still closed with Cancel, so
            // the test does not hang.
            EXPECT_EQ(&f, fSelSectiiConventii);
            f.SetModalResult(mrCancel);
        });
        DeschideConventii();
    }
}

TEST_F(Conventii, EditorulSectiilor)
{
    auto* e = static_cast<TfSectiiConventii*>(fSectiiConventii);
    ArataModal(fSectiiConventii, [&] {
        EXPECT_TRUE(e->Panel1->isEnabled());
        EXPECT_FALSE(e->Panel2->isEnabled());
        e->b1Click();
        EXPECT_TRUE(e->Panel2->isEnabled());
        e->DBEdit1->setText(QStringLiteral("AUTORI"));
        e->b4Click();
        // Esc in the name cancels a new row.
        e->b1Click();
        e->DBEdit1->setText(QStringLiteral("ABANDONAT"));
        Tasta(e->DBEdit1, Qt::Key_Escape);
        EXPECT_TRUE(e->Panel1->isEnabled());
        fSectiiConventii->SetModalResult(mrCancel);
    });
    // The whole table is joined into one text, so this proves both that AUTORI was saved once and
    // that ABANDONAT left no row.
    EXPECT_EQ(Valoare("select string_agg(denumire, ',') from salarii0001.sectii_conventii"), QStringLiteral("AUTORI"));
}
