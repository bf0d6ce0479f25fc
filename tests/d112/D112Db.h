#pragma once
// A company of March 2012 for the declaration: the payroll fixture of the
// calculation tests with the program's data modules over the same database
// (the run reads the open company, month and year from dm), a working
// folder that is also the program's folder, and an independent reader of
// the XML files the run writes.
#include "tests/calc/CalculDb.h"
#include "tests/support/TestFiles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// One element of a file read back: its name, attributes and parent (-1 for
// the root), in document order.
struct ElementXml {
    QString nume;
    QHash<QString, QString> atribute;
    int parinte = -1;
    QString At(const QString& a) const { return atribute.value(a, QStringLiteral("<none>")); }
    long long Lei(const QString& a) const { return atribute.value(a).toLongLong(); }
};

struct FisierXml {
    QList<ElementXml> elemente;
    QString eroare;  // the reader's error; empty when the file is well formed
    QString declaratie;  // the encoding the file declares
    // The elements of a name, optionally under one parent.
    QList<int> Toate(const QString& nume, int parinte = -2) const;
    const ElementXml& Primul(const QString& nume) const;
};

// Reads a file with QXmlStreamReader (not the DOM the program writes with).
FisierXml CitesteXml(const QString& cale);
// A second reader, libxml2's xmllint: true when it takes the file as
// well-formed XML.
bool XmllintAccepta(const QString& cale);

class D112Db : public CalculDb {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<testsupport::TempWorkDir> work;
};
