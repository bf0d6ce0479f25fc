#include "shell/uUtilizatori.h"

#include "platform/core/Application.h"
#include "shell/Ecrane.h"

#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "platform/db/DbErrors.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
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

// Users are managed by the server's function for them, which runs with the
// rights of the one role that may create roles and checks that the session's
// user is an administrator: the role, its place among the clerks and its row
// stand or fall together there.
void utilizatorAplicatie(const char* actiune, const QString& rol, const TPgParam& parola, TZTable* t)
{
    auto drept = [t](const char* camp) -> TPgParam {
        if (!t)
            return std::nullopt;
        return t->FieldByName(QString::fromLatin1(camp)).AsBoolean() ? QByteArray("true") : QByteArray("false");
    };
    dm->db->ExecuteParams(QStringLiteral("select public.utilizator_aplicatie($1, $2, $3, $4, $5, $6, $7)"),
                          {QByteArray(actiune), rol.toUtf8(), parola, drept("administrare"), drept("salarizare"),
                           drept("personal"), drept("guest")});
}

// Whether the name is a login of the program's users that this database
// does not let in (another database of the program on the server made it:
// it is in that database's group of users, or in the group of the older
// versions' databases).
bool alAlteiBaze(const QString& rol)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select exists (select 1 from pg_catalog.pg_roles r where r.rolname = $1 and r.rolcanlogin "
                       "and not r.rolsuper and exists (select 1 from pg_catalog.pg_auth_members a "
                       "join pg_catalog.pg_roles g on g.oid = a.roleid where a.member = r.oid "
                       "and (g.rolname = 'kelbo_clerks' or g.rolname ~ '^kelbo_.+_utilizatori$')) "
                       "and not pg_catalog.pg_has_role(r.oid, public.grup_kelbo('utilizatori'), 'MEMBER'))"),
        {rol.toUtf8()});
    return QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
}

// The databases of an older release of the program on this server that
// let the login in (their doors name a group of his; a database of this
// release holds the users' functions of kelbo_roluri): there the older
// release's rules hold for him until each is converted, whatever this
// database gives him.
QStringList bazeVechiAle(const QString& rol)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select distinct d.datname::text from pg_catalog.pg_database d "
                       "cross join lateral pg_catalog.aclexplode(d.datacl) x "
                       "where d.datname <> pg_catalog.current_database() and x.privilege_type = 'CONNECT' "
                       "and x.grantee <> 0 and pg_catalog.pg_has_role($1::text::name, x.grantee, 'MEMBER') "
                       "and not exists (select 1 from pg_catalog.pg_shdepend s join pg_catalog.pg_roles w "
                       "on w.oid = s.refobjid where s.dbid = d.oid and w.rolname = 'kelbo_roluri' "
                       "and s.refclassid = 'pg_catalog.pg_authid'::pg_catalog.regclass) "
                       "order by 1"),
        {rol.toUtf8()});
    QStringList baze;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        baze << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    return baze;
}

// The server's limit on names, in bytes of UTF-8; a longer name would be cut.
int lungimeMaximaNume()
{
    const TPgResult r = dm->db->Execute(QStringLiteral("select current_setting('max_identifier_length')"));
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

}  // namespace

namespace utilizatori_fereastra {

// Shows and hides the widgets with the panel.
class CuPanoul : public QObject {
public:
    CuPanoul(QWidget* panou, std::initializer_list<QWidget*> insotitori) : QObject(panou), insotitori_(insotitori)
    {
        panou->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            for (QWidget* w : insotitori_)
                w->setVisible(e->type() == QEvent::ShowToParent);
        return QObject::eventFilter(o, e);
    }

private:
    QList<QWidget*> insotitori_;
};

}  // namespace utilizatori_fereastra

TfUtilizatori::TfUtilizatori(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fUtilizatori"))
{
    fUtilizatori = this;
    FerestreDeSetari.Utilizatori = this;
    connect(this, &QObject::destroyed, this, Guarded([this] {
        if (fUtilizatori == this)
            fUtilizatori = nullptr;
        if (FerestreDeSetari.Utilizatori == this)
            FerestreDeSetari.Utilizatori = nullptr;
    }));
    SetCaption(QString::fromLatin1(kTitlu));
    resize(363, 362);
    KeyPreview = true;
    // The fields open beside the list, so that the window grows across and
    // its buttons stay on a small screen.
    auto* layout = new QHBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetDataSource(dm->sUtilizatori);
    dbg->SetOptions(dbg->Options() | dgRowSelect);
    dbg->SetColumns({TColumn{QStringLiteral("nume"), QString(), 170}});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->setMinimumWidth(200);
    // Under the list, who administers the program besides the rows it shows.
    auto* stanga = new QVBoxLayout;
    stanga->addWidget(dbg, 1);
    Administratori = new QLabel(this);
    Administratori->setObjectName(QStringLiteral("Administratori"));
    Administratori->setWordWrap(true);
    Administratori->setTextFormat(Qt::PlainText);
    stanga->addWidget(Administratori);
    layout->addLayout(stanga, 1);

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
    HoldsTyping({parola, reparola});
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
    auto* dreapta = new QVBoxLayout;
    dreapta->addWidget(panel);
    // The tiles draw over their form, so they are the form's own children,
    // under the fields, and come and go with them.
    auto* butoane = new QHBoxLayout;
    jx1 = ButonDialog(this, QStringLiteral("jx1"), QStringLiteral("De acord (F12)"), 0, 0, 150);
    JvXPButton1 = ButonDialog(this, QStringLiteral("JvXPButton1"), QStringLiteral("Renunta"), 0, 0, 150);
    for (QWidget* b : {static_cast<QWidget*>(jx1), static_cast<QWidget*>(JvXPButton1)}) {
        b->setMinimumSize(150, 32);  // the whole caption
        butoane->addWidget(b);
    }
    dreapta->addLayout(butoane);
    dreapta->addStretch();
    layout->addLayout(dreapta);
    new utilizatori_fereastra::CuPanoul(panel, {jx1, JvXPButton1});
    jx1->OnClick = [this] { jx1Click(); };
    JvXPButton1->OnClick = [this] { JvXPButton1Click(); };
    connect(c1, &QCheckBox::clicked, this, Guarded([this] { c1Click(); }));
    panel->hide();
}

void TfUtilizatori::FormShow()
{
    TDialogKelbo::FormShow();
    panel->hide();
    // The users as the server holds them now: the window, made before the
    // company was chosen, has not read them yet (or read them long ago).
    TZTable* t = dm->tUtilizatori;
    if (t->Active())
        t->Refresh();
    else
        t->Open();
    ArataAdministratorii();
    dbg->setFocus();
}

void TfUtilizatori::ArataAdministratorii()
{
    // The logins of this database that are administrators by the rule the
    // program reads rights with: a row with the right, or no row and the
    // database's first administrator; and the user the window runs as,
    // whatever he is. Quietly: a list that cannot be read now keeps what it
    // said (an error being told already).
    TPgResult r;
    try {
        r = dm->db->Execute(QStringLiteral(
            "select r.rolname::text, r.rolname = session_user, u.id is not null, r.rolsuper "
            "from pg_catalog.pg_roles r left join public.utilizatori u on u.nume = r.rolname::text "
            "where r.rolname = session_user or (r.rolcanlogin and not r.rolsuper "
            "and pg_catalog.pg_has_role(r.oid, public.grup_kelbo('utilizatori'), 'MEMBER') "
            "and coalesce(u.administrare, exists (select 1 from public.primul_administrator p "
            "where p.rol = r.oid)) and not coalesce(u.guest, false)) "
            "order by 1"));
    } catch (const Exception&) {
        return;
    }
    QString eu;
    QStringList altii;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString nume = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const bool listat = PQgetvalue(r.get(), i, 2)[0] == 't';
        if (PQgetvalue(r.get(), i, 1)[0] != 't') {
            altii << (listat ? nume : nume + QStringLiteral(" (fara rand in lista)"));
            continue;
        }
        if (listat)
            continue;
        eu = PQgetvalue(r.get(), i, 3)[0] == 't'
                 ? QStringLiteral("Lucrati ca %1, administrator al serverului de baze de date: nu apare in lista, "
                                  "are toate drepturile.\n")
                       .arg(nume)
                 : QStringLiteral("Lucrati ca %1, care nu apare in lista: primul administrator al bazei de date, "
                                  "fara rand in lista, are drepturile unui administrator.\n")
                       .arg(nume);
    }
    Administratori->setText(eu + (altii.isEmpty() ? QStringLiteral("Nu mai este alt administrator al programului.")
                                                  : QStringLiteral("Alti administratori ai programului: %1.")
                                                        .arg(altii.join(QStringLiteral(", ")))));
}

void TfUtilizatori::FormClose(TCloseAction& action)
{
    // A row left half typed would be posted by the next move.
    const TDataSetState stare = dm->tUtilizatori->State();
    if (stare == dsInsert || stare == dsEdit)
        JvXPButton1Click();
    TDialogKelbo::FormClose(action);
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
        // While the panel is open no move of the grid may post the row.
        dbg->setEnabled(false);
        panel->show();
        for (QWidget* w : std::initializer_list<QWidget*>{nume, parola, reparola})
            w->setEnabled(true);
        GolesteParolele();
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
        dbg->setEnabled(false);
        panel->show();
        // Another user's rights: nothing typed for an earlier one shows.
        GolesteParolele();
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
        utilizatorAplicatie("sterge", t->FieldByName(QStringLiteral("nume")).AsString(), std::nullopt, nullptr);
        t->Refresh();
        ArataAdministratorii();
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
            TApplication::Guard([this] { JvXPButton1Click(); });
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && w) {
            // To the next control that takes keys (the labels between do
            // not), so that what is typed next reaches it.
            focusNextChild();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        if (o == reparola)
            TApplication::Guard([this] { reparolaExit(); });
        else if (o == c1)
            TApplication::Guard([this] { c1Click(); });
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

bool TfUtilizatori::NumeSiParolaBune(bool cuParola)
{
    const QString rol = dm->tUtilizatori->FieldByName(QStringLiteral("nume")).AsString();
    const int lungime = lungimeMaximaNume();
    QWidget* gresit = nullptr;
    if (rol.isEmpty()) {
        ShowMessage(QStringLiteral("Introduceti numele utilizatorului!"));
        gresit = nume;
    } else if (rol.toUtf8().size() > lungime) {
        ShowMessage(QStringLiteral("Numele utilizatorului este prea lung: cel mult %1 de octeti!").arg(lungime));
        gresit = nume;
    } else if (cuParola && parola->text().isEmpty()) {
        ShowMessage(QStringLiteral("Introduceti parola!"));
        gresit = parola;
    }
    if (gresit)
        gresit->setFocus();
    return !gresit;
}

void TfUtilizatori::jx1Click()
{
    TZTable* t = dm->tUtilizatori;
    const bool nou = t->State() == dsInsert;
    t->UpdateRecord();
    const QString rol = t->FieldByName(QStringLiteral("nume")).AsString();
    // A login that another database of the program on this server made is
    // made a user of this one too, when the administrator says so; his
    // password is his own and stays as it is.
    if (nou && !NumeSiParolaBune(false))
        return;  // the panel stays open for correction
    const bool existent = nou && alAlteiBaze(rol);
    if (existent) {
        // In his databases of an older release nothing of this one reaches
        // him: he is told so.
        const QStringList vechi = bazeVechiAle(rol);
        const QString reguli =
            vechi.isEmpty() ? QString()
            : vechi.size() == 1
                ? QStringLiteral(" In baza de date %1, a unei versiuni anterioare a programului, pentru el raman "
                                 "regulile acelei versiuni pana cand este convertita (pana cand ruleaza in ea scriptul "
                                 "public.sql al acestei versiuni).")
                      .arg(vechi[0])
                : QStringLiteral(" In bazele de date %1, ale unor versiuni anterioare ale programului, pentru el raman "
                                 "regulile acelor versiuni pana cand sunt convertite (pana cand ruleaza in ele scriptul "
                                 "public.sql al acestei versiuni).")
                      .arg(vechi.join(QStringLiteral(", ")));
        if (MessageDlg(QStringLiteral("Utilizatorul %1 exista deja pe server, la alta baza de date a programului. Il "
                                      "adaugati si in aceasta baza de date, cu drepturile bifate? Parola lui ramane cea "
                                      "pe care o are.")
                               .arg(rol) +
                           reguli,
                       mtConfirmation, mbYesNo) != mrYes)
            return;  // the panel stays open for another name
    }
    if (nou && !existent && !NumeSiParolaBune(true))
        return;  // the panel stays open for correction
    try {
        utilizatorAplicatie(nou ? "adauga" : "modifica", rol,
                            nou && !existent ? TPgParam(parolaCriptata(rol, parola->text()).toUtf8()) : TPgParam(),
                            t);
    } catch (...) {
        // A refused change is dropped, so that no later move posts it.
        t->Cancel();
        AscundePanoul();
        throw;
    }
    // The row as the server wrote it.
    t->Cancel();
    t->Refresh();
    t->Locate(QStringLiteral("nume"), {rol});
    AscundePanoul();
}

void TfUtilizatori::JvXPButton1Click()
{
    if (!DropTyping())
        return;
    dm->tUtilizatori->Cancel();
    AscundePanoul();
}

void TfUtilizatori::GolesteParolele()
{
    parola->clear();
    reparola->clear();
}

void TfUtilizatori::AscundePanoul()
{
    // A password stays nowhere once its user is done with.
    GolesteParolele();
    TypingSaved();
    panel->hide();
    dbg->setEnabled(true);
    nume->setEnabled(true);
    parola->setEnabled(true);
    reparola->setEnabled(true);
    SetCaption(QString::fromLatin1(kTitlu));
    ArataAdministratorii();
    dbg->setFocus();
}
