#pragma once
// "Coduri boli ...": the disease codes of one kind (medico-surgical
// urgencies or infecto-contagious diseases) to pick from; Enter or a double
// click picks the current one (OK), Esc goes back (Cancel). The caller reads
// `cod` of dm's tCoduriBoli after OK.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class TDBGrid;

class TfSelCoduriBoli : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelCoduriBoli(TComponent* owner = nullptr);
    ~TfSelCoduriBoli() override;

    // true: the urgencies; false: the infecto-contagious diseases.
    bool TipCoduri = false;
    TDBGrid* dbg;

    void FormShow() override;
    void dbgKeyDown(int& key, int shift);

private:
    Instanta<TfSelCoduriBoli> instanta_;
};

extern TfSelCoduriBoli* fSelCoduriBoli;
