/*
 * Turns pay rows, agreements and medical certificates into the sections of the declaration and
 * into the contributions the employer owes. The person-level writers add elements under one
 * insured person and most of them add to a shared Totaluri as they go. ADouaTrecere then walks the
 * finished persons for the counts and gross wages, Contributii computes the funds from those
 * totals, and SumeObligatii and the employer writers only read the result. That order has to be
 * kept, because a later step takes whatever the totals hold. Amounts are whole lei and rates are
 * thousandths of a percent, so the rounding stays in integers.
 */
#include "d112/Sectiuni.h"

#include "d112/ObligatiiD100.h"
#include "rules/ValoriFisiere.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace d112 {

// ---- values ------------------------------------------------------------------------

QString Intreg(long long v) { return QString::number(v); }

QString Data(const QDate& d)
{
    // The quick path covers years of exactly four digits, since it writes a fixed ten characters:
    // 7 March 2011 gives "07.03.2011". Other dates go through the padded format below. The callers
    // here test isValid() first and leave the attribute out when there is no date.
    if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
        // Written at once: every insured person has a date or two.
        const int z = d.day(), l = d.month(), a = d.year();
        const char16_t text[10] = {char16_t(u'0' + z / 10),       char16_t(u'0' + z % 10),     u'.',
                                   char16_t(u'0' + l / 10),       char16_t(u'0' + l % 10),     u'.',
                                   char16_t(u'0' + a / 1000),     char16_t(u'0' + a / 100 % 10),
                                   char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
        // The array has no closing zero, so the length must be given.
        return QString(reinterpret_cast<const QChar*>(text), 10);
    }
    return QStringLiteral("%1.%2.%3")
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.year(), 4, 10, QChar(u'0'));
}

QString Real(double v)
{
    // Whole values go out as plain digits, so a large one cannot turn into exponent form: 160.0
    // gives "160" and 37.5 gives "37.5". The limit of 1e15 keeps the cast to an integer exact.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

long long IntregDinText(const QByteArray& text)
{
    // What the server writes for a whole amount ("123", "-45", "67.00") is
    // read at once; anything else as a number of any form.
    const char* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = n > 0 && p[0] == '-' ? 1 : 0;
    const qsizetype cifre = i;
    long long v = 0;
    // At most 18 digits are gathered here because any 18-digit number fits in a long long. A
    // longer number leaves a digit unread, fails the end test below and goes to the slower parse,
    // which checks for overflow.
    while (i < n && i - cifre < 18 && p[i] >= '0' && p[i] <= '9')
        v = v * 10 + (p[i++] - '0');
    if (i > cifre) {
        qsizetype j = i;
        // A fraction of zeros is skipped, so "67.00" ends the text and gives 67. With "67.50" the
        // scan stops at the 5 and the text falls through to the parse as a double.
        if (j < n && p[j] == '.')
            for (++j; j < n && p[j] == '0'; ++j) {
            }
        if (j == n)
            return p[0] == '-' ? -v : v;
    }
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const long long whole = text.trimmed().toLongLong(&ok);
    if (ok)
        return whole;
    const double d = text.trimmed().toDouble(&ok);
    // Halves follow the current rounding mode, by default to the even neighbour: "67.50" gives 68
    // and "66.50" gives 66. Text that is no number counts as 0, the same as an empty one, so a
    // caller cannot tell them apart.
    return ok ? static_cast<long long>(std::nearbyint(d)) : 0;
}

namespace {

// An exact decimal text as an integer of 10^-scale units, rounded half up
// (away from zero) at that scale.
long long Scalat(const QByteArray& raw, int scale)
{
    QByteArray text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    // The sign is taken off first and put back at the end, so the rounding below works on the size
    // alone and goes away from zero: "-0.005" at scale 2 becomes 1, then -1. What follows the sign
    // is expected to be plain digits with at most one point.
    bool negativ = false;
    if (text.startsWith('-') || text.startsWith('+')) {
        negativ = text.startsWith('-');
        text = text.mid(1);
    }
    const int punct = int(text.indexOf('.'));
    QByteArray intreg = punct < 0 ? text : text.left(punct);
    QByteArray fractie = punct < 0 ? QByteArray() : text.mid(punct + 1);
    long long v = intreg.isEmpty() ? 0 : intreg.toLongLong();
    // Missing decimals count as zeros: "5.2" at scale 3 gives 5200. Digits beyond the scale are
    // dropped, and the first of them decides the rounding: "12.345" at scale 2 reaches 1234, and
    // the 5 makes it 1235.
    for (int i = 0; i < scale; ++i)
        v = v * 10 + (i < fractie.size() ? fractie[i] - '0' : 0);
    if (fractie.size() > scale && fractie[scale] >= '5')
        v += 1;
    return negativ ? -v : v;
}

// The reverse of Scalat, with the closing zeros of the fraction removed. At scale 2, 1250 gives
// "12.5", 1205 gives "12.05" and 1200 gives "12" without a point.
QString ScurtDinScalat(long long v, int scale)
{
    const bool negativ = v < 0;
    long long a = negativ ? -v : v;
    long long p = 1;
    for (int i = 0; i < scale; ++i)
        p *= 10;
    QString s = QString::number(a / p);
    long long frac = a % p;
    int zecimale = scale;
    while (zecimale > 0 && frac % 10 == 0) {
        frac /= 10;
        --zecimale;
    }
    // The fraction is padded on the left to the decimals that remain; without it 1205 would print
    // as "12.5". The sign is added from the saved flag because the whole part of -0.5 is 0 and
    // carries none.
    if (zecimale > 0)
        s += u'.' + QString::number(frac).rightJustified(zecimale, u'0');
    return negativ && (a != 0) ? u'-' + s : s;
}

}  // namespace

// Thousandths are the unit in which Procent expects a rate: "15.8" becomes 15800.
long long MiimiDinText(const QByteArray& text) { return Scalat(text, 3); }

QString DouaZecimale(const QByteArray& text) { return ScurtDinScalat(Scalat(text, 2), 2); }

QString ZecimaleScurte(const QByteArray& text) { return ScurtDinScalat(Scalat(text, 9), 9); }

namespace {

// trunc(n / d + 0.5) for d > 0, exact.
long long Rotunjit(__int128 n, __int128 d)
{
    // n/d + 1/2 = (2n + d) / 2d, truncated toward zero.
    const __int128 x = 2 * n + d;
    // Doubling both sides keeps the half exact without floating point: 7/2 gives (14 + 2) / 4 = 4.
    // For negative values the result leans toward zero, -7/2 giving (-14 + 2) / 4 = -3, which
    // differs from Scalat, where halves go away from zero.
    return static_cast<long long>(x / (2 * d));
}

}  // namespace

// The divisor is 100 percent times 1000 thousandths. A base of 1000 lei at 15.8% is 1000 * 15800 /
// 100000 = 158. The product is made in 128 bits, so a large base cannot overflow it.
long long Procent(long long baza, long long miimi) { return Rotunjit(__int128(baza) * miimi, 100000); }

long long Proportie(long long a, long long b, long long c)
{
    // A divisor of zero gives 0 instead of a failure, so a month without working days yields no
    // share. A negative divisor is turned positive together with a, because Rotunjit holds for d >
    // 0 alone.
    if (c == 0)
        return 0;
    if (c < 0) {
        c = -c;
        a = -a;
    }
    return Rotunjit(__int128(a) * b, c);
}

namespace {

void SetI(QDomElement& e, const QString& nume, long long v) { e.setAttribute(nume, Intreg(v)); }
// The pair of overloads lets the section templates below write a number the same way into either
// kind of element; the DOM one needs it as text. Adauga and Numar are paired for the same reason.
void SetI(ElementD112& e, const QString& nume, long long v) { e.setAttribute(nume, v); }

QDomElement Adauga(QDomElement parinte, const QString& nume)
{
    // A QDomElement is a handle on a shared node, so taking the parent by value still appends to
    // the caller's tree. The new element must come from the same document as its parent.
    QDomElement e = parinte.ownerDocument().createElement(nume);
    parinte.appendChild(e);
    return e;
}
ElementD112 Adauga(ElementD112 parinte, const QString& nume) { return parinte.adaugaCopil(nume); }

long long Numar(const QDomElement& e, const QString& nume) { return IntregDinText(e.attribute(nume).toUtf8()); }
long long Numar(const ElementD112& e, const QString& nume)
{
    const QByteArrayView v = e.Octeti(nume);
    // The bytes are wrapped without a copy, so the array must not outlive the element's own
    // buffer. Here it lasts for the parse alone.
    return IntregDinText(QByteArray::fromRawData(v.data(), v.size()));
}

long long Trunc(double x) { return static_cast<long long>(std::trunc(x)); }

QString TextOre(double orepezi, long long orenorma)
{
    // The hours are rounded before they meet the norm, so 7.6 hours against a norm of 8 is still
    // "N". Below one hour the answer is "P1" since rounding could give "P0"; 4 hours against 8
    // gives "P4".
    const long long intreg = static_cast<long long>(std::nearbyint(orepezi));
    if (intreg == orenorma)
        return QStringLiteral("N");
    if (orepezi < 1)
        return QStringLiteral("P1");
    return QStringLiteral("P%1").arg(intreg);
}

// Both tables are indexed by what Grupa returns, while the attribute suffixes run the other way:
// group index 0 ends in 3 and index 2 ends in 1. Swapping the order would move amounts between
// work groups.
const char* const VariantaB11_4[3] = {"B11_43", "B11_42", "B11_41"};
const char* const VariantaB11_7[3] = {"B11_73", "B11_72", "B11_71"};

bool GarantareTest(const RandPlata& r, const Context& c)
{
    // Section B uses this test for the guarantee base. Section A has its own version without the
    // tasca condition, so a change to one does not reach the other.
    return c.par.garantare != 0 && c.tipSectie != 2 && r.tip_asigurat != 4 && r.tasca != 2;
}

bool AreMedicale(const RandPlata& r)
{
    return r.suma_cmu != 0 || r.suma_cmru != 0 || r.suma_cma != 0 || r.suma_cml != 0 || r.suma_cmr != 0;
}

// The paid-absence days of a row: holiday, paid free days and the paid
// hours of leave and production stop in days.
double ZileAbsentePlatite(const RandPlata& r)
{
    // Hours become days by the row's daily hours, which must not be zero. With 2 days of zileco, 1
    // of zlp and 12 such hours at 8 a day, the result is 3 + 1.5 = 4.5; the fraction is kept so
    // that the caller can truncate the whole sum once.
    return double(r.zileco + r.zlp) + double(r.ore_invoire_retribuite + r.orestopproductie) / r.orepezi;
}

}  // namespace

// The index used by the three-slot arrays of Totaluri and by the attribute tables. Codes other
// than 1 and 2, zero included, fall into the last slot, so the result is a valid index for any
// input.
int Grupa(int grupamunca) { return grupamunca == 1 ? 0 : grupamunca == 2 ? 1 : 2; }

// ---- bases of a row ----------------------------------------------------------------

long long BazaPensie(const RandPlata& r, const Parametri& p)
{
    if (!r.platestecas)
        return 0;
    // Medical leave sums come out of the gross because they are declared apart, in B3 and through
    // plusbazacas. The profit share is taken out here and put back just below when the parameters
    // make it part of the base: 3000 gross with a 200 share gives 2800 or 3000.
    long long b = r.salbrut + r.ajutorunitate + r.stimulente - r.suma_cmu - r.suma_cma - r.suma_cmr - r.suma_cmru
                  - r.suma_cml - r.participarelaprofit;
    if (p.participare)
        b += r.participarelaprofit;
    if (p.casLaCadou)
        b += r.tichete_cadou + r.tichete_cadou_salariati;
    return b;
}

long long BazaSanatate(const RandPlata& r, const Parametri& p)
{
    if (!r.platestecass)
        return 0;
    // Unlike the pension base, this one leaves out ajutorunitate and keeps suma_cmu and suma_cmru
    // inside the gross. ADouaTrecere depends on that difference: section A gives it this base
    // whole, while in section B it adds the two sums back to the pension base.
    long long b = r.salbrut + r.stimulente - r.suma_cma - r.suma_cmr - r.suma_cml - r.participarelaprofit;
    if (p.sanatateProfit || p.participare)
        b += r.participarelaprofit;
    return b;
}

long long BazaGarantarePensionar(const RandPlata& r, const Parametri& p)
{
    // Not gated by any paying flag, so the callers must decide whether the row owes the
    // contribution. It keeps suma_cmu and suma_cmru, as the health base does, and also takes out
    // prima8. The result can be negative; Contributii brings a negative total to zero.
    long long b = r.salbrut + r.ajutorunitate + r.stimulente - r.suma_cml - r.suma_cma - r.suma_cmr - r.prima8;
    if (!p.participare)
        b -= r.participarelaprofit;
    return b;
}

long long OreBonus(const RandPlata& r, const Context& c) { return c.mai2011Didactic() ? r.bonus : 0; }

long long CotaZileSt(const RandPlata& r, const Parametri& p)
{
    // The minimum wage in proportion to the days: 5 days of a 20-day month at a wage of 700 give 5
    // * 700 / 20 = 175.
    return Proportie(r.zile_st, p.salminim, p.zilelucratoare);
}

// ---- identity ------------------------------------------------------------------------

bool AsigSO(const RandPlata& r) { return r.platestesomaj && r.somaj != 0 && r.zile_st == 0; }

// Writes who the insured person is and two yes/no codes, "1" for yes and "2" for no. Optional
// values that are empty or invalid leave their attribute out altogether. The previous names are
// tested after NumeScris, so a name that it reduces to nothing is also left out. casaSn follows
// its flag alone and may therefore be written empty.
template <class E>
void ScrieIdentitate(E a, const RandPlata& r, const Luna& l, const Identitate& id)
{
    a.setAttribute(QStringLiteral("cnpAsig"), r.cnp.trimmed());
    SetI(a, QStringLiteral("idAsig"), id.idAsig);
    a.setAttribute(QStringLiteral("numeAsig"), NumeScris(id.nume));
    a.setAttribute(QStringLiteral("prenAsig"), NumeScris(id.prenume));
    if (!id.cnpAnt.trimmed().isEmpty())
        a.setAttribute(QStringLiteral("cnpAnt"), id.cnpAnt.trimmed());
    if (const QString n = NumeScris(id.numeAnt); !n.isEmpty())
        a.setAttribute(QStringLiteral("numeAnt"), n);
    if (const QString n = NumeScris(id.prenAnt); !n.isEmpty())
        a.setAttribute(QStringLiteral("prenAnt"), n);
    if (r.dataangajarii.isValid())
        a.setAttribute(QStringLiteral("dataAng"), Data(r.dataangajarii));
    if (r.dataplecarii.isValid())
        a.setAttribute(QStringLiteral("dataSf"), Data(r.dataplecarii));
    if (id.areCasa)
        a.setAttribute(QStringLiteral("casaSn"), id.casaSn);
    // From 2012 the row carries its own flag for the leave fund; before that it follows from the
    // health contribution, except for tip_asigurat 4. ADouaTrecere reads this attribute back to
    // decide who counts toward that fund.
    bool ci = l.din2012() ? r.plateste_cci : (r.platestecass && r.tip_asigurat != 4);
    a.setAttribute(QStringLiteral("asigCI"), ci ? QStringLiteral("1") : QStringLiteral("2"));
    a.setAttribute(QStringLiteral("asigSO"), AsigSO(r) ? QStringLiteral("1") : QStringLiteral("2"));
}

// Adds one pay row to the totals. Everything is a sum, so a row passed twice is counted twice. The
// bases go to the slot of the row's work group because each group has its own employer rate in
// Contributii.
void AdunaRand(const RandPlata& r, const Context& c, Totaluri& t)
{
    if (r.ajutordeces != 0) {
        t.ajutorDecesNumar += 1;
        t.ajutorDecesTotal += r.ajutordeces;
    }
    if (r.platestecass)
        t.bazaSanatate += BazaSanatate(r, c.par);
    const long long bp = BazaPensie(r, c.par);
    if (r.platestecas) {
        const int g = Grupa(r.grupamunca);
        t.bazaPensie[g] += bp;
        t.plusBazaCas[g] += r.plusbazacas;
        // Collects the bases that do not owe the accident fund, which Contributii takes off later.
        // This test and the one below split on din2012(), so a row can enter the sum once at most.
        if (c.tipSectie == 2 && c.par.indemnizatiiFaraFambp && !c.luna.din2012())
            t.bazaFaraFambp += r.plusbazacas + bp;
    }
    if (c.luna.din2012() && !r.plateste_fambp)
        t.bazaFaraFambp += r.plusbazacas + bp;
    t.sumaCmr += r.suma_cmr;
    t.sumaCmru += r.suma_cmru;
    t.diferenteDiurna += r.diferentediurna;
    t.impozit += r.impozit;
    t.cas += r.cas;
    t.cass += r.cass;
}

// ---- section A ----------------------------------------------------------------------

template <class E>
void ScrieSectiuneaA(E asigurat, const RandPlata& r, const Context& c, Totaluri& t)
{
    const Parametri& p = c.par;
    E e = Adauga(asigurat, QStringLiteral("asiguratA"));
    SetI(e, QStringLiteral("A_1"), r.tip_asigurat);
    e.setAttribute(QStringLiteral("A_2"), r.pensionar ? QStringLiteral("1") : QStringLiteral("0"));
    e.setAttribute(QStringLiteral("A_3"), TextOre(r.orepezi, r.orenorma));
    SetI(e, QStringLiteral("A_4"), r.orenorma);

    // A separate flag is needed because 0 is a valid base: A_5 is written when the row belongs to
    // the guarantee fund, even with 0, and is left out otherwise.
    bool areA5 = false;
    long long a5 = 0;
    if (!c.luna.din2012()) {
        // Before 2012 the base depends on the kind of person: somebody insured for unemployment
        // brings baza_somaj, a pensioner who is not brings the base computed for pensioners. From
        // 2012 the row's own flag decides and the computed base serves for both.
        const bool comun = p.garantare != 0 && c.tipSectie != 2 && r.tip_asigurat != 4;
        if (r.platestesomaj && !r.efunctionarpublic && comun) {
            areA5 = true;
            a5 = r.baza_somaj;
        } else if (r.pensionar && !r.platestesomaj && comun) {
            areA5 = true;
            a5 = BazaGarantarePensionar(r, p);
        }
    } else if (r.plateste_garantare && p.garantare != 0) {
        areA5 = true;
        a5 = BazaGarantarePensionar(r, p);
    }
    // The total grows by exactly what is written, so the employer's guarantee base matches the sum
    // of the A_5 values from these rows.
    if (areA5) {
        SetI(e, QStringLiteral("A_5"), a5);
        t.bazaGarantare += a5;
    }

    long long a6 = 0, a7 = 0;
    // Adding 0.5 before truncating rounds halves up. With 20 working days, 3 of them zilenel, and
    // 6.5 hours a day: 17 * 6.5 = 110.5, which gives 111 hours.
    const long long normaLunii = Trunc(double(p.zilelucratoare - r.zilenel) * r.orepezi + 0.5);
    if ((!c.luna.din2012() && r.pensionar && !r.platestesomaj) || (c.luna.din2012() && r.plateste_garantare)) {
        // Leave days are turned into hours and added to the hours worked. With 120 hours worked
        // and 2 days of zileco at 8 hours, A_6 is 136, and out of 160 hours A_7 gets the other 24.
        a6 = Trunc(r.orepezi * double(r.zileco + r.zilecmu + r.zilecmriscu) + double(r.orelucrate)
                   + double(OreBonus(r, c)) + double(r.orestopproductie) + double(r.ore_invoire_retribuite));
        a7 = normaLunii - a6;
    } else {
        a6 = r.norma_somaj;
        a7 = normaLunii - r.norma_somaj;
    }
    // This comes after both branches on purpose: for such a row the hours and their norm come from
    // the row itself and replace whatever was computed above.
    if (r.profesorconsultant) {
        a6 = r.orelucrate;
        a7 = r.orenormale - r.orelucrate;
    }
    SetI(e, QStringLiteral("A_6"), a6);
    SetI(e, QStringLiteral("A_7"), a7);
    // Unexcused hours are turned into whole days with halves up, so 12 hours at 8 a day take off 2
    // days. The daily hours must not be zero.
    SetI(e, QStringLiteral("A_8"), p.zilelucratoare - r.zilenel - r.zilecfs - r.zile_crestere_copil
                                       - Trunc(r.orenemotivate / r.orepezi + 0.5));
    const long long bs = BazaSanatate(r, p);
    SetI(e, QStringLiteral("A_9"), r.baza_somaj);
    SetI(e, QStringLiteral("A_10"), r.somaj);
    SetI(e, QStringLiteral("A_11"), bs);
    SetI(e, QStringLiteral("A_12"), r.cass);
    SetI(e, QStringLiteral("A_13"), r.baza_cas);
    SetI(e, QStringLiteral("A_14"), r.cas);
    // A_20 repeats the health base of A_11, and it is the one ADouaTrecere adds to the gross
    // wages.
    SetI(e, QStringLiteral("A_20"), bs);
}

// Rebuilds a person's section A as the B1, B2 and B4 elements. The target names are those
// ScrieSectiuneaB reads back, so a section B row written afterwards for the same person adds to
// the converted days and bases instead of replacing them. A person without section A is left as he
// is.
template <class E>
void ConvertesteA(E asigurat)
{
    E a = asigurat.firstChildElement(QStringLiteral("asiguratA"));
    if (a.isNull())
        return;
    // An attribute missing in section A stays missing in the target, so an absent A_5 gives no
    // B1_5 and no B4_14. The text is carried over unchanged here, while the helper below reads it
    // as a number and writes it afresh.
    auto copiaza = [&a](E& e, const QString& din, const QString& in) {
        if (a.hasAttribute(din))
            e.setAttribute(in, a.attribute(din));
    };
    auto numar = [&a](E& e, const QString& din, const QString& in) {
        if (a.hasAttribute(din))
            SetI(e, in, Numar(a, din));
    };
    E b1 = Adauga(asigurat, QStringLiteral("asiguratB1"));
    for (int i = 1; i <= 7; ++i)
        copiaza(b1, QStringLiteral("A_%1").arg(i), QStringLiteral("B1_%1").arg(i));
    b1.setAttribute(QStringLiteral("B1_8"), QStringLiteral("0"));
    b1.setAttribute(QStringLiteral("B1_9"), QStringLiteral("0"));
    numar(b1, QStringLiteral("A_9"), QStringLiteral("B1_10"));
    copiaza(b1, QStringLiteral("A_8"), QStringLiteral("B1_15"));

    E b2 = Adauga(asigurat, QStringLiteral("asiguratB2"));
    copiaza(b2, QStringLiteral("A_8"), QStringLiteral("B2_2"));
    numar(b2, QStringLiteral("A_9"), QStringLiteral("B2_5"));

    E b4 = Adauga(asigurat, QStringLiteral("asiguratB4"));
    copiaza(b4, QStringLiteral("A_8"), QStringLiteral("B4_1"));
    numar(b4, QStringLiteral("A_9"), QStringLiteral("B4_3"));
    // The two numberings are six apart: A_10 to A_14 become B4_4 to B4_8, from the unemployment
    // contribution to the pension contribution.
    for (int i = 4; i <= 8; ++i)
        copiaza(b4, QStringLiteral("A_%1").arg(i + 6), QStringLiteral("B4_%1").arg(i));
    copiaza(b4, QStringLiteral("A_5"), QStringLiteral("B4_14"));
    // Removed last because the helpers above still read from it. It must go, since ADouaTrecere
    // stops at an asiguratA it finds and would pass over the B elements.
    asigurat.removeChild(a);
}

// ---- section B -------------------------------------------------------------------------

template <class E>
void ScrieSectiuneaB(E asigurat, const RandPlata& r, const Context& c, Totaluri& t)
{
    const Parametri& p = c.par;
    const int g = Grupa(r.grupamunca);
    const long long bp = BazaPensie(r, p);
    const long long bonus = OreBonus(r, c);
    const double absente = ZileAbsentePlatite(r);
    // Truncated once, after the sum, so that half days can join: 116 hours at 8 a day are 14.5
    // days, and with 4.5 days of paid absence they make 19. Truncating each part would give 18.
    const long long zileLucrate = Trunc(double(r.orelucrate + bonus) / r.orepezi + absente);
    const long long cotaSt = CotaZileSt(r, p);
    const bool garantare = GarantareTest(r, c);
    const long long bazaPensionar = BazaGarantarePensionar(r, p);
    // True when the leave days of the four kinds together fill the working days of the month. Such
    // a row can still have a pension base, for example from a bonus, and that case needs the
    // second B1 below.
    const bool lunaIntreagaCm = r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu == p.zilelucratoare;

    // B1 of the row.
    E b1 = Adauga(asigurat, QStringLiteral("asiguratB1"));
    SetI(b1, QStringLiteral("B1_1"), r.tip_asigurat);
    b1.setAttribute(QStringLiteral("B1_2"), r.pensionar ? QStringLiteral("1") : QStringLiteral("0"));
    b1.setAttribute(QStringLiteral("B1_3"), TextOre(r.orepezi, r.orenorma));
    SetI(b1, QStringLiteral("B1_4"), r.orenorma);
    // Unlike A_5 in section A, this attribute is written as 0 when the row owes nothing to the
    // guarantee fund.
    long long b15 = 0;
    if (r.platestesomaj && !r.efunctionarpublic && garantare)
        b15 = r.baza_somaj;
    else if (!r.platestesomaj && r.pensionar && garantare)
        b15 = bazaPensionar;
    SetI(b1, QStringLiteral("B1_5"), b15);
    SetI(b1, QStringLiteral("B1_6"), r.norma_somaj);
    SetI(b1, QStringLiteral("B1_7"), Trunc(r.orepezi * p.zilelucratoare + 0.5) - r.norma_somaj);
    b1.setAttribute(QStringLiteral("B1_8"), Real(double(r.zile_st) * r.orepezi));
    SetI(b1, QStringLiteral("B1_9"), r.zile_st);
    // The order of the cases matters: zile_st goes first and uses the share of the minimum wage,
    // then a month wholly on leave uses its leave sums, and only a row with neither keeps
    // baza_somaj.
    long long b110 = r.baza_somaj;
    if (r.zile_st != 0)
        b110 = cotaSt;
    else if (lunaIntreagaCm && bp > 0)
        b110 = r.suma_cmu + r.suma_cmru;
    SetI(b1, QStringLiteral("B1_10"), b110);
    SetI(b1, QStringLiteral("B1_15"), Trunc(double(r.norma_somaj) / r.orepezi));

    // Follows the last B1 written, because the exemption blocks below hang under that one. When
    // leave fills the month and a pension base remains, a second B1 with fixed values carries that
    // base in B1_10, as the first already holds the leave sums.
    E ultimul = b1;
    if (lunaIntreagaCm && bp > 0) {
        E b1b = Adauga(asigurat, QStringLiteral("asiguratB1"));
        b1b.setAttribute(QStringLiteral("B1_1"), QStringLiteral("3"));
        b1b.setAttribute(QStringLiteral("B1_2"), QStringLiteral("0"));
        b1b.setAttribute(QStringLiteral("B1_3"), QStringLiteral("N"));
        b1b.setAttribute(QStringLiteral("B1_4"), QStringLiteral("8"));
        b1b.setAttribute(QStringLiteral("B1_5"), QStringLiteral("0"));
        b1b.setAttribute(QStringLiteral("B1_6"), QStringLiteral("1"));
        b1b.setAttribute(QStringLiteral("B1_7"), QStringLiteral("0"));
        b1b.setAttribute(QStringLiteral("B1_8"), QStringLiteral("0"));
        b1b.setAttribute(QStringLiteral("B1_9"), QStringLiteral("0"));
        SetI(b1b, QStringLiteral("B1_10"), bp);
        b1b.setAttribute(QStringLiteral("B1_15"), QStringLiteral("0"));
        ultimul = b1b;
    }

    // The exemption blocks.
    if (r.tasca == 2) {
        E e = Adauga(ultimul, QStringLiteral("asiguratB11"));
        e.setAttribute(QStringLiteral("B11_1"), QStringLiteral("2"));
        SetI(e, QStringLiteral("B11_2"), r.baza_somaj);
        SetI(e, QStringLiteral("B11_3"), bp);
        SetI(e, QString::fromLatin1(VariantaB11_4[g]), bp);
        SetI(e, QStringLiteral("B11_5"), 0);
        SetI(e, QStringLiteral("B11_6"), 0);
        SetI(e, QString::fromLatin1(VariantaB11_7[g]), 0);
        t.bazaSomajScutit += r.baza_somaj;
        t.bazaPensieScutit += bp;
        t.scutit[g] += bp;
    }
    if (r.zile_st != 0) {
        E e = Adauga(ultimul, QStringLiteral("asiguratB11"));
        e.setAttribute(QStringLiteral("B11_1"), QStringLiteral("1"));
        SetI(e, QStringLiteral("B11_2"), 0);
        SetI(e, QStringLiteral("B11_3"), cotaSt);
        SetI(e, QString::fromLatin1(VariantaB11_4[g]), 0);
        SetI(e, QStringLiteral("B11_5"), cotaSt);
        SetI(e, QStringLiteral("B11_6"), cotaSt);
        SetI(e, QString::fromLatin1(VariantaB11_7[g]), 0);
        // Sums the minimum wage shares, which the employer's section prints as C1_5.
        t.zileStSalMinim += cotaSt;
    }
    if (r.scutireog6 != 0) {
        E e = Adauga(ultimul, QStringLiteral("asiguratB11"));
        e.setAttribute(QStringLiteral("B11_1"), QStringLiteral("3"));
        SetI(e, QString::fromLatin1(VariantaB11_4[g]), r.scutireog6);
        // The amount goes into two totals. Through scutit it lowers the employer's pension base,
        // and through scutitTip3 Contributii adds it back for the accident fund, so this exemption
        // touches the first and not the second.
        t.scutitTip3 += r.scutireog6;
        t.scutit[g] += r.scutireog6;
    }

    // B2: the person's days and pension base by work group, summed over his
    // rows. The earlier values of every group are kept, so a person whose
    // rows lie in two groups keeps both.
    {
        const QStringList nume = {QStringLiteral("B2_1"), QStringLiteral("B2_2"), QStringLiteral("B2_3"),
                                  QStringLiteral("B2_4"), QStringLiteral("B2_5"), QStringLiteral("B2_6"),
                                  QStringLiteral("B2_7")};
        QHash<QString, QString> inainte;
        E vechi = asigurat.firstChildElement(QStringLiteral("asiguratB2"));
        if (!vechi.isNull()) {
            for (const QString& n : nume)
                if (vechi.hasAttribute(n))
                    inainte.insert(n, vechi.attribute(n));
            // The old element is read in full before it goes, then a new one is built from the
            // saved values. This leaves a single B2 for the person, however many rows he has.
            asigurat.removeChild(vechi);
        }
        // A value not yet written reads as empty text, hence 0, so the first row needs no case of
        // its own.
        auto e = [&inainte](const QString& n) { return IntregDinText(inainte.value(n).toUtf8()); };
        const long long d = std::max(0LL, zileLucrate);
        E b2 = Adauga(asigurat, QStringLiteral("asiguratB2"));
        QStringList scrise;
        if (g == 0) {
            SetI(b2, QStringLiteral("B2_1"), r.indcs);
            // Days of several rows may overlap, so their sum stops at the working days of the
            // month: 12 earlier days and 10 new ones in a 20-day month give 20. Bases are summed
            // without such a limit. B2_1 is not a sum; the latest row of this group replaces it.
            SetI(b2, QStringLiteral("B2_4"), std::min<long long>(d + e(QStringLiteral("B2_4")), p.zilelucratoare));
            SetI(b2, QStringLiteral("B2_7"), bp + e(QStringLiteral("B2_7")));
            scrise = {QStringLiteral("B2_1"), QStringLiteral("B2_4"), QStringLiteral("B2_7")};
        } else if (g == 1) {
            SetI(b2, QStringLiteral("B2_3"), std::min<long long>(d + e(QStringLiteral("B2_3")), p.zilelucratoare));
            SetI(b2, QStringLiteral("B2_6"), bp + e(QStringLiteral("B2_6")));
            scrise = {QStringLiteral("B2_3"), QStringLiteral("B2_6")};
        } else {
            SetI(b2, QStringLiteral("B2_2"), std::min<long long>(d + e(QStringLiteral("B2_2")), p.zilelucratoare));
            SetI(b2, QStringLiteral("B2_5"), bp + e(QStringLiteral("B2_5")));
            scrise = {QStringLiteral("B2_2"), QStringLiteral("B2_5")};
        }
        // Puts back what this row did not write. Without it, a row in one group would erase the
        // days and base that an earlier row left in another.
        for (const QString& n : nume)
            if (!scrise.contains(n) && inainte.contains(n))
                b2.setAttribute(n, inainte.value(n));
    }

    // B3: the row's medical leave.
    if (AreMedicale(r)) {
        E b3 = Adauga(asigurat, QStringLiteral("asiguratB3"));
        // The day attributes run opposite to the group index, as in the B11 tables: index 0 writes
        // B3_3.
        const char* const zile[3] = {"B3_3", "B3_2", "B3_1"};
        SetI(b3, QString::fromLatin1(zile[g]), r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu);
        SetI(b3, QStringLiteral("B3_4"), r.zilecmfambp);
        SetI(b3, QStringLiteral("B3_6"), r.zilecmu + r.zilecmbfunass);
        SetI(b3, QStringLiteral("B3_7"), r.plusbazacas);
        SetI(b3, QStringLiteral("B3_8"), r.zilecmfambp + r.zilecmriscu);
        SetI(b3, QStringLiteral("B3_9"), r.suma_cmr);
        SetI(b3, QStringLiteral("B3_10"), r.suma_cmru);
        SetI(b3, QStringLiteral("B3_11"), r.plusbazacas + r.suma_cmr + r.suma_cmru);
        SetI(b3, QStringLiteral("B3_12"), r.suma_cmu);
        SetI(b3, QStringLiteral("B3_13"), r.suma_cma + r.suma_cml);
        // Contributii turns this count of days into a share of the minimum wage and adds it to the
        // accident fund base.
        t.zileCmSalMinim += r.zilecmu + r.zilecmbfunass;
    }

    // B4: the person's totals, summed over his rows.
    {
        // The slots carry the attribute numbers, so e[5] is the earlier B4_5. Slots 1 to 8 and 14
        // are filled from the old element, and a first row leaves them at 0.
        long long e[15] = {};
        E vechi = asigurat.firstChildElement(QStringLiteral("asiguratB4"));
        if (!vechi.isNull()) {
            for (int i = 1; i <= 8; ++i)
                e[i] = Numar(vechi, QStringLiteral("B4_%1").arg(i));
            e[14] = Numar(vechi, QStringLiteral("B4_14"));
            asigurat.removeChild(vechi);
        }
        E b4 = Adauga(asigurat, QStringLiteral("asiguratB4"));
        SetI(b4, QStringLiteral("B4_1"), std::min<long long>(zileLucrate + e[1], p.zilelucratoare));
        SetI(b4, QStringLiteral("B4_2"), r.zile_st + e[2]);
        SetI(b4, QStringLiteral("B4_3"), (r.zile_st != 0 ? cotaSt : r.baza_somaj) + e[3]);
        SetI(b4, QStringLiteral("B4_4"), r.somaj + e[4]);
        SetI(b4, QStringLiteral("B4_5"), bp + e[5]);
        SetI(b4, QStringLiteral("B4_6"), r.cass + e[6]);
        // The pension base of the row, leave part included, counts up to five average wages: with
        // an average of 2000, a base of 12000 enters as 10000.
        SetI(b4, QStringLiteral("B4_7"), std::min<long long>(r.plusbazacas + bp, 5 * p.salmediu) + e[7]);
        SetI(b4, QStringLiteral("B4_8"), r.cas + e[8]);
        if (r.platestesomaj && !r.efunctionarpublic && garantare) {
            SetI(b4, QStringLiteral("B4_14"), r.baza_somaj + e[14]);
            t.bazaGarantare += r.baza_somaj;
        } else if (r.pensionar && !r.platestesomaj && garantare) {
            SetI(b4, QStringLiteral("B4_14"), bazaPensionar + e[14]);
            t.bazaGarantare += bazaPensionar;
        } else if (e[14] > 0) {
            SetI(b4, QStringLiteral("B4_14"), e[14]);
        }
    }
}

// ---- sections C and D -------------------------------------------------------------------

template <class E>
void ScrieSectiuneaC19(E asigurat, const RandPlata& r)
{
    E c = Adauga(asigurat, QStringLiteral("asiguratC"));
    c.setAttribute(QStringLiteral("C_1"), QStringLiteral("19"));
    c.setAttribute(QStringLiteral("C_2"), QStringLiteral("0"));
    c.setAttribute(QStringLiteral("C_19"), QStringLiteral("0"));
    // A base and its contribution are written as a pair, and only for a contribution the row pays.
    // An unpaid one is absent, not zero.
    if (r.platestesomaj) {
        SetI(c, QStringLiteral("C_6"), r.baza_somaj);
        SetI(c, QStringLiteral("C_7"), r.somaj);
    }
    if (r.platestecass) {
        SetI(c, QStringLiteral("C_8"), r.baza_sanatate);
        SetI(c, QStringLiteral("C_9"), r.cass);
    }
    if (r.platestecas) {
        SetI(c, QStringLiteral("C_10"), r.baza_cas);
        SetI(c, QStringLiteral("C_11"), r.cas);
    }
}

// Writes one medical certificate and counts it in its category. False with an empty eroare means
// the code is one that is not declared; false with a text means the code could not be read. Both
// returns come before any total or element is touched, so a certificate left out leaves no trace.
template <class E>
bool ScrieCertificat(E asigurat, const Certificat& cm, const Luna& l, Totaluri& t, QString& eroare)
{
    eroare.clear();
    const QString cod = cm.cod;
    // These codes are compared as exact text, before the conversion to a number, so they match in
    // the two-digit form alone.
    if (cod == QLatin1String("02") || cod == QLatin1String("03") || cod == QLatin1String("04")
        || cod == QLatin1String("11"))
        return false;
    bool ok = false;
    const int n = cod.trimmed().toInt(&ok);
    if (!ok) {
        eroare = QStringLiteral("codul \"%1\" nu este un numar").arg(cod);
        return false;
    }
    const bool cod10 = n == 10;
    // The slot becomes the row of section C2: slot 0 is written as C2_1 and slot 4 as C2_5. Codes
    // not named here fall into slot 0.
    const int categorie = (n == 7 || n == 10 || n == 11) ? 1 : n == 8 ? 2 : n == 9 ? 3 : n == 15 ? 4 : 0;
    Categorie& k = t.categorii[size_t(categorie)];
    k.numar += 1;
    // Code 10 counts as a certificate and brings its money, but no days for nrzile and zilecma.
    // D_15 and D_16 below are written as 0 for the same code, so the person's section agrees with
    // the employer's totals.
    if (!cod10) {
        k.nrzile += cm.nrzile;
        k.zilecma += cm.zilecma;
    }
    k.sumacma += cm.sumacma;
    k.zilecmu += cm.zilecmu;
    k.sumacmu += cm.sumacmu;

    E d = Adauga(asigurat, QStringLiteral("asiguratD"));
    d.setAttribute(QStringLiteral("D_1"), cm.serie);
    d.setAttribute(QStringLiteral("D_2"), cm.numar);
    if (!cm.seriei.trimmed().isEmpty())
        d.setAttribute(QStringLiteral("D_3"), cm.seriei.trimmed());
    if (!cm.numari.trimmed().isEmpty())
        d.setAttribute(QStringLiteral("D_4"), cm.numari.trimmed());
    // A date the certificate lacks is reported by the caller and left out.
    if (cm.data_acord.isValid())
        d.setAttribute(QStringLiteral("D_5"), Data(cm.data_acord));
    if (cm.dela.isValid())
        d.setAttribute(QStringLiteral("D_6"), Data(cm.dela));
    if (cm.panala.isValid())
        d.setAttribute(QStringLiteral("D_7"), Data(cm.panala));
    if (!cm.cnp_copil.isEmpty())
        d.setAttribute(QStringLiteral("D_8"), cm.cnp_copil);
    d.setAttribute(QStringLiteral("D_9"), cm.cod);
    d.setAttribute(QStringLiteral("D_10"), cm.loc_pres);
    if (!cm.codurgent.trimmed().isEmpty())
        d.setAttribute(QStringLiteral("D_11"), cm.codurgent);
    if (!cm.codcontag.trimmed().isEmpty())
        d.setAttribute(QStringLiteral("D_12"), cm.codcontag);
    if (!cm.nr_aviz.trimmed().isEmpty())
        d.setAttribute(QStringLiteral("D_13"), cm.nr_aviz);
    SetI(d, QStringLiteral("D_14"), cm.zilecmu);
    SetI(d, QStringLiteral("D_15"), cod10 ? 0 : cm.zilecma);
    SetI(d, QStringLiteral("D_16"), cod10 ? 0 : cm.nrzile);
    SetI(d, QStringLiteral("D_17"), cm.baza_calc);
    SetI(d, QStringLiteral("D_18"), cm.zi_bz_calc);
    // From February 2011 the average has at most two decimals; earlier months keep up to nine. An
    // average of 123.456 gives "123.46" or "123.456". Both forms drop closing zeros.
    d.setAttribute(QStringLiteral("D_19"), l.dinFebruarie2011() ? DouaZecimale(cm.medie) : ZecimaleScurte(cm.medie));
    SetI(d, QStringLiteral("D_20"), cm.sumacmu);
    SetI(d, QStringLiteral("D_21"), cm.sumacma);
    return true;
}

// Writes a person paid under an agreement, with the same identity attributes as an employee but a
// section C of his own. casaSn may be null, and then its attribute is left out. The income tax and
// contributions go into the conv totals that SumeObligatii turns into separate rows.
template <class E>
void ScrieConventie(E a, const RandConventie& r, const Luna& l, int idAsig, const QString* casaSn,
                    Totaluri& t)
{
    a.setAttribute(QStringLiteral("cnpAsig"), r.cnp);
    SetI(a, QStringLiteral("idAsig"), idAsig);
    a.setAttribute(QStringLiteral("numeAsig"), NumeScris(r.nume));
    a.setAttribute(QStringLiteral("prenAsig"), NumeScris(r.prenume));
    if (r.dataangajarii.isValid())
        a.setAttribute(QStringLiteral("dataAng"), Data(r.dataangajarii));
    a.setAttribute(QStringLiteral("asigCI"), QStringLiteral("2"));
    a.setAttribute(QStringLiteral("asigSO"),
                   r.platestesomaj && r.somaj != 0 ? QStringLiteral("1") : QStringLiteral("2"));
    E c = Adauga(a, QStringLiteral("asiguratC"));
    if (l.dinIulie2012()) {
        if (casaSn)
            a.setAttribute(QStringLiteral("casaSn"), *casaSn);
        // Indexed by the agreement's type, with an unused slot 0 so that type 1 needs no shift.
        // Types 1 and 2 keep the codes 18 and 17 of the earlier months. A type outside 1 to 6 gets
        // no C_1 and enters none of the totals by type.
        static const char* const coduri[7] = {nullptr, "18", "17", "20", "21", "22", "23"};
        if (r.tip >= 1 && r.tip <= 6) {
            c.setAttribute(QStringLiteral("C_1"), QString::fromLatin1(coduri[r.tip]));
            t.convPensie[size_t(r.tip)] += r.cas;
            t.convSanatate[size_t(r.tip)] += r.cass;
            t.convImpozit[size_t(r.tip)] += r.impozit;
        }
    } else if (r.tip == 1) {
        c.setAttribute(QStringLiteral("C_1"), QStringLiteral("18"));
        t.convImpozitTip1 += r.impozit;
    } else {
        c.setAttribute(QStringLiteral("C_1"), QStringLiteral("17"));
        t.convImpozitAlte += r.impozit;
    }
    if (r.platestesomaj) {
        SetI(c, QStringLiteral("C_6"), r.baza);
        SetI(c, QStringLiteral("C_7"), r.somaj);
        t.convSomaj += r.somaj;
        t.convPlatitoriSomaj += 1;
    }
    if (r.platestesanatate) {
        SetI(c, QStringLiteral("C_8"), r.baza_sanatate);
        SetI(c, QStringLiteral("C_9"), r.cass);
    }
    if (r.platestepensie) {
        SetI(c, QStringLiteral("C_10"), r.baza);
        SetI(c, QStringLiteral("C_11"), r.cas);
        t.convPensieTotal += r.cas;
        // This sum also decides whether the employer's D and E1 elements are written at all.
        t.convBazaPensie += r.baza;
    }
    SetI(c, QStringLiteral("C_19"), r.platestepensie ? r.baza : 0);
}

// ---- the totals --------------------------------------------------------------------------

template <class E>
void ADouaTrecere(const E& radacina, Totaluri& t)
{
    // Derives from the finished persons what a single row cannot tell, such as how many people pay
    // and not how many rows. It adds to the totals without clearing them, so it must run once,
    // after the last person is written and before Contributii, which builds its ceilings on these
    // counts.
    for (E a = radacina.firstChildElement(QStringLiteral("asigurat")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("asigurat"))) {
        bool concedii = a.attribute(QStringLiteral("asigCI")) == QLatin1String("1");
        const E sa = a.firstChildElement(QStringLiteral("asiguratA"));
        if (!sa.isNull()) {
            if (Numar(sa, QStringLiteral("A_14")) > 0)
                t.B_pensie += 1;
            if (!sa.hasAttribute(QStringLiteral("A_1")))
                concedii = false;
            // Insured kinds above 3 do not count for the leave fund, whatever asigCI says. Their
            // pension contribution was already counted above and stays.
            if (Numar(sa, QStringLiteral("A_1")) > 3)
                concedii = false;
            else if (sa.hasAttribute(QStringLiteral("A_20")) && concedii)
                t.B_brutSalarii += Numar(sa, QStringLiteral("A_20"));
            if (concedii)
                t.B_sanatate += 1;
            // A person with section A is complete here; his B elements, if he had some, would not
            // be read.
            continue;
        }
        bool sectiuneaB = false;
        for (E c = a.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.hasAttribute(QStringLiteral("B1_1"))) {
                // The flag changes while the children are walked, so it acts on the elements that
                // come after this one. ScrieSectiuneaB and ConvertesteA both append B1 ahead of
                // B4, and the B1 has to stay in front for the kind to be known in time.
                if (Numar(c, QStringLiteral("B1_1")) > 3)
                    concedii = false;
                else
                    sectiuneaB = true;
            }
            const QString nume = c.tagName();
            if (nume == QLatin1String("asiguratB1")) {
                const E b11 = c.firstChildElement(QStringLiteral("asiguratB11"));
                if (!b11.isNull() && b11.attribute(QStringLiteral("B11_1")) == QLatin1String("2")) {
                    // B4 holds the person's whole base, exempt part included, so the exempt part
                    // is taken off here: with 5000 in B4_5 and 3000 in B11_3, 2000 remain. The
                    // payer count is lowered for the same reason, to balance the one B4 adds.
                    t.B_brutSalarii -= Numar(b11, QStringLiteral("B11_3"));
                    t.B_pensie -= 1;
                }
            } else if (nume == QLatin1String("asiguratB4")) {
                if (concedii && c.hasAttribute(QStringLiteral("B4_5")))
                    t.B_brutSalarii += Numar(c, QStringLiteral("B4_5"));
                if (Numar(c, QStringLiteral("B4_8")) > 0)
                    t.B_pensie += 1;
            } else if (nume == QLatin1String("asiguratB3")) {
                // BazaPensie took suma_cmu and suma_cmru out of the base in B4_5, and they are
                // added back here as B3_12 and B3_10. The gross then covers the same leave as A_20
                // does in section A.
                if (c.hasAttribute(QStringLiteral("B3_12")) && concedii)
                    t.B_brutSalarii += Numar(c, QStringLiteral("B3_12"));
                if (c.hasAttribute(QStringLiteral("B3_10")) && concedii)
                    t.B_brutSalarii += Numar(c, QStringLiteral("B3_10"));
            }
        }
        // Done after the walk, so a person with several B1 elements counts once.
        if (sectiuneaB && concedii)
            t.B_sanatate += 1;
    }
}

namespace {

// The minimum rule: a contribution that rounds to 0 on a base other than 0
// at a rate other than 0 is 1 leu.
long long CuMinim(long long contributie, long long baza, long long miimi)
{
    // With a base of 10 lei at 0.25%, Procent gives 0 and the contribution becomes 1. Any base
    // other than 0 triggers the rule, a negative one included.
    return (miimi != 0 && baza != 0 && contributie == 0) ? 1 : contributie;
}

}  // namespace

// Computes what the employer owes from totals that must already be complete: the row sums, the
// exemptions from section B and the counts of ADouaTrecere. bazaSomaj is read as it stands and
// must be filled by the caller. The steps depend on one another: the certificates in step 10 are
// set against the leave fund of steps 4 and 5.
void Contributii(const Luna& l, const Parametri& p, const DateAngajator& a, Totaluri& t)
{
    // 1. The employer's pension contribution, by work group, capped at five
    // average wages for each insured person.
    const long long plafon = t.B_pensie * p.salmediu * 5;
    const long long rate[3] = {p.casGrupa1, p.casGrupa2, p.casAngajator};
    __int128 parti = 0;  // in 1/100000 lei
    long long totalBaze = 0;
    for (int g = 0; g < 3; ++g) {
        // The three groups are summed unrounded and rounded once. Parts of 0.4 and 0.4 lei then
        // give 1, where rounding each would give 0. The exempt bases are taken off here but stay
        // in totalBaze, which is compared with the ceiling.
        parti += __int128(t.bazaPensie[g] + t.plusBazaCas[g] - t.scutit[g]) * rate[g];
        totalBaze += t.bazaPensie[g] + t.plusBazaCas[g];
    }
    // The same half-up rounding as Rotunjit, written out with the divisor 100000.
    t.casAngajator = static_cast<long long>((2 * parti + 100000) / 200000);
    // Above the ceiling the contribution is scaled down, which keeps the mix of group rates: 20000
    // on bases of 120000 with a ceiling of 100000 becomes 20000 * 100000 / 120000 = 16667.
    if (totalBaze > plafon && l.anul > 2010)
        t.casAngajator = Proportie(t.casAngajator, plafon, totalBaze);

    // 2, 3. The accident fund.
    t.salMinimZileCm = Proportie(p.salminim, t.zileCmSalMinim, p.zilelucratoare);
    t.bazaFambp = t.bazaPensie[0] + t.bazaPensie[1] + t.bazaPensie[2] + t.salMinimZileCm - t.scutit[0]
                  - t.scutit[1] - t.scutit[2] - t.bazaFaraFambp + t.scutitTip3;
    t.fambp = Procent(t.bazaFambp, p.fambp);
    // Here the minimum of 1 leu asks for a positive base, which is why CuMinim is not used: it
    // would also act on a negative one.
    if (t.bazaFambp > 0 && t.fambp == 0 && p.fambp != 0)
        t.fambp = 1;

    // 4, 5. The leave and indemnity fund.
    t.bazaCci = t.B_brutSalarii;
    if (p.contributiiLaDiurna && l.anul < 2012)
        t.bazaCci -= t.diferenteDiurna;
    // The ceiling is twelve minimum wages for each person counted by ADouaTrecere: 10 people at
    // 700 give 84000. With nobody counted it is 0, and so is the fund's base if it was positive.
    const long long plafonCci = p.salminim * t.B_sanatate * 12;
    if (t.bazaCci > plafonCci)
        t.bazaCci = plafonCci;
    t.cci = CuMinim(Procent(t.bazaCci, p.cci), t.bazaCci, p.cci);
    // Computed on its own sum, so it escapes the ceiling above and is joined to cci when the
    // certificates are deducted.
    t.cciCmr = CuMinim(Procent(t.sumaCmr, p.cci), t.sumaCmr, p.cci);

    // 6, 7. Health.
    t.cassAngajator = Procent(t.bazaSanatate - t.bazaPensieScutit, p.cassAngajator);
    t.cassCmr = Procent(t.sumaCmr, p.cassAngajat);
    t.cassCmru = Procent(t.sumaCmru, p.cassAngajat);

    // 8. Unemployment.
    t.somajAngajator = CuMinim(Procent(t.bazaSomaj, p.somajAngajator), t.bazaSomaj, p.somajAngajator);
    // Kept apart and not subtracted from the contribution here; SumeObligatii takes it off for row
    // 17, and section C4 prints it.
    t.somajScutit = Procent(t.bazaSomajScutit, p.somajAngajator);

    // 9. The wage-guarantee fund.
    if (t.bazaGarantare < 0)
        t.bazaGarantare = 0;
    t.garantare = CuMinim(Procent(t.bazaGarantare, p.garantare), t.bazaGarantare, p.garantare);

    // 10. The certificates against the leave fund.
    t.totalCertificate = 0;
    for (const Categorie& k : t.categorii)
        t.totalCertificate += k.sumacma;
    // Certificates are deducted up to what the fund owes, and the rest is recovered. With a fund
    // of 500 and certificates of 800, 500 is deducted, 300 recovered and nothing paid; with a fund
    // of 1000, 800 is deducted, nothing recovered and 200 paid.
    const long long fond = t.cci + t.cciCmr;
    if (fond < t.totalCertificate) {
        t.deductibilCertificate = fond;
        t.deRecuperat = t.totalCertificate - fond;
    } else {
        t.deductibilCertificate = t.totalCertificate;
        t.deRecuperat = 0;
    }
    t.dePlata = std::max(0LL, fond - t.totalCertificate);

    // 11.
    t.subventiiRecuperate = a.subventiiRecuperate;
}

QString CodObligatie(const QString& rand) { return CodDupaRand(rand); }

// Lists the sums by row number once Contributii has run. It changes no totals. The deductible part
// is passed on even when it exceeds the sum owed; ScrieObligatii cuts it to size.
std::vector<SumaObligatie> SumeObligatii(const Luna& l, const DateAngajator& a, const Totaluri& t)
{
    std::vector<SumaObligatie> s;
    auto datorat = [&s](const char* rand, long long suma) {
        s.push_back({QString::fromLatin1(rand), CodObligatie(QString::fromLatin1(rand)), suma, false, 0});
    };
    auto cuDeductibil = [&s](const char* rand, long long suma, long long deductibil) {
        s.push_back({QString::fromLatin1(rand), CodObligatie(QString::fromLatin1(rand)), suma, true, deductibil});
    };
    datorat("01", a.impozitZilieri + t.impozit);
    datorat("02", t.cas);
    cuDeductibil("05", t.casAngajator, t.ajutorDecesTotal);
    // Row 06 deducts the accident leave together with the health and leave fund contributions on
    // it. The employer's section builds the same sum for C1_7, so the two must change together.
    cuDeductibil("06", t.fambp, t.sumaCmr + t.cassCmr + t.cciCmr);
    datorat("07", t.cass);
    datorat("09", t.cassCmru);
    datorat("24", t.cassCmr);
    datorat("13", t.cassAngajator);
    cuDeductibil("15", t.cci + t.cciCmr, t.deductibilCertificate);
    datorat("16", t.somaj);
    // The exempt part is rounded separately and could exceed the contribution by itself, so the
    // difference is held at zero.
    cuDeductibil("17", std::max(0LL, t.somajAngajator - t.somajScutit), t.subventiiRecuperate);
    datorat("18", t.garantare);
    // The test must match the one in ScrieConventie. That method fills different totals before and
    // after July 2012, and the other set stays at its initial value. The index in the second
    // branch is the agreement's type.
    if (!l.dinIulie2012()) {
        datorat("25", t.convPensieTotal);
        datorat("26", t.convSomaj);
        datorat("28", t.convImpozitAlte);
        datorat("29", t.convImpozitTip1);
    } else {
        datorat("28", t.convImpozit[2]);
        datorat("29", t.convImpozit[1]);
        datorat("30", t.convPensie[2]);
        datorat("31", t.convSanatate[2]);
        datorat("32", t.convSanatate[1]);
        datorat("33", t.convPensie[1]);
        datorat("34", t.convPensie[3]);
        datorat("35", t.convSanatate[3]);
        datorat("36", t.convSanatate[5]);
        datorat("37", t.convSanatate[6]);
        datorat("38", t.convSanatate[4]);
        datorat("39", t.convImpozit[3]);
        datorat("40", t.convImpozit[5]);
        datorat("41", t.convImpozit[4]);
    }
    return s;
}

// ---- the employer ------------------------------------------------------------------------

template <class E>
long long ScrieObligatii(E angajator, const std::vector<RandD100>& randuri)
{
    long long total = 0;
    for (const RandD100& r : randuri) {
        // A row with nothing owed and nothing to deduct is left out, unless it is marked to appear
        // with zeros.
        if (r.datorat == 0 && r.deductibil == 0 && !r.valNul)
            continue;
        long long deductibil = r.deductibil;
        long long plata = r.datorat - r.deductibil;
        // The deduction cannot exceed the debt: 100 owed with 130 deductible is written as 100
        // deducted and 0 to pay. The other 30 are not carried to another row.
        if (r.datorat < r.deductibil) {
            deductibil = r.datorat;
            plata = 0;
        }
        E e = Adauga(angajator, QStringLiteral("angajatorA"));
        // One code text holds both values: the first ten characters are A_codBugetar, the one
        // after them is a separator and is skipped, and the next three are A_codOblig.
        e.setAttribute(QStringLiteral("A_codOblig"), r.cod.mid(11, 3));
        e.setAttribute(QStringLiteral("A_codBugetar"), r.cod.left(10));
        SetI(e, QStringLiteral("A_datorat"), r.datorat);
        SetI(e, QStringLiteral("A_deductibil"), deductibil);
        SetI(e, QStringLiteral("A_plata"), plata);
        total += plata;
    }
    // The sum of the amounts to pay after each row was cut at zero, so a row with a large
    // deduction does not lower the debt of the others.
    SetI(angajator, QStringLiteral("totalPlata_A"), total);
    return total;
}

// Writes the employer's own sections from totals that ADouaTrecere and Contributii have completed;
// nothing is computed back into them. Zeros are written in most places, while an excess, an unused
// support row or an absent agreement leaves its attribute or element out.
template <class E>
void ScrieSectiuniAngajator(E angajator, const Totaluri& t, const RandA12& a12, const RandCap2& cap2)
{
    E b = Adauga(angajator, QStringLiteral("angajatorB"));
    SetI(b, QStringLiteral("B_cnp"), t.B_cnp);
    SetI(b, QStringLiteral("B_sanatate"), t.B_sanatate);
    SetI(b, QStringLiteral("B_pensie"), t.B_pensie);
    SetI(b, QStringLiteral("B_brutSalarii"), t.B_brutSalarii);

    E c1 = Adauga(angajator, QStringLiteral("angajatorC1"));
    const int ordine[3] = {2, 1, 0};  // other, group 2, group 1
    for (int i = 0; i < 3; ++i) {
        const int g = ordine[i];
        // The first digit is the printed row and not the group index: C1_11 holds the base of
        // index 2 and C1_31 that of index 0.
        const QString p = QStringLiteral("C1_") + QString::number(i + 1);
        SetI(c1, p + u'1', t.bazaPensie[size_t(g)]);
        SetI(c1, p + u'2', t.plusBazaCas[size_t(g)]);
        SetI(c1, p + u'3', t.scutit[size_t(g)]);
    }
    SetI(c1, QStringLiteral("C1_T1"), t.bazaPensie[0] + t.bazaPensie[1] + t.bazaPensie[2]);
    SetI(c1, QStringLiteral("C1_T2"), t.plusBazaCas[0] + t.plusBazaCas[1] + t.plusBazaCas[2]);
    SetI(c1, QStringLiteral("C1_T"), t.scutit[0] + t.scutit[1] + t.scutit[2]);
    SetI(c1, QStringLiteral("C1_T3"), t.casAngajator);
    SetI(c1, QStringLiteral("C1_5"), t.zileStSalMinim);
    // The part of the death benefits that the pension contribution could not absorb. Row 05 of the
    // obligations stops its deduction at the contribution, and the remainder appears here.
    if (t.ajutorDecesTotal > t.casAngajator)
        SetI(c1, QStringLiteral("C1_6"), t.ajutorDecesTotal - t.casAngajator);
    const long long cmr = t.sumaCmr + t.cassCmr + t.cciCmr;
    // The same remainder for the accident fund: 107 to deduct against a contribution of 80 leaves
    // 27.
    if (cmr > t.fambp)
        SetI(c1, QStringLiteral("C1_7"), cmr - t.fambp);

    E c2 = Adauga(angajator, QStringLiteral("angajatorC2"));
    for (int k = 0; k < 5; ++k) {
        const Categorie& c = t.categorii[size_t(k)];
        const QString p = QStringLiteral("C2_%1").arg(k + 1);
        SetI(c2, p + u'1', c.numar);
        SetI(c2, p + u'2', c.nrzile);
        // The days and sums borne by the employer are printed for the first category alone,
        // although ScrieCertificat gathers them for the others too.
        if (k == 0)
            SetI(c2, p + u'3', c.zilecmu);
        SetI(c2, p + u'4', c.zilecma);
        if (k == 0)
            SetI(c2, p + u'5', c.sumacmu);
        SetI(c2, p + u'6', c.sumacma);
    }
    SetI(c2, QStringLiteral("C2_T6"), t.totalCertificate);
    SetI(c2, QStringLiteral("C2_7"), t.cci);
    SetI(c2, QStringLiteral("C2_8"), t.cciCmr);
    SetI(c2, QStringLiteral("C2_9"), t.cci + t.cciCmr);
    SetI(c2, QStringLiteral("C2_10"), t.totalCertificate);
    SetI(c2, QStringLiteral("C2_110"), t.deductibilCertificate);
    SetI(c2, QStringLiteral("C2_120"), t.dePlata);
    SetI(c2, QStringLiteral("C2_130"), t.deRecuperat);

    E c3 = Adauga(angajator, QStringLiteral("angajatorC3"));
    // The rows and columns follow the attribute digits, so v[1][2] is written as C3_23. The totals
    // below add the last two columns; the first two have none.
    const long long v[4][4] = {{a12.nrcazit, a12.nrppit, a12.tsumait, a12.sumait},
                               {a12.nrcaztt, a12.nrpptt, a12.tsumatt, a12.sumatt},
                               {a12.nrcazrt, a12.nrpprt, a12.tsumart, a12.sumart},
                               {a12.nrcazcc, a12.nrppcc, a12.tsumacc, a12.sumacc}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            SetI(c3, QStringLiteral("C3_%1%2").arg(i + 1).arg(j + 1), v[i][j]);
    SetI(c3, QStringLiteral("C3_total"), a12.tsumait + a12.tsumatt + a12.tsumart + a12.tsumacc);
    SetI(c3, QStringLiteral("C3_suma"), a12.sumait + a12.sumatt + a12.sumart + a12.sumacc);
    SetI(c3, QStringLiteral("C3_aj_nr"), t.ajutorDecesNumar);
    SetI(c3, QStringLiteral("C3_aj_suma"), t.ajutorDecesTotal);

    E c4 = Adauga(angajator, QStringLiteral("angajatorC4"));
    SetI(c4, QStringLiteral("C4_scutitaSo"), t.somajScutit);

    long long sumaCap2 = 0;
    for (const auto& [rec, res] : cap2)
        sumaCap2 += rec + res;
    // When the whole table adds up to zero no C5 is written.
    if (sumaCap2 != 0) {
        for (int i = 0; i < 10; ++i) {
            const auto& [rec, res] = cap2[size_t(i)];
            if (rec == 0 && res == 0)
                continue;
            E c5 = Adauga(angajator, QStringLiteral("angajatorC5"));
            // The number is the place in the table and not a running count, so skipping empty rows
            // does not shift it: with entries in the third and seventh rows, two elements are
            // written, numbered 3 and 7.
            SetI(c5, QStringLiteral("C5_subv"), i + 1);
            SetI(c5, QStringLiteral("C5_recuperat"), rec);
            SetI(c5, QStringLiteral("C5_restituit"), res);
        }
    }

    E c6 = Adauga(angajator, QStringLiteral("angajatorC6"));
    SetI(c6, QStringLiteral("C6_baza"), t.bazaSomaj);
    SetI(c6, QStringLiteral("C6_ct"), t.somajAngajator);
    E c7 = Adauga(angajator, QStringLiteral("angajatorC7"));
    SetI(c7, QStringLiteral("C7_baza"), t.bazaGarantare);
    SetI(c7, QStringLiteral("C7_ct"), t.garantare);

    // The agreement sections depend on the pension base of the agreements. When it is zero neither
    // element appears, even if somebody paid unemployment.
    if (t.convBazaPensie != 0) {
        E d = Adauga(angajator, QStringLiteral("angajatorD"));
        SetI(d, QStringLiteral("D1"), t.convPlatitoriSomaj);
        SetI(d, QStringLiteral("D2"), 0);
        SetI(d, QStringLiteral("D3"), 0);
        SetI(d, QStringLiteral("D4"), 0);
        E e1 = Adauga(angajator, QStringLiteral("angajatorE1"));
        SetI(e1, QStringLiteral("E1_venit"), t.convBazaPensie);
        SetI(e1, QStringLiteral("E1_baza"), 0);
        SetI(e1, QStringLiteral("E1_ct"), 0);
    }
}

// Writes the tax of the employer's own seat in F1 and one F2 for each other place of work. The F2
// numbers start at 1 and follow the order of the list, so the caller's order decides them. F1 is
// written even when the sum is 0.
template <class E>
void ScriePuncteLucru(E angajator, long long sumaProprie, const std::vector<PunctLucru>& altele)
{
    E f1 = Adauga(angajator, QStringLiteral("angajatorF1"));
    SetI(f1, QStringLiteral("F1_suma"), sumaProprie);
    int id = 0;
    for (const PunctLucru& p : altele) {
        E f2 = Adauga(angajator, QStringLiteral("angajatorF2"));
        f2.setAttribute(QStringLiteral("F2_cif"), p.codfiscal);
        SetI(f2, QStringLiteral("F2_id"), ++id);
        SetI(f2, QStringLiteral("F2_suma"), p.suma);
    }
}

QString TextRisc(const QByteArray& fambp) { return ZecimaleScurte(fambp); }

// ---- the validator's lines ---------------------------------------------------------------

template <class E>
QHash<QString, QString> NumeAsigurati(const E& radacina)
{
    QHash<QString, QString> nume;
    for (E a = radacina.firstChildElement(QStringLiteral("asigurat")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("asigurat"))) {
        const QString id = a.attribute(QStringLiteral("idAsig"));
        // The first person with a given id keeps it. One with neither name attribute is skipped
        // without taking the id, so a later element with the same id can still supply the name.
        if (nume.contains(id))
            continue;
        if (!a.hasAttribute(QStringLiteral("numeAsig")) && !a.hasAttribute(QStringLiteral("prenAsig")))
            continue;
        nume.insert(id, a.attribute(QStringLiteral("numeAsig")) + u' ' + a.attribute(QStringLiteral("prenAsig")));
    }
    return nume;
}

// Puts the person's name in front of a validator line that knows him by number. With 12 mapped to
// "NUME PRENUME", the line "E:[idAsig = 12] text" becomes "Eroare la NUME PRENUME [idAsig = 12]
// text"; the first two characters are dropped. A line without the marker, the number or a known id
// comes back unchanged, so any line may be passed.
QString RescrieLinie(const QString& linie, const QHash<QString, QString>& numeDupaId)
{
    static const QString marcaj = QStringLiteral("[idAsig =");
    const int p = int(linie.indexOf(marcaj));
    if (p < 0)
        return linie;
    const int q = int(linie.indexOf(u']'));
    const int inceput = p + int(marcaj.size());
    // The bracket is searched from the start of the line. If one stands before the marker, or
    // there is none, the position falls below the start of the number and the line is left as it
    // is.
    if (q < inceput)
        return linie;
    const QString numar = linie.mid(inceput, q - inceput).trimmed();
    if (numar.isEmpty())
        return linie;
    const auto it = numeDupaId.constFind(numar);
    if (it == numeDupaId.constEnd())
        return linie;
    return QStringLiteral("Eroare la ") + *it + u' ' + linie.mid(2);
}

// The rules for both kinds of document.
#define KELBO_D112_PENTRU(E)                                                                                       \
    template void ScrieIdentitate<E>(E, const RandPlata&, const Luna&, const Identitate&);                           \
    template void ScrieSectiuneaA<E>(E, const RandPlata&, const Context&, Totaluri&);                                \
    template void ConvertesteA<E>(E);                                                                                \
    template void ScrieSectiuneaB<E>(E, const RandPlata&, const Context&, Totaluri&);                                \
    template void ScrieSectiuneaC19<E>(E, const RandPlata&);                                                         \
    template bool ScrieCertificat<E>(E, const Certificat&, const Luna&, Totaluri&, QString&);                        \
    template void ScrieConventie<E>(E, const RandConventie&, const Luna&, int, const QString*, Totaluri&);           \
    template void ADouaTrecere<E>(const E&, Totaluri&);                                                              \
    template long long ScrieObligatii<E>(E, const std::vector<RandD100>&);                                           \
    template void ScrieSectiuniAngajator<E>(E, const Totaluri&, const RandA12&, const RandCap2&);                    \
    template void ScriePuncteLucru<E>(E, long long, const std::vector<PunctLucru>&);                                 \
    template QHash<QString, QString> NumeAsigurati<E>(const E&);
// The template bodies live here and not in the header, so both element kinds must be instantiated
// in this place or their callers would not link. A new template for callers elsewhere needs its
// own line in the macro.
KELBO_D112_PENTRU(QDomElement)
KELBO_D112_PENTRU(ElementD112)
#undef KELBO_D112_PENTRU

}  // namespace d112
