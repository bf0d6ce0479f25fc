#pragma once
// The time clock's month taken over into the attendance sheet (prezenta):
// the day codes and hours of each employee and the month's totals by kind,
// worked out from his day results of the outside database.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct RandRisultati;
class BazaPrezenta;

namespace modules {

// One day result with its numbers read: the ten parts of the day, each a
// cause code and its minutes.
struct ZiPontata {
    QDate data;
    QString sediu;
    int profil = 0;
    std::array<int, 10> cauza{}, minute{};
};

// Reads the numbers of a result; false with `eroare` when a code or a
// count is not a whole number.
bool CitesteZi(const RandRisultati& r, ZiPontata& zi, QString& eroare);

// The attendance row of one employee for the month.
struct RandPrezentaCalculat {
    std::array<QString, 31> cod;
    std::array<int, 31> ore{};
    int noapte = 0, invoireRetribuita = 0, invoireNeretribuita = 0, suplim1 = 0, oresd = 0, suplim2 = 0, orenel = 0,
        orenemotivate = 0, suplimneplatite = 0, stopproductie = 0, totalLucrate = 0, totalLucrateNorma = 0, co = 0,
        bo = 0, lehuzie = 0, cc = 0, totalNelucrate = 0;
    double suplimneplatiteExact = 0;  // unpaid overtime, hours with fractions
};

// Minutes to whole hours, halves up (30 minutes give 1 hour).
int Ore(int minute);

// The row of an employee from his day results of the month `luna` of `an`
// (in the order the outside database gives them) and his norm in hours.
RandPrezentaCalculat CalculeazaPrezenta(const std::vector<ZiPontata>& zile, int an, int luna, int norma);

// The outside code of a marca: "001" and the marca in six digits.
QString CodExtern(long long marca);

struct RezultatPrezenta {
    int citite = 0, scrise = 0;
    QStringList sarite;  // employees passed over, each with the reason
};
// Reads the whole month from `baza` and checks it, then replaces, in one
// transaction, the outside sections (contracte_cercetare) and the month's
// attendance rows; raises std::runtime_error (nothing changed) when the
// results cannot be read.
RezultatPrezenta ImportaPrezenta(BazaPrezenta& baza);

}  // namespace modules
