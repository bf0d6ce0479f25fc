/*
 * Edits one bank account through fields bound to dm's sConturiLaBanci. The bank is picked from the
 * catalogue by name, and one it lacks can be added through the bank editor. Enter in the bank edit
 * acts as the OK button, which closes the dialog only if the row holds a bank.
 */
#include "personnel/uContBancar.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "personnel/Campuri.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QGridLayout>

using namespace personnel;

TfContBancar* fContBancar = nullptr;

TfContBancar::TfContBancar(TComponent* owner)
    : TDialogRand(owner, QStringLiteral("fContBancar"), new QWidget, dm->sConturiLaBanci, 1),
      instanta_(fContBancar, this)
{
    SetCaption(QStringLiteral("Cont bancar personal"));
    // Only the close button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PanouCampuri& c = Campuri();
    DBEdit1 = c.Edit(QStringLiteral("DBEdit1"), QStringLiteral("Simbol cont"), QStringLiteral("simbol"));
    DBEdit2 = c.Edit(QStringLiteral("DBEdit2"), QStringLiteral("Nr /ID cont"), QStringLiteral("nr_cont"));
    // The edit shows the bank's denumire but the account row keeps its idbanca, the field
    // BitBtn1Click later tests. The last argument is how a new name is added to the catalogue.
    PelornAutoCompletitionEdit1 =
        c.AutoCompletare(QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Banca"),
                         QStringLiteral("idbanca"), dm->sBanci, QStringLiteral("denumire"), true,
                         [](const QString& t) { return AdaugaPrinEditor(AdaugaInCatalog.Banci, t); });
    PelornAutoCompletitionEdit1->Necunoscut = QStringLiteral("Nici o banca nu se numeste \"%1\".");
    PelornAutoCompletitionEdit1->OnNotInListSource = [this](TPelornAutoCompletitionEdit&) {
        PelornAutoCompletitionEdit1NotInListSource();
    };
    // Enter reaches the edit's own handling first, which writes the bank.
    PelornAutoCompletitionEdit1->OnKeyDown = [this](int& key, int) {
        // The key is cleared before the click, so that the Enter that accepted the dialog is not
        // handled again afterwards.
        if (EsteEnter(key)) {
            key = 0;
            BitBtn1Click();
        }
    };
    // Room under "Banca" for its list, which shows whole above the buttons.
    c.RandNou();
    // Grid rows count from 0, so rowCount() is the index just past the last one: the height goes
    // to an empty row below the fields.
    c.Grila()->setRowMinimumHeight(c.Grila()->rowCount(), PelornAutoCompletitionEdit1->ListHeight);
    Termina(DBEdit1);
    resize(420, sizeHint().height());
}

void TfContBancar::CampKeyDown(QWidget* camp, int& key, int shift)
{
    // Enter is kept from the inherited handling here, because OnKeyDown of this edit turns it into
    // OK.
    if (camp == PelornAutoCompletitionEdit1 && EsteEnter(key))
        return;
    TDialogRand::CampKeyDown(camp, key, shift);
}

void TfContBancar::BitBtn1Click()
{
    TZTable* t = dm->tConturiLaBanci;
    // Brings what the controls still hold into the row first; otherwise the test below could read
    // the idbanca from before the last edit.
    t->UpdateRecord();
    if (t->FieldByName(QStringLiteral("idbanca")).IsNull()) {
        ShowMessage(QStringLiteral("Alegeti banca !"));
        PelornAutoCompletitionEdit1->setFocus();
        return;
    }
    TDialogRand::BitBtn1Click();
}

void TfContBancar::PelornAutoCompletitionEdit1NotInListSource()
{
    PelornAutoCompletitionEdit1->AdaugaValoareNoua();
    // The bank editor wrote its own caption on the banner.
    ScrieBaner(Caption());
}
