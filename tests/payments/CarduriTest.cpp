// The card amounts moved from the payroll results and cancelled (their SQL
// effects), and the bank report screen writing the bank's file and showing
// the slip, on the bound company of PlatiDb.
#include "PlatiDb.h"
#include "tests/platform_ui/UiTest.h"

#include "payments/TransferCard.h"
#include "components/uQuenorButton.h"
#include "settings/uActualizareBanci.h"
#include "tests/support/ArataModal.h"
#include "tests/support/AltaStatie.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/Taste.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Ticks PRODUCTIE in the section picker and chooses it.
void AlegePrimaSectie(TForm& f)
{
    if (&f == fCereSectii) {
        for (int i = 0; i < fCereSectii->jclb->count(); ++i)
            if (fCereSectii->jclb->item(i)->text() == QStringLiteral("PRODUCTIE"))
                fCereSectii->jclb->SetBifat(i, true);
        f.SetModalResult(mrOk);
    } else {
        f.SetModalResult(mrCancel);
    }
}

}  // namespace

class Carduri : public PlatiDb {
protected:
    void SetUp() override
    {
        PlatiDb::SetUp();
        // Two accounts of ALBU ANA this month (10 receives), a row whose bank
        // was deleted this month (12) and one last month (13).
        pg->exec("insert into salarii0001.banci(id, denumire, tip_raportare, cont_banca, comision, codois) values "
                 "(1, 'BANCA UNU', 1, 'RO11BANK0000000000000001', 1, 'AB');"
                 "insert into salarii0001.conturilabanci(id, idpers, luna, anul, idbanca, simbol, nr_cont, "
                 "sumalichidare, sumaavans, sumaprima, sumastimulent, sumasal13, avansco) values "
                 "(10, 1, 10, 2012, 1, 'RO49AAAA1B31007593840000', 'ID1', 0, 33, 77, 5, 9, 0),"
                 "(11, 1, 10, 2012, 1, 'RO49AAAA1B31007593840001', 'ID2', 55, 0, 0, 0, 0, 0),"
                 "(12, 1, 10, 2012, 99, 'X', '', 0, 0, 0, 0, 0, 0),"
                 "(13, 1, 9, 2012, 99, 'Y', '', 0, 0, 0, 0, 0, 0);"
                 "select setval('salarii0001.conturilabanci_id_seq', 20)");
        Reciteste({dm->tConturiLaBanci});
    }

    QList<QStringList> Conturi()
    {
        return pg->rows("select id, sumalichidare, sumaavans, sumaprima, sumastimulent, sumasal13, avansco from "
                        "salarii0001.conturilabanci order by id");
    }
    long long RestCard()
    {
        // The calculation's own figure, a half to the even leu.
        return pg->scalar("select round(restplata_cu_card) from salarii0001.calcul_stat(1, 10, 2012, 0, 0, 1)")
            .toLongLong();
    }
    TfCeTransfera* t() { return fCeTransfera; }
};

TEST_F(Carduri, TransferFillsOnlyTheReceivingAccountAndDeletesBanklessRowsOfTheMonthAfterAsking)
{
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    const QString rest = QString::number(RestCard());
    ASSERT_NE(rest, QStringLiteral("0"));
    // Row 10: final pay; bonus, incentives and 13th salary set to 0 as the
    // transfer always wrote them; the advance kept. Row 11 kept; row 12
    // (no bank, this month) gone; row 13 (last month) kept.
    EXPECT_EQ(Conturi(), (QList<QStringList>{{"10", rest, "33", "0", "0", "0", "0"},
                                             {"11", "55", "0", "0", "0", "0", "0"},
                                             {"13", "0", "0", "0", "0", "0", "0"}}));
    // A second run, as a second workstation's, writes the same amounts.
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_EQ(Conturi()[0], (QStringList{"10", rest, "33", "0", "0", "0", "0"}));
}

TEST_F(Carduri, TwoWorkstationsTransferringAtOnceWriteTheAmountsOnce)
{
    // The other workstation's transfer is under way, unsaved, when this one
    // starts the same: this one waits for it, then writes the same amounts,
    // never twice as much.
    pg->exec("update salarii0001.salarizare set avans = 300 where idpers = 1");
    payments::FeluriCard f;
    f.lichidare = f.avans = true;
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] { payments::TransferaPeCard(f, {1}, true); });
    EXPECT_TRUE(alta.DupaCeAsteapta([&] { payments::TransferaPeCard(f, {1}, true); }));
    const QString rest = QString::number(RestCard());
    ASSERT_NE(rest, QStringLiteral("0"));
    // Row 10: the final pay once, the advance 300 (no deduction is taken
    // from it), bonus, incentives and 13th salary 0; row 11 kept; row 12
    // (no bank) gone; row 13 (last month) kept.
    EXPECT_EQ(Conturi(), (QList<QStringList>{{"10", rest, "300", "0", "0", "0", "0"},
                                             {"11", "55", "0", "0", "0", "0", "0"},
                                             {"13", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(pg->scalar("select cardavans from salarii0001.salarizare where idpers = 1"), QStringLiteral("300"));
}

TEST_F(Carduri, TransferKeepsBanklessRowsWhenTheClerkSaysNo)
{
    mesaje->Answer(mrNo);
    Pe(fCeTransfera, [&] { t()->b1Click(); }, AlegePrimaSectie);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.conturilabanci"), QStringLiteral("4"));
    // No kind ticked: the receiving row's final pay is 0.
    EXPECT_EQ(Conturi()[0][1], QStringLiteral("0"));
}

TEST_F(Carduri, EveryKindGoesToTheBankedRowAndWhoHasNoBankIsNamed)
{
    // BRAD ION: a row whose bank was deleted (5) before one with a bank (6);
    // CIOBANU DAN: only a row whose bank was deleted (7). Advances 500 and
    // 300; the clerk keeps the rows without a bank.
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
             "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
             "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca) select v.id, v.nume, v.prenume, "
             "v.id::text, 1, v.cnp, 8, 8, true, true, true, true, true, false, false, 3, true, true, true, 1 from "
             "(values (2, 'BRAD', 'ION', '1800101123457'), (3, 'CIOBANU', 'DAN', '1800101123458')) v(id, nume, "
             "prenume, cnp);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, avans) values "
             "(2, 10, 2012, 1000, 168, 500), (3, 10, 2012, 1000, 168, 300);"
             "insert into salarii0001.conturilabanci(id, idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare, "
             "sumaavans, sumaprima, sumastimulent, sumasal13, avansco) values "
             "(5, 2, 10, 2012, 99, 'X', '', 0, 0, 0, 0, 0, 0), (6, 2, 10, 2012, 1, 'RO49AAAA1B31007593840002', 'ID3', "
             "0, 0, 0, 0, 0, 0), (7, 3, 10, 2012, 99, 'Y', '', 0, 0, 0, 0, 0, 0)");
    mesaje->Answer(mrNo);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->avans->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    // BRAD's final pay and advance both on row 6; row 5 and CIOBANU's row 7
    // get nothing, and the month row's card advance follows the card.
    const QString rest = pg->scalar("select round(restplata_cu_card) from salarii0001.calcul_stat(1, 10, 2012, 0, 0, 1) "
                                    "where idpers = 2");
    ASSERT_NE(rest, QStringLiteral("0"));
    EXPECT_EQ(pg->rows("select id, sumalichidare, sumaavans from salarii0001.conturilabanci where id in (5, 6, 7) "
                       "order by id"),
              (QList<QStringList>{{"5", "0", "0"}, {"6", rest, "500"}, {"7", "0", "0"}}));
    EXPECT_EQ(pg->rows("select idpers, coalesce(cardavans, 0) from salarii0001.salarizare where idpers in (2, 3) "
                       "order by idpers"),
              (QList<QStringList>{{"2", "500"}, {"3", "0"}}));
    // CIOBANU is named to the clerk; those with a banked row are not.
    const QStringList m = mesaje->Texts();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_TRUE(m.last().contains(QStringLiteral("CIOBANU DAN"))) << m.last().toStdString();
    EXPECT_FALSE(m.last().contains(QStringLiteral("BRAD"))) << m.last().toStdString();
    EXPECT_FALSE(m.last().contains(QStringLiteral("ALBU"))) << m.last().toStdString();
}

TEST_F(Carduri, AdvanceLessItsDeductionsNeverBelowZero)
{
    // Advance 1000, deductions from the advance 1200: 0 on the card, named,
    // and 1000 as the month row's card advance.
    pg->exec("update salarii0001.salarizare set avans = 1000, avansco = 300 where idpers = 1;"
             "insert into salarii0001.retineri(id, denumire, dinavans) values (2, 'DIN AVANS', true);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma, procent) "
             "values (1, 2, 10, 2012, 1200, 0)");
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->avans->setChecked(true);
        t()->avansco->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_EQ(Conturi()[0][2], QStringLiteral("0"));
    EXPECT_EQ(Conturi()[0][6], QStringLiteral("300"));
    EXPECT_EQ(pg->rows("select cardavans, cardavansco from salarii0001.salarizare where idpers = 1"),
              (QList<QStringList>{{"1000", "300"}}));
    // The 0 is named as every other amount below zero: 1000 - 1200 = -200.
    ASSERT_FALSE(mesaje->Texts().isEmpty());
    EXPECT_TRUE(mesaje->Texts().last().endsWith(QStringLiteral("\nSume negative, care nu se platesc: pe card s-a trecut "
                                                               "0 pentru:\nALBU ANA - avans: -200")))
        << mesaje->Texts().last().toStdString();
    // With deductions of 400 only: 600 on the card.
    pg->exec("update salarii0001.persoaneretineri set suma = 400 where idretinere = 2");
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->avans->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_EQ(Conturi()[0][2], QStringLiteral("600"));
}

TEST_F(Carduri, APayLeftBelowZeroGoesOntoNoCardAndThePersonIsNamed)
{
    // An advance of 5000 on a pay of 2100: the rest is below zero. The card
    // gets 0 for it, as for an advance smaller than its deductions, and the
    // clerk is told who and how much; the advance itself is paid.
    pg->exec("update salarii0001.salarizare set avans = 5000 where idpers = 1");
    const long long rest = RestCard();
    ASSERT_LT(rest, 0);
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->avans->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_EQ(Conturi()[0], (QStringList{"10", "0", "5000", "0", "0", "0", "0"}));
    const QStringList m = mesaje->Texts();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_TRUE(m.last().endsWith(QStringLiteral("\nSume negative, care nu se platesc: pe card s-a trecut 0 pentru:\n"
                                                 "ALBU ANA - suma lichidare: %1")
                                      .arg(rest)))
        << m.last().toStdString();
    // A pay above zero is named nowhere.
    pg->exec("update salarii0001.salarizare set avans = 0 where idpers = 1");
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    ASSERT_GT(RestCard(), 0);
    EXPECT_EQ(Conturi()[0][1], QString::number(RestCard()));
    EXPECT_FALSE(mesaje->Texts().last().contains(QStringLiteral("negative")));
}

TEST_F(Carduri, ThirteenthSalaryNetGoesToTheReceivingAccount)
{
    // A 13th salary of 1000: 5, 105 and 55 of contributions, tax R(835 x 16 %) = R(133.6) = 134, net 701.
    pg->exec("update salarii0001.salarizare set salariul13 = 1000 where idpers = 1 and luna = 10");
    mesaje->Answer(mrNo);
    Pe(fCeTransfera, [&] {
        t()->sal13->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_FALSE(mesaje->Shown(QStringLiteral("Transferul salariului 13 nu este inca disponibil.")));
    EXPECT_EQ(Conturi()[0], (QStringList{"10", "0", "33", "77", "5", "701", "0"}));
    EXPECT_EQ(Conturi()[1], (QStringList{"11", "55", "0", "0", "0", "0", "0"}));
}

TEST_F(Carduri, CancelAsksFirstAndZeroesOnlyTheTickedKinds)
{
    pg->exec("update salarii0001.salarizare set cardlichidare = 500, cardavans = 40 where idpers = 1");
    pg->exec("update salarii0001.conturilabanci set sumalichidare = 500 where id = 10");
    mesaje->Answer(mrNo);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->stimulente->setChecked(true);
        t()->JvXPButton1Click();
    });
    EXPECT_EQ(Conturi()[0], (QStringList{"10", "500", "33", "77", "5", "9", "0"}));
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->stimulente->setChecked(true);
        t()->JvXPButton1Click();
    });
    // Every row of the month, whatever the bank; last month's untouched.
    EXPECT_EQ(Conturi(), (QList<QStringList>{{"10", "0", "33", "77", "0", "9", "0"},
                                             {"11", "0", "0", "0", "0", "0", "0"},
                                             {"12", "0", "0", "0", "0", "0", "0"},
                                             {"13", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(pg->rows("select cardlichidare, cardavans from salarii0001.salarizare where idpers = 1"),
              (QList<QStringList>{{"0", "40"}}));
}

class RaportareBanca : public Carduri {
protected:
    TfCareLaBanca* b() { return static_cast<TfCareLaBanca*>(fCareLaBanca); }
    // The bank's file asked for ("Discheta") into `folder`.
    void ScrieFisierul(const QString& folder)
    {
        Pe(fCareLaBanca, [&] {
            b()->AlegeFolder = [&] { return folder; };
            b()->b2Click();
        });
    }
    void SetUp() override
    {
        Carduri::SetUp();
        pg->exec("update salarii0001.conturilabanci set sumalichidare = 1234 where id = 10;"
                 "update salarii0001.conturilabanci set sumalichidare = 0 where id = 11");
    }
};

// The bank file and the cancel of the card amounts, pressed by a program
// connected as each kind's own role: the bank files are the payroll work
// (the administrator's and the payroll clerk's). Those two get the file
// written and the server takes the amounts' cancel from them; the others
// are refused before any folder is asked or anything is written.
TEST_F(RaportareBanca, EachKindOfLoginWritesTheBankFileAsItsOwnRole)
{
    using namespace tabel_drepturi;
    QTemporaryDir dir;
    const QString fisier = dir.filePath("carduri.txt");
    const QString conturi =
        QStringLiteral("select string_agg(id || ':' || sumalichidare, ',' order by id) from salarii0001.conturilabanci");
    const std::vector<ButonScris> butoane = {
        {"fisier banca", "A-S--",
         [&](MessageScript&) {
             QFile::remove(fisier);
             Pe(fCareLaBanca, [&] {
                 b()->AlegeFolder = [&] { return dir.path(); };
                 b()->b2Click();
             });
         },
         conturi, false, [&] { return QFileInfo(fisier).size() > 0; }},
        {"anulare sume carduri", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrYes);
             Pe(fCeTransfera, [&] {
                 t()->lichidare->setChecked(true);
                 t()->JvXPButton1Click();
             });
         },
         conturi, true},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.conturilabanci set sumalichidare = 1234 where id = 10");
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}

TEST_F(RaportareBanca, TextFileWithCommissionByteForByte)
{
    QTemporaryDir dir;
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->comision->setChecked(true);
        b()->b2Click();
    });
    // ING: 1234 with 1 % borne by the employer: 1246.
    const QByteArray asteptat = "Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n"
                                "RO11BANK0000000000000001\tRO49AAAA1B31007593840000\t1246\tALBU ANA\tPlata lichidare\t"
                                "Octombrie\r\n";
    EXPECT_EQ(testsupport::ReadFile(dir.filePath("carduri.txt")), asteptat);
    EXPECT_EQ(testsupport::ReadFile(dir.filePath("rez/carduri.txt")), asteptat);
    // The clerk is told which file was written.
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Salvarea incheiata cu succes!\nFisierul %1 (si copia din %2).")
                                               .arg(dir.filePath("carduri.txt"), dir.filePath("rez"))});
}

TEST_F(RaportareBanca, TextFileWhoseCopyUnderRezFailsIsNoSuccess)
{
    // "rez" is a file of the folder, so the copy under it cannot be made:
    // the clerk is told the save failed, never that it succeeded.
    QTemporaryDir dir;
    testsupport::WriteFile(dir.filePath("rez"), "altceva");
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->b2Click();
    });
    // And why.
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Salvarea nu poate fi efectuata!\nFolderul %1 nu poate fi creat.")
                                               .arg(dir.filePath("rez"))});
    EXPECT_EQ(testsupport::ReadFile(dir.filePath("rez")), QByteArray("altceva"));
}

TEST_F(RaportareBanca, ANameWithALineBreakStopsTheFileAndIsNamed)
{
    // The name as the list joins it: a line break in the first name would
    // have written a payment line of its own.
    pg->exec("update salarii0001.personal set prenume = E'ANA\\r\\nRO11BANK0000000000000666\\t9999' where id = 1");
    QTemporaryDir dir;
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts(),
              QStringList{QStringLiteral("Salvarea nu poate fi efectuata!\nFisierul carduri.txt nu a fost scris. Valori "
                                         "care nu pot intra in el:\nALBU ANA RO11BANK0000000000000666 9999 (marca 1) - "
                                         "campul nume: contine un sfarsit de rand")});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A first name never typed (NULL) leaves the family name: the list names
// the beneficiary by it, not as one without a name.
TEST_F(RaportareBanca, ANameWithoutAFirstNameIsTheFamilyName)
{
    pg->exec("update salarii0001.personal set prenume = null where id = 1");
    QTemporaryDir dir;
    ScrieFisierul(dir.path());
    EXPECT_EQ(testsupport::ReadFile(dir.filePath("carduri.txt")),
              QByteArray("Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n"
                         "RO11BANK0000000000000001\tRO49AAAA1B31007593840000\t1234\tALBU\tPlata lichidare\t"
                         "Octombrie\r\n"));
}

TEST_F(RaportareBanca, DbaseFileAndCodesWithoutAFile)
{
    QTemporaryDir dir;
    pg->exec("update salarii0001.banci set tip_raportare = 10");
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts(),
              QStringList{QStringLiteral("Salvarea s-a incheiat cu succes!\nFisierul %1.").arg(dir.filePath("banca.dbf"))});
    DBFHandle h = DBFOpen(QFile::encodeName(dir.filePath("banca.dbf")).constData(), "rb");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFGetRecordCount(h), 1);
    // Raiffeisen in bani: 1234 lei -> 123400.
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, DBFGetFieldIndex(h, "SUMA")), 123400);
    DBFClose(h);
    // Code 9, which the catalogue offers, has no file: said as it is; a
    // bank without a code is told where the code is chosen.
    pg->exec("update salarii0001.banci set tip_raportare = 9");
    QTemporaryDir gol;
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return gol.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Tipul raportarii al bancii alese (Romexterra) nu are un format de fisier: programul nu "
                             "scrie fisier pentru aceasta banca."));
    pg->exec("update salarii0001.banci set tip_raportare = 0");
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return gol.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Banca aleasa nu are tipul raportarii: alegeti-l in Carduri - Banci (1)."));
    EXPECT_TRUE(QDir(gol.path()).isEmpty());
}

TEST_F(RaportareBanca, TheBrdAndBcrFilesSayWhatTheyLack)
{
    // BRD in dBase named after a bank account of 500 characters: the
    // window names the field instead of a failed save.
    QTemporaryDir dir;
    pg->exec("update salarii0001.banci set tip_raportare = 11, cont_banca = repeat('1', 500)");
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Salvarea nu poate fi efectuata!\nFisierul bancii nu a fost scris. Valori care nu pot "
                             "intra in el:\nbanca - campul cont_banca: are 500 caractere, campul primeste cel mult 34\n"
                             "ALBU ANA (marca 1) - campul conventie: are 500 caractere, campul primeste cel mult 34"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // BCR's card file of a company without an account of its own.
    pg->exec("update salarii0001.banci set tip_raportare = 4, cont_banca = 'RO11BANK0000000000000001';"
             "update scheme_salarii set c1 = '' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    // The administrator is sent to the company's data; a payroll clerk,
    // who may write the file but not open that window, is told who fills
    // the account in.
    const struct {
        bool admin;
        const char* camp;
    } feluri[] = {
        {true, "c1 (contul firmei, din Operatii speciale (7) - Date Societate (1))"},
        {false, "c1 (contul firmei, il completeaza un administrator al programului in Operatii speciale (7) - Date "
                "Societate (1))"},
    };
    for (const auto& fel : feluri) {
        dm->Logat = true;
        dm->DreptAdministrare = fel.admin;
        dm->DreptSalarizare = !fel.admin;
        dm->DreptPersonal = dm->DreptGuest = false;
        Pe(fCareLaBanca, [&] {
            b()->AlegeFolder = [&] { return dir.path(); };
            b()->b2Click();
        });
        EXPECT_EQ(mesaje->Texts().last(),
                  QStringLiteral("Salvarea nu poate fi efectuata!\nFisierul fcard.dbf nu a fost scris. Valori care nu "
                                 "pot intra in el:\nfirma - campul %1: lipseste")
                      .arg(QLatin1String(fel.camp)));
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    dm->Logat = false;
    // With its account, the company line pays from it.
    pg->exec("update scheme_salarii set c1 = 'RO49RNCB0089000000000001' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] { return dir.path(); };
        b()->b2Click();
    });
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Salvarea s-a incheiat cu succes!\nFisierul %1.").arg(dir.filePath("fcard.dbf")));
    const CitireDbf f = CitesteDbf(dir.filePath("fcard.dbf"));
    ASSERT_EQ(f.inregistrari.size(), 2);
    EXPECT_EQ(f.Valoare(0, QStringLiteral("CONTAP")), QStringLiteral("RO49RNCB0089000000000001"));
}

TEST_F(RaportareBanca, SlipShowsTheRowsAndReleasesItsGuard)
{
    std::vector<Previzualizare> p = Pe(fCareLaBanca, [&] { b()->butClick(); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].Are(QStringLiteral("TRANSFER LA BANCA")));
    EXPECT_EQ(p[0].Text("QRLabel5"), QStringLiteral("Suma lichidare"));
    EXPECT_EQ(p[0].Texte("nume"), QStringList{QStringLiteral("ALBU ANA")});
    EXPECT_EQ(p[0].Text("QRLabel8"), QStringLiteral("PRODUCTIE"));
    EXPECT_EQ(p[0].Text("luna"), QStringLiteral("Octombrie - 2012"));
    EXPECT_FALSE(b()->Ocupat);
    // A slip whose list fails still releases the guard.
    pg->exec("alter table salarii0001.conturilabanci rename column simbol to simbol_vechi");
    Pe(fCareLaBanca, [&] { EXPECT_ANY_THROW(b()->butClick()); });
    EXPECT_FALSE(b()->Ocupat);
    pg->exec("alter table salarii0001.conturilabanci rename column simbol_vechi to simbol");
}

TEST_F(RaportareBanca, EachMissingStepOfTheFileIsNamedWithItsScreen)
{
    // Nothing moved onto the cards yet: the file is not written, and the
    // clerk is sent to the transfer; no folder is asked for.
    pg->exec("update salarii0001.conturilabanci set sumalichidare = 0");
    bool folderCerut = false;
    Pe(fCareLaBanca, [&] {
        b()->AlegeFolder = [&] {
            folderCerut = true;
            return QString();
        };
        b()->show();
        uitest::Click(b()->b2, b()->b2->rect().center());
        b()->hide();
    });
    EXPECT_FALSE(folderCerut);
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu sunt sume de raportat la aceasta banca: treceti-le intai pe "
                                                     "card din Carduri - Transfer/Anulare sume (2)."));
    // No bank at all: the window says it under the empty list, and the
    // file button too.
    pg->exec("delete from salarii0001.conturilabanci; delete from salarii0001.banci");
    Pe(fCareLaBanca, [&] {
        EXPECT_FALSE(b()->FaraBanci->isHidden());
        EXPECT_EQ(b()->FaraBanci->text(), QStringLiteral("Nu exista banci: adaugati-le din Carduri - Banci (1)."));
        b()->show();
        uitest::Click(b()->b2, b()->b2->rect().center());
        b()->hide();
    });
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu exista banci: adaugati-le din Carduri - Banci (1)."));
    EXPECT_FALSE(folderCerut);
}

TEST_F(Carduri, TheTransferEndsSayingHowManyGotTheirAmountsAndWhoHasNoAccount)
{
    // BRAD ION of PRODUCTIE has no card account this month.
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi) values "
             "(2, 'BRAD', 'ION', '2', 1, '1800101123456', 8)");
    Reciteste({dm->tPersonal});
    mesaje->Answer(mrYes);
    Pe(fCeTransfera, [&] {
        t()->show();
        uitest::Click(t()->lichidare, QPoint(6, t()->lichidare->height() / 2));
        uitest::Click(t()->b1, t()->b1->rect().center());
        t()->hide();
    }, AlegePrimaSectie);
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Sumele au fost trecute pe card. Persoane cu cont la banca: 1.\n"
                                                     "Persoane fara cont la banca in luna curenta (nu au primit sume): 1."));
    EXPECT_EQ(Conturi()[0][1], QString::number(RestCard()));
}

TEST_F(Carduri, HubOpensTheTransferAndTheBankReport)
{
    auto* hub = static_cast<TfCarduri*>(fCarduri);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->QuenorButton.size(), 5u);
    EXPECT_EQ(hub->QuenorButton[4]->Caption(), QStringLiteral("Raportari banca"));
    QStringList aratate;
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCarduri) {
                if (qEnvironmentVariableIsSet("KELBO_TEST_SHOT_DIR"))
                    f.grab().save(qEnvironmentVariable("KELBO_TEST_SHOT_DIR") + QStringLiteral("/fCarduri.png"));
                hub->QuenorButtonClick(2);
                hub->QuenorButtonClick(4);
            }
            f.SetModalResult(mrCancel);
        });
        fCarduri->ShowModal();
        aratate = hook.Shown();
    }
    EXPECT_EQ(aratate, (QStringList{"fCarduri", "fCeTransfera", "fCareLaBanca"}));
}

TEST_F(Carduri, BanksTileOpensTheBanksCatalogueOrSaysItIsNotThere)
{
    auto* hub = static_cast<TfCarduri*>(fCarduri);
    EXPECT_EQ(hub->QuenorButton[1]->Caption(), QStringLiteral("Banci"));
    {
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        hub->QuenorButtonClick(1);
        EXPECT_TRUE(hook.Shown().isEmpty());
    }
    EXPECT_EQ(mesaje->Texts().last(), QString::fromLatin1(kPrelucrareIndisponibila));
    Reciteste({dm->tBanci});
    auto* banci = new TfActualizareBanciForm(nullptr);
    QStringList randuri;
    {
        ModalAsteptat hook([&](TForm& f) {
            // The catalogue lists the company's banks.
            for (dm->tBanci->First(); !dm->tBanci->Eof(); dm->tBanci->Next())
                randuri << dm->tBanci->FieldByName(QStringLiteral("denumire")).AsString();
            f.SetModalResult(mrCancel);
        });
        hub->QuenorButtonClick(1);
        EXPECT_EQ(hook.Shown(), QStringList{"fActualizareBanciForm"});
    }
    EXPECT_EQ(randuri, QStringList{"BANCA UNU"});
    delete banci;
    EXPECT_EQ(FerestreDeSetari.Banci, nullptr);
}

TEST_F(Carduri, HubAndTransferNeedThePayrollRight)
{
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = false;
    dm->DreptGuest = true;
    Pe(fCeTransfera, [&] {
        t()->lichidare->setChecked(true);
        t()->b1Click();
    }, AlegePrimaSectie);
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")));
    EXPECT_EQ(Conturi()[0][3], QStringLiteral("77"));
    dm->Logat = false;
}

TEST_F(Carduri, HandEditSavesTheAccountUnlessAnotherWorkstationChangedIt)
{
    auto* e = static_cast<TfTransferPeCard*>(fTransferPeCard);
    ASSERT_NE(e, nullptr);
    Pe(fTransferPeCard, [&] {
        e->sectia->setCurrentIndex(e->sectia->findText(QStringLiteral("PRODUCTIE")));
        ASSERT_EQ(e->dbg->count(), 1);
        // Only the accounts whose bank exists: 10 and 11.
        ASSERT_EQ(e->conturi->rowCount(), 2);
        EXPECT_EQ(e->DBEdit[1]->text(), QStringLiteral("33"));
        e->DBEdit[0]->setText(QStringLiteral("999"));
        fCeTransferaAlteSume->Sume[0]->setText(QStringLiteral("12"));
        EXPECT_TRUE(e->j1Click());
        // Not a whole number: refused, nothing lost.
        e->DBEdit[0]->setText(QStringLiteral("12a"));
        EXPECT_FALSE(e->j1Click());
        // Another workstation changes the row: the save is refused.
        pg->exec("update salarii0001.conturilabanci set sumaavans = 1 where id = 10");
        e->DBEdit[0]->setText(QStringLiteral("5"));
        EXPECT_FALSE(e->j1Click());
    });
    EXPECT_EQ(pg->rows("select sumalichidare, sumaavans, suma_pl from salarii0001.conturilabanci where id = 10"),
              (QList<QStringList>{{"999", "1", "12"}}));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Suma introdusa nu este un numar intreg: 12a")));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Record was changed by another user")));
}

// Nothing ticked is no transfer: the clerk is told, no section is asked and
// no account changes; the same for the cancellation.
TEST_F(Carduri, NothingTickedIsToldAndWritesNoAmount)
{
    const QList<QStringList> inainte = Conturi();
    QStringList aratate;
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCeTransfera) {
                for (QCheckBox* c : t()->findChildren<QCheckBox*>())
                    c->setChecked(false);
                t()->b1Click();
                t()->JvXPButton1Click();
            }
            f.SetModalResult(mrCancel);
        });
        fCeTransfera->ShowModal();
        aratate = hook.Shown();
    }
    EXPECT_EQ(aratate, QStringList{"fCeTransfera"});
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{QStringLiteral("Nu este bifata nicio suma: bifati sumele care se trec pe card."),
                           QStringLiteral("Nu este bifata nicio suma: bifati sumele care se anuleaza de pe card.")}));
    EXPECT_EQ(Conturi(), inainte);
}

// Every window of the cards is left from the keyboard wherever the focus is:
// Escape closes the transfer, the bank report and the card amounts typed by
// hand, this one even on a month with no card account (nothing to choose)
// and by its own "Inchide".
TEST_F(Carduri, EveryWindowOfTheCardsClosesOnEscape)
{
    auto* e = static_cast<TfTransferPeCard*>(fTransferPeCard);
    ASSERT_NE(e, nullptr);
    for (const bool conturi : {true, false}) {
        SCOPED_TRACE(conturi ? "with accounts" : "no account this month");
        if (!conturi)
            pg->exec("delete from salarii0001.conturilabanci where luna = 10 and anul = 2012");
        for (TForm* f : {static_cast<TForm*>(fCeTransfera), fCareLaBanca, fTransferPeCard}) {
            SCOPED_TRACE(f->Name.toStdString());
            // Where the window opens, then from each control the clerk can
            // reach (not the edit inside a date or a list box: its box).
            const auto inauntru = [](const QWidget* c) {
                const QWidget* p = c->parentWidget();
                return p && (p->inherits("QAbstractSpinBox") || p->inherits("QComboBox"));
            };
            QList<QWidget*> locuri{nullptr};
            for (QWidget* c : f->findChildren<QWidget*>())
                if (c->isEnabled() && c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(f) && !inauntru(c))
                    locuri << c;
            for (QWidget* loc : locuri) {
                SCOPED_TRACE(loc ? loc->metaObject()->className() : "as it opens");
                bool inchisa = false;
                Pe(f, [&] {
                    if (loc && loc->isEnabled())
                        loc->setFocus();
                    testsupport::ApasaTasta(*f, Qt::Key_Escape);
                    inchisa = !f->Showing();
                });
                EXPECT_TRUE(inchisa);
            }
        }
        bool inchisa = false;
        Pe(fTransferPeCard, [&] {
            QPushButton* inchide = nullptr;
            for (QPushButton* b : e->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Inchide"))
                    inchide = b;
            ASSERT_NE(inchide, nullptr);
            EXPECT_TRUE(inchide->isEnabled());
            inchide->click();
            inchisa = !e->Showing();
        });
        EXPECT_TRUE(inchisa);
    }
}

// Amounts typed by hand and not saved: the first Escape gives them up (as
// "Anuleaza (Esc)" does) only when the clerk says so to a question standing
// on "Nu", and the window stays; "Nu" keeps them; the next Escape closes
// it; nothing is written.
TEST_F(Carduri, TheFirstEscapeGivesUpTheAmountsTypedTheNextCloses)
{
    auto* e = static_cast<TfTransferPeCard*>(fTransferPeCard);
    ASSERT_NE(e, nullptr);
    const QList<QStringList> inainte = Conturi();
    Pe(fTransferPeCard, [&] {
        e->sectia->setCurrentIndex(e->sectia->findText(QStringLiteral("PRODUCTIE")));
        ASSERT_EQ(e->conturi->rowCount(), 2);
        EXPECT_EQ(e->DBEdit[1]->text(), QStringLiteral("33"));
        e->DBEdit[1]->setFocus();
        e->DBEdit[1]->selectAll();
        testsupport::ScrieTaste(e->DBEdit[1], QStringLiteral("999"));
        ASSERT_EQ(e->DBEdit[1]->text(), QStringLiteral("999"));
        for (const int raspuns : {mrNo, mrYes}) {
            mesaje->Answer(raspuns);
            testsupport::ApasaTasta(*e, Qt::Key_Escape);
            ASSERT_FALSE(mesaje->Log().empty());
            EXPECT_EQ(mesaje->Log().back().defaultButton, int(mbNo));
            EXPECT_TRUE(e->Showing());
            EXPECT_EQ(e->DBEdit[1]->text(), raspuns == mrNo ? QStringLiteral("999") : QStringLiteral("33"));
        }
        testsupport::ApasaTasta(*e, Qt::Key_Escape);
        EXPECT_FALSE(e->Showing());
    });
    EXPECT_EQ(Conturi(), inainte);
    EXPECT_EQ(mesaje->Texts(), QStringList(2, QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?")));
}
