#pragma once
// The personnel submenu ("Personal" of the main window): seven tiles that
// open the personnel screens working on a section or on the whole company.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfEPersonal : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfEPersonal(TComponent* owner = nullptr);


private:
    // The main window knows the submenu only as a form.
    Instanta<TForm> instanta_;
};
