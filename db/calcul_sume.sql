-- The summaries and statements written over calcul_stat's own rows: the
-- summary of the payroll sheets, the difference against a later period, the
-- four-to-a-row payslips, premiums and bonuses paid on their own, the
-- medical-leave statement, and the social-aid payroll (db/calcul.md).

-- The result columns of calcul_stat (its row type rand_stat) in their
-- order, with their types and the
-- kind of value each holds: 'suma' an amount or a count of hours or days,
-- 'rata' a rate or a norm of the row, 'cod' a key or a code, 'alt' text, a
-- switch or a date. The summaries below are generated from this list when
-- the script runs, so that they follow calcul_stat's columns.
DROP FUNCTION IF EXISTS :schema.coloane_stat();
CREATE OR REPLACE FUNCTION :schema.coloane_stat()
RETURNS TABLE (coloana text, tip text, fel text, pozitie integer)
LANGUAGE sql STABLE AS $$
    SELECT a.n, format_type(a.t, NULL),
           CASE WHEN a.t NOT IN ('integer'::regtype::oid, 'numeric'::regtype::oid) THEN 'alt'
                WHEN a.n IN ('idpers', 'idsectie', 'luna', 'anul', 'idcasaasigurari', 'id_centru_cost', 'tipcadru',
                             'grupamunca', 'tasca', 'tip_asigurat', 'tip_contract') THEN 'cod'
                WHEN a.n IN ('orepezi', 'orenorma', 'orenormale', 'normalunii', 'penalizari_procent', 'majorare_15',
                             'indcs', 'zi_avans') THEN 'rata'
                ELSE 'suma' END,
           a.i::integer
    FROM (SELECT attname::text, atttypid, attnum FROM pg_catalog.pg_attribute
          WHERE attrelid = ':schema.rand_stat'::regclass AND attnum > 0 AND NOT attisdropped) AS a(n, t, i)
    ORDER BY a.i
$$;

-- ---------------------------------------------------------------------------
-- The summary of the payroll sheets
-- ---------------------------------------------------------------------------

-- One row per section (or, with p_functie, per staff type: the type's code in
-- idsectie and tipcadru, its name in nume) holding the sums of every amount,
-- count and rate of calcul_stat's rows of the month, the head count in idpers
-- (persons, each counted once), and the card part of the bonuses
-- (cardstimulente, of the person's card accounts). An empty p_functie is the
-- general summary; p_k changes nothing.
DROP FUNCTION IF EXISTS :schema.calcul_centralizator(integer, integer, boolean, integer);
DO $generare$
DECLARE
    coloane text;
    sume text;
    din_grup text;
BEGIN
    SELECT string_agg(format('%I %s', c.coloana, CASE c.tip WHEN 'integer' THEN 'bigint' ELSE 'numeric' END), ', '
                      ORDER BY c.pozitie),
           string_agg(format('sum(c.%1$I) AS %1$I', c.coloana), ', ' ORDER BY c.pozitie),
           string_agg(format('g.%I', c.coloana), ', ' ORDER BY c.pozitie)
    INTO coloane, sume, din_grup
    FROM :schema.coloane_stat() c
    WHERE c.fel IN ('suma', 'rata');
    EXECUTE format($functie$
CREATE FUNCTION :schema.calcul_centralizator(p_luna integer, p_anul integer, p_functie boolean, p_k integer)
RETURNS TABLE (nume text, idsectie integer, idpers integer, marca text, tipcadru integer, cardstimulente numeric,
               %s)
LANGUAGE sql STABLE AS $corp$
    WITH c AS (
        SELECT CASE WHEN coalesce(p_functie, false) THEN coalesce(c.tipcadru, 0) ELSE c.idsectie END AS cheie, c.*
        FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
    ), g AS (
        SELECT c.cheie, %s
        FROM c
        GROUP BY c.cheie
    ), p AS (
        -- The persons of each group, each once, with the card part of their bonuses.
        SELECT x.cheie, count(*)::integer AS persoane, coalesce(sum(b.suma), 0) AS cardstimulente
        FROM (SELECT DISTINCT c.cheie, c.idpers FROM c) x
        LEFT JOIN (SELECT q.idpers, sum(q.sumastimulent) AS suma FROM :schema.conturilabanci q
                   WHERE q.luna = p_luna AND q.anul = p_anul GROUP BY q.idpers) b ON b.idpers = x.idpers
        GROUP BY x.cheie
    )
    SELECT CASE WHEN coalesce(p_functie, false) THEN :schema.tip_personal(g.cheie) ELSE coalesce(s.denumire, '') END,
           g.cheie, p.persoane, ''::text, CASE WHEN coalesce(p_functie, false) THEN g.cheie END, p.cardstimulente,
           %s
    FROM g
    JOIN p ON p.cheie IS NOT DISTINCT FROM g.cheie
    LEFT JOIN :schema.sectii s ON NOT coalesce(p_functie, false) AND s.id = g.cheie
    ORDER BY 1, 2
$corp$
$functie$, coloane, sume, din_grup);
END
$generare$;

-- ---------------------------------------------------------------------------
-- The difference against a later period of the firm
-- ---------------------------------------------------------------------------

-- The month's payroll of a section (as calcul_stat's first argument) in a
-- later period of the firm (the schema p_schema) less the same month here:
-- the columns of calcul_stat, each amount and count of hours or days the
-- later row's less this one's (a person on one side only counts 0 on the
-- other), every other column the later row's (this one's for a person the
-- later period does not hold). A person's rows are paired in the order of
-- their staff number and job.
DROP FUNCTION IF EXISTS :schema.calcul_stat_diferente(integer, integer, integer, text);
DO $generare$
DECLARE
    coloane text;
    lista text;
    interogare text;
BEGIN
    SELECT string_agg(format('%I %s', c.coloana, c.tip), ', ' ORDER BY c.pozitie),
           string_agg(CASE WHEN c.fel = 'suma' THEN format('coalesce(n.%1$I, 0) - coalesce(v.%1$I, 0)', c.coloana)
                           ELSE format('CASE WHEN n.idpers IS NULL THEN v.%1$I ELSE n.%1$I END', c.coloana) END,
                      ', ' ORDER BY c.pozitie)
    INTO coloane, lista
    FROM :schema.coloane_stat() c;
    interogare := 'SELECT ' || lista || $q$
        FROM (SELECT c.*, row_number() OVER (PARTITION BY c.idpers ORDER BY c.marca, c.functia) AS rand_persoana
              FROM %I.calcul_stat($1, $2, $3, 0, 0, 1) c) n
        FULL JOIN (SELECT c.*, row_number() OVER (PARTITION BY c.idpers ORDER BY c.marca, c.functia) AS rand_persoana
                   FROM :schema.calcul_stat($1, $2, $3, 0, 0, 1) c) v
          ON v.idpers = n.idpers AND v.rand_persoana = n.rand_persoana
        ORDER BY coalesce(n.nume, v.nume), coalesce(n.prenume, v.prenume), coalesce(n.idpers, v.idpers)$q$;
    EXECUTE format($functie$
CREATE FUNCTION :schema.calcul_stat_diferente(p_idsectie integer, p_luna integer, p_anul integer, p_schema text)
RETURNS TABLE (%s)
LANGUAGE plpgsql STABLE AS $corp$
BEGIN
    RETURN QUERY EXECUTE format(%L, :schema.schema_comparabila(p_schema)) USING p_idsectie, p_luna, p_anul;
END
$corp$
$functie$, coloane, interogare);
END
$generare$;

-- ---------------------------------------------------------------------------
-- Four payslips to a row
-- ---------------------------------------------------------------------------

-- The month's rows of a section in the order asked for (calcul_stat's
-- p_ordonare), four persons to a row: the first with calcul_stat's column
-- names, the second, third and fourth with the same names and the suffix 2,
-- 3 or 4. Each person also has banca1..banca3 and sbanca1..sbanca3 (before
-- the suffix): the banks of the person's card accounts of the month, in the
-- order of the banks, and what the settlement put on each (sumalichidare of
-- the bank's accounts added together). An empty position has an empty name,
-- empty texts and amounts of 0.
DROP FUNCTION IF EXISTS :schema.prepare_fluturasi_norvila(integer, integer, integer, integer);
DO $generare$
DECLARE
    coloane text;
    lista text;
    banci text;
    pozitii text;
BEGIN
    SELECT string_agg(format('%I %s', c.coloana || k.sufix, c.tip), ', ' ORDER BY k.k, c.pozitie),
           string_agg(CASE WHEN c.tip = 'text' THEN format('coalesce(p%s.%I, %L) AS %I', k.k, c.coloana, '', c.coloana || k.sufix)
                           WHEN c.tip IN ('integer', 'numeric') THEN format('coalesce(p%s.%I, 0) AS %I', k.k, c.coloana, c.coloana || k.sufix)
                           ELSE format('p%s.%I AS %I', k.k, c.coloana, c.coloana || k.sufix) END,
                      ', ' ORDER BY k.k, c.pozitie)
    INTO coloane, lista
    FROM (SELECT x.coloana, x.tip, x.pozitie FROM :schema.coloane_stat() x
          UNION ALL
          SELECT 'banca' || b, 'text', 1000 + 2 * b FROM generate_series(1, 3) b
          UNION ALL
          SELECT 'sbanca' || b, 'numeric', 1001 + 2 * b FROM generate_series(1, 3) b) c
    CROSS JOIN (SELECT k, CASE WHEN k = 1 THEN '' ELSE k::text END AS sufix FROM generate_series(1, 4) k) k;
    SELECT string_agg(format('max(x.banca) FILTER (WHERE x.n = %1$s) AS banca%1$s, '
                             'sum(x.suma) FILTER (WHERE x.n = %1$s) AS sbanca%1$s', b), ', ')
    INTO banci
    FROM generate_series(1, 3) b;
    SELECT string_agg(format('LEFT JOIN c p%1$s ON p%1$s.rand = r.rand AND p%1$s.loc = %1$s', k), ' ')
    INTO pozitii
    FROM generate_series(1, 4) k;
    EXECUTE format($functie$
CREATE FUNCTION :schema.prepare_fluturasi_norvila(p_luna integer, p_anul integer, p_idsectie integer,
                                                  p_ordonare integer)
RETURNS TABLE (%s)
LANGUAGE sql STABLE AS $corp$
    WITH b AS (
        SELECT x.idpers, %s
        FROM (SELECT q.idpers, min(k.denumire) AS banca, sum(q.sumalichidare) AS suma,
                     row_number() OVER (PARTITION BY q.idpers ORDER BY q.idbanca) AS n
              FROM :schema.conturilabanci q
              LEFT JOIN :schema.banci k ON k.id = q.idbanca
              WHERE q.luna = p_luna AND q.anul = p_anul
              GROUP BY q.idpers, q.idbanca) x
        GROUP BY x.idpers
    ), c AS (
        SELECT c.*, b.banca1, b.sbanca1, b.banca2, b.sbanca2, b.banca3, b.sbanca3,
               (c.ordinality - 1) / 4 AS rand, (c.ordinality - 1) %% 4 + 1 AS loc
        FROM :schema.calcul_stat(p_idsectie, p_luna, p_anul, 0, p_ordonare, 1) WITH ORDINALITY c
        LEFT JOIN b ON b.idpers = c.idpers
    )
    SELECT %s
    FROM (SELECT DISTINCT c.rand FROM c) r
    %s
    ORDER BY r.rand
$corp$
$functie$, coloane, banci, lista, pozitii);
END
$generare$;

-- ---------------------------------------------------------------------------
-- Premiums and bonuses paid on their own
-- ---------------------------------------------------------------------------

-- The amounts of the month's rows of a section (as calcul_stat's first
-- argument) paid on their own, with what each person pays of them
-- (suma_separata, at the month's rates and with the person's switches as the
-- month's statement applies them): the premium (p_fel 'prima'), the vacation
-- premium ('vacanta', only the rows that have one) or the bonus
-- ('stimulente', taxed whatever the tax switch, with no minimum of 1 leu) or
-- the 13th salary ('sal13', only the rows that have one, no minimum of 1 leu).
-- card is what the person's card accounts of the month with a bank received
-- of it, all of them added (sumaprima, sumastimulent; none for the vacation
-- premium).
DROP FUNCTION IF EXISTS :schema.sume_separate(integer, integer, integer, text);
CREATE OR REPLACE FUNCTION :schema.sume_separate(p_idsectie integer, p_luna integer, p_anul integer, p_fel text)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text, suma numeric,
               somaj numeric, cas numeric, cass numeric, impozit numeric, neta numeric, card numeric)
LANGUAGE sql STABLE AS $$
    SELECT c.idpers, c.idsectie, c.marca, c.nume, c.prenume, c.functia, c.suma, x.somaj, x.cas, x.cass, x.impozit,
           x.neta, coalesce(b.suma, 0)
    FROM (SELECT c.*, CASE p_fel WHEN 'vacanta' THEN c.primavacanta WHEN 'stimulente' THEN c.stimulente
                                 WHEN 'sal13' THEN c.salariul13 ELSE c.primabruta END AS suma
          FROM :schema.calcul_stat(p_idsectie, p_luna, p_anul, 0, 0, 1) c) c
    CROSS JOIN :schema.parametri_luna(p_luna, p_anul) pr
    CROSS JOIN LATERAL :schema.suma_separata(c.suma, coalesce(pr.procentsomajangajat, 0),
                                             coalesce(pr.procentcasangajat, 0), coalesce(pr.procentcassangajat, 0),
                                             coalesce(pr.procentimpozit, 0), c.platestesomaj, c.platestecas,
                                             c.platestecass, c.platesteimpozit OR p_fel = 'stimulente',
                                             p_fel NOT IN ('stimulente', 'sal13')) x
    LEFT JOIN (SELECT q.idpers, sum(CASE p_fel WHEN 'stimulente' THEN q.sumastimulent WHEN 'prima' THEN q.sumaprima
                                                WHEN 'sal13' THEN q.sumasal13 ELSE 0 END) AS suma
               FROM :schema.conturilabanci q
               WHERE q.luna = p_luna AND q.anul = p_anul AND q.idbanca IS NOT NULL
               GROUP BY q.idpers) b ON b.idpers = c.idpers
    WHERE p_fel NOT IN ('vacanta', 'sal13') OR c.suma <> 0
$$;

-- The same summed by section, for the persons who have the amount.
DROP FUNCTION IF EXISTS :schema.sume_separate_sectii(integer, integer, text);
CREATE OR REPLACE FUNCTION :schema.sume_separate_sectii(p_luna integer, p_anul integer, p_fel text)
RETURNS TABLE (denumire text, idsectie integer, suma numeric, somaj numeric, cas numeric, cass numeric,
               impozit numeric, neta numeric, card numeric)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(min(s.denumire), ''), x.idsectie, sum(x.suma), sum(x.somaj), sum(x.cas), sum(x.cass),
           sum(x.impozit), sum(x.neta), sum(x.card)
    FROM :schema.sume_separate(0, p_luna, p_anul, p_fel) x
    LEFT JOIN :schema.sectii s ON s.id = x.idsectie
    WHERE x.suma > 0
    GROUP BY x.idsectie
    ORDER BY 1, 2
$$;

-- The premiums of a section (p_fel 0) or its vacation premiums (8); the other
-- arguments change nothing.
DROP FUNCTION IF EXISTS :schema.calcul_stat_suma(integer, integer, integer, integer, integer, integer, integer,
                                                 integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
                                                    p_fel integer, p_a5 integer, p_a6 integer, p_a7 integer,
                                                    p_a8 integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text, prima numeric,
               prima_somaj numeric, prima_cas numeric, prima_sanatate numeric, prima_impozit numeric,
               prima_nete numeric, prima_card numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.sume_separate(p_idsectie, p_luna, p_anul, CASE WHEN p_fel = 8 THEN 'vacanta' ELSE 'prima' END)
$$;

-- The bonuses of a section.
DROP FUNCTION IF EXISTS :schema.calcul_stat_stimulente(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_stimulente(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text,
               stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric, stimulente_sanatate numeric,
               stimulente_impozit numeric, stimulente_nete numeric, stimulente_card numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.sume_separate(p_idsectie, p_luna, p_anul, 'stimulente')
$$;

-- The premiums of the month by section; the last three arguments change
-- nothing.
DROP FUNCTION IF EXISTS :schema.calcul_centralizator_prime(integer, integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_prime(p_luna integer, p_anul integer, p_a3 integer,
                                                              p_a4 integer, p_a5 integer)
RETURNS TABLE (denumire text, idsectie integer, prima numeric, prima_somaj numeric, prima_cas numeric,
               prima_sanatate numeric, prima_impozit numeric, prima_nete numeric, prima_card numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.sume_separate_sectii(p_luna, p_anul, 'prima')
$$;

-- The bonuses of the month by section (the section's name in nume).
DROP FUNCTION IF EXISTS :schema.calcul_centralizator_stimulente(integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_stimulente(p_luna integer, p_anul integer)
RETURNS TABLE (nume text, idsectie integer, stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric,
               stimulente_sanatate numeric, stimulente_impozit numeric, stimulente_nete numeric,
               stimulente_card numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.sume_separate_sectii(p_luna, p_anul, 'stimulente')
$$;

-- ---------------------------------------------------------------------------
-- Medical leave
-- ---------------------------------------------------------------------------

-- One row per person with medical leave in the month, by section: the days
-- and amounts of calcul_stat's row; as salbrut the sick pay (with
-- p_asigurari only that of the insurance funds, the employer's days and
-- amounts then 0); the parts of the row's contributions and tax that fall on
-- it (parte: unemployment and health on their bases, where only the
-- work-accident pay of the employer is; pension and tax on the gross); the
-- rest of it. tarifar, salbaza, tb (the month's gross), salariul13net and
-- orecumul are the month's, for the person's deductions.
DROP FUNCTION IF EXISTS :schema.calcul_stat_medicale(integer, integer);
DROP FUNCTION IF EXISTS :schema.calcul_stat_medicale_asigurari(integer, integer);
DROP FUNCTION IF EXISTS :schema.medicale_luna(integer, integer, boolean);
DROP TYPE IF EXISTS :schema.rand_medical;
CREATE TYPE :schema.rand_medical AS (
    idsectie integer, idpers integer, marca text, nume text, prenume text, functia text, zilecmu integer,
    zilecmriscu integer, zilecmbfunass integer, zilecmfambp integer, zile_cml integer, suma_cmu numeric,
    suma_cmru numeric, suma_cml numeric, suma_cma numeric, suma_ingrijire_copil numeric, suma_cmr numeric,
    salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, restplata numeric, tarifar numeric,
    salbaza numeric, tb numeric, salariul13net numeric, orecumul integer);
CREATE OR REPLACE FUNCTION :schema.medicale_luna(p_luna integer, p_anul integer, p_asigurari boolean)
RETURNS SETOF :schema.rand_medical
LANGUAGE sql STABLE AS $$
    SELECT c.idsectie, c.idpers, c.marca, c.nume, c.prenume, c.functia, u.zilecmu, u.zilecmriscu, c.zilecmbfunass,
           c.zilecmfambp, c.zile_cml, u.cmu, u.cmru, c.suma_cml, c.suma_cma, c.suma_ingrijire_copil, c.suma_cmr,
           x.brut, x.somaj, x.cas, x.cass, x.impozit, x.brut - x.somaj - x.cas - x.cass - x.impozit,
           c.tarifar, c.salbaza, c.salbrut, c.salariul13net, c.orecumul
    FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
    CROSS JOIN LATERAL (SELECT CASE WHEN p_asigurari THEN 0 ELSE c.zilecmu END AS zilecmu,
                               CASE WHEN p_asigurari THEN 0 ELSE c.zilecmriscu END AS zilecmriscu,
                               CASE WHEN p_asigurari THEN 0 ELSE c.suma_cmu END AS cmu,
                               CASE WHEN p_asigurari THEN 0 ELSE c.suma_cmru END AS cmru) u
    CROSS JOIN LATERAL (SELECT b.brut, :schema.parte(c.somaj, u.cmru, c.baza_somaj) AS somaj,
                               :schema.parte(c.cas, b.brut, c.salbrut) AS cas,
                               :schema.parte(c.cass, u.cmru, c.baza_sanatate) AS cass,
                               :schema.parte(c.impozit, b.brut, c.salbrut) AS impozit
                        FROM (SELECT u.cmu + u.cmru + c.suma_cma + c.suma_cml + c.suma_cmr AS brut) b) x
    WHERE x.brut <> 0 OR u.zilecmu + u.zilecmriscu + c.zilecmbfunass + c.zilecmfambp + c.zile_cml > 0
    ORDER BY c.idsectie, c.nume, c.prenume, c.idpers
$$;

-- The medical-leave statement of the month: all leave, or only the leave
-- paid by the insurance funds.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_medicale(p_luna integer, p_anul integer)
RETURNS SETOF :schema.rand_medical
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.medicale_luna(p_luna, p_anul, false)
$$;

CREATE OR REPLACE FUNCTION :schema.calcul_stat_medicale_asigurari(p_luna integer, p_anul integer)
RETURNS SETOF :schema.rand_medical
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.medicale_luna(p_luna, p_anul, true)
$$;

-- The month's medical leave summed by work point: the work point's id in
-- idpers (the data module's query picks a work point by it; 0 gathers the
-- sections that have none), its name, the persons with leave, and the sums
-- of the days and amounts of calcul_stat_medicale's rows of its sections.
DROP FUNCTION IF EXISTS :schema.calcul_centralizator_UMF(integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_UMF(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, denumire text, persoane integer, zilecmu bigint, zilecmriscu bigint,
               zilecmbfunass bigint, zilecmfambp bigint, zile_cml bigint, suma_cmu numeric, suma_cmru numeric,
               suma_cml numeric, suma_cma numeric, suma_ingrijire_copil numeric, suma_cmr numeric, salbrut numeric,
               somaj numeric, cas numeric, cass numeric, impozit numeric, restplata numeric)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(s.id_punctlucru, 0), coalesce(min(pl.denumire), ''), count(DISTINCT m.idpers)::integer,
           sum(m.zilecmu), sum(m.zilecmriscu), sum(m.zilecmbfunass), sum(m.zilecmfambp), sum(m.zile_cml),
           sum(m.suma_cmu), sum(m.suma_cmru), sum(m.suma_cml), sum(m.suma_cma), sum(m.suma_ingrijire_copil),
           sum(m.suma_cmr), sum(m.salbrut), sum(m.somaj), sum(m.cas), sum(m.cass), sum(m.impozit), sum(m.restplata)
    FROM :schema.calcul_stat_medicale(p_luna, p_anul) m
    LEFT JOIN :schema.sectii s ON s.id = m.idsectie
    LEFT JOIN :schema.punctelucru pl ON pl.id = s.id_punctlucru
    GROUP BY coalesce(s.id_punctlucru, 0)
    ORDER BY 1
$$;

-- ---------------------------------------------------------------------------
-- Social aid
-- ---------------------------------------------------------------------------

-- One row per social-aid beneficiary on record by the end of the month, by
-- name: the amount due, the amount recalculated for the month (the month's
-- row, or the month's payment percent of the amount due when he has none),
-- the heating aid and the other differences (whole lei), the health
-- contribution on their total when he pays it, the tax at his percent on
-- the total less it, and the rest to pay.
DROP FUNCTION IF EXISTS :schema.calcul_stat_ajutor_social(integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_ajutor_social(p_luna integer, p_anul integer)
RETURNS TABLE (id integer, nume text, prenume text, cnp text, serie text, numar text, date_angajarii date,
               idcasaasigurari integer, suma numeric, suma_calc numeric, incalzire numeric, diferente numeric,
               total numeric, sanatate numeric, impozit numeric, restplata numeric)
LANGUAGE sql STABLE AS $$
    SELECT a.id, a.nume, a.prenume, a.cnp, a.serie, a.numar, a.date_angajarii, a.idcasaasigurari, a.cuvenita,
           a.suma_calc, a.incalzire, a.diferente, t.total, t.sanatate, i.impozit,
           t.total - t.sanatate - i.impozit
    FROM (SELECT a.id, a.nume, a.prenume, a.cnp, a.serie, a.numar, a.date_angajarii, a.idcasaasigurari,
                 a.plateste_sanatate, a.procent_impozit, :schema.rotunjire(coalesce(a.suma, 0)) AS cuvenita,
                 coalesce(st.suma_calc, :schema.contributie(coalesce(a.suma, 0), coalesce(pr.procent_social, 0)))
                     AS suma_calc,
                 :schema.rotunjire(coalesce(st.incalzire, 0)) AS incalzire,
                 :schema.rotunjire(coalesce(st.diferente, 0)) AS diferente,
                 pr.procentcassangajat
          FROM :schema.ajutor_social a
          CROSS JOIN :schema.parametri_luna(p_luna, p_anul) pr
          LEFT JOIN (SELECT q.idpers, sum(q.suma_calc) AS suma_calc, sum(q.incalzire) AS incalzire,
                            sum(q.diferente) AS diferente
                     FROM :schema.stat_social q
                     WHERE q.luna = p_luna AND q.anul = p_anul
                     GROUP BY q.idpers) st ON st.idpers = a.id
          WHERE a.date_angajarii IS NULL
             OR a.date_angajarii < make_date(p_anul, p_luna, 1) + interval '1 month') a
    CROSS JOIN LATERAL (SELECT a.suma_calc + a.incalzire + a.diferente AS total,
                               CASE WHEN coalesce(a.plateste_sanatate, false)
                                    THEN :schema.contributie(a.suma_calc + a.incalzire + a.diferente,
                                                             coalesce(a.procentcassangajat, 0))
                                    ELSE 0 END AS sanatate) t
    CROSS JOIN LATERAL (SELECT :schema.contributie(t.total - t.sanatate, coalesce(a.procent_impozit, 0)) AS impozit) i
    ORDER BY a.nume, a.prenume, a.id
$$;

-- ---------------------------------------------------------------------------
-- Civil-law and copyright agreements
-- ---------------------------------------------------------------------------

-- One row per person under agreement (dda) with an amount row of the month
-- (sdda), by name: the gross (venit), the flat-rate deduction, the
-- contributions, the tax, the net and what goes to the card and in cash.
-- The deduction lowers only the contribution base, which is capped at five
-- average gross wages (plafon_cas); each contribution the person pays is at
-- least 1 leu on a base above 0 (contributie_separata). The health base is
-- further capped by the person's ceiling: the minimum wage (1) or a third of
-- it (2). The tax is on the gross; from 2012 a 10 % tax is on the gross less
-- the contributions. baza is the contribution base, baza_sanatate the health
-- base of a person who pays health (else 0).
DROP FUNCTION IF EXISTS :schema.calcul_stat_dda(integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_dda(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, nume text, prenume text, cnp text, tip integer,
               dataangajarii date, idcasaasigurari integer, platestesomaj boolean, platestepensie boolean,
               platestesanatate boolean, zile integer, venit numeric, sumadeducere numeric, baza numeric,
               baza_sanatate numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, salnet numeric,
               suma_card numeric, restplata numeric)
LANGUAGE sql STABLE AS $$
    SELECT d.id, d.idsectie, d.nume, d.prenume, d.cnp, d.tip, d.dataangajarii, d.idcasaasigurari, d.somaj_pl,
           d.pensie_pl, d.sanatate_pl, d.zile, d.venit, d.deducere, d.baza,
           CASE WHEN d.sanatate_pl THEN d.baza_s ELSE 0 END, c.somaj, c.cas, c.cass, t.impozit,
           d.venit - c.somaj - c.cas - c.cass - t.impozit, d.suma_card,
           d.venit - c.somaj - c.cas - c.cass - t.impozit - d.suma_card
    FROM (SELECT x.*,
                 CASE x.plafon_sanatate WHEN 1 THEN least(x.baza, x.salminim)
                                        WHEN 2 THEN least(x.baza, :schema.rotunjire(x.salminim / 3.0))
                                        ELSE x.baza END AS baza_s
          FROM (SELECT y.*, :schema.plafon_cas(y.venit - y.deducere, y.salmediu) AS baza
                FROM (SELECT a.id, a.idsectie, a.nume, a.prenume, a.cnp, a.tip, a.dataangajarii, a.idcasaasigurari,
                             coalesce(a.platestesomaj, false) AS somaj_pl, coalesce(a.platestepensie, false) AS pensie_pl,
                             coalesce(a.platestesanatate, false) AS sanatate_pl, coalesce(a.plafon_sanatate, 0)
                                 AS plafon_sanatate, coalesce(a.procentimpozit, 0) AS procentimpozit,
                             coalesce(s.zile, 0) AS zile, :schema.rotunjire(coalesce(s.venit, 0)) AS venit,
                             :schema.contributie(:schema.rotunjire(coalesce(s.venit, 0)), coalesce(a.deducere, 0))
                                 AS deducere,
                             :schema.rotunjire(coalesce(s.suma_card, 0)) AS suma_card,
                             coalesce(pr.salmediu, 0) AS salmediu, coalesce(pr.salminim, 0) AS salminim,
                             coalesce(pr.procentsomajangajat, 0) AS p_somaj,
                             coalesce(pr.procentcasangajat, 0) AS p_cas,
                             coalesce(pr.procentcassangajat, 0) AS p_cass
                      FROM :schema.dda a
                      JOIN :schema.sdda s ON s.idpers = a.id AND s.luna = p_luna AND s.anul = p_anul
                      CROSS JOIN :schema.parametri_luna(p_luna, p_anul) pr) y) x) d
    CROSS JOIN LATERAL (SELECT :schema.contributie_separata(d.baza, d.p_somaj, d.somaj_pl, d.baza > 0) AS somaj,
                               :schema.contributie_separata(d.baza, d.p_cas, d.pensie_pl, d.baza > 0) AS cas,
                               :schema.contributie_separata(d.baza_s, d.p_cass, d.sanatate_pl, d.baza_s > 0) AS cass) c
    CROSS JOIN LATERAL (SELECT :schema.contributie(CASE WHEN p_anul >= 2012 AND d.procentimpozit = 10
                                                        THEN d.venit - c.somaj - c.cas - c.cass
                                                        ELSE d.venit END, d.procentimpozit) AS impozit) t
    ORDER BY d.nume, d.prenume, d.id
$$;
