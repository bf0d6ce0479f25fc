#pragma once
// The backup archive of one company and its restore, without a window: the
// archive is bzip2 (one stream or several, one after another) of a schema
// line, the company-row statement, pg_dump's data-only dump of the
// program's tables and sequences of the company (rows as COPY writes them)
// and the list of what it holds (each table's rows and their digest). A restore reads the archive as data,
// never as a script: only the dump's own kinds of lines are accepted, the
// whole archive is checked against its list before anything is loaded, and
// the company is emptied and refilled through COPY in one transaction that
// holds the company's row from its start.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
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
// order) quoted, quotes and backslashes doubled, NULL as NULL.
QByteArray AntetArhiva(const QString& schema, const QList<std::optional<QString>>& valori);

// Writes the archive of the company (schema, id) to `cale`: the company row
// read from the server, pg_dump's output of the program's tables and
// sequences of the company (public.relatii_firma; its standard error kept
// apart), compressed with `compresor`'s block size as pg_dump writes it (no
// plain copy of it is ever written), then the list of what it holds in a
// bzip2 stream of its own (ListaArhiva.h). The file is replaced only by a
// complete archive. Empty on success, else what went wrong. `asteptare`
// runs while pg_dump works. `nesalvate` gets, after a backup that went
// well, what else of the schema holds data (the server's administrator's,
// never read) and was left out, a line each with whose it is; empty when
// nothing was.
QString ScrieArhiva(TZConnection& db, const QString& schema, int idFirma, const ConexiuneDump& conexiune,
                    const QString& cale, Tbzip2& compresor, const std::function<void()>& asteptare = {},
                    QString* nesalvate = nullptr);

struct RezultatRestaurare {
    bool reusit = false;
    // Refused before anything was changed (not an archive, a line that is
    // not allowed, other tables): the company is as it was.
    bool refuzata = false;
    QString mesaj;
    int luna = 0, anul = 0;  // the period of the restored company row
    // For the clerk after a restore that went well: an archive of an earlier
    // version, which could not be checked whole; rows of the archive that a
    // key of the company refuses, set aside as the upgrade steps set them
    // aside, and deduction lines of the archive whose deduction it does not
    // hold (kept), in the server's words; rows and sequence values of the
    // archive (an earlier version's backup read the whole schema) for what
    // stands in the schema and is not the program's, left as it stands.
    QString avertisment;
};

// Replaces the data of the company (schema, id) with the archive's, in the
// program's tables and sequences of the company (what else stands in its
// schema is neither emptied nor written): the archive may come from
// another company (its schema is rewritten, the company row applied to
// `idFirma`). One transaction, which holds the
// company's row from its start: any failure leaves the company as it was.
// The archive (a regular file) is read twice as it is decompressed, never
// written out: checked whole, then loaded. `progres(done, total)` follows
// both readings. Uses only `decompresor`'s library, no window: it may run
// on any thread.
RezultatRestaurare RestaureazaArhiva(TZConnection& db, const QString& schema, int idFirma, const QString& cale,
                                     Tbzip2& decompresor,
                                     const std::function<void(qint64, qint64)>& progres = {});

// The file where a failed restore is recorded (the user's data folder):
// what went wrong and where, never a row's data; it keeps to about twice
// 256 KB (the older half in "<name>.1").
QString JurnalRestaurare();

// Tests stop a restore here: called once it holds the company, before it
// empties it.
extern std::function<void()> LaFirmaTinuta;

}  // namespace monthchange
