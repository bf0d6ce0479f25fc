/*
 * Shows and saves the program's settings, which live in two places: options stored by key through
 * the Citeste and Scrie functions, and the current month's row of dm->tParametrii. The tables at
 * the top drive the work: the constructor builds a control for each entry and files it under its
 * key or column, citesteControale fills the controls and JvXPButton1Click writes them back.
 * FormShow must first put the month's row in edit or insert state; saving posts it and FormClose
 * cancels what was not posted. The list of accounting schemes is optional, and listaDeschisa_
 * tells whether its query is open.
 */
#include "settings/uConfigurari.h"

#include "components/ControaleSetari.h"
#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Functii.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Starts null; instanta_ ties it to the window being built.
TfConfigurari* fConfigurari = nullptr;
// Static, so it outlives the window: after one failed query FormShow does not ask for the scheme
// list again and shows the grid disabled.
bool TfConfigurari::ListaSchemeIndisponibila = false;

namespace settings::configurari {

// One checkbox of the first column. An ampersand in the text marks the letter that works with Alt.
struct OptiuneIni {
    const char* text;
    // Serves as the stored key, the object name and the key in BifeIni, so it must be unique;
    // renaming it loses sight of values already stored under the old name.
    const char* cheie;
    // Handed to CitesteComutator as text. The table uses both "false" and "0"/"1", so that
    // function has to understand both forms.
    const char* implicit;  // this window's own default
    // Where saving puts the new value for the running program. Null marks an option that is only
    // stored, and saving has to test for it.
    bool OptiuniProgram::*membru;
};

// The order here is the order on screen, and FormShow puts the focus on entry 0, so the table may
// not be empty.
const OptiuneIni kOptiuniIni[] = {
    {"Detaliez &sporurire si retinerile pe statul de lichidare", "DetaliiStat", "false", &OptiuniProgram::DetaliiStat},
    {"Detaliez sporurire si retinerile pe &fluturasul de lichidare", "DetaliiFluturas", "false",
     &OptiuniProgram::DetaliiFluturas},
    {"Afisez data si &ora pe liste", "DataPeListe", "false", &OptiuniProgram::DataPeListe},
    {"Acord stimulente in avans", "StimulenteAvans", "false", &OptiuniProgram::StimulenteAvans},
    {"Acord prime in avans", "PrimeAvans", "false", &OptiuniProgram::PrimeAvans},
    {"Atentionare cand pontajul este necorelat", "Atentionare", "1", &OptiuniProgram::Atentionare},
    {"Fluturasi in format pentru autoimprimat", "FluturasImprimat", "0", &OptiuniProgram::FluturasImprimat},
    {"Declaratie de somaj fara sume nule", "DeclaratieSomajSumeNule", "0", &OptiuniProgram::DeclaratieSomajSumeNule},
    {"Calcul net -> brut fara concedii si absente", "NetBrutFaraConcedii", "0", &OptiuniProgram::NetBrutFaraConcedii},
    {"Initializare automata a pontajului ", "InitializarePontaj", "1", &OptiuniProgram::InitializarePontaj},
    {"Cumulez pe CNP in declaratia somaj", "AsiguratUnicLaSomaj", "0", &OptiuniProgram::AsiguratUnicLaSomaj},
    {"Permit adaos negativ", "AdaosNegativ", "0", &OptiuniProgram::AdaosNegativ},
    {"Pune in anexa 2a) plecatii in luna fara sume", "PunePlecatiInZero", "0", &OptiuniProgram::PunePlecatiInZero},
    {"Afiseaza salariul de incadrare pe statul de avas", "tarifar_pe_avans", "0", nullptr},
    {"Culeg sume nete la conventii", "culegSumeNete", "0", nullptr},
};

// One pair of radio buttons over a boolean column: primul stands for false and alDoilea for true.
// Choosing "Salariul de baza" in the first group stores suplimlabaza = true.
struct GrupParametri {
    const char* titlu;
    const char* primul;
    const char* alDoilea;
    const char* coloana;
};

// Titles may repeat but columns may not, since the column is the key in RadioParametri: two groups
// are titled " Calcul ore suplimentare la ", one for suplimlabaza and one for suplimlamedie.
const GrupParametri kGrupuri[] = {
    {" Calcul ore suplimentare la ", "Salariul de incadrare", "Salariul de baza", "suplimlabaza"},
    {" Calcul ore de noapte la ", "Salariul de incadrare", "Salariul de baza", "noaptelabaza"},
    {" Calcul ore Smb/Dum la ", "Salariul de incadrare", "Salariul de baza", "sdlabaza"},
    {" Calcul ore suplimentare la ", "la norma lunii", "la norma medie", "suplimlamedie"},
    {" Calcul ore noapte", "la norma lunii", "la norma medie", "noaptelamedie"},
    {" Calcul ore Smb/Dum la ", "la norma lunii", "la norma medie", "sdlamedie"},
    {" Calcul concediu de odihna ",
     "Conform Codului Muncii (diferit pe personal contractual si pe functionari publici)",
     "La salariul de baza pentru toti salariatii", "colasalariuldinluna"},
    {" Calcul concediu de medical", "Media de calcul pe ultimele 6 luni intregi (cu imprumut din luna a 7-a)",
     "Media de calcul pe ultimele 6 luni", "medie_cm_fara_imprumut"},
};

// Caption and boolean column of tParametrii. Two columns are named again further down:
// impozit_la_cadou, which gets the limit field beside it, and limitaresporuri, which saving may
// force to false. Rename them in both places.
const std::pair<const char*, const char*> kBifeParametri[] = {
    {"Acord automat prima de vacanta ", "vacantaautomat"},
    {"Nota contabila defalcata pe tipuri", "notedefalcate"},
    {"Acord fara regie", "acord"},
    {"Stat cu total brut zero (fara sume realizate)", "statinzero"},
    {"Stat avans cu suma zero (fara avans)", "statavansinzero"},
    {"Orele nemotivate anuleaza spor vechime", "nemotivate_taie_vechime"},
    {"Penalizarile diminueaza salariul de incadrare", "diminuari"},
    {"Penalizarile limitate la minim pe economie", "diminuarilimitate"},
    {"Cas la tichetele cadou (C)", "cas_la_cadou"},
    {"Impozit la tichete cadou la sume peste ", "impozit_la_cadou"},
    {"Intarzierile penalizeaza salariul pe zi", "intarzieri_penalizate"},
    {"Sanatate unitate pentru participare la profit?", "sanatate_profit"},
    {"Trec CO pe avans (invatamant)", "trec_co_pe_avans"},
    {"Rest de plata intotdeauna pozitiv (debit luna urmatoare)", "restplata_pozitiv"},
    {"Calculez ore suplimentare la salariul de baza din Dec. 2009", "suplimlabaza2009"},
    {"Calculez ore Smb/Dum la salariul de baza din Dec. 2009", "sdlabaza2009"},
    {"Calculez ore noapte la salariul de baza din Dec. 2009", "noaptelabaza2009"},
    {"Calculez garzi la salariul de baza din Dec. 2009", "garda_la2009"},
    {"Limitare sporuri la 30% din baza 2009", "limitaresporuri"},
    {"Participarea salariatilor la profit cu toate contributiile sociale", "participare"},
    {"Nu retin FAMBP pentru indemnizatii CAR", "indemnizatiifarafambp"},
    {"Folosesc sectii la conventii", "folosescsectiiconventii"},
    {"Retin si contributii sociale la diferenta de diurna", "contributii_la_diurna"},
};

// The array keeps the order of the captions, and alegere and alege rely on it: index 0 is primul,
// 1 is alDoilea. Both buttons are children of their own group box, so Qt's automatic exclusion
// stays within the pair.
std::array<QRadioButton*, 2> grupRadio(QWidget* parinte, QLayout* unde, const QString& titlu, const QString& primul,
                                       const QString& alDoilea)
{
    auto* g = new QGroupBox(titlu, parinte);
    auto* l = new QVBoxLayout(g);
    std::array<QRadioButton*, 2> r{new QRadioButton(primul, g), new QRadioButton(alDoilea, g)};
    l->addWidget(r[0]);
    l->addWidget(r[1]);
    SagetiInGrup({r[0], r[1]});
    unde->addWidget(g);
    return r;
}

// -1 means that neither button is checked, which saving takes as "leave the stored value alone".
int alegere(const std::array<QRadioButton*, 2>& r) { return r[0]->isChecked() ? 0 : r[1]->isChecked() ? 1 : -1; }

void alege(const std::array<QRadioButton*, 2>& r, int index)
{
    // None checked for a value the group does not offer.
    for (QRadioButton* b : r)
        b->setAutoExclusive(false);
    // Exclusion has to be off at this point: Qt refuses to uncheck the checked button of an
    // exclusive group. With index 2 both end up unchecked, and alegere then gives -1.
    r[0]->setChecked(index == 0);
    r[1]->setChecked(index == 1);
    for (QRadioButton* b : r)
        b->setAutoExclusive(true);
}

TZTable* parametri() { return dm->tParametrii; }

// What a 1366 x 768 screen leaves for a window under its title bar.
constexpr int kInaltimeMaxima = 700;

}  // namespace settings::configurari

using namespace settings;

// Only builds and connects the controls; their values come in FormShow, once the month's row is
// known.
TfConfigurari::TfConfigurari(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fConfigurari")), instanta_(fConfigurari, this)
{
    SetCaption(QStringLiteral("Configurari"));
    KeyPreview = true;
    auto* exterior = new QVBoxLayout(this);
    // The options scroll on a small screen; the buttons stay in sight.
    zonaOptiuni = new QScrollArea(this);
    zonaOptiuni->setObjectName(QStringLiteral("zonaOptiuni"));
    zonaOptiuni->setFrameShape(QFrame::NoFrame);
    zonaOptiuni->setWidgetResizable(true);
    zonaOptiuni->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    exterior->addWidget(zonaOptiuni, 1);
    auto* optiuni = new QWidget(zonaOptiuni);
    auto* coloane = new QHBoxLayout(optiuni);
    coloane->setContentsMargins(0, 0, 0, 0);

    auto* statie = new QVBoxLayout;
    coloane->addLayout(statie);
    for (const configurari::OptiuneIni& o : configurari::kOptiuniIni) {
        // Adding the box to a layout that sits under optiuni makes optiuni its parent, whatever
        // the constructor was given, so it scrolls with the rest.
        auto* b = new QCheckBox(QString::fromLatin1(o.text), this);
        b->setObjectName(QString::fromLatin1(o.cheie));
        statie->addWidget(b);
        BifeIni.insert(QString::fromLatin1(o.cheie), b);
    }
    sortareSelectie = configurari::grupRadio(this, statie, QStringLiteral(" Sortare liste selectie dupa "), QStringLiteral("Nume"),
                                QStringLiteral("Cod ordine"));
    sortareListe = configurari::grupRadio(this, statie, QStringLiteral(" Sortare rapoarte dupa "), QStringLiteral("Nume"),
                             QStringLiteral("Cod ordine"));
    statie->addWidget(new QLabel(QStringLiteral("Salariul 13 se calculeaza la"), this));
    sal13 = new QComboBox(this);
    sal13->setObjectName(QStringLiteral("sal13"));
    // The index itself is what gets stored as Sal13, so the items may not be reordered: 2 must
    // remain "Venitul brut".
    sal13->addItems({QStringLiteral("Sal. baza integral"), QStringLiteral("Sal. incadrare"),
                     QStringLiteral("Venitul brut"), QStringLiteral("Sal. baza lucrat")});
    statie->addWidget(sal13);
    statie->addWidget(new QLabel(QStringLiteral("Schema contabilitate"), this));
    scheme = new TDBGrid(this, this, QStringLiteral("scheme"));
    scheme->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    scheme->SetDataSource(dm->sqManevra);
    scheme->SetColumns({TColumn{QStringLiteral("nume"), QStringLiteral("Schema contabilitate"), 200}});
    statie->addWidget(scheme);
    descarcActualizarile = new QCheckBox(QStringLiteral("Descarca automat actualizarile de pe internet"), this);
    statie->addWidget(descarcActualizarile);

    auto* grupuri = new QVBoxLayout;
    coloane->addLayout(grupuri);
    for (const configurari::GrupParametri& g : configurari::kGrupuri)
        RadioParametri.insert(QString::fromLatin1(g.coloana),
                              configurari::grupRadio(this, grupuri, QString::fromLatin1(g.titlu), QString::fromLatin1(g.primul),
                                        QString::fromLatin1(g.alDoilea)));
    // Shows Da or Nu but holds "true" or "false". nume is both the object name and the column.
    // These combos are bound to sParametrii, so unlike the checkboxes they need no copying in
    // citesteControale or on saving.
    auto lista = [this, grupuri](const char* nume, const char* eticheta) {
        grupuri->addWidget(new QLabel(QString::fromLatin1(eticheta), this));
        auto* l = new TDBComboBox(this, this, QString::fromLatin1(nume));
        l->SetItems({QStringLiteral("Da"), QStringLiteral("Nu")});
        l->SetValues({QStringLiteral("true"), QStringLiteral("false")});
        l->SetDataSource(dm->sParametrii);
        l->SetDataField(QString::fromLatin1(nume));
        grupuri->addWidget(l);
        return l;
    };
    pastrareavans = lista("pastrareavans", "Pastrez avans la deschidere luna");
    pastrezpensii = lista("pastrezpensii", "Pastrez sume pensii ocupationale la deschidere luna");

    auto* bife = new QGridLayout;
    coloane->addLayout(bife);
    int rand = 0;
    for (const auto& [text, coloana] : configurari::kBifeParametri) {
        auto* b = new QCheckBox(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(coloana));
        bife->addWidget(b, rand, 0);
        BifeParametri.insert(QString::fromLatin1(coloana), b);
        // The limit edit is tied to this one column by name and shares its grid row, so rand still
        // advances by one.
        if (QLatin1String(coloana) == QLatin1String("impozit_la_cadou")) {
            limita_impozit_tichete = new TDBEdit(this, this, QStringLiteral("limita_impozit_tichete"));
            limita_impozit_tichete->SetDataSource(dm->sParametrii);
            limita_impozit_tichete->SetDataField(QStringLiteral("limita_impozit_tichete"));
            // The upper bound has nine digits and so fits in an int, the type the limit is saved
            // as.
            limita_impozit_tichete->setValidator(new QIntValidator(0, 999999999, limita_impozit_tichete));
            limita_impozit_tichete->setFixedWidth(90);
            // The limit follows its box on the same line, within the column.
            auto* cuLimita = new QHBoxLayout;
            // The box already occupies this cell; it comes out first so that the nested layout can
            // take the cell with both controls.
            bife->removeWidget(b);
            cuLimita->addWidget(b);
            cuLimita->addWidget(limita_impozit_tichete);
            cuLimita->addStretch();
            bife->addLayout(cuLimita, rand, 0);
        }
        ++rand;
    }

    auto* butoane = new QHBoxLayout;
    JvXPButton1 = ButonSetari(this, QStringLiteral("JvXPButton1"), QStringLiteral("&De acord"));
    JvXPButton2 = ButonSetari(this, QStringLiteral("JvXPButton2"), QStringLiteral("Re&nunta"));
    JvXPButton3 = ButonSetari(this, QStringLiteral("JvXPButton3"), QStringLiteral("Directoare Cumul"));
    for (QPushButton* b : {JvXPButton3, JvXPButton1, JvXPButton2})
        butoane->addWidget(b);
    exterior->addLayout(butoane);
    // Handed over only when its layouts are filled: QScrollArea wants the layout in place before
    // setWidget, and it owns the widget from then on.
    zonaOptiuni->setWidget(optiuni);
    // What the clerk ticks and chooses is kept only by "De acord".
    HoldsTyping({optiuni});
    const QSize continut = optiuni->sizeHint();
    // With the horizontal bar switched off, columns wider than the area could not be reached, so
    // the minimum covers the content and the vertical bar.
    zonaOptiuni->setMinimumWidth(continut.width() + zonaOptiuni->verticalScrollBar()->sizeHint().width());
    // Content 500 high gives a window of 560; content 900 high would give 960 and is held to 700,
    // and the options scroll.
    resize(continut.width() + 40, qMin(continut.height() + 60, configurari::kInaltimeMaxima));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));
}

// Puts tParametrii on the current month's row in edit state, or appends a row with that month and
// year if there is none. Nothing is stored yet: the row waits for JvXPButton1Click to post it or
// for FormClose to cancel it.
void TfConfigurari::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* p = configurari::parametri();
    if (!p->Active())
        p->Open();
    if (p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent})) {
        p->Edit();
    } else {
        p->Append();
        p->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
        p->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    }
    // Cleared on each showing, so that an earlier success does not count for this one.
    listaDeschisa_ = false;
    if (!ListaSchemeIndisponibila) {
        TZQuery* q = dm->qManevra;
        // A scheme list that cannot be read is no error for the window: the grid is disabled and
        // the other settings still work.
        try {
            q->Close();
            q->SQL.SetText(QStringLiteral("select nume from scheme_contabilitate"));
            q->Open();
            // Set only after Open has returned, so true means that qManevra holds the list and
            // that FormClose has to close it.
            listaDeschisa_ = true;
        } catch (const Exception&) {
            ListaSchemeIndisponibila = true;
        }
    }
    scheme->setEnabled(!ListaSchemeIndisponibila);
    // Has to follow the positioning above, because it reads the fields of the current row and
    // looks for the scheme in the opened list.
    citesteControale();
    BifeIni.value(QString::fromLatin1(configurari::kOptiuniIni[0].cheie))->setFocus();
}

// Fills the controls that are not bound to data; the two Da/Nu combos and the limit edit follow
// the row by themselves.
void TfConfigurari::citesteControale()
{
    for (const configurari::OptiuneIni& o : configurari::kOptiuniIni)
        BifeIni.value(QString::fromLatin1(o.cheie))
            ->setChecked(CitesteComutator(QString::fromLatin1(o.cheie), QString::fromLatin1(o.implicit)));
    configurari::alege(sortareSelectie, CitesteConfigurareInt(QStringLiteral("sortareselectie"), QStringLiteral("1")));
    configurari::alege(sortareListe, CitesteConfigurareInt(QStringLiteral("sortareliste"), QStringLiteral("1")));
    const int s13 = CitesteConfigurareInt(QStringLiteral("Sal13"), QStringLiteral("0"));
    // A stored number outside the list selects nothing: 7 with four items gives -1.
    sal13->setCurrentIndex(s13 >= 0 && s13 < sal13->count() ? s13 : -1);

    AsiguraDescarcActualizarile(RadacinaSetari);
    descarcActualizarile->setChecked(CitesteDescarcActualizarile(RadacinaSetari) != 0);

    const TZTable* p = configurari::parametri();
    // True selects the second button, the same mapping that saving uses in reverse.
    for (auto it = RadioParametri.cbegin(); it != RadioParametri.cend(); ++it)
        configurari::alege(it.value(), p->FieldByName(it.key()).AsBoolean() ? 1 : 0);
    for (auto it = BifeParametri.cbegin(); it != BifeParametri.cend(); ++it)
        it.value()->setChecked(p->FieldByName(it.key()).AsBoolean());

    // Saving stores the name of the row the grid stands on, so the cursor is moved to the stored
    // scheme first.
    if (listaDeschisa_)
        dm->qManevra->Locate(QStringLiteral("nume"),
                             {CitesteConfigurare(QStringLiteral("schemacontabilitate"), QString())});
}

// KeyPreview, set in the constructor, brings keys here before the focused control gets them. Esc
// takes the same way out as the Renunta button.
void TfConfigurari::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        JvXPButton2Click();
    }
}

// Saves in a set order: the running options in dm, the stored settings, the month's row, and then
// the query that is rebuilt after them. mrOk comes last, so an exception on the way leaves the
// window open, with the earlier steps already done.
void TfConfigurari::JvXPButton1Click()
{
    // Into dm first, so that they take effect at once.
    for (const configurari::OptiuneIni& o : configurari::kOptiuniIni)
        if (o.membru)
            static_cast<OptiuniProgram&>(*dm).*o.membru = BifeIni.value(QString::fromLatin1(o.cheie))->isChecked();
    // A stored order the groups do not offer (2, by marca) stays as it is.
    const int selectie = configurari::alegere(sortareSelectie), liste = configurari::alegere(sortareListe);
    if (selectie >= 0)
        dm->SortareSelectie = uint8_t(selectie);
    if (liste >= 0)
        dm->SortareListe = uint8_t(liste);

    for (const configurari::OptiuneIni& o : configurari::kOptiuniIni)
        ScrieComutator(QString::fromLatin1(o.cheie), BifeIni.value(QString::fromLatin1(o.cheie))->isChecked());
    if (selectie >= 0)
        ScrieConfigurare(QStringLiteral("sortareselectie"), QString::number(selectie));
    if (liste >= 0)
        ScrieConfigurare(QStringLiteral("sortareliste"), QString::number(liste));
    const int s13 = sal13->currentIndex();
    // The last item and no selection are both written as 3: index 1 gives 1, while 3 and -1 give
    // 3.
    ScrieConfigurare(QStringLiteral("Sal13"), QString::number(s13 >= 0 && s13 <= 2 ? s13 : 3));
    // An empty list has no current name to store, so the setting keeps its old value.
    if (listaDeschisa_ && !dm->qManevra->IsEmpty())
        ScrieConfigurare(QStringLiteral("schemacontabilitate"),
                         dm->qManevra->FieldByName(QStringLiteral("nume")).AsString());

    ScrieDescarcActualizarile(RadacinaSetari, descarcActualizarile->isChecked() ? 1 : 0);

    // Reads dm->SortareSelectie rather than selectie, which is -1 when neither button is checked.
    // 0 sorts by nume and any other value, such as a kept 2, by ordine.
    const QString ordine = dm->SortareSelectie == 0 ? QStringLiteral("nume") : QStringLiteral("ordine");
    dm->tPersonal->SetSortedFields(ordine);

    TZTable* p = configurari::parametri();
    // Fields cannot be set while browsing. Only that state is changed, so a new month's row stays
    // an insert.
    if (p->State() == dsBrowse)
        p->Edit();
    // Brings the text still waiting in the bound controls into the record; the limit is read from
    // there further down. The values set after this call are the ones that stand.
    p->UpdateRecord();
    for (auto it = RadioParametri.cbegin(); it != RadioParametri.cend(); ++it)
        p->FieldByName(it.key()).SetAsBoolean(it.value()[1]->isChecked());
    for (auto it = BifeParametri.cbegin(); it != BifeParametri.cend(); ++it)
        p->FieldByName(it.key()).SetAsBoolean(it.value()->isChecked());
    // Must follow the loop above, which has just written the checkbox: with tipsalarizare 1 the
    // limit on bonuses is saved as false even when ticked.
    if (p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() == 1)
        p->FieldByName(QStringLiteral("limitaresporuri")).SetAsBoolean(false);
    TField& limita = p->FieldByName(QStringLiteral("limita_impozit_tichete"));
    // Goes through text so that blanks are dropped before the number is read: " 150 " becomes 150.
    limita.SetAsInteger(TextLaInt(limita.AsString().trimmed()));
    p->Post();

    // Rebuilt after the post, so that the text and the rows it fetches can take up the new
    // settings. The query is closed while its SQL is replaced.
    TZQuery* q = dm->qSalarizare;
    q->Close();
    q->SQL.SetText(TextSalarizareLuna());
    dm->tPersonal->SetSortedFields(ordine);
    q->Open();
    SetModalResult(mrOk);
}

// Nothing to undo here: the unbound controls have not been written anywhere, and FormClose cancels
// the month's row.
void TfConfigurari::JvXPButton2Click() { Close(); }

void TfConfigurari::JvXPButton3Click()
{
    // The directories window may not exist, in which case the pointer is null and only the table
    // is read again.
    if (fDirectoareCumul)
        fDirectoareCumul->ShowModal();
    // Closing and opening reads the rows afresh, since the modal window may have changed them.
    dm->tDirectoare->Close();
    dm->tDirectoare->Open();
}

// Runs after a successful save too; the post has then left the table browsing, where Cancel does
// nothing.
void TfConfigurari::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // However the window is left, the month's parameters not saved go back
    // to what is stored: a row left in edit would be written by the next
    // window that posts it.
    if (TZTable* p = configurari::parametri(); p->Active())
        p->Cancel();
    // Closes the query only if this window opened it. A failure to close is dropped because the
    // window is leaving anyway, and the flag is cleared in both cases.
    if (listaDeschisa_) {
        try {
            dm->qManevra->Close();
        } catch (const Exception&) {
        }
        listaDeschisa_ = false;
    }
}
