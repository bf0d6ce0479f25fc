/*
 * Drives the cumulation window: it builds the buttons and the three bars, runs the adding up of
 * the declaration files and prints or saves the result. A run goes from the folder list through
 * CumulDeclaratii, first Citeste and then Scrie, into the work tables and the dbf at
 * CaleViramente, which b_virClick reads back later. The shared module dm supplies the month, the
 * year, the company row and the schema prefix of the queries. Progress reporting turns the message
 * loop during a run, so ocupat_ makes the click handlers return at once until the run ends.
 */
#include "fiscal/uCumulFirme.h"

#include "components/uQuenorPreview.h"
#include "fiscal/SalvareCumul.h"
#include "fiscal/ViramenteCumulate.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/files/DbfTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"
#include "shell/quViramente.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fiscal;

namespace {

// Latin-1 is enough for the plain ASCII names and SQL passed here; captions and messages from
// UTF-8 sources go through fromUtf8 instead.
QString Sir(const char* s) { return QString::fromLatin1(s); }

// The month's parameters row, column by name (empty when there is none).
QHash<QString, QString> ParametriiLunii()
{
    // Month and year are bound as parameters, but the schema prefix has to be pasted into the text
    // because an identifier cannot be bound. With several rows for the month, the one with the
    // lowest id is taken.
    const TPgResult r = dm->db->ExecuteParams(
        Sir("select * from %1parametri where luna = $1 and anul = $2 order by id limit 1").arg(dm->PrefixSchema),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    QHash<QString, QString> h;
    if (PQntuples(r.get()) == 0)
        return h;
    // NULL columns are left out, so a later value() gives an empty string for them, just as for a
    // column that does not exist. An empty hash is how b_virClick recognises a month without
    // parameters.
    for (int c = 0; c < PQnfields(r.get()); ++c)
        if (!PQgetisnull(r.get(), 0, c))
            h.insert(QString::fromUtf8(PQfname(r.get(), c)), QString::fromUtf8(PQgetvalue(r.get(), 0, c)));
    return h;
}

// A missing, NULL or empty column gives a default Currency instead of being parsed, so callers
// need no check of their own.
Currency Cota(const QHash<QString, QString>& p, const char* c)
{
    const QString v = p.value(Sir(c));
    return v.isEmpty() ? Currency() : Currency::FromString(v);
}

// The folders of the list, in the order of their rows.
QStringList Folderele()
{
    const TPgResult r =
        dm->db->ExecuteParams(Sir("select denumire, denumire1 from %1directoare order by id").arg(dm->PrefixSchema), {});
    QStringList l;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString d = QString::fromUtf8(PQgetvalue(r.get(), i, 0)).trimmed();
        // One row without a folder stops the whole run before any file is read; skipping it would
        // leave that payroll out of the group's totals. The message names the row by its
        // denumire1, the second column of the query.
        if (d.isEmpty())
            throw Exception(QStringLiteral("Directorul randului \"%1\" nu este stabilit: alegeti-l in \"Directoare "
                                           "Cumul\".")
                                .arg(QString::fromUtf8(PQgetvalue(r.get(), i, 1))));
        l << d;
    }
    return l;
}

// Asks in a single query whether at least one of the TabeleCumul tables has a row, by joining one
// "exists" per table with "or". PostgreSQL sends a boolean as the text "t" or "f", hence the
// comparison.
bool AreDeclaratie()
{
    QStringList parti;
    for (const QString& t : TabeleCumul())
        parti << Sir("exists (select 1 from %1%2)").arg(dm->PrefixSchema, t);
    const TPgResult r = dm->db->ExecuteParams(Sir("select ") + parti.join(Sir(" or ")), {});
    return QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
}

}  // namespace

namespace fiscal {

// Switches the title together with the items but leaves continut alone, so a bar that was open
// stays open while it is disabled.
void BaraCumul::setEnabled(bool b)
{
    titlu->setEnabled(b);
    for (QPushButton* e : elemente)
        e->setEnabled(b);
}

// The title can speak for the whole bar because setEnabled gives it and the items the same state.
bool BaraCumul::isEnabled() const { return titlu->isEnabled(); }

// Combines two sources: the current record of tMonitor for the company and the month's parametri
// row for the rates. A NULL ziualichidarii leaves the member at its default. A month without a
// parameters row raises no error here: the rates are then default values and caen is empty.
ParametriCumul ParametriFirmei()
{
    ParametriCumul p;
    p.luna = dm->LunaCurenta;
    p.anul = dm->AnulCurent;
    TDataSet* m = dm->tMonitor;
    p.cui = m->FieldByName(Sir("cui")).AsString().trimmed();
    p.numeFirma = m->FieldByName(Sir("numefirma")).AsString();
    if (!m->FieldByName(Sir("ziualichidarii")).IsNull())
        p.ziuaLichidarii = m->FieldByName(Sir("ziualichidarii")).AsInteger();
    p.lichidareInLuna = m->FieldByName(Sir("lichidareainluna")).AsBoolean();
    const auto r = ParametriiLunii();
    p.procentcci = Cota(r, "procentcci");
    p.procentfambp = Cota(r, "procentfambp");
    p.procentsomajangajator = Cota(r, "procentsomajangajator");
    p.procentcasangajator = Cota(r, "procentcasangajator");
    p.procentcasgrupa2 = Cota(r, "procentcasgrupa2");
    p.procentcasgrupa1 = Cota(r, "procentcasgrupa1");
    p.caen = r.value(Sir("caen"));
    return p;
}

}  // namespace fiscal

TfCumulFirme::TfCumulFirme(TComponent* owner) : TDialogKelbo(owner, Sir("fCumulFirme")), instanta_(fCumulFirme, this)
{
    SetCaption(Sir("CumulFirme"));
    // Lets the form see keys before the focused control does, so FormKeyDown gets Escape from
    // whichever button has the focus.
    KeyPreview = true;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* l = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    // An ampersand in the text makes the next letter the Alt shortcut: "&Viramente" answers to
    // Alt+V and "I&nchide" to Alt+N.
    auto buton = [this, sus](const char* text, const char* nume) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(Sir(nume));
        b->setMinimumHeight(32);
        sus->addWidget(b);
        return b;
    };
    j1 = buton("Cumuleaza", "j1");
    b_salvare = buton("Salvare declaratii", "b_salvare");
    b_vir = buton("&Viramente", "b_vir");
    JvXPButton3 = buton("I&nchide", "JvXPButton3");
    l->addLayout(sus);

    auto* bare = new QHBoxLayout;
    // Builds one column: a checkable title button with a content widget under it that the title
    // shows or hides. The items are appended to b.elemente in the order of the captions, and the
    // print connections further down find them by that position.
    auto bara = [this, bare](BaraCumul& b, const char* nume, const char* titlu, std::initializer_list<const char*> elemente,
                             bool deschisa) {
        auto* coloana = new QVBoxLayout;
        b.titlu = new QPushButton(QString::fromUtf8(titlu), this);
        b.titlu->setObjectName(Sir(nume));
        b.titlu->setCheckable(true);
        b.titlu->setChecked(deschisa);
        QFont f = b.titlu->font();
        f.setBold(true);
        b.titlu->setFont(f);
        b.continut = new QWidget(this);
        auto* c = new QVBoxLayout(b.continut);
        c->setContentsMargins(6, 0, 0, 0);
        for (const char* e : elemente) {
            auto* x = new QPushButton(QString::fromUtf8(e), b.continut);
            x->setFlat(true);
            x->setStyleSheet(Sir("text-align: left"));
            c->addWidget(x);
            b.elemente << x;
        }
        // The first visibility is set by hand because setChecked ran before the connection below
        // existed, so its toggled signal reached nobody.
        b.continut->setVisible(deschisa);
        connect(b.titlu, &QPushButton::toggled, b.continut, &QWidget::setVisible);
        coloana->addWidget(b.titlu);
        coloana->addWidget(b.continut);
        // The stretch takes up the spare height, so a bar with two items stays at the top beside
        // one with six.
        coloana->addStretch();
        bare->addLayout(coloana, 1);
    };
    // The caption order is tied to the indexes used below: elemente[0] is "Anexa 3a" and
    // elemente[5] is "Salvare declaratii". A caption inserted in the middle shifts the later ones
    // onto the wrong action unless the indexes move too.
    bara(sanatate, "sanatate", "Sanatate",
         {"Anexa 3a", "Anexa 3b", "Anexa 3c", "Anexa1 concedii", "Anexa2 concedii", "Salvare declaratii"}, false);
    bara(pensii, "pensii", "Pensii", {"Listare anexa1", "Listare anexa2"}, true);
    bara(somaj, "somaj", "Somaj", {"Listare Anexa1", "Listare Anexa2"}, true);
    l->addLayout(bare, 1);

    lSumar = new QLabel(this);
    lSumar->setObjectName(Sir("lSumar"));
    lSumar->setWordWrap(true);
    lSumar->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(lSumar);
    pb = new QProgressBar(this);
    pb->setObjectName(Sir("pb"));
    pb->setTextVisible(false);
    pb->hide();
    l->addWidget(pb);
    bffd1 = new TBrowseForFolderDialog(this, Sir("bffd1"));
    bffd1->Title = Sir("Directorul declaratiilor cumulate");
    resize(620, 330);

    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(b_salvare, &QPushButton::clicked, this, Guarded([this] { b_salvareClick(); }));
    connect(b_vir, &QPushButton::clicked, this, Guarded([this] { b_virClick(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));

    // The print items over the declarations' reports (none while that part
    // is missing: the item says so).
    auto tipareste = [this](QPushButton* b, std::function<void()> f) {
        // Each button keeps its own copy of the action. An exception from a report ends as a
        // message here, and a click that arrives during a run is dropped.
        connect(b, &QPushButton::clicked, this, Guarded([this, f = std::move(f)] {
            if (ocupat_)
                return;
            try {
                f();
            } catch (const std::exception& e) {
                ShowMessage(QString::fromUtf8(e.what()));
            }
        }));
    };
    // Captures a pointer to the member, not the function stored in it, so TiparireAnexe is looked
    // up at the click. A report registered after this window was built is therefore still found.
    auto anexa = [](std::function<void()> AnexeDeclaratii::*m) {
        return [m] {
            if (const auto& f = TiparireAnexe.*m)
                f();
            else
                ShowMessage(QString::fromUtf8(kPrelucrareIndisponibila));
        };
    };
    tipareste(sanatate.elemente[0], anexa(&AnexeDeclaratii::Anexa3a));
    tipareste(sanatate.elemente[1], anexa(&AnexeDeclaratii::Anexa3b));
    tipareste(sanatate.elemente[2], anexa(&AnexeDeclaratii::Anexa3c));
    // This annex cannot go through anexa because it takes an argument: tot_anter of the cm1 row
    // with the highest id. Both a NULL there and an empty cm1 give 0.
    tipareste(sanatate.elemente[3], [] {
        if (!TiparireAnexe.Concedii1) {
            ShowMessage(QString::fromUtf8(kPrelucrareIndisponibila));
            return;
        }
        const TPgResult r = dm->db->ExecuteParams(
            Sir("select coalesce(tot_anter, 0) from %1cm1 order by id desc limit 1").arg(dm->PrefixSchema), {});
        TiparireAnexe.Concedii1(PQntuples(r.get()) ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0);
    });
    tipareste(sanatate.elemente[4], anexa(&AnexeDeclaratii::Concedii2));
    // "Salvare declaratii" of the bar does what the button does.
    tipareste(sanatate.elemente[5], [this] { b_salvareClick(); });
    tipareste(pensii.elemente[0], anexa(&AnexeDeclaratii::Pensii1));
    tipareste(pensii.elemente[1], anexa(&AnexeDeclaratii::Pensii2));
    tipareste(somaj.elemente[0], anexa(&AnexeDeclaratii::Somaj1));
    tipareste(somaj.elemente[1], anexa(&AnexeDeclaratii::Somaj2));
    // Starts off and is switched on by the first successful run. Activeaza never switches it off
    // again, so showing the same window a second time leaves the button usable.
    b_vir->setEnabled(false);
}

// The path is worked out from the working folder at each call, so the run that writes the dbf and
// the list that reads it must see the same working folder.
QString TfCumulFirme::CaleViramente() { return QDir::current().filePath(Sir("Data/viramente.dbf")); }

// Each showing starts without a result: saving and the bars stay off until a run succeeds, even if
// the tables still hold an earlier cumulation.
void TfCumulFirme::FormShow()
{
    TDialogKelbo::FormShow();
    Activeaza(false);
    lSumar->clear();
}

// Works both ways for saving and the bars, but only turns b_vir on: that list needs the dbf, not a
// run made during this showing.
void TfCumulFirme::Activeaza(bool dupaCumul)
{
    b_salvare->setEnabled(dupaCumul);
    sanatate.setEnabled(dupaCumul);
    pensii.setEnabled(dupaCumul);
    somaj.setEnabled(dupaCumul);
    if (dupaCumul)
        b_vir->setEnabled(true);
}

// With false it only clears the flag. Enabling the controls again is left to Deblocare in j1Click,
// which knows what state they had before the run.
void TfCumulFirme::Blocheaza(bool b)
{
    ocupat_ = b;
    if (b) {
        for (QPushButton* x : {j1, b_salvare, b_vir, JvXPButton3})
            x->setEnabled(false);
        for (BaraCumul* x : {&sanatate, &pensii, &somaj})
            x->setEnabled(false);
    }
}

// The order matters: the folders are checked first, then the user confirms, then the window is
// locked, and only after that are files read and tables written. Leaving at either of the first
// two steps changes nothing.
void TfCumulFirme::j1Click()
{
    if (ocupat_)
        return;
    try {
        const QStringList foldere = Folderele();
        if (foldere.isEmpty()) {
            ShowMessage(Sir("Stabiliti directoarele!"));
            return;
        }
        // The question comes up only when there are rows to replace; on empty tables the run
        // starts straight away. Any answer but Yes ends it.
        if (AreDeclaratie() &&
            MessageBox(QStringLiteral("Cumularea inlocuieste declaratiile lunii ale firmei (sanatate, pensii, somaj) "
                                      "si totalurile viramentelor. Continuati?"),
                       QStringLiteral("Confirmare"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // These states must be read before Blocheaza, which turns everything off; read afterwards
        // they would both be false and a failed run would lose the buttons of an earlier good one.
        const bool b = b_salvare->isEnabled(), v = b_vir->isEnabled();
        struct Deblocare {
            TfCumulFirme* f;
            bool b, v;
            // Runs however the block is left. After an exception it has already unlocked the
            // window when the catch shows its message, whereas the success message still appears
            // over a locked window. If a first run fails, b and v are false and only "Cumuleaza"
            // and "Inchide" come back.
            ~Deblocare()
            {
                f->ocupat_ = false;
                f->pb->hide();
                f->j1->setEnabled(true);
                f->JvXPButton3->setEnabled(true);
                f->b_vir->setEnabled(v);
                f->Activeaza(false);
                // Overrides the Activeaza(false) just above: with b true, from an earlier or the
                // present run, saving and the bars come back on.
                f->b_salvare->setEnabled(b);
                for (BaraCumul* x : {&f->sanatate, &f->pensii, &f->somaj})
                    x->setEnabled(b);
            }
        };
        Blocheaza(true);
        Deblocare deblocare{this, b, v};
        CumulDeclaratii c(*dm->db, dm->PrefixSchema, ParametriFirmei());
        c.Progres = [this](const QString&, int rand, int total) {
            // Row 1 marks the start of a count, so the bar gets its range there. The maximum is
            // kept at 1 or more because a Qt progress bar with the range 0 to 0 shows a busy
            // animation instead of progress.
            if (rand == 1) {
                pb->setMinimum(0);
                pb->setMaximum(std::max(total, 1));
                pb->show();
            }
            pb->setValue(rand);
            // Lets the bar repaint, but also delivers clicks and keys in the middle of the run,
            // which is why the handlers test ocupat_.
            Application->ProcessMessages();
        };
        // All folders are read before Scrie is called, so an exception on the last folder leaves
        // the step that replaces the declarations unreached.
        const SetCumulat set = c.Citeste(foldere);
        c.Scrie(set, CaleViramente());
        // The tables were changed behind these datasets, so the open ones have to fetch their rows
        // again. Closed ones are skipped.
        for (TZTable* t : {extra_dm->ta3a, extra_dm->ta3b, extra_dm->ta3c, extra_dm->tcm1, extra_dm->tcm2, extra_dm->ta11,
                           extra_dm->ta12, extra_dm->tCap1, extra_dm->tCap2})
            if (t->Active())
                t->Refresh();
        // Reached only when reading, writing and refreshing all went through; from here Deblocare
        // leaves saving, the bars and the transfer list on.
        deblocare.b = true;
        deblocare.v = true;
        QStringList linii;
        // Two folders with 12 and 30 rows give "Directoare citite: 2" followed by one line for
        // each folder, ending in "12 randuri" and "30 randuri".
        for (const auto& [folder, randuri] : set.citite)
            linii << QStringLiteral("%1: %2 randuri").arg(folder).arg(randuri);
        const QString sumar = QStringLiteral("Cumulare incheiata. Directoare citite: %1\n").arg(set.citite.size()) +
                              linii.join(u'\n');
        lSumar->setText(sumar);
        cumulat_ = true;
        ShowMessage(sumar);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
}

// Serves both the button and the last item of the health bar. Cancelling the folder choice writes
// nothing. Errors are caught here, so they get this error box and not the plain message of the
// bar's wrapper.
void TfCumulFirme::b_salvareClick()
{
    if (ocupat_)
        return;
    if (!bffd1->Execute(this))
        return;
    try {
        const ParametriCumul p = ParametriFirmei();
        ScrieDeclaratiiCumulate(*dm->db, dm->PrefixSchema, bffd1->Directory, p.luna, p.anul, p.cui);
    } catch (const std::exception& e) {
        MessageBox(QStringLiteral("Eroare la salvarea declaratiei !!!\n") + QString::fromUtf8(e.what()), Sir("Eroare"),
                   MB_OK | MB_ICONERROR);
    }
}

void TfCumulFirme::b_virClick()
{
    if (ocupat_ || !qrViramente)
        return;
    try {
        const auto p = ParametriiLunii();
        // Text that is not a number also becomes 0 and ends at the zero-days message below. A
        // missing row is told apart first, so that the user learns which of the two to correct.
        const int zile = p.isEmpty() ? 0 : p.value(Sir("zilelucratoare")).toInt();
        // NumeLuna is indexed by the month number itself, with no subtraction.
        const QString luna = dm->NumeLuna[size_t(dm->LunaCurenta)] + Sir(" ") + QString::number(dm->AnulCurent);
        if (p.isEmpty()) {
            ShowMessage(QStringLiteral("Parametrii lunii %1 nu sunt completati: lista viramentelor nu poate fi facuta.")
                            .arg(luna));
            return;
        }
        if (zile == 0) {
            ShowMessage(QStringLiteral("Numarul zilelor lucratoare al lunii %1 este 0 ! Completati parametrii lunii.")
                            .arg(luna));
            return;
        }
        CoteViramente c;
        c.somaj = Cota(p, "procentsomajangajator");
        c.garantare = Cota(p, "procentgarantare");
        c.casGrupa1 = Cota(p, "procentcasgrupa1");
        c.casGrupa2 = Cota(p, "procentcasgrupa2");
        // Mind the column names: procentcasangajator fills casGrupa3, while procentcassangajator,
        // with one more "s", fills sanatate on the next line.
        c.casGrupa3 = Cota(p, "procentcasangajator");
        c.sanatate = Cota(p, "procentcassangajator");
        c.sanatateSalariat = Cota(p, "procentcassangajat");
        c.fambp = Cota(p, "procentfambp");
        c.cci = Cota(p, "procentcci");
        c.itm = Cota(p, "procentcomisionitm");
        c.tipSalarizare = p.value(Sir("tipsalarizare")).toInt();
        QHash<QString, qint64> v;
        {
            // The inner block ends the life of the dbf table before the report is prepared, so the
            // file is not held during the preview.
            TDbfTable t;
            t.SetFilePath(CaleViramente());
            t.ReadOnly = true;
            if (!t.Exists())
                throw Exception(QStringLiteral("Nu se pot deschide viramente.dbf (%1): cumulati intai.").arg(t.FilePath()));
            t.Open();
            t.First();
            // Only the first record counts, since it holds the totals, one per field. The names
            // are put in upper case so that lookups do not depend on how the file spells them. A
            // file without records leaves v empty.
            if (!t.Eof())
                for (int i = 0; i < t.FieldCount(); ++i)
                    v.insert(t.Fields(i).FieldName().toUpper(), t.Fields(i).AsLargeInt());
            t.Close();
        }
        const ListaViramenteCumulate l = ListaViramente(c, v, dm->LunaCurenta, dm->AnulCurent,
                                                        dm->NumeLuna[size_t(dm->LunaCurenta)]);
        TqrViramente* r = qrViramente;
        // The report is shared with the company's own list: what this list
        // changes is put back after the preview.
        struct Inapoi {
            TqrViramente* r;
            QHash<QString, QString> texte;
            QHash<QString, bool> vizibil;
            int total;
            // Also runs when the preview throws, so the company's own list never inherits texts,
            // visibility or the total from the group's.
            ~Inapoi()
            {
                for (auto it = texte.cbegin(); it != texte.cend(); ++it)
                    r->Pune(it.key(), it.value());
                for (auto it = vizibil.cbegin(); it != vizibil.cend(); ++it)
                    r->Arata(it.key(), it.value());
                r->TotalReportat = total;
                r->RetineriDate.reset();
            }
        } inapoi{r, {}, {}, r->TotalReportat};
        // The old caption has to be saved before Pune replaces it. Names for which the report has
        // no label are skipped, so nothing is restored for them either.
        for (auto it = l.texte.cbegin(); it != l.texte.cend(); ++it)
            if (TQRLabel* x = r->L(it.key())) {
                inapoi.texte.insert(it.key(), x->Caption);
                r->Pune(it.key(), it.value());
            }
        for (auto it = l.vizibil.cbegin(); it != l.vizibil.cend(); ++it)
            if (TQRLabel* x = r->L(it.key())) {
                inapoi.vizibil.insert(it.key(), x->Visible);
                r->Arata(it.key(), it.value());
            }
        if (TQRLabel* x = r->L(Sir("QRDBText2"))) {
            inapoi.texte.insert(Sir("QRDBText2"), x->Caption);
            r->Pune(Sir("QRDBText2"), dm->tMonitor->FieldByName(Sir("numefirma")).AsString());
        }
        r->TotalReportat = int(l.total);
        r->RetineriDate = l.retineri;
        // No deduction rows on the group's list.
        TZQuery* q = dm->qManevra;
        q->Close();
        // "where false" keeps the two columns, with their types, while returning no row.
        q->SQL.SetText(Sir("select cast('' as text) as denumire, 0 as total where false"));
        q->Open();
        Previzualizeaza(r);
        q->Close();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
}

// The window may not close under a running j1Click, which still uses its progress bar and buttons.
void TfCumulFirme::JvXPButton3Click()
{
    if (!ocupat_)
        Close();
}

void TfCumulFirme::FormKeyDown(int& key, int)
{
    if (ocupat_) {
        // Setting the key to 0 marks it as handled, so Escape cannot reach the usual closing of
        // the dialog during a run. Other keys pass through unchanged.
        if (key == Qt::Key_Escape)
            key = 0;
        return;
    }
    EscapeRenuntaSauInchide(*this, key);
}
