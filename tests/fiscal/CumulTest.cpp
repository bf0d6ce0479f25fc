// The cumulation of several payrolls' declaration files, without a window:
// folders of dBase files written here from the shared layouts, read and
// added up into the company's work tables and the transfer totals.
#include "fiscal/CumulDeclaratii.h"
#include "platform/core/Exceptions.h"
#include "shell/Declaratii.h"
#include "rules/DeclaratiiSanatate.h"
#include "shell/udm.h"
#include "tests/settings/SetariDb.h"
#include "tests/fiscal/CumulFoldere.h"
#include "tests/support/CitireDbf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testcumul {

using namespace cumultest;
using fiscal::CumulDeclaratii;
using fiscal::ParametriCumul;
using fiscal::RandCumul;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizat = true;  // freed memory is held back on purpose
#else
constexpr bool kSanitizat = false;
#endif

// A line of /proc/self/status, in kB.
qint64 MemorieKb(const char* cheie)
{
    QFile f(S("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(cheie))
            return l.mid(qsizetype(qstrlen(cheie))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts the peak of the resident memory (VmHWM) again from now.
bool ResetareVarf()
{
    QFile f(S("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

class CumulTest : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        ASSERT_TRUE(tmp.isValid());
        a = tmp.filePath(S("A"));
        b = tmp.filePath(S("B"));
        vir = tmp.filePath(S("Data/viramente.dbf"));
        Scrie(a, FolderA());
        Scrie(b, FolderB());
    }

    fiscal::SetCumulat Cumuleaza(const QStringList& foldere, const ParametriCumul& p = Parametri())
    {
        CumulDeclaratii c(*dm->db, S("salarii0001."), p);
        fiscal::SetCumulat s = c.Citeste(foldere);
        c.Scrie(s, vir);
        return s;
    }

    QString V(const QString& sql) { return pg->scalar(sql); }

    QTemporaryDir tmp;
    QString a, b, vir;
};

TEST_F(CumulTest, OneFolderKeepsItsRowsAndRecomputesTheSummaries)
{
    Cumuleaza({a});
    EXPECT_EQ(V(S("select string_agg(nume, ',' order by id) from salarii0001.a3a")), S("ALBU,BADEA"));
    EXPECT_EQ(V(S("select string_agg(cas_asig || ':' || sdla, ',' order by id) from salarii0001.a3c")), S("CJ:1000,B:500"));
    // Leave: p = 0.85; f = R(5000 x 0.85%) = R(42.5) = 43; c = R(10000 x 0.85%) = 85;
    // t = 128, q = 50 < t: compensat = min(78, 40) = 40, virat = 128 - 50 - 40 = 38,
    // recup = 40 - 40 = 0. December with settlement next month: 10 January 2013.
    EXPECT_EQ(V(S("select concat_ws(',', c_faambp, tot_contri, fond_contr, compensat, tot_virat, tot_recup, data_lichi) "
                  "from salarii0001.cm1")),
              S("43,85,128,40,38,0,2013-01-10"));
    EXPECT_EQ(V(S("select den_ang from salarii0001.cm2")), S("GRUP SA"));
    // Pension: casan = R(10000 x 20.8%) = 2080; casvir = 2080 + 100 - 50 = 2130;
    // caambp = R(10000 x 0.4%) = 40; datorat, codcaen, pcambp as the file has them.
    EXPECT_EQ(V(S("select concat_ws(',', casan, casvir, caambp, datorat, codcaen, pcambp, nrm) from salarii0001.a12")),
              S("2080,2130,40,0,1111,0.500,2.50"));
    // Unemployment: cad1 = R(10000 x 0.5%) = 50, cad2 = R(2000 x 0.5%) = 10, d = 60 >= 1.
    EXPECT_EQ(V(S("select concat_ws(',', cad1, cad2, tcad, rp, ri) from salarii0001.cap2")), S("50,10,60,60,0"));
    const CitireDbf v = CitesteDbf(vir);
    ASSERT_EQ(v.inregistrari.size(), 1);
    EXPECT_EQ(v.Valoare(0, S("SAL_INCADR")), S("1000"));
    EXPECT_EQ(v.Valoare(0, S("CMU")), S("0"));
}

TEST_F(CumulTest, TwoFoldersAppendMergeAndSum)
{
    const auto s = Cumuleaza({a, b});
    EXPECT_EQ(V(S("select count(*) from salarii0001.a3a")), S("3"));
    EXPECT_EQ(V(S("select count(*) from salarii0001.a3b")), S("1"));
    // CJ and cj are one house: 1000 + 300, 100 + 30, 200 + 60, 20 + 6; AB is new.
    EXPECT_EQ(V(S("select string_agg(concat_ws(':', cas_asig, sdla, svta, sdl_asig, svt_asig, cf), ',' order by id) "
                  "from salarii0001.a3c")),
              S("CJ:1300:130:260:26:1234567,B:500:50:0:0,AB:70:7:1:0:7654321"));
    // Positions 7 to 37 added into A's row: nr_angaj 3 + 1, tot_sal_br 12000, faambp 6000,
    // caz_g1 3, fn_g1 400, tot_sum 400, tot_anter 45, tot_cuant_ 60; reg_com (6) stays A's.
    // f = R(6000 x 0.85%) = 51, c = R(12000 x 0.85%) = 102, t = 153;
    // q = 60 < 153: compensat = min(93, 45) = 45, virat = 153 - 60 - 45 = 48, recup 0.
    EXPECT_EQ(V(S("select concat_ws(',', count(*), max(reg_com), max(nr_angaj), max(tot_sal_br), max(caz_g1), max(fn_g1), "
                  "max(tot_anter), max(tot_cuant_), max(c_faambp), max(tot_contri), max(fond_contr), max(compensat), "
                  "max(tot_virat), max(tot_recup)) from salarii0001.cm1")),
              S("1,J40/1,4,12000,3,400,45,60,51,102,153,45,48,0"));
    EXPECT_EQ(V(S("select string_agg(den_ang, ',') from salarii0001.cm2")), S("GRUP SA,GRUP SA"));
    EXPECT_EQ(V(S("select count(*) from salarii0001.a11")), S("3"));
    // a12: fsn 15000, fsd 1000, bass 60, casan_cm 120, nrm 3.75, sumad 10;
    // casan = R(15000 x 20.8% + 1000 x 25.8%) = R(3120 + 258) = 3378,
    // casvir = 3378 + 120 - 60 = 3438, caambp = R(16000 x 0.4%) = 64;
    // a further folder sets datorat 1, the parameters' CAEN and rate.
    EXPECT_EQ(V(S("select concat_ws(',', count(*), max(fsn), max(fsd), max(bass), max(casan_cm), max(nrm), max(sumad), "
                  "max(casan), max(casvir), max(caambp), max(datorat), max(codcaen), max(pcambp)) from salarii0001.a12")),
              S("1,15000,1000,60,120,3.75,10,3378,3438,64,1,6201,0.400"));
    // B's month named LD lands in ln.
    EXPECT_EQ(V(S("select string_agg(nume || ':' || ln, ',' order by id) from salarii0001.cap1")),
              S("ALBU ANA:12,CAZAN DAN:12"));
    // cap2: fs1 14000, fs2 2000, sub80res 5; cad1 = R(70) = 70, cad2 = 10, d = 80.
    EXPECT_EQ(V(S("select concat_ws(',', count(*), fs1, fs2, sub80res, cad1, cad2, tcad, rp, ri) from salarii0001.cap2 "
                  "group by fs1, fs2, sub80res, cad1, cad2, tcad, rp, ri")),
              S("1,14000,2000,5,70,10,80,80,0"));
    // The transfers: 1000 + 500, 10 + 5, 900 + 0.
    const CitireDbf v = CitesteDbf(vir);
    ASSERT_EQ(v.inregistrari.size(), 1);
    EXPECT_EQ(v.Valoare(0, S("SAL_INCADR")), S("1500"));
    EXPECT_EQ(v.Valoare(0, S("RETINERI")), S("15"));
    EXPECT_EQ(v.Valoare(0, S("BAZACCI")), S("900"));
    // Rows read: A 2 + 1 + 2 + 1 + 1 + 1 + 1 + 1 + 1 + 1 = 12; B 1 + 0 + 2 + 1 + 1 + 2 + 1 + 1 + 1 + 1 = 11.
    ASSERT_EQ(s.citite.size(), 2u);
    EXPECT_EQ(s.citite[0].second, 12);
    EXPECT_EQ(s.citite[1].second, 11);
}

// A folder listed twice, by its path or another of its own, would count
// its payroll twice in 3A and the sums and once where its persons are
// written once: refused, naming it, and nothing changes.
TEST_F(CumulTest, AFolderListedTwiceIsRefusedNamingIt)
{
    pg->exec(S("insert into salarii0001.a3a(nume) values ('PROPRIU')"));
    const QString altaCale = a + S("/../") + QFileInfo(a).fileName();
    const struct {
        QStringList foldere;
        QString mesaj;
    } cazuri[] = {
        {{a, b, a}, S("Directorul \"%1\" este ales de doua ori; fiecare firma se cumuleaza o singura data.").arg(a)},
        {{a, altaCale},
         S("Directoarele \"%1\" si \"%2\" sunt acelasi director; fiecare firma se cumuleaza o singura data.")
             .arg(a, altaCale)},
    };
    for (const auto& c : cazuri) {
        try {
            Cumuleaza(c.foldere);
            ADD_FAILURE() << "cumulated";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.mesaj);
        }
        EXPECT_EQ(V(S("select string_agg(nume, ',') from salarii0001.a3a")), S("PROPRIU"));
        EXPECT_FALSE(QFile::exists(vir));
    }
}

TEST_F(CumulTest, AFileMissingInTheSecondFolderChangesNothing)
{
    Folder fb = FolderB();
    fb.faraCap2 = true;
    const QString c = tmp.filePath(S("C"));
    Scrie(c, fb);
    pg->exec(S("insert into salarii0001.a3a(nume) values ('PROPRIU'); insert into salarii0001.cm1(tot_sal_br) values (7)"));
    Cumuleaza({a});  // a viramente.dbf of A's figures
    pg->exec(S("delete from salarii0001.a3a; insert into salarii0001.a3a(nume) values ('PROPRIU')"));
    QFile f(vir);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inainte = f.readAll();
    f.close();
    try {
        Cumuleaza({a, c});
        FAIL() << "a missing file must stop the cumulation";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains(S("cap2.dbf"))) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(c)) << e.Message.toStdString();
    }
    EXPECT_EQ(V(S("select string_agg(nume, ',') from salarii0001.a3a")), S("PROPRIU"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inainte);
}

TEST_F(CumulTest, HostileFilesGiveAMessageNamingTheFile)
{
    const QString nume = S("1a") + kSufix;
    struct Caz {
        const char* ce;
        std::function<void(const QString& cale)> strica;
        // Set for a file that is read rather than refused: the rows it adds.
        qint64 randuri = -1;
    };
    // 50 MB of folder B's one 1a row (CAZAN) repeated: the header's length
    // and the record's width are the file's own; the count is the least that
    // reaches 50 MiB = 52,428,800 bytes with the end-of-file byte.
    const QString mare = QDir(b).filePath(nume);
    QFile model(mare);
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray antet = model.read(32);
    const int lungimeAntet = uchar(antet[8]) | uchar(antet[9]) << 8, latime = uchar(antet[10]) | uchar(antet[11]) << 8;
    model.close();
    const qint64 mii = (50LL * 1024 * 1024 - lungimeAntet - 1 + latime - 1) / latime;
    auto scrie50MB = [&](const QString& cale) {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray cap = f.read(lungimeAntet);
        const QByteArray rand = f.read(latime);
        ASSERT_EQ(rand.size(), latime);
        for (int i = 0; i < 4; ++i)
            cap[4 + i] = char((mii >> (8 * i)) & 0xff);
        f.resize(0);
        f.write(cap);
        const QByteArray bloc = rand.repeated(4096);
        for (qint64 scrise = 0; scrise < mii; scrise += 4096)
            f.write(scrise + 4096 <= mii ? bloc : rand.repeated(int(mii - scrise)));
        f.write("\x1a", 1);
        f.close();
        ASSERT_GE(QFileInfo(cale).size(), 50LL * 1024 * 1024);
    };
    const std::vector<Caz> cazuri = {
        {"truncated", [](const QString& cale) { QFile f(cale); f.open(QIODevice::ReadWrite); f.resize(f.size() / 2 + 40); }},
        {"record count lies",
         [](const QString& cale) {
             QFile f(cale);
             f.open(QIODevice::ReadWrite);
             f.seek(4);
             const char n[4] = {char(0x40), char(0x42), char(0x0f), 0};  // 1,000,000 records
             f.write(n, 4);
         }},
        {"text where a number belongs",
         [](const QString& cale) {
             QFile::remove(cale);
             auto l = Structura3A();
             for (auto& c : l)
                 if (c.Name == S("SDL"))
                     c.Type = 'C';
             // As another program writes it: the shared writer refuses a
             // person without his code and names.
             TDbfTable t;
             t.SetFilePath(cale);
             t.CreateTable(l);
             t.Open();
             t.Append();
             t.FieldByName(S("sdl")).SetAsString(S("abc"));
             t.Post();
             t.Close();
         }},
        {"not a dBase file", [](const QString& cale) { QFile f(cale); f.open(QIODevice::WriteOnly); f.write("hello"); }},
        // A NUL inside CAZAN's name (not the padding after it).
        {"NUL in a text",
         [](const QString& cale) {
             QFile f(cale);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray b = f.readAll();
             const qsizetype i = b.indexOf("CAZAN");
             ASSERT_GE(i, 0);
             b[i + 2] = '\0';
             f.seek(0);
             f.write(b);
         }},
        {"50 MB", scrie50MB, mii},
    };
    for (const Caz& k : cazuri) {
        SCOPED_TRACE(k.ce);
        const QString d = tmp.filePath(QString::fromLatin1(k.ce).replace(u' ', u'_'));
        Scrie(d, FolderB());
        k.strica(QDir(d).filePath(nume));
        pg->exec(S("delete from salarii0001.a3a; insert into salarii0001.a3a(nume) values ('PROPRIU')"));
        if (k.randuri >= 0) {
            // Read through in blocks, never held whole: the memory the run
            // takes at its peak stays under half the file.
            const bool masurat = ResetareVarf();
            const qint64 inainte = MemorieKb("VmRSS:");
            Cumuleaza({a, d});
            if (masurat && !kSanitizat) {
                EXPECT_LT(MemorieKb("VmHWM:") - inainte, 25 * 1024);
            }
            // A's two rows (ALBU, BADEA) and the file's.
            EXPECT_EQ(V(S("select count(*) from salarii0001.a3a")), QString::number(2 + k.randuri));
            EXPECT_EQ(V(S("select count(*) from salarii0001.a3a where nume = 'CAZAN'")), QString::number(k.randuri));
        } else {
            try {
                Cumuleaza({a, d});
                ADD_FAILURE() << "a damaged file must stop the cumulation";
            } catch (const Exception& e) {
                // The folder and the file, never only the server's words.
                EXPECT_TRUE(e.Message.contains(nume)) << e.Message.toStdString();
                EXPECT_TRUE(e.Message.contains(d)) << e.Message.toStdString();
            }
            EXPECT_EQ(V(S("select string_agg(nume, ',') from salarii0001.a3a")), S("PROPRIU"));
        }
        QDir(d).removeRecursively();
    }
}

TEST_F(CumulTest, ANameDifferingOnlyByCaseIsRead)
{
    const QString n = S("1a") + kSufix;
    ASSERT_TRUE(QFile::rename(QDir(b).filePath(n), QDir(b).filePath(n.toUpper())));
    Cumuleaza({a, b});
    EXPECT_EQ(V(S("select count(*) from salarii0001.a3a")), S("3"));
}

TEST(CumulSumare, LeaveSummaryEdgeCases)
{
    ParametriCumul p = Parametri();
    // 1 leu at 0.85%: R(0.0085) = 0, forced to 1. faambp 0: f = 0. t = 1;
    // q = 100 not below t: compensat 0, virat 0, recup = 7 + 100 - 1 = 106.
    RandCumul r = {{S("tot_sal_br"), S("1")}, {S("faambp"), S("0")}, {S("tot_anter"), S("7")}, {S("tot_cuant_"), S("100")}};
    fiscal::SumarConcedii(r, p);
    EXPECT_EQ(r.value(S("tot_contri")), S("1"));
    EXPECT_EQ(r.value(S("fond_contr")), S("1"));
    EXPECT_EQ(r.value(S("compensat")), S("0"));
    EXPECT_EQ(r.value(S("tot_virat")), S("0"));
    EXPECT_EQ(r.value(S("tot_recup")), S("106"));
    // July 2007: c_faambp keeps its value and f is 0: fond_contr = c = R(1000 x 0.85%) = R(8.5) = 9.
    p.luna = 7;
    p.anul = 2007;
    RandCumul v = {{S("tot_sal_br"), S("1000")}, {S("faambp"), S("5000")}, {S("c_faambp"), S("9")}};
    fiscal::SumarConcedii(v, p);
    EXPECT_EQ(v.value(S("c_faambp")), S("9"));
    EXPECT_EQ(v.value(S("fond_contr")), S("9"));
}

TEST(CumulSumare, UnemploymentSummaryWhenTheContributionEqualsTheSubsidies)
{
    // cad1 = R(1000 x 0.5%) = 5, cad2 0, SSRR 5: d = 0, RP 0, RI = 2 + 3.
    RandCumul r = {{S("fs1"), S("1000")}, {S("fs2"), S("0")}, {S("ssrr"), S("5")}, {S("sub80res"), S("2")},
                   {S("sub17bres"), S("3")}};
    fiscal::SumarSomaj(r, Parametri());
    EXPECT_EQ(r.value(S("tcad")), S("5"));
    EXPECT_EQ(r.value(S("rp")), S("0"));
    EXPECT_EQ(r.value(S("ri")), S("5"));
}

}  // namespace testcumul
