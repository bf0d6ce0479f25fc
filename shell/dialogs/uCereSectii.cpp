#include "shell/dialogs/uCereSectii.h"

#include "shell/Setari.h"
#include "shell/udm.h"

#include <QLabel>

TfCereSectii* fCereSectii = nullptr;

TfCereSectii::TfCereSectii(TComponent* owner) : TForm(owner, QStringLiteral("fCereSectii"))
{
    fCereSectii = this;
    SetCaption(QStringLiteral("Selectare sectii ..."));
    setFixedSize(312, 473);
    jclb = ListaBifeInFereastra(this, 312, 448, Label1, [this](int& key, int shift) { jclbKeyDown(key, shift); });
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
    for (const QString& s : CitesteConfigurare(CheieSectii(), QString()).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        // A hand-edited entry that is not an id names no section.
        if (ok)
            id.append(v);
    }
    return id;
}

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
    jclb->setFocus();
    t->First();
}

void TfCereSectii::jclbKeyDown(int& key, int)
{
    if (const int rezultat = jclb->TastaAlegere(key))
        SetModalResult(rezultat);
}

void TfCereSectii::FormClose(TCloseAction&)
{
    if (ModalResult() != mrOk)
        return;
    QStringList id;
    for (int v : jclb->IdBifate())
        id.append(QString::number(v));
    ScrieConfigurare(CheieSectii(), id.join(u','));
}
