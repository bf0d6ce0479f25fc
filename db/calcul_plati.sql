-- ---------------------------------------------------------------------------
-- The 13th salary
-- ---------------------------------------------------------------------------

-- The 13th salary of a year's base amounts at a percent: the monthly average
-- of the twelve months times the percent, R(total x percent / 1200).
CREATE OR REPLACE FUNCTION :schema.prima_sal13(total numeric, procent numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN :schema.rotunjire(coalesce(total, 0) * coalesce(procent, 0) / 1200);

-- The twelve monthly base amounts of a year for the employees of a section
-- (every active section when p_sectia is null), in the column of the month
-- rows that p_index names: 0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat;
-- any other index, and a month without a row, gives 0. An employee who left
-- before the year or came after it is not listed. total is the year's sum.
DROP FUNCTION IF EXISTS :schema.date_sal13(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.date_sal13(p_anul integer, p_index integer, p_sectia integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, dataangajarii date,
               luna_1 numeric, luna_2 numeric, luna_3 numeric, luna_4 numeric, luna_5 numeric, luna_6 numeric,
               luna_7 numeric, luna_8 numeric, luna_9 numeric, luna_10 numeric, luna_11 numeric, luna_12 numeric,
               total numeric)
LANGUAGE sql STABLE AS $$
    SELECT x.id, x.idsectie, x.marca, x.nume, x.prenume, x.dataangajarii, x.l[1], x.l[2], x.l[3], x.l[4], x.l[5],
           x.l[6], x.l[7], x.l[8], x.l[9], x.l[10], x.l[11], x.l[12],
           x.l[1] + x.l[2] + x.l[3] + x.l[4] + x.l[5] + x.l[6] + x.l[7] + x.l[8] + x.l[9] + x.l[10] + x.l[11] + x.l[12]
    FROM (SELECT p.id, p.idsectie, p.marca, p.nume, p.prenume, p.dataangajarii,
                 ARRAY(SELECT coalesce((SELECT :schema.rotunjire(sum(CASE p_index WHEN 0 THEN s.salbaza
                                                                                   WHEN 1 THEN s.tarifar
                                                                                   WHEN 2 THEN s.salbrut
                                                                                   WHEN 3 THEN s.salbazalucrat END))
                                        FROM :schema.salarizare s
                                        WHERE s.idpers = p.id AND s.anul = p_anul AND s.luna = k), 0)
                       FROM generate_series(1, 12) k ORDER BY k) AS l
          FROM :schema.personal p
          WHERE (p_sectia IS NULL AND p.idsectie IN (SELECT se.id FROM :schema.sectii se WHERE coalesce(se.tip, 0) <> 0)
                 OR p.idsectie = p_sectia)
            AND (p.dataplecarii IS NULL OR p.dataplecarii >= make_date(p_anul, 1, 1))
            AND (p.dataangajarii IS NULL OR p.dataangajarii < make_date(p_anul + 1, 1, 1))) x
    ORDER BY x.nume, x.prenume, x.id
$$;

-- The base amounts of the 13th salary of a section's employees.
DROP FUNCTION IF EXISTS :schema.calcul_date_sal13(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_date_sal13(p_anul integer, p_index integer, p_sectia integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, dataangajarii date,
               luna_1 numeric, luna_2 numeric, luna_3 numeric, luna_4 numeric, luna_5 numeric, luna_6 numeric,
               luna_7 numeric, luna_8 numeric, luna_9 numeric, luna_10 numeric, luna_11 numeric, luna_12 numeric,
               total numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM :schema.date_sal13(p_anul, p_index, coalesce(p_sectia, 0))
$$;

-- Stores the 13th salary of the breakdown (a year's amounts at a percent) as
-- the gross 13th salary of the current month of every employee of the
-- active sections who has a row that month, replacing what was typed. The
-- number of rows written is returned.
DROP FUNCTION IF EXISTS :schema.validare_sal13(integer, integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.validare_sal13(p_anul integer, p_procent integer, p_luna integer,
                                                  p_anul_curent integer, p_ind integer)
RETURNS TABLE (randuri integer)
LANGUAGE sql VOLATILE AS $$
    WITH scrise AS (
        UPDATE :schema.salarizare s SET salariul13 = :schema.prima_sal13(d.total, p_procent)
        FROM :schema.date_sal13(p_anul, p_ind, NULL) d
        WHERE s.idpers = d.idpers AND s.luna = p_luna AND s.anul = p_anul_curent
        RETURNING 1)
    SELECT count(*)::integer FROM scrise
$$;

-- The 13th salary of a section's employees (0: the whole company) in the
-- month, for those who have one: the gross, what the person pays of it as of
-- an amount paid on its own (suma_separata with his switches; no minimum of
-- 1 leu), what his card accounts of the month received of it (sumasal13), the
-- rest in cash, and the net (rest).
DROP FUNCTION IF EXISTS :schema.calcul_stat_sal13(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_sal13(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text,
               suma_bruta numeric, somaj numeric, pensii numeric, sanatate numeric, impozit numeric, card numeric,
               rest_fara_card numeric, rest numeric)
LANGUAGE sql STABLE AS $$
    SELECT x.idpers, x.idsectie, x.marca, x.nume, x.prenume, x.functia, x.suma, x.somaj, x.cas, x.cass, x.impozit,
           x.card, x.neta - x.card, x.neta
    FROM :schema.sume_separate(p_idsectie, p_luna, p_anul, 'sal13') x
    ORDER BY x.nume, x.prenume, x.idpers
$$;

-- The same by section, with the gross split by kind of staff (contract or
-- civil servant) and by working-conditions group (1, 2, any other).
DROP FUNCTION IF EXISTS :schema.calcul_centralizator_sal13(integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_sal13(p_luna integer, p_anul integer)
RETURNS TABLE (nume text, idsectie integer, suma_bruta numeric, somaj numeric, pensii numeric, sanatate numeric,
               impozit numeric, card numeric, rest_fara_card numeric, brut_contracte numeric,
               brut_functionari numeric, brut_grupa1 numeric, brut_grupa2 numeric, brut_grupa3 numeric)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(min(se.denumire), ''), x.idsectie, sum(x.suma), sum(x.somaj), sum(x.cas), sum(x.cass),
           sum(x.impozit), sum(x.card), sum(x.neta - x.card),
           coalesce(sum(x.suma) FILTER (WHERE NOT coalesce(p.efunctionarpublic, false)), 0),
           coalesce(sum(x.suma) FILTER (WHERE coalesce(p.efunctionarpublic, false)), 0),
           coalesce(sum(x.suma) FILTER (WHERE p.grupamunca = 1), 0),
           coalesce(sum(x.suma) FILTER (WHERE p.grupamunca = 2), 0),
           coalesce(sum(x.suma) FILTER (WHERE p.grupamunca IS DISTINCT FROM 1 AND p.grupamunca IS DISTINCT FROM 2), 0)
    FROM :schema.sume_separate(0, p_luna, p_anul, 'sal13') x
    JOIN :schema.personal p ON p.id = x.idpers
    LEFT JOIN :schema.sectii se ON se.id = x.idsectie
    WHERE x.suma > 0
    GROUP BY x.idsectie
    ORDER BY 1, 2
$$;

-- ---------------------------------------------------------------------------
-- Hourly pay, cumulated posts and I.D.D. of education payrolls
-- ---------------------------------------------------------------------------

-- The month's lines of a kind (0 hourly pay, 1 cumulated posts, 2 I.D.D.) of
-- cumulsialtele: the person, the section of the line (the person's when the
-- line has none), the post filled (the function of the grid, idgrila) with
-- its norm hours, the monthly pay of the post (incadrare), the hours, the
-- month's cumul percent of the person and the amount, whole lei. externi:
-- the person is external staff.
DROP FUNCTION IF EXISTS :schema.ore_platite_luna(integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.ore_platite_luna(p_luna integer, p_anul integer, p_tip integer)
RETURNS TABLE (id integer, idpers integer, idsectie integer, marca text, nume text, prenume text, functia text,
               incadrare numeric, orenorma numeric, cu115 boolean, ore numeric, oreseminar numeric, prspor1 numeric,
               suma numeric, extern boolean)
LANGUAGE sql STABLE AS $$
    SELECT c.id, c.idpers, coalesce(c.idsectie, p.idsectie), p.marca, p.nume, p.prenume, coalesce(f.denumire, ''),
           :schema.rotunjire(coalesce(c.bazacalcul, 0)), coalesce(f.orenorma, 0), coalesce(c.cu115, false),
           coalesce(c.ore, 0), coalesce(c.oreseminar, 0),
           coalesce((SELECT s.proccumul FROM :schema.salarizare s
                     WHERE s.idpers = c.idpers AND s.luna = p_luna AND s.anul = p_anul ORDER BY s.id LIMIT 1), 0),
           :schema.rotunjire(coalesce(c.suma, 0)), coalesce(p.angajatextern, false)
    FROM :schema.cumulsialtele c
    JOIN :schema.personal p ON p.id = c.idpers
    LEFT JOIN :schema.functii f ON f.id = c.idgrila
    WHERE c.luna = p_luna AND c.anul = p_anul AND c.tip = p_tip
$$;

-- The lines of a kind of a section, a person's lines one after another (by
-- name, staff number, person, line).
DROP FUNCTION IF EXISTS :schema.calcul_stat_ploracumul(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_stat_ploracumul(p_idsectie integer, p_luna integer, p_anul integer,
                                                          p_tip integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text,
               incadrare numeric, orenorma numeric, cu115 boolean, ore numeric, oreseminar numeric, prspor1 numeric,
               suma numeric)
LANGUAGE sql STABLE AS $$
    SELECT o.idpers, o.idsectie, o.marca, o.nume, o.prenume, o.functia, o.incadrare, o.orenorma, o.cu115, o.ore,
           o.oreseminar, o.prspor1, o.suma
    FROM :schema.ore_platite_luna(p_luna, p_anul, p_tip) o
    WHERE o.idsectie = p_idsectie
    ORDER BY o.nume, o.prenume, o.marca, o.idpers, o.id
$$;

-- The lines of a kind summed by section, internal (1) and external (2)
-- staff apart, for the whole company (p_punct -1) or the sections of one
-- work point.
DROP FUNCTION IF EXISTS :schema.calcul_centralizator_ploracumul(integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_ploracumul(p_luna integer, p_anul integer, p_tip integer,
                                                                   p_punct integer)
RETURNS TABLE (denumire text, idsectie integer, ore1 numeric, oreseminar1 numeric, suma1 numeric, ore2 numeric,
               oreseminar2 numeric, suma2 numeric)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(min(se.denumire), ''), o.idsectie,
           coalesce(sum(o.ore) FILTER (WHERE NOT o.extern), 0), coalesce(sum(o.oreseminar) FILTER (WHERE NOT o.extern), 0),
           coalesce(sum(o.suma) FILTER (WHERE NOT o.extern), 0), coalesce(sum(o.ore) FILTER (WHERE o.extern), 0),
           coalesce(sum(o.oreseminar) FILTER (WHERE o.extern), 0), coalesce(sum(o.suma) FILTER (WHERE o.extern), 0)
    FROM :schema.ore_platite_luna(p_luna, p_anul, p_tip) o
    LEFT JOIN :schema.sectii se ON se.id = o.idsectie
    WHERE p_punct = -1 OR se.id_punctlucru = p_punct
    GROUP BY o.idsectie
    ORDER BY 1, 2
$$;
