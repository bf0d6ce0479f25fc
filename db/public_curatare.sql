
-- ---- What of the database the program did not make ----------------------
--
-- A database made by an older release of the program (or converted by one,
-- or copied from one) may hold code that its logins planted while they
-- could act as the owner those releases shared: an operator in a company's
-- schema that stands in for the server's own, an index expression, a column
-- default or a check that calls a function of theirs, a view under the name
-- of a public table, a type, a cast, an extension... Any of them would run
-- in the session of whoever reads or writes those tables afterwards (an
-- administrator, this script, the server's ANALYZE). They may also have
-- changed the shape of the program's tables (a column narrowed, a key
-- dropped, a table made unlogged), which the program's saves rely on. So
-- before anything of this script touches a table, the database is measured
-- against what this release makes: its public tables as tabele_publice.sql
-- makes them, and a company as the company scripts make it, each made once
-- more in a schema of their own for this run.
--
-- The script removes code, never a row:
-- - every table of the program ends in exactly the shape this release
--   makes it (columns with their types, lengths, NOT NULL and defaults,
--   keys and indexes, persistence, storage options, its sequences), with
--   its rows; where the rows cannot take that shape (two rows under one
--   key, a value too long, an empty value NOT NULL refuses), they stay as
--   they are and the run names the table, the rows and what the
--   administrator does, and goes on;
-- - what holds rows and is not the program's (a table, a column of a
--   program's table, a schema's tables, a large object) stays where it is
--   when the server's administrator made it, and is otherwise set aside
--   with every row in the schema kelbo_deoparte, which only the server's
--   superusers reach, each named with where it went and how to take it
--   back; what runs code in it is removed first;
-- - of the code, only what the program makes stays, as it makes it, and
--   what the server's administrator made himself (owned by a superuser)
--   unless it runs a login's code; every other piece is removed and named.
-- A database that is this release's already was measured by its last run:
-- a schema whose catalogue is still the one that run recorded
-- (public.masuratori, written at the script's end by a superuser, the
-- only one who can write it there) is not measured again; one that
-- changed since (an upgrade step, a new company, an older release's script
-- run in it, anybody's hand) is.

-- What the rest of the script leaves as the server's administrator made
-- it; the schemas where this run left something undone; the companies;
-- this release's measure; the calculation functions of the measure of a
-- company; the roles whose code is the program's (in a database of this
-- release, its owner, its sessions role and the role manager, which no
-- login acts as; none in a database of an older release, whose logins
-- could act as the owner it shared). They last the session: the script's
-- last transaction (functii_firma.sql.in) records what it measured.
CREATE TEMPORARY TABLE IF NOT EXISTS ale_administratorului (obiect oid PRIMARY KEY);
CREATE TEMPORARY TABLE IF NOT EXISTS firme (schema text PRIMARY KEY);
-- The companies the last run left as they are now (pg_temp.amprente):
-- the rest of the script has nothing to give them again.
CREATE TEMPORARY TABLE IF NOT EXISTS firme_neschimbate (schema text PRIMARY KEY);
-- The digests of the program's schemas when the script began.
CREATE TEMPORARY TABLE IF NOT EXISTS amprente_inceput (schema text PRIMARY KEY, amprenta text);
-- This release's script, this database's roles when the run began,
-- whether the database was this release's then (pg_temp.convertita), and
-- whether the record of the companies not converted yet is one nobody but
-- a superuser could write.
DROP TABLE IF EXISTS pg_temp.curatare_versiune;
CREATE TEMPORARY TABLE curatare_versiune (versiune text, roluri text, convertita boolean,
                                          inchise_sigure boolean NOT NULL DEFAULT true);
CREATE TEMPORARY TABLE IF NOT EXISTS functii_calcul (functie oid PRIMARY KEY);
CREATE TEMPORARY TABLE IF NOT EXISTS posesori_program (rol oid PRIMARY KEY);
-- The companies converted after the rest, each in a transaction of its own
-- (public_firme_pe_rand.sql): those whose catalogue is measured, and those
-- given their rights again; and the schema of the measure of a company,
-- which lasts until the last of them is done.
CREATE TEMPORARY TABLE IF NOT EXISTS de_convertit (schema text PRIMARY KEY, masurat boolean NOT NULL);
-- Of them, those converted by this run; and the rights the first of them
-- was given, which a company that has them already is not given again.
CREATE TEMPORARY TABLE IF NOT EXISTS convertite (schema text PRIMARY KEY);
DROP TABLE IF EXISTS pg_temp.drepturi_model;
CREATE TEMPORARY TABLE drepturi_model (nume text PRIMARY KEY, semnatura text);
CREATE TEMPORARY TABLE IF NOT EXISTS masura (firma text);
-- What the run says of what it changed, said once the work it speaks of
-- stands (pg_temp.spune): a company's conversion that is given up takes
-- back its words with its work.
CREATE TEMPORARY TABLE IF NOT EXISTS de_spus (n bigserial PRIMARY KEY, text text NOT NULL);
-- The descriptions of the measure's tables, and its functions, read once a
-- run.
CREATE TEMPORARY TABLE IF NOT EXISTS masura_descrisa (masura text NOT NULL, relname name, descriere text);
CREATE TEMPORARY TABLE IF NOT EXISTS masura_functii (masura text NOT NULL, functie oid, proname name, semnatura text,
                                                     definitie text, de_calcul boolean);
-- The program's tables and sequences a company lacked, made by this run
-- (what is made of them goes unsaid: nothing of the company was there);
-- and, of a company's tables brought back into it (pg_temp.adu_acasa),
-- the highest id the company's rows name of it, which its sequence goes
-- on after as after its own rows.
CREATE TEMPORARY TABLE IF NOT EXISTS tabele_noi (tabel oid PRIMARY KEY, masura oid NOT NULL);
-- The schemas that are not the program's, where a program's table a login
-- moved may stand (pg_temp.adu_acasa).
CREATE TEMPORARY TABLE IF NOT EXISTS scheme_straine (schema oid PRIMARY KEY);
-- Their tables, and those of the companies under a name the program does
-- not give there, read once a run when first needed (0 once read).
CREATE TEMPORARY TABLE IF NOT EXISTS tabele_straine (tabel oid PRIMARY KEY);
CREATE TEMPORARY TABLE IF NOT EXISTS secvente_noi (secventa oid PRIMARY KEY);
-- The companies this run leaves as they are, not converted (a table of
-- theirs it cannot tell: pg_temp.adu_acasa), with why.
CREATE TEMPORARY TABLE IF NOT EXISTS firme_refuzate (schema text PRIMARY KEY, cauza text NOT NULL);
CREATE TEMPORARY TABLE IF NOT EXISTS secvente_peste (schema text, tabela text, coloana text, valoare numeric,
                                                     PRIMARY KEY (schema, tabela, coloana));
-- What the run left undone (pg_temp.incearca), to be tried again by the
-- next (pg_temp.inregistreaza records it).
CREATE TEMPORARY TABLE IF NOT EXISTS de_reincercat (n bigserial PRIMARY KEY, schema text NOT NULL, fapta text, sql text,
                                                    tabel text, ce text, randuri text);
TRUNCATE pg_temp.ale_administratorului, pg_temp.firme, pg_temp.firme_neschimbate,
         pg_temp.amprente_inceput, pg_temp.functii_calcul, pg_temp.posesori_program,
         pg_temp.de_convertit, pg_temp.convertite, pg_temp.masura, pg_temp.de_spus, pg_temp.de_reincercat, pg_temp.tabele_noi,
         pg_temp.secvente_noi, pg_temp.secvente_peste, pg_temp.masura_descrisa, pg_temp.masura_functii,
         pg_temp.scheme_straine, pg_temp.tabele_straine, pg_temp.firme_refuzate;

-- The functions below are the script's own, checked by its tests: their
-- bodies are compiled when first called, as most runs call few of them.
SET LOCAL check_function_bodies = off;

-- The company's functions as the earlier releases of the program made
-- them, each release whose script the tests keep
-- (tests/shell/date/public_<commit>.sql.bz2): the digest of each one's
-- definition (pg_get_functiondef, the company's schema written as \x01),
-- read in a company that release's script made (db/functii_anterioare.txt,
-- which scripts/functii-anterioare.sh writes from those scripts and the
-- build puts here). One of them that this release makes otherwise, or no
-- longer makes, is this release's own change, said in neutral words; any
-- other is not the program's.
CREATE OR REPLACE FUNCTION pg_temp.functii_anterioare() RETURNS text[]
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
RETURN ARRAY[
    @KELBO_FUNCTII_ANTERIOARE@];

-- A warning of the run, kept until the work it speaks of stands
-- (pg_temp.spune_tot says it).
CREATE OR REPLACE FUNCTION pg_temp.spune(p_text text) RETURNS void
    LANGUAGE sql
    SET search_path = pg_catalog, pg_temp
AS $f$
    INSERT INTO pg_temp.de_spus (text) VALUES (p_text)
$f$;

-- Says, as warnings in the order they came, what the run kept to say.
CREATE OR REPLACE FUNCTION pg_temp.spune_tot() RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    m record;
BEGIN
    FOR m IN SELECT d.text FROM pg_temp.de_spus d ORDER BY d.n LOOP
        RAISE WARNING '%', m.text;
    END LOOP;
    DELETE FROM pg_temp.de_spus;
END
$f$;

-- Company `p_schema` recorded as not converted (public.firme_neconvertite),
-- with why when `p_cauza` says it, and its schema nobody's but its
-- owner's; or, `p_neconvertita` false, as converted: the program opens it
-- only once a run converts it. The one place the script writes that
-- record.
CREATE OR REPLACE FUNCTION pg_temp.neconvertita(p_schema text, p_neconvertita boolean, p_cauza text DEFAULT NULL)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    o record;
BEGIN
    IF p_neconvertita THEN
        INSERT INTO public.firme_neconvertite AS c (schema, cauza)
        SELECT n.oid, p_cauza FROM public.scheme_salarii s JOIN pg_namespace n ON n.nspname = s.nume
        WHERE s.nume = p_schema
        ON CONFLICT (schema) DO UPDATE SET cauza = coalesce(excluded.cauza, c.cauza);
        FOR o IN
            SELECT DISTINCT x.grantee
            FROM pg_namespace n CROSS JOIN LATERAL aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) x
            WHERE n.nspname = p_schema AND x.grantee <> n.nspowner
              AND NOT coalesce(pg_temp.super(nullif(x.grantee, 0)), false)
        LOOP
            EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s CASCADE', p_schema,
                           CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
        END LOOP;
    ELSE
        DELETE FROM public.firme_neconvertite c WHERE c.schema = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = p_schema);
    END IF;
END
$f$;

-- Said of company `p_schema`, left as it was for `p_cauza`: refused by
-- the program until a run converts it, and what the server's
-- administrator does first (`p_ce_face`).
CREATE OR REPLACE FUNCTION pg_temp.spune_neadusa(p_schema text, p_cauza text, p_ce_face text) RETURNS void
    LANGUAGE sql
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT pg_temp.spune(format('Baza de date %s: firma %s nu a putut fi adusa la aceasta versiune a programului: %s. '
                                'A ramas asa cum era si programul nu o deschide pana atunci; administratorul serverului '
                                '%s, apoi ruleaza din nou public.sql (./run.sh il ruleaza la fiecare pornire).',
                                current_database(), p_schema, rtrim(p_cauza, '.'), p_ce_face))
$f$;

-- Company `p_schema` left as it is by this run, not converted, for
-- `p_cauza` (pg_temp.firme_refuzate), and said so.
CREATE OR REPLACE FUNCTION pg_temp.refuzata(p_schema text, p_cauza text, p_ce_face text) RETURNS void
    LANGUAGE sql
    SET search_path = pg_catalog, pg_temp
AS $f$
    INSERT INTO pg_temp.firme_refuzate (schema, cauza) VALUES (p_schema, p_cauza)
    ON CONFLICT (schema) DO UPDATE SET cauza = excluded.cauza;
    SELECT pg_temp.spune_neadusa(p_schema, p_cauza, p_ce_face);
$f$;

-- The schema that holds what is set aside.
CREATE OR REPLACE FUNCTION pg_temp.deoparte() RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT 'kelbo_deoparte'::text
$f$;

-- What the comment of a schema of the measure says (one that a run which
-- did not end left behind is known by it).
CREATE OR REPLACE FUNCTION pg_temp.comentariu_masura() RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT 'Masura cu care public.sql compara schemele programului; o sterge la sfarsitul rularii.'::text
$f$;

-- The objects of catalogue `p_clasa` (pg_class, pg_proc, pg_type) that
-- stand in schema `p_schema`, as the server records each of them to depend
-- on it (a table's row type and a type's array depend on the table or the
-- type instead, and are not among them):
-- found by the index of what depends on what, where a condition on the
-- schema would read the whole catalogue of a database of many companies.
-- The public schema is one of the server's own, whose dependants the
-- server does not record: its catalogue is read.
CREATE OR REPLACE FUNCTION pg_temp.din_schema(p_schema text, p_clasa regclass) RETURNS oid[]
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT CASE WHEN to_regnamespace(p_schema)::oid >= 16384
                THEN (SELECT coalesce(array_agg(d.objid), '{}') FROM pg_depend d
                      WHERE d.refclassid = 'pg_namespace'::regclass AND d.refobjid = to_regnamespace(p_schema)
                        AND d.refobjsubid = 0 AND d.classid = p_clasa AND d.objsubid = 0 AND d.deptype = 'n')
                WHEN p_clasa = 'pg_class'::regclass
                THEN (SELECT coalesce(array_agg(c.oid), '{}') FROM pg_class c WHERE c.relnamespace = to_regnamespace(p_schema))
                WHEN p_clasa = 'pg_type'::regclass
                THEN (SELECT coalesce(array_agg(y.oid), '{}') FROM pg_type y WHERE y.typnamespace = to_regnamespace(p_schema))
                ELSE (SELECT coalesce(array_agg(p.oid), '{}') FROM pg_proc p WHERE p.pronamespace = to_regnamespace(p_schema))
           END
$f$;

-- The word a message names a relation of kind `p_fel` by (secventa
-- salarii0001.x).
CREATE OR REPLACE FUNCTION pg_temp.cuvant_relatie(p_fel "char") RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT CASE p_fel WHEN 'r' THEN 'tabela' WHEN 'p' THEN 'tabela' WHEN 'v' THEN 'vederea'
                      WHEN 'm' THEN 'vederea materializata' WHEN 'f' THEN 'tabela straina' WHEN 'S' THEN 'secventa'
                      WHEN 'c' THEN 'tipul' ELSE 'indexul' END
$f$;

-- The word SQL names a relation of kind `p_fel` by (DROP VIEW, ALTER
-- SEQUENCE ...).
CREATE OR REPLACE FUNCTION pg_temp.fel_relatie(p_fel "char") RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT CASE p_fel WHEN 'r' THEN 'TABLE' WHEN 'p' THEN 'TABLE' WHEN 'v' THEN 'VIEW'
                      WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'f' THEN 'FOREIGN TABLE' WHEN 'S' THEN 'SEQUENCE'
                      WHEN 'c' THEN 'TYPE' ELSE 'INDEX' END
$f$;

-- The parameters of sequence `p_secventa` as ALTER SEQUENCE takes them.
CREATE OR REPLACE FUNCTION pg_temp.parametri_secventa(p_secventa oid) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT format('AS %s INCREMENT BY %s MINVALUE %s MAXVALUE %s START WITH %s CACHE %s %s', s.seqtypid::regtype,
                  s.seqincrement, s.seqmin, s.seqmax, s.seqstart, s.seqcache,
                  CASE WHEN s.seqcycle THEN 'CYCLE' ELSE 'NO CYCLE' END)
    FROM pg_sequence s WHERE s.seqrelid = p_secventa
$f$;

-- Whether role `p_rol` is a superuser of the server.
CREATE OR REPLACE FUNCTION pg_temp.super(p_rol oid) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = p_rol), false)
$f$;

-- The roles but the superusers that can change the rows of table
-- `p_tabel`, by any right the server knows: granted on it or on a column
-- of it, to them or to a role they are in, whether they use its rights
-- at once or take them with SET ROLE, a predefined role of the server
-- (pg_write_all_data) among them; a predefined role itself is counted in
-- its members. Null when none can: then the table holds only what a
-- superuser wrote, unless something of it runs a role's code (a trigger,
-- a rule, a policy), which the caller looks at.
CREATE OR REPLACE FUNCTION pg_temp.scriu_si_altii(p_tabel regclass) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH scriu AS (SELECT x.oid FROM pg_roles x
                   WHERE has_table_privilege(x.oid, p_tabel, 'INSERT, UPDATE, DELETE, TRUNCATE, TRIGGER, REFERENCES')
                      OR has_any_column_privilege(x.oid, p_tabel, 'INSERT, UPDATE, REFERENCES'))
    SELECT string_agg(quote_ident(r.rolname), ', ' ORDER BY r.rolname)
    FROM pg_roles r
    WHERE NOT r.rolsuper AND r.rolname !~ '^pg_'
      AND EXISTS (SELECT 1 FROM scriu WHERE pg_has_role(r.oid, scriu.oid, 'MEMBER'))
$f$;

-- Whether the code object (`p_clasa`, `p_obiect`: a function, an operator,
-- a type, a collation, ...) is the server's own, a superuser's, part of an
-- extension a superuser installed, or the program's in a database of this
-- release (pg_temp.posesori_program): code no login changes. Anything else
-- (a login's, or an older release's owner's, which its logins could act
-- as) is not taken on trust.
CREATE OR REPLACE FUNCTION pg_temp.de_incredere(p_clasa oid, p_obiect oid) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT p_obiect < 16384
           OR EXISTS (SELECT 1 FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
                      WHERE d.classid = p_clasa AND d.objid = p_obiect AND d.refclassid = 'pg_extension'::regclass
                        AND d.deptype = 'e' AND pg_temp.super(e.extowner))
           OR (SELECT pg_temp.super(o.rol) OR o.rol IN (SELECT p.rol FROM pg_temp.posesori_program p)
               FROM (SELECT CASE p_clasa
                                WHEN 'pg_proc'::regclass THEN (SELECT x.proowner FROM pg_proc x WHERE x.oid = p_obiect)
                                WHEN 'pg_operator'::regclass THEN (SELECT x.oprowner FROM pg_operator x WHERE x.oid = p_obiect)
                                WHEN 'pg_type'::regclass THEN (SELECT x.typowner FROM pg_type x WHERE x.oid = p_obiect)
                                WHEN 'pg_collation'::regclass THEN (SELECT x.collowner FROM pg_collation x WHERE x.oid = p_obiect)
                                WHEN 'pg_opclass'::regclass THEN (SELECT x.opcowner FROM pg_opclass x WHERE x.oid = p_obiect)
                                WHEN 'pg_opfamily'::regclass THEN (SELECT x.opfowner FROM pg_opfamily x WHERE x.oid = p_obiect)
                                WHEN 'pg_ts_config'::regclass THEN (SELECT x.cfgowner FROM pg_ts_config x WHERE x.oid = p_obiect)
                                WHEN 'pg_ts_dict'::regclass THEN (SELECT x.dictowner FROM pg_ts_dict x WHERE x.oid = p_obiect)
                                WHEN 'pg_conversion'::regclass THEN (SELECT x.conowner FROM pg_conversion x WHERE x.oid = p_obiect)
                                ELSE 10 END AS rol) o)
$f$;

-- Every object that goes with (`p_clasa`, `p_obiect`), or with its column
-- `p_sub`, when it is dropped with CASCADE, as the server follows them.
-- With `p_facute_pe`, only what was made over it (not its own parts, a
-- table's indexes or defaults), as a message names them.
CREATE OR REPLACE FUNCTION pg_temp.cu_el(p_clasa oid, p_obiect oid, p_sub integer DEFAULT 0,
                                         p_facute_pe boolean DEFAULT false)
    RETURNS TABLE (clasa oid, obiect oid, sub integer)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH RECURSIVE d(clasa, obiect, sub) AS (
        SELECT x.classid, x.objid, x.objsubid FROM pg_depend x
        WHERE x.refclassid = p_clasa AND x.refobjid = p_obiect AND (p_sub = 0 OR x.refobjsubid = p_sub)
          AND x.deptype IN ('n', 'a', 'i') AND (NOT p_facute_pe OR x.deptype = 'n')
        UNION
        SELECT x.classid, x.objid, x.objsubid FROM pg_depend x JOIN d ON x.refclassid = d.clasa AND x.refobjid = d.obiect
        WHERE (d.sub = 0 OR x.refobjsubid = d.sub) AND x.deptype IN ('n', 'a', 'i')
    )
    SELECT d.clasa, d.obiect, d.sub FROM d
$f$;

-- The type of the server's own that a column of type `p_tip` (typmod
-- `p_mod`) keeps its values as: the type itself when it is the server's,
-- a domain's base when that is, else text.
CREATE OR REPLACE FUNCTION pg_temp.tip_sigur(p_tip oid, p_mod integer) RETURNS text
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
BEGIN
    FOR i IN 1 .. 20 LOOP
        IF p_tip < 16384 THEN
            RETURN format_type(p_tip, p_mod);
        END IF;
        SELECT y.typtype, y.typbasetype, y.typtypmod INTO t FROM pg_type y WHERE y.oid = p_tip;
        EXIT WHEN NOT FOUND OR t.typtype <> 'd';
        p_tip := t.typbasetype;
        p_mod := t.typtypmod;
    END LOOP;
    RETURN 'text';
END
$f$;

-- What this run changed of what this release did not make, each piece as
-- a warning, with what went with it (`p_clasa`, `p_obiect`: the object it
-- drops) and, last, the statements that take it back (`p_inapoi`, each
-- ended by ";", as they run when given to psql as they stand); a change of
-- a table (`p_tabel`) waits for it as long as the script waits. Before an object is dropped, what holds rows is taken out
-- of its way (pg_temp.elibereaza), so that only code goes with it.
CREATE OR REPLACE FUNCTION pg_temp.curata(p_fapta text, p_sql text, p_tabel regclass DEFAULT NULL,
                                          p_clasa regclass DEFAULT NULL, p_obiect oid DEFAULT NULL,
                                          p_inapoi text DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    cu_el text;
BEGIN
    IF p_clasa IS NOT NULL THEN
        PERFORM pg_temp.elibereaza(p_clasa, p_obiect);
        SELECT string_agg(DISTINCT pg_describe_object(x.clasa, x.obiect, x.sub), ', ') INTO cu_el
        FROM pg_temp.cu_el(p_clasa, p_obiect, 0, true) x
        WHERE pg_describe_object(x.clasa, x.obiect, x.sub) IS NOT NULL
          -- Not the parts the server makes of an object (a view's rule, a
          -- range's constructors, a type's array), which go with it.
          AND NOT EXISTS (SELECT 1 FROM pg_depend i WHERE i.classid = x.clasa AND i.objid = x.obiect AND i.deptype = 'i');
    END IF;
    IF p_tabel IS NULL THEN
        EXECUTE p_sql;
    ELSE
        PERFORM public.schimba_tabela(ARRAY[p_tabel], p_sql);
    END IF;
    IF p_fapta IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_temp.tabele_noi n WHERE n.tabel = p_tabel)
       AND NOT EXISTS (SELECT 1 FROM pg_temp.secvente_noi n WHERE n.secventa = p_tabel) THEN
        PERFORM pg_temp.spune(format('Baza de date %s, curatata de ce nu a facut aceasta versiune a programului: %s%s%s',
                                     current_database(), p_fapta, coalesce(' (cu ce era facut pe ea: ' || cu_el || ')', ''),
                                     coalesce('; se ia inapoi cu ' || p_inapoi, '.')));
    END IF;
END
$f$;

-- The schema of what is set aside, made when first needed: a superuser's
-- (the one who runs the script), which grants nothing to anybody.
CREATE OR REPLACE FUNCTION pg_temp.schema_deoparte() RETURNS text
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF to_regnamespace(pg_temp.deoparte()) IS NULL THEN
        EXECUTE format('CREATE SCHEMA %I', pg_temp.deoparte());
        EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', pg_temp.deoparte());
    END IF;
    RETURN pg_temp.deoparte();
END
$f$;

DROP FUNCTION IF EXISTS pg_temp.nume_liber(text);
-- A name of `p_nume`'s kind that no relation or type of the schemas
-- `p_scheme` (the schema of what is set aside, unless given) bears yet.
CREATE OR REPLACE FUNCTION pg_temp.nume_liber(p_nume text, p_scheme text[] DEFAULT NULL) RETURNS text
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    nume text := left(p_nume, 55);
    n integer := 1;
    scheme CONSTANT oid[] := ARRAY(SELECT to_regnamespace(quote_ident(s))
                                   FROM unnest(coalesce(p_scheme, ARRAY[pg_temp.deoparte()])) s);
BEGIN
    WHILE EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = ANY (scheme) AND c.relname = nume)
          OR EXISTS (SELECT 1 FROM pg_type t WHERE t.typnamespace = ANY (scheme)
                     AND t.typname IN (nume, '_' || nume)) LOOP
        n := n + 1;
        nume := left(p_nume, 55) || '_' || n;
    END LOOP;
    RETURN nume;
END
$f$;

-- Every right anybody but the owner has on table `p_tabel` and its columns,
-- taken away.
CREATE OR REPLACE FUNCTION pg_temp.fara_drepturi(p_tabel regclass) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    o record;
BEGIN
    FOR o IN
        SELECT DISTINCT x.grantee
        FROM pg_class c CROSS JOIN LATERAL (SELECT y.grantee FROM aclexplode(c.relacl) y
                                            UNION SELECT y.grantee FROM pg_attribute a CROSS JOIN LATERAL aclexplode(a.attacl) y
                                            WHERE a.attrelid = c.oid AND a.attnum > 0) x
        WHERE c.oid = p_tabel AND x.grantee <> c.relowner
    LOOP
        EXECUTE format('REVOKE ALL ON TABLE %s FROM %s CASCADE', p_tabel,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE o.grantee::regrole::text END);
    END LOOP;
END
$f$;

-- The value of column `p_coloana` (of type `p_tip`) as the type of the
-- server's own that keeps it (pg_temp.tip_sigur), in an expression that
-- runs no function a login made: a domain's value as its base, any other
-- type of a login's through its text (its output function is the
-- server's), never through a cast a login could have made.
CREATE OR REPLACE FUNCTION pg_temp.valoare_sigura(p_coloana text, p_tip oid, p_mod integer) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT CASE WHEN p_tip < 16384 THEN quote_ident(p_coloana)
                WHEN (SELECT y.typtype = 'd' FROM pg_type y WHERE y.oid = p_tip)
                     AND pg_temp.tip_sigur(p_tip, p_mod) <> 'text'
                    THEN format('%I::%s', p_coloana, pg_temp.tip_sigur(p_tip, p_mod))
                ELSE format('(CASE WHEN num_nonnulls(%1$I) = 0 THEN NULL ELSE format(''%%s'', %1$I) END)::%2$s',
                            p_coloana, pg_temp.tip_sigur(p_tip, p_mod)) END
$f$;

-- Column `p_coloana` of `p_tabel`, whose type or collation is code that is
-- not to be trusted (pg_temp.de_incredere), made of the server's type that
-- keeps its values, with the default collation. What else of the table
-- runs such code goes first: the change writes the table anew.
CREATE OR REPLACE FUNCTION pg_temp.coloana_sigura(p_tabel regclass, p_coloana name) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    a record;
    tip text;
BEGIN
    PERFORM pg_temp.fara_cod(p_tabel, false);
    SELECT x.atttypid, x.atttypmod, x.attcollation INTO a FROM pg_attribute x
    WHERE x.attrelid = p_tabel AND x.attname = p_coloana AND NOT x.attisdropped;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    tip := pg_temp.tip_sigur(a.atttypid, a.atttypmod);
    PERFORM pg_temp.curata(format('coloana %I a tabelei %s este acum de tipul %s, nu %s', p_coloana, p_tabel, tip,
                                  format_type(a.atttypid, a.atttypmod)
                                  || CASE WHEN a.attcollation <> 0
                                          THEN ' COLLATE ' || a.attcollation::regcollation::text ELSE '' END),
                           format('ALTER TABLE %s ALTER COLUMN %I TYPE %s%s USING %s', p_tabel, p_coloana, tip,
                                  CASE WHEN (SELECT y.typcollation <> 0 FROM pg_type y WHERE y.oid = to_regtype(tip))
                                       THEN ' COLLATE pg_catalog."default"' ELSE '' END,
                                  pg_temp.valoare_sigura(p_coloana, a.atttypid, a.atttypmod)),
                           p_tabel);
END
$f$;

-- What of table `p_tabel` runs code not to be trusted
-- (pg_temp.de_incredere) when the table is written anew (a column's type
-- changed, the table made logged again): checks, indexes of expressions or
-- predicates, operator classes or collations, defaults and computed
-- columns; each piece is named, the rows stay. With `p_coloane`, its
-- columns of a type or a collation not to be trusted are then made of the
-- server's (pg_temp.coloana_sigura).
CREATE OR REPLACE FUNCTION pg_temp.fara_cod(p_tabel regclass, p_coloane boolean DEFAULT true)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    o record;
BEGIN
    FOR o IN
        WITH bucati(clasa, obiect, ordine, fapta, sql) AS (
            SELECT 'pg_constraint'::regclass::oid, k.oid, 1,
                   format('s-a sters constrangerea %I a tabelei %s (%s)', k.conname, p_tabel, pg_get_constraintdef(k.oid)),
                   format('ALTER TABLE %s DROP CONSTRAINT %I CASCADE', p_tabel, k.conname)
            FROM pg_constraint k WHERE k.conrelid = p_tabel AND k.contype IN ('c', 'x')
            UNION ALL
            SELECT 'pg_class'::regclass::oid, x.indexrelid, 2,
                   format('s-a sters indexul %s (%s)', (SELECT i.relname FROM pg_class i WHERE i.oid = x.indexrelid),
                          pg_get_indexdef(x.indexrelid)),
                   format('DROP INDEX %s', x.indexrelid::regclass)
            FROM pg_index x
            WHERE x.indrelid = p_tabel
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = p_tabel)
            UNION ALL
            SELECT 'pg_attrdef'::regclass::oid, d.oid, 3,
                   CASE WHEN a.attgenerated <> ''
                        THEN format('coloana %I a tabelei %s nu se mai calculeaza (%s)', a.attname, p_tabel,
                                    pg_get_expr(d.adbin, d.adrelid))
                        ELSE format('s-a sters valoarea implicita a coloanei %I a tabelei %s (%s)', a.attname, p_tabel,
                                    pg_get_expr(d.adbin, d.adrelid)) END,
                   format('ALTER TABLE %s ALTER COLUMN %I %s', p_tabel, a.attname,
                          CASE WHEN a.attgenerated <> '' THEN 'DROP EXPRESSION' ELSE 'DROP DEFAULT' END)
            FROM pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum
            WHERE d.adrelid = p_tabel
        )
        SELECT b.* FROM bucati b
        WHERE EXISTS (SELECT 1 FROM pg_depend x
                      WHERE x.classid = b.clasa AND x.objid = b.obiect
                        AND x.refclassid IN ('pg_proc'::regclass, 'pg_operator'::regclass, 'pg_type'::regclass,
                                             'pg_collation'::regclass, 'pg_opclass'::regclass, 'pg_opfamily'::regclass,
                                             'pg_ts_config'::regclass, 'pg_ts_dict'::regclass)
                        AND NOT pg_temp.de_incredere(x.refclassid, x.refobjid))
        ORDER BY b.ordine, b.obiect
    LOOP
        -- A piece may have gone with one before it.
        IF pg_describe_object(o.clasa, o.obiect, 0) IS NOT NULL THEN
            PERFORM pg_temp.curata(o.fapta, o.sql, p_tabel);
        END IF;
    END LOOP;
    IF p_coloane THEN
        FOR o IN
            SELECT a.attname FROM pg_attribute a
            WHERE a.attrelid = p_tabel AND a.attnum > 0 AND NOT a.attisdropped
              AND (NOT pg_temp.de_incredere('pg_type'::regclass, a.atttypid)
                   OR (a.attcollation <> 0 AND NOT pg_temp.de_incredere('pg_collation'::regclass, a.attcollation)))
            ORDER BY a.attnum
        LOOP
            PERFORM pg_temp.coloana_sigura(p_tabel, o.attname);
        END LOOP;
    END IF;
END
$f$;

-- Table `p_tabel`, which holds rows and is not the program's, set aside
-- with every row: copied into the schema of what is set aside (columns and
-- rows, nothing that runs code), where only the server's superusers reach
-- it, and dropped where it stood with whatever was made over it; named,
-- with where it went and how to take it back. `p_de_ce`: why it was not
-- left in place.
CREATE OR REPLACE FUNCTION pg_temp.pune_deoparte(p_tabel regclass, p_de_ce text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    schema CONSTANT text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                              WHERE c.oid = p_tabel);
    nume CONSTANT name := (SELECT c.relname FROM pg_class c WHERE c.oid = p_tabel);
    copie text;
    coloane text;
    randuri bigint;
BEGIN
    -- What else holds rows and stands on it (a column of its row type, a
    -- child table) stands on its own first.
    PERFORM pg_temp.elibereaza('pg_class'::regclass, p_tabel);
    PERFORM pg_temp.schema_deoparte();
    copie := pg_temp.nume_liber(schema || '__' || nume);
    SELECT string_agg(pg_temp.valoare_sigura(a.attname, a.atttypid, a.atttypmod) || ' AS ' || quote_ident(a.attname),
                      ', ' ORDER BY a.attnum)
    INTO coloane
    FROM pg_attribute a WHERE a.attrelid = p_tabel AND a.attnum > 0 AND NOT a.attisdropped;
    EXECUTE format('CREATE TABLE %I.%I AS SELECT %s FROM ONLY %s', pg_temp.deoparte(), copie,
                   coalesce(coloane, ''), p_tabel);
    GET DIAGNOSTICS randuri = ROW_COUNT;
    PERFORM pg_temp.fara_drepturi(format('%I.%I', pg_temp.deoparte(), copie)::regclass);
    -- The way back makes the schema again too: one that is not the
    -- program's goes once its tables are set aside.
    PERFORM pg_temp.curata(format('s-a pus deoparte tabela %s (%s), cu toate randurile ei (%s): este acum tabela '
                                  '%I.%I, pe care o citesc doar superuserii serverului', p_tabel, p_de_ce, randuri,
                                  pg_temp.deoparte(), copie),
                           format('DROP TABLE %s CASCADE', p_tabel), NULL, 'pg_class', p_tabel,
                           format('CREATE SCHEMA IF NOT EXISTS %I; CREATE TABLE %I.%I AS TABLE %I.%I;', schema, schema,
                                  nume, pg_temp.deoparte(), copie));
END
$f$;

-- Column `p_coloana` of the program's table `p_tabel`, which the program
-- does not make, set aside with its values: copied with the table's key
-- (the columns `p_cheie`) into the schema of what is set aside, then
-- dropped; named, with where it went and how to take it back.
CREATE OR REPLACE FUNCTION pg_temp.pune_deoparte_coloana(p_tabel regclass, p_coloana name, p_cheie text[], p_de_ce text)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    schema CONSTANT text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                              WHERE c.oid = p_tabel);
    nume CONSTANT name := (SELECT c.relname FROM pg_class c WHERE c.oid = p_tabel);
    a record;
    copie text;
    cheie text;
    legatura text;
    randuri bigint;
BEGIN
    SELECT x.attnum, x.atttypid, x.atttypmod INTO a FROM pg_attribute x
    WHERE x.attrelid = p_tabel AND x.attname = p_coloana AND NOT x.attisdropped;
    PERFORM pg_temp.elibereaza('pg_class'::regclass, p_tabel, a.attnum);
    SELECT string_agg(quote_ident(k), ', ' ORDER BY o), string_agg(format('t.%1$I = d.%1$I', k), ' AND ' ORDER BY o)
    INTO cheie, legatura
    FROM unnest(p_cheie) WITH ORDINALITY AS x(k, o) WHERE k <> p_coloana;
    PERFORM pg_temp.schema_deoparte();
    copie := pg_temp.nume_liber(schema || '__' || nume || '__' || p_coloana);
    EXECUTE format('CREATE TABLE %I.%I AS SELECT %s%s AS %I FROM ONLY %s', pg_temp.deoparte(), copie,
                   coalesce(cheie || ', ', ''), pg_temp.valoare_sigura(p_coloana, a.atttypid, a.atttypmod), p_coloana,
                   p_tabel);
    GET DIAGNOSTICS randuri = ROW_COUNT;
    PERFORM pg_temp.fara_drepturi(format('%I.%I', pg_temp.deoparte(), copie)::regclass);
    PERFORM pg_temp.curata(format('s-a pus deoparte coloana %I a tabelei %s (%s), cu valorile ei din toate randurile (%s): '
                                  'este acum tabela %I.%I, cu %s, pe care o citesc doar superuserii serverului', p_coloana,
                                  p_tabel, p_de_ce, randuri, pg_temp.deoparte(), copie,
                                  coalesce('cheia (' || cheie || ') a fiecarui rand', 'fiecare rand')),
                           format('ALTER TABLE %s DROP COLUMN %I CASCADE', p_tabel, p_coloana), p_tabel, NULL, NULL,
                           format('ALTER TABLE %s ADD COLUMN %I %s; UPDATE %s t SET %I = d.%I FROM %I.%I d WHERE %s;',
                                  p_tabel, p_coloana, pg_temp.tip_sigur(a.atttypid, a.atttypmod), p_tabel, p_coloana,
                                  p_coloana, pg_temp.deoparte(), copie, coalesce(legatura, 'true')));
END
$f$;

-- Before the object (`p_clasa`, `p_obiect`), or its column `p_sub`, is
-- dropped with CASCADE: what holds rows and would go with it is taken out
-- of its way, so that the drop takes only code. A default it gives goes
-- and a column it computes keeps the values computed; a column of its type
-- or collation (or of a type made of it) keeps its values as the server's
-- own type; a table of its row type, or a child or a partition of a table
-- that goes, stands on its own; any other table that would go with it (one
-- of a schema that goes) is set aside.
CREATE OR REPLACE FUNCTION pg_temp.elibereaza(p_clasa oid, p_obiect oid, p_sub integer DEFAULT 0) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    o record;
    gasit boolean;
BEGIN
    FOR runda IN 1 .. 100 LOOP
        gasit := false;
        FOR o IN
            SELECT x.clasa, x.obiect, x.sub, c.oid::regclass AS tabel, c.relkind, c.reloftype, c.relispartition,
                   a.attname, a.atttypid, a.attcollation, d.oid AS implicita, da.attname AS d_coloana,
                   da.attgenerated AS d_generata
            FROM pg_temp.cu_el(p_clasa, p_obiect, p_sub) x
            LEFT JOIN pg_attrdef d ON x.clasa = 'pg_attrdef'::regclass AND d.oid = x.obiect
            LEFT JOIN pg_attribute da ON da.attrelid = d.adrelid AND da.attnum = d.adnum
            LEFT JOIN pg_class c ON c.oid = CASE WHEN x.clasa = 'pg_class'::regclass THEN x.obiect ELSE d.adrelid END
            LEFT JOIN pg_attribute a ON x.clasa = 'pg_class'::regclass AND a.attrelid = x.obiect AND a.attnum = x.sub
                                        AND x.sub > 0 AND NOT a.attisdropped
            WHERE c.relkind IN ('r', 'p')
              AND (x.clasa = 'pg_attrdef'::regclass OR x.clasa = 'pg_class'::regclass)
              -- A table's own defaults go with it when it is dropped whole.
              AND NOT (p_clasa = 'pg_class'::regclass AND p_sub = 0 AND c.oid = p_obiect)
              AND NOT (x.clasa = 'pg_class'::regclass AND x.sub > 0 AND a.attname IS NULL)
            ORDER BY x.clasa = 'pg_class'::regclass, x.sub > 0, x.clasa, x.obiect, x.sub
            LIMIT 1
        LOOP
            gasit := true;
            IF o.implicita IS NOT NULL THEN
                PERFORM pg_temp.curata(CASE WHEN o.d_generata <> ''
                                            THEN format('coloana %I a tabelei %s nu se mai calculeaza', o.d_coloana, o.tabel)
                                            ELSE format('s-a sters valoarea implicita a coloanei %I a tabelei %s',
                                                        o.d_coloana, o.tabel) END,
                                       format('ALTER TABLE %s ALTER COLUMN %I %s', o.tabel, o.d_coloana,
                                              CASE WHEN o.d_generata <> '' THEN 'DROP EXPRESSION' ELSE 'DROP DEFAULT' END),
                                       o.tabel);
            ELSIF o.sub > 0 THEN
                PERFORM pg_temp.coloana_sigura(o.tabel, o.attname);
                -- One the server's type does not free (it stands on the
                -- object otherwise) keeps its values as text.
                IF EXISTS (SELECT 1 FROM pg_temp.cu_el(p_clasa, p_obiect, p_sub) y
                           WHERE y.clasa = 'pg_class'::regclass AND y.obiect = o.tabel AND y.sub = o.sub) THEN
                    PERFORM pg_temp.curata(format('coloana %I a tabelei %s este acum de tipul text', o.attname, o.tabel),
                                           format('ALTER TABLE %s ALTER COLUMN %I TYPE text COLLATE pg_catalog."default" '
                                                  'USING (CASE WHEN num_nonnulls(%2$I) = 0 THEN NULL '
                                                  'ELSE format(''%%s'', %2$I) END)', o.tabel, o.attname),
                                           o.tabel);
                END IF;
            ELSIF o.reloftype <> 0 AND EXISTS (SELECT 1 FROM pg_temp.cu_el(p_clasa, p_obiect, p_sub) y
                                               WHERE y.clasa = 'pg_type'::regclass AND y.obiect = o.reloftype)
                  OR o.reloftype = p_obiect THEN
                PERFORM pg_temp.curata(format('tabela %s nu mai este de tipul %s', o.tabel, o.reloftype::regtype),
                                       format('ALTER TABLE %s NOT OF', o.tabel), o.tabel);
            ELSIF o.relispartition THEN
                PERFORM pg_temp.curata(format('tabela %s nu mai este o parte a tabelei %s', o.tabel,
                                              (SELECT i.inhparent::regclass FROM pg_inherits i WHERE i.inhrelid = o.tabel)),
                                       format('ALTER TABLE %s DETACH PARTITION %s',
                                              (SELECT i.inhparent::regclass FROM pg_inherits i WHERE i.inhrelid = o.tabel),
                                              o.tabel),
                                       o.tabel);
            ELSIF EXISTS (SELECT 1 FROM pg_inherits i WHERE i.inhrelid = o.tabel) THEN
                PERFORM pg_temp.curata(format('s-a desfacut mostenirea tabelei %s din %s', o.tabel, i.inhparent::regclass),
                                       format('ALTER TABLE %s NO INHERIT %s', o.tabel, i.inhparent::regclass), o.tabel)
                FROM pg_inherits i WHERE i.inhrelid = o.tabel;
            ELSE
                PERFORM pg_temp.pune_deoparte(o.tabel, 'ar fi plecat cu ' || pg_describe_object(p_clasa, p_obiect, p_sub));
            END IF;
        END LOOP;
        IF NOT gasit THEN
            RETURN;
        END IF;
    END LOOP;
    RAISE EXCEPTION 'Baza de date %: nu s-a putut desprinde ce tine randuri de %', current_database(),
                    pg_describe_object(p_clasa, p_obiect, p_sub);
END
$f$;

-- Runs `p_sql`, which gives the program's table `p_tabel` a piece of the
-- shape this release makes it (`p_ce`, for the message), as pg_temp.curata
-- runs it (`p_fapta`). Where its rows cannot take it (two rows under one
-- key, a value too long, an empty value NOT NULL refuses...), the table is
-- left as it is with every row, and the run names the table, what it
-- lacks, the rows (`p_randuri`, a query that names them, run only then)
-- and what the administrator does; false then, and the schema is measured
-- again at the next run.
CREATE OR REPLACE FUNCTION pg_temp.incearca(p_fapta text, p_sql text, p_tabel regclass, p_ce text,
                                            p_randuri text DEFAULT NULL) RETURNS boolean
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    randuri text;
    eroare text;
    detaliu text;
    secventa CONSTANT boolean := EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = p_tabel AND c.relkind = 'S');
BEGIN
    BEGIN
        PERFORM pg_temp.curata(p_fapta, p_sql, p_tabel);
        RETURN true;
    EXCEPTION WHEN lock_not_available THEN
        RAISE;
    WHEN OTHERS THEN
        -- With what the server adds to say what stood in the way (the view
        -- over a column whose type cannot change, say).
        GET STACKED DIAGNOSTICS detaliu = PG_EXCEPTION_DETAIL;
        eroare := SQLERRM || coalesce('; ' || nullif(detaliu, ''), '');
    END;
    IF p_randuri IS NOT NULL THEN
        BEGIN
            EXECUTE p_randuri INTO randuri;
        EXCEPTION WHEN lock_not_available THEN
            RAISE;
        WHEN OTHERS THEN
            randuri := NULL;
        END;
    END IF;
    INSERT INTO pg_temp.de_reincercat (schema, fapta, sql, tabel, ce, randuri)
    SELECT n.nspname, p_fapta, p_sql, p_tabel::text, p_ce, p_randuri
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = p_tabel;
    PERFORM pg_temp.spune(format('Baza de date %s: %s %s nu a putut fi adusa la forma pe care i-o da aceasta versiune a '
                              'programului: %s (%s). %s ei raman asa cum sunt%s. Administratorul corecteaza sau '
                              'sterge ce impiedica, apoi ruleaza din nou public.sql (./run.sh il ruleaza la fiecare '
                              'pornire).', current_database(),
                              CASE WHEN secventa THEN 'secventa' ELSE 'tabela' END, p_tabel, p_ce, eroare,
                              CASE WHEN secventa THEN 'Valorile' ELSE 'Randurile' END,
                              coalesce('; randurile care impiedica: ' || randuri, '')));
    RETURN false;
END
$f$;

-- A query naming the rows of `p_tabel` that hold the same values of the
-- columns `p_coloane` (those `p_predicat` selects), each value once with
-- how many rows hold it.
CREATE OR REPLACE FUNCTION pg_temp.dubluri(p_tabel regclass, p_coloane text[], p_predicat text) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT format('SELECT string_agg(r, ''; '') FROM (SELECT ''(%s) = ('' || concat_ws('', '', %s) || '') de '' '
                  '|| count(*) || '' ori'' AS r FROM %s %s GROUP BY %s HAVING count(*) > 1 ORDER BY 1 LIMIT 20) x',
                  array_to_string(p_coloane, ', '),
                  (SELECT string_agg(format('CASE WHEN num_nonnulls(%1$I) = 0 THEN ''NULL'' ELSE format(''%%s'', %1$I) END', c), ', ')
                   FROM unnest(p_coloane) c),
                  p_tabel, coalesce('WHERE ' || p_predicat, ''),
                  (SELECT string_agg(quote_ident(c), ', ') FROM unnest(p_coloane) c))
$f$;

-- A query naming, by their key `p_cheie`, the rows of `p_tabel` that
-- `p_conditie` selects (a column empty, a value that does not fit).
CREATE OR REPLACE FUNCTION pg_temp.randuri(p_tabel regclass, p_cheie text[], p_conditie text) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT format('SELECT string_agg(r, '', '') FROM (SELECT %s AS r FROM %s WHERE %s ORDER BY 1 LIMIT 20) x',
                  coalesce((SELECT string_agg(format('%1$L || '' '' || CASE WHEN num_nonnulls(%1$I) = 0 THEN ''NULL'' '
                                                   'ELSE format(''%%s'', %1$I) END', c), ' || '' '' || ')
                            FROM unnest(p_cheie) c), '''rand'''),
                  p_tabel, p_conditie)
$f$;

-- Whether the text `p_valoare` is a value of type `p_tip` (a row that
-- would not take the program's type is named by it).
CREATE OR REPLACE FUNCTION pg_temp.se_potriveste(p_valoare text, p_tip text) RETURNS boolean
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    EXECUTE format('SELECT $1::%s', p_tip) USING p_valoare;
    RETURN true;
EXCEPTION WHEN data_exception THEN
    RETURN false;
END
$f$;

-- A type as what it is made of (its kind, its attributes, labels, base,
-- checks, subtype and functions), with the schema `p_din` written as
-- `p_in`.
CREATE OR REPLACE FUNCTION pg_temp.descriere_tip(p_tip oid, p_din text, p_in text) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT replace(t.typtype::text || ' ' || t.typname
                   || coalesce(' (' || (SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod)
                                                          || coalesce(' collate ' || nullif(a.attcollation, 0)::regcollation::text, ''),
                                                          ', ' ORDER BY a.attnum)
                                        FROM pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0
                                          AND NOT a.attisdropped) || ')', '')
                   || coalesce(' labels ' || (SELECT string_agg(e.enumlabel, ', ' ORDER BY e.enumsortorder)
                                              FROM pg_enum e WHERE e.enumtypid = t.oid), '')
                   || CASE WHEN t.typtype = 'd' THEN ' over ' || format_type(t.typbasetype, t.typtypmod)
                                                     || coalesce(' default ' || t.typdefault, '')
                                                     || coalesce(' ' || (SELECT string_agg(pg_get_constraintdef(k.oid), ', '
                                                                                           ORDER BY k.conname)
                                                                         FROM pg_constraint k WHERE k.contypid = t.oid), '')
                           ELSE '' END
                   || coalesce((SELECT ' range ' || r.rngsubtype::regtype::text || ' ' || r.rngcanonical::text || ' '
                                       || r.rngsubdiff::text || ' ' || r.rngsubopc::text
                                FROM pg_range r WHERE r.rngtypid = t.oid), '')
                   || ' ' || t.typinput::text || ' ' || t.typoutput::text,
                   p_din, p_in)
    FROM pg_type t WHERE t.oid = p_tip
$f$;

-- The tables of schema `p_schema` as the measure below looks at them,
-- with the schema's name written as `p_in`: whether each is kept through a
-- crash, its options, its row type, row security, inheritance, rules, row
-- policies, statistics, checks and keys, indexes, and its columns (by
-- name) with their types, lengths, collations, NOT NULL, computations,
-- defaults and storage. A table whose description is its measure's needs
-- nothing. Each catalogue is read once for the whole schema.
CREATE OR REPLACE FUNCTION pg_temp.descrieri_tabele(p_schema text, p_in text)
    RETURNS TABLE (tabel oid, relname name, descriere text)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH t AS (SELECT c.oid, c.relname, c.relpersistence, c.reloptions, c.reloftype, c.relrowsecurity,
                      c.relforcerowsecurity
               FROM pg_class c WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p')),
    -- The tables as an array: each catalogue below is read by its index.
    ids AS (SELECT array_agg(t.oid) AS a FROM t),
    mostenire AS (SELECT t.oid, string_agg(i.inhrelid || '>' || i.inhparent, ',') AS d
                  FROM t JOIN pg_inherits i ON i.inhrelid = t.oid OR i.inhparent = t.oid GROUP BY t.oid),
    reguli AS (SELECT w.ev_class AS oid, string_agg('rule ' || w.rulename, ',') AS d FROM pg_rewrite w
               WHERE w.ev_class = ANY ((SELECT ids.a FROM ids)::oid[]) AND w.rulename <> '_RETURN' GROUP BY w.ev_class),
    politici AS (SELECT p.polrelid AS oid, string_agg('policy ' || p.polname, ',') AS d FROM pg_policy p
                 WHERE p.polrelid = ANY ((SELECT ids.a FROM ids)::oid[]) GROUP BY p.polrelid),
    statistici AS (SELECT x.stxrelid AS oid, string_agg('statistics ' || x.stxname, ',') AS d FROM pg_statistic_ext x
                   WHERE x.stxrelid = ANY ((SELECT ids.a FROM ids)::oid[]) GROUP BY x.stxrelid),
    constrangeri AS (SELECT k.conrelid AS oid, string_agg(k.conname || ' ' || pg_get_constraintdef(k.oid), ','
                                                          ORDER BY k.conname) AS d
                     FROM pg_constraint k WHERE k.conrelid = ANY ((SELECT ids.a FROM ids)::oid[]) GROUP BY k.conrelid),
    indexuri AS (SELECT x.indrelid AS oid, string_agg(i.relname || ' ' || pg_get_indexdef(x.indexrelid), ','
                                                      ORDER BY i.relname) AS d
                 FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid
                 WHERE x.indrelid = ANY ((SELECT ids.a FROM ids)::oid[])
                   AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid
                                   AND k.conrelid = x.indrelid)
                 GROUP BY x.indrelid),
    coloane AS (SELECT a.attrelid AS oid,
                       string_agg(concat_ws(' ', a.attname,
                                            -- A type of the server's by its number, another by its name.
                                            CASE WHEN a.atttypid < 16384 THEN a.atttypid || '(' || a.atttypmod || ')'
                                                 ELSE format_type(a.atttypid, a.atttypmod) END, a.attcollation,
                                            a.attnotnull, a.attgenerated, a.attidentity, pg_get_expr(d.adbin, d.adrelid),
                                            a.attstorage, a.attcompression, a.attoptions, a.attstattarget), ','
                                  ORDER BY a.attname) AS d
                FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
                WHERE a.attrelid = ANY ((SELECT ids.a FROM ids)::oid[]) AND a.attnum > 0 AND NOT a.attisdropped
                GROUP BY a.attrelid)
    SELECT t.oid, t.relname,
           replace(concat_ws(' | ', concat_ws(' ', t.relpersistence, t.reloptions, t.reloftype, t.relrowsecurity,
                                              t.relforcerowsecurity),
                             mostenire.d, reguli.d, politici.d, statistici.d, constrangeri.d, indexuri.d, coloane.d),
                   p_schema, p_in)
    FROM t LEFT JOIN mostenire ON mostenire.oid = t.oid LEFT JOIN reguli ON reguli.oid = t.oid
    LEFT JOIN politici ON politici.oid = t.oid LEFT JOIN statistici ON statistici.oid = t.oid
    LEFT JOIN constrangeri ON constrangeri.oid = t.oid LEFT JOIN indexuri ON indexuri.oid = t.oid
    LEFT JOIN coloane ON coloane.oid = t.oid
$f$;

-- The descriptions of the tables of the measure `p_masura`
-- (pg_temp.descrieri_tabele, its name written as `p_in`), read once a run.
CREATE OR REPLACE FUNCTION pg_temp.descrieri_masura(p_masura text, p_in text)
    RETURNS TABLE (relname name, descriere text)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_temp.masura_descrisa x WHERE x.masura = p_masura) THEN
        INSERT INTO pg_temp.masura_descrisa (masura, relname, descriere)
        SELECT p_masura, d.relname, d.descriere FROM pg_temp.descrieri_tabele(p_masura, p_in) d;
        INSERT INTO pg_temp.masura_descrisa (masura, relname, descriere) VALUES (p_masura, NULL, NULL);
    END IF;
    RETURN QUERY SELECT x.relname, x.descriere FROM pg_temp.masura_descrisa x
                 WHERE x.masura = p_masura AND x.relname IS NOT NULL;
END
$f$;

-- The functions of the measure `p_masura` (its name written as a mark in
-- their signatures and definitions), whether each is a calculation
-- function, read once a run.
CREATE OR REPLACE FUNCTION pg_temp.functii_masura(p_masura text)
    RETURNS TABLE (functie oid, proname name, semnatura text, definitie text, de_calcul boolean)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_temp.masura_functii x WHERE x.masura = p_masura) THEN
        INSERT INTO pg_temp.masura_functii (masura, functie, proname, semnatura, definitie, de_calcul)
        SELECT p_masura, m.oid, m.proname, replace(m.oid::regprocedure::text, p_masura, E'\x01'),
               CASE WHEN m.prokind <> 'a' THEN replace(pg_get_functiondef(m.oid), p_masura, E'\x01') END,
               m.oid IN (SELECT c.functie FROM pg_temp.functii_calcul c)
        FROM pg_proc m WHERE m.pronamespace = p_masura::regnamespace;
        INSERT INTO pg_temp.masura_functii (masura) VALUES (p_masura);
    END IF;
    RETURN QUERY SELECT x.functie, x.proname, x.semnatura, x.definitie, x.de_calcul FROM pg_temp.masura_functii x
                 WHERE x.masura = p_masura AND x.functie IS NOT NULL;
END
$f$;

-- The columns of company `p_schema`'s tables (the program's, as they stand
-- there) by which its rows name a row of the program's table `p_tabela`
-- by a column of it (`spre`): the keys the program makes to that table
-- (measured against `p_masura`), and the ids of a person, a deduction, a
-- section and an allowance, which the program writes without a key.
CREATE OR REPLACE FUNCTION pg_temp.numesc(p_schema text, p_masura text, p_tabela name)
    RETURNS TABLE (tabel regclass, coloana name, spre name)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT c.oid::regclass, a.attname, ra.attname
    FROM pg_constraint k JOIN pg_class kc ON kc.oid = k.conrelid
    JOIN pg_class m ON m.oid = k.confrelid AND m.relname = p_tabela
    JOIN pg_class c ON c.relnamespace = p_schema::regnamespace AND c.relname = kc.relname AND c.relkind IN ('r', 'p')
    JOIN pg_attribute ka ON ka.attrelid = k.conrelid AND ka.attnum = k.conkey[1]
    JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = ka.attname AND NOT a.attisdropped
    JOIN pg_attribute ra ON ra.attrelid = k.confrelid AND ra.attnum = k.confkey[1]
    WHERE k.contype = 'f' AND kc.relnamespace = p_masura::regnamespace AND cardinality(k.conkey) = 1
    UNION
    SELECT c.oid::regclass, a.attname, 'id'::name
    FROM (VALUES ('personal', 'idpers'), ('retineri', 'idretinere'), ('sectii', 'idsectie'), ('sporuri', 'idspor'))
         v(tabela, coloana)
    JOIN pg_class c ON c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p') AND c.relname <> v.tabela
    JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = v.coloana AND NOT a.attisdropped
    WHERE v.tabela = p_tabela
      AND EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = p_masura::regnamespace AND m.relname = c.relname)
$f$;

-- Whether a column of type `p_tip` is read as a whole number: a value of
-- another type is not read by the script (its type's code would run).
CREATE OR REPLACE FUNCTION pg_temp.numar_intreg(p_tip oid) RETURNS boolean
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce(p_tip = ANY (ARRAY['int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'numeric'::regtype]::oid[]), false)
$f$;

-- Whether the rows of table `p_candidat` hold every id company
-- `p_schema`'s rows name of its table `p_tabela` (pg_temp.numesc); without
-- a candidate, whether its rows name none. A column of the company that is
-- not of whole numbers names what cannot be told, and is held by none.
CREATE OR REPLACE FUNCTION pg_temp.tine_idurile(p_schema text, p_masura text, p_tabela name, p_candidat oid)
    RETURNS boolean
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
    lipsa boolean;
BEGIN
    FOR r IN
        SELECT n.tabel, n.coloana, n.spre,
               (SELECT a.atttypid FROM pg_attribute a WHERE a.attrelid = n.tabel AND a.attname = n.coloana) AS tip,
               (SELECT a.atttypid FROM pg_attribute a WHERE a.attrelid = p_candidat AND a.attname = n.spre
                                                        AND NOT a.attisdropped) AS tip_spre
        FROM pg_temp.numesc(p_schema, p_masura, p_tabela) n
    LOOP
        IF NOT pg_temp.numar_intreg(r.tip) THEN
            RETURN false;
        ELSIF p_candidat IS NULL OR NOT pg_temp.numar_intreg(r.tip_spre) THEN
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM ONLY %s x WHERE x.%I IS NOT NULL)', r.tabel, r.coloana) INTO lipsa;
        ELSE
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM ONLY %s x WHERE x.%I IS NOT NULL AND NOT EXISTS '
                           '(SELECT 1 FROM ONLY %s y WHERE y.%I::numeric = x.%I::numeric))',
                           r.tabel, r.coloana, p_candidat::regclass, r.spre, r.coloana) INTO lipsa;
        END IF;
        IF lipsa THEN
            RETURN false;
        END IF;
    END LOOP;
    RETURN true;
END
$f$;

-- The highest id company `p_schema`'s rows name of column `p_coloana` of
-- its table `p_tabela` (pg_temp.numesc), which that column's sequence goes
-- on after; none when they name none.
CREATE OR REPLACE FUNCTION pg_temp.id_numit_maxim(p_schema text, p_masura text, p_tabela name, p_coloana name)
    RETURNS numeric
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
    v numeric;
    maxim numeric;
BEGIN
    FOR r IN
        SELECT n.tabel, n.coloana FROM pg_temp.numesc(p_schema, p_masura, p_tabela) n
        JOIN pg_attribute a ON a.attrelid = n.tabel AND a.attname = n.coloana
        WHERE n.spre = p_coloana AND pg_temp.numar_intreg(a.atttypid)
    LOOP
        EXECUTE format('SELECT max(x.%I)::numeric FROM ONLY %s x', r.coloana, r.tabel) INTO v;
        maxim := greatest(maxim, v);
    END LOOP;
    RETURN maxim;
END
$f$;

-- The last upgrade step company `p_schema` records (its function
-- versiune_tabele(), read as public.versiune_firma reads it: its text,
-- with none of the company's code run); none when it records none.
CREATE OR REPLACE FUNCTION pg_temp.pas_firmei(p_schema text) RETURNS integer
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((regexp_match(pg_get_functiondef(p.oid), '\mRETURN ''?([0-9]+)''?(::text)?\s*$'))[1],
                    (regexp_match(p.prosrc, '^\s*select\s+''?([0-9]+)''?(::text)?\s*;?\s*$', 'i'))[1])::integer
    FROM pg_proc p
    WHERE p.oid = to_regprocedure(quote_ident(p_schema) || '.versiune_tabele()')
      AND p.prolang = (SELECT l.oid FROM pg_language l WHERE l.lanname = 'sql')
$f$;

-- Whether the release that made company `p_schema` never had the program's
-- table `p_tabela`. Every release made a company's tables with its first
-- script (company.sql), which makes the same tables in every release whose
-- databases may still stand on a server (tests/shell/date/ keeps their
-- scripts); a table made besides it, by the tools of the upgrade steps
-- (chei_firma.sql: CREATE TABLE IF NOT EXISTS), came to a company with the
-- first step that names it (the server makes those tools in a company
-- before each step it runs there), or, named by none, with this release.
-- A company that records an earlier step never had it: the table is made
-- new for it, empty, and is never looked for elsewhere (pg_temp.adu_acasa).
CREATE OR REPLACE FUNCTION pg_temp.neavuta(p_schema text, p_tabela name) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT strpos(public.script_chei_firma(), format('CREATE TABLE IF NOT EXISTS :schema.%s (', p_tabela)) > 0
           AND coalesce(pg_temp.pas_firmei(p_schema), 0)
               < coalesce((SELECT min(p.numar) FROM public.pasi_firma() p
                           WHERE p.script ~ (':schema\.' || p_tabela || '\M')),
                          (SELECT max(p.numar) + 1 FROM public.pasi_firma() p))
$f$;

-- What stands in company `p_schema` under a name table `p_tabel` needs
-- there to come home as its table `p_tabela`: that name (a relation or a
-- type), and, from another schema, the names of its indexes and of its
-- sequences that stand beside it, which move with it (a relation); each
-- named, none when nothing does.
CREATE OR REPLACE FUNCTION pg_temp.in_calea_mutarii(p_tabel oid, p_schema text, p_tabela name) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH nume(nume) AS (
        SELECT p_tabela
        UNION
        SELECT c.relname FROM pg_class t JOIN pg_class c ON c.relnamespace = t.relnamespace
        WHERE t.oid = p_tabel AND t.relnamespace <> p_schema::regnamespace
          AND (c.oid IN (SELECT x.indexrelid FROM pg_index x WHERE x.indrelid = t.oid)
               OR c.oid IN (SELECT d.objid FROM pg_depend d
                            WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass
                              AND d.refobjid = t.oid AND d.deptype IN ('a', 'i')))
    )
    SELECT string_agg(z.descriere, ', ' ORDER BY z.descriere)
    FROM (SELECT format('%s %I.%I', pg_temp.cuvant_relatie(c.relkind), p_schema, c.relname) AS descriere
          FROM pg_class c JOIN nume n ON n.nume = c.relname
          WHERE c.relnamespace = p_schema::regnamespace AND c.oid <> p_tabel
          UNION ALL
          SELECT format('tipul %I.%I', p_schema, y.typname)
          FROM pg_type y
          WHERE y.typnamespace = p_schema::regnamespace AND y.typname = p_tabela AND y.typrelid = 0
            AND NOT EXISTS (SELECT 1 FROM pg_type e WHERE e.typarray = y.oid)) z
$f$;

-- The tables that may be company `p_schema`'s table `p_tabela` (measured
-- against `p_masura`), which the company lacks: tables a login of an older
-- release could have moved out of it or renamed while he could act as its
-- owner, whatever they and their sequences are called now and wherever
-- they stand. Of the tables `p_straine` (pg_temp.adu_acasa says which),
-- each that has every column of the program's table; with its rows, and
-- whether they hold every id the company's rows name of that table.
CREATE OR REPLACE FUNCTION pg_temp.poate_fi(p_schema text, p_masura text, p_tabela name, p_straine oid[])
    RETURNS TABLE (tabel oid, nume text, randuri bigint, tine_idurile boolean)
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
#variable_conflict use_column
DECLARE
    masura_tabel CONSTANT oid := to_regclass(format('%I.%I', p_masura, p_tabela));
    c record;
BEGIN
    FOR c IN
        SELECT r.oid, format('%I.%I', n.nspname, r.relname) AS nume
        FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace
        WHERE r.oid = ANY (p_straine)
          AND NOT EXISTS (SELECT 1 FROM pg_attribute ma WHERE ma.attrelid = masura_tabel AND ma.attnum > 0
                                                          AND NOT ma.attisdropped
                            AND NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = r.oid
                                                                           AND a.attname = ma.attname
                                                                           AND NOT a.attisdropped))
        ORDER BY 2
    LOOP
        tabel := c.oid;
        nume := c.nume;
        EXECUTE format('SELECT count(*) FROM ONLY %s', c.oid::regclass) INTO randuri;
        tine_idurile := pg_temp.tine_idurile(p_schema, p_masura, p_tabela, c.oid);
        RETURN NEXT;
    END LOOP;
END
$f$;

-- The program's tables that company `p_schema` lacks (measured against
-- `p_masura`): a table standing in its place under the program's name is
-- the company's as it stands, but one a login of an older release moved
-- out of it or renamed cannot be told by its name, its place or its
-- sequence's name. One is brought back into the company under its name,
-- with its rows, their ids and its sequences, before what is not the
-- program's is set aside, only when exactly one table anywhere may be it
-- (pg_temp.poate_fi) and holds every id the company's rows name of it, and
-- no other company lacking it has its ids there too; one nothing stands
-- for is made anew further on only while no row of the company names an id
-- of it. Otherwise nothing of the company is converted: it stays as it
-- is, recorded with what was found (pg_temp.firme_refuzate), refused by
-- the program, and named, for the administrator to decide. Whether the
-- company is converted.
DROP FUNCTION IF EXISTS pg_temp.adu_acasa(text, text);
CREATE FUNCTION pg_temp.adu_acasa(p_schema text, p_masura text) RETURNS boolean
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
    c record;
    q record;
    -- The tables that may be any of the company's: of the company, or of
    -- another, under a name the program does not give there, or of a
    -- schema that is not the program's; none of a superuser's or of an
    -- extension. Read once the company lacks a table, which it mostly
    -- does not.
    straine oid[];
    gasite text[];
    -- What an earlier run set aside that may be it: named, never taken.
    puse text[];
    bune oid[];
    alta text;
    -- What in the company stands under a name the one that may be its
    -- table needs there.
    in_cale text;
    randuri bigint;
    unde text;
    cauza text;
    drum text;
    acasa oid[] := '{}';
    acasa_masura oid[] := '{}';
    acasa_nume name[] := '{}';
BEGIN
    FOR t IN
        SELECT m.oid AS masura, m.relname FROM pg_class m
        WHERE m.oid = ANY (pg_temp.din_schema(p_masura, 'pg_class')) AND m.relkind IN ('r', 'p')
          AND NOT EXISTS (SELECT 1 FROM pg_class x WHERE x.relnamespace = p_schema::regnamespace
                          AND x.relname = m.relname AND x.relkind IN ('r', 'p'))
        ORDER BY m.relname
    LOOP
        -- One the company's release never had is made new for it.
        CONTINUE WHEN pg_temp.neavuta(p_schema, t.relname);
        IF straine IS NULL THEN
            IF NOT EXISTS (SELECT 1 FROM pg_temp.tabele_straine) THEN
                INSERT INTO pg_temp.tabele_straine (tabel)
                SELECT 0
                UNION
                SELECT r.oid FROM pg_temp.scheme_straine s JOIN pg_class r ON r.relnamespace = s.schema
                WHERE r.relkind IN ('r', 'p')
                UNION
                SELECT r.oid FROM pg_temp.firme f JOIN pg_class r ON r.relnamespace = f.schema::regnamespace
                WHERE r.relkind IN ('r', 'p')
                  AND NOT EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = p_masura::regnamespace
                                  AND m.relname = r.relname);
            END IF;
            -- One brought home into another company since is that one's.
            straine := ARRAY(SELECT r.oid FROM pg_class r
                             WHERE r.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND r.relkind IN ('r', 'p')
                               AND NOT EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = p_masura::regnamespace
                                               AND m.relname = r.relname)
                             UNION ALL
                             SELECT r.oid FROM pg_temp.tabele_straine x JOIN pg_class r ON r.oid = x.tabel
                             WHERE r.relnamespace <> p_schema::regnamespace
                               AND NOT (r.relnamespace IN (SELECT f.schema::regnamespace FROM pg_temp.firme f)
                                        AND EXISTS (SELECT 1 FROM pg_class m
                                                    WHERE m.relnamespace = p_masura::regnamespace
                                                      AND m.relname = r.relname)));
            straine := ARRAY(SELECT r.oid FROM pg_class r JOIN pg_roles o ON o.oid = r.relowner AND NOT o.rolsuper
                             WHERE r.oid = ANY (straine)
                               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                                               AND d.objid = r.oid AND d.deptype = 'e'));
        END IF;
        gasite := '{}';
        bune := '{}';
        FOR c IN SELECT p.* FROM pg_temp.poate_fi(p_schema, p_masura, t.relname, straine) p LOOP
            gasite := gasite || format('%s (%s randuri%s)', c.nume, c.randuri,
                                       CASE WHEN NOT c.tine_idurile THEN ', fara unele dintre id-urile pe care le numesc '
                                                                         'randurile firmei' ELSE '' END);
            IF c.tine_idurile THEN
                bune := bune || c.tabel;
            END IF;
        END LOOP;
        -- A run that refused the company set aside what stood in a schema
        -- that is not the program's: the next names it there, so that the
        -- record names every candidate at every start, and makes nothing
        -- anew while it stands.
        puse := ARRAY(SELECT format('%s (%s randuri)', p.nume, p.randuri)
                      FROM pg_temp.poate_fi(p_schema, p_masura, t.relname,
                                            ARRAY(SELECT r.oid FROM pg_class r
                                                  WHERE r.relnamespace = to_regnamespace(pg_temp.deoparte())
                                                    AND r.relkind IN ('r', 'p'))) p);
        -- Another company that lacks the same table, whose rows it would
        -- hold as well.
        alta := CASE WHEN cardinality(bune) = 1 THEN
                    (SELECT string_agg(f.schema, ', ' ORDER BY f.schema) FROM pg_temp.firme f
                     WHERE f.schema <> p_schema
                       AND NOT EXISTS (SELECT 1 FROM pg_class x WHERE x.relnamespace = f.schema::regnamespace
                                       AND x.relname = t.relname AND x.relkind IN ('r', 'p'))
                       AND NOT pg_temp.neavuta(f.schema, t.relname)
                       AND pg_temp.tine_idurile(f.schema, p_masura, t.relname, bune[1])) END;
        in_cale := CASE WHEN cardinality(bune) = 1 THEN pg_temp.in_calea_mutarii(bune[1], p_schema, t.relname) END;
        IF cardinality(bune) = 1 AND cardinality(puse) = 0 AND alta IS NULL AND in_cale IS NULL THEN
            -- Brought home once every table the company lacks is told.
            acasa := acasa || bune[1];
            acasa_masura := acasa_masura || t.masura;
            acasa_nume := acasa_nume || t.relname;
        ELSIF cardinality(gasite) = 0 AND cardinality(puse) = 0
              AND pg_temp.tine_idurile(p_schema, p_masura, t.relname, NULL) THEN
            -- Nothing stands for it and nothing names it: it is made anew.
            NULL;
        ELSE
            cauza := format('nu are tabela %I a programului, iar %s%s', t.relname,
                            CASE WHEN cardinality(bune) > 1
                                 THEN format('%s tabele ar putea fi a ei si nu se poate spune care: %s', cardinality(bune),
                                             array_to_string(gasite, ', '))
                                 WHEN cardinality(bune) = 1 AND cardinality(puse) > 0
                                 THEN format('nu se poate spune care tabela este a ei: %s', array_to_string(gasite, ', '))
                                 WHEN alta IS NOT NULL
                                 THEN format('tabela care ar putea fi a ei ar putea fi si a firmei %s: %s', alta,
                                             array_to_string(gasite, ', '))
                                 WHEN cardinality(bune) = 1
                                 THEN format('tabela care ar putea fi a ei nu poate fi adusa inapoi, caci in firma sta '
                                             'deja, sub numele ei sau al unui index ori al unei secvente a ei, %s: %s',
                                             in_cale, array_to_string(gasite, ', '))
                                 WHEN cardinality(gasite) = 0
                                      AND pg_temp.tine_idurile(p_schema, p_masura, t.relname, NULL)
                                 THEN 'nimic din firma nu o numeste'
                                 ELSE format('randurile ei numesc id-uri ale acestei tabele, pe care nu le tine nici o '
                                             'tabela care ar putea fi a ei%s',
                                             CASE WHEN cardinality(gasite) > 0 THEN ': ' || array_to_string(gasite, ', ')
                                                  ELSE '' END) END,
                            CASE WHEN cardinality(puse) > 0
                                 THEN format('; ce ar putea fi a ei si a fost pus deoparte de o rulare anterioara: %s',
                                             array_to_string(puse, ', ')) ELSE '' END);
            PERFORM pg_temp.refuzata(p_schema, cauza,
                                     CASE WHEN cardinality(bune) = 1 AND cardinality(puse) = 0 AND alta IS NULL
                                          THEN format('muta din firma sau sterge %s', in_cale)
                                          ELSE format('aduce in firma, ca %I.%I, tabela care este a ei', p_schema,
                                                      t.relname) END);
            RETURN false;
        END IF;
    END LOOP;
    FOR i IN 1 .. cardinality(acasa) LOOP
        EXECUTE format('SELECT count(*) FROM ONLY %s', acasa[i]::regclass) INTO randuri;
        unde := acasa[i]::regclass::text;
        -- Under a name of its own on the way, which nothing where it
        -- stands or in the company bears; its sequences standing
        -- elsewhere come with it.
        IF (SELECT r.relnamespace <> p_schema::regnamespace FROM pg_class r WHERE r.oid = acasa[i]) THEN
            drum := pg_temp.nume_liber('kelbo_acasa_' || acasa[i],
                                       ARRAY[p_schema, (SELECT n.nspname::text FROM pg_class r
                                                        JOIN pg_namespace n ON n.oid = r.relnamespace
                                                        WHERE r.oid = acasa[i])]);
            PERFORM pg_temp.curata(NULL, format('ALTER TABLE %s RENAME TO %I', acasa[i]::regclass, drum),
                                   acasa[i]::regclass);
            PERFORM pg_temp.curata(NULL, format('ALTER TABLE %s SET SCHEMA %I', acasa[i]::regclass, p_schema),
                                   acasa[i]::regclass);
        END IF;
        PERFORM pg_temp.curata(NULL, format('ALTER TABLE %s RENAME TO %I', acasa[i]::regclass, acasa_nume[i]),
                               acasa[i]::regclass);
        FOR q IN
            SELECT s.oid AS secventa FROM pg_depend d JOIN pg_class s ON s.oid = d.objid
            WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND d.refobjid = acasa[i]
              AND d.deptype = 'a' AND s.relkind = 'S' AND s.relnamespace <> p_schema::regnamespace
        LOOP
            drum := pg_temp.nume_liber('kelbo_acasa_' || q.secventa,
                                       ARRAY[p_schema, (SELECT n.nspname::text FROM pg_class r
                                                        JOIN pg_namespace n ON n.oid = r.relnamespace
                                                        WHERE r.oid = q.secventa)]);
            PERFORM pg_temp.curata(NULL, format('ALTER SEQUENCE %s RENAME TO %I', q.secventa::regclass, drum));
            PERFORM pg_temp.curata(NULL, format('ALTER SEQUENCE %s SET SCHEMA %I', q.secventa::regclass, p_schema));
        END LOOP;
        -- Its sequences under the names the program gives them; each
        -- goes on after every id its rows and the company's hold
        -- (pg_temp.secvente_peste).
        FOR q IN
            SELECT s.oid AS secventa, s.relname, mq.relname AS nume, a.attname
            FROM pg_depend d JOIN pg_class s ON s.oid = d.objid
            JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
            JOIN pg_depend md ON md.classid = 'pg_class'::regclass AND md.refclassid = 'pg_class'::regclass
                                 AND md.refobjid = acasa_masura[i] AND md.deptype = 'a'
            JOIN pg_class mq ON mq.oid = md.objid
            JOIN pg_attribute ma ON ma.attrelid = md.refobjid AND ma.attnum = md.refobjsubid AND ma.attname = a.attname
            WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND d.refobjid = acasa[i]
              AND d.deptype = 'a' AND s.relkind = 'S'
        LOOP
            IF q.relname <> q.nume AND to_regclass(format('%I.%I', p_schema, q.nume)) IS NULL THEN
                PERFORM pg_temp.curata(NULL, format('ALTER SEQUENCE %s RENAME TO %I', q.secventa::regclass, q.nume));
            END IF;
            INSERT INTO pg_temp.secvente_peste AS p (schema, tabela, coloana, valoare)
            VALUES (p_schema, acasa_nume[i], q.attname,
                    coalesce(pg_temp.id_numit_maxim(p_schema, p_masura, acasa_nume[i], q.attname), 0))
            ON CONFLICT (schema, tabela, coloana) DO UPDATE SET valoare = greatest(p.valoare, excluded.valoare);
        END LOOP;
        PERFORM pg_temp.spune(format('Baza de date %s, curatata de ce nu a facut aceasta versiune a programului: '
                                     'tabela %I.%I, pe care cineva o mutase sau o redenumise (era %s), a fost '
                                     'adusa inapoi in firma, cu toate randurile ei (%s) si cu id-urile lor.',
                                     current_database(), p_schema, acasa_nume[i], unde, randuri));
    END LOOP;
    RETURN true;
END
$f$;

-- Tables, views and sequences of schema `p_schema` that the program does
-- not make (measured against `p_masura`): the server's administrator's
-- stay; another's table is set aside with its rows, the rest (code) goes.
-- `p_nume_luate`: only those that bear a name the program gives something
-- else there (a table under the name of a key of the program's, a view
-- under a sequence's), or whose index bears one (a program's table
-- renamed, which its key's name went with), which go before the
-- program's are made. A sequence under the program's name that a table
-- set aside holds stays, for the program's column.
CREATE OR REPLACE FUNCTION pg_temp.relatii_straine(p_schema text, p_masura text, p_nume_luate boolean) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    sch CONSTANT oid := p_schema::regnamespace;
    mas CONSTANT oid := p_masura::regnamespace;
    o record;
BEGIN
    FOR o IN
        SELECT c.oid, c.oid::regclass::text AS nume, c.relkind, pg_temp.super(c.relowner) AS al_administratorului
        FROM pg_class c
        WHERE c.relnamespace = sch AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
          AND NOT EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = mas AND m.relname = c.relname
                          AND m.relkind = c.relkind)
          AND (NOT p_nume_luate
               OR EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = mas AND m.relname = c.relname)
               OR EXISTS (SELECT 1 FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid
                          JOIN pg_class m ON m.relnamespace = mas AND m.relname = i.relname
                          WHERE x.indrelid = c.oid))
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                          AND d.deptype = 'e')
        ORDER BY c.relkind IN ('v', 'm') DESC, c.relname
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = o.oid) THEN
            CONTINUE;
        ELSIF o.al_administratorului THEN
            INSERT INTO pg_temp.ale_administratorului (obiect) VALUES (o.oid) ON CONFLICT DO NOTHING;
        ELSIF o.relkind IN ('r', 'p') THEN
            PERFORM pg_temp.curata(NULL, format('ALTER SEQUENCE %s OWNED BY NONE', q.oid::regclass))
            FROM pg_depend d JOIN pg_class q ON q.oid = d.objid
            WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND d.refobjid = o.oid
              AND d.deptype = 'a' AND q.relkind = 'S' AND q.relnamespace = sch
              AND EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = mas AND m.relname = q.relname
                          AND m.relkind = 'S');
            PERFORM pg_temp.pune_deoparte(o.oid, 'nu este a programului si nu a facut-o administratorul serverului');
        ELSE
            PERFORM pg_temp.curata(format('s-a sters %s %s', pg_temp.cuvant_relatie(o.relkind), o.nume),
                                   format('DROP %s IF EXISTS %s CASCADE', pg_temp.fel_relatie(o.relkind), o.nume),
                                   NULL, 'pg_class', o.oid);
        END IF;
    END LOOP;
END
$f$;

-- Measures the program's schema `p_schema` (the public schema, or a
-- company's) against `p_masura`, the same made afresh by this release's
-- scripts. Each of its tables ends in the shape this release makes it;
-- what else stands in the schema stays only when the program makes it as
-- it is, or when the server's administrator made it (it is recorded in
-- pg_temp.ale_administratorului, which the rest of the script leaves as
-- he made it): other tables are set aside with their rows, other code is
-- removed. `p_convertita`: the database is this release's already, so
-- what stands on the program's tables besides the program's own
-- (columns, checks, keys, indexes, statistics, triggers of his functions)
-- was made by the server's administrator, the only one who could, and
-- stays; in a database of an older release, whose logins could act as its
-- owner, it is not taken on trust: columns are set aside with their
-- values, the rest is removed and named with what it was.
CREATE OR REPLACE FUNCTION pg_temp.curata_schema(p_schema text, p_masura text, p_convertita boolean) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    sch CONSTANT oid := p_schema::regnamespace;
    mas CONSTANT oid := p_masura::regnamespace;
    publica CONSTANT boolean := p_schema = 'public';
    t record;
    o record;
    rec record;
    pastrat boolean;
    anterioara boolean;
    noua boolean;
    -- A calculation function that was not the program's went.
    calcul_refacut boolean := false;
    -- A calculation function no release of the program made so.
    calcul_strain boolean := false;
    -- The references between the program's tables, made once every
    -- table has its keys: triples of what, the table, how.
    referinte text[] := '{}';
    -- The highest id a sequence goes on after, of rows kept elsewhere.
    peste numeric;
    -- The unique keys an upgrade step makes that the company has not made
    -- yet: its step makes each when the company is next chosen, taking the
    -- rows the key refuses by the key's rule (db/chei_firma.sql), so they
    -- are not made here (nor a name's NOT NULL and check that go with the
    -- key), and rows in their way are no fault of the company's shape.
    amanate text[] := '{}';
    denumiri_amanate text[] := '{}';
    -- The statement that makes a table the company lacks.
    definitie text;
    -- The owner of the table a sequence made again belongs to.
    proprietar text;
    -- The functions of the company's tables' script it lacked.
    lipsa text[];
BEGIN
    IF NOT publica AND to_regprocedure(format('%I.chei_firma()', p_masura)) IS NOT NULL THEN
        EXECUTE format('SELECT coalesce(array_agg(k.cheie), ''{}''), '
                       'coalesce(array_agg(k.tabela) FILTER (WHERE k.fel = ''denumire''), ''{}'') '
                       'FROM %I.chei_firma() k JOIN public.pasi_firma() p '
                       'ON strpos(p.script, format(''cheie_firma(%%L)'', k.cheie)) > 0 '
                       'WHERE p.numar > coalesce(public.versiune_firma($1, ''versiune_tabele'')::integer, 0)', p_masura)
            INTO amanate, denumiri_amanate USING p_schema;
    END IF;
    PERFORM pg_temp.relatii_straine(p_schema, p_masura, true);
    -- A company's tables and sequences that are missing, made empty as the
    -- program makes them (what else bore the name goes first); the public
    -- tables are made further on by the script itself. A table the
    -- company never had (one this release adds) is no work of anybody's:
    -- it is named once, as made, and what is made of it below goes unsaid.
    FOR o IN
        SELECT m.relname, m.relkind FROM pg_class m
        WHERE NOT publica AND m.oid = ANY (pg_temp.din_schema(p_masura, 'pg_class')) AND m.relkind IN ('r', 'p', 'S')
          AND NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = sch AND c.relname = m.relname
                          AND c.relkind = m.relkind)
        ORDER BY m.relkind = 'S', m.relname
    LOOP
        -- A sequence a table made just now made with it.
        IF o.relkind = 'S' AND EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = sch AND c.relname = o.relname
                                       AND c.relkind = 'S') THEN
            CONTINUE;
        END IF;
        FOR rec IN SELECT c.oid, c.relkind FROM pg_class c WHERE c.relnamespace = sch AND c.relname = o.relname LOOP
            IF rec.relkind IN ('r', 'p') THEN
                PERFORM pg_temp.pune_deoparte(rec.oid, 'ii statea in loc unei tabele a programului');
            ELSE
                PERFORM pg_temp.curata(format('s-a sters %s, care statea in locul unei %s a programului',
                                              pg_describe_object('pg_class'::regclass, rec.oid, 0),
                                              CASE o.relkind WHEN 'S' THEN 'secvente' ELSE 'tabele' END),
                                       format('DROP %s %s CASCADE', pg_temp.fel_relatie(rec.relkind), rec.oid::regclass),
                                       NULL, 'pg_class', rec.oid);
            END IF;
        END LOOP;
        FOR rec IN SELECT y.oid FROM pg_type y WHERE y.typnamespace = sch AND y.typname = o.relname AND y.typrelid = 0 LOOP
            PERFORM pg_temp.curata(format('s-a sters tipul %s, care statea in locul unei tabele a programului', rec.oid::regtype),
                                   format('DROP TYPE %s CASCADE', rec.oid::regtype), NULL, 'pg_type', rec.oid);
        END LOOP;
        IF o.relkind = 'S' THEN
            -- With the program's parameters; the sequence of a table made
            -- just now goes unsaid with it.
            PERFORM pg_temp.curata(CASE WHEN NOT EXISTS (SELECT 1 FROM pg_class q
                                                         JOIN pg_depend d ON d.classid = 'pg_class'::regclass
                                                                             AND d.objid = q.oid
                                                                             AND d.refclassid = 'pg_class'::regclass
                                                                             AND d.deptype = 'a'
                                                         JOIN pg_temp.tabele_noi n ON n.masura = d.refobjid
                                                         WHERE q.relnamespace = mas AND q.relname = o.relname)
                                        THEN format('s-a facut din nou, ca in program, secventa %I.%I', p_schema, o.relname)
                                   END,
                                   format('CREATE SEQUENCE %I.%I %s', p_schema, o.relname,
                                          pg_temp.parametri_secventa(format('%I.%I', p_masura, o.relname)::regclass)));
            -- Its table's owner's, as the sequence of a column must be (a
            -- superuser's, as the script made it, it could not be given
            -- to its column).
            SELECT ct.relowner::regrole::text INTO proprietar
            FROM pg_class ms JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = ms.oid
                                                 AND d.refclassid = 'pg_class'::regclass AND d.deptype = 'a'
            JOIN pg_class mt ON mt.oid = d.refobjid
            JOIN pg_class ct ON ct.relnamespace = sch AND ct.relname = mt.relname AND ct.relkind IN ('r', 'p')
            WHERE ms.relnamespace = mas AND ms.relname = o.relname;
            IF proprietar IS NOT NULL THEN
                EXECUTE format('ALTER SEQUENCE %I.%I OWNER TO %s', p_schema, o.relname, proprietar);
            END IF;
            INSERT INTO pg_temp.secvente_noi (secventa) VALUES (format('%I.%I', p_schema, o.relname)::regclass);
        ELSE
            PERFORM pg_temp.spune(format('Baza de date %s: firma %s nu avea tabela %I.%I, pe care o are aceasta versiune a '
                                         'programului: s-a facut, ca in program, fara randuri.', current_database(),
                                         p_schema, p_schema, o.relname));
            -- One of the tables the upgrade steps' tools make (chei_firma.sql)
            -- is made by its own statement, with its sequence and key;
            -- another after its measure, and given the rest below.
            definitie := (regexp_match(public.script_chei_firma(),
                                       format('(CREATE TABLE IF NOT EXISTS :schema\.%s \(.*?\n\);)', o.relname)))[1];
            IF definitie IS NOT NULL THEN
                EXECUTE replace(definitie, ':schema', quote_ident(p_schema));
            ELSE
                EXECUTE format('CREATE TABLE %I.%I (LIKE %I.%I INCLUDING STORAGE INCLUDING COMPRESSION)', p_schema,
                               o.relname, p_masura, o.relname);
            END IF;
            INSERT INTO pg_temp.tabele_noi (tabel, masura)
            VALUES (format('%I.%I', p_schema, o.relname)::regclass, format('%I.%I', p_masura, o.relname)::regclass);
        END IF;
    END LOOP;

    -- The program's tables, each with its measure; those whose every piece
    -- looked at below is as the measure's (pg_temp.descrieri_tabele) are
    -- passed by.
    CREATE TEMPORARY TABLE tabele_program ON COMMIT DROP AS
    SELECT c.oid AS tabel, c.oid::regclass AS nume, m.oid AS masura,
           coalesce(dc.descriere = dm.descriere, false) AS egala
    FROM pg_class c JOIN pg_class m ON m.relnamespace = mas AND m.relname = c.relname AND m.relkind = c.relkind
    LEFT JOIN pg_temp.descrieri_tabele(p_schema, E'\x01') dc ON dc.tabel = c.oid
    LEFT JOIN pg_temp.descrieri_masura(p_masura, E'\x01') dm ON dm.relname = c.relname
    WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p');
    -- Triggers: in a database of an older release, none is taken on
    -- trust (the program's are made anew further on); in one of this
    -- release, the program's checks stay, and so do the server's
    -- administrator's (of a function of a superuser's).
    FOR o IN
        SELECT g.tgname, tp.nume, pg_get_triggerdef(g.oid) AS definitie,
               (g.tgrelid = to_regclass('public.utilizatori') AND g.tgname = 'doar_administratorii'
                AND g.tgfoid = coalesce(to_regprocedure('public.utilizatori_doar_administratorii()')::oid, 0))
               OR (g.tgrelid = to_regclass('public.utilizatori') AND g.tgname = 'grupuri'
                   AND g.tgfoid = coalesce(to_regprocedure('public.utilizatori_grupuri()')::oid, 0))
               OR (g.tgrelid = to_regclass('public.scheme_salarii') AND g.tgname = 'luna_prin_functii'
                   AND g.tgfoid = coalesce(to_regprocedure('public.scheme_salarii_luna_prin_functii()')::oid, 0))
               OR (g.tgrelid = to_regclass('public.scheme_salarii') AND g.tgname = 'stare_la_luna_noua'
                   AND g.tgfoid = coalesce(to_regprocedure('public.scheme_salarii_stare_la_luna_noua()')::oid, 0))
               OR (NOT publica AND g.tgname = 'kelbo_stare_firma'
                   AND g.tgfoid = coalesce(to_regprocedure('public.paza_stare_firma()')::oid, 0))
               OR (NOT publica AND g.tgname LIKE 'kelbo\_%'
                   AND g.tgfoid IN (SELECT p.oid FROM pg_proc p
                                    WHERE p.pronamespace = 'public'::regnamespace AND p.pronargs = 0
                                      AND p.proname IN ('paza_catalog_firma', 'paza_cheie_firma', 'paza_luna_firma',
                                                        'paza_serii_tichete')))
               AS al_programului,
               (SELECT pg_temp.super(p.proowner) AND NOT (p.pronamespace = 'public'::regnamespace
                                                          AND p.oid IN (SELECT to_regprocedure(f.functie)
                                                                        FROM pg_temp.functii_kelbo f))
                FROM pg_proc p WHERE p.oid = g.tgfoid) AS al_administratorului
        FROM pg_trigger g JOIN pg_temp.tabele_program tp ON tp.tabel = g.tgrelid
        WHERE NOT g.tgisinternal
          -- Found by the index of the triggers' tables, not by reading
          -- every trigger of the database.
          AND g.tgrelid = ANY (ARRAY(SELECT p.tabel FROM pg_temp.tabele_program p))
    LOOP
        IF NOT (p_convertita AND (o.al_programului OR o.al_administratorului)) THEN
            PERFORM pg_temp.curata(CASE WHEN NOT o.al_programului
                                        THEN format('s-a sters declansatorul %I al tabelei %s (%s)', o.tgname, o.nume,
                                                    o.definitie) END,
                                   format('DROP TRIGGER %I ON %s', o.tgname, o.nume), o.nume);
        END IF;
    END LOOP;
    FOR t IN
        SELECT c.oid AS tabel, c.oid::regclass AS nume, m.oid AS masura, c.reloftype, c.relpersistence,
               c.reloptions, m.relpersistence AS m_persistenta, m.reloptions AS m_optiuni,
               ARRAY(SELECT a.attname::text FROM pg_constraint k CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY u(n, i)
                     JOIN pg_attribute a ON a.attrelid = m.oid AND a.attnum = u.n
                     WHERE k.conrelid = m.oid AND k.contype = 'p' ORDER BY u.i) AS cheie
        FROM pg_class c JOIN pg_class m ON m.relnamespace = mas AND m.relname = c.relname AND m.relkind = c.relkind
        WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND c.relkind IN ('r', 'p')
          AND c.oid IN (SELECT p.tabel FROM pg_temp.tabele_program p WHERE NOT p.egala)
        ORDER BY c.relname
    LOOP
        -- Whatever of it runs code not to be trusted goes before anything
        -- here writes the table anew (which runs its indexes and checks).
        PERFORM pg_temp.fara_cod(t.tabel, false);
        -- Rows of another table read with it, or its rows read with another's.
        FOR o IN SELECT i.inhparent::regclass AS parinte FROM pg_inherits i WHERE i.inhrelid = t.tabel LOOP
            PERFORM pg_temp.curata(format('s-a desfacut mostenirea tabelei %s din %s', t.nume, o.parinte),
                                   format('ALTER TABLE %s NO INHERIT %s', t.nume, o.parinte), t.tabel);
        END LOOP;
        FOR o IN SELECT i.inhrelid::regclass AS copil FROM pg_inherits i WHERE i.inhparent = t.tabel LOOP
            PERFORM pg_temp.curata(format('s-a desfacut mostenirea tabelei %s din %s', o.copil, t.nume),
                                   format('ALTER TABLE %s NO INHERIT %s', o.copil, t.nume), o.copil);
        END LOOP;
        IF t.reloftype <> 0 THEN
            PERFORM pg_temp.curata(format('tabela %s nu mai este de tipul %s', t.nume, t.reloftype::regtype),
                                   format('ALTER TABLE %s NOT OF', t.nume), t.tabel);
        END IF;
        FOR o IN SELECT w.rulename FROM pg_rewrite w WHERE w.ev_class = t.tabel AND w.rulename <> '_RETURN' LOOP
            PERFORM pg_temp.curata(format('s-a sters regula %I a tabelei %s', o.rulename, t.nume),
                                   format('DROP RULE %I ON %s', o.rulename, t.nume), t.tabel);
        END LOOP;
        FOR o IN SELECT p.polname FROM pg_policy p WHERE p.polrelid = t.tabel LOOP
            PERFORM pg_temp.curata(format('s-a sters politica %I a tabelei %s', o.polname, t.nume),
                                   format('DROP POLICY %I ON %s', o.polname, t.nume), t.tabel);
        END LOOP;
        IF (SELECT c.relrowsecurity OR c.relforcerowsecurity FROM pg_class c WHERE c.oid = t.tabel) THEN
            PERFORM pg_temp.curata(format('s-a oprit securitatea pe randuri a tabelei %s', t.nume),
                                   format('ALTER TABLE %s NO FORCE ROW LEVEL SECURITY, DISABLE ROW LEVEL SECURITY', t.nume),
                                   t.tabel);
        END IF;
        -- Statistics (ANALYZE computes those of expressions as the owner):
        -- the server's administrator's in a database of this release.
        IF NOT p_convertita THEN
            FOR o IN
                SELECT format('%I.%I', x.stxnamespace::regnamespace, x.stxname) AS nume
                FROM pg_statistic_ext x WHERE x.stxrelid = t.tabel
            LOOP
                PERFORM pg_temp.curata(format('s-a sters statistica %s a tabelei %s', o.nume, t.nume),
                                       format('DROP STATISTICS %s', o.nume), t.tabel);
            END LOOP;
        END IF;
        -- Checks and keys: the program's as it makes them (the company
        -- scripts, and public.legaturi_firma the deduction lines' key,
        -- checked whole or not yet); another one stays only in a database
        -- of this release.
        FOR o IN
            SELECT k.conname, pg_get_constraintdef(k.oid) AS definitie,
                   coalesce((SELECT replace(pg_get_constraintdef(m.oid), p_masura, p_schema) FROM pg_constraint m
                             WHERE m.conrelid = t.masura AND m.conname = k.conname),
                            CASE WHEN NOT publica AND t.tabel = to_regclass(quote_ident(p_schema) || '.persoaneretineri')
                                      AND k.conname = 'persoaneretineri_idretinere_fkey'
                                      AND pg_get_constraintdef(k.oid)
                                          IN (format('FOREIGN KEY (idretinere) REFERENCES %I.retineri(id)', p_schema),
                                              format('FOREIGN KEY (idretinere) REFERENCES %I.retineri(id) NOT VALID',
                                                     p_schema))
                                 THEN pg_get_constraintdef(k.oid) END) AS a_programului
            FROM pg_constraint k WHERE k.conrelid = t.tabel
        LOOP
            IF o.definitie IS DISTINCT FROM o.a_programului AND NOT (p_convertita AND o.a_programului IS NULL)
               AND EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = t.tabel AND k.conname = o.conname) THEN
                PERFORM pg_temp.curata(format('s-a sters constrangerea %I a tabelei %s (%s)', o.conname, t.nume,
                                              o.definitie),
                                       format('ALTER TABLE %s DROP CONSTRAINT %I CASCADE', t.nume, o.conname), t.tabel);
            END IF;
        END LOOP;
        -- Indexes of no key: the program's as it makes them. Another one
        -- stays in a database of this release, and in one of an older
        -- release when it refuses no row and runs nothing (plain columns,
        -- the server's operators; an upgrade step drops one the program no
        -- longer makes, when the company makes that step).
        FOR o IN
            SELECT i.relname, pg_get_indexdef(x.indexrelid) AS definitie,
                   (SELECT replace(pg_get_indexdef(mi.oid), p_masura, p_schema)
                    FROM pg_class mi JOIN pg_index mx ON mx.indexrelid = mi.oid
                    WHERE mi.relnamespace = mas AND mi.relname = i.relname AND mx.indrelid = t.masura) AS a_programului,
                   NOT x.indisunique AND NOT x.indisexclusion AND x.indexprs IS NULL AND x.indpred IS NULL
                   AND NOT EXISTS (SELECT 1 FROM unnest(x.indclass) c JOIN pg_opclass k ON k.oid = c
                                   WHERE k.opcnamespace <> 'pg_catalog'::regnamespace)
                   AND NOT EXISTS (SELECT 1 FROM unnest(x.indcollation) c JOIN pg_collation k ON k.oid = c
                                   WHERE k.collnamespace <> 'pg_catalog'::regnamespace) AS nevinovat
            FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid
            WHERE x.indrelid = t.tabel
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = t.tabel)
        LOOP
            IF o.definitie IS DISTINCT FROM o.a_programului
               AND NOT (o.a_programului IS NULL AND (p_convertita OR o.nevinovat)) THEN
                PERFORM pg_temp.curata(format('s-a sters indexul %s (%s)', o.relname, o.definitie),
                                       format('DROP INDEX %I.%I', p_schema, o.relname), t.tabel);
            END IF;
        END LOOP;
        -- Columns: first whatever computes a value (a column the program
        -- does not have, a generated column, a default), so that a change
        -- of a column's type below, which writes the table anew, runs
        -- nothing but the program's. A column the program does not have
        -- stays in a database of this release (the server's
        -- administrator's); in one of an older release it is set aside
        -- with its values.
        FOR o IN
            SELECT a.attname, a.attgenerated, a.attidentity, pg_get_expr(d.adbin, d.adrelid) AS implicita,
                   m.attname IS NOT NULL AS are_coloana, m.attgenerated AS m_generata, m.attidentity AS m_identitate,
                   replace(pg_get_expr(md.adbin, md.adrelid), p_masura, p_schema) AS m_implicita
            FROM pg_attribute a
            LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
            LEFT JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname AND m.attnum > 0
                                        AND NOT m.attisdropped
            LEFT JOIN pg_attrdef md ON md.adrelid = m.attrelid AND md.adnum = m.attnum
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped
            ORDER BY a.attnum
        LOOP
            IF NOT o.are_coloana AND NOT p_convertita THEN
                PERFORM pg_temp.pune_deoparte_coloana(t.tabel, o.attname, t.cheie,
                                                      'nu este a programului; o baza de date a unei versiuni mai vechi '
                                                      'nu spune cine a adaugat-o');
                CONTINUE;
            ELSIF NOT o.are_coloana THEN
                CONTINUE;
            END IF;
            IF o.attgenerated <> '' AND o.m_generata = '' THEN
                PERFORM pg_temp.curata(format('coloana %I a tabelei %s nu se mai calculeaza (%s)', o.attname, t.nume,
                                              o.implicita),
                                       format('ALTER TABLE %s ALTER COLUMN %I DROP EXPRESSION', t.nume, o.attname),
                                       t.tabel);
                o.implicita := NULL;
            END IF;
            IF o.attidentity <> '' AND o.m_identitate = '' THEN
                PERFORM pg_temp.curata(format('coloana %I a tabelei %s nu mai este de identitate', o.attname, t.nume),
                                       format('ALTER TABLE %s ALTER COLUMN %I DROP IDENTITY', t.nume, o.attname),
                                       t.tabel);
            END IF;
            IF o.implicita IS NOT NULL AND o.implicita IS DISTINCT FROM o.m_implicita THEN
                PERFORM pg_temp.curata(format('s-a sters valoarea implicita a coloanei %I a tabelei %s (%s)', o.attname,
                                              t.nume, o.implicita),
                                       format('ALTER TABLE %s ALTER COLUMN %I DROP DEFAULT', t.nume, o.attname),
                                       t.tabel);
            END IF;
        END LOOP;
        -- The program's columns of the type, length and collation it gives
        -- them (one of a type or a collation a login made through its
        -- text, which runs nothing of his).
        FOR o IN
            SELECT a.attname, a.attnum, a.atttypid, a.atttypmod,
                   format_type(a.atttypid, a.atttypmod)
                   || CASE WHEN a.attcollation <> 0 THEN ' COLLATE ' || a.attcollation::regcollation::text ELSE '' END AS tip,
                   format_type(m.atttypid, m.atttypmod) AS m_tip,
                   CASE WHEN m.attcollation <> 0 THEN ' COLLATE ' || m.attcollation::regcollation::text ELSE '' END
                       AS m_colatie,
                   NOT pg_temp.de_incredere('pg_type'::regclass, a.atttypid) AS tip_strain
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND (a.atttypid, a.atttypmod, a.attcollation) IS DISTINCT FROM (m.atttypid, m.atttypmod, m.attcollation)
            ORDER BY a.attnum
        LOOP
            -- The program's triggers that name the column (made again
            -- further on by the script) let its type be changed.
            FOR rec IN
                SELECT g.tgname FROM pg_trigger g
                JOIN pg_depend d ON d.classid = 'pg_trigger'::regclass AND d.objid = g.oid
                                    AND d.refclassid = 'pg_class'::regclass AND d.refobjid = t.tabel
                                    AND d.refobjsubid = o.attnum
                WHERE g.tgrelid = t.tabel AND NOT g.tgisinternal AND g.tgname LIKE 'kelbo\_%'
                  AND (SELECT p.pronamespace = 'public'::regnamespace FROM pg_proc p WHERE p.oid = g.tgfoid)
            LOOP
                PERFORM pg_temp.curata(NULL, format('DROP TRIGGER %I ON %s', rec.tgname, t.nume), t.tabel);
            END LOOP;
            PERFORM pg_temp.incearca(format('coloana %I a tabelei %s este din nou de tipul %s%s, nu %s', o.attname, t.nume,
                                            o.m_tip, o.m_colatie, o.tip),
                                     format('ALTER TABLE %1$s ALTER COLUMN %2$I TYPE %3$s%4$s USING %5$s::%3$s', t.nume,
                                            o.attname, o.m_tip, o.m_colatie,
                                            CASE WHEN o.tip_strain
                                                 THEN pg_temp.valoare_sigura(o.attname, o.atttypid, o.atttypmod)
                                                 ELSE quote_ident(o.attname) END),
                                     t.tabel, format('coloana %I de tipul %s%s', o.attname, o.m_tip, o.m_colatie),
                                     pg_temp.randuri(t.tabel, t.cheie,
                                                     format('NOT pg_temp.se_potriveste(%s::text, %L)',
                                                            CASE WHEN o.tip_strain
                                                                 THEN pg_temp.valoare_sigura(o.attname, o.atttypid,
                                                                                             o.atttypmod)
                                                                 ELSE quote_ident(o.attname) END, o.m_tip)));
        END LOOP;
        -- NOT NULL as the program says.
        FOR o IN
            SELECT a.attname, m.attnotnull AS m_nenul
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND a.attnotnull <> m.attnotnull
              AND NOT (a.attname = 'denumire' AND a.attnotnull < m.attnotnull
                       AND (SELECT c.relname FROM pg_class c WHERE c.oid = t.tabel) = ANY (denumiri_amanate))
            ORDER BY a.attnum
        LOOP
            PERFORM pg_temp.incearca(format('coloana %I a tabelei %s %s', o.attname, t.nume,
                                            CASE WHEN o.m_nenul THEN 'este din nou NOT NULL'
                                                 ELSE 'primeste din nou valori goale' END),
                                     format('ALTER TABLE %s ALTER COLUMN %I %s NOT NULL', t.nume, o.attname,
                                            CASE WHEN o.m_nenul THEN 'SET' ELSE 'DROP' END),
                                     t.tabel, format('coloana %I %s', o.attname,
                                                     CASE WHEN o.m_nenul THEN 'NOT NULL' ELSE 'fara NOT NULL' END),
                                     CASE WHEN o.m_nenul
                                          THEN pg_temp.randuri(t.tabel, t.cheie, format('%I IS NULL', o.attname)) END);
        END LOOP;
        -- The program's columns that are missing, made again (empty, or
        -- with the program's default).
        FOR o IN
            SELECT m.attname, format_type(m.atttypid, m.atttypmod) AS tip, m.attnotnull,
                   CASE WHEN m.attcollation <> 0 AND m.attcollation <> (SELECT y.typcollation FROM pg_type y
                                                                         WHERE y.oid = m.atttypid)
                        THEN ' COLLATE ' || m.attcollation::regcollation::text ELSE '' END AS colatie,
                   replace(pg_get_expr(md.adbin, md.adrelid), p_masura, p_schema) AS implicita
            FROM pg_attribute m LEFT JOIN pg_attrdef md ON md.adrelid = m.attrelid AND md.adnum = m.attnum
            WHERE m.attrelid = t.masura AND m.attnum > 0 AND NOT m.attisdropped
              AND NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = t.tabel AND a.attname = m.attname
                              AND NOT a.attisdropped)
            ORDER BY m.attnum
        LOOP
            -- One that this release added to a table an earlier release
            -- made, which a table of that release lacks: said in neutral
            -- words, as a table a company lacks.
            noua := (SELECT c.relname FROM pg_class c WHERE c.oid = t.tabel) || '.' || o.attname
                    = ANY (CASE WHEN p_schema = 'public' THEN ARRAY['masuratori.de_reincercat', 'primul_administrator.rol']
                                ELSE ARRAY['randuri_deoparte.luna', 'randuri_deoparte.anul'] END);
            PERFORM pg_temp.curata(CASE WHEN NOT noua
                                        THEN format('s-a facut din nou, ca in program, coloana %I a tabelei %s',
                                                    o.attname, t.nume) END,
                                   format('ALTER TABLE %s ADD COLUMN %I %s%s%s', t.nume, o.attname, o.tip, o.colatie,
                                          coalesce(' DEFAULT ' || o.implicita, '')),
                                   t.tabel);
            IF noua AND NOT EXISTS (SELECT 1 FROM pg_temp.tabele_noi n WHERE n.tabel = t.tabel) THEN
                PERFORM pg_temp.spune(format('Baza de date %s: tabela %s nu avea coloana %I, pe care o are aceasta '
                                             'versiune a programului: s-a facut, ca in program, %s.', current_database(),
                                             t.nume, o.attname,
                                             CASE WHEN o.implicita IS NULL THEN 'fara valori'
                                                  ELSE 'cu valoarea ei implicita' END));
            END IF;
            IF o.attnotnull THEN
                PERFORM pg_temp.incearca(format('coloana %I a tabelei %s este din nou NOT NULL', o.attname, t.nume),
                                         format('ALTER TABLE %s ALTER COLUMN %I SET NOT NULL', t.nume, o.attname),
                                         t.tabel, format('coloana %I NOT NULL', o.attname),
                                         pg_temp.randuri(t.tabel, t.cheie, format('%I IS NULL', o.attname)));
            END IF;
        END LOOP;
        -- How the columns are stored, as the program makes them.
        FOR o IN
            SELECT a.attname, m.attstorage, m.attcompression, m.attoptions AS m_optiuni, a.attoptions,
                   m.attstattarget, a.attstorage <> m.attstorage AS stocare,
                   a.attcompression <> m.attcompression AS compresie, a.attoptions IS DISTINCT FROM m.attoptions AS optiuni,
                   a.attstattarget <> m.attstattarget AS statistici
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND (a.attstorage <> m.attstorage OR a.attcompression <> m.attcompression
                   OR a.attoptions IS DISTINCT FROM m.attoptions OR a.attstattarget <> m.attstattarget)
        LOOP
            PERFORM pg_temp.curata(format('coloana %I a tabelei %s se pastreaza din nou ca in program', o.attname, t.nume),
                                   format('ALTER TABLE %s ', t.nume)
                                   || concat_ws(', ', CASE WHEN o.stocare
                                                           THEN format('ALTER COLUMN %I SET STORAGE %s', o.attname,
                                                                       CASE o.attstorage WHEN 'p' THEN 'PLAIN'
                                                                                         WHEN 'e' THEN 'EXTERNAL'
                                                                                         WHEN 'm' THEN 'MAIN'
                                                                                         ELSE 'EXTENDED' END) END,
                                             CASE WHEN o.compresie
                                                  THEN format('ALTER COLUMN %I SET COMPRESSION %s', o.attname,
                                                              CASE o.attcompression WHEN 'p' THEN 'pglz' WHEN 'l' THEN 'lz4'
                                                                                    ELSE 'DEFAULT' END) END,
                                             CASE WHEN o.optiuni AND o.attoptions IS NOT NULL
                                                  THEN format('ALTER COLUMN %I RESET (%s)', o.attname,
                                                              (SELECT string_agg(split_part(p, '=', 1), ', ')
                                                               FROM unnest(o.attoptions) p)) END,
                                             CASE WHEN o.optiuni AND o.m_optiuni IS NOT NULL
                                                  THEN format('ALTER COLUMN %I SET (%s)', o.attname,
                                                              array_to_string(o.m_optiuni, ', ')) END,
                                             CASE WHEN o.statistici
                                                  THEN format('ALTER COLUMN %I SET STATISTICS %s', o.attname,
                                                              o.attstattarget) END),
                                   t.tabel);
        END LOOP;
        -- The program's checks, keys and indexes that are missing (or went
        -- above), made as the program makes them; the references once
        -- every table has its keys. Rows that keep one from being made are
        -- named.
        FOR o IN
            SELECT m.conname, m.contype, replace(pg_get_constraintdef(m.oid), p_masura, p_schema) AS definitie,
                   ARRAY(SELECT a.attname::text FROM unnest(m.conkey) WITH ORDINALITY u(n, i)
                         JOIN pg_attribute a ON a.attrelid = m.conrelid AND a.attnum = u.n ORDER BY u.i) AS coloane
            FROM pg_constraint m
            WHERE m.conrelid = t.masura
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = t.tabel AND k.conname = m.conname)
              AND m.conname NOT IN (SELECT d || '_denumire_check' FROM unnest(denumiri_amanate) d)
            ORDER BY m.contype <> 'p', m.contype <> 'u', m.conname
        LOOP
            IF o.contype = 'f' THEN
                referinte := referinte || ARRAY[format('constrangerea %I', o.conname), t.nume::text,
                                                format('ALTER TABLE %s ADD CONSTRAINT %I %s', t.nume, o.conname,
                                                       o.definitie)];
                CONTINUE;
            END IF;
            PERFORM pg_temp.incearca(format('s-a facut din nou, ca in program, constrangerea %I a tabelei %s', o.conname,
                                            t.nume),
                                     format('ALTER TABLE %s ADD CONSTRAINT %I %s', t.nume, o.conname, o.definitie),
                                     t.tabel, format('constrangerea %I (%s)', o.conname, o.definitie),
                                     CASE WHEN o.contype IN ('p', 'u') THEN pg_temp.dubluri(t.tabel, o.coloane, NULL) END);
        END LOOP;
        FOR o IN
            SELECT mi.relname, replace(pg_get_indexdef(mi.oid), p_masura, p_schema) AS definitie, mx.indisunique,
                   ARRAY(SELECT a.attname::text FROM unnest(mx.indkey) WITH ORDINALITY u(n, i)
                         JOIN pg_attribute a ON a.attrelid = mx.indrelid AND a.attnum = u.n ORDER BY u.i) AS coloane,
                   replace(pg_get_expr(mx.indpred, mx.indrelid), p_masura, p_schema) AS predicat
            FROM pg_class mi JOIN pg_index mx ON mx.indexrelid = mi.oid
            WHERE mx.indrelid = t.masura AND mi.relname <> ALL (amanate)
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = mi.oid AND k.conrelid = t.masura)
              AND NOT EXISTS (SELECT 1 FROM pg_class ci JOIN pg_index cx ON cx.indexrelid = ci.oid
                              WHERE ci.relnamespace = sch AND ci.relname = mi.relname AND cx.indrelid = t.tabel)
            ORDER BY mi.relname
        LOOP
            PERFORM pg_temp.incearca(format('s-a facut din nou, ca in program, indexul %I.%I', p_schema, o.relname),
                                     o.definitie, t.tabel, format('indexul %I (%s)', o.relname, o.definitie),
                                     CASE WHEN o.indisunique THEN pg_temp.dubluri(t.tabel, o.coloane, o.predicat) END);
        END LOOP;
        -- The program's defaults, where they are missing now.
        FOR o IN
            SELECT a.attname, replace(pg_get_expr(md.adbin, md.adrelid), p_masura, p_schema) AS m_implicita
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            JOIN pg_attrdef md ON md.adrelid = m.attrelid AND md.adnum = m.attnum
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND a.attgenerated = '' AND m.attgenerated = ''
              AND NOT EXISTS (SELECT 1 FROM pg_attrdef d WHERE d.adrelid = a.attrelid AND d.adnum = a.attnum)
        LOOP
            PERFORM pg_temp.incearca(NULL, format('ALTER TABLE %s ALTER COLUMN %I SET DEFAULT %s', t.nume, o.attname,
                                                  o.m_implicita),
                                     t.tabel, format('valoarea implicita a coloanei %I (%s)', o.attname, o.m_implicita));
        END LOOP;
        -- Kept through a crash of the server, and stored as the program
        -- stores it.
        IF t.relpersistence <> t.m_persistenta THEN
            PERFORM pg_temp.curata(format('tabela %s %s', t.nume,
                                          CASE WHEN t.m_persistenta = 'p' THEN 'se pastreaza din nou si dupa o cadere a '
                                                                               'serverului'
                                               ELSE 'nu se mai pastreaza dupa o cadere a serverului' END),
                                   format('ALTER TABLE %s SET %s', t.nume,
                                          CASE WHEN t.m_persistenta = 'p' THEN 'LOGGED' ELSE 'UNLOGGED' END),
                                   t.tabel);
        END IF;
        IF t.reloptions IS DISTINCT FROM t.m_optiuni THEN
            PERFORM pg_temp.curata(format('tabela %s are din nou optiunile din program (nu %s)', t.nume,
                                          array_to_string(t.reloptions, ', ')),
                                   format('ALTER TABLE %s ', t.nume)
                                   || concat_ws(', ', CASE WHEN t.reloptions IS NOT NULL
                                                           THEN format('RESET (%s)',
                                                                       (SELECT string_agg(split_part(p, '=', 1), ', ')
                                                                        FROM unnest(t.reloptions) p)) END,
                                             CASE WHEN t.m_optiuni IS NOT NULL
                                                  THEN format('SET (%s)', array_to_string(t.m_optiuni, ', ')) END),
                                   t.tabel);
        END IF;
    END LOOP;
    DROP TABLE pg_temp.tabele_program;
    FOR i IN 1 .. coalesce(array_length(referinte, 1), 0) BY 3 LOOP
        PERFORM pg_temp.incearca(format('s-a facut din nou, ca in program, %s a tabelei %s', referinte[i],
                                        referinte[i + 1]::regclass),
                                 referinte[i + 2], referinte[i + 1]::regclass, referinte[i]);
    END LOOP;

    -- The program's sequences: each of the column the program makes it
    -- for (one given to another table would go with it), with the
    -- program's parameters, kept through a crash.
    FOR o IN
        SELECT q.oid::regclass AS secventa, q.relpersistence, m.relpersistence AS m_persistenta,
               (s.seqtypid, s.seqincrement, s.seqmin, s.seqmax, s.seqstart, s.seqcache, s.seqcycle)
               IS DISTINCT FROM (ms.seqtypid, ms.seqincrement, ms.seqmin, ms.seqmax, ms.seqstart, ms.seqcache, ms.seqcycle)
                   AS alti_parametri,
               pg_temp.parametri_secventa(q.oid) AS alti, pg_temp.parametri_secventa(m.oid) AS parametri,
               (SELECT format('%s.%I', d.refobjid::regclass, a.attname) FROM pg_depend d
                JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                WHERE d.classid = 'pg_class'::regclass AND d.objid = q.oid AND d.refclassid = 'pg_class'::regclass
                  AND d.deptype = 'a') AS coloana,
               (SELECT replace(format('%s.%I', d.refobjid::regclass, a.attname), p_masura, p_schema) FROM pg_depend d
                JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                WHERE d.classid = 'pg_class'::regclass AND d.objid = m.oid AND d.refclassid = 'pg_class'::regclass
                  AND d.deptype = 'a') AS a_programului,
               (SELECT ARRAY[replace(d.refobjid::regclass::text, p_masura, p_schema), a.attname::text] FROM pg_depend d
                JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                WHERE d.classid = 'pg_class'::regclass AND d.objid = m.oid AND d.refclassid = 'pg_class'::regclass
                  AND d.deptype = 'a') AS tabel_coloana
        FROM pg_class q JOIN pg_sequence s ON s.seqrelid = q.oid
        JOIN pg_class m ON m.relnamespace = mas AND m.relname = q.relname AND m.relkind = 'S'
        JOIN pg_sequence ms ON ms.seqrelid = m.oid
        WHERE q.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class')) AND q.relkind = 'S'
    LOOP
        IF o.coloana IS DISTINCT FROM o.a_programului THEN
            -- Its table's owner's, as the sequence of a column must be.
            PERFORM pg_temp.incearca(format('secventa %s este din nou %s', o.secventa,
                                            coalesce('a coloanei ' || o.a_programului, 'a nici unei coloane')),
                                     concat_ws('; ',
                                               (SELECT format('ALTER SEQUENCE %s OWNER TO %s', o.secventa,
                                                              ct.relowner::regrole)
                                                FROM pg_class ct WHERE ct.oid = to_regclass(o.tabel_coloana[1])
                                                  AND ct.relowner <> (SELECT q.relowner FROM pg_class q
                                                                     WHERE q.oid = o.secventa)),
                                               format('ALTER SEQUENCE %s OWNED BY %s', o.secventa,
                                                      coalesce(o.a_programului, 'NONE'))),
                                     o.secventa, 'coloana careia ii apartine');
        END IF;
        IF o.alti_parametri THEN
            PERFORM pg_temp.incearca(format('secventa %s are din nou parametrii din program (%s), nu %s', o.secventa,
                                            o.parametri, o.alti),
                                     format('ALTER SEQUENCE %s %s', o.secventa, o.parametri), o.secventa,
                                     'parametrii ' || o.parametri);
        END IF;
        IF o.relpersistence <> o.m_persistenta THEN
            PERFORM pg_temp.curata(format('secventa %s se pastreaza din nou si dupa o cadere a serverului', o.secventa),
                                   format('ALTER SEQUENCE %s SET LOGGED', o.secventa));
        END IF;
        -- Every one may stand behind ids the rows hold (one that ran on
        -- other parameters, one made again, a table standing under the
        -- program's name with rows of its own, one set back by whoever
        -- could act as the owner in an older release): it moves on past
        -- every id its column's rows hold, those of the company's rows set
        -- aside by a key (randuri_deoparte), those the company's rows name
        -- of it (pg_temp.id_numit_maxim) and, of a table brought back into
        -- the company, those it holds (pg_temp.secvente_peste), so that no
        -- id is handed out twice. Only a schema measured is read so (a
        -- start takes no lock on every table of every company): in one
        -- this run finds as the last left it, nobody but a superuser could
        -- have moved a sequence since. A column not of whole numbers (one
        -- whose type could not be given back) is not read.
        peste := (SELECT p.valoare FROM pg_temp.secvente_peste p
                  WHERE p.schema = p_schema AND o.tabel_coloana IS NOT NULL
                    AND format('%I.%I', p.schema, p.tabela) = o.tabel_coloana[1] AND p.coloana = o.tabel_coloana[2]);
        IF o.tabel_coloana IS NOT NULL AND to_regclass(o.tabel_coloana[1]) IS NOT NULL
           AND (SELECT pg_temp.numar_intreg(a.atttypid) FROM pg_attribute a
                WHERE a.attrelid = to_regclass(o.tabel_coloana[1]) AND a.attname = o.tabel_coloana[2]
                  AND NOT a.attisdropped) THEN
            IF NOT publica THEN
                peste := greatest(peste, pg_temp.id_numit_maxim(p_schema, p_masura,
                                                                (SELECT c.relname FROM pg_class c
                                                                 WHERE c.oid = to_regclass(o.tabel_coloana[1])),
                                                                o.tabel_coloana[2]));
            END IF;
            EXECUTE format('SELECT s.last_value, s.is_called, greatest((SELECT max(%I)::numeric FROM %s), $1, %s)::text '
                           'AS maxim FROM %s s',
                           o.tabel_coloana[2], o.tabel_coloana[1],
                           CASE WHEN NOT publica AND to_regclass(quote_ident(p_schema) || '.randuri_deoparte') IS NOT NULL
                                THEN format('(SELECT max((d.rand ->> %L)::numeric) FROM %I.randuri_deoparte d '
                                            'WHERE d.tabela = %L AND jsonb_typeof(d.rand -> %L) = ''number'')',
                                            o.tabel_coloana[2], p_schema,
                                            (SELECT c.relname FROM pg_class c WHERE c.oid = to_regclass(o.tabel_coloana[1])),
                                            o.tabel_coloana[2])
                                ELSE 'NULL' END,
                           o.secventa) INTO rec USING peste;
            IF rec.maxim IS NOT NULL
               AND (rec.maxim::numeric > rec.last_value OR (rec.maxim::numeric = rec.last_value AND NOT rec.is_called))
            THEN
                PERFORM pg_temp.incearca(format('secventa %s continua de la %s, cea mai mare valoare a coloanei %s.%I '
                                                'in randurile ei, in cele puse deoparte si in cele care o numesc (era la %s)', o.secventa,
                                                rec.maxim, o.tabel_coloana[1], o.tabel_coloana[2], rec.last_value),
                                         format('SELECT pg_catalog.setval(%L, %s, true)', o.secventa, rec.maxim),
                                         o.secventa, 'valoarea ei curenta');
            END IF;
        END IF;
    END LOOP;

    -- Tables, views and sequences that the program does not make.
    PERFORM pg_temp.relatii_straine(p_schema, p_masura, false);

    -- Operators, their classes and families, collations, conversions and
    -- text-search objects: the program makes none; the server's
    -- administrator's stay.
    FOR o IN
        SELECT 'operatorul ' || x.oid::regoperator::text AS fapta, 'DROP OPERATOR IF EXISTS ' || x.oid::regoperator::text || ' CASCADE' AS sql,
               x.oprowner AS posesor, 'pg_operator'::regclass AS clasa, x.oid
        FROM pg_operator x WHERE x.oprnamespace = sch
        UNION ALL
        SELECT format('clasa de operatori %I.%I', p_schema, x.opcname),
               format('DROP OPERATOR CLASS IF EXISTS %I.%I USING %I CASCADE', p_schema, x.opcname, a.amname),
               x.opcowner, 'pg_opclass'::regclass, x.oid
        FROM pg_opclass x JOIN pg_am a ON a.oid = x.opcmethod WHERE x.opcnamespace = sch
        UNION ALL
        SELECT format('familia de operatori %I.%I', p_schema, x.opfname),
               format('DROP OPERATOR FAMILY IF EXISTS %I.%I USING %I CASCADE', p_schema, x.opfname, a.amname),
               x.opfowner, 'pg_opfamily'::regclass, x.oid
        FROM pg_opfamily x JOIN pg_am a ON a.oid = x.opfmethod WHERE x.opfnamespace = sch
        UNION ALL
        SELECT 'colatia ' || x.oid::regcollation::text, 'DROP COLLATION IF EXISTS ' || x.oid::regcollation::text || ' CASCADE',
               x.collowner, 'pg_collation'::regclass, x.oid
        FROM pg_collation x WHERE x.collnamespace = sch
        UNION ALL
        SELECT format('conversia %I.%I', p_schema, x.conname),
               format('DROP CONVERSION IF EXISTS %I.%I CASCADE', p_schema, x.conname), x.conowner, 'pg_conversion'::regclass, x.oid
        FROM pg_conversion x WHERE x.connamespace = sch
        UNION ALL
        SELECT 'configuratia de cautare ' || x.oid::regconfig::text,
               'DROP TEXT SEARCH CONFIGURATION IF EXISTS ' || x.oid::regconfig::text || ' CASCADE', x.cfgowner,
               'pg_ts_config'::regclass, x.oid
        FROM pg_ts_config x WHERE x.cfgnamespace = sch
        UNION ALL
        SELECT 'dictionarul de cautare ' || x.oid::regdictionary::text,
               'DROP TEXT SEARCH DICTIONARY IF EXISTS ' || x.oid::regdictionary::text || ' CASCADE', x.dictowner,
               'pg_ts_dict'::regclass, x.oid
        FROM pg_ts_dict x WHERE x.dictnamespace = sch
        UNION ALL
        SELECT format('analizorul de cautare %I.%I', p_schema, x.prsname),
               format('DROP TEXT SEARCH PARSER IF EXISTS %I.%I CASCADE', p_schema, x.prsname), NULL,
               'pg_ts_parser'::regclass, x.oid
        FROM pg_ts_parser x WHERE x.prsnamespace = sch
        UNION ALL
        SELECT format('sablonul de cautare %I.%I', p_schema, x.tmplname),
               format('DROP TEXT SEARCH TEMPLATE IF EXISTS %I.%I CASCADE', p_schema, x.tmplname), NULL,
               'pg_ts_template'::regclass, x.oid
        FROM pg_ts_template x WHERE x.tmplnamespace = sch
        UNION ALL
        SELECT format('statistica %I.%I', p_schema, x.stxname), format('DROP STATISTICS IF EXISTS %I.%I', p_schema, x.stxname),
               x.stxowner, 'pg_statistic_ext'::regclass, x.oid
        FROM pg_statistic_ext x WHERE x.stxnamespace = sch
    LOOP
        IF pg_describe_object(o.clasa, o.oid, 0) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = o.clasa AND d.objid = o.oid AND d.deptype IN ('e', 'i'))
           AND NOT coalesce(pg_temp.super(o.posesor), true)
           -- Statistics of the program's tables were seen with them.
           AND NOT (o.clasa = 'pg_statistic_ext'::regclass AND p_convertita) THEN
            PERFORM pg_temp.curata('s-a sters ' || o.fapta, o.sql, NULL, o.clasa, o.oid);
        END IF;
    END LOOP;

    -- Functions, procedures and aggregates: in the public schema, those of
    -- the program's list (this script makes each anew) and the server's
    -- administrator's own; in a company, those the company scripts make,
    -- as they make them (the company's record of its step, a number, is its
    -- own), and the server's administrator's that bear no name of the
    -- program's. One of the company's tables' script that stood otherwise
    -- is made again as that script makes it; one of the calculation
    -- functions (pg_temp.functii_calcul names them) is made again with all
    -- of them.
    FOR o IN
        WITH f AS (SELECT p.oid, p.oid::regprocedure::text AS nume, p.prokind, p.proname, p.proowner,
                          replace(p.oid::regprocedure::text, p_schema, E'\x01') AS semnatura
                   FROM pg_proc p
                   WHERE p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc'))
                     AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                                     AND d.deptype IN ('e', 'i'))),
        m AS (SELECT x.* FROM pg_temp.functii_masura(p_masura) x WHERE NOT publica)
        SELECT f.oid, f.nume, f.prokind,
               CASE WHEN publica THEN NULL
                    WHEN f.prokind = 'a' THEN NULL
                    ELSE pg_get_functiondef(f.oid) END AS definitie,
               m.functie AS masura, m.de_calcul,
               replace(m.definitie, E'\x01', p_schema) AS a_programului,
               pg_temp.super(f.proowner) AS al_administratorului,
               f.oid IN (SELECT to_regprocedure(k.functie) FROM pg_temp.functii_kelbo k) AS in_lista,
               EXISTS (SELECT 1 FROM m n WHERE n.proname = f.proname) AS nume_al_programului
        FROM f LEFT JOIN m ON m.semnatura = f.semnatura
        ORDER BY f.prokind <> 'a', f.oid
    LOOP
        pastrat := CASE WHEN publica THEN o.in_lista OR o.al_administratorului
                        ELSE o.definitie = o.a_programului
                             OR (o.nume = p_schema || '.versiune_tabele()'
                                 AND regexp_replace(o.definitie, 'RETURN [0-9]+\s*$', '')
                                     = regexp_replace(o.a_programului, 'RETURN [0-9]+\s*$', ''))
                             OR (o.al_administratorului AND NOT o.nume_al_programului) END;
        IF coalesce(pastrat, false) THEN
            IF o.al_administratorului AND NOT o.in_lista AND o.masura IS NULL THEN
                INSERT INTO pg_temp.ale_administratorului (obiect) VALUES (o.oid) ON CONFLICT DO NOTHING;
            END IF;
            CONTINUE;
        END IF;
        -- One an earlier release of the program made as it stands: this
        -- release's own change, said as such.
        anterioara := coalesce(NOT publica AND o.definitie IS NOT NULL
                               AND o.nume <> p_schema || '.versiune_tabele()'
                               AND md5(replace(o.definitie, p_schema, E'\x01')) = ANY (pg_temp.functii_anterioare()),
                               false);
        IF EXISTS (SELECT 1 FROM pg_proc p WHERE p.oid = o.oid) THEN
            PERFORM pg_temp.curata(CASE WHEN NOT anterioara
                                        THEN format('s-a sters %s %s', CASE o.prokind WHEN 'p' THEN 'procedura'
                                                                                     WHEN 'a' THEN 'agregatul'
                                                                                     ELSE 'functia' END, o.nume) END,
                                   format('DROP ROUTINE %s CASCADE', o.nume), NULL, 'pg_proc', o.oid);
        END IF;
        IF anterioara THEN
            PERFORM pg_temp.spune(format('Baza de date %s: firma %s avea functia %s %s: %s.', current_database(),
                                         p_schema, o.nume,
                                         CASE WHEN o.a_programului IS NULL
                                              THEN 'a unei versiuni mai vechi a programului, pe care aceasta versiune nu '
                                                   'o mai are'
                                              ELSE 'asa cum o facea o versiune mai veche a programului' END,
                                         CASE WHEN o.a_programului IS NULL THEN 's-a sters'
                                              WHEN o.de_calcul THEN 'functiile de calcul ale firmei se fac din nou, '
                                                                    'ca in aceasta versiune'
                                              ELSE 's-a facut, ca in aceasta versiune' END));
        END IF;
        IF o.nume = p_schema || '.versiune_tabele()' THEN
            -- The company's record of its upgrade steps, which no longer
            -- says which it has: none, so that it makes them all again (each
            -- may run again) when it is next chosen.
            PERFORM pg_temp.curata(format('firma %s isi face din nou pasii de actualizare cand este aleasa', p_schema),
                                   format('CREATE FUNCTION %I.versiune_tabele() RETURNS integer LANGUAGE sql IMMUTABLE '
                                          'PARALLEL SAFE RETURN 0', p_schema));
        ELSIF o.de_calcul THEN
            calcul_refacut := true;
            calcul_strain := calcul_strain OR NOT anterioara;
        ELSIF o.a_programului IS NOT NULL THEN
            PERFORM pg_temp.curata(CASE WHEN NOT anterioara
                                        THEN format('s-a facut din nou, ca in program, functia %s', o.nume) END,
                                   o.a_programului);
        END IF;
    END LOOP;

    -- The functions of the company's tables' script that the company lacks
    -- (one this release adds to the tools of the upgrade steps, or one an
    -- earlier release made only in a step), made as that script makes
    -- them, whatever step the company records: a company holds what a new
    -- one holds whatever release made it, and a step run later makes them
    -- again as they stand. Named once, as made, as a table it lacked. The
    -- calculation functions are made all together below; the record of
    -- the company's steps is its own.
    IF NOT publica THEN
        lipsa := '{}';
        FOR o IN
            SELECT replace(x.semnatura, E'\x01', p_schema) AS nume, replace(x.definitie, E'\x01', p_schema) AS definitie
            FROM pg_temp.functii_masura(p_masura) x
            WHERE NOT x.de_calcul AND x.proname <> 'versiune_tabele' AND x.definitie IS NOT NULL
              AND NOT EXISTS (SELECT 1 FROM pg_proc p WHERE p.pronamespace = sch AND p.proname = x.proname
                              AND replace(p.oid::regprocedure::text, p_schema, E'\x01') = x.semnatura)
            ORDER BY x.semnatura
        LOOP
            PERFORM pg_temp.curata(NULL, o.definitie);
            lipsa := lipsa || o.nume;
        END LOOP;
        IF cardinality(lipsa) > 0 THEN
            PERFORM pg_temp.spune(format('Baza de date %s: firma %s nu avea %s %s, pe care %s are aceasta versiune a '
                                         'programului: %s, ca in program.', current_database(), p_schema,
                                         CASE WHEN cardinality(lipsa) = 1 THEN 'functia' ELSE 'functiile' END,
                                         array_to_string(lipsa, ', '),
                                         CASE WHEN cardinality(lipsa) = 1 THEN 'o' ELSE 'le' END,
                                         CASE WHEN cardinality(lipsa) = 1 THEN 's-a facut' ELSE 's-au facut' END));
        END IF;
    END IF;

    -- Types the program does not make, or made otherwise; the server's
    -- administrator's that bear no name of the program's stay.
    FOR o IN
        SELECT y.oid, y.oid::regtype::text AS nume, pg_temp.super(y.typowner) AS al_administratorului,
               EXISTS (SELECT 1 FROM pg_type m WHERE m.typnamespace = mas AND m.typname = y.typname) AS nume_al_programului
        FROM pg_type y
        WHERE y.oid = ANY (pg_temp.din_schema(p_schema, 'pg_type')) AND y.typtype IN ('b', 'c', 'd', 'e', 'r', 'm', 'p')
          AND NOT (y.typtype = 'c' AND (SELECT c.relkind <> 'c' FROM pg_class c WHERE c.oid = y.typrelid))
          AND NOT (y.typcategory = 'A' AND y.typelem <> 0)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = y.oid
                          AND d.deptype IN ('e', 'i'))
          AND NOT EXISTS (SELECT 1 FROM pg_type m WHERE m.typnamespace = mas AND m.typname = y.typname
                          AND pg_temp.descriere_tip(m.oid, p_masura, p_schema)
                              = pg_temp.descriere_tip(y.oid, p_schema, p_schema))
    LOOP
        IF o.al_administratorului AND NOT o.nume_al_programului THEN
            INSERT INTO pg_temp.ale_administratorului (obiect) VALUES (o.oid) ON CONFLICT DO NOTHING;
        ELSIF EXISTS (SELECT 1 FROM pg_type y WHERE y.oid = o.oid) THEN
            PERFORM pg_temp.curata(format('s-a sters tipul %s', o.nume), format('DROP TYPE IF EXISTS %s CASCADE', o.nume),
                                   NULL, 'pg_type', o.oid);
        END IF;
    END LOOP;

    -- The calculation functions and types: in a company that has every
    -- upgrade step, made anew with all of them where one was missing or
    -- changed; in one that has not made a step yet, their version taken
    -- away, so that the program makes them anew after the steps, when the
    -- company is next chosen.
    IF NOT publica THEN
        calcul_refacut := calcul_refacut
                          OR EXISTS (SELECT 1 FROM pg_temp.functii_masura(p_masura) x
                                     WHERE x.de_calcul
                                       AND NOT EXISTS (SELECT 1 FROM pg_proc p
                                                       WHERE p.pronamespace = sch AND p.proname = x.proname
                                                         AND replace(p.oid::regprocedure::text, p_schema, E'\x01')
                                                             = x.semnatura))
                          OR EXISTS (SELECT 1 FROM pg_type m WHERE m.typnamespace = mas AND m.typtype = 'c'
                                     AND (SELECT c.relkind FROM pg_class c WHERE c.oid = m.typrelid) = 'c'
                                     AND to_regtype(replace(m.oid::regtype::text, p_masura, p_schema)) IS NULL);
        IF calcul_refacut
           AND (SELECT pg_get_functiondef(p.oid) FROM pg_proc p
                WHERE p.pronamespace = sch AND p.proname = 'versiune_tabele' AND p.pronargs = 0)
               = (SELECT replace(pg_get_functiondef(m.oid), p_masura, p_schema) FROM pg_proc m
                  WHERE m.pronamespace = mas AND m.proname = 'versiune_tabele' AND m.pronargs = 0) THEN
            PERFORM pg_temp.curata(CASE WHEN calcul_strain
                                        THEN format('s-au facut din nou, ca in program, functiile de calcul ale firmei %s',
                                                    p_schema) END,
                                   replace(public.script_functii_calcul(), ':schema', p_schema));
        ELSIF calcul_refacut AND to_regprocedure(quote_ident(p_schema) || '.versiune_calcul()') IS NOT NULL THEN
            PERFORM pg_temp.curata(CASE WHEN calcul_strain
                                        THEN format('functiile de calcul ale firmei %s se fac din nou cand este aleasa',
                                                    p_schema) END,
                                   format('DROP FUNCTION %I.versiune_calcul()', p_schema));
        END IF;
    END IF;
END
$f$;

-- The tables of the public schema that a superuser owns and nobody else
-- writes: the rights table and the first administrator (written through
-- the role manager's functions), and what only this script writes: its
-- record of what it measured, and the companies it has not converted yet.
CREATE OR REPLACE FUNCTION pg_temp.tabele_superuserului() RETURNS SETOF regclass
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT t FROM unnest(ARRAY[to_regclass('public.utilizatori'), to_regclass('public.primul_administrator'),
                               to_regclass('public.masuratori'), to_regclass('public.firme_neconvertite')]) t
    WHERE t IS NOT NULL
$f$;

-- In a schema measured by an earlier run and unchanged since: what the
-- server's administrator made there is what a superuser owns, for every
-- object of the program is its owner's after a run (but the public tables
-- a superuser keeps, pg_temp.tabele_superuserului, and the public
-- functions the program's list names); a sequence of a table's column
-- follows its table.
CREATE OR REPLACE FUNCTION pg_temp.ale_administratorului_neschimbate(p_schema text) RETURNS void
    LANGUAGE sql
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH su AS (SELECT r.oid FROM pg_roles r WHERE r.rolsuper)
    INSERT INTO pg_temp.ale_administratorului (obiect)
    SELECT c.oid FROM pg_class c
    WHERE c.relnamespace = p_schema::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
      AND c.relowner IN (SELECT su.oid FROM su)
      AND c.oid NOT IN (SELECT t FROM pg_temp.tabele_superuserului() t)
      AND NOT (c.relkind = 'S' AND EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                                           AND d.objid = c.oid AND d.refclassid = 'pg_class'::regclass
                                           AND d.deptype IN ('a', 'i')))
    UNION
    SELECT p.oid FROM pg_proc p
    WHERE p.pronamespace = p_schema::regnamespace AND p.proowner IN (SELECT su.oid FROM su)
      AND (p_schema <> 'public'
           OR p.oid NOT IN (SELECT coalesce(to_regprocedure(f.functie), 0) FROM pg_temp.functii_kelbo f))
    UNION
    SELECT y.oid FROM pg_type y
    WHERE y.typnamespace = p_schema::regnamespace AND y.typowner IN (SELECT su.oid FROM su)
      AND NOT (y.typtype = 'c' AND (SELECT c.relkind <> 'c' FROM pg_class c WHERE c.oid = y.typrelid))
      AND NOT (y.typcategory = 'A' AND y.typelem <> 0)
    ON CONFLICT DO NOTHING
$f$;

-- `p_actiune` (a GRANT or a REVOKE of privileges) on all `p_fel` (TABLES,
-- SEQUENCES or ROUTINES) of schema `p_schema`, `p_cui` (TO or FROM whom):
-- on all of the program's, those the server's administrator made there
-- left as he made them; in one statement that names them (ON ALL ... IN
-- SCHEMA would read every relation or routine of the database).
CREATE OR REPLACE FUNCTION pg_temp.pe_toate(p_actiune text, p_fel text, p_schema text, p_cui text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    pe text;
BEGIN
    IF p_fel = 'ROUTINES' THEN
        SELECT string_agg(p.oid::regprocedure::text, ', ') INTO pe FROM pg_proc p
        WHERE p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc')) AND p.prokind IN ('f', 'p')
          AND p.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a);
    ELSE
        SELECT string_agg(c.oid::regclass::text, ', ') INTO pe FROM pg_class c
        WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class'))
          AND c.relkind = ANY (CASE WHEN p_fel = 'SEQUENCES' THEN '{S}'::"char"[] ELSE '{r,p,v,m,f}'::"char"[] END)
          AND c.oid NOT IN (SELECT a.obiect FROM pg_temp.ale_administratorului a);
    END IF;
    IF pe IS NOT NULL THEN
        EXECUTE format('%s ON %s %s %s', p_actiune,
                       CASE p_fel WHEN 'SEQUENCES' THEN 'SEQUENCE' WHEN 'ROUTINES' THEN 'ROUTINE' ELSE 'TABLE' END, pe,
                       p_cui);
    END IF;
END
$f$;

-- This database's own roles as they are now (their OIDs), which every
-- right on its companies is given to.
CREATE OR REPLACE FUNCTION pg_temp.roluri_bazei() RETURNS text
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r text;
BEGIN
    IF to_regprocedure('public.grup_kelbo(text)') IS NULL THEN
        RETURN NULL;
    END IF;
    EXECUTE 'SELECT string_agg(coalesce(to_regrole(public.grup_kelbo(x))::oid::text, ''-''), '','' ORDER BY x)
             FROM unnest(ARRAY[''utilizatori'', ''administrare'', ''salarizare'', ''personal'', ''proprietar'',
                               ''sesiuni'']) x'
    INTO r;
    RETURN r || ',' || coalesce(to_regrole('kelbo_roluri')::oid::text, '-');
END
$f$;

-- The companies to which the rest of the script gives their rights and
-- checks again: every one, once this database's roles are not those it
-- had when the script began (a database copied from another gets roles of
-- its own); otherwise those the last run did not leave as they are, and
-- those whose deduction lines' key waits to be checked whole (once no line
-- names a deduction that is gone).
CREATE OR REPLACE FUNCTION pg_temp.firme_de_refacut() RETURNS SETOF text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT f.schema FROM pg_temp.firme f
    WHERE f.schema NOT IN (SELECT n.schema FROM pg_temp.firme_neschimbate n)
       OR (SELECT v.roluri FROM pg_temp.curatare_versiune v) IS DISTINCT FROM pg_temp.roluri_bazei()
       OR EXISTS (SELECT 1 FROM pg_constraint k
                  WHERE k.conrelid = to_regclass(quote_ident(f.schema) || '.persoaneretineri')
                    AND k.conname = 'persoaneretineri_idretinere_fkey' AND NOT k.convalidated)
$f$;

-- Whether the database is this release's already: its users' function
-- made by this release's role manager. Then what stands in it was made by
-- this release (its triggers among them), or by the server's
-- administrator; otherwise whatever an older release's logins could change
-- is not taken on trust.
CREATE OR REPLACE FUNCTION pg_temp.convertita() RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((SELECT r.rolname = 'kelbo_roluri' FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner
                     WHERE p.oid = to_regprocedure('public.utilizator_aplicatie(text, text, text, boolean, boolean, '
                                                   'boolean, boolean)')),
                    false)
$f$;

-- What each of the program's schemas (the public schema and the
-- companies) is, in one digest of its catalogue: everything the measure
-- above looks at (its relations with their columns, defaults, checks,
-- keys, indexes, triggers, rules, policies, inheritance, statistics and
-- sequences; its functions, types, operators and the rest; whose each is,
-- and whether a superuser's) and every right given on it, together with
-- this release's scripts and measure and whether the database is this
-- release's. ANALYZE and the rows change none of it. `p_doar`: those
-- schemas only.
CREATE OR REPLACE FUNCTION pg_temp.amprente(p_doar text[] DEFAULT NULL) RETURNS TABLE (schema text, amprenta text)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH
    s AS (SELECT n.oid, n.nspname FROM pg_namespace n
          WHERE (n.nspname = 'public' OR n.nspname IN (SELECT f.schema FROM pg_temp.firme f))
            AND (p_doar IS NULL OR n.nspname = ANY (p_doar))),
    su AS (SELECT r.oid FROM pg_roles r WHERE r.rolsuper),
    r AS (SELECT c.oid, c.relnamespace AS ns FROM pg_class c WHERE c.relnamespace IN (SELECT s.oid FROM s)),
    l(ns, t) AS (
        SELECT n.oid, concat_ws('|', 'n', n.oid, n.nspname, n.nspowner, n.nspacl) FROM pg_namespace n
        WHERE n.oid IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT c.relnamespace, concat_ws('|', 'c', c.oid, c.relname, c.relkind, c.relpersistence, c.reloptions, c.relowner,
                                         c.relowner IN (SELECT su.oid FROM su), c.relrowsecurity, c.relforcerowsecurity,
                                         c.reloftype, c.relispartition, c.relam, c.relacl)
        FROM pg_class c WHERE c.relnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT r.ns, concat_ws('|', 'a', a.attrelid, a.attnum, a.attname, a.atttypid, a.atttypmod, a.attcollation,
                               a.attnotnull, a.attgenerated, a.attidentity, a.attisdropped, a.attstorage, a.attcompression,
                               a.attoptions, a.attstattarget, a.attacl)
        FROM pg_attribute a JOIN r ON r.oid = a.attrelid WHERE a.attnum > 0
        UNION ALL
        SELECT r.ns, concat_ws('|', 'd', d.oid, d.adrelid, d.adnum, md5(d.adbin::text))
        FROM pg_attrdef d JOIN r ON r.oid = d.adrelid
        UNION ALL
        SELECT coalesce(r.ns, k.connamespace),
               concat_ws('|', 'k', k.oid, k.conname, k.contype, k.conrelid, k.contypid, k.conkey, k.confkey, k.confrelid,
                         k.convalidated, k.condeferrable, k.condeferred, k.confupdtype, k.confdeltype, k.confmatchtype,
                         k.conindid, k.conexclop, md5(k.conbin::text))
        FROM pg_constraint k LEFT JOIN r ON r.oid = k.conrelid
        WHERE k.connamespace IN (SELECT s.oid FROM s) OR r.oid IS NOT NULL
        UNION ALL
        SELECT r.ns, concat_ws('|', 'i', x.indexrelid, x.indrelid, x.indisunique, x.indisprimary, x.indisexclusion,
                               x.indkey, x.indclass, x.indcollation, x.indoption, md5(x.indexprs::text),
                               md5(x.indpred::text))
        FROM pg_index x JOIN r ON r.oid = x.indrelid
        UNION ALL
        SELECT r.ns, concat_ws('|', 't', g.oid, g.tgrelid, g.tgname, g.tgfoid, g.tgtype, g.tgenabled, g.tgargs,
                               md5(g.tgqual::text), (SELECT p.proowner IN (SELECT su.oid FROM su) FROM pg_proc p
                                                     WHERE p.oid = g.tgfoid))
        FROM pg_trigger g JOIN r ON r.oid = g.tgrelid
        UNION ALL
        SELECT r.ns, concat_ws('|', 'w', w.oid, w.ev_class, w.rulename, w.ev_type, w.ev_enabled, md5(w.ev_action::text),
                               md5(w.ev_qual::text))
        FROM pg_rewrite w JOIN r ON r.oid = w.ev_class
        UNION ALL
        SELECT r.ns, concat_ws('|', 'o', p.oid, p.polrelid, p.polname, p.polcmd, md5(p.polqual::text),
                               md5(p.polwithcheck::text))
        FROM pg_policy p JOIN r ON r.oid = p.polrelid
        UNION ALL
        SELECT coalesce(r.ns, r2.ns), concat_ws('|', 'h', i.inhrelid, i.inhparent, i.inhseqno)
        FROM pg_inherits i LEFT JOIN r ON r.oid = i.inhrelid LEFT JOIN r r2 ON r2.oid = i.inhparent
        WHERE r.oid IS NOT NULL OR r2.oid IS NOT NULL
        UNION ALL
        SELECT coalesce(r.ns, x.stxnamespace), concat_ws('|', 'x', x.oid, x.stxrelid, x.stxnamespace, x.stxname, x.stxkeys,
                                                        x.stxkind, md5(x.stxexprs::text))
        FROM pg_statistic_ext x LEFT JOIN r ON r.oid = x.stxrelid
        WHERE x.stxnamespace IN (SELECT s.oid FROM s) OR r.oid IS NOT NULL
        UNION ALL
        SELECT p.pronamespace, concat_ws('|', 'p', p.oid, p.proname, p.proowner, p.proowner IN (SELECT su.oid FROM su),
                                         p.prokind, p.prosecdef, p.proargtypes, p.proallargtypes, p.prorettype, p.prolang,
                                         md5(p.prosrc), p.probin, p.proconfig, p.provolatile, p.proleakproof,
                                         p.proisstrict, p.proretset, md5(p.prosqlbody::text), p.proacl)
        FROM pg_proc p WHERE p.pronamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT t.typnamespace, concat_ws('|', 'y', t.oid, t.typname, t.typowner, t.typowner IN (SELECT su.oid FROM su),
                                         t.typtype, t.typinput, t.typoutput, t.typbasetype, t.typtypmod, t.typrelid,
                                         t.typdefault, (SELECT string_agg(e.enumlabel, ',' ORDER BY e.enumsortorder)
                                                        FROM pg_enum e WHERE e.enumtypid = t.oid))
        FROM pg_type t WHERE t.typnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.oprnamespace, concat_ws('|', 'op', x.oid, x.oprname, x.oprowner, x.oprcode) FROM pg_operator x
        WHERE x.oprnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.opcnamespace, concat_ws('|', 'oc', x.oid, x.opcname, x.opcowner) FROM pg_opclass x
        WHERE x.opcnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.opfnamespace, concat_ws('|', 'of', x.oid, x.opfname, x.opfowner) FROM pg_opfamily x
        WHERE x.opfnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.collnamespace, concat_ws('|', 'co', x.oid, x.collname, x.collowner) FROM pg_collation x
        WHERE x.collnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.connamespace, concat_ws('|', 'cv', x.oid, x.conname, x.conowner) FROM pg_conversion x
        WHERE x.connamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.cfgnamespace, concat_ws('|', 'tc', x.oid, x.cfgname, x.cfgowner) FROM pg_ts_config x
        WHERE x.cfgnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.dictnamespace, concat_ws('|', 'td', x.oid, x.dictname, x.dictowner) FROM pg_ts_dict x
        WHERE x.dictnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.prsnamespace, concat_ws('|', 'tp', x.oid, x.prsname) FROM pg_ts_parser x
        WHERE x.prsnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT x.tmplnamespace, concat_ws('|', 'tt', x.oid, x.tmplname) FROM pg_ts_template x
        WHERE x.tmplnamespace IN (SELECT s.oid FROM s)
        UNION ALL
        SELECT r.ns, concat_ws('|', 'q', q.seqrelid, q.seqtypid, q.seqstart, q.seqincrement, q.seqmax, q.seqmin, q.seqcache,
                               q.seqcycle)
        FROM pg_sequence q JOIN r ON r.oid = q.seqrelid
        UNION ALL
        SELECT r.ns, concat_ws('|', 'e', e.classid, e.objid, e.objsubid, e.refclassid, e.refobjid, e.refobjsubid, e.deptype)
        FROM pg_depend e JOIN r ON r.oid = e.objid AND e.classid = 'pg_class'::regclass
    )
    SELECT s.nspname::text,
           encode(sha256(convert_to((SELECT v.versiune FROM pg_temp.curatare_versiune v) || '|'
                                    || pg_temp.convertita()::text || '|' || string_agg(l.t, ',' ORDER BY l.t COLLATE "C"),
                                    'UTF8')), 'hex')
    FROM l JOIN s ON s.oid = l.ns
    GROUP BY s.nspname
$f$;

-- The digests of the schemas `p_schemas` now, recorded for the next run,
-- which measures one again only when its digest changed since; with what this
-- run left undone in it (a key the rows kept from being made...), which
-- the next run tries again (pg_temp.reincearca) without measuring the
-- schema in full when nothing else changed.
CREATE OR REPLACE FUNCTION pg_temp.inregistreaza(p_schemas text[]) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    INSERT INTO public.masuratori AS m (schema, amprenta, de_reincercat)
    SELECT a.schema, a.amprenta,
           (SELECT jsonb_agg(jsonb_build_object('fapta', r.fapta, 'sql', r.sql, 'tabel', r.tabel, 'ce', r.ce,
                                                'randuri', r.randuri) ORDER BY r.n)
            FROM pg_temp.de_reincercat r WHERE r.schema = a.schema)
    FROM pg_temp.amprente(p_schemas) a
    ON CONFLICT (schema) DO UPDATE SET amprenta = excluded.amprenta, de_reincercat = excluded.de_reincercat
    WHERE (m.amprenta, m.de_reincercat) IS DISTINCT FROM (excluded.amprenta, excluded.de_reincercat);
END
$f$;

-- What the last run recorded it left undone in schema `p_schema`, tried
-- again as it was tried then (pg_temp.incearca): the administrator may
-- have put right what kept it from being done.
CREATE OR REPLACE FUNCTION pg_temp.reincearca(p_schema text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
    d record;
BEGIN
    -- The program's triggers on those tables go first, as before a change
    -- of a column's type when the schema is measured (the script makes
    -- them again further on).
    FOR d IN
        SELECT DISTINCT g.tgname, g.tgrelid::regclass AS tabel
        FROM public.masuratori m CROSS JOIN LATERAL jsonb_to_recordset(m.de_reincercat) AS x(tabel text)
        JOIN pg_trigger g ON g.tgrelid = to_regclass(x.tabel)
        WHERE m.schema = p_schema AND jsonb_typeof(m.de_reincercat) = 'array'
          AND NOT g.tgisinternal AND g.tgname LIKE 'kelbo\_%'
          AND (SELECT p.pronamespace = 'public'::regnamespace FROM pg_proc p WHERE p.oid = g.tgfoid)
    LOOP
        PERFORM pg_temp.curata(NULL, format('DROP TRIGGER %I ON %s', d.tgname, d.tabel), d.tabel);
    END LOOP;
    FOR r IN
        SELECT x.fapta, x.sql, to_regclass(x.tabel) AS tabel, x.ce, x.randuri
        FROM public.masuratori m CROSS JOIN LATERAL jsonb_to_recordset(m.de_reincercat)
             AS x(fapta text, sql text, tabel text, ce text, randuri text)
        WHERE m.schema = p_schema AND jsonb_typeof(m.de_reincercat) = 'array'
    LOOP
        IF r.tabel IS NOT NULL THEN
            PERFORM pg_temp.incearca(r.fapta, r.sql, r.tabel, r.ce, r.randuri);
        END IF;
    END LOOP;
END
$f$;

-- Whether the last run recorded something it left undone in schema
-- `p_schema`.
CREATE OR REPLACE FUNCTION pg_temp.are_de_reincercat(p_schema text) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT EXISTS (SELECT 1 FROM public.masuratori m
                   WHERE m.schema = p_schema AND jsonb_typeof(m.de_reincercat) = 'array'
                     AND jsonb_array_length(m.de_reincercat) > 0)
$f$;

-- At the end of the run's first transaction: the public schema recorded
-- as it is now (the script gives its rights at every run, in the order it
-- gives them); the records of schemas that are no longer companies go. A
-- company converted after it records itself once converted
-- (public_firme_pe_rand.sql); one this run found as the last one left it
-- keeps its record.
CREATE OR REPLACE FUNCTION pg_temp.inregistreaza_masuratorile() RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    DELETE FROM public.masuratori m
    WHERE m.schema <> 'public' AND m.schema NOT IN (SELECT f.schema FROM pg_temp.firme f);
    PERFORM pg_temp.inregistreaza(ARRAY['public']);
END
$f$;

RESET check_function_bodies;

DO $$
DECLARE
    convertita CONSTANT boolean := pg_temp.convertita();
    -- The digests the last run of this release recorded, when the
    -- database is this release's and the record a superuser's or its
    -- owner's.
    inregistrate boolean;
    de_masurat text[];
    masura_publica text;
    masura_firma text;
    n integer := 0;
    vechi text;
    s text;
    adusa boolean;
    detaliu text;
    o record;
    ob record;
BEGIN
    vechi := current_setting('client_min_messages');
    PERFORM set_config('client_min_messages', 'warning', true);
    -- This release's script (a digest of its whole text, which the build
    -- writes in), in this database; and this database's roles now.
    INSERT INTO pg_temp.curatare_versiune (versiune, roluri, convertita)
    SELECT md5(concat_ws('|', '@KELBO_VERSIUNE_SCRIPT@',
                         (SELECT d.oid::text FROM pg_database d WHERE d.datname = current_database()))),
           pg_temp.roluri_bazei(), convertita;

    IF convertita AND to_regprocedure('public.grup_kelbo(text)') IS NOT NULL THEN
        EXECUTE 'INSERT INTO pg_temp.posesori_program (rol)
                 SELECT r.oid FROM pg_roles r
                 WHERE r.rolname IN (public.grup_kelbo(''proprietar''), public.grup_kelbo(''sesiuni''), ''kelbo_roluri'')';
    END IF;

    -- The schema of what is set aside is a superuser's: one another role
    -- made under its name is that role's schema like any other.
    IF (SELECT NOT pg_temp.super(n.nspowner) FROM pg_namespace n WHERE n.nspname = pg_temp.deoparte()) THEN
        LOOP
            n := n + 1;
            EXIT WHEN to_regnamespace(pg_temp.deoparte() || '_' || n) IS NULL;
        END LOOP;
        EXECUTE format('ALTER SCHEMA %I RENAME TO %I', pg_temp.deoparte(), pg_temp.deoparte() || '_' || n);
        n := 0;
    END IF;

    -- Casts: the program makes none; one that a login made (from a type of
    -- his) would run his function wherever a value of it is converted.
    FOR o IN
        SELECT c.oid, format('(%s AS %s)', c.castsource::regtype, c.casttarget::regtype) AS nume
        FROM pg_cast c
        WHERE c.oid >= 16384
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_cast'::regclass AND d.objid = c.oid
                          AND d.deptype IN ('e', 'i'))
    LOOP
        PERFORM pg_temp.curata('s-a sters conversia de tip ' || o.nume, 'DROP CAST IF EXISTS ' || o.nume || ' CASCADE', NULL,
                               'pg_cast', o.oid);
    END LOOP;

    -- The record of the companies not converted yet as an earlier script
    -- of this release made it, each by its name, following the row of
    -- public.scheme_salarii of that name: each row is its schema's OID now,
    -- in place (a name that names no schema closed nothing, and goes).
    IF (SELECT pg_temp.super(c.relowner) FROM pg_class c WHERE c.oid = to_regclass('public.firme_neconvertite'))
       AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass('public.firme_neconvertite')
                   AND a.attname = 'nume' AND NOT a.attisdropped)
       AND NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass('public.firme_neconvertite')
                       AND a.attname = 'schema' AND NOT a.attisdropped) THEN
        FOR o IN SELECT k.conname FROM pg_constraint k WHERE k.conrelid = 'public.firme_neconvertite'::regclass LOOP
            EXECUTE format('ALTER TABLE public.firme_neconvertite DROP CONSTRAINT %I', o.conname);
        END LOOP;
        DELETE FROM public.firme_neconvertite c WHERE to_regnamespace(c.nume::text) IS NULL;
        ALTER TABLE public.firme_neconvertite ALTER COLUMN nume TYPE oid USING to_regnamespace(nume::text)::oid;
        ALTER TABLE public.firme_neconvertite RENAME COLUMN nume TO schema;
        ALTER TABLE public.firme_neconvertite ADD CONSTRAINT firme_neconvertite_pkey PRIMARY KEY (schema);
    END IF;

    -- The companies: the schemas of a company's name, but one that no
    -- company of the program owns (no row of public.scheme_salarii names
    -- it). That one is not the program's: the server's administrator's
    -- stays as he made it (the program passes it by), another's goes, its
    -- tables set aside with their rows.
    INSERT INTO pg_temp.firme (schema)
    SELECT n.nspname FROM pg_namespace n WHERE n.nspname ~ '^salarii[0-9]{4,}$';
    -- The record is trusted only as nobody but a superuser could have
    -- written it: a table of a superuser's that no other role may write by
    -- any right (pg_temp.scriu_si_altii), in a database of this release; so
    -- is the record of the companies not converted yet, which keeps them
    -- closed. A login who could act as the database's owner, or as the
    -- role manager (who could give him the server's pg_write_all_data),
    -- could otherwise write there what this run would take as measured, or
    -- open a company not converted: then every schema is measured, each
    -- company converted is recorded as not converted until it is, and the
    -- run says who could write (but of a table that an earlier script of
    -- the program left to the database's owner, as it made it).
    FOREACH s IN ARRAY ARRAY['public.masuratori', 'public.firme_neconvertite'] LOOP
        IF to_regclass(s) IS NOT NULL AND pg_temp.scriu_si_altii(to_regclass(s)) IS NOT NULL THEN
            UPDATE pg_temp.curatare_versiune SET inchise_sigure = false;
            CONTINUE WHEN (SELECT NOT pg_temp.super(c.relowner) FROM pg_class c WHERE c.oid = to_regclass(s));
            PERFORM pg_temp.spune(format('Baza de date %s: tabela %s, pe care o scrie doar scriptul public.sql, poate fi '
                                         'scrisa si de %s: ce scrie in ea nu se ia de bun, se masoara din nou toate '
                                         'schemele programului si fiecare firma ramane inchisa pana este adusa la '
                                         'aceasta versiune a programului.', current_database(), s,
                                         pg_temp.scriu_si_altii(to_regclass(s))));
        END IF;
    END LOOP;
    inregistrate := convertita
                    AND (SELECT v.inchise_sigure FROM pg_temp.curatare_versiune v)
                    AND EXISTS (SELECT 1 FROM pg_class c
                                WHERE c.oid = to_regclass('public.masuratori') AND c.relkind = 'r'
                                  AND pg_temp.super(c.relowner)
                                  AND pg_temp.scriu_si_altii(c.oid) IS NULL
                                  AND NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = c.oid)
                                  AND NOT EXISTS (SELECT 1 FROM pg_rewrite w WHERE w.ev_class = c.oid)
                                  AND NOT c.relrowsecurity);
    -- Without a record to hold them to (a database not yet this
    -- release's, or whose record went) every schema is measured, and their
    -- digests are not computed for nothing.
    IF coalesce(inregistrate, false) THEN
        EXECUTE 'SELECT EXISTS (SELECT 1 FROM public.masuratori)' INTO inregistrate;
    END IF;
    IF coalesce(inregistrate, false) THEN
        INSERT INTO pg_temp.amprente_inceput (schema, amprenta) SELECT a.schema, a.amprenta FROM pg_temp.amprente() a;
        EXECUTE 'SELECT ARRAY(SELECT a.schema FROM pg_temp.amprente_inceput a
                              WHERE a.amprenta IS DISTINCT FROM (SELECT m.amprenta FROM public.masuratori m
                                                                 WHERE m.schema = a.schema)
                              ORDER BY a.schema)'
        INTO de_masurat;
    ELSE
        de_masurat := ARRAY(SELECT f.schema FROM pg_temp.firme f UNION ALL SELECT 'public' ORDER BY 1);
    END IF;
    -- The public tables as tabele_publice.sql makes them, in a schema no
    -- one else has made, first: what names the companies is read only
    -- once it is the program's table.
    -- The measure a run that did not end left behind (its comment says it
    -- is one) goes.
    FOR o IN
        SELECT n.nspname FROM pg_namespace n
        WHERE n.nspname ~ '^kelbo_masura_(publica|firma)_[0-9]+$' AND pg_temp.super(n.nspowner)
          AND obj_description(n.oid, 'pg_namespace') = pg_temp.comentariu_masura()
    LOOP
        EXECUTE format('DROP SCHEMA %I CASCADE', o.nspname);
    END LOOP;
    LOOP
        n := n + 1;
        masura_publica := 'kelbo_masura_publica_' || n;
        masura_firma := 'kelbo_masura_firma_' || n;
        EXIT WHEN to_regnamespace(masura_publica) IS NULL AND to_regnamespace(masura_firma) IS NULL;
    END LOOP;
    IF 'public' = ANY (de_masurat) THEN
        EXECUTE format('CREATE SCHEMA %I', masura_publica);
        EXECUTE format('COMMENT ON SCHEMA %I IS %L', masura_publica, pg_temp.comentariu_masura());
        EXECUTE replace(public.script_tabele_publice(), ':schema', masura_publica);
        PERFORM pg_temp.curata_schema('public', masura_publica, convertita);
    ELSE
        PERFORM pg_temp.ale_administratorului_neschimbate('public');
        PERFORM pg_temp.reincearca('public');
    END IF;
    IF to_regclass('public.scheme_salarii') IS NOT NULL THEN
        FOR o IN
            SELECT n.oid, n.nspname, pg_temp.super(n.nspowner) AS al_administratorului
            FROM pg_namespace n
            WHERE n.nspname IN (SELECT f.schema FROM pg_temp.firme f)
              AND NOT EXISTS (SELECT 1 FROM public.scheme_salarii c WHERE c.nume = n.nspname)
            ORDER BY n.nspname
        LOOP
            DELETE FROM pg_temp.firme f WHERE f.schema = o.nspname;
        END LOOP;
    END IF;

    -- A company as the company scripts make it; the calculation functions
    -- of the measure, apart from the functions its tables' script makes.
    -- It stands until the last company is converted, each in a transaction
    -- of its own (public_firme_pe_rand.sql), and is known by its comment.
    IF EXISTS (SELECT 1 FROM pg_temp.firme f WHERE f.schema = ANY (de_masurat)) THEN
        EXECUTE replace(public.script_firma_noua(), ':schema', masura_firma);
        EXECUTE format('COMMENT ON SCHEMA %I IS %L', masura_firma, pg_temp.comentariu_masura());
        CREATE TEMPORARY TABLE functii_tabele ON COMMIT DROP AS
        SELECT p.oid FROM pg_proc p WHERE p.pronamespace = masura_firma::regnamespace;
        EXECUTE replace(public.script_functii_calcul(), ':schema', masura_firma);
        INSERT INTO pg_temp.functii_calcul (functie)
        SELECT p.oid FROM pg_proc p
        WHERE p.pronamespace = masura_firma::regnamespace AND p.oid NOT IN (SELECT t.oid FROM pg_temp.functii_tabele t);
        DROP TABLE pg_temp.functii_tabele;
        INSERT INTO pg_temp.masura (firma) VALUES (masura_firma);
    END IF;
    -- The companies whose catalogue changed are converted each in a
    -- transaction of its own, after the rest; a program's table that a
    -- login moved out of its company or renamed is brought back first,
    -- before what is not the program's is set aside below. A company
    -- whose table cannot be told is not converted (pg_temp.adu_acasa).
    -- A schema of a company's name that no company owns is not the
    -- program's: such a table may stand there too, so it goes after.
    INSERT INTO pg_temp.scheme_straine (schema)
    SELECT n.oid FROM pg_namespace n
    WHERE n.nspname NOT IN ('public', 'information_schema', pg_temp.deoparte()) AND n.nspname !~ '^pg_'
      AND (n.nspname !~ '^salarii[0-9]{4,}$' OR n.nspname NOT IN (SELECT f.schema FROM pg_temp.firme f))
      AND n.nspname !~ '^kelbo_masura_(publica|firma)_[0-9]+$';
    FOR s IN SELECT f.schema FROM pg_temp.firme f ORDER BY f.schema LOOP
        IF NOT s = ANY (de_masurat) THEN
            INSERT INTO pg_temp.firme_neschimbate (schema) VALUES (s);
        ELSE
            -- Whatever stands in its way (a name a login took there, a
            -- clerk holding a table it moves) stops this company alone:
            -- left as it was, named with what stopped it.
            BEGIN
                adusa := pg_temp.adu_acasa(s, masura_firma);
            EXCEPTION WHEN OTHERS THEN
                GET STACKED DIAGNOSTICS detaliu = PG_EXCEPTION_DETAIL;
                adusa := false;
                PERFORM pg_temp.refuzata(s, format('o tabela a ei, pe care cineva o mutase sau o redenumise, nu a putut '
                                                   'fi adusa inapoi: %s', SQLERRM || coalesce('; ' || nullif(detaliu, ''), '')),
                                         'corecteaza ce o impiedica');
            END;
            IF adusa THEN
                INSERT INTO pg_temp.de_convertit (schema, masurat) VALUES (s, true);
            END IF;
        END IF;
    END LOOP;
    FOR o IN
        SELECT n.oid, n.nspname FROM pg_namespace n
        WHERE n.nspname ~ '^salarii[0-9]{4,}$' AND n.nspname NOT IN (SELECT f.schema FROM pg_temp.firme f)
          AND NOT pg_temp.super(n.nspowner)
        ORDER BY n.nspname
    LOOP
        PERFORM pg_temp.curata(format('s-a sters schema %I, care poarta numele unei firme pe care programul nu o '
                                      'are (nici un rand din public.scheme_salarii)', o.nspname),
                               format('DROP SCHEMA %I CASCADE', o.nspname), NULL, 'pg_namespace', o.oid);
    END LOOP;

    -- The schema of a deleted company that held what the server's
    -- administrator made there (public.sterge_firma), which its owner group
    -- could not give away: it is the superusers' alone from now on (the one
    -- running the script owns it, nobody is granted it), and what he made
    -- there stays as he made it. What another role made there since is not
    -- his: what holds rows is set aside with every row, the rest (code) goes.
    FOR o IN
        SELECT n.oid, n.nspname FROM pg_namespace n
        WHERE n.nspname ~ '^kelbo_firma_stearsa_salarii[0-9]{4,}(_[0-9]+)?$' AND NOT pg_temp.super(n.nspowner)
          AND n.nspowner IN (SELECT p.rol FROM pg_temp.posesori_program p)
    LOOP
        PERFORM pg_temp.curata(NULL, format('ALTER SCHEMA %I OWNER TO CURRENT_USER', o.nspname));
        FOR s IN SELECT DISTINCT CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE x.grantee::regrole::text END
                 FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) x
                 WHERE n.oid = o.oid AND x.grantee <> n.nspowner LOOP
            EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s CASCADE', o.nspname, s);
        END LOOP;
        PERFORM pg_temp.pune_deoparte(c.oid, format('in schema %I a unei firme sterse, care este doar a superuserilor '
                                                    'serverului, nu a facut-o administratorul serverului', o.nspname))
        FROM pg_class c
        WHERE c.relnamespace = o.oid AND c.relkind IN ('r', 'p', 'f', 'm') AND NOT pg_temp.super(c.relowner)
          AND NOT c.relispartition;
        FOR ob IN
            SELECT * FROM (SELECT 'pg_class'::regclass AS clasa, c.oid,
                                  CASE c.relkind WHEN 'v' THEN 'VIEW' ELSE 'SEQUENCE' END AS fel,
                                  CASE c.relkind WHEN 'v' THEN 'vederea' ELSE 'secventa' END AS cuvant,
                                  c.oid::regclass::text AS nume
                  FROM pg_class c
                  WHERE c.relnamespace = o.oid AND c.relkind IN ('v', 'S') AND NOT pg_temp.super(c.relowner)
                  UNION ALL
                  SELECT 'pg_proc'::regclass, p.oid, 'ROUTINE', 'functia', p.oid::regprocedure::text
                  FROM pg_proc p WHERE p.pronamespace = o.oid AND NOT pg_temp.super(p.proowner)
                  UNION ALL
                  SELECT 'pg_type'::regclass, t.oid, 'TYPE', 'tipul', t.oid::regtype::text
                  FROM pg_type t
                  WHERE t.typnamespace = o.oid AND NOT pg_temp.super(t.typowner) AND t.typrelid = 0
                    AND NOT EXISTS (SELECT 1 FROM pg_type e WHERE e.typarray = t.oid)) z
            ORDER BY z.clasa, z.oid
        LOOP
            IF pg_describe_object(ob.clasa, ob.oid, 0) IS NOT NULL THEN
                PERFORM pg_temp.curata(format('s-a sters %s %s', ob.cuvant, ob.nume),
                                       format('DROP %s IF EXISTS %s CASCADE', ob.fel, ob.nume), NULL, ob.clasa, ob.oid);
            END IF;
        END LOOP;
    END LOOP;

    -- Schemas, extensions, publications, subscriptions and foreign servers
    -- that no superuser made: the program makes none of them (what holds
    -- rows in such a schema is set aside first); large objects that no
    -- superuser made are set aside.
    FOR o IN
        SELECT n.oid, n.nspname FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner
        WHERE NOT r.rolsuper AND n.nspname <> 'public' AND n.nspname !~ '^salarii[0-9]{4,}$'
          AND n.nspname NOT IN (masura_publica, masura_firma, 'information_schema') AND n.nspname !~ '^pg_'
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_namespace'::regclass AND d.objid = n.oid
                          AND d.deptype = 'e')
    LOOP
        PERFORM pg_temp.curata(format('s-a sters schema %I', o.nspname), format('DROP SCHEMA %I CASCADE', o.nspname), NULL,
                               'pg_namespace', o.oid);
    END LOOP;
    FOR o IN
        SELECT e.oid, e.extname FROM pg_extension e JOIN pg_roles r ON r.oid = e.extowner WHERE NOT r.rolsuper
    LOOP
        PERFORM pg_temp.curata(format('s-a sters extensia %I', o.extname), format('DROP EXTENSION %I CASCADE', o.extname),
                               NULL, 'pg_extension', o.oid);
    END LOOP;
    FOR o IN
        SELECT p.pubname FROM pg_publication p JOIN pg_roles r ON r.oid = p.pubowner WHERE NOT r.rolsuper
    LOOP
        PERFORM pg_temp.curata(format('s-a sters publicatia %I', o.pubname), format('DROP PUBLICATION %I', o.pubname));
    END LOOP;
    FOR o IN
        SELECT x.subname FROM pg_subscription x JOIN pg_roles r ON r.oid = x.subowner
        WHERE NOT r.rolsuper AND x.subdbid = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
    LOOP
        PERFORM pg_temp.curata(format('s-a sters abonamentul %I', o.subname),
                                      format('ALTER SUBSCRIPTION %1$I DISABLE; ALTER SUBSCRIPTION %1$I SET '
                                             '(slot_name = NONE); DROP SUBSCRIPTION %1$I', o.subname));
    END LOOP;
    FOR o IN
        SELECT v.srvname FROM pg_foreign_server v JOIN pg_roles r ON r.oid = v.srvowner WHERE NOT r.rolsuper
    LOOP
        PERFORM pg_temp.curata(format('s-a sters serverul strain %I', o.srvname),
                                      format('DROP SERVER %I CASCADE', o.srvname));
    END LOOP;
    FOR o IN
        SELECT l.oid, l.lomowner::regrole AS posesor FROM pg_largeobject_metadata l JOIN pg_roles r ON r.oid = l.lomowner
        WHERE NOT r.rolsuper
    LOOP
        PERFORM pg_temp.curata(format('s-a pus deoparte obiectul mare %s al lui %s: acum il citesc doar superuserii '
                                      'serverului', o.oid, o.posesor),
                               format('ALTER LARGE OBJECT %s OWNER TO %I', o.oid, current_user), NULL, NULL, NULL,
                               format('ALTER LARGE OBJECT %s OWNER TO %s;', o.oid, o.posesor));
        FOR s IN SELECT DISTINCT CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE x.grantee::regrole::text END
                 FROM pg_largeobject_metadata l CROSS JOIN LATERAL aclexplode(l.lomacl) x
                 WHERE l.oid = o.oid AND x.grantee <> l.lomowner LOOP
            EXECUTE format('REVOKE ALL ON LARGE OBJECT %s FROM %s', o.oid, s);
        END LOOP;
    END LOOP;

    IF to_regnamespace(masura_publica) IS NOT NULL THEN
        EXECUTE format('DROP SCHEMA %I CASCADE', masura_publica);
    END IF;
    PERFORM set_config('client_min_messages', vechi, true);
END
$$;
