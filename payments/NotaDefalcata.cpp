/*
 * Splits the month's payroll contributions and withholdings over the accounting notes asked for,
 * one set of numbered amounts per note. Each person's figures are weighted by the percentage of
 * that person assigned to the note and summed as exact fractions. The rates, minimums and ceilings
 * are applied to those sums, so most rounding comes after adding up. The handicap fund is the
 * exception: it is worked out once, before the notes, and repeated in each.
 */
#include "payments/NotaDefalcata.h"

namespace payments {

namespace {

// Exact fractions, as in the transfers (rates and shares have four decimals).
struct Q {
    // The denominator starts at 1, so a fresh sum is a valid 0/1 and can be added to at once.
    __int128 n = 0, d = 1;
};
Q Qi(int64_t x) { return {x, 1}; }
Q Qc(Currency c) { return {c.Raw(), Currency::Scale}; }
// Reduced after every step, so that sums over many persons stay small.
Q Red(Q r)
{
    // A negative divisor would leave the denominator below zero; the sign moves to the numerator,
    // because the cross-multiplied comparisons and Rot count on a positive denominator.
    if (r.d < 0) {
        r.n = -r.n;
        r.d = -r.d;
    }
    __int128 x = r.n < 0 ? -r.n : r.n, y = r.d;
    // Euclid's algorithm: 6/4 leaves x = 2 and becomes 3/2. A zero numerator leaves x equal to the
    // denominator, which gives 0/1.
    while (y != 0) {
        const __int128 t = x % y;
        x = y;
        y = t;
    }
    if (x > 1) {
        r.n /= x;
        r.d /= x;
    }
    return r;
}
Q operator+(Q a, Q b) { return Red({a.n * b.d + b.n * a.d, a.d * b.d}); }
Q operator-(Q a, Q b) { return Red({a.n * b.d - b.n * a.d, a.d * b.d}); }
Q operator*(Q a, Q b) { return Red({a.n * b.n, a.d * b.d}); }
// The divisor must not be zero; the working days are checked for this before they are used.
Q operator/(Q a, Q b) { return Red({a.n * b.d, a.d * b.n}); }
bool Zero(Q a) { return a.n == 0; }
// For amounts from zero up, a half goes up: 5/2 gives (10 + 2) / 4 = 3.
int64_t Rot(Q x) { return int64_t((2 * x.n + x.d) / (2 * x.d)); }
int64_t Trunc(Q x) { return int64_t(x.n / x.d); }
Q Pr(Q x, Currency p) { return x * Qc(p) / Qi(100); }
// True from month m of year a onwards.
bool DinLuna(int luna, int anul, int m, int a) { return anul > a || (anul == a && luna >= m); }

// The running totals of one note, started afresh for each. The three-element arrays go by work
// group: first, second, all others.
struct Sume {
    Q avans, cmu, cmru, cmr, deces, asig, bazaCas[3], plusCas[3], fambp, a, a2, q, q2, garantare, cass, cci, cas,
        somaj, cassRet, impozit, v, impozitCm;
    int64_t zile = 0, nrCci = 0;
};

}  // namespace

// A requested note that no person has a share in still gets an entry, with the fund in slot 9.
// With no working days the result is empty, since they are a divisor below.
std::map<int, SumeNota> CalculNotaDefalcata(const ParametriViramente& p, int luna, int anul,
                                            const std::vector<RandNota>& randuri, const std::vector<int>& note)
{
    std::map<int, SumeNota> rez;
    if (p.zilelucratoare == 0)
        return rez;
    const Q zl = Qi(p.zilelucratoare);
    // The handicap fund: once for the company, the same in every kind.
    int64_t fond = 0;
    if (p.nr_mediu >= Currency(50)) {
        int64_t handicapati = 0;
        for (const RandNota& x : randuri)
            handicapati += x.r.handicapat ? 1 : 0;
        // Four percent of the average headcount, kept to two decimals: 60.3 gives 2.412, then
        // 2.41. With one handicapped person and a minimum wage of 1000 the fund is 1.41 × 1000 / 2
        // = 705.
        const Q cota = Q{Rot(Qc(p.nr_mediu) * Q{4, 100} * Qi(100)), 100};
        if (Qi(handicapati).n * cota.d < cota.n)
            fond = Rot((cota - Qi(handicapati)) * Qi(p.salminim) * Q{1, 2});
    }
    for (int nota : note) {
        Sume s;
        for (const RandNota& x : randuri) {
            const auto it = x.cote.find(nota);
            if (it == x.cote.end() || it->second == Currency())
                continue;
            const Q k = Qc(it->second) / Qi(100);
            const RandViramente& r = x.r;
            const int tip = x.tipSectie;
            // Profit sharing is taken out of the gross here and put back only when the parameter
            // asks for it.
            int64_t b = r.salbrut - r.suma_cma - r.suma_cmr - r.suma_cml - r.participarelaprofit + r.stimulente;
            if (p.participare)
                b += r.participarelaprofit;
            s.avans = s.avans + Qi(r.avans + r.avansco) * k;
            s.cmu = s.cmu + Qi(r.suma_cmu) * k;
            s.cmru = s.cmru + Qi(r.suma_cmru) * k;
            s.cmr = s.cmr + Qi(r.suma_cmr) * k;
            s.deces = s.deces + Qi(r.ajutordeces) * k;
            s.asig = s.asig + Qi(r.suma_cma + r.suma_cml) * k;
            // Cut to whole days at each person: two people with 3 days at 50% give 1, then 2, not
            // 3.
            s.zile = Trunc(Qi(s.zile) + (Qi(r.zilecmu) + Qc(r.zilecmbfunass)) * k);
            const int64_t g = p.cas_la_cadou ? r.tichete_cadou + r.tichete_cadou_salariati : 0;
            if (r.platestecas) {
                const int gi = r.grupamunca == 1 ? 0 : r.grupamunca == 2 ? 1 : 2;
                s.bazaCas[gi] = s.bazaCas[gi] + Qi(r.ajutorunitate + b - r.suma_cmu - r.suma_cmru + g - r.scutireog6) * k;
                s.plusCas[gi] = s.plusCas[gi] + Qi(r.plusbazacas) * k;
                const bool faraFambp = DinLuna(luna, anul, 7, 2011) && p.indemnizatiifarafambp && tip == 2;
                if (!faraFambp) {
                    int64_t f = r.ajutorunitate + b + g - r.suma_cmu - r.suma_cmru;
                    if (anul >= 2008 && anul <= 2010)
                        f += r.plusbazacas;
                    s.fambp = s.fambp + Qi(f) * k;
                }
            }
            // With a zero guarantee rate everyone takes the second branch, whose combined rate
            // then equals the unemployment rate alone.
            const bool obisnuit = !r.efunctionarpublic && !(p.procentgarantare == Currency());
            if (r.platestesomaj && obisnuit) {
                s.a = s.a + Qi(r.baza_somaj) * k;
                if (r.tasca == 2)
                    s.a2 = s.a2 + Qi(r.baza_somaj) * k;
                if (tip != 2)
                    s.garantare = s.garantare + Qi(r.baza_somaj) * k;
            } else if (r.platestesomaj) {
                s.q = s.q + Qi(r.baza_somaj) * k;
                if (r.tasca == 2)
                    s.q2 = s.q2 + Qi(r.baza_somaj) * k;
            }
            if (!r.platestesomaj && r.pensionar && DinLuna(luna, anul, 6, 2009) && tip != 2 && r.tip_asigurat != 4)
                s.garantare = s.garantare + Qi(r.salbrut + r.ajutorunitate + r.stimulente - r.suma_cml - r.suma_cma -
                                               r.suma_cmr - r.prima8 - r.participarelaprofit) * k;
            if (r.platestecass) {
                s.cass = s.cass + Qi(b) * k;
                const bool exclus = (p.CCIfaracolaboratori && tip == 3) || r.tip_contract == 5 || r.tip_asigurat == 4;
                if (!exclus) {
                    int64_t c = b;
                    if (p.contributii_la_diurna && anul < 2012)
                        c -= r.diferentediurna;
                    if (!DinLuna(luna, anul, 10, 2008))
                        c -= r.stimulente;
                    s.cci = s.cci + Qi(c) * k;
                    // Counts whole persons, not shares: someone split between two notes raises the
                    // ceiling of both.
                    if (r.suma_cma + b + r.suma_cmr + r.suma_cml > 0)
                        s.nrCci += 1;
                }
            }
            s.cas = s.cas + Qi(r.cas) * k;
            s.somaj = s.somaj + Qi(r.somaj) * k;
            s.cassRet = s.cassRet + Qi(r.cass) * k;
            s.impozit = s.impozit + Qi(r.impozit) * k;
            if (!(tip == 2 || tip == 3 || tip == 4)) {
                int64_t v;
                // The sick-day contribution is rounded for the whole person before the share is
                // applied. From 2011 its base is rounded first: 5 of 20 days at an average wage of
                // 2000 give 2000 × 0.35 × 5 / 20 = 175, and 10.5% of that, 18.375, gives 18.
                if (anul < 2011)
                    v = Rot(Pr(Qc(r.zilecmbfunass) * Qi(p.salminim) / zl, p.procentcasangajat));
                else
                    v = Rot(Pr(Qi(Rot(Qc(r.zilecmbfunass) * Qi(p.salmediu) * Q{35, 100} / zl)), p.procentcasangajat));
                s.v = s.v + Qi(v) * k;
                // The part of the month covered by these days; the personal deduction is reduced
                // in the same proportion. Here the share goes in before the tax is rounded, unlike
                // the contribution above.
                const Q rr = (Qc(r.zilecmbfunass) + Qi(r.zilecmfambp) + Qc(r.indprofconsultanti)) / zl;
                if (!Zero(rr)) {
                    Q y = Qi(r.suma_cma - v) - Qc(r.deducere) * rr;
                    if (y.n < 0)
                        y = Qi(0);
                    s.impozitCm = s.impozitCm + Qi(Rot(Pr(y * k, p.procentimpozit)));
                }
            }
        }
        SumeNota& n = rez[nota];
        int64_t u1 = Rot(Pr(s.a, p.procentsomajangajator)), u1p = Rot(Pr(s.a2, p.procentsomajangajator));
        const Currency r2 = p.procentsomajangajator + p.procentgarantare;
        int64_t u2 = Rot(Pr(s.q, r2)), u2p = Rot(Pr(s.q2, r2));
        // A base outside the tasca 2 part must not vanish in rounding: 50 at 0.5% is 0.25, which
        // rounds to 0 and is raised to 1.
        if (u1 == 0 && !Zero(s.a - s.a2))
            u1 = 1;
        if (u2 == 0 && !Zero(s.q - s.q2))
            u2 = 1;
        // Same order as the work group index used when the bases were summed.
        const Currency rate[3] = {p.procentcasgrupa1, p.procentcasgrupa2, p.procentcasangajator};
        Q cas;
        for (int g = 0; g < 3; ++g)
            cas = cas + Pr(s.bazaCas[g] + s.plusCas[g], rate[g]);
        auto celPutin1 = [](int64_t suma, Q baza, Currency rata) {
            return (suma == 0 && !Zero(baza) && !(rata == Currency())) ? int64_t(1) : suma;
        };
        Q bazaFambp = s.fambp;
        if (anul >= 2011)
            bazaFambp = bazaFambp + Qi(Rot(Qi(p.salminim) * Qi(s.zile) / zl));
        Q bazaCci = s.cci;
        // Twelve minimum wages for each person counted: 2 persons at 600 cap the base at 14400.
        const Q plafon = Qi(p.salminim * s.nrCci * 12);
        if (bazaCci.n * plafon.d > plafon.n * bazaCci.d)
            bazaCci = plafon;
        int64_t cci = Rot(Pr(bazaCci, p.procentcci));
        if (cci == 0 && !Zero(bazaCci))
            cci = 1;
        n[1] = Trunc(s.cass - s.cmu);
        n[2] = Trunc(s.cmu);
        n[3] = Rot(Pr(s.cass, p.procentcassangajator));
        // The tasca 2 part is taken off after rounding, both amounts having been rounded on their
        // own.
        n[4] = (u1 - u1p) + (u2 - u2p);
        n[5] = celPutin1(Rot(Pr(s.garantare, p.procentgarantare)), s.garantare, p.procentgarantare);
        n[6] = Rot(Qi(Rot(cas)) - s.deces);
        n[7] = celPutin1(Rot(Pr(bazaFambp, p.procentfambp)), bazaFambp, p.procentfambp);
        n[8] = 0;
        n[9] = fond;
        // The sick-day part goes to slot 16 and is cut separately: 100 with 20.5 gives 79 here and
        // 20 there. Slots 13 and 18 divide the tax the same way.
        n[10] = Trunc(s.cas - s.v);
        n[11] = Trunc(s.somaj);
        n[12] = Trunc(s.cassRet);
        n[13] = Trunc(s.impozit - s.impozitCm);
        n[14] = Trunc(s.asig);
        n[15] = 0;
        n[16] = Trunc(s.v);
        n[17] = cci;
        n[18] = Trunc(s.impozitCm);
        n[19] = Trunc(s.avans);
    }
    return rez;
}

}  // namespace payments
