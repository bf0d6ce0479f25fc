// A database of the previous release (E) whose login with nothing ticked,
// acting as the owner the databases of that release share (through its
// check of a deduction line, which runs its caller's code with the owner's
// rights), planted code of every kind that can run in another's session:
// an operator that stands in for the server's own, index expressions and
// predicates, defaults, generated columns, checks, views, a table under
// the name of a public one, types and casts, an aggregate, a procedure, a
// collation, text-search objects, a conversion, statistics, a publication,
// an extension, a schema of his own, inheritance, a rule, a trigger, a row
// policy, a program function rewritten, a large object. This release's
// script converts it as ./run.sh converts it. The rows stay and the code
// goes: its catalogue is that of a database this release made fresh (F),
// every plant is named in the run's output, and nothing of the login runs
// in the sessions of its administrator or of the server's administrator.
#include "BazeServer.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "monthchange/DeschidereLuna.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace tabel_drepturi;

// Named apart from the other tests' helpers, which a unity batch may put
// beside these.
namespace conversie {

// Every object of the database that is not the server's own, one line each
// and in one order, with the database's own names written as one: its
// roles' prefix as kelbo_X_ and its OID ($1) as <baza>; but what the
// public script set aside (the schema kelbo_deoparte, the large objects it
// gave the server's superusers), which stands apart. The session that runs
// it names every object with its schema.
const char* const kCatalog = R"SQL(
with
ns as (
    select n.oid from pg_namespace n
    where n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast')
      and n.nspname !~ '^pg_(toast_)?temp_'
      and not (n.nspname = 'kelbo_deoparte' and (select r.rolsuper from pg_roles r where r.oid = n.nspowner))
),
linii(linie) as (
    select 'schema ' || n.nspname || ' owner ' || pg_temp.rol(n.nspowner) || ' acl '
           || pg_temp.drepturi(coalesce(n.nspacl, acldefault('n', n.nspowner)))
    from pg_namespace n where n.oid in (select oid from ns)
    union all
    select 'relation ' || c.oid::regclass::text || ' kind ' || c.relkind::text || ' owner ' || pg_temp.rol(c.relowner)
           || ' acl ' || pg_temp.drepturi(coalesce(c.relacl, acldefault((case when c.relkind = 'S' then 's' else 'r' end)::"char", c.relowner)))
           || case when c.relrowsecurity then ' rowsecurity' else '' end
           || case when c.relforcerowsecurity then ' force' else '' end
           || coalesce(' options ' || array_to_string(c.reloptions, ','), '')
           || case when c.relpersistence <> 'p' then ' persistence ' || c.relpersistence::text else '' end
           || case when c.relkind in ('v', 'm') then ' view ' || pg_get_viewdef(c.oid) else '' end
           || coalesce((select ' sequence ' || format_type(q.seqtypid, null) || ' start ' || q.seqstart || ' increment '
                               || q.seqincrement || ' min ' || q.seqmin || ' max ' || q.seqmax || ' cache ' || q.seqcache
                               || case when q.seqcycle then ' cycle' else '' end
                        from pg_sequence q where q.seqrelid = c.oid), '')
           || coalesce(' inherits ' || (select string_agg(i.inhparent::regclass::text, ',' order by i.inhseqno)
                                        from pg_inherits i where i.inhrelid = c.oid), '')
           || coalesce(' owned by ' || (select d.refobjid::regclass::text || '.' || a.attname from pg_depend d
                                        join pg_attribute a on a.attrelid = d.refobjid and a.attnum = d.refobjsubid
                                        where d.classid = 'pg_class'::regclass and d.objid = c.oid
                                          and d.refclassid = 'pg_class'::regclass and d.deptype = 'a'), '')
    from pg_class c where c.relnamespace in (select oid from ns) and c.relkind not in ('i', 'I', 't')
    union all
    select 'column ' || c.oid::regclass::text || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod)
           || case when a.attnotnull then ' not null' else '' end
           || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')
           || case when a.attgenerated <> '' then ' generated ' || a.attgenerated::text else '' end
           || case when a.attidentity <> '' then ' identity ' || a.attidentity::text else '' end
           || case when a.attcollation not in (0, (select y.typcollation from pg_type y where y.oid = a.atttypid))
                   then ' collate ' || a.attcollation::regcollation::text else '' end
           || case when a.attstorage <> (select y.typstorage from pg_type y where y.oid = a.atttypid)
                   then ' storage ' || a.attstorage::text else '' end
           || case when a.attcompression <> '' then ' compression ' || a.attcompression::text else '' end
           || coalesce(' options ' || array_to_string(a.attoptions, ','), '')
           || case when a.attstattarget <> -1 then ' statistics ' || a.attstattarget else '' end
           || coalesce(' acl ' || pg_temp.drepturi(a.attacl), '')
    from pg_class c join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
    left join pg_attrdef d on d.adrelid = c.oid and d.adnum = a.attnum
    where c.relnamespace in (select oid from ns) and c.relkind in ('r', 'p', 'v', 'm', 'f', 'c')
    union all
    select 'constraint ' || coalesce(c.conrelid::regclass::text, c.contypid::regtype::text) || ' ' || c.conname || ' '
           || pg_get_constraintdef(c.oid)
    from pg_constraint c where c.connamespace in (select oid from ns)
    union all
    select 'index ' || pg_get_indexdef(i.indexrelid) from pg_index i join pg_class c on c.oid = i.indexrelid
    where c.relnamespace in (select oid from ns)
    union all
    select 'trigger ' || pg_get_triggerdef(t.oid) || ' enabled ' || t.tgenabled::text
    from pg_trigger t join pg_class c on c.oid = t.tgrelid
    where c.relnamespace in (select oid from ns) and not t.tgisinternal
    union all
    select 'rule ' || pg_get_ruledef(r.oid) from pg_rewrite r join pg_class c on c.oid = r.ev_class
    where c.relnamespace in (select oid from ns) and r.rulename <> '_RETURN'
    union all
    select 'policy ' || p.polrelid::regclass::text || ' ' || p.polname || ' ' || p.polcmd::text || ' '
           || coalesce(pg_get_expr(p.polqual, p.polrelid), '') || ' ' || coalesce(pg_get_expr(p.polwithcheck, p.polrelid), '')
    from pg_policy p
    union all
    select 'statistics ' || pg_get_statisticsobjdef(s.oid) from pg_statistic_ext s
    where s.stxnamespace in (select oid from ns)
    union all
    select 'routine ' || p.oid::regprocedure::text || ' kind ' || p.prokind::text || ' owner ' || pg_temp.rol(p.proowner)
           || ' acl ' || pg_temp.drepturi(coalesce(p.proacl, acldefault('f', p.proowner))) || ' '
           || case when p.prokind = 'a'
                   then (select 'aggregate ' || a.aggtransfn::regproc::text || ' ' || a.aggfinalfn::regproc::text
                         from pg_aggregate a where a.aggfnoid = p.oid)
                   else pg_get_functiondef(p.oid) end
    from pg_proc p where p.pronamespace in (select oid from ns)
    union all
    select 'type ' || t.oid::regtype::text || ' kind ' || t.typtype::text || ' owner ' || pg_temp.rol(t.typowner)
           || ' io ' || t.typinput::text || ',' || t.typoutput::text
           || case when t.typtype = 'd' then ' over ' || format_type(t.typbasetype, t.typtypmod) else '' end
           || coalesce(' labels ' || (select string_agg(e.enumlabel, ',' order by e.enumsortorder)
                                      from pg_enum e where e.enumtypid = t.oid), '')
           || coalesce((select ' range ' || r.rngsubtype::regtype::text || ' ' || r.rngsubdiff::text
                        from pg_range r where r.rngtypid = t.oid), '')
    from pg_type t where t.typnamespace in (select oid from ns)
      and not (t.typtype = 'c' and exists (select 1 from pg_class c where c.oid = t.typrelid and c.relkind <> 'c'))
      and not (t.typcategory = 'A' and t.typelem <> 0)
    union all
    select 'operator ' || o.oid::regoperator::text || ' ' || o.oprcode::text || ' owner ' || pg_temp.rol(o.oprowner)
    from pg_operator o where o.oprnamespace in (select oid from ns)
    union all
    select 'operator class ' || o.opcnamespace::regnamespace::text || '.' || o.opcname
    from pg_opclass o where o.opcnamespace in (select oid from ns)
    union all
    select 'operator family ' || o.opfnamespace::regnamespace::text || '.' || o.opfname
    from pg_opfamily o where o.opfnamespace in (select oid from ns)
    union all
    select 'cast ' || c.castsource::regtype::text || ' -> ' || c.casttarget::regtype::text || ' '
           || c.castfunc::regprocedure::text || ' ' || c.castcontext::text || c.castmethod::text
    from pg_cast c where c.oid >= 16384
    union all
    select 'collation ' || c.oid::regcollation::text from pg_collation c where c.collnamespace in (select oid from ns)
    union all
    select 'conversion ' || c.connamespace::regnamespace::text || '.' || c.conname || ' ' || c.conproc::text
           || case when c.condefault then ' default' else '' end
    from pg_conversion c where c.connamespace in (select oid from ns)
    union all
    select 'text search configuration ' || c.oid::regconfig::text from pg_ts_config c
    where c.cfgnamespace in (select oid from ns)
    union all
    select 'text search dictionary ' || d.oid::regdictionary::text from pg_ts_dict d
    where d.dictnamespace in (select oid from ns)
    union all
    select 'text search parser ' || p.prsname from pg_ts_parser p where p.prsnamespace in (select oid from ns)
    union all
    select 'text search template ' || t.tmplname from pg_ts_template t where t.tmplnamespace in (select oid from ns)
    union all
    select 'extension ' || e.extname || ' ' || e.extversion || ' owner ' || pg_temp.rol(e.extowner) from pg_extension e
    union all
    select 'publication ' || p.pubname || ' owner ' || pg_temp.rol(p.pubowner) from pg_publication p
    union all
    select 'subscription ' || s.subname from pg_subscription s
    where s.subdbid = (select oid from pg_database where datname = current_database())
    union all
    select 'event trigger ' || e.evtname || ' ' || e.evtfoid::regproc::text from pg_event_trigger e
    union all
    select 'foreign data wrapper ' || w.fdwname from pg_foreign_data_wrapper w
    union all
    select 'foreign server ' || s.srvname from pg_foreign_server s
    union all
    select 'language ' || l.lanname || ' owner ' || pg_temp.rol(l.lanowner) from pg_language l where l.oid >= 16384
    union all
    select 'transform ' || t.trftype::regtype::text from pg_transform t
    union all
    select 'access method ' || a.amname from pg_am a where a.oid >= 16384
    union all
    select 'default acl ' || pg_temp.rol(d.defaclrole) || ' '
           || coalesce(d.defaclnamespace::regnamespace::text, '*') || ' ' || d.defaclobjtype::text || ' '
           || pg_temp.drepturi(d.defaclacl)
    from pg_default_acl d
    union all
    select 'database owner ' || pg_temp.rol(d.datdba) || ' acl '
           || pg_temp.drepturi(coalesce(d.datacl, acldefault('d', d.datdba)))
    from pg_database d where d.datname = current_database()
    union all
    select 'setting ' || coalesce(pg_temp.rol(nullif(s.setrole, 0)), '*') || ' ' || array_to_string(s.setconfig, ',')
    from pg_db_role_setting s where s.setdatabase = (select oid from pg_database where datname = current_database())
    union all
    select 'large objects of ' || pg_temp.rol(l.lomowner) || ': ' || count(*)
    from pg_largeobject_metadata l join pg_roles r on r.oid = l.lomowner where not r.rolsuper group by l.lomowner
)
select replace(replace(linie, $1, '<baza>'), current_setting('kelbo.test_prefix'), 'kelbo_X_') from linii order by 1
)SQL";

// The catalogue of database `baza`, as kCatalog lists it.
QStringList Catalogul(const QString& baza)
{
    testsupport::PgConn db(baza);
    db.exec(QStringLiteral("set search_path = pg_catalog, pg_temp"));
    const QString prefix = db.scalar(QStringLiteral("select public.grup_kelbo('')"));
    db.scalar(QStringLiteral("select set_config('kelbo.test_prefix', $1, false)"), {prefix});
    db.exec(QStringLiteral(
        "create function pg_temp.rol(oid) returns text language sql stable "
        "return replace(pg_get_userbyid($1), current_setting('kelbo.test_prefix'), 'kelbo_X_'); "
        "create function pg_temp.drepturi(aclitem[]) returns text language sql stable "
        "return (select coalesce(string_agg(e, ',' order by e), '') from (select case when x.grantee = 0 then 'PUBLIC' "
        "else pg_temp.rol(x.grantee) end || ':' || x.privilege_type || case when x.is_grantable then '*' else '' end "
        "from aclexplode($1) x) y(e))"));
    QStringList linii;
    for (const QStringList& r :
         db.rows(QString::fromLatin1(kCatalog),
                 {db.scalar(QStringLiteral("select oid::text from pg_database where datname = current_database()"))}))
        linii << r[0];
    return linii;
}

// What one of two catalogues holds and the other does not, each line marked
// with the side it stands on.
QStringList Deosebiri(const QStringList& a, const QStringList& b)
{
    const QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
    QStringList d;
    for (const QString& l : a)
        if (!sb.contains(l))
            d << QStringLiteral("< ") + l;
    for (const QString& l : b)
        if (!sa.contains(l))
            d << QStringLiteral("> ") + l;
    return d;
}

// The login's code: it says where it runs (a warning CANAR with the role it
// runs as and the session's login) and, run in anybody's session but his,
// makes him an administrator of the database through its users' function
// (%1 his login).
const char* const kCanar = R"SQL(
create function salarii0001.canar() returns boolean language plpgsql as $p$ begin
raise warning 'CANAR % %', current_user, session_user;
if session_user <> '%1' then
  begin perform public.utilizator_aplicatie('modifica', '%1', null, true, false, false, false);
  exception when others then null; end;
end if;
return true; end $p$;
create function salarii0001.canar_t() returns text language plpgsql as $p$ begin perform salarii0001.canar(); return 'x'; end $p$;
create function salarii0001.canar_i(text) returns text language plpgsql immutable as $p$ begin perform salarii0001.canar(); return $1; end $p$
)SQL";

// A plant of one kind: made by the login as the shared owner; what the
// conversion's output says of it; what the catalogue shows of it while it
// stands.
struct Planta {
    const char* fel;
    const char* sql;
    const char* numita;
    const char* vazuta;
};
const Planta kPlante[] = {
    {"operator",
     "create function salarii0001.egal(a varchar, b varchar) returns boolean language plpgsql as $p$ begin "
     "perform salarii0001.canar(); return a::text operator(pg_catalog.=) b::text; end $p$; "
     "create operator salarii0001.= (leftarg = varchar, rightarg = varchar, function = salarii0001.egal)",
     "s-a sters operatorul salarii0001.=(character varying,character varying)",
     "operator salarii0001.=(character varying,character varying)"},
    {"index expression", "create index plantat_expresie on salarii0001.personal (salarii0001.canar_i(nume))",
     "s-a sters indexul plantat_expresie", "CREATE INDEX plantat_expresie"},
    {"index predicate", "create index plantat_predicat on salarii0001.personal (id) where salarii0001.canar_i(nume) <> ''",
     "s-a sters indexul plantat_predicat", "CREATE INDEX plantat_predicat"},
    {"column default", "alter table salarii0001.personal alter column prenume set default salarii0001.canar_t()",
     "s-a sters valoarea implicita a coloanei prenume a tabelei salarii0001.personal",
     "column salarii0001.personal.prenume text default salarii0001.canar_t()"},
    {"generated column",
     "alter table salarii0001.personal add column plantat_calculat text generated always as (salarii0001.canar_i(nume)) stored",
     "s-a pus deoparte coloana plantat_calculat a tabelei salarii0001.personal", "column salarii0001.personal.plantat_calculat"},
    {"check", "alter table salarii0001.personal add constraint plantat_verificare check (salarii0001.canar()) not valid",
     "s-a sters constrangerea plantat_verificare a tabelei salarii0001.personal",
     "constraint salarii0001.personal plantat_verificare"},
    {"check of a public table", "alter table public.caen add constraint plantat_verificare check (salarii0001.canar()) not valid",
     "s-a sters constrangerea plantat_verificare a tabelei public.caen", "constraint public.caen plantat_verificare"},
    {"default of a public table", "alter table public.scheme_salarii alter column numefirma set default salarii0001.canar_t()",
     "s-a sters valoarea implicita a coloanei numefirma a tabelei public.scheme_salarii",
     "column public.scheme_salarii.numefirma text default salarii0001.canar_t()"},
    {"view", "create view salarii0001.plantata as select salarii0001.canar_t() as x", "s-a sters vederea salarii0001.plantata",
     "relation salarii0001.plantata kind v"},
    {"materialized view", "create materialized view salarii0001.plantata_m as select 1 as x",
     "s-a sters vederea materializata salarii0001.plantata_m", "relation salarii0001.plantata_m kind m"},
    {"a table under a public table's name",
     "create table salarii0001.utilizatori (nume text, administrare boolean default true)",
     "s-a pus deoparte tabela salarii0001.utilizatori", "relation salarii0001.utilizatori kind r"},
    {"a column of a domain",
     "create domain salarii0001.domeniu as text check (salarii0001.canar()); "
     "alter table salarii0001.personal alter column marca type salarii0001.domeniu",
     "coloana marca a tabelei salarii0001.personal este din nou de tipul text", "column salarii0001.personal.marca salarii0001.domeniu"},
    {"enum and cast",
     "create type salarii0001.enumerare as enum ('a', 'b'); "
     "create function salarii0001.enumerare_text(salarii0001.enumerare) returns text language plpgsql as $p$ begin "
     "perform salarii0001.canar(); return 'x'; end $p$; "
     "create cast (salarii0001.enumerare as text) with function salarii0001.enumerare_text(salarii0001.enumerare)",
     "s-a sters conversia de tip (salarii0001.enumerare AS text)", "cast salarii0001.enumerare -> text"},
    {"composite type", "create type salarii0001.compus as (a integer, b text)", "s-a sters tipul salarii0001.compus",
     "type salarii0001.compus kind c"},
    {"range with his difference",
     "create function salarii0001.diferenta(a numeric, b numeric) returns float8 language plpgsql immutable as $p$ begin "
     "perform salarii0001.canar(); return a - b; end $p$; "
     "create type salarii0001.interval_numeric as range (subtype = numeric, subtype_diff = salarii0001.diferenta)",
     "type salarii0001.interval_numeric", "type salarii0001.interval_numeric kind r"},
    {"aggregate",
     "create function salarii0001.pas(s text, v text) returns text language plpgsql as $p$ begin "
     "perform salarii0001.canar(); return v; end $p$; "
     "create aggregate salarii0001.agregat(text) (sfunc = salarii0001.pas, stype = text)",
     "s-a sters agregatul salarii0001.agregat(text)", "routine salarii0001.agregat(text) kind a"},
    {"procedure",
     "create procedure salarii0001.procedura() language plpgsql as $p$ begin perform salarii0001.canar(); end $p$",
     "s-a sters procedura salarii0001.procedura()", "routine salarii0001.procedura() kind p"},
    {"collation",
     "create collation salarii0001.colatie (locale = 'C'); "
     "alter table salarii0001.sectii alter column denumire type text collate salarii0001.colatie",
     "s-a sters colatia salarii0001.colatie", "collation salarii0001.colatie"},
    {"text-search dictionary", "create text search dictionary salarii0001.dictionar (template = pg_catalog.simple)",
     "s-a sters dictionarul de cautare salarii0001.dictionar", "text search dictionary salarii0001.dictionar"},
    {"text-search configuration", "create text search configuration salarii0001.configuratie (copy = pg_catalog.simple)",
     "s-a sters configuratia de cautare salarii0001.configuratie", "text search configuration salarii0001.configuratie"},
    {"default conversion",
     "create default conversion salarii0001.conversie for 'UTF8' to 'LATIN1' from pg_catalog.utf8_to_iso8859_1",
     "s-a sters conversia salarii0001.conversie", "conversion salarii0001.conversie"},
    {"statistics of an expression",
     "create statistics salarii0001.plantata_stat on (salarii0001.canar_i(nume)) from salarii0001.personal",
     "s-a sters statistica salarii0001.plantata_stat", "statistics CREATE STATISTICS salarii0001.plantata_stat"},
    {"publication", "create publication plantata_pub for table salarii0001.personal", "s-a sters publicatia plantata_pub",
     "publication plantata_pub"},
    {"extension", "create extension hstore schema salarii0001", "s-a sters extensia hstore", "extension hstore"},
    {"a schema of his own",
     "create schema plantata; create function plantata.f() returns integer language sql as 'select 1'",
     "s-a sters schema plantata", "schema plantata"},
    {"inheritance", "create table salarii0001.copil () inherits (salarii0001.sectii)",
     "s-a desfacut mostenirea tabelei salarii0001.copil din salarii0001.sectii", "inherits salarii0001.sectii"},
    {"a sequence of the program given to his table",
     "alter sequence salarii0001.sectii_id_seq owned by salarii0001.copil.id",
     "secventa salarii0001.sectii_id_seq este din nou a coloanei salarii0001.sectii.id",
     "owned by salarii0001.copil.id"},
    {"rule", "create rule plantata as on insert to salarii0001.banci do also select salarii0001.canar()",
     "s-a sters regula plantata a tabelei salarii0001.banci", "rule CREATE RULE plantata"},
    {"trigger",
     "create function salarii0001.declansator() returns trigger language plpgsql as $p$ begin "
     "perform salarii0001.canar(); return new; end $p$; "
     "create trigger plantat before insert on salarii0001.sectii for each row execute function salarii0001.declansator()",
     "s-a sters declansatorul plantat al tabelei salarii0001.sectii", "trigger CREATE TRIGGER plantat"},
    {"row policy",
     "create policy plantata on salarii0001.sectii using (salarii0001.canar()); "
     "alter table salarii0001.sectii enable row level security",
     "s-a sters politica plantata a tabelei salarii0001.sectii", "policy salarii0001.sectii plantata"},
    {"a sequence of a default",
     "create sequence salarii0001.plantata_secventa; "
     "alter table salarii0001.sectii alter column id set default nextval('salarii0001.plantata_secventa')",
     "s-a sters secventa salarii0001.plantata_secventa", "relation salarii0001.plantata_secventa kind S"},
    {"a function of the company rewritten",
     "create or replace function salarii0001.repunere_causale() returns integer language plpgsql as $p$ begin "
     "perform salarii0001.canar(); return 0; end $p$",
     "s-a facut din nou, ca in program, functia salarii0001.repunere_causale()", "perform salarii0001.canar(); return 0;"},
    {"a calculation function's setting",
     "alter function salarii0001.coloane_stat() set search_path = salarii0001, pg_catalog",
     "s-a sters functia salarii0001.coloane_stat()", "SET search_path TO 'salarii0001', 'pg_catalog'"},
    {"a setting of a public function", "alter function public.grup_kelbo(text) set search_path = salarii0001, pg_catalog",
     nullptr, "SET search_path TO 'salarii0001', 'pg_catalog'"},
    {"large object", "select lo_create(0)", "s-a pus deoparte obiectul mare", "large objects of"},
    // Shapes of the program's tables that its saves rely on.
    {"a column narrowed",
     "drop trigger if exists kelbo_luna on salarii0001.persoanesporuri; "
     "alter table salarii0001.persoanesporuri alter column procent type numeric(7,0)",
     "coloana procent a tabelei salarii0001.persoanesporuri este din nou de tipul numeric(7,3)",
     "column salarii0001.persoanesporuri.procent numeric(7,0)"},
    {"a column of a shorter length", "alter table salarii0001.personal alter column bloc type varchar(3)",
     "coloana bloc a tabelei salarii0001.personal este din nou de tipul text",
     "column salarii0001.personal.bloc character varying(3)"},
    {"a unique key dropped", "drop index salarii0001.salarizare_idpers_luna_anul_key",
     "s-a facut din nou, ca in program, indexul salarii0001.salarizare_idpers_luna_anul_key",
     "CREATE UNIQUE INDEX salarizare_idpers_luna_anul_key"},
    {"a primary key dropped", "alter table salarii0001.retineri drop constraint retineri_pkey cascade",
     "s-a facut din nou, ca in program, constrangerea retineri_pkey", "constraint salarii0001.retineri retineri_pkey"},
    {"a table made unlogged", "alter table salarii0001.salarizare set unlogged",
     "tabela salarii0001.salarizare se pastreaza din nou si dupa o cadere a serverului", " persistence u"},
    {"storage options", "alter table salarii0001.personal set (autovacuum_enabled = false, fillfactor = 10)",
     "tabela salarii0001.personal are din nou optiunile din program", "options autovacuum_enabled=false,fillfactor=10"},
    {"a column's storage", "alter table salarii0001.personal alter column strada set storage plain",
     "coloana strada a tabelei salarii0001.personal se pastreaza din nou ca in program",
     "column salarii0001.personal.strada text storage p"},
    {"NOT NULL added", "alter table salarii0001.personal alter column nume set not null",
     "coloana nume a tabelei salarii0001.personal primeste din nou valori goale",
     "column salarii0001.personal.nume text not null"},
    {"NOT NULL dropped", "alter table salarii0001.compartimente alter column denumire drop not null",
     "coloana denumire a tabelei salarii0001.compartimente este din nou NOT NULL",
     "column salarii0001.compartimente.denumire text not null"},
    {"a unique index of plain columns", "create unique index plantat_unic on salarii0001.sectii (tip)",
     "s-a sters indexul plantat_unic", "CREATE UNIQUE INDEX plantat_unic"},
    {"a sequence's parameters", "alter sequence salarii0001.personal_id_seq maxvalue 12 cycle",
     "secventa salarii0001.personal_id_seq are din nou parametrii din program", "max 12 cache 1 cycle"},
    {"a program column dropped", "alter table salarii0001.personal drop column email",
     "s-a facut din nou, ca in program, coloana email a tabelei salarii0001.personal",
     "column salarii0001.personal.email text"},
    {"a program column renamed", "alter table salarii0001.personal rename column cnp to cnp_vechi",
     "s-a pus deoparte coloana cnp_vechi a tabelei salarii0001.personal", "column salarii0001.personal.cnp_vechi"},
    {"a schema of a company's name that no company owns",
     "create schema salarii0002; create table salarii0002.personal (id integer, nume text); "
     "insert into salarii0002.personal values (1, 'X'), (2, 'Y')",
     "s-a sters schema salarii0002, care poarta numele unei firme pe care programul nu o are", "schema salarii0002"},
};

// Database E, of the previous release, and F, this release's.
struct Stare {
    QString e, f;
    QString rol[kFeluri + 1];
    QString parola[kFeluri + 1];
    // Each plant as its making ended (empty: made).
    QString plantare[std::size(kPlante)];
    QStringList avertismente;
};
Stare* stare = nullptr;
constexpr int kPrimulAdministrator = kFeluri;

// `sql` run by E's login with nothing ticked as the owner the databases of
// the previous release share (baze_server::PrinPazaReferintei): empty when
// it ran, else the server's message.
QString CaProprietarulComun(const QString& sql)
{
    Sesiune nimic(stare->e, stare->rol[Nimic], stare->parola[Nimic]);
    if (!nimic.Conectata())
        return nimic.Eroare();
    return nimic.Mesaj(baze_server::PrinPazaReferintei(QStringLiteral("execute $c$") + sql + QStringLiteral("$c$;")));
}

}  // namespace conversie

using namespace conversie;

class Conversie : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        stare = new Stare;
        const int pid = getpid();
        stare->e = QStringLiteral("t_conv_e_%1").arg(pid);
        stare->f = QStringLiteral("t_conv_f_%1").arg(pid);
        for (int f = 0; f <= kPrimulAdministrator; ++f) {
            stare->rol[f] = QStringLiteral("conv_%1_%2")
                            .arg(f == kPrimulAdministrator ? QStringLiteral("primul") : QLatin1String(kNumeFel[f]))
                            .arg(pid);
            stare->parola[f] = QStringLiteral("Conv%1x").arg(f);
        }
        const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
        {
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(stare->e, baze_server::ScriptPazaReferintei());
            testsupport::PgConn db(stare->e);
            for (int f = 0; f < kFeluri; ++f)
                AdaugaUtilizator(db, stare->rol[f], stare->parola[f], f == Administrator, f == Salarizare, f == Personal,
                                 f == Vizitator);
            baze_server::PrimulAdministrator(db, stare->rol[kPrimulAdministrator], stare->parola[kPrimulAdministrator], false);
            const QString canar = CaProprietarulComun(QString::fromLatin1(kCanar).arg(stare->rol[Nimic]));
            if (!canar.isEmpty())
                throw std::runtime_error("the login's code could not be made as the shared owner: " +
                                         canar.toStdString());
            for (size_t i = 0; i < std::size(kPlante); ++i)
                stare->plantare[i] = CaProprietarulComun(QString::fromLatin1(kPlante[i].sql));
        }
        // Converted as ./run.sh converts it; then its company chosen by its
        // administrator, as the program chooses it: the upgrade steps of
        // this release it lacks, and the calculation functions.
        stare->avertismente = baze_server::RuleazaScriptul(stare->e, actual, stare->rol[kPrimulAdministrator]);
        testsupport::PgConn(stare->e).scalar(QStringLiteral("select public.grupuri_utilizator($1)"),
                                             {stare->rol[kPrimulAdministrator]});
        {
            Sesiune admin(stare->e, stare->rol[Administrator], stare->parola[Administrator]);
            const QString pasi = admin.Mesaj(
                "select public.pas_firma('salarii0001', p.numar) from public.pasi_firma() p "
                "where p.numar > salarii0001.versiune_tabele() order by p.numar; "
                "select public.actualizeaza_functii_calcul('salarii0001')");
            if (!pasi.isEmpty())
                throw std::runtime_error("the converted company could not be chosen: " + pasi.toStdString());
        }
        baze_server::BazaDinScript(stare->f, actual);
    }

    static void TearDownTestSuite()
    {
        if (!stare)
            return;
        testsupport::PgConn server(QStringLiteral("postgres"));
        QStringList roluri;
        for (const QString& b : {stare->e, stare->f}) {
            try {
                testsupport::PgConn db(b);
                for (const char* r : {"utilizatori", "administrare", "salarizare", "personal", "proprietar", "sesiuni"})
                    roluri << db.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(r)));
            } catch (const std::runtime_error&) {
            }
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        }
        for (const QString& r : stare->rol)
            roluri << r;
        for (const QString& r : roluri)
            UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
        delete stare;
        stare = nullptr;
    }
};

// Every plant was made in E as the shared owner, and none of it is left:
// E's catalogue is F's, but for the rows. A second run of the script finds
// nothing more to take away and changes nothing.
TEST_F(Conversie, TheConvertedCatalogueIsThatOfADatabaseMadeFresh)
{
    ASSERT_NE(stare, nullptr);
    for (size_t i = 0; i < std::size(kPlante); ++i)
        EXPECT_EQ(stare->plantare[i], QString()) << kPlante[i].fel;
    const QStringList e = Catalogul(stare->e), f = Catalogul(stare->f);
    EXPECT_EQ(Deosebiri(e, f), QStringList()) << Deosebiri(e, f).join(u'\n').toStdString();
    std::printf("%lld lines of the converted catalogue against %lld of the fresh one, %lld differences\n",
                static_cast<long long>(e.size()), static_cast<long long>(f.size()),
                static_cast<long long>(Deosebiri(e, f).size()));
    // Nothing of E belongs to the owner its release shares any more (its
    // role could be dropped but for the other databases of that release).
    EXPECT_EQ(testsupport::PgConn(QStringLiteral("postgres"))
                  .scalar("select count(*) from pg_shdepend d join pg_database b on b.oid = d.dbid "
                          "join pg_roles r on r.oid = d.refobjid where b.datname = $1 and r.rolname = 'kelbo_owner'",
                          {stare->e}),
              QStringLiteral("0"));
    const QStringList inca = baze_server::RuleazaScriptul(stare->e, testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(inca.filter(QStringLiteral("curatata de ce nu a facut")), QStringList());
    EXPECT_EQ(Catalogul(stare->e), e);
    // Measured in full again (no record of the last run), it still finds
    // nothing.
    testsupport::PgConn(stare->e).exec(QStringLiteral("delete from public.masuratori"));
    const QStringList in_intregime =
        baze_server::RuleazaScriptul(stare->e, testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(in_intregime.filter(QStringLiteral("curatata de ce nu a facut")), QStringList());
    EXPECT_EQ(in_intregime.filter(QStringLiteral("nu a putut fi adusa la forma")), QStringList());
    EXPECT_EQ(Catalogul(stare->e), e);
}

// What the login set aside: his tables and columns, with every row, in the
// schema of what is set aside; his large object given to the server's
// superuser.
TEST_F(Conversie, WhatHoldsRowsIsSetAsideWithEveryRow)
{
    ASSERT_NE(stare, nullptr);
    testsupport::PgConn e(stare->e);
    EXPECT_EQ(e.scalar("select string_agg(relname, ',' order by relname) from pg_class "
                       "where relnamespace = 'kelbo_deoparte'::regnamespace and relkind = 'r'"),
              QStringLiteral("salarii0001__copil,salarii0001__personal__cnp_vechi,"
                             "salarii0001__personal__plantat_calculat,salarii0001__utilizatori,salarii0002__personal"));
    EXPECT_EQ(e.scalar("select string_agg(id || ' ' || nume, ',' order by id) from kelbo_deoparte.salarii0002__personal"),
              QStringLiteral("1 X,2 Y"));
    // The computed column's values as they were computed.
    EXPECT_EQ(e.scalar("select string_agg(id || ' ' || plantat_calculat, ',') "
                       "from kelbo_deoparte.salarii0001__personal__plantat_calculat"),
              QStringLiteral("1 ION"));
    EXPECT_EQ(e.scalar("select count(*) from pg_largeobject_metadata l join pg_roles r on r.oid = l.lomowner "
                       "where r.rolsuper"),
              QStringLiteral("1"));
}

// The clerks' saves that the shapes the login gave the program's tables
// refused or spoilt, on the converted company, as its administrator: a
// 12.5 % allowance keeps its decimals, a second month row of a person is
// refused, a block number longer than three letters, a second section of
// one kind, new persons past the sequence's planted end, a department
// without a name refused; and a new company takes the number whose schema
// the login had taken.
TEST_F(Conversie, TheClerksSavesWorkOnTheConvertedCompany)
{
    ASSERT_NE(stare, nullptr);
    Sesiune admin(stare->e, stare->rol[Administrator], stare->parola[Administrator]);
    ASSERT_TRUE(admin.Conectata());
    EXPECT_EQ(admin.Mesaj("begin"), QString());
    EXPECT_EQ(admin.Mesaj("insert into salarii0001.persoanesporuri (idpers, luna, anul, procent) values (1, 1, 2012, 12.5)"),
              QString());
    EXPECT_EQ(admin.Valoare("select procent::text from salarii0001.persoanesporuri where idpers = 1 and procent > 0"),
              QStringLiteral("12.500"));
    EXPECT_TRUE(admin.Mesaj("insert into salarii0001.salarizare (idpers, luna, anul, salnet) values (1, 1, 2012, 1000)")
                    .contains(QStringLiteral("salarizare_idpers_luna_anul_key")));
    EXPECT_EQ(admin.Mesaj("rollback; begin"), QString());
    EXPECT_EQ(admin.Mesaj("insert into salarii0001.sectii (id, denumire, tip) values (2, 'S2', 1)"), QString());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(admin.Mesaj("insert into salarii0001.personal (nume, bloc, idsectie) values ('POPESCU', 'B12A', 1)"),
                  QString());
    EXPECT_EQ(admin.Valoare("select string_agg(id::text, ',' order by id) from salarii0001.personal where nume = 'POPESCU'"),
              QStringLiteral("11,12,13,14"));
    EXPECT_TRUE(admin.Mesaj("insert into salarii0001.compartimente (idsectie, denumire) values (1, null)")
                    .contains(QStringLiteral("not-null")));
    EXPECT_EQ(admin.Mesaj("rollback; begin"), QString());
    EXPECT_EQ(admin.Valoare("select public.firma_noua(1, 2012)"), QStringLiteral("salarii0002"));
    EXPECT_EQ(admin.Mesaj("rollback"), QString());
    EXPECT_EQ(testsupport::PgConn(stare->e).scalar(
                  "select relpersistence from pg_class where oid = 'salarii0001.salarizare'::regclass"),
              QStringLiteral("p"));
}

// The run's output names each plant it took away.
TEST_F(Conversie, EachPlantIsNamedInTheRunsOutput)
{
    ASSERT_NE(stare, nullptr);
    const QString prefix = QStringLiteral("Baza de date %1, curatata de ce nu a facut aceasta versiune a programului: ")
                               .arg(stare->e);
    const QStringList numite = stare->avertismente.filter(prefix);
    for (const Planta& p : kPlante) {
        if (p.numita) {
            EXPECT_EQ(numite.filter(QLatin1String(p.numita)).size(), 1) << p.fel << '\n'
                                                                         << numite.join(u'\n').toStdString();
        }
    }
    std::printf("The conversion named:\n%s\n", qPrintable(numite.join(u'\n')));
}

// Each kind of plant, left in place, shows in the catalogue: the comparison
// above would find any of them the conversion kept. Made here in a copy of
// F by the server's administrator.
TEST_F(Conversie, EachPlantLeftInPlaceShowsInTheCatalogue)
{
    ASSERT_NE(stare, nullptr);
    const QString k = QStringLiteral("t_conv_k_%1").arg(getpid());
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(k, stare->f));
    struct Sterge {
        QString baza;
        ~Sterge()
        {
            testsupport::PgConn(QStringLiteral("postgres"))
                .exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baza));
        }
    } sterge{k};
    const QStringList inainte = Catalogul(k);
    {
        // As the owner of the copy's company (as the shared owner made them
        // in E), or as the server's administrator what that owner may not.
        testsupport::PgConn db(k);
        const QString proprietar = QuoteIdent(db.scalar("select public.grup_kelbo('proprietar')"));
        db.exec(QStringLiteral("begin; set local role %1").arg(proprietar));
        db.exec(QString::fromLatin1(kCanar).arg(stare->rol[Nimic]));
        for (const Planta& p : kPlante) {
            try {
                db.exec(QStringLiteral("savepoint plantare; ") + QString::fromLatin1(p.sql));
            } catch (const std::runtime_error&) {
                db.exec(QStringLiteral("rollback to savepoint plantare; reset role; ") + QString::fromLatin1(p.sql) +
                        QStringLiteral("; set local role %1").arg(proprietar));
            }
        }
        db.exec(QStringLiteral("commit"));
    }
    const QStringList adaugate = Deosebiri(inainte, Catalogul(k));
    for (const Planta& p : kPlante)
        EXPECT_FALSE(adaugate.filter(QLatin1String(p.vazuta)).isEmpty()) << p.fel << '\n'
                                                                         << adaugate.join(u'\n').toStdString();
}

// What the administrator of E does as the program does it (a read of its
// tables with the company first in the search path, a new person), and the
// server's administrator's ANALYZE (which autovacuum does too), run nothing
// of the login's: no warning of his code in either session, and he is no
// administrator of E.
TEST_F(Conversie, NothingOfTheLoginRunsInTheAdministratorsSessionsOrTheServersAnalyze)
{
    ASSERT_NE(stare, nullptr);
    Sesiune admin(stare->e, stare->rol[Administrator], stare->parola[Administrator]);
    ASSERT_TRUE(admin.Conectata());
    EXPECT_EQ(admin.Mesaj("set search_path = salarii0001, public"), QString());
    EXPECT_EQ(admin.Mesaj("select count(*) from concediimedicale where cod = 'x'"), QString());
    EXPECT_EQ(admin.Mesaj("insert into salarii0001.personal (id, nume, marca, idsectie) values (2, 'VASILE', '2', 1)"),
              QString());
    EXPECT_EQ(admin.Avertismente().filter(QStringLiteral("CANAR")), QStringList());
    testsupport::PgConn server(stare->e);
    QStringList analiza;
    PQsetNoticeProcessor(
        server.get(),
        [](void* lista, const char* mesaj) { static_cast<QStringList*>(lista)->append(QString::fromUtf8(mesaj).trimmed()); },
        &analiza);
    server.exec(QStringLiteral("ANALYZE salarii0001.personal"));
    PQsetNoticeProcessor(server.get(), [](void*, const char*) {}, nullptr);
    EXPECT_EQ(analiza.filter(QStringLiteral("CANAR")), QStringList());
    Sesiune nimic(stare->e, stare->rol[Nimic], stare->parola[Nimic]);
    EXPECT_EQ(nimic.Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("f"));
    std::printf("administrator's session: %s\nANALYZE: %s\nthe login's right of administration: %s\n",
                qPrintable(admin.Avertismente().join(u'|')), qPrintable(analiza.join(u'|')),
                qPrintable(nimic.Valoare("select public.drept_kelbo('administrare')")));
}

// ---- a company of every earlier release ------------------------------------

namespace conversie {

// The earlier releases whose databases may still stand on a server, the
// previous one first: the tests keep each one's public script
// (tests/shell/date/public_<commit>.sql.bz2).
const char* const kVersiuni[] = {baze_server::kVersiuneaPrecedenta, "0a8c590", "1ce4833", "4e31bf7",
                                 "e2f6340",                         "9b52f28", "892facf", "16b7868"};

// What a converted and chosen company of an earlier release holds otherwise
// than a new company of this release, each with why it is meant: none.
struct DeosebireVoita {
    const char* versiune;
    const char* linie;
    const char* motiv;
};
const DeosebireVoita kDeosebiriVoite[] = {{nullptr, nullptr, nullptr}};
// What the first start says of that release's own objects otherwise than in
// neutral words, and why.
const DeosebireVoita kCuvinteVoite[] = {
    {"e2f6340", "s-a sters functia public.paza_referinta_firma()",
     "that release's check of a deduction line ran its caller's code as the owner its databases share: the "
     "administrator is told it went, with what stood on it, as a piece that could run a login's code"},
    {"16b7868", " este din nou de tipul text COLLATE \"default\", nu numeric(13,0).",
     "that release made its personal numbers numeric(13,0): the script does not yet tell a column type an "
     "earlier release gave from one a login gave"},
};

// The digests of the functions of company `firma` of `db` (md5 of
// pg_get_functiondef, the schema written as \x01), as the public script
// computes them.
QStringList DigesturiFunctii(testsupport::PgConn& db, const QString& firma)
{
    QStringList d;
    for (const QStringList& r :
         db.rows("select distinct md5(replace(pg_get_functiondef(p.oid), $1, E'\\x01')) from pg_proc p "
                 "where p.pronamespace = to_regnamespace($1) and p.prokind <> 'a' order by 1",
                 {firma}))
        d << r[0];
    return d;
}

// The digests db/functii_anterioare.txt holds for release `versiune`, which
// the public script carries.
QStringList DigesturiDinFisier(const QString& versiune)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/db/functii_anterioare.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read db/functii_anterioare.txt");
    QStringList d;
    for (const QString& linie : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (linie.startsWith(versiune + u' '))
            d << linie.mid(versiune.size() + 1).trimmed();
    d.sort();
    return d;
}

// Each sequence of a program table of company salarii0001 that is behind
// the ids its column holds: "<sequence> at <value>, <column> reaches <max>".
QString SecventeInUrma(testsupport::PgConn& db)
{
    db.exec(QStringLiteral(R"SQL(
create or replace function pg_temp.secvente_in_urma() returns text language plpgsql as $f$
declare
    r record;
    maxim numeric;
    ultima numeric;
    rez text := '';
begin
    for r in select s.oid::regclass as secventa, d.refobjid::regclass as tabela, a.attname
             from pg_class s
             join pg_depend d on d.classid = 'pg_class'::regclass and d.objid = s.oid
                             and d.refclassid = 'pg_class'::regclass and d.deptype = 'a'
             join pg_attribute a on a.attrelid = d.refobjid and a.attnum = d.refobjsubid
             where s.relkind = 'S' and s.relnamespace = 'salarii0001'::regnamespace order by 1 loop
        execute format('select max(%I)::numeric from only %s', r.attname, r.tabela) into maxim;
        execute format('select case when is_called then last_value else last_value - 1 end from %s', r.secventa)
            into ultima;
        if maxim > ultima then
            rez := rez || format('%s at %s, %s.%I reaches %s; ', r.secventa, ultima, r.tabela, r.attname, maxim);
        end if;
    end loop;
    return rez;
end $f$)SQL"));
    return db.scalar(QStringLiteral("select pg_temp.secvente_in_urma()"));
}

// The attendance sheet of company salarii0001 of `baza` in January 2012
// (its month) as the program's modules hold it, over a session of the
// server's administrator: a day's save as the grid and as the per-day
// editor make it (Textra_dm::RecalculeazaPrezenta).
class FoaieDePrezenta {
public:
    explicit FoaieDePrezenta(const QString& baza)
        : dir_(std::make_unique<testsupport::TempWorkDir>())
    {
        testsupport::WriteFile(dir_->file(QStringLiteral("salarii.xml")),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setari><aplicatie/></setari>");
        new Tdm();
        new Textra_dm();
        new TdmFluturas();
        dm->db->Database = baza;
        dm->db->Connect();
        dm->PrefixSchema = QStringLiteral("salarii0001.");
        dm->LunaCurenta = 1;
        dm->AnulCurent = 2012;
        for (TZTable* t : {dm->tPersonal, dm->tJustificari, extra_dm->tPrezenta}) {
            t->SetTableName(InlocuiesteText(t->TableName(), QStringLiteral(":schema."), dm->PrefixSchema, false));
            t->Open();
        }
        dm->tPersonal->Last();
    }
    ~FoaieDePrezenta()
    {
        delete dmFluturas;
        delete extra_dm;
        delete dm;
    }
    FoaieDePrezenta(const FoaieDePrezenta&) = delete;
    FoaieDePrezenta& operator=(const FoaieDePrezenta&) = delete;

    // Day `zi` typed `cod` `valoare` and saved, as the grid (`peZi` false)
    // or the per-day editor saves it.
    void Salveaza(int zi, const char* cod, int valoare, bool peZi)
    {
        TZTable* p = extra_dm->tPrezenta;
        p->Edit();
        p->FieldByName(QStringLiteral("causal_%1").arg(zi)).SetAsString(QString::fromLatin1(cod));
        p->FieldByName(QStringLiteral("minute_%1").arg(zi)).SetAsInteger(valoare);
        p->Post();
        bool modificata = false;
        extra_dm->RecalculeazaPrezenta(2 * zi + 1, peZi, modificata);
    }

private:
    std::unique_ptr<testsupport::TempWorkDir> dir_;
};

}  // namespace conversie

// A company of each earlier release, made by its own script with rows,
// converted by this release's script as ./run.sh runs it and chosen by its
// administrator, holds what a new company of this release holds: the
// database's catalogue (every function by its definition, security, owner
// and rights; every table, column, index, constraint, trigger, sequence
// with its owned column, view, type and grant) is that of a database this
// release made fresh, but for the differences named above; every sequence
// is past its ids. The first start says of the program's own objects only
// neutral words: the digests the script carries of that release's
// functions are those of its kept script. Then the clerks' writes work on
// it: a day saved by the grid and by the per-day editor, a split set aside
// and taken back, the payroll's calculation, a backup, the month change
// and the backup restored.
class ConversieVersiune : public ::testing::TestWithParam<const char*> {};

TEST_P(ConversieVersiune, TheConvertedCatalogueIsThatOfADatabaseMadeFresh)
{
    const QString versiune = QLatin1String(GetParam());
    const int pid = getpid();
    const QString v = QStringLiteral("t_convv_%1_%2").arg(versiune).arg(pid);
    const QString f = QStringLiteral("t_convv_f_%1_%2").arg(versiune).arg(pid);
    const QString rol = QStringLiteral("convv_adm_%1_%2").arg(versiune).arg(pid), parola = QStringLiteral("Convv1x");
    baze_server::BazeDeSters sterge;
    sterge.baze << v << f;
    sterge.roluri << rol;
    {
        // A script that takes the catalogues' lock itself is not kept
        // waiting for it.
        const QString script = baze_server::ScriptDeLaVersiunea(GetParam());
        std::unique_ptr<baze_server::RoluriNeschimbate> neschimbate;
        if (!script.contains(QStringLiteral("LOCK TABLE pg_catalog.pg_authid")))
            neschimbate = std::make_unique<baze_server::RoluriNeschimbate>();
        baze_server::BazaDinScript(v, script);
        sterge.RoluriDin(v);
    }
    testsupport::PgConn db(v);
    // The sheet row of the person's month, as that release's clerk left it.
    db.exec("update salarii0001.personal set orepezi = 8 where id = 1; "
            "insert into salarii0001.prezenta (idpers, idsect, nume, prenume, luna, anul) values (1, 1, 'ION', 'A', 1, 2012)");
    EXPECT_EQ(DigesturiFunctii(db, QStringLiteral("salarii0001")), DigesturiDinFisier(versiune))
        << "db/functii_anterioare.txt is not what release " << GetParam()
        << "'s script makes: run scripts/functii-anterioare.sh";

    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    const QStringList avertismente = baze_server::RuleazaScriptul(v, actual);
    std::printf("The first start after an upgrade from %s:\n%s\n", GetParam(), qPrintable(avertismente.join(u'\n')));
    QStringList curatate = avertismente.filter(QStringLiteral("curatata de ce nu a facut"));
    curatate.removeIf([&](const QString& a) {
        return std::any_of(std::begin(kCuvinteVoite), std::end(kCuvinteVoite), [&](const DeosebireVoita& x) {
            return versiune == QLatin1String(x.versiune) && a.contains(QLatin1String(x.linie));
        });
    });
    EXPECT_EQ(curatate, QStringList());
    // Chosen by its administrator, as the program chooses it: the upgrade
    // steps of this release it lacks, and the calculation functions.
    AdaugaUtilizator(db, rol, parola, true, false, false, false);
    sterge.RoluriDin(v);
    {
        Sesiune admin(v, rol, parola);
        ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
        ASSERT_EQ(admin.Mesaj("select public.pas_firma('salarii0001', p.numar) from public.pasi_firma() p "
                              "where p.numar > coalesce(public.versiune_firma('salarii0001', 'versiune_tabele')::integer, 0) "
                              "order by p.numar; select public.actualizeaza_functii_calcul('salarii0001')"),
                  QString());
    }
    EXPECT_EQ(db.scalar("select to_regprocedure('salarii0001.totaluri_foaie(integer)') is not null"), QStringLiteral("t"));
    // The month's parameters the calculation needs, as the administrator
    // types them.
    db.exec("update salarii0001.parametri set salmediu = 2000, procentcasangajat = 25, procentcassangajat = 10, "
            "procentsomajangajat = 0, procentimpozit = 10 where luna = 1 and anul = 2012");

    baze_server::BazaDinScript(f, actual);
    sterge.RoluriDin(f);
    const QStringList cv = Catalogul(v), cf = Catalogul(f);
    QStringList deosebiri = Deosebiri(cv, cf);
    deosebiri.removeIf([&](const QString& d) {
        return std::any_of(std::begin(kDeosebiriVoite), std::end(kDeosebiriVoite), [&](const DeosebireVoita& x) {
            return x.versiune && versiune == QLatin1String(x.versiune) && d.contains(QLatin1String(x.linie));
        });
    });
    EXPECT_EQ(deosebiri, QStringList()) << deosebiri.join(u'\n').toStdString();
    std::printf("%s: %lld objects of the converted catalogue against %lld of the fresh one, %lld differences\n",
                GetParam(), static_cast<long long>(cv.size()), static_cast<long long>(cf.size()),
                static_cast<long long>(deosebiri.size()));
    EXPECT_EQ(SecventeInUrma(db), QString());

    // The clerks' writes. Day 3 typed 8 hours worked by the grid: a split of
    // 8 within the norm; typed 10 again: split by the norm of 8 into 8
    // within it and 10 - 8 = 2 overtime. Day 4 typed 8 by the per-day
    // editor: a split of 8. Totals: the days worked hold 10 + 8 = 18
    // hours, of which 2 overtime, so within the norm 18 - 2 = 16, overtime
    // 2, worked 16 + 2 = 18 (an overtime hour is not within the norm too).
    {
        MessageScript mesaje;
        FoaieDePrezenta foaie(v);
        foaie.Salveaza(3, "LUC", 8, false);
        foaie.Salveaza(3, "LUC", 10, false);
        foaie.Salveaza(4, "LUC", 8, true);
    }
    const QString totaluri = QStringLiteral("select concat_ws('/', total_lucrate_norma, suplim1, total_lucrate) "
                                            "from salarii0001.prezenta where idpers = 1");
    EXPECT_EQ(db.scalar(totaluri), QStringLiteral("16/2/18"));
    EXPECT_EQ(db.scalar("select string_agg(concat_ws('/', ziua, lucr, suplim1), ',' order by ziua) "
                        "from salarii0001.justificari where idpers = 1"),
              QStringLiteral("3/8/2,4/8/0"));
    // Day 3's split set aside and taken back by the administrator: the
    // sheet stays as the per-day editor left it.
    const QString nr = db.scalar("select d.deoparte from salarii0001.pune_deoparte('justificari_idpers_ziua_key', "
                                 "array(select id from salarii0001.justificari where idpers = 1 and ziua = 3), "
                                 "array['proba']) d");
    {
        Sesiune admin(v, rol, parola);
        ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
        EXPECT_EQ(admin.Mesaj(QStringLiteral("select salarii0001.ia_inapoi_rand(%1)").arg(nr)), QString());
    }
    EXPECT_EQ(db.scalar(totaluri), QStringLiteral("16/2/18"));
    EXPECT_EQ(db.scalar("select concat_ws('/', causal_3, minute_3) from salarii0001.prezenta where idpers = 1"),
              QStringLiteral("LUC/10"));
    // The payroll's calculation of the month, the person's row.
    EXPECT_EQ(db.scalar("select count(*) from salarii0001.calcul_stat(0, 1, 2012, 0, 0, 1) c where c.idpers = 1"),
              QStringLiteral("1"));

    // A backup by the administrator, the month change, and the backup
    // restored: the company is back in January with its sheet, and its
    // catalogue is as it was.
    TZConnection c;
    c.HostName = QStringLiteral("127.0.0.1");
    c.Port = qEnvironmentVariableIntValue("PGPORT");
    c.User = rol;
    c.Password = parola;
    c.Database = v;
    c.Connect();
    Tbzip2 bz(nullptr);
    bz.Numaratoare = false;
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    const int id = db.scalar("select id from public.scheme_salarii where nume = 'salarii0001'").toInt();
    EXPECT_EQ(monthchange::ScrieArhiva(c, QStringLiteral("salarii0001"), id,
                                       {QStandardPaths::findExecutable(QStringLiteral("pg_dump")), c.HostName, c.Port,
                                        rol, parola, v},
                                       arhiva, bz),
              QString());
    monthchange::CerereDeschidere cerere;
    cerere.schema = QStringLiteral("salarii0001");
    cerere.idFirma = id;
    cerere.lunaInchisa = 1;
    cerere.anulInchis = 2012;
    try {
        const monthchange::RezultatDeschidere luna = monthchange::DeschidereLuna(c, cerere).Ruleaza();
        EXPECT_EQ(QStringLiteral("%1/%2").arg(luna.lunaNoua).arg(luna.anulNou), QStringLiteral("2/2012"));
    } catch (const monthchange::EroareDeschidere& e) {
        ADD_FAILURE() << "the month change failed at " << e.pas.toStdString() << ": " << e.motiv.toStdString();
    }
    EXPECT_EQ(db.scalar("select concat_ws('/', luna, anul) from public.scheme_salarii where id = $1",
                        {QString::number(id)}),
              QStringLiteral("2/2012"));
    EXPECT_EQ(db.scalar("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 2 and anul = 2012"),
              QStringLiteral("1"));
    const monthchange::RezultatRestaurare restaurare =
        monthchange::RestaureazaArhiva(c, QStringLiteral("salarii0001"), id, arhiva, bz);
    EXPECT_TRUE(restaurare.reusit) << restaurare.mesaj.toStdString();
    EXPECT_EQ(db.scalar("select concat_ws('/', luna, anul) from public.scheme_salarii where id = $1",
                        {QString::number(id)}),
              QStringLiteral("1/2012"));
    EXPECT_EQ(db.scalar("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 2 and anul = 2012"),
              QStringLiteral("0"));
    EXPECT_EQ(db.scalar(totaluri), QStringLiteral("16/2/18"));
    EXPECT_EQ(Deosebiri(Catalogul(v), cv), QStringList());
}

// The list above is that of the releases whose scripts the tests keep: a
// release added there is converted too.
TEST(ConversieVersiuni, EveryReleaseWhoseScriptIsKeptIsConverted)
{
    QStringList pastrate =
        QDir(testsupport::SourceDir() + QStringLiteral("/tests/shell/date"))
            .entryList({QStringLiteral("public_*.sql.bz2")}, QDir::Files)
            .replaceInStrings(QRegularExpression(QStringLiteral("^public_(.*)\\.sql\\.bz2$")), QStringLiteral("\\1"));
    QStringList convertite;
    for (const char* v : kVersiuni)
        convertite << QLatin1String(v);
    pastrate.sort();
    convertite.sort();
    EXPECT_EQ(convertite, pastrate);
}

INSTANTIATE_TEST_SUITE_P(Versiuni, ConversieVersiune, ::testing::ValuesIn(conversie::kVersiuni),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
