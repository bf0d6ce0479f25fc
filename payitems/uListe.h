#pragma once
// The general lists menu ("Liste Aplicatie"): the personnel list, the leave
// list, the medical-leave lists, the premium and bonus statements with
// their payslips and summaries (and the transfer of their net amounts), the
// list of changed allowances, the persons hired or gone and the difference
// statement against a later period of the firm.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class TfListe : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfListe(TComponent* owner = nullptr);


    void ListaPersonal();            // 1
    void ListaConcedii();            // 2
    void ConcediiMedicaleAsigurari();  // 3
    void StatPrime();                // 5
    void FluturasiPrime();           // 6
    void CentralizatorPrime();       // 7
    void ListaSporuriModificate();   // 8
    void StatStimulente();           // 9
    void FluturasiStimulente();      // A
    void CentralizatorStimulente();  // B
    void CentralizatorConcediiMedicale();  // C
    void StatPrimeVacanta();         // D
    void StatDiferenta();            // E
    void AngajatiPlecati();          // F

    // The leave list's answer: days due prorated to the part of the year.
    bool DeterminaZileCuvenite = false;

private:
    Instanta<TForm> instanta_;
};

// The net amounts of a statement's rows written into the current month's
// rows of salarizare (column `coloana`), for the persons that have one; in
// one transaction. The rows written.
int TransferaNet(const QList<int>& persoane, const QList<qint64>& sume, const QString& coloana);
