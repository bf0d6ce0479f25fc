#pragma once
// The meal-ticket hub: the ticket screen of a section, the distribution
// lists of the settlement and of the advance, the bulk generation and
// cancellation of series, the compensated tickets, the ticket counts per
// person and per section. Also the series range dialog (TfSerii).
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"
#include "shell/uAspect.h"

class QLineEdit;
class QPushButton;

class TfSerii : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSerii(TComponent* owner = nullptr);
    ~TfSerii() override;
    QLineEdit *dela, *panala;
    QPushButton *JvXPButton1, *JvXPButton2;  // "&De acord", "Re&nunta"
    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    // OK only for two series of digits.
    void JvXPButton1Click();
};
extern TfSerii* fSerii;

class TfTicheteEcran : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfTicheteEcran(TComponent* owner = nullptr);

    // The sections and persons chosen for a bulk operation (at most one of
    // the two holds ids).
    QList<int> SectiiAlese, PersoaneAlese;

    // Every tile first asks the advance hub's right.
    void QuenorButtonClick(int i) override;
    void ListeazaTichete();
    // False when the section picker was cancelled.
    bool SelecteazaPersoane();
    void Genereaza(bool avans);
    void Anuleaza(bool avans);
    void BorderouNumarTichete();
    void BorderouSumeCompensate();
    void CentralizatorTichete();

private:
    Instanta<TForm> instanta_;
};

// The distribution list's statement for a section: the settlement tickets,
// or the advance tickets carried in numartichete.
QString TextListaTichete(bool avans);
