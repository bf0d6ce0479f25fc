#pragma once
// The receipt printer: builds the lines of a cash receipt from formulas over
// the read-only queries of a data module and hands them to an outside
// program named in the receipt description, either as a receipt file or
// one line at a time on its command line. It prints nothing itself.
//
// The description: a root; receipt elements under it (the first with
// implicit="true" is used) with fisier_bon (the receipt file's name; blank:
// one call per line), fisier_apelat (the program, by absolute path) and
// parametrii (its arguments: "%f" stands for the receipt file, "%p" for one
// line); line elements under that with formula (as the payslip printer's,
// uFacturieru.h) and repetitiv (once per row of the data sources).
//
// The program runs in the temporary folder, with its arguments as a list
// (no shell), and its exit status is checked.
#include "platform/core/Component.h"

#include <QString>
#include <QStringList>
#include <functional>

// The writer of a receipt file: an outside program reads it, so the
// program's writer of such files judges every line first (no line break,
// tab or control character, nothing the code page lacks) and writes the
// file whole or not at all, raising with the lines it refuses. The program
// sets it when it starts; without it no receipt file is written.
using ScriereBon = std::function<void(const QString& cale, const QStringList& linii)>;
ScriereBon& ScriitorBon();

class TCasieru : public TComponent {
public:
    explicit TCasieru(TComponent* owner = nullptr, const QString& name = QString());
    ~TCasieru() override;

    // Path of the receipt description.
    QString XMLDataFile;
    // The module whose read-only queries supply the data.
    TComponent* DataModule = nullptr;

    // Builds and hands over one receipt. True when every line was handed
    // over and the program ended well; otherwise the user has been told why.
    bool Print();

    // The receipt's lines of the last Print, in the order they were made.
    const QStringList& Lines() const { return lines_; }

    // Checks of a running program, 100 ms apart, before it is given up on
    // (about five minutes).
    int WaitPauses = 3001;

private:
    QStringList lines_;
};
