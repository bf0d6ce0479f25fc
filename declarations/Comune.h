#pragma once
// What the declarations share: statements on the open company read with
// their values bound, the company's data as the declarations write it (its
// codes, its trade-register number, its county), the signatory and the
// month's parameters.
#include "platform/core/Currency.h"
#include "rules/ValoriFisiere.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class TZQuery;

namespace declarations {

inline QString F(const char* n) { return QString::fromLatin1(n); }

// The statement opened, ":s." standing for the company's schema and :name
// for the values given; the rows are read by column name.
std::unique_ptr<TZQuery> Deschide(const QString& sql, const QVariantHash& valori = {});
// The month's statement of the active sections (sectii.tip not 0), section
// after section by name, each as its own calcul_stat for the declarations
// gives it, with the section's kind as tip_sectiei; computed at once.
std::unique_ptr<TZQuery> StatulSectiilorActive(int luna, int anul, int ordonare);
class Cnpuri;
// The rows of StatulSectiilorActive (their record numbers) in the order a
// Windows-1250 file lists them (OrdineaStatului): the statement's, each row
// under the name of his person as his identity spells it, not as that row
// was typed, and as the file writes it; rows of one name by card. A
// person's rows so never move among the others of their section (and staff
// order or number) because one of his cards is spelt otherwise, nor for a
// spelling the file writes alike.
std::vector<int> OrdineaFisierului(TZQuery& q, const Cnpuri& cnpuri, int ordonare);
// The agreements of a calcul_stat_dda statement (their record numbers) in
// the order a Windows-1250 file lists them (OrdineaSubNume): each under the
// name it is written by (that of its code, `coduri` holding each row's,
// empty when refused: its own), then by card. An agreement retyped so never
// moves while the name its code is written by stays.
std::vector<int> OrdineaConventiilor(TZQuery& q, const QStringList& coduri, const Cnpuri& cnpuri);
// The statement's text with the company's schema where it says ":s.".
QString CuSchema(const QString& sql);

// A whole number written in a text (blanks around it allowed); the message
// names what it is when it is not one.
qint64 Numar(const QString& text, const QString& ce);

// The company's tax code as the declarations write it: a code longer than 12
// characters is a person's numeric code (cf 0, cnpa the code), any other is
// the company's (cf the code, cnpa 0).
struct CoduriAngajator {
    QString cod;  // trimmed
    bool persoana = false;
    qint64 cf = 0;
    qint64 cnpa = 0;
};
CoduriAngajator Coduri(const QString& cui);

// The trade-register number split at its two "/" ("J40/1234/2005"): the
// prefix, the number and the year; empty gives "", 0, 0.
struct Registru {
    QString prefix;
    qint64 numar = 0;
    qint64 an = 0;
};
Registru ImparteRegistru(const QString& registru);

// The signatory of the declarations (responsabili.declaratie 1): the first
// one, or none; his names as every file writes them (NumeScris).
struct Semnatar {
    QString nume, prenume, functia;
};
std::optional<Semnatar> SemnatarDeclaratii();

// The code of the county named as the company's judet (judete.cod); empty
// when no county has that name.
QString CodJudet(const QString& judet);

// The open month's parameters row; empty when the month has none. Values as
// the server writes them, by column name.
std::optional<QHash<QString, QString>> ParametriiLunii();
Currency Procent(const std::optional<QHash<QString, QString>>& p, const char* coloana, Currency implicit);
qint64 Intreg(const std::optional<QHash<QString, QString>>& p, const char* coloana, qint64 implicit);

// A folder ends in "/" (the clerk's choice may or may not).
QString CuSeparator(const QString& folder);

}  // namespace declarations

namespace declarations {

// Statements with their values, run together in one transaction: all or
// none of them takes effect.
struct Instructiune {
    QString sql;  // ":s." for the company's schema, $1.. for the values
    QVariantList valori;
};
void RuleazaInTranzactie(const std::vector<Instructiune>& instructiuni);

// Lets pending window messages run (the please-wait window repaints).
void ProceseazaMesaje();

}  // namespace declarations

namespace declarations {

// Columns of a row and their values, in order.
using Coloane = std::vector<std::pair<QString, QVariant>>;
// "insert into :s.<tabel> (...) values (...)" of those columns.
Instructiune Inserare(const QString& tabel, const Coloane& c);
// "update :s.<tabel> set ... where id = <id>" of those columns.
Instructiune Actualizare(const QString& tabel, const Coloane& c, int id);

}  // namespace declarations

namespace declarations {

// The rows of a statement, each value by lower-case column name as the
// server writes it; a NULL is left out.
std::vector<QHash<QString, QString>> Randuri(const QString& sql, const QVariantHash& valori = {});

}  // namespace declarations

namespace declarations {

// An amount of a row, whole lei (a half rounded up).
qint64 Lei(TZQuery& q, const char* coloana);
int Int(TZQuery& q, const char* coloana);

}  // namespace declarations

namespace declarations {

// The personal codes of a declaration's persons, each in the form every
// file writes (CnpInFisier). A code that cannot be written, or one met again
// under another name, is noted once by field and person ("campul CNP la
// NUME PRENUME: motiv"), and Ridica stops the declaration before any of its
// rows changes. The persons whose rows the declaration joins are assembled
// from all their rows (PersoaneAsamblate): one identity, their dependants
// once, each dependant held to the one rule too.
class Cnpuri {
public:
    // A person whose rows are joined by the code (his contracts): the code,
    // empty when refused.
    QString Cheie(const QString& cnp, const QString& nume, const char* camp = "CNP");
    // A row of a person assembled from all his rows: the code, empty when
    // refused.
    QString Persoana(const RandPersoana& rand, const char* camp = "CNP");
    // The row that gives the person of a code his identity (his names).
    const RandPersoana* Identitate(const QString& cod) const { return persoane_.Identitate(cod); }
    // The person's rows, the identity's first.
    std::vector<RandPersoana> Randuri(const QString& cod) const { return persoane_.Randuri(cod); }
    // The person a card's row was joined to; empty when it was refused.
    QString CodulRandului(int idpers) const { return persoane_.CodulRandului(0, idpers); }
    // An agreement, after every person's rows: the code, empty when
    // refused; the name it is written under (PersoaneAsamblate), both its
    // parts in one field as every file writes them (NumeScris).
    QString Conventie(const RandPersoana& rand, const char* camp = "CNP");
    QString NumeConventie(const QString& cod) const
    {
        const RandPersoana* p = persoane_.NumeConventie(cod);
        return p ? NumeScris(p->nume, p->prenume) : QString();
    }
    // The row whose names an agreement of the code is written under; null
    // for a code no row has.
    const RandPersoana* ScrisaSub(const QString& cod) const { return persoane_.NumeConventie(cod); }
    // A code that joins nothing (a dependant's): the code, empty when
    // refused.
    QString Cod(const QString& cnp, const QString& nume, const char* camp = "CNP");
    // A dependant of an assembled person's contract, held to the one rule;
    // false when refused.
    bool Coasigurat(const RandCoasigurat& rand, const char* camp = "CNPC");
    // The person's dependants, one row each, by their places among those
    // given to Coasigurat, and each as the file writes him.
    std::vector<int> Coasigurati(const QString& cod) const { return persoane_.Coasigurati(cod); }
    RandCoasigurat CaInFisier(int loc) const { return persoane_.CaInFisier(loc); }
    // After every dependant: the order a Windows-1250 file lists them in,
    // by the name each is written under, then by row (OrdineaSubNume).
    void OrdoneazaCoasigurati();
    // The name a code is written under in every file (the employee's, the
    // agreement's, the dependant's); nothing for a code none of them has.
    std::optional<std::pair<QString, QString>> NumeleCodului(const QString& cod) const
    {
        return persoane_.NumeleCodului(cod);
    }
    // An agreement of the month, known so that a code of his is written
    // under its one name; refused nowhere here.
    void ConventieCunoscuta(const RandPersoana& rand);
    // A row of a person of the month's other declaration, assembled with
    // his other rows so that this one tells its persons apart from him and
    // an agreement of his code takes his name; refused nowhere here.
    void Cunoscut(const RandPersoana& rand);
    void Ridica() const;

private:
    void Refuza(const char* camp, const QString& nume, const QString& motiv);
    // The row's code, its refusal noted when it is empty.
    QString Alaturat(const QString& cod, const RandPersoana& rand, const char* camp, const QString& motiv);
    PersoaneAsamblate persoane_;
    QStringList refuzuri_;
};

}  // namespace declarations
