#pragma once
// The runs of the settlement menu that print the month's summaries: the
// payroll summaries ("Centralizator state") and the allowance breakdown
// ("Centralizator sporuri"), and what they share with the deduction slips:
// the choice of the sections and a query text set for one run only.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TQuickRep;

namespace payroll {

// The sections ticked in the section picker; nothing when it was
// cancelled.
std::optional<QList<int>> SectiiAlese();

// The ids of a section choice as the text of an integer array ("{1,4}").
QString TablouIduri(const QList<int>& iduri);

// The month is May 2011 of a company of salary type 1 whose payroll is split
// with another schema (schemacealalta): the split statements print.
bool LunaMai2011Impartita();

// The summary of the work points: the sums of the month's payroll by work
// point, named `nume` (the work point), in the order of the names.
QString TextCentralizatorPuncteLucru();

// The summaries of other layouts, set by their reports when they are
// created: each shows its report over extra_dm's qCentralizator, open, with
// the month caption given. Unset, the plain summary is shown.
struct VarianteCentralizator {
    std::function<void(const QString& luna)> Trelmax;
    // The May 2011 split summary (the whole step: its own rows and preview).
    std::function<void(const QString& luna)> Mai2011;
};
extern VarianteCentralizator CentralizatorVariante;

// "Centralizator state": the kind, the rows, the preview.
void RuleazaCentralizatorState();
// "Centralizator sporuri".
void RuleazaCentralizatorSporuri();

}  // namespace payroll
