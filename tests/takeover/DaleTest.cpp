// The takeover window's tiles reach their own work: each asks its own first
// question (answered Cancel, so nothing changes), and the four tiles of other
// editions do nothing.
#include "AlteOperatiiDb.h"
#include "shell/Ecrane.h"
#include "takeover/uModulPreluari.h"
#include "tests/shell/TabelDrepturi.h"

#include <QPushButton>

class DaleTakeover : public AlteOperatiiDb {
protected:
    void SetUp() override
    {
        AlteOperatiiDb::SetUp();
        hub = new TfModulPreluari(nullptr);
    }
    void TearDown() override
    {
        delete hub;
        AlteOperatiiDb::TearDown();
    }
    TfModulPreluari* hub = nullptr;
};

TEST_F(DaleTakeover, EachTileAsksItsOwnQuestion)
{
    const struct {
        int dala;
        const char* intrebare;
    } cazuri[] = {
        {1, "Doriti PRELUAREA datelor ?"},
        {3, "Doriti PRELUAREA datelor din FF?"},
        {5, "Doriti configurarea automata a schemei de calcul sporuri invatamant?"},
        {9, "Doriti verificarea(corectarea) bazei de calcul concedii medicale?"},
        {11, "Doriti configurarea automata a schemei de calcul sporuri CAR?"},
        {12, "Doriti configurarea automata a schemei de calcul sporuri - spitale?"},
        {13, "Doriti configurarea automata a schemei de calcul sporuri - buget?"},
        {16, "Doriti PRELUAREA arhivalor si a fiselor fiscale din KELBO scoli-QUIRNA - Brevanta (DOS)?"},
        {18, "Doriti preluarea salariului din 2009?"},
    };
    const QString inainte = Copie({"sporuri", "bazesporuri", "bazelasporuri", "personal", "salarizare"});
    for (const auto& c : cazuri) {
        const int deja = int(mesaje->Texts().size());
        mesaje->Answer(mrCancel);
        hub->QuenorButtonClick(c.dala);
        const QStringList spuse = mesaje->Texts().mid(deja);
        ASSERT_FALSE(spuse.isEmpty()) << "tile " << c.dala << " said nothing";
        EXPECT_EQ(spuse.first(), QString::fromUtf8(c.intrebare)) << "tile " << c.dala;
        // One question, declined: nothing further.
        EXPECT_EQ(spuse.size(), 1) << "tile " << c.dala << ": " << spuse.join(u'|').toStdString();
        ASSERT_EQ(mesaje->Pending(), 0) << "tile " << c.dala << " asked nothing";
    }
    EXPECT_EQ(Copie({"sporuri", "bazesporuri", "bazelasporuri", "personal", "salarizare"}), inainte);
}

// "Validare sporuri 2010" runs only in 2010; the company is in October 2012.
TEST_F(DaleTakeover, TheIdleTilesDoNothing)
{
    for (int dala : {4, 7, 8, 10, 17}) {
        hub->QuenorButtonClick(dala);
        EXPECT_TRUE(mesaje->Texts().isEmpty()) << "tile " << dala;
    }
}

// Every takeover, preset and correction of the window, pressed by a program
// connected as each kind's own role: each wipes or rebuilds what the whole
// company holds, so only the administrator reaches its first question
// (answered Cancel: nothing changes for anyone).
TEST_F(DaleTakeover, EachKindOfLoginPressesEveryTakeoverAsItsOwnRole)
{
    using namespace tabel_drepturi;
    const QString date = QStringLiteral("select (select count(*) from salarii0001.personal) || ' ' || "
                                        "(select count(*) from salarii0001.salarizare) || ' ' || "
                                        "(select count(*) from salarii0001.sporuri)");
    std::vector<ButonScris> butoane;
    const std::pair<int, const char*> dale[] = {
        {1, "preluare scoli"},        {2, "preluare DOS"},        {3, "preluare FF"},
        {5, "schema invatamant"},     {6, "preluare MELSIN DOS"}, {9, "verificare baza cm"},
        {11, "schema CAR"},           {12, "schema spitale"},     {13, "schema buget"},
        {14, "corectare date"},       {15, "luna precedenta"},    {16, "arhive DOS"},
        {18, "salariu 2009"},
    };
    for (const auto& [dala, ce] : dale)
        butoane.push_back({ce, "A----",
                           [this, dala](MessageScript& m) {
                               m.Answer(mrCancel).Answer(mrCancel).Answer(mrCancel);
                               hub->QuenorButtonClick(dala);
                           },
                           date});
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
