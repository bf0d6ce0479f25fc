/*
 * Builds the month's unemployment declaration from the payroll: the lines of chapter 1 (cap1) and
 * the single totals row of chapter 2 (cap2). A first pass over the payroll registers the persons
 * in cnpuri, and a second one, in file order, adds each declared contract to the totals and, where
 * it is to be listed, makes or extends a line. The civil agreements follow the same path after the
 * employees, because their codes and names are settled against those already registered. The
 * counts of insured persons and the amounts due are derived from what was gathered, and the
 * statements that refill cap1 and update cap2 run together at the end.
 */
#include "declarations/CalculSomaj.h"

#include "declarations/Comune.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/DenumireFirma.h"
#include "shell/Declaratii.h"
#include "rules/SumeExacte.h"
#include "shell/udm.h"

#include <QSet>
#include <vector>

namespace declarations {

namespace {

using sume::Din;
using sume::Rotunjit;

// One line of chapter 1.
struct LinieCap1 {
    QString cnp;  // the code's file form
    QString nume, tc, rec;
    // For an employee nol, noel and nos are hours: due, worked and the difference, which is kept
    // at 0 or above. An agreement puts its days in nol and noel instead and leaves nos at 0.
    qint64 nol = 0, noel = 0, nos = 0, bc = 0, cid = 0, nosst = 0, nzsst = 0, sb = 0;
    // ta is 1 or 2, the same split that divides the bases between fs1 and fs2; a tasca of 2 marks
    // a base that also goes into the exempt sums.
    int ta = 0, tasca = 1;
    // Keeps an agreement out of the counts of insured persons, though it has a contract type and a
    // ta of 2 like some employees.
    bool conventie = false;
};

// The contract type of a line from the contract's hours a day and the full
// daily norm; empty when no rule applies.
QString TipContract(Currency orepezi, int orenorma)
{
    // Full time: the contract's hours equal the norm exactly, so 8 of 8 gives "1" and 7 of 7 gives
    // "10". A norm outside 6 to 8 has no type.
    if (orepezi == Currency(orenorma)) {
        switch (orenorma) {
        case 8: return F("1");
        case 7: return F("10");
        case 6: return F("11");
        default: return QString();
        }
    }
    // Part time depends on the norm and not on the hours worked: 4 of 8 gives "2", 4 of 7 gives
    // "3". Hours above the norm fall through to the empty type.
    if (orenorma >= 6 && orenorma <= 8 && orepezi < Currency(orenorma))
        return QString::number(10 - orenorma);  // 8 -> "2", 7 -> "3", 6 -> "4"
    return QString();
}

// What the rectification list says of one person: somaj decides whether the contracts are listed
// in a rectifying declaration, tipm is the kind of change written on the line.
struct RectificareSomaj {
    bool somaj = false;
    QString tipm;
};

// What the persons add to chapter 2.
struct Totaluri {
    // The exempt sums are parts of fs1 and fs2, not additions to them. ni counts contracts and
    // agreements, not persons; tcid is the employees' contribution and tcidacc that of the
    // agreements.
    qint64 fs1 = 0, fs2 = 0, scutit1 = 0, scutit2 = 0, ntasca = 0, ni = 0, tcid = 0, tcidacc = 0;
};

}  // namespace

// Takes the settings from the data module once, so that the calculation depends on them only
// through its argument. The month and year are not among them: the calculation reads these from dm
// itself.
OptiuniSomaj OptiuniSomajProgram(bool rectificativa)
{
    OptiuniSomaj o;
    o.rectificativa = rectificativa;
    o.sumeNule = dm->DeclaratieSomajSumeNule;
    o.asiguratUnic = dm->AsiguratUnicLaSomaj;
    o.zabrel = dm->Zabrel;
    o.sortare = dm->SortareListe;
    return o;
}

// persoana may be empty; otherwise it is called with the name for each new employee line, but not
// for a contract merged into an earlier line nor for an agreement.
void CalculDeclaratieSomaj(const OptiuniSomaj& o, const std::function<void(const QString&)>& persoana)
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const auto par = ParametriiLunii();
    const qint64 zile = Intreg(par, "zilelucratoare", 21);
    const qint64 salminim = Intreg(par, "salminim", 600);
    // The raw Currency values are in ten-thousandths, so 20000 stands for 2% and 2500 for 0.25%.
    const Currency pAngajator = Procent(par, "procentsomajangajator", Currency::FromRaw(20000));
    const Currency pGarantare = Procent(par, "procentgarantare", Currency::FromRaw(2500));
    const Currency pAngajat = Procent(par, "procentsomajangajat", Currency());
    const QString caen = par ? par->value(F("caen")) : QString();
    // The number of working days divides the minimum wage further down, so a zero has to stop the
    // run here, before any line is built.
    if (zile == 0)
        throw Exception(QStringLiteral("Numarul zilelor lucratoare al lunii %1 %2 este 0 ! Completati parametrii lunii.")
                            .arg(dm->NumeLuna[size_t(luna)])
                            .arg(anul));

    TZTable* m = dm->tMonitor;
    auto firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    const CoduriAngajator coduri = Coduri(firma("cui"));

    QHash<int, RectificareSomaj> rectificari;
    if (o.rectificativa) {
        auto r = Deschide(F("select idpers, rectsomaj, tipm from :s.rectificari order by id"));
        for (r->First(); !r->Eof(); r->Next()) {
            const int id = r->FieldByName(F("idpers")).AsInteger();
            // The rows come by id and the first one of a person is kept, so later rows for the
            // same idpers have no effect.
            if (!rectificari.contains(id))
                rectificari.insert(id, {r->FieldByName(F("rectsomaj")).AsBoolean(), r->FieldByName(F("tipm")).AsString()});
        }
    }

    std::vector<LinieCap1> linii;
    QHash<QString, size_t> liniaCnp;  // the first line of a code, for merging contracts
    // Every person counted or listed has a code a file takes, one person's:
    // the insured are counted, and contracts merged, by it.
    Cnpuri cnpuri;
    Totaluri t;
    // The contracts counted, for the insured persons of a rectifying
    // declaration: the code and whether the person is of type 2.
    std::vector<std::pair<QString, bool>> numarati;

    auto q = StatulSectiilorActive(luna, anul, o.sortare);
    // Judges the row q stands on, so q must be positioned first. With sumeNule set, a contract
    // whose contribution is 0 is left out of both the totals and the list.
    auto declarat = [&q, &o] {
        return q->FieldByName(F("platestesomaj")).AsBoolean() && !(o.sumeNule && Lei(*q, "somaj") == 0);
    };
    // Each person assembled from all his rows, paying or not, before any is
    // listed: one name, his base contract's, whichever of his contracts
    // comes first or pays.
    for (q->First(); !q->Eof(); q->Next())
        cnpuri.Persoana({q->FieldByName(F("cnp")).AsString(), q->FieldByName(F("nume")).AsString(),
                         q->FieldByName(F("prenume")).AsString(), q->FieldByName(F("arefunctiedebaza")).AsBoolean(), 0,
                         Int(*q, "idpers")});
    // The order is a list of record numbers, and it can be asked for only after the pass above has
    // registered the persons.
    for (int rec : OrdineaFisierului(*q, cnpuri, o.sortare)) {
        q->SetRecNo(rec);
        ProceseazaMesaje();
        const qint64 somaj = Lei(*q, "somaj");
        if (!declarat())
            continue;
        // With a guarantee rate of 0 nobody is of type 1: all bases go to fs2 and all lines get a
        // ta of 2.
        const bool tip1 = !q->FieldByName(F("efunctionarpublic")).AsBoolean() && pGarantare != Currency();
        const qint64 baza = Lei(*q, "baza_somaj");
        const int tasca = q->FieldByName(F("tasca")).AsInteger();
        (tip1 ? t.fs1 : t.fs2) += baza;
        // The exempt base stays in fs1 or fs2 as well; its contribution is taken off later through
        // sca.
        if (tasca == 2) {
            (tip1 ? t.scutit1 : t.scutit2) += baza;
            ++t.ntasca;
        }
        // Counted before the rectification filter below, so chapter 2 is totalled from the month's
        // contracts even when chapter 1 lists just the persons marked for a change.
        ++t.ni;
        t.tcid += somaj;

        const QString cnp = cnpuri.CodulRandului(q->FieldByName(F("idpers")).AsInteger());
        // The registered identity gives all contracts of a code the same name; the row's own name
        // serves when there is none.
        const RandPersoana* identitate = cnpuri.Identitate(cnp);
        const QString nume = identitate ? NumeScris(identitate->nume, identitate->prenume)
                                      : NumeScris(q->FieldByName(F("nume")).AsString(),
                                                  q->FieldByName(F("prenume")).AsString());
        QString tipm;
        if (o.rectificativa) {
            numarati.push_back({cnp, !tip1});
            const auto r = rectificari.constFind(q->FieldByName(F("idpers")).AsInteger());
            if (r == rectificari.cend() || !r->somaj)
                continue;
            tipm = r->tipm;
            // The entry removed is the one pushed just above for this contract, so nothing else
            // may be pushed in between. A code also declared under another idpers can still be
            // counted through that one.
            if (tipm == F("S")) {
                // Taken out of the declaration: listed with nothing, counted nowhere.
                numarati.pop_back();
                --t.ni;
            }
        }
        const Currency orepezi = q->FieldByName(F("orepezi")).AsCurrency();
        qint64 lucrate = Rotunjit(Din(q->FieldByName(F("norma_somaj")).AsCurrency()));
        if (o.zabrel)
            lucrate -= q->FieldByName(F("oreinvoire")).AsInteger();

        // A further contract of a listed code adds to its line, which keeps the type, ta and hours
        // due of the first. With 168 hours due, 100 and 80 worked are capped at 168 and nos
        // becomes 0. The contribution is taken again from the joined base, so it is rounded once:
        // at 0.5%, two bases of 1060 give 11, not 5 + 5.
        if (o.asiguratUnic && liniaCnp.contains(cnp)) {
            LinieCap1& l = linii[liniaCnp.value(cnp)];
            l.noel = std::min(l.noel + lucrate, l.nol);
            l.nos = std::max<qint64>(l.nol - l.noel, 0);
            l.bc += baza;
            l.cid = sume::RotunjitProcent(l.bc, pAngajat);
            continue;
        }
        const int zileSt = q->FieldByName(F("zile_st")).AsInteger();
        LinieCap1 l;
        l.cnp = cnp;
        l.nume = nume;
        l.tc = TipContract(orepezi, q->FieldByName(F("orenorma")).AsInteger());
        // Eight hours a day over 21 working days make 168 hours due.
        l.nol = Rotunjit(Din(orepezi) * Din(zile));
        l.noel = lucrate;
        // With 168 due and 160 worked 8 remain; hours worked beyond those due give 0, not a
        // negative number.
        l.nos = std::max<qint64>(l.nol - lucrate, 0);
        l.bc = baza;
        l.cid = somaj;
        l.nosst = Rotunjit(Din(orepezi) * Din(qint64(zileSt)));
        l.nzsst = zileSt;
        // The minimum wage in proportion to the zile_st days, rounded once at the end: 5 days of
        // 21 at 600 give 142.86, written as 143.
        l.sb = Rotunjit(Din(qint64(zileSt)) * Din(salminim) / Din(zile));
        l.tasca = tasca;
        l.ta = tip1 ? 1 : 2;
        // An "S" line stays in chapter 1 with its code, name, contract type, ta and tasca; just
        // its figures are zeroed.
        if (o.rectificativa) {
            l.rec = tipm;
            if (tipm == F("S") || (tipm == F("C") && l.cid != 0))
                l.nos = l.nol = l.noel = l.bc = l.cid = l.nosst = l.nzsst = l.sb = 0;
        }
        // An index is kept, not a pointer, because push_back may move the lines. It must be stored
        // before the push, while the size is still the new line's position.
        liniaCnp.insert(cnp, linii.size());
        linii.push_back(l);
        // Calling an empty std::function would throw, hence the test.
        if (persoana)
            persoana(nume);
    }

    // The agreements: in every total, listed only in an initial declaration.
    // Every agreement of the month is read, so that a code's one name is
    // that of its agreement made first whichever of them pays (as in every
    // other file); those with a pension contribution are declared.
    auto dda = Deschide(F("select *, cas > 0 as declarata from :s.calcul_stat_dda(:luna, :anul) order by nume, "
                          "prenume, idpers"),
                        {{F("luna"), luna}, {F("anul"), anul}});
    // An agreement is a person of its own, told apart from the employees
    // and the other agreements by the one rule, and written under its
    // code's one name: the employee's, else the code's agreement made
    // first.
    QStringList coduriConventii;  // each row's
    // Each row adds one code, including rows that will not be declared, so that the list stays
    // aligned with the record numbers used below.
    if (!o.rectificativa)
        for (dda->First(); !dda->Eof(); dda->Next())
            coduriConventii << cnpuri.Conventie({dda->FieldByName(F("cnp")).AsString(),
                                                 dda->FieldByName(F("nume")).AsString(),
                                                 dda->FieldByName(F("prenume")).AsString(), false, 0,
                                                 Int(*dda, "idpers")});
    // Listed by the name each is written under, then by card.
    std::vector<int> ordine;
    // No codes were gathered in a rectifying declaration and its agreements enter the totals
    // alone, so the order of the query will do.
    if (o.rectificativa)
        for (dda->First(); !dda->Eof(); dda->Next())
            ordine.push_back(dda->RecNo());
    else
        ordine = OrdineaConventiilor(*dda, coduriConventii, cnpuri);
    for (int rec : ordine) {
        dda->SetRecNo(rec);
        ProceseazaMesaje();
        if (!dda->FieldByName(F("declarata")).AsBoolean())
            continue;
        const qint64 somaj = Lei(*dda, "somaj");
        // The base of an agreement is not added to fs1 or fs2, so agreements do not raise the
        // employer's contribution.
        t.tcidacc += somaj;
        ++t.ni;
        if (o.rectificativa)
            continue;
        LinieCap1 l;
        l.conventie = true;
        // Record numbers start at 1 and the list at 0.
        l.cnp = coduriConventii[rec - 1];
        l.nume = l.cnp.isEmpty() ? QString() : cnpuri.NumeConventie(l.cnp);
        l.tc = dda->FieldByName(F("tip")).AsInteger() == 1 ? F("99") : F("98");
        l.nol = l.noel = dda->FieldByName(F("zile")).AsInteger();
        l.bc = Lei(*dda, "baza");
        l.cid = somaj;
        l.tasca = 1;
        l.ta = 2;
        linii.push_back(l);
    }

    cnpuri.Ridica();

    // The insured persons: distinct codes, of the contracts listed, or of
    // every contract counted in a rectifying declaration.
    QSet<QString> asigurati, asigurati2;
    // Sets count a person once: two contracts of one code add 2 to ni but 1 here. The second set
    // is a part of the first, so the two sizes are not to be added together.
    if (o.rectificativa) {
        for (const auto& [cnp, tip2] : numarati) {
            asigurati.insert(cnp);
            if (tip2)
                asigurati2.insert(cnp);
        }
    } else {
        for (const LinieCap1& l : linii) {
            // Lines of no contract type are no contract: counted nowhere.
            if (l.conventie || l.tc.isEmpty())
                continue;
            asigurati.insert(l.cnp);
            if (l.ta == 2)
                asigurati2.insert(l.cnp);
        }
    }

    const int idCap2 = RandCap2Lunii(*dm->db, dm->PrefixSchema, luna, anul);
    auto cap2 = Deschide(F("select * from :s.cap2 where id = :id"), {{F("id"), idCap2}});
    auto suma = [&cap2](const char* c) { return qint64(cap2->FieldByName(F(c)).AsLargeInt()); };
    qint64 cad1 = sume::CelPutin1(sume::RotunjitProcent(t.fs1, pAngajator), t.fs1);
    qint64 cad2 = sume::CelPutin1(sume::RotunjitProcent(t.fs2, pAngajator + pGarantare), t.fs2);
    qint64 ssrr = 0, restituit = 0;
    // Each name stands for two columns of the existing cap2 row, such as sub80rec and sub80res.
    // The update below does not write them, so running the calculation again finds the same
    // amounts.
    for (const char* s : {"sub80", "sc80144", "sub85", "sc85144", "sub58", "sub116", "red9394", "sub17a", "sub17b"}) {
        // The joined name is a temporary that lives until the end of the whole expression, so the
        // pointer stays valid while suma reads the field.
        ssrr += suma(qPrintable(F(s) + F("rec")));
        restituit += suma(qPrintable(F(s) + F("res")));
    }
    const qint64 sca = sume::RotunjitProcent(t.scutit1, pAngajator) + sume::RotunjitProcent(t.scutit2, pAngajator);
    // With 1000 + 200 due, 50 exempt and 100 in ssrr, d is 1050 and goes to rp, with ri at 0. When
    // d is 0 or below, rp is 0 and ri takes the sum of the res columns, not the size of d.
    const qint64 d = cad1 + cad2 - sca - ssrr;
    const std::optional<Semnatar> semnatar = SemnatarDeclaratii();
    const QString telefon = firma("telefon").trimmed();

    std::vector<Instructiune> s;
    // There is no condition on the month, so cap1 holds just the declaration computed last. It
    // must come before the inserts.
    s.push_back({F("delete from :s.cap1"), {}});
    for (const LinieCap1& l : linii)
        s.push_back({F("insert into :s.cap1 (ln, ad, cf, nume, cnp, tc, nol, noel, nos, bc, cid, ta, rec, nosst, nzsst, "
                       "sb, tasca) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)"),
                     {luna, anul, coduri.cf, l.nume, l.cnp, l.tc.isEmpty() ? QVariant() : QVariant(l.tc), l.nol, l.noel,
                      l.nos, l.bc, l.cid, l.ta, l.rec.isEmpty() ? QVariant() : QVariant(l.rec), l.nosst, l.nzsst, l.sb,
                      l.tasca}});
    // Values are bound by position, so a new column needs both its number and its place in the
    // list. Without a signatory the three NULLs make coalesce keep the name and function already
    // on the row.
    s.push_back({F("update :s.cap2 set den = $2, cf = $3, cnpa = $4, caen = $5, tara = $6, loc = $7, str = $8, "
                   "nra = $9, bl = $10, sc = $11, et = $12, ap = $13, sect = $14, jud = $15, tel = $16, mail = $17, "
                   "cpost = $18, iban = $19, banca = $20, fs1 = $21, fs2 = $22, cad1 = $23, cad2 = $24, tcad = $25, "
                   "tcid = $26, na = $27, nta = $28, ni = $29, numea = coalesce($30, numea), "
                   "prea = coalesce($31, prea), functa = coalesce($32, functa), rec = $33, ssrr = $34, sca = $35, "
                   "rp = $36, ri = $37, ntasca = $38, tcidacc = $39 where id = $1"),
                 {idCap2,
                  DenumireFirmaCompleta(),
                  coduri.cf,
                  coduri.cnpa,
                  caen,
                  firma("codtara"),
                  firma("localitate"),
                  firma("strada"),
                  firma("nr"),
                  firma("bloc"),
                  firma("scara"),
                  firma("etaj"),
                  firma("apartament"),
                  m->FieldByName(F("sector")).IsNull() ? QVariant() : QVariant(QString::number(m->FieldByName(F("sector")).AsInteger())),
                  firma("judet"),
                  telefon.isEmpty() ? QVariant() : QVariant(telefon),
                  firma("email"),
                  firma("codpostal"),
                  firma("c1"),
                  firma("b1"),
                  t.fs1,
                  t.fs2,
                  cad1,
                  cad2,
                  cad1 + cad2,
                  t.tcid,
                  qint64(asigurati.size()),
                  qint64(asigurati2.size()),
                  t.ni,
                  semnatar ? QVariant(semnatar->nume) : QVariant(),
                  semnatar ? QVariant(semnatar->prenume) : QVariant(),
                  semnatar ? QVariant(semnatar->functia) : QVariant(),
                  o.rectificativa ? F("M") : F(" "),
                  ssrr,
                  sca,
                  d > 0 ? d : 0,
                  d > 0 ? 0 : restituit,
                  t.ntasca,
                  t.tcidacc}});
    // The delete, the inserts and the update belong together: chapter 2's totals must describe the
    // lines then in chapter 1.
    RuleazaInTranzactie(s);
}

}  // namespace declarations
