#pragma once
// A field's text as the windows show it: dates in the Romanian form
// ("01.01.2012", "14.12.2026 13:30:26") unless the field has a display format
// of its own; anything else as its display text. Files and reports keep the
// program's own form.
#include <QString>

class TDataSet;
class TField;

QString WindowText(const TField& field);
QString WindowTextAt(const TDataSet& dataSet, int recNo, int fieldIndex);
