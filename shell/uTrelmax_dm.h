#pragma once
// The outside time clock's database (an Access file, read only): its daily
// results per employee (risultati: the employee number, the site, the date
// and ten parts of the day, each a code and its minutes) and its codes
// (causali). The attendance screens and the module hub's import read it.
// The file is named by app.ini [Configurari] Risultati, default
// "Prezenta.mdb", and is only ever opened as a file.
#include "platform/core/Component.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

struct RandRisultati {
    QString codicemecca;  // the employee number (marca)
    QString sedeappa;     // the site
    QDate data;
    std::array<QString, 10> causale;
    std::array<QString, 10> risultato;  // minutes, as stored
    QString codprofilo;                 // the work profile; empty where the table has none
};

struct Causala {
    QString codice, descrizione;
};

// What the program reads of the time clock's database.
class BazaPrezenta {
public:
    virtual ~BazaPrezenta() = default;
    virtual std::vector<Causala> Causali() = 0;
    virtual std::vector<RandRisultati> Risultati() = 0;
};

// The Access file read through mdbtools; raises a message naming the file
// when it cannot be opened or lacks a table or column named above.
std::unique_ptr<BazaPrezenta> DeschideAccess(const QString& cale);

class TTrelmax_dm : public TComponent {
public:
    explicit TTrelmax_dm(TComponent* owner = nullptr);
    ~TTrelmax_dm() override;

    // How a file is opened; tests put a stand-in here.
    std::function<std::unique_ptr<BazaPrezenta>(const QString& cale)> Deschide = DeschideAccess;
    // The open database, or null.
    std::unique_ptr<BazaPrezenta> con;

    // The file of app.ini's Risultati (relative paths from the working
    // folder).
    static QString CaleBaza();
    // Opens it; on failure shows "Conectarea a esuat!" and answers false.
    bool ConecteazaPrezenta();
    void Deconecteaza() { con.reset(); }

    // The day results of a site between two dates (both included) that have
    // the code in one of their parts, with the first part holding it.
    struct Minute {
        QString marca;
        QDate data;
        QString minute;
    };
    std::vector<Minute> MinutePeCauzal(const QDate& inceput, const QDate& sfarsit, const QString& sediu,
                                       const QString& cod);
};

extern TTrelmax_dm* Trelmax_dm;
