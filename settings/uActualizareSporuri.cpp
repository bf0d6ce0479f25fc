/*
 * Sets up the catalogue editor for bonus types, with switches and a calculation mode bound to the
 * table. Two parts react to the data: the mode in rg1 decides whether a calculation base can be
 * chosen, and the pay type decides on opening which check boxes are shown. Enter is steered by
 * hand from one check box into the radio group.
 */
#include "settings/uActualizareSporuri.h"

#include "components/ControaleSetari.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/ui/DbControls.h"
#include "settings/uBazeCalcul.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QRadioButton>

TfActualizareSporuri* fActualizareSporuri = nullptr;

// The table parametri appears twice because two of its columns can each point at a bonus; both
// must be listed, or a bonus used by just one of them would not be covered.
TfActualizareSporuri::TfActualizareSporuri(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareSporuri"),
                              .caption = QStringLiteral("Actualizare sporuri"),
                              .tabel = dm->tSporuri,
                              .sursa = dm->sSporuri,
                              .numeTabel = QStringLiteral("sporuri"),
                              .mesajDuplicat = QStringLiteral("Sporul mai exista !!!"),
                              .panouActiv = true,
                              .referinte = {{"persoanesporuri", "idspor"},
                                            {"parametri", "idsporvechime"},
                                            {"parametri", "idsporfidelitate"}},
                              .mesajFolosit = QStringLiteral("Sporul este folosit la salariati sau in parametri si "
                                                             "nu poate fi sters !!!"),
                              .marime = {460, 640},
                              .drept = Operatie::DatePersonal})
    , instanta_(fActualizareSporuri, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire spor"), QStringLiteral("denumire"), false);
    DBCheckBox1 = Bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("spor permanent"), QStringLiteral("permanent"));
    DBCheckBox3 = Bifa(QStringLiteral("DBCheckBox3"), QStringLiteral("intra la plata cu ora"),
                       QStringLiteral("intralaplora"));
    DBCheckBox4 = Bifa(QStringLiteral("DBCheckBox4"), QStringLiteral("intra la cumul"), QStringLiteral("intralacumul"));
    DBCheckBox2 = Bifa(QStringLiteral("DBCheckBox2"), QStringLiteral("intra la calcul CO"), QStringLiteral("intralaco"));
    // This box comes just before the radio group, so it gets its own key handler to place the
    // focus on the right button.
    DBCheckBox2->OnKeyDown = [this](int& key, int shift) { DBCheckBox2KeyDown(key, shift); };
    // The group is built directly and not through a helper such as Bifa, so its data binding, key
    // handling and placement are done here step by step.
    rg1 = new TDBRadioGroup(panel, this, QStringLiteral("rg1"), QStringLiteral(" Calcul: "),
                            {QStringLiteral("la ore &lucrate"), QStringLiteral("la &alt numar de ore"),
                             QStringLiteral("suma &fixa")});
    rg1->SetDataSource(dm->sSporuri);
    rg1->SetDataField(QStringLiteral("modcalcul"));
    // rg1Change uses PelornAutoCompletitionEdit1, which is created only below. The handler is
    // attached after the binding, and nothing may change the selection before that box exists.
    rg1->OnChange = [this] { rg1Change(); };
    LegaTaste(rg1);
    Aseaza(rg1);
    PelornAutoCompletitionEdit1 =
        AutoCompletare(QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Baza de calcul"),
                       QStringLiteral("idbazacalcul"), dm->sBazeSporuri, QStringLiteral("denumire"), false,
                       AdaugaPrin<TfBazeCalcul>(fBazeCalcul));
    Bife({{"DBCheckBox5", "Intra in baza cf. Legii 330/2209", "innouabaza"},
          {"DBCheckBox6", "la salariul de baza Decembrie 2009", "labaza2009"},
          {"DBCheckBox7", "intra la limitare", "la_limita"},
          {"DBCheckBox8", "la minimul dintre salariul realizat si salariul lucrat", "laminimrealizat"}});
    FormCreate();
}

// The two boxes appear for pay types 1 and 3 and are hidden for others; their stored values are
// not touched. The type is read at each call, so a change in it shows the next time this runs.
void TfActualizareSporuri::DeschidereProprie()
{
    const int tip = TipSalarizare();
    DBCheckBox3->setVisible(tip == 1 || tip == 3);
    DBCheckBox4->setVisible(tip == 1 || tip == 3);
}

// Index 2 is "suma &fixa", a fixed amount, which needs no calculation base. With no button chosen
// the index is -1 and the box stays enabled.
void TfActualizareSporuri::rg1Change() { PelornAutoCompletitionEdit1->setEnabled(rg1->ItemIndex() != 2); }

void TfActualizareSporuri::DBCheckBox2KeyDown(int& key, int shift)
{
    // Keys other than the two Enter keys keep the common handling.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        DBEdit1KeyDown(key, shift);
        return;
    }
    // Cleared so that Enter is not handled a second time after the focus has moved.
    key = 0;
    const int ales = rg1->ItemIndex();
    // The focus goes to the chosen button, or to the first when none is: an index of 1 focuses "la
    // &alt numar de ore", while -1 becomes 0. Without the test, -1 would be passed on as a button
    // number.
    rg1->Buton(ales >= 0 ? ales : 0)->setFocus();
}
