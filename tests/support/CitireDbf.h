#pragma once
// An independent reader of the dBase files the program writes: shapelib's
// own functions and its dbfdump tool, whatever layer wrote the file.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <shapefil.h>

// Field names, types (C, N, D), widths, decimals, the records' values
// trimmed, and the language driver byte of the header.
struct CitireDbf {
    QStringList nume;
    QString tipuri;
    QList<int> latimi;
    QList<int> zecimale;
    QList<QStringList> inregistrari;
    int LanguageDriver = 0;

    QString Valoare(int inregistrare, const QString& camp) const
    {
        return inregistrari.value(inregistrare).value(int(nume.indexOf(camp)));
    }
};

inline CitireDbf CitesteDbf(const QString& cale)
{
    CitireDbf r;
    DBFHandle h = DBFOpen(QFile::encodeName(cale).constData(), "rb");
    if (!h)
        return r;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char nume[12] = {};
        int w = 0, d = 0;
        const DBFFieldType t = DBFGetFieldInfo(h, i, nume, &w, &d);
        r.nume << QString::fromLatin1(nume);
        r.tipuri += t == FTString ? QLatin1Char('C') : t == FTDate ? QLatin1Char('D') : QLatin1Char('N');
        r.latimi << w;
        r.zecimale << d;
    }
    for (int k = 0; k < DBFGetRecordCount(h); ++k) {
        QStringList rec;
        for (int i = 0; i < n; ++i)
            rec << QString::fromLatin1(DBFReadStringAttribute(h, k, i)).trimmed();
        r.inregistrari << rec;
    }
    r.LanguageDriver = h->iLanguageDriver;
    DBFClose(h);
    return r;
}

// What dbfdump prints of the file (with its header of field descriptions
// when asked).
inline QString Dbfdump(const QString& cale, bool antet = false)
{
    QProcess p;
    QStringList argumente;
    if (antet)
        argumente << QStringLiteral("-h");
    p.start(QStringLiteral("/usr/bin/dbfdump"), argumente << cale);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("dbfdump failed");
    return QString::fromLatin1(p.readAllStandardOutput());
}
