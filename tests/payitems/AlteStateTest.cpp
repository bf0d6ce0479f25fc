// The other amounts of education payrolls: the hourly rate worked by hand,
// the dialog's choices and the statement and summaries read back from their
// prepared pages (rates, "Total ore", a person's subtotal only when he has
// two posts, the internal and external lines); the research windows.
#include "AvansDb.h"

#include "payitems/AlteState.h"
#include "payitems/Cercetare.h"
#include "platform/db/ZQuery.h"
#include "shell/Ecrane.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace payitems;

TEST(TarifOrar, ImpartitLaNormaSiLa115)
{
    const Currency incadrare = Currency::FromString(QStringLiteral("1150"));
    const Currency norma = Currency::FromString(QStringLiteral("100"));
    EXPECT_EQ(TarifOrar(incadrare, norma, false), QStringLiteral(" 11.50"));  // 1150 / 100
    EXPECT_EQ(TarifOrar(incadrare, norma, true), QStringLiteral(" 10.00"));   // 11.50 x 20 / 23
    EXPECT_EQ(TarifOrar(incadrare, Currency(), false), QString());
    EXPECT_EQ(TarifOrar(incadrare, Currency::FromString(QStringLiteral("0.5")), false), QString());
    // 1000 / 3 = 333.333: two decimals.
    EXPECT_EQ(TarifOrar(Currency::FromString(QStringLiteral("1000")), Currency::FromString(QStringLiteral("3")), false),
              QStringLiteral("333.33"));
}

class AlteState : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        // ALBU two hourly-paid posts (one "cu 1,15"), BALAN (external) one;
        // ALBU a cumulated post too.
        pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set angajatextern = (id = 2);"
                 "insert into salarii0001.functii(id, denumire, orenorma) values (5, 'LECTOR', 100);"
                 "insert into salarii0001.cumulsialtele(idpers, luna, anul, tip, idgrila, ore, oreseminar, bazacalcul, "
                 "cu115, suma) values (1, 10, 2012, 0, 5, 3, 2, 1150, true, 500), (1, 10, 2012, 0, 5, 1, 0, 1150, false, 200),"
                 " (2, 10, 2012, 0, 5, 4, 1, 1150, false, 300), (1, 10, 2012, 1, 5, 5, 0, 1200, false, 400),"
                 " (3, 10, 2012, 0, 5, 2, 0, 1150, false, 0)");
        Reciteste({dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        CreeazaFerestreleAlteState();
        CreeazaFerestreleCercetare();
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fAlteState, fContracteCercetare, fCereZiua})
            delete f;
        AvansDb::TearDown();
    }
    static TfAlteState* dialog() { return static_cast<TfAlteState*>(fAlteState); }
    // The dialog with a list and an item chosen; the report it prepared,
    // opened (for a section's statement, on PRODUCTIE).
    std::vector<TQRPage> Alege(QRadioButton* TfAlteState::*lista, int fel)
    {
        ArataModal(fAlteState, [&] {
            EXPECT_TRUE(dialog()->r1->isChecked());
            EXPECT_FALSE(dialog()->Cumul);
            (dialog()->*lista)->setChecked(true);
            dialog()->AlegeFel(fel);
        });
        TZQuery* q = dm->qManevra;
        if (dialog()->StatePeSectii()) {
            dm->tSectii->Locate("id", {1});
            q->ParamByName("idsectie").SetValue(1);
        }
        q->Open();
        TQuickRep* r = dialog()->StatePeSectii() ? dialog()->RaportStat() : dialog()->RaportCentralizator();
        r->Prepare();
        q->Close();
        return r->Pages();
    }
};

TEST_F(AlteState, StatulPlatiiCuOra)
{
    const auto p = Alege(&TfAlteState::r1, 0);
    // ALBU's two posts, then BALAN's; CODRU's line of 0 is not printed.
    EXPECT_EQ(Numite(p, "nume"), QStringList({"ALBU ANA", "ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(Numite(p, "QRLabel8"), QStringList({" 10.00", " 11.50", " 11.50"}));
    // Course hours twice: 2 x 3 + 2 = 8, 2 x 1 + 0 = 2, 2 x 4 + 1 = 9; in all 2 x 8 + 3 = 19.
    EXPECT_EQ(Numite(p, "totalore"), QStringList({"8", "2", "9"}));
    EXPECT_EQ(Numite(p, "total_totalore"), QStringList({"19"}));
    EXPECT_EQ(Numite(p, "total_suma"), QStringList({"1,000"}));
    // Only ALBU, with two posts, has his total: 500 + 200.
    EXPECT_EQ(Numite(p, "total"), QStringList({"Total"}));
    EXPECT_EQ(Numite(p, "sumagrup"), QStringList({"700"}));
    EXPECT_EQ(Numite(p, "titlu"), QStringList({"STAT PLATA  CU ORA"}));
    EXPECT_EQ(Numite(p, "luna"), QStringList({"pentru luna Octombrie 2012"}));
    EXPECT_EQ(Numite(p, "denumire"), QStringList({"PRODUCTIE"}));
    if (const QString dir = qEnvironmentVariable("KELBO_PDF_DIR"); !dir.isEmpty())
        qrStatPartial->ExportToPdf(dir + QStringLiteral("/stat_plata_cu_ora.pdf"));
}

TEST_F(AlteState, CumululFolosesteRapoarteleLuiApoiIarPlataCuOra)
{
    auto p = Alege(&TfAlteState::r1, 1);
    EXPECT_TRUE(dialog()->Cumul);
    EXPECT_EQ(Numite(p, "nume"), QStringList({"ALBU ANA"}));
    EXPECT_EQ(Numite(p, "total_suma"), QStringList({"400"}));
    // The next showing clears the choice.
    p = Alege(&TfAlteState::r2, 0);
    EXPECT_FALSE(dialog()->Cumul);
    // BIROU: CODRU's line of 0 lei (internal, 2 hours: 4 in all). PRODUCTIE:
    // internal 4 hours, 2 seminar, 2 x 4 + 2 = 10 in all, 700 lei; external 4, 1, 9, 300.
    EXPECT_EQ(Numite(p, "denumire"), QStringList({"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Numite(p, "v00"), QStringList({"2", "4"}));
    EXPECT_EQ(Numite(p, "v02"), QStringList({"4", "10"}));
    EXPECT_EQ(Numite(p, "v03"), QStringList({"0", "700"}));
    EXPECT_EQ(Numite(p, "v12"), QStringList({"0", "9"}));
    EXPECT_EQ(Numite(p, "v23"), QStringList({"0", "1000"}));
    // In all: internal 4 + 10 = 14 hours, external 9: 23; 1000 lei.
    EXPECT_EQ(Numite(p, "tv02"), QStringList({"14"}));
    EXPECT_EQ(Numite(p, "tv22"), QStringList({"23"}));
    EXPECT_EQ(Numite(p, "tv23"), QStringList({"1000"}));
    EXPECT_EQ(Numite(p, "titlu"), QStringList({"CENTRALIZATOR GENERAL PLATA CU ORA "}));
}

TEST_F(AlteState, CentralizatorPeFacultateCereFacultatea)
{
    pg->exec("insert into salarii0001.punctelucru(id, denumire) values (7, 'LITERE');"
             "update salarii0001.sectii set id_punctlucru = 7 where id = 1");
    Reciteste({dm->tPuncteLucru});
    TForm alegere(nullptr, QStringLiteral("alegere"));
    TForm* vechi = AlegereaPunctuluiDeLucru;
    AlegereaPunctuluiDeLucru = &alegere;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fAlteState) {
            dialog()->r3->setChecked(true);
            dialog()->AlegeFel(2);
        } else if (&f == &alegere) {
            dm->tPuncteLucru->Locate("id", {7});
            f.SetModalResult(mrOk);
        }
    });
    EXPECT_EQ(fAlteState->ShowModal(), mrOk);
    AlegereaPunctuluiDeLucru = vechi;
    EXPECT_EQ(qrCentralizatorPartial->TitluRaport->Caption, QStringLiteral("CENTRALIZATOR I.D.D. - LITERE"));
    EXPECT_TRUE(dm->qManevra->SQL.Text().contains(QStringLiteral("calcul_centralizator_ploracumul(10,2012,2,7)")));
}

TEST_F(AlteState, FerestreleCercetarii)
{
    auto* c = fContracteCercetare;
    ArataModal(c, [&] {
        EXPECT_FALSE(c->p->isEnabled());
        dm->tContrateCercetare->Append();
        c->DBEdit1->setText(QStringLiteral("12/2012"));
        c->AdaugaClick();
    });
    EXPECT_EQ(Valoare("select numar from salarii0001.contracte_cercetare"), QStringLiteral("12/2012"));
    c->ModLista = true;
    ArataModal(c, [&] {
        EXPECT_TRUE(c->p->isEnabled());
        EXPECT_FALSE(c->Contracte->isEnabled());
        c->SetModalResult(mrCancel);
    });
    ArataModal(fCereZiua, [&] {
        EXPECT_TRUE(fCereZiua->contr->isChecked());
        EXPECT_FALSE(fCereZiua->calendar->isEnabled());
        EXPECT_EQ(fCereZiua->calendar->maximumDate(), QDate(2012, 10, 31));
        fCereZiua->zi->setChecked(true);
        EXPECT_TRUE(fCereZiua->calendar->isEnabled());
        EXPECT_FALSE(fCereZiua->combo->isEnabled());
        fCereZiua->SetModalResult(mrOk);
    });
}
