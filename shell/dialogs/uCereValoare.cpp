/*
 * Asks for one whole number and leaves it in ValoareIntrodusa. The caller sets the mode fields
 * before showing; FormShow turns them into a prompt and a proposed value, and JvXPButton3Click
 * uses the same fields to choose the limits. The month mode takes precedence over the two day
 * modes in both places. With no mode set, the caller's own prompt stays and any number from 0 up
 * is accepted.
 */
#include "shell/dialogs/uCereValoare.h"

#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TfCereValoare* fCereValoare = nullptr;

TfCereValoare::TfCereValoare(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCereValoare"))
{
    fCereValoare = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(260, 100);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 8, 260, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(80, 32, 100, 22);
    JvXPButton3 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton3->setObjectName(QStringLiteral("JvXPButton3"));
    JvXPButton3->setAutoDefault(false);
    JvXPButton3->setGeometry(70, 64, 100, 26);
    auto* umbra = new QGraphicsDropShadowEffect(JvXPButton3);
    umbra->setBlurRadius(6);
    umbra->setOffset(3, 3);
    // The button takes ownership of the effect.
    JvXPButton3->setGraphicsEffect(umbra);
    j4 = new QToolButton(this);
    j4->setObjectName(QStringLiteral("j4"));
    j4->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    j4->setGeometry(180, 64, 26, 26);
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));
    connect(j4, &QToolButton::clicked, this, Guarded([this] { j4Click(); }));
    // Keys are bound on the edit field alone, which has the focus when the dialog opens.
    LegaTaste(Edit1, [this](int& key, int shift) { Edit1KeyDown(key, shift); });
}

TfCereValoare::~TfCereValoare()
{
    if (fCereValoare == this)
        fCereValoare = nullptr;
}

// Reads the current row of tParametrii at each call; the figure is both the proposal for days
// worked and the upper limit for days.
int TfCereValoare::zileLucratoare() const
{
    return dm->tParametrii->FieldByName(QStringLiteral("zilelucratoare")).AsInteger();
}

void TfCereValoare::FormShow()
{
    TDialogKelbo::FormShow();
    // Days worked start from the full number of working days, the other modes from 0.
    Edit1->setText(ZileLucrate ? QString::number(zileLucratoare()) : QStringLiteral("0"));
    Edit1->setFocus();
    if (LunaPreluare == 1) {
        Label1->setText(QStringLiteral("Luna pana la care se face preluare"));
        // Proposes the month before the current one: 5 gives 4. In month 1 there is no earlier
        // month, and the value set above stays.
        if (dm->LunaCurenta >= 2)
            Edit1->setText(QString::number(dm->LunaCurenta - 1));
    } else if (ZileLucrate) {
        Label1->setText(QStringLiteral("Numar zile lucrate"));
    } else if (ZileConcediu == 1) {
        Label1->setText(QStringLiteral("Numar zile concediu odihna"));
    }
    // The title bar says what is asked, not the program's name.
    setWindowTitle(Label1->text());
}

void TfCereValoare::JvXPButton3Click()
{
    // Reset before parsing, so a number accepted earlier cannot pass for the result of text that
    // fails to parse.
    ValoareIntrodusa = -1;
    int v = 0;
    if (TryStrToInt(Edit1->text(), v)) {
        ValoareIntrodusa = v;
    } else {
        ShowMessage(QStringLiteral("Introduceti o valoare numerica!"));
        Edit1->setFocus();
    }
    bool refuzata = false;
    // With 21 working days, 21 passes and 22 is refused. The limit applies to the day modes; a
    // number asked with the caller's own prompt has none.
    if (ValoareIntrodusa >= 0 && (ZileConcediu == 1 || ZileLucrate) && ValoareIntrodusa > zileLucratoare()) {
        ShowMessage(QStringLiteral("Valoare incorecta!"));
        refuzata = true;
    }
    // Months have their own range, 1 to 12, and return here so that the general test below, which
    // admits 0, is not reached.
    if (LunaPreluare == 1) {
        if (ValoareIntrodusa >= 1 && ValoareIntrodusa <= 12)
            SetModalResult(mrOk);
        else
            ShowMessage(QStringLiteral("Valoare incorecta!"));
        return;
    }
    // Negative numbers parse but fail this test, as does the -1 of unreadable text; the dialog
    // then stays open.
    if (ValoareIntrodusa >= 0 && !refuzata)
        SetModalResult(mrOk);
}

void TfCereValoare::Edit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter goes through the same checks as the button.
        JvXPButton3Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TfCereValoare::j4Click() { SetModalResult(mrCancel); }
