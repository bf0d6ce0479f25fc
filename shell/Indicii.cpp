/*
 * Turns a destination window and a login's rights into the hint shown to the clerk. One table
 * gives each window its path text and required right; Permis then picks between the two wordings,
 * and CineFace supplies who may do the work when the login may not. Nothing is stored, so a hint
 * reflects the rights at the moment it is built.
 */
#include "shell/Indicii.h"

namespace {

struct Descriere {
    const char* tiles;
    Operatie drept;
};

// Path and right sit in one row so that they change together. A new window needs a case here, or
// it falls through to an empty path and the Utilizatori right.
Descriere DescriereDrum(DrumFereastra d)
{
    switch (d) {
    case DrumFereastra::DateSocietate: return {"Operatii speciale (7) - Date Societate (1)", Operatie::DateFirma};
    // The Part's own words for it ("Lichidare"'s refusal).
    case DrumFereastra::ParametriiAplicatie: return {"<<PARAMETRII APLICATIE>> (7-2)", Operatie::CalculSalarii};
    case DrumFereastra::CaseSanatate: return {"Operatii speciale (7) - Case de sanatate (4)", Operatie::Cataloage};
    case DrumFereastra::State: return {"Operatii banca date (5) - State (1)", Operatie::DatePersonal};
    case DrumFereastra::Salariati: return {"Operatii banca date (5) - Salariati (2)", Operatie::Angajare};
    case DrumFereastra::Sporuri: return {"Operatii banca date (5) - Sporuri (3)", Operatie::DatePersonal};
    case DrumFereastra::Retineri:
        return {"Operatii banca date (5) - Definire retineri / Drepturi nete (4)", Operatie::DatePersonal};
    case DrumFereastra::Localitati: return {"Module (9) - Localitati (C)", Operatie::Cataloage};
    }
    return {"", Operatie::Utilizatori};
}

}  // namespace

QString TextDrum(DrumFereastra d) { return QString::fromLatin1(DescriereDrum(d).tiles); }

Operatie DreptDrum(DrumFereastra d) { return DescriereDrum(d).drept; }

// Asks Permis about two sample logins that differ only in their third and fourth flags, so the
// wording follows the real rule and not a second list. The administrator is named in all four
// answers.
QString CineFace(Operatie op)
{
    // Whoever Permis lets do it, kind by kind.
    const bool personal = Permis(DrepturiLogin{true, false, false, true, false}, op);
    const bool salarizare = Permis(DrepturiLogin{true, false, true, false, false}, op);
    if (personal && salarizare)
        return QStringLiteral("un administrator al programului sau un utilizator de la personal sau de la salarizare");
    if (personal)
        return QStringLiteral("un administrator al programului sau un utilizator de la personal");
    if (salarizare)
        return QStringLiteral("un administrator al programului sau un utilizator de la salarizare");
    return QStringLiteral("un administrator al programului");
}

QString Indiciu(const DrepturiLogin& d, DrumFereastra drum, const QString& cuDrept, const QString& faraDrept)
{
    const Operatie op = DreptDrum(drum);
    if (Permis(d, op))
        return QString(cuDrept).arg(TextDrum(drum));
    // Both markers are filled in one call, so a percent sign in the path would not be taken for a
    // marker.
    return QString(faraDrept).arg(TextDrum(drum), CineFace(op));
}

QString Indiciu(DrumFereastra drum, const QString& cuDrept, const QString& faraDrept)
{
    // Rights are read at each call; text kept across a change of user would still speak to the
    // earlier one.
    return Indiciu(DrepturiCurente(), drum, cuDrept, faraDrept);
}
