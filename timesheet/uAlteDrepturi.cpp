/*
 * Edits a set of fields on the month row of one employee, chosen in a grid. Grid and fields share
 * dm's sqSalarizare, so they follow the same current row, and ModEditare enables one side while it
 * disables the other. Enter on the grid puts qSalarizare into edit; j1Click saves the row, j2Click
 * drops the change, and both return to the grid. Closing the form cancels an edit still open.
 */
#include "timesheet/uAlteDrepturi.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/EditareLuna.h"
#include "shell/TasteEditare.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The fields in their Enter order; the two buttons come after the 14th.
const char* const kCampuri[][2] = {
    {"Alte drepturi brute", "drepturibrute"},
    {"Debit luna aterioara", "debit_anterior"},
    {"Diferente", "diferente"},
    {"Diferente diurna", "diferentediurna"},
    {"Salariul 13", "salariul13"},
    {"Debit cas (cumulare)", "debit_cas"},
    {"Debit somaj  (cumulare)", "debit_somaj"},
    {"Debit sanatate  (cumulare)", "debit_sanatate"},
    {"Debit impozit", "debit_impozit"},
    {"Tichete cadou salariati", "tichete_cadou_salariati"},
    {"CASS din perioade anterioare virat in luna curenta", "cassperantv"},
    {"Salariul 13 acordat", "salariul13net"},
    {"Tichete cadou pentru copii", "tichete_cadou"},
    {"Gratuitati", "gratuitati"},
    {"Diferente spor simultan", "difsimultan"},
    {"Diferente spor rural", "difrural"},
};
// Must not exceed the length of kCampuri: the two buttons are created in the constructor's loop
// when this count is reached, and are used after it.
constexpr int kInainteDeButoane = 14;

}  // namespace

TfAlteDrepturi::TfAlteDrepturi(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fAlteDrepturi")), instanta_(fAlteDrepturi, this)
{
    SetCaption(QStringLiteral("Alte drepturi"));
    resize(1000, 560);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(4, 4, 4, 4);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sqSalarizare);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), 95), TColumn(QStringLiteral("prenume"), QString(), 95),
                     TColumn(QStringLiteral("cnp"), QString(), 112)});
    dbg->setFixedWidth(325);
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    h->addWidget(dbg);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    h->addWidget(Panel1, 1);
    auto* g = new QGridLayout(Panel1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    QList<QWidget*> ordine;
    int i = 0;
    // Two fields to a row, each a label and its edit: index 5 goes to row 2, with the label in
    // column 2 and the edit in column 3. ordine collects the widgets for the tab order set below.
    for (const auto& [eticheta, camp] : kCampuri) {
        auto* e = new TDBEdit(Panel1, this, QStringLiteral("DBEdit%1").arg(i + 1));
        e->SetDataSource(dm->sqSalarizare);
        e->SetDataField(QString::fromLatin1(camp));
        auto* l = new QLabel(QString::fromLatin1(eticheta), Panel1);
        l->setWordWrap(true);
        l->setBuddy(e);
        g->addWidget(l, i / 2, 2 * (i % 2));
        g->addWidget(e, i / 2, 2 * (i % 2) + 1);
        Campuri << e;
        ordine << e;
        LegaTaste(e, [this, e](int& key, int shift) { CampKeyDown(e, key, shift); });
        // Made inside the loop so that they fall between the 14th and 15th field in ordine: the
        // tab order runs from gratuitati to j1, j2 and then to difsimultan and difrural.
        if (++i == kInainteDeButoane) {
            j1 = new QPushButton(QStringLiteral("&De acord (F12)"), Panel1);
            j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), Panel1);
            ordine << j1 << j2;
        }
    }
    // The first row below the fields, rounded up for an odd number of them: 16 give (16 + 1) / 2 =
    // 8, and 15 would give 8 too.
    const int rand = (i + 1) / 2;
    LabelActNormativ = new QLabel(QStringLiteral("Sume compensatorii (din act normativ)"), Panel1);
    LabelContract = new QLabel(QStringLiteral("Sume compensatorii (din c.c.m sau c.i.m )"), Panel1);
    LabelActNormativ->hide();
    LabelContract->hide();
    g->addWidget(LabelActNormativ, rand, 0, 1, 2);
    g->addWidget(LabelContract, rand, 2, 1, 2);
    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    for (QPushButton* b : {j1, j2}) {
        // In a Qt dialog Enter can press an auto-default button; here Enter belongs to
        // CampKeyDown.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        butoane->addWidget(b);
        LegaTaste(b, [this, b](int& key, int shift) { CampKeyDown(b, key, shift); });
    }
    g->addLayout(butoane, rand + 1, 0, 1, 4);
    g->setRowStretch(rand + 2, 1);
    // A call places just its second widget after its first, so the pairs are taken in list order
    // to chain them all.
    for (int k = 1; k < ordine.size(); ++k)
        setTabOrder(ordine[k - 1], ordine[k]);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));

    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    // F12 does nothing unless j1 is enabled, which ModEditare does for editing; without the test
    // it would also save from the grid.
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F12), [this] {
        if (j1->isEnabled() && j1->isVisibleTo(this))
            j1Click();
    });
    ModEditare(false);
}

void TfAlteDrepturi::FormShow()
{
    TDialogKelbo::FormShow();
    // The hub's person in modify, or the first row.
    ModEditare(IncepeRandLuna());
}

void TfAlteDrepturi::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // An edit still open is cancelled before ModEditare gives the grid back.
    if (dm->qSalarizare->Active() && (dm->qSalarizare->State() == dsEdit))
        dm->qSalarizare->Cancel();
    ModEditare(false);
    // Closed and opened again so that this table, separate from qSalarizare, rereads rows that
    // were changed through the query.
    dm->tSalarizare->Close();
    dm->tSalarizare->Open();
}

// The grid is disabled while a row is edited, so the current row it shares with the fields cannot
// be moved from there in the middle of an edit.
void TfAlteDrepturi::ModEditare(bool editare)
{
    Panel1->setEnabled(editare);
    j1->setEnabled(editare);
    j2->setEnabled(editare);
    dbg->setEnabled(!editare);
    TZQuery* q = dm->qSalarizare;
    if (editare && q->Active() && !q->IsEmpty()) {
        SetCaption(QStringLiteral("Alte drepturi pentru : ") + q->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   q->FieldByName(QStringLiteral("prenume")).AsString());
        Campuri.first()->setFocus();
    } else {
        SetCaption(QStringLiteral("Alte drepturi"));
        dbg->setFocus();
    }
}

void TfAlteDrepturi::dbgKeyDown(int& key, int)
{
    TZQuery* q = dm->qSalarizare;
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (EsteEnter(key)) {
        key = 0;
        // The screen opens for whoever reads the settlement; the row is
        // written by the payroll's timesheet work, as the employee hub asks.
        if (!q->Active() || q->IsEmpty() || !VerificaDrept(Operatie::Pontaj))
            return;
        // Reached with a current row and the right to write it. The row goes into edit before the
        // fields are enabled, so that typing finds it ready.
        q->Edit();
        ModEditare(true);
    }
}

void TfAlteDrepturi::CampKeyDown(QWidget* camp, int& key, int)
{
    // Fields and buttons share this handler, which offers the helper two moves: on to the next
    // widget in the tab order, or cancel through j2Click.
    TastaCampPersoana(camp, key, [this] { focusNextChild(); }, [this] { j2Click(); });
}

void TfAlteDrepturi::j1Click()
{
    // The tickets follow the pay just saved.
    SalveazaRandLuna([] {
        // The compensation is skipped when Ofera returns no timesheet screen.
        if (auto* pontaj = Ofera<EcranPontaj>(fPontajSalarizare))
            pontaj->CompensareTichete();
    });
    ModEditare(false);
}

void TfAlteDrepturi::j2Click()
{
    // The change is dropped before the grid is enabled, so no half-typed row is open when the
    // current row can move again.
    RenuntaRandLuna();
    ModEditare(false);
}
