#pragma once
// The A4 page of a treasury payment document, as both printers lay it out:
// copy 1 in the framed title band, the line between the copies in the
// detail band, copy 2 laid out exactly like copy 1 in the summary band.
// Each printer's report declares the elements of one copy as a table; the
// report places them on both copies, each under its own name.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <QVector>

class TQRImage;
class TQRLabel;
class TQRShape;

// One element of a copy, in millimetres from the copy's top-left corner;
// every text in Times New Roman.
struct ElementFormular {
    enum Fel {
        Text,            // a fixed caption
        Caseta,          // a framed box with a value centred on it
        LinieOrizontala,
        LinieVerticala,
        Cerc,
        Patrat,          // an empty framed box
        Imagine,         // the barcode picture, fitted to the box and centred
    };
    Fel fel = Text;
    QString text;
    double left = 0, top = 0, width = 0, height = 0;
    double marime = 8;  // points
    bool aldin = true;  // captions are bold unless said
    // The names on copy 1 and copy 2 (the value label of a box); empty for
    // the elements the system leaves unnamed.
    QString nume1, nume2;
    QString familie = QStringLiteral("Times New Roman");
    bool tiparit = true;  // false: in the layout, never printed
};

// The elements as the layout tables write them.
ElementFormular TextFormular(const QString& text, double left, double top, double marime = 8, bool aldin = true);
ElementFormular CasetaFormular(const QString& nume1, const QString& nume2, double left, double top, double width,
                               double height, double marime);
// A line (its length across or down), a circle, an empty box or a picture.
ElementFormular FormaFormular(ElementFormular::Fel fel, double left, double top, double width, double height = 0);

class TqrFormularPlata : public TQuickRep {
public:
    TqrFormularPlata(TComponent* owner, const QString& name);

    TQRBand* QRBand1;  // copy 1
    TQRBand* QRBand2;  // the line between the copies
    TQRBand* QRBand3;  // copy 2

    // Places the elements on both copies (copy 2 under the second names).
    void AdaugaElemente(const QVector<ElementFormular>& elemente);

    // The value of a box, by the name of its label on either copy: centred
    // on its box across and down. A value wider than a box of one line
    // grows around its middle; a box of two lines or more breaks it at
    // blanks.
    void SeteazaValoare(const QString& numeEticheta, const QString& valoare);
    QString Valoare(const QString& numeEticheta) const;

    // A fixed caption given at run time (the counters).
    void SeteazaText(const QString& numeEticheta, const QString& text);

    // The picture of a copy, fitted to its box and centred there.
    void SeteazaImagine(const QString& numeImagine, const QImage& imagine);

    // Copy 2 is printed unless one copy is asked for.
    void UnSingurExemplar(bool unul) { QRBand3->Enabled = !unul; }

    // Width to height of the barcode's box.
    static double RaportCodBare();

private:
    struct Caseta {
        TQRShape* cadru = nullptr;
        TQRLabel* valoare = nullptr;
    };
    void AdaugaPeCopie(TQRBand* banda, const ElementFormular& e, const QString& nume);

    QHash<QString, Caseta> casete_;
    QHash<QString, TQRLabel*> texte_;
    QHash<QString, TQRImage*> imagini_;
};

// The elements both documents share, in the places of the payment slip.
const QVector<ElementFormular>& ElementeComuneFormular();
