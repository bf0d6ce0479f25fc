#pragma once
// Building a data module: its datasets are owned components, created in the
// order the binding walks them, all on the program's one connection.
#include "platform/db/DataSource.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"
#include "platform/db/ZUpdateSQL.h"

#include <initializer_list>

class ConstructorModul {
public:
    ConstructorModul(TComponent* modul, TZConnection* db) : modul_(modul), db_(db) {}

    TZTable* tabel(const char* nume, const char* numeTabel, int tag = 0, const char* sortare = "",
                   bool toateColoanele = false) const;
    TZQuery* query(const char* nume, int tag, const QString& text) const;
    TZReadOnlyQuery* ro(const char* nume, int tag, const QString& text) const;
    TDataSource* sursa(const char* nume, TDataSet* ds) const;
    TZUpdateSQL* update(const char* nume, TDataSet* ds, const QString& modifica, const QString& insereaza,
                        const QString& sterge) const;

private:
    TComponent* modul_;
    TZConnection* db_;
};

// A query text written as its lines.
QString Linii(std::initializer_list<const char*> linii);
