#pragma once
// The list of the month's transfers ("Lista viramente"): the employer's
// contributions line by line with rate, base and amount, what was withheld
// from employees, collaborators and agreements, the deductions of the month
// (one detail line each, from dm's qManevra) and the grand total.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <optional>

class TqrViramente : public TQuickRep {
public:
    TqrViramente();
    ~TqrViramente() override;

    // The label of that name (captions set by the writers).
    TQRLabel* L(const QString& nume) const { return etichete_.value(nume); }
    void Pune(const QString& nume, const QString& text);
    void Pune(const QString& nume, long long valoare) { Pune(nume, QString::number(valoare)); }
    void Arata(const QString& nume, bool vizibil);

    int TotalRetineriTiparite = 0;
    int TotalReportat = 0;
    // A list without deduction rows (the cumulation of several payrolls)
    // gives their total here: no detail line prints, "TOTAL RETINERI"
    // shows it, and TotalReportat already holds it.
    std::optional<long long> RetineriDate;

private:
    TQRLabel* Eticheta(TQRBand* b, const QString& nume, const QString& text, double x, double y, bool dreapta = false,
                       double latime = 18);
    QHash<QString, TQRLabel*> etichete_;
};

extern TqrViramente* qrViramente;
