#pragma once
// The lists of the company data window that other screens need without the
// window: the legal forms (prefix and suffix of the printed company name),
// the salary types and the countries, each item with the code stored for
// it; and the company name as statements print it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct ElementLista {
    QString text;
    QString cod;  // as stored in the column
};

const QVector<ElementLista>& ListaPrefix();
const QVector<ElementLista>& ListaSufix();
const QVector<ElementLista>& ListaTipSalarizare();
const QVector<ElementLista>& ListaTari();

QStringList TexteLista(const QVector<ElementLista>& lista);
QStringList CoduriLista(const QVector<ElementLista>& lista);

// The text of the item whose code is `cod` (a null code reads as 0); empty
// when no item has it.
QString TextDupaCod(const QVector<ElementLista>& lista, const QVariant& cod);

// Legal-form prefix, a blank, the name, a blank, the legal-form suffix; a
// part whose code was never chosen (null) is left out with its blank.
QString DenumireFirmaCompleta(const QVariant& prefix, const QString& numefirma, const QVariant& sufix);
// Whether a legal-form code was chosen (code 0, "Altele", is a choice).
bool FormaAleasa(const QVariant& cod);
// The same for the current company (dm->tMonitor's current row).
QString DenumireFirmaCompleta();
