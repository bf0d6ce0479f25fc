#pragma once
// One employee's fiscal figures of the current year, month by month, as the
// two editors show them: the months inside his employment are open, filled
// from his month rows (a missing row is added with zero amounts), edited,
// recomputed and written back; the closed months are never written. The
// temporary table fisafiscala holds the twelve months while an editor is
// open. No widgets: the windows and the tests drive it alike.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class TZConnection;

namespace fiscal {

class TabelTemporar;

// The six figures of a month, as the columns of fisafiscala name them.
enum ColoanaFisa { cTb, cVenitNet, cDeducere, cSindicat, cVenitDeBaza, cImpozit, kColoaneFisa };
extern const char* const kNumeColoaneFisa[kColoaneFisa];

// Month m (index m - 1) of `anul` is open when (anul, m) is neither before
// the hiring (year, month) nor, with a leaving date, after the leaving one.
std::array<bool, 12> LuniDeschise(int anul, const QDate& angajare, const QDate& plecare);

// The month's tax: base x percent / 100 + 0.5, cut toward zero to a whole
// number, exactly (the percent in thousandths: 16 % is 16000).
qint64 ImpozitLunar(qint64 baza, qint64 procentMiimi);

class EditorFisa {
public:
    // `altVenit`: the editor of income outside the main job (FF2).
    EditorFisa(TZConnection& db, const QString& prefix, int anul, bool altVenit);
    ~EditorFisa();
    EditorFisa(const EditorFisa&) = delete;
    EditorFisa& operator=(const EditorFisa&) = delete;

    // Reads the employee: his open months (adding a missing month row),
    // the figures, the month rates and his type of income; makes
    // fisafiscala.
    void Incarca(int idpers);

    int IdPers() const { return idpers_; }
    QString Persoana;  // "NUME PRENUME"
    std::array<bool, 12> Deschise{};
    // [month 0..11][column]; empty in a closed month until a recomputation.
    std::array<std::array<std::optional<qint64>, kColoaneFisa>, 12> Valori{};
    // procentimpozit of each month's parameters, in thousandths.
    std::array<std::optional<qint64>, 12> Procent{};
    std::optional<int> TipVenit;  // tipvenitff2 (FF2)

    qint64 Valoare(int luna, ColoanaFisa c) const { return Valori[size_t(luna)][size_t(c)].value_or(0); }
    void Seteaza(int luna, ColoanaFisa c, std::optional<qint64> v) { Valori[size_t(luna)][size_t(c)] = v; }

    // Main job: the base of every month = net - deduction - other deductions.
    void RecalculeazaBaza();
    // The tax of every month from its base (main job: the base; other
    // income: "Venit de baza") at that month's rate. A month with a base
    // but no rate: nothing is recomputed and the months are returned.
    QStringList RecalculeazaImpozit();
    // Writes the open months back (and the type of income of FF2), in one
    // transaction.
    void Salveaza();

private:
    TZConnection& db_;
    QString prefix_;
    int anul_;
    bool altVenit_;
    int idpers_ = 0;
    std::unique_ptr<TabelTemporar> tabel_;  // fisafiscala
};

// The month names of the editors' rows.
QString NumeLuna(int luna);

}  // namespace fiscal
