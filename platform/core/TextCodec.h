#pragma once
// Text in the code pages that outside files use: Windows-1250 for the files
// of Windows programs and dBase declarations, CP852 for the DOS records.
// The database and the program hold Unicode.
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class CodePage { Utf8, Windows1250, Cp852 };

// Characters a code page lacks become their nearest form: the Romanian
// comma-below letters become the cedilla letters of these code pages, other
// letters lose their accents, and what is left becomes "?".
QByteArray EncodeText(const QString& text, CodePage codePage);
QString DecodeText(const QByteArray& bytes, CodePage codePage);

// Converts between two encodings as iconv names them ("WINDOWS-1250",
// "UTF-8", ...); *ok is false when either is unknown or the text does not
// convert.
QByteArray ConvertBytes(const QByteArray& in, const QString& to, const QString& from, bool* ok);

// True when the bytes are valid UTF-8 (a byte-order mark allowed).
bool IsUtf8(const QByteArray& bytes);

// Reads a text file whose code page is not declared: UTF-8 when the bytes
// are valid UTF-8, else the fallback code page. Sets *detected when given.
QString DecodeGuess(const QByteArray& bytes, CodePage fallback, CodePage* detected = nullptr);

// The lines of a text file (CR LF or LF), without their ends; an empty list
// when the file is missing or unreadable.
QStringList ReadTextLines(const QString& path, CodePage codePage, bool* ok = nullptr);
// The lines of a text (CR LF or LF ends); a final line end adds no line.
QStringList SplitTextLines(QString text);
// The lines in the code page, each followed by CR LF.
QByteArray EncodeLines(const QStringList& lines, CodePage codePage);
// Writes the lines, each followed by CR LF, to a temporary file beside the
// path and renames it into place; false (with the system's reason when
// asked) when the file cannot be written, the earlier file then unchanged.
bool WriteTextLines(const QString& path, const QStringList& lines, CodePage codePage, QString* error = nullptr);
