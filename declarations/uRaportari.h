#pragma once
// The declarations menu ("Raportari" of the main window): nine tiles to the
// unemployment, pension and health declarations, the labour-inspectorate
// declaration, the rectifications, the fiscal sheets, the cumulation of
// several companies, declaration 112 and the D100/D102 obligations. A tile
// whose window is not in this version says so.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfRaportari : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfRaportari(TComponent* owner = nullptr);

    // F11: the employee hub, for a user the main window lets into
    // "Personal".
    void Action1Execute() override;

    // [5] "Rectificari": the section picker, then the persons to rectify.
    void QuenorButton3Click();

private:
    // The main window knows the menu only as a form.
    Instanta<TForm> instanta_;
};
