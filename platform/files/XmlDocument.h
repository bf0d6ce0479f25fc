#pragma once
// XML documents as the program uses them: one tree loaded from a file,
// read and changed by element name, and saved back.
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(const QDomElement& e) : e_(e) {}

    bool IsNull() const { return e_.isNull(); }
    explicit operator bool() const { return !e_.isNull(); }
    QString NodeName() const { return e_.tagName(); }

    // The first child element of that name; a null node when there is none.
    XmlNode ChildNode(const QString& name) const;
    // The child elements, in document order.
    QList<XmlNode> ChildNodes() const;
    XmlNode AddChild(const QString& name);
    void RemoveChild(const XmlNode& child);

    bool HasAttribute(const QString& name) const { return e_.hasAttribute(name); }
    // The attribute's text; empty when it is missing.
    QString Attribute(const QString& name) const { return e_.attribute(name); }
    void SetAttribute(const QString& name, const QString& value) { e_.setAttribute(name, value); }
    void SetAttribute(const QString& name, int value) { e_.setAttribute(name, QString::number(value)); }

    // The text content of the element and everything below it.
    QString Text() const { return e_.text(); }
    void SetText(const QString& text);

    QDomElement Element() const { return e_; }

private:
    QDomElement e_;
};

// The largest and deepest document the program reads: its settings, upgrades
// and declarations are far below both. A file beyond them is refused before
// it is parsed, which would take minutes or the whole memory.
inline constexpr qint64 MaxXmlDocumentBytes = 64LL * 1024 * 1024;
inline constexpr int MaxXmlDocumentDepth = 256;

class TXMLDocument {
public:
    TXMLDocument() = default;

    // Throws an Exception with the parser's message, line and column, or
    // the reason the file cannot be read.
    void LoadFromFile(const QString& fileName);
    void LoadFromXml(const QString& xml);
    // Writes in the encoding the document declares (UTF-8 when none).
    void SaveToFile(const QString& fileName) const;
    QString SaveToXml() const;

    bool Active() const { return !doc_.documentElement().isNull(); }
    XmlNode DocumentElement() const { return XmlNode(doc_.documentElement()); }
    QDomDocument& Dom() { return doc_; }
    QString FileName() const { return fileName_; }

private:
    QString declaredEncoding() const;
    QDomDocument doc_;
    QString fileName_;
};
