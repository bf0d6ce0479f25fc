#include "shell/uAsteptareBlocare.h"

#include "components/uAsteptati.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfAsteptareBlocare* fAsteptareBlocare = nullptr;

TfAsteptareBlocare::TfAsteptareBlocare(TComponent* owner) : TForm(owner, QStringLiteral("fAsteptareBlocare"))
{
    fAsteptareBlocare = this;
    // Escape gives the wait up; the window goes only when the wait ends.
    EscapeCloses = false;
    KeyPreview = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    SetCaption(QStringLiteral("Asteptare"));
    SetColor(Qt::white);
    setMinimumWidth(560);

    // A frame of its own: over a window as white as it, it shows where it
    // ends, with or without the window manager's border.
    auto* margine = new QVBoxLayout(this);
    margine->setContentsMargins(0, 0, 0, 0);
    auto* chenar = new QFrame(this);
    chenar->setFrameShape(QFrame::Box);
    margine->addWidget(chenar);
    auto* layout = new QVBoxLayout(chenar);
    layout->setContentsMargins(14, 12, 14, 12);
    auto* sus = new QHBoxLayout;
    Roata = new TAnimatie(this, QStringLiteral("Roata"));
    Roata->setFixedSize(56, 56);
    sus->addWidget(Roata, 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    Titlu = new QLabel(QStringLiteral("Se asteapta alt calculator"), this);
    QFont mare = Titlu->font();
    mare.setBold(true);
    mare.setPointSize(mare.pointSize() + 3);
    Titlu->setFont(mare);
    texte->addWidget(Titlu);
    Cine = new QLabel(this);
    Cine->setObjectName(QStringLiteral("Cine"));
    Cine->setWordWrap(true);
    Cine->setTextFormat(Qt::PlainText);
    texte->addWidget(Cine);
    Timp = new QLabel(this);
    Timp->setObjectName(QStringLiteral("Timp"));
    texte->addWidget(Timp);
    sus->addLayout(texte, 1);
    layout->addLayout(sus);

    Renunta = new QPushButton(QStringLiteral("Renunta la asteptare (ESC)"), this);
    Renunta->setObjectName(QStringLiteral("Renunta"));
    // Keys typed ahead of the window (an Enter meant for the window under
    // it) give nothing up: only Escape or a click does.
    Renunta->setAutoDefault(false);
    Renunta->setDefault(false);
    Renunta->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Renunta, 0, Qt::AlignRight);
    connect(Renunta, &QPushButton::clicked, this, [this] { renuntat_ = true; });
}

TfAsteptareBlocare::~TfAsteptareBlocare()
{
    if (cursor_)
        QApplication::restoreOverrideCursor();
    if (fAsteptareBlocare == this)
        fAsteptareBlocare = nullptr;
}

void TfAsteptareBlocare::Arata(const QString& ocupanti, qint64 scursMs, int maximMs)
{
    Deschide(QStringLiteral("Se asteapta alt calculator"),
             ocupanti.isEmpty()
                 ? QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum datele de care are "
                                  "nevoie (serverul nu spune care).\nContinua singura cand acesta termina.")
                 : QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum firma:\n%1\n"
                                  "Continua singura cand acesta termina.")
                       .arg(ocupanti),
             scursMs, maximMs);
}

void TfAsteptareBlocare::ArataFaraIntrebare(const QString& cauza, qint64 scursMs)
{
    Deschide(QStringLiteral("Se asteapta serverul"),
             QStringLiteral("Operatia asteapta raspunsul serverului de baze de date. Programul nu poate afla de ce "
                            "asteapta (poate un alt calculator foloseste chiar acum datele de care are nevoie) si nici "
                            "cine le foloseste: nu poate deschide o sesiune prin care sa intrebe serverul.\n"
                            "(serverul: %1)\nContinua singura cand serverul raspunde.")
                 .arg(cauza),
             scursMs, 0);
}

void TfAsteptareBlocare::Deschide(const QString& titlu, const QString& text, qint64 scursMs, int maximMs)
{
    maximMs_ = maximMs;
    Titlu->setText(titlu);
    Cine->setText(text);
    ArataTimpul(scursMs);
    // Shown already, on screen or stepped aside for a question over it.
    if (cursor_)
        return;
    renuntat_ = false;
    taste_ = std::make_unique<ActiveWindowKeeper>();
    // Over the please-wait window, which it stands for meanwhile.
    asteptatiAscuns_ = fAsteptati && fAsteptati->isVisible();
    if (asteptatiAscuns_)
        fAsteptati->hide();
    adjustSize();
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(ecran->availableGeometry().center());
        move(r.topLeft());
        centrata_ = true;
    }
    // The program's hour-glass stands for the work; here the clerk may click.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    cursor_ = true;
    show();
    raise();
    activateWindow();
}

// A window manager may place a window mapped just as another one goes (the
// please-wait window it stands for) where it likes, a corner of the screen:
// its first move is taken back to the middle of the screen.
void TfAsteptareBlocare::moveEvent(QMoveEvent* e)
{
    TForm::moveEvent(e);
    if (!e->spontaneous() || !centrata_)
        return;
    centrata_ = false;
    if (QScreen* ecran = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(ecran->availableGeometry().center());
        if (r.topLeft() != pos())
            move(r.topLeft());
    }
}

void TfAsteptareBlocare::ArataTimpul(qint64 scursMs)
{
    const qint64 secunde = scursMs / 1000;
    Timp->setText(maximMs_ > 0 ? QStringLiteral("Asteptati de %1 s; programul renunta singur dupa %2 s.")
                                     .arg(secunde)
                                     .arg(maximMs_ / 1000)
                               : QStringLiteral("Asteptati de %1 s.").arg(secunde));
}

void TfAsteptareBlocare::Ascunde()
{
    if (!cursor_)
        return;
    QApplication::restoreOverrideCursor();
    cursor_ = false;
    hide();
    if (asteptatiAscuns_ && fAsteptati)
        fAsteptati->show();
    asteptatiAscuns_ = false;
    taste_.reset();
}

void TfAsteptareBlocare::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        renuntat_ = true;
    }
}

void TfAsteptareBlocare::closeEvent(QCloseEvent* e)
{
    // Its close button gives the wait up; the window stays until the
    // statement has ended.
    renuntat_ = true;
    e->ignore();
}
