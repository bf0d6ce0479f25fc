#pragma once
// The health-insurance contract with a house and its two annexes (the
// insured employees and their dependants), filled from RTF templates in the
// program's data folder (CONTRACT_DE_ASIGURARI.rtf, Anexa1.rtf, Anexa2.rtf):
// the placeholders v01 to v19 take the company's and the house's data,
// escaped for RTF, in one pass. The filled copy is written to the working
// folder and shown, through unrtf's HTML, in the report preview.
#include "platform/report/QuickRep.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class TZQuery;

enum class FelContract { Contract, Anexa1, Anexa2 };

namespace declarations {

// Every placeholder of `valori` (v01...) in the template replaced by its
// value escaped for RTF (the shell's RTF filler), in one pass: a value that
// holds a placeholder's text is never replaced again.
QByteArray UmpleSablon(const QByteArray& sablon, const QHash<QString, QString>& valori);
// v01 to v19 of the company and of the house (v09 with 14 blanks when the
// house has no contract number, v10 with 10 when it has no date or one
// before 1990).
QHash<QString, QString> ValoriContract(int idCasa);

// The template of a kind, in the program's data folder, and its filled
// copy, in the working folder.
QString SablonContract(FelContract fel);
QString FisierContract(FelContract fel);
// Writes the filled copy for the house; its path. Throws Exception (a
// missing template...).
QString ScrieContract(FelContract fel, int idCasa);
// The filled RTF as text paragraphs through unrtf's HTML (app.ini
// [Configurari] unrtf, /usr/bin/unrtf by default). Throws Exception with the
// reason when unrtf is missing or fails.
QStringList TextContract(const QString& caleRtf);

}  // namespace declarations

// The three prints: the filled text, then (annexes) the house's rows.
class TqContractSanatate : public TQuickRep {
public:
    explicit TqContractSanatate(FelContract fel);
    ~TqContractSanatate() override;
    FelContract Fel;
    TZQuery *Paragrafe, *Randuri;
    TQRBand *Text, *Detaliu;
};

extern TqContractSanatate *qContractSanatate, *qrAnexa1, *qrAnexa2;

// Opens the kind's template in the desktop's word processor (app.ini
// [Configurari] xdg-open, /usr/bin/xdg-open by default); the next fill
// reads it again. A program missing or failing is told.
void EditeazaSablon(FelContract fel);

// Fills, writes and shows the kind for the house; a missing unrtf is told
// after the filled copy is written.
void ArataContract(FelContract fel, int idCasa);
void DistrugeContracte();
