#include "settings/uActualizareBanci.h"

#include "platform/ui/DbControls.h"
#include "shell/udm.h"

TfActualizareBanciForm* fActualizareBanciForm = nullptr;

const QStringList kTipuriRaportare{"ING",        "CEC",         "BRD",        "BCR",
                                   "Tiriac",     "Transilvania", "BancPost",  "Unicredit",
                                   "Romexterra", "Raiffeisen",  "BRD in dbf", "BancPost Hunedoara",
                                   "Alphabank",  "Alphabank Craiova", "BancPost Craiova", "Volksbank",
                                   "BancPost Gorj"};
const QStringList kCoduriRaportare{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                   "10", "11", "12", "13", "17", "14", "15", "16"};

TfActualizareBanciForm::TfActualizareBanciForm(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareBanciForm"),
                              .caption = QStringLiteral("Banci pentru carduri"),
                              .tabel = dm->tBanci,
                              .sursa = dm->sBanci,
                              .numeTabel = QStringLiteral("banci"),
                              .mesajDuplicat = QStringLiteral("Banca introdusa mai exista !!!"),
                              .titluLista = QStringLiteral("Banca"),
                              .dupaActiune = DeclaratieCatalog::UltimulMereu,
                              .laInchidere = DeclaratieCatalog::Redeschide,
                              .referinte = {{"conturilabanci", "idbanca"}, {"dda", "idbanca"}},
                              .mesajFolosit = QStringLiteral("Banca are conturi ale salariatilor si nu poate fi "
                                                             "stearsa !!!"),
                              .marime = {420, 460}})
    , instanta_(fActualizareBanciForm, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Banca"), QStringLiteral("denumire"), false);
    JvDBComboBox1 = ListaValori(QStringLiteral("JvDBComboBox1"), QStringLiteral("Tip raportare la banca"),
                                QStringLiteral("tip_raportare"), kTipuriRaportare, kCoduriRaportare);
    Edit(QStringLiteral("DBEdit2"), QStringLiteral("Iban colector"), QStringLiteral("cont_banca"), false);
    Edit(QStringLiteral("DBEdit3"), QStringLiteral("Comision"), QStringLiteral("comision"), false);
    Edit(QStringLiteral("DBEdit4"), QStringLiteral("Cod OIS"), QStringLiteral("codois"), false);
    FormCreate();
}
