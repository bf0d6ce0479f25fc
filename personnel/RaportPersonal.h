#pragma once
// What the printed sheets and statements of the personnel records share:
// layouts drawn in screen pixels, labels and fields placed on a band, the
// month caption, the payroll kind of the current month and the lines of a
// person's allowances and deductions for one month.
#include "platform/core/Currency.h"
#include "platform/report/QuickRep.h"
#include "shell/BenziRaport.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace personnel {

// A length of a layout drawn in pixels of a 96 dpi screen, in millimetres.
inline double Px(double pixeli) { return pixeli * 25.4 / 96; }

// A fixed caption; left and top in mm.
TQRLabel* TextRaport(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                     double puncte = 8, bool ingrosat = false);
// A value of the row (a field or an expression) in a box of fixed width.
TQRExpr* ValoareRaport(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                       double latime, TAlignment aliniere = taRightJustify, double puncte = 8,
                       const QString& masca = QString());
// A label of fixed width whose text the code sets.
TQRLabel* CasetaRaport(TQRBand* banda, const QString& nume, double stanga, double sus, double latime,
                       TAlignment aliniere = taLeftJustify, double puncte = 8);
// "Pagina:" and the page number, centred on the band.
void PaginaRaport(TQuickRep* raport, TQRBand* subsol);
// "Listat la " and the date and time of printing.
TQRSysData* ListatLaRaport(TQRBand* banda, double stanga, double sus);

// "Ianuarie - 2010".
QString LunaSiAnul(int luna, int anul);
// The payroll kind (parametri.tipsalarizare) of the current month; 0 when
// the month has no parameters.
int TipSalarizareLunii();
// The company's name as the statements print it.
QString NumeFirma();
QString CampFirma(const char* camp);

// One line of a person's allowances or deductions of a month.
struct LiniePersoana {
    QString denumire;
    Currency procent;
    int modcalcul = 0;
    int nrore = 0;
    Currency sumastat;
    Currency sumai;
    int id = 0;
};

// The values of a month row that value its lines.
struct RandLuna {
    int idpers = 0;
    int luna = 0, anul = 0;
    Currency orelucrate, orepezi, tarifar, tipcadru, sumaacord;
};
// calcul_sporuri for a person and month with the row's values.
std::vector<LiniePersoana> SporuriLuna(const RandLuna& r);
// calcul_retineri for a person and month: the net and the amounts of the row.
std::vector<LiniePersoana> RetineriLuna(int idpers, int luna, int anul, Currency tarifar, Currency salbaza,
                                        Currency salbrut, Currency salnet);

// A whole number as the sheets print it (rounded half away from zero).
QString Intreg(Currency c);

// A column of the wide statements: a heading over several columns (the same
// text on neighbouring columns makes one heading), its own heading, the
// lines of a detail cell (fields or expressions) and what the footers and
// the summary sum under each line.
struct ColoanaStat {
    QString grup;
    QString cap;
    QStringList linii;
    QStringList totaluri;
    double latime;
    QString nume;  // of the detail cell; its k-th line is nume + "_k"
    TAlignment aliniere = taRightJustify;
};

// A right-aligned column whose footers sum each of its lines.
ColoanaStat ColoanaCuSume(const QString& grup, const QString& cap, const QStringList& linii, double latime,
                          const QString& nume);

// The headings of the columns from `stanga`, `sus` mm down the band: the
// group headings on a line of `inaltimeGrup` mm, framed, the column
// headings under them, framed, down to the band's bottom.
void CapeteStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double sus,
                double inaltimeGrup, double puncte);
// The same headings after a framed running-number heading `text` of
// `latimeNr` mm at the band's left edge.
void CapeteStatNumerotate(TQRBand* banda, const std::vector<ColoanaStat>& coloane, const QString& nume,
                          const QString& text, double latimeNr, double sus, double inaltimeGrup, double puncte);
// The detail cells, one line every `rand` mm.
void DetaliuStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double rand, double puncte);
// The sums of a footer or the summary, named prefix + the cell's name.
void TotaluriStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double sus, double rand,
                  double puncte, const QString& prefix);

}  // namespace personnel
