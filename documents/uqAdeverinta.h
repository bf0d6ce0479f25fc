#pragma once
// The reports of the employee documents: the filled document (`adv`, rich
// text that breaks across pages) under the company's header on every page.
// TqAdeverinta has no logos; the two attestation reports show the logos of
// the open month's parameters row, and the income attestation adds the
// table of the last months' income after the document.
#include "platform/report/QRRichText.h"
#include "platform/report/QuickRep.h"

#include <QImage>

class TqAdeverinta : public TQuickRep {
public:
    explicit TqAdeverinta(const QString& nume = QStringLiteral("qAdeverinta"), bool cuSigle = false,
                          const QString& telefon = QStringLiteral(", Tel. "));
    ~TqAdeverinta() override;

    TQRBand* antet;  // the page header
    TQRLabel *firma, *localitate, *adresa, *regcom, *cui;
    TQRImage *iso, *sigla;
    TQRBand* document;
    TQRRichText* adv;

    // The header's name and address from the company row (tMonitor), and,
    // for the attestations, the logos. Run before each page header prints.
    void CompleteazaAntet();

protected:
    bool cuSigle_;
    QString telefon_;
};

class TqAdeverintaSalariat : public TqAdeverinta {
public:
    TqAdeverintaSalariat();
};

class TqAdeverintaVenit : public TqAdeverinta {
public:
    TqAdeverintaVenit();
    TQRBand* venituri;  // the summary: "Venituri realizate in ultimele 6 luni"
    // Sets the caption of the label of that name (an1..an6, luna1..luna6,
    // venit1..venit6); a name the report does not have is skipped.
    void ScrieEticheta(const QString& nume, const QString& text);
};

extern TqAdeverinta* qAdeverinta;
extern TqAdeverintaSalariat* qAdeverintaSalariat;
extern TqAdeverintaVenit* qAdeverintaVenit;

namespace documents {

// A logo as `parametri` keeps it: a text of 10 characters or fewer means no
// picture; otherwise Base64 of a BMP file. `eroare` gets why a longer text
// is not a picture (the logo is then left out).
QImage DecodeazaSigla(const QString& text, QString* eroare = nullptr);

// The address line of the header: "Str." + street, "," and " Nr. " + number,
// the telephone caption + number, each when given.
QString AdresaAntet(const QString& strada, const QString& nr, const QString& telefon, const QString& legendaTelefon);

}  // namespace documents

namespace documents {
// For the reports with logos: why a logo of the open month cannot be shown
// (empty when both can, or when there are none).
QString SigleDefecte();
}  // namespace documents
