-- The payroll calculation of one company schema: the rules of the pay, each
-- written once in a small function of its own, the allowance and deduction
-- lines of a month, and calcul_stat, the month's payroll statement. db/calcul.md
-- states every rule with its formula.
--
-- ":schema" stands for the company's schema, as in the tables script; every
-- table is named with it, so that another schema's functions, called as
-- "other.calcul_stat(...)", read that schema's tables. The script only
-- creates or replaces functions (those whose result columns may change are
-- dropped first): it runs again over a schema that has them.
-- Money is exact: numeric throughout, amounts rounded to whole lei by
-- rotunjire alone.

-- ---------------------------------------------------------------------------
-- The rules
-- ---------------------------------------------------------------------------

-- R(x): half a leu and more goes up, less goes down (floor(x + 0.5), also for
-- negative amounts).
CREATE OR REPLACE FUNCTION :schema.rotunjire(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN floor(x + 0.5);

-- The part of a monthly amount that falls to some hours of a norm, unrounded;
-- nothing when there is no norm.
CREATE OR REPLACE FUNCTION :schema.proportie(valoare numeric, ore numeric, norma numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN norma > 0 THEN valoare * ore / norma ELSE 0 END;

-- A contribution or a tax: R(base x percent / 100).
CREATE OR REPLACE FUNCTION :schema.contributie(baza numeric, procent numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN :schema.rotunjire(baza * procent * 0.01);

-- The pension base of an employee is capped at five average gross wages.
CREATE OR REPLACE FUNCTION :schema.plafon_cas(baza numeric, salmediu numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN least(baza, 5 * salmediu);

-- The personal deduction of the main job, in whole lei: the base deduction
-- and 100 lei for each dependant (four at most); above 1,000 lei of gross it
-- falls in a straight line to nothing at 3,000, raised to the next 10 lei; it
-- never exceeds the net income. Another job gets none.
CREATE OR REPLACE FUNCTION :schema.deducere_personala(functiedebaza boolean, deducerebaza numeric, persoane bigint,
                                                      venitbrut numeric, venitnet numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
    WHEN NOT functiedebaza THEN 0
    ELSE greatest(0, least(venitnet,
        CASE
            WHEN venitbrut <= 1000 THEN ceil(deducerebaza + 100 * least(persoane, 4))
            WHEN venitbrut >= 3000 THEN 0
            ELSE ceil((deducerebaza + 100 * least(persoane, 4)) * (3000 - venitbrut) * 0.00005) * 10
        END))
END;

-- The taxable base: the net income less the deduction (not below nothing),
-- plus the value of the meal tickets.
CREATE OR REPLACE FUNCTION :schema.venit_baza(venitnet numeric, deducere numeric, tichete numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN greatest(venitnet - deducere, 0) + tichete;

-- The income tax of a month: the tax debt carried into the month and the tax
-- on the taxable base.
CREATE OR REPLACE FUNCTION :schema.impozit_salariu(venitbaza numeric, procent numeric, debit numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN debit + :schema.contributie(venitbaza, procent);

-- The monthly value of an allowance line: the percent of its base, or its
-- amount when it has no percent.
CREATE OR REPLACE FUNCTION :schema.spor_valoare(procent numeric, suma numeric, baza numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN procent <> 0 THEN baza * procent * 0.01 ELSE suma END;

-- The base of an allowance line from its parts: so many tariffs, so many
-- December 2009 bases and so many lei.
CREATE OR REPLACE FUNCTION :schema.spor_baza(baza_tarifar numeric, baza_2009 numeric, baza_fixa numeric,
                                             tarifar numeric, baza2009 numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN baza_tarifar * tarifar + baza_2009 * baza2009 + baza_fixa;

-- An allowance line's amount for the whole month: a line on its own number
-- of hours counts those hours, any other its monthly value.
CREATE OR REPLACE FUNCTION :schema.spor_luna(modcalcul integer, valoare numeric, nrore numeric, norma numeric)
    RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN :schema.rotunjire(CASE WHEN modcalcul = 1 THEN :schema.proportie(valoare, nrore, norma) ELSE valoare END);

-- What an allowance line pays in the month: a fixed sum (mode 2) whole, one
-- computed on its own number of hours (mode 1) for those hours, any other for
-- the hours worked, each against the month's norm.
CREATE OR REPLACE FUNCTION :schema.spor_suma(modcalcul integer, valoare numeric, nrore numeric, ore numeric,
                                             norma numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN modcalcul IN (1, 2) THEN :schema.spor_luna(modcalcul, valoare, nrore, norma)
            ELSE :schema.rotunjire(:schema.proportie(valoare, ore, norma)) END;

-- What a deduction line asks for: the percent of its base when the deduction
-- is in percent (or the line has no amount), else the line's amount.
CREATE OR REPLACE FUNCTION :schema.retinere_suma(einprocent boolean, procent numeric, suma numeric, baza numeric)
    RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN einprocent OR suma = 0 THEN :schema.contributie(baza, procent) ELSE suma END;

-- What a percent of a deduction applies to: the tariff (0), the base salary
-- (1), the gross (2) or the net salary (any other).
CREATE OR REPLACE FUNCTION :schema.retinere_baza(seaplicala integer, tarifar numeric, salbaza numeric,
                                                 salbrut numeric, salnet numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE seaplicala WHEN 0 THEN tarifar WHEN 1 THEN salbaza WHEN 2 THEN salbrut ELSE salnet END;

-- What a line takes: a net right all it asks; a deduction what it asks while
-- the net left after the deductions before it lasts, never below nothing.
CREATE OR REPLACE FUNCTION :schema.retinere_luata(dreptnet boolean, suma numeric, net numeric,
                                                  luate_inainte numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN dreptnet THEN suma ELSE greatest(0, least(suma, net - luate_inainte)) END;

-- The rates of a month; a month without its row is an error, never zeros.
CREATE OR REPLACE FUNCTION :schema.parametri_luna(p_luna integer, p_anul integer) RETURNS :schema.parametri
LANGUAGE plpgsql STABLE AS $$
DECLARE
    r :schema.parametri;
BEGIN
    SELECT * INTO r FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul ORDER BY id LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lipsesc parametrii de calcul ai lunii %/%', p_luna, p_anul
            USING ERRCODE = 'no_data_found';
    END IF;
    RETURN r;
END
$$;

-- ---------------------------------------------------------------------------
-- Allowance and deduction lines of a month
-- ---------------------------------------------------------------------------

-- The allowance lines of a month (persoanesporuri x sporuri), one row per
-- line, with what the rules need to value it for its person: the line's
-- percent, amount, mode and hours, and its base in parts (spor_baza): the
-- tariff, or the December 2009 base for an allowance "la salariul de baza
-- Decembrie 2009", and, for an allowance computed on a base of allowances, the
-- monthly values of the person's lines of that base, each on its own base.
DROP FUNCTION IF EXISTS :schema.linii_sporuri(integer, integer);
CREATE OR REPLACE FUNCTION :schema.linii_sporuri(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, id integer, denumire text, procent numeric, suma numeric, modcalcul integer,
               nrore integer, permanent boolean, intralaco boolean, baza_tarifar numeric, baza_2009 numeric,
               baza_fixa numeric)
LANGUAGE sql STABLE AS $$
    SELECT ps.idpers, s.id, s.denumire, coalesce(ps.procent, 0), coalesce(ps.suma, 0), coalesce(s.modcalcul, 0),
           coalesce(ps.nrore, 0), coalesce(s.permanent, false), coalesce(s.intralaco, false),
           CASE WHEN s.labaza2009 THEN 0 ELSE 1 END + coalesce(b.baza_tarifar, 0),
           CASE WHEN s.labaza2009 THEN 1 ELSE 0 END + coalesce(b.baza_2009, 0),
           coalesce(b.baza_fixa, 0)
    FROM :schema.persoanesporuri ps
    JOIN :schema.sporuri s ON s.id = ps.idspor
    LEFT JOIN (
        SELECT pm.idpers, bl.idbaza,
               sum(:schema.spor_valoare(coalesce(pm.procent, 0), 0, CASE WHEN sm.labaza2009 THEN 0 ELSE 1 END))
                   AS baza_tarifar,
               sum(:schema.spor_valoare(coalesce(pm.procent, 0), 0, CASE WHEN sm.labaza2009 THEN 1 ELSE 0 END))
                   AS baza_2009,
               sum(:schema.spor_valoare(coalesce(pm.procent, 0), coalesce(pm.suma, 0), 0)) AS baza_fixa
        FROM :schema.persoanesporuri pm
        JOIN :schema.sporuri sm ON sm.id = pm.idspor
        JOIN :schema.bazelasporuri bl ON bl.idspor = sm.id
        WHERE pm.luna = p_luna AND pm.anul = p_anul
        GROUP BY pm.idpers, bl.idbaza
    ) b ON s.idbazacalcul > 0 AND b.idpers = ps.idpers AND b.idbaza = s.idbazacalcul
    WHERE ps.luna = p_luna AND ps.anul = p_anul
$$;

-- The deduction and net-right lines of a month (persoaneretineri x retineri)
-- withheld from the advance (p_avans true) or from the settlement (false),
-- one row per line, with what the rules need to value it for its person
-- (retinere_suma, retinere_baza) and its place in the order in which the
-- person's deductions are taken (ordine: by priority, then kind, then line).
DROP FUNCTION IF EXISTS :schema.linii_retineri(integer, integer, boolean);
CREATE OR REPLACE FUNCTION :schema.linii_retineri(p_luna integer, p_anul integer, p_avans boolean)
RETURNS TABLE (idpers integer, id integer, denumire text, procent numeric, suma numeric, einprocent boolean,
               seaplicala integer, prioritate integer, dreptnet boolean, edesindicat boolean, ordine bigint)
LANGUAGE sql STABLE AS $$
    SELECT pr.idpers, r.id, r.denumire, coalesce(pr.procent, 0), coalesce(pr.suma, 0),
           coalesce(r.einprocent, false), coalesce(r.seaplicala, 3), coalesce(r.prioritate, 0),
           coalesce(r.dreptnet, false), coalesce(r.edesindicat, false),
           row_number() OVER (PARTITION BY pr.idpers ORDER BY coalesce(r.prioritate, 0), r.id, pr.id)
    FROM :schema.persoaneretineri pr
    JOIN :schema.retineri r ON r.id = pr.idretinere
    WHERE pr.luna = p_luna AND pr.anul = p_anul AND coalesce(r.dinavans, false) = p_avans
$$;

-- ---------------------------------------------------------------------------
-- The payroll statement of a month
-- ---------------------------------------------------------------------------

-- One row per person-month row of the month: of the whole company (section
-- 0), of one section, or of the one person p_idpers (section -1), with the
-- person's columns, the month's entries and everything computed from them.
-- p_ordonare orders by name (0), by the staff order (1) or by staff number
-- (2). p_flag is 1 for statements and 0 for the declarations; the rows and
-- figures are the same for both. The first column is nume and idpers comes
-- later: the month change copies the columns that share a name with
-- salarizare from the second column on, so each of them holds the value of
-- that column for the month. JIT is off: compiling this query costs far more
-- than running it.
DROP FUNCTION IF EXISTS :schema.calcul_stat(integer, integer, integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
                                               p_idpers integer, p_ordonare integer, p_flag integer DEFAULT 1)
RETURNS TABLE (
    nume text, prenume text, marca text, functia text, cnp text,
    orelucrate integer, orenemotivate integer, oreinvoire integer, orenoapte integer, orestopproductie integer,
    ziledelegatie integer, orenormale integer, orepezi numeric, zileco integer, zilecmu integer,
    zilecmbfunass integer, zilecmfambp integer, zileconeefectuat integer, zilecmriscu integer, zilecfs integer,
    zlp integer, tarifar numeric, baza2009 numeric, seflucrat numeric, salbazalucrat numeric,
    sumaoresuplim numeric, sumanoapte numeric, primabruta numeric, salariul13 numeric, sumastopproducetie numeric,
    sumaco numeric, suma_cmu numeric, suma_cma numeric, suma_cmr numeric, drepturibrute numeric,
    sporuri1 numeric, sporuri2 numeric, sumaacord numeric, diferente numeric, numartichete integer,
    participarelaprofit numeric, primaneimpozabila numeric, ajutordeces numeric, ajutorunitate numeric,
    diferentediurna numeric, salbrut numeric, somaj numeric, cas numeric, cass numeric,
    pensieocupationala numeric, venitnet numeric, deducere numeric, venitdebaza numeric, impozit numeric,
    salnet numeric, primaneta numeric, salariul13net numeric, avans numeric, zi_avans integer,
    avansco numeric, cardlichidare numeric, cardavans numeric, cardavansco numeric, cardprime numeric,
    cardsalariul13 numeric, startco date, sfarsitco date, zilecmneplatit integer, zilecmfarasomaj integer,
    oresup1 integer, oresup2 integer, retineri numeric, drnete numeric, restplata numeric,
    salbaza numeric, bazaco numeric, idpers integer, idcasaasigurari integer, pensionar boolean,
    efunctionarpublic boolean, platestesomaj boolean, platestecas boolean, platestecass boolean,
    platesteimpozit boolean, arefunctiedebaza boolean, tipcadru integer, integrare boolean,
    dataangajarii date, dataplecarii date, zilenel integer, grupamunca integer, cassperantd numeric,
    cassperantv numeric, handicapat boolean, idsectie integer, suma_cmru numeric, oresd integer,
    sumaoresd numeric, stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric,
    stimulente_sanatate numeric, stimulente_impozit numeric, stimulente_nete numeric,
    penalizari_procent numeric, penalizari_suma numeric, indcs integer, debit_impozit numeric,
    prima_somaj numeric, prima_cas numeric, prima_sanatate numeric, prima_impozit numeric,
    primavacanta numeric, primavacantaacordata numeric, zile_cml integer, suma_cml numeric,
    oreplora integer, sumaplora numeric, orecumul integer, sumacumul numeric, oregarda1 integer,
    oregarda2 integer, sumagarda1 numeric, sumagarda2 numeric, sumacercetare numeric, oremasterat integer,
    sumamasterat numeric, orepsiho integer, sumapsiho numeric, venituriproprii numeric,
    indprofconsultanti numeric, valoarecuponpensie numeric, prima8 numeric, prima10 numeric,
    sumacursuri numeric, profesorconsultant boolean, sumacercetareacordata numeric,
    sumacursuriacordata numeric, luna integer, anul integer,
    activitatiproprii numeric, baza_cas numeric, baza_sanatate numeric, baza_somaj numeric, bonus numeric,
    brutfaramedicale numeric, cs_st boolean, debit_anterior numeric, debit_urmator numeric, gratuitati numeric,
    id_centru_cost integer, majorare_15 numeric, min_acord integer, min_pauza integer, min_regie integer,
    norma_somaj numeric, ore_invoire_retribuite integer, orel329 integer, orelucrate_regie integer,
    orenorma integer, plateste_cci boolean, plateste_fambp boolean, plateste_garantare boolean,
    plusbazacas numeric, restplata_cu_card numeric, scutireog6 numeric, sindicat numeric,
    suma_ingrijire_copil numeric, suma_majorare_15 numeric, suma_min_acord numeric, suma_min_pauza numeric,
    suma_min_regie numeric, suma_st numeric, suma_tichete_compensate numeric, suma_zlp numeric,
    surplus_co numeric, tarifarut numeric, tasca integer, tichete_cadou numeric,
    tichete_cadou_salariati numeric, tip_asigurat integer, tip_contract integer, valoare_tichete numeric,
    zile_crestere_copil integer, zile_st integer, zilecc integer, normalunii integer, ore_penalizate integer,
    penalizarilabaza boolean,
    somaj_angajator numeric, cas_angajator numeric, cass_angajator numeric, fambp_angajator numeric,
    cci_angajator numeric, garantare_angajator numeric, comision_itm numeric)
LANGUAGE plpgsql STABLE
SET jit = off
SET work_mem = '64MB'
SET enable_memoize = off
SET enable_mergejoin = off
AS $$
#variable_conflict use_column
DECLARE
    pr :schema.parametri := :schema.parametri_luna(p_luna, p_anul);
    v_zile integer := coalesce(pr.zilelucratoare, 0);
BEGIN
    RETURN QUERY
    WITH m AS MATERIALIZED (
        -- The month's rows asked for, with the person's columns as the
        -- calculation uses them: a switch left empty counts as a new
        -- employee's; a pensioner pays no unemployment contribution and a
        -- disabled person no income tax.
        SELECT s.*,
               p.nume AS p_nume, p.prenume AS p_prenume, p.marca AS p_marca, p.functia AS p_functia,
               p.cnp AS p_cnp, p.ordine AS p_ordine, p.idsectie AS p_idsectie, p.orenormale AS p_orenormale,
               p.idcasaasigurari AS p_idcasaasigurari, p.tipcadru AS p_tipcadru, p.integrare AS p_integrare,
               p.dataangajarii AS p_dataangajarii, p.dataplecarii AS p_dataplecarii,
               p.grupamunca AS p_grupamunca, p.indcs AS p_indcs, p.tasca AS p_tasca,
               p.tip_asigurat AS p_tip_asigurat, p.tip_contract AS p_tip_contract,
               p.id_centru_cost AS p_id_centru_cost, coalesce(p.efunctionarpublic, false) AS p_efunctionarpublic,
               coalesce(p.pensionar, false) AS p_pensionar, coalesce(p.handicapat, false) AS p_handicapat,
               coalesce(p.orepezi, 0) AS p_orepezi,
               coalesce(p.platestesomaj, true) AND NOT coalesce(p.pensionar, false) AS p_platestesomaj,
               coalesce(p.platestecas, true) AS p_platestecas,
               coalesce(p.platestecass, true) AS p_platestecass,
               coalesce(p.platesteimpozit, true) AND NOT coalesce(p.handicapat, false) AS p_platesteimpozit,
               coalesce(p.arefunctiedebaza, true) AS p_arefunctiedebaza,
               coalesce(p.plateste_cci, true) AS p_plateste_cci,
               coalesce(p.plateste_fambp, true) AS p_plateste_fambp,
               coalesce(p.plateste_garantare, true) AS p_plateste_garantare,
               -- The norm of the month in hours, and the hours the allowances pay.
               CASE WHEN p.norma_inegala AND s.normalunii > 0 THEN s.normalunii::numeric
                    ELSE v_zile * coalesce(p.orepezi, 0) END AS norma,
               trunc(coalesce(p.orepezi, 0) * coalesce(s.zlp, 0) + coalesce(s.orelucrate, 0)) AS ore_sporuri,
               coalesce(s.tarifar, 0)::numeric AS tarif, coalesce(s.baza2009, 0)::numeric AS baza09
        FROM :schema.salarizare s
        JOIN :schema.personal p ON p.id = s.idpers
        WHERE s.luna = p_luna AND s.anul = p_anul
          AND CASE p_idsectie WHEN -1 THEN p.id = p_idpers
                              WHEN 0 THEN p_idpers = 0 OR p.id = p_idpers
                              ELSE p.idsectie = p_idsectie AND (p_idpers = 0 OR p.id = p_idpers) END
    ), sp AS (
        -- The allowances: paid for the hours (sporuri1 the permanent ones,
        -- sporuri2 the others) and for the whole month.
        SELECT v.sid,
               sum(v.sumastat) FILTER (WHERE v.permanent) AS sporuri1,
               sum(v.sumastat) FILTER (WHERE NOT v.permanent) AS sporuri2,
               sum(v.sumai) FILTER (WHERE v.permanent) AS permanente,
               sum(v.sumai) FILTER (WHERE v.intralaco) AS luna_co,
               sum(v.sumastat) FILTER (WHERE v.intralaco) AS lucrat_co
        FROM (SELECT w.sid, w.permanent, w.intralaco,
                     :schema.spor_suma(w.modcalcul, w.valoare, w.nrore, w.ore, w.norma) AS sumastat,
                     :schema.spor_luna(w.modcalcul, w.valoare, w.nrore, w.norma) AS sumai
              FROM (SELECT m.id AS sid, m.ore_sporuri AS ore, m.norma, l.modcalcul, l.nrore, l.permanent,
                           l.intralaco,
                           :schema.spor_valoare(l.procent, l.suma,
                               :schema.spor_baza(l.baza_tarifar, l.baza_2009, l.baza_fixa, m.tarif, m.baza09))
                               AS valoare
                    FROM m JOIN :schema.linii_sporuri(p_luna, p_anul) l ON l.idpers = m.idpers
                    OFFSET 0) w
              OFFSET 0) v
        GROUP BY v.sid
    ), cm AS (
        -- The month's medical certificates; maternity (code 08) is kept apart.
        SELECT q.idpers,
               sum(coalesce(q.zilecmu, 0))::integer AS zilecmu,
               coalesce(sum(q.zilecma) FILTER (WHERE q.cod IS DISTINCT FROM '08'), 0)::integer AS zilecma,
               sum(coalesce(q.zilecmr, 0))::integer AS zilecmr,
               sum(coalesce(q.zilecmru, 0))::integer AS zilecmru,
               coalesce(sum(q.zilecma) FILTER (WHERE q.cod = '08'), 0)::integer AS zile_cml,
               sum(coalesce(q.sumacmu, 0))::numeric AS sumacmu,
               coalesce(sum(q.sumacma) FILTER (WHERE q.cod IS DISTINCT FROM '08'), 0)::numeric AS sumacma,
               sum(coalesce(q.sumacmr, 0))::numeric AS sumacmr,
               sum(coalesce(q.sumacmru, 0))::numeric AS sumacmru,
               coalesce(sum(q.sumacma) FILTER (WHERE q.cod = '08'), 0)::numeric AS sumacml,
               coalesce(sum(q.sumacma) FILTER (WHERE q.cod = '09'), 0)::numeric AS ingrijire_copil
        FROM :schema.concediimedicale q
        WHERE q.luna = p_luna AND q.anul = p_anul AND q.idpers IN (SELECT m.idpers FROM m)
        GROUP BY q.idpers
    ), co AS (
        SELECT q.idpers, count(*) AS persoane
        FROM :schema.coasigurati q
        WHERE q.esteinintretinere AND q.idpers IN (SELECT m.idpers FROM m)
        GROUP BY q.idpers
    ), cb AS (
        SELECT DISTINCT q.idpers
        FROM :schema.conturilabanci q
        WHERE q.luna = p_luna AND q.anul = p_anul AND q.idpers IN (SELECT m.idpers FROM m)
    ), c AS MATERIALIZED (
        -- What the month computes for each row, one stage upon the other.
        SELECT n.* FROM (
        SELECT v.*,
               -- The net pay: the net income less the tax, with the net of the
               -- incentives (taxed by themselves) and a technical-unemployment
               -- allowance that bears nothing.
               v.t_venitnet - v.v_impozit + v.stimulente_nete + CASE WHEN v.cs_st THEN 0 ELSE v.suma_st END
                   AS n_salnet
        FROM (
        SELECT t.*,
               -- The taxable base and the tax.
               :schema.venit_baza(t.t_venitnet, t.t_deducere, t.a_valoare_tichete) AS v_venitdebaza,
               CASE WHEN t.platesteimpozit
                    THEN :schema.impozit_salariu(:schema.venit_baza(t.t_venitnet, t.t_deducere, t.a_valoare_tichete),
                                                 coalesce(pr.procentimpozit, 0), t.debit_impozit)
                    ELSE 0 END AS v_impozit
        FROM (
        SELECT t1.*,
               :schema.deducere_personala(t1.arefunctiedebaza, coalesce(pr.deducerepersonala, 0), t1.persoane,
                                          t1.b_brut + t1.a_valoare_tichete, t1.t_venitnet) AS t_deducere
        FROM (
        SELECT k.*, k.b_brut - k.t_somaj - k.t_cas - k.t_cass AS t_venitnet
        FROM (
        SELECT b.*,
               -- The employee's contributions on their bases: the gross without
               -- sick pay, the pension base taking it back up to its ceiling.
               :schema.contributie(b.k_baza_somaj, coalesce(pr.procentsomajangajat, 0)) AS t_somaj,
               :schema.contributie(b.k_baza_cas, coalesce(pr.procentcasangajat, 0)) AS t_cas,
               :schema.contributie(b.k_baza_sanatate, coalesce(pr.procentcassangajat, 0)) AS t_cass
        FROM (
        SELECT b1.*, b1.g_brut_inainte - b1.b_penalizari AS b_brut,
               b1.g_brut_inainte - b1.b_penalizari - b1.a_medicale AS b_baza,
               CASE WHEN b1.platestesomaj THEN b1.g_brut_inainte - b1.b_penalizari - b1.a_medicale ELSE 0 END
                   AS k_baza_somaj,
               CASE WHEN b1.platestecas
                    THEN :schema.plafon_cas(b1.g_brut_inainte - b1.b_penalizari, coalesce(pr.salmediu, 0))
                    ELSE 0 END AS k_baza_cas,
               CASE WHEN b1.platestecass THEN b1.g_brut_inainte - b1.b_penalizari - b1.a_medicale ELSE 0 END
                   AS k_baza_sanatate
        FROM (
        SELECT g.*,
               -- The penalty: an amount entered, or the percent of the tariff (of
               -- the gross when asked) for the penalised hours or the whole month.
               CASE WHEN g.penalizari_suma <> 0 THEN g.penalizari_suma
                    WHEN g.penalizari_procent = 0 THEN 0
                    WHEN g.ore_penalizate > 0 THEN :schema.contributie(
                        :schema.proportie(CASE WHEN g.penalizarilabaza THEN g.g_brut_inainte ELSE g.tarifar END,
                                          g.ore_penalizate, g.norma), g.penalizari_procent)
                    ELSE :schema.contributie(CASE WHEN g.penalizarilabaza THEN g.g_brut_inainte ELSE g.tarifar END,
                                             g.penalizari_procent)
               END AS b_penalizari
        FROM (
        SELECT a.*,
               -- The gross before penalties.
               CASE WHEN pr.acord THEN 0 ELSE a.a_seflucrat END + a.sporuri1 + a.sporuri2
                   + a.a_sumaoresuplim + a.a_sumanoapte + a.a_sumaoresd + a.a_sumastopproducetie
                   + a.a_sumaco + a.a_suma_zlp + a.a_medicale + a.suma_cmru + a.a_suma_min_pauza
                   + a.a_suma_majorare_15 + a.sume_brute + CASE WHEN a.cs_st THEN a.suma_st ELSE 0 END
                   AS g_brut_inainte
        FROM (
        SELECT z.*,
               -- The amounts of the month; an amount entered wins over the one computed.
               :schema.rotunjire(:schema.proportie(z.tarifar, z.ore_platite, z.norma)) AS a_seflucrat,
               :schema.rotunjire(:schema.proportie(z.salbaza, z.ore_platite, z.norma)) AS a_salbazalucrat,
               CASE WHEN z.sumaoresuplimentare <> 0 THEN z.sumaoresuplimentare
                    ELSE :schema.rotunjire(:schema.proportie(
                             CASE WHEN pr.suplimlabaza THEN z.salbaza ELSE z.tarifar END,
                             z.oresup1 * coalesce(pr.procentoresup1, 0) + z.oresup2 * coalesce(pr.procentoresup2, 0),
                             z.norma) * 0.01) END AS a_sumaoresuplim,
               CASE WHEN z.sumanoapte <> 0 THEN z.sumanoapte
                    ELSE :schema.rotunjire(:schema.proportie(
                             CASE WHEN pr.noaptelabaza THEN z.salbaza ELSE z.tarifar END,
                             z.orenoapte * coalesce(pr.procentoranoapte, 0), z.norma) * 0.01) END AS a_sumanoapte,
               CASE WHEN z.sumaoresd <> 0 THEN z.sumaoresd
                    ELSE :schema.rotunjire(:schema.proportie(
                             CASE WHEN pr.sdlabaza THEN z.salbaza ELSE z.tarifar END,
                             z.oresd * coalesce(pr.procentoresd, 0), z.norma) * 0.01) END AS a_sumaoresd,
               CASE WHEN z.sumastopproducetie <> 0 THEN z.sumastopproducetie
                    WHEN coalesce(pr.valoareorastop, 0) > 0
                        THEN :schema.rotunjire(z.orestopproductie * pr.valoareorastop)
                    ELSE :schema.rotunjire(:schema.proportie(z.tarifar,
                             z.orestopproductie * coalesce(pr.procentorastop, 0), z.norma) * 0.01)
               END AS a_sumastopproducetie,
               :schema.rotunjire(:schema.proportie(z.tarifar, z.zlp * z.orepezi, z.norma)) AS a_suma_zlp,
               -- Holiday pay by the day: the tariff with the allowances that enter
               -- it, or the average of the last three months when that is higher.
               CASE WHEN z.sumaco <> 0 THEN z.sumaco
                    ELSE :schema.rotunjire(z.zileco * greatest(z.co_zi_baza, z.co_zi_medie)) END AS a_sumaco,
               CASE WHEN z.sumaco <> 0 THEN z.surplus_co
                    ELSE :schema.rotunjire(z.zileco * greatest(z.co_zi_baza, z.co_zi_medie))
                         - :schema.rotunjire(z.zileco * z.co_zi_baza) END AS a_surplus_co,
               CASE WHEN z.min_pauza > 0
                    THEN :schema.rotunjire(:schema.proportie(z.salbaza, z.min_pauza, 60 * z.orepezi * v_zile))
                    ELSE 0 END AS a_suma_min_pauza,
               CASE WHEN z.suma_majorare_15 <> 0 THEN z.suma_majorare_15
                    ELSE :schema.contributie(z.tarifar, z.majorare_15) END AS a_suma_majorare_15,
               :schema.rotunjire(z.numartichete * coalesce(pr.tichetnet, 0)) AS a_valoare_tichete,
               -- Sick pay is outside the bases of the contributions; the pension
               -- base takes it back.
               z.suma_cmu + z.suma_cma + z.suma_cml + z.suma_cmr AS a_medicale
        FROM (
        SELECT m.id AS sid, m.idpers, m.norma, m.tarif AS tarifar, m.p_orepezi AS orepezi,
               m.p_platestesomaj AS platestesomaj, m.p_platestecas AS platestecas,
               m.p_platestecass AS platestecass, m.p_platesteimpozit AS platesteimpozit,
               m.p_arefunctiedebaza AS arefunctiedebaza,
               coalesce(m.orelucrate, 0) + coalesce(m.ore_invoire_retribuite, 0) AS ore_platite,
               coalesce(sp.sporuri1, 0) AS sporuri1, coalesce(sp.sporuri2, 0) AS sporuri2,
               m.tarif + coalesce(sp.permanente, 0) AS salbaza, coalesce(sp.lucrat_co, 0) AS lucrat_co,
               coalesce(m.cs_st, false) AS cs_st, coalesce(m.suma_st, 0) AS suma_st,
               coalesce(co.persoane, 0) AS persoane, cb.idpers IS NOT NULL AS card,
               -- Days and amounts of medical leave come from the month's
               -- certificates; without any, from the row itself.
               coalesce(cm.zilecmu, m.zilecmu, 0) AS zilecmu,
               coalesce(cm.zilecma, m.zilecmbfunass, 0) AS zilecmbfunass,
               coalesce(cm.zilecmr, m.zilecmfambp, 0) AS zilecmfambp,
               coalesce(cm.zilecmru, m.zilecmriscu, 0) AS zilecmriscu,
               coalesce(cm.zile_cml, m.zile_cml, 0) AS zile_cml,
               coalesce(cm.sumacmu, m.suma_cmu, 0) AS suma_cmu,
               coalesce(cm.sumacma, m.suma_cma, 0) AS suma_cma,
               coalesce(cm.sumacmr, m.suma_cmr, 0) AS suma_cmr,
               coalesce(cm.sumacmru, m.suma_cmru, 0) AS suma_cmru,
               coalesce(cm.sumacml, m.suma_cml, 0) AS suma_cml,
               coalesce(cm.ingrijire_copil, 0) AS suma_ingrijire_copil,
               CASE WHEN v_zile > 0 THEN (m.tarif + coalesce(sp.luna_co, 0)) / v_zile ELSE 0 END AS co_zi_baza,
               CASE WHEN coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0) > 0
                    THEN (coalesce(bc.bazaco1, 0) + coalesce(bc.bazaco2, 0) + coalesce(bc.bazaco3, 0))::numeric
                         / (coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0))
                    ELSE 0 END AS co_zi_medie,
               coalesce(m.sumaoresuplimentare, 0) AS sumaoresuplimentare, coalesce(m.oresup1, 0) AS oresup1,
               coalesce(m.oresup2, 0) AS oresup2, coalesce(m.sumanoapte, 0) AS sumanoapte,
               coalesce(m.orenoapte, 0) AS orenoapte, coalesce(m.sumaoresd, 0) AS sumaoresd,
               coalesce(m.oresd, 0) AS oresd, coalesce(m.sumastopproducetie, 0) AS sumastopproducetie,
               coalesce(m.orestopproductie, 0) AS orestopproductie, coalesce(m.zlp, 0) AS zlp,
               coalesce(m.sumaco, 0) AS sumaco, coalesce(m.surplus_co, 0) AS surplus_co,
               coalesce(m.zileco, 0) AS zileco, coalesce(m.min_pauza, 0) AS min_pauza,
               coalesce(m.suma_majorare_15, 0) AS suma_majorare_15, coalesce(m.majorare_15, 0) AS majorare_15,
               coalesce(m.numartichete, 0) AS numartichete,
               coalesce(m.penalizari_suma, 0) AS penalizari_suma,
               coalesce(m.penalizari_procent, 0) AS penalizari_procent,
               coalesce(m.penalizarilabaza, false) AS penalizarilabaza,
               coalesce(m.ore_penalizate, 0) AS ore_penalizate,
               coalesce(m.debit_impozit, 0) AS debit_impozit, coalesce(m.stimulente_nete, 0) AS stimulente_nete,
               -- The amounts entered that go into the gross as they are.
               coalesce(m.sumaacord, 0) + coalesce(m.salariul13, 0) + coalesce(m.primabruta, 0)
                   + coalesce(m.primavacanta, 0) + coalesce(m.drepturibrute, 0)
                   + coalesce(m.participarelaprofit, 0) + coalesce(m.diferente, 0)
                   + coalesce(m.diferentediurna, 0) + coalesce(m.ajutorunitate, 0) + coalesce(m.prima8, 0)
                   + coalesce(m.bonus, 0) + coalesce(m.suma_min_acord, 0) + coalesce(m.suma_min_regie, 0)
                   + coalesce(m.sumaplora, 0) + coalesce(m.sumacumul, 0) + coalesce(m.sumagarda1, 0)
                   + coalesce(m.sumagarda2, 0) + coalesce(m.sumamasterat, 0) + coalesce(m.sumapsiho, 0)
                   + coalesce(m.sumacercetare, 0) + coalesce(m.sumacursuri, 0) AS sume_brute,
               -- What was paid during the month, and what the rest to pay adds
               -- or takes before the deductions.
               coalesce(m.avans, 0) + coalesce(m.avansco, 0) + coalesce(m.primaneta, 0)
                   + coalesce(m.sumacercetareacordata, 0) + coalesce(m.sumacursuriacordata, 0)
                   + coalesce(m.stimulente_nete, 0) + coalesce(m.primavacantaacordata, 0)
                   + coalesce(m.salariul13net, 0) AS platite,
               coalesce(m.ajutordeces, 0) - coalesce(m.debit_anterior, 0) AS rest_plus
        FROM m
        LEFT JOIN sp ON sp.sid = m.id
        LEFT JOIN cm ON cm.idpers = m.idpers
        LEFT JOIN co ON co.idpers = m.idpers
        LEFT JOIN cb ON cb.idpers = m.idpers
        LEFT JOIN :schema.bazacalcul bc ON bc.idpers = m.idpers
        OFFSET 0) z OFFSET 0) a OFFSET 0) g OFFSET 0) b1 OFFSET 0) b OFFSET 0) k OFFSET 0) t1 OFFSET 0) t
        OFFSET 0) v OFFSET 0) n
    ), rt AS (
        -- The month's deductions and net rights, taken in their order from
        -- what is left for them.
        SELECT x.sid,
               coalesce(sum(x.luata) FILTER (WHERE NOT x.dreptnet), 0) AS retineri,
               coalesce(sum(x.luata) FILTER (WHERE x.dreptnet), 0) AS drnete,
               coalesce(sum(x.luata) FILTER (WHERE x.edesindicat AND NOT x.dreptnet), 0) AS sindicat
        FROM (SELECT y.sid, y.dreptnet, y.edesindicat,
                     :schema.retinere_luata(y.dreptnet, y.suma, y.net,
                         coalesce(sum(y.suma) FILTER (WHERE NOT y.dreptnet) OVER (
                             PARTITION BY y.sid ORDER BY y.ordine ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),
                             0)) AS luata
              FROM (SELECT c.sid, c.n_salnet - c.platite AS net, l.dreptnet, l.edesindicat, l.ordine,
                           :schema.retinere_suma(l.einprocent, l.procent, l.suma,
                               :schema.retinere_baza(l.seaplicala, c.tarifar, c.salbaza, c.b_brut, c.n_salnet))
                               AS suma
                    FROM c JOIN :schema.linii_retineri(p_luna, p_anul, false) l ON l.idpers = c.idpers
                    OFFSET 0) y
             ) x
        GROUP BY x.sid
    )
    -- The rest to pay: what is left with the net rights added and the
    -- deductions taken; with restplata_pozitiv a negative rest becomes next
    -- month's debt instead. The card part is the whole rest of a person with a
    -- card account this month.
    SELECT m.p_nume, m.p_prenume, m.p_marca, m.p_functia, m.p_cnp,
           coalesce(m.orelucrate, 0), coalesce(m.orenemotivate, 0), coalesce(m.oreinvoire, 0),
           coalesce(m.orenoapte, 0), coalesce(m.orestopproductie, 0),
           coalesce(m.ziledelegatie, 0), coalesce(m.p_orenormale, 0), m.p_orepezi, coalesce(m.zileco, 0),
           c.zilecmu,
           c.zilecmbfunass, c.zilecmfambp, coalesce(m.zileconeefectuat, 0), c.zilecmriscu,
           coalesce(m.zilecfs, 0),
           coalesce(m.zlp, 0), m.tarif, m.baza09, c.a_seflucrat, c.a_salbazalucrat,
           c.a_sumaoresuplim, c.a_sumanoapte, coalesce(m.primabruta, 0), coalesce(m.salariul13, 0),
           c.a_sumastopproducetie,
           c.a_sumaco, c.suma_cmu, c.suma_cma, c.suma_cmr, coalesce(m.drepturibrute, 0),
           c.sporuri1, c.sporuri2, coalesce(m.sumaacord, 0), coalesce(m.diferente, 0),
           coalesce(m.numartichete, 0),
           coalesce(m.participarelaprofit, 0), coalesce(m.primaneimpozabila, 0), coalesce(m.ajutordeces, 0),
           coalesce(m.ajutorunitate, 0),
           coalesce(m.diferentediurna, 0), c.b_brut, c.t_somaj, c.t_cas, c.t_cass,
           coalesce(m.pensiiocupationale, 0), c.t_venitnet, c.t_deducere, c.v_venitdebaza, c.v_impozit,
           c.n_salnet, coalesce(m.primaneta, 0), coalesce(m.salariul13net, 0), coalesce(m.avans, 0),
           coalesce(m.zi_avans, 0),
           coalesce(m.avansco, 0), coalesce(m.cardlichidare, 0), coalesce(m.cardavans, 0),
           coalesce(m.cardavansco, 0), coalesce(m.cardprime, 0),
           coalesce(m.cardsalariul13, 0), m.startco, m.sfarsitco, coalesce(m.zilecmneplatit, 0),
           coalesce(m.zilecmfarasomaj, 0),
           coalesce(m.oresup1, 0), coalesce(m.oresup2, 0), coalesce(rt.retineri, 0), coalesce(rt.drnete, 0),
           CASE WHEN pr.restplata_pozitiv
                THEN greatest((c.n_salnet - c.platite + c.rest_plus) + coalesce(rt.drnete, 0) - coalesce(rt.retineri, 0), 0)
                ELSE (c.n_salnet - c.platite + c.rest_plus) + coalesce(rt.drnete, 0) - coalesce(rt.retineri, 0) END
               - coalesce(m.cardlichidare, 0),
           c.salbaza, c.a_seflucrat + c.a_sumaco + c.a_suma_zlp + c.lucrat_co, m.idpers,
           m.p_idcasaasigurari, m.p_pensionar,
           m.p_efunctionarpublic, m.p_platestesomaj, m.p_platestecas, m.p_platestecass,
           m.p_platesteimpozit, m.p_arefunctiedebaza, m.p_tipcadru, m.p_integrare,
           m.p_dataangajarii, m.p_dataplecarii, coalesce(m.zilenel, 0), m.p_grupamunca,
           coalesce(m.cassperantd, 0),
           coalesce(m.cassperantv, 0), m.p_handicapat, m.p_idsectie, c.suma_cmru, coalesce(m.oresd, 0),
           c.a_sumaoresd, coalesce(m.stimulente, 0), coalesce(m.stimulente_somaj, 0),
           coalesce(m.stimulente_cas, 0),
           coalesce(m.stimulente_sanatate, 0), coalesce(m.stimulente_impozit, 0),
           coalesce(m.stimulente_nete, 0),
           coalesce(m.penalizari_procent, 0), c.b_penalizari, m.p_indcs, coalesce(m.debit_impozit, 0),
           coalesce(m.prima_somaj, 0), coalesce(m.prima_cas, 0), coalesce(m.prima_sanatate, 0),
           coalesce(m.prima_impozit, 0),
           coalesce(m.primavacanta, 0), coalesce(m.primavacantaacordata, 0), c.zile_cml, c.suma_cml,
           coalesce(m.oreplora, 0), coalesce(m.sumaplora, 0), coalesce(m.orecumul, 0), coalesce(m.sumacumul, 0),
           coalesce(m.oregarda1, 0),
           coalesce(m.oregarda2, 0), coalesce(m.sumagarda1, 0), coalesce(m.sumagarda2, 0),
           coalesce(m.sumacercetare, 0), coalesce(m.oremasterat, 0),
           coalesce(m.sumamasterat, 0), coalesce(m.orepsiho, 0), coalesce(m.sumapsiho, 0),
           coalesce(m.venituriproprii, 0),
           coalesce(m.indprofconsultanti, 0), coalesce(m.valoarecuponpensie, 0), coalesce(m.prima8, 0),
           coalesce(m.prima10, 0),
           coalesce(m.sumacursuri, 0), coalesce(m.profesorconsultant, false),
           coalesce(m.sumacercetareacordata, 0),
           coalesce(m.sumacursuriacordata, 0), m.luna, m.anul,
           coalesce(m.activitatiproprii, 0), c.k_baza_cas, c.k_baza_sanatate, c.k_baza_somaj,
           coalesce(m.bonus, 0),
           c.b_brut - c.a_medicale - c.suma_cmru, c.cs_st, coalesce(m.debit_anterior, 0),
           CASE WHEN pr.restplata_pozitiv
                THEN greatest(coalesce(rt.retineri, 0) - coalesce(rt.drnete, 0) - (c.n_salnet - c.platite + c.rest_plus), 0) ELSE 0 END,
           coalesce(m.gratuitati, 0),
           m.p_id_centru_cost, coalesce(m.majorare_15, 0), coalesce(m.min_acord, 0), coalesce(m.min_pauza, 0),
           coalesce(m.min_regie, 0),
           m.p_orepezi, coalesce(m.ore_invoire_retribuite, 0), coalesce(m.orel329, 0),
           coalesce(m.orelucrate_regie, 0),
           coalesce(m.p_orenormale, 0), m.p_plateste_cci, m.p_plateste_fambp, m.p_plateste_garantare,
           c.a_medicale,
           CASE WHEN NOT c.card THEN 0
                WHEN pr.restplata_pozitiv
                THEN greatest((c.n_salnet - c.platite + c.rest_plus) + coalesce(rt.drnete, 0) - coalesce(rt.retineri, 0), 0)
                ELSE (c.n_salnet - c.platite + c.rest_plus) + coalesce(rt.drnete, 0) - coalesce(rt.retineri, 0) END,
           coalesce(m.scutireog6, 0), coalesce(rt.sindicat, 0),
           c.suma_ingrijire_copil, c.a_suma_majorare_15, coalesce(m.suma_min_acord, 0), c.a_suma_min_pauza,
           coalesce(m.suma_min_regie, 0), coalesce(m.suma_st, 0), coalesce(m.suma_tichete_compensate, 0),
           c.a_suma_zlp,
           c.a_surplus_co, m.tarif, m.p_tasca, coalesce(m.tichete_cadou, 0),
           coalesce(m.tichete_cadou_salariati, 0), m.p_tip_asigurat, m.p_tip_contract, c.a_valoare_tichete,
           coalesce(m.zile_crestere_copil, 0), coalesce(m.zile_st, 0), coalesce(m.zile_crestere_copil, 0),
           coalesce(m.normalunii, 0), coalesce(m.ore_penalizate, 0), coalesce(m.penalizarilabaza, false),
           -- The employer's contributions on the person's bases, before the
           -- ceilings and minimums that the declarations apply to the company.
           CASE WHEN m.p_tasca = 2 THEN 0
                ELSE :schema.contributie(c.k_baza_somaj, coalesce(pr.procentsomajangajator, 0)) END,
           :schema.contributie(c.k_baza_cas, coalesce(CASE m.p_grupamunca WHEN 1 THEN pr.procentcasgrupa1
                                                                          WHEN 2 THEN pr.procentcasgrupa2
                                                                          ELSE pr.procentcasangajator END, 0)),
           :schema.contributie(c.k_baza_sanatate, coalesce(pr.procentcassangajator, 0)),
           CASE WHEN m.p_plateste_fambp THEN :schema.contributie(c.b_baza, coalesce(pr.procentfambp, 0)) ELSE 0 END,
           CASE WHEN m.p_plateste_cci THEN :schema.contributie(c.b_baza, coalesce(pr.procentcci, 0)) ELSE 0 END,
           CASE WHEN m.p_plateste_garantare
                THEN :schema.contributie(c.b_baza, coalesce(pr.procentgarantare, 0)) ELSE 0 END,
           :schema.contributie(c.b_baza, coalesce(pr.procentcomisionitm, 0))
    FROM m
    JOIN c ON c.sid = m.id
    LEFT JOIN rt ON rt.sid = m.id
    ORDER BY CASE WHEN p_ordonare = 1 THEN m.p_ordine END,
             CASE WHEN p_ordonare = 2 AND m.p_marca ~ '^\s*[0-9]{1,18}\s*$' THEN trim(m.p_marca)::bigint END,
             CASE WHEN p_ordonare = 2 THEN m.p_marca END,
             m.p_nume, m.p_prenume, m.idpers;
END
$$;

-- ---------------------------------------------------------------------------
-- Small functions the program calls
-- ---------------------------------------------------------------------------

-- The daily average of a medical certificate, from the person's calculation
-- base as it stands: the gross of the six most recent months of the window
-- over their days with contributions. The average is 0 while the
-- contribution stage is incomplete: fewer than six months with contributions
-- in the twelve of the window from 2011 on, none before.
DROP FUNCTION IF EXISTS :schema.calcul_mediecocm(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (mediecm numeric, bazacm bigint, zilecm bigint)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN w.zile > 0 AND w.luni >= CASE WHEN p_anul >= 2011 THEN 6 ELSE 1 END
                THEN w.baza::numeric / w.zile ELSE 0 END,
           w.baza, w.zile
    FROM (SELECT coalesce(sum(x.bazacm) FILTER (WHERE x.slot <= 6), 0)::bigint AS baza,
                 coalesce(sum(x.zc) FILTER (WHERE x.slot <= 6), 0)::bigint AS zile,
                 count(*) FILTER (WHERE x.zc > 0) AS luni
          FROM :schema.bazacalcul b
          CROSS JOIN LATERAL (VALUES
              (1, b.bazacm1, b.zc1), (2, b.bazacm2, b.zc2), (3, b.bazacm3, b.zc3), (4, b.bazacm4, b.zc4),
              (5, b.bazacm5, b.zc5), (6, b.bazacm6, b.zc6), (7, b.bazacm7, b.zc7), (8, b.bazacm8, b.zc8),
              (9, b.bazacm9, b.zc9), (10, b.bazacm10, b.zc10), (11, b.bazacm11, b.zc11),
              (12, b.bazacm12, b.zc12)) AS x(slot, bazacm, zc)
          WHERE b.idpers = p_idpers) w
$$;

-- An empty value counts as 0. Integer and bigint arguments come in as numeric.
CREATE OR REPLACE FUNCTION :schema.null2numeric(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(x, 0);

-- Makes sure the holiday calendar holds every day of the month that follows
-- p_data (the last day of the month before it, as 'Y-M-D'): p_zile days from
-- the day after; the days already there keep their mark, the new ones are
-- not holidays. Returns the number of days added. The calendar is shared by
-- every company, in the public schema.
CREATE OR REPLACE FUNCTION :schema.sarbatori(p_data text, p_zile integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    adaugate integer;
BEGIN
    INSERT INTO public.sarbatori (data, sarbatoare)
    SELECT d::date, false
    FROM generate_series(p_data::date + 1, p_data::date + p_zile, interval '1 day') AS d
    WHERE NOT EXISTS (SELECT 1 FROM public.sarbatori s WHERE s.data = d::date);
    GET DIAGNOSTICS adaugate = ROW_COUNT;
    RETURN adaugate;
END
$$;

-- The check digit of a personal numeric code: thirteen digits, the first
-- twelve weighted 2,7,9,1,4,6,3,5,8,2,7,9, their sum modulo 11 (10 counting
-- as 1) equal to the last.
CREATE OR REPLACE FUNCTION :schema.check_cui(p_cnp text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN p_cnp ~ '^[0-9]{13}$' THEN
        (SELECT CASE x.suma % 11 WHEN 10 THEN 1 ELSE x.suma % 11 END
         FROM (SELECT sum(substr(p_cnp, t.i::integer, 1)::integer * t.w) AS suma
               FROM unnest(ARRAY[2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9]) WITH ORDINALITY AS t(w, i)) x)
        = substr(p_cnp, 13, 1)::integer
    ELSE false END
$$;

-- The workstations connected to this database, those of one address when one
-- is given.
DROP FUNCTION IF EXISTS :schema.statii_in_lucru(text);
CREATE OR REPLACE FUNCTION :schema.statii_in_lucru(p_ip_address text)
RETURNS TABLE (ip_address text, utilizator text, program text, conectat_la timestamptz)
LANGUAGE sql STABLE AS $$
    SELECT host(a.client_addr), a.usename::text, a.application_name, a.backend_start
    FROM pg_catalog.pg_stat_activity a
    WHERE a.datname = current_database() AND a.backend_type = 'client backend'
      AND (coalesce(p_ip_address, '') = '' OR host(a.client_addr) = p_ip_address)
    ORDER BY a.backend_start
$$;
