// The rebuild of the accounting note's lines: plain and split, the budget
// lines from the accounting schema named in app.ini, and a rebuild that
// fails leaving everything as it was.
#include "PlatiDb.h"

#include "payments/NoteContabile.h"
#include "shell/Setari.h"

#include <QLineEdit>
#include <QTableWidget>

class NoteConfig : public PlatiDb {
protected:
    void SetUp() override
    {
        PlatiDb::SetUp();
        lucru = std::make_unique<testsupport::TempWorkDir>();
        pg->exec("insert into salarii0001.obligatii(id, nume, id_retinere, identificator, contd, contc) values "
                 "(1, 'O1', -1, 1, '421', '431'), (2, 'O2', -1, 2, '423', '431'), (3, 'O3', -1, 3, '645', '431'), "
                 "(4, 'O4', -1, 4, '645', '437'), (5, 'O5', 1, 0, '421', '427');"
                 "insert into salarii0001.note(id, cod, denumire) values (1, 'A', 'Activ A'), (2, 'B', 'Activ B'), "
                 "(3, 'C', 'Activ C');"
                 "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values (1, -1, 'x', 'y', 77);"
                 "insert into salarii0001.note_bugetare(id_capitol, denumire_capitol) values (9, 'VECHI');"
                 "select setval('salarii0001.note_id_seq', 3)");
    }
    void Parametri(bool defalcate, bool neplatitor, int prefix)
    {
        pg->exec(QStringLiteral("update salarii0001.parametri set notedefalcate = %1, neplatitor_tva = %2 where luna = 10 "
                                "and anul = 2012; update scheme_salarii set prefix = %3 where nume = 'salarii0001'")
                     .arg(defalcate ? "true" : "false", neplatitor ? "true" : "false")
                     .arg(prefix));
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tParametrii});
    }
    QString Linii() { return pg->scalar("select count(*) from salarii0001.note_cont"); }
    QString Bugetare() { return pg->scalar("select count(*) from salarii0001.note_bugetare"); }
    std::unique_ptr<testsupport::TempWorkDir> lucru;
};

TEST_F(NoteConfig, PlainAndSplitRebuildAfterAsking)
{
    Parametri(false, false, 1);
    mesaje->Answer(mrCancel);
    EXPECT_FALSE(payments::InitializareNoteContabile());
    EXPECT_EQ(Linii(), QStringLiteral("1"));
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(pg->rows("select id_oblig, id_sectie, contd, contc, suma from salarii0001.note_cont order by id_oblig"),
              (QList<QStringList>{{"1", "-1", "421", "431", "0"}, {"2", "-1", "423", "431", "0"},
                                  {"3", "-1", "645", "431", "0"}, {"4", "-1", "645", "437", "0"},
                                  {"5", "-1", "421", "427", "0"}}));
    // Split: 3 kinds × 5 obligations; a company that is not a budget
    // institution keeps its budget lines.
    Parametri(true, false, 0);
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Linii(), QStringLiteral("15"));
    EXPECT_EQ(pg->scalar("select count(distinct id_sectie) from salarii0001.note_cont"), QStringLiteral("3"));
    EXPECT_EQ(Bugetare(), QStringLiteral("1"));
}

TEST_F(NoteConfig, BudgetLinesFromTheAccountingSchema)
{
    Parametri(false, true, 0);
    pg->exec("create schema contab; create table contab.capitole(id integer, capitol text);"
             "create table contab.clasificatii_economice(id integer, nume text, cod text);"
             "insert into contab.capitole values (1, '51.02'), (2, '65.02');"
             "insert into contab.clasificatii_economice values (1, 'Salarii', '10.01'), (2, 'Sporuri', '10.02'), "
             "(3, 'Prime', '10.03')");
    ScrieConfigurare(QStringLiteral("schemacontabilitate"), QStringLiteral("contab"));
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Bugetare(), QStringLiteral("6"));
    EXPECT_EQ(pg->rows("select denumire_capitol, denumire_clasificatie, contd, contc from salarii0001.note_bugetare "
                       "order by id_capitol, id_clasificatie limit 2"),
              (QList<QStringList>{{"51.02", "Salarii", "10.01", "10.01"}, {"51.02", "Sporuri", "10.02", "10.02"}}));
    // No schema named: the budget lines are emptied, without a message.
    ScrieConfigurare(QStringLiteral("schemacontabilitate"), QString());
    const int inainte = int(mesaje->Texts().size());
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Bugetare(), QStringLiteral("0"));
    EXPECT_EQ(int(mesaje->Texts().size()), inainte + 1);  // the question only
}

TEST_F(NoteConfig, MissingOrUnsafeSchemaChangesNothingAndSaysWhy)
{
    Parametri(false, true, 0);
    for (const char* nume : {"lipsa", "x\"; drop table salarii0001.note_cont; --"}) {
        ScrieConfigurare(QStringLiteral("schemacontabilitate"), QString::fromUtf8(nume));
        mesaje->Answer(mrOk);
        EXPECT_FALSE(payments::InitializareNoteContabile()) << nume;
        EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Initializarea notelor contabile nu a fost facuta: ")))
            << mesaje->Texts().last().toStdString();
        EXPECT_EQ(Linii(), QStringLiteral("1"));
        EXPECT_EQ(Bugetare(), QStringLiteral("1"));
    }
}

TEST_F(NoteConfig, NoteKindsAddedChangedAndDeletedWithTheirShares)
{
    pg->exec("insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 2, 40), (1, 1, 60)");
    Pe(fNoteVetan, [&] {
        fNoteVetan->jx1Click();
        fNoteVetan->DBEdit1->setText(QStringLiteral("D"));
        fNoteVetan->DBEdit2->setText(QStringLiteral("Activ D"));
        EXPECT_TRUE(fNoteVetan->j1Click());
        EXPECT_EQ(fNoteVetan->dbg_note->rowCount(), 4);
        // Delete B (second row): Cancel keeps it, OK removes it and its shares.
        fNoteVetan->dbg_note->setCurrentCell(1, 0);
        mesaje->Answer(mrCancel);
        fNoteVetan->jx3Click();
        mesaje->Answer(mrOk);
        fNoteVetan->jx3Click();
    });
    EXPECT_EQ(pg->rows("select cod, denumire from salarii0001.note order by id"),
              (QList<QStringList>{{"A", "Activ A"}, {"C", "Activ C"}, {"D", "Activ D"}}));
    EXPECT_EQ(pg->rows("select idnota, procent from salarii0001.persoane_note order by idnota"),
              (QList<QStringList>{{"1", "60.000"}}));
}
