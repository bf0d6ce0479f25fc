#pragma once
// The searching grid of the catalogue editors and list screens: typing a
// character opens a search box over the grid, and as the user types, the
// dataset moves to the first row whose value in the current column begins
// with the text, which the box completes with that row's value.
#include "platform/ui/DbGrid.h"

#include <QLineEdit>
#include <QPointer>

class QuenorGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit QuenorGrid(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~QuenorGrid() override;

    // The open search box; null when not searching.
    QLineEdit* SearchBox() const { return box_; }

    // After every key released in the search box.
    void EditKeyUp(int& key, int shift);
    // The search box lost the focus: the grid takes it back and the box goes.
    void EditExit();

protected:
    // Printable characters open the search box; nothing else is done with
    // characters, and the grid's own key-press event is not raised.
    void KeyPress(QChar& key) override;
    // Home and End go to the first and last row; the key-up event is not raised.
    void KeyUp(int& key, int shift) override;

private:
    bool search(const QString& text);
    QString searchValue() const;

    QPointer<QLineEdit> box_;
};
