#pragma once
// The hierarchical grades that functions and salary-grid rows name by
// id_treapta.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"

class TfTrepteIerarhice : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfTrepteIerarhice(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

private:
    Instanta<TfTrepteIerarhice> instanta_;
    Instanta<TForm> ecran_{FerestreDeSetari.TrepteIerarhice, this};
};

extern TfTrepteIerarhice* fTrepteIerarhice;
