#pragma once
// A list statement: the company, a title and up to two lines under it, the
// columns of RaportTabel, optionally grouped on a field with a header line
// and a footer of the group's sums, the grand totals, and the listing date.
#include "shell/RaportTabel.h"

namespace payitems {

// The number picture of amounts in whole lei.
extern const QString kMascaLei;
// A text column; an amount column summed in the totals; a whole number.
ColoanaRaport ColoanaText(const char* cap, const char* expresie, double latime, const char* nume);
ColoanaRaport ColoanaSuma(const char* cap, const QString& camp, double latime = 20, const QString& nume = QString());
ColoanaRaport ColoanaNumar(const char* cap, const char* camp, double latime = 14);

}  // namespace payitems

class TqrLista : public RaportTabel {
public:
    // `grupa`: the field the rows are grouped on (none when empty);
    // `capNrCrt`: the head of the running number.
    TqrLista(const QString& nume, const QString& titlu, TDataSet* date, TPrinterOrientation orientare,
             const std::vector<ColoanaRaport>& coloane, const QString& grupa = QString(),
             const QString& capNrCrt = QStringLiteral("Crt"));

    TQRLabel *QRLabel2, *QRLabel9;
    TQRSysData* Datal;
    TQRGroup* Grupa = nullptr;
    TQRBand* SubsolGrupa = nullptr;
    // The group's header and footer captions (set by the owner's handlers).
    TQRLabel *sect = nullptr, *totalsectie = nullptr;
    TQRLabel* Total;
};

// Payslips one under the other, several to a page: the company centred
// with the period at its right, a framed box with the person (name; mark
// and job) and a row of amounts under their captions, and the line to cut
// along ("Decupati aici").
class TqrFluturasSume : public TQuickRep {
public:
    struct Suma {
        QString Cap, Expresie, Nume;
        QString Masca = QStringLiteral("0");
    };
    TqrFluturasSume(const QString& nume, TDataSet* date, const std::vector<Suma>& sume);
    TQRLabel *Firma, *QRLabel7;
};

namespace payitems {

// The signature block of a statement's summary: the certification line and
// the three lines of signatures under it, from `sus` mm down.
void BlocSemnaturi(TQRBand* banda, double sus, TQRLabel*& certifica, TQRLabel*& l1, TQRLabel*& l2, TQRLabel*& l3);
// The end of a payslip, `sus` mm down its band: the scissors, "Decupati
// aici" and the line to cut along, across the band.
void LinieDecupare(TQRBand* banda, double sus);

}  // namespace payitems
