/*
 * Lists sections with ticks and stores the chosen ids in the workstation's settings when the form
 * closes with OK. Each show rebuilds the list from tSectii, filtered by Listata, and every line
 * starts unticked. Later readers go through SectiiSelectate, which parses the stored text again at
 * each call, so the choice outlives the form. OferaOptiune must be called before each show that
 * needs the extra tick.
 */
#include "shell/dialogs/uCereSectii.h"

#include "platform/core/Application.h"
#include "shell/Indicii.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QLabel>

TfCereSectii* fCereSectii = nullptr;

TfCereSectii::TfCereSectii(TComponent* owner) : TForm(owner, QStringLiteral("fCereSectii"))
{
    fCereSectii = this;
    SetCaption(QStringLiteral("Selectare sectii ..."));
    setFixedSize(312, 473);
    jclb = ListaBifeInFereastra(this, 312, 448, Label1, [this](int& key, int shift) { jclbKeyDown(key, shift); });
    Gol = new QLabel(this);
    Gol->setObjectName(QStringLiteral("Gol"));
    Gol->setWordWrap(true);
    Gol->setAlignment(Qt::AlignCenter);
    Gol->setGeometry(16, 180, 280, 60);
    Gol->hide();
    Optiune = new QCheckBox(this);
    Optiune->setObjectName(QStringLiteral("Optiune"));
    // Placed at y 473, just below the normal window height; it comes into view when FormShow grows
    // the window to 499.
    Optiune->setGeometry(8, 473, 296, 22);
    Optiune->hide();
    // Ticked or not, the keys ("*", "-", Enter) go on to the list.
    connect(Optiune, &QCheckBox::clicked, this, Guarded([this] { jclb->setFocus(); }));
}

void TfCereSectii::OferaOptiune(const QString& text, bool bifat)
{
    Optiune->setText(text);
    Optiune->setChecked(bifat);
    // Marks the offer for one show; FormShow reads the mark and clears it.
    Optiune->setProperty("oferita", true);
}

TfCereSectii::~TfCereSectii()
{
    if (fCereSectii == this)
        fCereSectii = nullptr;
}

QString TfCereSectii::CheieSectii() { return QStringLiteral("SectiiSelectate_") + dm->IdFirma; }

QList<int> TfCereSectii::SectiiSelectate() const
{
    QList<int> id;
    // A missing or empty setting gives no ids, since empty parts are skipped. The text "3, x,7"
    // gives 3 and 7.
    for (const QString& s : CitesteConfigurare(CheieSectii(), QString()).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        // A hand-edited entry that is not an id names no section.
        if (ok)
            id.append(v);
    }
    return id;
}

// Judges the row the tSectii cursor stands on, so the caller must position the table first.
bool TfCereSectii::Listata() const
{
    return ToateSectiile || dm->tSectii->FieldByName(QStringLiteral("tip")).AsInteger() != 0;
}

void TfCereSectii::FormShow()
{
    jclb->clear();
    TZTable* t = dm->tSectii;
    if (!t->Active())
        t->Open();
    for (t->First(); !t->Eof(); t->Next())
        if (Listata())
            jclb->Adauga(t->FieldByName(QStringLiteral("denumire")).AsString(),
                         t->FieldByName(QStringLiteral("id")).AsInteger());
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    // An empty list says where sections come from, rather than nothing.
    Gol->setText(Indiciu(DrumFereastra::State, QStringLiteral("Nu exista sectii: adaugati-le din %1."),
                         QStringLiteral("Nu exista sectii: le adauga %2, din %1.")));
    Gol->setVisible(jclb->count() == 0);
    // The label shares its area with the list and has to be above it to be seen.
    Gol->raise();
    const bool optiune = Optiune->property("oferita").toBool();
    // Cleared at once, so the next show has no option unless it is offered again.
    Optiune->setProperty("oferita", false);
    Optiune->setVisible(optiune);
    setFixedSize(312, optiune ? 499 : 473);
    jclb->setFocus();
    t->First();
}

void TfCereSectii::jclbKeyDown(int& key, int)
{
    // A result of 0 means the key chose nothing, and the form stays open.
    if (const int rezultat = jclb->TastaAlegere(key))
        SetModalResult(rezultat);
}

void TfCereSectii::FormClose(TCloseAction&)
{
    // Any other way of closing leaves the stored choice as it was.
    if (ModalResult() != mrOk)
        return;
    QStringList id;
    for (int v : jclb->IdBifate())
        id.append(QString::number(v));
    // Ticked ids 4 and 9 are stored as "4,9", the form SectiiSelectate splits again.
    ScrieConfigurare(CheieSectii(), id.join(u','));
}
