#pragma once
// "Stat lichidare" of the settlement menu: the month's payroll sheet of the
// ticked sections, one preview per section in the order of the sections,
// and the grand totals after two or more; or the cash payment list.
#include <QString>

namespace payroll {

void StatLichidare();

// The company header lines of the sheets meant for the labour inspectorate,
// from the company's row (dm->tMonitor).
QString LinieSediu();
QString LinieInregistrare();
QString LinieItm();

// The statements of the run; the values are bound (:luna, :anul and
// :idsectie, :sectii as an array text), the company's schema is written in.
// The employees of a section whose month has no hours and no days.
QString TextPontajIncomplet(const QString& prefix);
// The month's summary of the sections.
QString TextTotalSectii(const QString& prefix);
// The cash payment list: salary type 3 (every section), other salary types
// (narrowed to :sectii when `peSectii`).
QString TextListaPlataTip3(const QString& prefix);
QString TextListaPlata(const QString& prefix, bool peSectii);

}  // namespace payroll
