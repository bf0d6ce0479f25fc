/*
 * Moves employees between a list of candidates and the list of rows kept in responsabili, and
 * edits a free text. PentruDeclaratii, set before the window is shown, decides which rows are
 * listed, added and removed. The list last touched by pointer or by Insert and Delete sets
 * UltimaListaStanga, and adding and removing work only for the matching side. Changes to the lists
 * are saved at once, while the text is written on closing: to a file, and from the close button
 * also to the parameters row.
 */
#include "settings/uTextStat.h"

#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/ui/DbGrid.h"
#include "settings/uParametrii.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfTextStat* fTextStat = nullptr;
bool TfTextStat::UltimaListaStanga = true;

TfTextStat::TfTextStat(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fTextStat")), instanta_(fTextStat, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Semnaturi pe state"));
    resize(800, 520);
    auto* g = new QGridLayout(this);
    titlu = new QLabel(this);
    titlu->setObjectName(QStringLiteral("titlu"));
    g->addWidget(titlu, 0, 0, 1, 2);
    inchide = ButonSetari(this, QStringLiteral("inchide"), QStringLiteral("X"));
    WayOut(inchide);
    inchide->setFixedWidth(28);
    g->addWidget(inchide, 0, 2, Qt::AlignRight);

    auto lista = [this](const char* nume, TDataSource* sursa) {
        auto* l = new TDBGrid(this, this, QString::fromLatin1(nume));
        l->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
        l->SetDataSource(sursa);
        l->SetColumns({TColumn{QStringLiteral("nume"), QStringLiteral("Nume"), 150},
                       TColumn{QStringLiteral("prenume"), QStringLiteral("Prenume"), 150}});
        // Both the grid and its viewport are watched, because in a scroll area the mouse events
        // over the rows go to the viewport.
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
        return l;
    };
    personal = lista("personal", dm->sPersonal);
    selectati = lista("selectati", extra_dm->sTextStat);
    personal->OnKeyDown = [this](int& key, int shift) { personalKeyDown(key, shift); };
    selectati->OnKeyDown = [this](int& key, int shift) { selectatiKeyDown(key, shift); };
    auto* mijloc = new QVBoxLayout;
    adauga = ButonSetari(this, QStringLiteral("adauga"), QStringLiteral(">>"));
    scoate = ButonSetari(this, QStringLiteral("scoate"), QStringLiteral("<<"));
    mijloc->addStretch();
    mijloc->addWidget(adauga);
    mijloc->addWidget(scoate);
    mijloc->addStretch();
    g->addWidget(personal, 1, 0);
    g->addLayout(mijloc, 1, 1);
    g->addWidget(selectati, 1, 2);
    // The two lists share the width, each whole with both its columns.
    for (TDBGrid* l : {personal, selectati})
        l->setMinimumWidth(l->horizontalHeader()->length() + l->verticalHeader()->width() + 2 * l->frameWidth() +
                           l->verticalScrollBar()->sizeHint().width());
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(text, 2, 0, 1, 3);
    connect(adauga, &QPushButton::clicked, this, Guarded([this] { adaugaClick(); }));
    connect(scoate, &QPushButton::clicked, this, Guarded([this] { scoateClick(); }));
    connect(inchide, &QPushButton::clicked, this, Guarded([this] { inchideClick(); }));
}

bool TfTextStat::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (o == personal || o == personal->viewport())
            UltimaListaStanga = true;
        else if (o == selectati || o == selectati->viewport())
            UltimaListaStanga = false;
    }
    return TDialogKelbo::eventFilter(o, e);
}

void TfTextStat::FormShow()
{
    TDialogKelbo::FormShow();
    // Recorded before hiding; read afterwards it would be false even when FormClose has to show
    // that window again.
    parametriiVizibili_ = fParametrii && fParametrii->isVisible();
    if (fParametrii)
        fParametrii->hide();
    TZQuery* q = extra_dm->qTextStat;
    q->Close();
    // The parameter is set while the query is closed, so that opening it brings the rows of the
    // current purpose.
    q->ParamByName(QStringLiteral("d")).SetAsInteger(PentruDeclaratii);
    q->Open();
    titlu->setText(PentruDeclaratii == 0
                       ? QStringLiteral("Persoanele selectate mai jos apar la sfarsitul statelor si centralizatoarelor")
                       : QStringLiteral("Responsabil declaratii"));
    if (!QFile::exists(CaleTextStat()))
        ScrieTextStat({});
    text->setPlainText(CitesteTextStat().join(u'\n'));
    scoate->setEnabled(!q->IsEmpty());
}

// Table and query are both reopened so that the right-hand list shows the change. Parameter d is
// not set again, so this relies on FormShow having set it.
void TfTextStat::redeschide()
{
    dm->tresponsabili->Close();
    dm->tresponsabili->Open();
    extra_dm->qTextStat->Close();
    extra_dm->qTextStat->Open();
}

void TfTextStat::adaugaClick()
{
    if (UltimaListaStanga && !dm->tPersonal->IsEmpty()) {
        TZTable* r = dm->tresponsabili;
        if (!r->Active())
            r->Open();
        const QVariant idpers = dm->tPersonal->FieldByName(QStringLiteral("id")).Value();
        // Declared before the transaction, so it is destroyed after it: the lists are read again
        // once the transaction has ended, also when an exception leaves the block.
        struct Redeschide {
            TfTextStat* f;
            ~Redeschide() { f->redeschide(); }
        } laSfarsit{this};
        // The new person responsible replaces the old one, or neither changes.
        TransactionGuard tranzactie(*dm->db);
        // Only purpose 1 deletes first; signatories, purpose 0, are added beside those already
        // there.
        if (PentruDeclaratii == 1 && r->Locate(QStringLiteral("declaratie"), {1}))
            r->Delete();
        r->Append();
        r->FieldByName(QStringLiteral("idpers")).SetValue(idpers);
        r->FieldByName(QStringLiteral("declaratie")).SetAsInteger(PentruDeclaratii);
        r->Post();
        tranzactie.Commit();
    }
    scoate->setEnabled(true);
}

// Does nothing unless the right-hand list was the last one used. The query's current row names the
// person, and the deletion itself goes through tresponsabili.
void TfTextStat::scoateClick()
{
    if (UltimaListaStanga)
        return;
    TZQuery* q = extra_dm->qTextStat;
    if (!q->IsEmpty()) {
        TZTable* r = dm->tresponsabili;
        // Only a row of this purpose: the same person may be both a
        // signatory and the person responsible for the declarations.
        if (r->Locate(QStringLiteral("idpers;declaratie"),
                      {q->FieldByName(QStringLiteral("idpers")).Value(), PentruDeclaratii})) {
            r->Delete();
            redeschide();
        }
    }
    // Checked after the reopening, so removing the last person also disables the button.
    if (q->IsEmpty())
        scoate->setEnabled(false);
}

void TfTextStat::personalKeyDown(int& key, int)
{
    if (key == Qt::Key_Insert) {
        key = 0;
        // The key may come while the pointer was last over the other list, so the side is set
        // here; otherwise adaugaClick would add nobody.
        UltimaListaStanga = true;
        adaugaClick();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfTextStat::selectatiKeyDown(int& key, int)
{
    if (key == Qt::Key_Delete) {
        key = 0;
        UltimaListaStanga = false;
        scoateClick();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfTextStat::inchideClick()
{
    // The text goes into the month's row as typed: it is bound when saved,
    // so commas and quotes need not be taken out.
    TZTable* p = dm->tParametrii;
    if (p->Active() && !p->IsEmpty()) {
        if (p->State() == dsBrowse)
            p->Edit();
        // The editor separates lines with LF alone, while the field gets CR LF: "a", LF, "b" is
        // stored as "a", CR, LF, "b". The row is not posted here.
        p->FieldByName(QStringLiteral("text")).SetAsString(text->toPlainText().split(u'\n').join(QStringLiteral("\r\n")));
    }
    Close();
}

// Writes the file on closing, also when Escape in a list closes the window without passing through
// inchideClick.
void TfTextStat::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    const QString t = text->toPlainText();
    // Splitting an empty text would give one empty line, so it is written as no lines at all.
    ScrieTextStat(t.isEmpty() ? QStringList() : t.split(u'\n'));
    extra_dm->qTextStat->Close();
    if (fParametrii && parametriiVizibili_)
        fParametrii->show();
}
