#pragma once
// Fills a company schema with a plausible payroll: people in sections, their
// month rows over a span of months, bonuses and deductions each month.
#include <QString>
#include <libpq-fe.h>

struct MarimeFirma {
    int angajati = 1000;
    int luni = 60;
    int sectii = 20;
    int sporuriPeLuna = 2;
    int retineriPeLuna = 1;
};

// Runs on an open libpq connection; the schema must exist and be empty.
void GenereazaFirma(PGconn* conn, const QString& schema, const MarimeFirma& m);
