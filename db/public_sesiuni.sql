-- ---- Who holds a company, and the locks of the works ----------------------
--
-- A change of the whole company waits for the transactions that hold the
-- company's tables or its row; the administrator is told who they are
-- (login, workstation, since when) and may end those of the program's
-- users. The works that must not run twice at once in a company (the
-- attendance sheet and the month preparation, the meal tickets, the
-- obligations, an import, the company's upgrade) take a lock of their own
-- through blocheaza_lucrare, which only a user doing that work may take and
-- which waits a bounded time: nobody else takes the server's advisory locks
-- in this database.

-- The other sessions of this database that hold the company of
-- `p_schema`, oldest first, each described as descrie_sesiune does, for
-- `p_fel`:
--   'schimbare'  what keeps a month change from starting: those that write
--                or lock the company's tables (the program's, relatii_firma:
--                a change takes no other) or its row;
--   'golire'     what keeps a restore from starting: also those that only
--                read the tables;
--   'blocare'    what a statement may have waited for: also those that
--                hold one of the company's works (blocheaza_lucrare) or a
--                public table for more than reading, those that wait to
--                change a public table (the public schema's script) and
--                whoever keeps them waiting, a reader too (every statement
--                on the table queues behind the change); with no company
--                (`p_schema` null), only these.
-- se_poate_inchide says whether it is a session of this database's users
-- that inchide_sesiuni_firma ends for the caller (sesiunea): only an
-- administrator ends any, and never a superuser's, the program's own
-- roles', a session that is no client's (replication, the server's
-- workers), or one of another database (which no list here holds). The
-- owner's functions only. Reads what the catalogues say, each wait a second at most: the
-- company's row is looked at only when its table can be read.
CREATE OR REPLACE FUNCTION public.ocupanti(p_schema text, p_fel text)
    RETURNS TABLE (pid integer, utilizator text, descriere text, se_poate_inchide boolean)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    SET lock_timeout = 1000
AS $f$
DECLARE
    rand xid;
    tranzactii xid[] := '{}';
    baza CONSTANT oid := (SELECT d.oid FROM pg_database d WHERE d.datname = current_database());
    schema CONSTANT oid := to_regnamespace(p_schema);
    administrator CONSTANT boolean := public.drept_kelbo('administrare');
BEGIN
    IF p_fel NOT IN ('schimbare', 'golire', 'blocare') OR (p_schema IS NULL AND p_fel <> 'blocare') THEN
        RAISE EXCEPTION 'Intrebare necunoscuta: %', p_fel USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF p_schema IS NOT NULL AND (p_schema !~ '^salarii[0-9]{4,}$' OR schema IS NULL) THEN
        RAISE EXCEPTION 'Firma cu schema % nu exista', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    -- The transactions that lock the company's row (one, or several).
    IF p_schema IS NOT NULL THEN
        BEGIN
            SELECT s.xmax INTO rand FROM public.scheme_salarii s WHERE s.nume = p_schema;
        EXCEPTION WHEN lock_not_available THEN
            rand := NULL;  -- the whole table is held: its holder is among the public tables'
        END;
    END IF;
    IF rand IS NOT NULL AND rand::text <> '0' THEN
        tranzactii := ARRAY[rand];
        BEGIN
            tranzactii := tranzactii || ARRAY(SELECT m.xid FROM pg_get_multixact_members(rand) m);
        EXCEPTION WHEN OTHERS THEN
            NULL;  -- a single transaction
        END;
    END IF;
    RETURN QUERY
    WITH tinute AS (
        SELECT l.pid
        FROM pg_locks l JOIN public.relatii_firma(p_schema) r ON r.relatie = l.relation AND r.fel = 'r'
        WHERE l.locktype = 'relation' AND l.granted AND l.database = baza
          AND (p_fel <> 'schimbare' OR l.mode <> 'AccessShareLock')
        UNION
        SELECT l.pid
        FROM pg_locks l
        WHERE l.locktype = 'transactionid' AND l.mode = 'ExclusiveLock' AND l.granted
          AND l.transactionid = ANY (tranzactii)
          AND EXISTS (SELECT 1 FROM pg_locks r WHERE r.pid = l.pid AND r.locktype = 'relation' AND r.granted
                      AND r.relation = 'public.scheme_salarii'::regclass AND r.mode <> 'AccessShareLock')
        UNION
        SELECT l.pid
        FROM pg_locks l
        WHERE p_fel = 'blocare' AND l.locktype = 'advisory' AND l.granted AND l.database = baza
          AND l.classid = hashtext(p_schema)::oid AND l.objsubid = 2
        UNION
        SELECT l.pid
        FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
        WHERE p_fel = 'blocare' AND l.locktype = 'relation' AND l.granted AND l.database = baza
          AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND l.mode <> 'AccessShareLock'
        UNION
        SELECT x.pid
        FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
        CROSS JOIN LATERAL unnest(l.pid || pg_blocking_pids(l.pid)) AS x(pid)
        WHERE p_fel = 'blocare' AND l.locktype = 'relation' AND NOT l.granted AND l.database = baza
          AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND l.mode <> 'AccessShareLock'
    )
    SELECT a.pid, a.usename::text, s.descriere, administrator AND coalesce(s.a_utilizatorilor, false)
    FROM tinute t
    JOIN pg_stat_activity a ON a.pid = t.pid AND a.datname = current_database()
    CROSS JOIN LATERAL public.sesiunea(a.pid) AS s
    WHERE t.pid <> pg_backend_pid()
    ORDER BY s.inceput, a.pid;
END
$f$;

-- Who keeps a month change (`p_golire` false) or a restore (true) of the
-- company from starting (ocupanti). An administrator only.
CREATE OR REPLACE FUNCTION public.ocupanti_firma(p_schema text, p_golire boolean)
    RETURNS TABLE (pid integer, utilizator text, descriere text, se_poate_inchide boolean)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    PERFORM public.schema_firma(p_schema);
    RETURN QUERY SELECT * FROM public.ocupanti(p_schema, CASE WHEN p_golire THEN 'golire' ELSE 'schimbare' END);
END
$f$;

-- Who holds the company of `p_schema` (null: none chosen) or a public
-- table, for a user whose statement gave up waiting for a lock: each of
-- this database's users may be told who (ocupanti, 'blocare').
CREATE OR REPLACE FUNCTION public.ocupanti_blocare(p_schema text)
    RETURNS TABLE (pid integer, utilizator text, descriere text, se_poate_inchide boolean)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.cere_drept_kelbo('utilizator');
    RETURN QUERY SELECT * FROM public.ocupanti(p_schema, 'blocare');
END
$f$;

-- Ends the session `p_pid`, waited for until it is gone (5 s at most), when
-- it is a session of one of this database's users in this database
-- (sesiunea); any other is left as it is (false). Runs with the rights of
-- this database's sessions role, which are those of its users: the owner's
-- functions only.
CREATE OR REPLACE FUNCTION public.termina_sesiune(p_pid integer) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF coalesce((SELECT s.a_utilizatorilor FROM public.sesiunea(p_pid) AS s), false) THEN
        RETURN pg_terminate_backend(p_pid, 5000);
    END IF;
    RETURN false;
END
$f$;

-- Ends the sessions of `p_pid` that hold the company (or, with no company,
-- a public table) now and that the administrator may end (ocupanti), each
-- waited for until it is gone (5 s at most). An administrator only.
-- Returns the number ended.
CREATE OR REPLACE FUNCTION public.inchide_sesiuni_firma(p_schema text, p_pid integer[]) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    o record;
    n integer := 0;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    FOR o IN
        SELECT x.pid FROM public.ocupanti(p_schema, 'blocare') x
        WHERE x.pid = ANY (coalesce(p_pid, '{}')) AND x.se_poate_inchide
    LOOP
        IF public.termina_sesiune(o.pid) THEN
            n := n + 1;
        END IF;
    END LOOP;
    RETURN n;
END
$f$;

-- The lock of a work of the company `p_schema`, held to the end of the
-- caller's transaction; `p_cheie` tells one run from another (the month,
-- yyyymm). Waits kelbo.asteptare_lucrare_ms (30 s unless the session sets
-- it; the session's lock_timeout when shorter) at most, then refuses
-- (lock_not_available) naming who holds it. The owner's functions only:
-- the users ask blocheaza_lucrare, which checks the right.
CREATE OR REPLACE FUNCTION public.asteapta_lucrarea(p_schema text, p_lucrare text, p_cheie integer)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    -- The company's works under one first key, so that who holds any of
    -- them is found by the company alone (ocupanti).
    firma CONSTANT integer := hashtext(p_schema);
    cheie CONSTANT integer := hashtext(p_lucrare || ' ' || coalesce(p_cheie, 0));
    setare CONSTANT text := current_setting('kelbo.asteptare_lucrare_ms', true);
    asteptare integer := 30000;
    inainte CONSTANT text := current_setting('lock_timeout');
    tinut text;
BEGIN
    IF setare ~ '^[0-9]{1,9}$' THEN
        asteptare := greatest(setare::integer, 1);
    END IF;
    -- A shorter wait the session asks for holds.
    SELECT least(asteptare, nullif(s.setting::integer, 0)) INTO asteptare FROM pg_settings s
    WHERE s.name = 'lock_timeout';
    PERFORM set_config('lock_timeout', asteptare || 'ms', true);
    BEGIN
        PERFORM pg_advisory_xact_lock(firma, cheie);
    EXCEPTION WHEN lock_not_available THEN
        PERFORM set_config('lock_timeout', inainte, true);
        SELECT string_agg(public.descrie_sesiune(l.pid), ', ') INTO tinut
        FROM pg_locks l
        WHERE l.locktype = 'advisory' AND l.granted
          AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
          AND l.classid = firma::oid AND l.objid = cheie::oid AND l.objsubid = 2;
        RAISE EXCEPTION '%', 'Aceasta lucrare (' || p_lucrare || ') este facuta chiar acum pe alt calculator'
                             || coalesce(' de ' || tinut, '') || '! Incercati din nou dupa ce se termina.'
            USING ERRCODE = 'lock_not_available';
    END;
    PERFORM set_config('lock_timeout', inainte, true);
END
$f$;

-- The lock of a work of the company, for the user who does it: the works
-- the program names ask their right (the attendance sheet and the month
-- preparation, the meal tickets, the obligations: the payroll's); any other
-- name is a table of the program in the company (relatii_firma) that the
-- work fills, and the user must be one who writes it. The company's upgrade takes its own inside its
-- functions, only when an upgrade is due.
CREATE OR REPLACE FUNCTION public.blocheaza_lucrare(p_schema text, p_lucrare text, p_cheie integer DEFAULT 0)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.schema_firma(p_schema);
    IF p_lucrare IN ('prezenta', 'tichete', 'opeuri') THEN
        PERFORM public.cere_drept_kelbo('salarizare');
    ELSIF NOT public.drept_kelbo('utilizator') OR p_lucrare IN ('pasi_firma', 'functii_calcul')
          OR NOT EXISTS (SELECT 1 FROM public.relatii_firma(p_schema) r
                         WHERE r.nume = p_lucrare AND r.fel = 'r'
                           AND has_table_privilege(session_user, r.relatie, 'INSERT, UPDATE, DELETE')) THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM public.asteapta_lucrarea(p_schema, p_lucrare, p_cheie);
END
$f$;

-- The owner's functions above read this database's sessions and end its
-- users' through the sessions role's (sesiunea, termina_sesiune); the
-- server's advisory locks are theirs alone (a lock any login could take
-- would stall the works that wait for it).
DO $$
DECLARE
    f record;
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
BEGIN
    PERFORM public.functie_kelbo('public.termina_sesiune(integer)', ':sesiuni', '{:proprietar}');
    FOR f IN SELECT * FROM (VALUES
        ('public.ocupanti(text, text)', '{}'),
        ('public.ocupanti_firma(text, boolean)', '{:utilizatori}'),
        ('public.ocupanti_blocare(text)', '{:utilizatori}'),
        ('public.inchide_sesiuni_firma(text, integer[])', '{:utilizatori}'),
        ('public.asteapta_lucrarea(text, text, integer)', '{}'),
        ('public.blocheaza_lucrare(text, text, integer)', '{:utilizatori}')) AS v(functie, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, ':proprietar', f.apelanti::text[]);
    END LOOP;
    FOR f IN
        SELECT p.oid::regprocedure AS functie, x.grantee
        FROM pg_proc p
        CROSS JOIN LATERAL aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) x
        WHERE p.pronamespace = 'pg_catalog'::regnamespace
          AND p.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$'
          AND x.grantee <> p.proowner AND x.grantee <> proprietar::regrole
    LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM %s', f.functie,
                       CASE WHEN f.grantee = 0 THEN 'PUBLIC' ELSE f.grantee::regrole::text END);
    END LOOP;
    FOR f IN
        SELECT p.oid::regprocedure AS functie FROM pg_proc p
        WHERE p.pronamespace = 'pg_catalog'::regnamespace
          AND p.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$'
    LOOP
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f.functie, proprietar);
    END LOOP;
END
$$;

-- ---- What ties another session to a company without a lock ----------------
--
-- A session may keep a company from changing without holding any of its
-- tables: a temporary object of its own (a view over a column, a table with
-- a default that calls a company function) depends on the company, and an
-- upgrade step that changes what it depends on is refused for as long as
-- the session lives; a prepared transaction (PREPARE TRANSACTION) keeps the
-- locks it took after its session is gone, until its owner or the server's
-- superuser ends it. Neither shows among the holders of the company's
-- locks (ocupanti).

-- Whether the administrator asking may end the session `p_pid`: a client
-- session of one of this database's users (sesiunea), never a superuser's
-- or the program's own roles'. The owner's functions only.
CREATE OR REPLACE FUNCTION public.sesiune_de_inchis(p_pid integer) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT public.drept_kelbo('administrare')
           AND coalesce((SELECT s.a_utilizatorilor FROM public.sesiunea(p_pid) AS s WHERE p_pid <> pg_backend_pid()),
                        false)
$f$;

-- The sessions tied to the company of `p_schema` by a temporary object
-- that depends on one of the program's objects there: its tables and
-- sequences (relatii_firma), and the types and functions the program made
-- there (its owner's; what the server's administrator made in the schema
-- ties nobody to the company), and the prepared transactions that
-- hold one of those tables (or one of the public tables
-- for more than reading), each described as descrie_sesiune names a
-- session, with what ties it. A session is known by its temporary schema
-- on a server of version 16 and later; before, the object's owner is
-- known, and each of his sessions in this database is named. A prepared
-- transaction has no session (pid null) and is never ended here: only its
-- owner or the server's superuser may end it (ROLLBACK PREPARED), and not
-- inside a function. Every user of this database may be told. Runs as the
-- database's owner, who sees of another login's session only who and where:
-- whether it is a client's own, sesiunea says (se_poate_inchide).
CREATE OR REPLACE FUNCTION public.legaturi_firma_sesiuni(p_schema text)
    RETURNS TABLE (pid integer, utilizator text, descriere text, se_poate_inchide boolean)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    schema CONSTANT oid := to_regnamespace(p_schema);
    exact CONSTANT boolean := current_setting('server_version_num')::integer >= 160000;
    proprietar CONSTANT oid := public.grup_kelbo('proprietar')::regrole;
BEGIN
    PERFORM public.cere_drept_kelbo('utilizator');
    IF p_schema !~ '^salarii[0-9]{4,}$' OR schema IS NULL THEN
        RAISE EXCEPTION 'Firma cu schema % nu exista', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    RETURN QUERY
    WITH firma AS (
        SELECT r.relatie::oid AS oid, 'pg_class'::regclass AS clasa FROM public.relatii_firma(p_schema) r
        UNION ALL SELECT t.oid, 'pg_type'::regclass FROM pg_type t
                  WHERE t.typnamespace = schema AND t.typowner = proprietar
        UNION ALL SELECT p.oid, 'pg_proc'::regclass FROM pg_proc p
                  WHERE p.pronamespace = schema AND p.proowner = proprietar
    ), dependente AS (
        SELECT DISTINCT d.classid, d.objid,
               CASE d.classid
                   WHEN 'pg_rewrite'::regclass THEN (SELECT w.ev_class FROM pg_rewrite w WHERE w.oid = d.objid)
                   WHEN 'pg_class'::regclass THEN d.objid
                   WHEN 'pg_attrdef'::regclass THEN (SELECT a.adrelid FROM pg_attrdef a WHERE a.oid = d.objid)
                   WHEN 'pg_trigger'::regclass THEN (SELECT g.tgrelid FROM pg_trigger g WHERE g.oid = d.objid)
                   WHEN 'pg_constraint'::regclass THEN (SELECT k.conrelid FROM pg_constraint k WHERE k.oid = d.objid)
               END AS tabel
        FROM pg_depend d JOIN firma f ON f.oid = d.refobjid AND f.clasa = d.refclassid
    ), temporare AS (
        SELECT DISTINCT coalesce(o.schema, i.schema) AS spatiu,
               CASE coalesce(o.type, i.type) WHEN 'view' THEN 'vederea ' WHEN 'table' THEN 'tabela '
                   WHEN 'function' THEN 'functia ' ELSE coalesce(o.type, i.type) || ' ' END
               || coalesce(o.identity, i.identity) AS obiect,
               coalesce((SELECT c.relowner FROM pg_class c WHERE c.oid = x.tabel),
                        (SELECT p.proowner FROM pg_proc p WHERE x.classid = 'pg_proc'::regclass AND p.oid = x.objid),
                        (SELECT t.typowner FROM pg_type t WHERE x.classid = 'pg_type'::regclass AND t.oid = x.objid))
                   AS proprietar
        FROM dependente x
        CROSS JOIN LATERAL pg_identify_object(x.classid, x.objid, 0) i
        LEFT JOIN LATERAL pg_identify_object('pg_class'::regclass, x.tabel, 0) o ON x.tabel IS NOT NULL
        WHERE coalesce(o.schema, i.schema) ~ '^pg_temp_[0-9]+$'
    ), legate AS (
        SELECT a.pid, string_agg(DISTINCT t.obiect, ', ') AS obiecte
        FROM temporare t
        JOIN pg_stat_activity a ON a.datname = current_database()
         AND CASE WHEN exact THEN a.pid = pg_stat_get_backend_pid(substring(t.spatiu FROM 9)::integer)
                  ELSE a.usesysid = t.proprietar END
        WHERE a.pid <> pg_backend_pid()
        GROUP BY a.pid
    ), pregatite AS (
        SELECT x.gid, x.owner, x.prepared
        FROM pg_prepared_xacts x
        JOIN pg_locks t ON t.locktype = 'transactionid' AND t.transactionid = x.transaction AND t.pid IS NULL
        WHERE x.database = current_database()
          AND EXISTS (SELECT 1 FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
                      WHERE l.locktype = 'relation' AND l.pid IS NULL
                        AND l.virtualtransaction = t.virtualtransaction
                        AND (c.oid IN (SELECT r.relatie FROM public.relatii_firma(p_schema) r)
                             OR (c.relnamespace = 'public'::regnamespace AND l.mode <> 'AccessShareLock')))
    )
    SELECT l.pid, a.usename::text,
           public.descrie_sesiune(l.pid)
           || CASE WHEN exact THEN ', prin ' || l.obiecte || ' (temporare, ale sesiunii lui)'
                   ELSE ', una din sesiunile care pot tine ' || l.obiecte
                        || ' (temporare; serverul nu spune care sesiune le tine)' END,
           public.sesiune_de_inchis(l.pid)
    FROM legate l JOIN pg_stat_activity a ON a.pid = l.pid
    UNION ALL
    SELECT NULL::integer, p.owner::text,
           'tranzactia pregatita "' || p.gid || '" a utilizatorului ' || p.owner || ' (din '
           || to_char(p.prepared, 'DD.MM.YYYY HH24:MI:SS') || '), care nu se inchide odata cu o sesiune: o anuleaza '
           || p.owner || ' sau administratorul serverului (ROLLBACK PREPARED)',
           false
    FROM pregatite p;
END
$f$;

-- Ends the sessions of `p_pid` that legaturi_firma_sesiuni names for the
-- company and that the administrator may end, each waited for until it is
-- gone (5 s at most): its temporary objects go with it. An administrator
-- only. Returns the number ended.
CREATE OR REPLACE FUNCTION public.inchide_legaturi_firma(p_schema text, p_pid integer[]) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    RETURN (SELECT count(*) FILTER (WHERE public.termina_sesiune(x.pid))
            FROM public.legaturi_firma_sesiuni(p_schema) x
            WHERE x.pid = ANY (coalesce(p_pid, '{}')) AND x.se_poate_inchide);
END
$f$;

DO $$
DECLARE
    f record;
BEGIN
    FOR f IN SELECT * FROM (VALUES
        ('public.sesiune_de_inchis(integer)', '{}'),
        ('public.legaturi_firma_sesiuni(text)', '{:utilizatori}'),
        ('public.inchide_legaturi_firma(text, integer[])', '{:utilizatori}')) AS v(functie, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, ':proprietar', f.apelanti::text[]);
    END LOOP;
END
$$;

