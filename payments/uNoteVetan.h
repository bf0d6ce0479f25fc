#pragma once
// The note kinds ("Introducere defalcare note"): the activities into which
// the accounting note may be split; deleting one removes the persons'
// shares of it with it.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfNoteVetan : public TForm {
    Q_OBJECT
public:
    explicit TfNoteVetan(TComponent* owner = nullptr);
    ~TfNoteVetan() override;

    QTableWidget* dbg_note;
    QLineEdit *DBEdit1, *DBEdit2;
    QPushButton *jx1, *jx2, *jx3, *j1, *j2, *j4;

    void FormShow() override;
    // Escape gives up a kind being typed, otherwise closes the window.
    void FormKeyDown(int& key, int shift) override;
    void ModEditare(bool editare);
    // A kind is being added or changed (the edit panel is on).
    bool InEditare() const;
    void jx1Click();
    void jx2Click();
    // "Sterge": asks, then the kind and its shares go in one transaction.
    void jx3Click();
    // "De acord": the kind saved (a new one, or the one being changed).
    bool j1Click();
    void j2Click()
    {
        if (DropTyping())
            ModEditare(false);
    }

private:
    void Citeste();
    int idEditat_ = 0;  // 0: a new kind
};

extern TfNoteVetan* fNoteVetan;
