/*
 * Fills a tick list with persons from one of two tables and lets the user choose some of them.
 * ModDeclaratie112 selects the table, its name columns and what Enter does, so it must be set
 * before the form is shown. In the plain mode Enter closes the form with mrOk and the caller reads
 * the ticks; in the declaration mode the form stays open and Enter or the buttons call the
 * routines the caller supplied.
 */
#include "shell/dialogs/uCereSalariat.h"

#include "platform/core/Application.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QLabel>
#include <QPushButton>

TfCereSalariat* fCereSalariat = nullptr;

TfCereSalariat::TfCereSalariat(TComponent* owner) : TForm(owner, QStringLiteral("fCereSalariat"))
{
    fCereSalariat = this;
    SetCaption(QStringLiteral("Selectare persoane ..."));
    setFixedSize(343, 553);
    jclb = new TListaBife(this, QStringLiteral("jclb"));
    jclb->setGeometry(0, 0, 343, 500);
    jclb->OnKeyDown = [this](int& key, int shift) { jclbKeyDown(key, shift); };
    Label1 = new QLabel(TextBifeTotale(), this);
    Label1->setGeometry(8, 504, 327, 16);
    listeaza1 = new QPushButton(QStringLiteral("Listeaza sectiunea B.C."), this);
    listeaza1->setObjectName(QStringLiteral("listeaza1"));
    listeaza1->setGeometry(8, 522, 160, 26);
    listeaza = new QPushButton(QStringLiteral("Listeaza direct la imprimanta"), this);
    listeaza->setObjectName(QStringLiteral("listeaza"));
    listeaza->setGeometry(175, 522, 160, 26);
    // Both buttons share one handler, which takes Esc and lets the other keys through to the
    // button.
    for (QPushButton* b : {listeaza1, listeaza}) {
        b->setAutoDefault(false);
        LegaTaste(b, [this](int& key, int shift) { listeaza1KeyDown(key, shift); });
    }
    connect(listeaza1, &QPushButton::clicked, this, Guarded([this] { listeaza1Click(); }));
    connect(listeaza, &QPushButton::clicked, this, Guarded([this] { listeazaClick(); }));
}

TfCereSalariat::~TfCereSalariat()
{
    if (fCereSalariat == this)
        fCereSalariat = nullptr;
}

void TfCereSalariat::FormShow()
{
    // The lines are rebuilt at each show, so the ticks of an earlier show do not survive.
    jclb->clear();
    TZTable* t = ModDeclaratie112 ? extra_dm->tAsiguratb : dm->tPersonal;
    // The declaration's work table is opened by its screen; opened here
    // too, so that the picker never reads a closed table.
    if (!t->Active())
        t->Open();
    const QString nume = ModDeclaratie112 ? QStringLiteral("numeasig") : QStringLiteral("nume");
    const QString prenume = ModDeclaratie112 ? QStringLiteral("prenasig") : QStringLiteral("prenume");
    // Moves the table's own cursor, and adds one line per row in table order; line i therefore
    // matches the i-th row, which is what Bifat relies on.
    for (t->First(); !t->Eof(); t->Next())
        jclb->Adauga(t->FieldByName(nume).AsString() + u' ' + t->FieldByName(prenume).AsString(),
                     t->FieldByName(QStringLiteral("id")).AsInteger());
    t->First();
    listeaza1->setVisible(ModDeclaratie112);
    listeaza->setVisible(ModDeclaratie112);
    // Without a current line, Enter would have nothing to tick and would do nothing.
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    jclb->setFocus();
}

void TfCereSalariat::jclbKeyDown(int& key, int)
{
    if (jclb->TastaBifeTotale(key))
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter also ticks the line it is pressed on, so a single person can be chosen without
        // ticking first.
        if (!jclb->BifeazaCurenta())
            return;
        if (ModDeclaratie112)
            listeaza1Click();
        else
            SetModalResult(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TfCereSalariat::listeaza1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TfCereSalariat::listeaza1Click()
{
    // Calling an empty std::function throws, so a routine that was not supplied makes the button
    // do nothing.
    if (ListeazaSectiuneaBC)
        ListeazaSectiuneaBC();
}

void TfCereSalariat::listeazaClick()
{
    if (ListeazaDirect)
        ListeazaDirect();
}
