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

-- The norm of the month in hours: the working days times the hours a day of
-- the contract, or the month's own norm of a person with an unequal norm.
CREATE OR REPLACE FUNCTION :schema.norma_lunii(norma_inegala boolean, normalunii integer, zilelucratoare integer,
                                               orepezi numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN norma_inegala AND normalunii > 0 THEN normalunii ELSE zilelucratoare * coalesce(orepezi, 0) END;

-- A contribution or a tax: R(base x percent / 100).
CREATE OR REPLACE FUNCTION :schema.contributie(baza numeric, procent numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN :schema.rotunjire(baza * procent * 0.01);

-- The share of an amount that falls to a part of its whole, R(amount x part
-- / whole), the part never counted above the whole; nothing without a whole.
CREATE OR REPLACE FUNCTION :schema.parte(valoare numeric, parte numeric, intreg numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN :schema.rotunjire(:schema.proportie(valoare, least(parte, intreg), intreg));

-- A contribution or a tax of an amount paid on its own (a premium, a bonus):
-- none for a person who does not pay it; with minim, at least 1 leu when its
-- rate is above 0.
CREATE OR REPLACE FUNCTION :schema.contributie_separata(baza numeric, procent numeric, plateste boolean,
                                                        minim boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN NOT plateste THEN 0
            WHEN minim AND procent > 0 THEN greatest(1, :schema.contributie(baza, procent))
            ELSE :schema.contributie(baza, procent) END;

-- An amount paid on its own with what the person pays of it: the
-- unemployment, pension and health contributions on the amount, the tax on
-- the amount less them, no personal deduction; the net is what is left. With
-- minim (premiums) an amount above 0 pays at least 1 leu of each of them.
DROP FUNCTION IF EXISTS :schema.suma_separata(numeric, numeric, numeric, numeric, numeric, boolean, boolean, boolean,
                                              boolean, boolean);
CREATE OR REPLACE FUNCTION :schema.suma_separata(suma numeric, p_somaj numeric, p_cas numeric, p_cass numeric,
                                                 p_impozit numeric, pl_somaj boolean, pl_cas boolean,
                                                 pl_cass boolean, pl_impozit boolean, minim boolean)
RETURNS TABLE (somaj numeric, cas numeric, cass numeric, impozit numeric, neta numeric)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT x.somaj, x.cas, x.cass, y.impozit, suma - x.somaj - x.cas - x.cass - y.impozit
    FROM (SELECT :schema.contributie_separata(suma, p_somaj, pl_somaj, minim AND suma > 0) AS somaj,
                 :schema.contributie_separata(suma, p_cas, pl_cas, minim AND suma > 0) AS cas,
                 :schema.contributie_separata(suma, p_cass, pl_cass, minim AND suma > 0) AS cass) x
    CROSS JOIN LATERAL (SELECT :schema.contributie_separata(suma - x.somaj - x.cas - x.cass, p_impozit, pl_impozit,
                                                            minim AND suma > 0) AS impozit) y
$$;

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

-- An allowance line valued for a person: its monthly value on its base (the
-- tariff and the December 2009 base given), what it pays for the hours given
-- (sumastat) and what it is worth for the whole month (sumai). The functions
-- that value a person's lines value them here; calcul_stat values all its
-- rows' lines at once in the same two steps.
DROP FUNCTION IF EXISTS :schema.spor_valori(integer, numeric, numeric, integer, numeric, numeric, numeric, numeric,
                                            numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION :schema.spor_valori(modcalcul integer, procent numeric, suma numeric, nrore integer,
                                               baza_tarifar numeric, baza_2009 numeric, baza_fixa numeric,
                                               ore numeric, norma numeric, tarifar numeric, baza2009 numeric)
RETURNS TABLE (sumastat numeric, sumai numeric)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT :schema.spor_suma(modcalcul, v.valoare, nrore, ore, norma), :schema.spor_luna(modcalcul, v.valoare, nrore, norma)
    -- OFFSET 0 keeps the value a column of its own, so that spor_suma and
    -- spor_luna, which read it more than once, are inlined rather than called
    -- line by line.
    FROM (SELECT :schema.spor_valoare(procent, suma, :schema.spor_baza(baza_tarifar, baza_2009, baza_fixa, tarifar,
                                                                       baza2009)) AS valoare OFFSET 0) v
$$;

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

-- A person's deduction and net-right lines taken in their order (the arrays
-- hold the lines in that order): what each asks of its base and what it
-- takes of the net given. The functions that take one person's deductions
-- take them here; calcul_stat takes every row's at once by the same rules
-- and the same running sum.
DROP FUNCTION IF EXISTS :schema.retineri_luate(integer[], boolean[], numeric[], numeric[], integer[], boolean[],
                                               boolean[], numeric, numeric, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION :schema.retineri_luate(p_id integer[], p_einprocent boolean[], p_procent numeric[],
                                                  p_suma numeric[], p_seaplicala integer[], p_dreptnet boolean[],
                                                  p_edesindicat boolean[], p_net numeric, p_tarifar numeric,
                                                  p_salbaza numeric, p_salbrut numeric, p_salnet numeric)
RETURNS TABLE (i bigint, id integer, procent numeric, ceruta numeric, luata numeric, dreptnet boolean,
               edesindicat boolean)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT u.i, u.id, u.procent, u.suma,
           :schema.retinere_luata(u.dreptnet, u.suma, p_net,
               coalesce(sum(u.suma) FILTER (WHERE NOT u.dreptnet)
                   OVER (ORDER BY u.i ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)),
           u.dreptnet, u.edesindicat
    FROM (SELECT t.i, t.id, t.procent, t.dreptnet, t.edesindicat,
                 :schema.retinere_suma(t.einprocent, t.procent, t.suma,
                     :schema.retinere_baza(t.seaplicala, p_tarifar, p_salbaza, p_salbrut, p_salnet)) AS suma
          FROM unnest(p_id, p_einprocent, p_procent, p_suma, p_seaplicala, p_dreptnet, p_edesindicat) WITH ORDINALITY
               AS t(id, einprocent, procent, suma, seaplicala, dreptnet, edesindicat, i)) u
$$;

-- Whether a person is among those asked for: the whole company (section 0),
-- the one person of section -1, or a section, narrowed to one person when
-- one is given.
CREATE OR REPLACE FUNCTION :schema.in_selectie(p_idsectie integer, p_idpers integer, idpers integer,
                                               idsectie integer) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE p_idsectie WHEN -1 THEN idpers = p_idpers
                       WHEN 0 THEN p_idpers = 0 OR idpers = p_idpers
                       ELSE idsectie = p_idsectie AND (p_idpers = 0 OR idpers = p_idpers) END;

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

-- The rates a month's payroll is computed with. A row that lacks the
-- average wage (the cap of the pension base) or an employee rate would pay
-- without contributions: it is refused as a missing row is, naming the month
-- and what is empty.
CREATE OR REPLACE FUNCTION :schema.parametri_calcul(p_luna integer, p_anul integer) RETURNS :schema.parametri
LANGUAGE plpgsql STABLE AS $$
DECLARE
    r :schema.parametri := :schema.parametri_luna(p_luna, p_anul);
    lipsa text[] := ARRAY[]::text[];
BEGIN
    IF coalesce(r.salmediu, 0) <= 0 THEN
        lipsa := lipsa || 'salariul mediu'::text;
    END IF;
    IF r.procentcasangajat IS NULL THEN
        lipsa := lipsa || 'CAS angajat'::text;
    END IF;
    IF r.procentcassangajat IS NULL THEN
        lipsa := lipsa || 'CASS angajat'::text;
    END IF;
    IF r.procentsomajangajat IS NULL THEN
        lipsa := lipsa || 'somaj angajat'::text;
    END IF;
    IF r.procentimpozit IS NULL THEN
        lipsa := lipsa || 'impozit'::text;
    END IF;
    IF cardinality(lipsa) > 0 THEN
        RAISE EXCEPTION 'Parametrii de calcul ai lunii %/% nu sunt completati: %', p_luna, p_anul,
            array_to_string(lipsa, ', ')
            USING ERRCODE = 'no_data_found';
    END IF;
    RETURN r;
END
$$;

-- An allowance line with a negative percent, amount or number of hours
-- would lower the gross and pay contributions back: the month is not
-- computed while one of the persons asked for has one, and the line is named.
CREATE OR REPLACE FUNCTION :schema.verifica_sporuri(p_luna integer, p_anul integer, p_idsectie integer,
                                                    p_idpers integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
    l record;
BEGIN
    SELECT p.nume, p.prenume, s.denumire, ps.procent, ps.suma, ps.nrore INTO l
    FROM :schema.persoanesporuri ps
    JOIN :schema.sporuri s ON s.id = ps.idspor
    JOIN :schema.personal p ON p.id = ps.idpers
    WHERE ps.luna = p_luna AND ps.anul = p_anul
      AND (ps.procent < 0 OR ps.suma < 0 OR ps.nrore < 0)
      AND :schema.in_selectie(p_idsectie, p_idpers, p.id, p.idsectie)
    ORDER BY p.nume, p.prenume, s.denumire
    LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'Sporul "%" al salariatului % % are o valoare negativa (procent %, suma %, ore %): luna %/% nu se poate calcula',
            l.denumire, l.nume, l.prenume, trim_scale(coalesce(l.procent, 0)), trim_scale(coalesce(l.suma, 0)),
            coalesce(l.nrore, 0),
            p_luna, p_anul
            USING ERRCODE = 'check_violation';
    END IF;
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
-- The bases are summed for every person (p_toate) or for the persons
-- p_persoane alone, whose lines alone the caller then reads (joined on
-- idpers): a person's bases are of his own lines, so a few persons cost what
-- they are, not the month's. Given as a constant, p_toate leaves the other
-- branch out of the plan. The lines themselves are not narrowed here: their
-- caller's join does it, and the planner, told of a few persons twice, would
-- take the section's rows for one.
DROP FUNCTION IF EXISTS :schema.linii_sporuri(integer, integer);
DROP FUNCTION IF EXISTS :schema.linii_sporuri(integer, integer, boolean, integer[]);
CREATE OR REPLACE FUNCTION :schema.linii_sporuri(p_luna integer, p_anul integer, p_toate boolean,
                                                 p_persoane integer[])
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
        WHERE pm.luna = p_luna AND pm.anul = p_anul AND (p_toate OR pm.idpers = ANY (p_persoane))
        GROUP BY pm.idpers, bl.idbaza
    ) b ON s.idbazacalcul > 0 AND b.idpers = ps.idpers AND b.idbaza = s.idbazacalcul
    WHERE ps.luna = p_luna AND ps.anul = p_anul
$$;

-- The month rows asked for (in_selectie), with what their allowance lines
-- are valued on: the hours they pay for (the hours worked and the paid free
-- days), the row's norm, tariff and December 2009 base. p_zile is the
-- month's working days.
DROP FUNCTION IF EXISTS :schema.randuri_luna(integer, integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.randuri_luna(p_luna integer, p_anul integer, p_idsectie integer,
                                                p_idpers integer, p_zile integer)
RETURNS TABLE (sid integer, idpers integer, idsectie integer, tipcadru integer, norma numeric, ore numeric,
               tarif numeric, baza09 numeric)
LANGUAGE sql STABLE AS $$
    SELECT s.id, s.idpers, p.idsectie, p.tipcadru,
           :schema.norma_lunii(p.norma_inegala, s.normalunii, p_zile, p.orepezi),
           trunc(coalesce(p.orepezi, 0) * coalesce(s.zlp, 0) + coalesce(s.orelucrate, 0)),
           coalesce(s.tarifar, 0)::numeric, coalesce(s.baza2009, 0)::numeric
    FROM :schema.salarizare s
    JOIN :schema.personal p ON p.id = s.idpers
    WHERE s.luna = p_luna AND s.anul = p_anul AND :schema.in_selectie(p_idsectie, p_idpers, p.id, p.idsectie)
$$;

-- The allowance lines of a month valued as the month's statement values
-- them, for the month rows asked for (randuri_luna). A month without its
-- parameters row is an error. The month's working days come in by a join,
-- not as a sub-select among randuri_luna's arguments (which would keep it a
-- function of its own, read whole): so randuri_luna is written out here, and
-- one person's rows and lines are read through their indexes.
DROP FUNCTION IF EXISTS :schema.sporuri_luna(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.sporuri_luna(p_luna integer, p_anul integer, p_idsectie integer, p_idpers integer)
RETURNS TABLE (sid integer, idpers integer, idsectie integer, tipcadru integer, id integer, denumire text,
               procent numeric, modcalcul integer, nrore integer, permanent boolean, intralaco boolean,
               sumastat numeric, sumai numeric)
LANGUAGE sql STABLE AS $$
    SELECT w.sid, w.idpers, w.idsectie, w.tipcadru, l.id, l.denumire, l.procent, l.modcalcul, l.nrore, l.permanent,
           l.intralaco, x.sumastat, x.sumai
    FROM :schema.parametri_luna(p_luna, p_anul) z
    CROSS JOIN LATERAL :schema.randuri_luna(p_luna, p_anul, p_idsectie, p_idpers, coalesce(z.zilelucratoare, 0)) w
    JOIN :schema.linii_sporuri(p_luna, p_anul, p_idpers = 0, ARRAY[p_idpers]) l ON l.idpers = w.idpers
    CROSS JOIN LATERAL :schema.spor_valori(l.modcalcul, l.procent, l.suma, l.nrore, l.baza_tarifar, l.baza_2009,
                                           l.baza_fixa, w.ore, w.norma, w.tarif, w.baza09) x
$$;

-- The deduction and net-right lines of a month (persoaneretineri x retineri)
-- withheld from the advance (p_avans true) or from the settlement (false),
-- one row per line, with what the rules need to value it for its person
-- (retinere_suma, retinere_baza) and its place in the order in which the
-- person's deductions are taken (ordine: by priority, then kind, then line;
-- a key of the line alone, so that a person's lines are read without the
-- others').
DROP FUNCTION IF EXISTS :schema.linii_retineri(integer, integer, boolean);
CREATE OR REPLACE FUNCTION :schema.linii_retineri(p_luna integer, p_anul integer, p_avans boolean)
RETURNS TABLE (idpers integer, id integer, denumire text, procent numeric, suma numeric, einprocent boolean,
               seaplicala integer, prioritate integer, dreptnet boolean, edesindicat boolean, ordine integer[])
LANGUAGE sql STABLE AS $$
    SELECT pr.idpers, r.id, r.denumire, coalesce(pr.procent, 0), coalesce(pr.suma, 0),
           coalesce(r.einprocent, false), coalesce(r.seaplicala, 3), coalesce(r.prioritate, 0),
           coalesce(r.dreptnet, false), coalesce(r.edesindicat, false),
           ARRAY[coalesce(r.prioritate, 0), r.id, pr.id]
    FROM :schema.persoaneretineri pr
    JOIN :schema.retineri r ON r.id = pr.idretinere
    WHERE pr.luna = p_luna AND pr.anul = p_anul AND coalesce(r.dinavans, false) = p_avans
$$;

-- ---------------------------------------------------------------------------
-- The payroll statement of a month
-- ---------------------------------------------------------------------------

-- The month rows of one person, of a section and of much of the month, as
-- sets the planner takes to be of the size of each (an array's elements alone
-- would count as ten): each way of asking gets a plan made for its size, made
-- once. STRICT keeps them from being written out in their caller.
CREATE OR REPLACE FUNCTION :schema.randuri_persoanei(p_sids integer[]) RETURNS TABLE (sid integer)
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE ROWS 1
AS $$ SELECT unnest(p_sids) $$;
CREATE OR REPLACE FUNCTION :schema.randuri_sectiei(p_sids integer[]) RETURNS TABLE (sid integer)
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE ROWS 500
AS $$ SELECT unnest(p_sids) $$;
CREATE OR REPLACE FUNCTION :schema.randuri_multe(p_sids integer[]) RETURNS TABLE (sid integer)
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE ROWS 20000
AS $$ SELECT unnest(p_sids) $$;

-- The rows of calcul_stat: every month row of the month (p_mod 0), or the
-- rows p_sids of one person (1), of a few sections (2) or of much of the
-- month (3), computed with the month's rates pr and its p_zile working days,
-- ordered by their section's place in p_sectii when it is given, then as
-- p_ordonare asks. p_persoane holds the persons of the rows of one person or
-- of a few sections (at least): their allowance lines are read alone.
-- A SQL function so that it is written out in the statement of its caller,
-- where p_mod is a constant: each caller's statement gets the plan of its
-- own kind of rows. Only the columns the stages need go up through them; the
-- month row's and the person's other columns are read at the end.
DROP FUNCTION IF EXISTS :schema.calcul_stat_randuri(integer, integer, integer, integer[], integer, integer,
                                                    :schema.parametri);
DROP FUNCTION IF EXISTS :schema.calcul_stat_randuri(integer, integer, integer, integer[], integer, integer,
                                                    :schema.parametri, integer[]);
DROP FUNCTION IF EXISTS :schema.calcul_stat_randuri(integer, integer, integer, integer[], integer, integer,
                                                    :schema.parametri, integer[], integer[]);
DROP FUNCTION IF EXISTS :schema.calcul_stat_sectii(integer[], integer, integer, integer, integer);
DROP FUNCTION IF EXISTS :schema.calcul_stat(integer, integer, integer, integer, integer, integer);
-- A row of the statement, as calcul_stat and calcul_stat_sectii give it: its
-- columns in their order, declared here alone (the month change and the
-- summaries read them from this type).
DROP TYPE IF EXISTS :schema.rand_stat;
CREATE TYPE :schema.rand_stat AS (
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
    cci_angajator numeric, garantare_angajator numeric, comision_itm numeric);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_randuri(p_luna integer, p_anul integer, p_mod integer,
                                                       p_sids integer[], p_ordonare integer, p_zile integer,
                                                       pr :schema.parametri, p_sectii integer[] DEFAULT NULL,
                                                       p_persoane integer[] DEFAULT NULL)
RETURNS SETOF :schema.rand_stat
LANGUAGE sql STABLE AS $$
WITH m AS MATERIALIZED (
    -- The month's rows asked for, with what the allowance lines need.
    SELECT r.* FROM :schema.randuri_luna(p_luna, p_anul, 0, 0, p_zile) r WHERE p_mod = 0
    UNION ALL
    SELECT r.* FROM :schema.randuri_persoanei(p_sids) a JOIN :schema.randuri_luna(p_luna, p_anul, 0, 0, p_zile) r
        ON r.sid = a.sid
    WHERE p_mod = 1
    UNION ALL
    SELECT r.* FROM :schema.randuri_sectiei(p_sids) a JOIN :schema.randuri_luna(p_luna, p_anul, 0, 0, p_zile) r
        ON r.sid = a.sid
    WHERE p_mod = 2
    UNION ALL
    SELECT r.* FROM :schema.randuri_multe(p_sids) a JOIN :schema.randuri_luna(p_luna, p_anul, 0, 0, p_zile) r
        ON r.sid = a.sid
    WHERE p_mod = 3
), sp AS (
    -- The allowances: paid for the hours (sporuri1 the permanent ones,
    -- sporuri2 the others) and for the whole month; whole lei, added up as
    -- whole numbers, whose running sums take a fraction of numeric ones'
    -- memory.
    SELECT v.sid,
           sum(v.sumastat::bigint) FILTER (WHERE v.permanent) AS sporuri1,
           sum(v.sumastat::bigint) FILTER (WHERE NOT v.permanent) AS sporuri2,
           sum(v.sumai::bigint) FILTER (WHERE v.permanent) AS permanente,
           sum(v.sumai::bigint) FILTER (WHERE v.intralaco) AS luna_co,
           sum(v.sumastat::bigint) FILTER (WHERE v.intralaco) AS lucrat_co
    -- Every line valued in one pass, in spor_valori's two steps: its
    -- monthly value, a column of its own (OFFSET 0), so that the rules
    -- that read it twice are written out rather than called line by line;
    -- then what it pays for the hours and for the whole month.
    FROM (SELECT u.sid, u.permanent, u.intralaco,
                 :schema.spor_suma(u.modcalcul, u.valoare, u.nrore, u.ore, u.norma) AS sumastat,
                 :schema.spor_luna(u.modcalcul, u.valoare, u.nrore, u.norma) AS sumai
          FROM (SELECT m.sid, m.ore, m.norma, l.permanent, l.intralaco, l.modcalcul, l.nrore,
                       :schema.spor_valoare(l.procent, l.suma,
                           :schema.spor_baza(l.baza_tarifar, l.baza_2009, l.baza_fixa, m.tarif, m.baza09)) AS valoare
                FROM m JOIN :schema.linii_sporuri(p_luna, p_anul, p_mod IN (0, 3), p_persoane) l
                    ON l.idpers = m.idpers
                OFFSET 0) u) v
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
), n AS MATERIALIZED (
-- Each stage of the calculation is a projection over the one below, with
-- the few of the month row's columns that the stages read, up to the net
-- pay; the deductions are taken over it, and the statement reads the rest
-- from the month row and the person at the end.
-- Only what the deductions and the statement read of the stages, what the
-- deductions read first.
SELECT v.sid, v.z_idpers, v.n_salnet - v.z_platite AS n_net_retineri, v.z_tarifar, v.z_salbaza, v.b_brut,
       v.n_salnet, v.o_sectie, v.o_ordine, v.o_marca_nr, v.o_marca, v.o_nume, v.o_prenume, v.a_medicale,
       v.a_salbazalucrat, v.a_seflucrat, v.a_suma_majorare_15, v.a_suma_min_pauza, v.a_suma_zlp, v.a_sumaco,
       v.a_sumanoapte, v.a_sumaoresd, v.a_sumaoresuplim, v.a_sumastopproducetie, v.a_surplus_co,
       v.a_valoare_tichete, v.b_baza, v.b_penalizari, v.d_deducere, v.k_baza_cas, v.k_baza_sanatate,
       v.k_baza_somaj, v.p_arefunctiedebaza, v.p_efunctionarpublic, v.p_handicapat, v.p_pensionar,
       v.p_plateste_cci, v.p_plateste_fambp, v.p_plateste_garantare, v.p_platestecas, v.p_platestecass,
       v.p_platesteimpozit, v.p_platestesomaj, v.t_cas, v.t_cass, v.t_somaj, v.t_venitnet, v.v_impozit,
       v.v_venitdebaza, v.z_card, v.z_cs_st, v.z_lucrat_co, v.z_orepezi, v.z_sporuri1, v.z_sporuri2,
       v.z_suma_cma, v.z_suma_cml, v.z_suma_cmr, v.z_suma_cmru, v.z_suma_cmu, v.z_suma_ingrijire_copil,
       v.z_zile_cml, v.z_zilecmbfunass, v.z_zilecmfambp, v.z_zilecmriscu, v.z_zilecmu,
       v.n_salnet - v.z_platite - coalesce(v.debit_anterior, 0) + coalesce(v.ajutordeces, 0) AS n_rest
FROM (
-- The net pay: the net income less the tax, with the net of the incentives
-- (taxed by themselves) and a technical-unemployment allowance that bears
-- nothing. What is left for the deductions leaves out what was paid during
-- the month; before them, the rest takes a debt carried in and adds a death
-- aid.
SELECT v1.*, v1.t_venitnet - v1.v_impozit + coalesce(v1.stimulente_nete, 0)
                 + CASE WHEN v1.z_cs_st THEN 0 ELSE coalesce(v1.suma_st, 0) END AS n_salnet
FROM (
SELECT v0.*,
       CASE WHEN v0.p_platesteimpozit
            THEN :schema.impozit_salariu(v0.v_venitdebaza, coalesce(pr.procentimpozit, 0),
                                         coalesce(v0.debit_impozit, 0))
            ELSE 0 END AS v_impozit
FROM (
SELECT d.*,
       -- The taxable base and the tax.
       :schema.venit_baza(d.t_venitnet, d.d_deducere, d.a_valoare_tichete) AS v_venitdebaza
FROM (
SELECT t.*,
       :schema.deducere_personala(t.p_arefunctiedebaza, coalesce(pr.deducerepersonala, 0), t.z_persoane,
                                  t.b_brut + t.a_valoare_tichete, t.t_venitnet) AS d_deducere
FROM (
SELECT t0.*, t0.b_brut - t0.t_somaj - t0.t_cas - t0.t_cass AS t_venitnet
FROM (
SELECT k.*,
       -- The employee's contributions on their bases: the gross without
       -- sick pay, the pension base taking it back up to its ceiling.
       :schema.contributie(k.k_baza_somaj, coalesce(pr.procentsomajangajat, 0)) AS t_somaj,
       :schema.contributie(k.k_baza_cas, coalesce(pr.procentcasangajat, 0)) AS t_cas,
       :schema.contributie(k.k_baza_sanatate, coalesce(pr.procentcassangajat, 0)) AS t_cass
FROM (
SELECT b.*,
       CASE WHEN b.p_platestesomaj THEN b.b_baza ELSE 0 END AS k_baza_somaj,
       CASE WHEN b.p_platestecas THEN :schema.plafon_cas(b.b_brut, coalesce(pr.salmediu, 0)) ELSE 0 END
           AS k_baza_cas,
       CASE WHEN b.p_platestecass THEN b.b_baza ELSE 0 END AS k_baza_sanatate
FROM (
SELECT b0.*, b0.g_brut_inainte - b0.b_penalizari AS b_brut,
       b0.g_brut_inainte - b0.b_penalizari - b0.a_medicale AS b_baza
FROM (
SELECT g.*,
       -- The penalty: an amount entered, or the percent of the tariff (of
       -- the gross when asked) for the penalised hours or the whole month.
       CASE WHEN coalesce(g.penalizari_suma, 0) <> 0 THEN g.penalizari_suma
            WHEN coalesce(g.penalizari_procent, 0) = 0 THEN 0
            WHEN coalesce(g.ore_penalizate, 0) > 0 THEN :schema.contributie(
                :schema.proportie(CASE WHEN g.penalizarilabaza THEN g.g_brut_inainte ELSE g.z_tarifar END,
                                  g.ore_penalizate, g.z_norma), g.penalizari_procent)
            ELSE :schema.contributie(CASE WHEN g.penalizarilabaza THEN g.g_brut_inainte ELSE g.z_tarifar END,
                                     g.penalizari_procent)
       END AS b_penalizari
FROM (
SELECT a.*,
       -- The gross before penalties.
       CASE WHEN pr.acord THEN 0 ELSE a.a_seflucrat END + a.z_sporuri1 + a.z_sporuri2
           + a.a_sumaoresuplim + a.a_sumanoapte + a.a_sumaoresd + a.a_sumastopproducetie
           + a.a_sumaco + a.a_suma_zlp + a.a_medicale + a.z_suma_cmru + a.a_suma_min_pauza
           + a.a_suma_majorare_15 + a.z_sume_brute + CASE WHEN a.z_cs_st THEN coalesce(a.suma_st, 0) ELSE 0 END
           AS g_brut_inainte
FROM (
SELECT z.*,
       -- The amounts of the month; an amount entered wins over the one computed.
       :schema.rotunjire(:schema.proportie(z.z_tarifar, z.z_ore_platite, z.z_norma)) AS a_seflucrat,
       :schema.rotunjire(:schema.proportie(z.z_salbaza, z.z_ore_platite, z.z_norma)) AS a_salbazalucrat,
       CASE WHEN coalesce(z.sumaoresuplimentare, 0) <> 0 THEN z.sumaoresuplimentare
            ELSE :schema.rotunjire(:schema.proportie(
                     CASE WHEN pr.suplimlabaza THEN z.z_salbaza ELSE z.z_tarifar END,
                     coalesce(z.oresup1, 0) * coalesce(pr.procentoresup1, 0)
                         + coalesce(z.oresup2, 0) * coalesce(pr.procentoresup2, 0),
                     z.z_norma) * 0.01) END AS a_sumaoresuplim,
       CASE WHEN coalesce(z.sumanoapte, 0) <> 0 THEN z.sumanoapte
            ELSE :schema.rotunjire(:schema.proportie(
                     CASE WHEN pr.noaptelabaza THEN z.z_salbaza ELSE z.z_tarifar END,
                     coalesce(z.orenoapte, 0) * coalesce(pr.procentoranoapte, 0), z.z_norma) * 0.01)
       END AS a_sumanoapte,
       CASE WHEN coalesce(z.sumaoresd, 0) <> 0 THEN z.sumaoresd
            ELSE :schema.rotunjire(:schema.proportie(
                     CASE WHEN pr.sdlabaza THEN z.z_salbaza ELSE z.z_tarifar END,
                     coalesce(z.oresd, 0) * coalesce(pr.procentoresd, 0), z.z_norma) * 0.01)
       END AS a_sumaoresd,
       CASE WHEN coalesce(z.sumastopproducetie, 0) <> 0 THEN z.sumastopproducetie
            WHEN coalesce(pr.valoareorastop, 0) > 0
                THEN :schema.rotunjire(coalesce(z.orestopproductie, 0) * pr.valoareorastop)
            ELSE :schema.rotunjire(:schema.proportie(z.z_tarifar,
                     coalesce(z.orestopproductie, 0) * coalesce(pr.procentorastop, 0), z.z_norma) * 0.01)
       END AS a_sumastopproducetie,
       :schema.rotunjire(:schema.proportie(z.z_tarifar, coalesce(z.zlp, 0) * z.z_orepezi, z.z_norma))
           AS a_suma_zlp,
       -- Holiday pay by the day: the tariff with the allowances that enter
       -- it, or the average of the last three months when that is higher.
       CASE WHEN coalesce(z.sumaco, 0) <> 0 THEN z.sumaco
            ELSE :schema.rotunjire(coalesce(z.zileco, 0) * greatest(z.z_co_zi_baza, z.z_co_zi_medie))
       END AS a_sumaco,
       CASE WHEN coalesce(z.sumaco, 0) <> 0 THEN coalesce(z.surplus_co, 0)
            ELSE :schema.rotunjire(coalesce(z.zileco, 0) * greatest(z.z_co_zi_baza, z.z_co_zi_medie))
                 - :schema.rotunjire(coalesce(z.zileco, 0) * z.z_co_zi_baza)
       END AS a_surplus_co,
       CASE WHEN coalesce(z.min_pauza, 0) > 0
            THEN :schema.rotunjire(:schema.proportie(z.z_salbaza, z.min_pauza, 60 * z.z_orepezi * p_zile))
            ELSE 0 END AS a_suma_min_pauza,
       CASE WHEN coalesce(z.suma_majorare_15, 0) <> 0 THEN z.suma_majorare_15
            ELSE :schema.contributie(z.z_tarifar, coalesce(z.majorare_15, 0)) END AS a_suma_majorare_15,
       :schema.rotunjire(coalesce(z.numartichete, 0) * coalesce(pr.tichetnet, 0)) AS a_valoare_tichete,
       -- Sick pay is outside the bases of the contributions; the pension
       -- base takes it back.
       z.z_suma_cmu + z.z_suma_cma + z.z_suma_cml + z.z_suma_cmr AS a_medicale
FROM (
SELECT s.id AS sid, s.orenoapte, s.orestopproductie, s.zileco, s.numartichete, s.ajutordeces, s.sumaco,
       s.debit_impozit, s.zlp, s.surplus_co, s.suma_st, s.debit_anterior, s.ore_penalizate, s.majorare_15,
       s.suma_majorare_15, s.oresup1, s.oresup2, s.oresd, s.sumaoresuplimentare, s.sumaoresd,
       s.stimulente_nete, s.penalizari_procent, s.penalizari_suma, s.penalizarilabaza, s.sumanoapte,
       s.sumastopproducetie, s.min_pauza,
       :schema.norma_lunii(p.norma_inegala, s.normalunii, p_zile, p.orepezi) AS z_norma,
       coalesce(s.tarifar, 0)::numeric AS z_tarifar, coalesce(p.orepezi, 0) AS z_orepezi,
       -- The person's columns as the calculation applies them: a switch
       -- left empty counts as a new employee's; a pensioner pays no
       -- unemployment contribution and a disabled person no income tax.
       coalesce(p.efunctionarpublic, false) AS p_efunctionarpublic,
       coalesce(p.pensionar, false) AS p_pensionar, coalesce(p.handicapat, false) AS p_handicapat,
       coalesce(p.platestesomaj, true) AND NOT coalesce(p.pensionar, false) AS p_platestesomaj,
       coalesce(p.platestecas, true) AS p_platestecas, coalesce(p.platestecass, true) AS p_platestecass,
       coalesce(p.platesteimpozit, true) AND NOT coalesce(p.handicapat, false) AS p_platesteimpozit,
       coalesce(p.arefunctiedebaza, true) AS p_arefunctiedebaza,
       coalesce(p.plateste_cci, true) AS p_plateste_cci, coalesce(p.plateste_fambp, true) AS p_plateste_fambp,
       coalesce(p.plateste_garantare, true) AS p_plateste_garantare,
       coalesce(s.orelucrate, 0) + coalesce(s.ore_invoire_retribuite, 0) AS z_ore_platite,
       coalesce(sp.sporuri1, 0) AS z_sporuri1, coalesce(sp.sporuri2, 0) AS z_sporuri2,
       coalesce(s.tarifar, 0) + coalesce(sp.permanente, 0) AS z_salbaza, coalesce(sp.lucrat_co, 0) AS z_lucrat_co,
       coalesce(s.cs_st, false) AS z_cs_st, coalesce(co.persoane, 0) AS z_persoane,
       cb.idpers IS NOT NULL AS z_card,
       -- Days and amounts of medical leave come from the month's
       -- certificates; without any, from the row itself.
       coalesce(cm.zilecmu, s.zilecmu, 0) AS z_zilecmu,
       coalesce(cm.zilecma, s.zilecmbfunass, 0) AS z_zilecmbfunass,
       coalesce(cm.zilecmr, s.zilecmfambp, 0) AS z_zilecmfambp,
       coalesce(cm.zilecmru, s.zilecmriscu, 0) AS z_zilecmriscu,
       coalesce(cm.zile_cml, s.zile_cml, 0) AS z_zile_cml,
       coalesce(cm.sumacmu, s.suma_cmu, 0) AS z_suma_cmu,
       coalesce(cm.sumacma, s.suma_cma, 0) AS z_suma_cma,
       coalesce(cm.sumacmr, s.suma_cmr, 0) AS z_suma_cmr,
       coalesce(cm.sumacmru, s.suma_cmru, 0) AS z_suma_cmru,
       coalesce(cm.sumacml, s.suma_cml, 0) AS z_suma_cml,
       coalesce(cm.ingrijire_copil, 0) AS z_suma_ingrijire_copil,
       CASE WHEN p_zile > 0 THEN (coalesce(s.tarifar, 0) + coalesce(sp.luna_co, 0)) / p_zile ELSE 0 END
           AS z_co_zi_baza,
       CASE WHEN coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0) > 0
            THEN (coalesce(bc.bazaco1, 0) + coalesce(bc.bazaco2, 0) + coalesce(bc.bazaco3, 0))::numeric
                 / (coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0))
            ELSE 0 END AS z_co_zi_medie,
       -- The amounts entered that go into the gross as they are.
       coalesce(s.sumaacord, 0) + coalesce(s.salariul13, 0) + coalesce(s.primabruta, 0)
           + coalesce(s.primavacanta, 0) + coalesce(s.drepturibrute, 0) + coalesce(s.participarelaprofit, 0)
           + coalesce(s.diferente, 0) + coalesce(s.diferentediurna, 0) + coalesce(s.ajutorunitate, 0)
           + coalesce(s.prima8, 0) + coalesce(s.bonus, 0) + coalesce(s.suma_min_acord, 0)
           + coalesce(s.suma_min_regie, 0) + coalesce(s.sumaplora, 0) + coalesce(s.sumacumul, 0)
           + coalesce(s.sumagarda1, 0) + coalesce(s.sumagarda2, 0) + coalesce(s.sumamasterat, 0)
           + coalesce(s.sumapsiho, 0) + coalesce(s.sumacercetare, 0) + coalesce(s.sumacursuri, 0)
           AS z_sume_brute,
       -- What was paid during the month.
       coalesce(s.avans, 0) + coalesce(s.avansco, 0) + coalesce(s.primaneta, 0)
           + coalesce(s.sumacercetareacordata, 0) + coalesce(s.sumacursuriacordata, 0)
           + coalesce(s.stimulente_nete, 0) + coalesce(s.primavacantaacordata, 0)
           + coalesce(s.salariul13net, 0) AS z_platite,
       s.idpers AS z_idpers,
       -- The keys the statement is ordered by.
       array_position(p_sectii, p.idsectie) AS o_sectie, CASE WHEN p_ordonare = 1 THEN p.ordine END AS o_ordine,
       CASE WHEN p_ordonare = 2 AND p.marca ~ '^\s*[0-9]{1,18}\s*$' THEN trim(p.marca)::bigint END AS o_marca_nr,
       CASE WHEN p_ordonare = 2 THEN p.marca END AS o_marca, p.nume AS o_nume, p.prenume AS o_prenume
-- The month row is read once here, with what the stages need of it: the
-- whole month as it lies, or the rows asked for (m, of the month already)
-- by their keys.
FROM (SELECT s.* FROM :schema.salarizare s WHERE p_mod = 0 AND s.luna = p_luna AND s.anul = p_anul
      UNION ALL
      SELECT s.* FROM m JOIN :schema.salarizare s ON s.id = m.sid WHERE p_mod <> 0) s
JOIN :schema.personal p ON p.id = s.idpers
LEFT JOIN sp ON sp.sid = s.id
LEFT JOIN cm ON cm.idpers = s.idpers
LEFT JOIN co ON co.idpers = s.idpers
LEFT JOIN cb ON cb.idpers = s.idpers
LEFT JOIN :schema.bazacalcul bc ON bc.idpers = s.idpers
OFFSET 0) z OFFSET 0) a OFFSET 0) g OFFSET 0) b0 OFFSET 0) b OFFSET 0) k OFFSET 0) t0 OFFSET 0) t OFFSET 0) d
OFFSET 0) v0 OFFSET 0) v1 OFFSET 0) v
), rt AS (
    -- The deductions take, in their order (by priority, then kind, then
    -- line), what they ask while what is left for them lasts; the net
    -- rights are added whole (retinere_suma, retinere_luata): taken, net
    -- rights and union dues of each row, over every row's lines at once.
    SELECT q.sid,
           sum(q.luata) FILTER (WHERE NOT q.dreptnet) AS retinute,
           sum(q.luata) FILTER (WHERE q.dreptnet) AS drnete,
           sum(q.luata) FILTER (WHERE q.edesindicat AND NOT q.dreptnet) AS sindicat
    FROM (SELECT w.sid, w.dreptnet, w.edesindicat,
                 :schema.retinere_luata(w.dreptnet, w.ceruta, w.net,
                     coalesce(sum(w.ceruta) FILTER (WHERE NOT w.dreptnet)
                         OVER (PARTITION BY w.sid ORDER BY w.ordine ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),
                         0)) AS luata
          FROM (SELECT n.sid, n.n_net_retineri AS net, l.ordine, l.dreptnet, l.edesindicat,
                       :schema.retinere_suma(l.einprocent, l.procent, l.suma,
                           :schema.retinere_baza(l.seaplicala, n.z_tarifar, n.z_salbaza, n.b_brut, n.n_salnet))
                           AS ceruta
                FROM n JOIN :schema.linii_retineri(p_luna, p_anul, false) l ON l.idpers = n.z_idpers) w) q
    GROUP BY q.sid
)
SELECT p.nume, p.prenume, p.marca, p.functia, p.cnp,
       coalesce(s.orelucrate, 0), coalesce(s.orenemotivate, 0), coalesce(s.oreinvoire, 0),
       coalesce(s.orenoapte, 0), coalesce(s.orestopproductie, 0),
       coalesce(s.ziledelegatie, 0), coalesce(p.orenormale, 0), x.z_orepezi, coalesce(s.zileco, 0),
       x.z_zilecmu, x.z_zilecmbfunass, x.z_zilecmfambp, coalesce(s.zileconeefectuat, 0), x.z_zilecmriscu,
       coalesce(s.zilecfs, 0),
       coalesce(s.zlp, 0), x.z_tarifar, coalesce(s.baza2009, 0), x.a_seflucrat, x.a_salbazalucrat,
       x.a_sumaoresuplim, x.a_sumanoapte, coalesce(s.primabruta, 0), coalesce(s.salariul13, 0),
       x.a_sumastopproducetie,
       x.a_sumaco, x.z_suma_cmu, x.z_suma_cma, x.z_suma_cmr, coalesce(s.drepturibrute, 0),
       x.z_sporuri1, x.z_sporuri2, coalesce(s.sumaacord, 0), coalesce(s.diferente, 0),
       coalesce(s.numartichete, 0),
       coalesce(s.participarelaprofit, 0), coalesce(s.primaneimpozabila, 0), coalesce(s.ajutordeces, 0),
       coalesce(s.ajutorunitate, 0),
       coalesce(s.diferentediurna, 0), x.b_brut, x.t_somaj, x.t_cas, x.t_cass,
       coalesce(s.pensiiocupationale, 0), x.t_venitnet, x.d_deducere, x.v_venitdebaza, x.v_impozit,
       x.n_salnet, coalesce(s.primaneta, 0), coalesce(s.salariul13net, 0), coalesce(s.avans, 0),
       coalesce(s.zi_avans, 0),
       coalesce(s.avansco, 0), coalesce(s.cardlichidare, 0), coalesce(s.cardavans, 0),
       coalesce(s.cardavansco, 0), coalesce(s.cardprime, 0),
       coalesce(s.cardsalariul13, 0), s.startco, s.sfarsitco, coalesce(s.zilecmneplatit, 0),
       coalesce(s.zilecmfarasomaj, 0),
       coalesce(s.oresup1, 0), coalesce(s.oresup2, 0), x.f_retinute, x.f_drnete,
       x.f_de_plata - coalesce(s.cardlichidare, 0),
       x.z_salbaza, x.a_seflucrat + x.a_sumaco + x.a_suma_zlp + x.z_lucrat_co, s.idpers,
       p.idcasaasigurari, x.p_pensionar,
       x.p_efunctionarpublic, x.p_platestesomaj, x.p_platestecas, x.p_platestecass,
       x.p_platesteimpozit, x.p_arefunctiedebaza, p.tipcadru, p.integrare,
       p.dataangajarii, p.dataplecarii, coalesce(s.zilenel, 0), p.grupamunca,
       coalesce(s.cassperantd, 0),
       coalesce(s.cassperantv, 0), x.p_handicapat, p.idsectie, x.z_suma_cmru, coalesce(s.oresd, 0),
       x.a_sumaoresd, coalesce(s.stimulente, 0), coalesce(s.stimulente_somaj, 0),
       coalesce(s.stimulente_cas, 0),
       coalesce(s.stimulente_sanatate, 0), coalesce(s.stimulente_impozit, 0),
       coalesce(s.stimulente_nete, 0),
       coalesce(s.penalizari_procent, 0), x.b_penalizari, p.indcs, coalesce(s.debit_impozit, 0),
       coalesce(s.prima_somaj, 0), coalesce(s.prima_cas, 0), coalesce(s.prima_sanatate, 0),
       coalesce(s.prima_impozit, 0),
       coalesce(s.primavacanta, 0), coalesce(s.primavacantaacordata, 0), x.z_zile_cml, x.z_suma_cml,
       coalesce(s.oreplora, 0), coalesce(s.sumaplora, 0), coalesce(s.orecumul, 0), coalesce(s.sumacumul, 0),
       coalesce(s.oregarda1, 0),
       coalesce(s.oregarda2, 0), coalesce(s.sumagarda1, 0), coalesce(s.sumagarda2, 0),
       coalesce(s.sumacercetare, 0), coalesce(s.oremasterat, 0),
       coalesce(s.sumamasterat, 0), coalesce(s.orepsiho, 0), coalesce(s.sumapsiho, 0),
       coalesce(s.venituriproprii, 0),
       coalesce(s.indprofconsultanti, 0), coalesce(s.valoarecuponpensie, 0), coalesce(s.prima8, 0),
       coalesce(s.prima10, 0),
       coalesce(s.sumacursuri, 0), coalesce(s.profesorconsultant, false),
       coalesce(s.sumacercetareacordata, 0),
       coalesce(s.sumacursuriacordata, 0), s.luna, s.anul,
       coalesce(s.activitatiproprii, 0), x.k_baza_cas, x.k_baza_sanatate, x.k_baza_somaj,
       coalesce(s.bonus, 0),
       x.b_brut - x.a_medicale - x.z_suma_cmru, x.z_cs_st, coalesce(s.debit_anterior, 0),
       x.f_de_plata - x.f_rest, coalesce(s.gratuitati, 0),
       p.id_centru_cost, coalesce(s.majorare_15, 0), coalesce(s.min_acord, 0), coalesce(s.min_pauza, 0),
       coalesce(s.min_regie, 0),
       -- The hours of the month insured for unemployment: worked, paid
       -- leave of absence, production stop, and the days of holiday, paid
       -- free days and sick leave the employer pays, at the contract's
       -- hours a day.
       trunc(coalesce(s.orelucrate, 0) + coalesce(s.ore_invoire_retribuite, 0) + coalesce(s.orestopproductie, 0)
             + x.z_orepezi * (coalesce(s.zileco, 0) + coalesce(s.zlp, 0) + x.z_zilecmu + x.z_zilecmriscu)),
       coalesce(s.ore_invoire_retribuite, 0), coalesce(s.orel329, 0),
       coalesce(s.orelucrate_regie, 0),
       coalesce(p.orenormale, 0), x.p_plateste_cci, x.p_plateste_fambp, x.p_plateste_garantare,
       x.a_medicale, CASE WHEN x.z_card THEN x.f_de_plata ELSE 0 END,
       coalesce(s.scutireog6, 0), x.f_sindicat,
       x.z_suma_ingrijire_copil, x.a_suma_majorare_15, coalesce(s.suma_min_acord, 0), x.a_suma_min_pauza,
       coalesce(s.suma_min_regie, 0), coalesce(s.suma_st, 0), coalesce(s.suma_tichete_compensate, 0),
       x.a_suma_zlp,
       x.a_surplus_co, x.z_tarifar, p.tasca, coalesce(s.tichete_cadou, 0),
       coalesce(s.tichete_cadou_salariati, 0), p.tip_asigurat, p.tip_contract, x.a_valoare_tichete,
       coalesce(s.zile_crestere_copil, 0), coalesce(s.zile_st, 0), coalesce(s.zile_crestere_copil, 0),
       coalesce(s.normalunii, 0), coalesce(s.ore_penalizate, 0), coalesce(s.penalizarilabaza, false),
       -- The employer's contributions on the person's bases, before the
       -- ceilings and minimums that the declarations apply to the company.
       CASE WHEN p.tasca = 2 THEN 0
            ELSE :schema.contributie(x.k_baza_somaj, coalesce(pr.procentsomajangajator, 0)) END,
       :schema.contributie(x.k_baza_cas, coalesce(CASE p.grupamunca WHEN 1 THEN pr.procentcasgrupa1
                                                                      WHEN 2 THEN pr.procentcasgrupa2
                                                                      ELSE pr.procentcasangajator END, 0)),
       :schema.contributie(x.k_baza_sanatate, coalesce(pr.procentcassangajator, 0)),
       CASE WHEN x.p_plateste_fambp THEN :schema.contributie(x.b_baza, coalesce(pr.procentfambp, 0)) ELSE 0 END,
       CASE WHEN x.p_plateste_cci THEN :schema.contributie(x.b_baza, coalesce(pr.procentcci, 0)) ELSE 0 END,
       CASE WHEN x.p_plateste_garantare
            THEN :schema.contributie(x.b_baza, coalesce(pr.procentgarantare, 0)) ELSE 0 END,
       :schema.contributie(x.b_baza, coalesce(pr.procentcomisionitm, 0))
FROM (
SELECT r.*,
       -- What is left to pay: with restplata_pozitiv a negative rest
       -- becomes next month's debt instead; the card takes the whole rest
       -- of a person with a card account this month.
       CASE WHEN pr.restplata_pozitiv THEN greatest(r.f_rest, 0) ELSE r.f_rest END AS f_de_plata
FROM (
SELECT n.*, coalesce(rt.retinute, 0) AS f_retinute, coalesce(rt.drnete, 0) AS f_drnete,
       coalesce(rt.sindicat, 0) AS f_sindicat, n.n_rest + coalesce(rt.drnete, 0) - coalesce(rt.retinute, 0) AS f_rest
FROM n LEFT JOIN rt ON rt.sid = n.sid
OFFSET 0) r
-- Sorted while the rows are narrow: the month row and the person are read
-- after, in this order.
ORDER BY r.o_sectie, r.o_ordine, r.o_marca_nr, r.o_marca, r.o_nume, r.o_prenume, r.z_idpers) x
-- Each row's own month row and person, by their keys, keeping that order
-- (OFFSET 0: looked up row by row, never hashed whole).
CROSS JOIN LATERAL (SELECT * FROM :schema.salarizare s WHERE s.id = x.sid OFFSET 0) s
CROSS JOIN LATERAL (SELECT * FROM :schema.personal p WHERE p.id = s.idpers OFFSET 0) p
ORDER BY x.o_sectie, x.o_ordine, x.o_marca_nr, x.o_marca, x.o_nume, x.o_prenume, x.z_idpers
$$;

-- Whether the month rows p_sids are a quarter or more of the month's rows:
-- they are then read with the whole company's kind of plan (scans and hash
-- joins over the month), fewer through their indexes.
CREATE OR REPLACE FUNCTION :schema.multe_randuri(p_sids integer[], p_luna integer, p_anul integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
    SELECT coalesce(cardinality(p_sids), 0) * 4 >= count(*)
    FROM :schema.salarizare s WHERE s.luna = p_luna AND s.anul = p_anul
$$;

-- The rows calcul_stat gives each of the sections p_sectii, section after
-- section in the array's order, computed at once: what a run of the month
-- section by section reads in one statement, for about what the whole company
-- costs. The allowance lines of every section are checked first, in that
-- order, with calcul_stat's error. A section named twice gives its rows once.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_sectii(p_sectii integer[], p_luna integer, p_anul integer,
                                                      p_ordonare integer, p_flag integer DEFAULT 1)
RETURNS SETOF :schema.rand_stat
LANGUAGE plpgsql STABLE
SET jit = off
SET enable_memoize = off
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    pr :schema.parametri := :schema.parametri_calcul(p_luna, p_anul);
    v_zile integer := coalesce(pr.zilelucratoare, 0);
    v_sectie integer;
    v_sids integer[];
    v_persoane integer[];
BEGIN
    FOREACH v_sectie IN ARRAY coalesce(p_sectii, ARRAY[]::integer[]) LOOP
        PERFORM :schema.verifica_sporuri(p_luna, p_anul, v_sectie, 0);
    END LOOP;
    SELECT coalesce(array_agg(s.id), '{}'), coalesce(array_agg(s.idpers), '{}') INTO v_sids, v_persoane
    FROM :schema.salarizare s JOIN :schema.personal p ON p.id = s.idpers
    WHERE p.idsectie = ANY (p_sectii) AND s.luna = p_luna AND s.anul = p_anul;
    IF :schema.multe_randuri(v_sids, p_luna, p_anul) THEN
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 3, v_sids, p_ordonare, v_zile, pr,
                                                               p_sectii);
    ELSE
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 2, v_sids, p_ordonare, v_zile, pr,
                                                               p_sectii, v_persoane);
    END IF;
END
$$;

-- One row per person-month row of the month: of the whole company (section
-- 0), of one section, or of the one person p_idpers (section -1), with the
-- person's columns, the month's entries and everything computed from them.
-- p_ordonare orders by name (0), by the staff order (1) or by staff number
-- (2). p_flag is 1 for statements and 0 for the declarations; the rows and
-- figures are the same for both. The first column is nume and idpers comes
-- later: the month change copies the columns that share a name with
-- salarizare from the second column on, so each of them holds the value of
-- that column for the month. JIT is off: compiling this query costs far more
-- than running it. Memoize is off: every row looks up its own person once, so
-- a cache of the persons looked up would miss on each of them and only copy
-- them (a few per cent of the whole company's time). Planning it costs more
-- than computing one person, so its plans are made once per connection and
-- kept (generic plans): one for the whole company, one for a section, one for
-- much of the month and one for a person, each statement below with its own,
-- the rows asked for being chosen first by their indexes. A run over several
-- sections asks calcul_stat_sectii for them at once.
CREATE OR REPLACE FUNCTION :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
                                               p_idpers integer, p_ordonare integer, p_flag integer DEFAULT 1)
RETURNS SETOF :schema.rand_stat
LANGUAGE plpgsql STABLE
SET jit = off
SET enable_memoize = off
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    pr :schema.parametri := :schema.parametri_calcul(p_luna, p_anul);
    v_zile integer := coalesce(pr.zilelucratoare, 0);
    v_sids integer[];
    v_persoane integer[];
BEGIN
    PERFORM :schema.verifica_sporuri(p_luna, p_anul, p_idsectie, p_idpers);
    IF p_idsectie = 0 AND p_idpers = 0 THEN
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 0, NULL, p_ordonare, v_zile, pr);
    ELSIF p_idsectie NOT IN (-1, 0) AND p_idpers = 0 THEN
        -- A section (in_selectie): its people's rows of the month, as
        -- calcul_stat_sectii reads a set of sections (not called from here:
        -- handing its rows over would cost more than choosing the plan twice).
        SELECT coalesce(array_agg(s.id), '{}'), coalesce(array_agg(s.idpers), '{}') INTO v_sids, v_persoane
        FROM :schema.salarizare s JOIN :schema.personal p ON p.id = s.idpers
        WHERE p.idsectie = p_idsectie AND s.luna = p_luna AND s.anul = p_anul;
        IF :schema.multe_randuri(v_sids, p_luna, p_anul) THEN
            RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 3, v_sids, p_ordonare, v_zile, pr);
        ELSE
            RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 2, v_sids, p_ordonare, v_zile, pr,
                                                                   NULL, v_persoane);
        END IF;
    ELSE
        -- One person (in_selectie), of the section given when one is.
        v_sids := ARRAY(SELECT s.id FROM :schema.salarizare s JOIN :schema.personal p ON p.id = s.idpers
                        WHERE s.idpers = p_idpers AND s.luna = p_luna AND s.anul = p_anul
                          AND (p_idsectie IN (-1, 0) OR p.idsectie = p_idsectie));
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(p_luna, p_anul, 1, v_sids, p_ordonare, v_zile, pr,
                                                               NULL, ARRAY[p_idpers]);
    END IF;
END
$$;

-- The base salary (salbaza) calcul_stat gives the persons p_idpers of the
-- sections p_sectii, computed at once for them alone, as calcul_stat of each
-- section in turn would give it: the month's rates and the allowance lines of
-- every section are checked first, in that order, with the same errors. One
-- row per person of those sections who has a month row, of his first month
-- row by id. A few persons of many sections cost what they are, not what
-- their sections are.
CREATE OR REPLACE FUNCTION :schema.salbaza_persoanelor(p_luna integer, p_anul integer, p_sectii integer[],
                                                       p_idpers integer[])
RETURNS TABLE (idpers integer, salbaza numeric)
LANGUAGE plpgsql STABLE
SET jit = off
SET enable_memoize = off
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    pr :schema.parametri := :schema.parametri_calcul(p_luna, p_anul);
    v_sectie integer;
    v_sids integer[];
BEGIN
    FOREACH v_sectie IN ARRAY coalesce(p_sectii, ARRAY[]::integer[]) LOOP
        PERFORM :schema.verifica_sporuri(p_luna, p_anul, v_sectie, 0);
    END LOOP;
    v_sids := ARRAY(SELECT min(s.id) FROM :schema.salarizare s JOIN :schema.personal p ON p.id = s.idpers
                    WHERE s.idpers = ANY (p_idpers) AND p.idsectie = ANY (p_sectii)
                      AND s.luna = p_luna AND s.anul = p_anul
                    GROUP BY s.idpers);
    IF :schema.multe_randuri(v_sids, p_luna, p_anul) THEN
        RETURN QUERY SELECT c.idpers, c.salbaza
                     FROM :schema.calcul_stat_randuri(p_luna, p_anul, 3, v_sids, 0, coalesce(pr.zilelucratoare, 0), pr) c;
    ELSE
        RETURN QUERY SELECT c.idpers, c.salbaza
                     FROM :schema.calcul_stat_randuri(p_luna, p_anul, 2, v_sids, 0, coalesce(pr.zilelucratoare, 0), pr,
                                                      NULL, p_idpers) c;
    END IF;
END
$$;

-- ---------------------------------------------------------------------------
-- Small functions the program calls
-- ---------------------------------------------------------------------------

-- The daily average of a medical certificate over a window of the
-- calculation base given slot by slot, slot 1 the most recent month: the
-- gross of the six most recent months over their days with contributions.
-- The average is 0 while the contribution stage is incomplete: fewer than six
-- months with contributions in the twelve of the window from 2011 on, none
-- before. A window moved in memory (a certificate of another month, the
-- stage printed for a continuation) is averaged without being stored.
CREATE OR REPLACE FUNCTION :schema.calcul_mediecocm_fereastra(p_bazacm integer[], p_zc integer[], p_anul integer)
RETURNS TABLE (mediecm numeric, bazacm bigint, zilecm bigint)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN w.zile > 0 AND w.luni >= CASE WHEN p_anul >= 2011 THEN 6 ELSE 1 END
                THEN w.baza::numeric / w.zile ELSE 0 END,
           w.baza, w.zile
    FROM (SELECT coalesce(sum(x.bazacm) FILTER (WHERE x.slot <= 6), 0)::bigint AS baza,
                 coalesce(sum(x.zc) FILTER (WHERE x.slot <= 6), 0)::bigint AS zile,
                 count(*) FILTER (WHERE x.zc > 0 AND x.slot <= 12) AS luni
          FROM unnest(coalesce(p_bazacm, '{}'), coalesce(p_zc, '{}')) WITH ORDINALITY AS x(bazacm, zc, slot)) w
$$;

-- The same over the person's calculation base as it stands.
DROP FUNCTION IF EXISTS :schema.calcul_mediecocm(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (mediecm numeric, bazacm bigint, zilecm bigint)
LANGUAGE sql STABLE AS $$
    SELECT m.*
    FROM (SELECT 1) AS unu
    LEFT JOIN LATERAL (SELECT b.* FROM :schema.bazacalcul b WHERE b.idpers = p_idpers ORDER BY b.id LIMIT 1) b
           ON true
    CROSS JOIN LATERAL :schema.calcul_mediecocm_fereastra(
        ARRAY[b.bazacm1, b.bazacm2, b.bazacm3, b.bazacm4, b.bazacm5, b.bazacm6, b.bazacm7, b.bazacm8, b.bazacm9,
              b.bazacm10, b.bazacm11, b.bazacm12],
        ARRAY[b.zc1, b.zc2, b.zc3, b.zc4, b.zc5, b.zc6, b.zc7, b.zc8, b.zc9, b.zc10, b.zc11, b.zc12],
        p_anul) AS m
$$;

-- An empty value counts as 0. Integer and bigint arguments come in as numeric.
CREATE OR REPLACE FUNCTION :schema.null2numeric(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(x, 0);

-- Orthodox Easter Sunday of a year (1900..2099): the Julian computus, moved
-- by the 13 days between the two calendars.
CREATE OR REPLACE FUNCTION :schema.pastele_ortodox(p_anul integer) RETURNS date
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT make_date(p_anul, (d + e + 114) / 31, (d + e + 114) % 31 + 1) + 13
        FROM (SELECT d, (2 * (p_anul % 4) + 4 * (p_anul % 7) - d + 34) % 7 AS e
              FROM (SELECT (19 * (p_anul % 19) + 15) % 30 AS d) AS x) AS y);

-- The legal holidays of a year, as the labour code has them in that year:
-- the fixed days, Good Friday, the two days of Easter and the two of
-- Pentecost, each from the year the law made it a holiday.
CREATE OR REPLACE FUNCTION :schema.sarbatori_legale(p_anul integer) RETURNS TABLE(data date)
LANGUAGE sql IMMUTABLE PARALLEL SAFE
BEGIN ATOMIC
    SELECT make_date(p_anul, f.luna, f.zi)
    FROM (VALUES (1, 1, 0), (1, 2, 0), (1, 6, 2024), (1, 7, 2024), (1, 24, 2017), (5, 1, 0), (6, 1, 2017),
                 (8, 15, 2008), (11, 30, 2012), (12, 1, 0), (12, 25, 0), (12, 26, 0)) AS f(luna, zi, dela)
    WHERE p_anul >= f.dela
    UNION
    SELECT :schema.pastele_ortodox(p_anul) + z.zile
    FROM (VALUES (-2, 2018), (0, 0), (1, 0), (49, 2009), (50, 2009)) AS z(zile, dela)
    WHERE p_anul >= z.dela
    ORDER BY 1;
END;

-- Makes sure the holiday calendar holds every day of the month that follows
-- p_data (the last day of the month before it, as 'Y-M-D'): p_zile days from
-- the day after; the days already there keep their mark (a clerk's tick
-- stands), a new day is marked when it is a legal holiday of its year.
-- Returns the number of days added. The calendar is shared by every
-- company, in the public schema.
CREATE OR REPLACE FUNCTION :schema.sarbatori(p_data text, p_zile integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    adaugate integer;
BEGIN
    INSERT INTO public.sarbatori (data, sarbatoare)
    SELECT d::date, d::date IN (SELECT l.data FROM :schema.sarbatori_legale(extract(year FROM d)::integer) AS l)
    FROM generate_series(p_data::date + 1, p_data::date + p_zile, interval '1 day') AS d
    WHERE NOT EXISTS (SELECT 1 FROM public.sarbatori s WHERE s.data = d::date);
    GET DIAGNOSTICS adaugate = ROW_COUNT;
    RETURN adaugate;
END
$$;

-- The working days from p_dela to p_panala, both counted, as every screen
-- counts them: Monday to Friday, less the days the calendar marks as legal
-- holidays. A month the calendar has never been shown for has no rows there;
-- its holidays are then the legal holidays of its year. A weekday row left
-- unmarked (a calendar screen still open) is a working day. 0 when the
-- period ends before it starts.
-- PL/pgSQL, so that the calendar (a public table) is looked up when the
-- function runs: a company's script needs nothing of the public schema.
CREATE OR REPLACE FUNCTION :schema.zile_lucratoare(p_dela date, p_panala date) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT count(*)::integer
    FROM generate_series(p_dela, p_panala, interval '1 day') AS g(zi)
    WHERE extract(isodow FROM g.zi) < 6
      AND NOT EXISTS (SELECT 1 FROM public.sarbatori s WHERE s.data = g.zi::date AND s.sarbatoare)
      AND (EXISTS (SELECT 1 FROM public.sarbatori s
                   WHERE s.data >= date_trunc('month', g.zi)::date
                     AND s.data < (date_trunc('month', g.zi) + interval '1 month')::date)
           OR g.zi::date NOT IN (SELECT l.data FROM :schema.sarbatori_legale(extract(year FROM g.zi)::integer) AS l)));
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
