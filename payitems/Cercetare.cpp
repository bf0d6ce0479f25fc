/*
 * Runs two small modal dialogs over the table of research contracts, tContrateCercetare in dm.
 * TfContracteCercetare saves a contract the table is already inserting, or shows the list of
 * contracts for browsing and deleting; both uses share the one data set, so the insert is dropped
 * before the list is used. TfCereZiua lets the user pick a contract or a day and leaves the choice
 * in its controls. Both close through the modal result, and each is reached through a global
 * pointer that its constructor sets.
 */
#include "payitems/Cercetare.h"

#include "components/uQuenorGrid.h"
#include "payitems/FerestrePlati.h"
#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TfContracteCercetare* fContracteCercetare = nullptr;
TfCereZiua* fCereZiua = nullptr;

TfContracteCercetare::TfContracteCercetare(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fContracteCercetare"))
{
    fContracteCercetare = this;
    SetCaption(QStringLiteral("Contracte cercetare"));
    auto* h = new QHBoxLayout(this);
    auto* stanga = new QWidget(this);
    stanga->setFixedWidth(170);
    auto* v = new QVBoxLayout(stanga);
    v->addWidget(new QLabel(QStringLiteral("Contracte cercetare"), stanga));
    auto* f = new QFormLayout;
    v->addLayout(f);
    // Fields and buttons share CampKeyDown, so Enter and Esc behave the same wherever the focus is
    // in the left column.
    auto edit = [this, stanga, f](const char* eticheta, const char* camp, const char* nume) {
        auto* e = new TDBEdit(stanga, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sContracteCercetare);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromLatin1(eticheta), e);
        LegaTaste(e, [this](int& key, int shift) { CampKeyDown(key, shift); });
        return e;
    };
    DBEdit1 = edit("Numar", "numar", "DBEdit1");
    DBEdit2 = edit("Data", "data", "DBEdit2");
    Adauga = new QPushButton(QStringLiteral("&Adauga"), stanga);
    Contracte = new QPushButton(QStringLiteral("Contracte..."), stanga);
    Renunta = new QPushButton(QStringLiteral("Re&nunta"), stanga);
    for (QPushButton* b : {Adauga, Contracte, Renunta}) {
        v->addWidget(b);
        LegaTaste(b, [this](int& key, int shift) { CampKeyDown(key, shift); });
    }
    v->addStretch();
    h->addWidget(stanga);
    p = new QWidget(this);
    auto* vp = new QVBoxLayout(p);
    grid = new QuenorGrid(p, this, QStringLiteral("grid"));
    grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    grid->SetDataSource(dm->sContracteCercetare);
    grid->SetColumns({TColumn(QStringLiteral("numar"), QStringLiteral("Numar"), 110),
                      TColumn(QStringLiteral("data"), QStringLiteral("Data"), 90)});
    vp->addWidget(grid);
    h->addWidget(p, 1);
    grid->OnKeyDown = [this](int& key, int shift) { gridKeyDown(key, shift); };
    connect(Adauga, &QPushButton::clicked, this, Guarded([this] { AdaugaClick(); }));
    connect(Contracte, &QPushButton::clicked, this, Guarded([this] { ContracteClick(); }));
    connect(Renunta, &QPushButton::clicked, this, Guarded([this] { RenuntaClick(); }));
}

TfContracteCercetare::~TfContracteCercetare()
{
    // The pointer is cleared only by the window it names, so destroying an older instance does not
    // drop a newer one.
    if (fContracteCercetare == this)
        fContracteCercetare = nullptr;
}

// One window serves two layouts, chosen by ModLista before it is shown: the list beside the fields
// at width 415, or the fields alone at 190. Contracte is off in the first because the list is
// already open.
void TfContracteCercetare::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tContrateCercetare->Active())
        dm->tContrateCercetare->Open();
    if (ModLista) {
        p->setEnabled(true);
        p->show();
        resize(415, height());
        Contracte->setEnabled(false);
        grid->setFocus();
    } else {
        p->setEnabled(false);
        p->hide();
        resize(190, height());
        // ContracteClick turns buttons off, and the window may be shown again afterwards, so they
        // are turned on here each time.
        for (QPushButton* b : {Adauga, Contracte, Renunta})
            b->setEnabled(true);
        DBEdit1->setFocus();
    }
}

void TfContracteCercetare::AdaugaClick()
{
    TZTable* t = dm->tContrateCercetare;
    // Only a row being inserted is saved; in any other state the button does nothing and the
    // window stays open.
    if (t->State() != dsInsert)
        return;
    // The text still held by the two controls goes into the row before Post, which writes only
    // what the row holds.
    DBEdit1->UpdateRecord();
    DBEdit2->UpdateRecord();
    t->Post();
    // Reopening reads the table again, so the list shows the row as the database now has it.
    t->Close();
    t->Open();
    SetModalResult(mrOk);
}

void TfContracteCercetare::RenuntaClick()
{
    TZTable* t = dm->tContrateCercetare;
    if (t->State() == dsInsert) {
        t->Cancel();
        t->Close();
        t->Open();
    }
    SetModalResult(mrCancel);
}

void TfContracteCercetare::ContracteClick()
{
    p->setEnabled(true);
    p->show();
    resize(415, height());
    Adauga->setEnabled(false);
    Renunta->setEnabled(false);
    // The grid and the fields use the same data set, so an unfinished insert is dropped before the
    // user moves through the list.
    if (dm->tContrateCercetare->State() == dsInsert)
        dm->tContrateCercetare->Cancel();
    grid->setFocus();
}

void TfContracteCercetare::gridKeyDown(int& key, int)
{
    TZTable* t = dm->tContrateCercetare;
    // Setting key to 0 marks the key as handled, so the grid does not act on it a second time.
    if (key == Qt::Key_Delete) {
        key = 0;
        if (!t->IsEmpty() &&
            MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) ==
                IDOK) {
            t->Delete();
            t->Close();
            t->Open();
        }
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TfContracteCercetare::CampKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter presses the button that has the focus; on a field it goes to the next control
        // instead, so a contract can be entered without the mouse.
        QWidget* f = focusWidget();
        if (auto* b = qobject_cast<QPushButton*>(f))
            b->click();
        else
            focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        RenuntaClick();
    }
}

TfCereZiua::TfCereZiua(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCereZiua"))
{
    fCereZiua = this;
    SetCaption(QStringLiteral("Optiuni stat sume cercetare"));
    KeyPreview = true;
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    contr = new QRadioButton(QStringLiteral("pe contracte"), this);
    zi = new QRadioButton(QStringLiteral("pe zile"), this);
    h->addWidget(contr);
    h->addWidget(zi);
    v->addLayout(h);
    Label1 = new QLabel(QStringLiteral("Selectati contractul"), this);
    v->addWidget(Label1);
    combo = new TDBLookupComboBox(this, this, QStringLiteral("combo"));
    combo->SetListSource(dm->sContracteCercetare);
    // The list shows the contract's number, but the value chosen is its id.
    combo->SetKeyField(QStringLiteral("id"));
    combo->SetListField(QStringLiteral("numar"));
    v->addWidget(combo);
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    v->addWidget(calendar);
    auto* b = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord (F12)"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), this);
    b->addWidget(JvXPButton1);
    b->addWidget(JvXPButton2);
    v->addLayout(b);
    connect(contr, &QRadioButton::toggled, this, Guarded([this] { alege(); }));
    connect(zi, &QRadioButton::toggled, this, Guarded([this] { alege(); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
}

TfCereZiua::~TfCereZiua()
{
    if (fCereZiua == this)
        fCereZiua = nullptr;
}

// The combo is usable only with "pe contracte" and the calendar only with "pe zile". Both radio
// buttons call this, so a change of choice runs it twice with the same end result.
void TfCereZiua::alege()
{
    combo->setEnabled(contr->isChecked());
    calendar->setEnabled(zi->isChecked());
}

void TfCereZiua::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tContrateCercetare->Active())
        dm->tContrateCercetare->Open();
    // A month outside 1 to 12 would give an invalid date and an empty range. For February 2023 the
    // calendar accepts the 1st to the 28th.
    const int luna = std::clamp(dm->LunaCurenta, 1, 12);
    const QDate prima(dm->AnulCurent, luna, 1);
    calendar->setDateRange(prima, QDate(dm->AnulCurent, luna, prima.daysInMonth()));
    contr->setChecked(true);
    // Called directly because setChecked sends no toggled signal when the button was already
    // checked, as on a second showing.
    alege();
}

void TfCereZiua::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_F12) {
        key = 0;
        SetModalResult(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void CreeazaFerestreleCercetare()
{
    // The result of new is not kept, since the constructor stores the window in its global; a
    // second call therefore creates nothing.
    if (!fContracteCercetare)
        new TfContracteCercetare(nullptr);
    if (!fCereZiua)
        new TfCereZiua(nullptr);
}
