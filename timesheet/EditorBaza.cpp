/*
 * Runs a list of employees beside a panel of data-bound fields, switching between browsing and
 * editing one base row. ModEditare is the switch: it positions dm's tBazaCm on the employee shown,
 * opens the row and swaps which side is enabled. Enter on the list leads into it, and DeAcordClick
 * and RenuntaClick lead out after posting or cancelling. A derived window makes its fields through
 * Camp and ListaLuni, and the order of those calls is the order Enter follows.
 */
#include "timesheet/EditorBaza.h"

#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "timesheet/TasteCamp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace timesheet {

TEditorBaza::TEditorBaza(TComponent* owner, const QString& nume, const QString& titlu, const QString& titluEditare,
                         const QString& preluare)
    : TDialogKelbo(owner, nume), titlu_(titlu), titluEditare_(titluEditare)
{
    SetCaption(titlu);
    continut_ = new QHBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 110),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 110),
                     TColumn(QStringLiteral("cnp"), QStringLiteral("C.N.P."), 112)});
    dbg->setFixedWidth(360);
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    continut_->addWidget(dbg);
    dreapta_ = new QVBoxLayout;
    continut_->addLayout(dreapta_, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    dreapta_->addWidget(panel);
    butoane_ = new QHBoxLayout;
    Preluare = new QPushButton(preluare, this);
    Preluare->setObjectName(QStringLiteral("Preluare"));
    butoane_->addWidget(Preluare);
    DeAcord = new QPushButton(QStringLiteral("De acord"), this);
    DeAcord->setObjectName(QStringLiteral("DeAcord"));
    Renunta = new QPushButton(QStringLiteral("Renunta"), this);
    Renunta->setObjectName(QStringLiteral("Renunta"));
    butoane_->addStretch();
    butoane_->addWidget(DeAcord);
    butoane_->addWidget(Renunta);
    connect(Preluare, &QPushButton::clicked, this, Guarded([this] { PreluareClick(); }));
    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] { DeAcordClick(); }));
    connect(Renunta, &QPushButton::clicked, this, Guarded([this] { RenuntaClick(); }));
}

TEditorBaza::~TEditorBaza() = default;

// Registers a field both for the keys and for the walk through the panel: the first one registered
// gets the focus when editing starts, the last one saves on Enter.
void TEditorBaza::legaTaste(QWidget* camp)
{
    campuri_.push_back(camp);
    LegaTaste(camp, [this, camp](int& key, int shift) { CampKeyDown(camp, key, shift); });
}

TDBEdit* TEditorBaza::Camp(QWidget* parinte, const QString& coloana, int latime)
{
    auto* e = new TDBEdit(parinte, this, coloana);
    e->SetDataSource(dm->sBazaCm);
    e->SetDataField(coloana);
    e->setFixedWidth(latime);
    legaTaste(e);
    return e;
}

TDBComboBox* TEditorBaza::ListaLuni(QWidget* parinte, const QString& coloana)
{
    auto* c = new TDBComboBox(parinte, this, coloana);
    QStringList nume, valori;
    // Names and values are filled side by side because the list pairs them by position: the third
    // item shows NumeLuna[3] and stores "3".
    for (int l = 1; l <= 12; ++l) {
        nume << dm->NumeLuna[size_t(l)];
        valori << QString::number(l);
    }
    c->SetItems(nume);
    c->SetValues(valori);
    c->SetDataSource(dm->sBazaCm);
    c->SetDataField(coloana);
    legaTaste(c);
    return c;
}

// Returns 0 without touching the base table when there is no employee to edit; ModEditare relies
// on that to stay in browsing.
int TEditorBaza::AsiguraRandul()
{
    TZTable* personal = dm->tPersonal;
    if (!personal->Active() || personal->IsEmpty())
        return 0;
    const int id = personal->FieldByName(QStringLiteral("id")).AsInteger();
    TZTable* baza = dm->tBazaCm;
    // An edit still open belongs to whatever row the table was on, so it is dropped before
    // AsiguraBazaCalcul turns to this employee.
    if (baza->Active() && (baza->State() == dsEdit || baza->State() == dsInsert))
        baza->Cancel();
    dm->AsiguraBazaCalcul(id);
    return id;
}

void TEditorBaza::Scrie(const QString& coloana, qint64 valoare)
{
    dm->tBazaCm->FieldByName(coloana).SetAsLargeInt(valoare);
}

void TEditorBaza::ModEditare(bool editare)
{
    // The row edited is the one of the employee shown, whatever the table
    // pointed at before.
    if (editare && AsiguraRandul() == 0)
        return;
    for (QPushButton* b : {Preluare, DeAcord, Renunta})
        b->setEnabled(editare);
    if (editare) {
        dm->tBazaCm->Edit();
        panel->setEnabled(true);
        // With the list disabled the clerk cannot move to another employee while this one's row is
        // open.
        dbg->setEnabled(false);
        TZTable* p = dm->tPersonal;
        SetCaption(titluEditare_ + p->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   p->FieldByName(QStringLiteral("prenume")).AsString());
        if (!campuri_.empty())
            campuri_.front()->setFocus();
    } else {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        SetCaption(titlu_);
        dbg->setFocus();
    }
    ScrieBaner(Caption());
}

// The question comes before the check of the row's state. A 0 means either that the clerk refused
// or that no row is in edit, so a caller has nothing to fill in.
int TEditorBaza::IncepePreluarea(const QString& intrebare)
{
    if (MessageBox(intrebare, QStringLiteral("Atentie!"), MB_OKCANCEL) != IDOK)
        return 0;
    TZTable* b = dm->tBazaCm;
    if (b->State() != dsEdit && b->State() != dsInsert)
        return 0;
    return dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
}

void TEditorBaza::DeAcordClick()
{
    TZTable* baza = dm->tBazaCm;
    if (baza->State() == dsEdit || baza->State() == dsInsert) {
        // What the field being typed holds goes in with the rest.
        if (auto* e = dynamic_cast<TDBEdit*>(focusWidget()))
            e->UpdateRecord();
        // If Post throws, ModEditare(false) is not reached: the panel stays open with what was
        // typed, and the clerk can correct it or give up.
        baza->Post();
    }
    ModEditare(false);
}

// Cancels only a row that is being edited or inserted, but goes back to the list in either case.
void TEditorBaza::RenuntaClick()
{
    TZTable* baza = dm->tBazaCm;
    if (baza->State() == dsEdit || baza->State() == dsInsert)
        baza->Cancel();
    ModEditare(false);
}

// A key handled here is set to 0. The edit starts inside Guard, so an error raised while the row
// is made or opened is dealt with there.
void TEditorBaza::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        TApplication::Guard([this] { ModEditare(true); });
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

// Hands TastaCamp two actions, giving up and moving on. Moving on from the last field saves; from
// any other it looks the field up in campuri_ and focuses the next. The field comes from
// legaTaste, so campuri_ is not empty here.
void TEditorBaza::CampKeyDown(QWidget* camp, int& key, int)
{
    TastaCamp(camp, key, [this] { RenuntaClick(); }, [&] {
        if (camp == campuri_.back()) {
            DeAcordClick();
            return;
        }
        for (size_t i = 0; i + 1 < campuri_.size(); ++i)
            if (campuri_[i] == camp) {
                campuri_[i + 1]->setFocus();
                return;
            }
    });
}

}  // namespace timesheet
