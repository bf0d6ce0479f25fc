#pragma once
// What the printers make of the lines of a hand-off file: each line's value
// (trimmed and upper-cased as the printer's line table says) and the
// treasury's barcode text built from those values.
#include <QString>
#include <QStringList>
#include <QVector>

// How a printer treats one line of its hand-off file.
struct RegulaLinie {
    bool taiata = false;     // leading and trailing blanks and control characters dropped
    bool majuscule = false;  // a to z made A to Z, nothing else changed
};

// Drops every character up to the blank (code 32 and below) at both ends.
QString TaieMarginile(const QString& text);
// Only the letters a to z become capitals: letters with diacritics stay.
QString MajusculeAZ(const QString& text);
// Control characters left inside a value are shown as U+FFFD, so that a
// hostile byte can neither vanish nor act on the page.
QString TextAfisabil(const QString& text);
// The value of a line as both copies print it.
QString ValoareLinie(const QString& linie, RegulaLinie regula);

// One field of the barcode text.
struct CampCodBare {
    enum Fel { Text, Numar, TextFix, Nimic };
    Fel fel = Nimic;
    int linie = 0;  // Text, Numar: the line (1-based) whose value it holds
    QString text;   // TextFix

    static CampCodBare TextLinie(int linie) { return {Text, linie, {}}; }
    static CampCodBare NumarLinie(int linie) { return {Numar, linie, {}}; }
    static CampCodBare Fix(const QString& text) { return {TextFix, 0, text}; }
    static CampCodBare Gol() { return {Nimic, 0, {}}; }
};

// The fields separated by commas and the whole between double quotes; a
// text between "#" marks, a number bare. Nothing is escaped: a comma or "#"
// inside a value is the treasury's form. `valori` holds the line values,
// line 1 first; a line missing from it reads as empty.
QString ContinutCodBare(const QStringList& valori, const QVector<CampCodBare>& campuri);

// The counter printed on both copies: the characters of the barcode text
// divided by 5.
int ContorCodBare(const QString& continut);
