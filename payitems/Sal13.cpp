/*
 * Works out, edits and prints the thirteenth salary. The menu window binds a year, a base column
 * and a section to the query of TfSal13, which then feeds both the edit screen and the printed
 * breakdown. Editing writes the monthly amounts back to the salary table in one transaction;
 * validating runs a query that the statement, payslip and summary reports do not depend on within
 * this code. The percent typed in TfProcentAn is read again by the breakdown while it prints.
 * CreeazaFerestreleSal13 must have built the windows and reports before the menu's actions are
 * used.
 */
#include "payitems/Sal13.h"

#include "components/uAsteptati.h"
#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "payitems/Comune.h"
#include "payitems/FerestrePlati.h"
#include "payitems/quStatSume.h"
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSource.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "rules/Exact.h"
#include "rules/NetBrut.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/Ecrane.h"
#include "shell/Setari.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace payitems;

// The windows enter themselves in these pointers when they are constructed, while the reports are
// assigned by CreeazaFerestreleSal13. Menu actions test the windows they need, as the pointers can
// be null.
TfSal13* fSal13 = nullptr;
TfProcentAn* fProcentAn = nullptr;
TqrDesfasurator* qrDesfasurator = nullptr;
TqrStatSume* qrStatSal13 = nullptr;
TqrFluturasSume* qrFluturasSal13 = nullptr;
TqrCentralizator_sal13* qrCentralizator_sal13 = nullptr;

// ---- the rules ----

QString payitems::ColoanaSal13(int index)
{
    // The name returned is written into the text of an SQL statement, where a column cannot be a
    // parameter, so it may only come from this fixed set. Another index gives an empty name, for
    // which j1Click writes no amounts.
    switch (index) {
    case 0: return QStringLiteral("salbaza");
    case 1: return QStringLiteral("tarifar");
    case 2: return QStringLiteral("salbrut");
    case 3: return QStringLiteral("salbazalucrat");
    default: return {};
    }
}

// Both a missing setting and text that is not a number come out as 0, which selects the base
// salary column.
int payitems::CitesteSal13() { return StrToIntDef(CitesteConfigurare(QStringLiteral("Sal13"), QStringLiteral("0")), 0); }

// A twelfth of the year's total at the given percent; 1200 is 12 months times 100. A total of
// 24000 gives 2000 at 100% and 1000 at 50%. The division is done in Exact and rounded once at the
// end, so no earlier rounding adds to the error.
int64_t payitems::PrimaSal13(int64_t total, int procent) { return (Exact(total) * Exact(procent) / Exact(1200)).Rotunjit(); }

CoteSal13 payitems::CoteLunii()
{
    CoteSal13 c;
    // This has to come before any field is read, because the rates are taken from the table's
    // current row. When it fails, the rates keep the values CoteSal13 starts with.
    if (!LaParametriiLunii())
        return c;
    TZTable* p = dm->tParametrii;
    auto cota = [p](const char* coloana) { return p->FieldByName(QString::fromLatin1(coloana)).AsCurrency(); };
    c.somaj = cota("procentsomajangajator");
    c.sanatate = cota("procentcassangajator");
    c.fambp = cota("procentfambp");
    c.cci = cota("procentcci");
    c.garantare = cota("procentgarantare");
    c.itm = cota("procentcomisionitm");
    c.casGrupa3 = cota("procentcasangajator");
    c.casGrupa2 = cota("procentcasgrupa2");
    c.casGrupa1 = cota("procentcasgrupa1");
    return c;
}

// Gives one entry for each transfer line of the summary: the label's name, the rate and base as
// text, and the amount. The names matter: the summary finds its rate and base labels by cutting
// "Suma" off them, so a new entry needs matching labels there.
std::vector<ViramentSal13> payitems::ViramenteSal13(const BruteSal13& b, const CoteSal13& c)
{
    // The health, C.C.I., I.T.M. and F.A.M.B.P. amounts are taken on both kinds of gross together;
    // the other lines use their own share.
    const int64_t B = b.contracte + b.functionari;
    // The texts are pieces of a printed sum: "(rate%)x", then "1000=", then the amount. Lines
    // whose base is not printed end in "%)=" instead.
    auto procent = [](Currency p, const char* dupa) { return QStringLiteral("(") + p.ToString() + QString::fromLatin1(dupa); };
    auto baza = [](int64_t v) { return QString::number(v) + u'='; };
    // The second unemployment line carries both rates in one figure: 5 and 0.25 print and count as
    // 5.25. The separate guarantee line therefore takes only the first gross, `contracte`.
    const Currency somajGarantare = c.somaj + c.garantare;
    return {
        {"SumaSom1", procent(c.somaj, "%)x"), baza(b.contracte), Contributie(b.contracte, c.somaj)},
        {"SumaSom2", procent(somajGarantare, "%)x"), baza(b.functionari), Contributie(b.functionari, somajGarantare)},
        {"SumaCas1", procent(c.casGrupa1, "%)x"), baza(b.grupa1), Contributie(b.grupa1, c.casGrupa1)},
        {"SumaCas2", procent(c.casGrupa2, "%)x"), baza(b.grupa2), Contributie(b.grupa2, c.casGrupa2)},
        {"SumaCas3", procent(c.casGrupa3, "%)x"), baza(b.grupa3), Contributie(b.grupa3, c.casGrupa3)},
        {"SumaSan", procent(c.sanatate, "%)="), {}, Contributie(B, c.sanatate)},
        {"SumaCCI", procent(c.cci, "%)="), {}, Contributie(B, c.cci)},
        {"SumaITM", procent(c.itm, "%)="), {}, Contributie(B, c.itm)},
        {"SumaGarantare", procent(c.garantare, "%)="), {}, Contributie(b.contracte, c.garantare)},
        {"SumaFAMBP", procent(c.fambp, "%)="), {}, Contributie(B, c.fambp)},
    };
}

namespace {

// A whole number read from the first column of a row.
int64_t intreg(const TPgResult& r, int rand, int coloana)
{
    // The row must exist, so callers check the row count or use a statement that always returns
    // one. Going through Currency accepts text with decimals and rounds it, so 12.6 becomes 13 and
    // is not cut to 12.
    if (PQgetisnull(r.get(), rand, coloana))
        return 0;
    return Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), rand, coloana))).Round(0).WholePart();
}

Exact exact(const TPgResult& r, int rand, int coloana)
{
    // Keeps the fraction, unlike the function above, because hours a day is a divisor and rounding
    // it would shift every result. A null reads as zero.
    if (PQgetisnull(r.get(), rand, coloana))
        return Exact();
    return Exact(Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), rand, coloana))));
}

}  // namespace

// For each person and month it recomputes the pay for the time worked and raises the base salary
// where needed, and returns the names of those it had to pass over. Only the current year is
// treated, both end months are included, and a first month after the last changes nothing.
QStringList payitems::RecalculeazaSalariiBaza(int luna1, int luna2)
{
    const QString p = dm->PrefixSchema;
    const int anul = dm->AnulCurent;
    QStringList omisi;
    // One transaction spans all people and months, so the recalculation is committed as a whole
    // and not person by person.
    TransactionGuard tranzactie(*dm->db);
    const TPgResult persoane = dm->db->ExecuteParams(
        QStringLiteral("select id, orepezi, nume, prenume from %1personal order by id").arg(p), {});
    for (int i = 0; i < PQntuples(persoane.get()); ++i) {
        const QByteArray id = PQgetvalue(persoane.get(), i, 0);
        const Exact orepezi = exact(persoane, i, 1);
        // Set once per person, so someone passed over in several months is still named only once.
        bool omis = false;
        for (int k = luna1; k <= luna2; ++k) {
            // The row with the lowest id stands for the month, and the update further down writes
            // to that row alone, by its id.
            const TPgResult r = dm->db->ExecuteParams(
                QStringLiteral("select id, coalesce(orelucrate, 0), coalesce(ore_invoire_retribuite, 0), "
                               "coalesce(tarifar, 0), coalesce(baza2009, 0), coalesce(seflucrat, 0), "
                               "coalesce(zileco, 0), coalesce(salbaza, 0) from %1salarizare "
                               "where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
                    .arg(p),
                {id, QByteArray::number(k), QByteArray::number(anul)});
            // Tested before the hours a day, so a person with no salary row in the chosen months
            // is not reported as passed over.
            if (PQntuples(r.get()) == 0)
                continue;
            // Without hours a day nothing can be worked out: passed over
            // and named at the end.
            if (orepezi == Exact()) {
                omis = true;
                continue;
            }
            // From here on the figures are whole numbers. Nulls were already turned into 0 by the
            // query, so a month that is only partly filled in still counts.
            const int64_t orelucrate = intreg(r, 0, 1), invoire = intreg(r, 0, 2), tarifar = intreg(r, 0, 3),
                          baza2009 = intreg(r, 0, 4), seflucrat = intreg(r, 0, 5), zileco = intreg(r, 0, 6),
                          salbaza = intreg(r, 0, 7);
            // Each permanent bonus is cut to whole units before the sum: 10.7 and 5.6 give 15, not
            // 16. The hours passed include the paid leave hours, and the hours a day lose their
            // fraction for this call only.
            const TPgResult s = dm->db->ExecuteParams(
                QStringLiteral("select coalesce(sum(trunc(sumai)), 0) from %1calcul_sporuri($1, $2, $3, $4, $5, $6, $7) "
                               "where permanent")
                    .arg(p),
                {id, QByteArray::number(k), QByteArray::number(anul), QByteArray::number(orelucrate + invoire),
                 QByteArray::number(orepezi.Trunchiat()), QByteArray::number(tarifar), QByteArray::number(baza2009)});
            const int64_t S = intreg(s, 0, 0);
            // The full monthly base: the tariff salary plus the permanent bonuses.
            const int64_t B = tarifar + S;
            const TPgResult z = dm->db->ExecuteParams(
                QStringLiteral("select coalesce(zilelucratoare, 0) from %1parametri where luna = $1 and anul = $2 "
                               "order by id limit 1")
                    .arg(p),
                {QByteArray::number(k), QByteArray::number(anul)});
            int64_t Z = PQntuples(z.get()) > 0 ? intreg(z, 0, 0) : 0;
            // A month without parameters, or with zero working days, is taken as 21 days, which
            // also keeps the two divisions below from dividing by zero.
            if (Z == 0)
                Z = 21;
            // The bonuses are scaled by hours worked over the month's full hours and added to
            // `seflucrat`. With 160 hours, bonuses of 210, 8 hours a day and 21 days this is 160 *
            // 210 / 168 = 200, so a `seflucrat` of 1900 gives 2100.
            const int64_t W = seflucrat + (Exact(orelucrate * S) / (orepezi * Exact(Z))).Rotunjit();
            // Holiday days are paid at the daily share of the full base: one day of 2210 over 21
            // days is 105.24, rounded to 105. In the same example salbazalucrat becomes 2100 + 105
            // = 2205.
            const int64_t C = (Exact(zileco * B) / Exact(Z)).Rotunjit();
            // The base salary is never lowered: the stored value stays when it is greater than the
            // one just computed. The pay for time worked is replaced either way.
            dm->db->Exec(QStringLiteral("update %1salarizare set salbazalucrat = $1, salbaza = $2 where id = $3").arg(p),
                         {qlonglong(W + C), qlonglong(std::max(salbaza, B)), QString::fromLatin1(PQgetvalue(r.get(), 0, 0))});
        }
        if (omis)
            omisi << QString::fromUtf8(PQgetvalue(persoane.get(), i, 2)) + u' ' +
                         QString::fromUtf8(PQgetvalue(persoane.get(), i, 3));
    }
    // Reached only after the last person; the people passed over do not stop the others from being
    // saved.
    tranzactie.Commit();
    return omisi;
}

// ---- the data screen ----

namespace {

// Indexed from 0, so month k + 1 has its name at k. The names label the edit boxes and also appear
// in the message about a wrong amount.
const char* const kLuni[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                             "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

}  // namespace

// Builds the screen and connects its keys; the query has no statement yet, so Leaga must be called
// before the window is shown. Work then goes in steps: confirm the year, choose a person in the
// grid, edit the twelve amounts, and return to the grid.
TfSal13::TfSal13(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSal13")), instanta_(fSal13, this)
{
    SetCaption(QStringLiteral("Date salariul al 13-lea"));
    resize(820, 520);
    tSal13 = new TZQuery(this, QStringLiteral("tSal13"));
    tSal13->Connection = dm->db;
    sSal13 = new TDataSource(this, QStringLiteral("sSal13"));
    sSal13->SetDataSet(tSal13);
    auto* v = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Anul  pentru  care se calculeaza:"), this));
    an = new QLineEdit(this);
    an->setObjectName(QStringLiteral("an"));
    an->setMaximumWidth(80);
    sus->addWidget(an);
    sus->addStretch();
    v->addLayout(sus);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    // Row selection is kept visible without focus, so the person being edited stays marked while
    // the typing happens in the boxes beside the grid.
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(sSal13);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 180),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 180)});
    h->addWidget(dbg, 1);
    panel = new QWidget(this);
    auto* vp = new QVBoxLayout(panel);
    grup = new QGroupBox(QStringLiteral("Date..."), panel);
    auto* g = new QGridLayout(grup);
    for (int k = 0; k < 12; ++k) {
        luna[size_t(k)] = new QLineEdit(grup);
        luna[size_t(k)]->setObjectName(QStringLiteral("luna_%1").arg(k + 1));
        g->addWidget(new QLabel(QString::fromLatin1(kLuni[k]), grup), k, 0);
        g->addWidget(luna[size_t(k)], k, 1);
        // All twelve boxes share one handler, which works from the widget that has the focus and
        // not from the box that sent the key.
        LegaTaste(luna[size_t(k)], [this](int& key, int shift) { luna_1KeyDown(key, shift); });
    }
    vp->addWidget(grup);
    auto* b = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    b->addWidget(j1);
    b->addWidget(j2);
    vp->addLayout(b);
    h->addWidget(panel);
    // The months' amounts are the clerk's typing until "De acord" saves them.
    HoldsTyping({grup});
    LegaTaste(an, [this](int& key, int shift) { anKeyDown(key, shift); });
    // Qt sends this signal on Enter as well as on loss of focus, so anExit can run twice for a
    // single change of the year. Its comparison with the bound year makes the second run harmless
    // to the open rows.
    connect(an, &QLineEdit::editingFinished, this, Guarded([this] { anExit(); }));
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    // The buttons use the same key handler as the boxes, which is how Enter presses the focused
    // button and Esc gives up the edit.
    LegaTaste(j1, [this](int& key, int shift) { luna_1KeyDown(key, shift); });
    LegaTaste(j2, [this](int& key, int shift) { luna_1KeyDown(key, shift); });
}

TfSal13::~TfSal13() = default;

// Points the query at one year, base column index and section, and leaves it open. The caller has
// to close it, which the menu does with Inchide.
void TfSal13::Leaga(int anul, int index, int sectia)
{
    // The schema is written into the text only after it is checked.
    QString schema = dm->PrefixSchema;
    // The prefix ends in a dot for direct use in front of a table name. It has to come off here,
    // otherwise the dot would be quoted as a part of the name.
    if (schema.endsWith(u'.'))
        schema.chop(1);
    // The check comes before the old query is closed, so a rejected name leaves the open rows
    // untouched.
    if (!IsValidSchemaName(schema))
        throw std::runtime_error("Schema firmei nu este valida");
    tSal13->Close();
    // A schema name cannot be bound as a parameter, so it goes into the text in quoted form, while
    // the three values stay parameters.
    tSal13->SQL.SetText(QStringLiteral("select * from %1.calcul_date_sal13(:anul,:index,:sectia)").arg(QuoteIdent(schema)));
    tSal13->ParamByName(QStringLiteral("anul")).SetValue(anul);
    tSal13->ParamByName(QStringLiteral("index")).SetValue(index);
    tSal13->ParamByName(QStringLiteral("sectia")).SetValue(sectia);
    tSal13->Open();
}

// Each showing starts over at the year, with the grid locked and the months hidden. The query is
// expected to be open already, bound to the same current year that is put in the box.
void TfSal13::FormShow()
{
    TDialogKelbo::FormShow();
    dbg->setEnabled(false);
    panel->setEnabled(false);
    grup->hide();
    an->setText(QString::number(dm->AnulCurent));
    an->setFocus();
}

// The way back to choosing a person, used after both saving and giving up.
void TfSal13::navigare()
{
    dbg->setEnabled(true);
    panel->setEnabled(false);
    grup->hide();
    // Boxes may have been switched off for the months before a hiring, and the next person may
    // need them all.
    for (QLineEdit* e : luna)
        e->setEnabled(true);
    dbg->setFocus();
}

void TfSal13::anKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        // The key is set to 0 so that it is not handled a second time by the dialog.
        key = 0;
        SetModalResult(mrCancel);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !an->text().trimmed().isEmpty()) {
        key = 0;
        // Called directly so that the rows belong to the typed year before the grid goes to its
        // first person. An empty year does not get this far, and its Enter is left unhandled.
        anExit();
        dbg->setEnabled(true);
        tSal13->First();
        dbg->setFocus();
    }
}

void TfSal13::anExit()
{
    // This also runs when focus leaves the box at odd moments, such as with no query open, when
    // there is nothing to load.
    const QString t = an->text().trimmed();
    if (t.isEmpty() || !tSal13->Active())
        return;
    const int anul = StrToInt(t);
    dbg->setEnabled(true);
    // Reopening for the same year would only lose the current row of the grid.
    if (tSal13->ParamByName(QStringLiteral("anul")).AsInteger() == anul)
        return;
    // Only the year changes. The statement, the column index and the section stay as Leaga bound
    // them, and the query is closed before its parameter is set.
    tSal13->Close();
    tSal13->ParamByName(QStringLiteral("anul")).SetValue(anul);
    tSal13->Open();
}

// Esc closes the window and Enter opens the months of the current person; other keys are left to
// the grid.
void TfSal13::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    if (tSal13->IsEmpty())
        return;
    const int anul = StrToInt(an->text().trimmed());
    // Someone hired during the chosen year can have amounts only from that month on. For a hiring
    // in April the boxes of January to March are switched off and the focus goes to April, at
    // index 3. Without a valid date, or with a hiring in another year, all twelve are open.
    const QDate angajare = tSal13->FieldByName(QStringLiteral("dataangajarii")).AsDate();
    const bool anulAngajarii = angajare.isValid() && angajare.year() == anul;
    const int lunaAngajarii = anulAngajarii ? angajare.month() : 1;
    for (int k = 0; k < 12; ++k)
        luna[size_t(k)]->setEnabled(!anulAngajarii || k + 1 >= lunaAngajarii);
    // The grid is locked during the edit because j1Click takes the person from the query's current
    // row; moving to another row would save the amounts under someone else.
    dbg->setEnabled(false);
    grup->show();
    panel->setEnabled(true);
    luna[size_t(lunaAngajarii - 1)]->setFocus();
    // The boxes that are switched off are filled too, because j1Click reads and saves all twelve.
    for (int k = 0; k < 12; ++k)
        luna[size_t(k)]->setText(tSal13->FieldByName(QStringLiteral("luna_%1").arg(k + 1)).AsString());
}

void TfSal13::luna_1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // A key press does not pass through the guarded click connection, so the save is wrapped
        // here to have its errors handled in the same way.
        if (focusWidget() == j1)
            TApplication::Guard([this] { j1Click(); });
        else if (focusWidget() == j2)
            j2Click();
        else
            focusNextChild();
    } else if (key == Qt::Key_Escape) {
        // Esc acts like the cancel button and closes only the edit, while in the grid and in the
        // year box it closes the window.
        key = 0;
        j2Click();
    }
}

void TfSal13::j1Click()
{
    const int anul = StrToInt(an->text().trimmed());
    // Every amount is checked before any is written: a wrong one keeps
    // the edit open with nothing saved.
    std::array<qlonglong, 12> sume{};
    for (int k = 0; k < 12; ++k) {
        bool ok = false;
        // Empty text fails the conversion just like letters or a fraction, so a month without pay
        // has to be given as 0. The message names the month and the focus goes to its box.
        sume[size_t(k)] = luna[size_t(k)]->text().trimmed().toLongLong(&ok);
        if (!ok) {
            ShowMessage(QStringLiteral("Suma lunii %1 nu este un numar intreg !").arg(QString::fromLatin1(kLuni[k])));
            luna[size_t(k)]->setFocus();
            return;
        }
    }
    // The setting is read again at the time of saving, and it chooses which salary column receives
    // the amounts.
    const QString coloana = ColoanaSal13(CitesteSal13());
    // Taken before the query is closed below, as it is needed both for the writing and for finding
    // the person again afterwards.
    const int idpers = tSal13->FieldByName(QStringLiteral("idpers")).AsInteger();
    if (!coloana.isEmpty()) {
        const QString p = dm->PrefixSchema;
        // All twelve months are committed together, so the year is not left with only some of its
        // months changed.
        TransactionGuard tranzactie(*dm->db);
        for (int k = 0; k < 12; ++k) {
            // Both statements share this list, which is why the insert names its values as $2, $3,
            // $4, $1: the amount is always $1.
            const QVariantList v = {sume[size_t(k)], idpers, k + 1, anul};
            const int scrise = dm->db->Exec(
                QStringLiteral("update %1salarizare set %2 = $1 where idpers = $2 and luna = $3 and anul = $4").arg(p, coloana), v);
            // A month without a row gets one only for an amount to keep.
            if (scrise == 0 && sume[size_t(k)] != 0)
                dm->db->Exec(QStringLiteral("insert into %1salarizare (idpers, luna, anul, %2) values ($2, $3, $4, $1)")
                                 .arg(p, coloana),
                             v);
        }
        tranzactie.Commit();
    }
    // Tells the dialog that the typed amounts are saved, before navigare hides the boxes.
    TypingSaved();
    navigare();
    // The grid's rows are the result of a database function, so the new amounts show only after it
    // is run again. That puts the cursor at the start, and Locate brings it back to the person.
    tSal13->Close();
    tSal13->Open();
    tSal13->Locate(QStringLiteral("idpers"), {idpers});
}

void TfSal13::j2Click()
{
    // When DropTyping returns false the edit stays open with its amounts as they were.
    if (DropTyping())
        navigare();
}

// ---- the percent and year ----

TfProcentAn::TfProcentAn(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fProcentAn"))
{
    // The constructor enters the window in the global itself, so CreeazaFerestreleSal13 can create
    // it without keeping the pointer.
    fProcentAn = this;
    SetCaption(QStringLiteral("fProcentAn"));
    auto* f = new QFormLayout(this);
    procent = new QLineEdit(this);
    procent->setObjectName(QStringLiteral("procent"));
    an = new QLineEdit(this);
    an->setObjectName(QStringLiteral("an"));
    f->addRow(QStringLiteral("Procent calcul "), procent);
    f->addRow(QStringLiteral("Anul"), an);
    RandButoaneDialog(this, f, JvXPButton1, JvXPButton2, QStringLiteral("Re&nunta"), [this] { SetModalResult(mrOk); });
    LegaTaste(procent, [this](int& key, int shift) { procentKeyDown(key, shift); });
    LegaTaste(an, [this](int& key, int shift) { anKeyDown(key, shift); });
}

TfProcentAn::~TfProcentAn()
{
    // The test keeps an older window from wiping the pointer of a newer one.
    if (fProcentAn == this)
        fProcentAn = nullptr;
}

void TfProcentAn::FormShow()
{
    TDialogKelbo::FormShow();
    // The values of the last run are not kept: each showing starts from 100 percent and the
    // current year.
    procent->setText(QStringLiteral("100"));
    an->setText(QString::number(dm->AnulCurent));
    procent->setFocus();
}

namespace {

// Esc closes with Cancel; Enter takes a whole number on to `dupa`, or says
// it is wrong and keeps the focus.
void tastaValoare(TForm* f, QLineEdit* e, int& key, const std::function<void()>& dupa)
{
    int v = 0;
    if (key == Qt::Key_Escape) {
        key = 0;
        f->SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The key is used up before the value is checked, so a wrong number cannot also set off
        // the dialog's default button.
        key = 0;
        if (TryStrToInt(e->text().trimmed(), v))
            dupa();
        else
            ShowMessage(QStringLiteral("Valoare erontata !"));
    }
}

}  // namespace

// Enter walks through the dialog: a good percent moves on to the year, and a good year accepts the
// dialog.
void TfProcentAn::procentKeyDown(int& key, int) { tastaValoare(this, procent, key, [this] { an->setFocus(); }); }

void TfProcentAn::anKeyDown(int& key, int) { tastaValoare(this, an, key, [this] { SetModalResult(mrOk); }); }

// Read from the box at each call, not stored on acceptance. This works after the dialog has closed
// because the window itself is kept, and the breakdown relies on it for every person it prints.
int TfProcentAn::Procent() const { return StrToInt(procent->text().trimmed()); }
int TfProcentAn::An() const { return StrToInt(an->text().trimmed()); }

// ---- the breakdown ----

TqrDesfasurator::TqrDesfasurator() : TQuickRep(nullptr, QStringLiteral("qrDesfasurator"))
{
    // The layout is fixed here once, while the dataset is assigned by the menu before each
    // preview. Month cells and sums are report expressions; the premium is a plain label, since
    // its rule is in PrimaSal13.
    PaperSize = A4;
    Orientation = poLandscape;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    const double latime = BandWidth();
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("QRBand1"), 36);
    firma = Eticheta(t, QStringLiteral("firma"), QString(), 0, 0, 10, true);
    firma->Font.setItalic(true);
    anul = Eticheta(t, QStringLiteral("anul"), QString(), latime - 20, 0, 10, true, taRightJustify);
    anul->AutoSize = false;
    anul->Width = 20;
    EtichetaCentrata(t, QStringLiteral("titlu"), QStringLiteral("Desfasurator"), 7, 12);
    Eticheta(t, QStringLiteral("lSectia"), QStringLiteral("Sectia"), 0, 15, 9, true);
    sectia = Eticheta(t, QStringLiteral("sectia"), QString(), 14, 15, 9, true);
    procent = Eticheta(t, QStringLiteral("procent"), QString(), latime - 40, 15, 9, true, taRightJustify);
    procent->AutoSize = false;
    procent->Width = 40;
    LinieOrizontala(t, QStringLiteral("linie1"), 0, 21, latime);
    LinieOrizontala(t, QStringLiteral("linie2"), 0, 31, latime);
    TQRBand* d = Banda(this, rbDetail, QStringLiteral("QRBand2"), 5);
    TQRBand* s = Banda(this, rbSummary, QStringLiteral("QRBand4"), 8);
    LinieOrizontala(s, QStringLiteral("linie3"), 0, 0.5, latime);
    TQRBand* subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand3"), 6);
    NumarPaginiiCentrat(this, subsol, QStringLiteral("Pagina:"))->Font.setItalic(true);
    const double latLuna = 15, stangaLuni = 55;
    Eticheta(t, QStringLiteral("capNrCrt"), QStringLiteral("Nr.crt"), 0, 24, 8, true);
    Eticheta(t, QStringLiteral("capNume"), QStringLiteral("Nume"), 12, 24, 8, true);
    auto* nr = new TQRSysData(d, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->AutoSize = false;
    nr->Width = 9;
    nr->Top = 0.5;
    nr->Alignment = taRightJustify;
    nr->Font.setPointSizeF(8);
    Expresie(d, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), 12, 0.5, stangaLuni - 13, taLeftJustify, 8);
    const char* const luni[] = {"Ian", "Febr", "Mart", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "Nov", "Dec"};
    QStringList total;
    // One column per month, each made of a heading, a value and a sum under it at the same left
    // edge, so the three stay aligned: month k starts at 55 + 15 * k mm.
    for (int k = 0; k < 12; ++k) {
        const double x = stangaLuni + k * latLuna;
        const QString c = QStringLiteral("luna_%1").arg(k + 1);
        TQRLabel* cap = Eticheta(t, QStringLiteral("cap_") + c, QString::fromLatin1(luni[k]), x, 24, 8, true, taRightJustify);
        cap->AutoSize = false;
        cap->Width = latLuna - 1;
        Expresie(d, c, c, x, 0.5, latLuna - 1, taRightJustify, 8, QStringLiteral("0"));
        Expresie(s, QStringLiteral("t_") + c, QStringLiteral("SUM(%1)").arg(c), x, 2, latLuna - 1, taRightJustify, 8,
                 QStringLiteral("0"));
        // The field names are collected so that the row total can be written as
        // luna_1+luna_2+...+luna_12, and the grand total as the SUM of that same expression.
        total << c;
    }
    const double xTotal = stangaLuni + 12 * latLuna;
    TQRLabel* capTotal = Eticheta(t, QStringLiteral("capTotal"), QStringLiteral("Total"), xTotal, 24, 8, true, taRightJustify);
    capTotal->AutoSize = false;
    capTotal->Width = 17;
    Expresie(d, QStringLiteral("total"), total.join(u'+'), xTotal, 0.5, 17, taRightJustify, 8, QStringLiteral("0"));
    Expresie(s, QStringLiteral("t_total"), QStringLiteral("SUM(%1)").arg(total.join(u'+')), xTotal, 2, 17, taRightJustify, 8,
             QStringLiteral("0"));
    // The total starts at 55 + 12 * 15 = 235 mm and the premium at 254 mm. The premium takes what
    // is left of the band, so widening the months would squeeze this column.
    const double xPrima = xTotal + 19;
    TQRLabel* capPrima = Eticheta(t, QStringLiteral("capPrima"), QStringLiteral("Prima"), xPrima, 24, 8, true, taRightJustify);
    capPrima->AutoSize = false;
    capPrima->Width = latime - xPrima;
    prima = Eticheta(d, QStringLiteral("prima"), QString(), xPrima, 0.5, 8, false, taRightJustify);
    prima->AutoSize = false;
    prima->Width = latime - xPrima;
    t_prima = Eticheta(s, QStringLiteral("t_prima"), QString(), xPrima, 2, 8, true, taRightJustify);
    t_prima->AutoSize = false;
    t_prima->Width = latime - xPrima;

    t->BeforePrint = [this](TQRBand&, bool&) {
        // Reset with the title, which prints ahead of the people. Without it a second preview of
        // the same report object, such as the next section, would add to the earlier sum.
        TotalPrima = 0;
        TZTable* m = dm->tMonitor;
        const bool firmaCitita = m->Active() && !m->IsEmpty();
        firma->Caption = firmaCitita ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
        // The company's year, whatever year the breakdown is of.
        anul->Caption = firmaCitita ? m->FieldByName(QStringLiteral("anul")).AsString() : QString();
        // The section is the current row of dm->tSectii at print time, not a value handed over by
        // the menu.
        sectia->Caption = dm->tSectii->IsEmpty() ? QString() : dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
        procent->Caption = QStringLiteral("Procent") + (fProcentAn ? fProcentAn->procent->text().trimmed() : QString()) +
                           u'%';
    };
    // Adds up the same twelve fields the cells show, each rounded to a whole amount first, and
    // turns them into the premium. Without the percent window it counts with 100.
    d->BeforePrint = [this](TQRBand&, bool&) {
        int64_t T = 0;
        for (int k = 1; k <= 12; ++k)
            T += DataSet->FieldByName(QStringLiteral("luna_%1").arg(k)).AsCurrency().Round(0).WholePart();
        const int64_t p = PrimaSal13(T, fProcentAn ? fProcentAn->Procent() : 100);
        prima->Caption = QString::number(p);
        // The grand total adds the rounded premiums, so it agrees with the printed column. Two
        // people with totals of 1000 get 83 each and the foot shows 166, whereas a twelfth of 2000
        // would round to 167.
        TotalPrima += p;
    };
    // The summary prints after the last person, when the running sum is complete.
    s->BeforePrint = [this](TQRBand&, bool&) { t_prima->Caption = QString::number(TotalPrima); };
}

// ---- the summary ----

namespace {

// The seven amounts shared by the statement and the summary, so that both show the same fields in
// the same order. Only the width differs, since the summary has fewer text columns beside them.
std::vector<TqrStatSume::Coloana> sumeSal13(double latime)
{
    const char* const sume[][2] = {{"Suma bruta", "suma_bruta"}, {"Somaj", "somaj"}, {"Cas.angajat", "pensii"},
                                   {"Asig.social", "sanatate"},  {"Impozit", "impozit"}, {"CARD", "card"},
                                   {"Rest de plata", "rest_fara_card"}};
    std::vector<TqrStatSume::Coloana> v;
    for (const auto& s : sume) {
        const QString c = QString::fromLatin1(s[1]);
        v.push_back({QString::fromLatin1(s[0]), c, latime, QStringLiteral("SUM(%1)").arg(c), taRightJustify, c});
    }
    return v;
}

std::vector<TqrStatSume::Coloana> coloaneStatSal13()
{
    std::vector<TqrStatSume::Coloana> v = {
        {QStringLiteral("Marca"), QStringLiteral("marca"), 14, {}, taLeftJustify, QStringLiteral("marca")},
        {QStringLiteral("Nume"), QStringLiteral("nume + ' ' + prenume"), 50, {}, taLeftJustify, QStringLiteral("nume")},
        {QStringLiteral("Functia"), QStringLiteral("functia"), 34, {}, taLeftJustify, QStringLiteral("functia")}};
    for (TqrStatSume::Coloana& c : sumeSal13(18))
        v.push_back(c);
    // The expression is a quoted constant, so each person gets the same dotted line to sign on
    // without a field in the query.
    v.push_back({QStringLiteral("Semnatura"), QStringLiteral("'.................'"), 25, {}, taCenter,
                 QStringLiteral("semnatura")});
    return v;
}

std::vector<TqrStatSume::Coloana> coloaneCentralizatorSal13()
{
    std::vector<TqrStatSume::Coloana> v = {
        {QStringLiteral("Sectia"), QStringLiteral("nume"), 70, {}, taLeftJustify, QStringLiteral("sectia")}};
    for (TqrStatSume::Coloana& c : sumeSal13(24))
        v.push_back(c);
    return v;
}

}  // namespace

// Adds the employer's transfers between the table's totals and the signatures of the base report.
// The constructor places empty labels and records them by name; the handler at its end fills them
// from `Brute`, which has to be set before each print.
TqrCentralizator_sal13::TqrCentralizator_sal13(TDataSet* date, const std::vector<Coloana>& coloane)
    : TqrStatSume(QStringLiteral("qrCentralizator_sal13"), QStringLiteral("Centralizator state de plata salariul13"), date,
                  coloane, QStringLiteral("TOTAL"), 10, 8)
{
    // Everything below is measured from the point where the base report put its signatures, so the
    // new block takes their place and they are moved further down.
    const double sus = SubSemnaturi() + 1;
    LinieOrizontala(Rezumat, QStringLiteral("linieViramente"), 0, sus, BandWidth());
    TQRLabel* titlu = Eticheta(Rezumat, QStringLiteral("lViramente"), QStringLiteral("Viramente unitate:"), 0, sus + 1, 10, true);
    titlu->Font.setUnderline(true);
    // Four columns of labels: unemployment, pension, health (chamber,
    // inspectorate), guarantee and accident funds.
    struct Loc {
        const char *cap, *procent, *baza, *suma;
        double x;
        int rand;
    };
    // A null caption means the line continues the one above it, as with the second and third
    // pension lines; a null base means the base is not printed. The last two figures are the left
    // edge in mm and the row within the column.
    const Loc locuri[] = {
        {"Somaj", "ProcSom1", "bs1", "SumaSom1", 0, 0},          {nullptr, "ProcSom2", "bs2", "SumaSom2", 0, 1},
        {"C.A.S.", "ProcCas1", "bc1", "SumaCas1", 68, 0},        {nullptr, "ProcCas2", "bc2", "SumaCas2", 68, 1},
        {nullptr, "ProcCas3", "bc3", "SumaCas3", 68, 2},         {"Sanatate", "ProcSan", nullptr, "SumaSan", 136, 0},
        {"C.C.I.", "ProcCCI", nullptr, "SumaCCI", 136, 1},       {"I.T.M.", "ProcITM", nullptr, "SumaITM", 136, 2},
        {"Fond garantare", "ProcGarantare", nullptr, "SumaGarantare", 196, 0},
        {"F.A.M.B.P.", "ProcFAMBP", nullptr, "SumaFAMBP", 196, 1},
    };
    for (const Loc& l : locuri) {
        const double y = sus + 7 + 5 * l.rand;
        if (l.cap)
            Eticheta(Rezumat, QStringLiteral("cap_") + QString::fromLatin1(l.suma), QString::fromLatin1(l.cap), l.x, y, 8, true);
        // The last column has longer captions, so its figures start 22 mm in and not 14. For
        // ProcCas2 the rate stands at 68 + 14 = 82 mm, the base at 96 mm and the amount at 114 mm,
        // in the row at sus + 12.
        double x = l.x + (l.x >= 196 ? 22 : 14);
        // The labels are stored under their own names, which is how the print handler reaches them
        // from the names that ViramenteSal13 returns.
        Etichete[QString::fromLatin1(l.procent)] = Eticheta(Rezumat, QString::fromLatin1(l.procent), QString(), x, y, 8);
        x += 14;
        if (l.baza) {
            Etichete[QString::fromLatin1(l.baza)] = Eticheta(Rezumat, QString::fromLatin1(l.baza), QString(), x, y, 8);
            x += 18;
        }
        Etichete[QString::fromLatin1(l.suma)] = Eticheta(Rezumat, QString::fromLatin1(l.suma), QString(), x, y, 8, true);
    }
    LinieOrizontala(Rezumat, QStringLiteral("linieSemnaturi"), 0, sus + 23, BandWidth());
    // The signatures go under the transfers.
    certifica->Top = sus + 25;
    // The three signature lines stand 30, 34 and 38 mm under `sus` and the date 43 mm; the band is
    // then sized from the date, the lowest part.
    double y = sus + 30;
    for (TQRLabel* l : {QRLabel12, QRLabel13, QRLabel14}) {
        l->Top = y;
        y += 4;
    }
    Datal->Top = y + 1;
    Rezumat->Height = Datal->Top + 5;
    // The base report's handler is copied before it is replaced and is called first in the new
    // one. Without the copy its work on the summary band would be lost.
    auto semnaturi = Rezumat->BeforePrint;
    Rezumat->BeforePrint = [this, semnaturi](TQRBand& b, bool& tipareste) {
        semnaturi(b, tipareste);
        // The amounts are worked out at print time, so they follow the rates of the current month
        // and the gross totals last stored in `Brute`.
        for (const ViramentSal13& v : ViramenteSal13(Brute, CoteLunii())) {
            const QString suma = QString::fromLatin1(v.eticheta);
            // "SumaCas2" gives "Cas2", hence the labels "ProcCas2" and "bc2". Every name returned
            // must have its label in the table above, because the lookups are not checked.
            const QString sufix = suma.mid(4);  // Som1, Cas2, San, ...
            Etichete[suma]->Caption = QString::number(v.suma);
            Etichete[QStringLiteral("Proc") + sufix]->Caption = v.procent;
            const QString baza = sufix.startsWith(u"Som") ? QStringLiteral("bs") + sufix.right(1)
                                 : sufix.startsWith(u"Cas") ? QStringLiteral("bc") + sufix.right(1)
                                                            : QString();
            if (!baza.isEmpty())
                Etichete[baza]->Caption = v.baza;
        }
    };
}

// ---- the menu ----

namespace {

// Closes the query whatever way the run ends.
struct Inchide {
    // Declared right after a query is bound or prepared, it closes it at the end of the block,
    // also on an early return or an exception. The query has to outlive it.
    TZQuery* q;
    ~Inchide() { q->Close(); }
};

}  // namespace

// The actions capture `this` while the base class is still being built, so they must not be called
// until the construction is finished.
TfModulSal13::TfModulSal13(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fModulSal13"), QStringLiteral("fModulSal13"),
                     {
                         {"2", "Listare Desfasurator", 0, 1, {}, [this] { QuenorButton1Click(); }},
                         {"3", "Validare suma bruta", 0, 2, {}, [this] { QuenorButton2Click(); }},
                         {"4", "Stat salariul 13", 0, 3, {}, [this] { QuenorButton3Click(); }},
                         {"5", "Fluturasi salariul 13", 1, 0, {}, [this] { QuenorButton4Click(); }},
                         {"6", "Centralizator salariul 13", 1, 1, {}, [this] { QuenorButton5Click(); }},
                         {"7", "Recalculare salarii baza", 1, 2, {}, [this] { QuenorButton6Click(); }},
                         {"1", "Modificare date", 0, 0, {}, [this] { QuenorButton8Click(); }},
                     },
                     4, 4)
    , instanta_(fModulSal13, this)
{
}

void TfModulSal13::QuenorButton8Click()
{
    if (!VerificaDrept(Operatie::Prime))
        return;
    // Both windows are needed, so they are checked together before the user is asked anything.
    if (!fSelSectie || !fSal13) {
        ArataFereastra(nullptr);
        return;
    }
    if (fSelSectie->ShowModal() != mrOk)
        return;
    // The chosen section is read from the current row of dm->tSectii after the choosing window has
    // been accepted.
    const int sectia = dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger();
    fSal13->Leaga(dm->AnulCurent, CitesteSal13(), sectia);
    // Stands after Leaga because that is what opens the query. It closes it when the edit window
    // has ended.
    Inchide inchide{fSal13->tSal13};
    fSal13->ShowModal();
}

void TfModulSal13::QuenorButton1Click()
{
    const int index = CitesteSal13();
    // The base column was read before the dialog, so one value serves all the sections of the run.
    if (!fProcentAn || !fSal13 || fProcentAn->ShowModal() != mrOk)
        return;
    const int anul = fProcentAn->An();
    // The result is dropped here; the breakdown reads the percent again for each person. The call
    // makes the text go through the conversion before the first section is opened.
    fProcentAn->Procent();
    PentruSectiileBifate([&](int id, const QString&) {
        fSal13->Leaga(anul, index, id);
        // Closes the rows of this section before the next one is bound. The preview therefore has
        // to be finished with the data when it returns.
        Inchide inchide{fSal13->tSal13};
        qrDesfasurator->DataSet = fSal13->tSal13;
        Previzualizeaza(qrDesfasurator);
    });
}

void TfModulSal13::QuenorButton2Click()
{
    if (!VerificaDrept(Operatie::Prime))
        return;
    if (MessageBox(QStringLiteral("Validati sumele din desfasurator?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    // Asked twice because the validation replaces amounts that were typed in by hand.
    if (MessageBox(QStringLiteral("SIGUR ? (sumele introduse manual se vor inlocui)"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return;
    if (!fProcentAn || fProcentAn->ShowModal() != mrOk)
        return;
    TZQuery* q = extra_dm->Validare_sal13;
    q->Close();
    q->ParamByName(QStringLiteral("anul")).SetValue(fProcentAn->An());
    q->ParamByName(QStringLiteral("procent")).SetValue(fProcentAn->Procent());
    q->ParamByName(QStringLiteral("ind")).SetValue(CitesteSal13());
    // Declared before the opening, so the query is closed even when opening it fails.
    Inchide inchide{q};
    // Opening the query is all that is needed: the work is done by its statement, and no row is
    // read here.
    q->Open();
}

void TfModulSal13::QuenorButton3Click()
{
    TZQuery* q = extra_dm->qStat_Sal13;
    PentruSectiileBifate([&](int id, const QString& denumire) {
        // The query is closed before its section changes, so the rows are fetched anew for each
        // section.
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        Inchide inchide{q};
        q->Open();
        // The report object is shared by all sections, so the caption has to be set before each
        // preview or it would show the previous one.
        qrStatSal13->QRLabel2->Caption = denumire;
        Previzualizeaza(qrStatSal13);
    });
}

void TfModulSal13::QuenorButton4Click()
{
    // The payslips and the statement use the same query, so for a given section both print the
    // same rows.
    TZQuery* q = extra_dm->qStat_Sal13;
    PentruSectiileBifate([&](int id, const QString&) {
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        Inchide inchide{q};
        q->Open();
        // The names are looked up by month number from 1. The clamp keeps a number outside 1 to 12
        // from reading past them, so 0 gives the first month and 13 the twelfth.
        qrFluturasSal13->QRLabel7->Caption =
            dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))] + u' ' + QString::number(dm->AnulCurent);
        Previzualizeaza(qrFluturasSal13);
    });
}

void TfModulSal13::QuenorButton5Click()
{
    TZQuery* q = extra_dm->qCentralizator_sal13;
    q->Close();
    Inchide inchide{q};
    q->Open();
    // The table's query does not give the split of the gross by pension group that the transfers
    // need, so the sums come from a statement of their own. Sums without grouping return one row
    // even with no data, which is what reading row 0 relies on.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select coalesce(sum(brut_contracte), 0), coalesce(sum(brut_functionari), 0), "
                       "coalesce(sum(brut_grupa1), 0), coalesce(sum(brut_grupa2), 0), coalesce(sum(brut_grupa3), 0) "
                       "from %1calcul_centralizator_sal13($1, $2)")
            .arg(dm->PrefixSchema),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    // Stored in the report before the preview, because the summary band's handler reads it while
    // printing.
    BruteSal13& b = qrCentralizator_sal13->Brute;
    b = {intreg(r, 0, 0), intreg(r, 0, 1), intreg(r, 0, 2), intreg(r, 0, 3), intreg(r, 0, 4)};
    Previzualizeaza(qrCentralizator_sal13);
}

void TfModulSal13::QuenorButton6Click()
{
    if (!VerificaDrept(Operatie::Prime))
        return;
    if (MessageBox(QStringLiteral("Doriti refacerea salariilor de baza din arhive?"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return;
    if (!fCerePerioada) {
        ArataFereastra(nullptr);
        return;
    }
    // Set before the window is shown, since only the months are taken from it here.
    fCerePerioada->FaraProcent = true;
    if (fCerePerioada->ShowModal() != mrOk)
        return;
    // The lists count from 0, so adding 1 gives the month number: the first entry is month 1.
    const int luna1 = fCerePerioada->luna1->currentIndex() + 1, luna2 = fCerePerioada->luna2->currentIndex() + 1;
    QStringList omisi;
    {
        // The block ends the waiting display before any message is shown, and the result is
        // declared outside it so that it survives.
        AsteptatiPeDurata asteptati;
        omisi = RecalculeazaSalariiBaza(luna1, luna2);
    }
    // The recalculation wrote straight to the database, so an open salary table would still show
    // the old amounts.
    if (dm->tSalarizare->Active())
        dm->tSalarizare->Refresh();
    LaParametriiLunii();
    if (!omisi.isEmpty())
        ShowMessage(QStringLiteral("Persoanele fara ore pe zi nu au fost recalculate:\n") + omisi.join(u'\n'));
}

// Each object is tested on its own, so a repeated call creates only what is lacking. The data
// modules must exist first, because the reports take their queries here.
void CreeazaFerestreleSal13()
{
    if (!qrDesfasurator)
        qrDesfasurator = new TqrDesfasurator;
    if (!qrStatSal13) {
        qrStatSal13 = new TqrStatSume(QStringLiteral("qrStatSal13"), QStringLiteral("Stat de plata salariul13"),
                                      extra_dm->qStat_Sal13, coloaneStatSal13(), QStringLiteral("TOTAL"), 10, 8);
    }
    // Bound to the same query as qrStatSal13 above, so the two cannot hold different sections at
    // once. The menu opens it anew for whichever is printed.
    if (!qrFluturasSal13)
        qrFluturasSal13 = new TqrFluturasSume(
            QStringLiteral("qrFluturasSal13"), extra_dm->qStat_Sal13,
            {{QStringLiteral("Salariul 13"), QStringLiteral("suma_bruta"), QStringLiteral("suma_bruta"),
              QStringLiteral("###,###,##0")},
             {QStringLiteral("Somaj"), QStringLiteral("somaj"), QStringLiteral("somaj")},
             {QStringLiteral("CAS"), QStringLiteral("pensii"), QStringLiteral("pensii"), QStringLiteral("###,###,##0")},
             {QStringLiteral("CASS"), QStringLiteral("sanatate"), QStringLiteral("sanatate")},
             {QStringLiteral("Impozit"), QStringLiteral("impozit"), QStringLiteral("impozit")},
             {QStringLiteral("Rest de plata"), QStringLiteral("rest_fara_card"), QStringLiteral("rest_fara_card")},
             {QStringLiteral("Suma pe card"), QStringLiteral("card"), QStringLiteral("card")}});
    if (!qrCentralizator_sal13)
        qrCentralizator_sal13 = new TqrCentralizator_sal13(extra_dm->qCentralizator_sal13, coloaneCentralizatorSal13());
    // The results of these three constructions are not stored: each window puts itself into its
    // global, which is what the tests look at.
    if (!fProcentAn)
        new TfProcentAn(nullptr);
    if (!fSal13)
        new TfSal13(nullptr);
    if (!fModulSal13)
        new TfModulSal13(nullptr);
}
