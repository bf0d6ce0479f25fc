// The health declaration screen on the fixture of SanatateDb: the house
// amounts corrected, the payment orders of the month, the five prints, the
// six dBase files of a house and the contract's files read back with
// shapelib and dbfdump, the contract filled from its RTF template and read
// back through unrtf, and the amount of earlier months kept at closing.
#include "SanatateDb.h"

#include <QPushButton>
#include "components/uQuenorGrid.h"
#include "declarations/AnexeSanatate.h"
#include "declarations/ContractSanatate.h"
#include "declarations/uSanatate.h"
#include "platform/sys/System.h"
#include "shell/Ecrane.h"
#include "shell/Setari.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

class SanatateEcran : public Sanatate {
protected:
    void SetUp() override
    {
        Sanatate::SetUp();
        // The contract's templates beside the program, as they ship.
        QDir().mkpath(ProgramDataFolder());
        for (const char* n : {"CONTRACT_DE_ASIGURARI.rtf", "Anexa1.rtf", "Anexa2.rtf"}) {
            QFile::remove(ProgramDataFolder() + QString::fromLatin1(n));
            ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + QStringLiteral("/data/") + QString::fromLatin1(n),
                                    ProgramDataFolder() + QString::fromLatin1(n)));
        }
    }

    TfSanatate* s() { return static_cast<TfSanatate*>(fSanatate); }

    // The orders: one of October 2012, one of September, one typed before
    // orders had a month.
    void Ordine()
    {
        pg->exec("insert into salarii0001.opsanatate(nrop, dataop, valop, tippl, luna, anul) values "
                 "('101', '2012-10-25', 382, 'CU', 10, 2012), ('91', '2012-09-25', 300, 'CU', 9, 2012);"
                 "insert into salarii0001.opsanatate(nrop, dataop, valop, tippl) values ('77', '2012-08-20', 12.5, 'CA')");
    }
};

TEST_F(SanatateEcran, SavesTheSixFilesOfTheChosenHouse)
{
    Ordine();
    QTemporaryDir dir;
    s()->AlegeFolder = [&] { return dir.path(); };
    Pe(s(), [&] {
        s()->AlegeCasa(2);
        s()->j13Click();
    });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!"))) << mesaje->Texts().join(u'\n').toStdString();
    auto cale = [&](const char* n) { return dir.filePath(QString::fromLatin1(n)); };
    // House OPS only: FILIP CT 44, BADEA CM and S 39, DUMA SS and S 61, POP
    // TAS 28; nothing paid over.
    const CitireDbf a = CitesteDbf(cale("1a_1012_1234567.dbf"));
    ASSERT_EQ(a.inregistrari.size(), 6);
    EXPECT_EQ(a.nume, R({"LN", "AN", "CF", "RJ", "RN", "RA", "NUME", "PRENUME", "CNP", "CAT", "ANG", "PL", "SDL", "SVL",
                         "NREP", "PREP"}));
    QStringList categorii, sume;
    for (int i = 0; i < 6; ++i) {
        categorii << a.Valoare(i, QStringLiteral("NUME")) + u' ' + a.Valoare(i, QStringLiteral("CAT"));
        sume << a.Valoare(i, QStringLiteral("SDL")) + u'/' + a.Valoare(i, QStringLiteral("SVL"));
    }
    EXPECT_EQ(categorii, R({"FILIP CT", "BADEA CM", "BADEA S", "DUMA SS", "DUMA S", "POP TAS"}));
    EXPECT_EQ(sume, R({"44/0", "0/0", "39/0", "0/0", "61/0", "28/0"}));
    EXPECT_EQ(a.Valoare(0, QStringLiteral("CNP")), QStringLiteral("1700606123451"));
    EXPECT_EQ(a.Valoare(5, QStringLiteral("ANG")), QStringLiteral("20120101"));
    const CitireDbf b = CitesteDbf(cale("1b_1012_1234567.dbf"));
    ASSERT_EQ(b.inregistrari.size(), 2);
    EXPECT_EQ(b.Valoare(1, QStringLiteral("NUMEC")), QStringLiteral("POP"));
    // Every house in 1c, the medical-leave rows whole.
    EXPECT_EQ(CitesteDbf(cale("1c_1012_1234567.dbf")).inregistrari.size(), 2);
    const CitireDbf a1 = CitesteDbf(cale("a1_1012_1234567.dbf"));
    ASSERT_EQ(a1.inregistrari.size(), 1);
    EXPECT_EQ(a1.Valoare(0, QStringLiteral("TOT_RECUP")), QStringLiteral("707"));
    EXPECT_EQ(a1.Valoare(0, QStringLiteral("DATA_LICHI")), QStringLiteral("20121110"));
    const CitireDbf a2 = CitesteDbf(cale("a2_1012_1234567.dbf"));
    ASSERT_EQ(a2.inregistrari.size(), 3);
    EXPECT_EQ(a2.Valoare(0, QStringLiteral("MZBCI")), QStringLiteral("100.5000"));
    // October's order and the one without a month, which now is October's.
    const CitireDbf pl = CitesteDbf(cale("pl_1012_1234567.dbf"));
    EXPECT_EQ(pl.nume, R({"NROP", "DATAOP", "VALOP", "TIPPL", "AN", "LN", "CUI"}));
    EXPECT_EQ(pl.inregistrari, (QList<QStringList>{R({"101", "20121025", "382.00", "CU", "2012", "10", "1234567"}),
                                                   R({"77", "20120820", "12.50", "CA", "2012", "10", "1234567"})}));
    EXPECT_EQ(pg->rows("select nrop, luna, anul from salarii0001.opsanatate order by id"),
              (QList<QStringList>{R({"101", "10", "2012"}), R({"91", "9", "2012"}), R({"77", "10", "2012"})}));
    EXPECT_TRUE(Dbfdump(cale("1a_1012_1234567.dbf")).contains(QStringLiteral("FILIP")));
    EXPECT_TRUE(Dbfdump(cale("a2_1012_1234567.dbf"), true).contains(QStringLiteral("ZI_BZ_CALC")));
    // Only the six files, no temporary one left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(SanatateEcran, AnotherHousesFilesAreReplacedOnlyWhenTheClerkSaysSo)
{
    QTemporaryDir dir;
    s()->AlegeFolder = [&] { return dir.path(); };
    const QString a = dir.filePath(QStringLiteral("1a_1012_1234567.dbf"));
    Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->j13Click();
        // House OPS into the same folder: refused, house B's files stay.
        mesaje->Answer(mrNo);
        s()->AlegeCasa(2);
        s()->j13Click();
    });
    EXPECT_EQ(CitesteDbf(a).Valoare(0, QStringLiteral("NUME")), QStringLiteral("CAZAN"));
    Pe(s(), [&] {
        mesaje->Answer(mrYes);
        s()->AlegeCasa(2);
        s()->j13Click();
    });
    EXPECT_EQ(CitesteDbf(a).Valoare(0, QStringLiteral("NUME")), QStringLiteral("FILIP"));
}

// A person none of whose contracts pays the health contribution makes no row
// of annex 3B for his dependants (declaration 112 names them with him all
// the same): the save of the files says so, naming each with him. BADEA
// (one contract, his dependant BADEA IOANA reported to the house) no
// longer pays it; ENE pays it on his base contract only and gets a
// dependant reported on the other: he is not named, his dependant is in
// his house's 1b.
TEST_F(SanatateEcran, ADependantLeftOutOf1bBecauseNoContractPaysHealthIsNamed)
{
    pg->exec("update salarii0001.personal set platestecass = false where id in (2, 6);"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(6, 'ENE', 'RODICA', '2830505123451', 1, true)");
    Reciteste({dm->tPersonal});
    QTemporaryDir b, ops;
    for (const auto& [casa, dir] : {std::pair{1, &b}, {2, &ops}}) {
        s()->AlegeFolder = [dir] { return dir->path(); };
        Pe(s(), [&] {
            s()->AlegeCasa(casa);
            s()->j13Click();
        });
    }
    EXPECT_EQ(mesaje->Texts().filter(QStringLiteral("Salvare incheiata cu succes!")).size(), 2)
        << mesaje->Texts().join(u'\n').toStdString();
    const QString spus = QStringLiteral("Coasigurati nedeclarati in anexa 3B (1b), fiindca asiguratul lor nu plateste "
                                        "contributia de sanatate pe niciun contract: BADEA ION, coasiguratul BADEA "
                                        "IOANA");
    // Said on a line of its own at every computation: as the screen shows
    // and before each save, twice each.
    int spuse = 0;
    for (const QString& m : mesaje->Texts())
        spuse += int(m.split(u'\n').contains(spus));
    EXPECT_EQ(spuse, 4) << mesaje->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(mesaje->Texts().filter(QStringLiteral("ENE GEO")).isEmpty());
    // The files as shapelib reads them: house B's 1b holds ALBU's husband and
    // ENE's wife, house OPS's the social-aid spouse alone.
    auto coasigurati = [](const QTemporaryDir& d) {
        const CitireDbf f = CitesteDbf(d.filePath(QStringLiteral("1b_1012_1234567.dbf")));
        QStringList l;
        for (int i = 0; i < int(f.inregistrari.size()); ++i)
            l << f.Valoare(i, QStringLiteral("NUMEC")) + u' ' + f.Valoare(i, QStringLiteral("PRENUMEC"));
        l.sort();
        return l;
    };
    EXPECT_EQ(coasigurati(b), R({"ALBU MIHAI", "ENE RODICA"}));
    EXPECT_EQ(coasigurati(ops), R({"POP ION"}));
}

// A long list of dependants left out of 3B does not hide a person declared
// nowhere: with 150 of BADEA's dependants left out (he no longer pays the
// health contribution), the box the screen shows names TOMA GIL, the
// social-aid beneficiary whose house does not exist, in what the clerk sees
// without opening "Detalii..."; the list shows its first names and the
// count of the others, the details hold every one.
TEST_F(SanatateEcran, APersonDeclaredNowhereIsSeenInTheBoxBesideALongListOfDependantsLeftOut)
{
    pg->exec("update salarii0001.personal set platestecass = false where id = 2;"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) "
             "select 2, 'BADEA', 'COPIL' || i, null, 0, true from generate_series(1, 150) i");
    Reciteste({dm->tPersonal});
    // The boxes as the clerk sees them: no script answers in their place.
    mesaje.reset();
    QStringList inCutie, detalii;
    {
        uitest::RaspunsCutii raspuns([&](QMessageBox* box) {
            inCutie << box->text();
            detalii << box->detailedText();
            box->buttons().front()->click();
        });
        Pe(s(), [] {});
        raspuns.Opreste();
    }
    mesaje = std::make_unique<MessageScript>();
    // The box of the computation as the screen shows.
    qsizetype cutie = 0;
    while (cutie < inCutie.size() && !inCutie[cutie].contains(QStringLiteral("Coasigurati nedeclarati")))
        ++cutie;
    ASSERT_LT(cutie, inCutie.size()) << inCutie.join(QStringLiteral("\n----\n")).toStdString();
    const QStringList linii = inCutie[cutie].split(u'\n');
    EXPECT_TRUE(linii.contains(QStringLiteral(
        "Beneficiari de ajutor social fara casa de asigurari de sanatate (nu sunt declarati): TOMA GIL")))
        << inCutie[cutie].toStdString();
    // BADEA IOANA of the fixture and the 150, by name: the first of them
    // and the count of the rest.
    const QStringList coasigurati = linii.filter(QStringLiteral("Coasigurati nedeclarati"));
    ASSERT_EQ(coasigurati.size(), 1) << inCutie[cutie].toStdString();
    const QRegularExpressionMatch numar =
        QRegularExpression(QStringLiteral("; BADEA ION, coasiguratul BADEA COPIL\\d+ si inca (\\d+)$")).match(coasigurati[0]);
    ASSERT_TRUE(numar.hasMatch()) << coasigurati[0].toStdString();
    EXPECT_EQ(coasigurati[0].count(QStringLiteral("BADEA ION, coasiguratul ")) + numar.captured(1).toInt(), 151)
        << coasigurati[0].toStdString();
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(detalii[cutie].contains(QStringLiteral("BADEA ION, coasiguratul BADEA COPIL%1;").arg(i)) ||
                    detalii[cutie].endsWith(QStringLiteral("BADEA ION, coasiguratul BADEA COPIL%1").arg(i)))
            << i;
}

TEST_F(SanatateEcran, AMedicalLeaveFieldThatCannotBeCopiedStopsTheSave)
{
    // Five thousand days of base do not fit the three digits of ZI_BZ_CALC.
    pg->exec("update salarii0001.concediimedicale set zi_bz_calc = 5000 where numar in ('111', '221')");
    QTemporaryDir dir;
    s()->AlegeFolder = [&] { return dir.path(); };
    Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->j13Click();
    });
    EXPECT_FALSE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!")));
    const QString mesaj = mesaje->Texts().filter(QStringLiteral("Eroare la salvarea declaratiei")).value(0);
    EXPECT_TRUE(mesaj.contains(QStringLiteral("campul ZI_BZ_CALC la ALBU ANA"))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QStringLiteral("campul ZI_BZ_CALC la BADEA ION"))) << mesaj.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SanatateEcran, CorrectedAmountsAndThePaidTick)
{
    Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->ModificaSumeClick();
        EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::EditareSume);
        EXPECT_FALSE(s()->j13->isEnabled());
        s()->Esdla->setText(QStringLiteral("700"));
        s()->Esdta->setText(QStringLiteral("100"));
        s()->Esvla->setText(QStringLiteral("650"));
        s()->Esvta->setText(QStringLiteral("0"));
        s()->Virat->setChecked(false);
        s()->SalveazaSumeClick();
        EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::Rasfoire);
    });
    // 700 + 100 due, 650 paid; the insured persons' payment gone with the
    // tick, in the rows and on the house.
    EXPECT_EQ(pg->rows("select sdla, svta, svt_asig from salarii0001.a3c where cas_asig = 'B'"),
              QList<QStringList>{R({"800", "650", "0"})});
    EXPECT_EQ(pg->scalar("select svt_asig from salarii0001.casesanatate where id = 1"), QStringLiteral("0"));
    Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->ModificaSumeClick();
        s()->Virat->setChecked(true);
        s()->SalveazaSumeClick();
    });
    // Shown again: the amounts are computed anew (refresh) and the tick
    // brings the payment back: 165 + 116 + 116.
    EXPECT_EQ(pg->rows("select svt_asig from salarii0001.a3c where cas_asig = 'B'"), QList<QStringList>{R({"397"})});
}

// A guest sees the houses' amounts and the orders as last computed and
// types none of them: the amount of earlier months is read-only, and
// changing a house's amounts or an order is refused before anything opens.
TEST_F(SanatateEcran, AReaderIsToldBeforeTypingAnAmountOrAnOrder)
{
    Ordine();
    const QString cciant = pg->scalar("select coalesce(cciant, 0) from salarii0001.parametri where luna = 10 and anul = 2012");
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = false;
    dm->DreptGuest = true;
    const QString refuz = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    Pe(s(), [&] {
        EXPECT_TRUE(s()->ESuma->isReadOnly());
        s()->AlegeCasa(1);
        for (QPushButton* b : {s()->ModificaSume, s()->AdaugaOP, s()->ModificaOP, s()->StergeOP}) {
            SCOPED_TRACE(b->text().toStdString());
            const int inainte = int(mesaje->Texts().size());
            b->click();
            EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{refuz});
            EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::Rasfoire);
        }
    });
    dm->Logat = false;
    EXPECT_EQ(pg->scalar("select coalesce(cciant, 0) from salarii0001.parametri where luna = 10 and anul = 2012"), cciant);
}

TEST_F(SanatateEcran, PaymentOrdersOfTheMonth)
{
    Ordine();
    Pe(s(), [&] {
        s()->AdaugaOPClick();
        EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::EditareOP);
        s()->Enrop->setText(QStringLiteral("102"));
        s()->Edataop->setText(QStringLiteral("26/10/2012"));
        s()->Evalop->setText(QStringLiteral("136,5"));
        s()->Tippl->setCurrentIndex(s()->Tippl->findData(QStringLiteral("CIM")));
        s()->SalveazaOPClick();
    });
    EXPECT_EQ(pg->rows("select nrop, dataop, valop, tippl, luna, anul from salarii0001.opsanatate where nrop = '102'"),
              QList<QStringList>{R({"102", "2012-10-26", "136.50", "CIM", "10", "2012"})});
    // Ins on the grid of orders adds one, Esc on its fields gives it up.
    Pe(s(), [&] {
        auto tasta = [](QWidget* w, Qt::Key k) {
            w->setFocus();
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        tasta(s()->dbgOP, Qt::Key_Insert);
        EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::EditareOP);
        tasta(s()->Enrop, Qt::Key_Escape);
        EXPECT_EQ(s()->StareEcran(), TfSanatate::Stare::Rasfoire);
    });
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opsanatate"), QStringLiteral("4"));
    // Deleting needs both answers: Cancel at the second keeps it.
    Pe(s(), [&] {
        mesaje->Answer(mrOk).Answer(mrCancel);
        s()->StergeOPClick();
    });
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opsanatate"), QStringLiteral("4"));
    Pe(s(), [&] {
        mesaje->Answer(mrOk).Answer(mrOk);
        s()->StergeOPClick();
    });
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opsanatate"), QStringLiteral("3"));
}

TEST_F(SanatateEcran, FivePrints)
{
    std::vector<Previzualizare> p = Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->ToateClick();
        // The medical-leave annexes leave the screen on the seat's house.
        s()->AlegeCasa(2);
        s()->Concedii2Click();
        EXPECT_EQ(s()->CasaAleasa(), 1);
    });
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qa3a"));
    // House B: CAZAN CM, S; ENE S; ALBU CM, S; the totals 397 and 397.
    EXPECT_EQ(p[0].Texte(QStringLiteral("col1")), R({"CAZAN", "CAZAN", "ENE", "ALBU", "ALBU"}));
    EXPECT_EQ(p[0].Text(QStringLiteral("total_col4")), QStringLiteral("397"));
    EXPECT_EQ(p[0].Text(QStringLiteral("total_col5")), QStringLiteral("397"));
    EXPECT_EQ(p[0].Text(QStringLiteral("numefirma")), QStringLiteral("S.C. FIRMA TEST S.R.L."));
    EXPECT_EQ(p[0].Text(QStringLiteral("registru")), QStringLiteral("J40/1234/2005"));
    EXPECT_EQ(p[0].Text(QStringLiteral("rep")), QStringLiteral("ALBU  ANA"));
    EXPECT_EQ(p[1].raport, QStringLiteral("qa3b"));
    EXPECT_EQ(p[1].Texte(QStringLiteral("col2")), R({"ALBU"}));
    EXPECT_EQ(p[2].raport, QStringLiteral("qa3c"));
    // 382 + 136, 382 + 136, 397 + 172, 397 + 0.
    EXPECT_EQ(p[2].Text(QStringLiteral("total_col1")), QStringLiteral("518"));
    EXPECT_EQ(p[2].Text(QStringLiteral("total_col3")), QStringLiteral("569"));
    EXPECT_EQ(p[2].Text(QStringLiteral("total_col4")), QStringLiteral("397"));
    EXPECT_EQ(p[3].raport, QStringLiteral("qcma1"));
    EXPECT_EQ(p[3].Text(QStringLiteral("tot_recup")), QStringLiteral("707"));
    EXPECT_EQ(p[3].Text(QStringLiteral("linieK")), QStringLiteral("0"));
    EXPECT_EQ(p[3].Text(QStringLiteral("bifinit")), QStringLiteral("X"));
    EXPECT_EQ(p[3].Text(QStringLiteral("bifrec")), QString());
    EXPECT_EQ(p[3].Text(QStringLiteral("casa")), QStringLiteral("CAS MUNICIPIU"));
    EXPECT_EQ((QStringList{p[3].Text(QStringLiteral("zi")), p[3].Text(QStringLiteral("luna")),
                           p[3].Text(QStringLiteral("an"))}),
              R({"10", "11", "2012"}));
    EXPECT_EQ(p[4].raport, QStringLiteral("qcma2"));
    // ALBU prescribed in the ambulatory, BADEA by the family doctor, DUMA in
    // hospital.
    EXPECT_EQ(p[4].Texte(QStringLiteral("l3")), R({"X", "", ""}));
    EXPECT_EQ(p[4].Texte(QStringLiteral("l1")), R({"", "X", ""}));
    EXPECT_EQ(p[4].Texte(QStringLiteral("l2")), R({"", "", "X"}));
    EXPECT_EQ(p[4].Texte(QStringLiteral("nume_asig")), R({"ALBU ANA", "BADEA ION", "DUMA EVA"}));
}

TEST_F(SanatateEcran, TheAmountOfEarlierMonthsIsKeptAtClosing)
{
    Pe(s(), [&] { s()->ESuma->setText(QStringLiteral("250")); });
    EXPECT_EQ(pg->scalar("select cciant from salarii0001.parametri where luna = 10 and anul = 2012"),
              QStringLiteral("250"));
    // Shown again it starts from it; a text that is not a whole number is
    // refused and the amount stays.
    Pe(s(), [&] {
        EXPECT_EQ(s()->ESuma->text(), QStringLiteral("250"));
        s()->ESuma->setText(QStringLiteral("12a"));
    });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Introduceti doar valori intregi !!!")));
    EXPECT_EQ(pg->scalar("select cciant from salarii0001.parametri where luna = 10 and anul = 2012"),
              QStringLiteral("250"));
    // Line K carries it: 250 + 800 - 93 = 957 to recover.
    std::vector<Previzualizare> p = Pe(s(), [&] { s()->Concedii1Click(); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text(QStringLiteral("linieK")), QStringLiteral("250"));
    EXPECT_EQ(p[0].Text(QStringLiteral("tot_recup")), QStringLiteral("957"));
}

TEST(Rtf, PlaceholdersFilledInOnePassAndEscaped)
{
    const QByteArray sablon = "{\\rtf1 v01 and v02, v01 again, v99 unknown}";
    const QByteArray r = UmpleSablon(sablon, {{QStringLiteral("v01"), QStringLiteral("A{b}\\c v02")},
                                              {QStringLiteral("v02"), QString::fromUtf8("\xc5\xa2" "ara")}});
    // The value that holds "v02" keeps it; T-cedilla (U+0162 = 354) as
    // \u354 with the code page's "?" (\'3f) for readers without Unicode.
    EXPECT_EQ(r, QByteArray("{\\rtf1 A\\{b\\}\\\\c v02 and \\u354\\'3fara, A\\{b\\}\\\\c v02 again, v99 unknown}"));
}

TEST_F(SanatateEcran, ContractFilledAndReadBackByUnrtf)
{
    SchimbaFirma(QStringLiteral("numefirma = E'MIC {SRL} \\\\ \u021aARA', directorgeneral = 'POPESCU ION', "
                                "localitate = 'CLUJ'"));
    pg->exec("update salarii0001.casesanatate set oras = 'BUCURESTI', strada = 'Calea Calarasilor', nr = '248', "
             "telefon = '021', fax = '022', reprezentant = 'IONESCU', executiv = 'MARIN', juridic = 'DOBRE', "
             "nr_contract = '5', data_contract = '1980-01-01' where id = 1");
    std::vector<Previzualizare> p = Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->ContractClick();
        s()->Contract1Click();
    });
    // Read back independently: unrtf's text of the filled copy holds the
    // company name once per place the template has it, escaped correctly.
    QProcess u;
    u.start(QStringLiteral("/usr/bin/unrtf"), {QStringLiteral("--html"), FisierContract(FelContract::Contract)});
    ASSERT_TRUE(u.waitForFinished(30000));
    QTextDocument html;
    html.setHtml(QString::fromUtf8(u.readAllStandardOutput()));
    const QString text = html.toPlainText();
    const QString firma = QStringLiteral("MIC {SRL} \\ \u021aARA");
    // The template names the company twice (the parties and the signatures).
    EXPECT_EQ(text.count(firma), 2) << text.toStdString();
    for (const char* v : {"CLUJ", "POPESCU ION", "Calea Calarasilor", "IONESCU", "MARIN", "DOBRE"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(v))) << v;
    EXPECT_FALSE(text.contains(QStringLiteral("v01")));
    // The previews: the contract's paragraphs; annex 1 with house B's four
    // employees.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qContractSanatate"));
    QString tiparit = p[0].Texte(QStringLiteral("linie")).join(u' ');
    tiparit.replace(u'\n', u' ');
    EXPECT_TRUE(tiparit.contains(firma)) << tiparit.toStdString();
    EXPECT_EQ(p[1].raport, QStringLiteral("qrAnexa1"));
    EXPECT_EQ(p[1].Texte(QStringLiteral("numele")).size(), 4);
    EXPECT_TRUE(p[1].Text(QStringLiteral("rich")).contains(QStringLiteral("CAS MUNICIPIU")));
    // A contract number too short gives 14 blanks, a date before 1990 10;
    // a date after it its short text; none at all 10 blanks too.
    QHash<QString, QString> v = ValoriContract(1);
    EXPECT_EQ(v.value(QStringLiteral("v09")), QString(14, u' '));
    EXPECT_EQ(v.value(QStringLiteral("v10")), QString(10, u' '));
    pg->exec("update salarii0001.casesanatate set nr_contract = '1234', data_contract = '2011-03-05' where id = 1");
    v = ValoriContract(1);
    EXPECT_EQ(v.value(QStringLiteral("v09")), QStringLiteral("1234"));
    EXPECT_EQ(v.value(QStringLiteral("v10")), QStringLiteral("5/3/2011"));
    pg->exec("update salarii0001.casesanatate set data_contract = null where id = 1");
    EXPECT_EQ(ValoriContract(1).value(QStringLiteral("v10")), QString(10, u' '));
}

TEST_F(SanatateEcran, TheFilledCopiesGoToTheWorkingFolder)
{
    // The program's data folder read-only, as an installed program's is:
    // the three filled copies are written to the working folder, nothing
    // beside the templates.
    const QString date = ProgramDataFolder();
    ASSERT_NE(QDir(date).absolutePath(), QDir::current().absolutePath());
    QFile::setPermissions(date, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    std::vector<Previzualizare> p = Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->ContractClick();
        s()->Contract1Click();
        s()->Contract2Click();
    });
    QFile::setPermissions(date, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(p.size(), 3u) << mesaje->Texts().join(u'\n').toStdString();
    for (const char* n : {"contract.rtf", "anexa1_r.rtf", "anexa2_r.rtf"}) {
        const QString nume = QString::fromLatin1(n);
        EXPECT_TRUE(QFile::exists(QDir::current().absoluteFilePath(nume))) << n;
        EXPECT_FALSE(QFile::exists(date + nume)) << n;
    }
    EXPECT_EQ(FisierContract(FelContract::Anexa1), QDir::current().absoluteFilePath(QStringLiteral("anexa1_r.rtf")));
}

TEST_F(SanatateEcran, ContractFilesOfTheHouse)
{
    QTemporaryDir dir;
    s()->AlegeFolder = [&] { return dir.path(); };
    Pe(s(), [&] {
        s()->AlegeCasa(1);
        s()->SalveazaContractClick();
    });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!")));
    const CitireDbf a1 = CitesteDbf(dir.filePath(QStringLiteral("ca1_1234567.dbf")));
    EXPECT_EQ(a1.inregistrari.size(), 4);
    // The company's code as stored, blanks and all (cut to the field).
    EXPECT_EQ(a1.Valoare(0, QStringLiteral("CUI")), QStringLiteral("1234567"));
    const CitireDbf a2 = CitesteDbf(dir.filePath(QStringLiteral("ca2_1234567.dbf")));
    EXPECT_EQ(a2.inregistrari.size(), 2);
    const CitireDbf c = CitesteDbf(dir.filePath(QStringLiteral("contr_1234567.dbf")));
    ASSERT_EQ(c.inregistrari.size(), 1);
    EXPECT_EQ(c.Valoare(0, QStringLiteral("NRPERS_A1")), QStringLiteral("4"));
    EXPECT_EQ(c.Valoare(0, QStringLiteral("NRPERS_A2")), QStringLiteral("2"));
    EXPECT_EQ(c.Valoare(0, QStringLiteral("ADR_JUD")), QStringLiteral("BUCURESTI"));
}

// The signatory's names longer than the contract annexes' columns (30)
// are cut to them by the one rule every writer cuts a name by, as an
// employee's and a dependant's are: "Salveaza declaratii" and "Salveaza -
// contract" write their files, never stopped by the server's "value too
// long". The signatory is a person of his own (id 10, paid nothing), so
// that only his signing is judged; 30 letters go whole, 31 lose the last.
// The files are read back by shapelib; the contract's annexes, which
// print him, from their tables.
TEST_F(SanatateEcran, ASignatorysNameLongerThanTheAnnexColumnsIsCutToThem)
{
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
             "arefunctiedebaza, idcasaasigurari, functia) values "
             "(10, 'X', 'Y', '10', 1, '1700909123456', 8, 8, true, 1, 'SEF');"
             "update salarii0001.responsabili set idpers = 10 where declaratie = 1");
    const QString treizeci = QStringLiteral("POPESCU-IONESCU-DUMITRESCU-RAD");  // 30 letters
    const QString treizeciSiUnu = treizeci + u'U';                              // 31
    const QString prenume = QStringLiteral("ALEXANDRA-MARIA-MAGDALENA-IOANA");  // 31
    ASSERT_EQ(treizeci.size(), 30);
    ASSERT_EQ(prenume.size(), 31);
    const struct {
        QString nume, prenume, numeScris, prenumeScris;
    } cazuri[] = {
        {treizeci, QStringLiteral("RADU"), treizeci, QStringLiteral("RADU")},
        {treizeciSiUnu, prenume, treizeci, prenume.left(30)},
        // A blank typed at an end takes no place of the width.
        {QStringLiteral("  ") + treizeci + QStringLiteral("  "), QStringLiteral(" RADU "), treizeci,
         QStringLiteral("RADU")},
    };
    for (const auto& c : cazuri) {
        pg->scalar(QStringLiteral("update salarii0001.personal set nume = $1, prenume = $2 where id = 10 returning id"),
                   {c.nume, c.prenume});
        Reciteste({dm->tPersonal});
        QTemporaryDir dir;
        s()->AlegeFolder = [&] { return dir.path(); };
        mesaje = std::make_unique<MessageScript>();
        QStringList anexe;
        Pe(s(), [&] {
            s()->AlegeCasa(2);
            s()->j13Click();
            s()->SalveazaContractClick();
            // The contract's annexes print him from their tables, the
            // window's own while it is open.
            for (const auto& r : Randuri(QStringLiteral("select distinct nrep || '|' || prep as s from tabela_an1 "
                                                        "union select distinct nrep || '|' || prep from tabela_an2")))
                anexe << QStringLiteral("anexe ") + r.value(QStringLiteral("s"));
        });
        EXPECT_EQ(mesaje->Texts().filter(QStringLiteral("Salvare incheiata cu succes!")).size(), 2)
            << c.nume.toStdString() << ": " << mesaje->Texts().join(u'\n').toStdString();
        // Every record of the files that name the signatory, as shapelib
        // reads them; the contract's files written, their persons in them.
        QStringList semnatari;
        for (const char* f : {"1a_1012_1234567.dbf", "1b_1012_1234567.dbf"}) {
            const CitireDbf d = CitesteDbf(dir.filePath(QString::fromLatin1(f)));
            if (d.inregistrari.isEmpty())
                semnatari << QString::fromLatin1(f) + QStringLiteral(" no record");
            for (int i = 0; i < int(d.inregistrari.size()); ++i)
                semnatari << QString::fromLatin1(f) + u' ' + d.Valoare(i, QStringLiteral("NREP")) + u'|' +
                                 d.Valoare(i, QStringLiteral("PREP"));
        }
        for (const char* f : {"ca1_1234567.dbf", "ca2_1234567.dbf"})
            semnatari << QString::fromLatin1(f) +
                             (CitesteDbf(dir.filePath(QString::fromLatin1(f))).inregistrari.isEmpty()
                                  ? QStringLiteral(" no record")
                                  : QStringLiteral(" written"));
        semnatari += anexe;
        semnatari.removeDuplicates();
        const QString scris = c.numeScris + u'|' + c.prenumeScris;
        EXPECT_EQ(semnatari, (QStringList{QStringLiteral("1a_1012_1234567.dbf ") + scris,
                                          QStringLiteral("1b_1012_1234567.dbf ") + scris,
                                          QStringLiteral("ca1_1234567.dbf written"),
                                          QStringLiteral("ca2_1234567.dbf written"), QStringLiteral("anexe ") + scris}))
            << c.nume.toStdString();
    }
}

TEST_F(SanatateEcran, WithoutUnrtfTheFilledCopyIsStillWritten)
{
    QFile::remove(FisierContract(FelContract::Anexa2));
    ScrieConfigurare(QStringLiteral("unrtf"), QStringLiteral("/nu/exista/unrtf"));
    std::vector<Previzualizare> p = Pe(s(), [&] { s()->Contract2Click(); });
    ScrieConfigurare(QStringLiteral("unrtf"), QStringLiteral("/usr/bin/unrtf"));
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(mesaje->Texts().filter(QStringLiteral("programul /nu/exista/unrtf nu este instalat")).isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(FisierContract(FelContract::Anexa2)));
}

TEST_F(SanatateEcran, ATemplateOpensInTheWordProcessor)
{
    // A stand-in for xdg-open that records what it was given.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("xdg-open"));
    const QString jurnal = dir.filePath(QStringLiteral("argv.txt"));
    testsupport::WriteFile(program, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(jurnal).toUtf8());
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScrieConfigurare(QStringLiteral("xdg-open"), program);
    EditeazaSablon(FelContract::Anexa1);
    ScrieConfigurare(QStringLiteral("xdg-open"), QStringLiteral("/usr/bin/xdg-open"));
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(jurnal)), SablonContract(FelContract::Anexa1) + u'\n');
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
}
