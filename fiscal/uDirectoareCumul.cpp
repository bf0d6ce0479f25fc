/*
 * Adapts the general catalogue editor to the cumulation folders: the base class receives the
 * table, the source and the list column, and the constructor adds the grid columns and the two
 * edits. The folder is not typed: bDirectorClick writes it into the current record of
 * dm->tDirectoare, and DBEdit2 shows it from there.
 */
#include "fiscal/uDirectoareCumul.h"

#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>

TfDirectoareCumul::TfDirectoareCumul(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fDirectoareCumul"),
                              .caption = QStringLiteral("Directoare cumulare declararii"),
                              .tabel = dm->tDirectoare,
                              .sursa = dm->sDirectoare,
                              .coloanaNume = QStringLiteral("denumire1"),
                              .titluLista = QStringLiteral("denumire1"),
                              .marime = {640, 420}})
    , instanta_(fDirectoareCumul, this)
{
    if (auto* g = dynamic_cast<TDBGrid*>(dbg))
        g->SetColumns({TColumn{QStringLiteral("denumire1"), QStringLiteral("denumire1"), 180},
                       TColumn{QStringLiteral("denumire"), QStringLiteral("denumire"), 432}});
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Schema"), QStringLiteral("denumire1"), false);
    auto* rand = new QWidget(panel);
    auto* l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    DBEdit2 = new TDBEdit(rand, this, QStringLiteral("DBEdit2"));
    DBEdit2->SetDataSource(dm->sDirectoare);
    DBEdit2->SetDataField(QStringLiteral("denumire"));
    // Typing is off, so a path entered in this window comes from the chooser and has passed
    // through cleanPath.
    DBEdit2->SetReadOnly(true);
    bDirector = new QPushButton(QStringLiteral("Director..."), rand);
    bDirector->setObjectName(QStringLiteral("bDirector"));
    l->addWidget(DBEdit2, 1);
    l->addWidget(bDirector);
    Aseaza(rand, QStringLiteral("Director"));
    connect(bDirector, &QPushButton::clicked, this, Guarded([this] { bDirectorClick(); }));
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    bffd1->Title = QStringLiteral("Directorul declaratiilor firmei");
    FormCreate();
}

void TfDirectoareCumul::bDirectorClick()
{
    TZTable* t = dm->tDirectoare;
    // A field takes a value only while its record is being edited or inserted; in other states the
    // click does nothing.
    if (t->State() != dsEdit && t->State() != dsInsert)
        return;
    const QString actual = t->FieldByName(QStringLiteral("denumire")).AsString();
    // Opens the chooser at the row's present folder. For a row without one, Directory is left as
    // it was.
    if (!actual.isEmpty())
        bffd1->Directory = actual;
    if (!bffd1->Execute(this))
        return;
    // Normalises the path: "C:/decl//firma1/" is stored as "C:/decl/firma1". The record is not
    // posted here.
    t->FieldByName(QStringLiteral("denumire")).SetAsString(QDir::cleanPath(bffd1->Directory));
}
