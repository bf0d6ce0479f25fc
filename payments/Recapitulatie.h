#pragma once
// The recapitulation of the month ("Situatie recapitulativa"): the month's
// payroll summed for the whole company or one work point by the server
// (calcul_recapitulatie), each amount beside its working-time part and the
// parts that fall on the sick pay of the unit and of the insurers, and the
// report that prints it.
#include "platform/core/Currency.h"
#include "platform/report/QuickRep.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace payments {

// The server's one row: amounts and names by column.
struct Recapitulatie {
    QHash<QString, Currency> sume;
    QHash<QString, QString> texte;
    Currency operator[](const QString& coloana) const { return sume.value(coloana); }
};

// The month's recapitulation of the work point `idsursa`, or of the whole
// company for -1.
Recapitulatie CitesteRecapitulatie(int idsursa);

// One printed line: its caption and the six values (Total, Timp lucrat,
// TL + CM unitate, Total med., CM unitate, CM asig.), an empty one not
// printed; a heading has none.
struct LinieRecapitulatie {
    QString eticheta;
    bool titlu = false;
    std::array<std::optional<Currency>, 6> valori;
};

// The report's lines from the row: `banci` the names of the first three
// banks (fewer leave the rest empty); `faraAlteDrepturi` hides the three
// values of "Alte drepturi".
std::vector<LinieRecapitulatie> LiniiRecapitulatie(const Recapitulatie& r, const QStringList& banci,
                                                   bool faraAlteDrepturi);

}  // namespace payments

class TqrRecapitulatie : public TQuickRep {
public:
    TqrRecapitulatie();
    ~TqrRecapitulatie() override;
    TQRLabel *firma, *sursa, *QRLabel2;
    // Caption and values of each line, by line (names "e<n>", "v<n>_<col>").
    std::vector<TQRLabel*> etichete;
    std::vector<std::array<TQRLabel*, 6>> valori;
    // The lines to print: what they say and the month's labels.
    void Pune(const std::vector<payments::LinieRecapitulatie>& linii);
};

extern TqrRecapitulatie* qrRecapitulatie;
