#pragma once
// The validator's errors of a declaration 112 ("Erori declaratie 112"), one
// a line, the persons named; the generation fills the list and shows it.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QListWidget;

class TfErori : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfErori(TComponent* owner = nullptr);

    QListWidget* erori;

    void eroriKeyDown(int& key, int shift);

private:
    Instanta<TfErori> instanta_;
};

extern TfErori* fErori;
