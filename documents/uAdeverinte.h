#pragma once
// "Listare adeverinte": the attestations of one employee of the section the
// hub chose (tPersonal is filtered to it while the window shows): the
// employee attestation, the income attestation, the holiday request, the
// attestation for the family doctor and the health-insurance attestation,
// each filled from its template, checked in fFisa and printed.
#include "platform/ui/Form.h"
#include "platform/ui/Instanta.h"
#include "shell/SablonRtf.h"

class QPushButton;
class QRadioButton;
class QuenorGrid;
class QWidget;

class TfAdeverinte : public TForm {
    Q_OBJECT
public:
    explicit TfAdeverinte(TComponent* owner = nullptr);

    QWidget* panel;
    QPushButton* b1;  // "&Listeaza"
    QRadioButton *salariat, *venit, *cm, *co, *medic, *sanatate;
    QPushButton* JvgButton1;  // closes
    QuenorGrid* dbg;

    void FormShow() override;
    void ModEditare(bool editare);
    void b1Click();
    void QuenorGrid1KeyDown(int& key, int shift);
    void salariatKeyDown(int& key, int shift);

    // The documents; each builds its list and hands it to ListeazaDinSablon.
    void ListeazaAdeverintaSalariat();
    void ListeazaAdeverintaSanatate();
    void ListeazaAdvMedicFamilie();
    void ListeazaAdeverintaVenit();
    void ListeazaCerereCO();

    // The lists themselves (of the current employee, the open month).
    ListaInlocuiri ValoriSalariat() const;
    ListaInlocuiri ValoriSanatate() const;
    ListaInlocuiri ValoriMedic() const;

    // Days of medical leave of the unbroken run of months ending with the
    // month before the open one (every certificate of a month counted).
    int ZileConcediuMedical() const;
    // The dependants of the family-doctor attestation, as its text.
    QString ListaCoasigurati() const;

private:
    Instanta<TForm> instanta_;
};
