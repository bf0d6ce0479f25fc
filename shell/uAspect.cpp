/*
 * Keeps the shared look settings and applies them to dialogs: FormShow makes a blended window
 * invisible, and FormActivate then fades it in to AlphaFerestre.
 */
#include "shell/uAspect.h"

int CuloareFundal = 0xFFFFFF;
unsigned char AlphaFerestre = 255;
TLedMatrix* BanerPrincipal = nullptr;

QColor CuloareDinValoare(int valoare)
{
    // Red is the lowest byte: 0x102030 gives red 0x30, green 0x20, blue 0x10.
    return QColor(valoare & 0xFF, (valoare >> 8) & 0xFF, (valoare >> 16) & 0xFF);
}

void ScrieBaner(const QString& text)
{
    if (BanerPrincipal)
        BanerPrincipal->SetText(text);
}

void TDialogKelbo::FormShow()
{
    AlphaBlendValue = 0;
    AlphaBlend = AlphaFerestre != 255;
    if (AlphaBlend)
        setWindowOpacity(0);
    SetColor(CuloareDinValoare(CuloareFundal));
    ScrieBaner(Caption());
}

void TDialogKelbo::FormActivate() { FadeIn(AlphaFerestre); }

void TDialogKelbo::FormClose(TCloseAction&) { FadeOut(); }

void TDialogKelbo::TasteAlegere(int& key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        SetModalResult(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}
