#pragma once
// The folders of the multi-company cumulation: one row of `directoare` per
// payroll whose declaration files are added up, with its folder (chosen
// with the button beside the "Schema" edit) and a free name.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class QPushButton;
class TBrowseForFolderDialog;
class TDBEdit;

class TfDirectoareCumul : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfDirectoareCumul(TComponent* owner = nullptr);

    TDBEdit* DBEdit2;  // the folder, filled by the chooser
    QPushButton* bDirector;
    TBrowseForFolderDialog* bffd1;

    // Chooses the folder of the row being edited.
    void bDirectorClick();

private:
    Instanta<TForm> instanta_;
};
