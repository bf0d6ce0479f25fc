#pragma once
// The whole run of a payment-document printer, the same for the slip and the
// order: read the hand-off file of the current folder, fill both copies,
// draw the barcode picture, show the page in the preview and end. What tells
// the printers apart is their report and the description below.
#include "shell/predare/CodBarePredare.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TfQuenorPreview;
class TqrFormularPlata;

// One line of the hand-off file: how it is read and the value labels it
// fills on copy 1 and copy 2.
struct LinieFormular {
    RegulaLinie regula;
    QString eticheta1, eticheta2;
};

// The rules of the printers' line tables.
inline constexpr RegulaLinie LinieNeschimbata{false, false};
inline constexpr RegulaLinie LinieTaiata{true, false};
inline constexpr RegulaLinie LinieMajuscule{false, true};
inline constexpr RegulaLinie LinieTaiataMajuscule{true, true};

inline LinieFormular LiniePeEtichete(RegulaLinie regula, const char* eticheta1, const char* eticheta2)
{
    return {regula, QString::fromLatin1(eticheta1), QString::fromLatin1(eticheta2)};
}

struct DescriereDocument {
    QString fisier;                  // the hand-off file's name
    QVector<LinieFormular> linii;    // in the file's order
    QVector<CampCodBare> codBare;    // the fields of the barcode text
};

// The printer's exit status, which the program that started it checks.
enum IesireTiparitor {
    TiparitorGata = 0,         // shown in the preview
    TiparitorFaraFisier = 1,   // no hand-off file, or none it can use
    TiparitorFaraCodBare = 2,  // the barcode picture could not be made
    TiparitorEroare = 3,       // an error nobody foresaw, shown to the clerk
};

// The copies asked for on the command line: one when the first argument
// after the program's name is "1" exactly.
bool UnSingurExemplarDinArgumente(const QStringList& argumente);

// The values of the lines as the copies print them (the description's
// rules on the lines read; missing lines empty).
QStringList ValoriLinii(const DescriereDocument& descriere, const QStringList& linii);

// Runs the printer in the current folder. `continutCodBare` receives the
// barcode text as it was handed to the barcode. A failure is told to the
// clerk and gives a status other than TiparitorGata; nothing is shown then.
int TiparesteDocumentul(const DescriereDocument& descriere, TqrFormularPlata& raport, TfQuenorPreview& previzualizare,
                        bool unSingurExemplar, QString& continutCodBare);

// The start of a printer program: the application with its title, the
// report fonts and the Romanian texts, then `tipareste` with the command
// line; its result is the program's exit status.
int RuleazaProgramTiparire(int argc, char** argv, const QString& nume, const QString& titlu,
                           int (*tipareste)(const QStringList& argumente));

// The same for a printer's main window (a TfMainTiparitor).
template <class Fereastra>
int RuleazaProgramTiparire(int argc, char** argv, const QString& nume, const QString& titlu)
{
    return RuleazaProgramTiparire(argc, argv, nume, titlu, [](const QStringList& argumente) {
        Fereastra fereastra;
        fereastra.CitesteArgumentele(argumente);
        return fereastra.Tipareste();
    });
}
