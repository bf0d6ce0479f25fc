#pragma once
// The catalogue hub ("Operatii banca date" of the main window): tiles that
// open the catalogue editors, the employee screens that work one section
// at a time, the organisation structure and the salary raise of 2010. For
// universities (salary type 3) the salary grid stands instead of the
// piece-work operations and the organisation chart's tile is an inert "-".
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfOperatiiBancaDate : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfOperatiiBancaDate(TComponent* owner = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The main window knows the hub only as a form.
    Instanta<TForm> instanta_;
};
