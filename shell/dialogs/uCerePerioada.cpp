/*
 * Asks for a first and a last month, and optionally a percentage, and closes with mrOk or
 * mrCancel. The constructor builds the controls and binds their keys; each show refills both month
 * lists up to the current month and applies FaraProcent, which must therefore be set before
 * showing. Enter walks the focus along ordine_, Esc cancels, and a click on j1 checks the range
 * before accepting.
 */
#include "shell/dialogs/uCerePerioada.h"

#include "platform/core/Application.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfCerePerioada* fCerePerioada = nullptr;

TfCerePerioada::TfCerePerioada(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCerePerioada"))
{
    fCerePerioada = this;
    SetCaption(QStringLiteral("Calcul prime"));
    setFixedSize(300, 150);
    auto eticheta = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        return l;
    };
    Label1 = eticheta(QStringLiteral("De la luna"), 10, 12);
    luna1 = new QComboBox(this);
    luna1->setObjectName(QStringLiteral("luna1"));
    luna1->setGeometry(100, 8, 150, 24);
    Label2 = eticheta(QStringLiteral("Pana la luna"), 10, 44);
    luna2 = new QComboBox(this);
    luna2->setObjectName(QStringLiteral("luna2"));
    luna2->setGeometry(100, 40, 150, 24);
    Label3 = eticheta(QStringLiteral("Procent"), 10, 76);
    procent = new QLineEdit(QStringLiteral("2"), this);
    procent->setObjectName(QStringLiteral("procent"));
    procent->setGeometry(100, 72, 50, 22);
    Label4 = eticheta(QStringLiteral("%"), 155, 76);
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j1->setGeometry(60, 110, 90, 28);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    j2->setGeometry(160, 110, 90, 28);
    // The order Enter follows; it can be filled only once the controls exist.
    ordine_ = {luna1, luna2, procent, j1, j2};

    // Enter belongs to the key handlers below, so Qt must not turn it into a button press.
    for (QPushButton* b : {j1, j2})
        b->setAutoDefault(false);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    // Enter on j1 moves the focus to j2; accepting takes a click on j1.
    for (QWidget* w : std::initializer_list<QWidget*>{luna1, procent, j1})
        LegaTaste(w, [this, w](int& key, int shift) { luna1KeyDown(w, key, shift); });
    LegaTaste(luna2, [this](int& key, int shift) { luna2KeyDown(key, shift); });
}

TfCerePerioada::~TfCerePerioada()
{
    // A later instance may have taken over the global pointer, which is then left alone.
    if (fCerePerioada == this)
        fCerePerioada = nullptr;
}

void TfCerePerioada::FormShow()
{
    TDialogKelbo::FormShow();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, procent, Label4})
        w->setVisible(!FaraProcent);
    // Keeps the loop below inside months 1 to 12, whatever number dm holds.
    const int curenta = std::clamp(dm->LunaCurenta, 1, 12);
    // Refilled at each show, so an earlier choice of months is lost. With current month 5, each
    // list gets five lines and opens on index 4, the fifth.
    for (QComboBox* l : {luna1, luna2}) {
        l->clear();
        for (int i = 1; i <= curenta; ++i)
            l->addItem(dm->NumeLuna[size_t(i)]);
        l->setCurrentIndex(curenta - 1);
    }
    luna1->setFocus();
}

// Compares list positions, which is enough because both lists start at month 1. Positions 2 and 1
// are refused; equal positions pass, giving a range of one month.
void TfCerePerioada::j1Click()
{
    // A reversed range is refused without a message.
    if (luna2->currentIndex() < luna1->currentIndex()) {
        luna1->setFocus();
        return;
    }
    SetModalResult(mrOk);
}

void TfCerePerioada::j2Click() { SetModalResult(mrCancel); }

void TfCerePerioada::urmatorul(QWidget* w)
{
    auto it = std::find(ordine_.begin(), ordine_.end(), w);
    if (it == ordine_.end())
        return;
    // Tests isHidden, which reflects an explicit hide: with FaraProcent set, Enter on luna2 skips
    // procent and lands on j1. After the last control the focus stays where it is.
    for (++it; it != ordine_.end(); ++it)
        if (!(*it)->isHidden()) {
            (*it)->setFocus();
            return;
        }
}

void TfCerePerioada::luna1KeyDown(QWidget* Sender, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        urmatorul(Sender);
    }
}

void TfCerePerioada::luna2KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        urmatorul(luna2);
    }
}
