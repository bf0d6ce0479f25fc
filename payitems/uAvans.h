#pragma once
// The advance menu ("Avans" of the main window): the advance entry of a
// section, the advance statement and payslips of the ticked sections, the
// company's advance summary and the holiday-pay advance statement.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfAvans : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfAvans(TComponent* owner = nullptr);

    void QuenorButton1Click();
    void QuenorButton2Click();
    void QuenorButton3Click();
    void QuenorButton4Click();
    void QuenorButton5Click();

private:
    Instanta<TForm> instanta_;
};

// Opens qrAvans on a section's advances (those of 0 too when the month's
// parameters say so), in the order SortareListe asks for.
void DeschideAvansuriSectie(int idsectie);
// The advance statement of the section on which tSectii stands.
void ArataStatAvans(int idsectie, const QString& denumire);
// The advance payslips of a section.
void ArataFluturasiAvans(int idsectie);
// Whether the statement prints the base-rate column (app.ini
// tarifar_pe_avans, "1" when missing).
bool TarifarPeAvans();
