#pragma once
// The login dialog: the database user and password, asked when the local
// server does not trust the workstation. The name is remembered in the
// settings; the password stays only in the dialog.
#include "shell/uAspect.h"

#include <QLabel>
#include <QLineEdit>

class TQuenorButton;

class TfLogin : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfLogin(TComponent* owner = nullptr);

    QLineEdit* nume;
    QLineEdit* pass;
    TQuenorButton* QuenorButton2;  // "Intra"
    TQuenorButton* QuenorButton1;  // "Renunta"
    // What to type, shown when the settings point at the local cluster
    // that run.sh keeps (whose superuser needs no password).
    QLabel* indiciu;

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void QuenorButton1Click();
    void QuenorButton2Click();
};

extern TfLogin* fLogin;
