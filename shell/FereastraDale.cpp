#include "shell/FereastraDale.h"

#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "shell/Ecrane.h"
#include "shell/FormeMici.h"
#include "shell/uAspect.h"
#include "shell/udm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

namespace {
// Tall enough for the key at the top and the centred caption to stand apart
// (at 50 pixels the two fonts of 16 pixels overlap).
constexpr int kInaltimeDala = 64;
}  // namespace

TFereastraDale::TFereastraDale(TComponent* owner, const QString& nume, const QString& caption,
                               std::vector<DalaFereastra> dale, int coloane, int randuri)
    : TFereastraDale(owner, nume, caption, std::move(dale), GrilaDale{coloane, randuri})
{
}

TFereastraDale::TFereastraDale(TComponent* owner, const QString& nume, const QString& caption,
                               std::vector<DalaFereastra> dale, const GrilaDale& grila)
    : TForm(owner, nume), dale_(std::move(dale)), grila_(grila)
{
    SetCaption(caption);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1000, 600);
    KeyPreview = true;
    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F11),
                               [this] { Action1Execute(); });
    QuenorButton.assign(dale_.size() + 1, nullptr);
    for (size_t i = 1; i <= dale_.size(); ++i) {
        const DalaFereastra& d = dale_[i - 1];
        TQuenorButton* b = ButonDialog(this, QStringLiteral("QuenorButton%1").arg(i), QString::fromUtf8(d.caption), 0,
                                       0, latimeDala_);
        // One width for all the tiles, wide enough for the longest caption
        // of any face.
        const QFontMetrics fm(b->CaptionFont());
        latimeDala_ = std::max(latimeDala_, fm.horizontalAdvance(b->Caption()) + 24);
        for (const FataDala& f : d.fete)
            latimeDala_ = std::max(latimeDala_, fm.horizontalAdvance(QString::fromUtf8(f.caption)) + 24);
        b->SetBorderSize(2);
        b->SetBorderColor(d.aspect == AspectDala::Simplu ? QColor(Qt::white) : QColor(168, 183, 242));
        b->SetTrueShadow(d.aspect != AspectDala::Simplu);
        b->SetFirstCaption(QString::fromLatin1(d.marca));
        b->SetFirstCaptionColor(Qt::white);
        b->SetActionList(ActionList1);
        b->OnClick = [this, i] { QuenorButtonClick(int(i)); };
        // A tile with no action anywhere is inert from the start.
        b->setEnabled(d.actiune || std::any_of(d.fete.begin(), d.fete.end(), [](const FataDala& f) {
                          return bool(f.actiune);
                      }));
        QuenorButton[i] = b;
    }
    // Wide enough for a row of tiles with room between them.
    setMinimumWidth(grila_.stanga + grila_.dreapta + grila_.coloane * latimeDala_ + (grila_.coloane - 1) * grila_.intre);
    resize(std::max(width(), minimumWidth()), height());
    AsazaButoanele();
    // After every resize: resizing a hidden window drops its maximised state.
    setWindowState(Qt::WindowMaximized);
}

void TFereastraDale::DaleMari()
{
    QFont mare(QStringLiteral("Arial"));
    mare.setBold(true);
    mare.setPixelSize(16);
    QFont mic(QStringLiteral("Arial"));
    mic.setPixelSize(16);
    for (size_t i = 1; i < QuenorButton.size(); ++i) {
        TQuenorButton* b = QuenorButton[i];
        b->SetXShadowDepth(5);
        b->SetYShadowDepth(5);
        b->SetCaptionFont(mare);
        b->SetFirstCaptionFont(mic);
    }
}

void TFereastraDale::AsazaButoanele()
{
    // The outer columns and rows keep their distance to the edges, the
    // inner ones share the space between. On a screen narrower than the
    // window's minimum the tiles narrow rather than overlap.
    const GrilaDale& g = grila_;
    const int dala = std::max(1, std::min(latimeDala_, (width() - g.stanga - g.dreapta - (g.coloane - 1) * g.intre) /
                                                           std::max(1, g.coloane)));
    const int latime = width() - g.stanga - g.dreapta - dala;
    const int inaltime = height() - g.sus - g.jos - kInaltimeDala;
    for (size_t i = 1; i < QuenorButton.size(); ++i) {
        const DalaFereastra& d = dale_[i - 1];
        QuenorButton[i]->resize(dala, kInaltimeDala);
        const int x = g.stanga + (g.coloane > 1 ? d.coloana * latime / (g.coloane - 1) : latime / 2);
        const int y = g.sus + (g.randuri > 1 ? d.rand * inaltime / (g.randuri - 1) : inaltime / 2);
        QuenorButton[i]->move(x, y);
    }
}

void TFereastraDale::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    AsazaButoanele();
    FormResize();
}

void TFereastraDale::FormResize()
{
    if (!fundal_.load(dm->CaleFundal))
        fundal_.load(QStringLiteral("fundal.jpg"));
    update();
}

void TFereastraDale::paintEvent(QPaintEvent* e)
{
    // The picture is the form's own background, so the tiles see it.
    TForm::paintEvent(e);
    if (!fundal_.isNull())
        QPainter(this).drawPixmap(rect(), fundal_);
}

const std::function<void()>& TFereastraDale::AplicaFata(size_t i)
{
    const DalaFereastra& d = dale_[i - 1];
    const char* caption = d.caption;
    const std::function<void()>* actiune = &d.actiune;
    for (const FataDala& f : d.fete)
        if (f.cand && f.cand()) {
            caption = f.caption;
            actiune = &f.actiune;
            break;
        }
    TQuenorButton* b = QuenorButton[i];
    if (const QString text = QString::fromUtf8(caption); b->Caption() != text)
        b->SetCaption(text);
    b->setEnabled(!Ocupat() && *actiune);
    return *actiune;
}

void TFereastraDale::AplicaFetele()
{
    for (size_t i = 1; i < QuenorButton.size(); ++i)
        AplicaFata(i);
}

void TFereastraDale::FormShow() { AplicaFetele(); }

void TFereastraDale::FormActivate()
{
    AplicaFetele();
    ScrieBaner(Caption());
}

void TFereastraDale::FormKeyDown(int& key, int)
{
    if (Ocupat()) {
        key = 0;
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
    ScrieBaner(Caption());
}

std::optional<Operatie> TFereastraDale::DreptDala(int i) const
{
    if (i < 1 || size_t(i) > dale_.size())
        return std::nullopt;
    return dale_[size_t(i) - 1].drept;
}

void TFereastraDale::QuenorButtonClick(int i)
{
    if (Ocupat() || i < 1 || size_t(i) > dale_.size())
        return;
    // The face of the setting as it is now: the action always agrees with
    // the caption the tile is left with.
    const std::function<void()> actiune = AplicaFata(size_t(i));
    if (!actiune)
        return;
    const DalaFereastra& d = dale_[size_t(i) - 1];
    if (d.drept && !VerificaDrept(*d.drept))
        return;
    // The tile's windows have gone when its action ends, however it ends,
    // and so does what their refused saves left typed.
    struct DupaDala {
        const TForm* hub;
        ~DupaDala() { TApplication::Guard([this] { RenuntaLaSalvarileRefuzate(hub); }); }
    } dupa{this};
    actiune();
}

QProgressBar* TFereastraDale::BaraProgres()
{
    auto* pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    pb->hide();
    return pb;
}

void TFereastraDale::SeteazaOcupat(bool ocupat)
{
    ocupat_ = std::max(0, ocupat_ + (ocupat ? 1 : -1));
    for (size_t i = 1; i < QuenorButton.size(); ++i) {
        if (Ocupat())
            QuenorButton[i]->setEnabled(false);
        else
            AplicaFata(i);
    }
    ActionList1->Suspended = Ocupat();
}

TFereastraDale::Ocupare::Ocupare(TFereastraDale& f, const QString& baner)
    : f_(f), baner_(!baner.isEmpty()), focus_(QApplication::focusWidget())
{
    f_.SeteazaOcupat(true);
    if (baner_)
        ScrieBaner(baner);
}

TFereastraDale::Ocupare::~Ocupare()
{
    f_.SeteazaOcupat(false);
    if (baner_)
        ScrieBaner(f_.Caption());
    // Disabled tiles lose the focus: without it given back the next Escape
    // goes nowhere.
    if (f_.Ocupat() || !f_.isVisible())
        return;
    f_.activateWindow();
    if (focus_ && focus_->window() == &f_ && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus(Qt::OtherFocusReason);
    else
        f_.setFocus(Qt::OtherFocusReason);
}

void TFereastraDale::Action1Execute()
{
    if (fMeniuPersonal)
        fMeniuPersonal->ShowModal();
}
