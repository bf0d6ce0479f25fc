-- The public tables as this release makes them, ":schema" standing for the
-- schema: the public schema's script makes them there (public_tabele.sql),
-- and each run makes them once more, in a schema of its own, as the measure
-- of what the program's tables hold in a database made by an older release
-- (public_curatare.sql). Statements that run again on a table already made
-- change nothing.

CREATE SEQUENCE IF NOT EXISTS :schema.scheme_salarii_id_seq;
-- Only read by the program as a harmless placeholder statement.
CREATE SEQUENCE IF NOT EXISTS :schema.scheme_id_seq;

-- One row per company; nume is the name of the company's schema. The program
-- gives id itself, from scheme_salarii_id_seq, as the number in that name.
CREATE TABLE IF NOT EXISTS :schema.scheme_salarii (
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

-- Rights of the database roles that use the program: a login is a user of
-- this database exactly when it has a row here, or is its first
-- administrator (primul_administrator).
CREATE TABLE IF NOT EXISTS :schema.utilizatori (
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
CREATE TABLE IF NOT EXISTS :schema.primul_administrator (
    unic boolean PRIMARY KEY DEFAULT true CHECK (unic),
    nume text NOT NULL,
    rol oid
);

-- Working days of every month, shared by all companies.
CREATE TABLE IF NOT EXISTS :schema.zilelucratoare (
    id serial PRIMARY KEY,
    luna integer,
    anul integer,
    zilelucratoare integer
);

-- CAEN activity codes; tarif is the work-accident fund rate of the activity,
-- in percent.
CREATE TABLE IF NOT EXISTS :schema.caen (
    id serial PRIMARY KEY,
    caen text,
    descriere text,
    tarif numeric(7,3)
);

-- Occupation codes (COR). cod is a number: screens look it up both with and
-- without quotes around the employee's text code.
CREATE TABLE IF NOT EXISTS :schema.cor (
    id serial PRIMARY KEY,
    cod integer,
    denumire text
);

-- Disease codes of medical leave; tip is true for medico-surgical
-- emergencies, false for infectious diseases.
CREATE TABLE IF NOT EXISTS :schema.coduriboli (
    id serial PRIMARY KEY,
    cod text,
    denumire text,
    tip boolean
);

-- State treasury offices; cod has at most three digits.
CREATE TABLE IF NOT EXISTS :schema.trezorerii (
    id serial PRIMARY KEY,
    cod integer,
    denumire text
);

-- The calendar of legal holidays, shared by all companies. Outside the
-- holidays screen it holds the holidays and the weekend days of the months
-- shown there; sarbatoare is true for a legal holiday.
CREATE TABLE IF NOT EXISTS :schema.sarbatori (
    data date PRIMARY KEY,
    sarbatoare boolean
);

-- Accounting schemas that a company may be linked to; the accounting program
-- fills it.
CREATE TABLE IF NOT EXISTS :schema.scheme_contabilitate (
    id serial PRIMARY KEY,
    nume text
);

DO $$
BEGIN
    IF to_regclass(':schema.zilelucratoare_luna_anul_idx') IS NULL THEN
        CREATE INDEX zilelucratoare_luna_anul_idx ON :schema.zilelucratoare (luna, anul);
    END IF;
END
$$;

-- The state of each company's data, which a month change, a restore or a
-- takeover moves on (public.sql).
CREATE TABLE IF NOT EXISTS :schema.stare_firme (
    nume varchar(40) PRIMARY KEY REFERENCES :schema.scheme_salarii (nume) ON DELETE CASCADE ON UPDATE CASCADE,
    stare bigint NOT NULL DEFAULT 0
);

-- What the public schema's script found each of the program's schemas to
-- be at the end of its last run (a digest of its catalogue), and what it
-- left undone there to try again: a schema still so is not measured again
-- at the next run (public_curatare.sql). A superuser's, written by that
-- script alone, which a superuser runs.
CREATE TABLE IF NOT EXISTS :schema.masuratori (
    schema text PRIMARY KEY,
    amprenta text NOT NULL,
    de_reincercat jsonb
);

-- The companies of a database of an older release that this release's
-- script has not converted yet (it converts them one at a time, after the
-- rest of the database), with why the last try failed: the program opens
-- none of them until then. Each is its schema as the catalogue knows it
-- (its OID), which stays with it whatever a row of scheme_salarii says or
-- whatever it is called, and nothing follows a table another role writes.
-- A superuser's, written by that script alone.
CREATE TABLE IF NOT EXISTS :schema.firme_neconvertite (
    schema oid PRIMARY KEY,
    cauza text
);
