#pragma once
// The looks: the opacity of the dialogs (at once, for every dialog shown
// afterwards), the background colour of the windows, the main window's
// background picture and how it is drawn, and the monthly theme picture.
// Colour, picture and theme take effect at the next start.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QColor>
#include <functional>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QSlider;
class TQuenorButton;

class TfAspectTematici : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfAspectTematici(TComponent* owner = nullptr);

    QSlider* slider;      // 0..100, the opacity less 155
    QProgressBar* meter;  // "Adancime alpha"
    QRadioButton* Fill;
    QRadioButton* Strech;
    QCheckBox* FundalImplicit;  // "Fundal implicit": the monthly theme
    TQuenorButton* Culori;
    TQuenorButton* Fundal;
    TQuenorButton* Aplica;
    TQuenorButton* Implicite;
    TQuenorButton* Renunta;

    // The window's colour (red + 256 green + 65536 blue), stored by "Aplica".
    int Culoare() const { return culoare_; }

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void sliderChange(int pozitie);
    void CuloriClick();
    void FundalClick();
    void AplicaClick();
    void ImpliciteClick();
    void RenuntaClick() { Close(); }

    // The colour dialog (preset with the stored colour; false when
    // cancelled) and the picture dialog (the file chosen, empty when
    // cancelled). Tests put their own here.
    static std::function<bool(QColor& culoare)> DialogCulori;
    static std::function<QString()> DialogFundal;

private:
    void coloreaza(int culoare);
    int culoare_ = 0xFFFFFF;
    Instanta<TfAspectTematici> instanta_;
};

extern TfAspectTematici* fAspectTematici;
