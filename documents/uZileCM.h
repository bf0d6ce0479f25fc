#pragma once
// The days and the first day of a holiday request; it keeps what was typed
// last for the next request.
#include "platform/ui/Form.h"
#include "platform/ui/Instanta.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfZileCM : public TForm {
    Q_OBJECT
public:
    explicit TfZileCM(TComponent* owner = nullptr);

    QLabel *Label1, *Label2;
    QLineEdit* co;    // "Zille concediu odihna"
    QLineEdit* data;  // "incepand cu data de(zi-luna-an)", dd/mm/yyyy
    QPushButton* b;

    // Enter in co moves to data; Enter in data closes.
    void coKeyDown(int& key, int shift);
    void dataKeyDown(int& key, int shift);
    void bClick();

private:
    Instanta<TfZileCM> instanta_;
};

extern TfZileCM* fZileCM;
