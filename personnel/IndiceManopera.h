#pragma once

namespace personnel {

// The labour distribution index K of the organisation structure: each
// department and work team compares the labour hours and value typed for
// it with the hours worked and the tariff value of its employees in the
// current month; the K each uses goes into the achievement percentage of
// its employees' month rows, which the timesheet turns into piece-work pay.

// The two lower levels of the structure, with the column of personal that
// places an employee in one of them.
struct NivelOrganizare {
    const char* tabel;    // compartimente, formatii
    const char* parinte;  // the column naming the row above: idsectie, idcompartiment
    const char* loc;      // the column of personal: idcompartiment, idformatie
};
inline constexpr NivelOrganizare Compartiment{"compartimente", "idsectie", "idcompartiment"};
inline constexpr NivelOrganizare Formatie{"formatii", "idcompartiment", "idformatie"};

// Computes kore and klei of one department or work team from its
// employees' rows of the current month: hours H (the sum of orelucrate)
// and tariff value V (per employee trunc(tarifar * orelucrate / N + 0.5),
// N = working days of the month * orepezi, 168 when that is 0; values
// taken as whole numbers). kore = trunc(ore_manopera * 1000 / H + 0.5) *
// 0.001, klei the same of valoare_manopera over V; a sum of 0 leaves its K.
void CalculeazaK(const NivelOrganizare& nivel, int id);

// Writes into procrealizari of every month row of the current month of an
// employee of an active section (kind above 0) the K of his work team, or
// of his department when he has no work team (kore when the element's k is
// not 0, klei otherwise), as a percent (K * 100); a K of 0 leaves the row
// as it is. The number of rows written.
int TransferaK();

}  // namespace personnel
