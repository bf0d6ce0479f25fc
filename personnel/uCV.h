#pragma once
// Personal data: what the employee card leaves out (identity document,
// address, family, languages, driving licences, work book, contract and
// inspectorate registration, attendance card and locker), the photo and the
// studies. Over dm's tPersonal, filtered by the opener to one section.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QPixmap>
#include <functional>
#include <memory>

namespace personnel { class PanouCampuri; }
class QLabel;
class QPushButton;
class QuenorGrid;
class TActionList;
class TDBEdit;
class TDBGrid;
class TPelornAutoCompletitionEdit;

// The largest photo file taken, in bytes.
inline constexpr qint64 MarimeMaximaPoza = 14000;

class TfCV : public TDialogKelbo, public EcranCV {
    Q_OBJECT
public:
    explicit TfCV(TComponent* owner = nullptr);
    ~TfCV() override;

    QuenorGrid* QuenorGrid1;  // the employees
    // Under an empty list: where the employees are hired (this window only
    // fills in the data of those there are).
    QLabel* Gol;
    QString TextGol() const;
    QWidget* panel;
    TDBEdit* DBEditSerie;  // "Serie act id."
    TPelornAutoCompletitionEdit* Localitate;
    TDBGrid* ListaStudii;
    QPushButton *AdaugaStudii, *ModificaStudii, *StergeStudii;
    QLabel* poza;
    QPushButton* BtnPoza;         // "P&oza ..."
    QPushButton* BtnStergePoza;   // "Sterge poza"
    QPushButton* BtnDeAcord;      // "&De acord (F12)"
    QPushButton* BtnRenunta;      // "Re&nunta (Esc)"
    TActionList* ActionList1;

    // The JPEG file "P&oza ..." takes; a file dialog when unset (tests
    // answer here).
    std::function<QString()> DialogDeschidere;

    // Edit mode (panel open, list closed) or list mode.
    void ModEditare(bool editare);
    bool ModEditareActiv() const { return editare_; }
    // The studies of the current employee.
    void DeschideStudii();
    void ArataPoza() override;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    // ---- keys ----
    void QuenorGrid1KeyDown(int& key, int shift);
    void CampKeyDown(QWidget* camp, int& key, int shift);
    void ListaStudiiKeyDown(int& key, int shift);

    // ---- buttons ----
    void DeAcordClick();
    void RenuntaClick();
    void PozaClick();
    void StergePozaClick();
    void AdaugaStudiiClick();
    void ModificaStudiiClick();
    void StergeStudiiClick();

private:
    // The studies row selected in the list, in tStudii; false when none.
    bool locateStudiu();
    // The studies row appended or put into modify, edited in its dialog and
    // saved (SalveazaDinDialog), then the list shown again.
    void editeazaStudiu();
    void dupaStudii();

    std::unique_ptr<personnel::PanouCampuri> campuri_;
    bool editare_ = false;
    Instanta<TForm> instanta_;
};

// The photo of a person as the program stores it: the whole JPEG file as
// Base64 text. A text that is not Base64 or not a picture gives none.
QPixmap PozaDinText(const QString& base64);
