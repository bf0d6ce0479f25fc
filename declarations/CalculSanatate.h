#pragma once
// The month's health-insurance declaration and its medical-leave annexes:
// annex 3A (a3a, the insured persons by category and house), 3B (a3b, their
// co-insured persons), 3C (a3c, one row of totals per house), the
// medical-leave annex 2 (cm2, one row per certificate) and annex 1 (cm1, the
// employer's row with the recovery from the fund), the house amounts, and
// the two temporary tables of the contract annexes (tabela_an1 of the
// insured employees, tabela_an2 of their dependants).
#include <QDate>
#include <QString>
#include <QStringList>

namespace declarations {

struct OptiuniSanatate {
    // Only the certificates marked for rectification are listed in cm2;
    // cm1 still covers the month without those marked "S".
    bool rectificativa = false;
    // The house amounts due and paid are computed again from the payroll;
    // otherwise the amounts kept on the houses (the clerk's corrections)
    // stand.
    bool refresh = true;
    // Without refresh: the insured persons' contribution paid to each house
    // is computed again from the payroll (0 where it was not paid over), so
    // that the house agrees with its a3a rows after its tick changed.
    bool viratAsigurati = false;
    // The amount to recover from the fund for earlier months (line K).
    qint64 sumaAnterioara = 0;
    // A person who left in the month is declared with a pay of 0.
    bool punePlecatiInZero = false;
    int sortare = 0;
};

OptiuniSanatate OptiuniSanatateProgram(bool rectificativa, bool refresh, qint64 sumaAnterioara);

// Reads everything first and writes every table and the house amounts in one
// transaction (the temporary tables made again on this connection). Returns
// what the clerk must know of the run: persons whose house is missing (left
// out of the house's annexes and amounts) and a company without a seat
// house. Throws Exception with a message for the clerk (a personal code
// that is not a number...); nothing is written then.
QStringList CalculDeclaratieSanatate(const OptiuniSanatate& o);

// Drops the contract annexes' temporary tables, if any.
void StergeTabeleAnexe();

// The rules of the employer row, as plain functions.

// The group of a certificate by its code as a whole number: 7 and 10 are 2,
// 8 is 3, 9 is 4, 15 is 5, any other 1.
int GrupaConcediu(int cod);

// The month's contribution due D, the fund's share P and the amount of
// earlier months A: what is set off, paid and still to recover.
struct RecuperareFnuass {
    qint64 compensat = 0, virat = 0, recuperat = 0;
};
RecuperareFnuass Recuperare(qint64 datorat, qint64 prestatii, qint64 anterior);

// The day salaries are paid: the day in the month (lichidareInLuna) or in
// the following one; invalid when there is no such date.
QDate DataLichidarii(int zi, bool lichidareInLuna, int luna, int anul);

// The base and contribution for leave and indemnities of annex 1 (lines E
// and F) from the employer totals of the persons.
struct TotaluriConcedii {
    qint64 baze = 0, persoane = 0;
    qint64 baze23 = 0, persoane23 = 0;  // sections without labour contracts (kinds 2, 3)
    qint64 bazeTc5 = 0, persoaneTc5 = 0;  // contracts of kind 5
    qint64 profit = 0, stimulente = 0;
};
struct RegulaConcedii {
    bool faraColaboratori = false;  // CCIfaracolaboratori or sanatatefaracodcivil
    bool sanatateProfit = false;
    qint64 salminim = 0;
    qint64 procentCciRaw = 0;  // the rate in ten-thousandths of a percent
    int luna = 1, anul = 2012;
};
struct BazaConcedii {
    qint64 totSalBr = 0, totContri = 0;
};
BazaConcedii BazaContributieConcedii(const TotaluriConcedii& t, const RegulaConcedii& r);

}  // namespace declarations
