/*
 * Drives a window with the employees on the left and the chosen employee's rows on the right. Two
 * datasets work together: lista_ is a query that shows the rows, tabel_ is where they are added,
 * changed and deleted, and LaRandulListei carries the position from one to the other by id. The
 * buttons and the grid keys lead to the same click methods. ModEditare switches between browsing
 * and the edit panel, and Reciteste brings saved changes back into the list.
 */
#include "documents/RanduriPersoana.h"

#include "documents/Documente.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

bool InEditareDocument(const TDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

}  // namespace

// Leaves campuri empty and the panel hidden. A derived window has to add its fields to campuri and
// set primulCamp before it calls LegaTastePanou.
RanduriPersoana::RanduriPersoana(const QString& nume, const QString& titlu, TZTable* tabel, TZQuery* lista,
                                 TDataSource* sursaLista)
    : TForm(nullptr, nume), tabel_(tabel), lista_(lista)
{
    SetCaption(titlu);
    resize(980, 560);
    auto* h = new QHBoxLayout(this);
    dbg = GrilaSalariati(this, [this](int& key, int shift) { dbgKeyDown(key, shift); });
    h->addWidget(dbg, 1);
    auto* dreapta = new QVBoxLayout;
    h->addLayout(dreapta, 1);
    dbg_decizii = new QuenorGrid(this, this, QStringLiteral("dbg_decizii"));
    dbg_decizii->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection);
    dbg_decizii->SetDataSource(sursaLista);
    dbg_decizii->OnKeyDown = [this](int& key, int shift) { dbg_deciziiKeyDown(key, shift); };
    dreapta->addWidget(dbg_decizii, 1);
    panel_butoane = new QWidget(this);
    panel_butoane->setObjectName(QStringLiteral("panel_butoane"));
    auto* bara = new QHBoxLayout(panel_butoane);
    bara->setContentsMargins(0, 0, 0, 0);
    j_adauga = new QPushButton(QStringLiteral("Adauga"), panel_butoane);
    j_modifica = new QPushButton(QStringLiteral("Modifica"), panel_butoane);
    j_sterge = new QPushButton(QStringLiteral("Sterge"), panel_butoane);
    j_listare = new QPushButton(QStringLiteral("Listeaza"), panel_butoane);
    for (QPushButton* b : {j_adauga, j_modifica, j_sterge, j_listare}) {
        // Enter is used for moving between controls, so no button may take it as a dialog's
        // default.
        b->setAutoDefault(false);
        bara->addWidget(b);
    }
    dreapta->addWidget(panel_butoane);
    connect(j_adauga, &QPushButton::clicked, this, Guarded([this] { j_adaugaClick(); }));
    connect(j_modifica, &QPushButton::clicked, this, Guarded([this] { j_modificaClick(); }));
    connect(j_sterge, &QPushButton::clicked, this, Guarded([this] { j_stergeClick(); }));
    connect(j_listare, &QPushButton::clicked, this, Guarded([this] { j_listareClick(); }));

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    campuri = new QVBoxLayout;
    v->addLayout(campuri);
    auto* butoane = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), panel);
    for (QPushButton* b : {j1, j2}) {
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    v->addLayout(butoane);
    dreapta->addWidget(panel);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    panel->hide();
}

// Works on the controls that exist at the time of the call, so it belongs after the fields are
// made; later ones get no keys. j1 and j2 are left out, so Enter on them is not turned into a move
// of the focus.
void RanduriPersoana::LegaTastePanou()
{
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w != j1 && w != j2)
            LegaTaste(w, [this](int& key, int shift) { numarKeyDown(key, shift); });
    for (QPushButton* b : {j_adauga, j_modifica, j_sterge, j_listare})
        LegaTaste(b, [this](int& key, int) {
            if (key == Qt::Key_Escape) {
                key = 0;
                dbg->setFocus();
            }
        });
}

// The grids and the bar are locked during an edit, so neither the employee nor the row can be
// changed from them while tabel_ holds an unsaved row. The enabling comes before setFocus because
// a disabled widget cannot take the focus.
void RanduriPersoana::ModEditare(bool editare)
{
    dbg->setEnabled(!editare);
    dbg_decizii->setEnabled(!editare);
    panel_butoane->setEnabled(!editare);
    panel->setEnabled(editare);
    panel->setVisible(editare);
    if (editare) {
        if (primulCamp)
            primulCamp->setFocus();
    } else {
        dbg_decizii->setFocus();
    }
}

void RanduriPersoana::Reciteste()
{
    lista_->Close();
    const TZTable* p = dm->tPersonal;
    // With no employee the parameter is 0 and the query is opened all the same.
    lista_->ParamByName(QStringLiteral("id"))
        .SetValue(p->Active() && !p->IsEmpty() ? p->FieldByName(QStringLiteral("id")).AsInteger() : 0);
    lista_->Open();
}

bool RanduriPersoana::AreRanduri() const { return lista_->Active() && !lista_->IsEmpty(); }

bool RanduriPersoana::LaRandulListei()
{
    if (!tabel_->Active())
        tabel_->Open();
    // the table is read again, so a row another workstation added is found
    tabel_->Refresh();
    return tabel_->Locate(QStringLiteral("id"), {lista_->FieldByName(QStringLiteral("id")).AsInteger()});
}

void RanduriPersoana::j_adaugaClick()
{
    const TZTable* p = dm->tPersonal;
    if (!p->Active() || p->IsEmpty())
        return;
    if (!tabel_->Active())
        tabel_->Open();
    tabel_->Append();
    // idpers is set before LaAdaugare, so a window's own values go into a row that already belongs
    // to the employee.
    tabel_->FieldByName(QStringLiteral("idpers")).SetValue(p->FieldByName(QStringLiteral("id")).AsInteger());
    LaAdaugare();
    ModEditare(true);
}

void RanduriPersoana::j_modificaClick()
{
    // The order matters: LaRandulListei reads the id of the list's row, so there must be one.
    if (!AreRanduri() || !LaRandulListei())
        return;
    tabel_->Edit();
    ModEditare(true);
}

void RanduriPersoana::j_stergeClick()
{
    if (!AreRanduri())
        return;
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return;
    // The row is looked up only after the answer, so Delete acts on a freshly read position, and a
    // row already gone ends the deletion quietly.
    if (!LaRandulListei())
        return;
    tabel_->Delete();
    Reciteste();
}

void RanduriPersoana::j1Click()
{
    if (!InEditareDocument(tabel_))
        return;
    // InainteDeSalvare can still change the row, as Post comes after it. An exception from Post
    // skips the rest: the panel stays open and the list is not read again.
    InainteDeSalvare();
    // a refused row stays in the panel, as it was typed
    tabel_->Post();
    DupaSalvare();
    ModEditare(false);
    Reciteste();
}

void RanduriPersoana::j2Click()
{
    // Outside an edit there is nothing to cancel, but the panel is closed in either case.
    if (InEditareDocument(tabel_))
        tabel_->Cancel();
    ModEditare(false);
}

void RanduriPersoana::j_listareClick() { Listeaza(); }

void RanduriPersoana::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (EsteEnter(key)) {
        key = 0;
        dbg_decizii->setFocus();
    }
}

void RanduriPersoana::dbg_deciziiKeyDown(int& key, int)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = 0; j_modificaClick(); break;
    case Qt::Key_Insert: key = 0; j_adaugaClick(); break;
    case Qt::Key_Delete: key = 0; j_stergeClick(); break;
    case Qt::Key_Escape: key = 0; dbg->setFocus(); break;
    default: break;
    }
}

void RanduriPersoana::numarKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        j2Click();
    } else if (EsteEnter(key)) {
        key = 0;
        // Enter walks from field to field; once the focus is on j1 or j2 this handler is no longer
        // bound.
        focusNextChild();
    }
}

}  // namespace documents
