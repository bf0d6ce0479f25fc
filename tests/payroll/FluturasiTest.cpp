// The payslips of every layout, from the tile's run to the prepared pages:
// the same net, contributions and deductions as the month's payroll.
#include "FluturasDb.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/ArataModal.h"
#include "tests/support/TestFiles.h"

#include "components/uFacturieru.h"
#include "payroll/FluturasConfigurabil.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/uqrFlutFeltrana.h"
#include "payroll/uqrFlutNorvila.h"
#include "payroll/uqrFluturasLichidare.h"
#include "platform/sys/System.h"
#include "shell/Setari.h"
#include "shell/udmFluturas.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

using namespace payroll;

// The figures of the fixture (FluturasDb.h), worked out from the rules:
//   POP ANA: gross 3300; 17, 347, 182; net income 2754, tax 441, net 2313;
//     union dues 1 % of 3000 = 30 and "Popriri" 200: deductions 230, rest 2083.
//   RUS ION: gross 1000; 5, 105, 55; net income 835, deduction 250, tax 94,
//     net 741; "Popriri" takes all 741: rest 0.
//   STAN DAN: gross 2200; net 1559; "Popriri" 200; rest 1359.
class Fluturasi : public FluturasDb {
protected:
    void TearDown() override
    {
        dm->DetaliiFluturas = dm->FluturasImprimat = dm->Feltrana = false;
        FluturasDb::TearDown();
    }
    void TipSalarizare(int tip)
    {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(tip));
        Reciteste({dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }
};

TEST_F(Fluturasi, OneSectionPrintsItsEmployeesWithTheFiguresOfThePayroll)
{
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fCereSalariat", "fQuenorPreview"}));
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.raport, QStringLiteral("qrFluturasLichidare"));
    // Column by column, POP ANA's and RUS ION's figures worked out above.
    const struct {
        const char* camp;
        const char* pop;
        const char* rus;
    } coloane[] = {
        {"nume", "POP ANA", "RUS ION"}, {"v_salbrut", "3300", "1000"}, {"v_somaj", "17", "5"},
        {"v_cas", "347", "105"},        {"v_cass", "182", "55"},       {"v_impozit", "441", "94"},
        {"v_salnet", "2313", "741"},    {"v_retineri", "230", "741"},  {"v_restplata", "2083", "0"},
    };
    for (const auto& c : coloane)
        EXPECT_EQ(p.Texte(QString::fromLatin1(c.camp)), (QStringList{c.pop, c.rus})) << c.camp;
    EXPECT_EQ(p.Texte("QRLabel3"), (QStringList{"Octombrie - 2012", "Octombrie - 2012"}));
    // Without the detail setting: no allowance or deduction line, band 350.
    EXPECT_TRUE(p.Texte("ql11").isEmpty());
    EXPECT_DOUBLE_EQ(qrFluturasLichidare->QRBand1->Height, 350 * UnitateRaport);
    // The query is the standard one again and the employees unfiltered.
    EXPECT_FALSE(extra_dm->qCalcul->Active());
    EXPECT_TRUE(extra_dm->qCalcul->SQL.Text().contains(QStringLiteral(":ordonare")));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
}

TEST_F(Fluturasi, TickedEmployeesAloneArePrinted)
{
    Ruleaza(RuleazaFluturasi, 0, {0}, {1});
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(previzualizari[0].Texte("nume"), QStringList{"RUS ION"});
    EXPECT_EQ(previzualizari[0].Texte("v_salnet"), QStringList{"741"});
}

TEST_F(Fluturasi, DetailLinesAreThePersonsOwnKindsAndEachPayslipAsLongAsThey)
{
    // RUS ION owes nothing this month: no line at all on his payslip.
    pg->exec("delete from salarii0001.persoaneretineri where idpers = 2");
    dm->DetaliiFluturas = true;
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.Texte("nume"), (QStringList{"POP ANA", "RUS ION"}));
    // POP ANA: "Spor vechime" 10 % of 3000; "Spor toxic", which she lacks,
    // has no line. Her deductions in the catalogue's order.
    EXPECT_EQ(p.Texte("ql11"), QStringList{"Spor vechime (10%)  300"});
    EXPECT_TRUE(p.Texte("ql12").isEmpty());
    EXPECT_EQ(p.Texte("ql51"), QStringList{"Popriri  200"});
    EXPECT_EQ(p.Texte("ql52"), QStringList{"Sindicat (1%)  30"});
    EXPECT_FALSE(p.Are(QStringLiteral("Spor toxic")));
    // Her two deductions take one line under the box: the column lines
    // reach 330 + 16 units; his payslip has no line under the box: they end
    // with the box, 330 - 2. The cut line is 27 units lower on hers (band
    // 361 + 16 against 350).
    const TQRPage& pagina = p.pagini.at(0);
    const auto coloana = pagina.ItemsNamed("QRShape38");
    const auto nume = pagina.ItemsNamed("nume");
    const auto taietura = pagina.ItemsNamed("QRShape2");
    ASSERT_EQ(coloana.size(), 2u);
    ASSERT_EQ(nume.size(), 2u);
    ASSERT_EQ(taietura.size(), 2u);
    EXPECT_NEAR(coloana[0]->Rect.height(), 346 * UnitateRaport, 0.01);
    EXPECT_NEAR(coloana[1]->Rect.height(), 328 * UnitateRaport, 0.01);
    EXPECT_NEAR(taietura[0]->Rect.top() - nume[0]->Rect.top(), taietura[1]->Rect.top() - nume[1]->Rect.top() + 27 * UnitateRaport,
                0.01);
}

TEST_F(Fluturasi, ThePickerOffersTheDetailSwitchAndKeepsIt)
{
    // An app.ini of the test's own.
    const testsupport::TempWorkDir program;
    ASSERT_FALSE(dm->DetaliiFluturas);
    bool oferita = false, bifataLaInceput = true;
    // The clerk ticks the switch under the sections with the mouse.
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fCereSectii) {
            f.show();
            oferita = !fCereSectii->Optiune->isHidden();
            bifataLaInceput = fCereSectii->Optiune->isChecked();
            uitest::Click(fCereSectii->Optiune, QPoint(6, fCereSectii->Optiune->height() / 2));
            fCereSectii->jclb->SetBifat(0, true);
            f.hide();
            f.SetModalResult(mrOk);
        } else if (&f == fQuenorPreview) {
            TQuickRep* r = fQuenorPreview->RaportCurent;
            previzualizari.push_back({r->Name, r->Pages()});
            f.SetModalResult(mrCancel);
        } else {
            f.SetModalResult(mrOk);
        }
    });
    previzualizari.clear();
    RuleazaFluturasi();
    EXPECT_TRUE(oferita);
    EXPECT_FALSE(bifataLaInceput);
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(previzualizari[0].Texte("ql11"), QStringList{"Spor vechime (10%)  300"});
    // Kept as the settings window keeps it.
    EXPECT_TRUE(dm->DetaliiFluturas);
    EXPECT_EQ(CitesteConfigurare(QStringLiteral("DetaliiFluturas"), QString()), QStringLiteral("1"));
    // Another run that shows the picker does not offer it.
    fCereSectii->FormShow();
    EXPECT_TRUE(fCereSectii->Optiune->isHidden());
}

TEST_F(Fluturasi, SeveralSectionsGiveOnePreviewEachAndNoEmployeeChoice)
{
    Ruleaza(RuleazaFluturasi, 0, {0, 1});
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fQuenorPreview", "fQuenorPreview"}));
    ASSERT_EQ(previzualizari.size(), 2u);
    EXPECT_EQ(previzualizari[0].Texte("nume"), (QStringList{"POP ANA", "RUS ION"}));
    EXPECT_EQ(previzualizari[1].Texte("nume"), QStringList{"STAN DAN"});
    EXPECT_EQ(previzualizari[1].Texte("v_salnet"), QStringList{"1559"});
    EXPECT_EQ(previzualizari[1].Texte("v_restplata"), QStringList{"1359"});
}

TEST_F(Fluturasi, NoTickedSectionOrACancelledEmployeeListPrintsNothing)
{
    Ruleaza(RuleazaFluturasi, 0, {});
    EXPECT_EQ(aratate, QStringList{"fCereSectii"});
    ModalAsteptat hook([](TForm& f) {
        if (&f == fCereSectii) {
            fCereSectii->jclb->SetBifat(0, true);
            f.SetModalResult(mrOk);
        } else {
            f.SetModalResult(mrCancel);
        }
    });
    RuleazaFluturasi();
    EXPECT_EQ(hook.Shown(), (QStringList{"fCereSectii", "fCereSalariat"}));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
}

class Autoimprimat : public Fluturasi {
protected:
    void SetUp() override
    {
        Fluturasi::SetUp();
        program = std::make_unique<testsupport::TempWorkDir>();
        vechi = ProgramFolder();
        SetProgramFolder(program->file(QString()));
        QDir().mkpath(program->file(QStringLiteral("data")));
        dmFluturas->fluturas->Printer().setOutputFormat(QPrinter::PdfFormat);
        dmFluturas->fluturas->Printer().setOutputFileName(program->file(QStringLiteral("fluturas.pdf")));
        dmFluturas->fluturas->OnPage = [this](const TQRPage& p, bool intreaga) {
            pagini.push_back(p);
            intregi << intreaga;
        };
        dm->FluturasImprimat = true;
    }
    void TearDown() override
    {
        SetProgramFolder(vechi);
        program.reset();
        Fluturasi::TearDown();
    }
    QString Layout() const { return program->file(QStringLiteral("data/fluturas.xml")); }

    std::unique_ptr<testsupport::TempWorkDir> program;
    QString vechi;
    std::vector<TQRPage> pagini;
    QList<bool> intregi;
};

TEST_F(Autoimprimat, TheProgramsLayoutPrintsOnePagePerEmployeeWithHisNet)
{
    ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + QStringLiteral("/data/fluturas.xml"), Layout()));
    mesaje->Answer(mrOk);
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    EXPECT_EQ(mesaje->Texts(), QStringList{"Listati in format autoimprimat. Imprimanat este pregatita?"});
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("ATENTIE!"));
    ASSERT_EQ(pagini.size(), 2u);
    EXPECT_EQ(intregi, (QList<bool>{true, true}));
    const QStringList pop = pagini[0].Texts(), rus = pagini[1].Texts();
    EXPECT_TRUE(pop.contains(QStringLiteral("POP ANA")));
    EXPECT_TRUE(pop.contains(QStringLiteral("BIROU")));
    // The net, the contributions and the rest of the payroll.
    for (const char* suma : {"2313", "347", "182", "441", "230", "2083"})
        EXPECT_TRUE(pop.contains(QString::fromLatin1(suma))) << suma;
    EXPECT_TRUE(rus.contains(QStringLiteral("RUS ION")));
    EXPECT_TRUE(rus.contains(QStringLiteral("741")));
    EXPECT_FALSE(dmFluturas->qCalcul->Active());
}

TEST_F(Autoimprimat, AMissingLayoutIsToldOnceAndNothingPrints)
{
    mesaje->Answer(mrOk);
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    // The layout is looked for in the program's data folder.
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Listati in format autoimprimat. Imprimanat este pregatita?",
                                            "Nu exista fisierul " + Layout()}));
}

TEST_F(Autoimprimat, TheFirstFailedPageStopsThePrintingAndTheRestAreNamed)
{
    testsupport::WriteFile(Layout(), "<f><fluturas implicit=\"true\"><g><camp tip=\"static\" pozx=\"1\" pozy=\"1\" "
                                     "lungime=\"50\" latime=\"5\" db=\"qCalcul\" campdb=\"nu_exista\" "
                                     "aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/></g></fluturas></f>");
    mesaje->Answer(mrOk);
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    EXPECT_EQ(pagini.size(), 1u);
    ASSERT_EQ(mesaje->Texts().size(), 2);
    EXPECT_TRUE(mesaje->Texts()[1].contains(QStringLiteral("Pagini netiparite in intregime: 1, 2")));
    EXPECT_TRUE(mesaje->Texts()[1].contains(QStringLiteral("Campul nu_exista nu exista.")));
}

TEST_F(Autoimprimat, CancelLeavesThePreviewAlone)
{
    mesaje->Answer(mrCancel);
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    EXPECT_EQ(previzualizari.size(), 1u);
    EXPECT_TRUE(pagini.empty());
}

TEST_F(Fluturasi, FourToARowPrintsTheLayoutLinesThatAreNotZero)
{
    TipSalarizare(3);
    // A union deduction of its own name; RUS ION has a dependant.
    pg->exec("update salarii0001.retineri set denumire = 'Sindicat liber' where id = 2;"
             "insert into salarii0001.coasigurati(idpers, nume, esteinintretinere) values (2, 'RUS', true)");
    Reciteste({dm->tRetineri});
    Ruleaza(RuleazaFluturasi, 0, {0});
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.raport, QStringLiteral("qrFlutNorvila"));
    EXPECT_EQ(p.Text("sectie1"), QStringLiteral("BIROU   Octombrie 2012"));
    EXPECT_EQ(p.Text("nume1"), QStringLiteral("1.   POP ANA"));
    EXPECT_EQ(p.Text("f1"), QStringLiteral("Marca: 11    Functia: CONTABIL"));
    EXPECT_EQ(p.Text("nume2"), QStringLiteral("2.   RUS ION"));
    EXPECT_EQ(p.Text("nume3"), QString());
    // POP ANA: layout 1's lines with a value, the allowances at the
    // research line, the deductions but union dues after the advance.
    const QStringList captii = {"Salariu baza", "Timp lucrat(ore)", "Salariu efectiv", "Spor vechime (10%)  ",
                                "Total VBL", "Total VBL+CB", "Ajutor somaj", "C.I.A.S", "C.A.S.S.", "Venit net",
                                "Sindicat liber", "Venit baza calcul", "Impozit", "Salariu net", "Popriri",
                                "Rest plata"};
    const QStringList valori = {"3000", "168", "3000", "300", "3300", "3300", "17", "347", "182", "2754",
                                "30", "2754", "441", "2313", "200", "2083"};
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(p.Text(QStringLiteral("c0_%1").arg(n)), captii[n - 1]) << n;
        EXPECT_EQ(p.Text(QStringLiteral("z0_%1").arg(n)), valori[n - 1]) << n;
    }
    EXPECT_EQ(p.Text("c0_17"), QString());
    // RUS ION, with one dependant: a deduction of 250 + 100 = 350; the net
    // income of 835 less it gives a base of 485 and a tax of R(77.6) = 78.
    QStringList rus;
    for (int n = 1; n <= 30; ++n)
        if (!p.Text(QStringLiteral("c1_%1").arg(n)).isEmpty())
            rus << p.Text(QStringLiteral("c1_%1").arg(n)) + u'=' + p.Text(QStringLiteral("z1_%1").arg(n));
    EXPECT_TRUE(rus.contains(QStringLiteral("Deducere -1=350"))) << rus.join(u',').toStdString();
    EXPECT_TRUE(rus.contains(QStringLiteral("Impozit=78"))) << rus.join(u',').toStdString();
    // The summary is the section's: its own allowance total (300, not the
    // company's 500), its deductions, union dues apart.
    EXPECT_EQ(p.Text("total"), QStringLiteral("Total BIROU"));
    EXPECT_EQ(p.Text("ts1"), QStringLiteral("Spor vechime"));
    EXPECT_EQ(p.Text("st1"), QStringLiteral("300"));
    EXPECT_EQ(p.Text("sr1"), QStringLiteral("Popriri"));
    EXPECT_EQ(p.Text("sind1"), QStringLiteral("Sindicat liber"));
    EXPECT_EQ(p.Text("ssind1"), QStringLiteral("30"));
    // Nets: 2313 + RUS ION's 835 - 78 = 757.
    EXPECT_EQ(p.Text("s_salnet"), QStringLiteral("3070"));
    // "Popriri" took 200 of POP ANA and all of RUS ION's 757.
    EXPECT_EQ(p.Text("tr1"), QStringLiteral("957"));
}

TEST_F(Fluturasi, OneToARowPrintsLayoutOneWithEveryDeduction)
{
    TipSalarizare(3);
    dm->Feltrana = true;
    Ruleaza(RuleazaFluturasi, 0, {1});
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.raport, QStringLiteral("qrFlutFeltrana"));
    EXPECT_EQ(p.Text("nume1"), QStringLiteral("1.   STAN DAN"));
    EXPECT_EQ(p.Text("f1"), QStringLiteral("Functia: SUDOR"));
    EXPECT_TRUE(p.Text("sectie1").endsWith(QStringLiteral(" - PRODUCTIE   Octombrie 2012")));
    QStringList linii;
    for (int n = 1; n <= 30; ++n)
        if (!p.Text(QStringLiteral("c0_%1").arg(n)).isEmpty())
            linii << p.Text(QStringLiteral("c0_%1").arg(n)) + u'=' + p.Text(QStringLiteral("z0_%1").arg(n));
    // The allowance before the gross, by name alone; the deductions after
    // the advance line.
    EXPECT_EQ(linii, (QStringList{"Salariu baza=2000", "Timp lucrat(ore)=168", "Salariu efectiv=2000",
                                  "Total VBL=2200", "Spor vechime=200", "Total VBL+CB=2200", "Ajutor somaj=11",
                                  "C.I.A.S=231", "C.A.S.S.=121", "Venit net=1837", "Deducere=100",
                                  "Venit baza calcul=1737", "Impozit=278", "Salariu net=1559", "Popriri=200",
                                  "Rest plata=1359"}));
}

TEST_F(Fluturasi, PayslipLinesCanBePutBack)
{
    pg->exec("delete from salarii0001.corespondente where fluturas > 1;"
             "update salarii0001.corespondente set descriere = 'X'");
    // The standard lines: 47 for each of the four payslips of a row, 4 x 47
    // = 188, whatever the table held before.
    EXPECT_EQ(RepunereCorespondente(), 188);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.corespondente where fluturas = 3"), QStringLiteral("47"));
    // Payslip 2 names its field "zilecfs2" and captions it its own way.
    EXPECT_EQ(pg->scalar("select string_agg(descriere, ',' order by id) from salarii0001.corespondente "
                         "where denumire in ('tarifar', 'zilecfs2')"),
              QStringLiteral("Salariu baza,ORe CFS"));
}

TEST_F(Fluturasi, PieceWorkLayoutTakesThePayslipsAndOffersNoPrePrintedForms)
{
    // The piece-work payslip, as its report puts itself here: it gets the
    // period and gives the report to show.
    QString perioada;
    FluturasiVariante.Trelmax = [&](const QString& p) {
        perioada = p;
        return static_cast<TQuickRep*>(qrFluturasLichidare);
    };
    dm->Trelmax = true;
    dm->FluturasImprimat = true;
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    dm->Trelmax = false;
    FluturasiVariante.Trelmax = nullptr;
    EXPECT_EQ(perioada, QStringLiteral("Octombrie - 2012"));
    EXPECT_EQ(previzualizari.size(), 1u);
    // No question about the pre-printed forms.
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Fluturasi, FourToARowAddsTheCardAmountsBankByBank)
{
    TipSalarizare(3);
    // POP ANA's settlement: 1000 of his 2083 on his card at BCR.
    pg->exec("insert into salarii0001.banci(id, denumire) values (1, 'BCR'), (2, 'BRD');"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumalichidare) values"
             " (1, 10, 2012, 1, 1000);"
             "update salarii0001.salarizare set cardlichidare = 1000 where idpers = 1");
    Reciteste({dm->tBanci});
    Ruleaza(RuleazaFluturasi, 0, {0});
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    QStringList linii;
    for (int n = 1; n <= 30; ++n)
        if (!p.Text(QStringLiteral("c0_%1").arg(n)).isEmpty())
            linii << p.Text(QStringLiteral("c0_%1").arg(n)) + u'=' + p.Text(QStringLiteral("z0_%1").arg(n));
    // The card line of the layout, the rest (2083 - 1000), then the bank.
    ASSERT_GE(linii.size(), 3);
    EXPECT_EQ(linii.mid(linii.size() - 3), (QStringList{"CARD=1000", "Rest plata=1083", "BCR=1000"}));
    EXPECT_EQ(p.Text("LB1"), QStringLiteral("BCR"));
    EXPECT_EQ(p.Text("SLB1"), QStringLiteral("1000"));
    EXPECT_EQ(p.Text("LB2"), QStringLiteral("BRD"));
    EXPECT_EQ(p.Text("SLB2"), QStringLiteral("0"));
    // Fewer than three banks: the third pair stays blank.
    EXPECT_EQ(p.Text("LB3"), QString());
}

TEST_F(Fluturasi, ADatabaseErrorLeavesTheEmployeesUnfilteredAndTheQueryStandard)
{
    // Without the month's rates the calculation refuses to run.
    pg->exec("delete from salarii0001.parametri");
    const QString inainte = extra_dm->qCalcul->SQL.Text();
    EXPECT_ANY_THROW(Ruleaza(RuleazaFluturasi, 0, {0}, {}));
    EXPECT_EQ(extra_dm->qCalcul->SQL.Text(), inainte);
    EXPECT_FALSE(extra_dm->qCalcul->Active());
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
}
