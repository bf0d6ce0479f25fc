// What each kind of login may do, decided once: the program's answer for
// every operation, the same operations tried on the server by each kind's
// own role (refused where the program refuses), and the windows' buttons
// pressed by a program connected as that role.
#include "FirmaCuFeluri.h"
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
#include <algorithm>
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
        {Operatie::Cataloage, "APS--"},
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

class DrepturiRoluri : public FirmaCuFeluri {
protected:
    void SetUp() override
    {
        FirmaCuFeluri::SetUp();
        if (HasFatalFailure())
            return;
        for (int f = 0; f < kFeluri; ++f) {
            roluri[f] = utilizatori->rol[f];
            parole[f] = utilizatori->parola[f];
        }
        // The person's month row, for the statements to reach.
        pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (1, 1, 2012)");
        pg->exec("select setval('salarii0001.personal_id_seq', 10), setval('salarii0001.sectii_id_seq', 10)");
    }

    // The program started again as that kind's role, with the rights the
    // start-up reads from its row.
    void PornesteCa(Fel f)
    {
        ModuleNoi(DatabaseName());
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[f], parole[f]));
    }

    QString roluri[kFeluri];
    QString parole[kFeluri];
};

// Every operation that writes, against every kind of login: the program's
// answer (Permis) and the server's, the kind's own role running the
// operation's statements through a client of its own (psql) inside a
// transaction that is rolled back. The server lets a kind do an operation
// when every statement of it runs; it refuses it when each of them, run on
// its own, is refused for want of a right; anything between is named. The
// two columns must be equal.
//
// An operation's statements are its own writes: those of no other kind's
// work. A write two kinds' work share stands under none (a month row the
// payroll's screens make as a hire does; a person's allowance line whose
// hours the timesheet sets; the salary base, which the money rights and the
// payroll's import both write): the server gives it to both.
TEST_F(DrepturiRoluri, EachWriteOperationIsAllowedOnTheServerExactlyWhereTheProgramAllowsIt)
{
    pg->exec("update scheme_salarii set luna = 1, anul = 2012 where nume = 'salarii0001';"
             "insert into salarii0001.sporuri(id, denumire) values (1, 'SP'), (2, 'SP2');"
             "insert into salarii0001.retineri(id, denumire) values (1, 'R1');"
             "insert into salarii0001.obligatii(nume, id_retinere) values ('R1', 1);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
             "values (1, 1, 1, 2012, 10, 0);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) values (1, 1, 1, 2012, 5);"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, simbol, nr_cont) "
             "values (1, 1, 2012, 'RO49', '1');"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar) values (1, 1, 2012, 'CM', '1');"
             "insert into salarii0001.prezenta(idpers, idsect, luna, anul) values (1, 1, 1, 2012);"
             "insert into salarii0001.tichete(idsalarizare, serie, de_avans) "
             "select id, 'T0', false from salarii0001.salarizare where idpers = 1;"
             "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values (1, -1, '421', '4281', 0);"
             "insert into salarii0001.d100(rand, cod, denumire) values ('1', '602', 'D');"
             "insert into salarii0001.studii(idpers, nume) values (1, 'LICEU');"
             "select setval('salarii0001.sporuri_id_seq', 10), setval('salarii0001.retineri_id_seq', 10);");
    const QString idFirma = pg->scalar("select id from scheme_salarii where nume = 'salarii0001'");
    const QString luna = QStringLiteral(" where idpers = 1 and luna = 1 and anul = 2012");
    struct Caz {
        Operatie op;
        const char* ce;
        QStringList scrise;
    };
    const std::vector<Caz> cazuri = {
        {Operatie::Angajare, "angajare si stergere salariat",
         {"insert into salarii0001.personal(nume, prenume, marca, idsectie, cnp) "
          "values ('NOU', 'B', '2', 1, '1800101123456')",
          "insert into salarii0001.coasigurati(idpers, nume, prenume) values (1, 'COPIL', 'C')",
          "select public.sterge_salariat('salarii0001', 1)"}},
        {Operatie::DatePersonal, "date personale, cataloage, drepturi banesti, transfer",
         {"update salarii0001.personal set nume = 'ALT', cnp = '1800101123457', idsectie = 1, "
          "dataplecarii = '2012-01-31' where id = 1",
          "update salarii0001.sectii set denumire = 'S2' where id = 1",
          "insert into salarii0001.sectii(denumire, tip) values ('S9', 1)",
          "delete from salarii0001.studii where idpers = 1",
          "insert into salarii0001.retineri(denumire) values ('R2')",
          "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
          "values (1, 2, 1, 2012, 5, 0)",
          "delete from salarii0001.persoanesporuri where idpers = 1",
          "insert into salarii0001.conturilabanci(idpers, luna, anul, simbol, nr_cont) values (1, 1, 2012, 'RO50', '2')",
          "update salarii0001.conturilabanci set nr_cont = '3' where idpers = 1",
          "insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 1, 10)",
          "select public.transfer_salariat_sume('salarii0001', 1, 1, 2012, 2)"}},
        {Operatie::Cataloage, "cataloage ale ambelor munci",
         {"insert into salarii0001.casesanatate(denumire) values ('CAS')",
          "insert into salarii0001.functii(denumire) values ('F')",
          "insert into salarii0001.localitati(nume) values ('L')",
          "insert into salarii0001.centre_cost(denumire) values ('C')",
          "insert into salarii0001.punctelucru(denumire) values ('P')", "delete from salarii0001.punctelucru"}},
        {Operatie::Pontaj, "pontaj, concedii medicale, prezenta",
         {"update salarii0001.salarizare set orelucrate = 160, zileco = 2, sumaco = 300" + luna,
          "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar) values (1, 1, 2012, 'CM', '2')",
          "delete from salarii0001.concediimedicale" + luna,
          "delete from salarii0001.prezenta where idsect = 1 and luna = 1 and anul = 2012",
          "insert into salarii0001.justificari(idpers, ziua, lucr) values (1, 2, 480)",
          "delete from salarii0001.justificari where idpers = 1",
          "insert into salarii0001.acord(idpers, luna, anul, ziua, idoperatie, bucati) values (1, 1, 2012, 3, 1, 5)",
          "insert into salarii0001.repartizare_centre(idpers, idcentru, data_start, data_sfarsit) "
          "values (1, 1, '2012-01-01', '2012-01-31')"}},
        {Operatie::CalculSalarii, "initializare pontaj si penalizari, sumele calculate",
         {"update salarii0001.salarizare s set zileco = 0, orelucrate = 168 from salarii0001.personal p "
          "where s.idpers = p.id and p.idsectie = 1 and s.luna = 1 and s.anul = 2012",
          "update salarii0001.salarizare set penalizari_procent = 5, majorare_15 = 0, ore_penalizate = 8" + luna,
          "update salarii0001.salarizare set salnet = 1000, restplata = 900" + luna,
          "insert into salarii0001.prezenta(idpers, idsect, luna, anul) values (1, 1, 2, 2012)"}},
        {Operatie::Prime, "prime, stimulente, tichete, ajutor social, salariul 13",
         {"update salarii0001.salarizare set primabruta = 500, stimulente = 200, salariul13 = 100" + luna,
          "insert into salarii0001.tichete(idsalarizare, serie, de_avans) "
          "select id, 'T1', false from salarii0001.salarizare" + luna,
          "delete from salarii0001.tichete",
          "insert into salarii0001.ajutor_social(nume, prenume, suma) values ('A', 'B', 100)"}},
        {Operatie::Avans, "avans",
         {"update salarii0001.salarizare set avans = 400, zi_avans = 15" + luna,
          "update salarii0001.conturilabanci set sumaavans = 400" + luna}},
        {Operatie::Declaratii, "declaratii, D100, ordine de plata",
         {"delete from salarii0001.d100", "insert into salarii0001.d100(rand, cod, denumire) values ('2', '603', 'E')",
          "insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('1', 1, 1, 2012, 10)",
          "insert into salarii0001.a12(ln, an) values (1, 2012)", "delete from salarii0001.asigurata",
          "update salarii0001.concediimedicale set rectificare = true where idpers = 1"}},
        {Operatie::FisiereBanca, "carduri, viramente, note contabile",
         {"update salarii0001.conturilabanci set sumalichidare = 1000, sumaprima = 0" + luna,
          "update salarii0001.salarizare set cardavans = 400, cardlichidare = 0" + luna,
          "update salarii0001.note_cont set suma = 10", "delete from salarii0001.note_cont",
          "insert into salarii0001.note(cod, denumire) values ('1', 'N')"}},
        {Operatie::Import, "importuri",
         {"delete from salarii0001.prezenta where luna = 1 and anul = 2012",
          "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) values (1, 1, 2, 2012, 50)",
          "update salarii0001.salarizare set min_acord = 100, bonus = 5" + luna}},
        {Operatie::DeschidereLuna, "deschidere luna", {"select public.luna_firma(" + idFirma + ", 2, 2012)"}},
        {Operatie::Restaurare, "restaurare",
         {"select public.goleste_firma('salarii0001')", "select public.aliniaza_secvente_firma('salarii0001')"}},
        {Operatie::Vechime, "procent vechime",
         {"select public.valori_firma('salarii0001', 'vechime', '{1}', '{5}', '{2}')",
          "select public.spor_vechime_firma('salarii0001', 1, 2012, 1)"}},
        {Operatie::Indexare, "indexare salarii",
         {"select public.valori_firma('salarii0001', 'indexare', array(select id from salarii0001.salarizare" + luna +
          "), '{3100}', '{0}')"}},
        {Operatie::Preluare, "preluari",
         {"select public.goleste_tabele_firma('salarii0001', '{personal,salarizare,sectii,casesanatate}')"}},
        {Operatie::CorectareDate, "corectare date",
         {"delete from salarii0001.salarizare where anul = 2011", "select salarii0001.repunere_causale()"}},
        {Operatie::DateFirma, "datele firmei",
         {"update public.scheme_salarii set numefirma = 'ALTA', cui = '18547290' where nume = 'salarii0001'"}},
        {Operatie::ListeNationale, "liste nationale",
         {"insert into public.caen(caen, descriere) values ('9999', 'X')", "delete from public.cor"}},
        {Operatie::ActualizareFirma, "actualizare firma",
         {"update public.scheme_salarii set versiune_major = 9, versiune_minor = 1, versiune_text = '9.1' "
          "where nume = 'salarii0001'"}},
        {Operatie::FirmaNoua, "firma noua", {"select public.firma_noua(1, 2012)"}},
        {Operatie::StergereFirma, "stergere firma", {"select public.sterge_firma('salarii0001')"}},
        {Operatie::Utilizatori, "utilizatori",
         {"select public.utilizator_aplicatie('modifica', '" + roluri[Nimic] +
          "', null, false, true, false, false)"}},
    };
    const QString refuzat = QStringLiteral("42501");
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const QString program = Cine([&](Fel f) { return Permis(DrepturiDe(f), c.op); });
        const QString server = Cine([&](Fel f) {
            Sesiune s(DatabaseName(), roluri[f], parole[f]);
            EXPECT_TRUE(s.Conectata()) << s.Eroare().toStdString();
            // All of the operation in one transaction.
            s.Stare("begin");
            QStringList stari;
            for (const QString& sql : c.scrise)
                stari << s.Stare(sql);
            s.Stare("rollback");
            if (std::all_of(stari.begin(), stari.end(), [](const QString& st) { return st.isEmpty(); }))
                return true;
            // Refused: every statement on its own, for want of a right.
            const qsizetype oprit = std::find_if(stari.begin(), stari.end(), [](const QString& st) {
                return !st.isEmpty();
            }) - stari.begin();
            for (const QString& sql : c.scrise) {
                s.Stare("begin");
                const QString stare = s.Stare(sql);
                s.Stare("rollback");
                if (stare != refuzat)
                    ADD_FAILURE() << kNumeFel[f] << ": " << (stare.isEmpty() ? "allowed" : stare.toStdString())
                                  << " where the rest is refused: " << sql.toStdString() << "\n(the operation stopped at "
                                  << c.scrise[oprit].toStdString() << ": " << stari[oprit].toStdString() << ")";
            }
            return false;
        });
        EXPECT_EQ(server, program) << "program " << program.toStdString() << ", server " << server.toStdString();
    }
    // Every operation that writes is in the table: the hubs only show what
    // is there, the backup only reads.
    const std::vector<Operatie> citesc = {Operatie::MeniuAvans,     Operatie::MeniuLichidare, Operatie::MeniuPersonal,
                                          Operatie::MeniuRaportari, Operatie::MeniuListe,     Operatie::CataloagePersonal,
                                          Operatie::Salvare};
    for (int op = 0; op <= int(Operatie::Salvare); ++op) {
        const bool inTabel = std::any_of(cazuri.begin(), cazuri.end(), [op](const Caz& c) { return int(c.op) == op; });
        const bool citeste = std::find(citesc.begin(), citesc.end(), Operatie(op)) != citesc.end();
        EXPECT_NE(inTabel, citeste) << "operation " << op;
    }
}

// What no kind does by hand, whatever its work: empty a table, move a
// company's month or rename it, delete an employee or his rows but through
// the server's function (an administrator deletes rows as the program's
// repairs do); touch the rows a key set aside but an administrator.
TEST_F(DrepturiRoluri, NobodyEmptiesATableOrMovesAMonthByHand)
{
    struct Caz {
        const char* ce;
        const char* sql;
        const char* cine;
    } cazuri[] = {
        {"citire", "select count(*) from salarii0001.personal, salarii0001.salarizare, public.scheme_salarii", "APSVN"},
        {"goleste tabela", "truncate salarii0001.salarizare", "-----"},
        {"goleste public", "truncate public.sarbatori", "-----"},
        {"luna firmei direct", "update public.scheme_salarii set luna = 2 where nume = 'salarii0001'", "-----"},
        {"numele firmei direct", "update public.scheme_salarii set nume = 'salarii0009' where nume = 'salarii0001'",
         "-----"},
        {"versiunea firmei", "update public.scheme_salarii set versiune_major = 99 where nume = 'salarii0001'",
         "A----"},
        {"blocarea randului firmei", "select 1 from public.scheme_salarii where nume = 'salarii0001' for key share",
         "A----"},
        {"stergere salariat direct", "delete from salarii0001.personal where id = 1", "A----"},
        {"stergerea randurilor lui", "delete from salarii0001.salarizare where idpers = 1", "A----"},
        {"golirea personalului", "delete from salarii0001.personal", "A----"},
        {"o luna noua cu sume", "insert into salarii0001.salarizare(idpers, luna, anul, stimulente) values (1, 2, 2012, 5000)",
         "A-S--"},
        {"luna firmei a unui angajat nou",
         "with p as (insert into salarii0001.personal(nume, prenume) values ('NOU', 'B') returning id) "
         "insert into salarii0001.salarizare(idpers, luna, anul, profesorconsultant) select id, 1, 2012, false from p",
         "AP---"},
        {"o alta luna a unui angajat", "insert into salarii0001.salarizare(idpers, luna, anul, profesorconsultant) "
                                       "values (1, 2, 2012, false)",
         "A-S--"},
        {"utilizatori direct", "update public.utilizatori set administrare = true", "-----"},
        // The rows a key refused, set aside: read by all (anyone's backup
        // holds them), taken back or written by the administrators alone.
        {"citirea randurilor puse deoparte", "select count(*) from salarii0001.randuri_deoparte", "APSVN"},
        {"luarea inapoi a unui rand pus deoparte", "delete from salarii0001.randuri_deoparte", "A----"},
        {"un rand pus deoparte de mana", "insert into salarii0001.randuri_deoparte(tabela, motiv, rand) "
                                         "values ('personal', 'x', '{}')",
         "A----"},
    };
    for (const Caz& c : cazuri) {
        const QString cine = Cine([&](Fel f) {
            Sesiune s(DatabaseName(), roluri[f], parole[f]);
            EXPECT_EQ(s.Stare("begin"), QString());
            const QString stare = s.Stare(QString::fromLatin1(c.sql));
            s.Stare("rollback");
            return stare.isEmpty();
        });
        EXPECT_EQ(cine, QString::fromLatin1(c.cine)) << c.ce;
    }
}

// What the program's windows refuse, each kind's login refused through a
// client of its own as well: a catalogue row that others use is neither
// deleted nor renumbered, a person keeps his key, the personnel clerk
// writes the month rows of the company's month only and not the totals of
// the deductions. Each kind's own work on the same tables goes through; the
// administrators, who empty and refill whole companies, are not held.
TEST_F(DrepturiRoluri, WhatTheWindowsRefuseNoLoginDoesByHand)
{
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (2, 'S2', 1), (3, 'GOALA', 1);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, salnet) values (1, 12, 2011, 2000, 1500);"
             "update salarii0001.salarizare set tarifar = 2000, salnet = 1600, impozit = 160 "
             "where idpers = 1 and luna = 1 and anul = 2012;"
             "insert into salarii0001.retineri(id, denumire) values (1, 'R1'), (2, 'R2');"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) values (1, 1, 1, 2012, 5);"
             "insert into salarii0001.sporuri(id, denumire) values (1, 'SP'), (2, 'SP2');"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
             "values (1, 1, 1, 2012, 10, 0), (1, 1, 12, 2011, 10, 0);"
             "insert into salarii0001.operatii(id, denumire, valoare) values (1, 'TAIAT', 2);"
             "insert into salarii0001.acord(idpers, luna, anul, ziua, idoperatie, bucati) values (1, 1, 2012, 3, 1, 5)");
    const QString luna = QStringLiteral("Se scriu doar randurile lunii de lucru a firmei (1/2012): celelalte luni nu "
                                        "se modifica!");
    const QString cheie =
        QStringLiteral("Numarul intern (id) al salariatului nu se poate schimba: toate datele lui il folosesc!");
    struct Caz {
        Fel fel;
        const char* sql;
        QString mesaj;  // empty: it goes through
    } cazuri[] = {
        // The deduction lines' foreign key, which the program tells in the
        // editor's words.
        {Personal, "delete from salarii0001.retineri",
         "update or delete on table \"retineri\" violates foreign key constraint "
         "\"persoaneretineri_idretinere_fkey\" on table \"persoaneretineri\""},
        {Personal, "delete from salarii0001.sporuri",
         "Sporul este folosit la salariati sau in parametri si nu poate fi sters !!!"},
        {Personal, "delete from salarii0001.sectii", "Sectia are salariati sau compartimente si nu poate fi stearsa !!!"},
        {Personal, "update salarii0001.sectii set id = id + 1000",
         "Sectia are salariati sau compartimente si nu poate fi stearsa !!!"},
        {Personal, "update salarii0001.personal set id = id + 1000", cheie},
        {Personal, "update salarii0001.salarizare set tarifar = 1 where luna = 12 and anul = 2011", luna},
        {Personal, "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 3, 2012)", luna},
        {Personal, "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
                   "values (1, 2, 11, 2011, 5, 0)", luna},
        {Personal, "delete from salarii0001.persoanesporuri where idpers = 1", luna},
        {Personal, "update salarii0001.retineri set total = 5", "permission denied for table retineri"},
        {Salarizare, "delete from salarii0001.operatii", "Operatia este folosita in acord si nu poate fi stearsa !!!"},
        {Salarizare, "update salarii0001.personal set id = 7, tipvenitff2 = 1", "permission denied for table personal"},
        // Each kind's own work on the same tables.
        {Personal, "delete from salarii0001.sectii where id = 3", ""},
        {Personal, "update salarii0001.sectii set denumire = 'ALTA' where id = 1", ""},
        {Personal, "delete from salarii0001.retineri where id = 2", ""},
        {Personal, "update salarii0001.retineri set denumire = 'R', prioritate = 2 where id = 1", ""},
        {Personal, "update salarii0001.personal set nume = 'ALT' where id = 1", ""},
        {Personal, "update salarii0001.salarizare set tarifar = 2100 where luna = 1 and anul = 2012", ""},
        {Personal, "delete from salarii0001.persoanesporuri where idpers = 1 and luna = 1 and anul = 2012", ""},
        {Salarizare, "update salarii0001.salarizare set salnet = 1 where luna = 12 and anul = 2011", ""},
        {Salarizare, "update salarii0001.retineri set total = 5", ""},
        {Administrator, "delete from salarii0001.sectii", ""},
        {Administrator, "update salarii0001.salarizare set tarifar = 1 where luna = 12 and anul = 2011", ""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.sql);
        Sesiune s(DatabaseName(), roluri[c.fel], parole[c.fel]);
        ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
        s.Stare("begin");
        EXPECT_EQ(s.Mesaj(QString::fromLatin1(c.sql)), c.mesaj) << kNumeFel[c.fel];
        s.Stare("rollback");
    }
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sectii"), QStringLiteral("3"));

    // A transfer zeroes the computed amounts of a person who leaves his
    // section, and of nobody who stays where he is.
    const QString sume = QStringLiteral("select tarifar || ' ' || salnet || ' ' || impozit from salarii0001.salarizare "
                                        "where idpers = 1 and luna = 1 and anul = 2012");
    Sesiune p(DatabaseName(), roluri[Personal], parole[Personal]);
    EXPECT_EQ(p.Valoare("select public.transfer_salariat_sume('salarii0001', 1, 1, 2012, 1)"), QStringLiteral("0"));
    EXPECT_EQ(pg->scalar(sume), QStringLiteral("2000 1600 160"));
    p.Stare("begin");
    EXPECT_EQ(p.Valoare("select public.transfer_salariat_sume('salarii0001', 1, 1, 2012, 2)"), QStringLiteral("1"));
    EXPECT_EQ(p.Stare("update salarii0001.personal set idsectie = 2 where id = 1"), QString());
    p.Stare("commit");
    // The salary base is the money rights', not a computed amount.
    EXPECT_EQ(pg->scalar(sume), QStringLiteral("2000 0 0"));
}

// A database of the previous release: the grants its script gave the works
// (the personnel clerk writing every column of the month rows and deleting
// leave and attendance; the payroll clerk every column of the person; both
// the company's upgrade version), its doors open to every login, and rights
// given by hand to everybody or to single logins (a guest emptying the
// month rows and renaming the company, a login's sequence, a right passed
// on). The public schema's
// script leaves only the works' own; each kind's normal work goes on,
// through the program connected as its role.
TEST_F(DrepturiRoluri, AnOlderDatabasesRightsGoAndEachKindStillDoesItsWork)
{
    const QString strain = QStringLiteral("strain_%1").arg(getpid());
    const QString vizitator = roluri[Vizitator];
    pg->exec(QStringLiteral("create role %1 login password 'Strain1x'").arg(strain));
    struct StergeRolul {
        QString baza, rol;
        ~StergeRolul()
        {
            testsupport::PgConn(baza).exec("DROP OWNED BY " + rol);
            testsupport::PgConn(QStringLiteral("postgres")).exec("DROP ROLE IF EXISTS " + rol);
        }
    } sterge{DatabaseName(), strain};
    const QString personal = pg->scalar("select quote_ident(public.grup_kelbo('personal'))");
    const QString salarizare = pg->scalar("select quote_ident(public.grup_kelbo('salarizare'))");
    // The role manager the older releases share, as their scripts make it
    // under that name where the server has none (this release's script
    // names the one it disarms anew), by its OID.
    pg->exec("do $$ begin if to_regrole('kelbo_role_admin') is null then create role kelbo_role_admin nologin; "
             "end if; end $$");
    const QString administratorVechi = pg->scalar("select 'kelbo_role_admin'::regrole::oid::text");
    pg->exec(QStringLiteral(
        "grant insert, update, delete on salarii0001.salarizare, salarii0001.persoaneretineri to %3;"
        "grant delete on salarii0001.tichete, salarii0001.concediimedicale, salarii0001.prezenta to %3;"
        "grant update on salarii0001.personal to %4;"
        "grant update (versiune_major, versiune_minor, versiune_text) on public.scheme_salarii "
        "to %4, %3;"
        "grant all on salarii0001.salarizare to public;"
        "grant truncate on salarii0001.personal to %1;"
        "grant update on public.sarbatori to %1;"
        "grant update on public.scheme_salarii to %2;"
        "grant usage, update on sequence salarii0001.personal_id_seq to %1;"
        "grant usage on schema salarii0001 to public;"
        "grant select on salarii0001.sectii to %1 with grant option;"
        "set role %1; grant select on salarii0001.sectii to public; reset role;"
        "alter default privileges for role %6 grant all on tables to public;"
        "alter default privileges for role %6 grant all on sequences to %2;"
        "alter default privileges for role %6 in schema salarii0001 grant all on tables to %1;"
        "alter default privileges for role kelbo_role_admin grant all on tables to public;"
        "alter default privileges for role kelbo_role_admin grant execute on routines to %2;"
        "grant execute on function public.stare_noua_firma(text) to %2;"
        "grant connect, temporary on database %5 to public;")
                 .arg(strain, vizitator, personal, salarizare, DatabaseName(),
                      QuoteIdent(testsupport::OwnerRoleOf(*pg))));
    struct Incercare {
        const char* ce;
        QString rol, parola;
        const char* sql;
    };
    const std::vector<Incercare> incercari = {
        {"vizitatorul goleste lunile", vizitator, parole[Vizitator], "truncate salarii0001.salarizare"},
        {"vizitatorul redenumeste firma", vizitator, parole[Vizitator],
         "update public.scheme_salarii set numefirma = 'ALTA' where nume = 'salarii0001'"},
        {"un strain schimba sarbatorile", strain, "Strain1x", "update public.sarbatori set sarbatoare = true where false"},
        {"un strain muta secventa", strain, "Strain1x", "select setval('salarii0001.personal_id_seq', 999)"},
        {"un strain citeste sectiile", strain, "Strain1x", "select count(*) from salarii0001.sectii"},
        {"personalul scrie salariul net", roluri[Personal], parole[Personal],
         "update salarii0001.salarizare set salnet = 1, restplata = 1 where idpers = 1"},
        {"personalul sterge concediile", roluri[Personal], parole[Personal], "delete from salarii0001.concediimedicale"},
        {"salarizarea schimba numele", roluri[Salarizare], parole[Salarizare],
         "update salarii0001.personal set nume = 'X', cnp = '1' where id = 1"},
        {"salarizarea sare pasii firmei", roluri[Salarizare], parole[Salarizare],
         "update public.scheme_salarii set versiune_major = 99 where nume = 'salarii0001'"},
        {"vizitatorul muta starea firmei", vizitator, parole[Vizitator], "select public.stare_noua_firma('salarii0001')"},
    };
    auto reusite = [&] {
        QStringList r;
        for (const Incercare& i : incercari) {
            Sesiune s(DatabaseName(), i.rol, i.parola);
            s.Stare("begin");
            if (s.Conectata() && s.Stare(QString::fromLatin1(i.sql)).isEmpty())
                r << QString::fromLatin1(i.ce);
            s.Stare("rollback");
        }
        return r;
    };
    // Each of them went through before.
    ASSERT_EQ(reusite().size(), qsizetype(incercari.size())) << reusite().join(u'|').toStdString();
    const QString goleste = QStringLiteral("select has_table_privilege($1, 'salarii0001.personal', 'TRUNCATE')");
    ASSERT_EQ(pg->scalar(goleste, {strain}), QStringLiteral("t"));

    testsupport::PgConn(DatabaseName()).exec(testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(reusite(), QStringList()) << reusite().join(u'|').toStdString();
    EXPECT_EQ(pg->scalar(goleste, {strain}), QStringLiteral("f"));
    EXPECT_FALSE(Sesiune(DatabaseName(), strain, QStringLiteral("Strain1x")).Conectata());
    // Nothing given to everybody or to a login is left on the companies or
    // the public tables.
    EXPECT_EQ(pg->scalar("select count(*) from pg_class c cross join lateral aclexplode(c.relacl) a "
                         "where c.relnamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) and "
                         "(a.grantee = 0 or a.grantee = $1::regrole)",
                         {strain}),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select has_schema_privilege($1, 'salarii0001', 'USAGE')", {strain}), QStringLiteral("f"));
    // A company made afterwards, and a table an upgrade step adds to it,
    // give nobody more than his work's group: the default privileges are
    // gone.
    const QString noua = pg->scalar("select public.firma_noua(1, 2012)");
    pg->exec("set role " + QuoteIdent(testsupport::OwnerRoleOf(*pg)) + "; create table " + noua +
             ".pas_nou (id serial primary key); reset role;"
             "select public.drepturi_firma('" + noua + "')");
    EXPECT_EQ(pg->scalar("select count(*) from pg_default_acl d cross join lateral aclexplode(d.defaclacl) a "
                         "where a.grantee = 0 or a.grantee in ($1::regrole, $2::regrole)",
                         {strain, vizitator}),
              QStringLiteral("0"));
    // The shared role manager has no entry left here, whatever its name.
    EXPECT_EQ(pg->scalar("select count(*) from pg_default_acl where defaclrole = $1::oid", {administratorVechi}),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_class c cross join lateral aclexplode(c.relacl) a "
                         "where c.relnamespace = $1::regnamespace and (a.grantee = 0 or a.grantee in ($2::regrole, "
                         "$3::regrole))",
                         {noua, strain, vizitator}),
              QStringLiteral("0"));
    {
        Sesiune v(DatabaseName(), vizitator, parole[Vizitator]);
        EXPECT_EQ(v.Stare("select setval('" + noua + ".personal_id_seq', 999)"), QStringLiteral("42501"));
        EXPECT_EQ(v.Stare("truncate " + noua + ".pas_nou"), QStringLiteral("42501"));
        Sesiune p(DatabaseName(), roluri[Personal], parole[Personal]);
        p.Stare("begin");
        EXPECT_EQ(p.Stare("insert into " + noua + ".sectii(denumire, tip) values ('S1', 1)"), QString());
        p.Stare("rollback");
    }

    // The personnel clerk hires a person and changes his name; the payroll
    // clerk writes his timesheet and runs the payroll, in January 2012.
    pg->exec("insert into salarii0001.parametri(luna, anul, salminim, salmediu, procentcasangajat, "
             "procentcassangajat, procentsomajangajat, procentimpozit) values (1, 2012, 700, 2117, 10.5, 5.5, 0.5, 16)");
    PornesteCa(Personal);
    TZTable* p = dm->tPersonal;
    p->Append();
    p->FieldByName("nume").SetAsString("NOU");
    p->FieldByName("prenume").SetAsString("ANGAJAT");
    p->FieldByName("marca").SetAsString("7");
    p->FieldByName("idsectie").SetAsInteger(1);
    p->Post();
    const QString nou = pg->scalar("select id from salarii0001.personal where marca = '7'");
    ASSERT_FALSE(nou.isEmpty());
    EXPECT_EQ(pg->scalar("select orelucrate || ' ' || tarifar || ' ' || salnet from salarii0001.salarizare "
                         "where idpers = $1 and luna = 1 and anul = 2012",
                         {nou}),
              QStringLiteral("0 0 0"));
    ASSERT_TRUE(p->Locate("id", {1}));
    p->Edit();
    p->FieldByName("nume").SetAsString("IONESCU");
    p->Post();
    EXPECT_EQ(pg->scalar("select nume from salarii0001.personal where id = 1"), QStringLiteral("IONESCU"));

    PornesteCa(Salarizare);
    TZQuery* q = dm->qSalarizare;
    q->Close();
    q->ParamByName("idsectie").SetAsInteger(1);
    q->Open();
    ASSERT_TRUE(q->Locate("idpers", {1}));
    q->Edit();
    q->FieldByName("orelucrate").SetAsInteger(160);
    q->Post();
    EXPECT_EQ(pg->scalar("select orelucrate from salarii0001.salarizare where idpers = 1 and luna = 1 and anul = 2012"),
              QStringLiteral("160"));
    const TPgResult stat = dm->db->ExecuteParams(
        QStringLiteral("select count(*) from %1calcul_stat(1, 1, 2012, 0, 0, 1)").arg(dm->PrefixSchema), {});
    EXPECT_EQ(QByteArray(PQgetvalue(stat.get(), 0, 0)), QByteArray("2"));
}

// The server's functions that do for a clerk what he may not do by hand
// keep to what the program does: a person with a closed month stays (one
// whose only month row holds the largest year and month is compared as it
// is, and goes), a transfer writes the company's month only, a takeover empties only the
// company's own tables, and nothing but the two company-wide works is
// written through valori_firma.
TEST_F(DrepturiRoluri, TheServersFunctionsDoNoMoreThanTheProgramAsksOfThem)
{
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (1, 12, 2011)");
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (2, 'BALAN', 'ION', '2', 1);"
             "insert into salarii0001.salarizare(idpers, luna, anul) values (2, 2147483647, 2147483647)");
    struct Caz {
        const char* ce;
        Fel fel;
        const char* sql;
        const char* stare;
    } cazuri[] = {
        {"a person with a closed month", Personal, "select public.sterge_salariat('salarii0001', 1)", "23001"},
        {"a person already gone", Personal, "select public.sterge_salariat('salarii0001', 99)", "P0002"},
        {"a person of the largest month", Personal, "select public.sterge_salariat('salarii0001', 2)", ""},
        {"a transfer on a month the company left", Personal,
         "select public.transfer_salariat_sume('salarii0001', 1, 12, 2011, 2)", "40001"},
        {"a table of another schema", Administrator, "select public.goleste_tabele_firma('salarii0001', '{utilizatori}')",
         "42P01"},
        {"a name that is no table", Administrator,
         "select public.goleste_tabele_firma('salarii0001', array['personal; drop table x'])", "42P01"},
        {"another schema", Administrator, "select public.goleste_tabele_firma('public', '{scheme_salarii}')", "3F000"},
        {"another work", Administrator, "select public.valori_firma('salarii0001', 'salnet', '{1}', '{0}', '{0}')",
         "22023"},
    };
    for (const Caz& c : cazuri) {
        Sesiune s(DatabaseName(), roluri[c.fel], parole[c.fel]);
        s.Stare("begin");
        EXPECT_EQ(s.Stare(QString::fromLatin1(c.sql)), QString::fromLatin1(c.stare)) << c.ce;
        s.Stare("rollback");
    }
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.personal where id = 1"), QStringLiteral("1"));
}

// The users window gives each kind the server's group of its work in this
// database, and its group of users, and takes the work's back when the
// rights change. (The database's own groups are named after it: shown here
// without that prefix.)
TEST_F(DrepturiRoluri, TheUsersRightsAreTheirGroupsOnTheServer)
{
    const QString grupuri =
        "select coalesce(string_agg(n.grup, ' ' order by n.grup), '-') from pg_auth_members a "
        "join pg_roles g on g.oid = a.roleid join pg_roles m on m.oid = a.member "
        "cross join lateral (select replace(g.rolname, public.grup_kelbo(''), '') as grup) n "
        "where m.rolname = $1 and g.rolname like 'kelbo\\_%'";
    const char* asteptat[kFeluri] = {"administrare utilizatori", "personal utilizatori", "salarizare utilizatori",
                                     "utilizatori", "utilizatori"};
    for (int f = 0; f < kFeluri; ++f)
        EXPECT_EQ(pg->scalar(grupuri, {roluri[f]}), QString::fromLatin1(asteptat[f])) << kNumeFel[f];
    // A payroll clerk made a guest keeps only the reading.
    pg->scalar("select public.utilizator_aplicatie('modifica', $1, null, false, true, false, true)",
               {roluri[Salarizare]});
    EXPECT_EQ(pg->scalar(grupuri, {roluri[Salarizare]}), QStringLiteral("utilizatori"));
    pg->scalar("select public.utilizator_aplicatie('modifica', $1, null, false, false, true, false)",
               {roluri[Nimic]});
    EXPECT_EQ(pg->scalar(grupuri, {roluri[Nimic]}), QStringLiteral("personal utilizatori"));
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
