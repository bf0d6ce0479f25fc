
-- ---- What of the database the program did not make ----------------------
--
-- A database made by an older release of the program (or converted by one,
-- or copied from one) may hold code that its logins planted while they
-- could act as the owner those releases shared: an operator in a company's
-- schema that stands in for the server's own, an index expression, a column
-- default or a check that calls a function of theirs, a view under the name
-- of a public table, a type, a cast, an extension... Any of them would run
-- in the session of whoever reads or writes those tables afterwards (an
-- administrator, this script, the server's ANALYZE). So before anything of
-- this script touches a table, the database is measured against what this
-- release makes: its public tables as tabele_publice.sql makes them, and a
-- company as the company scripts make it, each made once more in a schema
-- of their own for this run. The rows stay; of the code, only what the
-- program makes stays, and every other piece is removed and named in a
-- warning. What the server's administrator made himself (owned by a
-- superuser: a schema, an extension of his) is left to him.
-- What this run changed of what this release did not make, each piece as
-- a warning; a change of a table waits for it as long as the script waits.
CREATE OR REPLACE FUNCTION pg_temp.curata(p_fapta text, p_sql text, p_tabel regclass DEFAULT NULL,
                                          p_clasa regclass DEFAULT NULL, p_obiect oid DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    -- What goes with the object (`p_clasa`, `p_obiect`) it removes: what
    -- was made over it, as the server describes each.
    cu_el text;
BEGIN
    IF p_clasa IS NOT NULL THEN
        WITH RECURSIVE dependente(clasa, obiect) AS (
            SELECT d.classid, d.objid FROM pg_depend d
            WHERE d.refclassid = p_clasa AND d.refobjid = p_obiect AND d.deptype = 'n'
            UNION
            SELECT d.classid, d.objid FROM pg_depend d JOIN dependente x ON d.refclassid = x.clasa AND d.refobjid = x.obiect
            WHERE d.deptype IN ('n', 'a')
        )
        SELECT string_agg(DISTINCT pg_describe_object(x.clasa, x.obiect, 0), ', ') INTO cu_el
        FROM dependente x
        WHERE pg_describe_object(x.clasa, x.obiect, 0) IS NOT NULL
          -- Not the parts the server makes of an object (a view's rule, a
          -- range's constructors), which go with it.
          AND NOT EXISTS (SELECT 1 FROM pg_depend i WHERE i.classid = x.clasa AND i.objid = x.obiect AND i.deptype = 'i');
    END IF;
    IF p_tabel IS NULL THEN
        EXECUTE p_sql;
    ELSE
        PERFORM public.schimba_tabela(ARRAY[p_tabel], p_sql);
    END IF;
    IF p_fapta IS NOT NULL THEN
        RAISE WARNING '%', format('Baza de date %s, curatata de ce nu a facut aceasta versiune a programului: %s%s.',
                                  current_database(), p_fapta, coalesce(' (cu ce era facut pe ea: ' || cu_el || ')', ''));
    END IF;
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

-- Measures the program's schema `p_schema` (the public schema, or a
-- company's) against `p_masura`, the same made afresh by this release's
-- scripts: of its tables, whatever runs code or changes what a statement
-- reads (inheritance, triggers, rules, row policies, statistics, checks and
-- keys, indexes, columns of types or collations a login made, generated
-- columns and defaults) becomes what the program makes; what else stands in
-- the schema (tables, views, sequences, functions, types, operators and
-- their classes, collations, conversions, text-search objects) stays only
-- when the program makes it as it is. `p_convertita`: the database is this
-- release's already, so the program's own triggers, which its functions
-- made, stay.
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
    pastrat boolean;
    -- A calculation function that was not the program's went.
    calcul_refacut boolean := false;
    -- What to make again, as the program makes it, once the table's
    -- columns are the program's: pairs of what and how.
    refaceri text[] := '{}';
BEGIN
    FOR t IN
        SELECT c.oid AS tabel, c.oid::regclass AS nume, m.oid AS masura
        FROM pg_class c JOIN pg_class m ON m.relnamespace = mas AND m.relname = c.relname AND m.relkind = c.relkind
        WHERE c.relnamespace = sch AND c.relkind IN ('r', 'p')
        ORDER BY c.relname
    LOOP
        -- Rows of another table read with it, or its rows read with another's.
        FOR o IN SELECT i.inhparent::regclass AS parinte FROM pg_inherits i WHERE i.inhrelid = t.tabel LOOP
            PERFORM pg_temp.curata(format('s-a desfacut mostenirea tabelei %s din %s', t.nume, o.parinte),
                                   format('ALTER TABLE %s NO INHERIT %s', t.nume, o.parinte), t.tabel);
        END LOOP;
        FOR o IN SELECT i.inhrelid::regclass AS copil FROM pg_inherits i WHERE i.inhparent = t.tabel LOOP
            PERFORM pg_temp.curata(format('s-a desfacut mostenirea tabelei %s din %s', o.copil, t.nume),
                                   format('ALTER TABLE %s NO INHERIT %s', o.copil, t.nume), o.copil);
        END LOOP;
        -- Triggers: in a database of an older release, none is taken on
        -- trust (the program's are made anew further on); in one of this
        -- release, only the program's checks stay.
        FOR o IN
            SELECT g.tgname,
                   (t.tabel = to_regclass('public.utilizatori') AND g.tgname = 'doar_administratorii'
                    AND g.tgfoid = coalesce(to_regprocedure('public.utilizatori_doar_administratorii()')::oid, 0))
                   OR (t.tabel = to_regclass('public.utilizatori') AND g.tgname = 'grupuri'
                       AND g.tgfoid = coalesce(to_regprocedure('public.utilizatori_grupuri()')::oid, 0))
                   OR (t.tabel = to_regclass('public.scheme_salarii') AND g.tgname = 'luna_prin_functii'
                       AND g.tgfoid = coalesce(to_regprocedure('public.scheme_salarii_luna_prin_functii()')::oid, 0))
                   OR (t.tabel = to_regclass('public.scheme_salarii') AND g.tgname = 'stare_la_luna_noua'
                       AND g.tgfoid = coalesce(to_regprocedure('public.scheme_salarii_stare_la_luna_noua()')::oid, 0))
                   OR (NOT publica AND g.tgname = 'kelbo_stare_firma'
                       AND g.tgfoid = coalesce(to_regprocedure('public.paza_stare_firma()')::oid, 0))
                   OR (NOT publica AND g.tgname LIKE 'kelbo\_%'
                       AND g.tgfoid IN (SELECT p.oid FROM pg_proc p
                                        WHERE p.pronamespace = 'public'::regnamespace AND p.pronargs = 0
                                          AND p.proname IN ('paza_catalog_firma', 'paza_cheie_firma', 'paza_luna_firma')))
                   AS al_programului
            FROM pg_trigger g WHERE g.tgrelid = t.tabel AND NOT g.tgisinternal
        LOOP
            IF NOT (p_convertita AND o.al_programului) THEN
                PERFORM pg_temp.curata(CASE WHEN NOT o.al_programului
                                            THEN format('s-a sters declansatorul %I al tabelei %s', o.tgname, t.nume) END,
                                       format('DROP TRIGGER %I ON %s', o.tgname, t.nume), t.tabel);
            END IF;
        END LOOP;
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
        -- Statistics of expressions (ANALYZE computes them as the owner).
        FOR o IN
            SELECT format('%I.%I', x.stxnamespace::regnamespace, x.stxname) AS nume
            FROM pg_statistic_ext x WHERE x.stxrelid = t.tabel
        LOOP
            PERFORM pg_temp.curata(format('s-a sters statistica %s a tabelei %s', o.nume, t.nume),
                                   format('DROP STATISTICS %s', o.nume), t.tabel);
        END LOOP;
        -- Checks and keys: the program's as it makes them (the company
        -- scripts, and public.legaturi_firma the deduction lines' key,
        -- checked whole or not yet).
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
            IF o.definitie IS DISTINCT FROM o.a_programului
               AND EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = t.tabel AND k.conname = o.conname) THEN
                PERFORM pg_temp.curata(format('s-a sters constrangerea %I a tabelei %s (%s)', o.conname, t.nume,
                                              o.definitie),
                                       format('ALTER TABLE %s DROP CONSTRAINT %I CASCADE', t.nume, o.conname), t.tabel);
                IF o.a_programului IS NOT NULL THEN
                    refaceri := refaceri || ARRAY[format('constrangerea %I a tabelei %s', o.conname, t.nume),
                                                  format('ALTER TABLE %s ADD CONSTRAINT %I %s', t.nume, o.conname,
                                                         o.a_programului)];
                END IF;
            END IF;
        END LOOP;
        -- Indexes of no key: the program's as it makes them. One of plain
        -- columns that the program no longer makes (an upgrade step drops
        -- it, when the company makes that step) runs nothing and stays.
        FOR o IN
            SELECT i.relname, pg_get_indexdef(x.indexrelid) AS definitie,
                   (SELECT replace(pg_get_indexdef(mi.oid), p_masura, p_schema)
                    FROM pg_class mi JOIN pg_index mx ON mx.indexrelid = mi.oid
                    WHERE mi.relnamespace = mas AND mi.relname = i.relname AND mx.indrelid = t.masura) AS a_programului,
                   x.indexprs IS NULL AND x.indpred IS NULL
                   AND NOT EXISTS (SELECT 1 FROM unnest(x.indclass) c JOIN pg_opclass k ON k.oid = c
                                   WHERE k.opcnamespace <> 'pg_catalog'::regnamespace)
                   AND NOT EXISTS (SELECT 1 FROM unnest(x.indcollation) c JOIN pg_collation k ON k.oid = c
                                   WHERE k.collnamespace <> 'pg_catalog'::regnamespace) AS doar_coloane
            FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid
            WHERE x.indrelid = t.tabel
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = t.tabel)
        LOOP
            IF o.definitie IS DISTINCT FROM o.a_programului AND NOT (o.a_programului IS NULL AND o.doar_coloane) THEN
                PERFORM pg_temp.curata(format('s-a sters indexul %s (%s)', o.relname, o.definitie),
                                       format('DROP INDEX %I.%I', p_schema, o.relname), t.tabel);
                IF o.a_programului IS NOT NULL THEN
                    refaceri := refaceri || ARRAY[format('indexul %s', o.relname), o.a_programului];
                END IF;
            END IF;
        END LOOP;
        -- Columns: first whatever computes a value (a column the program
        -- does not have, a generated column, a default), so that a change
        -- of a column's type below, which writes the table anew, runs
        -- nothing but the program's.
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
            IF NOT o.are_coloana THEN
                PERFORM pg_temp.curata(format('s-a sters coloana %I a tabelei %s', o.attname, t.nume),
                                       format('ALTER TABLE %s DROP COLUMN %I CASCADE', t.nume, o.attname), t.tabel);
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
        -- A column of a type or a collation a login made: the program's.
        FOR o IN
            SELECT a.attname,
                   format_type(a.atttypid, a.atttypmod)
                   || CASE WHEN a.attcollation <> 0 THEN ' COLLATE ' || a.attcollation::regcollation::text ELSE '' END AS tip,
                   format_type(m.atttypid, m.atttypmod) AS m_tip,
                   CASE WHEN m.attcollation <> 0 THEN ' COLLATE ' || m.attcollation::regcollation::text ELSE '' END
                       AS m_colatie
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND (a.atttypid, a.atttypmod, a.attcollation) IS DISTINCT FROM (m.atttypid, m.atttypmod, m.attcollation)
              AND ((SELECT y.typnamespace <> 'pg_catalog'::regnamespace FROM pg_type y WHERE y.oid = a.atttypid)
                   OR (a.attcollation <> 0 AND (SELECT l.collnamespace <> 'pg_catalog'::regnamespace FROM pg_collation l
                                                WHERE l.oid = a.attcollation)))
        LOOP
            PERFORM pg_temp.curata(format('coloana %I a tabelei %s este din nou de tipul %s%s, nu %s', o.attname, t.nume,
                                          o.m_tip, o.m_colatie, o.tip),
                                   format('ALTER TABLE %1$s ALTER COLUMN %2$I TYPE %3$s%4$s USING %2$I::text::%3$s',
                                          t.nume, o.attname, o.m_tip, o.m_colatie),
                                   t.tabel);
        END LOOP;
        -- The program's checks, keys and indexes where others stood under
        -- their names; data that keeps one from being made is named.
        FOR i IN 1 .. coalesce(array_length(refaceri, 1), 0) BY 2 LOOP
            BEGIN
                PERFORM pg_temp.curata(format('s-a facut din nou, ca in program, %s', refaceri[i]),
                                       refaceri[i + 1], t.tabel);
            EXCEPTION WHEN integrity_constraint_violation OR check_violation OR unique_violation
                           OR foreign_key_violation OR not_null_violation OR exclusion_violation THEN
                RAISE WARNING '%', format('Baza de date %s: %s nu s-a putut face din nou, ca in program: %s',
                                          current_database(), refaceri[i], SQLERRM);
            END;
        END LOOP;
        refaceri := '{}';
        -- The program's defaults, where they are missing now.
        FOR o IN
            SELECT a.attname, replace(pg_get_expr(md.adbin, md.adrelid), p_masura, p_schema) AS m_implicita
            FROM pg_attribute a JOIN pg_attribute m ON m.attrelid = t.masura AND m.attname = a.attname
            JOIN pg_attrdef md ON md.adrelid = m.attrelid AND md.adnum = m.attnum
            WHERE a.attrelid = t.tabel AND a.attnum > 0 AND NOT a.attisdropped AND m.attnum > 0 AND NOT m.attisdropped
              AND a.attgenerated = '' AND m.attgenerated = ''
              AND NOT EXISTS (SELECT 1 FROM pg_attrdef d WHERE d.adrelid = a.attrelid AND d.adnum = a.attnum)
        LOOP
            PERFORM pg_temp.curata(NULL, format('ALTER TABLE %s ALTER COLUMN %I SET DEFAULT %s', t.nume, o.attname,
                                                o.m_implicita), t.tabel);
        END LOOP;
    END LOOP;

    -- The program's sequences, each of the column the program makes it
    -- for (one given to another table would go with it).
    FOR o IN
        SELECT q.oid::regclass AS secventa,
               (SELECT format('%s.%I', d.refobjid::regclass, a.attname) FROM pg_depend d
                JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                WHERE d.classid = 'pg_class'::regclass AND d.objid = q.oid AND d.refclassid = 'pg_class'::regclass
                  AND d.deptype = 'a') AS coloana,
               (SELECT replace(format('%s.%I', d.refobjid::regclass, a.attname), p_masura, p_schema) FROM pg_depend d
                JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                WHERE d.classid = 'pg_class'::regclass AND d.objid = m.oid AND d.refclassid = 'pg_class'::regclass
                  AND d.deptype = 'a') AS a_programului
        FROM pg_class q JOIN pg_class m ON m.relnamespace = mas AND m.relname = q.relname AND m.relkind = 'S'
        WHERE q.relnamespace = sch AND q.relkind = 'S'
    LOOP
        IF o.coloana IS DISTINCT FROM o.a_programului THEN
            PERFORM pg_temp.curata(format('secventa %s este din nou %s', o.secventa,
                                          coalesce('a coloanei ' || o.a_programului, 'a nici unei coloane')),
                                   format('ALTER SEQUENCE %s OWNED BY %s', o.secventa, coalesce(o.a_programului, 'NONE')));
        END IF;
    END LOOP;

    -- Tables, views and sequences that the program does not make.
    FOR o IN
        SELECT c.oid, c.oid::regclass::text AS nume, c.relkind
        FROM pg_class c
        WHERE c.relnamespace = sch AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
          AND NOT EXISTS (SELECT 1 FROM pg_class m WHERE m.relnamespace = mas AND m.relname = c.relname
                          AND m.relkind = c.relkind)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                          AND d.deptype = 'e')
        ORDER BY c.relkind IN ('v', 'm') DESC, c.relname
    LOOP
        IF EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = o.oid) THEN
            PERFORM pg_temp.curata(format('s-a sters %s %s', CASE o.relkind WHEN 'v' THEN 'vederea'
                                                                         WHEN 'm' THEN 'vederea materializata'
                                                                         WHEN 'f' THEN 'tabela straina'
                                                                         WHEN 'S' THEN 'secventa' ELSE 'tabela' END,
                                          o.nume),
                                   format('DROP %s IF EXISTS %s CASCADE', CASE o.relkind WHEN 'v' THEN 'VIEW'
                                                                                   WHEN 'm' THEN 'MATERIALIZED VIEW'
                                                                                   WHEN 'f' THEN 'FOREIGN TABLE'
                                                                                   WHEN 'S' THEN 'SEQUENCE'
                                                                                   ELSE 'TABLE' END, o.nume),
                                   NULL, 'pg_class', o.oid);
        END IF;
    END LOOP;

    -- Operators, their classes and families, collations, conversions and
    -- text-search objects: the program makes none (in the public schema,
    -- those of the server's administrator stay).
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
           AND NOT (publica AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = o.posesor), true)) THEN
            PERFORM pg_temp.curata('s-a sters ' || o.fapta, o.sql, NULL, o.clasa, o.oid);
        END IF;
    END LOOP;

    -- Functions, procedures and aggregates: in the public schema, those of
    -- the program's list (this script makes each anew) and the server's
    -- administrator's own; in a company, those the company scripts make,
    -- as they make them (the company's record of its step, a number, is its
    -- own). One of the company's tables' script that stood otherwise is
    -- made again as that script makes it; one of the calculation functions
    -- (pg_temp.functii_calcul names them) is made again with all of them.
    FOR o IN
        SELECT p.oid, p.oid::regprocedure::text AS nume, p.prokind,
               CASE WHEN publica THEN NULL
                    WHEN p.prokind = 'a' THEN NULL
                    ELSE pg_get_functiondef(p.oid) END AS definitie,
               m.oid AS masura, m.oid IN (SELECT c.functie FROM pg_temp.functii_calcul c) AS de_calcul,
               CASE WHEN m.prokind <> 'a' THEN replace(pg_get_functiondef(m.oid), p_masura, p_schema) END
                   AS a_programului,
               (SELECT r.rolsuper FROM pg_roles r WHERE r.oid = p.proowner) AS al_administratorului,
               p.oid IN (SELECT to_regprocedure(f.functie) FROM pg_temp.functii_kelbo f) AS in_lista
        FROM pg_proc p
        LEFT JOIN pg_proc m ON NOT publica AND m.pronamespace = mas
                               AND m.oid::regprocedure::text = replace(p.oid::regprocedure::text, p_schema, p_masura)
        WHERE p.pronamespace = sch
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                          AND d.deptype IN ('e', 'i'))
        ORDER BY p.prokind <> 'a', p.oid
    LOOP
        pastrat := CASE WHEN publica THEN o.in_lista OR o.al_administratorului
                        ELSE o.definitie = o.a_programului
                             OR (o.nume = p_schema || '.versiune_tabele()'
                                 AND regexp_replace(o.definitie, 'RETURN [0-9]+\s*$', '')
                                     = regexp_replace(o.a_programului, 'RETURN [0-9]+\s*$', '')) END;
        IF coalesce(pastrat, false) THEN
            CONTINUE;
        END IF;
        IF EXISTS (SELECT 1 FROM pg_proc p WHERE p.oid = o.oid) THEN
            PERFORM pg_temp.curata(format('s-a sters %s %s', CASE o.prokind WHEN 'p' THEN 'procedura'
                                                                         WHEN 'a' THEN 'agregatul'
                                                                         ELSE 'functia' END, o.nume),
                                   format('DROP ROUTINE %s CASCADE', o.nume), NULL, 'pg_proc', o.oid);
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
        ELSIF o.a_programului IS NOT NULL THEN
            PERFORM pg_temp.curata(format('s-a facut din nou, ca in program, functia %s', o.nume), o.a_programului);
        END IF;
    END LOOP;

    -- Types the program does not make, or made otherwise.
    FOR o IN
        SELECT y.oid, y.oid::regtype::text AS nume
        FROM pg_type y
        WHERE y.typnamespace = sch AND y.typtype IN ('b', 'c', 'd', 'e', 'r', 'm', 'p')
          AND NOT (y.typtype = 'c' AND (SELECT c.relkind <> 'c' FROM pg_class c WHERE c.oid = y.typrelid))
          AND NOT (y.typcategory = 'A' AND y.typelem <> 0)
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = y.oid
                          AND d.deptype IN ('e', 'i'))
          AND NOT EXISTS (SELECT 1 FROM pg_type m WHERE m.typnamespace = mas AND m.typname = y.typname
                          AND pg_temp.descriere_tip(m.oid, p_masura, p_schema)
                              = pg_temp.descriere_tip(y.oid, p_schema, p_schema))
    LOOP
        IF EXISTS (SELECT 1 FROM pg_type y WHERE y.oid = o.oid) THEN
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
                          OR EXISTS (SELECT 1 FROM pg_proc m WHERE m.oid IN (SELECT c.functie FROM pg_temp.functii_calcul c)
                                     AND m.pronamespace = mas
                                     AND to_regprocedure(replace(m.oid::regprocedure::text, p_masura, p_schema)) IS NULL)
                          OR EXISTS (SELECT 1 FROM pg_type m WHERE m.typnamespace = mas AND m.typtype = 'c'
                                     AND (SELECT c.relkind FROM pg_class c WHERE c.oid = m.typrelid) = 'c'
                                     AND to_regtype(replace(m.oid::regtype::text, p_masura, p_schema)) IS NULL);
        IF calcul_refacut
           AND (SELECT pg_get_functiondef(p.oid) FROM pg_proc p
                WHERE p.pronamespace = sch AND p.proname = 'versiune_tabele' AND p.pronargs = 0)
               = (SELECT replace(pg_get_functiondef(m.oid), p_masura, p_schema) FROM pg_proc m
                  WHERE m.pronamespace = mas AND m.proname = 'versiune_tabele' AND m.pronargs = 0) THEN
            PERFORM pg_temp.curata(format('s-au facut din nou, ca in program, functiile de calcul ale firmei %s',
                                          p_schema),
                                   replace(public.script_functii_calcul(), ':schema', p_schema));
        ELSIF calcul_refacut AND to_regprocedure(quote_ident(p_schema) || '.versiune_calcul()') IS NOT NULL THEN
            PERFORM pg_temp.curata(format('functiile de calcul ale firmei %s se fac din nou cand este aleasa', p_schema),
                                   format('DROP FUNCTION %I.versiune_calcul()', p_schema));
        END IF;
    END IF;

END
$f$;

DO $$
DECLARE
    -- The database of this release already, its users' function made by
    -- this release's role manager: what stands in it was made by this
    -- release (its triggers among them). Otherwise, whatever an older
    -- release's logins could change is not taken on trust.
    convertita CONSTANT boolean := coalesce((SELECT r.rolname = 'kelbo_roluri' FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner
                                             WHERE p.oid = to_regprocedure('public.utilizator_aplicatie(text, text, text, '
                                                                           'boolean, boolean, boolean, boolean)')),
                                            false);
    firme CONSTANT text[] := ARRAY(SELECT n.nspname FROM pg_namespace n WHERE n.nspname ~ '^salarii[0-9]{4,}$'
                                   ORDER BY n.nspname);
    masura_publica text;
    masura_firma text;
    n integer := 0;
    vechi text;
    s text;
    o record;
BEGIN
    vechi := current_setting('client_min_messages');
    PERFORM set_config('client_min_messages', 'warning', true);
    -- The measures, in schemas no one else has made.
    LOOP
        n := n + 1;
        masura_publica := 'kelbo_masura_publica_' || n;
        masura_firma := 'kelbo_masura_firma_' || n;
        EXIT WHEN to_regnamespace(masura_publica) IS NULL AND to_regnamespace(masura_firma) IS NULL;
    END LOOP;
    EXECUTE format('CREATE SCHEMA %I', masura_publica);
    EXECUTE replace(public.script_tabele_publice(), ':schema', masura_publica);
    -- The calculation functions of the measure of a company, apart from
    -- the functions its tables' script makes.
    CREATE TEMPORARY TABLE IF NOT EXISTS functii_calcul (functie oid PRIMARY KEY) ON COMMIT DROP;
    TRUNCATE pg_temp.functii_calcul;
    IF cardinality(firme) > 0 THEN
        EXECUTE replace(public.script_firma_noua(), ':schema', masura_firma);
        CREATE TEMPORARY TABLE functii_tabele ON COMMIT DROP AS
        SELECT p.oid FROM pg_proc p WHERE p.pronamespace = masura_firma::regnamespace;
        EXECUTE replace(public.script_functii_calcul(), ':schema', masura_firma);
        INSERT INTO pg_temp.functii_calcul (functie)
        SELECT p.oid FROM pg_proc p
        WHERE p.pronamespace = masura_firma::regnamespace AND p.oid NOT IN (SELECT t.oid FROM pg_temp.functii_tabele t);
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

    PERFORM pg_temp.curata_schema('public', masura_publica, convertita);
    FOREACH s IN ARRAY firme LOOP
        PERFORM pg_temp.curata_schema(s, masura_firma, convertita);
    END LOOP;

    -- Schemas, extensions, publications, subscriptions, foreign servers and
    -- large objects that no superuser made: the program makes none of them.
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
        SELECT l.oid FROM pg_largeobject_metadata l JOIN pg_roles r ON r.oid = l.lomowner WHERE NOT r.rolsuper
    LOOP
        PERFORM pg_temp.curata('s-a sters obiectul mare ' || o.oid, format('SELECT pg_catalog.lo_unlink(%s)', o.oid));
    END LOOP;

    EXECUTE format('DROP SCHEMA %I CASCADE', masura_publica);
    IF cardinality(firme) > 0 THEN
        EXECUTE format('DROP SCHEMA %I CASCADE', masura_firma);
    END IF;
    PERFORM set_config('client_min_messages', vechi, true);
END
$$;
