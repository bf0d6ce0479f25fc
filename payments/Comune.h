#pragma once
// What the screens of the transfers, the note, the cards and the bank files
// share: the month's parameters row, the month's name, bound arrays, a
// scratch query with a text of its own for a while, the rights.
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class TZQuery;

namespace payments {

inline const char* const kPrelucrareIndisponibila = "Aceasta prelucrare nu este disponibila in versiunea curenta !";
inline const char* const kFaraDrepturi = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// The payroll right (or no login), else the refusal shown; false then.
bool VerificaDreptSalarizare();
// dm's tParametrii on the open month's row; false when the month has none.
bool LaParametriiLunii();
// The open month's name, `sep` and the year ("Martie - 2012").
QString LunaAnului(const QString& sep);
// The month's pay type (parametri.tipsalarizare), 0 without a row.
int TipSalarizare();
// An integer array as PostgreSQL reads it ("{1,2}").
QString TablouIntregi(const QList<int>& id);
// The statement with the company schema's prefix where it says ":s.".
QString CuSchema(const QString& sql);
// Lets pending window messages run (the please-wait window repaints).
void ProceseazaMesaje();
// Fills a combo with the rows (id, denumire) of a statement whose text has
// %1 for the schema prefix; the id is each item's data.
void UmpleCombo(QComboBox* c, const QString& text);

// A query with another text while it lives; its own text back afterwards.
class TextTemporar {
public:
    TextTemporar(TZQuery* q, const QString& text);
    ~TextTemporar();
    TextTemporar(const TextTemporar&) = delete;
    TextTemporar& operator=(const TextTemporar&) = delete;

private:
    TZQuery* q_;
    QString vechi_;
};

// The month's civil and copyright agreements (calcul_stat_dda): count and
// withholdings; zeros while the company has no such function.
struct Conventii {
    long long numar = 0, somaj = 0, cas = 0, cass = 0, impozit = 0;
};
Conventii TotaluriConventii();
// The month's deductions taken, over the whole company.
long long TotalRetineriLunii();
// Copies a file through a temporary file beside the target and a rename;
// raises std::runtime_error when it cannot.
void CopieAtomica(const QString& sursa, const QString& tinta);
// The accounting note of the month, previewed: plain, or split by note kind
// (a heading per kind).
void PrevizualizeazaNota(bool defalcata = false);

}  // namespace payments
