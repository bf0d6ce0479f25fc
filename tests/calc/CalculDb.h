#pragma once
// A company for the payroll calculation: the month's rates, the people and
// their month rows set up in SQL, and the rows of calcul_stat read by column
// name.
#include "tests/support/PgTest.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One row of a result: its columns in order and their values as text.
class Rand {
public:
    QStringList coloane;
    QStringList valori;
    QList<bool> nule;

    bool Are(const QString& coloana) const { return coloane.contains(coloana); }
    QString Text(const QString& coloana) const;
    // A whole number; a column that holds anything else fails the test.
    long long Lei(const QString& coloana) const;
    bool Bifat(const QString& coloana) const { return Text(coloana) == QStringLiteral("t"); }
};

// The rows of a statement, with its parameters as text.
std::vector<Rand> Randuri(testsupport::PgConn& pg, const QString& sql, const QStringList& parametri = {});

// The rates of a month. Percents are given in thousandths of a percent, so
// that the tests compute with whole numbers (10.5 % is 10500).
struct Cote {
    int zilelucratoare = 21;
    long long salminim = 700;
    long long salmediu = 2117;
    long long somaj = 500, cas = 10500, cass = 5500, impozit = 16000;
    long long deducere = 250;
    long long oresup1 = 175000, oresup2 = 200000, noapte = 25000, oresd = 100000, orastop = 75000;
    long long tichet = 9;
    long long somajAngajator = 500, casAngajator = 20800, casGrupa2 = 25800, casGrupa1 = 30800;
    long long cassAngajator = 5200, fambp = 500, cci = 850, garantare = 250, itm = 750;
};

// A percent in thousandths as SQL text ("10.500").
QString ProcentText(long long miimi);

class CalculDb : public testsupport::DbPerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The parameters row of a month; `extra` sets further columns
    // ("restplata_pozitiv = true").
    void Parametri(int luna, int anul, const Cote& c = {}, const QString& extra = {});
    // An employee of section 1, full time (8 of 8 hours), paying every
    // contribution and the tax, on the main job; `coloane` changes that
    // ("orepezi = 4, pensionar = true"). Returns the id.
    int Angajat(const QString& nume, const QString& coloane = {});
    // The employee's month row with the columns given ("tarifar = 2100, orelucrate = 168").
    void Luna(int idpers, int luna, int anul, const QString& coloane);
    // An allowance of the catalogue; returns its id.
    int Spor(const QString& denumire, bool permanent, int modcalcul, bool intralaco);
    // An allowance line of the month.
    void LinieSpor(int idpers, int idspor, int luna, int anul, const QString& procent, long long suma, int nrore = 0);
    // A deduction of the catalogue (`coloane` as "einprocent = true, seaplicala = 3"); returns its id.
    int Retinere(const QString& denumire, const QString& coloane);
    void LinieRetinere(int idpers, int idretinere, int luna, int anul, const QString& procent, long long suma);
    // A medical certificate of the month: its code, the days and amounts of
    // the employer and of the insurance fund (a maternity one copies the
    // fund's amount into sumacml, as the certificate screen does).
    void Certificat(int idpers, int luna, int anul, const QString& cod, int zileUnitate, long long sumaUnitate,
                    int zileFond, long long sumaFond);
    // Dependants in the employee's care.
    void Coasigurati(int idpers, int cati);

    // Another company of the database: its schema made by the company script
    // and its row in the company list.
    void FirmaNoua(const QString& schema);

    // The rows, person by person, in which the allowances' difference of one
    // person against the later period `schema` (March 2012, every person of
    // either period) and his rows of the whole month's difference, the two
    // months' lines valued at once, disagree; and how many rows that is.
    struct DiferenteSporuri {
        long long diferite = 0;
        long long randuri = 0;
    };
    DiferenteSporuri SporuriDiferentaPeLuna(const QString& schema);

    // The server's message of a statement that must fail (empty when it runs).
    QString Eroare(const QString& sql, const QStringList& parametri = {});

    // The rows calcul_stat returns for that call text ("calcul_stat(-1,3,2012,7,0,1)").
    std::vector<Rand> Stat(const QString& apel);
    // The one person's row of the month.
    Rand StatPersoana(int idpers, int luna, int anul);

    std::unique_ptr<testsupport::PgConn> pg;
};
