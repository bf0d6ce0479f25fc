#pragma once
// The record navigator of the catalogue editors (and of some screens of
// other parts of the program): a bar of five buttons over one row (add,
// delete, modify, save, cancel) and a full-width "Inapoi [ESC]" below them.
// It enables its buttons from the dataset's state, runs the dataset
// operation of a pressed button and tells the owning window before and
// after each action; the window decides what happens around it.
#include "platform/core/Component.h"
#include "platform/db/DataSet.h"

#include <QObject>
#include <array>
#include <functional>

class QPushButton;
class QWidget;
class TForm;

enum TAlign { alNone, alTop, alBottom, alClient };

// An event of the navigator; Sender is the pressed button or the navigator.
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TNav : public QObject, public TComponent {
    Q_OBJECT
public:
    // owner: the owning form; parent: the control that takes the bar, or
    // null for the form itself.
    TNav(TComponent* owner, int height, TAlign align, TDataSet* dataSet, QWidget* parent);
    ~TNav() override;

    // True after the add action, false after the edit action.
    bool Adaugare = false;
    bool _Navigator() const { return navigator_; }
    // False enables "Renunta" (and only that).
    void Set_Navigator(bool value);

    QWidget* Panel() const { return panel_; }
    // Button 0 to 5; each button's "Tag" property is its index.
    QPushButton* Buton(int index) const { return butoane_[size_t(index)]; }

    TNotifyEvent OnInainteActiune;
    TNotifyEvent OnDupaEditare;
    TNotifyEvent OnDupaActiune;
    TNotifyEvent OnInainteSalvare;
    TNotifyEvent OnDupaSalvare;
    TNotifyEvent OnInchidere;
    TNotifyEvent OnSchimbareStare;
    // Asked before the confirmations of a delete; false refuses the delete
    // (the owner has told the user why): nothing is asked or deleted and
    // OnDupaActiune still runs, as when a confirmation is refused.
    std::function<bool()> OnPermiteStergere;
    // Asked before an add, a delete or an edit begins; false refuses it
    // (the owner has told the user why) and nothing changes.
    std::function<bool()> OnPermiteModificare;

    void ActualizeazaButoane();
    void ExecutaActiune(QObject* Sender);
    void Inchide(QObject* Sender);
    // Presses a button from code; a disabled button does nothing.
    void ApasaButon(int index);
    // The save and cancel actions from code, whatever the buttons show.
    void Salveaza();
    void Renunta();
    void AranjeazaButoane();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Fire(const TNotifyEvent& e, QObject* sender) const
    {
        if (e)
            e(sender);
    }
    // False when the save failed and was shown (the record stays in edit).
    bool SalveazaInregistrarea(QObject* Sender);
    void StergeInregistrarea();

    TForm* forma_;
    TDataSet* dataSet_;
    QWidget* panel_;
    std::array<QPushButton*, 6> butoane_{};
    bool navigator_ = false;
};
