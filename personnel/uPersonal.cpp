/*
 * Runs the employee card: a list of employees on the left, and on the right a panel of fields
 * bound to dm->tPersonal, with switches and a list of dependants. The navigator drives it: its
 * callbacks open the panel and narrow the department and team lists before an action, check the
 * names before saving, and close the panel and restore the lists afterwards. Handlers run on
 * leaving a field keep related fields in step. Dependants are kept in tCoasigurati, filtered on
 * the current person; one added to an unsaved person is written together with him. The tables
 * belong to the shared data module, so closing the window cancels open edits and lifts the filter.
 */
#include "personnel/uPersonal.h"

#include "components/Unav.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/uCataCor.h"
#include "personnel/uCoasigurati.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "rules/ValoriFisiere.h"
#include "shell/Drepturi.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace personnel;

namespace {

// Both ends are included: numere(1, 3) gives "1", "2", "3". It makes the value lists that pair
// with the texts of a combo, so its length must match theirs.
QStringList numere(int de, int pana)
{
    QStringList l;
    for (int i = de; i <= pana; ++i)
        l << QString::number(i);
    return l;
}

}  // namespace

// Null when the window does not exist or fPersonal holds a form of another type, so callers have
// to test the result.
TfPersonal* FisaPersonal() { return dynamic_cast<TfPersonal*>(fPersonal); }

TfPersonal::TfPersonal(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fPersonal")), instanta_(fPersonal, this)
{
    SetCaption(QStringLiteral("Actualizare personal"));
    resize(1240, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* corp = new QHBoxLayout;
    layout->addLayout(corp, 1);
    dbg = ListaAngajati(this, this, QStringLiteral("dbg"), [this](int& key, int shift) { dbgKeyDown(key, shift); });
    corp->addWidget(dbg);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    corp->addWidget(panel, 1);
    construiestePanoul();

    // The navigator works on tPersonal, and this window hooks in around its actions. The two
    // Permite callbacks answer whether a deletion or a change may start.
    navigator = new TNav(this, 50, alTop, dm->tPersonal, nullptr);
    navigator->OnInainteActiune = [this](QObject*) { NavInainteActiune(); };
    navigator->OnDupaEditare = [this](QObject*) { NavDupaEditare(); };
    navigator->OnDupaActiune = [this](QObject*) { NavDupaActiune(); };
    navigator->OnInainteSalvare = [this](QObject*) { NavInainteSalvare(); };
    navigator->OnPermiteStergere = [] { return dm->PoateStergePersoana(); };
    navigator->OnPermiteModificare = [] { return VerificaDrept(Operatie::Angajare); };
    // Browsing is the starting state: the panel stays closed until a navigator action opens it in
    // NavInainteActiune.
    panel->setEnabled(false);
    activeazaButoaneCoasigurati(false);
}

TfPersonal::~TfPersonal() = default;

void TfPersonal::construiestePanoul()
{
    // Three columns of fields, all sharing CampKeyDown. Enter moves on through focusNextChild, and
    // Qt's default tab order is the order of creation, so moving a field in this method can also
    // change the path the clerk follows.
    campuri_ = CampuriPersoana(panel, this, 3, [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); });
    auto* vertical = static_cast<QVBoxLayout*>(panel->layout());
    QWidget* campuri = campuri_->Panou();
    PanouCampuri& c = *campuri_;
    const auto S = [](const char* t) { return QString::fromUtf8(t); };

    DBEditNume = c.Edit(S("DBEdit1"), S("Nume"), S("nume"), true);
    c.Edit(S("DBEdit2"), S("Prenume"), S("prenume"), true);
    c.Edit(S("DBEdit3"), S("Initiala"), S("initiala"), true);
    DBEditCnp = c.Edit(S("DBEdit4"), S("C.N.P."), S("cnp"));
    DBEditMarca = c.Edit(S("DBEdit5"), S("Marca"), S("marca"));
    c.Edit(S("DBEdit6"), S("Ordine"), S("ordine"));
    CasaAsigurari = c.AutoCompletare(S("PelornAutoCompletitionEdit2"), S("Casa asig:"), S("idcasaasigurari"),
                                     dm->sCaseAsigurari, S("denumire"), true,
                                     [](const QString& t) { return AdaugaPrinEditor(AdaugaInCatalog.CaseSanatate, t); });
    CasaAsigurari->Necunoscut = QStringLiteral("Nici o casa de asigurari de sanatate nu se numeste \"%1\".");
    // A name the list lacks is offered to the catalogue's editor through the callback given above,
    // and the banner is then written again with this window's caption.
    CasaAsigurari->OnNotInListSource = [this](TPelornAutoCompletitionEdit& e) {
        e.AdaugaValoareNoua();
        ScrieBaner(Caption());
    };
    // The code, with its search beside it.
    auto* cor = new QWidget(campuri);
    auto* corLayout = new QHBoxLayout(cor);
    corLayout->setContentsMargins(0, 0, 0, 0);
    DBEditCor = new TDBEdit(cor, this, S("DBEdit7"));
    DBEditCor->SetDataSource(dm->sPersonal);
    DBEditCor->SetDataField(S("cor"));
    CautaCor = new QPushButton(S("&Cauta Cor"), cor);
    CautaCor->setAutoDefault(false);
    corLayout->addWidget(DBEditCor, 1);
    corLayout->addWidget(CautaCor);
    c.Aseaza(cor, S("Cod Cor"));
    // The edit and the button sit inside a container, which is what Aseaza places, so the key
    // handler is attached to each of them by hand.
    c.LegaTaste(DBEditCor);
    c.LegaTaste(CautaCor);
    connect(CautaCor, &QPushButton::clicked, this, Guarded([this] { CautaCorClick(); }));
    // "Functie": the list of functions, or the name typed freely for
    // universities; one of the two is shown.
    auto* functie = new QWidget(campuri);
    auto* functieLayout = new QHBoxLayout(functie);
    functieLayout->setContentsMargins(0, 0, 0, 0);
    // This edit writes the function's id into id_functie, while DBEditFunctia writes its name into
    // functia. FunctieExit fills the name when the function is picked from the list.
    PelornAutoCompletitionEdit1 = new TPelornAutoCompletitionEdit(functie, this, S("PelornAutoCompletitionEdit1"));
    PelornAutoCompletitionEdit1->CharCase = ecUpperCase;
    PelornAutoCompletitionEdit1->SetListSource(dm->sFunctii);
    PelornAutoCompletitionEdit1->SetListField(S("denumire"));
    PelornAutoCompletitionEdit1->SetKeyField(S("id"));
    PelornAutoCompletitionEdit1->SetDataSource(dm->sPersonal);
    PelornAutoCompletitionEdit1->SetDataField(S("id_functie"));
    PelornAutoCompletitionEdit1->Necunoscut = QStringLiteral("Nici o functie nu se numeste \"%1\".");
    PelornAutoCompletitionEdit1->OnNotInListSource = [this](TPelornAutoCompletitionEdit& e) { functieNouaInLista(e); };
    DBEditFunctia = new TDBEdit(functie, this, S("DBEdit8"));
    DBEditFunctia->SetDataSource(dm->sPersonal);
    DBEditFunctia->SetDataField(S("functia"));
    DBEditFunctia->hide();
    functieLayout->addWidget(PelornAutoCompletitionEdit1);
    functieLayout->addWidget(DBEditFunctia);
    c.Aseaza(functie, S("Functie"));
    c.LegaTaste(PelornAutoCompletitionEdit1);
    c.LegaTaste(DBEditFunctia);
    // After the edit's own leaving, which may have added the function typed.
    PelornAutoCompletitionEdit1->OnExit = [this] { FunctieExit(); };

    QWidget* conducere = c.Edit(S("DBEdit9"), S("cu functie de conducere"), S("functieconducere"));
    LabelConducere = c.Eticheta(conducere);
    c.Edit(S("DBEdit10"), S("din data"), S("datafunctieconducere"));
    // Texts and values pair by position, and here they run in opposite directions: "Conditii
    // normale" is 3, "Conditii deosebite" 2 and "Conditii speciale" 1.
    GrupaMunca = c.Lista(S("JvDBComboBox1"), S("Grupa munca"), S("grupamunca"),
                         {S("Conditii normale"), S("Conditii deosebite"), S("Conditii speciale")},
                         {S("3"), S("2"), S("1")});
    // Eight texts need eight values: numere(1, 7) covers the first seven and the appended "0"
    // falls on "0-Rest", which stands last in the list.
    IndicatorCs = c.Lista(S("JvDBComboBox2"), S("Indicator cond.speciale"), S("indcs"),
                          {S("1-art.30 alin.(1) lit.a) din L263/2010"),
                           S("2-art.30 alin.(1) lit.b) din L263/2000 zona I  radiatii"),
                           S("3-art.30 alin.(1) lit.b) din L263/2000 zona II radiatii"),
                           S("4-art.30 alin.(1) lit.c) din L263/2000"), S("5-art.30 alin.(1) lit.d) din L263/2000"),
                           S("6-art.30 alin.(1) lit.e) din L263/2000"), S("7-art.30 alin.(1) lit.f) din L263/2000"),
                           S("0-Rest")},
                          numere(1, 7) << S("0"));
    // Closed until GrupaMuncaExit finds special working conditions chosen.
    IndicatorCs->setEnabled(false);
    auto* tasca = c.Lista(S("JvDBComboBox3"), S("TASCA"), S("tasca"), {S("1-Normal "), S("2-Scutit ")}, {S("1"), S("2")});
    tasca->setToolTip(S("OUG 13/2010"));
    c.Eticheta(tasca)->setText(S("TASCA\nOrdin 598/2010"));
    TipVenit = c.Lista(
        S("JvDBComboBox4"), S("Tip venit"), S("tipvenitff2"),
        {S("venituri din salarii realizate in baza unui contr. individual de munca sau a unui statut special prevazut "
           "de lege"),
         S("indemnizatia lunara bruta, suma din profitul net si alte drepturi cuvenite administratorilor la "
           "companii/societati nationale, societati comerciale, regii autonome, in baza contractului de administrare"),
         S("sume primite de membrii fondatori ai societatilor comerciale constituite prin subscriptie publica"),
         S("sume primite de reprezentantii in organisme tripartite, potrivit legii;"),
         S("sume platite reprezentantilor in AGA, in CA, in comitetul de directie si in comisia de cenzori;"),
         S("indemnizatia lunara a asociatului unic;"), S("alte drepturi de natura salariala")},
        numere(1, 7));
    c.Edit(S("DBEdit11"), S("Ore normate / zi"), S("orepezi"));
    c.Lista(S("JvDBComboBox5"), S("Durata zilei de lucru"), S("orenormale"), {S("6"), S("7"), S("8")},
            {S("6"), S("7"), S("8")});
    // Bound to the field normaprescolar, whatever its label says. FormShow displays it only when
    // dm->Trelmax is set.
    TipBonus = c.Lista(S("JvDBComboBox6"), S("Tip bonus"), S("normaprescolar"), {S("Bonus-1"), S("Bonus-2")},
                       {S("1"), S("2")});
    TipBonus->setToolTip(S("OUG 13/2010"));
    c.Edit(S("DBEdit12"), S("Data angajarii"), S("dataangajarii"))->setPlaceholderText(S("nedefinit"));
    c.Edit(S("DBEdit13"), S("Data plecarii"), S("dataplecarii"));
    // The values are the positions 1 to 6, so "CONSILIERI LOCALI" is 6, the number TipContractExit
    // tests. A text inserted before it would shift that number.
    TipContract = c.Lista(S("JvDBComboBox7"), S("Tip contract"), S("tip_contract"),
                          {S("CONTRACT INDIVIDUAL DE MUNCA"), S("CONTRACT DE UCENICIE LA LOCUL DE MUNCA"),
                           S("CONTRACT DE MUNCA LA DOMICILIU"), S("CONTRACT DE MUNCA TEMPORARA"),
                           S("PERSONAL DETASAT (POLITISTI)"), S("CONSILIERI LOCALI")},
                          numere(1, 6));
    c.Edit(S("DBEdit14"), S("venit de la"), S("venitdela"));
    DBEditPlecatLa = c.Edit(S("DBEdit15"), S("plecat la"), S("plecatla"));
    // The codes are not in sequence, so each text depends on its place: the third, "Personal
    // Monahal", is 11 and the last, "Consilieri locali", is 19. TipContractExit writes that 19
    // itself.
    TipAsigurat = c.Lista(
        S("JvDBComboBox8"), S("Tip asigurat"), S("tip_asigurat"),
        {S("Salariat"), S("Salariat militar"), S("Personal Monahal"), S("Beneficiari de ajutor social"),
         S("Alte categorii de persoane care realizeaza venituri asimilate salariilor - care nu au contract individual de "
           "munca sau raport de servicii (nu este salariat)"),
         S("Cenzori, membrii in consiliul de administratie"),
         S("Persoane disponibilizate care beneficiaza de plati compensatorii"), S("Consilieri locali")},
        {S("1"), S("2"), S("11"), S("14"), S("3"), S("4"), S("5"), S("19")});
    // These two lists change source: the data module's while browsing, and extra_dm's, narrowed to
    // the section, while the panel is open.
    Compartiment = c.Lookup(S("DBLookupComboBox1"), S("Compartiment"), S("idcompartiment"), dm->sCompartimente,
                            S("denumire"));
    Formatie = c.Lookup(S("DBLookupComboBox2"), S("Formatie"), S("idformatie"), dm->sFormatii, S("denumire"));
    c.Lookup(S("DBLookupComboBox3"), S("Centru de cost"), S("id_centru_cost"), extra_dm->sCentreCost, S("denumire"));
    // Leaving the C.N.P. runs two separate checks: CnpExit searches for another employee with the
    // same code, and VerificaCnpLaIesire is attached on its own.
    LaIesire(DBEditCnp, [this] { CnpExit(); });
    VerificaCnpLaIesire(DBEditCnp);
    LaIesire(GrupaMunca, [this] { GrupaMuncaExit(); });
    LaIesire(TipContract, [this] { TipContractExit(); });
    LaIesire(Compartiment, [this] { CompartimentExit(); });

    // One of two pages, their tabs hidden: the staff type, or for hospitals
    // the integration.
    PageControl1 = new QStackedWidget(campuri);
    // The pages are made without a parent; addWidget below gives them to the stacked widget, which
    // then owns them.
    auto* pagina1 = new QWidget;
    auto* p1 = new QHBoxLayout(pagina1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->addWidget(new QLabel(S("Tip salariat"), pagina1));
    TipSalariat = new TDBComboBox(pagina1, this, S("JvDBComboBox9"));
    TipSalariat->SetDataSource(dm->sPersonal);
    TipSalariat->SetDataField(S("tipcadru"));
    p1->addWidget(TipSalariat, 1);
    auto* pagina2 = new QWidget;
    auto* p2 = new QHBoxLayout(pagina2);
    p2->setContentsMargins(0, 0, 0, 0);
    Integrare = new TDBCheckBox(pagina2, this, S("DBCheckBox15"));
    Integrare->setText(S("Integrare"));
    Integrare->SetDataSource(dm->sPersonal);
    Integrare->SetDataField(S("integrare"));
    p2->addWidget(Integrare);
    PageControl1->addWidget(pagina1);
    PageControl1->addWidget(pagina2);
    c.RandNou();
    c.Aseaza(PageControl1, QString(), 2);
    c.LegaTaste(TipSalariat);
    c.LegaTaste(Integrare);

    // The switches in a grid of their own, three a row.
    auto* panouBife = new QWidget(panel);
    vertical->addWidget(panouBife);
    // Unlike campuri_, this builder lives only as long as this method. The check boxes it makes
    // stay behind, and two of them are used later.
    PanouCampuri bifeCampuri(panouBife, this, dm->sPersonal, 3,
                             [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); });
    const char* const bife[][2] = {
        {"plateste somaj", "platestesomaj"},
        {"plateste cas", "platestecas"},
        {"plateste sanatate", "platestecass"},
        {"plateste impozit", "platesteimpozit"},
        {"are functia de baza in aceasta unitate", "arefunctiedebaza"},
        {"se depune fisa fiscala", "sedepuneff"},
        {"e pensionar", "pensionar"},
        {"functionar public", "efunctionarpublic"},
        {"personal extern unitatii", "angajatextern"},
        {"angajat pe perioada determinata", "angajatperioadadeterminata"},
        {"plateste Fond Garantare", "plateste_garantare"},
        {"plateste FAMBP", "plateste_fambp"},
        {"plateste CCI", "plateste_cci"},
        {"norma zilnica inegala", "norma_inegala"},
    };
    int n = 0;
    for (const auto& b : bife) {
        // The names run from DBCheckBox1 to DBCheckBox14 in the order of the table. Integrare is
        // already DBCheckBox15, so a row added here would repeat its name.
        TDBCheckBox* bifa = bifeCampuri.Bifa(QStringLiteral("DBCheckBox%1").arg(++n), S(b[0]), S(b[1]));
        // The two boxes needed later are recognised by their field, not by their position. Both
        // rows must stay in the table, because the handlers below use FunctieDeBaza at once and
        // FunctieDeBazaExit uses SeDepuneFisa.
        if (bifa->DataField() == QLatin1String("arefunctiedebaza"))
            FunctieDeBaza = bifa;
        else if (bifa->DataField() == QLatin1String("sedepuneff"))
            SeDepuneFisa = bifa;
    }
    connect(FunctieDeBaza, &QCheckBox::clicked, this, Guarded([this] { FunctieDeBazaClick(); }));
    LaIesire(FunctieDeBaza, [this] { FunctieDeBazaExit(); });

    // The dependants, with their three buttons.
    auto* grup = new QGroupBox(S("Persoane in intretinere"), panel);
    vertical->addWidget(grup, 1);
    auto* g = new QHBoxLayout(grup);
    ListaCoasigurati = new TDBGrid(grup, this, S("DBGrid1"));
    ListaCoasigurati->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    ListaCoasigurati->SetDataSource(dm->sCoasigurati);
    ListaCoasigurati->SetColumns(
        {TColumn(S("nume"), S("Nume"), 200), TColumn(S("prenume"), S("Prenume"), 200)});
    ListaCoasigurati->OnKeyDown = [this](int& key, int shift) { ListaCoasiguratiKeyDown(key, shift); };
    g->addWidget(ListaCoasigurati, 1);
    auto* butoane = new QVBoxLayout;
    AdaugaCoasigurat = new QPushButton(S("&Adauga"), grup);
    ModificaCoasigurat = new QPushButton(S("&Modifica"), grup);
    StergeCoasigurat = new QPushButton(S("&Sterge"), grup);
    for (QPushButton* b : {AdaugaCoasigurat, ModificaCoasigurat, StergeCoasigurat}) {
        b->setAutoDefault(false);
        butoane->addWidget(b);
        // The buttons share CampKeyDown too: Esc on them cancels the card, while Enter is left to
        // the button.
        c.LegaTaste(b);
    }
    butoane->addStretch();
    g->addLayout(butoane);
    connect(AdaugaCoasigurat, &QPushButton::clicked, this, Guarded([this] { AdaugaCoasiguratClick(); }));
    connect(ModificaCoasigurat, &QPushButton::clicked, this, Guarded([this] { ModificaCoasiguratClick(); }));
    connect(StergeCoasigurat, &QPushButton::clicked, this, Guarded([this] { StergeCoasiguratClick(); }));
}

void TfPersonal::AlegeListaFunctii(TDataSource* sursa, const QString& coloana)
{
    // Only the source and the shown column change. The key field remains "id", written into
    // id_functie, so a new source must have that column.
    PelornAutoCompletitionEdit1->SetListSource(sursa);
    PelornAutoCompletitionEdit1->SetListField(coloana);
}

// ---- showing and closing -------------------------------------------------------

void TfPersonal::pregatesteTipSalarizare()
{
    // Read again at each showing and kept for the whole session of the window: FunctieExit,
    // functieNouaInLista and FormClose choose the function list by it.
    tipSalarizare_ = TipSalarizare();
    const bool spital = tipSalarizare_ == 2;
    PageControl1->setCurrentIndex(spital ? 1 : 0);
    // Type 0 stores 1 for "Direct productiv" and 0 for "Indirect productiv"; the other types store
    // the position, so the four texts of type 3 become 1 to 4. It reads tipSalarizare_, which must
    // therefore be set before it is called.
    auto lista = [this](const QStringList& texte) {
        TipSalariat->SetItems(texte);
        TipSalariat->SetValues(tipSalarizare_ == 0 ? QStringList{QStringLiteral("1"), QStringLiteral("0")}
                                                   : numere(1, int(texte.size())));
    };
    // Hospitals get no list here, because their page shows the integration switch in place of the
    // staff type.
    if (tipSalarizare_ == 0)
        lista({QStringLiteral("Direct productiv"), QStringLiteral("Indirect productiv")});
    else if (tipSalarizare_ == 3)
        lista({QStringLiteral("Personal didactic"), QStringLiteral("Personal TESA"), QStringLiteral("Personal extern"),
               QStringLiteral("Consultant")});
    else if (!spital)
        lista({QStringLiteral("Personal didactic"), QStringLiteral("Personal didactic-auxiliar"),
               QStringLiteral("Personal executie (nedidactic)")});
    // Universities type the function's name freely.
    const bool liber = tipSalarizare_ == 3;
    DBEditFunctia->setVisible(liber);
    PelornAutoCompletitionEdit1->setVisible(!liber);
}

void TfPersonal::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* sectii = dm->tSectii;
    // The field opens only for a section whose tip is 0; with no section at hand it stays closed.
    DBEditPlecatLa->setEnabled(sectii->Active() && !sectii->IsEmpty() &&
                               sectii->FieldByName(QStringLiteral("tip")).AsInteger() == 0);
    pregatesteTipSalarizare();
    Compartiment->setEnabled(dm->tCompartimente->Active() && !dm->tCompartimente->IsEmpty());
    Formatie->setEnabled(dm->tFormatii->Active() && !dm->tFormatii->IsEmpty());
    // Each showing starts from the browsing sources; NavInainteActiune puts the narrowed ones in.
    Compartiment->SetListSource(dm->sCompartimente);
    Formatie->SetListSource(dm->sFormatii);
    LabelConducere->setText(dm->Trelmax ? QStringLiteral("Functie in unitate")
                                        : QStringLiteral("cu functie de conducere"));
    TipBonus->setVisible(dm->Trelmax);
    // The label is a widget of its own, so it has to be hidden together with the combo.
    campuri_->Eticheta(TipBonus)->setVisible(dm->Trelmax);
    navigator->ActualizeazaButoane();
    // The current record is kept in this branch, since it is the employee the hub stands on; the
    // other branch moves to the first one.
    if (EsteAfisata(fMeniuPersonal)) {
        // Opened from the hub: straight into modify on its employee.
        filtreazaCoasiguratii();
        // Presses the navigator's modify button, so the same permission question and callbacks
        // apply as when the clerk starts it with Enter in the list.
        navigator->ApasaButon(2);
        activeazaButoaneCoasigurati(true);
    } else {
        panel->setEnabled(false);
        dbg->setFocus();
        dm->tPersonal->First();
        filtreazaCoasiguratii();
    }
}

void TfPersonal::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // Nothing half typed is left for another window to save.
    renuntaLaCoasiguratNou();
    for (TDataSet* ds : std::initializer_list<TDataSet*>{dm->tCoasigurati, dm->tPersonal})
        if (ds->Active() && InEditare(ds))
            ds->Cancel();
    panel->setEnabled(false);
    dbg->setEnabled(true);
    // The table is shared through the data module: with the filter left on, other windows would go
    // on seeing only this person's dependants.
    dm->tCoasigurati->SetFiltered(false);
    dm->tCoasigurati->SetFilter(QString());
    // Closed and reopened so that the rows are read again after whatever was changed here, with
    // the filter already lifted.
    for (TZTable* t : {dm->tCoasigurati, dm->tSalarizare, dm->tBazaCm, dm->tPersonal}) {
        t->Close();
        t->Open();
    }
    // The composed function list is used only for types 1 and 2, as in FunctieExit.
    if (tipSalarizare_ == 1 || tipSalarizare_ == 2)
        dm->qManevra2->Close();
}

// ---- the navigator ------------------------------------------------------------

void TfPersonal::NavInainteActiune()
{
    // The panel is opened before anything else because Qt does not give focus to a disabled
    // widget, and the last step puts the cursor in the name. Closing the list keeps the current
    // employee from changing during the edit.
    panel->setEnabled(true);
    dbg->setEnabled(false);
    activeazaButoaneCoasigurati(true);
    // A first setting, taken from the box as it stands before the action; NavDupaEditare corrects
    // it from the record actually in edit.
    TipVenit->setEnabled(!FunctieDeBaza->isChecked());
    // The departments of the section and the teams of the first of them.
    TZQuery* comp = extra_dm->qCompartimente;
    comp->Close();
    comp->ParamByName(QStringLiteral("idsectie")).SetAsInteger(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger());
    comp->Open();
    TZQuery* form = extra_dm->qFormatii;
    form->Close();
    // A section without departments passes 0 as the department. CompartimentExit runs this query
    // again for the department chosen.
    form->ParamByName(QStringLiteral("idcompartiment")).SetAsInteger(comp->IsEmpty() ? 0 : comp->FieldByName(QStringLiteral("id")).AsInteger());
    form->Open();
    // The sources are exchanged only once both queries are open, so the lists have their rows from
    // the start.
    Compartiment->SetListSource(extra_dm->sqCompartimente);
    Formatie->SetListSource(extra_dm->sqFormati);
    DBEditNume->setFocus();
}

void TfPersonal::NavDupaEditare()
{
    // The record now in edit is the one whose switch counts.
    TipVenit->setEnabled(!dm->tPersonal->FieldByName(QStringLiteral("arefunctiedebaza")).AsBoolean());
    // The buttons come after the filter, since modify and delete depend on whether this person has
    // dependants.
    filtreazaCoasiguratii();
    activeazaButoaneCoasigurati(true);
}

void TfPersonal::NavDupaActiune()
{
    // Drops a dependant still being typed before the filter below is set for the person now
    // current.
    renuntaLaCoasiguratNou();
    // The lists return to the browsing sources before the narrowed queries are closed, so they are
    // not left on closed data.
    Compartiment->SetListSource(dm->sCompartimente);
    Formatie->SetListSource(dm->sFormatii);
    extra_dm->qCompartimente->Close();
    extra_dm->qFormatii->Close();
    panel->setEnabled(false);
    // The list is enabled before it is given the focus, for otherwise setFocus would have no
    // effect.
    dbg->setEnabled(true);
    activeazaButoaneCoasigurati(false);
    dbg->setFocus();
    SetCaption(QStringLiteral("Actualizare personal"));
    filtreazaCoasiguratii();
}

void TfPersonal::NavInainteSalvare()
{
    TZTable* p = dm->tPersonal;
    if (!InEditare(p))
        return;
    // Brings what is typed in the controls into the record first, so that SalveazaPersoana checks
    // and saves the current text, including that of the field the cursor is still in.
    p->UpdateRecord();
    SalveazaPersoana();
}

void TfPersonal::SalveazaPersoana()
{
    // Callers run UpdateRecord beforehand, as the checks read the record and not the controls. A
    // refused name ends in Abort, so callers must not count on the lines after this call being
    // reached.
    TZTable* p = dm->tPersonal;
    // A name of blanks only names nobody: every file would refuse him by
    // it ("campul NUME ...: lipseste"), so the card does, by the same rule,
    // where it is typed (saved alone or with a dependant), and his input
    // stays for the clerk to mend. The family name is the card's own: none
    // at all is refused too; a first name not typed yet (empty) is left for
    // the clerk to complete, as the card always let him.
    const struct {
        // golPermis separates empty from blank: a first name left empty passes, one made of three
        // spaces is refused, and a family name is refused in both cases.
        const char *camp, *eticheta, *edit;
        bool golPermis;
    } nume[] = {{"nume", "Nume", "DBEdit1", false}, {"prenume", "Prenume", "DBEdit2", true}};
    for (const auto& n : nume) {
        const QString valoare = p->FieldByName(QString::fromLatin1(n.camp)).AsString();
        const QString motiv = n.golPermis && valoare.isEmpty() ? QString() : MotivNumeLipsa(valoare);
        if (motiv.isEmpty())
            continue;
        ShowMessage(QStringLiteral("Salariatul nu a fost salvat: campul %1 %2 (este gol sau are doar spatii).")
                        .arg(QString::fromLatin1(n.eticheta), motiv));
        // The edit is found by its object name, so the names in the table must match those given
        // in construiestePanoul. If it is not found the save is still refused, only the focus
        // stays where it was.
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(n.edit)))
            w->setFocus();
        // Leaves before dm->SalveazaPersoana is reached, so nothing is written and the record
        // stays in edit.
        Abort();
    }
    // A person hired, or whose house was just taken away, without a
    // health-insurance house: saved all the same, and the clerk told now,
    // not by the declaration 112.
    const TField& casa = p->FieldByName(QStringLiteral("idcasaasigurari"));
    // Worked out before the save, which changes the record's state and old values. A new person
    // with 0 gives the notice, and so does a house changed from 5 to 0; a person who already had 0
    // and keeps it does not, so the clerk is not told again at each later save.
    const bool faraCasa = casa.AsInteger() == 0 && (p->State() == dsInsert || casa.Value() != casa.OldValue());
    dm->SalveazaPersoana();
    if (faraCasa)
        ShowMessage(QStringLiteral("Salariatul %1 nu are casa de asigurari de sanatate (\"Casa asig:\"): declaratia 112 "
                                   "nu va avea casaSn pentru el pana nu i-o alegeti.")
                        .arg((p->FieldByName(QStringLiteral("nume")).AsString().trimmed() + u' ' +
                              p->FieldByName(QStringLiteral("prenume")).AsString().trimmed())
                                 .trimmed()));
}

// ---- keys -------------------------------------------------------------------------

void TfPersonal::dbgKeyDown(int& key, int)
{
    // The numbers are the navigator's buttons: 0 adds, 1 deletes, 2 modifies, and Esc presses 5.
    // Any other key gives -1 and is left to the grid.
    const int buton = key == Qt::Key_Escape ? 5
                      : key == Qt::Key_Insert ? 0
                      : key == Qt::Key_Delete ? 1
                      : EsteEnter(key)         ? 2
                                               : -1;
    if (buton < 0)
        return;
    key = 0;
    navigator->ApasaButon(buton);
}

void TfPersonal::CampKeyDown(QWidget* camp, int& key, int)
{
    // Esc gives up the whole edit, not just the field. Enter acts like Tab except on a push
    // button, where the key is left alone so that it can press the button.
    if (key == Qt::Key_Escape) {
        key = 0;
        navigator->Renunta();
    } else if (EsteEnter(key) && !qobject_cast<QPushButton*>(camp)) {
        key = 0;
        // The code is checked here, before the focus moves on to the next field.
        if (camp == DBEditCnp)
            VerificaCnp(DBEditCnp);
        focusNextChild();
    }
}

void TfPersonal::ListaCoasiguratiKeyDown(int& key, int shift)
{
    // The last two callbacks act on the person: accepting or cancelling from the dependants' list
    // saves or abandons the whole card.
    TasteListaRanduri{[this] { return areCoasigurati(); },
                      [this] { AdaugaCoasiguratClick(); },
                      [this] { ModificaCoasiguratClick(); },
                      [this] { StergeCoasiguratClick(); },
                      [this] { navigator->Salveaza(); },
                      [this] { navigator->Renunta(); }}(key, shift);
}

// ---- leaving fields -----------------------------------------------------------------

void TfPersonal::CnpExit()
{
    // This only warns: the code stays as typed and the save is not blocked.
    TZTable* p = dm->tPersonal;
    if (!InEditare(p))
        return;
    // Every section is searched, those who left included; the employee
    // being modified is not his own double. Codes are compared as the files
    // write them (a blank at an end is no other code): the candidates hold
    // the typed digits, and the one rule decides.
    const QString cod = CnpInFisier(DBEditCnp->text());
    if (cod.isEmpty())
        return;
    // Only a record being modified has an id of its own to leave out. The flag decides both the
    // "$2" in the text and the second parameter, which must go together.
    const bool modificare = p->State() == dsEdit;
    // A wide first pass: for the typed code 123, both " 123" and "91234" are returned, as both
    // contain it. The schema prefix is joined into the text because a parameter cannot stand for a
    // table name.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select nume, prenume, cnp from %1personal where strpos(cnp, $1) > 0%2 order by id")
            .arg(dm->PrefixSchema, modificare ? QStringLiteral(" and id <> $2") : QString()),
        modificare ? TPgParams{cod.toUtf8(), p->FieldByName(QStringLiteral("id")).AsString().toUtf8()}
                   : TPgParams{cod.toUtf8()});
    // The exact comparison: of those two, " 123" counts as the same code and "91234" does not. The
    // first match in order of id is reported and the search stops.
    for (int i = 0; i < PQntuples(r.get()); ++i)
        if (CnpInFisier(QString::fromUtf8(PQgetvalue(r.get(), i, 2))) == cod) {
            ShowMessage(QStringLiteral("Cnp existent la ") + QString::fromUtf8(PQgetvalue(r.get(), i, 0)) + u' ' +
                        QString::fromUtf8(PQgetvalue(r.get(), i, 1)));
            return;
        }
}

void TfPersonal::FunctieExit()
{
    TZTable* p = dm->tPersonal;
    if (!InEditare(p))
        return;
    // Types 1 and 2 take the composed name from the column "varchar" of qManevra2, the others the
    // plain name from tFunctii.
    const bool compus = tipSalarizare_ == 1 || tipSalarizare_ == 2;
    TDataSet* lista = compus ? static_cast<TDataSet*>(dm->qManevra2) : dm->tFunctii;
    const QString coloana = compus ? QStringLiteral("varchar") : QStringLiteral("denumire");
    // The name is copied from the list's current row, not from the text in the edit. For
    // universities that edit is hidden, so this does not overwrite the name they type in functia.
    if (lista->Active() && !lista->IsEmpty())
        p->FieldByName(QStringLiteral("functia")).SetAsString(lista->FieldByName(coloana).AsString());
}

void TfPersonal::FunctieDeBazaClick() { TipVenit->setEnabled(!FunctieDeBaza->isChecked()); }

void TfPersonal::FunctieDeBazaExit()
{
    FunctieDeBazaClick();
    // The box also loses the focus when the panel closes; moving the focus then would pull it back
    // into a closed panel.
    if (!panel->isEnabled())
        return;
    // The income type is skipped when the basic function is held here, because FunctieDeBazaClick
    // has just closed it.
    if (TipVenit->isEnabled())
        TipVenit->setFocus();
    else
        SeDepuneFisa->setFocus();
}

// Compared by its text, so this must stay letter for letter the third entry of the Grupa munca
// list.
void TfPersonal::GrupaMuncaExit() { IndicatorCs->setEnabled(GrupaMunca->currentText() == QLatin1String("Conditii speciale")); }

void TfPersonal::TipContractExit()
{
    TZTable* p = dm->tPersonal;
    // 6 is "CONSILIERI LOCALI" in the Tip contract list. Such a person pays no unemployment
    // contribution and gets the insured type 19, "Consilieri locali"; other contracts change
    // nothing here.
    if (!InEditare(p) || p->FieldByName(QStringLiteral("tip_contract")).AsInteger() != 6)
        return;
    p->FieldByName(QStringLiteral("platestesomaj")).SetAsBoolean(false);
    p->FieldByName(QStringLiteral("tip_asigurat")).SetAsInteger(19);
}

void TfPersonal::CompartimentExit()
{
    // With no department chosen the key is not valid and 0 is passed, as in NavInainteActiune.
    const QVariant id = Compartiment->KeyValue();
    TZQuery* form = extra_dm->qFormatii;
    form->Close();
    form->ParamByName(QStringLiteral("idcompartiment")).SetAsInteger(id.isValid() ? id.toInt() : 0);
    form->Open();
}

void TfPersonal::CautaCorClick()
{
    // When the catalogue window does not exist, the focus simply moves on.
    if (fCataCor)
        fCataCor->ShowModal();
    focusNextChild();
}

// A function the list lacks: its editor adds it (the salary grid for
// schools and hospitals, whose list shows names with studies and grade).
void TfPersonal::functieNouaInLista(TPelornAutoCompletitionEdit& functie)
{
    const bool compus = tipSalarizare_ == 1 || tipSalarizare_ == 2;
    const QString salvat =
        AdaugaPrinEditor(compus ? AdaugaInCatalog.Grila : AdaugaInCatalog.Functii, functie.text());
    TZTable* f = dm->tFunctii;
    // The name that comes back is looked up in tFunctii: finding it both confirms the save and
    // places the table on the new row, from which the composed name is built below.
    const bool gasit = f->Locate(QStringLiteral("denumire"), {salvat});
    // Left without saving: the name stays as typed.
    QString text = gasit ? salvat : functie.text();
    if (compus) {
        // The composed list is a query, so it is run again to take in a function just added.
        dm->qManevra2->Close();
        dm->qManevra2->Open();
        if (gasit) {
            // The row holds only the id of the grade, whose name is looked up. The parts are then
            // joined as the list shows them: "ASISTENT", "S" and "PRINCIPAL" give "ASISTENT S
            // PRINCIPAL".
            const QVariant treapta =
                dm->tTrepteIerarhice->Lookup(QStringLiteral("id"), {f->FieldByName(QStringLiteral("id_treapta")).Value()},
                                             QStringLiteral("denumire"));
            text = f->FieldByName(QStringLiteral("denumire")).AsString() + u' ' +
                   f->FieldByName(QStringLiteral("studii")).AsString() + u' ' + treapta.toString();
        }
    }
    functie.setText(text);
    functie.setCursorPosition(int(text.length()));
    // Called after the text and the cursor are set, so it works on the final name.
    functie.Change();
    ScrieBaner(Caption());
}

// ---- dependants -------------------------------------------------------------------

void TfPersonal::filtreazaCoasiguratii()
{
    TZTable* p = dm->tPersonal;
    // With the table closed or empty the id is empty text. For the person with id 42 the filter
    // reads idpers = '42'.
    const QString id = p->Active() && !p->IsEmpty() ? p->FieldByName(QStringLiteral("id")).AsString() : QString();
    dm->tCoasigurati->SetFilter(QStringLiteral("idpers = '%1'").arg(id));
    dm->tCoasigurati->SetFiltered(true);
}

bool TfPersonal::areCoasigurati() const { return dm->tCoasigurati->Active() && !dm->tCoasigurati->IsEmpty(); }

void TfPersonal::activeazaButoaneCoasigurati(bool panouDeschis)
{
    // Adding needs only the open panel; the other two also need a dependant to work on, so this is
    // called again after the list changes.
    AdaugaCoasigurat->setEnabled(panouDeschis);
    ModificaCoasigurat->setEnabled(panouDeschis && areCoasigurati());
    StergeCoasigurat->setEnabled(panouDeschis && areCoasigurati());
}

void TfPersonal::renuntaLaCoasiguratNou()
{
    if (dm->tCoasigurati->Active() && InEditare(dm->tCoasigurati))
        dm->tCoasigurati->Cancel();
}

void TfPersonal::AdaugaCoasiguratClick()
{
    TZTable* p = dm->tPersonal;
    TZTable* c = dm->tCoasigurati;
    // A dependant can be added only while the person is being added or modified, because the new
    // row hangs on the state of that record.
    if (!InEditare(p))
        return;
    // Noted at the start, because saving the person further down takes him out of the insert
    // state.
    const bool persoanaNoua = p->State() == dsInsert;
    c->Append();
    // A person not saved yet has no id: the dependant takes it when both
    // are written, in one transaction.
    if (!persoanaNoua)
        c->FieldByName(QStringLiteral("idpers")).SetAsInteger(p->FieldByName(QStringLiteral("id")).AsInteger());
    c->FieldByName(QStringLiteral("esteinintretinere")).SetAsBoolean(true);
    if (!persoanaNoua) {
        // The person is written already: the dependant is saved on its own.
        salveazaCoasigurat();
    } else if (!fCoasigurati || fCoasigurati->ShowModal() != mrOk) {
        // Giving up the dialog drops only the dependant; the new person stays in the card, still
        // unsaved.
        c->Cancel();
    } else {
        // As in NavInainteSalvare, the typed text must be in the record before the names are
        // checked.
        p->UpdateRecord();
        bool salvat = false;
        // A refusal or error in the save stops inside Guard, so salvat stays false and the code
        // after it can tell.
        TApplication::Guard([&] {
            SalveazaPersoana();
            // The person just written is taken back into edit so that the card stays open, and
            // Adaugare is cleared because he is no longer a new record.
            p->Edit();
            navigator->Adaugare = false;
            navigator->ActualizeazaButoane();
            salvat = true;
        });
        // Refused: the person and the dependant stay as typed, and "De
        // acord" saves them both.
        if (!salvat)
            return;
    }
    // The filter is set again here because a person just saved has an id only now. The refresh
    // follows it, and the buttons come last because they depend on the rows found.
    filtreazaCoasiguratii();
    c->Refresh();
    activeazaButoaneCoasigurati(true);
}

void TfPersonal::ModificaCoasiguratClick()
{
    TZTable* c = dm->tCoasigurati;
    if (!areCoasigurati())
        return;
    c->Edit();
    salveazaCoasigurat();
}

void TfPersonal::salveazaCoasigurat()
{
    // The caller must already have put tCoasigurati in insert or edit. A dialog window that does
    // not exist counts as cancelled.
    SalveazaDinDialog(dm->tCoasigurati, [] { return fCoasigurati ? fCoasigurati->ShowModal() : mrCancel; },
                      {QStringLiteral("Persoana in intretinere"), true});
}

void TfPersonal::StergeCoasiguratClick()
{
    if (!areCoasigurati())
        return;
    // The second question is asked only if the first was answered OK, and the row is deleted only
    // after both.
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) ==
            IDOK &&
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK)
        dm->tCoasigurati->Delete();
    dm->tCoasigurati->Refresh();
    // The row deleted may have been the last, in which case modify and delete are closed.
    activeazaButoaneCoasigurati(true);
}
