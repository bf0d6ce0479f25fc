/*
 * Holds the slip as data: which label pair each handed-over line fills, which lines go into the
 * barcode, and the form's own texts. The form adds its title and mark around the elements shared
 * through the base form.
 */
#include "slipprinter/ufv.h"

#include "shell/predare/FisierePredare.h"

namespace slipprinter {

const DescriereDocument& DescriereFoaie()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DescriereDocument descriere = [] {
        const RegulaLinie asa = LinieNeschimbata, taiata = LinieTaiata;
        const auto linie = LiniePeEtichete;
        using C = CampCodBare;
        return DescriereDocument{
            NumeFisierFoaie,
            {
                linie(taiata, "QRLabel31", "QRLabel69"),  // 1 number
                linie(taiata, "QRLabel32", "QRLabel70"),  // 2 amount
                linie(asa, "QRLabel33", "QRLabel71"),     // 3 amount in words
                linie(asa, "QRLabel34", "QRLabel72"),     // 4 payer
                linie(taiata, "QRLabel35", "QRLabel73"),  // 5 payer's tax code
                linie(asa, "QRLabel36", "QRLabel74"),     // 6 payer's address
                linie(asa, "QRLabel40", "QRLabel78"),     // 7 beneficiary
                linie(taiata, "QRLabel41", "QRLabel79"),  // 8 beneficiary's tax code
                linie(taiata, "QRLabel42", "QRLabel89"),  // 9 beneficiary's IBAN
                linie(taiata, "QRLabel44", "QRLabel91"),  // 10 beneficiary's bank
                linie(taiata, "QRLabel46", "QRLabel81"),  // 11 explanation
                linie(taiata, "QRLabel47", "QRLabel82"),  // 12 date of issue
            },
            {
                C::TextLinie(1), C::NumarLinie(2), C::TextLinie(4), C::NumarLinie(5), C::TextLinie(6),
                C::Fix(QString()),  // payer's account
                C::Fix(QString()),  // payer's bank code
                C::TextLinie(7), C::NumarLinie(8), C::TextLinie(9), C::Fix(QStringLiteral("TREZORBU")), C::Gol(),
                C::TextLinie(11), C::NumarLinie(12),
            },
        };
    }();
    return descriere;
}

}  // namespace slipprinter

Tqfv::Tqfv(TComponent* owner) : TqrFormularPlata(owner, QStringLiteral("qfv"))
{
    AdaugaElemente({TextFormular(QStringLiteral("Foaie de varsamânt"), 2.1, 1.1, 16)});
    AdaugaElemente(ElementeComuneFormular());
    AdaugaElemente({TextFormular(QStringLiteral("v.1.0.5"), 179.7, 108.2, 8, false)});
}
