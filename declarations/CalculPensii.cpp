/*
 * Computes the month's pension declaration into two work tables: a11 takes the insured persons'
 * rows and a12 the employer's single row for the month. CalculeazaPensii picks one of two paths,
 * payroll or agreements, and both run in the same order: read the month's parameters, refuse a
 * month without working days, gather the personal codes, then loop over the rows adding up totals
 * and queueing inserts. The totals go over the header from AntetAngajator into a12, and the queued
 * statements run together at the end. The month, the year and the employer's record come from the
 * shared dm, so these must be set beforehand.
 */
#include "declarations/CalculPensii.h"

#include "declarations/Comune.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/DenumireFirma.h"
#include "shell/Declaratii.h"
#include "shell/LunaDeLucru.h"
#include "rules/SumeExacte.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <algorithm>

namespace declarations {

namespace {

using sume::Din;
using sume::Fractie;
using sume::Rotunjit;

// The rates and options of the month (the defaults when it has no row).
struct Parametri {
    // The rates further down are percentages held as Currency, whose raw unit is a ten-thousandth:
    // a raw 195000 is 19.5 and a raw 4000 is 0.4.
    qint64 zile = 21, salminim = 600;
    Currency normal, grupa2, grupa1, fambp, cci, cassAngajat;
    QString caen;
    bool casLaCadou = false;
    int tipSalarizare = 0;
};

Parametri CitesteParametri()
{
    // May hold no row. Intreg and Procent are then given the default to use, while the two columns
    // read directly test p themselves.
    const auto p = ParametriiLunii();
    Parametri r;
    r.zile = Intreg(p, "zilelucratoare", 21);
    r.salminim = Intreg(p, "salminim", 600);
    r.normal = Procent(p, "procentcasangajator", Currency::FromRaw(195000));
    r.grupa2 = Procent(p, "procentcasgrupa2", Currency::FromRaw(245000));
    r.grupa1 = Procent(p, "procentcasgrupa1", Currency::FromRaw(295000));
    r.fambp = Procent(p, "procentfambp", Currency::FromRaw(4000));
    r.cci = Procent(p, "procentcci", Currency::FromRaw(8500));
    r.cassAngajat = Procent(p, "procentcassangajat", Currency::FromRaw(55000));
    r.caen = p ? p->value(F("caen")) : QString();
    // The column is compared as text, so anything but "t", an absent row included, leaves the
    // option off.
    r.casLaCadou = p && (p->value(F("cas_la_cadou")) == F("t"));
    r.tipSalarizare = int(Intreg(p, "tipsalarizare", 0));
    return r;
}

// Must run before the calculation: the day count divides the wage of technical unemployment and
// the average number of insured.
void FaraZileLucratoare(const Parametri& p)
{
    if (p.zile == 0)
        throw Exception(QStringLiteral("Numarul zilelor lucratoare al lunii %1 %2 este 0 ! Completati parametrii lunii.")
                            .arg(dm->NumeLuna[size_t(dm->LunaCurenta)])
                            .arg(dm->AnulCurent));
}

// Reads a column of the employer's record as text, from whichever row tMonitor stands on.
QString Firma(const char* c) { return dm->tMonitor->FieldByName(F(c)).AsString(); }

// A value, or none when absent.
QVariant Sau(bool are, const QVariant& v) { return are ? v : QVariant(); }

// The employer's header of the month's a12 row, common to every kind.
Coloane AntetAngajator(const QString& caen, bool rectificativa)
{
    // The payment date starts as the declared month itself. When wages are not paid within the
    // month it moves to the next one, and December also moves the year: 12/2009 gives dcll 1 and
    // dcaa 2010.
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const CoduriAngajator coduri = Coduri(Firma("cui"));
    int dcll = luna, dcaa = anul;
    if (!dm->tMonitor->FieldByName(F("lichidareainluna")).AsBoolean()) {
        dcll = luna == 12 ? 1 : luna + 1;
        dcaa = luna == 12 ? anul + 1 : anul;
    }
    const QString telefon = Firma("telefon").trimmed();
    const QString judet = CodJudet(Firma("judet"));
    TField& sector = dm->tMonitor->FieldByName(F("sector"));
    Coloane c = {{F("ln"), luna},
                 {F("an"), anul},
                 {F("den"), TaiatLaLatime(DenumireFirmaCompleta(), 29)},
                 {F("dczz"), dm->tMonitor->FieldByName(F("ziualichidarii")).AsInteger()},
                 {F("dcll"), dcll},
                 {F("dcaa"), dcaa},
                 {F("cf"), coduri.cf},
                 {F("cnpa"), coduri.cnpa}};
    // Walks the nine columns b1, f1, c1 to b3, f3, c3, which have the same name in the employer's
    // record and in a12. Those starting with c are cut to 35 characters, the others to 16.
    for (const char* n : {"1", "2", "3"}) {
        for (const char* b : {"b", "f", "c"}) {
            const QString col = F(b) + F(n);
            c.push_back({col, TaiatLaLatime(Firma(qPrintable(col)), *b == 'c' ? 35 : 16)});
        }
    }
    // Each entry is the a12 column, then the employer's column it is taken from and the width it
    // is cut to.
    const std::pair<const char*, std::pair<const char*, int>> adresa[] = {
        {"a_loca", {"localitate", 21}}, {"a_str", {"strada", 21}}, {"a_nr", {"nr", 7}},   {"a_bl", {"bloc", 5}},
        {"a_sc", {"scara", 4}},         {"a_et", {"etaj", 2}},      {"a_ap", {"apartament", 4}}, {"e_mail", {"email", 45}}};
    for (const auto& [col, sursa] : adresa)
        c.push_back({F(col), TaiatLaLatime(Firma(sursa.first), sursa.second)});
    // A null sector stays null; AsInteger alone would turn it into 0.
    c.push_back({F("a_sect"), sector.IsNull() ? QVariant() : QVariant(sector.AsInteger())});
    if (!telefon.isEmpty())
        c.push_back({F("telefon"), Numar(telefon, QStringLiteral("Telefonul firmei"))});
    // An employer whose county gives no code is written with 161, so the column is not left empty.
    c.push_back({F("a_jud"), judet.isEmpty() ? F("161") : TaiatLaLatime(judet, 3)});
    c.push_back({F("codcaen"), TaiatLaLatime(caen, 4)});
    c.push_back({F("tipd"), rectificativa ? F("R") : F(" ")});
    return c;
}

// One person's entry in rectificari. The flag decides whether his row is written at all in a
// rectifying declaration; the three texts fill tipr, numeant and cnpant.
struct RectificarePensii {
    bool pensii = false;
    QString tipm, numevechi, cnpvechi;
};

// Keyed by idpers. The query is ordered by id and a key already present is kept, so the entry with
// the lowest id wins when a person has several.
QHash<int, RectificarePensii> Rectificari()
{
    QHash<int, RectificarePensii> r;
    auto q = Deschide(F("select idpers, rectpensii, tipm, numevechi, cnpvechi from :s.rectificari order by id"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = Int(*q, "idpers");
        if (!r.contains(id))
            r.insert(id, {q->FieldByName(F("rectpensii")).AsBoolean(), q->FieldByName(F("tipm")).AsString(),
                          q->FieldByName(F("numevechi")).AsString(), q->FieldByName(F("cnpvechi")).AsString()});
    }
    return r;
}

// Turns a query of two integer columns into a map from the first to the second, which spares the
// main loop a query per row. A repeated key keeps the last value read.
QHash<int, int> Intregi(const QString& sql)
{
    QHash<int, int> r;
    auto q = Deschide(sql);
    for (q->First(); !q->Eof(); q->Next())
        r.insert(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
    return r;
}

// A rectified person's former code, as he had it: none when he had none.
QVariant CnpVechi(const QString& text, const QString& cine)
{
    // Blank text becomes a null column and does not reach Numar; the person's name is passed along
    // so that the code can be told apart by its owner.
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(Numar(t, QStringLiteral("CNP-ul lui %1").arg(cine)));
}

// The month's rows the declaration joins by personal code, each person's
// code in its file form; every code that cannot be one person's is named
// before anything is computed.
struct CheiPensii {
    // Parallel lists: cnp[i] is the code of idpers[i]. They are passed as two array parameters to
    // the payroll query, so an entry must be added to both or to neither.
    QList<int> idpers;
    QStringList cnp;
    // Each person assembled from all his rows, paying or not: his name,
    // his rectification, as every other file says them.
    Cnpuri persoane;
};

CheiPensii CitesteCheile(int luna, int anul)
{
    CheiPensii k;
    // No filter on who pays the contribution: the main loop drops those rows later, but their
    // names and codes still count towards the person's identity.
    auto q = Deschide(F("select idpers, nume, prenume, cnp, arefunctiedebaza from :s.calcul_stat(0, :luna, :anul, "
                        "0, 0, 0) order by nume, prenume, idpers"),
                      {{F("luna"), luna}, {F("anul"), anul}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString nume = q->FieldByName(F("nume")).AsString(), prenume = q->FieldByName(F("prenume")).AsString();
        const QString cod = k.persoane.Persoana({q->FieldByName(F("cnp")).AsString(), nume, prenume,
                                                 q->FieldByName(F("arefunctiedebaza")).AsBoolean(), 0, Int(*q, "idpers")});
        // A row without a usable code stays out of both lists, though Persoana has already been
        // given it.
        if (cod.isEmpty())
            continue;
        k.idpers << Int(*q, "idpers");
        k.cnp << cod;
    }
    // Comes after the loop so that it works on all the rows of the month, not just those up to the
    // first bad code.
    k.persoane.Ridica();
    return k;
}

// The average number of insured: a sum of days over the working days, to
// two decimals.
QString Medie(qint64 zileSuma, qint64 zile)
{
    // Works in whole hundredths: 127 days over 21 is 604.76 hundredths, rounded to 605 and written
    // "6.05". Without the padding to two digits it would read "6.5". The divisor must not be zero,
    // which FaraZileLucratoare ensures for both callers.
    const qint64 sutimi = Rotunjit(Din(zileSuma) * Din(qint64(100)) / Din(zile));
    // The sign is taken apart because integer division loses it below one: -48 hundredths divided
    // by 100 is 0, and "-0.48" would come out as "0.48".
    const QString semn = sutimi < 0 ? F("-") : QString();
    const qint64 a = std::abs(sutimi);
    return semn + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Takes the two program settings out of dm here, so that the calculation reads them from its
// options.
OptiuniPensii OptiuniPensiiProgram(FelPensii fel, bool rectificativa)
{
    OptiuniPensii o;
    o.fel = fel;
    o.rectificativa = rectificativa;
    o.trelmax = dm->Trelmax;
    o.zabrel = dm->Zabrel;
    return o;
}

// The agreements' path takes no options: a rectifying request has no effect there, as its header
// is built with the flag off.
void CalculeazaPensii(const OptiuniPensii& o)
{
    if (o.fel == FelPensii::Conventii)
        CompletareDeclaratiePensii();
    else
        CalculDeclaratiePensii(o);
}

// Handles the payroll kinds. Anything other than SomajTehnic is computed as the ordinary
// declaration, so Conventii has to go through CalculeazaPensii. Totals are gathered from the rows
// that pass the first filter, even those a rectifying declaration then leaves out of a11.
void CalculDeclaratiePensii(const OptiuniPensii& o)
{
    const bool st = o.fel == FelPensii::SomajTehnic;
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const Parametri p = CitesteParametri();
    Registru reg = ImparteRegistru(Firma("registrucomertului"));
    // Marks the technical-unemployment declaration by replacing the first character of the prefix:
    // "J40" becomes "*40". An empty prefix has no character to replace and stays empty.
    if (st && !reg.prefix.isEmpty())
        reg.prefix[0] = u'*';
    FaraZileLucratoare(p);
    const CoduriAngajator coduri = Coduri(Firma("cui"));
    const QHash<int, int> tipSectie = Intregi(F("select id, tip from :s.sectii"));
    const QHash<int, int> norme = Intregi(F("select id, orenormale from :s.personal"));
    const QHash<int, RectificarePensii> rectificari = o.rectificativa ? Rectificari() : QHash<int, RectificarePensii>{};

    // The employer's totals, by work group (1 special, 2 particular, 0 normal).
    qint64 venit[3] = {0, 0, 0}, bazaCm[3] = {0, 0, 0};
    qint64 zileAsigurate = 0, cas = 0, decese = 0, sumaDecese = 0, cassCm = 0, prestatiiFambp = 0;
    std::vector<Instructiune> s;
    // First in the list, so the rows queued after it replace whatever the previous calculation
    // left in a11, of whichever kind that was.
    s.push_back({F("delete from :s.a11"), {}});
    // The persons' rows, listed by the name their identity spells as the
    // file writes it (then by code), whichever card gives the row's other
    // columns.
    std::vector<RandSubNume> subNume;
    // Filled in step with subNume: the same index is the same person's row, which is what the
    // sorting after the loop relies on.
    std::vector<Instructiune> randuriA11;

    const CheiPensii chei = CitesteCheile(luna, anul);
    // A shared query object, closed first so that it opens again with this month's parameters.
    TZQuery* q = extra_dm->qCalculCumulat;
    q->Close();
    q->ParamByName(F("idpers")).SetValue(TablouIntregi(chei.idpers));
    // 13 digits each: nothing to quote.
    q->ParamByName(F("cnp")).SetValue(u'{' + chei.cnp.join(u',') + u'}');
    q->Open();
    for (q->First(); !q->Eof(); q->Next(), ProceseazaMesaje()) {
        // A row added since the codes were read has not had its code
        // checked: computed again, it is.
        if (q->FieldByName(F("cnp_suma")).AsString().startsWith(u'#'))
            throw Exception(QStringLiteral("Statul de plata al lunii s-a schimbat in timpul calculului; calculati "
                                           "declaratia din nou."));
        // The ordinary declaration drops those on technical unemployment for the whole month, the
        // other one those with no such day. With 21 working days, a person with 5 such days
        // appears in both, and one with 21 only in the latter.
        const int zileSt = Int(*q, "zile_st");
        if (!q->FieldByName(F("platestecas")).AsBoolean() || (st ? zileSt == 0 : zileSt == p.zile))
            continue;
        const int idpers = Int(*q, "idpers");
        // The test for "#" has to stay ahead of this: the identity is looked up by code and
        // dereferenced at once, so the code must be one that CitesteCheile read.
        const QString cod = q->FieldByName(F("cnp_suma")).AsString();
        const RandPersoana& persoana = *chei.persoane.Identitate(cod);
        const QString nume = NumeScris(persoana.nume, persoana.prenume);
        if (Lei(*q, "ajutordeces") != 0) {
            ++decese;
            sumaDecese += Lei(*q, "ajutordeces");
        }
        const qint64 cmr = Lei(*q, "suma_cmr"), cmru = Lei(*q, "suma_cmru");
        // The health contribution of the work-accident allowances: from
        // August 2008 on only on those the fund pays.
        const bool dinAugust2008 = anul > 2008 || (anul == 2008 && luna >= 8);
        cassCm += sume::RotunjitProcent(dinAugust2008 ? cmr : cmr + cmru, p.cassAngajat);
        prestatiiFambp += cmr;
        cas += Lei(*q, "cas");
        const qint64 zilePrestatii =
            Int(*q, "zilecmu") + Int(*q, "zilecmbfunass") + Int(*q, "zilecmfambp") + Int(*q, "zilecmriscu");
        // The income subject to contribution. For technical unemployment it is the minimum wage in
        // proportion to the days: 5 days of 21 at 600 give 142.86, so 143. Otherwise it is the
        // gross pay and aids less the allowances and the share of profit: 2000 gross with 300 in
        // suma_cmu and 100 in participarelaprofit leaves 1600.
        qint64 v = 0;
        if (st)
            v = Rotunjit(Din(qint64(zileSt)) * Din(p.salminim) / Din(p.zile));
        else {
            v = Lei(*q, "salbrut") + Lei(*q, "ajutorunitate") + Lei(*q, "stimulente") - Lei(*q, "suma_cmu") -
                Lei(*q, "suma_cma") - cmr - cmru - Lei(*q, "suma_cml") - Lei(*q, "participarelaprofit");
            if (p.casLaCadou)
                v += Lei(*q, "tichete_cadou") + Lei(*q, "tichete_cadou_salariati");
        }
        // Deductions larger than the pay would otherwise give a negative income and lower the
        // total of the whole group.
        v = std::max<qint64>(v, 0);
        const int grupa = st ? 0 : (Int(*q, "grupamunca") == 1 ? 1 : Int(*q, "grupamunca") == 2 ? 2 : 0);
        venit[grupa] += v;
        if (!st)
            bazaCm[grupa] += Lei(*q, "plusbazacas");

        // Has three effects below: the person's days stay out of the average number of insured, cm
        // becomes 3, and the day columns tt, nn, dd and ss are zeroed. With tipSalarizare 3 the
        // person's tipcadru decides, otherwise the tip of his section; an unknown section leaves
        // it false.
        bool faraContract = false;
        if (p.tipSalarizare == 3)
            faraContract = Int(*q, "tipcadru") == 3 || Int(*q, "tipcadru") == 4;
        else if (tipSectie.contains(Int(*q, "idsectie")))
            faraContract = tipSectie.value(Int(*q, "idsectie")) == 2 || tipSectie.value(Int(*q, "idsectie")) == 3;

        const Currency orepezi = q->FieldByName(F("orepezi")).AsCurrency();
        // Hours turned into whole days, the remainder dropped: 20 hours at 8 a day are 2 days. A
        // person with no daily hours gets 0, which also avoids the division by zero.
        auto zileDin = [&](const char* ore) -> qint64 {
            const qint64 h = Int(*q, ore);
            return (h == 0 || orepezi == Currency()) ? 0 : sume::Trunchiat(Din(h) / Din(orepezi));
        };
        // Days left of the month's working days. With 21 days, 2 in zilecfs and 10 unexcused hours
        // at 8 a day (1 day), 18 remain; 5 days of technical unemployment bring an ordinary
        // declaration down to 13.
        qint64 zile = p.zile - Int(*q, "zilecfs") - Int(*q, "zilenel") - Int(*q, "zile_crestere_copil") -
                      Int(*q, "zilecmneplatit") - zileDin("orenemotivate");
        // Hours of leave shorten the days only when both program settings are on.
        if (o.trelmax && o.zabrel)
            zile -= zileDin("oreinvoire");
        if (!st)
            zile -= zileSt;
        zile = std::max<qint64>(zile, 0);
        // Allowance days are taken off here because zile still contains them; the
        // technical-unemployment declaration counts just its own days.
        if (st)
            zileAsigurate += zileSt;
        else if (!faraContract)
            zileAsigurate += zile - zilePrestatii;

        RectificarePensii rect;
        if (o.rectificativa) {
            // The person's: the first row of his that has one.
            const RectificarePensii* r = nullptr;
            for (const RandPersoana& x : chei.persoane.Randuri(cod))
                if (!r && rectificari.contains(x.id))
                    r = &*rectificari.constFind(x.id);
            // This comes after the totals on purpose of order: the employer's row covers
            // everybody, while a11 receives only the persons whose pension data are rectified.
            if (!r || !r->pensii)
                continue;
            rect = *r;
        }

        Coloane a = {{F("ln"), luna}, {F("an"), anul}, {F("cf"), coduri.cf}};
        // Without a register number the three register columns are left out of the person's row.
        if (reg.numar != 0) {
            a.push_back({F("rj"), TaiatLaLatime(reg.prefix, 3)});
            a.push_back({F("rn"), reg.numar});
            a.push_back({F("ra"), reg.an});
        }
        a.push_back({F("nume"), NumeLaLatime(nume, 29)});
        a.push_back({F("cnp"), q->FieldByName(F("cnp_suma")).AsString()});
        a.push_back({F("som"), 0});
        // A person not found in personal is taken as having a norm of 8 hours.
        const qint64 norma = norme.contains(idpers) ? norme.value(idpers) : 8;
        a.push_back({F("norma"), norma});
        const qint64 ore = Rotunjit(Din(orepezi));
        // Exactly one of the three codes ends up nonzero, and the order of the tests decides
        // which: no contract, technical unemployment, pensioner, part time, then full time. A
        // pensioner working 4 hours of a norm of 8 gets pe 4; a non-pensioner working 6 of 8 gets
        // cv 6. Under 2 hours the codes are 9 and 8 respectively.
        int cm = 0, pe = 0, cv = 0;
        if (faraContract)
            cm = 3;
        else if (st)
            cm = 5;
        else if (q->FieldByName(F("pensionar")).AsBoolean())
            pe = orepezi < Currency(2) ? 9 : orepezi == Currency(Int(*q, "orenorma")) ? 8 : int(ore);
        else if (orepezi < Currency(norma))
            cv = orepezi < Currency(2) ? 8 : int(ore);
        else
            cm = 1;
        a.push_back({F("cm"), cm});
        a.push_back({F("pe"), pe});
        a.push_back({F("cv"), cv});
        // The branches below place days, income and allowance days in the columns of the person's
        // work group and leave the other groups' at 0. pp and indCs start as null instead: pp
        // stays null for groups 1 and 2, whose allowance days go to pps and ppd, and indCs is set
        // for group 1 alone.
        qint64 tt = zile, nn = 0, dd = 0, ss = 0, tvn = 0, tvd = 0, tvs = 0, pps = 0, ppd = 0;
        QVariant pp, indCs;
        // Unlike tt, which keeps the allowance days, this is without them: 18 days of which 5 on
        // allowance give 13. It stops at 0 when the allowance days exceed the rest.
        const qint64 lucrate = std::max<qint64>(zile - zilePrestatii, 0);
        if (st) {
            tt = zileSt;
            nn = std::max(zileSt, 0);
            tvn = v;
            pp = 0;
        } else if (grupa == 1) {
            ss = lucrate;
            tvs = v;
            pps = zilePrestatii;
            indCs = Int(*q, "indcs");
        } else if (grupa == 2) {
            dd = lucrate;
            tvd = v;
            ppd = zilePrestatii;
        } else {
            nn = lucrate;
            tvn = v;
            pp = zilePrestatii;
        }
        // Only the days are cleared; the income columns keep their amounts.
        if (faraContract)
            tt = ss = dd = nn = 0;
        const qint64 plus = st ? 0 : Lei(*q, "plusbazacas");
        a.insert(a.end(), {{F("tt"), tt},
                           {F("nn"), nn},
                           {F("dd"), dd},
                           {F("ss"), ss},
                           {F("pp"), pp},
                           {F("tv"), v},
                           {F("tvn"), tvn},
                           {F("tvd"), tvd},
                           {F("tvs"), tvs},
                           {F("pps"), pps},
                           {F("ppd"), ppd},
                           {F("ind_cs"), indCs},
                           {F("casat"), st ? 0 : Lei(*q, "cas")},
                           {F("castot"), st ? 0 : plus + cmr + cmru},
                           {F("bass"), plus},
                           {F("ppfaambp"), st ? 0 : Int(*q, "zilecmfambp")},
                           {F("faambp"), st ? 0 : cmr},
                           {F("ppcas"), st ? 0 : Int(*q, "zilecmu") + Int(*q, "zilecmbfunass")},
                           {F("nrz_cfp"), 0}});
        if (o.rectificativa) {
            a.push_back({F("tipd"), F("R")});
            a.push_back({F("tipr"), rect.tipm});
            a.push_back({F("numeant"), NumeLaLatime(rect.numevechi, 29)});
            a.push_back({F("cnpant"), CnpVechi(rect.cnpvechi, nume)});
        }
        // 13 digits: a number.
        subNume.push_back({0, persoana.nume, persoana.prenume, cod.toLongLong()});
        randuriA11.push_back(Inserare(F("a11"), a));
    }
    q->Close();
    // The order comes back as indexes into subNume, valid for randuriA11 too. Each statement is
    // moved out, so randuriA11 is spent after this loop.
    for (int i : OrdineaSubNume(*dm->db, subNume, CodePage::Windows1250))
        s.push_back(std::move(randuriA11[size_t(i)]));

    // The employer's row.
    const Currency rata[3] = {p.normal, p.grupa1, p.grupa2};
    Coloane c = AntetAngajator(p.caen, o.rectificativa);
    c.push_back({F("rj"), TaiatLaLatime(reg.prefix, 3)});
    c.push_back({F("rn"), Sau(reg.numar != 0, reg.numar)});
    c.push_back({F("ra"), Sau(reg.numar != 0, reg.an)});
    // The row's id is needed first: sumait is read from that row, and it is not among the columns
    // this calculation writes back.
    const int idA12 = RandA12Lunii(*dm->db, dm->PrefixSchema, luna, anul);
    auto a12 = Deschide(F("select sumait from :s.a12 where id = :id"), {{F("id"), idA12}});
    const qint64 sumait = Lei(*a12, "sumait");
    const qint64 fs = venit[0] + venit[1] + venit[2];
    const qint64 tbass = bazaCm[0] + bazaCm[1] + bazaCm[2];
    Fractie casan, casanCm;
    // The rates stand in the order of the totals: normal, group 1, group 2. The sums stay exact
    // fractions and are rounded once, at the end: 1002 at 19.5% is 195.39 and 1001 at 29.5% is
    // 295.295, together 490.685, so 491, where rounding each would give 490.
    for (int g = 0; g < 3; ++g) {
        casan = casan + sume::Procent(Din(venit[g]), rata[g]);
        casanCm = casanCm + sume::Procent(Din(bazaCm[g]), rata[g]);
    }
    const Currency fambp = st ? Currency() : p.fambp;
    // Work-accident contribution: from 2008 on the allowances' base too.
    const qint64 bazaAccidente = anul >= 2008 ? fs + tbass : fs;
    qint64 caambp = sume::RotunjitProcent(bazaAccidente, fambp);
    // A contribution that rounds away is raised to 1: a base of 100 at 0.4% is 0.4, rounded to 0,
    // and is declared as 1. A zero rate, as for technical unemployment, stays at 0.
    if (fs + tbass > 0 && caambp == 0 && fambp != Currency())
        caambp = 1;
    const qint64 contrCm = sume::RotunjitProcent(sumait, p.cci);
    // Index 1 of the totals goes to the columns ending in s and index 2 to those ending in d.
    // casvir adds the two contributions already rounded, so it agrees with casan and casan_cm as
    // written. casvir and fambpv are differences and may be negative. Technical unemployment keeps
    // its income and average but has the contributions and allowances at 0.
    c.insert(c.end(), {{F("nrm"), Medie(zileAsigurate, p.zile)},
                       {F("fs"), fs},
                       {F("fsn"), venit[0]},
                       {F("fsd"), venit[2]},
                       {F("fss"), venit[1]},
                       {F("cass"), st ? 0 : cas},
                       {F("casan"), st ? 0 : qint64(Rotunjit(casan))},
                       {F("casan_cm"), st ? 0 : qint64(Rotunjit(casanCm))},
                       {F("bass"), st ? 0 : sumaDecese},
                       {F("sumad"), st ? 0 : sumaDecese},
                       {F("casvir"), st ? 0 : qint64(Rotunjit(casan) + Rotunjit(casanCm)) - sumaDecese},
                       {F("pcambp"), fambp.ToString()},
                       {F("datorat"), fambp != Currency() ? 1 : 0},
                       {F("caambp"), st ? 0 : caambp},
                       {F("cass145a"), st ? 0 : cassCm},
                       {F("pfaambp"), st ? 0 : prestatiiFambp},
                       {F("fambpv"), st ? 0 : caambp - prestatiiFambp - cassCm - contrCm},
                       {F("tbass"), st ? 0 : tbass},
                       {F("tbass_n"), st ? 0 : bazaCm[0]},
                       {F("tbass_d"), st ? 0 : bazaCm[2]},
                       {F("tbass_s"), st ? 0 : bazaCm[1]},
                       {F("contr_cm"), st ? 0 : contrCm},
                       {F("nrcazd"), st ? 0 : decese}});
    s.push_back(Actualizare(F("a12"), c, idA12));
    // Until here the statements were only collected, so an exception thrown while computing leaves
    // the previous a11 rows in place.
    RuleazaInTranzactie(s);
}

// The agreements' counterpart of CalculDeclaratiePensii, with simpler rows: one rate of income, no
// work groups and no allowances, so that days and base go straight to the normal columns.
void CompletareDeclaratiePensii()
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const Parametri p = CitesteParametri();
    Registru reg = ImparteRegistru(Firma("registrucomertului"));
    // The agreements' declaration is marked "$" in the register's prefix.
    reg.prefix = reg.prefix.isEmpty() ? F("$") : F("$") + reg.prefix.mid(1);
    // Covers a register prefix of at most one character: the mark is followed by the first two
    // characters of the county code. A longer prefix just has its first character replaced, "J40"
    // giving "$40".
    if (reg.prefix == F("$"))
        reg.prefix += CodJudet(Firma("judet")).left(2);
    FaraZileLucratoare(p);
    const CoduriAngajator coduri = Coduri(Firma("cui"));
    // The mark plus at least two more characters is needed. Otherwise the persons' rows go without
    // the register columns and the employer's row has a null number and year, though it still gets
    // the prefix.
    const bool cuRegistru = reg.prefix.size() > 2;

    std::vector<Instructiune> s;
    s.push_back({F("delete from :s.a11"), {}});
    qint64 cas = 0, fond = 0, zileAsigurate = 0;
    // Each agreement is an insured person of its own. The pension house
    // takes this declaration with the employees' one: an agreement typed
    // with an employee's code, or another agreement's, is the same person
    // only under the same name, and is written under that code's one name:
    // the employee's, else that of the code's agreement made first.
    Cnpuri cnpuri;
    {
        auto salariati = Deschide(F("select idpers, nume, prenume, cnp, arefunctiedebaza from :s.calcul_stat(0, "
                                    ":luna, :anul, 0, 0, 0) order by nume, prenume, idpers"),
                                  {{F("luna"), luna}, {F("anul"), anul}});
        // The employees must be registered before any agreement, as an agreement under an
        // employee's code takes the employee's name.
        for (salariati->First(); !salariati->Eof(); salariati->Next())
            cnpuri.Cunoscut(RandPersoana{salariati->FieldByName(F("cnp")).AsString(),
                                         salariati->FieldByName(F("nume")).AsString(),
                                         salariati->FieldByName(F("prenume")).AsString(),
                                         salariati->FieldByName(F("arefunctiedebaza")).AsBoolean(), 0,
                                         Int(*salariati, "idpers")});
    }
    // Every agreement of the month, so that a code's one name is that of
    // its agreement made first whichever of them pays the pension (as in
    // every other file); those that pay it are declared.
    auto q = Deschide(F("select *, cas > 0 as declarata from :s.calcul_stat_dda(:luna, :anul) order by nume, prenume, "
                        "idpers"),
                      {{F("luna"), luna}, {F("anul"), anul}});
    // Holds an entry for undeclared agreements too, so that the position matches the record number
    // in the query.
    QStringList coduriConventii;  // each row's
    for (q->First(); !q->Eof(); q->Next())
        coduriConventii << cnpuri.Conventie({q->FieldByName(F("cnp")).AsString(),
                                             q->FieldByName(F("nume")).AsString(),
                                             q->FieldByName(F("prenume")).AsString(), false, 0, Int(*q, "idpers")});
    // Listed by the name each is written under, then by card.
    const std::vector<int> ordine = OrdineaConventiilor(*q, coduriConventii, cnpuri);
    for (int rec : ordine) {
        // Record numbers start at 1 and the list of codes at 0, hence the rec - 1 below.
        q->SetRecNo(rec);
        ProceseazaMesaje();
        if (!q->FieldByName(F("declarata")).AsBoolean())
            continue;
        const QString cod = coduriConventii[rec - 1];
        const QString nume = cod.isEmpty() ? QString() : cnpuri.NumeConventie(cod);
        const qint64 c = Lei(*q, "cas"), baza = Lei(*q, "baza");
        const int zile = Int(*q, "zile");
        cas += c;
        fond += baza;
        zileAsigurate += zile;
        Coloane a = {{F("ln"), luna}, {F("an"), anul}, {F("cf"), coduri.cf}};
        if (cuRegistru) {
            a.push_back({F("rj"), TaiatLaLatime(reg.prefix, 3)});
            a.push_back({F("rn"), reg.numar});
            a.push_back({F("ra"), reg.an});
        }
        // The days and the base are entered twice, as total and as normal group, since agreements
        // have no other group. The kind of agreement shows only in cm: 7 for tip 1, otherwise 6.
        a.insert(a.end(), {{F("nume"), NumeLaLatime(nume, 29)},
                           {F("cnp"), cod},
                           {F("som"), 0},
                           {F("cm"), Int(*q, "tip") == 1 ? 7 : 6},
                           {F("pe"), 0},
                           {F("cv"), 0},
                           {F("tt"), zile},
                           {F("nn"), zile},
                           {F("dd"), 0},
                           {F("ss"), 0},
                           {F("tvs"), 0},
                           {F("tvd"), 0},
                           {F("tvn"), baza},
                           {F("tv"), baza},
                           {F("pps"), 0},
                           {F("ppd"), 0},
                           {F("ppfaambp"), 0},
                           {F("ppcas"), 0},
                           {F("pp"), 0},
                           {F("casat"), c},
                           {F("castot"), 0},
                           {F("bass"), 0},
                           {F("faambp"), 0},
                           {F("norma"), 8},
                           {F("nrz_cfp"), 0}});
        s.push_back(Inserare(F("a11"), a));
    }
    // Comes before the statements are run: if it throws, the rows queued above, even those with an
    // empty code, never reach the table.
    cnpuri.Ridica();

    Coloane c = AntetAngajator(p.caen, false);
    c.push_back({F("rj"), TaiatLaLatime(reg.prefix, 3)});
    c.push_back({F("rn"), Sau(cuRegistru, reg.numar)});
    c.push_back({F("ra"), Sau(cuRegistru, reg.an)});
    c.insert(c.end(), {{F("nrm"), Medie(zileAsigurate, p.zile)}, {F("fs"), fond}, {F("fsn"), fond}, {F("fss"), 0},
                       {F("fsd"), 0}, {F("cass"), cas}});
    // Written out as zeros because the month's a12 row is shared with the payroll declaration,
    // whose amounts would otherwise remain in these columns.
    for (const char* zero : {"casan", "casan_cm", "bass", "sumad", "casvir", "pcambp", "datorat", "caambp", "cass145a",
                             "pfaambp", "fambpv", "tbass", "tbass_n", "tbass_d", "tbass_s", "contr_cm", "nrcazd"})
        c.push_back({F(zero), 0});
    const int idA12 = RandA12Lunii(*dm->db, dm->PrefixSchema, luna, anul);
    s.push_back(Actualizare(F("a12"), c, idA12));
    RuleazaInTranzactie(s);
}

}  // namespace declarations
