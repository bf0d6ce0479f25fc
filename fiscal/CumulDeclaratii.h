#pragma once
// The cumulation of the declarations of several payrolls that declare
// under one tax code: each payroll saved its declaration files and its
// transfer totals (viramente.dbf) into a folder of its own; here they are
// read from every folder, checked, added up file by file, and only then
// put into the company's nine declaration work tables (one transaction)
// and into the program's own viramente.dbf (renamed into place after the
// commit). Nothing here needs a window.
#include "platform/core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TZConnection;

namespace fiscal {

// One row: a value by lower-case column name, in PostgreSQL's text form; a
// column without a value is absent.
using RandCumul = QHash<QString, QString>;

// What the rules take of the current company, month and parameters row.
struct ParametriCumul {
    int luna = 0;
    int anul = 0;
    QString cui;        // the company's tax code, trimmed
    QString numeFirma;  // forced into every medical-leave certificate row
    std::optional<int> ziuaLichidarii;
    bool lichidareInLuna = true;
    Currency procentcci, procentfambp, procentsomajangajator, procentcasangajator, procentcasgrupa2,
        procentcasgrupa1;
    QString caen;
};

// The COPY text of a table's rows, in their order: kept in memory up to a
// few megabytes, the rest in a temporary file, so that a folder's file of
// any size is never held whole.
class TextCopiere {
public:
    void Adauga(const QByteArray& randuri);
    bool Gol() const { return memorie_.isEmpty() && !fisier_; }
    // Hands the text over in pieces, in order.
    void Trimite(const std::function<void(const QByteArray&)>& bucata) const;

private:
    QByteArray memorie_;
    std::unique_ptr<QTemporaryFile> fisier_;
};

// The cumulated set before it is written: the rows of the work tables that
// are merged or summed, the rows of the appended ones (a3a, a3b, cm2, a11,
// cap1) already as COPY text in their order, and the summed transfer
// totals by upper-case field name.
struct SetCumulat {
    std::map<QString, std::vector<RandCumul>> tabele;
    std::map<QString, TextCopiere> copiere;
    QHash<QString, qint64> viramente;
    // The rows read from each folder, in the folders' order (a folder
    // listed twice appears twice).
    std::vector<std::pair<QString, int>> citite;
};

// The nine work tables in the order they are emptied and filled.
const QStringList& TabeleCumul();
// The files read from every folder (the health files with the month's
// suffix), in the order they are read; the last is viramente.dbf.
QStringList FisiereCumul(const ParametriCumul& p);

// The three summary rows, recomputed in place from the rule's figures.
void SumarConcedii(RandCumul& cm1, const ParametriCumul& p);
void SumarPensii(RandCumul& a12, const ParametriCumul& p);
void SumarSomaj(RandCumul& cap2, const ParametriCumul& p);

class CumulDeclaratii {
public:
    CumulDeclaratii(TZConnection& db, QString prefixSchema, ParametriCumul p);

    // Called once per row read (the window lets its message loop run).
    std::function<void(const QString& fisier, int rand, int totalRanduri)> Progres;

    // Opens every folder's files, checks them and adds them up; nothing is
    // written. Throws Exception naming the folder and the file.
    SetCumulat Citeste(const QStringList& foldere);
    // Replaces the nine work tables by the set in one transaction, then
    // the file of the transfer totals (made beside it under a temporary
    // name, renamed after the commit).
    void Scrie(const SetCumulat& set, const QString& caleViramente);

private:
    struct Coloana {
        QString nume;
        char fel;  // 'i' whole number, 'd' decimals, 'D' date, 't' text, 'b' boolean
    };
    void CitesteColoane();
    // The nine work tables replaced by the set, in one transaction.
    void ScrieTabele(const SetCumulat& set);
    // The settlement date of the month; none when that day does not exist.
    std::optional<QDate> DataLichidarii() const;
    const std::vector<Coloana>& Coloane(const QString& tabel) const;
    const Coloana* Gaseste(const QString& tabel, const QString& coloana) const;

    TZConnection& db_;
    QString prefix_;
    ParametriCumul p_;
    std::map<QString, std::vector<Coloana>> coloane_;
    std::map<QString, QHash<QString, int>> index_;
};

}  // namespace fiscal
