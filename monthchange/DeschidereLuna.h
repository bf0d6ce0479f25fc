#pragma once
// The month change without its window: the company's current month closes
// and the next one opens, in one transaction on the database, so that a
// failure at any step leaves the company exactly as it was, in the month
// that was closing.
//
// In order: the company row locked (a second workstation that starts the
// change meanwhile is refused) and the closing month's parameters read;
// step 1, the closing month's calculation frozen into its person-month rows
// and the leave bases rolled from them; the company row moved to the new month; the
// new month's parameters row; step 2, every person's row of the new month,
// the seniority counters, the allowance and deduction lines and the
// social-aid rows; step 3, the card accounts, the D100/D102 rows, the work
// tables, the agreement rows and the monthly statements of update.xml.
// Each step works on the whole company in a few set-based statements.
// The workstation's own switch to the new month (the saved texts bound
// again) is left to the caller, once the change is committed.
#include "platform/core/Exceptions.h"

#include <QString>
#include <QStringList>

class TZConnection;

namespace monthchange {

// Where a run shows how far it is: the caption of the step that runs and a
// bar of that step's units.
class Progres {
public:
    virtual ~Progres() = default;
    virtual void Pas(const QString& eticheta, int unitati) = 0;
    // One unit of the step is done.
    virtual void Avans() = 0;
};

// What the workstation gives a run.
struct CerereDeschidere {
    QString schema;  // the company's schema (salarii0001)
    int idFirma = 0;
    // The month that closes: the period the workstation works in.
    int lunaInchisa = 0, anulInchis = 0;
    // The app.ini switches of the timesheet's hours.
    bool initializarePontaj = true;
    bool trelmax = false;
    // The monthly statements of update.xml; empty when there are none.
    QString scriptParametri;
    // How long the change waits for the company row that a save of another
    // workstation holds for an instant; another month change holds it longer.
    int asteptareBlocareMs = 5000;
};

struct RezultatDeschidere {
    int lunaNoua = 0, anulNou = 0;
    // The persons of the closing month's calculation without a daily norm
    // ("NUME PRENUME"): their hours counted no day of their leave bases.
    QStringList faraNorma;
    // The statements of update.xml failed: they alone were undone.
    bool parametriEsuati = false;
};

// A run that did not change the month. `pas` names the step that failed
// (empty when the change was refused before it began); `motiv` says why.
class EroareDeschidere : public Exception {
public:
    EroareDeschidere(QString pas, QString motiv);
    QString pas, motiv;
};

// The month after luna/anul.
void LunaUrmatoare(int luna, int anul, int& lunaNoua, int& anulNou);

// The percent of the seniority allowance for a number of years, as SQL:
// the first band (lowest dela) whose dela <= years < panala, 0 when none
// holds them. `ani` is an SQL expression, `prefix` the schema and a dot.
QString TextProcentSporVechime(const QString& prefix, const QString& ani);
// The same for one number of years.
int ProcentSporVechime(TZConnection& db, const QString& schema, int ani);

class DeschidereLuna {
public:
    DeschidereLuna(TZConnection& db, CerereDeschidere cerere, Progres* progres = nullptr);

    // The whole change, committed; EroareDeschidere (and nothing changed)
    // when any step fails or the change is refused.
    RezultatDeschidere Ruleaza();

private:
    struct Inchidere;
    struct LunaNoua;

    void Blocheaza();
    Inchidere CitesteInchiderea();
    void ValorileLuniiInchise();
    void BazeLunaInchise(const Inchidere& in);
    void MutaFirma();
    LunaNoua ParametriLunaNoua(const Inchidere& in);
    void InitializareLunaNoua(const Inchidere& in, const LunaNoua& nou);
    void TransferSporuri(const LunaNoua& nou);
    void TransferRetineri();
    void PasiiDeIncheiere();
    void ScriptParametri();

    template <class F>
    void pas(const QString& nume, F&& f);
    void pasNou(const QString& eticheta, int unitati);
    void avans();

    TZConnection& db_;
    CerereDeschidere c_;
    Progres* progres_;
    QString p_;  // the schema and a dot
    int lunaNoua_ = 0, anulNou_ = 0;
    RezultatDeschidere rezultat_;
};

}  // namespace monthchange
