#pragma once
// The windows of other parts of the program that the data modules' events
// consult: an event acts for a window only while that window is the one in
// front. Each pointer is set by the window when it is created; while a
// window does not exist its pointer stays null and the event passes it by.
//
// What an event asks of a window beyond "is it in front" is a small
// interface the window implements; the event reaches it through Ofera, so a
// window (or a stand-in) that does not offer it is passed by as well.
#include "platform/ui/Form.h"

#include <functional>

class TDataSource;

extern TForm* fPersonal;
extern TForm* fPersonalDrepturiBanesti;
extern TForm* fCV;
extern TForm* fMeniuPersonal;
extern TForm* fPersoanaRetineri;
extern TForm* fPontajSalarizare;
extern TForm* fConcediiMedicale;
extern TForm* fAcord;
extern TForm* fBazaCm;
extern TForm* fBazaCo;
extern TForm* fOreSporuri;
extern TForm* fAlteDrepturi;
extern TForm* fPontajPrezenta;
extern TForm* fActualizareAvans;
extern TForm* fTichete;
extern TForm* fStatSocial;
extern TForm* fAjutorSocial;
extern TForm* fdda;
extern TForm* fTransferPeCard;
extern TForm* fd100;
extern TForm* fNote;
extern TForm* fPersonalDecizii;
extern TForm* fActe_aditionale;
extern TForm* fModulPreluari;
extern TForm* fActualizareSectii;
extern TForm* fBazeCalcul;
extern TForm* fOrganizare;
extern TForm* fEsalonareCo;
extern TForm* fPrime;
extern TForm* fArataPersoana;
extern TForm* fSchimbaSectia;
extern TForm* fFisaSalariat;
extern TForm* fModulStateFunctii;
extern TForm* fAdeverinte;
extern TForm* fActualizare_CentreCost;
extern TForm* fRepartizare_CentruCost;
// The calendar of legal holidays, opened by the special-operations hub.
extern TForm* fSarbatori;
// The data check and repair ("Verificare/corectare date"), opened by the
// takeover module's "Corectare date".
extern TForm* fIntegritate;

// The accounting notes' work that the special-operations hub hosts: the
// rebuild of the note lines, their configuration and the note kinds; set
// by the part that does it, empty while it is not in this version.
struct LucrulNotelorContabile {
    std::function<void()> Initializare;
    std::function<void()> Configurare;
    TForm* Tipuri = nullptr;
};
extern LucrulNotelorContabile OperatiiNoteContabile;

// The settings windows that the special-operations hub (and the card hub,
// the banks) opens as they are: each window points its field here while it
// lives (the settings part keeps its own typed instances besides).
struct EcraneSetari {
    TForm* InstalareAplicatie = nullptr;  // "Date Societate"
    TForm* Parametrii = nullptr;
    TForm* CaseSanatate = nullptr;
    TForm* Zile = nullptr;
    TForm* Utilizatori = nullptr;
    TForm* TranseVechime = nullptr;
    TForm* Configurari = nullptr;
    TForm* AspectTematici = nullptr;
    // The catalogues the module hub opens.
    TForm* Grila = nullptr;
    TForm* Functii = nullptr;
    TForm* TrepteIerarhice = nullptr;
    TForm* Localitati = nullptr;
    TForm* Banci = nullptr;  // "Banci pentru carduri"
};
extern EcraneSetari FerestreDeSetari;

// The hub windows the main window's tiles open.
extern TForm* fAvans;
extern TForm* fLichidare;
extern TForm* fEPersonal;
extern TForm* fRaportari;
extern TForm* fOperatiiBancaDate;
extern TForm* fListe;
extern TForm* fOperatiiSpeciale;
extern TForm* fDescluna;
extern TForm* fModule;
// Hubs that the module hub opens: meal tickets and social aid.
extern TForm* fTicheteEcran;
extern TForm* fModulAjutorSocial;
// The module hub's 13th-salary menu and the civil-law agreements' sections
// (their editor and their picker, after which tSectiiConventii stands on the
// section chosen).
extern TForm* fModulSal13;
extern TForm* fSectiiConventii;
extern TForm* fSelSectiiConventii;
// The civil-law agreements (fdda): the agreement section its opener chose,
// whose people alone it then prints.
class EcranConventii {
public:
    virtual ~EcranConventii() = default;
    virtual void AlegeSectiaConventii(int id) = 0;
};
// Whether the agreements are grouped into their sections: the table has rows
// and the month's parameters say so.
bool SectiiConventiiFolosite();
// Opens the agreements (fdda): grouped into sections, of the section the
// picker chooses (a cancelled picker opens nothing), which `aleasa` hears and
// the window is told before it opens; otherwise all of them. Their table is
// filtered only while the window is open, however it ends.
void DeschideConventii(const std::function<void(int)>& aleasa = {});
// The deduction picker, which the module hub opens too.
extern TForm* SelectorRetineri;

// The module hub (fModule): the civil-agreement section chosen there last
// (0 while none was), which the civil-agreement window filters by when
// sections are in use.
class EcranModule {
public:
    virtual ~EcranModule() = default;
    virtual int IdSectieConventii() const = 0;
};
// What the declarations menu opens of other parts, and the health
// declaration of its own part.
extern TForm* fSanatate;
extern TForm* fFiseFiscale;
extern TForm* fCumulFirme;
// The folders of the multi-company cumulation, which the settings window
// opens.
extern TForm* fDirectoareCumul;

// The printed annexes of the declarations, which the multi-company
// cumulation prints from the same work tables; set by the declarations
// part while its reports exist (an empty one: not in this version).
struct AnexeDeclaratii {
    std::function<void()> Anexa3a, Anexa3b, Anexa3c;  // every row of a3a, a3b, a3c
    std::function<void(qint64 sumaAnterioara)> Concedii1;
    std::function<void()> Concedii2;
    std::function<void()> Pensii1, Pensii2;  // a11 under the month's a12 row; that row
    std::function<void()> Somaj1, Somaj2;    // cap1 under the month's cap2 row; that row
};
extern AnexeDeclaratii TiparireAnexe;

// What a tile says when the window it opens is not part of this version.
inline const char* const kPrelucrareIndisponibila = "Aceasta prelucrare nu este disponibila in versiunea curenta !";

// Shows the window modally when it exists; otherwise says that it is not
// available, so that no tile or key does nothing without a word.
void ArataFereastra(TForm* f);

// True when the window exists and is the one in front.
inline bool EsteActiva(const TForm* f) { return f && f->Active(); }
// True when the window exists and is on screen, in front or not.
inline bool EsteAfisata(const TForm* f) { return f && f->Showing(); }

// The interface I of the window behind a pointer; null when there is no
// window or it does not offer I.
template <class I>
I* Ofera(TForm* f)
{
    return dynamic_cast<I*>(f);
}

// ---- what the windows offer ---------------------------------------------------

// The employee card (fPersonal): its openers choose what its "Functie" edit
// lists (the composed names for schools and hospitals, plain names otherwise).
class EcranPersonal {
public:
    virtual ~EcranPersonal() = default;
    virtual void AlegeListaFunctii(TDataSource* sursa, const QString& coloana) = 0;
};

// The personal data (fCV): shows the current employee's photo, an empty
// picture when he has none.
class EcranCV {
public:
    virtual ~EcranCV() = default;
    virtual void ArataPoza() = 0;
};

// The employee hub (fMeniuPersonal): its "Marca" edit follows the current
// employee.
class EcranMeniuPersonal {
public:
    virtual ~EcranMeniuPersonal() = default;
    virtual void ScrieMarca(const QString& marca) = 0;
};

// The timesheet (fPontajSalarizare): the data module's events refresh its
// medical-leave summary and its "Ore norma" as the employee changes; the
// screens that save a month row of their own run its meal-ticket
// compensation on it.
class EcranPontaj {
public:
    virtual ~EcranPontaj() = default;
    // The certificates of the current employee and month, their summary and
    // their days (counted by the norm check).
    virtual void AfiseazaConcediiMedicale() = 0;
    // "Ore norma" and its caption are shown for an employee with an unequal
    // daily norm.
    virtual void ArataOreNorma(bool vizibil) = 0;
    // The meal-ticket compensation of the current, saved row of qSalarizare.
    virtual void CompensareTichete() = 0;
};

// The meal tickets of a person (fTichete): the series of the month row the
// data module has just positioned on, as the visited employee changes.
class EcranTichete {
public:
    virtual ~EcranTichete() = default;
    virtual void AfiseazaTichete(int idsalarizare) = 0;
};

// ---- the windows of the start-up -----------------------------------------------

// The main window, null while there is none.
TForm* FereastraPrincipala();

// What the main window does for the screens that change the company or the
// month, or restart the program.
class EcranPrincipal {
public:
    virtual ~EcranPrincipal() = default;
    // The company and the month shown in its bar.
    virtual void ArataFirmaSiLuna(const QString& firma, const QString& luna) = 0;
    // Closes the program, which starts `program` with `parametri` as it goes.
    virtual void InchideSiPorneste(const QString& program, const QString& parametri) = 0;
    // Leaves `program` to be started with `parametri` when the program ends;
    // a `descarcat` one (fetched from the network) only if its signature
    // still verifies then.
    virtual void LasaLaIesire(const QString& program, const QString& parametri, bool descarcat) = 0;
    // Ends the program (whatever was left for its end then starts).
    virtual void InchideAplicatia() = 0;
};

// ---- the live update ------------------------------------------------------------

// The background update check that the main window starts once, a second
// after start-up: it returns at once, and what it finds is offered on the
// GUI thread when it has ended. Set while the update window exists; null
// means no check.
class VerificareActualizari {
public:
    virtual ~VerificareActualizari() = default;
    virtual void PornesteVerificarea() = 0;
};
extern VerificareActualizari* ActualizareLive;

// The public key (base64 of the 32 raw bytes) that a downloaded update's
// detached Ed25519 signature must verify against before it is started
// (app.ini, Configurari, CheieActualizari); empty: nothing is started.
QString CheieActualizari();

// Starts, detached, the program left for the end of the program (its path,
// its arguments as a list, no shell); true when it started. Tests put a
// recorder here.
extern std::function<bool(const QString& program, const QStringList& argumente)> LansareLaIesire;

// The picker of another period of the same firm (fSelLunaPrecedenta), null
// while there is none. After OK, qManevra2 stands on the chosen schema
// (column "nume").
TForm* AlegereaAlteiPerioade();

class EcranAltaPerioada {
public:
    virtual ~EcranAltaPerioada() = default;
    // True: it lists the later periods; false: the earlier ones.
    virtual void ListeazaLuniUlterioare(bool ulterioare) = 0;
};

// ---- what the openers of these windows share ------------------------------------

// The list of the employee card's "Functie" edit for a payroll kind: the
// functions with their studies and grade for schools and hospitals (kinds 1
// and 2, read into qManevra2), their plain names otherwise. `alege` takes
// the list and its column.
void ListaFunctiiFisei(int tipSalarizare, const std::function<void(TDataSource*, const QString&)>& alege);

// Shows `ecran` over the employees of the section chosen in `selectie` (the
// section picker): tPersonal is filtered to that section while it shows
// and unfiltered again whatever happens, the picker cancelled included.
// `pregateste` runs once the filter is on, before the screen shows. False
// when no section was chosen, or when the screen is not in this version
// (which it says).
bool ArataPeSectie(TForm* selectie, TForm* ecran, const std::function<void()>& pregateste = {});

// tPersonal without a filter when this goes, however the work ends; in
// between PeSectia shows only the employees of one section.
class FiltruPersonal {
public:
    FiltruPersonal() = default;
    ~FiltruPersonal();
    FiltruPersonal(const FiltruPersonal&) = delete;
    FiltruPersonal& operator=(const FiltruPersonal&) = delete;
    void PeSectia(int idsectie);
};

// The allowance hours (fOreSporuri): whether the person of the current
// qSalarizare row has, this month, the allowance of the current tSporuri
// row (tPersoaneSporuri then stands on his line).
class EcranOreSporuri {
public:
    virtual ~EcranOreSporuri() = default;
    virtual void ArataSporul(bool areSporul) = 0;
};

// The catalogue editors a screen opens to add a name its list lacks: each
// takes the typed name and returns the name saved (the typed one when
// nothing was saved). Set once the editors exist; an unset one gives the
// typed name back. The section and allowance editors are set by the
// settings windows as they are created (the pickers' Insert).
struct EditoareCatalog {
    using Adaugare = std::function<QString(const QString& propus)>;
    Adaugare CaseSanatate, Functii, Grila, Localitati, Banci, Sectii, Sporuri;
};
extern EditoareCatalog AdaugaInCatalog;
QString AdaugaPrinEditor(const EditoareCatalog::Adaugare& editor, const QString& propus);

// ---- the settlement menu's other screens ----------------------------------------

// The transfers list, the incentives, the hourly-pay entry and the
// other-statements dialog of universities (salary type 3).
extern TForm* fViramente;
extern TForm* fStimulente;
extern TForm* fcumulsialtele;
extern TForm* fAlteState;
// The work-point picker of the settlement menu; after OK, tPuncteLucru
// stands on the work point chosen.
extern TForm* AlegereaPunctuluiDeLucru;
// The declaration 112 window, opened from the transfers screen (and the
// declarations menu); the card hub and the bank report.
extern TForm* fDeclUnica;
extern TForm* fCarduri;
extern TForm* fCareLaBanca;

class TQuickRep;

// The other-statements dialog (fAlteState): after OK its action has set
// the statement of qManevra (with the parameter idsectie for the
// statements) and the captions of the report it chose.
class EcranAlteState {
public:
    virtual ~EcranAlteState() = default;
    // Its action bar opened, before it shows.
    virtual void ExtindeActiuni() = 0;
    // "State" ticked: one statement per section; otherwise a summary.
    virtual bool StatePeSectii() const = 0;
    // The statement, or the summary, of the action chosen; the statement
    // prints the section's name.
    virtual TQuickRep* RaportStat() = 0;
    virtual TQuickRep* RaportCentralizator() = 0;
};

// The payroll sheet (qrStatLichidare) in its difference mode, for the lists
// menu: previews the rows open in extra_dm->qCalcul (a section's
// differences against the company period of the schema `schema`) titled with
// the section, without the company's address lines; the sheet leaves the
// difference mode however the preview ends. Set while the sheet exists.
class RaportStatDiferente {
public:
    virtual ~RaportStatDiferente() = default;
    virtual void PrevizualizeazaDiferente(const QString& sectia, const QString& schema) = 0;
};
extern RaportStatDiferente* StatDiferente;

// ---- the month change ---------------------------------------------------------

// The backup of the company that the month change takes before it closes
// the month (the special-operations hub's automatic save into the Backup
// folder, without a dialog). Set while the hub exists; null means the month
// change takes no backup and asks nothing about one.
class SalvareAutomata {
public:
    enum Rezultat {
        Salvata,    // the archive is written
        Renuntata,  // the clerk chose not to save (an archive kept, a folder refused)
        Esuata,     // the save failed; the hub has told why
    };
    virtual ~SalvareAutomata() = default;
    virtual Rezultat SalvareBancaDate(bool automat) = 0;
};
extern SalvareAutomata* SalvareLaDeschidereLuna;
