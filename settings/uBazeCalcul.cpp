/*
 * Edits the rows of bazesporuri and, in a panel that opens below the name, the bonuses linked to
 * each base. The window hands its table, texts and delete check to TfEditorCatalog as a
 * declaration and adds the composition through the hooks it overrides. Button1Click opens and
 * closes the panel; sb1Click and sb2Click add and remove link rows, and both end in
 * ReimprospateazaListele, which brings the two lists in line with the current base. The datasets
 * belong to dm and are shared, so the filter put on the link table is taken off on closing.
 * LegaturaCirculara needs no window: it reads rows by SQL and walks them in memory.
 */
#include "settings/uBazeCalcul.h"

#include "components/ControaleSetari.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace {

// Heights of the edit panel and of the window, composition closed and open.
constexpr int kPanouInchis = 35, kPanouDeschis = 199;
constexpr int kFereastraInchisa = 320, kFereastraDeschisa = 452;

// 0 stands for "no current row": the dataset is closed or empty. The dsInsert test lets through a
// first row still being added.
int idRandCurent(TDataSet* ds)
{
    return ds->Active() && (ds->State() == dsInsert || !ds->IsEmpty())
               ? ds->FieldByName(QStringLiteral("id")).AsInteger()
               : 0;
}

// Posts a new row and reads the table again, staying on it so that it shows
// the id the server gave it.
void salveazaRandNou(TDataSet* ds)
{
    ds->Post();
    ds->Refresh();
}

// PQgetvalue points into the result's own memory; each QByteArray made from it is a copy, so the
// rows outlive r. A null column arrives as an empty string, which is why the order of tests on
// nulls belongs in the SQL (coalesce, is not null) and not in the callers.
QList<QByteArrayList> randuriSql(const QString& sql)
{
    const TPgResult r = dm->db->Execute(sql);
    QList<QByteArrayList> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        QByteArrayList rand;
        for (int j = 0; j < PQnfields(r.get()); ++j)
            rand << QByteArray(PQgetvalue(r.get(), i, j));
        out << rand;
    }
    return out;
}

}  // namespace

// Loads the three tables once, then goes from a bonus to its base and from the base to the bonuses
// it holds. If bonus 5 uses base 2, base 2 holds bonus 7, 7 uses base 3 and base 3 holds 5, the
// walk 5, 7, 5 returns true. An idSpor of 0, meaning no current bonus, finds no base and gives
// false.
bool LegaturaCirculara(int idSpor)
{
    const QString p = dm->PrefixSchema;
    QHash<int, int> bazaSporului;
    for (const QByteArrayList& r : randuriSql(QStringLiteral("select id, coalesce(idbazacalcul, 0) from %1sporuri").arg(p)))
        bazaSporului.insert(r[0].toInt(), r[1].toInt());
    // A bonus whose base has no row in bazesporuri ends its chain there, even if link rows still
    // name that base.
    QSet<int> baze;
    for (const QByteArrayList& r : randuriSql(QStringLiteral("select id from %1bazesporuri").arg(p)))
        baze.insert(r[0].toInt());
    QMultiHash<int, int> sporuriBazei;
    for (const QByteArrayList& r :
         randuriSql(QStringLiteral("select idbaza, idspor from %1bazelasporuri where idbaza is not null and idspor is not "
                                "null").arg(p)))
        sporuriBazei.insert(r[0].toInt(), r[1].toInt());

    // vazute holds each bonus ever queued, so none is expanded twice and the loop ends even on a
    // circle that does not pass through idSpor: with 5, 7, 8 and back to 7, the second 7 is not
    // queued and the result is false.
    QSet<int> vazute{idSpor};
    QList<int> deMers{idSpor};
    while (!deMers.isEmpty()) {
        // A bonus without a base (coalesced to 0) and one missing from the map (default 0) both
        // stop at the next test. Taking from the end makes the walk depth first; the order does
        // not change the result.
        const int baza = bazaSporului.value(deMers.takeLast());
        if (baza <= 0 || !baze.contains(baza))
            continue;
        for (const int spor : sporuriBazei.values(baza)) {
            // Must come before the vazute test: the start is already in that set, so the way back
            // to it would be skipped and no circle found.
            if (spor == idSpor)
                return true;
            if (!vazute.contains(spor)) {
                vazute.insert(spor);
                deMers << spor;
            }
        }
    }
    return false;
}

// dm must exist before the window is built, because the declaration reads its table and data
// source.
TfBazeCalcul::TfBazeCalcul(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fBazeCalcul"),
                              .caption = QStringLiteral("Baze calcul sporuri"),
                              .tabel = dm->tBazeSporuri,
                              .sursa = dm->sBazeSporuri,
                              .numeTabel = QStringLiteral("bazesporuri"),
                              .mesajDuplicat = QStringLiteral("Inregistrarea introdusa mai exista !!!"),
                              .dupaActiune = DeclaratieCatalog::UltimulMereu,
                              .referinte = {{"sporuri", "idbazacalcul"}},
                              .mesajFolosit = QStringLiteral("Baza de calcul este folosita la sporuri si nu poate fi "
                                                             "stearsa !!!"),
                              .marime = {460, kFereastraInchisa},
                              .drept = Operatie::DatePersonal})
    , instanta_(fBazeCalcul, this)
{
    // The name and the button on one line, the composition below them.
    Edit(QStringLiteral("DBEdit1"), QString(), QStringLiteral("denumire"), false);
    // The edit leaves the panel's own layout before it joins the row with the label and button.
    // removeWidget does not delete it.
    panouLayout->removeWidget(DBEdit1);
    auto* rand = new QHBoxLayout;
    rand->addWidget(new QLabel(QStringLiteral("Denumire"), panel));
    rand->addWidget(DBEdit1, 1);
    Button1 = new QPushButton(QStringLiteral("Componenta"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    rand->addWidget(Button1);
    panouLayout->addLayout(rand);

    Panel1 = new QWidget(panel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* compozitie = new QHBoxLayout(Panel1);
    // Both lists show denumire but differ in key: id for the available bonuses, denumire for the
    // selected ones. The stretch of 1 gives the two columns equal shares, while the buttons
    // between them take only the width they need.
    auto lista = [this, compozitie](const QString& nume, const QString& titlu, TDataSource* sursa, const QString& cheie) {
        auto* coloana = new QVBoxLayout;
        coloana->addWidget(new QLabel(titlu, Panel1));
        auto* l = new TDBLookupListBox(Panel1, this, nume);
        l->SetListSource(sursa);
        l->SetListField(QStringLiteral("denumire"));
        l->KeyField = cheie;
        coloana->addWidget(l);
        compozitie->addLayout(coloana, 1);
        return l;
    };
    DBLookupListBox1 = lista(QStringLiteral("DBLookupListBox1"), QStringLiteral(" sporuri disponibile"), dm->sqSporuri,
                             QStringLiteral("id"));
    auto* butoane = new QVBoxLayout;
    compozitie->addLayout(butoane);
    DBLookupListBox2 = lista(QStringLiteral("DBLookupListBox2"), QStringLiteral("sporuri selectate"),
                             dm->sBazeLaSporuri, QStringLiteral("denumire"));
    // The table holds the addresses of the members, so the loop fills sb1, sb2 and sb3 directly.
    // The connections below have to come after it.
    const std::pair<QPushButton**, const char*> speed[] = {{&sb1, ">>"}, {&sb2, "<<"}, {&sb3, "Verifica corectitudinea !"}};
    for (const auto& [b, text] : speed) {
        *b = new QPushButton(QString::fromLatin1(text), Panel1);
        (*b)->setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
        butoane->addWidget(*b);
    }
    connect(sb1, &QPushButton::clicked, this, Guarded([this] { sb1Click(); }));
    connect(sb2, &QPushButton::clicked, this, Guarded([this] { sb2Click(); }));
    connect(sb3, &QPushButton::clicked, this, Guarded([this] { sb3Click(); }));
    DBLookupListBox1->OnKeyDown = [this](int& key, int shift) { DBLookupListBox1KeyDown(key, shift); };
    DBLookupListBox2->OnKeyDown = [this](int& key, int shift) { DBLookupListBox2KeyDown(key, shift); };
    panouLayout->addWidget(Panel1);
    // Needs Panel1, so it comes after the controls are built; FormCreate runs last, when the
    // window is complete.
    AsazaComponenta(false);
    FormCreate();
}

// Keeps the flag, the visibility and both heights in step. Opening adds 199 - 35 = 164 to the
// panel but 452 - 320 = 132 to the window, so the rest of the window gives up 32 pixels; change
// the constants together.
void TfBazeCalcul::AsazaComponenta(bool deschisa)
{
    ComponentaDeschisa = deschisa;
    Panel1->setVisible(deschisa);
    panel->setFixedHeight(deschisa ? kPanouDeschis : kPanouInchis);
    resize(width(), deschisa ? kFereastraDeschisa : kFereastraInchisa);
}

// The query is closed before its parameters change and opened again so that it runs with the new
// ids. Without a current base the id is 0 and the filter becomes idBaza = '0'.
void TfBazeCalcul::ReimprospateazaListele()
{
    const int idBaza = idRandCurent(dm->tBazeSporuri);
    TZQuery* q = dm->qSporuri;
    q->Close();
    q->ParamByName(QStringLiteral("idbaza")).SetAsInteger(idBaza);
    q->ParamByName(QStringLiteral("idspor")).SetAsInteger(idRandCurent(dm->tSporuri));
    q->Open();
    dm->tBazeLaSporuri->SetFilter(QStringLiteral("idBaza = '%1'").arg(idBaza));
    dm->tBazeLaSporuri->SetFiltered(true);
}

void TfBazeCalcul::DeschidereProprie() { AsazaComponenta(false); }

void TfBazeCalcul::DupaDeschidere() { ReimprospateazaListele(); }

void TfBazeCalcul::DupaActiuneProprie() { AsazaComponenta(false); }

void TfBazeCalcul::InchidereProprie()
{
    // The table outlives this window; a filter left on would go on hiding the link rows of the
    // other bases.
    dm->tBazeLaSporuri->SetFiltered(false);
    dm->tBazeLaSporuri->SetFilter(QString());
}

// Toggles the composition, saving a base still being inserted on the way. Anything thrown while
// saving leaves before AsazaComponenta, so the panel stays as it was.
void TfBazeCalcul::Button1Click()
{
    const bool deschide = !ComponentaDeschisa;
    TZTable* baze = dm->tBazeSporuri;
    if (baze->State() == dsInsert) {
        // The new base needs its id before bonuses can name it; the caller
        // of AdaugaNou learns the name saved here.
        baze->UpdateRecord();
        // Comes after UpdateRecord, which moves what the controls hold into the record, and before
        // the post.
        VerificaObligatorii();
        DenumireNoua = baze->FieldByName(QStringLiteral("denumire")).AsString();
        salveazaRandNou(baze);
        // A new bonus (opened from the bonus editor) is saved too, and stays
        // the bonus being edited.
        TZTable* sporuri = dm->tSporuri;
        // Saving gives the bonus an id, which ReimprospateazaListele then passes to qSporuri as
        // idspor. Edit() is needed because the post leaves the table browsing.
        if (sporuri->State() == dsInsert) {
            salveazaRandNou(sporuri);
            sporuri->Edit();
        }
        ReimprospateazaListele();
    }
    AsazaComponenta(deschide);
    if (deschide) {
        DBLookupListBox1->setFocus();
        return;
    }
    navigator->Renunta();
}

// The link row carries a copy of the bonus's name besides the two ids, and the second list shows
// that copy. The base must already have its id here; Button1Click sees to it by saving a new base
// before the panel opens.
void TfBazeCalcul::sb1Click()
{
    TZQuery* disponibile = dm->qSporuri;
    if (!disponibile->Active() || disponibile->IsEmpty())
        return;
    TZTable* t = dm->tBazeLaSporuri;
    t->Append();
    t->FieldByName(QStringLiteral("IdSpor")).SetAsInteger(disponibile->FieldByName(QStringLiteral("Id")).AsInteger());
    t->FieldByName(QStringLiteral("IdBaza")).SetAsInteger(idRandCurent(dm->tBazeSporuri));
    t->FieldByName(QStringLiteral("denumire")).SetAsString(disponibile->FieldByName(QStringLiteral("denumire")).AsString());
    t->Post();
    ReimprospateazaListele();
}

// Deletes the link row under the cursor, not the bonus. The filter set by ReimprospateazaListele
// is what keeps the delete within the current base.
void TfBazeCalcul::sb2Click()
{
    if (!dm->tBazeLaSporuri->IsEmpty())
        dm->tBazeLaSporuri->Delete();
    ReimprospateazaListele();
}

// Starts from the current bonus of tSporuri, not from the base shown here. It only warns; the
// composition is left as it is.
void TfBazeCalcul::sb3Click()
{
    if (LegaturaCirculara(idRandCurent(dm->tSporuri)))
        MessageBox(QStringLiteral("Legaturile circulare nu sunt admise!"), QStringLiteral("Atentie"), MB_OK);
}

// Setting key to 0 marks it as handled, so that Esc does not also act on the form; other keys pass
// through unchanged. Button1Click is a toggle, but these lists sit inside Panel1 and are used
// while it is open, so here it closes.
void TfBazeCalcul::TastaCompozitie(int& key, std::initializer_list<int> taste, void (TfBazeCalcul::*actiune)())
{
    if (std::find(taste.begin(), taste.end(), key) != taste.end()) {
        key = 0;
        (this->*actiune)();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Button1Click();
    }
}

void TfBazeCalcul::DBLookupListBox1KeyDown(int& key, int)
{
    TastaCompozitie(key, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}, &TfBazeCalcul::sb1Click);
}

void TfBazeCalcul::DBLookupListBox2KeyDown(int& key, int)
{
    TastaCompozitie(key, {Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter}, &TfBazeCalcul::sb2Click);
}
