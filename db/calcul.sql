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
