#pragma once
// What the declaration screens share: the borderless panel with its title
// strip and closing button, Enter to the next control and Escape to close,
// the month's employer row kept in edit while the screen shows (the amounts
// typed go into it), and the calculation run with the please-wait window
// before every print and every save.
#include "shell/uAspect.h"

#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TZTable;

class TEcranDeclaratie : public TDialogKelbo {
    Q_OBJECT
public:
    TEcranDeclaratie(TComponent* owner, const QString& nume, const QString& caption, const QString& titlu);

    QLabel* jvt;               // the title strip
    QPushButton* JvgButton1;   // closes the screen
    // The folder the files go to; empty when the clerk cancels. Tests put
    // their own here.
    std::function<QString()> AlegeFolder;

    // For whoever may not write the declarations the month's row is only
    // shown: its fields read-only, never put into edit.
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

protected:
    // The panel's layout, under the title strip.
    QVBoxLayout* Continut() const { return continut_; }
    // Enter moves along these controls (the last back to the first),
    // Escape on any of them closes the screen.
    void Navigare(std::vector<QWidget*> controale);

    // The month's row of `tabel` with this id becomes the current one and is
    // put into edit (read again first).
    void EditeazaRandul(TZTable* tabel, int id);
    // The row's typed amounts saved, the row out of edit.
    void PosteazaRandul();
    // Back into edit on the month's row, read again.
    void ReiaEditarea();

    // Saves the row, runs the calculation with the please-wait window up (its
    // second picture for a save) and the screen's controls disabled; an
    // error is shown and gives false. The row is read again, not in edit.
    bool Calculeaza(const std::function<void()>& calcul, bool pentruSalvare = false);
    // A declaration's save: the calculation, the folder, the files, the
    // message; the row back in edit whatever happens.
    void Salveaza(const std::function<void()>& calcul, const std::function<QString(const QString& folder)>& scrie);

private:
    QVBoxLayout* continut_;
    TZTable* tabel_ = nullptr;
    int idRand_ = 0;
};
