-- The recapitulation of a month: the month's payroll summed for the whole
-- company or for one work point, with each contribution, the tax, the
-- deductions, the card payments and the rest to pay split into the parts that
-- fall on the sick pay borne by the unit and on that paid by the insurers.
-- It is written over calcul_stat's rows, the allowance lines (sporuri_luna)
-- and the deductions as the statement takes them (retineri_luna), so that its
-- sums are the statement's to the leu. db/calcul.md states the rules.
--
-- ":schema" stands for the company's schema, as in the other scripts.

-- One row. p_idsursa is a work point, or -1 for the whole company; the
-- fourth argument changes nothing (the callers always pass -1).
--
-- The sick pay of a row is the unit's, U = suma_cmu + suma_cmru, and the
-- insurers', A = suma_cma + suma_cml + suma_cmr. An amount falls on them by
-- the rule of its base (parte, on each row, then added):
-- - unemployment and health are paid on the gross less the sick pay, where
--   of the sick pay only the unit's work-accident pay (suma_cmru) remains:
--   X_cmu = R(X x suma_cmru / base), X_cma = 0;
-- - the pension (its base takes the sick pay back), the personal deduction,
--   the tax and the rest to pay go by the gross: X_cmu = R(X x U / salbrut),
--   X_cma = R(X x A / salbrut);
-- - a deduction line and a card payment go by the person's gross the same
--   way (his rows together), line by line.
-- The ten allowance kinds and the ten deduction kinds with lines in the
-- scope, by id, have a column each (their names in dens1..10, denr1..10, ''
-- for an unused column); the others are added into altesporuri and
-- alteretineri. The card payments are those of the month's accounts with the
-- first three banks by id (cardlichidare1..3), as the report names them.
DROP FUNCTION IF EXISTS :schema.calcul_recapitulatie(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_recapitulatie(p_luna integer, p_anul integer, p_idsursa integer,
                                                        p_tipsursa integer)
RETURNS TABLE (
    seflucrat numeric, sporuri1 numeric, sporuri2 numeric, sporuri3 numeric, sporuri4 numeric,
    sporuri5 numeric, sporuri6 numeric, sporuri7 numeric, sporuri8 numeric, sporuri9 numeric,
    sporuri10 numeric, dens1 text, dens2 text, dens3 text, dens4 text, dens5 text, dens6 text, dens7 text,
    dens8 text, dens9 text, dens10 text, altesporuri numeric, sumaoresuplim numeric, sumanoapte numeric,
    sumaco numeric, primabruta numeric, salariul13 numeric, diferente numeric, penalizari_suma numeric,
    majorari_15 numeric, salbrut numeric, sumaplora numeric, sumacumul numeric, sumamasterat numeric,
    suma_cmu numeric, suma_cmru numeric, suma_cma numeric, suma_cml numeric, suma_cmr numeric,
    venitnet numeric, salnet numeric, avans numeric, avansco numeric, primaneta numeric, somaj numeric,
    somaj_cmu numeric, somaj_cma numeric, cas numeric, cas_cmu numeric, cas_cma numeric, cass numeric,
    cass_cmu numeric, cass_cma numeric, sindicat numeric, sindicat_cmu numeric, sindicat_cma numeric,
    deducere numeric, deducere_cmu numeric, deducere_cma numeric, impozit numeric, impozit_cmu numeric,
    impozit_cma numeric, retineri1 numeric, retineri_cmu1 numeric, retineri_cma1 numeric, retineri2 numeric,
    retineri_cmu2 numeric, retineri_cma2 numeric, retineri3 numeric, retineri_cmu3 numeric,
    retineri_cma3 numeric, retineri4 numeric, retineri_cmu4 numeric, retineri_cma4 numeric, retineri5 numeric,
    retineri_cmu5 numeric, retineri_cma5 numeric, retineri6 numeric, retineri_cmu6 numeric,
    retineri_cma6 numeric, retineri7 numeric, retineri_cmu7 numeric, retineri_cma7 numeric, retineri8 numeric,
    retineri_cmu8 numeric, retineri_cma8 numeric, retineri9 numeric, retineri_cmu9 numeric,
    retineri_cma9 numeric, retineri10 numeric, retineri_cmu10 numeric, retineri_cma10 numeric, denr1 text,
    denr2 text, denr3 text, denr4 text, denr5 text, denr6 text, denr7 text, denr8 text, denr9 text,
    denr10 text, alteretineri numeric, alteretineri_cmu numeric, alteretineri_cma numeric,
    cardlichidare1 numeric, cardlichidare_cmu1 numeric, cardlichidare_cma1 numeric, cardlichidare2 numeric,
    cardlichidare_cmu2 numeric, cardlichidare_cma2 numeric, cardlichidare3 numeric,
    cardlichidare_cmu3 numeric, cardlichidare_cma3 numeric, restplata numeric, restplata_cmu numeric,
    restplata_cma numeric)
LANGUAGE plpgsql STABLE
SET jit = off
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH c AS MATERIALIZED (
        SELECT x.*, x.suma_cmu + x.suma_cmru AS u, x.suma_cma + x.suma_cml + x.suma_cmr AS a
        FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) x
        WHERE :schema.in_loc(-2, p_idsursa, x.idsectie)
    ), t AS (
        SELECT coalesce(sum(c.seflucrat), 0) AS seflucrat, coalesce(sum(c.sumaoresuplim), 0) AS sumaoresuplim,
               coalesce(sum(c.sumanoapte), 0) AS sumanoapte, coalesce(sum(c.sumaco), 0) AS sumaco,
               coalesce(sum(c.primabruta), 0) AS primabruta, coalesce(sum(c.salariul13), 0) AS salariul13,
               coalesce(sum(c.diferente), 0) AS diferente, coalesce(sum(c.penalizari_suma), 0) AS penalizari_suma,
               coalesce(sum(c.suma_majorare_15), 0) AS majorari_15, coalesce(sum(c.salbrut), 0) AS salbrut,
               coalesce(sum(c.sumaplora), 0) AS sumaplora, coalesce(sum(c.sumacumul), 0) AS sumacumul,
               coalesce(sum(c.sumamasterat), 0) AS sumamasterat, coalesce(sum(c.suma_cmu), 0) AS suma_cmu,
               coalesce(sum(c.suma_cmru), 0) AS suma_cmru, coalesce(sum(c.suma_cma), 0) AS suma_cma,
               coalesce(sum(c.suma_cml), 0) AS suma_cml, coalesce(sum(c.suma_cmr), 0) AS suma_cmr,
               coalesce(sum(c.venitnet), 0) AS venitnet, coalesce(sum(c.salnet), 0) AS salnet,
               coalesce(sum(c.avans), 0) AS avans, coalesce(sum(c.avansco), 0) AS avansco,
               coalesce(sum(c.primaneta), 0) AS primaneta,
               coalesce(sum(c.somaj), 0) AS somaj,
               coalesce(sum(:schema.parte(c.somaj, c.suma_cmru, c.baza_somaj)), 0) AS somaj_cmu,
               0::numeric AS somaj_cma,
               coalesce(sum(c.cas), 0) AS cas, coalesce(sum(:schema.parte(c.cas, c.u, c.salbrut)), 0) AS cas_cmu,
               coalesce(sum(:schema.parte(c.cas, c.a, c.salbrut)), 0) AS cas_cma,
               coalesce(sum(c.cass), 0) AS cass,
               coalesce(sum(:schema.parte(c.cass, c.suma_cmru, c.baza_sanatate)), 0) AS cass_cmu,
               0::numeric AS cass_cma,
               coalesce(sum(c.deducere), 0) AS deducere,
               coalesce(sum(:schema.parte(c.deducere, c.u, c.salbrut)), 0) AS deducere_cmu,
               coalesce(sum(:schema.parte(c.deducere, c.a, c.salbrut)), 0) AS deducere_cma,
               coalesce(sum(c.impozit), 0) AS impozit,
               coalesce(sum(:schema.parte(c.impozit, c.u, c.salbrut)), 0) AS impozit_cmu,
               coalesce(sum(:schema.parte(c.impozit, c.a, c.salbrut)), 0) AS impozit_cma,
               coalesce(sum(c.restplata), 0) AS restplata,
               coalesce(sum(:schema.parte(c.restplata, c.u, c.salbrut)), 0) AS restplata_cmu,
               coalesce(sum(:schema.parte(c.restplata, c.a, c.salbrut)), 0) AS restplata_cma
        FROM c
    ), pers AS (
        -- A person's gross and sick pay, of all his rows of the month.
        SELECT c.idpers, sum(c.salbrut) AS salbrut, sum(c.u) AS u, sum(c.a) AS a FROM c GROUP BY c.idpers
    ), rl AS (
        -- The settlement's deductions as the statement takes them.
        SELECT l.id, l.denumire, l.edesindicat, l.luata, :schema.parte(l.luata, p.u, p.salbrut) AS cmu,
               :schema.parte(l.luata, p.a, p.salbrut) AS cma
        FROM :schema.retineri_luna(p_luna, p_anul, 0, 0) l
        JOIN pers p ON p.idpers = l.idpers
        WHERE NOT l.avans AND NOT l.dreptnet
    ), rk AS (
        SELECT rl.id, min(rl.denumire) AS denumire, sum(rl.luata) AS suma, sum(rl.cmu) AS cmu, sum(rl.cma) AS cma,
               row_number() OVER (ORDER BY rl.id) AS n
        FROM rl GROUP BY rl.id
    ), r AS (
        -- The ten columns by id, and what is left beyond them.
        SELECT array_agg(coalesce(k.suma, 0) ORDER BY g) AS suma, array_agg(coalesce(k.cmu, 0) ORDER BY g) AS cmu,
               array_agg(coalesce(k.cma, 0) ORDER BY g) AS cma,
               array_agg(coalesce(k.denumire, '') ORDER BY g) AS den,
               (SELECT ARRAY[coalesce(sum(k.suma), 0), coalesce(sum(k.cmu), 0), coalesce(sum(k.cma), 0)]
                FROM rk k WHERE k.n > 10) AS alte,
               (SELECT ARRAY[coalesce(sum(l.luata), 0), coalesce(sum(l.cmu), 0), coalesce(sum(l.cma), 0)]
                FROM rl l WHERE l.edesindicat) AS sindicat
        FROM generate_series(1, 10) g LEFT JOIN rk k ON k.n = g
    ), sk AS (
        -- The allowances as the statement pays them, by kind.
        SELECT l.id, min(l.denumire) AS denumire, sum(l.sumastat) AS suma, row_number() OVER (ORDER BY l.id) AS n
        FROM :schema.sporuri_luna(p_luna, p_anul, 0, 0) l
        WHERE :schema.in_loc(-2, p_idsursa, l.idsectie)
        GROUP BY l.id
    ), s AS (
        SELECT array_agg(coalesce(k.suma, 0) ORDER BY g) AS suma,
               array_agg(coalesce(k.denumire, '') ORDER BY g) AS den,
               (SELECT coalesce(sum(k.suma), 0) FROM sk k WHERE k.n > 10) AS alte
        FROM generate_series(1, 10) g LEFT JOIN sk k ON k.n = g
    ), dk AS (
        -- The month's card payments of the persons, by bank (first, second,
        -- third by id).
        SELECT x.n, sum(x.suma) AS suma, sum(:schema.parte(x.suma, p.u, p.salbrut)) AS cmu,
               sum(:schema.parte(x.suma, p.a, p.salbrut)) AS cma
        FROM (SELECT q.idpers, b.n, sum(coalesce(q.sumalichidare, 0)) AS suma
              FROM :schema.conturilabanci q
              JOIN (SELECT k.id, row_number() OVER (ORDER BY k.id) AS n FROM :schema.banci k) b ON b.id = q.idbanca
              WHERE q.luna = p_luna AND q.anul = p_anul AND b.n <= 3
              GROUP BY q.idpers, b.n) x
        JOIN pers p ON p.idpers = x.idpers
        GROUP BY x.n
    ), d AS (
        SELECT array_agg(coalesce(k.suma, 0) ORDER BY g) AS suma, array_agg(coalesce(k.cmu, 0) ORDER BY g) AS cmu,
               array_agg(coalesce(k.cma, 0) ORDER BY g) AS cma
        FROM generate_series(1, 3) g LEFT JOIN dk k ON k.n = g
    )
    SELECT t.seflucrat, s.suma[1], s.suma[2], s.suma[3], s.suma[4], s.suma[5], s.suma[6], s.suma[7],
           s.suma[8], s.suma[9], s.suma[10], s.den[1], s.den[2], s.den[3], s.den[4], s.den[5], s.den[6],
           s.den[7], s.den[8], s.den[9], s.den[10], s.alte, t.sumaoresuplim, t.sumanoapte, t.sumaco,
           t.primabruta, t.salariul13, t.diferente, t.penalizari_suma, t.majorari_15, t.salbrut, t.sumaplora,
           t.sumacumul, t.sumamasterat, t.suma_cmu, t.suma_cmru, t.suma_cma, t.suma_cml, t.suma_cmr,
           t.venitnet, t.salnet, t.avans, t.avansco, t.primaneta, t.somaj, t.somaj_cmu, t.somaj_cma, t.cas,
           t.cas_cmu, t.cas_cma, t.cass, t.cass_cmu, t.cass_cma, r.sindicat[1], r.sindicat[2], r.sindicat[3],
           t.deducere, t.deducere_cmu, t.deducere_cma, t.impozit, t.impozit_cmu, t.impozit_cma, r.suma[1],
           r.cmu[1], r.cma[1], r.suma[2], r.cmu[2], r.cma[2], r.suma[3], r.cmu[3], r.cma[3], r.suma[4],
           r.cmu[4], r.cma[4], r.suma[5], r.cmu[5], r.cma[5], r.suma[6], r.cmu[6], r.cma[6], r.suma[7],
           r.cmu[7], r.cma[7], r.suma[8], r.cmu[8], r.cma[8], r.suma[9], r.cmu[9], r.cma[9], r.suma[10],
           r.cmu[10], r.cma[10], r.den[1], r.den[2], r.den[3], r.den[4], r.den[5], r.den[6], r.den[7],
           r.den[8], r.den[9], r.den[10], r.alte[1], r.alte[2], r.alte[3], d.suma[1], d.cmu[1], d.cma[1],
           d.suma[2], d.cmu[2], d.cma[2], d.suma[3], d.cmu[3], d.cma[3], t.restplata, t.restplata_cmu,
           t.restplata_cma
    FROM t, s, r, d;
END;
$$;
