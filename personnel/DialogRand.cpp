/*
 * Wraps a panel of fields in a modal dialog that reports only OK or Cancel. The constructor places
 * the panel and makes the buttons; a derived class then fills Campuri() and calls Termina, which
 * puts the buttons below and keeps the field FormShow will focus. Keys from the fields and from
 * both buttons meet in CampKeyDown.
 */
#include "personnel/DialogRand.h"

#include "personnel/Campuri.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"

#include <QBoxLayout>
#include <QPushButton>

namespace personnel {

TDialogRand::TDialogRand(TComponent* owner, const QString& nume, QWidget* panou, TDataSource* sursa, int perechi)
    : TDialogKelbo(owner, nume)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panou);
    campuri_ = std::make_unique<PanouCampuri>(
        panou, this, sursa, perechi, [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); });
    BitBtn1 = new QPushButton(QStringLiteral("&De acord"), this);
    BitBtn2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
}

TDialogRand::~TDialogRand() = default;

void TDialogRand::Termina(TDBEdit* primul)
{
    primul_ = primul;
    auto* butoane = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        // Enter in a field has to move the focus, so neither button may become the dialog's
        // automatic default.
        b->setAutoDefault(false);
        butoane->addWidget(b);
        campuri_->LegaTaste(b);
    }
    static_cast<QBoxLayout*>(layout())->addLayout(butoane);
}

void TDialogRand::FormShow()
{
    TDialogKelbo::FormShow();
    // A dialog finished without a first field keeps the focus it was given.
    if (primul_)
        primul_->setFocus();
}

void TDialogRand::CampKeyDown(QWidget* camp, int& key, int)
{
    // Setting the key to 0 consumes it. Escape cancels from the buttons too, but Enter on a button
    // is left to that button.
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (EsteEnter(key) && !qobject_cast<QPushButton*>(camp)) {
        key = 0;
        focusNextChild();
    }
}

void TDialogRand::BitBtn1Click() { SetModalResult(mrOk); }

}  // namespace personnel
