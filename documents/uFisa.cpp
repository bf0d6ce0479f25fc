#include "documents/uFisa.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "shell/SablonRtf.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

TfFisa* fFisa = nullptr;

TfFisa::TfFisa(TComponent* owner) : TForm(owner, QStringLiteral("fFisa")), instanta_(fFisa, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->availableGeometry());
    KeyPreview = true;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    fisa = new QTextBrowser(this);
    fisa->setObjectName(QStringLiteral("fisa"));
    fisa->setOpenLinks(false);
    // the printed document's own default font
    fisa->document()->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    v->addWidget(fisa, 1);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto* h = new QHBoxLayout(panel);
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    editeaza = new QPushButton(QStringLiteral("&Editeaza (F4)"), panel);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    h->addWidget(j1);
    h->addStretch();
    h->addWidget(editeaza);
    h->addStretch();
    h->addWidget(j2);
    v->addWidget(panel);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    connect(editeaza, &QPushButton::clicked, this, Guarded([this] {
        try {
            EditeazaClick();
        } catch (const std::exception& e) {
            Application->ShowException(ErrorMessage(e));
        }
    }));
}

void TfFisa::Incarca(const QString& copie)
{
    const QString html = RtfInHtml(copie);
    copie_ = copie;
    fisa->setHtml(html);
}

void TfFisa::EditeazaClick()
{
    if (copie_.isEmpty())
        return;
    DeschideInEditor(copie_);
    // The desktop's opener returns as soon as the word processor is up:
    // the clerk says when the document is saved there.
    MessageDlg(QStringLiteral("Modificati documentul in editor, salvati-l si apoi apasati OK."), mtInformation, mbOK);
    Incarca(copie_);
}

void TfFisa::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_F4) {
        key = 0;
        editeaza->click();
    }
}
