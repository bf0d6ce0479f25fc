#pragma once
// One run of declaration 112 for the open company and month, as the
// declaration window's "Genereaza Declaratie 112" asks for it: built, saved
// in the folder given, validated and turned into PDF by the tax authority's
// tools when they are configured. Needs no window: the caller gives the
// folder, a progress sink and where the messages go.
#include "d112/GeneratorD112.h"
#include "d112/ValidareD112.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace d112 {

struct OptiuniRulare {
    bool rectificativa = false;
    // Empty: FolderImplicit().
    QString folder;
    // Empty: the program's data/DecUnica.xml.
    QString sablon;
};

struct RezultatRulare {
    // False when a run was already under way: this one did nothing.
    bool rulat = false;
    QString fisier;
    RezultatValidare validare;
    QStringList avertismente;
};

// Throws Exception when the declaration cannot be made or saved (nothing is
// written to the database then) or the database's error.
RezultatRulare RuleazaD112(const OptiuniRulare& optiuni, const std::function<void(int facut, int total)>& progres = {},
                           const std::function<void(const QString&)>& informeaza = {});

// True while a run is under way.
bool RulareInCurs();

}  // namespace d112
