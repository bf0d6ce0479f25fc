/*
 * Shows two bitmap logos and lets the user replace or clear them in the parameters row. A chosen
 * file is read within a size limit, decoded once as a check, and only then written to the field as
 * base64; the picture shown is decoded again from that field. The row is put in edit when needed
 * and left so, without being posted here.
 */
#include "settings/uSigla.h"

#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

TfSigla* fSigla = nullptr;
std::function<QString()> TfSigla::DialogDeschidere;

QByteArray DecodeazaSigla(const QString& text)
{
    if (text.length() <= 10)
        return {};
    return QByteArray::fromBase64(text.toLatin1());
}

QImage ImagineSigla(const QString& text)
{
    // No logo and bytes that fail to load end the same way, as a null image, so callers need a
    // single test.
    const QByteArray octeti = DecodeazaSigla(text);
    QImage imagine;
    if (!octeti.isEmpty())
        imagine.loadFromData(octeti, "BMP");
    return imagine;
}

namespace settings::sigla_fereastra {

void arata(QLabel* imagine, const QImage& poza)
{
    // A null picture empties the label. Otherwise the picture fills it as far as the proportions
    // allow: a 400 x 400 logo in the 200 x 150 label is drawn at 150 x 150.
    if (poza.isNull())
        imagine->clear();
    else
        imagine->setPixmap(QPixmap::fromImage(poza).scaled(imagine->size(), Qt::KeepAspectRatio));
}

}  // namespace settings::sigla_fereastra

using namespace settings;

TfSigla::TfSigla(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSigla")), instanta_(fSigla, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Sigla"));
    auto* g = new QGridLayout(this);
    j4 = ButonSetari(this, QStringLiteral("j4"), QStringLiteral("X"));
    WayOut(j4);
    j4->setFixedWidth(28);
    g->addWidget(j4, 0, 1, Qt::AlignRight);
    auto imagine = [this](const char* nume) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nume));
        l->setFixedSize(200, 150);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    sigla = imagine("sigla");
    iso = imagine("iso");
    g->addWidget(sigla, 1, 0);
    g->addWidget(iso, 1, 1);
    b4 = ButonSetari(this, QStringLiteral("b4"), QStringLiteral("Incarca &sigla unitate"));
    b5 = ButonSetari(this, QStringLiteral("b5"), QStringLiteral("Fara imagine"));
    JvXPButton1 = ButonSetari(this, QStringLiteral("JvXPButton1"), QStringLiteral("Incarca sigla &Iso"));
    JvXPButton2 = ButonSetari(this, QStringLiteral("JvXPButton2"), QStringLiteral("Fara imagine"));
    g->addWidget(b4, 2, 0);
    g->addWidget(JvXPButton1, 2, 1);
    g->addWidget(b5, 3, 0);
    g->addWidget(JvXPButton2, 3, 1);
    connect(b4, &QPushButton::clicked, this, Guarded([this] { b4Click(); }));
    connect(b5, &QPushButton::clicked, this, Guarded([this] { b5Click(); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { j4Click(); }));
    auto* taste = new RutareTaste(this, [this](int& key, int shift) { b4KeyDown(key, shift); });
    for (QWidget* b : {b4, b5, JvXPButton1, JvXPButton2})
        taste->Adauga(b);
}

void TfSigla::FormShow()
{
    TDialogKelbo::FormShow();
    SetColor(QColor(221, 221, 221));
    // Reads the row dm->tParametrii stands on; the table is neither opened nor moved here, so the
    // caller must have chosen the row.
    const TZTable* p = dm->tParametrii;
    sigla_fereastra::arata(sigla, ImagineSigla(p->FieldByName(QStringLiteral("sigla")).AsString()));
    sigla_fereastra::arata(iso, ImagineSigla(p->FieldByName(QStringLiteral("iso")).AsString()));
}

void TfSigla::b4KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

// Stores a chosen file in coloana and shows it in imagine. Every early return comes before Edit,
// so a cancelled choice or a file that cannot be read or decoded leaves the row and the picture as
// they were.
void TfSigla::Incarca(const QString& coloana, QLabel* imagine)
{
    QString fisier;
    if (DialogDeschidere) {
        fisier = DialogDeschidere();
    } else {
        // The dialog may change the working folder, where the settings live.
        const QString folder = QDir::currentPath();
        fisier = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Bitmap (*.bmp)"));
        QDir::setCurrent(folder);
    }
    if (fisier.isEmpty())
        return;
    // A logo is a small picture: a larger file is none.
    QByteArray octeti;
    // The limit is 16 << 20 = 16777216 bytes, or 16 MiB. A file that cannot be opened ends the
    // action without a message from here; other failures show theirs.
    if (const OutsideFileError e = ReadOutsideFile(fisier, qint64(16) << 20, octeti)) {
        if (e.kind != OutsideFileError::CannotOpen)
            ShowMessage(e.message);
        return;
    }
    QImage poza;
    // The decoded picture serves only as a check; what is stored is the file's own bytes.
    if (!poza.loadFromData(octeti, "BMP")) {
        ShowMessage(QStringLiteral("Fisierul ales nu este o imagine bitmap (*.bmp)!"));
        return;
    }
    TZTable* p = dm->tParametrii;
    if (p->State() == dsBrowse)
        p->Edit();
    // Base64 takes 4 characters for 3 bytes, so a 30000-byte file becomes a text of 40000
    // characters.
    p->FieldByName(coloana).SetAsString(QString::fromLatin1(octeti.toBase64()));
    sigla_fereastra::arata(imagine, ImagineSigla(p->FieldByName(coloana).AsString()));
}

// Only the pending row and the label change, so cancelling that edit brings the old logo back.
void TfSigla::Goleste(const QString& coloana, QLabel* imagine)
{
    TZTable* p = dm->tParametrii;
    if (p->State() == dsBrowse)
        p->Edit();
    p->FieldByName(coloana).SetAsString(QString());
    imagine->clear();
}
