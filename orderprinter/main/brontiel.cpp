// The payment-order printer: prints the order that the program handed over
// in `op.txt` of the current folder, in one copy when the argument is "1",
// and ends; its exit status says whether the order was shown.
#include "orderprinter/uMainBrontiel.h"

int main(int argc, char** argv)
{
    return RuleazaProgramTiparire<TfMainBrontiel>(argc, argv, QStringLiteral("brontiel"), QStringLiteral("Brontiel"));
}
