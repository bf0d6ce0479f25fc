#include "declarations/CalculSanatate.h"

#include "declarations/Comune.h"
#include "platform/core/ComposedText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbValue.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "rules/SumeExacte.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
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
// contracts, before any row is declared.
void AsambleazaAsigurati(TZQuery& q, const std::vector<Rand>& coasigurati, Cnpuri& cnpuri)
{
    for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName(F("platestecass")).AsBoolean())
            cnpuri.Persoana({q.FieldByName(F("cnp")).AsString(), q.FieldByName(F("nume")).AsString(),
                             q.FieldByName(F("prenume")).AsString(), q.FieldByName(F("arefunctiedebaza")).AsBoolean(),
                             0, Int(q, "idpers")});
    for (const Rand& d : coasigurati)
        cnpuri.Coasigurat({0, d.value(F("idpers")).toInt(), d.value(F("cnp")), d.value(F("nume")),
                           d.value(F("prenume"))});
}

// The rows a person's dependants are declared with, in the rows' order:
// his identity's, when it made a row of annex 3A, else the first of his
// that did; a person none of whose rows did has none declared.
std::vector<const RandCuCasa*> CuCoasigurati(const std::vector<RandCuCasa>& randuri, const Cnpuri& cnpuri)
{
    QHash<QString, size_t> ales;
    for (size_t i = 0; i < randuri.size(); ++i) {
        const RandCuCasa& r = randuri[i];
        if (!r.areA3a)
            continue;
        const auto a = ales.find(r.cnp);
        if (a == ales.end())
            ales.insert(r.cnp, i);
        else if (cnpuri.Identitate(r.cnp)->id == r.idpers)
            *a = i;
    }
    std::vector<size_t> locuri(ales.cbegin(), ales.cend());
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

// A dependant as a message names him: by his name, else as his insured
// person's dependant without a name.
QString CineCoasigurat(const RandCoasigurat& d, const QString& parinte)
{
    const QString n = NumeInMesaj(d.nume + u' ' + d.prenume);
    return n.isEmpty() ? QStringLiteral("coasiguratul fara nume al lui %1").arg(parinte) : n;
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

QStringList CalculDeclaratieSanatate(const OptiuniSanatate& o)
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    QStringList probleme;
    TZTable* m = dm->tMonitor;
    auto firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    const QString cf = firma("cui").trimmed();
    const Registru reg = ImparteRegistru(firma("registrucomertului"));

    // The rates (the defaults when the month has no parameters row).
    const auto par = ParametriiLunii();
    const qint64 zileLucratoare = Intreg(par, "zilelucratoare", 21);
    const qint64 salminim = Intreg(par, "salminim", 0);
    const Currency pAngajat = Procent(par, "procentcassangajat", Currency::FromRaw(65000));
    const Currency pAngajator = Procent(par, "procentcassangajator", Currency::FromRaw(60000));
    const Currency pCci = Procent(par, "procentcci", Currency());
    const int tipSalarizare = int(Intreg(par, "tipsalarizare", 0));
    const bool sanatateProfit = Bifat(par, "sanatate_profit");

    Reprezentant rep;
    if (const auto s = SemnatarDeclaratii())
        rep = {true, s->nume, s->prenume};

    // The houses, in the order of their names.
    std::vector<Casa> case_;
    QHash<int, size_t> casaDupaId;
    for (const Rand& r : Randuri(F("select * from :s.casesanatate order by denumire, id"))) {
        Casa c;
        c.id = r.value(F("id")).toInt();
        c.denumire = r.value(F("denumire"));
        c.abreviere = r.value(F("abreviere"));
        c.sediu = Adevarat(r.value(F("sediu")));
        c.virat = Adevarat(r.value(F("casigvirat")));
        c.sdla = LeiText(r.value(F("sdla")));
        c.sdta = LeiText(r.value(F("sdta")));
        c.svla = LeiText(r.value(F("svla")));
        c.svta = LeiText(r.value(F("svta")));
        c.sdlAsig = LeiText(r.value(F("sdl_asig")));
        c.svtAsig = LeiText(r.value(F("svt_asig")));
        if (o.refresh)
            c.sdla = c.svla = c.sdlAsig = c.svtAsig = 0;
        casaDupaId.insert(c.id, case_.size());
        case_.push_back(c);
    }
    const Casa* sediu = nullptr;
    for (const Casa& c : case_)
        if (c.sediu && !sediu)
            sediu = &c;
    if (!sediu)
        probleme << QStringLiteral("Nu este aleasa casa de asigurari a sediului firmei: anexa 1 concedii nu are casa "
                                   "si judetul angajatorului.");
    const QString casaSediu = sediu ? sediu->abreviere : QString();
    const bool sediuDJ = casaSediu == F("DJ");
    // The bases summed per house (the employer's contribution comes from
    // them at the end); kept apart from the amounts read.
    QHash<int, qint64> bazeCasa;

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
    const std::vector<Rand> coasigurati = Randuri(F("select * from :s.coasigurati order by idpers, nume, id"));

    auto comune = [&](Coloane& c) {
        c.push_back({F("ln"), luna});
        c.push_back({F("an"), anul});
        c.push_back({F("cf"), cf});
        c.push_back({F("rj"), reg.prefix});
        c.push_back({F("rn"), reg.numar >= 1 ? QVariant(QString::number(reg.numar)) : QVariant()});
        c.push_back({F("ra"), reg.an >= 1 ? QVariant(QString::number(reg.an)) : QVariant()});
    };

    std::vector<RandA3a> a3a;
    QHash<QString, size_t> randS;  // "S" rows by code and house
    std::vector<Coloane> a3b, an1, an2, cm2;
    TotaluriConcedii tot;
    qint64 sumaCmr = 0;
    std::array<qint64, 6> caz{}, ziPre{}, ziFn{}, fn{};
    qint64 totZiPre = 0, totSum = 0;
    int nrCrt = 1;
    QStringList faraCasa;

    Cnpuri cnpuri;
    auto q = StatulSectiilorActive(luna, anul, o.sortare);
    // Every insured person assembled from all his rows before any is
    // declared: his name, his dependants once.
    AsambleazaAsigurati(*q, coasigurati, cnpuri);
    // Each row of a person with a house, whether it made a row of annex 3A:
    // his dependants go with one of them.
    std::vector<RandCuCasa> cuCasa;
    for (q->First(); !q->Eof(); q->Next()) {
        const int tipS = q->FieldByName(F("tip_sectiei")).AsInteger();
        if (!q->FieldByName(F("platestecass")).AsBoolean())
            continue;
        const int idpers = Int(*q, "idpers");
        // Rows are joined by personal code: one that is not cannot be.
        const QString cnp = cnpuri.CodulRandului(idpers);
        if (cnp.isEmpty())
            continue;
        const RandPersoana& persoana = *cnpuri.Identitate(cnp);
        const QString nume = persoana.nume, prenume = persoana.prenume;
        const QString cine = nume + u' ' + prenume;
        const qint64 salbrut = Lei(*q, "salbrut"), stimulente = Lei(*q, "stimulente");
        const qint64 cma = Lei(*q, "suma_cma"), cmr = Lei(*q, "suma_cmr"), cml = Lei(*q, "suma_cml");
        const qint64 cmru = Lei(*q, "suma_cmru"), cmu = Lei(*q, "suma_cmu");
        const qint64 profit = Lei(*q, "participarelaprofit");
        const qint64 cass = Lei(*q, "cass"), cassAnt = Lei(*q, "cassperantv");

        // The employer totals.
        qint64 baza = salbrut - cma - cmr - cml;
        if (!sanatateProfit)
            baza -= profit;
        if (anul >= 2008)
            baza += stimulente;
        tot.baze += baza;
        ++tot.persoane;
        tot.profit += profit;
        tot.stimulente += stimulente;
        if (tipS == 2 || tipS == 3) {
            tot.baze23 += baza;
            ++tot.persoane23;
        }
        if (Int(*q, "tip_contract") == 5) {
            tot.bazeTc5 += baza;
            ++tot.persoaneTc5;
        }
        sumaCmr += cmr;

        const int idCasa = Int(*q, "idcasaasigurari");
        Casa* casa = casaDupaId.contains(idCasa) ? &case_[casaDupaId.value(idCasa)] : nullptr;
        bool areA3a = false;
        if (!casa) {
            // Never put on another house: named for the clerk, once.
            if (!faraCasa.contains(NumeInMesaj(cine)))
                faraCasa << NumeInMesaj(cine);
        } else {
            const bool virat = casa->virat;
            auto rand = [&](const char* cat, qint64 sdl, qint64 svl) {
                RandA3a r;
                comune(r.coloane);
                r.coloane.push_back({F("nume"), nume});
                r.coloane.push_back({F("prenume"), prenume});
                r.coloane.push_back({F("cnp"), cnp});
                r.coloane.push_back({F("cat"), F(cat)});
                r.coloane.push_back({F("ang"), q->FieldByName(F("dataangajarii")).IsNull()
                                                   ? QVariant()
                                                   : QVariant(q->FieldByName(F("dataangajarii")).AsDate())});
                r.coloane.push_back({F("pl"), q->FieldByName(F("dataplecarii")).IsNull()
                                                  ? QVariant()
                                                  : QVariant(q->FieldByName(F("dataplecarii")).AsDate())});
                r.sdl = sdl;
                r.svl = svl;
                r.casa = idCasa;
                a3a.push_back(std::move(r));
                areA3a = true;
            };
            const int tipcadru = Int(*q, "tipcadru");
            if (tipS == 2 || tipS == 3 || tipS == 4 || (tipSalarizare == 3 && (tipcadru == 3 || tipcadru == 4))) {
                rand("CT", cass, virat ? cass + cassAnt : 0);
            } else {
                const int zileCmu = Int(*q, "zilecmu") + Int(*q, "zilecmbfunass");
                if (Int(*q, "zilecmfambp") + Int(*q, "zilecmriscu") != 0) {
                    // From August 2008 the fund's allowances only.
                    const bool dinAugust2008 = anul > 2008 || (anul == 2008 && luna >= 8);
                    const qint64 am = sume::RotunjitProcent(dinAugust2008 ? cmr : cmr + cmru, pAngajat);
                    rand("AM", am, virat ? am : 0);
                }
                if (zileCmu != 0)
                    rand("CM", 0, 0);
                if (Int(*q, "zile_st") != 0)
                    rand("SS", 0, 0);
                const qint64 plata = salbrut + stimulente - cmr - cml - cmru - cma - cmu;
                const QDate plecare = q->FieldByName(F("dataplecarii")).AsDate();
                const bool datorat =
                    plata > 0 ||
                    (plata == 0 &&
                     (cassAnt > 0 ||
                      (plecare.isValid() && plecare.month() == luna && plecare.year() == anul &&
                       o.punePlecatiInZero) ||
                      (casa->abreviere.toUpper() == F("OT") && zileCmu > 0)));
                if (datorat) {
                    const QString cheie = cnp + u'|' + QString::number(idCasa);
                    const auto gasit = randS.constFind(cheie);
                    if (gasit != randS.cend()) {
                        RandA3a& r = a3a[*gasit];
                        r.sdl += cass;
                        r.svl = virat ? r.svl + cass + cassAnt : 0;
                        areA3a = true;
                    } else {
                        rand("S", cass, virat ? cass + cassAnt : 0);
                        randS.insert(cheie, a3a.size() - 1);
                    }
                }
            }

            // The contract's annex 1: every employee of the house, his
            // names as its columns (and its file) take them.
            an1.push_back({{F("nume"), Taiat(ComposedText(nume), 30)},
                           {F("prenume"), Taiat(ComposedText(prenume), 30)},
                           {F("cnp"), cnp},
                           {F("ang"), q->FieldByName(F("dataangajarii")).IsNull()
                                          ? QVariant()
                                          : QVariant(q->FieldByName(F("dataangajarii")).AsDate())},
                           {F("idcas"), idCasa},
                           {F("nrep"), rep.nume},
                           {F("prep"), rep.prenume},
                           {F("tip"), F("0")}});
            cuCasa.push_back({cnp, idpers, idCasa, areA3a});

            bazeCasa[idCasa] += baza;
            casa->deViratAsig += cass + cassAnt;
            if (o.refresh) {
                casa->sdlAsig += cass;
                if (casa->virat)
                    casa->svtAsig += cass + cassAnt;
            }
        }

        // The person's certificates.
        bool subRectificare = false;
        if (o.rectificativa)
            subRectificare = rectConcedii.value(idpers, false);
        const qint64 lucrate =
            std::max<qint64>(zileLucratoare - Int(*q, "zilenel") - Int(*q, "zilecmriscu") - Int(*q, "zilecmfambp") -
                                 Int(*q, "zilecmbfunass") - Int(*q, "zilecmu"),
                             0);
        for (const Rand& c : certificate.value(idpers)) {
            const QString cod = c.value(F("cod"));
            if (CodExclus(cod))
                continue;
            bool numara = true;
            const bool scrie = !o.rectificativa || (subRectificare && Adevarat(c.value(F("rectificare"))));
            if (scrie) {
                QString tipRectif;
                if (o.rectificativa) {
                    tipRectif = c.value(F("tipm"));
                    if (sediuDJ && tipRectif != F("M") && tipRectif != F("A") && tipRectif != F("S"))
                        tipRectif = F("M");
                    numara = tipRectif != F("S");
                }
                cm2.push_back({{F("tipd"), o.rectificativa ? 1 : 0},
                               {F("ln"), luna},
                               {F("an"), anul},
                               {F("den_ang"), firma("numefirma")},
                               {F("cui"), cf},
                               {F("nr_crt"), nrCrt++},
                               {F("tip_rectif"), tipRectif},
                               {F("nume_asig"), cine},
                               {F("cnp"), cnp},
                               {F("cas_asig"), casa ? casa->abreviere : QString()},
                               {F("zi_lucrat"), zileLucratoare},
                               {F("tot_zi_luc"), lucrate},
                               {F("serie_ccm"), Valoare(c, "serie")},
                               {F("numar_ccm"), Valoare(c, "numar")},
                               {F("zi_pre_ang"), Valoare(c, "zilecmu")},
                               {F("zi_pre"), Valoare(c, "nrzile")},
                               {F("zi_fn"), Valoare(c, "zilecma")},
                               {F("cod_indemn"), Valoare(c, "cod")},
                               {F("serie_ccm_"), Valoare(c, "seriei")},
                               {F("numar_ccm_"), Valoare(c, "numari")},
                               {F("fn"), Valoare(c, "sumacma")},
                               {F("cod_urg"), Valoare(c, "codurgent")},
                               {F("cod_contag"), Valoare(c, "codcontag")},
                               {F("loc_pres"), Valoare(c, "loc_pres")},
                               {F("data_acord"), DataRand(c, "data_acord")},
                               {F("data_inc"), DataRand(c, "dela")},
                               {F("data_sf"), DataRand(c, "panala")},
                               {F("sum_ang"), Valoare(c, "sumacmu")},
                               {F("cnp_copil"), Valoare(c, "cnp_copil")},
                               {F("baza_calc"), Valoare(c, "baza_calc")},
                               {F("zi_bz_calc"), Valoare(c, "zi_bz_calc")},
                               {F("mzbci"), Valoare(c, "medie")},
                               {F("me_nr"), Valoare(c, "nr_aviz")}});
            }
            if (numara) {
                const int g = GrupaConcediu(
                    int(Numar(cod, QStringLiteral("Codul certificatului %1 %2 al lui %3")
                                       .arg(c.value(F("serie")), c.value(F("numar")), cine))));
                ++caz[size_t(g)];
                ziPre[size_t(g)] += c.value(F("nrzile")).toLongLong();
                ziFn[size_t(g)] += c.value(F("zilecma")).toLongLong();
                fn[size_t(g)] += LeiText(c.value(F("sumacma")));
                totZiPre += c.value(F("zilecmu")).toLongLong();
                totSum += LeiText(c.value(F("sumacmu")));
            }
        }
        ProceseazaMesaje();
    }
    // The dependants, each person's once, with the row chosen for them.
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
                comune(b);
                b.insert(b.end(), {{F("cnp"), r->cnp},
                                   {F("cnpc"), cnpc},
                                   {F("numec"), scris.nume},
                                   {F("prenumec"), scris.prenume},
                                   {F("tipc"), tip == 1 ? F("S") : F("P")}});
                AdaugaReprezentant(b, rep);
                b.push_back({F("idcasaasigurari"), r->idCasa});
                a3b.push_back(std::move(b));
            }
            if (raportat || tip == 2)
                an2.push_back({{F("numec"), Taiat(ComposedText(scris.nume), 30)},
                               {F("prenumec"), Taiat(ComposedText(scris.prenume), 30)},
                               {F("cnp"), r->cnp},
                               {F("cnpc"), cnpc},
                               {F("tipc"), tip == 1 ? F("S") : tip == 2 ? F("C") : F("P")},
                               {F("tip"), F("0")},
                               {F("idcas"), r->idCasa},
                               {F("nrep"), Taiat(ComposedText(rep.nume), 30)},
                               {F("prep"), Taiat(ComposedText(rep.prenume), 30)}});
        }
    }
    if (!faraCasa.isEmpty())
        probleme << QStringLiteral("Persoane fara casa de asigurari de sanatate (nu sunt declarate la nicio casa): %1")
                        .arg(faraCasa.join(F(", ")));

    // Social-aid beneficiaries with a health contribution.
    QHash<int, std::vector<Rand>> coasiguratiSociali;
    for (Rand& r : Randuri(F("select * from :s.coasigurati_sociali order by idpers, id")))
        coasiguratiSociali[r.value(F("idpers")).toInt()].push_back(std::move(r));
    QStringList sociiFaraCasa;
    for (const Rand& r : Randuri(F("select * from :s.calcul_stat_ajutor_social(:luna, :anul) where sanatate > 0"),
                                 {{F("luna"), luna}, {F("anul"), anul}})) {
        const QString cine = r.value(F("nume")) + u' ' + r.value(F("prenume"));
        const int idCasa = r.value(F("idcasaasigurari")).toInt();
        if (!casaDupaId.contains(idCasa)) {
            sociiFaraCasa << cine;
            continue;
        }
        Casa& casa = case_[casaDupaId.value(idCasa)];
        const qint64 sanatate = LeiText(r.value(F("sanatate")));
        casa.deViratAsig += sanatate;
        if (o.refresh) {
            casa.sdlAsig += sanatate;
            if (casa.virat)
                casa.svtAsig += sanatate;
        }
        // An employee too: his one spelling in the file.
        const QString cnp = cnpuri.Cheie(r.value(F("cnp")), cine);
        const RandPersoana* angajat = cnp.isEmpty() ? nullptr : cnpuri.Identitate(cnp);
        RandA3a a;
        comune(a.coloane);
        a.coloane.insert(a.coloane.end(), {{F("nume"), angajat ? angajat->nume : r.value(F("nume"))},
                                           {F("prenume"), angajat ? angajat->prenume : r.value(F("prenume"))},
                                           {F("cnp"), cnp},
                                           {F("cat"), F("TAS")},
                                           {F("ang"), DataRand(r, "date_angajarii")}});
        a.sdl = sanatate;
        a.svl = casa.virat ? sanatate : 0;
        a.casa = idCasa;
        a3a.push_back(std::move(a));
        for (const Rand& d : coasiguratiSociali.value(r.value(F("id")).toInt())) {
            Coloane b;
            comune(b);
            const QString cineD = d.value(F("nume")) + u' ' + d.value(F("prenume"));
            b.insert(b.end(), {{F("cnp"), CnpInFisier(r.value(F("cnp")))},
                               {F("cnpc"), cnpuri.Cheie(d.value(F("cnp")), cineD, "CNPC")},
                               {F("numec"), d.value(F("nume"))},
                               {F("prenumec"), d.value(F("prenume"))},
                               {F("tipc"), d.value(F("tip")).toInt() == 1 ? F("S") : F("P")}});
            AdaugaReprezentant(b, rep);
            b.push_back({F("idcasaasigurari"), idCasa});
            a3b.push_back(std::move(b));
        }
    }
    if (!sociiFaraCasa.isEmpty())
        probleme << QStringLiteral("Beneficiari de ajutor social fara casa de asigurari de sanatate (nu sunt declarati): %1")
                        .arg(sociiFaraCasa.join(F(", ")));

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
    QHash<int, std::pair<qint64, qint64>> sumeA3a;  // sdl, svl by house
    for (RandA3a& r : a3a) {
        r.coloane.push_back({F("sdl"), r.sdl});
        r.coloane.push_back({F("svl"), r.svl});
        AdaugaReprezentant(r.coloane, rep);
        r.coloane.push_back({F("idcasaasigurari"), r.casa});
        s.push_back(Inserare(F("a3a"), r.coloane));
        sumeA3a[r.casa].first += r.sdl;
        sumeA3a[r.casa].second += r.svl;
    }
    for (const Coloane& b : a3b)
        s.push_back(Inserare(F("a3b"), b));
    for (const Coloane& r : an1)
        s.push_back(InserareTemporara(F("tabela_an1"), r));
    for (const Coloane& r : an2)
        s.push_back(InserareTemporara(F("tabela_an2"), r));

    for (Casa& c : case_) {
        if (o.refresh) {
            // The employer's contribution of the month, paid as due.
            c.sdla = sume::RotunjitProcent(bazeCasa.value(c.id), pAngajator);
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
        comune(t);
        t.insert(t.end(), {{F("cas_asig"), c.abreviere},
                           {F("sdla"), c.sdla + c.sdta},
                           {F("svta"), c.svla + c.svta},
                           {F("sdl_asig"), sumeA3a.value(c.id).first},
                           {F("svt_asig"), sumeA3a.value(c.id).second}});
        AdaugaReprezentant(t, rep);
        s.push_back(Inserare(F("a3c"), t));
    }
    for (const Coloane& c : cm2)
        s.push_back(Inserare(F("cm2"), c));

    // The employer row of the medical-leave annex 1.
    Coloane a1 = {{F("cas_ang"), casaSediu},
                  {F("tipd"), o.rectificativa ? 1 : 0},
                  {F("ln"), luna},
                  {F("an"), anul},
                  {F("den_ang"), firma("numefirma")},
                  {F("cui"), cf},
                  {F("reg_com"), firma("registrucomertului")}};
    auto nr = Deschide(F("select count(*) as n from :s.personal as p inner join :s.sectii as s on p.idsectie = s.id "
                         "where (s.tip > 0)"));
    a1.push_back({F("nr_angaj"), nr->FieldByName(F("n")).AsInteger()});
    qint64 cFaambp = 0;
    if (anul >= 2008 || (anul == 2007 && luna >= 8)) {
        cFaambp = sume::RotunjitProcent(sumaCmr, pCci);
        if (cFaambp == 0 && sumaCmr != 0 && pCci != Currency())
            cFaambp = 1;
        a1.push_back({F("faambp"), sumaCmr});
        a1.push_back({F("c_faambp"), cFaambp});
    }
    RegulaConcedii regula;
    regula.faraColaboratori = Bifat(par, "ccifaracolaboratori") || Bifat(par, "sanatatefaracodcivil");
    regula.sanatateProfit = sanatateProfit;
    regula.salminim = salminim;
    regula.procentCciRaw = pCci.Raw();
    regula.luna = luna;
    regula.anul = anul;
    const BazaConcedii baza = BazaContributieConcedii(tot, regula);
    const qint64 fond = baza.totContri + cFaambp;
    a1.insert(a1.end(), {{F("tot_sal_br"), baza.totSalBr}, {F("tot_contri"), baza.totContri}, {F("fond_contr"), fond}});
    qint64 prestatii = 0;
    for (int g = 1; g <= 5; ++g) {
        const QString n = QString::number(g);
        a1.push_back({F("caz_g") + n, caz[size_t(g)]});
        a1.push_back({F("zi_pre_g") + n, ziPre[size_t(g)]});
        a1.push_back({F("zi_fn_g") + n, ziFn[size_t(g)]});
        a1.push_back({F("fn_g") + n, fn[size_t(g)]});
        prestatii += fn[size_t(g)];
    }
    const RecuperareFnuass rec = Recuperare(fond, prestatii, o.sumaAnterioara);
    a1.insert(a1.end(), {{F("tot_zi_pre"), totZiPre},
                         {F("tot_sum"), totSum},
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
    s.push_back(Inserare(F("cm1"), a1));

    RuleazaInTranzactie(s);
    return probleme;
}

}  // namespace declarations
