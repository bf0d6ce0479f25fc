// The payroll exports: the column choice of export.ini, "salarizare.txt"
// and "salarizare_cumulat.txt" read back by a reader written here from
// their layouts (Windows-1250, CR LF, fields ended by ";") and compared
// with the calculation functions' figures in SQL.
#include "ModuleDb.h"
#include "modules/Export.h"
#include "modules/uselcampuri.h"
#include "platform/core/TextCodec.h"
#include "platform/files/IniFile.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>

using testsupport::ReadFile;
using testsupport::WriteFile;

class Export : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        QDir().mkpath(work->file("data"));
        QDir().mkpath(work->file("iesire"));
        // The columns offered: five of the statement and personnel, one
        // that only the statement has, one caption without a column.
        WriteFile(work->file("data/export.ini"),
                  "[Configurari]\r\nc1=nume\r\nc2=marca\r\nc3=salbrut\r\nc4=salnet\r\nc5=cas\r\n"
                  "c6=drnete\r\nc8=\r\n"
                  "[Denumiri]\r\nc1=Nume\r\nc2=Marca\r\nc3=Brut\r\nc4=Net\r\nc5=CAS\r\nc6=DrNete\r\nc8=Gol\r\n"
                  "[Valori]\r\n");
        Dosar(work->file("iesire"));
        // The fixture's POP;ESCU is POPESCU here: a ";" in a value stops
        // the export (its own test below), the other tests read figures.
        pg->exec("update salarii0001.personal set nume = 'POPESCU' where id = 2");
    }

    // Runs the export with the columns ticked (by their line in the
    // window) and the switches given.
    void Exporta(const QList<int>& randuri, bool plecati, bool sporuri, bool retineri, bool cont, int rezultat = mrOk)
    {
        Tasta(QKeySequence(Qt::Key_3), [&](TForm& f) {
            ASSERT_EQ(&f, fselcampuri);
            QListWidget* l = fselcampuri->jclb;
            for (int i = 0; i < l->count(); ++i)
                l->item(i)->setCheckState(randuri.contains(i) ? Qt::Checked : Qt::Unchecked);
            fselcampuri->CheckBox1->setChecked(plecati);
            fselcampuri->CheckBox2->setChecked(sporuri);
            fselcampuri->CheckBox3->setChecked(retineri);
            fselcampuri->CheckBox4->setChecked(cont);
            if (rezultat == mrOk)
                fselcampuri->JvXPButton1Click();
            else
                f.SetModalResult(rezultat);
        });
    }

    // The file as its reader takes it: Windows-1250 lines, each ended by
    // CR LF, split into fields at ";" (every line ends with one, so the
    // last piece is empty).
    QList<QStringList> Citeste(const QString& nume)
    {
        const QByteArray b = ReadFile(work->file("iesire/" + nume));
        EXPECT_TRUE(b.endsWith("\r\n"));
        QList<QStringList> linii;
        const QString text = DecodeText(b, CodePage::Windows1250);
        QStringList randuri = text.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(randuri.last().isEmpty());
        randuri.removeLast();
        for (const QString& r : randuri) {
            EXPECT_FALSE(r.contains(u'\n') || r.contains(u'\r'));
            QStringList campuri = r.split(u';');
            EXPECT_TRUE(campuri.last().isEmpty()) << r.toStdString();
            campuri.removeLast();
            linii << campuri;
        }
        return linii;
    }
};

TEST_F(Export, TheWindowOffersTheCaptionsAndSavesOnlyOnOk)
{
    QStringList oferite;
    Exporta({}, false, false, false, false, mrCancel);
    // Cancelled: nothing written, no choice saved.
    EXPECT_FALSE(QFile::exists(work->file("iesire/salarizare.txt")));
    EXPECT_FALSE(QFile::exists(work->file("export.ini")));
    for (int i = 0; i < fselcampuri->jclb->count(); ++i)
        oferite << fselcampuri->jclb->item(i)->text();
    EXPECT_EQ(oferite, (QStringList{"Nume", "Marca", "Brut", "Net", "CAS", "DrNete", "Gol"}));
    // OK: the choice goes to the working folder's copy, the program's stays.
    Exporta({0, 1}, false, true, false, true);
    TIniFile ales(work->file("export.ini"));
    EXPECT_EQ(ales.ReadString("Valori", "c1", ""), "1");
    EXPECT_EQ(ales.ReadString("Valori", "c2", ""), "1");
    EXPECT_EQ(ales.ReadString("Valori", "c3", ""), "0");
    EXPECT_EQ(ales.ReadString("Valori", "sporuri", ""), "1");
    EXPECT_EQ(ales.ReadString("Valori", "retineri", ""), "0");
    EXPECT_EQ(ales.ReadString("Valori", "cont", ""), "1");
    EXPECT_EQ(TIniFile(work->file("data/export.ini")).ReadString("Valori", "c1", "none"), "none");
    // Shown again: the choice comes back.
    ModalHookScope hook([&](TForm& f) {
        EXPECT_EQ(fselcampuri->jclb->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(fselcampuri->jclb->item(2)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(fselcampuri->CheckBox2->isChecked());
        EXPECT_FALSE(fselcampuri->CheckBox1->isChecked());
        f.SetModalResult(mrCancel);
    });
    fselcampuri->ShowModal();
    EXPECT_EQ(hook.Shown(), QStringList{"fselcampuri"});
}

TEST_F(Export, NothingChosenGivesTheSectionTheDependantsAndTheAddress)
{
    Exporta({}, false, false, false, false);
    // Sections by name, the passive one left out; in a section the
    // statement's order (by name). ALBU: "Str. ", the street, " nr. 10",
    // " sector " and the sector as typed (" 2": two blanks); POPESCU: no
    // street, sector 0 and no locality.
    EXPECT_EQ(Citeste("salarizare.txt"),
              (QList<QStringList>{R({"sectia", "nr_intretinuti", "adresa", "localitate", "judet"}),
                                  R({"BIROU", "0", "Str. Scurta", "", ""}),
                                  R({"PRODUCTIE", "0", "Str. Lunga nr. 10 sector  2", "ROSU", "ILFOV"}),
                                  R({"PRODUCTIE", "2", "Str. ", "", ""})}));
}

TEST_F(Export, ChosenColumnsBonusesDeductionsAndAccountsMatchTheCalculations)
{
    Exporta({0, 1, 2, 3, 4}, false, true, true, true);
    const QList<QStringList> linii = Citeste("salarizare.txt");
    ASSERT_EQ(linii.size(), 4);
    const QStringList cap = R({"sectia", "Nume", "Marca", "Brut", "Net", "CAS", "NOAPTE_pr", "NOAPTE_suma",
                               "NOAPTE_ore", "VECHIME_pr", "VECHIME_suma", "VECHIME_ore", "CAR_pr", "CAR_suma",
                               "POPRIRE_pr", "POPRIRE_suma", "contul", "banca", "nr_intretinuti", "adresa",
                               "localitate", "judet"});
    EXPECT_EQ(linii[0], cap);
    // Every line has the header's columns.
    for (const QStringList& l : linii)
        EXPECT_EQ(l.size(), cap.size()) << l.join(u'|').toStdString();
    // The same figures from the calculation functions, section by section
    // in the statement's order, with the person's first card account (by
    // its row) and his dependants.
    const QList<QStringList> asteptat = pg->rows(
        "select s.denumire, ca.nume, ca.marca, trim_scale(ca.salbrut)::text, "
        "trim_scale(ca.salnet)::text, trim_scale(ca.cas)::text, "
        "coalesce(trim_scale(n.procent)::text, ''), coalesce(trim_scale(n.sumastat)::text, ''), coalesce(n.nrore::text, ''), "
        "coalesce(trim_scale(v.procent)::text, ''), coalesce(trim_scale(v.sumastat)::text, ''), coalesce(v.nrore::text, ''), "
        "coalesce(trim_scale(c.procent)::text, ''), coalesce(trim_scale(c.sumastat)::text, ''), "
        "coalesce(trim_scale(r.procent)::text, ''), coalesce(trim_scale(r.sumastat)::text, ''), "
        "coalesce((select simbol from salarii0001.conturilabanci cb where cb.idpers = ca.idpers and luna = 10 "
        "and anul = 2012 order by cb.id limit 1), ''), "
        "coalesce((select b.denumire from salarii0001.conturilabanci cb join salarii0001.banci b on b.id = cb.idbanca "
        "where cb.idpers = ca.idpers and luna = 10 and anul = 2012 order by cb.id limit 1), ''), "
        "(select count(*) from salarii0001.coasigurati where idpers = ca.idpers)::text "
        "from salarii0001.sectii s cross join lateral salarii0001.calcul_stat(s.id, 10, 2012, 0, 1, 1) with ordinality ca "
        "left join lateral (select * from salarii0001.calcul_sporuri(ca.idpers, 10, 2012, ca.orelucrate, ca.orepezi, "
        "ca.tarifarut, ca.baza2009, ca.sumaacord) where denumire = 'NOAPTE') n on true "
        "left join lateral (select * from salarii0001.calcul_sporuri(ca.idpers, 10, 2012, ca.orelucrate, ca.orepezi, "
        "ca.tarifarut, ca.baza2009, ca.sumaacord) where denumire = 'VECHIME') v on true "
        "left join lateral (select * from salarii0001.calcul_retineri(ca.idpers, 10, 2012, ca.salnet, ca.tarifarut, "
        "ca.salbaza, ca.salbrut - ca.suma_cmu - ca.suma_cma - ca.suma_cmr, ca.salnet, 0, true, false) "
        "where denumire = 'CAR') c on true "
        "left join lateral (select * from salarii0001.calcul_retineri(ca.idpers, 10, 2012, ca.salnet, ca.tarifarut, "
        "ca.salbaza, ca.salbrut - ca.suma_cmu - ca.suma_cma - ca.suma_cmr, ca.salnet, 0, true, false) "
        "where denumire = 'POPRIRE') r on true "
        "where s.tip <> 0 order by s.denumire, ca.ordinality");
    ASSERT_EQ(asteptat.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(linii[i + 1].mid(0, 19), asteptat[i]) << i;
    // The fixture's own facts, so that the comparison is not of empties:
    // ALBU's 10 % seniority, her 150 lei CAR and BRD account; POPESCU's
    // first account is BCR, he has two dependants; CAZAN has no account.
    EXPECT_EQ(linii[2][1], "ALBU");
    EXPECT_EQ(linii[2][9], "10");
    EXPECT_EQ(linii[2][13], "150");
    EXPECT_EQ(linii[2].mid(16, 2), R({"RO01BRDE", "BRD"}));
    EXPECT_EQ(linii[3][1], "POPESCU");
    EXPECT_EQ(linii[3].mid(16, 3), R({"RO02RNCB", "BCR", "2"}));
    EXPECT_EQ(linii[1].mid(16, 2), R({"", ""}));
    EXPECT_EQ(linii[1].mid(6, 3), R({"", "", ""}));
    // The statement's gross pay of ALBU is her 2100 lei and 10 % (210).
    EXPECT_EQ(linii[2][3], "2310");
}

TEST_F(Export, ThePassiveSectionComesFromItsMonthRows)
{
    Exporta({0, 1, 2}, true, false, false, false);
    const QList<QStringList> linii = Citeste("salarizare.txt");
    ASSERT_EQ(linii.size(), 5);
    // PASIVI sorts between BIROU and PRODUCTIE; DUMA's gross from her row.
    EXPECT_EQ(linii[2], R({"PASIVI", "DUMA", "60", "900", "0", "Str. ", "", ""}));
}

TEST_F(Export, AColumnTheRowsLackStopsTheExportAndKeepsTheEarlierFile)
{
    WriteFile(work->file("iesire/salarizare.txt"), "vechi\r\n");
    // The net rights are only the statement's: the passive rows lack them.
    Exporta({0, 5}, true, false, false, false);
    EXPECT_EQ(ReadFile(work->file("iesire/salarizare.txt")), "vechi\r\n");
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains("drnete")) << mesaje->Texts()[0].toStdString();
    EXPECT_TRUE(mesaje->Texts()[0].contains("PASIVI"));
}

TEST_F(Export, ASectorThatIsNoNumberStopsTheExportNamingThePerson)
{
    // DUMA (passive, not exported) has a sector of letters: nothing stops.
    pg->exec("update salarii0001.personal set sector = 'doi' where id = 4");
    Exporta({}, false, false, false, false);
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    EXPECT_EQ(Citeste("salarizare.txt").size(), 4);
    // ALBU's " 2a": the export stops with her name and the text typed; the
    // earlier file stays.
    WriteFile(work->file("iesire/salarizare.txt"), "vechi\r\n");
    pg->exec("update salarii0001.personal set sector = ' 2a' where id = 1");
    Exporta({}, false, false, false, false);
    EXPECT_EQ(ReadFile(work->file("iesire/salarizare.txt")), "vechi\r\n");
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(mesaje->Texts()[0],
              QStringLiteral("Sectorul \" 2a\" din adresa salariatului ALBU ANA nu este un numar intreg ! Exportul nu "
                             "a fost facut."));
}

TEST_F(Export, AValueTheOutsideReaderWouldMisreadStopsTheExportNamingThePersonAndTheField)
{
    // A tab in ALBU's street, a letter Windows-1250 lacks in the name of
    // POPESCU's bank, a vertical tab in a bonus's name (the header): once
    // written raw or as "?", now each named and no file; the earlier one
    // stays.
    WriteFile(work->file("iesire/salarizare.txt"), "vechi\r\n");
    pg->exec(QString::fromUtf8("update salarii0001.personal set strada = E'Lunga\\tX' where id = 1;"
                               "update salarii0001.banci set denumire = 'BCR 李' where id = 1;"
                               "update salarii0001.sporuri set denumire = E'NOAPTE\\x0b' where id = 2"));
    Exporta({}, false, true, false, true);
    EXPECT_EQ(ReadFile(work->file("iesire/salarizare.txt")), "vechi\r\n");
    EXPECT_EQ(mesaje->Texts(),
              QStringList{QString::fromUtf8("Fisierul salarizare.txt nu a fost scris. Valori care nu pot intra in el:\n"
                                            "antetul - campul spor: contine un caracter de control\n"
                                            "ALBU ANA - campul adresa: contine un tab\n"
                                            "POPESCU ION - campul banca: contine \"李\", pe care fisierul nu il poate "
                                            "scrie")});
    EXPECT_EQ(QDir(work->file("iesire")).entryList(QDir::Files | QDir::Hidden), QStringList{"salarizare.txt"});
    // The cumulated export checks its values the same way.
    pg->exec("update salarii0001.personal set functia = E'DIRECTOR\\t' where id = 1");
    try {
        modules::TextExport(modules::LiniiSalarizareCumulat());
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("ALBU ANA - campul functia: contine un tab")});
    }
}

// A ";" ends a field: once written as a blank without a word, now named
// by person and field like a tab, in both exports, and the earlier file
// stays. The personal code goes in as every file writes it.
TEST_F(Export, ASemicolonInAValueStopsTheExportNamingThePersonAndTheField)
{
    WriteFile(work->file("iesire/salarizare.txt"), "vechi\r\n");
    pg->exec("update salarii0001.personal set nume = 'POP;ESCU' where id = 2");
    Exporta({0}, false, false, false, false);
    EXPECT_EQ(ReadFile(work->file("iesire/salarizare.txt")), "vechi\r\n");
    EXPECT_EQ(mesaje->Texts(),
              QStringList{QStringLiteral("Fisierul salarizare.txt nu a fost scris. Valori care nu pot intra in el:\n"
                                         "POP;ESCU ION - campul nume: contine \";\", separatorul fisierului")});
    try {
        modules::TextExport(modules::LiniiSalarizareCumulat());
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("POP;ESCU ION - campul nume: contine \";\", separatorul "
                                                      "fisierului")});
    }
}

TEST_F(Export, ThePersonalCodeIsWrittenAsEveryFileWritesIt)
{
    // ALBU's code with a no-break space after it, CAZAN's with a leading
    // zero, DUMA (passive, in the cumulated export) without one.
    pg->exec("update salarii0001.personal set cnp = cnp || E'\\u00A0' where id = 1;"
             "update salarii0001.personal set cnp = '0750303123458' where id = 3;"
             "update salarii0001.personal set cnp = null where id = 4");
    const QList<QStringList> linii = [&] {
        QList<QStringList> l;
        const QString text = DecodeText(modules::TextExport(modules::LiniiSalarizareCumulat()), CodePage::Windows1250);
        for (const QString& x : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            l << x.split(u';').mid(0, 3);
        return l;
    }();
    ASSERT_EQ(linii.size(), 5);
    EXPECT_EQ(linii[1], R({"BIROU", "CAZAN DAN", "0750303123458"}));
    EXPECT_EQ(linii[2], R({"PASIVI", "DUMA EVA", " "}));
    EXPECT_EQ(linii[3], R({"PRODUCTIE", "ALBU ANA", "2800101123456"}));
    // Twelve digits are no code: named, nothing written.
    pg->exec("update salarii0001.personal set cnp = '280010112345' where id = 1");
    try {
        modules::TextExport(modules::LiniiSalarizareCumulat());
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("ALBU ANA - campul cnp: \"280010112345\" nu are 13 cifre")});
    }
}

TEST_F(Export, AHostileExportIniGivesAMessage)
{
    // Too large to be a settings file.
    WriteFile(work->file("data/export.ini"), QByteArray(2 << 20, 'x'));
    Exporta({}, false, false, false, false);
    EXPECT_FALSE(QFile::exists(work->file("iesire/salarizare.txt")));
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains("prea mare"));
    // Bytes of no text, a truncated section, keys of wrong types: read as
    // what they say, nothing offered that has no caption.
    mesaje = std::make_unique<MessageScript>();
    WriteFile(work->file("data/export.ini"), QByteArray("[Configurari]\r\nc1=\xff\xfe\x00zz\r\nc2=nume\r\n[Denumiri\r\nc2=Nume", 44));
    WriteFile(work->file("export.ini"), "[Valori]\r\nc1=1\r\nc2=da\r\nplecati=xyz\r\n");
    // The column of c1, chosen, has no name the rows know: said, no file.
    Exporta({}, false, false, false, false);
    EXPECT_FALSE(QFile::exists(work->file("iesire/salarizare.txt")));
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains("nu se afla")) << mesaje->Texts()[0].toStdString();
}

TEST_F(Export, TheCumulatedExportTakesEarlierMonthsFromTheRowsAndOctoberFromTheStatement)
{
    // ALBU in September: 160 h, overtime 2 + 3 hours, 2000 gross, 1500 net;
    // POPESCU has no earlier row; CAZAN's marca empty.
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, orelucrate, oresup1, oresup2, salbrut, salnet, "
             "sumaoresuplimentare, numartichete) values (1, 9, 2012, 160, 2, 3, 2000, 1500, 75, 20);"
             "update salarii0001.personal set marca = '' where id = 3");
    Tasta(QKeySequence(Qt::Key_D));
    const QList<QStringList> linii = Citeste("salarizare_cumulat.txt");
    ASSERT_EQ(linii.size(), 5);
    ASSERT_EQ(linii[0].size(), 5 + 21 * 10);
    EXPECT_EQ(linii[0].mid(0, 7), R({"sectia", "nume", "cnp", "marca", "functia", "ore lucrate_1", "minute acord_1"}));
    EXPECT_EQ(linii[0].mid(5 + 21 * 9, 21),
              R({"ore lucrate_10", "minute acord_10", "minute regie_10", "zile odihna_10", "zile medical unitate_10",
                 "zile medical asig_10", "zile sarcina_10", "ore suplimentare_10", "ore sd_10", "zile libere platite_10",
                 "suma odihna_10", "suma medical unitate_10", "suma medical asigurari_10", "suma sarcina_10",
                 "suma ore suplimantare_10", "suma ore sd_10", "suma zlp_10", "suma prime_10", "suma brut_10",
                 "numar_tichete_10", "net_10"}));
    for (const QStringList& l : linii)
        EXPECT_EQ(l.size(), 5 + 21 * 10);
    // Sections by name, every employee (the departed included), by id.
    EXPECT_EQ(linii[1].mid(0, 5), R({"BIROU", "CAZAN DAN", "1750303123458", " ", " "}));
    EXPECT_EQ(linii[2].mid(0, 5), R({"PASIVI", "DUMA EVA", "2850404123459", "60", " "}));
    EXPECT_EQ(linii[3].mid(0, 5), R({"PRODUCTIE", "ALBU ANA", "2800101123456", "57", "DIRECTOR"}));
    EXPECT_EQ(linii[4].mid(0, 2), R({"PRODUCTIE", "POPESCU ION"}));
    // January to August: 21 zeros each. September: 160 h, 2 + 3 = 5
    // overtime hours, 75 lei overtime, 2000 gross, 20 tickets, 1500 net.
    const QStringList zero(21 * 8, QStringLiteral("0"));
    EXPECT_EQ(linii[3].mid(5, 21 * 8), zero);
    EXPECT_EQ(linii[3].mid(5 + 21 * 8, 21),
              R({"160", "0", "0", "0", "0", "0", "0", "5", "0", "0", "0", "0", "0", "0", "75", "0", "0", "0", "2000",
                 "20", "1500"}));
    EXPECT_EQ(linii[4].mid(5 + 21 * 8, 21), QStringList(21, "0"));
    // October from the statement of each person.
    for (int i = 1; i <= 4; ++i) {
        const QList<QStringList> stat = pg->rows(
            QStringLiteral("select ca.orelucrate, ca.salbrut::bigint, ca.salnet::bigint, "
                           "(ca.oresup1 + ca.oresup2) from salarii0001.personal p cross join lateral "
                           "salarii0001.calcul_stat(-1, 10, 2012, p.id, 0, 1) ca where p.cnp = '%1'")
                .arg(linii[i][2]));
        const QStringList oct = linii[i].mid(5 + 21 * 9, 21);
        if (stat.isEmpty()) {
            EXPECT_EQ(oct, QStringList(21, "0")) << i;
            continue;
        }
        EXPECT_EQ((QStringList{oct[0], oct[18], oct[20], oct[7]}), stat[0]) << i;
    }
    // ALBU's October: 168 h, 2100 lei and her 10 % (210) gross.
    EXPECT_EQ(linii[3][5 + 21 * 9], "168");
    EXPECT_EQ(linii[3][5 + 21 * 9 + 18], "2310");
}

// Two more persons: ALBU ANA again, in BIROU (the same name as the first,
// another section), and ZETA, in no section; both with an October row.
// The list order by `ordine`: ZETA 0, the two ALBU 1, CAZAN 2, POPESCU 3.
class ExportOrdine : public Export {
protected:
    void SetUp() override
    {
        Export::SetUp();
        sortare = dm->SortareListe;
        dm->SortareListe = 1;
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
                 "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca, efunctionarpublic) values "
                 "(5, 'ALBU', 'ANA', '61', 3, '2800101123457', 8, 8, true, true, true, true, true, false, false, 3, "
                 "true, true, true, 1, false),"
                 "(6, 'ZETA', 'ION', '62', null, '1800101123458', 8, 8, true, true, true, true, true, false, false, 3, "
                 "true, true, true, 1, false);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, zile_st, suma_st, salbrut, "
                 "salnet, salbaza, suma_cmu, suma_cma, suma_cmr) values (5, 10, 2012, 1500, 168, 0, 0, 0, 0, 0, 0, 0, 0), "
                 "(6, 10, 2012, 1200, 168, 0, 0, 0, 0, 0, 0, 0, 0);"
                 "update salarii0001.personal set ordine = case id when 6 then 0 when 1 then 1 when 5 then 1 "
                 "when 3 then 2 when 2 then 3 end;"
                 "select setval('salarii0001.personal_id_seq', 6)");
    }
    void TearDown() override
    {
        dm->SortareListe = sortare;
        Export::TearDown();
    }

    // Section, name and marca of every line after the header.
    QList<QStringList> Persoane()
    {
        QList<QStringList> v;
        const QList<QStringList> linii = Citeste("salarizare.txt");
        for (int i = 1; i < linii.size(); ++i)
            v << linii[i].mid(0, 3);
        return v;
    }

    // The same from each active section's own statement, in its order.
    QList<QStringList> DinStatulSectiilor()
    {
        return pg->rows("select s.denumire, ca.nume, ca.marca from salarii0001.sectii s "
                        "cross join lateral salarii0001.calcul_stat(s.id, 10, 2012, 0, 1, 1) with ordinality ca "
                        "where s.tip <> 0 order by s.denumire, ca.ordinality");
    }

    uint8_t sortare = 0;
};

TEST_F(ExportOrdine, EachSectionKeepsTheOrderOfItsOwnStatement)
{
    Exporta({0, 1}, false, true, true, false);
    // BIROU: the second ALBU (ordine 1) before CAZAN (2); PRODUCTIE: the
    // first ALBU (1) before POPESCU (3). ZETA, in no section, and the
    // passive DUMA are in no line.
    const QList<QStringList> asteptat{R({"BIROU", "ALBU", "61"}), R({"BIROU", "CAZAN", "59"}),
                                      R({"PRODUCTIE", "ALBU", "57"}), R({"PRODUCTIE", "POPESCU", "58"})};
    EXPECT_EQ(Persoane(), asteptat);
    EXPECT_EQ(DinStatulSectiilor(), asteptat);
    // Each ALBU has his own lines: the first her 10 % seniority (210 lei of
    // 2100) and CAR 150, the second none of them.
    const QList<QStringList> linii = Citeste("salarizare.txt");
    ASSERT_EQ(linii.size(), 5);
    EXPECT_EQ(linii[3].mid(6, 3), R({"10", "210", "0"}));
    EXPECT_EQ(linii[3].mid(9, 2), R({"0", "150"}));
    EXPECT_EQ(linii[1].mid(3, 10), QStringList(10, QString()));
}

TEST_F(ExportOrdine, ANegativeAllowanceOutsideTheExportedSectionsStopsNothing)
{
    // DUMA (passive) and ZETA (no section) have a negative allowance line:
    // the company's statement refuses the month, the sections' own do not.
    pg->exec("insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(4, 2, 10, 2012, -5, 0, 0), (6, 2, 10, 2012, 0, -10, 0)");
    EXPECT_THROW(pg->rows("select * from salarii0001.calcul_stat(0, 10, 2012, 0, 1, 1)"), std::runtime_error);
    Exporta({0, 1}, false, false, false, false);
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    EXPECT_EQ(Persoane(), DinStatulSectiilor());
    EXPECT_EQ(Persoane().size(), 4);
}

TEST_F(ExportOrdine, ANegativeAllowanceInAnExportedSectionStopsTheExport)
{
    WriteFile(work->file("iesire/salarizare.txt"), "vechi\r\n");
    pg->exec("insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(3, 2, 10, 2012, -5, 0, 0)");
    Exporta({0, 1}, false, false, false, false);
    EXPECT_EQ(ReadFile(work->file("iesire/salarizare.txt")), "vechi\r\n");
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains("CAZAN")) << mesaje->Texts()[0].toStdString();
}

// The allowance and deduction lines of many persons in one statement are
// those of each person's own calculation with the same values.
TEST_F(Export, TheLinesOfManyPersonsAreThoseOfEachPersonsCalculation)
{
    // POPESCU has an unequal norm of 160 hours and a NOAPTE line of 320 lei
    // (no percent); ALBU also 20 % POPRIRE (of the tariff) and a deduction
    // taken from the advance, which the settlement's lines leave out.
    pg->exec("update salarii0001.personal set norma_inegala = true where id = 2;"
             "update salarii0001.salarizare set normalunii = 160 where idpers = 2;"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(2, 2, 10, 2012, 0, 320, 0);"
             "insert into salarii0001.retineri(id, denumire, seaplicala, einprocent, prioritate, dreptnet, dinavans) "
             "values (3, 'AVANS', 0, false, 0, false, true);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
             "(1, 2, 10, 2012, 20, 0), (1, 3, 10, 2012, 0, 500)");
    // One element a call: the person, the hours, the hours a day, the
    // tariff.
    const QString sporuri = "'{1,1,2,1,3,99}'::int[], '{168,42,80,NULL,168,8}'::numeric[], "
                            "'{8,4,8,NULL,8,8}'::numeric[], '{2100,2100,1000,NULL,3000,100}'::numeric[]";
    const QList<QStringList> multe = pg->rows(
        "select i::text, idpers::text, id::text, denumire, trim_scale(procent)::text, nrore::text, "
        "trim_scale(sumastat)::text, trim_scale(sumai)::text, permanent::text "
        "from salarii0001.sporuri_persoane_date(10, 2012, " + sporuri + ") order by i, denumire, id");
    const QList<QStringList> fiecare = pg->rows(
        "select t.i::text, t.idpers::text, c.id::text, c.denumire, trim_scale(c.procent)::text, c.nrore::text, "
        "trim_scale(c.sumastat)::text, trim_scale(c.sumai)::text, c.permanent::text "
        "from unnest(" + sporuri + ") with ordinality as t(idpers, ore, orepezi, tarifar, i) "
        "cross join lateral salarii0001.calcul_sporuri(t.idpers, 10, 2012, t.ore, t.orepezi, t.tarifar, 0, 0) c "
        "order by t.i, c.denumire, c.id");
    EXPECT_EQ(multe, fiecare);
    // 1: 10 % of 2100 = 210 for 168 of 21 x 8 = 168 hours: 210. 2: 4 hours
    // a day, a norm of 84: R(210 x 42 / 84) = 105. 3: R(320 x 80 / 160) =
    // 160 on the unequal norm. 4: no tariff, no norm: 0. CAZAN (5) and a
    // person who does not exist (6): no lines.
    EXPECT_EQ(multe, (QList<QStringList>{R({"1", "1", "1", "VECHIME", "10", "0", "210", "210", "true"}),
                                         R({"2", "1", "1", "VECHIME", "10", "0", "105", "210", "true"}),
                                         R({"3", "2", "2", "NOAPTE", "0", "0", "160", "320", "false"}),
                                         R({"4", "1", "1", "VECHIME", "10", "0", "0", "0", "true"})}));

    // One element a call: the person, the net, the tariff (also given as the
    // base salary and the gross), the net salary.
    const QString id = "'{1,1,1,3}'::int[]", net = "'{1000,300,NULL,50}'::numeric[]",
                  tarif = "'{2100,2100,NULL,3000}'::numeric[]";
    const QList<QStringList> multeR = pg->rows(
        "select i::text, idpers::text, denumire, trim_scale(procent)::text, trim_scale(suma)::text, "
        "trim_scale(sumastat)::text from salarii0001.retineri_persoane_date(10, 2012, " + id + ", " + net + ", " + tarif
        + ", " + tarif + ", " + tarif + ", " + net + ") order by i, ordine");
    const QList<QStringList> fiecareR = pg->rows(
        "select t.i::text, t.idpers::text, c.denumire, trim_scale(c.procent)::text, trim_scale(c.suma)::text, "
        "trim_scale(c.sumastat)::text from unnest(" + id + ", " + net + ", " + tarif + ") with ordinality "
        "as t(idpers, net, tarifar, i) "
        "cross join lateral salarii0001.calcul_retineri(t.idpers, 10, 2012, t.net, t.tarifar, t.tarifar, t.tarifar, "
        "t.net, 0, true, false) c order by t.i");
    EXPECT_EQ(multeR, fiecareR);
    // CAR (priority 1) asks 150, POPRIRE 20 % of 2100 = 420. A net of 1000
    // gives both; 300 gives CAR 150 and the 150 left; nothing given takes
    // nothing (20 % of 0 asked). CAZAN's CAR 80 takes his net of 50.
    EXPECT_EQ(multeR, (QList<QStringList>{R({"1", "1", "CAR", "0", "150", "150"}),
                                          R({"1", "1", "POPRIRE", "20", "420", "420"}),
                                          R({"2", "1", "CAR", "0", "150", "150"}),
                                          R({"2", "1", "POPRIRE", "20", "420", "150"}),
                                          R({"3", "1", "CAR", "0", "150", "0"}),
                                          R({"3", "1", "POPRIRE", "20", "0", "0"}),
                                          R({"4", "3", "CAR", "0", "80", "50"})}));
}
