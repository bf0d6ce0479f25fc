#pragma once
// The layout that the attendance and piece-work listings share: the company
// name and a title on the first page, a row of column heads on every page,
// one detail line per row of the dataset with its running number, totals in
// the summary and "Pagina: N" at the foot of every page. Each listing
// declares its columns and adds what is its own.
#include "platform/report/QuickRep.h"

#include <vector>

struct ColoanaRaport {
    QString Cap;        // the head
    QString Expresie;   // what the detail line prints (a field or an expression)
    double Latime = 20; // mm
    QString Masca;      // a number picture, or none
    QString Total;      // what the summary prints under it ("SUM(x)"), or none
    TAlignment Aliniere = taLeftJustify;
    QString Nume;       // the name of the detail cell; "col<i>" when empty
    QString NumeCap;    // the name of the head; "cap_" + the cell's name when empty
};

class RaportTabel : public TQuickRep {
public:
    RaportTabel(const QString& nume, TQRPaperSize hartie, TPrinterOrientation orientare);

    TQRBand *Titlu, *CapTabel, *Detaliu, *Rezumat, *SubsolPagina;
    TQRLabel *Firma, *TitluRaport;
    TQRSysData* NrCrt;
    std::vector<TQRExpr*> Celule, Totaluri;

    // Lays the columns out from the left margin, the running number first
    // when its head is given. Call once.
    void Coloane(const std::vector<ColoanaRaport>& coloane, const QString& capNrCrt = QStringLiteral("Nr.crt"),
                 double fontPuncte = 8);

    // A caption on a band; left and top in mm.
    static TQRLabel* Eticheta(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                              double puncte = 9, bool ingrosat = false);
    static TQRExpr* Expresie(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                             double latime, const QString& masca, TAlignment aliniere, double puncte);
    // "Listat la:" and the date and time of printing.
    static TQRSysData* ListatLa(TQRBand* banda, double stanga, double sus, const QString& text = QStringLiteral("Listat la: "));

    // Fills the company name from the chosen company's row.
    void PuneFirma();
    // A group header over a field, printing `eticheta` and the field.
    TQRGroup* Grupa(const QString& expresie, const QString& eticheta, const QString& campAfisat);

protected:
    TQRBand* Banda(TQRBandType tip, const QString& nume, double inaltime);
};
