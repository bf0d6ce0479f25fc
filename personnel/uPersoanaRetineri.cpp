/*
 * Lets a clerk go through a list of employees and, for the one chosen, add, change or delete the
 * deductions and net rights of the current month. The window has two modes switched by ModEditare:
 * browsing, with the people enabled and the right panel disabled, and working on one person, the
 * other way round. The person comes from the current row of qSalarizare, and DeschideRetineri
 * reruns the lines' query for that person, month and year at each switch. Keys and buttons end in
 * the same click methods, which hand the work to retineri_.
 */
#include "personnel/uPersoanaRetineri.h"

#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/uProcentSpor.h"
#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace personnel;

TfPersoanaRetineri::TfPersoanaRetineri(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fPersoanaRetineri")), instanta_(fPersoanaRetineri, this)
{
    SetCaption(QStringLiteral("Retineri / drepturi nete salariati"));
    resize(980, 600);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    dbg = ListaSalariati(this, this, [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); });
    layout->addWidget(dbg);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    layout->addWidget(panel, 1);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(new QLabel(QStringLiteral("Retineri/drepturi operate (denumire/procent/suma):"), panel));
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    DBLookupListBox1 = new TDBGrid(panel, this, QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection);
    DBLookupListBox1->SetDataSource(dm->sqPersoaneRetineri);
    DBLookupListBox1->SetColumns({TColumn(QStringLiteral("denumire"), QString(), 260),
                                  TColumn(QStringLiteral("procent"), QString(), 80),
                                  TColumn(QStringLiteral("suma"), QString(), 90)});
    DBLookupListBox1->OnKeyDown = [this](int& key, int shift) { DBLookupListBox1KeyDown(key, shift); };
    h->addWidget(DBLookupListBox1, 1);
    auto* butoane = new QVBoxLayout;
    h->addLayout(butoane);
    j1 = new QPushButton(QStringLiteral("&De acord (F12)"), panel);
    j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), panel);
    b1 = new QPushButton(QStringLiteral("&Adauga retinere/drept net"), panel);
    b2 = new QPushButton(QStringLiteral("&Modifica"), panel);
    b3 = new QPushButton(QStringLiteral("&Sterge"), panel);
    for (QPushButton* b : {b1, b2, b3, j1, j2}) {
        b->setAutoDefault(false);
        butoane->addWidget(b);
        // Esc on any button goes back to the list of people.
        LegaTaste(b, [this, b](int& key, int) {
            if (key == Qt::Key_Escape) {
                key = 0;
                ModEditare(false);
            } else if (EsteEnter(key)) {
                key = 0;
                b->click();
            }
        });
    }
    butoane->addStretch();
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(b1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(b2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(b3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));

    // The line helper gets the table, the query, the line editor and the reload. DBLookupListBox1
    // must already exist here, as the editor callback passes it on.
    retineri_ = {dm->tPersoaneRetineri, dm->qPersoaneRetineri, [this](bool nou) { return EditeazaLinie(true, nou, DBLookupListBox1); },
                 [this] { DeschideRetineri(); }};
    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    // j1 is hidden while browsing, so F12 then does nothing; it works only while a person is open.
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F12), [this] {
        if (j1->isEnabled() && j1->isVisibleTo(this))
            j1Click();
    });
}

int TfPersoanaRetineri::idpers() const
{
    // 0 stands for "nobody chosen", when the query is closed or has no rows. ModEditare and
    // JvXPButton1Click test for it.
    TZQuery* q = dm->qSalarizare;
    return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("idpers")).AsInteger() : 0;
}

void TfPersoanaRetineri::FormShow()
{
    TDialogKelbo::FormShow();
    if (fProcentSpor)
        fProcentSpor->PentruRetineri = true;
    if (!dm->tPersoaneRetineri->Active())
        dm->tPersoaneRetineri->Open();
    ModEditare(false);
}

void TfPersoanaRetineri::FormActivate()
{
    TDialogKelbo::FormActivate();
    // The lines are queried again at each activation, so they follow the person and month then
    // current.
    DeschideRetineri();
}

void TfPersoanaRetineri::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // The half typed line is cancelled first, then the window goes back to browsing, ready for its
    // next showing.
    if (InEditare(dm->tPersoaneRetineri))
        dm->tPersoaneRetineri->Cancel();
    ModEditare(false);
}

void TfPersoanaRetineri::ModEditare(bool editare)
{
    // Panel and list are enabled in opposition, so the current person cannot change in the list
    // while his lines are being worked on.
    panel->setEnabled(editare);
    dbg->setEnabled(!editare);
    j1->setVisible(editare);
    j2->setVisible(editare);
    for (QPushButton* b : {b1, b2, b3})
        b->setEnabled(editare);
    TZQuery* q = dm->qSalarizare;
    if (editare && idpers() != 0) {
        SetCaption(QStringLiteral("Retineri pentru : ") + q->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                   q->FieldByName(QStringLiteral("prenume")).AsString());
        DBLookupListBox1->setFocus();
    } else {
        SetCaption(QStringLiteral("Retineri salariati"));
        dbg->setFocus();
    }
    DeschideRetineri();
}

void TfPersoanaRetineri::DeschideRetineri()
{
    // The query is closed before its parameters change and reopened after, so it runs with the new
    // values. With nobody chosen, idpers is passed as 0.
    TZQuery* q = dm->qPersoaneRetineri;
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetValue(idpers());
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
}

void TfPersoanaRetineri::activeazaButoane()
{
    // b1 is left alone: a person without lines can still get a first one, but has nothing to
    // modify or delete.
    b2->setEnabled(retineri_.AreLinii());
    b3->setEnabled(retineri_.AreLinii());
}

void TfPersoanaRetineri::QuenorGrid1KeyDown(int& key, int)
{
    // ModEditare goes first: it reloads the lines and enables the three buttons, and
    // activeazaButoane then closes two of them if there are none. In the reverse order they would
    // stay enabled.
    TasteListaSalariati(*this, key, [this] {
        ModEditare(true);
        activeazaButoane();
    });
}

void TfPersoanaRetineri::DBLookupListBox1KeyDown(int& key, int shift)
{
    // The callbacks go by position: has lines, add, modify, delete, accept, cancel. The last two
    // both end in ModEditare(false).
    TasteListaRanduri{[this] { return retineri_.AreLinii(); },
                      [this] { JvXPButton1Click(); },
                      [this] { JvXPButton2Click(); },
                      [this] { JvXPButton3Click(); },
                      [this] { j1Click(); },
                      [this] { ModEditare(false); },
                      QStringLiteral("Doriti modificarea retinerii?")}(key, shift);
}

// The lines are saved by their own buttons: both only leave the person.
void TfPersoanaRetineri::j1Click() { ModEditare(false); }

void TfPersoanaRetineri::JvXPButton1Click()
{
    // Without a person there is no id to put on a new line, so nothing is opened.
    if (idpers() == 0)
        return;
    retineri_.Adauga(idpers(), {{"mandat", false}});
    activeazaButoane();
}

void TfPersoanaRetineri::JvXPButton2Click() { retineri_.Modifica(); }

void TfPersoanaRetineri::JvXPButton3Click()
{
    retineri_.Sterge(QStringLiteral("Doriti stergerea retinerii?"));
    // The line deleted may have been the last, so modify and delete are judged again.
    activeazaButoane();
}
