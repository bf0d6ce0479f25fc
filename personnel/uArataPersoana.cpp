/*
 * Shows the record on which dm's tPersonal stands, without changing its fields. FormShow and the
 * two arrow buttons end in AfiseazaPersoana, which reads the page again from the start: labels
 * from the fields and small lookups, grids from dm's queries. The constructor only ties the grids
 * to dm's data sources, so what they show depends on the SQL and parameters set later. Those
 * queries and the table position are shared with the rest of the program, which is why FormClose
 * closes the queries and why walking here also moves the current employee elsewhere.
 */
#include "personnel/uArataPersoana.h"

#include "platform/core/Application.h"
#include "platform/core/WindowDates.h"

#include "personnel/RaportPersonal.h"
#include "platform/core/DateUtils.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbGrid.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <libpq-fe.h>

using namespace personnel;

namespace {

// Reads the current row, so the table must be open and not empty; AfiseazaPersoana checks that
// before its first call.
QString campArata(const char* nume) { return dm->tPersonal->FieldByName(QString::fromLatin1(nume)).AsString(); }

// A date of the record, or nothing when it is not set (the zero date of the
// old records counts as not set).
QString dataArata(const char* nume)
{
    const QDate d = dm->tPersonal->FieldByName(QString::fromLatin1(nume)).AsDate();
    return d.isValid() && d != QDate(1899, 12, 30) ? DateToWindowStr(d) : QString();
}

// The codes start at 1 and the array at 0: code 1 takes texte[0] and code 6 takes texte[5].
// Another code, such as 0 or 7, gives an empty text instead of reading past the array. A new
// contract type needs both a new entry and a higher upper bound.
QString textContract(int tip)
{
    static const char* const texte[] = {"CONTRACT INDIVIDUAL DE MUNCA", "CONTRACT DE UCENICIE LA LOCUL DE MUNCA",
                                        "CONTRACT DE MUNCA LA DOMICILIU", "CONTRACT DE MUNCA TEMPORARA",
                                        "PERSONAL DETASAT (POLITISTI)", "CONSILIERI LOCALI"};
    return tip >= 1 && tip <= 6 ? QString::fromLatin1(texte[tip - 1]) : QString();
}

// A code outside 1 to 3 gives an empty text, so the label then shows only its prefix.
QString textCadru(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("Personal didactic");
    case 2: return QStringLiteral("Personal didactic-auxiliar");
    case 3: return QStringLiteral("Personal executie (nedidactic)");
    default: return QString();
    }
}

// The first value of a statement with bound values; empty without a row.
QString valoareArata(const QString& sql, const TPgParams& parametri)
{
    // PQgetvalue gives an empty string for a null, so a null value and a missing row look the same
    // to the caller. The text is copied into the QString before r is released.
    const TPgResult r = dm->db->ExecuteParams(sql, parametri);
    return PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
}

// The name of a catalogue row by the id of a column of the record; empty
// when the record has none or the row is not there.
QString denumireArata(const char* tabel, const char* coloana)
{
    // The null test comes first, so no statement is sent for an employee without that reference.
    // The table name is put into the SQL text because it cannot be bound; the callers pass
    // literals, and only the id travels as a parameter.
    TField& f = dm->tPersonal->FieldByName(QString::fromLatin1(coloana));
    if (f.IsNull())
        return QString();
    return valoareArata(QStringLiteral("select denumire from %1%2 where id = $1").arg(dm->PrefixSchema, QString::fromLatin1(tabel)),
                        {f.AsString().toUtf8()});
}

// The five grids of the page are made here, so they share one set of options. The field names in
// coloane have to match the columns or aliases that the query behind sursa returns.
TDBGrid* grila(QWidget* parinte, TComponent* owner, const char* nume, TDataSource* sursa, std::vector<TColumn> coloane)
{
    auto* g = new TDBGrid(parinte, owner, QString::fromLatin1(nume));
    g->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    g->SetDataSource(sursa);
    g->SetColumns(std::move(coloane));
    return g;
}

}  // namespace

// Builds the widgets and their connections but reads no employee; most labels stay empty until
// FormShow. dm has to exist already, since its data sources are handed to the grids.
TfArataPersoana::TfArataPersoana(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fArataPersoana")), instanta_(fArataPersoana, this)
{
    // Lets the form see a key before the focused control does, so Esc reaches FormKeyDown even
    // when a grid has the focus.
    KeyPreview = true;
    setFixedSize(1000, 680);
    setStyleSheet(QStringLiteral("background: white;"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    Prima = new QPushButton(QStringLiteral("<"), this);
    Prima->setToolTip(QStringLiteral("Prima pagina"));
    Ultima = new QPushButton(QStringLiteral(">"), this);
    Ultima->setToolTip(QStringLiteral("Ultima pagina"));
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    sus->addWidget(Prima);
    sus->addWidget(Label1, 1);
    sus->addWidget(Ultima);
    layout->addLayout(sus);

    auto* corp = new QHBoxLayout;
    auto* stanga = new QVBoxLayout;
    // Stores the new label in the member passed by reference and adds it to the left column. The
    // order of the calls below is therefore the order of the lines on the page, whatever the
    // numbers in the names.
    auto eticheta = [this, stanga](QLabel*& l, const char* nume) {
        l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nume));
        stanga->addWidget(l);
    };
    eticheta(Label6, "Label6");
    eticheta(CNP, "CNP");
    eticheta(marca, "marca");
    eticheta(functia, "functia");
    eticheta(Label5, "Label5");
    eticheta(Label2, "Label2");
    eticheta(Label3, "Label3");
    eticheta(Label4, "Label4");
    eticheta(Label7, "Label7");
    eticheta(Label8, "Label8");
    eticheta(Label12, "Label12");
    // Series and number share one line, so these two labels are made by hand instead of through
    // eticheta.
    auto* serie = new QHBoxLayout;
    Label13 = new QLabel(this);
    Label14 = new QLabel(this);
    serie->addWidget(Label13);
    serie->addWidget(Label14);
    stanga->addLayout(serie);
    eticheta(Label15, "Label15");
    eticheta(Label16, "Label16");
    eticheta(Label18, "Label18");
    // The address is joined from many parts and can be longer than the column is wide.
    Label18->setWordWrap(true);
    eticheta(Label19, "Label19");
    eticheta(Label20, "Label20");
    eticheta(Label21, "Label21");
    eticheta(Label11, "Label11");
    eticheta(Label10, "Label10");
    eticheta(Label9, "Label9");
    stanga->addStretch(1);
    corp->addLayout(stanga, 2);

    auto* dreapta = new QVBoxLayout;
    DBGrid5 = grila(this, this, "DBGrid5", dm->sqPersoaneSporuri,
                    {TColumn(QStringLiteral("denumire"), QStringLiteral("Denumire spor"), 180),
                     TColumn(QStringLiteral("procent"), QString(), 60), TColumn(QStringLiteral("suma"), QString(), 70),
                     TColumn(QStringLiteral("datamodificarii"), QStringLiteral("Data modificarii/acordarii"), 150)});
    // The names nume, cnp, esteinintretinere and tip are the columns and aliases selected for the
    // dependants in AfiseazaPersoana; renaming one there means renaming it here.
    JvDBGrid1 = grila(this, this, "JvDBGrid1", dm->sqManera2,
                      {TColumn(QStringLiteral("nume"), QString(), 180), TColumn(QStringLiteral("cnp"), QString(), 120),
                       TColumn(QStringLiteral("esteinintretinere"), QString(), 100),
                       TColumn(QStringLiteral("tip"), QString(), 110)});
    DBGrid6 = grila(this, this, "DBGrid6", dm->sPersoaneConturi,
                    {TColumn(QStringLiteral("denumire"), QStringLiteral("Banca"), 200),
                     TColumn(QStringLiteral("simbol"), QString(), 200)});
    dreapta->addWidget(DBGrid5, 2);
    dreapta->addWidget(JvDBGrid1, 1);
    dreapta->addWidget(DBGrid6, 1);
    auto* concedii = new QGridLayout;
    concedii->addWidget(new QLabel(QStringLiteral("Medicale in ultimele 12 luni"), this), 0, 0);
    concedii->addWidget(new QLabel(QStringLiteral("Odihna in cursul anului"), this), 0, 1);
    // Lists the medical leaves one by one; zilecalendaristice is not stored but computed by the
    // select in AfiseazaPersoana.
    DBGrid3 = grila(this, this, "DBGrid3", dm->sqManevra,
                    {TColumn(QStringLiteral("serie"), QString(), 32), TColumn(QStringLiteral("numar"), QString(), 42),
                     TColumn(QStringLiteral("dela"), QString(), 66), TColumn(QStringLiteral("panala"), QString(), 66),
                     TColumn(QStringLiteral("nrzile"), QString(), 36),
                     TColumn(QStringLiteral("zilecalendaristice"), QString(), 44)});
    JvDBGrid2 = grila(this, this, "JvDBGrid2", dm->sqManevra3,
                      {TColumn(QStringLiteral("den_luna"), QStringLiteral("Luna"), 90),
                       TColumn(QStringLiteral("zileco"), QStringLiteral("zile co"), 60)});
    concedii->addWidget(DBGrid3, 1, 0);
    concedii->addWidget(JvDBGrid2, 1, 1);
    ll1 = new QLabel(this);
    ll2 = new QLabel(this);
    concedii->addWidget(ll1, 2, 0);
    concedii->addWidget(ll2, 3, 0);
    dreapta->addLayout(concedii, 2);
    corp->addLayout(dreapta, 3);
    layout->addLayout(corp, 1);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    j4->setAutoDefault(false);
    layout->addWidget(j4, 0, Qt::AlignLeft);
    connect(Prima, &QPushButton::clicked, this, Guarded([this] { PrimaClick(); }));
    connect(Ultima, &QPushButton::clicked, this, Guarded([this] { UltimaClick(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

// The page is filled at each showing and not in the constructor, because tPersonal may have moved
// to another employee since then.
void TfArataPersoana::FormShow()
{
    TDialogKelbo::FormShow();
    AfiseazaPersoana();
}

// Gives back the five queries this page opened. tPersonal stays open and on the employee last
// shown, since the page only borrows it.
void TfArataPersoana::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    for (TZQuery* q : {dm->qManevra, dm->qManevra2, dm->qManevra3, dm->qPersoaneSporuri, dm->qPersoaneConturi})
        q->Close();
}

// The key is set to zero so that nothing after this handler acts on the same Esc.
void TfArataPersoana::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

// Steps one record back in tPersonal and redraws the page. The step moves the shared table itself,
// so the position stays changed after the page is closed.
void TfArataPersoana::PrimaClick()
{
    dm->tPersonal->Prior();
    AfiseazaPersoana();
}

// Steps one record forward, with the same effect on the shared table as PrimaClick.
void TfArataPersoana::UltimaClick()
{
    dm->tPersonal->Next();
    AfiseazaPersoana();
}

// Redraws the page for the current employee in a fixed order: close the old queries, stop if there
// is no record, fill the labels, then bind and open the queries behind the grids. The queries are
// closed first because new SQL and new parameters take effect at the next Open.
void TfArataPersoana::AfiseazaPersoana()
{
    // Done before the early return, so that these grids do not keep the rows of an earlier
    // employee when the table is closed or empty.
    for (TZQuery* q : {dm->qManevra2, dm->qManevra3, dm->qPersoaneSporuri, dm->qPersoaneConturi})
        q->Close();
    TZTable* p = dm->tPersonal;
    if (!p->Active() || p->IsEmpty())
        return;
    const QString prefix = dm->PrefixSchema;
    const int id = p->FieldByName(QStringLiteral("id")).AsInteger();
    // The id is needed in two forms: as text for the statements run through valoareArata, and as a
    // number for the parameters of the queries.
    const QByteArray idText = QByteArray::number(id);
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    Label1->setText(campArata("nume") + u' ' + campArata("initiala") + u' ' + campArata("prenume"));
    Label6->setText(QStringLiteral("Sectia: ") + denumireArata("sectii", "idsectie"));
    CNP->setText(QStringLiteral("CNP: ") + campArata("cnp"));
    marca->setText(QStringLiteral("Marca: ") + campArata("marca"));
    functia->setText(QStringLiteral("Functia: ") + campArata("functia"));
    Label5->setText(QStringLiteral("Data angajarii: ") + dataArata("dataangajarii"));
    Label2->setText(QStringLiteral("Data plecarii: ") + dataArata("dataplecarii"));
    Label3->setText(QStringLiteral("Tip contract: ") + textContract(p->FieldByName(QStringLiteral("tip_contract")).AsInteger()));
    // The staff category is shown only for the values 1 and 3; otherwise the label is emptied,
    // which also clears what an earlier call wrote there.
    const int tip = TipSalarizareLunii();
    Label4->setText(tip == 1 || tip == 3 ? QStringLiteral("Tip salariat: ") +
                                               textCadru(p->FieldByName(QStringLiteral("tipcadru")).AsInteger())
                                         : QString());
    Label7->setText(QStringLiteral("Casa de asigurari: ") + denumireArata("casesanatate", "idcasaasigurari"));
    Label8->setText(QStringLiteral("Vechime: ") + campArata("vechime_aa") + QStringLiteral(" ani si ") +
                    campArata("vechime_ll") + QStringLiteral(" luni."));
    QString act = QStringLiteral("Act de identitate");
    // Locate moves the cursor of the catalogue, and the name is read from the row it lands on.
    // With the catalogue closed or the id not found, the line stays at "Act de identitate".
    if (dm->tTipAct->Active() &&
        dm->tTipAct->Locate(QStringLiteral("id"), {p->FieldByName(QStringLiteral("id_tip_act_identitate")).AsVariant()}))
        act += QStringLiteral("  tip ") + dm->tTipAct->FieldByName(QStringLiteral("tip_act_identitate_denumire")).AsString();
    Label12->setText(act);
    Label13->setText(QStringLiteral("Serie: ") + campArata("seriabi"));
    Label14->setText(QStringLiteral("Numar: ") + campArata("numarulbi"));
    Label15->setText(QStringLiteral("Eliberat de: ") + campArata("elibde"));
    Label16->setText(QStringLiteral("la data de: ") + campArata("elibla"));
    QString adresa = QStringLiteral("Str. ") + campArata("strada");
    const struct {
        const char* text;
        const char* camp;
    } parti[] = {{" nr. ", "nr"},         {" bloc ", "bloc"}, {" scara ", "scara"},   {" et. ", "etaj"},
                 {" ap. ", "ap"},         {" sector ", "sector"}, {" cod postal ", "codpostal"}};
    // Parts left empty are skipped together with their prefix: number 12, no block and apartment 4
    // give " nr. 12 ap. 4" after the street.
    for (const auto& parte : parti)
        if (!campArata(parte.camp).isEmpty())
            adresa += QString::fromLatin1(parte.text) + campArata(parte.camp);
    const QVariant localitate = p->FieldByName(QStringLiteral("idlocalitate")).AsVariant();
    // The county is reached through the locality row, so the locality has to be found first. If
    // either lookup fails, the address simply ends earlier.
    if (!localitate.isNull() && dm->tLocalitati->Active() && dm->tLocalitati->Locate(QStringLiteral("id"), {localitate})) {
        adresa += u' ' + dm->tLocalitati->FieldByName(QStringLiteral("nume")).AsString();
        const QVariant judet = dm->tLocalitati->FieldByName(QStringLiteral("idjudet")).AsVariant();
        if (!judet.isNull() && dm->tJudete->Active() && dm->tJudete->Locate(QStringLiteral("id"), {judet}))
            adresa += u' ' + dm->tJudete->FieldByName(QStringLiteral("nume")).AsString();
    }
    Label18->setText(QStringLiteral("Adresa: ") + adresa);
    Label19->setText(QStringLiteral("Carte de munca serie ") + campArata("serie_carte") + QStringLiteral(" numar ") +
                     campArata("nr_carte"));
    Label20->setText(QStringLiteral("Contract de munca serie ") + campArata("serie_contract") + QStringLiteral(" numar ") +
                     campArata("nr_contract"));
    Label21->setText(QStringLiteral("ITM  numar ") + campArata("nr_itm") + QStringLiteral(" data ") + dataArata("data_itm"));
    Label11->setText(QStringLiteral("Norma: ") + campArata("orepezi") + QStringLiteral(" ore din ") +
                     campArata("orenormale") + QStringLiteral(" ore."));
    // Without a row of the current month there is no salary to show.
    const QString tarifar = valoareArata(
        QStringLiteral("select round(tarifar)::bigint from %1salarizare where idpers = $1 and luna = $2 and anul = $3 "
                       "order by id limit 1")
            .arg(prefix),
        {idText, QByteArray::number(luna), QByteArray::number(anul)});
    Label10->setText(QStringLiteral(" Salariul de incadrare: ") + tarifar);
    Label9->setText(p->FieldByName(QStringLiteral("tarifarlamedie")).AsBoolean()
                        ? QStringLiteral(" Salariul negociat la norma medie :DA")
                        : QStringLiteral(" Salariul negociat la norma medie :NU"));
    // The SQL of these two queries is kept in dm and expects idpers, luna and anul. Both were
    // closed at the top, so Open runs them with the new values.
    for (TZQuery* q : {dm->qPersoaneSporuri, dm->qPersoaneConturi}) {
        q->ParamByName(QStringLiteral("idpers")).SetValue(id);
        q->ParamByName(QStringLiteral("luna")).SetValue(luna);
        q->ParamByName(QStringLiteral("anul")).SetValue(anul);
        q->Open();
    }
    TZQuery* d = dm->qManevra2;
    // The codes 0, 1 and 2 become words in the SQL itself, so the grid needs no translation of its
    // own; another code gives null and an empty cell.
    d->SQL.SetText(QStringLiteral("select (nume||' '||prenume) as nume, cnp, esteinintretinere,(case when tip=0 then "
                                  "'Alti intretinuti' when tip=1 then 'Sot/Sotie' when tip=2 then 'Copii' end) as tip "
                                  "from %1coasigurati where idpers = :id")
                       .arg(prefix));
    d->ParamByName(QStringLiteral("id")).SetValue(id);
    d->Open();
    // The leaves from the month after this one last year to this year's end.
    const QString fereastra =
        QStringLiteral("((anul = :anterior and luna > :luna) or anul = :anul) and idpers = :id");
    // Has to run after SetText, because the parameters it binds are those named in the statement.
    // It also opens the query.
    auto leaga = [&](TZQuery* q) {
        q->ParamByName(QStringLiteral("anterior")).SetValue(anul - 1);
        q->ParamByName(QStringLiteral("luna")).SetValue(luna);
        q->ParamByName(QStringLiteral("anul")).SetValue(anul);
        q->ParamByName(QStringLiteral("id")).SetValue(id);
        q->Open();
    };
    TZQuery* m = dm->qManevra;
    // qManevra serves twice: first for the totals, then for the rows of the grid. The totals must
    // be copied into ll1 and ll2 before the second Close, which discards them.
    m->Close();
    // A sum over no rows is null, and coalesce turns it into 0. The calendar days count both ends:
    // a leave from the 5th to the 9th gives 9 - 5 + 1 = 5.
    m->SQL.SetText(QStringLiteral("select coalesce(sum(nrzile), 0)::bigint as zilel, coalesce(sum(panala-dela+1), 0)::bigint "
                                  "as zilec from %1concediimedicale where %2")
                       .arg(prefix, fereastra));
    leaga(m);
    ll1->setText(QStringLiteral("Total zile lucratoare - medical = ") + m->FieldByName(QStringLiteral("zilel")).AsString());
    ll2->setText(QStringLiteral("Toal zile calendaristice - medial = ") + m->FieldByName(QStringLiteral("zilec")).AsString());
    m->Close();
    // The rows opened here stay open for the grid until the next employee or FormClose.
    m->SQL.SetText(QStringLiteral("select *, (panala-dela+1) as zilecalendaristice from %1concediimedicale where %2 "
                                  "order by anul, luna")
                       .arg(prefix, fereastra));
    leaga(m);
    TZQuery* co = dm->qManevra3;
    // PostgreSQL arrays start at 1, so month 1 picks "Ianuarie" without a shift. Months without
    // holiday days are filtered out by zileco > 0.
    co->SQL.SetText(QStringLiteral("select (array['Ianuarie','Februarie','Martie','Aprilie','Mai','Iunie','Iulie',"
                                   "'August','Septembrie','Octombrie','Noiembrie','Decembrie'])[luna] as den_luna, "
                                   "zileco from %1salarizare where idpers = :id and anul = :anul and zileco > 0 "
                                   "order by luna")
                        .arg(prefix));
    co->ParamByName(QStringLiteral("id")).SetValue(id);
    co->ParamByName(QStringLiteral("anul")).SetValue(anul);
    co->Open();
}
