-- The public schema: the companies, the users and the nationwide
-- catalogues. Every statement may run again on a database that has them, also
-- on one made by an older version of this file (missing columns are added).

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

ALTER TABLE public.scheme_salarii
    ADD COLUMN IF NOT EXISTS prefix integer,
    ADD COLUMN IF NOT EXISTS sufix integer,
    ADD COLUMN IF NOT EXISTS coditm varchar(20),
    ADD COLUMN IF NOT EXISTS registrucomertului text,
    ADD COLUMN IF NOT EXISTS judet text,
    ADD COLUMN IF NOT EXISTS codtara varchar(3),
    ADD COLUMN IF NOT EXISTS localitate text,
    ADD COLUMN IF NOT EXISTS codpostal text,
    ADD COLUMN IF NOT EXISTS strada text,
    ADD COLUMN IF NOT EXISTS nr text,
    ADD COLUMN IF NOT EXISTS bloc text,
    ADD COLUMN IF NOT EXISTS scara text,
    ADD COLUMN IF NOT EXISTS etaj text,
    ADD COLUMN IF NOT EXISTS apartament text,
    ADD COLUMN IF NOT EXISTS telefon text,
    ADD COLUMN IF NOT EXISTS email text,
    ADD COLUMN IF NOT EXISTS directorgeneral text,
    ADD COLUMN IF NOT EXISTS contabilsef text,
    ADD COLUMN IF NOT EXISTS b1 text,
    ADD COLUMN IF NOT EXISTS f1 text,
    ADD COLUMN IF NOT EXISTS c1 text,
    ADD COLUMN IF NOT EXISTS b2 text,
    ADD COLUMN IF NOT EXISTS f2 text,
    ADD COLUMN IF NOT EXISTS c2 text,
    ADD COLUMN IF NOT EXISTS b3 text,
    ADD COLUMN IF NOT EXISTS f3 text,
    ADD COLUMN IF NOT EXISTS c3 text;

-- Rights of the database roles that use the program. A role without a row
-- counts as an administrator.
CREATE TABLE IF NOT EXISTS public.utilizatori (
    id serial PRIMARY KEY,
    nume text NOT NULL UNIQUE,
    administrare boolean DEFAULT false,
    salarizare boolean DEFAULT false,
    personal boolean DEFAULT false,
    guest boolean DEFAULT false
);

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

CREATE INDEX IF NOT EXISTS zilelucratoare_luna_anul_idx ON public.zilelucratoare (luna, anul);

-- The users of the program on the server. Every user is a login role in the
-- group kelbo_clerks, which owns the companies' schemas and the public
-- tables, so any user works on any company and nobody needs to be a
-- superuser; administrators also get CREATEROLE, to manage the others. The
-- program makes a role a clerk through pregateste_functionar. The rights
-- table stays with the superuser: clerks read it, and only roles with
-- CREATEROLE may change it, so nobody grants himself administrare.
--
-- Only a superuser sets this up; run by anyone else it changes nothing.
-- Objects made by older versions (owned by whoever made them) are handed to
-- the group, and the users they made as superusers become clerks.
DO $$
DECLARE
    grup CONSTANT text := 'kelbo_clerks';
    grup_oid oid;
    o record;
BEGIN
    IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        RETURN;
    END IF;
    CREATE OR REPLACE FUNCTION public.pregateste_functionar(rol text, grup text, administrare boolean)
        RETURNS void
        LANGUAGE plpgsql
        SET search_path = pg_catalog, pg_temp
    AS $f$
    DECLARE
        r record;
        membru boolean;
        admin_grup boolean;
    BEGIN
        SELECT oid, rolsuper, rolcreaterole INTO r FROM pg_catalog.pg_roles WHERE rolname = rol;
        -- A row whose role is gone has nothing to align; a superuser is no clerk.
        IF NOT FOUND OR r.rolsuper OR rol = grup THEN
            RETURN;
        END IF;
        SELECT count(*) > 0, coalesce(bool_or(m.admin_option), false) INTO membru, admin_grup
            FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
            WHERE g.rolname = grup AND m.member = r.oid;
        -- Administrators add clerks to the group, which needs its admin option.
        IF administrare AND NOT admin_grup THEN
            EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION', grup, rol);
        ELSIF NOT membru THEN
            EXECUTE format('GRANT %I TO %I', grup, rol);
        ELSIF admin_grup AND NOT administrare THEN
            EXECUTE format('REVOKE ADMIN OPTION FOR %I FROM %I', grup, rol);
        END IF;
        IF r.rolcreaterole IS DISTINCT FROM administrare THEN
            EXECUTE format('ALTER ROLE %I %s', rol, CASE WHEN administrare THEN 'CREATEROLE' ELSE 'NOCREATEROLE' END);
        END IF;
        -- The clerk's sessions act as the group, so whatever he creates belongs
        -- to the group and stays usable by the others.
        IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_db_role_setting
                       WHERE setrole = r.oid AND setdatabase = 0 AND ('role=' || grup) = ANY (setconfig)) THEN
            EXECUTE format('ALTER ROLE %I SET role = %L', rol, grup);
        END IF;
    END
    $f$;

    CREATE OR REPLACE FUNCTION public.utilizatori_doar_administratorii()
        RETURNS trigger
        LANGUAGE plpgsql
        SET search_path = pg_catalog, pg_temp
    AS $f$
    BEGIN
        -- pg_temp comes last and the catalog is named: a temporary table of the
        -- caller cannot stand in for it.
        IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole)) THEN
            RAISE EXCEPTION 'Doar administratorii pot modifica drepturile utilizatorilor'
                USING ERRCODE = 'insufficient_privilege';
        END IF;
        RETURN coalesce(NEW, OLD);
    END
    $f$;

    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = grup) THEN
        BEGIN
            EXECUTE format('CREATE ROLE %I NOLOGIN', grup);
        EXCEPTION WHEN duplicate_object THEN
            NULL;  -- made meanwhile by another session
        END;
    END IF;
    SELECT oid INTO grup_oid FROM pg_roles WHERE rolname = grup;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE oid = grup_oid
               AND (rolcanlogin OR rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls)) THEN
        EXECUTE format('ALTER ROLE %I NOLOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS', grup);
    END IF;
    -- Users made by older versions were superusers; before the rights
    -- table is looked at, so that it does not stay with one of them.
    FOR o IN
        SELECT r.rolname, r.rolsuper, coalesce(u.administrare, false) AS administrare
        FROM public.utilizatori u JOIN pg_roles r ON r.rolname = u.nume
        WHERE r.oid <> 10 AND r.rolname <> current_user AND r.oid <> grup_oid
    LOOP
        IF o.rolsuper THEN
            EXECUTE format('ALTER ROLE %I NOSUPERUSER', o.rolname);
        END IF;
        PERFORM public.pregateste_functionar(o.rolname, grup, o.administrare);
    END LOOP;
    -- New companies are new schemas.
    EXECUTE format('GRANT CREATE, TEMPORARY ON DATABASE %I TO %I', current_database(), grup);
    EXECUTE format('GRANT USAGE, CREATE ON SCHEMA public TO %I', grup);

    -- The rights table: owned by a superuser, read by all, changed through
    -- the trigger's check.
    IF (SELECT NOT r.rolsuper FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner
        WHERE c.oid = 'public.utilizatori'::regclass) THEN
        ALTER TABLE public.utilizatori OWNER TO CURRENT_USER;
    END IF;
    EXECUTE format('REVOKE ALL ON public.utilizatori FROM %I', grup);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON public.utilizatori TO %I', grup);
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %I', pg_get_serial_sequence('public.utilizatori', 'id'), grup);
    CREATE OR REPLACE TRIGGER doar_administratorii BEFORE INSERT OR UPDATE OR DELETE ON public.utilizatori
        FOR EACH ROW EXECUTE FUNCTION public.utilizatori_doar_administratorii();

    -- Tables, views and free-standing sequences of the public schema and of
    -- the companies; indexes and the sequences of serial columns follow
    -- their tables.
    FOR o IN
        SELECT c.oid::regclass AS nume, c.relkind
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE (n.nspname = 'public' OR n.nspname ~ '^salarii[0-9]{4,}$')
          AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
          AND c.relowner <> grup_oid
          AND c.oid <> 'public.utilizatori'::regclass
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                            AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i')
                                                     AND d.refclassid = 'pg_class'::regclass)))
        ORDER BY c.relkind = 'S'
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I',
                       CASE o.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                      WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END,
                       o.nume, grup);
    END LOOP;
    -- Functions of the companies (the public ones stay with the superuser).
    FOR o IN
        SELECT p.oid::regprocedure AS nume, p.prokind
        FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE n.nspname ~ '^salarii[0-9]{4,}$' AND p.proowner <> grup_oid AND p.prokind IN ('f', 'p', 'a')
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END, o.nume, grup);
    END LOOP;
    -- Free-standing types of the companies.
    FOR o IN
        SELECT t.oid::regtype AS nume, t.typtype
        FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
        WHERE n.nspname ~ '^salarii[0-9]{4,}$' AND t.typowner <> grup_oid
          AND (t.typtype IN ('e', 'd', 'r')
               OR (t.typtype = 'c' AND (SELECT relkind FROM pg_class WHERE oid = t.typrelid) = 'c'))
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, o.nume, grup);
    END LOOP;
    FOR o IN
        SELECT nspname FROM pg_namespace WHERE nspname ~ '^salarii[0-9]{4,}$' AND nspowner <> grup_oid
    LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', o.nspname, grup);
    END LOOP;
END
$$;
