/*
 * Finds the gross that yields a wanted net by trying candidates, since the rounded contributions
 * and the stepped deduction leave no formula to invert. AlteVenituriBrute sums the month's other
 * pay; CautaBrut feeds NetPentruBrut to the generic loop in CautaBrutDupa, and each candidate
 * passes through Contributie and DeducerePersonala. No state outlives a call.
 */
#include "rules/NetBrut.h"

#include "rules/Exact.h"

#include <algorithm>
#include <initializer_list>

namespace {

// 0 for a person who does not pay it.
int64_t contributie(int64_t baza, Currency procent, bool plateste) { return plateste ? Contributie(baza, procent) : 0; }

int64_t suma(const SumeCalculNetBrut& s, std::initializer_list<const char*> coloane)
{
    int64_t total = 0;
    for (const char* c : coloane)
        total += s.suma(c);
    return total;
}

}  // namespace

int64_t Contributie(int64_t baza, Currency procent)
{
    // Exact keeps the fraction until the single rounding: 1234 at 10.5 % is 129.57, so 130.
    return (Exact(baza) * Exact(procent) / Exact(100)).Rotunjit();
}

int64_t DeducerePersonala(const DateNetBrut& d, int64_t G, int64_t I)
{
    if (!d.functieDeBaza)
        return 0;
    const Exact baza = Exact(d.deducerePersonala) + Exact(100 * std::min(std::max(d.persoane, 0), 4));
    int64_t D = 0;
    // The divisor 20000 is the 2000 lei span times 10, so the ceiling counts tens: a base of 450
    // at G = 2000 gives 22.5, then 23, so 230.
    if (G <= 1000)
        D = baza.Plafon();
    else if (G < 3000)
        // Whole lei first, then the next multiple of 10: one ceiling in tens.
        D = (baza * Exact(3000 - G) / Exact(20000)).Plafon() * 10;
    return std::max<int64_t>(0, std::min(D, I));
}

int64_t NetPentruBrut(const DateNetBrut& d, int64_t X)
{
    const bool adaos = d.varianta == VariantaNetBrut::AdaosNet;
    const int64_t brut = d.B + X;
    const int64_t bazaSomaj = (adaos || d.bazaSomajFaraConcedii) ? brut - d.M : brut;
    const bool toate = d.contributiiOricum;
    int64_t U = contributie(bazaSomaj, d.procentSomaj, d.platesteSomaj || toate);
    // Tests platesteSomaj alone, so contributiiOricum does not bring in this minimum.
    if (adaos && d.platesteSomaj && U == 0)
        U = 1;
    int64_t bazaCas = brut + d.P - d.M;
    // The cap needs salMediu filled in: left at 0, it pulls the base down to 0 or below.
    if (!adaos)
        bazaCas = std::min(bazaCas, 5 * d.salMediu);
    const int64_t C = contributie(bazaCas, d.procentCas, d.platesteCas || toate);
    const int64_t H = contributie(brut - d.M, d.procentCass, d.platesteCass || toate);
    const int64_t I = brut - U - C - H;
    // The meal tickets K raise the deduction's gross and the taxed base, but are not part of the
    // net returned.
    const int64_t D = DeducerePersonala(d, brut + d.K, I);
    const int64_t Q = (d.platesteImpozit || toate) ? d.debitImpozit + contributie(I - D + d.K, d.procentImpozit, true) : 0;
    return I - Q;
}

RezultatNetBrut CautaBrut(const DateNetBrut& d, int64_t tinta, int64_t valoareTastata,
                          const std::function<void()>& pas)
{
    return CautaBrutDupa([&d](int64_t X) { return NetPentruBrut(d, X); }, tinta, 2 * valoareTastata, 1000, pas);
}

RezultatNetBrut CautaBrutDupa(const std::function<int64_t(int64_t)>& netPentru, int64_t tinta, int64_t start,
                              int maxIteratii, const std::function<void()>& pas)
{
    RezultatNetBrut r;
    r.brut = start;
    int64_t salt = 1000;
    // Starting as "up" makes a first move down count as a turn, which already shrinks the step.
    bool ultimaInSus = true;
    while (r.iteratii < maxIteratii) {
        ++r.iteratii;
        if (pas)
            pas();
        const int64_t net = netPentru(r.brut);
        if (net == tinta) {
            r.gasit = true;
            break;
        }
        const bool inSus = net < tinta;
        // Moves by the old step, then shrinks it. If net equals gross, target 1234 from 0 goes
        // 1000, 2000, 1000, 1100, 1110 and on to 1240, 1230, 1231 up to 1234. A target that
        // rounding skips keeps it swinging by 1 until maxIteratii, with gasit false.
        r.brut += inSus ? salt : -salt;
        if (inSus != ultimaInSus)
            salt = std::max<int64_t>(salt / 10, 1);
        ultimaInSus = inSus;
    }
    return r;
}

bool SeScrieBrutul(VariantaNetBrut varianta, int64_t brut, bool adaosNegativ)
{
    return brut > 0 || (varianta == VariantaNetBrut::AdaosNet && adaosNegativ);
}

int64_t AlteVenituriBrute(VariantaNetBrut varianta, const SumeCalculNetBrut& s)
{
    if (varianta == VariantaNetBrut::AdaosNet)
        return suma(s, {"seflucrat", "sporuri1", "sporuri2", "sumaoresuplim", "sumaoresd", "sumanoapte", "sumaacord",
                        "salariul13", "sumastopproducetie", "sumaco", "suma_cmu", "suma_cma", "suma_cmr",
                        "drepturibrute", "primavacanta", "ajutorunitate", "participarelaprofit", "diferente",
                        "sumaplora", "sumacumul", "suma_min_acord", "suma_min_regie", "suma_min_pauza", "suma_zlp",
                        "bonus", "prima8"}) -
               s.suma("penalizari_suma");
    int64_t B = suma(s, {"sporuri1", "sporuri2", "sumaoresuplim", "sumaoresd", "sumanoapte", "primabruta",
                         "salariul13", "sumastopproducetie", "drepturibrute", "primavacanta", "ajutorunitate",
                         "participarelaprofit", "diferente"}) -
                s.suma("penalizari_suma");
    if (!s.acord)
        B += s.suma("seflucrat");
    // Without the leave sums, unpaid days are deducted instead, unless trelmax is set. Multiplying
    // first keeps precision, and the division truncates: 3000 × 2 / 21 takes off 285.
    if (!s.faraConcedii)
        B += suma(s, {"suma_cmu", "suma_cma", "suma_cml", "suma_cmr", "sumaco", "suma_zlp"});
    else if (!s.trelmax && s.zileLucratoare != 0)
        B -= s.suma("tarifar") * s.suma("zlp") / s.zileLucratoare;
    return B;
}

