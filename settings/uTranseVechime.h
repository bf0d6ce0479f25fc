#pragma once
// The company's seniority bands (transev: from, to, seniority bonus percent,
// days of annual leave), a catalogue editor over tVechime, and the choice in
// the current month's parameters row of the seniority bonus and the
// stability bonus among the bonus types.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"
#include "shell/Ecrane.h"

class QPushButton;

class TfTranseVechime : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfTranseVechime(TComponent* owner = nullptr);

    TDBEdit* panala;
    TDBEdit* procvech;
    TDBEdit* zileco;
    QWidget* panelSporuri;
    TDBLookupComboBox* sporVechime;      // "Spor pentru vechime:"
    TDBLookupComboBox* sporStabilitate;  // "Spor pentru stabilitate:"
    QWidget* etichetaStabilitate;
    QPushButton* faraStabilitate;  // "..."
    QPushButton* Close1;           // "&Inchide"

    // Enter in "zile concediu odihna": the interval check of a new band.
    void zilecoKeyDown(int& key, int shift);
    void faraStabilitateClick();
    void Close1Click();
    void FormCloseQuery(bool& canClose) override;

protected:
    void InainteActiuneProprie() override;
    void DupaActiuneProprie() override;
    void DeschidereProprie() override;
    void InchidereProprie() override;

private:
    Instanta<TfTranseVechime> instanta_;
    // The special-operations hub opens the window through this one.
    Instanta<TForm> ecran_{FerestreDeSetari.TranseVechime, this};
};

extern TfTranseVechime* fTranseVechime;
