#pragma once
// What every window of the program shares of its looks: the background
// colour and the opacity from the settings, the main window's banner into
// which a window writes its caption, and the show/activate/close behaviour
// of dialogs (the fade).
#include "platform/ui/Form.h"
#include "platform/ui/LedMatrix.h"

// Background colour of the windows (red + 256 green + 65536 blue).
extern int CuloareFundal;
// Opacity of the dialogs, 0..255; 255 means no blending.
extern unsigned char AlphaFerestre;
// The main window's banner; null until the main window exists.
extern TLedMatrix* BanerPrincipal;

QColor CuloareDinValoare(int valoare);
// Writes a caption into the banner (when there is one).
void ScrieBaner(const QString& text);

// A dialog with the program's looks: on show the blend value starts at 0,
// blending is on when AlphaFerestre is not 255, the colour is CuloareFundal
// and the caption goes into the banner; activation fades in, closing fades
// out. Windows override FormShow etc. and call these first.
class TDialogKelbo : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;

protected:
    // The keys of a pick list: Enter closes with OK, Esc with Cancel (both
    // consumed); any other key is left to the control.
    void TasteAlegere(int& key);
};
