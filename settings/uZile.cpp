/*
 * Lists the working days of each month and lets the user add, change or delete a row. Reading and
 * writing are kept apart: the list shows the query qry, while changes go through the shared table
 * dm->tzilelucratoare, matched to the list by id. The three edits are not bound to data;
 * arataRandul fills them from the list, and DeAcordClick checks them and copies them into the
 * table. modEditare switches the window between browsing and editing, and qry has to be reopened
 * after a change for the list to show it.
 */
#include "settings/uZile.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/db/DataSource.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfZile* fZile = nullptr;

namespace settings::zile_lucratoare {

// The whole number of an edit within its limits; a clear message otherwise.
bool numar(QLineEdit* e, const QString& nume, int minim, int maxim, int& valoare)
{
    bool ok = false;
    valoare = e->text().trimmed().toInt(&ok);
    if (ok && valoare >= minim && valoare <= maxim)
        return true;
    ShowMessage(QStringLiteral("%1 trebuie sa fie un numar intreg intre %2 si %3!").arg(nume).arg(minim).arg(maxim));
    e->setFocus();
    return false;
}

}  // namespace settings::zile_lucratoare

using namespace settings;

TfZile::TfZile(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fZile")), instanta_(fZile, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Zile lucratoare"));
    resize(420, 420);
    qry = new TZQuery(this, QStringLiteral("qry"));
    qry->Connection = dm->db;
    qry->SQL.SetText(QStringLiteral("select * from zilelucratoare   as z\n order by z.anul desc, z.luna desc "));
    sqry = new TDataSource(this, QStringLiteral("sqry"));
    sqry->SetDataSet(qry);
    // While a row is being edited the list must not write over what is typed, so the edits follow
    // the selected row only in browse mode.
    sqry->OnDataChange = [this](TDataSource&, TField*) {
        if (!modEditare_)
            arataRandul();
    };

    auto* g = new QGridLayout(this);
    inchide = ButonSetari(this, QStringLiteral("inchide"), QStringLiteral("X"));
    WayOut(inchide);
    inchide->setFixedWidth(28);
    g->addWidget(inchide, 0, 3, Qt::AlignRight);
    grid = new QuenorGrid(this, this, QStringLiteral("grid"));
    grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    grid->SetDataSource(sqry);
    grid->SetColumns({TColumn{QStringLiteral("anul"), QStringLiteral("Anul"), 80},
                      TColumn{QStringLiteral("luna"), QStringLiteral("Luna"), 80},
                      TColumn{QStringLiteral("zilelucratoare"), QStringLiteral("Zile"), 80}});
    grid->OnKeyDown = [this](int& key, int shift) { gridKeyDown(key, shift); };
    g->addWidget(grid, 1, 0, 1, 3);
    auto* laterale = new QVBoxLayout;
    Adauga = ButonSetari(this, QStringLiteral("Adauga"), QStringLiteral("&Adauga"));
    Sterge = ButonSetari(this, QStringLiteral("Sterge"), QStringLiteral("&Sterge"));
    Modifica = ButonSetari(this, QStringLiteral("Modifica"), QStringLiteral("&Modifica"));
    for (QPushButton* b : {Adauga, Sterge, Modifica})
        laterale->addWidget(b);
    laterale->addStretch();
    g->addLayout(laterale, 1, 3);

    auto edit = [this, g](const char* nume, const char* eticheta, int coloana, int minim, int maxim) {
        g->addWidget(new QLabel(QString::fromLatin1(eticheta), this), 2, coloana);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nume));
        // The validator still lets unfinished input stand, such as an empty edit or "2" for a
        // year, which is why DeAcordClick checks the limits again through numar. The limits in
        // both places have to agree.
        e->setValidator(new QIntValidator(minim, maxim, e));
        g->addWidget(e, 3, coloana);
        return e;
    };
    anul = edit("anul", "Anul", 0, 2000, 2050);
    luna = edit("luna", "Luna", 1, 1, 12);
    zile = edit("zile", "Zile normate", 2, 1, 25);
    DeAcord = ButonSetari(this, QStringLiteral("DeAcord"), QStringLiteral("&De acord"));
    Renunta = ButonSetari(this, QStringLiteral("Renunta"), QStringLiteral("Re&nunta"));
    g->addWidget(DeAcord, 4, 0);
    g->addWidget(Renunta, 4, 1);

    // Ties a button to one of the window's methods, run through Guarded like the other click
    // handlers here.
    auto apasa = [this](QPushButton* b, void (TfZile::*h)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, h] { (this->*h)(); }));
    };
    apasa(Adauga, &TfZile::AdaugaClick);
    apasa(Sterge, &TfZile::StergeClick);
    apasa(Modifica, &TfZile::ModificaClick);
    apasa(DeAcord, &TfZile::DeAcordClick);
    apasa(Renunta, &TfZile::RenuntaClick);
    connect(inchide, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // The row's values are the clerk's typing until "De acord".
    HoldsTyping({anul, luna, zile});
    auto* taste = new RutareTaste(this, [this](int& key, int shift) { editKeyDown(key, shift); });
    for (QWidget* e : {anul, luna, zile})
        taste->Adauga(e);
}

// The two groups of controls are enabled in turn. With the grid disabled during editing, the user
// cannot move to another row while the shared table holds an unfinished one.
void TfZile::modEditare(bool editare)
{
    modEditare_ = editare;
    for (QWidget* w : std::initializer_list<QWidget*>{grid, Adauga, Sterge, Modifica})
        w->setEnabled(!editare);
    for (QWidget* w : std::initializer_list<QWidget*>{anul, luna, zile, DeAcord, Renunta})
        w->setEnabled(editare);
}

void TfZile::arataRandul()
{
    // Active is tested first, so a closed query is never asked whether it is empty; in both cases
    // the edits are blanked.
    const bool gol = !qry->Active() || qry->IsEmpty();
    anul->setText(gol ? QString() : qry->FieldByName(QStringLiteral("anul")).AsString());
    luna->setText(gol ? QString() : qry->FieldByName(QStringLiteral("luna")).AsString());
    zile->setText(gol ? QString() : qry->FieldByName(QStringLiteral("zilelucratoare")).AsString());
}

// Brings the shared table onto the row selected in the list, so that a following Edit or Delete
// acts on that row. False when the list is empty or the row's id is no longer in the table; the
// table is left open either way.
bool TfZile::cautaRandul()
{
    // The shared table may be older than the list.
    TZTable* t = dm->tzilelucratoare;
    if (t->Active())
        t->Refresh();
    else
        t->Open();
    if (qry->IsEmpty())
        return false;
    return t->Locate(QStringLiteral("id"), {qry->FieldByName(QStringLiteral("id")).Value()});
}

void TfZile::FormShow()
{
    TDialogKelbo::FormShow();
    qry->Close();
    qry->Open();
    modEditare(false);
    arataRandul();
    grid->setFocus();
}

void TfZile::AdaugaClick()
{
    TZTable* t = dm->tzilelucratoare;
    if (t->Active())
        t->Refresh();
    else
        t->Open();
    // Edit mode comes before the clearing, so a change in the list cannot refill the edits.
    modEditare(true);
    for (QLineEdit* e : {anul, luna, zile})
        e->clear();
    t->Append();
    anul->setFocus();
}

void TfZile::ModificaClick()
{
    if (!cautaRandul())
        return;
    modEditare(true);
    dm->tzilelucratoare->Edit();
    // Only the days change.
    anul->setEnabled(false);
    luna->setEnabled(false);
    zile->setFocus();
}

void TfZile::DeAcordClick()
{
    TZTable* t = dm->tzilelucratoare;
    int a = 0, l = 0, z = 0;
    // The checks stop at the first bad field, so one message is shown at a time, and no field of
    // the table is touched until all three numbers pass.
    if (!zile_lucratoare::numar(anul, QStringLiteral("Anul"), 2000, 2050, a) || !zile_lucratoare::numar(luna, QStringLiteral("Luna"), 1, 12, l) ||
        !zile_lucratoare::numar(zile, QStringLiteral("Zile normate"), 1, 25, z))
        return;
    // One row a month: "Valori implicite" takes the first it finds.
    if (t->State() == dsInsert && !t->Lookup(QStringLiteral("luna;anul"), {l, a}, QStringLiteral("id")).isNull()) {
        // Asked only while inserting, since a modified row would find itself. With 3/2024 in the
        // table, a second 3/2024 stops here, and the window stays in edit mode for another month
        // to be typed.
        ShowMessage(QStringLiteral("Zilele lucratoare ale lunii %1/%2 exista deja!").arg(l).arg(a));
        luna->setFocus();
        return;
    }
    t->FieldByName(QStringLiteral("anul")).SetAsInteger(a);
    t->FieldByName(QStringLiteral("luna")).SetAsInteger(l);
    t->FieldByName(QStringLiteral("zilelucratoare")).SetAsInteger(z);
    t->Post();
    // Comes after Post: if Post throws, the typing is still held and the window is still in edit
    // mode.
    TypingSaved();
    // Taken before the query is closed, because reopening it loses the position.
    const int rand = qry->RecNo();
    modEditare(false);
    qry->Close();
    qry->Open();
    if (rand > 0 && !qry->IsEmpty())
        qry->SetRecNo(std::min(rand, qry->RecordCount()));
    arataRandul();
    grid->setFocus();
}

void TfZile::RenuntaClick()
{
    // When DropTyping answers false the editing goes on, with the table's pending row and the
    // typed values untouched.
    if (!DropTyping())
        return;
    dm->tzilelucratoare->Cancel();
    modEditare(false);
    arataRandul();
    grid->setFocus();
}

void TfZile::StergeClick()
{
    // The question is asked only once the row has been found, so an empty list or a vanished row
    // brings no prompt. The list is reread in every case, which also removes a row that was
    // deleted elsewhere.
    if (cautaRandul() &&
        MessageBox(QStringLiteral("Doriti stergere?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK)
        dm->tzilelucratoare->Delete();
    dm->tzilelucratoare->Refresh();
    qry->Close();
    qry->Open();
}

void TfZile::gridKeyDown(int& key, int)
{
    // Each handled key is set to 0 before its action, so it is not processed a second time; other
    // keys pass through to the grid.
    switch (key) {
    case Qt::Key_Insert: key = 0; AdaugaClick(); break;
    case Qt::Key_Delete: key = 0; StergeClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = 0; ModificaClick(); break;
    case Qt::Key_Escape: key = 0; Close(); break;
    default: break;
    }
}

void TfZile::editKeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        // Escape in an edit gives up the editing and leaves the window open, whereas in the grid
        // it closes the window.
        key = 0;
        RenuntaClick();
    }
}

void TfZile::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // A row being added or modified is not left half made in the shared table.
    TZTable* t = dm->tzilelucratoare;
    if (t->Active() && (t->State() == dsEdit || t->State() == dsInsert))
        t->Cancel();
    modEditare(false);
}
