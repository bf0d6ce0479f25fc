/*
 * Takes columns of a chosen DBF file over into the payroll data, following a map of 17 rows that
 * pair a target column with a source column. Deschide opens the file and fills the lists, then
 * CitesteHarta puts the kept choices back. The map and its two buttons show only while a file is
 * open. JvXPButton2Click takes over rows 1 to 10 (payroll and personnel), JvXPButton3Click rows 11
 * to 17 (agreements), and each keeps its own rows of the map through SalveazaHarta once the
 * takeover has succeeded.
 */
#include "modules/uPreluareDateExterne.h"

#include "components/uAsteptati.h"
#include "components/uQuenorButton.h"
#include "modules/PreluareExterna.h"
#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "platform/files/DbfTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/FormeMici.h"
#include "shell/LunaDeLucru.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <stdexcept>

TfPreluareDateExterne* fPreluareDateExterne = nullptr;

namespace {

// The app.ini key of a row's target and source: rows 1 to 10 keep the
// source under "PreluareI" and the target under "PreluareS", rows 11 to
// 17 the other way round.
QString CheieTinta(int k) { return QString::fromLatin1(k <= 10 ? "PreluareS%1" : "PreluareI%1").arg(k); }
// Row 3 has its source under PreluareI3 and its target under PreluareS3; row 12 has its source
// under PreluareS12 and its target under PreluareI12. Reading and saving both go through these two
// functions, so the swap must stay in step here or kept maps come back reversed.
QString CheieSursa(int k) { return QString::fromLatin1(k <= 10 ? "PreluareI%1" : "PreluareS%1").arg(k); }

// Puts a kept choice back: a name is looked for among the items; a number
// (what an older installation kept) is the item's place, read once and
// kept by name from then on. Whether it came as a number.
bool Alege(QComboBox* c, const QString& valoare)
{
    // The fixed-string match ignores letter case. The name is tried before the number, so a column
    // really called "3" wins over the fourth place. Without a match the index becomes -1, which
    // leaves nothing selected.
    c->setCurrentIndex(c->findText(valoare, Qt::MatchFixedString));
    bool numar = false;
    const int i = valoare.toInt(&numar);
    if (c->currentIndex() < 0 && numar) {
        // With five items "2" selects the third, while "7" leaves nothing selected; both still
        // count as a number.
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        return true;
    }
    return false;
}

}  // namespace

TfPreluareDateExterne::TfPreluareDateExterne(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fPreluareDateExterne")), instanta_(fPreluareDateExterne, this)
{
    SetCaption(QStringLiteral("Preluare date"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 730);
    KeyPreview = true;
    tabel = std::make_unique<TDbfTable>(nullptr, QStringLiteral("tabel"));
    // The source file is only read, never written.
    tabel->ReadOnly = true;
    // The caption as wide as its text in any font, the file's path in the
    // rest of the row, up to the button.
    auto* rand = new QWidget(this);
    rand->setGeometry(10, 6, 530, 28);
    auto* randLayout = new QHBoxLayout(rand);
    randLayout->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(QStringLiteral("Se preia din"), rand);
    l->setObjectName(QStringLiteral("EtichetaCale"));
    randLayout->addWidget(l);
    Cale = new QLineEdit(rand);
    Cale->setObjectName(QStringLiteral("Cale"));
    Cale->setEnabled(false);
    randLayout->addWidget(Cale, 1);
    JvXPButton1 = ButonDialog(this, QStringLiteral("JvXPButton1"), QStringLiteral("..."), 548, 6, 40);
    JvXPButton1->resize(40, 28);
    JvXPButton1->OnClick = [this] { JvXPButton1Click(); };

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(0, 40, 600, 640);
    // The labels are children of the panel, which deletes them and hides them along with itself,
    // so no pointer is kept.
    const auto eticheta = [this](const char* text, int x, int y, int w) {
        auto* e = new QLabel(QString::fromLatin1(text), panel);
        e->setGeometry(x, y, w, 20);
    };
    eticheta("Campul de legatura in salarizare", 10, 0, 260);
    eticheta("Campul de legatura", 300, 0, 260);
    ComboBox4 = new QComboBox(panel);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems({QStringLiteral("marca"), QStringLiteral("cnp")});
    ComboBox4->setGeometry(10, 20, 260, 24);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(300, 20, 260, 24);
    eticheta("Se preia in:", 40, 52, 200);
    eticheta("Campul preluat:", 300, 52, 200);
    // Place 0 stays unused so that the index equals the row number, which is also the number in
    // the configuration keys and in the messages.
    cb[0] = nullptr;
    tinta[0] = sursa[0] = nullptr;
    // Rows are 26 pixels apart: row 1 stands at 74, row 10 at 74 + 9 * 26 = 308. Row 11 gets 70
    // more and stands at 74 + 260 + 70 = 404, which leaves room for the first button, the
    // separator at 376 and the headings at 382.
    for (int k = 1; k <= 17; ++k) {
        // Rows 11 to 17 stand below a separator and their own headings.
        const int y = 74 + (k - 1) * 26 + (k > 10 ? 70 : 0);
        cb[k] = new QCheckBox(panel);
        // The names restart in each group: row 10 is cb10, row 11 is cbc1 and row 16 is cbsc1.
        cb[k]->setObjectName(k <= 10 ? QStringLiteral("cb%1").arg(k)
                                     : k <= 15 ? QStringLiteral("cbc%1").arg(k - 10) : QStringLiteral("cbsc%1").arg(k - 15));
        cb[k]->setGeometry(12, y + 2, 20, 20);
        tinta[k] = new QComboBox(panel);
        sursa[k] = new QComboBox(panel);
        tinta[k]->setGeometry(40, y, 250, 24);
        sursa[k]->setGeometry(300, y, 260, 24);
        tinta[k]->setEnabled(false);
        sursa[k]->setEnabled(false);
        // The row number is captured by value, because the loop variable is gone by the time a box
        // is ticked.
        QObject::connect(cb[k], &QCheckBox::toggled, this, Guarded([this, k](bool b) {
            tinta[k]->setEnabled(b);
            sursa[k]->setEnabled(b);
        }));
        // The targets of rows 9 to 17 do not depend on the file and are filled once here; those of
        // rows 1 to 8 are filled by Deschide at each opening.
        if (k == 9 || k == 10)
            tinta[k]->addItems(modules::ColoanePersonal());
        else if (k >= 11 && k <= 15)
            tinta[k]->addItems(modules::ColoaneConventii());
        else if (k >= 16) {
            tinta[k]->addItems(modules::ColoaneLunareConventii());
            // The monthly rows are drawn in green.
            cb[k]->setStyleSheet(QStringLiteral("background: #c8f0c8"));
        }
    }
    JvXPButton2 = ButonDialog(this, QStringLiteral("JvXPButton2"), QStringLiteral("Preluare date"), 0, 0, 200);
    // The tiles draw over a form, so they stand on the window, over the
    // panel, and show and hide with it.
    JvXPButton2->move(200, panel->y() + 74 + 10 * 26 + 4);
    JvXPButton2->OnClick = [this] { JvXPButton2Click(); };
    auto* separator = new QFrame(panel);
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(10, 74 + 10 * 26 + 42, 560, 4);
    eticheta("Se preia in:", 40, 74 + 10 * 26 + 48, 200);
    eticheta("Campul preluat:", 300, 74 + 10 * 26 + 48, 200);
    JvXPButton3 = ButonDialog(this, QStringLiteral("JvXPButton3"), QStringLiteral("Preluare date conventii dda"), 0, 0, 260);
    // Measured in the window, not in the panel: 40 + 74 + 442 + 78 = 634, just below row 17, which
    // ends at 40 + 560 + 24 = 624.
    JvXPButton3->move(170, panel->y() + 74 + 17 * 26 + 78);
    JvXPButton3->OnClick = [this] { JvXPButton3Click(); };
    ArataHarta(false);

    j4 = ButonDialog(this, QStringLiteral("j4"), QStringLiteral("Inchide"), 490, 686, 100);
    j4->OnClick = [this] { Close(); };
    WayOut(j4);
    pb1 = new QProgressBar(this);
    pb1->setGeometry(0, 714, 600, 16);
    pb1->hide();
    od1 = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.dbf)")); };
}

TfPreluareDateExterne::~TfPreluareDateExterne() = default;

void TfPreluareDateExterne::FormShow()
{
    TDialogKelbo::FormShow();
    // Hidden first, so that a map left from an earlier showing does not stay up when there is no
    // file or it no longer opens.
    ArataHarta(false);
    // The file chosen last time; before the first choice there is none, and
    // nothing to say about it.
    Cale->setText(CitesteConfigurare(QStringLiteral("CalePreluare"), QString()));
    if (!Cale->text().trimmed().isEmpty())
        ArataHarta(Deschide(Cale->text()));
}

void TfPreluareDateExterne::ArataHarta(bool vizibil)
{
    panel->setVisible(vizibil);
    JvXPButton2->setVisible(vizibil);
    JvXPButton3->setVisible(vizibil);
}

void TfPreluareDateExterne::FormClose(TCloseAction& action)
{
    // The file is not kept open behind a closed window; FormShow opens it again from the kept
    // path.
    tabel->Close();
    TDialogKelbo::FormClose(action);
}

void TfPreluareDateExterne::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        // The key is passed by reference, and zero tells the caller that it has been used up.
        key = 0;
        Close();
    }
}

void TfPreluareDateExterne::JvXPButton1Click()
{
    const QString cale = od1 ? od1() : QString();
    if (cale.isEmpty())
        return;
    // The path must be in the box before the opening, as the failure message of Deschide takes it
    // from there and not from its parameter.
    Cale->setText(cale);
    ArataHarta(Deschide(cale));
}

// Opens the file and prepares the map for it; false, with a message shown, when it cannot be
// opened. The lists are rebuilt on success, so choices changed in the window but not yet kept give
// way to the kept ones.
bool TfPreluareDateExterne::Deschide(const QString& cale)
{
    tabel->Close();
    // Any path, any letter case: the folder and the file as the system
    // names them.
    const QFileInfo f(QString(cale).replace(u'\\', u'/'));
    bool deschis = false;
    // Only the dbf ending is accepted, in any letter case: "D:\date\SAL.DBF" gives the folder
    // D:/date and the table SAL.DBF.
    if (f.suffix().compare(QStringLiteral("dbf"), Qt::CaseInsensitive) == 0 && !f.fileName().isEmpty()) {
        try {
            tabel->DatabaseName = f.absolutePath();
            tabel->TableName = f.fileName();
            tabel->Open();
            deschis = true;
        }
        catch (const std::exception&) {
            // Closes whatever a failed opening left behind, so the next attempt can set the names
            // on a closed table.
            tabel->Close();
        }
    }
    if (!deschis) {
        ShowMessage(Cale->text() + QStringLiteral(" nu se poate deschide!"));
        return false;
    }
    const QStringList campuri = tabel->FieldNames();
    ComboBox1->clear();
    ComboBox1->addItems(campuri);
    const QStringList salarizare = modules::ColoaneSalarizare();
    for (int k = 1; k <= 17; ++k) {
        sursa[k]->clear();
        sursa[k]->addItems(campuri);
        if (k <= 8) {
            tinta[k]->clear();
            tinta[k]->addItems(salarizare);
        }
    }
    // Must come after the lists are filled, because a kept name is looked up among the items.
    CitesteHarta();
    return true;
}

void TfPreluareDateExterne::CitesteHarta()
{
    // A key never kept means the first item.
    bool dinNumere = false;
    const auto pune = [&](QComboBox* c, const QString& cheie) {
        // A marker that no column name would equal, so that a key never written can be told from
        // one kept with an empty text. The first becomes "0", the first item; the second selects
        // nothing.
        const QString lipsa = QStringLiteral("\x01");
        const QString v = CitesteConfigurare(cheie, lipsa);
        const bool numar = Alege(c, v == lipsa ? QStringLiteral("0") : v);
        // The "0" standing in for an absent key does not count as an old map, otherwise a first
        // use would write the configuration at once.
        dinNumere |= numar && v != lipsa;
    };
    pune(ComboBox1, QStringLiteral("Preluare1"));
    for (int k = 1; k <= 17; ++k) {
        pune(tinta[k], CheieTinta(k));
        pune(sursa[k], CheieSursa(k));
        cb[k]->setChecked(CitesteConfigurare(QStringLiteral("Camp%1").arg(k), QStringLiteral("0")) == u"1");
        // Set directly as well, since toggled is not emitted when the box already had the state
        // given to it.
        tinta[k]->setEnabled(cb[k]->isChecked());
        sursa[k]->setEnabled(cb[k]->isChecked());
    }
    // A map kept by places is kept by names from now on.
    if (dinNumere) {
        // Written only after the loop has read all the rows: earlier, the rows not yet restored
        // would overwrite their kept choices.
        SalveazaHarta(1, 17, false);
    }
}

// Keeps the rows from dela to panala, both included. The link column belongs to the range that
// starts at row 1, so saving rows 11 to 17 leaves it alone.
void TfPreluareDateExterne::SalveazaHarta(int dela, int panala, bool cuCale)
{
    if (cuCale) {
        ScrieConfigurare(QStringLiteral("CalePreluare"), Cale->text());
    }
    if (dela == 1)
        ScrieConfigurare(QStringLiteral("Preluare1"), ComboBox1->currentText());
    for (int k = dela; k <= panala; ++k) {
        ScrieConfigurare(CheieTinta(k), tinta[k]->currentText());
        ScrieConfigurare(CheieSursa(k), sursa[k]->currentText());
        ScrieConfigurare(QStringLiteral("Camp%1").arg(k), cb[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfPreluareDateExterne::JvXPButton2Click()
{
    // Rows 9 and 10 write the personnel record: the personnel work's right
    // as well.
    const bool spreDatePersonale = cb[9]->isChecked() || cb[10]->isChecked();
    // The personnel right is asked only when row 9 or 10 is ticked, and only after the Import
    // right has been granted.
    if (!VerificaDrept(Operatie::Import) || (spreDatePersonale && !VerificaDrept(Operatie::DatePersonal)))
        return;
    if (MessageBox(QStringLiteral("Doriti preluarea datelor?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    std::vector<modules::Pereche> salarizare, personal;
    for (int k = 1; k <= 10; ++k) {
        if (!cb[k]->isChecked())
            continue;
        // Nothing is selected when the kept column is missing from this file or the kept place
        // lies beyond its list. The check ends the method before anything is taken over, so a
        // half-filled map is not applied in part.
        if (tinta[k]->currentIndex() < 0 || sursa[k]->currentIndex() < 0) {
            ShowMessage(QStringLiteral("Alegeti coloanele randului %1 !").arg(k));
            return;
        }
        (k <= 8 ? salarizare : personal).push_back({tinta[k]->currentText(), sursa[k]->currentText()});
    }
    if (ComboBox1->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Alegeti campul de legatura !"));
        return;
    }
    modules::RezultatPreluare r;
    try {
        AsteptatiPeDurata asteptati;
        r = modules::PreluareDate(*tabel, ComboBox1->currentText(), ComboBox4->currentText(), salarizare, personal);
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after a takeover without an exception, so a failed run leaves the kept path and
    // map as they were.
    SalveazaHarta(1, 10, true);
    // The takeover wrote outside these open tables' view, so they are refreshed to show the new
    // values.
    dm->tPersonal->Refresh();
    dm->tSalarizare->Refresh();
    QString mesaj = QStringLiteral("Inregistrari citite: %1\nSalariati actualizati: %2").arg(r.citite).arg(r.scrise);
    if (!r.sarite.isEmpty())
        mesaj += QStringLiteral("\nInregistrari sarite: %1").arg(r.sarite.join(QStringLiteral("; ")));
    ShowMessage(mesaj);
}

void TfPreluareDateExterne::JvXPButton3Click()
{
    if (!VerificaDrept(Operatie::Import))
        return;
    if (MessageBox(QStringLiteral("Doriti preluarea datelor despre cc si dda?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL)
        != IDOK)
        return;
    std::vector<modules::Pereche> persoane, lunare;
    // Ticked rows up to 15 go to the persons' list and rows 16 and 17 to the monthly one, as pairs
    // of target and source.
    for (int k = 11; k <= 17; ++k) {
        if (!cb[k]->isChecked())
            continue;
        if (tinta[k]->currentIndex() < 0 || sursa[k]->currentIndex() < 0) {
            ShowMessage(QStringLiteral("Alegeti coloanele randului %1 !").arg(k));
            return;
        }
        (k <= 15 ? persoane : lunare).push_back({tinta[k]->currentText(), sursa[k]->currentText()});
    }
    modules::RezultatPreluare r;
    try {
        AsteptatiPeDurata asteptati;
        // No link columns are passed here, so the two link boxes play no part and are not checked.
        r = modules::PreluareConventii(*tabel, persoane, lunare);
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    SalveazaHarta(11, 17, false);
    // Both agreement tables are closed and opened again so that they read the rows just taken
    // over.
    for (TZTable* t : {dm->tdda, dm->tsdda}) {
        t->Close();
        t->Open();
    }
    ShowMessage(QStringLiteral("Persoane preluate: %1").arg(r.scrise));
}
