/*
 * Makes the named components of one data module, owned by modul_, with tables and queries put on
 * db_. No method opens a dataset: table names and texts are passed on as given, placeholders
 * included, for the binding to fill. A dataset must exist before the source or update object that
 * points at it.
 */
#include "shell/ModulDate.h"

#include <QStringList>

TZTable* ConstructorModul::tabel(const char* nume, const char* numeTabel, int tag, const char* sortare,
                                 bool toateColoanele) const
{
    auto* t = new TZTable(modul_, QString::fromLatin1(nume));
    t->Connection = db_;
    t->Tag = tag;
    t->SetTableName(QString::fromLatin1(numeTabel));
    t->SetSortedFields(QString::fromLatin1(sortare));
    t->UpdateAllColumns = toateColoanele;
    return t;
}

TZQuery* ConstructorModul::query(const char* nume, int tag, const QString& text) const
{
    auto* q = new TZQuery(modul_, QString::fromLatin1(nume));
    q->Connection = db_;
    q->Tag = tag;
    q->SQL.SetText(text);
    return q;
}

TZReadOnlyQuery* ConstructorModul::ro(const char* nume, int tag, const QString& text) const
{
    auto* q = new TZReadOnlyQuery(modul_, QString::fromLatin1(nume));
    q->Connection = db_;
    q->Tag = tag;
    q->SQL.SetText(text);
    return q;
}

TDataSource* ConstructorModul::sursa(const char* nume, TDataSet* ds) const
{
    auto* s = new TDataSource(modul_, QString::fromLatin1(nume));
    s->SetDataSet(ds);
    return s;
}

TZUpdateSQL* ConstructorModul::update(const char* nume, TDataSet* ds, const QString& modifica,
                                      const QString& insereaza, const QString& sterge) const
{
    // Owned by the module, not by ds, which is only given the pointer.
    auto* u = new TZUpdateSQL(modul_, QString::fromLatin1(nume));
    u->ModifySQL.SetText(modifica);
    u->InsertSQL.SetText(insereaza);
    u->DeleteSQL.SetText(sterge);
    ds->SetUpdateObject(u);
    return u;
}

QString Linii(std::initializer_list<const char*> linii)
{
    QStringList l;
    for (const char* s : linii)
        l << QString::fromUtf8(s);
    // The newline also parts the words of neighbouring lines: "select a" and "from b" need no
    // trailing space. An empty list gives an empty text.
    return l.join(u'\n');
}
