/*
 * Runs a screen that is in one of two modes: browsing month rows in a grid, or editing one row on
 * a panel. Both work on dm's shared qSalarizare, so a row left open here would stay open for other
 * screens. Enter on the grid puts the row in edit state and then switches the controls; accept
 * saves it, cancel gives it up, and both end in ModEditare(false). A derived class lays out its
 * fields with Camp and Pune, closes the panel with Butoane, and has to set DBEdit28 before edit
 * mode is entered.
 */
#include "payitems/EcranSuma.h"

#include "components/uQuenorGrid.h"
#include "payitems/Comune.h"
#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "shell/Drepturi.h"
#include "shell/EditareLuna.h"
#include "shell/TasteEditare.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace payitems {

// Builds the grid, the empty panel and the two buttons, but places no fields and does not choose a
// mode. Derived constructors add the fields, and InceputRasfoire sets the first mode. The minimum
// width follows the columns: names of 150 and 150 give 150 + 150 + 145 + 40 = 485.
TEcranSuma::TEcranSuma(TComponent* owner, TForm*& global, const QString& nume, const QString& titlu, int latNume,
                       int latPrenume)
    : TDialogKelbo(owner, nume), titlu_(titlu), instanta_(global, this)
{
    SetCaption(titlu);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sqSalarizare);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), latNume),
                     TColumn(QStringLiteral("prenume"), QString(), latPrenume),
                     TColumn(QStringLiteral("cnp"), QString(), 145)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->setMinimumSize(latNume + latPrenume + 145 + 40, 220);
    v->addWidget(dbg, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    grila_ = new QGridLayout(panel);
    // Columns 1 and 3 hold the controls and take the spare width; the captions in 0 and 2 keep
    // their own.
    grila_->setColumnStretch(1, 1);
    grila_->setColumnStretch(3, 1);
    grila_->setHorizontalSpacing(10);
    v->addWidget(panel);
    b2 = new QPushButton(QStringLiteral("&De acord (F12)"), panel);
    b2->setObjectName(QStringLiteral("b2"));
    b3 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), panel);
    b3->setObjectName(QStringLiteral("b3"));
    for (QPushButton* b : {b2, b3}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        LegaTaste(b, [this, b](int& key, int shift) { DBEdit1KeyDown(b, key, shift); });
    }
    connect(b2, &QPushButton::clicked, this, Guarded([this] { b2Click(); }));
    connect(b3, &QPushButton::clicked, this, Guarded([this] { b3Click(); }));
    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    // F12 reaches the action without passing through the button, so the button's state is tested
    // here. In browse mode b2 is disabled and the key does nothing.
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F12), [this] {
        if (b2->isEnabled() && b2->isVisibleTo(this))
            TApplication::Guard([this] { b2Click(); });
    });
}

TDBEdit* TEcranSuma::Camp(const QString& nume, const QString& eticheta, const QString& coloana, int rand, int coloanaGrila)
{
    auto* e = new TDBEdit(panel, this, nume);
    e->SetDataSource(dm->sqSalarizare);
    e->SetDataField(coloana);
    e->setAlignment(Qt::AlignRight);
    LegaTaste(e, [this, e](int& key, int shift) { DBEdit1KeyDown(e, key, shift); });
    Pune(e, eticheta, rand, coloanaGrila);
    Campuri << e;
    return e;
}

// One logical column takes two grid columns, caption then control: coloanaGrila 0 uses 0 and 1,
// coloanaGrila 1 uses 2 and 3. A value above 1 would fall outside the four columns that Butoane
// spans.
void TEcranSuma::Pune(QWidget* control, const QString& eticheta, int rand, int coloanaGrila)
{
    auto* l = new QLabel(eticheta, panel);
    l->setBuddy(control);
    grila_->addWidget(l, rand, 2 * coloanaGrila);
    grila_->addWidget(control, rand, 2 * coloanaGrila + 1);
}

void TEcranSuma::Butoane(int rand, const QList<QWidget*>& ordine)
{
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(b2);
    h->addWidget(b3);
    grila_->addLayout(h, rand, 0, 1, 4);
    // Enter moves with focusNextChild, so this chain of tab stops is also the Enter order. Each
    // pair links a control to the one before it; a list of one or none links nothing.
    ordine_ = ordine;
    for (int k = 1; k < ordine_.size(); ++k)
        setTabOrder(ordine_[k - 1], ordine_[k]);
}

void TEcranSuma::InceputRasfoire() { ModEditare(IncepeRandLuna()); }

// The gross is rounded to a whole amount before the calculation, so 1234.56 is worked out as 1235,
// while the gross field itself is not rewritten. The rates and the switches are passed in the same
// order: unemployment, pension, health, tax.
bool TEcranSuma::BrutLaNetRand(FelSuma fel, const std::array<const char*, 6>& coloane)
{
    // LaParametriiLunii comes last in the test, so it is called only for a row in edit state, and
    // tParametrii is read only after it has succeeded.
    TZQuery* q = dm->qSalarizare;
    if (!q->Active() || q->State() != dsEdit || !LaParametriiLunii())
        return false;
    const TZTable* p = dm->tParametrii;
    auto cota = [p](const char* c) { return p->FieldByName(QString::fromLatin1(c)).AsCurrency(); };
    auto comutator = [q](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsBoolean(); };
    auto camp = [q](const char* c) -> TField& { return q->FieldByName(QString::fromLatin1(c)); };
    const Retineri r = BrutLaNet(fel, camp(coloane[0]).AsCurrency().Round(0).WholePart(),
                                 {cota("procentsomajangajat"), cota("procentcasangajat"), cota("procentcassangajat"),
                                  cota("procentimpozit")},
                                 {comutator("platestesomaj"), comutator("platestecas"), comutator("platestecass"),
                                  comutator("platesteimpozit")});
    // These follow the order of coloane from index 1 on: valori[0] goes to coloane[1], and the
    // net, valori[4], to coloane[5].
    const int64_t valori[] = {r.somaj, r.cas, r.cass, r.impozit, r.neta};
    for (size_t k = 0; k < 5; ++k)
        camp(coloane[k + 1]).SetAsLargeInt(valori[k]);
    return true;
}

// The panel and the grid are enabled in turn, never together, so the current row cannot be changed
// from the grid during an edit. Enabling comes before setFocus, because a disabled widget cannot
// take the focus.
void TEcranSuma::ModEditare(bool editare)
{
    editare_ = editare;
    panel->setEnabled(editare);
    b2->setEnabled(editare);
    b3->setEnabled(editare);
    dbg->setEnabled(!editare);
    TZQuery* q = dm->qSalarizare;
    if (editare && q->Active() && !q->IsEmpty()) {
        SetCaption(titlu_ + QStringLiteral(" pentru : ") + q->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   q->FieldByName(QStringLiteral("prenume")).AsString());
        b2->repaint();
        b3->repaint();
        DBEdit28->setFocus();
    } else {
        SetCaption(titlu_);
        dbg->setFocus();
    }
}

void TEcranSuma::FormClose(TCloseAction& action)
{
    // Nothing typed is left in the shared row for another screen to save.
    RenuntaRandLuna();
    if (editare_)
        ModEditare(false);
    // tSalarizare is a separate dataset from the query edited here; reopening it makes it read its
    // rows again.
    dm->tSalarizare->Close();
    dm->tSalarizare->Open();
    TDialogKelbo::FormClose(action);
}

void TEcranSuma::dbgKeyDown(int& key, int)
{
    // The key is zeroed even when Enter is then refused. The right is asked for only once there is
    // a row to edit.
    TZQuery* q = dm->qSalarizare;
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // The screens open for whoever reads the settlement; the amounts
        // are written by those whose work the bonuses are.
        if (!q->Active() || q->IsEmpty() || !VerificaDrept(Operatie::Prime))
            return;
        // Edit comes first because BrutLaNetRand works only in dsEdit; if it throws, the screen
        // stays in browse mode.
        q->Edit();
        ModEditare(true);
    }
}

void TEcranSuma::DBEdit1KeyDown(QWidget* camp, int& key, int)
{
    TastaCampPersoana(camp, key, [this] { focusNextChild(); }, [this] { b3Click(); });
}

void TEcranSuma::b2Click()
{
    // What is typed in the field with the focus counts too; F12 from the
    // gross leaves no field, so its contributions are worked out here.
    if (auto* e = dynamic_cast<TDBEdit*>(focusWidget())) {
        // The calculation reads the gross from the dataset, not from the editor, so the typed text
        // has to be passed on first.
        e->UpdateRecord();
        if (e == DBEdit28)
            JvgShadow1ControlExit();
    }
    // An exception from the save skips the next line and leaves the screen in edit mode with the
    // row still on the panel.
    SalveazaRandLuna([this] { DupaSalvare(); });
    ModEditare(false);
}

void TEcranSuma::b3Click()
{
    RenuntaRandLuna();
    ModEditare(false);
}

}  // namespace payitems
