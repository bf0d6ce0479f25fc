/*
 * Lets the user edit the advance of one employee at a time, or compute it from hours for a ticked
 * group. The dialog is either browsing the grid or editing the panel, and ModEditare switches
 * between the two. Enter on a person opens the pay row for editing, further Enters go through
 * hours, amount and card part, and the last one saves; Escape cancels. The handlers share the data
 * module's tables: the current row of tPersonal says who is meant, and tSalarizare holds the
 * amounts.
 */
#include "payitems/uActualizareAvans.h"

#include "components/uQuenorGrid.h"
#include "payitems/Avans.h"
#include "payitems/uAvans.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uOreAvans.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace payitems;

namespace {

// Works on the current row of tSalarizare, so the table has to be on the right employee before a
// field is read or written through it.
TField& campAvans(const char* nume) { return dm->tSalarizare->FieldByName(QString::fromLatin1(nume)); }

// Only accounts recorded for the current month and year count; one entered for another month does
// not. The schema prefix is put into the text because SQL parameters can stand for values but not
// for table names.
bool areContBancar(int idpers)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select 1 from %1conturilabanci where idpers = $1 and luna = $2 and anul = $3 limit 1")
            .arg(dm->PrefixSchema),
        {QByteArray::number(idpers), QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    return PQntuples(r.get()) > 0;
}

// A row already being edited or inserted is left in that state, so this can be called right after
// AsiguraRandSalarizare whichever state it leaves.
void salarizareInEditare()
{
    TZTable* t = dm->tSalarizare;
    if (t->State() != dsEdit && t->State() != dsInsert)
        t->Edit();
}

// Gives 0 when the sections are closed or empty, and callers pass that on as the section id.
int sectiaAvansului()
{
    return dm->tSectii->Active() && !dm->tSectii->IsEmpty() ? dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger() : 0;
}

}  // namespace

TfActualizareAvans::TfActualizareAvans(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fActualizareAvans")), instanta_(fActualizareAvans, this)
{
    SetCaption(QStringLiteral("Avansuri salariati"));
    resize(760, 460);
    auto* h = new QHBoxLayout(this);
    auto* stanga = new QVBoxLayout;
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), 110), TColumn(QStringLiteral("prenume"), QString(), 110),
                     TColumn(QStringLiteral("cnp"), QString(), 112)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    stanga->addWidget(dbg, 1);
    butoane = new QWidget(this);
    auto* hb = new QHBoxLayout(butoane);
    auto buton = [this, hb](const char* nume, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), butoane);
        b->setObjectName(QString::fromLatin1(nume));
        // Qt makes push buttons in a dialog auto-default, so Enter could press one of them. Here
        // Enter opens a person and moves between the fields.
        b->setAutoDefault(false);
        hb->addWidget(b);
        return b;
    };
    j1 = buton("j1", "Stat avans");
    j2 = buton("j2", "Fluturas individual");
    j3 = buton("j3", "Fluturas / sectie");
    JvXPButton1 = buton("JvXPButton1", "Ore avans");
    j4 = buton("j4", "Inchide");
    WayOut(j4);
    stanga->addWidget(butoane);
    h->addLayout(stanga, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto* f = new QFormLayout(panel);
    auto edit = [this, f](const char* nume, const char* eticheta, const char* coloana) {
        auto* e = new TDBEdit(panel, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sSalarizare);
        e->SetDataField(QString::fromLatin1(coloana));
        f->addRow(QString::fromUtf8(eticheta), e);
        LegaTaste(e, [this, e](int& key, int shift) { CampKeyDown(e, key, shift); });
        return e;
    };
    DBEdit4 = edit("DBEdit4", "Ore avans", "oreavans");
    DBEdit2 = edit("DBEdit2", "Suma avans", "avans");
    DBEdit3 = edit("DBEdit3", "Avans pe card", "cardavans");
    // Leaving the field by mouse or Tab must have the same effect as Enter, so the calculation
    // hangs on the exit event as well as on the key handler.
    DBEdit4->OnExit = [this] { TApplication::Guard([this] { DBEdit4Exit(); }); };
    DBEdit2->OnExit = [this] { TApplication::Guard([this] { DBEdit2Exit(); }); };
    setTabOrder(DBEdit4, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    h->addWidget(panel);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j3Click(); }));
    connect(j3, &QPushButton::clicked, this, Guarded([this] { j3Click(); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

void TfActualizareAvans::FormShow()
{
    TDialogKelbo::FormShow();
    ModEditare(false);
}

void TfActualizareAvans::FormActivate()
{
    TDialogKelbo::FormActivate();
    if (dm->tPersonal->Active() && !dm->tPersonal->IsEmpty())
        dm->AsiguraRandSalarizare(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
}

// The grid is locked while the panel is open because the field handlers read the employee from the
// current row of tPersonal; moving it would mix one person's data with another's pay row. Enabling
// comes before setFocus, since a disabled widget can't take the focus.
void TfActualizareAvans::ModEditare(bool editare)
{
    editare_ = editare;
    panel->setEnabled(editare);
    dbg->setEnabled(!editare);
    butoane->setEnabled(!editare);
    if (editare) {
        SetCaption(QStringLiteral("Avans pentru : ") + dm->tPersonal->FieldByName(QStringLiteral("nume")).AsString() +
                   u' ' + dm->tPersonal->FieldByName(QStringLiteral("prenume")).AsString());
        DBEdit4->setFocus();
    } else {
        SetCaption(QStringLiteral("Avansuri salariati"));
        dbg->setFocus();
    }
}

void TfActualizareAvans::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Clearing the key marks it as handled, even when the list is empty and nothing opens.
        key = 0;
        if (dm->tPersonal->IsEmpty())
            return;
        // The order matters: first the employee's pay row, then its edit state, and only then the
        // panel that types into it.
        dm->AsiguraRandSalarizare(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
        salarizareInEditare();
        ModEditare(true);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfActualizareAvans::CampKeyDown(TDBEdit* e, int& key, int)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape)
        return;
    key = 0;
    // The key arrives while the field still has the focus, so the typed text must be pushed into
    // the row before anything is computed or saved from it.
    e->UpdateRecord();
    if (e == DBEdit3 && enter) {
        Salveaza();
        return;
    }
    if (!enter) {
        // Escape gives up what was typed, as in the card field.
        dm->tSalarizare->Cancel();
        ModEditare(false);
        return;
    }
    // Moving the focus can set off the exit handler a second time. That does no harm as long as
    // the handlers compute only from the row and give the same result when repeated.
    if (e == DBEdit4) {
        DBEdit4Exit();
        DBEdit2->setFocus();
    } else {
        DBEdit2Exit();
        DBEdit3->setFocus();
    }
}

void TfActualizareAvans::DBEdit4Exit()
{
    TZTable* t = dm->tSalarizare;
    // The exit event can also come when no edit is open, for instance as the focus returns to the
    // grid after saving or cancelling. The row must not be touched then.
    if (t->State() != dsEdit && t->State() != dsInsert)
        return;
    DBEdit4->UpdateRecord();
    // The percentage is fixed at 40 here, while the group calculation passes the one chosen in the
    // hours dialog. When no result comes back, the amount already in the row stays.
    const auto avans = AvansDinOre(campAvans("tarifar").AsInteger(), Currency(40), campAvans("oreavans").AsInteger(),
                                   dm->tPersonal->FieldByName(QStringLiteral("orepezi")).AsInteger(),
                                   ZileLucratoareAvans(), ZileAvans());
    if (avans)
        campAvans("avans").SetAsString(QString::number(*avans));
}

void TfActualizareAvans::DBEdit2Exit()
{
    TZTable* t = dm->tSalarizare;
    if (t->State() != dsEdit && t->State() != dsInsert)
        return;
    DBEdit2->UpdateRecord();
    // With an account this month the whole advance goes to the card: an amount of 500 puts 500 in
    // the card field, which can then be lowered by hand. Without an account the card field is left
    // as it is.
    if (areContBancar(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger()))
        campAvans("cardavans").SetAsString(campAvans("avans").AsString());
}

void TfActualizareAvans::Salveaza()
{
    TZTable* t = dm->tSalarizare;
    const int idpers = campAvans("idpers").AsInteger();
    {
        // The pay row and the bank rows go together.
        TransactionGuard tranzactie(*dm->db);
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Post();
        // An empty card field counts as 0. Commit is reached only after both writes have
        // succeeded.
        ScrieCardAvans(idpers, campAvans("cardavans").AsString().toLongLong());
        tranzactie.Commit();
    }
    // Closing the table loses its position, so the id is taken first and used to find the same row
    // after reopening.
    const int id = campAvans("id").AsInteger();
    t->Close();
    t->Open();
    t->Locate(QStringLiteral("id"), {id});
    if (dm->tConturiLaBanci->Active()) {
        dm->tConturiLaBanci->Close();
        dm->tConturiLaBanci->Open();
    }
    ModEditare(false);
}

void TfActualizareAvans::JvXPButton1Click()
{
    if (!fOreAvans || !fCereSalariat)
        return;
    // The dialog instances are shared, so their mode is set before each showing instead of relying
    // on what the last user left.
    fOreAvans->PentruAcord = false;
    if (fOreAvans->ShowModal() != mrOk) {
        dbg->setFocus();
        return;
    }
    fCereSalariat->ModDeclaratie112 = false;
    if (fCereSalariat->ShowModal() != mrOk) {
        dbg->setFocus();
        return;
    }
    if (MessageBox(QStringLiteral("Aceasta operatie are ca efect calcularea avansului in functie de orele de avans. "
                                  "Doriti calcularea avansului?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK) {
        // Text that is empty or not a number reads as 0. Zero hours are still written to the rows,
        // while zero tickets leave the existing number alone.
        const int ore = fOreAvans->Edit1->text().trimmed().toInt();
        const int tichete = fOreAvans->Edit2->text().trimmed().toInt();
        const Currency procent = Currency::FromDouble(fOreAvans->ProcentAvans);
        const int zl = ZileLucratoareAvans(), zileavans = ZileAvans();
        TZTable* pers = dm->tPersonal;
        // Without working days in the period nothing is written, not even the hours.
        if (zl != 0) {
            // Every ticked employee's row, or none.
            TransactionGuard tranzactie(*dm->db);
            const QList<int> alesi = fCereSalariat->PersoaneSelectate();
            for (pers->First(); !pers->Eof(); pers->Next()) {
                if (!alesi.contains(pers->FieldByName(QStringLiteral("id")).AsInteger()))
                    continue;
                dm->AsiguraRandSalarizare(pers->FieldByName(QStringLiteral("id")).AsInteger());
                salarizareInEditare();
                campAvans("oreavans").SetAsInteger(ore);
                // Hours and tickets are stored even if no amount can be computed; only the advance
                // then keeps its old value.
                if (const auto avans = AvansDinOre(campAvans("tarifar").AsInteger(), procent, ore,
                                                   pers->FieldByName(QStringLiteral("orepezi")).AsInteger(), zl, zileavans))
                    campAvans("avans").SetAsString(QString::number(*avans));
                if (tichete > 0)
                    campAvans("nrtichete_avans").SetAsInteger(tichete);
                // Each row is posted before the walk goes on to the next person, because the
                // following pass brings tSalarizare to another row.
                dm->tSalarizare->Post();
            }
            tranzactie.Commit();
        }
    }
    dm->tSalarizare->Refresh();
    dbg->setFocus();
}

void TfActualizareAvans::j1Click()
{
    // Read once for the statement's id; the payslips below use the same helper, so both work on
    // the section currently selected.
    const int id = sectiaAvansului();
    ArataStatAvans(id, dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString());
}

void TfActualizareAvans::j3Click() { ArataFluturasiAvans(sectiaAvansului()); }
