#pragma once
// The month's transfers to the state budget and the special funds: the
// person rows of the ticked sections summed and the rates, ceilings and
// period rules applied. Plain functions over plain inputs, so that every
// rule can be checked without a window or a database; the transfers screen
// gathers the inputs and writes what the result says.
//
// Money is whole lei (int64); rates are percents with four decimals
// (Currency). A rate product x × p % is exact and rounded once, half a leu
// and more up (add 0.5, cut toward zero).
#include "platform/core/Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace payments {

// The month's parameters row; the defaults stand when the month has none.
struct ParametriViramente {
    int zilelucratoare = 21;
    Currency procentsomajangajator, procentcassangajator, procentcassangajat, procentfambp, procentcci,
        procentgarantare, procentcomisionitm, procentimpozit, procentcasangajat, procentcasangajator,
        procentcasgrupa2, procentcasgrupa1;
    int64_t salmediu = 1270;
    int64_t salminim = 390;
    Currency nr_mediu;
    bool participare = false;
    bool cas_la_cadou = false;
    bool indemnizatiifarafambp = false;
    bool CCIfaracolaboratori = false;
    bool contributii_la_diurna = false;
};

// One person row of the month's payroll (calcul_stat), as the transfers
// read it. A NULL reads as 0.
struct RandViramente {
    int id_centru_cost = 0, grupamunca = 0, tasca = 0, tip_asigurat = 0, tip_contract = 0;
    bool efunctionarpublic = false, pensionar = false, handicapat = false;
    bool platestecas = false, platestesomaj = false, platestecass = false, plateste_fambp = false,
         plateste_cci = false, plateste_garantare = false;
    int64_t seflucrat = 0, sumaco = 0, suma_cmu = 0, suma_cmru = 0, suma_cma = 0, suma_cmr = 0, suma_cml = 0,
            primabruta = 0, salariul13 = 0, sporuri1 = 0, sporuri2 = 0, sumaplora = 0, sumacumul = 0,
            penalizari_suma = 0, salbrut = 0, ajutordeces = 0, participarelaprofit = 0, stimulente = 0,
            ajutorunitate = 0, scutireog6 = 0, plusbazacas = 0, tichete_cadou = 0, tichete_cadou_salariati = 0,
            baza_somaj = 0, prima8 = 0, diferentediurna = 0, avans = 0, avansco = 0, suma_st = 0, somaj = 0,
            cas = 0, cass = 0, impozit = 0, zilecmu = 0, zilecmfambp = 0;
    Currency zilecmbfunass, indprofconsultanti, deducere;
};

// A section of the list in table order: its type and, for a ticked one,
// its person rows.
struct SectieViramente {
    int id = 0;
    int tip = 0;
    std::vector<RandViramente> randuri;
};

// Which sections a check list of the sections of type other than 0 ticks:
// lines map to those sections in order, a line index past the end is the
// last line. bifate[i] belongs to sectii[i]; SelectieCompleta is false when
// some such section is unticked.
struct Selectie {
    std::vector<bool> bifate;
    bool SelectieCompleta = true;
};
Selectie SectiiBifate(const std::vector<int>& tipuriSectii, const std::vector<bool>& linii);

// The screen's ten totals of the selection.
struct TotaluriEcran {
    int64_t TotalIncadrare = 0, TotalConcediuOdihna = 0, TotalCMUnitate = 0, TotalCMAsigurari = 0, TotalPrime = 0,
            TotalSporuri = 0, TotalPlataCuOra = 0, TotalCumul = 0, TotalBrut = 0, TotalPenalizari = 0;
};

struct TotaluriViramente {
    int64_t BazaSomaj1 = 0, BazaSomaj2 = 0, BazaSca1 = 0, BazaSca2 = 0;
    int64_t BazaCas1 = 0, BazaCas2 = 0, BazaCas3 = 0, PlusBaza1 = 0, PlusBaza2 = 0, PlusBaza3 = 0;
    int64_t BazaSanatate = 0, BazaFambp = 0, BazaCci = 0, BazaGarantare = 0, BazaItm = 0;
    int64_t SumaCmu = 0, SumaCmru = 0, SumaCmr = 0, Prestatii = 0, ZileCm = 0, AjutorDeces = 0, AvansTotal = 0;
    int64_t NrAsiguratiCas = 0, NrCci = 0, NrAngajati = 0, NrHandicapati = 0, NrColaboratori = 0;
    int64_t SomajSal = 0, CasSal = 0, CassSal = 0, ImpozitSal = 0;
    int64_t SomajCol = 0, CasCol = 0, CassCol = 0, ImpozitCol = 0;
    int64_t CasCmAsigurari = 0, ImpozitCmAsigurari = 0;
    int64_t Somaj1 = 0, Somaj2 = 0, Sca1 = 0, Sca2 = 0;
    // The groups' employer CAS rounded each on its own (as the list shows
    // them); the total is rounded from their unrounded sum.
    int64_t CasGrupa1 = 0, CasGrupa2 = 0, CasGrupa3 = 0;
    int64_t CasAngajator = 0, CasInaintePlafon = 0, PlafonCas = 0;
    bool PlafonDepasit = false;
    int64_t CassAngajator = 0, BazaFambpCm = 0, Fambp = 0, CassCm = 0, CassCmru = 0, CciCm = 0, FambpDeVirat = 0;
    int64_t PlafonCci = 0, Cci = 0, Garantare = 0, ComisionItm = 0;
    // Hundredths of a person: the headcount of the handicap rule and its
    // quota (4 % of it).
    int64_t ReferintaHandicap100 = 0, CotaHandicap100 = 0;
    bool FondCalculat = false;
    int64_t FondHandicap = 0;
    // The sum of the three CAS bases and three extra bases.
    int64_t BazaCasTotala() const { return BazaCas1 + BazaCas2 + BazaCas3 + PlusBaza1 + PlusBaza2 + PlusBaza3; }
};

struct RezultatViramente {
    // False when the month has no working days: nothing was computed.
    bool Calculat = false;
    bool SelectieCompleta = true;
    TotaluriEcran Ecran;
    TotaluriViramente T;
    // The ids of the ticked sections that were summed, in table order.
    std::vector<int> SectiiBifate;
    // From December 2008: more than 50 employees and an average headcount
    // under 50 (the list and the cumulation save warn of it).
    bool AvertismentNrMediu = false;
};

// The transfers of the month (luna, anul) for the ticked sections (bifate
// as SectiiBifate gives, one per section). centruCost > 0 keeps only the
// persons of that cost centre.
RezultatViramente CalculViramente(const ParametriViramente& p, int luna, int anul,
                                  const std::vector<SectieViramente>& sectii, const std::vector<bool>& bifate,
                                  int centruCost = 0);

// The employer total of the list ("TOTAL" of "Viramente unitate").
int64_t TotalUnitate(const TotaluriViramente& t);

// The amount of a contribution obligation of the plain note (obligatii with
// id_retinere -1) by its identificator; false for an identificator that
// names none (the line keeps its amount).
bool SumaObligatie(const TotaluriViramente& t, int identificator, int64_t* suma);

// A rate as the list writes it: shortest decimal form and "%" ("0.5%").
QString TextProcent(Currency procent);

}  // namespace payments
