#pragma once
// "Listare decizii": the personnel decisions of each employee (technical
// unemployment, suspension, termination), kept in personal_decizii and
// printed from "decizietrelmax.rtf" (technical unemployment) or
// "decizie.rtf". The company decision on technical unemployment saved last
// is offered again for the next employee, until the window closes.
#include "documents/RanduriPersoana.h"
#include "platform/ui/Instanta.h"
#include "shell/SablonRtf.h"

#include <QDateTime>

class QStackedWidget;
class TDBComboBox;
class TDBEdit;

class TfPersonalDecizii : public documents::RanduriPersoana {
    Q_OBJECT
public:
    TfPersonalDecizii();

    TDBEdit *nr, *data;
    TDBComboBox* combo;  // "Tip": the three kinds, nothing typed
    QStackedWidget* pg;
    QWidget *sst, *suspendare, *incetare;
    TDBEdit *nr_dc, *data_dc, *activitate_suspendata, *dela_sst, *panala_sst, *DBEdit7;
    TDBEdit *dela_suspendare, *panala_suspendare, *dela_incetare;

    QString UltimulNrDc;
    QDateTime UltimaDataDc;
    QString UltimaActivitateSuspendata;

    void FormShow() override;
    void comboClick();
    // Focus on the day count: the days of the period, both ends counted,
    // when none are given.
    void DBEdit7Enter();

    // The replacements of the current decision and its template.
    ListaInlocuiri Valori(QString& sablon) const;

protected:
    void LaAdaugare() override;
    void InainteDeSalvare() override;
    void DupaSalvare() override;
    void Listeaza() override;

private:
    Instanta<TForm> instanta_;
};
