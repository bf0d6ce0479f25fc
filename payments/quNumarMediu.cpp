/*
 * Prints a month's daily headcounts on one title band with 31 fixed rows, made once in the
 * constructor. At print time the band's handler fills the rows from ValoriZilnice, which therefore
 * has to be set beforehand, and takes the month from dm.
 */
#include "payments/quNumarMediu.h"

#include "platform/core/SysUtils.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

#include <QDate>

TqrCalculNumarMediu* qrCalculNumarMediu = nullptr;

TqrCalculNumarMediu::TqrCalculNumarMediu() : TQuickRep(nullptr, QStringLiteral("qrCalculNumarMediu"))
{
    qrCalculNumarMediu = this;
    PaperSize = A4;
    Orientation = poPortrait;
    // The rows start at 30 and the average line sits at 30 + 186 + 4 = 220, inside the band's
    // height of 238.
    TQRBand* b = Banda(this, rbTitle, QStringLiteral("QRBand1"), 40 + 31 * 6 + 12);
    firma = Eticheta(b, QStringLiteral("firma"), QString(), 0, 1, 10, true);
    QRLabel32 = Eticheta(b, QStringLiteral("QRLabel32"), QString(), 140, 1, 10);
    Eticheta(b, QStringLiteral("titlu"), QStringLiteral("Desfasurator calcul numar mediu angajati"), 40, 14, 12, true);
    for (int k = 0; k < 31; ++k) {
        const double y = 30 + k * 6;
        Eticheta(b, QStringLiteral("d%1").arg(k + 1), QString::number(k + 1), 40, y, 9);
        z[k] = Eticheta(b, QStringLiteral("z%1").arg(k + 1), QString(), 50, y, 9);
        n[k] = Eticheta(b, QStringLiteral("n%1").arg(k + 1), QString(), 90, y, 9);
    }
    const double jos = 30 + 31 * 6 + 4;
    Eticheta(b, QStringLiteral("lNumarMediu"), QStringLiteral("Numar mediu"), 50, jos, 10, true);
    // Starts empty and is not filled by the handler below, so the average has to be set from
    // outside, as does QRLabel32.
    QRLabel34 = Eticheta(b, QStringLiteral("QRLabel34"), QString(), 90, jos, 10, true);
    b->BeforePrint = [this](TQRBand&, bool&) {
        firma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
        const int primaZi = QDate(dm->AnulCurent, dm->LunaCurenta, 1).dayOfWeek();
        for (int k = 0; k < 31; ++k) {
            const bool inLuna = k < ValoriZilnice.zile;
            // Set both ways on each print, so rows 29 to 31 hidden for a 28-day month come back
            // for a longer one.
            z[k]->Enabled = n[k]->Enabled = inLuna;
            if (inLuna) {
                z[k]->Caption = payments::NumeZi(k + 1, primaZi);
                n[k]->Caption = FloatToStr(ValoriZilnice.zilnic[size_t(k)]);
            }
        }
    };
}

TqrCalculNumarMediu::~TqrCalculNumarMediu()
{
    if (qrCalculNumarMediu == this)
        qrCalculNumarMediu = nullptr;
}
