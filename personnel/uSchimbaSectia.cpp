/*
 * Moves an employee to another section in a window with two states, switched by ModEditare: the
 * list of employees, and the choice of a section while the employee's row is in edit. Enter in the
 * list, or opening from the employee hub, leads to the choice; BitBtn1Click makes the transfer and
 * BitBtn2Click drops it. What is to be done is held in dm's shared tables: the current row of
 * tPersonal says who moves, that of tSectii says where. BitBtn1Click goes on only while tPersonal
 * is in edit, so the edit must be open before it and be posted or cancelled afterwards.
 */
#include "personnel/uSchimbaSectia.h"

#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace personnel;

TfSchimbaSectia::TfSchimbaSectia(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSchimbaSectia")), instanta_(fSchimbaSectia, this)
{
    SetCaption(QStringLiteral("Transfer"));
    resize(460, 560);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 200),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 200)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 3);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto* jos = new QVBoxLayout(panel);
    jos->setContentsMargins(0, 0, 0, 0);
    jos->addWidget(new QLabel(QStringLiteral("Sectia unde se transfera"), panel));
    sectie = new QuenorGrid(panel, this, QStringLiteral("sectie"));
    sectie->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection);
    sectie->SetDataSource(dm->sSectii);
    sectie->SetColumns({TColumn(QStringLiteral("denumire"), QString(), 400)});
    sectie->OnKeyDown = [this](int& key, int shift) { sectieKeyDown(key, shift); };
    jos->addWidget(sectie, 1);
    auto* butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&De acord"), panel);
    BitBtn2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        // In a Qt dialog an auto-default button can be pressed by Enter from another control; here
        // Enter belongs to the key handlers of the two grids.
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    jos->addLayout(butoane);
    layout->addWidget(panel, 2);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TfSchimbaSectia::FormShow()
{
    TDialogKelbo::FormShow();
    // From the employee hub, straight to the choice of section for its
    // employee (the hub has put him in edit).
    ModEditare(EsteAfisata(fMeniuPersonal));
}

void TfSchimbaSectia::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // A transfer not made leaves nothing in edit for another window.
    if (dm->tPersonal->Active() && InEditare(dm->tPersonal))
        dm->tPersonal->Cancel();
}

// Sets up the controls only: it neither starts nor ends the edit of tPersonal, which stays with
// the callers. The employees' grid is disabled during the choice so that the row in edit cannot be
// left through it.
void TfSchimbaSectia::ModEditare(bool editare)
{
    // Back in the list, the sections return to the one stored for the employee, whatever row was
    // picked meanwhile. Without an employee there is no idsectie to look for.
    if (!editare) {
        TZTable* p = dm->tPersonal;
        if (p->Active() && !p->IsEmpty())
            dm->tSectii->Locate(QStringLiteral("id"), {p->FieldByName(QStringLiteral("idsectie")).AsInteger()});
        sectie->viewport()->update();
    }
    dbg->setEnabled(!editare);
    panel->setEnabled(editare);
    BitBtn1->setVisible(editare);
    BitBtn2->setVisible(editare);
    // Focus comes after the enabling above, since a disabled widget cannot take it.
    if (editare)
        sectie->setFocus();
    else
        dbg->setFocus();
}

void TfSchimbaSectia::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (EsteEnter(key) && !dm->tPersonal->IsEmpty()) {
        key = 0;
        ModEditare(true);
        dm->tPersonal->Edit();
    }
}

void TfSchimbaSectia::sectieKeyDown(int& key, int)
{
    // Enter only moves the focus on and transfers nothing; the transfer needs BitBtn1.
    if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        BitBtn2Click();
    }
}

void TfSchimbaSectia::BitBtn2Click()
{
    if (InEditare(dm->tPersonal))
        dm->tPersonal->Cancel();
    ModEditare(false);
}

// The checks and the question come first, then all writes in one transaction, then the rereading
// of the tables changed by direct SQL.
void TfSchimbaSectia::BitBtn1Click()
{
    TZTable* p = dm->tPersonal;
    TZTable* s = dm->tSectii;
    if (!InEditare(p) || s->IsEmpty()) {
        ModEditare(false);
        return;
    }
    const int id = p->FieldByName(QStringLiteral("id")).AsInteger();
    const int tinta = s->FieldByName(QStringLiteral("id")).AsInteger();
    // For a section of another tip the dependants are not even looked up, and cuIntretinuti stays
    // false.
    const bool pasivi = s->FieldByName(QStringLiteral("tip")).AsInteger() == 0;
    const QString prefix = dm->PrefixSchema;
    bool cuIntretinuti = false;
    if (pasivi) {
        const TPgResult r = dm->db->ExecuteParams(
            QStringLiteral("select exists (select 1 from %1coasigurati where idpers = $1 and esteinintretinere)")
                .arg(prefix),
            {QByteArray::number(id)});
        // "select exists" gives exactly one row, so the value is read without counting rows;
        // libpq's text form of a true boolean is "t".
        cuIntretinuti = QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
        if (cuIntretinuti &&
            MessageBox(QStringLiteral("Exista persoane in intretinere. \n Programul va completa automat data de "
                                      "incetare a intretinerii.\n Continuati ?"),
                       QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK) {
            // Nothing has been written at this point, so cancelling the edit undoes everything.
            p->Cancel();
            ModEditare(false);
            return;
        }
    }
    {
        // The dependants, the month row and the section change together.
        TransactionGuard tranzactie(*dm->db);
        // With March 2024 as the current month sfarsit is 29.02.2024; for a January it falls on 31
        // December of the year before. The condition on esteinintretinere leaves dependants whose
        // maintenance ended earlier with their own stopintretinere.
        if (cuIntretinuti) {
            // Their maintenance ends with the month before the current one.
            const QDate sfarsit = QDate(dm->AnulCurent, dm->LunaCurenta, 1).addDays(-1);
            dm->db->Exec(QStringLiteral("update %1coasigurati set esteinintretinere = false, stopintretinere = $2 "
                                        "where idpers = $1 and esteinintretinere")
                             .arg(prefix),
                         {id, sfarsit});
        }
        // The computed amounts of his month row go to 0 through the server's
        // function, the personnel clerk's only write of them, when he leaves
        // his section (his own section moves nothing).
        dm->db->ExecuteParams(QStringLiteral("select public.transfer_salariat_sume($1, $2, $3, $4, $5)"),
                              {dm->NumeSchema().toUtf8(), QByteArray::number(id), QByteArray::number(dm->LunaCurenta),
                               QByteArray::number(dm->AnulCurent), QByteArray::number(tinta)});
        // The section is written through the table itself, which also ends the edit opened before
        // the choice. The Post has to stay ahead of Commit to belong to the same transaction.
        p->FieldByName(QStringLiteral("idsectie")).SetAsInteger(tinta);
        p->Post();
        tranzactie.Commit();
    }
    // Open tables do not notice rows changed by direct SQL until they are reread. One that is not
    // in browse state is left alone, so that an edit under way there is not disturbed.
    if (cuIntretinuti && dm->tCoasigurati->Active() && dm->tCoasigurati->State() == dsBrowse)
        dm->tCoasigurati->Refresh();
    if (dm->tSalarizare->Active() && dm->tSalarizare->State() == dsBrowse)
        dm->tSalarizare->Refresh();
    ModEditare(false);
}
