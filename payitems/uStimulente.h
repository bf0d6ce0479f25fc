#pragma once
// The bonuses of the month ("Stimulente"): each employee's bonus of one
// section, and, when bonuses go with the advance, its contributions, tax
// and net worked out as the gross is left.
#include "payitems/EcranSuma.h"

class TfStimulente : public payitems::TEcranSuma {
    Q_OBJECT
public:
    explicit TfStimulente(TComponent* owner = nullptr);

    void FormShow() override;
    void JvgShadow1ControlExit() override;
};
