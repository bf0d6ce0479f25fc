-- The public tables, as tabele_publice.sql makes them (the text
-- public.script_tabele_publice() holds); then what an older table lacks.
DO $$
BEGIN
    EXECUTE replace(public.script_tabele_publice(), ':schema', 'public');
END
$$;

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

-- The first administrator's role, which an older table lacks.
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
    -- Its own roles already: the two functions are made anew as the program
    -- writes them (an owner of an older release may have altered what they
    -- run with), unless their users' group lets its users into another
    -- database too, which no database's own group does: then they were
    -- another's, and this one gets roles of its own.
    IF NOT veche THEN
        IF public.baza_kelbo() = baza THEN
            prefix := left(public.grup_kelbo(''), -1);
            IF EXISTS (SELECT 1 FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) x
                       JOIN pg_roles r ON r.oid = x.grantee
                       WHERE d.oid <> baza AND r.rolname = prefix || '_utilizatori') THEN
                prefix := NULL;
            END IF;
        END IF;
    END IF;
    IF prefix IS NULL THEN
        nume := left(regexp_replace(lower(current_database()), '[^a-z0-9_]', '_', 'g'), 40);
        prefix := 'kelbo_' || nume;
        WHILE EXISTS (SELECT 1 FROM pg_roles r
                      WHERE r.rolname IN (prefix || '_utilizatori', prefix || '_administrare', prefix || '_salarizare',
                                          prefix || '_personal', prefix || '_proprietar', prefix || '_sesiuni')) LOOP
            n := n + 1;
            prefix := 'kelbo_' || nume || '_' || n;
        END LOOP;
    END IF;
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


