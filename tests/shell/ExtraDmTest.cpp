/*
 * Checks the data modules `extra_dm` and `dmFluturas` against a PostgreSQL copy of a company
 * schema: the components they create, the statements they carry and the attendance recomputation.
 * The fixture builds the modules, and a test then binds a statement with `Leaga`, sets its
 * parameters and opens it through `dm->db`. Results written by the modules are read back through
 * the separate connection `pg_`, so the checks see stored rows and not dataset buffers. Rows
 * changed through `pg_` need a `Refresh` before an open dataset sees them. The attendance tests
 * build on the same fixture and drive the recomputation directly or through the save of a row.
 */
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <memory>
#include <set>

using testsupport::DbSuite;
using testsupport::PgConn;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// Written as salarii.xml into the work directory before the modules are created; its `aplicatie`
// element carries no settings.
const char* const kExtraSalariiXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setari><aplicatie/></setari>";

// Column name prefixes of the leave work table; with the months 1 to 12 appended they give 6 x 12
// = 72 columns, zileco1 to zilecfs12.
const char* const kExtraContoare[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat",
                                      "zilecfs"};

}  // namespace

// The three modules as the start-up creates them, over this suite's copy of
// the template company, for May 2012.
class ExtraDm : public DbSuite {
protected:
    // The settings file and `dm` come first, because the components of the other two modules are
    // expected to use `dm->db`. The new objects are not kept here: the tests and `TearDown` reach
    // them through the globals `dm`, `extra_dm` and `dmFluturas`.
    void SetUp() override
    {
        dir_ = std::make_unique<TempWorkDir>();
        WriteFile(dir_->file(QStringLiteral("salarii.xml")), kExtraSalariiXml);
        new Tdm();
        new Textra_dm();
        new TdmFluturas();
        dm->db->Database = DatabaseName();
        dm->db->Connect();
        // The prefix ends in a dot because `Leaga` replaces ":schema." with its dot:
        // ":schema.prezenta" becomes "salarii0001.prezenta".
        dm->PrefixSchema = QStringLiteral("salarii0001.");
        dm->LunaCurenta = 5;
        dm->AnulCurent = 2012;
        pg_ = std::make_unique<PgConn>(DatabaseName());
    }

    // Modules go in the reverse order of their creation, so that `dm`, whose connection the others
    // use, is deleted last. The work directory outlives them all.
    void TearDown() override
    {
        delete dmFluturas;
        delete extra_dm;
        delete dm;
        pg_.reset();
        dir_.reset();
    }

    // The placeholders replaced as the binding replaces them.
    static QString Leaga(const QString& text)
    {
        // Only these three placeholders become text; other names such as :idsectie stay as
        // parameters to be set before opening. With the values of `SetUp`,
        // "(:idsectie,:luna_curenta,:anul_curent)" becomes "(:idsectie,5,2012)".
        QString t = InlocuiesteText(text, QStringLiteral(":schema."), dm->PrefixSchema, false);
        t = InlocuiesteText(t, QStringLiteral(":anul_curent"), QString::number(dm->AnulCurent), false);
        return InlocuiesteText(t, QStringLiteral(":luna_curenta"), QString::number(dm->LunaCurenta), false);
    }
    // Rewrites the statement in place. A second call finds no placeholder left and changes
    // nothing.
    static void Leaga(TZAbstractQuery* q) { q->SQL.SetText(Leaga(q->SQL.Text())); }
    // The name must be bound before `Open`, since the server knows no ":schema." prefix.
    static void Deschide(TZTable* t)
    {
        t->SetTableName(Leaga(t->TableName()));
        t->Open();
    }

    std::unique_ptr<TempWorkDir> dir_;
    std::unique_ptr<PgConn> pg_;
};

TEST_F(ExtraDm, ComponentsComeInBindingOrderOnDmsConnection)
{
    ASSERT_EQ(extra_dm->Name, QStringLiteral("extra_dm"));
    // 0 queries, 1 tables, 2 dBase tables, 3 update object, 4 data sources:
    // never back.
    int etapa = 0;
    int numar[5] = {};
    for (TComponent* c : extra_dm->ComponentList()) {
        SCOPED_TRACE(c->Name.toStdString());
        // A component of none of the five kinds keeps -1, which is below every stage, so the order
        // check below also rejects unknown kinds.
        int tip = -1;
        if (auto* q = dynamic_cast<TZQuery*>(c)) {
            tip = 0;
            EXPECT_EQ(q->Connection, dm->db);
        } else if (auto* t = dynamic_cast<TZTable*>(c)) {
            tip = 1;
            EXPECT_EQ(t->Connection, dm->db);
        } else if (dynamic_cast<TDbfTable*>(c)) {
            tip = 2;
        } else if (dynamic_cast<TZUpdateSQL*>(c)) {
            tip = 3;
        } else if (auto* s = dynamic_cast<TDataSource*>(c)) {
            tip = 4;
            // Asserted, not just expected, because the next line dereferences the dataset. The
            // owner check catches a source attached to a dataset of another module.
            ASSERT_NE(s->DataSet(), nullptr);
            EXPECT_EQ(s->DataSet()->Owner(), extra_dm);
        }
        // The stage may stay or rise: kinds 0, 0, 1 pass, while a query after a table gives 0 >= 1
        // and stops the test.
        ASSERT_GE(tip, etapa) << "unexpected kind or order";
        etapa = tip;
        ++numar[tip];
    }
    EXPECT_EQ(numar[0], 44);
    EXPECT_EQ(numar[1], 22);
    EXPECT_EQ(numar[2], 2);
    EXPECT_EQ(numar[3], 1);
    EXPECT_EQ(numar[4], 26);
    EXPECT_EQ(extra_dm->tMindbf->FilePath(), QStringLiteral("min.dbf"));
    EXPECT_EQ(extra_dm->tViramente->FilePath(), QStringLiteral("Data/viramente.dbf"));
    EXPECT_FALSE(extra_dm->tViramente->Active());

    // Only these two queries are opened by the binding; tables of Tag 2 stay
    // closed until their screens open them.
    std::set<QString> tag0;
    // Names go into a set, so the comparison reports a missing query as well as an extra one,
    // whatever their order.
    for (TComponent* c : extra_dm->ComponentList())
        if (dynamic_cast<TZQuery*>(c) && c->Tag == 0)
            tag0.insert(c->Name);
    EXPECT_EQ(tag0, (std::set<QString>{QStringLiteral("qConcedii"), QStringLiteral("qSelSalarizare")}));
    for (TZTable* t : {extra_dm->tPrezenta, extra_dm->tCausale, extra_dm->Tabela, extra_dm->tRepartizare_centre,
                       extra_dm->tAsigurata, extra_dm->tAsiguratb, extra_dm->tAsiguratc, extra_dm->tAsiguratd})
        EXPECT_EQ(t->Tag, 2) << t->Name.toStdString();
    EXPECT_EQ(extra_dm->tFF->Tag, 1);

    // The data sources whose names do not follow their dataset.
    EXPECT_EQ(extra_dm->sTextStat->DataSet(), extra_dm->qTextStat);
    EXPECT_EQ(extra_dm->sqFormati->DataSet(), extra_dm->qFormatii);
    EXPECT_EQ(extra_dm->sqConcediiMedicae->DataSet(), extra_dm->qConcediiMedicale);
    EXPECT_EQ(extra_dm->uqConcediiMedicale->DataSet(), extra_dm->qConcediiMedicale);

    ASSERT_EQ(dmFluturas->Name, QStringLiteral("dmFluturas"));
    // Three queries and the pre-printed payslip's printer.
    ASSERT_EQ(dmFluturas->ComponentCount(), 4);
    EXPECT_EQ(dmFluturas->ComponentList().back()->Name, QStringLiteral("fluturas"));
    for (TComponent* c : dmFluturas->ComponentList()) {
        // The cast is null for the printer, which is why the name is tested before `q` is used.
        auto* q = dynamic_cast<TZReadOnlyQuery*>(c);
        if (c->Name == QStringLiteral("fluturas"))
            continue;
        ASSERT_NE(q, nullptr) << c->Name.toStdString();
        EXPECT_EQ(q->Connection, dm->db);
        EXPECT_EQ(q->Tag, 0);
    }
}

TEST_F(ExtraDm, WhatTheBindingOpensOpensOnTheCompanySchema)
{
    Leaga(extra_dm->qConcedii);
    // Binding must leave the text at one line even though the statement has nothing to select.
    EXPECT_EQ(extra_dm->qConcedii->SQL.Count(), 1);
    Leaga(extra_dm->qSelSalarizare);
    extra_dm->qConcedii->Open();
    extra_dm->qSelSalarizare->Open();
    // The empty statement gives an empty result, not an error.
    EXPECT_TRUE(extra_dm->qConcedii->Active());
    EXPECT_EQ(extra_dm->qConcedii->FieldCount(), 0);
    EXPECT_TRUE(extra_dm->qConcedii->IsEmpty());
    EXPECT_TRUE(extra_dm->qSelSalarizare->IsEmpty());
    EXPECT_NE(extra_dm->qSelSalarizare->FindField(QStringLiteral("idpers")), nullptr);

    // Every table named at creation exists in the company schema, the ones
    // of Tag 2 included (their screens open them).
    for (TComponent* c : extra_dm->ComponentList()) {
        auto* t = dynamic_cast<TZTable*>(c);
        // A table without a name at creation has nothing to open yet.
        if (!t || t->TableName().isEmpty())
            continue;
        SCOPED_TRACE(t->Name.toStdString());
        // Has to be checked before `Deschide`, which replaces the prefix in the table's own name.
        EXPECT_TRUE(t->TableName().startsWith(QStringLiteral(":schema.")));
        EXPECT_NO_THROW(Deschide(t));
        EXPECT_TRUE(t->Active());
    }
}

TEST_F(ExtraDm, QueriesOnTheCompanyTablesRunWithUnsetParameters)
{
    std::set<QString> rulate;
    for (TComponent* c : extra_dm->ComponentList()) {
        auto* q = dynamic_cast<TZQuery*>(c);
        if (!q)
            continue;
        // Taken before binding; the filter below looks only at function names, which `Leaga` does
        // not touch.
        const QString text = q->SQL.Text();
        // The calculation functions come with a later schema; qrAvansCo is
        // completed by its users before it runs.
        if (text.contains(QLatin1String("calcul_")) || text.contains(QLatin1String("validare_")) ||
            q == extra_dm->qrAvansCo || q == extra_dm->qConcedii)
            continue;
        SCOPED_TRACE(q->Name.toStdString());
        Leaga(q);
        // Looks for the word without its dot: `Leaga` replaces only ":schema.", so a placeholder
        // written without the dot would survive and be caught here.
        EXPECT_FALSE(q->SQL.Text().contains(u':' + QStringLiteral("schema")));
        // A failing statement is recorded with its name from the trace and the loop goes on, so
        // one run reports the broken queries together.
        try {
            q->Open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        q->Close();
        rulate.insert(q->Name);
    }
    // Guards the filter above: if it began to skip one of these queries, the loop would still pass
    // without having run it.
    for (const char* n : {"qrAvans", "qrCentralizatorAvans", "qruAvans", "qListaTichete", "qTransferaLaBanca",
                          "qPersonalRecrutat", "qPrezenta", "qNoteContabileDefalcate", "qNr", "qConcediiMedicale"})
        EXPECT_TRUE(rulate.count(QString::fromLatin1(n))) << n;
}

TEST_F(ExtraDm, AdvanceStatementTakesTheDeductionsOfTheAdvanceInIdOrder)
{
    // The rows are chosen to be told apart. Albu's 500 belongs to April and must not show. His 99
    // is for a deduction with `dinavans` false and must be left out, while his 30 and 20 count.
    // Barbu has no bank row, so his card amount is expected as 0.
    pg_->exec(QStringLiteral(
        "insert into salarii0001.sectii (id, denumire, tip) values (1, 'PRODUCTIE', 1);"
        "insert into salarii0001.personal (id, idsectie, nume, prenume) values (1, 1, 'Albu', 'Ion'), "
        "(2, 1, 'Barbu', 'Dan'), (3, 1, 'Cazan', 'Eva');"
        "insert into salarii0001.salarizare (idpers, luna, anul, avans) values (1, 5, 2012, 100), (2, 5, 2012, 10), "
        "(3, 5, 2012, 0), (1, 4, 2012, 500);"
        "insert into salarii0001.retineri (id, denumire, dinavans) values (1, 'CAR', true), (2, 'Chirie', false), "
        "(3, 'Sindicat', true);"
        "insert into salarii0001.persoaneretineri (idpers, idretinere, luna, anul, suma) values (1, 1, 5, 2012, 30), "
        "(1, 2, 5, 2012, 99), (1, 3, 5, 2012, 20), (2, 1, 5, 2012, 40);"
        "insert into salarii0001.conturilabanci (idpers, luna, anul, idbanca, sumaavans) values (1, 5, 2012, 1, 50);"));
    TZQuery* q = extra_dm->qrAvans;
    Leaga(q);
    q->ParamByName(QStringLiteral("idsectie")).SetValue(1);
    q->ParamByName(QStringLiteral("cat")).SetValue(0);
    q->Open();
    // Cazan has no advance; Barbu's deduction exceeds his advance.
    ASSERT_EQ(q->RecordCount(), 2);
    struct Rand {
        const char* nume;
        int avans, card, ret1, ret2, ret3, ret4;
    };
    // The loop and the cursor advance together, so the expected rows must stand in the query's
    // order, Albu before Barbu. Albu's deductions have ids 1 and 3, yet fill ret1 and ret2: the
    // columns are taken in id order without a gap for the excluded id 2.
    for (const Rand& r : {Rand{"Albu", 100, 50, 30, 20, 0, 0}, Rand{"Barbu", 10, 0, 40, 0, 0, 0}}) {
        SCOPED_TRACE(r.nume);
        EXPECT_EQ(q->FieldByName(QStringLiteral("nume")).AsString(), QString::fromLatin1(r.nume));
        EXPECT_EQ(q->FieldByName(QStringLiteral("avans")).AsInteger(), r.avans);
        EXPECT_EQ(q->FieldByName(QStringLiteral("cardavans")).AsInteger(), r.card);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ret1")).AsInteger(), r.ret1);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ret2")).AsInteger(), r.ret2);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ret3")).AsInteger(), r.ret3);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ret4")).AsInteger(), r.ret4);
        // The value is 1 on both rows, so it is not a running row number.
        EXPECT_EQ(q->FieldByName(QStringLiteral("nr")).AsInteger(), 1);
        q->Next();
    }
}

TEST_F(ExtraDm, LeaveCertificateEditWritesOnlyRectificationAndKind)
{
    const QString id = pg_->scalar(QStringLiteral(
        "insert into salarii0001.concediimedicale (idpers, luna, anul, serie, dinaltaluna, rectificare, tipm) "
        "values (7, 5, 2012, 'AB', false, false, 'I') returning id"));
    TZQuery* q = extra_dm->qConcediiMedicale;
    TZUpdateSQL* u = extra_dm->uqConcediiMedicale;
    Leaga(q);
    // The update object has a statement of its own, with its own placeholders; binding the query
    // does not bind it.
    u->ModifySQL.SetText(Leaga(u->ModifySQL.Text()));
    q->ParamByName(QStringLiteral("idpers")).SetValue(7);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    q->Edit();
    q->FieldByName(QStringLiteral("rectificare")).SetAsBoolean(true);
    q->FieldByName(QStringLiteral("tipm")).SetAsString(QStringLiteral("R"));
    // Changed in the dataset on purpose: the update statement is expected not to write this
    // column, so the stored value must remain AB.
    q->FieldByName(QStringLiteral("serie")).SetAsString(QStringLiteral("ZZ"));
    q->Post();
    EXPECT_EQ(pg_->rows(QStringLiteral("select rectificare, tipm, serie from salarii0001.concediimedicale where id = $1"),
                        {id}),
              (QList<QStringList>{{"t", "R", "AB"}}));
}

TEST_F(ExtraDm, NewLeaveWorkRowHasEveryMonthlyCounterAtZero)
{
    // Built in the order zileco1 to zileco12, then zilecmu1 and so on; the list serves to create
    // the table, to read the fields and to check the stored row.
    QStringList coloane;
    for (const char* c : kExtraContoare)
        for (int luna = 1; luna <= 12; ++luna)
            coloane << QString::fromLatin1(c) + QString::number(luna);
    ASSERT_EQ(coloane.size(), 72);
    // The columns are nullable and have no default, so a zero can only come from the module. The
    // join puts " integer, " between the names and the template's own " integer" closes the last
    // one.
    pg_->exec(QStringLiteral("create table salarii0001.concedii (id serial primary key, idpers integer, %1 integer)")
                  .arg(coloane.join(QStringLiteral(" integer, "))));
    TZTable* t = extra_dm->tConcedii;
    // The full name is given directly, so there is no placeholder to bind and `Open` is enough.
    t->SetTableName(QStringLiteral("salarii0001.concedii"));
    t->Open();
    t->Append();
    for (const QString& c : coloane) {
        // Null is ruled out separately, since a null field may also read as 0.
        EXPECT_FALSE(t->FieldByName(c).IsNull()) << c.toStdString();
        EXPECT_EQ(t->FieldByName(c).AsInteger(), 0) << c.toStdString();
    }
    t->FieldByName(QStringLiteral("idpers")).SetAsInteger(3);
    t->Post();
    // One condition per column joined with "and". A null in any of the 72 would make the condition
    // not true, and the row would not be counted.
    EXPECT_EQ(pg_->scalar(QStringLiteral("select count(*) from salarii0001.concedii where %1 = 0")
                              .arg(coloane.join(QStringLiteral(" = 0 and ")))),
              QStringLiteral("1"));
}

// ---- the attendance sheet ------------------------------------------------------

// One person with an 8-hour day and his empty attendance row of May 2012,
// with the tables the recomputation works on open as after a binding.
class ExtraDmPrezenta : public ExtraDm {
protected:
    void SetUp() override
    {
        ExtraDm::SetUp();
        // The suite's database is shared by its tests.
        pg_->exec(QStringLiteral("delete from salarii0001.personal; delete from salarii0001.prezenta; "
                                 "delete from salarii0001.justificari"));
        // The id is read back, not assumed, because deleting rows does not reset the sequence that
        // numbers them.
        idpers_ = pg_->scalar(QStringLiteral("insert into salarii0001.personal (idsectie, nume, prenume, marca, orepezi) "
                                             "values (1, 'Pop', 'Ana', '10', 8) returning id"));
        // The other person has a norm of 6, so using the wrong person's norm would show: 12 hours
        // would split as 6 + 6 and not as 8 + 4.
        pg_->exec(QStringLiteral("insert into salarii0001.personal (idsectie, nume, prenume, orepezi) "
                                 "values (1, 'Zaharia', 'Ion', 6)"));
        pg_->scalar(QStringLiteral("insert into salarii0001.prezenta (idpers, idsect, nume, prenume, luna, anul) "
                                   "values ($1, 1, 'Pop', 'Ana', 5, 2012) returning id"),
                    {idpers_});
        Deschide(dm->tPersonal);
        Deschide(dm->tJustificari);
        p_ = extra_dm->tPrezenta;
        Deschide(p_);
        // The tests edit the current row without searching for it, so it must be the only one.
        ASSERT_EQ(p_->RecordCount(), 1);
        // Another person is current, as in the grid.
        dm->tPersonal->Last();
    }

    // Saves day d of the row (no recomputation unless the hook says so).
    void SalveazaZi(int zi, const char* cod, int valoare)
    {
        // Works on the current row of `p_`. The number stored in minute_N is the one compared with
        // `orepezi`: 12 against a norm of 8 leaves 4 over.
        p_->Edit();
        p_->FieldByName(QStringLiteral("causal_%1").arg(zi)).SetAsString(QString::fromLatin1(cod));
        p_->FieldByName(QStringLiteral("minute_%1").arg(zi)).SetAsInteger(valoare);
        p_->Post();
    }

    bool Recalculeaza(int coloana, bool editarePeZi = false)
    {
        // The grid column selects the day: day d has its value in column 2d + 1 and its code in 2d
        // + 2, so day 3 is 7 and 8. In these tests the result is true when the existing split of a
        // worked day had to be rewritten, and false for a first split or a day turned into leave.
        bool modificata = false;
        extra_dm->RecalculeazaPrezenta(coloana, editarePeZi, modificata);
        return modificata;
    }

    // lucr, suplim1, suplim2, nem, noapte, ivr, stp of the person's day.
    QList<QStringList> Defalcare(int zi) const
    {
        // Values come back as text, and a day without a split gives an empty list, not a row of
        // zeros. The month is not in the condition, which works because `SetUp` empties the table
        // and the tests use one month.
        return pg_->rows(QStringLiteral("select lucr, suplim1, suplim2, nem, noapte, ivr, stp from "
                                        "salarii0001.justificari where idpers = $1 and ziua = $2"),
                         {idpers_, QString::number(zi)});
    }

    QString Total(const char* coloana) const
    {
        // A total that was never written is null and is expected to read as `QString()`, different
        // from "0".
        return pg_->scalar(QStringLiteral("select %1 from salarii0001.prezenta where idpers = $1")
                               .arg(QLatin1String(coloana)),
                           {idpers_});
    }

    QString idpers_;
    // Belongs to `extra_dm` and is valid only until `TearDown` deletes that module.
    TZTable* p_ = nullptr;
};

TEST_F(ExtraDmPrezenta, WorkedDayIsSplitByTheDailyNorm)
{
    MessageScript mesaje;
    // Day 3: value in column 7.
    SalveazaZi(3, "LUC", 10);
    EXPECT_FALSE(Recalculeaza(7));
    // A first split puts the whole value into `lucr`, even above the norm of 8; the division into
    // overtime is seen below, when an existing split no longer adds up.
    EXPECT_EQ(Defalcare(3), (QList<QStringList>{{"10", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(Total("total_lucrate_norma"), QStringLiteral("10"));
    EXPECT_EQ(Total("total_lucrate"), QStringLiteral("10"));

    // A split that adds up to the value is the user's and stays.
    pg_->exec(QStringLiteral("update salarii0001.justificari set lucr = 6, suplim1 = 2, noapte = 2"));
    // The split was changed through `pg_`, so the open dataset would otherwise still hold the old
    // 10. The new parts give 6 + 2 + 2 = 10, equal to the day's value.
    dm->tJustificari->Refresh();
    EXPECT_FALSE(Recalculeaza(7));
    EXPECT_EQ(Defalcare(3), (QList<QStringList>{{"6", "2", "0", "0", "2", "0", "0"}}));
    EXPECT_TRUE(mesaje.Log().empty());

    // Above the norm the excess becomes overtime, and the row takes the
    // sums of the person's split.
    SalveazaZi(3, "LUC", 12);
    // The old parts add up to 10 and not to 12, so they are replaced by 8 + 4, and the 2 night
    // hours are lost.
    EXPECT_TRUE(Recalculeaza(7));
    EXPECT_EQ(Defalcare(3), (QList<QStringList>{{"8", "4", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(Total("suplim1"), QStringLiteral("4"));
    EXPECT_EQ(Total("noapte"), QStringLiteral("0"));
    // Exactly one message so far: only the rewrite announces itself, not the first split nor the
    // one left alone.
    EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("S-a modificat automat defalcarea pe zi!")});

    // Below the norm the parts still add up to the value.
    SalveazaZi(3, "LUC", 5);
    // The stored 8 + 4 = 12 no longer matches 5, which is under the norm, so everything goes into
    // `lucr`.
    EXPECT_TRUE(Recalculeaza(7));
    EXPECT_EQ(Defalcare(3), (QList<QStringList>{{"5", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(Total("total_lucrate_norma"), QStringLiteral("5"));
}

TEST_F(ExtraDmPrezenta, DayNoLongerWorkedLosesItsSplitAndCountsAsLeave)
{
    MessageScript mesaje;
    SalveazaZi(4, "LUC", 8);
    Recalculeaza(9);
    ASSERT_EQ(Defalcare(4), (QList<QStringList>{{"8", "0", "0", "0", "0", "0", "0"}}));
    // Day 4: code in column 10.
    SalveazaZi(4, "CO", 8);
    EXPECT_FALSE(Recalculeaza(10));
    // The row is kept with zeros, not deleted; the 8 hours move from the worked total to `co` and
    // `total_nelucrate`.
    EXPECT_EQ(Defalcare(4), (QList<QStringList>{{"0", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(Total("co"), QStringLiteral("8"));
    EXPECT_EQ(Total("total_nelucrate"), QStringLiteral("8"));
    EXPECT_EQ(Total("total_lucrate_norma"), QStringLiteral("0"));
    // A code put on a day that had no split gets an empty one.
    SalveazaZi(6, "BO", 8);
    // Column 14 is the code of day 6, 2 x 6 + 2.
    Recalculeaza(14);
    EXPECT_EQ(Defalcare(6), (QList<QStringList>{{"0", "0", "0", "0", "0", "0", "0"}}));
}

TEST_F(ExtraDmPrezenta, EachCodeCountsIntoItsTotal)
{
    struct Caz {
        const char* cod;
        const char* total;
        int valoare;
    };
    // The values are powers of two, so a wrong sum shows which codes went into it. `lehuzie` is
    // fed by two codes, 8 + 16 = 24.
    const Caz cazuri[] = {{"CO", "co", 1}, {"ST", "st", 2}, {"BO", "bo", 4}, {"LEH", "lehuzie", 8},
                          {"MT", "lehuzie", 16}, {"CC", "cc", 32}, {"CFS", "cfs", 64}, {"NL", "orenel", 128}};
    // The whole row is filled in one edit; no hook is set, so the save itself recomputes nothing.
    p_->Edit();
    int zi = 1;
    for (const Caz& c : cazuri) {
        p_->FieldByName(QStringLiteral("causal_%1").arg(zi)).SetAsString(QString::fromLatin1(c.cod));
        p_->FieldByName(QStringLiteral("minute_%1").arg(zi)).SetAsInteger(c.valoare);
        ++zi;
    }
    // Has no day code of its own but counts as not worked, giving 1 + 2 + 4 + ... + 128 + 256 =
    // 511.
    p_->FieldByName(QStringLiteral("orenemotivate")).SetAsInteger(256);
    p_->Post();
    // A column before the days: only the totals.
    EXPECT_FALSE(Recalculeaza(1));
    for (const char* total : {"co", "st", "bo", "lehuzie", "cc", "cfs", "orenel"}) {
        int asteptat = 0;
        // Adds up the cases by the text of their total's name, so codes sharing a total are
        // summed.
        for (const Caz& c : cazuri)
            if (QLatin1String(c.total) == QLatin1String(total))
                asteptat += c.valoare;
        EXPECT_EQ(Total(total), QString::number(asteptat)) << total;
    }
    EXPECT_EQ(Total("lehuzie"), QStringLiteral("24"));  // MT with LEH
    EXPECT_EQ(Total("total_nelucrate"), QStringLiteral("511"));
    // With a column outside the days no split is created, although eight days carry codes.
    EXPECT_TRUE(pg_->rows(QStringLiteral("select * from salarii0001.justificari")).isEmpty());
}

TEST_F(ExtraDmPrezenta, SaveRecomputesOnlyWhenTheAttendanceScreenAsks)
{
    MessageScript mesaje;
    // No screen yet, then the box unticked: the save changes nothing else.
    SalveazaZi(7, "LUC", 10);
    int apeluri = 0;
    // The hook is asked at the save. Returning false means no recomputation, and the two
    // references are then left unset.
    extra_dm->PrezentaActiva = [&apeluri](int&, bool&) {
        ++apeluri;
        return false;
    };
    SalveazaZi(8, "LUC", 10);
    EXPECT_EQ(apeluri, 1);
    EXPECT_TRUE(pg_->rows(QStringLiteral("select * from salarii0001.justificari")).isEmpty());
    EXPECT_EQ(Total("total_lucrate"), QString());

    // Ticked, on day 9's value: one recomputation although it posts the row
    // again itself.
    bool peZi = false;
    // `peZi` is captured by reference, so changing it later switches the mode without setting a
    // new hook. Column 19 is the value of day 9, 2 x 9 + 1.
    extra_dm->PrezentaActiva = [&apeluri, &peZi](int& coloana, bool& editarePeZi) {
        ++apeluri;
        coloana = 19;
        editarePeZi = peZi;
        return true;
    };
    apeluri = 0;
    SalveazaZi(9, "LUC", 12);
    // The recomputation posts the same row, which would ask the hook again if that inner save were
    // not told apart from the user's.
    EXPECT_EQ(apeluri, 1);
    EXPECT_EQ(Defalcare(9), (QList<QStringList>{{"12", "0", "0", "0", "0", "0", "0"}}));
    // Days 7, 8 and 9 are coded worked: 10 + 10 + 12 = 32. The first two count although they have
    // no split.
    EXPECT_EQ(Total("total_lucrate_norma"), QStringLiteral("32"));

    // While the per-day editor saves, the rule is the same: within the
    // norm the days coded worked, whatever their splits hold (8 of the
    // 9th's 12 hours within the norm, 4 over it).
    pg_->exec(QStringLiteral("update salarii0001.justificari set lucr = 3"));
    // Brings the 3 written through `pg_` into the dataset; 3 does not match 12, so the save has a
    // split to rewrite.
    dm->tJustificari->Refresh();
    peZi = true;
    apeluri = 0;
    SalveazaZi(9, "LUC", 12);
    EXPECT_EQ(apeluri, 1);
    EXPECT_EQ(Defalcare(9), (QList<QStringList>{{"8", "4", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(Total("total_lucrate_norma"), QStringLiteral("32"));
    // Unlike the recomputation outside per-day editing, which stored the overtime sum after a
    // rewrite, this one leaves the column null.
    EXPECT_EQ(Total("suplim1"), QString());  // the editor's own sums are kept
    EXPECT_TRUE(mesaje.Shown(QStringLiteral("S-a modificat automat defalcarea pe zi!")));

    // A failed recomputation reaches the save; the next save recomputes again.
    peZi = false;
    // With the splits closed the recomputation cannot work, which provokes the failure.
    dm->tJustificari->Close();
    EXPECT_ANY_THROW(SalveazaZi(9, "LUC", 8));
    dm->tJustificari->Open();
    // Shows that whatever keeps the inner save from recomputing is released after an exception
    // too; otherwise the split would stay at 8 + 4 and not become 8.
    SalveazaZi(9, "LUC", 8);
    EXPECT_EQ(Defalcare(9), (QList<QStringList>{{"8", "0", "0", "0", "0", "0", "0"}}));
}

TEST_F(ExtraDm, PayslipQueriesTakeTheirParametersOnceBound)
{
    const QString idFirma = pg_->scalar(QStringLiteral("select id from public.scheme_salarii"));
    pg_->exec(QStringLiteral("insert into salarii0001.sectii (id, denumire) values (4, 'ATELIER')"));
    EXPECT_EQ(dmFluturas->qCalcul->SQL.Text(),
              QStringLiteral("select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0) \n"));
    // This query is only bound, not opened, because it calls one of the calculation functions that
    // come with a later schema.
    Leaga(dmFluturas->qCalcul);
    EXPECT_EQ(dmFluturas->qCalcul->SQL.Text(),
              QStringLiteral("select * from salarii0001.calcul_stat(:idsectie,5,2012,0,0) \n"));
    // Month and year became literal text, so `idsectie` is the only parameter left.
    EXPECT_EQ(dmFluturas->qCalcul->ParamCount(), 1);

    TZReadOnlyQuery* firma = dmFluturas->NumeFirma;
    Leaga(firma);
    // `scalar` returns text, while the parameter is given as a number.
    firma->ParamByName(QStringLiteral("id")).SetValue(idFirma.toInt());
    firma->Open();
    EXPECT_EQ(firma->FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("salarii0001"));

    TZReadOnlyQuery* sectie = dmFluturas->Sectii;
    Leaga(sectie);
    sectie->ParamByName(QStringLiteral("id")).SetValue(4);
    sectie->Open();
    EXPECT_EQ(sectie->FieldByName(QStringLiteral("denumire")).AsString(), QStringLiteral("ATELIER"));
}
