#pragma once
// The persons whose declarations are to be rectified ("Persoane de
// rectificat"): the employees of the section chosen on the left, the
// persons on the list on the right; "&>>" puts an employee on the list (or
// edits his entry), "&<<" takes him off with his certificates' marks.
#include "shell/uAspect.h"

class QPushButton;
class QuenorGrid;

class TfPersRec : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPersRec(TComponent* owner = nullptr);
    ~TfPersRec() override;

    QuenorGrid* dbgPersoane;     // "Persoane existente"
    QuenorGrid* dbgRectificari;  // "Persoane de rectificat"
    QPushButton *JvXPButton1, *JvXPButton2, *JvgButton1;  // "&>>", "&<<", close

    void FormShow() override;
    void JvXPButton1Click();
    void JvXPButton2Click();
};

extern TfPersRec* fPersRec;
