/*
 * Turns a parsed declaration into rows of column-to-text maps and fills four tables with them.
 * CitesteAnexa12 walks the asigurat elements, sends each person to section C, A or B, adds the
 * certificates of section-B persons, and gathers errors as it goes instead of stopping at the
 * first. IncarcaAnexa12 looks at those errors before it opens its transaction, so the deletes and
 * inserts run only for a file that passed. The same attribute lists drive both the reading and the
 * insert's columns: a name added to one of them is read from the file and must also exist,
 * lower-cased, as a column.
 */
#include "d112/IncarcareAnexa12.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "platform/files/XmlDocument.h"

#include <QDomElement>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace d112 {

namespace {

// For numbers that do not run on: "B11_" with {3, 41, 42} gives B11_3, B11_41, B11_42, in the
// order given.
QStringList Numerotate(const QString& prefix, std::initializer_list<int> numere)
{
    QStringList l;
    for (int n : numere)
        l << prefix + QString::number(n);
    return l;
}

// Both ends are included: "B2_", 1, 7 gives the seven names B2_1 to B2_7. A start above the end
// gives an empty list.
QStringList Interval(const QString& prefix, int de, int pana)
{
    QStringList l;
    for (int n = de; n <= pana; ++n)
        l << prefix + QString::number(n);
    return l;
}

// The attributes of each element, as the file names them; the column is
// the name lower-cased.
const QStringList& AtributePersoana()
{
    // These lead the column lists of sections A, B and C. CitesteAnexa12 counts on that for
    // section B, where it skips this many columns to reach the figures.
    static const QStringList l{"cnpAsig", "idAsig",  "numeAsig", "prenAsig", "cnpAnt", "numeAnt",
                               "prenAnt", "dataAng", "dataSf",   "casaSn",   "asigCI", "asigSO"};
    return l;
}

// Column names, not attributes of the file: a coAsigurati element has only cnp, nume and prenume,
// and Coasigurati puts the place (sot, parinte1, parinte2) in front. A change to the names here
// must be matched there, or the values land under keys the insert does not select.
const QStringList& ColoaneCoasigurati()
{
    static const QStringList l{"sot_cnp",          "sot_nume",     "sot_prenume",   "parinte1_cnp",    "parinte1_nume",
                               "parinte1_prenume", "parinte2_cnp", "parinte2_nume", "parinte2_prenume"};
    return l;
}

const QStringList& AtributeA()
{
    // The numbering jumps from 14 to 20. An attribute outside the list, such as A_15, would be
    // passed over by Copiaza without an error.
    static const QStringList l = Interval(QStringLiteral("A_"), 1, 14) << QStringLiteral("A_20");
    return l;
}
const QStringList& AtributeB1()
{
    static const QStringList l = Interval(QStringLiteral("B1_"), 1, 10) << QStringLiteral("B1_15");
    return l;
}
const QStringList& AtributeB11()
{
    // 41 to 43 and 71 to 73 stand where a plain run would have 4 and 7, hence the explicit
    // numbers.
    static const QStringList l = Numerotate(QStringLiteral("B11_"), {1, 2, 3, 41, 42, 43, 5, 6, 71, 72, 73});
    return l;
}
const QStringList& AtributeB2()
{
    static const QStringList l = Interval(QStringLiteral("B2_"), 1, 7);
    return l;
}
const QStringList& AtributeB3()
{
    static const QStringList l = Interval(QStringLiteral("B3_"), 1, 13);
    return l;
}
const QStringList& AtributeB4()
{
    static const QStringList l = Interval(QStringLiteral("B4_"), 1, 8) << QStringLiteral("B4_14");
    return l;
}
const QStringList& AtributeC()
{
    // Fourteen names: 1 to 11, then 17 to 19.
    static const QStringList l = Interval(QStringLiteral("C_"), 1, 11)
                                 << Numerotate(QStringLiteral("C_"), {17, 18, 19});
    return l;
}
const QStringList& AtributeD()
{
    static const QStringList l = Interval(QStringLiteral("D_"), 1, 21);
    return l;
}

// Joins the lists in the order given, lower-casing each name so that it equals the key Copiaza
// stores under. The pointers stay valid because the lists are function statics.
QStringList Coloane(std::initializer_list<const QStringList*> atribute)
{
    QStringList l;
    for (const QStringList* a : atribute)
        for (const QString& n : *a)
            l << n.toLower();
    return l;
}

// The attributes the element has, each into the column of its name
// lower-cased; those it lacks leave the row as it was.
void Copiaza(const QDomElement& e, const QStringList& atribute, RandAnexa12& rand)
{
    for (const QString& a : atribute)
        if (e.hasAttribute(a))
            rand.insert(a.toLower(), e.attribute(a));
}

// At least one digit is required, so an empty text fails.
bool Cifre(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

// Judges the length and the characters only; the control digit is not computed.
bool Cnp(const QString& s) { return s.size() == 13 && Cifre(s); }

// How the messages name a person's element: its place in the file and its names.
QString NumeElement(const QDomElement& asigurat, int al)
{
    // The trim covers a person with just one of the two names; with neither, the joined text is a
    // lone blank, which trims to nothing and drops the parentheses from the message.
    const QString nume =
        (asigurat.attribute(QStringLiteral("numeAsig")) + u' ' + asigurat.attribute(QStringLiteral("prenAsig")))
            .trimmed();
    return QStringLiteral("asigurat nr. %1 din fisier%2")
        .arg(al)
        .arg(nume.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nume));
}

// A CNP attribute that reaches a table: 13 digits when given (and always
// for a required one).
void VerificaCnp(const QDomElement& e, const QString& atribut, bool obligatoriu, const QString& unde,
                 QStringList& erori)
{
    // An absent attribute is an error only when required; an absent optional one leaves its column
    // null.
    if (!e.hasAttribute(atribut)) {
        if (obligatoriu)
            erori << QStringLiteral("%1: lipseste atributul %2.").arg(unde, atribut);
        return;
    }
    const QString v = e.attribute(atribut);
    // An empty optional value passes, while an empty required one is reported as the value "". The
    // three texts go in through one arg call, so a "%1" inside the file's value is not taken for a
    // marker.
    if ((obligatoriu || !v.isEmpty()) && !Cnp(v))
        erori << QStringLiteral("%1: atributul %2 are valoarea \"%3\", care nu este un CNP (13 cifre).")
                     .arg(unde, atribut, v);
}

// The co-insured of a person: the first coAsigurati element and the two
// elements after it, whatever their names; the spouse in one place, the
// first and second parent in two (a later one of a kind overwrites).
void Coasigurati(const QDomElement& asigurat, const QString& unde, RandAnexa12& rand, QStringList& erori)
{
    QDomElement e = asigurat.firstChildElement(QStringLiteral("coAsigurati"));
    for (int i = 0; i < 3 && !e.isNull(); ++i, e = e.nextSiblingElement()) {
        // An element without tip is skipped but still uses up one of the three places, since the
        // loop counts elements and not co-insured persons.
        if (!e.hasAttribute(QStringLiteral("tip")))
            continue;
        VerificaCnp(e, QStringLiteral("cnp"), false,
                    QStringLiteral("%1, elementul %2 (al %3-lea)").arg(unde, e.tagName()).arg(i + 1), erori);
        QString loc;
        // Any tip other than "S" is a parent. The first parent's place counts as taken once its
        // cnp is filled: for S, then two parents with codes, the places are sot, parinte1,
        // parinte2.
        if (e.attribute(QStringLiteral("tip")) == QLatin1String("S"))
            loc = QStringLiteral("sot");
        else if (rand.value(QStringLiteral("parinte1_cnp")).isEmpty())
            loc = QStringLiteral("parinte1");
        else
            loc = QStringLiteral("parinte2");
        for (const char* a : {"cnp", "nume", "prenume"}) {
            const QString atribut = QString::fromLatin1(a);
            if (e.hasAttribute(atribut))
                rand.insert(loc + u'_' + atribut, e.attribute(atribut));
        }
    }
}

// Table and column names cannot be bound, so they become part of the SQL text and must come from
// the fixed lists and the schema prefix, not from the file. The values travel in the bound
// parameter.
void InsereazaRanduri(TZConnection& db, const QString& tabela, const QStringList& coloane,
                      const std::vector<RandAnexa12>& randuri)
{
    if (randuri.empty())
        return;
    // The keys must equal the column names, case included, for json_populate_recordset to match
    // them. A column the row has no key for is written as null, not as the table's default,
    // because the insert lists it explicitly.
    QJsonArray json;
    for (const RandAnexa12& r : randuri) {
        QJsonObject o;
        for (auto it = r.constBegin(); it != r.constEnd(); ++it)
            o.insert(it.key(), it.value());
        json.append(o);
    }
    // One statement a table: the rows go as one bound JSON array, in file
    // order (the ids the table gives them keep it).
    const QString lista = coloane.join(QStringLiteral(", "));
    db.ExecuteParams(QStringLiteral("insert into %1 (%2) select %2 from json_populate_recordset(null::%1, $1::json) "
                                    "with ordinality as j order by ordinality")
                         .arg(tabela, lista),
                     {QJsonDocument(json).toJson(QJsonDocument::Compact)});
}

}  // namespace

const QStringList& ColoaneAsigurata()
{
    static const QStringList l = Coloane({&AtributePersoana(), &ColoaneCoasigurati(), &AtributeA()});
    return l;
}
const QStringList& ColoaneAsiguratb()
{
    // The person and co-insured columns must stay first: CitesteAnexa12 cuts them off by count and
    // sets all that follow to "0".
    static const QStringList l = Coloane({&AtributePersoana(), &ColoaneCoasigurati(), &AtributeB1(), &AtributeB11(),
                                          &AtributeB2(), &AtributeB3(), &AtributeB4()});
    return l;
}
const QStringList& ColoaneAsiguratc()
{
    static const QStringList l = Coloane({&AtributePersoana(), &ColoaneCoasigurati(), &AtributeC()});
    return l;
}
const QStringList& ColoaneAsiguratd()
{
    // A certificate has none of the person's columns; idasig alone ties it to its row in
    // asiguratb.
    static const QStringList l = QStringList{QStringLiteral("idasig")} << Coloane({&AtributeD()});
    return l;
}

Anexa12 CitesteAnexa12(const QDomElement& radacina)
{
    Anexa12 x;
    // Only noted, like the faults below: the reading goes on, so the clerk gets the file's other
    // errors in the same message.
    if (radacina.firstChildElement(QStringLiteral("angajator")).isNull())
        x.erori << QStringLiteral("Lipseste elementul angajator: fisierul nu este o declaratie 112.");
    // Counts asigurat elements only, from 1: after an angajator element the first person is still
    // nr. 1.
    int al = 0;
    for (QDomElement p = radacina.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        if (p.tagName() != QLatin1String("asigurat"))
            continue;
        const QString unde = NumeElement(p, ++al);
        // A bad idAsig does not keep the row out of the result, so a caller must look at erori
        // before using any row.
        if (!p.hasAttribute(QStringLiteral("idAsig")))
            x.erori << QStringLiteral("%1: lipseste atributul idAsig.").arg(unde);
        else if (!Cifre(p.attribute(QStringLiteral("idAsig"))))
            x.erori << QStringLiteral("%1: atributul idAsig are valoarea \"%2\", care nu este un numar.")
                           .arg(unde, p.attribute(QStringLiteral("idAsig")));
        VerificaCnp(p, QStringLiteral("cnpAsig"), true, unde, x.erori);
        VerificaCnp(p, QStringLiteral("cnpAnt"), false, unde, x.erori);

        RandAnexa12 rand;
        // C goes before A: a person with both elements is stored in section C alone. Having either
        // one also means that the person's B and D elements are not read.
        const QDomElement c = p.firstChildElement(QStringLiteral("asiguratC"));
        const QDomElement a = p.firstChildElement(QStringLiteral("asiguratA"));
        if (!c.isNull() || !a.isNull()) {
            Copiaza(p, AtributePersoana(), rand);
            Coasigurati(p, unde, rand, x.erori);
            if (!c.isNull()) {
                Copiaza(c, AtributeC(), rand);
                x.c.push_back(rand);
            } else {
                Copiaza(a, AtributeA(), rand);
                x.a.push_back(rand);
            }
            continue;
        }
        // Section B: every figure "0" until the file says otherwise.
        for (const QString& col : ColoaneAsiguratb().mid(AtributePersoana().size() + ColoaneCoasigurati().size()))
            rand.insert(col, QStringLiteral("0"));
        // Kept in a variable because each certificate row below needs it too. A missing attribute
        // reads as empty text here, and the error noted above already stops the load.
        const QString idAsig = p.attribute(QStringLiteral("idAsig"));
        rand.insert(QStringLiteral("idasig"), idAsig);
        Copiaza(p, AtributePersoana(), rand);
        Coasigurati(p, unde, rand, x.erori);
        int certificat = 0;
        // Elements of one kind share the single row, so a second asiguratB1 overwrites the
        // attributes it has and leaves the rest. Each asiguratD instead gives a row of its own.
        for (QDomElement e = p.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString n = e.tagName();
            if (n == QLatin1String("asiguratB1")) {
                Copiaza(e, AtributeB1(), rand);
                const QDomElement b11 = e.firstChildElement(QStringLiteral("asiguratB11"));
                if (!b11.isNull())
                    Copiaza(b11, AtributeB11(), rand);
            } else if (n == QLatin1String("asiguratB4")) {
                Copiaza(e, AtributeB4(), rand);
            } else if (n == QLatin1String("asiguratB3")) {
                Copiaza(e, AtributeB3(), rand);
            } else if (n == QLatin1String("asiguratB2")) {
                Copiaza(e, AtributeB2(), rand);
            } else if (n == QLatin1String("asiguratD")) {
                VerificaCnp(e, QStringLiteral("D_8"), false,
                            QStringLiteral("%1, certificatul asiguratD nr. %2").arg(unde).arg(++certificat), x.erori);
                RandAnexa12 d;
                d.insert(QStringLiteral("idasig"), idAsig);
                Copiaza(e, AtributeD(), d);
                x.d.push_back(d);
            }
        }
        // Reached by every person without an A or C element, even one with no B element at all,
        // whose figures then all stay "0".
        x.b.push_back(rand);
    }
    return x;
}

void IncarcaAnexa12(TZConnection& db, const QString& prefix, const QString& cale)
{
    TXMLDocument doc;
    doc.LoadFromFile(cale);
    const Anexa12 x = CitesteAnexa12(doc.DocumentElement().Element());
    if (!x.erori.isEmpty()) {
        // Enough of them to find the fault; the rest counted.
        constexpr int kArata = 20;
        // With 23 errors the message shows the first 20 and then "... si inca 3 erori."
        QStringList arata = x.erori.mid(0, kArata);
        if (x.erori.size() > kArata)
            arata << QStringLiteral("... si inca %1 erori.").arg(x.erori.size() - kArata);
        throw Exception(
            QStringLiteral("Fisierul %1 nu a fost incarcat, tabelele anexei 1.2 au ramas neschimbate:\n").arg(cale)
            + arata.join(u'\n'));
    }
    // The deletes and the four inserts are committed together, so no other session sees the tables
    // emptied and not yet filled.
    TransactionGuard tranzactie(db);
    for (const char* t : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
        db.Execute(QStringLiteral("delete from %1%2").arg(prefix, QString::fromLatin1(t)));
    InsereazaRanduri(db, prefix + QStringLiteral("asigurata"), ColoaneAsigurata(), x.a);
    InsereazaRanduri(db, prefix + QStringLiteral("asiguratb"), ColoaneAsiguratb(), x.b);
    InsereazaRanduri(db, prefix + QStringLiteral("asiguratc"), ColoaneAsiguratc(), x.c);
    InsereazaRanduri(db, prefix + QStringLiteral("asiguratd"), ColoaneAsiguratd(), x.d);
    tranzactie.Commit();
}

}  // namespace d112
