#pragma once
// The rebuild of the company's personnel from one client's semicolon-
// separated file: four sections, one employee per line (numbered by line),
// the job titles met, and each one's July 2011 pay rate. The whole file is
// read and checked first; then the wipe and the rebuild run in one
// transaction.
#include <QString>
#include <QStringList>
#include "takeover/LucruPreluare.h"

class QWidget;

namespace takeover {

// Splits one line into its fields: blanks and control characters end an
// unquoted field; a field in double quotes keeps them, a doubled quote
// standing for one; ";" separates fields, a final one giving an empty last
// field.
QStringList ImparteCampuriCsv(const QString& linie);

// The file's lines (CR, LF or CR-LF end a line), decoded as UTF-8 or, when
// they are not, as Windows-1250.
QStringList LiniiFisierCsv(const QByteArray& continut);

// The setting that names the file, and its default (x.csv in the working
// folder).
inline const char* const CheieFisierScoli = "FisierPreluareScoli";
QString FisierScoliImplicit();

// "Preluare KELBO SCOLI-Quirna". `alege` is the window's file chooser.
void PreluareScoli(QWidget* fereastra, const lucru::AlegereFisier& alege);

}  // namespace takeover
