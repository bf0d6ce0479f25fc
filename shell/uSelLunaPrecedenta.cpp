/*
 * Two list dialogs for picking a period, both fed by data sources of the data module dm, which
 * must exist before either is built. The first runs its query again at each showing, from the
 * current row of tMonitor and the direction in LuniUlterioare. Neither copies the chosen row: the
 * caller gets only the modal result.
 */
#include "shell/uSelLunaPrecedenta.h"

#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "shell/FormeMici.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfSelLunaPrecedenta* fSelLunaPrecedenta = nullptr;
Tfselluna* fselluna = nullptr;

// Hands out the dialog as a plain TForm; null until a TfSelLunaPrecedenta has been built.
TForm* AlegereaAlteiPerioade() { return fSelLunaPrecedenta; }

TfSelLunaPrecedenta::TfSelLunaPrecedenta(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelLunaPrecedenta"))
{
    fSelLunaPrecedenta = this;
    SetCaption(QStringLiteral("Selectare luna precedenta"));
    resize(600, 360);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetDataSource(dm->sqManera2);
    dbg->SetOptions(dbg->Options() | dgRowSelect);
    dbg->SetAlternateRowColor(QColor(235, 240, 250));
    // Widths that show every caption whole within the window.
    dbg->SetColumns({TColumn{QStringLiteral("numefirma"), QStringLiteral("Denumire firma"), 220},
                     TColumn{QStringLiteral("nume"), QStringLiteral("Schema lucru"), 110},
                     TColumn{QStringLiteral("cui"), QString(), 100}, TColumn{QStringLiteral("luna"), QString(), 50},
                     TColumn{QStringLiteral("anul"), QString(), 60}});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg);
}

void TfSelLunaPrecedenta::FormShow()
{
    TDialogKelbo::FormShow();
    // An earlier showing leaves this query open, so it is closed before its text changes.
    // LuniUlterioare must be set before the dialog is shown. From 11/2023, the later periods
    // include 12/2023 by the first half of the condition and 1/2024 by the second, though its
    // month is smaller; 11/2023 itself matches neither direction.
    TZQuery* q = dm->qManevra2;
    q->Close();
    // Same tax code, a period after (or before) the current company's.
    q->SQL.SetText(LuniUlterioare
                       ? QStringLiteral("select * from scheme_salarii where cui=:cui and ((luna > :luna and anul = :anul) "
                                        "OR (anul > :anul)) order by nume")
                       : QStringLiteral("select * from scheme_salarii where cui=:cui and ((luna < :luna and anul = :anul) "
                                        "OR (anul < :anul)) order by nume"));
    // The parameters are set after the text that names them; luna and anul occur more than once
    // there but are set once by name. The values come from the row tMonitor stands on at this
    // moment.
    q->ParamByName(QStringLiteral("cui")).SetAsString(dm->tMonitor->FieldByName(QStringLiteral("cui")).AsString());
    q->ParamByName(QStringLiteral("luna")).SetAsInteger(dm->tMonitor->FieldByName(QStringLiteral("luna")).AsInteger());
    q->ParamByName(QStringLiteral("anul")).SetAsInteger(dm->tMonitor->FieldByName(QStringLiteral("anul")).AsInteger());
    q->Open();
    dbg->setFocus();
}

void TfSelLunaPrecedenta::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // With no rows Enter counts as a cancel, so mrOk from this dialog means there was a row to
        // choose.
        SetModalResult(dm->qManevra2->IsEmpty() ? mrCancel : mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

Tfselluna::Tfselluna(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fselluna"))
{
    fselluna = this;
    SetCaption(QStringLiteral("Selectie luna de lucru"));
    resize(300, 300);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    // No query is opened here, unlike in the other dialog: the rows are whatever this source
    // already supplies when the dialog is shown.
    dbg->SetDataSource(dm->sqManevra);
    dbg->SetColumns({TColumn{QStringLiteral("numeluna")}, TColumn{QStringLiteral("anul")}});
    layout->addWidget(dbg);
    auto* butoane = new QHBoxLayout;
    auto* ok = ButonDialog(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), 0, 0, 100);
    auto* renunta = ButonDialog(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), 0, 0, 100);
    ok->OnClick = [this] { SetModalResult(mrOk); };
    renunta->OnClick = [this] { SetModalResult(mrCancel); };
    butoane->addWidget(ok);
    butoane->addWidget(renunta);
    layout->addLayout(butoane);
}
