#pragma once
// The backup archive of one company and its restore, without a window: the
// archive is bzip2 (one stream or several, one after another) of a schema
// line, the company-row statement and pg_dump's data-only SQL of the
// company schema. A restore reads the
// archive as data, never as a script: only the dump's own kinds of lines are
// accepted, and the company is emptied and refilled in one transaction.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TZConnection;
class Tbzip2;

namespace monthchange {

// The columns of the company row that an archive carries, in its order.
const QStringList& ColoaneFirmaArhiva();

// "salarizare-<company>-MM-YYYY.kelbo"; path separators and control
// characters of the company name become "_", so that the name stays in the
// folder it is written to.
QString NumeArhiva(const QString& numeFirma, int luna, int anul);

// pg_dump: the app.ini [Configurari] key "pg_dump", else the one found on
// the PATH; empty when there is none.
QString CalePgDump();

// The server and login of the dump: those of the program's connection.
struct ConexiuneDump {
    QString pgDump;  // absolute path
    QString gazda;
    int port = 0;
    QString utilizator;
    QString parola;  // given to the child in its environment only
    QString baza;
};

// Lines 1 and 2 of the archive and the "--" that begins line 3: the schema,
// then the company-row statement with the values (in ColoaneFirmaArhiva's
// order) quoted, quotes and backslashes doubled.
QByteArray AntetArhiva(const QString& schema, const QStringList& valori);

// Writes the archive of the company (schema, id) to `cale`: the company row
// read from the server, pg_dump's output (its standard error kept apart),
// compressed with `compresor`'s block size while pg_dump writes it. The file is replaced only by a complete
// archive. Empty on success, else what went wrong. `asteptare` runs while
// pg_dump works.
QString ScrieArhiva(TZConnection& db, const QString& schema, int idFirma, const ConexiuneDump& conexiune,
                    const QString& cale, Tbzip2& compresor, const std::function<void()>& asteptare = {});

struct RezultatRestaurare {
    bool reusit = false;
    // Refused before anything was changed (not an archive, a line that is
    // not allowed, other tables): the company is as it was.
    bool refuzata = false;
    QString mesaj;
    int luna = 0, anul = 0;  // the period of the restored company row
};

// Replaces the data of the company (schema, id) with the archive's: the
// archive may come from another company (its schema is rewritten, the
// company row applied to `idFirma`). One transaction: any failure leaves the
// company as it was. `progres(done, total)` follows the replay.
RezultatRestaurare RestaureazaArhiva(TZConnection& db, const QString& schema, int idFirma, const QString& cale,
                                     Tbzip2& decompresor,
                                     const std::function<void(qint64, qint64)>& progres = {});

// The file where a failed restore is recorded (the user's data folder).
QString JurnalRestaurare();

}  // namespace monthchange
