#pragma once
// The company chooser ("Monitor Firme"): lists the companies, adds one with
// its schema, deletes one with its schema, and chooses the one to work on.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QuenorGrid;
class TQuenorButton;

class TfMonitor : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfMonitor(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    TQuenorButton* j1;  // "Firma noua (INS)"
    TQuenorButton* j2;  // "Salarizare pentru firma selectata (ENTER)"
    TQuenorButton* j3;  // "Sterge firma (DEL)"
    TQuenorButton* j4;  // closes
    QLabel* Paxtor;
    // Under the list: what to do with a company that has no name yet.
    QLabel* Indiciu;

    void FormShow() override;
    void dbgKeyDown(int& key, int shift);
    void j1KeyDown(int& key, int shift);
    void j1Click();
    void j2Click();
    void j3Click();
    void j4Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private Q_SLOTS:
    void ArataIndiciu();

private:
    Instanta<TfMonitor> instanta_;
};

extern TfMonitor* fMonitor;
