/*
 * Reads XML files back into a flat list and prepares the company the declaration tests run on.
 * CitesteXml stores the elements in document order, each with its parent's index, and Toate and
 * Primul search that list. SetUp builds on the base fixture's database, creates the data modules
 * and points dm at that database and at March 2012; TearDown undoes these steps in reverse.
 */
#include "D112Db.h"

#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

QList<int> FisierXml::Toate(const QString& nume, int parinte) const
{
    QList<int> l;
    // -2 accepts any parent, since -1 already stands for the root's.
    for (int i = 0; i < elemente.size(); ++i)
        if (elemente[i].nume == nume && (parinte == -2 || elemente[i].parinte == parinte))
            l << i;
    return l;
}

const ElementXml& FisierXml::Primul(const QString& nume) const
{
    static const ElementXml gol;
    const QList<int> l = Toate(nume);
    return l.isEmpty() ? gol : elemente[l.first()];
}

FisierXml CitesteXml(const QString& cale)
{
    FisierXml f;
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) {
        f.eroare = fisier.errorString();
        return f;
    }
    QXmlStreamReader r(&fisier);
    QList<int> stiva;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartDocument())
            f.declaratie = r.documentEncoding().toString();
        if (r.isStartElement()) {
            ElementXml e;
            e.nume = r.name().toString();
            // The stack holds the indexes of the open elements, so its top is the parent: a root
            // with two children gives -1, 0, 0.
            e.parinte = stiva.isEmpty() ? -1 : stiva.last();
            for (const QXmlStreamAttribute& a : r.attributes())
                e.atribute.insert(a.name().toString(), a.value().toString());
            f.elemente << e;
            stiva << int(f.elemente.size()) - 1;
        } else if (r.isEndElement()) {
            stiva.removeLast();
        }
    }
    // A parse error also ends the loop, and the elements read before it stay in the list.
    if (r.hasError())
        f.eroare = r.errorString();
    return f;
}

bool XmllintAccepta(const QString& cale)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), cale});
    // waitForFinished is false after 60 seconds and also when xmllint cannot be started, so a
    // missing program fails the test.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "xmllint did not run";
        return false;
    }
    if (p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.exitCode() == 0;
}

void D112Db::SetUp()
{
    CalculDb::SetUp();
    work = std::make_unique<testsupport::TempWorkDir>();
    testsupport::WriteFile(work->file("salarii.xml"),
                           "<setari><aplicatie/><aspect><culori><fundal valoare=\"16777215\"/>"
                           "<alpha valoare=\"255\"/></culori></aspect><informatiiutilizator>"
                           "<gazda valoare=\"\"/><port valoare=\"0\"/><utilizator valoare=\"\"/>"
                           "<protocol valoare=\"postgresql-8.1\"/><bazadedate valoare=\"\"/>"
                           "</informatiiutilizator><sql><scheme/></sql></setari>");
    new Tdm(nullptr);
    new Textra_dm(nullptr);
    new TdmFluturas(nullptr);
    dm->db->Database = DatabaseName();
    dm->db->Connect();
    dm->PrefixSchema = QStringLiteral("salarii0001.");
    dm->LunaCurenta = 3;
    dm->AnulCurent = 2012;
}

void D112Db::TearDown()
{
    delete dmFluturas;
    delete extra_dm;
    delete dm;
    work.reset();
    CalculDb::TearDown();
}
