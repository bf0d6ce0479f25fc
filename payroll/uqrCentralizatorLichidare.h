#pragma once
// "Centralizator state lichidare": one line per section (or work point) of
// the month's payroll, with its head count, day and hour counters and the
// sums of the payroll's amounts, then the totals and the signatures. Its
// rows are extra_dm's qCentralizator as the summaries run opened it.
#include "shell/BenziRaport.h"

#include <QHash>

class TqrCentralizatorLichidare : public TQuickRep {
public:
    explicit TqrCentralizatorLichidare(TComponent* owner = nullptr);
    ~TqrCentralizatorLichidare() override;

    TQRBand *Titlu, *Antet, *QRBand1, *QRBand3, *Subsol;
    TQRLabel *numefirma, *QRLabel2, *total;
    TQRSysData* Datal;
    EticheteSemnaturi Semnaturi;

    void QuickRepBeforePrint();
    void QRBand3BeforePrint();

private:
    void Coloane();
    void LiniiSuplimentare();
    // A heading of the title and of the page header; the named ones keep
    // their designed text and font to start every preparation from.
    void Cap(const QString& text, const QString& numeTitlu, const QString& numeAntet, double x, double y, double w,
             bool aldine);

    CeluleProiectate celule_;
    struct CapProiectat {
        TQRLabel* eticheta;
        QString text;
        QFont font;
    };
    QHash<QString, CapProiectat> capete_;
    std::vector<TQRPrintable*> liniaSuplimentara1_, liniaSuplimentara2_, sumarSuplimentar1_, sumarSuplimentar2_;
    int numarCap_ = 0;
};

extern TqrCentralizatorLichidare* qrCentralizatorLichidare;
