-- Takes `p_membru` out of the role `p_rol` as the grant of `p_acordat_de`
-- put him there (since 16 each grantor's grant is a grant of its own), or
-- takes only that grant's admin option (`p_doar_admin`). Roles are every
-- database's: another one may take him out, or change the grant, at the
-- same moment, and the server then refuses this change once that one is
-- committed ("tuple concurrently deleted"); what is left is looked at
-- again.
CREATE OR REPLACE FUNCTION public.scoate_din_rol(p_rol text, p_membru text, p_acordat_de text,
                                                 p_doar_admin boolean DEFAULT false) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    FOR incercare IN 1..5 LOOP
        BEGIN
            EXECUTE format('REVOKE %s%I FROM %I', CASE WHEN p_doar_admin THEN 'ADMIN OPTION FOR ' ELSE '' END, p_rol,
                           p_membru)
                    || CASE WHEN current_setting('server_version_num')::integer >= 160000 AND p_acordat_de IS NOT NULL
                            THEN format(' GRANTED BY %I', p_acordat_de) ELSE '' END;
            RETURN;
        EXCEPTION WHEN internal_error THEN
            IF SQLERRM NOT IN ('tuple concurrently updated', 'tuple concurrently deleted') OR incercare = 5 THEN
                RAISE;
            END IF;
            IF NOT EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                           JOIN pg_roles m ON m.oid = a.member
                           WHERE g.rolname = p_rol AND m.rolname = p_membru AND (a.admin_option OR NOT p_doar_admin)) THEN
                RETURN;
            END IF;
        END;
    END LOOP;
END
$f$;

-- A login of the program whose sessions the server does not count gets a
-- limit of its own: 10 at once, enough for a login that works on a few
-- workstations, so that no login, whatever client it uses, takes every
-- connection the server allows and keeps the others out (the
-- administrators among them). A limit set on the server stays. Another
-- database of the server may change the same login at the same moment (its
-- script, or its users window): the server then refuses the second change
-- of the login once the first is committed ("tuple concurrently updated"),
-- and the login is looked at again as the first left it.
CREATE OR REPLACE FUNCTION public.limita_sesiuni(p_rol text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    FOR incercare IN 1..5 LOOP
        BEGIN
            IF (SELECT r.rolconnlimit < 0 AND r.rolcanlogin AND NOT r.rolsuper FROM pg_roles r
                WHERE r.rolname = p_rol) THEN
                EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 10', p_rol);
            END IF;
            RETURN;
        EXCEPTION WHEN internal_error THEN
            IF SQLERRM <> 'tuple concurrently updated' OR incercare = 5 THEN
                RAISE;
            END IF;
        END;
    END LOOP;
END
$f$;

-- Makes the server's roles of this database what its rights table says of
-- a login: a user (his row, or the first administrator) is in its group of
-- users and in his work's group, as the program reads the row (an
-- administrator, or the first administrator, in the administrators' group,
-- a payroll clerk in the payroll's, a personnel clerk in the personnel's;
-- a guest, whatever else is ticked, and a user with nothing ticked in none
-- of them: they only read), has a limit of his sessions (limita_sesiuni),
-- and this database's sessions role is in him (it reads and ends his
-- sessions here: sesiunea); any other login is in none of them, whoever put
-- him there. What the login is in another database is that database's. Run
-- when a row changes (utilizatori_grupuri), by this script for every login
-- in this database's roles, and by ./run.sh for its first user. A role that
-- does not exist (a row typed ahead of its login) is left for later.
CREATE OR REPLACE FUNCTION public.grupuri_utilizator(p_rol text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    u record;
    g record;
    m record;
    rol CONSTANT oid := (SELECT r.oid FROM pg_roles r WHERE r.rolname = p_rol);
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    -- This database is an older release's being converted: it still gives
    -- the older versions' group something (the conversion takes it).
    conversie CONSTANT boolean := EXISTS (SELECT 1 FROM pg_shdepend s
                                          WHERE s.refclassid = 'pg_authid'::regclass
                                            AND s.refobjid = 'kelbo_clerks'::regrole
                                            AND s.dbid = (SELECT d.oid FROM pg_database d
                                                          WHERE d.datname = current_database()));
BEGIN
    IF rol IS NULL THEN
        RETURN;
    END IF;
    -- The first administrator told by name before his login was made (as
    -- ./run.sh makes its first user) is this role from now on.
    IF EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol IS NULL AND p.nume = p_rol) THEN
        UPDATE public.primul_administrator p SET rol = (SELECT r.oid FROM pg_roles r WHERE r.rolname = p_rol)
        WHERE p.rol IS NULL AND p.nume = p_rol;
    END IF;
    SELECT x.id IS NOT NULL OR EXISTS (SELECT 1 FROM public.primul_administrator p JOIN pg_roles r ON r.oid = p.rol
                                       WHERE r.rolname = p_rol) AS utilizator,
           coalesce(x.administrare, x.id IS NULL) AND NOT coalesce(x.guest, false) AS administrare,
           coalesce(x.salarizare, false) AND NOT coalesce(x.guest, false) AS salarizare,
           coalesce(x.personal, false) AND NOT coalesce(x.guest, false) AS personal
    INTO u
    FROM (SELECT 1) AS s LEFT JOIN public.utilizatori x ON x.nume = p_rol;
    -- A login of the program: never a superuser, a group, the program's own.
    u.utilizator := u.utilizator
                    AND (SELECT r.rolcanlogin AND NOT r.rolsuper FROM pg_roles r WHERE r.oid = rol)
                    AND p_rol !~ '^kelbo_(owner|role_admin(_dezarmat_[0-9]+)?|roluri|clerks)$'
                    AND p_rol !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$';
    IF u.utilizator THEN
        PERFORM public.limita_sesiuni(p_rol);
        -- The groups the older releases' databases share: kelbo_clerks (the
        -- oldest ones let its members in and count one without a row there
        -- as their administrator; the release after them opens its
        -- companies to it) and the oldest ones' work groups. This release
        -- gives nobody a place in them, and takes one from him only when no
        -- other database uses it for him: none that lets him in gives the
        -- group anything. This database's own conversion (while it still
        -- gives the older group something) does not count a database that
        -- lets in every member of that group: which of those he is a user
        -- of, if any, cannot be told.
        FOR m IN
            SELECT v.rolname AS grup, gr.rolname AS acordat_de
            FROM pg_auth_members a JOIN pg_roles v ON v.oid = a.roleid LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.member = rol AND v.rolname IN ('kelbo_clerks', 'kelbo_administrare', 'kelbo_salarizare',
                                                   'kelbo_personal')
              AND NOT EXISTS (
                  SELECT 1
                  FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) x
                  WHERE d.datname <> current_database() AND x.privilege_type = 'CONNECT' AND x.grantee <> 0
                    AND x.grantee <> public.grup_kelbo('utilizatori')::regrole AND pg_has_role(rol, x.grantee, 'MEMBER')
                    AND NOT (conversie AND x.grantee = 'kelbo_clerks'::regrole)
                    AND EXISTS (SELECT 1 FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass
                                AND s.dbid = d.oid AND s.refobjid = v.oid))
            ORDER BY v.rolname = 'kelbo_clerks'
        LOOP
            PERFORM public.scoate_din_rol(m.grup, p_rol, m.acordat_de);
        END LOOP;
        IF NOT EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = rol AND a.member = sesiuni::regrole) THEN
            EXECUTE format('GRANT %I TO %I', p_rol, sesiuni);
        END IF;
    ELSE
        FOR m IN
            SELECT gr.rolname AS acordat_de
            FROM pg_auth_members a LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.roleid = rol AND a.member = sesiuni::regrole
        LOOP
            PERFORM public.scoate_din_rol(p_rol, sesiuni, m.acordat_de);
        END LOOP;
    END IF;
    FOR g IN SELECT * FROM (VALUES (public.grup_kelbo('utilizatori'), true),
                                   (public.grup_kelbo('administrare'), u.administrare),
                                   (public.grup_kelbo('salarizare'), u.salarizare),
                                   (public.grup_kelbo('personal'), u.personal)) AS v(grup, drept)
    LOOP
        IF g.drept AND u.utilizator THEN
            IF NOT EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = g.grup::regrole AND a.member = rol) THEN
                EXECUTE format('GRANT %I TO %I', g.grup, p_rol);
            END IF;
        ELSE
            FOR m IN
                SELECT gr.rolname AS acordat_de
                FROM pg_auth_members a LEFT JOIN pg_roles gr ON gr.oid = a.grantor
                WHERE a.roleid = g.grup::regrole AND a.member = rol
            LOOP
                PERFORM public.scoate_din_rol(g.grup, p_rol, m.acordat_de);
            END LOOP;
        END IF;
    END LOOP;
END
$f$;

-- What each work may change in a company's tables, as the program's rights
-- give it (shell/Drepturi.cpp). Everybody reads; the administrators change
-- every row. The personnel clerk keeps the person's records and the
-- personnel catalogues, and of the payroll only what a new employee brings
-- (his month row, keys only: the amounts start at their defaults, 0) and
-- what the money rights window edits (the salary base of the month, his
-- allowance lines, accounts and note shares); he removes an employee only
-- through sterge_salariat, and zeroes a transferred employee's month through
-- transfer_salariat_sume. The payroll clerk keeps the payroll and of the
-- person's record only what the fiscal sheets write. Nobody empties a table
-- (TRUNCATE) or writes the catalogues that only the administrators' repairs
-- reset; what empties or changes a whole company runs through the functions
-- that check the administrators' right. Every right of the three works is
-- revoked first (column rights too), so that the grants are exactly these.
-- On the program's tables and sequences only (relatii_firma): what else
-- stands in the schema the server's administrator made, and its rights are
-- his. Run with the owner's rights (this script, firma_noua, pas_firma).
-- `p_relatii`: only the program's tables and sequences of those names (the
-- public schema's script gives again only the rights that are not what
-- they must be); null: all of them.
CREATE OR REPLACE FUNCTION public.drepturi_firma(p_schema text, p_relatii text[]) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    t record;
    -- The columns a money-rights save writes in the month row.
    drepturi_banesti CONSTANT text := 'tarifar, pensiiocupationale, baza2009, participarelaprofit, prima8, bazaplora, '
                                      'bazacumul, valoarecuponpensie';
    -- The amounts the payroll puts on a person's bank accounts.
    sume_conturi CONSTANT text := 'sumalichidare, sumaavans, sumaprima, sumasal13, sumastimulent, avansco, suma_pl, '
                                  'suma_master, suma_cercetare, suma_modul, suma_cursuri, suma_cumul, suma_venituri';
    -- What each work writes in a table, as the privileges of a GRANT ('' for
    -- none). A table not listed is the payroll's (INSERT, UPDATE, DELETE)
    -- and not the personnel clerk's.
    tot CONSTANT text := 'INSERT, UPDATE, DELETE';
    -- This database's groups: its users, who read, and the works.
    g_utilizatori CONSTANT text := quote_ident(public.grup_kelbo('utilizatori'));
    g_administrare CONSTANT text := quote_ident(public.grup_kelbo('administrare'));
    g_salarizare CONSTANT text := quote_ident(public.grup_kelbo('salarizare'));
    g_personal CONSTANT text := quote_ident(public.grup_kelbo('personal'));
    -- The program's sequences of the company, as a list SQL takes.
    secvente text;
BEGIN
    IF coalesce(p_schema, '') !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Numele schemei firmei nu este valid: "%"', p_schema USING ERRCODE = 'invalid_schema_name';
    END IF;
    -- Whatever anybody but this database's groups was given on a table or
    -- a sequence (everybody, a login, a role a hand on the server made, the
    -- groups of another database or of an older version; by a default
    -- privilege, by hand or passed on) goes, with what it passed on.
    FOR t IN
        SELECT c.oid::regclass AS nume, c.relkind,
               string_agg(DISTINCT CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, ', ') AS altii
        FROM pg_class c
        CROSS JOIN LATERAL (SELECT x.grantee FROM aclexplode(c.relacl) x
                            UNION SELECT x.grantee FROM pg_attribute a CROSS JOIN LATERAL aclexplode(a.attacl) x
                            WHERE a.attrelid = c.oid AND a.attnum > 0 AND a.attacl IS NOT NULL) g
        LEFT JOIN pg_roles r ON r.oid = g.grantee
        WHERE c.oid = ANY (ARRAY(SELECT p.relatie FROM public.relatii_firma(p_schema) p
                                 WHERE p_relatii IS NULL OR p.nume = ANY (p_relatii)))
          AND g.grantee <> c.relowner
          AND (g.grantee = 0 OR r.rolname NOT IN (public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'),
                                                   public.grup_kelbo('salarizare'), public.grup_kelbo('personal')))
        GROUP BY c.oid, c.relkind
    LOOP
        EXECUTE format('REVOKE ALL ON %s %s FROM %s CASCADE', CASE t.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END,
                       t.nume, t.altii);
    END LOOP;
    -- Every right on the tables and on their columns, then the works' own:
    -- each statement on every table it is the same for (a work's rights of
    -- columns, on their table alone), so that a company's rights are given
    -- by a few statements, not by some for each table.
    FOR t IN
        WITH tab AS (
        SELECT c.relname, coalesce(d.personal, '') AS personal, coalesce(d.salarizare, tot) AS salarizare
        FROM pg_class c
        LEFT JOIN (VALUES
            -- The person's records and the personnel catalogues.
            ('personal', 'INSERT, UPDATE', 'UPDATE (tipvenitff2)'),
            ('personal_decizii', tot, ''), ('personal_acte_aditionale', tot, ''), ('studii', tot, ''),
            ('evaluari', tot, ''), ('perseval', tot, ''), ('evaluaricriterii', tot, ''), ('criterii', tot, ''),
            ('personal_recrutat', tot, ''), ('cetatenii', tot, ''), ('nationalitate', tot, ''),
            ('tip_act_identitate', tot, ''), ('temeiuri_legale', tot, ''), ('sectii', tot, ''), ('sporuri', tot, ''),
            ('bazesporuri', tot, ''), ('bazelasporuri', tot, ''), ('coasigurati', tot, ''), ('obligatii', tot, ''),
            -- The transfers list writes the month's totals of the deductions;
            -- the personnel clerk keeps the rest of a deduction, not its key.
            ('retineri', (SELECT 'INSERT (' || l || '), UPDATE (' || l || '), DELETE'
                          FROM (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) AS l
                                FROM pg_attribute a
                                WHERE a.attrelid = to_regclass(quote_ident(p_schema) || '.retineri') AND a.attnum > 0
                                  AND NOT a.attisdropped AND a.attname NOT IN ('id', 'total')) c),
             'UPDATE (total)'),
            -- A new employee's month row and calculation bases; the money rights.
            ('salarizare', format('INSERT (idpers, luna, anul, profesorconsultant), UPDATE (%s)', drepturi_banesti),
             'INSERT, UPDATE'),
            ('bazacalcul', 'INSERT (idpers)', 'INSERT, UPDATE'),
            ('persoanesporuri', tot, 'UPDATE'),
            ('conturilabanci', 'INSERT (idpers, luna, anul, idbanca, simbol, nr_cont), '
                               'UPDATE (idpers, luna, anul, idbanca, simbol, nr_cont), DELETE',
             format('UPDATE (%s), DELETE', sume_conturi)),
            ('persoane_note', tot, 'DELETE'),
            -- A new section's accounting-note lines.
            ('note_cont', 'INSERT', tot),
            -- Catalogues both works add to.
            ('categorii', tot, tot), ('compartimente', tot, tot), ('formatii', tot, tot), ('posturi', tot, tot),
            ('centre_cost', tot, tot), ('functii', tot, tot), ('trepte_ierarhice', tot, tot), ('judete', tot, tot),
            ('localitati', tot, tot), ('tari', tot, tot), ('banci', tot, tot), ('casesanatate', tot, tot),
            ('punctelucru', tot, tot), ('responsabili', tot, tot), ('statii', tot, tot), ('conturi', tot, tot),
            -- Put back in place only by the administrators' repairs.
            ('causale', '', ''), ('corespondente', '', ''),
            -- The rows a key refused, set aside (db/chei_firma.sql): the
            -- administrators take them back; every user reads them, as every
            -- table, so that anyone's backup holds them.
            ('randuri_deoparte', '', '')) AS d(tabel, personal, salarizare) ON d.tabel = c.relname
        WHERE c.oid = ANY (ARRAY(SELECT p.relatie FROM public.relatii_firma(p_schema) p
                                 WHERE p.fel = 'r' AND (p_relatii IS NULL OR p.nume = ANY (p_relatii))))),
        toate AS (SELECT string_agg(format('%I.%I', p_schema, x.relname), ', ' ORDER BY x.relname) AS pe FROM tab x)
        SELECT 1 AS ordine, format('REVOKE ALL ON %s FROM %s, %s, %s, %s', x.pe, g_utilizatori, g_administrare,
                                   g_salarizare, g_personal) AS sql FROM toate x WHERE x.pe IS NOT NULL
        UNION ALL
        SELECT 2, format('GRANT SELECT ON %s TO %s', x.pe, g_utilizatori) FROM toate x WHERE x.pe IS NOT NULL
        UNION ALL
        SELECT 3, format('GRANT %s ON %s TO %s', tot, x.pe, g_administrare) FROM toate x WHERE x.pe IS NOT NULL
        UNION ALL
        SELECT 4, format('GRANT %s ON %s TO %s', x.personal,
                         string_agg(format('%I.%I', p_schema, x.relname), ', ' ORDER BY x.relname), g_personal)
        FROM tab x WHERE x.personal <> '' GROUP BY x.personal, CASE WHEN x.personal LIKE '%(%' THEN x.relname END
        UNION ALL
        SELECT 5, format('GRANT %s ON %s TO %s', x.salarizare,
                         string_agg(format('%I.%I', p_schema, x.relname), ', ' ORDER BY x.relname), g_salarizare)
        FROM tab x WHERE x.salarizare <> '' GROUP BY x.salarizare, CASE WHEN x.salarizare LIKE '%(%' THEN x.relname END
        ORDER BY 1
    LOOP
        EXECUTE t.sql;
    END LOOP;
    -- The program's sequences.
    secvente := (SELECT string_agg(p.relatie::text, ', ') FROM public.relatii_firma(p_schema) p
                 WHERE p.fel = 'S' AND (p_relatii IS NULL OR p.nume = ANY (p_relatii)));
    IF secvente IS NOT NULL THEN
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM %s, %s, %s, %s', secvente, g_utilizatori, g_administrare,
                       g_salarizare, g_personal);
        EXECUTE format('GRANT SELECT ON SEQUENCE %s TO %s', secvente, g_utilizatori);
        EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO %s, %s, %s', secvente, g_administrare, g_salarizare,
                       g_personal);
    END IF;
END
$f$;

-- On all of the company's (the owner's functions that make or change a
-- company: firma_noua, pas_firma).
CREATE OR REPLACE FUNCTION public.drepturi_firma(p_schema text) RETURNS void
    LANGUAGE sql
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT public.drepturi_firma(p_schema, NULL)
$f$;

-- The first administrator the script is told of: ./run.sh names the
-- program's first user, whom it makes without a row; the server's
-- administrator names him with the setting kelbo.administrator. Whoever was
-- recorded before him is taken out below, unless a row names him.
DO $$
DECLARE
    primul CONSTANT text := nullif(current_setting('kelbo.administrator', true), '');
    o record;
BEGIN
    -- Told again the name he was told by, he stays the role he was: a
    -- login made under that name after his was dropped is somebody else.
    IF primul IS NOT NULL AND primul IS DISTINCT FROM (SELECT p.nume FROM public.primul_administrator p) THEN
        INSERT INTO public.primul_administrator AS p (nume, rol)
        VALUES (primul, (SELECT r.oid FROM pg_roles r WHERE r.rolname = primul))
        ON CONFLICT (unic) DO UPDATE SET nume = excluded.nume, rol = excluded.rol;
    END IF;
    -- His role dropped, nobody is him: the server's administrator is told,
    -- and what lets in a login made since under his name, if it is a user;
    -- and, when a login of that name is another database's user now (its
    -- users window made him), which databases let that one in: the
    -- statement would make him an administrator here.
    FOR o IN
        SELECT p.nume,
               (SELECT string_agg(DISTINCT d.datname, ', ' ORDER BY d.datname)
                FROM pg_roles r CROSS JOIN pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) x
                WHERE r.rolname = p.nume AND r.rolcanlogin AND NOT r.rolsuper AND d.datname <> current_database()
                  AND x.privilege_type = 'CONNECT' AND x.grantee <> 0
                  AND pg_has_role(r.oid, x.grantee, 'MEMBER')) AS alte
        FROM public.primul_administrator p
        WHERE p.rol IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = p.rol)
          AND NOT EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = p.nume)
    LOOP
        RAISE WARNING '%', format('Primul administrator al bazei de date %s, utilizatorul %s, nu mai exista: un '
                                  'utilizator facut dupa el cu acelasi nume nu este primul ei administrator si nu intra '
                                  'in ea.', current_database(), o.nume)
                           || CASE WHEN o.alte IS NOT NULL
                                   THEN format(' Pe server exista acum un utilizator %s, facut de fereastra de '
                                               'utilizatori a altei baze de date a programului (il lasa sa intre: %s), '
                                               'care nu este el: instructiunea de mai jos l-ar face pe acesta '
                                               'administrator al bazei de date %s.', o.nume, o.alte, current_database())
                                   ELSE '' END
                           || format(' Daca este un utilizator al ei, il lasa sa intre, ca administrator, instructiunea: '
                                     'INSERT INTO public.utilizatori (nume, administrare) VALUES (%L, true); rulata in '
                                     'ea de administratorul serverului.', o.nume);
    END LOOP;
END
$$;

-- The users of the program on the server, and what they may do there.
--
-- Every user is a login role. In each of the program's databases he is a
-- user of (its rights table names him, or he is its first administrator),
-- he is in that database's group of users (the only ones it lets in; they
-- read its data) and in its group of his work, which writes what the work
-- writes there; he is in no other group and in no other login, and his
-- sessions take on no other role; only the sessions roles of his databases
-- are in him. This release puts nobody in kelbo_clerks, the group of all
-- users that the databases of the older versions let in (and count as their
-- administrators when they have no row there), nor in their work groups:
-- no login of this version gets into such a database. What an older
-- release gave a login its databases still use is his as long as one of
-- them uses it (grupuri_utilizator): a user of an older database that this
-- one adds keeps getting into his own, where its rules hold for him until
-- it is converted.
-- The schemas, tables, sequences and functions of the public schema and of
-- the companies belong to the database's own owner (grup_kelbo('proprietar')),
-- a role that nobody logs in as or belongs to and that owns nothing in
-- another database, so that no user can add a trigger, replace a function
-- or drop a schema, nothing a user makes runs in another user's session,
-- and what runs with the owner's rights reaches no other database. What
-- needs more runs through the functions below, which run with their
-- owner's rights, have fixed bodies and a fixed search path, take no name
-- a caller chooses but a company of the list, and check in utilizatori
-- what the session's user may do: a new company, its upgrade steps and
-- calculation functions, its deletion and the sequences after a restore
-- (owned by the owner), and the users (owned by kelbo_roluri, the one
-- role that may create roles, this release's alone: every function its
-- functions call is its own or the server's, so no database's owner
-- changes what runs with its rights; the role manager the older releases
-- share, kelbo_role_admin, runs their functions, which call their shared
-- owner's: disarmed, it takes a name of its own, so that an older script
-- run again arms a new one, which runs no other database's users window).
-- No user may put a function of theirs in a
-- trigger of his own (a trigger runs its function without asking). No role
-- of the program holds a power of the server's (the predefined roles that
-- read or end every session, read every file or table): the sessions role
-- of a database reads and ends the sessions of its users only, being in
-- each of them, and only through sesiunea and termina_sesiune. The rights
-- table belongs to the superuser who runs this script; users only read it.
--
-- A database of an older version is converted here, each time to the same
-- end: its objects go to its owner, its users become plain logins of its
-- groups (no superuser, no CREATEROLE, no admin option, no older group
-- another older database does not use for them, no other login either way,
-- no role their sessions take on), and what users
-- could have planted while they owned the objects (triggers, rules,
-- policies, functions running with their owner's rights or standing in for
-- the server's own) is removed or disarmed. Only this database's users are
-- touched: what a login is in another database of the server is that
-- database's. A login in this database's roles whom its rights table does
-- not name and who is not its first administrator is taken out of them,
-- whoever put him there; the conversion of an older database lets in no
-- member of the older versions' group that it does not name (whose
-- database he is cannot be told). The script names each of them, and the
-- statement that lets him in.
-- The roles the older releases share, by their OIDs, as the block below
-- finds them (the conversion's default privileges ask for them).
CREATE TEMPORARY TABLE roluri_comune (rol oid PRIMARY KEY) ON COMMIT DROP;
DO $$
DECLARE
    grup CONSTANT text := 'kelbo_clerks';
    roluri CONSTANT text := 'kelbo_roluri';
    proprietar CONSTANT text := public.grup_kelbo('proprietar');
    sesiuni CONSTANT text := public.grup_kelbo('sesiuni');
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    -- The roles the older releases' databases share, by their OIDs (read
    -- below, once the catalogues are this script's alone): the owner of
    -- them all, kelbo_owner, and their role manager, which their scripts
    -- make and arm under the name kelbo_role_admin; one this release
    -- disarmed bears a name of this release's own, made of its OID, which
    -- no older script knows.
    comune oid[];
    -- The work the program's rights give here: the administrators', the
    -- payroll clerks' and the personnel clerks'. A guest, or a user with no
    -- right ticked, is in none of them and only reads.
    lucru CONSTANT text[] := ARRAY[public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'),
                                   public.grup_kelbo('personal')];
    primul CONSTANT oid := (SELECT p.rol FROM public.primul_administrator p);
    pg16 CONSTANT boolean := current_setting('server_version_num')::integer >= 160000;
    -- The logins this database does not count among its users, to be told.
    afara text[] := '{}';
    -- The server's roles the shared owner of the previous release had.
    luate text[];
    -- The shared role managers that could make and change roles as this
    -- run began (an older script armed them).
    creatori oid[];
    -- The program's logins taken out of the server's predefined roles.
    puteri text[] := '{}';
    o record;
    apartenenta record;
BEGIN
    -- The server's roles and databases are every database's: the scripts of
    -- two databases change them one at a time (the catalogues are the
    -- server's, so is their lock), each seeing what the other left.
    LOCK TABLE pg_catalog.pg_authid, pg_catalog.pg_auth_members, pg_catalog.pg_database
        IN SHARE UPDATE EXCLUSIVE MODE;
    -- The roles, none of which logs in; only kelbo_roluri, the role manager
    -- of this release alone, creates roles. kelbo_clerks stays for the older
    -- databases, whose rights name it.
    FOR o IN SELECT v.nume, v.creeaza FROM (VALUES (grup, false), (roluri, true), (proprietar, false), (sesiuni, false),
                                                   (utilizatori, false)) AS v(nume, creeaza)
             UNION ALL SELECT l, false FROM unnest(lucru) AS l
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = o.nume) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I NOLOGIN', o.nume);
            EXCEPTION WHEN duplicate_object THEN
                NULL;  -- made meanwhile by another session
            END;
        END IF;
        IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = o.nume
                   AND (rolcanlogin OR rolsuper OR rolcreatedb OR rolreplication OR rolbypassrls OR NOT rolinherit
                        OR rolcreaterole IS DISTINCT FROM o.creeaza)) THEN
            EXECUTE format('ALTER ROLE %I NOLOGIN NOSUPERUSER NOCREATEDB NOREPLICATION NOBYPASSRLS INHERIT %s', o.nume,
                           CASE WHEN o.creeaza THEN 'CREATEROLE' ELSE 'NOCREATEROLE' END);
        END IF;
    END LOOP;
    -- The roles the older releases share keep no power: their role manager
    -- makes and changes no role (its functions in an older database run
    -- code that database's shared owner may change, and so any of its
    -- logins), and neither takes on what a role it is in may do (the
    -- shared owner of two older releases was given the server's
    -- predefined roles; their scripts, run again, give them back, but set
    -- no owner they find to inherit again).
    comune := ARRAY(SELECT r.oid FROM pg_roles r
                    WHERE r.rolname IN ('kelbo_owner', 'kelbo_role_admin')
                       OR r.rolname = 'kelbo_role_admin_dezarmat_' || r.oid::text);
    creatori := ARRAY(SELECT r.oid FROM pg_roles r WHERE r.oid = ANY (comune) AND r.rolcreaterole);
    FOR o IN
        SELECT r.rolname FROM pg_roles r
        WHERE r.oid = ANY (comune)
          AND (r.rolcanlogin OR r.rolsuper OR r.rolcreatedb OR r.rolcreaterole OR r.rolreplication OR r.rolbypassrls
               OR r.rolinherit)
    LOOP
        EXECUTE format('ALTER ROLE %I NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS NOINHERIT',
                       o.rolname);
    END LOOP;
    -- Disarmed, the role manager is no longer the role an older script
    -- arms: it takes a name of this release's own, made of its OID. An
    -- older script run again then makes a role manager of that name anew,
    -- which owns that database's users window and nothing of any other:
    -- what another older database's users window runs as stays disarmed.
    -- (The shared owner keeps its name: an older script gives an owner it
    -- finds no attribute, and one it made anew would take on the server's
    -- roles that script gives it, and every older database's objects that
    -- script moves to it; nor would the older databases' functions that
    -- ask for it by name know it.)
    FOR o IN SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_role_admin'
    LOOP
        BEGIN
            EXECUTE format('ALTER ROLE kelbo_role_admin RENAME TO %I', 'kelbo_role_admin_dezarmat_' || o.oid::text);
        EXCEPTION WHEN duplicate_object THEN
            -- A role of that name that the program did not make (only one
            -- that may make roles could): the role manager stays disarmed
            -- under the older releases' name, and the server's
            -- administrator is told.
            RAISE WARNING '%', format('Rolul kelbo_role_admin, care nu mai creeaza si nu mai modifica roluri, nu a '
                                      'putut primi numele %s: pe server exista deja un rol cu acest nume, pe care nu '
                                      'l-a facut programul. Pana cand administratorul serverului il sterge, scriptul '
                                      'unei versiuni anterioare a programului, rulat din nou, ii da inapoi aceasta '
                                      'putere.', 'kelbo_role_admin_dezarmat_' || o.oid::text);
        END;
    END LOOP;
    -- The conversion below finds them by these OIDs.
    INSERT INTO pg_temp.roluri_comune (rol) SELECT unnest(comune);

    -- Nobody belongs to the owner, to the sessions role or to the role
    -- manager (this release's, or one the older releases share); the
    -- groups (this database's, and those the older databases share), the
    -- owner and the owner the older databases shared belong to nothing,
    -- the sessions role to logins only (this
    -- database's users: grupuri_utilizator), and only logins belong to this
    -- database's groups (the role manager aside, which administers them
    -- since 16). No role of the program, another database's too, holds a
    -- power of the server's, which would reach every database: none is in
    -- a predefined role (which reads or ends every session, reads or writes
    -- every table or file, or runs programs); since 16 the administrators
    -- use the connections the server keeps for them (reserved_connections),
    -- whoever else fills the rest. The previous release gave the owner its
    -- databases shared, kelbo_owner, pg_read_all_stats and
    -- pg_signal_backend, to name and end who holds a company: through that
    -- owner a login of such a database could read the statements of every
    -- database's sessions and end them; each of its databases is told
    -- below what it loses until its own script runs.
    luate := ARRAY(SELECT g.rolname::text FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                   WHERE a.member = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_owner')
                     AND g.rolname IN ('pg_read_all_stats', 'pg_signal_backend')
                   ORDER BY 1);
    FOR o IN
        SELECT g.rolname AS rol, mb.rolname AS membru, gr.rolname AS acordat_de
        FROM pg_auth_members a
        JOIN pg_roles g ON g.oid = a.roleid
        JOIN pg_roles mb ON mb.oid = a.member
        LEFT JOIN pg_roles gr ON gr.oid = a.grantor
        WHERE (g.rolname IN (proprietar, sesiuni, roluri) OR g.oid = ANY (comune)
               OR mb.rolname IN (grup, proprietar, utilizatori, 'kelbo_administrare', 'kelbo_salarizare',
                                 'kelbo_personal')
               OR mb.oid = ANY (comune)
               OR mb.rolname = ANY (lucru) OR (mb.rolname = sesiuni AND (NOT g.rolcanlogin OR g.rolsuper))
               OR ((g.rolname = utilizatori OR g.rolname = ANY (lucru)) AND NOT mb.rolcanlogin AND mb.rolname <> roluri)
               OR (g.oid < 16384 AND g.rolname ~ '^pg_' AND NOT mb.rolcanlogin
                   AND (mb.rolname = roluri
                        OR mb.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$')))
          AND NOT (g.rolname = 'pg_use_reserved_connections' AND mb.rolname ~ '^kelbo_.+_administrare$')
        ORDER BY 1, 2
    LOOP
        PERFORM public.scoate_din_rol(o.rol, o.membru, o.acordat_de);
    END LOOP;
    -- Since 16 the role manager adds a role to the groups only with their
    -- admin option (and takes one out of the older releases' groups only
    -- with theirs), and drops only the roles it may administer; it takes
    -- none of their rights.
    IF pg16 THEN
        FOR o IN SELECT v.nume FROM unnest(ARRAY[grup, utilizatori] || lucru) AS v(nume)
                 UNION ALL SELECT r.rolname FROM pg_roles r
                           WHERE r.rolname IN ('kelbo_administrare', 'kelbo_salarizare', 'kelbo_personal')
        LOOP
            EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION, INHERIT FALSE, SET FALSE', o.nume, roluri);
        END LOOP;
        IF NOT pg_has_role(lucru[1], 'pg_use_reserved_connections', 'MEMBER') THEN
            EXECUTE format('GRANT pg_use_reserved_connections TO %I', lucru[1]);
        END IF;
    END IF;

    -- No login of the program (of this database or of another, of this
    -- release or an older one) is in a predefined role of the server, which
    -- the program never gives: whoever put him there, he is taken out, and
    -- named below.
    FOR o IN
        SELECT DISTINCT r.rolname AS membru, g.rolname AS rol, gr.rolname AS acordat_de
        FROM pg_roles r
        JOIN pg_auth_members a ON a.member = r.oid
        JOIN pg_roles g ON g.oid = a.roleid
        LEFT JOIN pg_roles gr ON gr.oid = a.grantor
        WHERE r.rolcanlogin AND NOT r.rolsuper AND g.oid < 16384 AND g.rolname ~ '^pg_'
          AND EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles h ON h.oid = b.roleid
                      WHERE b.member = r.oid
                        AND (h.rolname = grup
                             OR h.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal)$'))
        ORDER BY 1, 2
    LOOP
        PERFORM public.scoate_din_rol(o.rol, o.membru, o.acordat_de);
        puteri := puteri || format('%s (%s)', o.membru, o.rol);
    END LOOP;
    IF cardinality(puteri) > 0 THEN
        RAISE WARNING '%', format('Utilizatorii programului %s erau in rolurile serverului scrise langa numele lor, pe '
                                  'care programul nu le da (citesc sau scriu orice fisier sau tabela, ruleaza '
                                  'programe, citesc sau inchid sesiunile oricui): au fost scosi din ele.',
                                  array_to_string(puteri, ', '));
    END IF;
    -- Every login that is in this database's roles (a group of it, or the
    -- sessions role in him) or that this database counts among its users
    -- (its rights table names him, the older versions made him a
    -- superuser; its first administrator): its users are made plain logins
    -- of their groups, the rest are taken out.
    FOR o IN
        SELECT r.oid, r.rolname, r.rolsuper, r.rolcreaterole, r.rolcreatedb, r.rolreplication, r.rolbypassrls,
               EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
               OR coalesce(r.oid = primul AND NOT r.rolsuper, false) AS al_bazei
        FROM pg_roles r
        WHERE r.rolcanlogin AND r.oid <> 10 AND r.rolname <> current_user
          AND r.rolname NOT IN (grup, roluri, proprietar, sesiuni, utilizatori) AND r.rolname <> ALL (lucru)
          -- Another database's roles, or an older version's, are never its users.
          AND r.rolname !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$'
          AND r.rolname !~ '^kelbo_(owner|administrare|salarizare|personal)$'
          AND (EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                       WHERE a.member = r.oid AND (g.rolname = utilizatori OR g.rolname = ANY (lucru)))
               OR EXISTS (SELECT 1 FROM pg_auth_members a WHERE a.roleid = r.oid AND a.member = sesiuni::regrole)
               OR EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
               OR (r.oid = primul AND NOT r.rolsuper))
        ORDER BY r.rolname
    LOOP
        IF NOT o.al_bazei THEN
            -- Out of this database's roles; the rest of him is another
            -- database's.
            PERFORM public.grupuri_utilizator(o.rolname);
            afara := afara || o.rolname::text;
            CONTINUE;
        END IF;
        IF o.rolsuper OR o.rolcreaterole OR o.rolcreatedb OR o.rolreplication OR o.rolbypassrls THEN
            EXECUTE format('ALTER ROLE %I NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS', o.rolname);
        END IF;
        -- In no role but this database's groups (grupuri_utilizator gives
        -- those his rights give), another database's groups and the groups
        -- the older releases' databases share (grupuri_utilizator keeps him
        -- there while one of them uses them for him), none with its admin
        -- option: not in the server's predefined roles (files, programs,
        -- all data), a login (whose rights, or the superuser's, he would
        -- take) or a group a hand made.
        FOR apartenenta IN
            SELECT g.rolname AS rol, a.admin_option,
                   (g.rolname = utilizatori OR g.rolname = ANY (lucru)
                    OR g.rolname IN (grup, 'kelbo_administrare', 'kelbo_salarizare', 'kelbo_personal')
                    OR (g.rolname ~ '^kelbo_.+_(utilizatori|administrare|salarizare|personal)$'
                        AND NOT g.rolcanlogin AND NOT g.rolsuper
                        AND NOT EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles h ON h.oid = b.roleid
                                        WHERE b.member = g.oid AND h.rolname <> 'pg_use_reserved_connections'))) AS ramane,
                   gr.rolname AS acordat_de
            FROM pg_auth_members a
            JOIN pg_roles g ON g.oid = a.roleid
            LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.member = o.oid
        LOOP
            IF NOT apartenenta.ramane THEN
                PERFORM public.scoate_din_rol(apartenenta.rol, o.rolname, apartenenta.acordat_de);
            ELSIF apartenenta.admin_option THEN
                PERFORM public.scoate_din_rol(apartenenta.rol, o.rolname, apartenenta.acordat_de, true);
            END IF;
        END LOOP;
        -- Nobody is in him (and so acts with his rights) but the role
        -- manager and the sessions roles of the program's databases, which
        -- act with them on his sessions only.
        FOR apartenenta IN
            SELECT mb.rolname AS membru, gr.rolname AS acordat_de
            FROM pg_auth_members a
            JOIN pg_roles mb ON mb.oid = a.member
            LEFT JOIN pg_roles gr ON gr.oid = a.grantor
            WHERE a.roleid = o.oid AND mb.rolname <> roluri
              AND NOT (mb.rolname ~ '^kelbo_.+_sesiuni$' AND NOT mb.rolcanlogin AND NOT mb.rolsuper
                       AND NOT EXISTS (SELECT 1 FROM pg_auth_members b WHERE b.roleid = mb.oid))
        LOOP
            PERFORM public.scoate_din_rol(o.rolname, apartenenta.membru, apartenenta.acordat_de);
        END LOOP;
        -- His sessions start as himself, in every database of the server.
        FOR apartenenta IN
            SELECT d.datname, c.nume
            FROM pg_db_role_setting s
            CROSS JOIN LATERAL unnest(s.setconfig) AS x(setare)
            CROSS JOIN LATERAL (SELECT split_part(x.setare, '=', 1) AS nume) c
            LEFT JOIN pg_database d ON d.oid = s.setdatabase
            WHERE s.setrole = o.oid AND c.nume IN ('role', 'session_authorization')
        LOOP
            EXECUTE format('ALTER ROLE %I %s RESET %s', o.rolname,
                           CASE WHEN apartenenta.datname IS NOT NULL THEN format('IN DATABASE %I', apartenenta.datname)
                                ELSE '' END, apartenenta.nume);
        END LOOP;
        IF pg16 THEN
            EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION, INHERIT FALSE, SET FALSE', o.rolname, roluri);
        END IF;
        -- Let in here, and in his work's group here.
        PERFORM public.grupuri_utilizator(o.rolname);
    END LOOP;
    -- Every login of the program on the server, another database's too
    -- (of this version or an older one), has a limit of its sessions.
    FOR o IN
        SELECT DISTINCT r.rolname FROM pg_roles r
        JOIN pg_auth_members a ON a.member = r.oid JOIN pg_roles g ON g.oid = a.roleid
        WHERE r.rolcanlogin AND NOT r.rolsuper AND r.rolconnlimit < 0
          AND (g.rolname = grup OR g.rolname ~ '^kelbo_.+_utilizatori$')
    LOOP
        PERFORM public.limita_sesiuni(o.rolname);
    END LOOP;
    -- The first conversion of a database of an older version: the older
    -- versions' group's members it does not name (in no database of this
    -- version either) may be its users (its first administrator, whom its
    -- ./run.sh made without a row) or another older database's, which
    -- cannot be told here; none is let in.
    IF coalesce(current_setting('kelbo.prima_conversie', true), '') = 'da' THEN
        afara := afara || ARRAY(
            SELECT r.rolname::text
            FROM pg_roles r
            JOIN pg_auth_members a ON a.member = r.oid AND a.roleid = grup::regrole
            WHERE r.rolcanlogin AND NOT r.rolsuper AND r.rolname::text <> ALL (afara)
              AND NOT EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = r.rolname::text)
              AND r.oid IS DISTINCT FROM primul
              AND NOT EXISTS (SELECT 1 FROM pg_auth_members b JOIN pg_roles g ON g.oid = b.roleid
                              WHERE b.member = r.oid AND g.rolname ~ '^kelbo_.+_utilizatori$')
            ORDER BY r.rolname);
    END IF;
    -- The superuser who runs the script is told each of them, and what lets
    -- him in if he is a user of this database.
    FOR o IN SELECT x.nume FROM unnest(afara) AS x(nume) ORDER BY x.nume
    LOOP
        RAISE WARNING '%', format('Utilizatorul %s nu are rand in tabela utilizatori a bazei de date %s si nu este '
                                  'primul ei administrator: nu intra in ea. Daca este un utilizator al ei, il lasa sa '
                                  'intre, ca administrator, instructiunea: INSERT INTO public.utilizatori (nume, '
                                  'administrare) VALUES (%L, true); rulata in ea de administratorul serverului.',
                                  o.nume, current_database(), o.nume);
    END LOOP;
    -- The databases of the previous release: their objects are the shared
    -- owner's and their doors are their own groups'.
    FOR o IN
        SELECT d.datname
        FROM pg_database d
        WHERE cardinality(luate) > 0 AND d.datname <> current_database()
          AND EXISTS (SELECT 1 FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass AND s.dbid = d.oid
                      AND s.deptype = 'o' AND s.classid IN ('pg_class'::regclass, 'pg_proc'::regclass)
                      AND s.refobjid = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'kelbo_owner'))
          AND EXISTS (SELECT 1 FROM aclexplode(d.datacl) x JOIN pg_roles r ON r.oid = x.grantee
                      WHERE x.privilege_type = 'CONNECT' AND r.rolname ~ '^kelbo_.+_utilizatori$')
        ORDER BY d.datname
    LOOP
        RAISE WARNING '%', format('Baza de date %s, a versiunii anterioare a programului, nu mai spune '
                                  'administratorilor ei pe ce calculator si de cand tine cineva o firma si nu mai '
                                  'inchide sesiunile celor care o tin, pana cand ruleaza in ea scriptul public.sql al '
                                  'acestei versiuni: rolul kelbo_owner, prin care orice utilizator al ei putea citi '
                                  'instructiunile si inchide sesiunile oricarei baze de date a serverului, nu mai are '
                                  'rolurile serverului %s.', o.datname, array_to_string(luate, ', '));
    END LOOP;
    -- The databases of the older releases whose users window a shared role
    -- manager armed until now ran: it adds, changes and removes no user
    -- any more, and bears its new name.
    FOR o IN
        SELECT d.datname, string_agg(DISTINCT r.rolname, ', ') AS rol
        FROM pg_database d
        JOIN pg_shdepend s ON s.dbid = d.oid AND s.refclassid = 'pg_authid'::regclass AND s.deptype = 'o'
                              AND s.classid = 'pg_proc'::regclass
        JOIN pg_roles r ON r.oid = s.refobjid
        WHERE d.datname <> current_database() AND r.oid = ANY (creatori)
        GROUP BY d.datname
        ORDER BY d.datname
    LOOP
        RAISE WARNING '%', format('Baza de date %s, a unei versiuni anterioare a programului, nu mai adauga, nu mai '
                                  'modifica si nu mai sterge utilizatori din fereastra ei de utilizatori, pana cand '
                                  'ruleaza in ea scriptul public.sql al acestei versiuni: rolul kelbo_role_admin, prin '
                                  'care o facea si prin care utilizatorii bazelor de date ale unei versiuni anterioare '
                                  'puteau lua puterile serverului, nu mai creeaza si nu mai modifica roluri si se '
                                  'numeste de acum %s. Scriptul versiunii ei, rulat din nou in ea, ii face alt rol '
                                  'kelbo_role_admin, care creeaza si modifica roluri pana la urmatoarea rulare a '
                                  'scriptului acestei versiuni: rulati in ea scriptul acestei versiuni, nu pe al ei.',
                                  o.datname, o.rol);
    END LOOP;
END
$$;

