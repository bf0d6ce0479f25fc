#pragma once
// The declaration as the generator builds it: a tree of elements whose
// attributes keep the order they were set in, held in a few flat arrays (the
// values as UTF-8 in one buffer), and written as UTF-8 text straight from
// them. A company of tens of thousands of insured persons makes millions of
// attributes; a general XML document spends an allocation or more on each.
// The element handle reads and changes the tree with the names a QDomElement
// has, so the section rules are written once for both.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace d112 {

class DocumentD112;

// An element of a DocumentD112 (a null handle when not found: it reads as
// empty and takes no change); valid while its document lives and is not
// moved.
class ElementD112 {
public:
    ElementD112() = default;
    bool isNull() const { return d_ == nullptr; }
    QString tagName() const;
    // Set again, an attribute keeps its place and takes the new value.
    void setAttribute(const QString& nume, QStringView valoare);
    void setAttribute(const QString& nume, const QString& valoare) { setAttribute(nume, QStringView(valoare)); }
    // The digits of a whole number, without a text made first.
    void setAttribute(const QString& nume, long long valoare);
    QString attribute(const QString& nume, const QString& implicit = QString()) const;
    // The attribute's UTF-8 as it is held (empty when missing).
    QByteArrayView Octeti(const QString& nume) const;
    bool hasAttribute(const QString& nume) const;
    // The first child element (of that name, when one is given).
    ElementD112 firstChildElement(const QString& nume = QString()) const;
    // The next element of the same parent (of that name, when one is given).
    ElementD112 nextSiblingElement(const QString& nume = QString()) const;
    // A new element of that name, the last child of this one.
    ElementD112 adaugaCopil(const QString& nume) const;
    void removeChild(const ElementD112& copil) const;
    // The element this one is a child of (null for the root).
    ElementD112 parentElement() const;
    bool operator==(const ElementD112& alt) const { return d_ == alt.d_ && i_ == alt.i_; }

private:
    friend class DocumentD112;
    ElementD112(DocumentD112* d, int i) : d_(d), i_(i) {}
    int Atribut(const QString& nume) const;
    // The first element from node `nod` on among its siblings (of that name).
    ElementD112 ElementDeLa(int nod, const QString& nume) const;
    DocumentD112* d_ = nullptr;
    int i_ = -1;
};

class DocumentD112 {
public:
    // The root element named so; a document has one.
    ElementD112 FaRadacina(const QString& nume);
    ElementD112 documentElement() { return radacina_ < 0 ? ElementD112() : ElementD112(this, radacina_); }
    // The root to read (a handle changes nothing unless asked to).
    ElementD112 documentElement() const { return const_cast<DocumentD112*>(this)->documentElement(); }
    // A text (or a comment) after the element's last child.
    void AdaugaText(const ElementD112& parinte, QStringView text, bool comentariu = false);
    // The document read from a template's XML text (elements, attributes
    // in their order, texts, comments); false with the reader's message and
    // place when the text is not XML or has no root element.
    bool CitesteSablon(const QByteArray& xml, QString* mesaj, int* linia, int* coloana);
    // The declaration's bytes: the XML declaration (UTF-8), then the
    // elements one to a line, each indented by one space a level, empty ones
    // closed at once, texts and attributes escaped.
    std::string Text() const;
    // Room made at once for about so many elements, attributes and bytes of
    // values (a large declaration, whose size is known from its rows).
    void Rezerva(qsizetype elemente, qsizetype atribute, qsizetype octeti);
    // An attribute as a walk of the document meets it: its element, the
    // numbers of the element's name and of its own (NumeDupaNumar gives
    // their text), its value as held (UTF-8).
    struct AtributVazut {
        ElementD112 element;
        int numeElement = -1, nume = -1;
        QByteArrayView valoare;
    };
    // Every attribute of the elements at or under `element` that is not
    // judged yet, in document order; `judeca` says whether it fits. An
    // element all of whose attributes fit counts as judged until one of
    // them is set again: a value is judged once, where it is made.
    void JudecaAtribute(const ElementD112& element, const std::function<bool(const AtributVazut&)>& judeca) const;
    const QString& NumeDupaNumar(int nume) const { return nume_[size_t(nume)]; }

private:
    friend class ElementD112;
    enum class Fel : unsigned char { Element, Text, Comentariu };
    struct Nod {
        Fel fel = Fel::Element;
        int nume = -1;  // into nume_ (elements)
        int parinte = -1, primul = -1, ultimul = -1, anterior = -1, urmator = -1;
        int primulAtribut = -1, ultimulAtribut = -1;
        qsizetype inceput = 0;  // a text's or comment's UTF-8 in valori_
        int lungime = 0;
        // Every attribute judged as it stands (JudecaAtribute): what the
        // document knows of its values, not a part of them.
        mutable bool judecat = false;
    };
    // Small, for there are millions of them.
    struct Atribut {
        quint32 inceput = 0;  // the value's UTF-8 in valori_
        qint32 urmator = -1;
        quint16 nume = 0;
        quint16 lungime = 0;
    };
    // The number of an element's or attribute's name; -1 when unknown and
    // not to be added.
    int Nume(const QString& nume) { return CautaNume(nume, true); }
    int NumeExistent(const QString& nume) const { return const_cast<DocumentD112*>(this)->CautaNume(nume, false); }
    int CautaNume(const QString& nume, bool adauga);
    int NodNou(Fel fel, int parinte);
    // Appends the text as UTF-8 to valori_; its start.
    qsizetype Valoare(QStringView text, int& lungime);
    void Scrie(std::string& iesire, int nod, int adancime) const;

    std::vector<Nod> noduri_;
    std::vector<Atribut> atribute_;
    std::string valori_;
    std::vector<QString> nume_;
    std::vector<std::string> numeUtf8_;
    QHash<QString, int> numeDupaText_;
    // The names are mostly literals: found again by where their text lies.
    std::unordered_map<const QChar*, int> numeDupaAdresa_;
    int radacina_ = -1;
};

}  // namespace d112
