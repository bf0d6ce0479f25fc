#include "shell/FereastraDale.h"

#include "components/uQuenorButton.h"
#include "shell/Ecrane.h"
#include "shell/FormeMici.h"
#include "shell/uAspect.h"
#include "shell/udm.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
// Tall enough for the key at the top and the centred caption to stand apart.
constexpr int kInaltimeDala = 64;
constexpr int kMargineX = 40, kMargineY = 60, kIntreDale = 24;
}  // namespace

TFereastraDale::TFereastraDale(TComponent* owner, const QString& nume, const QString& caption,
                               std::vector<DalaFereastra> dale, int coloane, int randuri)
    : TForm(owner, nume), dale_(std::move(dale)), coloane_(coloane), randuri_(randuri)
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
        // One width for all the tiles, wide enough for the longest caption.
        latimeDala_ = std::max(latimeDala_, QFontMetrics(b->CaptionFont()).horizontalAdvance(b->Caption()) + 24);
        b->SetBorderSize(2);
        b->SetBorderColor(QColor(168, 183, 242));
        b->SetFirstCaption(QString::fromLatin1(d.marca));
        b->SetFirstCaptionColor(Qt::white);
        b->SetActionList(ActionList1);
        b->OnClick = [this, i] { QuenorButtonClick(int(i)); };
        QuenorButton[i] = b;
    }
    // Wide enough for a row of tiles with room between them.
    setMinimumWidth(2 * kMargineX + coloane_ * latimeDala_ + (coloane_ - 1) * kIntreDale);
    resize(std::max(width(), minimumWidth()), height());
    AsazaButoanele();
    // After every resize: resizing a hidden window drops its maximised state.
    setWindowState(Qt::WindowMaximized);
}

void TFereastraDale::AsazaButoanele()
{
    // The outer columns and rows keep their distance to the edges, the
    // inner ones share the space between. On a screen narrower than the
    // window's minimum the tiles narrow rather than overlap.
    const int dala = std::max(1, std::min(latimeDala_, (width() - 2 * kMargineX - (coloane_ - 1) * kIntreDale) /
                                                           std::max(1, coloane_)));
    const int latime = width() - 2 * kMargineX - dala;
    const int inaltime = height() - 2 * kMargineY - kInaltimeDala;
    for (size_t i = 1; i < QuenorButton.size(); ++i) {
        const DalaFereastra& d = dale_[i - 1];
        QuenorButton[i]->resize(dala, kInaltimeDala);
        const int x = kMargineX + (coloane_ > 1 ? d.coloana * latime / (coloane_ - 1) : latime / 2);
        const int y = kMargineY + (randuri_ > 1 ? d.rand * inaltime / (randuri_ - 1) : inaltime / 2);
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

void TFereastraDale::FormActivate() { ScrieBaner(Caption()); }

void TFereastraDale::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
    ScrieBaner(Caption());
}

void TFereastraDale::SeteazaOcupat(bool ocupat)
{
    ocupat_ = ocupat;
    for (size_t i = 1; i < QuenorButton.size(); ++i)
        QuenorButton[i]->setEnabled(!ocupat);
}

void TFereastraDale::Action1Execute()
{
    if (fMeniuPersonal)
        fMeniuPersonal->ShowModal();
}
