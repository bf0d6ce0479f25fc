#pragma once
// The catalogue hub ("Operatii banca date" of the main window): tiles that
// open the catalogue editors, the employee screens that work one section
// at a time, the organisation structure and the salary raise of 2010.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfOperatiiBancaDate : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfOperatiiBancaDate(TComponent* owner = nullptr);

    void FormActivate() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The main window knows the hub only as a form.
    Instanta<TForm> instanta_;
};
