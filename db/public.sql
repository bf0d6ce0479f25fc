-- ---- The state of a company's data ------------------------------------------
--
-- A month change, a restore and a takeover replace what the workstations
-- have read of a company. Each takes every table of the program in the
-- company (relatii_firma) at its start (no write of another workstation
-- gets in until it ends; a restore, which empties them, keeps the readers
-- out too) and moves the company's state in its transaction. A workstation says which state it works on when
-- it chooses the company (the setting kelbo.stare_firma,
-- "schema:state:month/year"), and every write of its session to the
-- company's tables is then refused once the state has moved: a statement
-- trigger on each table asks verifica_stare_firma, so no write of the
-- program can pass it by. It refuses too every write of such a session
-- while a table inherits one of the program's (fara_mostenire_firma). A
-- write that comes while such a change runs waits for it on the tables;
-- when the change is rolled back nothing moved and the write goes through.
--
-- The setting is a statement of intent that any session may set: what it
-- guards against is a workstation working on what it read before the change
-- (a stale session), not a clerk who means harm, who could write the same
-- rows through the program after choosing the company again anyway. The
-- state itself is changed only by the owner's functions below. A session
-- that names no state of a company (the server's own scripts, tools) waits
-- for a change under way as any write does and then writes into what there
-- is. The table of the states is made with the other public tables
-- (tabele_publice.sql).

-- What a session that works on the company as it stands now declares:
-- "schema:state:month/year".
CREATE OR REPLACE FUNCTION public.stare_declarata(p_schema text) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT s.nume || ':' || coalesce(x.stare, 0) || ':' || coalesce(s.luna, 0) || '/' || coalesce(s.anul, 0)
    FROM public.scheme_salarii s LEFT JOIN public.stare_firme x ON x.nume = s.nume
    WHERE s.nume = p_schema
$f$;

-- The state moves on (a row made at the first change). A session that
-- works on this company goes on with the state it made (the setting is
-- undone with the transaction).
CREATE OR REPLACE FUNCTION public.stare_noua_firma(p_schema text) RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    noua bigint;
BEGIN
    INSERT INTO public.stare_firme AS s (nume, stare) VALUES (p_schema, 1)
    ON CONFLICT (nume) DO UPDATE SET stare = s.stare + 1
    RETURNING s.stare INTO noua;
    IF split_part(current_setting('kelbo.stare_firma', true), ':', 1) = p_schema THEN
        PERFORM set_config('kelbo.stare_firma', public.stare_declarata(p_schema), false);
    END IF;
    RETURN noua;
END
$f$;

-- The start of a month change, a restore or a takeover, in the caller's
-- transaction: the company's row and every table of the program in it
-- (relatii_firma; what else stands in the schema is the server's
-- administrator's, and none of these changes touches it) taken
-- (exclusively, when `p_golire` says the change empties them; else the
-- readers go on reading), the state moved. Nothing is waited for while
-- something is held: all is taken at once or let go and tried again, for
-- `p_asteptare_ms` at most (then lock_not_available), so that no write of
-- another workstation ever waits for this change while this change waits
-- for it. An administrator only. Returns the company's month and year.
CREATE OR REPLACE FUNCTION public.schimba_firma(p_schema text, p_asteptare_ms integer, p_golire boolean,
                                                OUT luna integer, OUT anul integer)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    pana CONSTANT timestamptz := clock_timestamp() + greatest(p_asteptare_ms, 1) * interval '1 millisecond';
    t record;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    PERFORM public.schema_firma(p_schema);
    -- A month change or a takeover reads and writes the tables whole (its
    -- calculation): refused while another table inherits one of them.
    IF NOT p_golire THEN
        PERFORM public.fara_mostenire_firma(p_schema);
    END IF;
    LOOP
        BEGIN
            SELECT coalesce(s.luna, 0), coalesce(s.anul, 0) INTO luna, anul
            FROM public.scheme_salarii s WHERE s.nume = p_schema FOR UPDATE NOWAIT;
            FOR t IN
                SELECT r.relatie FROM public.relatii_firma(p_schema) r WHERE r.fel = 'r' ORDER BY r.nume
            LOOP
                EXECUTE format('LOCK TABLE ONLY %s IN %s MODE NOWAIT', t.relatie,
                               CASE WHEN p_golire THEN 'ACCESS EXCLUSIVE' ELSE 'EXCLUSIVE' END);
            END LOOP;
            EXIT;
        EXCEPTION WHEN lock_not_available THEN
            IF clock_timestamp() >= pana THEN
                RAISE EXCEPTION 'Firma % este folosita chiar acum', p_schema USING ERRCODE = 'lock_not_available';
            END IF;
            PERFORM pg_sleep(0.02);
        END;
    END LOOP;
    -- The restore's writes go on beside a table that inherits one of the
    -- program's (fara_mostenire_firma): it takes the program's tables
    -- themselves. To the end of the transaction.
    IF p_golire THEN
        PERFORM set_config('kelbo.golire_firma', p_schema, true);
    END IF;
    PERFORM public.stare_noua_firma(p_schema);
END
$f$;

-- A company's month that moves (luna_firma, or the server's superuser: no
-- other role may move it, luna_prin_functii) moves its state.
CREATE OR REPLACE FUNCTION public.scheme_salarii_stare_la_luna_noua()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.stare_noua_firma(NEW.nume);
    RETURN NULL;
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.scheme_salarii', 'stare_la_luna_noua',
                               'public.scheme_salarii_stare_la_luna_noua()', '{}',
                               'CREATE OR REPLACE TRIGGER stare_la_luna_noua AFTER UPDATE OF luna, anul '
                               'ON public.scheme_salarii FOR EACH ROW '
                               'WHEN (OLD.luna IS DISTINCT FROM NEW.luna OR OLD.anul IS DISTINCT FROM NEW.anul) '
                               'EXECUTE FUNCTION public.scheme_salarii_stare_la_luna_noua()');
END
$$;

-- A table of the program in the company of `p_schema` that another table
-- inherits (the server's administrator's: a table of his made with INHERITS
-- or ALTER TABLE ... INHERIT, a partition) has its rows read, changed and
-- deleted with the program's by every statement that does not name it ONLY,
-- and the program's statements (its calculation, its windows) name it whole:
-- while one does, the company is refused, each such table named with whose
-- it is and what the administrator does; the public schema's script undoes
-- the inheritance at its next start. A restore, which empties and writes the
-- program's tables themselves (ONLY), goes on (schimba_firma, `p_golire`).
-- Nothing of his is changed.
CREATE OR REPLACE FUNCTION public.fara_mostenire_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    mostenitori text;
BEGIN
    SELECT string_agg(format('%s mosteneste tabela %s a programului (ALTER TABLE %s NO INHERIT %s)',
                             public.descrie_obiect('pg_class'::regclass, i.inhrelid), p.oid::regclass,
                             i.inhrelid::regclass, p.oid::regclass),
                      '; ' ORDER BY p.relname, i.inhrelid::regclass::text)
    INTO mostenitori
    FROM pg_inherits i JOIN pg_class p ON p.oid = i.inhparent
    WHERE p.relnamespace = to_regnamespace(p_schema)
      AND p.relname IN (SELECT r.nume FROM public.relatii_firma() r WHERE r.fel = 'r');
    IF mostenitori IS NOT NULL THEN
        RAISE EXCEPTION '%', format('Firma %s nu poate fi folosita: %s. Programul ar citi, ar scrie si ar sterge '
                                    'randurile tabelei mostenitoare odata cu ale firmei. Administratorul serverului '
                                    'desface intai mostenirea (sau o desface scriptul programului la urmatoarea '
                                    'pornire); nimic nu s-a scris.', p_schema, mostenitori)
            USING ERRCODE = 'object_not_in_prerequisite_state';
    END IF;
END
$f$;

-- The check of a write to the company of `p_schema` (a change under way was
-- waited for on its tables): a session that works on another state of this
-- company is refused, told the company's month (SQLSTATE KB001): its month
-- moved, or the company changed in its month. A transaction that reads one
-- snapshot throughout would not see the change: none of the program's does.
CREATE OR REPLACE FUNCTION public.verifica_stare_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    declarat CONSTANT text := current_setting('kelbo.stare_firma', true);
    luni CONSTANT text[] := ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August',
                                  'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'];
    acum text;
    luna text;
BEGIN
    IF declarat IS NULL OR split_part(declarat, ':', 1) IS DISTINCT FROM p_schema THEN
        RETURN;
    END IF;
    IF current_setting('kelbo.golire_firma', true) IS DISTINCT FROM p_schema THEN
        PERFORM public.fara_mostenire_firma(p_schema);
    END IF;
    acum := public.stare_declarata(p_schema);
    IF acum IS NULL OR split_part(acum, ':', 2) = split_part(declarat, ':', 2) THEN
        RETURN;
    END IF;
    luna := split_part(split_part(acum, ':', 3), '/', 1);
    luna := coalesce(luni[luna::integer], luna) || ' ' || split_part(split_part(acum, ':', 3), '/', 2);
    -- Told to whoever wrote, whatever he was doing (a save, a declaration
    -- computed as it opened, a calculation): nothing of it was written. The
    -- main window's top bar shows the company and its month, a name or not.
    IF split_part(declarat, ':', 3) <> split_part(acum, ':', 3) THEN
        RAISE EXCEPTION '%', 'Luna de lucru a firmei a fost schimbata pe alt calculator: firma este acum in luna '
                             || luna || E'.\nNimic nu s-a scris in baza de date. Alegeti din nou firma pentru a '
                             'lucra in luna noua: dublu clic pe bara de sus a ferestrei principale (cu numele firmei '
                             'si luna).'
            USING ERRCODE = 'KB001';
    END IF;
    RAISE EXCEPTION '%', 'Firma a fost schimbata pe alt calculator (o deschidere de luna, o restaurare sau o '
                         'preluare): firma este acum in luna ' || luna
                         || E'.\nNimic nu s-a scris in baza de date. Alegeti din nou firma: dublu clic pe bara de sus '
                            'a ferestrei principale (cu numele firmei si luna).'
        USING ERRCODE = 'KB001';
END
$f$;

CREATE OR REPLACE FUNCTION public.paza_stare_firma()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.verifica_stare_firma(TG_TABLE_SCHEMA);
    RETURN NULL;
END
$f$;

-- The check on every table of the program in a company (a new one, an
-- upgraded one, those of an older version below); a table of the server's
-- administrator's there is his, and left as he made it. Run with the
-- owner's rights, on a schema the caller has found to be a company's.
CREATE OR REPLACE FUNCTION public.paza_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT r.nume FROM public.relatii_firma(p_schema) r WHERE r.fel = 'r'
    LOOP
        PERFORM public.declansator_firma(p_schema, t.nume, 'kelbo_stare_firma',
                                         'BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE', NULL,
                                         'public.paza_stare_firma()', '{}');
    END LOOP;
    PERFORM public.paza_date_firma(p_schema);
END
$f$;

-- ---- What the program refuses a clerk, refused on the server too -----------
--
-- The catalogue editors refuse to delete a row that other rows use, the
-- employee card never changes a person's key, and the personnel clerk's
-- windows write the month rows of the company's month only. A clerk's login
-- is held to the same through any client: a statement that deletes or
-- renumbers a catalogue row still in use, changes a person's key, or (the
-- personnel clerk's) writes a month row of another month is refused whole.
-- The administrators, who empty and refill whole companies (month change,
-- restore, takeovers), and the owner's functions, which check their
-- caller's right themselves, pass.

-- Whether the session's writes pass these checks unasked.
CREATE OR REPLACE FUNCTION public.scrie_fara_paza(drept text) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT current_user = public.grup_kelbo('proprietar') OR public.drept_kelbo(drept)
$f$;

-- After a delete or an update of a catalogue: a key that is gone and still
-- used refuses the statement. Arguments: the editor's message, then pairs of
-- a table and its column that refer to the catalogue's id.
CREATE OR REPLACE FUNCTION public.paza_catalog_firma()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    i integer := 1;
    folosit boolean;
BEGIN
    IF public.scrie_fara_paza('administrare') THEN
        RETURN NULL;
    END IF;
    WHILE i + 1 < TG_NARGS LOOP
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM vechi v WHERE NOT EXISTS (SELECT 1 FROM %1$I.%2$I c '
                       'WHERE c.id = v.id) AND EXISTS (SELECT 1 FROM %1$I.%3$I r WHERE r.%4$I = v.id))',
                       TG_TABLE_SCHEMA, TG_TABLE_NAME, TG_ARGV[i], TG_ARGV[i + 1])
            INTO folosit;
        IF folosit THEN
            RAISE EXCEPTION '%', TG_ARGV[0] USING ERRCODE = 'restrict_violation';
        END IF;
        i := i + 2;
    END LOOP;
    RETURN NULL;
END
$f$;

-- A person's key, which every row of his refers to, stays.
CREATE OR REPLACE FUNCTION public.paza_cheie_firma()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT public.scrie_fara_paza('administrare') THEN
        RAISE EXCEPTION 'Numarul intern (id) al salariatului nu se poate schimba: toate datele lui il folosesc!'
            USING ERRCODE = 'restrict_violation';
    END IF;
    RETURN NEW;
END
$f$;

-- After a month row written by a personnel clerk without the payroll's or
-- the administrators' right (the trigger's condition): a row of a month
-- other than the company's refuses the statement. The owner's functions
-- write any month.
CREATE OR REPLACE FUNCTION public.paza_luna_firma()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    f record;
BEGIN
    IF current_user = public.grup_kelbo('proprietar') THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(s.luna, 0) AS luna, coalesce(s.anul, 0) AS anul INTO f
    FROM public.scheme_salarii s WHERE s.nume = TG_TABLE_SCHEMA;
    IF (TG_OP <> 'INSERT' AND (OLD.luna, OLD.anul) IS DISTINCT FROM (f.luna, f.anul))
       OR (TG_OP <> 'DELETE' AND (NEW.luna, NEW.anul) IS DISTINCT FROM (f.luna, f.anul)) THEN
        RAISE EXCEPTION 'Se scriu doar randurile lunii de lucru a firmei (%/%): celelalte luni nu se modifica!',
                        f.luna, f.anul USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NULL;
END
$f$;

-- The meal tickets of the company `p_schema`'s month, each with who holds
-- it: those on the month's rows, and those set aside in randuri_deoparte
-- (by a key, with their month row or alone) whose month row is the
-- month's, set aside too or not (`deoparte`: its number there). A series
-- set aside is still held: the row that holds it may be taken back
-- (ia_inapoi_rand), and the series is then the month's again. Only the
-- series written in digits, each by its number (0007001 is 7001). With the
-- caller's rights (every user reads a company); a company whose steps have
-- not made randuri_deoparte yet has nothing set aside.
CREATE OR REPLACE FUNCTION public.tichete_luna(p_schema text, p_luna integer, p_anul integer)
    RETURNS TABLE (serie bigint, id integer, idsalarizare integer, idpers integer, deoparte integer)
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    RETURN QUERY EXECUTE format(
        'SELECT t.serie::bigint, t.id, t.idsalarizare, s.idpers, NULL::integer '
        'FROM %1$I.tichete t JOIN %1$I.salarizare s ON s.id = t.idsalarizare '
        'WHERE s.luna = $1 AND s.anul = $2 AND t.serie ~ ''^[0-9]{1,18}$''', p_schema)
        USING p_luna, p_anul;
    IF to_regclass(quote_ident(p_schema) || '.randuri_deoparte') IS NOT NULL THEN
        RETURN QUERY EXECUTE format(
            'SELECT (d.rand ->> ''serie'')::bigint, (d.rand ->> ''id'')::integer, '
            '       (d.rand ->> ''idsalarizare'')::integer, coalesce(s.idpers, (x.rand ->> ''idpers'')::integer), d.id '
            'FROM %1$I.randuri_deoparte d '
            'LEFT JOIN %1$I.salarizare s ON s.id = (d.rand ->> ''idsalarizare'')::integer '
            '                              AND s.luna = $1 AND s.anul = $2 '
            'LEFT JOIN LATERAL (SELECT x.rand FROM %1$I.randuri_deoparte x '
            '                   WHERE x.tabela = ''salarizare'' AND x.rand -> ''id'' = d.rand -> ''idsalarizare'' '
            '                     AND x.rand -> ''luna'' = to_jsonb($1) AND x.rand -> ''anul'' = to_jsonb($2) '
            '                   ORDER BY x.id DESC LIMIT 1) x ON s.id IS NULL '
            'WHERE d.tabela = ''tichete'' AND d.rand ->> ''serie'' ~ ''^[0-9]{1,18}$'' '
            '  AND d.rand ->> ''idsalarizare'' ~ ''^[0-9]{1,9}$'' AND (s.id IS NOT NULL OR x.rand IS NOT NULL)',
            p_schema)
            USING p_luna, p_anul;
    END IF;
END
$f$;

-- After a statement that writes meal tickets (a series typed, generated for
-- one row or for many, taken back with its month row): a series is one
-- person's in a month. A series written in digits that another ticket of
-- the month holds, or that one set aside with another person's month row
-- holds (tichete_luna; a ticket set aside with the same person's other
-- month row is its twin, one of the two comes back only in place of the
-- other), refuses the statement whole, each series named with who holds
-- it. The month's tickets are checked one statement at a time, under the
-- payroll's lock of the month's tickets that the generations take
-- (blocheaza_lucrare): of two workstations writing at once, the second
-- waits for the first and then finds its series.
CREATE OR REPLACE FUNCTION public.paza_serii_tichete()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    -- The month rows of the tickets written with a new series or on
    -- another month row, the ticket's number when it is one.
    scrise CONSTANT text := format(
        'SELECT n.id, n.serie, CASE WHEN n.serie ~ ''^[0-9]{1,18}$'' THEN n.serie::bigint END AS numar, s.idpers, '
        '       s.luna, s.anul '
        'FROM noi n JOIN %I.salarizare s ON s.id = n.idsalarizare '
        'WHERE n.serie ~ ''^[0-9]{1,18}$''%s', TG_TABLE_SCHEMA,
        CASE WHEN TG_OP = 'UPDATE' THEN ' AND NOT EXISTS (SELECT 1 FROM vechi v WHERE v.id = n.id '
                                        'AND v.idsalarizare = n.idsalarizare AND v.serie = n.serie)' ELSE '' END);
    -- The series shown in the message at most; the rest are counted.
    numite CONSTANT integer := 10;
    l record;
    serii text[];
    -- Who holds each of them.
    la text[];
BEGIN
    FOR l IN EXECUTE format('SELECT DISTINCT w.luna, w.anul FROM (%s) w WHERE w.luna IS NOT NULL AND w.anul IS NOT NULL '
                            'ORDER BY w.anul, w.luna', scrise)
    LOOP
        PERFORM public.blocheaza_lucrare(TG_TABLE_SCHEMA, 'tichete', l.anul * 100 + l.luna);
        EXECUTE format(
            'SELECT array_agg(x.serie ORDER BY x.numar, x.serie), array_agg(x.la ORDER BY x.numar, x.serie) '
            'FROM (SELECT DISTINCT ON (w.id) w.numar, w.serie, '
            '             coalesce(p.nume || '' '' || p.prenume, ''randul de salarizare cu id '' || h.idsalarizare) '
            '             || coalesce('' (pusa deoparte, cu numarul '' || h.deoparte || '' in randuri_deoparte)'', '''') '
            '             AS la '
            '      FROM (%s) w '
            '      JOIN public.tichete_luna(%L, $1, $2) h ON h.serie = w.numar '
            '      LEFT JOIN %I.personal p ON p.id = h.idpers '
            '      WHERE w.luna = $1 AND w.anul = $2 '
            '        AND CASE WHEN h.deoparte IS NULL THEN h.id <> w.id ELSE h.idpers IS DISTINCT FROM w.idpers END '
            '      ORDER BY w.id, h.deoparte NULLS FIRST, h.id) x',
            scrise, TG_TABLE_SCHEMA, TG_TABLE_SCHEMA)
            INTO serii, la USING l.luna, l.anul;
        IF cardinality(serii) = 1 THEN
            RAISE EXCEPTION '%', format('Seria de tichet %s este deja in luna %s/%s, la %s. O serie de tichet este a '
                                        'unui singur salariat in luna: nu s-a scris nimic.', serii[1], l.luna, l.anul,
                                        la[1])
                USING ERRCODE = 'exclusion_violation';
        ELSIF cardinality(serii) > 1 THEN
            RAISE EXCEPTION '%', format('Unele serii de tichete sunt deja in luna %s/%s: %s. O serie de tichet este a '
                                        'unui singur salariat in luna: nu s-a scris nimic.', l.luna, l.anul,
                                        concat_ws(' si ',
                                                  (SELECT string_agg(u.serie || ' la ' || u.la, ', ' ORDER BY u.k)
                                                   FROM unnest(serii[1:numite], la[1:numite]) WITH ORDINALITY
                                                        AS u(serie, la, k)),
                                                  'inca ' || nullif(greatest(cardinality(serii) - numite, 0), 0)))
                USING ERRCODE = 'exclusion_violation';
        END IF;
    END LOOP;
    RETURN NULL;
END
$f$;

-- The check above on the meal tickets of the company `p_schema`, for
-- every statement that adds or changes them (a statement trigger, its
-- rows in a table of their own: a generation of the month checks them in
-- one query). A restore lets go of it while it puts an archive's rows
-- back as they stand (goleste_firma) and makes it again (leaga_firma).
-- Run with the owner's rights, on a schema the caller has found to be a
-- company's.
CREATE OR REPLACE FUNCTION public.paza_tichete_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF to_regclass(quote_ident(p_schema) || '.tichete') IS NULL
       OR to_regclass(quote_ident(p_schema) || '.salarizare') IS NULL THEN
        RETURN;
    END IF;
    PERFORM public.declansator_firma(p_schema, 'tichete', 'kelbo_tichete_adaugate', 'AFTER INSERT', 'NEW TABLE AS noi',
                                     'public.paza_serii_tichete()', '{}');
    PERFORM public.declansator_firma(p_schema, 'tichete', 'kelbo_tichete_schimbate', 'AFTER UPDATE',
                                     'OLD TABLE AS vechi NEW TABLE AS noi', 'public.paza_serii_tichete()', '{}');
END
$f$;

-- What a row of a company names in another table, held by the server
-- itself (a foreign key): a deduction line names its deduction. The key
-- holds for every login, the administrators too, and for every write; a
-- deletion of the deduction and a line written with it, each in a
-- transaction of its own, wait for each other, whichever comes first, and
-- the second is refused (the program tells each in its own words). A
-- restore lets go of it while it puts an archive's rows back in the
-- archive's order (goleste_firma, leaga_firma). A company whose lines
-- already name a deduction that is gone (the calculation passes them by),
-- or an archive that holds such lines, keeps them: the key holds for every
-- line written from then on, and the key is checked whole once no such
-- line is left; what is returned says so (null when there is none), for
-- the script (a warning) and the restore (its administrator) to tell.
-- Made only where it is missing or not yet checked whole. Run with the
-- owner's rights, on a schema the caller has found to be a company's.
DO $$
BEGIN
    -- The versions before told nothing (void): the restore's administrator
    -- never heard of such lines.
    IF (SELECT p.prorettype = 'void'::regtype FROM pg_proc p
        WHERE p.oid = to_regprocedure('public.leaga_firma(text)')) THEN
        DROP FUNCTION public.leaga_firma(text);
    END IF;
    IF (SELECT p.prorettype = 'void'::regtype FROM pg_proc p
        WHERE p.oid = to_regprocedure('public.legaturi_firma(text)')) THEN
        DROP FUNCTION public.legaturi_firma(text);
    END IF;
END
$$;
CREATE OR REPLACE FUNCTION public.legaturi_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    linii CONSTANT regclass := to_regclass(quote_ident(p_schema) || '.persoaneretineri');
    retineri CONSTANT regclass := to_regclass(quote_ident(p_schema) || '.retineri');
    verificata boolean;
    orfane bigint;
BEGIN
    IF linii IS NULL OR retineri IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT c.convalidated INTO verificata FROM pg_constraint c
    WHERE c.conrelid = linii AND c.conname = 'persoaneretineri_idretinere_fkey' AND c.contype = 'f';
    IF verificata THEN
        RETURN NULL;
    END IF;
    -- Without its key the deductions' ids may repeat (a company whose key
    -- the public schema's script could not make again, which it names):
    -- the lines wait for it.
    IF verificata IS NULL AND NOT EXISTS (SELECT 1 FROM pg_index x JOIN pg_attribute a ON a.attrelid = x.indrelid
                                          AND a.attnum = x.indkey[0]
                                          WHERE x.indrelid = retineri AND x.indisunique AND x.indnatts = 1
                                            AND x.indpred IS NULL AND x.indexprs IS NULL AND a.attname = 'id') THEN
        RETURN format('Firma cu schema %s nu are cheia tabelei retineri (id): liniile de retineri nu se leaga de '
                      'retinerile lor pana nu o are; administratorul serverului corecteaza retinerile cu acelasi id, '
                      'apoi ruleaza din nou public.sql (./run.sh il ruleaza la fiecare pornire).', p_schema);
    END IF;
    IF verificata IS NULL THEN
        PERFORM public.schimba_tabela(ARRAY[linii, retineri],
                                      format('ALTER TABLE %s ADD CONSTRAINT persoaneretineri_idretinere_fkey '
                                             'FOREIGN KEY (idretinere) REFERENCES %s (id) NOT VALID', linii, retineri));
    END IF;
    EXECUTE format('SELECT count(*) FROM %s l WHERE NOT EXISTS (SELECT 1 FROM %s r WHERE r.id = l.idretinere) '
                   'AND l.idretinere IS NOT NULL', linii, retineri) INTO orfane;
    IF orfane > 0 THEN
        RETURN format('Firma cu schema %s are %s linii de retineri ale unor retineri care nu mai exista (calculul nu '
                      'le foloseste): raman asa cum sunt; fiecare linie scrisa de acum inainte are retinerea ei.',
                      p_schema, orfane);
    END IF;
    PERFORM public.schimba_tabela(ARRAY[linii, retineri],
                                  format('ALTER TABLE %s VALIDATE CONSTRAINT persoaneretineri_idretinere_fkey', linii));
    RETURN NULL;
END
$f$;

-- The keys and references of the company of `p_schema` made again after a
-- restore has put its rows back (goleste_firma let go of them for the
-- load), in the caller's transaction: each key as its upgrade step makes it,
-- the rows it refuses taken by the same rule (the company's cheie_firma,
-- db/chei_firma.sql), and the check of the meal-ticket series
-- (paza_tichete_firma), which holds for what is written from then on. What the
-- restore's administrator is told: those rows, and the archive's lines that
-- name a deduction it does not hold (null when there is nothing to tell).
-- An administrator only.
CREATE OR REPLACE FUNCTION public.leaga_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    c text;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    PERFORM public.schema_firma(p_schema);
    PERFORM set_config('kelbo.deoparte', '', true);
    FOR c IN EXECUTE format('SELECT k.cheie FROM %I.chei_firma() k', p_schema) LOOP
        EXECUTE format('SELECT %I.cheie_firma($1)', p_schema) USING c;
    END LOOP;
    PERFORM public.paza_tichete_firma(p_schema);
    RETURN nullif(concat_ws(E'\n', nullif(current_setting('kelbo.deoparte'), ''), public.legaturi_firma(p_schema)), '');
END
$f$;

-- The checks above on a company's tables (a new one, an upgraded one, every
-- one at this script's run), made or made anew only where they are missing
-- or not as written here: a company in use is not waited for at every
-- start. Run with the owner's rights, on a schema the caller has found to be
-- a company's.
CREATE OR REPLACE FUNCTION public.paza_date_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    c record;
    argumente text[];
    ev record;
    aviz text;
BEGIN
    -- Each catalogue, the editor's message and who uses its rows.
    FOR c IN
        SELECT v.tabel, v.mesaj, v.referinte FROM (VALUES
            ('sectii', 'Sectia are salariati sau compartimente si nu poate fi stearsa !!!',
             ARRAY['personal', 'idsectie', 'compartimente', 'idsectie']),
            ('compartimente', 'Compartimentul are salariati si nu poate fi sters !!!',
             ARRAY['personal', 'idcompartiment']),
            ('formatii', 'Formatia are salariati si nu poate fi stearsa !!!', ARRAY['personal', 'idformatie']),
            ('retineri', 'Retinerea este folosita la salariati si nu poate fi stearsa !!!',
             ARRAY['persoaneretineri', 'idretinere']),
            ('sporuri', 'Sporul este folosit la salariati sau in parametri si nu poate fi sters !!!',
             ARRAY['persoanesporuri', 'idspor', 'parametri', 'idsporvechime', 'parametri', 'idsporfidelitate']),
            ('bazesporuri', 'Baza de calcul este folosita la sporuri si nu poate fi stearsa !!!',
             ARRAY['sporuri', 'idbazacalcul']),
            ('functii', 'Functia este folosita la salariati si nu poate fi stearsa !!!', ARRAY['personal', 'id_functie']),
            ('trepte_ierarhice', 'Treapta ierarhica este folosita la functii si nu poate fi stearsa !!!',
             ARRAY['functii', 'id_treapta']),
            ('localitati', 'Localitatea este folosita la salariati si nu poate fi stearsa !!!',
             ARRAY['personal', 'idlocalitate', 'coasigurati', 'idlocalitate']),
            ('punctelucru', 'Punctul de lucru este folosit la sectii si nu poate fi sters !!!',
             ARRAY['sectii', 'id_punctlucru']),
            ('casesanatate', 'Casa de sanatate are asigurati si nu poate fi stearsa !!!',
             ARRAY['personal', 'idcasaasigurari', 'ajutor_social', 'idcasaasigurari', 'dda', 'idcasaasigurari']),
            ('banci', 'Banca are conturi ale salariatilor si nu poate fi stearsa !!!',
             ARRAY['conturilabanci', 'idbanca', 'dda', 'idbanca']),
            ('centre_cost', 'Centrul de cost este folosit la salariati si nu poate fi sters !!!',
             ARRAY['personal', 'id_centru_cost', 'repartizare_centre', 'idcentru']),
            ('operatii', 'Operatia este folosita in acord si nu poate fi stearsa !!!', ARRAY['acord', 'idoperatie']))
            AS v(tabel, mesaj, referinte)
        WHERE to_regclass(quote_ident(p_schema) || '.' || quote_ident(v.tabel)) IS NOT NULL
    LOOP
        -- Only the references the company's tables have (an older company
        -- gains the rest with its upgrade steps, which call this again).
        argumente := ARRAY[c.mesaj];
        FOR i IN 1 .. cardinality(c.referinte) / 2 LOOP
            IF EXISTS (SELECT 1 FROM pg_attribute a
                       WHERE a.attrelid = to_regclass(quote_ident(p_schema) || '.' || quote_ident(c.referinte[2 * i - 1]))
                         AND a.attname = c.referinte[2 * i] AND NOT a.attisdropped) THEN
                argumente := argumente || c.referinte[2 * i - 1] || c.referinte[2 * i];
            END IF;
        END LOOP;
        FOR ev IN SELECT * FROM (VALUES ('kelbo_catalog_sterge', 'DELETE', 'OLD TABLE AS vechi'),
                                        ('kelbo_catalog_schimba', 'UPDATE', 'OLD TABLE AS vechi')) AS e(nume, fel, tabele)
        LOOP
            PERFORM public.declansator_firma(p_schema, c.tabel, ev.nume, 'AFTER ' || ev.fel, ev.tabele,
                                             'public.paza_catalog_firma()', argumente);
        END LOOP;
    END LOOP;
    IF to_regclass(quote_ident(p_schema) || '.personal') IS NOT NULL THEN
        PERFORM public.declansator_firma(p_schema, 'personal', 'kelbo_cheie', 'BEFORE UPDATE OF id', NULL,
                                         'public.paza_cheie_firma()', '{}', 'OLD.id IS DISTINCT FROM NEW.id');
    END IF;
    -- A meal-ticket series one person's in a month.
    PERFORM public.paza_tichete_firma(p_schema);
    -- The month rows the personnel clerk writes: a row trigger whose
    -- condition tests first his group (as grupuri_utilizator keeps it from
    -- the rights), so that the administrators' and the payroll clerks'
    -- writes pass it by at the first test, without a call, and the
    -- restore's COPY keeps its batches; a login with the payroll's or the
    -- administrators' right too (the server's superuser among them) passes
    -- at the next ones. An update only of columns he may not write (the
    -- payroll's amounts) is not even tested. The groups and the columns
    -- are the trigger's arguments, so that it is made anew when any of
    -- them changes.
    FOR c IN
        SELECT t.tabel,
               (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) FROM pg_attribute a
                WHERE a.attrelid = to_regclass(quote_ident(p_schema) || '.' || quote_ident(t.tabel)) AND a.attnum > 0
                  AND NOT a.attisdropped
                  AND has_column_privilege(public.grup_kelbo('personal'), a.attrelid, a.attnum, 'UPDATE')) AS coloane
        FROM unnest(ARRAY['salarizare', 'persoanesporuri', 'conturilabanci']) AS t(tabel)
        WHERE to_regclass(quote_ident(p_schema) || '.' || quote_ident(t.tabel)) IS NOT NULL
    LOOP
        PERFORM public.declansator_firma(p_schema, c.tabel, 'kelbo_luna',
                                         'AFTER INSERT OR DELETE' || coalesce(' OR UPDATE OF ' || c.coloane, ''),
                                         NULL, 'public.paza_luna_firma()',
                                         ARRAY[public.grup_kelbo('personal'), public.grup_kelbo('salarizare'),
                                               public.grup_kelbo('administrare'), coalesce(c.coloane, '')],
                                         format('pg_has_role(SESSION_USER, %L, ''MEMBER'') AND NOT '
                                                'pg_has_role(SESSION_USER, %L, ''MEMBER'') AND NOT '
                                                'pg_has_role(SESSION_USER, %L, ''MEMBER'')',
                                                public.grup_kelbo('personal'), public.grup_kelbo('salarizare'),
                                                public.grup_kelbo('administrare')));
    END LOOP;
    -- A deduction line holds its deduction (the foreign key).
    aviz := public.legaturi_firma(p_schema);
    IF aviz IS NOT NULL THEN
        RAISE WARNING '%', aviz;
    END IF;
END
$f$;

-- One trigger of the checks above on a company's table (declansator).
CREATE OR REPLACE FUNCTION public.declansator_firma(p_schema text, p_tabel text, p_nume text, p_cand text,
                                                    p_tabele text, p_functie text, p_argumente text[],
                                                    p_conditie text DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    definitie CONSTANT text := format('CREATE OR REPLACE TRIGGER %I %s ON %I.%I %s FOR EACH %s %s EXECUTE FUNCTION %s',
                                      p_nume, p_cand, p_schema, p_tabel,
                                      coalesce('REFERENCING ' || p_tabele, ''),
                                      CASE WHEN p_conditie IS NULL THEN 'STATEMENT' ELSE 'ROW' END,
                                      coalesce('WHEN (' || p_conditie || ')', ''),
                                      replace(p_functie, '()', '(' || coalesce((SELECT string_agg(quote_literal(a), ', ')
                                                                               FROM unnest(p_argumente) AS a), '') || ')'));
BEGIN
    PERFORM public.declansator((quote_ident(p_schema) || '.' || quote_ident(p_tabel))::regclass, p_nume,
                               p_functie::regprocedure, p_argumente, definitie);
END
$f$;

-- The trigger functions of schema `p_schema` (the public schema, or a
-- company's), the program's and any other: none is run by a login.
CREATE OR REPLACE FUNCTION pg_temp.functii_declansatoare(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    f record;
BEGIN
    FOR f IN
        SELECT p.oid::regprocedure AS functie, p.proowner::regrole::text AS proprietar
        FROM pg_proc p
        WHERE p.prorettype = 'trigger'::regtype AND p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc'))
          AND p.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
    LOOP
        PERFORM public.functie_kelbo(f.functie, f.proprietar, '{}');
    END LOOP;
END
$f$;

DO $$
DECLARE
    f record;
BEGIN
    IF (SELECT c.relowner <> public.grup_kelbo('proprietar')::regrole FROM pg_class c
        WHERE c.oid = 'public.stare_firme'::regclass) THEN
        PERFORM public.schimba_tabela('{public.stare_firme}', format('ALTER TABLE public.stare_firme OWNER TO %I',
                                                                    public.grup_kelbo('proprietar')));
    END IF;
    EXECUTE format('REVOKE ALL ON public.stare_firme FROM PUBLIC, kelbo_clerks, %I, %I, %I, %I',
                   public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                   public.grup_kelbo('personal'));
    EXECUTE format('GRANT SELECT ON public.stare_firme TO %I', public.grup_kelbo('utilizatori'));
    FOR f IN SELECT * FROM (VALUES
        ('public.stare_noua_firma(text)', '{}'),
        ('public.stare_declarata(text)', '{:utilizatori}'),
        ('public.schimba_firma(text, integer, boolean)', '{:utilizatori}'),
        ('public.scheme_salarii_stare_la_luna_noua()', '{}'),
        ('public.verifica_stare_firma(text)', '{:utilizatori}'),
        ('public.fara_mostenire_firma(text)', '{:utilizatori}'),
        ('public.paza_stare_firma()', '{}'),
        ('public.paza_firma(text)', '{}'),
        ('public.scrie_fara_paza(text)', '{:utilizatori}'),
        ('public.paza_catalog_firma()', '{}'),
        ('public.paza_cheie_firma()', '{}'),
        ('public.paza_luna_firma()', '{}'),
        ('public.tichete_luna(text, integer, integer)', '{:utilizatori}'),
        ('public.paza_serii_tichete()', '{}'),
        ('public.paza_tichete_firma(text)', '{}'),
        ('public.legaturi_firma(text)', '{}'),
        ('public.leaga_firma(text)', '{:utilizatori}'),
        ('public.paza_date_firma(text)', '{}'),
        ('public.declansator_firma(text, text, text, text, text, text, text[], text)', '{}'),
        ('public.usi_straine()', '{:utilizatori}')) AS v(functie, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, ':proprietar', f.apelanti::text[]);
    END LOOP;
    -- The public schema's trigger functions (a company's are seen to with
    -- its conversion, public_firme_pe_rand.sql).
    PERFORM pg_temp.functii_declansatoare('public');
END
$$;

COMMIT;
