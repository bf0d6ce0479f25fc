/*
 * Draws and runs the please-wait window around long work. Arata creates the window when there is
 * none, centres it and forces it onto the screen; Ascunde takes it away but keeps the object for
 * the next call. The constructor and destructor keep the global fAsteptati in step with the
 * window, and the spinners start and stop their own timers as they are shown and hidden.
 */
#include "components/uAsteptati.h"

#include "platform/core/Application.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TfAsteptati* fAsteptati = nullptr;

TAnimatie::TAnimatie(QWidget* parent, const QString& name) : QWidget(parent), timer_(new QTimer(this))
{
    setObjectName(name);
    timer_->setInterval(60);
    // Twelve ticks of 30 degrees at 60 ms make a full turn in about 720 ms, provided the event
    // loop gets to run; work that never pumps messages leaves the arc still.
    QObject::connect(timer_, &QTimer::timeout, this, Guarded([this] {
        unghi_ = (unghi_ + 30) % 360;
        update();
    }));
}

bool TAnimatie::Animeaza() const { return timer_->isActive(); }

void TAnimatie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 12 pixels keep the 5 pixel pen inside the widget: at 305 x 68 the circle is 56 wide and
    // starts at (124.5, 6).
    const int d = std::max(8, std::min(width(), height()) - 12);
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(QPen(QColor(220, 220, 220), 5));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(40, 90, 170), 5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise.
    p.drawArc(r, -unghi_ * 16, 100 * 16);
}

void TAnimatie::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    timer_->start();
}

void TAnimatie::hideEvent(QHideEvent* e)
{
    timer_->stop();
    QWidget::hideEvent(e);
}

TfAsteptati::TfAsteptati(TComponent* owner) : TForm(owner, QStringLiteral("fAsteptati"))
{
    fAsteptati = this;
    // It goes when the work it stands for ends, never on a key.
    EscapeCloses = false;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(305, 124);
    SetColor(Qt::white);

    Label1 = new QLabel(QStringLiteral("Asteptati!"), this);
    QFont mare = Label1->font();
    mare.setBold(true);
    mare.setPointSize(16);
    Label1->setFont(mare);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 4, 305, 28);

    jga1 = new TAnimatie(this, QStringLiteral("jga1"));
    jga1->setGeometry(0, 32, 305, 68);
    jga2 = new TAnimatie(this, QStringLiteral("jga2"));
    jga2->setGeometry((305 - 164) / 2, 0, 164, 109);
    jga2->hide();

    Label2 = new QLabel(QStringLiteral("Se proceseaza datele ..."), this);
    QFont gros = Label2->font();
    gros.setBold(true);
    Label2->setFont(gros);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(0, 100, 305, 20);
}

TfAsteptati::~TfAsteptati()
{
    // A window created later has already put itself in the global, and the death of an older one
    // must not clear it.
    if (fAsteptati == this)
        fAsteptati = nullptr;
}

void TfAsteptati::Arata()
{
    // The result of new is not kept here because the constructor stores itself in fAsteptati,
    // which the lines below use.
    if (!fAsteptati)
        new TfAsteptati(nullptr);
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect r = fAsteptati->geometry();
        r.moveCenter(ecran->availableGeometry().center());
        fAsteptati->move(r.topLeft());
    }
    fAsteptati->show();
    fAsteptati->raise();
    // repaint() draws at once, where update() would only queue a paint that the coming work could
    // hold back.
    fAsteptati->repaint();
    TApplication::ProcessMessages();
}

void TfAsteptati::Ascunde()
{
    if (!fAsteptati)
        return;
    fAsteptati->Close();
    fAsteptati->hide();
}
