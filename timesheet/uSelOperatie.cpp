/*
 * Edits an operation and its number of pieces directly in the current record of dm's sAcord,
 * through data-bound controls. Enter moves from the operation to the pieces and then closes with
 * OK; Escape in either field closes with Cancel. The dialog neither appends, posts nor cancels the
 * record, so that stays with whoever shows it.
 */
#include "timesheet/uSelOperatie.h"

#include "platform/ui/DbControls.h"
#include "shell/udm.h"

#include <QFormLayout>


TForm* fSelOperatie = nullptr;

TfSelOperatie* SelOperatie() { return dynamic_cast<TfSelOperatie*>(fSelOperatie); }

TfSelOperatie::TfSelOperatie(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelOperatie"))
{
    fSelOperatie = this;
    setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QFormLayout(this);
    Operatie = new TDBLookupComboBox(this, this, QStringLiteral("Operatie"));
    // The choices come from sOperatii, while the id of the chosen one goes into idoperatie of the
    // sAcord record.
    Operatie->SetListSource(dm->sOperatii);
    Operatie->SetKeyField(QStringLiteral("id"));
    Operatie->SetListField(QStringLiteral("denumire"));
    Operatie->SetDataSource(dm->sAcord);
    Operatie->SetDataField(QStringLiteral("idoperatie"));
    Operatie->setMinimumWidth(300);
    Operatie->OnKeyDown = [this](int& key, int shift) { OperatieKeyDown(key, shift); };
    Bucati = new TDBEdit(this, this, QStringLiteral("Bucati"));
    Bucati->SetDataSource(dm->sAcord);
    Bucati->SetDataField(QStringLiteral("bucati"));
    Bucati->OnKeyDown = [this](int& key, int shift) { BucatiKeyDown(key, shift); };
    layout->addRow(QStringLiteral("Operatie executata"), Operatie);
    layout->addRow(QStringLiteral("Nr.Bucati"), Bucati);
}

TfSelOperatie::~TfSelOperatie()
{
    // Leaves the pointer alone when a newer instance has replaced this one.
    if (fSelOperatie == this)
        fSelOperatie = nullptr;
}

void TfSelOperatie::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tOperatii->Active())
        dm->tOperatii->Open();
    Operatie->setFocus();
}

void TfSelOperatie::OperatieKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        Bucati->setFocus();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TfSelOperatie::BucatiKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter does not move the focus out of this field, so the typed number is written to the
        // record here, before OK ends the dialog.
        Bucati->UpdateRecord();
        SetModalResult(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}
