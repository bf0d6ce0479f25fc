/*
 * Sets up the catalogue editor for the kinds of deductions. The base class handles the rows from
 * the declaration, while the constructor binds a name, a priority, the base of a percentage and a
 * group of switches to columns of the same table.
 */
#include "settings/uActualizareRetineri.h"

#include "shell/udm.h"

TfActualizareRetineriForm* fActualizareRetineriForm = nullptr;

// persoaneretineri.idretinere is the link from a person's deductions to their kind; a kind in use
// there is refused deletion with mesajFolosit.
TfActualizareRetineriForm::TfActualizareRetineriForm(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareRetineriForm"),
                              .caption = QStringLiteral("fActualizareRetineriForm"),
                              .tabel = dm->tRetineri,
                              .sursa = dm->sRetineri,
                              .numeTabel = QStringLiteral("retineri"),
                              .mesajDuplicat = QStringLiteral("Valoarea introdusa mai exista !!!"),
                              .panouActiv = true,
                              .laInchidere = DeclaratieCatalog::Reciteste,
                              .referinte = {{"persoaneretineri", "idretinere"}},
                              .mesajFolosit = QStringLiteral("Retinerea este folosita la salariati si nu poate fi "
                                                             "stearsa !!!"),
                              .marime = {460, 560},
                              .drept = Operatie::DatePersonal})
    , instanta_(fActualizareRetineriForm, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("denumire"), false);
    // Labels and codes pair by position: choosing "Sal.brut", the third label, stores "2" in
    // seaplicala. A new base needs an entry in both lists at the same place, and existing codes
    // must keep their meaning because saved rows hold them. The choice matters only when
    // einprocent is ticked, as the label says.
    ListaValori(QStringLiteral("JvDBComboBox1"), QStringLiteral("Se aplica la (doar daca este in procent)"),
                QStringLiteral("seaplicala"),
                {QStringLiteral("Sal.Incadrare"), QStringLiteral("Sal.baza"), QStringLiteral("Sal.brut"),
                 QStringLiteral("Sal.net")},
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // In each row the first text is the control's name, the second its label and the third the
    // column it sets.
    Bife({{"edesindicat", "este de sindicat", "edesindicat"}, {"einprocent", "este in procent", "einprocent"}});
    Edit(QStringLiteral("DBEdit2"), QStringLiteral("Prioritate"), QStringLiteral("prioritate"), false);
    // Both boxes of "sepastreaza" show and set the same column.
    Bife({{"DBCheckBox1", "este drept net ( se aduna la rest)", "dreptnet"},
          {"DBCheckBox2", "se pastreaza luna urmatoare", "sepastreaza"},
          {"DBCheckBox4", "cu mandat postal", "sepastreaza"},
          {"DBCheckBox3", "Se afiseaza pe lista de viramente", "apare"},
          {"dinavans", "se retine din avans", "dinavans"}});
    FormCreate();
}
