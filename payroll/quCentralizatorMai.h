#pragma once
// The summary of the payroll sheets of May 2011 of a school whose month is
// split in two company schemas: one line per row of the second part's
// summary, with the first part's figures of the same section beside them,
// and the totals of both.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <array>
#include <cstdint>

class TqrCentralizatorMai : public TQuickRep {
public:
    explicit TqrCentralizatorMai(TComponent* owner = nullptr);
    ~TqrCentralizatorMai() override;

    // The first part's summary rows by section (their columns as the
    // server's texts), read by the run before the report shows.
    QHash<QString, QHash<QString, QString>> PrimaParte;

    // The first part's totals over the printed lines: hours, salary worked,
    // penalties, increases, hourly pay, cumulation, allowances, gross, base.
    enum Total { Orelucrate, Seflucrat, Penalizari, Majorari, Plora, Cumul, Sporuri, Salbrut, Salbaza };
    std::array<int64_t, 9> Totaluri{};
    void ZeroTotaluri() { Totaluri.fill(0); }

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand2BeforePrint(bool& PrintBand);
    void QRBand3BeforePrint(bool& PrintBand);

    TQRBand *QRBand1, *QRBand4, *QRBand2, *QRBand3, *QRBand5;
    TQRLabel *numefirma, *QRLabel119, *certifica, *QRLabel75, *QRLabel76, *QRLabel77;
    TQRSysData* Datal;
    // The line's first part and the totals, in the order of Total.
    std::array<TQRLabel*, 9> linie{}, total{};
};

extern TqrCentralizatorMai* qrCentralizatorMai;

// Reads the first part of the month from its schema (already checked and
// quoted) and shows the summary over extra_dm's qCentralizator, open on the
// second part's rows. A schema without the summary function fails here,
// before the report shows.
void PrevizualizeazaCentralizatorMai(const QString& schemaPrimaParte);
