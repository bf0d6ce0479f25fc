// The payroll sheet of May 2011 of a school whose month is split between
// two company schemas: days 1 to 12 in the schema the month's parameters
// name (salarii0002 here), days 13 to 31 in the current one.
#include "PregatireDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorPreview.h"
#include "payroll/StatMai.h"
#include "platform/core/Exceptions.h"
#include "shell/Functii.h"
#include "shell/Legare.h"

using namespace payroll;

class StatMaiTest : public PregatireDb {
protected:
    void SetUp() override
    {
        PregatireDb::SetUp();
        FirmaNoua("salarii0002", 5, 2011);
        // Second part: 12 working days; ALBU (8 hours, 2100) and BALAN
        // (7.5 hours, 1800) at the norm in ATELIER; ALBU has 500 of own
        // activities and 100 of hourly pay. DUMA goes to PASIVI.
        // First part: 9 working days; ALBU alone, 40 of his 72 hours at
        // 2000, a penalty of 50 and an increase of 30 typed.
        pg->exec("update scheme_salarii set luna = 5, anul = 2011 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare, zilelucratoare, schemacealalta, "
                 "procentsomajangajat, procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala, salminim, "
                 "salmediu) values (5, 2011, 1, 12, '  salarii0002 ', 0.5, 10.5, 5.5, 16, 250, 670, 2022);"
                 "update salarii0001.personal set idsectie = 3 where id = 4;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, activitatiproprii, "
                 "sumaplora) values (1, 5, 2011, 2100, 96, 500, 100), (2, 5, 2011, 1800, 90, 0, 0);"
                 "insert into salarii0002.parametri(luna, anul, tipsalarizare, zilelucratoare, procentsomajangajat, "
                 "procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala, salminim, salmediu) "
                 "values (5, 2011, 1, 9, 0.5, 10.5, 5.5, 16, 250, 670, 2022);"
                 "insert into salarii0002.sectii select * from salarii0001.sectii;"
                 "insert into salarii0002.personal select * from salarii0001.personal where id = 1;"
                 "insert into salarii0002.salarizare(idpers, luna, anul, tarifar, orelucrate, penalizari_suma, "
                 "suma_majorare_15) values (1, 5, 2011, 2000, 40, 50, 30)");
        // The company chosen again for its new month, as the chooser does.
        dm->TexteSalvate = true;
        RestaureazaTexte();
        Firma(QStringLiteral("salarii0001"));
        ASSERT_TRUE(AlegeFirma());
        Reciteste({dm->tParametrii, dm->tSectii, dm->tPersonal, dm->tSalarizare});
        ASSERT_TRUE(dm->tParametrii->Locate("luna;anul", {5, 2011}));
        dm->DetaliiStat = false;
    }

    // The sheet of the ticked section lines, the texts of the printables
    // named, in page order, read while the preview shows.
    void Tipareste(const QList<int>& sectii, const QStringList& nume)
    {
        texte.clear();
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCereSectii) {
                BifeazaSectii(f, sectii);
                return;
            }
            QStringList randuri;
            for (const QString& n : nume) {
                QStringList t;
                for (const TQRPage& pagina : qStatMai->Pages())
                    for (const TQRPageItem* i : pagina.ItemsNamed(n))
                        t << i->Text;
                randuri << n + u'=' + t.join(u',');
            }
            texte << randuri.join(u' ');
            f.SetModalResult(mrCancel);
        });
        StatLunaMai();
        aratate = hook.Shown();
    }
    QStringList texte, aratate;
};

TEST_F(StatMaiTest, TheFirstPartStandsBesideTheSecondWithItsTotals)
{
    Tipareste({0}, {"oreluc1", "tarifar1", "diminuari", "majorari", "salluc1", "salbaza1", "salbrut2"});
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fQuenorPreview"}));
    ASSERT_EQ(texte.size(), 1);
    // ALBU's first part: 40 hours of 2000; worked 2000 x 40 / (9 x 8) =
    // 1111.1 -> 1111; gross 1111 + 30 - 50 = 1091. BALAN has none.
    // Second part gross: ALBU 500 + 100 = 600, BALAN 0.
    // BALAN's empty first part prints empty texts.
    EXPECT_EQ(texte[0], QStringLiteral("oreluc1=40, tarifar1=2000, diminuari=50, majorari=30, salluc1=1111, "
                                       "salbaza1=1091, salbrut2=600,0"));
}

TEST_F(StatMaiTest, TheSummaryTotalsBothPartsAndStartAgainForEachSection)
{
    Tipareste({0, 1}, {"Ttarifar1", "Tsalbaza1", "tdiminuari", "tmajorari", "tsalluc1", "Toreplora1", "tsalbrut2",
                       "QRLabel49"});
    ASSERT_EQ(texte.size(), 2);
    // ATELIER: ALBU's first part alone; 600 of the second part's gross.
    EXPECT_EQ(texte[0], QStringLiteral("Ttarifar1=2000 Tsalbaza1=1091 tdiminuari=50 tmajorari=30 tsalluc1=1111 "
                                       "Toreplora1=0 tsalbrut2=600 QRLabel49=Total ATELIER"));
    // BIROU: CODRU has no May row in either part: every total 0.
    EXPECT_EQ(texte[1], QStringLiteral("Ttarifar1=0 Tsalbaza1=0 tdiminuari=0 tmajorari=0 tsalluc1=0 "
                                       "Toreplora1=0 tsalbrut2=0 QRLabel49=Total BIROU"));
    // Prepared again (a print from the preview) the totals are the same.
    dm->tSectii->Locate("id", {1});
    extra_dm->qCalcul->ParamByName("idsectie").SetAsInteger(1);
    extra_dm->qCalcul->Open();
    for (int i = 0; i < 2; ++i) {
        qStatMai->Prepare();
        EXPECT_EQ(qStatMai->Pages().back().ItemNamed("Tsalbaza1")->Text, QStringLiteral("1091"));
    }
    extra_dm->qCalcul->Close();
}

TEST_F(StatMaiTest, AFirstPartSchemaThatIsNoCompanyIsRefused)
{
    for (const char* schema : {"salarii0009", "public", "salarii0002; drop table x", ""}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set schemacealalta = '%1' where luna = 5")
                     .arg(QString::fromLatin1(schema).replace(u'\'', QStringLiteral("''"))));
        dm->tParametrii->Refresh();
        dm->tParametrii->Locate("luna;anul", {5, 2011});
        Tipareste({0}, {});
        EXPECT_TRUE(aratate.isEmpty()) << schema;
        EXPECT_EQ(mesaje->Texts().last(),
                  QStringLiteral("Schema primei parti a lunii (\"%1\") nu este a unei firme din aplicatie! Verificati "
                                 "parametrii lunii.")
                      .arg(QString::fromLatin1(schema)));
    }
}

TEST_F(StatMaiTest, TheSummaryPutsEachSectionsFirstPartBesideItsSecond)
{
    extra_dm->qCentralizator->ParamByName("functie").SetAsBoolean(false);
    extra_dm->qCentralizator->Open();
    QString texte;
    ModalAsteptat hook([&](TForm& f) {
        QStringList t;
        for (const char* n : {"nrcrt", "oreluc1", "seflucrat1", "diminuari1", "majorari1", "sporuri1", "salbrut1",
                              "salbaza1", "toreluc1", "tseflucrat1", "tsalbrut1", "QRLabel119"})
            for (const TQRPage& pagina : qrCentralizatorMai->Pages())
                for (const TQRPageItem* i : pagina.ItemsNamed(QString::fromLatin1(n)))
                    t << QString::fromLatin1(n) + u'=' + i->Text;
        texte = t.join(u' ');
        f.SetModalResult(mrCancel);
    });
    PrevizualizeazaCentralizatorMai(*SchemaPrimaParte());
    extra_dm->qCentralizator->Close();
    // One line, ATELIER: the first part's 40 hours, 1111 worked (2000 x 40
    // / 72), 50 penalty, 30 increase, no allowances, gross 1111 + 30 - 50 =
    // 1091, base worked 1111; the totals are that line's.
    EXPECT_EQ(texte, QStringLiteral("nrcrt=1 oreluc1=40 seflucrat1=1111 diminuari1=50 majorari1=30 sporuri1=0 "
                                    "salbrut1=1091 salbaza1=1111 toreluc1=40 tseflucrat1=1111 tsalbrut1=1091 "
                                    "QRLabel119=Mai - 2011"));
}

TEST_F(StatMaiTest, ThePayslipsCarryTheFirstPartAndGrowWithTheCatalogues)
{
    // Five allowances and two deductions: three lines of two, the band
    // 3 x 14 + 249 = 291 high, its dividers 286 (in the design's units).
    pg->exec("delete from salarii0001.sporuri; delete from salarii0001.retineri;"
             "insert into salarii0001.sporuri(id, denumire) values (1, 'S1'), (2, 'S2'), (3, 'S3'), (4, 'S4'), (5, 'S5');"
             "insert into salarii0001.retineri(id, denumire) values (1, 'R1'), (2, 'R2')");
    dm->tSectii->Locate("id", {1});
    extra_dm->qCalcul->ParamByName("idsectie").SetAsInteger(1);
    extra_dm->qCalcul->Open();
    qrFlutMai->SchemaPrimaParte = *SchemaPrimaParte();
    qrFlutMai->Prepare();
    // The payslip is 249 units and 14 more for each row of the catalogues'
    // lines, two lines to a row, the longer catalogue deciding: 5 allowances
    // (2 deductions) make (5 + 1) / 2 = 3 rows, 249 + 3 x 14 = 291; its
    // frames 244 + 42 = 286; the cutting line 4 units above its end, 287.
    EXPECT_DOUBLE_EQ(qrFlutMai->QRBand1->Height, TqrFlutMai::Unitate(291));
    EXPECT_DOUBLE_EQ(qrFlutMai->QRShape38->Height, TqrFlutMai::Unitate(286));
    EXPECT_DOUBLE_EQ(qrFlutMai->QRShape2->Top, TqrFlutMai::Unitate(287));
    // The payslips follow one another at that height: no label past the
    // catalogues makes a block taller.
    const auto numere = qrFlutMai->Page(1).ItemsNamed("nrcrt");
    ASSERT_EQ(numere.size(), 2u);
    EXPECT_NEAR(numere[1]->Rect.top() - numere[0]->Rect.top(), TqrFlutMai::Unitate(291), 1e-6);
    // A school in 2011: the reductions of L118, and the compensations shown.
    EXPECT_EQ(qrFlutMai->QRLabel11->Caption, QStringLiteral("Diminuari L118"));
    EXPECT_TRUE(qrFlutMai->comp1->Enabled);
    QStringList t;
    for (const char* n : {"tarifar1", "brut1", "ql11", "ql15", "ql51", "ql52"})
        for (const TQRPage& pagina : qrFlutMai->Pages())
            for (const TQRPageItem* i : pagina.ItemsNamed(QString::fromLatin1(n)))
                t << QString::fromLatin1(n) + u'=' + i->Text;
    // ALBU's first part as on the sheet, BALAN's empty; nobody has a kind
    // of the catalogues, so no detail line is printed.
    EXPECT_EQ(t.join(u' '), QStringLiteral("tarifar1=2000 tarifar1= brut1=1091 brut1= ql11= ql11= ql15= ql15= "
                                           "ql51= ql51= ql52= ql52="));
    extra_dm->qCalcul->Close();

    // Empty catalogues: no row, 249 and 244.
    pg->exec("delete from salarii0001.sporuri; delete from salarii0001.retineri");
    extra_dm->qCalcul->Open();
    qrFlutMai->Prepare();
    EXPECT_DOUBLE_EQ(qrFlutMai->QRBand1->Height, TqrFlutMai::Unitate(249));
    EXPECT_DOUBLE_EQ(qrFlutMai->QRShape39->Height, TqrFlutMai::Unitate(244));
    extra_dm->qCalcul->Close();
}

TEST_F(StatMaiTest, ThePayslipAndSummaryRunsTakeTheMayLayoutsAndRefuseABadSchema)
{
    // The payslips: the May report, on the first part's schema as checked.
    ASSERT_TRUE(FluturasiVariante.Mai2011);
    EXPECT_EQ(FluturasiVariante.Mai2011(QStringLiteral("Mai - 2011")), qrFlutMai);
    EXPECT_EQ(qrFlutMai->SchemaPrimaParte, QStringLiteral("salarii0002"));
    EXPECT_EQ(qrFlutMai->QRLabel3->Caption, QStringLiteral("Mai - 2011"));
    // A schema that is no company stops the run with the message.
    pg->exec("update salarii0001.parametri set schemacealalta = 'salarii00021' where luna = 5");
    dm->tParametrii->Refresh();
    dm->tParametrii->Locate("luna;anul", {5, 2011});
    try {
        FluturasiVariante.Mai2011(QStringLiteral("Mai - 2011"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Schema primei parti a lunii (\"salarii00021\") nu este a unei firme din "
                                            "aplicatie! Verificati parametrii lunii."));
    }
}
