#pragma once
// "Acte aditionale": the additional acts to each employee's labour contract
// (chiefly a change of salary from a date), kept in
// personal_acte_aditionale and printed from "act_aditional.rtf".
#include "documents/RanduriPersoana.h"
#include "platform/ui/Instanta.h"
#include "shell/SablonRtf.h"

class TDBEdit;
class TDBMemo;

class TfActe_aditionale : public documents::RanduriPersoana {
    Q_OBJECT
public:
    TfActe_aditionale();

    TDBEdit *data, *conformcu, *dela, *salariuvechi, *salariunou;
    TDBMemo* altemodificari;

    void FormShow() override;

    // The replacements of the current act.
    ListaInlocuiri Valori() const;

protected:
    void InainteDeSalvare() override;
    void Listeaza() override;

private:
    Instanta<TForm> instanta_;
};

namespace documents {
// The company's address of an act: locality, " Str. " street, " nr." number
// always; block, staircase, floor, flat and county when given.
QString AdresaFirmei(const QString& localitate, const QString& strada, const QString& nr, const QString& bloc,
                     const QString& scara, const QString& etaj, const QString& apartament, const QString& judet);
}  // namespace documents
