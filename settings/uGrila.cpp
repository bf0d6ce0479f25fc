/*
 * Edits the functii table as a salary grid, with more columns than the plain functions window
 * shows. It takes the declaration from DeclaratieFunctii, binds its own controls and then calls
 * FormCreate. The caption of the grade field depends on the salary type and is settled in
 * DupaDeschidere.
 */
#include "settings/uGrila.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/ui/DbControls.h"
#include "settings/uFunctii.h"
#include "settings/uTrepteIerarhice.h"
#include "shell/udm.h"

#include <QLabel>

TfGrila* fGrila = nullptr;

namespace {
DeclaratieCatalog declaratieGrila()
{
    DeclaratieCatalog d = DeclaratieFunctii(QStringLiteral("fGrila"), QStringLiteral("Grila"));
    // Besides the name and caption passed above, only the size differs from the functions window;
    // the rules on duplicates, deletion and required fields stay shared.
    d.marime = {460, 640};
    return d;
}
}  // namespace

TfGrila::TfGrila(TComponent* owner)
    : TfEditorCatalog(owner, declaratieGrila())
    , instanta_(fGrila, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("denumire"), true);
    PelornAutoCompletitionEdit1 = AutoCompletare(
        QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Transa vechime"), QStringLiteral("id_treapta"),
        dm->sTrepteIerarhice, QStringLiteral("denumire"), true, AdaugaPrin<TfTrepteIerarhice>(fTrepteIerarhice));
    // Taken from the control just created, and kept because DupaDeschidere rewrites its text.
    LabelTreapta = Eticheta(PelornAutoCompletitionEdit1);
    Bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("e functie de conducere"), QStringLiteral("conducere"));
    Edit(QStringLiteral("DBEdit2"), QStringLiteral("Studii"), QStringLiteral("studii"), true);
    // The two lists pair by position: choosing "Personal didactic-auxiliar" stores 2. Keep them
    // equal in length and order.
    ComboTip = ListaValori(QStringLiteral("DBComboBox1"), QStringLiteral("Tip personal"), QStringLiteral("tip"),
                           {QStringLiteral("Personal didactic"), QStringLiteral("Personal didactic-auxiliar"),
                            QStringLiteral("Personal executie (nedidactic)")},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Edituri({{"DBEdit3", "Ore norma", "orenorma"}, {"DBEdit4", "Coef. min", "coef_min"},
             {"DBEdit5", "Coef.max", "coef_max"}, {"DBEdit6", "Suma min.", "sum_min"},
             {"DBEdit7", "Suma max.", "sum_max"}, {"DBEdit8", "Sal. Ref", "sal_ref"}, {"DBEdit9", "Ordine", "ordine"}},
            true);
    FormCreate();
}

void TfGrila::DupaDeschidere()
{
    // Set here and not in the constructor, so the caption follows the salary type in force at that
    // moment: 2 shows "Grad", any other value "Transa vechime".
    LabelTreapta->setText(TipSalarizare() == 2 ? QStringLiteral("Grad") : QStringLiteral("Transa vechime"));
}

void TfGrila::InainteSalvareProprie()
{
    TZTable* t = dm->tFunctii;
    // Only an empty value becomes a single space; studies typed in DBEdit2 are kept.
    if (t->FieldByName(QStringLiteral("studii")).AsString().isEmpty())
        t->FieldByName(QStringLiteral("studii")).SetAsString(QStringLiteral(" "));
}
