#pragma once
// Declaration 112 as a document: the values of a payroll or agreement row,
// the month's rates, the running totals of a run, and the rules that turn
// them into the insured persons' sections (A, B1 to B4, C, D) and the
// employer's sections. Nothing here reads the database: the generator feeds
// the rows in, the tests feed in rows of their own. The rules write into an
// element E: the generator's DocumentD112 or a QDomDocument.
#include "d112/DocumentD112.h"

#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace d112 {

// ---- values as the declaration writes them ----------------------------------

// A whole number: digits, a minus sign when negative.
QString Intreg(long long v);
// "dd.mm.yyyy".
QString Data(const QDate& d);
// The shortest decimal text of a fractional value, with a point; a whole
// value without decimals.
QString Real(double v);
// A database number read as a whole number: the nearest, a half to the even
// neighbour; empty text reads as 0.
long long IntregDinText(const QByteArray& text);
// A percent of the database ("0.850") in thousandths of a percent (850),
// exact; further decimals rounded.
long long MiimiDinText(const QByteArray& text);
// An exact decimal text rounded to two decimals, a final written 5 going
// up ("45.6750" -> "45.68"), as the shortest decimal text.
QString DouaZecimale(const QByteArray& text);
// The shortest decimal text of an exact decimal ("45.6750" -> "45.675").
QString ZecimaleScurte(const QByteArray& text);

// R(base x percent / 100) with the percent in thousandths: half a leu and
// more goes up (0.5 added, then truncated toward zero).
long long Procent(long long baza, long long miimi);
// R(a x b / c), exact; 0 when c is 0.
long long Proportie(long long a, long long b, long long c);

// ---- the month ----------------------------------------------------------------

struct Luna {
    int luna = 1;
    int anul = 2012;
    bool din2012() const { return anul >= 2012; }
    bool dinIulie2012() const { return (anul == 2012 && luna >= 7) || anul > 2012; }
    bool dinIulie2011() const { return (anul == 2011 && luna >= 7) || anul > 2011; }
    bool dinFebruarie2011() const { return (anul == 2011 && luna >= 2) || anul > 2011; }
};

// The rates and switches of the month's parametri row (the run's defaults
// where the row has none). Percents in thousandths.
struct Parametri {
    int zilelucratoare = 21;
    long long somajAngajator = 0, cassAngajator = 0, cassAngajat = 0, fambp = 0, cci = 0, garantare = 0;
    long long casAngajator = 0, casGrupa2 = 0, casGrupa1 = 0;
    long long salmediu = 1270;
    long long salminim = 390;
    bool participare = false;
    bool sanatateProfit = false;
    bool casLaCadou = false;
    bool indemnizatiiFaraFambp = false;
    bool contributiiLaDiurna = false;
    int tipsalarizare = 0;
    QString caen;
    QByteArray fambpText = "0";  // as stored, for tRisc
};

// ---- the rows -------------------------------------------------------------------

// One row of calcul_stat as the declaration reads it.
struct RandPlata {
    int idpers = 0, idsectie = 0, idcasaasigurari = 0;
    QString cnp, nume, prenume;
    QDate dataangajarii, dataplecarii;
    bool platestesomaj = false, platestecas = false, platestecass = false, plateste_cci = false;
    bool plateste_fambp = false, plateste_garantare = false;
    bool pensionar = false, efunctionarpublic = false, profesorconsultant = false;
    int tip_asigurat = 0, grupamunca = 3, tasca = 0, indcs = 0;
    long long zile_st = 0, scutireog6 = 0;
    long long salbrut = 0, ajutorunitate = 0, stimulente = 0, prima8 = 0, participarelaprofit = 0;
    long long tichete_cadou = 0, tichete_cadou_salariati = 0;
    long long suma_cma = 0, suma_cmr = 0, suma_cml = 0, suma_cmu = 0, suma_cmru = 0;
    long long plusbazacas = 0, baza_cas = 0, baza_somaj = 0, baza_sanatate = 0, norma_somaj = 0;
    long long cas = 0, cass = 0, somaj = 0, impozit = 0;
    long long diferentediurna = 0, ajutordeces = 0, bonus = 0;
    double orepezi = 0;
    long long orenorma = 0, orenormale = 0, orelucrate = 0, orestopproductie = 0, ore_invoire_retribuite = 0;
    double orenemotivate = 0;
    long long zileco = 0, zilecmu = 0, zilecmriscu = 0, zilenel = 0, zilecfs = 0, zile_crestere_copil = 0;
    long long zilecmbfunass = 0, zilecmfambp = 0, zlp = 0;
};

// One row of calcul_stat_dda.
struct RandConventie {
    QString cnp, nume, prenume;
    QDate dataangajarii;
    int idcasaasigurari = 0;
    int tip = 0;
    bool platestesomaj = false, platestesanatate = false, platestepensie = false;
    long long baza = 0, baza_sanatate = 0, somaj = 0, cass = 0, cas = 0, impozit = 0;
};

// One medical-leave certificate of the month.
struct Certificat {
    QString cod, serie, numar, seriei, numari, cnp_copil, loc_pres, codurgent, codcontag, nr_aviz;
    QDate data_acord, dela, panala;
    long long zilecmu = 0, zilecma = 0, nrzile = 0, sumacmu = 0, sumacma = 0, baza_calc = 0, zi_bz_calc = 0;
    QByteArray medie = "0";  // exact decimal text
};

// ---- the running totals of a run ------------------------------------------------

// Work groups: 0 group 1, 1 group 2, 2 other (normal conditions).
int Grupa(int grupamunca);

struct Categorie {
    long long numar = 0, nrzile = 0, zilecma = 0, sumacma = 0, zilecmu = 0, sumacmu = 0;
};

struct Totaluri {
    // Raised by the payroll persons.
    long long ajutorDecesNumar = 0, ajutorDecesTotal = 0;
    long long bazaSanatate = 0;
    std::array<long long, 3> bazaPensie{}, plusBazaCas{}, scutit{};
    long long bazaFaraFambp = 0;
    long long sumaCmr = 0, sumaCmru = 0, diferenteDiurna = 0, impozit = 0, cas = 0, cass = 0;
    long long bazaSomaj = 0, somaj = 0;
    long long bazaGarantare = 0;
    long long bazaSomajScutit = 0, bazaPensieScutit = 0;
    long long zileStSalMinim = 0;
    long long scutitTip3 = 0;
    long long zileCmSalMinim = 0;
    std::array<Categorie, 5> categorii{};
    // Agreements.
    std::array<long long, 7> convImpozit{}, convPensie{}, convSanatate{};  // by kind 1..6
    long long convImpozitTip1 = 0, convImpozitAlte = 0;
    long long convSomaj = 0, convPlatitoriSomaj = 0, convPensieTotal = 0, convBazaPensie = 0;
    // The second pass.
    long long B_cnp = 0, B_sanatate = 0, B_pensie = 0, B_brutSalarii = 0;
    // The employer's contributions.
    long long casAngajator = 0;
    long long bazaFambp = 0, fambp = 0, salMinimZileCm = 0;
    long long bazaCci = 0, cci = 0, cciCmr = 0;
    long long cassAngajator = 0, cassCmr = 0, cassCmru = 0;
    long long somajAngajator = 0, somajScutit = 0;
    long long garantare = 0;
    long long totalCertificate = 0, deductibilCertificate = 0, deRecuperat = 0, dePlata = 0;
    long long subventiiRecuperate = 0;
};

// ---- the insured persons ----------------------------------------------------------

// What a payroll row is declared with besides its own values.
struct Context {
    Luna luna;
    Parametri par;
    int tipSectie = 0;  // sectii.tip of the row's section, 0 when not found
    bool mai2011Didactic() const { return par.tipsalarizare == 1 && luna.luna == 5 && luna.anul == 2011; }
};

long long BazaPensie(const RandPlata& r, const Parametri& p);
long long BazaSanatate(const RandPlata& r, const Parametri& p);
long long BazaGarantarePensionar(const RandPlata& r, const Parametri& p);
long long OreBonus(const RandPlata& r, const Context& c);
// zile_st x salminim / zilelucratoare, rounded.
long long CotaZileSt(const RandPlata& r, const Parametri& p);

// The asigurat element of a new person of the payroll with its identity
// (idAsig, names, dates, casaSn when known, asigCI, asigSO).
struct Identitate {
    int idAsig = 0;
    // The person's names: those of the row that gives him his identity.
    QString nume, prenume;
    QString cnpAnt, numeAnt, prenAnt;  // empty when none
    QString casaSn;
    bool areCasa = false;
};
template <class E>
void ScrieIdentitate(E asigurat, const RandPlata& r, const Luna& l, const Identitate& id);
// "1" when the row pays unemployment for the declaration.
bool AsigSO(const RandPlata& r);

// The payroll totals every row raises (death aid, bases by work group, the
// taxes and contributions); the unemployment totals are the caller's.
void AdunaRand(const RandPlata& r, const Context& c, Totaluri& t);

// Section A of the row under the person's element.
template <class E>
void ScrieSectiuneaA(E asigurat, const RandPlata& r, const Context& c, Totaluri& t);
// A person declared in section A comes back: B1, B2 and B4 from the A
// values, the A element removed.
template <class E>
void ConvertesteA(E asigurat);
// Sections B1 to B4 of a row.
template <class E>
void ScrieSectiuneaB(E asigurat, const RandPlata& r, const Context& c, Totaluri& t);
// Section C of a row of insured type 19.
template <class E>
void ScrieSectiuneaC19(E asigurat, const RandPlata& r);
// One certificate of a section-B row: false (nothing written) when its code
// is passed over; a code that is no number is reported in `eroare`.
template <class E>
bool ScrieCertificat(E asigurat, const Certificat& cm, const Luna& l, Totaluri& t, QString& eroare);
// An agreement person: identity and section C.
template <class E>
void ScrieConventie(E asigurat, const RandConventie& r, const Luna& l, int idAsig,
                    const QString* casaSn, Totaluri& t);

// ---- the totals of the declaration --------------------------------------------------

// The second pass over the finished insured persons.
template <class E>
void ADouaTrecere(const E& radacina, Totaluri& t);

// What the employer's contributions need besides the totals.
struct DateAngajator {
    long long subventiiRecuperate = 0;  // the ten "rec" columns of cap2
    long long impozitZilieri = 0;       // a12
};
void Contributii(const Luna& l, const Parametri& p, const DateAngajator& a, Totaluri& t);

// An obligation amount of the month, by the code of its obligation.
struct SumaObligatie {
    QString rand;
    QString cod;
    long long datorat = 0;
    bool areDeductibil = false;
    long long deductibil = 0;
};
// The code of the declaration window's list for that row number; empty
// when the list has none.
QString CodObligatie(const QString& rand);
std::vector<SumaObligatie> SumeObligatii(const Luna& l, const DateAngajator& a, const Totaluri& t);

// ---- the employer ---------------------------------------------------------------------

struct RandD100 {
    QString cod;
    long long datorat = 0, deductibil = 0;
    bool valNul = false;
};
// The obligations (angajatorA); returns totalPlata_A.
template <class E>
long long ScrieObligatii(E angajator, const std::vector<RandD100>& randuri);

struct RandA12 {
    long long nrcazit = 0, nrppit = 0, tsumait = 0, sumait = 0, nrcaztt = 0, nrpptt = 0, tsumatt = 0, sumatt = 0;
    long long nrcazrt = 0, nrpprt = 0, tsumart = 0, sumart = 0, nrcazcc = 0, nrppcc = 0, tsumacc = 0, sumacc = 0;
};
// The ten pairs of cap2 in their order: recovered, refunded.
using RandCap2 = std::array<std::pair<long long, long long>, 10>;

struct PunctLucru {
    QString codfiscal;
    long long suma = 0;  // impozit + impozitzilieri
};

// angajatorB to angajatorE1 in their order.
template <class E>
void ScrieSectiuniAngajator(E angajator, const Totaluri& t, const RandA12& a12, const RandCap2& cap2);
// angajatorF1 and F2: the company's own work points' tax and the others'.
template <class E>
void ScriePuncteLucru(E angajator, long long sumaProprie, const std::vector<PunctLucru>& altele);

// tRisc: the accident-fund rate as text with a point.
QString TextRisc(const QByteArray& fambp);

// ---- the validator's lines --------------------------------------------------------------

// The line with "[idAsig =N]" named: "Eroare la " + names + " " + the line
// from its third character; other lines unchanged.
QString RescrieLinie(const QString& linie, const QHash<QString, QString>& numeDupaId);
// idAsig -> "numeAsig prenAsig" of the first asigurat of each number.
template <class E>
QHash<QString, QString> NumeAsigurati(const E& radacina);

}  // namespace d112
