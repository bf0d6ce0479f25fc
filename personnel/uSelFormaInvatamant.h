#pragma once
// The education levels of the posts statement: the level the posts are
// weighted by (or the whole statement unweighted) and the main level given
// to people without any teaching norm. The choices stay between openings.
#include "platform/ui/Form.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QButtonGroup;

// The six levels in their order: the text and the norm column of personal.
namespace personnel {

struct FormaInvatamant {
    const char* text;
    const char* coloana;
};
extern const FormaInvatamant FormeInvatamant[6];

}  // namespace personnel

class TfSelFormaInvatamant : public TForm {
    Q_OBJECT
public:
    explicit TfSelFormaInvatamant(TComponent* owner = nullptr);
    ~TfSelFormaInvatamant() override;

    QListWidget* ListBox1;     // "Forma invatamant:"
    QButtonGroup* RadioGroup1; // "Forma principala"
    QCheckBox* CheckBox1;      // "Afiseaza statul general"
    QPushButton* Button1;      // "Ok"

    void FormShow() override;
    void ListBox1KeyDown(int& key, int shift);
    void CheckBox1Click();

    // The level chosen in the list (-1 for none) and the main level.
    int FormaAleasa() const;
    int FormaPrincipala() const;
    bool StatGeneral() const;
};

extern TfSelFormaInvatamant* fSelFormaInvatamant;
