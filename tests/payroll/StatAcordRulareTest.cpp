// The payroll sheet run of the settlement menu with the customer's
// piece-work switch on.
#include "PregatireDb.h"
#include "StatDb.h"

class StatAcordRulare : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        CreeazaFerestrelePregatire();
    }
    void TearDown() override
    {
        StergeFerestrelePregatire();
        StatDb::TearDown();
    }
};

TEST_F(StatAcordRulare, TheSwitchShowsThePieceWorkLayoutForEachSection)
{
    dm->Trelmax = true;
    RuleazaStat(0, {0, 1});  // BIROU and PRODUCTIE
    ASSERT_EQ(previzualizari.size(), 2u);  // and no grand totals
    EXPECT_EQ(previzualizari[0].raport, QStringLiteral("qrStatLichidareUnivA3"));
    EXPECT_EQ(previzualizari[0].Texte(QStringLiteral("QRLabel49")), QStringList{"Total BIROU"});
    EXPECT_EQ(previzualizari[1].Texte(QStringLiteral("QRLabel49")), QStringList{"Total PRODUCTIE"});
}
