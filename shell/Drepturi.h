#pragma once
// What a login may do: one answer for every window, from the four rights of
// utilizatori. The rights say what kind of clerk a user is and restrict him
// to that work: "Salarizare" a payroll clerk (kept out of the personnel
// records), "Personal" a personnel clerk (kept out of the payroll),
// "Vizitator" someone who only looks at the lists, whatever else is ticked;
// "Administrare", and a user without a row, is not restricted. A row with
// nothing ticked gives no work to do: such a user reads. What changes the
// whole company (month, restore, takeovers, seniority, indexation, users) is
// the administrators'. A user who did not log in (a trusted server) is
// refused nothing. The server's groups (db/public_roluri.sql) give each kind of
// user the same rights there.
#include "platform/db/DbErrors.h"

#include <QString>

enum class Operatie {
    // The hubs of the main window, which only show what is there.
    MeniuAvans,
    MeniuLichidare,
    MeniuPersonal,
    MeniuRaportari,
    MeniuListe,
    // The catalogue tiles kept from the payroll clerk (sections, employees,
    // allowances, deductions, money rights, allowance bases).
    CataloagePersonal,

    // Personnel work.
    Angajare,             // a new employee, the employee card
    DatePersonal,         // the employee's records, the personnel catalogues
    // Either work.
    Cataloage,            // catalogues both works add to (health houses, localities, work points, functions,
                          // cost centres, the organisation chart)

    // Payroll work.
    Pontaj,               // timesheet, attendance, leave
    CalculSalarii,        // the month's payroll run
    Prime,                // bonuses, premiums, lists that write, tickets, social aid, 13th salary
    Avans,                // the advance
    Declaratii,           // declaration 112, D100 and the other declarations
    FisiereBanca,         // card amounts, bank files, transfers, accounting notes
    Import,               // the imports of the module hub

    // The whole company.
    DeschidereLuna,
    Restaurare,
    Vechime,
    Indexare,
    Preluare,             // every takeover, preset and correction of the takeover window
    CorectareDate,
    DateFirma,            // the company's own row (name, tax code ...)
    ListeNationale,       // the CAEN and COR lists every company reads
    ActualizareFirma,     // the upgrade steps of a new version of the program
    FirmaNoua,
    StergereFirma,
    Utilizatori,

    // Reads the company only.
    Salvare,
};

// The logged-in user's rights as the start-up read them.
struct DrepturiLogin {
    bool logat = false;
    bool administrare = false;
    bool salarizare = false;
    bool personal = false;
    bool guest = false;
};


// Whether a user with these rights may do the operation.
bool Permis(const DrepturiLogin& d, Operatie op);
// The same for the user logged in now (dm's rights).
bool Permis(Operatie op);
// Permis, or the refusal shown (false then).
bool VerificaDrept(Operatie op);
// dm's rights.
DrepturiLogin DrepturiCurente();
