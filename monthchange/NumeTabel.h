#pragma once
// A table of the company schema as the bulk work writes it into SQL (the
// schema already checked).
#include <QString>

namespace monthchange {
inline QString TabelFirma(const QString& schema, const char* tabel) { return schema + u'.' + QLatin1String(tabel); }
}  // namespace monthchange
