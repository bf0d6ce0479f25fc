// Two workstations on one company: the program's data modules and a second
// connection of its own. What one saved is never put back by the other's
// stale record; a broken connection never leaves the program in the wrong
// schema.
#include "ShellDb.h"

#include "platform/core/Exceptions.h"
#include "shell/Actualizari.h"
#include "shell/Legare.h"

namespace {

const QString kIntrebareConflict = QStringLiteral("Inregistrarea a fost modificata de alt utilizator!\n"
                                                  "Doriti sa reincarcati inregistrarea? Modificarile nesalvate se "
                                                  "vor pierde.");

}  // namespace

class Concurenta : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, salminim) values (10, 2012, 600)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        ASSERT_TRUE(dm->tParametrii->Locate("luna;anul", {10, 2012}));
        alta.Database = DatabaseName();
        alta.Connect();
    }

    // A table as the other workstation reads it, on the row of that id.
    void Deschide(TZTable& t, const QString& tabel, const QVariant& id)
    {
        t.Connection = &alta;
        t.SetTableName(tabel);
        t.UpdateAllColumns = true;
        t.Open();
        ASSERT_TRUE(t.Locate("id", {id}));
    }

    QString Versiune()
    {
        return pg->scalar("select versiune_major || '.' || versiune_minor || ' ' || versiune_text || ' ' || numefirma "
                          "from scheme_salarii where nume = 'salarii0001'");
    }

    TZConnection alta;
};

// The clerk's save of a row the other workstation changed meanwhile is
// refused with a question: keep editing (the typed value stays) or read
// the row again (it goes); typed again over the fresh row it is saved.
TEST_F(Concurenta, AStaleSaveAsksAndTheSaveAfterTheReloadGoesIn)
{
    struct Caz {
        const char* nume;
        TZTable* tabel;
        const char* numeTabel;
        const char* camp;
        const char* alDeAlta;
        const char* tastat;
        const char* citire;
    } cazuri[] = {
        {"parametri", dm->tParametrii, "salarii0001.parametri", "salminim", "700", "800",
         "select salminim::text from salarii0001.parametri where luna = 10 and anul = 2012"},
        {"firma", dm->tMonitor, "scheme_salarii", "numefirma", "FIRMA SCHIMBATA SRL", "FIRMA MEA SRL",
         "select numefirma from scheme_salarii where nume = 'salarii0001'"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        TZTable* t = c.tabel;
        const QString camp = QString::fromLatin1(c.camp);
        TZTable aDoua;
        Deschide(aDoua, QString::fromLatin1(c.numeTabel), t->FieldByName("id").AsInteger());
        aDoua.Edit();
        aDoua.FieldByName(camp).SetAsString(QString::fromLatin1(c.alDeAlta));
        aDoua.Post();

        MessageScript mesaje;
        t->Edit();
        t->FieldByName(camp).SetAsString(QString::fromLatin1(c.tastat));
        mesaje.Answer(mrNo);
        EXPECT_THROW(t->Post(), EAbort);
        EXPECT_EQ(mesaje.Texts(), QStringList{kIntrebareConflict});
        EXPECT_EQ(t->State(), dsEdit);
        EXPECT_EQ(t->FieldByName(camp).AsString(), QString::fromLatin1(c.tastat));
        EXPECT_EQ(pg->scalar(QString::fromLatin1(c.citire)), QString::fromLatin1(c.alDeAlta));

        mesaje.Answer(mrYes);
        EXPECT_THROW(t->Post(), EAbort);
        EXPECT_EQ(t->State(), dsBrowse);
        EXPECT_EQ(t->FieldByName(camp).AsString(), QString::fromLatin1(c.alDeAlta));
        EXPECT_EQ(t->FieldByName("id").AsInteger(), aDoua.FieldByName("id").AsInteger());

        t->Edit();
        t->FieldByName(camp).SetAsString(QString::fromLatin1(c.tastat));
        t->Post();
        EXPECT_EQ(pg->scalar(QString::fromLatin1(c.citire)), QString::fromLatin1(c.tastat));
        EXPECT_EQ(mesaje.Texts().size(), 2);
    }
}

// An upgrade step runs once per company: a stale company row saved after
// it does not bring the old version back, and a step another workstation
// ran is not run again here.
TEST_F(Concurenta, AnUpgradeStepRunsOnceWhateverStaleCompanyRowIsSaved)
{
    testsupport::WriteFile(work->file("update.xml"),
                           "<u><sql><postgresql><inscheme><pas major=\"8\" minor=\"4\" text=\"8.4\">"
                           "insert into :schema.jurnal(pas) values ('8.4')</pas></inscheme></postgresql></sql></u>");
    auto jurnal = [this] { return pg->scalar("select coalesce(string_agg(pas, ','), '') from salarii0001.jurnal"); };
    const QStringList versiuni{"versiune_major", "versiune_minor", "versiune_text"};
    // The other workstation's record: one that writes the whole row, one
    // that leaves the version to the upgrade as this program does.
    for (bool caProgramul : {false, true}) {
        SCOPED_TRACE(caProgramul);
        pg->exec("drop table if exists salarii0001.jurnal; create table salarii0001.jurnal(pas text);"
                 "update scheme_salarii set versiune_major = 8, versiune_minor = 3, versiune_text = '8.3', "
                 "numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001'");
        Firma("salarii0001");
        TZTable aDoua;
        if (caProgramul)
            aDoua.NotWrittenFields = versiuni;
        Deschide(aDoua, "scheme_salarii", dm->tMonitor->FieldByName("id").AsInteger());

        ActualizeazaSchema();
        EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
        aDoua.Edit();
        aDoua.FieldByName("numefirma").SetAsString("ALTA SRL");
        if (caProgramul) {
            aDoua.Post();
            EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 ALTA SRL"));
        } else {
            EXPECT_THROW(aDoua.Post(), ERecordChanged);
            EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 FIRMA TEST SRL"));
        }
        ActualizeazaSchema();
        EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
    }

    // The other workstation ran the step; this one's record still says 8.3.
    pg->exec("truncate salarii0001.jurnal; update scheme_salarii set versiune_major = 8, versiune_minor = 3, "
             "versiune_text = '8.3', numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001'");
    Firma("salarii0001");
    pg->exec("insert into salarii0001.jurnal values ('8.4'); update scheme_salarii set versiune_major = 8, "
             "versiune_minor = 4, versiune_text = '8.4' where nume = 'salarii0001'");
    EXPECT_EQ(dm->tMonitor->FieldByName("versiune_minor").AsInteger(), 3);
    ActualizeazaSchema();
    EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
    EXPECT_EQ(dm->VersiuneText, QStringLiteral("8.4"));
    // Its save of the company's data leaves the version alone.
    dm->tMonitor->Edit();
    dm->tMonitor->FieldByName("numefirma").SetAsString("FIRMA MEA SRL");
    dm->tMonitor->Post();
    EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 FIRMA MEA SRL"));
    ActualizeazaSchema();
    EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
}

// The session ended under the program: the user is told, and the next
// statement finds the company's tables by their plain names, not a
// table of the same name in public.
TEST_F(Concurenta, ALostConnectionComesBackInTheCompanysSchema)
{
    pg->exec("create table public.personal(id int);"
             "insert into salarii0001.personal(id, nume) values (1, 'A'), (2, 'B')");
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText("select count(*) as n from personal");
    auto numara = [q] {
        q->Close();
        q->Open();
        return q->FieldByName("n").AsInteger();
    };
    EXPECT_EQ(numara(), 2);
    const QString pid = QString::number(PQbackendPID(dm->db->Handle()));
    ASSERT_EQ(pg->scalar("select pg_terminate_backend(" + pid + ", 10000)"), QStringLiteral("t"));
    try {
        numara();
        FAIL() << "the broken connection went unnoticed";
    } catch (const EConnectionLost& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. "
                                            "Operatia nu a fost efectuata, reluati-o!"));
    }
    EXPECT_EQ(numara(), 2);
}
