/*
 * Asks for an education level, a main level and whether the general statement is wanted, and hands
 * the answers back as indexes and a flag. FormeInvatamant feeds both the list and the radio
 * buttons, so a list row and a radio id index the same table. The caller reads the getters after
 * the window ends with mrOk.
 */
#include "personnel/uSelFormaInvatamant.h"

#include "platform/core/Application.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace personnel;

TfSelFormaInvatamant* fSelFormaInvatamant = nullptr;

// The order matters: index 3 is "Invatamant liceal" with normaliceal, as list row and as radio id
// alike. Another level means changing the size here and in the header, and the constructor's loop
// bound.
const FormaInvatamant personnel::FormeInvatamant[6] = {
    {"Invatamant prescolar", "normaprescolar"},     {"Invatamant primar", "normaprimar"},
    {"Invatamant gimnazial", "normagimnazial"},     {"Invatamant liceal", "normaliceal"},
    {"Invatamant profesional", "normaprofesional"}, {"Invatamant postliceal", "normapostliceal"},
};

TfSelFormaInvatamant::TfSelFormaInvatamant(TComponent* owner) : TForm(owner, QStringLiteral("fSelFormaInvatamant"))
{
    fSelFormaInvatamant = this;
    SetCaption(QStringLiteral("Forma invatamant"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Forma invatamant:"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const FormaInvatamant& f : FormeInvatamant)
        ListBox1->addItem(QString::fromLatin1(f.text));
    ListBox1->setCurrentRow(-1);
    LegaTaste(ListBox1, [this](int& key, int shift) { ListBox1KeyDown(key, shift); });
    layout->addWidget(ListBox1);
    auto* grup = new QGroupBox(QStringLiteral("Forma principala"), this);
    auto* g = new QVBoxLayout(grup);
    RadioGroup1 = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(FormeInvatamant[i].text), grup);
        RadioGroup1->addButton(r, i);
        g->addWidget(r);
    }
    // With one button checked from the start, the exclusive group keeps one checked, so checkedId
    // stays within 0..5.
    RadioGroup1->button(3)->setChecked(true);
    layout->addWidget(grup);
    CheckBox1 = new QCheckBox(QStringLiteral("Afiseaza statul general"), this);
    layout->addWidget(CheckBox1);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setAutoDefault(false);
    layout->addWidget(Button1);
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
}

TfSelFormaInvatamant::~TfSelFormaInvatamant()
{
    // A later instance may have put itself in the pointer, which must then survive this one.
    if (fSelFormaInvatamant == this)
        fSelFormaInvatamant = nullptr;
}

void TfSelFormaInvatamant::FormShow()
{
    ListBox1->setEnabled(!CheckBox1->isChecked());
    if (ListBox1->isEnabled())
        ListBox1->setFocus();
    else
        CheckBox1->setFocus();
}

void TfSelFormaInvatamant::CheckBox1Click() { ListBox1->setEnabled(!CheckBox1->isChecked()); }

void TfSelFormaInvatamant::ListBox1KeyDown(int& key, int)
{
    // Enter accepts even with no row chosen, so mrOk does not promise a level.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        SetModalResult(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

// Disabling the list does not clear its row, so a level can come back even when StatGeneral is
// true; ask that one first.
int TfSelFormaInvatamant::FormaAleasa() const { return ListBox1->currentRow(); }
int TfSelFormaInvatamant::FormaPrincipala() const { return RadioGroup1->checkedId(); }
bool TfSelFormaInvatamant::StatGeneral() const { return CheckBox1->isChecked(); }
