/*
 * Edits one allowance or deduction line of an employee in a frameless dialog that serves both
 * kinds. EditeazaLinie sets the kind, the new-line flag and the list to cover on the shared
 * instance, then shows it modally. FormShow reads those flags to bind the fields to the right
 * table and to hide what does not apply, so they must be set first. Typed values go straight into
 * the table's current row; Accepta checks that row and only sets the modal result, and the saving
 * is left to EditeazaLinie.
 */
#include "personnel/uProcentSpor.h"

#include "personnel/Campuri.h"
#include "personnel/LiniiPersoana.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/IndiciuListaGoala.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QScreen>

#include <algorithm>

using namespace personnel;

// While this is null there is no dialog to show, and EditeazaLinie cancels the line instead.
TfProcentSpor* fProcentSpor = nullptr;

TfProcentSpor::TfProcentSpor(TComponent* owner)
    : TForm(owner, QStringLiteral("fProcentSpor")), instanta_(fProcentSpor, this)
{
    // No caption and no title-bar buttons: Enter in the last field or "&De
    // acord" accepts, Esc or "A&nuleaza" gives up.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    Label4 = new QLabel(this);
    spor = new QLabel(this);
    spor->setObjectName(QStringLiteral("spor"));
    QFont gros = spor->font();
    gros.setBold(true);
    spor->setFont(gros);
    // The item, percent and amount get no data source here, because the table depends on the kind
    // of line; FormShow sets it. The mark and the date belong to one kind each and are bound once,
    // below.
    DBLookupComboBox1 = new TDBLookupComboBox(this, this, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetKeyField(QStringLiteral("id"));
    DBLookupComboBox1->setMinimumWidth(260);
    DBEdit1 = new TDBEdit(this, this, QStringLiteral("DBEdit1"));
    DBEdit1->SetDataField(QStringLiteral("procent"));
    procentSemn_ = new QLabel(QStringLiteral("%"), this);
    DBCheckBox1 = new TDBCheckBox(this, this, QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setText(QStringLiteral("mandat"));
    DBCheckBox1->SetDataSource(dm->sPersoaneRetineri);
    DBCheckBox1->SetDataField(QStringLiteral("mandat"));
    DBEdit2 = new TDBEdit(this, this, QStringLiteral("DBEdit2"));
    DBEdit2->SetDataField(QStringLiteral("suma"));
    DBEdit3 = new TDBEdit(this, this, QStringLiteral("DBEdit3"));
    DBEdit3->SetDataSource(dm->sPersoaneSporuri);
    DBEdit3->SetDataField(QStringLiteral("datamodificarii"));
    Label3 = new QLabel(QStringLiteral("Data acordarii:"), this);
    etichetaSuma_ = new QLabel(QStringLiteral("Suma:"), this);

    Gol = IndiciuListaGoala(this, QString());
    g->addWidget(Label4, 0, 0, 1, 3);
    g->addWidget(DBLookupComboBox1, 1, 0, 1, 3);
    // The bold name lies over the same two rows as the list and its label; FormShow shows either
    // the one or the other.
    g->addWidget(spor, 0, 0, 2, 3);
    g->addWidget(Gol, 2, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Procent:"), this), 3, 0);
    g->addWidget(DBEdit1, 3, 1);
    g->addWidget(procentSemn_, 3, 2);
    g->addWidget(DBCheckBox1, 4, 1);
    g->addWidget(etichetaSuma_, 5, 0);
    g->addWidget(DBEdit2, 5, 1);
    g->addWidget(Label3, 6, 0);
    g->addWidget(DBEdit3, 6, 1);
    BitBtn1 = new QPushButton(QStringLiteral("&De acord"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* butoane = new QHBoxLayout;
    butoane->addStretch(1);
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn2);
    g->addLayout(butoane, 7, 0, 1, 3);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { Accepta(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    // This order is both the tab order and the way Enter walks through the fields, since
    // CampKeyDown moves on with focusNextChild.
    QWidget* ordine[] = {DBLookupComboBox1, DBEdit1, DBCheckBox1, DBEdit2, DBEdit3, BitBtn1, BitBtn2};
    for (size_t i = 0; i < std::size(ordine); ++i) {
        QWidget* c = ordine[i];
        if (i > 0)
            setTabOrder(ordine[i - 1], c);
        LegaTaste(c, [this, c](int& key, int shift) { CampKeyDown(c, key, shift); });
    }
    resize(360, 220);
}

// The kind is read again at each call, so the same dialog follows whatever EditeazaLinie set last.
TZTable* TfProcentSpor::Linie() const { return PentruRetineri ? dm->tPersoaneRetineri : dm->tPersoaneSporuri; }

// The column that names the item. Accepta also puts it into the text of its query, so it has to
// stay one of these fixed names and never come from input.
QString TfProcentSpor::campItem() const
{
    return PentruRetineri ? QStringLiteral("idretinere") : QStringLiteral("idspor");
}

QString TfProcentSpor::MesajFaraItem() const
{
    return PentruRetineri ? QStringLiteral("Alegeti retinerea !") : QStringLiteral("Alegeti sporul !");
}

// Used by the check in Accepta and handed by EditeazaLinie to the saving step, so a duplicate
// found early or late is told in the same words.
QString TfProcentSpor::MesajDublura() const
{
    return PentruRetineri ? QStringLiteral("Salariatul are deja aceasta retinere in luna curenta !")
                          : QStringLiteral("Salariatul are deja acest spor in luna curenta !");
}

void TfProcentSpor::FormShow()
{
    TDataSource* linie = PentruRetineri ? dm->sPersoaneRetineri : dm->sPersoaneSporuri;
    TZTable* catalog = PentruRetineri ? dm->tRetineri : dm->tSporuri;
    DBEdit1->SetDataSource(linie);
    DBEdit2->SetDataSource(linie);
    // The column bound at the last showing may belong to the other table, so it is unbound before
    // the source changes and bound again once the list is in place.
    DBLookupComboBox1->SetDataField(QString());
    DBLookupComboBox1->SetDataSource(linie);
    DBLookupComboBox1->SetListSource(PentruRetineri ? dm->sRetineri : dm->sSporuri);
    DBLookupComboBox1->SetListField(QStringLiteral("denumire"));
    DBLookupComboBox1->SetDataField(campItem());
    Label4->setText(PentruRetineri ? QStringLiteral("Retineri:") : QStringLiteral("Sporuri:"));
    // A line without an item, or with one the catalogue no longer has, shows an empty name. Locate
    // also moves the catalogue's current row.
    const TField& item = Linie()->FieldByName(campItem());
    spor->setText(!item.IsNull() && catalog->Locate(QStringLiteral("id"), {item.AsInteger()})
                      ? catalog->FieldByName(QStringLiteral("denumire")).AsString()
                      : QString());
    Label3->setVisible(!PentruRetineri);
    DBEdit3->setVisible(!PentruRetineri);
    // The mark is offered to universities only; elsewhere a line keeps
    // what it has (a new one comes unmarked from its caller).
    DBCheckBox1->setVisible(PentruRetineri && TipSalarizare() == 3);
    // The item can be chosen only while the line is new; on an existing line it is shown as plain
    // text and cannot be changed here.
    DBLookupComboBox1->setVisible(LinieNoua);
    Label4->setVisible(LinieNoua);
    spor->setVisible(!LinieNoua);
    // A new company has none yet: where they are made, not an empty list.
    Gol->setText(PentruRetineri ? IndiciuFaraRetineri() : IndiciuFaraSporuri());
    // Active is tested as well, so that a closed catalogue is not reported as an empty one.
    Gol->setVisible(LinieNoua && catalog->Active() && catalog->IsEmpty());
    // As tall as what shows (the list's name stays by its list), over the
    // middle of the caller's list.
    adjustSize();
    // Must follow adjustSize, because the centring uses the dialog's final size.
    AseazaLangaLista();
    if (LinieNoua)
        DBLookupComboBox1->setFocus();
    else
        DBEdit1->setFocus();
}

void TfProcentSpor::AseazaLangaLista()
{
    // Without a list to cover, the dialog stays where the window system puts it.
    if (!Langa)
        return;
    // Over the middle of the caller's list, wholly on its screen.
    const QRect lista(Langa->mapToGlobal(QPoint(0, 0)), Langa->size());
    QRect r(QPoint(0, 0), size());
    r.moveCenter(lista.center());
    if (const QScreen* ecran = Langa->screen()) {
        const QRect liber = ecran->availableGeometry();
        // QRect::right is the last pixel inside, hence the + 1: on a screen spanning 0 to 1919, a
        // dialog 360 wide may start at 1560 at most and then ends at 1919. The std::max keeps the
        // upper limit from falling below the lower one when the dialog is larger than the screen,
        // a case std::clamp does not allow.
        r.moveLeft(std::clamp(r.left(), liber.left(), std::max(liber.left(), liber.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), liber.top(), std::max(liber.top(), liber.bottom() - r.height() + 1)));
    }
    move(r.topLeft());
}

void TfProcentSpor::CampKeyDown(QWidget* camp, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (EsteEnter(key)) {
        key = 0;
        // Enter on the cancel button must cancel, not accept. The amount is the last field of a
        // deduction because the date is hidden there; for an allowance Enter in the amount goes on
        // to the date.
        if (camp == BitBtn2)
            SetModalResult(mrCancel);
        else if (camp == BitBtn1 || camp == DBEdit3 || (camp == DBEdit2 && PentruRetineri))
            Accepta();
        else
            focusNextChild();
    }
}

void TfProcentSpor::Accepta()
{
    TZTable* t = Linie();
    // Brings what is still being typed into the row, so that the checks below see it.
    t->UpdateRecord();
    const TField& item = t->FieldByName(campItem());
    if (item.IsNull() || item.AsInteger() == 0) {
        ShowMessage(MesajFaraItem());
        // On an existing line the list is hidden and cannot take the focus.
        if (DBLookupComboBox1->isVisibleTo(this))
            DBLookupComboBox1->setFocus();
        return;
    }
    // A negative allowance would lower the gross and pay contributions back.
    if (!PentruRetineri && (t->FieldByName(QStringLiteral("procent")).AsCurrency() < Currency() ||
                            t->FieldByName(QStringLiteral("suma")).AsCurrency() < Currency())) {
        ShowMessage(QStringLiteral("Procentul si suma sporului nu pot fi negative !"));
        DBEdit1->setFocus();
        return;
    }
    const TField& id = t->FieldByName(QStringLiteral("id"));
    const QString tabel = PentruRetineri ? QStringLiteral("persoaneretineri") : QStringLiteral("persoanesporuri");
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select exists (select 1 from %1%2 where idpers = $1 and %3 = $2 and luna = $3 and anul = $4 "
                       "and id <> $5)")
            .arg(dm->PrefixSchema, tabel, campItem()),
        {t->FieldByName(QStringLiteral("idpers")).AsString().toUtf8(), item.AsString().toUtf8(),
         t->FieldByName(QStringLiteral("luna")).AsString().toUtf8(),
         t->FieldByName(QStringLiteral("anul")).AsString().toUtf8(),
         id.IsNull() ? QByteArray("0") : id.AsString().toUtf8()});
    if (QByteArray(PQgetvalue(r.get(), 0, 0)) == "t") {
        ShowMessage(MesajDublura());
        return;
    }
    SetModalResult(mrOk);
}

bool EditeazaLinie(bool pentruRetineri, bool linieNoua, QWidget* langa)
{
    TZTable* t = pentruRetineri ? dm->tPersoaneRetineri : dm->tPersoaneSporuri;
    if (!fProcentSpor) {
        // The caller has already appended the line or put it into modify; giving up without Cancel
        // would leave it pending in the shared table.
        t->Cancel();
        return false;
    }
    fProcentSpor->PentruRetineri = pentruRetineri;
    fProcentSpor->LinieNoua = linieNoua;
    fProcentSpor->Langa = langa;
    const RandInDialog linie = pentruRetineri ? RandInDialog{QStringLiteral("Retinerea"), true}
                                              : RandInDialog{QStringLiteral("Sporul"), false};
    // The dialog is passed as a function so that it can be shown again over the same line.
    // MesajDublura depends on PentruRetineri, so the flags above must be set before this call.
    return SalveazaDinDialog(t, [] { return fProcentSpor->ShowModal(); }, linie, QStringLiteral("id"),
                             fProcentSpor->MesajDublura());
}
