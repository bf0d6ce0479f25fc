-- The public schema: the companies, the users and the nationwide
-- catalogues, and the rights of the program's users on the server. Every
-- statement may run again on a database that has them, also on one made by an
-- older version of this file (missing columns are added, older rights are
-- converted). A superuser of the server runs it: ./run.sh at every start of
-- the local server; for another server, its administrator, once after every
-- new release of the program.

DO $$
BEGIN
    IF NOT (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN
        RAISE EXCEPTION 'public.sql se ruleaza de un superuser al serverului (de exemplu postgres)'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- The names below are the server's own: nothing a user made in public or in
-- a company schema stands in for a function or a table this script uses.
SET search_path = pg_catalog, pg_temp;

-- All or nothing: no function is ever callable before its owner and rights
-- are set, and a failure leaves the database as it was.
BEGIN;

-- Another session's lock is waited for 30 s at most (the session's own
-- wait when it is shorter), as every statement of the program waits. What
-- the database has already is not made again, so that a run that changes
-- nothing waits for nobody; a table that must change is changed through
-- schimba_tabela, which names who keeps it from changing.
-- Each transaction of the script waits so (the companies are converted
-- each in a transaction of its own: public_firme_pe_rand.sql).
CREATE OR REPLACE FUNCTION pg_temp.asteptare_script() RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF (SELECT s.setting::integer = 0 OR s.setting::integer > 30000 FROM pg_settings s WHERE s.name = 'lock_timeout') THEN
        PERFORM set_config('lock_timeout', '30s', true);
    END IF;
END
$f$;
DO $$
BEGIN
    PERFORM pg_temp.asteptare_script();
END
$$;

-- The program's own functions in the public schema, every one this script
-- (with the company scripts' functions after it) makes: stated here, and
-- known by this list alone. Whose a function is says nothing of whose code
-- it is (a database copied from another holds the program's functions
-- under the other's roles; a user may have made one under a program's
-- role); any other function there is not the program's and is disarmed.
-- It lasts the session: the companies are converted after this
-- transaction, each in one of its own (public_firme_pe_rand.sql).
DROP TABLE IF EXISTS pg_temp.functii_kelbo;
CREATE TEMPORARY TABLE functii_kelbo (functie text PRIMARY KEY);
INSERT INTO pg_temp.functii_kelbo (functie) VALUES
    ('public.actualizeaza_functii_calcul(text)'), ('public.aliniaza_secvente_firma(text)'),
    ('public.asteapta_lucrarea(text, text, integer)'), ('public.baza_kelbo()'),
    ('public.blocheaza_lucrare(text, text, integer)'), ('public.cere_drept_kelbo(text)'),
    ('public.declansator(regclass, text, regprocedure, text[], text)'),
    ('public.declansator_firma(text, text, text, text, text, text, text[], text)'),
    ('public.descrie_obiect(oid, oid)'), ('public.descrie_sesiune(integer)'), ('public.drept_kelbo(text)'),
    ('public.drepturi_firma(text)'), ('public.fara_mostenire_firma(text)'), ('public.drepturi_firma(text, text[])'),
    ('public.firma_noua(integer, integer)'), ('public.functie_kelbo(regprocedure, text, text[])'),
    ('public.goleste_firma(text)'), ('public.goleste_tabele_firma(text, text[])'), ('public.grup_kelbo(text)'),
    ('public.grupuri_utilizator(text)'), ('public.inchide_legaturi_firma(text, integer[])'),
    ('public.inchide_sesiuni_firma(text, integer[])'), ('public.leaga_firma(text)'), ('public.legaturi_firma(text)'),
    ('public.legaturi_firma_sesiuni(text)'), ('public.limita_sesiuni(text)'), ('public.luna_de_lucru_firma(text)'),
    ('public.luna_firma(integer, integer, integer)'), ('public.ocupanti(text, text)'), ('public.opreste_firma(text, boolean)'),
    ('public.ocupanti_blocare(text)'), ('public.ocupanti_firma(text, boolean)'), ('public.pas_firma(text, integer)'),
    ('public.pasi_firma()'), ('public.paza_catalog_firma()'), ('public.paza_cheie_firma()'),
    ('public.paza_date_firma(text)'), ('public.paza_firma(text)'), ('public.paza_luna_firma()'),
    ('public.paza_serii_tichete()'), ('public.paza_tichete_firma(text)'), ('public.tichete_luna(text, integer, integer)'),
    ('public.relatii_firma()'), ('public.relatii_firma(text)'),
    ('public.paza_stare_firma()'), ('public.schema_firma(text)'), ('public.scheme_salarii_luna_prin_functii()'),
    ('public.scoate_din_rol(text, text, text, boolean)'),
    ('public.scheme_salarii_stare_la_luna_noua()'), ('public.schimba_firma(text, integer, boolean)'),
    ('public.schimba_tabela(regclass[], text)'), ('public.scrie_fara_paza(text)'), ('public.script_firma_noua()'),
    ('public.script_chei_firma()'), ('public.script_functii_calcul()'), ('public.script_tabele_publice()'), ('public.sesiune_de_inchis(integer)'), ('public.sesiunea(integer)'),
    ('public.spor_vechime_firma(text, integer, integer, integer)'), ('public.stare_declarata(text)'),
    ('public.stare_noua_firma(text)'), ('public.stau_pe_firma(text)'), ('public.sterge_firma(text)'), ('public.sterge_salariat(text, integer)'),
    ('public.termina_sesiune(integer)'), ('public.tinute_de(regclass[], integer[])'),
    ('public.transfer_salariat_sume(text, integer, integer, integer, integer)'), ('public.usi_straine()'),
    ('public.utilizator_aplicatie(text, text, text, boolean, boolean, boolean, boolean)'),
    ('public.utilizatori_doar_administratorii()'), ('public.utilizatori_grupuri()'),
    ('public.valori_firma(text, text, integer[], bigint[], bigint[])'), ('public.verifica_stare_firma(text)'),
    ('public.versiune_firma(text, text)'), ('public.versiune_functii_calcul()');

-- What this database's sessions role (grup_kelbo('sesiuni'), whose rights
-- this runs with) reads of the session `p_pid` of this database; nothing of
-- a session of another database. The role is in each of this database's
-- users (grupuri_utilizator) and holds no power of the server's: it reads
-- and ends their sessions and no other's, so a session of the server's
-- administrator is named by its login alone.
--   descriere          "login (calculatorul ..., din ...)";
--   inceput            since when it holds what it holds (its transaction);
--   a_utilizatorilor   a client's session of one of this database's users,
--                      which termina_sesiune ends.
CREATE OR REPLACE FUNCTION public.sesiunea(p_pid integer, OUT descriere text, OUT inceput timestamptz,
                                           OUT a_utilizatorilor boolean)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    a record;
BEGIN
    SELECT x.usename, x.backend_type, x.client_hostname, x.client_addr, x.backend_start,
           coalesce(x.xact_start, x.backend_start) AS inceput, r.oid AS rol, r.rolname,
           coalesce(r.rolsuper, false) AS super
    INTO a
    FROM pg_stat_activity x LEFT JOIN pg_roles r ON r.oid = x.usesysid
    WHERE x.pid = p_pid AND x.datname = current_database();
    IF NOT FOUND THEN
        RETURN;
    END IF;
    inceput := a.inceput;
    descriere := a.usename || CASE WHEN a.backend_start IS NULL AND a.super
                                       THEN ' (administratorul serverului de baze de date)'
                                   WHEN a.backend_start IS NULL THEN ''
                                   ELSE ' (calculatorul ' || coalesce(a.client_hostname, host(a.client_addr),
                                                                      'serverul insusi')
                                        || ', din ' || to_char(a.inceput, 'DD.MM.YYYY HH24:MI:SS') || ')' END;
    a_utilizatorilor := a.backend_type = 'client backend' AND NOT a.super
                        AND to_regprocedure('public.grup_kelbo(text)') IS NOT NULL
                        AND pg_has_role(a.rol, public.grup_kelbo('utilizatori'), 'MEMBER')
                        AND pg_has_role(a.rol, 'USAGE')
                        AND a.rolname !~ '^kelbo_(owner|role_admin(_dezarmat_[0-9]+)?|roluri|clerks)$'
                        AND a.rolname !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$';
END
$f$;

-- The session of this database that `p_pid` is, as a message names it:
-- "login (calculatorul ..., din ...)" (sesiunea). Null for a session of
-- another database.
CREATE OR REPLACE FUNCTION public.descrie_sesiune(p_pid integer) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT s.descriere FROM public.sesiunea(p_pid) AS s
$f$;

-- The other sessions of this database that hold one of the tables (a lock
-- of any kind), each as descrie_sesiune names it; null when none does.
-- With `p_inainte`, only those of them that held one already then (the
-- sessions that held the tables when a change of them began): a session
-- that queued behind the change, and took the table as the change gave
-- up, kept nobody waiting.
DROP FUNCTION IF EXISTS public.tinute_de(regclass[]);
CREATE OR REPLACE FUNCTION public.tinute_de(p_tabele regclass[], p_inainte integer[] DEFAULT NULL) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT string_agg(public.descrie_sesiune(t.pid), ', ' ORDER BY t.pid)
    FROM (SELECT DISTINCT l.pid FROM pg_locks l
          WHERE l.locktype = 'relation' AND l.granted AND l.relation = ANY (p_tabele) AND l.pid <> pg_backend_pid()
            AND (p_inainte IS NULL OR l.pid = ANY (p_inainte))
            AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())) t
$f$;

-- Runs `p_sql`, a change of the tables `p_tabele`, waiting for their locks
-- as long as the session waits; when the wait ends the change is refused
-- naming who holds them. This script's and the owner's functions' own
-- statements only.
CREATE OR REPLACE FUNCTION public.schimba_tabela(p_tabele regclass[], p_sql text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    -- Who holds the tables before the change asks for them: those who ask
    -- after it queue behind it, and take the tables when it gives up.
    inainte CONSTANT integer[] := ARRAY(SELECT DISTINCT l.pid FROM pg_locks l
                                        WHERE l.locktype = 'relation' AND l.granted AND l.relation = ANY (p_tabele)
                                          AND l.pid <> pg_backend_pid());
BEGIN
    EXECUTE p_sql;
EXCEPTION WHEN lock_not_available THEN
    RAISE EXCEPTION '%', 'Tabela ' || array_to_string(p_tabele, ', ') || ' nu a putut fi modificata: o tine deschisa '
                         || coalesce(public.tinute_de(p_tabele, inainte), 'o alta sesiune') || ' (s-a asteptat '
                         || current_setting('lock_timeout') || '). Incercati din nou dupa ce se termina.'
        USING ERRCODE = 'lock_not_available';
END
$f$;

-- A trigger of the program on the table, made by `p_definitie` only when
-- the one there is not this one (its name, its function, its arguments).
CREATE OR REPLACE FUNCTION public.declansator(p_tabel regclass, p_nume text, p_functie regprocedure,
                                              p_argumente text[], p_definitie text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_trigger g
                   WHERE g.tgrelid = p_tabel AND g.tgname = p_nume AND g.tgfoid = p_functie
                     AND g.tgnargs = cardinality(p_argumente)
                     AND encode(g.tgargs, 'escape') = coalesce((SELECT string_agg(replace(a, '\', '\\') || '\000', '')
                                                                FROM unnest(p_argumente) AS a), '')) THEN
        PERFORM public.schimba_tabela(ARRAY[p_tabel], p_definitie);
    END IF;
END
$f$;

-- A function of the program, owned by the role whose rights it runs with
-- and run by the roles of `p_apelanti` and by nobody else: whatever else
-- anybody was given on it goes. ':x' names this database's role x
-- (grup_kelbo('x'): ':utilizatori' its users, ':proprietar' its owner). A
-- trigger's function is run by nobody but its owner: a trigger runs its
-- function without asking, so a login that could name one in a trigger on
-- a table of his own would run it on what he chose.
CREATE OR REPLACE FUNCTION public.functie_kelbo(p_functie regprocedure, p_proprietar text, p_apelanti text[])
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    apelanti CONSTANT oid[] := ARRAY(SELECT r.oid FROM unnest(p_apelanti) AS a
                                     JOIN pg_roles r ON r.rolname = CASE WHEN a LIKE ':%'
                                                                         THEN public.grup_kelbo(substr(a, 2))
                                                                         ELSE a END);
    proprietar CONSTANT text := CASE WHEN p_proprietar LIKE ':%' THEN public.grup_kelbo(substr(p_proprietar, 2))
                                     ELSE p_proprietar END;
    x record;
BEGIN
    IF (SELECT p.proowner <> proprietar::regrole FROM pg_proc p WHERE p.oid = p_functie) THEN
        EXECUTE format('ALTER FUNCTION %s OWNER TO %I', p_functie, proprietar);
    END IF;
    FOR x IN
        SELECT DISTINCT a.grantee
        FROM pg_proc p CROSS JOIN LATERAL aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a
        WHERE p.oid = p_functie AND a.grantee <> p.proowner
          AND (a.grantee <> ALL (apelanti) OR p.prorettype = 'trigger'::regtype)
    LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %s CASCADE', p_functie,
                       CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE x.grantee::regrole::text END);
    END LOOP;
    -- Given to each by name, whatever he may already run through a role he
    -- is in (which he may leave), so that the same callers make the same
    -- rights in any database, whichever order its roles were made in.
    FOR x IN
        SELECT a.oid FROM unnest(apelanti) AS a(oid)
        WHERE NOT EXISTS (SELECT 1 FROM pg_proc p CROSS JOIN LATERAL aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) e
                          WHERE p.oid = p_functie AND e.grantee = a.oid AND e.privilege_type = 'EXECUTE')
          AND (SELECT p.prorettype <> 'trigger'::regtype FROM pg_proc p WHERE p.oid = p_functie)
    LOOP
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', p_functie, x.oid::regrole);
    END LOOP;
END
$f$;

