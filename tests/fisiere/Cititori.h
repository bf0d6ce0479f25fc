#pragma once
// Independent readers of the files that say who a person's dependants are:
// declaration 112 through Qt's XML stream reader, annex 3B (1b) of the
// health files through shapelib, its Windows-1250 decoded by iconv; and
// any dBase file's records as their bytes stand.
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


// The records of a dBase file as their bytes stand: shapelib's record
// (DBFReadTuple, not its values, which it trims), each field's bytes
// decoded from Windows-1250 by iconv, the blanks that pad a field to its
// width off its end only. A blank written at a value's start stays, as the
// outside program meets it.
inline QList<QHash<QString, QString>> InregistrariBrute(const QString& cale)
{
    QList<QHash<QString, QString>> r;
    DBFHandle h = DBFOpen(QFile::encodeName(cale).constData(), "rb");
    if (!h)
        return r;
    QStringList nume;
    QList<int> latimi;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        char n[12] = {};
        int w = 0, d = 0;
        DBFGetFieldInfo(h, i, n, &w, &d);
        nume << QString::fromLatin1(n);
        latimi << w;
    }
    for (int k = 0; k < DBFGetRecordCount(h); ++k) {
        const char* t = DBFReadTuple(h, k);
        QHash<QString, QString> rand;
        int loc = 1;  // after the deletion mark
        for (int i = 0; t && i < nume.size(); ++i) {
            QByteArray v(t + loc, latimi[i]);
            while (v.endsWith(' '))
                v.chop(1);
            rand.insert(nume[i], Din1250(QString::fromLatin1(v)));
            loc += latimi[i];
        }
        r << rand;
    }
    DBFClose(h);
    return r;
}
