/*
 * Runs the month's attendance operations from one column of buttons, on the sheet held in
 * extra_dm->tPrezenta. Handlers that filter or rewrite data follow one pattern: ask for
 * confirmation where data is written, save the grid's pending row or close the table, do the work,
 * reread what changed, then close the menu and refresh the grid. The grid window is looked up
 * through PontajPrezenta() at each use and may be absent. The calculations and listings themselves
 * are done by the functions called from here.
 */
#include "timesheet/uMeniuPrezenta.h"

#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"
#include "timesheet/FoaiePrezenta.h"
#include "timesheet/uFisaPrezenta.h"
#include "timesheet/uIntrebareTrelmax.h"
#include "timesheet/uListaCausala.h"
#include "timesheet/uPontajPrezenta.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace timesheet;

namespace {


// A closed or empty dataset gives 0, so callers need no test of their own before reading the id.
int idCurent(TDataSet* ds)
{
    return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("id")).AsInteger() : 0;
}

// Cleared while the menu writes many rows, so that none is recomputed.
class FaraRecalculare {
public:
    FaraRecalculare()
    {
        if (TfPontajPrezenta* p = PontajPrezenta())
            p->RecalculareActiva = false;
    }
    // Recalculation comes back on every way out, also after an exception. The window is looked up
    // again instead of being kept from the constructor, so one closed in the meantime is not
    // touched.
    ~FaraRecalculare()
    {
        if (TfPontajPrezenta* p = PontajPrezenta())
            p->RecalculareActiva = true;
    }
    // A copy would switch recalculation back on at its own end, while the original was still meant
    // to hold it off.
    FaraRecalculare(const FaraRecalculare&) = delete;
    FaraRecalculare& operator=(const FaraRecalculare&) = delete;
};

// The grid shows its dataset again and has the focus.
void reimprospateazaGrila()
{
    if (TfPontajPrezenta* p = PontajPrezenta())
        p->Reimprospateaza();
}

// Changing the filter moves the table off its current row, so the grid's pending edit is saved
// first. The controls are disabled until the table stands on the first row that passes, which
// spares the grid the steps in between.
void aplicaFiltru(const QString& filtru)
{
    TZTable* t = extra_dm->tPrezenta;
    if (TfPontajPrezenta* p = PontajPrezenta())
        p->SalveazaRandul();
    t->DisableControls();
    t->SetFilter(filtru);
    t->SetFiltered(true);
    t->First();
    t->EnableControls();
}

// Gives 0 when tParametrii is closed or has no row for the current month. Locate moves that
// table's cursor to the month's row as a side effect.
int zileLucratoare()
{
    TZTable* par = dm->tParametrii;
    if (par->Active() && par->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
        return par->FieldByName(QStringLiteral("zilelucratoare")).AsInteger();
    return 0;
}

// Called after the take-over and after the tickets, so that an open tSalarizare shows the rows as
// they are now stored. A closed table needs nothing, since opening it reads them anyway.
void recitesteLunile()
{
    if (dm->tSalarizare->Active())
        dm->tSalarizare->Refresh();
}

}  // namespace

TForm* fMeniuPrezenta = nullptr;

TfMeniuPrezenta* MeniuPrezenta() { return dynamic_cast<TfMeniuPrezenta*>(fMeniuPrezenta); }

TfMeniuPrezenta::TfMeniuPrezenta(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fMeniuPrezenta"))
{
    fMeniuPrezenta = this;
    SetCaption(QStringLiteral("Meniu"));
    auto* layout = new QVBoxLayout(this);
    // Each call makes one button with its object name, label and handler. The lambda copies the
    // member pointer h, because the click comes long after this constructor has returned.
    auto buton = [this, layout](const char* nume, const char* text, void (TfMeniuPrezenta::*h)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(nume));
        b->setMinimumWidth(320);
        connect(b, &QPushButton::clicked, this, Guarded([this, h] { (this->*h)(); }));
        layout->addWidget(b);
        return b;
    };
    Initializare = buton("Initializare", "&Initializare foaie prezenta", &TfMeniuPrezenta::InitializareClick);
    Anomalii = buton("Anomalii", "Afiseaza doar anomalii &prezenta", &TfMeniuPrezenta::AnomaliiClick);
    Toti = buton("Toti", "&Afiseaza toti salariatii", &TfMeniuPrezenta::TotiClick);
    Preia = buton("Preia", "Preia prezenta in ponta&j", &TfMeniuPrezenta::PreiaClick);
    Tichete = buton("Tichete", "Calculeaza &tichete", &TfMeniuPrezenta::TicheteClick);
    Completata = buton("Completata", "&Listeaza foaie de prezenta completata", &TfMeniuPrezenta::CompletataClick);
    Necompletata = buton("Necompletata", "Listeaza foaie de prezenta necompletata", &TfMeniuPrezenta::NecompletataClick);
    AnomaliiConcedii = buton("AnomaliiConcedii", "Listeaza anomalii concedii", &TfMeniuPrezenta::AnomaliiConcediiClick);
    ExportOre = buton("ExportOre", "Export numar ore", &TfMeniuPrezenta::ExportOreClick);
    ListaCausala = buton("ListaCausala", "Listare prezenta /causal (tip de ore)", &TfMeniuPrezenta::ListaCausalaClick);
    CentreCost = buton("CentreCost", "&Setare centre de cost", &TfMeniuPrezenta::CentreCostClick);
}

TfMeniuPrezenta::~TfMeniuPrezenta()
{
    if (fMeniuPrezenta == this)
        fMeniuPrezenta = nullptr;
}

void TfMeniuPrezenta::FormShow()
{
    TDialogKelbo::FormShow();
    // Set at each showing, not in the constructor, so the two buttons follow the current value of
    // dm->Trelmax.
    ExportOre->setEnabled(dm->Trelmax);
    ListaCausala->setEnabled(dm->Trelmax);
    Initializare->setFocus();
}

// The same id feeds both the anomaly filter and the whole-sheet filter, so the two views cover the
// same section or site. It is 0 when none is current.
int TfMeniuPrezenta::SectiaFoii() { return idCurent(dm->Trelmax ? dm->tContrateCercetare : dm->tSectii); }

void TfMeniuPrezenta::InitializareClick()
{
    const int raspuns = MessageBox(QStringLiteral("     Initializare formular necompletat ?"), QStringLiteral("Intrebare"),
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    // Yes and No both go on and differ only in the flag passed to InitializeazaFoaie; any other
    // answer stops here. The second question then guards the deletion, and nothing has been
    // changed before it is answered.
    if (raspuns != IDYES && raspuns != IDNO)
        return;
    if (MessageBox(QString::fromUtf8("Foaia de prezenta a sectiei pe luna curenta si defalcarea pe zile a salariatilor ei vor fi "
                     "sterse. Continuati?"),
                   QStringLiteral("ATENTIE!"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Lives to the end of the method, so it also covers the reopening of the table and the refresh
    // of the grid.
    FaraRecalculare oprita;
    TZTable* t = extra_dm->tPrezenta;
    // The table is closed while its rows are rewritten and opened again afterwards, so the grid
    // cannot hold on to rows that no longer exist. The open day split is reread for the same
    // reason.
    t->Close();
    InitializeazaFoaie(idCurent(dm->tSectii), raspuns == IDYES);
    t->Open();
    if (dm->tJustificari->Active())
        dm->tJustificari->Refresh();
    Close();
    reimprospateazaGrila();
}

void TfMeniuPrezenta::AnomaliiClick()
{
    aplicaFiltru(FiltruAnomalii(SectiaFoii(), dm->Trelmax, zileLucratoare()));
    // The filter is already in place when the piece-work checks appear, and the menu closes only
    // after they are dismissed.
    if (dm->Trelmax && fIntrebareTrelmax)
        fIntrebareTrelmax->ShowModal();
    // The menu closes before the grid is refreshed, so that the focus can pass to the grid and not
    // stay with a modal window.
    Close();
    reimprospateazaGrila();
}

void TfMeniuPrezenta::TotiClick()
{
    aplicaFiltru(FiltruFoaie(SectiaFoii(), dm->Trelmax));
    Close();
    reimprospateazaGrila();
}

void TfMeniuPrezenta::PreiaClick()
{
    if (MessageDlg(QStringLiteral("Preluati fisa de prezenta?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // Saved only after the confirmation and before the rows are collected, so the take-over
    // includes what was just typed, while a refusal changes nothing.
    if (TfPontajPrezenta* p = PontajPrezenta())
        p->SalveazaRandul();
    PreiaPrezenta(RanduriAfisate(extra_dm->tPrezenta), dm->Trelmax, dm->Zabrel);
    recitesteLunile();
    Close();
    reimprospateazaGrila();
}

void TfMeniuPrezenta::TicheteClick()
{
    if (MessageDlg(QStringLiteral("Calculati numar tichete in functie de fisa de prezenta?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // As for the take-over, the pending row is stored first so that the tickets are counted from
    // the hours on screen.
    if (TfPontajPrezenta* p = PontajPrezenta())
        p->SalveazaRandul();
    CalculeazaTichete(RanduriAfisate(extra_dm->tPrezenta), dm->Trelmax, dm->Zabrel);
    recitesteLunile();
    Close();
    reimprospateazaGrila();
}

void TfMeniuPrezenta::CompletataClick() { ListeazaFoaiePrezenta(true); }

void TfMeniuPrezenta::NecompletataClick() { ListeazaFoaiePrezenta(false); }

void TfMeniuPrezenta::AnomaliiConcediiClick()
{
    ListeazaAnomaliiConcedii();
    Close();
}

void TfMeniuPrezenta::ExportOreClick()
{
    if (MessageDlg(QStringLiteral("Exportati numarul de ore?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // The export also has to see the row being edited. It changes nothing in the sheet, so the
    // menu stays open and the grid is not refreshed.
    if (TfPontajPrezenta* p = PontajPrezenta())
        p->SalveazaRandul();
    ExportaOre(CaleOreDbf());
}

// The result is not used: whether the list was shown or given up, the user is back in the menu.
void TfMeniuPrezenta::ListaCausalaClick() { ListeazaPeCauzal(); }

void TfMeniuPrezenta::CentreCostClick()
{
    TZTable* centre = extra_dm->tCentreCost;
    TZTable* repartizare = extra_dm->tRepartizare_centre;
    // Remembered because the cost centres may already be in use elsewhere: they are closed at the
    // end only if this method opened them. The distribution table is closed in either case.
    const bool centreDeschise = centre->Active();
    centre->Open();
    repartizare->Open();
    struct Inchide {
        TZTable *c, *r;
        bool deschise;
        ~Inchide()
        {
            r->Close();
            if (!deschise)
                c->Close();
        }
    } inchide{centre, repartizare, centreDeschise};
    // Puts tPersonal on the employee of the grid's current row before the cost centre dialog
    // opens. With no row in the sheet, tPersonal stays where it was.
    TZTable* p = extra_dm->tPrezenta;
    if (p->Active() && !p->IsEmpty())
        dm->tPersonal->Locate(QStringLiteral("id"), {p->FieldByName(QStringLiteral("idpers")).AsInteger()});
    if (fRepartizare_CentruCost)
        fRepartizare_CentruCost->ShowModal();
    Close();
}
