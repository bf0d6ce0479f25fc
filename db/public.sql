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
DO $$
BEGIN
    IF (SELECT s.setting::integer = 0 OR s.setting::integer > 30000 FROM pg_settings s WHERE s.name = 'lock_timeout') THEN
        PERFORM set_config('lock_timeout', '30s', true);
    END IF;
END
$$;

-- The program's own functions in the public schema, every one this script
-- (with the company scripts' functions after it) makes: stated here, and
-- known by this list alone. Whose a function is says nothing of whose code
-- it is (a database copied from another holds the program's functions
-- under the other's roles; a user may have made one under a program's
-- role); any other function there is not the program's and is disarmed.
CREATE TEMPORARY TABLE functii_kelbo (functie text PRIMARY KEY) ON COMMIT DROP;
INSERT INTO pg_temp.functii_kelbo (functie) VALUES
    ('public.actualizeaza_functii_calcul(text)'), ('public.aliniaza_secvente_firma(text)'),
    ('public.asteapta_lucrarea(text, text, integer)'), ('public.baza_kelbo()'),
    ('public.blocheaza_lucrare(text, text, integer)'), ('public.cere_drept_kelbo(text)'),
    ('public.declansator(regclass, text, regprocedure, text[], text)'),
    ('public.declansator_firma(text, text, text, text, text, text, text[], text)'),
    ('public.descrie_sesiune(integer)'), ('public.drept_kelbo(text)'), ('public.drepturi_firma(text)'),
    ('public.firma_noua(integer, integer)'), ('public.functie_kelbo(regprocedure, text, text[])'),
    ('public.goleste_firma(text)'), ('public.goleste_tabele_firma(text, text[])'), ('public.grup_kelbo(text)'),
    ('public.grupuri_utilizator(text)'), ('public.inchide_legaturi_firma(text, integer[])'),
    ('public.inchide_sesiuni_firma(text, integer[])'), ('public.leaga_firma(text)'), ('public.legaturi_firma(text)'),
    ('public.legaturi_firma_sesiuni(text)'), ('public.limita_sesiuni(text)'), ('public.luna_de_lucru_firma(text)'),
    ('public.luna_firma(integer, integer, integer)'), ('public.ocupanti(text, text)'),
    ('public.ocupanti_blocare(text)'), ('public.ocupanti_firma(text, boolean)'), ('public.pas_firma(text, integer)'),
    ('public.pasi_firma()'), ('public.paza_catalog_firma()'), ('public.paza_cheie_firma()'),
    ('public.paza_date_firma(text)'), ('public.paza_firma(text)'), ('public.paza_luna_firma()'),
    ('public.paza_stare_firma()'), ('public.schema_firma(text)'), ('public.scheme_salarii_luna_prin_functii()'),
    ('public.scheme_salarii_stare_la_luna_noua()'), ('public.schimba_firma(text, integer, boolean)'),
    ('public.schimba_tabela(regclass[], text)'), ('public.scrie_fara_paza(text)'), ('public.script_firma_noua()'),
    ('public.script_functii_calcul()'), ('public.sesiune_de_inchis(integer)'), ('public.sesiunea(integer)'),
    ('public.spor_vechime_firma(text, integer, integer, integer)'), ('public.stare_declarata(text)'),
    ('public.stare_noua_firma(text)'), ('public.sterge_firma(text)'), ('public.sterge_salariat(text, integer)'),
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
                        AND a.rolname !~ '^kelbo_(owner|role_admin|roluri|clerks)$'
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
    FOR x IN
        SELECT a.oid FROM unnest(apelanti) AS a(oid)
        WHERE NOT has_function_privilege(a.oid, p_functie, 'EXECUTE')
          AND (SELECT p.prorettype <> 'trigger'::regtype FROM pg_proc p WHERE p.oid = p_functie)
    LOOP
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', p_functie, x.oid::regrole);
    END LOOP;
END
$f$;

CREATE SEQUENCE IF NOT EXISTS public.scheme_salarii_id_seq;
-- Only read by the program as a harmless placeholder statement.
CREATE SEQUENCE IF NOT EXISTS public.scheme_id_seq;

-- One row per company; nume is the name of the company's schema. The program
-- gives id itself, from scheme_salarii_id_seq, as the number in that name.
CREATE TABLE IF NOT EXISTS public.scheme_salarii (
    id integer PRIMARY KEY,
    nume varchar(40) NOT NULL UNIQUE,
    numefirma text,
    prefix integer,
    sufix integer,
    cui text,
    coditm varchar(20),
    registrucomertului text,
    judet text,
    codtara varchar(3),
    localitate text,
    sector integer,
    codpostal text,
    strada text,
    nr text,
    bloc text,
    scara text,
    etaj text,
    apartament text,
    telefon text,
    email text,
    directorgeneral text,
    contabilsef text,
    b1 text,
    f1 text,
    c1 text,
    b2 text,
    f2 text,
    c2 text,
    b3 text,
    f3 text,
    c3 text,
    ziualichidarii integer,
    lichidareainluna boolean,
    luna integer,
    anul integer,
    versiune_major integer DEFAULT 0,
    versiune_minor integer DEFAULT 0,
    versiune_text text DEFAULT ''
);

-- The columns a company's row gained since the table was first made, added
-- to an older table where missing (the table locked only then).
DO $$
DECLARE
    lipsa text;
BEGIN
    SELECT string_agg(format('ADD COLUMN %I %s', c.nume, c.tip), ', ') INTO lipsa
    FROM (VALUES ('prefix', 'integer'), ('sufix', 'integer'), ('coditm', 'varchar(20)'),
                 ('registrucomertului', 'text'), ('judet', 'text'), ('codtara', 'varchar(3)'),
                 ('localitate', 'text'), ('codpostal', 'text'), ('strada', 'text'), ('nr', 'text'), ('bloc', 'text'),
                 ('scara', 'text'), ('etaj', 'text'), ('apartament', 'text'), ('telefon', 'text'), ('email', 'text'),
                 ('directorgeneral', 'text'), ('contabilsef', 'text'), ('b1', 'text'), ('f1', 'text'),
                 ('c1', 'text'), ('b2', 'text'), ('f2', 'text'), ('c2', 'text'), ('b3', 'text'), ('f3', 'text'),
                 ('c3', 'text'), ('versiune_major', 'integer DEFAULT 0'), ('versiune_minor', 'integer DEFAULT 0'),
                 ('versiune_text', 'text DEFAULT ''''')) AS c(nume, tip)
    WHERE NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = 'public.scheme_salarii'::regclass
                      AND a.attname = c.nume AND NOT a.attisdropped);
    IF lipsa IS NOT NULL THEN
        PERFORM public.schimba_tabela('{public.scheme_salarii}', 'ALTER TABLE public.scheme_salarii ' || lipsa);
    END IF;
END
$$;

-- Rights of the database roles that use the program: a login is a user of
-- this database exactly when it has a row here, or is its first
-- administrator (primul_administrator).
CREATE TABLE IF NOT EXISTS public.utilizatori (
    id serial PRIMARY KEY,
    nume text NOT NULL UNIQUE,
    administrare boolean DEFAULT false,
    salarizare boolean DEFAULT false,
    personal boolean DEFAULT false,
    guest boolean DEFAULT false
);

-- The database's first administrator, the one user who counts without a
-- row of rights (as an administrator): the program's first user that
-- ./run.sh makes, or whoever the server's administrator names when he
-- runs this script (the setting kelbo.administrator). Recorded here and
-- nowhere else: no group a login is in, here or in another database, makes
-- him one. He is his role (rol, its OID), not a name: once that role is
-- dropped, a login made under its name (by another database's users window,
-- say) is not him; a role renamed still is. nume is the name he was told
-- by; rol is empty until a role of that name exists (./run.sh makes its
-- first user after this script: grupuri_utilizator records him then).
CREATE TABLE IF NOT EXISTS public.primul_administrator (
    unic boolean PRIMARY KEY DEFAULT true CHECK (unic),
    nume text NOT NULL,
    rol oid
);
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = 'public.primul_administrator'::regclass
                   AND a.attname = 'rol' AND NOT a.attisdropped) THEN
        PERFORM public.schimba_tabela('{public.primul_administrator}',
                                      'ALTER TABLE public.primul_administrator ADD COLUMN rol oid');
    END IF;
    -- One recorded by his name alone (an earlier version of this script,
    -- or told before his login was made): the role of that name now.
    IF EXISTS (SELECT 1 FROM public.primul_administrator p
               WHERE p.rol IS NULL AND EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p.nume)) THEN
        UPDATE public.primul_administrator p SET rol = (SELECT r.oid FROM pg_roles r WHERE r.rolname = p.nume)
        WHERE p.rol IS NULL;
    END IF;
END
$$;

-- The groups of this database's users. Logins and groups belong to the
-- whole server, while each of the program's databases has its own users
-- window and rights table: a login is a user of the databases whose users
-- window made it (whose rights table names it), with the rights each of
-- them gives. So every database has roles of its own, named after it when
-- it first ran this script: <prefix>_utilizatori, its users (the only ones
-- let in: CONNECT), and <prefix>_administrare, <prefix>_salarizare,
-- <prefix>_personal, the work of each kind; <prefix>_proprietar, the owner
-- of its schemas, tables and functions; <prefix>_sesiuni, which reads and
-- ends its users' sessions. grup_kelbo names them; baza_kelbo is the
-- database they were made for. A database copied from another (CREATE
-- DATABASE ... TEMPLATE, a dump restored into a new one) shares its
-- source's roles until this script runs in it and gives it roles of its
-- own.
DO $$
DECLARE
    baza CONSTANT oid := (SELECT d.oid FROM pg_database d WHERE d.datname = current_database());
    -- Whether the database has no roles of its own yet: a new one, or one
    -- of an older version, whose users are then the logins its rights
    -- table names and its first administrator, when the script is told who
    -- he is (kelbo.administrator).
    veche boolean := to_regprocedure('public.grup_kelbo(text)') IS NULL;
    nume text;
    prefix text;
    n integer := 1;
BEGIN
    IF NOT veche THEN
        IF public.baza_kelbo() = baza THEN
            RETURN;
        END IF;
    END IF;
    nume := left(regexp_replace(lower(current_database()), '[^a-z0-9_]', '_', 'g'), 40);
    prefix := 'kelbo_' || nume;
    WHILE EXISTS (SELECT 1 FROM pg_roles r
                  WHERE r.rolname IN (prefix || '_utilizatori', prefix || '_administrare', prefix || '_salarizare',
                                      prefix || '_personal', prefix || '_proprietar', prefix || '_sesiuni')) LOOP
        n := n + 1;
        prefix := 'kelbo_' || nume || '_' || n;
    END LOOP;
    EXECUTE format('CREATE OR REPLACE FUNCTION public.grup_kelbo(p_lucru text) RETURNS text LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN %L OPERATOR(pg_catalog.||) p_lucru', prefix || '_');
    EXECUTE format('CREATE OR REPLACE FUNCTION public.baza_kelbo() RETURNS oid LANGUAGE sql IMMUTABLE PARALLEL SAFE '
                   'RETURN %L::pg_catalog.oid', baza);
    -- Made by an older version (not just now): its rights table names users,
    -- or the program's roles hold something in it.
    IF veche AND (EXISTS (SELECT 1 FROM public.utilizatori)
                  OR EXISTS (SELECT 1 FROM pg_shdepend s JOIN pg_roles r ON r.oid = s.refobjid
                             WHERE s.refclassid = 'pg_authid'::regclass AND s.dbid = baza
                               AND r.rolname IN ('kelbo_clerks', 'kelbo_owner'))) THEN
        PERFORM set_config('kelbo.prima_conversie', 'da', true);
    END IF;
END
$$;

-- Working days of every month, shared by all companies.
CREATE TABLE IF NOT EXISTS public.zilelucratoare (
    id serial PRIMARY KEY,
    luna integer,
    anul integer,
    zilelucratoare integer
);

-- CAEN activity codes; tarif is the work-accident fund rate of the activity,
-- in percent.
CREATE TABLE IF NOT EXISTS public.caen (
    id serial PRIMARY KEY,
    caen text,
    descriere text,
    tarif numeric(7,3)
);

-- Occupation codes (COR). cod is a number: screens look it up both with and
-- without quotes around the employee's text code.
CREATE TABLE IF NOT EXISTS public.cor (
    id serial PRIMARY KEY,
    cod integer,
    denumire text
);

-- Disease codes of medical leave; tip is true for medico-surgical
-- emergencies, false for infectious diseases.
CREATE TABLE IF NOT EXISTS public.coduriboli (
    id serial PRIMARY KEY,
    cod text,
    denumire text,
    tip boolean
);

-- State treasury offices; cod has at most three digits.
CREATE TABLE IF NOT EXISTS public.trezorerii (
    id serial PRIMARY KEY,
    cod integer,
    denumire text
);

-- The calendar of legal holidays, shared by all companies. Outside the
-- holidays screen it holds the holidays and the weekend days of the months
-- shown there; sarbatoare is true for a legal holiday.
CREATE TABLE IF NOT EXISTS public.sarbatori (
    data date PRIMARY KEY,
    sarbatoare boolean
);

-- Accounting schemas that a company may be linked to; the accounting program
-- fills it.
CREATE TABLE IF NOT EXISTS public.scheme_contabilitate (
    id serial PRIMARY KEY,
    nume text
);

DO $$
BEGIN
    IF to_regclass('public.zilelucratoare_luna_anul_idx') IS NULL THEN
        CREATE INDEX zilelucratoare_luna_anul_idx ON public.zilelucratoare (luna, anul);
    END IF;
END
$$;

-- A login of the program whose sessions the server does not count gets a
-- limit of its own: 10 at once, enough for a login that works on a few
-- workstations, so that no login, whatever client it uses, takes every
-- connection the server allows and keeps the others out (the
-- administrators among them). A limit set on the server stays.
CREATE OR REPLACE FUNCTION public.limita_sesiuni(p_rol text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF (SELECT r.rolconnlimit < 0 AND r.rolcanlogin AND NOT r.rolsuper FROM pg_roles r WHERE r.rolname = p_rol) THEN
        EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 10', p_rol);
    END IF;
END
$f$;

-- Makes the server's roles of this database what its rights table says of
-- a login: a user (his row, or the first administrator) is in its group of
-- users and in his work's group, as the program reads the row (an
-- administrator, or the first administrator, in the administrators' group,
-- a payroll clerk in the payroll's, a personnel clerk in the personnel's;
-- a guest, whatever else is ticked, and a user with nothing ticked in none
-- of them: they only read), has a limit of his sessions (limita_sesiuni),
-- and this database's sessions role is in him (it reads and ends his
-- sessions here: sesiunea); any other login is in none of them, whoever put
-- him there. What the login is in another database is that database's. Run
-- when a row changes (utilizatori_grupuri), by this script for every login
-- in this database's roles, and by ./run.sh for its first user. A role that
-- does not exist (a row typed ahead of its login) is left for later.
CREATE OR REPLACE FUNCTION public.grupuri_utilizator(p_rol text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    u record;
    g record;
    m record;
    rol CONSTANT oid := (SELECT r.oid FROM pg_roles r WHERE r.rolname = p_rol);
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    pg16 CONSTANT boolean := current_setting('server_version_num')::integer >= 160000;
BEGIN
    IF rol IS NULL THEN
        RETURN;
    END IF;
    -- The first administrator told by name before his login was made (as
    -- ./run.sh makes its first user) is this role from now on.
    IF EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol IS NULL AND p.nume = p_rol) THEN
        UPDATE public.primul_administrator p SET rol = (SELECT r.oid FROM pg_roles r WHERE r.rolname = p_rol)
        WHERE p.rol IS NULL AND p.nume = p_rol;
    END IF;
    SELECT x.id IS NOT NULL OR EXISTS (SELECT 1 FROM public.primul_administrator p JOIN pg_roles r ON r.oid = p.rol
                                       WHERE r.rolname = p_rol) AS utilizator,
           coalesce(x.administrare, x.id IS NULL) AND NOT coalesce(x.guest, false) AS administrare,
           coalesce(x.salarizare, false) AND NOT coalesce(x.guest, false) AS salarizare,
           coalesce(x.personal, false) AND NOT coalesce(x.guest, false) AS personal
    INTO u
    FROM (SELECT 1) AS s LEFT JOIN public.utilizatori x ON x.nume = p_rol;
    -- A login of the program: never a superuser, a group, the program's own.
    u.utilizator := u.utilizator
                    AND (SELECT r.rolcanlogin AND NOT r.rolsuper FROM pg_roles r WHERE r.oid = rol)
                    AND p_rol !~ '^kelbo_(owner|role_admin|roluri|clerks)$'
                    AND p_rol !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$';
    IF u.utilizator THEN
        PERFORM public.limita_sesiuni(p_rol);
        -- Not in the older versions' group, whose databases count a member
        -- without a row there as their administrator.
        FOR m IN
            SELECT gr.rolname AS acordat_de
            FROM pg_auth_members a LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.roleid = 'kelbo_clerks'::regrole AND a.member = rol
        LOOP
            EXECUTE format('REVOKE kelbo_clerks FROM %I', p_rol)
                    || CASE WHEN pg16 AND m.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', m.acordat_de) ELSE '' END;
        END LOOP;
        IF NOT EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = rol AND a.member = sesiuni::regrole) THEN
            EXECUTE format('GRANT %I TO %I', p_rol, sesiuni);
        END IF;
    ELSE
        FOR m IN
            SELECT gr.rolname AS acordat_de
            FROM pg_auth_members a LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.roleid = rol AND a.member = sesiuni::regrole
        LOOP
            EXECUTE format('REVOKE %I FROM %I', p_rol, sesiuni)
                    || CASE WHEN pg16 AND m.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', m.acordat_de) ELSE '' END;
        END LOOP;
    END IF;
    FOR g IN SELECT * FROM (VALUES (public.grup_kelbo('utilizatori'), true),
                                   (public.grup_kelbo('administrare'), u.administrare),
                                   (public.grup_kelbo('salarizare'), u.salarizare),
                                   (public.grup_kelbo('personal'), u.personal)) AS v(grup, drept)
    LOOP
        IF g.drept AND u.utilizator THEN
            IF NOT EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = g.grup::regrole AND a.member = rol) THEN
                EXECUTE format('GRANT %I TO %I', g.grup, p_rol);
            END IF;
        ELSE
            FOR m IN
                SELECT gr.rolname AS acordat_de
                FROM pg_auth_members a LEFT JOIN pg_roles gr ON gr.oid = a.grantor
                WHERE a.roleid = g.grup::regrole AND a.member = rol
            LOOP
                EXECUTE format('REVOKE %I FROM %I', g.grup, p_rol)
                        || CASE WHEN pg16 AND m.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', m.acordat_de) ELSE '' END;
            END LOOP;
        END IF;
    END LOOP;
END
$f$;

-- What each work may change in a company's tables, as the program's rights
-- give it (shell/Drepturi.cpp). Everybody reads; the administrators change
-- every row. The personnel clerk keeps the person's records and the
-- personnel catalogues, and of the payroll only what a new employee brings
-- (his month row, keys only: the amounts start at their defaults, 0) and
-- what the money rights window edits (the salary base of the month, his
-- allowance lines, accounts and note shares); he removes an employee only
-- through sterge_salariat, and zeroes a transferred employee's month through
-- transfer_salariat_sume. The payroll clerk keeps the payroll and of the
-- person's record only what the fiscal sheets write. Nobody empties a table
-- (TRUNCATE) or writes the catalogues that only the administrators' repairs
-- reset; what empties or changes a whole company runs through the functions
-- that check the administrators' right. Every right of the three works is
-- revoked first (column rights too), so that the grants are exactly these.
-- Run with the owner's rights (this script, firma_noua, pas_firma).
CREATE OR REPLACE FUNCTION public.drepturi_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
    -- The columns a money-rights save writes in the month row.
    drepturi_banesti CONSTANT text := 'tarifar, pensiiocupationale, baza2009, participarelaprofit, prima8, bazaplora, '
                                      'bazacumul, valoarecuponpensie';
    -- The amounts the payroll puts on a person's bank accounts.
    sume_conturi CONSTANT text := 'sumalichidare, sumaavans, sumaprima, sumasal13, sumastimulent, avansco, suma_pl, '
                                  'suma_master, suma_cercetare, suma_modul, suma_cursuri, suma_cumul, suma_venituri';
    -- What each work writes in a table, as the privileges of a GRANT ('' for
    -- none). A table not listed is the payroll's (INSERT, UPDATE, DELETE)
    -- and not the personnel clerk's.
    tot CONSTANT text := 'INSERT, UPDATE, DELETE';
    -- This database's groups: its users, who read, and the works.
    g_utilizatori CONSTANT text := quote_ident(public.grup_kelbo('utilizatori'));
    g_administrare CONSTANT text := quote_ident(public.grup_kelbo('administrare'));
    g_salarizare CONSTANT text := quote_ident(public.grup_kelbo('salarizare'));
    g_personal CONSTANT text := quote_ident(public.grup_kelbo('personal'));
BEGIN
    IF coalesce(p_schema, '') !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Numele schemei firmei nu este valid: "%"', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    -- Whatever anybody but this database's groups was given on a table or
    -- a sequence (everybody, a login, a role a hand on the server made, the
    -- groups of another database or of an older version; by a default
    -- privilege, by hand or passed on) goes, with what it passed on.
    FOR t IN
        SELECT c.oid::regclass AS nume, c.relkind,
               string_agg(DISTINCT CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, ', ') AS altii
        FROM pg_class c
        CROSS JOIN LATERAL (SELECT x.grantee FROM aclexplode(c.relacl) x
                            UNION SELECT x.grantee FROM pg_attribute a CROSS JOIN LATERAL aclexplode(a.attacl) x
                            WHERE a.attrelid = c.oid AND a.attnum > 0) g
        LEFT JOIN pg_roles r ON r.oid = g.grantee
        WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p', 'S') AND g.grantee <> c.relowner
          AND (g.grantee = 0 OR r.rolname NOT IN (public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'),
                                                   public.grup_kelbo('salarizare'), public.grup_kelbo('personal')))
        GROUP BY c.oid, c.relkind
    LOOP
        EXECUTE format('REVOKE ALL ON %s %s FROM %s CASCADE', CASE t.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END,
                       t.nume, t.altii);
    END LOOP;
    FOR t IN
        SELECT c.relname, coalesce(d.personal, '') AS personal, coalesce(d.salarizare, tot) AS salarizare
        FROM pg_class c
        LEFT JOIN (VALUES
            -- The person's records and the personnel catalogues.
            ('personal', 'INSERT, UPDATE', 'UPDATE (tipvenitff2)'),
            ('personal_decizii', tot, ''), ('personal_acte_aditionale', tot, ''), ('studii', tot, ''),
            ('evaluari', tot, ''), ('perseval', tot, ''), ('evaluaricriterii', tot, ''), ('criterii', tot, ''),
            ('personal_recrutat', tot, ''), ('cetatenii', tot, ''), ('nationalitate', tot, ''),
            ('tip_act_identitate', tot, ''), ('temeiuri_legale', tot, ''), ('sectii', tot, ''), ('sporuri', tot, ''),
            ('bazesporuri', tot, ''), ('bazelasporuri', tot, ''), ('coasigurati', tot, ''), ('obligatii', tot, ''),
            -- The transfers list writes the month's totals of the deductions;
            -- the personnel clerk keeps the rest of a deduction, not its key.
            ('retineri', (SELECT 'INSERT (' || l || '), UPDATE (' || l || '), DELETE'
                          FROM (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) AS l
                                FROM pg_attribute a
                                WHERE a.attrelid = to_regclass(quote_ident(p_schema) || '.retineri') AND a.attnum > 0
                                  AND NOT a.attisdropped AND a.attname NOT IN ('id', 'total')) c),
             'UPDATE (total)'),
            -- A new employee's month row and calculation bases; the money rights.
            ('salarizare', format('INSERT (idpers, luna, anul, profesorconsultant), UPDATE (%s)', drepturi_banesti),
             'INSERT, UPDATE'),
            ('bazacalcul', 'INSERT (idpers)', 'INSERT, UPDATE'),
            ('persoanesporuri', tot, 'UPDATE'),
            ('conturilabanci', 'INSERT (idpers, luna, anul, idbanca, simbol, nr_cont), '
                               'UPDATE (idpers, luna, anul, idbanca, simbol, nr_cont), DELETE',
             format('UPDATE (%s), DELETE', sume_conturi)),
            ('persoane_note', tot, 'DELETE'),
            -- A new section's accounting-note lines.
            ('note_cont', 'INSERT', tot),
            -- Catalogues both works add to.
            ('categorii', tot, tot), ('compartimente', tot, tot), ('formatii', tot, tot), ('posturi', tot, tot),
            ('centre_cost', tot, tot), ('functii', tot, tot), ('trepte_ierarhice', tot, tot), ('judete', tot, tot),
            ('localitati', tot, tot), ('tari', tot, tot), ('banci', tot, tot), ('casesanatate', tot, tot),
            ('punctelucru', tot, tot), ('responsabili', tot, tot), ('statii', tot, tot), ('conturi', tot, tot),
            -- Put back in place only by the administrators' repairs.
            ('causale', '', ''), ('corespondente', '', '')) AS d(tabel, personal, salarizare) ON d.tabel = c.relname
        WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p')
    LOOP
        -- Every right on the table and on its columns, then the work's own.
        EXECUTE format('REVOKE ALL ON %I.%I FROM %s, %s, %s, %s', p_schema, t.relname, g_utilizatori, g_administrare,
                       g_salarizare, g_personal);
        EXECUTE format('GRANT SELECT ON %I.%I TO %s', p_schema, t.relname, g_utilizatori);
        EXECUTE format('GRANT %s ON %I.%I TO %s', tot, p_schema, t.relname, g_administrare);
        IF t.personal <> '' THEN
            EXECUTE format('GRANT %s ON %I.%I TO %s', t.personal, p_schema, t.relname, g_personal);
        END IF;
        IF t.salarizare <> '' THEN
            EXECUTE format('GRANT %s ON %I.%I TO %s', t.salarizare, p_schema, t.relname, g_salarizare);
        END IF;
    END LOOP;
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %s, %s, %s, %s', p_schema, g_utilizatori,
                   g_administrare, g_salarizare, g_personal);
    EXECUTE format('GRANT SELECT ON ALL SEQUENCES IN SCHEMA %I TO %s', p_schema, g_utilizatori);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO %s, %s, %s', p_schema, g_administrare,
                   g_salarizare, g_personal);
END
$f$;

-- The first administrator the script is told of: ./run.sh names the
-- program's first user, whom it makes without a row; the server's
-- administrator names him with the setting kelbo.administrator. Whoever was
-- recorded before him is taken out below, unless a row names him.
DO $$
DECLARE
    primul CONSTANT text := nullif(current_setting('kelbo.administrator', true), '');
    o record;
BEGIN
    -- Told again the name he was told by, he stays the role he was: a
    -- login made under that name after his was dropped is somebody else.
    IF primul IS NOT NULL AND primul IS DISTINCT FROM (SELECT p.nume FROM public.primul_administrator p) THEN
        INSERT INTO public.primul_administrator AS p (nume, rol)
        VALUES (primul, (SELECT r.oid FROM pg_roles r WHERE r.rolname = primul))
        ON CONFLICT (unic) DO UPDATE SET nume = excluded.nume, rol = excluded.rol;
    END IF;
    -- His role dropped, nobody is him: the server's administrator is told,
    -- and what lets in a login made since under his name, if it is a user.
    FOR o IN
        SELECT p.nume FROM public.primul_administrator p
        WHERE p.rol IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = p.rol)
          AND NOT EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = p.nume)
    LOOP
        RAISE WARNING '%', format('Primul administrator al bazei de date %s, utilizatorul %s, nu mai exista: un '
                                  'utilizator facut dupa el cu acelasi nume nu este primul ei administrator si nu intra '
                                  'in ea. Daca este un utilizator al ei, il lasa sa intre, ca administrator, '
                                  'instructiunea: INSERT INTO public.utilizatori (nume, administrare) VALUES (%L, true); '
                                  'rulata in ea de administratorul serverului.', current_database(), o.nume, o.nume);
    END LOOP;
END
$$;

-- The users of the program on the server, and what they may do there.
--
-- Every user is a login role. In each of the program's databases he is a
-- user of (its rights table names him, or he is its first administrator),
-- he is in that database's group of users (the only ones it lets in; they
-- read its data) and in its group of his work, which writes what the work
-- writes there; he is in no other group and in no other login, and his
-- sessions take on no other role; only the sessions roles of his databases
-- are in him. Above all he is not in kelbo_clerks, the group of all users
-- that the databases of the older versions let in (and count as their
-- administrators when they have no row there): no login of this version
-- gets into such a database.
-- The schemas, tables, sequences and functions of the public schema and of
-- the companies belong to the database's own owner (grup_kelbo('proprietar')),
-- a role that nobody logs in as or belongs to and that owns nothing in
-- another database, so that no user can add a trigger, replace a function
-- or drop a schema, nothing a user makes runs in another user's session,
-- and what runs with the owner's rights reaches no other database. What
-- needs more runs through the functions below, which run with their
-- owner's rights, have fixed bodies and a fixed search path, take no name
-- a caller chooses but a company of the list, and check in utilizatori
-- what the session's user may do: a new company, its upgrade steps and
-- calculation functions, its deletion and the sequences after a restore
-- (owned by the owner), and the users (owned by kelbo_roluri, the one
-- role that may create roles, this release's alone: every function its
-- functions call is its own or the server's, so no database's owner
-- changes what runs with its rights; the role manager the older releases
-- share, kelbo_role_admin, runs their functions, which call their shared
-- owner's). No user may put a function of theirs in a
-- trigger of his own (a trigger runs its function without asking). No role
-- of the program holds a power of the server's (the predefined roles that
-- read or end every session, read every file or table): the sessions role
-- of a database reads and ends the sessions of its users only, being in
-- each of them, and only through sesiunea and termina_sesiune. The rights
-- table belongs to the superuser who runs this script; users only read it.
--
-- A database of an older version is converted here, each time to the same
-- end: its objects go to its owner, its users become plain logins of its
-- groups (no superuser, no CREATEROLE, no admin option, no older group, no
-- other login either way, no role their sessions take on), and what users
-- could have planted while they owned the objects (triggers, rules,
-- policies, functions running with their owner's rights or standing in for
-- the server's own) is removed or disarmed. Only this database's users are
-- touched: what a login is in another database of the server is that
-- database's. A login in this database's roles whom its rights table does
-- not name and who is not its first administrator is taken out of them,
-- whoever put him there; the conversion of an older database lets in no
-- member of the older versions' group that it does not name (whose
-- database he is cannot be told). The script names each of them, and the
-- statement that lets him in.
DO $$
DECLARE
    grup CONSTANT text := 'kelbo_clerks';
    roluri CONSTANT text := 'kelbo_roluri';
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    -- The roles the older releases' databases share: the owner and the role
    -- manager of them all.
    comune CONSTANT text[] := ARRAY['kelbo_owner', 'kelbo_role_admin'];
    -- The work the program's rights give here: the administrators', the
    -- payroll clerks' and the personnel clerks'. A guest, or a user with no
    -- right ticked, is in none of them and only reads.
    lucru CONSTANT text[] := ARRAY[public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                                   public.grup_kelbo('personal')];
    primul CONSTANT oid := (SELECT p.rol FROM public.primul_administrator p);
    pg16 CONSTANT boolean := current_setting('server_version_num')::integer >= 160000;
    -- The logins this database does not count among its users, to be told.
    afara text[] := '{}';
    -- The server's roles the shared owner of the previous release had.
    luate text[];
    -- Whether the shared role manager could make and change roles.
    creatorul boolean;
    -- The program's logins taken out of the server's predefined roles.
    puteri text[] := '{}';
    o record;
    apartenenta record;
BEGIN
    -- The server's roles and databases are every database's: the scripts of
    -- two databases change them one at a time (the catalogues are the
    -- server's, so is their lock), each seeing what the other left.
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    -- The roles, none of which logs in; only kelbo_roluri, the role manager
    -- of this release alone, creates roles. kelbo_clerks stays for the older
    -- databases, whose rights name it.
    FOR o IN SELECT v.nume, v.creeaza FROM (VALUES (grup, false), (roluri, true), (proprietar, false), (sesiuni, false),
                                                   (utilizatori, false)) AS v(nume, creeaza)
             UNION ALL SELECT l, false FROM unnest(lucru) AS l
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = o.nume) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I NOLOGIN', o.nume);
            EXCEPTION WHEN duplicate_object THEN
                NULL;  -- made meanwhile by another session
            END;
        END IF;
        IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = o.nume
                   AND (rolcanlogin OR rolsuper OR rolcreatedb OR rolreplication OR rolbypassrls OR NOT rolinherit
                        OR rolcreaterole IS DISTINCT FROM o.creeaza)) THEN
            EXECUTE format('ALTER ROLE %I NOLOGIN NOSUPERUSER NOCREATEDB NOREPLICATION NOBYPASSRLS INHERIT %s', o.nume,
                           CASE WHEN o.creeaza THEN 'CREATEROLE' ELSE 'NOCREATEROLE' END);
        END IF;
    END LOOP;
    -- The roles the older releases share keep no power: their role manager
    -- makes and changes no role (its functions in an older database run
    -- code that database's shared owner may change, and so any of its
    -- logins), and neither takes on what a role it is in may do (the
    -- shared owner of the previous release was given the server's
    -- predefined roles; an older release's script, run again, gives them
    -- back, but sets neither role to inherit again).
    creatorul := coalesce((SELECT r.rolcreaterole FROM pg_roles r WHERE r.rolname = 'kelbo_role_admin'), false);
    FOR o IN
        SELECT r.rolname FROM pg_roles r
        WHERE r.rolname = ANY (comune)
          AND (r.rolcanlogin OR r.rolsuper OR r.rolcreatedb OR r.rolcreaterole OR r.rolreplication OR r.rolbypassrls
               OR r.rolinherit)
    LOOP
        EXECUTE format('ALTER ROLE %I NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS NOINHERIT',
                       o.rolname);
    END LOOP;

    -- Nobody belongs to the owner, to the sessions role or to the role
    -- manager (this release's, or the one the older releases share); the groups, the owner and the owner the older databases
    -- shared belong to nothing, the sessions role to logins only (this
    -- database's users: grupuri_utilizator), and only logins belong to this
    -- database's groups (the role manager aside, which administers them
    -- since 16). No role of the program, another database's too, holds a
    -- power of the server's, which would reach every database: none is in
    -- a predefined role (which reads or ends every session, reads or writes
    -- every table or file, or runs programs); since 16 the administrators
    -- use the connections the server keeps for them (reserved_connections),
    -- whoever else fills the rest. The previous release gave the owner its
    -- databases shared, kelbo_owner, pg_read_all_stats and
    -- pg_signal_backend, to name and end who holds a company: through that
    -- owner a login of such a database could read the statements of every
    -- database's sessions and end them; each of its databases is told
    -- below what it loses until its own script runs.
    luate := ARRAY(SELECT g.rolname::text FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                   WHERE a.member = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_owner')
                     AND g.rolname IN ('pg_read_all_stats', 'pg_signal_backend')
                   ORDER BY 1);
    FOR o IN
        SELECT g.rolname AS rol, mb.rolname AS membru, gr.rolname AS acordat_de
        FROM pg_auth_members a
        JOIN pg_roles g ON g.oid = a.roleid
        JOIN pg_roles mb ON mb.oid = a.member
        LEFT JOIN pg_roles gr ON gr.oid = a.grantor
        WHERE (g.rolname IN (proprietar, sesiuni, roluri) OR g.rolname = ANY (comune)
               OR mb.rolname IN (grup, proprietar, utilizatori) OR mb.rolname = ANY (comune)
               OR mb.rolname = ANY (lucru) OR (mb.rolname = sesiuni AND (NOT g.rolcanlogin OR g.rolsuper))
               OR ((g.rolname = utilizatori OR g.rolname = ANY (lucru)) AND NOT mb.rolcanlogin AND mb.rolname <> roluri)
               OR (g.oid < 16384 AND g.rolname ~ '^pg_' AND NOT mb.rolcanlogin
                   AND (mb.rolname = roluri
                        OR mb.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$')))
          AND NOT (g.rolname = 'pg_use_reserved_connections' AND mb.rolname ~ '^kelbo_.+_administrare$')
        ORDER BY 1, 2
    LOOP
        EXECUTE format('REVOKE %I FROM %I', o.rol, o.membru)
                || CASE WHEN pg16 AND o.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', o.acordat_de) ELSE '' END;
    END LOOP;
    -- Since 16 the role manager adds a role to the groups only with their
    -- admin option, and drops only the roles it may administer; it takes
    -- none of their rights.
    IF pg16 THEN
        FOR o IN SELECT v.nume FROM unnest(ARRAY[grup, utilizatori] || lucru) AS v(nume)
        LOOP
            EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION, INHERIT FALSE, SET FALSE', o.nume, roluri);
        END LOOP;
        IF NOT pg_has_role(lucru[1], 'pg_use_reserved_connections', 'MEMBER') THEN
            EXECUTE format('GRANT pg_use_reserved_connections TO %I', lucru[1]);
        END IF;
    END IF;

    -- No login of the program (of this database or of another, of this
    -- release or an older one) is in a predefined role of the server, which
    -- the program never gives: whoever put him there, he is taken out, and
    -- named below.
    FOR o IN
        SELECT DISTINCT r.rolname AS membru, g.rolname AS rol, gr.rolname AS acordat_de
        FROM pg_roles r
        JOIN pg_auth_members a ON a.member = r.oid
        JOIN pg_roles g ON g.oid = a.roleid
        LEFT JOIN pg_roles gr ON gr.oid = a.grantor
        WHERE r.rolcanlogin AND NOT r.rolsuper AND g.oid < 16384 AND g.rolname ~ '^pg_'
          AND EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles h ON h.oid = b.roleid
                      WHERE b.member = r.oid
                        AND (h.rolname = grup
                             OR h.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal)$'))
        ORDER BY 1, 2
    LOOP
        EXECUTE format('REVOKE %I FROM %I', o.rol, o.membru)
                || CASE WHEN pg16 AND o.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', o.acordat_de) ELSE '' END;
        puteri := puteri || format('%s (%s)', o.membru, o.rol);
    END LOOP;
    IF cardinality(puteri) > 0 THEN
        RAISE WARNING '%', format('Utilizatorii programului %s erau in rolurile serverului scrise langa numele lor, pe '
                                  'care programul nu le da (citesc sau scriu orice fisier sau tabela, ruleaza '
                                  'programe, citesc sau inchid sesiunile oricui): au fost scosi din ele.',
                                  array_to_string(puteri, ', '));
    END IF;
    -- Every login that is in this database's roles (a group of it, or the
    -- sessions role in him) or that this database counts among its users
    -- (its rights table names him, the older versions made him a
    -- superuser; its first administrator): its users are made plain logins
    -- of their groups, the rest are taken out.
    FOR o IN
        SELECT r.oid, r.rolname, r.rolsuper, r.rolcreaterole, r.rolcreatedb, r.rolreplication, r.rolbypassrls,
               EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
               OR coalesce(r.oid = primul AND NOT r.rolsuper, false) AS al_bazei
        FROM pg_roles r
        WHERE r.rolcanlogin AND r.oid <> 10 AND r.rolname <> current_user
          AND r.rolname NOT IN (grup, roluri, proprietar, sesiuni, utilizatori) AND r.rolname <> ALL (lucru)
          -- Another database's roles, or an older version's, are never its users.
          AND r.rolname !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$'
          AND r.rolname !~ '^kelbo_(owner|administrare|salarizare|personal)$'
          AND (EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                       WHERE a.member = r.oid AND (g.rolname = utilizatori OR g.rolname = ANY (lucru)))
               OR EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = r.oid AND a.member = sesiuni::regrole)
               OR EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
               OR (r.oid = primul AND NOT r.rolsuper))
        ORDER BY r.rolname
    LOOP
        IF NOT o.al_bazei THEN
            -- Out of this database's roles; the rest of him is another
            -- database's.
            PERFORM public.grupuri_utilizator(o.rolname);
            afara := afara || o.rolname::text;
            CONTINUE;
        END IF;
        IF o.rolsuper OR o.rolcreaterole OR o.rolcreatedb OR o.rolreplication OR o.rolbypassrls THEN
            EXECUTE format('ALTER ROLE %I NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS', o.rolname);
        END IF;
        -- In no role but this database's groups (grupuri_utilizator gives
        -- those his rights give) and another database's groups, none with
        -- its admin option: not in the older group, the server's predefined
        -- roles (files, programs, all data), a login (whose rights, or the
        -- superuser's, he would take) or a group a hand made.
        FOR apartenenta IN
            SELECT g.rolname AS rol, a.admin_option,
                   (g.rolname = utilizatori OR g.rolname = ANY (lucru)
                    OR (g.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal)$'
                        AND NOT g.rolcanlogin AND NOT g.rolsuper
                        AND NOT EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles h ON h.oid = b.roleid
                                        WHERE b.member = g.oid AND h.rolname <> 'pg_use_reserved_connections'))) AS ramane,
                   gr.rolname AS acordat_de
            FROM pg_auth_members a
            JOIN pg_roles g ON g.oid = a.roleid
            LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.member = o.oid
        LOOP
            IF NOT apartenenta.ramane THEN
                EXECUTE format('REVOKE %I FROM %I', apartenenta.rol, o.rolname)
                        || CASE WHEN pg16 AND apartenenta.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', apartenenta.acordat_de) ELSE '' END;
            ELSIF apartenenta.admin_option THEN
                EXECUTE format('REVOKE ADMIN OPTION FOR %I FROM %I', apartenenta.rol, o.rolname)
                        || CASE WHEN pg16 AND apartenenta.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', apartenenta.acordat_de) ELSE '' END;
            END IF;
        END LOOP;
        -- Nobody is in him (and so acts with his rights) but the role
        -- manager and the sessions roles of the program's databases, which
        -- act with them on his sessions only.
        FOR apartenenta IN
            SELECT mb.rolname AS membru, gr.rolname AS acordat_de
            FROM pg_auth_members a
            JOIN pg_roles mb ON mb.oid = a.member
            LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.roleid = o.oid AND mb.rolname <> roluri
              AND NOT (mb.rolname ~ '^kelbo_.+_sesiuni$' AND NOT mb.rolcanlogin AND NOT mb.rolsuper
                       AND NOT EXISTS (SELECT 1 FROM pg_auth_members b WHERE b.roleid = mb.oid))
        LOOP
            EXECUTE format('REVOKE %I FROM %I', o.rolname, apartenenta.membru)
                    || CASE WHEN pg16 AND apartenenta.acordat_de IS NOT NULL THEN format(' GRANTED BY %I', apartenenta.acordat_de) ELSE '' END;
        END LOOP;
        -- His sessions start as himself, in every database of the server.
        FOR apartenenta IN
            SELECT d.datname, c.nume
            FROM pg_db_role_setting s
            CROSS JOIN LATERAL unnest(s.setconfig) AS x(setare)
            CROSS JOIN LATERAL (SELECT split_part(x.setare, '=', 1) AS nume) c
            LEFT JOIN pg_database d ON d.oid = s.setdatabase
            WHERE s.setrole = o.oid AND c.nume IN ('role', 'session_authorization')
        LOOP
            EXECUTE format('ALTER ROLE %I %s RESET %s', o.rolname,
                           CASE WHEN apartenenta.datname IS NOT NULL THEN format('IN DATABASE %I', apartenenta.datname)
                                ELSE '' END, apartenenta.nume);
        END LOOP;
        IF pg16 THEN
            EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION, INHERIT FALSE, SET FALSE', o.rolname, roluri);
        END IF;
        -- Let in here, and in his work's group here.
        PERFORM public.grupuri_utilizator(o.rolname);
    END LOOP;
    -- Every login of the program on the server, another database's too
    -- (of this version or an older one), has a limit of its sessions.
    FOR o IN
        SELECT DISTINCT r.rolname FROM pg_roles r
        JOIN pg_auth_members a ON a.member = r.oid JOIN pg_roles g ON g.oid = a.roleid
        WHERE r.rolcanlogin AND NOT r.rolsuper AND r.rolconnlimit < 0
          AND (g.rolname = grup OR g.rolname ~ '^kelbo_.+_utilizatori$')
    LOOP
        PERFORM public.limita_sesiuni(o.rolname);
    END LOOP;
    -- The first conversion of a database of an older version: the older
    -- versions' group's members it does not name (in no database of this
    -- version either) may be its users (its first administrator, whom its
    -- ./run.sh made without a row) or another older database's, which
    -- cannot be told here; none is let in.
    IF coalesce(current_setting('kelbo.prima_conversie', true), '') = 'da' THEN
        afara := afara || ARRAY(
            SELECT r.rolname::text
            FROM pg_roles r
            JOIN pg_auth_members a ON a.member = r.oid AND a.roleid = grup::regrole
            WHERE r.rolcanlogin AND NOT r.rolsuper AND r.rolname::text <> ALL (afara)
              AND NOT EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
              AND r.oid IS DISTINCT FROM primul
              AND NOT EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles g ON g.oid = b.roleid
                              WHERE b.member = r.oid AND g.rolname ~ '^kelbo_.+_utilizatori$')
            ORDER BY r.rolname);
    END IF;
    -- The superuser who runs the script is told each of them, and what lets
    -- him in if he is a user of this database.
    FOR o IN SELECT x.nume FROM unnest(afara) AS x(nume) ORDER BY x.nume
    LOOP
        RAISE WARNING '%', format('Utilizatorul %s nu are rand in tabela utilizatori a bazei de date %s si nu este '
                                  'primul ei administrator: nu intra in ea. Daca este un utilizator al ei, il lasa sa '
                                  'intre, ca administrator, instructiunea: INSERT INTO public.utilizatori (nume, '
                                  'administrare) VALUES (%L, true); rulata in ea de administratorul serverului.',
                                  o.nume, current_database(), o.nume);
    END LOOP;
    -- The databases of the previous release: their objects are the shared
    -- owner's and their doors are their own groups'.
    FOR o IN
        SELECT d.datname
        FROM pg_database d
        WHERE cardinality(luate) > 0 AND d.datname <> current_database()
          AND EXISTS (SELECT 1 FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass AND s.dbid = d.oid
                      AND s.deptype = 'o' AND s.classid IN ('pg_class'::regclass, 'pg_proc'::regclass)
                      AND s.refobjid = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_owner'))
          AND EXISTS (SELECT 1 FROM aclexplode(d.datacl) x JOIN pg_roles r ON r.oid = x.grantee
                      WHERE x.privilege_type = 'CONNECT' AND r.rolname ~ '^kelbo_.+_utilizatori$')
        ORDER BY d.datname
    LOOP
        RAISE WARNING '%', format('Baza de date %s, a versiunii anterioare a programului, nu mai spune '
                                  'administratorilor ei pe ce calculator si de cand tine cineva o firma si nu mai '
                                  'inchide sesiunile celor care o tin, pana cand ruleaza in ea scriptul public.sql al '
                                  'acestei versiuni: rolul kelbo_owner, prin care orice utilizator al ei putea citi '
                                  'instructiunile si inchide sesiunile oricarei baze de date a serverului, nu mai are '
                                  'rolurile serverului %s.', o.datname, array_to_string(luate, ', '));
    END LOOP;
    -- The databases of the older releases whose users window the shared
    -- role manager ran: it adds, changes and removes no user any more.
    FOR o IN
        SELECT d.datname
        FROM pg_database d
        WHERE creatorul AND d.datname <> current_database()
          AND EXISTS (SELECT 1 FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass AND s.dbid = d.oid
                      AND s.deptype = 'o' AND s.classid = 'pg_proc'::regclass
                      AND s.refobjid = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_role_admin'))
        ORDER BY d.datname
    LOOP
        RAISE WARNING '%', format('Baza de date %s, a unei versiuni anterioare a programului, nu mai adauga, nu mai '
                                  'modifica si nu mai sterge utilizatori din fereastra ei de utilizatori, pana cand '
                                  'ruleaza in ea scriptul public.sql al acestei versiuni: rolul kelbo_role_admin, prin '
                                  'care o facea si prin care orice utilizator al ei putea lua puterile serverului, nu '
                                  'mai creeaza si nu mai modifica roluri.', o.datname);
    END LOOP;
END
$$;

DROP FUNCTION IF EXISTS public.pregateste_functionar(text, text, boolean);
-- The deduction lines' check of the version before, which a foreign key
-- does now, with its triggers.
DO $$
BEGIN
    IF to_regprocedure('public.paza_referinta_firma()') IS NOT NULL THEN
        PERFORM public.schimba_tabela(ARRAY(SELECT DISTINCT g.tgrelid::regclass FROM pg_trigger g
                                            WHERE g.tgfoid = 'public.paza_referinta_firma()'::regprocedure),
                                      'DROP FUNCTION public.paza_referinta_firma() CASCADE');
    END IF;
END
$$;

-- The default privileges of the program's roles (the owners: this
-- database's, the one the older versions shared, and another database's,
-- whose copy this one may be; the sessions role, the role manager, the
-- groups and the users) and of the role that runs this script,
-- which an older version or a hand on the server may have set (every new
-- table to everybody, a company's sequences to a login): emptied, so that
-- what any of them makes from now on (a new company, a table of an upgrade
-- step, this script's functions) gets only what the conversion below gives.
DO $$
DECLARE
    o record;
BEGIN
    FOR o IN
        SELECT DISTINCT d.defaclrole::regrole AS rol, n.nspname, d.defaclobjtype,
               CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE x.grantee::regrole::text END AS cui
        FROM pg_default_acl d CROSS JOIN LATERAL aclexplode(d.defaclacl) x
        LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace
        WHERE (d.defaclrole IN (SELECT oid FROM pg_roles
                                WHERE rolname IN ('kelbo_owner', 'kelbo_role_admin', 'kelbo_roluri', 'kelbo_clerks', current_user,
                                                  public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'),
                                                  public.grup_kelbo('salarizare'), public.grup_kelbo('personal'),
                                                  public.grup_kelbo('sesiuni'))
                                   OR (rolname ~ '^kelbo_.+_proprietar$' AND NOT rolcanlogin))
               OR ((pg_has_role(d.defaclrole, 'kelbo_clerks', 'MEMBER')
                    OR pg_has_role(d.defaclrole, public.grup_kelbo('utilizatori'), 'MEMBER'))
                   AND NOT (SELECT r.rolsuper FROM pg_roles r WHERE r.oid = d.defaclrole)))
          AND x.grantee <> d.defaclrole
    LOOP
        EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s %s REVOKE ALL ON %s FROM %s CASCADE', o.rol,
                       CASE WHEN o.nspname IS NOT NULL THEN format('IN SCHEMA %I', o.nspname) ELSE '' END,
                       CASE o.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'ROUTINES'
                                            WHEN 'T' THEN 'TYPES' WHEN 'n' THEN 'SCHEMAS' END,
                       o.cui);
    END LOOP;
    -- The roles the older releases share make nothing here any more: their
    -- entries go altogether (each as the server would have it without
    -- one), so that nothing of this database holds them.
    FOR o IN
        SELECT d.defaclrole::regrole AS rol, n.nspname, d.defaclobjtype
        FROM pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace
        WHERE d.defaclrole IN (SELECT oid FROM pg_roles WHERE rolname IN ('kelbo_owner', 'kelbo_role_admin'))
    LOOP
        IF o.nspname IS NOT NULL THEN
            EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA %I REVOKE ALL ON %s FROM %s', o.rol,
                           o.nspname, CASE o.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES'
                                                           WHEN 'f' THEN 'ROUTINES' WHEN 'T' THEN 'TYPES' END, o.rol);
        ELSE
            EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s GRANT ALL ON %s TO %s', o.rol,
                           CASE o.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'ROUTINES'
                                                WHEN 'T' THEN 'TYPES' WHEN 'n' THEN 'SCHEMAS' END, o.rol);
            IF o.defaclobjtype IN ('f', 'T') THEN
                EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s GRANT %s TO PUBLIC', o.rol,
                               CASE o.defaclobjtype WHEN 'f' THEN 'EXECUTE ON ROUTINES' ELSE 'USAGE ON TYPES' END);
            END IF;
        END IF;
    END LOOP;
END
$$;

-- Objects of older versions (owned by the group, by the owner all the
-- older databases of the server shared, kelbo_owner, or by whoever made
-- them) go to this database's owner; what users could plant in them goes.
DO $$
DECLARE
    grup CONSTANT text := 'kelbo_clerks';
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    roluri CONSTANT text := 'kelbo_roluri';
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    lucru_conversie CONSTANT text[] := ARRAY[public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                                             public.grup_kelbo('personal')];
    o record;
BEGIN
    -- One script of the server at a time (the roles' block says why).
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    -- Triggers, rules and row policies: the program makes none on these
    -- tables but the rights table's own check; any other would run in the
    -- sessions of whoever changes or reads the table.
    FOR o IN
        SELECT t.tgname, t.tgrelid::regclass AS tabel
        FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE NOT t.tgisinternal AND (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
          AND NOT (t.tgrelid = 'public.utilizatori'::regclass AND t.tgname IN ('doar_administratorii', 'grupuri'))
          AND NOT (t.tgrelid = 'public.scheme_salarii'::regclass AND t.tgname = 'luna_prin_functii')
          -- The check of the company's state (its block at the end), only
          -- with the function that block makes.
          AND NOT (t.tgrelid = 'public.scheme_salarii'::regclass AND t.tgname = 'stare_la_luna_noua'
                   AND t.tgfoid = coalesce(to_regprocedure('public.scheme_salarii_stare_la_luna_noua()'), 0))
          AND NOT (n.nspname ~ '^salarii[0-9]{4,}$' AND t.tgname = 'kelbo_stare_firma'
                   AND t.tgfoid = coalesce(to_regprocedure('public.paza_stare_firma()'), 0))
          -- The checks of what the program refuses a clerk (paza_date_firma).
          AND NOT (n.nspname ~ '^salarii[0-9]{4,}$' AND t.tgname LIKE 'kelbo\_%'
                   AND t.tgfoid IN (SELECT p.oid FROM pg_proc p
                                    WHERE p.pronamespace = 'public'::regnamespace AND p.pronargs = 0
                                      AND p.proname IN ('paza_catalog_firma', 'paza_cheie_firma', 'paza_luna_firma')))
    LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', o.tgname, o.tabel);
    END LOOP;
    FOR o IN
        SELECT w.rulename, w.ev_class::regclass AS tabel
        FROM pg_rewrite w JOIN pg_class c ON c.oid = w.ev_class JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE w.rulename <> '_RETURN' AND (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
    LOOP
        EXECUTE format('DROP RULE %I ON %s', o.rulename, o.tabel);
    END LOOP;
    FOR o IN
        SELECT p.polname, p.polrelid::regclass AS tabel
        FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$'
    LOOP
        EXECUTE format('DROP POLICY %I ON %s', o.polname, o.tabel);
    END LOOP;
    FOR o IN
        SELECT c.oid::regclass AS tabel
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE c.relkind IN ('r', 'p') AND (c.relrowsecurity OR c.relforcerowsecurity)
          AND (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
    LOOP
        EXECUTE format('ALTER TABLE %s NO FORCE ROW LEVEL SECURITY, DISABLE ROW LEVEL SECURITY', o.tabel);
    END LOOP;

    -- Functions that are not the program's (not in its list, whoever owns
    -- them: a user, an older version's role, the roles of the database this
    -- one was copied from; the server's administrator's own aside): none
    -- runs with its owner's rights any more, and none takes the name of one
    -- of the server's own, which a session calling the server's would reach
    -- instead when its arguments fit better. The program's own are made
    -- again below, each as it is written, whoever owned it.
    FOR o IN
        SELECT p.oid::regprocedure AS functie, p.proname, p.prosecdef, p.prokind
        FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace JOIN pg_roles w ON w.oid = p.proowner
        WHERE (n.nspname ~ '^salarii[0-9]{4,}$'
               OR (n.nspname = 'public' AND NOT w.rolsuper
                   AND p.oid NOT IN (SELECT to_regprocedure(f.functie) FROM pg_temp.functii_kelbo f
                                     WHERE to_regprocedure(f.functie) IS NOT NULL)))
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                          AND d.deptype = 'e')
    LOOP
        IF EXISTS (SELECT 1 FROM pg_proc s WHERE s.pronamespace = 'pg_catalog'::regnamespace
                   AND s.proname = o.proname) THEN
            EXECUTE format('DROP %s %s', CASE o.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END, o.functie);
        ELSIF o.prosecdef THEN
            EXECUTE format('ALTER ROUTINE %s SECURITY INVOKER', o.functie);
        END IF;
    END LOOP;

    -- The companies' schemas and everything in them, and the public tables.
    FOR o IN
        SELECT nspname FROM pg_namespace
        WHERE nspname ~ '^salarii[0-9]{4,}$' AND nspowner <> proprietar::regrole
    LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', o.nspname, proprietar);
    END LOOP;
    -- Tables, views and free-standing sequences; indexes and the sequences
    -- of serial columns follow their tables.
    FOR o IN
        SELECT c.oid::regclass AS nume, c.relkind
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
          AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
          AND c.relowner <> proprietar::regrole
          AND c.oid NOT IN ('public.utilizatori'::regclass, 'public.primul_administrator'::regclass)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                            AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i')
                                                     AND d.refclassid = 'pg_class'::regclass)))
        ORDER BY c.relkind = 'S'
    LOOP
        PERFORM public.schimba_tabela(ARRAY[o.nume],
                                      format('ALTER %s %s OWNER TO %I',
                                             CASE o.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW'
                                                            WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'f' THEN 'FOREIGN TABLE'
                                                            ELSE 'TABLE' END,
                                             o.nume, proprietar));
    END LOOP;
    FOR o IN
        SELECT p.oid::regprocedure AS nume, p.prokind
        FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE (n.nspname ~ '^salarii[0-9]{4,}$'
               OR (n.nspname = 'public' AND NOT (SELECT rolsuper OR rolname IN (roluri, sesiuni) FROM pg_roles
                                                 WHERE oid = p.proowner)))
          AND p.proowner <> proprietar::regrole AND p.prokind IN ('f', 'p', 'a')
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                          AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END,
                       o.nume, proprietar);
    END LOOP;
    FOR o IN
        SELECT t.oid::regtype AS nume, t.typtype
        FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
        WHERE n.nspname ~ '^salarii[0-9]{4,}$' AND t.typowner <> proprietar::regrole
          AND (t.typtype IN ('e', 'd', 'r')
               OR (t.typtype = 'c' AND (SELECT relkind FROM pg_class WHERE oid = t.typrelid) = 'c'))
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, o.nume,
                       proprietar);
    END LOOP;

    -- Nobody else creates in these schemas or in the database, and nobody
    -- may add a trigger to or reference these tables.
    FOR o IN
        SELECT n.nspname, a.grantee
        FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a
        WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$') AND a.privilege_type = 'CREATE'
          AND a.grantee <> n.nspowner AND NOT coalesce((SELECT rolsuper FROM pg_roles WHERE oid = a.grantee), false)
    LOOP
        EXECUTE format('REVOKE CREATE ON SCHEMA %I FROM %s', o.nspname,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    FOR o IN
        SELECT a.grantee
        FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) a
        WHERE d.datname = current_database() AND a.privilege_type = 'CREATE' AND a.grantee <> d.datdba
          AND a.grantee <> proprietar::regrole
          AND NOT coalesce((SELECT rolsuper FROM pg_roles WHERE oid = a.grantee), false)
    LOOP
        EXECUTE format('REVOKE CREATE ON DATABASE %I FROM %s', current_database(),
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    FOR o IN
        SELECT DISTINCT c.oid::regclass AS tabel, a.grantee
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace CROSS JOIN LATERAL aclexplode(c.relacl) a
        WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
          AND a.privilege_type IN ('TRIGGER', 'REFERENCES') AND a.grantee <> c.relowner
    LOOP
        EXECUTE format('REVOKE TRIGGER, REFERENCES ON %s FROM %s', o.tabel,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    -- The rights table is changed only through its function.
    FOR o IN
        SELECT DISTINCT a.grantee
        FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a
        WHERE c.oid = 'public.utilizatori'::regclass AND a.grantee <> c.relowner
          AND a.privilege_type IN ('INSERT', 'UPDATE', 'DELETE', 'TRUNCATE')
    LOOP
        EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON public.utilizatori FROM %s',
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;

    -- Rights on the companies (their schemas, tables, sequences and
    -- functions) and on the public schema's tables, sequences and functions
    -- that an older version, or a hand on the server, gave to everybody
    -- (PUBLIC) or to single logins: gone, with whatever those passed on, so
    -- that a login has only what its work's group is given below. The owner,
    -- the groups and the role manager keep theirs; none of them passes a
    -- right on.
    FOR o IN
        WITH obiecte AS (
            SELECT CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END AS fel, c.oid::regclass::text AS nume,
                   c.relowner AS posesor, c.relacl AS acl
            FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
              AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
            UNION ALL
            SELECT DISTINCT 'TABLE', c.oid::regclass::text, c.relowner, a.attacl
            FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND a.attacl IS NOT NULL
            WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$') AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
            UNION ALL
            SELECT 'SCHEMA', quote_ident(n.nspname), n.nspowner, coalesce(n.nspacl, acldefault('n', n.nspowner))
            FROM pg_namespace n WHERE n.nspname ~ '^salarii[0-9]{4,}$'
            UNION ALL
            SELECT 'ROUTINE', p.oid::regprocedure::text, p.proowner, coalesce(p.proacl, acldefault('f', p.proowner))
            FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE (n.nspname ~ '^salarii[0-9]{4,}$' OR n.nspname = 'public') AND p.prokind IN ('f', 'p')
              AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                              AND d.deptype = 'e')
        )
        SELECT DISTINCT b.fel, b.nume, x.grantee,
               x.grantee = 0 OR NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = x.grantee
                                            AND (r.rolsuper OR r.rolname IN (proprietar, sesiuni, roluri, utilizatori)
                                                 OR r.rolname = ANY (lucru_conversie))) AS strain,
               x.is_grantable
        FROM obiecte b CROSS JOIN LATERAL aclexplode(b.acl) x
        WHERE x.grantee <> b.posesor
    LOOP
        IF o.strain THEN
            EXECUTE format('REVOKE ALL ON %s %s FROM %s CASCADE', o.fel, o.nume,
                           CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
        ELSIF o.is_grantable THEN
            EXECUTE format('REVOKE GRANT OPTION FOR ALL ON %s %s FROM %s CASCADE', o.fel, o.nume,
                           o.grantee::regrole::text);
        END IF;
    END LOOP;
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE EXECUTE ON ROUTINES FROM PUBLIC', proprietar);
    -- The groups' rights on the public tables are given afresh below.
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I, %I, %s', grup, utilizatori,
                   (SELECT string_agg(quote_ident(l), ', ') FROM unnest(lucru_conversie) AS l));
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I, %I, %s', grup, utilizatori,
                   (SELECT string_agg(quote_ident(l), ', ') FROM unnest(lucru_conversie) AS l));

    -- What the clerks' work needs, on what there is and on what the owner
    -- makes later (a new company).
    -- Only this database's users come in: whoever else the database let
    -- in (everybody, the older versions' group and the logins of the whole
    -- server, another database's groups or a login of its own) no longer.
    -- The database belongs to a superuser: its owner lets in whom he will,
    -- and may drop it.
    IF (SELECT NOT r.rolsuper FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba
        WHERE d.datname = current_database()) THEN
        EXECUTE format('ALTER DATABASE %I OWNER TO %I', current_database(), current_user);
    END IF;
    FOR o IN
        SELECT DISTINCT x.grantee, x.privilege_type
        FROM pg_database d CROSS JOIN LATERAL aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) x
        LEFT JOIN pg_roles r ON r.oid = x.grantee
        WHERE d.datname = current_database() AND x.privilege_type IN ('CONNECT', 'TEMPORARY')
          AND x.grantee <> d.datdba
          AND (x.grantee = 0 OR (NOT r.rolsuper AND r.rolname NOT IN (proprietar, roluri, utilizatori)))
    LOOP
        EXECUTE format('REVOKE %s ON DATABASE %I FROM %s', o.privilege_type, current_database(),
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I', current_database(), utilizatori);
    EXECUTE format('GRANT CREATE ON DATABASE %I TO %I', current_database(), proprietar);
    EXECUTE format('REVOKE ALL ON SCHEMA public FROM %I', grup);
    EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', utilizatori);
    FOR o IN
        SELECT nspname FROM pg_namespace WHERE nspname = 'public' OR nspname ~ '^salarii[0-9]{4,}$'
    LOOP
        IF o.nspname <> 'public' THEN
            EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', o.nspname, utilizatori);
            EXECUTE format('GRANT EXECUTE ON ALL ROUTINES IN SCHEMA %I TO %I', o.nspname, utilizatori);
        END IF;
        IF o.nspname = 'public' THEN
            -- Everybody reads; what changes rows is given by the work below.
            EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', utilizatori);
            EXECUTE format('GRANT SELECT ON ALL SEQUENCES IN SCHEMA public TO %I', utilizatori);
        ELSE
            PERFORM public.drepturi_firma(o.nspname);
        END IF;
    END LOOP;
    -- The nationwide lists: the administrators'; the calendar also the
    -- payroll clerks' (holidays and working days are payroll work).
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.zilelucratoare, public.caen, public.cor, '
                   'public.coduriboli, public.trezorerii, public.sarbatori, public.scheme_contabilitate TO %I',
                   lucru_conversie[1]);
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.zilelucratoare, public.sarbatori TO %I', lucru_conversie[2]);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %I, %I', lucru_conversie[1],
                   lucru_conversie[2]);
    EXECUTE format('REVOKE ALL ON SEQUENCE public.scheme_salarii_id_seq, %s FROM %I, %I',
                   pg_get_serial_sequence('public.utilizatori', 'id'), lucru_conversie[1], lucru_conversie[2]);
    EXECUTE format('GRANT SELECT ON SEQUENCE public.scheme_salarii_id_seq TO %I', utilizatori);
    -- The companies' rows: the administrators change a company's data (its
    -- month only through the functions below: luna_prin_functii) and record
    -- the upgrades of update.xml; the clerks only read them (a save asks the
    -- company's state, it takes no lock on the row).
    EXECUTE format('REVOKE ALL ON public.scheme_salarii FROM %I, %I, %I', lucru_conversie[1], lucru_conversie[2],
                   lucru_conversie[3]);
    EXECUTE format('GRANT UPDATE ON public.scheme_salarii TO %I', lucru_conversie[1]);
    EXECUTE format('REVOKE ALL ON public.utilizatori FROM %I', utilizatori);
    EXECUTE format('GRANT SELECT ON public.utilizatori TO %I', utilizatori);
    EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM %I', pg_get_serial_sequence('public.utilizatori', 'id'),
                   utilizatori);
    -- A new company's schema, tables, sequences and functions are the
    -- users' to use and read; public.drepturi_firma gives the writes to the
    -- work (firma_noua and pas_firma call it).
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT USAGE ON SCHEMAS TO %I', proprietar, utilizatori);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT SELECT ON TABLES TO %I', proprietar, utilizatori);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT SELECT ON SEQUENCES TO %I', proprietar, utilizatori);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT EXECUTE ON ROUTINES TO %I', proprietar, utilizatori);

    -- The rights table and the first administrator: owned by a superuser,
    -- read by the owner's functions and the role manager's; the rights
    -- table is written by the role manager's.
    IF (SELECT NOT r.rolsuper FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner
        WHERE c.oid = 'public.utilizatori'::regclass) THEN
        ALTER TABLE public.utilizatori OWNER TO CURRENT_USER;
    END IF;
    IF (SELECT NOT r.rolsuper FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner
        WHERE c.oid = 'public.primul_administrator'::regclass) THEN
        ALTER TABLE public.primul_administrator OWNER TO CURRENT_USER;
    END IF;
    EXECUTE format('GRANT SELECT ON public.utilizatori, public.primul_administrator TO %I, %I', proprietar, roluri);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON public.utilizatori TO %I', roluri);
    EXECUTE format('GRANT UPDATE (rol), DELETE ON public.primul_administrator TO %I', roluri);
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %I', pg_get_serial_sequence('public.utilizatori', 'id'), roluri);
END
$$;

-- The doors of the server's other databases of the program. One of an
-- older version lets in everybody (PUBLIC, the server's default) and the
-- older versions' group kelbo_clerks, whose members it counts as its users;
-- one copied from another (CREATE DATABASE ... TEMPLATE) lets in everybody
-- until its own script runs (it is the program's by what the program's
-- roles own or hold in it). Whichever database's script runs, the others
-- let in only whom they name: an older one its group kelbo_clerks (given
-- the door where only everybody had it), which no login of this version is
-- in; a copy nobody but the server's superusers until its script runs.
-- Another script changing the same database's doors at the same moment is
-- waited for.
DO $$
DECLARE
    o record;
    clerks CONSTANT oid := (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_clerks');
BEGIN
    -- One script of the server at a time (the roles' block says why).
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    FOR o IN
        SELECT d.datname,
               EXISTS (SELECT 1 FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass
                       AND s.refobjid = clerks AND s.dbid = d.oid) AS veche,
               EXISTS (SELECT 1 FROM aclexplode(d.datacl) x WHERE x.grantee = clerks
                       AND x.privilege_type = 'CONNECT') AS grupul_intra
        FROM pg_database d
        WHERE d.datname <> current_database()
          AND EXISTS (SELECT 1 FROM aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) x
                      WHERE x.grantee = 0 AND x.privilege_type IN ('CONNECT', 'TEMPORARY'))
          AND EXISTS (SELECT 1 FROM pg_shdepend s JOIN pg_roles r ON r.oid = s.refobjid
                      WHERE s.refclassid = 'pg_authid'::regclass AND s.dbid = d.oid
                        AND (r.rolname IN ('kelbo_clerks', 'kelbo_owner')
                             OR (r.rolname ~ '^kelbo_.+_proprietar$' AND NOT r.rolcanlogin)))
    LOOP
        FOR incercare IN 1 .. 10 LOOP
            BEGIN
                IF o.veche AND NOT o.grupul_intra THEN
                    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO kelbo_clerks', o.datname);
                END IF;
                EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', o.datname);
                EXIT;
            EXCEPTION WHEN invalid_catalog_name THEN
                EXIT;  -- dropped meanwhile: it has no doors left
            WHEN internal_error THEN
                -- "tuple concurrently updated": another session changed
                -- the database's row; its change is waited for.
                IF incercare = 10 THEN
                    RAISE;
                END IF;
                PERFORM pg_sleep(0.05 * incercare);
            END;
        END LOOP;
    END LOOP;
END
$$;

-- The rights table's own check: only the role manager's function (or a
-- superuser) changes it.
CREATE OR REPLACE FUNCTION public.utilizatori_doar_administratorii()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole)) THEN
        RAISE EXCEPTION 'Doar administratorii pot modifica drepturile utilizatorilor'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN coalesce(NEW, OLD);
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.utilizatori', 'doar_administratorii',
                               'public.utilizatori_doar_administratorii()', '{}',
                               'CREATE OR REPLACE TRIGGER doar_administratorii BEFORE INSERT OR UPDATE OR DELETE '
                               'ON public.utilizatori FOR EACH ROW '
                               'EXECUTE FUNCTION public.utilizatori_doar_administratorii()');
END
$$;

-- The server's roles of this database follow its rights table: a row
-- added, changed or removed (by the users window, or by the server's
-- administrator's own statement) makes the login's roles here what the
-- row says (grupuri_utilizator), at once.
CREATE OR REPLACE FUNCTION public.utilizatori_grupuri()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM public.grupuri_utilizator(OLD.nume);
    END IF;
    IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.nume IS DISTINCT FROM OLD.nume) THEN
        PERFORM public.grupuri_utilizator(NEW.nume);
    END IF;
    RETURN NULL;
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.utilizatori', 'grupuri', 'public.utilizatori_grupuri()', '{}',
                               'CREATE OR REPLACE TRIGGER grupuri AFTER INSERT OR UPDATE OR DELETE '
                               'ON public.utilizatori FOR EACH ROW EXECUTE FUNCTION public.utilizatori_grupuri()');
END
$$;

-- Whether the session's user may do what `drept` names, as the program
-- reads the rights (the database's first administrator, who has no row,
-- counts as an administrator, a guest changes nothing); a login that is no
-- user of this database (let in, and named in its rights table or its
-- first administrator) may do nothing here, whatever group he is in and
-- whatever he may do in another:
--   'utilizator'    any user of the database (a clerk, or a superuser);
--   'administrare'  what changes the whole company (users, a new company,
--                   its deletion, restore, month change, takeovers,
--                   seniority, indexation): an administrator; 'firma' says
--                   the same;
--   'personal'      the personnel records: an administrator or a personnel
--                   clerk;
--   'salarizare'    the payroll: an administrator or a payroll clerk.
-- The session's user, not the role it acts as: SET ROLE changes nothing here.
CREATE OR REPLACE FUNCTION public.drept_kelbo(drept text) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((
        SELECT CASE
                   WHEN r.rolsuper THEN true
                   WHEN NOT pg_catalog.pg_has_role(r.oid, public.grup_kelbo('utilizatori'), 'MEMBER') THEN false
                   -- Without a row, only the first administrator counts.
                   WHEN u.id IS NULL AND NOT EXISTS (SELECT 1 FROM public.primul_administrator p
                                                     WHERE p.rol = r.oid) THEN false
                   WHEN drept = 'utilizator' THEN true
                   WHEN coalesce(u.guest, false) THEN false
                   WHEN drept IN ('administrare', 'firma') THEN coalesce(u.administrare, u.id IS NULL)
                   WHEN drept = 'personal' THEN coalesce(u.administrare, u.id IS NULL) OR coalesce(u.personal, false)
                   WHEN drept = 'salarizare'
                       THEN coalesce(u.administrare, u.id IS NULL) OR coalesce(u.salarizare, false)
                   ELSE false
               END
        FROM pg_catalog.pg_roles r
        LEFT JOIN public.utilizatori u ON u.nume = r.rolname::text
        WHERE r.rolname = session_user), false)
$f$;

-- Who besides this database's users may connect to it (CONNECT): 'PUBLIC'
-- for every login of the server, or the roles named; null when only its
-- users (and the server's superusers) may. The program works only in a
-- database whose doors are its own: a database copied from another
-- (CREATE DATABASE ... TEMPLATE) lets in every login until its script runs
-- here, and so does one whose doors a hand opened.
CREATE OR REPLACE FUNCTION public.usi_straine() RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT string_agg(CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, ', '
                      ORDER BY x.grantee <> 0, r.rolname)
    FROM pg_database d
    CROSS JOIN LATERAL aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) x
    LEFT JOIN pg_roles r ON r.oid = x.grantee
    WHERE d.datname = current_database() AND x.privilege_type = 'CONNECT'
      AND (x.grantee = 0 OR NOT (r.rolsuper OR r.rolname = public.grup_kelbo('utilizatori')))
$f$;

-- The users window: adds a user (actiune 'adauga': a login role, its
-- password already encrypted by the client, and its row; or, with no
-- password, a login another database of the program on this server made,
-- which becomes a user of this one too, its password as it is), changes a
-- user's rights ('modifica') or removes a user with his row ('sterge': the
-- login goes from this database, and is dropped when no other database of
-- the server lets it in). The row makes the login's roles here
-- (utilizatori_grupuri). Only an administrator; never on himself, never on
-- a role that is not a user of this database (named in its rights table,
-- or its first administrator).
CREATE OR REPLACE FUNCTION public.utilizator_aplicatie(p_actiune text, p_nume text, p_parola text,
                                                       p_administrare boolean, p_salarizare boolean,
                                                       p_personal boolean, p_guest boolean)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
    lungime CONSTANT integer := current_setting('max_identifier_length')::integer;
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    -- A login of the program's users (of this database or of another).
    al_aplicatiei boolean := false;
    -- A user of this database: named in its rights table, or its first
    -- administrator.
    al_bazei boolean := false;
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Doar administratorii pot modifica utilizatorii aplicatiei'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF coalesce(p_nume, '') = '' THEN
        RAISE EXCEPTION 'Introduceti numele utilizatorului!' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF octet_length(p_nume) > lungime THEN
        RAISE EXCEPTION 'Numele utilizatorului este prea lung: cel mult % de octeti!', lungime
            USING ERRCODE = 'name_too_long';
    END IF;
    -- A login under the name of one of the program's roles would never be
    -- let in (the program's own are nobody's users).
    IF p_actiune = 'adauga'
       AND (p_nume ~ '^kelbo_(clerks|owner|role_admin|roluri|administrare|salarizare|personal)$'
            OR p_nume ~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$') THEN
        RAISE EXCEPTION 'Numele % este al unui rol al programului, nu al unui utilizator: alegeti alt nume!', p_nume
            USING ERRCODE = 'reserved_name';
    END IF;
    IF p_nume = session_user AND p_actiune <> 'adauga' THEN
        RAISE EXCEPTION '%', CASE WHEN p_actiune = 'sterge' THEN 'Nu puteti sterge userul curent!'
                                  ELSE 'Nu puteti modifica userul curent!' END
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT oid, rolsuper, rolcanlogin INTO r FROM pg_roles WHERE rolname = p_nume;
    IF FOUND THEN
        al_aplicatiei := r.rolcanlogin AND NOT r.rolsuper
                         AND p_nume !~ '^kelbo_(clerks|owner|role_admin|roluri|administrare|salarizare|personal)$'
                         AND p_nume !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$'
                         AND EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                                     WHERE a.member = r.oid
                                       AND (g.rolname = 'kelbo_clerks' OR g.rolname ~ '^kelbo_.+_utilizatori$'));
        al_bazei := al_aplicatiei
                    AND (EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = p_nume)
                         OR EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol = r.oid));
        IF p_actiune <> 'adauga' AND NOT al_bazei THEN
            RAISE EXCEPTION 'Rolul % nu este un utilizator al aplicatiei', p_nume
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    CASE p_actiune
    WHEN 'adauga' THEN
        IF p_parola IS NULL AND al_aplicatiei THEN
            -- Another database's user: his password is his, not this
            -- database's to set.
            IF al_bazei THEN
                RAISE EXCEPTION 'Utilizatorul % exista deja!', p_nume USING ERRCODE = 'unique_violation';
            END IF;
        ELSE
            -- The clear password never reaches the server.
            IF coalesce(p_parola, '') !~ '^(SCRAM-SHA-256\$.+|md5[0-9a-f]{32})$' THEN
                RAISE EXCEPTION 'Parola trebuie trimisa criptata' USING ERRCODE = 'invalid_password';
            END IF;
            EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS '
                           'PASSWORD %L', p_nume, p_parola);
        END IF;
        INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest)
        VALUES (p_nume, coalesce(p_administrare, false), coalesce(p_salarizare AND NOT p_administrare, false),
                coalesce(p_personal AND NOT p_administrare, false), coalesce(p_guest, false));
    WHEN 'modifica' THEN
        UPDATE public.utilizatori
        SET administrare = coalesce(p_administrare, false),
            salarizare = coalesce(p_salarizare AND NOT p_administrare, false),
            personal = coalesce(p_personal AND NOT p_administrare, false),
            guest = coalesce(p_guest, false)
        WHERE nume = p_nume;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Utilizatorul % nu exista', p_nume USING ERRCODE = 'no_data_found';
        END IF;
    WHEN 'sterge' THEN
        DELETE FROM public.utilizatori WHERE nume = p_nume;
        IF EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol = r.oid) THEN
            DELETE FROM public.primul_administrator;
            PERFORM public.grupuri_utilizator(p_nume);
        END IF;
        -- Out of this database's roles now; another database's user too
        -- only leaves this one.
        IF NOT EXISTS (SELECT 1 FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) x
                       WHERE d.datname <> current_database() AND x.privilege_type = 'CONNECT'
                         AND x.grantee <> 0 AND x.grantee <> utilizatori::regrole
                         AND pg_has_role(r.oid, x.grantee, 'MEMBER')) THEN
            -- In the same transaction as the row: a role that cannot be
            -- dropped keeps its row listed.
            EXECUTE format('DROP ROLE %I', p_nume);
        END IF;
    ELSE
        RAISE EXCEPTION 'Actiune necunoscuta: %', p_actiune USING ERRCODE = 'invalid_parameter_value';
    END CASE;
END
$f$;

-- The schema of a company in the list, refused otherwise.
CREATE OR REPLACE FUNCTION public.schema_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF coalesce(p_schema, '') !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Numele schemei firmei nu este valid: "%"', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM public.scheme_salarii WHERE nume = p_schema) THEN
        RAISE EXCEPTION 'Firma cu schema % nu exista', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    RETURN p_schema;
END
$f$;

-- Deletes a company: its schema with everything in it, then its row.
CREATE OR REPLACE FUNCTION public.sterge_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT public.drept_kelbo('firma') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM 1 FROM public.scheme_salarii WHERE nume = public.schema_firma(p_schema) FOR UPDATE;
    EXECUTE format('DROP SCHEMA %I CASCADE', p_schema);
    DELETE FROM public.scheme_salarii WHERE nume = p_schema;
END
$f$;

-- Empties every table of a company, in the caller's transaction: the
-- restore, before it puts the archive's rows back as they were written
-- (leaga_firma makes the references between them again afterwards, as
-- legaturi_firma makes them for what the archive holds). An administrator
-- only.
CREATE OR REPLACE FUNCTION public.goleste_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    tabele text;
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM 1 FROM public.scheme_salarii WHERE nume = public.schema_firma(p_schema) FOR UPDATE;
    SELECT string_agg(format('%I.%I', p_schema, c.relname), ', ' ORDER BY c.relname) INTO tabele
    FROM pg_class c
    WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p');
    IF tabele IS NOT NULL THEN
        EXECUTE 'TRUNCATE TABLE ' || tabele;
    END IF;
    IF to_regclass(quote_ident(p_schema) || '.persoaneretineri') IS NOT NULL THEN
        EXECUTE format('ALTER TABLE %I.persoaneretineri DROP CONSTRAINT IF EXISTS persoaneretineri_idretinere_fkey',
                       p_schema);
    END IF;
END
$f$;

-- Moves a company to a month (the month change, a restore, a takeover), in
-- the caller's transaction. An administrator only; nothing else changes a
-- company's month (luna_prin_functii).
CREATE OR REPLACE FUNCTION public.luna_firma(p_id integer, p_luna integer, p_anul integer) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF p_luna IS NULL OR p_luna NOT BETWEEN 1 AND 12 OR p_anul IS NULL OR p_anul NOT BETWEEN 1900 AND 9999 THEN
        RAISE EXCEPTION 'Luna %/% nu este valida', p_luna, p_anul USING ERRCODE = 'invalid_parameter_value';
    END IF;
    UPDATE public.scheme_salarii SET luna = p_luna, anul = p_anul WHERE id = p_id;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Firma % nu exista', p_id USING ERRCODE = 'no_data_found';
    END IF;
END
$f$;

-- A company's name, number and month change only through the owner's
-- functions (a new company, luna_firma): an administrator who saves the
-- company's data keeps them as they are.
CREATE OR REPLACE FUNCTION public.scheme_salarii_luna_prin_functii()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF (NEW.id, NEW.nume, NEW.luna, NEW.anul) IS DISTINCT FROM (OLD.id, OLD.nume, OLD.luna, OLD.anul)
       AND current_user <> public.grup_kelbo('proprietar')
       AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND rolsuper) THEN
        RAISE EXCEPTION 'Luna, numele si numarul firmei se schimba doar la deschiderea lunii, restaurare sau preluare'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.scheme_salarii', 'luna_prin_functii',
                               'public.scheme_salarii_luna_prin_functii()', '{}',
                               'CREATE OR REPLACE TRIGGER luna_prin_functii BEFORE UPDATE ON public.scheme_salarii '
                               'FOR EACH ROW EXECUTE FUNCTION public.scheme_salarii_luna_prin_functii()');
END
$$;

-- After a restore has put a company's rows back (with the user's own
-- rights: emptied with TRUNCATE, refilled with INSERT), every serial
-- column's sequence goes on after the highest value its table holds.
-- Returns the number of sequences set.
CREATE OR REPLACE FUNCTION public.aliniaza_secvente_firma(p_schema text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    s record;
    maxim bigint;
    n integer := 0;
BEGIN
    IF NOT public.drept_kelbo('firma') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    FOR s IN
        SELECT q.oid::regclass AS secventa, t.oid::regclass AS tabel, a.attname
        FROM pg_class q
        JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = q.oid
                        AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
        JOIN pg_class t ON t.oid = d.refobjid
        JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = d.refobjsubid
        WHERE q.relkind = 'S' AND q.relnamespace = public.schema_firma(p_schema)::regnamespace
        ORDER BY q.relname
    LOOP
        EXECUTE format('SELECT max(%I)::bigint FROM %s', s.attname, s.tabel) INTO maxim;
        IF maxim IS NULL OR maxim < 1 THEN
            PERFORM setval(s.secventa, 1, false);
        ELSE
            PERFORM setval(s.secventa, maxim, true);
        END IF;
        n := n + 1;
    END LOOP;
    RETURN n;
END
$f$;

-- Refused unless the session's user may do what `drept` names
-- (drept_kelbo).
CREATE OR REPLACE FUNCTION public.cere_drept_kelbo(drept text) RETURNS void
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT public.drept_kelbo(drept) THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$f$;

-- The month a company works in, its row locked against a month change or a
-- restore until the caller's transaction ends.
CREATE OR REPLACE FUNCTION public.luna_de_lucru_firma(p_schema text, OUT luna integer, OUT anul integer)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    SELECT s.luna, s.anul INTO luna, anul FROM public.scheme_salarii s
    WHERE s.nume = public.schema_firma(p_schema) FOR KEY SHARE;
END
$f$;

-- An employee removed from the employee card, with every row of his, in the
-- caller's transaction; his meal tickets hang on his month rows. The
-- personnel clerk removes one person at a time and empties no table: this
-- is the only way he deletes a person or a person's rows. A person with a
-- closed month stays: he is in statements and declarations already made.
CREATE OR REPLACE FUNCTION public.sterge_salariat(p_schema text, p_idpers integer) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    f record;
    t text;
    gasit boolean;
    inchise boolean;
BEGIN
    PERFORM public.cere_drept_kelbo('personal');
    f := public.luna_de_lucru_firma(p_schema);
    EXECUTE format('SELECT true FROM %I.personal WHERE id = $1 FOR UPDATE', p_schema) INTO gasit USING p_idpers;
    IF gasit IS NULL THEN
        RAISE EXCEPTION 'Salariatul nu mai exista: a fost sters pe alt calculator' USING ERRCODE = 'no_data_found';
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.salarizare WHERE idpers = $1 AND anul * 12 + luna < $2)',
                   p_schema) INTO inchise USING p_idpers, f.anul * 12 + f.luna;
    IF inchise THEN
        RAISE EXCEPTION 'Salariatul are luni de salarizare incheiate si nu poate fi sters! Mutati-l in sectia '
                        'angajatilor pasivi.' USING ERRCODE = 'restrict_violation';
    END IF;
    EXECUTE format('DELETE FROM %1$I.tichete WHERE idsalarizare IN (SELECT id FROM %1$I.salarizare WHERE idpers = $1)',
                   p_schema) USING p_idpers;
    FOREACH t IN ARRAY ARRAY['salarizare', 'persoaneretineri', 'persoanesporuri', 'coasigurati', 'bazacalcul',
                             'studii', 'perseval', 'conturilabanci', 'responsabili', 'persoane_note',
                             'concediimedicale', 'prezenta', 'justificari', 'acord', 'repartizare_centre',
                             'cumulsialtele', 'personal_decizii', 'personal_acte_aditionale', 'rectificari']
    LOOP
        EXECUTE format('DELETE FROM %I.%I WHERE idpers = $1', p_schema, t) USING p_idpers;
    END LOOP;
    EXECUTE format('DELETE FROM %I.personal WHERE id = $1', p_schema) USING p_idpers;
END
$f$;

-- A transfer between sections sets the computed amounts of the employee's
-- row of the company's month to 0; the personnel clerk, who transfers,
-- writes no other amount of the payroll. Only a person who leaves his
-- section for `p_idsectie` (the transfer moves him in the same transaction)
-- loses them. A workstation still on a month the company has left changes
-- nothing.
DROP FUNCTION IF EXISTS public.transfer_salariat_sume(text, integer, integer, integer);
CREATE OR REPLACE FUNCTION public.transfer_salariat_sume(p_schema text, p_idpers integer, p_luna integer,
                                                         p_anul integer, p_idsectie integer) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    f record;
    n integer;
BEGIN
    PERFORM public.cere_drept_kelbo('personal');
    f := public.luna_de_lucru_firma(p_schema);
    IF (f.luna, f.anul) IS DISTINCT FROM (p_luna, p_anul) THEN
        RAISE EXCEPTION 'Luna de lucru a firmei a fost schimbata pe alt calculator: firma este acum in luna %/%. '
                        'Modificarea nu a fost salvata.', f.luna, f.anul USING ERRCODE = 'serialization_failure';
    END IF;
    EXECUTE format('UPDATE %1$I.salarizare SET salbaza = 0, salbazalucrat = 0, salbrut = 0, tb = 0, salnet = 0, '
                   'venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0, altededuceri = 0 '
                   'WHERE idpers = $1 AND luna = $2 AND anul = $3 AND EXISTS (SELECT 1 FROM %1$I.personal p '
                   'WHERE p.id = $1 AND p.idsectie IS DISTINCT FROM $4)', p_schema)
        USING p_idpers, f.luna, f.anul, p_idsectie;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$f$;

-- Empties the given tables of a company, in the caller's transaction, for a
-- takeover that replaces them. An administrator only: what a clerk's work
-- deletes it deletes row by row.
CREATE OR REPLACE FUNCTION public.goleste_tabele_firma(p_schema text, p_tabele text[]) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t text;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    PERFORM 1 FROM public.scheme_salarii WHERE nume = public.schema_firma(p_schema) FOR UPDATE;
    FOREACH t IN ARRAY coalesce(p_tabele, '{}')
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = p_schema::regnamespace AND c.relname = t
                       AND c.relkind IN ('r', 'p')) THEN
            RAISE EXCEPTION 'Firma nu are tabela "%"', t USING ERRCODE = 'undefined_table';
        END IF;
        EXECUTE format('DELETE FROM %I.%I', p_schema, t);
    END LOOP;
END
$f$;

-- What "Procent vechime" and "Indexare salarii" write for the whole
-- company, worked out by the program, on the given ids: an administrator's.
-- The personnel clerk changes one person's seniority or salary base in the
-- money rights.
--   'vechime'   personal: vechime_aa, vechime_ll of p_id = p_a, p_b
--   'indexare'  salarizare: tarifar, bazaplora of p_id = p_a, p_b
-- Returns the number of rows written.
CREATE OR REPLACE FUNCTION public.valori_firma(p_schema text, p_lucrare text, p_id integer[], p_a bigint[],
                                               p_b bigint[]) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    scriere text;
    n integer;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    scriere := CASE p_lucrare
        WHEN 'vechime' THEN 'UPDATE %I.personal t SET vechime_aa = v.a, vechime_ll = v.b'
        WHEN 'indexare' THEN 'UPDATE %I.salarizare t SET tarifar = v.a, bazaplora = v.b'
    END;
    IF scriere IS NULL THEN
        RAISE EXCEPTION 'Lucrare necunoscuta: %', p_lucrare USING ERRCODE = 'invalid_parameter_value';
    END IF;
    EXECUTE format(scriere || ' FROM unnest($1, $2, $3) AS v(id, a, b) WHERE t.id = v.id', public.schema_firma(p_schema))
        USING p_id, p_a, p_b;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$f$;

-- The first band (in the order they were entered) that holds a person's
-- years gives his line of the seniority allowance `p_spor` in the month; a
-- line another workstation's run wrote is updated, never doubled. Returns
-- the number of lines written.
CREATE OR REPLACE FUNCTION public.spor_vechime_firma(p_schema text, p_luna integer, p_anul integer, p_spor integer)
    RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    n integer;
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    EXECUTE format('INSERT INTO %1$I.persoanesporuri AS l (idpers, luna, anul, idspor, procent, suma) '
                   'SELECT p.id, $1, $2, $3, b.procvech, 0 FROM %1$I.personal p '
                   'CROSS JOIN LATERAL (SELECT t.procvech FROM %1$I.transev t WHERE t.dela <= p.vechime_aa '
                   'AND p.vechime_aa < t.panala ORDER BY t.id LIMIT 1) b '
                   'WHERE b.procvech > 0 '
                   'ON CONFLICT (idpers, luna, anul, idspor) DO UPDATE SET procent = excluded.procent',
                   public.schema_firma(p_schema))
        USING p_luna, p_anul, p_spor;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$f$;

-- The number or text that a company's version function returns, read from
-- its definition ("RETURN n", or an older "select n") rather than by calling
-- it, so that nothing of a company's schema runs with the owner's rights;
-- null when the function is missing or not as the program writes it.
CREATE OR REPLACE FUNCTION public.versiune_firma(p_schema text, p_functie text) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((regexp_match(pg_get_functiondef(p.oid), '\mRETURN ''?([0-9a-f]+)''?(::text)?\s*$'))[1],
                    (regexp_match(p.prosrc, '^\s*select\s+''?([0-9a-f]+)''?(::text)?\s*;?\s*$', 'i'))[1])
    FROM pg_proc p
    WHERE p.oid = to_regprocedure(quote_ident(p_schema) || '.' || quote_ident(p_functie) || '()')
      AND p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql')
$f$;

-- The functions above: owned by the role whose rights they run with, called
-- by the users (the rights check by the owner's functions too), by no one
-- else.
DO $$
DECLARE
    f record;
BEGIN
    FOR f IN SELECT * FROM (VALUES
        ('public.sesiunea(integer)', ':sesiuni', '{:proprietar}'),
        ('public.descrie_sesiune(integer)', ':proprietar', '{}'),
        ('public.tinute_de(regclass[], integer[])', ':proprietar', '{}'),
        ('public.schimba_tabela(regclass[], text)', ':proprietar', '{}'),
        ('public.functie_kelbo(regprocedure, text, text[])', ':proprietar', '{}'),
        ('public.declansator(regclass, text, regprocedure, text[], text)', ':proprietar', '{}'),
        ('public.grup_kelbo(text)', 'kelbo_roluri', '{:utilizatori, :sesiuni, :proprietar}'),
        ('public.baza_kelbo()', 'kelbo_roluri', '{:utilizatori, :proprietar}'),
        ('public.drept_kelbo(text)', 'kelbo_roluri', '{:utilizatori, :proprietar}'),
        ('public.utilizator_aplicatie(text, text, text, boolean, boolean, boolean, boolean)', 'kelbo_roluri',
         '{:utilizatori}'),
        ('public.schema_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.sterge_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.aliniaza_secvente_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.goleste_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.cere_drept_kelbo(text)', ':proprietar', '{}'),
        ('public.luna_de_lucru_firma(text)', ':proprietar', '{}'),
        ('public.sterge_salariat(text, integer)', ':proprietar', '{:utilizatori}'),
        ('public.transfer_salariat_sume(text, integer, integer, integer, integer)', ':proprietar', '{:utilizatori}'),
        ('public.goleste_tabele_firma(text, text[])', ':proprietar', '{:utilizatori}'),
        ('public.valori_firma(text, text, integer[], bigint[], bigint[])', ':proprietar', '{:utilizatori}'),
        ('public.spor_vechime_firma(text, integer, integer, integer)', ':proprietar', '{:utilizatori}'),
        ('public.luna_firma(integer, integer, integer)', ':proprietar', '{:utilizatori}'),
        ('public.drepturi_firma(text)', ':proprietar', '{}'),
        ('public.grupuri_utilizator(text)', 'kelbo_roluri', '{}'),
        ('public.limita_sesiuni(text)', 'kelbo_roluri', '{}'),
        ('public.versiune_firma(text, text)', ':proprietar', '{:utilizatori}'),
        ('public.utilizatori_doar_administratorii()', current_user, '{}'),
        ('public.utilizatori_grupuri()', current_user, '{}'),
        ('public.scheme_salarii_luna_prin_functii()', current_user, '{}')) AS v(functie, proprietar, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, f.proprietar, f.apelanti::text[]);
    END LOOP;
END
$$;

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
--                or lock the company's tables or its row;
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
        FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
        WHERE l.locktype = 'relation' AND l.granted AND l.database = baza
          AND c.relnamespace = schema AND c.relkind IN ('r', 'p')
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
-- name is a table of the company that the work fills, and the user must be
-- one who writes it. The company's upgrade takes its own inside its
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
          OR NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = p_schema::regnamespace
                         AND c.relname = p_lucrare AND c.relkind IN ('r', 'p')
                         AND has_table_privilege(session_user, c.oid, 'INSERT, UPDATE, DELETE')) THEN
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
-- that depends on one of its tables, types or functions, and the prepared
-- transactions that hold one of its tables (or one of the public tables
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
BEGIN
    PERFORM public.cere_drept_kelbo('utilizator');
    IF p_schema !~ '^salarii[0-9]{4,}$' OR schema IS NULL THEN
        RAISE EXCEPTION 'Firma cu schema % nu exista', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    RETURN QUERY
    WITH firma AS (
        SELECT c.oid, 'pg_class'::regclass AS clasa FROM pg_class c WHERE c.relnamespace = schema
        UNION ALL SELECT t.oid, 'pg_type'::regclass FROM pg_type t WHERE t.typnamespace = schema
        UNION ALL SELECT p.oid, 'pg_proc'::regclass FROM pg_proc p WHERE p.pronamespace = schema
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
                        AND (c.relnamespace = schema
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

-- ---- The state of a company's data ------------------------------------------
--
-- A month change, a restore and a takeover replace what the workstations
-- have read of a company. Each takes every table of the company at its
-- start (no write of another workstation gets in until it ends; a restore,
-- which empties them, keeps the readers out too) and moves the company's
-- state in its transaction. A workstation says which state it works on when
-- it chooses the company (the setting kelbo.stare_firma,
-- "schema:state:month/year"), and every write of its session to the
-- company's tables is then refused once the state has moved: a statement
-- trigger on each table asks verifica_stare_firma, so no write of the
-- program can pass it by. A write that comes while such a change runs waits
-- for it on the tables; when the change is rolled back nothing moved and
-- the write goes through.
--
-- The setting is a statement of intent that any session may set: what it
-- guards against is a workstation working on what it read before the change
-- (a stale session), not a clerk who means harm, who could write the same
-- rows through the program after choosing the company again anyway. The
-- state itself is changed only by the owner's functions below. A session
-- that names no state of a company (the server's own scripts, tools) waits
-- for a change under way as any write does and then writes into what there
-- is.

CREATE TABLE IF NOT EXISTS public.stare_firme (
    nume varchar(40) PRIMARY KEY REFERENCES public.scheme_salarii (nume) ON DELETE CASCADE ON UPDATE CASCADE,
    stare bigint NOT NULL DEFAULT 0
);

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
-- transaction: the company's row and every table of the company taken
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
    LOOP
        BEGIN
            SELECT coalesce(s.luna, 0), coalesce(s.anul, 0) INTO luna, anul
            FROM public.scheme_salarii s WHERE s.nume = p_schema FOR UPDATE NOWAIT;
            FOR t IN
                SELECT c.relname FROM pg_class c
                WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p')
                ORDER BY c.relname
            LOOP
                EXECUTE format('LOCK TABLE %I.%I IN %s MODE NOWAIT', p_schema, t.relname,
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

-- The check on every table of a company (a new one, an upgraded one, those
-- of an older version below). Run with the owner's rights, on a schema the
-- caller has found to be a company's.
CREATE OR REPLACE FUNCTION public.paza_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT c.relname FROM pg_class c
        WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p')
    LOOP
        PERFORM public.declansator_firma(p_schema, t.relname, 'kelbo_stare_firma',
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

-- The references of the company of `p_schema` made again after a restore
-- has put its rows back (goleste_firma let go of them for the load), in
-- the caller's transaction; what the restore's administrator is told of
-- the archive's lines that name a deduction it does not hold (null when
-- none does). An administrator only.
CREATE OR REPLACE FUNCTION public.leaga_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM public.cere_drept_kelbo('administrare');
    RETURN public.legaturi_firma(public.schema_firma(p_schema));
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
        ('public.paza_stare_firma()', '{}'),
        ('public.paza_firma(text)', '{}'),
        ('public.scrie_fara_paza(text)', '{:utilizatori}'),
        ('public.paza_catalog_firma()', '{}'),
        ('public.paza_cheie_firma()', '{}'),
        ('public.paza_luna_firma()', '{}'),
        ('public.legaturi_firma(text)', '{}'),
        ('public.leaga_firma(text)', '{:utilizatori}'),
        ('public.paza_date_firma(text)', '{}'),
        ('public.declansator_firma(text, text, text, text, text, text, text[], text)', '{}'),
        ('public.usi_straine()', '{:utilizatori}')) AS v(functie, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, ':proprietar', f.apelanti::text[]);
    END LOOP;
    FOR f IN SELECT nspname FROM pg_namespace WHERE nspname ~ '^salarii[0-9]{4,}$'
    LOOP
        PERFORM public.paza_firma(f.nspname);
    END LOOP;
    -- The trigger functions of the companies and of the public schema,
    -- those above and any other: none is run by a login.
    FOR f IN
        SELECT p.oid::regprocedure AS functie, p.proowner::regrole::text AS proprietar
        FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE p.prorettype = 'trigger'::regtype AND (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
    LOOP
        PERFORM public.functie_kelbo(f.functie, f.proprietar, '{}');
    END LOOP;
END
$$;

COMMIT;
