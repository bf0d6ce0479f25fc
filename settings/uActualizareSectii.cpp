/*
 * Sets up the catalogue editor for sections and keeps one check box in step with the kind of
 * section. The kind is read from the table's current row by ArataImpozit10, which runs when the
 * data source reports a change and when Enter is pressed in the kind box. The work point can be
 * picked from its own catalogue or added through that catalogue's window.
 */
#include "settings/uActualizareSectii.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "settings/uActualizarePuncteLucru.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

// Both personal and compartimente refer to a section, so either one can hold back a deletion. The
// column tip is declared obligatory; the visibility of cb1 depends on it.
TfActualizareSectii::TfActualizareSectii(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareSectii"),
                              .caption = QStringLiteral("Actualizare sectii"),
                              .tabel = dm->tSectii,
                              .sursa = dm->sSectii,
                              .numeTabel = QStringLiteral("sectii"),
                              .mesajDuplicat = QStringLiteral("Sectia introdusa mai exista !!!"),
                              .panouActiv = true,
                              .laDeschidere = DeclaratieCatalog::Reimprospatare,
                              .referinte = {{"personal", "idsectie"}, {"compartimente", "idsectie"}},
                              .mesajFolosit = QStringLiteral("Sectia are salariati sau compartimente si nu poate fi "
                                                             "stearsa !!!"),
                              .marime = {420, 420},
                              .obligatorii = {QStringLiteral("tip")},
                              .drept = Operatie::DatePersonal})
    , instanta_(fActualizareSectii, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("denumire"), false);
    // The codes do not follow the positions: the fifth label, "Angajati pasivi", stores 0.
    // ArataImpozit10 compares the stored code, so its 2 means "Indemnizatii (CAR)".
    JvDBComboBox1 = ListaValori(QStringLiteral("JvDBComboBox1"), QStringLiteral("Tip"), QStringLiteral("tip"),
                                {QStringLiteral("Salariati"), QStringLiteral("Indemnizatii (CAR)"),
                                 QStringLiteral("Cenzori, alte sume fara contract"),
                                 QStringLiteral("Administratori, manageri"), QStringLiteral("Angajati pasivi")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                 QStringLiteral("0")});
    JvDBComboBox1->OnKeyDown = [this](int& key, int shift) { JvDBComboBox1KeyDown(key, shift); };
    cb1 = Bifa(QStringLiteral("cb1"), QStringLiteral("impozitare cu 10%"), QStringLiteral("impozit10"));
    PelornAutoCompletitionEdit1 =
        AutoCompletare(QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Punct de lucru"),
                       QStringLiteral("id_punctlucru"), dm->sPuncteLucru, QStringLiteral("denumire"), true,
                       AdaugaPrin<TfActualizarePuncteLucru>(fActualizarePuncteLucru));
    DBEdit2 = Edit(QStringLiteral("DBEdit2"), QStringLiteral("Cod ordine"), QStringLiteral("cod"), false);
    DBEdit3 = Edit(QStringLiteral("DBEdit3"), QString(), QStringLiteral("id_capitol"), false);
    // Hidden and disabled, yet still bound to id_capitol.
    DBEdit3->setVisible(false);
    DBEdit3->setEnabled(false);
    // While the editor is in front, the box follows the kind of the section
    // under the cursor.
    for (auto semnal : {&TDataSource::recordChanged, &TDataSource::dataSetChanged})
        connect(dm->sSectii, semnal, this, Guarded([this] {
            // The signals come from the shared data module and can arrive while another window is
            // in front; those are ignored.
            if (Active())
                ArataImpozit10();
        }));
    FormCreate();
}

void TfActualizareSectii::ArataImpozit10()
{
    TZTable* t = dm->tSectii;
    // The order matters: state and emptiness are asked only of an open table. A row being inserted
    // counts even when the table is still empty, since it already has a tip to read.
    const bool rand = t->Active() && (t->State() == dsInsert || !t->IsEmpty());
    // Only the visibility changes; the value in impozit10 is left as it was.
    cb1->setVisible(rand && t->FieldByName(QStringLiteral("tip")).AsInteger() == 2);
}

// Shows the box whatever the kind; the next ArataImpozit10 decides again from the current row.
void TfActualizareSectii::InainteActiuneProprie() { cb1->setVisible(true); }

void TfActualizareSectii::JvDBComboBox1KeyDown(int& key, int shift)
{
    // Enter confirms the kind, so the check box is refreshed before the common handler gets the
    // key. The key is passed on unchanged.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ArataImpozit10();
    DBEdit1KeyDown(key, shift);
}
