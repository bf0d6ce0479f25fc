#pragma once
// The hints that send the clerk to another window of the program: every
// window a hint names is here, with the tiles that lead to it and the right
// its work asks. A hint is told as a way on only to a login whose kind may
// do that work there; any other is told whose work it is, so that nobody is
// sent to a window that refuses him.
#include "shell/Drepturi.h"

#include <QString>

enum class DrumFereastra {
    DateSocietate,        // the company's own row
    ParametriiAplicatie,  // the month's calculation parameters
    CaseSanatate,         // the health-insurance houses
    State,                // the sections
    Salariati,            // the employee card: hiring
    Sporuri,              // the allowances
    Retineri,             // the deductions
    Localitati,           // the localities
};

// The windows, in the order above.
inline constexpr DrumFereastra kDrumuri[] = {
    DrumFereastra::DateSocietate, DrumFereastra::ParametriiAplicatie, DrumFereastra::CaseSanatate,
    DrumFereastra::State,         DrumFereastra::Salariati,           DrumFereastra::Sporuri,
    DrumFereastra::Retineri,      DrumFereastra::Localitati,
};

// The tiles as the hint writes them ("Operatii speciale (7) - Date
// Societate (1)": hub and key, tile and key).
QString TextDrum(DrumFereastra d);
// The right that the work the hint asks for needs there.
Operatie DreptDrum(DrumFereastra d);
// Who may do it, as a hint says it to another kind ("un administrator al
// programului").
QString CineFace(Operatie op);

// The hint for a login of rights `d`: `cuDrept` when he may do the work
// there (%1 the tiles), otherwise `faraDrept` (%1 the tiles, %2 who may).
QString Indiciu(const DrepturiLogin& d, DrumFereastra drum, const QString& cuDrept, const QString& faraDrept);
// The same for the login working now.
QString Indiciu(DrumFereastra drum, const QString& cuDrept, const QString& faraDrept);
