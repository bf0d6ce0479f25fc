// The payment-slip printer: prints the slip that the program handed over in
// `fv.txt` of the current folder, in one copy when the argument is "1", and
// ends; its exit status says whether the slip was shown.
#include "slipprinter/uMainVanelop.h"

int main(int argc, char** argv)
{
    return RuleazaProgramTiparire<TfMainVanelop>(argc, argv, QStringLiteral("vanelop"), QStringLiteral("Vanelop"));
}
