#pragma once
// The main data module: the one connection to the database, the datasets
// every screen reads and edits, the current period of the chosen company,
// the user's rights and the program's options. One instance, dm, lives from
// start-up to the end of the program.
#include "platform/core/Component.h"
#include "platform/db/DataSource.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"
#include "platform/db/ZUpdateSQL.h"
#include "platform/files/XmlDocument.h"
#include "shell/Setari.h"

#include <QHash>
#include <QSet>
#include <array>
#include <functional>
#include <vector>

class ConstructorModul;
class TForm;

class Tdm : public TComponent, public OptiuniProgram {
public:
    explicit Tdm(TComponent* owner = nullptr);
    ~Tdm() override;

    TZConnection* db;

    // Tables, queries, read-only queries, update objects and data sources,
    // in the order the binding walks them.
    TZTable *tRetineri, *tLocalitati, *tJudete, *tTari, *tBazeSporuri, *tSporuri;
    TZTable *tPersonal, *tBazeLaSporuri, *tMonitor, *tPersoaneSporuri, *tSectii, *tCaseAsigurari;
    TZTable *tBanci, *tOperatii, *tSalarizare, *tPersoaneRetineri, *tCoasigurati, *tConcediiMedicale;
    TZTable *tAcord, *tConturiLaBanci, *tParametrii, *tCaen, *tresponsabili, *tBazaCm;
    TZTable *tStudii, *tRec, *tzilelucratoare, *tVechime, *tAjutor, *tStat;
    TZTable *tTichete, *tNote, *tObligatii, *tCor, *td100, *topeuri;
    TZTable *tFunctii, *tCriterii, *tPerseval, *tEvaluari, *tEvaluariCriterii, *tPosturi;
    TZTable *tPersonalRecrutat, *tChart, *tCoduriBoli, *tPuncteLucru, *tTrepteIerarhice, *tUtilizatori;
    TZTable *td102, *tTrezorerii, *tContrateCercetare, *tcumulsialtesume, *tExport, *tTemei;
    TZTable *tTipAct, *tCompartimente, *tFormatii, *tCoasigurati_sociali, *tJustificari, *tDirectoare;
    TZTable *tDecizii, *tNote_bugetare, *tFF, *tActe_aditionale, *tdda, *tsdda;
    TZTable *tSectiiConventii, *tNoteVetan, *tPersoaneNote;

    TZQuery *qSporuri, *qPersoaneSporuri, *qPersoaneRetineri, *qConcediiMedicale, *qCoasigurati, *qAcord;
    TZQuery *qAcordOperatie, *qrStatAcord, *studii, *qManevra, *qRec, *adeverinta;
    TZQuery *adeverinta_venit, *qmax, *qTichete, *qNote, *qPersoaneConturi, *qBanci;
    TZQuery *qPerseval, *qEvaluariCriterii, *qSalarizare, *qRecrutatiStudii, *qPersonal, *qManevra2;
    TZQuery *qPersoaneCercetare, *qDecizii, *qManevra3, *qPersoaneSporuri2009, *qActe_aditionale, *qPersoaneNote;

    TZReadOnlyQuery *auxqry, *qryDefine, *qryStatii, *qry, *qryMesaje, *deleteAllData;
    TZUpdateSQL *uPersonal, *uSalarizare, *uqSalarizare, *uRetineri, *uSporuri, *uBazeSporuri;
    TZUpdateSQL *uAjutor, *uzilelucratoare;

    TDataSource *sRetineri, *sLocalitati, *sJudete, *sTari, *sBazeSporuri, *sSporuri;
    TDataSource *sPersonal, *sBazeLaSporuri, *sMonitor, *sPersoaneSporuri, *sSectii, *sCaseAsigurari;
    TDataSource *sBanci, *sOperatii, *sSalarizare, *sPersoaneRetineri, *sCoasigurati, *sConcediiMedicale;
    TDataSource *sAcord, *sConturiLaBanci, *sParametrii, *sCaen, *sResponsabili, *sBazaCm;
    TDataSource *sStudii, *sRec, *szilelucratoare, *sVechime, *sAjutor, *sStat;
    TDataSource *sTichete, *sNote, *sObligatii, *sCor, *sd100, *sopeuri;
    TDataSource *sFunctii, *sCriterii, *sPerseval, *sEvaluari, *sEvaluariCriterii, *sPosturi;
    TDataSource *sPersonalRecrutat, *sChart, *sCoduriBoli, *sPuncteLucru, *sTrepteIerarhice, *sUtilizatori;
    TDataSource *sd102, *sTrezorerii, *sContracteCercetare, *scumulsialtesume, *sExport, *sTemei;
    TDataSource *sTipAct, *sCompartimente, *sFormatii, *sCoasigurari_sociali, *sJustificari, *sDirectoare;
    TDataSource *sDecizii, *sNote_bugetare, *sActe_aditionale, *sdda, *ssdda, *sSectiiConventii;
    TDataSource *sNoteVetan, *sPersoaneNote, *sqSporuri, *sqPersoaneSporuri, *sqPersoaneRetineri, *sqConcediiMedicale;
    TDataSource *sqCoasigurati, *sqAcord, *sqAcordOperatie, *sqry, *sqManevra, *sqRec;
    TDataSource *sqTichete, *sqNote, *sPersoaneConturi, *sqBanci, *sqPerseval, *sqEvaluariCriterii;
    TDataSource *sqSalarizare, *sRecrutatiStudii, *sqManera2, *sqPersoaneCercetare, *sqDecizii, *sqManevra3;
    TDataSource *sqPersoaneSporuri2009, *sqActe_aditionale, *sqPersoaneNote, *sqryStatii;

    // ---- the current period and the workstation ----
    int AnulCurent = 2009;
    int LunaCurenta = 1;
    // The company's schema followed by "."; written before every table name.
    QString PrefixSchema;
    QString IdFirma;
    QString VersiuneText;
    QString CodClient;
    QString CodProdus = QStringLiteral("14");
    QString NumeCalculator;
    int VersiuneMajora = 0;
    int VersiuneMinora = 0;
    // Months 1 to 12 (index 0 unused).
    std::array<QString, 13> NumeLuna;
    std::array<QString, 13> NumeLunaScurt;
    std::array<int, 13> ZileLuna{};

    // ---- the user ----
    bool Logat = false;
    bool DreptAdministrare = false;
    bool DreptSalarizare = false;
    bool DreptPersonal = false;
    bool DreptGuest = false;

    // ---- state of the dataset events and customer switches ----
    bool SectieNoua = false;
    bool Trelmax = false;
    bool Zabrel = false;
    bool Feltrana = false;
    QString CaleFundal;

    // ---- the unbound texts, saved at the first binding ----
    struct _TableText {
        TZTable* tabel;
        QString nume;
    };
    struct _SqlTextQry {
        TZQuery* query;
        QString text;
    };
    struct _SqlTextQryr {
        TZReadOnlyQuery* query;
        QString text;
    };
    struct _UpdateSqlText {
        TZUpdateSQL* update;
        QString modify, insert, sterge;
    };
    std::vector<_TableText> TableTexts;
    std::vector<_SqlTextQry> SqlTextQrys;
    std::vector<_SqlTextQryr> SqlTextQryrs;
    std::vector<_UpdateSqlText> UpdateSqlTexts;
    bool TexteSalvate = false;
    bool ActualizareNecesara = false;

    // Reads the settings (salarii.xml, the client code, app.ini); run once
    // when the module is created.
    void DataModuleCreate();
    // Writes the settings document back; run once when the module goes.
    void DataModuleDestroy();

    // Writes the person's row of the current month, its amounts 0, unless
    // he has one already; true when it was written (tSalarizare is then
    // read again, unless another window is editing it).
    bool AdaugaRandSalarizare(int idpers);
    // The same for another month (the holiday split writes the next one).
    bool AdaugaRandSalarizare(int idpers, int luna, int anul);
    // The columns of a table of the chosen company that the logged-in user
    // may change, read once for each table.
    QSet<QString> ColoaneModificabile(const QString& numeTabel);
    // The chosen company's schema ("salarii0001"), as the server's functions
    // take it.
    QString NumeSchema() const { return PrefixSchema.chopped(PrefixSchema.isEmpty() ? 0 : 1); }
    // The insert of a person's new month row into `tabel`: the key is the
    // three expressions of `cheie`, `conditie` ends the select ("from ...",
    // "where ..."); the amounts are their columns' default, 0, and a row
    // already there stays.
    static QString TextRandNou(const QString& tabel, const QString& cheie, const QString& conditie);
    // Positions tSalarizare on the person's row of the current month,
    // creating it when missing.
    void AsiguraRandSalarizare(int idpers);
    // Positions tPersoaneSporuri on the line of the current tSporuri
    // allowance of the person of the current qSalarizare row this month;
    // false when he has none.
    bool LocalizeazaSporulPersoanei();
    // Positions tBazaCm on the person's leave bases, appending his row
    // when he has none.
    void AsiguraBazaCalcul(int idpers);

    // ---- the employee record ----
    // The next employee number: one more than the highest numeric marca;
    // empty when there is no person yet or a marca is not a number.
    QString PropuneMarca();
    // The number proposed to the row being added (empty when none was).
    QString MarcaPropusa;
    // Posts tPersonal. A new person whose proposed marca another
    // workstation has just taken gets the next one and is posted again; a
    // marca the clerk typed that is taken is refused with a message.
    void SalveazaPersoana();
    // Whether the current person may be deleted: not when he has month rows
    // of months already closed (the message says so).
    bool PoateStergePersoana();

    // Run inside every save's transaction: once another workstation has
    // changed the company (a month change, a restore, a takeover), a change
    // of this workstation's data (read before) is refused with a message
    // saying so. A change under way is waited for. The server refuses every
    // other write the same way (StareFirma.h).
    void VerificaLunaFirmei(TDataSet& ds);

    // ---- dataset events ----
    void tPersonalAfterScroll(TDataSet& DataSet);
    void tPersonalAfterInsert(TDataSet& DataSet);
    void tPersonalBeforePost(TDataSet& DataSet);
    void tPersonalAfterPost(TDataSet& DataSet);
    void tPersonalBeforeDelete(TDataSet& DataSet);
    void qSalarizareAfterScroll(TDataSet& DataSet);
    void qSalarizareAfterPost(TDataSet& DataSet);
    void tSectiiAfterScroll(TDataSet& DataSet);
    void tSectiiAfterInsert(TDataSet& DataSet);
    void tSectiiAfterPost(TDataSet& DataSet);
    void tSectiiBeforeDelete(TDataSet& DataSet);
    void tBazeSporuriAfterScroll(TDataSet& DataSet);
    void tSporuriAfterScroll(TDataSet& DataSet);
    void tSporuriAfterInsert(TDataSet& DataSet);
    void tRetineriAfterInsert(TDataSet& DataSet);
    void tRetineriAfterPost(TDataSet& DataSet);
    void tAjutorAfterScroll(TDataSet& DataSet);
    void tAjutorAfterInsert(TDataSet& DataSet);
    void qNoteAfterScroll(TDataSet& DataSet);
    void tNoteAfterPost(TDataSet& DataSet);
    void td100AfterScroll(TDataSet& DataSet);
    void qPersoaneConturiAfterScroll(TDataSet& DataSet);
    void tddaAfterScroll(TDataSet& DataSet);
    void tRecAfterInsert(TDataSet& DataSet);
    void tCaseAsigurariAfterInsert(TDataSet& DataSet);
    void tConcediiMedicaleAfterInsert(TDataSet& DataSet);
    void tFunctiiAfterInsert(TDataSet& DataSet);
    void tPersonalRecrutatAfterInsert(TDataSet& DataSet);
    void tPersonalRecrutatAfterScroll(TDataSet& DataSet);
    void tCoasiguratiAfterInsert(TDataSet& DataSet);
    void qTicheteAfterInsert(TDataSet& DataSet);

private:
    // The module's components, in the order the binding walks them: the
    // tables, the queries and read-only queries, the update objects, the
    // data sources.
    void CreeazaComponente();
    void CreeazaTabele(const ConstructorModul& m);
    void CreeazaInterogari(const ConstructorModul& m);
    void CreeazaActualizari(const ConstructorModul& m);
    void CreeazaSurse(const ConstructorModul& m);
    void LeagaEvenimente();
    // Sets to 0 (and, for a person, false) the empty columns of a saved row.
    void ZeroGoluri(TZTable* tabel, const QString& numeTabel, const QString& id, bool siLogice);
    // ColoaneModificabile, by table.
    QHash<QString, QSet<QString>> coloaneModificabile_;
    // A dependant typed for a person being added goes in with him.
    void SalveazaCoasiguratNou(int idpers);
};

extern Tdm* dm;

// A save or delete of a record that another workstation changed since it
// was read is refused; for every dataset of the module the clerk then
// chooses: read the record again (what was typed is lost) or go on editing.
// A refused save is also noted with the window in front.
void TrateazaConflicte(TComponent* modul);

// While it lives, a save of `ds` that another workstation's row refuses
// (EsteRandulAltuia) asks nothing on the way: the window that saves meets
// the refusal in its own catch and says it in its own words, with a way
// on that keeps what was typed (the per-day editor, the grid's split of a
// day). Only `ds`: what its save sets off in other datasets asks as ever.
class RandulAltuiaInFereastra {
public:
    explicit RandulAltuiaInFereastra(const TDataSet* ds);
    ~RandulAltuiaInFereastra();
    RandulAltuiaInFereastra(const RandulAltuiaInFereastra&) = delete;
    RandulAltuiaInFereastra& operator=(const RandulAltuiaInFereastra&) = delete;

private:
    const TDataSet* ds_;
};

// How a window names, in the clerk's words, the row its dialog edits: what
// it is ("Defalcarea zilei 7"), whether that word is feminine, and the
// dialog's own ways to save and to drop ("De acord", "Renunta").
struct RandInDialog {
    QString ce;
    bool feminin = false;
    QString salveaza = QStringLiteral("De acord");
    QString renunta = QStringLiteral("Anuleaza");
};

// The save of a row of `t` that a dialog edits and leaves to its caller to
// post: `arata` shows the dialog and gives its result; mrOk posts the row,
// anything else cancels it. A row another workstation changed or deleted
// since it was read, or wrote under the same `cheie` while a new one was
// typed here, is said in the window's words (`rand`), and the dialog shows
// again with the fields typed (those that differ from the row as read)
// over the row as it now stands, or with all it held in a new row when
// that row was deleted, to save or to drop as the clerk closes it; nothing
// asks whether to read the row again. A unique key that another workstation
// took meanwhile is said in `dublura`, when given, and the row dropped. Any
// other refusal is raised. No way out leaves the row in edit. True when the
// row was saved.
bool SalveazaDinDialog(TZTable* t, const std::function<int()>& arata, const RandInDialog& rand,
                       const QString& cheie = QStringLiteral("id"), const QString& dublura = QString());

// A save the server refused leaves its row in edit, for the clerk to mend
// in the window he typed it in; it does not outlive that window. Run where
// a window has gone: the data modules' rows whose save was refused in a
// window no longer shown (or in `siIn`, a hub whose tile's work has ended)
// are given up, so that the next window to move on the row does not post it
// again.
void RenuntaLaSalvarileRefuzate(const TForm* siIn = nullptr);

// The settings document salarii.xml, loaded when dm is created and written
// back when it goes; every part of the program reads its settings here.
extern TXMLDocument DocumentSetari;
extern XmlNode RadacinaSetari;

// Until the transaction ends, no other workstation does the same work on
// the current company and month (`lucrare`: "tichete" for the meal-ticket
// series, "prezenta" for the attendance rows): the second waits for the
// first and then sees what it wrote. The server's functions doing such work
// take the same lock.
void BlocheazaLunaFirmei(const QString& lucrare);
