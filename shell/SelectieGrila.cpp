/*
 * The constructor builds a one-column grid bound to the given source, and IndiciuGol can add a
 * label below it. Each show refreshes that label from the dataset's state and gives the grid the
 * focus.
 */
#include "shell/SelectieGrila.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "shell/IndiciuListaGoala.h"

#include <QVBoxLayout>

TSelectieGrila::TSelectieGrila(TComponent* owner, const QString& name, TDataSource* sursa, int latime)
    : TDialogKelbo(owner, name)
{
    resize(latime + 30, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TDBGrid(this, this, QStringLiteral("DBGrid1"));
    DBGrid1->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection);
    DBGrid1->SetDataSource(sursa);
    DBGrid1->SetColumns({TColumn{QStringLiteral("denumire"), QString(), latime}});
    DBGrid1->OnKeyDown = [this](int& key, int shift) { DBGrid1KeyDown(key, shift); };
    layout->addWidget(DBGrid1);
}

void TSelectieGrila::IndiciuGol(std::function<QString()> text)
{
    // Stored first, because the next line already calls textGol_.
    textGol_ = std::move(text);
    Gol = IndiciuListaGoala(this, textGol_());
    layout()->addWidget(Gol);
}

void TSelectieGrila::FormShow()
{
    TDialogKelbo::FormShow();
    TDataSet* t = DBGrid1->DataSet();
    // The dataset may be null here, when the grid has none.
    if (LaPrimulRand && t)
        t->First();
    if (Gol) {
        Gol->setText(textGol_());
        // A closed dataset hides the label: only an open one without rows counts as empty.
        Gol->setVisible(t && t->Active() && t->IsEmpty());
    }
    DBGrid1->setFocus();
}

void TSelectieGrila::DBGrid1KeyDown(int& key, int)
{ TasteAlegere(key); }
