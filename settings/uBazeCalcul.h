#pragma once
// The bonus calculation bases: which bonuses are added together before a
// bonus's percentage applies. The composition of the base under the cursor
// is edited in a panel that opens below the name.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

#include <initializer_list>

class QPushButton;
class TDBLookupListBox;

class TfBazeCalcul : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfBazeCalcul(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    QPushButton* Button1;               // "Componenta"
    QWidget* Panel1;                    // the composition
    TDBLookupListBox* DBLookupListBox1; // the bonuses still available
    TDBLookupListBox* DBLookupListBox2; // the bonuses of the base
    QPushButton* sb1;                   // ">>"
    QPushButton* sb2;                   // "<<"
    QPushButton* sb3;                   // "Verifica corectitudinea !"
    bool ComponentaDeschisa = false;

    void Button1Click();
    void sb1Click();
    void sb2Click();
    void sb3Click();
    void DBLookupListBox1KeyDown(int& key, int shift);
    void DBLookupListBox2KeyDown(int& key, int shift);

protected:
    void DeschidereProprie() override;
    void DupaDeschidere() override;
    void DupaActiuneProprie() override;
    void InchidereProprie() override;

private:
    // The two lists follow the base under the cursor and the selected bonus.
    void ReimprospateazaListele();
    void AsazaComponenta(bool deschisa);
    // The keys of a composition list: its own keys run the action, Esc
    // closes the composition.
    void TastaCompozitie(int& key, std::initializer_list<int> taste, void (TfBazeCalcul::*actiune)());

    // The global of the data module's events, which know the window only as a form.
    Instanta<TForm> instanta_;
};

// True when the bonus reaches itself through the chain of bases: its base
// holds a bonus whose base holds ... the bonus again. Reads the saved rows.
bool LegaturaCirculara(int idSpor);
