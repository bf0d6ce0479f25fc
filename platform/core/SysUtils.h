#pragma once
// Number and text conversions with the program's own formats, independent
// of the workstation's regional settings.
#include <QChar>
#include <QString>
#include <cstdint>

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QString ShortDateFormat = QStringLiteral("d/m/yyyy");
    QChar TimeSeparator = u':';
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
};

// The program-wide formats. The main window sets them once, whatever the
// regional settings say.
extern TFormatSettings FormatSettings;
void SetProgramFormats();

QString IntToStr(int64_t value);
// Decimal integer text: leading blanks and a sign allowed, "$" or "0x" for
// hexadecimal; anything else raises EConvertError.
int StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);
bool TryStrToInt(const QString& text, int& value);

// General format with 15 significant digits, shortest form ("2.5", "1E-6").
QString FloatToStr(double value);
// Decimal text with the program's separator; blanks around it allowed.
double StrToFloat(const QString& text);
double StrToFloatDef(const QString& text, double defaultValue);
bool TryStrToFloat(const QString& text, double& value);

// Picture formatting: "0.00", "#,##0.00", "0;-0;' '", sections for
// positive, negative and zero values, quoted literals. Halves round away
// from zero on the decimal digits of the value.
QString FormatFloat(const QString& format, double value);

// Fixed notation with the given decimals, halves away from zero.
QString FloatToStrF2(double value, int decimals);
