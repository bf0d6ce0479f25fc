#pragma once
// The payment document editor ("Ordin de plata / Foaie de varsamant") over
// the current row of dm's topeuri, the date picker of the payment-day list
// and that list ("Borderou de plati").
#include "shell/RaportTabel.h"
#include "shell/uAspect.h"

#include <QDate>

class QCalendarWidget;
class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TZQuery;

class TfOpeuri : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfOpeuri(TComponent* owner = nullptr);
    ~TfOpeuri() override;

    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9;
    TDBCheckBox* DBCheckBox1;
    QPushButton *JvXPButton1, *JvXPButton2;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    // "&De acord": the document saved; "Re&nunta": its changes dropped (a
    // new document disappears).
    void JvXPButton1Click();
    void JvXPButton2Click();
};

extern TfOpeuri* fOpeuri;

class TfSelData : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelData(TComponent* owner = nullptr);
    ~TfSelData() override;

    QCalendarWidget* mc1;
    QPushButton *j1, *j2;

    void FormShow() override;
};

extern TfSelData* fSelData;

// The company's pay day of the open month (pay in the month) or of the
// next one; today when that day does not exist.
QDate ZiuaLichidarii(int ziua, bool inLuna, int luna, int an, const QDate& azi);

class TqrBorderouOPFV : public RaportTabel {
public:
    TqrBorderouOPFV();
    ~TqrBorderouOPFV() override;
    TQRLabel *data, *QRLabel17, *cui, *cont, *felNumar;
    TZQuery* q;
    // Opens the documents of that day and fills the head.
    void Pregateste(const QDate& zi);
};

extern TqrBorderouOPFV* qrBorderouOPFV;
