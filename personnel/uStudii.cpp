/*
 * Builds a small window of four edit boxes, tied by field name to the row behind dm->sStudii, so
 * typing goes to that row and nothing is copied by hand; Termina closes the layout once the boxes
 * exist and receives the first one.
 */
#include "personnel/uStudii.h"

#include "personnel/Campuri.h"
#include "shell/udm.h"

#include <QGroupBox>

using namespace personnel;

TfStudii* fStudii = nullptr;

TfStudii::TfStudii(TComponent* owner)
    : TDialogRand(owner, QStringLiteral("fStudii"), new QGroupBox(QStringLiteral("Studii")), dm->sStudii, 1),
      instanta_(fStudii, this)
{
    SetCaption(QStringLiteral("Studii"));
    resize(420, 200);
    DBEdit1 = Campuri().Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("nume"));
    Campuri().Edit(QStringLiteral("DBEdit2"), QStringLiteral("Specializare"), QStringLiteral("specializare"));
    Campuri().Edit(QStringLiteral("DBEdit3"), QStringLiteral("Promotia"), QStringLiteral("promotia"));
    Campuri().Edit(QStringLiteral("DBEdit4"), QStringLiteral("Localitate"), QStringLiteral("localitate"));
    Termina(DBEdit1);
}
