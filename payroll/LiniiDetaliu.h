#pragma once
// The allowance and deduction lines of the payroll sheets and payslips: a
// line for each kind of the company's allowance and deduction catalogues
// that the employee has this month, in the catalogues' order, filled from
// calcul_sporuri and calcul_retineri; a kind he lacks has no line.
//
// LiniiDetaliu computes the texts of one person's lines; GrilaLinii lays
// them out on a band as labels, three to a line, and grows when a company
// has more kinds than the designed labels hold, so that no line is lost.
#include "platform/core/Currency.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class TDataSet;
class TQRBand;
class TQRLabel;

namespace payroll {

struct LinieDetaliu {
    QString Text;
};

// What a person's lines are valued on, from his row of calcul_stat, as the
// payroll sheet passes them to the two functions.
struct RandLinii {
    int idpers = 0;
    // trunc(orepezi x zlp + orelucrate)
    qint64 orelucrate = 0;
    Currency orepezi;
    // tarifarut, whole lei
    qint64 tarifar = 0;
    Currency baza2009;
    Currency sumaacord;
    // salnet less the advance, the holiday-pay advance and what was paid
    // apart (premium, research, courses, incentives, vacation premium, 13th
    // salary)
    qint64 net = 0;
    qint64 salbaza = 0;
    // salbrut, plus suma_st when the technical-unemployment allowance bears
    // no contributions
    qint64 salbrut = 0;
    qint64 salnet = 0;
};
RandLinii RandLiniiStat(const TDataSet& rand);

// "Spor (7.5% pt. 20 ore)  150", "Spor  150": the percent in its shortest
// form with the program's decimal separator, the hours only for an
// allowance computed on them (modcalcul 1).
QString TextSpor(const QString& denumire, const Currency& procent, int modcalcul, const Currency& nrore,
                 qint64 sumastat);
// "Retinere (10%)  200", "Retinere  200": the percent as a whole number.
QString TextRetinere(const QString& denumire, const Currency& procent, qint64 sumastat);

// Which deduction kinds get a line: those of the settlement (not taken from
// the advance), by priority, as the payroll sheet lists them; or the whole
// catalogue in table order, as the payslips list them.
enum class CatalogRetineri { Lichidare, Toate };

// A kind of a catalogue.
struct FelDetaliu {
    int id;
    QString denumire;
};

class LiniiDetaliu {
public:
    explicit LiniiDetaliu(CatalogRetineri catalog = CatalogRetineri::Lichidare) : catalog_(catalog) {}

    // Difference mode: the allowances are the difference against the
    // company period of that schema (calcul_sporuri_diferenta); there are
    // no deduction lines.
    bool Diferenta = false;
    QString SchemaDiferenta;

    // Reads both catalogues; once per preparation of a report.
    void CitesteCataloage();
    int NumarSporuri() const { return int(sporuri_.size()); }
    int NumarRetineri() const { return int(retineri_.size()); }

    // Values the lines of every row of `randuri` at once, with the same
    // functions and the same values as row by row (one statement for the
    // allowances, one for the deductions), so that a long statement does
    // not wait for two statements per employee. The rows are those the
    // statement prints, numbered as RecNo numbers them; it is left where it
    // was. Forgotten by the next CitesteCataloage.
    void PregatesteRanduri(TDataSet& randuri);

    // One line per kind of the catalogue that the person has, in its order.
    // `recNo`: the row's number among the prepared rows (0: value it alone).
    std::vector<LinieDetaliu> Sporuri(const RandLinii& rand, int recNo = 0) const;
    // The same with the text of a statement of its own: given the kind
    // and the person's row of it.
    using TextSporFn = std::function<QString(const FelDetaliu& fel, const Currency& procent, int modcalcul,
                                             const Currency& nrore, qint64 sumastat)>;
    std::vector<LinieDetaliu> Sporuri(const RandLinii& rand, const TextSporFn& text, int recNo = 0) const;
    std::vector<LinieDetaliu> Retineri(const RandLinii& rand, int recNo = 0) const;

    struct RandFunctie {
        Currency procent;
        int modcalcul = 0;
        Currency nrore;
        qint64 sumastat = 0;
    };
    using RanduriPeFel = QHash<int, RandFunctie>;

private:
    RanduriPeFel CitesteSporuri(const RandLinii& rand) const;
    RanduriPeFel CitesteRetineri(const RandLinii& rand) const;

    CatalogRetineri catalog_;
    std::vector<FelDetaliu> sporuri_, retineri_;
    // The prepared rows' lines, by RecNo.
    QHash<int, RanduriPeFel> sporuriPregatite_, retineriPregatite_;
};

// The labels of one kind of lines on a band: `coloane` to a line, lines
// `pas` mm apart from `sus`, each `latime` mm wide from `stanga`. The
// designed labels are named prefix + (primul + k); the labels added beyond
// them prefixPeste + (k + 1).
class GrilaLinii {
public:
    GrilaLinii(TQRBand* banda, const QString& prefix, int primul, int proiectate, const QString& prefixPeste,
               double stanga, double sus, double latime, double pas, double puncte = 7, int coloane = 3);

    // One label per line, in order; labels are added when there are more
    // lines than labels; the labels left over are emptied.
    void Umple(const std::vector<LinieDetaliu>& linii);
    // Every caption empty.
    void Goleste();
    // The labels from k on are hidden, those before shown.
    void ArataPrimele(int k);

    TQRLabel* Eticheta(int k) const { return etichete_.at(size_t(k)); }
    int Numar() const { return int(etichete_.size()); }
    // The bottom of the last line of n lines, in mm from the band's top.
    double Jos(int n) const;

private:
    TQRLabel* Adauga(const QString& nume);

    TQRBand* banda_;
    QString prefixPeste_;
    double stanga_, sus_, latime_, pas_, puncte_;
    int coloane_;
    std::vector<TQRLabel*> etichete_;
};

}  // namespace payroll
