/*
 * Shows sections, departments and work teams as a three-level tree, lets the lower two be added,
 * renamed and deleted, and edits their labour values. Each node carries the id of its row, and its
 * depth tells the handlers which table they work on. Names and deletions go to the database by
 * SQL, edited values through the shared dm tables; either way the tables concerned are then
 * reopened. While values are edited, Schimba locks the tree and the buttons until ht1Click saves
 * or ht2Click cancels.
 */
#include "personnel/uOrganizare.h"

#include "components/ControaleSetari.h"
#include "personnel/IndiceManopera.h"
#include "personnel/uCereDenumire.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace personnel;

namespace {

// The row id is kept beside the node's text because a name does not identify a row: two sections
// may each have a department of the same name.
constexpr int kRolId = Qt::UserRole;

QByteArray numarOrg(int n) { return QByteArray::number(n); }

// libpq gives an empty string for a null, so a null id read through toInt becomes 0. The text is
// copied and may outlive the result.
QString celula(const TPgResult& r, int rand, int coloana) { return QString::fromUtf8(PQgetvalue(r.get(), rand, coloana)); }

// Reads a shared table anew, for the screens that list its rows.
void redeschide(TZTable* t)
{
    t->Close();
    t->Open();
}

// Esc in the tree closes the screen.
class TasteArbore : public QObject {
public:
    TasteArbore(QObject* parent, std::function<void()> inchide) : QObject(parent), inchide_(std::move(inchide)) {}

protected:
    // Returning true stops Esc before the tree sees it; other events return false and go on to the
    // tree as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
            return false;
        TApplication::Guard(inchide_);
        return true;
    }

private:
    std::function<void()> inchide_;
};

}  // namespace

TfOrganizare::TfOrganizare(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fOrganizare")), instanta_(fOrganizare, this)
{
    SetCaption(QStringLiteral("Structura organizatorica   -  Locuri de munca/Compartimente/Formatii de lucru"));
    resize(860, 560);
    KeyPreview = true;
    auto* layout = new QHBoxLayout(this);
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->installEventFilter(new TasteArbore(this, [this] { b6Click(); }));
    layout->addWidget(tv, 1);

    auto* dreapta = new QVBoxLayout;
    layout->addLayout(dreapta);
    // Buttons made here also join butoane_, the group that Schimba disables during editing. ht1
    // and ht2 are made apart from it, so saving and cancelling stay possible then.
    const auto buton = [this, dreapta](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(false);
        dreapta->addWidget(b);
        butoane_ << b;
        return b;
    };
    b1 = buton("Adauga compariment");
    b2 = buton("Modifica denumire");
    b5 = buton("Sterge");
    dreapta->addSpacing(12);
    b4 = buton("&Modifica valori");
    b3 = buton("Calculeaza K !!!");
    b7 = buton("&Transfera indice K in pontaj!");
    dreapta->addSpacing(12);
    b6 = buton("&Inchide");
    WayOut(b6);
    b2->setEnabled(false);
    pb = new QProgressBar(this);
    pb->setValue(0);
    dreapta->addWidget(pb);

    // The values of the element being edited, hidden otherwise.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* grila = new QGridLayout(Panel1);
    Label8 = new QLabel(Panel1);
    grila->addWidget(Label8, 0, 0, 1, 3);
    // Only the field name is set here. The same edits serve departments and teams, so b4Click
    // gives them their data source each time.
    const auto edit = [this, grila](const char* nume, const char* eticheta, const char* camp, const char* unitate,
                                    int rand) {
        auto* e = new TDBEdit(Panel1, this, QString::fromLatin1(nume));
        e->SetDataField(QString::fromLatin1(camp));
        e->OnKeyDown = [this](int& key, int shift) { PanelKeyDown(key, shift); };
        grila->addWidget(new QLabel(QString::fromUtf8(eticheta), Panel1), rand, 0);
        grila->addWidget(e, rand, 1);
        if (*unitate)
            grila->addWidget(new QLabel(QString::fromUtf8(unitate), Panel1), rand, 2);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Ore manopera", "ore_manopera", "", 1);
    DBEdit2 = edit("DBEdit2", "Valoare manopera", "valoare_manopera", "", 2);
    DBEdit3 = edit("DBEdit3", "K      = ", "klei", "lei", 3);
    DBEdit4 = edit("DBEdit4", "K      = ", "kore", "ore", 4);
    RadioGroup1 = new TDBRadioGroup(Panel1, this, QStringLiteral("RadioGroup1"), QStringLiteral(" K folosit "),
                                    {QStringLiteral("K lei"), QStringLiteral("K ore")});
    RadioGroup1->SetDataField(QStringLiteral("k"));
    RadioGroup1->OnKeyDown = [this](int& key, int shift) { PanelKeyDown(key, shift); };
    grila->addWidget(RadioGroup1, 5, 0, 1, 3);
    ht1 = new QPushButton(QStringLiteral("Salvez valori  "), Panel1);
    ht2 = new QPushButton(QStringLiteral("Anuleaza    "), Panel1);
    ht1->setAutoDefault(false);
    ht2->setAutoDefault(false);
    grila->addWidget(ht1, 6, 0);
    grila->addWidget(ht2, 6, 1);
    dreapta->addWidget(Panel1);
    dreapta->addStretch();
    Panel1->hide();

    // Both signals are needed: moving with the arrow keys gives no click, and clicking the node
    // that is already current gives no change. When both arrive, tvClick just sets the same button
    // states twice.
    connect(tv, &QTreeWidget::itemClicked, this, Guarded([this] { tvClick(); }));
    connect(tv, &QTreeWidget::currentItemChanged, this, Guarded([this] { tvClick(); }));
    connect(b1, &QPushButton::clicked, this, Guarded([this] { b1Click(); }));
    connect(b2, &QPushButton::clicked, this, Guarded([this] { b2Click(); }));
    connect(b3, &QPushButton::clicked, this, Guarded([this] { b3Click(); }));
    connect(b4, &QPushButton::clicked, this, Guarded([this] { b4Click(); }));
    connect(b5, &QPushButton::clicked, this, Guarded([this] { b5Click(); }));
    connect(b6, &QPushButton::clicked, this, Guarded([this] { b6Click(); }));
    connect(b7, &QPushButton::clicked, this, Guarded([this] { b7Click(); }));
    connect(ht1, &QPushButton::clicked, this, Guarded([this] { ht1Click(); }));
    connect(ht2, &QPushButton::clicked, this, Guarded([this] { ht2Click(); }));
}

int TfOrganizare::IdNod(const QTreeWidgetItem* nod) { return nod ? nod->data(0, kRolId).toInt() : 0; }

// Counts the parents: 0 for a section, 1 for a department, 2 for a team. A null node also gives 0,
// so callers test for it first.
int TfOrganizare::Nivel(const QTreeWidgetItem* nod)
{
    int nivel = 0;
    for (const QTreeWidgetItem* p = nod ? nod->parent() : nullptr; p; p = p->parent())
        ++nivel;
    return nivel;
}

// Whatever is not at level 1 counts as a team, so callers must turn sections away before asking;
// the same holds for tabelNod.
const NivelOrganizare& TfOrganizare::nivelNod(const QTreeWidgetItem* nod)
{
    return Nivel(nod) == 1 ? Compartiment : Formatie;
}

TZTable* TfOrganizare::tabelNod(const QTreeWidgetItem* nod)
{
    return Nivel(nod) == 1 ? dm->tCompartimente : dm->tFormatii;
}

// ---- the tree ----------------------------------------------------------------------------

void TfOrganizare::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* sectii = dm->tSectii;
    // Departments hang under sections, so with no section there is nothing to show and the screen
    // ends as cancelled.
    if (!sectii->Active() || sectii->IsEmpty()) {
        ShowMessage(QStringLiteral("Mai intai creati sectiile!!!"));
        SetModalResult(mrCancel);
        return;
    }
    construiesteArborele();
    tv->setFocus();
}

// Works from the top down, since a row can be hung only under a node that already exists. The two
// hashes find the parent by its id.
void TfOrganizare::construiesteArborele()
{
    tv->clear();
    const auto nod = [](QTreeWidgetItem* parinte, int id, const QString& nume) {
        auto* n = new QTreeWidgetItem(parinte, {nume});
        n->setData(0, kRolId, id);
        return n;
    };
    // The sections in the order of tSectii (by name), the passive ones left
    // out; the nodes below know their rows by id, whatever their names hold.
    TZTable* s = dm->tSectii;
    const int cId = s->FieldByName(QStringLiteral("id")).Index();
    const int cDenumire = s->FieldByName(QStringLiteral("denumire")).Index();
    const int cTip = s->FieldByName(QStringLiteral("tip")).Index();
    QHash<int, QTreeWidgetItem*> sectii, compartimente;
    // Rows are numbered from 1, so the last one is RecordCount itself.
    for (int r = 1; r <= s->RecordCount(); ++r) {
        if (s->ValueAt(r, cTip).toInt() == 0)
            continue;
        auto* n = nod(nullptr, s->ValueAt(r, cId).toInt(), s->ValueAt(r, cDenumire).toString());
        tv->addTopLevelItem(n);
        sectii.insert(IdNod(n), n);
    }
    // A department whose section was left out finds no parent and is left out too. If section 7
    // has tip 0, department 12 with idsectie 7 gets no node and no place in the hash, so the teams
    // of department 12 also drop out below.
    const TPgResult c = dm->db->Execute(
        QStringLiteral("select id, idsectie, denumire from %1compartimente order by id").arg(dm->PrefixSchema));
    for (int i = 0; i < PQntuples(c.get()); ++i)
        if (QTreeWidgetItem* sectie = sectii.value(celula(c, i, 1).toInt()))
            compartimente.insert(celula(c, i, 0).toInt(), nod(sectie, celula(c, i, 0).toInt(), celula(c, i, 2)));
    const TPgResult f = dm->db->Execute(
        QStringLiteral("select id, idcompartiment, denumire from %1formatii order by id").arg(dm->PrefixSchema));
    for (int i = 0; i < PQntuples(f.get()); ++i)
        if (QTreeWidgetItem* compartiment = compartimente.value(celula(f, i, 1).toInt()))
            nod(compartiment, celula(f, i, 0).toInt(), celula(f, i, 2));
}

void TfOrganizare::tvClick()
{
    // There is no current node when the tree is being cleared; the buttons then keep their state.
    QTreeWidgetItem* n = tv->currentItem();
    if (!n)
        return;
    switch (Nivel(n)) {
    case 0:
        // A section can receive departments, but it is neither renamed nor deleted on this screen.
        b1->setEnabled(true);
        b1->setText(QStringLiteral("Adauga compartiment"));
        b2->setEnabled(false);
        b5->setEnabled(false);
        break;
    case 1:
        b1->setEnabled(true);
        b1->setText(QStringLiteral("Adauga formatie"));
        b2->setEnabled(true);
        b2->setText(QStringLiteral("Modifica compartiment"));
        b5->setEnabled(true);
        b5->setText(QStringLiteral("Sterge compartiment"));
        break;
    // The tree is never built deeper than level 2, so this is a team: nothing can be added under
    // it.
    default:
        b1->setEnabled(false);
        b2->setEnabled(true);
        b2->setText(QStringLiteral("Modifica formatie"));
        b5->setEnabled(true);
        b5->setText(QStringLiteral("Sterge formatie"));
        break;
    }
}

// A name must be unique only under its own parent. exceptie is the id of a row left out of the
// search: when row 5 is given its own name again, id <> 5 finds no other row and the name is free.
// Adding has no row yet and passes 0. On a duplicate the user is told here, so callers just stop.
bool TfOrganizare::denumireLibera(const NivelOrganizare& nivel, int idParinte, const QString& nume, int exceptie,
                                  const QString& loc)
{
    // Table and column names cannot be bound as parameters, so they come from the level's
    // constants; the typed name goes in as a parameter.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select exists (select 1 from %1%2 where %3 = $1 and denumire = $2 and id <> $3)")
            .arg(dm->PrefixSchema, QLatin1String(nivel.tabel), QLatin1String(nivel.parinte)),
        {numarOrg(idParinte), nume.toUtf8(), numarOrg(exceptie)});
    // PostgreSQL sends a boolean in text form as "t" or "f".
    if (QByteArray(PQgetvalue(r.get(), 0, 0)) != "t")
        return true;
    ShowMessage(QStringLiteral("Denumirea ") + nume + QStringLiteral(" mai exista introdusa la ") + loc +
                QStringLiteral(" !"));
    return false;
}

// Cancelling, a missing dialog and an empty name all give an empty string, which callers take as
// nothing to do; so no empty name is ever written.
QString TfOrganizare::cereDenumirea(const QString& initiala)
{
    if (!fCereDenumire)
        return QString();
    fCereDenumire->Edit1->setText(initiala);
    return fCereDenumire->ShowModal() == mrOk ? fCereDenumire->Denumire() : QString();
}

void TfOrganizare::b1Click()
{
    QTreeWidgetItem* parinte = tv->currentItem();
    if (!parinte) {
        ShowMessage(QStringLiteral("Selectati mai intai o sectie!!!"));
        return;
    }
    if (Nivel(parinte) == 2) {
        ShowMessage(QStringLiteral("Nivel maxim de detaliere !!!"));
        return;
    }
    const QString nume = cereDenumirea(QString());
    if (nume.isEmpty())
        return;
    // The new row belongs one level below the chosen node: under a section a department, under a
    // department a team.
    const NivelOrganizare& nivel = Nivel(parinte) == 0 ? Compartiment : Formatie;
    const int idParinte = IdNod(parinte);
    if (!denumireLibera(nivel, idParinte, nume, 0, parinte->text(0)))
        return;
    // The new id comes back with the insert, so the node can be added without building the tree
    // again and losing its open branches.
    const TPgResult r = dm->db->ExecuteParams(QStringLiteral("insert into %1%2(%3, denumire) values ($1, $2) returning id")
                                                  .arg(dm->PrefixSchema, QLatin1String(nivel.tabel),
                                                       QLatin1String(nivel.parinte)),
                                              {numarOrg(idParinte), nume.toUtf8()});
    auto* n = new QTreeWidgetItem(parinte, {nume});
    n->setData(0, kRolId, celula(r, 0, 0).toInt());
    redeschide(Nivel(parinte) == 0 ? dm->tCompartimente : dm->tFormatii);
}

void TfOrganizare::b2Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n) {
        ShowMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    const QString nume = cereDenumirea(n->text(0));
    if (nume.isEmpty() || Nivel(n) == 0)
        return;
    const NivelOrganizare& nivel = nivelNod(n);
    // The row itself does not make its own name a duplicate.
    if (!denumireLibera(nivel, IdNod(n->parent()), nume, IdNod(n), n->text(0)))
        return;
    const int scrise =
        dm->db->Exec(QStringLiteral("update %1%2 set denumire = $2 where id = $1")
                         .arg(dm->PrefixSchema, QLatin1String(nivel.tabel)),
                     {IdNod(n), nume});
    // With no row updated, for instance because it was deleted meanwhile, the node keeps its old
    // text.
    if (scrise > 0)
        n->setText(0, nume);
    redeschide(tabelNod(n));
}

void TfOrganizare::b5Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n) {
        ShowMessage(QStringLiteral("Selectati mai intai o sectie!!!"));
        return;
    }
    if (MessageBox(QStringLiteral("Doriti sa stergeti ") + n->text(0) + QStringLiteral(" ?"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return;
    // sterge knows only departments and teams and would treat a section as a team, so sections
    // must stop here.
    if (Nivel(n) == 0) {
        ShowMessage(QStringLiteral("Nu puteti sterge sectiile !!!"));
        return;
    }
    sterge(n);
}

void TfOrganizare::sterge(QTreeWidgetItem* n)
{
    const QString p = dm->PrefixSchema;
    const QVariantList id{IdNod(n)};
    const bool compartiment = Nivel(n) == 1;
    // A place where employees still work is not deleted; a department
    // takes its empty work teams along: all of it or nothing.
    const QString salariati =
        compartiment ? QStringLiteral("select exists (select 1 from %1personal where idcompartiment = $1 or idformatie in "
                                      "(select id from %1formatii where idcompartiment = $1))")
                           .arg(p)
                     : QStringLiteral("select exists (select 1 from %1personal where idformatie = $1)").arg(p);
    {
        // The check for employees and the deletions share one transaction. Leaving the block
        // without Commit, by the early return or by an exception, keeps every row.
        TransactionGuard tranzactie(*dm->db);
        const TPgResult folosit = dm->db->ExecuteParams(salariati, {QByteArray::number(IdNod(n))});
        if (QByteArray(PQgetvalue(folosit.get(), 0, 0)) == "t") {
            ShowMessage(compartiment ? QStringLiteral("Compartimentul %1 are salariati si nu poate fi sters !!!").arg(n->text(0))
                                     : QStringLiteral("Formatia %1 are salariati si nu poate fi stearsa !!!").arg(n->text(0)));
            return;
        }
        if (compartiment) {
            // The teams go first because they point to the department; deleting it alone would
            // leave them without a parent.
            dm->db->Exec(QStringLiteral("delete from %1formatii where idcompartiment = $1").arg(p), id);
            dm->db->Exec(QStringLiteral("delete from %1compartimente where id = $1").arg(p), id);
        } else {
            dm->db->Exec(QStringLiteral("delete from %1formatii where id = $1").arg(p), id);
        }
        tranzactie.Commit();
    }
    // Done only after the commit, so a failed deletion leaves the tree as it was. Deleting the
    // item takes it out of the tree together with its team nodes.
    delete n;
    redeschide(dm->tCompartimente);
    redeschide(dm->tFormatii);
    // Refreshed only while browsing, so that an employee being edited elsewhere is not disturbed.
    if (dm->tPersonal->Active() && dm->tPersonal->State() == dsBrowse)
        dm->tPersonal->Refresh();
}

void TfOrganizare::b6Click() { Close(); }

// ---- the labour index -------------------------------------------------------------

void TfOrganizare::b4Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n) {
        ShowMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    Label8->setText(n->text(0));
    if (Nivel(n) == 0)
        return;
    TZTable* t = tabelNod(n);
    // The data controls show the table's current row, so the table must stand on the chosen node's
    // row before editing starts.
    if (!t->Locate(QStringLiteral("id"), {IdNod(n)}))
        return;
    // Remembered for ht1Click and ht2Click, which use it to finish the same table that was opened
    // for editing here.
    EditareCompartiment = Nivel(n) == 1;
    TDataSource* sursa = EditareCompartiment ? dm->sCompartimente : dm->sFormatii;
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        e->SetDataSource(sursa);
    RadioGroup1->SetDataSource(sursa);
    t->Edit();
    Schimba(true);
}

// The tree and buttons are locked while a row is in edit, so nothing here can move the shared
// table off it. On the way back the loop enables all the buttons, and tvClick must come after it
// to disable those the node does not allow.
void TfOrganizare::Schimba(bool editare)
{
    tv->setEnabled(!editare);
    for (QPushButton* b : butoane_)
        b->setEnabled(!editare);
    Panel1->setVisible(editare);
    if (editare) {
        DBEdit1->setFocus();
        return;
    }
    // The add, rename and delete buttons as the chosen node has them.
    tvClick();
    tv->setFocus();
    Label8->clear();
}

void TfOrganizare::ht1Click()
{
    TZTable* t = EditareCompartiment ? dm->tCompartimente : dm->tFormatii;
    // What is still in the edits goes into the row first.
    t->UpdateRecord();
    // Comes before the panel closes: if the row is refused, the exception leaves the panel open
    // with the values still in it.
    t->Post();
    Schimba(false);
    redeschide(t);
}

void TfOrganizare::ht2Click()
{
    TZTable* t = EditareCompartiment ? dm->tCompartimente : dm->tFormatii;
    // Drops the typed values; the panel then closes and the table is read anew.
    t->Cancel();
    Schimba(false);
    redeschide(t);
}

void TfOrganizare::b3Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n) {
        ShowMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    // Sections have no labour index here, and nivelNod would take one for a team.
    if (Nivel(n) == 0)
        return;
    // The calculation is given only the level and the id, so the shared table is reopened
    // afterwards to read the new values.
    CalculeazaK(nivelNod(n), IdNod(n));
    redeschide(tabelNod(n));
}

void TfOrganizare::b7Click()
{
    // The transfer is a single call with no steps to report, so the bar has just two states, 0
    // before and 1 after it.
    pb->setRange(0, 1);
    pb->setValue(0);
    const int scrise = TransferaK();
    pb->setValue(1);
    // The salary table is read again only if rows were written and nobody is editing in it.
    if (scrise > 0 && dm->tSalarizare->Active() && dm->tSalarizare->State() == dsBrowse)
        dm->tSalarizare->Refresh();
    pb->setValue(0);
}

// ---- keys ------------------------------------------------------------------------------

void TfOrganizare::FormKeyDown(int& key, int)
{
    // Each Esc goes back one step: with the values open, the first cancels them and moves to the
    // tree, and the next one closes the screen.
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    // Esc cancels the values, brings a button back to the tree, and closes
    // the screen from the tree.
    if (!Panel1->isHidden())
        ht2Click();
    else if (butoane_.contains(qobject_cast<QPushButton*>(focusWidget())))
        tv->setFocus();
    else
        Close();
}

void TfOrganizare::PanelKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter moves on to the next control, as Tab does, and does not save.
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        // The key is used up here, because ht2Click hides the panel and moves to the tree: if
        // FormKeyDown then saw the same Esc, it would close the whole screen.
        key = 0;
        ht2Click();
    }
}
