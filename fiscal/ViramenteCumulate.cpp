/*
 * Works out the employer's monthly transfers from already summed bases and returns them as label
 * texts and visibility flags, without touching a database or a window. ListaViramente first
 * computes the figures in dependency order, each contribution from its base and rate through
 * SumaCota, then the totals built on them, and only after that writes the labels. Its small
 * lambdas read the input record and fill the two tables of the result, where a later write to a
 * label replaces the earlier one. A label given a text can still be hidden, since text and
 * visibility are kept apart.
 */
#include "fiscal/ViramenteCumulate.h"

#include "rules/Exact.h"

namespace fiscal {

QString TextCota(const Currency& cota) { return cota.ToString() + QStringLiteral("%"); }

// Multiplies before dividing and rounds only at the end, so no fraction is lost on the way: 1005
// at 10.5% is 105.525 and gives 106.
qint64 SumaCota(qint64 baza, const Currency& cota) { return (Exact(baza) * Exact(cota) / Exact(100)).Rotunjit(); }

ListaViramenteCumulate ListaViramente(const CoteViramente& c, const QHash<QString, qint64>& v, int luna, int anul,
                                      const QString& numeLuna)
{
    // A field that is not in the record counts as 0, so the sums below need no test for presence.
    auto V = [&v](const char* n) { return v.value(QString::fromLatin1(n), 0); };
    ListaViramenteCumulate l;
    auto P = [&l](const char* n, qint64 x) { l.texte.insert(QString::fromLatin1(n), QString::number(x)); };
    auto T = [&l](const char* n, const QString& s) { l.texte.insert(QString::fromLatin1(n), s); };
    auto Arata = [&l](const char* n, bool b) { l.vizibil.insert(QString::fromLatin1(n), b); };
    // At least 1 leu on a base that is not 0, when the rule asks it.
    auto minim1 = [](qint64 suma, bool cand) { return suma == 0 && cand ? qint64(1) : suma; };
    // From August 2008 on, SUMACMRU moves from the base of hs to the base of h. With SUMACMRU 100
    // and SUMACMR 50, hs is taken on 150 before that month and on 50 from it, while hb grows by
    // the 100. Both places must use the same switch.
    const bool dupaAugust2008 = (anul == 2008 && luna >= 8) || anul > 2008;

    const qint64 s1 = minim1(SumaCota(V("BAZASOMAJ1"), c.somaj), V("BAZASOMAJ1") != 0);
    const qint64 s2 = minim1(SumaCota(V("BAZASOMAJ2"), c.somaj + c.garantare), V("BAZASOMAJ2") != 0);
    // Here and for i the minimum also asks for a rate that is not 0, so a month without that rate
    // gives 0 and not 1.
    const qint64 g = minim1(SumaCota(V("BAZAGAR"), c.garantare), V("BAZAGAR") != 0 && c.garantare != Currency());
    // The base and its addition are rounded separately and then added, which can differ from
    // rounding once: 10 and 10 at 15.8% give 2 + 2 = 4, while 20 at 15.8% gives 3.
    const qint64 c1 = SumaCota(V("BAZACAS1"), c.casGrupa1) + SumaCota(V("PLUSBAZA1"), c.casGrupa1);
    const qint64 c2 = SumaCota(V("BAZACAS2"), c.casGrupa2) + SumaCota(V("PLUSBAZA2"), c.casGrupa2);
    const qint64 c3 = SumaCota(V("BAZACAS3"), c.casGrupa3) + SumaCota(V("PLUSBAZA3"), c.casGrupa3);
    const qint64 cas = c1 + c2 + c3;
    const qint64 hb = V("BAZASANATA") + (dupaAugust2008 ? V("SUMACMRU") : 0);
    const qint64 h = SumaCota(hb, c.sanatate);
    const qint64 f = minim1(SumaCota(V("BAZAFAMBP"), c.fambp), V("BAZAFAMBP") != 0);
    const qint64 hs = SumaCota(dupaAugust2008 ? V("SUMACMR") : V("SUMACMRU") + V("SUMACMR"), c.sanatateSalariat);
    const qint64 cf = SumaCota(V("SUMACMR"), c.cci);
    // What is left of f after hs, cf and SUMACMR are taken off; it can be negative. The total t
    // takes this remainder and not f, so those three lower the total.
    const qint64 fv = f - hs - cf - V("SUMACMR");
    const qint64 k = minim1(SumaCota(V("BAZACCI"), c.cci), V("BAZACCI") != 0);
    const qint64 i = minim1(SumaCota(V("BAZAITM"), c.itm), V("BAZAITM") != 0 && c.itm != Currency());
    const qint64 t = cas + s1 + s2 + h + fv + k + i + g - V("PRESTATII");
    const qint64 e = V("SOM_ANG") + V("CAS_ANG") + V("SAN_ANG") + V("IMP_ANG");
    const qint64 col = V("CAS_COL") + V("SAN_COL") + V("IMP_COL");
    const qint64 b = V("SAL_INCADR") + V("PRIME") + V("ODIHNA") + V("CMU") + V("CMA") + V("SPORURI") + V("ALTE_DR") +
                     V("PLO") + V("CUMUL");
    // The grand total adds the withholdings and deductions to t. The gross b is only printed and
    // takes no part in it.
    const qint64 n = t + e + col + V("RETINERI");

    T("QRLabel2", numeLuna + QStringLiteral(" - ") + QString::number(anul));
    P("incadrare", V("SAL_INCADR"));
    P("co", V("ODIHNA"));
    P("cm", V("CMU"));
    P("cma", V("CMA"));
    P("prima", V("PRIME"));
    P("spor", V("SPORURI"));
    P("alte_dr", V("ALTE_DR"));
    P("brut", b);
    P("pl_ora", V("PLO"));
    P("cumul", V("CUMUL"));
    // The hourly and cumulated pay lines show only for payroll type 1, though b includes their
    // amounts for every type.
    for (const char* x : {"pl_ora", "cumul", "pl_ora1", "cumul1"})
        Arata(x, c.tipSalarizare == 1);
    T("q11", TextCota(c.somaj));
    P("q12", V("BAZASOMAJ1"));
    P("q13", s1);
    T("q112", TextCota(c.somaj + c.garantare));
    P("QRLabel112", V("BAZASOMAJ2"));
    P("QRLabel71", s2);
    T("q811", TextCota(c.garantare));
    P("q812", V("BAZAGAR"));
    P("q813", g);
    const char* const rate[3] = {"q211", "q212", "q213"};
    const char* const baze[3] = {"q221", "q222", "q223"};
    const char* const plus[3] = {"q241", "q242", "q243"};
    const char* const sume[3] = {"q231", "q232", "q233"};
    const Currency cote[3] = {c.casGrupa1, c.casGrupa2, c.casGrupa3};
    const char* const bazeV[3] = {"BAZACAS1", "BAZACAS2", "BAZACAS3"};
    const char* const plusV[3] = {"PLUSBAZA1", "PLUSBAZA2", "PLUSBAZA3"};
    const qint64 grupe[3] = {c1, c2, c3};
    // One turn for each group: rate, base, added base and sum. The five arrays and grupe run in
    // parallel, so a change of order must be made in all of them.
    for (int x = 0; x < 3; ++x) {
        T(rate[x], TextCota(cote[x]));
        P(baze[x], V(bazeV[x]));
        T(plus[x], QString::number(V(plusV[x])) + QStringLiteral(" )"));
        P(sume[x], grupe[x]);
    }
    P("q225", cas);
    T("q31", TextCota(c.sanatate));
    P("q32", hb);
    P("q33", h);
    T("q41", TextCota(c.fambp));
    P("q42", V("BAZAFAMBP"));
    P("q43", f);
    P("QRLabel94", V("SUMACMRU") + V("SUMACMR"));
    P("QRLabel141", V("SUMACMR"));
    P("QRLabel142", hs);
    P("QRLabel143", cf);
    P("QRLabel144", fv);
    T("q51", TextCota(c.cci));
    P("q52", V("BAZACCI"));
    P("q53", k);
    P("q531", V("PRESTATII"));
    // The caption carries the direction and the number is never negative: k 500 with PRESTATII 300
    // prints 200 to transfer, the reverse prints 200 to recover, and equal amounts print 0 to
    // recover.
    if (V("PRESTATII") < k) {
        T("q533", QStringLiteral("C.C.I. de virat"));
        P("q532", k - V("PRESTATII"));
    } else {
        T("q533", QStringLiteral("C.C.I. de recuperat"));
        P("q532", V("PRESTATII") - k);
    }
    for (const char* x : {"QRLabel10", "q61", "QRLabel22", "q62", "QRLabel67", "QRLabel28", "q63"})
        Arata(x, false);
    T("q71", TextCota(c.itm));
    P("q72", V("BAZAITM"));
    P("q73", i);
    P("q81", t);
    P("s1", V("SOM_ANG"));
    P("s2", V("CAS_ANG"));
    P("s3", V("SAN_ANG"));
    P("s4", V("IMP_ANG"));
    P("s5", e);
    P("c4", V("CAS_COL"));
    P("c1", V("SAN_COL"));
    P("c2", V("IMP_COL"));
    P("c3", col);
    P("TRETINERI", V("RETINERI"));
    P("TGENERAL", n);
    P("lichidare", V("CARD_LICH"));
    P("avans", V("CARD_AVANS"));
    P("prime", V("CARD_PRIMA"));
    P("sal13", V("CARD_S13"));
    // What the summed record has no figure for stays empty on this list.
    for (const char* x : {"penalizari", "sca1", "sca2", "ajutor_deces", "QRLabel121", "QRLabel118", "nrs", "nrc", "c5",
                          "nrcv", "cv1", "cv2", "cv3", "cv4", "cv5", "QRLabel123"})
        T(x, QString());
    for (const char* x : {"plafon", "QRLabel45"})
        Arata(x, false);
    // The lines without a figure here are left out whole (caption, "=" and
    // value), the agreements' block and the bracketed indicators too.
    for (const char* x : {"ajutor_deces", "QRLabel121", "QRLabel118", "c5", "QRLabel123", "penalizari", "nrcv", "cv1",
                          "cv2", "cv3", "cv4", "cv5"})
        for (const char* prefix : {"", "t_", "e_"})
            Arata(qPrintable(QString::fromLatin1(prefix) + QString::fromLatin1(x)), false);
    // Each name stands for four labels, for example sca1, d_sca1, i_sca1 and n_sca1. The text from
    // qPrintable lives only to the end of the call, which is enough because Arata makes its own
    // QString key.
    for (const char* x : {"sca1", "sca2"})
        for (const char* prefix : {"", "d_", "i_", "n_"})
            Arata(qPrintable(QString::fromLatin1(prefix) + QString::fromLatin1(x)), false);
    Arata("stim", false);
    Arata("t_stim", false);
    l.total = n;
    l.retineri = V("RETINERI");
    return l;
}

}  // namespace fiscal
