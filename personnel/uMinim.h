#pragma once
// The minimum hierarchy coefficients of the national collective labour
// agreement for 2007-2010, each with the minimum salary it gives at the
// current month's minimum wage: an information window with one HTML
// viewer, its document made anew at every showing.
#include "platform/ui/Form.h"
#include "platform/ui/Instanta.h"

class QTextBrowser;

class TfMinim : public TForm {
    Q_OBJECT
public:
    explicit TfMinim(TComponent* owner = nullptr);

    QTextBrowser* html;

    // The document for the month's salminim.
    void FormShow() override;
    // Esc closes.
    void FormKeyDown(int& key, int shift) override;

    // The document for a minimum wage of `salMinim` whole lei; each
    // minimum salary is the whole-lei part of the exact product.
    static QString Document(long long salMinim);
    // The month's minimum wage, its whole lei.
    static long long SalariulMinim();

private:
    Instanta<TfMinim> instanta_;
};

extern TfMinim* fMinim;
