-- ---------------------------------------------------------------------------
-- The allowance and deduction lines of many persons at once (the payroll
-- text export)
-- ---------------------------------------------------------------------------

-- Each element of the arrays is one person's call of calcul_sporuri (the hours
-- the allowances pay for, the hours a day, the tariff), answered in one set
-- statement instead of a call a person: the same rows, valued by the same
-- rules (norma_lunii, linii_sporuri, spor_valori), each with the element's
-- place `i` (from 1), in calcul_sporuri's order within the element (by
-- name, then id). JIT is off: compiling costs more than running these.
DROP FUNCTION IF EXISTS :schema.sporuri_persoane_date(integer, integer, integer[], numeric[], numeric[], numeric[]);
CREATE OR REPLACE FUNCTION :schema.sporuri_persoane_date(p_luna integer, p_anul integer, p_idpers integer[],
                                                         p_orelucrate numeric[], p_orepezi numeric[],
                                                         p_tarifar numeric[])
RETURNS TABLE (i bigint, idpers integer, id integer, denumire text, procent numeric, modcalcul integer,
               nrore integer, sumastat numeric, sumai numeric, permanent boolean)
LANGUAGE sql STABLE
SET jit = off
AS $$
    WITH t AS MATERIALIZED (
        SELECT * FROM unnest(p_idpers, p_orelucrate, p_orepezi, p_tarifar) WITH ORDINALITY
            AS t(idpers, orelucrate, orepezi, tarifar, i)
    ), r AS (
        -- The person's first month row (by id) gives the unequal norm and the
        -- December 2009 base.
        SELECT DISTINCT ON (s.idpers) s.idpers, s.normalunii, s.baza2009
        FROM :schema.salarizare s
        WHERE s.luna = p_luna AND s.anul = p_anul AND s.idpers IN (SELECT t.idpers FROM t)
        ORDER BY s.idpers, s.id
    ), n AS (
        SELECT t.i, t.idpers, coalesce(t.orelucrate, 0) AS ore, coalesce(t.tarifar, 0) AS tarif,
               :schema.norma_lunii(p.norma_inegala, r.normalunii,
                   (SELECT coalesce(z.zilelucratoare, 0) FROM :schema.parametri_luna(p_luna, p_anul) z),
                   t.orepezi) AS norma,
               coalesce(r.baza2009, 0) AS baza2009
        FROM t
        JOIN :schema.personal p ON p.id = t.idpers
        LEFT JOIN r ON r.idpers = t.idpers
    )
    SELECT n.i, n.idpers, l.id, min(l.denumire), sum(l.procent), min(l.modcalcul), sum(l.nrore)::integer,
           sum(x.sumastat), sum(x.sumai), bool_or(l.permanent)
    FROM n
    JOIN :schema.linii_sporuri(p_luna, p_anul, true, NULL) l ON l.idpers = n.idpers
    CROSS JOIN LATERAL :schema.spor_valori(l.modcalcul, l.procent, l.suma, l.nrore, l.baza_tarifar, l.baza_2009,
                                           l.baza_fixa, n.ore, n.norma, n.tarif, n.baza2009) x
    GROUP BY n.i, n.idpers, l.id
    ORDER BY n.i, min(l.denumire), l.id
$$;

-- Each element of the arrays is one person's call of calcul_retineri for the
-- settlement (the net given, the tariff, base salary, gross and net salary the
-- lines are asked on), answered in one set statement: the same rows, the
-- lines taken by the same rules (linii_retineri, retineri_luate), each with
-- the element's place `i`, in calcul_retineri's order within the element
-- (`ordine`).
-- The part taken from the sick pay, which calcul_retineri adds, is left out.
DROP FUNCTION IF EXISTS :schema.retineri_persoane_date(integer, integer, integer[], numeric[], numeric[], numeric[],
                                                       numeric[], numeric[]);
CREATE OR REPLACE FUNCTION :schema.retineri_persoane_date(p_luna integer, p_anul integer, p_idpers integer[],
                                                          p_net numeric[], p_tarifar numeric[], p_salbaza numeric[],
                                                          p_salbrut numeric[], p_salnet numeric[])
RETURNS TABLE (i bigint, idpers integer, id integer, denumire text, procent numeric, suma numeric,
               sumastat numeric, dreptnet boolean, edesindicat boolean, ordine bigint)
LANGUAGE sql STABLE
SET jit = off
AS $$
    WITH t AS MATERIALIZED (
        SELECT * FROM unnest(p_idpers, p_net, p_tarifar, p_salbaza, p_salbrut, p_salnet) WITH ORDINALITY
            AS t(idpers, net, tarifar, salbaza, salbrut, salnet, i)
    ), l AS (
        SELECT a.idpers, array_agg(a.id ORDER BY a.ordine) AS id, array_agg(a.einprocent ORDER BY a.ordine) AS einprocent,
               array_agg(a.procent ORDER BY a.ordine) AS procent, array_agg(a.suma ORDER BY a.ordine) AS suma,
               array_agg(a.seaplicala ORDER BY a.ordine) AS seaplicala,
               array_agg(a.dreptnet ORDER BY a.ordine) AS dreptnet,
               array_agg(a.edesindicat ORDER BY a.ordine) AS edesindicat
        FROM :schema.linii_retineri(p_luna, p_anul, false) a
        WHERE a.idpers IN (SELECT t.idpers FROM t)
        GROUP BY a.idpers
    )
    SELECT t.i, t.idpers, q.id, min(r.denumire), sum(q.procent), sum(q.ceruta), sum(q.luata), bool_or(q.dreptnet),
           bool_or(q.edesindicat), min(q.i)
    FROM t
    JOIN l ON l.idpers = t.idpers
    CROSS JOIN LATERAL :schema.retineri_luate(l.id, l.einprocent, l.procent, l.suma, l.seaplicala, l.dreptnet,
                                              l.edesindicat, coalesce(t.net, 0), coalesce(t.tarifar, 0),
                                              coalesce(t.salbaza, 0), coalesce(t.salbrut, 0),
                                              coalesce(t.salnet, 0)) q
    JOIN :schema.retineri r ON r.id = q.id
    GROUP BY t.i, t.idpers, q.id
    ORDER BY t.i, min(q.i)
$$;
