/*
 * Lets the user pick one time-clock code from a read-only table. Each showing reads the codes
 * again from the clock connection into Causali and fills the table in the same order, so a row
 * number is also an index into Causali. The buttons only set the modal result; the caller then
 * asks Aleasa for the chosen code.
 */
#include "timesheet/uSelCausale.h"

#include "platform/core/Application.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TForm* fSelCausale = nullptr;

TfSelCausale* SelCausale() { return dynamic_cast<TfSelCausale*>(fSelCausale); }

TfSelCausale::TfSelCausale(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelCausale"))
{
    fSelCausale = this;
    SetCaption(QStringLiteral("Sel. causale"));
    resize(420, 420);
    auto* layout = new QVBoxLayout(this);
    dbg = new QTableWidget(0, 2, this);
    dbg->setHorizontalHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Descriere")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbg, 1);
    auto* butoane = new QHBoxLayout;
    auto* deAcord = new QPushButton(QStringLiteral("De Acord"), this);
    auto* renunta = new QPushButton(QStringLiteral("Renunta"), this);
    connect(deAcord, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    connect(renunta, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    butoane->addStretch();
    butoane->addWidget(deAcord);
    butoane->addWidget(renunta);
    layout->addLayout(butoane);
}

TfSelCausale::~TfSelCausale()
{
    // A later instance may have taken over the global pointer, so it is cleared only while it
    // still names this one.
    if (fSelCausale == this)
        fSelCausale = nullptr;
}

void TfSelCausale::FormShow()
{
    TDialogKelbo::FormShow();
    // Without the data module or its connection the list is empty and the table shows no rows.
    Causali = Trelmax_dm && Trelmax_dm->con ? Trelmax_dm->con->Causali() : std::vector<Causala>{};
    dbg->setRowCount(int(Causali.size()));
    for (size_t i = 0; i < Causali.size(); ++i) {
        dbg->setItem(int(i), 0, new QTableWidgetItem(Causali[i].codice));
        dbg->setItem(int(i), 1, new QTableWidgetItem(Causali[i].descrizione));
    }
    if (!Causali.empty())
        dbg->setCurrentCell(0, 0);
    dbg->setFocus();
}

Causala TfSelCausale::Aleasa() const
{
    const int r = dbg->currentRow();
    // The current row is -1 when no cell is current, which gives a default Causala; with 3 codes,
    // rows 0 to 2 are accepted.
    return r >= 0 && r < int(Causali.size()) ? Causali[size_t(r)] : Causala{};
}
