/*
 * Sums payroll rows into contribution bases and turns those into the amounts to transfer.
 * CalculViramente filters sections and persons, AdunaPersoana adds each kept row to the shared
 * TotaluriEcran and TotaluriViramente, and Sume then applies rates, ceilings and period rules.
 * Sume rewrites some bases in place, so it has to run once, after the last row. TotalUnitate and
 * SumaObligatie read the finished totals and apply no rate themselves.
 */
#include "payments/Viramente.h"

#include "rules/SumeExacte.h"

namespace payments {

namespace {

// The exact fractions of the floor, under the short names of these rules.
using Frac = sume::Fractie;
Frac F(int64_t x) { return sume::Din(x); }
Frac F(Currency c) { return sume::Din(c); }
int64_t Rot(Frac x) { return sume::Rotunjit(x); }
Frac Pr(Frac x, Currency p) { return sume::Procent(x, p); }
int64_t RotPr(int64_t baza, Currency p) { return sume::RotunjitProcent(baza, p); }
using sume::CelPutin1;

bool EsteColaborator(int tip) { return tip == 2 || tip == 3 || tip == 4; }

struct Perioada {
    int luna, anul;
    // The open month is month m of year a or later.
    bool DinLuna(int m, int a) const { return anul > a || (anul == a && luna >= m); }
};

void AdunaPersoana(const ParametriViramente& p, Perioada per, int tip, const RandViramente& r, RezultatViramente& rez)
{
    TotaluriEcran& e = rez.Ecran;
    TotaluriViramente& t = rez.T;
    const bool din2012 = per.anul >= 2012;

    e.TotalIncadrare += r.seflucrat;
    e.TotalConcediuOdihna += r.sumaco;
    e.TotalCMUnitate += r.suma_cmu + r.suma_cmru;
    e.TotalCMAsigurari += r.suma_cma + r.suma_cmr + r.suma_cml;
    e.TotalPrime += r.primabruta + r.salariul13;
    e.TotalSporuri += r.sporuri1 + r.sporuri2;
    e.TotalPlataCuOra += r.sumaplora;
    e.TotalCumul += r.sumacumul;
    e.TotalPenalizari += r.penalizari_suma;
    e.TotalBrut += r.salbrut;
    t.AjutorDeces += r.ajutordeces;

    // The person's contribution base: profit sharing stays in it only when
    // the month says so.
    int64_t b = r.salbrut - r.suma_cma - r.suma_cmr - r.suma_cml - r.participarelaprofit;
    if (per.anul >= 2008)
        b += r.stimulente;
    if (p.participare)
        b += r.participarelaprofit;

    t.Prestatii += r.suma_cma + r.suma_cml;
    t.SumaCmu += r.suma_cmu;
    t.ZileCm += r.zilecmu + r.zilecmbfunass.WholePart();

    if (r.platestecas) {
        const int64_t g = p.cas_la_cadou ? r.tichete_cadou + r.tichete_cadou_salariati : 0;
        const int64_t baza = r.ajutorunitate + b - r.suma_cmu - r.suma_cmru + g - r.scutireog6;
        if (r.grupamunca == 1) {
            t.BazaCas1 += baza;
            t.PlusBaza1 += r.plusbazacas;
        } else if (r.grupamunca == 2) {
            t.BazaCas2 += baza;
            t.PlusBaza2 += r.plusbazacas;
        } else {
            t.BazaCas3 += baza;
            t.PlusBaza3 += r.plusbazacas;
        }
        t.NrAsiguratiCas += 1;
        const int64_t bazaFambp = r.ajutorunitate + b - r.suma_cmu - r.suma_cmru + g;
        if (din2012) {
            if (r.plateste_fambp)
                t.BazaFambp += bazaFambp;
        } else {
            const bool x = per.anul == 2011 && per.luna >= 7 && p.indemnizatiifarafambp;
            if (!(x && tip == 2)) {
                t.BazaFambp += bazaFambp;
                if (per.anul >= 2008 && per.anul <= 2010)
                    t.BazaFambp += r.plusbazacas;
            }
        }
    }

    if (r.platestesomaj) {
        // With a guarantee rate of 0 every payer lands in the second base. Sume charges that base
        // the sum of both rates, so it still comes to just the unemployment rate.
        if (!r.efunctionarpublic && !(p.procentgarantare == Currency())) {
            t.BazaSomaj1 += r.baza_somaj;
            if (r.tasca == 2)
                t.BazaSca1 += r.baza_somaj;
            if (!din2012 && tip != 2)
                t.BazaGarantare += r.baza_somaj;
        } else {
            t.BazaSomaj2 += r.baza_somaj;
            if (r.tasca == 2)
                t.BazaSca2 += r.baza_somaj;
        }
    }

    int64_t w = r.salbrut + r.ajutorunitate - r.suma_cml - r.suma_cma - r.suma_cmr + r.stimulente - r.prima8;
    if (!p.participare)
        w -= r.participarelaprofit;
    // From 2012 the row's own flag decides. Before that a row enters the guarantee base by one
    // path at most: the unemployment branch above needs platestesomaj, the one below needs it
    // unset.
    if (din2012) {
        if (r.plateste_garantare)
            t.BazaGarantare += w;
    } else if (!r.platestesomaj && r.pensionar && per.DinLuna(6, 2009) && tip != 2 && r.tip_asigurat != 4) {
        t.BazaGarantare += w;
    }

    // Sick pay counts as well, so a person with b 0 and suma_cma 300 still raises NrCci and with
    // it the ceiling in Sume.
    const bool areCci = r.suma_cma + b + r.suma_cmr + r.suma_cml > 0;
    if (r.platestecass) {
        t.BazaSanatate += b;
        if (!din2012) {
            const bool exclus = (p.CCIfaracolaboratori && tip == 3) || r.tip_contract == 5 || r.tip_asigurat == 4;
            if (!exclus) {
                t.BazaCci += b;
                if (p.contributii_la_diurna)
                    t.BazaCci -= r.diferentediurna;
                if (!per.DinLuna(10, 2008))
                    t.BazaCci -= r.stimulente;
                if (areCci)
                    t.NrCci += 1;
            }
        }
    }
    if (din2012 && r.plateste_cci) {
        t.BazaCci += b;
        if (areCci)
            t.NrCci += 1;
    }

    t.AvansTotal += r.avans + r.avansco;
    t.SumaCmru += r.suma_cmru;
    t.SumaCmr += r.suma_cmr;

    if (EsteColaborator(tip)) {
        t.CasCol += r.cas;
        t.SomajCol += r.somaj;
        // Type 4 is split: health and income tax join the employees' totals, CAS and unemployment
        // stay with the collaborators.
        if (tip == 4) {
            t.CassSal += r.cass;
            t.ImpozitSal += r.impozit;
        } else {
            t.CassCol += r.cass;
            t.ImpozitCol += r.impozit;
        }
        t.NrColaboratori += 1;
        // Nothing below runs for types 2, 3 and 4: they stay out of BazaItm, the employee and
        // handicap counts and the sick-leave shares.
        return;
    }

    t.BazaItm += r.suma_st + b;
    t.SomajSal += r.somaj;
    t.CasSal += r.cas;
    t.CassSal += r.cass;
    t.ImpozitSal += r.impozit;
    // CalculViramente returns early when zilelucratoare is 0, so the divisions below have a
    // non-zero divisor.
    const Frac zl = F(int64_t(p.zilelucratoare));
    int64_t v;
    if (per.anul < 2011) {
        v = Rot(Pr(F(r.zilecmbfunass) * F(p.salminim) / zl, p.procentcasangajat));
    } else {
        // From 2011 the base is rounded to whole lei before the rate, so there are two roundings:
        // 10 days of 20 with salmediu 2000 give 350, and 10.5 % of it is 36.75, so 37. The earlier
        // rule rounds once, at the end.
        const int64_t tz = Rot(F(r.zilecmbfunass) * F(p.salmediu) * Frac{35, 100} / zl);
        v = RotPr(tz, p.procentcasangajat);
    }
    t.CasCmAsigurari += v;
    const Frac rr = (F(r.zilecmbfunass) + F(r.zilecmfambp) + F(r.indprofconsultanti)) / zl;
    if (rr.num != 0) {
        // The deduction counts only for the share rr of the month: suma_cma 400, v 37, deducere
        // 100 and rr 1/2 leave 313, of which 16 % is 50.08, so 50. A negative rest is taxed as 0.
        Frac y = F(r.suma_cma - v) - F(r.deducere) * rr;
        if (y.num < 0)
            y = F(0);
        t.ImpozitCmAsigurari += Rot(Pr(y, p.procentimpozit));
    }
    t.NrAngajati += 1;
    if (r.handicapat)
        t.NrHandicapati += 1;
}

void Sume(const ParametriViramente& p, Perioada per, bool selectieCompleta, TotaluriViramente& t)
{
    // Unemployment; the part of the persons with tasca 2 goes apart.
    int64_t u1 = RotPr(t.BazaSomaj1, p.procentsomajangajator);
    int64_t u2 = RotPr(t.BazaSomaj2, p.procentsomajangajator + p.procentgarantare);
    t.Sca1 = RotPr(t.BazaSca1, p.procentsomajangajator);
    t.Sca2 = RotPr(t.BazaSca2, p.procentsomajangajator + p.procentgarantare);
    t.BazaSomaj1 -= t.BazaSca1;
    t.BazaSomaj2 -= t.BazaSca2;
    u1 = CelPutin1(u1, t.BazaSomaj1);
    u2 = CelPutin1(u2, t.BazaSomaj2);
    // The remainder is whole minus part, so both add up to the rounded whole. At 0.5 %, a base of
    // 1010 with 505 for tasca 2 gives 5 in all, 3 apart and 2 here; rounding the two halves
    // separately would give 6.
    t.Somaj1 = u1 - t.Sca1;
    t.Somaj2 = u2 - t.Sca2;

    // Employer CAS by work group, and its ceiling over the whole company.
    const Frac g1 = Pr(F(t.BazaCas1 + t.PlusBaza1), p.procentcasgrupa1);
    const Frac g2 = Pr(F(t.BazaCas2 + t.PlusBaza2), p.procentcasgrupa2);
    const Frac g3 = Pr(F(t.BazaCas3 + t.PlusBaza3), p.procentcasangajator);
    t.CasGrupa1 = Rot(g1);
    t.CasGrupa2 = Rot(g2);
    t.CasGrupa3 = Rot(g3);
    t.CasAngajator = Rot(g1 + g2 + g3);
    t.CasInaintePlafon = t.CasAngajator;
    t.PlafonCas = t.NrAsiguratiCas * 5 * p.salmediu;
    t.PlafonDepasit = false;
    const int64_t s = t.BazaCasTotala();
    // The ceiling is a company figure, so a partial selection is not held to it, nor are the years
    // 2008 to 2010. Above it the amount shrinks in proportion: 2000 lei on a base of 10000 with a
    // ceiling of 8000 become 1600.
    if (selectieCompleta && s > t.PlafonCas && !(per.anul >= 2008 && per.anul <= 2010)) {
        t.CasAngajator = Rot(F(t.CasAngajator) * F(t.PlafonCas) / F(s));
        t.PlafonDepasit = true;
    }
    // Taken off after the scaling, so the ceiling does not shrink the death aid; CasInaintePlafon
    // is the amount before either step.
    t.CasAngajator -= t.AjutorDeces;

    if (per.DinLuna(8, 2008) && per.anul <= 2010)
        t.BazaSanatate += t.SumaCmru;
    t.CassAngajator = RotPr(t.BazaSanatate, p.procentcassangajator);

    t.BazaFambpCm = per.anul >= 2011 ? Rot(F(p.salminim) * F(t.ZileCm) / F(int64_t(p.zilelucratoare))) : 0;
    t.Fambp = RotPr(t.BazaFambp + t.BazaFambpCm, p.procentfambp);
    // At a zero rate CelPutin1 is skipped and the amount stays the plain product, 0. The same test
    // guards CassCm, CciCm, Garantare and ComisionItm.
    if (!(p.procentfambp == Currency()))
        t.Fambp = CelPutin1(t.Fambp, t.BazaFambp);

    t.CassCm = per.DinLuna(8, 2008) ? RotPr(t.SumaCmr, p.procentcassangajat)
                                    : RotPr(t.SumaCmru + t.SumaCmr, p.procentcassangajat);
    if (!(p.procentcassangajat == Currency()))
        t.CassCm = CelPutin1(t.CassCm, t.SumaCmr);
    t.CassCmru = RotPr(t.SumaCmru, p.procentcassangajat);

    t.CciCm = RotPr(t.SumaCmr, p.procentcci);
    if (!(p.procentcci == Currency()))
        t.CciCm = CelPutin1(t.CciCm, t.SumaCmr);
    // Sick pay and its contributions are set off against the fund: 500 - 20 - 5 - 300 leaves 175.
    // There is no floor, so the result can be negative.
    t.FambpDeVirat = t.Fambp - t.CassCm - t.CciCm - t.SumaCmr;

    if (selectieCompleta) {
        // Twelve minimum wages for each counted person: 2 persons at 500 give 12000. The base
        // itself is cut, before Cci is computed from it.
        t.PlafonCci = p.salminim * t.NrCci * 12;
        if (t.BazaCci > t.PlafonCci)
            t.BazaCci = t.PlafonCci;
    }
    t.Cci = CelPutin1(RotPr(t.BazaCci, p.procentcci), t.BazaCci);

    t.Garantare = RotPr(t.BazaGarantare, p.procentgarantare);
    if (!(p.procentgarantare == Currency()))
        t.Garantare = CelPutin1(t.Garantare, t.BazaGarantare);
    t.ComisionItm = RotPr(t.BazaItm, p.procentcomisionitm);
    if (!(p.procentcomisionitm == Currency()))
        t.ComisionItm = CelPutin1(t.ComisionItm, t.BazaItm);

    // The handicap fund: 4 % of the headcount must be disabled persons, or
    // half a minimum wage is owed for each one missing.
    t.FondHandicap = 0;
    t.FondCalculat = false;
    const bool dinDec2008 = per.DinLuna(12, 2008);
    const int64_t nrMediu100 = Rot(F(p.nr_mediu) * F(100));
    t.ReferintaHandicap100 = dinDec2008 ? nrMediu100 : t.NrAngajati * 100;
    // From December 2008 the exact average is compared, not the rounded hundredths: 49.996 is kept
    // as 5000 hundredths but is still under the limit.
    if (dinDec2008 ? (F(p.nr_mediu).num >= 50 * F(p.nr_mediu).den) : t.NrAngajati >= 50) {
        // The newer quota keeps fractions of a person (62.5 gives 250 hundredths), the older one
        // is rounded to whole persons (60 gives 2.4, so 200).
        t.CotaHandicap100 = dinDec2008 ? Rot(F(p.nr_mediu) * Frac{4, 100} * F(100))
                                       : Rot(F(t.NrAngajati) * Frac{4, 100}) * 100;
        if (t.NrHandicapati * 100 < t.CotaHandicap100) {
            // (quota - disabled) × salminim / 2, kept to two decimals (a
            // written final 5 up), then its whole part.
            const Frac v = Frac{t.CotaHandicap100 - t.NrHandicapati * 100, 100} * F(p.salminim) / F(2);
            const int64_t sutimi = Rot(v * F(100));
            t.FondHandicap = sutimi / 100;
            t.FondCalculat = true;
        }
    }
}

}  // namespace

// k advances only on sections of type other than 0. Types 1, 0, 2, 3 with lines true, false give
// true, false, false, false: the last section reuses the second line.
Selectie SectiiBifate(const std::vector<int>& tipuriSectii, const std::vector<bool>& linii)
{
    Selectie s;
    s.bifate.assign(tipuriSectii.size(), false);
    size_t k = 0;
    for (size_t i = 0; i < tipuriSectii.size(); ++i) {
        if (tipuriSectii[i] == 0)
            continue;
        if (linii.empty()) {
            s.SelectieCompleta = false;
            continue;
        }
        if (k >= linii.size())
            k = linii.size() - 1;
        s.bifate[i] = linii[k];
        ++k;
        if (!s.bifate[i])
            s.SelectieCompleta = false;
    }
    return s;
}

RezultatViramente CalculViramente(const ParametriViramente& p, int luna, int anul,
                                  const std::vector<SectieViramente>& sectii, const std::vector<bool>& bifate,
                                  int centruCost)
{
    RezultatViramente rez;
    if (p.zilelucratoare == 0)
        return rez;
    rez.Calculat = true;
    const Perioada per{luna, anul};
    for (size_t i = 0; i < sectii.size(); ++i) {
        const SectieViramente& s = sectii[i];
        // A section of type 0 is left out without making the selection partial, just as in
        // SectiiBifate.
        if (s.tip == 0)
            continue;
        if (i >= bifate.size() || !bifate[i]) {
            rez.SelectieCompleta = false;
            continue;
        }
        rez.SectiiBifate.push_back(s.id);
        for (const RandViramente& r : s.randuri) {
            if (centruCost > 0 && r.id_centru_cost != centruCost)
                continue;
            AdunaPersoana(p, per, s.tip, r, rez);
        }
    }
    Sume(p, per, rez.SelectieCompleta, rez.T);
    rez.AvertismentNrMediu = per.DinLuna(12, 2008) && rez.T.NrAngajati > 50 && p.nr_mediu < Currency(50);
    return rez;
}

// CassCm and CciCm were taken off inside FambpDeVirat and are added back here, so these terms
// together come to Fambp - SumaCmr. Prestatii lowers the total.
int64_t TotalUnitate(const TotaluriViramente& t)
{
    return t.CasAngajator + t.Somaj1 + t.Somaj2 + t.CassAngajator + t.FambpDeVirat + t.Cci - t.Prestatii +
           t.ComisionItm + t.Garantare + t.FondHandicap + t.CassCm + t.CassCmru + t.CciCm;
}

// For a known identificator suma must point to a valid int64_t; for an unknown one it is not
// touched.
bool SumaObligatie(const TotaluriViramente& t, int identificator, int64_t* suma)
{
    switch (identificator) {
    case 1: *suma = t.BazaSanatate - t.SumaCmu; return true;
    case 2: *suma = t.SumaCmu; return true;
    case 3: *suma = t.CassAngajator; return true;
    case 4: *suma = t.Somaj1 + t.Somaj2; return true;
    case 5: *suma = t.Garantare; return true;
    case 6: *suma = t.CasAngajator; return true;
    case 7: *suma = t.Fambp; return true;
    case 8: *suma = t.ComisionItm; return true;
    case 9: *suma = t.FondHandicap; return true;
    case 10: *suma = t.CasSal + t.CasCol - t.CasCmAsigurari; return true;
    case 11: *suma = t.SomajSal + t.SomajCol; return true;
    case 12: *suma = t.CassSal + t.CassCol; return true;
    case 13: *suma = t.ImpozitSal + t.ImpozitCol - t.ImpozitCmAsigurari; return true;
    case 14: *suma = t.Prestatii; return true;
    case 15: *suma = 0; return true;
    case 16: *suma = t.CasCmAsigurari; return true;
    case 17: *suma = t.Cci; return true;
    case 18: *suma = t.ImpozitCmAsigurari; return true;
    case 19: *suma = t.AvansTotal; return true;
    default: return false;
    }
}

QString TextProcent(Currency procent) { return procent.ToString() + QStringLiteral("%"); }

}  // namespace payments
