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

    void QuenorButtonClick(int i) override;
    // F11: the employee hub, for a user the main window lets into
    // "Personal".
    void Action1Execute() override;

    // ---- the tiles, by button (key in brackets) ----
    void QuenorButton1Click();  // [1] "Somaj (A.J.O.F.M.)"
    void QuenorButton2Click();  // [7] "Cumul"
    void QuenorButton3Click();  // [5] "Rectificari": the section picker, then the persons to rectify
    void QuenorButton4Click();  // [3] "Sanatate (C.A.S.S.)"
    void QuenorButton5Click();  // [2] "Pensii(C.N.P.A.S.)"
    void QuenorButton6Click();  // [6] "Fise fiscale"
    void QuenorButton7Click();  // [8] "Declaratia 100/102"
    void QuenorButton8Click();  // [4] "I.T.M."
    void QuenorButton9Click();  // [9] "Declaratie unica 112"

private:
    // The main window knows the menu only as a form.
    Instanta<TForm> instanta_;
};
