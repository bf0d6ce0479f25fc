#pragma once
// The takeover window ("Preluari" of the module hub): eighteen tiles, each
// pressed by its key (a digit on either keyboard): the takeovers from the
// DOS programs KELBO and Melsin, and the other takeovers, preset bonus
// schemes and corrections; four tiles of other editions do nothing. While
// a takeover runs the tiles and keys are disabled and Escape does not
// close the window.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

#include <functional>

class QLabel;
class QProgressBar;
class TBrowseForFolderDialog;

namespace takeover {
enum class ProgramDos;
}

class TfModulPreluari : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfModulPreluari(TComponent* owner = nullptr);

    QProgressBar* pb;
    QLabel* nume;  // the progress line of the takeovers that write one
    TBrowseForFolderDialog* bffd1;
    // What a completed takeover does after "Aplicatia trebuie repornita.":
    // ends the program. Tests put a recorder here.
    std::function<void()> LaSfarsit;

    void FormShow() override;

    // The setting of the folder of the school edition's archives (the
    // home folder at first).
    static constexpr const char* kCheieDosarArhive = "DosarArhiveScoli";

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void RuleazaPreluareDos(takeover::ProgramDos program);
    void AsazaPeLatime();

    void QuenorButton16Click();  // [F] "FF &arhiva"

    Instanta<TForm> instanta_;
};
