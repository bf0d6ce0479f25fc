#pragma once
// The work-point picker: the chosen work point is the current row of
// tPuncteLucru, which the picker neither opens nor moves.
#include "shell/SelectieGrila.h"
#include "platform/ui/Instanta.h"

class TfSelPunctLucru : public TSelectieGrila {
    Q_OBJECT
public:
    explicit TfSelPunctLucru(TComponent* owner = nullptr);

private:
    Instanta<TfSelPunctLucru> instanta_;
    Instanta<TForm> alegere_;
};

extern TfSelPunctLucru* fSelPunctLucru;
