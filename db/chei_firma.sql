-- The keys of a company's tables that came after its first ones, and what
-- becomes of the rows a key refuses: the tools every upgrade step that makes
-- a key uses (db/pasi_firma.sql), and the restore (public.goleste_firma,
-- public.leaga_firma). They come with a new company's script, before the
-- steps; the server makes them anew in a company made before them ahead of
-- each step it runs on it, and of a restore (public.script_chei_firma).
--
-- A unique key that a step adds, or that a restore makes again over an
-- archive's rows, takes the rows it refuses without costing the company
-- anything: of the rows it holds to one, the one written last (the highest
-- id) stays, and every other is set aside whole in randuri_deoparte; a row
-- that others refer to (a person, a department, a work team) stays where it
-- is, the value the key refuses changed. The step or the restore then goes
-- on, and says what it did for the administrator.

-- The rows set aside: the table each came from, why (which key, which row
-- stayed), when, and the row whole. A row is taken back by
--   INSERT INTO <schema>.<tabela> SELECT * FROM jsonb_populate_record(NULL::<schema>.<tabela>, rand)
-- The program's administrators alone write it; every user reads it, as
-- every table of the company, so that anyone's backup holds it
-- (public.drepturi_firma).
CREATE TABLE IF NOT EXISTS :schema.randuri_deoparte (
    id serial PRIMARY KEY,
    tabela text NOT NULL,
    motiv text NOT NULL,
    cand timestamptz NOT NULL DEFAULT now(),
    rand jsonb NOT NULL
);

-- The unique keys that came to a company's tables after its first ones,
-- each made by an upgrade step: its table, its columns, the rows it covers
-- (null: all), what becomes of a row it refuses (deoparte: set aside;
-- marca: the person stays, without the employee number; denumire: the
-- department or work team stays under a name of its own, an empty name
-- too, and the names are never empty afterwards), and how the
-- administrator is told of it: the step's words, then each row as `rand`
-- names it (`r` the row as it was, joined by `legaturi`).
CREATE OR REPLACE FUNCTION :schema.chei_firma()
    RETURNS TABLE (cheie text, tabela text, coloane text[], unde text, fel text, titlu text, rand text, legaturi text)
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT k.cheie, k.tabela, k.coloane::text[], k.unde, k.fel, k.titlu, k.rand, k.legaturi
    FROM (VALUES
        ('salarizare_idpers_luna_anul_key', 'salarizare', '{idpers,luna,anul}', NULL, 'deoparte',
         'Salariati cu mai multe randuri de salarizare in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN :schema.personal p ON p.id = r.idpers'),
        ('personal_marca_key', 'personal', '{marca}', $u$marca <> ''$u$, 'marca',
         'Marci folosite la mai multi salariati',
         $r$r.marca || ' (' || coalesce(r.nume || ' ' || r.prenume, r.nume, 'id ' || r.id) || ')'$r$, ''),
        ('compartimente_idsectie_denumire_key', 'compartimente', '{idsectie,denumire}', NULL, 'denumire',
         'Compartimente fara denumire sau cu aceeasi denumire in aceeasi sectie',
         $r$coalesce(s.denumire, 'sectia ' || r.idsectie) || ': ' || coalesce(nullif(btrim(r.denumire), ''), '(fara denumire)')$r$,
         'LEFT JOIN :schema.sectii s ON s.id = r.idsectie'),
        ('formatii_idcompartiment_denumire_key', 'formatii', '{idcompartiment,denumire}', NULL, 'denumire',
         'Formatii fara denumire sau cu aceeasi denumire in acelasi compartiment',
         $r$coalesce(c.denumire, 'compartimentul ' || r.idcompartiment) || ': ' || coalesce(nullif(btrim(r.denumire), ''), '(fara denumire)')$r$,
         'LEFT JOIN :schema.compartimente c ON c.id = r.idcompartiment'),
        ('persoanesporuri_idpers_luna_anul_idspor_key', 'persoanesporuri', '{idpers,luna,anul,idspor}', NULL, 'deoparte',
         'Linii de sporuri repetate in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' - spor ' || coalesce(s.denumire, 'id ' || r.idspor) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN :schema.personal p ON p.id = r.idpers LEFT JOIN :schema.sporuri s ON s.id = r.idspor'),
        ('persoaneretineri_idpers_luna_anul_idretinere_key', 'persoaneretineri', '{idpers,luna,anul,idretinere}', NULL,
         'deoparte', 'Linii de retineri repetate in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' - retinere ' || coalesce(x.denumire, 'id ' || r.idretinere) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN :schema.personal p ON p.id = r.idpers LEFT JOIN :schema.retineri x ON x.id = r.idretinere'),
        ('prezenta_idpers_luna_anul_key', 'prezenta', '{idpers,luna,anul}', NULL, 'deoparte',
         'Salariati cu mai multe randuri de prezenta in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (' || r.luna || '/' || r.anul || ')'$r$,
         'LEFT JOIN :schema.personal p ON p.id = r.idpers'),
        ('tichete_idsalarizare_serie_key', 'tichete', '{idsalarizare,serie}', NULL, 'deoparte',
         'Tichete de masa cu aceeasi serie de mai multe ori la acelasi salariat in aceeasi luna',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || s.idpers, 'randul de salarizare ' || r.idsalarizare) || coalesce(' (' || s.luna || '/' || s.anul || ')', '') || ' seria ' || r.serie$r$,
         'LEFT JOIN :schema.salarizare s ON s.id = r.idsalarizare LEFT JOIN :schema.personal p ON p.id = s.idpers'),
        ('justificari_idpers_ziua_key', 'justificari', '{idpers,ziua}', NULL, 'deoparte',
         'Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta',
         $r$coalesce(p.nume || ' ' || p.prenume, 'id ' || r.idpers) || ' (ziua ' || r.ziua || ')'$r$,
         'LEFT JOIN :schema.personal p ON p.id = r.idpers'))
        AS k(cheie, tabela, coloane, unde, fel, titlu, rand, legaturi)
$f$;

-- The rule of every key: of the rows of `p_tabela` that agree in each of
-- `p_coloane` (none of them null, as a unique key compares them) among those
-- where `p_unde` holds, the one written last, the highest id, stays. Each
-- other row, with the row that stays in its place.
CREATE OR REPLACE FUNCTION :schema.randuri_refuzate(p_tabela regclass, p_coloane text[], p_unde text)
    RETURNS TABLE (id integer, ramane integer)
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    RETURN QUERY EXECUTE format(
        'SELECT x.id, x.ramane FROM (SELECT t.id, max(t.id) OVER (PARTITION BY %s) AS ramane FROM %s t '
        'WHERE %s AND (%s)) x WHERE x.id <> x.ramane',
        (SELECT string_agg(format('t.%I', c), ', ') FROM unnest(p_coloane) c), p_tabela,
        (SELECT string_agg(format('t.%I IS NOT NULL', c), ' AND ') FROM unnest(p_coloane) c), coalesce(p_unde, 'true'));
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
    -- The rows refused and, in their places, the rows that stay.
    ids integer[];
    ramase integer[];
    -- What is said: the rows, named, and how many.
    nume text[] := '{}';
    numite_acum text[];
    n bigint := 0;
BEGIN
    SELECT * INTO k FROM :schema.chei_firma() c WHERE c.cheie = p_cheie;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Cheia % nu este a unei tabele a firmei', p_cheie USING ERRCODE = 'invalid_parameter_value';
    END IF;
    tabel := (':schema.' || k.tabela)::regclass;
    IF k.fel = 'denumire' THEN
        -- An empty name becomes a name of its own, with the row's number.
        EXECUTE format('WITH x AS (SELECT r.id, %2$s AS nume FROM %1$s r %3$s '
                       'WHERE coalesce(btrim(r.denumire), '''') = ''''), '
                       'u AS (UPDATE %1$s r SET denumire = ''(fara denumire '' || r.id || '')'' FROM x WHERE r.id = x.id '
                       'RETURNING x.nume || '' -> '' || r.denumire AS nume) '
                       'SELECT array_agg(u.nume ORDER BY u.nume) FROM u',
                       tabel, k.rand, k.legaturi)
            INTO numite_acum;
        nume := coalesce(numite_acum, '{}');
        n := cardinality(nume);
    END IF;
    definitie := format('CREATE UNIQUE INDEX IF NOT EXISTS %I ON %s (%s)%s', p_cheie, tabel,
                        (SELECT string_agg(quote_ident(c), ', ') FROM unnest(k.coloane) c),
                        coalesce(' WHERE ' || k.unde, ''));
    BEGIN
        EXECUTE definitie;
    EXCEPTION WHEN unique_violation THEN
        SELECT array_agg(x.id ORDER BY x.id), array_agg(x.ramane ORDER BY x.id) INTO ids, ramase
        FROM :schema.randuri_refuzate(tabel, k.coloane, k.unde) x;
        EXECUTE format('SELECT array_agg(x.nume ORDER BY x.nume, x.id) FROM (SELECT %2$s%4$s AS nume, r.id '
                       'FROM %1$s r %3$s WHERE r.id = ANY ($1)) x',
                       tabel, k.rand, k.legaturi,
                       CASE k.fel WHEN 'denumire' THEN $s$ || ' -> ' || r.denumire || ' (' || r.id || ')'$s$ ELSE '' END)
            INTO numite_acum USING ids;
        nume := nume || numite_acum;
        n := n + cardinality(ids);
        IF k.fel = 'deoparte' THEN
            -- Its numbers go on after the rows it holds (a restore puts an
            -- archive's rows back with theirs).
            PERFORM setval(pg_get_serial_sequence(':schema.randuri_deoparte', 'id'), x.m)
            FROM (SELECT max(d.id) AS m FROM :schema.randuri_deoparte d) x
            WHERE x.m >= (SELECT coalesce(q.last_value, 0) FROM pg_sequences q
                          WHERE q.schemaname = ':schema' AND q.sequencename = 'randuri_deoparte_id_seq');
            EXECUTE format('WITH d AS (DELETE FROM %s r WHERE r.id = ANY ($1) RETURNING r AS rand) '
                           'INSERT INTO :schema.randuri_deoparte (tabela, motiv, rand) '
                           'SELECT $3, format(''cheia %%s: a ramas randul cu id %%s'', $4, x.ramane), to_jsonb(d.rand) '
                           'FROM d JOIN unnest($1, $2) AS x(id, ramane) ON x.id = (d.rand).id ORDER BY x.id',
                           tabel)
                USING ids, ramase, k.tabela, p_cheie;
        ELSIF k.fel = 'marca' THEN
            EXECUTE format('UPDATE %s r SET marca = '''' WHERE r.id = ANY ($1)', tabel) USING ids;
        ELSE
            EXECUTE format('UPDATE %s r SET denumire = r.denumire || '' ('' || r.id || '')'' WHERE r.id = ANY ($1)', tabel)
                USING ids;
        END IF;
        EXECUTE definitie;
    END;
    IF k.fel = 'denumire' THEN
        EXECUTE format('ALTER TABLE %s ALTER COLUMN denumire SET NOT NULL', tabel);
        IF NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conrelid = tabel AND c.conname = k.tabela || '_denumire_check')
        THEN
            EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I CHECK (btrim(denumire) <> %L)', tabel,
                           k.tabela || '_denumire_check', '');
        END IF;
    END IF;
    IF n > 0 THEN
        PERFORM set_config('kelbo.deoparte', concat_ws(E'\n', nullif(current_setting('kelbo.deoparte', true), ''),
            format('%s: %s%s. %s', k.titlu, array_to_string(nume[1:numite], ', '),
                   CASE WHEN n > numite THEN format(' si inca %s', n - numite) ELSE '' END,
                   CASE k.fel
                       WHEN 'deoparte' THEN 'A ramas de fiecare data randul scris ultimul; '
                                            || CASE WHEN n = 1 THEN '1 rand a fost pus' ELSE n || ' randuri au fost puse' END
                                            || ' deoparte in tabela randuri_deoparte a firmei.'
                       WHEN 'marca' THEN 'Marca a ramas la salariatul adaugat ultimul; ceilalti au ramas fara marca.'
                       ELSE 'Fiecare are acum o denumire a lui; o denumire repetata a ramas la cel adaugat ultimul.'
                   END)), true);
    END IF;
END
$f$;
