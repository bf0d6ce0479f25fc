/*
 * Builds a fixed-size dialog filled by a one-column grid over dm->sContracteCercetare and hands
 * the grid's keys to TasteAlegere. No value is returned here: the choice is the row on which the
 * data source is left.
 */
#include "payroll/uSelSectieTrelmax.h"

#include "components/uQuenorGrid.h"
#include "shell/udm.h"

#include <QVBoxLayout>

TfSelSectieTrelmax* fSelSectieTrelmax = nullptr;

TfSelSectieTrelmax::TfSelSectieTrelmax(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelSectieTrelmax"))
{
    fSelSectieTrelmax = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(260, 380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuenorGrid1 = new QuenorGrid(this, this, QStringLiteral("QuenorGrid1"));
    QuenorGrid1->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    QuenorGrid1->SetDataSource(dm->sContracteCercetare);
    QuenorGrid1->SetColumns({TColumn{QStringLiteral("numar"), QString(), 230}});
    QuenorGrid1->OnKeyDown = [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); };
    layout->addWidget(QuenorGrid1);
}

TfSelSectieTrelmax::~TfSelSectieTrelmax()
{
    // Another instance may have taken over the global, so it is cleared only while it points here.
    if (fSelSectieTrelmax == this)
        fSelSectieTrelmax = nullptr;
}

void TfSelSectieTrelmax::FormShow()
{
    TDialogKelbo::FormShow();
    // The keys are handled by the grid and the dialog has no buttons, so the grid must hold the
    // focus.
    QuenorGrid1->setFocus();
}

void TfSelSectieTrelmax::QuenorGrid1KeyDown(int& key, int)
{ TasteAlegere(key); }
