#pragma once
// The card amounts of one person typed by hand ("Transfer pe card"): the
// person, then one of his card accounts of the month, then its six amounts
// (and, through "alte sume", the seven other amounts). A save checks that
// nobody changed the row meanwhile.
#include "platform/ui/Form.h"

#include <array>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TfCeTransferaAlteSume : public TForm {
    Q_OBJECT
public:
    explicit TfCeTransferaAlteSume(TComponent* owner = nullptr);
    ~TfCeTransferaAlteSume() override;
    std::array<QLineEdit*, 7> Sume;
    QPushButton* j4;
};

class TfTransferPeCard : public TForm {
    Q_OBJECT
public:
    explicit TfTransferPeCard(TComponent* owner = nullptr);
    ~TfTransferPeCard() override;

    QComboBox* sectia;
    QListWidget* dbg;
    QTableWidget* conturi;
    std::array<QLineEdit*, 6> DBEdit;
    QPushButton *j1, *j2, *alte;
    QPushButton* j4;  // "Inchide", whatever is chosen

    void FormShow() override;
    // The persons of the section chosen.
    void ArataPersoane();
    // The card accounts of the current person in this month.
    void ArataConturi();
    // The amounts of the current account into the edits (edit mode).
    void EditeazaContul();
    // "De acord": saves the thirteen amounts; false (after a message) when a
    // value is not a whole number or the row changed meanwhile.
    bool j1Click();
    void j2Click();
    // Escape gives up the amounts typed (as "Anuleaza (Esc)"), and with
    // nothing typed closes the window.
    void FormKeyDown(int& key, int shift) override;

private:
    // The amounts of the account shown, the other amounts' window's too.
    std::array<QLineEdit*, 13> Sume() const;
    bool SumeTastate() const;

    QFormLayout* panou_ = nullptr;
    int idCont_ = 0;
    std::array<long long, 13> vechi_{};
};

extern TfCeTransferaAlteSume* fCeTransferaAlteSume;
