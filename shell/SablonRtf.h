#pragma once
// RTF documents filled from templates (attestations, decisions, contracts):
// the tokens of a template ("v01", "v_loc" …) are replaced in its raw RTF
// bytes by values escaped for RTF, all in one pass, so that no value can
// break the document and no value is searched again for a later token.
//
// A template is taken from the working folder's data/ when one of that name
// is there (the installation's own wording), otherwise from the program's
// data/; the filled work copy goes to the working folder's data/, written
// whole under a temporary name and then renamed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// One replacement: the token, its value (plain text; "\n" starts a new
// paragraph, "\t" is a tab) and whether every occurrence is filled or only
// the first one not filled yet.
struct InlocuireRtf {
    QString Simbol;
    QString Valoare;
    bool Toate = false;
};
using ListaInlocuiri = std::vector<InlocuireRtf>;

// `text` as RTF: "\", "{", "}" escaped, letters beyond ASCII as \uN\'3f
// (\uN and "?" for readers without Unicode),
// line feeds as \par, tabs as \tab, other control characters left out.
QByteArray EscapeazaRtf(const QString& text);

// The template with the list applied in one pass over its bytes: the
// entries claim, in order, the occurrences of their token in the template
// (a first-occurrence entry the first one that no earlier entry claimed, so
// that a token listed twice fills its first and then its next occurrence);
// the values are then written escaped. Values are never searched for
// tokens. An occurrence that overlaps one
// already claimed is left as it is.
QByteArray CompleteazaRtf(const QByteArray& sablon, const ListaInlocuiri& lista);

// Why the bytes are not an RTF document we can fill (empty when they are):
// they must begin with "{\rtf", hold no NUL byte, and close every group they
// open, neither more nor fewer.
QString VerificaRtf(const QByteArray& rtf);

// The largest template read (a template with large pictures still fits).
constexpr qint64 kMarimeMaximaSablon = 16 * 1024 * 1024;

// The working folder's data/ (the current folder's), ending with "/".
QString DosarDateLucru();

// The path of the template `nume`: the working folder's data/ first, then
// the program's data/; the latter's path when neither has it.
QString CaleSablonRtf(const QString& nume);

// Reads and checks the template `nume`; raises Exception with a message
// naming it when it is missing, unreadable, too large or not RTF.
QByteArray CitesteSablonRtf(const QString& nume);

// Fills the template `sablon` with the list and writes the result as
// `copie` in the working folder's data/; returns the work copy's path.
// Raises Exception (naming the file) when the template cannot be read or
// the copy cannot be written; nothing is written then.
QString ScrieCopieDinSablon(const QString& sablon, const QString& copie, const ListaInlocuiri& lista);

// ---- viewing: unrtf ---------------------------------------------------------

// The converter, app.ini [Configurari] key "unrtf" (default /usr/bin/unrtf).
QString ProgramUnrtf();
inline const char* const kCheieUnrtf = "unrtf";

// The RTF file as HTML, through `unrtf --html` (argv, no shell). Raises
// Exception naming the setting (and the file's folder) when the converter
// is not configured or not installed, and with its reason when it fails.
QString RtfInHtml(const QString& caleRtf);

// ---- editing: the desktop's word processor -----------------------------------

// The opener, app.ini [Configurari] key "xdg-open" (default
// /usr/bin/xdg-open).
QString ProgramDeschidere();
inline const char* const kCheieDeschidere = "xdg-open";

// Opens the file with the desktop's program and waits for the opener;
// raises Exception naming the setting when it cannot.
void DeschideInEditor(const QString& cale);
