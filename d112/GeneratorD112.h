#pragma once
// Builds the month's declaration 112 of a company: the payroll persons of
// the company and of the companies cumulated with it, the agreement persons,
// the certificates, the employer's totals and sections. Reads everything
// with bound values; writes only at the end, in one transaction: the work
// points' tax of the month and the obligation amounts of d100.
#include "rules/FisiereIesire.h"
#include "d112/Sectiuni.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TZConnection;

namespace d112 {

struct IntrareD112 {
    // The open company's schema (without the point), its month and year.
    QString schema;
    int luna = 1;
    int anul = 2012;
    bool rectificativa = false;
    // The template DecUnica.xml.
    QString sablon;
    // The company's full name from its legal-form codes and its name.
    std::function<QString(const QVariant& prefix, const QString& numefirma, const QVariant& sufix)> denumireFirma;
    // Called once per payroll or agreement row read: rows done, rows in all.
    std::function<void(int facut, int total)> progres;
};

struct RezultatGenerare {
    DocumentD112 document;
    Totaluri totaluri;
    // What the declaration leaves out and why (a house not found, a
    // certificate without its dates...), for the clerk to mend.
    QStringList avertismente;
    // The company's fiscal code, trimmed (names the file).
    QString cui;
};

// Throws Exception with a message for the clerk when the declaration cannot
// be made (nothing is written then), or the database's error. A value that
// does not fit its field (a control character, a line end or a tab in a
// name, a personal code that is not digits, a fiscal code that is not
// letters and digits) raises ValoriRefuzate naming the person (or the
// employer) and the field.
RezultatGenerare GenereazaD112(TZConnection& db, const IntrareD112& in);

// The declaration's fields for the XML writer: each attribute's kind (the
// personal codes, the insured person's and his dependant's names, the
// fiscal codes, the texts), the values the reader needs, whose each value
// is. The insured person is his code and his names.
SchemaXml SchemaD112();

// The attributes at or under `de` not judged yet, each judged by the kind
// of its field as SchemaD112 judges it (a value is judged once: the
// document remembers what fitted). The lines of those that do not fit,
// "cine - campul camp: motiv"; with `persoane`, the insured persons told
// apart by their code and names too (one code under two names), as a
// document the generator did not assemble needs.
QStringList RefuzuriD112(const DocumentD112& doc, const ElementD112& de, bool persoane);
// Raises ValoriRefuzate with those lines (the persons are the generator's
// to tell apart): before the run writes what it computed.
void VerificaValoriD112(DocumentD112& doc, const ElementD112& de);

// The companies of the run: the open one, then the first five of
// directoare, each checked as a company schema. A row without a schema or
// with a name that is not a company's is refused with a message naming it.
QStringList ListaFirme(TZConnection& db, const QString& schema);

}  // namespace d112
