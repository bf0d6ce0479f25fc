#pragma once
// The national occupation classification (COR) of the shared table
// public.cor, loaded from the file the program keeps in its data folder, in
// the format of the national lists (shell/ListeNationale.h: "cod;denumire").
#include <QString>

class TZConnection;

namespace personnel {

struct IncarcareCor {
    bool reusita = false;
    int randuri = 0;
    // Why nothing was loaded, for the clerk.
    QString mesaj;
};

// Reads and checks the whole file, then replaces the rows of public.cor in
// one transaction. Nothing changes when the file is missing or wrong or the
// server refuses.
IncarcareCor IncarcaNomenclatorCor(TZConnection& db, const QString& cale);

// The file "Actualizeaza nomenclator COR" loads: cor.csv in the program's
// data folder.
QString FisierNomenclatorCor();

}  // namespace personnel
