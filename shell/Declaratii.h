#pragma once
// What the declaration screens of several parts share: the month's employer
// rows of the unemployment (cap2) and pension (a12) declarations, which the
// declaration screens and the screen of declaration 112 keep up; the dBase
// layouts of the files the authorities' programs read (cap1, cap2, a11,
// a12), which the multi-company cumulation fills as well; and the writing of
// a set of such files into a folder.
#include "platform/files/DbfTable.h"

#include <QHash>
#include <QString>
#include <vector>

class TZConnection;

// The id of the month's row of cap2 (ld, ad) or of a12 (ln, an), added
// when missing (a new a12 row has its work-accident figures, the sums the
// pension declaration adds up and the day labourers' tax at 0). Two
// workstations opening the month at once make one row.
int RandCap2Lunii(TZConnection& db, const QString& prefixSchema, int luna, int anul);
int RandA12Lunii(TZConnection& db, const QString& prefixSchema, int luna, int anul);

// The authorities' layouts, field by field in the files' order.
const std::vector<TDbfFieldDef>& StructuraCap1();
const std::vector<TDbfFieldDef>& StructuraCap2();
const std::vector<TDbfFieldDef>& StructuraA11();
const std::vector<TDbfFieldDef>& StructuraA12();
// The month's transfer totals that a payroll saves for the multi-company
// cumulation (viramente.dbf): one record of whole lei, field by field.
const std::vector<TDbfFieldDef>& StructuraViramente();

// One file to write: its name in the folder, its layout and its records,
// each a value by lower-case field name in PostgreSQL's text form (a field
// with no value stays blank).
struct FisierDbf {
    QString nume;
    std::vector<TDbfFieldDef> campuri;
    std::vector<QHash<QString, QString>> inregistrari;
};

// Writes the set of files into the folder, Windows-1250. Every value is
// checked against its field first: a line break, a control character or a
// character the code page lacks, a code longer than its field, a personal
// code (CNP, CNPC, CNP_COPIL) that is not digits (in a numeric field, the
// insured person's or his dependant's, not 13 of them when given: it is
// written as its digits stand, a leading zero kept) or a fiscal code (CUI, CF) that is not
// letters and digits, a number that is not one or does not fit
// stop the writing with every such value named by field
// and person (ValoriRefuzate), and nothing is written; a name, an address
// or a title longer than its field is cut to it, as the authorities'
// layouts hold them. The files are then made whole under temporary names
// and only once all are made do they replace their targets, together: a
// failure on the way leaves the folder's earlier set whole
// (ScriereFisiere). Throws Exception with the message for the clerk.
void ScrieFisiereDbf(const QString& folder, const std::vector<FisierDbf>& fisiere);
