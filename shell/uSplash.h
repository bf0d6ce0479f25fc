#pragma once
// The start-up window: the product's picture and a progress bar while the
// windows and data modules are created.
#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>

class TfSplash : public TForm {
    Q_OBJECT
public:
    explicit TfSplash(TComponent* owner = nullptr);

    QLabel* Image1;
    QProgressBar* bara;
    QLabel* Label1;

    // The percentage under the bar: Position * 100 / Maximum, whole.
    void baraChange();
    void PanaLa(int pas);  // the bar at step `pas`, if it is not past it
};

extern TfSplash* fSplash;
