/*
 * Holds an XML declaration in a few flat arrays and writes it out as UTF-8 text. Nodes, attributes
 * and value bytes refer to one another by index, with -1 for none, so the arrays can grow and move
 * without breaking a link; ElementD112 is a light handle made of the document and a node index. A
 * tree starts from CitesteSablon or FaRadacina, grows through adaugaCopil, setAttribute and
 * AdaugaText, and leaves through Text. Removing or replacing frees no space: the old node or bytes
 * stay in the arrays, out of reach of the writer.
 */
#include "d112/DocumentD112.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ComposedText.h"

#include <QStringEncoder>
#include <QXmlStreamReader>
#include <cstdio>

namespace d112 {

// ---- the element ----------------------------------------------------------------

QString ElementD112::tagName() const { return isNull() ? QString() : d_->nume_[size_t(d_->noduri_[size_t(i_)].nume)]; }

// Gives the attribute's index in atribute_, or -1. The name is turned into its number first, so
// the walk along the element's chain compares integers, and a name the document has not met needs
// no walk at all.
int ElementD112::Atribut(const QString& nume) const
{
    if (isNull())
        return -1;
    const int n = d_->NumeExistent(nume);
    if (n < 0)
        return -1;
    for (int a = d_->noduri_[size_t(i_)].primulAtribut; a >= 0; a = d_->atribute_[size_t(a)].urmator)
        if (d_->atribute_[size_t(a)].nume == quint16(n))
            return a;
    return -1;
}

void ElementD112::setAttribute(const QString& nume, QStringView valoare)
{
    if (isNull())
        return;
    int lungime = 0;
    // The bytes and the name number are obtained before the element is touched, so if either
    // throws, the attribute keeps its old value. Replacing a value adds new bytes and leaves the
    // old ones unused in valori_.
    const qsizetype inceput = d_->Valoare(valoare, lungime);
    const quint16 n = quint16(d_->Nume(nume));
    // A changed value must be judged again by JudecaAtribute.
    d_->noduri_[size_t(i_)].judecat = false;
    int a = d_->noduri_[size_t(i_)].primulAtribut;
    while (a >= 0 && d_->atribute_[size_t(a)].nume != n)
        a = d_->atribute_[size_t(a)].urmator;
    // A new attribute goes to the end of the chain, while an existing one keeps its place, so
    // attributes are written in the order they were first set.
    if (a < 0) {
        a = int(d_->atribute_.size());
        DocumentD112::Atribut nou;
        nou.nume = n;
        d_->atribute_.push_back(nou);
        DocumentD112::Nod& n = d_->noduri_[size_t(i_)];
        if (n.ultimulAtribut < 0)
            n.primulAtribut = a;
        else
            d_->atribute_[size_t(n.ultimulAtribut)].urmator = a;
        n.ultimulAtribut = a;
    }
    // The narrowing loses nothing: Valoare throws when a length passes 65535 or the buffer passes
    // what 32 bits can index.
    d_->atribute_[size_t(a)].inceput = quint32(inceput);
    d_->atribute_[size_t(a)].lungime = quint16(lungime);
}

void ElementD112::setAttribute(const QString& nume, long long valoare)
{
    char16_t cifre[24];
    int i = 24;
    // Negated as unsigned, because the smallest long long has no positive counterpart in its own
    // type. The digits then fill the buffer from its end: -45 puts '5' at 23, '4' at 22 and '-' at
    // 21, and the view takes those 3 characters. The do-while makes 0 come out as "0".
    unsigned long long v = valoare < 0 ? 0ULL - static_cast<unsigned long long>(valoare) : valoare;
    do {
        cifre[--i] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (valoare < 0)
        cifre[--i] = u'-';
    setAttribute(nume, QStringView(cifre + i, 24 - i));
}

// The default stands in only for an absent attribute; one that is present and empty gives an empty
// text.
QString ElementD112::attribute(const QString& nume, const QString& implicit) const
{
    const int a = Atribut(nume);
    if (a < 0)
        return implicit;
    const DocumentD112::Atribut& x = d_->atribute_[size_t(a)];
    return QString::fromUtf8(d_->valori_.data() + x.inceput, x.lungime);
}

// Gives the bytes in place, without a copy. The view points into valori_, which may move when a
// value is added, so use it before the next write to the document.
QByteArrayView ElementD112::Octeti(const QString& nume) const
{
    const int a = Atribut(nume);
    if (a < 0)
        return {};
    const DocumentD112::Atribut& x = d_->atribute_[size_t(a)];
    return QByteArrayView(d_->valori_.data() + x.inceput, x.lungime);
}

bool ElementD112::hasAttribute(const QString& nume) const { return Atribut(nume) >= 0; }

ElementD112 ElementD112::ElementDeLa(int nod, const QString& nume) const
{
    const int n = nume.isEmpty() ? -1 : d_->NumeExistent(nume);
    // An unknown name has to stop here: further down n = -1 means that any element matches, so
    // without this test a search for a name not in the document would return the first element it
    // met.
    if (!nume.isEmpty() && n < 0)
        return {};
    for (int c = nod; c >= 0; c = d_->noduri_[size_t(c)].urmator) {
        const DocumentD112::Nod& x = d_->noduri_[size_t(c)];
        if (x.fel == DocumentD112::Fel::Element && (n < 0 || x.nume == n))
            return ElementD112(d_, c);
    }
    return {};
}

ElementD112 ElementD112::firstChildElement(const QString& nume) const
{
    return isNull() ? ElementD112() : ElementDeLa(d_->noduri_[size_t(i_)].primul, nume);
}

ElementD112 ElementD112::nextSiblingElement(const QString& nume) const
{
    return isNull() ? ElementD112() : ElementDeLa(d_->noduri_[size_t(i_)].urmator, nume);
}

ElementD112 ElementD112::adaugaCopil(const QString& nume) const
{
    if (isNull())
        return {};
    const int nou = d_->NodNou(DocumentD112::Fel::Element, i_);
    d_->noduri_[size_t(nou)].nume = d_->Nume(nume);
    return ElementD112(d_, nou);
}

// Unlinks the child from its siblings and parent; the node stays in noduri_, so the other indices
// do not shift and handles to it can still read its attributes. An element that is not a child of
// this one is left alone.
void ElementD112::removeChild(const ElementD112& copil) const
{
    if (isNull() || copil.d_ != d_ || d_->noduri_[size_t(copil.i_)].parinte != i_)
        return;
    DocumentD112::Nod& c = d_->noduri_[size_t(copil.i_)];
    DocumentD112::Nod& p = d_->noduri_[size_t(i_)];
    if (c.anterior >= 0)
        d_->noduri_[size_t(c.anterior)].urmator = c.urmator;
    else
        p.primul = c.urmator;
    if (c.urmator >= 0)
        d_->noduri_[size_t(c.urmator)].anterior = c.anterior;
    else
        p.ultimul = c.anterior;
    // With its links cleared, a second removal does nothing and nextSiblingElement on the removed
    // child finds nothing. A loop that removes children must fetch the next one first.
    c.parinte = c.anterior = c.urmator = -1;
}

ElementD112 ElementD112::parentElement() const
{
    if (isNull())
        return {};
    const int p = d_->noduri_[size_t(i_)].parinte;
    return p < 0 ? ElementD112() : ElementD112(d_, p);
}

// ---- the document ---------------------------------------------------------------

int DocumentD112::CautaNume(const QString& nume, bool adauga)
{
    // A literal's text stays where it is for the program's life; the name
    // found at its address is still compared, so a text that was let go and
    // whose place was taken by another is never mistaken for it.
    const bool literal = !nume.data_ptr().isMutable();
    // Text without an allocated header, as QStringLiteral makes it, is looked up by address, which
    // spares hashing the same name for each element that uses it.
    if (literal) {
        const auto gasit = numeDupaAdresa_.find(nume.constData());
        if (gasit != numeDupaAdresa_.end() && nume_[size_t(gasit->second)] == nume)
            return gasit->second;
    }
    int n = numeDupaText_.value(nume, -1);
    if (n < 0) {
        if (!adauga)
            return -1;
        // The number is the name's position in nume_ and numeUtf8_, so the two must grow together.
        // The limit is tested before either grows: numbers 0 to 65535 fit the 16 bits an attribute
        // keeps.
        n = int(nume_.size());
        if (n > 0xFFFF)
            throw Exception(QStringLiteral("Declaratia are mai mult de 65536 de nume de elemente si atribute."));
        nume_.push_back(nume);
        numeUtf8_.push_back(nume.toStdString());
        numeDupaText_.insert(nume, n);
    }
    if (literal)
        numeDupaAdresa_[nume.constData()] = n;
    return n;
}

int DocumentD112::NodNou(Fel fel, int parinte)
{
    // This is the index the node will have once pushed, so its neighbours can be linked to it
    // beforehand.
    const int i = int(noduri_.size());
    Nod n;
    n.fel = fel;
    n.parinte = parinte;
    if (parinte >= 0) {
        Nod& p = noduri_[size_t(parinte)];
        n.anterior = p.ultimul;
        if (p.ultimul >= 0)
            noduri_[size_t(p.ultimul)].urmator = i;
        else
            p.primul = i;
        p.ultimul = i;
    }
    // Pushed last, because p refers into noduri_ and growth may move the array.
    noduri_.push_back(n);
    return i;
}

// Appends the text as UTF-8 to valori_ and returns its offset; lungime counts bytes, not
// characters. An offset is returned because a pointer would not survive the buffer's growth.
qsizetype DocumentD112::Valoare(QStringView text, int& lungime)
{
    const qsizetype inceput = qsizetype(valori_.size());
    qsizetype i = 0;
    // Most values are digits and ASCII names, copied as they are.
    while (i < text.size() && text[i].unicode() < 0x80)
        ++i;
    if (i == text.size()) {
        valori_.resize(valori_.size() + size_t(i));
        char* p = valori_.data() + inceput;
        for (qsizetype j = 0; j < i; ++j)
            p[j] = char(text[j].unicode());
    } else {
        // One form of every letter: a letter typed as its base and a mark
        // is held as the composed letter.
        const QString compus = ComposedText(text.toString());
        // Three bytes for each UTF-16 unit is the most UTF-8 can need, since a surrogate pair
        // takes four for its two units. The buffer is then cut to what was written: "Iași" gets
        // room for 12 bytes and keeps 5.
        valori_.resize(valori_.size() + size_t(compus.size()) * 3);
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* sfarsit = utf8.appendToBuffer(valori_.data() + inceput, compus);
        valori_.resize(size_t(sfarsit - valori_.data()));
    }
    lungime = int(qsizetype(valori_.size()) - inceput);
    // What the compact attribute can hold; a declaration's values are short.
    if (lungime > 0xFFFF || qsizetype(valori_.size()) > qsizetype(0xFFFFFFFFu))
        throw Exception(QStringLiteral("Declaratia este prea mare pentru a fi scrisa (o valoare peste 65535 de octeti sau toate peste 4 GB)."));
    return inceput;
}

// Makes the new element the root that Text writes. A second call starts another tree, and the
// nodes of the first are no longer written.
ElementD112 DocumentD112::FaRadacina(const QString& nume)
{
    radacina_ = NodNou(Fel::Element, -1);
    noduri_[size_t(radacina_)].nume = Nume(nume);
    return ElementD112(this, radacina_);
}

void DocumentD112::AdaugaText(const ElementD112& parinte, QStringView text, bool comentariu)
{
    const int n = NodNou(comentariu ? Fel::Comentariu : Fel::Text, parinte.i_);
    // Valoare sets the length directly in the node; that reference holds because Valoare grows
    // valori_ and not noduri_.
    noduri_[size_t(n)].inceput = Valoare(text, noduri_[size_t(n)].lungime);
}

// Whatever the document held is dropped first, so earlier handles must not be used again. On
// failure the result is false and the message, line and column are written through the pointers,
// which must therefore be valid; the part of the tree read so far remains.
bool DocumentD112::CitesteSablon(const QByteArray& xml, QString* mesaj, int* linia, int* coloana)
{
    *this = DocumentD112();
    QXmlStreamReader r(xml);
    // The template's namespace declarations are attributes like any other,
    // written back as they stand.
    r.setNamespaceProcessing(false);
    // The open element that receives what is read next, or -1 outside the root.
    int curent = -1;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (curent < 0 && radacina_ >= 0)
                break;
            ElementD112 e = curent < 0 ? FaRadacina(r.qualifiedName().toString())
                                       : ElementD112(this, curent).adaugaCopil(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value());
            curent = e.i_;
            break;
        }
        case QXmlStreamReader::EndElement:
            curent = noduri_[size_t(curent)].parinte;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
            // Blank text between elements is dropped because Scrie makes its own indentation.
            // Comments outside the root have no parent and are dropped too. A CDATA section
            // arrives as characters and is later written escaped.
            if (curent >= 0 && !r.isWhitespace())
                AdaugaText(ElementD112(this, curent), r.text(), r.isComment());
            break;
        default:
            break;
        }
    }
    if (r.hasError() || radacina_ < 0) {
        *mesaj = r.hasError() ? r.errorString() : QStringLiteral("nu are niciun element");
        *linia = int(r.lineNumber());
        *coloana = int(r.columnNumber());
        return false;
    }
    return true;
}

namespace {

// Escaped as the declaration's readers expect: '<', '&', '"' (in
// attributes), '>' after "]]", the line ends and tabs of attributes, the
// carriage returns of texts. UTF-8 bytes: the marks are all ASCII. The
// other control characters XML 1.0 does not take even as references: a
// value holding one is never written (the generator names it first).
void Escapat(std::string& iesire, const char* text, int lungime, bool atribut)
{
    // Start of the stretch not yet copied. Plain bytes are appended in runs: for "a<b" the mark at
    // 1 sends out "a" and "&lt;" and moves the start to 2, and the append after the loop adds "b".
    int inceput = 0;
    for (int i = 0; i < lungime; ++i) {
        // Compared as unsigned below, so the bytes of letters outside ASCII, 0x80 and up, pass as
        // plain ones.
        const char c = text[i];
        // Digits and letters, nearly every byte of a declaration, at once.
        if (static_cast<unsigned char>(c) > '>' || (c >= '0' && c <= '9'))
            continue;
        const char* inlocuit = nullptr;
        char numeric[8];
        if (c == '<')
            inlocuit = "&lt;";
        else if (c == '&')
            inlocuit = "&amp;";
        else if (c == '"' && atribut)
            inlocuit = "&quot;";
        else if (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']')
            inlocuit = "&gt;";
        else if ((atribut && (c == '\n' || c == '\r' || c == '\t')) || (!atribut && c == '\r')) {
            // An XML reader turns a raw tab or line end in an attribute into a space, and a raw
            // carriage return in a text into a line feed; as references they come back unchanged.
            // The longest, "&#xd;", fits the buffer with its end mark.
            std::snprintf(numeric, sizeof numeric, "&#x%x;", unsigned(c));
            inlocuit = numeric;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
            throw Exception(QStringLiteral("Declaratia nu poate fi scrisa: valoarea \"%1\" contine un caracter de "
                                           "control.")
                                .arg(QString::fromUtf8(text, lungime).simplified()));
        if (!inlocuit)
            continue;
        iesire.append(text + inceput, size_t(i - inceput));
        iesire.append(inlocuit);
        inceput = i + 1;
    }
    iesire.append(text + inceput, size_t(lungime - inceput));
}

}  // namespace

namespace {

// One space for each level, taken in blocks of 32: a depth of 40 appends 32 and then 8.
void Indent(std::string& iesire, int adancime)
{
    static const char spatii[] = "                                ";
    for (; adancime > 32; adancime -= 32)
        iesire.append(spatii, 32);
    iesire.append(spatii, size_t(adancime));
}

}  // namespace

void DocumentD112::Scrie(std::string& iesire, int i, int adancime) const
{
    const Nod& n = noduri_[size_t(i)];
    // Spaces or line breaks next to a text would become part of it, so indents and line ends are
    // left out on the side where a text stands: an element holding just "x" comes out as <a>x</a>
    // on one line. An index of -1 counts as no text.
    const auto text = [this](int j) { return j >= 0 && noduri_[size_t(j)].fel == Fel::Text; };
    switch (n.fel) {
    case Fel::Text:
        Escapat(iesire, valori_.data() + n.inceput, n.lungime, false);
        return;
    case Fel::Comentariu:
        // On a line of its own, like an element; never ending in "--->".
        if (!text(n.anterior))
            Indent(iesire, adancime);
        // The content goes out unescaped, since XML does not read references inside a comment.
        iesire.append("<!--");
        iesire.append(valori_.data() + n.inceput, size_t(n.lungime));
        iesire.append(n.lungime > 0 && valori_[size_t(n.inceput + n.lungime - 1)] == '-' ? " -->" : "-->");
        if (!text(n.urmator))
            iesire += '\n';
        return;
    case Fel::Element:
        break;
    }
    const std::string& nume = numeUtf8_[size_t(n.nume)];
    if (!text(n.anterior))
        Indent(iesire, adancime);
    iesire += '<';
    iesire += nume;
    for (int a = n.primulAtribut; a >= 0; a = atribute_[size_t(a)].urmator) {
        const Atribut& x = atribute_[size_t(a)];
        iesire += ' ';
        iesire += numeUtf8_[x.nume];
        iesire += "=\"";
        Escapat(iesire, valori_.data() + x.inceput, x.lungime, true);
        iesire += '"';
    }
    if (n.primul < 0) {
        iesire += "/>";
    } else {
        iesire += text(n.primul) ? ">" : ">\n";
        for (int c = n.primul; c >= 0; c = noduri_[size_t(c)].urmator)
            Scrie(iesire, c, adancime + 1);
        if (!text(n.ultimul))
            Indent(iesire, adancime);
        iesire += "</";
        iesire += nume;
        iesire += '>';
    }
    if (!text(n.urmator))
        iesire += '\n';
}

std::string DocumentD112::Text() const
{
    std::string iesire;
    // About what the values take, and the names, marks and indents around them.
    iesire.reserve(valori_.size() + atribute_.size() * 12 + noduri_.size() * 40 + 64);
    // Without a root the result is this line alone.
    iesire = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (radacina_ >= 0)
        Scrie(iesire, radacina_, 0);
    return iesire;
}

// Shows the attributes of the element and of the elements under it to judeca. The judge gets views
// and references into the arrays, so it must not add nodes, attributes or values while the walk
// runs.
void DocumentD112::JudecaAtribute(const ElementD112& element,
                                  const std::function<bool(const AtributVazut&)>& judeca) const
{
    if (element.isNull() || element.d_ != this)
        return;
    const Nod& n = noduri_[size_t(element.i_)];
    // An element whose attributes all passed is not shown again until setAttribute changes it; one
    // that failed is judged at each call, so its errors are reported again. The flag does not
    // record which judge passed it, so another judge would not see that element.
    if (!n.judecat) {
        bool bun = true;
        for (int a = n.primulAtribut; a >= 0; a = atribute_[size_t(a)].urmator) {
            const Atribut& x = atribute_[size_t(a)];
            // The call stands before "&& bun" so that the attributes after a failed one are still
            // judged.
            bun = judeca({element, n.nume, x.nume, QByteArrayView(valori_.data() + x.inceput, x.lungime)}) && bun;
        }
        n.judecat = bun;
    }
    // The children are visited even when this element was skipped, as its flag speaks for its own
    // attributes alone.
    for (int c = n.primul; c >= 0; c = noduri_[size_t(c)].urmator)
        if (noduri_[size_t(c)].fel == Fel::Element)
            JudecaAtribute(ElementD112(const_cast<DocumentD112*>(this), c), judeca);
}

// Sets aside room and no more: the counts are not limits, and a low guess just means the arrays
// grow later. The last one is in UTF-8 bytes of values.
void DocumentD112::Rezerva(qsizetype elemente, qsizetype atribute, qsizetype octeti)
{
    noduri_.reserve(size_t(elemente));
    atribute_.reserve(size_t(atribute));
    valori_.reserve(size_t(octeti));
}

}  // namespace d112
