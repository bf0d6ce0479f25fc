#pragma once
// The one preview through which every report is shown: a full-screen window
// with page and zoom buttons, printing, printer setup, a calculator, and the
// export of the report's dataset to a text file, a CSV file or a workbook.
#include "platform/ui/Form.h"

#include <QString>
#include <functional>

class QToolButton;
class QWidget;
class TActionList;
class TDataSet;
class TQRPreview;
class TQuickRep;

class TfQuenorPreview : public TForm {
    Q_OBJECT
public:
    explicit TfQuenorPreview(TComponent* owner = nullptr, const QString& name = QStringLiteral("fQuenorPreview"));

    // The report shown, from Previzualizeaza until the window closes; the
    // window never owns it.
    TQuickRep* RaportCurent = nullptr;

    TQRPreview* qp;
    QWidget* Panel1;
    TActionList* al;
    QToolButton *Prima, *Anterioara, *Urmatoarea, *Ultima, *Mareste, *Miscoreaza;
    QToolButton *exportu, *calculator, *SetariImprimanta, *Tipareste, *iesi;

    // Stores the report, shows the window modally and returns when it closes.
    int Previzualizeaza(TQuickRep* raport);

    // The copy of a program that has no dataset to export: no export button
    // and no key for it.
    void FaraExport();

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    void PrimaClick();
    void AnterioaraClick();
    void UrmatoareaClick();
    void UltimaClick();
    void MaresteClick();
    void MiscoreazaClick();
    void SusExecute();
    void JosExecute();
    void StangaExecute();
    void DreaptaExecute();
    void TiparesteClick();
    void SetariImprimantaClick();
    void calculatorClick();
    void GataExecute();
    void exportuClick();

    // The calculator program: the key Calculator of app.ini (section
    // Configurari), else the first of galculator and gnome-calculator found
    // on the PATH.
    static QString ProgramCalculator();

    // Tests put their own save dialog here: it gets the file name and the
    // type (1 text, 2 CSV, 3 workbook) and says whether it was accepted.
    using SaveDialogFunction = std::function<bool(QString& fileName, int& filterIndex)>;
    static SaveDialogFunction SaveDialogHook;

private:
    QToolButton* AddButton(const QString& name, const QString& hint, const QIcon& icon, void (TfQuenorPreview::*handler)());
    bool RunSaveDialog(QString& fileName, int& filterIndex);
    void ScrollBy(bool vertical, int delta);
};

extern TfQuenorPreview* fQuenorPreview;

// Shows a report that its caller has filled (datasets open and filtered,
// captions set): prepares it, shows it full screen and modally, and returns
// when the user closes it.
int Previzualizeaza(TQuickRep* raport);

// The export of a dataset as the preview writes it: the file name with the
// extension of the type (1 ".txt", 2 ".csv", 3 ".xlsx"); the text file
// (TAB) and the CSV file (";") in Windows-1250 with CR LF; the workbook.
QString NumeFisierExport(const QString& fileName, int filterIndex);
// In a text cell each character the file cannot hold (a control character,
// one Windows-1250 lacks) is written as "?", and a text a spreadsheet would
// run as a formula ("=", "+", "-", "@" first) gets a leading apostrophe.
// Returns the cells changed so ("linia 3, coloana nume"; the header's
// columns by number).
QStringList ExportaText(TDataSet& dataSet, const QString& fileName, QChar separator);
// False when the workbook could not be written (nothing is left behind).
bool ExportaExcel(TDataSet& dataSet, const QString& fileName);
