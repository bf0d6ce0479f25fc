/*
 * Builds labelled fields and buttons at given coordinates, and leads the keyboard through a chain
 * of fields. The builders set the starting look and return the widget for the caller to adjust.
 * NavigareCampuri filters the key presses of its fields, and lets every other event through.
 */
#include "shell/FormeMici.h"

#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/ui/Form.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QLineEdit* CampCuEticheta(TForm* f, const QString& nume, const QString& eticheta, int x, int y, int latime)
{
    auto* l = new QLabel(eticheta, f);
    l->move(x, y);
    auto* e = new QLineEdit(f);
    e->setObjectName(nume);
    // The field starts 16 pixels below the label's top: with y = 100 it covers 116 to 138.
    e->setGeometry(x, y + 16, latime, 22);
    auto* umbra = new QGraphicsDropShadowEffect(e);
    umbra->setBlurRadius(6);
    umbra->setOffset(3, 3);
    e->setGraphicsEffect(umbra);
    return e;
}

TQuenorButton* ButonDialog(TForm* f, const QString& nume, const QString& text, int x, int y, int latime)
{
    auto* b = new TQuenorButton(f, f, nume);
    // Size, border and shadow are only starting values; TFereastraDale sets its own over them.
    b->setGeometry(x, y, latime, 32);
    b->SetCaption(text);
    b->SetTubeEfect(true);
    b->SetDecoration(false);
    b->SetTrueShadow(true);
    b->SetXShadowDepth(3);
    b->SetYShadowDepth(3);
    b->SetBorderSize(0);
    b->SetFromColor(QColor(54, 54, 54));
    b->SetToColor(QColor(192, 192, 192));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(12);
    b->SetCaptionFont(font);
    b->SetCaptionColor(Qt::white);
    return b;
}

NavigareCampuri::NavigareCampuri(QObject* parent, std::vector<QWidget*> campuri, std::function<void()> accepta,
                                 std::function<void()> renunta)
    : QObject(parent), campuri_(std::move(campuri)), accepta_(std::move(accepta)), renunta_(std::move(renunta))
{
    for (QWidget* w : campuri_)
        w->installEventFilter(this);
}

bool NavigareCampuri::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
        TApplication::Guard(renunta_);
        // Consumed here, so the same Escape does not go on to the form's key handling.
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const auto it = std::find(campuri_.begin(), campuri_.end(), o);
    if (it == campuri_.end())
        return false;
    // With fields A, B and C, Enter in A moves to B, and Enter in C runs accepta_.
    if (it + 1 == campuri_.end())
        TApplication::Guard(accepta_);
    else
        (*(it + 1))->setFocus();
    return true;
}
