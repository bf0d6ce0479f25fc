/*
 * Keeps the list of note kinds in the schema's note table and lets the clerk add, change or delete
 * one. ModEditare switches the window between browsing, with the list and its buttons on, and
 * editing, with the two fields and their buttons on. jx1Click and jx2Click enter editing and leave
 * in idEditat_ whether j1Click will insert or update. A save or a delete ends in Citeste, which
 * reads the list anew, and each change asks VerificaDrept first.
 */
#include "payments/uNoteVetan.h"

#include "platform/core/Application.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"

#include "payments/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace payments;

TfNoteVetan* fNoteVetan = nullptr;

TfNoteVetan::TfNoteVetan(TComponent* owner) : TForm(owner, QStringLiteral("fNoteVetan"))
{
    fNoteVetan = this;
    OperatiiNoteContabile.Tipuri = this;
    SetCaption(QStringLiteral("Introducere defalcare note"));
    KeyPreview = true;
    resize(460, 420);
    auto* l = new QVBoxLayout(this);
    dbg_note = new QTableWidget(0, 2, this);
    dbg_note->setHorizontalHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Denumire")});
    dbg_note->horizontalHeader()->setStretchLastSection(true);
    dbg_note->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_note->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(dbg_note, 1);
    auto buton = [this](const char* t) {
        auto* b = new QPushButton(QString::fromLatin1(t), this);
        b->setAutoDefault(false);
        return b;
    };
    auto* h = new QHBoxLayout;
    jx1 = buton("Adauga");
    jx2 = buton("Modifica");
    jx3 = buton("Sterge");
    j4 = buton("Inchide");
    WayOut(j4);
    for (QPushButton* b : {jx1, jx2, jx3, j4})
        h->addWidget(b);
    l->addLayout(h);
    auto* f = new QFormLayout;
    DBEdit1 = new QLineEdit(this);
    DBEdit2 = new QLineEdit(this);
    f->addRow(QStringLiteral("Cod"), DBEdit1);
    f->addRow(QStringLiteral("Denumire"), DBEdit2);
    HoldsTyping({DBEdit1, DBEdit2});
    l->addLayout(f);
    auto* h2 = new QHBoxLayout;
    j1 = buton("De acord");
    j2 = buton("Renunta");
    h2->addWidget(j1);
    h2->addWidget(j2);
    l->addLayout(h2);
    connect(jx1, &QPushButton::clicked, this, Guarded([this] { jx1Click(); }));
    connect(jx2, &QPushButton::clicked, this, Guarded([this] { jx2Click(); }));
    connect(jx3, &QPushButton::clicked, this, Guarded([this] { jx3Click(); }));
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

// Both pointers are withdrawn only while they still name this window, so destroying an older
// instance does not unregister a newer one.
TfNoteVetan::~TfNoteVetan()
{
    if (fNoteVetan == this)
        fNoteVetan = nullptr;
    if (OperatiiNoteContabile.Tipuri == this)
        OperatiiNoteContabile.Tipuri = nullptr;
}

// The query dm->qManevra is shared with other windows, so the rows are copied into table items and
// nothing here reads from it afterwards.
void TfNoteVetan::Citeste()
{
    dbg_note->setRowCount(0);
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, CuSchema(QStringLiteral("select id, cod, denumire from :s.note order by id")));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = dbg_note->rowCount();
        dbg_note->insertRow(r);
        auto* cod = new QTableWidgetItem(q->FieldByName(QStringLiteral("cod")).AsString());
        // The id travels hidden in the first column's item; jx2Click and jx3Click take it from
        // there.
        cod->setData(Qt::UserRole, q->FieldByName(QStringLiteral("id")).AsInteger());
        dbg_note->setItem(r, 0, cod);
        dbg_note->setItem(r, 1, new QTableWidgetItem(q->FieldByName(QStringLiteral("denumire")).AsString()));
    }
    // An empty list keeps currentRow at -1, which is what makes jx2Click and jx3Click return at
    // once.
    if (dbg_note->rowCount() > 0)
        dbg_note->setCurrentCell(0, 0);
}

void TfNoteVetan::FormShow()
{
    Citeste();
    ModEditare(false);
}

void TfNoteVetan::FormKeyDown(int& key, int)
{
    EscapeRenuntaSauInchide(*this, key, InEditare(), [this] { j2Click(); });
}

// The mode has no flag of its own: it is read from the "De acord" button, so that button must be
// switched only through ModEditare.
bool TfNoteVetan::InEditare() const { return j1->isEnabled(); }

void TfNoteVetan::ModEditare(bool editare)
{
    // The two groups are never on together. While editing, the list cannot move to another kind
    // and "Inchide" is off, so the way back is to save or give up.
    for (QWidget* w : std::initializer_list<QWidget*>{dbg_note, jx1, jx2, jx3, j4})
        w->setEnabled(!editare);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBEdit2, j1, j2})
        w->setEnabled(editare);
    // Focus is given after the enabling above, since a disabled widget does not take it.
    if (editare)
        DBEdit1->setFocus();
    else
        dbg_note->setFocus();
}

void TfNoteVetan::jx1Click()
{
    // The right first, before anything is typed.
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    // 0 makes j1Click insert; a value left from an earlier change would overwrite that kind
    // instead.
    idEditat_ = 0;
    DBEdit1->clear();
    DBEdit2->clear();
    ModEditare(true);
}

void TfNoteVetan::jx2Click()
{
    const int r = dbg_note->currentRow();
    if (r < 0 || !VerificaDrept(Operatie::FisiereBanca))
        return;
    // The fields are filled from the list's copy, not read again from the database.
    idEditat_ = dbg_note->item(r, 0)->data(Qt::UserRole).toInt();
    DBEdit1->setText(dbg_note->item(r, 0)->text());
    DBEdit2->setText(dbg_note->item(r, 1)->text());
    ModEditare(true);
}

void TfNoteVetan::jx3Click()
{
    const int r = dbg_note->currentRow();
    if (r < 0 || !VerificaDrept(Operatie::FisiereBanca))
        return;
    if (MessageBox(QStringLiteral("Stergeti ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    const int id = dbg_note->item(r, 0)->data(Qt::UserRole).toInt();
    TransactionGuard tr(*dm->db);
    // The shares go before their kind, so no share is left pointing to a missing one, and both
    // deletes count only once Commit is reached.
    dm->db->Exec(CuSchema(QStringLiteral("delete from :s.persoane_note where idnota = $1")), {id});
    dm->db->Exec(CuSchema(QStringLiteral("delete from :s.note where id = $1")), {id});
    tr.Commit();
    Citeste();
}

// Returns true only after the row is written. When the right is refused, the panel stays open with
// the typed text.
bool TfNoteVetan::j1Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return false;
    const QString cod = DBEdit1->text().trimmed(), denumire = DBEdit2->text().trimmed();
    if (idEditat_ == 0)
        dm->db->Exec(CuSchema(QStringLiteral("insert into :s.note(cod, denumire) values ($1, $2)")), {cod, denumire});
    else
        dm->db->Exec(CuSchema(QStringLiteral("update :s.note set cod = $1, denumire = $2 where id = $3")),
                     {cod, denumire, idEditat_});
    TypingSaved();
    // The reload puts the cursor on the first kind, not on the one just saved.
    Citeste();
    ModEditare(false);
    return true;
}
