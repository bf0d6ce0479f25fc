#include "monthchange/FereastraBaze.h"

namespace monthchange {

int64_t Rotunjeste(int64_t n, int64_t d)
{
    // trunc(n/d + 1/2) = trunc((2n + d) / 2d); C++ division truncates toward zero.
    return (2 * n + d) / (2 * d);
}

namespace {

int64_t zileFaraOre(const ZileLuna& z)
{
    return z.zileco + z.zilecmu + z.zilecmbfunass + z.zilecmfambp + z.zilecmriscu + z.zlp + z.zile_st +
           z.zile_crestere_copil;
}

// The hours worked and paid leave over the daily norm, in whole days.
int64_t zileDinOre(const ZileLuna& z, int64_t orepezi)
{
    if (orepezi <= 0)
        return 0;
    return Rotunjeste((z.orelucrate + z.ore_invoire_retribuite) * 10000, orepezi);
}

// The daily average of the month above twelve minimum wages a day: (salbrut
// + stimulente) div zl > 12 * salminim / zl.
bool pestePlafon(const CalculLuna& r, const LunaInchisa& l)
{
    const int64_t medie = (r.salbrut + r.stimulente) / l.zileLucratoare;
    return medie * l.zileLucratoare > 12 * l.salminim;
}

// round(D * 12 * salminim / zl).
int64_t plafon(int64_t zile, const LunaInchisa& l)
{
    return Rotunjeste(zile * 12 * l.salminim, l.zileLucratoare);
}

}  // namespace

int64_t ZileContate(const CalculLuna& r, const LunaInchisa& l)
{
    int64_t d = zileDinOre(r.zile, r.orepezi) + zileFaraOre(r.zile);
    // The other schema's hours go over this schema's daily norm.
    if (r.altaSchema)
        d += zileDinOre(*r.altaSchema, r.orepezi) + zileFaraOre(*r.altaSchema);
    return d > l.zileLucratoare ? l.zileLucratoare : d;
}

void PuneLunaInchisa(FereastraBaze& f, const CalculLuna& r, const LunaInchisa& l)
{
    const int64_t zile = ZileContate(r, l);
    const int64_t ingrijireCopil = Rotunjeste(r.zile.zile_crestere_copil * l.salminim, l.zileLucratoare);
    int slot = 0;
    for (int k = 1; k <= 12 && slot == 0; ++k)
        if (f.luna[k] == l.luna && f.anul[k] == l.anul)
            slot = k;
    if (slot != 0) {
        // A month already in the window (a repeated run): only the salary
        // is capped, the child care and the bonuses come on top.
        const int64_t baza = pestePlafon(r, l) ? plafon(zile, l) : r.salbrut;
        f.bazacm[slot] = int(baza + ingrijireCopil + r.stimulente);
        f.zl[slot] = l.zileLucratoare;
        f.zc[slot] = int(zile);
    } else {
        for (int k = 12; k >= 2; --k) {
            f.bazacm[k] = f.bazacm[k - 1];
            f.luna[k] = f.luna[k - 1];
            f.anul[k] = f.anul[k - 1];
            f.zc[k] = f.zc[k - 1];
            f.zl[k] = f.zl[k - 1];
        }
        int64_t baza = r.salbrut + ingrijireCopil + r.stimulente;
        // Technical unemployment that bore no contributions counts at the
        // minimum wage.
        if (r.zile.zile_st != 0 && !r.cs_st)
            baza += Rotunjeste(r.zile.zile_st * l.salminim, l.zileLucratoare);
        if (zile != 0 && pestePlafon(r, l))
            baza = plafon(zile, l);
        f.bazacm[1] = int(baza);
        f.zl[1] = l.zileLucratoare;
        f.zc[1] = int(zile);
        f.luna[1] = l.luna;
        f.anul[1] = l.anul;
    }
    for (int k = 3; k >= 2; --k) {
        f.bazaco[k] = f.bazaco[k - 1];
        f.zco[k] = f.zco[k - 1];
    }
    f.bazaco[1] = int(r.bazaco);
    f.zco[1] = l.zileLucratoare;
}

}  // namespace monthchange
