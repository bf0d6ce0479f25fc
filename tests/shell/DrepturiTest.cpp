// What each kind of login may do, decided once: the program's answer for
// every operation, the same operations tried on the server by each kind's
// own role (refused where the program refuses), and the windows' buttons
// pressed by a program connected as that role.
#include "ShellDb.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/SqlText.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"
#include "shell/uUtilizatori.h"
#include "tests/support/ArataModal.h"

#include <QFile>
#include <unistd.h>

using namespace tabel_drepturi;

namespace {

DrepturiLogin DrepturiDe(Fel f)
{
    DrepturiLogin d;
    d.logat = true;
    d.administrare = f == Administrator;
    d.salarizare = f == Salarizare;
    d.personal = f == Personal;
    d.guest = f == Vizitator;
    return d;
}

}  // namespace

// Every operation that writes, and the hubs, for each kind: the payroll is
// the administrator's and the payroll clerk's, the personnel records the
// administrator's and the personnel clerk's, what changes the whole company
// the administrator's alone; a guest and a row with nothing ticked write
// nothing; the hubs open as they always did. A trusted server (no login)
// refuses nothing.
TEST(Drepturi, EachOperationForEachKindOfLogin)
{
    struct Caz {
        Operatie op;
        const char* cine;
    } cazuri[] = {
        {Operatie::MeniuAvans, "A-SV-"},      {Operatie::MeniuListe, "A-SV-"},
        {Operatie::MeniuLichidare, "A-SVN"},  {Operatie::MeniuRaportari, "A-SVN"},
        {Operatie::MeniuPersonal, "AP-VN"},   {Operatie::CataloagePersonal, "AP-VN"},
        {Operatie::Angajare, "AP---"},        {Operatie::DatePersonal, "AP---"},
        {Operatie::Pontaj, "A-S--"},          {Operatie::CalculSalarii, "A-S--"},
        {Operatie::Prime, "A-S--"},           {Operatie::Avans, "A-S--"},
        {Operatie::Declaratii, "A-S--"},      {Operatie::FisiereBanca, "A-S--"},
        {Operatie::Import, "A-S--"},          {Operatie::DeschidereLuna, "A----"},
        {Operatie::Restaurare, "A----"},      {Operatie::Vechime, "A----"},
        {Operatie::Indexare, "A----"},        {Operatie::Preluare, "A----"},
        {Operatie::CorectareDate, "A----"},   {Operatie::DateFirma, "A----"},
        {Operatie::FirmaNoua, "A----"},       {Operatie::StergereFirma, "A----"},
        {Operatie::Utilizatori, "A----"},     {Operatie::Salvare, "APSVN"},
        {Operatie::ListeNationale, "A----"},   {Operatie::ActualizareFirma, "A----"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(Cine([&](Fel f) { return Permis(DrepturiDe(f), c.op); }), QString::fromLatin1(c.cine))
            << int(c.op);
        DrepturiLogin fara;  // not logged in, whatever the row says
        fara.guest = fara.salarizare = fara.personal = true;
        EXPECT_TRUE(Permis(fara, c.op)) << int(c.op);
    }
    // "Vizitator" takes every write away, also from an administrator.
    DrepturiLogin d = DrepturiDe(Administrator);
    d.guest = true;
    EXPECT_FALSE(Permis(d, Operatie::DeschidereLuna));
    EXPECT_FALSE(Permis(d, Operatie::Pontaj));
    EXPECT_TRUE(Permis(d, Operatie::MeniuAvans));
}

class DrepturiRoluri : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        utilizatori = std::make_unique<UtilizatoriFeluri>(*pg);
        if (HasFatalFailure())
            return;
        for (int f = 0; f < kFeluri; ++f) {
            roluri[f] = utilizatori->rol[f];
            parole[f] = utilizatori->parola[f];
        }
        // A person with his month row, for the statements to reach.
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'S1', 1)");
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ION', 'A', '1', 1)");
        pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (1, 1, 2012)");
        pg->exec("select setval('salarii0001.personal_id_seq', 10), setval('salarii0001.sectii_id_seq', 10)");
    }
    void TearDown() override
    {
        ShellDb::TearDown();
        utilizatori.reset();
    }

    // The program started again as that kind's role, with the rights the
    // start-up reads from its row.
    void PornesteCa(Fel f)
    {
        delete dmFluturas;
        delete extra_dm;
        delete dm;
        new Tdm(nullptr);
        new Textra_dm(nullptr);
        new TdmFluturas(nullptr);
        dm->db->Database = DatabaseName();
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[f], parole[f]));
    }

    std::unique_ptr<UtilizatoriFeluri> utilizatori;
    QString roluri[kFeluri];
    QString parole[kFeluri];
};

// The same operations typed by each kind into a client of its own (psql):
// the server lets through exactly what the program lets through, and a
// table is emptied or a company's month moved by nobody but through the
// functions that check the right.
TEST_F(DrepturiRoluri, ThroughAnyClientEachRoleDoesWhatTheProgramLetsItDo)
{
    // An employee removed from the employee card: he goes with every row of
    // his, payroll rows too.
    QByteArray plecare = "delete from salarii0001.tichete where idsalarizare in "
                         "(select id from salarii0001.salarizare where idpers = 1); "
                         "delete from salarii0001.personal where id = 1;";
    for (const char* t : {"salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii",
                          "perseval", "conturilabanci", "responsabili", "persoane_note", "concediimedicale",
                          "prezenta", "justificari", "acord", "repartizare_centre", "cumulsialtele",
                          "personal_decizii", "personal_acte_aditionale", "rectificari"})
        plecare += QByteArray(" delete from salarii0001.") + t + " where idpers = 1;";
    struct Caz {
        const char* ce;
        const char* sql;
        const char* cine;
    } cazuri[] = {
        {"citire", "select count(*) from salarii0001.personal, salarii0001.salarizare, public.scheme_salarii", "APSVN"},
        {"angajare", "insert into salarii0001.personal(nume, prenume, marca, idsectie) values ('NOU', 'B', '2', 1); "
                     "insert into salarii0001.salarizare(idpers, luna, anul) "
                     "values (currval('salarii0001.personal_id_seq'), 1, 2012)", "AP---"},
        {"date personale", "update salarii0001.personal set prenume = 'C' where id = 1", "APS--"},
        {"sectii", "update salarii0001.sectii set denumire = 'S2' where id = 1", "AP---"},
        {"stergere salariat", "delete from salarii0001.personal where id = 1", "AP---"},
        {"stergere salariat cu randurile lui", plecare.constData(), "AP---"},
        {"sectie noua cu liniile notelor", "insert into salarii0001.sectii(denumire, tip) values ('S9', 1); "
                                           "insert into salarii0001.note_cont(contd, contc, id_oblig, id_sectie) "
                                           "select contd, contc, id, currval('salarii0001.sectii_id_seq') "
                                           "from salarii0001.obligatii", "AP---"},
        {"retinere cu obligatia ei", "with r as (insert into salarii0001.retineri(denumire) values ('R') returning id) "
                                     "insert into salarii0001.obligatii(nume, id_retinere, contd, contc) "
                                     "select 'R', id, '421', '4281' from r; "
                                     "update salarii0001.obligatii set nume = 'R2' where id_retinere = 1; "
                                     "delete from salarii0001.obligatii where id_retinere = 1", "AP---"},
        {"drepturi banesti: notele persoanei", "insert into salarii0001.persoane_note(idpers, idnota, procent) "
                                               "values (1, 1, 10); delete from salarii0001.persoane_note", "APS--"},
        {"liste nationale", "insert into public.caen(caen, descriere) values ('9999', 'X'); "
                            "delete from public.cor", "A----"},
        {"pontaj", "update salarii0001.salarizare set orelucrate = 160 where idpers = 1", "APS--"},
        {"concedii medicale", "insert into salarii0001.concediimedicale(idpers, luna, anul) values (1, 1, 2012)", "A-S--"},
        {"obligatii d100", "delete from salarii0001.d100", "A-S--"},
        // The transfers list writes the deductions' totals, not the deductions.
        {"lista viramente: totalul retinerilor", "select salarii0001.calcul_total_retinere_viramente(10, 2012, 0)",
         "APS--"},
        {"retinere redenumita", "update salarii0001.retineri set denumire = 'X'", "AP---"},
        {"sarbatori", "insert into public.sarbatori values ('2031-01-01', true)", "A-S--"},
        {"goleste tabela", "truncate salarii0001.salarizare", "-----"},
        {"goleste public", "truncate public.sarbatori", "-----"},
        {"luna firmei direct", "update public.scheme_salarii set luna = 2 where nume = 'salarii0001'", "-----"},
        {"numele firmei direct", "update public.scheme_salarii set nume = 'salarii0009' where nume = 'salarii0001'",
         "-----"},
        {"datele firmei", "update public.scheme_salarii set numefirma = 'ALTA' where nume = 'salarii0001'", "A----"},
        {"deschidere luna", "select public.luna_firma(1, 2, 2012)", "A----"},
        {"restaurare", "select public.goleste_firma('salarii0001')", "A----"},
        {"firma noua", "select public.firma_noua(1, 2012)", "A----"},
        {"stergere firma", "select public.sterge_firma('salarii0001')", "A----"},
        {"utilizatori", "select public.utilizator_aplicatie('modifica', 'postgres', null, true, false, false, false)",
         "-----"},
    };
    for (const Caz& c : cazuri) {
        const QString cine = Cine([&](Fel f) {
            Sesiune s(DatabaseName(), roluri[f], parole[f]);
            EXPECT_TRUE(s.Conectata()) << s.Eroare().toStdString();
            // Whatever it does is undone.
            EXPECT_EQ(s.Stare("begin"), QString());
            const QString stare = s.Stare(QString::fromLatin1(c.sql));
            s.Stare("rollback");
            return stare.isEmpty();
        });
        EXPECT_EQ(cine, QString::fromLatin1(c.cine)) << c.ce;
    }
    // The users' rows: the administrator changes another's rights (never
    // his own), nobody else does.
    const QString sql = QStringLiteral("select public.utilizator_aplicatie('modifica', '%1', null, false, true, false, "
                                       "false)")
                            .arg(roluri[Nimic]);
    EXPECT_EQ(Cine([&](Fel f) {
                  Sesiune s(DatabaseName(), roluri[f], parole[f]);
                  s.Stare("begin");
                  const bool ok = s.Stare(sql).isEmpty();
                  s.Stare("rollback");
                  return ok;
              }),
              QStringLiteral("A----"));
}

// The users window gives each kind the server's group of its work, and
// takes it back when the rights change.
TEST_F(DrepturiRoluri, TheUsersRightsAreTheirGroupsOnTheServer)
{
    const QString grupuri = "select coalesce(string_agg(g.rolname, ' ' order by g.rolname), '-') from pg_auth_members a "
                            "join pg_roles g on g.oid = a.roleid join pg_roles m on m.oid = a.member "
                            "where m.rolname = $1 and g.rolname like 'kelbo\\_%'";
    const char* asteptat[kFeluri] = {"kelbo_administrare kelbo_clerks", "kelbo_clerks kelbo_personal",
                                     "kelbo_clerks kelbo_salarizare", "kelbo_clerks", "kelbo_clerks"};
    for (int f = 0; f < kFeluri; ++f)
        EXPECT_EQ(pg->scalar(grupuri, {roluri[f]}), QString::fromLatin1(asteptat[f])) << kNumeFel[f];
    // A payroll clerk made a guest keeps only the reading.
    pg->scalar("select public.utilizator_aplicatie('modifica', $1, null, false, true, false, true)",
               {roluri[Salarizare]});
    EXPECT_EQ(pg->scalar(grupuri, {roluri[Salarizare]}), QStringLiteral("kelbo_clerks"));
    pg->scalar("select public.utilizator_aplicatie('modifica', $1, null, false, false, true, false)",
               {roluri[Nimic]});
    EXPECT_EQ(pg->scalar(grupuri, {roluri[Nimic]}), QStringLiteral("kelbo_clerks kelbo_personal"));
}

// The windows' buttons, pressed in a program connected as each kind's
// role: a refused kind is told so and nothing changes; the administrator's
// month change opens, his new company is made and deleted by the server's
// functions under his own role.
TEST_F(DrepturiRoluri, TheWindowsButtonsAskTheRightsOfTheRoleLoggedIn)
{
    const QString refuz = QString::fromLatin1(kFaraDrepturi);
    for (int f = 0; f < kFeluri; ++f) {
        SCOPED_TRACE(kNumeFel[f]);
        PornesteCa(Fel(f));
        ASSERT_EQ(dm->db->User, roluri[f]);
        const bool admin = f == Administrator;
        const QString firme = pg->scalar("select count(*) from scheme_salarii");

        // "Deschidere luna" of the main window.
        {
            auto* principala = new TfMain(nullptr);
            TForm descluna(nullptr, QStringLiteral("fDescluna"));
            fDescluna = &descluna;
            MessageScript mesaje;
            ModalHookScope hook([](TForm& w) { w.SetModalResult(mrCancel); });
            principala->QuenorButtonClick(8);
            EXPECT_EQ(hook.Shown(), admin ? QStringList{"fDescluna"} : QStringList());
            EXPECT_EQ(mesaje.Texts(), admin ? QStringList() : QStringList{refuz});
            fDescluna = nullptr;
            delete principala;
        }
        // The company chooser: a new company, then its deletion.
        {
            auto* monitor = new TfMonitor(nullptr);
            MessageScript mesaje;
            mesaje.Answer(mrYes);
            monitor->j1Click();
            EXPECT_EQ(mesaje.Texts().value(0), admin ? QStringLiteral("Doriti sa adaugati o firma noua?") : refuz);
            const QString dupa = pg->scalar("select count(*) from scheme_salarii");
            EXPECT_EQ(dupa.toInt(), firme.toInt() + (admin ? 1 : 0));
            if (admin) {
                const QString noua = pg->scalar("select max(nume) from scheme_salarii");
                EXPECT_EQ(pg->scalar("select count(*) from pg_namespace where nspname = $1", {noua}), "1");
                Firma(noua);
                MessageScript stergere;
                stergere.Answer(mrYes);
                monitor->j3Click();
                EXPECT_EQ(stergere.Texts(), QStringList{QStringLiteral("Doriti sa stergeti firma '%1'?").arg(noua)});
                EXPECT_EQ(pg->scalar("select count(*) from pg_namespace where nspname = $1", {noua}), "0");
            } else {
                MessageScript stergere;
                monitor->j3Click();
                EXPECT_EQ(stergere.Texts(), QStringList{refuz});
                EXPECT_EQ(pg->scalar("select count(*) from scheme_salarii"), firme);
            }
            delete monitor;
        }
    }
}

// A company with a pending upgrade step: the administrator's choice of it
// runs the step under his own role; any other kind is told that an
// administrator must bring the data up to date first, the company is not
// opened, and nothing of the step is applied.
TEST_F(DrepturiRoluri, APendingUpgradeStepIsMadeByAnAdministratorOnly)
{
    const QString refuz = QStringLiteral("Datele firmei trebuie aduse la versiunea 8.4 de un administrator al "
                                         "programului inainte de a se putea lucra in ea!");
    const QString aplicat = Cine([&](Fel f) {
        SCOPED_TRACE(kNumeFel[f]);
        PornesteCa(f);
        pg->exec("update scheme_salarii set versiune_major = 8, versiune_minor = 3, versiune_text = '8.3' "
                 "where nume = 'salarii0001'; update salarii0001.sectii set denumire = 'S1' where id = 1");
        testsupport::WriteFile(work->file("update.xml"),
                               "<u><sql><postgresql><inscheme><pas major=\"8\" minor=\"4\" text=\"8.4\">"
                               "update :schema.sectii set denumire = 'PAS 8.4' where id = 1"
                               "</pas></inscheme></postgresql></sql></u>");
        Firma(QStringLiteral("salarii0001"));
        MessageScript mesaje;
        bool ales = false;
        try {
            ales = AlegeFirma();
        } catch (const Exception&) {
        }
        QFile::remove(work->file("update.xml"));
        const QString stare = pg->scalar("select denumire || ' ' || versiune_text from salarii0001.sectii, "
                                         "scheme_salarii where sectii.id = 1 and scheme_salarii.nume = 'salarii0001'");
        if (ales) {
            EXPECT_TRUE(mesaje.Texts().isEmpty());
            EXPECT_EQ(stare, QStringLiteral("PAS 8.4 8.4"));
        } else {
            EXPECT_EQ(mesaje.Texts(), QStringList{refuz});
            EXPECT_EQ(stare, QStringLiteral("S1 8.3"));
        }
        return ales;
    });
    EXPECT_EQ(aplicat, QStringLiteral("A----"));
}
