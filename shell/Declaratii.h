#pragma once
// What the declaration screens of several parts share: the month's employer
// rows of the unemployment (cap2) and pension (a12) declarations, which the
// declaration screens and the screen of declaration 112 keep up; the dBase
// layouts of the files the authorities' programs read (cap1, cap2, a11,
// a12), which the multi-company cumulation fills as well. They are written
// by the dBase writer of FisiereIesire.h.
#include "platform/files/DbfTable.h"
#include "platform/core/TextCodec.h"
#include "rules/FisiereIesire.h"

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

// A row of a file that names a person, with what the file orders its
// rows by: the block (what comes before the name, 0 when nothing does), the
// name the row is written under (his person's, which may be another card's
// than the row's own) and the row's own key (its card).
struct RandSubNume {
    qint64 bloc = 0;
    QString nume, prenume;
    qint64 cheie = 0;
};
// The rows' places in the order a file lists them: by block, then by the
// name each is written under as the file writes it (NumeInFisier in the
// file's code page), in the server's order of names (family name, then
// first name, as the statements order their own), then by key. A row so
// moves only when the name it is written under is written otherwise, never
// because its own card is typed otherwise nor for a spelling the file
// writes alike (Ş for Ș in a Windows-1250 file, a letter typed
// decomposed), and the file stands in the order of its own letters.
std::vector<int> OrdineaSubNume(TZConnection& db, const std::vector<RandSubNume>& randuri, CodePage codePage);

// A row of a statement (calcul_stat and its kin), in the statement's order:
// what the statement orders it by before the name (its section, and its
// staff order or its marca when the lists go by them), the name it is
// written under and its card.
struct RandStat {
    QString serie;
    QString nume, prenume;
    qint64 cheie = 0;
};
// The rows' places as a file lists them: the runs of rows the statement
// orders alike but for the name, as it gives them, and within each the
// rows by the name as the file writes it, then by card (OrdineaSubNume).
std::vector<int> OrdineaStatului(TZConnection& db, const std::vector<RandStat>& randuri, CodePage codePage);

// The authorities' layouts, field by field in the files' order.
const std::vector<TDbfFieldDef>& StructuraCap1();
const std::vector<TDbfFieldDef>& StructuraCap2();
const std::vector<TDbfFieldDef>& StructuraA11();
const std::vector<TDbfFieldDef>& StructuraA12();
// The month's transfer totals that a payroll saves for the multi-company
// cumulation (viramente.dbf): one record of whole lei, field by field.
const std::vector<TDbfFieldDef>& StructuraViramente();

