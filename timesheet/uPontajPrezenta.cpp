/*
 * Presents the rows of extra_dm->tPrezenta as an editable grid and carries what is typed back into
 * that dataset. A typed value passes from the cell's editor through ModelPrezenta::setData into a
 * row in edit state, and leaving the row, Enter, F12 or closing the window posts it. The grid
 * keeps its current cell and the dataset's record in step, in whichever direction the change came.
 * During a post the data module can call PrezentaActiva, set by the window, to learn whether to
 * recompute and for which column. Rows count from 0 in the model and from 1 in the dataset, and
 * columns shift by one in the same way between the model and ColoanaCurenta.
 */
#include "timesheet/uPontajPrezenta.h"

#include "platform/core/Application.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"
#include "timesheet/FoaiePrezenta.h"
#include "timesheet/uJustificare.h"
#include "timesheet/uMeniuPrezenta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace timesheet;

namespace {


// The totals after the days, as the grid titles them.
const char* const kColoaneTotaluri[][2] = {
    {"total_lucrate", "Total lucrate"}, {"total_lucrate_norma", "Total lucrate norma"}, {"noapte", "noapte"},
    {"invoire_retribuita", "IR"}, {"invoire_neretribuita", "INR"}, {"suplim1", "SUPL"}, {"oresd", "SD"},
    {"suplim2", "SARB"}, {"suplimneplatite", "SUP_NEPL"}, {"orenel", "NEL"}, {"orenemotivate", "NEM"},
    {"stopproductie", "STP"}, {"cfs", "cfs"}, {"co", "CO"}, {"cc", "CC"}, {"bo", "BO"}, {"lehuzie", "LEH"},
    {"total_nelucrate", "Total nelucrate"},
};

constexpr int kPrimaZi = 2;                 // the hours column of day 1
// Two columns for each of 31 days: 2 + 62 = 64, so day 31 has its hours at 62 and its code at 63.
constexpr int kDupaZile = kPrimaZi + 62;    // the first total

// Codes sit at odd distances from kPrimaZi: column 3 is day 1's code, 63 is day 31's. The upper
// bound keeps the totals, from 64 on, from being taken for codes.
bool esteCod(int coloana) { return coloana >= kPrimaZi && coloana < kDupaZile && (coloana - kPrimaZi) % 2 == 1; }

// ModelPrezenta::data compares a column's colour with this one and kWeekend to choose white text,
// so another dark background has to be added to that test too.
const QColor kSarbatoare(0, 0, 255);
const QColor kWeekend(255, 0, 0);
const QColor kOre(Qt::white);
const QColor kCod(255, 255, 225);  // the tooltip colour

// The code cells pick from the catalogue's codes.
class AlegereCod : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Filled by TfPontajPrezenta::FormShow; an editor copies the list when it is created.
    QStringList coduri;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override
    {
        if (!esteCod(index.column()))
            return QStyledItemDelegate::createEditor(parent, o, index);
        auto* c = new QComboBox(parent);
        // The empty first entry lets a code be removed, and is also the one setEditorData falls
        // back on.
        c->addItem(QString());
        c->addItems(coduri);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // findText gives -1 for a text that is not in the list; std::max turns that into 0, the
        // empty entry.
        if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentIndex(std::max(0, c->findText(index.data(Qt::EditRole).toString())));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The editor's type tells the two kinds of cell apart here, as createEditor makes a combo
        // box for code columns alone. Either way the value ends in ModelPrezenta::setData.
        if (auto* c = qobject_cast<QComboBox*>(editor))
            model->setData(index, c->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

// Null when the global pointer is null or holds a window of another class, so callers have to test
// the result.
TfPontajPrezenta* PontajPrezenta() { return dynamic_cast<TfPontajPrezenta*>(fPontajPrezenta); }

// ---- the model ------------------------------------------------------------------------

ModelPrezenta::ModelPrezenta(QObject* parent) : QAbstractTableModel(parent)
{
    // campuri_, titluri_ and culori_ run in parallel, indexed by the model's column. The order of
    // filling must agree with kPrimaZi and kDupaZile: 2 names, 62 day columns and 18 totals make
    // 82.
    campuri_ = {QStringLiteral("nume"), QStringLiteral("prenume")};
    titluri_ = {QStringLiteral("Nume"), QStringLiteral("Prenume")};
    for (int d = 1; d <= 31; ++d) {
        campuri_.push_back(QStringLiteral("minute_%1").arg(d));
        titluri_.push_back(QString::number(d));
        campuri_.push_back(QStringLiteral("causal_%1").arg(d));
        titluri_.push_back(QStringLiteral("expl"));
    }
    for (const auto& t : kColoaneTotaluri) {
        campuri_.push_back(QString::fromUtf8(t[0]));
        titluri_.push_back(QString::fromUtf8(t[1]));
    }
    // An invalid colour means the view's own background; names and totals keep it, since
    // ColoreazaZilele sets only day columns.
    culori_.assign(campuri_.size(), QColor());
}

// A full reset: the view loses its current cell, which GrilaPrezenta::Reincarca puts back. The
// last typed cell is forgotten because the same row number may now hold another person.
void ModelPrezenta::Reincarca()
{
    beginResetModel();
    ultimaScrisa_ = QPersistentModelIndex();
    endResetModel();
}

// Announces changed values without a reset, so the current cell and the selection survive. With no
// rows there is no valid range to announce.
void ModelPrezenta::Actualizeaza()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ModelPrezenta::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, hence 0 under a valid parent; a missing or closed dataset also
    // counts as empty.
    return parent.isValid() || !ds_ || !ds_->Active() ? 0 : ds_->RecordCount();
}

int ModelPrezenta::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(campuri_.size()); }

QVariant ModelPrezenta::data(const QModelIndex& index, int role) const
{
    // The row is checked against the dataset as it is now, since it may hold fewer rows than when
    // the view last asked.
    if (!index.isValid() || !ds_ || !ds_->Active() || index.row() >= ds_->RecordCount())
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The view asks at any time, painting: a cell it cannot read shows
        // nothing.
        QVariant v;
        try {
            v = ds_->ValueAt(index.row() + 1, ds_->FieldByName(campuri_[size_t(c)]).Index());
        } catch (const std::exception&) {
            return {};
        }
        // Only the display hides a code the catalogue lacks; EditRole still returns the stored
        // text, which setData relies on for its comparison.
        if (esteCod(c) && role == Qt::DisplayRole && !coduri_.contains(v.toString().trimmed()))
            return QString();
        return v.isNull() ? QVariant(QString()) : v;
    }
    // Colours belong to whole columns, so the row plays no part.
    case Qt::BackgroundRole: return culori_[size_t(c)].isValid() ? QVariant(culori_[size_t(c)]) : QVariant();
    // Light text on the dark colours of holidays and weekends.
    case Qt::ForegroundRole:
        return culori_[size_t(c)] == kSarbatoare || culori_[size_t(c)] == kWeekend ? QVariant(QColor(Qt::white))
                                                                                 : QVariant();
    case Qt::TextAlignmentRole:
        return c < kPrimaZi ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant(int(Qt::AlignCenter));
    default: return {};
    }
}

QVariant ModelPrezenta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();
    return titluri_[size_t(section)];
}

Qt::ItemFlags ModelPrezenta::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Names are read-only; hours, codes and totals can all be typed over.
    if (index.column() >= kPrimaZi)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelPrezenta::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !ds_ || index.column() < kPrimaZi)
        return false;
    // The grid's editor hands the value over from inside Qt's event delivery:
    // a value refused is shown here and the cell keeps what it had.
    bool schimbat = false;
    // Guard returns false when the lambda throws, and that becomes setData's answer to the view.
    const bool scris = TApplication::Guard([&] {
        const QString t = value.toString().trimmed();
        // A cell whose editor closes holding what the row holds (the focus
        // went to a window the clerk opened) changes nothing: no row is put
        // in edit behind the clerk's back, to be saved with the next one.
        const QVariant acum = ds_->ValueAt(index.row() + 1, ds_->FieldByName(campuri_[size_t(index.column())]).Index());
        // A null field and an empty text count as equal, so leaving an empty cell untouched does
        // not put its row in edit.
        if ((acum.isNull() ? QString() : acum.toString().trimmed()) == t)
            return;
        // The dataset holds one row in edit at a time, so a pending row is posted before moving.
        // If that post throws, the move and the new value are both skipped.
        if (ds_->RecNo() != index.row() + 1) {
            if (ds_->State() == dsEdit)
                ds_->Post();
            ds_->SetRecNo(index.row() + 1);
        }
        // A row already in edit is left so: several cells typed on one row gather into a single
        // post.
        if (ds_->State() == dsBrowse)
            ds_->Edit();
        TField& f = ds_->FieldByName(campuri_[size_t(index.column())]);
        // Emptied hours or totals become null, while an emptied code is stored as an empty string.
        if (t.isEmpty() && !esteCod(index.column()))
            f.Clear();
        else
            f.SetAsString(t);
        // Recorded only after the field has accepted the text, so a refused value does not change
        // which column ColoanaSalvata reports.
        ultimaScrisa_ = index;
        schimbat = true;
    });
    if (schimbat)
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // True also when the value was unchanged: nothing failed, though nothing was written.
    return scris;
}

// ---- the grid ------------------------------------------------------------------------

GrilaPrezenta::GrilaPrezenta(TfPontajPrezenta* fereastra, ModelPrezenta* model)
    : QTableView(fereastra), fereastra_(fereastra)
{
    setObjectName(QStringLiteral("dbg1"));
    setModel(model);
    setItemDelegate(new AlegereCod(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // These triggers include the current cell changing, so moving onto an editable cell opens its
    // editor without a further key or click.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(12);
    // Set below the 24 pixels of an hours column, so that a larger minimum from the style cannot
    // widen it.
    horizontalHeader()->setMinimumSectionSize(18);
    setColumnWidth(0, 110);
    setColumnWidth(1, 90);
    for (int c = kPrimaZi; c < kDupaZile; ++c)
        setColumnWidth(c, esteCod(c) ? 36 : 24);
    for (int c = kDupaZile; c < model->columnCount(); ++c)
        setColumnWidth(c, 52);
    // Comes last because it copies the selection model, row height and column widths set above;
    // setModel in particular would replace the selection model.
    InghetaNumele();
}

void GrilaPrezenta::InghetaNumele()
{
    numele_ = new QTableView(this);
    numele_->setObjectName(QStringLiteral("dbg1Nume"));
    numele_->setModel(model());
    // One selection model serves both views, so a click on a name moves the grid's current cell.
    // It has to follow setModel, which gives the view a selection model of its own.
    numele_->setSelectionModel(selectionModel());
    numele_->setSelectionMode(selectionMode());
    numele_->setSelectionBehavior(selectionBehavior());
    // The keys stay the grid's: a click here moves its current cell.
    numele_->setFocusPolicy(Qt::NoFocus);
    // The current cell is shared, so without this the overlay could open a second editor for it.
    numele_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    numele_->setFrameShape(QFrame::NoFrame);
    numele_->verticalHeader()->hide();
    // Rows of both views must be equally high, or a name would drift away from its days.
    numele_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    numele_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The bars are hidden but still hold the scroll position, which the connections below keep
    // equal to the grid's.
    numele_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    numele_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    numele_->setVerticalScrollMode(verticalScrollMode());
    // Hides all but the two name columns and copies their widths. It runs now and again after a
    // reset or added columns, so that the overlay never depends on what the header kept.
    const auto coloane = [this] {
        for (int c = 0; c < model()->columnCount(); ++c)
            numele_->setColumnHidden(c, c >= kPrimaZi);
        for (int c = 0; c < kPrimaZi; ++c)
            numele_->setColumnWidth(c, columnWidth(c));
    };
    coloane();
    connect(model(), &QAbstractItemModel::modelReset, numele_, coloane);
    connect(model(), &QAbstractItemModel::columnsInserted, numele_, coloane);
    // The grid's cells pass under the names, a pixel at a time, so that
    // no day is hidden beneath them.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The viewport and the names' view are siblings inside the grid; this puts the names on top.
    viewport()->stackUnder(numele_);
    // A new width of a name column changes the overlay's total width too, so it is laid out again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, numele_, [this](int coloana, int, int latime) {
        if (coloana < kPrimaZi) {
            numele_->setColumnWidth(coloana, latime);
            AseazaNumele();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, numele_,
            [this](int rand, int, int inaltime) { numele_->setRowHeight(rand, inaltime); });
    // Linked both ways, so the wheel over the names scrolls the days as well. This does not loop,
    // as valueChanged is emitted only when the value really changes.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, numele_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(numele_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    AseazaNumele();
}

int GrilaPrezenta::LatimeNume() const
{
    int l = 0;
    for (int c = 0; c < kPrimaZi; ++c)
        l += columnWidth(c);
    return l;
}

void GrilaPrezenta::AseazaNumele()
{
    // Layout calls can arrive while the constructor is still setting sizes, before InghetaNumele
    // has made the overlay.
    if (!numele_)
        return;
    // The header heights must match for the first rows of the two views to start at the same
    // level.
    numele_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts right of the row indicator and the frame, and ends where the viewport does, leaving
    // the horizontal scroll bar uncovered. With the initial widths it is 110 + 90 = 200 pixels
    // wide.
    numele_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), LatimeNume(),
                         viewport()->height() + horizontalHeader()->height());
    // A new height can change the overlay's scroll range and with it its position, so the grid's
    // is taken again.
    numele_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GrilaPrezenta::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    AseazaNumele();
}

void GrilaPrezenta::updateGeometries()
{
    // The base goes first, since AseazaNumele reads the header and viewport sizes it settles.
    QTableView::updateGeometries();
    AseazaNumele();
}

void GrilaPrezenta::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Kept before the base call, which may move the days sideways to reveal a name that the
    // overlay shows anyway.
    const int orizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !numele_)
        return;
    // A name's cell is in view wherever the days stand: only its row is
    // brought in; a day's or a total's cell not under the names.
    if (index.column() < kPrimaZi) {
        horizontalScrollBar()->setValue(orizontal);
        return;
    }
    // The base sees only the viewport and may leave a cell under the names. With names 200 wide
    // and the cell's left edge at 150, 50 pixels are covered and the bar goes back by 50; this
    // works in pixels because of ScrollPerPixel.
    const int acoperit = LatimeNume() - visualRect(index).left();
    if (acoperit > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - acoperit);
}

// Gives 0 when there is no current cell; day 1's hours, column 2 in the model, come out as 3.
int GrilaPrezenta::ColoanaCurenta() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

void GrilaPrezenta::SetColoanaCurenta(int coloana)
{
    // Without a current cell row() is -1, and the first row is taken instead.
    const int rand = std::max(0, currentIndex().row());
    setCurrentIndex(model()->index(rand, coloana - 1));
}

void GrilaPrezenta::SeteazaCelula(int rand, int coloana)
{
    // Tells currentChanged that the grid is following the dataset; otherwise the move would save
    // the row and set the record number in turn.
    sincronizare_ = true;
    setCurrentIndex(model()->index(rand, coloana));
    sincronizare_ = false;
}

void GrilaPrezenta::UrmeazaSetul()
{
    TDataSet* ds = extra_dm->tPrezenta;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // After a reset there is no current cell, so the column comes from coloana_, the last one
    // stood on.
    SeteazaCelula(ds->RecNo() - 1, currentIndex().isValid() ? currentIndex().column() : coloana_);
}

void GrilaPrezenta::Reincarca()
{
    // Read before the model's reset, which takes the current cell away.
    if (currentIndex().isValid())
        coloana_ = currentIndex().column();
    static_cast<ModelPrezenta*>(model())->Reincarca();
    UrmeazaSetul();
}

void GrilaPrezenta::InchideEditorul()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The commit has to come first: closing with NoHint writes nothing by itself, and what was
        // typed would be lost. NoHint also keeps the current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GrilaPrezenta::LaRandulCelulei()
{
    TDataSet* ds = extra_dm->tPrezenta;
    if (!currentIndex().isValid() || !ds->Active() || ds->IsEmpty())
        return false;
    // A refused post leaves through an exception here, so the caller does not go on with the wrong
    // person.
    if (ds->RecNo() != currentIndex().row() + 1)
        fereastra_->SalveazaRandul();
    // The current row is read again after the save, because the save may have reloaded the rows; a
    // row now past the end gives false.
    const int rand = currentIndex().row();
    if (rand >= ds->RecordCount())
        return false;
    ds->SetRecNo(rand + 1);
    return ds->RecNo() == rand + 1;
}

void GrilaPrezenta::keyPressEvent(QKeyEvent* e)
{
    // dbg1KeyDown sets the key to 0 when it has dealt with it, and the table then does not see it.
    int key = e->key();
    // A key handler that fails has taken the key.
    if (TApplication::Guard([&] { fereastra_->dbg1KeyDown(key, 0); }) && key != 0)
        QTableView::keyPressEvent(e);
}

void GrilaPrezenta::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base commits the editor of the cell being left, so the typed value reaches its row
    // before that row is saved below.
    QTableView::currentChanged(current, previous);
    // An invalid cell does not overwrite the kept column, so UrmeazaSetul can still return to it.
    if (current.isValid())
        coloana_ = current.column();
    TDataSet* ds = extra_dm->tPrezenta;
    // Moving within one row saves nothing: the row stays in edit until the clerk leaves it or
    // presses Enter.
    if (sincronizare_ || !current.isValid() || !ds->Active() || current.row() + 1 == ds->RecNo())
        return;
    // Leaving a row saves it, as the old grid did; a save the server
    // refuses leaves the dataset on the row typed, and whatever works on
    // the cell's row puts it there again first (LaRandulCelulei).
    TApplication::Guard([&] {
        fereastra_->SalveazaRandul();
        ds->SetRecNo(current.row() + 1);
    });
}

void GrilaPrezenta::contextMenuEvent(QContextMenuEvent* e)
{
    TApplication::Guard([&] {
        // The menu opens on hours cells alone, those from which EditarePeZi can open a split.
        if (fereastra_->ZiuaCelulei() > 0)
            fereastra_->jvpop->popup(e->globalPos());
    });
}

// ---- the window ------------------------------------------------------------------------

TfPontajPrezenta::TfPontajPrezenta(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fPontajPrezenta"))
{
    fPontajPrezenta = this;
    SetCaption(QStringLiteral("Pontaj prezenta"));
    // The day typed is saved as the window closes.
    SavesTypingOnClose = true;
    resize(1340, 720);
    setWindowState(Qt::WindowMaximized);
    KeyPreview = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    model = new ModelPrezenta(this);
    model->SetDataSet(extra_dm->tPrezenta);
    dbg1 = new GrilaPrezenta(this, model);
    layout->addWidget(dbg1, 1);

    auto* jos = new QHBoxLayout;
    EtichetaMeniu = new QLabel(QStringLiteral("<a href=\"m\">F11 - meniu optiuni</a>"), this);
    EtichetaPeZi = new QLabel(QStringLiteral("<a href=\"z\">F12 - prezenta pe zi</a>"), this);
    connect(EtichetaMeniu, &QLabel::linkActivated, this, Guarded([this] { ArataMeniu(); }));
    connect(EtichetaPeZi, &QLabel::linkActivated, this, Guarded([this] { EditarePeZi(); }));
    RecalculeazaTotaluri = new QCheckBox(QStringLiteral("recalculeaza totaluri"), this);
    RecalculeazaTotaluri->setObjectName(QStringLiteral("RecalculeazaTotaluri"));
    // Esc, F11 and F12 are read in the grid's keyPressEvent, so the focus goes back there after a
    // click on the box.
    connect(RecalculeazaTotaluri, &QCheckBox::clicked, this, Guarded([this] { dbg1->setFocus(); }));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    jos->addWidget(EtichetaMeniu);
    jos->addSpacing(30);
    jos->addWidget(EtichetaPeZi);
    jos->addSpacing(30);
    jos->addWidget(RecalculeazaTotaluri);
    jos->addWidget(pb, 1);
    jos->addStretch();
    layout->addLayout(jos);

    jvpop = new QMenu(this);
    jvpop->addAction(QStringLiteral("Editare prezenta pe zi"), this, [this] { TApplication::Guard([this] { EditarePeZi(); }); });
    // The attendance menu's "Setare centre de cost" does this job.
    jvpop->addAction(QStringLiteral("Setare centru de cost"));

    // The data module asks whether a save is to be recomputed, and where.
    extra_dm->PrezentaActiva = [this](int& coloana, bool& editarePeZi) {
        coloana = ColoanaSalvata();
        editarePeZi = SalvareJustificare;
        return Showing() && RecalculeazaTotaluri->isChecked() && RecalculareActiva;
    };
}

TfPontajPrezenta::~TfPontajPrezenta()
{
    // The data module may be destroyed before the window, hence the test.
    if (extra_dm)
        extra_dm->PrezentaActiva = nullptr;
    // Another window may have taken the global pointer in the meantime; it is cleared only while
    // it still points here.
    if (fPontajPrezenta == this)
        fPontajPrezenta = nullptr;
}

void TfPontajPrezenta::FormShow()
{
    TDialogKelbo::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    SalvareJustificare = false;
    // The catalogue is read before the grid is filled, since the model shows a code only when it
    // finds it in this set. The list keeps the catalogue's order for the combo boxes, the set
    // serves the lookup.
    TZTable* causale = extra_dm->tCausale;
    causale->Open();
    QSet<QString> coduri;
    QStringList lista;
    for (causale->First(); !causale->Eof(); causale->Next()) {
        const QString c = causale->FieldByName(QStringLiteral("prescurtare")).AsString().trimmed();
        coduri.insert(c);
        lista << c;
    }
    model->SetCoduri(coduri);
    static_cast<AlegereCod*>(dbg1->itemDelegate())->coduri = lista;
    ColoreazaZilele();
    // Only "1", as FormClose writes it, counts as ticked; the default "false" therefore leaves the
    // box clear.
    RecalculeazaTotaluri->setChecked(CitesteConfigurare(QStringLiteral("RecalcurareTotaluri"), QStringLiteral("false")) == QLatin1String("1"));
    Reimprospateaza();
}

void TfPontajPrezenta::FormClose(TCloseAction& action)
{
    // Guarded so that a refused post does not keep the catalogue from being closed or the tick
    // from being stored.
    if (extra_dm->tPrezenta->State() == dsEdit)
        TApplication::Guard([] { extra_dm->tPrezenta->Post(); });
    extra_dm->tCausale->Close();
    ScrieConfigurare(QStringLiteral("RecalcurareTotaluri"), RecalculeazaTotaluri->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    TDialogKelbo::FormClose(action);
}

void TfPontajPrezenta::ColoreazaZilele()
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const std::set<int> libere = ZileLibere(luna, anul);
    const int zile = QDate(anul, luna, 1).daysInMonth();
    for (int d = 1; d <= 31; ++d) {
        QColor ore = kOre, cod = kCod;
        // Days the month lacks, such as 30 in February, keep the plain colours and are not passed
        // to ZiSaptamana, for which they would be no date.
        if (d <= zile) {
            if (libere.count(d))
                ore = cod = kSarbatoare;
            // A holiday on a weekend ends red.
            if (ZiSaptamana(d, luna, anul) >= 6)
                ore = cod = kWeekend;
        }
        // Day d's hours are model column 2d and its code the next: day 15 colours columns 30 and
        // 31.
        model->SetCuloare(kPrimaZi + 2 * (d - 1), ore);
        model->SetCuloare(kPrimaZi + 2 * (d - 1) + 1, cod);
    }
    // This resets the model alone and leaves the grid without a current cell; FormShow calls
    // Reimprospateaza afterwards to restore it.
    model->Reincarca();
}

void TfPontajPrezenta::Reimprospateaza()
{
    dbg1->Reincarca();
    dbg1->setFocus();
}

int TfPontajPrezenta::ZiuaCelulei() const
{
    const int c = dbg1->ColoanaCurenta();
    // Counted with the row indicator, hours fall on odd columns: 3 gives day 1, 7 gives day 3, 63
    // gives day 31. Names, codes and totals give 0.
    return c >= 3 && c <= 63 && c % 2 == 1 ? (c - 1) / 2 : 0;
}

void TfPontajPrezenta::SalveazaRandul()
{
    TDataSet* ds = extra_dm->tPrezenta;
    // With nothing being edited this is a no-op, so callers need not check the state first.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    // The rows stay as they are, and the grid on its cell: only a save
    // refused and the rows read again (another workstation's row) read
    // the grid again, on the dataset's row.
    const quint64 citiri = ds->LoadCount();
    // The destructor brings the grid up to date whether Post returns or throws, and an exception
    // still reaches the caller. A changed LoadCount means the rows were read again, which calls
    // for the full reload.
    struct Arata {
        TfPontajPrezenta* f;
        const TDataSet* ds;
        quint64 citiri;
        ~Arata()
        {
            if (ds->LoadCount() != citiri)
                f->dbg1->Reincarca();
            else
                f->model->Actualizeaza();
        }
    } arata{this, ds, citiri};
    ds->Post();
}

int TfPontajPrezenta::ColoanaSalvata() const
{
    const QPersistentModelIndex scrisa = model->UltimaScrisa();
    // The save often happens once the current cell has moved on. Typing day 4's code (model column
    // 9) and then changing row still reports 10 here. During a save from the day's split the
    // current cell counts instead, as the split was opened from it.
    if (!SalvareJustificare && scrisa.isValid() && scrisa.row() + 1 == extra_dm->tPrezenta->RecNo())
        return scrisa.column() + 1;
    return dbg1->ColoanaCurenta();
}

void TfPontajPrezenta::dbg1KeyDown(int& key, int shift)
{
    switch (key) {
    case Qt::Key_Escape:
        key = 0;
        Close();
        break;
    case Qt::Key_F11:
        key = 0;
        ArataMeniu();
        break;
    case Qt::Key_F12:
        key = 0;
        EditarePeZi();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With an editor open Enter keeps its key and goes on to the table; otherwise it posts the
        // row.
        if (!dbg1->Editeaza()) {
            key = 0;
            SalveazaRandul();
        }
        break;
    default: break;
    }
}

void TfPontajPrezenta::ArataMeniu()
{
    if (EsteAfisata(fMeniuPrezenta))
        return;
    fMeniuPrezenta->ShowModal();
}

// Runs in a fixed order: finish the open cell, bring the dataset to its row and post it, edit or
// create the day's line in tJustificari through the dialog, then, if totals are recalculated,
// write the results into the row and post again.
void TfPontajPrezenta::EditarePeZi()
{
    // What was typed into the cell goes into its row now, not as the
    // editor's window takes the focus.
    dbg1->InchideEditorul();
    const int zi = ZiuaCelulei();
    TDataSet* p = extra_dm->tPrezenta;
    if (zi == 0 || !p->Active() || p->IsEmpty())
        return;
    // The person and day of the cell the clerk stands on, whatever the
    // dataset stood on before (a row saved, a dialog dropped, the rows
    // read again).
    if (!dbg1->LaRandulCelulei())
        return;
    // Posts what is pending on this row itself; LaRandulCelulei saves only when the dataset stood
    // on another one.
    SalveazaRandul();
    // Kept because the rows may be read again while the dialog is open, and then a row number no
    // longer identifies the person.
    const QVariant idRand = p->FieldByName(QStringLiteral("id")).Value();
    const int idpers = p->FieldByName(QStringLiteral("idpers")).AsInteger();
    TZTable* personal = dm->tPersonal;
    if (!personal->Locate(QStringLiteral("id"), {idpers}))
        return;
    TZTable* j = dm->tJustificari;
    if (!j->Active())
        j->Open();
    const QString cheie = QStringLiteral("idpers;ziua");
    // The day's split as it stands: another workstation, or the month's
    // preparation, may have written it since the table was read.
    if (!j->Locate(cheie, {idpers, zi}))
        j->Refresh();
    // Looked up again after the refresh: a line found is edited, and only a day still without one
    // gets a new line.
    if (j->Locate(cheie, {idpers, zi})) {
        j->Edit();
    } else {
        j->Append();
        j->FieldByName(QStringLiteral("idpers")).SetAsInteger(idpers);
        j->FieldByName(QStringLiteral("ziua")).SetAsInteger(zi);
        // A new line starts from zeros rather than nulls, so each part has a number from the
        // outset.
        for (const char* c : {"lucr", "suplim1", "suplim2", "nem", "noapte", "ivr", "stp"})
            j->FieldByName(QString::fromUtf8(c)).SetAsInteger(0);
    }
    TfJustificare* dialog = Justificare();
    dialog->NumeAngajat = personal->FieldByName(QStringLiteral("nume")).AsString() + u' ' + personal->FieldByName(QStringLiteral("prenume")).AsString();
    dialog->ZiuaCurenta = zi;
    // Another workstation's split written meanwhile is said, with the
    // clerk's values over it.
    if (!SalveazaDinDialog(j, [dialog] { return dialog->ShowModal(); },
                           {QStringLiteral("Defalcarea zilei %1").arg(zi), true, QStringLiteral("De acord"),
                            QStringLiteral("Renunta")},
                           cheie))
        return;
    // Without the tick the split is still saved, but the attendance row is left as it was.
    if (!RecalculeazaTotaluri->isChecked())
        return;
    // The totals go into the row the editor was opened on, and no other.
    if (p->FieldByName(QStringLiteral("id")).Value() != idRand && !p->Locate(QStringLiteral("id"), {idRand}))
        return;
    // qManevra belongs to the data module, not to this window, so it is closed before its text is
    // replaced and again once the sums are read.
    TZQuery* q = dm->qManevra;
    q->Close();
    // The condition names only the person, so the sums cover all the person's lines in the table,
    // the one just saved among them.
    q->SQL.SetText(QStringLiteral("select sum(lucr) as lucr, sum(suplim1) as suplim1, sum(suplim2) as suplim2, "
                                  "sum(noapte) as noapte, sum(stp) as stp, sum(nem) as nem, sum(ivr) as ivr from "
                                  "%1justificari where idpers = :idpers")
                       .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
    q->Open();
    auto suma = [q](const char* c) { return q->FieldByName(QString::fromUtf8(c)).AsInteger(); };
    // Reads the record j stands on, so j must still be on the edited day's line here.
    auto parte = [j](const char* c) { return j->FieldByName(QString::fromUtf8(c)).AsInteger(); };
    // The day its split's hours, the hours the splits hold their sums; the
    // other totals, within the norm among them, follow the row's one rule
    // as the row is saved (Textra_dm::RecalculeazaPrezenta).
    p->Edit();
    // Only these four parts make up the day's hours: lucr 8, suplim1 2 and the others 0 give 10.
    // The parts stp, nem and ivr reach the row only as sums, below.
    p->FieldByName(QStringLiteral("minute_%1").arg(zi))
        .SetAsInteger(parte("lucr") + parte("suplim1") + parte("suplim2") + parte("noapte"));
    p->FieldByName(QStringLiteral("suplim1")).SetAsInteger(suma("suplim1"));
    p->FieldByName(QStringLiteral("suplim2")).SetAsInteger(suma("suplim2"));
    p->FieldByName(QStringLiteral("noapte")).SetAsInteger(suma("noapte"));
    p->FieldByName(QStringLiteral("stopproductie")).SetAsInteger(suma("stp"));
    p->FieldByName(QStringLiteral("invoire_neretribuita")).SetAsInteger(suma("nem"));
    p->FieldByName(QStringLiteral("invoire_retribuita")).SetAsInteger(suma("ivr"));
    q->Close();
    // Raised just for this post: PrezentaActiva hands it to the data module, and ColoanaSalvata
    // then answers with the current cell.
    SalvareJustificare = true;
    // Lowers the flag even when the post throws; left raised, it would make later ordinary saves
    // pass for saves of a split.
    struct Sterge {
        bool& f;
        ~Sterge() { f = false; }
    } sterge{SalvareJustificare};
    SalveazaRandul();
}
