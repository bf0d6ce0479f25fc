// Piece-work (the realisation percent, the individual sheet over two
// months) and the time clock's data: the per-code listing over a stand-in
// of its Access file, and the check of the piece-work employees against
// min.dbf.
#include "PrezentaDb.h"
#include "tests/support/ArataModal.h"

#include "platform/files/DbfTable.h"
#include "timesheet/uListaCausala.h"

#include <QDateEdit>
#include <QFile>
#include <QTableWidget>

using namespace timesheet;

namespace {

// The time clock's database as the tests lay it out.
class BazaDeProba : public BazaPrezenta {
public:
    // Deschide copies the whole object, rows included, for each connection, so closing one leaves
    // the test's own rows in place.
    std::vector<Causala> causali;
    std::vector<RandRisultati> risultati;
    std::vector<Causala> Causali() override { return causali; }
    std::vector<RandRisultati> Risultati() override { return risultati; }
};

// Builds one clock row from parts written as {index, "CODE=minutes"}. The index is the place in
// both causale and risultato and must lie within them; places not named keep their defaults.
RandRisultati zi(const char* marca, const char* sediu, QDate data, std::initializer_list<std::pair<int, QString>> parti)
{
    RandRisultati r;
    r.codicemecca = QString::fromLatin1(marca);
    r.sedeappa = QString::fromLatin1(sediu);
    r.data = data;
    for (const auto& [i, text] : parti) {
        // Text before the '=' is the code, text after it the minutes: {3, "STR=90"} puts STR in
        // causale[3] and 90 in risultato[3].
        r.causale[size_t(i)] = text.section(u'=', 0, 0);
        r.risultato[size_t(i)] = text.section(u'=', 1, 1);
    }
    return r;
}

}  // namespace

class AcordPrezenta : public PrezentaDb {};

TEST_F(AcordPrezenta, TheRealisationPercentWritesTheAmountOfItsFormula)
{
    // Both persons get the same tariff and hours, so the 0 expected for BALAN can come only from
    // orepezi, a divisor in the formula.
    pg->exec("update salarii0001.salarizare set tarifar = 1800, orelucrate = 168 where idpers in (1, 2);"
             "update salarii0001.personal set orepezi = 0 where id = 2");
    // 1800 x 168 x 110 / (8 x 21 x 100) = 1980; BALAN has no daily norm.
    EXPECT_EQ(InitializeazaProcentRealizari({1, 2}, 110), 1);
    // The cast to integer keeps the expected text free of the column's decimals.
    EXPECT_EQ(Luna("procrealizari::integer || ' ' || sumaacord", 1), QStringLiteral("110 1980"));
    EXPECT_EQ(Luna("sumaacord", 2), QStringLiteral("0"));
    // Without the month's parameters, 21 working days; with 0, nothing.
    pg->exec("update salarii0001.parametri set zilelucratoare = 0 where luna = 10 and anul = 2012");
    // Zero working days would make the divisor 8 x 0 x 100, so nothing is computed and 0 comes
    // back.
    EXPECT_EQ(InitializeazaProcentRealizari({1}, 50), 0);
    pg->exec("delete from salarii0001.parametri where luna = 10 and anul = 2012");
    // With the row gone the divisor uses 21 days: 1800 x 168 x 100 / (8 x 21 x 100) = 1800. That
    // differs from the 1980 written first, so the check proves a new write.
    EXPECT_EQ(InitializeazaProcentRealizari({1}, 100), 1);
    EXPECT_EQ(Luna("sumaacord", 1), QStringLiteral("1800"));
}

TEST_F(AcordPrezenta, TheSheetOverTwoMonthsTotalsEachDateAndAll)
{
    // Two rows must stay out of the sheet: ALBU's 100 pieces of 30 October (250.00) and the 7
    // pieces of person 2 (17.50). November is inserted before October, so the order of the dates
    // cannot come from the order of insertion.
    pg->exec("insert into salarii0001.operatii(id, denumire, valoare) values (1, 'TAIERE', 2.5), (2, 'LIPIRE', 1.25);"
             "insert into salarii0001.acord(idpers, luna, anul, ziua, idoperatie, bucati) values "
             "(1, 11, 2012, 1, 1, 2), (1, 10, 2012, 31, 1, 10), (1, 10, 2012, 31, 2, 4), (1, 10, 2012, 30, 1, 100), "
             "(2, 10, 2012, 31, 1, 7)");
    dm->tPersonal->Refresh();
    // FisaClick takes no person: the sheet is for the employee on whom tPersonal stands.
    ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
    std::vector<TQRPage> pagini;
    // Must exist before FisaClick, which shows its windows one after the other: first the choice
    // of dates, then the report, whose pages are read into pagini.
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelAcord) {
            // Proposed: the whole current month.
            EXPECT_EQ(SelAcord()->DeLa->date(), QDate(2012, 10, 1));
            EXPECT_EQ(SelAcord()->PanaLa->date(), QDate(2012, 10, 31));
            SelAcord()->DeLa->setDate(QDate(2012, 10, 31));
            SelAcord()->PanaLa->setDate(QDate(2012, 11, 1));
            SelAcord()->Afiseaza->click();
        } else {
            CitesteRaport(pagini)(f);
        }
    });
    Acord()->FisaClick();
    ASSERT_FALSE(pagini.empty());
    const TQRPage& p = pagini.front();
    EXPECT_TRUE(p.FindText(QStringLiteral("in intervalul 31/10/2012 - 01/11/2012")));
    QStringList zile, sume;
    for (const TQRPageItem* i : p.ItemsNamed(QStringLiteral("Data")))
        zile << i->Text;
    for (const TQRPageItem* i : p.ItemsNamed(QStringLiteral("SumaZi")))
        sume << i->Text;
    // 31 October: 10 x 2.50 + 4 x 1.25 = 30.00; 1 November: 2 x 2.50 = 5.00.
    EXPECT_EQ(zile, (QStringList{"31/10/2012", "31/10/2012", "1/11/2012"}));
    // Three printed lines but two sums: the two operations of 31 October share one total.
    EXPECT_EQ(sume, (QStringList{"30.00", "5.00"}));
    EXPECT_EQ(p.ItemNamed(QStringLiteral("total_suma"))->Text, QStringLiteral("35.00"));
}

TEST_F(AcordPrezenta, ThePerCodeListingTakesTheFirstPartWithTheCodeOfTheSitesMonth)
{
    // Shared, because the opener set below keeps its own hold on these rows.
    auto baza = std::make_shared<BazaDeProba>();
    baza->causali = {{"STR", "Ore suplimentare"}, {"ORD", "Ordinare"}};
    const QDate o5(2012, 10, 5);
    // For STR, site S1 and October 2012 only the first two rows remain, with 90 and 60 minutes.
    // Adding up the parts of the first row would give 120 instead of 90.
    baza->risultati = {
        zi("7", "S1", o5, {{0, "ORD=300"}, {3, "STR=90"}, {5, "STR=30"}}),  // only the first part counts
        zi("7", "S1", QDate(2012, 10, 6), {{1, "STR=60"}}),
        zi("12", "S2", o5, {{0, "STR=120"}}),                               // another site
        zi("12", "S1", QDate(2012, 11, 1), {{0, "STR=120"}}),               // another month
        zi("12", "S1", o5, {{2, "ORD=480"}}),                               // another code
    };
    // Each connection opens the file anew.
    Trelmax_dm->Deschide = [baza](const QString&) { return std::unique_ptr<BazaPrezenta>(new BazaDeProba(*baza)); };
    // Only the file's presence matters here: the replaced Deschide never reads its content.
    testsupport::WriteFile(QStringLiteral("Prezenta.mdb"), "x");
    // The row '99' shows both outcomes: it survives a cancelled picker and is gone once a listing
    // refills arhiva.
    pg->exec("insert into salarii0001.contracte_cercetare(id, numar) values (1, 'S1');"
             "insert into salarii0001.arhiva(marca, data, minute) values ('99', '2012-09-01', 5)");
    // Either way the table reads the contract just inserted before Locate looks for it.
    if (dm->tContrateCercetare->Active())
        dm->tContrateCercetare->Refresh();
    else
        dm->tContrateCercetare->Open();
    ASSERT_TRUE(dm->tContrateCercetare->Locate("id", {1}));

    // The picker cancelled: arhiva stays as it was.
    {
        // The inner block ends this hook before the next one is installed.
        ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
        EXPECT_FALSE(ListeazaPeCauzal());
    }
    EXPECT_EQ(Valoare("select string_agg(marca, ',') from salarii0001.arhiva"), QStringLiteral("99"));

    std::vector<TQRPage> pagini;
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelCausale) {
                // STR is the first code supplied, so it is expected in row 0; the report's heading
                // confirms the choice.
                SelCausale()->dbg->setCurrentCell(0, 0);
                f.SetModalResult(mrOk);
            } else {
                CitesteRaport(pagini)(f);
            }
        });
        EXPECT_TRUE(ListeazaPeCauzal());
    }
    EXPECT_EQ(Valoare("select string_agg(marca || ' ' || data || ' ' || minute, ',' order by data) from "
                      "salarii0001.arhiva"),
              QStringLiteral("7 2012-10-05 90,7 2012-10-06 60"));
    ASSERT_FALSE(pagini.empty());
    EXPECT_TRUE(pagini.front().FindText(QStringLiteral("STR - Ore suplimentare")));
    // 90 minutes on the 5th are an hour and a half.
    EXPECT_EQ(pagini.front().ItemNamed(QStringLiteral("zl5"))->Text, QStringLiteral("1.5"));
}

TEST_F(AcordPrezenta, AMissingTimeClockFileIsToldAndNothingIsRead)
{
    // Stays false only if the missing file is noticed before any attempt to open it.
    bool deschis = false;
    Trelmax_dm->Deschide = [&](const QString&) {
        deschis = true;
        return std::unique_ptr<BazaPrezenta>();
    };
    EXPECT_FALSE(ListeazaPeCauzal());
    EXPECT_FALSE(deschis);
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Conectarea a esuat!")));
    // A file that is not an Access database fails in mdbtools' reader.
    testsupport::WriteFile(QStringLiteral("Prezenta.mdb"), QByteArray(4096, 'x'));
    // The file now exists, so the refusal comes from opening it. This also replaces the lambda
    // that refers to the local deschis.
    Trelmax_dm->Deschide = DeschideAccess;
    EXPECT_FALSE(Trelmax_dm->ConecteazaPrezenta());
}

TEST_F(AcordPrezenta, PieceWorkersMissingFromMinDbfAreListedAndTheWorkTableGoes)
{
    ASSERT_NE(IntrebareTrelmax(), nullptr);
    IntrebareTrelmax()->VerificaMindbf();
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Nu gasesc min.dbf!")));

    pg->exec("update salarii0001.personal set inacord = true where id in (1, 2, 3)");
    {
        // The block closes and releases min.dbf before the check reads it.
        TDbfTable t;
        t.SetFilePath(QStringLiteral("min.dbf"));
        t.CreateTable({{"MARCA", 'C', 10, 0}, {"NUME", 'C', 30, 0}});
        t.Open();
        // Cut to the field's 10 characters, the third value still holds its quote, so it must
        // reach the database as data and not as part of a statement. The count of personal below
        // shows that the table still stands.
        for (const char* m : {"7", "0012", "x'); drop table salarii0001.personal; --"}) {
            t.Append();
            t.FieldByName("marca").SetAsString(QString::fromLatin1(m), TDbfTextFit::Cut);
            t.Post();
        }
        t.Close();
    }
    std::vector<TQRPage> pagini;
    {
        ModalAsteptat hook(CitesteRaport(pagini));
        IntrebareTrelmax()->VerificaMindbf();
    }
    ASSERT_FALSE(pagini.empty());
    // "0012" is not "12": BALAN and CODRU are missing, ALBU is there; by
    // section, BIROU first.
    QStringList marci;
    for (const TQRPageItem* i : pagini.front().ItemsNamed(QStringLiteral("marca")))
        marci << i->Text;
    EXPECT_EQ(marci, (QStringList{"3", "12"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal"), QStringLiteral("3"));
    // to_regclass gives null, not an error, for a table that does not exist; pg_temp is the
    // session's own temporary schema.
    EXPECT_EQ(Valoare("select to_regclass('pg_temp.mindbf') is null"), QStringLiteral("t"));
}

TEST_F(AcordPrezenta, TheTimeClockListsPickTheRowsOfTheirRule)
{
    // Each person is prepared for one list: ALBU by min_regie for list 1, BALAN by piece-work with
    // min_acord 0 and hours worked for list 2, CODRU by the new section and min_pauza for list 3.
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (3, 'PLECATI', 0);"
             "update salarii0001.personal set inacord = true where id = 2;"
             "update salarii0001.personal set idsectie = 3 where id = 3;"
             "update salarii0001.salarizare set min_regie = 30 where idpers = 1;"
             "update salarii0001.salarizare set min_acord = 0, orelucrate = 8 where idpers = 2;"
             "update salarii0001.salarizare set min_pauza = 5 where idpers = 3");
    struct Caz {
        int lista;
        QString nume;
    };
    for (const Caz& c : {Caz{1, "ALBU"}, Caz{2, "BALAN"}, Caz{3, "CODRU"}}) {
        // Fresh for each list, so pages of the previous one cannot satisfy the checks.
        std::vector<TQRPage> pagini;
        {
            ModalAsteptat hook(CitesteRaport(pagini));
            IntrebareTrelmax()->Listeaza(c.lista);
        }
        ASSERT_FALSE(pagini.empty());
        QStringList nume;
        for (const TQRPageItem* i : pagini.front().ItemsNamed(QStringLiteral("nume")))
            nume << i->Text.section(u' ', 0, 0);
        // The whole list is compared, so an extra employee fails as well as a missing one; the
        // list's number is printed on failure.
        EXPECT_EQ(nume, QStringList{c.nume}) << c.lista;
    }
}
