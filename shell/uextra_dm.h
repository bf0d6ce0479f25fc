#pragma once
// The second data module: the queries over the company's calculation
// functions, the work tables of the declarations, the daily attendance sheet
// and the cost centres. Every dataset runs on dm's connection and is bound
// to the chosen company together with dm's. One instance, extra_dm, created
// right after dm.
#include "platform/core/Component.h"
#include "platform/db/DataSource.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/db/ZUpdateSQL.h"
#include "platform/files/DbfTable.h"

#include <QHash>
#include <functional>

// One employee's row of the month's calculation (calcul_stat for him alone),
// kept after the query is closed and read by column name. A row of another
// person, or none, counts as missing: its amounts read 0.
class RandCalcul {
public:
    bool Exista() const { return exista_; }
    // An amount, whole lei.
    int64_t Suma(const QString& coloana) const { return Valoare(coloana).Round(0).WholePart(); }
    Currency Valoare(const QString& coloana) const;
    bool Logic(const QString& coloana) const;

private:
    friend class Textra_dm;
    bool exista_ = false;
    QHash<QString, QString> valori_;
};

class Textra_dm : public TComponent {
public:
    explicit Textra_dm(TComponent* owner = nullptr);
    ~Textra_dm() override;

    // Queries, tables, the update object and the data sources, in the order
    // the binding walks them.
    TZQuery *qCalcul, *qCalculSeparat, *qCalculPersoana, *qCalculCumulat, *qCalcul_mediecocm, *qSporuri;
    TZQuery *qRetineri, *qRetineriAvans, *qCentralizator, *qDesfasuratorSporuri, *qBorderouRetinere;
    TZQuery *qStatStimulente, *qCentralizatorStimulente, *qCentralizatorPrime, *qStatPrime, *qStat_Sal13;
    TZQuery *Validare_sal13, *qCentralizator_sal13, *qCalculStatMedicale, *qCentralizatorUMF;
    TZQuery *qCalculTotalSporuri, *qCalculTotalRetineri, *qRecapitulatie, *qSalarizare;
    TZQuery *qrAvans, *qrCentralizatorAvans, *qruAvans, *qrAvansCo, *qTextStat, *qCoasigurati;
    TZQuery *qConcediiMedicale, *qSelSalarizare, *qListaTichete, *qNoteContabile, *qNoteContabileDefalcate;
    TZQuery *qNr, *qTransferaLaBanca, *qPersonalRecrutat, *qCumulsialtele, *qPrezenta, *qRetineriLichidare;
    TZQuery *qCompartimente, *qFormatii, *qConcedii;

    TZTable *tCap1, *tCap2, *ta11, *ta12, *ta3a, *ta3b, *ta3c, *tcm1, *tcm2, *top, *tPrezenta;
    TZTable *tCausale, *tCentreCost, *tRepartizare_centre, *tAsigurata, *tAsiguratb, *tAsiguratc;
    TZTable *tAsiguratd, *tConcedii, *tFF, *tDec210, *Tabela;

    // dBase tables, passed over by the binding: min.dbf (its users set the
    // folder) and the transfer totals viramente.dbf in "Data" under the
    // working folder.
    TDbfTable *tMindbf, *tViramente;

    TZUpdateSQL* uqConcediiMedicale;

    TDataSource *sCap1, *sCap2, *sa11, *sa12, *sa3a, *sa3b, *sa3c, *scm1, *scm2, *sop, *sPrezenta;
    TDataSource *sCausale, *sCentreCost, *sRepartizare_centre, *sAsigurata, *sAsiguratb, *sAsiguratc;
    TDataSource *sAsiguratd, *sConcedii, *sFF, *sTextStat, *sqCoasigurati, *sqConcediiMedicae;
    TDataSource *sqCumulsialtele, *sqCompartimente, *sqFormati;

    // Set by the attendance screen when it is created: true when a save of
    // tPrezenta is to be recomputed (the screen is in front, "recalculeaza
    // totaluri" is ticked and its RecalculareActiva is set); it then gives
    // the grid's current column and whether EditarePeZi is set. Unset, a
    // save recomputes nothing.
    std::function<bool(int& coloana, bool& editarePeZi)> PrezentaActiva;

    // Recomputes the current row of tPrezenta after a save: the split of
    // the edited day into justificari, then the row's totals. `coloana` is
    // the grid column edited (day d: value 2d+1, code 2d+2). Posts made here
    // do not trigger another recomputation.
    void RecalculeazaPrezenta(int coloana, bool editarePeZi, bool& defalcareModificata);

    // The calculation of the current month for one employee, through
    // qCalculPersoana (opened and closed again). It reads the month row as
    // stored: the callers save what was typed first.
    RandCalcul CalculPersoana(int idpers);

    // ---- dataset events ----
    void tConcediiAfterInsert(TDataSet& DataSet);
    void tCentreCostAfterScroll(TDataSet& DataSet);
    void tPrezentaAfterPost(TDataSet& DataSet);

private:
    void CreeazaComponente();
    void LeagaEvenimente();

    // Cleared while a recomputation posts its own rows.
    bool recalculareActiva_ = true;
};

extern Textra_dm* extra_dm;
