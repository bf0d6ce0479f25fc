// The hours of the month insured for unemployment (norma_somaj), which the
// declarations read as the hours worked in the norm.
#include "CalculDb.h"

TEST_F(CalculDb, NormaSomajOreleAsigurateAleLunii)
{
    Parametri(3, 2012);
    const int id = Angajat(QStringLiteral("POP"));
    Luna(id, 3, 2012, QStringLiteral("tarifar = 2100, orelucrate = 120, zileco = 2, zlp = 1, "
                                     "ore_invoire_retribuite = 4, orestopproductie = 3"));
    Certificat(id, 3, 2012, QStringLiteral("01"), 2, 200, 0, 0);
    // 120 worked + 4 paid leave + 3 production stop + 8 x (2 holiday + 1 paid free + 2 sick by the employer) = 167.
    EXPECT_EQ(StatPersoana(id, 3, 2012).Lei(QStringLiteral("norma_somaj")), 167);
    // Half a norm: 4 hours a day of the same days, 60 hours worked: 60 + 4 x 5 = 80.
    const int partial = Angajat(QStringLiteral("ENE"), QStringLiteral("orepezi = 4"));
    Luna(partial, 3, 2012, QStringLiteral("tarifar = 1050, orelucrate = 60, zileco = 5"));
    EXPECT_EQ(StatPersoana(partial, 3, 2012).Lei(QStringLiteral("norma_somaj")), 80);
}
