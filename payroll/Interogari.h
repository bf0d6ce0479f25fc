#pragma once
// A shared query lent to a run with a text of its own: the run's text is
// set when the guard is made; when it goes, however the run ends, the query
// is closed and its own text put back.
#include "platform/db/ZQuery.h"
#include "shell/udm.h"

namespace payroll {

class TextImprumutat {
public:
    TextImprumutat(TZQuery* q, const QString& text) : q_(q), pastrat_(q->SQL.Text())
    {
        q_->Close();
        q_->SQL.SetText(text);
    }
    ~TextImprumutat()
    {
        q_->Close();
        q_->SQL.SetText(pastrat_);
    }
    TextImprumutat(const TextImprumutat&) = delete;
    TextImprumutat& operator=(const TextImprumutat&) = delete;

private:
    TZQuery* q_;
    QString pastrat_;
};

// Closes a query when it goes, however the run ends.
class InchideLaFinal {
public:
    explicit InchideLaFinal(TDataSet* q) : q_(q) {}
    ~InchideLaFinal() { q_->Close(); }
    InchideLaFinal(const InchideLaFinal&) = delete;
    InchideLaFinal& operator=(const InchideLaFinal&) = delete;

private:
    TDataSet* q_;
};

// The current month and year into a run's text, as the parameters :luna and
// :anul.
inline void LeagaLunaCurenta(TZQuery* q)
{
    q->ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
}

}  // namespace payroll
