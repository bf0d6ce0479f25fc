#pragma once
// The annex 1.2 menu ("Listare anexa 1.2."), shown while the annex tables
// hold the declaration just read back: section A and section C print every
// person of their table; section B opens the person picker, whose two
// buttons print the two section-B pages of every ticked person, to the
// preview or straight to the printer.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QPushButton;

class TfAnexa12 : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfAnexa12(TComponent* owner = nullptr);

    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *j2;

    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
    void JvXPButtonKeyDown(int& key, int shift);

    // The pages of section B of the persons ticked in the picker, in the
    // order of tAsiguratb: the preview, or the printer.
    static void ListeazaSectiuneaB(bool laImprimanta);

private:
    Instanta<TForm> instanta_;
};

extern TForm* fAnexa12;
