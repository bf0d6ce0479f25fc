// The KELBO takeover through its window: the questions, the folder, the
// rebuilt company checked table by table against the fixture's figures,
// and the runs that stop before anything changes.
#include "PreluariDb.h"

#include "shell/PreluareInCurs.h"

#include <QTimer>
#include <sys/stat.h>

using namespace fisierdos;

namespace {

// A small KELBO company of March 2009 (3 at 174, 2009 at 170).
//   sections: 1 PRODUCTIE (kind 0 -> tip 1), 2 IMPOZIT10 (kind 5 -> tip 2,
//             impozit10), 3 PASIVI (kind 4 -> tip 0)
//   houses:   DJ (seat), a record without abbreviation, MB
//   people:   101 D'ARCY STEFANITA (section 1, house slot 2 = MB),
//             102 POP ION (section 1, house slot 25 -> 0 = DJ),
//             103 IONESCU ANA (section 2, house slot 1 = empty -> 1),
//             104 (section 9: no such section, not taken),
//             105 (section 3, no ff1.sat record: passed over and named)
//   dependants: two of 101, one of nobody (key 9999), one of 102, one of
//               104 and one of 105 (neither taken).
fisierdos::Firma FirmaKelbo()
{
    fisierdos::Firma f;
    f.nume = "SC TEST SRL";
    f.luna = 3;
    f.anul = 2009;
    f.localitate = "CRAIOVA";
    f.judet = "DOLJ";
    f.cui = "  RO123  ";
    f.strada = "UNIRII";
    f.nr = "5";
    f.bloc = "A1";
    f.scara = "2";
    f.ap = "7";
    f.registru = "J16/1/2000";
    f.telefon = "0251";
    f.etaj = "3";
    f.email = "a@b.ro";
    f.caen = "7020";
    f.case_ = {CasaDos("DJ", "CAS DOLJ", "CRAIOVA"), CasaDos("", "FARA COD"), CasaDos("MB", "CAS MUNICIPIU", "BUCURESTI")};
    f.banci = {"BCR", "CRAIOVA", "RO49RNCB0001", "BRD", "", "RO02BRDE", "", "", ""};
    f.ziPlata = 12;
    f.lunaPlata = 4;  // not the open month 3
    f.sectii = {{1, "PRODUCTIE", 0}, {2, "IMPOZIT10", 5}, {3, "PASIVI", 4}};

    Angajat a;
    a.sectie = 1;
    a.marca = 101;
    a.cheie = 5001;
    a.functie = "STRUNGAR";
    a.casa = 2;
    a.orePeZi = 7.99f;
    a.indcs = 200;
    a.tarifar = 2100;
    a.orelucrate = 168;
    a.orenemotivate = -1;  // FFFF
    a.zileco = 2;
    a.zilecfs = 200;
    a.primabruta = 300;
    a.primaneta = 250;
    a.avans = 500;
    a.oresup1 = 4;
    a.oresup2 = 2;
    a.cassd = 55;
    a.cassv = 66;
    a.nume = "D'ARCY";
    a.prenume = Cp852("ŞTEFĂNIŢĂ");
    a.cnp = 1790202123457.0;
    a.seria = "DX";
    a.numarul = "123456";
    a.localitate = "CRAIOVA";
    a.judet = "DOLJ";
    a.strada = "LUNGA";
    a.nr = "10";
    a.bloc = "B2";
    a.scara = "1";
    a.etaj = "4";
    a.ap = "12";
    a.sector = '3';
    a.angajare = "05.11.1998";
    a.codPostal = "200100";
    a.handicap = 200;  // -56 as a signed byte: no handicap
    a.luni[0] = {2000, 1500, 250, 1250, 200, 0};
    a.luni[1] = {2100, 1600, 250, 1350, 216, 0};
    a.luni[2] = {9999, 9999, 9999, 9999, 9999, 0};  // the takeover month: not an earlier one
    a.bazacm[0] = 1234.99;
    a.bazacm[1] = -7.8;
    a.lunaB[0] = 1;
    a.anulB[0] = 2009;
    a.zl[0] = 20;
    a.zc[0] = 3;
    a.bazaco[0] = 800;
    a.zco[0] = 5;
    f.angajati.push_back(a);

    Angajat b;
    b.sectie = 1;
    b.marca = 102;
    b.cheie = 5002;
    b.functie = "strungar";  // the same job title, in other letters
    b.casa = 25;
    b.nume = "POP";
    b.prenume = "ION";
    b.cnp = 1800101000001.0;
    b.localitate = "CRAIOVA";
    b.judet = "DOLJ";
    b.angajare = "31.02.2005";
    b.plecare = "15.06.0000";
    f.angajati.push_back(b);

    Angajat c;
    c.sectie = 2;
    c.marca = 103;
    c.cheie = 5003;
    c.functie = "CONTABIL";
    c.casa = 1;
    c.nume = "IONESCU";
    c.prenume = "ANA";
    c.cnp = 2850303000003.0;
    c.localitate = "BAILESTI";
    c.judet = "DOLJ";
    c.angajare = "00.06.2005";
    f.angajati.push_back(c);

    Angajat d;
    d.sectie = 9;
    d.marca = 104;
    d.cheie = 5004;
    d.nume = "FARA";
    d.prenume = "SECTIE";
    f.angajati.push_back(d);

    Angajat e;
    e.sectie = 3;
    e.marca = 105;
    e.cheie = 5005;
    e.faraFf1 = true;
    f.angajati.push_back(e);

    Intretinut i1;
    i1.cheie = 5001;
    i1.nume = "D'ARCY";
    i1.prenume = "MIHAI";
    i1.cnp = 5100101000002.0;
    i1.start = "15.03.2005";
    i1.localitate = "CRAIOVA";
    i1.judet = "DOLJ";
    i1.strada = "LUNGA";
    i1.raportat = 0;
    i1.tip = 1;
    i1.luni[2] = 1.0f;  // March
    Intretinut i2;
    i2.cheie = 5001;
    i2.nume = "D'ARCY";
    i2.prenume = "ELENA";
    i2.start = "31.02.2005";
    i2.raportat = 1;
    i2.tip = 0;
    i2.luni.fill(1.0f);
    i2.luni[2] = 0.0f;
    Intretinut i3;
    i3.cheie = 9999;
    i3.nume = "NIMENI";
    Intretinut i4;
    i4.cheie = 5002;
    i4.nume = "POP";
    i4.prenume = "DAN";
    i4.tip = 4;
    i4.start = "15/03/2005";
    // Of an employee not taken (no such section), of one without ff1.sat.
    Intretinut i5;
    i5.cheie = 5004;
    i5.nume = "FIU";
    i5.prenume = "FARA";
    Intretinut i6;
    i6.cheie = 5005;
    i6.nume = "FIU";
    i6.prenume = "NIMANUI";
    f.intretinuti = {i1, i2, i3, i4, i5, i6};
    return f;
}

}  // namespace

class Kelbo : public PreluariDb {
protected:
    // Key 1 with both questions answered OK and the folder chosen.
    void Ruleaza()
    {
        Dosar(dosar.path());
        mesaje->Answer(mrOk).Answer(mrOk);
        Tasta(QKeySequence(Qt::Key_1));
    }
};

TEST_F(Kelbo, TheCompanyIsRebuiltFromItsFolder)
{
    ScrieKelbo(dosar.path(), FirmaKelbo());
    Ruleaza();

    // The questions, the employees left out (asked, answered OK), the
    // summary (what was taken, the employees left out, the three impossible
    // dates), the restart notice; then the end.
    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 5) << texte.join("\n").toStdString();
    EXPECT_EQ(texte[0], "Doriti PRELUAREA datelor din KELBO - Brevanta (DOS)?");
    EXPECT_EQ(texte[1], "Se vor sterge datele din schema curenta !!!");
    EXPECT_EQ(texte[2], "Urmatorii salariati nu vor fi preluati:\n"
                        "Marca 104 (inregistrarea 4 din personal.sat): sectia cu codul 9 nu este in sectie.sat.\n"
                        "Marca 105 (inregistrarea 5 din personal.sat): ff1.sat nu are nicio inregistrare cu cheia 5005.\n"
                        "Continuati preluarea?");
    EXPECT_TRUE(texte[3].startsWith("Preluarea s-a incheiat. Au fost preluati 3 salariati, 0 conventii civile, 3 "
                                    "intretinuti si 2 case de asigurari.\nDe verificat:\nMarca 104"))
        << texte[3].toStdString();
    EXPECT_TRUE(texte[3].contains("Marca 105")) << texte[3].toStdString();
    EXPECT_TRUE(texte[3].contains("POP ION (marca 102): data angajarii \"31.02.2005\"")) << texte[3].toStdString();
    EXPECT_TRUE(texte[3].contains("IONESCU ANA (marca 103): data angajarii \"00.06.2005\""));
    EXPECT_TRUE(texte[3].contains("D'ARCY ELENA (intretinut): data \"31.02.2005\""));
    EXPECT_FALSE(texte[3].contains("0000"));  // a year 0 is an empty date, not an impossible one
    // Each dependant left out, named with the reason.
    EXPECT_TRUE(texte[3].contains("NIMENI (intretinut, inregistrarea 3 din intretin.sat) nu a fost preluat: "
                                  "personal.sat nu are nicio inregistrare cu cheia 9999."))
        << texte[3].toStdString();
    EXPECT_TRUE(texte[3].contains("FIU FARA (intretinut, inregistrarea 5 din intretin.sat) nu a fost preluat: "
                                  "angajatul FARA SECTIE (CNP 0) nu este printre angajatii preluati."));
    EXPECT_TRUE(texte[3].contains("FIU NIMANUI (intretinut, inregistrarea 6 din intretin.sat) nu a fost preluat: "
                                  "ff1.sat nu are nicio inregistrare cu cheia 5005."));
    EXPECT_EQ(texte[4], "Aplicatia trebuie repornita.");
    EXPECT_EQ(sfarsit, 1);
    EXPECT_EQ(oferit, QDir::homePath());  // the folder offered the first time
    EXPECT_FALSE(PreluareInDesfasurare());

    // The company row: month and year from the header, the tax code
    // trimmed, the banks, the payday (month 4 is not the open month 3).
    EXPECT_EQ(Rand("select numefirma, luna, anul, cui, localitate, judet, strada, nr, bloc, scara, apartament, "
                   "registrucomertului, telefon, etaj, email, b1, f1, c1, b2, f2, c2, b3, ziualichidarii, "
                   "lichidareainluna from scheme_salarii where nume = 'salarii0001'"),
              (QStringList{"SC TEST SRL", "3", "2009", "RO123", "CRAIOVA", "DOLJ", "UNIRII", "5", "A1", "2", "7",
                           "J16/1/2000", "0251", "3", "a@b.ro", "BCR", "CRAIOVA", "RO49RNCB0001", "BRD", "", "RO02BRDE",
                           "", "12", "f"}));
    EXPECT_EQ(dm->LunaCurenta, 3);
    EXPECT_EQ(dm->AnulCurent, 2009);

    // Houses: the old one gone, the record without an abbreviation skipped.
    EXPECT_EQ(pg->rows("select abreviere, denumire, oras, sediu, casigvirat from salarii0001.casesanatate order by id"),
              (QList<QStringList>{{"DJ", "CAS DOLJ", "CRAIOVA", "t", "t"}, {"MB", "CAS MUNICIPIU", "BUCURESTI", "f", "t"}}));
    // Sections by their kind bytes.
    EXPECT_EQ(pg->rows("select denumire, tip, coalesce(impozit10::text, '-') from salarii0001.sectii order by id"),
              (QList<QStringList>{{"PRODUCTIE", "1", "-"}, {"IMPOZIT10", "2", "true"}, {"PASIVI", "0", "-"}}));

    // The people, their marca kept; 104 (no section) and 105 (no ff1.sat) absent.
    EXPECT_EQ(pg->rows("select p.marca, p.nume, p.prenume, s.denumire, p.functia, f.denumire, c.abreviere, p.orepezi::int, "
                       "p.indcs, p.handicapat, coalesce(p.dataangajarii::text, '-'), coalesce(p.dataplecarii::text, '-'), "
                       "p.cnp, l.nume, p.sector, p.seriabi, p.numarulbi, p.strada, p.nr, p.bloc, p.scara, p.etaj, p.ap, "
                       "p.codpostal from salarii0001.personal p join salarii0001.sectii s on s.id = p.idsectie "
                       "join salarii0001.functii f on f.id = p.id_functie "
                       "left join salarii0001.casesanatate c on c.id = p.idcasaasigurari "
                       "left join salarii0001.localitati l on l.id = p.idlocalitate order by p.marca"),
              (QList<QStringList>{
                  {"101", "D'ARCY", "ŞTEFĂNIŢĂ", "PRODUCTIE", "STRUNGAR", "STRUNGAR", "MB", "7", "200", "f",
                   "1998-11-05", "-", "1790202123457", "CRAIOVA", "3", "DX", "123456", "LUNGA", "10", "B2", "1", "4",
                   "12", "200100"},
                  {"102", "POP", "ION", "PRODUCTIE", "strungar", "STRUNGAR", "DJ", "8", "0", "f", "-", "-",
                   "1800101000001", "CRAIOVA", "", "", "", "", "", "", "", "", "", ""},
                  {"103", "IONESCU", "ANA", "IMPOZIT10", "CONTABIL", "CONTABIL", "", "8", "0", "f", "-", "-",
                   "2850303000003", "BAILESTI", "", "", "", "", "", "", "", "", "", ""}}));
    // A house slot without abbreviation leaves the link at 1.
    EXPECT_EQ(Q("select idcasaasigurari from salarii0001.personal where marca = '103'"), "1");
    // The fixed switches and the new-person defaults.
    EXPECT_EQ(Rand("select bool_and(platestesomaj and platestecas and platestecass and platesteimpozit and "
                   "arefunctiedebaza and sedepuneff and plateste_cci and not pensionar and not efunctionarpublic and "
                   "not permisb and not inacord), min(orenormale), max(orenormale), min(tipcadru), min(tip_asigurat), "
                   "min(grupamunca), min(tasca), min(nrcopii) from salarii0001.personal"),
              (QStringList{"t", "8", "8", "0", "1", "3", "1", "0"}));
    // Two job titles (one in two spellings); BAILESTI added under DOLJ.
    EXPECT_EQ(Q("select string_agg(denumire, ',' order by id) from salarii0001.functii"), "STRUNGAR,CONTABIL");
    EXPECT_EQ(Q("select count(*) from salarii0001.localitati l join salarii0001.judete j on j.id = l.idjudet "
                "where l.nume = 'BAILESTI' and j.nume = 'DOLJ'"),
              "1");

    // The month row of March: 101's figures; FFFF unmotivated hours are -1,
    // the unsigned 200 days stay 200.
    EXPECT_EQ(Rand("select s.tarifar, s.orelucrate, s.orenemotivate, s.zileco, s.zilecfs, s.primabruta, s.primaneta, "
                   "s.avans, s.oresup1, s.oresup2, s.cassperantd, s.cassperantv, s.salbrut from salarii0001.salarizare s "
                   "join salarii0001.personal p on p.id = s.idpers where p.marca = '101' and s.luna = 3 and s.anul = 2009"),
              (QStringList{"2100", "168", "-1", "2", "200", "300", "250", "500", "4", "2", "55", "66", "0"}));
    // The earlier months: 2 and 1 with their fiscal figures, nothing of March's table entry.
    EXPECT_EQ(pg->rows("select s.luna, s.tb, s.venitnet, s.deducere, s.venitdebaza, s.impozit, s.tarifar "
                       "from salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers "
                       "where p.marca = '101' and s.luna < 3 order by s.luna"),
              (QList<QStringList>{{"1", "2000", "1500", "250", "1250", "200", "0"},
                                  {"2", "2100", "1600", "250", "1350", "216", "0"}}));
    // Three months for each of the three people, the old October row gone.
    EXPECT_EQ(Q("select count(*) from salarii0001.salarizare"), "9");
    EXPECT_EQ(Q("select count(*) from salarii0001.salarizare where luna = 10"), "0");
    // Leave bases: 1234.99 -> 1234, -7.8 -> -7.
    EXPECT_EQ(Rand("select b.bazacm1, b.bazacm2, b.luna1, b.anul1, b.zl1, b.zc1, b.bazaco1, b.zco1, b.bazacm3 "
                   "from salarii0001.bazacalcul b join salarii0001.personal p on p.id = b.idpers where p.marca = '101'"),
              (QStringList{"1234", "-7", "1", "2009", "20", "3", "800", "5", "0"}));
    EXPECT_EQ(Q("select count(*) from salarii0001.bazacalcul"), "3");

    // Dependants: the one of nobody is not taken; kinds 1 -> 2, 0 -> 1,
    // 4 -> none; March's value decides; 31.02 is no date.
    EXPECT_EQ(pg->rows("select p.marca, c.nume, c.prenume, coalesce(c.tip::text, '-'), coalesce(c.startintretinere::text, '-'), "
                       "c.seraporteazalacass, c.esteinintretinere, c.cnp, coalesce(l.nume, '-') "
                       "from salarii0001.coasigurati c join salarii0001.personal p on p.id = c.idpers "
                       "left join salarii0001.localitati l on l.id = c.idlocalitate order by c.id"),
              (QList<QStringList>{{"101", "D'ARCY", "MIHAI", "2", "2005-03-15", "t", "t", "5100101000002", "CRAIOVA"},
                                  {"101", "D'ARCY", "ELENA", "1", "-", "f", "f", "0", ""},
                                  {"102", "POP", "DAN", "-", "2005-03-15", "t", "f", "0", ""}}));

    // The month's parameters, with the defaults (1 to 15 March 2009: 2-6
    // and 9-13 are working days, 10) and the activity code's rate.
    EXPECT_EQ(Rand("select zileavans, caen, procentfambp from salarii0001.parametri where luna = 3 and anul = 2009"),
              (QStringList{"10", "7020", "0.500"}));
    // Nothing left empty among the month rows' numbers.
    EXPECT_EQ(Q("select count(*) from salarii0001.salarizare where salnet is null or sporuri is null"), "0");
}

// A file missing or cut short, at a record too (an empty list of people or
// of sections would leave the company without employees, a house file
// without the house of an employee, the payday or the banks file without
// its whole record), or an impossible month: named, nothing changes.
TEST_F(Kelbo, NothingChangesWhenAFileIsMissingCutShortOrItsMonthIsImpossible)
{
    struct Caz {
        const char* nume;
        std::function<void(const QString&)> strica;
        const char* mesaj;
    };
    auto scurteaza = [](const char* fisier, qint64 marime) {
        return [fisier, marime](const QString& d) {
            QFile f(QDir(d).filePath(QString::fromLatin1(fisier)));
            ASSERT_TRUE(f.resize(marime));
        };
    };
    // An empty codcase.sat, every employee's house on one place.
    auto faraCase = [](int casa) {
        return [casa](const QString& d) {
            fisierdos::Firma f = FirmaKelbo();
            f.case_.clear();
            for (Angajat& a : f.angajati)
                a.casa = casa;
            ScrieKelbo(d, f);
        };
    };
    const char* kFaraCase = "Marca 101 (inregistrarea 1 din personal.sat) are casa de asigurari de pe locul 1 din "
                            "%1/codcase.sat, care are doar 0 inregistrari: fisierul este taiat !\nNu s-a preluat nimic.";
    const Caz cazuri[] = {
        {"personal.sat empty", scurteaza("personal.sat", 0),
         "Preluarea ar lasa firma fara niciun salariat:\n%1/personal.sat nu are nicio inregistrare.\nNu s-a preluat "
         "nimic."},
        {"sectie.sat empty", scurteaza("sectie.sat", 0),
         "Preluarea ar lasa firma fara niciun salariat:\n%1/sectie.sat nu are nicio sectie.\nNu s-a preluat nimic."},
        // Two houses of three: 101 has the third (slot 2).
        {"codcase.sat cut at a record", scurteaza("codcase.sat", 2 * 267),
         "Marca 101 (inregistrarea 1 din personal.sat) are casa de asigurari de pe locul 3 din %1/codcase.sat, care are "
         "doar 2 inregistrari: fisierul este taiat !\nNu s-a preluat nimic."},
        // Slot 0, and a place past 18 that falls back to it, is a record of
        // codcase.sat too: an empty file would leave everyone with a house
        // that does not exist.
        {"codcase.sat empty, every house in slot 0", faraCase(0), kFaraCase},
        {"codcase.sat empty, every house past 18", faraCase(19), kFaraCase},
        // The company keeps three banks: a fourth would be dropped unnamed.
        {"banci.sat of four whole banks", scurteaza("banci.sat", 4 * 70),
         "Fisierul %1/banci.sat are 4 conturi bancare, iar firma tine doar trei: celelalte s-ar pierde !\nNu s-a "
         "preluat nimic."},
        {"cnpa.sat without the month", scurteaza("cnpa.sat", 12),
         "Fisierul %1/cnpa.sat are 12 octeti, mai putin decat cei 14 in care tine ziua de plata si luna ei: este taiat "
         "!\nNu s-a preluat nimic."},
        {"banci.sat cut in its second bank", scurteaza("banci.sat", 100),
         "Fisierul %1/banci.sat are 100 octeti, nu unul, doua sau trei conturi bancare intregi de cate 70 de octeti: "
         "este taiat !\nNu s-a preluat nimic."},
        {"banci.sat empty", scurteaza("banci.sat", 0),
         "Fisierul %1/banci.sat are 0 octeti, nu unul, doua sau trei conturi bancare intregi de cate 70 de octeti: este "
         "taiat !\nNu s-a preluat nimic."},
        {"missing ff1.sat", [](const QString& d) { QFile::remove(QDir(d).filePath("ff1.sat")); },
         "Nu pot deschide %1/ff1.sat !"},
        {"personal.sat cut short",
         [](const QString& d) {
             QFile f(QDir(d).filePath("personal.sat"));
             ASSERT_TRUE(f.resize(f.size() - 1));
         },
         "Fisierul %1/personal.sat are 2864 octeti, nu un numar intreg de inregistrari de 573 octeti: este taiat sau nu "
         "este al programului ales !\nNu s-a preluat nimic."},
        // Not a file, or more than a DOS program ever wrote: refused before
        // anything is read.
        {"ff1.sat a link to a device",
         [](const QString& d) {
             QFile::remove(QDir(d).filePath("ff1.sat"));
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QDir(d).filePath("ff1.sat")));
         },
         "%1/ff1.sat nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si nu poate fi citit."},
        {"personal.sat a pipe",
         [](const QString& d) {
             QFile::remove(QDir(d).filePath("personal.sat"));
             ASSERT_EQ(mkfifo(QFile::encodeName(QDir(d).filePath("personal.sat")).constData(), 0600), 0);
         },
         "%1/personal.sat nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si nu poate fi "
         "citit."},
        {"ff1.sat past the bound",
         [](const QString& d) {
             QFile f(QDir(d).filePath("ff1.sat"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize((64 << 20) + 1));
         },
         "Fisierul %1/ff1.sat este prea mare (mai mult de 64 MB) si nu poate fi citit."},
        {"header month 13",
         [](const QString& d) {
             fisierdos::Firma f = FirmaKelbo();
             f.luna = 13;
             ScrieKelbo(d, f);
         },
         "Luna din %1/benef.sta este 13, nu o luna de la 1 la 12 !\nNu s-a preluat nimic."},
    };
    const QByteArray inainte = Copie();
    for (const Caz& c : cazuri) {
        // A pipe of the case before is no file to write over.
        for (const QString& f : QDir(dosar.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(QDir(dosar.path()).filePath(f));
        ScrieKelbo(dosar.path(), FirmaKelbo());
        c.strica(dosar.path());
        mesaje = std::make_unique<MessageScript>();
        Ruleaza();
        // 5 records of 573 bytes, one byte less: 2864.
        EXPECT_EQ(mesaje->Texts().last(), QString::fromLatin1(c.mesaj).arg(dosar.path())) << c.nume;
        EXPECT_EQ(Copie(), inainte) << c.nume;
        EXPECT_EQ(sfarsit, 0) << c.nume;
        EXPECT_EQ(dm->LunaCurenta, 10) << c.nume;
    }
}

// A bank file of one whole bank (70 bytes) is whole: its bank taken, the
// others left as they were.
TEST_F(Kelbo, ABankFileOfOneBankIsWhole)
{
    ScrieKelbo(dosar.path(), FirmaKelbo());
    QFile banci(QDir(dosar.path()).filePath("banci.sat"));
    ASSERT_TRUE(banci.resize(70));
    Ruleaza();
    EXPECT_EQ(sfarsit, 1) << mesaje->Texts().join("\n").toStdString();
    EXPECT_EQ(Rand("select b1, coalesce(b2, '-') from scheme_salarii where nume = 'salarii0001'"),
              (QStringList{"BCR", "-"}));
}

// Employees the run would leave out (sectie.sat cut in half: their sections
// gone) are named, each with why, and nothing is deleted before the clerk
// agrees; a file cut at a record shows in what the end tells was taken.
TEST_F(Kelbo, NoEmployeeIsLeftOutUnnamedOrUnasked)
{
    fisierdos::Firma f = FirmaKelbo();
    ScrieKelbo(dosar.path(), f);
    {
        QFile sectii(QDir(dosar.path()).filePath("sectie.sat"));
        ASSERT_TRUE(sectii.resize(33));  // section 1 of 3
        QFile intretinuti(QDir(dosar.path()).filePath("intretin.sat"));
        ASSERT_TRUE(intretinuti.resize(466));  // the first dependant of 6
    }
    const QString intrebare = QStringLiteral(
        "Urmatorii salariati nu vor fi preluati:\n"
        "Marca 103 (inregistrarea 3 din personal.sat): sectia cu codul 2 nu este in sectie.sat.\n"
        "Marca 104 (inregistrarea 4 din personal.sat): sectia cu codul 9 nu este in sectie.sat.\n"
        "Marca 105 (inregistrarea 5 din personal.sat): sectia cu codul 3 nu este in sectie.sat.\n"
        "Continuati preluarea?");
    const QByteArray inainte = Copie();
    Dosar(dosar.path());
    mesaje->Answer(mrOk).Answer(mrOk).Answer(mrCancel);
    Tasta(QKeySequence(Qt::Key_1));
    EXPECT_EQ(mesaje->Texts().last(), intrebare);
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);

    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrOk).Answer(mrOk).Answer(mrOk);
    Tasta(QKeySequence(Qt::Key_1));
    EXPECT_EQ(sfarsit, 1);
    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 5) << texte.join("\n").toStdString();
    EXPECT_EQ(texte[2], intrebare);
    // Two employees (101, 102), one dependant (of 101), two houses.
    EXPECT_TRUE(texte[3].startsWith("Preluarea s-a incheiat. Au fost preluati 2 salariati, 0 conventii civile, 1 "
                                    "intretinuti si 2 case de asigurari.\nDe verificat:\nMarca 103"))
        << texte[3].toStdString();
    EXPECT_EQ(texte[4], "Aplicatia trebuie repornita.");
    EXPECT_EQ(Q("select string_agg(marca, ',' order by marca) from salarii0001.personal"), "101,102");
}

TEST_F(Kelbo, CancelledQuestionsOrFolderChangeNothing)
{
    ScrieKelbo(dosar.path(), FirmaKelbo());
    const QByteArray inainte = Copie();
    Dosar(dosar.path());
    mesaje->Answer(mrCancel);
    Tasta(QKeySequence(Qt::Key_1));
    mesaje->Answer(mrOk).Answer(mrCancel);
    Tasta(QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_1)));
    TBrowseForFolderDialog::DialogHook = [](QString&) { return false; };
    mesaje->Answer(mrOk).Answer(mrOk);
    Tasta(QKeySequence(Qt::Key_1));
    EXPECT_EQ(mesaje->Texts().size(), 5);
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);
}

TEST_F(Kelbo, ARefusedRowUndoesTheWholeRunAndNamesWhere)
{
    // Two people with one marca in two sections of one code: the second is
    // passed over and named; a job title too long for nothing is fine. A
    // house name the column refuses stops the run: everything is undone.
    fisierdos::Firma f = FirmaKelbo();
    f.sectii.push_back({1, "PRODUCTIE 2", 0});
    ScrieKelbo(dosar.path(), f);
    pg->exec("alter table salarii0001.casesanatate add constraint scurt check (length(denumire) < 9) not valid");
    const QByteArray inainte = Copie();
    Ruleaza();
    const QString ultim = mesaje->Texts().last();
    EXPECT_TRUE(ultim.startsWith(QString("Preluarea s-a oprit la %1/codcase.sat, inregistrarea 3:").arg(dosar.path())))
        << ultim.toStdString();
    EXPECT_TRUE(ultim.endsWith("Nu s-a preluat nimic."));
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);

    pg->exec("alter table salarii0001.casesanatate drop constraint scurt");
    mesaje = std::make_unique<MessageScript>();
    Ruleaza();
    EXPECT_EQ(sfarsit, 1);
    EXPECT_TRUE(mesaje->Texts()[3].contains("Marca 101 (inregistrarea 1 din personal.sat) apare a doua oara"));
    EXPECT_EQ(Q("select count(*) from salarii0001.sectii"), "4");
    EXPECT_EQ(Q("select count(*) from salarii0001.personal"), "3");
}

TEST_F(Kelbo, ASecondRunCannotStartWhileOneRuns)
{
    ScrieKelbo(dosar.path(), FirmaKelbo());
    int inTimpulRularii = 0;
    int intrebari = -1;
    // Fires inside the run's first pass of the message loop.
    QTimer::singleShot(0, [&] {
        if (!PreluareInDesfasurare())
            return;
        ++inTimpulRularii;
        intrebari = int(mesaje->Texts().size());
        EXPECT_TRUE(fereastra->Ocupat());
        EXPECT_FALSE(fereastra->QuenorButton[2]->isEnabled());
        fereastra->QuenorButtonClick(2);
        fereastra->QuenorButtonClick(6);
        EXPECT_EQ(int(mesaje->Texts().size()), intrebari);  // no question of a second run
        int esc = Qt::Key_Escape;
        fereastra->FormKeyDown(esc, 0);
        EXPECT_EQ(esc, 0);  // the window stays
    });
    Ruleaza();
    EXPECT_EQ(inTimpulRularii, 1);
    EXPECT_EQ(sfarsit, 1);
    EXPECT_TRUE(fereastra->QuenorButton[2]->isEnabled());
}

TEST_F(Kelbo, OnlyAnAdministratorRunsATakeover)
{
    ScrieKelbo(dosar.path(), FirmaKelbo());
    dm->Logat = true;
    dm->DreptAdministrare = false;
    dm->DreptSalarizare = true;
    Ruleaza();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(Q("select count(*) from salarii0001.personal where marca = '7'"), "1");
    dm->Logat = false;
}

TEST_F(Kelbo, NineteenHouseSlotsAtMostAndAnEmptyFirstOneHasNoSeat)
{
    // 25 houses, the first without an abbreviation: slots 1 to 18 give 18
    // rows, none of them the seat; the 20th to 25th are never read.
    fisierdos::Firma f = FirmaKelbo();
    f.case_ = {CasaDos("", "FARA")};
    for (int i = 1; i < 25; ++i)
        f.case_.push_back(CasaDos(QByteArray::number(i), "CASA " + QByteArray::number(i)));
    ScrieKelbo(dosar.path(), f);
    Ruleaza();
    EXPECT_EQ(sfarsit, 1);
    EXPECT_EQ(Rand("select count(*), min(abreviere::int), max(abreviere::int), bool_or(sediu) from salarii0001.casesanatate"),
              (QStringList{"18", "1", "18", "f"}));
    // 102's slot 25 counts as slot 0, which is empty: house 1.
    EXPECT_EQ(Q("select idcasaasigurari from salarii0001.personal where marca = '102'"), "1");
}

// On a server whose locale is C, lower() leaves the Romanian capitals as
// they are: the dependants of D'ARCY STEFANITA (written with them) are
// still found, as the program matches the names itself.
class KelboC : public Kelbo {
protected:
    bool LocaleC() const override { return true; }
};

TEST_F(KelboC, DependantsAreFoundOnAServerWhoseLocaleIsC)
{
    ASSERT_EQ(Q("select lower('ŞTEFĂNIŢĂ')"), QString::fromUtf8("ŞtefĂniŢĂ"));
    ScrieKelbo(dosar.path(), FirmaKelbo());
    Ruleaza();
    EXPECT_EQ(sfarsit, 1) << mesaje->Texts().join("\n").toStdString();
    EXPECT_EQ(pg->rows("select p.marca, c.prenume from salarii0001.coasigurati c join salarii0001.personal p on p.id = "
                       "c.idpers order by c.id"),
              (QList<QStringList>{{"101", "MIHAI"}, {"101", "ELENA"}, {"102", "DAN"}}));
}

// What the declarations will refuse is named at the end, each person by
// name, marca and field, and the person is taken as the file has him: the
// code 0 DOS keeps for none, a code of 12 digits, another person's code
// under another name, a family name of no-break spaces.
TEST_F(Kelbo, CodesAndNamesTheDeclarationsRefuseAreNamedToCheck)
{
    fisierdos::Firma f = FirmaKelbo();
    f.angajati[1].cnp = 0;               // POP ION, 102
    f.angajati[2].cnp = 285030300000.0;  // IONESCU ANA, 103
    fisierdos::Angajat alt = f.angajati[1];
    alt.marca = 106;
    alt.cheie = 5006;
    alt.casa = 0;
    alt.nume = "ALT";
    alt.prenume = "OM";
    alt.cnp = f.angajati[0].cnp;  // D'ARCY's
    fisierdos::Angajat gol = alt;
    gol.marca = 107;
    gol.cheie = 5007;
    gol.nume = "\xFF\xFF";  // two no-break spaces in CP852
    gol.prenume = "ION";
    gol.cnp = 1900101000004.0;
    f.angajati.push_back(alt);
    f.angajati.push_back(gol);
    ScrieKelbo(dosar.path(), f);
    Ruleaza();
    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 5) << texte.join("\n").toStdString();
    EXPECT_TRUE(texte[3].startsWith("Preluarea s-a incheiat. Au fost preluati 5 salariati, ")) << texte[3].toStdString();
    for (const QString& l :
         {QStringLiteral("POP ION (marca 102) - campul cnp: \"0\" nu are 13 cifre"),
          QStringLiteral("IONESCU ANA (marca 103) - campul cnp: \"285030300000\" nu are 13 cifre"),
          QStringLiteral("ALT OM (marca 106) - campul cnp: CNP-ul 1790202123457 este si al lui D'ARCY ŞTEFĂNIŢĂ, cu "
                         "alt nume"),
          QStringLiteral("ION (marca 107) - campul nume: lipseste")})
        EXPECT_TRUE(texte[3].split(u'\n').contains(l)) << l.toStdString() << "\n" << texte[3].toStdString();
    // Taken as the file has them.
    EXPECT_EQ(pg->rows("select marca, cnp from salarii0001.personal where marca in ('102', '103', '106') order by marca"),
              (QList<QStringList>{{"102", "0"}, {"103", "285030300000"}, {"106", "1790202123457"}}));
}
