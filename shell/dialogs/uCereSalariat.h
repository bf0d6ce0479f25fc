#pragma once
// The employee picker: ticks the employees of dm's tPersonal (as the caller
// filtered it), or the insured persons of declaration 112 with the two
// print buttons of its annex.
#include "platform/ui/Form.h"
#include "shell/dialogs/ControaleDialog.h"

#include <functional>

class QLabel;
class QPushButton;

class TfCereSalariat : public TForm {
    Q_OBJECT
public:
    explicit TfCereSalariat(TComponent* owner = nullptr);
    ~TfCereSalariat() override;

    // false: the employees of tPersonal; true: the insured persons of
    // declaration 112 (extra_dm tAsiguratb), printed from here.
    bool ModDeclaratie112 = false;

    TListaBife* jclb;
    QLabel* Label1;
    QPushButton* listeaza1;  // "Listeaza sectiunea B.C."
    QPushButton* listeaza;   // "Listeaza direct la imprimanta"

    // The printing of the annex belongs to declaration 112, which puts its
    // two routines here.
    std::function<void()> ListeazaSectiuneaBC;
    std::function<void()> ListeazaDirect;

    void FormShow() override;
    void jclbKeyDown(int& key, int shift);
    void listeaza1KeyDown(int& key, int shift);
    void listeaza1Click();
    void listeazaClick();

    // The tick of the line of the caller's i-th row (held at the last line).
    bool Bifat(int linie) const { return jclb->Bifat(linie); }
    // The ids of the ticked persons (personal, or asiguratb in mode 1).
    QList<int> PersoaneSelectate() const { return jclb->IdBifate(); }
};

extern TfCereSalariat* fCereSalariat;
