/*
 * Computes what is withheld from a premium or bonus paid on its own, and prepares the reverse
 * step, from a wanted net to a gross. BrutLaNet goes forward; BrutPrimaAvans inverts it by formula
 * when the rates alone decide; PregatesteCautarea turns a person's month into the input and target
 * of a net-to-gross search, without running that search.
 */
#include "payitems/SumeSeparate.h"

#include "rules/Exact.h"

namespace payitems {

namespace {

// A contribution owed on an amount paid on its own; `minim`: the premium's
// 1 leu on a gross above 0.
int64_t retinere(int64_t baza, Currency procent, bool plateste, bool minim)
{
    if (!plateste)
        return 0;
    const int64_t v = Contributie(baza, procent);
    // On a premium of 5 lei a rate of 1 percent rounds to 0, and the minimum makes it 1; a rate of
    // 0 stays at 0.
    return (v == 0 && minim && procent > Currency()) ? 1 : v;
}

}  // namespace

Retineri BrutLaNet(FelSuma fel, int64_t brut, const Cote& cote, const Comutatoare& plateste)
{
    const bool prima = fel == FelSuma::Prima;
    const bool minim = prima && brut > 0;
    Retineri r;
    r.somaj = retinere(brut, cote.somaj, plateste.somaj, minim);
    r.cas = retinere(brut, cote.cas, plateste.cas, minim);
    r.cass = retinere(brut, cote.cass, plateste.cass, minim);
    // The tax base is what the contributions leave, so they must be computed first. With rates 1,
    // 10, 5 and 16, a gross of 1000 loses 10, 100 and 50, then 134 of the remaining 840, leaving
    // 706.
    r.impozit = retinere(brut - r.somaj - r.cas - r.cass, cote.impozit, !prima || plateste.impozit, minim);
    r.neta = brut - r.cas - r.cass - r.somaj - r.impozit;
    return r;
}

std::optional<int64_t> BrutPrimaAvans(int64_t net, const Cote& cote)
{
    // (1 - s / 100)(1 - t / 100) = (100 - s)(100 - t) / 10000.
    const Exact ramas = (Exact(100) - Exact(cote.somaj) - Exact(cote.cas) - Exact(cote.cass)) *
                        (Exact(100) - Exact(cote.impozit));
    // Also keeps the division below from meeting a zero divisor.
    if (ramas <= Exact(0))
        return std::nullopt;
    // Rounded once, at the end: with rates 1, 10, 5 and 16, a net of 706 gives 7060000 / 7056,
    // hence 1001.
    return (Exact(net) * Exact(10000) / ramas).Rotunjit();
}

CautarePrima PregatesteCautarea(const LunaPrima& l)
{
    SumeCalculNetBrut sume;
    sume.suma = l.calcul;
    // l.calcul must hold a callable, since the amounts of the month are read through it from here
    // on.
    int64_t A = AlteVenituriBrute(VariantaNetBrut::AdaosNet, sume);
    // The salary worked is not paid beside the output pay.
    if ((l.cuRealizari && l.tipSalarizare != 2) || (l.acord && l.calcul("sumaacord") > 0))
        A -= l.calcul("seflucrat");
    // Hospitals pay their on-call hours on top.
    if (l.tipSalarizare == 2)
        A += l.calcul("sumagarda1") + l.calcul("sumagarda2");

    CautarePrima c;
    DateNetBrut& d = c.date;
    d.varianta = VariantaNetBrut::AdaosNet;
    d.B = A;
    d.M = l.calcul("suma_cmu") + l.calcul("suma_cma") + l.calcul("suma_cmr") + l.calcul("suma_cml");
    d.P = l.calcul("plusbazacas");
    d.persoane = l.persoane;
    d.procentSomaj = l.cote.somaj;
    d.procentCas = l.cote.cas;
    d.procentCass = l.cote.cass;
    d.procentImpozit = l.cote.impozit;
    d.deducerePersonala = l.deducerePersonala;
    d.contributiiOricum = true;
    d.platesteSomaj = l.platesteSomaj;
    d.functieDeBaza = l.functieDeBaza;
    d.debitImpozit = l.debitImpozit;
    // With salnet 2000, suma_st 300 and a wanted 150 the target is 1850, or 2150 when csSt is set.
    c.tinta = l.calcul("salnet") - (l.csSt ? 0 : l.calcul("suma_st")) + l.netDorit;
    return c;
}

}  // namespace payitems
