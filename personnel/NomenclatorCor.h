#pragma once
// The national occupation classification (COR) of the shared table
// public.cor, loaded from a text file: one occupation a line, its code and
// its name separated by ";" ("cod;denumire" as a first line is a heading),
// in UTF-8 or in Windows-1250. Blank lines are passed over.
#include <QList>
#include <QString>

class TZConnection;

struct OcupatieCor {
    int cod = 0;
    QString denumire;
};

struct IncarcareCor {
    bool reusita = false;
    int randuri = 0;
    // Why nothing was loaded, for the clerk.
    QString mesaj;
};

// The occupations of the file's text; a line that is not a code and a name,
// or a code given twice, makes the whole text refused (the message names it).
IncarcareCor CitesteNomenclatorCor(const QByteArray& continut, QList<OcupatieCor>& ocupatii);

// Reads and checks the whole file, then replaces the rows of public.cor by
// its occupations in one transaction, with one statement whose values are
// bound. Nothing changes when the file is missing or wrong or the server
// refuses.
IncarcareCor IncarcaNomenclatorCor(TZConnection& db, const QString& cale);

// The file "Actualizeaza nomenclator COR" loads: cor.csv in the program's
// data folder.
QString FisierNomenclatorCor();
