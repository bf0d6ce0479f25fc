/*
 * Paints the start-up picture once, in the constructor, and then reports progress. PanaLa moves
 * the bar, the bar's valueChanged signal calls baraChange, and that writes the percentage, so
 * callers need not touch the label.
 */
#include "shell/uSplash.h"

#include "platform/core/Application.h"

#include <QPainter>

TfSplash* fSplash = nullptr;

TfSplash::TfSplash(TComponent* owner) : TForm(owner, QStringLiteral("fSplash"))
{
    fSplash = this;
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(338, 342);
    SetColor(Qt::white);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 338, 300);
    // The product's picture, drawn rather than shipped.
    QPixmap poza(338, 300);
    // A new pixmap has undefined content; the fill also gives the white margin around the rounded
    // panel.
    poza.fill(Qt::white);
    {
        // The inner block ends the painter before the finished pixmap is handed to the label.
        QPainter p(&poza);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 300);
        g.setColorAt(0, QColor(54, 54, 54));
        g.setColorAt(1, QColor(192, 192, 192));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(20, 20, 298, 260), 18, 18);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(20, 90, 298, 60), Qt::AlignCenter, QStringLiteral("Paxtor"));
        f.setPixelSize(16);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(20, 150, 298, 40), Qt::AlignCenter, QStringLiteral("Salarii si personal"));
    }
    Image1->setPixmap(poza);
    bara = new QProgressBar(this);
    bara->setGeometry(0, 322, 338, 20);
    bara->setTextVisible(false);
    Label1 = new QLabel(this);
    Label1->setGeometry(0, 302, 338, 18);
    Label1->setAlignment(Qt::AlignCenter);
    connect(bara, &QProgressBar::valueChanged, this, Guarded([this] { baraChange(); }));
}

void TfSplash::baraChange()
{
    const int max = bara->maximum();
    // Multiplying first keeps the whole-number division useful: 3 of 8 gives 300 / 8 = 37%. A
    // maximum of 0 shows 0%.
    Label1->setText(QString::number(max ? bara->value() * 100 / max : 0) + u'%');
}

void TfSplash::PanaLa(int pas)
{
    // The bar never moves back here: at 40, a call with 30 changes nothing.
    if (pas > bara->value())
        bara->setValue(pas);
}
