#pragma once
// The window that edits the positions of the texts of an XML page
// description (the layout of TTiparitoru): for every child of the root it
// lists the text's name (nume, "text" when missing) with an edit of its
// pozitiex and one of its pozitiey, and saves the document when closed.
//
// The opener sets XMLDataFile, shows the window modally and frees it.
#include "platform/files/XmlDocument.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class TfCulegereRanduri;

// A masked edit bound to one attribute of one XML element: it shows the
// attribute's value and writes its text back into it when left (creating
// the attribute when missing). Enter and Down move to the next control, Up
// to the previous one, Escape asks whether to leave the window.
class xmlEdit : public QLineEdit {
    Q_OBJECT
public:
    xmlEdit(QWidget* owner, const XmlNode& element, TfCulegereRanduri* window, const QString& attribute);

    XmlNode Element() const { return element_; }
    QString Attribute() const { return attribute_; }
    // Raised after the text was written on leaving.
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    XmlNode element_;
    QPointer<TfCulegereRanduri> window_;
    QString attribute_;
};

class TfCulegereRanduri : public TForm {
    Q_OBJECT
public:
    explicit TfCulegereRanduri(TComponent* owner = nullptr);
    ~TfCulegereRanduri() override;

    // The document to edit.
    QString XMLDataFile;

    QScrollArea* sb = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    // What the last showing listed, row by row.
    const QList<QLabel*>& Labels() const { return labels_; }
    const QList<xmlEdit*>& Edits() const { return edits_; }
    // The document as loaded (and changed by the edits).
    TXMLDocument& Document() { return document_; }

    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;

private:
    bool Save();
    void CommitFocused();

    QWidget* rows_ = nullptr;  // the scroll box's inside
    TXMLDocument document_;
    bool loaded_ = false;
    bool saved_ = false;
    QList<QLabel*> labels_;
    QList<xmlEdit*> edits_;
};
