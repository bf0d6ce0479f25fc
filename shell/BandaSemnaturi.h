#pragma once
// The signature band under the statements: either the certification text
// (text_stat.txt, or the month's parametri.text for a few reports) cut into
// the certification line and three block lines, or three stacked lines of
// fixed-width cells built from the statement signatories (responsabili with
// declaratie 0): their functions, the last headed "Intocmit", their names
// and a dotted line under each name.
#include <QString>
#include <array>

class TQRLabel;

// Where a report takes its certification text from.
enum class SursaCertificare { FisierTextStat, TextParametri };
// When the text wins over the signatories: any text, or one of 3 characters
// or more (a file of one empty line does not count).
enum class TestCertificare { NeGol, PesteDoi };

// Fills the captions of L1, L2, L3 (the block) and C (the certification
// line, left as designed when the signatories are printed), W characters
// wide. Reads tresponsabili, tPersonal and the current row of tParametrii;
// moves neither tPersonal nor tParametrii.
void FillSignatureBand(TQRLabel* L1, TQRLabel* L2, TQRLabel* L3, TQRLabel* C, int W, SursaCertificare sursa,
                       TestCertificare test);

// The certification line and the three block lines of a text: its first
// four lines, each cut at its line feed (the carriage return before it stays
// at the end of the line; the report prints it as nothing). A text without
// a line feed is the third block line alone, as the band has always cut it.
std::array<QString, 4> ImparteCertificare(const QString& text);

// The text cut to `latime` characters or followed by blanks up to it.
QString CelulaFixa(const QString& text, int latime);
