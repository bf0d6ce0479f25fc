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
