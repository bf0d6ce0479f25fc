#pragma once
// The section picker: ticks sections of dm's tSectii. The choice made with
// OK is kept on this workstation, per company (app.ini, Configurari,
// SectiiSelectate_<company id>), so that users of the same company on other
// workstations do not overwrite each other's choice; Cancel keeps the
// previous choice.
#include "platform/ui/Form.h"
#include "shell/dialogs/ControaleDialog.h"

class QCheckBox;
class QLabel;

class TfCereSectii : public TForm {
    Q_OBJECT
public:
    explicit TfCereSectii(TComponent* owner = nullptr);
    ~TfCereSectii() override;

    // false: only the sections whose tip is not 0; true: every section.
    bool ToateSectiile = false;

    TListaBife* jclb;
    QLabel* Label1;
    // Over the empty list: where the sections are made.
    QLabel* Gol;
    // The caller's option, under the list, shown only at the show after
    // OferaOptiune.
    QCheckBox* Optiune;

    // Shows `text` as a tick under the list at the next show, ticked as
    // `bifat`; the caller reads Optiune after OK.
    void OferaOptiune(const QString& text, bool bifat);

    void FormShow() override;
    void jclbKeyDown(int& key, int shift);
    void FormClose(TCloseAction& action) override;

    // The tick of the line of the caller's i-th listed section (held at
    // the last line).
    bool Bifat(int linie) const { return jclb->Bifat(linie); }
    // The ids of the sections chosen with the last OK on this workstation
    // for the current company, in list order.
    QList<int> SectiiSelectate() const;
    bool SectieSelectata(int id) const { return SectiiSelectate().contains(id); }
    // Whether the picker lists the current row of tSectii.
    bool Listata() const;

    // The app.ini key of the current company's choice.
    static QString CheieSectii();
};

extern TfCereSectii* fCereSectii;
