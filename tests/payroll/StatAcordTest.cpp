// The payroll sheet of a section in the customer's piece-work layout.
#include "PregatireDb.h"

#include "platform/db/ZQuery.h"

class StatAcordTest : public PregatireDb {
protected:
    // The section's sheet prepared; the texts of the printables named.
    QStringList Pregateste(int sectie, const QStringList& nume)
    {
        dm->tSectii->Locate("id", {sectie});
        extra_dm->qCalcul->Close();
        extra_dm->qCalcul->ParamByName("idsectie").SetAsInteger(sectie);
        extra_dm->qCalcul->ParamByName("ordonare").SetAsInteger(0);
        extra_dm->qCalcul->Open();
        qrStatLichidareUnivA3->Prepare();
        QStringList t;
        for (const QString& n : nume)
            for (const TQRPage& pagina : qrStatLichidareUnivA3->Pages())
                for (const TQRPageItem* i : pagina.ItemsNamed(n))
                    t << n + u'=' + i->Text + (i->Font.italic() ? QStringLiteral("/i") : QString());
        extra_dm->qCalcul->Close();
        return t;
    }
};

TEST_F(StatAcordTest, TheLinesGrowWithTheCataloguesAndALackingKindHasNoLine)
{
    // Four allowances, ALBU (a full month, 21 x 8 = 168 hours) has the
    // 10 % one computed on the tariff;
    // three deductions, none his.
    pg->exec("delete from salarii0001.sporuri; delete from salarii0001.retineri;"
             "insert into salarii0001.sporuri(id, denumire, modcalcul) values (1, 'A1', 0), (2, 'A2', 0),"
             " (3, 'A3', 0), (4, 'A4', 0);"
             "update salarii0001.salarizare set orelucrate = 168 where idpers = 1 and luna = 10;"
             "insert into salarii0001.retineri(id, denumire) values (1, 'R1'), (2, 'R2'), (3, 'R3');"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values (1, 1, 10, 2012, 10)");
    const QStringList t = Pregateste(1, {"ql11", "ql12", "ql51"});
    // One line of labels each: the band is 128 high, and ALBU's block is
    // followed by DUMA's at that height.
    EXPECT_DOUBLE_EQ(qrStatLichidareUnivA3->QRBand4->Height, TqrStatLichidareUnivA3::Unitate(128));
    const auto numere = qrStatLichidareUnivA3->Page(1).ItemsNamed("nrcrt");
    ASSERT_EQ(numere.size(), 2u);
    EXPECT_NEAR(numere[1]->Rect.top() - numere[0]->Rect.top(), TqrStatLichidareUnivA3::Unitate(128), 1e-6);
    EXPECT_EQ(t.first(), QStringLiteral("ql11=A1 (10%)  210"));  // 10 % of 2100
    // The kinds he lacks have no line: the labels of ALBU's block after his
    // one line, and all of DUMA's (who has none), print empty, not an
    // italic name.
    EXPECT_EQ(t, (QStringList{"ql11=A1 (10%)  210", "ql11=", "ql12=", "ql12=", "ql51=", "ql51="}));

    // A fifth allowance: a second line, 140 high.
    pg->exec("insert into salarii0001.sporuri(id, denumire) values (5, 'A5')");
    Pregateste(1, {});
    EXPECT_DOUBLE_EQ(qrStatLichidareUnivA3->QRBand4->Height, TqrStatLichidareUnivA3::Unitate(140));
}

TEST_F(StatAcordTest, TheDebitsPrintOnlyWhenTheRestToPayIsKeptPositive)
{
    pg->exec("update salarii0001.parametri set restplata_pozitiv = false");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    EXPECT_TRUE(Pregateste(1, {"debit2", "sdebit1", "ssdebit2"}).isEmpty());
    pg->exec("update salarii0001.parametri set restplata_pozitiv = true");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    // The heading on the title, a value for each of ALBU and DUMA, a total.
    EXPECT_EQ(Pregateste(1, {"debit2", "sdebit1", "ssdebit2"}).size(), 4);
}

TEST_F(StatAcordTest, TheSummaryPrintsItsDebitsOnlyWithThePositiveRestAndCountsTheStaff)
{
    // Two October rows in ATELIER (ALBU, DUMA) and one in BIROU (CODRU).
    extra_dm->qCentralizator->ParamByName("functie").SetAsBoolean(false);
    auto texte = [](const QStringList& nume) {
        extra_dm->qCentralizator->Open();
        qrCentralizatorLichidareUnivA3->Prepare();
        extra_dm->qCentralizator->Close();
        QStringList t;
        for (const QString& n : nume)
            for (const TQRPage& pagina : qrCentralizatorLichidareUnivA3->Pages())
                for (const TQRPageItem* i : pagina.ItemsNamed(n))
                    t << n + u'=' + i->Text;
        return t;
    };
    pg->exec("update salarii0001.parametri set restplata_pozitiv = false");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    EXPECT_TRUE(texte({"debit3", "sdebit1", "ssdebit1"}).isEmpty());
    pg->exec("update salarii0001.parametri set restplata_pozitiv = true");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    // The title's heading, one value per section, the total.
    EXPECT_EQ(texte({"debit3", "sdebit1", "ssdebit1"}).size(), 4);
}

TEST_F(StatAcordTest, ThePayslipBlockGrowsWithTheLongerCatalogueAndKeepsItsCutLineAtTheBottom)
{
    // Seven allowances and three deductions: four lines of two, a block
    // 4 x 15 + 250 = 310 high (in the design's units).
    pg->exec("delete from salarii0001.sporuri; delete from salarii0001.retineri;"
             "insert into salarii0001.sporuri(id, denumire) select g, 'S' || g from generate_series(1, 7) g;"
             "insert into salarii0001.retineri(id, denumire) select g, 'R' || g from generate_series(1, 3) g");
    dm->tSectii->Locate("id", {2});
    extra_dm->qCalcul->Close();
    extra_dm->qCalcul->ParamByName("idsectie").SetAsInteger(2);
    extra_dm->qCalcul->Open();
    qrFluturasLichidateUniv->Prepare();
    using R = TqrFluturasLichidateUniv;
    EXPECT_DOUBLE_EQ(qrFluturasLichidateUniv->QRBand1->Height, R::Unitate(310));
    EXPECT_DOUBLE_EQ(qrFluturasLichidateUniv->QRShape28->Height, R::Unitate(308));
    EXPECT_DOUBLE_EQ(qrFluturasLichidateUniv->QRShape2->Top, R::Unitate(306));
    EXPECT_DOUBLE_EQ(qrFluturasLichidateUniv->QRImage1->Top, R::Unitate(296));
    // The sheet of BIROU: CODRU alone; the summary right under his block.
    const TQRPageItem* nr = qrFluturasLichidateUniv->Page(1).ItemNamed("nrcrt");
    ASSERT_NE(nr, nullptr);
    EXPECT_EQ(qrFluturasLichidateUniv->Page(1).ItemsNamed("nrcrt").size(), 1u);
    // CODRU has none of them: no line at all.
    for (const TQRPageItem* i : qrFluturasLichidateUniv->Page(1).ItemsNamed("ql17"))
        EXPECT_TRUE(i->Text.isEmpty());
    for (const char* n : {"ql11", "ql51"})
        for (const TQRPageItem* i : qrFluturasLichidateUniv->Page(1).ItemsNamed(QString::fromLatin1(n)))
            EXPECT_TRUE(i->Text.isEmpty()) << n;

    // Empty catalogues: 250.
    pg->exec("delete from salarii0001.sporuri; delete from salarii0001.retineri");
    qrFluturasLichidateUniv->Prepare();
    EXPECT_DOUBLE_EQ(qrFluturasLichidateUniv->QRBand1->Height, R::Unitate(250));
    extra_dm->qCalcul->Close();
}

TEST_F(StatAcordTest, ARowOfNoPersonPrintsNoLinesOfThePreviousOne)
{
    // DUMA, the last row, has the allowance A1.
    pg->exec("delete from salarii0001.sporuri; insert into salarii0001.sporuri(id, denumire, modcalcul) values "
             "(1, 'A1', 2); insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) "
             "select id, 1, 10, 2012, 0, 50, 0 from salarii0001.personal where nume = 'DUMA'");
    Pregateste(1, {});
    TqrStatLichidareUnivA3* r = qrStatLichidareUnivA3;
    ASSERT_TRUE(r->Sporuri->Eticheta(0)->Caption.startsWith(QStringLiteral("A1")));  // DUMA's, the last row
    TZQuery faraPersoana(nullptr, QStringLiteral("q"));
    faraPersoana.Connection = dm->db;
    faraPersoana.SQL.SetText(QStringLiteral("select 0 as idpers"));
    faraPersoana.Open();
    r->DataSet = &faraPersoana;
    bool tipareste = true;
    r->QRBand4BeforePrint(tipareste);
    r->DataSet = extra_dm->qCalcul;
    EXPECT_TRUE(r->Sporuri->Eticheta(0)->Caption.isEmpty());
    EXPECT_TRUE(r->Retineri->Eticheta(0)->Caption.isEmpty());
}
