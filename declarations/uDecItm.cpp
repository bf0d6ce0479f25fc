/*
 * Computes the month's figures into four edits when the screen shows, and turns the edits, as the
 * user leaves them, into a printed form or a saved file. Both buttons pass through Valideaza,
 * which builds the record from the screen and the company row and checks it first as values, then
 * as a finished line. Printing takes its texts from the shared CampuriItm and not from the record,
 * so it depends on a validation just before it. Saving rebuilds the line from the validated
 * record.
 */
#include "declarations/uDecItm.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "declarations/Comune.h"
#include "declarations/qlunff.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace declarations;

TfDecItm* fDecItm = nullptr;

namespace {

// The month's commission rate; 0.75 % when the month has no parameters.
Currency RataComision() { return Procent(ParametriiLunii(), "procentcomisionitm", Currency::FromRaw(7500)); }

}  // namespace

TfDecItm::TfDecItm(TComponent* owner)
    : TEcranDeclaratie(owner, QStringLiteral("fDecItm"), QStringLiteral("Declaratie "),
                       QStringLiteral("Raportare Inspectoratul Teritorial de Munca"))
{
    fDecItm = this;
    auto* form = new QFormLayout;
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    form->addRow(cb);
    auto edit = [&](const char* nume, const char* eticheta, const char* masca) {
        auto* e = new QLineEdit(this);
        e->setObjectName(F(nume));
        e->setInputMask(F(masca));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(110);
        form->addRow(F(eticheta), e);
        return e;
    };
    // The masks admit digits only and set the ranges: up to five for the employees, seven for the
    // fund and six for each contribution.
    m1 = edit("m1", "Numar de salariati", "99999");
    m2 = edit("m2", "Fond lunar de salarii", "9999999");
    m3 = edit("m3", "Contributie datorata", "999999");
    m4 = edit("m4", "Contributie virata", "999999");
    Continut()->insertLayout(0, form);
    auto* butoane = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("&Listare declaratie I.T.M."), this);
    JvXPButton2 = new QPushButton(QStringLiteral("&Salvare declaratie I.T.M."), this);
    for (QPushButton* b : {JvXPButton1, JvXPButton2}) {
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    Continut()->insertLayout(1, butoane);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    // One list gives both the tab order and the order handed to Navigare, so a new control has to
    // be added here at its place on the screen.
    std::vector<QWidget*> ordine = {cb, m1, m2, m3, m4, JvXPButton1, JvXPButton2};
    for (size_t i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    Navigare(ordine);
    // The form is created once and reused. The result of new is not kept because the printing code
    // reaches the form through rLunff.
    if (!rLunff)
        new TrLunff();
}

TfDecItm::~TfDecItm()
{
    if (fDecItm == this)
        fDecItm = nullptr;
}

void TfDecItm::FormShow()
{
    // Every showing recomputes the figures and overwrites corrections typed earlier.
    TEcranDeclaratie::FormShow();
    const Currency rata = RataComision();
    qint64 salariati = 0, fond = 0;
    {
        AsteptatiPeDurata a;
        // The employees under labour contracts: the sections of type 1.
        auto q = Deschide(F("select count(*) as n, coalesce(sum(c.salbrut + c.suma_st - c.suma_cma - c.suma_cmr - "
                            "c.suma_cml - c.participarelaprofit), 0) as fond from :s.calcul_stat(0, :luna, :anul, 0, 0, "
                            "1) as c where c.idsectie in (select id from :s.sectii where tip = 1)"),
                          {{F("luna"), dm->LunaCurenta}, {F("anul"), dm->AnulCurent}});
        salariati = q->FieldByName(F("n")).AsLargeInt();
        fond = q->FieldByName(F("fond")).AsLargeInt();
    }
    // The commission paid starts equal to the commission due, so the difference on the form is 0
    // until the user corrects one of them.
    const qint64 comision = ComisionItm(fond, rata);
    m1->setText(QString::number(salariati));
    m2->setText(QString::number(fond));
    m3->setText(QString::number(comision));
    m4->setText(QString::number(comision));
    cb->setFocus();
}

DateItm TfDecItm::DateDeclaratie() const
{
    // The company's data come from the current row of this table, while the four figures come from
    // the edits, so corrections by the user win over what FormShow computed.
    TZTable* m = dm->tMonitor;
    auto firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    DateItm d;
    d.luna = dm->LunaCurenta;
    d.anul = dm->AnulCurent;
    d.cui = firma("cui").trimmed();
    d.prefix = m->FieldByName(F("prefix")).AsInteger();
    d.denumire = firma("numefirma");
    d.sufix = m->FieldByName(F("sufix")).AsInteger();
    // The record takes at most two characters of the county code.
    d.codJudet = CodJudet(firma("judet")).left(2);
    d.localitate = firma("localitate");
    // Spaces are dropped before the conversion, so "1 2" is read as 12; a text that is no whole
    // number raises with this caption in its message.
    d.sector = Numar(firma("sector").remove(u' '), QStringLiteral("Sectorul firmei"));
    d.strada = firma("strada");
    d.nr = firma("nr");
    d.bloc = firma("bloc");
    d.scara = firma("scara");
    d.apartament = firma("apartament");
    d.codpostal = firma("codpostal");
    d.telefon = firma("telefon");
    d.email = firma("email");
    d.banca = firma("b1");
    d.cont = firma("c1");
    d.rectificativa = cb->isChecked();
    // Any rate other than 0.75 sets the mark: at 0.25 the form gets its X in c25, at 0.75 in c75.
    d.com25 = RataComision() != Currency::FromRaw(7500);
    d.nrsalariati = Numar(m1->text(), QStringLiteral("Numar de salariati"));
    d.fondlunsal = Numar(m2->text(), QStringLiteral("Fond lunar de salarii"));
    d.comdat = Numar(m3->text(), QStringLiteral("Contributie datorata"));
    d.comac = Numar(m4->text(), QStringLiteral("Contributie virata"));
    // Without a signatory the record keeps the initial values of these four fields.
    if (const auto s = SemnatarDeclaratii()) {
        d.cuSemnatar = true;
        d.nrep = s->nume;
        d.prep = s->prenume;
        d.frep = s->functia;
    }
    return d;
}

// Gives the line without validating it, and raises just as DateDeclaratie does when a number
// cannot be read.
QString TfDecItm::LinieDeclaratieItm() const { return LinieItm(DateDeclaratie()); }

// When the record cannot even be built, d stays as the caller passed it; when a later check
// refuses, d already holds the refused record. Callers may therefore use d only after true.
bool TfDecItm::Valideaza(DateItm& d, const QString& refuz)
{
    try {
        d = DateDeclaratie();
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        ShowMessage(refuz);
        return false;
    }
    try {
        // Only refused values are turned into messages here; another kind of exception passes on
        // to the caller.
        VerificaValoriItm(d);
    } catch (const ValoriRefuzate& e) {
        ShowMessage(e.Message);
        ShowMessage(refuz);
        return false;
    }
    // The last check works on the assembled line, the same text that saving writes. It shows only
    // the closing message here, as there is no exception text to add.
    if (!ValideazaLinieItm(LinieItm(d))) {
        ShowMessage(refuz);
        return false;
    }
    return true;
}

// Fills the form from the positions of CampuriItm, so Valideaza must have run first for the same
// record. The indexes follow the order of fields in the line: a change in that order has to be
// repeated here.
bool TfDecItm::CompleteazaFormularItm()
{
    TrLunff* r = rLunff;
    auto pune = [r](const char* nume, const QString& text) { r->L(F(nume))->Caption = text; };
    // Reads one field as a number. An absent or blank field counts as a failure and not as 0, and
    // the caller then stops filling.
    auto numar = [](int camp, int& v) {
        bool ok = false;
        v = CampuriItm.value(camp).trimmed().toInt(&ok);
        return ok;
    };
    int prefix = 0, sufix = 0, luna = 0, com25 = 0, sector = 0, rect = 0, comdat = 0, comac = 0;
    const QString anul = CampuriItm.value(1);
    pune("cui", CampuriItm.value(2));
    if (!numar(3, prefix) || !numar(5, sufix))
        return false;
    const QString den = TextPrefixItm(prefix) + u' ' + CampuriItm.value(4) + u' ' + TextSufixItm(sufix);
    pune("densus", den);
    pune("den", den);
    if (!numar(0, luna))
        return false;
    // NumeLuna is indexed by the month itself, from 1 to 12; a month outside that range gives an
    // empty name instead of a read past the array.
    const QString numeLuna = luna >= 1 && luna <= 12 ? dm->NumeLuna[size_t(luna)] : QString();
    pune("luna", QStringLiteral("luna ") + numeLuna + QStringLiteral(" anul ") + anul);
    pune("lunajos", numeLuna + u' ' + anul);
    if (!numar(20, com25))
        return false;
    // Exactly one of the two rate boxes gets the X.
    pune("c25", com25 != 0 ? F("X") : QString());
    pune("c75", com25 != 0 ? F(" ") : F("X"));
    if (!numar(8, sector))
        return false;
    // Sector 0 means that there is none to print, so the label is hidden; the loop below still
    // writes "0" into it.
    r->L(F("sect"))->Visible = sector != 0;
    if (!numar(19, rect))
        return false;
    pune("initiala", rect != 0 ? F("Rectificativa") : F("Initiala"));
    // The county is printed by its name from the company row, since the record carries only its
    // short code.
    const QString judet = dm->tMonitor->FieldByName(F("judet")).AsString();
    pune("judet", judet);
    const std::pair<const char*, int> campuri[] = {{"localitate", 7}, {"sect", 8},      {"str", 9},       {"nr", 10},
                                                   {"bloc", 11},      {"scara", 12},    {"ap", 13},       {"codpostal", 14},
                                                   {"telefon", 15},   {"email", 16},    {"banca", 17},    {"cont", 18},
                                                   {"nrsal", 21},     {"fondlunsal", 22}, {"comdat", 23}, {"comac", 24}};
    for (const auto& [nume, camp] : campuri)
        pune(nume, CampuriItm.value(camp));
    if (!numar(23, comdat) || !numar(24, comac))
        return false;
    // Due minus paid: 750 due and 700 paid print 50, and a payment above the debt prints a
    // negative number.
    pune("comdat_comac", QString::number(comdat - comac));
    pune("numerep", CampuriItm.value(27).toUpper());
    pune("prenumerep", CampuriItm.value(28).toUpper());
    pune("funcrep", CampuriItm.value(29).toUpper());
    pune("denumire", judet);
    return true;
}

void TfDecItm::JvXPButton1Click()
{
    DateItm d;
    if (!Valideaza(d, QStringLiteral("Date incorecte")))
        return;
    CompleteazaFormularItm();
    Previzualizeaza(rLunff);
}

void TfDecItm::JvXPButton2Click()
{
    DateItm d;
    const QString refuz = QStringLiteral("Salvarea nu poate fi efectuata!.");
    if (!Valideaza(d, refuz))
        return;
    // The folder is asked for only after the record has passed. With no chooser installed or no
    // folder chosen, the save ends silently and writes nothing.
    const QString folder = AlegeFolder ? AlegeFolder() : QString();
    if (folder.isEmpty())
        return;
    try {
        // A failed write shows the refusal and the reason in one message and returns, so the
        // success message appears only after a completed write.
        ScrieFisierItm(folder, LinieItm(d), d.luna, d.anul, d.cui);
    } catch (const Exception& e) {
        ShowMessage(refuz + u'\n' + e.Message);
        return;
    }
    ShowMessage(QStringLiteral("Salvare incheiata cu succes!"));
}
