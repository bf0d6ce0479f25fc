/*
 * Draws bytes as a PDF417 symbol with zint and saves the picture as a JPEG. DeseneazaPdf417 tries
 * the possible column counts and keeps the picture nearest to the wanted width-to-height ratio;
 * SalveazaCodBare clears the old file, has the picture drawn and writes it. Failures come back as
 * a null picture or false, with a reason if the caller passed a place for it.
 */
#include "shell/tiparitor/CodBare.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <memory>
#include <zint.h>

namespace {

// Frees the symbol on each way out of the drawing function, early returns included.
struct SimbolZint {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s{ZBarcode_Create(), ZBarcode_Delete};
};

// Modules of quiet zone on each side, and pixels per module.
constexpr int kMarginePdf417 = 2;
constexpr float kScaraPdf417 = 1.5f;  // three pixels a module

QImage imagineSimbol(const zint_symbol& s)
{
    QImage imagine(s.bitmap_width, s.bitmap_height, QImage::Format_Grayscale8);
    for (int y = 0; y < s.bitmap_height; ++y) {
        // zint's bitmap has three bytes a pixel; black and white have equal parts, so the first is
        // enough. Rows are written through scanLine because QImage may pad them.
        const unsigned char* rand = s.bitmap + size_t(y) * size_t(s.bitmap_width) * 3;
        uchar* linie = imagine.scanLine(y);
        for (int x = 0; x < s.bitmap_width; ++x)
            linie[x] = rand[3 * x];
    }
    return imagine;
}

// Draws the symbol with the given number of data columns (0: zint's own
// choice); a null picture when the bytes do not fit.
QImage simbolCuColoane(const QByteArray& continut, int coloane, QString* eroare)
{
    SimbolZint simbol;
    zint_symbol* s = simbol.s.get();
    if (!s) {
        if (eroare)
            *eroare = QStringLiteral("memorie insuficienta");
        return {};
    }
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_2 = coloane;
    s->scale = kScaraPdf417;
    s->whitespace_width = kMarginePdf417;
    s->whitespace_height = kMarginePdf417;
    s->show_hrt = 0;
    const int rezultat = ZBarcode_Encode_and_Buffer(
        s, reinterpret_cast<const unsigned char*>(continut.constData()), int(continut.size()), 0);
    // Codes below ZINT_ERROR are warnings, and their symbol is still used.
    if (rezultat >= ZINT_ERROR || !s->bitmap) {
        if (eroare)
            *eroare = QString::fromLatin1(s->errtxt);
        return {};
    }
    return imagineSimbol(*s);
}

}  // namespace

QImage DeseneazaPdf417(const QByteArray& continut, double raport, QString* eroare)
{
    if (continut.isEmpty()) {
        if (eroare)
            *eroare = QStringLiteral("nu este nimic de codificat");
        return {};
    }
    // The column count whose symbol comes nearest to the box's shape, so
    // that fitting it to the box keeps its modules large.
    QImage cea_mai_buna = simbolCuColoane(continut, 0, eroare);
    if (cea_mai_buna.isNull())
        return {};
    // The logarithm treats too wide and too tall alike: for a ratio of 2, pictures of 400x100 and
    // 100x100 are equally far off.
    const auto departare = [raport](const QImage& i) {
        return std::fabs(std::log(double(i.width()) / double(i.height()) / raport));
    };
    // Counts that cannot hold the data give a null picture and are skipped, without touching
    // eroare. On a tie the earlier picture stays.
    for (int coloane = 1; coloane <= 30; ++coloane) {
        const QImage imagine = simbolCuColoane(continut, coloane, nullptr);
        if (!imagine.isNull() && departare(imagine) < departare(cea_mai_buna))
            cea_mai_buna = imagine;
    }
    return cea_mai_buna;
}

bool SalveazaCodBare(const QByteArray& continut, double raport, const QString& cale, QString* eroare)
{
    const auto esec = [eroare](const QString& motiv) {
        if (eroare)
            *eroare = motiv;
        return false;
    };
    if (QFileInfo(cale).isDir())
        return esec(QStringLiteral("in locul imaginii %1 este un dosar").arg(cale));
    QFile vechi(cale);
    // Removed before drawing, so a later failure leaves no image instead of an outdated one.
    if (vechi.exists() && !vechi.remove())
        return esec(QStringLiteral("imaginea veche %1 nu poate fi stearsa: %2").arg(cale, vechi.errorString()));
    QString motiv;
    const QImage imagine = DeseneazaPdf417(continut, raport, &motiv);
    if (imagine.isNull())
        return esec(QStringLiteral("codul de bare nu poate fi desenat: %1").arg(motiv));
    QSaveFile fisier(cale);
    // The file appears under its name at commit; a failure before that leaves nothing half-written
    // there.
    if (!fisier.open(QIODevice::WriteOnly) || !imagine.save(&fisier, "JPG", 100) || !fisier.commit())
        return esec(QStringLiteral("imaginea %1 nu poate fi salvata: %2").arg(cale, fisier.errorString()));
    return true;
}
