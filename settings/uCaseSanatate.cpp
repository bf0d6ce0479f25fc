/*
 * Sets up the catalogue window for casesanatate: the constructor passes the table, texts and
 * referencing columns to TfEditorCatalog, then adds the edit fields one by one.
 */
#include "settings/uCaseSanatate.h"

#include "shell/udm.h"

TfCaseSanatate* fCaseSanatate = nullptr;

// dm must exist first, because its table and data source go into the declaration. referinte pairs
// each referring table with its column; another table that stores a house's id needs its own pair
// here, so that the delete check covers it.
TfCaseSanatate::TfCaseSanatate(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fCaseSanatate"),
                              .caption = QStringLiteral("Case asigurari sanatate"),
                              .tabel = dm->tCaseAsigurari,
                              .sursa = dm->sCaseAsigurari,
                              .numeTabel = QStringLiteral("casesanatate"),
                              .mesajDuplicat = QStringLiteral("Inregistrarea mai exista !!!"),
                              .dupaActiune = DeclaratieCatalog::UltimulInAdaugare,
                              .laInchidere = DeclaratieCatalog::Reciteste,
                              .referinte = {{"personal", "idcasaasigurari"},
                                            {"ajutor_social", "idcasaasigurari"},
                                            {"dda", "idcasaasigurari"}},
                              .mesajFolosit = QStringLiteral("Casa de sanatate are asigurati si nu poate fi stearsa "
                                                             "!!!"),
                              .marime = {460, 720},
                              .drept = Operatie::Cataloage})
    , instanta_(fCaseSanatate, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("denumire"), false);
    Edit(QStringLiteral("DBEdit2"), QStringLiteral("Abreviere"), QStringLiteral("abreviere"), false);
    Bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("Casa de baza - (sediul social al unitatii)"),
         QStringLiteral("sediu"));
    // Each entry gives control name, label and column. The numbers in the names do not follow the
    // order of the list (DBEdit7 comes before DBEdit6), so find a field by its column.
    Edituri({{"DBEdit3", "Oras", "oras"},
             {"DBEdit4", "Strada", "strada"},
             {"DBEdit5", "Numar", "nr"},
             {"DBEdit7", "Judet", "judet"},
             {"DBEdit6", "Telefon", "telefon"},
             {"DBEdit8", "Fax", "fax"},
             {"DBEdit9", "Presedinte (reprezentant)", "reprezentant"},
             {"DBEdit10", "Nr. contract", "nr_contract"},
             {"DBEdit11", "Data", "data_contract"},
             {"DBEdit12", "Director executiv", "executiv"},
             {"DBEdit13", "Reprezentant juridic", "juridic"}},
            false);
    // Stays last, after the fields have been created.
    FormCreate();
}
