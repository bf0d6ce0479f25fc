/*
 * Computes the month's payroll contributions for the sections ticked on a screen and hands them to
 * a printed list, an accounting note or a DBF record. TfViramente::CalculViramente is the common
 * core: it reads the parameters row and each ticked section's rows, passes them to
 * payments::CalculViramente, keeps the result in Ultimul, SectiiAlese and Totaluri, and then its
 * mod argument picks Umple, ScrieNota or ScrieCumulare. TotaluriCard filters by SectiiAlese, so it
 * must come after that calculation. A note split by kind takes its own path, CalculNotaContabila,
 * which ignores the ticks. The average headcount, the reductions and the recapitulation skip the
 * core too and work from the ticks or the options directly.
 */
#include "payments/uViramente.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payments/Comune.h"
#include "payments/Diminuari.h"
#include "payments/NotaDefalcata.h"
#include "payments/Recapitulatie.h"
#include "payments/quNumarMediu.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/files/DbfTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Declaratii.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/quViramente.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace payments;

namespace {

// Used by both writes of the record, the one in the Data folder and the one in the folder the
// clerk picks, so values that do not fit are reported in the same words.
const QString kViramenteNesalvate =
    QStringLiteral("Fisierul viramente.dbf nu a fost scris. Valori care nu pot intra in el:");

}  // namespace

namespace {

QString F(const char* n) { return QString::fromLatin1(n); }

// Moves dm->tParametrii to the open month through LaParametriiLunii and copies the row. When there
// is no row the structure comes back as constructed, with *gasit false; gasit must not be null.
ParametriViramente CitesteParametri(bool* gasit)
{
    ParametriViramente p;
    *gasit = LaParametriiLunii();
    if (!*gasit)
        return p;
    TZTable* t = dm->tParametrii;
    // Rates and the average headcount go through Currency, not floating point, so their decimals
    // stay exact.
    auto c = [t](const char* n) { return t->FieldByName(F(n)).AsCurrency(); };
    auto b = [t](const char* n) { return t->FieldByName(F(n)).AsBoolean(); };
    p.zilelucratoare = t->FieldByName(F("zilelucratoare")).AsInteger();
    p.procentsomajangajator = c("procentsomajangajator");
    p.procentcassangajator = c("procentcassangajator");
    p.procentcassangajat = c("procentcassangajat");
    p.procentfambp = c("procentfambp");
    p.procentcci = c("procentcci");
    p.procentgarantare = c("procentgarantare");
    p.procentcomisionitm = c("procentcomisionitm");
    p.procentimpozit = c("procentimpozit");
    p.procentcasangajat = c("procentcasangajat");
    p.procentcasangajator = c("procentcasangajator");
    p.procentcasgrupa2 = c("procentcasgrupa2");
    p.procentcasgrupa1 = c("procentcasgrupa1");
    p.salmediu = t->FieldByName(F("salmediu")).AsInteger();
    p.salminim = t->FieldByName(F("salminim")).AsInteger();
    p.nr_mediu = c("nr_mediu");
    p.participare = b("participare");
    p.cas_la_cadou = b("cas_la_cadou");
    p.indemnizatiifarafambp = b("indemnizatiifarafambp");
    p.CCIfaracolaboratori = b("ccifaracolaboratori");
    p.contributii_la_diurna = b("contributii_la_diurna");
    return p;
}

// Reads the query's current row and moves nothing, so the caller does the stepping.
// CalculViramente and CalculNotaContabila both build their rows here from extra_dm->qCalcul, so a
// column added to the calculation has to be in that query for both.
RandViramente CitesteRand(TZQuery* q)
{
    RandViramente r;
    auto i = [q](const char* n) { return int64_t(q->FieldByName(F(n)).AsInteger()); };
    auto b = [q](const char* n) { return q->FieldByName(F(n)).AsBoolean(); };
    auto c = [q](const char* n) { return q->FieldByName(F(n)).AsCurrency(); };
    r.id_centru_cost = int(i("id_centru_cost"));
    r.grupamunca = int(i("grupamunca"));
    r.tasca = int(i("tasca"));
    r.tip_asigurat = int(i("tip_asigurat"));
    r.tip_contract = int(i("tip_contract"));
    r.efunctionarpublic = b("efunctionarpublic");
    r.pensionar = b("pensionar");
    r.handicapat = b("handicapat");
    r.platestecas = b("platestecas");
    r.platestesomaj = b("platestesomaj");
    r.platestecass = b("platestecass");
    r.plateste_fambp = b("plateste_fambp");
    r.plateste_cci = b("plateste_cci");
    r.plateste_garantare = b("plateste_garantare");
// The one name serves as member and as column: KELBO_SUMA(cas) becomes r.cas = i("cas"). Renaming
// a member of RandViramente therefore also changes the column asked for.
#define KELBO_SUMA(x) r.x = i(#x)
    KELBO_SUMA(seflucrat); KELBO_SUMA(sumaco); KELBO_SUMA(suma_cmu); KELBO_SUMA(suma_cmru); KELBO_SUMA(suma_cma);
    KELBO_SUMA(suma_cmr); KELBO_SUMA(suma_cml); KELBO_SUMA(primabruta); KELBO_SUMA(salariul13);
    KELBO_SUMA(sporuri1); KELBO_SUMA(sporuri2); KELBO_SUMA(sumaplora); KELBO_SUMA(sumacumul);
    KELBO_SUMA(penalizari_suma); KELBO_SUMA(salbrut); KELBO_SUMA(ajutordeces); KELBO_SUMA(participarelaprofit);
    KELBO_SUMA(stimulente); KELBO_SUMA(ajutorunitate); KELBO_SUMA(scutireog6); KELBO_SUMA(plusbazacas);
    KELBO_SUMA(tichete_cadou); KELBO_SUMA(tichete_cadou_salariati); KELBO_SUMA(baza_somaj); KELBO_SUMA(prima8);
    KELBO_SUMA(diferentediurna); KELBO_SUMA(avans); KELBO_SUMA(avansco); KELBO_SUMA(suma_st); KELBO_SUMA(somaj);
    KELBO_SUMA(cas); KELBO_SUMA(cass); KELBO_SUMA(impozit); KELBO_SUMA(zilecmu); KELBO_SUMA(zilecmfambp);
#undef KELBO_SUMA
    // These three are kept out of the macro because they are read as Currency, which keeps a
    // fractional part that i() would lose.
    r.zilecmbfunass = c("zilecmbfunass");
    r.indprofconsultanti = c("indprofconsultanti");
    r.deducere = c("deducere");
    return r;
}

QString Intreg(long long v) { return QString::number(v); }

}  // namespace

// Publishes itself as fViramente, builds the controls and wires them. The data is loaded later, by
// FormShow.
TfViramente::TfViramente(TComponent* owner) : TForm(owner, QStringLiteral("fViramente"))
{
    fViramente = this;
    SetCaption(QStringLiteral("Viramente"));
    KeyPreview = true;
    resize(510, 595);
    auto* grila = new QGridLayout(this);
    jclb = new TListaBife(this, QStringLiteral("jclb"));
    jclb->OnKeyDown = [this](int& k, int s) { jclbKeyDown(k, s); };
    grila->addWidget(jclb, 0, 0, 2, 1);
    auto* dreapta = new QVBoxLayout;
    auto* grup = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grup);
    // The position in this array is the number Optiune returns, and other methods compare it with
    // literals: 0 all sections, 1 employees, 2 collaborators, 3 work points, 4 cost centres. A new
    // option in the middle would shift those tests.
    const char* const optiuni[] = {"&Toate sectiile", "&Salariati", "&Colaboratori", "&Puncte de lucru/surse finantare",
                                   "&Centre de cost"};
    for (int i = 0; i < 5; ++i) {
        rg[i] = new QRadioButton(QString::fromLatin1(optiuni[i]), grup);
        QFont f = rg[i]->font();
        f.setBold(true);
        rg[i]->setFont(f);
        lg->addWidget(rg[i]);
        connect(rg[i], &QRadioButton::clicked, this, Guarded([this] { rgClick(); }));
    }
    // setChecked does not emit clicked, so rgClick does not run here, while the list is still
    // empty.
    rg[0]->setChecked(true);
    dreapta->addWidget(grup);
    // Puts a control, and a button beside it when one is given, in a titled box of the right
    // column.
    auto cadru = [&](const QString& titlu, QWidget* w, QPushButton* b = nullptr) {
        auto* g = new QGroupBox(titlu, this);
        auto* l = new QHBoxLayout(g);
        l->addWidget(w);
        if (b)
            l->addWidget(b);
        dreapta->addWidget(g);
    };
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setEnabled(false);
    JvXPButton4 = new QPushButton(QStringLiteral("Selecteaza sectiile !"), this);
    cadru(QStringLiteral("Punct de lucru:"), DBLookupComboBox1, JvXPButton4);
    DBLookupComboBox2 = new QComboBox(this);
    DBLookupComboBox2->setEnabled(false);
    cadru(QStringLiteral("Centru de cost"), DBLookupComboBox2);
    nr_mediu = new QLineEdit(QStringLiteral("0"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("Calculeaza!"), this);
    JvXPButton3->setAutoDefault(false);
    cadru(QStringLiteral("Nr.mediu salariati(Ordin590)"), nr_mediu, JvXPButton3);
    auto buton = [&](const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setAutoDefault(false);
        dreapta->addWidget(b);
        return b;
    };
    j1 = buton("Afiseaza lista &viramente");
    JvXPButton6 = buton("Afiseaza &viramente diminuari (Ordin 1933/2010)");
    j3 = buton("&Afiseaza nota contabila");
    JvXPButton5 = buton("&Transfer - clasificatii bugetare");
    j4 = buton("Afiseaza situatie recapitulativa");
    JvXPButton1 = buton("Declaratie unica 112");
    JvXPButton2 = buton("Salveaza pentru cumulare");
    dreapta->addStretch();
    j2 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j2);
    j2->setAutoDefault(false);
    dreapta->addWidget(j2, 0, Qt::AlignRight);
    grila->addLayout(dreapta, 0, 1);
    grila->setColumnStretch(0, 1);
    connect(JvXPButton4, &QPushButton::clicked, this, Guarded([this] { JvXPButton4Click(); }));
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j3, &QPushButton::clicked, this, Guarded([this] { j3Click(); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    connect(JvXPButton6, &QPushButton::clicked, this, Guarded([this] { JvXPButton6Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { j4Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));
    // editingFinished comes both on Enter and when the field loses focus, so nr_mediuExit can run
    // twice for one typing and has to bear it.
    connect(nr_mediu, &QLineEdit::editingFinished, this, Guarded([this] { nr_mediuExit(); }));
    // Kept when the field is left; until then the clerk's typing.
    HoldsTyping({nr_mediu});
    // Held as a replaceable function, so the folder can be supplied without the dialog.
    // JvXPButton2Click treats an empty function like a cancelled choice.
    AlegeFolder = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti directorul")); };
    // The report must exist before any button is pressed: Umple, j1Click and JvXPButton4Click use
    // qrViramente without testing it.
    if (!qrViramente)
        new TqrViramente();
}

// Clears the global only while it still points here, so destroying an older screen does not wipe
// the pointer to a newer one.
TfViramente::~TfViramente()
{
    if (fViramente == this)
        fViramente = nullptr;
}

// The number of the option chosen, 0 to 4 in the order of the constructor's captions; 0, all
// sections, also when none is checked.
int TfViramente::Optiune() const
{
    for (int i = 0; i < 5; ++i)
        if (rg[i]->isChecked())
            return i;
    return 0;
}

// Reloads the headcount, the section list and the two combos from the tables, so what the screen
// shows follows the month now open.
void TfViramente::FormShow()
{
    const bool gasit = LaParametriiLunii();
    TZTable* p = dm->tParametrii;
    nr_mediu->setText(gasit ? p->FieldByName(F("nr_mediu")).AsCurrency().ToString() : QStringLiteral("0"));
    // Leaving the field saves it in the month's parameters: typed only by
    // whoever may write them ("Calculeaza!" asks the same right).
    nr_mediu->setReadOnly(!Permis(Operatie::FisiereBanca));
    jclb->clear();
    const bool neplatitor = gasit && p->FieldByName(F("neplatitor_tva")).AsBoolean();
    JvXPButton5->setEnabled(neplatitor && dm->tMonitor->FieldByName(F("prefix")).AsInteger() == 0);
    TZTable* s = dm->tSectii;
    if (!s->Active())
        s->Open();
    // Sections of type 0 get no line, so line k of the list is the k-th section of non-zero type
    // in table order. rgClick and JvXPButton4Click count in the same way to find the line of a
    // section; a change of filter or order here must be made there too.
    for (s->First(); !s->Eof(); s->Next())
        if (s->FieldByName(F("tip")).AsInteger() != 0) {
            jclb->Adauga(s->FieldByName(F("denumire")).AsString(), s->FieldByName(F("id")).AsInteger());
            jclb->SetBifat(jclb->count() - 1, true);
        }
    UmpleCombo(DBLookupComboBox1, QStringLiteral("select id, denumire from %1punctelucru order by denumire, id"));
    UmpleCombo(DBLookupComboBox2, QStringLiteral("select id, denumire from %1centre_cost order by denumire, id"));
}

// Sets the ticks to suit the option. Options 3 and 4 leave them as they stand: for a work point
// JvXPButton4Click sets them, and for a cost centre the choice goes to the calculation as a
// separate filter.
void TfViramente::rgClick()
{
    const int o = Optiune();
    DBLookupComboBox1->setEnabled(o == 3);
    if (o == 4) {
        DBLookupComboBox2->setEnabled(true);
        return;
    }
    DBLookupComboBox2->setEnabled(false);
    if (o == 3)
        return;
    TZTable* s = dm->tSectii;
    int k = 0;
    for (s->First(); !s->Eof(); s->Next()) {
        const int tip = s->FieldByName(F("tip")).AsInteger();
        if (tip == 0)
            continue;
        // Collaborators cover the section types 2, 3 and 4, employees type 1 alone. A section of a
        // type above 4 is ticked by option 0 but by neither of these.
        const bool bifat = o == 0 || (o == 1 && tip == 1) || (o == 2 && (tip == 2 || tip == 3 || tip == 4));
        jclb->SetBifat(std::min(k, jclb->count() - 1), bifat);
        ++k;
    }
}

// Ticks the sections of the work point chosen and unticks the others, whatever was ticked before.
void TfViramente::JvXPButton4Click()
{
    const int punct = DBLookupComboBox1->currentData().toInt();
    // The name goes onto the report here because j1Click replaces this label only for a cost
    // centre; for a work point it just makes it visible.
    qrViramente->Pune(QStringLiteral("QRLabel45"), DBLookupComboBox1->currentText());
    TZTable* s = dm->tSectii;
    int k = 0;
    for (s->First(); !s->Eof(); s->Next()) {
        if (s->FieldByName(F("tip")).AsInteger() == 0)
            continue;
        jclb->SetBifat(std::min(k, jclb->count() - 1), s->FieldByName(F("id_punctlucru")).AsInteger() == punct);
        ++k;
    }
}

// Enter in the list works as the button for the printed list. Other keys are offered first to the
// Escape handling and, if that does not take them, to the list's own ticking keys.
void TfViramente::jclbKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        j1Click();
    } else if (!EscapeRenuntaSauInchide(*this, key)) {
        jclb->TastaBifeTotale(key);
    }
}

// Escape first gives up a headcount being typed, and closes the screen when nothing is typed. The
// typing counts only while the field has the focus and the user has changed it.
void TfViramente::FormKeyDown(int& key, int)
{
    EscapeRenuntaSauInchide(*this, key, focusWidget() == nr_mediu && nr_mediu->isModified(), [this] {
        if (!DropTyping())
            return;
        const bool gasit = LaParametriiLunii();
        // setText also clears the field's modified flag, so a second Escape finds no typing left.
        nr_mediu->setText(gasit ? dm->tParametrii->FieldByName(F("nr_mediu")).AsCurrency().ToString()
                                : QStringLiteral("0"));
    });
}

// mod says where the result goes: 0 the note, 1 the printed list, 3 the cumulation record. Returns
// false after a message, with the last results untouched, when no section is ticked or the month
// has no working days.
bool TfViramente::CalculViramente(int mod)
{
    // The sections of the list, in table order, and their ticks.
    std::vector<SectieViramente> sectii;
    // tipuri runs parallel to sectii and includes the sections of type 0, which have no line in
    // the list. SectiiBifate gets these types with the ticks of the lines, and its bifate is then
    // indexed like sectii, not like the list.
    std::vector<int> tipuri;
    TZTable* s = dm->tSectii;
    if (!s->Active())
        s->Open();
    for (s->First(); !s->Eof(); s->Next()) {
        sectii.push_back({s->FieldByName(F("id")).AsInteger(), s->FieldByName(F("tip")).AsInteger(), {}});
        tipuri.push_back(sectii.back().tip);
    }
    std::vector<bool> linii;
    for (int i = 0; i < jclb->count(); ++i)
        linii.push_back(jclb->Bifat(i));
    const Selectie sel = payments::SectiiBifate(tipuri, linii);
    if (std::find(sel.bifate.begin(), sel.bifate.end(), true) == sel.bifate.end()) {
        ShowMessage(QStringLiteral("Selecteaza sectiile !"));
        return false;
    }
    bool gasit = false;
    const ParametriViramente p = CitesteParametri(&gasit);
    if (p.zilelucratoare == 0) {
        ShowMessage(QStringLiteral("Numarul zilelor lucratoare al lunii %1 este 0 ! Completati parametrii lunii.")
                        .arg(LunaAnului(QStringLiteral(" "))));
        return false;
    }
    AsteptatiPeDurata asteapta;
    // One run of the query per ticked section. The unticked ones stay in sectii with no rows, so
    // its indexes keep matching sel.bifate.
    TZQuery* q = extra_dm->qCalcul;
    for (size_t i = 0; i < sectii.size(); ++i) {
        if (!sel.bifate[i])
            continue;
        ProceseazaMesaje();
        q->Close();
        q->ParamByName(F("idsectie")).SetValue(sectii[i].id);
        q->ParamByName(F("ordonare")).SetValue(int(dm->SortareListe));
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            sectii[i].randuri.push_back(CitesteRand(q));
        q->Close();
    }
    // 0 stands for no cost centre. j1Click works out the same value for the deduction totals, and
    // the two must agree or the list would mix two selections.
    const int centru = Optiune() == 4 ? DBLookupComboBox2->currentData().toInt() : 0;
    // The qualification is needed: inside the class the plain name finds this method, not the
    // calculation in payments.
    Ultimul = payments::CalculViramente(p, dm->LunaCurenta, dm->AnulCurent, sectii, sel.bifate, centru);
    // TotaluriCard reads its sections from here, so this has to be set before ScrieCumulare below
    // and before j1Click goes on.
    SectiiAlese = QList<int>(Ultimul.SectiiBifate.begin(), Ultimul.SectiiBifate.end());
    // A separate copy, because j1Click sets some of these totals to 0 for printing while Ultimul
    // keeps the computed ones.
    Totaluri = Ultimul.Ecran;
    // The headcount warning is left out for the note (mod 0) and does not stop the other outputs.
    if (mod != 0 && Ultimul.AvertismentNrMediu)
        ShowMessage(QStringLiteral("Atentie aveti peste 50 salariati, iar numarul mediu de salariati este ") +
                    p.nr_mediu.ToString() + QStringLiteral(" !"));
    if (mod == 1)
        Umple(Ultimul, p);
    else if (mod == 0)
        ScrieNota(Ultimul.T);
    else if (mod == 3)
        ScrieCumulare(Ultimul);
    return true;
}

// Fills the report items by name: P puts a whole amount and R a rate as text. Besides r and p it
// reads the month's parameters and the agreements' totals, and it leaves the grand total in
// TotalReportat.
void TfViramente::Umple(const RezultatViramente& r, const ParametriViramente& p)
{
    TqrViramente* q = qrViramente;
    // A copy, since the disability fund may be set to 0 below for the report while r keeps the
    // computed amount.
    TotaluriViramente t = r.T;
    auto P = [q](const char* n, long long v) { q->Pune(F(n), v); };
    auto R = [q](const char* n, Currency c) { q->Pune(F(n), TextProcent(c)); };
    R("q11", p.procentsomajangajator); P("q12", t.BazaSomaj1); P("q13", t.Somaj1); P("sca1", t.Sca1);
    // This line carries the unemployment and the guarantee rates added together: 0.5 and 0.25
    // would print as 0.75. The guarantee also has a line of its own below.
    R("q112", p.procentsomajangajator + p.procentgarantare); P("QRLabel112", t.BazaSomaj2); P("QRLabel71", t.Somaj2);
    P("sca2", t.Sca2);
    R("q811", p.procentgarantare); P("q812", t.BazaGarantare); P("q813", t.Garantare);
    R("q211", p.procentcasgrupa1); P("q221", t.BazaCas1); q->Pune(F("q241"), Intreg(t.PlusBaza1) + F(" )"));
    P("q231", t.CasGrupa1);
    R("q212", p.procentcasgrupa2); P("q222", t.BazaCas2); q->Pune(F("q242"), Intreg(t.PlusBaza2) + F(" )"));
    P("q232", t.CasGrupa2);
    R("q213", p.procentcasangajator); P("q223", t.BazaCas3); q->Pune(F("q243"), Intreg(t.PlusBaza3) + F(" )"));
    P("q233", t.CasGrupa3);
    P("ajutor_deces", t.AjutorDeces);
    // The text is filled in each time, but the item is shown only when the calculation found the
    // ceiling exceeded.
    q->Pune(F("plafon"), QStringLiteral("Baza CAS depaseste plafonul !!!  (%1 x %2 / %3 )")
                             .arg(Intreg(t.CasInaintePlafon), Intreg(t.PlafonCas), Intreg(t.BazaCasTotala())));
    q->Arata(F("plafon"), t.PlafonDepasit);
    P("q225", t.CasAngajator);
    R("q31", p.procentcassangajator); P("q32", t.BazaSanatate); P("q33", t.CassAngajator);
    P("QRLabel121", t.CassCm + t.CassCmru);
    R("q41", p.procentfambp);
    // From 2011 on, the two bases are shown unsummed, for instance 1000+200; before that, the
    // first alone.
    q->Pune(F("q42"), dm->AnulCurent >= 2011 ? Intreg(t.BazaFambp) + F("+") + Intreg(t.BazaFambpCm) : Intreg(t.BazaFambp));
    P("q43", t.Fambp);
    P("QRLabel94", t.SumaCmru + t.SumaCmr); P("QRLabel141", t.SumaCmr); P("QRLabel142", t.CassCm);
    P("QRLabel143", t.CciCm); P("QRLabel144", t.FambpDeVirat);
    R("q51", p.procentcci); P("q52", t.BazaCci); P("q53", t.Cci); P("q531", t.Prestatii); P("QRLabel118", t.CciCm);
    // The contribution due is set against the benefits paid, and the difference is printed as a
    // positive amount with a matching caption. With 850 + 50 due and 600 paid, 300 is to be paid
    // over; with 1000 paid, 100 is to be recovered. Equal sums print 0 under the second caption.
    const bool deVirat = t.Cci + t.CciCm > t.Prestatii;
    q->Pune(F("q533"), deVirat ? F("C.C.I. de virat") : F("C.C.I. de recuperat"));
    P("q532", deVirat ? t.Cci + t.CciCm - t.Prestatii : t.Prestatii - t.Cci - t.CciCm);
    const bool faraHandicap = dm->tParametrii->FieldByName(F("farahandicapati")).AsBoolean() && LaParametriiLunii();
    // The quota is in hundredths of a person and is scaled to the ten-thousandths Currency holds:
    // a quota of 425 with 2 persons gives 225, raw 22500, that is 2.25. Without a computed fund a
    // plain 0 is printed.
    q->Pune(F("q61"), t.FondCalculat ? Currency::FromRaw((t.CotaHandicap100 - t.NrHandicapati * 100) * 100).ToString()
                                      : F("0"));
    P("q62", p.salminim);
    // Must stay ahead of TotalUnitate below, which is given t with the fund already at 0.
    if (faraHandicap)
        t.FondHandicap = 0;
    P("q63", t.FondHandicap);
    for (const char* n : {"q61", "q62", "q63", "QRLabel10", "QRLabel22", "QRLabel67", "QRLabel28"})
        q->Arata(F(n), !faraHandicap);
    R("q71", p.procentcomisionitm); P("q72", t.BazaItm); P("q73", t.ComisionItm);
    const long long unitate = TotalUnitate(t);
    P("q81", unitate);
    P("s1", t.SomajSal); P("s2", t.CasSal); P("s3", t.CassSal); P("s4", t.ImpozitSal);
    const long long sal = t.SomajSal + t.CasSal + t.CassSal + t.ImpozitSal;
    P("s5", sal);
    P("c5", t.SomajCol); P("c4", t.CasCol); P("c1", t.CassCol); P("c2", t.ImpozitCol);
    const long long col = t.SomajCol + t.CasCol + t.CassCol + t.ImpozitCol;
    P("c3", col);
    // Agreements are asked for without a list of sections, unlike the amounts above, which come
    // from the ticked ones.
    const Conventii cv = TotaluriConventii();
    q->Pune(F("nrcv"), F("Numar conventii,dda:  ") + Intreg(cv.numar));
    P("cv1", cv.somaj); P("cv2", cv.cas); P("cv5", cv.cass); P("cv3", cv.impozit);
    const long long conv = cv.somaj + cv.cas + cv.cass + cv.impozit;
    P("cv4", conv);
    q->Pune(F("QRLabel2"), LunaAnului(F(" - ")));
    q->Pune(F("QRDBText2"), dm->tMonitor->FieldByName(F("numefirma")).AsString());
    // Four parts: the company's total, the employees' deductions, the collaborators' and the
    // agreements'. With 5000, 3000, 400 and 100 it prints 8500. Each part is also printed alone,
    // so a change to one must reach both places.
    P("TGENERAL", unitate + sal + col + conv);
    q->Pune(F("nrs"), F("Numar salariati:  ") + Intreg(t.NrAngajati));
    q->Pune(F("nrc"), F("Numar colaboratori:  ") + Intreg(t.NrColaboratori));
    P("QRLabel123", t.AvansTotal);
    q->TotalReportat = int(unitate + sal + col + conv);
}

// Card payments of the month, summed over the sections of the last calculation. SectiiAlese is
// empty until CalculViramente has run, and no person would match then. Having no grouping, the
// query returns one row even when nobody matches, so the fields are read without testing for the
// end.
TfViramente::Carduri TfViramente::TotaluriCard() const
{
    Carduri c;
    TZQuery* q = dm->qManevra;
    // Borrows the shared qManevra for the length of this method; it must be free again when
    // j1Click gives it the text of the deductions.
    TextTemporar t(q, QStringLiteral(
        "select sum(sumalichidare) as lichidare, sum(sumaavans) as avans, sum(sumaprima) as prima, "
        "sum(sumasal13) as sal13, sum(sumastimulent) as stim from %1conturilabanci as cont, %1personal as pers "
        "where pers.id = cont.idpers and luna = :luna and anul = :anul and pers.idsectie = any(cast(:sectii as integer[]))")
                          .arg(dm->PrefixSchema));
    q->ParamByName(F("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(F("anul")).SetValue(dm->AnulCurent);
    // The whole list of sections travels as one array parameter, so the text of the query does not
    // depend on how many are ticked.
    q->ParamByName(F("sectii")).SetValue(TablouIntregi(SectiiAlese));
    q->Open();
    c.lichidare = q->FieldByName(F("lichidare")).AsInteger();
    c.avans = q->FieldByName(F("avans")).AsInteger();
    c.prima = q->FieldByName(F("prima")).AsInteger();
    c.sal13 = q->FieldByName(F("sal13")).AsInteger();
    c.stim = q->FieldByName(F("stim")).AsInteger();
    return c;
}

// CalculViramente(1) has Umple fill the contributions; the card amounts, the deductions and the
// breakdown of the gross pay are added here before the preview.
void TfViramente::j1Click()
{
    // The list writes the month's deduction totals first.
    if (!VerificaDrept(Operatie::FisiereBanca) || !CalculViramente(1))
        return;
    TqrViramente* r = qrViramente;
    {
        AsteptatiPeDurata asteapta;
        const Carduri c = TotaluriCard();
        if (Optiune() == 4)
            r->Pune(F("QRLabel45"), DBLookupComboBox2->currentText());
        r->Pune(F("lichidare"), c.lichidare);
        r->Pune(F("prime"), c.prima);
        r->Pune(F("avans"), c.avans);
        r->Pune(F("sal13"), c.sal13);
        r->Pune(F("stim"), c.stim);
        const int centru = Optiune() == 4 ? DBLookupComboBox2->currentData().toInt() : 0;
        // Has to run before the query below, which reads the totals from the retineri table.
        dm->db->Exec(QStringLiteral("select %1calcul_total_retinere_viramente($1, $2, $3)").arg(dm->PrefixSchema),
                     {dm->LunaCurenta, dm->AnulCurent, centru});
    }
    TZQuery* q = dm->qManevra;
    // Stays in scope to the end of the method, so the query keeps this text and its rows until
    // Previzualizeaza returns.
    TextTemporar lista(q, QStringLiteral("select denumire, total from %1retineri as r where r.apare = 't' and "
                                         "dinavans = 'f' order by denumire, id")
                              .arg(dm->PrefixSchema));
    q->Open();
    // A reference, so setting amounts to 0 below changes the member Totaluri; the next calculation
    // fills it again.
    TotaluriEcran& e = Totaluri;
    r->Pune(F("incadrare"), e.TotalIncadrare);
    r->Pune(F("prima"), e.TotalPrime);
    r->Pune(F("co"), e.TotalConcediuOdihna);
    r->Pune(F("cm"), e.TotalCMUnitate);
    r->Pune(F("cma"), e.TotalCMAsigurari);
    r->Pune(F("spor"), e.TotalSporuri);
    r->Pune(F("penalizari"), e.TotalPenalizari);
    // Without hourly pay its two amounts are set to 0 before the remainder is worked out, so they
    // end up in the other rights instead of vanishing from the list: 500 there makes alte 500
    // larger.
    const bool plOra = payments::TipSalarizare() == 1;
    if (!plOra)
        e.TotalPlataCuOra = e.TotalCumul = 0;
    r->Pune(F("pl_ora"), e.TotalPlataCuOra);
    r->Pune(F("cumul"), e.TotalCumul);
    for (const char* n : {"pl_ora", "cumul", "pl_ora1", "cumul1"})
        r->Arata(F(n), plOra);
    // What the named items leave of the gross pay, with the penalties added back. Gross 10000,
    // penalties 200, bonuses 1000, leave 500 and base pay 8000, the rest 0, leave 700. A negative
    // remainder is printed as 0.
    const long long alte = e.TotalBrut + e.TotalPenalizari - e.TotalPrime - e.TotalConcediuOdihna - e.TotalCMUnitate -
                           e.TotalCMAsigurari - e.TotalSporuri - e.TotalPlataCuOra - e.TotalCumul - e.TotalIncadrare;
    r->Pune(F("alte_dr"), std::max(0LL, alte));
    r->Pune(F("brut"), e.TotalBrut);
    r->Arata(F("QRLabel45"), Optiune() == 3 || Optiune() == 4);
    Previzualizeaza(r);
}

// Gathers the amounts first, deductions and then contributions, and only afterwards opens the
// transaction, so the reading does not lengthen it.
void TfViramente::ScrieNota(const TotaluriViramente& t)
{
    // Every company-level line of the month's note in one transaction: a
    // failure leaves the note as it was.
    std::vector<std::pair<int, long long>> retineri;
    {
        TZQuery* q = dm->qManevra2;
        TextTemporar x(q, QStringLiteral("select * from %1calcul_total_retineri(:luna, :anul, -2, 0)").arg(dm->PrefixSchema));
        q->ParamByName(F("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(F("anul")).SetValue(dm->AnulCurent);
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            retineri.emplace_back(q->FieldByName(F("idspor")).AsInteger(), q->FieldByName(F("sumastat")).AsInteger());
    }
    std::vector<std::pair<int, long long>> sume;  // obligation id -> amount
    {
        TZQuery* q = dm->qManevra;
        TextTemporar x(q, QStringLiteral("select id, id_retinere, identificator from %1obligatii order by id").arg(dm->PrefixSchema));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = q->FieldByName(F("id")).AsInteger();
            const int ret = q->FieldByName(F("id_retinere")).AsInteger();
            int64_t suma = 0;
            // An id_retinere of -1 marks a contribution, whose amount SumaObligatie finds by
            // identificator; another value is the id of a deduction. An obligation with no amount
            // found is not added, so its line in the note keeps the sum it had.
            if (ret == -1) {
                if (SumaObligatie(t, q->FieldByName(F("identificator")).AsInteger(), &suma))
                    sume.emplace_back(id, suma);
            } else {
                for (const auto& [idspor, s] : retineri)
                    if (idspor == ret)
                        sume.emplace_back(id, s);
            }
        }
    }
    TransactionGuard tr(*dm->db);
    // Only existing lines are updated, those with id_sectie -1; an obligation without such a line
    // gets none.
    for (const auto& [id, suma] : sume)
        dm->db->Exec(QStringLiteral("update %1note_cont set suma = $1 where id_oblig = $2 and id_sectie = -1").arg(dm->PrefixSchema),
                     {QVariant::fromValue(suma), id});
    tr.Commit();
    // Refreshed after the commit, so an open table shows the sums just stored.
    if (dm->tNote->Active())
        dm->tNote->Refresh();
}

// Makes a single record of the month's totals, writes it to the Data folder and keeps it in
// cumulare_ for JvXPButton2Click to write again elsewhere. It needs SectiiAlese already set, for
// the card amounts.
void TfViramente::ScrieCumulare(const RezultatViramente& r)
{
    const TotaluriEcran& e = r.Ecran;
    const TotaluriViramente& t = r.T;
    const Carduri c = TotaluriCard();
    const long long retineri = TotalRetineriLunii();
    // The record is built in a fresh file under the program's Data folder:
    // its layout is the program's, so a missing or foreign file is no
    // obstacle.
    const QString folder = QDir::current().filePath(F("Data"));
    QDir().mkpath(folder);
    TDbfTable* v = extra_dm->tViramente;
    // Closed before viramente.dbf is written anew underneath it.
    v->Close();
    // DBF field names hold at most ten characters, hence cuts such as BAZASANATA. SOM_ANG adds
    // employees and collaborators, while the other contributions have separate _ANG and _COL
    // fields. ALTE_DR, unlike alte_dr on the printed list, does not add the penalties and may be
    // negative. The names must match those in StructuraViramente.
    const std::vector<std::pair<const char*, long long>> campuri = {
        {"SAL_INCADR", e.TotalIncadrare}, {"ODIHNA", e.TotalConcediuOdihna}, {"CMU", e.TotalCMUnitate},
        {"CMA", e.TotalCMAsigurari}, {"PRIME", e.TotalPrime}, {"SPORURI", e.TotalSporuri},
        {"ALTE_DR", e.TotalBrut - e.TotalPrime - e.TotalConcediuOdihna - e.TotalCMUnitate - e.TotalCMAsigurari -
                        e.TotalSporuri - e.TotalPlataCuOra - e.TotalCumul - e.TotalIncadrare},
        {"PLO", e.TotalPlataCuOra}, {"CUMUL", e.TotalCumul}, {"BAZASOMAJ1", t.BazaSomaj1},
        {"BAZASOMAJ2", t.BazaSomaj2}, {"BAZAGAR", t.BazaGarantare}, {"BAZACAS1", t.BazaCas1},
        {"BAZACAS2", t.BazaCas2}, {"BAZACAS3", t.BazaCas3}, {"PLUSBAZA1", t.PlusBaza1}, {"PLUSBAZA2", t.PlusBaza2},
        {"PLUSBAZA3", t.PlusBaza3}, {"BAZASANATA", t.BazaSanatate}, {"BAZAFAMBP", t.BazaFambp},
        {"SUMACMR", t.SumaCmr}, {"SUMACMRU", t.SumaCmru}, {"BAZACCI", t.BazaCci}, {"PRESTATII", t.Prestatii},
        {"BAZAHANDIC", t.FondHandicap}, {"BAZAITM", t.BazaItm}, {"SOM_ANG", t.SomajSal + t.SomajCol},
        {"CAS_ANG", t.CasSal}, {"SAN_ANG", t.CassSal}, {"IMP_ANG", t.ImpozitSal}, {"CAS_COL", t.CasCol},
        {"SAN_COL", t.CassCol}, {"IMP_COL", t.ImpozitCol}, {"CARD_LICH", c.lichidare}, {"CARD_PRIMA", c.prima},
        {"CARD_AVANS", c.avans}, {"CARD_S13", c.sal13}, {"RETINERI", retineri}};
    QHash<QString, QString> rand;
    for (const auto& [n, val] : campuri)
        rand.insert(F(n).toLower(), QString::number(val));
    cumulare_ = {F("viramente.dbf"), StructuraViramente(), {rand}};
    ScrieFisiereDbf(folder, {cumulare_}, {}, kViramenteNesalvate);
}

// The month's parameters decide between one company-wide note and a note split by kind. Either
// calculation returns false after telling the clerk why, and then nothing is previewed.
void TfViramente::j3Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    const bool defalcate = LaParametriiLunii() && dm->tParametrii->FieldByName(F("notedefalcate")).AsBoolean();
    if (defalcate ? !CalculNotaContabila() : !CalculViramente(0))
        return;
    PrevizualizeazaNota(defalcate);
}

void TfViramente::JvXPButton1Click()
{
    ArataFereastra(fDeclUnica);
}

// The record is computed and written to the Data folder before the target folder is asked for, so
// cancelling the choice still leaves that first file renewed.
void TfViramente::JvXPButton2Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca) || !CalculViramente(3))
        return;
    const QString ales = AlegeFolder ? AlegeFolder() : QString();
    if (ales.isEmpty())
        return;
    // The record just made, for the cumulation of the payroll that
    // gathers it.
    try {
        // Writes the record kept by ScrieCumulare without computing again, so both files hold the
        // same figures. Only a failure of this second write ends in the message below.
        ScrieFisiereDbf(ales, {cumulare_}, {}, kViramenteNesalvate);
    } catch (const std::exception&) {
        MessageBox(QStringLiteral("Eroare la salvarea viramentelor !!!"), QStringLiteral("Eroare"), MB_OK | MB_ICONERROR);
        return;
    }
    ShowMessage(QStringLiteral("Salvare incheiata cu succes!"));
}

// Spreads the contributions and deductions over the kinds of note by each person's shares. It
// covers the persons of the whole company whatever is ticked, and returns true only after
// everything is committed.
bool TfViramente::CalculNotaContabila()
{
    bool gasit = false;
    const ParametriViramente p = CitesteParametri(&gasit);
    if (p.zilelucratoare == 0) {
        ShowMessage(QStringLiteral("Numarul zilelor lucratoare al lunii %1 este 0 ! Completati parametrii lunii.")
                        .arg(LunaAnului(QStringLiteral(" "))));
        return false;
    }
    AsteptatiPeDurata asteapta;
    // Each section's type, each person's shares, the note kinds.
    QHash<int, int> tipuri;
    // Not opened here, unlike in CalculViramente: FormShow has opened it by then.
    TZTable* s = dm->tSectii;
    for (s->First(); !s->Eof(); s->Next())
        tipuri.insert(s->FieldByName(F("id")).AsInteger(), s->FieldByName(F("tip")).AsInteger());
    // Person, then note kind, then percent. The query sums repeated rows, so two shares of 30 and
    // 20 in the same note count as 50.
    QHash<int, std::map<int, Currency>> cote;
    std::vector<int> note;
    {
        TZQuery* q = dm->qManevra;
        TextTemporar t(q, CuSchema(QStringLiteral("select idpers, idnota, sum(procent) as procent from "
                                                  ":s.persoane_note group by idpers, idnota")));
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            cote[q->FieldByName(F("idpers")).AsInteger()][q->FieldByName(F("idnota")).AsInteger()] =
                q->FieldByName(F("procent")).AsCurrency();
    }
    {
        TZQuery* q = dm->qManevra;
        TextTemporar t(q, CuSchema(QStringLiteral("select id from :s.note order by id")));
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            note.push_back(q->FieldByName(F("id")).AsInteger());
    }
    std::vector<RandNota> randuri;
    TZQuery* q = extra_dm->qCalcul;
    q->Close();
    // One run with section 0 in place of one per section. The rows may belong to different
    // sections, so the type is looked up from each row's idsectie.
    q->ParamByName(F("idsectie")).SetValue(0);
    q->ParamByName(F("ordonare")).SetValue(int(dm->SortareListe));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        RandNota x;
        x.r = CitesteRand(q);
        // A section that is not in the table counts as type 1, the type the employees' option
        // ticks.
        x.tipSectie = tipuri.value(q->FieldByName(F("idsectie")).AsInteger(), 1);
        // A person without shares gets an empty map; CalculNotaDefalcata has to cope with it.
        x.cote = cote.value(q->FieldByName(F("idpers")).AsInteger());
        randuri.push_back(std::move(x));
    }
    q->Close();
    const auto sume = CalculNotaDefalcata(p, dm->LunaCurenta, dm->AnulCurent, randuri, note);
    // The obligations: contributions by identificator, deductions by id.
    std::vector<std::tuple<int, int, int>> obligatii;  // id, id_retinere, identificator
    {
        TZQuery* o = dm->qManevra;
        TextTemporar t(o, CuSchema(QStringLiteral("select id, id_retinere, identificator from :s.obligatii order by id")));
        o->Open();
        for (o->First(); !o->Eof(); o->Next())
            obligatii.emplace_back(o->FieldByName(F("id")).AsInteger(), o->FieldByName(F("id_retinere")).AsInteger(),
                                   o->FieldByName(F("identificator")).AsInteger());
    }
    // One transaction spans the kinds of note together: a failure at the third also takes back the
    // first two.
    TransactionGuard tr(*dm->db);
    for (int nota : note) {
        QHash<int, long long> retineri;
        TZQuery* r = dm->qManevra2;
        {
            TextTemporar t(r, CuSchema(QStringLiteral("select * from :s.calcul_total_retineri_nota(:luna, :anul, :nota)")));
            r->ParamByName(F("luna")).SetValue(dm->LunaCurenta);
            r->ParamByName(F("anul")).SetValue(dm->AnulCurent);
            r->ParamByName(F("nota")).SetValue(nota);
            r->Open();
            // A deduction listed twice keeps its last amount, since insert replaces the earlier
            // one.
            for (r->First(); !r->Eof(); r->Next())
                retineri.insert(r->FieldByName(F("idspor")).AsInteger(), r->FieldByName(F("sumastat")).AsInteger());
        }
        // at() needs an entry for each id in note, so CalculNotaDefalcata must return one even for
        // a kind nobody has a share in.
        const SumeNota& n = sume.at(nota);
        for (const auto& [id, ret, identificator] : obligatii) {
            long long suma = 0;
            // The same rule as in ScrieNota: -1 is a contribution found by identificator,
            // otherwise a deduction, and an obligation with no amount is passed over and keeps its
            // old sum.
            if (ret == -1) {
                const auto it = n.find(identificator);
                if (it == n.end())
                    continue;
                suma = it->second;
            } else if (retineri.contains(ret)) {
                suma = retineri.value(ret);
            } else {
                continue;
            }
            // Here id_sectie holds the id of the note kind, where ScrieNota uses -1, so the two
            // calculations write to different lines of note_cont.
            dm->db->Exec(CuSchema(QStringLiteral("update :s.note_cont set suma = $1 where id_oblig = $2 and id_sectie = $3")),
                         {QVariant::fromValue(suma), id, nota});
        }
    }
    tr.Commit();
    if (dm->tNote->Active())
        dm->tNote->Refresh();
    return true;
}

namespace {

// The open month's parameters row, or the clerk told that it is missing:
// nothing is computed at rates of 0.
bool ParametriiLuniiSauMesaj()
{
    if (LaParametriiLunii())
        return true;
    ShowMessage(QStringLiteral("Luna %1 nu are parametri ! Completati parametrii lunii.")
                    .arg(LunaAnului(QStringLiteral(" "))));
    return false;
}

}  // namespace

// Works out the average headcount of the ticked sections, stores it, then offers to print the
// daily values behind it.
void TfViramente::JvXPButton3Click()
{
    // The average headcount is saved in the month's parameters.
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    const QList<int> sectii = jclb->IdBifate();
    if (sectii.isEmpty()) {
        ShowMessage(QStringLiteral("Selecteaza sectiile !"));
        return;
    }
    if (!ParametriiLuniiSauMesaj())
        return;
    NumarMediu n;
    {
        AsteptatiPeDurata asteapta;
        n = CalculeazaNumarMediu(sectii, dm->Trelmax);
    }
    // setText does not emit editingFinished, so nr_mediuExit does not store this value; the lines
    // below do.
    nr_mediu->setText(n.Text());
    TZTable* p = dm->tParametrii;
    p->Edit();
    // Stores the number as displayed, so the field and the table hold the same rounding.
    p->FieldByName(F("nr_mediu")).SetAsCurrency(Currency::FromString(n.Text().trimmed()));
    p->Post();
    // The value is already saved at this point: Cancel skips the printing and nothing else.
    if (MessageBox(QStringLiteral("Doriti listare calcul numar mediu ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
        IDOK)
        return;
    // The constructor has to set the global itself, as the new object is used through it right
    // away.
    if (!qrCalculNumarMediu)
        new TqrCalculNumarMediu;
    qrCalculNumarMediu->ValoriZilnice = n;
    qrCalculNumarMediu->QRLabel32->Caption = dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent);
    qrCalculNumarMediu->QRLabel34->Caption = n.Text();
    Previzualizeaza(qrCalculNumarMediu);
}

// Takes the ticks straight from the list and does not need CalculViramente. When
// CalculeazaDiminuari returns false, no preview is shown.
void TfViramente::JvXPButton6Click()
{
    if (!ParametriiLuniiSauMesaj())
        return;
    Diminuari d;
    {
        AsteptatiPeDurata asteapta;
        if (!CalculeazaDiminuari(jclb->IdBifate(), d))
            return;
    }
    if (!qrReducerilePulii)
        new TqrReducerilePulii;
    qrReducerilePulii->Pune(d);
    Previzualizeaza(qrReducerilePulii);
}

// Recapitulation of the whole company (idsursa -1) or of one work point. The options by person
// type or cost centre are refused, since CitesteRecapitulatie is given nothing but a work point.
void TfViramente::j4Click()
{
    int idsursa = -1;
    QString sursa;
    const int o = Optiune();
    if (o == 3) {
        // The work point chosen in the combo, whether or not its sections
        // were ticked; none chosen is not the whole company.
        const QVariant punct = DBLookupComboBox1->currentData();
        // Tested before the conversion, because toInt would turn a missing choice into 0 and pass
        // it on as if it were an id.
        if (!punct.isValid()) {
            ShowMessage(QStringLiteral("Selectati punctul de lucru !"));
            return;
        }
        idsursa = punct.toInt();
        sursa = DBLookupComboBox1->currentText();
    } else if (o != 0) {
        ShowMessage(QStringLiteral("Selectati <<Toate sectiile>> sau <<Punct de lucru/sursa finantare>> !"));
        return;
    }
    if (!ParametriiLuniiSauMesaj())
        return;
    std::vector<LinieRecapitulatie> linii;
    {
        AsteptatiPeDurata asteapta;
        const Recapitulatie r = CitesteRecapitulatie(idsursa);
        QStringList banci;
        // Three banks at most, the first by id; with fewer in the table the list is simply
        // shorter.
        const TPgResult b = dm->db->Execute(CuSchema(QStringLiteral("select denumire from :s.banci order by id limit 3")));
        for (int i = 0; i < PQntuples(b.get()); ++i)
            banci << QString::fromUtf8(PQgetvalue(b.get(), i, 0));
        TZTable* p = dm->tParametrii;
        // The May 2011 payroll of a company split in two parts (the other
        // part's schema named) by hourly pay leaves its other rights out.
        const bool faraAlteDrepturi = p->FieldByName(F("schemacealalta")).AsString().trimmed().size() > 10 &&
                                      dm->LunaCurenta == 5 && dm->AnulCurent == 2011 &&
                                      p->FieldByName(F("tipsalarizare")).AsInteger() == 1;
        linii = LiniiRecapitulatie(r, banci, faraAlteDrepturi);
    }
    if (!qrRecapitulatie)
        new TqrRecapitulatie;
    qrRecapitulatie->sursa->Caption = sursa;
    qrRecapitulatie->QRLabel2->Caption =
        dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
    qrRecapitulatie->Pune(linii);
    Previzualizeaza(qrRecapitulatie);
}

// Stores the typed headcount when the field is left. Without a parameters row for the month there
// is nowhere to store it, so the text stays as typed.
void TfViramente::nr_mediuExit()
{
    if (!LaParametriiLunii())
        return;
    TZTable* p = dm->tParametrii;
    const Currency vechi = p->FieldByName(F("nr_mediu")).AsCurrency();
    // The clerk's decimal comma or a point; three decimals at most.
    const QString text = nr_mediu->text().trimmed().replace(u',', u'.');
    // One to six digits, then optionally a point and up to three decimals. "12,5" has become
    // "12.5" by now and passes, as does "12."; an empty field, ".5", "-3" and "1234567" are
    // refused.
    static const QRegularExpression numar(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{0,3})?$"));
    if (!numar.match(text).hasMatch()) {
        ShowMessage(QStringLiteral("Introduceti o valoare numerica!!!"));
        // A refused text gives way to the stored value, so no typing is pending any more and
        // TypingSaved is right here too.
        nr_mediu->setText(vechi.ToString());
        TypingSaved();
        return;
    }
    const Currency nou = Currency::FromString(text);
    // Writing only a changed value keeps the second editingFinished of the same typing from
    // posting the row again.
    if (nou != vechi) {
        p->Edit();
        p->FieldByName(F("nr_mediu")).SetAsCurrency(nou);
        p->Post();
    }
    // Kept: an Escape now closes the screen.
    nr_mediu->setModified(false);
    TypingSaved();
}
