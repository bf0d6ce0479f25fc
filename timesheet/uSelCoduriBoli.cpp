/*
 * Shows dm's shared disease-code table in a grid, narrowed to one kind. TipCoduri has to be set
 * before the dialog is shown, because FormShow builds the filter from it; the choice is simply the
 * table's current record when the dialog closes with OK.
 */
#include "timesheet/uSelCoduriBoli.h"

#include "platform/ui/DbGrid.h"
#include "shell/udm.h"

#include <QVBoxLayout>

TfSelCoduriBoli* fSelCoduriBoli = nullptr;

TfSelCoduriBoli::TfSelCoduriBoli(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelCoduriBoli")), instanta_(fSelCoduriBoli, this)
{
    SetCaption(QStringLiteral("Coduri boli ..."));
    auto* layout = new QVBoxLayout(this);
    dbg = new TDBGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sCoduriBoli);
    dbg->SetColumns({TColumn(QStringLiteral("cod"), QStringLiteral("Cod"), 70),
                     TColumn(QStringLiteral("denumire"), QStringLiteral("Denumire"), 420)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->OnDblClick = [this] { SetModalResult(mrOk); };
    layout->addWidget(dbg);
    resize(540, 420);
}

TfSelCoduriBoli::~TfSelCoduriBoli() = default;

void TfSelCoduriBoli::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* t = dm->tCoduriBoli;
    if (!t->Active())
        t->Open();
    // Set again on every showing, since one table serves both kinds; nothing here takes the filter
    // off on closing.
    t->SetFilter(TipCoduri ? QStringLiteral("tip = true") : QStringLiteral("tip = false"));
    t->SetFiltered(true);
    t->First();
    dbg->setFocus();
}

void TfSelCoduriBoli::dbgKeyDown(int& key, int)
{ TasteAlegere(key); }
