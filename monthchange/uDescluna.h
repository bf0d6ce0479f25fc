#pragma once
// The month change's window ("Deschidere luna"): names the month that
// closes and the one that opens; "De acord" takes the backup, runs the
// change in one transaction with its steps and bar on screen, and switches
// the workstation to the new month; a failure leaves the company in the
// closing month and says which step failed.
#include "monthchange/DeschidereLuna.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfDescluna : public TDialogKelbo, public monthchange::Progres {
    Q_OBJECT
public:
    explicit TfDescluna(TComponent* owner = nullptr);

    QProgressBar* pb;
    QLabel* Label1;  // "Se inchide luna ..."
    QLabel* Label2;  // "Se deschide luna ..."
    QLabel* Label3;  // the step that runs
    QLabel* label_salvare;
    QPushButton* j1;  // "&De acord"
    QPushButton* j2;  // "Re&nunta"

    int LunaNoua = 0;
    int AnulNou = 0;

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void j1Click();
    void j2Click();

    // The bar and the caption of the run.
    void Pas(const QString& eticheta, int unitati) override;
    void Avans() override;

private:
    // False when the backup failed and the clerk chose not to go on.
    bool Salvare();
    // The workstation's datasets, the parameters row and the main window's
    // captions on the company's month, whatever the run did.
    void Curatenie();
    bool ruleaza_ = false;
    Instanta<TForm> instanta_;
};
