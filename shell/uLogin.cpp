/*
 * Collects a database user and password and ends with mrOk or mrCancel; it does not check them
 * itself. FormShow fills in the user from the settings and decides whether the hint is shown, and
 * accepting writes the user back. The password is left in the pass edit, to be read there after
 * the dialog closes.
 */
#include "shell/uLogin.h"

#include "components/uQuenorButton.h"
#include "shell/FormeMici.h"
#include "shell/Pornire.h"
#include "shell/Setari.h"
#include "shell/uRetea.h"
#include "shell/udm.h"


TfLogin* fLogin = nullptr;

namespace {
XmlNode nodUtilizator()
{
    return NodSetareObligatoriu(RadacinaSetari, {QStringLiteral("informatiiutilizator"), QStringLiteral("utilizator")});
}
}  // namespace

TfLogin::TfLogin(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fLogin"))
{
    fLogin = this;
    SetCaption(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(231, 116);
    KeyPreview = true;
    nume = CampCuEticheta(this, QStringLiteral("nume"), QStringLiteral("Utilizator"), 10, 2, 211);
    pass = CampCuEticheta(this, QStringLiteral("pass"), QStringLiteral("Parola"), 10, 40, 211);
    pass->setEchoMode(QLineEdit::Password);
    QuenorButton2 = ButonDialog(this, QStringLiteral("QuenorButton2"), QStringLiteral("Intra"), 10, 80, 100);
    QuenorButton1 = ButonDialog(this, QStringLiteral("QuenorButton1"), QStringLiteral("Renunta"), 121, 80, 100);
    indiciu = new QLabel(QStringLiteral("Server local de incredere: utilizatorul postgres, lasati parola goala"), this);
    indiciu->setObjectName(QStringLiteral("indiciu"));
    indiciu->setWordWrap(true);
    // Lies just below the 116 pixel high window. FormShow makes room by growing it to 152, as the
    // hint ends at 116 + 32 = 148.
    indiciu->setGeometry(10, 116, 211, 32);
    indiciu->hide();
    QuenorButton2->OnClick = [this] { QuenorButton2Click(); };
    QuenorButton1->OnClick = [this] { QuenorButton1Click(); };
    new NavigareCampuri(this, {nume, pass}, [this] { QuenorButton2Click(); }, [this] { QuenorButton1Click(); });
}

void TfLogin::FormShow()
{
    TDialogKelbo::FormShow();
    nume->setText(nodUtilizator().Attribute(QStringLiteral("valoare")));
    // Only a local cluster that really trusts its superuser lets him in with
    // an empty password; the one ./run.sh keeps trusts nobody.
    const bool incredere =
        ClusterLocal(SetareConexiune("gazda"), SetareConexiune("port")) && ServerDeIncredere(CalePgHba());
    indiciu->setVisible(incredere);
    setFixedSize(231, incredere ? 152 : 116);
    // With a remembered user only the password is left to type, so the focus starts there.
    if (nume->text().isEmpty())
        nume->setFocus();
    else
        pass->setFocus();
}

void TfLogin::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        QuenorButton1Click();
    }
}

void TfLogin::QuenorButton1Click() { SetModalResult(mrCancel); }

void TfLogin::QuenorButton2Click()
{
    // Stored on accepting, before any connection has proved the name; giving up leaves the earlier
    // one in place.
    nodUtilizator().SetAttribute(QStringLiteral("valoare"), nume->text());
    SetModalResult(mrOk);
}
