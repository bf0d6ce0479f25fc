/*
 * Lets the user tick the columns and options of the payroll export and keeps the choice in an ini
 * file. Each showing rebuilds the list from the program's ini and takes the ticks from the user's
 * own copy when there is one. The keys and the Ok button only set the modal result; closing then
 * writes the ticks back if that result is mrOk. chei_ runs parallel to the list's rows, so a row
 * number finds its ini key.
 */
#include "modules/uselcampuri.h"

#include "components/uQuenorButton.h"
#include "modules/Export.h"
#include "platform/files/IniFile.h"
#include "shell/FormeMici.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <stdexcept>

Tfselcampuri* fselcampuri = nullptr;

Tfselcampuri::Tfselcampuri(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fselcampuri")), instanta_(fselcampuri, this)
{
    SetCaption(QStringLiteral("Selectati campurile"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 470);
    KeyPreview = true;
    Label1 = new QLabel(QStringLiteral("(* / - ) selectare / deselectare totala"), this);
    Label1->setGeometry(8, 4, 314, 18);
    jclb = new QListWidget(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    jclb->setGeometry(8, 24, 314, 300);
    const char* const texte[4] = {"salveaza si plecatii", "salveaza sporuri", "salveaza si retineri",
                                  "salveaza si contul bancar"};
    QCheckBox** casute[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
    // The boxes stand 22 apart: the last starts at 330 + 66 = 396 and ends at 416, just above the
    // button at 424.
    for (int i = 0; i < 4; ++i) {
        *casute[i] = new QCheckBox(QString::fromLatin1(texte[i]), this);
        (*casute[i])->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        (*casute[i])->setGeometry(8, 330 + 22 * i, 314, 20);
    }
    JvXPButton1 = ButonDialog(this, QStringLiteral("JvXPButton1"), QStringLiteral("Ok"), 115, 424, 100);
    JvXPButton1->OnClick = [this] { JvXPButton1Click(); };
}

void Tfselcampuri::FormShow()
{
    TDialogKelbo::FormShow();
    // The form can be shown again, so both are emptied together; clearing one alone would shift
    // rows against keys.
    jclb->clear();
    chei_.clear();
    Maxim = modules::kCheiExport;
    const TIniFile program(modules::ExportIniProgram());
    // Until a choice has been saved, the ticks come from the program's own ini.
    const bool areAles = QFileInfo::exists(modules::ExportIniAles());
    const TIniFile ales(areAles ? modules::ExportIniAles() : modules::ExportIniProgram());
    for (int i = 1; i <= Maxim; ++i) {
        const QString cheie = QStringLiteral("c%1").arg(i);
        const QString denumire = program.ReadString(QStringLiteral("Denumiri"), cheie, QString());
        // A number without a name gets neither row nor key: with c1 and c3 named but not c2, row 1
        // belongs to c3, so a key cannot be computed from its row.
        if (denumire.isEmpty())
            continue;
        auto* item = new QListWidgetItem(denumire, jclb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ales.ReadString(QStringLiteral("Valori"), cheie, QStringLiteral("0")) == u"1" ? Qt::Checked
                                                                                                      : Qt::Unchecked);
        chei_ << cheie;
    }
    const char* const comutatoare[4] = {"plecati", "sporuri", "retineri", "cont"};
    QCheckBox* casute[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    for (int i = 0; i < 4; ++i)
        casute[i]->setChecked(
            ales.ReadString(QStringLiteral("Valori"), QString::fromLatin1(comutatoare[i]), QStringLiteral("0")) == u"1");
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    jclb->setFocus();
}

void Tfselcampuri::FormClose(TCloseAction& action)
{
    // Only an accepted choice is kept: a window closed otherwise leaves the
    // last one as it was.
    if (ModalResult() == mrOk) {
        const QString cale = modules::ExportIniAles();
        // The clerk's copy starts from the one that came with the program,
        // so that the offered columns stay readable beside the choice.
        if (!QFileInfo::exists(cale) && QFileInfo::exists(modules::ExportIniProgram()))
            QFile::copy(modules::ExportIniProgram(), cale);
        TIniFile ini(cale);
        // Zeros are written too, so that a line cleared now replaces a 1 saved earlier.
        for (int i = 0; i < jclb->count() && i < chei_.size(); ++i)
            ini.WriteString(QStringLiteral("Valori"), chei_[i],
                            jclb->item(i)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
        // Names and boxes pair up by position as in FormShow; a different order here would bring a
        // switch back in another box.
        const char* const comutatoare[4] = {"plecati", "sporuri", "retineri", "cont"};
        QCheckBox* casute[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
        for (int i = 0; i < 4; ++i)
            ini.WriteString(QStringLiteral("Valori"), QString::fromLatin1(comutatoare[i]),
                            casute[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    TDialogKelbo::FormClose(action);
}

void Tfselcampuri::FormKeyDown(int& key, int shift)
{
    // With the focus outside the list only Escape is handled, and other keys pass on unchanged.
    if (!jclb->hasFocus() && key != Qt::Key_Escape)
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter also ticks the current line, even one just cleared, while the Ok button takes the
        // ticks as they stand.
        if (QListWidgetItem* item = jclb->currentItem())
            item->setCheckState(Qt::Checked);
        key = 0;
        SetModalResult(mrOk);
        break;
    case Qt::Key_Escape:
        key = 0;
        SetModalResult(mrCancel);
        break;
    case Qt::Key_Asterisk:
    case Qt::Key_Minus:
        // The keypad's keys tick or clear every line.
        for (int i = 0; i < jclb->count(); ++i)
            jclb->item(i)->setCheckState(key == Qt::Key_Asterisk ? Qt::Checked : Qt::Unchecked);
        // Zeroed only after the loop, which still reads key to choose between ticking and
        // clearing.
        key = 0;
        break;
    default: break;
    }
}

void Tfselcampuri::JvXPButton1Click() { SetModalResult(mrOk); }
