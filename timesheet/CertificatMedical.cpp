/*
 * Looks up what a leave code pays and prints in one constant table, and holds the rounding and the
 * twelve-slot window arithmetic of a certificate. The lookups go through cod(), which gives null
 * outside 1..15; its callers turn that into 0 percent or an empty text. Nothing here keeps state,
 * so a result depends on the arguments alone.
 */
#include "timesheet/CertificatMedical.h"

namespace timesheet {

namespace coduricm {

struct Cod {
    int procent;       // of 100; with "cu 80%" the second
    int procentCu80;
    const char* descriere;
    const char* descriereCu80;
};

// Codes 1 to 15; 16 and any other pay nothing and print nothing.
constexpr Cod kCoduri[15] = {
    {75, 75, "75% Boala obisnuita", nullptr},
    {100, 80, "100% Accident in timpul deplasarii la/de la locul de munca",
     "80% Accident in timpul deplasarii la/de la locul de munca"},
    {100, 80, "100% Accident de munca", "80% Accident de munca"},
    {100, 80, "100% Boala profesionala", "80% Boala profesionala"},
    {100, 100, "100% Boala infectocontagioasa din grupa A", nullptr},
    {100, 100, "100% Urgenta medico-chirurgicala", nullptr},
    {75, 75, "75% Carantina", nullptr},
    {85, 85, "85% Sarcina si lauzie", nullptr},
    {85, 85,
     "85% Ingrijire copil bolnav in varsta de pana la 7 ani sau copil cu handicap pentru afectiuni "
     "intercurente,pana la implinirea varstei de 18 ani ",
     nullptr},
    {25, 25, "Reducerea cu 1/4 a duratei normale de lucru", nullptr},
    {25, 25, "Trecerea temporara in alta munca", nullptr},
    {100, 100, "100% Tuberculoza", nullptr},
    {75, 75, "75% Boala cardiovasculara", nullptr},
    {100, 100, "100% Neoplazii,SIDA", nullptr},
    {75, 75, "75% Risc maternal", nullptr},
};

const Cod* cod(int c) { return c >= 1 && c <= 15 ? &kCoduri[c - 1] : nullptr; }

int procent(int c, bool cu80)
{
    const Cod* x = cod(c);
    return x ? (cu80 ? x->procentCu80 : x->procent) : 0;
}

}  // namespace coduricm


Exact ProcentCod(int c, bool cu80) { return Exact(coduricm::procent(c, cu80)) / Exact(100); }

QString TextProcentCod(int c, bool cu80)
{
    if (!coduricm::cod(c))
        return QString();
    return (Currency(coduricm::procent(c, cu80)) / Currency(100)).ToString();
}

QString DescriereCod(int c, bool cu80)
{
    const coduricm::Cod* x = coduricm::cod(c);
    if (!x)
        return QString();
    return QString::fromLatin1(cu80 && x->descriereCu80 ? x->descriereCu80 : x->descriere);
}

// Blank text is code 0, which pays nothing, while text such as "8a" gives no value at all; a
// caller can tell the two apart.
std::optional<int> NumarCod(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

namespace coduricm {

bool dinMartie2011(int luna, int anul) { return anul > 2011 || (anul == 2011 && luna >= 3); }

// Scales up, rounds to a whole number and scales back in raw units: 12.345 at two decimals becomes
// 1234.5, then 1235, then 12.35. The zecimale must not exceed the decimals Currency keeps, or
// Scale / scara would drop to 0.
Currency rotunjit(const Exact& x, int zecimale)
{
    int64_t scara = 1;
    for (int i = 0; i < zecimale; ++i)
        scara *= 10;
    return Currency::FromRaw((x * Exact(static_cast<long long>(scara))).Rotunjit() * (Currency::Scale / scara));
}

}  // namespace coduricm

Currency FormaStocata(const Exact& medie, int luna, int anul)
{
    return coduricm::rotunjit(medie, coduricm::dinMartie2011(luna, anul) ? 2 : 4);
}

Exact MedieFolosita(const Exact& medie, int luna, int anul)
{
    return coduricm::dinMartie2011(luna, anul) ? Exact(coduricm::rotunjit(medie, 2)) : medie;
}

// The product stays exact and is rounded once, at the end: 5 days at 100.50 and 0.75 make 376.875,
// so 377.
int64_t SumaZile(int zile, const Exact& medie, const Exact& procent)
{
    return (Exact(zile) * medie * procent).Rotunjit();
}

// With s = 3, slot 1 takes the old slot 3 and slot 10 the old slot 12; slots 11 and 12 keep the
// zeros of r{}. An s below 1 would index before the array.
FereastraCm FereastraDeLa(const FereastraCm& f, int s)
{
    FereastraCm r{};
    for (int k = 1; s + k - 1 <= 12 && k <= 12; ++k)
        r[size_t(k - 1)] = f[size_t(s + k - 2)];
    return r;
}

// Searches from the most recent slot, so a month held twice gives the lower number. The result
// counts from 1, ready to be passed to FereastraDeLa as s.
std::optional<int> SlotulLunii(const FereastraCm& f, int luna, int anul, int panaLa)
{
    for (int k = 1; k <= panaLa && k <= 12; ++k)
        if (f[size_t(k - 1)].luna == luna && f[size_t(k - 1)].anul == anul)
            return k;
    return std::nullopt;
}

}  // namespace timesheet
