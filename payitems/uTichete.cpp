/*
 * Keeps the month's meal tickets: the persons on the left, and on the right the chosen person's
 * month row (dm->tSalarizare) with the ticket series (dm->qTichete). Enter on a person puts the
 * month row in edit and ModEditare swaps the enabled panel; j1Click posts and j2Click cancels, and
 * both come back through ModEditare(false). A series can be changed in place in the list, or
 * through the start field, where EditareSerie marks a row waiting for j1Click. AfiseazaTichete
 * reloads the series and amounts and must follow a change of person or of the month row.
 */
#include "payitems/uTichete.h"

#include "components/uQuenorGrid.h"
#include "payitems/SeriiTichete.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace payitems;

namespace {

// Gives the live field of the row tSalarizare stands on, so the same call reads another person
// once the table has moved.
TField& randLuna(const char* c) { return dm->tSalarizare->FieldByName(QString::fromLatin1(c)); }

// With no month row the id is 0, which then goes into the series query as its parameter.
int idRandLuna() { return dm->tSalarizare->IsEmpty() ? 0 : randLuna("id").AsInteger(); }

// The gross value of one ticket in the current month. Locate moves tParametrii to that month and
// leaves it there. A closed table, a month without parameters or a blank value all give zero, so
// the equivalent shown becomes 0 and no error is raised.
Currency valoareTichet()
{
    TZTable* p = dm->tParametrii;
    if (!p->Active() || !p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
        return Currency();
    const QString v = p->FieldByName(QStringLiteral("tichetbrut")).AsString();
    return v.isEmpty() ? Currency() : Currency::FromString(v);
}

}  // namespace

TfTichete::TfTichete(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fTichete")), instanta_(fTichete, this)
{
    SetCaption(QStringLiteral("Tichete de masa"));
    // The month row typed is saved as the window closes.
    SavesTypingOnClose = true;
    resize(780, 480);
    auto* h = new QHBoxLayout(this);
    Panel2 = new QWidget(this);
    auto* v = new QVBoxLayout(Panel2);
    dbg = new QuenorGrid(Panel2, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), 120), TColumn(QStringLiteral("prenume"), QString(), 120)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    v->addWidget(dbg, 1);
    b = new QPushButton(QStringLiteral("&Completeaza numar tichete"), Panel2);
    v->addWidget(b);
    h->addWidget(Panel2);
    Panel3 = new QWidget(this);
    Panel3->setAutoFillBackground(true);
    auto* f = new QFormLayout(Panel3);
    auto edit = [this, f](const char* nume, const char* eticheta, const char* coloana) {
        auto* e = new TDBEdit(Panel3, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sSalarizare);
        e->SetDataField(QString::fromLatin1(coloana));
        f->addRow(QString::fromUtf8(eticheta), e);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Numar tichete", "numartichete");
    start = new QLineEdit(Panel3);
    start->setObjectName(QStringLiteral("start"));
    // The pattern limits typing to ten digits but also accepts an empty text, so SerieValida still
    // has to judge the series before it is saved.
    start->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), start));
    j3 = new QPushButton(QStringLiteral("Genereaza!"), Panel3);
    auto* rs = new QHBoxLayout;
    rs->addWidget(start);
    rs->addWidget(j3);
    f->addRow(QStringLiteral("Serie start"), rs);
    DBEdit2 = edit("DBEdit2", "Tichete avans", "nrtichete_avans");
    DBEdit3 = edit("DBEdit3", "Tichete retinute", "tichete_retinute");
    Label6 = new QLabel(Panel3);
    f->addRow(QString(), Label6);
    DBEdit4 = edit("DBEdit4", "Compensare tichete", "suma_tichete_compensate");
    compensat = new QLabel(Panel3);
    f->addRow(QStringLiteral("Suma de compensat:"), compensat);
    grid = new QuenorGrid(Panel3, this, QStringLiteral("grid"));
    grid->SetDataSource(dm->sqTichete);
    grid->SetColumns({TColumn(QStringLiteral("serie"), QString(), 150)});
    grid->OnKeyDown = [this](int& key, int shift) { gridKeyDown(key, shift); };
    grid->OnDblClick = [this] { gridDblClick(); };
    f->addRow(grid);
    auto* butoane = new QHBoxLayout;
    auto buton = [this, butoane](const char* nume, const char* text, void (TfTichete::*h)()) {
        auto* bt = new QPushButton(QString::fromUtf8(text), Panel3);
        bt->setObjectName(QString::fromLatin1(nume));
        bt->setAutoDefault(false);
        butoane->addWidget(bt);
        connect(bt, &QPushButton::clicked, this, Guarded([this, h] { (this->*h)(); }));
        return bt;
    };
    JvXPButton2 = buton("JvXPButton2", "Adauga", &TfTichete::JvXPButton2Click);
    JvXPButton1 = buton("JvXPButton1", "&Modifica", &TfTichete::JvXPButton1Click);
    j4 = buton("j4", "&Sterge", &TfTichete::j4Click);
    j1 = buton("j1", "&De acord (F12)", &TfTichete::j1Click);
    j2 = buton("j2", "A&nuleaza", &TfTichete::j2Click);
    f->addRow(butoane);
    h->addWidget(Panel3, 1);
    connect(j3, &QPushButton::clicked, this, Guarded([this] { j3Click(); }));
    connect(b, &QPushButton::clicked, this, Guarded([this] { bClick(); }));
    // The lei equivalent depends on the number of tickets withheld, so it is worked out again as
    // that field is left.
    DBEdit3->OnExit = [this] {
        if (!dm->tSalarizare->IsEmpty())
            AfiseazaTichete(idRandLuna());
    };
    LegaTaste(DBEdit1, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            // Enter does not leave the field by itself, so the count is pushed into the record
            // before the focus goes to the start series.
            DBEdit1->UpdateRecord();
            start->setFocus();
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{start, j3})
        LegaTaste(w, [this](int& key, int) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                start->setFocus();
            }
        });
    for (TDBEdit* e : {DBEdit2, DBEdit3, DBEdit4})
        LegaTaste(e, [this, e](int& key, int) {
            if (key == Qt::Key_Escape) {
                key = 0;
                j2Click();
            } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                e->UpdateRecord();
                focusNextChild();
            }
        });
    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F12), [this] {
        // F12 is a shortcut of the whole window; without this test it would also run the saving
        // steps while the clerk is only browsing persons.
        if (j1->isVisible() || Panel3->isEnabled())
            j1Click();
    });
}

// Decides which kind of series is shown. A count of 20 means the settlement's series, whatever the
// advance holds; a count of 0 falls back to the series of the advance.
bool TfTichete::SeriiLichidare() const { return !dm->tSalarizare->IsEmpty() && randLuna("numartichete").AsInteger() > 0; }

void TfTichete::FormShow()
{
    TDialogKelbo::FormShow();
    dm->tPersonal->First();
    // The month row is asked for before AfiseazaTichete reads its fields.
    if (!dm->tPersonal->IsEmpty())
        dm->AsiguraRandSalarizare(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    AfiseazaTichete(idRandLuna());
    ModEditare(false);
}

// Coming back to the window refreshes the person already chosen, where FormShow starts again from
// the first one.
void TfTichete::FormActivate()
{
    TDialogKelbo::FormActivate();
    if (!dm->tPersonal->IsEmpty()) {
        dm->AsiguraRandSalarizare(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
        AfiseazaTichete(idRandLuna());
    }
}

void TfTichete::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    TZTable* t = dm->tSalarizare;
    // Posting outside edit or insert state is an error for a dataset, so the state is tested
    // first.
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Post();
    // Unlike the month row, a series still being typed in the list is given up. This comes before
    // Close because it calls Cancel on the query.
    if (EditeazaInGrila())
        RenuntaLaSerieDinGrila();
    dm->qTichete->Close();
}

void TfTichete::AfiseazaTichete(int idsalarizare)
{
    // Tickets withheld times the value of one. The added raw 5000 rounds to whole lei before
    // Trunc: with four decimals held in Raw, 3 tickets of 9.57 make 28.71 and show as 29.
    const Currency valoare = Currency(randLuna("tichete_retinute").AsInteger()) * valoareTichet();
    Label6->setText(QStringLiteral("Echivalent lei = ") + QString::number((valoare + Currency::FromRaw(5000)).Trunc().Raw() /
                                                                           Currency::Scale));
    compensat->setText(randLuna("suma_compensare_n").AsString());
    // The editor lies over a row of the query about to be closed, so its edit is cancelled while
    // the query is still open.
    if (EditeazaInGrila())
        RenuntaLaSerieDinGrila();
    TZQuery* q = dm->qTichete;
    q->Close();
    q->ParamByName(QStringLiteral("id")).SetValue(idsalarizare);
    // 0 asks for the settlement's series and 1 for the advance's, matching the de_avans value that
    // JvXPButton2Click gives a new row.
    q->ParamByName(QStringLiteral("tip")).SetValue(SeriiLichidare() ? 0 : 1);
    q->Open();
}

// Changes only the window and the EditareSerie flag, never the data: callers open, post or cancel
// the datasets before coming here. One panel is enabled at a time, so the person cannot be changed
// under a row in edit.
void TfTichete::ModEditare(bool editare)
{
    Panel2->setEnabled(!editare);
    Panel3->setEnabled(editare);
    // Entering edit also brings back the add or change button that its own click had hidden.
    for (QPushButton* bt : {JvXPButton2, JvXPButton1, j4, j1, j2})
        bt->setVisible(editare);
    b->setEnabled(!editare);
    QPalette p = Panel3->palette();
    p.setColor(QPalette::Window, editare ? QColor(224, 224, 194) : QColor(209, 209, 209));
    Panel3->setPalette(p);
    if (editare) {
        start->clear();
        SetCaption(QStringLiteral("Tichete de masa pentru : ") +
                   dm->tPersonal->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   dm->tPersonal->FieldByName(QStringLiteral("prenume")).AsString());
        DBEdit1->setFocus();
    } else {
        SetCaption(QStringLiteral("Tichete de masa"));
        // Forgets the pending series, so whoever still needs the flag must test it before this
        // call.
        EditareSerie = false;
        dbg->setFocus();
    }
}

void TfTichete::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // A person without a month row has nothing to edit, so Enter does nothing.
        if (dm->tSalarizare->IsEmpty())
            return;
        if (dm->tSalarizare->State() == dsBrowse)
            dm->tSalarizare->Edit();
        ModEditare(true);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

// The editor is created at its first use, hence the null test. isHidden() looks at the editor's
// own state: it still counts as open when only the window around it is not visible, as may happen
// while closing.
bool TfTichete::EditeazaInGrila() const { return serieInGrila && !serieInGrila->isHidden(); }

// Serves both the list and the editor laid over it. The first Enter opens the editor and the next
// saves it; Escape closes the window when no editor is open, otherwise it drops the typing,
// provided DropTyping() agrees.
void TfTichete::gridKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (EditeazaInGrila())
            SalveazaSerieDinGrila();
        else
            IncepeSerieInGrila();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        if (!EditeazaInGrila())
            Close();
        else if (DropTyping())
            RenuntaLaSerieDinGrila();
    }
}

void TfTichete::gridDblClick()
{
    if (!EditeazaInGrila())
        IncepeSerieInGrila();
}

void TfTichete::IncepeSerieInGrila()
{
    TZQuery* q = dm->qTichete;
    // A row added or changed through "Serie start" waits for "De acord".
    if (!q->Active() || q->IsEmpty() || q->State() != dsBrowse || EditareSerie)
        return;
    if (!serieInGrila) {
        // The parent is the viewport because visualRect() answers in the viewport's coordinates;
        // with the grid itself as parent the editor could sit off its cell.
        serieInGrila = new QLineEdit(grid->viewport());
        serieInGrila->setObjectName(QStringLiteral("serieInGrila"));
        serieInGrila->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), serieInGrila));
        LegaTaste(serieInGrila, [this](int& key, int shift) { gridKeyDown(key, shift); });
        // The series typed in the list is the clerk's until Enter saves it.
        HoldsTyping({serieInGrila});
    }
    q->Edit();
    // With no current cell the editor is placed over the first row.
    const QModelIndex rand = grid->currentIndex();
    serieInGrila->setGeometry(grid->visualRect(rand.isValid() ? rand.siblingAtColumn(0)
                                                              : grid->model()->index(0, 0)));
    serieInGrila->setText(q->FieldByName(QStringLiteral("serie")).AsString());
    serieInGrila->show();
    serieInGrila->selectAll();
    serieInGrila->setFocus();
}

// Callers learn the outcome from the editor: it stays open when the series is refused, and also
// when Post throws, since hiding comes after it. j1Click relies on this.
void TfTichete::SalveazaSerieDinGrila()
{
    const QString serie = serieInGrila->text().trimmed();
    if (!SerieValida(serie)) {
        ShowMessage(QStringLiteral("Serie start eronata !"));
        serieInGrila->setFocus();
        return;
    }
    TZQuery* q = dm->qTichete;
    q->FieldByName(QStringLiteral("serie")).SetAsString(serie);
    q->Post();
    TypingSaved();
    serieInGrila->hide();
    grid->setFocus();
}

// Needs the editor to exist, so callers test EditeazaInGrila() first. TypingSaved() is called here
// too, although the text is dropped, because the window no longer has typing to hold.
void TfTichete::RenuntaLaSerieDinGrila()
{
    TypingSaved();
    dm->qTichete->Cancel();
    serieInGrila->hide();
    grid->setFocus();
}

void TfTichete::j3Click()
{
    // The counts may still be only typed, and the choice below reads them from the record.
    DBEdit1->UpdateRecord();
    DBEdit2->UpdateRecord();
    // The settlement count wins: 21 tickets with 10 in advance generate 21 settlement series,
    // while 0 with 10 in advance generates 10 advance series.
    const bool avans = randLuna("numartichete").AsInteger() == 0;
    const int numar = avans ? randLuna("nrtichete_avans").AsInteger() : randLuna("numartichete").AsInteger();
    dm->qTichete->Close();
    bool generate = false;
    try {
        generate = GenereazaSeriiRand(idRandLuna(), avans, start->text(), std::max(numar, 0));
    } catch (...) {
        // Refused (a series another person holds in the month): the row's
        // series as they were, shown again, the start kept to be corrected.
        AfiseazaTichete(idRandLuna());
        start->setFocus();
        // Passed on so that the reason of the refusal still reaches the clerk.
        throw;
    }
    if (!generate) {
        ShowMessage(QStringLiteral("Serie start eronata !"));
        start->setFocus();
        return;
    }
    start->clear();
    AfiseazaTichete(idRandLuna());
    j1->setFocus();
}

void TfTichete::JvXPButton2Click()
{
    const int n = randLuna("numartichete").AsInteger();
    if (dm->qTichete->RecordCount() >= n) {
        ShowMessage(QStringLiteral("Ati introdus deja ") + QString::number(n) + QStringLiteral(" tichete!"));
        return;
    }
    const bool avans = !SeriiLichidare();
    dm->qTichete->Append();
    // A series added by hand is of the kind shown.
    dm->qTichete->FieldByName(QStringLiteral("de_avans")).SetAsBoolean(avans);
    start->clear();
    start->setFocus();
    // The row stays unposted until j1Click gives it the series from the start field, or j2Click
    // cancels it. The button is hidden meanwhile so that a second row is not begun.
    EditareSerie = true;
    JvXPButton2->hide();
}

void TfTichete::JvXPButton1Click()
{
    TZQuery* q = dm->qTichete;
    if (q->IsEmpty())
        return;
    // The row remains in edit while its series is corrected in the start field; j1Click writes it
    // back.
    q->Edit();
    start->setText(q->FieldByName(QStringLiteral("serie")).AsString());
    start->setFocus();
    EditareSerie = true;
    JvXPButton1->hide();
}

// Saves in a fixed order: the series open in the list, the month row, then the series pending in
// the start field. Both series checks come before the month row is posted, so a wrong series stops
// the saving with that row still in edit.
void TfTichete::j1Click()
{
    if (EditeazaInGrila()) {
        SalveazaSerieDinGrila();
        // Still open means the series was refused and its message already shown.
        if (EditeazaInGrila())
            return;
    }
    if (EditareSerie && !SerieValida(start->text().trimmed())) {
        ShowMessage(QStringLiteral("Serie start eronata !"));
        start->setFocus();
        return;
    }
    // F12 can arrive while the cursor is still in one of these fields, so their text is taken over
    // explicitly.
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        e->UpdateRecord();
    TZTable* t = dm->tSalarizare;
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Post();
    if (EditareSerie) {
        dm->qTichete->FieldByName(QStringLiteral("serie")).SetAsString(start->text().trimmed());
        dm->qTichete->Post();
    }
    ModEditare(false);
}

void TfTichete::j2Click()
{
    // What was typed goes, the month row's figures as the pending series.
    if (EditeazaInGrila())
        RenuntaLaSerieDinGrila();
    // Tested before ModEditare(false), which clears the flag.
    if (EditareSerie)
        dm->qTichete->Cancel();
    if (dm->tSalarizare->State() == dsEdit || dm->tSalarizare->State() == dsInsert)
        dm->tSalarizare->Cancel();
    ModEditare(false);
    // Reloaded last, so the amounts and series come from the month row as it was before the edit.
    AfiseazaTichete(idRandLuna());
}

void TfTichete::j4Click()
{
    if (dm->qTichete->IsEmpty())
        return;
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    if (MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    // Takes effect after the two confirmations, without waiting for j1Click.
    dm->qTichete->Delete();
}

void TfTichete::bClick()
{
    if (MessageBox(QStringLiteral("Se completeaza automat conform orelor lucrate"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
        IDOK)
        return;
    const int sectie = dm->tSectii->IsEmpty() ? 0 : dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger();
    {
        // The whole section or none; a person with no daily norm keeps his count.
        TransactionGuard tranzactie(*dm->db);
        // Whole days worked less days on delegation: 168 hours at a norm of 8 with 2 days away
        // give 21 - 2 = 19. The norm is truncated first, so 7.5 counts as 7, and a norm below 1 is
        // left out, which also avoids dividing by zero. Counts typed by hand are replaced.
        dm->db->Exec(QStringLiteral("update %1salarizare s set numartichete = div(coalesce(s.orelucrate, 0), "
                                    "trunc(p.orepezi)) - coalesce(s.ziledelegatie, 0) from %1personal p where p.id = "
                                    "s.idpers and p.idsectie = $1 and s.luna = $2 and s.anul = $3 and trunc(p.orepezi) <> 0")
                         .arg(dm->PrefixSchema),
                     {sectie, dm->LunaCurenta, dm->AnulCurent});
        tranzactie.Commit();
    }
    // The update went straight to the database, so the open table is reloaded to show the new
    // counts.
    dm->tSalarizare->Close();
    dm->tSalarizare->Open();
    dm->tPersonal->First();
    if (!dm->tPersonal->IsEmpty()) {
        dm->AsiguraRandSalarizare(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
        AfiseazaTichete(idRandLuna());
    }
    dbg->setFocus();
}
