/*
 * Carries a declaration screen from showing to closing: one table row stays in edit for the typed
 * amounts, and a calculation is wrapped so that these are posted before it and read again after
 * it. EditeazaRandul stores the table and the id, and posting, re-editing and calculating all work
 * on that pair; until it is called they touch no table. Salveaza runs the calculation, asks for
 * the folder, then calls the writer it was given, and stops at the first step that fails or is
 * cancelled.
 */
#include "declarations/EcranDeclaratie.h"

#include "components/uAsteptati.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/FormeMici.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the please-wait window with its second picture while it lives.
class AsteptatiSalvare {
public:
    AsteptatiSalvare()
    {
        TfAsteptati::Arata();
        fAsteptati->jga1->hide();
        fAsteptati->jga2->show();
    }
    ~AsteptatiSalvare()
    {
        // The pointer is tested because the window may be gone by now. The pictures are swapped
        // back before hiding, so that the next plain wait shows the first one again.
        if (fAsteptati) {
            fAsteptati->jga1->show();
            fAsteptati->jga2->hide();
        }
        TfAsteptati::Ascunde();
    }
};

}  // namespace

TEcranDeclaratie::TEcranDeclaratie(TComponent* owner, const QString& nume, const QString& caption, const QString& titlu)
    : TDialogKelbo(owner, nume)
{
    SetCaption(caption);
    // The declaration's row typed is saved as the window closes.
    SavesTypingOnClose = true;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QFont gros = font();
    gros.setBold(true);
    setFont(gros);
    auto* cadru = new QVBoxLayout(this);
    cadru->setContentsMargins(0, 0, 0, 0);
    cadru->setSpacing(0);
    jvt = new QLabel(titlu, this);
    jvt->setObjectName(QStringLiteral("jvt"));
    QFont f = jvt->font();
    f.setBold(true);
    f.setPointSize(11);
    jvt->setFont(f);
    jvt->setContentsMargins(10, 6, 10, 6);
    jvt->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(98, 176, 255), "
                                      "stop:1 rgb(226, 226, 226)); color: black;"));
    cadru->addWidget(jvt);
    auto* panou = new QFrame(this);
    panou->setObjectName(QStringLiteral("panou"));
    panou->setStyleSheet(QStringLiteral("QFrame#panou { background: rgb(226, 226, 226); }"));
    continut_ = new QVBoxLayout(panou);
    continut_->setContentsMargins(12, 10, 12, 8);
    cadru->addWidget(panou, 1);
    auto* jos = new QHBoxLayout;
    jos->addStretch();
    JvgButton1 = new QPushButton(QStringLiteral("Iesire"), panou);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    WayOut(JvgButton1);
    // Enter moves between the fields here, so the button must neither become the default one nor
    // take the focus from the field being typed in.
    JvgButton1->setAutoDefault(false);
    JvgButton1->setFocusPolicy(Qt::NoFocus);
    connect(JvgButton1, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    jos->addWidget(JvgButton1);
    continut_->addLayout(jos);
    continut_->setStretch(0, 1);
    // Qt's dialog gives an empty string on cancel, which Salveaza takes as the order to stop
    // without writing.
    AlegeFolder = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti directorul")); };
}

void TEcranDeclaratie::FormShow()
{
    // The rights are applied at showing, not in the constructor, because the derived screens add
    // their controls only after this class's constructor has run.
    TDialogKelbo::FormShow();
    SetDataControlsReadOnly(this, !Permis(Operatie::Declaratii));
}

void TEcranDeclaratie::Navigare(std::vector<QWidget*> controale)
{
    // Read before the vector is moved into NavigareCampuri; after the move its content can no
    // longer be relied on. With an empty list the wrap-around does nothing.
    QWidget* primul = controale.empty() ? nullptr : controale.front();
    new NavigareCampuri(this, std::move(controale), [primul] { if (primul) primul->setFocus(); }, [this] { Close(); });
}

void TEcranDeclaratie::EditeazaRandul(TZTable* tabel, int id)
{
    tabel_ = tabel;
    idRand_ = id;
    ReiaEditarea();
}

void TEcranDeclaratie::PosteazaRandul()
{
    // Post runs only in edit or insert, so a second call in a row does nothing. An error from Post
    // passes to the caller; Calculeaza and FormClose catch it.
    if (tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
        tabel_->Post();
}

void TEcranDeclaratie::ReiaEditarea()
{
    if (!tabel_)
        return;
    if (tabel_->Active())
        tabel_->Refresh();
    else
        tabel_->Open();
    // Locate is tested first: it puts the cursor on the row even for a clerk without the right,
    // and when the id is not found nothing goes into edit, rather than whichever row the cursor is
    // on.
    if (tabel_->Locate(QStringLiteral("id"), QVariantList{idRand_}) && Permis(Operatie::Declaratii))
        tabel_->Edit();
}

bool TEcranDeclaratie::Calculeaza(const std::function<void()>& calcul, bool pentruSalvare)
{
    try {
        // Posting is inside the try: when the row cannot be saved, the calculation does not run on
        // old amounts, and the error is shown like one of its own.
        PosteazaRandul();
        setEnabled(false);
        // The destructors run before the catch block, so when the message appears the please-wait
        // window is already released and the controls are enabled again. A plain call after
        // calcul() would be skipped by an exception.
        struct Reactiveaza {
            QWidget* w;
            ~Reactiveaza() { w->setEnabled(true); }
        } reactiveaza{this};
        if (pentruSalvare) {
            AsteptatiSalvare a;
            calcul();
        } else {
            AsteptatiPeDurata a;
            calcul();
        }
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        ReiaEditarea();
        return false;
    }
    // The calculation may have changed the row in the database, so it is read again and found by
    // its id. It stays out of edit here; Salveaza brings it back with its guard.
    if (tabel_) {
        tabel_->Refresh();
        tabel_->Locate(QStringLiteral("id"), QVariantList{idRand_});
    }
    return true;
}

void TEcranDeclaratie::Salveaza(const std::function<void()>& calcul,
                                const std::function<QString(const QString& folder)>& scrie)
{
    if (!Calculeaza(calcul, true))
        return;
    // Set up only after a good calculation, since a failed one has already gone through
    // ReiaEditarea. From here a cancelled folder, a failed write and a success all end in its
    // destructor, after the message is closed.
    struct InEditare {
        TEcranDeclaratie* e;
        ~InEditare() { e->ReiaEditarea(); }
    } inEditare{this};
    const QString folder = AlegeFolder ? AlegeFolder() : QString();
    if (folder.isEmpty())
        return;
    QString nota;
    try {
        nota = scrie(folder);
    } catch (const Exception& e) {
        MessageBox(QStringLiteral("Eroare la salvarea declaratiei !!!\n%1").arg(e.Message), QStringLiteral("Eroare"),
                   MB_OK | MB_ICONERROR);
        return;
    }
    ShowMessage(nota.isEmpty() ? QStringLiteral("Salvare incheiata cu succes!")
                               : QStringLiteral("Salvare incheiata cu succes!\n") + nota);
}

void TEcranDeclaratie::FormClose(TCloseAction& action)
{
    // The error is shown and goes no further, so a row that cannot be posted does not stop the
    // base class from closing the window.
    try {
        PosteazaRandul();
    } catch (const Exception& e) {
        ShowMessage(e.Message);
    }
    TDialogKelbo::FormClose(action);
}
