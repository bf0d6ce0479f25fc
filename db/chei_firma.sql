-- The keys of a company's tables that came after its first ones, and what
-- becomes of the rows a key refuses: the tools every upgrade step that makes
-- a key uses (db/pasi_firma.sql), and the restore (public.goleste_firma,
-- public.leaga_firma). They come with a new company's script, before the
-- steps; the server makes them anew in a company made before them ahead of
-- each step it runs on it, and of a restore (public.script_chei_firma).
--
-- A unique key that a step adds, or that a restore makes again over an
-- archive's rows, takes the rows it refuses without costing the company
-- anything. Of the rows it holds to one, the one that stays is the one the
-- clerk meant, as far as the company's rows tell it (randuri_refuzate): the
-- one the rest of the company agrees with (what that is, each key says:
-- chei_firma), else the one written last, where the rows tell which that
-- is; where nothing tells, the one added last stays, and the administrator
-- is told that which one was meant could not be told, both rows named. Every
-- other row is set aside whole in randuri_deoparte, with the rows that name
-- it by its id (a month row's meal tickets), and named with the statement
-- that takes it back in place of the row that stayed; a row that others
-- refer to (a person, a department, a work team) stays where it is, the
-- value the key refuses changed. The step or the restore then goes on, and
-- says what it did for the administrator, never more than the rule knew.
-- A month is compared as anul * 12 + luna in bigint: an archive's odd
-- year or month (up to the largest integer) is compared, never refused.

-- The rows set aside: the table each came from, why (which key, which row
-- stayed and why, or which row it went aside with), when, and the row
-- whole. A row is taken back in place of the row that holds its key now,
-- which is set aside in turn, by
--   SELECT <schema>.ia_inapoi_rand(<id in randuri_deoparte>)
-- The program's administrators alone write it; every user reads it, as
-- every table of the company, so that anyone's backup holds it
-- (public.drepturi_firma).
CREATE TABLE IF NOT EXISTS :schema.randuri_deoparte (
    id serial PRIMARY KEY,
    tabela text NOT NULL,
    motiv text NOT NULL,
    cand timestamptz NOT NULL DEFAULT now(),
    rand jsonb NOT NULL,
    luna integer,
    anul integer
);
-- The month of a row that holds none of its own (a day's split: the month
-- of the sheet it was set aside from), which it goes back into only while
-- that month is the company's (ia_inapoi_rand); empty for a row set aside
-- before the table kept it.
ALTER TABLE :schema.randuri_deoparte ADD COLUMN IF NOT EXISTS luna integer, ADD COLUMN IF NOT EXISTS anul integer;

-- Whether the split of day `p_ziua` (its parts) agrees with the day as the
-- attendance sheet's row `p_foaie` (a row of prezenta, as to_jsonb gives
-- it) shows it: a day coded worked (LUC) holds its hours split into time
-- within the norm, overtime, night and production stop (the grid's split of
-- the day's value), or into the first four (the per-day editor writes their
-- sum back as the day's value); any other day holds none of them (the grid
-- empties its split). One expression with no settings of its own, so that
-- the server inlines it into the statement that asks (a key's rule over
-- every split, foaie_din_defalcari) rather than calling it split by split;
-- the caller gives it the row read into json once for all its days, or
-- only the day's code and hours.
CREATE OR REPLACE FUNCTION :schema.defalcare_potrivita(p_foaie jsonb, p_ziua integer, p_lucr integer,
                                                       p_suplim1 integer, p_suplim2 integer, p_noapte integer,
                                                       p_stp integer)
    RETURNS boolean
    LANGUAGE sql STABLE
RETURN CASE WHEN btrim(p_foaie ->> ('causal_' || p_ziua)) = 'LUC'
            THEN coalesce((p_foaie ->> ('minute_' || p_ziua))::integer, 0) ELSE 0 END
       - (coalesce(p_lucr, 0) + coalesce(p_suplim1, 0) + coalesce(p_suplim2, 0) + coalesce(p_noapte, 0))
       IN (0, coalesce(p_stp, 0));

-- totaluri_foaie, below, is a plain SQL function with no settings of its
-- own, so that the server inlines it into the statement that calls it in
-- its FROM list: a whole company's rows are totalled in that one statement
-- (foaie_din_defalcari) rather than a call each. It names every table by
-- its schema and uses the server's own functions and operators only, which
-- every session finds first. A row's days are read as two arrays, its codes
-- and its hours.
--
-- The totals of the attendance sheet's row `p_id` as it stands, by the one
-- rule every writer of a row follows (the sheet's grid and its per-day
-- editor, Textra_dm::RecalculeazaPrezenta, the upgrade steps and the
-- take-back, foaie_din_defalcari), so that a total changes only when a day
-- or an hour typed did: each kind of leave the hours of the days coded with
-- it (LEH and MT maternity); the time within the norm the hours of the
-- days coded worked (LUC) less the overtime the row holds (suplim1,
-- suplim2: the part of those days their splits call overtime, which the
-- payroll pays whole at its own percent, so that no hour is paid twice),
-- the night and weekend hours staying among them (the payroll pays those
-- as a supplement of hours worked); the time worked that with the night,
-- time off, overtime, production stop and weekend hours the row holds; the
-- time not worked the leave with the unexcused hours.
CREATE OR REPLACE FUNCTION :schema.totaluri_foaie(p_id integer)
    RETURNS TABLE (orenel integer, co integer, st integer, cc integer, bo integer, lehuzie integer, cfs integer,
                   total_nelucrate integer, total_lucrate_norma integer, total_lucrate integer)
    LANGUAGE sql STABLE
AS $f$
    SELECT x.nl, x.co, x.st, x.cc, x.bo, x.leh, x.cfs,
           x.co + x.bo + x.leh + x.cc + coalesce(z.orenemotivate, 0) + x.nl + x.st + x.cfs,
           x.luc - coalesce(z.suplim1, 0) - coalesce(z.suplim2, 0),
           x.luc - coalesce(z.suplim1, 0) - coalesce(z.suplim2, 0)
               + coalesce(z.noapte, 0) + coalesce(z.invoire_retribuita, 0) + coalesce(z.invoire_neretribuita, 0)
               + coalesce(z.suplim1, 0) + coalesce(z.stopproductie, 0) + coalesce(z.oresd, 0) + coalesce(z.suplim2, 0)
    FROM ONLY :schema.prezenta z
    CROSS JOIN LATERAL (
        SELECT coalesce(sum(d.ore) FILTER (WHERE d.cod = 'LUC'), 0)::integer AS luc,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'CO'), 0)::integer AS co,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'ST'), 0)::integer AS st,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'BO'), 0)::integer AS bo,
               coalesce(sum(d.ore) FILTER (WHERE d.cod IN ('LEH', 'MT')), 0)::integer AS leh,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'CC'), 0)::integer AS cc,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'CFS'), 0)::integer AS cfs,
               coalesce(sum(d.ore) FILTER (WHERE d.cod = 'NL'), 0)::integer AS nl
        FROM (SELECT btrim(c.cod, E' \t\n\r') AS cod, coalesce(c.ore, 0)::bigint AS ore
              FROM unnest(ARRAY[z.causal_1, z.causal_2, z.causal_3, z.causal_4, z.causal_5, z.causal_6, z.causal_7,
                                z.causal_8, z.causal_9, z.causal_10, z.causal_11, z.causal_12, z.causal_13, z.causal_14,
                                z.causal_15, z.causal_16, z.causal_17, z.causal_18, z.causal_19, z.causal_20, z.causal_21,
                                z.causal_22, z.causal_23, z.causal_24, z.causal_25, z.causal_26, z.causal_27, z.causal_28,
                                z.causal_29, z.causal_30, z.causal_31],
                          ARRAY[z.minute_1, z.minute_2, z.minute_3, z.minute_4, z.minute_5, z.minute_6, z.minute_7,
                                z.minute_8, z.minute_9, z.minute_10, z.minute_11, z.minute_12, z.minute_13, z.minute_14,
                                z.minute_15, z.minute_16, z.minute_17, z.minute_18, z.minute_19, z.minute_20, z.minute_21,
                                z.minute_22, z.minute_23, z.minute_24, z.minute_25, z.minute_26, z.minute_27, z.minute_28,
                                z.minute_29, z.minute_30, z.minute_31]) AS c(cod, ore)) d) x
    WHERE z.id = p_id
$f$;

-- The versions before listed neither what the rest of the company agrees
-- with nor what names a row.
DO $$
BEGIN
    IF (SELECT NOT ('atarna' = ANY (p.proargnames)) FROM pg_proc p
        WHERE p.oid = to_regprocedure(':schema.chei_firma()')) THEN
        DROP FUNCTION :schema.chei_firma();
    END IF;
END
$$;

-- The unique keys that came to a company's tables after its first ones,
-- each made by an upgrade step: its table, its columns, the rows it covers
-- (null: all), what becomes of a row it refuses (deoparte: set aside;
-- marca: the person stays, without the employee number; denumire: the
-- department or work team stays under a name of its own, an empty name
-- too, and the names are never empty afterwards), and how the
-- administrator is told of it: the step's words, then each row as `rand`
-- names it (`r` the row as it was, joined by `legaturi`).
--
-- `acord` tells, of a row `r` of a group the key refuses, whether the rest
-- of the company agrees with it (null where nothing else in the company
-- tells one row of the group from another), in the words `acord_spus`;
-- `atarna` names, as table.column, the rows that name a row of the table by
-- its id, which go aside with it. Where they point, by key:
-- * a month row (salarizare): the meal tickets name it by its id
--   (tichete.idsalarizare): a row tickets are on is one the month's work
--   reached (where both are, that tells nothing); the lines of allowances
--   and deductions and the bank accounts name the person's month, not a
--   row of it, and stay with the row that stays.
-- * an employee number (personal.marca): the person the month's payroll is
--   made for, who has a month row in the company's last month, not one
--   who left before it.
-- * a department's name: the department people or work teams are in; a
--   work team's: the one people are in.
-- * an allowance or deduction line, a meal ticket: nothing names one line
--   or ticket rather than its twin (the month's amounts come from the
--   person's lines together; two generations of tickets wrote the same
--   series twice).
-- * an attendance row (prezenta): the one the payroll took (the month row
--   holds its hours, some of them, as "Preluare" writes them; a sheet
--   without hours tells nothing), or, in the sheet's month, the one every
--   day the person has a split of agrees with.
-- * a day's split (justificari): the one that matches the day on the sheet
--   of the sheet's month (defalcare_potrivita); the sheet is then left as
--   the per-day editor leaves it once each split that stays is saved, its
--   day and its totals (foaie_din_defalcari).
-- The sheet's month is the company's (public.scheme_salarii): a month's
-- splits are emptied by the month change, and the sheet of the month is
-- made with them; a sheet row of another month, odd or left over, is not
-- theirs.
CREATE OR REPLACE FUNCTION :schema.chei_firma()
    RETURNS TABLE (cheie text, tabela text, coloane text[], unde text, fel text, titlu text, rand text, legaturi text,
                   acord text, acord_spus text, atarna text[])
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT k.cheie, k.tabela, k.coloane::text[], k.unde, k.fel, k.titlu, k.rand, k.legaturi, k.acord, k.acord_spus,
           k.atarna::text[]
    FROM (VALUES
        ('salarizare_idpers_luna_anul_key', 'salarizare', '{idpers,luna,anul}', NULL, 'deoparte',
         'Salariati cu mai multe randuri de salarizare in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN ONLY :schema.personal p ON p.id = r.idpers',
         'EXISTS (SELECT 1 FROM ONLY :schema.tichete t WHERE t.idsalarizare = r.id)', 'pe care sunt tichetele de masa',
         '{tichete.idsalarizare}'),
        ('personal_marca_key', 'personal', '{marca}', $u$marca <> ''$u$, 'marca',
         'Marci folosite la mai multi salariati',
         $r$r.marca || ' (' || coalesce(r.nume || ' ' || r.prenume, r.nume, 'id ' || r.id) || ')'$r$, '',
         'EXISTS (SELECT 1 FROM ONLY :schema.salarizare s WHERE s.idpers = r.id AND s.anul::bigint * 12 + s.luna = '
         '(SELECT max(x.anul::bigint * 12 + x.luna) FROM ONLY :schema.salarizare x))',
         'care are rand de salarizare in ultima luna a firmei', NULL),
        ('compartimente_idsectie_denumire_key', 'compartimente', '{idsectie,denumire}', NULL, 'denumire',
         'Compartimente fara denumire sau cu aceeasi denumire in aceeasi sectie',
         $r$coalesce(s.denumire, 'sectia ' || r.idsectie) || ': ' || coalesce(nullif(btrim(r.denumire), ''), '(fara denumire)')$r$,
         'LEFT JOIN ONLY :schema.sectii s ON s.id = r.idsectie',
         'EXISTS (SELECT 1 FROM ONLY :schema.personal p WHERE p.idcompartiment = r.id) '
         'OR EXISTS (SELECT 1 FROM ONLY :schema.formatii f WHERE f.idcompartiment = r.id)',
         'care are salariati sau formatii', NULL),
        ('formatii_idcompartiment_denumire_key', 'formatii', '{idcompartiment,denumire}', NULL, 'denumire',
         'Formatii fara denumire sau cu aceeasi denumire in acelasi compartiment',
         $r$coalesce(c.denumire, 'compartimentul ' || r.idcompartiment) || ': ' || coalesce(nullif(btrim(r.denumire), ''), '(fara denumire)')$r$,
         'LEFT JOIN ONLY :schema.compartimente c ON c.id = r.idcompartiment',
         'EXISTS (SELECT 1 FROM ONLY :schema.personal p WHERE p.idformatie = r.id)', 'care are salariati', NULL),
        ('persoanesporuri_idpers_luna_anul_idspor_key', 'persoanesporuri', '{idpers,luna,anul,idspor}', NULL, 'deoparte',
         'Linii de sporuri repetate in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' - spor ' || coalesce(s.denumire, 'id ' || r.idspor) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN ONLY :schema.personal p ON p.id = r.idpers LEFT JOIN ONLY :schema.sporuri s ON s.id = r.idspor',
         NULL, NULL, NULL),
        ('persoaneretineri_idpers_luna_anul_idretinere_key', 'persoaneretineri', '{idpers,luna,anul,idretinere}', NULL,
         'deoparte', 'Linii de retineri repetate in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' - retinere ' || coalesce(x.denumire, 'id ' || r.idretinere) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN ONLY :schema.personal p ON p.id = r.idpers LEFT JOIN ONLY :schema.retineri x ON x.id = r.idretinere',
         NULL, NULL, NULL),
        ('prezenta_idpers_luna_anul_key', 'prezenta', '{idpers,luna,anul}', NULL, 'deoparte',
         'Salariati cu mai multe randuri de prezenta in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN ONLY :schema.personal p ON p.id = r.idpers',
         '(coalesce(r.total_lucrate_norma, 0) + coalesce(r.noapte, 0) + coalesce(r.invoire_neretribuita, 0) '
         '+ coalesce(r.suplim1, 0) + coalesce(r.suplim2, 0) + coalesce(r.oresd, 0) <> 0 '
         'AND EXISTS (SELECT 1 FROM ONLY :schema.salarizare s WHERE s.idpers = r.idpers AND s.luna = r.luna AND s.anul = r.anul '
         'AND (s.orelucrate, s.orenoapte, s.oreinvoire, s.oresup1, s.oresup2, s.oresd) = (coalesce(r.total_lucrate_norma, 0), '
         'coalesce(r.noapte, 0), coalesce(r.invoire_neretribuita, 0), coalesce(r.suplim1, 0), coalesce(r.suplim2, 0), '
         'coalesce(r.oresd, 0)))) '
         'OR (r.anul::bigint * 12 + r.luna = (SELECT s.anul::bigint * 12 + s.luna FROM ONLY public.scheme_salarii s '
         'WHERE s.nume = '':schema'') '
         'AND EXISTS (SELECT 1 FROM ONLY :schema.justificari j WHERE j.idpers = r.idpers) '
         'AND NOT EXISTS (SELECT 1 FROM ONLY :schema.justificari j WHERE j.idpers = r.idpers GROUP BY j.ziua '
         'HAVING NOT bool_or(:schema.defalcare_potrivita(to_jsonb(r), j.ziua, j.lucr, j.suplim1, j.suplim2, j.noapte, '
         'j.stp))))',
         'pe care l-a preluat salarizarea sau cu care se potrivesc defalcarile zilelor', NULL),
        ('tichete_idsalarizare_serie_key', 'tichete', '{idsalarizare,serie}', NULL, 'deoparte',
         'Tichete de masa cu aceeasi serie de mai multe ori la acelasi salariat in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || s.idpers, 'randul de salarizare ' || r.idsalarizare) || coalesce(' (' || s.luna || '/' || s.anul || ')', '') || ' seria ' || r.serie$r$,
         'LEFT JOIN ONLY :schema.salarizare s ON s.id = r.idsalarizare LEFT JOIN ONLY :schema.personal p ON p.id = s.idpers',
         NULL, NULL, NULL),
        ('justificari_idpers_ziua_key', 'justificari', '{idpers,ziua}', NULL, 'deoparte',
         'Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (ziua ' || r.ziua || ')'$r$,
         'LEFT JOIN ONLY :schema.personal p ON p.id = r.idpers',
         'EXISTS (SELECT 1 FROM ONLY :schema.prezenta z CROSS JOIN LATERAL (SELECT to_jsonb(z) AS j OFFSET 0) f '
         'WHERE z.idpers = r.idpers AND z.anul::bigint * 12 + z.luna = (SELECT s.anul::bigint * 12 + s.luna '
         'FROM ONLY public.scheme_salarii s WHERE s.nume = '':schema'') '
         'AND :schema.defalcare_potrivita(f.j, r.ziua, r.lucr, r.suplim1, r.suplim2, r.noapte, r.stp))',
         'care se potriveste cu ziua din foaia de prezenta', NULL))
        AS k(cheie, tabela, coloane, unde, fel, titlu, rand, legaturi, acord, acord_spus, atarna)
$f$;

-- The versions before decided by the id alone, with one argument less.
DROP FUNCTION IF EXISTS :schema.randuri_refuzate(regclass, text[], text);

-- The rule of every key, over the rows of `p_tabela` that agree in each of
-- `p_coloane` (none of them null, as a unique key compares them) among
-- those where `p_unde` holds: each row that goes, with the row that stays
-- in its place and why (temei) it is that one:
--   acord    the rest of the company agrees with it alone (`p_acord`, an
--            expression over the row `r`, as chei_firma's acord);
--   ultimul  of the rows it agrees with (all, where it agrees with none),
--            it was written last: a row's xmin is the transaction that
--            wrote it last (inserted or changed it), and the later of two
--            is told while both are no older than the table's frozen
--            horizon (relfrozenxid), within which the server keeps them
--            apart; a row within it was written after every row older
--            than it (those a freeze reached), so it is the later of the
--            two too; rows written by one transaction (a restore, one
--            statement over many rows) or all older than the horizon tell
--            nothing;
--   nestiut  nothing tells: of those rows, the one added last (the
--            highest id) stays, no more is known of it.
CREATE OR REPLACE FUNCTION :schema.randuri_refuzate(p_tabela regclass, p_coloane text[], p_unde text, p_acord text)
    RETURNS TABLE (id integer, ramane integer, temei text)
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    grup CONSTANT text := (SELECT string_agg(format('r.%I', c), ', ') FROM unnest(p_coloane) c);
BEGIN
    RETURN QUERY EXECUTE format(
        'WITH a AS (SELECT r.id, dense_rank() OVER (ORDER BY %1$s) AS grup, count(*) OVER (PARTITION BY %1$s) AS n, '
        '                  age(r.xmin) AS varsta '
        '           FROM ONLY %2$s r WHERE %3$s AND (%4$s)), '
        'b AS (SELECT a.id, a.grup, (%5$s) IS TRUE AS acord, '
        '             CASE WHEN a.varsta BETWEEN 0 AND (SELECT age(c.relfrozenxid) FROM pg_class c WHERE c.oid = $1) '
        '                  THEN a.varsta END AS varsta '
        '      FROM a JOIN ONLY %2$s r ON r.id = a.id WHERE a.n > 1), '
        'c AS (SELECT b.*, count(*) FILTER (WHERE b.acord) OVER (PARTITION BY b.grup) AS n_acord FROM b), '
        'd AS (SELECT c.*, c.acord OR c.n_acord = 0 AS candidat FROM c), '
        'e AS (SELECT d.*, min(d.varsta) FILTER (WHERE d.candidat) OVER w AS cea_noua, '
        '             max(d.id) FILTER (WHERE d.candidat) OVER w AS adaugat_ultimul '
        '      FROM d WINDOW w AS (PARTITION BY d.grup)), '
        'f AS (SELECT e.*, count(*) FILTER (WHERE e.candidat AND e.varsta = e.cea_noua) OVER (PARTITION BY e.grup) '
        '             AS noi FROM e), '
        'g AS (SELECT f.id, f.grup, '
        '             CASE WHEN f.n_acord = 1 THEN ''acord'' WHEN f.noi = 1 THEN ''ultimul'' '
        '                  ELSE ''nestiut'' END AS temei, '
        '             CASE WHEN f.n_acord = 1 THEN f.acord '
        '                  WHEN f.noi = 1 THEN f.candidat AND f.varsta = f.cea_noua '
        '                  ELSE f.id = f.adaugat_ultimul END AS ramas FROM f) '
        'SELECT x.id, x.ramane, x.temei FROM (SELECT g.id, max(g.id) FILTER (WHERE g.ramas) OVER (PARTITION BY g.grup) '
        '                                            AS ramane, g.temei FROM g) x '
        'WHERE x.id <> x.ramane',
        grup, p_tabela,
        (SELECT string_agg(format('r.%I IS NOT NULL', c), ' AND ') FROM unnest(p_coloane) c), coalesce(p_unde, 'true'),
        coalesce(p_acord, 'false'))
        USING p_tabela;
END
$f$;

-- Why a row went aside with the row `p_id` of `p_tabela`, which the key
-- `p_cheie` set aside (or took back, ia_inapoi_rand): the row names it by
-- its id, and comes back with it.
CREATE OR REPLACE FUNCTION :schema.motiv_cu_randul(p_cheie text, p_id integer, p_tabela text) RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
RETURN format('cheia %s: pus deoparte cu randul cu id %s din %s', p_cheie, p_id, p_tabela);

-- Sets the rows `p_ids` of the table of the key `p_cheie` aside whole in
-- randuri_deoparte, each for the reason `p_motive` gives it, and with each
-- the rows that name it by its id (the key's atarna). Returns, for each
-- row, its number in randuri_deoparte and how many rows went with it.
CREATE OR REPLACE FUNCTION :schema.pune_deoparte(p_cheie text, p_ids integer[], p_motive text[])
    RETURNS TABLE (id integer, deoparte integer, cu integer)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    k record;
    a text;
    ids integer[];
    numere integer[];
    cu_ele integer[];
    numite integer[];
    -- A split's month: the company's, whose sheet it belongs to (the
    -- month change empties the splits).
    luna_foii integer;
    anul_foii integer;
BEGIN
    SELECT * INTO k FROM :schema.chei_firma() c WHERE c.cheie = p_cheie;
    IF k.tabela = 'justificari' THEN
        SELECT s.luna, s.anul INTO luna_foii, anul_foii FROM ONLY public.scheme_salarii s WHERE s.nume = ':schema';
    END IF;
    -- Its numbers go on after the rows it holds (a restore puts an archive's
    -- rows back with theirs); moved only then, by the owner (the steps, the
    -- restore): an administrator who takes a row back uses it as it is.
    PERFORM setval(pg_get_serial_sequence(':schema.randuri_deoparte', 'id'), x.m)
    FROM (SELECT max(d.id) AS m FROM ONLY :schema.randuri_deoparte d) x
    WHERE x.m > (SELECT coalesce(q.last_value, 0) FROM pg_sequences q
                  WHERE q.schemaname = ':schema' AND q.sequencename = 'randuri_deoparte_id_seq');
    EXECUTE format('WITH d AS (DELETE FROM ONLY :schema.%I r WHERE r.id = ANY ($1) RETURNING r AS rand), '
                   'i AS (INSERT INTO :schema.randuri_deoparte AS x (tabela, motiv, rand, luna, anul) '
                   '      SELECT $3, m.motiv, to_jsonb(d.rand), $4, $5 FROM d JOIN unnest($1, $2) AS m(id, motiv) '
                   '      ON m.id = (d.rand).id ORDER BY m.id RETURNING (x.rand ->> ''id'')::integer AS id, x.id AS nr) '
                   'SELECT array_agg(i.id ORDER BY i.id), array_agg(i.nr ORDER BY i.id) FROM i', k.tabela)
        INTO ids, numere USING p_ids, p_motive, k.tabela, luna_foii, anul_foii;
    cu_ele := array_fill(0, ARRAY[coalesce(cardinality(ids), 0)]);
    FOREACH a IN ARRAY coalesce(k.atarna, '{}') LOOP
        EXECUTE format('WITH d AS (DELETE FROM ONLY :schema.%1$I t WHERE t.%2$I = ANY ($1) RETURNING t), '
                       'i AS (INSERT INTO :schema.randuri_deoparte AS x (tabela, motiv, rand) '
                       '      SELECT %1$L, :schema.motiv_cu_randul($2, (d.t).%2$I, $3), to_jsonb(d.t) FROM d '
                       '      ORDER BY (d.t).%2$I, (d.t).id RETURNING (x.rand ->> %2$L)::integer AS pe) '
                       'SELECT array_agg(i.pe) FROM i', split_part(a, '.', 1), split_part(a, '.', 2))
            INTO numite USING ids, p_cheie, k.tabela;
        cu_ele := ARRAY(SELECT u.n + (SELECT count(*) FROM unnest(numite) p WHERE p = u.id)::integer
                        FROM unnest(ids, cu_ele) WITH ORDINALITY AS u(id, n, o) ORDER BY u.o);
    END LOOP;
    RETURN QUERY SELECT u.id, u.nr, u.n FROM unnest(ids, numere, cu_ele) AS u(id, nr, n);
END
$f$;

-- The company's month's sheet (public.scheme_salarii: the month its splits
-- belong to) as the per-day editor leaves it once it has saved each of the
-- splits `p_defalcari` (splits a key kept, or taken back): the day of the
-- person's sheet that does not agree with the split (defalcare_potrivita)
-- takes its hours (within the norm, overtime and night); the time within
-- the norm, overtime, night, time off and production stop the sums of the
-- person's splits; the other totals by the rule of every row
-- (totaluri_foaie). Each of the three is one statement over every row it
-- touches, so that a whole company costs about what one row does times
-- the rows, never a call a row. Returns how many sheet rows changed, and
-- each day that changed, as "NAME (ziua D: before -> after)".
DROP FUNCTION IF EXISTS :schema.foaie_din_defalcari(integer[]);
CREATE OR REPLACE FUNCTION :schema.foaie_din_defalcari(p_defalcari integer[], OUT foi integer, OUT zile text[])
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    luna_firma integer;
    anul_firma integer;
    cu_zile integer[];
    cu_sume integer[];
    cu_totaluri integer[];
BEGIN
    SELECT s.luna, s.anul INTO luna_firma, anul_firma FROM ONLY public.scheme_salarii s WHERE s.nume = ':schema';
    -- The days that do not agree with their splits, every row's in one
    -- statement: each split's day read from its row's codes and hours.
    EXECUTE format(
        'WITH a AS (SELECT f.id, j.ziua, coalesce(p.nume || '' '' || p.prenume, ''id '' || j.idpers) AS nume, '
        '                  (ARRAY[%2$s])[j.ziua]::text AS inainte, '
        '                  coalesce(j.lucr, 0) + coalesce(j.suplim1, 0) + coalesce(j.suplim2, 0) '
        '                  + coalesce(j.noapte, 0) AS dupa, '
        '                  jsonb_build_object(''causal_'' || j.ziua, (ARRAY[%3$s])[j.ziua], '
        '                                     ''minute_'' || j.ziua, (ARRAY[%2$s])[j.ziua]) AS zi, '
        '                  j.lucr, j.suplim1, j.suplim2, j.noapte, j.stp '
        '           FROM ONLY :schema.justificari j '
        '           JOIN ONLY :schema.prezenta f ON f.idpers = j.idpers AND f.luna = $2 AND f.anul = $3 '
        '           LEFT JOIN ONLY :schema.personal p ON p.id = j.idpers '
        '           WHERE j.id = ANY ($1) AND j.ziua BETWEEN 1 AND 31 OFFSET 0), '
        'd AS (SELECT * FROM a WHERE NOT :schema.defalcare_potrivita(a.zi, a.ziua, a.lucr, a.suplim1, a.suplim2, '
        '                                                           a.noapte, a.stp)), '
        'u AS (UPDATE ONLY :schema.prezenta z SET %1$s '
        '      FROM (SELECT d.id, jsonb_object_agg(d.ziua, d.dupa) AS ore FROM d GROUP BY d.id) o '
        '      WHERE z.id = o.id RETURNING z.id) '
        'SELECT coalesce((SELECT array_agg(format(''%%s (ziua %%s: %%s -> %%s)'', d.nume, d.ziua, '
        '                                         coalesce(d.inainte, ''-''), d.dupa) ORDER BY d.nume, d.id, d.ziua) '
        '                 FROM d), ''{}''), '
        '       coalesce((SELECT array_agg(u.id) FROM u), ''{}'')',
        (SELECT string_agg(format('%1$I = coalesce((o.ore ->> %2$L)::integer, z.%1$I)', 'minute_' || n, n), ', ')
         FROM generate_series(1, 31) n),
        (SELECT string_agg(format('f.%I', 'minute_' || n), ', ') FROM generate_series(1, 31) n),
        (SELECT string_agg(format('f.%I', 'causal_' || n), ', ') FROM generate_series(1, 31) n))
        INTO zile, cu_zile USING p_defalcari, luna_firma, anul_firma;
    WITH s AS (SELECT j.idpers, coalesce(sum(j.lucr), 0)::integer AS lucr, coalesce(sum(j.suplim1), 0)::integer AS suplim1,
                      coalesce(sum(j.suplim2), 0)::integer AS suplim2, coalesce(sum(j.noapte), 0)::integer AS noapte,
                      coalesce(sum(j.stp), 0)::integer AS stp, coalesce(sum(j.nem), 0)::integer AS nem,
                      coalesce(sum(j.ivr), 0)::integer AS ivr
               FROM ONLY :schema.justificari j
               WHERE j.idpers IN (SELECT x.idpers FROM ONLY :schema.justificari x WHERE x.id = ANY (p_defalcari))
               GROUP BY j.idpers),
         u AS (UPDATE ONLY :schema.prezenta z
               SET suplim1 = s.suplim1, suplim2 = s.suplim2, noapte = s.noapte, stopproductie = s.stp,
                   invoire_neretribuita = s.nem, invoire_retribuita = s.ivr
               FROM s
               WHERE z.idpers = s.idpers AND z.luna = luna_firma AND z.anul = anul_firma
                 AND (z.suplim1, z.suplim2, z.noapte, z.stopproductie, z.invoire_neretribuita, z.invoire_retribuita)
                     IS DISTINCT FROM (s.suplim1, s.suplim2, s.noapte, s.stp, s.nem, s.ivr)
               RETURNING z.id)
    SELECT array_agg(u.id) INTO cu_sume FROM u;
    -- The rows just written, and the totals they come to, all in one
    -- statement (totaluri_foaie is inlined into it).
    WITH u AS (UPDATE ONLY :schema.prezenta f
               SET orenel = t.orenel, co = t.co, st = t.st, cc = t.cc, bo = t.bo, lehuzie = t.lehuzie, cfs = t.cfs,
                   total_nelucrate = t.total_nelucrate, total_lucrate_norma = t.total_lucrate_norma,
                   total_lucrate = t.total_lucrate
               FROM (SELECT z.id, x.* FROM ONLY :schema.prezenta z CROSS JOIN LATERAL :schema.totaluri_foaie(z.id) x
                     WHERE z.idpers IN (SELECT j.idpers FROM ONLY :schema.justificari j WHERE j.id = ANY (p_defalcari))
                       AND z.luna = luna_firma AND z.anul = anul_firma) t
               WHERE f.id = t.id
                 AND (f.orenel, f.co, f.st, f.cc, f.bo, f.lehuzie, f.cfs, f.total_nelucrate, f.total_lucrate_norma,
                      f.total_lucrate)
                     IS DISTINCT FROM (t.orenel, t.co, t.st, t.cc, t.bo, t.lehuzie, t.cfs, t.total_nelucrate,
                                       t.total_lucrate_norma, t.total_lucrate)
               RETURNING f.id)
    SELECT array_agg(u.id) INTO cu_totaluri FROM u;
    foi := (SELECT count(DISTINCT x) FROM unnest(cu_zile || coalesce(cu_sume, '{}') || coalesce(cu_totaluri, '{}')) x);
END
$f$;

-- The month each row `p_ids` of randuri_deoparte belongs to, by one rule
-- for the take-back and for what a key's message offers: its own (a row
-- that holds luna and anul), else that of the row it names by its id, in
-- the company (a meal ticket's month row), else the month recorded beside
-- it when it was set aside (a day's split: the company's month then);
-- empty where none of these tells it (a split an earlier release set aside
-- without its month).
CREATE OR REPLACE FUNCTION :schema.luni_deoparte(p_ids integer[])
    RETURNS TABLE (id integer, luna integer, anul integer)
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    legaturi text := '';
    luni text := '';
    c record;
BEGIN
    FOR c IN SELECT x.tabela AS numit, split_part(u.a, '.', 1) AS tabela, split_part(u.a, '.', 2) AS coloana,
                    row_number() OVER () AS n
             FROM :schema.chei_firma() x CROSS JOIN LATERAL unnest(x.atarna) u(a) LOOP
        legaturi := legaturi || format(' LEFT JOIN ONLY :schema.%1$I n%2$s ON d.tabela = %3$L '
                                       'AND n%2$s.id = (d.rand ->> %4$L)::integer',
                                       c.numit, c.n, c.tabela, c.coloana);
        luni := luni || format(', (%1$s, (to_jsonb(n%1$s) ->> ''luna'')::integer, (to_jsonb(n%1$s) ->> ''anul'')::integer)',
                               c.n);
    END LOOP;
    RETURN QUERY EXECUTE format(
        'SELECT d.id, m.luna, m.anul FROM ONLY :schema.randuri_deoparte d%s '
        'LEFT JOIN LATERAL (SELECT v.luna, v.anul FROM (VALUES (0, (d.rand ->> ''luna'')::integer, '
        '                   (d.rand ->> ''anul'')::integer)%s, (1000, d.luna, d.anul)) v(o, luna, anul) '
        '                   WHERE v.luna IS NOT NULL AND v.anul IS NOT NULL ORDER BY v.o LIMIT 1) m ON true '
        'WHERE d.id = ANY ($1)', legaturi, luni)
        USING p_ids;
END
$f$;

-- Makes the key `p_cheie` of chei_firma where it is missing, taking the rows
-- it refuses by the rule (randuri_refuzate) as the list says; what it did is
-- added, a line a key, to what the transaction tells the administrator (the
-- setting kelbo.deoparte, which public.pas_firma and public.leaga_firma
-- return). Run with the owner's rights.
CREATE OR REPLACE FUNCTION :schema.cheie_firma(p_cheie text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    -- The rows a message names at most; the rest are counted.
    numite CONSTANT integer := 50;
    k record;
    tabel regclass;
    definitie text;
    -- The empty names given a name of their own (denumire).
    goale text[];
    -- The rows refused: each with the row that stays in its place, why,
    -- the names of both and, set aside, its number in randuri_deoparte and
    -- how many rows went with it.
    refuzate jsonb;
    nume jsonb;
    -- What is said: the sentences, how many rows may still be named, how
    -- many were refused.
    fraze text[] := '{}';
    loc integer := numite;
    n bigint := 0;
    cu bigint;
    foi integer;
    zile_foii text[];
    t text;
    itemi text[];
    rest bigint;
    -- The numbers in randuri_deoparte of the rows set aside that the
    -- message counts without naming them.
    numere integer[];
    nenumite integer[] := '{}';
    -- Those of them of another month than the company's, which no
    -- statement takes back (ia_inapoi_rand refuses them).
    alte_luni bigint := 0;
    luna_firma integer;
    anul_firma integer;
BEGIN
    SELECT * INTO k FROM :schema.chei_firma() c WHERE c.cheie = p_cheie;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Cheia % nu este a unei tabele a firmei', p_cheie USING ERRCODE = 'invalid_parameter_value';
    END IF;
    tabel := (':schema.' || k.tabela)::regclass;
    IF k.fel = 'denumire' THEN
        -- An empty name becomes a name of its own, with the row's number.
        EXECUTE format('WITH x AS (SELECT r.id, %2$s AS nume FROM ONLY %1$s r %3$s '
                       'WHERE coalesce(btrim(r.denumire), '''') = ''''), '
                       'u AS (UPDATE ONLY %1$s r SET denumire = ''(fara denumire '' || r.id || '')'' FROM x WHERE r.id = x.id '
                       'RETURNING x.nume || '' -> '' || r.denumire AS nume) '
                       'SELECT array_agg(u.nume ORDER BY u.nume) FROM u',
                       tabel, k.rand, k.legaturi)
            INTO goale;
        IF goale IS NOT NULL THEN
            n := cardinality(goale);
            fraze := fraze || format('Fara denumire: %s.',
                                     concat_ws(' si ', nullif(array_to_string(goale[1:loc], ', '), ''),
                                               'inca ' || nullif(greatest(n - loc, 0), 0)));
            loc := greatest(loc - cardinality(goale), 0);
        END IF;
    END IF;
    definitie := format('CREATE UNIQUE INDEX IF NOT EXISTS %I ON %s (%s)%s', p_cheie, tabel,
                        (SELECT string_agg(quote_ident(c), ', ') FROM unnest(k.coloane) c),
                        coalesce(' WHERE ' || k.unde, ''));
    BEGIN
        EXECUTE definitie;
    EXCEPTION WHEN unique_violation THEN
        SELECT jsonb_agg(jsonb_build_object('id', x.id, 'ramane', x.ramane, 'temei', x.temei) ORDER BY x.id)
        INTO refuzate FROM :schema.randuri_refuzate(tabel, k.coloane, k.unde, k.acord) x;
        -- Each row as the message names it, those that stay too, before
        -- anything changes.
        EXECUTE format('SELECT jsonb_object_agg(r.id, %2$s%4$s) FROM ONLY %1$s r %3$s '
                       'WHERE r.id IN (SELECT (x ->> ''id'')::integer FROM jsonb_array_elements($1) x '
                       '               UNION SELECT (x ->> ''ramane'')::integer FROM jsonb_array_elements($1) x)',
                       tabel, k.rand, k.legaturi,
                       CASE k.fel WHEN 'denumire' THEN $s$ || ' -> ' || r.denumire || ' (' || r.id || ')'$s$ ELSE '' END)
            INTO nume USING refuzate;
        n := n + jsonb_array_length(refuzate);
        IF k.fel = 'deoparte' THEN
            SELECT jsonb_agg(x.r || jsonb_build_object('deoparte', p.deoparte, 'cu', p.cu) ORDER BY p.id) INTO refuzate
            FROM :schema.pune_deoparte(p_cheie,
                     ARRAY(SELECT (x ->> 'id')::integer FROM jsonb_array_elements(refuzate) x ORDER BY (x ->> 'id')::integer),
                     ARRAY(SELECT format('cheia %s: a ramas randul cu id %s, %s', p_cheie, x ->> 'ramane',
                                         CASE x ->> 'temei' WHEN 'acord' THEN k.acord_spus
                                                            WHEN 'ultimul' THEN 'scris ultimul'
                                                            ELSE 'adaugat ultimul (nu se poate sti care era cel dorit)' END)
                           FROM jsonb_array_elements(refuzate) x ORDER BY (x ->> 'id')::integer)) p
            JOIN jsonb_array_elements(refuzate) x(r) ON (x.r ->> 'id')::integer = p.id;
            -- Whether each goes back now: a row of the company's month does
            -- (by the rule of the take-back, luni_deoparte), one of another
            -- month stays where it is, and the message says so.
            SELECT s.luna, s.anul INTO luna_firma, anul_firma FROM ONLY public.scheme_salarii s WHERE s.nume = ':schema';
            SELECT jsonb_agg(x.r || jsonb_build_object('luna', m.luna, 'anul', m.anul, 'inapoi',
                                                       (m.anul, m.luna) IS NOT DISTINCT FROM (anul_firma, luna_firma)
                                                       AND m.luna IS NOT NULL)
                             ORDER BY (x.r ->> 'id')::integer)
            INTO refuzate
            FROM jsonb_array_elements(refuzate) x(r)
            LEFT JOIN :schema.luni_deoparte(ARRAY(SELECT (y ->> 'deoparte')::integer
                                                  FROM jsonb_array_elements(refuzate) y)) m
                   ON m.id = (x.r ->> 'deoparte')::integer;
            IF k.tabela = 'justificari' THEN
                -- The sheet as the per-day editor leaves it once each split
                -- that stays is saved.
                SELECT f.foi, f.zile INTO foi, zile_foii
                FROM :schema.foaie_din_defalcari(ARRAY(SELECT DISTINCT (x ->> 'ramane')::integer
                                                       FROM jsonb_array_elements(refuzate) x)) f;
            END IF;
        ELSIF k.fel = 'marca' THEN
            UPDATE ONLY :schema.personal r SET marca = ''
            WHERE r.id IN (SELECT (x ->> 'id')::integer FROM jsonb_array_elements(refuzate) x);
        ELSE
            EXECUTE format('UPDATE ONLY %s r SET denumire = r.denumire || '' ('' || r.id || '')'' '
                           'WHERE r.id IN (SELECT (x ->> ''id'')::integer FROM jsonb_array_elements($1) x)', tabel)
                USING refuzate;
        END IF;
        EXECUTE definitie;
        -- A sentence for each reason a row stayed, naming the rows refused
        -- for it: a row set aside with the row that stayed and the
        -- statement that takes it back; where nothing told, both rows of
        -- each.
        FOREACH t IN ARRAY ARRAY['acord', 'ultimul', 'nestiut'] LOOP
            SELECT array_agg(CASE WHEN k.fel = 'deoparte' AND (x ->> 'inapoi')::boolean
                                      THEN format('%s - a ramas randul cu id %s, randul cu id %s a fost pus deoparte si '
                                                  'se aduce inapoi in locul lui cu SELECT :schema.ia_inapoi_rand(%s)',
                                                  nume ->> (x ->> 'id'), x ->> 'ramane', x ->> 'id', x ->> 'deoparte')
                                  WHEN k.fel = 'deoparte'
                                      THEN format('%s - a ramas randul cu id %s, randul cu id %s a fost pus deoparte si '
                                                  'ramane in tabela randuri_deoparte a firmei, cu numarul %s: %s',
                                                  nume ->> (x ->> 'id'), x ->> 'ramane', x ->> 'id', x ->> 'deoparte',
                                                  CASE WHEN x ->> 'luna' IS NULL
                                                       THEN 'luna lui nu se poate sti, iar un rand se aduce inapoi '
                                                            'doar in luna lui'
                                                       ELSE format('este din luna %s/%s, %s, iar un rand se aduce '
                                                                   'inapoi doar in luna lui, cat timp ea este deschisa',
                                                                   x ->> 'luna', x ->> 'anul',
                                                                   CASE WHEN ((x ->> 'anul')::bigint, (x ->> 'luna')::integer)
                                                                             < (anul_firma, luna_firma)
                                                                        THEN 'pe care firma a inchis-o'
                                                                        ELSE 'pe care firma nu a deschis-o inca' END)
                                                  END)
                                  WHEN t <> 'nestiut' THEN nume ->> (x ->> 'id')
                                  WHEN k.fel = 'marca'
                                      THEN format('%s, id %s, a ramas fara ea, o pastreaza %s, id %s',
                                                  nume ->> (x ->> 'id'), x ->> 'id', nume ->> (x ->> 'ramane'),
                                                  x ->> 'ramane')
                                  ELSE format('%s, denumirea a ramas la randul cu id %s', nume ->> (x ->> 'id'),
                                              x ->> 'ramane') END
                             ORDER BY nume ->> (x ->> 'id'), (x ->> 'id')::integer),
                   array_agg(CASE WHEN (x ->> 'inapoi')::boolean THEN (x ->> 'deoparte')::integer END
                             ORDER BY nume ->> (x ->> 'id'), (x ->> 'id')::integer)
            INTO itemi, numere
            FROM jsonb_array_elements(refuzate) x WHERE x ->> 'temei' = t;
            CONTINUE WHEN itemi IS NULL;
            rest := cardinality(itemi) - loc;
            nenumite := nenumite || coalesce(array_remove(numere[loc + 1:], NULL), '{}');
            alte_luni := alte_luni + coalesce(cardinality(numere[loc + 1:]), 0)
                         - coalesce(cardinality(array_remove(numere[loc + 1:], NULL)), 0);
            fraze := fraze || format('%s: %s.',
                CASE t WHEN 'acord' THEN CASE k.fel WHEN 'deoparte' THEN 'A ramas randul ' || k.acord_spus
                                                    WHEN 'marca' THEN 'Marca a ramas la salariatul ' || k.acord_spus
                                                                      || ', ceilalti au ramas fara ea'
                                                    ELSE 'Denumirea a ramas la cel ' || k.acord_spus
                                                         || ', ceilalti au numarul lor in denumire' END
                       WHEN 'ultimul' THEN CASE k.fel WHEN 'deoparte' THEN 'A ramas randul scris ultimul'
                                                      WHEN 'marca' THEN 'Marca a ramas la salariatul a carui fisa a fost '
                                                                        'scrisa ultima, ceilalti au ramas fara ea'
                                                      ELSE 'Denumirea a ramas la cel scris ultimul, ceilalti au numarul '
                                                           'lor in denumire' END
                       ELSE CASE k.fel WHEN 'deoparte' THEN 'Nu se poate sti care rand era cel dorit; a ramas cel '
                                                            'adaugat ultimul'
                                       WHEN 'marca' THEN 'Nu se poate sti care salariat o are cu adevarat; a ramas la '
                                                         'cel adaugat ultimul'
                                       ELSE 'Nu se poate sti care era cel dorit; denumirea a ramas la cel adaugat '
                                            'ultimul' END END,
                concat_ws(' si ', nullif(array_to_string(itemi[1:loc], CASE WHEN t = 'nestiut' OR k.fel = 'deoparte'
                                                                            THEN '; ' ELSE ', ' END), ''),
                          'inca ' || nullif(greatest(rest, 0), 0)));
            loc := greatest(loc - cardinality(itemi), 0);
        END LOOP;
        IF k.fel = 'deoparte' THEN
            -- Those the message could not name are taken back as those it
            -- names, each by its number.
            fraze := fraze || (CASE WHEN jsonb_array_length(refuzate) = 1 THEN '1 rand a fost pus'
                                    ELSE jsonb_array_length(refuzate) || ' randuri au fost puse' END
                               || ' deoparte in tabela randuri_deoparte a firmei'
                               || CASE WHEN cardinality(nenumite) = 1
                                       THEN format('; celalalt, cu numarul %1$s in randuri_deoparte, se aduce inapoi cu '
                                                   'SELECT :schema.ia_inapoi_rand(%1$s)', nenumite[1])
                                       WHEN cardinality(nenumite) > 1
                                       THEN format('; celelalte %s, cu numerele intre %s si %s in randuri_deoparte, se '
                                                   'aduc inapoi fiecare cu SELECT :schema.ia_inapoi_rand(<numarul lui>)',
                                                   cardinality(nenumite), (SELECT min(u) FROM unnest(nenumite) u),
                                                   (SELECT max(u) FROM unnest(nenumite) u))
                                       ELSE '' END
                               || CASE WHEN alte_luni > 0
                                       THEN format('; %s din alte luni decat a firmei raman acolo: un rand se aduce '
                                                   'inapoi doar in luna lui, cat timp ea este deschisa', alte_luni)
                                       ELSE '' END || '.');
            SELECT sum((x ->> 'cu')::integer) INTO cu FROM jsonb_array_elements(refuzate) x;
            IF cu > 0 THEN
                fraze := fraze || format('Cu %s au fost puse deoparte si randurile din %s care %s numeau: %s.',
                                         CASE WHEN jsonb_array_length(refuzate) = 1 THEN 'el' ELSE 'ele' END,
                                         (SELECT string_agg(split_part(a, '.', 1), ' si ') FROM unnest(k.atarna) a),
                                         CASE WHEN jsonb_array_length(refuzate) = 1 THEN 'il' ELSE 'le' END, cu);
            END IF;
            IF cardinality(zile_foii) > 0 THEN
                fraze := fraze || format('%s: %s.',
                    CASE WHEN cardinality(zile_foii) = 1
                         THEN 'Ziua din foaia de prezenta care nu se potrivea cu defalcarea ramasa a luat orele ei, ca '
                              'la salvarea defalcarii'
                         ELSE 'Zilele din foaia de prezenta care nu se potriveau cu defalcarile ramase au luat orele '
                              'lor, ca la salvarea defalcarilor' END,
                    concat_ws(' si ', array_to_string(zile_foii[1:numite], ', '),
                              'inca ' || nullif(greatest(cardinality(zile_foii) - numite, 0), 0)));
            END IF;
            IF foi > 0 THEN
                fraze := fraze || format('Totalurile foii de prezenta au fost facute din nou din defalcarile ramase, '
                                         'ca la salvarea unei defalcari: %s.',
                                         CASE WHEN foi = 1 THEN '1 salariat' ELSE foi || ' salariati' END);
            END IF;
        END IF;
    END;
    IF k.fel = 'denumire' THEN
        EXECUTE format('ALTER TABLE %s ALTER COLUMN denumire SET NOT NULL', tabel);
        IF NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conrelid = tabel AND c.conname = k.tabela || '_denumire_check')
        THEN
            EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I CHECK (btrim(denumire) <> %L)', tabel,
                           k.tabela || '_denumire_check', '');
        END IF;
        IF n > 0 THEN
            fraze := fraze || 'Fiecare are acum o denumire a lui.'::text;
        END IF;
    END IF;
    IF n > 0 THEN
        PERFORM set_config('kelbo.deoparte', concat_ws(E'\n', nullif(current_setting('kelbo.deoparte', true), ''),
            k.titlu || '. ' || array_to_string(fraze, ' ')), true);
    END IF;
END
$f$;

-- Takes the row `p_id` of randuri_deoparte back into its table, in place
-- of the row that holds its key there now (the one the key kept, or one
-- taken back before), which goes aside in turn, with the rows that name it
-- by its id; the rows that went aside with it (a month row's meal tickets)
-- come back with it, and a split taken back leaves the sheet as the
-- per-day editor does when it saves it (foaie_din_defalcari). A row that
-- names a row set aside (a meal ticket of a month row set aside) comes back
-- with that row, not alone; a row of a month that is not the company's
-- month now stays set aside, the month named. Says what it did and how it
-- is undone. The program's administrators' (who write
-- randuri_deoparte), with their own rights.
CREATE OR REPLACE FUNCTION :schema.ia_inapoi_rand(p_id integer) RETURNS text
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    d record;
    k record;
    c record;
    a text;
    tabel regclass;
    parinte integer;
    exista boolean;
    ramas integer;
    inlocuit record;
    inapoi bigint := 0;
    n bigint;
    spus text;
    -- The month the row belongs to, and the company's.
    luna_rand integer;
    anul_rand integer;
    luna_firma integer;
    anul_firma integer;
    foi integer;
    zile text[];
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT * INTO d FROM ONLY :schema.randuri_deoparte x WHERE x.id = p_id FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Randul % nu este in tabela randuri_deoparte a firmei', p_id USING ERRCODE = 'no_data_found';
    END IF;
    tabel := to_regclass(':schema.' || quote_ident(d.tabela));
    IF tabel IS NULL THEN
        RAISE EXCEPTION 'Firma nu are tabela "%"', d.tabela USING ERRCODE = 'undefined_table';
    END IF;
    -- A row that names another by its id comes back only beside it.
    FOR c IN SELECT x.tabela, split_part(u.a, '.', 2) AS coloana
             FROM :schema.chei_firma() x CROSS JOIN LATERAL unnest(x.atarna) u(a)
             WHERE split_part(u.a, '.', 1) = d.tabela AND d.rand ->> split_part(u.a, '.', 2) IS NOT NULL LOOP
        SELECT x.id INTO parinte FROM ONLY :schema.randuri_deoparte x
        WHERE x.tabela = c.tabela AND x.rand ->> 'id' = d.rand ->> c.coloana ORDER BY x.id DESC LIMIT 1;
        IF FOUND THEN
            RAISE EXCEPTION 'Randul cu id % din % numeste randul cu id % din %, care este si el deoparte: se aduce '
                            'inapoi odata cu acela, cu SELECT :schema.ia_inapoi_rand(%)', d.rand ->> 'id', d.tabela,
                            d.rand ->> c.coloana, c.tabela, parinte USING ERRCODE = 'foreign_key_violation';
        END IF;
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM ONLY :schema.%I x WHERE x.id = ($1 ->> %L)::integer)', c.tabela,
                       c.coloana) INTO exista USING d.rand;
        IF NOT exista THEN
            RAISE EXCEPTION 'Randul cu id % din % numeste randul cu id % din %, care nu mai este in firma',
                            d.rand ->> 'id', d.tabela, d.rand ->> c.coloana, c.tabela
                USING ERRCODE = 'foreign_key_violation';
        END IF;
    END LOOP;
    -- A row goes back only into its own month (luni_deoparte), and only
    -- while the company is in that month: in a month closed its place is
    -- the month's as it was closed, and a row of another month would take
    -- the place of the row of the month open. A row whose month nothing
    -- tells (a split an earlier release set aside without it) is not
    -- guessed into the company's: the administrator who knows it says it.
    SELECT m.luna, m.anul INTO luna_rand, anul_rand FROM :schema.luni_deoparte(ARRAY[p_id]) m;
    SELECT s.luna, s.anul INTO luna_firma, anul_firma FROM ONLY public.scheme_salarii s WHERE s.nume = ':schema';
    IF luna_rand IS NULL OR anul_rand IS NULL THEN
        RAISE EXCEPTION '%', format('Randul cu id %1$s din %2$s%3$s a fost pus deoparte de o versiune mai veche a '
                                    'programului, care nu a scris luna lui: nu se poate sti daca este din luna firmei '
                                    '(%4$s/%5$s). Ramane in tabela randuri_deoparte a firmei, cu numarul %6$s; nu s-a '
                                    'schimbat nimic. Daca este din luna %4$s/%5$s, se aduce inapoi de mana: UPDATE '
                                    ':schema.randuri_deoparte SET luna = %4$s, anul = %5$s WHERE id = %6$s; apoi '
                                    'SELECT :schema.ia_inapoi_rand(%6$s)',
                                    d.rand ->> 'id', d.tabela,
                                    coalesce(' (' || concat_ws(', ', (SELECT p.nume || ' ' || p.prenume
                                                                      FROM ONLY :schema.personal p
                                                                      WHERE p.id = (d.rand ->> 'idpers')::integer),
                                                               'ziua ' || (d.rand ->> 'ziua')) || ')', ''),
                                    luna_firma, anul_firma, p_id)
            USING ERRCODE = 'object_not_in_prerequisite_state';
    END IF;
    IF (anul_rand, luna_rand) IS DISTINCT FROM (anul_firma, luna_firma) THEN
        RAISE EXCEPTION '%', format('Randul cu id %s din %s este din luna %s/%s, %s (firma este in luna %s/%s): un rand '
                                    'se aduce inapoi doar in luna lui, cat timp ea este deschisa. Ramane in tabela '
                                    'randuri_deoparte a firmei, cu numarul %s; nu s-a schimbat nimic.',
                                    d.rand ->> 'id', d.tabela, luna_rand, anul_rand,
                                    CASE WHEN (anul_rand::bigint, luna_rand) < (anul_firma, luna_firma)
                                         THEN 'pe care firma a inchis-o' ELSE 'pe care firma nu a deschis-o inca' END,
                                    luna_firma, anul_firma, p_id)
            USING ERRCODE = 'object_not_in_prerequisite_state';
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM ONLY %s x WHERE x.id = ($1 ->> ''id'')::integer)', tabel)
        INTO exista USING d.rand;
    IF exista THEN
        RAISE EXCEPTION 'Tabela % are deja un rand cu id %', d.tabela, d.rand ->> 'id' USING ERRCODE = 'unique_violation';
    END IF;
    DELETE FROM ONLY :schema.randuri_deoparte x WHERE x.id = p_id;
    -- The row that holds its key now goes aside in its place.
    SELECT * INTO k FROM :schema.chei_firma() x WHERE x.tabela = d.tabela AND x.fel = 'deoparte';
    IF FOUND THEN
        EXECUTE format('SELECT r.id FROM ONLY %1$s r, jsonb_populate_record(NULL::%1$s, $1) n WHERE (%2$s) = (%3$s) '
                       'FOR UPDATE OF r', tabel,
                       (SELECT string_agg(format('r.%I', x), ', ') FROM unnest(k.coloane) x),
                       (SELECT string_agg(format('n.%I', x), ', ') FROM unnest(k.coloane) x))
            INTO ramas USING d.rand;
        IF ramas IS NOT NULL THEN
            SELECT * INTO inlocuit FROM :schema.pune_deoparte(k.cheie, ARRAY[ramas],
                ARRAY[format('cheia %s: pus deoparte cand randul cu id %s a fost adus inapoi in locul lui', k.cheie,
                             d.rand ->> 'id')]);
        END IF;
    END IF;
    EXECUTE format('INSERT INTO %1$s SELECT * FROM jsonb_populate_record(NULL::%1$s, $1)', tabel) USING d.rand;
    -- The rows that went aside with it come back.
    FOREACH a IN ARRAY coalesce(k.atarna, '{}') LOOP
        EXECUTE format('WITH x AS (DELETE FROM ONLY :schema.randuri_deoparte x WHERE x.tabela = %1$L AND x.motiv = $1 '
                       '           RETURNING x.rand), '
                       'i AS (INSERT INTO %2$s SELECT (jsonb_populate_record(NULL::%2$s, x.rand)).* FROM x RETURNING 1) '
                       'SELECT count(*) FROM i', split_part(a, '.', 1),
                       to_regclass(':schema.' || quote_ident(split_part(a, '.', 1))))
            INTO n USING :schema.motiv_cu_randul(k.cheie, (d.rand ->> 'id')::integer, d.tabela);
        inapoi := inapoi + n;
    END LOOP;
    spus := format('Randul cu id %s a revenit in tabela %s', d.rand ->> 'id', d.tabela)
            || CASE WHEN inapoi > 0 THEN format(' (cu randurile care il numesc: %s)', inapoi) ELSE '' END;
    -- A split taken back leaves the sheet as the per-day editor leaves it
    -- when it saves the split.
    IF d.tabela = 'justificari' THEN
        SELECT f.foi, f.zile INTO foi, zile FROM :schema.foaie_din_defalcari(ARRAY[(d.rand ->> 'id')::integer]) f;
        IF cardinality(zile) > 0 THEN
            spus := spus || format('; ziua din foaia de prezenta a luat orele defalcarii, ca la salvarea ei: %s',
                                   array_to_string(zile, ', '));
        END IF;
        IF foi > 0 THEN
            spus := spus || '; totalurile foii de prezenta au fost facute din nou din defalcari';
        END IF;
    END IF;
    IF ramas IS NOT NULL THEN
        spus := spus || format('; randul cu id %s, care ii tinea locul, a fost pus deoparte%s; se aduce inapoi cu '
                               'SELECT :schema.ia_inapoi_rand(%s)', ramas,
                               CASE WHEN inlocuit.cu > 0 THEN format(' (cu randurile care il numesc: %s)', inlocuit.cu)
                                    ELSE '' END,
                               inlocuit.deoparte);
    END IF;
    RETURN spus || '.';
END
$f$;
