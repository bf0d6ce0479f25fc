#pragma once
// "Verificare/corectare date": seven fixed repairs of the current company,
// one button each; the dialog stays open for the next.
#include "shell/uAspect.h"

#include <array>

class QPushButton;
class QToolButton;

class TfIntegritate : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfIntegritate(TComponent* owner = nullptr);
    ~TfIntegritate() override;

    // JvXPButton[1..7]; [0] is unused.
    std::array<QPushButton*, 8> JvXPButton{};
    QToolButton* j4;

    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
    void JvXPButton4Click();
    void JvXPButton5Click();
    void JvXPButton6Click();
    void JvXPButton7Click();
    void JvXPButton1KeyDown(int& key, int shift);
    void j4Click();

private:
    // The repair runs for an administrator (or without a login); its error
    // is shown, the dialog stays open.
    void Repara(const std::function<void()>& lucru);
};
