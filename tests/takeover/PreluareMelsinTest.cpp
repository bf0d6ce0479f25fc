// The Melsin ("SALARII") takeover through its window: bonus types and
// their slots, card accounts, person bonuses, civil agreements, the
// default places, and a key that matches nothing.
#include "PreluariDb.h"

using namespace fisierdos;

namespace {

// February 2010. Sections 1 ATELIER (kind 0 -> tip 1), 2 PASIV (kind 5 ->
// tip 0), 7 CONVENTII (kind 7: civil agreements).
//   201 O'NEIL Ştefan  ATELIER, bank code 9, four bonus slots
//   202 BRAN ION       ATELIER, bank code 9, one-letter county and locality
//   203 PASIV PAUL     PASIV, locality "Craiova", no card
//   204 D'ANGELO ANA   agreement, 1500 lei
//   205 REFUZAT        agreement the database refuses
//   206                ATELIER, no ff1.sat record
fisierdos::Firma FirmaMelsin()
{
    fisierdos::Firma f;
    f.nume = "SC MELSIN SA";
    f.luna = 2;
    f.anul = 2010;
    f.cui = " RO999 ";
    f.localitate = "IASI";
    f.judet = "IASI";
    f.etajOctet = 0;
    f.apOctet = 12;
    f.caen = " 7020";  // not trimmed: not found
    f.case_ = {CasaDos("IS", "CAS IASI")};
    f.cuBanci = false;
    f.ziPlata = 15;
    f.lunaPlata = 2;
    f.sectii = {{1, "ATELIER", 0}, {2, "PASIV", 5}, {7, "CONVENTII", 7}};
    f.sporuri = {{"SPOR NOAPTE", true}, {"AB", true}, {"", false}, {"SPOR TOXIC", false}};
    for (int i = 1; i <= 18; ++i)
        f.sporuri.push_back({QStringLiteral("SPOR %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1(), false});

    Angajat a;
    a.sectie = 1;
    a.marca = 201;
    a.cheie = 7001;
    a.functie = "SUDOR";
    a.orePeZi = 6.5f;
    a.casa = 0;
    a.pensionar = true;
    a.functieBaza = false;
    a.indcs = 3;
    a.tarifar = 3000;
    a.orelucrate = 160;
    a.orenemotivate = 255;
    a.zileco = 1;
    a.zilecfs = 200;
    a.primabruta = 10;
    a.primaneta = 8;
    a.avans = 700;
    a.oresup1 = 1;
    a.salbrut = 3100;
    a.sumaCml = 120;
    a.cassd = 77;
    a.cassv = 88;
    a.nume = "O'NEIL";
    a.prenume = Cp852("Ştefan");
    a.cnp = 1700101000011.0;
    a.localitate = "IASI";
    a.judet = "IASI";
    a.sector = 2;
    a.handicap = 200;
    a.angajare = "05.11.1998";
    a.plecare = "15.06.0000";
    a.luni[0] = {1000, 800, 100, 700, 112, 5};
    a.luni[1] = {7777, 7777, 7777, 7777, 7777, 7777};
    a.bazacm[0] = 999.9;
    a.lunaB[0] = 1;
    a.anulB[0] = 2010;
    a.zl[0] = 21;
    a.zc[0] = 2;
    a.bazaco[0] = 450.7;
    a.zco[0] = 4;
    a.banca = 9;
    a.simbol = "RO12INGB";
    a.cont = "0001";
    f.angajati.push_back(a);

    Angajat b;
    b.sectie = 1;
    b.marca = 202;
    b.cheie = 7002;
    b.functie = "sudor";
    b.nume = "BRAN";
    b.prenume = "ION";
    b.judet = "X";
    b.localitate = "Y";
    b.banca = 9;
    b.simbol = "RO34INGB";
    f.angajati.push_back(b);

    Angajat c;
    c.sectie = 2;
    c.marca = 203;
    c.cheie = 7003;
    c.nume = "PASIV";
    c.prenume = "PAUL";
    c.judet = "IASI";
    c.localitate = "Craiova";
    f.angajati.push_back(c);

    Angajat d;
    d.sectie = 7;
    d.marca = 204;
    d.cheie = 7004;
    d.nume = "D'ANGELO";
    d.prenume = "ANA";
    d.cnp = 2900101000022.0;
    d.angajare = "07.11.2003";
    d.ddaSomaj = 1;
    d.ddaPensie = 0;
    d.ddaSanatate = 1;
    d.ddaImpozit = -1;
    d.tarifar = 1500;
    f.angajati.push_back(d);

    Angajat e;
    e.sectie = 7;
    e.marca = 205;
    e.cheie = 7005;
    e.nume = "REFUZAT";
    f.angajati.push_back(e);

    Angajat g;
    g.sectie = 1;
    g.marca = 206;
    g.cheie = 7006;
    g.faraFf1 = true;
    f.angajati.push_back(g);

    SporuriPersoana s;
    s.cheie = 7001;
    s.procent[0] = 12.7f;   // -> 12
    s.suma[1] = 150;        // percentage 0, amount 150
    s.procent[18] = 5.0f;   // Sp. conducere
    s.procent[19] = -3.5f;  // Sp. vechime, -> -3
    f.sporuriPersoane = {s};

    Intretinut i;
    i.cheie = 7001;
    i.nume = "O'NEIL";
    i.prenume = "MIC";
    i.judet = "I";
    i.localitate = "IASI";
    i.tip = 2;
    i.start = "01.02.2010";
    i.luni[1] = 1.0f;
    f.intretinuti = {i};
    return f;
}

}  // namespace

class Melsin : public PreluariDb {
protected:
    void Ruleaza(int sporuri = mrOk)
    {
        Dosar(dosar.path());
        mesaje->Answer(mrOk).Answer(mrOk).Answer(sporuri);
        Tasta(QKeySequence(Qt::Key_2));
    }
};

TEST_F(Melsin, TheCompanyIsRebuiltWithBonusesCardsAndAgreements)
{
    ScrieMelsin(dosar.path(), FirmaMelsin());
    pg->exec("update scheme_salarii set b1 = 'VECHE' where nume = 'salarii0001';"
             "insert into salarii0001.banci(denumire, tip_raportare) values ('i.n.g.', 1);"
             "insert into salarii0001.localitati(nume) values ('STERSA');"
             "alter table salarii0001.dda add constraint refuzat check (nume <> 'REFUZAT')");
    Ruleaza();

    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 7) << texte.join("\n").toStdString();
    EXPECT_EQ(texte[0], "Doriti PRELUAREA datelor din MELSIN - Brevanta (DOS)?");
    EXPECT_EQ(texte[2], "Dorit preluare sporuri (doar din SPORURI MULTIPLE)?");
    EXPECT_EQ(texte[3], QString("Nu pot deschide %1/banci.sat !").arg(dosar.path()));
    // The employee left out, named before anything changed (answered OK).
    EXPECT_EQ(texte[4], "Urmatorii salariati nu vor fi preluati:\nMarca 206 (inregistrarea 6 din personal.sat): ff1.sat "
                        "nu are nicio inregistrare cu cheia 7006.\nContinuati preluarea?");
    // What the end tells: three employees (201, 202, 203), one agreement
    // of two (205's refused).
    EXPECT_TRUE(texte[5].startsWith("Preluarea s-a incheiat. Au fost preluati 3 salariati, 1 conventii civile, "))
        << texte[5].toStdString();
    for (const char* t : {"Sporul \"SPOR 17\" nu a fost preluat", "Sporul \"SPOR 18\" nu a fost preluat", "Marca 206",
                          "O'NEIL Ştefan (marca 201): data plecarii \"15.06.0000\"", "Eroare la REFUZAT"})
        EXPECT_TRUE(texte[5].contains(QString::fromUtf8(t))) << t << "\n" << texte[5].toStdString();
    EXPECT_EQ(texte[6], "Aplicatia trebuie repornita.");
    EXPECT_EQ(sfarsit, 1);

    // The company row from firma.sat: bytes 0 and 12 as texts; banks untouched
    // (no banci.sat); payday month 2 is the open month.
    EXPECT_EQ(Rand("select numefirma, luna, anul, cui, localitate, etaj, apartament, b1, ziualichidarii, lichidareainluna "
                   "from scheme_salarii where nume = 'salarii0001'"),
              (QStringList{"SC MELSIN SA", "2", "2010", "RO999", "IASI", "0", "12", "VECHE", "15", "t"}));

    // Bonus types: the 2-letter and empty names skipped, 18 slots from the
    // file (SPOR 17 and 18 left out), the two fixed ones last.
    const QList<QStringList> sporuri = pg->rows("select denumire, permanent, intralaco, innouabaza from salarii0001.sporuri order by id");
    ASSERT_EQ(sporuri.size(), 20);
    EXPECT_EQ(sporuri[0], (QStringList{"SPOR NOAPTE", "t", "t", "f"}));
    EXPECT_EQ(sporuri[1], (QStringList{"SPOR TOXIC", "f", "t", "f"}));
    EXPECT_EQ(sporuri[17][0], "SPOR 16");
    EXPECT_EQ(sporuri[18], (QStringList{"Sp. conducere", "t", "t", "f"}));
    EXPECT_EQ(sporuri[19], (QStringList{"Sp. vechime", "f", "t", "f"}));
    // 201's slots: 12.7 -> 12; 0 with 150; slot 2 empty; 5 and -3.5 -> -3.
    EXPECT_EQ(pg->rows("select s.denumire, ps.procent::int, ps.suma, ps.luna, ps.anul from salarii0001.persoanesporuri ps "
                       "join salarii0001.sporuri s on s.id = ps.idspor order by ps.id"),
              (QList<QStringList>{{"SPOR NOAPTE", "12", "0", "2", "2010"},
                                  {"SPOR TOXIC", "0", "150", "2", "2010"},
                                  {"Sp. conducere", "5", "0", "2", "2010"},
                                  {"Sp. vechime", "-3", "0", "2", "2010"}}));

    // Sections; the agreement people are not employees.
    EXPECT_EQ(pg->rows("select denumire, tip from salarii0001.sectii order by id"),
              (QList<QStringList>{{"ATELIER", "1"}, {"PASIV", "0"}, {"CONVENTII", "1"}}));
    EXPECT_EQ(pg->rows("select p.marca, p.nume, p.prenume, p.functia, p.orepezi::int, p.pensionar, p.arefunctiedebaza, "
                       "p.indcs, p.handicapat, p.sector, coalesce(p.dataangajarii::text, '-'), "
                       "coalesce(p.dataplecarii::text, '-'), coalesce(l.nume, '-'), c.abreviere "
                       "from salarii0001.personal p left join salarii0001.localitati l on l.id = p.idlocalitate "
                       "left join salarii0001.casesanatate c on c.id = p.idcasaasigurari order by p.marca"),
              (QList<QStringList>{
                  {"201", "O'NEIL", "Ştefan", "SUDOR", "6", "t", "f", "3", "t", "2", "1998-11-05", "-", "IASI", "IS"},
                  {"202", "BRAN", "ION", "sudor", "8", "f", "t", "0", "f", "0", "-", "-", "-", "IS"},
                  {"203", "PASIV", "PAUL", "", "8", "f", "t", "0", "f", "0", "-", "-", "Craiova", "IS"}}));
    EXPECT_EQ(Q("select count(*) from salarii0001.functii where lower(denumire) = 'sudor'"), "1");
    // The wipe took the localities; "Craiova" stands under the first county
    // by name, IASI under its county; "X" and "Y" were never added.
    EXPECT_EQ(Q("select count(*) from salarii0001.localitati where nume in ('STERSA', 'X', 'Y')"), "0");
    EXPECT_EQ(Q("select count(*) from salarii0001.judete where nume in ('X', 'Dolj')"), "0");
    EXPECT_EQ(Q("select count(*) from salarii0001.localitati where nume = 'Craiova' and "
                "idjudet = (select id from salarii0001.judete order by nume, id limit 1)"),
              "1");

    // February's row of 201: 255 unsigned, 200 signed is -56; January's figures.
    EXPECT_EQ(Rand("select s.tarifar, s.orelucrate, s.orenemotivate, s.zileco, s.zilecfs, s.primabruta, s.primaneta, "
                   "s.avans, s.oresup1, s.oresup2, s.cassperantd, s.cassperantv, s.salbrut, s.suma_cml "
                   "from salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers "
                   "where p.marca = '201' and s.luna = 2"),
              (QStringList{"3000", "160", "255", "1", "-56", "10", "8", "700", "1", "0", "77", "88", "3100", "120"}));
    EXPECT_EQ(pg->rows("select s.luna, s.tb, s.venitnet, s.deducere, s.venitdebaza, s.impozit, s.altededuceri "
                       "from salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers "
                       "where p.marca = '201' and s.luna <> 2"),
              (QList<QStringList>{{"1", "1000", "800", "100", "700", "112", "5"}}));
    // Leave bases from xpersona.sat: 999.9 -> 999, 450.7 -> 450.
    EXPECT_EQ(Rand("select b.bazacm1, b.luna1, b.anul1, b.zl1, b.zc1, b.bazaco1, b.zco1 from salarii0001.bazacalcul b "
                   "join salarii0001.personal p on p.id = b.idpers where p.marca = '201'"),
              (QStringList{"999", "1", "2010", "21", "2", "450", "4"}));

    // Code 9 is I.N.G.: the bank already there in small letters serves both.
    EXPECT_EQ(pg->rows("select p.marca, b.denumire, c.simbol, c.nr_cont, c.luna, c.anul from salarii0001.conturilabanci c "
                       "join salarii0001.personal p on p.id = c.idpers join salarii0001.banci b on b.id = c.idbanca "
                       "order by p.marca"),
              (QList<QStringList>{{"201", "i.n.g.", "RO12INGB", "0001", "2", "2010"},
                                  {"202", "i.n.g.", "RO34INGB", "", "2", "2010"}}));
    EXPECT_EQ(Q("select count(*) from salarii0001.banci"), "1");

    // The agreement: a tax word of -1 gives 16, health byte 1 gives false;
    // 07.11.2003 is the 7th of November; its income of February.
    EXPECT_EQ(pg->rows("select d.nume, d.prenume, d.cnp, d.platestesomaj, d.platestepensie, d.platestesanatate, "
                       "d.procentimpozit, d.deducere, d.tip, d.dataangajarii, s.luna, s.anul, s.zile, s.venit "
                       "from salarii0001.dda d join salarii0001.sdda s on s.idpers = d.id"),
              (QList<QStringList>{{"D'ANGELO", "ANA", "2900101000022", "t", "f", "f", "16", "0", "1", "2003-11-07",
                                   "2", "2010", "1", "1500"}}));

    // The dependant: a one-letter county is not looked up; the locality is.
    EXPECT_EQ(Rand("select c.nume, c.prenume, c.tip, c.startintretinere, c.esteinintretinere, l.nume "
                   "from salarii0001.coasigurati c join salarii0001.localitati l on l.id = c.idlocalitate"),
              (QStringList{"O'NEIL", "MIC", "2", "2010-02-01", "t", "IASI"}));

    // The untrimmed activity code is not in the list: no code for the month.
    EXPECT_EQ(Q("select coalesce(caen, '-') from salarii0001.parametri where luna = 2 and anul = 2010"), "-");
}

TEST_F(Melsin, WithoutBonusesNoBonusTypeAndNoBonusFileIsNeeded)
{
    fisierdos::Firma f = FirmaMelsin();
    ScrieMelsin(dosar.path(), f);
    QFile::remove(QDir(dosar.path()).filePath("sporuri.sat"));
    QFile::remove(QDir(dosar.path()).filePath("persspor.sat"));
    Ruleaza(mrCancel);
    EXPECT_EQ(sfarsit, 1);
    EXPECT_EQ(Q("select count(*) from salarii0001.sporuri"), "0");
    EXPECT_EQ(Q("select count(*) from salarii0001.persoanesporuri"), "0");
    EXPECT_EQ(Q("select count(*) from salarii0001.personal"), "3");
}

TEST_F(Melsin, ABonusFileMissingWhenBonusesAreAskedStopsBeforeTheWipe)
{
    ScrieMelsin(dosar.path(), FirmaMelsin());
    QFile::remove(QDir(dosar.path()).filePath("persspor.sat"));
    const QByteArray inainte = Copie();
    Ruleaza();
    EXPECT_EQ(mesaje->Texts().last(), QString("Nu pot deschide %1/persspor.sat !").arg(dosar.path()));
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);
}

// The agreement step reads no house: an agreement person's house byte past
// codcase.sat stops nothing. A bank code beyond the program's banks makes
// no bank without a name: the account is taken without a bank and the
// clerk told to choose it.
TEST_F(Melsin, AnAgreementsHouseIsNotReadAndAnUnknownBankMakesNoNamelessBank)
{
    fisierdos::Firma f = FirmaMelsin();
    f.angajati[3].casa = 5;   // D'ANGELO, agreement; codcase.sat has one record
    f.angajati[1].banca = 13;  // BRAN
    ScrieMelsin(dosar.path(), f);
    Ruleaza();
    EXPECT_EQ(sfarsit, 1) << mesaje->Texts().join(u'\n').toStdString();
    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 7) << texte.join("\n").toStdString();
    EXPECT_TRUE(texte[5].split(u'\n').contains(QStringLiteral(
        "Marca 202: banca cu codul 13 din xpersona.sat nu este cunoscuta; contul de card a fost preluat fara banca, "
        "alegeti-o.")))
        << texte[5].toStdString();
    EXPECT_EQ(pg->rows("select p.marca, coalesce(b.denumire, '-'), c.simbol from salarii0001.conturilabanci c "
                       "join salarii0001.personal p on p.id = c.idpers left join salarii0001.banci b on b.id = c.idbanca "
                       "order by p.marca"),
              (QList<QStringList>{{"201", "I.N.G.", "RO12INGB"}, {"202", "-", "RO34INGB"}}));
    EXPECT_EQ(Q("select count(*) from salarii0001.banci where coalesce(trim(denumire), '') = ''"), "0");
    EXPECT_EQ(Q("select string_agg(nume, ',' order by id) from salarii0001.dda"), "D'ANGELO,REFUZAT");
}
