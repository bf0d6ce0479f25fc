#pragma once
// The statements and summaries of bonuses and premiums: per section the
// bonus statement (qrStatStimulente) and the premium statement
// (qrStatPrime, also the vacation-premium statement), one line a person;
// for the company the bonus and premium summaries (qrCentralizatorStimulente,
// qrCentralizatorPrime), one line a section, with the employer's transfers
// on their gross ("Viramente"). The company name over a rule, the title and
// the period, the column heads boxed under them on the first page, the
// totals, the certification and the signatures, the date of listing and the
// page number.
#include "platform/core/Currency.h"
#include "platform/report/QuickRep.h"

#include <vector>

class TDataSet;

class TqrStatSume : public TQuickRep {
public:
    struct Coloana {
        QString Cap;       // the head
        QString Expresie;  // what a line prints
        double Latime;     // mm
        QString Total;     // what the totals print under it, or nothing
        TAlignment Aliniere = taRightJustify;
        QString Nume;      // the name of the line's cell
    };
    // `capSume`: the size of the amounts' heads; `functia`: the job column
    // (small, wrapped) follows the name on the statements.
    TqrStatSume(const QString& nume, const QString& titlu, TDataSet* date, const std::vector<Coloana>& coloane,
                const QString& totalText, double puncteTotal, double capSume);

    TQRBand *Titlu, *Detaliu, *Rezumat, *SubsolPagina;
    TQRLabel *Firma, *titlu, *QRLabel9, *QRLabel2, *Total;
    TQRLabel *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRSysData *NrCrt, *Datal;
    std::vector<TQRExpr*> Celule, Totaluri;
    // The width of the signature lines, in characters.
    int LatimeSemnaturi = 130;

protected:
    // The bottom of the signatures, where a summary goes on.
    double SubSemnaturi() const { return subSemnaturi_; }

private:
    double subSemnaturi_ = 0;
};

// A summary with the employer's transfers owed on the gross of its lines:
// each rate of the month's parameters row with " %" and " = " and the gross
// total x rate / 100, rounded to whole lei.
class TqrCentralizatorSume : public TqrStatSume {
public:
    // `brut`: the gross column of the lines.
    TqrCentralizatorSume(const QString& nume, const QString& titlu, TDataSet* date, const std::vector<Coloana>& coloane,
                         const QString& brut);

    struct Virament {
        TQRLabel *procent, *suma;
    };
    // procsom/sumasom, procgar/sumagar, proccas/sumacas, procsan/sumasan,
    // procfambp/sumafambp, proccci/sumacci, procitm/sumaitm.
    std::vector<Virament> Viramente;
    // The gross of the lines printed so far.
    Currency TotalBrut;
};

namespace payitems {

// The transfers of a gross total at the current month's rates.
struct ViramentCalculat {
    QString procent, suma;
};
std::vector<ViramentCalculat> ViramenteLuna(Currency brut);

}  // namespace payitems

extern TqrStatSume *qrStatStimulente, *qrStatPrime;
extern TqrCentralizatorSume *qrCentralizatorStimulente, *qrCentralizatorPrime;

void CreeazaRapoarteleSume();
void DistrugeRapoarteleSume();
