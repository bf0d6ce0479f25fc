/*
 * Reads an Access attendance database through mdbtools and answers queries on it from memory.
 * ConecteazaPrezenta finds the configured file, opens it through the replaceable Deschide and
 * keeps the result in con. MinutePeCauzal then takes the day rows from con and filters them;
 * without a connection it returns an empty list. In BazaAccess each call reads its table afresh,
 * with every column as text.
 */
#include "shell/uTrelmax_dm.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mdbtools.h>

namespace {


// The rows of one table, the named columns of each as text.
// A column of `optionale` that the table lacks reads as empty text.
std::vector<std::vector<QString>> citesteTabel(MdbHandle* mdb, const QString& fisier, const char* tabel,
                                               const std::vector<QString>& coloane,
                                               const std::vector<QString>& optionale = {})
{
    // mdbtools takes the name as a writable char pointer, hence the copy.
    QByteArray numeTabel(tabel);
    MdbTableDef* t = mdb_read_table_by_name(mdb, numeTabel.data(), MDB_TABLE);
    if (!t)
        throw Exception(QStringLiteral("%1 nu are tabela %2.").arg(fisier, QString::fromUtf8(tabel)));
    // Frees the table definition on every way out, including the throw for a missing column.
    struct Elibereaza {
        MdbTableDef* t;
        ~Elibereaza() { mdb_free_tabledef(t); }
    } elibereaza{t};
    mdb_read_columns(t);
    mdb_rewind_table(t);
    // mdbtools keeps the addresses of these buffers and lengths, so neither vector may be resized
    // after the binding below.
    std::vector<std::vector<char>> buffere(coloane.size(), std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lungimi(coloane.size());
    for (size_t i = 0; i < coloane.size(); ++i) {
        QByteArray nume = coloane[i].toUtf8();
        if (mdb_bind_column_by_name(t, nume.data(), buffere[i].data(), &lungimi[i]) < 0) {
            // An optional column that is absent stays unbound, so its length remains 0 and each
            // row gets empty text for it.
            if (std::find(optionale.begin(), optionale.end(), coloane[i]) != optionale.end())
                continue;
            throw Exception(QStringLiteral("Tabela %1 din %2 nu are coloana %3.").arg(QString::fromUtf8(tabel), fisier, coloane[i]));
        }
    }
    std::vector<std::vector<QString>> randuri;
    while (mdb_fetch_row(t)) {
        std::vector<QString> rand;
        // Each fetch overwrites the same buffers, so the text is copied out at once. The length is
        // held between 0 and MDB_BIND_SIZE, so a negative one reads as empty.
        for (size_t i = 0; i < coloane.size(); ++i)
            rand.push_back(QString::fromUtf8(buffere[i].data(), std::max(0, std::min(lungimi[i], MDB_BIND_SIZE))));
        randuri.push_back(std::move(rand));
    }
    return randuri;
}

// Holds the mdbtools handle from construction to destruction; a constructed object therefore has
// an open file with its catalogue read.
class BazaAccess : public BazaPrezenta {
public:
    explicit BazaAccess(const QString& cale) : cale_(cale)
    {
        // The library opens the path itself: a device or a pipe under that
        // name is refused before it does.
        QFile fisier;
        if (const OutsideFileError e = OpenOutsideFile(fisier, cale))
            throw Exception(e.kind == OutsideFileError::NotRegular ? e.message
                                                                    : QStringLiteral("%1 nu poate fi deschis.").arg(cale));
        // This handle served only for the check; mdb_open opens the path again by itself.
        fisier.close();
        mdb_ = mdb_open(QFile::encodeName(cale).constData(), MDB_NOFLAGS);
        if (!mdb_)
            throw Exception(QStringLiteral("%1 nu poate fi deschis.").arg(cale));
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            // The destructor does not run when a constructor throws, so the handle is closed here.
            mdb_close(mdb_);
            throw Exception(QStringLiteral("%1 nu poate fi citit.").arg(cale));
        }
        // Risultati parses the first ten characters of DATA as an ISO date and depends on this
        // format.
        mdb_set_date_fmt(mdb_, "%Y-%m-%d");
    }
    ~BazaAccess() override { mdb_close(mdb_); }

    std::vector<Causala> Causali() override
    {
        std::vector<Causala> rez;
        for (const auto& r : citesteTabel(mdb_, cale_, "causali", {QStringLiteral("codice"), QStringLiteral("descrizione")}))
            rez.push_back({r[0], r[1]});
        return rez;
    }

    std::vector<RandRisultati> Risultati() override
    {
        // The order fixes the indexes used below: 0 to 2 are these three, 3 to 12 the causale
        // columns, 13 to 22 the risultato columns, and 23 CODPROFILO.
        std::vector<QString> coloane{QStringLiteral("codicemecca"), QStringLiteral("sedeappa"), QStringLiteral("DATA")};
        for (int i = 0; i < 10; ++i)
            coloane.push_back(QStringLiteral("causale_%1").arg(i));
        for (int i = 0; i < 10; ++i)
            coloane.push_back(QStringLiteral("risultato_%1").arg(i));
        coloane.push_back(QStringLiteral("CODPROFILO"));
        std::vector<RandRisultati> rez;
        for (const auto& r : citesteTabel(mdb_, cale_, "risultati", coloane, {QStringLiteral("CODPROFILO")})) {
            RandRisultati x;
            x.codicemecca = r[0];
            x.sedeappa = r[1];
            // Text that is not a date gives an invalid QDate, which MinutePeCauzal skips.
            x.data = QDate::fromString(r[2].left(10), Qt::ISODate);
            // Pairs each code with its result: for i = 4 they are r[7] and r[17].
            for (size_t i = 0; i < 10; ++i) {
                x.causale[i] = r[3 + i];
                x.risultato[i] = r[13 + i];
            }
            x.codprofilo = r[23];
            rez.push_back(std::move(x));
        }
        return rez;
    }

private:
    QString cale_;
    MdbHandle* mdb_ = nullptr;
};

}  // namespace

TTrelmax_dm* Trelmax_dm = nullptr;

std::unique_ptr<BazaPrezenta> DeschideAccess(const QString& cale) { return std::make_unique<BazaAccess>(cale); }

// Without an owner given, the application object becomes the owner.
TTrelmax_dm::TTrelmax_dm(TComponent* owner)
    : TComponent(owner ? owner : static_cast<TComponent*>(Application), QStringLiteral("Trelmax_dm"))
{
    Trelmax_dm = this;
}

TTrelmax_dm::~TTrelmax_dm()
{
    // Clears the global only if it still points here, as a later instance may have replaced it.
    if (Trelmax_dm == this)
        Trelmax_dm = nullptr;
}

QString TTrelmax_dm::CaleBaza()
{
    return QFileInfo(QDir::current(), CitesteConfigurare(QStringLiteral("Risultati"), QStringLiteral("Prezenta.mdb"))).absoluteFilePath();
}

bool TTrelmax_dm::ConecteazaPrezenta()
{
    // The earlier connection goes first, so a failed attempt leaves con null and not on the old
    // file.
    con.reset();
    try {
        const QString cale = CaleBaza();
        // The text of this exception is not shown: the catch below drops it, and the null con
        // brings up the general message.
        if (!QFileInfo(cale).isFile())
            throw Exception(cale);
        con = Deschide(cale);
    } catch (const Exception&) {
        con.reset();
    }
    if (!con)
        ShowMessage(QStringLiteral("Conectarea a esuat!"));
    return con != nullptr;
}

std::vector<TTrelmax_dm::Minute> TTrelmax_dm::MinutePeCauzal(const QDate& inceput, const QDate& sfarsit,
                                                              const QString& sediu, const QString& cod)
{
    std::vector<Minute> rez;
    if (!con)
        return rez;
    for (const RandRisultati& r : con->Risultati()) {
        // Both end dates count, and blanks around the site are ignored on either side.
        if (!r.data.isValid() || r.data < inceput || r.data > sfarsit || r.sedeappa.trimmed() != sediu.trimmed())
            continue;
        // Stops at the first match, so a day gives at most one entry: with codes A, B, A and a
        // search for A, only the first part's minutes are returned.
        for (size_t i = 0; i < 10; ++i)
            if (r.causale[i] == cod) {
                rez.push_back({r.codicemecca, r.data, r.risultato[i]});
                break;
            }
    }
    return rez;
}
