/*
 * Shows the list of sporuri in a grid and, beside it, the employee's own figures for one of them
 * from dm->tPersoaneSporuri. The form is in one of two modes, set by ModEditare: browsing, with
 * the grid live and the panel disabled, or editing, the other way round. FormShow rereads the
 * table, finds the employee's row and starts in browsing; Enter on the grid starts an edit, and
 * the buttons or Esc end it with Post or Cancel. AreSporul records whether there is a row to edit
 * at all.
 */
#include "timesheet/uOreSporuri.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfOreSporuri::TfOreSporuri(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fOreSporuri")), instanta_(fOreSporuri, this)
{
    SetCaption(QStringLiteral("Calcul sporuri"));
    resize(900, 480);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    DBGrid1 = new QuenorGrid(this, this, QStringLiteral("DBGrid1"));
    DBGrid1->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    DBGrid1->SetDataSource(dm->sSporuri);
    DBGrid1->OnKeyDown = [this](int& key, int shift) { DBGrid1KeyDown(key, shift); };
    h->addWidget(DBGrid1, 2);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    h->addWidget(Panel1, 1);
    auto* f = new QFormLayout(Panel1);
    // Each edit is also entered in campuri_, which lets ArataSporul show or hide them all
    // together; eticheta does the same for the captions. An edit made without this helper would
    // stay visible when the employee has no row.
    auto edit = [this](const char* nume, const char* camp) {
        auto* e = new TDBEdit(nullptr, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sPersoaneSporuri);
        e->SetDataField(QString::fromLatin1(camp));
        campuri_ << e;
        LegaTaste(e, [this, e](int& key, int shift) { CampKeyDown(e, key, shift); });
        return e;
    };
    auto eticheta = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text));
        etichete_ << l;
        return l;
    };
    DBEdit1 = edit("DBEdit1", "procent");
    DBEdit2 = edit("DBEdit2", "suma");
    // Each of these labels shares a cell with an edit and stands in for it: ArataSporul shows
    // either the edit or the label, never both.
    Label5 = new QLabel(QStringLiteral("nedefinit"));
    Label6 = new QLabel(QStringLiteral("nedefinit"));
    auto* procent = new QWidget;
    auto* hp = new QHBoxLayout(procent);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(DBEdit1);
    hp->addWidget(Label5);
    auto* suma = new QWidget;
    auto* hs = new QHBoxLayout(suma);
    hs->setContentsMargins(0, 0, 0, 0);
    hs->addWidget(DBEdit2);
    hs->addWidget(Label6);
    f->addRow(eticheta("Procent spor"), procent);
    f->addRow(eticheta("Suma"), suma);
    // The general page, or the universities' page; no tabs.
    PageControl1 = new QStackedWidget(Panel1);
    auto* general = new QWidget;
    auto* fg = new QFormLayout(general);
    DBEdit3 = edit("DBEdit3", "nrore");
    fg->addRow(eticheta("Numar de ore"), DBEdit3);
    auto* universitati = new QWidget;
    auto* fu = new QFormLayout(universitati);
    // Bound to the same nrore column as DBEdit3. Only one page is visible at a time, so the column
    // is entered either as a number of hours or as hours per day.
    DBEdit4 = edit("DBEdit4", "nrore");
    DBEdit5 = edit("DBEdit5", "nrzile");
    fu->addRow(eticheta("Ore pe zi"), DBEdit4);
    fu->addRow(eticheta("Zile lucrate"), DBEdit5);
    PageControl1->addWidget(general);
    PageControl1->addWidget(universitati);
    f->addRow(PageControl1);

    auto* butoane = new QHBoxLayout;
    v->addLayout(butoane);
    BitBtn1 = new QPushButton(QStringLiteral("&De acord"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Inchide"), this);
    WayOut(BitBtn3);
    butoane->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        // In a Qt dialog Enter presses an auto-default button. Here Enter starts an edit or moves
        // between fields, so the buttons must not react to it.
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // The chain runs through both pages, and Qt skips the fields that are not visible. The general
    // page gives DBEdit1, DBEdit2, DBEdit3, BitBtn1; the other gives DBEdit1, DBEdit2, DBEdit4,
    // DBEdit5, BitBtn1.
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
    setTabOrder(DBEdit5, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

// The flag is kept because DBGrid1KeyDown consults it before starting an edit. Hiding the fields
// alone would not stop Enter on the grid.
void TfOreSporuri::ArataSporul(bool areSporul)
{
    AreSporul = areSporul;
    for (QWidget* c : std::as_const(campuri_))
        c->setVisible(areSporul);
    for (QLabel* l : std::as_const(etichete_))
        l->setVisible(areSporul);
    Label5->setVisible(!areSporul);
    Label6->setVisible(!areSporul);
}

void TfOreSporuri::FormShow()
{
    TDialogKelbo::FormShow();
    // Lines added since the table was read count too.
    if (dm->tPersoaneSporuri->Active())
        dm->tPersoaneSporuri->Refresh();
    else
        dm->tPersoaneSporuri->Open();
    // Salary type 3 selects the universities' page, index 1; every other type gets the general
    // page, index 0.
    PageControl1->setCurrentIndex(TipSalarizare() == 3 ? 1 : 0);
    // Comes after the refresh, so the search runs over the rows just read and its result decides
    // what the panel shows.
    ArataSporul(dm->LocalizeazaSporulPersoanei());
    ModEditare(false);
}

void TfOreSporuri::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // The window can be closed in the middle of an edit; the row is then dropped, so that the
    // shared table is not left in edit state.
    if (dm->tPersoaneSporuri->State() == dsEdit)
        dm->tPersoaneSporuri->Cancel();
}

// The grid is disabled during an edit so that the user cannot move to another row while the fields
// are being filled in. The focus is set last, since a disabled or hidden control cannot take it.
void TfOreSporuri::ModEditare(bool editare)
{
    Panel1->setEnabled(editare);
    DBGrid1->setEnabled(!editare);
    BitBtn1->setVisible(editare);
    BitBtn2->setVisible(editare);
    BitBtn3->setVisible(!editare);
    BitBtn1->setEnabled(editare);
    BitBtn2->setEnabled(editare);
    if (editare)
        DBEdit1->setFocus();
    else
        DBGrid1->setFocus();
}

void TfOreSporuri::DBGrid1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (EsteEnter(key)) {
        key = 0;
        // Without a row for this employee there is nothing to edit; the key has been consumed all
        // the same.
        if (!AreSporul)
            return;
        // Edit comes before the mode change: if it throws, the form is still in browsing mode.
        dm->tPersoaneSporuri->Edit();
        ModEditare(true);
    }
}

// Esc here gives up the edit and returns to the grid without closing the form, unlike Esc on the
// grid. Enter on the last visible field leads to BitBtn1.
void TfOreSporuri::CampKeyDown(QWidget*, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        BitBtn2Click();
    } else if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    }
}

void TfOreSporuri::BitBtn1Click()
{
    TZTable* t = dm->tPersoaneSporuri;
    // If Post throws, ModEditare is not reached, and the panel stays open for the values to be
    // corrected.
    if (t->State() == dsEdit)
        t->Post();
    ModEditare(false);
}

void TfOreSporuri::BitBtn2Click()
{
    TZTable* t = dm->tPersoaneSporuri;
    // The state is tested because the row may no longer be in edit; the form returns to browsing
    // in either case.
    if (t->State() == dsEdit)
        t->Cancel();
    ModEditare(false);
}
