/*
 * Keeps the people paid under agreements, their sums of the month and their sections, and prints a
 * statement or payslips. Tfdda works on two linked tables: tdda holds the person and tsdda his row
 * of a month, and laRandulLunii brings the second after the first. One of its three panels, list,
 * person or month, is enabled at a time, and an edit ends by Post or Cancel and then modRasfoire.
 * NetConventie is the gross-to-net formula that the search for a gross runs on. Listeaza fills
 * qManevra for both reports, so CreeazaFerestreleConventii has to run first.
 */
#include "payitems/Conventii.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "payitems/Comune.h"
#include "payitems/FerestrePlati.h"
#include "payitems/RaportLista.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "rules/Exact.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/Ecrane.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace payitems;

TqrStatSume* qrStat_dda = nullptr;
TqrFlut_dda* qrFlut_dda = nullptr;

// ---- the net of an agreement ----

namespace {

// One contribution in whole lei, 0 when the person does not pay it. If Contributie gives 0 for a
// base of 40 at 0.5 % (0.2 lei), 1 is taken; a rate of 0 or a base of 0 or less keeps its own
// result.
int64_t contributieConventie(int64_t baza, Currency procent, bool plateste)
{
    if (!plateste)
        return 0;
    const int64_t c = Contributie(baza, procent);
    // At least 1 leu on a base above 0, as the statement takes it.
    return c == 0 && baza > 0 && procent > Currency() ? 1 : c;
}

}  // namespace

// With G 1000, a deduction of 20 %, rates of 1, 10 and 4 % all paid and a high ceiling, B is 800
// and the contributions are 8, 80 and 32. At 16 % tax the net is 1000 - 120 - 160 = 720.
int64_t payitems::NetConventie(const DateConventie& d, int64_t G)
{
    const int64_t deducere = Contributie(G, Currency(d.deducere));
    // The contributions are taken on the gross less the deduction, but on no more than five times
    // salMediu. With a salMediu of 0 the base cannot rise above 0, and a gross of any size then
    // bears no contribution.
    const int64_t B = std::min(G - deducere, 5 * d.salMediu);
    const int64_t U = contributieConventie(B, d.procentSomaj, d.somaj);
    const int64_t C = contributieConventie(B, d.procentCas, d.pensie);
    const int64_t H = contributieConventie(B, d.procentCass, d.sanatate);
    // From 2012 on, and only at the 10 % rate, the contributions come off before the tax is taken.
    // In the example above T is then 880, the tax 88 and the net 792; in other cases the tax falls
    // on the whole gross.
    const int64_t T = d.anul >= 2012 && d.procentImpozit == 10 ? G - U - C - H : G;
    return G - U - C - H - Contributie(T, Currency(d.procentImpozit));
}

RezultatNetBrut payitems::BrutConventie(const DateConventie& d, int64_t net)
{
    // The search calls NetConventie itself, so there is no inverse formula to keep in step: a
    // change to the rounding or the ceiling there reaches this direction too. The result carries a
    // gasit flag, to be read before brut is used.
    return CautaBrutDupa([&d](int64_t G) { return NetConventie(d, G); }, net, 2 * net, 5000);
}

// ---- the reports ----

namespace {

// The columns of the statement: heading, expression, width, expression of the total, alignment and
// name. The widths add up to 48 + 27 + 9 × 17 + 25 = 253, so a new column has to find its room
// among the others.
std::vector<TqrStatSume::Coloana> coloaneStatDda()
{
    std::vector<TqrStatSume::Coloana> v = {
        {QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 48, {}, taLeftJustify,
         QStringLiteral("nume")},
        {QStringLiteral("CNP"), QStringLiteral("cnp"), 27, {}, taLeftJustify, QStringLiteral("cnp")}};
    // Each pair is a heading and a field of calcul_stat_dda, the function Listeaza selects from; a
    // field renamed there has to be renamed here and in the payslip.
    const char* const sume[][2] = {{"Venit brut", "venit"},  {"Deduceri", "sumadeducere"}, {"Somaj", "somaj"},
                                   {"Pensie", "cas"},        {"Sanatate", "cass"},         {"Impozit", "impozit"},
                                   {"Venit net", "salnet"},  {"Suma pe card", "suma_card"}, {"Rest casierie", "restplata"}};
    for (const auto& s : sume) {
        const QString c = QString::fromLatin1(s[1]);
        // The same field name gives the cell, its total, such as SUM(venit), and the name of the
        // column. Columns without a total expression pass an empty one.
        v.push_back({QString::fromLatin1(s[0]), c, 17, QStringLiteral("SUM(%1)").arg(c), taRightJustify, c});
    }
    v.push_back({QStringLiteral("Semnatura"), QStringLiteral("'...................'"), 25, {}, taCenter,
                 QStringLiteral("semnatura")});
    return v;
}

}  // namespace

// The whole payslip is one detail band, so each row of qManevra prints one. A4 upright less two
// margins of 12.7 leaves 271.6 of height, which holds four bands of 62.
TqrFlut_dda::TqrFlut_dda() : TQuickRep(nullptr, QStringLiteral("qrFlut_dda"))
{
    PaperSize = A4;
    Orientation = poPortrait;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    const double latime = BandWidth();
    TQRBand* d = Banda(this, rbDetail, QStringLiteral("Detaliu"), 62);
    Eticheta(d, QStringLiteral("lNume"), QStringLiteral("Nume si prenume"), 0, 1, 8, true);
    Expresie(d, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), 0, 6, 58, taLeftJustify, 8);
    const char* const sume[][2] = {{"Venit brut", "venit"}, {"Deduceri", "sumadeducere"}, {"Somaj", "somaj"},
                                   {"Pensie", "cas"},       {"Sanatate", "cass"},         {"Impozit", "impozit"},
                                   {"Venit net", "salnet"}};
    // The seven sums share the width to the right of the name: (184.6 - 60) / 7 is about 17.8 for
    // each, with 1 left free between neighbours.
    const double lat = (latime - 60) / 7;
    double x = 60;
    for (const auto& s : sume) {
        const QString c = QString::fromLatin1(s[1]);
        TQRLabel* l = Eticheta(d, QStringLiteral("l_") + c, QString::fromLatin1(s[0]), x, 1, 8, true, taRightJustify);
        // With AutoSize on, the label would shrink to its text and its right edge would not line
        // up with the sum printed under it; so it is turned off before the width is set.
        l->AutoSize = false;
        l->Width = lat - 1;
        Expresie(d, c, c, x, 6, lat - 1, taRightJustify, 8);
        x += lat;
    }
    Eticheta(d, QStringLiteral("lCnp"), QStringLiteral("CNP"), 0, 12, 8, true);
    Expresie(d, QStringLiteral("cnp"), QStringLiteral("cnp"), 10, 12, 40, taLeftJustify, 8);
    TQRLabel* card = Eticheta(d, QStringLiteral("lCard"), QStringLiteral("Suma virata pe card"), latime - 75, 12, 8, true);
    card->AutoSize = false;
    card->Width = 45;
    Expresie(d, QStringLiteral("suma_card"), QStringLiteral("suma_card"), latime - 30, 12, 30, taRightJustify, 8);
    LinieOrizontala(d, QStringLiteral("linie1"), 0, 17, latime);
    numefirma = Eticheta(d, QStringLiteral("numefirma"), QString(), 0, 18.5, 9, true);
    QRLabel2 = EtichetaCentrata(d, QStringLiteral("QRLabel2"), QString(), 18.5, 9);
    TQRLabel* semn = Eticheta(d, QStringLiteral("lSemnatura"), QStringLiteral("Semnatura ............................"),
                              latime - 62, 18.5, 8, true, taRightJustify);
    semn->AutoSize = false;
    semn->Width = 62;
    LinieOrizontala(d, QStringLiteral("linie2"), 0, 24, latime);
    const EticheteSemnaturi s = BlocSemnaturi(d, QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), 0, 26);
    certifica = s.certifica;
    S1 = s.l1;
    S2 = s.l2;
    S3 = s.l3;
    // Every payslip carries the signatures.
    d->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(S1, S2, S3, certifica, 90, SursaCertificare::FisierTextStat, TestCertificare::NeGol);
    };
    // The cutting line lies under the signatures and inside the band, so it is repeated with each
    // payslip.
    LinieDecupare(d, 55.5);
}

// ---- the screen ----

namespace {

// The position in this list is what the database keeps: `tip` is the index plus 1, so the first
// text is 1. Changing the order would change the meaning of stored rows, and a new text also needs
// the loop in the Tfdda constructor to go further.
const char* const kTipuriVenit[] = {
    "Conventi cod civil",
    "Venituri din Drepturi de autor",
    "Venituri din act. de expertiza contabila si tehnica, judiciara si extrajudiciara",
    "Venituri in regim de retinere la sursa din act. agricole",
    "Venituri din asociere cu o persoana juridica",
    "Venituri din asocierile fara personalitate juridica",
};

// Builds a group of radio buttons in which the id of a button is the very value stored in the
// field, so reading and writing need no table between them. The buttons fill row after row: with 3
// columns, the fifth (k = 4) goes to row 1, column 1, counting from 0.
QGroupBox* grupRadio(QWidget* parent, const QString& titlu, QButtonGroup*& grup,
                     const std::vector<std::pair<const char*, int>>& optiuni, int coloane)
{
    auto* g = new QGroupBox(titlu, parent);
    auto* l = new QGridLayout(g);
    grup = new QButtonGroup(g);
    int k = 0;
    for (const auto& [text, valoare] : optiuni) {
        auto* r = new QRadioButton(QString::fromLatin1(text), g);
        grup->addButton(r, valoare);
        l->addWidget(r, k / coloane, k % coloane);
        ++k;
    }
    return g;
}

// True while a row is being changed or added. Writing a field or calling Post needs one of these
// states, so the handlers ask this first.
bool esteEditat(TDataSet* t) { return t->State() == dsEdit || t->State() == dsInsert; }

}  // namespace

// Builds the three panels and ties their controls to the data sources of dm, which must exist by
// now. The person's controls use sdda and those of the month ssdda. Tables are opened later, in
// FormShow, so nothing here may read a row.
Tfdda::Tfdda(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fdda")), instanta_(fdda, this)
{
    SetCaption(QStringLiteral("Conventii Cod Civil si Drepturi de Autor"));
    KeyPreview = true;
    resize(1000, 640);
    auto* v = new QVBoxLayout(this);
    Panel2 = new QWidget(this);
    auto* v2 = new QVBoxLayout(Panel2);
    v2->setContentsMargins(0, 0, 0, 0);
    dbg = new QuenorGrid(Panel2, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sdda);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 200),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 200),
                     TColumn(QStringLiteral("cnp"), QStringLiteral("CNP"), 140)});
    v2->addWidget(dbg, 1);
    Panel4 = new QWidget(Panel2);
    auto* h4 = new QHBoxLayout(Panel4);
    h4->setContentsMargins(0, 0, 0, 0);
    auto buton = [this](QWidget* p, QBoxLayout* l, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), p);
        l->addWidget(b);
        return b;
    };
    b1 = buton(Panel4, h4, "Adauga persoana (Ins)");
    b2 = buton(Panel4, h4, "Modifica date persoana");
    b3 = buton(Panel4, h4, "Sterge persoana (Del)");
    b4 = buton(Panel4, h4, "Modifica zile si sume (Enter)");
    JvXPButton1 = buton(Panel4, h4, "&Listeaza stat");
    JvXPButton3 = buton(Panel4, h4, "&Listeaza fluturas");
    JvXPButton2 = buton(Panel4, h4, "Inchide");
    WayOut(JvXPButton2);
    v2->addWidget(Panel4);
    v->addWidget(Panel2, 1);

    auto* jos = new QHBoxLayout;
    v->addLayout(jos);
    Panel1 = new QWidget(this);
    auto* f1 = new QFormLayout(Panel1);
    auto edit = [this](QWidget* p, QFormLayout* f, TDataSource* s, const char* eticheta, const char* camp, const char* nume) {
        auto* e = new TDBEdit(p, this, QString::fromLatin1(nume));
        e->SetDataSource(s);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromLatin1(eticheta), e);
        return e;
    };
    DBEdit1 = edit(Panel1, f1, dm->sdda, "Nume", "nume", "DBEdit1");
    DBEdit2 = edit(Panel1, f1, dm->sdda, "Prenume", "prenume", "DBEdit2");
    DBEdit3 = edit(Panel1, f1, dm->sdda, "CNP", "cnp", "DBEdit3");
    JvDBComboBox1 = new TDBComboBox(Panel1, this, QStringLiteral("JvDBComboBox1"));
    JvDBComboBox1->SetDataSource(dm->sdda);
    JvDBComboBox1->SetDataField(QStringLiteral("idsectie"));
    f1->addRow(QStringLiteral("Sectia"), JvDBComboBox1);
    JvDBComboBox3 = new TDBComboBox(Panel1, this, QStringLiteral("JvDBComboBox3"));
    QStringList tipuri, valoriTip;
    // The stored values run from "1" to "6", beside the texts of the same position.
    for (int k = 0; k < 6; ++k) {
        tipuri << QString::fromLatin1(kTipuriVenit[k]);
        valoriTip << QString::number(k + 1);
    }
    JvDBComboBox3->SetItems(tipuri);
    JvDBComboBox3->SetValues(valoriTip);
    JvDBComboBox3->SetDataSource(dm->sdda);
    JvDBComboBox3->SetDataField(QStringLiteral("tip"));
    f1->addRow(QStringLiteral("Tip venit"), JvDBComboBox3);
    DBEdit6 = edit(Panel1, f1, dm->sdda, "Data angajarii", "dataangajarii", "DBEdit6");
    auto bifa = [this](const char* text, const char* camp, const char* nume) {
        auto* c = new TDBCheckBox(Panel1, this, QString::fromLatin1(nume));
        c->setText(QString::fromLatin1(text));
        c->SetDataSource(dm->sdda);
        c->SetDataField(QString::fromLatin1(camp));
        return c;
    };
    DBCheckBox1 = bifa("Plateste somaj", "platestesomaj", "DBCheckBox1");
    DBCheckBox2 = bifa("Plateste cas", "platestepensie", "DBCheckBox2");
    DBCheckBox3 = bifa("Plateste sanatate plafonta la", "platestesanatate", "DBCheckBox3");
    JvDBComboBox2 = new TDBComboBox(Panel1, this, QStringLiteral("JvDBComboBox2"));
    JvDBComboBox2->SetItems({QStringLiteral("nepafonata"), QStringLiteral("salariul minim"),
                             QStringLiteral("o treime din salariul minim")});
    JvDBComboBox2->SetValues({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    JvDBComboBox2->SetDataSource(dm->sdda);
    JvDBComboBox2->SetDataField(QStringLiteral("plafon_sanatate"));
    auto* bife = new QHBoxLayout;
    bife->addWidget(DBCheckBox1);
    bife->addWidget(DBCheckBox2);
    bife->addWidget(DBCheckBox3);
    bife->addWidget(JvDBComboBox2, 1);
    f1->addRow(bife);
    DBRadioGroup1 = grupRadio(Panel1, QStringLiteral("Deducere"), deducere_,
                              {{"fara deducere", 0}, {"deducere 20%", 20}, {"deducere 25%", 25}}, 3);
    DBRadioGroup2 = grupRadio(Panel1, QStringLiteral("Impozit"), impozit_,
                              {{"fara imp.", 0}, {"2%", 2}, {"3%", 3}, {"10%", 10}, {"16%", 16}}, 5);
    f1->addRow(DBRadioGroup1);
    f1->addRow(DBRadioGroup2);
    // A choice goes into the person's row as the clerk's typing, as a field
    // over the row would write it.
    auto scrieGrup = [](QButtonGroup* g, const char* camp) {
        auto* inRand = new TFieldDataLink(g);
        inRand->SetDataSource(dm->sdda);
        inRand->SetFieldName(QString::fromLatin1(camp));
        // idClicked comes from a click and not from setChecked, so when citesteGrupuri shows a
        // row's values nothing is written back into that row.
        QObject::connect(g, &QButtonGroup::idClicked, g, Guarded([camp, inRand](int valoare) {
            if (esteEditat(dm->tdda)) {
                dm->tdda->FieldByName(QString::fromLatin1(camp)).SetAsInteger(valoare);
                inRand->MarkTyped();
            }
        }));
    };
    scrieGrup(deducere_, "deducere");
    scrieGrup(impozit_, "procentimpozit");
    DBEdit7 = edit(Panel1, f1, dm->sdda, "Cont", "cont", "DBEdit7");
    // `editor` is a pointer to a member, so the matching entry of AdaugaInCatalog is looked up
    // when a name is added, not when the window is built. An editor put there later is still
    // found.
    auto autocompletare = [this, f1](const char* nume, const char* eticheta, TDataSource* lista, const char* camp,
                                     EditoareCatalog::Adaugare EditoareCatalog::*editor) {
        auto* e = new TPelornAutoCompletitionEdit(Panel1, this, QString::fromLatin1(nume));
        e->SetListSource(lista);
        e->SetListField(QStringLiteral("denumire"));
        e->SetKeyField(QStringLiteral("id"));
        e->SetDataSource(dm->sdda);
        e->SetDataField(QString::fromLatin1(camp));
        // A name the list lacks is added through its editor, once asked.
        e->Necunoscut = TPelornAutoCompletitionEdit::NecunoscutInLista(QString::fromLatin1(eticheta));
        e->AdaugaNou = [this, editor](const QString& typed) {
            const QString salvat = AdaugaPrinEditor(AdaugaInCatalog.*editor, typed);
            SetCaption(Caption());
            return salvat;
        };
        f1->addRow(QString::fromLatin1(eticheta), e);
        return e;
    };
    PelornAutoCompletitionEdit1 = autocompletare("PelornAutoCompletitionEdit1", "Banca", dm->sBanci, "idbanca",
                                                 &EditoareCatalog::Banci);
    PelornAutoCompletitionEdit3 = autocompletare("PelornAutoCompletitionEdit3", "Casa asig:", dm->sCaseAsigurari,
                                                 "idcasaasigurari", &EditoareCatalog::CaseSanatate);
    // These sentences replace the message the lambda made from the field's label.
    PelornAutoCompletitionEdit1->Necunoscut = QStringLiteral("Nici o banca nu se numeste \"%1\".");
    PelornAutoCompletitionEdit3->Necunoscut = QStringLiteral("Nici o casa de asigurari de sanatate nu se numeste \"%1\".");
    auto* bc = new QHBoxLayout;
    c1 = buton(Panel1, bc, "&De acord");
    c2 = buton(Panel1, bc, "A&nuleaza");
    f1->addRow(bc);
    jos->addWidget(Panel1, 3);

    Panel3 = new QWidget(this);
    auto* f3 = new QFormLayout(Panel3);
    DBEdit4 = edit(Panel3, f3, dm->ssdda, "Zile", "zile", "DBEdit4");
    DBEdit5 = new TDBEdit(Panel3, this, QStringLiteral("DBEdit5"));
    DBEdit5->SetDataSource(dm->ssdda);
    DBEdit5->SetDataField(QStringLiteral("venit"));
    Label6 = new QLabel(QStringLiteral("Suma"), Panel3);
    f3->addRow(Label6, DBEdit5);
    // A plain edit, not tied to a field: the net typed here is not stored. CautaBrutul turns it
    // into a gross and puts that into venit.
    Edit1 = new QLineEdit(Panel3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label7 = new QLabel(QStringLiteral("Suma neta"), Panel3);
    f3->addRow(Label7, Edit1);
    DBEdit8 = edit(Panel3, f3, dm->ssdda, "Suma pe card", "suma_card", "DBEdit8");
    auto* bs = new QHBoxLayout;
    s1 = buton(Panel3, bs, "&De acord");
    s2 = buton(Panel3, bs, "A&nuleaza");
    f3->addRow(bs);
    jos->addWidget(Panel3, 1);

    auto clic = [this](QPushButton* b, void (Tfdda::*f)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, f] { (this->*f)(); }));
    };
    clic(b1, &Tfdda::b1Click);
    clic(b2, &Tfdda::b2Click);
    clic(b3, &Tfdda::b3Click);
    clic(b4, &Tfdda::b4Click);
    clic(c1, &Tfdda::c1Click);
    clic(c2, &Tfdda::c2Click);
    clic(s1, &Tfdda::s1Click);
    clic(s2, &Tfdda::s2Click);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { Listeaza(true); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { Listeaza(false); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    // The grid's keys do the work of the buttons: Ins adds, Del deletes, Enter opens the sums.
    // They are handled here and set to 0 so that the grid's own action for them does not follow.
    dbg->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Insert) {
            key = 0;
            b1Click();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            b3Click();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            b4Click();
        }
    };
    dbg->OnDblClick = [this] { TApplication::Guard([this] { b4Click(); }); };
    // tsdda follows the person the grid stands on.
    dbg->OnCellClick = [this](int) { laRandulLunii(); };
}

Tfdda::~Tfdda() = default;

// The resting state, with only the list enabled, to which both editing panels return. Panel3 is
// shown again because b1Click hides it. The focus is set last, since Qt gives none to a widget
// that is disabled.
void Tfdda::modRasfoire()
{
    Panel2->setEnabled(true);
    Panel1->setEnabled(false);
    Panel3->setEnabled(false);
    Panel3->show();
    dbg->setFocus();
}

// Runs the scroll handler of tdda by hand, for moments when tsdda has to be brought to the current
// person without waiting for a move in the list. With no person there is no row to follow.
void Tfdda::laRandulLunii()
{
    if (!dm->tdda->IsEmpty())
        dm->tddaAfterScroll(*dm->tdda);
}

// Brings the radio buttons to the values of the current person; unlike the edits they are not
// bound controls, so it has to be called whenever a row is opened for editing.
void Tfdda::citesteGrupuri()
{
    auto bifeaza = [](QButtonGroup* g, const char* camp) {
        QAbstractButton* b = g->button(dm->tdda->FieldByName(QString::fromLatin1(camp)).AsInteger());
        if (b)
            b->setChecked(true);
        else if (QAbstractButton* bifat = g->checkedButton()) {
            // An exclusive group does not let its checked button be cleared, so the rule is lifted
            // for a moment. A rate of 5, for which there is no button, then shows as no choice
            // instead of the previous person's.
            g->setExclusive(false);
            bifat->setChecked(false);
            g->setExclusive(true);
        }
    };
    bifeaza(deducere_, "deducere");
    bifeaza(impozit_, "procentimpozit");
}

void Tfdda::FormShow()
{
    TDialogKelbo::FormShow();
    // The setting decides which sum the clerk types: with "1" the net in Edit1, and the gross
    // field is disabled and filled by CautaBrutul; with any other value the gross, and Edit1 is
    // hidden.
    CulegSumeNete = CitesteConfigurare(QStringLiteral("culegSumeNete"), QStringLiteral("0")) == u"1";
    for (TDataSet* t : {static_cast<TDataSet*>(dm->tdda), static_cast<TDataSet*>(dm->tsdda),
                        static_cast<TDataSet*>(dm->tSectiiConventii)})
        if (!t->Active())
            t->Open();
    modRasfoire();
    laRandulLunii();
    DBEdit5->setEnabled(!CulegSumeNete);
    Label6->setEnabled(!CulegSumeNete);
    Edit1->setVisible(CulegSumeNete);
    Label7->setVisible(CulegSumeNete);
    Edit1->setText(QStringLiteral("0"));
    // The sections' names, each storing its id.
    QStringList nume, iduri;
    TZTable* s = dm->tSectiiConventii;
    for (s->First(); !s->Eof(); s->Next()) {
        nume << s->FieldByName(QStringLiteral("denumire")).AsString();
        iduri << QString::number(s->FieldByName(QStringLiteral("id")).AsInteger());
    }
    // Names and ids are matched by position, so both old lists are emptied before either new one
    // goes in and a name is not left beside an id of the earlier list.
    JvDBComboBox1->SetItems({});
    JvDBComboBox1->SetValues({});
    JvDBComboBox1->SetItems(nume);
    JvDBComboBox1->SetValues(iduri);
    laRandulLunii();
    citesteGrupuri();
    dbg->setFocus();
}

// Handles Enter and Esc for the window by the panel that has the focus. Other keys leave at once,
// and a key that is dealt with is set to 0.
void Tfdda::FormKeyDown(int& key, int shift)
{
    QWidget* f = focusWidget();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool esc = key == Qt::Key_Escape;
    if (!enter && !esc)
        return;
    // The radio groups and the cancel button are left out, so they receive Enter and Esc
    // themselves; elsewhere in the person's panel Esc cancels and Enter goes to the next control.
    if (f && Panel1->isAncestorOf(f) && !DBRadioGroup1->isAncestorOf(f) && !DBRadioGroup2->isAncestorOf(f) &&
        f != c2) {
        key = 0;
        if (esc)
            c2Click();
        else
            focusNextChild();
        return;
    }
    if (f && Panel3->isAncestorOf(f)) {
        key = 0;
        if (esc)
            s2Click();
        else if (f == Edit1)
            CautaBrutul();
        else if (f == s1)
            s1Click();
        else if (f == s2)
            s2Click();
        else
            focusNextChild();
        return;
    }
    // Esc closes the window only from the list. During an edit Panel2 is disabled, so an Esc that
    // fell through from a radio group does not leave with a row half changed.
    if (esc && Panel2->isEnabled()) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    (void)shift;
}

// Starts a new person. The month's panel is hidden, since he has no row of sums until c1Click
// writes it, and the list is disabled so that the insert cannot be left by moving to another row.
void Tfdda::b1Click()
{
    Panel3->hide();
    Panel2->setEnabled(false);
    Panel1->setEnabled(true);
    TZTable* t = dm->tdda;
    t->Append();
    // The starting values: the first kind in kTipuriVenit, unemployment and pension paid, health
    // not paid, 16 % tax and no deduction. They are set before citesteGrupuri, which shows the
    // last two on the buttons.
    t->FieldByName(QStringLiteral("tip")).SetAsInteger(1);
    t->FieldByName(QStringLiteral("platestesomaj")).SetAsBoolean(true);
    t->FieldByName(QStringLiteral("platestepensie")).SetAsBoolean(true);
    t->FieldByName(QStringLiteral("platestesanatate")).SetAsBoolean(false);
    t->FieldByName(QStringLiteral("procentimpozit")).SetAsInteger(16);
    t->FieldByName(QStringLiteral("deducere")).SetAsInteger(0);
    // The new person joins the section being worked on, if sections are in use and one is chosen;
    // otherwise idsectie is left as Append gave it.
    if (IdSectieConventii != 0 && SectiiConventiiFolosite())
        t->FieldByName(QStringLiteral("idsectie")).SetAsInteger(IdSectieConventii);
    // Tells c1Click to write a month's row beside the person; a changed person keeps the rows he
    // has.
    PersoanaNoua = true;
    citesteGrupuri();
    DBEdit1->setFocus();
}

// Opens the current person for editing. PersoanaNoua is cleared so that saving only posts his row
// and adds no second row for the month.
void Tfdda::b2Click()
{
    if (dm->tdda->IsEmpty())
        return;
    Panel2->setEnabled(false);
    Panel1->setEnabled(true);
    dm->tdda->Edit();
    PersoanaNoua = false;
    citesteGrupuri();
    DBEdit1->setFocus();
}

void Tfdda::c1Click()
{
    TZTable* t = dm->tdda;
    // A control may still hold text it has not passed on, so each one is told to write it before
    // the row is read, changed and posted.
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit6, DBEdit7})
        e->UpdateRecord();
    if (esteEditat(t)) {
        // Names and account are kept in capitals whatever way they were typed. This has to come
        // before Post to be part of the saved row.
        for (const char* c : {"nume", "prenume", "cont"}) {
            TField& f = t->FieldByName(QString::fromLatin1(c));
            f.SetAsString(f.AsString().toUpper());
        }
    }
    if (PersoanaNoua && t->State() == dsInsert) {
        // The person and his row of the month are written together; his id
        // comes back with his own row.
        int id = 0;
        {
            // Post comes first because the month's row needs the id the person gets on saving. The
            // row starts with 1 day and sums of 0, which gives b4Click something to edit; both
            // writes take effect at Commit.
            TransactionGuard tranzactie(*dm->db);
            t->Post();
            id = t->FieldByName(QStringLiteral("id")).AsInteger();
            dm->db->Exec(QStringLiteral("insert into %1sdda (idpers, luna, anul, zile, venit, suma_card) "
                                        "values ($1, $2, $3, 1, 0, 0)")
                             .arg(dm->PrefixSchema),
                         {id, dm->LunaCurenta, dm->AnulCurent});
            tranzactie.Commit();
        }
        // Cleared only after the commit, so an exception in the block above leaves the flag as it
        // was.
        PersoanaNoua = false;
        // The month's row was written by a direct statement, which tsdda does not know of until it
        // reads again. tdda is reopened too, and since that loses the position, the new person is
        // found again by his id.
        dm->tsdda->Refresh();
        t->Close();
        t->Open();
        t->Locate(QStringLiteral("id"), {id});
    } else if (esteEditat(t)) {
        t->Post();
    }
    Panel3->show();
    modRasfoire();
    laRandulLunii();
}

// Drops the changes to the person. A person being added disappears with no row of sums left
// behind, since that is written only in c1Click; modRasfoire brings back the month's panel hidden
// for him.
void Tfdda::c2Click()
{
    dm->tdda->Cancel();
    PersoanaNoua = false;
    modRasfoire();
    laRandulLunii();
}

void Tfdda::b3Click()
{
    TZTable* t = dm->tdda;
    // Both questions must be answered with OK, and the second is asked only after the first. On an
    // empty list neither appears.
    if (!t->IsEmpty() &&
        MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK &&
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK) {
        // The person goes with his rows of every month.
        const int id = t->FieldByName(QStringLiteral("id")).AsInteger();
        {
            TransactionGuard tranzactie(*dm->db);
            // No month or year in the condition: all his rows go, before the person they point to,
            // and in the same transaction as he does.
            dm->db->Exec(QStringLiteral("delete from %1sdda where idpers = $1").arg(dm->PrefixSchema), {id});
            t->Delete();
            tranzactie.Commit();
        }
        // The rows were deleted past tsdda, so it is read again before being placed on the person
        // now current.
        dm->tsdda->Refresh();
        laRandulLunii();
    }
    dbg->setFocus();
}

// Opens the sums of the current person for editing, provided the open month has a row for him.
void Tfdda::b4Click()
{
    if (dm->tdda->IsEmpty())
        return;
    laRandulLunii();
    TZTable* s = dm->tsdda;
    const int id = dm->tdda->FieldByName(QStringLiteral("id")).AsInteger();
    // Being placed is not enough: when the person has no row for this month, tsdda may be empty or
    // stand on another one. Person, month and year are compared, so that the sums typed do not end
    // up in a row of someone else or of another month.
    if (s->IsEmpty() || s->FieldByName(QStringLiteral("idpers")).AsInteger() != id ||
        s->FieldByName(QStringLiteral("luna")).AsInteger() != dm->LunaCurenta ||
        s->FieldByName(QStringLiteral("anul")).AsInteger() != dm->AnulCurent) {
        ShowMessage(QStringLiteral("Persoana nu are sume pe luna curenta !"));
        return;
    }
    Panel2->setEnabled(false);
    Panel1->setEnabled(false);
    Panel3->show();
    Panel3->setEnabled(true);
    s->Edit();
    DBEdit4->setFocus();
    // The net is not kept anywhere, so the field starts from 0 for each person instead of showing
    // the last one's.
    Edit1->setText(QStringLiteral("0"));
}

// Saves the days and sums. The gross posted is what venit holds, whether typed in DBEdit5 or put
// there by CautaBrutul.
void Tfdda::s1Click()
{
    for (TDBEdit* e : {DBEdit4, DBEdit5, DBEdit8})
        e->UpdateRecord();
    if (esteEditat(dm->tsdda))
        dm->tsdda->Post();
    modRasfoire();
}

void Tfdda::s2Click()
{
    dm->tsdda->Cancel();
    modRasfoire();
}

// Finds the gross for the net typed and writes it into venit; the row is posted later, by s1Click.
// Deduction, tax and the contributions paid come from the person, the rates and salMediu from the
// month's parameters.
void Tfdda::CautaBrutul()
{
    bool ok = false;
    // Only whole numbers pass: an empty field or "12.5" brings the message and keeps the focus
    // where it is.
    const qint64 net = Edit1->text().trimmed().toLongLong(&ok);
    if (!ok) {
        ShowMessage(QStringLiteral("Introduceti o valoare numerica!!!"));
        return;
    }
    TZTable* t = dm->tdda;
    DateConventie d;
    d.deducere = t->FieldByName(QStringLiteral("deducere")).AsInteger();
    d.somaj = t->FieldByName(QStringLiteral("platestesomaj")).AsBoolean();
    d.pensie = t->FieldByName(QStringLiteral("platestepensie")).AsBoolean();
    d.sanatate = t->FieldByName(QStringLiteral("platestesanatate")).AsBoolean();
    d.procentImpozit = t->FieldByName(QStringLiteral("procentimpozit")).AsInteger();
    // Without a parametri row for the month, these four keep the values DateConventie starts with.
    if (LaParametriiLunii()) {
        TZTable* p = dm->tParametrii;
        d.procentSomaj = p->FieldByName(QStringLiteral("procentsomajangajat")).AsCurrency();
        d.procentCas = p->FieldByName(QStringLiteral("procentcasangajat")).AsCurrency();
        d.procentCass = p->FieldByName(QStringLiteral("procentcassangajat")).AsCurrency();
        d.salMediu = p->FieldByName(QStringLiteral("salmediu")).AsInteger();
    }
    d.anul = dm->AnulCurent;
    const RezultatNetBrut r = BrutConventie(d, net);
    // If no gross was found, venit stays as it was; the focus goes on in both cases.
    if (r.gasit && esteEditat(dm->tsdda)) {
        dm->tsdda->FieldByName(QStringLiteral("venit")).SetAsInteger(int(r.brut));
    }
    focusNextChild();
}

// Prints the statement (true) or the payslips (false) from the same rows, so the two agree. Both
// reports read qManevra, which therefore has to stay open until Previzualizeaza returns.
void Tfdda::Listeaza(bool stat)
{
    TZQuery* q = dm->qManevra;
    q->Close();
    QString text = QStringLiteral("select * from %1calcul_stat_dda(:luna, :anul)").arg(dm->PrefixSchema);
    // Asked once and kept, since the condition in the text, its parameter and the section's label
    // must agree; a value for a parameter the text does not name would have no place.
    const bool peSectie = SectiiConventiiFolosite();
    if (peSectie)
        text += QStringLiteral(" where idsectie = :idsectie");
    // The order has to follow the condition in the text. With both, it ends in "where idsectie =
    // :idsectie order by nume, prenume"; when SortareListe is not 0 the rows come as the function
    // returns them.
    if (dm->SortareListe == 0)
        text += QStringLiteral(" order by nume, prenume");
    q->SQL.SetText(text);
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    if (peSectie)
        q->ParamByName(QStringLiteral("idsectie")).SetValue(IdSectieConventii);
    q->Open();
    // The clamp keeps the index within the names used for the months, 1 to 12; month 3 of 2012
    // gives the third name followed by " - 2012".
    const QString perioada = dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))] + QStringLiteral(" - ") +
                             QString::number(dm->AnulCurent);
    TQuickRep* raport = nullptr;
    if (stat) {
        qrStat_dda->QRLabel9->Caption = perioada;
        qrStat_dda->QRLabel2->Enabled = peSectie;
        qrStat_dda->QRLabel2->Caption =
            peSectie && !dm->tSectiiConventii->IsEmpty()
                ? dm->tSectiiConventii->FieldByName(QStringLiteral("denumire")).AsString()
                : QString();
        raport = qrStat_dda;
    } else {
        qrFlut_dda->QRLabel2->Caption = perioada;
        TZTable* m = dm->tMonitor;
        // The name is read only from an open table with a row; otherwise the label is emptied, so
        // that it does not keep the text of an earlier printing.
        qrFlut_dda->numefirma->Caption =
            m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
        raport = qrFlut_dda;
    }
    Previzualizeaza(raport);
    // qManevra is a shared working query, so it is released once the preview is over.
    q->Close();
}

// ---- the sections ----

TfSectiiConventii::TfSectiiConventii(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSectiiConventii")), instanta_(fSectiiConventii, this)
{
    // The list and the name field lie in two panels over the same data source, and ModEditare
    // enables one or the other. A row being added or changed is thus not left by moving in the
    // list.
    SetCaption(QStringLiteral("Sectii conventii si drepturi de autor"));
    KeyPreview = true;
    resize(480, 420);
    auto* v = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    auto* v1 = new QVBoxLayout(Panel1);
    auto* hb = new QHBoxLayout;
    b1 = new QPushButton(QStringLiteral("Adauga"), Panel1);
    b2 = new QPushButton(QStringLiteral("Modifica"), Panel1);
    b3 = new QPushButton(QStringLiteral("Sterge"), Panel1);
    for (QPushButton* b : {b1, b2, b3})
        hb->addWidget(b);
    v1->addLayout(hb);
    dbg_sectii_conventii = new QuenorGrid(Panel1, this, QStringLiteral("dbg_sectii_conventii"));
    dbg_sectii_conventii->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg_sectii_conventii->SetDataSource(dm->sSectiiConventii);
    dbg_sectii_conventii->SetColumns({TColumn(QStringLiteral("denumire"), QString(), 400)});
    v1->addWidget(dbg_sectii_conventii, 1);
    v->addWidget(Panel1, 1);
    Panel2 = new QWidget(this);
    auto* f = new QFormLayout(Panel2);
    DBEdit1 = new TDBEdit(Panel2, this, QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(dm->sSectiiConventii);
    DBEdit1->SetDataField(QStringLiteral("denumire"));
    f->addRow(QStringLiteral("Denumire"), DBEdit1);
    auto* h2 = new QHBoxLayout;
    b4 = new QPushButton(QStringLiteral("De acord"), Panel2);
    b5 = new QPushButton(QStringLiteral("Anuleaza"), Panel2);
    h2->addWidget(b4);
    h2->addWidget(b5);
    f->addRow(h2);
    v->addWidget(Panel2);
    auto clic = [this](QPushButton* b, void (TfSectiiConventii::*fn)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, fn] { (this->*fn)(); }));
    };
    clic(b1, &TfSectiiConventii::b1Click);
    clic(b2, &TfSectiiConventii::b2Click);
    clic(b3, &TfSectiiConventii::b3Click);
    clic(b4, &TfSectiiConventii::b4Click);
    clic(b5, &TfSectiiConventii::b5Click);
    // Enter in the list opens the name for editing, while Enter in the name field below saves it;
    // Esc closes the window here and only drops the change there.
    dbg_sectii_conventii->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            b2Click();
        } else if (key == Qt::Key_Insert) {
            key = 0;
            b1Click();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            b3Click();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            SetModalResult(mrCancel);
        }
    };
    DBEdit1->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            b4Click();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            b5Click();
        }
    };
}

// Switches between the list and the name field. Callers first put the table in the matching state:
// Append or Edit before true, Post or Cancel before false. The panels are switched before the
// focus is set, because a disabled control cannot take it.
void TfSectiiConventii::ModEditare(bool editare)
{
    Panel1->setEnabled(!editare);
    Panel2->setEnabled(editare);
    if (editare)
        DBEdit1->setFocus();
    else
        dbg_sectii_conventii->setFocus();
}

void TfSectiiConventii::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tSectiiConventii->Active())
        dm->tSectiiConventii->Open();
    // The window may be shown more than once, so it starts from the list each time.
    ModEditare(false);
}

void TfSectiiConventii::b1Click()
{
    dm->tSectiiConventii->Append();
    ModEditare(true);
}

// With no section there is nothing to edit, and the window stays on the list.
void TfSectiiConventii::b2Click()
{
    if (dm->tSectiiConventii->IsEmpty())
        return;
    dm->tSectiiConventii->Edit();
    ModEditare(true);
}

void TfSectiiConventii::b3Click()
{
    // The conditions are tested from left to right, so an empty list asks nothing and a Cancel at
    // the first question skips the second.
    if (!dm->tSectiiConventii->IsEmpty() &&
        MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK &&
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK)
        dm->tSectiiConventii->Delete();
    dbg_sectii_conventii->setFocus();
}

void TfSectiiConventii::b4Click()
{
    // Enter saves while the focus is still in the field, so the text is passed to the row here
    // instead of waiting for the field to be left.
    DBEdit1->UpdateRecord();
    if (esteEditat(dm->tSectiiConventii))
        dm->tSectiiConventii->Post();
    ModEditare(false);
}

// Undoes both uses of the field: an added section disappears and a changed one takes its old name
// back.
void TfSectiiConventii::b5Click()
{
    dm->tSectiiConventii->Cancel();
    ModEditare(false);
}

// A list for choosing a section. The choice is not copied anywhere: after OK it is the row on
// which tSectiiConventii stands, and the caller reads it there.
TfSelSectiiConventii::TfSelSectiiConventii(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelSectiiConventii")), instanta_(fSelSectiiConventii, this)
{
    SetCaption(QStringLiteral("Sectii conventii"));
    resize(420, 380);
    auto* v = new QVBoxLayout(this);
    DBGrid1 = new QuenorGrid(this, this, QStringLiteral("DBGrid1"));
    DBGrid1->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    DBGrid1->SetDataSource(dm->sSectiiConventii);
    DBGrid1->SetColumns({TColumn(QStringLiteral("denumire"), QStringLiteral("Denumire"), 360)});
    v->addWidget(DBGrid1);
    DBGrid1->OnKeyDown = [this](int& key, int) { TasteAlegere(key); };
    DBGrid1->OnDblClick = [this] { SetModalResult(mrOk); };
}

void TfSelSectiiConventii::FormShow()
{
    TDialogKelbo::FormShow();
    if (!dm->tSectiiConventii->Active())
        dm->tSectiiConventii->Open();
    DBGrid1->setFocus();
}

// Creates the reports and windows that do not exist yet, so it can be called again. The data
// module comes first, as they take their queries and data sources from it. The two reports are
// stored here, while the windows set their own globals on construction.
void CreeazaFerestreleConventii()
{
    if (!qrStat_dda)
    {
        qrStat_dda = new TqrStatSume(QStringLiteral("qrStat_dda"), QStringLiteral("Stat plata"), dm->qManevra,
                                     coloaneStatDda(), QStringLiteral("TOTAL"), 10, 8);
        // The same signature width that the payslip passes to FillSignatureBand.
        qrStat_dda->LatimeSemnaturi = 90;
    }
    if (!qrFlut_dda)
        qrFlut_dda = new TqrFlut_dda;
    if (!fdda)
        new Tfdda(nullptr);
    if (!fSectiiConventii)
        new TfSectiiConventii(nullptr);
    if (!fSelSectiiConventii)
        new TfSelSectiiConventii(nullptr);
}
