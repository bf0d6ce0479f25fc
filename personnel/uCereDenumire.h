#pragma once
// The name dialog of the organisation structure: the caller writes the
// starting text into Edit1, shows the dialog modally and, on OK, reads the
// name. What is typed becomes capitals; an empty name is not taken.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLineEdit;
class QPushButton;

class TfCereDenumire : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCereDenumire(TComponent* owner = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancel

    // The name typed, without the blanks around it.
    QString Denumire() const;

    void FormShow() override;
    // Esc closes with mrCancel.
    void FormKeyDown(int& key, int shift) override;
    // OK: closes with mrOk unless the name is empty.
    void BitBtn1Click();

private:
    Instanta<TfCereDenumire> instanta_;
};

extern TfCereDenumire* fCereDenumire;
