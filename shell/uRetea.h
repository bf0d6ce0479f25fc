#pragma once
// The server settings: host, port and database of the connection, offered
// after a failed connection. Only "Accepta" changes the settings.
#include "shell/uAspect.h"

#include <QLineEdit>

class TQuenorButton;

class TfRetea : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfRetea(TComponent* owner = nullptr);

    QLineEdit* gazda;
    QLineEdit* port;
    QLineEdit* bazadedate;
    TQuenorButton* QuenorButton2;  // "Accepta"
    TQuenorButton* QuenorButton1;  // "Renunta"

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void QuenorButton1Click();
    void QuenorButton2Click();
};

extern TfRetea* fRetea;
