// The fiscal records (dec210), the printed sheet of chosen sections and
// employees, and the year file read back by a reader of its own layout.
#include "FiscalDb.h"

#include "components/uQuenorButton.h"
#include "fiscal/FiseFiscale.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/FolderDialog.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/CazuriPersoana.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace fiscal;

namespace {

const RandDec210* Rand(const Fise& f, int id)
{
    for (const RandDec210& r : f.randuri)
        if (r.idpers == id)
            return &r;
    return nullptr;
}

// The months (1-based) marked for a dependant slot.
QList<int> Marcate(const RandDec210& r, int slot)
{
    QList<int> l;
    for (int j = 0; j < kLuni; ++j)
        if (r.L[size_t(slot)][size_t(j)])
            l << j + 1;
    return l;
}

// A line of the year file split as its layout says: 184 fields separated by
// ","; fields 3 to 13 and the twelve month marks after each dependant's
// code stand between two "#" (so a comma inside them is text). Empty when
// the line does not follow the layout.
QStringList CitesteLinie(const QString& linie)
{
    auto intreDiezi = [](int i) {
        if (i >= 3 && i <= 13)
            return true;
        if (i >= 16 && i <= 119)
            return (i - 16) % 13 != 0;
        return false;
    };
    QStringList campuri;
    int pos = 0;
    for (int i = 1; i <= 184; ++i) {
        if (intreDiezi(i)) {
            if (pos >= linie.size() || linie[pos] != u'#')
                return {};
            const int sfarsit = linie.indexOf(u'#', pos + 1);
            if (sfarsit < 0)
                return {};
            campuri << linie.mid(pos + 1, sfarsit - pos - 1);
            pos = sfarsit + 1;
        } else {
            int sfarsit = linie.indexOf(u',', pos);
            if (sfarsit < 0)
                sfarsit = int(linie.size());
            campuri << linie.mid(pos, sfarsit - pos);
            pos = sfarsit;
        }
        if (i < 184) {
            if (pos >= linie.size() || linie[pos] != u',')
                return {};
            ++pos;
        } else if (pos != linie.size()) {
            return {};
        }
    }
    return campuri;
}

}  // namespace

class FisaFiscala : public FiscalDb {
protected:
    void TearDown() override
    {
        TBrowseForFolderDialog::DialogHook = {};
        FiscalDb::TearDown();
    }

    // dec210 on this program's connection.
    bool ExistaDec210()
    {
        const TPgResult r = dm->db->Execute(QStringLiteral("select to_regclass('pg_temp.dec210') is not null"));
        return QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
    }

    // The sheets printed from the tile with the section lines ticked and,
    // when the employee list shows, its lines ticked.
    std::vector<Previzualizare> Listeaza(const QList<int>& sectii, const QList<int>& persoane)
    {
        return ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(8); }, [&](TForm& f) {
            if (&f == fCereSectii) {
                for (int linie : sectii)
                    fCereSectii->jclb->SetBifat(linie, true);
            } else if (&f == fCereSalariat) {
                for (int linie : persoane)
                    fCereSalariat->jclb->SetBifat(linie, true);
            } else {
                ADD_FAILURE() << f.Name.toStdString();
            }
            f.SetModalResult(mrOk);
        });
    }

    // GHEORGHE's code (not 13 digits) stops every year file: the tests of
    // the file that are not about her leave her sheet unfiled.
    void FaraGheorghe() { pg->exec("update salarii0001.personal set sedepuneff = false where id = 7"); }

    // The year file asked for when a value is refused: no folder is asked,
    // the messages start afresh.
    void SalveazaRefuzat()
    {
        mesaje = std::make_unique<MessageScript>();
        TBrowseForFolderDialog::DialogHook = [](QString&) {
            ADD_FAILURE() << "no folder after a refused value";
            return false;
        };
        TApplication::Guard([&] { hub()->QuenorButtonClick(3); });
    }

    // The year file written into `folder` (answered through the folder
    // seam); what the tiles were while the folder was chosen.
    bool SalveazaIn(const QString& folder, bool alege = true)
    {
        bool tigleActive = true;
        int mesajeInainte = 0;
        TBrowseForFolderDialog::DialogHook = [&](QString& d) {
            tigleActive = hub()->QuenorButton[8]->isEnabled();
            mesajeInainte = int(mesaje->Texts().size());
            hub()->QuenorButtonClick(6);  // ignored while the run goes on
            EXPECT_EQ(int(mesaje->Texts().size()), mesajeInainte);
            d = folder;
            return alege;
        };
        TApplication::Guard([&] { hub()->QuenorButtonClick(3); });
        return tigleActive;
    }
};

TEST_F(FisaFiscala, RecordsOfTheFiledEmployees)
{
    const Fise f = CitesteFise(*dm->db, dm->PrefixSchema, 2012);
    // Filed and valid, by name: ALBU, BADEA, CAZAN, DUMA, ENE, the long name.
    QList<int> id;
    for (const RandDec210& r : f.randuri)
        id << r.idpers;
    EXPECT_EQ(id, (QList<int>{1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(f.refuzati, QStringList{"GHEORGHE IOANA - campul cod: \"29007\" nu are 13 cifre"});
    EXPECT_EQ(f.preaMultiCoasigurati, QStringList{"DUMA EVA"});

    const RandDec210& albu = *Rand(f, 1);
    EXPECT_EQ(albu.tip, 1);
    EXPECT_EQ(albu.cod, QStringLiteral("1800101226709"));
    EXPECT_EQ(albu.denumire, QStringLiteral("ALBU ANA"));
    // Empty parts keep their labels: ", cod " + "" + " " + "" + "  " + "".
    EXPECT_EQ(albu.adresa, QStringLiteral("ILFOV, VOLUNTARI, str Pipera, nr 5, bl , sc , et , ap , cod    "));
    EXPECT_FALSE(albu.data_angaj.isValid());  // hired in 2010
    EXPECT_FALSE(albu.data_incet.isValid());
    for (const auto& t : albu.tv)
        EXPECT_FALSE(t.has_value());  // main job: no type boxes set
    // Months: tb 2900, deducere 250, altededuceri 50 (June empty: 0),
    // venitdebaza 2200, impozit 352. Totals: 12 x 2900 = 34800, 12 x 250 =
    // 3000, 11 x 50 = 550, 12 x 2200 = 26400, 12 x 352 = 4224.
    EXPECT_EQ(*albu.suma[0][0], 2900);
    EXPECT_EQ(*albu.suma[2][5], 0);
    EXPECT_EQ(*albu.suma[2][6], 50);
    EXPECT_EQ(*albu.suma[0][12], 34800);
    EXPECT_EQ(*albu.suma[1][12], 3000);
    EXPECT_EQ(*albu.suma[2][12], 550);
    EXPECT_EQ(*albu.suma[3][12], 26400);
    EXPECT_EQ(*albu.suma[4][12], 4224);
    // Dependants: no dates, all year; March 2011 to 15 June 2012: January
    // to June; ended in 2011: listed, nothing marked; from 2013: nothing.
    EXPECT_EQ(albu.coasigurati, 4);
    EXPECT_EQ(albu.cnp[2], QStringLiteral("5000101000003"));
    EXPECT_EQ(Marcate(albu, 0), Luni(1, 12));
    EXPECT_EQ(Marcate(albu, 1), Luni(1, 6));
    EXPECT_EQ(Marcate(albu, 2), QList<int>{});
    EXPECT_EQ(Marcate(albu, 3), QList<int>{});

    // BADEA, hired 15 March 2012: his hiring date, his dependant from
    // March; only January to March have rows: totals 3 x 1000, 3 x 100,
    // 3 x 10, 3 x 690 = 2070, 3 x 110 = 330; April is empty.
    const RandDec210& badea = *Rand(f, 2);
    EXPECT_EQ(badea.data_angaj, QDate(2012, 3, 15));
    EXPECT_EQ(Marcate(badea, 0), Luni(3, 12));
    EXPECT_FALSE(badea.suma[0][3].has_value());
    EXPECT_EQ(*badea.suma[0][12], 3000);
    EXPECT_EQ(*badea.suma[3][12], 2070);
    EXPECT_EQ(*badea.suma[4][12], 330);
    // CAZAN leaves 10 September 2012: his leaving date, dependant to September.
    const RandDec210& cazan = *Rand(f, 3);
    EXPECT_EQ(cazan.data_incet, QDate(2012, 9, 10));
    EXPECT_EQ(Marcate(cazan, 0), Luni(1, 9));
    // DUMA, without main job, type 3: "X" in box 3, empty text in the six
    // others, no dates; nine dependants: the first eight.
    const RandDec210& duma = *Rand(f, 4);
    EXPECT_EQ(duma.tip, 2);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(duma.tv[size_t(i)], std::optional<QString>(i == 2 ? QStringLiteral("X") : QString())) << i;
    EXPECT_FALSE(duma.data_angaj.isValid());
    EXPECT_EQ(duma.cnp[7], QStringLiteral("6000101000008"));
    // ENE left in 2011: no leaving date on the 2012 sheet.
    EXPECT_FALSE(Rand(f, 5)->data_incet.isValid());
    // The long name is cut to 70 characters.
    EXPECT_EQ(Rand(f, 8)->denumire, (NumeLung() + u' ' + PrenumeLung()).left(70));
}

TEST_F(FisaFiscala, Dec210HasItsColumnsInOrderAndTheWindowFillsIt)
{
    const QStringList c = ColoaneDec210();
    ASSERT_EQ(c.size(), 185);
    EXPECT_EQ(c.mid(0, 16), (QStringList{"id", "tip", "cod", "denumire", "adresa", "rectif", "misdipl", "tv1", "tv2",
                                          "tv3", "tv4", "tv5", "tv6", "tv7", "data_angaj", "data_incet"}));
    EXPECT_EQ(c.mid(16, 14), (QStringList{"cnp_1", "l1_1", "l2_1", "l3_1", "l4_1", "l5_1", "l6_1", "l7_1", "l8_1",
                                          "l9_1", "l10_1", "l11_1", "l12_1", "cnp_2"}));
    EXPECT_EQ(c.mid(120, 5), (QStringList{"vbrut_1", "dedu_1", "altded_1", "venit_1", "impozit_1"}));
    EXPECT_EQ(c.last(), QStringLiteral("impozit_13"));

    // Create mode, then add mode for ALBU and for FILIP (not filed: nothing).
    hub()->CompleteazaDec210(extra_dm->tDec210, 2);
    ASSERT_TRUE(ExistaDec210());
    extra_dm->tDec210->Open();
    dm->tPersonal->Locate(QStringLiteral("id"), {1});
    hub()->CompleteazaDec210(extra_dm->tDec210, 0);
    dm->tPersonal->Locate(QStringLiteral("id"), {6});
    hub()->CompleteazaDec210(extra_dm->tDec210, 0);
    EXPECT_EQ(extra_dm->tDec210->RecordCount(), 1);
    const TPgResult r = dm->db->Execute(QStringLiteral(
        "select tip, cod, vbrut_13, altded_6, l6_2, coalesce(l7_2, '-'), coalesce(rectif, '-'), "
        "coalesce(tv1, '-') from pg_temp.dec210"));
    QStringList v;
    for (int i = 0; i < PQnfields(r.get()); ++i)
        v << QString::fromUtf8(PQgetvalue(r.get(), 0, i));
    EXPECT_EQ(v, (QStringList{"1", "1800101226709", "34800", "0", "X", "-", "-", "-"}));
    extra_dm->tDec210->Close();
    StergeDec210(*dm->db);
}

TEST_F(FisaFiscala, SeveralSectionsPrintEveryFiledSheetInOrder)
{
    const auto p = Listeaza({0, 1}, {});
    // Each section's employees by surname; FILIP files no sheet, GHEORGHE's
    // code is refused, DUMA is told about his ninth dependant.
    ASSERT_EQ(p.size(), 6u);
    QStringList nume;
    for (const Previzualizare& x : p)
        nume << x.Text(QStringLiteral("d_denumire"));
    QStringList productie{"ALBU ANA", "BADEA ION", "ENE GEO"};
    QStringList birou{"CAZAN DAN", "DUMA EVA", (NumeLung() + u' ' + PrenumeLung()).left(70)};
    EXPECT_TRUE(nume == productie + birou || nume == birou + productie) << nume.join(u'|').toStdString();
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Pentru acest salariat nu se depune fisa fiscala!")));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral(
        "Fisa fiscala nu poate fi listata pentru GHEORGHE IOANA - campul cod: \"29007\" nu are 13 cifre!")));
    EXPECT_TRUE(mesaje->Shown(
        QStringLiteral("DUMA EVA are 9 persoane in intretinere; fisa fiscala le cuprinde doar pe primele 8.")));
    EXPECT_FALSE(ExistaDec210());
    EXPECT_FALSE(extra_dm->tDec210->Active());
    EXPECT_FALSE(fCereSectii->ToateSectiile);
}

TEST_F(FisaFiscala, OneSectionPrintsTheTickedEmployeesSheets)
{
    // The section list: find PRODUCTIE's line.
    int linie = -1;
    {
        ModalAsteptat hook([&](TForm& f) {
            for (int i = 0; i < fCereSectii->jclb->Linii(); ++i)
                if (fCereSectii->jclb->item(i)->text().contains(QStringLiteral("PRODUCTIE")))
                    linie = i;
            f.SetModalResult(mrCancel);
        });
        hub()->QuenorButtonClick(8);
    }
    ASSERT_GE(linie, 0);
    const auto p = Listeaza({linie}, {0, 1});  // ALBU and BADEA
    ASSERT_EQ(p.size(), 2u);
    const Previzualizare& albu = p[0];
    EXPECT_EQ(albu.raport, QStringLiteral("qrListareFisaFiscala"));
    EXPECT_EQ(albu.pagini.size(), 1u);
    EXPECT_EQ(albu.Text(QStringLiteral("an")), QStringLiteral("2012"));
    EXPECT_EQ(albu.Text(QStringLiteral("nume")), QStringLiteral("FIRMA, TEST"));
    EXPECT_EQ(albu.Text(QStringLiteral("cod_a")), QStringLiteral(" 1234567 "));
    EXPECT_EQ(albu.Text(QStringLiteral("adresa")),
              QStringLiteral("BUCURESTI, BUCURESTI, Lunga, nr 10, bl , sc , et , ap , cod 030167, tel 0213456789, "
                             "mail office@firma.ro"));
    EXPECT_EQ(albu.Text(QStringLiteral("numer")), QStringLiteral("ALBU ANA"));
    EXPECT_EQ(albu.Text(QStringLiteral("functie")), QStringLiteral("DIRECTOR"));
    EXPECT_EQ(albu.Text(QStringLiteral("are")), QStringLiteral("X"));
    EXPECT_EQ(albu.Text(QStringLiteral("nuare")), QString());
    EXPECT_EQ(albu.Text(QStringLiteral("rec")), QString());  // his rectification row is not fiscal
    EXPECT_EQ(albu.Text(QStringLiteral("d_cod")), QStringLiteral("1800101226709"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_vbrut_1")), QStringLiteral("2900"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_altded_6")), QStringLiteral("0"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_vbrut_13")), QStringLiteral("34800"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_impozit_13")), QStringLiteral("4224"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_l6_2")), QStringLiteral("X"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_l7_2")), QString());
    EXPECT_EQ(albu.Text(QStringLiteral("d_cnp_3")), QStringLiteral("5000101000003"));
    EXPECT_EQ(albu.Text(QStringLiteral("d_l1_3")), QString());
    const Previzualizare& badea = p[1];
    EXPECT_EQ(badea.Text(QStringLiteral("rec")), QStringLiteral("X"));
    EXPECT_EQ(badea.Text(QStringLiteral("d_data_angaj")), QStringLiteral("15/03/2012"));
    EXPECT_EQ(badea.Text(QStringLiteral("d_vbrut_4")), QString());  // no April row
    EXPECT_EQ(badea.Text(QStringLiteral("d_venit_13")), QStringLiteral("2070"));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_FALSE(ExistaDec210());
}

TEST_F(FisaFiscala, YearFileReadBackAgreesWithTheMonthRows)
{
    FaraGheorghe();
    const QString nume = NumeLung(), prenume = PrenumeLung();
    QTemporaryDir dir;
    EXPECT_FALSE(SalveazaIn(dir.path()));  // the tiles were off during the run
    EXPECT_TRUE(hub()->QuenorButton[8]->isEnabled());
    QFile f(QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octeti = f.readAll();
    // Every record ends in LF CR LF, the last one too.
    ASSERT_TRUE(octeti.endsWith("\n\r\n"));
    QList<QByteArray> inregistrari = octeti.split('\n');
    // "a\n\r\nb\n\r\n" splits into a, \r, b, \r, "".
    QStringList linii;
    for (int i = 0; i + 1 < inregistrari.size(); i += 2) {
        EXPECT_EQ(inregistrari[i + 1], QByteArray("\r"));
        bool ok = false;
        linii << QString::fromUtf8(ConvertBytes(inregistrari[i], QStringLiteral("UTF-8"),
                                                QStringLiteral("WINDOWS-1250"), &ok));
        EXPECT_TRUE(ok);
    }
    // The header and the six valid sheets.
    ASSERT_EQ(linii.size(), 7);
    std::vector<QStringList> campuri;
    for (const QString& l : linii) {
        campuri.push_back(CitesteLinie(l));
        ASSERT_EQ(campuri.back().size(), 184) << l.toStdString();
    }
    // The header: 0, the trimmed tax code, name, address, the
    // rectification mark (BADEA's fiscal sheet), then nothing.
    const QStringList& h = campuri[0];
    EXPECT_EQ(h[0], QStringLiteral("0"));
    EXPECT_EQ(h[1], QStringLiteral("1234567"));
    EXPECT_EQ(h[2], QStringLiteral("FIRMA, TEST"));
    // The address, 105 characters, is cut to the 100 of its column.
    EXPECT_EQ(h[3], QStringLiteral("BUCURESTI, BUCURESTI, Lunga, nr 10, bl , sc , et , ap , cod 030167, tel "
                                   "0213456789, mail office@firma.ro")
                        .left(100));
    EXPECT_EQ(h[4], QStringLiteral("X"));
    for (int i = 5; i < 184; ++i)
        EXPECT_EQ(h[i], QString()) << i + 1;
    EXPECT_TRUE(linii[0].contains(QStringLiteral(",#X#,##,##,##,##,##,##,##,##,,,")));

    // Each employee's months and totals against the month rows of 2012:
    // a figure above 0 in decimal, empty for 0, negative or no row.
    for (size_t e = 1; e < campuri.size(); ++e) {
        const QStringList& c = campuri[e];
        const QString id = pg->scalar(QStringLiteral("select id from salarii0001.personal where cnp = $1"), {c[1]});
        ASSERT_FALSE(id.isEmpty()) << c[1].toStdString();
        const char* const col[5] = {"tb", "deducere", "altededuceri", "venitdebaza", "impozit"};
        for (int s = 0; s < 5; ++s) {
            for (int m = 1; m <= 12; ++m) {
                const QString v = pg->scalar(QStringLiteral("select coalesce(%1, 0) from salarii0001.salarizare "
                                                            "where idpers = %2 and luna = %3 and anul = 2012")
                                                 .arg(QLatin1String(col[s]), id).arg(m));
                EXPECT_EQ(c[119 + (m - 1) * 5 + s], v.toLongLong() > 0 ? v : QString())
                    << id.toStdString() << " " << col[s] << " " << m;
            }
            const QString t = pg->scalar(QStringLiteral("select coalesce(sum(%1), 0) from salarii0001.salarizare "
                                                        "where idpers = %2 and anul = 2012")
                                             .arg(QLatin1String(col[s]), id));
            EXPECT_EQ(c[119 + 60 + s], t.toLongLong() > 0 ? t : QString()) << id.toStdString() << " total " << col[s];
        }
    }
    // ALBU's line: tip 1, his dependants' codes and marks; BADEA's hiring
    // date; DUMA: type box 3 and eight dependants.
    EXPECT_EQ(campuri[1][0], QStringLiteral("1"));
    EXPECT_EQ(campuri[1][15], QStringLiteral("5000101000001"));
    EXPECT_EQ(campuri[1][15 + 13 + 6], QStringLiteral("X"));  // second dependant, June
    EXPECT_EQ(campuri[1][15 + 13 + 7], QString());             // July
    EXPECT_EQ(campuri[2][13], QStringLiteral("15/03/2012"));
    EXPECT_EQ(campuri[4][0], QStringLiteral("2"));
    EXPECT_EQ(campuri[4].mid(6, 7), (QStringList{"", "", "X", "", "", "", ""}));
    EXPECT_EQ(campuri[4][15 + 7 * 13], QStringLiteral("6000101000008"));
    // The long name cut to 70, the comma-below letters written as the code
    // page's cedilla letters; no field shifted.
    QString asteptat = (nume + u' ' + prenume).left(70);
    asteptat.replace(QChar(0x0218), QChar(0x015E)).replace(QChar(0x021A), QChar(0x0162));
    EXPECT_EQ(campuri[6][2], asteptat);
    EXPECT_TRUE(campuri[6][3].startsWith(QStringLiteral(", , str Str. Noua, nr 1, bl ")));
    // The closing message names the ninth dependant and the negative tax.
    const QString m = mesaje->Texts().last();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Salvare incheiata cu succes!"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("DUMA EVA")));
    EXPECT_TRUE(m.contains(QStringLiteral("Sume negative (scrise ca goale):\n") + nume));
    // ff holds what was written; dec210 is gone.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.ff"), QStringLiteral("7"));
    EXPECT_EQ(pg->scalar("select string_agg(tip::text, ',' order by id) from salarii0001.ff"),
              QStringLiteral("0,1,1,1,2,1,1"));
    EXPECT_FALSE(ExistaDec210());
}

TEST_F(FisaFiscala, YearFileCancelledOrFailedLeavesNoFileAndBlocksNothing)
{
    FaraGheorghe();
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    // Cancelled folder: ff refilled, no file, no message.
    SalveazaIn(dir.path(), false);
    EXPECT_FALSE(QFile::exists(fisier));
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.ff"), QStringLiteral("7"));

    // A run failing half way (DUMA's row refused by ff) keeps the earlier ff.
    pg->exec("update salarii0001.ff set denumire = 'VECHI' where tip = 0;"
             "alter table salarii0001.ff add constraint fara_doi check (tip <> 2) not valid");
    TBrowseForFolderDialog::DialogHook = [](QString&) {
        ADD_FAILURE() << "no folder after a failure";
        return false;
    };
    TApplication::Guard([&] { hub()->QuenorButtonClick(3); });
    EXPECT_TRUE(mesaje->Texts().last().contains(QStringLiteral("fara_doi")));
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(denumire) from salarii0001.ff where tip = 0"),
              QStringLiteral("1 VECHI"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.ff"), QStringLiteral("7"));
    EXPECT_FALSE(ExistaDec210());
    EXPECT_TRUE(hub()->QuenorButton[3]->isEnabled());

    // The next run goes through.
    pg->exec("alter table salarii0001.ff drop constraint fara_doi");
    SalveazaIn(dir.path());
    EXPECT_TRUE(QFile::exists(fisier));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.ff where denumire = 'VECHI'"), QStringLiteral("0"));
}

TEST_F(FisaFiscala, ADependantsCodeThatIsNotThirteenDigitsStopsTheFile)
{
    // ALBU ANA's second dependant. A comma would add a field to her line; a
    // "#" or a line break would be made a blank and a longer code cut: each
    // stops the file, naming her and the field, and ff stays as it was.
    FaraGheorghe();
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    pg->exec("insert into salarii0001.ff(tip, denumire) values (0, 'VECHI')");
    for (const char* cod : {"12,34", "5000101#00002", "50001010000021", "500010100000", "", "5000101\n000002"}) {
        pg->exec(QStringLiteral("update salarii0001.coasigurati set cnp = E'%1' where idpers = 1 and "
                                "startintretinere = '2011-03-01'")
                     .arg(QString::fromLatin1(cod)));
        SalveazaRefuzat();
        ASSERT_EQ(mesaje->Texts().size(), 1) << cod;
        const QString m = mesaje->Texts()[0];
        EXPECT_TRUE(m.startsWith(QStringLiteral("Fisierul fiscal nu a fost scris."))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("ALBU ANA - campul cnp_2 (persoana in intretinere 2): "))) << m.toStdString();
        // A code that is not there is said missing, never shown as "".
        if (QByteArray(cod).isEmpty()) {
            EXPECT_TRUE(m.endsWith(QStringLiteral("(persoana in intretinere 2): lipseste"))) << m.toStdString();
        }
        EXPECT_FALSE(QFile::exists(fisier)) << cod;
        EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(denumire) from salarii0001.ff"), QStringLiteral("1 VECHI"))
            << cod;
    }

    // With the code whole again the file is written, every line of 184
    // fields (a reader of the layout's own) and of 183 commas outside "#".
    pg->exec("update salarii0001.coasigurati set cnp = '5000101000002' where idpers = 1 and "
             "startintretinere = '2011-03-01'");
    mesaje = std::make_unique<MessageScript>();
    SalveazaIn(dir.path());
    QFile f(fisier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> inregistrari = f.readAll().split('\n');
    int linii = 0;
    for (int i = 0; i + 1 < inregistrari.size(); i += 2, ++linii) {
        bool ok = false;
        const QString l = QString::fromUtf8(
            ConvertBytes(inregistrari[i], QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok));
        EXPECT_EQ(CitesteLinie(l).size(), 184) << l.toStdString();
        int virgule = 0;
        bool intreDiezi = false;
        for (QChar c : l) {
            if (c == u'#')
                intreDiezi = !intreDiezi;
            else if (c == u',' && !intreDiezi)
                ++virgule;
        }
        EXPECT_EQ(virgule, 183) << l.toStdString();
    }
    EXPECT_EQ(linii, 7);
}

// Two sheets of one code under two names are two persons typed with one
// code: the clerk is told, by both names, before ff or the file change. The
// same code under the same name (blanks and letter case aside) is one
// person's two sheets, as typed; a blank after a code is no other code.
TEST_F(FisaFiscala, OneCodeUnderTwoNamesStopsTheFileNamingBoth)
{
    FaraGheorghe();
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    pg->exec("insert into salarii0001.ff(tip, denumire) values (0, 'VECHI')");
    pg->exec("update salarii0001.personal set cnp = '1800101226709 ' where id = 2");
    SalveazaRefuzat();
    EXPECT_EQ(mesaje->Texts(),
              QStringList{QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc campului "
                                         "lor:\nBADEA ION - campul cod: CNP-ul 1800101226709 este si al lui ALBU ANA, "
                                         "cu alt nume")});
    EXPECT_FALSE(QFile::exists(fisier));
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(denumire) from salarii0001.ff"), QStringLiteral("1 VECHI"));

    // BADEA renamed as ALBU is typed otherwise: one person, two sheets.
    pg->exec("update salarii0001.personal set nume = 'Albu', prenume = ' ana' where id = 2");
    mesaje = std::make_unique<MessageScript>();
    SalveazaIn(dir.path());
    ASSERT_TRUE(QFile::exists(fisier)) << mesaje->Texts().join(u'\n').toStdString();
    bool ok = false;
    const QString text = QString::fromUtf8(ConvertBytes(testsupport::ReadFile(fisier), QStringLiteral("UTF-8"),
                                                        QStringLiteral("WINDOWS-1250"), &ok));
    ASSERT_TRUE(ok);
    // The header, then both sheets with the code without its blank.
    EXPECT_EQ(text.count(QStringLiteral(",1800101226709,")), 2) << text.toStdString();
}

TEST_F(FisaFiscala, EveryTextThatWouldBreakItsHashFieldStopsTheFile)
{
    // A name or an address between "#": a "#" would end the field, a line
    // end of any kind the record, a tab or another control character or a
    // letter Windows-1250 lacks would be misread. Each is refused by person
    // (or the company) and field; ff and the folder stay as they were.
    FaraGheorghe();
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    pg->exec("insert into salarii0001.ff(tip, denumire) values (0, 'VECHI')");
    std::vector<ValoareOstila> ostile = ValoriOstileDinBaza();
    ostile.push_back({"hash", QStringLiteral("ION #2"), QStringLiteral("contine \"#\", separatorul fisierului")});
    int refuzuri = 0;
    PentruFiecareValoare(
        *pg,
        {{"update salarii0001.personal set prenume = $1 where id = 1", "ALBU %1 - campul denumire: ",
          "update salarii0001.personal set prenume = 'ANA' where id = 1"},
         {"update salarii0001.personal set strada = $1 where id = 1", "ALBU ANA - campul adresa: ",
          "update salarii0001.personal set strada = 'Pipera' where id = 1"},
         {"update scheme_salarii set numefirma = $1 where nume = 'salarii0001'", "firma - campul denumire: ",
          "update scheme_salarii set numefirma = 'FIRMA, TEST' where nume = 'salarii0001'"}},
        ostile, [&](const CampOstil& c, const ValoareOstila& o) {
            dm->tMonitor->Refresh();
            Firma("salarii0001");
            SalveazaRefuzat();
            EXPECT_EQ(mesaje->Texts(),
                      QStringList{QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc campului "
                                                 "lor:\n") + c.Cine(o.valoare) + o.motiv})
                << c.sql << " " << o.ce;
            refuzuri += int(mesaje->Texts().size());
            EXPECT_FALSE(QFile::exists(fisier)) << o.ce;
            EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(denumire) from salarii0001.ff"),
                      QStringLiteral("1 VECHI"))
                << o.ce;
        });
    EXPECT_EQ(refuzuri, 3 * int(ostile.size()));
}

TEST_F(FisaFiscala, ACompanyTaxCodeThatIsNotANumberIsRefused)
{
    pg->exec("update scheme_salarii set cui = 'RO1234567' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    Firma("salarii0001");
    TBrowseForFolderDialog::DialogHook = [](QString&) {
        ADD_FAILURE() << "no folder expected";
        return false;
    };
    hub()->QuenorButtonClick(3);
    EXPECT_EQ(mesaje->Texts(),
              QStringList{"Codul fiscal al firmei (\"RO1234567\") trebuie sa fie numeric (cel mult 13 cifre)!"});
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.ff"), QStringLiteral("0"));
}

// A filed person whose sheet the file cannot hold stops the whole file,
// named as the one rule words it, whatever the fault: a code of another
// length, a missing one ("lipseste", not "nu are 13 cifre"), one with a mark
// no reader sees (named, never shown raw), a missing name, an invisible
// character in the name. Once the first four left the person out and wrote
// the others' file; ff and the folder stay as they were.
TEST_F(FisaFiscala, APersonTheFileCannotHoldStopsItNamedByTheOneRule)
{
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    pg->exec("insert into salarii0001.ff(tip, denumire) values (0, 'VECHI')");
    const struct {
        const char* ce;
        const char* sql;
        QString linie;
    } cazuri[] = {
        {"12 cifre", "select 1", QStringLiteral("GHEORGHE IOANA - campul cod: \"29007\" nu are 13 cifre")},
        {"CNP gol", "update salarii0001.personal set cnp = '' where id = 7",
         QStringLiteral("GHEORGHE IOANA - campul cod: lipseste")},
        {"semn de la dreapta la stanga in CNP",
         "update salarii0001.personal set cnp = E'2900707\u200F123452' where id = 7",
         QStringLiteral("GHEORGHE IOANA - campul cod: contine un caracter invizibil (U+200F)")},
        {"nume din blancuri",
         "update salarii0001.personal set cnp = '2900717123452', nume = ' ', prenume = E'\u00A0' where id = 7",
         QStringLiteral("CNP 2900717123452 - campul nume: lipseste\nCNP 2900717123452 - campul prenume: lipseste")},
        {"semn de la dreapta la stanga in nume",
         "update salarii0001.personal set cnp = '2900717123452', prenume = E'IOANA\u200F' where id = 7",
         QStringLiteral("GHEORGHE IOANA - campul denumire: contine un caracter invizibil (U+200F)")},
    };
    for (const auto& c : cazuri) {
        pg->exec(c.sql);
        SalveazaRefuzat();
        EXPECT_EQ(mesaje->Texts(),
                  QStringList{QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc campului "
                                             "lor:\n") + c.linie})
            << c.ce;
        EXPECT_FALSE(QFile::exists(fisier)) << c.ce;
        EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(denumire) from salarii0001.ff"), QStringLiteral("1 VECHI"))
            << c.ce;
        pg->exec("update salarii0001.personal set cnp = '29007', nume = 'GHEORGHE', prenume = 'IOANA' where id = 7");
    }
}

TEST_F(FisaFiscala, FiecareCazAlPersoaneiInFisierulAnual)
{
    // The person's table in ALBU ANA (and BADEA ION for the second person):
    // a code the files refuse or a blank name stops the file, as a
    // character no reader sees or Windows-1250 lacks does, naming the person
    // and the field as the one rule words it; decomposed letters are
    // written composed, read back by iconv and the layout's own reader.
    FaraGheorghe();
    QTemporaryDir dir;
    const QString fisier = QDir(dir.path()).filePath(QStringLiteral("210_2012_1234567.txt"));
    int cazuri = 0;
    for (const CazPersoana& c : CazuriPersoana()) {
        ++cazuri;
        const bool cnp = c.camp == CazPersoana::Camp::Cnp;
        pg->scalar(cnp ? "update salarii0001.personal set cnp = $1 where id = 1"
                       : "update salarii0001.personal set prenume = $1 where id = 1",
                   {c.valoare});
        if (c.doi)
            pg->scalar("update salarii0001.personal set cnp = $1 where id = 2", {c.valoare});
        QFile::remove(fisier);
        if (cnp || c.motiv == u"lipseste") {
            SalveazaRefuzat();
            QString asteptat = QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc campului "
                                              "lor:\n") +
                               (cnp ? QStringLiteral("ALBU ANA - campul cod: ") : QStringLiteral("ALBU - campul prenume: ")) +
                               c.motiv;
            if (c.doi)
                asteptat += QStringLiteral("\nBADEA ION - campul cod: ") + c.motiv;
            EXPECT_EQ(mesaje->Texts(), QStringList{asteptat}) << c.ce;
            EXPECT_FALSE(QFile::exists(fisier)) << c.ce;
        } else if (!c.motiv.isEmpty()) {
            SalveazaRefuzat();
            EXPECT_EQ(mesaje->Texts(),
                      QStringList{QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc "
                                                 "campului lor:\nALBU %1 - campul denumire: %2")
                                      .arg(NumeInMesaj(c.valoare), c.motiv)})
                << c.ce;
            EXPECT_FALSE(QFile::exists(fisier)) << c.ce;
        } else {
            mesaje = std::make_unique<MessageScript>();
            SalveazaIn(dir.path());
            bool ok = false;
            const QString text = QString::fromUtf8(
                ConvertBytes(testsupport::ReadFile(fisier), QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok));
            ASSERT_TRUE(ok);
            // Windows-1250 has the cedilla letters for the comma-below ones.
            const QString scris = QStringLiteral("ALBU ") + QString(c.scris)
                                                                .replace(QChar(0x0218), QChar(0x015E))
                                                                .replace(QChar(0x021A), QChar(0x0162));
            bool gasit = false;
            for (const QString& l : text.split(QStringLiteral("\n\r\n"), Qt::SkipEmptyParts))
                gasit = gasit || CitesteLinie(l).value(2) == scris;
            EXPECT_TRUE(gasit) << c.ce << " " << text.left(400).toStdString();
        }
        pg->exec("update salarii0001.personal set cnp = '1800101226709', prenume = 'ANA' where id = 1");
        pg->exec("update salarii0001.personal set cnp = '1790202123457' where id = 2");
    }
    EXPECT_EQ(cazuri, int(CazuriPersoana().size()));
}
