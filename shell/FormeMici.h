#pragma once
// Small building blocks of the program's dialogs: a labelled edit with a
// drop shadow and a tile button laid out the same way on each.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;
class TForm;
class TQuenorButton;

// A label and an edit under it at (x, y), the edit with a drop shadow.
QLineEdit* CampCuEticheta(TForm* f, const QString& nume, const QString& eticheta, int x, int y, int latime);
// A tile button of the dialogs ("Intra", "Renunta"...).
TQuenorButton* ButonDialog(TForm* f, const QString& nume, const QString& text, int x, int y, int latime);

// Enter moves from one field to the next and, on the last, accepts; Escape
// in any of them cancels.
class NavigareCampuri : public QObject {
public:
    NavigareCampuri(QObject* parent, std::vector<QWidget*> campuri, std::function<void()> accepta,
                    std::function<void()> renunta);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<QWidget*> campuri_;
    std::function<void()> accepta_, renunta_;
};
