#pragma once
// The piece-work minutes of the time clock's min.dbf taken into the month
// rows: the minutes on piece and on time rate, the pause minutes, the
// efficiency and its bonus.
#include <QString>
#include <QStringList>

namespace modules {

// Whole of x + 0.5, toward zero: for x >= 0 the nearest, halves up.
long long Rotunjeste(double x);

struct AcordIntrare {
    int an = 0, luna = 0;
    double orelucrate = 0, orelucrateRegie = 0, orepezi = 0;  // the month row and the employee
    int zileLucratoare = 0;                                   // Z, of the month
    double prag = 0;                                          // P, the efficiency threshold
    long long salbaza = 0;                                    // S, of the statement
    double minRegie = 0;                                      // of the file
    double randament = 0;                                     // r, of the file
    long long valMinAcord = 0;                                // V, of the file
    bool bonusDublu = false;
    int normaPrescolar = 0;
};

struct AcordIesire {
    long long minPauza = 0, valoareRegie = 0, valoarePauza = 0, baza = 0, bonus = 0;  // D, K, B
};

// The pause minutes (20 for every day's hours not on time rate), the money
// of the time-rate and pause minutes, the bonus base and the bonus: before
// September 2010 10 % above the threshold (doubled for bonus_dublu), from
// then on by the tiers of r. The employee's orepezi and Z must not be 0.
AcordIesire CalculeazaAcord(const AcordIntrare& in);

// The efficiency from the attendance: piece minutes over 57.5 minutes an
// hour worked, in percent.
double RandamentDinPrezenta(double minAcord, double oreLucrate);

struct RezultatMinDbf {
    int citite = 0, scrise = 0;
    QStringList sarite;  // records passed over, each with the reason
};
// Reads min.dbf of `dosar` for the open month, checks all of it, then
// writes the month rows in one transaction; raises std::runtime_error with
// the message to show (nothing changed).
RezultatMinDbf ImportaMinDbf(const QString& dosar, bool recalculeazaRandament);

}  // namespace modules
