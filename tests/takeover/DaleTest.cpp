// The takeover window's tiles reach their own work: each asks its own first
// question (answered Cancel, so nothing changes), and the four tiles of other
// editions do nothing.
#include "AlteOperatiiDb.h"
#include "shell/Ecrane.h"
#include "takeover/uModulPreluari.h"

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
