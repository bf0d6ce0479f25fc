/*
 * Edits the connection settings kept as "valoare" attributes of elements under
 * informatiiutilizator in the settings tree. Each showing fills the four fields through
 * SetareConexiune; accepting runs SetariBune over all of them and only then writes them back
 * through nodScris, closing with mrOk. Escape and "Renunta" close with mrCancel and leave the tree
 * untouched, so the modal result tells whether the settings were written.
 */
#include "shell/uRetea.h"

#include "components/uQuenorButton.h"
#include "platform/ui/Dialogs.h"
#include "shell/FormeMici.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QRegularExpression>

TfRetea* fRetea = nullptr;

namespace retea {

const char* const kInformatii = "informatiiutilizator";

// The setting's element, made when salarii.xml lacks it (or its parent),
// so that the dialog mends a document the start-up could not read.
XmlNode nodScris(const char* nume)
{
    XmlNode radacina = RadacinaSetari;
    XmlNode informatii = radacina.ChildNode(QString::fromLatin1(kInformatii));
    if (informatii.IsNull())
        informatii = radacina.AddChild(QString::fromLatin1(kInformatii));
    XmlNode n = informatii.ChildNode(QString::fromLatin1(nume));
    return n.IsNull() ? informatii.AddChild(QString::fromLatin1(nume)) : n;
}

bool portBun(const QString& text)
{
    // Digits only: no sign, no blanks inside.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text gets past the loop and is refused here, since toInt then sets ok to false; so is
    // a number too large for an int, such as 99999999999. "0" and "65536" convert but fall outside
    // the range.
    bool ok = false;
    const int p = text.toInt(&ok);
    return ok && p >= 1 && p <= 65535;
}

}  // namespace retea

QString SetareConexiune(const char* nume)
{
    // Reads without nodScris, which would add a missing element, so showing the dialog and
    // cancelling it changes nothing in the document.
    return NodSetare(RadacinaSetari, {QString::fromLatin1(retea::kInformatii), QString::fromLatin1(nume)})
        .Attribute(QStringLiteral("valoare"));
}

TfRetea::TfRetea(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fRetea"))
{
    fRetea = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The positions below fit this size: rows step by 38 from 2 down to the buttons at 154, and
    // the second button ends at 222, leaving the same margin of 10 as on the left.
    setFixedSize(232, 190);
    KeyPreview = true;
    gazda = CampCuEticheta(this, QStringLiteral("gazda"), QStringLiteral("Gazda"), 10, 2, 212);
    port = CampCuEticheta(this, QStringLiteral("port"), QStringLiteral("Port"), 10, 40, 212);
    // The user of a server that trusts the workstation: no login asks it.
    utilizator = CampCuEticheta(this, QStringLiteral("utilizator"), QStringLiteral("Utilizator"), 10, 78, 212);
    bazadedate = CampCuEticheta(this, QStringLiteral("bazadedate"), QStringLiteral("Baza de date"), 10, 116, 212);
    QuenorButton2 = ButonDialog(this, QStringLiteral("QuenorButton2"), QStringLiteral("Accepta"), 10, 154, 100);
    QuenorButton1 = ButonDialog(this, QStringLiteral("QuenorButton1"), QStringLiteral("Renunta"), 122, 154, 100);
    // Only "Accepta" keeps what was typed.
    HoldsTyping({gazda, port, utilizator, bazadedate});
    QuenorButton2->OnClick = [this] { QuenorButton2Click(); };
    QuenorButton1->OnClick = [this] { QuenorButton1Click(); };
    // These callbacks are the buttons' own handlers, so accepting from the fields goes through the
    // same checks.
    new NavigareCampuri(this, {gazda, port, utilizator, bazadedate}, [this] { QuenorButton2Click(); },
                        [this] { QuenorButton1Click(); });
}

void TfRetea::FormShow()
{
    TDialogKelbo::FormShow();
    // Filled again at each showing, so text typed before a cancel does not come back.
    gazda->setText(SetareConexiune("gazda"));
    port->setText(SetareConexiune("port"));
    utilizator->setText(SetareConexiune("utilizator"));
    bazadedate->setText(SetareConexiune("bazadedate"));
    gazda->setFocus();
}

void TfRetea::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        QuenorButton1Click();
    }
}

void TfRetea::QuenorButton1Click() { SetModalResult(mrCancel); }

bool TfRetea::SetariBune()
{
    // Stays null while no check fails. The chain stops at the first bad field from the top, so one
    // message is shown at a time.
    QLineEdit* gresit = nullptr;
    QString mesaj;
    if (gazda->text().trimmed().isEmpty()) {
        gresit = gazda, mesaj = QStringLiteral("Completati campul \"Gazda\"!");
    } else if (gazda->text().trimmed().contains(QRegularExpression(QStringLiteral("\\s")))) {
        gresit = gazda, mesaj = QStringLiteral("Campul \"Gazda\" nu poate contine spatii!");
    } else if (!retea::portBun(port->text().trimmed())) {
        gresit = port, mesaj = QStringLiteral("Campul \"Port\" trebuie sa fie un numar intreg intre 1 si 65535!");
    } else if (utilizator->text().trimmed().isEmpty()) {
        gresit = utilizator, mesaj = QStringLiteral("Completati campul \"Utilizator\"!");
    } else if (bazadedate->text().trimmed().isEmpty()) {
        gresit = bazadedate, mesaj = QStringLiteral("Completati campul \"Baza de date\"!");
    }
    if (!gresit)
        return true;
    ShowMessage(mesaj);
    gresit->setFocus();
    gresit->selectAll();
    return false;
}

void TfRetea::QuenorButton2Click()
{
    // All four fields are checked before the first write, so a refused value never leaves the
    // settings half changed.
    if (!SetariBune())
        return;
    retea::nodScris("gazda").SetAttribute(QStringLiteral("valoare"), gazda->text().trimmed());
    retea::nodScris("port").SetAttribute(QStringLiteral("valoare"), port->text().trimmed());
    retea::nodScris("utilizator").SetAttribute(QStringLiteral("valoare"), utilizator->text().trimmed());
    retea::nodScris("bazadedate").SetAttribute(QStringLiteral("valoare"), bazadedate->text().trimmed());
    // The protocol is not the user's to choose; a document without one
    // gets the one the program ships.
    XmlNode protocol = retea::nodScris("protocol");
    // A protocol already present is kept as it is.
    if (protocol.Attribute(QStringLiteral("valoare")).isEmpty())
        protocol.SetAttribute(QStringLiteral("valoare"), QStringLiteral("postgresql-8.1"));
    SetModalResult(mrOk);
}
