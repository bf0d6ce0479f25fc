// The hand-off files of the tests, and an independent reader of the
// barcode: zxing-cpp finds and decodes the PDF417 symbol in the picture the
// printer saved.
#include "Tiparitoare.h"

#include "platform/core/TextCodec.h"

#include <ZXing/ReadBarcode.h>

namespace printers_test {

QByteArray Fisier(const QStringList& linii)
{
    return EncodeText(linii.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), CodePage::Windows1250);
}

QByteArray CitestePdf417(const QImage& imagine)
{
    const QImage gri = imagine.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView vedere(gri.constBits(), gri.width(), gri.height(), ZXing::ImageFormat::Lum,
                                  int(gri.bytesPerLine()));
    ZXing::DecodeHints indicii;
    indicii.setFormats(ZXing::BarcodeFormat::PDF417);
    const ZXing::Result rezultat = ZXing::ReadBarcode(vedere, indicii);
    if (!rezultat.isValid())
        return {};
    const ZXing::ByteArray& octeti = rezultat.bytes();
    return QByteArray(reinterpret_cast<const char*>(octeti.data()), qsizetype(octeti.size()));
}

}  // namespace printers_test
