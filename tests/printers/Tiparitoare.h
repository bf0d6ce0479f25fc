#pragma once
// The printers run in-process in a temporary working folder: the hand-off
// file written byte for byte, the preview caught by the modal-show seam,
// the messages by the scripted answers.
#include "components/uQuenorPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QImage>
#include <QStringList>
#include <vector>

namespace printers_test {

struct RulareTiparitor {
    int cod = -1;
    QStringList ferestre;           // the windows shown, by name
    std::vector<TQRPage> pagini;    // the pages the preview showed
    QStringList mesaje;             // the messages shown
    QString continut;               // the barcode text
};

// Runs the printer's window (TfMainVanelop or TfMainBrontiel) with the
// command line; the preview is closed as soon as it shows.
template <class Fereastra>
RulareTiparitor Ruleaza(const QStringList& argumente)
{
    RulareTiparitor r;
    Fereastra fereastra;
    fereastra.CitesteArgumentele(argumente);
    MessageScript mesaje;
    ModalHookScope hook([&r](TForm& f) {
        if (auto* p = dynamic_cast<TfQuenorPreview*>(&f); p && p->RaportCurent)
            r.pagini = p->RaportCurent->Pages();
        f.SetModalResult(mrCancel);
    });
    r.cod = fereastra.Tipareste();
    r.ferestre = hook.Shown();
    r.mesaje = mesaje.Texts();
    r.continut = fereastra.ContinutCodBare;
    return r;
}

// A hand-off file as the program writes it: Windows-1250, CR LF.
QByteArray Fisier(const QStringList& linii);

// The text of a PDF417 symbol in the picture, as bytes; empty when none is
// found.
QByteArray CitestePdf417(const QImage& imagine);

}  // namespace printers_test
