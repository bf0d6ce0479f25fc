// The imports from an outside dBase file ("Preluare date"): the file opened
// by any path, the map kept by names (an older map of places read once),
// amounts and personal data by marca, the civil agreements replaced with
// their month rows; quotes, diacritics and bad dates from dBase fixtures
// written here with shapelib, and two workstations importing at once.
#include "ModuleDb.h"
#include "components/uQuenorButton.h"
#include "modules/PreluareExterna.h"
#include "modules/uPreluareDateExterne.h"
#include "platform/core/TextCodec.h"
#include "platform/files/DbfTable.h"
#include "platform/files/IniFile.h"
#include "shell/Setari.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/AltaStatie.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QFile>
#include <shapefil.h>

namespace {

struct Persoana {
    const char* marca;
    const char* nume;
    const char* prenume;
    const char* cnp;
    const char* functia;  // UTF-8 here, Windows-1250 in the file
    double avans;
    const char* data;  // the D field as stored
    double venit;
};

void ScrieDbf(const QString& cale, const std::vector<Persoana>& p)
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(cale).constData(), "LDID/200");
    ASSERT_TRUE(h);
    DBFAddField(h, "MARCA", FTString, 10, 0);
    DBFAddField(h, "NUME", FTString, 30, 0);
    DBFAddField(h, "PRENUME", FTString, 30, 0);
    DBFAddField(h, "CNP", FTString, 13, 0);
    DBFAddField(h, "FUNCTIA", FTString, 40, 0);
    DBFAddField(h, "AVANS", FTDouble, 12, 2);
    DBFAddNativeFieldType(h, "DATAITM", 'D', 8, 0);
    DBFAddField(h, "VENIT", FTDouble, 12, 2);
    for (int i = 0; i < int(p.size()); ++i) {
        const Persoana& x = p[size_t(i)];
        DBFWriteStringAttribute(h, i, 0, x.marca);
        DBFWriteStringAttribute(h, i, 1, EncodeText(QString::fromUtf8(x.nume), CodePage::Windows1250).constData());
        DBFWriteStringAttribute(h, i, 2, EncodeText(QString::fromUtf8(x.prenume), CodePage::Windows1250).constData());
        DBFWriteStringAttribute(h, i, 3, x.cnp);
        DBFWriteStringAttribute(h, i, 4, EncodeText(QString::fromUtf8(x.functia), CodePage::Windows1250).constData());
        DBFWriteDoubleAttribute(h, i, 5, x.avans);
        // A date field takes its eight characters as they are.
        DBFWriteAttributeDirectly(h, i, 6, const_cast<char*>(x.data));
        DBFWriteDoubleAttribute(h, i, 7, x.venit);
    }
    DBFClose(h);
}

}  // namespace

class Preluare : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        QDir().mkpath(work->file("extern"));
        cale = work->file("extern/SALARII.DBF");
        ScrieDbf(cale, {{"57", "O'NEIL", "ANA", "2800101123456", "INGINER ŞEF", 300.5, "20121015", 1500.5},
                        {"99", "NIMENI", "X", "1", "", 1, "20121001", 10},
                        {"58", "ŢUŢU", "ŞTEFAN", "1790202123457", "CONTABIL \"SEF\"", 0, "", 200}});
        pg->exec("insert into salarii0001.dda(id, nume) values (7, 'VECHI');"
                 "insert into salarii0001.sdda(idpers, luna, anul, venit) values (7, 3, 2012, 5);"
                 "select setval('salarii0001.dda_id_seq', 7)");
        f = fPreluareDateExterne;
    }

    // Shows the window and acts in it; the file dialog answers `fisier`.
    QStringList Arata(const std::function<void()>& actiune, const QString& fisier = QString())
    {
        f->od1 = [fisier] { return fisier; };
        return ArataModal(f, actiune);
    }

    void Bifeaza(int k, const QString& tinta, const QString& sursa)
    {
        f->cb[k]->setChecked(true);
        f->tinta[k]->setCurrentIndex(f->tinta[k]->findText(tinta));
        f->sursa[k]->setCurrentIndex(f->sursa[k]->findText(sursa));
        ASSERT_GE(f->tinta[k]->currentIndex(), 0) << tinta.toStdString();
        ASSERT_GE(f->sursa[k]->currentIndex(), 0) << sursa.toStdString();
    }

    QList<QStringList> Conventii()
    {
        return pg->rows("select d.nume, coalesce(d.prenume, ''), coalesce(d.cnp, ''), s.luna, s.anul, "
                        "trim_scale(s.venit)::text from salarii0001.dda d join salarii0001.sdda s on s.idpers = d.id "
                        "order by d.id");
    }

    TfPreluareDateExterne* f = nullptr;
    QString cale;
};

TEST_F(Preluare, NoFileChosenYetHidesTheMapWithoutAWordAndChoosingOneShowsItsFields)
{
    Arata([&] {
        EXPECT_FALSE(f->panel->isVisibleTo(f));
        EXPECT_EQ(f->Cale->text(), QString());
        f->JvXPButton1Click();
        EXPECT_TRUE(f->panel->isVisibleTo(f));
    }, cale);
    EXPECT_EQ(mesaje->Texts(), QStringList());
    EXPECT_EQ(f->Cale->text(), cale);
    // The file's fields in every source list, nothing ticked, rows disabled.
    const QStringList campuri{"MARCA", "NUME", "PRENUME", "CNP", "FUNCTIA", "AVANS", "DATAITM", "VENIT"};
    for (int k = 1; k <= 17; ++k) {
        QStringList v;
        for (int i = 0; i < f->sursa[k]->count(); ++i)
            v << f->sursa[k]->itemText(i);
        EXPECT_EQ(v, campuri) << k;
        EXPECT_FALSE(f->cb[k]->isChecked());
        EXPECT_FALSE(f->tinta[k]->isEnabled());
    }
    EXPECT_EQ(f->tinta[9]->itemText(0), "functia");
    EXPECT_EQ(f->tinta[1]->findText("idpers"), -1);
    EXPECT_GE(f->tinta[1]->findText("avans"), 0);
}

// The caption of the file's path shows whole, whatever the size of the
// clerk's font (here a large one), and the path's field stands after it.
TEST_F(Preluare, TheCaptionOfThePathShowsWholeInALargeFont)
{
    const QFont inainte = f->font();
    Arata([&] {
        QFont mare = inainte;
        mare.setPointSize(14);
        f->setFont(mare);
        QLabel* eticheta = nullptr;
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Se preia din"))
                eticheta = l;
        ASSERT_NE(eticheta, nullptr);
        // Laid out as a window on the screen lays it out.
        if (QLayout* l = eticheta->parentWidget()->layout())
            l->activate();
        EXPECT_GE(eticheta->width(), eticheta->fontMetrics().horizontalAdvance(eticheta->text()));
        const QRect cale(f->Cale->mapTo(f, QPoint()), f->Cale->size());
        EXPECT_LT(eticheta->mapTo(f, QPoint(eticheta->width(), 0)).x(), cale.left());
        EXPECT_LT(cale.right(), f->JvXPButton1->x());
    });
    f->setFont(inainte);
}

// The file chosen last time, gone since, is named and the map stays hidden.
TEST_F(Preluare, AFileChosenBeforeAndGoneIsNamed)
{
    const QString plecat = work->file("extern/PLECAT.DBF");
    ScrieConfigurare("CalePreluare", plecat);
    Arata([&] { EXPECT_FALSE(f->panel->isVisibleTo(f)); });
    EXPECT_EQ(mesaje->Texts(), QStringList{plecat + " nu se poate deschide!"});
    EXPECT_EQ(f->Cale->text(), plecat);
}

TEST_F(Preluare, AmountsAndPersonalDataByMarcaWithTheMapKeptByNames)
{
    ScrieConfigurare("CalePreluare", cale);
    mesaje->Answer(IDOK);
    Arata([&] {
        ASSERT_TRUE(f->panel->isVisibleTo(f));
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("MARCA"));
        Bifeaza(1, "avans", "AVANS");
        Bifeaza(9, "functia", "FUNCTIA");
        f->JvXPButton2Click();
    });
    // ALBU (57) takes 300.5 as 301 whole lei (avans is in lei) and her new
    // function with its diacritic; 99 is nobody; POP;ESCU (58) his
    // function with its quotes.
    ASSERT_FALSE(mesaje->Texts().isEmpty());
    EXPECT_EQ(mesaje->Texts().last(), "Inregistrari citite: 3\nSalariati actualizati: 2\nInregistrari sarite: 99 (nu "
                                      "exista salariatul)");
    EXPECT_EQ(pg->rows("select p.id, p.functia, s.avans from salarii0001.personal p join salarii0001.salarizare s "
                       "on s.idpers = p.id and s.luna = 10 where p.id in (1, 2, 3) order by p.id"),
              (QList<QStringList>{{"1", "INGINER ŞEF", "301"}, {"2", "CONTABIL \"SEF\"", "0"}, {"3", "", "0"}}));
    const TIniFile ini(CaleAppIni());
    EXPECT_EQ(ini.ReadString("Configurari", "PreluareS1", ""), "avans");
    EXPECT_EQ(ini.ReadString("Configurari", "PreluareI1", ""), "AVANS");
    EXPECT_EQ(ini.ReadString("Configurari", "PreluareS9", ""), "functia");
    EXPECT_EQ(ini.ReadString("Configurari", "Camp1", ""), "1");
    EXPECT_EQ(ini.ReadString("Configurari", "Camp2", ""), "0");
    EXPECT_EQ(ini.ReadString("Configurari", "Preluare1", ""), "MARCA");
    // Shown again: the map comes back as the run left it.
    Arata([&] {
        EXPECT_TRUE(f->cb[1]->isChecked());
        EXPECT_EQ(f->tinta[1]->currentText(), "avans");
        EXPECT_EQ(f->sursa[9]->currentText(), "FUNCTIA");
        EXPECT_FALSE(f->cb[2]->isChecked());
    });
}

TEST_F(Preluare, AMapOfPlacesIsReadOnceAndKeptByNames)
{
    // An older installation kept places: the 6th field (AVANS), a place
    // beyond the file's fields (no choice), the 1st field as the link.
    ScrieConfigurare("CalePreluare", cale);
    ScrieConfigurare("Preluare1", "0");
    ScrieConfigurare("PreluareI1", "5");
    ScrieConfigurare("PreluareI2", "40");
    ScrieConfigurare("Camp1", "1");
    Arata([&] {
        EXPECT_EQ(f->sursa[1]->currentText(), "AVANS");
        EXPECT_EQ(f->sursa[2]->currentIndex(), -1);
        EXPECT_TRUE(f->tinta[1]->isEnabled());
    });
    const TIniFile ini(CaleAppIni());
    EXPECT_EQ(ini.ReadString("Configurari", "PreluareI1", ""), "AVANS");
    EXPECT_EQ(ini.ReadString("Configurari", "Preluare1", ""), "MARCA");
}

TEST_F(Preluare, ABadDateChangesNothingAndCancelWritesNothing)
{
    ScrieConfigurare("CalePreluare", cale);
    const auto inainte = pg->rows("select id, coalesce(data_itm::text, '-') from salarii0001.personal order by id");
    // Cancel: nothing written, the map not saved.
    mesaje->Answer(IDCANCEL);
    Arata([&] {
        f->ComboBox1->setCurrentIndex(0);
        Bifeaza(10, "data_itm", "DATAITM");
        f->JvXPButton2Click();
    });
    EXPECT_EQ(TIniFile(CaleAppIni()).ReadString("Configurari", "Camp10", "none"), "none");
    // A date the file holds wrong ("2012AB01"): the record named, nothing changed.
    ScrieDbf(cale, {{"57", "A", "B", "1", "", 0, "20121015", 0}, {"58", "C", "D", "2", "", 0, "2012AB01", 0}});
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(IDOK);
    Arata([&] {
        f->ComboBox1->setCurrentIndex(0);
        Bifeaza(10, "data_itm", "DATAITM");
        f->JvXPButton2Click();
    });
    ASSERT_FALSE(mesaje->Texts().isEmpty());
    EXPECT_TRUE(mesaje->Texts().last().startsWith("Inregistrarea 2 nu poate fi citita")) << mesaje->Texts().last().toStdString();
    EXPECT_EQ(pg->rows("select id, coalesce(data_itm::text, '-') from salarii0001.personal order by id"), inainte);
}

TEST_F(Preluare, TheCivilAgreementsAreReplacedWithTheirMonthRows)
{
    ScrieConfigurare("CalePreluare", cale);
    mesaje->Answer(IDOK);
    Arata([&] {
        // Rows 12 and 13 and the monthly 17, ticked out of order of the
        // lists: nume from NUME, cnp from CNP, venit from VENIT.
        Bifeaza(11, "nume", "NUME");
        Bifeaza(13, "cnp", "CNP");
        Bifeaza(17, "venit", "VENIT");
        f->JvXPButton3Click();
    });
    ASSERT_FALSE(mesaje->Texts().isEmpty());
    EXPECT_EQ(mesaje->Texts().last(), "Persoane preluate: 3");
    // The earlier person and his March row are gone; each record is a new
    // person with his October row, the quote and the diacritics kept, the
    // decimal amount read with its point (1500.5: whole lei in sdda, 1501).
    EXPECT_EQ(Conventii(), (QList<QStringList>{{"O'NEIL", "", "2800101123456", "10", "2012", "1501"},
                                               {"NIMENI", "", "1", "10", "2012", "10"},
                                               {"ŢUŢU", "", "1790202123457", "10", "2012", "200"}}));
    EXPECT_EQ(pg->rows("select count(*) from salarii0001.dda where id <= 7"), QList<QStringList>{{"0"}});
    EXPECT_EQ(TIniFile(CaleAppIni()).ReadString("Configurari", "PreluareI13", ""), "cnp");
    EXPECT_EQ(TIniFile(CaleAppIni()).ReadString("Configurari", "PreluareS13", ""), "CNP");
}

TEST_F(Preluare, ACivilAgreementImportThatFailsLeavesTheListAsItWas)
{
    ScrieConfigurare("CalePreluare", cale);
    const auto inainte = Conventii();
    // No person row ticked; then a text into the numeric "tip".
    mesaje->Answer(IDOK).Answer(IDOK);
    Arata([&] {
        Bifeaza(17, "venit", "VENIT");
        f->JvXPButton3Click();
        Bifeaza(11, "tip", "NUME");
        f->JvXPButton3Click();
    });
    const QStringList m = mesaje->Texts();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_TRUE(m.contains("Bifati cel putin un camp al persoanelor !"));
    EXPECT_TRUE(m.last().startsWith("Inregistrarea 1 nu a putut fi preluata")) << m.last().toStdString();
    EXPECT_EQ(Conventii(), inainte);
}

TEST_F(Preluare, TwoWorkstationsImportingAtOnceKeepTheirOwnIds)
{
    TDbfTable a(nullptr, "a"), b(nullptr, "b");
    for (TDbfTable* t : {&a, &b}) {
        t->SetFilePath(cale);
        t->Open();
    }
    const std::vector<modules::Pereche> persoane{{"nume", "NUME"}}, lunare{{"venit", "VENIT"}};
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] { modules::PreluareConventii(a, persoane, lunare); });
    alta.DupaCeAsteapta([&] { modules::PreluareConventii(b, persoane, lunare); });
    // The later import replaces the earlier whole; the earlier one had
    // taken ids 8 to 10 while it was open, so this one's persons are 11 to
    // 13, each month row on its own person.
    EXPECT_EQ(pg->rows("select d.id, d.nume, trim_scale(s.venit)::text from salarii0001.dda d "
                       "join salarii0001.sdda s on s.idpers = d.id order by d.id"),
              (QList<QStringList>{{"11", "O'NEIL", "1501"}, {"12", "NIMENI", "10"}, {"13", "ŢUŢU", "200"}}));
    EXPECT_EQ(pg->rows("select count(*) from salarii0001.sdda"), QList<QStringList>{{"3"}});
}

// "Import date" pressed by a program connected as each kind's own role: its
// two imports load the month's pay data, the payroll work (the
// administrator's and the payroll clerk's). The server takes ALBU's advance
// (300.5 as 301 whole lei) from those two; the civil agreements' import
// reaches its question; the others are told they have no rights first.
TEST_F(Preluare, EachKindOfLoginPressesTheImportScreenAsItsOwnRole)
{
    using namespace tabel_drepturi;
    ScrieConfigurare("CalePreluare", cale);
    const std::vector<ButonScris> butoane = {
        {"import date", "A-S--",
         [&](MessageScript& m) {
             m.Answer(IDOK);
             Arata([&] {
                 f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("MARCA"));
                 Bifeaza(1, "avans", "AVANS");
                 f->JvXPButton2Click();
             });
         },
         "select avans from salarii0001.salarizare where idpers = 1 and luna = 10", true},
        {"import cc si dda", "A-S--",
         [&](MessageScript& m) {
             m.Answer(IDCANCEL);
             Arata([&] { f->JvXPButton3Click(); });
         },
         "select count(*) from salarii0001.dda"},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.salarizare set avans = 0 where idpers = 1 and luna = 10");
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
