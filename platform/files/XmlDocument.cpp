/*
 * Loads XML into a QDomDocument, hands out XmlNode handles to its elements and writes the tree
 * back as text. A load checks the size, then scans the depth with a stream reader, and only then
 * builds the tree; a refusal is thrown as an Exception. XmlNode holds a QDomElement, whose copies
 * share the same underlying node, so a change made through a handle is a change to the document.
 * Saving takes the encoding from the declaration kept in the tree, so a document loaded in another
 * code page is written back in it.
 */
#include "platform/files/XmlDocument.h"

#include "platform/core/Exceptions.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

// The encoding named in the XML declaration at the head of the bytes.
QString encodingOf(const QByteArray& head)
{
    // The pattern is anchored at the start and cannot pass a '>', so an encoding attribute further
    // down in the document is not taken for the declaration's. Latin-1 maps each byte to one
    // character, so decoding the head cannot fail.
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const auto m = re.match(QString::fromLatin1(head.left(200)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// An empty name means that nothing was declared, and XML then defaults to UTF-8.
bool isUtf8Name(const QString& enc)
{
    const QString e = enc.toUpper();
    return e.isEmpty() || e == QStringLiteral("UTF-8") || e == QStringLiteral("UTF8");
}

// Whether the document's elements go deeper than the program's documents
// ever do; read only that far, since the tree of a very deep document takes
// minutes to build. What is wrong otherwise is left for the parser to name.
bool tooDeep(QXmlStreamReader& reader)
{
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The root counts as level 1, so 256 nested elements pass and the 257th stops the scan.
        // Siblings add nothing, as each end element takes its level back.
        if (token == QXmlStreamReader::StartElement && ++depth > MaxXmlDocumentDepth)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

QString tooDeepMessage()
{
    return QStringLiteral("documentul XML are prea multe niveluri (peste %1)").arg(MaxXmlDocumentDepth);
}

QString tooLargeMessage(qint64 size)
{
    return QStringLiteral("documentul XML este prea mare (%1 octeti, cel mult %2)").arg(size).arg(MaxXmlDocumentBytes);
}

}  // namespace

XmlNode XmlNode::ChildNode(const QString& name) const
{
    // A null node yields a null node, so lookups can be chained through elements that may be
    // missing and tested once at the end.
    if (e_.isNull())
        return {};
    return XmlNode(e_.firstChildElement(name));
}

// Text and comments between the elements are skipped; a null node gives an empty list.
QList<XmlNode> XmlNode::ChildNodes() const
{
    QList<XmlNode> out;
    for (QDomElement c = e_.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << XmlNode(c);
    return out;
}

XmlNode XmlNode::AddChild(const QString& name)
{
    // A new element has to be created by the document that will hold it. It becomes the last
    // child, and the handle returned refers to the node in the tree, ready to be filled.
    QDomElement c = e_.ownerDocument().createElement(name);
    e_.appendChild(c);
    return XmlNode(c);
}

void XmlNode::RemoveChild(const XmlNode& child) { e_.removeChild(child.Element()); }

// Removes all children first, elements as well as text, so a node with sub-elements loses them.
void XmlNode::SetText(const QString& text)
{
    while (!e_.firstChild().isNull())
        e_.removeChild(e_.firstChild());
    e_.appendChild(e_.ownerDocument().createTextNode(text));
}

void TXMLDocument::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(fileName, f.errorString()));
    if (f.size() > MaxXmlDocumentBytes) {
        // Drops the tree of an earlier load, so that Active() is false after this refusal.
        doc_.clear();
        throw Exception(QStringLiteral("%1: %2").arg(fileName, tooLargeMessage(f.size())));
    }
    QByteArray bytes = f.readAll();
    fileName_ = fileName;
    const QString enc = encodingOf(bytes);
    QString errorMsg;
    int line = 0, column = 0;
    bool parsed;
    if (!isUtf8Name(enc)) {
        bool ok = false;
        // The target encoding comes first and the source second; SaveToFile passes them the other
        // way round.
        const QByteArray utf8 = ConvertBytes(bytes, QStringLiteral("UTF-8"), enc, &ok);
        if (!ok)
            throw Exception(QStringLiteral("%1: codificare necunoscuta \"%2\"").arg(fileName, enc));
        const QString text = QString::fromUtf8(utf8);
        QXmlStreamReader reader(text);
        if (tooDeep(reader)) {
            doc_.clear();
            throw Exception(QStringLiteral("%1: %2").arg(fileName, tooDeepMessage()));
        }
        // Parsed as text, not bytes: the declaration inside still names the old encoding, which
        // would otherwise be applied to the converted bytes. It stays in the tree, where
        // declaredEncoding finds it when saving.
        parsed = doc_.setContent(text, false, &errorMsg, &line, &column);
    } else {
        QXmlStreamReader reader(bytes);
        if (tooDeep(reader)) {
            doc_.clear();
            throw Exception(QStringLiteral("%1: %2").arg(fileName, tooDeepMessage()));
        }
        parsed = doc_.setContent(bytes, false, &errorMsg, &line, &column);
    }
    if (!parsed) {
        // A failed parse must not leave a partial tree behind.
        doc_.clear();
        throw Exception(QStringLiteral("%1: %2 (linia %3, coloana %4)").arg(fileName, errorMsg).arg(line).arg(column));
    }
    if (doc_.documentElement().isNull())
        throw Exception(QStringLiteral("%1: documentul nu are element radacina").arg(fileName));
}

// Leaves fileName_ as it was, so FileName() may still name a file loaded earlier. An encoding
// declared in the text plays no part in the checks here, but SaveToFile will follow it.
void TXMLDocument::LoadFromXml(const QString& xml)
{
    QString errorMsg;
    int line = 0, column = 0;
    if (xml.size() > MaxXmlDocumentBytes) {
        doc_.clear();
        throw Exception(tooLargeMessage(xml.size()));
    }
    QXmlStreamReader reader(xml);
    if (tooDeep(reader)) {
        doc_.clear();
        throw Exception(tooDeepMessage());
    }
    if (!doc_.setContent(xml, false, &errorMsg, &line, &column)) {
        doc_.clear();
        throw Exception(QStringLiteral("%1 (linia %2, coloana %3)").arg(errorMsg).arg(line).arg(column));
    }
}

// The DOM keeps the declaration as a leading processing instruction named "xml", whose data is
// only the inner part, such as version="1.0" encoding="windows-1250". Putting the markers back
// lets encodingOf read it with the same pattern.
QString TXMLDocument::declaredEncoding() const
{
    const QDomNode first = doc_.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QStringLiteral("xml"))
        return encodingOf("<?xml " + first.toProcessingInstruction().data().toLatin1() + "?>");
    return {};
}

QString TXMLDocument::SaveToXml() const { return doc_.toString(2); }

void TXMLDocument::SaveToFile(const QString& fileName) const
{
    const QString enc = declaredEncoding();
    QByteArray bytes = doc_.toString(2).toUtf8();
    if (!isUtf8Name(enc)) {
        bool ok = false;
        // The suffix is iconv's notation for replacing characters the target lacks with similar
        // ones. Converting before the file is opened means that a failure here does not touch the
        // target.
        QByteArray converted = ConvertBytes(bytes, enc + QStringLiteral("//TRANSLIT"), QStringLiteral("UTF-8"), &ok);
        if (ok)
            bytes = converted;
        else
            throw Exception(QStringLiteral("%1: textul nu poate fi scris in codificarea %2").arg(fileName, enc));
    }
    QSaveFile f(fileName);
    // The existing file is replaced only by a successful commit, after all the bytes have been
    // written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Fisierul %1 nu poate fi scris").arg(fileName));
}
