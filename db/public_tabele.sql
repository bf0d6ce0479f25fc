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

