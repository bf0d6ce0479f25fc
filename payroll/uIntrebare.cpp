/*
 * Asks which kind of summary report to make, through a modal dialog with a list of radio buttons
 * and two push buttons. The list keeps its buttons in the order they were added, and that position
 * is the answer the caller reads. FormShow hides the choices that do not apply, without changing
 * the positions of the rest.
 */
#include "payroll/uIntrebare.h"

#include "components/ControaleSetari.h"
#include "platform/core/Application.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace payroll;

TfIntrebare* fIntrebare = nullptr;

TRadioLista::TRadioLista(QWidget* parent, const QString& name) : QGroupBox(parent)
{
    setObjectName(name);
    new QVBoxLayout(this);
}

void TRadioLista::Adauga(const QString& text)
{
    auto* b = new QRadioButton(text, this);
    layout()->addWidget(b);
    butoane_ << b;
}

// isHidden tells whether the button itself was hidden, so the count is right even while the dialog
// is not yet on screen, when isVisible would be false for each.
int TRadioLista::Numar() const
{
    int n = 0;
    for (QRadioButton* b : butoane_)
        n += b->isHidden() ? 0 : 1;
    return n;
}

QString TRadioLista::Text(int index) const
{
    return index >= 0 && index < butoane_.size() ? butoane_[index]->text() : QString();
}

// A checked button that has been hidden does not count as a choice; the result is then -1, as when
// nothing is checked.
int TRadioLista::ItemIndex() const
{
    for (int i = 0; i < butoane_.size(); ++i)
        if (butoane_[i]->isChecked() && !butoane_[i]->isHidden())
            return i;
    return -1;
}

void TRadioLista::SetItemIndex(int index)
{
    if (index >= 0 && index < butoane_.size())
        butoane_[index]->setChecked(true);
}

TfIntrebare::TfIntrebare(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fIntrebare")), instanta_(fIntrebare, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    rg1 = new TRadioLista(this, QStringLiteral("rg1"));
    layout->addWidget(rg1);
    auto* butoane = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    j2->setObjectName(QStringLiteral("j2"));
    butoane->addWidget(j1);
    butoane->addWidget(j2);
    layout->addLayout(butoane);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    // Keys go to the widget that has the focus, so the handler is tied to both push buttons and,
    // below, to each radio button.
    for (QWidget* w : {static_cast<QWidget*>(j1), static_cast<QWidget*>(j2)})
        LegaTaste(w, [this](int& key, int shift) { DBEdit1KeyDown(key, shift); });
    // The order must match the constants General, PePuncteLucru and ConcediiAsigurari, which
    // FormShow uses as positions.
    for (const char* text : {"Centralizator &general", "Centralizator general &selectiv",
                             "Centralizator pe tipuri de &personal",
                             "Centralizator pe pun&cte de lucru/surse de finantare", "Centralizator concedii asigurari"})
        rg1->Adauga(QString::fromUtf8(text));
    for (QRadioButton* b : rg1->Butoane())
        LegaTaste(b, [this](int& key, int shift) { DBEdit1KeyDown(key, shift); });
    SagetiInGrup(rg1->Butoane());
    resize(380, 220);
}

// The two flags must be set before the dialog is shown. With PentruSporuri only the first three
// choices remain. The selection returns to General at each showing.
void TfIntrebare::FormShow()
{
    TDialogKelbo::FormShow();
    const QList<QRadioButton*>& b = rg1->Butoane();
    b[PePuncteLucru]->setVisible(!PentruSporuri);
    b[ConcediiAsigurari]->setVisible(!PentruSporuri && CuConcediiAsigurari);
    rg1->SetItemIndex(General);
    b[General]->setFocus();
}

void TfIntrebare::DBEdit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Zeroing the key marks it as used, so the focused control does not act on it as well.
        key = 0;
        j1Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j2Click();
    }
}

void TfIntrebare::j1Click() { SetModalResult(mrOk); }

void TfIntrebare::j2Click() { SetModalResult(mrCancel); }
