#include "declarations/CalculSanatate.h"

#include "declarations/Comune.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbValue.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "rules/SumeExacte.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace declarations {

namespace {

using Rand = QHash<QString, QString>;

// A whole-lei amount written by the server (numeric text), a half up; 0 when
// there is none.
qint64 LeiText(const QString& t)
{
    const QString v = t.trimmed();
    return v.isEmpty() ? 0 : sume::Rotunjit(sume::Din(Currency::FromString(v)));
}

// A value of a row read by Randuri, none when it is NULL or empty.
QVariant Valoare(const Rand& r, const char* c)
{
    const QString v = r.value(F(c));
    return v.isEmpty() ? QVariant() : QVariant(v);
}

struct Casa {
    int id = 0;
    QString denumire, abreviere;
    bool sediu = false, virat = false;
    qint64 sdla = 0, sdta = 0, svla = 0, svta = 0, sdlAsig = 0, svtAsig = 0;
    // The insured persons' contribution that is paid over when the house is
    // ticked as paid (computed from the payroll at every run).
    qint64 deViratAsig = 0;
};

struct RandA3a {
    Coloane coloane;
    qint64 sdl = 0, svl = 0;
    int casa = 0;
};

// The representative's name on every row, or nothing.
struct Reprezentant {
    bool are = false;
    QString nume, prenume;
};

void AdaugaReprezentant(Coloane& c, const Reprezentant& r)
{
    if (r.are) {
        c.push_back({F("nrep"), r.nume});
        c.push_back({F("prep"), r.prenume});
    }
}

const QString kTabelaAn1 =
    QStringLiteral("create temporary table tabela_an1( nume varchar(30),prenume varchar(30),cnp varchar(13),ang date,"
                   "idcas int2,nrep varchar(30),prep varchar(30),tip varchar(3))");
const QString kTabelaAn2 =
    QStringLiteral("create temporary table tabela_an2( numec varchar(30),prenumec varchar(30),cnp varchar(13),"
                   "cnpc varchar(30),tipc varchar(3), tip varchar(1),idcas int2,nrep varchar(30),prep varchar(30))");

// An insert into a temporary table (no schema).
Instructiune InserareTemporara(const QString& tabel, const Coloane& c)
{
    Instructiune i = Inserare(tabel, c);
    i.sql.replace(F(":s."), QString());
    return i;
}

// A boolean as the rows are read ("True"), or as the server writes it.
bool Adevarat(const QString& v) { return v == F("True") || v == F("t") || v == F("true"); }

bool Bifat(const std::optional<Rand>& p, const char* c) { return p && Adevarat(p->value(F(c))); }

// A date of a row read by Randuri (the program's date text), none when
// empty.
QVariant DataRand(const Rand& r, const char* c)
{
    QDateTime d;
    const QString v = r.value(F(c));
    return !v.isEmpty() && TryReadDateTimeText(v, d) ? QVariant(d.date()) : QVariant();
}

// A row of an insured person with his house, and whether it made a row of
// annex 3A.
struct RandCuCasa {
    QString cnp;
    int idpers = 0, idCasa = 0;
    bool areA3a = false;
};

// Every insured person's rows joined into him, and the dependants of his
// contracts, before any row is declared: all his rows, paying or not, so
// that his name is his base contract's and a dependant typed on a contract
// that pays nothing is his all the same, as declaration 112 says them. The
// month's agreements are known too, so that a code of theirs is written
// under its one name (a dependant's, a beneficiary's); the dependants are
// listed by the names they are written under.
void AsambleazaAsigurati(TZQuery& q, const std::vector<Rand>& coasigurati, int luna, int anul, Cnpuri& cnpuri)
{
    for (q.First(); !q.Eof(); q.Next())
        cnpuri.Persoana({q.FieldByName(F("cnp")).AsString(), q.FieldByName(F("nume")).AsString(),
                         q.FieldByName(F("prenume")).AsString(), q.FieldByName(F("arefunctiedebaza")).AsBoolean(), 0,
                         Int(q, "idpers")});
    for (const Rand& c : Randuri(F("select idpers, nume, prenume, cnp from :s.calcul_stat_dda(:luna, :anul) order by "
                                   "idpers"),
                                 {{F("luna"), luna}, {F("anul"), anul}}))
        cnpuri.ConventieCunoscuta({c.value(F("cnp")), c.value(F("nume")), c.value(F("prenume")), false, 0,
                                   c.value(F("idpers")).toInt()});
    for (const Rand& d : coasigurati)
        cnpuri.Coasigurat({0, d.value(F("idpers")).toInt(), d.value(F("cnp")), d.value(F("nume")),
                           d.value(F("prenume"))});
    cnpuri.OrdoneazaCoasigurati();
}

// The rows a person's dependants are declared with, in the rows' order:
// of his rows that made a row of annex 3A, the first in his rows' order
// (his identity's first, PersoaneAsamblate), never the first the statement
// meets; a person none of whose rows did has none declared.
std::vector<const RandCuCasa*> CuCoasigurati(const std::vector<RandCuCasa>& randuri, const Cnpuri& cnpuri)
{
    auto rang = [&cnpuri](const RandCuCasa& r) {
        const std::vector<RandPersoana> ale = cnpuri.Randuri(r.cnp);
        return std::find_if(ale.begin(), ale.end(), [&r](const RandPersoana& x) { return x.id == r.idpers; }) -
               ale.begin();
    };
    QHash<QString, std::pair<size_t, std::ptrdiff_t>> ales;  // by code: the row and its rank
    for (size_t i = 0; i < randuri.size(); ++i) {
        const RandCuCasa& r = randuri[i];
        if (!r.areA3a)
            continue;
        const std::ptrdiff_t k = rang(r);
        const auto a = ales.find(r.cnp);
        if (a == ales.end())
            ales.insert(r.cnp, {i, k});
        else if (k < a->second)
            *a = {i, k};
    }
    std::vector<size_t> locuri;
    for (const auto& a : ales)
        locuri.push_back(a.first);
    std::sort(locuri.begin(), locuri.end());
    std::vector<const RandCuCasa*> v;
    for (size_t i : locuri)
        v.push_back(&randuri[i]);
    return v;
}

QString NumeleLui(const Cnpuri& cnpuri, const QString& cod)
{
    const RandPersoana& p = *cnpuri.Identitate(cod);
    return p.nume + u' ' + p.prenume;
}

// A dependant as a refusal names him: by his name, else as his insured
// person's dependant without a name.
QString CineCoasigurat(const RandCoasigurat& d, const QString& parinte)
{
    const QString n = NumeInMesaj(d.nume + u' ' + d.prenume);
    return n.isEmpty() ? QStringLiteral("coasiguratul fara nume al lui %1").arg(parinte) : n;
}

// A dependant named beside his insured person, as the files' refusals name
// him: "coasiguratul DUMA ANA", else by his code ("coasiguratul CNP ..."),
// else "coasiguratul fara nume si CNP".
QString CoasiguratulLui(const RandCoasigurat& d)
{
    const QString n = NumeInMesaj(d.nume + u' ' + d.prenume);
    if (!n.isEmpty())
        return QStringLiteral("coasiguratul ") + n;
    const QString cnp = d.cnp.trimmed();
    return cnp.isEmpty() ? QStringLiteral("coasiguratul fara nume si CNP")
                         : QStringLiteral("coasiguratul CNP ") + NumeInMesaj(cnp);
}

// The certificate codes that are never declared.
bool CodExclus(const QString& cod)
{
    static const QSet<QString> exclusi = {F("02"), F("03"), F("04"), F("10"), F("11")};
    return exclusi.contains(cod);
}

}  // namespace

OptiuniSanatate OptiuniSanatateProgram(bool rectificativa, bool refresh, qint64 sumaAnterioara)
{
    OptiuniSanatate o;
    o.rectificativa = rectificativa;
    o.refresh = refresh;
    o.sumaAnterioara = sumaAnterioara;
    o.punePlecatiInZero = dm->PunePlecatiInZero;
    o.sortare = dm->SortareListe;
    return o;
}

int GrupaConcediu(int cod)
{
    switch (cod) {
    case 7:
    case 10: return 2;
    case 8: return 3;
    case 9: return 4;
    case 15: return 5;
    default: return 1;
    }
}

RecuperareFnuass Recuperare(qint64 datorat, qint64 prestatii, qint64 anterior)
{
    RecuperareFnuass r;
    if (prestatii < datorat) {
        r.compensat = std::min(anterior, datorat - prestatii);
        r.virat = datorat - prestatii - r.compensat;
        r.recuperat = anterior - r.compensat;
    } else {
        r.recuperat = anterior + prestatii - datorat;
    }
    return r;
}

QDate DataLichidarii(int zi, bool lichidareInLuna, int luna, int anul)
{
    if (!lichidareInLuna) {
        ++luna;
        if (luna > 12) {
            luna = 1;
            ++anul;
        }
    }
    return QDate(anul, luna, zi);  // invalid when the month has no such day (or the day is 0)
}

BazaConcedii BazaContributieConcedii(const TotaluriConcedii& t, const RegulaConcedii& r)
{
    qint64 baza = t.baze, persoane = t.persoane;
    if (r.faraColaboratori) {
        baza -= t.baze23;
        persoane -= t.persoane23;
    }
    baza -= t.bazeTc5;
    persoane -= t.persoaneTc5;
    if (r.sanatateProfit)
        baza -= t.profit;
    baza = std::min(baza, r.salminim * persoane * 12);
    BazaConcedii b;
    b.totSalBr = baza;
    // Until September 2008 the incentives stay out of the contribution's
    // base, though line E shows them.
    if (r.anul < 2008 || (r.anul == 2008 && r.luna < 10))
        baza -= t.stimulente;
    const Currency cci = Currency::FromRaw(r.procentCciRaw);
    b.totContri = sume::RotunjitProcent(baza, cci);
    // The contribution of a base is at least 1 leu (at a rate above 0).
    if (cci != Currency())
        b.totContri = sume::CelPutin1(b.totContri, baza);
    return b;
}

void StergeTabeleAnexe()
{
    RuleazaInTranzactie({{F("drop table if exists tabela_an1"), {}}, {F("drop table if exists tabela_an2"), {}}});
}

namespace {

// What every row of the declaration's tables begins with, and the
// representative the rows name.
struct Antet {
    int luna = 0, anul = 0;
    QString cf;
    Registru reg;
    Reprezentant rep;

    void Comune(Coloane& c) const
    {
        c.push_back({F("ln"), luna});
        c.push_back({F("an"), anul});
        c.push_back({F("cf"), cf});
        c.push_back({F("rj"), reg.prefix});
        c.push_back({F("rn"), reg.numar >= 1 ? QVariant(QString::number(reg.numar)) : QVariant()});
        c.push_back({F("ra"), reg.an >= 1 ? QVariant(QString::number(reg.an)) : QVariant()});
    }
};

// The month's rates (the defaults when the month has no parameters row).
struct Rate {
    std::optional<Rand> par;
    qint64 zileLucratoare = 21, salminim = 0;
    Currency pAngajat, pAngajator, pCci;
    int tipSalarizare = 0;
    bool sanatateProfit = false;
};

Rate CitesteRatele()
{
    Rate r;
    r.par = ParametriiLunii();
    r.zileLucratoare = Intreg(r.par, "zilelucratoare", 21);
    r.salminim = Intreg(r.par, "salminim", 0);
    r.pAngajat = Procent(r.par, "procentcassangajat", Currency::FromRaw(65000));
    r.pAngajator = Procent(r.par, "procentcassangajator", Currency::FromRaw(60000));
    r.pCci = Procent(r.par, "procentcci", Currency());
    r.tipSalarizare = int(Intreg(r.par, "tipsalarizare", 0));
    r.sanatateProfit = Bifat(r.par, "sanatate_profit");
    return r;
}

// The houses, in the order of their names, found by id.
struct Casele {
    std::vector<Casa> toate;
    QHash<int, size_t> dupaId;

    Casa* Gaseste(int id) { return dupaId.contains(id) ? &toate[dupaId.value(id)] : nullptr; }
};

Casele CitesteCasele(bool refresh)
{
    Casele c;
    for (const Rand& r : Randuri(F("select * from :s.casesanatate order by denumire, id"))) {
        Casa k;
        k.id = r.value(F("id")).toInt();
        k.denumire = r.value(F("denumire"));
        k.abreviere = r.value(F("abreviere"));
        k.sediu = Adevarat(r.value(F("sediu")));
        k.virat = Adevarat(r.value(F("casigvirat")));
        k.sdla = LeiText(r.value(F("sdla")));
        k.sdta = LeiText(r.value(F("sdta")));
        k.svla = LeiText(r.value(F("svla")));
        k.svta = LeiText(r.value(F("svta")));
        k.sdlAsig = LeiText(r.value(F("sdl_asig")));
        k.svtAsig = LeiText(r.value(F("svt_asig")));
        if (refresh)
            k.sdla = k.svla = k.sdlAsig = k.svtAsig = 0;
        c.dupaId.insert(k.id, c.toate.size());
        c.toate.push_back(k);
    }
    return c;
}

// The rows the computation writes, gathered before its one transaction.
struct Anexe {
    std::vector<RandA3a> a3a;
    QHash<QString, size_t> randuri;  // rows by code, house and category
    std::vector<Coloane> a3b, an1, an2, cm2;
    // The bases summed per house (the employer's contribution comes from
    // them at the end); kept apart from the amounts read.
    QHash<int, qint64> bazeCasa;
};

// The medical-leave figures of annex 1: the fund's base and the
// certificates counted by group of their code.
struct Concedii {
    TotaluriConcedii tot;
    qint64 sumaCmr = 0;
    std::array<qint64, 6> caz{}, ziPre{}, ziFn{}, fn{};
    qint64 totZiPre = 0, totSum = 0;
    int nrCrt = 1;
};

// A payroll row of an insured person: who he is and its amounts.
struct RandAsigurat {
    QString cnp, nume, prenume, cine;
    int idpers = 0, idCasa = 0, tipS = 0;
    qint64 salbrut = 0, stimulente = 0, cma = 0, cmr = 0, cml = 0, cmru = 0, cmu = 0, profit = 0, cass = 0,
           cassAnt = 0;
};

RandAsigurat CitesteRandul(TZQuery& q, const RandPersoana& persoana, const QString& cnp, int idpers, int tipS)
{
    RandAsigurat r;
    r.cnp = cnp;
    r.nume = persoana.nume;
    r.prenume = persoana.prenume;
    r.cine = NumeScris(r.nume, r.prenume);
    r.idpers = idpers;
    r.tipS = tipS;
    r.salbrut = Lei(q, "salbrut");
    r.stimulente = Lei(q, "stimulente");
    r.cma = Lei(q, "suma_cma");
    r.cmr = Lei(q, "suma_cmr");
    r.cml = Lei(q, "suma_cml");
    r.cmru = Lei(q, "suma_cmru");
    r.cmu = Lei(q, "suma_cmu");
    r.profit = Lei(q, "participarelaprofit");
    r.cass = Lei(q, "cass");
    r.cassAnt = Lei(q, "cassperantv");
    r.idCasa = Int(q, "idcasaasigurari");
    return r;
}

// The employer totals the row adds to; the row's base.
qint64 AdunaLaTotaluri(TZQuery& q, const RandAsigurat& r, int anul, bool sanatateProfit, Concedii& c)
{
    qint64 baza = r.salbrut - r.cma - r.cmr - r.cml;
    if (!sanatateProfit)
        baza -= r.profit;
    if (anul >= 2008)
        baza += r.stimulente;
    c.tot.baze += baza;
    ++c.tot.persoane;
    c.tot.profit += r.profit;
    c.tot.stimulente += r.stimulente;
    if (r.tipS == 2 || r.tipS == 3) {
        c.tot.baze23 += baza;
        ++c.tot.persoane23;
    }
    if (Int(q, "tip_contract") == 5) {
        c.tot.bazeTc5 += baza;
        ++c.tot.persoaneTc5;
    }
    c.sumaCmr += r.cmr;
    return baza;
}

QVariant DataCamp(TZQuery& q, const char* c)
{
    return q.FieldByName(F(c)).IsNull() ? QVariant() : QVariant(q.FieldByName(F(c)).AsDate());
}

// The row's category rows of annex 3A; true when it made (or added to)
// one. A person's rows of one category and house are one row, their amounts
// summed: his second contract adds to the row of his first.
bool RanduriA3a(TZQuery& q, const RandAsigurat& p, const Casa& casa, const Antet& antet, const Rate& rate,
                bool punePlecatiInZero, Anexe& anexe)
{
    const int luna = antet.luna, anul = antet.anul;
    bool areA3a = false;
    const bool virat = casa.virat;
    auto rand = [&](const char* cat, qint64 sdl, qint64 svl) {
        areA3a = true;
        const QString cheie = p.cnp + u'|' + QString::number(p.idCasa) + u'|' + QLatin1String(cat);
        const auto gasit = anexe.randuri.constFind(cheie);
        if (gasit != anexe.randuri.cend()) {
            RandA3a& r = anexe.a3a[*gasit];
            r.sdl += sdl;
            r.svl += svl;
            return;
        }
        anexe.randuri.insert(cheie, anexe.a3a.size());
        RandA3a r;
        antet.Comune(r.coloane);
        r.coloane.push_back({F("nume"), p.nume});
        r.coloane.push_back({F("prenume"), p.prenume});
        r.coloane.push_back({F("cnp"), p.cnp});
        r.coloane.push_back({F("cat"), F(cat)});
        r.coloane.push_back({F("ang"), DataCamp(q, "dataangajarii")});
        r.coloane.push_back({F("pl"), DataCamp(q, "dataplecarii")});
        r.sdl = sdl;
        r.svl = svl;
        r.casa = p.idCasa;
        anexe.a3a.push_back(std::move(r));
    };
    const int tipS = p.tipS, tipcadru = Int(q, "tipcadru");
    if (tipS == 2 || tipS == 3 || tipS == 4 || (rate.tipSalarizare == 3 && (tipcadru == 3 || tipcadru == 4))) {
        rand("CT", p.cass, virat ? p.cass + p.cassAnt : 0);
        return areA3a;
    }
    const int zileCmu = Int(q, "zilecmu") + Int(q, "zilecmbfunass");
    if (Int(q, "zilecmfambp") + Int(q, "zilecmriscu") != 0) {
        // From August 2008 the fund's allowances only.
        const bool dinAugust2008 = anul > 2008 || (anul == 2008 && luna >= 8);
        const qint64 am = sume::RotunjitProcent(dinAugust2008 ? p.cmr : p.cmr + p.cmru, rate.pAngajat);
        rand("AM", am, virat ? am : 0);
    }
    if (zileCmu != 0)
        rand("CM", 0, 0);
    if (Int(q, "zile_st") != 0)
        rand("SS", 0, 0);
    const qint64 plata = p.salbrut + p.stimulente - p.cmr - p.cml - p.cmru - p.cma - p.cmu;
    const QDate plecare = q.FieldByName(F("dataplecarii")).AsDate();
    const bool datorat =
        plata > 0 ||
        (plata == 0 &&
         (p.cassAnt > 0 ||
          (plecare.isValid() && plecare.month() == luna && plecare.year() == anul && punePlecatiInZero) ||
          (casa.abreviere.toUpper() == F("OT") && zileCmu > 0)));
    if (datorat)
        rand("S", p.cass, virat ? p.cass + p.cassAnt : 0);
    return areA3a;
}

// The contract's annex 1: every employee of the house, his names as its
// columns (and its file) take them.
Coloane RandAnexa1(TZQuery& q, const RandAsigurat& p, const Reprezentant& rep)
{
    return {{F("nume"), NumeLaLatime(p.nume, 30)},
            {F("prenume"), NumeLaLatime(p.prenume, 30)},
            {F("cnp"), p.cnp},
            {F("ang"), DataCamp(q, "dataangajarii")},
            {F("idcas"), p.idCasa},
            {F("nrep"), NumeLaLatime(rep.nume, 30)},
            {F("prep"), NumeLaLatime(rep.prenume, 30)},
            {F("tip"), F("0")}};
}

// The person's medical-leave certificates: the rows of annex 2 (cm2) a
// declaration writes, and the cases, days and sums of annex 1 by group.
void Certificatele(TZQuery& q, const RandAsigurat& p, const Casa* casa, const std::vector<Rand>& certificate,
                   const OptiuniSanatate& o, bool subRectificare, bool sediuDJ, const Antet& antet,
                   const QString& numeFirma, qint64 zileLucratoare, Anexe& anexe, Concedii& c)
{
    const qint64 lucrate =
        std::max<qint64>(zileLucratoare - Int(q, "zilenel") - Int(q, "zilecmriscu") - Int(q, "zilecmfambp") -
                             Int(q, "zilecmbfunass") - Int(q, "zilecmu"),
                         0);
    for (const Rand& cm : certificate) {
        const QString cod = cm.value(F("cod"));
        if (CodExclus(cod))
            continue;
        bool numara = true;
        const bool scrie = !o.rectificativa || (subRectificare && Adevarat(cm.value(F("rectificare"))));
        if (scrie) {
            QString tipRectif;
            if (o.rectificativa) {
                tipRectif = cm.value(F("tipm"));
                if (sediuDJ && tipRectif != F("M") && tipRectif != F("A") && tipRectif != F("S"))
                    tipRectif = F("M");
                numara = tipRectif != F("S");
            }
            anexe.cm2.push_back({{F("tipd"), o.rectificativa ? 1 : 0},
                                 {F("ln"), antet.luna},
                                 {F("an"), antet.anul},
                                 {F("den_ang"), numeFirma},
                                 {F("cui"), antet.cf},
                                 {F("nr_crt"), c.nrCrt++},
                                 {F("tip_rectif"), tipRectif},
                                 {F("nume_asig"), p.cine},
                                 {F("cnp"), p.cnp},
                                 {F("cas_asig"), casa ? casa->abreviere : QString()},
                                 {F("zi_lucrat"), zileLucratoare},
                                 {F("tot_zi_luc"), lucrate},
                                 {F("serie_ccm"), Valoare(cm, "serie")},
                                 {F("numar_ccm"), Valoare(cm, "numar")},
                                 {F("zi_pre_ang"), Valoare(cm, "zilecmu")},
                                 {F("zi_pre"), Valoare(cm, "nrzile")},
                                 {F("zi_fn"), Valoare(cm, "zilecma")},
                                 {F("cod_indemn"), Valoare(cm, "cod")},
                                 {F("serie_ccm_"), Valoare(cm, "seriei")},
                                 {F("numar_ccm_"), Valoare(cm, "numari")},
                                 {F("fn"), Valoare(cm, "sumacma")},
                                 {F("cod_urg"), Valoare(cm, "codurgent")},
                                 {F("cod_contag"), Valoare(cm, "codcontag")},
                                 {F("loc_pres"), Valoare(cm, "loc_pres")},
                                 {F("data_acord"), DataRand(cm, "data_acord")},
                                 {F("data_inc"), DataRand(cm, "dela")},
                                 {F("data_sf"), DataRand(cm, "panala")},
                                 {F("sum_ang"), Valoare(cm, "sumacmu")},
                                 {F("cnp_copil"), Valoare(cm, "cnp_copil")},
                                 {F("baza_calc"), Valoare(cm, "baza_calc")},
                                 {F("zi_bz_calc"), Valoare(cm, "zi_bz_calc")},
                                 {F("mzbci"), Valoare(cm, "medie")},
                                 {F("me_nr"), Valoare(cm, "nr_aviz")}});
        }
        if (numara) {
            const int g = GrupaConcediu(
                int(Numar(cod, QStringLiteral("Codul certificatului %1 %2 al lui %3")
                                   .arg(cm.value(F("serie")), cm.value(F("numar")), p.cine))));
            ++c.caz[size_t(g)];
            c.ziPre[size_t(g)] += cm.value(F("nrzile")).toLongLong();
            c.ziFn[size_t(g)] += cm.value(F("zilecma")).toLongLong();
            c.fn[size_t(g)] += LeiText(cm.value(F("sumacma")));
            c.totZiPre += cm.value(F("zilecmu")).toLongLong();
            c.totSum += LeiText(cm.value(F("sumacmu")));
        }
    }
}

// The dependants, each person's once, with the row chosen for them: annex
// 3B and the contract's annex 2.
void Coasiguratii(const std::vector<RandCuCasa>& cuCasa, Cnpuri& cnpuri, const std::vector<Rand>& coasigurati,
                  const Antet& antet, Anexe& anexe)
{
    const Reprezentant& rep = antet.rep;
    for (const RandCuCasa* r : CuCoasigurati(cuCasa, cnpuri)) {
        const QString parinte = NumeInMesaj(NumeleLui(cnpuri, r->cnp));
        for (int loc : cnpuri.Coasigurati(r->cnp)) {
            const Rand& d = coasigurati[size_t(loc)];
            const RandCoasigurat scris = cnpuri.CaInFisier(loc);
            const int tip = d.value(F("tip")).toInt();
            const bool raportat = Adevarat(d.value(F("seraporteazalacass")));
            const QString cineD = CineCoasigurat(scris, parinte);
            const QString cnpc = cnpuri.Cod(scris.cnp, cineD, "CNPC");
            if (raportat && tip != 2) {
                Coloane b;
                antet.Comune(b);
                b.insert(b.end(), {{F("cnp"), r->cnp},
                                   {F("cnpc"), cnpc},
                                   {F("numec"), scris.nume},
                                   {F("prenumec"), scris.prenume},
                                   {F("tipc"), tip == 1 ? F("S") : F("P")}});
                AdaugaReprezentant(b, rep);
                b.push_back({F("idcasaasigurari"), r->idCasa});
                anexe.a3b.push_back(std::move(b));
            }
            if (raportat || tip == 2)
                anexe.an2.push_back({{F("numec"), NumeLaLatime(scris.nume, 30)},
                                     {F("prenumec"), NumeLaLatime(scris.prenume, 30)},
                                     {F("cnp"), r->cnp},
                                     {F("cnpc"), cnpc},
                                     {F("tipc"), tip == 1 ? F("S") : tip == 2 ? F("C") : F("P")},
                                     {F("tip"), F("0")},
                                     {F("idcas"), r->idCasa},
                                     {F("nrep"), NumeLaLatime(rep.nume, 30)},
                                     {F("prep"), NumeLaLatime(rep.prenume, 30)}});
        }
    }
}

// The dependants annex 3B would hold that it leaves out because no
// contract of their insured person pays the health contribution (declaration
// 112 names them with him all the same): "BADEA ION, coasiguratul DUMA ANA",
// the persons in the order given (`persoane`, each once). A dependant whose
// code 3B holds all the same (another insured person's, who pays) is
// declared: not named.
QStringList CoasiguratiFaraContributie(const QStringList& persoane, const Cnpuri& cnpuri,
                                       const std::vector<Rand>& coasigurati, const QSet<QString>& declarati)
{
    QStringList l;
    for (const QString& cod : persoane) {
        const QString parinte = NumeInMesaj(NumeleLui(cnpuri, cod));
        for (int loc : cnpuri.Coasigurati(cod)) {
            const Rand& d = coasigurati[size_t(loc)];
            const RandCoasigurat scris = cnpuri.CaInFisier(loc);
            if (Adevarat(d.value(F("seraporteazalacass"))) && d.value(F("tip")).toInt() != 2 &&
                !(MotivCnp(scris.cnp).isEmpty() && declarati.contains(scris.cnp)))
                l << QStringLiteral("%1, %2").arg(parinte, CoasiguratulLui(scris));
        }
    }
    return l;
}

// The social-aid beneficiaries with a health contribution: their rows of
// annexes 3A and 3B, and what they add to their house. A beneficiary is a
// person of the file too: the rows of one code are one person, one row of
// 3A a house (his amounts summed), written and listed under the name his
// code is written under in every file (the employee's, the agreement's or
// the dependant's of that code, else his row made first's), his
// dependants once each, each under his own code's one name.
void AsistatiiSociali(Casele& casele, Cnpuri& cnpuri, const Antet& antet, bool refresh, Anexe& anexe,
                      QStringList& probleme)
{
    QHash<int, std::vector<Rand>> coasiguratiSociali;
    for (Rand& r : Randuri(F("select * from :s.coasigurati_sociali order by idpers, id")))
        coasiguratiSociali[r.value(F("idpers")).toInt()].push_back(std::move(r));
    const std::vector<Rand> asistati =
        Randuri(F("select * from :s.calcul_stat_ajutor_social(:luna, :anul) where sanatate > 0 order by id"),
                {{F("luna"), antet.luna}, {F("anul"), antet.anul}});
    // The name of a code no person of the declaration has: its
    // beneficiary made first's, else its social-aid dependant's first row
    // that names him.
    QHash<QString, std::pair<QString, QString>> alBeneficiarului;
    const auto numele = [&](const QString& cod, const QString& nume, const QString& prenume) {
        if (cod.isEmpty())
            return std::pair{nume, prenume};
        if (const auto n = cnpuri.NumeleCodului(cod))
            return *n;
        const auto n = alBeneficiarului.constFind(cod);
        if (n != alBeneficiarului.cend())
            return *n;
        if (!Gol(nume) || !Gol(prenume))
            alBeneficiarului.insert(cod, {nume, prenume});
        return std::pair{nume, prenume};
    };
    // Each beneficiary's code (empty when refused), his rows of one house
    // joined.
    struct Grup {
        QString cod;
        int casa = 0;
        std::vector<size_t> randuri;  // by id
        qint64 sanatate = 0;
    };
    std::vector<Grup> grupuri;
    QHash<QString, size_t> dupaCod;  // code and house -> group
    QStringList sociiFaraCasa;
    for (size_t i = 0; i < asistati.size(); ++i) {
        const Rand& r = asistati[i];
        const QString cine = r.value(F("nume")) + u' ' + r.value(F("prenume"));
        const int idCasa = r.value(F("idcasaasigurari")).toInt();
        Casa* gasita = casele.Gaseste(idCasa);
        if (!gasita) {
            sociiFaraCasa << cine;
            continue;
        }
        Casa& casa = *gasita;
        const qint64 sanatate = LeiText(r.value(F("sanatate")));
        casa.deViratAsig += sanatate;
        if (refresh) {
            casa.sdlAsig += sanatate;
            if (casa.virat)
                casa.svtAsig += sanatate;
        }
        const QString cod = cnpuri.Cheie(r.value(F("cnp")), cine);
        numele(cod, r.value(F("nume")), r.value(F("prenume")));
        const QString cheie = cod + u'|' + QString::number(idCasa);
        size_t loc = grupuri.size();
        if (!cod.isEmpty())
            loc = dupaCod.value(cheie, loc);
        if (loc == grupuri.size()) {
            if (!cod.isEmpty())
                dupaCod.insert(cheie, loc);
            grupuri.push_back({cod, idCasa, {}, 0});
        }
        Grup& grup = grupuri[loc];
        grup.randuri.push_back(i);
        grup.sanatate += sanatate;
    }
    // The dependants' names, each code's first row that names him.
    for (const Grup& g : grupuri)
        for (size_t i : g.randuri)
            for (const Rand& d : coasiguratiSociali.value(asistati[i].value(F("id")).toInt()))
                numele(MotivCnp(d.value(F("cnp"))).isEmpty() ? CnpInFisier(d.value(F("cnp"))) : QString(),
                       d.value(F("nume")), d.value(F("prenume")));
    // Listed by the name each is written under, as the file writes it, then
    // by his row made first.
    std::vector<RandSubNume> subNume;
    for (const Grup& g : grupuri) {
        const Rand& r = asistati[g.randuri.front()];
        const auto [nume, prenume] = numele(g.cod, r.value(F("nume")), r.value(F("prenume")));
        subNume.push_back({0, nume, prenume, r.value(F("id")).toLongLong()});
    }
    for (int k : OrdineaSubNume(*dm->db, subNume, CodePage::Windows1250)) {
        const Grup& g = grupuri[size_t(k)];
        const Rand& r = asistati[g.randuri.front()];
        const Casa& casa = *casele.Gaseste(g.casa);
        RandA3a a;
        antet.Comune(a.coloane);
        a.coloane.insert(a.coloane.end(), {{F("nume"), subNume[size_t(k)].nume},
                                           {F("prenume"), subNume[size_t(k)].prenume},
                                           {F("cnp"), g.cod},
                                           {F("cat"), F("TAS")},
                                           {F("ang"), DataRand(r, "date_angajarii")}});
        a.sdl = g.sanatate;
        a.svl = casa.virat ? g.sanatate : 0;
        a.casa = g.casa;
        anexe.a3a.push_back(std::move(a));
        // His dependants, each code once.
        QSet<QString> scrisi;
        for (size_t i : g.randuri)
            for (const Rand& d : coasiguratiSociali.value(asistati[i].value(F("id")).toInt())) {
                const QString cineD = d.value(F("nume")) + u' ' + d.value(F("prenume"));
                const QString cnpc = cnpuri.Cheie(d.value(F("cnp")), cineD, "CNPC");
                if (!cnpc.isEmpty() && scrisi.contains(cnpc))
                    continue;
                scrisi.insert(cnpc);
                const auto [numec, prenumec] = numele(cnpc, d.value(F("nume")), d.value(F("prenume")));
                Coloane b;
                antet.Comune(b);
                b.insert(b.end(), {{F("cnp"), g.cod.isEmpty() ? CnpInFisier(r.value(F("cnp"))) : g.cod},
                                   {F("cnpc"), cnpc},
                                   {F("numec"), numec},
                                   {F("prenumec"), prenumec},
                                   {F("tipc"), d.value(F("tip")).toInt() == 1 ? F("S") : F("P")}});
                AdaugaReprezentant(b, antet.rep);
                b.push_back({F("idcasaasigurari"), g.casa});
                anexe.a3b.push_back(std::move(b));
            }
    }
    if (!sociiFaraCasa.isEmpty())
        probleme << QStringLiteral("Beneficiari de ajutor social fara casa de asigurari de sanatate (nu sunt declarati): %1")
                        .arg(sociiFaraCasa.join(F(", ")));
}

// The rows of annexes 3A and 3B and of the contract's annexes, then each
// house's row of totals (3C) and, when asked, its amounts.
void ScrieAnexeleSiCasele(std::vector<Instructiune>& s, Anexe& anexe, Casele& casele, const Antet& antet,
                          const Rate& rate, const OptiuniSanatate& o)
{
    QHash<int, std::pair<qint64, qint64>> sumeA3a;  // sdl, svl by house
    for (RandA3a& r : anexe.a3a) {
        r.coloane.push_back({F("sdl"), r.sdl});
        r.coloane.push_back({F("svl"), r.svl});
        AdaugaReprezentant(r.coloane, antet.rep);
        r.coloane.push_back({F("idcasaasigurari"), r.casa});
        s.push_back(Inserare(F("a3a"), r.coloane));
        sumeA3a[r.casa].first += r.sdl;
        sumeA3a[r.casa].second += r.svl;
    }
    for (const Coloane& b : anexe.a3b)
        s.push_back(Inserare(F("a3b"), b));
    for (const Coloane& r : anexe.an1)
        s.push_back(InserareTemporara(F("tabela_an1"), r));
    for (const Coloane& r : anexe.an2)
        s.push_back(InserareTemporara(F("tabela_an2"), r));

    for (Casa& c : casele.toate) {
        if (o.refresh) {
            // The employer's contribution of the month, paid as due.
            c.sdla = sume::RotunjitProcent(anexe.bazeCasa.value(c.id), rate.pAngajator);
            c.svla = c.sdla;
        }
        if (o.viratAsigurati)
            c.svtAsig = c.virat ? c.deViratAsig : 0;
        if (o.refresh || o.viratAsigurati)
            s.push_back(Actualizare(F("casesanatate"),
                                    {{F("sdla"), c.sdla}, {F("svla"), c.svla}, {F("sdl_asig"), c.sdlAsig},
                                     {F("svt_asig"), c.svtAsig}},
                                    c.id));
        Coloane t;
        antet.Comune(t);
        t.insert(t.end(), {{F("cas_asig"), c.abreviere},
                           {F("sdla"), c.sdla + c.sdta},
                           {F("svta"), c.svla + c.svta},
                           {F("sdl_asig"), sumeA3a.value(c.id).first},
                           {F("svt_asig"), sumeA3a.value(c.id).second}});
        AdaugaReprezentant(t, antet.rep);
        s.push_back(Inserare(F("a3c"), t));
    }
}

// The employer row of the medical-leave annex 1 (cm1).
Coloane RandulAngajatorului(TZTable* m, const std::function<QString(const char*)>& firma, const QString& casaSediu,
                            const Antet& antet, const Rate& rate, const Concedii& c, const OptiuniSanatate& o)
{
    const int luna = antet.luna, anul = antet.anul;
    Coloane a1 = {{F("cas_ang"), casaSediu},
                  {F("tipd"), o.rectificativa ? 1 : 0},
                  {F("ln"), luna},
                  {F("an"), anul},
                  {F("den_ang"), firma("numefirma")},
                  {F("cui"), antet.cf},
                  {F("reg_com"), firma("registrucomertului")}};
    auto nr = Deschide(F("select count(*) as n from :s.personal as p inner join :s.sectii as s on p.idsectie = s.id "
                         "where (s.tip > 0)"));
    a1.push_back({F("nr_angaj"), nr->FieldByName(F("n")).AsInteger()});
    qint64 cFaambp = 0;
    if (anul >= 2008 || (anul == 2007 && luna >= 8)) {
        cFaambp = sume::RotunjitProcent(c.sumaCmr, rate.pCci);
        if (cFaambp == 0 && c.sumaCmr != 0 && rate.pCci != Currency())
            cFaambp = 1;
        a1.push_back({F("faambp"), c.sumaCmr});
        a1.push_back({F("c_faambp"), cFaambp});
    }
    RegulaConcedii regula;
    regula.faraColaboratori = Bifat(rate.par, "ccifaracolaboratori") || Bifat(rate.par, "sanatatefaracodcivil");
    regula.sanatateProfit = rate.sanatateProfit;
    regula.salminim = rate.salminim;
    regula.procentCciRaw = rate.pCci.Raw();
    regula.luna = luna;
    regula.anul = anul;
    const BazaConcedii baza = BazaContributieConcedii(c.tot, regula);
    const qint64 fond = baza.totContri + cFaambp;
    a1.insert(a1.end(), {{F("tot_sal_br"), baza.totSalBr}, {F("tot_contri"), baza.totContri}, {F("fond_contr"), fond}});
    qint64 prestatii = 0;
    for (int g = 1; g <= 5; ++g) {
        const QString n = QString::number(g);
        a1.push_back({F("caz_g") + n, c.caz[size_t(g)]});
        a1.push_back({F("zi_pre_g") + n, c.ziPre[size_t(g)]});
        a1.push_back({F("zi_fn_g") + n, c.ziFn[size_t(g)]});
        a1.push_back({F("fn_g") + n, c.fn[size_t(g)]});
        prestatii += c.fn[size_t(g)];
    }
    const RecuperareFnuass rec = Recuperare(fond, prestatii, o.sumaAnterioara);
    a1.insert(a1.end(), {{F("tot_zi_pre"), c.totZiPre},
                         {F("tot_sum"), c.totSum},
                         {F("tot_anter"), o.sumaAnterioara},
                         {F("tot_cuant_"), prestatii},
                         {F("compensat"), rec.compensat},
                         {F("tot_virat"), rec.virat},
                         {F("tot_recup"), rec.recuperat}});
    const std::pair<const char*, const char*> adresa[] = {
        {"adr_loc", "localitate"}, {"adr_str", "strada"}, {"adr_nr", "nr"}, {"adr_bl", "bloc"}, {"adr_sc", "scara"},
        {"adr_et", "etaj"},        {"adr_ap", "apartament"}, {"adr_tel", "telefon"}, {"e_mail", "email"},
        {"b1", "b1"},              {"f1", "f1"},         {"c1", "c1"}, {"b2", "b2"}, {"f2", "f2"}, {"c2", "c2"}};
    for (const auto& [col, sursa] : adresa)
        a1.push_back({F(col), firma(sursa)});
    a1.push_back({F("adr_jud"), casaSediu});
    TField& sector = m->FieldByName(F("sector"));
    a1.push_back({F("adr_sect"), sector.IsNull() ? QVariant() : QVariant(sector.AsInteger())});
    const QDate lichidare = DataLichidarii(m->FieldByName(F("ziualichidarii")).AsInteger(),
                                           m->FieldByName(F("lichidareainluna")).AsBoolean(), luna, anul);
    a1.push_back({F("data_lichi"), lichidare.isValid() ? QVariant(lichidare) : QVariant()});
    return a1;
}

}  // namespace

QStringList CalculDeclaratieSanatate(const OptiuniSanatate& o)
{
    QStringList probleme;
    TZTable* m = dm->tMonitor;
    const std::function<QString(const char*)> firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    Antet antet;
    antet.luna = dm->LunaCurenta;
    antet.anul = dm->AnulCurent;
    antet.cf = firma("cui").trimmed();
    antet.reg = ImparteRegistru(firma("registrucomertului"));
    const int luna = antet.luna, anul = antet.anul;

    const Rate rate = CitesteRatele();
    if (const auto s = SemnatarDeclaratii())
        antet.rep = {true, s->nume, s->prenume};

    Casele casele = CitesteCasele(o.refresh);
    const Casa* sediu = nullptr;
    for (const Casa& c : casele.toate)
        if (c.sediu && !sediu)
            sediu = &c;
    if (!sediu)
        probleme << QStringLiteral("Nu este aleasa casa de asigurari a sediului firmei: anexa 1 concedii nu are casa "
                                   "si judetul angajatorului.");
    const QString casaSediu = sediu ? sediu->abreviere : QString();
    const bool sediuDJ = casaSediu == F("DJ");

    QHash<int, int> tipSectie;
    for (const Rand& r : Randuri(F("select id, tip from :s.sectii")))
        tipSectie.insert(r.value(F("id")).toInt(), r.value(F("tip")).toInt());

    // Rectified persons (the first row of a person counts).
    QHash<int, bool> rectConcedii;
    if (o.rectificativa)
        for (const Rand& r : Randuri(F("select idpers, rectconcedii from :s.rectificari order by id"))) {
            const int id = r.value(F("idpers")).toInt();
            if (!rectConcedii.contains(id))
                rectConcedii.insert(id, Adevarat(r.value(F("rectconcedii"))));
        }

    // The month's certificates by person; the dependants.
    QHash<int, std::vector<Rand>> certificate;
    for (Rand& r : Randuri(F("select * from :s.concediimedicale where luna = :luna and anul = :anul and "
                             "dinaltaluna = false order by idpers, id"),
                           {{F("luna"), luna}, {F("anul"), anul}}))
        certificate[r.value(F("idpers")).toInt()].push_back(std::move(r));
    const std::vector<Rand> coasigurati = Randuri(F("select * from :s.coasigurati order by idpers, id"));

    Anexe anexe;
    Concedii concedii;
    QStringList faraCasa;

    Cnpuri cnpuri;
    auto q = StatulSectiilorActive(luna, anul, o.sortare);
    // Every insured person assembled from all his rows before any is
    // declared: his name, his dependants once.
    AsambleazaAsigurati(*q, coasigurati, luna, anul, cnpuri);
    // Each row of a person with a house, whether it made a row of annex 3A:
    // his dependants go with one of them.
    std::vector<RandCuCasa> cuCasa;
    // The persons none of whose rows pays the health contribution, in the
    // file's order.
    QStringList neplatitori;
    QSet<QString> vazuti, platesc;
    for (int rec : OrdineaFisierului(*q, cnpuri, o.sortare)) {
        q->SetRecNo(rec);
        const int tipS = q->FieldByName(F("tip_sectiei")).AsInteger();
        const int idpers = Int(*q, "idpers");
        // Rows are joined by personal code: one that is not cannot be.
        const QString cnp = cnpuri.CodulRandului(idpers);
        if (cnp.isEmpty())
            continue;
        if (!vazuti.contains(cnp)) {
            vazuti.insert(cnp);
            neplatitori << cnp;
        }
        if (!q->FieldByName(F("platestecass")).AsBoolean())
            continue;
        platesc.insert(cnp);
        const RandAsigurat p = CitesteRandul(*q, *cnpuri.Identitate(cnp), cnp, idpers, tipS);
        const qint64 baza = AdunaLaTotaluri(*q, p, anul, rate.sanatateProfit, concedii);

        Casa* casa = casele.Gaseste(p.idCasa);
        if (!casa) {
            // Never put on another house: named for the clerk, once.
            if (!faraCasa.contains(NumeInMesaj(p.cine)))
                faraCasa << NumeInMesaj(p.cine);
        } else {
            const bool areA3a = RanduriA3a(*q, p, *casa, antet, rate, o.punePlecatiInZero, anexe);
            anexe.an1.push_back(RandAnexa1(*q, p, antet.rep));
            cuCasa.push_back({cnp, idpers, p.idCasa, areA3a});

            anexe.bazeCasa[p.idCasa] += baza;
            casa->deViratAsig += p.cass + p.cassAnt;
            if (o.refresh) {
                casa->sdlAsig += p.cass;
                if (casa->virat)
                    casa->svtAsig += p.cass + p.cassAnt;
            }
        }

        const bool subRectificare = o.rectificativa && rectConcedii.value(idpers, false);
        Certificatele(*q, p, casa, certificate.value(idpers), o, subRectificare, sediuDJ, antet, firma("numefirma"),
                      rate.zileLucratoare, anexe, concedii);
        ProceseazaMesaje();
    }
    Coasiguratii(cuCasa, cnpuri, coasigurati, antet, anexe);
    if (!faraCasa.isEmpty())
        probleme << QStringLiteral("Persoane fara casa de asigurari de sanatate (nu sunt declarate la nicio casa): %1")
                        .arg(faraCasa.join(F(", ")));
    // The persons declared nowhere first: a long list of dependants left
    // out of 3B comes after them.
    AsistatiiSociali(casele, cnpuri, antet, o.refresh, anexe, probleme);
    // The dependants annex 3B holds, by code.
    QSet<QString> declarati;
    for (const Coloane& b : anexe.a3b)
        for (const auto& [coloana, valoare] : b)
            if (coloana == F("cnpc"))
                declarati.insert(valoare.toString());
    neplatitori.removeIf([&platesc](const QString& cod) { return platesc.contains(cod); });
    if (const QStringList c = CoasiguratiFaraContributie(neplatitori, cnpuri, coasigurati, declarati); !c.isEmpty())
        probleme << QStringLiteral("Coasigurati nedeclarati in anexa 3B (1b), fiindca asiguratul lor nu plateste "
                                   "contributia de sanatate pe niciun contract: %1")
                        .arg(c.join(F("; ")));

    cnpuri.Ridica();

    // The statements, in one transaction; a second workstation computing at
    // once waits for this one and then replaces its rows (never adds to
    // them).
    std::vector<Instructiune> s;
    s.push_back({F("select public.blocheaza_lucrare($1, 'a3a')"), {dm->PrefixSchema.chopped(1)}});
    for (const char* t : {"a3a", "a3b", "a3c", "cm1", "cm2"})
        s.push_back({QStringLiteral("delete from :s.%1").arg(F(t)), {}});
    s.push_back({F("drop table if exists tabela_an1"), {}});
    s.push_back({F("drop table if exists tabela_an2"), {}});
    s.push_back({kTabelaAn1, {}});
    s.push_back({kTabelaAn2, {}});
    ScrieAnexeleSiCasele(s, anexe, casele, antet, rate, o);
    for (const Coloane& c : anexe.cm2)
        s.push_back(Inserare(F("cm2"), c));
    s.push_back(Inserare(F("cm1"), RandulAngajatorului(m, firma, casaSediu, antet, rate, concedii, o)));

    RuleazaInTranzactie(s);
    return probleme;
}

}  // namespace declarations
