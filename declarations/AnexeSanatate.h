#pragma once
// The printed annexes of the health declaration: 3A (the insured persons of
// a house), 3B (their co-insured persons), 3C (the totals of every house)
// and the medical-leave annexes 1 (the employer's row) and 2 (the
// certificates), from the work tables of the last calculation, shown in the
// preview.
#include "declarations/Casete.h"
#include "shell/RaportTabel.h"

class TZQuery;

// Annex 3A, 3B and 3C: a table of the work table's rows under the
// employer's heading.
class TqAnexaSanatate : public RaportTabel {
public:
    TqAnexaSanatate(const QString& nume, TPrinterOrientation orientare);
    ~TqAnexaSanatate() override;

    TQRLabel *numefirma, *CUI, *registru, *luna, *anul, *rep;
    TZQuery* Randuri;  // the rows printed

    // The heading's lines under the company's.
    void Antet(const QStringList& titlu, const QString& lista, const QString& descriere);
};

// Medical-leave annex 1: one sheet from the cm1 row.
class Tqcma1 : public TQuickRep {
public:
    Tqcma1();
    ~Tqcma1() override;
    declarations::EtichetePeNume Valori;  // by cm1 column
    TQRLabel *casa, *zi, *luna, *an, *bifinit, *bifrec, *linieK, *nume, *prenume, *functia, *lunaDecl, *anulDecl;
};

// Medical-leave annex 2: one block per certificate row of cm2.
class Tqcma2 : public TQuickRep {
public:
    Tqcma2();
    ~Tqcma2() override;
    TQRBand* detaliu;
    TQRLabel *casa, *firma, *cui, *luna, *anul, *bifinit, *bifrec;
    TQRLabel* loc[4];  // "Medic de familie", "Spital", "Ambulatoriu", "CAS"
    TZQuery* Randuri;
};

extern TqAnexaSanatate *qa3a, *qa3b, *qa3c;
extern Tqcma1* qcma1;
extern Tqcma2* qcma2;

void CreeazaAnexeSanatate();
void DistrugeAnexeSanatate();

// Each prepares its report and shows it (3A and 3B of every house for a
// house id of 0, as a cumulation leaves them).
void ArataAnexa3a(int idCasa);
void ArataAnexa3b(int idCasa);
void ArataAnexa3c();
// The amount of earlier months goes on line K.
void ArataConcedii1(qint64 sumaAnterioara);
// The ticks follow the screen's rectification box.
void ArataConcedii2(bool rectificativa);
