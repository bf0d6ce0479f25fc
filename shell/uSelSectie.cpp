/*
 * Shows the sections of the shared table tSectii as a modal pick list and hands the choice back
 * through that table's current row. Each showing starts at the first row. Choosing, by double
 * click or through the shared list key handler, rereads the pay query for the row and sets the
 * modal result; closing then lifts the table's filter without losing the row.
 */
#include "shell/uSelSectie.h"

#include "components/Alegere.h"
#include "components/uQuenorGrid.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Indicii.h"
#include "shell/IndiciuListaGoala.h"
#include "shell/udm.h"

#include <QLabel>
#include <QVBoxLayout>

TfSelSectie* fSelSectie = nullptr;

TfSelSectie::TfSelSectie(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelSectie")), instanta_(fSelSectie, this)
{
    SetCaption(QStringLiteral("Selectare sectie"));
    resize(360, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sSectii);
    dbg->SetColumns({TColumn{QStringLiteral("denumire"), QString(), 320}});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->OnDblClick = [this] { dbgDblClick(); };
    layout->addWidget(dbg);
    Gol = IndiciuListaGoala(this, QString());
    layout->addWidget(Gol);
}

// Runs at each showing and again after the editor returns, since either may find the list newly
// empty or filled.
void TfSelSectie::ArataGol()
{
    // Said to the login working now: he may add them, or who may.
    Gol->setText(Indiciu(DrumFereastra::State,
                         QStringLiteral("Nu exista sectii: apasati INS pentru a adauga una (sau %1)."),
                         QStringLiteral("Nu exista sectii: le adauga %2, din %1.")));
    Gol->setVisible(dm->tSectii->IsEmpty());
}

void TfSelSectie::FormShow()
{
    TDialogKelbo::FormShow();
    dm->tSectii->First();
    ArataGol();
    dbg->setFocus();
}

void TfSelSectie::dbgDblClick()
{
    TZTable* t = dm->tSectii;
    TZQuery* q = dm->qSalarizare;
    // The parameter is set before the query is read, or the rows would belong to the section
    // chosen earlier. An empty list passes a null id.
    q->ParamByName(QStringLiteral("idsectie")).SetValue(t->IsEmpty() ? QVariant() : t->FieldByName(QStringLiteral("id")).Value());
    if (q->Active())
        q->Refresh();
    else
        q->Open();
    // With no section to choose, the dialog ends as cancelled, so mrOk implies a current row.
    SetModalResult(t->RecordCount() != 0 ? mrOk : mrCancel);
}

void TfSelSectie::dbgKeyDown(int& key, int)
{
    TastaListaAlegere(
        *this, key,
        [this] {
            // The sections are the personnel catalogues' work.
            if (!VerificaDrept(Operatie::DatePersonal))
                return;
            AdaugaPrinEditor(AdaugaInCatalog.Sectii, QString());
            ArataGol();
            dbg->setFocus();
        },
        [this] { dbgDblClick(); });
}

void TfSelSectie::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // The chosen section stays the current row once the caller's filter is gone.
    TZTable* t = dm->tSectii;
    // The id is taken while the filter still holds; an invalid value marks an empty list, and then
    // nothing is located.
    const QVariant id = t->IsEmpty() ? QVariant() : t->FieldByName(QStringLiteral("id")).Value();
    t->SetFilter(QString());
    t->SetFiltered(false);
    if (id.isValid())
        t->Locate(QStringLiteral("id"), {id});
}
