-- The rights table's own check: only the role manager's function (or a
-- superuser) changes it.
CREATE OR REPLACE FUNCTION public.utilizatori_doar_administratorii()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole)) THEN
        RAISE EXCEPTION 'Doar administratorii pot modifica drepturile utilizatorilor'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN coalesce(NEW, OLD);
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.utilizatori', 'doar_administratorii',
                               'public.utilizatori_doar_administratorii()', '{}',
                               'CREATE OR REPLACE TRIGGER doar_administratorii BEFORE INSERT OR UPDATE OR DELETE '
                               'ON public.utilizatori FOR EACH ROW '
                               'EXECUTE FUNCTION public.utilizatori_doar_administratorii()');
END
$$;

-- The server's roles of this database follow its rights table: a row
-- added, changed or removed (by the users window, or by the server's
-- administrator's own statement) makes the login's roles here what the
-- row says (grupuri_utilizator), at once.
CREATE OR REPLACE FUNCTION public.utilizatori_grupuri()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM public.grupuri_utilizator(OLD.nume);
    END IF;
    IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.nume IS DISTINCT FROM OLD.nume) THEN
        PERFORM public.grupuri_utilizator(NEW.nume);
    END IF;
    RETURN NULL;
END
$f$;
DO $$
BEGIN
    PERFORM public.declansator('public.utilizatori', 'grupuri', 'public.utilizatori_grupuri()', '{}',
                               'CREATE OR REPLACE TRIGGER grupuri AFTER INSERT OR UPDATE OR DELETE '
                               'ON public.utilizatori FOR EACH ROW EXECUTE FUNCTION public.utilizatori_grupuri()');
END
$$;

-- Whether the session's user may do what `drept` names, as the program
-- reads the rights (the database's first administrator, who has no row,
-- counts as an administrator, a guest changes nothing); a login that is no
-- user of this database (let in, and named in its rights table or its
-- first administrator) may do nothing here, whatever group he is in and
-- whatever he may do in another:
--   'utilizator'    any user of the database (a clerk, or a superuser);
--   'administrare'  what changes the whole company (users, a new company,
--                   its deletion, restore, month change, takeovers,
--                   seniority, indexation): an administrator; 'firma' says
--                   the same;
--   'personal'      the personnel records: an administrator or a personnel
--                   clerk;
--   'salarizare'    the payroll: an administrator or a payroll clerk.
-- The session's user, not the role it acts as: SET ROLE changes nothing here.
CREATE OR REPLACE FUNCTION public.drept_kelbo(drept text) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce((
        SELECT CASE
                   WHEN r.rolsuper THEN true
                   WHEN NOT pg_catalog.pg_has_role(r.oid, public.grup_kelbo('utilizatori'), 'MEMBER') THEN false
                   -- Without a row, only the first administrator counts.
                   WHEN u.id IS NULL AND NOT EXISTS (SELECT 1 FROM public.primul_administrator p
                                                     WHERE p.rol = r.oid) THEN false
                   WHEN drept = 'utilizator' THEN true
                   WHEN coalesce(u.guest, false) THEN false
                   WHEN drept IN ('administrare', 'firma') THEN coalesce(u.administrare, u.id IS NULL)
                   WHEN drept = 'personal' THEN coalesce(u.administrare, u.id IS NULL) OR coalesce(u.personal, false)
                   WHEN drept = 'salarizare'
                       THEN coalesce(u.administrare, u.id IS NULL) OR coalesce(u.salarizare, false)
                   ELSE false
               END
        FROM pg_catalog.pg_roles r
        LEFT JOIN public.utilizatori u ON u.nume = r.rolname::text
        WHERE r.rolname = session_user), false)
$f$;

-- Who besides this database's users may connect to it (CONNECT): 'PUBLIC'
-- for every login of the server, or the roles named; null when only its
-- users (and the server's superusers) may. The program works only in a
-- database whose doors are its own: a database copied from another
-- (CREATE DATABASE ... TEMPLATE) lets in every login until its script runs
-- here, and so does one whose doors a hand opened.
CREATE OR REPLACE FUNCTION public.usi_straine() RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT string_agg(CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, ', '
                      ORDER BY x.grantee <> 0, r.rolname)
    FROM pg_database d
    CROSS JOIN LATERAL aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) x
    LEFT JOIN pg_roles r ON r.oid = x.grantee
    WHERE d.datname = current_database() AND x.privilege_type = 'CONNECT'
      AND (x.grantee = 0 OR NOT (r.rolsuper OR r.rolname = public.grup_kelbo('utilizatori')))
$f$;

-- The users window: adds a user (actiune 'adauga': a login role, its
-- password already encrypted by the client, and its row; or, with no
-- password, a login another database of the program on this server made,
-- which becomes a user of this one too, its password as it is), changes a
-- user's rights ('modifica') or removes a user with his row ('sterge': the
-- login goes from this database, and is dropped when no other database of
-- the server lets it in). The row makes the login's roles here
-- (utilizatori_grupuri). Only an administrator; never on himself, never on
-- a role that is not a user of this database (named in its rights table,
-- or its first administrator).
CREATE OR REPLACE FUNCTION public.utilizator_aplicatie(p_actiune text, p_nume text, p_parola text,
                                                       p_administrare boolean, p_salarizare boolean,
                                                       p_personal boolean, p_guest boolean)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
    lungime CONSTANT integer := current_setting('max_identifier_length')::integer;
    utilizatori CONSTANT text := public.grup_kelbo('utilizatori');
    -- A login of the program's users (of this database or of another).
    al_aplicatiei boolean := false;
    -- A user of this database: named in its rights table, or its first
    -- administrator.
    al_bazei boolean := false;
BEGIN
    IF NOT public.drept_kelbo('administrare') THEN
        RAISE EXCEPTION 'Doar administratorii pot modifica utilizatorii aplicatiei'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF coalesce(p_nume, '') = '' THEN
        RAISE EXCEPTION 'Introduceti numele utilizatorului!' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF octet_length(p_nume) > lungime THEN
        RAISE EXCEPTION 'Numele utilizatorului este prea lung: cel mult % de octeti!', lungime
            USING ERRCODE = 'name_too_long';
    END IF;
    -- A login under the name of one of the program's roles would never be
    -- let in (the program's own are nobody's users).
    IF p_actiune = 'adauga'
       AND (p_nume ~ '^kelbo_(clerks|owner|role_admin(_dezarmat_[0-9]+)?|roluri|administrare|salarizare|personal)$'
            OR p_nume ~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$') THEN
        RAISE EXCEPTION 'Numele % este al unui rol al programului, nu al unui utilizator: alegeti alt nume!', p_nume
            USING ERRCODE = 'reserved_name';
    END IF;
    IF p_nume = session_user AND p_actiune <> 'adauga' THEN
        RAISE EXCEPTION '%', CASE WHEN p_actiune = 'sterge' THEN 'Nu puteti sterge userul curent!'
                                  ELSE 'Nu puteti modifica userul curent!' END
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT oid, rolsuper, rolcanlogin INTO r FROM pg_roles WHERE rolname = p_nume;
    IF FOUND THEN
        al_aplicatiei := r.rolcanlogin AND NOT r.rolsuper
                         AND p_nume !~ ('^kelbo_(clerks|owner|role_admin(_dezarmat_[0-9]+)?|roluri|administrare|'
                                        'salarizare|personal)$')
                         AND p_nume !~ '^kelbo_.*_(utilizatori|administrare|salarizare|personal|proprietar|sesiuni)$'
                         AND EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                                     WHERE a.member = r.oid
                                       AND (g.rolname = 'kelbo_clerks' OR g.rolname ~ '^kelbo_.+_utilizatori$'));
        al_bazei := al_aplicatiei
                    AND (EXISTS (SELECT 1 FROM public.utilizatori u WHERE u.nume = p_nume)
                         OR EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol = r.oid));
        IF p_actiune <> 'adauga' AND NOT al_bazei THEN
            RAISE EXCEPTION 'Rolul % nu este un utilizator al aplicatiei', p_nume
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    CASE p_actiune
    WHEN 'adauga' THEN
        IF al_bazei THEN
            RAISE EXCEPTION 'Utilizatorul % exista deja!', p_nume USING ERRCODE = 'unique_violation';
        END IF;
        IF p_parola IS NULL AND al_aplicatiei THEN
            -- Another database's user: his password is his, not this
            -- database's to set.
            NULL;
        ELSE
            -- The clear password never reaches the server.
            IF coalesce(p_parola, '') !~ '^(SCRAM-SHA-256\$.+|md5[0-9a-f]{32})$' THEN
                RAISE EXCEPTION 'Parola trebuie trimisa criptata' USING ERRCODE = 'invalid_password';
            END IF;
            IF al_aplicatiei THEN
                RAISE EXCEPTION 'Utilizatorul % exista deja pe server, la alta baza de date a programului: se adauga '
                                'fara parola, cu parola pe care o are.', p_nume
                    USING ERRCODE = 'unique_violation';
            ELSIF r.oid IS NOT NULL THEN
                RAISE EXCEPTION 'Numele % este al unui rol al serverului, care nu este un utilizator al programului: '
                                'alegeti alt nume!', p_nume
                    USING ERRCODE = 'unique_violation';
            END IF;
            BEGIN
                EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS '
                               'PASSWORD %L', p_nume, p_parola);
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                -- Made at this very moment by somebody else (another
                -- database's users window): the server held this one until
                -- it was committed.
                RAISE EXCEPTION 'Utilizatorul % a fost facut pe server chiar acum, de altcineva: adaugati-l din nou '
                                'sau alegeti alt nume!', p_nume
                    USING ERRCODE = 'unique_violation';
            END;
        END IF;
        INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest)
        VALUES (p_nume, coalesce(p_administrare, false), coalesce(p_salarizare AND NOT p_administrare, false),
                coalesce(p_personal AND NOT p_administrare, false), coalesce(p_guest, false));
    WHEN 'modifica' THEN
        UPDATE public.utilizatori
        SET administrare = coalesce(p_administrare, false),
            salarizare = coalesce(p_salarizare AND NOT p_administrare, false),
            personal = coalesce(p_personal AND NOT p_administrare, false),
            guest = coalesce(p_guest, false)
        WHERE nume = p_nume;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Utilizatorul % nu exista', p_nume USING ERRCODE = 'no_data_found';
        END IF;
    WHEN 'sterge' THEN
        DELETE FROM public.utilizatori WHERE nume = p_nume;
        IF EXISTS (SELECT 1 FROM public.primul_administrator p WHERE p.rol = r.oid) THEN
            DELETE FROM public.primul_administrator;
            PERFORM public.grupuri_utilizator(p_nume);
        END IF;
        -- Out of this database's roles now; another database's user too
        -- only leaves this one.
        IF NOT EXISTS (SELECT 1 FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) x
                       WHERE d.datname <> current_database() AND x.privilege_type = 'CONNECT'
                         AND x.grantee <> 0 AND x.grantee <> utilizatori::regrole
                         AND pg_has_role(r.oid, x.grantee, 'MEMBER')) THEN
            -- In the same transaction as the row: a role that cannot be
            -- dropped keeps its row listed.
            EXECUTE format('DROP ROLE %I', p_nume);
        END IF;
    ELSE
        RAISE EXCEPTION 'Actiune necunoscuta: %', p_actiune USING ERRCODE = 'invalid_parameter_value';
    END CASE;
END
$f$;

