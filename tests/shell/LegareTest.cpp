#include "ShellDb.h"

#include "components/uAsteptati.h"
#include "shell/Legare.h"

namespace {

// Every text of the three modules, as a test compares two bindings.
QStringList Texte()
{
    QStringList out;
    for (TComponent* modul : {static_cast<TComponent*>(dm), static_cast<TComponent*>(extra_dm),
                              static_cast<TComponent*>(dmFluturas)})
        for (TComponent* c : modul->ComponentList()) {
            if (auto* t = dynamic_cast<TZTable*>(c))
                out << c->Name + ": " + t->TableName();
            else if (auto* q = dynamic_cast<TZAbstractQuery*>(c); q && q != dm->qry)  // qry is scratch
                out << c->Name + ": " + q->SQL.Text();
            else if (auto* u = dynamic_cast<TZUpdateSQL*>(c))
                out << c->Name + ": " + u->ModifySQL.Text() + u->InsertSQL.Text() + u->DeleteSQL.Text();
        }
    return out;
}

}  // namespace

class Legare : public ShellDb {};

TEST_F(Legare, ReplacesThePlaceholdersEverywhere)
{
    pg->exec("insert into salarii0001.parametri(luna, anul) values (5, 2012)");
    pg->exec("update scheme_salarii set luna = 5, anul = 2012 where nume = 'salarii0001'");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
    EXPECT_EQ(dm->LunaCurenta, 5);
    EXPECT_EQ(dm->AnulCurent, 2012);
    EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral("salarii0001.retineri"));
    EXPECT_EQ(dm->tMonitor->TableName(), QStringLiteral("scheme_salarii"));
    EXPECT_EQ(dm->qPersoaneSporuri->SQL.Text().count("salarii0001."), 2);
    EXPECT_TRUE(dm->adeverinta_venit->SQL.Text().contains("s.luna=5 and s.anul=2012"));
    EXPECT_TRUE(dm->uPersonal->InsertSQL.Text().contains("select id, 5, 2012, false"));
    for (const QString& t : Texte())
        EXPECT_FALSE(t.contains(":schema.") || t.contains(":anul_curent") || t.contains(":luna_curenta")) << t.toStdString();
    // The connection works in the company's schema, then public.
    dm->qManevra->SQL.SetText("show search_path");
    dm->qManevra->Open();
    EXPECT_EQ(dm->qManevra->Fields(0).AsString(), QStringLiteral("salarii0001, public"));
}

TEST_F(Legare, OpensByTagAndKeepsBrokenTablesClosed)
{
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    struct Case { TDataSet* ds; bool open; } cases[] = {
        {dm->tPersonal, true}, {dm->tExport, true},   // tables open whatever their Tag, but 2
        {dm->tFF, false},                               // Tag 2
        {dm->tChart, false},                            // no table name
        {dm->qSporuri, true}, {dm->qSalarizare, true},  // queries of Tag 0
        {dm->qManevra, false}, {dm->qTichete, false},   // queries of Tag 1
        {dm->qry, false}, {dm->qryDefine, false},       // read-only queries of Tag 0
        {extra_dm->qSelSalarizare, true}, {extra_dm->qCalcul, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ds->Active(), c.open) << c.ds->Name.toStdString();
    EXPECT_TRUE(dm->qSporuri->IsEmpty());  // its parameters are unset
}

TEST_F(Legare, AnotherCompanyAndBackGivesTheSameTexts)
{
    FirmaNoua("salarii0002", 3, 2011);
    pg->exec("insert into salarii0002.parametri(luna, anul) values (3, 2011)");
    pg->exec("insert into salarii0001.parametri(luna, anul) values (1, 2012)");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    const QStringList primaLegare = Texte();
    const size_t salvate = dm->SqlTextQrys.size() + dm->TableTexts.size();
    EXPECT_EQ(dm->ZileLuna[2], 29);

    auto alege = [this](const QString& schema) {
        return [this, schema] {
            Firma(schema);
            return AlegeFirma() ? mrOk : mrCancel;
        };
    };
    ASSERT_TRUE(SchimbaFirma(alege("salarii0002")));
    EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral("salarii0002.retineri"));
    EXPECT_EQ(dm->AnulCurent, 2011);
    EXPECT_EQ(dm->ZileLuna[2], 28);
    ASSERT_TRUE(SchimbaFirma(alege("salarii0001")));
    const QStringList aDouaOara = Texte();
    ASSERT_EQ(aDouaOara.size(), primaLegare.size());
    for (int i = 0; i < aDouaOara.size(); ++i)
        EXPECT_EQ(aDouaOara[i], primaLegare[i]);
    EXPECT_EQ(dm->SqlTextQrys.size() + dm->TableTexts.size(), salvate);  // saved once only
}

TEST_F(Legare, ACancelledChangeBindsThePreviousCompanyAgainQuietly)
{
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    const QStringList texte = Texte();
    MessageScript mesaje;
    EXPECT_FALSE(SchimbaFirma([] {
        // While the chooser shows, every text holds its placeholders.
        EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral(":schema.retineri"));
        return int(mrCancel);
    }));
    const QStringList dupa = Texte();
    ASSERT_EQ(dupa.size(), texte.size());
    for (int i = 0; i < dupa.size(); ++i)
        EXPECT_EQ(dupa[i], texte[i]);
    EXPECT_TRUE(dm->tPersonal->Active());
    EXPECT_TRUE(mesaje.Texts().isEmpty()) << mesaje.Texts().join(" | ").toStdString();
    EXPECT_FALSE(dm->TexteSalvate);
}

TEST_F(Legare, ASchemaWithoutMonthsStartsInJanuary2009)
{
    pg->exec("update scheme_salarii set luna = 7, anul = 2013 where nume = 'salarii0001'");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(dm->LunaCurenta, 1);
    EXPECT_EQ(dm->AnulCurent, 2009);
    EXPECT_EQ(dm->ZileLuna[2], 28);
}

TEST_F(Legare, ThePayQueryFollowsTheSelectionOrder)
{
    struct Case { int sortare; const char* ordine; } cases[] = {{0, " nume, prenume"}, {1, " ordine"}, {2, " ordine"}};
    for (const auto& c : cases) {
        dm->SortareSelectie = uint8_t(c.sortare);
        dm->TexteSalvate = true;
        RestaureazaTexte();
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        EXPECT_TRUE(dm->qSalarizare->SQL.Text().endsWith(QString::fromLatin1(c.ordine) + "\n")) << c.sortare;
        EXPECT_EQ(dm->tPersonal->SortedFields(), c.sortare ? QStringLiteral("ordine") : QStringLiteral("nume"));
    }
    // The row's own id is id_1; idsal names it too.
    EXPECT_NE(dm->qSalarizare->FindField("id_1"), nullptr);
    EXPECT_NE(dm->qSalarizare->FindField("idsal"), nullptr);
}

TEST_F(Legare, NoCompanyGivesTheMessageAndTheChoiceRemembersTheLastOne)
{
    ScrieConfigurare("firma", "1");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(CitesteConfigurare("id_firma", "0"), QStringLiteral("1"));

    pg->exec("delete from scheme_salarii");
    dm->tMonitor->Refresh();
    MessageScript mesaje;
    EXPECT_FALSE(AlegeFirma());
    EXPECT_EQ(mesaje.Texts(), QStringList{"Nu exista nici o firma!!!\nApasati tasta <<INSESRT>> pentru a adauga o firma!!!"});
}

TEST_F(Legare, AFailedChoiceLeavesTheTextsUnbound)
{
    // The month's pay query, which the choice reads at once, cannot open:
    // the choice ends half way, after the modules' texts were bound.
    pg->exec("alter table salarii0001.salarizare rename column idpers to idpers_vechi");
    Firma("salarii0001");
    try {
        AlegeFirma();
        ADD_FAILURE() << "the choice went through";
    } catch (const EZSQLException& e) {
        // The pay query's own words: the choice got as far as it.
        EXPECT_TRUE(e.Message.contains(QStringLiteral("sal.idpers"))) << e.Message.toStdString();
    }
    EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral(":schema.retineri"));
    EXPECT_EQ(dm->qBanci->SQL.Text(), QStringLiteral("select * from :schema.banci as b order by b.denumire\n"));
    ASSERT_NE(fAsteptati, nullptr);
    EXPECT_FALSE(fAsteptati->isVisible());  // the wait window goes with the failure
    pg->exec("alter table salarii0001.salarizare rename column idpers_vechi to idpers");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral("salarii0001.retineri"));
    EXPECT_EQ(dm->qBanci->SQL.Text(), QStringLiteral("select * from salarii0001.banci as b order by b.denumire\n"));
}

// The queries the choice opens read their rows when first used, as the
// tables do: a bank added by another workstation after the choice is in
// the list the first screen shows, and a query that cannot run stops only
// the screen that uses it, not the choice.
TEST_F(Legare, TheChoicesQueriesReadTheirRowsWhenFirstUsed)
{
    dm->qCoasigurati->SQL.SetText("select * from :schema.lipsa");
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    pg->exec("insert into salarii0001.banci(denumire) values ('Banca adaugata dupa alegere')");
    EXPECT_TRUE(dm->qBanci->Active());
    EXPECT_TRUE(dm->qBanci->Locate(QStringLiteral("denumire"), {QStringLiteral("Banca adaugata dupa alegere")}));
    EXPECT_THROW(dm->qCoasigurati->First(), EZSQLException);
}
