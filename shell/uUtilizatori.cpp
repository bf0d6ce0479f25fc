#include "shell/uUtilizatori.h"

#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbControls.h"
#include "shell/FormeMici.h"
#include "shell/udm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfUtilizatori* fUtilizatori = nullptr;

namespace {

const char* const kTitlu = "Insert/Delete pentru a adauga/sterge un utilizator";

// The password as the server stores it, so the clear text never travels in
// a statement.
QString parolaCriptata(const QString& rol, const QString& parola)
{
    char* criptata = PQencryptPasswordConn(dm->db->Handle(), parola.toUtf8().constData(), rol.toUtf8().constData(), nullptr);
    if (!criptata)
        throw EZSQLException(QString::fromUtf8(PQerrorMessage(dm->db->Handle())).trimmed());
    const QString r = QString::fromUtf8(criptata);
    PQfreemem(criptata);
    return r;
}

QString literal(const QString& text)
{
    const QByteArray b = text.toUtf8();
    char* q = PQescapeLiteral(dm->db->Handle(), b.constData(), size_t(b.size()));
    const QString r = QString::fromUtf8(q);
    PQfreemem(q);
    return r;
}

void executa(const QString& sql)
{
    dm->qManevra->Close();
    dm->qManevra->SQL.SetText(sql);
    dm->qManevra->ExecSQL();
}

}  // namespace

TfUtilizatori::TfUtilizatori(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fUtilizatori"))
{
    fUtilizatori = this;
    SetCaption(QString::fromLatin1(kTitlu));
    resize(363, 362);
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetDataSource(dm->sUtilizatori);
    dbg->SetOptions(dbg->Options() | dgRowSelect);
    dbg->SetColumns({TColumn{QStringLiteral("nume")}});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    auto* p = new QVBoxLayout(panel);
    auto camp = [&](const QString& eticheta, QWidget* w) {
        p->addWidget(new QLabel(eticheta, panel));
        p->addWidget(w);
        w->installEventFilter(this);
    };
    nume = new TDBEdit(panel, this, QStringLiteral("nume"));
    nume->SetDataSource(dm->sUtilizatori);
    nume->SetDataField(QStringLiteral("nume"));
    camp(QStringLiteral("Nume"), nume);
    parola = new QLineEdit(panel);
    parola->setObjectName(QStringLiteral("parola"));
    parola->setEchoMode(QLineEdit::Password);
    camp(QStringLiteral("Parola"), parola);
    reparola = new QLineEdit(panel);
    reparola->setObjectName(QStringLiteral("reparola"));
    reparola->setEchoMode(QLineEdit::Password);
    camp(QStringLiteral("Repeta parola"), reparola);
    auto* drepturi = new QGroupBox(QStringLiteral("Drepturi"), panel);
    auto* d = new QVBoxLayout(drepturi);
    auto bifa = [&](const QString& numeBifa, const QString& text, const QString& camp) {
        auto* c = new TDBCheckBox(drepturi, this, numeBifa);
        c->setText(text);
        c->SetDataSource(dm->sUtilizatori);
        c->SetDataField(camp);
        c->installEventFilter(this);
        d->addWidget(c);
        return c;
    };
    c1 = bifa(QStringLiteral("c1"), QStringLiteral("Administrare"), QStringLiteral("administrare"));
    c2 = bifa(QStringLiteral("c2"), QStringLiteral("Salarizare"), QStringLiteral("salarizare"));
    c3 = bifa(QStringLiteral("c3"), QStringLiteral("Personal"), QStringLiteral("personal"));
    DBCheckBox1 = bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("Vizitator (vizualizare liste)"), QStringLiteral("guest"));
    p->addWidget(drepturi);
    auto* butoane = new QHBoxLayout;
    jx1 = ButonDialog(this, QStringLiteral("jx1"), QStringLiteral("De acord (F12)"), 0, 0, 150);
    JvXPButton1 = ButonDialog(this, QStringLiteral("JvXPButton1"), QStringLiteral("Renunta"), 0, 0, 150);
    jx1->setParent(panel);
    JvXPButton1->setParent(panel);
    butoane->addWidget(jx1);
    butoane->addWidget(JvXPButton1);
    p->addLayout(butoane);
    layout->addWidget(panel);
    jx1->OnClick = [this] { jx1Click(); };
    JvXPButton1->OnClick = [this] { JvXPButton1Click(); };
    connect(c1, &QCheckBox::clicked, this, [this] { c1Click(); });
    panel->hide();
}

void TfUtilizatori::FormShow()
{
    TDialogKelbo::FormShow();
    panel->hide();
    dbg->setFocus();
}

void TfUtilizatori::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_F12 && panel->isVisible()) {
        key = 0;
        jx1Click();
    }
}

bool TfUtilizatori::EsteUtilizatorulCurent()
{
    dm->qManevra->Close();
    dm->qManevra->SQL.SetText(QStringLiteral("select session_user as utilizator"));
    dm->qManevra->Open();
    const QString curent = dm->qManevra->FieldByName(QStringLiteral("utilizator")).AsString();
    dm->qManevra->Close();
    return curent == dm->tUtilizatori->FieldByName(QStringLiteral("nume")).AsString();
}

void TfUtilizatori::dbgKeyDown(int& key, int)
{
    TZTable* t = dm->tUtilizatori;
    switch (key) {
    case Qt::Key_Escape:
        key = 0;
        SetModalResult(mrCancel);
        break;
    case Qt::Key_Insert:
        key = 0;
        t->Insert();
        panel->show();
        for (QWidget* w : std::initializer_list<QWidget*>{nume, parola, reparola})
            w->setEnabled(true);
        parola->clear();
        reparola->clear();
        SetCaption(QStringLiteral(" "));
        nume->setFocus();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        if (t->IsEmpty())
            break;
        if (EsteUtilizatorulCurent()) {
            ShowMessage(QStringLiteral("Nu puteti modifica userul curent!"));
            break;
        }
        t->Edit();
        panel->show();
        for (QWidget* w : std::initializer_list<QWidget*>{nume, parola, reparola})
            w->setEnabled(false);
        SetCaption(QStringLiteral(" "));
        c1->setFocus();
        break;
    case Qt::Key_Delete: {
        key = 0;
        if (t->IsEmpty())
            break;
        if (EsteUtilizatorulCurent()) {
            ShowMessage(QStringLiteral("Nu puteti sterge userul curent!"));
            break;
        }
        if (MessageBox(QStringLiteral("Doriti stergerea utilizatorului curent?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK ||
            MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
            break;
        // The role and its row go together.
        TransactionGuard tranzactie(*dm->db);
        executa(QStringLiteral("drop role ") + QuoteIdent(t->FieldByName(QStringLiteral("nume")).AsString()));
        t->Delete();
        tranzactie.Commit();
        break;
    }
    default:
        break;
    }
}

bool TfUtilizatori::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        auto* w = qobject_cast<QWidget*>(o);
        if (key == Qt::Key_Escape) {
            JvXPButton1Click();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && w) {
            w->nextInFocusChain()->setFocus();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        if (o == reparola)
            reparolaExit();
        else if (o == c1)
            c1Click();
    }
    return TDialogKelbo::eventFilter(o, e);
}

void TfUtilizatori::reparolaExit()
{
    if (reparola->text() != parola->text()) {
        ShowMessage(QStringLiteral("Atentie la parola"));
        parola->setFocus();
    }
}

void TfUtilizatori::c1Click()
{
    const bool admin = c1->isChecked();
    TZTable* t = dm->tUtilizatori;
    if (admin && (t->State() == dsInsert || t->State() == dsEdit)) {
        t->FieldByName(QStringLiteral("salarizare")).SetAsBoolean(false);
        t->FieldByName(QStringLiteral("personal")).SetAsBoolean(false);
    }
    c2->setEnabled(!admin);
    c3->setEnabled(!admin);
}

void TfUtilizatori::jx1Click()
{
    TZTable* t = dm->tUtilizatori;
    {
        // A new role and its row stand or fall together.
        TransactionGuard tranzactie(*dm->db);
        if (t->State() == dsInsert) {
            nume->UpdateRecord();
            const QString rol = nume->text();
            executa(QStringLiteral("CREATE USER %1 WITH superuser PASSWORD %2")
                        .arg(QuoteIdent(rol), literal(parolaCriptata(rol, parola->text()))));
        }
        t->Post();
        tranzactie.Commit();
    }
    t->Refresh();
    AscundePanoul();
}

void TfUtilizatori::JvXPButton1Click()
{
    dm->tUtilizatori->Cancel();
    AscundePanoul();
}

void TfUtilizatori::AscundePanoul()
{
    panel->hide();
    nume->setEnabled(true);
    parola->setEnabled(true);
    reparola->setEnabled(true);
    SetCaption(QString::fromLatin1(kTitlu));
    dbg->setFocus();
}
