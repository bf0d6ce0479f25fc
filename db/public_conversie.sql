DROP FUNCTION IF EXISTS public.pregateste_functionar(text, text, boolean);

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
        WHERE (d.defaclrole IN (SELECT rol FROM pg_temp.roluri_comune)
               OR d.defaclrole IN (SELECT oid FROM pg_roles
                                WHERE rolname IN ('kelbo_roluri', 'kelbo_clerks', current_user,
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
    -- No role but this database's owner makes anything here by the program
    -- (the roles the older releases share, the owner of the database this
    -- one was copied from): their entries go altogether (each as the server
    -- would have it without one), so that nothing of this database holds
    -- them.
    FOR o IN
        SELECT d.defaclrole::regrole AS rol, n.nspname, d.defaclobjtype
        FROM pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace
        WHERE d.defaclrole IN (SELECT r.oid FROM pg_roles r WHERE NOT r.rolsuper AND NOT r.rolcanlogin
                               AND r.rolname <> public.grup_kelbo('proprietar'))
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

-- Objects of older versions in schema `p_schema` (the public schema, or a
-- company's), owned by the group, by the owner all the older databases of
-- the server shared, kelbo_owner, or by whoever made them, go to this
-- database's owner; what users could plant in them goes: nobody else
-- creates in the schema, adds a trigger to or references its tables, and
-- what an older version or a hand on the server gave on them to everybody
-- (PUBLIC) or to single logins is taken back, with whatever those passed
-- on, so that a login has only what its work's group is given. The owner,
-- the groups and the role manager keep theirs; none of them passes a right
-- on. What the server's administrator made there stays as he made it.
CREATE OR REPLACE FUNCTION pg_temp.conversie_schema(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    roluri CONSTANT text := 'kelbo_roluri';
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    lucru_conversie CONSTANT text[] := ARRAY[public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                                             public.grup_kelbo('personal')];
    sch CONSTANT oid := p_schema::regnamespace;
    publica CONSTANT boolean := p_schema = 'public';
    o record;
BEGIN
    IF NOT publica AND (SELECT n.nspowner <> proprietar::regrole FROM pg_namespace n WHERE n.oid = sch) THEN
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', p_schema, proprietar);
    END IF;
    -- Tables, views and free-standing sequences; indexes and the sequences
    -- of serial columns follow their tables.
    FOR o IN
        SELECT c.oid::regclass AS nume, c.relkind
        FROM pg_class c
        WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
          AND c.relowner <> proprietar::regrole
          AND c.oid NOT IN (SELECT t FROM pg_temp.tabele_superuserului() t)
          AND c.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                            AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i')
                                                     AND d.refclassid = 'pg_class'::regclass)))
        ORDER BY c.relkind = 'S'
    LOOP
        PERFORM public.schimba_tabela(ARRAY[o.nume],
                                      format('ALTER %s %s OWNER TO %I', pg_temp.fel_relatie(o.relkind), o.nume,
                                             proprietar));
    END LOOP;
    -- Functions: in the public schema, but the role manager's, the
    -- sessions role's and a superuser's.
    FOR o IN
        SELECT p.oid::regprocedure AS nume, p.prokind
        FROM pg_proc p
        WHERE p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc'))
          AND (NOT publica OR NOT (SELECT rolsuper OR rolname IN (roluri, sesiuni) FROM pg_roles WHERE oid = p.proowner))
          AND p.proowner <> proprietar::regrole AND p.prokind IN ('f', 'p', 'a')
          AND p.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                          AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END,
                       o.nume, proprietar);
    END LOOP;
    FOR o IN
        SELECT t.oid::regtype AS nume, t.typtype
        FROM pg_type t
        WHERE NOT publica AND t.typnamespace = sch AND t.typowner <> proprietar::regrole
          AND t.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
          AND (t.typtype IN ('e', 'd', 'r')
               OR (t.typtype = 'c' AND (SELECT relkind FROM pg_class WHERE oid = t.typrelid) = 'c'))
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, o.nume,
                       proprietar);
    END LOOP;

    -- Nobody else creates in the schema, and nobody may add a trigger to
    -- or reference its tables.
    FOR o IN
        SELECT a.grantee
        FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a
        WHERE n.oid = sch AND a.privilege_type = 'CREATE'
          AND a.grantee <> n.nspowner AND NOT coalesce((SELECT rolsuper FROM pg_roles WHERE oid = a.grantee), false)
    LOOP
        EXECUTE format('REVOKE CREATE ON SCHEMA %I FROM %s', p_schema,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    FOR o IN
        SELECT DISTINCT c.oid::regclass AS tabel, a.grantee
        FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a
        WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class'))
          AND a.privilege_type IN ('TRIGGER', 'REFERENCES') AND a.grantee <> c.relowner
          AND c.oid NOT IN (SELECT x.obiect FROM pg_temp.ale_administratorului x)
    LOOP
        EXECUTE format('REVOKE TRIGGER, REFERENCES ON %s FROM %s', o.tabel,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;

    -- Rights given to everybody or to single logins on the schema, its
    -- tables, sequences and functions.
    FOR o IN
        WITH obiecte AS (
            SELECT CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END AS fel, c.oid::regclass::text AS nume,
                   c.relowner AS posesor, c.relacl AS acl
            FROM pg_class c
            WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
              AND c.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
            UNION ALL
            SELECT DISTINCT 'TABLE', c.oid::regclass::text, c.relowner, a.attacl
            FROM pg_class c
            JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND a.attacl IS NOT NULL
            WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
              AND c.oid NOT IN (SELECT x.obiect FROM pg_temp.ale_administratorului x)
            UNION ALL
            SELECT 'SCHEMA', quote_ident(n.nspname), n.nspowner, coalesce(n.nspacl, acldefault('n', n.nspowner))
            FROM pg_namespace n WHERE n.oid = sch AND NOT publica
            UNION ALL
            SELECT 'ROUTINE', p.oid::regprocedure::text, p.proowner, coalesce(p.proacl, acldefault('f', p.proowner))
            FROM pg_proc p
            WHERE p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc')) AND p.prokind IN ('f', 'p')
              AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                              AND d.deptype = 'e')
              AND p.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a)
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
END
$f$;

-- The rights of the work on company `p_schema`: its schema and functions
-- are the users' to use, its tables what each work writes
-- (public.drepturi_firma).
CREATE OR REPLACE FUNCTION pg_temp.drepturi_conversie(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_schema, public.grup_kelbo('utilizatori'));
    PERFORM pg_temp.pe_toate('GRANT EXECUTE', 'ROUTINES', p_schema, format('TO %I', public.grup_kelbo('utilizatori')));
    PERFORM public.drepturi_firma(p_schema);
END
$f$;

-- The public schema converted as the companies are (each of them in a
-- transaction of its own, public_firme_pe_rand.sql: pg_temp.conversie_schema
-- and pg_temp.drepturi_conversie); the database's own doors and rights.
DO $$
DECLARE
    grup CONSTANT text := 'kelbo_clerks';
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
    roluri CONSTANT text := 'kelbo_roluri';
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    lucru_conversie CONSTANT text[] := ARRAY[public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                                             public.grup_kelbo('personal')];
    o record;
BEGIN
    -- One script of the server at a time (the roles' block says why).
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    PERFORM pg_temp.conversie_schema('public');
    -- Nobody else creates in the database.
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
    -- The rights table is changed only through its function; what only
    -- this script writes, by nobody else.
    FOR o IN
        SELECT DISTINCT c.oid::regclass AS tabel, a.grantee
        FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a
        WHERE c.oid IN (SELECT t FROM pg_temp.tabele_superuserului() t) AND a.grantee <> c.relowner
          AND a.privilege_type IN ('INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'TRIGGER', 'REFERENCES')
          AND NOT coalesce((SELECT rolsuper FROM pg_roles WHERE oid = a.grantee), false)
    LOOP
        EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE, TRIGGER, REFERENCES ON %s FROM %s', o.tabel,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
    FOR o IN
        SELECT DISTINCT c.oid::regclass AS tabel, a.attname, x.grantee
        FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0
        CROSS JOIN LATERAL aclexplode(a.attacl) x
        WHERE c.oid IN (SELECT t FROM pg_temp.tabele_superuserului() t) AND x.grantee <> c.relowner
          AND x.privilege_type IN ('INSERT', 'UPDATE', 'REFERENCES')
          AND NOT coalesce((SELECT rolsuper FROM pg_roles WHERE oid = x.grantee), false)
    LOOP
        EXECUTE format('REVOKE INSERT (%I), UPDATE (%I), REFERENCES (%I) ON %s FROM %s', o.attname, o.attname,
                       o.attname, o.tabel, CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;

    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE EXECUTE ON ROUTINES FROM PUBLIC', proprietar);
    -- The groups' rights on the public tables are given afresh below.
    PERFORM pg_temp.pe_toate('REVOKE ALL', 'TABLES', 'public',
                             format('FROM %I, %I, %s', grup, utilizatori,
                                    (SELECT string_agg(quote_ident(l), ', ') FROM unnest(lucru_conversie) AS l)));
    PERFORM pg_temp.pe_toate('REVOKE ALL', 'SEQUENCES', 'public',
                             format('FROM %I, %I, %s', grup, utilizatori,
                                    (SELECT string_agg(quote_ident(l), ', ') FROM unnest(lucru_conversie) AS l)));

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
    -- Nor do the users of another database (the one this was copied from)
    -- use the public schema by a right of their own.
    FOR o IN
        SELECT DISTINCT a.grantee
        FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a
        WHERE n.nspname = 'public' AND a.grantee NOT IN (0, n.nspowner, utilizatori::regrole)
          AND NOT coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = a.grantee), false)
    LOOP
        EXECUTE format('REVOKE ALL ON SCHEMA public FROM %s', o.grantee::regrole);
    END LOOP;
    -- Everybody reads; what changes rows is given by the work below (the
    -- companies' rights, each with its conversion: pg_temp.drepturi_conversie).
    PERFORM pg_temp.pe_toate('GRANT SELECT', 'TABLES', 'public', format('TO %I', utilizatori));
    PERFORM pg_temp.pe_toate('GRANT SELECT', 'SEQUENCES', 'public', format('TO %I', utilizatori));
    -- The nationwide lists: the administrators'; the calendar also the
    -- payroll clerks' (holidays and working days are payroll work).
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.zilelucratoare, public.caen, public.cor, '
                   'public.coduriboli, public.trezorerii, public.sarbatori, public.scheme_contabilitate TO %I',
                   lucru_conversie[1]);
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.zilelucratoare, public.sarbatori TO %I', lucru_conversie[2]);
    PERFORM pg_temp.pe_toate('GRANT USAGE, SELECT', 'SEQUENCES', 'public',
                             format('TO %I, %I', lucru_conversie[1], lucru_conversie[2]));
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
    -- What this script alone writes: a superuser's, so that no login who
    -- could act as the database's owner writes what the next run trusts.
    FOR o IN
        SELECT c.oid::regclass AS tabel FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner
        WHERE c.oid IN (to_regclass('public.masuratori'), to_regclass('public.firme_neconvertite')) AND NOT r.rolsuper
    LOOP
        PERFORM public.schimba_tabela(ARRAY[o.tabel], format('ALTER TABLE %s OWNER TO CURRENT_USER', o.tabel));
    END LOOP;
    -- The owner's functions read which companies are not converted yet
    -- (public.schema_firma), as the users do.
    EXECUTE format('GRANT SELECT ON public.firme_neconvertite TO %I', proprietar);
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

