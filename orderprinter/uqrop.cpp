/*
 * Defines the payment order in two halves, its data and its layout. DescriereOrdin says which
 * labels each line of the handed-over file fills and which lines go into the barcode;
 * elementeOrdin places boxes that carry such label names on the page. The names are the link
 * between the halves, so a label renamed in one must be renamed in the other. Tqorop puts the page
 * together from the title, the elements shared with the slip and the order's own.
 */
#include "orderprinter/uqrop.h"

#include "shell/predare/FisierePredare.h"

namespace orderprinter {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const DescriereDocument& DescriereOrdin()
{
    static const DescriereDocument descriere = [] {
        const RegulaLinie asa = LinieNeschimbata, taiata = LinieTaiata, mari = LinieMajuscule,
                          taiataMari = LinieTaiataMajuscule;
        const auto linie = LiniePeEtichete;
        using C = CampCodBare;
        return DescriereDocument{
            NumeFisierOrdin,
            {
                linie(taiata, "QRLabel31", "QRLabel69"),      // 1 number
                linie(taiata, "QRLabel32", "QRLabel70"),      // 2 amount
                linie(asa, "QRLabel33", "QRLabel71"),         // 3 amount in words
                linie(mari, "QRLabel34", "QRLabel72"),        // 4 payer
                linie(taiata, "QRLabel35", "QRLabel73"),      // 5 payer's tax code
                linie(mari, "QRLabel36", "QRLabel74"),        // 6 payer's address
                linie(taiataMari, "QRLabel37", "QRLabel75"),  // 7 payer's IBAN
                linie(taiataMari, "QRLabel38", "QRLabel76"),  // 8 payer's bank code
                linie(asa, "QRLabel39", "QRLabel77"),         // 9 payer's bank
                linie(mari, "QRLabel40", "QRLabel78"),        // 10 beneficiary
                linie(taiataMari, "QRLabel41", "QRLabel79"),  // 11 beneficiary's tax code
                linie(taiataMari, "QRLabel42", "QRLabel89"),  // 12 beneficiary's IBAN
                linie(taiataMari, "QRLabel43", "QRLabel90"),  // 13 beneficiary's bank code
                linie(asa, "QRLabel44", "QRLabel91"),         // 14 beneficiary's bank
                linie(taiata, "QRLabel45", "QRLabel80"),      // 15 payment record number, not printed
                linie(asa, "QRLabel46", "QRLabel81"),         // 16 explanation
                linie(taiata, "QRLabel47", "QRLabel82"),      // 17 date of issue
            },
            {
                C::TextLinie(1), C::NumarLinie(2), C::TextLinie(4), C::NumarLinie(5), C::TextLinie(6), C::TextLinie(7),
                C::TextLinie(8), C::TextLinie(10), C::NumarLinie(11), C::TextLinie(12), C::TextLinie(13), C::Gol(),
                C::TextLinie(16), C::NumarLinie(17),
            },
        };
    }();
    return descriere;
}

}  // namespace orderprinter

namespace {

ElementFormular caseta(const char* unu, const char* doi, double left, double top, double width, double height, double marime)
{
    return CasetaFormular(QString::fromLatin1(unu), QString::fromLatin1(doi), left, top, width, height, marime);
}

// The mark that goes inside a circle 12.2 wide: the first circle starts at (176.2, 53.7) and its
// text at (179.4, 57.7), so the two must be moved together.
ElementFormular ls(double left, double top)
{
    ElementFormular e = TextFormular(QStringLiteral("L.S"), left, top, 8, false);
    e.familie = QStringLiteral("Courier New");
    return e;
}

ElementFormular netiparit(ElementFormular e)
{
    e.tiparit = false;
    return e;
}

// What the order adds to the places the slip shares with it.
QVector<ElementFormular> elementeOrdin()
{
    using E = ElementFormular;
    const QString bic = QStringLiteral("Codul BIC");
    // Neighbouring places are tuned to each other: QRLabel37 runs from 29.4 to 29.4 + 56.9 = 86.3,
    // and QRLabel38 begins at 86.0. The boxes on the left end at about 106, and the long rules on
    // the right run from 108.2 to 190.7, so a box that is widened alone runs into the other half.
    return {
        TextFormular(bic, 88.9, 38.1, 9),
        TextFormular(QStringLiteral("Cod IBAN platitor"), 2.6, 42.3),
        caseta("QRLabel37", "QRLabel75", 29.4, 42.3, 56.9, 5.3, 9),
        caseta("QRLabel38", "QRLabel76", 86.0, 42.3, 20.1, 5.3, 8),
        TextFormular(QStringLiteral("De la"), 2.6, 48.4),
        caseta("QRLabel39", "QRLabel77", 10.8, 48.7, 95.2, 7.4, 8),
        TextFormular(bic, 88.9, 71.7, 9),
        caseta("QRLabel43", "QRLabel90", 86.0, 75.9, 20.1, 5.3, 8),
        netiparit(TextFormular(QStringLiteral("Nr. de evidenta a platii"), 2.6, 91.0, 8, false)),
        netiparit(caseta("QRLabel45", "QRLabel80", 34.1, 90.8, 72.0, 5.3, 10)),
        TextFormular(QStringLiteral("Primirea/ Acceptarea"), 109.8, 55.3),
        FormaFormular(E::LinieOrizontala, 142.2, 58.8, 25.0),
        TextFormular(QStringLiteral("Semnatura"), 109.8, 61.6),
        FormaFormular(E::LinieOrizontala, 127.8, 65.1, 39.4),
        FormaFormular(E::Cerc, 176.2, 53.7, 12.2, 12.2),
        ls(179.4, 57.7),
        FormaFormular(E::LinieOrizontala, 108.2, 66.9, 82.5),
        TextFormular(QStringLiteral("NORMAL"), 137.6, 68.0),
        TextFormular(QStringLiteral("URGENT"), 157.2, 68.0),
        FormaFormular(E::Patrat, 141.8, 73.6, 6.6, 6.6),
        FormaFormular(E::Patrat, 159.0, 73.6, 6.6, 6.6),
        TextFormular(QStringLiteral("Tipul transferului"), 109.8, 74.6),
        FormaFormular(E::LinieOrizontala, 108.2, 81.5, 82.5),
        FormaFormular(E::Cerc, 176.2, 88.4, 12.2, 12.2),
        ls(179.4, 92.3),
        TextFormular(QStringLiteral("EXP."), 168.5, 104.0),
        FormaFormular(E::Patrat, 168.0, 108.5, 10.1, 5.0),
        TextFormular(QStringLiteral("Data debitarii :"), 79.6, 108.5),
        FormaFormular(E::Patrat, 109.8, 108.5, 58.5, 5.0),
        TextFormular(QStringLiteral("v.2008"), 179.7, 108.2, 8, false),
    };
}

}  // namespace

Tqorop::Tqorop(TComponent* owner) : TqrFormularPlata(owner, QStringLiteral("qorop"))
{
    AdaugaElemente({TextFormular(QStringLiteral("ORDIN DE PLATA"), 2.1, 1.1, 16)});
    AdaugaElemente(ElementeComuneFormular());
    AdaugaElemente(elementeOrdin());
}
