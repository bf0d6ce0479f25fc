/*
 * Keeps the list of persons to rectify. The left grid shows employees and the right one the list.
 * Adding prepares a row in dm->tRec, leaves it in edit or insert, and hands it to the
 * fRectificativa dialog, which posts or cancels it; removing goes straight to the database. After
 * either action dm->tRec and dm->qRec are reopened, so the window shows what is stored and not
 * what was last read.
 */
#include "declarations/uPersRec.h"

#include "components/uQuenorGrid.h"
#include "declarations/Comune.h"
#include "declarations/uRectificativa.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace declarations;

TfPersRec* fPersRec = nullptr;

namespace {

// Closing and opening again runs the read anew, so rows written by direct SQL appear. A dataset
// that was closed ends up open too.
void Reciteste(TDataSet* d)
{
    d->Close();
    d->Open();
}

}  // namespace

TfPersRec::TfPersRec(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fPersRec"))
{
    fPersRec = this;
    SetCaption(QStringLiteral("Persoane de rectificat"));
    resize(640, 460);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Persoane existente"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Persoane de rectificat"), this), 0, 2);
    auto grila = [this](const char* nume) {
        auto* d = new QuenorGrid(this, this, F(nume));
        d->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
        return d;
    };
    dbgPersoane = grila("dbgPersoane");
    dbgPersoane->SetDataSource(dm->sPersonal);
    dbgPersoane->SetColumns({TColumn{F("nume"), F("Nume"), 130}, TColumn{F("prenume"), F("Prenume"), 120}});
    dbgRectificari = grila("dbgRectificari");
    dbgRectificari->SetDataSource(dm->sRec);
    dbgRectificari->SetColumns({TColumn{F("nume"), F("Nume"), 250}});
    g->addWidget(dbgPersoane, 1, 0);
    g->addWidget(dbgRectificari, 1, 2);
    auto* mijloc = new QVBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("&>>"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("&<<"), this);
    mijloc->addStretch();
    mijloc->addWidget(JvXPButton1);
    mijloc->addWidget(JvXPButton2);
    mijloc->addStretch();
    g->addLayout(mijloc, 1, 1);
    JvgButton1 = new QPushButton(QStringLiteral("Iesire"), this);
    WayOut(JvgButton1);
    g->addWidget(JvgButton1, 2, 2, Qt::AlignRight);
    for (QPushButton* b : {JvXPButton1, JvXPButton2, JvgButton1})
        b->setAutoDefault(false);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvgButton1, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // Enter does what the button towards the other grid does, and Esc leaves. The key is zeroed
    // before the action, so the grid does not treat it as its own as well.
    dbgPersoane->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            JvXPButton1Click();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        }
    };
    dbgRectificari->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            JvXPButton2Click();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        }
    };
}

TfPersRec::~TfPersRec()
{
    // The global is cleared only while it still points here; a later instance would have taken it
    // over in its constructor.
    if (fPersRec == this)
        fPersRec = nullptr;
}

void TfPersRec::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tRec->Active())
        dm->tRec->Open();
    dbgPersoane->setFocus();
}

void TfPersRec::JvXPButton1Click()
{
    TZTable* p = dm->tPersonal;
    TZTable* r = dm->tRec;
    if (!p->Active() || p->IsEmpty())
        return;
    const int id = p->FieldByName(F("id")).AsInteger();
    // A person already on the list has his entry edited, never a second one.
    Reciteste(r);
    if (r->Locate(F("idpers"), QVariantList{id}))
        r->Edit();
    else
        r->Append();
    // Both fields are written for an edited entry too, so its name follows the employee's present
    // one: nume "POP" and prenume "ION" give "POP ION".
    r->FieldByName(F("idpers")).SetAsInteger(id);
    r->FieldByName(F("nume")).SetAsString(p->FieldByName(F("nume")).AsString() + u' ' +
                                          p->FieldByName(F("prenume")).AsString());
    if (fRectificativa)
        fRectificativa->ShowModal();
    // The row is still pending if the dialog closed without posting or cancelling, or if there was
    // no dialog. It is dropped here, before the table is reopened.
    if (r->State() == dsEdit || r->State() == dsInsert)
        r->Cancel();
    Reciteste(r);
    Reciteste(dm->qRec);
}

void TfPersRec::JvXPButton2Click()
{
    TZTable* r = dm->tRec;
    if (!r->Active() || r->IsEmpty())
        return;
    // The id is read before the statements run, because the row it comes from is the one being
    // deleted. Both statements use it.
    const int id = r->FieldByName(F("idpers")).AsInteger();
    // The person's certificates of every month lose their mark with him.
    RuleazaInTranzactie({{F("update :s.concediimedicale set rectificare = false where idpers = $1"), QVariantList{id}},
                         {F("delete from :s.rectificari where idpers = $1"), QVariantList{id}}});
    Reciteste(r);
    Reciteste(dm->qRec);
}
