#include "shell/uRetea.h"

#include "components/uQuenorButton.h"
#include "shell/FormeMici.h"
#include "shell/Setari.h"
#include "shell/udm.h"


TfRetea* fRetea = nullptr;

namespace {
XmlNode nod(const char* nume)
{
    return NodSetareObligatoriu(RadacinaSetari, {QStringLiteral("informatiiutilizator"), QString::fromLatin1(nume)});
}
}  // namespace

TfRetea::TfRetea(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fRetea"))
{
    fRetea = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(232, 152);
    KeyPreview = true;
    gazda = CampCuEticheta(this, QStringLiteral("gazda"), QStringLiteral("Gazda"), 10, 2, 212);
    port = CampCuEticheta(this, QStringLiteral("port"), QStringLiteral("Port"), 10, 40, 212);
    bazadedate = CampCuEticheta(this, QStringLiteral("bazadedate"), QStringLiteral("Baza de date"), 10, 78, 212);
    QuenorButton2 = ButonDialog(this, QStringLiteral("QuenorButton2"), QStringLiteral("Accepta"), 10, 116, 100);
    QuenorButton1 = ButonDialog(this, QStringLiteral("QuenorButton1"), QStringLiteral("Renunta"), 122, 116, 100);
    QuenorButton2->OnClick = [this] { QuenorButton2Click(); };
    QuenorButton1->OnClick = [this] { QuenorButton1Click(); };
    new NavigareCampuri(this, {gazda, port, bazadedate}, [this] { QuenorButton2Click(); },
                        [this] { QuenorButton1Click(); });
}

void TfRetea::FormShow()
{
    TDialogKelbo::FormShow();
    gazda->setText(nod("gazda").Attribute(QStringLiteral("valoare")));
    port->setText(nod("port").Attribute(QStringLiteral("valoare")));
    bazadedate->setText(nod("bazadedate").Attribute(QStringLiteral("valoare")));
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

void TfRetea::QuenorButton2Click()
{
    nod("gazda").SetAttribute(QStringLiteral("valoare"), gazda->text());
    nod("port").SetAttribute(QStringLiteral("valoare"), port->text());
    nod("bazadedate").SetAttribute(QStringLiteral("valoare"), bazadedate->text());
    SetModalResult(mrOk);
}
