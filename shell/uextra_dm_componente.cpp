/*
 * Builds the queries, tables and data sources of the shared data module and gives them their SQL
 * texts, table names and links. The constructor publishes the module through extra_dm, creates the
 * components on dm's connection and then attaches the event handlers; that order matters, because
 * the handlers are assigned to tables that must already exist. The longest texts, for the pay
 * sheet, the advance statements and the attendance sheet, are assembled from the constants and
 * helper functions placed before the constructor. Texts write the company's schema as :schema and
 * leave month, person and section as parameters. No dataset is opened here: that is left to the
 * users, who for some queries also finish or replace the text.
 */
#include "shell/uextra_dm.h"

#include "platform/core/Application.h"
#include "shell/ModulDate.h"
#include "shell/udm.h"

#include <QStringList>

// The constructor and the destructor maintain this pointer, so it is null until the module is
// built and again once it is destroyed. Code that may run at either end of the program has to test
// it first.
Textra_dm* extra_dm = nullptr;

namespace {

// The four deductions of an advance: the k-th of the deductions taken from
// the advance, in the order of their ids.
QString extraRetinereAvans(int k)
{
    // A deduction is found by how many advance deductions have a smaller id, so k counts from 1: k
    // = 3 looks for the one with exactly 2 before it and yields the alias r3, read as r3.v. With
    // fewer than k such deductions, or no row for the person, coalesce gives 0, so the
    // subtractions in the statements never turn null and the cross join never drops the person.
    // The fragment refers to p.id, so personal as p must stand before it in the from clause. The
    // first arg fills %1 and the second %2.
    return QStringLiteral(
               "  cross join lateral (select coalesce((select pr.suma from :schema.persoaneretineri as pr where "
               "pr.idpers = p.id and pr.luna = :luna_curenta and pr.anul = :anul_curent and pr.idretinere = "
               "(select r.id from :schema.retineri as r where r.dinavans = 't' and (select count(*) from "
               ":schema.retineri as r2 where r2.dinavans = 't' and r2.id < r.id) = %1) limit 1), 0) as v) as r%2")
        .arg(k - 1)
        .arg(k);
}

// The card share of the advance: what the person's bank rows of the month
// hold, all of them summed (a person paid into two banks has both parts).
const char* const kExtraCardAvans =
    "  cross join lateral (select coalesce((select sum(cont.sumaavans) from :schema.conturilabanci cont where "
    "cont.idpers=p.id and cont.luna=:luna_curenta and cont.anul=:anul_curent and cont.idbanca is not null), 0) "
    "as v) as cv";

// The advance deductions past the fourth, summed: the statements print
// them in one column of their own so that the cash part takes them all.
const char* const kExtraAlteRetineriAvans =
    "  cross join lateral (select coalesce((select sum(pr.suma) from :schema.persoaneretineri as pr where "
    "pr.idpers = p.id and pr.luna = :luna_curenta and pr.anul = :anul_curent and pr.idretinere in "
    "(select r.id from :schema.retineri as r where r.dinavans = 't' and (select count(*) from "
    ":schema.retineri as r2 where r2.dinavans = 't' and r2.id < r.id) >= 4)), 0) as v) as r5";

// Columns of a person's pay sheet, the stored months and the current one.
const char* const kExtraFisaStocata =
    "  nume, prenume, marca, functia, cnp, orelucrate, orenemotivate, oreinvoire, orenoapte,\n"
    "  orestopproductie, ziledelegatie, orenormale, orepezi, zileco, zilecmu, zilecmbfunass,\n"
    "  zilecmfambp, zileconeefectuat, zilecmriscu, zilecfs, zlp, tarifar, baza2009, seflucrat,\n"
    "  s.salbaza as salbazalucrat, s.sumaoresuplimentare as sumaoresuplim, sumanoapte, primabruta,\n"
    "  salariul13, sumastopproducetie, sumaco, suma_cmu, suma_cma, suma_cmr, drepturibrute,\n"
    "  s.spor1 as sporuri1, s.spor2 as sporuri2, sumaacord, diferente, numartichete,\n"
    "  participarelaprofit, primaneimpozabila, ajutordeces, ajutorunitate, diferentediurna, salbrut,\n"
    "  somaj, cas, cass, s.pensiiocupationale as pensieocupationala, venitnet, deducere, venitdebaza,\n"
    "  impozit, salnet, primaneta, salariul13net, avans, zi_avans, avansco, cardlichidare, cardavans,\n"
    "  cardavansco, cardprime, cardsalariul13, startco, sfarsitco, zilecmneplatit, zilecmfarasomaj,\n"
    "  oresup1, oresup2, retineri, 0 as drnete, restplata, salbaza, bazaco, s.idpers, idcasaasigurari,\n";
// Counterpart of kExtraFisaStocata for the computed month. The two selects are joined by union
// all, which pairs columns by position and not by name, so both lists must keep the same columns
// in the same order. The stored list renames some columns to the names used here (s.spor1 as
// sporuri1) and puts a constant 0 where this one reads drnete. A column added to one list alone
// makes the query fail, or shifts values under the wrong heading.
const char* const kExtraFisaCalculata =
    "  nume, prenume, marca, functia, cnp, orelucrate, orenemotivate, oreinvoire, orenoapte,\n"
    "  orestopproductie, ziledelegatie, orenormale, orepezi, zileco, zilecmu, zilecmbfunass,\n"
    "  zilecmfambp, zileconeefectuat, zilecmriscu, zilecfs, zlp, tarifar, baza2009, seflucrat,\n"
    "  salbazalucrat, sumaoresuplim, sumanoapte, primabruta, salariul13, sumastopproducetie, sumaco,\n"
    "  suma_cmu, suma_cma, suma_cmr, drepturibrute, sporuri1, sporuri2, sumaacord, diferente,\n"
    "  numartichete, participarelaprofit, primaneimpozabila, ajutordeces, ajutorunitate,\n"
    "  diferentediurna, salbrut, somaj, cas, cass, pensieocupationala, venitnet, deducere, venitdebaza,\n"
    "  impozit, salnet, primaneta, salariul13net, avans, zi_avans, avansco, cardlichidare, cardavans,\n"
    "  cardavansco, cardprime, cardsalariul13, startco, sfarsitco, zilecmneplatit, zilecmfarasomaj,\n"
    "  oresup1, oresup2, retineri, drnete, restplata, salbaza, bazaco, idpers, idcasaasigurari,\n";
// Appended to both lists, so a column added here lands at the same position in both halves of the
// union. It must then exist in the result of calcul_stat too, and in only one of salarizare and
// personal, as the names carry no table prefix. The closing comma is needed: sumacursuriacordata
// follows directly.
const char* const kExtraFisaComune =
    "  pensionar, efunctionarpublic, platestesomaj, platestecas, platestecass, platesteimpozit,\n"
    "  arefunctiedebaza, tipcadru, integrare, dataangajarii, dataplecarii, zilenel, grupamunca,\n"
    "  cassperantd, cassperantv, handicapat, idsectie, suma_cmru, oresd, sumaoresd, stimulente,\n"
    "  stimulente_somaj, stimulente_cas, stimulente_sanatate, stimulente_impozit, stimulente_nete,\n"
    "  penalizari_procent, penalizari_suma, indcs, debit_impozit, prima_somaj, prima_cas,\n"
    "  prima_sanatate, prima_impozit, primavacanta, primavacantaacordata, zile_cml, suma_cml, oreplora,\n"
    "  sumaplora, orecumul, sumacumul, oregarda1, oregarda2, sumagarda1, sumagarda2, sumacercetare,\n"
    "  oremasterat, sumamasterat, orepsiho, sumapsiho, venituriproprii, indprofconsultanti,\n"
    "  valoarecuponpensie, prima8, prima10, sumacursuri, profesorconsultant, sumacercetareacordata,\n";

QString extraTextFisa()
{
    // The stored half leaves out the current month because the second half computes it; without
    // that condition the month would appear twice, as union all removes no duplicates. A month is
    // represented by its 12th day when compared with the limits: with d1 = 1 March and d2 = 30
    // June the stored months March to June qualify, while d1 = 15 March drops March, since 12
    // March lies before it. The computed row is compared with d2 alone. The final order by sorts
    // the whole union, using the column names of the first select.
    return QStringLiteral("select\n") + QString::fromLatin1(kExtraFisaStocata) + QString::fromLatin1(kExtraFisaComune) +
           QStringLiteral("  sumacursuriacordata, s.luna, s.anul\n"
                          "from :schema.salarizare as s inner join :schema.personal as p on s.idpers = p.id\n"
                          "where s.idpers = :idpers and not (s.luna = :luna_curenta and s.anul = :anul_curent)\n"
                          "  and make_date(s.anul, s.luna, 12) between :d1 and :d2\n"
                          "union all\n"
                          "select\n") +
           QString::fromLatin1(kExtraFisaCalculata) + QString::fromLatin1(kExtraFisaComune) +
           QStringLiteral("  sumacursuriacordata, :luna_curenta as luna, :anul_curent as anul\n"
                          "from :schema.calcul_stat(-1,:luna_curenta,:anul_curent,:idpers,0,1)\n"
                          "where make_date(:anul_curent,:luna_curenta,12) <= :d2\n"
                          "order by anul, luna");
}

// The attendance sheet for printing: per day the value, or the code when
// the code is one of those the sheet prints (as the code catalogue spells
// them: unpaid time off is "IN").
QString extraTextPrezenta()
{
    // Two sets of columns are collected: the plain values minute_1 to minute_31, and the printable
    // cells c1 to c31. Both stay in the result, so the sheet can print the cell while the number
    // remains available.
    QStringList zile;
    QStringList coduri;
    // The table has 31 day columns whatever the month, so 31 are requested even for a shorter one.
    for (int d = 1; d <= 31; ++d) {
        zile << QStringLiteral("minute_%1").arg(d);
        // A single arg call replaces every %1 in the text, so all the names get the same day. For
        // day 5, causal_5 = 'CO' prints CO, causal_5 = 'LUC' with minute_5 = 8 prints 8, and an
        // empty or null code prints nothing, whatever the value. The cast is required because the
        // branches of a case must share one type and the others are text. A code missing from the
        // list prints as its number, so a new printable code has to be added here.
        coduri << QStringLiteral("  (case when coalesce(causal_%1,'') = '' then '' when causal_%1 in "
                                 "('CO','IR','IN','CC','MT','BO','AM','LI','NL','S','D','SL','ST','N','CFS') "
                                 "then causal_%1 else cast(minute_%1 as varchar) end) as c%1,")
                      .arg(d);
    }
    // The join puts no comma after the last minute column, so one is added by hand, while each
    // cell expression brings its own and the last leads straight into noapte. The subselect on
    // marca keeps only people who now belong to a section with tip above 0; a sheet row whose
    // marca is no longer in personal is left out.
    return QStringLiteral("select nume, prenume, marca, functia,\n  ") + zile.join(QStringLiteral(", ")) +
           QStringLiteral(",\n") + coduri.join(u'\n') +
           QStringLiteral("\n  noapte, invoire_neretribuita, invoire_retribuita, suplim1, oresd, suplim2, orenel, "
                          "orenemotivate, suplimneplatite,\n"
                          "  stopproductie, total_lucrate, total_lucrate_norma, co, cc, bo, lehuzie, total_nelucrate\n"
                          "from  :schema.prezenta  as prez where idsect=:id_sectie and luna=:luna_curenta and "
                          "anul=:anul_curent and prez.marca in (select marca from :schema.personal as pe where "
                          "pe.idsectie in (select id from :schema.sectii as se where se.tip > 0))\n"
                          "order by functia,nume,prenume");
}

}  // namespace

// Without an owner given, the module belongs to Application. The connection is read from dm while
// the components are created, so dm and its db must exist by then; the assertion tests this in
// debug builds.
Textra_dm::Textra_dm(TComponent* owner)
    : TComponent(owner ? owner : static_cast<TComponent*>(Application), QStringLiteral("extra_dm"))
{
    // Every dataset runs on dm's connection, so dm comes first.
    Q_ASSERT_X(dm && dm->db, "Textra_dm", "dm must be created before extra_dm");
    // From here on the global points to this object, although its component pointers have no
    // values until the next call returns. Code reached during that call must not use them through
    // extra_dm.
    extra_dm = this;
    // Has to run before LeagaEvenimente, which writes handlers into tConcedii, tCentreCost and
    // tPrezenta and would otherwise go through pointers not yet set.
    CreeazaComponente();
    LeagaEvenimente();
}

Textra_dm::~Textra_dm()
{
    // The constructor overwrites the global unconditionally, so the test matters if a later
    // instance has taken it over: destroying the earlier one must not clear the pointer to the one
    // still in use.
    if (extra_dm == this)
        extra_dm = nullptr;
}

// Each component pointer declared in the class gets its value here. The header gives them no
// initial value, so a member added there but not created here would hold an undefined address.
// Within the function, a dataset must come before the data source or update object that is tied to
// it.
void Textra_dm::CreeazaComponente()
{
    // The helper carries the owner and the connection for the components made through it. The
    // short lambdas below capture it by reference, which holds because none of them outlives this
    // function.
    const ConstructorModul m(this, dm->db);
    auto query = [&m](const char* nume, int tag, const QString& text) { return m.query(nume, tag, text); };
    auto tabel = [&m](const char* nume, const char* numeTabel, int tag, const char* sortare) {
        return m.tabel(nume, numeTabel, tag, sortare);
    };
    auto sursa = [&m](const char* nume, TDataSet* ds) { return m.sursa(nume, ds); };
    auto S = [](const char* text) { return QString::fromUtf8(text); };

    // ---- over the calculation functions of the company ----
    qCalcul = query("qCalcul", 1, S("select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,:ordonare,1) "));
    // The payroll sheet of a large section, printed or written as PDF, never
    // holds the whole statement.
    qCalcul->BlockRows = 1000;
    // The same call as qCalcul except for the last argument, 0 here and 1 there. A change to the
    // function's signature has to be made in both, and in qCalculPersoana, qCalculCumulat and the
    // pay sheet text, which call calcul_stat as well.
    qCalculSeparat = query("qCalculSeparat", 1,
        S("select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,:ordonare,0) "));
    // Used by CalculPersoana, which sets only :idpers, so the month and year must already have
    // been filled in when it is called. The person goes in the fourth argument, where qCalcul
    // passes 0, and -1 stands in the section's place. CalculPersoana stores the row under the
    // column names the function returns, so renaming one there makes reads of the old name give 0
    // or false.
    qCalculPersoana = query("qCalculPersoana", 1,
        S("select * from :schema.calcul_stat(-1,:luna_curenta,:anul_curent,:idpers,0,1) "));
    // The sums come first, so a read by name finds them and not the columns
    // of the row that gives the person's other data: the one with the
    // longest daily norm; of equal norms his base contract, then the card
    // made first (a card has one row in a month), so that retyping a name
    // never moves him to another row. Persons of one name come by code. A
    // person's rows are joined by his code's file form, which the caller
    // gives for each row (:idpers, :cnp, the codes checked); a row it does
    // not name keys by its id, a person of his own.
    qCalculCumulat = query("qCalculCumulat", 1, Linii({
        "with c as (select c.*, coalesce(k.cnp, '#' || c.idpers) as cnp_persoana",
        "      from :schema.calcul_stat(0,:luna_curenta,:anul_curent,0,0,0) as c left join "
        "unnest(cast(:idpers as integer[]), cast(:cnp as text[])) as k(idpers, cnp) on k.idpers = c.idpers",
        "      where c.platestecas='t')",
        "select s.*, f.*",
        "from (select cnp_persoana as cnp_suma, sum(salbrut) as salbrut, sum(suma_cma) as suma_cma, sum(suma_cmr) as "
        "suma_cmr, sum(participarelaprofit) as participarelaprofit, sum(somaj) as somaj, sum(ajutordeces) as "
        "ajutordeces, sum(cas) as cas, sum(zilecmu) as zilecmu, sum(zilecmbfunass) as zilecmbfunass, sum(zilecmfambp) "
        "as zilecmfambp, sum(zilecmriscu) as zilecmriscu, sum(suma_cmu) as suma_cmu, sum(suma_cmru) as suma_cmru, "
        "sum(plusbazacas) as plusbazacas",
        "      from c group by cnp_persoana) as s",
        "inner join (select distinct on (cnp_persoana) c.*, (case when c.arefunctiedebaza then c.orepezi else 0 end) "
        "as ore",
        "      from c order by cnp_persoana, orepezi desc, arefunctiedebaza is true desc, idpers) as f "
        "on f.cnp_persoana = s.cnp_suma",
        "order by f.nume, f.prenume, f.cnp_persoana"}));
    qCalcul_mediecocm = query("qCalcul_mediecocm", 1,
        S("select * from :schema.calcul_mediecocm(:idpers,:luna_curenta,:anul_curent);"));
    qSporuri = query("qSporuri", 1,
        S("select * from :schema.calcul_sporuri(:idpers,:luna_curenta,:anul_curent,:orelucrate,:orepezi,:tarifar,"
          ":tipcadru,:sumaacord);"));
    qRetineri = query("qRetineri", 1,
        S("select * from :schema.calcul_retineri(:idpers,:luna_curenta,:anul_curent,:net,:tarifar,:salbaza,:salbrut,"
          ":salnet,0,true,false);"));
    // Differs from qRetineri only in the last argument, true instead of false. Both take the same
    // eight parameters, so the code that fills one can fill the other.
    qRetineriAvans = query("qRetineriAvans", 1,
        S("select * from :schema.calcul_retineri(:idpers,:luna_curenta,:anul_curent,:net,:tarifar,:salbaza,:salbrut,"
          ":salnet,0,true,true);"));
    qCentralizator = query("qCentralizator", 1,
        S("select * from :schema.calcul_centralizator(:luna_curenta,:anul_curent,:functie,0);"));
    qDesfasuratorSporuri = query("qDesfasuratorSporuri", 1,
        S("select * from :schema.calcul_desfasurator_sporuri(:luna_curenta,:anul_curent,:functie);"));
    qBorderouRetinere = query("qBorderouRetinere", 1,
        S("select * from :schema.calcul_borderou_retinere(:luna_curenta,:anul_curent, :idretinere, :functie, "
          ":proportie);"));
    // The condition drops people whose stimulente is 0, and also those where it is null, since a
    // comparison with null is not true. The filter on prima in qStatPrime works the same way.
    qStatStimulente = query("qStatStimulente", 1,
        S("select * from :schema.calcul_stat_stimulente(:idsectie,:luna_curenta,:anul_curent) where stimulente >0;"));
    qCentralizatorStimulente = query("qCentralizatorStimulente", 1,
        S("select * from :schema.calcul_centralizator_stimulente(:luna_curenta,:anul_curent);"));
    qCentralizatorPrime = query("qCentralizatorPrime", 1,
        S("select * from :schema.calcul_centralizator_prime(:luna_curenta,:anul_curent,0,0,0);"));
    qStatPrime = query("qStatPrime", 1, Linii({
        "select * from :schema.calcul_stat_suma(:idsectie,:luna_curenta,:anul_curent,0,0,0,0,0)",
        "where (prima > 0)"}));
    qStat_Sal13 = query("qStat_Sal13", 1,
        S("select * from :schema.calcul_stat_sal13(:idsectie,:luna_curenta,:anul_curent); "));
    // :anul and :anul_curent are two separate parameters: the first is the year passed for the
    // check, the second goes with :luna_curenta. Setting one leaves the other as it was.
    Validare_sal13 = query("Validare_sal13", 1,
        S("select * from :schema.validare_sal13(:anul,:procent,:luna_curenta,:anul_curent,:ind) "));
    qCentralizator_sal13 = query("qCentralizator_sal13", 1,
        S("select * from :schema.calcul_centralizator_sal13(:luna_curenta,:anul_curent); "));
    // An inner join written with a comma: a row whose idsectie matches no section disappears from
    // the result. Both sides are selected whole, with the calculation first, so a name present in
    // both is found in the calculation's columns when read by name.
    qCalculStatMedicale = query("qCalculStatMedicale", 1, Linii({
        " select * from :schema.calcul_stat_medicale(:luna_curenta,:anul_curent)  as st,:schema.sectii as s",
        " where s.id=st.idsectie"}));
    qCentralizatorUMF = query("qCentralizatorUMF", 1,
        S("select * from :schema.calcul_centralizator_UMF(:luna_curenta,:anul_curent) where idpers = :id_punctlucru;"));
    qCalculTotalSporuri = query("qCalculTotalSporuri", 1,
        S("select * from :schema.calcul_total_sporuri(:luna_curenta,:anul_curent,:tip,:punctlucru); "));
    qCalculTotalRetineri = query("qCalculTotalRetineri", 1,
        S("select * from :schema.calcul_total_retineri(:luna_curenta,:anul_curent,:tip,:punctlucru) order by "
          "denumirespor; "));
    qRecapitulatie = query("qRecapitulatie", 1,
        S("select * from :schema.calcul_recapitulatie(:luna_curenta,:anul_curent,:idsursa,:tipsursa) ;"));
    // A person's pay sheet: the stored months between d1 and d2, then the
    // current month as the payroll computes it.
    qSalarizare = query("qSalarizare", 1, extraTextFisa());

    // ---- on the company tables ----
    // Callers switch the order by replacing the first "p.nume", so no other
    // one may come before the order by.
    qrAvans = query("qrAvans", 1,
        S("select nume, prenume, marca, tarifar, functia, s.avans, cv.v as cardavans,\n"
          "  r1.v as ret1, r2.v as ret2, r3.v as ret3, r4.v as ret4, r5.v as ret5,\n"
          "  s.avans - r1.v - r2.v - r3.v - r4.v - r5.v - cv.v as numerar,\n"
          "  sum(case when s.avans - r1.v - r2.v - r3.v - r4.v - r5.v < 0 or cv.v < 0 then 1 else 0 end) over () as nr\n"
          "from :schema.personal as p inner join :schema.salarizare as s on s.idpers = p.id\n") +
            S(kExtraCardAvans) + u'\n' + extraRetinereAvans(1) + u'\n' + extraRetinereAvans(2) + u'\n' +
            extraRetinereAvans(3) + u'\n' + extraRetinereAvans(4) + u'\n' + S(kExtraAlteRetineriAvans) + u'\n' +
            S("where p.idsectie = :idsectie and s.luna = :luna_curenta and s.anul = :anul_curent and s.avans > :cat\n"
              "order by p.nume"));
    // One row per person, not per section: nothing is summed here, and the order by se.id only
    // keeps a section's people together for whoever adds them up. An advance of 1000 with
    // deductions of 100 and 50 and 600 on the card gives numerar = 1000 - 100 - 50 - 600 = 250.
    // Unlike qrAvans there is no lower limit on the advance, so people without one appear too. A
    // section with nobody on the month's payroll gives no row.
    qrCentralizatorAvans = query("qrCentralizatorAvans", 1,
        S("select se.denumire, se.id as idsectie, s.avans, cv.v as cardavans,\n"
          "  r1.v as ret1, r2.v as ret2, r3.v as ret3, r4.v as ret4, r5.v as ret5,\n"
          "  s.avans - r1.v - r2.v - r3.v - r4.v - r5.v - cv.v as numerar\n"
          "from :schema.sectii as se inner join :schema.personal as p on p.idsectie = se.id\n"
          "  inner join :schema.salarizare as s on s.idpers = p.id and s.luna = :luna_curenta and s.anul = "
          ":anul_curent\n") +
            S(kExtraCardAvans) + u'\n' + extraRetinereAvans(1) + u'\n' + extraRetinereAvans(2) + u'\n' +
            extraRetinereAvans(3) + u'\n' + extraRetinereAvans(4) + u'\n' + S(kExtraAlteRetineriAvans) + u'\n' +
            S("where se.tip > 0\norder by se.id"));
    // Both tables have an id column and both are selected whole. As personal comes first, a read
    // of id by name finds the person's; swapping the tables would change what such a read returns.
    qruAvans = query("qruAvans", 1,
        S("select * from :schema.personal as p, :schema.salarizare as s where (s.idpers = p.id and p.id = :idpers and "
          "s.luna = :luna_curenta and s.anul = :anul_curent)"));
    // Open-ended: its users add the day condition, the closing parenthesis
    // and the order.
    qrAvansCo = query("qrAvansCo", 1, Linii({
        "select nume,prenume,functia,avansco,coalesce((select sum(cont.avansco) from :schema.conturilabanci cont "
        "where cont.idpers=p.id and cont.luna=:luna_curenta and cont.anul=:anul_curent and cont.idbanca is not null), 0) "
        "as cardavansco,",
        "(zileco + null2numeric((select zileco from "
        ":schema.salarizare where idpers=p.id and luna=:luna and anul=:anul))) as zileco",
        "from :schema.personal as p, :schema.salarizare  as sal where (sal.idpers = p.id and sal.luna = :luna_curenta "
        "and sal.anul =:anul_curent and sal.avansco > 0"}));
    // The parenthesis opened after where is still open at this point, so the query cannot be
    // opened until a user has completed it. Besides the current month it needs :luna and :anul,
    // which name another month whose zileco is added to the current one's.
    qrAvansCo->SQL.Add(QString());
    qTextStat = query("qTextStat", 1, Linii({
        "select * from :schema.responsabili as r ,  :schema.personal  as p",
        "where r.idpers = p.id  and r.declaratie = :d"}));
    qCoasigurati = query("qCoasigurati", 1,
        S("select * from :schema.coasigurati as c where c.idpers = :idpers order by c.nume"));
    qConcediiMedicale = query("qConcediiMedicale", 1,
        S("select * from :schema.concediimedicale as cm where (cm.idpers = :idpers and cm.luna = :luna_curenta and "
          "cm.anul = :anul_curent and cm.dinaltaluna = 'f')"));
    // There is no condition on the month, so this returns all of a person's stored months in the
    // year, up to twelve rows. Without an order by their sequence is not defined; a reader must go
    // by the luna column and not by position.
    qSelSalarizare = query("qSelSalarizare", 0, Linii({
        "select * from :schema.salarizare   as s",
        "where (s.idpers = :id  and s.anul = :an)"}));
    // Its users always write their own text; this one shows its shape.
    qListaTichete = query("qListaTichete", 1, Linii({
        "select nume,(select zilelucratoare from :schema.parametri where luna=:luna_curenta and anul=:anul_curent) as "
        "lucr, cast((orelucrate/orepezi)  as integer)as luc,prenume,numartichete ,nrtichete_avans,functia,sal.id as "
        "idsal from :schema.personal as pers, :schema.salarizare as sal",
        "where (pers.idsectie = :idsectie and sal.idpers = pers.id and sal.luna = :luna_curenta and sal.anul = "
        ":anul_curent and numartichete > 0)",
        "order by",
        "pers.nume,pers.prenume"}));
    qNoteContabile = query("qNoteContabile", 1, Linii({
        "select * from :schema.note_cont as note, :schema.obligatii as obl",
        "\twhere note.id_oblig = obl.id",
        "order by id_oblig"}));
    // Here the alias note is the table note, while in qNoteContabile the same alias stands for
    // note_cont, so conditions cannot be copied from one text to the other. The composed denumire
    // is placed first so that a read by name meets it before the plain one in note.*: a denumire
    // of "Depozit" with cod "12" reads "Depozit - 12". If either part is null, the whole text is
    // null.
    qNoteContabileDefalcate = query("qNoteContabileDefalcate", 1, Linii({
        "select note.denumire||' - '||note.cod as denumire, note_cont.*,  obl.*, note.* from :schema.note_cont as "
        "note_cont, :schema.obligatii as obl, :schema.note as note",
        "\twhere note_cont.id_oblig = obl.id and note_cont.id_sectie = note.id",
        "order by id_sectie,id_oblig"}));
    // Counts only people in sections with tip above 0, the same limit the attendance sheet and the
    // advance summary use. An aggregate without group by returns one row even when nobody matches,
    // so n can be read without testing for an empty result.
    qNr = query("qNr", 1, Linii({
        "select count(*)  as n from :schema.personal as p inner join :schema.sectii as s",
        "on p.idsectie = s.id",
        "where (s.tip>0)"}));
    // Its users always write their own text; this one shows its shape.
    qTransferaLaBanca = query("qTransferaLaBanca", 1, Linii({
        "select (p.nume || ' ' || p.prenume ) as nume, p.cnp as cnp, p.marca, c.sumaavans, c.sumaprima, c.sumasal13, "
        "c.sumalichidare, c.sumastimulent, c.simbol as cont",
        "from :schema.personal as p, :schema.conturilabanci as c",
        "where c.idpers = p.id and c.luna = :luna and c.anul = :anul and c.idbanca = :id",
        "order by p.nume"}));
    qPersonalRecrutat = query("qPersonalRecrutat", 1,
        S("select * from :schema.personal_recrutat as pr order by pr.id"));
    qCumulsialtele = query("qCumulsialtele", 1,
        S("select * from :schema.cumulsialtele as ca where ca.luna = :luna_curenta and ca.anul = :anul_curent and "
          "ca.idpers = :idpers and ca.tip = :tip"));
    qPrezenta = query("qPrezenta", 1, extraTextPrezenta());
    // Takes the deductions with dinavans = 'f', while the advance statements number those with
    // 't', so a deduction shows up on one side only.
    qRetineriLichidare = query("qRetineriLichidare", 1,
        S("select * from :schema.retineri as re where re.dinavans = 'f' order by re.prioritate"));
    qCompartimente = query("qCompartimente", 1,
        S("select * from :schema.compartimente as co where co.idsectie = :idsectie"));
    // Second step after qCompartimente: the id of the chosen row there is the :idcompartiment
    // here. Nothing in this function links the two, so :idcompartiment has to be set and the query
    // reopened when the compartment changes.
    qFormatii = query("qFormatii", 1,
        S("select * from :schema.formatii as fo where fo.idcompartiment = :idcompartiment"));
    // One empty line: its users put in the statements that create and drop
    // the work tables; the binding opens it as it is (an empty result).
    qConcedii = query("qConcedii", 0, QString());
    qConcedii->SQL.Add(QString());

    // ---- tables ----
    tCap1 = tabel("tCap1", ":schema.cap1", 0, "");
    tCap2 = tabel("tCap2", ":schema.cap2", 0, "");
    ta11 = tabel("ta11", ":schema.a11", 0, "");
    ta12 = tabel("ta12", ":schema.a12", 0, "");
    ta3a = tabel("ta3a", ":schema.a3a", 0, "");
    ta3b = tabel("ta3b", ":schema.a3b", 0, "");
    ta3c = tabel("ta3c", ":schema.a3c", 0, "");
    tcm1 = tabel("tcm1", ":schema.cm1", 0, "");
    tcm2 = tabel("tcm2", ":schema.cm2", 0, "");
    top = tabel("top", ":schema.opsanatate", 0, "");
    // Sorted by name, whereas the printed sheet from qPrezenta sorts by functia first, so the two
    // list people in different orders. LeagaEvenimente attaches tPrezentaAfterPost to this table,
    // so a Post on it may start RecalculeazaPrezenta, which posts to the same row again.
    tPrezenta = tabel("tPrezenta", ":schema.prezenta", 2, "nume;prenume");
    // The attendance screen saves the whole row.
    tPrezenta->UpdateAllColumns = true;
    tCausale = tabel("tCausale", ":schema.causale", 2, "denumire");
    tCentreCost = tabel("tCentreCost", ":schema.centre_cost", 0, "denumire");
    tRepartizare_centre = tabel("tRepartizare_centre", ":schema.repartizare_centre", 2, "");
    tAsigurata = tabel("tAsigurata", ":schema.asigurata", 2, "");
    tAsiguratb = tabel("tAsiguratb", ":schema.asiguratb", 2, "");
    tAsiguratc = tabel("tAsiguratc", ":schema.asiguratc", 2, "");
    tAsiguratd = tabel("tAsiguratd", ":schema.asiguratd", 2, "");
    // Work tables whose names their users set at run time.
    tConcedii = tabel("tConcedii", "", 0, "");
    tFF = tabel("tFF", "", 1, "");
    tDec210 = tabel("tDec210", "", 0, "");
    Tabela = tabel("Tabela", "", 2, "");

    // ---- dBase tables ----
    tMindbf = new TDbfTable(this, QStringLiteral("tMindbf"));
    tMindbf->TableName = QStringLiteral("min.dbf");
    tViramente = new TDbfTable(this, QStringLiteral("tViramente"));
    // The folder is fixed only for this table; tMindbf has none until its user sets DatabaseName,
    // so it must not be opened before that.
    tViramente->DatabaseName = QStringLiteral("Data");
    tViramente->TableName = QStringLiteral("viramente.dbf");

    // ---- update object: a certificate's rectification only ----
    uqConcediiMedicale = new TZUpdateSQL(this, QStringLiteral("uqConcediiMedicale"));
    // Only rectificare and tipm are written back; an edit to any other field of the certificate
    // does not reach the database through this statement. :OLD_id is the id as it was read, so the
    // update still finds its row if the id field was changed in memory. No insert or delete text
    // is given here.
    uqConcediiMedicale->ModifySQL.SetText(Linii({
        "update :schema.concediimedicale set",
        "        rectificare = :rectificare,",
        "        tipm = :tipm",
        "where",
        "  id = :OLD_id;"}));
    // The query must keep selecting id, rectificare and tipm, because the update statement takes
    // its parameters from the fields of the current row.
    qConcediiMedicale->SetUpdateObject(uqConcediiMedicale);

    // ---- data sources ----
    sCap1 = sursa("sCap1", tCap1);
    // Each source receives the dataset's pointer as it is at the moment of the call, which is why
    // this block comes last. Replacing a dataset object later would leave its source tied to the
    // old one.
    sCap2 = sursa("sCap2", tCap2);
    sa11 = sursa("sa11", ta11);
    sa12 = sursa("sa12", ta12);
    sa3a = sursa("sa3a", ta3a);
    sa3b = sursa("sa3b", ta3b);
    sa3c = sursa("sa3c", ta3c);
    scm1 = sursa("scm1", tcm1);
    scm2 = sursa("scm2", tcm2);
    sop = sursa("sop", top);
    sPrezenta = sursa("sPrezenta", tPrezenta);
    sCausale = sursa("sCausale", tCausale);
    sCentreCost = sursa("sCentreCost", tCentreCost);
    sRepartizare_centre = sursa("sRepartizare_centre", tRepartizare_centre);
    sAsigurata = sursa("sAsigurata", tAsigurata);
    sAsiguratb = sursa("sAsiguratb", tAsiguratb);
    sAsiguratc = sursa("sAsiguratc", tAsiguratc);
    sAsiguratd = sursa("sAsiguratd", tAsiguratd);
    // Whatever work table is set behind tConcedii must have the day counters zileco1 to zileco12
    // and the five similar series: on each insert tConcediiAfterInsert sets 6 x 12 = 72 fields to
    // 0 by name.
    sConcedii = sursa("sConcedii", tConcedii);
    sFF = sursa("sFF", tFF);
    sTextStat = sursa("sTextStat", qTextStat);
    sqCoasigurati = sursa("sqCoasigurati", qCoasigurati);
    sqConcediiMedicae = sursa("sqConcediiMedicae", qConcediiMedicale);
    sqCumulsialtele = sursa("sqCumulsialtele", qCumulsialtele);
    sqCompartimente = sursa("sqCompartimente", qCompartimente);
    sqFormati = sursa("sqFormati", qFormatii);
}
