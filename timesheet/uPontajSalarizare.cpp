/*
 * Drives the payroll timesheet screen: a grid of employees above a panel of fields bound to the
 * same row of qSalarizare. Enter on the grid puts the row in edit and opens the panel, and
 * accepting or cancelling closes it again. Leaving certain fields runs a rule that takes in the
 * typed text, asks for a calculation and writes the result into another column of the row. Rules
 * that need calculated pay from the new values post the row first and then return it to edit.
 * Beside this, the typed hours and days are compared with the month's norm, and medical
 * certificates feed their days into that comparison.
 */
#include "timesheet/uPontajSalarizare.h"

#include "components/uAsteptati.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Drepturi.h"
#include "shell/EditareLuna.h"
#include "shell/Functii.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "timesheet/ConcediuOdihna.h"
#include "timesheet/NormaPontaj.h"
#include "timesheet/Realizari.h"
#include "timesheet/Tichete.h"
#include "timesheet/uEsalonareCo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace timesheet;

namespace {

const QString S(const char* text) { return QString::fromUtf8(text); }

// Label and field pairs in a row of a group: three on the left of the
// panel, two on the right.
constexpr int kPerechiStanga = 3;
constexpr int kPerechiDreapta = 2;

int intreg(const TDataSet* ds, const char* camp) { return ds->FieldByName(S(camp)).AsInteger(); }
// Rounds before the fraction is dropped, so 1250.60 is read as 1251 and not cut to 1250. Use
// valoare() where the decimals matter, as with hours per day or percentages.
int64_t bani(const TDataSet* ds, const char* camp) { return ds->FieldByName(S(camp)).AsCurrency().Round(0).WholePart(); }
Currency valoare(const TDataSet* ds, const char* camp) { return ds->FieldByName(S(camp)).AsCurrency(); }
bool logic(const TDataSet* ds, const char* camp) { return ds->FieldByName(S(camp)).AsBoolean(); }
// The data set must already be in edit or insert state, so callers go through randEditat(), Edit()
// or Append() first.
void scrie(TDataSet* ds, const char* camp, qint64 v) { ds->FieldByName(S(camp)).SetAsLargeInt(v); }

// Active() is tested first, so a closed query simply counts as not being edited. A row being
// inserted counts the same as one being changed.
bool inEditare(const TDataSet* ds) { return ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert); }

// Qt reports the main Enter key and the one on the numeric keypad as two different codes.
bool esteEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A field read by the norm check: what it shows, an empty text as 0.
int text(const QLineEdit* e) { return TextLaInt(e->text().trimmed()); }

// The typed value of a plain field, or nothing when it is not a whole number.
std::optional<int64_t> intregTastat(const QString& t)
{
    // toLongLong rejects an empty text and a decimal such as "12.5", and both come back as
    // nothing. That keeps a typing mistake apart from a typed 0, which CautaNetBrut treats as
    // "nothing to search".
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

// Gives null while the global form pointer is null or points to another kind of form, so callers
// have to test the result.
TfPontajSalarizare* PontajSalarizare() { return dynamic_cast<TfPontajSalarizare*>(fPontajSalarizare); }

TfPontajSalarizare::TfPontajSalarizare(TComponent* owner)
    : TDialogKelbo(owner, S("fPontajSalarizare")), instanta_(fPontajSalarizare, this)
{
    SetCaption(S("Pontaj lichidare"));
    resize(1340, 740);
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    dbg = new QuenorGrid(this, this, S("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sqSalarizare);
    dbg->SetColumns({TColumn(S("nume"), S("Nume"), 200), TColumn(S("prenume"), S("Prenume"), 200),
                     TColumn(S("cnp"), S("CNP"), 130), TColumn(S("marca"), S("Marca"), 80)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->setMinimumHeight(120);
    layout->addWidget(dbg, 1);
    PanelNecorelat = new QLabel(S("Pontaj necorelat!"), this);
    PanelNecorelat->setObjectName(S("PanelNecorelat"));
    PanelNecorelat->setAlignment(Qt::AlignCenter);
    PanelNecorelat->setStyleSheet(S("QLabel { background: #c00000; color: white; font-weight: bold; padding: 3px; }"));
    // Its place is kept while it is hidden, so the form never moves under
    // the clerk's hands when it shows.
    QSizePolicy locPastrat = PanelNecorelat->sizePolicy();
    locPastrat.setRetainSizeWhenHidden(true);
    PanelNecorelat->setSizePolicy(locPastrat);
    PanelNecorelat->hide();
    layout->addWidget(PanelNecorelat);
    panel = new QWidget(this);
    panel->setObjectName(S("panel"));
    panel->setAutoFillBackground(true);
    layout->addWidget(panel, 4);
    // The panel has to be built before the loop below, because findChildren returns only the line
    // edits that exist at that moment. A field added later would not trigger the norm check when
    // it loses focus.
    construiestePanoul();
    // The norm is checked again whenever a field of the panel is left, by
    // Enter, Tab or the mouse.
    for (QLineEdit* e : panel->findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // Comes last because it touches the grid, the panel, the buttons and the warning label, which
    // must all exist by then.
    ModEditare(false);
}

TfPontajSalarizare::~TfPontajSalarizare() = default;

// ---- the panel ------------------------------------------------------------------------

QWidget* TfPontajSalarizare::grupa(QWidget* parinte, const QString& titlu, QGridLayout*& grila, int perechi)
{
    // The new grid is handed back through grila, and the fields placed afterwards go into it. The
    // caller still has to add the returned box to a layout.
    auto* g = new QGroupBox(titlu, parinte);
    grila = new QGridLayout(g);
    grila->setContentsMargins(4, 2, 4, 2);
    grila->setHorizontalSpacing(6);
    grila->setVerticalSpacing(2);
    // Kept on the grid itself so that aseaza() knows how many label and field pairs fit in a row
    // of this group.
    grila->setProperty("latime", perechi);
    // Pair i takes columns 2i for the label and 2i + 1 for the field. Only the field columns
    // stretch, so labels keep their natural width.
    for (int i = 0; i < perechi; ++i)
        grila->setColumnStretch(2 * i + 1, 1);
    return g;
}

// Besides placing the control, this enters it in the keyboard order, so the order of the calls
// that build the panel is also the order in which Enter walks through it. A null label leaves the
// label column of the pair empty.
void TfPontajSalarizare::aseaza(QGridLayout* grila, QWidget* control, QLabel* label, int latime)
{
    // The next free pair of the group's grid, row by row.
    const int pePagina = grila->property("latime").toInt();
    // On a new grid the property is not set yet and reads as 0, which starts the group at its
    // first pair.
    const int perechi = grila->property("perechi").toInt();
    int rand = perechi / pePagina;
    int pereche = perechi % pePagina;
    // A control wider than what is left of the row starts on the next one. The two-pair check box
    // in the first group comes after 10 pairs, so it gets row 3, pair 1; 1 + 2 does not exceed 3
    // and it stays there. After 11 pairs it would have moved to row 4.
    if (pereche + latime > pePagina) {
        ++rand;
        pereche = 0;
    }
    if (label) {
        label->setWordWrap(true);
        grila->addWidget(label, rand, 2 * pereche);
    }
    // A control spans its own column plus two more for each further pair: one pair gives 1 column,
    // two pairs give 3.
    grila->addWidget(control, rand, 2 * pereche + 1, 1, 2 * latime - 1);
    // Counted from the position and not by adding latime, so pairs skipped at the end of a row
    // count as used. For the check box above this gives 3 * 3 + 1 + 2 = 12, and the next field
    // opens row 4.
    grila->setProperty("perechi", rand * pePagina + pereche + latime);
    // The index is taken before the control is appended, so pozitie_ holds its exact place in
    // ordine_. campulUrmator() depends on the two staying in step.
    pozitie_.insert(control, int(ordine_.size()));
    ordine_.push_back(control);
    LegaTaste(control, [this, control](int& key, int shift) { CampKeyDown(control, key, shift); });
}

// Creates an edit bound to a column of the month's row, with its label, in the next free place of
// the group. Pass label when the caller must later rename, hide or look up the label.
TDBEdit* TfPontajSalarizare::camp(QGridLayout* grila, const QString& coloana, const QString& eticheta, QLabel** label)
{
    // The component is named after its column, and a column shown twice gets an underscore the
    // second time. sumagarda1 appears on both the first and the third page, so the later field is
    // named sumagarda1_.
    QString nume = coloana;
    while (FindComponent(nume))
        nume += u'_';
    auto* e = new TDBEdit(grila->parentWidget(), this, nume);
    e->SetDataSource(dm->sqSalarizare);
    e->SetDataField(coloana);
    auto* l = new QLabel(eticheta, grila->parentWidget());
    l->setBuddy(e);
    if (label)
        *label = l;
    aseaza(grila, e, l);
    return e;
}

TDBCheckBox* TfPontajSalarizare::bifa(QGridLayout* grila, const QString& coloana, const QString& text, int latime)
{
    // No suffix is added here as in camp(), so a column given to a check box must not already be
    // the name of another component.
    auto* c = new TDBCheckBox(grila->parentWidget(), this, coloana);
    c->setText(text);
    c->SetDataSource(dm->sqSalarizare);
    c->SetDataField(coloana);
    aseaza(grila, c, nullptr, latime);
    return c;
}

// Builds every group in reading order. Moving a call changes both the place of the field and its
// turn in the Enter sequence.
void TfPontajSalarizare::construiestePanoul()
{
    auto* corp = new QHBoxLayout(panel);
    corp->setContentsMargins(2, 2, 2, 2);
    auto* stanga = new QVBoxLayout;
    auto* dreapta = new QVBoxLayout;
    corp->addLayout(stanga, 3);
    corp->addLayout(dreapta, 2);
    // Each call of grupa() points g to the grid of the new group, and the camp() and bifa() calls
    // that follow fill that one. A field therefore has to be created after its own group and
    // before the next.
    QGridLayout* g = nullptr;

    stanga->addWidget(grupa(panel, S(" Pontaj "), g, kPerechiStanga));
    OreNorma = camp(g, S("normalunii"), S("Ore norma"), &EtichetaOreNorma);
    OreLucrate = camp(g, S("orelucrate"), S("Ore lucrate"));
    camp(g, S("orenoapte"), S("ore noapte"));
    camp(g, S("sumanoapte"), S("suma ore noapte"));
    OreInvoire = camp(g, S("oreinvoire"), S("Ore invoire neretribuite"));
    OreInvoireRetribuite = camp(g, S("ore_invoire_retribuite"), S("Ore invoire retribuite"));
    QLabel* eticheta = nullptr;
    Zlp = camp(g, S("zlp"), S("Zile libere platite (ZLP)"), &eticheta);
    eticheta->setToolTip(S("(pt. evenimente familiale deosebite)"));
    Zlp->setToolTip(eticheta->toolTip());
    ZileCfs = camp(g, S("zilecfs"), S("Zile CFS"));
    OreNemotivate = camp(g, S("orenemotivate"), S("Ore nemotivate"));
    camp(g, S("oresup1"), S("Ore suplimentare1"));
    bifa(g, S("oslalunaanterioara"), S("ore sup. calc. la salariul lunii anterioare"), 2);
    camp(g, S("oresup2"), S("Ore suplimentare2"));
    camp(g, S("sumaoresuplimentare"), S("Suma ore suplimentare"));
    camp(g, S("oresd"), S("Ore Smb/Duminica"));
    camp(g, S("sumaoresd"), S("Suma ore Smb/Duminica"));
    ZileNelucrate = camp(g, S("zilenel"), S("Zile nelucrate in unitate (venit/plecat in luna)"));
    camp(g, S("ziledelegatie"), S("Zile delegatie"));
    Diurna = camp(g, S("diferentediurna"), S("Diferente diurna"), &EtichetaDiurna);

    stanga->addWidget(grupa(panel, S(" Concediu odihna "), g, kPerechiStanga));
    camp(g, S("startco"), S("De la"));
    PanaLa = camp(g, S("sfarsitco"), S("pana la"));
    ZileCo = camp(g, S("zileco"), S("Zile CO in luna"));
    SumaBruta = camp(g, S("sumaco"), S("Suma bruta"));
    camp(g, S("avansco"), S("avans CO total"));
    camp(g, S("ziuaacordariiavansco"), S("ziua acordarii avans CO"));
    camp(g, S("zileconeefectuat"), S("Zile CO neefectuat"));
    camp(g, S("surplus_co"), S("Diferente CO"));

    stanga->addWidget(grupa(panel, S(" Realizari, ajutoare, penalizari "), g, kPerechiStanga));
    ProcentRealizari = camp(g, S("procrealizari"), S("Procent realizari"), &EtichetaProcent);
    ProcentRealizari->setToolTip(S("%"));
    SumaAcord = camp(g, S("sumaacord"), S("Realizari brute"));
    // These two fields belong to no column. Their text is read only by CautaNetBrut(), and
    // ModEditare() puts it back to 0, so an amount typed for one person is not carried over to the
    // next.
    auto simplu = [&](const QString& nume, const QString& titlu) {
        auto* e = new QLineEdit(S("0"), g->parentWidget());
        e->setObjectName(nume);
        auto* l = new QLabel(titlu, g->parentWidget());
        l->setBuddy(e);
        aseaza(g, e, l);
        return e;
    };
    RealizariNete = simplu(S("RealizariNete"), S("Relizari nete"));
    AdaosNet = simplu(S("AdaosNet"), S("Adaos net"));
    camp(g, S("diferente"), S("Diferente"));
    camp(g, S("ajutordeces"), S("Ajutor deces (CAS)"));
    camp(g, S("ajutorunitate"), S("Alte ajutoare (unitate)"));
    OreL329 = camp(g, S("orel329"), S("Ore libere L329/2009"));
    camp(g, S("penalizari_suma"), S("Penalizari suma"));
    camp(g, S("penalizari_procent"), S("penalizari procent"));
    auto* calculatLa = new TDBComboBox(g->parentWidget(), this, S("penalizarilabaza"));
    calculatLa->SetItems({S("salariul de incadrare"), S("salariul brut")});
    // The values pair with the items by position: the first item stores False, the second True.
    calculatLa->SetValues({S("False"), S("True")});
    calculatLa->SetDataSource(dm->sqSalarizare);
    calculatLa->SetDataField(S("penalizarilabaza"));
    aseaza(g, calculatLa, new QLabel(S("calculat la"), g->parentWidget()));
    QLabel* ore = nullptr;
    QWidget* penalizate = camp(g, S("ore_penalizate"), S("pentru"), &ore);
    penalizate->setToolTip(S("ore"));
    camp(g, S("majorare_15"), S("Majorare(%)"));
    camp(g, S("suma_majorare_15"), S("Majorare suma"));
    stanga->addStretch();

    // The page of the payroll kind.
    PaginaTip = new QStackedWidget(panel);
    PaginaTip->setObjectName(S("PaginaTip"));
    dreapta->addWidget(PaginaTip);
    // Opens a new page and makes its grid the current one. The pages are numbered in the order of
    // these calls, and FormShow() picks them by that number, so their order must not change on its
    // own.
    auto pagina = [&](const QString& titlu) {
        QWidget* p = grupa(PaginaTip, titlu, g, kPerechiDreapta);
        PaginaTip->addWidget(p);
        return p;
    };
    pagina(S(" Date suplimentare "));
    OreLucrateRegie = camp(g, S("orelucrate_regie"), S("Ore lucrate regie"));
    OreStopProductie = camp(g, S("orestopproductie"), S("Ore stop productie"));
    bifa(g, S("cususpendare"), S("cu suspendare contract"));
    QLabel *eMinAcord = nullptr, *eMinRegie = nullptr, *eMinPauza = nullptr;
    MinAcord = camp(g, S("min_acord"), S("Minute acord"), &eMinAcord);
    MinRegie = camp(g, S("min_regie"), S("Min.acord div"), &eMinRegie);
    MinPauza = camp(g, S("min_pauza"), S("Minute pauza"), &eMinPauza);
    // The labels get names built from their fields, which lets FormShow() find and hide each one
    // together with its field. This relies on the buddy that camp() sets.
    for (QLabel* l : {eMinAcord, eMinRegie, eMinPauza})
        l->setObjectName(S("Eticheta") + static_cast<QWidget*>(l->buddy())->objectName());
    Randament = camp(g, S("randament"), S("Randament"));
    camp(g, S("bonus"), S("Bonus"));
    ZileSt = camp(g, S("zile_st"), S("Zile som.tehnic"));
    camp(g, S("suma_st"), S("Suma som.tehnic"));
    CsSt = bifa(g, S("cs_st"), S("platesc contributii sociale"));
    ImpSt = bifa(g, S("imp_st"), S("platesc impozit pe venit"));
    camp(g, S("sumagarda1"), S("Min.normate"));
    camp(g, S("val_min_acord"), S("V.acord"));
    camp(g, S("scutireog6"), S("Scutire OUG6/2011"));
    pagina(S(" Cumul si plata cu ora "));
    camp(g, S("oreplora"), S("Ore plata cu ora"));
    camp(g, S("sumaplora"), S("Suma plata cu ora"));
    camp(g, S("orecumul"), S("Ore cumul"));
    camp(g, S("sumacumul"), S("Suma ore cumul"));
    camp(g, S("venitaltaunitate"), S("Venit la alta unitate (pt.impozitare)"));
    pagina(S(" Garzi "));
    camp(g, S("oregarda1"), S("Ore 1 (in timpul saptamanii)"));
    camp(g, S("sumagarda1"), S("suma"));
    camp(g, S("oregarda2"), S("Ore 2 (in zilele libere)"));
    camp(g, S("sumagarda2"), S("suma"));
    pagina(S(" Cercetare "));
    camp(g, S("sumacercetare"), S("Suma cercetare"));

    // The medical leave of the month.
    dreapta->addWidget(grupa(panel, S(" Concedii medicale "), g, kPerechiDreapta));
    ListaCertificate = new TDBGrid(g->parentWidget(), this, S("ListaCertificate"));
    ListaCertificate->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    ListaCertificate->SetDataSource(dm->sConcediiMedicale);
    ListaCertificate->SetColumns({TColumn(S("numar"), S("Numar"), 110), TColumn(S("serie"), S("Serie"), 90)});
    ListaCertificate->setMinimumHeight(90);
    SumarConcedii = new QTextBrowser(g->parentWidget());
    SumarConcedii->setObjectName(S("SumarConcedii"));
    SumarConcedii->setMinimumHeight(90);
    auto* certificate = new QLabel(S("Certificate concedii medicale"), g->parentWidget());
    auto* zile = new QLabel(S("Zile concedii medicale"), g->parentWidget());
    g->addWidget(certificate, 0, 0, 1, 2);
    g->addWidget(zile, 0, 2, 1, 2);
    g->addWidget(ListaCertificate, 1, 0, 1, 2);
    g->addWidget(SumarConcedii, 1, 2, 1, 2);
    // The four widgets above were added to the grid directly, without aseaza(). Marking 4 pairs as
    // used makes the next field start at 4 / 2 = row 2, below them.
    g->setProperty("perechi", 2 * kPerechiDreapta);
    // Having bypassed aseaza(), the list and the summary must be entered in the keyboard order by
    // hand.
    for (QWidget* w : {static_cast<QWidget*>(ListaCertificate), static_cast<QWidget*>(SumarConcedii)}) {
        pozitie_.insert(w, int(ordine_.size()));
        ordine_.push_back(w);
    }
    LegaTaste(ListaCertificate, [this](int& key, int shift) { CampKeyDown(ListaCertificate, key, shift); });
    ZileCmNeplatit = camp(g, S("zilecmneplatit"), S("Zile concediu medical neplatit"));
    camp(g, S("zilecmfarasomaj"), S("Zile medical fara ajutor somaj"));
    SumaCmFaraSomaj = camp(g, S("sumacmfarasomaj"), S("Suma medical fara ajutor somaj"));
    ZileCrestereCopil = camp(g, S("zile_crestere_copil"), S("Zile crestere copil"));

    // The buttons.
    auto* butoane = new QGridLayout;
    dreapta->addLayout(butoane);
    auto buton = [&](QPushButton*& b, const QString& nume, const QString& text, int rand, int coloana) {
        b = new QPushButton(text, panel);
        b->setObjectName(nume);
        // In a dialog, Enter would otherwise press an auto-default button. With this off, Enter in
        // a field is left to CampKeyDown().
        b->setAutoDefault(false);
        butoane->addWidget(b, rand, coloana);
        // The buttons are created after the fields and so stand at the end of the Enter sequence.
        pozitie_.insert(b, int(ordine_.size()));
        ordine_.push_back(b);
        LegaTaste(b, [this, b](int& key, int shift) { CampKeyDown(b, key, shift); });
    };
    buton(DeAcord, S("DeAcord"), S("&De acord (F12)"), 0, 0);
    buton(Anuleaza, S("Anuleaza"), S("A&nuleaza (Esc)"), 0, 1);
    buton(AdaugaCertificat, S("AdaugaCertificat"), S("&Adauga certificat"), 1, 0);
    buton(ModificaCertificat, S("ModificaCertificat"), S("&Modifica certificat"), 1, 1);
    buton(StergeCertificat, S("StergeCertificat"), S("&Sterge certificat"), 1, 2);
    buton(OreSporuri, S("OreSporuri"), S("Ore sporuri"), 0, 2);
    buton(EsalonareCo, S("EsalonareCo"), S("Esalonare CO"), 2, 0);
    dreapta->addStretch();

    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] { DeAcordClick(); }));
    connect(Anuleaza, &QPushButton::clicked, this, Guarded([this] { AnuleazaClick(); }));
    connect(OreSporuri, &QPushButton::clicked, this, Guarded([this] { OreSporuriClick(); }));
    connect(EsalonareCo, &QPushButton::clicked, this, Guarded([this] { EsalonareCoClick(); }));
    connect(AdaugaCertificat, &QPushButton::clicked, this, Guarded([this] { AdaugaCertificatClick(); }));
    connect(ModificaCertificat, &QPushButton::clicked, this, Guarded([this] { ModificaCertificatClick(); }));
    connect(StergeCertificat, &QPushButton::clicked, this, Guarded([this] { StergeCertificatClick(); }));

    // The rules of leaving a field.
    auto regula = [](TDBEdit* e, void (TfPontajSalarizare::*f)(), TfPontajSalarizare* self) {
        // Each rule is a member function without arguments that fetches the row itself, so one
        // helper can attach them all. ZileStEnter() is not attached here: CampKeyDown() calls it
        // when Enter is pressed in ZileSt.
        e->OnExit = [self, f] { TApplication::Guard([self, f] { (self->*f)(); }); };
    };
    OreLucrate->OnEnter = [this] { OreLucrateEnter(); };
    regula(OreLucrate, &TfPontajSalarizare::OreLucrateExit, this);
    regula(SumaBruta, &TfPontajSalarizare::SumaBrutaExit, this);
    regula(ProcentRealizari, &TfPontajSalarizare::ProcentRealizariExit, this);
    regula(ZileCo, &TfPontajSalarizare::ZileCoExit, this);
    regula(OreLucrateRegie, &TfPontajSalarizare::OreLucrateRegieExit, this);
    regula(Randament, &TfPontajSalarizare::RandamentExit, this);
}

// ---- data of the month ------------------------------------------------------------------

TDataSet* TfPontajSalarizare::parametri() const
{
    // Returns the shared parameter table positioned on the current month, not a copy. The pointer
    // is good for reading only as long as nothing else moves the table to another row.
    TZTable* p = dm->tParametrii;
    if (!p->Active())
        p->Open();
    // A month without parameters stops the operation with an exception, so no rule calculates with
    // the figures of another month.
    if (!p->Locate(S("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
        throw Exception(QStringLiteral("Lipsesc parametrii de calcul ai lunii %1/%2").arg(dm->LunaCurenta).arg(dm->AnulCurent));
    return p;
}

// The row being edited, with what was typed written into it; null when the
// screen is not editing one (the field rules then do nothing).
static TZQuery* randEditat()
{
    TZQuery* q = dm->qSalarizare;
    if (!inEditare(q))
        return nullptr;
    q->UpdateRecord();
    return q;
}

int TfPontajSalarizare::idpers() const { return intreg(dm->qSalarizare, "id"); }

// Calculates from the row as it is stored and leaves an open, non-empty query in edit state.
// Callers can therefore write results with scrie() right after it.
RandCalcul TfPontajSalarizare::calcul()
{
    TZQuery* q = dm->qSalarizare;
    // The destructor does the return to edit, so it happens after the result is ready and also
    // when the calculation throws. A row that is still in edit is left alone, and its unsaved
    // values stay as they are.
    struct InapoiInEditare {
        TZQuery* q;
        ~InapoiInEditare()
        {
            if (q->Active() && !q->IsEmpty() && q->State() == dsBrowse)
                q->Edit();
        }
    } inapoi{q};
    return extra_dm->CalculPersoana(idpers());
}

// For rules whose result depends on values just typed: the row is posted so that the calculation
// finds them, and calcul() then reopens it for editing. A later Cancel() on the query only drops
// what was changed after this post.
RandCalcul TfPontajSalarizare::calculDupaSalvare()
{
    TZQuery* q = dm->qSalarizare;
    if (inEditare(q))
        q->Post();
    return calcul();
}

// ---- showing and the modes ----------------------------------------------------------------

void TfPontajSalarizare::FormShow()
{
    // The steps below have an order. The medical days and the visibility of the norm field must be
    // settled before ModEditare(), which uses both for the norm check and the second one for
    // choosing the focus.
    TDialogKelbo::FormShow();
    ZileMedicale = 0;
    // The form can be shown again for another month or kind of payroll, so texts and bindings
    // changed by the switch below are first put back.
    EtichetaDiurna->setText(S("Diferente diurna"));
    Diurna->SetDataField(S("diferentediurna"));
    EtichetaProcent->setText(S("Procent realizari"));
    tipSalarizare_ = intreg(parametri(), "tipsalarizare");
    // Kinds 1, 2 and 3 open the page with the same number, and every other kind opens page 0. Kind
    // 7 also turns the Diurna field into one that edits sumacumul.
    switch (tipSalarizare_) {
    case 1: PaginaTip->setCurrentIndex(1); break;
    case 2:
        EtichetaProcent->setText(S("Precent prime"));
        PaginaTip->setCurrentIndex(2);
        break;
    case 3: PaginaTip->setCurrentIndex(3); break;
    case 7:
        EtichetaDiurna->setText(S("Contrib. buget"));
        Diurna->SetDataField(S("sumacumul"));
        PaginaTip->setCurrentIndex(0);
        break;
    default: PaginaTip->setCurrentIndex(0);
    }
    for (QWidget* w : {static_cast<QWidget*>(MinAcord), static_cast<QWidget*>(MinRegie), static_cast<QWidget*>(MinPauza)}) {
        w->setVisible(dm->Trelmax);
        if (auto* l = findChild<QLabel*>(S("Eticheta") + w->objectName()))
            l->setVisible(dm->Trelmax);
    }
    // With kind 4 the three fields for achievements are greyed out. Since campulUrmator() skips
    // disabled controls, Enter passes over them.
    const bool realizari = tipSalarizare_ != 4;
    for (QWidget* w : {static_cast<QWidget*>(SumaAcord), static_cast<QWidget*>(RealizariNete),
                       static_cast<QWidget*>(AdaosNet)})
        w->setEnabled(realizari);
    AfiseazaConcediiMedicale();
    TZQuery* q = dm->qSalarizare;
    // With no row there is no norm of its own to show, and the test for a row keeps the field from
    // being read then.
    ArataOreNorma(q->Active() && !q->IsEmpty() && logic(q, "norma_inegala"));
    // Under Trelmax the hours outside piece-work are typed; otherwise the
    // field shows the hours worked.
    OreLucrateRegie->SetDataField(dm->Trelmax ? S("orelucrate_regie") : S("orelucrate"));
    OreLucrateRegie->SetReadOnly(!dm->Trelmax);
    // Decides only how the screen looks. It does not put the query in edit, so when the panel
    // opens this way the row must have been put in edit beforehand, or the field rules do nothing.
    ModEditare(EsteAfisata(fMeniuPersonal));
    DupaEnter = false;
}

void TfPontajSalarizare::ArataOreNorma(bool vizibil)
{
    // The flag is kept because a Qt widget also reports itself invisible while its window is
    // hidden. Corelat() and ModEditare() need to know what was chosen, not what is on screen.
    oreNormaVizibile_ = vizibil;
    OreNorma->setVisible(vizibil);
    EtichetaOreNorma->setVisible(vizibil);
}

// Switches the controls between the grid and the panel, and leaves the state of the query to the
// caller. It also runs from the constructor, where the tables may still be closed.
void TfPontajSalarizare::ModEditare(bool editare)
{
    RealizariNete->setText(S("0"));
    AdaosNet->setText(S("0"));
    panel->setEnabled(editare);
    // The grid is locked while the panel is open, so the clerk cannot move to another person
    // through it in the middle of an edit.
    dbg->setEnabled(!editare);
    DeAcord->setVisible(editare);
    Anuleaza->setVisible(editare);
    activeazaCertificate(editare);
    QPalette paleta = panel->palette();
    paleta.setColor(QPalette::Window, editare ? QColor(224, 224, 194) : QColor(209, 209, 209));
    panel->setPalette(paleta);
    TZQuery* q = dm->qSalarizare;
    if (editare) {
        SetCaption(S("Pontaj lichidare pentru : ") + q->FieldByName(S("nume")).AsString() + u' ' +
                   q->FieldByName(S("prenume")).AsString());
        // Checked on opening, so a row that was already out of balance shows its warning before
        // anything is typed.
        Necorelat = Corelat();
        arataAvertizare();
        (oreNormaVizibile_ ? OreNorma : OreLucrate)->setFocus();
    } else {
        TZTable* sectii = dm->tSectii;
        SetCaption(S("Pontaj personal din sectia : ") +
                   (sectii->Active() && !sectii->IsEmpty() ? sectii->FieldByName(S("denumire")).AsString() : QString()));
        Necorelat = false;
        PanelNecorelat->hide();
        dbg->setFocus();
    }
    ScrieBaner(Caption());
}

// Necorelat is computed whatever the setting is; Atentionare only decides whether the clerk sees
// it.
void TfPontajSalarizare::arataAvertizare() { PanelNecorelat->setVisible(dm->Atentionare && Necorelat); }

bool TfPontajSalarizare::Corelat()
{
    // The answer is true when the timesheet does not match the norm, the opposite of what the name
    // suggests. Without a row it is false, and no warning appears.
    TZQuery* q = dm->qSalarizare;
    if (!q->Active() || q->IsEmpty())
        return false;
    PontajLuna p;
    p.normaProprie = oreNormaVizibile_;
    // The figures come from the texts on screen and not from the data set, so a value counts as
    // soon as it is typed, before it reaches the row.
    p.oreNorma = text(OreNorma);
    p.zileLucratoare = intreg(parametri(), "zilelucratoare");
    p.orePeZi = valoare(q, "orepezi");
    // Hours and days are added up apart, and orePeZi is passed along with them. For example, 152
    // hours worked and 8 of paid leave of absence give ore = 160, while 2 days of holiday go into
    // zile.
    p.ore = text(OreLucrate) + text(OreInvoire) + text(OreInvoireRetribuite) + text(OreNemotivate) +
            text(OreStopProductie) + text(OreL329);
    // ZileMedicale is not typed: it is the total that AfiseazaConcediiMedicale() last took from
    // the certificates. If that method has not run for this person, the check uses an old number.
    p.zile = text(ZileCfs) + text(Zlp) + text(ZileCo) + text(ZileNelucrate) + text(ZileCrestereCopil) + text(ZileSt) +
             text(ZileCmNeplatit) + ZileMedicale;
    // The leading :: is needed because the form has a member of the same name, which would
    // otherwise hide the function.
    return ::Necorelat(p);
}

void TfPontajSalarizare::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    TZQuery* q = dm->qSalarizare;
    // Nothing half typed is left for another window to save.
    if (inEditare(q))
        q->Cancel();
    // Closing and opening makes the table read its rows again, so it does not keep showing those
    // from before the edits made here.
    dm->tSalarizare->Close();
    dm->tSalarizare->Open();
}

// ---- keys ------------------------------------------------------------------------------------

void TfPontajSalarizare::FormKeyDown(int& key, int)
{
    // ModEditare() hides the button outside editing, so this test also keeps F12 from saving while
    // the grid is in use. isVisibleTo() ignores whether the window itself is shown.
    if (key == Qt::Key_F12 && DeAcord->isEnabled() && DeAcord->isVisibleTo(this)) {
        key = 0;
        TApplication::Guard([this] { DeAcordClick(); });
    }
}

void TfPontajSalarizare::dbgKeyDown(int& key, int)
{
    TZQuery* q = dm->qSalarizare;
    if (esteEnter(key)) {
        key = 0;
        // The right is checked last, so it is asked for only when there is a row to open.
        if (!q->Active() || q->IsEmpty() || !VerificaDrept(Operatie::Pontaj))
            return;
        // The row goes into edit before the panel opens. If Edit() throws, the screen stays on the
        // grid.
        q->Edit();
        ModEditare(true);
        activeazaCertificate(true);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfPontajSalarizare::campulUrmator(QWidget* camp)
{
    // A control that was never registered gives -1, and the search starts from the first field.
    const int de = pozitie_.value(camp, -1);
    // The search does not wrap round: if nothing usable follows, the focus stays where it is.
    for (size_t i = size_t(de + 1); i < ordine_.size(); ++i) {
        QWidget* w = ordine_[i];
        // Fields on the pages of PaginaTip that are not in front count as hidden and are passed
        // over, as are disabled controls and read-only edits such as OreLucrateRegie without
        // Trelmax.
        if (w->isVisibleTo(this) && w->isEnabled() && !(qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->isReadOnly())) {
            w->setFocus();
            return;
        }
    }
}

void TfPontajSalarizare::CampKeyDown(QWidget* camp, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        // Cleared before cancelling, because leaving OreLucrate would otherwise still count as
        // moving on with Enter.
        DupaEnter = false;
        AnuleazaClick();
        return;
    }
    // Ins and Del on the certificate list add and delete.
    if (camp == ListaCertificate && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        const bool adauga = key == Qt::Key_Insert;
        key = 0;
        TApplication::Guard([&] { adauga ? AdaugaCertificatClick() : StergeCertificatClick(); });
        return;
    }
    // Other keys go on untouched, and so does Enter on a button, which keeps the button's own
    // handling.
    if (!esteEnter(key) || qobject_cast<QPushButton*>(camp))
        return;
    key = 0;
    TApplication::Guard([&] {
        // The typed text is written to the row first, since the steps below may save or calculate
        // before the field loses focus.
        if (auto* e = dynamic_cast<TDBEdit*>(camp))
            e->UpdateRecord();
        // The search moves the focus itself and must keep it in the field after a wrong value, so
        // nothing further is done here.
        if (camp == RealizariNete || camp == AdaosNet) {
            CautaNetBrut(camp == AdaosNet ? VariantaNetBrut::AdaosNet : VariantaNetBrut::RealizariNete);
            return;
        }
        // On an empty list Enter accepts the whole timesheet. With certificates present it offers
        // to change the current one, and a refusal moves on.
        if (camp == ListaCertificate) {
            if (!areCertificate())
                DeAcordClick();
            else if (MessageBox(S("Doriti modificarea certificatului?"), S("ATENTIE!"), MB_YESNO) == IDYES)
                ModificaCertificatClick();
            else
                campulUrmator(camp);
            return;
        }
        // Enter here accepts the timesheet, although ZileCrestereCopil comes after it. That last
        // field is reached with Tab or the mouse.
        if (camp == SumaCmFaraSomaj) {
            DeAcordClick();
            return;
        }
        if (camp != PanaLa) {
            Necorelat = Corelat();
            arataAvertizare();
            // Must be set before the focus moves, because moving it fires OreLucrateExit(), which
            // tests this flag. It stays set until Esc or the next time the form is shown.
            DupaEnter = true;
        }
        // Runs while the focus is still in the field, so the amount is already in the row when the
        // clerk reaches the next one.
        if (camp == ZileSt)
            ZileStEnter();
        campulUrmator(camp);
    });
}

// ---- the buttons -------------------------------------------------------------------------------

bool TfPontajSalarizare::eventFilter(QObject* o, QEvent* e)
{
    // Closing the panel also takes the focus away from a field, and the two state tests keep that
    // from starting a check on a row no longer being edited. The event is always passed on, so the
    // field still gets its own focus handling.
    if (e->type() == QEvent::FocusOut && panel->isEnabled() && inEditare(dm->qSalarizare))
        TApplication::Guard([this] {
            Necorelat = Corelat();
            arataAvertizare();
        });
    return TDialogKelbo::eventFilter(o, e);
}

void TfPontajSalarizare::DeAcordClick()
{
    // Also brings the text of the field still in focus into the row. F12 moves no focus, so that
    // value would otherwise not be in the row yet.
    TZQuery* q = randEditat();
    if (!q)
        return;
    // The last check before the row is saved: hours that do not add up to
    // the month's norm are saved only when the clerk says so.
    Necorelat = Corelat();
    arataAvertizare();
    if (dm->Atentionare && Necorelat &&
        MessageDlg(S("Pontaj necorelat! Orele si zilele nu dau norma lunii. Salvati totusi?"), mtWarning,
                   mbYes | mbNo) != mrYes)
        return;
    // Paying contributions on this amount implies paying tax on it. It has to be set before the
    // save, while the row is still in edit.
    if (logic(q, "cs_st"))
        q->FieldByName(S("imp_st")).SetAsBoolean(true);
    // The ticket step is handed to the save as a function and does its own Edit() and Post(). If
    // the save throws, the next line is not reached and the panel stays open with the row.
    SalveazaRandLuna([this] { CompensareTichete(); });
    ModEditare(false);
}

void TfPontajSalarizare::AnuleazaClick()
{
    RenuntaRandLuna();
    ModEditare(false);
}

void TfPontajSalarizare::OreSporuriClick()
{
    if (fOreSporuri)
        fOreSporuri->ShowModal();
    // The dialog may leave the row in browse state. It goes back to edit, because the panel is
    // still open and its rules do nothing on a row that is not being edited.
    TZQuery* q = dm->qSalarizare;
    if (q->Active() && !q->IsEmpty() && q->State() == dsBrowse)
        q->Edit();
}

void TfPontajSalarizare::EsalonareCoClick()
{
    TZQuery* q = randEditat();
    if (!q)
        return;
    // The new leave days are saved and calculated before the zero test, so even an early return
    // leaves them posted, with the row in edit again.
    const RandCalcul c = calculDupaSalvare();
    const int zile = intreg(q, "zileco");
    // With no leave days there is no amount per day to work out or to spread.
    if (zile == 0)
        return;
    auto* esalonare = dynamic_cast<TfEsalonareCo*>(fEsalonareCo);
    if (!esalonare)
        return;
    esalonare->SumaPeZi = SumaCoPeZi(c.Suma(S("sumaco")), zile);
    esalonare->ShowModal();
    if (q->State() == dsBrowse)
        q->Edit();
}

// ---- the field rules ----------------------------------------------------------------------

void TfPontajSalarizare::OreLucrateEnter()
{
    if (!panel->isEnabled())
        return;
    TApplication::Guard([this] {
        Necorelat = Corelat();
        arataAvertizare();
    });
}

void TfPontajSalarizare::OreLucrateExit()
{
    TZQuery* q = randEditat();
    // The rule runs only after some field was left with Enter, only under Trelmax and only for
    // people on piece-work, so a mere click elsewhere does not change the pause minutes.
    if (!q || !dm->Trelmax || !DupaEnter || !logic(q, "inacord"))
        return;
    // No result leaves min_pauza as it was. Both this rule and OreLucrateRegieExit() write that
    // column, with different formulas, so the one that ran last decides its value.
    if (auto m = MinutePauzaZileIntregi(intreg(q, "orelucrate"), intreg(q, "orelucrate_regie"), valoare(q, "orepezi")))
        scrie(q, "min_pauza", *m);
}

void TfPontajSalarizare::OreLucrateRegieExit()
{
    TZQuery* q = randEditat();
    // Unlike OreLucrateExit(), this does not ask for Enter: leaving the field by Tab or mouse
    // recalculates too.
    if (!q || !dm->Trelmax || !logic(q, "inacord"))
        return;
    if (auto m = MinutePauzaProRata(intreg(q, "orelucrate"), intreg(q, "orelucrate_regie"), valoare(q, "orepezi")))
        scrie(q, "min_pauza", *m);
}

void TfPontajSalarizare::ProcentRealizariExit()
{
    TZQuery* q = randEditat();
    if (!q)
        return;
    // A result replaces whatever sumaacord held, including a typed amount; no result leaves it
    // alone.
    if (auto s = SumaRealizari(tipSalarizare_, valoare(q, "procrealizari"), intreg(q, "orelucrate"), bani(q, "tarifar"),
                               valoare(q, "orepezi"), intreg(parametri(), "zilelucratoare")))
        scrie(q, "sumaacord", *s);
}

void TfPontajSalarizare::RandamentExit()
{
    TZQuery* q = randEditat();
    if (!q)
        return;
    // The base salary of the row as stored: the row is not saved first.
    const RandCalcul c = calcul();
    // If the month's parameters are missing this throws, and the bonus already in the row is kept.
    const TDataSet* p = parametri();
    // The inputs come from three places: typed values from the row, rates and thresholds from the
    // month's parameters, and the base salary from the calculation.
    DateBonus d;
    d.luna = dm->LunaCurenta;
    d.anul = dm->AnulCurent;
    d.randament = valoare(q, "randament");
    d.pragRandament = valoare(p, "prag_randament");
    d.bonusDublu = logic(q, "bonus_dublu");
    d.scara1 = intreg(q, "normaprescolar") == 1;
    d.minAcord = intreg(q, "min_acord");
    d.minRegie = intreg(q, "min_regie");
    d.minPauza = intreg(q, "min_pauza");
    d.valoareMinutAcord = valoare(p, "valoare_minut_acord");
    d.salbaza = c.Suma(S("salbaza"));
    d.orePeZi = valoare(q, "orepezi");
    d.zileLucratoare = intreg(p, "zilelucratoare");
    // No result leaves the bonus in the row unchanged.
    if (auto b = Bonus(d))
        scrie(q, "bonus", *b);
}

void TfPontajSalarizare::ZileStEnter()
{
    TZQuery* q = randEditat();
    if (!q)
        return;
    // Uses the rate from the row, rounded to whole units, and the working days of the month.
    // Without a result, a typed suma_st is kept.
    if (auto s = SumaSomajTehnic(intreg(q, "zile_st"), bani(q, "tarifar"), intreg(parametri(), "zilelucratoare")))
        scrie(q, "suma_st", *s);
}

void TfPontajSalarizare::SumaBrutaExit()
{
    TZQuery* q = randEditat();
    // The question is put only where the month's parameters ask for automatic holiday pay.
    if (!q || !logic(parametri(), "vacantaautomat"))
        return;
    if (MessageBox(S("Doriti calcul automat al primei de vacanta!"), S("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    const RandCalcul c = calculDupaSalvare();
    // When no calculated row exists the salary is passed as missing rather than as 0, so
    // PrimaVacanta() can tell the two apart.
    const std::optional<int64_t> prima =
        PrimaVacanta(intreg(q, "zileco"), c.Exista() ? std::optional<int64_t>(c.Suma(S("salbaza"))) : std::nullopt,
                     intreg(parametri(), "zilelucratoare"));
    if (prima)
        scrie(q, "primavacanta", *prima);
}

void TfPontajSalarizare::ZileCoExit()
{
    TZQuery* q = randEditat();
    if (!q)
        return;
    // The leave pay is filled in only while it is still 0, so an amount the clerk typed is not
    // overwritten.
    if (intreg(q, "zileco") > 0 && bani(q, "sumaco") == 0 && dm->Trelmax) {
        const RandCalcul c = calculDupaSalvare();
        scrie(q, "sumaco", c.Suma(S("sumaco")));
        scrie(q, "surplus_co", c.Suma(S("surplus_co")));
    }
    const TDataSet* p = parametri();
    // Reads the row again, so leave pay written just above already counts here.
    if (CoPeAvansScoala(intreg(q, "zileco"), bani(q, "sumaco"), intreg(p, "tipsalarizare"), dm->LunaCurenta,
                        logic(p, "trec_co_pe_avans"))) {
        const RandCalcul c = calculDupaSalvare();
        // When the gross salary equals the leave pay, the month holds nothing but leave, and the
        // whole net goes to the advance. With 4200 for both and a net of 2457, avansco becomes
        // 2457; with a gross of 4500 it stays as it was.
        if (c.Exista() && c.Suma(S("salbrut")) == c.Suma(S("sumaco")))
            scrie(q, "avansco", c.Suma(S("salnet")));
    }
}

// Looks for the gross amount that leads to a typed net one and writes it to sumaacord. AdaosNet
// gives an amount on top of the present net, RealizariNete the net to reach.
void TfPontajSalarizare::CautaNetBrut(VariantaNetBrut varianta)
{
    QLineEdit* camp = varianta == VariantaNetBrut::AdaosNet ? AdaosNet : RealizariNete;
    const std::optional<int64_t> tastat = intregTastat(camp->text());
    // The focus stays in the field after the message, so the clerk can correct the value.
    if (!tastat) {
        ShowMessage(S("Valoare eronata !!!"));
        return;
    }
    if (*tastat == 0) {
        campulUrmator(camp);
        return;
    }
    TZQuery* q = dm->qSalarizare;
    if (!q->Active() || q->IsEmpty())
        return;
    // The row is brought to edit, the field texts are taken in and the row is posted, in this
    // order, so that calcul() works from what is on screen.
    if (q->State() == dsBrowse)
        q->Edit();
    q->UpdateRecord();
    q->Post();
    // An optional, so that it can start at different moments and be ended by reset(). For AdaosNet
    // it starts before the parameters are read, for RealizariNete only after the calculation.
    std::optional<AsteptatiPeDurata> asteptati;
    if (varianta == VariantaNetBrut::AdaosNet)
        asteptati.emplace();
    const TDataSet* p = parametri();
    DateNetBrut d;
    d.varianta = varianta;
    d.procentSomaj = valoare(p, "procentsomajangajat");
    d.procentCas = valoare(p, "procentcasangajat");
    d.procentCass = valoare(p, "procentcassangajat");
    d.procentImpozit = valoare(p, "procentimpozit");
    d.deducerePersonala = valoare(p, "deducerepersonala");
    d.salMediu = bani(p, "salmediu");
    d.bazaSomajFaraConcedii = dm->NetBrutFaraConcedii;
    const RandCalcul c = calcul();
    if (!asteptati)
        asteptati.emplace();
    if (c.Exista()) {
        SumeCalculNetBrut sume;
        // Holds c by reference, so sume must not outlive this block.
        sume.suma = [&c](const char* coloana) { return c.Suma(QString::fromLatin1(coloana)); };
        sume.acord = logic(p, "acord");
        sume.faraConcedii = dm->NetBrutFaraConcedii;
        sume.trelmax = dm->Trelmax;
        sume.zileLucratoare = intreg(p, "zilelucratoare");
        d.B = AlteVenituriBrute(varianta, sume);
        d.M = c.Suma(S("suma_cmu")) + c.Suma(S("suma_cma")) + c.Suma(S("suma_cmr")) + c.Suma(S("suma_cml"));
        d.P = c.Suma(S("plusbazacas"));
        d.K = c.Suma(S("valoare_tichete"));
        // The schema prefix is put into the text because a table name cannot be a query parameter,
        // while the person's id goes in as one. A count returns exactly one row, even when nobody
        // matches, so cell 0, 0 can be read directly.
        const TPgResult n = dm->db->ExecuteParams(
            QStringLiteral("select count(id) from %1coasigurati as co where co.idpers = $1 and co.esteinintretinere = true")
                .arg(dm->PrefixSchema),
            {QByteArray::number(idpers())});
        d.persoane = QByteArray(PQgetvalue(n.get(), 0, 0)).toInt();
        const bool adaos = varianta == VariantaNetBrut::AdaosNet;
        // For an addition the unemployment setting comes from the row just posted, for the other
        // variant from the calculated result.
        d.platesteSomaj = adaos ? logic(q, "platestesomaj") : c.Logic(S("platestesomaj"));
        d.platesteCas = c.Logic(S("platestecas"));
        d.platesteCass = c.Logic(S("platestecass"));
        d.platesteImpozit = c.Logic(S("platesteimpozit"));
        d.functieDeBaza = logic(q, "arefunctiedebaza");
        d.debitImpozit = bani(q, "debit_impozit");
        // An addition raises the present net: 300 typed with a net of 2500 gives a target of 2800.
        // In the other variant the typed number is the target itself.
        const int64_t tinta = adaos ? *tastat + c.Suma(S("salnet")) : *tastat;
        // Only informs the clerk; the search goes on with the same target.
        if (!adaos && c.Suma(S("salnet")) < tinta)
            ShowMessage(S("Salariul net este mai mic decat valoarea specificata !"));
        // The last argument handles pending window messages during the search, so the screen can
        // still repaint.
        const RezultatNetBrut r = CautaBrut(d, tinta, *tastat, [] { TApplication::ProcessMessages(); });
        asteptati.reset();
        // The row has to be in edit for the write below, and also when nothing is written, since
        // the panel remains open.
        q->Edit();
        // An addition comes on top of the amount the search counted among
        // the other gross pay.
        if (r.gasit && SeScrieBrutul(varianta, r.brut, dm->AdaosNegativ))
            scrie(q, "sumaacord", adaos ? c.Suma(S("sumaacord")) + r.brut : r.brut);
    } else {
        // Without a calculated row there is nothing to search from; the row returns to edit and
        // the focus moves on.
        asteptati.reset();
        q->Edit();
    }
    campulUrmator(camp);
}

// ---- meal tickets ---------------------------------------------------------------------------

void TfPontajSalarizare::CompensareTichete()
{
    if (!dm->Trelmax)
        return;
    TZQuery* q = dm->qSalarizare;
    if (!q->Active() || q->IsEmpty())
        return;
    const TDataSet* p = parametri();
    DateTichete d;
    d.numarTichete = intreg(q, "numartichete");
    d.ticheteRetinute = intreg(q, "tichete_retinute");
    d.ticheteAvans = intreg(q, "nrtichete_avans");
    d.orePeZi = valoare(q, "orepezi");
    d.oreLucrate = intreg(q, "orelucrate");
    d.zileCo = intreg(q, "zileco");
    d.zlp = intreg(q, "zlp");
    d.oreInvoire = intreg(q, "oreinvoire");
    d.salMinim = bani(p, "salminim");
    d.zileLucratoare = intreg(p, "zilelucratoare");
    d.tichetBrut = valoare(p, "tichetbrut");
    const std::optional<int64_t> m = MinimProRata(d);
    // No minimum for this month means there is nothing to compare with, and the tickets stay as
    // they are.
    if (!m)
        return;
    // Calls the calculation directly, because calcul() would put the row back in edit. An early
    // return below would then leave a row that was just saved open again.
    const RandCalcul c = extra_dm->CalculPersoana(idpers());
    int64_t g = c.Suma(S("salbrut"));
    // The medical amounts and the compensation already in the row are taken out of the gross. With
    // 5000 gross, 600 medical and 100 compensated earlier, 4300 remains, so an earlier
    // compensation does not count as pay when the row is saved again.
    for (const char* col : {"suma_cmu", "suma_cmru", "suma_cma", "suma_cmr", "suma_cml", "suma_tichete_compensate"})
        g -= c.Suma(S(col));
    // The leading :: reaches the free function; without it the name would mean this method.
    const std::optional<CompensareRezultat> r = ::CompensareTichete(d, *m, g);
    if (!r)
        return;
    // The four columns are written in one edit and one post, so the counts and amounts are stored
    // together.
    q->Edit();
    scrie(q, "numartichete", r->numarTichete);
    scrie(q, "tichete_retinute", r->ticheteRetinute);
    scrie(q, "suma_tichete_compensate", r->sumaCompensata);
    scrie(q, "suma_compensare_n", r->compensareN);
    q->Post();
}

// ---- medical leave ----------------------------------------------------------------------------

void TfPontajSalarizare::AfiseazaConcediiMedicale()
{
    TZQuery* q = dm->qSalarizare;
    TZQuery* cm = dm->qConcediiMedicale;
    TZTable* t = dm->tConcediiMedicale;
    // 0 stands for no person, so the lists below are not left on the certificates of somebody
    // shown before.
    const int id = q->Active() && !q->IsEmpty() ? intreg(q, "idpers") : 0;
    // Closed before the parameters change and opened after, so that the query runs with the new
    // ones.
    cm->Close();
    cm->ParamByName(S("idpers")).SetAsInteger(id);
    cm->ParamByName(S("luna")).SetAsInteger(dm->LunaCurenta);
    cm->ParamByName(S("anul")).SetAsInteger(dm->AnulCurent);
    if (!t->Active())
        t->Open();
    // The table gets the same person, month and year as the query. The query supplies the totals,
    // while the filtered table is the one that is counted, edited and deleted from.
    t->SetFilter(QStringLiteral("idpers = '%1' and luna = '%2' and anul = '%3'").arg(id).arg(dm->LunaCurenta).arg(dm->AnulCurent));
    t->SetFiltered(true);
    cm->Open();
    struct Perioada {
        QDate dela, panala;
    };
    std::vector<Perioada> perioade;
    // The four places follow the order of the column names below and of the numbers in the summary
    // text. All of these have to change together.
    int zile[4] = {0, 0, 0, 0};
    int64_t sume[4] = {0, 0, 0, 0};
    const char* const coloaneZile[] = {"zilecmu", "zilecma", "zilecmru", "zilecmr"};
    const char* const coloaneSume[] = {"sumacmu", "sumacma", "sumacmru", "sumacmr"};
    for (cm->First(); !cm->Eof(); cm->Next()) {
        perioade.push_back({cm->FieldByName(S("dela")).AsDate(), cm->FieldByName(S("panala")).AsDate()});
        for (int i = 0; i < 4; ++i) {
            zile[i] += intreg(cm, coloaneZile[i]);
            sume[i] += bani(cm, coloaneSume[i]);
        }
    }
    // Two certificates overlap when each starts on or before the other's
    // last day; the first overlap is told.
    bool suprapuse = false;
    // Shared days count: 1 to 10 and 10 to 15 overlap, since 1 <= 15 and 10 <= 10, while 1 to 10
    // and 11 to 15 do not. Every pair is compared once, so the order of the certificates does not
    // matter.
    for (size_t i = 0; i < perioade.size() && !suprapuse; ++i)
        for (size_t j = i + 1; j < perioade.size() && !suprapuse; ++j)
            suprapuse = perioade[i].dela <= perioade[j].panala && perioade[j].dela <= perioade[i].panala;
    if (suprapuse)
        ShowMessage(S("Perioade suprapuse in certificatele medicale!"));
    SumarConcedii->setHtml(QStringLiteral("<li> %1 zile suportate unitate<BR>  <li>%2 zile suportate BFUNASS<BR>  "
                                          "<li>%3 zile acc.munca unitate<BR><li>%4 zile acc.munca FAMBP<BR><BR><li>"
                                          "%5 suma suportata unitate<BR>  <li>%6 suma suportata BFUNASS<BR>  <li>"
                                          "%7 suma acc.munca unitate<BR>  <li>%8 suma acc.munca FAMBP<BR>")
                               .arg(zile[0])
                               .arg(zile[1])
                               .arg(zile[2])
                               .arg(zile[3])
                               .arg(sume[0])
                               .arg(sume[1])
                               .arg(sume[2])
                               .arg(sume[3]));
    // Corelat() adds this total to the typed days, and all four kinds count alike.
    ZileMedicale = zile[0] + zile[1] + zile[2] + zile[3];
}

bool TfPontajSalarizare::areCertificate() const
{
    // Looks only at the filtered table, so the answer is about the current person once
    // AfiseazaConcediiMedicale() has set the filter.
    return dm->tConcediiMedicale->Active() && !dm->tConcediiMedicale->IsEmpty();
}

void TfPontajSalarizare::activeazaCertificate(bool panouDeschis)
{
    // Adding needs only an open panel; changing and deleting also need a certificate to work on.
    AdaugaCertificat->setEnabled(panouDeschis);
    ModificaCertificat->setEnabled(panouDeschis && areCertificate());
    StergeCertificat->setEnabled(panouDeschis && areCertificate());
}

void TfPontajSalarizare::salveazaCertificat()
{
    // The caller must already have the table in insert or edit state. When the dialog is not
    // accepted, neither the list nor the totals are refreshed.
    TZTable* t = dm->tConcediiMedicale;
    if (!SalveazaDinDialog(t, [] { return fConcediiMedicale->ShowModal(); }, {S("Certificatul medical"), false}))
        return;
    // AfiseazaConcediiMedicale() opens this table only when it is closed and never rereads it, so
    // the reopening has to be done here.
    t->Close();
    t->Open();
    AfiseazaConcediiMedicale();
}

void TfPontajSalarizare::AdaugaCertificatClick()
{
    TZQuery* q = dm->qSalarizare;
    TZTable* t = dm->tConcediiMedicale;
    if (!inEditare(q) || !fConcediiMedicale)
        return;
    TApplication::Guard([&] {
        q->UpdateRecord();
        // What was typed in the timesheet is saved before the certificate is added, and the row
        // returns to edit at once because the panel stays open.
        q->Post();
        q->Edit();
        t->Append();
        // Person, month and year are the columns of the table's filter. Without them the new
        // certificate would not appear in this person's list.
        t->FieldByName(S("idpers")).SetAsInteger(intreg(q, "idpers"));
        scrie(t, "luna", dm->LunaCurenta);
        scrie(t, "anul", dm->AnulCurent);
        t->FieldByName(S("cu80")).SetAsBoolean(false);
        t->FieldByName(S("dinaltaluna")).SetAsBoolean(false);
        t->FieldByName(S("cod")).SetAsString(S("01"));
        scrie(t, "loc_pres", 1);
        // The dialog refuses a series too short; what it accepts is saved.
        salveazaCertificat();
    });
    // After the first certificate the buttons for changing and deleting have to come alive.
    activeazaCertificate(true);
    ListaCertificate->setFocus();
}

void TfPontajSalarizare::ModificaCertificatClick()
{
    TZTable* t = dm->tConcediiMedicale;
    if (!areCertificate() || !fConcediiMedicale)
        return;
    TApplication::Guard([&] {
        t->Edit();
        salveazaCertificat();
    });
    ListaCertificate->setFocus();
}

void TfPontajSalarizare::StergeCertificatClick()
{
    // The second question comes only after the first is accepted, and refusing either one leaves
    // the certificate in place.
    if (areCertificate() &&
        MessageBox(S("Doriti stergerea inregistrarii curente?"), S("ATENTIE!"), MB_OKCANCEL) == IDOK &&
        MessageBox(S("SIGUR ?"), S("ATENTIE!"), MB_OKCANCEL) == IDOK) {
        TApplication::Guard([&] {
            TZTable* t = dm->tConcediiMedicale;
            t->Delete();
            // The table is reread and the totals rebuilt, so the days of the deleted certificate
            // leave the norm check too.
            t->Close();
            t->Open();
            AfiseazaConcediiMedicale();
        });
    }
    // Deleting the last certificate must switch off the buttons for changing and deleting, while
    // adding stays available as long as the panel is open.
    activeazaCertificate(panel->isEnabled());
    ListaCertificate->setFocus();
}
