/*
 * Passes the window's copy choice and barcode text to the shared printing run; CitesteArgumentele
 * must come before Tipareste, or both copies are printed whatever the command line says.
 */
#include "shell/tiparitor/uMainTiparitor.h"

TfMainTiparitor::TfMainTiparitor(TComponent* owner, const QString& name) : TForm(owner, name) { SetCaption(name); }

void TfMainTiparitor::CitesteArgumentele(const QStringList& argumente)
{
    UnSingurExemplar = UnSingurExemplarDinArgumente(argumente);
}

int TfMainTiparitor::Tipareste(const DescriereDocument& descriere, TqrFormularPlata& raport,
                               TfQuenorPreview& previzualizare)
{
    return TiparesteDocumentul(descriere, raport, previzualizare, UnSingurExemplar, ContinutCodBare);
}
