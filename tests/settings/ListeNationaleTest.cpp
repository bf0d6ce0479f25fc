// The national lists: the counties every new company starts with, and the
// CAEN and COR codes loaded from the official lists the user supplies.
#include "SetariDb.h"

#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "shell/ListeNationale.h"
#include "shell/Setari.h"
#include "shell/uMonitor.h"

#include <QPushButton>

class ListeNationale : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestreleParametri();
        pg->exec("insert into public.caen(caen, descriere, tarif) values ('0000', 'VECHI', 1.000);"
                 "insert into public.cor(cod, denumire) values (1, 'VECHI')");
    }
    void TearDown() override
    {
        DialogListaNationala = nullptr;
        for (TForm* f : std::initializer_list<TForm*>{fTranseVechime, fZile, fAspectTematici, fConfigurari,
                                                      fTextStat, fParametrii, fSigla, fInstalareAplicatie})
            delete f;
        SetariDb::TearDown();
    }

    // The file the user picks, written as those bytes.
    QString Fisier(const QByteArray& continut)
    {
        const QString cale = work->file(QStringLiteral("lista.txt"));
        testsupport::WriteFile(cale, continut);
        DialogListaNationala = [cale](ListaNationala) { return cale; };
        return cale;
    }
    // The parameters window's command, as the clerk presses it.
    void IncarcaCaen() { fParametrii->incarcaCaen->click(); }
    QList<QStringList> Caen()
    {
        return pg->rows("select caen, descriere, coalesce(tarif::text, '-') from public.caen order by caen");
    }
};

// A list with a header, a description holding the separator in quotes, a
// rate written with a comma and one left out, from the parameters window:
// the old rows give way to the file's, the rates exact, and the window's
// list of codes offers them at once.
TEST_F(ListeNationale, TheCaenListOfTheFileReplacesTheOldOne)
{
    Fisier("caen;descriere;tarif\r\n"
           "0111;Cultivarea cerealelor;0,400\r\n"
           "\r\n"
           "6201;\"Activitati de realizare a soft-ului; la comanda\";0.166\r\n"
           "A;AGRICULTURA, SILVICULTURA SI PESCUIT;\r\n"
           "8559;Alte forme de invatamant\r\n");
    IncarcaCaen();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Au fost incarcate 4 coduri CAEN."});
    EXPECT_EQ(Caen(), (QList<QStringList>{{"0111", "Cultivarea cerealelor", "0.400"},
                                          {"6201", "Activitati de realizare a soft-ului; la comanda", "0.166"},
                                          {"8559", "Alte forme de invatamant", "-"},
                                          {"A", "AGRICULTURA, SILVICULTURA SI PESCUIT", "-"}}));
    EXPECT_TRUE(dm->tCaen->Locate("caen", {"6201"}));
    EXPECT_EQ(dm->tCaen->RecordCount(), 4);

    // Cancelled: nothing read, nothing said.
    DialogListaNationala = [](ListaNationala) { return QString(); };
    IncarcaCaen();
    EXPECT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(Caen().size(), 4);
}

// The lists are every company's: loading one is the administrator's, any
// other kind of login is told so and the list stays.
TEST_F(ListeNationale, OnlyAnAdministratorLoadsAList)
{
    Fisier("0111;Cereale;0.4\n");
    dm->Logat = true;
    struct Caz {
        bool administrare, salarizare, personal, guest;
    } refuzati[] = {{false, true, false, false}, {false, false, true, false}, {false, false, false, true},
                    {false, false, false, false}, {true, false, false, true}};
    for (const Caz& c : refuzati) {
        dm->DreptAdministrare = c.administrare;
        dm->DreptSalarizare = c.salarizare;
        dm->DreptPersonal = c.personal;
        dm->DreptGuest = c.guest;
        mesaje = std::make_unique<MessageScript>();
        IncarcaCaen();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
        EXPECT_EQ(Caen(), (QList<QStringList>{{"0000", "VECHI", "1.000"}}));
    }
    dm->DreptAdministrare = true;
    dm->DreptGuest = false;
    mesaje = std::make_unique<MessageScript>();
    IncarcaCaen();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Au fost incarcate 1 coduri CAEN."});
    EXPECT_EQ(Caen(), (QList<QStringList>{{"0111", "Cereale", "0.400"}}));
}

// Every line is checked before anything changes: a bad one is named by its
// number in the file (empty lines and the header counted) and the list
// stays as it was.
TEST_F(ListeNationale, ABadLineIsNamedAndNothingChanges)
{
    const auto sfarsit = QStringLiteral("\nLista nu a fost incarcata.");
    const std::pair<const char*, QString> cazuri[] = {
        {"caen;descriere;tarif\n0111;Cereale;0.4\n\n01X1;Gresit;0.4\n", "Linia 4: codul CAEN \"01X1\" nu este valid"},
        {"0111;Cereale;0.4\n0112;;0.4\n", "Linia 2: lipseste descriere"},
        {"0111;Cereale;0.4\n0112;Orez;1.2345\n", "Linia 2: tariful \"1.2345\" nu este un numar"},
        {"0111;Cereale;0.4\n0112;Orez;-1\n", "Linia 2: tariful \"-1\" nu este un numar"},
        {"0111;Cereale;0.4\n0112;Orez;0.4;x\n", "Linia 2: se asteapta \"caen;descriere;tarif\""},
        {"0111\n", "Linia 1: se asteapta \"caen;descriere;tarif\""},
        {"0111;Cereale;0.4\n0112;\"Orez;0.4\n", "Linia 2: ghilimele neinchise"},
        {"0111;Cereale;0.4\n0112;Orez;\n0111;Iar cereale;\n", "Linia 3: codul 0111 apare si la linia 1"},
    };
    for (const auto& [continut, mesaj] : cazuri) {
        SCOPED_TRACE(continut);
        Fisier(continut);
        const int inainte = int(mesaje->Log().size());
        IncarcaCaen();
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{mesaj + sfarsit});
        EXPECT_EQ(Caen(), (QList<QStringList>{{"0000", "VECHI", "1.000"}}));
    }
    // A NUL byte (a damaged file), in a description or a code, in either
    // code page: named with its line, before the server sees it.
    auto cuNul = [](const char* inainte, const char* dupa) { return QByteArray(inainte) + '\0' + QByteArray(dupa); };
    const std::pair<QByteArray, QString> nuluri[] = {
        {cuNul("0111;Cereale;0.4\n0112;Or", "ez;0.4\n"), "Linia 2: contine caracterul NUL (cod 0)"},
        {cuNul("caen;descriere;tarif\n01", "11;Cereale;0.4\n"), "Linia 2: contine caracterul NUL (cod 0)"},
        {cuNul("0111;Semin\xFE" "e", ";0.4\n"), "Linia 1: contine caracterul NUL (cod 0)"},
    };
    for (const auto& [continut, mesaj] : nuluri) {
        ASSERT_TRUE(continut.contains('\0'));
        Fisier(continut);
        const int inainte = int(mesaje->Log().size());
        IncarcaCaen();
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{mesaj + sfarsit});
        EXPECT_EQ(Caen(), (QList<QStringList>{{"0000", "VECHI", "1.000"}}));
    }
    Fisier("caen;descriere;tarif\n\n");
    IncarcaCaen();
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Fisierul nu contine niciun cod CAEN (\"caen;descriere;tarif\").") + sfarsit);
    DialogListaNationala = [](ListaNationala) { return QStringLiteral("/nu/exista/lista.txt"); };
    IncarcaCaen();
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Fisierul \"/nu/exista/lista.txt\" nu poate fi citit!"));
    EXPECT_EQ(Caen(), (QList<QStringList>{{"0000", "VECHI", "1.000"}}));
}

// The old rows go and the new ones come in one transaction: when the server
// refuses a row, the rows deleted before it are back.
TEST_F(ListeNationale, TheLoadIsAllOrNothing)
{
    pg->exec("create function public.refuza_6201() returns trigger language plpgsql as $$ begin "
             "if new.caen = '6201' then raise exception 'refuzat'; end if; return new; end $$;"
             "create trigger refuza before insert on public.caen for each row execute function public.refuza_6201()");
    Fisier("0111;Cereale;0.4\n6201;Soft;0.166\n");
    IncarcaCaen();
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].contains(QStringLiteral("refuzat")));
    EXPECT_EQ(Caen(), (QList<QStringList>{{"0000", "VECHI", "1.000"}}));
    EXPECT_FALSE(dm->db->InTransaction());
}

// The official lists often come from Windows programs: text that is not
// UTF-8 is read as Windows-1250, with the Romanian letters of that code page.
TEST_F(ListeNationale, WindowsTextAndUtf8AreBothReadRight)
{
    // "producătoare de seminţe" and "şi" in Windows-1250: a = E3, t = FE, s = BA.
    Fisier("0111;Plante \xBAi semin\xFE" "e produc\xE3toare;0.4\r\n");
    IncarcaCaen();
    EXPECT_EQ(Caen()[0][1], QStringLiteral("Plante \u015Fi semin\u0163e produc\u0103toare"));
    // The same words in UTF-8, after a byte-order mark.
    Fisier("\xEF\xBB\xBF" "0111;Plante \xC5\x9Fi semin\xC5\xA3" "e produc\xC4\x83toare;0.4\n");
    IncarcaCaen();
    EXPECT_EQ(Caen()[0][1], QStringLiteral("Plante \u015Fi semin\u0163e produc\u0103toare"));
}

// COR codes are numbers: written with or without leading zeros they are the
// same code, and a second one is refused.
TEST_F(ListeNationale, TheCorListHasNumericCodes)
{
    const QString cale = Fisier("cod;denumire\n242101;Analist\n11;\"Membri ai \"\"corpului\"\" legislativ\"\n");
    EXPECT_EQ(IncarcaListaNationala(*dm->db, ListaNationala::Cor, cale), 2);
    EXPECT_EQ(pg->rows("select cod::text, denumire from public.cor order by cod"),
              (QList<QStringList>{{"11", "Membri ai \"corpului\" legislativ"}, {"242101", "Analist"}}));
    for (const auto& [continut, mesaj] :
         {std::pair{"0110;Ofiter\n110;Ofiter\n", "Linia 2: codul 110 apare si la linia 1"},
          {"1234567;Prea lung\n", "Linia 1: codul COR \"1234567\" nu este valid"},
          {"2421;Analist;0.4\n", "Linia 1: se asteapta \"cod;denumire\""}}) {
        SCOPED_TRACE(continut);
        Fisier(continut);
        EXPECT_THROW(
            try { IncarcaListaNationala(*dm->db, ListaNationala::Cor, cale); } catch (const Exception& e) {
                EXPECT_EQ(e.Message, QString::fromLatin1(mesaj) + QStringLiteral("\nLista nu a fost incarcata."));
                throw;
            },
            Exception);
    }
    EXPECT_EQ(pg->scalar("select count(*) from public.cor"), QStringLiteral("2"));
}

// A company made by the chooser has the counties, Bucharest and its six
// sectors to pick from, each once.
TEST_F(ListeNationale, ANewCompanyHasTheCounties)
{
    auto* monitor = new TfMonitor(nullptr);
    mesaje->Answer(mrYes);
    monitor->j1Click();
    delete monitor;
    ASSERT_EQ(pg->scalar("select count(*) from scheme_salarii where nume = 'salarii0002'"), QStringLiteral("1"));
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || count(distinct nume) || ' ' || count(*) filter (where idtara = 1) "
                         "from salarii0002.judete"),
              QStringLiteral("48 48 48"));
    const QStringList unele{"ALBA", "BISTRITA-NASAUD", "BUCURESTI", "BUCURESTI SECTOR 1", "BUCURESTI SECTOR 6",
                            "CARAS-SEVERIN", "DOLJ", "ILFOV", "SATU MARE", "VRANCEA"};
    EXPECT_EQ(pg->scalar("select count(*) from salarii0002.judete where nume = any($1::text[])",
                         {QStringLiteral("{") + unele.join(u',').replace(u' ', QStringLiteral("\\ ")) + u'}'}),
              QString::number(unele.size()));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0002.judete where nume like 'BUCURESTI SECTOR _'"),
              QStringLiteral("6"));
}
