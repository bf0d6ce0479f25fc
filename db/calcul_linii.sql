-- The allowance and deduction lines of the month: one person's lines as the
-- sheets and payslips print them, the lines of many as the totals, the
-- allowance breakdown and the deduction slips sum them. The lines are valued
-- by spor_valori and taken by retineri_luate, as calcul_stat values and
-- takes them (db/calcul.md).

-- ---------------------------------------------------------------------------
-- Helpers
-- ---------------------------------------------------------------------------

-- The schema of another company named by stored text (a later period of the
-- firm, the first part of a split month): trimmed, and accepted only when it
-- is a company's schema of the company list; the caller quotes it (%I).
-- Anything else is an error, never a name spliced into a statement.
CREATE OR REPLACE FUNCTION :schema.schema_firma(p_nume text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    n text := btrim(coalesce(p_nume, ''));
BEGIN
    IF n !~ '^salarii[0-9]{4,}$' OR NOT EXISTS (SELECT 1 FROM public.scheme_salarii s WHERE s.nume = n)
       OR to_regnamespace(n) IS NULL THEN
        RAISE EXCEPTION 'Schema "%" nu este a unei firme', n USING ERRCODE = 'invalid_schema_name';
    END IF;
    RETURN n;
END
$$;

-- Another company's schema (schema_firma) whose figures are set beside this
-- one's: its calculation functions must be this program's, so that two
-- versions of the rules are never compared.
CREATE OR REPLACE FUNCTION :schema.schema_comparabila(p_nume text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    n text := :schema.schema_firma(p_nume);
    v text;
BEGIN
    IF to_regprocedure(format('%I.versiune_calcul()', n)) IS NOT NULL THEN
        EXECUTE format('SELECT %I.versiune_calcul()', n) INTO v;
    END IF;
    IF v IS DISTINCT FROM :schema.versiune_calcul() THEN
        RAISE EXCEPTION 'Functiile de calcul ale firmei din schema % sunt de alta versiune; alegeti firma o data '
                        'pentru a le actualiza', n USING ERRCODE = 'feature_not_supported';
    END IF;
    RETURN n;
END
$$;

-- The name of a staff type (personal.tipcadru, functii.tip).
CREATE OR REPLACE FUNCTION :schema.tip_personal(p_tipcadru integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE p_tipcadru WHEN 1 THEN 'Personal didactic' WHEN 2 THEN 'Personal didactic-auxiliar'
                       WHEN 3 THEN 'Personal nedidactic' ELSE 'Alt personal' END;

-- Whether a section is in the scope of a total: kind 100 the one section
-- p_loc, any other kind the sections of the work point p_loc, or the whole
-- company for p_loc 0.
CREATE OR REPLACE FUNCTION :schema.in_loc(p_tip integer, p_loc integer, idsectie integer) RETURNS boolean
LANGUAGE sql STABLE
RETURN CASE WHEN p_tip = 100 THEN idsectie = p_loc
            WHEN coalesce(p_loc, 0) <= 0 THEN true
            ELSE idsectie IN (SELECT s.id FROM :schema.sectii s WHERE s.id_punctlucru = p_loc) END;

-- ---------------------------------------------------------------------------
-- Allowances
-- ---------------------------------------------------------------------------

-- One person's allowances of a month, one row per kind (lines of the same
-- kind added together), valued with the arguments the caller gives: the hours
-- they pay for, the hours a day of the norm and the tariff. The December 2009
-- base is the person's month row's own (of his first row by id), so that a
-- caller passing the staff type gets the same lines as one passing that base;
-- the staff type and the piece-work amount change nothing. The norm is the
-- month's for those hours a day (or the month row's own for an unequal norm).
DROP FUNCTION IF EXISTS :schema.calcul_sporuri(integer, integer, integer, numeric, numeric, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
                                                  p_orelucrate numeric, p_orepezi numeric, p_tarifar numeric,
                                                  p_tipcadru numeric, p_sumaacord numeric DEFAULT 0)
RETURNS TABLE (id integer, denumire text, procent numeric, modcalcul integer, nrore integer, sumastat numeric,
               sumai numeric, permanent boolean)
LANGUAGE sql STABLE AS $$
    SELECT l.id, min(l.denumire), sum(l.procent), min(l.modcalcul), sum(l.nrore)::integer, sum(x.sumastat),
           sum(x.sumai), bool_or(l.permanent)
    FROM (SELECT :schema.norma_lunii(p.norma_inegala, r.normalunii,
                     (SELECT coalesce(z.zilelucratoare, 0) FROM :schema.parametri_luna(p_luna, p_anul) z),
                     p_orepezi) AS norma, coalesce(r.baza2009, 0) AS baza2009
          FROM :schema.personal p
          LEFT JOIN LATERAL (SELECT s.normalunii, s.baza2009 FROM :schema.salarizare s
                             WHERE s.idpers = p.id AND s.luna = p_luna AND s.anul = p_anul
                             ORDER BY s.id LIMIT 1) r ON true
          WHERE p.id = p_idpers) n
    JOIN :schema.linii_sporuri(p_luna, p_anul, false, ARRAY[p_idpers]) l ON l.idpers = p_idpers
    CROSS JOIN LATERAL :schema.spor_valori(l.modcalcul, l.procent, l.suma, l.nrore, l.baza_tarifar, l.baza_2009,
                                           l.baza_fixa, coalesce(p_orelucrate, 0), n.norma, coalesce(p_tarifar, 0),
                                           n.baza2009) x
    GROUP BY l.id
    ORDER BY min(l.denumire), l.id
$$;

-- One person's allowances of a month, one row per kind, valued on his month
-- rows as the month's statement values them (his rows of sporuri_luna). A
-- function of its own, so that its plan is made once per connection: one
-- person costs his own rows and lines, not the month's.
DROP FUNCTION IF EXISTS :schema.sporuri_persoane(integer, integer, integer, integer);
DROP FUNCTION IF EXISTS :schema.sporuri_persoanei(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.sporuri_persoanei(p_luna integer, p_anul integer, p_idpers integer)
RETURNS TABLE (id integer, denumire text, procent numeric, modcalcul integer, nrore bigint, sumastat numeric,
               sumai numeric, permanent boolean)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN QUERY
    SELECT v.id, min(v.denumire), sum(v.procent), min(v.modcalcul), sum(v.nrore), sum(v.sumastat), sum(v.sumai),
           bool_or(v.permanent)
    FROM :schema.sporuri_luna(p_luna, p_anul, -1, p_idpers) v
    GROUP BY v.id;
END
$$;

-- The difference of one person's allowances between a later period of the
-- firm (the schema p_schema) and this one, for the same month, kind by kind:
-- each period's lines valued on its own month row, the later less this one
-- (percent, hours and amounts). The hours, tariff and base of the arguments
-- are those of a difference row, differences themselves, so they are not
-- used.
DROP FUNCTION IF EXISTS :schema.calcul_sporuri_diferenta(integer, integer, integer, numeric, numeric, numeric,
                                                          numeric, text);
CREATE OR REPLACE FUNCTION :schema.calcul_sporuri_diferenta(p_idpers integer, p_luna integer, p_anul integer,
                                                            p_orelucrate numeric, p_orepezi numeric,
                                                            p_tarifar numeric, p_baza2009 numeric, p_schema text)
RETURNS TABLE (id integer, denumire text, procent numeric, modcalcul integer, nrore integer, sumastat numeric,
               sumai numeric, permanent boolean)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN QUERY EXECUTE format(
        'SELECT coalesce(n.id, v.id), coalesce(n.denumire, v.denumire),
                coalesce(n.procent, 0) - coalesce(v.procent, 0), coalesce(n.modcalcul, v.modcalcul),
                (coalesce(n.nrore, 0) - coalesce(v.nrore, 0))::integer,
                coalesce(n.sumastat, 0) - coalesce(v.sumastat, 0), coalesce(n.sumai, 0) - coalesce(v.sumai, 0),
                coalesce(n.permanent, v.permanent)
         FROM %I.sporuri_persoanei($1, $2, $3) n
         FULL JOIN :schema.sporuri_persoanei($1, $2, $3) v ON v.id = n.id
         ORDER BY 2, 1', :schema.schema_comparabila(p_schema))
    USING p_luna, p_anul, p_idpers;
END
$$;

-- The totals of the month's allowances, one row per kind, over the scope
-- in_loc gives.
DROP FUNCTION IF EXISTS :schema.calcul_total_sporuri(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_total_sporuri(p_luna integer, p_anul integer, p_tip integer,
                                                        p_punctlucru integer)
RETURNS TABLE (idspor integer, denumirespor text, sumastat numeric, sumai numeric)
LANGUAGE sql STABLE AS $$
    SELECT v.id, min(v.denumire), sum(v.sumastat), sum(v.sumai)
    FROM :schema.sporuri_luna(p_luna, p_anul, 0, 0) v
    WHERE :schema.in_loc(p_tip, p_punctlucru, v.idsectie)
    GROUP BY v.id
    ORDER BY 2, 1
$$;

-- The month's allowances by section (or, with p_functie, by staff type: the
-- type's code in idsectie), one row per allowance kind, the rows of a group
-- together.
DROP FUNCTION IF EXISTS :schema.calcul_desfasurator_sporuri(integer, integer, boolean);
CREATE OR REPLACE FUNCTION :schema.calcul_desfasurator_sporuri(p_luna integer, p_anul integer, p_functie boolean)
RETURNS TABLE (idsectie integer, denumiresectie text, idspor integer, denumirespor text, sumastat numeric)
LANGUAGE sql STABLE AS $$
    SELECT g.cheie, CASE WHEN coalesce(p_functie, false) THEN :schema.tip_personal(g.cheie)
                         ELSE coalesce(s.denumire, '') END,
           g.id, g.denumire, g.sumastat
    FROM (SELECT CASE WHEN coalesce(p_functie, false) THEN coalesce(v.tipcadru, 0) ELSE v.idsectie END AS cheie,
                 v.id, min(v.denumire) AS denumire, sum(v.sumastat) AS sumastat
          FROM :schema.sporuri_luna(p_luna, p_anul, 0, 0) v
          GROUP BY 1, v.id) g
    LEFT JOIN :schema.sectii s ON NOT coalesce(p_functie, false) AND s.id = g.cheie
    ORDER BY 2, 1, 4, 3
$$;

-- Makes the month's allowance lines whole: an empty percent, amount or
-- number of hours becomes 0, so that every line is valued (a line carried
-- from another month may have none). Returns the lines mended and the lines
-- whose allowance is no longer in the catalogue (kept; they are not valued).
DROP FUNCTION IF EXISTS :schema.validare_sporuri(integer, integer);
CREATE OR REPLACE FUNCTION :schema.validare_sporuri(p_luna integer, p_anul integer)
RETURNS TABLE (corectate integer, fara_spor integer)
LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    UPDATE :schema.persoanesporuri ps
    SET procent = coalesce(ps.procent, 0), suma = coalesce(ps.suma, 0), nrore = coalesce(ps.nrore, 0)
    WHERE ps.luna = p_luna AND ps.anul = p_anul AND (ps.procent IS NULL OR ps.suma IS NULL OR ps.nrore IS NULL);
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN QUERY
    SELECT n, count(*)::integer
    FROM :schema.persoanesporuri ps
    WHERE ps.luna = p_luna AND ps.anul = p_anul
      AND NOT EXISTS (SELECT 1 FROM :schema.sporuri s WHERE s.id = ps.idspor);
END
$$;

-- ---------------------------------------------------------------------------
-- Deductions
-- ---------------------------------------------------------------------------

-- The deduction and net-right lines of the month's rows asked for
-- (in_selectie), taken as the month's statement takes them: the settlement's
-- lines from what the net leaves for them, those withheld from the advance
-- (avans) from the advance. sumamedical is the part of what a line takes that
-- falls on the sick pay of the insurance funds (suma_cma, suma_cml,
-- suma_cmr), in proportion to the gross; medicala_ceruta the same part of
-- what it asks.
DROP FUNCTION IF EXISTS :schema.retineri_luna(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.retineri_luna(p_luna integer, p_anul integer, p_idsectie integer,
                                                 p_idpers integer)
RETURNS TABLE (idpers integer, idsectie integer, tipcadru integer, marca text, nume text, prenume text,
               avans boolean, i bigint, id integer, denumire text, procent numeric, ceruta numeric, luata numeric,
               dreptnet boolean, edesindicat boolean, medicala_ceruta numeric, sumamedical numeric)
LANGUAGE sql STABLE AS $$
    SELECT c.idpers, c.idsectie, c.tipcadru, c.marca, c.nume, c.prenume, l.avans, q.i, q.id, r.denumire, q.procent,
           q.ceruta, q.luata, q.dreptnet, q.edesindicat,
           :schema.parte(q.ceruta, c.suma_cma + c.suma_cml + c.suma_cmr, c.salbrut),
           :schema.parte(q.luata, c.suma_cma + c.suma_cml + c.suma_cmr, c.salbrut)
    FROM :schema.calcul_stat(p_idsectie, p_luna, p_anul, p_idpers, 0, 1) c
    JOIN (SELECT a.idpers, a.avans, array_agg(a.id ORDER BY a.ordine) AS id,
                 array_agg(a.einprocent ORDER BY a.ordine) AS einprocent,
                 array_agg(a.procent ORDER BY a.ordine) AS procent, array_agg(a.suma ORDER BY a.ordine) AS suma,
                 array_agg(a.seaplicala ORDER BY a.ordine) AS seaplicala,
                 array_agg(a.dreptnet ORDER BY a.ordine) AS dreptnet,
                 array_agg(a.edesindicat ORDER BY a.ordine) AS edesindicat
          FROM (SELECT true AS avans, x.* FROM :schema.linii_retineri(p_luna, p_anul, true) x
                UNION ALL
                SELECT false, x.* FROM :schema.linii_retineri(p_luna, p_anul, false) x) a
          JOIN :schema.personal p ON p.id = a.idpers
          WHERE :schema.in_selectie(p_idsectie, p_idpers, p.id, p.idsectie)
          GROUP BY a.idpers, a.avans) l ON l.idpers = c.idpers
    CROSS JOIN LATERAL :schema.retineri_luate(l.id, l.einprocent, l.procent, l.suma, l.seaplicala, l.dreptnet,
        l.edesindicat,
        CASE WHEN l.avans THEN c.avans
             ELSE c.salnet - c.avans - c.avansco - c.primaneta - c.sumacercetareacordata - c.sumacursuriacordata
                  - c.stimulente_nete - c.primavacantaacordata - c.salariul13net END,
        c.tarifar, c.salbaza, c.salbrut, c.salnet) q
    JOIN :schema.retineri r ON r.id = q.id
$$;

-- Whether a person has sick pay of the insurance funds in the month, on a
-- certificate or on the month row.
CREATE OR REPLACE FUNCTION :schema.are_medicale_asigurari(p_idpers integer, p_luna integer, p_anul integer)
    RETURNS boolean
LANGUAGE sql STABLE
RETURN EXISTS (SELECT 1 FROM :schema.concediimedicale q
               WHERE q.idpers = p_idpers AND q.luna = p_luna AND q.anul = p_anul
                 AND (coalesce(q.sumacma, 0) <> 0 OR coalesce(q.sumacmr, 0) <> 0 OR coalesce(q.sumacml, 0) <> 0))
    OR EXISTS (SELECT 1 FROM :schema.salarizare s
               WHERE s.idpers = p_idpers AND s.luna = p_luna AND s.anul = p_anul
                 AND (coalesce(s.suma_cma, 0) <> 0 OR coalesce(s.suma_cmr, 0) <> 0 OR coalesce(s.suma_cml, 0) <> 0));

-- One person's deductions and net rights of the month, one row per kind
-- (lines of the same kind added together), in the order they are taken: the
-- settlement's (p_avans false) or those withheld from the advance (true),
-- each asking for its percent of the tariff, base salary, gross or net given
-- (or its amount) and taking it while the net given lasts (sumastat;
-- suma is what it asked). sumamedical is the part that the month's statement
-- takes of it from the sick pay of the insurance funds (retineri_luna),
-- whatever the other arguments. The ninth and tenth arguments change
-- nothing.
DROP FUNCTION IF EXISTS :schema.calcul_retineri(integer, integer, integer, numeric, numeric, numeric, numeric,
                                                numeric, numeric, boolean, boolean);
CREATE OR REPLACE FUNCTION :schema.calcul_retineri(p_idpers integer, p_luna integer, p_anul integer, p_net numeric,
                                                   p_tarifar numeric, p_salbaza numeric, p_salbrut numeric,
                                                   p_salnet numeric, p_a9 numeric, p_a10 boolean, p_avans boolean)
RETURNS TABLE (id integer, denumire text, procent numeric, suma numeric, sumastat numeric, sumamedical numeric,
               dreptnet boolean, edesindicat boolean)
LANGUAGE sql STABLE AS $$
    SELECT q.id, min(r.denumire), sum(q.procent), sum(q.ceruta), sum(q.luata), coalesce(min(m.sumamedical), 0),
           bool_or(q.dreptnet), bool_or(q.edesindicat)
    FROM (SELECT array_agg(a.id ORDER BY a.ordine) AS id, array_agg(a.einprocent ORDER BY a.ordine) AS einprocent,
                 array_agg(a.procent ORDER BY a.ordine) AS procent, array_agg(a.suma ORDER BY a.ordine) AS suma,
                 array_agg(a.seaplicala ORDER BY a.ordine) AS seaplicala,
                 array_agg(a.dreptnet ORDER BY a.ordine) AS dreptnet,
                 array_agg(a.edesindicat ORDER BY a.ordine) AS edesindicat
          FROM :schema.linii_retineri(p_luna, p_anul, coalesce(p_avans, false)) a
          WHERE a.idpers = p_idpers) l
    CROSS JOIN LATERAL :schema.retineri_luate(l.id, l.einprocent, l.procent, l.suma, l.seaplicala, l.dreptnet,
                                              l.edesindicat, coalesce(p_net, 0), coalesce(p_tarifar, 0),
                                              coalesce(p_salbaza, 0), coalesce(p_salbrut, 0),
                                              coalesce(p_salnet, 0)) q
    JOIN :schema.retineri r ON r.id = q.id
    LEFT JOIN (SELECT t.id, sum(t.sumamedical) AS sumamedical
               FROM :schema.retineri_luna(p_luna, p_anul, -1, p_idpers) t
               WHERE t.avans = coalesce(p_avans, false)
                 AND :schema.are_medicale_asigurari(p_idpers, p_luna, p_anul)
               GROUP BY t.id) m ON m.id = q.id
    GROUP BY q.id
    ORDER BY min(q.i)
$$;

-- The totals of the month's deductions and net rights, one row per kind,
-- over the scope in_loc gives: what the settlement and the advance took.
DROP FUNCTION IF EXISTS :schema.calcul_total_retineri(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_total_retineri(p_luna integer, p_anul integer, p_tip integer,
                                                         p_punctlucru integer)
RETURNS TABLE (idspor integer, denumirespor text, sumastat numeric, suma numeric)
LANGUAGE sql STABLE AS $$
    SELECT r.id, min(r.denumire), sum(r.luata), sum(r.ceruta)
    FROM :schema.retineri_luna(p_luna, p_anul, 0, 0) r
    WHERE :schema.in_loc(p_tip, p_punctlucru, r.idsectie)
    GROUP BY r.id
    ORDER BY 2, 1
$$;

-- The slip of one deduction: one row per person who owes it this month, with
-- what it asks (suma) and what was taken (sumastat); with p_proportie the
-- parts of both that fall on the sick pay of the insurance funds, for the
-- persons who have such pay. Rows by section, by staff type first with
-- p_functie.
DROP FUNCTION IF EXISTS :schema.calcul_borderou_retinere(integer, integer, integer, boolean, boolean);
CREATE OR REPLACE FUNCTION :schema.calcul_borderou_retinere(p_luna integer, p_anul integer, p_idretinere integer,
                                                            p_functie boolean, p_proportie boolean)
RETURNS TABLE (idsectie integer, idpers integer, marca text, nume text, prenume text, tipcadru integer,
               suma numeric, sumastat numeric)
LANGUAGE sql STABLE AS $$
    SELECT r.idsectie, r.idpers, r.marca, r.nume, r.prenume, r.tipcadru,
           sum(CASE WHEN coalesce(p_proportie, false) THEN r.medicala_ceruta ELSE r.ceruta END),
           sum(CASE WHEN coalesce(p_proportie, false) THEN r.sumamedical ELSE r.luata END)
    FROM :schema.retineri_luna(p_luna, p_anul, 0, 0) r
    WHERE r.id = p_idretinere
    GROUP BY r.idsectie, r.idpers, r.marca, r.nume, r.prenume, r.tipcadru
    HAVING NOT coalesce(p_proportie, false) OR sum(r.medicala_ceruta) <> 0
    ORDER BY CASE WHEN coalesce(p_functie, false) THEN r.tipcadru END, r.idsectie, r.nume, r.prenume, r.idpers
$$;

-- The month's totals of the deductions into retineri.total, for the
-- transfers list: what the settlement and the advance took of the persons of
-- one cost centre (p_idcentru), or of the whole company for 0. A deduction
-- nobody owes this month gets 0, so no total of an earlier month is left
-- behind. Returns the number of deductions written.
DROP FUNCTION IF EXISTS :schema.calcul_total_retinere_viramente(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
                                                                   p_idcentru integer)
RETURNS integer
LANGUAGE sql VOLATILE AS $$
    WITH t AS (
        SELECT r.id, sum(r.luata) AS total
        FROM :schema.retineri_luna(p_luna, p_anul, 0, 0) r
        JOIN :schema.personal p ON p.id = r.idpers
        WHERE coalesce(p_idcentru, 0) = 0 OR p.id_centru_cost = p_idcentru
        GROUP BY r.id
    ), u AS (
        UPDATE :schema.retineri x SET total = coalesce((SELECT t.total FROM t WHERE t.id = x.id), 0)
        RETURNING 1
    )
    SELECT count(*)::integer FROM u
$$;

-- The month's deduction totals of one note kind (note.id p_idnota): what
-- the settlement and the advance took of each person, times the person's
-- share of that kind (persoane_note.procent, in percent; a person without a
-- share is not in the kind), rounded to the leu once per deduction.
DROP FUNCTION IF EXISTS :schema.calcul_total_retineri_nota(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_total_retineri_nota(p_luna integer, p_anul integer, p_idnota integer)
RETURNS TABLE (idspor integer, denumirespor text, sumastat numeric)
LANGUAGE sql STABLE AS $$
    SELECT r.id, min(r.denumire), :schema.rotunjire(sum(r.luata * n.procent / 100))
    FROM :schema.retineri_luna(p_luna, p_anul, 0, 0) r
    JOIN (SELECT pn.idpers, sum(coalesce(pn.procent, 0)) AS procent
          FROM :schema.persoane_note pn
          WHERE pn.idnota = p_idnota
          GROUP BY pn.idpers) n ON n.idpers = r.idpers
    GROUP BY r.id
    ORDER BY 2, 1
$$;
