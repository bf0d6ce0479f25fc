/*
 * Lets the clerk choose an employee in a grid and preview one of two sheets for him. The form has
 * two states, switched by ModEditare: the grid is active, or the range lists are. Enter on an
 * employee fills the lists from his hire and leaving dates and passes to the range; Esc in the
 * range goes back to the grid. Leaving a year list refills the months beside it. The income sheet
 * reads the range through a query, while the record sheet needs only the employee.
 */
#include "personnel/uFisaSalariat.h"

#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "personnel/Campuri.h"
#include "personnel/uqrFisaEvidenta.h"
#include "personnel/uqrFisaSalariat.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace personnel;

namespace {

// Runs a handler when a control loses the focus.
class LaIesireFisa : public QObject {
public:
    // The control is also the parent, so the filter is deleted with it and needs no owner of its
    // own.
    LaIesireFisa(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The handler runs under Guard because it is called from inside Qt's event delivery, where
        // an exception must not escape.
        if (e->type() == QEvent::FocusOut)
            TApplication::Guard(handler_);
        // False lets the event go on to the control, which must still handle its own loss of
        // focus.
        return false;
    }

private:
    std::function<void()> handler_;
};

// Reads the row the grid stands on, so the result follows the cursor of tPersonal.
QString campPersoanaFisa(const char* nume) { return dm->tPersonal->FieldByName(QString::fromLatin1(nume)).AsString(); }

}  // namespace

TfFisaSalariat::TfFisaSalariat(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fFisaSalariat")), instanta_(fFisaSalariat, this)
{
    SetCaption(QStringLiteral("Fisa salariat..."));
    resize(560, 560);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 170),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 170),
                     TColumn(QStringLiteral("cnp"), QStringLiteral("CNP"), 130)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto* g = new QGridLayout(panel);
    auto lista = [this](const char* nume) {
        auto* c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(nume));
        c->setEditable(false);
        LegaTaste(c, [this](int& key, int shift) { ListaKeyDown(key, shift); });
        return c;
    };
    c1an = lista("c1an");
    c1luna = lista("c1luna");
    c2an = lista("c2an");
    c2luna = lista("c2luna");
    g->addWidget(new QLabel(QStringLiteral("De la"), panel), 0, 0);
    g->addWidget(c1an, 0, 1);
    g->addWidget(c1luna, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Pana la"), panel), 1, 0);
    g->addWidget(c2an, 1, 1);
    g->addWidget(c2luna, 1, 2);
    CuDefalcare = new QCheckBox(QStringLiteral("Cu defalcare"), panel);
    LegaTaste(CuDefalcare, [this](int& key, int shift) { ListaKeyDown(key, shift); });
    g->addWidget(CuDefalcare, 2, 1);
    Afiseaza = new QPushButton(QStringLiteral("&Afiseaza"), panel);
    Afiseaza->setAutoDefault(false);
    LegaTaste(Afiseaza, [this](int& key, int shift) { ListaKeyDown(key, shift); });
    g->addWidget(Afiseaza, 2, 2);
    FisaVenituri = new QRadioButton(QStringLiteral("fisa venituri"), panel);
    FisaEvidenta = new QRadioButton(QStringLiteral("fisa  evidenta"), panel);
    g->addWidget(FisaVenituri, 3, 1);
    g->addWidget(FisaEvidenta, 3, 2);
    layout->addWidget(panel);
    // This chain is also the path of Enter: ListaKeyDown moves with focusNextChild, which follows
    // the tab order.
    setTabOrder(c1an, c1luna);
    setTabOrder(c1luna, c2an);
    setTabOrder(c2an, c2luna);
    setTabOrder(c2luna, CuDefalcare);
    setTabOrder(CuDefalcare, Afiseaza);
    setTabOrder(Afiseaza, FisaVenituri);
    setTabOrder(FisaVenituri, FisaEvidenta);
    // The year lists are watched for the loss of focus, not for each change, so the months are
    // refilled once the clerk moves on from the year.
    new LaIesireFisa(c1an, [this] { c1anExit(); });
    new LaIesireFisa(c2an, [this] { c2anExit(); });
    connect(Afiseaza, &QPushButton::clicked, this, Guarded([this] { AfiseazaClick(); }));

    // Both reports are built once with the form and used again for each preview.
    qrFisaSalariat = std::make_unique<TqrFisaSalariat>();
    qrFisaEvidenta = std::make_unique<TqrFisaEvidenta>();
}

// Defined here because the header only declares the two report types, and unique_ptr needs them
// complete to delete them.
TfFisaSalariat::~TfFisaSalariat() = default;

int TfFisaSalariat::NumarLuna(const QString& nume)
{
    // NumeLuna is read from index 1, so the index is the month number itself.
    for (int i = 1; i <= 12; ++i)
        if (dm->NumeLuna[size_t(i)] == nume)
            return i;
    return 0;
}

void TfFisaSalariat::FormShow()
{
    TDialogKelbo::FormShow();
    // Each show starts from the income sheet and the grid, whatever was chosen the time before.
    FisaVenituri->setChecked(true);
    ModEditare(false);
}

void TfFisaSalariat::ModEditare(bool editare)
{
    // The grid is locked while a range is chosen, so the employee cannot change under lists filled
    // from his dates.
    dbg->setEnabled(!editare);
    for (QWidget* w : std::initializer_list<QWidget*>{c1an, c1luna, c2an, c2luna, CuDefalcare})
        w->setEnabled(editare);
    // Open in both states: the record sheet takes no range and can be asked for straight from the
    // grid.
    Afiseaza->setEnabled(true);
    if (editare) {
        SetCaption(QStringLiteral("Fisa salariat pentru : ") + campPersoanaFisa("nume") + u' ' + campPersoanaFisa("prenume"));
        // Focus comes after the enabling above, since a disabled widget does not take it.
        c1an->setFocus();
    } else {
        SetCaption(QStringLiteral("Fisa salariat"));
        dbg->setFocus();
    }
}

void TfFisaSalariat::umpleLuni(QComboBox* lista, int dela, int panala)
{
    lista->clear();
    // Both ends are included, and a start past the end leaves the list empty: 1 to 0 adds no
    // month.
    for (int l = dela; l <= panala; ++l)
        lista->addItem(dm->NumeLuna[size_t(l)]);
}

void TfFisaSalariat::umpleAni(QComboBox* lista, int dela, int panala)
{
    lista->clear();
    for (int a = dela; a <= panala; ++a)
        lista->addItem(QString::number(a));
}

void TfFisaSalariat::dbgKeyDown(int& key, int)
{
    TZTable* p = dm->tPersonal;
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
        return;
    }
    // Enter on a closed or empty table is left alone, as there is no employee to take dates from.
    if (!EsteEnter(key) || !p->Active() || p->IsEmpty())
        return;
    key = 0;
    // From the hire month to the leaving month, or to the current month of
    // someone still employed.
    const QDate angajare = p->FieldByName(QStringLiteral("dataangajarii")).AsDate();
    const QDate plecare = p->FieldByName(QStringLiteral("dataplecarii")).AsDate();
    const int anCurent = dm->AnulCurent, lunaCurenta = dm->LunaCurenta;
    // A missing hire date counts as the current month. The hire year and month are kept in the
    // form because c1anExit needs them later, when the start year changes.
    anAngajare_ = angajare.isValid() ? angajare.year() : anCurent;
    lunaAngajare_ = angajare.isValid() ? angajare.month() : lunaCurenta;
    const int anPlecare = plecare.isValid() ? plecare.year() : anCurent;
    const int lunaPlecare = plecare.isValid() ? plecare.month() : lunaCurenta;
    // Someone hired in March 2021 and still employed in June 2024 gets March to December for the
    // start, 2021 to 2024 for both years and January to June for the end. Hired in February 2024
    // instead, he gets February to June in both month lists.
    umpleLuni(c1luna, lunaAngajare_, anAngajare_ == anPlecare ? lunaPlecare : 12);
    umpleAni(c1an, anAngajare_, anPlecare);
    umpleAni(c2an, anAngajare_, anPlecare);
    if (anAngajare_ == anPlecare)
        umpleLuni(c2luna, lunaAngajare_, lunaPlecare);
    else
        umpleLuni(c2luna, 1, anPlecare == anCurent ? lunaCurenta : 12);
    // The first start and the last end are preselected, so the widest range is offered. An empty
    // list gives -1, no selection.
    c1luna->setCurrentIndex(c1luna->count() > 0 ? 0 : -1);
    c1an->setCurrentIndex(c1an->count() > 0 ? 0 : -1);
    c2luna->setCurrentIndex(c2luna->count() - 1);
    c2an->setCurrentIndex(c2an->count() - 1);
    ModEditare(true);
}

void TfFisaSalariat::ListaKeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        // Moving on takes the focus from the current list, which is what sets off c1anExit or
        // c2anExit when it is a year.
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        ModEditare(false);
    }
}

void TfFisaSalariat::c1anExit()
{
    const int an = c1an->currentText().toInt();
    // This year's months end before the open one, which has no stored row.
    const int dela = an == anAngajare_ ? lunaAngajare_ : 1;
    // With April open, the current year offers months up to March. With January open the list
    // stays empty, nothing is selected and fisaVenituri refuses the range.
    umpleLuni(c1luna, dela, an == dm->AnulCurent ? dm->LunaCurenta - 1 : 12);
    c1luna->setCurrentIndex(c1luna->count() > 0 ? 0 : -1);
}

void TfFisaSalariat::c2anExit()
{
    const int an = c2an->currentText().toInt();
    umpleLuni(c2luna, 1, an == dm->AnulCurent ? dm->LunaCurenta : 12);
    // No month is preselected after the end year is left: the clerk picks it again from the
    // refilled list.
    c2luna->setCurrentIndex(-1);
}

QDate TfFisaSalariat::ziua12(QComboBox* an, QComboBox* luna)
{
    // A list with nothing selected has an empty text, for which NumarLuna gives 0 and the date
    // comes out invalid.
    const int l = NumarLuna(luna->currentText());
    return l == 0 ? QDate() : QDate(an->currentText().toInt(), l, 12);
}

void TfFisaSalariat::AfiseazaClick()
{
    TZTable* p = dm->tPersonal;
    if (!p->Active() || p->IsEmpty())
        return;
    if (FisaEvidenta->isChecked())
        fisaEvidenta();
    else
        fisaVenituri();
}

void TfFisaSalariat::fisaVenituri()
{
    // Both dates fall on the 12th, so comparing them compares months alone: the same month at both
    // ends gives equal dates and passes as a range of one month.
    const QDate d1 = ziua12(c1an, c1luna), d2 = ziua12(c2an, c2luna);
    // A list left without a month is a range as wrong as a start after its end.
    if (!d1.isValid() || !d2.isValid() || d1 > d2) {
        ShowMessage(QStringLiteral("Atentie la selectarea datelor!!!!"));
        return;
    }
    TZQuery* q = extra_dm->qSalarizare;
    // Closed before the parameters change, so that Open runs the query anew for this employee and
    // range.
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetValue(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    q->ParamByName(QStringLiteral("d1")).SetAsDate(d1);
    q->ParamByName(QStringLiteral("d2")).SetAsDate(d2);
    q->Open();
    // Closes the query on each way out from here, the early return for no rows included, and only
    // after the preview call has come back.
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    if (q->IsEmpty()) {
        ShowMessage(QStringLiteral("Nu exista inregistrari"));
        return;
    }
    // Set before each preview because the report object is kept, and would otherwise carry the
    // choice of the previous one.
    qrFisaSalariat->CuDefalcare = CuDefalcare->isChecked();
    Previzualizeaza(qrFisaSalariat.get());
}

void TfFisaSalariat::fisaEvidenta()
{
    // The record sheet's data is opened for the employee alone; the month lists and "Cu defalcare"
    // play no part in it.
    TqrFisaEvidenta::Deschide(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    Previzualizeaza(qrFisaEvidenta.get());
}
