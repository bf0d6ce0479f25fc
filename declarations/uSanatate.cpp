/*
 * Runs the health declaration screen: the insurance houses and their amounts, the month's payment
 * orders, the annex prints, the saved files and the contract. It works in three states kept in
 * stare_: browsing, editing a house's amounts, and editing an order; SeteazaStare enables the
 * controls that fit. The chosen house is the current record of qCase_, which the grid, the combo
 * box and the amounts panel all follow. Calcul runs the computation and then reopens qCase_, so
 * the house is remembered by id before and located again after.
 */
#include "declarations/uSanatate.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "declarations/AnexeSanatate.h"
#include "declarations/CalculSanatate.h"
#include "declarations/Comune.h"
#include "declarations/ContractSanatate.h"
#include "declarations/FisiereSanatate.h"
#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/FormeMici.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace declarations;

namespace {

// The kinds of contribution an order pays: the text shown, the code kept.
const std::pair<const char*, const char*> kTipuriPlata[] = {
    {"", ""},
    {"Contributie sanatate angajator", "CU"},
    {"Contributie sanatate angajati", "CA"},
    {"Contributie concedii si indemnizatii", "CIM"}};

// The id as second key keeps houses of the same name in a steady order from one reading to the
// next. CuSchema is applied to this text before it is run.
const char* const kColoaneCase = "select id, denumire, abreviere, sediu, casigvirat, sdla, sdta, svla, svta "
                                 "from :s.casesanatate order by denumire, id";
// An order stored without a month is listed in every month, beside those of the current one.
const char* const kColoaneOrdine =
    "select id, nrop, dataop, valop, tippl from :s.opsanatate where (luna = :luna and anul = :anul) or luna is null "
    "order by id";

// A whole number typed, or none.
std::optional<qint64> Intreg(const QString& text)
{
    // The whole text must be a number: " 7 " gives 7 and "-5" gives -5, while "12,5", "12.5" and
    // an empty text give none.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// An empty text counts as zero, both when a null amount is shown and when a cleared edit is saved.
// Other text loses only its outer blanks, so "abc" still fails later in Intreg.
QString IntregText(const QString& t) { return t.trimmed().isEmpty() ? F("0") : t.trimmed(); }

}  // namespace

TfSanatate::TfSanatate(TComponent* owner)
    : TEcranDeclaratie(owner, QStringLiteral("fSanatate"), QStringLiteral("Declaratie sanatate"),
                       QStringLiteral("Declaratie sanatate"))
    , instanta_(fSanatate, this)
{
    // The two queries get their text only when CitesteCase and CitesteOrdine run, since it depends
    // on the schema; here they are just tied to the connection and their data sources.
    qCase_ = new TZQuery(this, F("qCase"));
    qCase_->Connection = dm->db;
    sCase_ = new TDataSource(this, F("sCase"));
    sCase_->SetDataSet(qCase_);
    qOrdine_ = new TZQuery(this, F("qOrdine"));
    qOrdine_->Connection = dm->db;
    sOrdine_ = new TDataSource(this, F("sOrdine"));
    sOrdine_->SetDataSet(qOrdine_);

    auto buton = [this](const char* text, QLayout* l) {
        auto* b = new QPushButton(F(text), this);
        // In a dialog Qt lets Enter press an auto-default button; switching that off leaves Enter
        // to the screen's own key handling.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    // Puts the label in column c and its edit in c + 1, so a caller has to keep both cells free.
    // The edit is right-aligned for amounts; the order's number and date are turned back to the
    // left by the caller.
    auto suma = [this](QGridLayout* g, const char* eticheta, int r, int c) {
        g->addWidget(new QLabel(F(eticheta), this), r, c);
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        g->addWidget(e, r, c + 1);
        return e;
    };

    // The houses: the grid, the house of the declaration and its amounts.
    auto* sus = new QHBoxLayout;
    auto* stanga = new QVBoxLayout;
    dbgCase = new QuenorGrid(this, this, F("dbgCase"));
    dbgCase->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    dbgCase->SetDataSource(sCase_);
    dbgCase->SetColumns({TColumn{F("denumire"), F("Casa de asigurari"), 220}, TColumn{F("abreviere"), F("Abreviere"), 70},
                         TColumn{F("sdla"), F("Datorat luna"), 90}, TColumn{F("svla"), F("Virat luna"), 90}});
    stanga->addWidget(dbgCase, 1);
    auto* alegere = new QHBoxLayout;
    alegere->addWidget(new QLabel(QStringLiteral("Declaratia se depune la casa de asigurari"), this));
    CasaDeclaratie = new QComboBox(this);
    CasaDeclaratie->setMinimumWidth(220);
    alegere->addWidget(CasaDeclaratie, 1);
    stanga->addLayout(alegere);
    sus->addLayout(stanga, 3);

    PanouSume = new QGroupBox(QStringLiteral("Sumele casei"), this);
    auto* gs = new QGridLayout(PanouSume);
    gs->addWidget(new QLabel(QStringLiteral("Suma datorata angajator"), this), 0, 0, 1, 2);
    Esdta = suma(gs, "in perioade anterioare", 1, 0);
    Esdla = suma(gs, "in luna curenta", 2, 0);
    gs->addWidget(new QLabel(QStringLiteral("Suma virata de angajator"), this), 3, 0, 1, 2);
    Esvta = suma(gs, "din perioade anterioare", 4, 0);
    Esvla = suma(gs, "din luna curenta", 5, 0);
    Virat = new QCheckBox(QStringLiteral("Contributia asiguratilor a fost virata"), this);
    gs->addWidget(Virat, 6, 0, 1, 2);
    auto* bs = new QHBoxLayout;
    ModificaSume = buton("&Modifica sumele", bs);
    SalveazaSume = buton("Salveaza !", bs);
    gs->addLayout(bs, 7, 0, 1, 2);
    sus->addWidget(PanouSume, 2);
    // The blocks go in at positions 0 to 4, one after another, and push down whatever the base
    // class already placed in Continut(). A new block in between means renumbering the later ones.
    Continut()->insertLayout(0, sus, 1);

    // The payment orders.
    auto* mijloc = new QHBoxLayout;
    auto* op = new QVBoxLayout;
    dbgOP = new QuenorGrid(this, this, F("dbgOP"));
    dbgOP->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    dbgOP->SetDataSource(sOrdine_);
    dbgOP->SetColumns({TColumn{F("nrop"), F("Numar"), 90}, TColumn{F("dataop"), F("Data"), 90},
                       TColumn{F("valop"), F("Valoare"), 100}});
    op->addWidget(dbgOP, 1);
    auto* bo = new QHBoxLayout;
    AdaugaOP = buton("&Adauga OP", bo);
    ModificaOP = buton("Modifica &OP", bo);
    StergeOP = buton("&Sterge OP", bo);
    op->addLayout(bo);
    mijloc->addLayout(op, 3);
    PanouOP = new QGroupBox(QStringLiteral("Ordin de plata"), this);
    auto* go = new QGridLayout(PanouOP);
    Enrop = suma(go, "Numarul OP", 0, 0);
    Enrop->setAlignment(Qt::AlignLeft);
    Edataop = suma(go, "Data OP", 1, 0);
    Edataop->setAlignment(Qt::AlignLeft);
    Evalop = suma(go, "Valoare OP", 2, 0);
    go->addWidget(new QLabel(QStringLiteral("Contribuie platita"), this), 3, 0);
    Tippl = new QComboBox(this);
    // The code travels as the item's data: ModificaOPClick finds the entry by it and
    // SalveazaOPClick reads it back. The blank first entry carries an empty code, which is saved
    // as null.
    for (const auto& [text, cod] : kTipuriPlata)
        Tippl->addItem(F(text), F(cod));
    go->addWidget(Tippl, 3, 1);
    auto* bso = new QHBoxLayout;
    SalveazaOP = buton("Salveaza !", bso);
    go->addLayout(bso, 4, 0, 1, 2);
    mijloc->addWidget(PanouOP, 2);
    Continut()->insertLayout(1, mijloc, 1);

    auto* optiuni = new QHBoxLayout;
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    optiuni->addWidget(cb);
    optiuni->addSpacing(20);
    optiuni->addWidget(new QLabel(QStringLiteral("Suma de recuperat de la FUNASS pentru lunile anterioare"), this));
    ESuma = new QLineEdit(QStringLiteral("0"), this);
    ESuma->setAlignment(Qt::AlignRight);
    ESuma->setMaximumWidth(110);
    optiuni->addWidget(ESuma);
    optiuni->addStretch();
    Continut()->insertLayout(2, optiuni);

    auto* tiparire = new QHBoxLayout;
    Anexa3a = buton("Anexa 3&a)", tiparire);
    Anexa3b = buton("Anexa 3&b)", tiparire);
    Anexa3c = buton("Anexa 3&c)", tiparire);
    Concedii1 = buton("Anexa &1 concedii", tiparire);
    Concedii2 = buton("Anexa &2 concedii", tiparire);
    Toate = buton("&Listeaza toate      formularele", tiparire);
    j13 = buton("&Salveaza declaratii", tiparire);
    tiparire->addStretch();
    Continut()->insertLayout(3, tiparire);
    auto* contract = new QHBoxLayout;
    Contract = buton("Contract sanatate", contract);
    Contract1 = buton("Anexa1 - contract", contract);
    Contract2 = buton("Anexa2 - contract", contract);
    SalveazaContract = buton("Salveaza - contract", contract);
    Sabloane = buton("Sabloane contract", contract);
    auto* meniu = new QMenu(Sabloane);
    meniu->addAction(QStringLiteral("CONTRACT_DE_ASIGURARI.rtf"), this, [] { EditeazaSablon(FelContract::Contract); });
    meniu->addAction(QStringLiteral("Anexa1.rtf"), this, [] { EditeazaSablon(FelContract::Anexa1); });
    meniu->addAction(QStringLiteral("Anexa2.rtf"), this, [] { EditeazaSablon(FelContract::Anexa2); });
    Sabloane->setMenu(meniu);
    Internet = buton("&Internet", contract);
    Internet->setEnabled(false);
    contract->addStretch();
    Continut()->insertLayout(4, contract);

    connect(ModificaSume, &QPushButton::clicked, this, Guarded([this] { ModificaSumeClick(); }));
    connect(SalveazaSume, &QPushButton::clicked, this, Guarded([this] { SalveazaSumeClick(); }));
    connect(AdaugaOP, &QPushButton::clicked, this, Guarded([this] { AdaugaOPClick(); }));
    connect(ModificaOP, &QPushButton::clicked, this, Guarded([this] { ModificaOPClick(); }));
    connect(StergeOP, &QPushButton::clicked, this, Guarded([this] { StergeOPClick(); }));
    connect(SalveazaOP, &QPushButton::clicked, this, Guarded([this] { SalveazaOPClick(); }));
    connect(cb, &QCheckBox::clicked, this, Guarded([this] { cbClick(); }));
    connect(Anexa3a, &QPushButton::clicked, this, Guarded([this] { Anexa3aClick(); }));
    connect(Anexa3b, &QPushButton::clicked, this, Guarded([this] { Anexa3bClick(); }));
    connect(Anexa3c, &QPushButton::clicked, this, Guarded([this] { Anexa3cClick(); }));
    connect(Concedii1, &QPushButton::clicked, this, Guarded([this] { Concedii1Click(); }));
    connect(Concedii2, &QPushButton::clicked, this, Guarded([this] { Concedii2Click(); }));
    connect(Toate, &QPushButton::clicked, this, Guarded([this] { ToateClick(); }));
    connect(j13, &QPushButton::clicked, this, Guarded([this] { j13Click(); }));
    connect(Contract, &QPushButton::clicked, this, Guarded([this] { ContractClick(); }));
    connect(Contract1, &QPushButton::clicked, this, Guarded([this] { Contract1Click(); }));
    connect(Contract2, &QPushButton::clicked, this, Guarded([this] { Contract2Click(); }));
    connect(SalveazaContract, &QPushButton::clicked, this, Guarded([this] { SalveazaContractClick(); }));
    // Checked when the edit is left or Enter is pressed: "10,5" brings the message and the amount
    // goes back to 0.
    connect(ESuma, &QLineEdit::editingFinished, this, Guarded([this] {
        if (!SumaScrisa()) {
            ShowMessage(QStringLiteral("Introduceti doar valori intregi !!!"));
            ESuma->setText(QStringLiteral("0"));
        }
    }));
    // Reacts to the clerk's choice alone: changes made by code under sincronizare_ are skipped,
    // and so is index -1, which means that no house is selected.
    connect(CasaDeclaratie, &QComboBox::currentIndexChanged, this, Guarded([this](int i) {
        if (!sincronizare_ && i >= 0)
            AlegeCasa(CasaDeclaratie->itemData(i).toInt());
    }));
    // Moving through the grid changes the current house, and this carries the change to the
    // amounts and to the combo box.
    connect(sCase_, &TDataSource::recordChanged, this, Guarded([this] { UmplePanouSume(); }));

    // The house's amounts and the order are the clerk's typing until saved.
    HoldsTyping({PanouSume, PanouOP});
    // Each list holds one panel's own fields, ending with its save button, and its last callback
    // gives up that panel's edit.
    new NavigareCampuri(this, {Esdta, Esdla, Esvta, Esvla, Virat, SalveazaSume}, [] {}, [this] { RenuntaSume(); });
    new NavigareCampuri(this, {Enrop, Edataop, Evalop, Tippl, SalveazaOP}, [] {}, [this] { RenuntaOP(); });
    // The grids' keys: the houses' Enter corrects the amounts; the orders'
    // Ins, Enter and Del add, change and delete; Enter on the house list
    // goes to the prints; Esc closes the screen.
    auto* taste = new RutareTaste(this, [this](int& key, int) {
        // One handler serves three widgets, so the focused one decides what Enter means: amounts
        // for the houses' grid, an order for the orders' grid, the print button for the combo box.
        QWidget* w = focusWidget();
        const bool enter = EsteEnter(key);
        if (key == Qt::Key_Escape) {
            Close();
        } else if (w == dbgCase && enter) {
            ModificaSumeClick();
        } else if (w == dbgOP && (enter || key == Qt::Key_Insert || key == Qt::Key_Delete)) {
            if (key == Qt::Key_Insert)
                AdaugaOPClick();
            else if (key == Qt::Key_Delete)
                StergeOPClick();
            else
                ModificaOPClick();
        } else if (w == CasaDeclaratie && enter) {
            Toate->setFocus();
        } else {
            // Returning here skips the zeroing below, so keys with no meaning to the screen, such
            // as the arrows, go on to the widget.
            return;
        }
        key = 0;
    });
    for (QWidget* w : std::initializer_list<QWidget*>{dbgCase, dbgOP, CasaDeclaratie})
        taste->Adauga(w);
    resize(1000, 640);
    // SeteazaStare touches controls from every block above, so it can run only once all of them
    // exist.
    SeteazaStare(Stare::Rasfoire);
    CreeazaAnexeSanatate();
}

TfSanatate::~TfSanatate() = default;

// Zero stands for "no house", when the query is closed or empty. The actions that write amounts or
// files test for it before doing anything.
int TfSanatate::CasaAleasa() const
{
    return qCase_->Active() && !qCase_->IsEmpty() ? qCase_->FieldByName(F("id")).AsInteger() : 0;
}

void TfSanatate::AlegeCasa(int id)
{
    if (qCase_->Active())
        qCase_->Locate(F("id"), QVariantList{id});
    // The panel and the combo box are filled from the record that is current after the search, so
    // they agree with the grid even if the id was not found.
    UmplePanouSume();
}

// Reads the houses anew, rebuilds the combo box from them and returns to the house with the given
// id; 0 means the first one. Any other position in qCase_ is lost, which is why callers pass the
// id they had.
void TfSanatate::CitesteCase(int id)
{
    qCase_->Close();
    qCase_->SQL.SetText(CuSchema(F(kColoaneCase)));
    qCase_->Open();
    // While this flag is set the combo box's handler ignores index changes, so that filling the
    // list is not taken for a choice by the clerk.
    sincronizare_ = true;
    CasaDeclaratie->clear();
    for (qCase_->First(); !qCase_->Eof(); qCase_->Next())
        CasaDeclaratie->addItem(qCase_->FieldByName(F("denumire")).AsString(), qCase_->FieldByName(F("id")).AsInteger());
    sincronizare_ = false;
    // The loop leaves the query at its end. Going back to the first row also settles which house
    // is shown when the id is 0 or no longer exists.
    qCase_->First();
    if (id != 0)
        qCase_->Locate(F("id"), QVariantList{id});
    UmplePanouSume();
}

void TfSanatate::CitesteOrdine(int id)
{
    qOrdine_->Close();
    qOrdine_->SQL.SetText(CuSchema(F(kColoaneOrdine)));
    // The parameters come from the SQL text, so they are set after it and before Open. A change of
    // the working month therefore shows at the next reading.
    qOrdine_->ParamByName(F("luna")).SetValue(dm->LunaCurenta);
    qOrdine_->ParamByName(F("anul")).SetValue(dm->AnulCurent);
    qOrdine_->Open();
    if (id != 0)
        qOrdine_->Locate(F("id"), QVariantList{id});
}

void TfSanatate::UmplePanouSume()
{
    // While the amounts are being edited the panel belongs to the clerk; filling it from the
    // record would wipe out the typing.
    if (stare_ == Stare::EditareSume || !qCase_->Active())
        return;
    auto text = [this](const char* c) { return IntregText(qCase_->FieldByName(F(c)).AsString()); };
    // With no house the four edits are emptied, the tick is cleared and the combo box goes to
    // index -1, so nothing of the previous house stays on screen.
    const bool are = !qCase_->IsEmpty();
    Esdta->setText(are ? text("sdta") : QString());
    Esdla->setText(are ? text("sdla") : QString());
    Esvta->setText(are ? text("svta") : QString());
    Esvla->setText(are ? text("svla") : QString());
    Virat->setChecked(are && qCase_->FieldByName(F("casigvirat")).AsBoolean());
    sincronizare_ = true;
    const int i = are ? CasaDeclaratie->findData(qCase_->FieldByName(F("id")).AsInteger()) : -1;
    CasaDeclaratie->setCurrentIndex(i);
    sincronizare_ = false;
}

void TfSanatate::SeteazaStare(Stare s)
{
    stare_ = s;
    const bool rasfoire = s == Stare::Rasfoire;
    const bool sume = s == Stare::EditareSume;
    const bool op = s == Stare::EditareOP;
    PanouSume->setEnabled(sume);
    // The fields are set one by one because the panel itself is enabled while browsing, for the
    // sake of ModificaSume. So browsing has that button on and the fields off, editing the amounts
    // has the reverse, and editing an order has the whole panel off.
    for (QWidget* w : std::initializer_list<QWidget*>{Esdta, Esdla, Esvta, Esvla, Virat, SalveazaSume})
        w->setEnabled(sume);
    ModificaSume->setEnabled(rasfoire);
    // The panel's button stays reachable in browsing.
    if (rasfoire)
        PanouSume->setEnabled(true);
    // With the grid and the combo box locked, the clerk cannot move to another house during an
    // edit; saving takes the id and the old values from the current record.
    dbgCase->setEnabled(rasfoire);
    CasaDeclaratie->setEnabled(rasfoire);
    PanouOP->setEnabled(op);
    dbgOP->setEnabled(rasfoire);
    for (QWidget* w : std::initializer_list<QWidget*>{AdaugaOP, ModificaOP, StergeOP})
        w->setEnabled(rasfoire);
    cb->setEnabled(rasfoire);
    ESuma->setEnabled(rasfoire);
    for (QWidget* w : std::initializer_list<QWidget*>{Anexa3a, Anexa3b, Anexa3c, Concedii1, Concedii2, Toate, j13,
                                                       Contract, Contract1, Contract2, SalveazaContract, Sabloane})
        w->setEnabled(rasfoire);
}

std::optional<qint64> TfSanatate::SumaScrisa() const { return Intreg(ESuma->text()); }

// Computes the declaration and shows its results: checks the right, fixes the amount to recover,
// runs the computation through the base class's Calculeaza, then rereads the houses. It returns
// false if the right is refused or Calculeaza reports failure, and callers must then neither print
// nor save.
bool TfSanatate::Calcul(bool refresh, bool viratAsigurati, bool pentruSalvare)
{
    // The computation writes the annexes' tables: the declarations' work.
    if (!VerificaDrept(Operatie::Declaratii))
        return false;
    // Text that is not a whole number counts as 0, and the edit is rewritten to show the amount
    // really used: "12,5" becomes "0" and " 40 " becomes "40".
    SumaAnterioara = SumaScrisa().value_or(0);
    ESuma->setText(QString::number(SumaAnterioara));
    // Taken before the computation because CitesteCase reopens the query and would otherwise fall
    // back to the first house.
    const int casa = CasaAleasa();
    QStringList probleme;
    // The lambda fills probleme by reference, so it has to finish before Calculeaza returns; the
    // list is read just after.
    const bool bine = Calculeaza(
        [&] {
            OptiuniSanatate o = OptiuniSanatateProgram(cb->isChecked(), refresh, SumaAnterioara);
            o.viratAsigurati = viratAsigurati;
            probleme = CalculDeclaratieSanatate(o);
        },
        pentruSalvare);
    CitesteCase(casa);
    // The problems do not make the computation fail: they are shown together, one to a line, once
    // the houses are reread, and the result stays true.
    if (bine && !probleme.isEmpty())
        ShowMessage(probleme.join(u'\n'));
    return bine;
}

void TfSanatate::FormShow()
{
    TEcranDeclaratie::FormShow();
    SeteazaStare(Stare::Rasfoire);
    const auto par = ParametriiLunii();
    // A month without a parameters row, or with a value that is not a whole number, starts from 0.
    SumaAnterioara = par ? Intreg(par->value(F("cciant"))).value_or(0) : 0;
    // The amount as first read, which FormClose compares with the final one to decide whether
    // there is anything to write.
    sumaCitita_ = SumaAnterioara;
    ESuma->setText(QString::number(SumaAnterioara));
    // Kept in the month's parameters on the way out: typed only by whoever
    // writes the declarations.
    ESuma->setReadOnly(!Permis(Operatie::Declaratii));
    // The houses and orders are loaded before any computation, since a user without the right to
    // compute gets no other reading, and Calcul itself asks which house is current.
    CitesteCase(0);
    CitesteOrdine(0);
    // Whoever only reads the declarations sees them as last computed.
    if (Permis(Operatie::Declaratii))
        Calcul(true);
    dbgCase->setFocus();
}

// The steps follow in order: an open edit is given up, the amount to recover is kept, the annexes'
// tables are dealt with, and the queries are closed before the base class finishes. Errors from
// the two database steps are shown and the closing goes on.
void TfSanatate::FormClose(TCloseAction& action)
{
    if (stare_ == Stare::EditareSume)
        RenuntaSume();
    if (stare_ == Stare::EditareOP)
        RenuntaOP();
    // The amount in the edit is what the clerk sees: it is kept when it is a
    // whole number.
    if (const auto s = SumaScrisa())
        SumaAnterioara = *s;
    else
        ShowMessage(QStringLiteral("Introduceti doar valori intregi !!!"));
    // Written only when the clerk changed it, and the month's parameters
    // the program holds read again after it.
    if (SumaAnterioara != sumaCitita_ && VerificaDrept(Operatie::Declaratii)) {
        // With 100 read and 250 in the edit the update writes 250; with 100 still there this block
        // is skipped. sumaCitita_ moves only after the write has succeeded, so a failed amount
        // still counts as changed.
        try {
            RuleazaInTranzactie({{F("update :s.parametri set cciant = $1 where luna = $2 and anul = $3"),
                                  {SumaAnterioara, dm->LunaCurenta, dm->AnulCurent}}});
            sumaCitita_ = SumaAnterioara;
            if (dm->tParametrii->Active())
                dm->tParametrii->Refresh();
        } catch (const Exception& e) {
            ShowMessage(e.Message);
        }
    }
    try {
        StergeTabeleAnexe();
    } catch (const Exception& e) {
        ShowMessage(e.Message);
    }
    qCase_->Close();
    qOrdine_->Close();
    TEcranDeclaratie::FormClose(action);
}

// ---- the house amounts ----

void TfSanatate::ModificaSumeClick()
{
    if (CasaAleasa() == 0 || !VerificaDrept(Operatie::Declaratii))
        return;
    // The panel must be filled before the state changes, because UmplePanouSume does nothing once
    // the amounts are being edited.
    UmplePanouSume();
    SeteazaStare(Stare::EditareSume);
    Esdla->setFocus();
}

void TfSanatate::RenuntaSume()
{
    // If DropTyping returns false, the edit goes on with the typing untouched.
    if (!DropTyping())
        return;
    // The state goes back first; in the editing state the refill on the next line would return at
    // once and the abandoned figures would stay.
    SeteazaStare(Stare::Rasfoire);
    UmplePanouSume();
    dbgCase->setFocus();
}

// Checks the four amounts, writes them if the stored row is still as it was read, then recomputes
// the declaration. Until the write succeeds the screen stays in editing, so nothing typed is lost
// on an error.
void TfSanatate::SalveazaSumeClick()
{
    const int id = CasaAleasa();
    // The order of this list fixes the positions in valori: 1200 typed in Esdla becomes valori[1],
    // bound to sdla. The old values below are gathered in the same order.
    QList<std::pair<const char*, QLineEdit*>> sume = {{"sdta", Esdta}, {"sdla", Esdla}, {"svta", Esvta}, {"svla", Esvla}};
    QVariantList valori;
    for (const auto& [c, e] : sume) {
        // An emptied edit is saved as 0. The first text that is not a whole number stops the save,
        // with the focus put on it, before anything reaches the database.
        const auto v = Intreg(IntregText(e->text()));
        if (!v) {
            ShowMessage(QStringLiteral("Introduceti doar valori intregi !!!"));
            e->setFocus();
            return;
        }
        valori << *v;
    }
    // The row as read: a house another workstation changed meanwhile is not
    // overwritten.
    QVariantList vechi;
    // Nulls stay null here, because the update compares with "is not distinct from", under which
    // null matches null. Turned into 0, a house never filled in would look changed.
    for (const char* c : {"sdta", "sdla", "svta", "svla"})
        vechi << (qCase_->FieldByName(F(c)).IsNull() ? QVariant() : QVariant(qCase_->FieldByName(F(c)).AsString()));
    // A null tick is read as false, and the coalesce in the update brings the stored one to the
    // same value.
    vechi << qCase_->FieldByName(F("casigvirat")).AsBoolean();
    try {
        auto q = Deschide(F("update :s.casesanatate set sdta = :sdta, sdla = :sdla, svta = :svta, svla = :svla, "
                            "casigvirat = :virat where id = :id and sdta is not distinct from :osdta and "
                            "sdla is not distinct from :osdla and svta is not distinct from :osvta and "
                            "svla is not distinct from :osvla and coalesce(casigvirat, false) = :ovirat "
                            "returning id"),
                          {{F("sdta"), valori[0]},
                           {F("sdla"), valori[1]},
                           {F("svta"), valori[2]},
                           {F("svla"), valori[3]},
                           {F("virat"), Virat->isChecked()},
                           {F("id"), id},
                           {F("osdta"), vechi[0]},
                           {F("osdla"), vechi[1]},
                           {F("osvta"), vechi[2]},
                           {F("osvla"), vechi[3]},
                           {F("ovirat"), vechi[4]}});
        // The update returns the id of the row it changed. If sdla was read as 100 and someone has
        // since stored 120, the condition fails, no row comes back and this reports it; a deleted
        // house ends the same way.
        if (q->IsEmpty())
            throw Exception(QStringLiteral("Record was changed by another user"));
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return;
    }
    TypingSaved();
    SeteazaStare(Stare::Rasfoire);
    // The declaration follows: the totals of 3C and, when the tick changed,
    // what the insured persons paid to the house.
    Calcul(false, true);
    AlegeCasa(id);
    dbgCase->setFocus();
}

// ---- the payment orders ----

void TfSanatate::AdaugaOPClick()
{
    if (!VerificaDrept(Operatie::Declaratii))
        return;
    // Zero marks an order not yet stored, and SalveazaOPClick inserts on it. The texts kept from
    // an order edited earlier are cleared along with it.
    idOrdine_ = 0;
    ordineCitita_.clear();
    Enrop->clear();
    Edataop->setText(DateToStr(QDate::currentDate()));
    Evalop->clear();
    Tippl->setCurrentIndex(0);
    SeteazaStare(Stare::EditareOP);
    Enrop->setFocus();
}

void TfSanatate::ModificaOPClick()
{
    if (!qOrdine_->Active() || qOrdine_->IsEmpty() || !VerificaDrept(Operatie::Declaratii))
        return;
    idOrdine_ = qOrdine_->FieldByName(F("id")).AsInteger();
    ordineCitita_.clear();
    // The fields as they stood when the edit began; the update later requires the stored row to
    // match them.
    for (const char* c : {"nrop", "dataop", "valop", "tippl"})
        ordineCitita_.insert(F(c), qOrdine_->FieldByName(F(c)).AsString());
    Enrop->setText(qOrdine_->FieldByName(F("nrop")).AsString());
    const QDate d = qOrdine_->FieldByName(F("dataop")).AsDate();
    Edataop->setText(d.isValid() ? DateToStr(d) : QString());
    Evalop->setText(qOrdine_->FieldByName(F("valop")).AsString());
    // Blanks around the stored code are cut before the search. A code that is missing or not in
    // the list gives -1, which becomes the blank entry at 0.
    const int i = Tippl->findData(qOrdine_->FieldByName(F("tippl")).AsString().trimmed());
    Tippl->setCurrentIndex(i < 0 ? 0 : i);
    SeteazaStare(Stare::EditareOP);
    Enrop->setFocus();
}

void TfSanatate::RenuntaOP()
{
    // Outside an order edit this does nothing, so a stray call can neither drop other typing nor
    // move the focus.
    if (stare_ != Stare::EditareOP || !DropTyping())
        return;
    SeteazaStare(Stare::Rasfoire);
    dbgOP->setFocus();
}

// Checks the date and the value, then inserts a new order or updates the one being edited. Each
// failed check names the text at fault and returns to its field; a database error shows its
// message and leaves the edit open.
void TfSanatate::SalveazaOPClick()
{
    QDate data;
    // The date may be left empty: data then stays invalid and is stored as null. Only a text that
    // is present and is not a date stops the save.
    if (!Edataop->text().trimmed().isEmpty() && !TryStrToDate(Edataop->text().trimmed(), data)) {
        ShowMessage(QStringLiteral("Data OP \"%1\" nu este o data.").arg(Edataop->text().trimmed()));
        Edataop->setFocus();
        return;
    }
    // A decimal comma is accepted: "1250,50" is read as "1250.50". An empty value is allowed and
    // goes in as null.
    const QString valText = Evalop->text().trimmed().replace(u',', u'.');
    QVariant valoare;
    if (!valText.isEmpty()) {
        try {
            // The amount goes on as the text of a Currency, so it does not pass through binary
            // floating point.
            valoare = Currency::FromString(valText).ToString();
        } catch (const std::exception&) {
            ShowMessage(QStringLiteral("Valoarea OP \"%1\" nu este un numar.").arg(Evalop->text().trimmed()));
            Evalop->setFocus();
            return;
        }
    }
    const QString tip = Tippl->currentData().toString();
    const QVariant dataV = data.isValid() ? QVariant(data) : QVariant();
    const QVariant tipV = tip.isEmpty() ? QVariant() : QVariant(tip);
    int id = idOrdine_;
    try {
        if (idOrdine_ == 0) {
            // A new order gets the working month and year, whatever its own date is; these are
            // what CitesteOrdine selects by.
            auto q = Deschide(F("insert into :s.opsanatate (nrop, dataop, valop, tippl, luna, anul) values "
                                "(:nrop, :dataop, :valop, :tippl, :luna, :anul) returning id"),
                              {{F("nrop"), Enrop->text().trimmed()},
                               {F("dataop"), dataV},
                               {F("valop"), valoare},
                               {F("tippl"), tipV},
                               {F("luna"), dm->LunaCurenta},
                               {F("anul"), dm->AnulCurent}});
            // The id given by the database replaces the 0, so the list can be reread and placed on
            // the new order.
            id = q->FieldByName(F("id")).AsInteger();
        } else {
            auto vechi = [this](const char* c) {
                const QString v = ordineCitita_.value(F(c));
                return v.isEmpty() ? QVariant() : QVariant(v);
            };
            auto q = Deschide(F("update :s.opsanatate set nrop = :nrop, dataop = :dataop, valop = :valop, tippl = :tippl "
                                "where id = :id and nrop is not distinct from :onrop and dataop is not distinct from "
                                ":odataop and valop is not distinct from :ovalop and tippl is not "
                                "distinct from :otippl returning id"),
                              {{F("nrop"), Enrop->text().trimmed()},
                               {F("dataop"), dataV},
                               {F("valop"), valoare},
                               {F("tippl"), tipV},
                               {F("id"), idOrdine_},
                               {F("onrop"), vechi("nrop")},
                               {F("odataop"), vechi("dataop")},
                               {F("ovalop"), vechi("valop")},
                               {F("otippl"), vechi("tippl")}});
            // No id returned means that the order was changed or deleted after the edit began, so
            // nothing was overwritten.
            if (q->IsEmpty())
                throw Exception(QStringLiteral("Record was changed by another user"));
        }
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return;
    }
    TypingSaved();
    SeteazaStare(Stare::Rasfoire);
    CitesteOrdine(id);
    dbgOP->setFocus();
}

void TfSanatate::StergeOPClick()
{
    if (!qOrdine_->Active() || qOrdine_->IsEmpty() || !VerificaDrept(Operatie::Declaratii))
        return;
    // The second question is asked only after OK to the first, and anything but OK to either
    // leaves the order in place.
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
            IDOK ||
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    try {
        RuleazaInTranzactie(
            {{F("delete from :s.opsanatate where id = $1"), {qOrdine_->FieldByName(F("id")).AsInteger()}}});
    } catch (const Exception& e) {
        ShowMessage(e.Message);
    }
    // Read again even after a failed delete, so the list shows what is really stored.
    CitesteOrdine(0);
}

// ---- the declaration ----

void TfSanatate::cbClick() { Calcul(false); }

void TfSanatate::Anexa3aClick() { ArataAnexa3a(CasaAleasa()); }
void TfSanatate::Anexa3bClick() { ArataAnexa3b(CasaAleasa()); }

void TfSanatate::Anexa3cClick()
{
    const int casa = CasaAleasa();
    ArataAnexa3c();
    // The print is called without a house, so the one that was chosen is selected again
    // afterwards.
    AlegeCasa(casa);
}

// Takes the amount to recover from the edit; a text that is not a whole number leaves the last one
// in force. An amount other than zero is first worked into the declaration, and if that is refused
// or fails nothing is printed. The selection then moves to the house given by CasaSediu and stays
// there.
void TfSanatate::Concedii1Click()
{
    if (const auto s = SumaScrisa())
        SumaAnterioara = *s;
    if (SumaAnterioara != 0 && !Calcul(false))
        return;
    AlegeCasa(CasaSediu());
    ArataConcedii1(SumaAnterioara);
}

void TfSanatate::Concedii2Click()
{
    AlegeCasa(CasaSediu());
    ArataConcedii2(cb->isChecked());
}

// The house marked as sediu; if several are, the one with the lowest id, so 3 wins over 7. With
// none marked the currently chosen house is used, and that is 0 if there is none.
int TfSanatate::CasaSediu() const
{
    const auto r = Randuri(F("select id from :s.casesanatate where sediu order by id limit 1"));
    return r.empty() ? CasaAleasa() : r.front().value(F("id")).toInt();
}

// The order matters: 3a and 3b print the house the clerk has chosen, and 3c puts it back, while
// the two leave annexes move the selection to the CasaSediu house. Run first, they would change
// which house 3a and 3b print.
void TfSanatate::ToateClick()
{
    Anexa3aClick();
    Anexa3bClick();
    Anexa3cClick();
    Concedii1Click();
    Concedii2Click();
}

// Returns true at once if none of the names exists in the folder. Otherwise the clerk is shown the
// ones found, and only a Yes lets the writing go on.
bool TfSanatate::IntreabaInlocuirea(const QString& folder, const QStringList& nume)
{
    QStringList existente;
    for (const QString& n : nume)
        if (QFile::exists(QDir(folder).filePath(n)))
            existente << n;
    if (existente.isEmpty())
        return true;
    // The names carry no house: files of another house may be there. An
    // Enter typed ahead as the folder is chosen replaces none of them.
    return MessageDlg(QStringLiteral("In directorul ales exista deja fisierele %1 (pot fi ale altei case de "
                                     "asigurari). Le inlocuiti?")
                          .arg(existente.join(F(", "))),
                      mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

// The common way to save for the declaration and the contract: choose the folder, ask about files
// already there, write. False means that no folder was chosen, the replacement was refused or
// something threw, and the callers then leave out their success message.
bool TfSanatate::SalveazaFisiere(const std::function<QStringList()>& nume,
                                 const std::function<void(const QString&)>& scrie)
{
    // With no folder chooser installed the folder stays empty, which is treated like a clerk who
    // gave up.
    const QString folder = AlegeFolder ? AlegeFolder() : QString();
    if (folder.isEmpty())
        return false;
    try {
        // The names are worked out inside the try, so an error in building them is reported just
        // like one in writing.
        if (!IntreabaInlocuirea(folder, nume()))
            return false;
        scrie(folder);
    } catch (const Exception& e) {
        MessageBox(QStringLiteral("Eroare la salvarea declaratiei !!!\n%1").arg(e.Message), QStringLiteral("Eroare"),
                   MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TfSanatate::j13Click()
{
    const int casa = CasaAleasa();
    // The files are written from a computation made just now, flagged as meant for saving. Without
    // a house, or if the computation fails, no folder is asked for.
    if (casa == 0 || !Calcul(false, false, true))
        return;
    AlegeCasa(casa);
    // The house id is captured by value, so the files are for the house chosen at the start,
    // whatever record is current when they are written.
    if (!SalveazaFisiere(NumeFisiereSanatate, [casa](const QString& f) { ScrieFisiereSanatate(f, casa); }))
        return;
    CitesteOrdine(0);
    ShowMessage(QStringLiteral("Salvare incheiata cu succes!"));
}

// ---- the contract ----

void TfSanatate::ContractClick() { ArataContract(FelContract::Contract, CasaAleasa()); }
void TfSanatate::Contract1Click() { ArataContract(FelContract::Anexa1, CasaAleasa()); }
void TfSanatate::Contract2Click() { ArataContract(FelContract::Anexa2, CasaAleasa()); }

// Unlike the declaration's files, the contract's are written without computing first; a chosen
// house is all that is required.
void TfSanatate::SalveazaContractClick()
{
    const int casa = CasaAleasa();
    if (casa == 0 || !SalveazaFisiere(NumeFisiereContract, [casa](const QString& f) { ScrieFisiereContract(f, casa); }))
        return;
    AlegeCasa(casa);
    ShowMessage(QStringLiteral("Salvare incheiata cu succes!"));
}
