// The cumulation window, the group's files written again and the group's
// list of transfers.
#include "fiscal/SalvareCumul.h"
#include "fiscal/ViramenteCumulate.h"
#include "fiscal/uCumulFirme.h"
#include "fiscal/uDirectoareCumul.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/FolderDialog.h"
#include "rules/ScriereAtomica.h"
#include "shell/quViramente.h"
#include "tests/fiscal/CumulFoldere.h"
#include "tests/fiscal/FiscalDb.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/Taste.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace testcumulfereastra {

using namespace cumultest;
using fiscal::CoteViramente;
using fiscal::ListaViramente;

// ---- the list of transfers, worked by hand ----------------------------------

Currency C(const char* s) { return Currency::FromString(QString::fromLatin1(s)); }

TEST(ViramenteCumulate, EdgeCasesOfTheAmounts)
{
    struct Caz {
        const char* ce;
        CoteViramente cote;
        QHash<QString, qint64> v;
        int luna, anul;
        std::vector<std::pair<const char*, const char*>> texte;
    };
    CoteViramente somaj;
    somaj.somaj = C("0.5");
    CoteViramente cas;
    cas.casGrupa3 = C("10");
    CoteViramente sanatate;
    sanatate.sanatate = C("5.2");
    sanatate.sanatateSalariat = C("5.5");
    sanatate.cci = C("0.85");
    CoteViramente cci;
    cci.cci = C("1");
    const std::vector<Caz> cazuri = {
        // 40 x 0.5% = 0.2, R = 0, forced to 1; the rate as "0.5%".
        {"unemployment minimum", somaj, {{S("BAZASOMAJ1"), 40}}, 3, 2012, {{"q13", "1"}, {"q11", "0.5%"}}},
        // The guarantee fund at rate 0 stays 0 (its minimum needs a rate).
        {"guarantee at rate 0", somaj, {{S("BAZAGAR"), 40}}, 3, 2012, {{"q813", "0"}, {"q811", "0%"}}},
        // A base of 7 and an addition of 7 at 10%: R(0.7) + R(0.7) = 1 + 1 = 2.
        {"pension rounded in two pieces", cas, {{S("BAZACAS3"), 7}, {S("PLUSBAZA3"), 7}}, 3, 2012,
         {{"q233", "2"}, {"q225", "2"}, {"q243", "7 )"}, {"q81", "2"}}},
        // July 2008: HB = 1000 alone, H = R(52) = 52; HS on 100 + 200 at 5.5% = R(16.5) = 17;
        // CF = R(200 x 0.85%) = R(1.7) = 2; FV = 0 - 17 - 2 - 200 = -219;
        // T = 52 - 219 = -167.
        {"before August 2008", sanatate, {{S("BAZASANATA"), 1000}, {S("SUMACMRU"), 100}, {S("SUMACMR"), 200}}, 7, 2008,
         {{"q32", "1000"}, {"q33", "52"}, {"QRLabel142", "17"}, {"QRLabel143", "2"}, {"QRLabel144", "-219"},
          {"QRLabel94", "300"}, {"q81", "-167"}}},
        // August 2008: HB = 1000 + 100, H = R(57.2) = 57; HS on 200 alone = R(11) = 11;
        // FV = 0 - 11 - 2 - 200 = -213; T = 57 - 213 = -156.
        {"from August 2008", sanatate, {{S("BAZASANATA"), 1000}, {S("SUMACMRU"), 100}, {S("SUMACMR"), 200}}, 8, 2008,
         {{"q32", "1100"}, {"q33", "57"}, {"QRLabel142", "11"}, {"QRLabel144", "-213"}, {"q81", "-156"}}},
        // K = R(1000 x 1%) = 10 = PRESTATII: "de recuperat" 0; T = 10 - 10 = 0.
        {"benefits equal to the fund", cci, {{S("BAZACCI"), 1000}, {S("PRESTATII"), 10}}, 3, 2012,
         {{"q533", "C.C.I. de recuperat"}, {"q532", "0"}, {"q81", "0"}}},
        // PRESTATII 25 > K 10: recover 15, T = 10 - 25 = -15.
        {"benefits above the fund", cci, {{S("BAZACCI"), 1000}, {S("PRESTATII"), 25}}, 3, 2012,
         {{"q533", "C.C.I. de recuperat"}, {"q532", "15"}, {"q81", "-15"}}},
        // K 10 > 4: "de virat" 6.
        {"fund to transfer", cci, {{S("BAZACCI"), 1000}, {S("PRESTATII"), 4}}, 3, 2012,
         {{"q533", "C.C.I. de virat"}, {"q532", "6"}}},
        // B = 100 + 5 + 7 (PLO and CUMUL count even hidden); N = E 3 + 4 + L 5 + RETINERI 9 = 21.
        {"totals", CoteViramente{},
         {{S("SAL_INCADR"), 100}, {S("PLO"), 5}, {S("CUMUL"), 7}, {S("SOM_ANG"), 3}, {S("IMP_ANG"), 4},
          {S("IMP_COL"), 5}, {S("RETINERI"), 9}, {S("CARD_LICH"), 50}},
         3, 2012,
         {{"brut", "112"}, {"s5", "7"}, {"c3", "5"}, {"TRETINERI", "9"}, {"TGENERAL", "21"}, {"lichidare", "50"},
          {"QRLabel2", "Martie - 2012"}}},
    };
    for (const Caz& k : cazuri) {
        SCOPED_TRACE(k.ce);
        const auto l = ListaViramente(k.cote, k.v, k.luna, k.anul, k.luna == 3 ? S("Martie") : S("Iulie"));
        for (const auto& [eticheta, text] : k.texte)
            EXPECT_EQ(l.texte.value(S(eticheta)), QString::fromUtf8(text)) << eticheta;
    }
    // tipsalarizare 0: the hourly and cumulation columns hidden; 1 shows them.
    const auto ascuns = ListaViramente({}, {{S("PLO"), 5}}, 3, 2012, S("Martie"));
    EXPECT_FALSE(ascuns.vizibil.value(S("pl_ora"), true));
    EXPECT_FALSE(ascuns.vizibil.value(S("cumul1"), true));
    CoteViramente ora;
    ora.tipSalarizare = 1;
    EXPECT_TRUE(ListaViramente(ora, {}, 3, 2012, S("Martie")).vizibil.value(S("pl_ora"), false));
    EXPECT_EQ(ascuns.total, 0);
}

// ---- the window ----------------------------------------------------------------

// The bound company of October 2012 with the folders A and B of October.
class CumulFereastraTest : public FiscalDb {
protected:
    void SetUp() override
    {
        FiscalDb::SetUp();
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir::setCurrent(tmp.path()));
        if (!qrViramente)
            new TqrViramente();
        a = tmp.filePath(S("A"));
        b = tmp.filePath(S("B"));
        Scrie(a, FolderA(), sufix);
        Scrie(b, FolderB(), sufix);
        // The month's rates: unemployment 0.5%, pension 20.8%, cci 0.85%.
        pg->exec(S("update salarii0001.parametri set zilelucratoare = 21, procentsomajangajator = 0.5, "
                   "procentcasangajator = 20.8, procentcci = 0.85, procentgarantare = 0.25, caen = '6201' "
                   "where luna = 10 and anul = 2012"));
        dm->tParametrii->Refresh();
        f = static_cast<TfCumulFirme*>(fCumulFirme);
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override
    {
        QDir::setCurrent(QDir::tempPath());
        delete qrViramente;
        FiscalDb::TearDown();
    }

    void Directoare(const QStringList& foldere)
    {
        for (const QString& d : foldere)
            pg->exec(S("insert into salarii0001.directoare(denumire, denumire1) values ('%1', 'x')").arg(d));
    }

    QTemporaryDir tmp;
    QString a, b;
    const QString sufix = S("_1012_1234567.dbf");
    TfCumulFirme* f = nullptr;
};

TEST_F(CumulFereastraTest, NoFolderSaysSoAndChangesNothing)
{
    ArataCuPrevizualizari(f, [this] { f->j1->click(); });
    EXPECT_TRUE(mesaje->Shown(S("Stabiliti directoarele!")));
    EXPECT_FALSE(f->b_vir->isEnabled());
}

TEST_F(CumulFereastraTest, ARunAsksBeforeReplacingTheCompanysSetAndEndsWithASummary)
{
    Directoare({a, b});
    pg->exec(S("insert into salarii0001.a3a(nume) values ('PROPRIU')"));
    // Refused: nothing changes.
    mesaje->Answer(mrNo);
    ArataCuPrevizualizari(f, [this] { f->j1->click(); });
    EXPECT_EQ(pg->scalar(S("select string_agg(nume, ',') from salarii0001.a3a")), S("PROPRIU"));
    EXPECT_FALSE(f->b_salvare->isEnabled());
    // Accepted: the group's set, the buttons and bars on, the summary.
    mesaje->Answer(mrYes);
    ArataCuPrevizualizari(f, [this] {
        EXPECT_FALSE(f->b_salvare->isEnabled());
        EXPECT_FALSE(f->pensii.isEnabled());
        f->j1->click();
        EXPECT_TRUE(f->b_salvare->isEnabled());
        EXPECT_TRUE(f->b_vir->isEnabled());
        EXPECT_TRUE(f->sanatate.isEnabled());
        EXPECT_TRUE(f->somaj.isEnabled());
        EXPECT_FALSE(f->pb->isVisible());
        // A: 12 rows read, B: 11 (as the engine's test counts them).
        EXPECT_TRUE(f->lSumar->text().contains(a + S(": 12 randuri"))) << f->lSumar->text().toStdString();
        EXPECT_TRUE(f->lSumar->text().contains(b + S(": 11 randuri")));
    });
    EXPECT_EQ(pg->scalar(S("select count(*) from salarii0001.a3a")), S("3"));
    // The company's name in the medical-leave certificates.
    EXPECT_EQ(pg->scalar(S("select string_agg(distinct den_ang, ',') from salarii0001.cm2")), S("FIRMA, TEST"));
    // The settlement date stays the file's when the company has no settlement day.
    // Shown again: the save and the bars are off until the next run, the list stays on.
    ArataCuPrevizualizari(f, [this] {
        EXPECT_FALSE(f->b_salvare->isEnabled());
        EXPECT_TRUE(f->b_vir->isEnabled());
    });
}

TEST_F(CumulFereastraTest, ASecondPressDuringARunDoesNothing)
{
    Directoare({a, b});
    bool folderCerut = false;
    TBrowseForFolderDialog::DialogHook = [&folderCerut](QString&) {
        folderCerut = true;
        return false;
    };
    // A timer of the message loop that the run turns for its progress bar:
    // it acts once, at the first turn inside the run.
    bool inTimpulRularii = false;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (!f->Ocupat() || inTimpulRularii)
            return;
        inTimpulRularii = true;
        t.stop();
        EXPECT_FALSE(f->pb->isHidden());
        for (QPushButton* x : {f->j1, f->b_salvare, f->b_vir, f->JvXPButton3})
            EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
        for (const fiscal::BaraCumul* x : {&f->sanatate, &f->pensii, &f->somaj}) {
            EXPECT_FALSE(x->isEnabled());
            for (const QPushButton* e : x->elemente)
                EXPECT_FALSE(e->isEnabled()) << e->text().toStdString();
        }
        // The handlers themselves refuse a second press, and Escape does
        // not close the window under the run.
        f->j1Click();
        f->b_salvareClick();
        f->b_virClick();
        f->JvXPButton3Click();
        emit f->pensii.elemente[0]->clicked();
        testsupport::ApasaTasta(*f, Qt::Key_Escape);
        EXPECT_TRUE(f->Showing());
        EXPECT_EQ(f->ModalResult(), mrNone);
    });
    const auto previzualizari = ArataCuPrevizualizari(f, [&] {
        t.start();
        f->j1->click();
        t.stop();
        EXPECT_TRUE(f->j1->isEnabled());
        EXPECT_TRUE(f->b_salvare->isEnabled());
    });
    TBrowseForFolderDialog::DialogHook = nullptr;
    ASSERT_TRUE(inTimpulRularii) << "the run never let the message loop turn";
    EXPECT_FALSE(folderCerut);
    EXPECT_TRUE(previzualizari.empty());
    // One run, one summary; nothing else said (no list, no annex).
    const QStringList m = mesaje->Texts();
    ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
    EXPECT_TRUE(m[0].startsWith(S("Cumulare incheiata"))) << m[0].toStdString();
    EXPECT_EQ(pg->scalar(S("select count(*) from salarii0001.a3a")), S("3"));
}

TEST_F(CumulFereastraTest, EscapeClosesTheWindowFromWhereverTheFocusIs)
{
    // Where the window opens, and each kind of button it has (a bar item
    // is off until a run).
    for (QPushButton* b : {static_cast<QPushButton*>(nullptr), f->j1, f->JvXPButton3, f->pensii.titlu}) {
        SCOPED_TRACE(b ? b->objectName().toStdString() : "as shown");
        bool inchisa = false;
        ArataCuPrevizualizari(f, [&] {
            if (b)
                b->setFocus();
            testsupport::ApasaTasta(*f, Qt::Key_Escape);
            inchisa = !f->Showing();
        });
        EXPECT_TRUE(inchisa);
    }
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
}

TEST_F(CumulFereastraTest, TheGroupsListOfTransfers)
{
    Directoare({a, b});
    ArataCuPrevizualizari(f, [this] { f->j1->click(); });
    // SAL_INCADR 1000 + 500; RETINERI 10 + 5; BAZACCI 900: K = R(900 x 0.85%) = R(7.65) = 8.
    // N = T 8 + RETINERI 15 = 23.
    const auto p = ArataCuPrevizualizari(f, [this] { f->b_vir->click(); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text(S("incadrare")), S("1500"));
    EXPECT_EQ(p[0].Text(S("q53")), S("8"));
    EXPECT_EQ(p[0].Text(S("q51")), S("0.85%"));
    EXPECT_EQ(p[0].Text(S("TRETINERI")), S("15"));
    EXPECT_EQ(p[0].Text(S("TGENERAL")), S("23"));
    EXPECT_EQ(p[0].Text(S("QRLabel2")), S("Octombrie - 2012"));
    // The shared report is as it was afterwards.
    EXPECT_FALSE(qrViramente->RetineriDate.has_value());
}

TEST_F(CumulFereastraTest, TheListWithoutParametersOrWorkingDaysNamesTheMonth)
{
    Directoare({a});
    ArataCuPrevizualizari(f, [this] { f->j1->click(); });
    pg->exec(S("update salarii0001.parametri set zilelucratoare = 0"));
    auto p = ArataCuPrevizualizari(f, [this] { f->b_vir->click(); });
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(mesaje->Shown(S("Numarul zilelor lucratoare al lunii Octombrie 2012 este 0 ! Completati parametrii lunii.")));
    pg->exec(S("delete from salarii0001.parametri"));
    p = ArataCuPrevizualizari(f, [this] { f->b_vir->click(); });
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(mesaje->Shown(
        S("Parametrii lunii Octombrie 2012 nu sunt completati: lista viramentelor nu poate fi facuta.")));
}

TEST_F(CumulFereastraTest, TheFolderEditorFillsTheFolderFromTheChooser)
{
    auto* d = static_cast<TfDirectoareCumul*>(fDirectoareCumul);
    ASSERT_NE(d, nullptr);
    TBrowseForFolderDialog::DialogHook = [this](QString& dir) {
        dir = a;
        return true;
    };
    ArataModal(d, [&] {
        d->navigator->ApasaButon(0);  // "Adauga"
        d->DBEdit1->setText(S("FIRMA A"));
        d->bDirector->click();
        d->navigator->Salveaza();
    });
    TBrowseForFolderDialog::DialogHook = nullptr;
    EXPECT_EQ(pg->scalar(S("select denumire1 || '|' || denumire from salarii0001.directoare")), S("FIRMA A|") + a);
}

// ---- the group's files written again ---------------------------------------------

TEST_F(CumulFereastraTest, TheTenFilesMatchTheWorkTablesAndAFailureLeavesTheEarlierSet)
{
    Directoare({a, b});
    ArataCuPrevizualizari(f, [this] { f->j1->click(); });
    pg->exec(S("insert into salarii0001.opsanatate(nrop, valop, luna, anul) values ('OP1', 125.5, 10, 2012)"));
    const QString dir = tmp.filePath(S("grup"));
    QDir().mkpath(dir);
    fiscal::ScrieDeclaratiiCumulate(*dm->db, S("salarii0001."), dir, 10, 2012, S(" 1234567 "));
    const QStringList nume = fiscal::FisiereSalvareCumul(10, 2012, S("1234567"));
    ASSERT_EQ(nume.size(), 10);
    EXPECT_EQ(nume[0], S("1a_1012_1234567.dbf"));
    // Every file as many records as its table; key figures as the tables hold them.
    const char* const tabele[] = {"a3a", "a3b", "a3c", "cm1", "cm2", nullptr, "a11", "a12", "cap1", "cap2"};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(nume[i].toStdString());
        const CitireDbf c = CitesteDbf(QDir(dir).filePath(nume[i]));
        EXPECT_EQ(c.LanguageDriver, 0xC8);
        if (tabele[i]) {
            EXPECT_EQ(QString::number(c.inregistrari.size()),
                      pg->scalar(S("select count(*) from salarii0001.%1").arg(S(tabele[i]))));
        }
    }
    const CitireDbf c1c = CitesteDbf(QDir(dir).filePath(nume[2]));
    EXPECT_EQ(c1c.Valoare(0, S("CAS_ASIG")), S("CJ"));
    EXPECT_EQ(c1c.Valoare(0, S("SDLA")), S("1300"));  // 1000 + 300
    const CitireDbf pl = CitesteDbf(QDir(dir).filePath(nume[5]));
    ASSERT_EQ(pl.inregistrari.size(), 1);
    EXPECT_EQ(pl.Valoare(0, S("VALOP")), S("125.50"));
    EXPECT_EQ(pl.Valoare(0, S("LN")), S("10"));
    const CitireDbf cap2 = CitesteDbf(QDir(dir).filePath(S("cap2.dbf")));
    // The month of cap2 is its LD; fs1 10000 + 4000.
    EXPECT_EQ(cap2.Valoare(0, S("LD")), S("12"));
    EXPECT_EQ(cap2.Valoare(0, S("FS1")), S("14000"));
    const CitireDbf a12 = CitesteDbf(QDir(dir).filePath(S("a12.dbf")));
    EXPECT_EQ(a12.Valoare(0, S("FSN")), S("15000"));

    // A payment order the sixth file cannot hold (13 digits before the point,
    // 12 in VALOP N 15,2): nothing of the folder changes.
    QHash<QString, QByteArray> inainte;
    for (const QString& n : nume) {
        QFile x(QDir(dir).filePath(n));
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        inainte.insert(n, x.readAll());
    }
    pg->exec(S("insert into salarii0001.opsanatate(nrop, valop, luna, anul) values ('OP2', 9999999999999, 10, 2012)"));
    EXPECT_THROW(fiscal::ScrieDeclaratiiCumulate(*dm->db, S("salarii0001."), dir, 10, 2012, S("1234567")), Exception);
    for (const QString& n : nume) {
        QFile x(QDir(dir).filePath(n));
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        EXPECT_EQ(x.readAll(), inainte.value(n)) << n.toStdString();
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 10);
}

}  // namespace testcumulfereastra
