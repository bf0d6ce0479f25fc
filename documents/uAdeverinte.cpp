/*
 * Lets the clerk choose an employee and a document, then gathers the values and hands them to
 * ListeazaDinSablon. Focus moves between the grid and the panel of choices through ModEditare, and
 * b1Click sends the choice to the method for that document. These methods build a list of symbols
 * and texts from the current row of tPersonal, the company and queries on the shared dm->qManevra.
 * Because that query is shared, a result is copied into variables before the next text is set. The
 * income attestation also writes labels straight on its report.
 */
#include "documents/uAdeverinte.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorGrid.h"
#include "documents/Documente.h"
#include "documents/uZileCM.h"
#include "documents/uqAdeverinta.h"
#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "shell/DenumireFirma.h"
#include "shell/Ecrane.h"
#include "shell/LunaDeLucru.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace documents;

namespace {

// The month before (luna, anul).
void LunaPrecedenta(int& luna, int& anul)
{
    // Both values change in place: for 1/2010 luna drops to 0, which gives 12/2009.
    if (--luna < 1) {
        luna = 12;
        --anul;
    }
}

}  // namespace

TfAdeverinte::TfAdeverinte(TComponent* owner) : TForm(owner, QStringLiteral("fAdeverinte")), instanta_(fAdeverinte, this)
{
    SetCaption(QStringLiteral("Listare adeverinte"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(640, 520);
    auto* v = new QVBoxLayout(this);
    dbg = GrilaSalariati(this, [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); });
    v->addWidget(dbg, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    v->addWidget(panel);
    auto* h = new QHBoxLayout(panel);
    auto* coloana1 = new QVBoxLayout;
    auto* coloana2 = new QVBoxLayout;
    salariat = new QRadioButton(QStringLiteral("Adeverinta &salariat"), panel);
    venit = new QRadioButton(QStringLiteral("Adeverinta de &venit"), panel);
    cm = new QRadioButton(QStringLiteral("Adeverinta CM"), panel);
    co = new QRadioButton(QStringLiteral("Cerere CO"), panel);
    medic = new QRadioButton(QStringLiteral("Adv. medic fmilie"), panel);
    sanatate = new QRadioButton(QStringLiteral("Adeverinta Sanatate"), panel);
    salariat->setChecked(true);
    // The two columns are only layouts: all six buttons have panel as parent, so Qt lets just one
    // of them be checked.
    for (QRadioButton* r : {salariat, venit, cm})
        coloana1->addWidget(r);
    for (QRadioButton* r : {co, medic, sanatate})
        coloana2->addWidget(r);
    h->addLayout(coloana1);
    h->addLayout(coloana2);
    h->addStretch();
    b1 = new QPushButton(QStringLiteral("&Listeaza"), panel);
    JvgButton1 = new QPushButton(QStringLiteral("&Iesire"), panel);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    WayOut(JvgButton1);
    for (QPushButton* b : {b1, JvgButton1}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    connect(b1, &QPushButton::clicked, this, Guarded([this] { b1Click(); }));
    connect(JvgButton1, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    for (QWidget* w : std::initializer_list<QWidget*>{salariat, venit, cm, co, medic, sanatate, b1})
        LegaTaste(w, [this](int& key, int shift) { salariatKeyDown(key, shift); });
}

void TfAdeverinte::FormShow() { ModEditare(false); }

// No control is locked here: the two states differ in the caption and in where the focus is. The
// last choice stays checked and gets the focus.
void TfAdeverinte::ModEditare(bool editare)
{
    if (editare) {
        SetCaption(QStringLiteral("Adeverinta pentru : ") + NumePrenume());
        for (QRadioButton* r : {salariat, venit, cm, co, medic, sanatate})
            if (r->isChecked())
                r->setFocus();
    } else {
        b1->setEnabled(true);
        SetCaption(QStringLiteral("Listare adeverinte"));
        dbg->setFocus();
    }
}

void TfAdeverinte::QuenorGrid1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (EsteEnter(key)) {
        key = 0;
        ModEditare(true);
    }
}

void TfAdeverinte::salariatKeyDown(int& key, int)
{
    // Esc goes back one step, to the employees; a second Esc, in the grid, closes the window.
    if (key == Qt::Key_Escape) {
        key = 0;
        ModEditare(false);
    } else if (EsteEnter(key) && focusWidget() != b1) {
        // On b1 Enter is not consumed, so it stays with the button.
        key = 0;
        focusNextChild();
    }
}

void TfAdeverinte::b1Click()
{
    // Tested before the employees: this choice ends in the same message whether or not there are
    // any.
    if (cm->isChecked()) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return;
    }
    // The methods below read fields of tPersonal without a test of their own, so an empty or
    // closed table has to stop here.
    if (!dm->tPersonal->Active() || dm->tPersonal->IsEmpty()) {
        ShowMessage(QStringLiteral("Nu exista salariati in sectia aleasa!"));
        return;
    }
    if (salariat->isChecked())
        ListeazaAdeverintaSalariat();
    else if (venit->isChecked())
        ListeazaAdeverintaVenit();
    else if (sanatate->isChecked())
        ListeazaAdeverintaSanatate();
    else if (co->isChecked())
        ListeazaCerereCO();
    else if (medic->isChecked())
        ListeazaAdvMedicFamilie();
}

// ---- employee attestation ---------------------------------------------------

ListaInlocuiri TfAdeverinte::ValoriSalariat() const
{
    const bool determinata = dm->tPersonal->FieldByName(QStringLiteral("angajatperioadadeterminata")).AsBoolean();
    // Each Prima entry takes one free occurrence of its symbol; v05 stands in the list twice to
    // reach a second one.
    return {Prima("v01", NumePrenume()),
            Prima("v02", Pers("cnp")),
            Prima("v03", Pers("seriabi")),
            Prima("v04", Pers("numarulbi")),
            Prima("v05", Pers("elibde")),
            Prima("v06", Pers("elibla")),
            Prima("v05", Pers("elibde")),
            Prima("v07", OcupatiaCodului(Pers("cor")).denumire),
            Prima("v11", Firma("directorgeneral")),
            Prima("v08", determinata ? QStringLiteral("determinata") : QStringLiteral("nedeterminata"))};
}

void TfAdeverinte::ListeazaAdeverintaSalariat()
{
    ListeazaDinSablon(QStringLiteral("adeverintas.rtf"), QStringLiteral("adeverintasv.rtf"), ValoriSalariat(),
                      qAdeverintaSalariat);
}

// ---- health-insurance attestation -----------------------------------------------

int TfAdeverinte::ZileConcediuMedical() const
{
    // Adds up the medical-leave days of the months before the open one, going back at most 12 and
    // stopping at the first month without a certificate. With 3/2010 open, 5 days in 2/2010, 3 in
    // 1/2010 and nothing in 12/2009 the result is 8, and a certificate in 11/2009 is no longer
    // looked at.
    const int idpers = dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
    int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    LunaPrecedenta(luna, anul);
    TZQuery* q = dm->qManevra;
    // The count is needed beside the sum: a month without certificates and one with certificates
    // of 0 days both give zile = 0, but only the first ends the run. An aggregate without grouping
    // returns one row in either case, so no test for an empty result is needed.
    TextTemporar t(q, QStringLiteral("select count(*) as certificate, coalesce(sum(nrzile), 0) as zile from "
                                     "%1concediimedicale where idpers = :idpers and luna = :luna and anul = :anul")
                          .arg(dm->PrefixSchema));
    int total = 0;
    for (int i = 0; i < 12; ++i) {
        q->Close();
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->ParamByName(QStringLiteral("luna")).SetValue(luna);
        q->ParamByName(QStringLiteral("anul")).SetValue(anul);
        q->Open();
        if (q->FieldByName(QStringLiteral("certificate")).AsInteger() == 0)
            break;
        total += q->FieldByName(QStringLiteral("zile")).AsInteger();
        LunaPrecedenta(luna, anul);
    }
    return total;
}

ListaInlocuiri TfAdeverinte::ValoriSanatate() const
{
    const Localitate loc = LocalitateaPersoanei(dm->tPersonal->FieldByName(QStringLiteral("idlocalitate")).Value());
    ListaInlocuiri l{Prima("v01", NumePrenume()),
                     Prima("v02", loc.nume),
                     Prima("v03", Pers("strada")),
                     Prima("v04", Pers("nr")),
                     Prima("v05", Pers("bloc")),
                     Prima("v06", Pers("scara")),
                     Prima("v07", Pers("etaj")),
                     Prima("v08", Pers("ap")),
                     Prima("v09", loc.judet),
                     Prima("v10", Pers("dataangajarii")),
                     Prima("v11", Pers("cnp")),
                     Prima("v13", CasaDeSanatate(dm->tPersonal->FieldByName(QStringLiteral("idcasaasigurari")).Value()))};
    // These six get dots instead of a value, leaving room to write on the printed page.
    for (const char* s : {"v14", "v15", "v16", "v17", "v18", "v19"})
        l.push_back(Prima(s, QStringLiteral("........")));
    l.push_back(Prima("v20", Firma("directorgeneral")));
    l.push_back(Prima("v12", QString::number(ZileConcediuMedical())));
    return l;
}

void TfAdeverinte::ListeazaAdeverintaSanatate()
{
    ListeazaDinSablon(QStringLiteral("adeverinta_sanatate.rtf"), QStringLiteral("adeverintav.rtf"), ValoriSanatate(),
                      qAdeverinta);
}

// ---- family-doctor attestation ------------------------------------------------

QString TfAdeverinte::ListaCoasigurati() const
{
    TZQuery* q = dm->qManevra;
    // The brackets keep the condition on idpers in force for both alternatives. The id at the end
    // of the order fixes the numbering when two rows have the same name.
    TextTemporar t(q, QStringLiteral("select nume, prenume, cnp from %1coasigurati where idpers = :idpers "
                                     "and (tip = 1 or seraporteazalacass) order by nume, prenume, id")
                          .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("idpers")).SetValue(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    q->Open();
    QString lista;
    int numar = 1;
    // A row becomes one numbered entry on a new line, as "1 Nume,prenume X Y CNP", a tab and the
    // code. The three texts go in with a single arg call, so a percent sign followed by a digit
    // inside a name is not taken for a place to fill.
    for (q->First(); !q->Eof(); q->Next(), ++numar)
        lista += QStringLiteral("\n %1 Nume,prenume %2 %3 CNP\t%4;")
                     .arg(numar)
                     .arg(q->FieldByName(QStringLiteral("nume")).AsString(),
                          q->FieldByName(QStringLiteral("prenume")).AsString(),
                          q->FieldByName(QStringLiteral("cnp")).AsString());
    // Without coinsured persons the value is still a line break and a blank.
    return lista + QStringLiteral("\n ");
}

ListaInlocuiri TfAdeverinte::ValoriMedic() const
{
    const Localitate loc = LocalitateaPersoanei(dm->tPersonal->FieldByName(QStringLiteral("idlocalitate")).Value());
    return {Prima("v01", DenumireFirmaCompleta()),
            Prima("v02", Firma("cui")),
            Prima("v03", Firma("registrucomertului")),
            Prima("v04", NumePrenume()),
            Prima("v05", Pers("cnp")),
            Prima("v07", Pers("seriabi")),
            Prima("v08", Pers("numarulbi")),
            Prima("v09", Pers("elibde")),
            Prima("v10", Pers("elibla")),
            Prima("v11", loc.nume),
            Prima("v12", Pers("strada")),
            Prima("v13", Pers("nr")),
            Prima("v14", Pers("bloc")),
            Prima("v15", Pers("ap")),
            Prima("v16", loc.judet),
            Prima("v17", ListaCoasigurati()),
            Prima("v18", Firma("directorgeneral"))};
}

void TfAdeverinte::ListeazaAdvMedicFamilie()
{
    ListeazaDinSablon(QStringLiteral("adv_medic.rtf"), QStringLiteral("adeverintav.rtf"), ValoriMedic(), qAdeverinta);
}

// ---- income attestation --------------------------------------------------------

void TfAdeverinte::ListeazaAdeverintaVenit()
{
    // Gathers the values in stages and stops with a message where a needed one is missing. The
    // queries stand in blocks of their own, so that one TextTemporar ends before the next sets
    // another text on the same q. The order is needed: the allowances take the hours and the
    // tariff from the first query and sumaacord from the second.
    const int idpers = dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
    const int idsectie = dm->tPersonal->FieldByName(QStringLiteral("idsectie")).AsInteger();
    TZQuery* q = dm->qManevra;
    // the hours, the worked hours and the tariff of the open month
    qint64 orepezi = 0, orelucrate = 0, tarifar = 0;
    // The tariff is kept twice: the whole part for the test and for calcul_sporuri, the field's
    // own text for printing, so that decimals are not cut off there.
    QString tarifarText;
    {
        TextTemporar t(q, QStringLiteral("select p.orepezi, s.orelucrate, s.tarifar from %1personal p join %1salarizare s "
                                         "on s.idpers = p.id where p.id = :idpers and s.luna = :luna and s.anul = :anul "
                                         "order by s.id limit 1")
                              .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->Open();
        // Without a pay row in the open month the three numbers stay 0, and the first test below
        // ends with its message.
        if (!q->IsEmpty()) {
            orepezi = q->FieldByName(QStringLiteral("orepezi")).AsCurrency().WholePart();
            orelucrate = q->FieldByName(QStringLiteral("orelucrate")).AsCurrency().WholePart();
            tarifar = q->FieldByName(QStringLiteral("tarifar")).AsCurrency().WholePart();
            tarifarText = q->FieldByName(QStringLiteral("tarifar")).AsString();
        }
    }
    // Closes the window after the message, unlike the message for missing months further down,
    // which leaves it open.
    const auto opreste = [this](const char* mesaj) {
        ShowMessage(QString::fromLatin1(mesaj));
        Close();
    };
    if (orepezi == 0)
        return opreste("Nu are ore pe zi lucrate introduse!!!");
    if (orelucrate == 0)
        return opreste("Nu are ore lucrate introduse!!!");
    if (tarifar == 0)
        return opreste("Nu are introdus salariul tarifar!!");

    // net pay, December 2009 base and piece-work amount from the statement
    QString salnet;
    // If the statement has no row for the employee, these stay null and are passed on as such, and
    // salnet stays empty.
    QVariant baza2009, sumaacord;
    {
        TextTemporar t(q, QStringLiteral("select salnet, baza2009, sumaacord from %1calcul_stat(:idsectie, :luna, :anul, "
                                         "0, 0, 1) where idpers = :idpers limit 1")
                              .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idsectie")).SetValue(idsectie);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->Open();
        if (!q->IsEmpty()) {
            salnet = q->FieldByName(QStringLiteral("salnet")).AsString();
            baza2009 = q->FieldByName(QStringLiteral("baza2009")).AsString();
            sumaacord = q->FieldByName(QStringLiteral("sumaacord")).AsString();
        }
    }
    // the allowances
    QString sporuri;
    {
        TextTemporar t(q, QStringLiteral("select denumire, sumai from %1calcul_sporuri(:idpers, :luna, :anul, "
                                         ":orelucrate, :orepezi, :tarifar, :tipcadru, :sumaacord)")
                              .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->ParamByName(QStringLiteral("orelucrate")).SetValue(orelucrate);
        // Passed as the field's text, not as the whole part kept above, so 7.5 hours a day does
        // not turn into 7.
        q->ParamByName(QStringLiteral("orepezi")).SetValue(dm->tPersonal->FieldByName(QStringLiteral("orepezi")).AsString());
        q->ParamByName(QStringLiteral("tarifar")).SetValue(tarifar);
        q->ParamByName(QStringLiteral("tipcadru")).SetValue(baza2009);
        q->ParamByName(QStringLiteral("sumaacord")).SetValue(sumaacord);
        q->Open();
        // An allowance adds a line break, its name, 16 blanks and its sum; with no allowances v14
        // gets an empty text.
        for (q->First(); !q->Eof(); q->Next())
            sporuri += u'\n' + q->FieldByName(QStringLiteral("denumire")).AsString() + QString(16, u' ') +
                       q->FieldByName(QStringLiteral("sumai")).AsString();
    }
    // the unbroken run of months with a pay row before the open one, at most six
    int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    LunaPrecedenta(luna, anul);
    // luna and anul go on moving back in the loop, so the month just before the open one is kept
    // for v16 and for the message.
    const int lunaAnterioara = luna, anulAnterior = anul;
    int numar = 0;
    qint64 total = 0;
    // The earliest month found so far. After the loop luna is already one step past the run, so it
    // cannot serve for v15.
    int primaLuna = luna, primulAn = anul;
    {
        TextTemporar t(q, QStringLiteral("select salbrut from %1salarizare where idpers = :idpers and luna = :luna and "
                                         "anul = :anul order by id limit 1")
                              .arg(dm->PrefixSchema));
        // With 3/2010 open, rows for 2/2010, 1/2010 and 12/2009 and none for 11/2009, the loop
        // ends with numar = 3 and the first month 12/2009, so v15 is 01/12/2009 and v16 is
        // 28/2/2010.
        while (numar < 6) {
            q->Close();
            q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
            q->ParamByName(QStringLiteral("luna")).SetValue(luna);
            q->ParamByName(QStringLiteral("anul")).SetValue(anul);
            q->Open();
            if (q->IsEmpty())
                break;
            // Rounded before it is added, so the total is the sum of the whole amounts written in
            // the labels.
            const qint64 brut = qint64(q->FieldByName(QStringLiteral("salbrut")).AsCurrency().Round(0).WholePart());
            total += brut;
            ++numar;
            // These labels are on the report itself, outside the template. Slot 1 is the latest
            // month and higher numbers go back in time.
            qAdeverintaVenit->ScrieEticheta(QStringLiteral("an%1").arg(numar), QString::number(anul));
            qAdeverintaVenit->ScrieEticheta(QStringLiteral("luna%1").arg(numar), QString::number(luna));
            qAdeverintaVenit->ScrieEticheta(QStringLiteral("venit%1").arg(numar), QString::number(brut));
            primaLuna = luna;
            primulAn = anul;
            LunaPrecedenta(luna, anul);
        }
    }
    // The report object is used again from one printing to the next, so the slots without a month
    // are emptied; otherwise they would keep figures of an earlier employee. With numar = 3 these
    // are 4 to 6.
    for (int r = numar + 1; r <= 6; ++r)
        for (const char* e : {"an", "luna", "venit"})
            qAdeverintaVenit->ScrieEticheta(QLatin1String(e) + QString::number(r), QString());
    // Has to come before v17, which divides by numar.
    if (numar == 0) {
        ShowMessage(QStringLiteral("Nu exista salarizare pentru luna %1/%2: venitul mediu nu poate fi calculat!")
                        .arg(lunaAnterioara)
                        .arg(anulAnterior));
        return;
    }
    const Localitate loc = LocalitateaPersoanei(dm->tPersonal->FieldByName(QStringLiteral("idlocalitate")).Value());
    // v17 is an integer division, so the average loses its fraction: 10000 over 3 months is
    // printed as 3333. v15 and v16 give the period from the first day of the earliest month to the
    // last day of the month before the open one.
    const ListaInlocuiri l{
        Prima("v01", NumePrenume()),
        Prima("v_loc", loc.nume),
        Prima("v03", Pers("strada")),
        Prima("v02", Pers("cnp")),
        Prima("v04", Pers("nr")),
        Prima("v05", Pers("bloc")),
        Prima("v06", Pers("scara")),
        Prima("v07", Pers("etaj")),
        Prima("v08", Pers("ap")),
        Prima("v09", loc.judet),
        Prima("v10", OcupatiaCodului(Pers("cor")).denumire),
        Prima("v11", tarifarText),
        Prima("v12", salnet),
        Prima("v18", Firma("directorgeneral")),
        Prima("v13", Pers("dataangajarii")),
        Prima("v14", sporuri),
        Prima("v15", QStringLiteral("01/%1/%2").arg(primaLuna).arg(primulAn)),
        Prima("v16", QStringLiteral("%1/%2/%3").arg(DaysInAMonth(anulAnterior, lunaAnterioara)).arg(lunaAnterioara).arg(anulAnterior)),
        Prima("v17", QString::number(total / numar)),
    };
    ListeazaDinSablon(QStringLiteral("adeverinta.rtf"), QStringLiteral("adeverintav.rtf"), l, qAdeverintaVenit);
}

// ---- holiday request -------------------------------------------------------------

void TfAdeverinte::ListeazaCerereCO()
{
    // The window collects the texts of co and data; co must read as a whole number, or nothing is
    // printed.
    fZileCM->ShowModal();
    const int idpers = dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
    bool numar = false;
    const int cerute = fZileCM->co->text().trimmed().toInt(&numar);
    if (!numar) {
        ShowMessage(QStringLiteral("'%1' nu este un numar de zile!").arg(fZileCM->co->text()));
        return;
    }
    TZQuery* q = dm->qManevra;
    int luate = 0;
    {
        // Adds zileco over the employee's pay rows of the current year; coalesce makes it 0 when
        // there are none, and the aggregate still returns its one row.
        TextTemporar t(q, QStringLiteral("select coalesce(sum(zileco), 0) as zile from %1salarizare where anul = :anul "
                                         "and idpers = :idpers")
                              .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->Open();
        luate = q->FieldByName(QStringLiteral("zile")).AsInteger();
    }
    // Stays 21 when both vechime fields are null or when transev has no rows.
    int cuvenite = 21;
    const TField& ll = dm->tPersonal->FieldByName(QStringLiteral("vechime_ll"));
    const TField& aa = dm->tPersonal->FieldByName(QStringLiteral("vechime_aa"));
    if (!ll.IsNull() || !aa.IsNull()) {
        // One row answers two questions: whether transev has any rows, and which zileco belongs to
        // the years. So an empty table, which keeps the 21, can be told from years that fit no
        // band, which give a null zileco and the warning. Where bands overlap, the lowest dela
        // wins.
        TextTemporar t(q, QStringLiteral("select (select count(*) from %1transev) as transe, (select zileco from "
                                         "%1transev where :ani between dela and panala order by dela, id limit 1) "
                                         "as zileco")
                              .arg(dm->PrefixSchema));
        // With vechime_ll filled and vechime_aa null the years count as 0 and the lookup goes
        // ahead.
        const int ani = aa.IsNull() ? 0 : aa.AsInteger();
        q->ParamByName(QStringLiteral("ani")).SetValue(ani);
        q->Open();
        if (q->FieldByName(QStringLiteral("transe")).AsInteger() > 0) {
            if (q->FieldByName(QStringLiteral("zileco")).IsNull())
                MessageDlg(QStringLiteral("Vechimea de %1 ani nu se incadreaza in nici o transa de vechime: zilele de "
                                          "concediu cuvenite se socotesc 0.")
                               .arg(ani),
                           mtWarning, mbOK);
            cuvenite = q->FieldByName(QStringLiteral("zileco")).AsInteger();
        }
    }
    // v06 is what remains after this request: 21 due, 8 taken and 5 asked for leave 8. The texts
    // of co and data are printed as typed.
    const ListaInlocuiri l{Prima("v01", NumePrenume()),
                           Prima("v02", OcupatiaCodului(Pers("cor")).denumire),
                           Prima("v03", fZileCM->co->text()),
                           Prima("v04", fZileCM->data->text()),
                           Prima("v05", DateToStr(Azi())),
                           Prima("v07", Firma("directorgeneral")),
                           Prima("v06", QString::number(cuvenite - luate - cerute))};
    ListeazaDinSablon(QStringLiteral("adeverinta_cm.rtf"), QStringLiteral("adeverintav.rtf"), l, qAdeverinta);
}
