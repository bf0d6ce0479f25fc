
-- ---- The companies, one at a time -------------------------------------
--
-- Each company the run converts (pg_temp.de_convertit: measured against
-- this release's, its rights given again, or what the last run left undone
-- tried again) is converted whole in a transaction of its own, after the
-- rest of the database: what it takes is held only until it is done, so a
-- database of any number of companies converts at the server's default
-- settings, and the clerks of a company converted already work in it
-- meanwhile. A company whose conversion fails, whatever stood in it, is
-- left as it was and named, with why and what the administrator does; the
-- others go on. Such a company stays closed to the program
-- (public.firme_neconvertite) until a run converts it, whatever release
-- the database was. The procedure commits after each company, so the
-- script runs it as a statement of its own, outside a transaction block
-- (as psql sends it).

-- Company `p_schema` converted: measured against this release's company
-- (`p_masurat`) or, when its catalogue is as the last run left it, what
-- that run left undone tried again; its objects the owner's, its rights
-- the work's, its checks made; it is recorded for the next run once every
-- company is done.
CREATE OR REPLACE FUNCTION pg_temp.converteste_firma(p_schema text, p_masurat boolean) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    diferite text[];
BEGIN
    -- One script of the server at a time (the roles' block says why).
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    IF p_masurat THEN
        PERFORM pg_temp.curata_schema(p_schema, (SELECT m.firma FROM pg_temp.masura m),
                                      (SELECT v.convertita FROM pg_temp.curatare_versiune v));
    ELSE
        PERFORM pg_temp.ale_administratorului_neschimbate(p_schema);
        PERFORM pg_temp.reincearca(p_schema);
    END IF;
    PERFORM pg_temp.conversie_schema(p_schema);
    -- The rights of the work: all of them on the first company converted;
    -- on each after it, those of its schema, its routines, and its tables
    -- and sequences that are not, right for right, what that company's of
    -- the same name were given.
    IF NOT EXISTS (SELECT 1 FROM pg_temp.drepturi_model) THEN
        PERFORM pg_temp.drepturi_conversie(p_schema);
        INSERT INTO pg_temp.drepturi_model (nume, semnatura) SELECT d.nume, d.semnatura FROM pg_temp.drepturi_schema(p_schema) d;
    ELSE
        diferite := ARRAY(SELECT d.nume FROM pg_temp.drepturi_schema(p_schema) d
                          LEFT JOIN pg_temp.drepturi_model m ON m.nume = d.nume
                          WHERE m.semnatura IS DISTINCT FROM d.semnatura);
        IF '' = ANY (diferite) THEN
            EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_schema, public.grup_kelbo('utilizatori'));
        END IF;
        IF ' ' = ANY (diferite) THEN
            PERFORM pg_temp.pe_toate('GRANT EXECUTE', 'ROUTINES', p_schema,
                                     format('TO %I', public.grup_kelbo('utilizatori')));
        END IF;
        diferite := ARRAY(SELECT x FROM unnest(diferite) x WHERE x NOT IN ('', ' '));
        IF cardinality(diferite) > 0 THEN
            PERFORM public.drepturi_firma(p_schema, diferite);
        END IF;
    END IF;
    PERFORM public.paza_firma(p_schema);
    PERFORM pg_temp.functii_declansatoare(p_schema);
    PERFORM pg_temp.neconvertita(p_schema, false);
    INSERT INTO pg_temp.convertite (schema) VALUES (p_schema) ON CONFLICT DO NOTHING;
END
$f$;

-- Every right given on company `p_schema`, object by object: its schema
-- (named ''), its routines (named ' ', all in one) and each of its
-- relations with its columns, by name, its own name written as a mark: two
-- objects of the same text have the same rights, right for right.
CREATE OR REPLACE FUNCTION pg_temp.drepturi_schema(p_schema text) RETURNS TABLE (nume text, semnatura text)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT '', coalesce(n.nspacl::text, '-') FROM pg_namespace n WHERE n.nspname = p_schema
    UNION ALL
    SELECT ' ', replace(string_agg(p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ') '
                                   || coalesce(p.proacl::text, '-'), E'\n'
                                   ORDER BY p.proname COLLATE "C", pg_get_function_identity_arguments(p.oid) COLLATE "C"),
                        p_schema, E'\x01')
    FROM pg_proc p WHERE p.oid = ANY (pg_temp.din_schema(p_schema, 'pg_proc'))
    UNION ALL
    SELECT c.relname::text,
           c.relkind::text || ' ' || coalesce(c.relacl::text, '-')
           || coalesce((SELECT ' ' || string_agg(a.attname || '=' || a.attacl::text, ',' ORDER BY a.attname)
                        FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND a.attacl IS NOT NULL), '')
    FROM pg_class c WHERE c.oid = ANY (pg_temp.din_schema(p_schema, 'pg_class'))
                      AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
$f$;

-- Every company of pg_temp.de_convertit, each converted and committed on
-- its own (pg_temp.converteste_firma); one that fails is left as it was and
-- named. An older release's database is told how far its conversion is.
CREATE OR REPLACE PROCEDURE pg_temp.converteste_firmele()
    LANGUAGE plpgsql
AS $f$
DECLARE
    f record;
    i integer := 0;
    n CONSTANT integer := (SELECT count(*) FROM pg_temp.de_convertit);
    inchisa boolean;
    eroare text;
BEGIN
    FOR f IN SELECT d.schema, d.masurat FROM pg_temp.de_convertit d ORDER BY d.schema LOOP
        i := i + 1;
        -- One left as it was, its cause said when it was measured, shows
        -- in the run's progress all the same.
        IF EXISTS (SELECT 1 FROM pg_temp.firme_refuzate r WHERE r.schema = f.schema) THEN
            RAISE INFO '%', format('Baza de date %s: firma %s a ramas asa cum era (%s din %s).', current_database(),
                                   f.schema, i, n);
            CONTINUE;
        END IF;
        PERFORM pg_temp.asteptare_script();
        PERFORM set_config('client_min_messages', 'warning', true);
        inchisa := EXISTS (SELECT 1 FROM public.firme_neconvertite c WHERE c.schema = to_regnamespace(f.schema)::oid);
        eroare := NULL;
        BEGIN
            PERFORM pg_temp.converteste_firma(f.schema, f.masurat);
        EXCEPTION WHEN OTHERS THEN
            eroare := SQLERRM;
        END;
        IF eroare IS NOT NULL THEN
            -- Measured again by the next run, whatever its record said;
            -- refused by the program until then, whatever release the
            -- database was.
            DELETE FROM public.masuratori m WHERE m.schema = f.schema;
            PERFORM pg_temp.neconvertita(f.schema, true, eroare);
            PERFORM pg_temp.spune_neadusa(f.schema, eroare, 'corecteaza ce o impiedica');
        END IF;
        PERFORM pg_temp.spune_tot();
        COMMIT;
        -- How far it is, wherever the run converts what it measured (the
        -- first start after an upgrade, whatever release the database was)
        -- or what was not converted yet.
        IF inchisa OR f.masurat THEN
            RAISE INFO '%', format('Baza de date %s: firma %s %s (%s din %s).', current_database(), f.schema,
                                   CASE WHEN eroare IS NULL THEN 'a fost adusa la aceasta versiune a programului'
                                        ELSE 'a ramas asa cum era' END, i, n);
        END IF;
    END LOOP;
END
$f$;

CALL pg_temp.converteste_firmele();

-- What the companies converted are now, recorded for the next run in one
-- reading of the catalogue (public_curatare.sql); one whose conversion was
-- given up has no record, and is measured again. The measure of a company
-- goes.
BEGIN;
DO $$
DECLARE
    masura CONSTANT text := (SELECT m.firma FROM pg_temp.masura m);
BEGIN
    PERFORM pg_temp.asteptare_script();
    PERFORM pg_temp.inregistreaza(ARRAY(SELECT c.schema FROM pg_temp.convertite c
                                        WHERE to_regnamespace(c.schema) IS NOT NULL));
    IF masura IS NOT NULL AND to_regnamespace(masura) IS NOT NULL THEN
        EXECUTE format('DROP SCHEMA %I CASCADE', masura);
    END IF;
END
$$;
COMMIT;
