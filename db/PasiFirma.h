#pragma once
// The upgrades of a company's tables as this program brings them
// (db/pasi_firma.sql), to bring a company made before them up to date.
#include <QList>
#include <QSet>
#include <QString>

struct PasFirma {
    int numar = 0;
    // With ":schema" still to be replaced by the schema's name.
    QString sql;
};

// The steps in their order.
QList<PasFirma> PasiFirma();

// The names of the program's tables and sequences: a company's (as
// public.relatii_firma() lists them) and the public schema's.
const QSet<QString>& RelatiileProgramului();
