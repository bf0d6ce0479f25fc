#pragma once
// The server settings: host, port, user and database of the connection,
// offered after a failed connection or when salarii.xml's connection
// settings cannot be read. Only "Accepta" changes the settings, and only
// with values a connection can use.
#include "shell/uAspect.h"

#include <QLineEdit>

class TQuenorButton;

class TfRetea : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfRetea(TComponent* owner = nullptr);

    QLineEdit* gazda;
    QLineEdit* port;
    QLineEdit* utilizator;
    QLineEdit* bazadedate;
    TQuenorButton* QuenorButton2;  // "Accepta"
    TQuenorButton* QuenorButton1;  // "Renunta"

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void QuenorButton1Click();
    void QuenorButton2Click();

private:
    // The first field that a connection cannot use: says what is wrong,
    // puts the focus there and answers false.
    bool SetariBune();
};

extern TfRetea* fRetea;

// A connection setting of salarii.xml (informatiiutilizator/<nume>) as the
// document holds it; empty when the element is missing.
QString SetareConexiune(const char* nume);
