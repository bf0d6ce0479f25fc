/*
 * Builds the main data module: the connection, the tables and queries on it, the update objects
 * that hold the SQL of their saves, and the data sources over them. The constructor makes the
 * connection first, then the components in an order where later ones take pointers to earlier
 * ones, and only then hooks events, conflict handling and the check before a save. The column
 * lists at the top feed the insert and update texts, so a list decides what a save writes. The
 * texts keep :schema in place of the company, to be filled in when one is chosen.
 */
#include "shell/udm.h"

#include "db/PasiFirma.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/sys/System.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/ModulDate.h"
#include "shell/StareFirma.h"

#include <QRegularExpression>

// Null until the constructor of Tdm starts and again once its destructor has run.
Tdm* dm = nullptr;
TXMLDocument DocumentSetari;
XmlNode RadacinaSetari;

namespace {

// Columns of a person that a new row and a save write.
const char* const kColoanePersonal[] = {
    "idsectie", "nume", "prenume", "seriabi", "numarulbi", "idlocalitate", "strada", "nr", "bloc", "scara",
    "etaj", "ap", "sector", "telefon", "email", "codpostal", "marca", "functia", "ordine", "idcasaasigurari",
    "pensionar", "platestesomaj", "platestecas", "platestecass", "platesteimpozit", "arefunctiedebaza",
    "orepezi", "orenormale", "dataangajarii", "dataplecarii", "efunctionarpublic", "venitdela", "plecatla",
    "cnp", "starecivila", "nrcopii", "permisa", "permisb", "permisc", "permisd", "permise", "engleza",
    "franceza", "germana", "italiana", "rusa", "poza", "grupamunca", "handicapat", "indcs", "vechime_ll",
    "vechime_aa", "initiala", "tipvenitff2", "cor", "id_functie", "elibde", "elibla", "nr_carte",
    "serie_carte", "nr_contract", "serie_contract", "tarifarlamedie", "idcategorie", "normaprescolar",
    "normaprimar", "normagimnazial", "normaliceal", "normaprofesional", "normapostliceal", "tipcadru",
    "integrare", "vechime_invatamant_ll", "vechima_invatamant_aa", "vechime_munca_ll", "vechime_munca_aa",
    "angajatperioadadeterminata", "angajatextern", "functieconducere", "datafunctieconducere",
    "numar_vestiar", "numar_cartela", "inacord", "postocupat", "postplora", "postcumul", "postvacant",
    "idcompartiment", "idformatie", "sedepuneff", "bonus_dublu", "tasca", "tip_asigurat", "id_centru_cost",
    "plateste_cci", "plateste_fambp", "plateste_garantare", "norma_inegala", "tip_contract",
};
// Written beside the columns above by both (a save of a person leaves out
// bonus_dublu, the money rights' own).
const char* const kColoanePersonalModificare[] = {
    "id_cetatenie", "id_tip_act_identitate", "id_nationalitate", "nr_itm", "data_itm",
};
// Columns of a month row that its insert writes.
const char* const kColoaneSalarizare[] = {
    "idpers", "luna", "anul", "orelucrate", "oreinvoire", "orenemotivate", "orenoapte", "orestopproductie",
    "zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs", "tarifar",
    "zilecmriscu", "primabruta", "primaneta", "salariul13", "salariul13net", "diferente", "avans",
    "zi_avans", "avansco", "cardlichidare", "cardavans", "cardavansco", "cardprime", "cardsalariul13",
    "sumaacord", "numartichete", "participarelaprofit", "primaneimpozabila", "ajutordeces", "ajutorunitate",
    "pensiiocupationale", "diferentediurna", "ziledelegatie", "startco", "sfarsitco", "sumaco",
    "zilecmneplatit", "zilecmfarasomaj", "drepturibrute", "zilenel", "debit_impozit", "prima_somaj",
    "prima_cas", "prima_sanatate", "prima_impozit", "venitnet", "deducere", "venitdebaza", "impozit",
    "bazaco", "oreavans", "procrealizari", "oreplora", "sumaplora", "bazaplora", "orecumul", "sumacumul",
    "bazacumul", "salbaza", "salbrut", "oregarda1", "oregarda2", "sumagarda1", "sumagarda2", "sumacercetare",
    "oremasterat", "sumamasterat", "orepsiho", "sumapsiho", "venituriproprii", "indprofconsultanti",
    "valoarecuponpensie", "prima8", "prima10", "sumacursuri", "profesorconsultant", "ziuaacordariiavansco",
    "venitaltaunitate", "ore_invoire_retribuite", "altededuceri", "zlp", "nrtichete_avans", "surplus_co",
    "tichete_cadou_salariati", "salbazalucrat", "tb", "suma_compensare_n", "debit_cas", "debit_somaj",
    "zile_st", "suma_st", "cs_st", "imp_st", "orel329", "debit_urmator", "debit_anterior", "baza2009",
    "gratuitati", "ore_penalizate", "majorare_15", "suma_majorare_15", "debit_sanatate", "scutireog6",
    "normalunii",
};
// Of those, the ones an insert writes as 0 when the new row leaves them empty.
const char* const kColoaneSalarizareZero[] = {
    "sumacercetare", "oremasterat", "sumamasterat", "orepsiho", "sumapsiho", "venituriproprii",
    "valoarecuponpensie", "sumacursuri", "ziuaacordariiavansco", "venitaltaunitate", "zlp",
    "nrtichete_avans", "suma_compensare_n", "debit_cas", "debit_somaj", "zile_st", "suma_st", "orel329",
};
// Written by a save of a month row beside the insert's columns.
const char* const kColoaneSalarizareModificare[] = {
    "suma_cmu", "suma_cma", "suma_cmr", "somaj", "cas", "cass", "salnet", "sporuri", "retineri", "restplata",
    "seflucrat", "oresup1", "oresup2", "oresd", "sumaoresuplimentare", "sumaoresd", "cassperantd",
    "cassperantv", "suma_cmru", "stimulente", "stimulente_somaj", "stimulente_cas", "stimulente_sanatate",
    "stimulente_impozit", "stimulente_nete", "oslalunaanterioara", "penalizari_procent", "penalizari_suma",
    "penalizarilabaza", "primavacanta", "primavacantaacordata", "oreplora1", "oreplora2", "idgrilaplora",
    "idgrilaplora1", "idgrilaplora2", "orecumul1", "orecumul2", "idgrilacumul", "idgrilacumul1",
    "idgrilacumul2", "sumanoapte", "spor1", "spor2", "sumastopproducetie", "sumacmfarasomaj",
    "tichete_cadou", "min_acord", "suma_min_acord", "min_regie", "min_pauza", "suma_min_regie",
    "zile_crestere_copil", "bonus", "randament", "orelucrate_regie", "tichete_retinute",
    "suma_tichete_compensate", "val_min_acord", "difsimultan", "difrural",
};
// Columns of a person that the timesheet query saves with the month row.
const char* const kColoanePersonalPontaj[] = {
    "vechime_ll", "vechime_aa", "vechime_invatamant_ll", "vechima_invatamant_aa", "vechime_munca_ll",
    "vechime_munca_aa", "tarifarlamedie", "normaprescolar", "normaprimar", "normagimnazial", "normaliceal",
    "normaprofesional", "normapostliceal", "tipcadru", "integrare", "functieconducere", "datafunctieconducere",
    "inacord", "postocupat", "postplora", "postcumul", "postvacant", "bonus_dublu",
};
// Month-row columns the timesheet query does not save: the key.
const char* const kNesalvatePontaj[] = {"idpers", "luna", "anul"};

// Every table of a company, in the order a restore empties them.
const char* const kTabeleFirma[] = {
    "nationalitate", "cetatenii", "a11", "a12", "a3a", "a3b", "a3c", "acord", "ajutor_social",
    "coasigurati_sociali", "banci", "bazacalcul", "bazelasporuri", "bazesporuri", "cap1", "cap2", "casesanatate",
    "cm1", "cm2", "coasigurati", "concediimedicale", "conturi", "conturilabanci", "d100", "d102", "functii",
    "judete", "localitati", "note_cont", "obligatii", "operatii", "opeuri", "opsanatate", "parametri",
    "persoaneretineri", "persoanesporuri", "personal", "rectificari", "responsabili", "retineri", "salarizare",
    "personal_decizii", "sectii", "sporuri", "studii", "stat_social", "statii", "tari", "tichete", "transev",
    "causale", "justificari", "centre_cost", "repartizare_centre", "arhiva", "cercetare", "contracte_cercetare",
    "trepte_ierarhice", "punctelucru", "criterii", "perseval", "evaluari", "posturi", "personal_recrutat",
    "categorii", "cumulsialtele", "prezenta", "compartimente", "formatii", "export", "tip_act_identitate",
    "directoare", "corespondente", "note_bugetare", "ff", "personal_acte_aditionale", "dda", "sdda",
    "sectii_conventii", "note", "persoane_note",
};

// Taking the array by reference lets the compiler deduce N, so a list can grow or shrink without a
// count to keep in step. The order of the array is kept, and duplicates are not removed: a column
// named twice would appear twice in the SQL, which the server refuses in an insert or in the set
// part of an update.
template <size_t N>
QStringList lista(const char* const (&a)[N])
{
    QStringList l;
    for (const char* c : a)
        l << QString::fromLatin1(c);
    return l;
}

// "a = :a, b = :b" for the columns.
QString atribuiri(const QStringList& coloane)
{
    // The parameter has the same name as its column, so the lists must use the exact field names
    // of the dataset. An empty list gives an empty text, which would leave an update with nothing
    // after "set"; callers pass at least one column.
    QStringList s;
    for (const QString& c : coloane)
        s << c + QStringLiteral(" = :") + c;
    return s.join(QStringLiteral(", "));
}

// Gives the values part of an insert: {"luna", "anul"} becomes ":luna, :anul". It must be called
// with the same list that is joined for the column names, because the server matches the two by
// position and not by name.
QString valori(const QStringList& coloane)
{
    QStringList s;
    for (const QString& c : coloane)
        s << u':' + c;
    return s.join(QStringLiteral(", "));
}

// Writes the script that empties a company: triggers off, rows deleted, triggers on again, inside
// one transaction. In PostgreSQL switching triggers is transactional too, so a rollback brings
// back both the rows and the trigger state, and other sessions do not see a half-emptied company.
QString textStergereTotala()
{
    QStringList l{QStringLiteral("BEGIN TRANSACTION;")};
    // "disable trigger all" also turns off the internal triggers behind foreign keys. The deletes
    // below can therefore run in any order without being refused, but no cascade runs either: a
    // table is emptied only if it is named in one of the lists. PostgreSQL lets only a superuser
    // switch off those internal triggers.
    for (const char* t : kTabeleFirma)
        l << QStringLiteral("alter table :schema.%1 disable trigger all;").arg(QLatin1String(t));
    for (const char* t : kTabeleFirma)
        l << QStringLiteral("delete from :schema.%1;").arg(QLatin1String(t));
    // The triggers of these four tables are not switched off, so whatever triggers they have fire
    // as usual while they are emptied.
    for (const char* t : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
        l << QStringLiteral("delete from :schema.%1;").arg(QLatin1String(t));
    // This must cover the same list as the disabling loop, since a table left out here would keep
    // its foreign keys unchecked after the commit. It turns on all the triggers of the table,
    // including one that was already off before the script.
    for (const char* t : kTabeleFirma)
        l << QStringLiteral("alter table :schema.%1 enable trigger all;").arg(QLatin1String(t));
    l << QStringLiteral("COMMIT;");
    return l.join(u'\n');
}

}  // namespace

// With "id, :luna_curenta, :anul_curent" as the key and "from p" as the ending, the text reads
// "select id, :luna_curenta, :anul_curent, false from p on conflict do nothing". The key must give
// exactly three expressions, in the order person, month, year. The conflict clause works through a
// unique index: a row already there is skipped without an error, and then no row counts as
// inserted. All three arguments are put in by a single arg call, so a percent sign inside one is
// not expanded by the next.
QString Tdm::TextRandNou(const QString& tabel, const QString& cheie, const QString& conditie)
{
    // The amounts of a new row are their columns' defaults, 0: the insert
    // names only the key, all that a personnel clerk, who makes the row of a
    // new employee, may write of it.
    return QStringLiteral("insert into %1 (idpers, luna, anul, profesorconsultant) select %2, false %3 "
                          "on conflict do nothing")
        .arg(tabel, cheie, conditie);
}

// The order of the steps counts. The connection comes first because the component builder takes
// it, the datasets exist before the events and the conflict handling are set up, and the settings
// are read last, when the whole module stands. Without an owner the module belongs to Application.
Tdm::Tdm(TComponent* owner) : TComponent(owner ? owner : static_cast<TComponent*>(Application), QStringLiteral("dm"))
{
    // Set before any member below has a value. Code reached during construction can already use
    // dm, but may touch only what has been created by then.
    dm = this;
    db = new TZConnection(this, QStringLiteral("db"));
    // No statement of the program waits for another session without end.
    AsteaptaMarginit(*db);
    // A deduction line names its deduction (the server's foreign key): a
    // line written with a deduction another workstation deleted, and a
    // deletion of a deduction a line names, are told as the editors tell
    // them.
    db->ForeignKeyMessages[QStringLiteral("persoaneretineri_idretinere_fkey")] = {
        QStringLiteral("idretinere"), QStringLiteral("Retinerea nu mai exista: a fost stearsa pe alt calculator!"),
        QStringLiteral("Retinerea este folosita la salariati si nu poate fi stearsa !!!")};
    // A refusal met inside a function of the program on one of the
    // program's tables, sequences or schemas is a right of the program the
    // login lacks; on another's object, the server's words name it.
    db->OwnObject = [](const QString& fel, const QString& nume) {
        // Four digits or more after the prefix: "salarii0001" and "salarii12345" match,
        // "salarii001" and "salarii0001_vechi" do not. Being static, the expression is compiled
        // once, at the first refusal that is checked.
        static const QRegularExpression schemaFirma(QStringLiteral("^salarii[0-9]{4,}$"));
        if (fel == QLatin1String("schema"))
            return nume == QLatin1String("public") || schemaFirma.match(nume).hasMatch();
        // Tables and sequences are looked up by bare name among the program's own relations. Any
        // other kind of object gives false and so keeps the server's words.
        return (fel == QLatin1String("table") || fel == QLatin1String("sequence")) &&
               RelatiileProgramului().contains(nume);
    };
    // The dataset members get their values here; before this call they hold no usable pointer.
    CreeazaComponente();
    LeagaEvenimente();
    // The company chooser saves before any binding does this.
    TrateazaConflicte(this);
    // The hook is on the connection and is handed the dataset being saved, so the month check is
    // not repeated for each dataset. The lambda keeps a pointer to this module and must not be
    // called once the module is gone.
    db->BeforeApply = [this](TDataSet& ds) { VerificaLunaFirmei(ds); };
    DataModuleCreate();
}

// The settings are written back first, while the members of the module still exist and dm still
// points to it.
Tdm::~Tdm()
{
    DataModuleDestroy();
    // Leaves the pointer alone when another instance has taken it over in the meantime.
    if (dm == this)
        dm = nullptr;
}

// Tables and queries must be created before the update objects and the data sources, because those
// two steps receive the dataset pointers by value: a pointer read before it was set would stay
// wrong for good. A new dataset therefore belongs in one of the first two steps, and a new link
// between components at the end.
void Tdm::CreeazaComponente()
{
    const ConstructorModul m(this, db);
    CreeazaTabele(m);
    CreeazaInterogari(m);
    CreeazaActualizari(m);
    CreeazaSurse(m);
    // The attestation query follows the current person.
    adeverinta->SetMasterSource(sPersonal);
}

// Creates one table component per line: its name, the table it reads, a tag, the sort columns and
// whether it takes all the columns. Names with :schema belong to the chosen company. Names without
// it, such as caen or cor, are found through the server's search path, except public.utilizatori,
// which names its schema. The tables that CreeazaActualizari gives an update object pass false as
// the last argument, since their own texts list the columns written.
void Tdm::CreeazaTabele(const ConstructorModul& m)
{
    auto tabel = [&m](const char* nume, const char* numeTabel, int tag, const char* sortare, bool toateColoanele) {
        return m.tabel(nume, numeTabel, tag, sortare, toateColoanele);
    };
    tRetineri = tabel("tRetineri", ":schema.retineri", 0, "", false);
    tLocalitati = tabel("tLocalitati", ":schema.localitati", 0, "nume", true);
    tJudete = tabel("tJudete", ":schema.judete", 0, "nume", true);
    tTari = tabel("tTari", ":schema.tari", 0, "nume", true);
    tBazeSporuri = tabel("tBazeSporuri", ":schema.bazesporuri", 0, "", false);
    tSporuri = tabel("tSporuri", ":schema.sporuri", 0, "denumire", false);
    tPersonal = tabel("tPersonal", ":schema.personal", 0, "nume", false);
    tBazeLaSporuri = tabel("tBazeLaSporuri", ":schema.bazelasporuri", 0, "", true);
    tMonitor = tabel("tMonitor", "scheme_salarii", 0, "nume", true);
    // The schema version is the upgrade's own record.
    tMonitor->NotWrittenFields = {QStringLiteral("versiune_major"), QStringLiteral("versiune_minor"),
                                  QStringLiteral("versiune_text")};
    tPersoaneSporuri = tabel("tPersoaneSporuri", ":schema.persoanesporuri", 0, "", true);
    tSectii = tabel("tSectii", ":schema.sectii", 0, "denumire", true);
    tCaseAsigurari = tabel("tCaseAsigurari", ":schema.casesanatate", 0, "denumire", false);
    tBanci = tabel("tBanci", ":schema.banci", 0, "", false);
    tOperatii = tabel("tOperatii", ":schema.operatii", 0, "", false);
    tSalarizare = tabel("tSalarizare", ":schema.salarizare", 0, "", false);
    tPersoaneRetineri = tabel("tPersoaneRetineri", ":schema.persoaneretineri", 0, "", true);
    tCoasigurati = tabel("tCoasigurati", ":schema.coasigurati", 0, "nume", true);
    tConcediiMedicale = tabel("tConcediiMedicale", ":schema.concediimedicale", 0, "", false);
    tAcord = tabel("tAcord", ":schema.acord", 0, "", true);
    tConturiLaBanci = tabel("tConturiLaBanci", ":schema.conturilabanci", 0, "", false);
    tParametrii = tabel("tParametrii", ":schema.parametri", 0, "", true);
    // The record of the 2010 raise is written by the raise alone.
    tParametrii->NotWrittenFields = {QStringLiteral("majorare_l285")};
    tCaen = tabel("tCaen", "caen", 0, "caen", true);
    tresponsabili = tabel("tresponsabili", ":schema.responsabili", 0, "", false);
    tBazaCm = tabel("tBazaCm", ":schema.bazacalcul", 0, "", false);
    tStudii = tabel("tStudii", ":schema.studii", 0, "", false);
    tRec = tabel("tRec", ":schema.rectificari", 0, "", false);
    tzilelucratoare = tabel("tzilelucratoare", "zilelucratoare", 0, "", false);
    tVechime = tabel("tVechime", ":schema.transev", 0, "", false);
    tAjutor = tabel("tAjutor", ":schema.ajutor_social", 0, "nume", false);
    tStat = tabel("tStat", ":schema.stat_social", 0, "", true);
    tTichete = tabel("tTichete", ":schema.tichete", 0, "", false);
    tNote = tabel("tNote", ":schema.note_cont", 0, "", false);
    tObligatii = tabel("tObligatii", ":schema.obligatii", 0, "", false);
    tCor = tabel("tCor", "cor", 0, "", false);
    td100 = tabel("td100", ":schema.d100", 0, "rand", false);
    topeuri = tabel("topeuri", ":schema.opeuri", 0, "numar", false);
    tFunctii = tabel("tFunctii", ":schema.functii", 0, "denumire", false);
    tCriterii = tabel("tCriterii", ":schema.criterii", 0, "", false);
    tPerseval = tabel("tPerseval", ":schema.perseval", 0, "", false);
    tEvaluari = tabel("tEvaluari", ":schema.evaluari", 0, "", false);
    tEvaluariCriterii = tabel("tEvaluariCriterii", ":schema.evaluaricriterii", 0, "", false);
    tPosturi = tabel("tPosturi", ":schema.posturi", 0, "", false);
    tPersonalRecrutat = tabel("tPersonalRecrutat", ":schema.personal_recrutat", 0, "", false);
    tChart = tabel("tChart", "", 0, "", false);
    tCoduriBoli = tabel("tCoduriBoli", "coduriboli", 0, "", true);
    tPuncteLucru = tabel("tPuncteLucru", ":schema.punctelucru", 0, "", true);
    tTrepteIerarhice = tabel("tTrepteIerarhice", ":schema.trepte_ierarhice", 0, "", true);
    tUtilizatori = tabel("tUtilizatori", "public.utilizatori", 0, "", true);
    td102 = tabel("td102", ":schema.d102", 0, "rand", false);
    tTrezorerii = tabel("tTrezorerii", "trezorerii", 0, "", true);
    tContrateCercetare = tabel("tContrateCercetare", ":schema.contracte_cercetare", 0, "", true);
    tcumulsialtesume = tabel("tcumulsialtesume", ":schema.cumulsialtele", 0, "", false);
    tExport = tabel("tExport", ":schema.export", 1, "", true);
    tTemei = tabel("tTemei", ":schema.temeiuri_legale", 1, "", true);
    tTipAct = tabel("tTipAct", ":schema.tip_act_identitate", 0, "", true);
    tCompartimente = tabel("tCompartimente", ":schema.compartimente", 0, "", true);
    tFormatii = tabel("tFormatii", ":schema.formatii", 0, "", true);
    tCoasigurati_sociali = tabel("tCoasigurati_sociali", ":schema.coasigurati_sociali", 0, "", true);
    tJustificari = tabel("tJustificari", ":schema.justificari", 0, "", true);
    tDirectoare = tabel("tDirectoare", ":schema.directoare", 0, "", false);
    tDecizii = tabel("tDecizii", ":schema.personal_decizii", 0, "", false);
    tNote_bugetare = tabel("tNote_bugetare", ":schema.note_bugetare", 0, "", true);
    tFF = tabel("tFF", ":schema.ff", 2, "", true);
    tActe_aditionale = tabel("tActe_aditionale", ":schema.personal_acte_aditionale", 0, "", false);
    // Sorted by two columns: people who share the same nume are ordered among themselves by
    // prenume.
    tdda = tabel("tdda", ":schema.dda", 0, "nume;prenume", true);
    tsdda = tabel("tsdda", ":schema.sdda", 0, "", true);
    tSectiiConventii = tabel("tSectiiConventii", ":schema.sectii_conventii", 0, "", true);
    tNoteVetan = tabel("tNoteVetan", ":schema.note", 0, "", false);
    tPersoaneNote = tabel("tPersoaneNote", ":schema.persoane_note", 0, "", false);
}

// The queries, then the read-only queries.
void Tdm::CreeazaInterogari(const ConstructorModul& m)
{
    auto query = [&m](const char* nume, int tag, const QString& text) { return m.query(nume, tag, text); };
    auto ro = [&m](const char* nume, int tag, const QString& text) { return m.ro(nume, tag, text); };
    // The starting text of four read-only queries: auxqry, qryDefine, qry and qryMesaje. Selecting
    // last_value from a sequence only looks at it; unlike nextval it uses up no number. The text
    // names no company, so it is the same whichever one is chosen.
    const QString secventa = QStringLiteral("select last_value from public.scheme_id_seq");
    const QString L = QStringLiteral("\n");
    // Offers the allowances that can still be added to the base :idbaza: those not linked to it
    // yet, without :idspor itself. A base with no links gets every allowance but that one. In SQL
    // "not in" matches nothing once the inner list holds a null, so the links must have their
    // idspor filled in.
    qSporuri = query("qSporuri", 0,
        QStringLiteral("select * from :schema.sporuri as sp where (id not in (select idspor from :schema.bazelasporuri "
                       "where idbaza = :idbaza)) and (id <>:idspor) order by sp.denumire"));
    // Lines exist per person and month, so all three parameters are needed to get one month's
    // allowances. With select * the columns of the line come before those of the allowance; where
    // both tables use the same column name, the line's comes first. The inner join drops a line
    // whose allowance no longer exists.
    qPersoaneSporuri = query("qPersoaneSporuri", 0,
        QStringLiteral("select * from :schema.persoanesporuri as ps inner join :schema.sporuri as s") + L +
        QStringLiteral("on ps.idspor = s.id") + L +
        QStringLiteral("where (ps.idpers  = :idpers and ps.luna = :luna and ps.anul = :anul)") + L +
        QStringLiteral("order by s.denumire"));
    // Has the same shape as the allowances query above: the columns of the person's line first,
    // then those of the deduction, for one person and one month.
    qPersoaneRetineri = query("qPersoaneRetineri", 0,
        QStringLiteral("select * from :schema.persoaneretineri as pr inner join :schema.retineri as r") + L +
        QStringLiteral("on pr.idretinere = r.id") + L +
        QStringLiteral("where (pr.idpers  = :idpers and pr.luna = :luna and pr.anul = :anul)") + L +
        QStringLiteral("order by r.denumire"));
    qConcediiMedicale = query("qConcediiMedicale", 0,
        QStringLiteral("select * from :schema.concediimedicale as cm inner join :schema.personal as p") + L +
        QStringLiteral("        on cm.idpers = p.id") + L +
        QStringLiteral("where (cm.idpers  = :idpers and cm.luna = :luna and cm.anul = :anul)"));
    qCoasigurati = query("qCoasigurati", 0,
        QStringLiteral("select * from :schema.coasigurati as c where c.idpers = :idpers order by c.nume"));
    qAcord = query("qAcord", 0,
        QStringLiteral("select * from :schema.acord as ac where (ac.idpers = :idpers and ac.luna = :luna and "
                       "ac.anul = :anul) order by ac.ziua"));
    // Both ends of the day range are included, so ziua1 = 5 and ziua2 = 5 give just the 5th. The
    // range stays inside one month, because luna and anul are single values; qrStatAcord below is
    // the one that can cross months.
    qAcordOperatie = query("qAcordOperatie", 0,
        QStringLiteral("select * from :schema.acord as ac inner join :schema.operatii as op") + L +
        QStringLiteral("on ac.idoperatie = op.id") + L +
        QStringLiteral("where (ac.idpers  = :idpers   and ac.luna = :luna and ac.anul = :anul and ac.ziua  >= :ziua1 "
                       "and ac.ziua  <=  :ziua2)") + L +
        QStringLiteral("order by ac.ziua, op.denumire"));
    // The day is stored as three numbers, so a date is built from them before comparing: luna 3,
    // ziua 15 and anul 2009 give "3 15 2009", read as 15 March 2009. Both limits are included and
    // may lie in different months or years. Sorting by year, month and day as numbers gives the
    // order of the calendar. Here the operation's columns come before those of the work line, the
    // reverse of qAcordOperatie.
    qrStatAcord = query("qrStatAcord", 0,
        QStringLiteral("select *  from :schema.operatii as op , :schema.acord as ac") + L +
        QStringLiteral("where (op.id = ac.idoperatie and ac.idpers = :idpers  and(") + L +
        QStringLiteral("to_date( ac.luna || ' ' || ac.ziua || ' ' ||ac.anul , 'MM DD YYYY') >= :date1) and") + L +
        QStringLiteral("(to_date( ac.luna || ' ' || ac.ziua || ' ' ||ac.anul , 'MM DD YYYY') <= :date2))") + L +
        QStringLiteral("order  by ac.anul , ac.luna , ac.ziua"));
    studii = query("studii", 0,
        QStringLiteral("select  *  from  :schema.studii  as s") + L + QStringLiteral("where (s.idpers = :id)"));
    // Created without a text, like qManevra2 and qManevra3; whoever uses one sets its SQL before
    // opening it.
    qManevra = query("qManevra", 1, QString());
    qRec = query("qRec", 0,
        QStringLiteral("select * from :schema.rectificari as r inner join  :schema.personal  as p") + L +
        QStringLiteral("on r.idpers = p.id"));
    // The link to the current person cannot be made here, since sPersonal is created only in
    // CreeazaSurse. CreeazaComponente makes it after all the components exist.
    adeverinta = query("adeverinta", 1, QStringLiteral("select * from :schema.personal as s where (s.id = :idpers)"));
    // The two tables are tied by giving both the same :idpers instead of by a join condition, so
    // the parameter has to reach both places. A person without a payroll row in the month asked
    // for gives no row at all, even though the person exists.
    adeverinta_venit = query("adeverinta_venit", 1,
        QStringLiteral("select * from :schema.personal as p , :schema.salarizare as s ") + L +
        QStringLiteral("where (p.id = :idpers  and s.idpers = :idpers and s.luna=:luna_curenta and "
                       "s.anul=:anul_curent)"));
    // An aggregate without grouping always returns one row: when transev is empty, m is null and
    // the dataset is still not empty.
    qmax = query("qmax", 0, QStringLiteral("select max(panala) as m from :schema.transev"));
    // Tickets hang on the id of the month row in salarizare, not on the person. The parameter :tip
    // is cast on the server, so the text 'true' or 'false' is enough to choose between the advance
    // tickets and the others.
    qTichete = query("qTichete", 1,
        QStringLiteral("select * from :schema.tichete as tic where (tic.idsalarizare = :id and "
                       "tic.de_avans=cast(:tip as boolean))"));
    // Joins each accounting line with its obligation and its section note; a line lacking either
    // one does not appear. den_nota is the obligation's name, a space and the note's code, and in
    // SQL it is null if either of the two is null.
    qNote = query("qNote", 0,
        QStringLiteral("select  c.*, o.*, r.*, o.nume ||' '|| r.cod as den_nota from :schema.note_cont as c , "
                       ":schema.obligatii as o, :schema.note as r where c.id_oblig = o.id and c.id_sectie = r.id"));
    qPersoaneConturi = query("qPersoaneConturi", 0,
        QStringLiteral("select * from :schema.conturilabanci as cb , :schema.banci as bc") + L +
        QStringLiteral("where (cb.idbanca = bc.id and cb.idpers  = :idpers and cb.luna = :luna and cb.anul = :anul)") +
        L + QStringLiteral("order by cb.id asc,bc.denumire"));
    qBanci = query("qBanci", 0, QStringLiteral("select * from :schema.banci as b order by b.denumire"));
    qPerseval = query("qPerseval", 1, QStringLiteral("select * from :schema.perseval as pe where (pe.idpers = :id)"));
    qEvaluariCriterii = query("qEvaluariCriterii", 1,
        QStringLiteral("select * from :schema.evaluaricriterii as ec where (ec.id = :id)"));
    // The month rows of one section with their people; every company choice
    // rebuilds it with the year and month written in.
    qSalarizare = query("qSalarizare", 0,
        QStringLiteral("select sal.id as idsal, pers.*, sal.* from :schema.personal as pers, :schema.salarizare as sal") +
        L + QStringLiteral("where (sal.idpers  = pers.id and sal.anul = :anul_curent and sal.luna = :luna_curenta and "
                           "idsectie=:idsectie) order by") +
        L + QStringLiteral(" nume, prenume"));
    qRecrutatiStudii = query("qRecrutatiStudii", 1,
        QStringLiteral("select * from :schema.studii as s where (s.idpers = :id)"));
    qPersonal = query("qPersonal", 0, QStringLiteral("select * from :schema.personal order by nume"));
    qManevra2 = query("qManevra2", 1, QString());
    qPersoaneCercetare = query("qPersoaneCercetare", 0,
        QStringLiteral("select * from :schema.cercetare as c where (c.id = :id)"));
    qDecizii = query("qDecizii", 1, QStringLiteral("select * from personal_decizii where idpers=:id"));
    qManevra3 = query("qManevra3", 1, QString());
    // The same lines as qPersoaneSporuri, kept only where the allowance has labaza2009 set. A null
    // flag is not equal to true, so an allowance where it was never filled in is left out.
    qPersoaneSporuri2009 = query("qPersoaneSporuri2009", 0,
        QStringLiteral("select * from :schema.persoanesporuri as ps inner join :schema.sporuri as s") + L +
        QStringLiteral("on ps.idspor = s.id") + L +
        QStringLiteral("where (ps.idpers  = :idpers and ps.luna = :luna and ps.anul = :anul and s.labaza2009 = true)") +
        L + QStringLiteral("order by s.denumire"));
    qActe_aditionale = query("qActe_aditionale", 1,
        QStringLiteral("select * from personal_acte_aditionale where idpers=:id"));
    qPersoaneNote = query("qPersoaneNote", 0,
        QStringLiteral("select * from :schema.persoane_note as pn inner join :schema.note as n") + L +
        QStringLiteral("on pn.idnota = n.id") + L + QStringLiteral("where (pn.idpers  = :idpers)") + L +
        QStringLiteral("order by n.denumire"));

    auxqry = ro("auxqry", 0, secventa);
    qryDefine = ro("qryDefine", 0, secventa);
    qryStatii = ro("qryStatii", 0, QStringLiteral("select *  from :schema.statii_in_lucru(:ip_address);"));
    qry = ro("qry", 0, secventa);
    qryMesaje = ro("qryMesaje", 0, secventa);
    // Only the text is stored here; nothing is deleted until the query is run. It contains its own
    // BEGIN and COMMIT, so it controls its transaction itself.
    deleteAllData = ro("deleteAllData", 0, textStergereTotala());
}

// Gives each edited dataset its own update, insert and delete texts. :OLD_id is the id as it was
// read, so a row is found even if the field changed since. The insert texts end by returning a
// column called id, even when the last table written calls it idpers or id_retinere, because the
// dataset takes the key of its new row from there. A text may hold several statements, which keeps
// dependent tables in step with the main one.
void Tdm::CreeazaActualizari(const ConstructorModul& m)
{
    const QString L = QStringLiteral("\n");
    auto update = [&m](const char* nume, TDataSet* ds, const QString& modifica, const QString& insereaza,
                       const QString& sterge) { return m.update(nume, ds, modifica, insereaza, sterge); };
    // The full list serves the insert of a person, and the copy made below, without one column,
    // serves the save, so a column added to kColoanePersonal or kColoanePersonalModificare reaches
    // both. In the insert text the part named s is read by nobody, yet PostgreSQL still runs it to
    // the end, as it does with any data-changing part of a with clause. If one of the three
    // inserts fails, none of them stays.
    const QStringList colPersonal = lista(kColoanePersonal) + lista(kColoanePersonalModificare);
    QStringList colPersonalModificare = colPersonal;
    colPersonalModificare.removeAll(QStringLiteral("bonus_dublu"));
    // A new person comes with his month row and his calculation-base row,
    // both keyed by the id the server gave him, all in one statement.
    uPersonal = update("uPersonal", tPersonal,
        QStringLiteral("update :schema.personal set ") + atribuiri(colPersonalModificare) +
            QStringLiteral(" where id = :OLD_id"),
        QStringLiteral("with p as (insert into :schema.personal (") + colPersonal.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valori(colPersonal) + QStringLiteral(") returning id),") + L +
            QStringLiteral("s as (") +
            TextRandNou(QStringLiteral(":schema.salarizare"), QStringLiteral("id, :luna_curenta, :anul_curent"),
                        QStringLiteral("from p")) +
            QStringLiteral(")") + L +
            QStringLiteral("insert into :schema.bazacalcul (idpers) select id from p returning idpers as id"),
        // Everything that belongs to the person goes with him, in the one
        // transaction of the delete, through the server's function: the only
        // way a personnel clerk removes a person's rows.
        QStringLiteral("select public.sterge_salariat(:schema_firma, :OLD_id)"));

    // Every column of the row is written by both, so nothing typed into a
    // new row is dropped; the timesheet writes cususpendare too.
    QStringList colSalarizareModificare = lista(kColoaneSalarizare) + lista(kColoaneSalarizareModificare);
    // Appended before the list is used, so it ends up in the insert and the save of tSalarizare
    // and, through the copy made further down, in the save of the timesheet.
    colSalarizareModificare << QStringLiteral("cususpendare");
    const QStringList zeroSalarizare = lista(kColoaneSalarizareZero);
    // Runs parallel to colSalarizareModificare, one value for each column in the same order. A
    // column in the zero list, such as zlp, becomes "coalesce(cast(:zlp as numeric), 0)", while
    // avans stays ":avans" and is written as null when empty. The cast gives the parameter a type
    // the server can work with even when it holds null.
    QStringList valoriSalarizare;
    for (const QString& c : colSalarizareModificare)
        valoriSalarizare << (zeroSalarizare.contains(c) ? QStringLiteral("coalesce(cast(:%1 as numeric), 0)").arg(c)
                                                        : u':' + c);
    // The zeros are filled in only by the insert; the update writes an emptied field as null. The
    // delete takes the meal tickets of the month row along with it, as they are tied to that row's
    // id.
    uSalarizare = update("uSalarizare", tSalarizare,
        QStringLiteral("update :schema.salarizare set ") + atribuiri(colSalarizareModificare) +
            QStringLiteral(" where id = :OLD_id"),
        QStringLiteral("insert into :schema.salarizare (") + colSalarizareModificare.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valoriSalarizare.join(QStringLiteral(", ")) + QStringLiteral(") returning id"),
        QStringLiteral("delete from :schema.salarizare where id = :OLD_id;") + L +
            QStringLiteral("delete from :schema.tichete where idsalarizare = :OLD_id;"));

    // In the timesheet query the person's columns come first: id is the
    // person's, the row is found by the person and the month.
    QStringList colPontaj = colSalarizareModificare;
    // Person, month and year are what the timesheet's update searches by, so they are taken out of
    // the columns it sets. A save from the timesheet can therefore not move a row to another
    // person or month.
    for (const char* c : kNesalvatePontaj)
        colPontaj.removeAll(QString::fromLatin1(c));
    // One save writes two tables. Say person 12 has month row 340: the query gives id 12 and idsal
    // 340, so :OLD_id is 12, the first statement finds the month row by idpers 12 with its luna
    // and anul, and the second updates person 12. Using :OLD_id against salarizare.id would hit
    // someone else's row. No insert or delete text is given, so rows are not added or removed
    // through this object.
    uqSalarizare = update("uqSalarizare", qSalarizare,
        QStringLiteral("update :schema.salarizare set ") + atribuiri(colPontaj) +
            QStringLiteral(" where idpers = :OLD_id and luna = :luna and anul = :anul;") + L +
            QStringLiteral("update :schema.personal set ") + atribuiri(lista(kColoanePersonalPontaj)) +
            QStringLiteral(" where id = :OLD_id;"),
        QString(), QString());

    // These columns serve both the save and the insert. The id is not among them, since the server
    // gives it.
    const QStringList colRetineri{"denumire", "edesindicat", "einprocent", "prioritate", "seaplicala",
                                  "dreptnet", "sepastreaza", "apare", "dinavans"};
    // Each deduction has a row in obligatii carrying its name. The save renames both, and the
    // insert creates both and returns the deduction's id. The order of the two deletes matters: if
    // someone has deduction 7, the first removes nothing, and the second sees 7 still in retineri
    // and keeps its obligations. Run the other way round, the second condition would never hold
    // and the obligations would stay behind.
    uRetineri = update("uRetineri", tRetineri,
        QStringLiteral("update :schema.retineri set ") + atribuiri(colRetineri) + QStringLiteral(" where id = :OLD_id;") +
            L + QStringLiteral("update :schema.obligatii set nume = :denumire where id_retinere = :OLD_id;"),
        QStringLiteral("with r as (insert into :schema.retineri (") + colRetineri.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valori(colRetineri) + QStringLiteral(") returning id)") + L +
            QStringLiteral("insert into :schema.obligatii (nume, id_retinere, contd, contc) "
                           "select :denumire, id, '421', '4281' from r returning id_retinere as id"),
        // A deduction someone has, which the editor refuses to delete, stays
        // also when a second workstation gave it to him meanwhile; its
        // obligation rows go with it.
        QStringLiteral("delete from :schema.retineri where id = :OLD_id and not exists "
                       "(select 1 from :schema.persoaneretineri where idretinere = :OLD_id);") + L +
            QStringLiteral("delete from :schema.obligatii where id_retinere = :OLD_id and not exists "
                           "(select 1 from :schema.retineri where id = :OLD_id);"));

    // Both the save and the insert of an allowance are made from this list, so a new option of an
    // allowance needs to be added here to be stored.
    const QStringList colSporuri{"denumire", "permanent", "modcalcul", "idbazacalcul", "intralaco", "intralaplora",
                                 "intralacumul", "selectat", "innouabaza", "labaza2009", "la_limita", "laminimrealizat"};
    // Deleting an allowance also removes its links to the calculation bases and the lines of all
    // the people who have it. The last delete has no month in its condition, so lines of past
    // months go as well as those of the current one.
    uSporuri = update("uSporuri", tSporuri,
        QStringLiteral("update :schema.sporuri set ") + atribuiri(colSporuri) + QStringLiteral(" where id = :OLD_id"),
        QStringLiteral("insert into :schema.sporuri (") + colSporuri.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valori(colSporuri) + QStringLiteral(") returning id"),
        QStringLiteral("delete from :schema.sporuri where id = :OLD_id;") + L +
            QStringLiteral("delete from :schema.bazelasporuri where idspor = :OLD_id;") + L +
            QStringLiteral("delete from :schema.persoanesporuri where idspor = :OLD_id;"));

    const QStringList colBaze{"prioritate", "denumire"};
    // Deleting a base removes its links in bazelasporuri too; the allowances that were linked to
    // it stay.
    uBazeSporuri = update("uBazeSporuri", tBazeSporuri,
        QStringLiteral("update :schema.bazesporuri set ") + atribuiri(colBaze) + QStringLiteral(" where id = :OLD_id"),
        QStringLiteral("insert into :schema.bazesporuri (") + colBaze.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valori(colBaze) + QStringLiteral(") returning id"),
        QStringLiteral("delete from :schema.bazesporuri where id = :OLD_id;") + L +
            QStringLiteral("delete from :schema.bazelasporuri where idbaza = :OLD_id;"));

    // The insert and the save of a social aid record share this list; its key and its month rows
    // are handled in the statements below.
    const QStringList colAjutor{"nume", "prenume", "cnp", "serie", "numar", "adresa", "suma", "plateste_sanatate",
                                "procent_impozit", "idcasaasigurari", "date_angajarii"};
    // A new record gets its row in stat_social for the current month within the same statement, so
    // neither is written without the other. In stat_social and coasigurati_sociali, idpers is the
    // id from ajutor_social, not that of an employee in personal. The delete removes the record's
    // rows of all months and its dependants.
    uAjutor = update("uAjutor", tAjutor,
        QStringLiteral("update :schema.ajutor_social set ") + atribuiri(colAjutor) + QStringLiteral(" where id = :OLD_id"),
        QStringLiteral("with a as (insert into :schema.ajutor_social (") + colAjutor.join(QStringLiteral(", ")) +
            QStringLiteral(") values (") + valori(colAjutor) + QStringLiteral(") returning id)") + L +
            QStringLiteral("insert into :schema.stat_social (idpers, luna, anul) "
                           "select id, :luna_curenta, :anul_curent from a returning idpers as id"),
        QStringLiteral("delete from :schema.ajutor_social where id = :OLD_id;") + L +
            QStringLiteral("delete from :schema.stat_social where idpers = :OLD_id;") + L +
            QStringLiteral("delete from :schema.coasigurati_sociali where idpers = :OLD_id;"));

    // Without :schema in the names, these statements reach the same table as tzilelucratoare does.
    // Month and year are ordinary columns here and can be changed by a save, as the row is found
    // by its id.
    uzilelucratoare = update("uzilelucratoare", tzilelucratoare,
        QStringLiteral("update zilelucratoare set luna = :luna, anul = :anul, zilelucratoare = :zilelucratoare "
                       "where id = :OLD_id"),
        QStringLiteral("insert into zilelucratoare (luna, anul, zilelucratoare) values (:luna, :anul, :zilelucratoare) "
                       "returning id"),
        QStringLiteral("delete from zilelucratoare where id = :OLD_id"));
}

// Wraps datasets in the sources that screens bind to. It runs after all the datasets exist,
// because each call passes the pointer's value at that moment. Not every dataset has one: tFF,
// qmax and qPersonal, for instance, are left without. Some sources are spelled differently from
// their dataset, so the second argument, not the name, tells what a source shows.
void Tdm::CreeazaSurse(const ConstructorModul& m)
{
    auto sursa = [&m](const char* nume, TDataSet* ds) { return m.sursa(nume, ds); };
    sRetineri = sursa("sRetineri", tRetineri);
    sLocalitati = sursa("sLocalitati", tLocalitati);
    sJudete = sursa("sJudete", tJudete);
    sTari = sursa("sTari", tTari);
    sBazeSporuri = sursa("sBazeSporuri", tBazeSporuri);
    sSporuri = sursa("sSporuri", tSporuri);
    sPersonal = sursa("sPersonal", tPersonal);
    sBazeLaSporuri = sursa("sBazeLaSporuri", tBazeLaSporuri);
    sMonitor = sursa("sMonitor", tMonitor);
    sPersoaneSporuri = sursa("sPersoaneSporuri", tPersoaneSporuri);
    sSectii = sursa("sSectii", tSectii);
    sCaseAsigurari = sursa("sCaseAsigurari", tCaseAsigurari);
    sBanci = sursa("sBanci", tBanci);
    sOperatii = sursa("sOperatii", tOperatii);
    sSalarizare = sursa("sSalarizare", tSalarizare);
    sPersoaneRetineri = sursa("sPersoaneRetineri", tPersoaneRetineri);
    sCoasigurati = sursa("sCoasigurati", tCoasigurati);
    sConcediiMedicale = sursa("sConcediiMedicale", tConcediiMedicale);
    sAcord = sursa("sAcord", tAcord);
    sConturiLaBanci = sursa("sConturiLaBanci", tConturiLaBanci);
    sParametrii = sursa("sParametrii", tParametrii);
    sCaen = sursa("sCaen", tCaen);
    sResponsabili = sursa("sResponsabili", tresponsabili);
    sBazaCm = sursa("sBazaCm", tBazaCm);
    sStudii = sursa("sStudii", tStudii);
    sRec = sursa("sRec", tRec);
    szilelucratoare = sursa("szilelucratoare", tzilelucratoare);
    sVechime = sursa("sVechime", tVechime);
    sAjutor = sursa("sAjutor", tAjutor);
    sStat = sursa("sStat", tStat);
    sTichete = sursa("sTichete", tTichete);
    sNote = sursa("sNote", tNote);
    sObligatii = sursa("sObligatii", tObligatii);
    sCor = sursa("sCor", tCor);
    sd100 = sursa("sd100", td100);
    sopeuri = sursa("sopeuri", topeuri);
    sFunctii = sursa("sFunctii", tFunctii);
    sCriterii = sursa("sCriterii", tCriterii);
    sPerseval = sursa("sPerseval", tPerseval);
    sEvaluari = sursa("sEvaluari", tEvaluari);
    sEvaluariCriterii = sursa("sEvaluariCriterii", tEvaluariCriterii);
    sPosturi = sursa("sPosturi", tPosturi);
    sPersonalRecrutat = sursa("sPersonalRecrutat", tPersonalRecrutat);
    sChart = sursa("sChart", tChart);
    sCoduriBoli = sursa("sCoduriBoli", tCoduriBoli);
    sPuncteLucru = sursa("sPuncteLucru", tPuncteLucru);
    sTrepteIerarhice = sursa("sTrepteIerarhice", tTrepteIerarhice);
    sUtilizatori = sursa("sUtilizatori", tUtilizatori);
    sd102 = sursa("sd102", td102);
    sTrezorerii = sursa("sTrezorerii", tTrezorerii);
    sContracteCercetare = sursa("sContracteCercetare", tContrateCercetare);
    scumulsialtesume = sursa("scumulsialtesume", tcumulsialtesume);
    sExport = sursa("sExport", tExport);
    sTemei = sursa("sTemei", tTemei);
    sTipAct = sursa("sTipAct", tTipAct);
    sCompartimente = sursa("sCompartimente", tCompartimente);
    sFormatii = sursa("sFormatii", tFormatii);
    // Spelled differently from its table, tCoasigurati_sociali; code looking the source up by name
    // must use this spelling.
    sCoasigurari_sociali = sursa("sCoasigurari_sociali", tCoasigurati_sociali);
    sJustificari = sursa("sJustificari", tJustificari);
    sDirectoare = sursa("sDirectoare", tDirectoare);
    sDecizii = sursa("sDecizii", tDecizii);
    sNote_bugetare = sursa("sNote_bugetare", tNote_bugetare);
    sActe_aditionale = sursa("sActe_aditionale", tActe_aditionale);
    sdda = sursa("sdda", tdda);
    ssdda = sursa("ssdda", tsdda);
    sSectiiConventii = sursa("sSectiiConventii", tSectiiConventii);
    sNoteVetan = sursa("sNoteVetan", tNoteVetan);
    sPersoaneNote = sursa("sPersoaneNote", tPersoaneNote);
    // From here on the sources stand over queries. Several of these queries have a table of a
    // similar name with its own source: sSporuri shows tSporuri, while sqSporuri shows the
    // filtered list of qSporuri. Binding a control to the wrong one of the pair changes both the
    // rows it shows and the place its edits go.
    sqSporuri = sursa("sqSporuri", qSporuri);
    sqPersoaneSporuri = sursa("sqPersoaneSporuri", qPersoaneSporuri);
    sqPersoaneRetineri = sursa("sqPersoaneRetineri", qPersoaneRetineri);
    sqConcediiMedicale = sursa("sqConcediiMedicale", qConcediiMedicale);
    sqCoasigurati = sursa("sqCoasigurati", qCoasigurati);
    sqAcord = sursa("sqAcord", qAcord);
    sqAcordOperatie = sursa("sqAcordOperatie", qAcordOperatie);
    // Despite its name this source shows the query studii, not the read-only query qry.
    sqry = sursa("sqry", studii);
    sqManevra = sursa("sqManevra", qManevra);
    sqRec = sursa("sqRec", qRec);
    sqTichete = sursa("sqTichete", qTichete);
    sqNote = sursa("sqNote", qNote);
    // Shows a query although its name lacks the q; the table of accounts has its own source,
    // sConturiLaBanci.
    sPersoaneConturi = sursa("sPersoaneConturi", qPersoaneConturi);
    sqBanci = sursa("sqBanci", qBanci);
    sqPerseval = sursa("sqPerseval", qPerseval);
    sqEvaluariCriterii = sursa("sqEvaluariCriterii", qEvaluariCriterii);
    sqSalarizare = sursa("sqSalarizare", qSalarizare);
    sRecrutatiStudii = sursa("sRecrutatiStudii", qRecrutatiStudii);
    // The source of qManevra2, under a slightly different spelling that any lookup by name has to
    // follow.
    sqManera2 = sursa("sqManera2", qManevra2);
    sqPersoaneCercetare = sursa("sqPersoaneCercetare", qPersoaneCercetare);
    sqDecizii = sursa("sqDecizii", qDecizii);
    sqManevra3 = sursa("sqManevra3", qManevra3);
    sqPersoaneSporuri2009 = sursa("sqPersoaneSporuri2009", qPersoaneSporuri2009);
    sqActe_aditionale = sursa("sqActe_aditionale", qActe_aditionale);
    sqPersoaneNote = sursa("sqPersoaneNote", qPersoaneNote);
    // The only read-only query with a source; the other five are used from code without one in
    // this module.
    sqryStatii = sursa("sqryStatii", qryStatii);
}
