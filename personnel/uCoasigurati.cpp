/*
 * Shows and checks one dependant's record through fields bound to dm's sCoasigurati. The
 * constructor builds the fields, and FormShow clears the memory of the last CNP tested and enables
 * the panel. A CNP is tested on Enter, on leaving the field and again on "De acord", and a wrong
 * one only warns. The locality and the name can stop the closing: BitBtn1Click hands over to
 * TDialogRand only when the locality is empty or in the list and the name is long enough.
 */
#include "personnel/uCoasigurati.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "personnel/Campuri.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/Indicii.h"
#include "shell/udm.h"

#include <QPushButton>

using namespace personnel;

TfCoasigurati* fCoasigurati = nullptr;

// The last text tested is kept on the field itself, as the property cnpVerificat, so each field
// remembers its own. Only the latest is kept: typing A, then B, then A again tests A a second
// time.
void VerificaCnp(TDBEdit* camp)
{
    // Each text is told once: Enter and the leaving of the field that
    // follows it, or a click elsewhere, would tell it twice.
    const QString cnp = camp->text();
    const QVariant verificat = camp->property("cnpVerificat");
    if (verificat.isValid() && verificat.toString() == cnp)
        return;
    // Stored before the message shows, since the message can take the focus from the field and so
    // start the same test again on leaving.
    camp->setProperty("cnpVerificat", cnp);
    if (!CodFiscalValid(cnp))
        ShowMessage(QStringLiteral("CNP eronat !!!"));
}

void VerificaCnpLaIesire(TDBEdit* camp)
{
    // Left by Tab or the mouse ("De acord" among them), not only by Enter.
    LaIesire(camp, [camp] {
        // A field that cannot be edited or holds only blanks is left without a test, so a person
        // without a CNP gives no warning.
        if (!camp->isReadOnly() && !camp->text().trimmed().isEmpty())
            VerificaCnp(camp);
    });
}

namespace {

// A locality typed that the company's list lacks: its record would keep no
// locality at all, so it is not taken.
QString LocalitateNecunoscuta(const QString& text)
{
    // A closed table counts as an empty one, so both give the text saying that the company has no
    // localities yet, instead of sending the clerk to a list with nothing in it.
    const bool faraLocalitati = !dm->tLocalitati->Active() || dm->tLocalitati->IsEmpty();
    const QString lipsa = faraLocalitati
                              ? QStringLiteral("Firma nu are inca nici o localitate, asa ca \"%1\" nu poate fi "
                                               "aleasa.")
                                    .arg(text.trimmed())
                              : QStringLiteral("Localitatea \"%1\" nu este in lista localitatilor firmei: alegeti una "
                                               "din lista.")
                                    .arg(text.trimmed());
    // Here %1 and %2 are not filled by this function: both wordings go whole to Indiciu, along
    // with the window they speak of.
    return lipsa + u'\n' +
           Indiciu(DrumFereastra::Localitati,
                   QStringLiteral("Localitatile se adauga din %1; pana atunci stergeti textul ca persoana sa fie "
                                  "salvata fara localitate."),
                   QStringLiteral("Localitatile le adauga %2, din %1; pana atunci stergeti textul ca persoana sa fie "
                                  "salvata fara localitate."));
}

}  // namespace

TfCoasigurati::TfCoasigurati(TComponent* owner)
    : TDialogRand(owner, QStringLiteral("fCoasigurati"), new QWidget, dm->sCoasigurati, 2),
      instanta_(fCoasigurati, this)
{
    // No frame: the caption shows only on the main window's banner.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Persoana in intretinere"));
    resize(560, 330);
    PanouCampuri& c = Campuri();
    Panel1 = c.Panou();
    Panel1->setObjectName(QStringLiteral("Panel1"));
    DBEdit1 = c.Edit(QStringLiteral("DBEdit1"), QStringLiteral("Nume"), QStringLiteral("nume"), true);
    c.Edit(QStringLiteral("DBEdit2"), QStringLiteral("Prenume"), QStringLiteral("prenume"), true);
    DBEditCnp = c.Edit(QStringLiteral("DBEdit3"), QStringLiteral("CNP"), QStringLiteral("cnp"));
    Localitate = c.AutoCompletare(QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Localitate"),
                                  QStringLiteral("idlocalitate"), dm->sLocalitati, QStringLiteral("nume"), true);
    // Runs as the edit is left with a name the list lacks. When the focus has gone to BitBtn1, its
    // click makes the same test, and a message here would show the text twice.
    Localitate->OnNotInListSource = [this](TPelornAutoCompletitionEdit& e) {
        // Left for "De acord", which says it itself.
        if (focusWidget() != BitBtn1)
            ShowMessage(LocalitateNecunoscuta(e.text()));
    };
    VerificaCnpLaIesire(DBEditCnp);
    c.Edit(QStringLiteral("DBEdit4"), QStringLiteral("Strada"), QStringLiteral("strada"));
    c.Edit(QStringLiteral("DBEdit5"), QStringLiteral("Nr."), QStringLiteral("nr"));
    c.Edit(QStringLiteral("DBEdit6"), QStringLiteral("Bl."), QStringLiteral("bloc"));
    c.Edit(QStringLiteral("DBEdit7"), QStringLiteral("Etaj"), QStringLiteral("etaj"));
    c.Edit(QStringLiteral("DBEdit8"), QStringLiteral("Ap."), QStringLiteral("ap"));
    c.Edit(QStringLiteral("DBEdit9"), QStringLiteral("CodPostal"), QStringLiteral("codpostal"));
    c.Edit(QStringLiteral("DBEdit10"), QStringLiteral("Data start intretinere"), QStringLiteral("startintretinere"));
    c.Edit(QStringLiteral("DBEdit11"), QStringLiteral("Data sfarsit intretine"), QStringLiteral("stopintretinere"));
    // Captions and stored values pair by position: "Sot/Sotie" is kept as 1, "Copii" as 2 and
    // "Alti intretinuti" as 0. A new kind needs its entry at the same place in both lists.
    c.Lista(QStringLiteral("DBComboBox1"), QStringLiteral("Tip coasigurat"), QStringLiteral("tip"),
            {QStringLiteral("Sot/Sotie"), QStringLiteral("Copii"), QStringLiteral("Alti intretinuti")},
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")});
    c.RandNou();
    c.Bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("este in intretinere in luna curenta"),
           QStringLiteral("esteinintretinere"));
    c.Bifa(QStringLiteral("DBCheckBox2"), QStringLiteral("se raporteaza la casa de sanatate"),
           QStringLiteral("seraporteazalacass"));
    Termina(DBEdit1);
    Panel1->setEnabled(false);
}

void TfCoasigurati::FormShow()
{
    // An invalid value makes VerificaCnp forget the last text. The dialog object serves several
    // records, and without this a wrong CNP met in the previous one would pass in silence in the
    // next.
    DBEditCnp->setProperty("cnpVerificat", QVariant());
    Panel1->setEnabled(true);
    TDialogRand::FormShow();
}

void TfCoasigurati::CampKeyDown(QWidget* camp, int& key, int shift)
{
    // The key is left as it is, so the inherited handling below still receives the Enter.
    if (camp == DBEditCnp && EsteEnter(key))
        VerificaCnp(DBEditCnp);
    TDialogRand::CampKeyDown(camp, key, shift);
}

void TfCoasigurati::BitBtn1Click()
{
    // A code typed and never left by Enter is checked on the way out.
    if (!DBEditCnp->text().trimmed().isEmpty())
        VerificaCnp(DBEditCnp);
    // Nothing typed is dropped without a word.
    if (!Localitate->text().trimmed().isEmpty() && !Localitate->IsInListSource()) {
        // The text stays in the edit and the focus returns to it, so the clerk can correct the
        // name or clear it; the dialog remains open.
        ShowMessage(LocalitateNecunoscuta(Localitate->text()));
        Localitate->setFocus();
        return;
    }
    // Blanks at the ends do not count: " A " has length 1 and keeps the dialog open, while "Al"
    // closes it.
    if (DBEdit1->text().trimmed().length() >= 2)
        TDialogRand::BitBtn1Click();
}
