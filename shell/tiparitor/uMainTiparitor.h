#pragma once
// What the main windows of the two printers share: never shown, each owns
// its report and its preview and runs the printing once.
#include "platform/ui/Form.h"
#include "shell/tiparitor/TiparireDocument.h"

#include <QStringList>

class TfMainTiparitor : public TForm {
    Q_OBJECT
public:
    TfMainTiparitor(TComponent* owner, const QString& name);

    bool UnSingurExemplar = false;
    // The barcode text of the last run.
    QString ContinutCodBare;

    void CitesteArgumentele(const QStringList& argumente);
    // Reads the hand-off file of the current folder and shows the document
    // in the preview until the clerk closes it; the program's exit status.
    virtual int Tipareste() = 0;

protected:
    int Tipareste(const DescriereDocument& descriere, TqrFormularPlata& raport, TfQuenorPreview& previzualizare);
};
