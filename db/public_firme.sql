-- The schema of a company in the list, refused otherwise; and refused
-- while the public schema's script has not converted it yet (a company of
-- an older release's database, public.firme_neconvertite), with why.
CREATE OR REPLACE FUNCTION public.schema_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    cauza text;
BEGIN
    IF coalesce(p_schema, '') !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Numele schemei firmei nu este valid: "%"', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM public.scheme_salarii WHERE nume = p_schema) THEN
        RAISE EXCEPTION 'Firma cu schema % nu exista', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    SELECT coalesce(c.cauza, '') INTO cauza FROM public.firme_neconvertite c WHERE c.schema = to_regnamespace(p_schema)::oid;
    IF FOUND THEN
        RAISE EXCEPTION '%', format('Firma cu schema %s nu a fost inca adusa la aceasta versiune a programului%s: '
                                    'administratorul serverului ruleaza din nou, ca superuser, scriptul public.sql al '
                                    'acestei versiuni (./run.sh il ruleaza la fiecare pornire); pana atunci programul nu '
                                    'o deschide.', p_schema,
                                    CASE WHEN cauza <> '' THEN ' (ultima incercare nu a reusit: ' || rtrim(cauza, '.') || ')'
                                         ELSE '' END)
            USING ERRCODE = 'object_not_in_prerequisite_state';
    END IF;
    RETURN p_schema;
END
$f$;

-- An object of the database as a message names it: its kind, its name and
-- whose it is ("tabela salarii0001.x (a lui postgres)"). The owner is the
-- one the server records (the server's first superuser, whom it records
-- nowhere, when none is).
CREATE OR REPLACE FUNCTION public.descrie_obiect(p_clasa oid, p_obiect oid) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT concat_ws(' ', coalesce(f.nume, i.type), i.identity)
           || format(' (%s lui %s)', coalesce(f.gen, 'al'),
                     pg_get_userbyid(coalesce((SELECT s.refobjid FROM pg_shdepend s
                                               WHERE s.dbid = (SELECT d.oid FROM pg_database d
                                                               WHERE d.datname = current_database())
                                                 AND s.classid = p_clasa AND s.objid = p_obiect AND s.objsubid = 0
                                                 AND s.deptype = 'o'),
                                              10)))
    FROM pg_identify_object(p_clasa, p_obiect, 0) i
    LEFT JOIN (VALUES ('table', 'tabela', 'a'), ('sequence', 'secventa', 'a'), ('view', 'vederea', 'a'),
                      ('materialized view', 'vederea materializata', 'a'), ('foreign table', 'tabela straina', 'a'),
                      ('index', 'indexul', 'al'), ('function', 'functia', 'a'), ('procedure', 'procedura', 'a'),
                      ('aggregate', 'agregatul', 'al'), ('type', 'tipul', 'al'), ('composite type', 'tipul', 'al'),
                      ('domain', 'domeniul', 'al'), ('statistics object', 'statistica', 'a'),
                      ('operator', 'operatorul', 'al'), ('collation', 'colatia', 'a'),
                      ('trigger', 'declansatorul', 'al'), ('table constraint', 'constrangerea', 'a'),
                      ('rule', 'regula', 'a'), ('policy', 'politica', 'a')) AS f(tip, nume, gen) ON f.tip = i.type
$f$;

-- What stands on the program's objects of the company of `p_schema` (its
-- tables and sequences, relatii_firma, with the functions and types the
-- program made there, its owner's) that is not one of them: each object
-- that depends on one of them, as DROP ... CASCADE follows them, itself
-- (parte_clasa, parte_obiect), with what it is a part of (clasa, obiect: a
-- rule of its view, a default, a trigger, a key, a policy or an index of
-- its table, a check of its domain; else itself) and what it stands on (a
-- table for an index of it). `al_sau` when it is an object of its own, not
-- one made with one of the program's; `al_programului` when what it is a
-- part of is one of the program's objects.
CREATE OR REPLACE FUNCTION public.stau_pe_firma(p_schema text)
    RETURNS TABLE (clasa oid, obiect oid, parte_clasa oid, parte_obiect oid, de_clasa oid, de_obiect oid,
                   al_sau boolean, al_programului boolean)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    WITH RECURSIVE
    program(clasa, obiect) AS (
        SELECT 'pg_class'::regclass::oid, r.relatie::oid FROM public.relatii_firma(p_schema) r
        UNION ALL
        SELECT 'pg_proc'::regclass::oid, f.oid FROM pg_proc f
        WHERE f.pronamespace = to_regnamespace(p_schema) AND f.proowner = public.grup_kelbo('proprietar')::regrole
        UNION ALL
        SELECT 'pg_type'::regclass::oid, t.oid FROM pg_type t
        WHERE t.typnamespace = to_regnamespace(p_schema) AND t.typowner = public.grup_kelbo('proprietar')::regrole
    ),
    cu_ele(clasa, obiect, fel, de_clasa, de_obiect) AS (
        SELECT d.classid, d.objid, d.deptype, d.refclassid, d.refobjid
        FROM pg_depend d JOIN program p ON p.clasa = d.refclassid AND p.obiect = d.refobjid
        WHERE d.deptype IN ('n', 'a', 'i')
        UNION
        SELECT d.classid, d.objid, d.deptype, d.refclassid, d.refobjid
        FROM pg_depend d JOIN cu_ele c ON c.clasa = d.refclassid AND c.obiect = d.refobjid
        WHERE d.deptype IN ('n', 'a', 'i')
    ),
    intregi AS (
        SELECT coalesce(w.clasa, c.clasa) AS clasa, coalesce(w.obiect, c.obiect) AS obiect,
               c.clasa AS parte_clasa, c.obiect AS parte_obiect, c.de_clasa,
               coalesce((SELECT x.indrelid FROM pg_index x
                         WHERE c.de_clasa = 'pg_class'::regclass AND x.indexrelid = c.de_obiect), c.de_obiect) AS de_obiect,
               c.fel = 'n' OR EXISTS (SELECT 1 FROM pg_depend s WHERE s.classid = c.clasa AND s.objid = c.obiect
                                      AND s.refclassid = 'pg_namespace'::regclass AND s.deptype = 'n') AS al_sau
        FROM cu_ele c
        LEFT JOIN LATERAL (
            SELECT 'pg_class'::regclass::oid AS clasa, x.ev_class AS obiect FROM pg_rewrite x
            WHERE c.clasa = 'pg_rewrite'::regclass AND x.oid = c.obiect
            UNION ALL
            SELECT 'pg_class'::regclass, x.adrelid FROM pg_attrdef x WHERE c.clasa = 'pg_attrdef'::regclass AND x.oid = c.obiect
            UNION ALL
            SELECT 'pg_class'::regclass, x.tgrelid FROM pg_trigger x WHERE c.clasa = 'pg_trigger'::regclass AND x.oid = c.obiect
            UNION ALL
            SELECT 'pg_class'::regclass, x.polrelid FROM pg_policy x WHERE c.clasa = 'pg_policy'::regclass AND x.oid = c.obiect
            UNION ALL
            SELECT CASE WHEN x.conrelid <> 0 THEN 'pg_class'::regclass ELSE 'pg_type'::regclass END::oid,
                   CASE WHEN x.conrelid <> 0 THEN x.conrelid ELSE x.contypid END
            FROM pg_constraint x WHERE c.clasa = 'pg_constraint'::regclass AND x.oid = c.obiect
            UNION ALL
            SELECT 'pg_class'::regclass, x.indrelid FROM pg_index x WHERE c.clasa = 'pg_class'::regclass AND x.indexrelid = c.obiect
        ) w ON true
    )
    SELECT i.clasa, i.obiect, i.parte_clasa, i.parte_obiect, i.de_clasa, i.de_obiect, i.al_sau,
           EXISTS (SELECT 1 FROM program p WHERE p.clasa = i.clasa AND p.obiect = i.obiect)
    FROM intregi i
$f$;

-- What of the server's administrator keeps the program from the company of
-- `p_schema`'s tables whole, named as the company's deletion names what
-- stands on them, with whose it is and what he can do; null when nothing
-- does. A restore (`p_restaurare`) empties them and writes them again: a
-- foreign key of a table that is not the program's naming one of them
-- refuses the emptying (the server would empty his table with them only
-- by CASCADE). A backup reads them whole, and a restore writes them, as the
-- user: the row security of one of them (his policies) refuses both. Read
-- before anything is written (the restore asks again inside its
-- transaction, goleste_firma); nothing of his is changed.
CREATE OR REPLACE FUNCTION public.opreste_firma(p_schema text, p_restaurare boolean) RETURNS text
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    chei text;
    randuri text;
BEGIN
    PERFORM public.cere_drept_kelbo('utilizator');
    IF p_restaurare THEN
        SELECT string_agg(DISTINCT public.descrie_obiect(i.clasa, i.obiect) || ', care depinde de '
                                   || public.descrie_obiect(i.de_clasa, i.de_obiect), '; ')
        INTO chei
        FROM public.stau_pe_firma(p_schema) i
        JOIN pg_constraint k ON i.parte_clasa = 'pg_constraint'::regclass AND k.oid = i.parte_obiect
        WHERE k.contype = 'f' AND NOT i.al_programului;
    END IF;
    -- Each table of the program whose rows the server filters, with the
    -- policies that filter them (none: it shows no row to a user).
    SELECT string_agg(format('securitatea pe randuri a tabelei %s%s', r.relatie,
                             coalesce(', cu ' || (SELECT string_agg(public.descrie_obiect('pg_policy'::regclass, p.oid),
                                                                    ', ' ORDER BY p.polname)
                                                  FROM pg_policy p WHERE p.polrelid = r.relatie), '')),
                      '; ' ORDER BY r.nume)
    INTO randuri
    FROM public.relatii_firma(p_schema) r JOIN pg_class c ON c.oid = r.relatie
    WHERE r.fel = 'r' AND c.relrowsecurity;
    IF chei IS NULL AND randuri IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN format('Datele firmei %s nu au fost %s: ce nu este al programului sta pe tabelele ei si nu le lasa %s: '
                  '%s. Administratorul serverului %s; %s.',
                  p_schema, CASE WHEN p_restaurare THEN 'restaurate' ELSE 'salvate' END,
                  CASE WHEN p_restaurare THEN 'golite si scrise din nou' ELSE 'citite intregi' END,
                  concat_ws('; ', chei, randuri),
                  concat_ws(' si ',
                            CASE WHEN chei IS NOT NULL THEN 'sterge intai cheia straina a tabelei lui (ALTER TABLE ... '
                                                            'DROP CONSTRAINT)' END,
                            CASE WHEN randuri IS NOT NULL THEN 'opreste intai securitatea pe randuri a tabelei programului '
                                                               '(ALTER TABLE ... DISABLE ROW LEVEL SECURITY)' END),
                  CASE WHEN p_restaurare THEN 'firma a ramas cum era' ELSE 'nu s-a scris nicio arhiva' END);
END
$f$;

-- Deletes a company: its row and the program's objects of its schema, its
-- tables and sequences (relatii_firma) with the functions and types the
-- program made there (its owner's). What else stands in the schema the
-- server's administrator made, and none of it is dropped: where there is
-- any, the schema stays, holding only it, renamed kelbo_firma_stearsa_<the
-- company's schema> (with _2, _3 ... when that name is taken), where only
-- the server's superusers reach it, and the administrator is told what it
-- holds and whose it is. Where something that is not the program's stands
-- on the program's objects (a view over a table, a key or a default that
-- names it, a function that reads it, a sequence of one of its columns),
-- they could not go without it: the deletion is refused, naming it, and
-- nothing changes. Returns what was set aside, null when the schema went
-- whole.
DO $$
BEGIN
    -- The versions before returned nothing.
    IF (SELECT p.prorettype = 'void'::regtype FROM pg_proc p WHERE p.oid = to_regprocedure('public.sterge_firma(text)')) THEN
        DROP FUNCTION public.sterge_firma(text);
    END IF;
END
$$;
CREATE OR REPLACE FUNCTION public.sterge_firma(p_schema text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    proprietar CONSTANT oid := public.grup_kelbo('proprietar')::regrole;
    sch oid;
    tabele oid[];
    secvente oid[];
    functii oid[];
    tipuri oid[];
    refuzate text;
    straine text;
    deoparte text;
    de_sters text;
    n integer := 1;
    o record;
BEGIN
    IF NOT public.drept_kelbo('firma') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM 1 FROM public.scheme_salarii WHERE nume = public.schema_firma(p_schema) FOR UPDATE;
    sch := to_regnamespace(p_schema);
    IF sch IS NULL THEN
        DELETE FROM public.scheme_salarii WHERE nume = p_schema;
        RETURN NULL;
    END IF;
    -- The program's objects; what would go with them (as DROP ... CASCADE
    -- follows them) that is not one of them, nor a part of one (an index,
    -- a key, a trigger on its table...); and what else stands in the
    -- schema.
    tabele := ARRAY(SELECT r.relatie::oid FROM public.relatii_firma(p_schema) r WHERE r.fel = 'r');
    secvente := ARRAY(SELECT r.relatie::oid FROM public.relatii_firma(p_schema) r WHERE r.fel = 'S');
    functii := ARRAY(SELECT f.oid FROM pg_proc f WHERE f.pronamespace = sch AND f.proowner = proprietar);
    tipuri := ARRAY(SELECT t.oid FROM pg_type t WHERE t.typnamespace = sch AND t.typowner = proprietar);
    SELECT (SELECT string_agg(DISTINCT public.descrie_obiect(i.clasa, i.obiect) || ', care depinde de '
                                       || public.descrie_obiect(i.de_clasa, i.de_obiect), '; ')
            FROM public.stau_pe_firma(p_schema) i
            WHERE i.al_sau AND NOT i.al_programului),
           (SELECT string_agg(replace(public.descrie_obiect(d.classid, d.objid), ' ' || p_schema || '.', ' '), ', '
                              ORDER BY pg_describe_object(d.classid, d.objid, 0))
            FROM pg_depend d
            WHERE d.refclassid = 'pg_namespace'::regclass AND d.refobjid = sch AND d.deptype = 'n'
              AND NOT (d.classid = 'pg_class'::regclass AND d.objid = ANY (tabele || secvente))
              AND NOT (d.classid = 'pg_proc'::regclass AND d.objid = ANY (functii))
              AND NOT (d.classid = 'pg_type'::regclass AND d.objid = ANY (tipuri)))
    INTO refuzate, straine;
    IF refuzate IS NOT NULL THEN
        RAISE EXCEPTION '%', format('Firma %s nu a fost stearsa: ce nu este al programului sta pe obiecte ale ei si s-ar '
                                    'fi sters odata cu ea: %s. Administratorul serverului il muta sau il sterge intai; '
                                    'firma a ramas cum era.', p_schema, refuzate)
            USING ERRCODE = 'dependent_objects_still_exist';
    END IF;
    IF straine IS NULL THEN
        EXECUTE format('DROP SCHEMA %I CASCADE', p_schema);
        DELETE FROM public.scheme_salarii WHERE nume = p_schema;
        RETURN NULL;
    END IF;
    -- The schema set aside with what is not the program's, for nobody but
    -- the server's superusers; then the program's objects go from it.
    deoparte := 'kelbo_firma_stearsa_' || p_schema;
    WHILE to_regnamespace(deoparte) IS NOT NULL LOOP
        n := n + 1;
        deoparte := 'kelbo_firma_stearsa_' || p_schema || '_' || n;
    END LOOP;
    FOR o IN
        SELECT DISTINCT x.grantee FROM pg_namespace s CROSS JOIN LATERAL aclexplode(s.nspacl) x
        WHERE s.oid = sch AND x.grantee <> s.nspowner
    LOOP
        EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s', p_schema,
                       CASE WHEN o.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(o.grantee)) END);
    END LOOP;
    EXECUTE format('ALTER SCHEMA %I RENAME TO %I', p_schema, deoparte);
    -- Each kind at once, of what the one before left: the functions, the
    -- tables (with their sequences and row types), the sequences, the types.
    FOR o IN SELECT v.fel FROM (VALUES (1, 'ROUTINE'), (2, 'TABLE'), (3, 'SEQUENCE'), (4, 'TYPE')) AS v(ordine, fel)
             ORDER BY v.ordine
    LOOP
        SELECT string_agg(CASE o.fel WHEN 'ROUTINE' THEN x::regprocedure::text WHEN 'TYPE' THEN x::regtype::text
                                     ELSE x::regclass::text END, ', ')
        INTO de_sters
        FROM unnest(CASE o.fel WHEN 'ROUTINE' THEN functii WHEN 'TABLE' THEN tabele WHEN 'SEQUENCE' THEN secvente
                               ELSE tipuri END) x
        WHERE CASE o.fel WHEN 'ROUTINE' THEN EXISTS (SELECT 1 FROM pg_proc f WHERE f.oid = x)
                         WHEN 'TYPE' THEN EXISTS (SELECT 1 FROM pg_depend d
                                                  WHERE d.classid = 'pg_type'::regclass AND d.objid = x
                                                    AND d.refclassid = 'pg_namespace'::regclass AND d.deptype = 'n')
                         ELSE EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = x) END;
        IF de_sters IS NOT NULL THEN
            EXECUTE format('DROP %s %s CASCADE', o.fel, de_sters);
        END IF;
    END LOOP;
    -- Nor does its owner reach it now (its own rights on it go too); the
    -- public schema's script gives it to a superuser at its next run.
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s', deoparte,
                   (SELECT n.nspowner::regrole::text FROM pg_namespace n WHERE n.oid = sch));
    DELETE FROM public.scheme_salarii WHERE nume = p_schema;
    RETURN format('Ce nu era al programului in schema firmei %s nu s-a sters: %s. Schema, doar cu acestea, se numeste '
                  'acum %s; o citesc doar superuserii serverului.', p_schema, straine, deoparte);
END
$f$;

-- Empties the program's tables of a company (relatii_firma), in the
-- caller's transaction: the restore, before it puts the archive's rows back
-- as they were written (leaga_firma makes the references between them
-- again afterwards, as legaturi_firma makes them for what the archive
-- holds, and the unique keys the upgrade steps add, as the steps make them:
-- an archive of a release before a key may hold rows it refuses). An
-- administrator only.
CREATE OR REPLACE FUNCTION public.goleste_firma(p_schema text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    tabele text;
    opreste text;
    k record;
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM 1 FROM public.scheme_salarii WHERE nume = public.schema_firma(p_schema) FOR UPDATE;
    -- What of the server's administrator would refuse the emptying or the
    -- writing, named before either.
    opreste := public.opreste_firma(p_schema, true);
    IF opreste IS NOT NULL THEN
        RAISE EXCEPTION '%', opreste USING ERRCODE = 'dependent_objects_still_exist';
    END IF;
    -- The program's tables only, each itself (ONLY): what else stands in
    -- the schema or inherits from them is the server's administrator's,
    -- and stays as he left it.
    SELECT string_agg('ONLY ' || r.relatie::text, ', ' ORDER BY r.nume) INTO tabele
    FROM public.relatii_firma(p_schema) r
    WHERE r.fel = 'r';
    IF tabele IS NOT NULL THEN
        EXECUTE 'TRUNCATE TABLE ' || tabele;
    END IF;
    IF to_regclass(quote_ident(p_schema) || '.persoaneretineri') IS NOT NULL THEN
        EXECUTE format('ALTER TABLE %I.persoaneretineri DROP CONSTRAINT IF EXISTS persoaneretineri_idretinere_fkey',
                       p_schema);
    END IF;
    -- The archive's meal tickets go back as they stand: the check of the
    -- month's series holds again for what is written after it
    -- (leaga_firma).
    IF to_regclass(quote_ident(p_schema) || '.tichete') IS NOT NULL THEN
        EXECUTE format('DROP TRIGGER IF EXISTS kelbo_tichete_adaugate ON %1$I.tichete; '
                       'DROP TRIGGER IF EXISTS kelbo_tichete_schimbate ON %1$I.tichete', p_schema);
    END IF;
    -- The keys and the checks of names, as the company's list of them has
    -- them (its tools made anew first).
    EXECUTE replace(public.script_chei_firma(), ':schema', p_schema);
    FOR k IN EXECUTE format('SELECT c.cheie, c.tabela, c.fel FROM %I.chei_firma() c', p_schema) LOOP
        EXECUTE format('DROP INDEX IF EXISTS %I.%I', p_schema, k.cheie);
        IF k.fel = 'denumire' THEN
            EXECUTE format('ALTER TABLE %I.%I DROP CONSTRAINT IF EXISTS %I, ALTER COLUMN denumire DROP NOT NULL',
                           p_schema, k.tabela, k.tabela || '_denumire_check');
        END IF;
    END LOOP;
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
-- rights: emptied with TRUNCATE, refilled with INSERT), each of the
-- program's sequences (relatii_firma) goes on after the highest value its
-- column holds. Returns the number of sequences set.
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
        WHERE q.oid IN (SELECT r.relatie FROM public.relatii_firma(public.schema_firma(p_schema)) r WHERE r.fel = 'S')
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
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.salarizare WHERE idpers = $1 AND anul::bigint * 12 + luna < $2)',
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
-- takeover that replaces them: the program's (relatii_firma), never another
-- of the schema. An administrator only: what a clerk's work deletes it
-- deletes row by row.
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
        IF NOT EXISTS (SELECT 1 FROM public.relatii_firma(p_schema) r WHERE r.nume = t AND r.fel = 'r') THEN
            RAISE EXCEPTION 'Firma nu are tabela "%"', t USING ERRCODE = 'undefined_table';
        END IF;
        EXECUTE format('DELETE FROM ONLY %I.%I', p_schema, t);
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
        ('public.relatii_firma()', ':proprietar', '{:utilizatori}'),
        ('public.relatii_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.schema_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.sterge_firma(text)', ':proprietar', '{:utilizatori}'),
        ('public.descrie_obiect(oid, oid)', ':proprietar', '{}'),
        ('public.stau_pe_firma(text)', ':proprietar', '{}'),
        ('public.opreste_firma(text, boolean)', ':proprietar', '{:utilizatori}'),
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
        ('public.drepturi_firma(text, text[])', ':proprietar', '{}'),
        ('public.grupuri_utilizator(text)', 'kelbo_roluri', '{}'),
        ('public.limita_sesiuni(text)', 'kelbo_roluri', '{}'),
        ('public.scoate_din_rol(text, text, text, boolean)', 'kelbo_roluri', '{}'),
        ('public.versiune_firma(text, text)', ':proprietar', '{:utilizatori}'),
        ('public.utilizatori_doar_administratorii()', current_user, '{}'),
        ('public.utilizatori_grupuri()', current_user, '{}'),
        ('public.scheme_salarii_luna_prin_functii()', current_user, '{}')) AS v(functie, proprietar, apelanti)
    LOOP
        PERFORM public.functie_kelbo(f.functie::regprocedure, f.proprietar, f.apelanti::text[]);
    END LOOP;
END
$$;

