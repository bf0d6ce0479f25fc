#pragma once
// "Fluturasi lichidare": the month's payslips of the ticked sections, in the
// layout the salary type and the customer switches choose, and on request
// the pre-printed forms of one section.
#include <QList>
#include <QString>
#include <functional>

class TQuickRep;

namespace payroll {

// The payslips of the statements' other variants, set by their reports when
// they are created: each sets its report over extra_dm's qCalcul, open, with
// the period caption given, and returns it for the preview. Unset, the
// ordinary payslip prints in its place.
struct VarianteFluturas {
    std::function<TQuickRep*(const QString& perioada)> Trelmax;
    std::function<TQuickRep*(const QString& perioada)> Mai2011;
};
extern VarianteFluturas FluturasiVariante;

// The run of the tile.
void RuleazaFluturasi();

// The pre-printed payslips of a section, one print job each, for the
// persons given (all when none): asks whether the printer is ready, prints
// through dmFluturas's layout printer and stops at the first page that
// fails, naming the payslips not printed. True when every one printed.
bool TiparesteAutoimprimat(int idsectie, const QList<int>& persoane);

}  // namespace payroll
