#include "shell/uMonitor.h"

#include "components/uAsteptati.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "shell/Actualizari.h"
#include "shell/Drepturi.h"
#include "shell/FormeMici.h"
#include "shell/Functii.h"
#include "shell/Indicii.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/ValoriImplicite.h"
#include "shell/uMain.h"
#include "shell/udm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfMonitor* fMonitor = nullptr;

namespace monitor {

// The parametri row of the month the company records, so that choosing the
// company opens on that month with its rates filled.
void scrieLunaImplicita(const QString& schema, int luna, int anul, const std::vector<ValoareImplicita>& valori)
{
    QStringList coloane{QStringLiteral("luna"), QStringLiteral("anul")};
    QVariantList valoriSql{luna, anul};
    for (const ValoareImplicita& v : valori) {
        coloane << QuoteIdent(v.coloana);
        valoriSql << v.valoare;
    }
    QStringList locuri;
    for (int i = 1; i <= valoriSql.size(); ++i)
        locuri << QStringLiteral("$%1").arg(i);
    dm->db->Exec(QStringLiteral("insert into %1.parametri (%2) values (%3)")
                     .arg(QuoteIdent(schema), coloane.join(QStringLiteral(", ")), locuri.join(QStringLiteral(", "))),
                 valoriSql);
}

// After a failed change the list shows again what the database holds; a
// list that cannot be read now (the connection is gone) keeps the error that
// brought us here as the one shown.
void reimprospateazaDupaEroare(TZTable* t)
{
    try {
        t->Refresh();
    } catch (const Exception&) {
    }
}

}  // namespace monitor

TfMonitor::TfMonitor(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fMonitor")), instanta_(fMonitor, this)
{
    SetCaption(QStringLiteral("Monitor Firme"));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetDataSource(dm->sMonitor);
    dbg->SetOptions(dbg->Options() | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetAlternateRowColor(QColor(235, 240, 250));
    QFont titlu = dbg->font();
    titlu.setBold(true);
    dbg->SetTitleFont(titlu);
    dbg->SetColumns({TColumn{QStringLiteral("numefirma"), QStringLiteral("Denumire firma"), 240},
                     TColumn{QStringLiteral("nume"), QStringLiteral("Schema lucru"), 110},
                     TColumn{QStringLiteral("cui"), QStringLiteral("cui")},
                     TColumn{QStringLiteral("luna"), QStringLiteral("luna")},
                     TColumn{QStringLiteral("anul"), QStringLiteral("anul")}});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    dbg->OnDblClick = [this] { j2Click(); };
    layout->addWidget(dbg, 1);
    Indiciu = new QLabel(this);
    Indiciu->setObjectName(QStringLiteral("Indiciu"));
    // A long hint goes on several lines: the chooser keeps its width, and
    // so the place it was centred in.
    Indiciu->setWordWrap(true);
    Indiciu->hide();
    layout->addWidget(Indiciu);
    connect(dm->sMonitor, &TDataSource::recordChanged, this, Guarded([this] { ArataIndiciu(); }));
    connect(dm->sMonitor, &TDataSource::dataSetChanged, this, Guarded([this] { ArataIndiciu(); }));

    j1 = ButonDialog(this, QStringLiteral("j1"), QStringLiteral("Firma noua (INS)"), 0, 0, 150);
    j2 = ButonDialog(this, QStringLiteral("j2"), QStringLiteral("Salarizare pentru firma selectata (ENTER)"), 0, 0, 290);
    j3 = ButonDialog(this, QStringLiteral("j3"), QStringLiteral("Sterge firma (DEL)"), 0, 0, 150);
    j4 = ButonDialog(this, QStringLiteral("j4"), QStringLiteral("X"), 0, 0, 32);
    WayOut(j4);
    auto* butoane = new QHBoxLayout;
    for (TQuenorButton* b : {j1, j2, j3, j4}) {
        b->setFixedHeight(32);
        b->setMinimumWidth(b == j4 ? 40 : b == j2 ? 300 : 140);
        butoane->addWidget(b, b == j4 ? 0 : 1);
        b->installEventFilter(this);
    }
    layout->addLayout(butoane);
    Paxtor = new QLabel(QStringLiteral("Paxtor"), this);
    Paxtor->setAlignment(Qt::AlignCenter);
    Paxtor->installEventFilter(this);
    layout->addWidget(Paxtor);

    j1->OnClick = [this] { j1Click(); };
    j2->OnClick = [this] { j2Click(); };
    j3->OnClick = [this] { j3Click(); };
    j4->OnClick = [this] { j4Click(); };
}

void TfMonitor::FormShow()
{
    TDialogKelbo::FormShow();
    ActualizeazaSchemaPublica();
    if (!dm->tMonitor->Active())
        dm->tMonitor->Open();
    // A change of company stands on the company the program works in; the
    // start-up on the last one chosen on this working folder (app.ini),
    // which another program on the same folder may have written since.
    if (FirmaLegata()) {
        if (!dm->tMonitor->Locate(QStringLiteral("id"), {dm->IdFirma}))
            dm->tMonitor->First();
    } else if (CitesteConfigurare(QStringLiteral("firma"), QStringLiteral("1")) == QStringLiteral("1")) {
        const QString id = CitesteConfigurare(QStringLiteral("id_firma"), QStringLiteral("0"));
        if (id != QStringLiteral("0") && !dm->tMonitor->Locate(QStringLiteral("id"), {id}))
            dm->tMonitor->First();
    }
    dm->Trelmax = CitesteComutator(QStringLiteral("Trelmax"), QStringLiteral("0"));
    dm->Zabrel = CitesteComutator(QStringLiteral("Zabrel"), QStringLiteral("0"));
    dm->Feltrana = CitesteComutator(QStringLiteral("Feltrana"), QStringLiteral("0"));
    dbg->setFocus();
}

void TfMonitor::dbgKeyDown(int& key, int)
{
    switch (key) {
    case Qt::Key_Escape: key = 0; j4Click(); break;
    case Qt::Key_Insert: key = 0; j1Click(); break;
    case Qt::Key_Delete: key = 0; j3Click(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = 0; j2Click(); break;
    default: break;
    }
}

void TfMonitor::j1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

bool TfMonitor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o != Paxtor) {
        int key = static_cast<QKeyEvent*>(e)->key();
        if (!TApplication::Guard([&] { j1KeyDown(key, 0); }) || key == 0)
            return true;
    }
    if (o == Paxtor && e->type() == QEvent::MouseButtonRelease) {
        TApplication::Guard([this] { j2Click(); });
        return true;
    }
    return TDialogKelbo::eventFilter(o, e);
}

void TfMonitor::j4Click() { SetModalResult(mrCancel); }

void TfMonitor::ArataIndiciu()
{
    // A new company has no name until its data are filled in; the list
    // says where, rather than showing an empty line.
    const TZTable* t = dm->tMonitor;
    const bool faraNume = t->Active() && !t->IsEmpty() &&
                          t->FieldByName(QStringLiteral("numefirma")).AsString().trimmed().isEmpty();
    Indiciu->setText(faraNume ? ::Indiciu(DrumFereastra::DateSocietate,
                                          QStringLiteral("Firma selectata nu are denumire: alegeti-o (ENTER), apoi %1."),
                                          QStringLiteral("Firma selectata nu are denumire: i-o da %2, din %1. Pana "
                                                         "atunci o puteti alege (ENTER) si lucra in ea."))
                              : QString());
    Indiciu->setVisible(faraNume);
}

void TfMonitor::j1Click()
{
    if (!VerificaDrept(Operatie::FirmaNoua))
        return;
    if (MessageDlg(QStringLiteral("Doriti sa adaugati o firma noua?"), mtWarning, mbYes | mbNo) != mrYes) {
        dbg->setFocus();
        return;
    }
    // The period a new company starts in; its month gets the year's
    // defaults with the legal figures of that month, read before anything
    // is written.
    const int luna = 1, anul = 2012;
    const std::vector<ValoareImplicita> valori = ValoriPrimaLuna(luna, anul);
    TZTable* t = dm->tMonitor;
    const AsteptatiPeDurata asteptati;
    try {
        // The number, the row and the schema are one change: a script that
        // fails leaves neither a row nor half a schema. The server makes
        // them with the script of its release, as the schema's owner, so
        // that every clerk can work in it and none can change its tables.
        TransactionGuard tranzactie(*dm->db);
        const TPgResult r = dm->db->ExecuteParams(QStringLiteral("select public.firma_noua($1, $2)"),
                                                  {QByteArray::number(luna), QByteArray::number(anul)});
        const QString schema = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
        if (!IsValidSchemaName(schema))
            throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(schema));
        monitor::scrieLunaImplicita(schema, luna, anul, valori);
        tranzactie.Commit();
    } catch (...) {
        monitor::reimprospateazaDupaEroare(t);
        throw;
    }
    t->Refresh();
    dbg->setFocus();
}

void TfMonitor::j3Click()
{
    if (!VerificaDrept(Operatie::StergereFirma))
        return;
    TZTable* t = dm->tMonitor;
    if (t->IsEmpty()) {
        dbg->setFocus();
        return;
    }
    const QString nume = t->FieldByName(QStringLiteral("nume")).AsString();
    if (MessageDlg(QStringLiteral("Doriti sa stergeti firma '%1'?").arg(nume), mtWarning, mbYes | mbNo) != mrYes) {
        dbg->setFocus();
        return;
    }
    if (!IsValidSchemaName(nume))
        throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(nume));
    // The company in use lets go of its schema first: nothing is left bound
    // to tables that are about to go.
    const bool inLucru = FirmaLegata() && dm->PrefixSchema == nume + u'.';
    if (inLucru) {
        DezleagaFirma();
        if (fMain)
            fMain->Panel1->clear();
    }
    // The program's objects of the schema and its row go together, dropped
    // by the server as their owner; what else stood in the schema (the
    // server's administrator's) stays, set aside, and is named.
    QString deoparte;
    try {
        const TPgResult r = dm->db->ExecuteParams(QStringLiteral("select public.sterge_firma($1)"), {nume.toUtf8()});
        if (!PQgetisnull(r.get(), 0, 0))
            deoparte = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    } catch (...) {
        monitor::reimprospateazaDupaEroare(t);
        throw;
    }
    t->Refresh();
    if (!deoparte.isEmpty())
        ShowMessage(deoparte);
    if (inLucru)
        ShowMessage(QStringLiteral("Firma '%1' in care lucrati a fost stearsa. Alegeti firma de lucru.").arg(nume));
    dbg->setFocus();
}

void TfMonitor::j2Click()
{
    if (AlegeFirma())
        SetModalResult(mrOk);
}
