#pragma once
// The month's card amounts moved from the payroll results onto each
// person's receiving card account (the person's month row of
// conturilabanci with the lowest id whose bank exists, for every kind of
// amount), and their cancel.
// Each run is one transaction: another workstation sees all of it or none,
// and two runs at once write the same amounts, never twice as much.
#include <QList>
#include <QStringList>

namespace payments {

struct FeluriCard {
    bool lichidare = false, sal13 = false, avans = false, prima = false, stimulente = false, avansco = false;
    bool Vreunul() const { return lichidare || sal13 || avans || prima || stimulente || avansco; }
};

// The month's rows without a bank (a bank deleted since) are removed first
// when `stergeFaraBanca`. Without sal13: for the persons of `sectii`, final
// pay, bonus and incentives from calcul_stat (0 for a kind not ticked, and
// the 13th salary 0, as the pass always wrote them), the advance less the
// deductions taken from it and the leave advance when ticked. With sal13:
// the 13th salary alone (calcul_stat_sal13). Amounts are whole lei, a half
// to the even neighbour.
// Tells how many persons of the sections have a receiving card account this
// month (and so got their amounts), how many have none, and names those of
// them whose accounts of the month all lack a bank ("NUME PRENUME").
// An amount below zero (a pay left negative after deductions) goes onto
// no card: the account gets 0 and the person is named with the amount's
// kind and value ("NUME PRENUME - suma lichidare: -500").
struct RezultatTransferCard {
    int cuCont = 0, faraCont = 0;
    QStringList faraBanca;
    QStringList negative;
};
RezultatTransferCard TransferaPeCard(const FeluriCard& f, const QList<int>& sectii, bool stergeFaraBanca);
// Sets the ticked kinds of every card row of the month to 0, with the
// matching card columns of the month's pay rows; nothing when none is ticked.
void AnuleazaSumeCard(const FeluriCard& f);
// Whether the company has the 13th-salary calculation.
bool AreSalariul13();

}  // namespace payments
