/*
 * Reads the period from dm at each call, while TextTemporar holds its own copy of the text it
 * displaces.
 */
#include "shell/LunaDeLucru.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"

#include <QStringList>
#include <algorithm>

bool LaParametriiLunii()
{
    TZTable* p = dm->tParametrii;
    if (!p->Active())
        p->Open();
    return p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
}

QString LunaAnului(const QString& sep)
{
    // Clamped to stay inside the name table: month 0 gives entry 1, 13 gives entry 12.
    return dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))] + sep + QString::number(dm->AnulCurent);
}

QString TablouIntregi(const QList<int>& id)
{
    QStringList t;
    for (int v : id)
        t << QString::number(v);
    return u'{' + t.join(u',') + u'}';
}

TextTemporar::TextTemporar(TZQuery* q, const QString& text) : q_(q), vechi_(q->SQL.Text())
{
    q_->Close();
    q_->SQL.SetText(text);
}

TextTemporar::~TextTemporar()
{
    q_->Close();
    // Nested borrowings of one query must end in reverse order.
    q_->SQL.SetText(vechi_);
}
