#include "personnel/NomenclatorCor.h"

#include "platform/db/ZConnection.h"
#include "platform/files/TextCodec.h"
#include "platform/sys/System.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

QString FisierNomenclatorCor() { return ProgramDataFolder() + QStringLiteral("cor.csv"); }

IncarcareCor CitesteNomenclatorCor(const QByteArray& continut, QList<OcupatieCor>& ocupatii)
{
    ocupatii.clear();
    const QStringList linii = DecodeGuess(continut, CodePage::Windows1250).split(u'\n');
    QSet<int> coduri;
    for (int i = 0; i < linii.size(); ++i) {
        const QString linie = linii[i].trimmed();
        if (linie.isEmpty() || (i == 0 && linie.compare(QLatin1String("cod;denumire"), Qt::CaseInsensitive) == 0))
            continue;
        const qsizetype separator = linie.indexOf(u';');
        const QString cod = linie.left(separator).trimmed();
        const QString denumire = separator < 0 ? QString() : linie.mid(separator + 1).trimmed();
        bool numar = false;
        const int valoare = cod.toInt(&numar);
        const bool cifre = !cod.isEmpty() && cod.size() <= 9 &&
                           std::all_of(cod.begin(), cod.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!numar || !cifre || denumire.isEmpty())
            return {false, 0, QStringLiteral("Linia %1 din fisier nu este de forma cod;denumire:\n%2").arg(i + 1).arg(linie)};
        if (coduri.contains(valoare))
            return {false, 0, QStringLiteral("Codul COR %1 apare de doua ori in fisier (linia %2)!").arg(cod).arg(i + 1)};
        coduri.insert(valoare);
        ocupatii.append({valoare, denumire});
    }
    if (ocupatii.isEmpty())
        return {false, 0, QStringLiteral("Fisierul nu contine nici o ocupatie!")};
    return {true, int(ocupatii.size()), QString()};
}

IncarcareCor IncarcaNomenclatorCor(TZConnection& db, const QString& cale)
{
    QFile f(cale);
    if (!f.exists())
        return {false, 0, QStringLiteral("Nu gasesc fisierul!")};
    if (!f.open(QIODevice::ReadOnly))
        return {false, 0, QStringLiteral("Fisierul %1 nu poate fi citit!").arg(cale)};
    QList<OcupatieCor> ocupatii;
    IncarcareCor r = CitesteNomenclatorCor(f.readAll(), ocupatii);
    if (!r.reusita)
        return r;
    // The rows go as one bound array: no text of the file reaches the SQL.
    QJsonArray randuri;
    for (const OcupatieCor& o : ocupatii)
        randuri.append(QJsonArray{o.cod, o.denumire});
    try {
        TransactionGuard tranzactie(db);
        db.ExecuteDirect(QStringLiteral("delete from public.cor"));
        db.ExecuteParams(QStringLiteral("insert into public.cor (cod, denumire) select (r->>0)::integer, r->>1 "
                                        "from json_array_elements($1::json) as r"),
                         {QJsonDocument(randuri).toJson(QJsonDocument::Compact)});
        tranzactie.Commit();
    } catch (const EZSQLException& e) {
        return {false, 0, QStringLiteral("Eroare in SQL\n") + e.Message};
    }
    return r;
}
