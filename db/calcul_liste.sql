-- Meal-ticket series, the staff-position statements of public employers and
-- the per-code attendance listing (db/calcul.md).

-- ---------------------------------------------------------------------------
-- Meal-ticket series
-- ---------------------------------------------------------------------------

-- The numbers of the month's meal-ticket series (those written in digits):
-- of the tickets on the month's rows, and of those set aside in
-- randuri_deoparte whose month row is the month's, set aside too or not
-- (public.tichete_luna, the rule the check of every write of a series
-- follows too). A series set aside is still held: the row that holds it may
-- be taken back (ia_inapoi_rand), and the series is then the month's again.
CREATE OR REPLACE FUNCTION :schema.serii_tichete_luna(p_luna integer, p_anul integer)
RETURNS TABLE (serie bigint)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN QUERY SELECT DISTINCT x.serie FROM public.tichete_luna(':schema', p_luna, p_anul) x;
END
$$;

-- Gives the month's rows of the chosen persons (p_persoane) and of every
-- person of the chosen sections (p_sectii) the meal-ticket series they still
-- lack: the advance series (p_avans, nrtichete_avans of them) or the
-- settlement series (numartichete), the series a row already has counting.
-- The persons are served in the order asked for ('ordine': the staff order,
-- then by name; otherwise by name), each row its series one after another,
-- from the numbers p_dela to p_panala that no ticket of the month holds yet,
-- set aside or not (serii_tichete_luna).
-- A series keeps the width typed for p_dela (0001234 gives 0001235). Returns
-- true when every chosen row has all its series, false when the range ran
-- out first (the caller then asks for a further range).
DROP FUNCTION IF EXISTS :schema.generare_serii_tichete(text, text, integer, integer, boolean, integer[], integer[],
                                                       text);
CREATE OR REPLACE FUNCTION :schema.generare_serii_tichete(p_dela text, p_panala text, p_luna integer,
                                                          p_anul integer, p_avans boolean, p_sectii integer[],
                                                          p_persoane integer[], p_ordine text)
RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    dela text := btrim(coalesce(p_dela, ''));
    panala text := btrim(coalesce(p_panala, ''));
    inceput bigint;
    sfarsit bigint;
    folosite bigint;
BEGIN
    -- One generation of a month at a time in the company: a second
    -- workstation waits, then finds the first one's series taken.
    PERFORM public.blocheaza_lucrare(':schema', 'tichete', p_anul * 100 + p_luna);
    IF dela !~ '^[0-9]{1,18}$' OR panala !~ '^[0-9]{1,18}$' THEN
        RAISE EXCEPTION 'Seriile de tichete se dau prin cifre (de la "%" pana la "%")', dela, panala
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    inceput := dela::bigint;
    sfarsit := panala::bigint;
    IF sfarsit < inceput THEN
        RAISE EXCEPTION 'Seria % este mai mica decat seria %', panala, dela USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- The numbers of the range that tickets of the month already hold; the
    -- range is walked no further than the series lacking need.
    SELECT count(*) INTO folosite
    FROM :schema.serii_tichete_luna(p_luna, p_anul) x WHERE x.serie BETWEEN inceput AND sfarsit;
    WITH tinute AS MATERIALIZED (
        SELECT x.serie FROM :schema.serii_tichete_luna(p_luna, p_anul) x WHERE x.serie BETWEEN inceput AND sfarsit
    ), lipsa AS (
        SELECT l.idsalarizare, l.lipsa, l.rand FROM :schema.tichete_lipsa(p_luna, p_anul, p_avans, p_sectii,
                                                                          p_persoane, p_ordine) l
    ), locuri AS (
        SELECT l.idsalarizare, row_number() OVER (ORDER BY l.rand, g.k) AS nr
        FROM lipsa l
        CROSS JOIN LATERAL generate_series(1, l.lipsa) AS g(k)
    ), libere AS (
        SELECT n.n, row_number() OVER (ORDER BY n.n) AS nr
        FROM generate_series(inceput, least(sfarsit, inceput + (SELECT count(*) FROM locuri) + folosite - 1)) AS n(n)
        WHERE NOT EXISTS (SELECT 1 FROM tinute t WHERE t.serie = n.n)
    )
    INSERT INTO :schema.tichete (idsalarizare, serie, de_avans)
    SELECT o.idsalarizare, CASE WHEN length(f.n::text) >= length(dela) THEN f.n::text
                                ELSE lpad(f.n::text, length(dela), '0') END,
           p_avans
    FROM locuri o
    JOIN libere f ON f.nr = o.nr;
    RETURN NOT EXISTS (SELECT 1 FROM :schema.tichete_lipsa(p_luna, p_anul, p_avans, p_sectii, p_persoane, p_ordine));
END
$$;

-- The month's rows of the chosen persons and sections that lack meal-ticket
-- series of a kind, with how many, in the order they are served.
DROP FUNCTION IF EXISTS :schema.tichete_lipsa(integer, integer, boolean, integer[], integer[], text);
CREATE OR REPLACE FUNCTION :schema.tichete_lipsa(p_luna integer, p_anul integer, p_avans boolean,
                                                 p_sectii integer[], p_persoane integer[], p_ordine text)
RETURNS TABLE (idsalarizare integer, lipsa integer, rand bigint)
LANGUAGE sql STABLE AS $$
    SELECT x.id, x.lipsa, row_number() OVER (ORDER BY x.ordine, x.nume, x.prenume, x.idpers, x.id)
    FROM (SELECT s.id, s.idpers, p.nume, p.prenume,
                 CASE WHEN p_ordine = 'ordine' THEN p.ordine END AS ordine,
                 CASE WHEN p_avans THEN coalesce(s.nrtichete_avans, 0) ELSE coalesce(s.numartichete, 0) END
                     - (SELECT count(*) FROM :schema.tichete t
                        WHERE t.idsalarizare = s.id AND t.de_avans IS NOT DISTINCT FROM p_avans)::integer AS lipsa
          FROM :schema.salarizare s
          JOIN :schema.personal p ON p.id = s.idpers
          WHERE s.luna = p_luna AND s.anul = p_anul
            AND (p.id = ANY (coalesce(p_persoane, '{}')) OR p.idsectie = ANY (coalesce(p_sectii, '{}')))) x
    WHERE x.lipsa > 0
$$;

-- ---------------------------------------------------------------------------
-- Staff-position statements
-- ---------------------------------------------------------------------------

-- The column of the staff-position statements an allowance goes to, by its
-- name: 1 management, 2 merit, 3 stability (or confidentiality), 4
-- seniority, 5 class master, 6 zone or rural, 7 simultaneous teaching, 8
-- scientific title, 9 financial control, 10 special, 11 dangerous or hard
-- conditions, 12 teaching practice, 13 computer, 14 transitional
-- compensation; 0 any other.
CREATE OR REPLACE FUNCTION :schema.spor_categorie(p_denumire text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT CASE WHEN d LIKE '%conduc%' THEN 1
                    WHEN d LIKE '%compensa%' THEN 14
                    WHEN d LIKE '%merit%' THEN 2
                    WHEN d LIKE '%stabil%' OR d LIKE '%confiden%' THEN 3
                    WHEN d LIKE '%vech%' THEN 4
                    WHEN d LIKE '%diri%' THEN 5
                    WHEN d LIKE '%zona%' OR d LIKE '%rural%' THEN 6
                    WHEN d LIKE '%simult%' THEN 7
                    WHEN d LIKE '%titlu%' OR d LIKE '%doctor%' THEN 8
                    WHEN d LIKE '%cfp%' OR d LIKE '%viza%' THEN 9
                    WHEN d LIKE '%special%' THEN 10
                    WHEN d LIKE '%pericul%' OR d LIKE '%grele%' OR d LIKE '%conditi%' THEN 11
                    WHEN d LIKE '%pedag%' THEN 12
                    WHEN d LIKE '%calculator%' THEN 13
                    ELSE 0 END
        FROM (SELECT lower(coalesce(p_denumire, '')) AS d) x);

-- What the staff-position statements take of a month, one row per person
-- with a month row: the tariff, the allowances for the whole month (sumai)
-- by statement column (s[k + 1] for spor_categorie k), all of them, those
-- that enter the new base salary (sporuri.innouabaza), and of calcul_stat's
-- rows the night, premium, hourly-paid and cumulated amounts and hours; the
-- differences of simultaneous and rural teaching of the month rows. A month
-- without its parameters row is an error.
DROP FUNCTION IF EXISTS :schema.stat_persoane_luna(integer, integer);
CREATE OR REPLACE FUNCTION :schema.stat_persoane_luna(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, tarifar numeric, s numeric[], toate numeric, noua_baza numeric, sumanoapte numeric,
               prima numeric, sumaplora numeric, sumacumul numeric, orecumul bigint, oreplora bigint,
               difsimultan numeric, difrural numeric)
LANGUAGE sql STABLE AS $$
    WITH v AS (
        SELECT v.idpers, :schema.spor_categorie(v.denumire) AS categorie, v.sumai, coalesce(sp.innouabaza, false) AS noua
        FROM :schema.sporuri_luna(p_luna, p_anul, 0, 0) v
        JOIN :schema.sporuri sp ON sp.id = v.id
    ), k AS (
        SELECT p.idpers, array_agg(coalesce(c.suma, 0) ORDER BY g.k) AS s, min(p.toate) AS toate,
               min(p.noua_baza) AS noua_baza
        FROM (SELECT v.idpers, sum(v.sumai) AS toate, coalesce(sum(v.sumai) FILTER (WHERE v.noua), 0) AS noua_baza
              FROM v GROUP BY v.idpers) p
        CROSS JOIN generate_series(0, 14) AS g(k)
        LEFT JOIN (SELECT v.idpers, v.categorie, sum(v.sumai) AS suma FROM v GROUP BY v.idpers, v.categorie) c
               ON c.idpers = p.idpers AND c.categorie = g.k
        GROUP BY p.idpers
    )
    SELECT c.idpers, c.tarifar, coalesce(k.s, array_fill(0::numeric, ARRAY[15])), coalesce(k.toate, 0),
           coalesce(k.noua_baza, 0), c.sumanoapte, c.prima, c.sumaplora, c.sumacumul, c.orecumul, c.oreplora,
           d.difsimultan, d.difrural
    FROM (SELECT c.idpers, sum(c.tarifar) AS tarifar, sum(c.sumanoapte) AS sumanoapte, sum(c.primabruta) AS prima,
                 sum(c.sumaplora) AS sumaplora, sum(c.sumacumul) AS sumacumul, sum(c.orecumul) AS orecumul,
                 sum(c.oreplora) AS oreplora
          FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
          GROUP BY c.idpers) c
    JOIN (SELECT s.idpers, sum(coalesce(s.difsimultan, 0)) AS difsimultan, sum(coalesce(s.difrural, 0)) AS difrural
          FROM :schema.salarizare s WHERE s.luna = p_luna AND s.anul = p_anul GROUP BY s.idpers) d
      ON d.idpers = c.idpers
    LEFT JOIN k ON k.idpers = c.idpers
$$;

-- The staff-position statement of a school: one row per person of the
-- active sections with a month row: staff type, function, studies, grade and
-- band of the function, the post shares, the teaching norm (the hours of the
-- six levels) with the cumulated and hourly-paid hours, the tariff, the
-- allowances for the whole month in the columns spor1 to spor12
-- (spor_categorie), the differences of simultaneous and rural teaching, the
-- night amount, the premium, the hourly-paid and cumulated amounts, and the
-- total of these rights with every allowance (total_drepturi, also total_drepturi_63: no right is
-- kept apart by those laws).
DROP FUNCTION IF EXISTS :schema.stat_functii_invatamant(integer, integer);
CREATE OR REPLACE FUNCTION :schema.stat_functii_invatamant(p_luna integer, p_anul integer)
RETURNS TABLE (idsectie integer, idpers integer, tipcadru integer, tip_personal text, nume text, prenume text,
               functie text, ordine integer, studii text, grad text, transa text, postocupat numeric,
               postcumul numeric, postplora numeric, total numeric, norma_didactica numeric, ore_cumul bigint,
               ore_plora bigint, tarifar numeric, spor1 numeric, spor2 numeric, spor3 numeric, spor4 numeric,
               spor5 numeric, spor6 numeric, spor7 numeric, spor8 numeric, spor9 numeric, spor10 numeric,
               spor11 numeric, spor12 numeric, difsimultan numeric, difrural numeric, sumanoapte numeric,
               prima numeric, suma_plora numeric, suma_cumul numeric, total_drepturi numeric,
               total_drepturi_63 numeric)
LANGUAGE sql STABLE AS $$
    SELECT p.idsectie, p.id, p.tipcadru, :schema.tip_personal(p.tipcadru), p.nume, p.prenume, f.denumire, f.ordine,
           f.studii, t.denumire, f.gradatia, coalesce(p.postocupat, 0), coalesce(p.postcumul, 0),
           coalesce(p.postplora, 0), n.norma + m.orecumul + m.oreplora, n.norma, m.orecumul, m.oreplora, m.tarifar,
           m.s[2], m.s[3], m.s[4], m.s[5], m.s[6], m.s[7], m.s[8], m.s[9], m.s[10], m.s[11], m.s[12], m.s[13],
           m.difsimultan, m.difrural, m.sumanoapte, m.prima, m.sumaplora, m.sumacumul, d.drepturi, d.drepturi
    FROM :schema.stat_persoane_luna(p_luna, p_anul) m
    JOIN :schema.personal p ON p.id = m.idpers
    JOIN :schema.sectii se ON se.id = p.idsectie AND se.tip > 0
    LEFT JOIN :schema.functii f ON f.id = p.id_functie
    LEFT JOIN :schema.trepte_ierarhice t ON t.id = f.id_treapta
    CROSS JOIN LATERAL (SELECT coalesce(p.normaprescolar, 0) + coalesce(p.normaprimar, 0)
                               + coalesce(p.normagimnazial, 0) + coalesce(p.normaliceal, 0)
                               + coalesce(p.normaprofesional, 0) + coalesce(p.normapostliceal, 0) AS norma) n
    CROSS JOIN LATERAL (SELECT m.tarifar + m.toate + m.difsimultan + m.difrural
                               + m.sumanoapte + m.prima + m.sumaplora + m.sumacumul AS drepturi) d
$$;

-- The staff statement of the inspectorate: one row per person with a month
-- row, the month before (the "2009" columns; 0 when that month has no
-- parameters row) beside the month (the "2010" columns), each with the
-- tariff, the allowances by statement column (spor_categorie; altesporuri,
-- sporuriafara the others), the hourly-paid, cumulated and night amounts.
-- brut2009 is all of them; nouabaza the tariff with the allowances of the new
-- base salary; brut2010 all of the month but the transitional compensation,
-- which comes apart (compensatie).
DROP FUNCTION IF EXISTS :schema.statinspectorat(integer, integer);
CREATE OR REPLACE FUNCTION :schema.statinspectorat(p_luna integer, p_anul integer)
RETURNS TABLE (idsectie integer, idpers integer, numesiprenume text, functia text, tarifar numeric,
               conducere numeric, merit numeric, vechime numeric, confidentialitate numeric, doctor numeric,
               conditii numeric, zona numeric, dirig numeric, simultan numeric, viza numeric, calculator numeric,
               special numeric, pedag numeric, altesporuri numeric, plo numeric, cumul numeric, noapte numeric,
               brut2009 numeric, nouabaza numeric, nouaconducere numeric, nouavechime numeric,
               nouaconfidentialitate numeric, nouldoctor numeric, noileconditii numeric, nouazona numeric,
               nouadirig numeric, noulsimultan numeric, nouaviza numeric, noulcalculator numeric,
               noulspecial numeric, nouapedag numeric, sporuriafara numeric, noulmerit numeric, nouaplo numeric,
               noulcumul numeric, nouanoapte numeric, compensatie numeric, brut2010 numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    luna_inainte integer := CASE WHEN p_luna = 1 THEN 12 ELSE p_luna - 1 END;
    anul_inainte integer := CASE WHEN p_luna = 1 THEN p_anul - 1 ELSE p_anul END;
    are_inainte boolean := EXISTS (SELECT 1 FROM :schema.parametri q WHERE q.luna = luna_inainte
                                                                       AND q.anul = anul_inainte);
BEGIN
    RETURN QUERY
    SELECT p.idsectie, p.id, concat_ws(' ', p.nume, p.prenume), p.functia,
           coalesce(a.tarifar, 0), coalesce(a.s[2], 0), coalesce(a.s[3], 0), coalesce(a.s[5], 0),
           coalesce(a.s[4], 0), coalesce(a.s[9], 0), coalesce(a.s[12], 0), coalesce(a.s[7], 0),
           coalesce(a.s[6], 0), coalesce(a.s[8], 0), coalesce(a.s[10], 0), coalesce(a.s[14], 0),
           coalesce(a.s[11], 0), coalesce(a.s[13], 0), coalesce(a.s[1] + a.s[15], 0), coalesce(a.sumaplora, 0),
           coalesce(a.sumacumul, 0), coalesce(a.sumanoapte, 0),
           coalesce(a.tarifar + a.toate + a.sumaplora + a.sumacumul + a.sumanoapte, 0),
           m.tarifar + m.noua_baza, m.s[2], m.s[5], m.s[4], m.s[9], m.s[12], m.s[7], m.s[6], m.s[8], m.s[10],
           m.s[14], m.s[11], m.s[13], m.s[1], m.s[3], m.sumaplora, m.sumacumul, m.sumanoapte, m.s[15],
           m.tarifar + m.toate - m.s[15] + m.sumaplora + m.sumacumul + m.sumanoapte
    FROM :schema.stat_persoane_luna(p_luna, p_anul) m
    JOIN :schema.personal p ON p.id = m.idpers
    LEFT JOIN (SELECT q.* FROM :schema.stat_persoane_luna(luna_inainte, anul_inainte) q WHERE are_inainte) a
           ON a.idpers = m.idpers
    ORDER BY p.idsectie, p.nume, p.prenume, p.id;
END
$$;

-- ---------------------------------------------------------------------------
-- Attendance by code
-- ---------------------------------------------------------------------------

-- The minutes of the last per-code listing (arhiva) as hours, one row per
-- staff number with a column per day of the month (zl1 .. zl31, two
-- decimals); nume is the name of the person with that staff number (the
-- first by id when several have it), empty when none has it.
DROP FUNCTION IF EXISTS :schema.prezenta_pe_causale();
DO $generare$
DECLARE
    coloane text;
    zile text;
BEGIN
    SELECT string_agg(format('zl%s numeric', d), ', ' ORDER BY d),
           string_agg(format('round(coalesce(sum(a.minute) FILTER (WHERE extract(day FROM a.data) = %s), 0) / 60.0, 2)', d),
                      ', ' ORDER BY d)
    INTO coloane, zile
    FROM generate_series(1, 31) d;
    EXECUTE format($functie$
CREATE FUNCTION :schema.prezenta_pe_causale()
RETURNS TABLE (nume text, marca text, %s)
LANGUAGE sql STABLE AS $corp$
    SELECT coalesce((SELECT concat_ws(' ', p.nume, p.prenume) FROM :schema.personal p
                     WHERE btrim(p.marca) = btrim(a.marca) ORDER BY p.id LIMIT 1), ''),
           a.marca, %s
    FROM :schema.arhiva a
    GROUP BY a.marca
    ORDER BY 1, 2
$corp$
$functie$, coloane, zile);
END
$generare$;
