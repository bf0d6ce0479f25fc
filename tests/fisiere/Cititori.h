#pragma once
// Independent readers of the files that say who a person's dependants are:
// declaration 112 through Qt's XML stream reader, annex 3B (1b) of the
// health files through shapelib, its Windows-1250 decoded by iconv.
#include "platform/core/TextCodec.h"
#include "tests/support/CitireDbf.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// An insured person of declaration 112 as its file says him; each
// dependant "cnp nume prenume tip".
struct Asigurat {
    QString nume, prenume, casa, cnpAnt;
    QStringList coasigurati;
};

inline QHash<QString, Asigurat> AsiguratiD112(const QString& cale)
{
    QHash<QString, Asigurat> r;
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QXmlStreamReader x(&f);
    QString cod;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        auto v = [&a](const char* n) { return a.value(QLatin1String(n)).toString(); };
        if (x.name() == u"asigurat") {
            cod = v("cnpAsig");
            r.insert(cod, {v("numeAsig"), v("prenAsig"), v("casaSn"), v("cnpAnt"), {}});
        } else if (x.name() == u"coAsigurati") {
            r[cod].coasigurati << QStringList{v("cnp"), v("nume"), v("prenume"), v("tip")}.join(u' ');
        }
    }
    return x.hasError() ? QHash<QString, Asigurat>{} : r;
}

inline QString Din1250(const QString& latin1)
{
    bool ok = false;
    const QByteArray utf8 = ConvertBytes(latin1.toLatin1(), QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok);
    return ok ? QString::fromUtf8(utf8) : QStringLiteral("<not Windows-1250>");
}

// The dependants of annex 3B (1b) of a house, by their insured person's
// code: "cnpc numec prenumec tipc", the file's Windows-1250 decoded by iconv.
inline QHash<QString, QStringList> Coasigurati1b(const QString& cale)
{
    QHash<QString, QStringList> r;
    const CitireDbf f = CitesteDbf(cale);
    for (int i = 0; i < int(f.inregistrari.size()); ++i)
        r[f.Valoare(i, QStringLiteral("CNP"))]
            << QStringList{f.Valoare(i, QStringLiteral("CNPC")), Din1250(f.Valoare(i, QStringLiteral("NUMEC"))),
                           Din1250(f.Valoare(i, QStringLiteral("PRENUMEC"))), f.Valoare(i, QStringLiteral("TIPC"))}
                   .join(u' ');
    return r;
}

