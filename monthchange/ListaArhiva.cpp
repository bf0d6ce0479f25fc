/*
 * Writes and reads the content list of a backup archive. Text() turns a filled ListaArhiva into
 * version 2 lines. CititorLista goes the other way, one line at a time, moving loc_ forward
 * through the sections and taking versions 1 and 2. CitesteListaIntreaga drives that reader over a
 * whole text and accepts version 2 alone. Writer and reader share the prefixes below, so a change
 * to one of them changes both sides and no longer matches lists already written.
 */
#include "monthchange/ListaArhiva.h"

#include "monthchange/TextDump.h"

#include <QRegularExpression>

namespace monthchange {

using namespace dump;

namespace {

// The prefixes that carry values end in a blank: Text() appends the value straight after it and
// Linie() parses from there.
const QByteArray kInceput("--kelbo continut");
const QByteArray kText("--kelbo text ");
const QByteArray kFirma("--kelbo firma ");
const QByteArray kTabela("--kelbo tabela ");
const QByteArray kSecventa("--kelbo secventa ");
const QByteArray kSfarsit("--kelbo sfarsit ");

bool Rezumat(const QByteArray& t)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(QString::fromLatin1(t)).hasMatch();
}

// A number of digits at `i`, then a blank or the end.
bool Numar(const char* p, qsizetype n, qsizetype& i, qint64& v)
{
    const qsizetype s = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    bool ok = false;
    // At most 18 digits, which fit a qint64 whatever they are; a longer run leaves ok false, and
    // so does an empty one. The blank after the number is left for the caller to skip.
    v = i - s <= 18 ? QByteArray(p + s, i - s).toLongLong(&ok) : 0;
    return ok && (i == n || p[i] == ' ');
}

}  // namespace

QByteArray NumeInLista(const QByteArray& nume) { return QuoteB(nume); }

const ListaArhiva::Tabela* ListaArhiva::CautaTabela(const QByteArray& nume) const
{
    for (const Tabela& t : tabele)
        if (t.nume == nume)
            return &t;
    return nullptr;
}

const ListaArhiva::Secventa* ListaArhiva::CautaSecventa(const QByteArray& nume) const
{
    for (const Secventa& s : secvente)
        if (s.nume == nume)
            return &s;
    return nullptr;
}

QByteArray ListaArhiva::Text() const
{
    // The version is written as 2 even when the list was read as version 1.
    QByteArray l = kInceput + " 2\n";
    l += kText + QByteArray::number(octeti) + ' ' + QByteArray::number(linii) + '\n';
    l += kFirma + firma + '\n';
    for (const Tabela& t : tabele)
        l += kTabela + NumeInLista(t.nume) + ' ' + QByteArray::number(t.randuri) + ' ' + t.rezumat + '\n';
    for (const Secventa& s : secvente)
        l += kSecventa + NumeInLista(s.nume) + ' ' + QByteArray::number(s.valoare) + (s.apelata ? " true" : " false") +
             '\n';
    l += kSfarsit + QByteArray::number(qsizetype(tabele.size())) + ' ' + QByteArray::number(qsizetype(secvente.size())) +
         '\n';
    return l;
}

QString CititorLista::Linie(const QByteArray& t)
{
    const QString gresita = QStringLiteral("nu este o linie a listei continutului");
    // Nothing may follow the closing line, not even an empty one.
    if (incheiata_)
        return gresita;
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (loc_ == Loc::Inceput) {
        if (t == kInceput)
            lista_.versiune = 1;
        else if (t == kInceput + " 2")
            lista_.versiune = 2;
        else
            return gresita;
        inceputa_ = true;
        // Version 1 has no text and company lines, so its tables come at once.
        loc_ = lista_.versiune == 1 ? Loc::Tabele : Loc::Text;
        return {};
    }
    const bool v2 = lista_.versiune == 2;
    if (loc_ == Loc::Text) {
        // "--kelbo text 1200 40" gives octeti 1200 and linii 40; i != n refuses anything after the
        // second number.
        if (!Sare(p, n, i, kText.constData()) || !Numar(p, n, i, lista_.octeti) || !Sare(p, n, i, " ") ||
            !Numar(p, n, i, lista_.linii) || i != n)
            return gresita;
        loc_ = Loc::Firma;
        return {};
    }
    if (loc_ == Loc::Firma) {
        if (!Sare(p, n, i, kFirma.constData()) || !Rezumat(t.mid(i)))
            return gresita;
        lista_.firma = t.mid(i);
        loc_ = Loc::Tabele;
        return {};
    }
    // Tables are taken only until the first sequence line, which moves loc_ on. A name listed
    // twice is refused, so CautaTabela has one answer.
    if (loc_ == Loc::Tabele && Sare(p, n, i, kTabela.constData())) {
        ListaArhiva::Tabela r;
        if (!Identificator(p, n, i, r.nume) || !Sare(p, n, i, " ") || !Numar(p, n, i, r.randuri) ||
            !Sare(p, n, i, " ") || !Rezumat(t.mid(i)) || lista_.CautaTabela(r.nume))
            return gresita;
        r.rezumat = t.mid(i);
        lista_.tabele.push_back(r);
        return {};
    }
    // Each kind of line is tried again from its first byte.
    i = 0;
    if (v2 && (loc_ == Loc::Tabele || loc_ == Loc::Secvente) && Sare(p, n, i, kSecventa.constData())) {
        ListaArhiva::Secventa s;
        if (!Identificator(p, n, i, s.nume) || !Sare(p, n, i, " ") || !Numar(p, n, i, s.valoare) ||
            !Sare(p, n, i, " ") || lista_.CautaSecventa(s.nume))
            return gresita;
        if (Sare(p, n, i, "true"))
            s.apelata = true;
        else if (!Sare(p, n, i, "false"))
            return gresita;
        // Refuses a longer word that merely begins with true or false.
        if (i != n)
            return gresita;
        lista_.secvente.push_back(s);
        loc_ = Loc::Secvente;
        return {};
    }
    i = 0;
    // The counts must equal what was collected, so a list that lost a line in the middle is
    // refused: "--kelbo sfarsit 3 2" needs 3 tables and 2 sequences. Version 1 gives the tables
    // alone.
    if (Sare(p, n, i, kSfarsit.constData())) {
        qint64 tabele = 0, secvente = 0;
        if (!Numar(p, n, i, tabele) || tabele != qint64(lista_.tabele.size()))
            return gresita;
        if (v2 && (!Sare(p, n, i, " ") || !Numar(p, n, i, secvente) || secvente != qint64(lista_.secvente.size())))
            return gresita;
        if (i != n)
            return gresita;
        incheiata_ = true;
        loc_ = Loc::Sfarsit;
        return {};
    }
    return gresita;
}

bool CitesteListaIntreaga(const QByteArray& text, ListaArhiva& lista)
{
    CititorLista c;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype j = text.indexOf('\n', i);
        // A last line without its '\n' counts as cut off.
        if (j < 0 || !c.Linie(text.mid(i, j - i)).isEmpty())
            return false;
        i = j + 1;
    }
    // Empty or unfinished text ends here; `lista` is assigned only after this check, so a refused
    // text leaves it as it was.
    if (!c.Incheiata() || c.Lista().versiune != 2)
        return false;
    lista = c.Lista();
    return true;
}

}  // namespace monthchange
