#pragma once
// The barcode of a payment document, drawn in-process as PDF417 and kept as
// the picture file both copies print.
#include <QByteArray>
#include <QImage>
#include <QString>

// The picture file in the printer's current folder.
inline const QString NumeFisierCodBare = QStringLiteral("barcodefv.jpg");

// The symbol of the bytes, black on white, shaped as near as PDF417 allows
// to width:height = raport; a null picture, with zint's reason, when the
// bytes do not fit a symbol.
QImage DeseneazaPdf417(const QByteArray& continut, double raport, QString* eroare = nullptr);

// Removes the earlier picture at `cale` first, so that a barcode of another
// payment can never be printed, then draws the new one and writes it to a
// temporary name renamed into place. False, with the reason, when the
// picture could not be drawn or saved; no picture is left then.
bool SalveazaCodBare(const QByteArray& continut, double raport, const QString& cale, QString* eroare = nullptr);
