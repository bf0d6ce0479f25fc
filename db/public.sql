-- The public schema: the companies, the users and the nationwide
-- catalogues. Every statement may run again on a database that has them.

CREATE SEQUENCE IF NOT EXISTS public.scheme_salarii_id_seq;
CREATE SEQUENCE IF NOT EXISTS public.scheme_id_seq;

CREATE TABLE IF NOT EXISTS public.scheme_salarii (
    id integer PRIMARY KEY,
    nume varchar(40) NOT NULL UNIQUE,
    numefirma text,
    cui text,
    luna integer,
    anul integer,
    ziualichidarii integer,
    lichidareainluna boolean,
    sector integer,
    versiune_major integer DEFAULT 0,
    versiune_minor integer DEFAULT 0,
    versiune_text text DEFAULT ''
);

CREATE TABLE IF NOT EXISTS public.utilizatori (
    id serial PRIMARY KEY,
    nume text NOT NULL UNIQUE,
    administrare boolean DEFAULT false,
    salarizare boolean DEFAULT false,
    personal boolean DEFAULT false,
    guest boolean DEFAULT false
);
