/*
 * Shows the card where a person's pay is edited: the list of employees on the left, and beside it
 * a panel with the salary fields, three lists of lines and the buttons. The list and the panel
 * take turns: a key in the list puts the row of dm->qSalarizare into edit and ModEditare(true)
 * opens the panel, then j1Click posts the row or j2Click cancels it, and ModEditare(false) gives
 * the list back. Allowances, accounts and note shares are written apart from that row, through
 * their own tables and dialogs. Their lists read separate queries, which have to be reopened for
 * the current idpers() before a change shows.
 */
#include "personnel/uPersonalDrepturiBanesti.h"

#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/uContBancar.h"
#include "personnel/uMinim.h"
#include "personnel/uProcentSpor.h"
#include "personnel/uRepartizareNote.h"
#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace personnel;

namespace {

// The captions go through UTF-8, so a literal with letters outside ASCII comes out right whatever
// the system's own encoding.
const auto S = [](const char* t) { return QString::fromUtf8(t); };

// A share of the person's pay on an accounting note, as its dialog says it.
const RandInDialog CotaNotei{S("Cota pe nota contabila"), true};

// Runs a query again with new parameters. It is closed first so that Open executes it with the
// values just set, instead of leaving the earlier person's rows in the list; the line selected
// before is not looked up again.
void redeschide(TZQuery* q, std::initializer_list<std::pair<const char*, QVariant>> parametri)
{
    q->Close();
    for (const auto& [nume, valoare] : parametri)
        q->ParamByName(QString::fromLatin1(nume)).SetValue(valoare);
    q->Open();
}

// A list of the person's lines with its buttons beside it.
QGroupBox* grupLista(QWidget* parinte, TComponent* owner, const QString& titlu, TDBGrid*& grila, const char* nume,
                     TDataSource* sursa, std::vector<TColumn> coloane, std::initializer_list<QPushButton**> butoane,
                     std::initializer_list<const char*> texte)
{
    // The buttons under the list, so that the list has the group's whole
    // width for its columns (a bank's name and a whole account).
    auto* grup = new QGroupBox(titlu, parinte);
    auto* v = new QVBoxLayout(grup);
    // grila is a reference to the form's own pointer, so DBGrid1, DBGrid2 and DBGrid3 have no
    // value before this line has run for each of them.
    grila = new TDBGrid(grup, owner, QString::fromLatin1(nume));
    grila->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    grila->SetDataSource(sursa);
    grila->SetColumns(std::move(coloane));
    v->addWidget(grila, 1);
    auto* h = new QHBoxLayout;
    // The captions are taken in step with the buttons and without a test for the end, so texte
    // needs at least as many entries as butoane. For the allowances b1 gets "&Adauga spor", b2
    // "&Modifica spor" and b3 "&Sterge spor".
    auto text = texte.begin();
    for (QPushButton** b : butoane) {
        *b = new QPushButton(QString::fromUtf8(*text++), grup);
        (*b)->setAutoDefault(false);
        h->addWidget(*b);
    }
    h->addStretch();
    v->addLayout(h);
    return grup;
}

}  // namespace

// dm must exist before the form is created, because the panel binds its fields and lists to dm's
// data sources while it is being built.
TfPersonalDrepturiBanesti::TfPersonalDrepturiBanesti(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fPersonalDrepturiBanesti")), instanta_(fPersonalDrepturiBanesti, this)
{
    SetCaption(S("Actualizare drepturi banesti"));
    resize(1240, 720);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    dbg = ListaSalariati(this, this, [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); });
    layout->addWidget(dbg);
    panel = new QWidget(this);
    panel->setObjectName(S("panel"));
    layout->addWidget(panel, 1);
    construiestePanoul();

    // Each line list is handed its table, the query behind its grid, the function that edits one
    // line and the one that reads the list again. The functions capture this and look at DBGrid1
    // and idpers() only when called, so they follow the current person.
    sporuri_ = {dm->tPersoaneSporuri, dm->qPersoaneSporuri,
                [this](bool nou) { return EditeazaLinie(false, nou, DBGrid1); }, [this] { DeschideSporuriSiNote(); }};
    conturi_ = {dm->tConturiLaBanci, dm->qPersoaneConturi,
                [](bool) {
                    // Without the account dialog the answer is mrCancel, so the line is treated as
                    // if the clerk had given up. New and modified accounts go the same way, which
                    // is why the bool is not used.
                    return SalveazaDinDialog(dm->tConturiLaBanci,
                                             [] { return fContBancar ? fContBancar->ShowModal() : mrCancel; },
                                             {S("Contul bancar"), false});
                },
                [this] { DeschideConturi(); }};

    ActionList1 = new TActionList(this, this, S("ActionList1"));
    // The shortcut works for the whole window, so it has to test j1 itself: while the list of
    // employees is active j1 is disabled, and F12 must not post and reopen the query.
    Action1 = ActionList1->Add(S("Action1"), QString(), QKeySequence(Qt::Key_F12), [this] {
        if (j1->isEnabled() && j1->isVisibleTo(this))
            j1Click();
    });
    // Must stay after construiestePanoul: it touches the list, the panel and all eleven buttons,
    // which exist only from then on.
    ModEditare(false);
}

TfPersonalDrepturiBanesti::~TfPersonalDrepturiBanesti() = default;

void TfPersonalDrepturiBanesti::construiestePanoul()
{
    // One key handler serves the fields of all the panels, so Enter and Esc act alike in them.
    auto taste = [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); };
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);

    // The salary, with the minimum coefficients beside it, and the seniority.
    auto* sus = new QWidget(panel);
    v->addWidget(sus);
    // The reference stays good while more panels are added: panouri_ holds pointers, and when it
    // grows the pointers move but the PanouCampuri objects do not.
    auto& c = *panouri_.emplace_back(std::make_unique<PanouCampuri>(sus, this, dm->sqSalarizare, 4, taste));
    DBEditTarifar = c.Edit(S("DBEdit1"), S("Salariul de incadrare"), S("tarifar"));
    JvXPButton1 = new QPushButton(S("Info sal minim"), sus);
    JvXPButton1->setObjectName(S("JvXPButton1"));
    // In a dialog Qt lets push buttons become the default one, and Enter in a field would then
    // press a button instead of moving on.
    JvXPButton1->setAutoDefault(false);
    c.Aseaza(JvXPButton1, QString());
    TDBEdit* vechimeAni = c.Edit(S("DBEdit2"), S("Vechime in unitate (ani)"), S("vechime_aa"));
    // The label is kept because FormShow changes its text at each opening.
    LabelVechime = c.Eticheta(vechimeAni);
    TDBEdit* vechimeLuni = c.Edit(S("DBEdit3"), S("(luni)"), S("vechime_ll"));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));

    QWidget* pagini = construiestePagini();
    v->addWidget(pagini);

    auto* jos = new QWidget(panel);
    v->addWidget(jos);
    auto& d = *panouri_.emplace_back(std::make_unique<PanouCampuri>(jos, this, dm->sqSalarizare, 2, taste));
    QWidget* pensii = d.Edit(S("DBEdit4"), S("Pensii ocupationale"), S("pensiiocupationale"));
    QWidget* baza2009 = d.Edit(S("DBEdit5"), S("Salariul de baza Decembrie 2009"), S("baza2009"));

    auto* liste = new QHBoxLayout;
    v->addLayout(liste, 1);
    // The addresses of b1, b2 and b3 are passed, since the buttons are created inside grupLista.
    // The same holds for the other two groups.
    liste->addWidget(grupLista(panel, this, S("Sporuri"), DBGrid1, "DBGrid1", dm->sqPersoaneSporuri,
                               {TColumn(S("denumire"), S("Denumire spor"), 115), TColumn(S("procent"), S("Procent"), 55),
                                TColumn(S("suma"), S("Suma"), 60),
                                TColumn(S("datamodificarii"), S("Data modificarii/acordarii"), 170)},
                               {&b1, &b2, &b3}, {"&Adauga spor", "&Modifica spor", "&Sterge spor"}),
                     1);
    liste->addWidget(grupLista(panel, this, S("Conturi bancare"), DBGrid2, "DBGrid2", dm->sPersoaneConturi,
                               {TColumn(S("denumire"), S("Banca"), 140), TColumn(S("simbol"), S("Simbol cont"), 200)},
                               {&bc1, &bc2, &bc3}, {"Adauga &cont", "Modifica con&t", "Ster&ge cont"}),
                     1);
    auto* ultim = new QHBoxLayout;
    v->addLayout(ultim);
    ultim->addWidget(grupLista(panel, this, S("Nota contabila"), DBGrid3, "DBGrid3", dm->sqPersoaneNote,
                               {TColumn(S("denumire"), S("Denumire nota"), 200), TColumn(S("procent"), S("Procent"), 60)},
                               {&bn1, &bn2, &bn3}, {"&Adauga defalcare nota", "&Modifica", "&Sterge"}),
                     3);
    auto* butoane = new QVBoxLayout;
    j1 = new QPushButton(S("&De acord (F12)"), panel);
    j2 = new QPushButton(S("A&nuleaza (Esc)"), panel);
    for (QPushButton* b : {j1, j2}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        butoane->addWidget(b);
    }
    butoane->addStretch();
    ultim->addLayout(butoane, 2);

    // The table copies the button pointers, so it has to come after the three groups and j1 and j2
    // have been created; earlier it would hold pointers without a value.
    const std::pair<QPushButton*, void (TfPersonalDrepturiBanesti::*)()> actiuni[] = {
        {j1, &TfPersonalDrepturiBanesti::j1Click},   {j2, &TfPersonalDrepturiBanesti::j2Click},
        {b1, &TfPersonalDrepturiBanesti::b1Click},   {b2, &TfPersonalDrepturiBanesti::b2Click},
        {b3, &TfPersonalDrepturiBanesti::b3Click},   {bc1, &TfPersonalDrepturiBanesti::bc1Click},
        {bc2, &TfPersonalDrepturiBanesti::bc2Click}, {bc3, &TfPersonalDrepturiBanesti::bc3Click},
        {bn1, &TfPersonalDrepturiBanesti::bn1Click}, {bn2, &TfPersonalDrepturiBanesti::bn2Click},
        {bn3, &TfPersonalDrepturiBanesti::bn3Click}};
    // f = f and b = b make real copies for the lambdas: C++17 does not allow a structured binding
    // to be captured by its name alone.
    for (const auto& [b, f] : actiuni) {
        connect(b, &QPushButton::clicked, this, Guarded([this, f = f] { (this->*f)(); }));
        LegaTaste(b, [this, b = b](int& key, int shift) { CampKeyDown(b, key, shift); });
    }
    // Esc on this button closes the whole window, while elsewhere in the panel it leads to
    // j2Click, which only returns to the list. The other keys are handled as in any field.
    LegaTaste(JvXPButton1, [this](int& key, int shift) {
        if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        } else {
            CampKeyDown(JvXPButton1, key, shift);
        }
    });
    DBGrid1->OnKeyDown = [this](int& key, int shift) { DBGrid1KeyDown(key, shift); };
    DBGrid2->OnKeyDown = [this](int& key, int shift) { DBGrid2KeyDown(key, shift); };
    // A double click on a line opens it as Enter does.
    DBGrid1->OnDblClick = [this] {
        // The key handler takes the key by reference and may set it to 0, so it needs a variable
        // of its own.
        int key = Qt::Key_Return;
        DBGrid1KeyDown(key, 0);
    };
    DBGrid2->OnDblClick = [this] {
        int key = Qt::Key_Return;
        DBGrid2KeyDown(key, 0);
    };
    // This list answers only Esc; its lines are added, changed and deleted with bn1, bn2 and bn3.
    DBGrid3->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Escape) {
            key = 0;
            j2Click();
        }
    };

    // Enter and Tab go through the panel in this order; the fields of the
    // pages not shown are passed by.
    ordine_ = {DBEditTarifar, vechimeAni, vechimeLuni};
    // The search goes down through all three pages and the cast keeps just the field controls,
    // leaving out labels and the pages themselves. A field added to a page joins the order without
    // a change here.
    for (QWidget* w : pagini->findChildren<QWidget*>())
        if (dynamic_cast<TFieldControl*>(w))
            ordine_.push_back(w);
    // This order is not the one on the screen: j1 and j2 come right after the accounts, so the
    // clerk reaches them before the minimum-salary button, the note shares and the December 2009
    // salary.
    for (QWidget* w : std::initializer_list<QWidget*>{pensii, DBGrid1, b1, b2, b3, DBGrid2, bc1, bc2, bc3, j1, j2,
                                                      JvXPButton1, DBGrid3, baza2009, bn1, bn2, bn3})
        ordine_.push_back(w);
    // setTabOrder links two widgets at a time, so the pairs must overlap: salary to years, years
    // to months, months to the first page field, and so on. focusNextChild, which CampKeyDown
    // uses, follows this same chain.
    for (size_t i = 1; i < ordine_.size(); ++i)
        setTabOrder(ordine_[i - 1], ordine_[i]);
}

QWidget* TfPersonalDrepturiBanesti::construiestePagini()
{
    auto taste = [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); };
    PageControl1 = new QStackedWidget(panel);
    PageControl1->setObjectName(S("PageControl1"));
    // The order of the calls gives the pages their index: standard 0, schools 1, universities 2.
    // FormShow chooses by these numbers, so a page put in between would shift its choice. The new
    // page has no parent until addWidget makes the stack its owner.
    auto pagina = [&](int perechi) -> PanouCampuri& {
        auto* p = new QWidget;
        PageControl1->addWidget(p);
        return *panouri_.emplace_back(std::make_unique<PanouCampuri>(p, this, dm->sqSalarizare, perechi, taste));
    };
    // Standard.
    PanouCampuri& st = pagina(3);
    st.Bifa(S("DBCheckBox1"), S("Salariul negociat la norma medie"), S("tarifarlamedie"));
    st.Edit(S("DBEdit6"), S("Participare la profit"), S("participarelaprofit"));
    st.Edit(S("DBEdit7"), S("Indemnizatie CA"), S("prima8"));
    st.Bifa(S("DBCheckBox2"), S("Salarizat in acord"), S("inacord"));
    // Kept in a member because FormShow shows or hides it according to dm->Trelmax.
    BonusDublu = st.Bifa(S("DBCheckBox3"), S("bonus dublu"), S("bonus_dublu"));
    // Schools.
    PanouCampuri& sc = pagina(6);
    sc.Edit(S("DBEdit8"), S("Vechime invatamant (ani)"), S("vechima_invatamant_aa"));
    sc.Edit(S("DBEdit9"), S("(luni)"), S("vechime_invatamant_ll"));
    sc.Aseaza(new QLabel(S("Norma didactica ore/saptamana:")), QString(), 6);
    const char* const norme[][2] = {{" prescolar", "normaprescolar"}, {"primar", "normaprimar"}, {"gimnazial", "normagimnazial"},
                                    {"liceal", "normaliceal"}, {"prof.", "normaprofesional"},
                                    {"postlic.", "normapostliceal"}};
    // The counter runs through both loops: the six norms become DBEdit10 to DBEdit15 and the four
    // posts DBEdit16 to DBEdit19. The names written out after them start at DBEdit20, so one more
    // entry in either table would repeat that name unless they are renumbered.
    int n = 10;
    for (const auto& norma : norme)
        sc.Edit(QStringLiteral("DBEdit%1").arg(n++), S(norma[0]), S(norma[1]));
    sc.RandNou();
    const char* const posturi[][2] = {
        {"Ocupate", "postocupat"}, {"PLO", "postplora"}, {"Cumul", "postcumul"}, {"Vacant", "postvacant"}};
    for (const auto& post : posturi)
        sc.Edit(QStringLiteral("DBEdit%1").arg(n++), S(post[0]), S(post[1]));
    sc.RandNou();
    sc.Edit(S("DBEdit20"), S("Salariul grila"), S("bazaplora"));
    sc.Edit(S("DBEdit21"), S("Baza cumul"), S("bazacumul"));
    // Universities.
    PanouCampuri& un = pagina(4);
    // The teaching seniority, normapostliceal and bazaplora are the same columns as on the schools
    // page. Both pages edit one record, and only the page chosen in FormShow can be seen.
    un.Edit(S("DBEdit22"), S("Vechime invatamant (ani)"), S("vechima_invatamant_aa"));
    un.Edit(S("DBEdit23"), S("(luni)"), S("vechime_invatamant_ll"));
    un.Edit(S("DBEdit24"), S("Vechime in munca (ani)"), S("vechime_munca_aa"));
    un.Edit(S("DBEdit25"), S("(luni)"), S("vechime_munca_ll"));
    un.Edit(S("DBEdit26"), S("Norma didactica ore/saptamana"), S("normapostliceal"));
    un.Edit(S("DBEdit27"), S("Salariul grila"), S("bazaplora"));
    un.Edit(S("DBEdit28"), S("Valoare cupon de pensie"), S("valoarecuponpensie"));
    return PageControl1;
}

int TfPersonalDrepturiBanesti::idpers() const
{
    // 0 means that there is no person, either because the query is closed or because it has no
    // rows. The three add buttons stop on it, while the reloads pass it on as the parameter.
    TZQuery* q = dm->qSalarizare;
    return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("idpers")).AsInteger() : 0;
}

// ---- showing and closing --------------------------------------------------------

void TfPersonalDrepturiBanesti::FormShow()
{
    TDialogKelbo::FormShow();
    // The flag lives in the percentage dialog and keeps its last value, so it is set again at each
    // showing.
    if (fProcentSpor)
        fProcentSpor->PentruRetineri = false;
    LabelVechime->setText(S("Vechime (ani)"));
    const int tip = TipSalarizare();
    // Type 1 opens the schools page and type 3 the universities page; any other value, 2 for
    // example, falls back to the standard page.
    PageControl1->setCurrentIndex(tip == 1 ? 1 : tip == 3 ? 2 : 0);
    // The panel takes the height of the page shown, not of the tallest.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == PageControl1->currentIndex()
                                                                            ? QSizePolicy::Preferred
                                                                            : QSizePolicy::Ignored);
    // Laid out again by the layouts: a size set on the pages by hand would
    // stand at the next opening, wider than the panel.
    PageControl1->updateGeometry();
    // activate does nothing for a layout that counts as up to date, so it is invalidated first;
    // otherwise the height of the page shown before would remain.
    panel->layout()->invalidate();
    panel->layout()->activate();
    // The add and modify buttons append to and search in these tables, so they must be open before
    // the panel can be used. One already open is left as it is.
    for (TZTable* t : {dm->tPersoaneSporuri, dm->tConturiLaBanci, dm->tPersoaneNote})
        if (!t->Active())
            t->Open();
    TZQuery* q = dm->qSalarizare;
    // Coming from the hub with a person chosen, the card opens straight in the panel; otherwise it
    // starts on the first employee with the list active. The InEditare test keeps a row already in
    // modify from being put there a second time.
    if (EsteAfisata(fMeniuPersonal) && idpers() != 0) {
        // The hub's person, whose row it has put into modify.
        if (!InEditare(q))
            q->Edit();
        ModEditare(true);
    } else {
        q->First();
        ModEditare(false);
    }
    BonusDublu->setVisible(dm->Trelmax);
}

void TfPersonalDrepturiBanesti::FormActivate()
{
    TDialogKelbo::FormActivate();
    // Read at activation, after FormShow has settled which person is current, and again whenever
    // the window becomes active.
    DeschideSporuriSiNote();
    DeschideConturi();
}

void TfPersonalDrepturiBanesti::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // Whatever is still being edited is dropped, so no half-typed row stays open in dm's shared
    // datasets. Active is tested first, since a closed one has nothing to cancel.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{dm->qSalarizare, dm->tPersoaneSporuri, dm->tConturiLaBanci,
                                                         dm->tPersoaneNote})
        if (ds->Active() && InEditare(ds))
            ds->Cancel();
    // Leaves the card in its list state, with the general caption, for the next opening.
    ModEditare(false);
    // The other screens read what was saved here.
    for (TZTable* t : {dm->tSalarizare, dm->tConturiLaBanci}) {
        t->Close();
        t->Open();
    }
}

void TfPersonalDrepturiBanesti::ModEditare(bool editare)
{
    // The list is disabled while the panel is enabled, so the clerk cannot move to another row in
    // the middle of an edit. The dataset is not touched here: callers do the Edit, Post or Cancel
    // themselves. The enabling has to come before setFocus below, because a disabled widget cannot
    // take the focus.
    panel->setEnabled(editare);
    dbg->setEnabled(!editare);
    for (QPushButton* b : {j1, j2, b1, b2, b3, bc1, bc2, bc3, bn1, bn2, bn3})
        b->setEnabled(editare);
    TZQuery* q = dm->qSalarizare;
    if (editare && q->Active() && !q->IsEmpty()) {
        SetCaption(S("Drepturi banesti pentru : ") + q->FieldByName(S("nume")).AsString() + u' ' +
                   q->FieldByName(S("prenume")).AsString());
        DBEditTarifar->setFocus();
    } else {
        SetCaption(S("Actualizare drepturi banesti"));
        dbg->setFocus();
    }
}

void TfPersonalDrepturiBanesti::DeschideSporuriSiNote()
{
    // Allowances are read for the current month and year, whereas the note shares depend on the
    // person alone.
    redeschide(dm->qPersoaneSporuri, {{"idpers", idpers()}, {"luna", dm->LunaCurenta}, {"anul", dm->AnulCurent}});
    redeschide(dm->qPersoaneNote, {{"idpers", idpers()}});
}

void TfPersonalDrepturiBanesti::DeschideConturi()
{
    redeschide(dm->qPersoaneConturi, {{"idpers", idpers()}, {"luna", dm->LunaCurenta}, {"anul", dm->AnulCurent}});
}

void TfPersonalDrepturiBanesti::activeazaButoaneLinii()
{
    // Modify and delete make sense only with a line to act on. bn2 and bn3 are left out because
    // their handlers test the list themselves.
    b2->setEnabled(sporuri_.AreLinii());
    b3->setEnabled(sporuri_.AreLinii());
    bc2->setEnabled(conturi_.AreLinii());
    bc3->setEnabled(conturi_.AreLinii());
}

// ---- keys -------------------------------------------------------------------------

void TfPersonalDrepturiBanesti::QuenorGrid1KeyDown(int& key, int)
{
    // What has to happen when a person is opened from the list. The order matters: ModEditare
    // enables all the buttons, so activeazaButoaneLinii must come after it to disable modify and
    // delete on empty lists.
    TasteListaSalariati(*this, key, [this] {
        dm->qSalarizare->Edit();
        ModEditare(true);
        activeazaButoaneLinii();
    });
}

void TfPersonalDrepturiBanesti::CampKeyDown(QWidget* camp, int& key, int)
{
    // The two ways out of a field: on to the next widget in the tab order, or giving up through
    // j2Click. The buttons of the panel come through here as well.
    TastaCampPersoana(camp, key, [this] { focusNextChild(); }, [this] { j2Click(); });
}

void TfPersonalDrepturiBanesti::DBGrid1KeyDown(int& key, int shift)
{
    // The actions are handed over by position: whether there are lines, add, modify, delete, go
    // on, give up, then the question asked. Going on from the allowances leads to the accounts.
    TasteListaRanduri{[this] { return sporuri_.AreLinii(); },
                      [this] { b1Click(); },
                      [this] { b2Click(); },
                      [this] { b3Click(); },
                      [this] { DBGrid2->setFocus(); },
                      [this] { j2Click(); },
                      S("Doriti modificarea sporului?")}(key, shift);
}

void TfPersonalDrepturiBanesti::DBGrid2KeyDown(int& key, int shift)
{
    // Here going on means j1Click, so leaving the accounts forwards saves the person and returns
    // to the list.
    TasteListaRanduri{[this] { return conturi_.AreLinii(); },
                      [this] { bc1Click(); },
                      [this] { bc2Click(); },
                      [this] { bc3Click(); },
                      [this] { j1Click(); },
                      [this] { j2Click(); },
                      S("Doriti modificarea contului?")}(key, shift);
}

// ---- the person's fields ------------------------------------------------------------

void TfPersonalDrepturiBanesti::j1Click()
{
    TZQuery* q = dm->qSalarizare;
    // Taken before the query is closed, since idpers() gives 0 from then on and Locate would have
    // nothing to look for.
    const int id = idpers();
    if (InEditare(q))
        q->Post();
    // Reopening reads the rows again, so the list shows what has just been saved.
    q->Close();
    q->Open();
    q->Locate(QStringLiteral("id"), {id});
    ModEditare(false);
}

bool TfPersonalDrepturiBanesti::RenuntaLaPersoana()
{
    TZQuery* q = dm->qSalarizare;
    // The answer is true when the person may be left: nothing is in edit, nothing was changed, or
    // the clerk agreed. Nothing is cancelled here; that is left to j2Click and FormClose.
    if (!InEditare(q))
        return true;
    // What was typed for the person (the salary, the seniority...) is
    // dropped only when the clerk says so: an Esc meant for a line dialog
    // must not take it away, nor an Enter typed after it (the question
    // stands on "Nu").
    auto* tastat = dynamic_cast<QLineEdit*>(QApplication::focusWidget());
    // Text still being typed may not have reached the dataset, so the focused line edit is asked
    // too. With a new salary typed and Esc pressed at once, Modified() can still be false while
    // isModified() is already true. The ancestor test leaves out edits that are not in this panel.
    const bool modificat = q->Modified() || (tastat && tastat->isModified() && panel->isAncestorOf(tastat));
    return !modificat ||
           MessageDlg(S("Renuntati la modificarile facute salariatului?"), mtConfirmation, mbYes | mbNo, 0, mbNo) == mrYes;
}

void TfPersonalDrepturiBanesti::j2Click()
{
    if (!RenuntaLaPersoana())
        return;
    // Only the person's own row is cancelled. Allowances, accounts and note shares already saved
    // from their dialogs are not undone by it.
    if (InEditare(dm->qSalarizare))
        dm->qSalarizare->Cancel();
    ModEditare(false);
}

void TfPersonalDrepturiBanesti::FormCloseQuery(bool& canClose)
{
    TDialogKelbo::FormCloseQuery(canClose);
    // The question is asked only if the base class allows the closing; once it has refused, the
    // clerk is not troubled. After a "Da" it is FormClose that cancels the edit.
    canClose = canClose && RenuntaLaPersoana();
}

void TfPersonalDrepturiBanesti::JvXPButton1Click()
{
    if (fMinim)
        fMinim->ShowModal();
}

// ---- allowance lines and accounts -------------------------------------------------------

void TfPersonalDrepturiBanesti::b1Click()
{
    // A line needs a person to belong to, so nothing is appended without one.
    if (idpers() == 0)
        return;
    sporuri_.Adauga(idpers());
    // The first line added to an empty list makes modify and delete available.
    activeazaButoaneLinii();
}

// Changing a line does not alter whether the list has any, so the buttons need no update here,
// unlike after adding or deleting.
void TfPersonalDrepturiBanesti::b2Click() { sporuri_.Modifica(); }

void TfPersonalDrepturiBanesti::b3Click()
{
    sporuri_.Sterge(S("Doriti stergerea sporului?"));
    // After the last line is deleted, modify and delete must go grey.
    activeazaButoaneLinii();
}

void TfPersonalDrepturiBanesti::bc1Click()
{
    if (idpers() == 0)
        return;
    // The accounts follow the same steps as the allowances, with their own table, query and
    // dialog.
    conturi_.Adauga(idpers());
    activeazaButoaneLinii();
}

void TfPersonalDrepturiBanesti::bc2Click() { conturi_.Modifica(); }

void TfPersonalDrepturiBanesti::bc3Click()
{
    conturi_.Sterge(S("Doriti stergerea contului?"));
    activeazaButoaneLinii();
}

// ---- note shares ------------------------------------------------------------------------

void TfPersonalDrepturiBanesti::bn1Click()
{
    if (idpers() == 0 || !fRepartizareNote)
        return;
    // Nothing left of the 100 %: no share to add.
    const Currency ramas = TfRepartizareNote::RamasDin100(idpers(), 0);
    // With shares of 60 and 25 already given, 15 is left and becomes the dialog's maximum. The
    // test is <= and not ==, because shares that add up to more than 100 would leave a negative
    // rest.
    if (ramas <= Currency(0))
        return;
    fRepartizareNote->SetMaxim(ramas);
    TZTable* t = dm->tPersoaneNote;
    t->Append();
    // The new line is tied to the person here, before the dialog opens.
    t->FieldByName(S("idpers")).SetAsInteger(idpers());
    t->FieldByName(S("procent")).SetAsInteger(100);
    // The dialog is one shared object that remembers its last mode, so adding and modifying each
    // set the flag before showing it.
    fRepartizareNote->ModificareCota = false;
    // The line is saved through the table while the list reads a query, so the list is reopened to
    // show it. After a cancel there is nothing new to read.
    if (SalveazaDinDialog(t, [] { return fRepartizareNote->ShowModal(); }, CotaNotei))
        DeschideSporuriSiNote();
}

void TfPersonalDrepturiBanesti::bn2Click()
{
    TZQuery* lista = dm->qPersoaneNote;
    TZTable* t = dm->tPersoaneNote;
    if (!fRepartizareNote || !lista->Active() || lista->IsEmpty())
        return;
    // The list and the table are separate datasets. The table is refreshed and moved to the id
    // selected in the list, so that Edit opens that very line; if the id is no longer found,
    // nothing is changed.
    t->Refresh();
    if (!t->Locate(S("id"), {lista->FieldByName(S("id")).AsInteger()}))
        return;
    t->Edit();
    fRepartizareNote->ModificareCota = true;
    if (SalveazaDinDialog(t, [] { return fRepartizareNote->ShowModal(); }, CotaNotei))
        DeschideSporuriSiNote();
}

void TfPersonalDrepturiBanesti::bn3Click()
{
    TZQuery* lista = dm->qPersoaneNote;
    // The list is tested after the question, so an OK on an empty list deletes nothing.
    if (MessageBox(S("Stergeti?"), S("ATENTIE!"), MB_OKCANCEL) != IDOK || !lista->Active() || lista->IsEmpty())
        return;
    // The schema prefix is put into the text by arg, which replaces %1 and leaves $1 alone; the id
    // travels separately as the statement's parameter.
    dm->db->Exec(QStringLiteral("delete from %1persoane_note where id = $1").arg(dm->PrefixSchema),
                 {lista->FieldByName(S("id")).AsInteger()});
    // The delete went past the table component, so the table is refreshed and the list reopened;
    // otherwise both would keep the deleted line.
    dm->tPersoaneNote->Refresh();
    DeschideSporuriSiNote();
}
