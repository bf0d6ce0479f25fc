#pragma once
// The contribution stage of a certificate (TqrStagiuCotizare): the twelve
// months of the window with their days and base, the daily average they
// give, the certificate's code and days, and each payer's days x average x
// percent = amount. One band, filled from Date before it prints; the
// window printed is the one given, moved in memory for a continuation.
#include "platform/report/QuickRep.h"
#include "timesheet/MedieCm.h"

#include <QDate>
#include <array>

namespace timesheet {

struct DateStagiu {
    QString firma;
    int anul = 0;
    QString nume, prenume, marca, sectia;
    QDate dataAngajarii;
    FereastraCm fereastra{};
    MedieCm medie;
    // The certificate: its heading, the code's description and percent, its
    // days in words.
    QString tip, cod, procent, zile;
    // Days and amounts: employer, BFUNASS, work accident borne by the
    // employer, work accident borne by the fund.
    std::array<int, 4> zilePlatitori{};
    std::array<int64_t, 4> sumePlatitori{};
};

}  // namespace timesheet

class TqrStagiuCotizare : public TQuickRep {
public:
    explicit TqrStagiuCotizare(TComponent* owner = nullptr);
    ~TqrStagiuCotizare() override;

    timesheet::DateStagiu Date;

    TQRBand* Banda;
    TQRLabel *numefirma, *anul, *persoana, *marca, *dataangajarii, *sectia, *baza, *zile, *mediez;
    TQRLabel *tip, *cod, *zilecert;
    std::array<TQRLabel*, 12> luna{}, anulN{}, zl{}, zc{}, bazacm{};
    std::array<TQRLabel*, 4> platitor{};

private:
    TQRLabel* eticheta(const QString& nume, const QString& text, double stanga, double sus, bool aldine = false);
    void completeaza();
};

extern TqrStagiuCotizare* qrStagiuCotizare;
