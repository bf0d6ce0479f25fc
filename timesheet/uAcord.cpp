/*
 * Records piece-work by employee and day, in steps that open one after another: Enter on the
 * employee grid opens the day box, an accepted day opens the list of that day's operations, and
 * Escape goes back one level. The list is read through dm's qAcordOperatie, while adding, changing
 * and deleting go through the table tAcord, after which the query is reopened. ziua_ ties the
 * steps together: it holds the accepted day and is written into new rows. Apart from this, a
 * realisation percent can be written in one update into the month rows of chosen employees.
 */
#include "timesheet/uAcord.h"

#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/db/PgText.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbGrid.h"
#include "shell/Functii.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uOreAvans.h"
#include "shell/udm.h"
#include "timesheet/uSelOperatie.h"
#include "timesheet/uStatAcord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <libpq-fe.h>

namespace {


// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are accepted.
bool esteEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The current row of tPersonal decides the employee, so that table must be open and not empty when
// this is called.
int idPersoana() { return dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger(); }

}  // namespace

// Null when fAcord is null or points to another type of form.
TfAcord* Acord() { return dynamic_cast<TfAcord*>(fAcord); }

TfAcord::TfAcord(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fAcord")), instanta_(fAcord, this)
{
    SetCaption(QStringLiteral("Operatii acord"));
    resize(760, 600);
    auto* layout = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    Fisa = new QPushButton(QStringLiteral("Listeaza fisa individuala"), this);
    Procent = new QPushButton(QStringLiteral("Initializeaza procent realizari"), this);
    Inchide = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(Inchide);
    sus->addWidget(Fisa);
    sus->addWidget(Procent);
    sus->addStretch();
    sus->addWidget(Inchide);
    layout->addLayout(sus);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 220), TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 220)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    auto* jos = new QVBoxLayout(panel);
    auto* zi = new QHBoxLayout;
    zi->addWidget(new QLabel(QStringLiteral("Ziua"), panel));
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(60);
    zi->addWidget(Edit1);
    zi->addStretch();
    jos->addLayout(zi);
    pann = new QWidget(panel);
    auto* lista = new QHBoxLayout(pann);
    DBLookupListBox1 = new TDBGrid(pann, this, QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    DBLookupListBox1->SetDataSource(dm->sqAcordOperatie);
    DBLookupListBox1->SetColumns({TColumn(QStringLiteral("ziua"), QStringLiteral("Ziua"), 50), TColumn(QStringLiteral("denumire"), QStringLiteral("Operatie"), 260),
                                  TColumn(QStringLiteral("bucati"), QStringLiteral("Bucati"), 70)});
    DBLookupListBox1->OnKeyDown = [this](int& key, int shift) { ListaKeyDown(key, shift); };
    lista->addWidget(DBLookupListBox1, 1);
    auto* butoane = new QVBoxLayout;
    Adauga = new QPushButton(QStringLiteral("&Adauga"), pann);
    Modifica = new QPushButton(QStringLiteral("&Modifica"), pann);
    Sterge = new QPushButton(QStringLiteral("&Sterge"), pann);
    Inapoi = new QPushButton(QStringLiteral("&Inapoi"), pann);
    for (QPushButton* b : {Adauga, Modifica, Sterge, Inapoi})
        butoane->addWidget(b);
    butoane->addStretch();
    lista->addLayout(butoane);
    jos->addWidget(pann, 1);
    layout->addWidget(panel, 1);

    auto leaga = [this](QPushButton* b, void (TfAcord::*h)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, h] { (this->*h)(); }));
    };
    leaga(Adauga, &TfAcord::AdaugaClick);
    leaga(Modifica, &TfAcord::ModificaClick);
    leaga(Sterge, &TfAcord::StergeClick);
    leaga(Fisa, &TfAcord::FisaClick);
    leaga(Procent, &TfAcord::ProcentClick);
    connect(Inapoi, &QPushButton::clicked, this, Guarded([this] { Edit1->setFocus(); }));
    connect(Inchide, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    LegaTaste(Edit1, [this](int& key, int shift) { TApplication::Guard([&] { Edit1KeyDown(key, shift); }); });
}

TfAcord::~TfAcord() = default;

void TfAcord::FormShow()
{
    TDialogKelbo::FormShow();
    ModEditare(false);
    panel->setEnabled(false);
}

// Switches between two states: choosing an employee, with the grid and the Fisa and Procent
// buttons live, or working on that employee, with the lower panel live. The grid is off while
// editing because the current row of tPersonal says whose operations are read and written.
void TfAcord::ModEditare(bool editare)
{
    panel->setEnabled(editare);
    // The operations stay closed in both states until Edit1KeyDown accepts a day, so ziua_ is from
    // 1 to 31 whenever the buttons and keys of the list can add a row.
    pann->setEnabled(false);
    dbg->setEnabled(!editare);
    Fisa->setEnabled(!editare);
    Procent->setEnabled(!editare);
    ziua_ = 0;
    if (editare) {
        SetCaption(QStringLiteral("Operatii acord pentru pentru : ") + dm->tPersonal->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   dm->tPersonal->FieldByName(QStringLiteral("prenume")).AsString());
        Edit1->clear();
        Edit1->setFocus();
    } else {
        SetCaption(QStringLiteral("Operatii acord"));
        AfiseazaOperatii(0);
        dbg->setFocus();
    }
}

// Reloads the list for the current employee and dm's current month. A zi of 0 widens the range to
// days 1 to 31, another value narrows it to that day: 12 gives ziua1 = 12 and ziua2 = 12. Without
// an employee the query is left closed, which is why the other methods ask Active before IsEmpty.
void TfAcord::AfiseazaOperatii(int zi)
{
    TZQuery* q = dm->qAcordOperatie;
    q->Close();
    if (!dm->tPersonal->Active() || dm->tPersonal->IsEmpty())
        return;
    q->ParamByName(QStringLiteral("idpers")).SetValue(idPersoana());
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->ParamByName(QStringLiteral("ziua1")).SetValue(zi == 0 ? 1 : zi);
    q->ParamByName(QStringLiteral("ziua2")).SetValue(zi == 0 ? 31 : zi);
    q->Open();
}

// A key acted on is set to 0 so that it is not handled a second time; other keys pass on
// unchanged.
void TfAcord::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (key == Qt::Key_P) {
        key = 0;
        FisaClick();
    } else if (esteEnter(key) && !dm->tPersonal->IsEmpty()) {
        key = 0;
        ModEditare(true);
    }
}

void TfAcord::Edit1KeyDown(int& key, int)
{
    if (esteEnter(key)) {
        key = 0;
        const QString t = Edit1->text().trimmed();
        if (t.isEmpty())
            return;
        const int zi = TextLaInt(t);
        // Outside 1 to 31 nothing changes: a day accepted earlier and its list remain.
        if (zi < 1 || zi > 31)
            return;
        ziua_ = zi;
        pann->setEnabled(true);
        dbg->setEnabled(false);
        // StergeClick switches off Modifica and Sterge when a day is left empty, and Escape below
        // switches off all three, so a newly accepted day turns them on again.
        for (QPushButton* b : {Adauga, Modifica, Sterge})
            b->setEnabled(true);
        AfiseazaOperatii(zi);
        DBLookupListBox1->setFocus();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        for (QPushButton* b : {Adauga, Modifica, Sterge})
            b->setEnabled(false);
        panel->setEnabled(false);
        Fisa->setEnabled(true);
        Procent->setEnabled(true);
        dbg->setEnabled(true);
        // No day is accepted any more, so Ziua() answers 0 again.
        ziua_ = 0;
        dbg->setFocus();
    }
}

void TfAcord::ListaKeyDown(int& key, int)
{
    // The key is cleared before the handler runs, as that may open a modal dialog, and is put back
    // in the default branch, so that the grid still gets its own keys, such as the arrows.
    const int k = key;
    key = 0;
    switch (k) {
    case Qt::Key_Insert: AdaugaClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ModificaClick(); break;
    case Qt::Key_Delete: StergeClick(); break;
    case Qt::Key_Escape: Edit1->setFocus(); break;
    default: key = k;
    }
}

void TfAcord::editeazaOperatia()
{
    // The picker saves with Enter on the pieces and drops with Escape.
    SalveazaDinDialog(dm->tAcord, [] { return SelOperatie()->ShowModal(); },
                      {QStringLiteral("Operatia de acord"), true, QStringLiteral("Enter"), QStringLiteral("Escape")});
}

void TfAcord::AdaugaClick()
{
    TZTable* a = dm->tAcord;
    // The row gets its employee, month, year and day before the picker opens; the operation and
    // the pieces are not set here.
    a->Append();
    a->FieldByName(QStringLiteral("idpers")).SetAsInteger(idPersoana());
    a->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    a->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    a->FieldByName(QStringLiteral("ziua")).SetAsInteger(ziua_);
    editeazaOperatia();
    a->Refresh();
    AfiseazaOperatii(ziua_);
    // Switched on even if the picker was dropped and the list is empty; both handlers check that
    // the list has a row before changing tAcord.
    Modifica->setEnabled(true);
    Sterge->setEnabled(true);
}

void TfAcord::ModificaClick()
{
    TZQuery* q = dm->qAcordOperatie;
    TZTable* a = dm->tAcord;
    if (q->Active() && !q->IsEmpty()) {
        // The list is a query, so the row to change has to be found again in tAcord by its values,
        // given in the same order as the names in Locate. Pieces belong to the key: the same
        // operation entered twice on one day, with 10 and with 15 pieces, is told apart by them.
        QVariantList cheie;
        for (const char* c : {"idpers", "idoperatie", "luna", "anul", "ziua", "bucati"})
            cheie << q->FieldByName(QString::fromUtf8(c)).Value();
        // If the row can no longer be found, nothing is edited and the reload below shows the list
        // as it stands now.
        if (a->Locate(QStringLiteral("idpers;idoperatie;luna;anul;ziua;bucati"), cheie)) {
            a->Edit();
            editeazaOperatia();
        }
    }
    a->Refresh();
    AfiseazaOperatii(ziua_);
}

void TfAcord::StergeClick()
{
    TZQuery* q = dm->qAcordOperatie;
    TZTable* a = dm->tAcord;
    // The question comes first and the row is checked after it; a refusal skips the delete but
    // still reloads the list.
    if (MessageBox(QStringLiteral("Doriti stergerea operatiei?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK && q->Active() &&
        !q->IsEmpty()) {
        QVariantList cheie;
        for (const char* c : {"idpers", "idoperatie", "luna", "anul", "bucati"})
            cheie << q->FieldByName(QString::fromUtf8(c)).Value();
        // The day goes last, as in the name list of Locate. The list was loaded for ziua_ alone,
        // so this is the row's own day.
        cheie << ziua_;
        if (a->Locate(QStringLiteral("idpers;idoperatie;luna;anul;bucati;ziua"), cheie)) {
            a->Delete();
            a->Refresh();
        }
    }
    a->Refresh();
    AfiseazaOperatii(ziua_);
    // Read after the reload, so the buttons go off once the day's last operation is deleted. Enter
    // and Delete pressed in the list still reach the handlers, which test for a row themselves.
    const bool maiSunt = q->Active() && !q->IsEmpty();
    Modifica->setEnabled(maiSunt);
    Sterge->setEnabled(maiSunt);
}

void TfAcord::FisaClick()
{
    if (!dm->tPersonal->IsEmpty())
        SelAcord()->ShowModal();
}

// Asks for the percent, then the employees, then a confirmation; leaving one of the three dialogs
// without accepting ends here with nothing written.
void TfAcord::ProcentClick()
{
    // The dialog is a shared object, so its mode is set before it is shown; the same goes for
    // ModDeclaratie112 below.
    fOreAvans->PentruAcord = true;
    if (fOreAvans->ShowModal() != mrOk)
        return;
    const int procent = TextLaInt(fOreAvans->Edit1->text().trimmed());
    fCereSalariat->ModDeclaratie112 = false;
    if (fCereSalariat->ShowModal() != mrOk)
        return;
    const QList<int> persoane = fCereSalariat->PersoaneSelectate();
    if (MessageBox(QString::fromUtf8("Aceasta operatie are ca efect calcularea realizarilor in functie de procent. Doriti calcularea "
                     "realizarilor?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    InitializeazaProcentRealizari(persoane, procent);
    // The update goes straight to the database, past this dataset, which has to be refreshed to
    // show the new amounts.
    if (dm->tSalarizare->Active())
        dm->tSalarizare->Refresh();
}

int InitializeazaProcentRealizari(const QList<int>& persoane, int procent)
{
    const QString p = dm->PrefixSchema;
    const TPgResult z = dm->db->ExecuteParams(
        QStringLiteral("select zilelucratoare from %1parametri where luna = $1 and anul = $2 order by id limit 1").arg(p),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    // Without a parameters row 21 days are assumed. A row with an empty value reads as 0 and ends
    // at the next test, before it could become a divisor.
    const int zile = PQntuples(z.get()) == 0 ? 21 : QByteArray(PQgetvalue(z.get(), 0, 0)).toInt();
    if (zile == 0 || persoane.isEmpty())
        return 0;
    // The ids become the text of one PostgreSQL array, {3,7} for 3 and 7, so a single parameter
    // carries them whatever their number.
    QStringList id;
    for (int v : persoane)
        id << QString::number(v);
    TransactionGuard tranzactie(*dm->db);
    // The casts to numeric keep the division from dropping decimals, and adding 0.5 before trunc
    // rounds a positive amount to the nearest unit. With tarifar 3000, 150 hours, percent 100,
    // daily norm 8 and 21 days: 3000 * 150 * 100 / (8 * 21 * 100) = 2678.57, then 2679.07, stored
    // as 2679. The last condition leaves out employees whose norm is missing or rounds to 0, which
    // would divide by zero.
    const int scrise = dm->db->Exec(
        QStringLiteral("update %1salarizare s set procrealizari = $3, sumaacord = trunc(coalesce(s.tarifar, 0) * "
                       "coalesce(s.orelucrate, 0) * $3::numeric / (round(pe.orepezi) * $4::numeric * 100) + 0.5) "
                       "from %1personal pe where pe.id = s.idpers and s.luna = $1 and s.anul = $2 and "
                       "s.idpers = any($5::integer[]) and coalesce(round(pe.orepezi), 0) <> 0")
            .arg(p),
        {dm->LunaCurenta, dm->AnulCurent, procent, zile, u'{' + id.join(u',') + u'}'});
    tranzactie.Commit();
    return scrise;
}
