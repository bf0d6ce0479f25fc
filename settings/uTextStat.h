#pragma once
// The statement signatories (PentruDeclaratii 0) or the one person
// responsible for the declarations (1), chosen from the employees the
// caller has filtered, and the certification text printed instead of the
// signatories (text_stat.txt, and the month's parametri.text).
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDBGrid;

class TfTextStat : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfTextStat(TComponent* owner = nullptr);

    // Set by the caller before showing: 0 signatories, 1 declarations.
    int PentruDeclaratii = 0;

    QLabel* titlu;
    TDBGrid* personal;    // left: the employees offered
    TDBGrid* selectati;   // right: the persons chosen (qTextStat)
    QPushButton* adauga;  // ">>"
    QPushButton* scoate;  // "<<"
    QPlainTextEdit* text;
    QPushButton* inchide;  // the close button, top right

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void adaugaClick();
    void scoateClick();
    void inchideClick();
    void personalKeyDown(int& key, int shift);
    void selectatiKeyDown(int& key, int shift);

    // The list the buttons act on: the last one under the mouse pointer
    // (the left one until the pointer has been over either), for the run.
    static bool UltimaListaStanga;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void redeschide();
    bool parametriiVizibili_ = false;
    Instanta<TfTextStat> instanta_;
};

extern TfTextStat* fTextStat;
