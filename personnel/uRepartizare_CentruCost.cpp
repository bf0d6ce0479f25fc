/*
 * Shows an employee's cost-centre intervals as a grid of the current month's days and lets the
 * user add, change, delete or copy them. The grid reads a temporary table, which FormShow creates
 * and AfiseazaRepartizarea refills from the stored intervals. Moving through the grid moves
 * extra_dm's tRepartizare_centre to the same interval, and the panel edits that stored row
 * directly. ModEditare switches between browsing and editing, and refills the grid after a post or
 * a delete. CopiazaRepartizareaLunii gives the employee's month to the rest of his section in one
 * transaction.
 */
#include "personnel/uRepartizare_CentruCost.h"

#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/uCentreCost.h"
#include "platform/core/Application.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace personnel;

namespace {

const QColor kEditare(255, 255, 206);

// The employee's intervals that touch the month ($1 the person, $2 and $3
// the month's first and last day), in the order they were made.
const char* const kIntervaleleLunii =
    "from %1repartizare_centre r left join %1centre_cost c on c.id = r.idcentru "
    "where r.idpers = $1 and r.data_start <= $3 and r.data_sfarsit >= $2";

QByteArray numarZi(int n) { return QByteArray::number(n); }
// ISO text, which PostgreSQL reads the same way whatever its date style.
QByteArray textData(const QDate& d) { return d.toString(Qt::ISODate).toUtf8(); }

// The day columns take the colour of their day, whatever the row.
class CuloriZile : public QStyledItemDelegate {
public:
    // Keeps a reference to the form's colours, not a copy, so refilling that array and repainting
    // is enough to recolour the grid.
    CuloriZile(QObject* parent, const std::array<QColor, 32>& culori) : QStyledItemDelegate(parent), culori_(culori) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        // Column 0 holds the centre's name, so a column's number is also its day of the month.
        // Slot 0 of the 32 colours is not used.
        const int zi = index.column();
        if (zi >= 1 && zi <= 31 && culori_[size_t(zi)].isValid())
            o->backgroundBrush = culori_[size_t(zi)];
    }

private:
    const std::array<QColor, 32>& culori_;
};

}  // namespace

TfRepartizare_CentruCost::TfRepartizare_CentruCost(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fRepartizare_CentruCost")), instanta_(fRepartizare_CentruCost, this)
{
    resize(1180, 560);
    KeyPreview = true;
    tRepartizare = new TZReadOnlyQuery(this, QStringLiteral("tRepartizare"));
    tRepartizare->Connection = dm->db;
    // Ordered by id, so the last row is the interval made last.
    tRepartizare->SQL.SetText(QStringLiteral("select * from pg_temp.repartizare order by id"));
    // Keeps the stored table on the interval of the grid's row, so that the panel shows it.
    tRepartizare->AfterScroll = [this](TDataSet&) { tRepartizareAfterScroll(); };
    sRepartizare = new TDataSource(this, QStringLiteral("sRepartizare"));
    sRepartizare->SetDataSet(tRepartizare);

    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(sRepartizare);
    std::vector<TColumn> coloane{TColumn(QStringLiteral("denumire"), QStringLiteral("Centru de cost"), 160)};
    for (int zi = 1; zi <= 31; ++zi) {
        TColumn c(QStringLiteral("ziua_%1").arg(zi), QString::number(zi), 30);
        c.Alignment = taCenter;
        coloane.push_back(c);
    }
    dbg->SetColumns(coloane);
    dbg->setItemDelegate(new CuloriZile(dbg, culori_));
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 1);

    auto* jos = new QHBoxLayout;
    layout->addLayout(jos);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    auto* campuri = new QFormLayout(Panel1);
    // The panel is bound to the stored intervals, not to the grid's temporary table, so an edit
    // needs a refill before the grid shows it.
    TDataSource* interval = extra_dm->sRepartizare_centre;
    const auto camp = [this, interval](const char* nume, const char* coloana) {
        auto* e = new TDBEdit(Panel1, this, QString::fromLatin1(nume));
        e->SetDataSource(interval);
        e->SetDataField(QString::fromLatin1(coloana));
        e->OnKeyDown = [this, e](int& key, int shift) { CampKeyDown(e, key, shift); };
        return e;
    };
    data_start = camp("data_start", "data_start");
    data_sfarsit = camp("data_sfarsit", "data_sfarsit");
    DBLookupComboBox1 = new TDBLookupComboBox(Panel1, this, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetListSource(extra_dm->sCentreCost);
    DBLookupComboBox1->SetKeyField(QStringLiteral("id"));
    DBLookupComboBox1->SetListField(QStringLiteral("denumire"));
    DBLookupComboBox1->SetDataSource(interval);
    DBLookupComboBox1->SetDataField(QStringLiteral("idcentru"));
    DBLookupComboBox1->OnKeyDown = [this](int& key, int shift) { CampKeyDown(DBLookupComboBox1, key, shift); };
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), Panel1);
    // In a Qt dialog an auto-default button can be pressed by Enter, which here has to move
    // between the fields.
    JvXPButton1->setAutoDefault(false);
    campuri->addRow(QStringLiteral("Data start"), data_start);
    campuri->addRow(QStringLiteral("Data sfarsit"), data_sfarsit);
    campuri->addRow(QStringLiteral("Centru de cost"), DBLookupComboBox1);
    campuri->addRow(JvXPButton1);
    jos->addWidget(Panel1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* butoane = new QVBoxLayout(Panel2);
    const auto buton = [](QWidget* parinte, QBoxLayout* l, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), parinte);
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    b1 = buton(Panel2, butoane, "&Adauga");
    b2 = buton(Panel2, butoane, "&Modifica");
    b3 = buton(Panel2, butoane, "&Sterge");
    jos->addWidget(Panel2);
    auto* copii = new QVBoxLayout;
    jos->addLayout(copii);
    JvXPButton2 = buton(this, copii, "Seteaza aceasta configurare pentru toti din acesta sectie!");
    JvXPButton3 = buton(this, copii, "Seteaza aceasta configurare pentru toti din acesta formatie!");
    // A copy to the work team is not offered.
    JvXPButton3->setEnabled(false);
    j4 = buton(this, copii, "&Inchide");
    WayOut(j4);

    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(b1, &QPushButton::clicked, this, Guarded([this] { b1Click(); }));
    connect(b2, &QPushButton::clicked, this, Guarded([this] { b2Click(); }));
    connect(b3, &QPushButton::clicked, this, Guarded([this] { b3Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { j4Click(); }));
}

// The employee is the current row of dm's tPersonal. That row must not move while the dialog is
// open, or the intervals shown and added would be another person's.
int TfRepartizare_CentruCost::idPersoana() const { return dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger(); }

// ---- showing and closing --------------------------------------------------------------

void TfRepartizare_CentruCost::FormShow()
{
    TDialogKelbo::FormShow();
    // The work table belongs to this connection alone; named in its own
    // schema, so that no table of the company can be taken for it.
    dm->db->ExecuteDirect(QStringLiteral("drop table if exists pg_temp.repartizare"));
    // There are 31 day columns whatever the month, to match the grid's fixed columns.
    QStringList zile;
    for (int zi = 1; zi <= 31; ++zi)
        zile << QStringLiteral("ziua_%1 character varying(2)").arg(zi);
    // A temporary table lasts as long as the connection, so without the drop above a second
    // showing would fail here.
    dm->db->ExecuteDirect(
        QStringLiteral("create temporary table repartizare (id int4, denumire text, idcentru int4, %1)").arg(zile.join(u", ")));
    TZTable* p = dm->tPersonal;
    SetCaption(QStringLiteral("Repartizare pentru ") + p->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
               p->FieldByName(QStringLiteral("prenume")).AsString());
    // The opener opens both; a screen opened otherwise opens them itself.
    for (TZTable* t : {extra_dm->tCentreCost, extra_dm->tRepartizare_centre})
        if (!t->Active())
            t->Open();
    ModEditare(false, true);
}

void TfRepartizare_CentruCost::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    TZTable* t = extra_dm->tRepartizare_centre;
    // tRepartizare_centre is shared through extra_dm; an edit left open would still be pending
    // there after the dialog is gone.
    if (t->Active() && InEditare(t))
        t->Cancel();
    tRepartizare->Close();
}

// ---- the grid -----------------------------------------------------------------------------

void TfRepartizare_CentruCost::AfiseazaRepartizarea()
{
    const QDate prima(dm->AnulCurent, dm->LunaCurenta, 1);
    const QDate ultima(dm->AnulCurent, dm->LunaCurenta, prima.daysInMonth());
    const QString p = dm->PrefixSchema;
    // The test is for overlap: in March an interval from 25 February to 3 March qualifies, because
    // it starts by the 31st and ends on or after the 1st. The left join keeps an interval whose
    // centre is not found, with an empty name.
    const QString intervale = QString::fromLatin1(kIntervaleleLunii).arg(p);
    const TPgParams parametri{numarZi(idPersoana()), textData(prima), textData(ultima)};

    // Closed for the time of the refill and opened again below, since the open query would go on
    // showing the old rows. While it is closed, intervalulRandului does nothing.
    tRepartizare->Close();
    dm->db->ExecuteDirect(QStringLiteral("delete from pg_temp.repartizare"));
    // An interval that crosses the month's edges shows the days it has in
    // the month.
    QStringList coloane, zile;
    // Column zi stands for the first day plus zi - 1. In a 30-day month column 31 falls on the
    // next month's 1st, beyond $3, and stays empty.
    for (int zi = 1; zi <= 31; ++zi) {
        coloane << QStringLiteral("ziua_%1").arg(zi);
        zile << QStringLiteral("case when $2::date + %1 <= $3::date and $2::date + %1 between r.data_start and "
                               "r.data_sfarsit then 'X' else '' end")
                    .arg(zi - 1);
    }
    // The id stored is the interval's own; intervalulRandului uses it to find the row to edit.
    dm->db->ExecuteParams(QStringLiteral("insert into pg_temp.repartizare (id, denumire, idcentru, %1) "
                                         "select r.id, c.denumire, r.idcentru, %2 %3")
                              .arg(coloane.join(u", "), zile.join(u", "), intervale),
                          parametri);
    tRepartizare->Open();

    // Colours belong to the day columns: a weekend day red, else a holiday
    // blue, else the colour of the last interval that covers the day and has
    // one, else white.
    culori_.fill(QColor(Qt::white));
    // The interval is cut to the month before its day numbers are taken: 25 February to 3 March
    // gives days 1 to 3 in March. Without the cut, the loop below would run from 25 to 3 and
    // colour nothing.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select c.culoare, extract(day from greatest(r.data_start, $2))::int, "
                       "extract(day from least(r.data_sfarsit, $3))::int ") +
            intervale + QStringLiteral(" order by r.id"),
        parametri);
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const auto culoare = CuloareDinText(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
        // A centre without a readable colour leaves the day as an earlier interval coloured it.
        if (!culoare)
            continue;
        for (int zi = atoi(PQgetvalue(r.get(), i, 1)); zi <= atoi(PQgetvalue(r.get(), i, 2)); ++zi)
            culori_[size_t(zi)] = *culoare;
    }
    // Centres, holidays and weekends are painted one over the other, so the order of these passes
    // is what gives the precedence.
    const TPgResult sarbatori = dm->db->ExecuteParams(
        QStringLiteral("SELECT EXTRACT(day FROM data)::int as ziua from sarbatori where data >= $1 and data <= $2"),
        {textData(prima), textData(ultima)});
    for (int i = 0; i < PQntuples(sarbatori.get()); ++i)
        culori_[size_t(atoi(PQgetvalue(sarbatori.get(), i, 0)))] = QColor(Qt::blue);
    for (QDate d = prima; d <= ultima; d = d.addDays(1))
        if (d.dayOfWeek() >= 6)
            culori_[size_t(d.day())] = QColor(Qt::red);

    // The last row is the current one, and its interval the panel's.
    tRepartizare->Last();
    // Called directly too, so that the panel's interval does not depend on Last raising a scroll
    // event.
    tRepartizareAfterScroll();
    Panel1->setVisible(!tRepartizare->IsEmpty());
    // The colours are not part of the table's data, so the grid has to be told to repaint.
    dbg->viewport()->update();
}

void TfRepartizare_CentruCost::tRepartizareAfterScroll() { intervalulRandului(); }

// Moves the stored table to the interval of the grid's row and tells whether it got there. b2Click
// and b3Click go on only when it did, so they cannot change or delete a row other than the one
// selected. It refuses while an interval is being edited, because moving would leave that row.
bool TfRepartizare_CentruCost::intervalulRandului()
{
    if (!tRepartizare->Active() || tRepartizare->IsEmpty())
        return false;
    TZTable* t = extra_dm->tRepartizare_centre;
    if (InEditare(t))
        return false;
    return t->Locate(QStringLiteral("id"), {tRepartizare->FieldByName(QStringLiteral("id")).AsInteger()});
}

// Editing turns the grid and its buttons off and the coloured panel on, so the current interval
// cannot change under the edit; browsing does the reverse. umple counts only on the way back to
// browsing.
void TfRepartizare_CentruCost::ModEditare(bool editare, bool umple)
{
    if (editare) {
        dbg->setEnabled(false);
        // The panel is hidden when the month has no interval, and a first one needs it.
        Panel1->show();
        Panel1->setEnabled(true);
        QPalette p = Panel1->palette();
        p.setColor(QPalette::Window, kEditare);
        Panel1->setPalette(p);
        Panel2->setEnabled(false);
        data_start->setFocus();
        return;
    }
    // The stored row must be posted or cancelled before this, as intervalulRandului will not move
    // a table that is still being edited.
    if (umple)
        AfiseazaRepartizarea();
    dbg->setEnabled(true);
    Panel1->setEnabled(false);
    Panel1->setPalette(palette());
    Panel2->setEnabled(true);
    dbg->setFocus();
}

// ---- the intervals ---------------------------------------------------------------------

void TfRepartizare_CentruCost::b1Click()
{
    TZTable* t = extra_dm->tRepartizare_centre;
    t->Append();
    // The panel has no field for the employee, so he is filled in here.
    t->FieldByName(QStringLiteral("idpers")).SetAsInteger(idPersoana());
    ModEditare(true);
}

void TfRepartizare_CentruCost::b2Click()
{
    if (!intervalulRandului())
        return;
    extra_dm->tRepartizare_centre->Edit();
    ModEditare(true);
}

void TfRepartizare_CentruCost::b3Click()
{
    if (!intervalulRandului())
        return;
    // The second question is asked only after OK to the first. The stored interval is then deleted
    // at once, whole, including any days it has outside the month.
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
            IDOK ||
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    extra_dm->tRepartizare_centre->Delete();
    ModEditare(false, true);
}

void TfRepartizare_CentruCost::JvXPButton1Click()
{
    TZTable* t = extra_dm->tRepartizare_centre;
    if (!InEditare(t))
        return;
    // Brings what is still being typed into the row before it is checked.
    t->UpdateRecord();
    const TField& start = t->FieldByName(QStringLiteral("data_start"));
    const TField& sfarsit = t->FieldByName(QStringLiteral("data_sfarsit"));
    // An interval without its days or its centre would never show again.
    if (start.IsNull() || sfarsit.IsNull() || t->FieldByName(QStringLiteral("idcentru")).IsNull()) {
        ShowMessage(QStringLiteral("Completati data de start, data de sfarsit si centrul de cost!"));
        data_start->setFocus();
        return;
    }
    // Only a start later than the end is refused; an interval from the 5th to the 5th passes and
    // covers one day.
    if (start.AsDateTime().date() > sfarsit.AsDateTime().date()) {
        ShowMessage(QStringLiteral("Data start trebuie sa fie mai inaintea celei de sfarsit!"));
        data_start->setFocus();
        return;
    }
    // Posted before the refill, which reads the stored rows.
    t->Post();
    ModEditare(false, true);
}

void TfRepartizare_CentruCost::renunta()
{
    TZTable* t = extra_dm->tRepartizare_centre;
    if (InEditare(t))
        t->Cancel();
    ModEditare(false);
    // ModEditare showed the panel for the edit; if a new interval was dropped in a month that has
    // none, it is hidden again.
    Panel1->setVisible(!tRepartizare->IsEmpty());
}

void TfRepartizare_CentruCost::j4Click() { Close(); }

// Replaces the days from prima to ultima of everyone else in the section with those of idpers, and
// leaves their days outside that span as they were. If idpers has no interval in the span, the
// others end up with none there either.
void CopiazaRepartizareaLunii(int idpers, int idsectie, const QDate& prima, const QDate& ultima)
{
    const QString p = dm->PrefixSchema;
    // $1 the section, $2 the employee: the others of his section.
    const QString altii = QStringLiteral("(select id from %1personal where idsectie = $1 and id <> $2)").arg(p);
    // The order of the steps matters. For March, a colleague's interval from 20 February to 10
    // April first gets a new row for 1 to 10 April, then is itself cut to end on the last day of
    // February. Cutting it first would lose the 10 April end date. An interval that starts inside
    // March is deleted whole, its days after March having been saved by the first step.
    TransactionGuard tranzactie(*dm->db);
    // The others' intervals that go on after the month keep their days
    // after it ($3 the month's last day)...
    dm->db->Exec(QStringLiteral("insert into %1repartizare_centre (idpers, idcentru, data_start, data_sfarsit, "
                                "ore_start, ore_sfarsit) select idpers, idcentru, $3::date + 1, data_sfarsit, ore_start, "
                                "ore_sfarsit from %1repartizare_centre where idpers in %2 and data_start <= $3 and "
                                "data_sfarsit > $3")
                     .arg(p, altii),
                 {idsectie, idpers, ultima});
    // ...those that began before it their days before it ($3 its first
    // day)...
    dm->db->Exec(QStringLiteral("update %1repartizare_centre set data_sfarsit = $3::date - 1 where idpers in %2 and "
                                "data_start < $3 and data_sfarsit >= $3")
                     .arg(p, altii),
                 {idsectie, idpers, prima});
    // ...and what is left of them inside the month goes.
    dm->db->Exec(QStringLiteral("delete from %1repartizare_centre where idpers in %2 and data_start between $3 and $4")
                     .arg(p, altii),
                 {idsectie, idpers, prima, ultima});
    // Each colleague gets each interval of the source, cut to the month: 25 February to 3 March is
    // copied as 1 to 3 March, and two intervals for three colleagues make six rows. The source's
    // own rows stay whole, because the list of others leaves him out.
    dm->db->Exec(QStringLiteral("insert into %1repartizare_centre (idpers, idcentru, data_start, data_sfarsit, "
                                "ore_start, ore_sfarsit) select o.id, r.idcentru, greatest(r.data_start, $3), "
                                "least(r.data_sfarsit, $4), r.ore_start, r.ore_sfarsit from %2 o cross join "
                                "%1repartizare_centre r where r.idpers = $2 and r.data_start <= $4 and "
                                "r.data_sfarsit >= $3 order by o.id, r.id")
                     .arg(p, altii),
                 {idsectie, idpers, prima, ultima});
    // The four steps take effect together here, so other connections do not see colleagues with an
    // emptied month.
    tranzactie.Commit();
}

void TfRepartizare_CentruCost::JvXPButton2Click()
{
    TZTable* p = dm->tPersonal;
    const int idsectie = p->FieldByName(QStringLiteral("idsectie")).AsInteger();
    const QVariant sectia = dm->tSectii->Lookup(QStringLiteral("id"), {idsectie}, QStringLiteral("denumire"));
    // The names of the employee and the section are in the question because the copy overwrites
    // the month of all the others in it.
    if (MessageBox(QStringLiteral("Doriti repartizarea lui ") + p->FieldByName(QStringLiteral("nume")).AsString() +
                       u' ' + p->FieldByName(QStringLiteral("prenume")).AsString() +
                       QStringLiteral(" pentru toti salatiatii din sectia ") + sectia.toString() + QStringLiteral(" ?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK ||
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    const QDate prima(dm->AnulCurent, dm->LunaCurenta, 1);
    CopiazaRepartizareaLunii(idPersoana(), idsectie, prima, QDate(prima.year(), prima.month(), prima.daysInMonth()));
    TZTable* t = extra_dm->tRepartizare_centre;
    // The copy went past this table with direct SQL, so it is reopened to read the new rows and
    // put back on the grid's interval. The grid needs no refill, as this employee's own intervals
    // did not change.
    t->Close();
    t->Open();
    intervalulRandului();
}

// ---- keys ----------------------------------------------------------------------------------

void TfRepartizare_CentruCost::dbgKeyDown(int& key, int)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        // Enter changes the current interval, or starts a first one in a month that has none.
        if (tRepartizare->IsEmpty())
            b1Click();
        else
            b2Click();
        break;
    case Qt::Key_Insert:
        key = 0;
        b1Click();
        break;
    case Qt::Key_Delete:
        key = 0;
        b3Click();
        break;
    case Qt::Key_Escape:
        key = 0;
        Close();
        break;
    default:
        break;
    }
}

void TfRepartizare_CentruCost::CampKeyDown(QWidget* camp, int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        // Esc drops the whole interval being edited, not just the text of this field.
        renunta();
    } else if (key == Qt::Key_Insert && camp == DBLookupComboBox1) {
        // Insert in the centre list opens the editor of the centres, so a missing one can be added
        // without leaving the interval, which stays in edit in its own table.
        key = 0;
        if (fActualizare_CentreCost)
            fActualizare_CentreCost->ShowModal();
        // The list shows what the editor changed.
        extra_dm->tCentreCost->Close();
        extra_dm->tCentreCost->Open();
    }
}

// ModEditare enables Panel1 for an edit and disables it otherwise, so its state tells here whether
// there is an edit to drop.
void TfRepartizare_CentruCost::FormKeyDown(int& key, int)
{
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    // From the interval's panel Esc drops the edit; elsewhere it closes.
    if (Panel1->isEnabled())
        renunta();
    else
        Close();
}
