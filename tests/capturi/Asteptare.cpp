// The window of a wait for another workstation, as it names who holds the
// company, and as it shows a wait it cannot ask the server about.
#include "Captura.h"

#include "shell/uAsteptareBlocare.h"

TEST(CapturaAsteptare, TheWaitWindowBothWays)
{
    TfAsteptareBlocare fereastra;
    fereastra.Arata(QStringLiteral("functionar2 (calculatorul 192.168.1.14, din 17.12.2026 09:41:07), care tine "
                                   "tabela salarizare"),
                    12000, 30000);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return fereastra.windowHandle() && fereastra.windowHandle()->isExposed(); }));
    capturi::Salveaza(&fereastra, QStringLiteral("asteptare-alt-calculator"));
    fereastra.Ascunde();
    fereastra.ArataFaraIntrebare(QStringLiteral("too many connections for role \"functionar\""), 7000);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return fereastra.windowHandle() && fereastra.windowHandle()->isExposed(); }));
    capturi::Salveaza(&fereastra, QStringLiteral("asteptare-server"));
    fereastra.Ascunde();
}
