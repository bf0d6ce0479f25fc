#include "shell/ListeNationale.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "platform/files/TextCodec.h"
#include "platform/ui/Dialogs.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

std::function<QString(ListaNationala)> DialogListaNationala;

namespace {

struct FormatLista {
    const char* nume;     // as the messages name the list
    const char* tabel;
    QStringList coloane;  // in the file's order; the first is the code
    int campuriMinime;    // the fields a line may stop after
    const char* tipuri;   // the columns' SQL types, for the load
};

const FormatLista& formatul(ListaNationala lista)
{
    static const FormatLista caen{"CAEN", "public.caen", {"caen", "descriere", "tarif"}, 2,
                                  "caen text, descriere text, tarif numeric(7,3)"};
    static const FormatLista cor{"COR", "public.cor", {"cod", "denumire"}, 2, "cod integer, denumire text"};
    return lista == ListaNationala::Caen ? caen : cor;
}

[[noreturn]] void refuza(int linie, const QString& motiv)
{
    throw Exception(QStringLiteral("Linia %1: %2\nLista nu a fost incarcata.").arg(linie).arg(motiv));
}

// The fields of a line split at ";", a field in double quotes keeping its
// ";" and its doubled quotes as one.
QStringList campuri(const QString& text, int linie)
{
    QStringList rezultat;
    QString camp;
    bool inGhilimele = false, citat = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inGhilimele) {
            if (c != u'"')
                camp += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                camp += text[++i];
            else
                inGhilimele = false;
        } else if (citat && c.isSpace()) {
            continue;  // between the closing quote and the separator
        } else if (c == u';') {
            rezultat << (citat ? camp : camp.trimmed());
            camp.clear();
            citat = false;
        } else if (c == u'"' && camp.trimmed().isEmpty()) {
            camp.clear();
            inGhilimele = citat = true;
        } else {
            camp += c;
        }
    }
    if (inGhilimele)
        refuza(linie, QStringLiteral("ghilimele neinchise"));
    rezultat << (citat ? camp : camp.trimmed());
    return rezultat;
}

// CAEN: a section letter or a division, group or class of 2 to 4 digits;
// COR: up to 6 digits (the table keeps it as a number).
bool codValid(ListaNationala lista, const QString& cod)
{
    static const QRegularExpression caen(QStringLiteral("^([A-U]|[0-9]{2,4})$"));
    static const QRegularExpression cor(QStringLiteral("^[0-9]{1,6}$"));
    return (lista == ListaNationala::Caen ? caen : cor).match(cod).hasMatch();
}

// A rate in percent with at most 3 decimals, a point or a comma before them;
// empty when not given.
bool tarifValid(QString& tarif)
{
    static const QRegularExpression numar(QStringLiteral("^[0-9]{1,4}([.,][0-9]{1,3})?$"));
    if (tarif.isEmpty())
        return true;
    if (!numar.match(tarif).hasMatch())
        return false;
    tarif.replace(u',', u'.');
    return true;
}

// The key two lines may not share: COR codes compare as numbers.
QString cheie(ListaNationala lista, const QString& cod)
{
    return lista == ListaNationala::Cor ? QString::number(cod.toInt()) : cod;
}

}  // namespace

std::vector<QStringList> CitesteListaNationala(ListaNationala lista, const QByteArray& continut)
{
    const FormatLista& f = formatul(lista);
    const QString forma = f.coloane.join(u';');
    std::vector<QStringList> randuri;
    QHash<QString, int> vazute;
    const QStringList linii = SplitTextLines(DecodeGuess(continut, CodePage::Windows1250));
    bool primaLinie = true;
    for (int i = 0; i < linii.size(); ++i) {
        const int numar = i + 1;
        // The server keeps no NUL in a text: named here, with its line.
        if (linii[i].contains(QChar(u'\0')))
            refuza(numar, QStringLiteral("contine caracterul NUL (cod 0)"));
        if (linii[i].trimmed().isEmpty())
            continue;
        QStringList c = campuri(linii[i], numar);
        // The line that names the columns.
        if (primaLinie && c[0].compare(f.coloane[0], Qt::CaseInsensitive) == 0) {
            primaLinie = false;
            continue;
        }
        primaLinie = false;
        if (c.size() < f.campuriMinime || c.size() > f.coloane.size())
            refuza(numar, QStringLiteral("se asteapta \"%1\"").arg(forma));
        while (c.size() < f.coloane.size())
            c << QString();
        if (!codValid(lista, c[0]))
            refuza(numar, QStringLiteral("codul %1 \"%2\" nu este valid").arg(QLatin1String(f.nume), c[0]));
        if (c[1].trimmed().isEmpty())
            refuza(numar, QStringLiteral("lipseste %1").arg(f.coloane[1]));
        if (lista == ListaNationala::Caen && !tarifValid(c[2]))
            refuza(numar, QStringLiteral("tariful \"%1\" nu este un numar").arg(c[2]));
        const QString k = cheie(lista, c[0]);
        if (vazute.contains(k))
            refuza(numar, QStringLiteral("codul %1 apare si la linia %2").arg(c[0]).arg(vazute.value(k)));
        vazute.insert(k, numar);
        randuri.push_back(c);
    }
    if (randuri.empty())
        throw Exception(QStringLiteral("Fisierul nu contine niciun cod %1 (\"%2\").\nLista nu a fost incarcata.")
                            .arg(QLatin1String(f.nume), forma));
    return randuri;
}

int IncarcaListaNationala(TZConnection& db, ListaNationala lista, const QString& cale)
{
    // A national list is a few megabytes at most.
    QByteArray continut;
    if (const OutsideFileError e = ReadOutsideFile(cale, qint64(64) << 20, continut))
        throw Exception(e.kind == OutsideFileError::CannotOpen
                            ? QStringLiteral("Fisierul \"%1\" nu poate fi citit!").arg(cale)
                            : e.message);
    const std::vector<QStringList> randuri = CitesteListaNationala(lista, continut);
    const FormatLista& f = formatul(lista);
    // One bound value for all the rows; the server reads the numbers from
    // their text, exactly.
    QJsonArray tablou;
    for (const QStringList& r : randuri) {
        QJsonObject o;
        for (int i = 0; i < f.coloane.size(); ++i)
            o.insert(f.coloane[i], r[i].isEmpty() ? QJsonValue() : QJsonValue(r[i]));
        tablou.append(o);
    }
    const QString coloane = f.coloane.join(QStringLiteral(", "));
    TransactionGuard tranzactie(db);
    db.ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(f.tabel)));
    db.ExecuteParams(QStringLiteral("insert into %1 (%2) select %2 from json_to_recordset($1::json) as r(%3)")
                         .arg(QLatin1String(f.tabel), coloane, QLatin1String(f.tipuri)),
                     {QJsonDocument(tablou).toJson(QJsonDocument::Compact)});
    tranzactie.Commit();
    return int(randuri.size());
}

bool IncarcaListaNationalaDinFisier(QWidget* parinte, TZConnection& db, ListaNationala lista)
{
    const QString nume = QLatin1String(formatul(lista).nume);
    QString cale;
    if (DialogListaNationala) {
        cale = DialogListaNationala(lista);
    } else {
        // The dialog may change the working folder, where the settings live.
        const QString folder = QDir::currentPath();
        cale = QFileDialog::getOpenFileName(parinte, QStringLiteral("Lista %1 (%2)").arg(nume, formatul(lista).coloane.join(u';')),
                                            QString(), QStringLiteral("Text (*.txt *.csv);;Toate (*)"));
        QDir::setCurrent(folder);
    }
    if (cale.isEmpty())
        return false;
    try {
        const int coduri = IncarcaListaNationala(db, lista, cale);
        ShowMessage(QStringLiteral("Au fost incarcate %1 coduri %2.").arg(coduri).arg(nume));
        return true;
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return false;
    }
}
