/*
 * Lets the user change the look of the windows by editing the settings tree under RadacinaSetari.
 * FormShow loads the current values into the controls. The slider then acts at once through the
 * shared AlphaFerestre, while a new colour is only kept in culoare_ and previewed on this window.
 * AplicaClick writes the opacity, the colour and the two switches to the tree. The picture path
 * takes its own way: FundalClick stores it as soon as a file is chosen, without waiting for
 * AplicaClick.
 */
#include "settings/aspectTematici.h"

#include "components/ControaleSetari.h"
#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "shell/FormeMici.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

TfAspectTematici* fAspectTematici = nullptr;
// Both hooks start empty, and an empty one makes the click handlers open the real Qt dialog.
std::function<bool(QColor&)> TfAspectTematici::DialogCulori;
std::function<QString()> TfAspectTematici::DialogFundal;

namespace settings::aspect_tematici {

// Red goes in the lowest byte and blue in the highest, the reverse of the usual RRGGBB order. For
// example (255, 255, 227) gives 255 + 65280 + 14876672 = 14942207. The colour's own alpha is
// dropped.
int valoareCuloare(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

// The element at the path, made when any part of it is missing.
XmlNode asigura(const QStringList& cale)
{
    // Existing elements are reused, so their other children and attributes survive and a second
    // save adds no duplicates. Because it creates what is missing, it is used for writing; reading
    // goes through NodSetare and tests for a null node.
    XmlNode n = RadacinaSetari;
    for (const QString& nume : cale) {
        XmlNode copil = n.ChildNode(nume);
        n = copil.IsNull() ? n.AddChild(nume) : copil;
    }
    return n;
}

// The last name of kCuloare, "fundal", is the colour under aspect/culori. The picture is stored
// under aplicatie/fundal, a different element.
const QStringList kAlpha{QStringLiteral("aspect"), QStringLiteral("culori"), QStringLiteral("alpha")};
const QStringList kCuloare{QStringLiteral("aspect"), QStringLiteral("culori"), QStringLiteral("fundal")};

}  // namespace settings::aspect_tematici

using namespace settings;

TfAspectTematici::TfAspectTematici(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fAspectTematici")), instanta_(fAspectTematici, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Aspect Si Tematici"));
    setFixedSize(420, 244);  // the tiles end at 232
    KeyPreview = true;

    auto* stanga = new QLabel(QStringLiteral("mai transparent"), this);
    stanga->move(10, 12);
    auto* dreapta = new QLabel(QStringLiteral("mai opac"), this);
    dreapta->move(350, 12);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setGeometry(10, 32, 400, 24);
    meter = new QProgressBar(this);
    meter->setObjectName(QStringLiteral("meter"));
    meter->setRange(0, 100);
    meter->setFormat(QStringLiteral("Adancime alpha"));
    meter->setGeometry(10, 64, 400, 20);
    // The signal also fires for setValue calls from code, so FormShow and ImpliciteClick reach
    // sliderChange too, but only when the value really changes.
    connect(slider, &QSlider::valueChanged, this, Guarded([this](int p) { sliderChange(p); }));

    auto* grup = new QGroupBox(QStringLiteral(" Fundal"), this);
    grup->setGeometry(10, 96, 400, 90);
    auto* l = new QVBoxLayout(grup);
    Fill = new QRadioButton(QStringLiteral("Fill"), grup);
    Strech = new QRadioButton(QStringLiteral("Strech"), grup);
    FundalImplicit = new QCheckBox(QStringLiteral("Fundal implicit"), grup);
    l->addWidget(Fill);
    l->addWidget(Strech);
    l->addWidget(FundalImplicit);
    SagetiInGrup({Fill, Strech});

    // buton is a reference to the member pointer, so the loop below fills in Culori, Fundal and
    // the others by assigning through it. The tiles start at x = 10, 90, 170, 250 and 330.
    struct Tigla {
        TQuenorButton*& buton;
        const char* nume;
        const char* text;
        void (TfAspectTematici::*click)();
    };
    const Tigla tigle[] = {
        {Culori, "Culori", "Culori", &TfAspectTematici::CuloriClick},
        {Fundal, "Fundal", "Fundal", &TfAspectTematici::FundalClick},
        {Aplica, "Aplica", "Aplica", &TfAspectTematici::AplicaClick},
        {Implicite, "Implicite", "Implicite", &TfAspectTematici::ImpliciteClick},
        {Renunta, "Renunta", "Renunta", &TfAspectTematici::RenuntaClick},
    };
    int x = 10;
    for (const Tigla& t : tigle) {
        t.buton = ButonDialog(this, QString::fromLatin1(t.nume), QString::fromLatin1(t.text), x, 200, 74);
        // The handler outlives the local table, so it captures a copy of the method pointer and
        // not a reference to the row.
        auto click = t.click;
        t.buton->OnClick = [this, click] { (this->*click)(); };
        x += 80;
    }
}

void TfAspectTematici::coloreaza(int culoare)
{
    // The integer is kept beside the painted colour because AplicaClick saves exactly this number.
    culoare_ = culoare;
    SetColor(CuloareDinValoare(culoare));
}

void TfAspectTematici::FormShow()
{
    TDialogKelbo::FormShow();
    // The starting value is the colour in use. It is also what AplicaClick writes when no other
    // colour is picked.
    culoare_ = CuloareFundal;
    const XmlNode alpha = NodSetare(RadacinaSetari, aspect_tematici::kAlpha);
    // A missing element or an unreadable number counts as 255, fully opaque. The scale is shifted
    // by 155: a stored 205 shows as 50, and a stored 100 would give -55 and is clamped to 0.
    const int a = alpha.IsNull() ? 255 : StrToIntDef(alpha.Attribute(QStringLiteral("valoare")), 255);
    meter->setValue(std::clamp(a - 155, 0, 100));
    slider->setValue(meter->value());
    (dm->Strech ? Strech : Fill)->setChecked(true);
    FundalImplicit->setChecked(CitesteComutator(QStringLiteral("teme"), QStringLiteral("0")));
}

void TfAspectTematici::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        // Zeroing the key marks it as handled before the window closes.
        key = 0;
        RenuntaClick();
    }
}

void TfAspectTematici::sliderChange(int pozitie)
{
    if (AlphaBlendValue != 255)
        AlphaBlend = true;
    // Positions 0..100 become 155..255, so a window can never fade below about 61 per cent opacity
    // and the value always fits the unsigned char of AlphaFerestre.
    AlphaBlendValue = pozitie + 155;
    if (isVisible())
        setWindowOpacity(AlphaBlendValue / 255.0);
    AlphaFerestre = static_cast<unsigned char>(AlphaBlendValue);
    meter->setValue(pozitie);
}

void TfAspectTematici::CuloriClick()
{
    const XmlNode n = NodSetare(RadacinaSetari, aspect_tematici::kCuloare);
    QColor c = CuloareDinValoare(n.IsNull() ? culoare_ : StrToIntDef(n.Attribute(QStringLiteral("valoare")), culoare_));
    bool ales;
    if (DialogCulori) {
        ales = DialogCulori(c);
    } else {
        // A cancelled dialog returns an invalid colour; ales is then false and c is not used
        // further.
        const QColor nou = QColorDialog::getColor(c, this);
        ales = nou.isValid();
        c = nou;
    }
    if (ales)
        coloreaza(aspect_tematici::valoareCuloare(c));
}

void TfAspectTematici::FundalClick()
{
    // A file dialog may change the working directory, so it is remembered here and put back
    // afterwards; otherwise relative paths elsewhere could resolve differently.
    const QString folder = QDir::currentPath();
    const QString fisier = DialogFundal
                               ? DialogFundal()
                               : QFileDialog::getOpenFileName(this, QStringLiteral("Selectati un fundal"),
                                                              QStringLiteral("."));
    QDir::setCurrent(folder);
    // An empty name means cancelled and leaves the stored picture alone. The path is made absolute
    // so that it does not depend on the directory the program is started from.
    if (!fisier.isEmpty())
        aspect_tematici::asigura({QStringLiteral("aplicatie"), QStringLiteral("fundal")})
            .SetAttribute(QStringLiteral("valoare"), QFileInfo(fisier).absoluteFilePath());
    ShowMessage(QStringLiteral("Trebuie sa reporniti aplicatia ca modificarile sa-si faca efect."));
}

void TfAspectTematici::AplicaClick()
{
    // The data module gets the drawing mode as well as the settings, because FormShow reads it
    // back from dm.
    dm->Strech = Strech->isChecked();
    ScrieComutator(QStringLiteral("Strech"), Strech->isChecked());
    ScrieComutator(QStringLiteral("teme"), FundalImplicit->isChecked());
    // The offset must match the one FormShow subtracts: position 50 is stored as 205 and read back
    // as 50.
    aspect_tematici::asigura(aspect_tematici::kAlpha).SetAttribute(QStringLiteral("valoare"), slider->value() + 155);
    aspect_tematici::asigura(aspect_tematici::kCuloare).SetAttribute(QStringLiteral("valoare"), culoare_);
    Close();
}

void TfAspectTematici::ImpliciteClick()
{
    // Moving the slider makes the dialogs opaque at once through sliderChange. The default colour
    // is only previewed, the radio buttons and the check box stay as they are, and nothing reaches
    // the settings until AplicaClick.
    slider->setValue(100);
    meter->setValue(100);
    coloreaza(aspect_tematici::valoareCuloare(QColor(255, 255, 227)));
}
