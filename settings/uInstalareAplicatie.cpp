#include "settings/uInstalareAplicatie.h"

#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/ui/DbControls.h"
#include "settings/uSigla.h"
#include "shell/DenumireFirma.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/Indicii.h"
#include "shell/StareFirma.h"
#include "shell/udm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QVBoxLayout>

TfInstalareAplicatie* fInstalareAplicatie = nullptr;

std::function<void()> RepornireAplicatie = RepornesteAplicatia;

void RepornesteAplicatia()
{
    // The program's own binary, by its absolute path, with its folder as the
    // one argument it has always had (the new instance does not read it).
    const QString program = QCoreApplication::applicationFilePath();
    const QString folder = QDir::toNativeSeparators(QFileInfo(program).absolutePath() + u'/');
    if (auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala())) {
        principal->InchideSiPorneste(program, QStringLiteral("/DIR=\"%1\"").arg(folder));
        return;
    }
    QCoreApplication::quit();
    QThread::msleep(100);
    QProcess::startDetached(program, {QStringLiteral("/DIR=") + folder});
}

namespace settings::instalare_aplicatie {

// Typed letters become capitals.
class Majuscule : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The typed values of a record, to put back after its save was rolled back.
QVariantList valori(const TDataSet* t)
{
    QVariantList v;
    for (int i = 0; i < t->FieldCount(); ++i)
        v << t->Fields(i).Value();
    return v;
}

void refaEditarea(TZTable* t, const QVariantList& v)
{
    t->Refresh();
    t->Edit();
    for (int i = 0; i < t->FieldCount() && i < v.size(); ++i)
        if (t->Fields(i).Value() != v[i])
            t->Fields(i).SetValue(v[i]);
}

bool cauta(TZTable* p) { return p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}); }

// The parameters row of the current period, appended with only its month
// and year when it is missing.
void asiguraRandParametri(bool reimprospateaza)
{
    TZTable* p = dm->tParametrii;
    if (!p->Active())
        p->Open();
    if (cauta(p))
        return;
    p->Append();
    p->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    p->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    p->Post();
    if (reimprospateaza) {
        p->Refresh();
        cauta(p);
    }
}

}  // namespace settings::instalare_aplicatie

using namespace settings;

TfInstalareAplicatie::TfInstalareAplicatie(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fInstalareAplicatie")), instanta_(fInstalareAplicatie, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Instalare Aplicatie"));
    auto* exterior = new QVBoxLayout(this);
    j4 = ButonSetari(this, QStringLiteral("j4"), QStringLiteral("X"));
    WayOut(j4);
    j4->setFixedWidth(28);
    exterior->addWidget(j4, 0, Qt::AlignRight);
    grila_ = new QGridLayout;
    exterior->addLayout(grila_);

    // Created in the order Enter walks through them.
    DBEdit1 = camp(QStringLiteral("numefirma"), QStringLiteral("Nume firma"));
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setValidator(new instalare_aplicatie::Majuscule(DBEdit1));
    auto lista = [this](const QString& coloana, const QString& eticheta, const QVector<ElementLista>& elemente,
                        TDataSource* sursa) {
        auto* l = new TDBComboBox(this, this, coloana);
        l->SetItems(TexteLista(elemente));
        l->SetValues(CoduriLista(elemente));
        l->SetDataSource(sursa);
        l->SetDataField(coloana);
        aseaza(l, eticheta);
        controale_.insert(coloana, l);
        return l;
    };
    prefix = lista(QStringLiteral("prefix"), QStringLiteral("Tip"), ListaPrefix(), dm->sMonitor);
    sufix = lista(QStringLiteral("sufix"), QStringLiteral("Forma de proprietate:"), ListaSufix(), dm->sMonitor);
    // A form never chosen says so: the statements then print the name alone.
    for (TDBComboBox* l : {prefix, sufix})
        l->setPlaceholderText(QStringLiteral("nealeasa (pe state se tipareste doar numele)"));
    JvDBMaskEdit2 = camp(QStringLiteral("cui"), QStringLiteral("C.U.I./C.N.P.A."));
    JvDBMaskEdit2->setObjectName(QStringLiteral("JvDBMaskEdit2"));
    JvDBMaskEdit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,13}")), JvDBMaskEdit2));
    JvDBMaskEdit2->setMaxLength(13);
    camp(QStringLiteral("coditm"), QStringLiteral("Cod ITM"));
    auto* rc = camp(QStringLiteral("registrucomertului"), QStringLiteral("Nr. Reg. Com."));
    rc->setValidator(new instalare_aplicatie::Majuscule(rc));
    judet = new TDBLookupComboBox(this, this, QStringLiteral("judet"));
    judet->SetListSource(dm->sJudete);
    judet->SetKeyField(QStringLiteral("nume"));
    judet->SetListField(QStringLiteral("nume"));
    judet->SetDataSource(dm->sMonitor);
    judet->SetDataField(QStringLiteral("judet"));
    aseaza(judet, QStringLiteral("Judet"));
    controale_.insert(QStringLiteral("judet"), judet);
    codtara = lista(QStringLiteral("codtara"), QStringLiteral("Tara"), ListaTari(), dm->sMonitor);
    camp(QStringLiteral("localitate"), QStringLiteral("Localitate"));
    sector = camp(QStringLiteral("sector"), QStringLiteral("Sector"));
    sector->setValidator(new QIntValidator(0, 6, sector));
    sector->setMaxLength(1);
    const std::pair<const char*, const char*> adresa[] = {
        {"codpostal", "Cod postal"}, {"strada", "Strada"}, {"nr", "Nr"}, {"bloc", "Bloc"}, {"scara", "Scara"},
        {"etaj", "Etaj"}, {"apartament", "Apartament"}, {"telefon", "Telefon"}, {"email", "e-mail"},
        {"directorgeneral", "Director general"}, {"contabilsef", "Contabil sef"}};
    for (const auto& [coloana, eticheta] : adresa)
        camp(QString::fromLatin1(coloana), QString::fromLatin1(eticheta));
    // Each bank on a line of its own, with its branch and the account.
    for (const char* n : {"1", "2", "3"})
        randBanca({{QStringLiteral("b") + QLatin1String(n), QStringLiteral("Banca")},
                   {QStringLiteral("f") + QLatin1String(n), QStringLiteral("Filiala")},
                   {QStringLiteral("c") + QLatin1String(n), QStringLiteral("Contul")}});
    camp(QStringLiteral("ziualichidarii"), QStringLiteral("Ziua lichidarii"));
    lichidareainluna = new TDBCheckBox(this, this, QStringLiteral("lichidareainluna"));
    lichidareainluna->setText(QStringLiteral("lichidarea in luna curenta"));
    lichidareainluna->SetDataSource(dm->sMonitor);
    lichidareainluna->SetDataField(QStringLiteral("lichidareainluna"));
    aseaza(lichidareainluna, QString());
    controale_.insert(QStringLiteral("lichidareainluna"), lichidareainluna);
    DBEdit16 = camp(QStringLiteral("luna"), QStringLiteral("Luna de lucru"));
    DBEdit16->setObjectName(QStringLiteral("DBEdit16"));
    DBEdit17 = camp(QStringLiteral("anul"), QStringLiteral("Anul de lucru"));
    DBEdit17->setObjectName(QStringLiteral("DBEdit17"));

    jvx3 = ButonSetari(this, QStringLiteral("jvx3"), QStringLiteral("&De acord"));
    aseaza(jvx3, QString());
    JvXPButton1 = ButonSetari(this, QStringLiteral("JvXPButton1"), QStringLiteral("Sigla"));
    aseaza(JvXPButton1, QString());

    camp(QStringLiteral("site"), QStringLiteral("Pagina web"), true);
    camp(QStringLiteral("capital"), QStringLiteral("Capital social"), true);
    tipsalarizare = lista(QStringLiteral("tipsalarizare"), QStringLiteral("Tip salarizare"), ListaTipSalarizare(),
                          dm->sParametrii);
    neplatitor_tva = new TDBCheckBox(this, this, QStringLiteral("neplatitor_tva"));
    neplatitor_tva->setText(QStringLiteral("neplatitor TVA"));
    neplatitor_tva->SetDataSource(dm->sParametrii);
    neplatitor_tva->SetDataField(QStringLiteral("neplatitor_tva"));
    aseaza(neplatitor_tva, QString());
    controale_.insert(QStringLiteral("neplatitor_tva"), neplatitor_tva);

    connect(jvx3, &QPushButton::clicked, this, Guarded([this] { jvx3Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { j4Click(); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));

    auto* taste = new RutareTaste(this, [this](int& key, int shift) {
        QWidget* w = focusWidget();
        if (w == DBEdit17)
            DBEdit17KeyDown(key, shift);
        else if (w == JvDBMaskEdit2)
            JvDBMaskEdit2KeyDown(key, shift);
        else if (w != neplatitor_tva)  // the last of the walk has no keys of its own
            DBEdit1KeyDown(key, shift);
    });
    taste->AdaugaCopii(this);
}

void TfInstalareAplicatie::aseaza(QWidget* control, const QString& eticheta)
{
    // Two label-control pairs a line, in the order of the walk.
    const int rand = pozitie_ / 2, coloana = (pozitie_ % 2) * 2;
    if (!eticheta.isEmpty())
        grila_->addWidget(new QLabel(eticheta, this), rand, coloana);
    grila_->addWidget(control, rand, coloana + 1);
    ++pozitie_;
}

TDBEdit* TfInstalareAplicatie::camp(const QString& coloana, const QString& eticheta, bool dinParametri)
{
    TDBEdit* e = editColoana(this, coloana, dinParametri);
    aseaza(e, eticheta);
    return e;
}

TDBEdit* TfInstalareAplicatie::editColoana(QWidget* parinte, const QString& coloana, bool dinParametri)
{
    auto* e = new TDBEdit(parinte, this, coloana);
    e->SetDataSource(dinParametri ? dm->sParametrii : dm->sMonitor);
    e->SetDataField(coloana);
    controale_.insert(coloana, e);
    return e;
}

void TfInstalareAplicatie::randBanca(std::initializer_list<std::pair<QString, QString>> campuri)
{
    // A line of the grid to itself, the pairs side by side.
    pozitie_ += pozitie_ % 2;
    auto* rand = new QWidget(this);
    auto* l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    for (const auto& [coloana, eticheta] : campuri) {
        l->addWidget(new QLabel(eticheta, rand));
        l->addWidget(editColoana(rand, coloana, false), coloana.startsWith(u'c') ? 2 : 1);
    }
    grila_->addWidget(rand, pozitie_ / 2, 0, 1, 4);
    pozitie_ += 2;
}

void TfInstalareAplicatie::FormShow()
{
    TDialogKelbo::FormShow();
    DBEdit1->setFocus();
    dm->tMonitor->Edit();
    instalare_aplicatie::asiguraRandParametri(true);
    dm->tParametrii->Edit();
}

void TfInstalareAplicatie::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // However the window is left, what was not saved goes back to what is
    // stored: a row left in editing would be written by the next window that
    // moves in it.
    for (TZTable* t : {dm->tMonitor, dm->tParametrii})
        if (t->Active())
            t->Cancel();
}

void TfInstalareAplicatie::DBEdit1KeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j4Click();
    }
}

void TfInstalareAplicatie::DBEdit17KeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        jvx3Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j4Click();
    }
}

void TfInstalareAplicatie::JvDBMaskEdit2KeyDown(int& key, int shift)
{
    if (!EsteEnter(key)) {
        DBEdit1KeyDown(key, shift);
        return;
    }
    const QString cod = JvDBMaskEdit2->text();
    DBEdit1KeyDown(key, shift);
    // A warning only: the code stays and the save is not blocked.
    if (!CodFiscalValid(cod))
        ShowMessage(QStringLiteral("C.U.I. incorect!!"));
}

void TfInstalareAplicatie::JvXPButton1Click()
{
    if (fSigla)
        fSigla->ShowModal();
}

void TfInstalareAplicatie::j4Click()
{
    // Both rows go back to what is stored: a parameters row left pending
    // here would be saved by the next window that posts it.
    dm->tMonitor->Cancel();
    dm->tParametrii->Cancel();
    Close();
}

void TfInstalareAplicatie::salveazaImpreuna()
{
    TZTable* firma = dm->tMonitor;
    const QVariantList tastate = instalare_aplicatie::valori(firma);
    TField& luna = firma->FieldByName(QStringLiteral("luna"));
    TField& anul = firma->FieldByName(QStringLiteral("anul"));
    const QVariant lunaTastata = luna.Value(), anulTastat = anul.Value();
    // The period moves only through the server's function, which checks the
    // user's right (the row itself refuses a new month written into it); the
    // rest of the row is written as typed.
    const bool perioadaNoua =
        firma->State() == dsEdit && (lunaTastata != luna.OldValue() || anulTastat != anul.OldValue());
    const bool firmaCurenta = firma->FieldByName(QStringLiteral("id")).AsString() == dm->IdFirma;
    bool firmaScrisa = false;
    try {
        TransactionGuard tranzactie(*dm->db);
        if (perioadaNoua) {
            luna.SetValue(luna.OldValue());
            anul.SetValue(anul.OldValue());
        }
        firma->Post();
        firmaScrisa = true;
        if (perioadaNoua) {
            dm->db->ExecuteParams(QStringLiteral("select public.luna_firma($1, $2, $3)"),
                                  {firma->FieldByName(QStringLiteral("id")).AsString().toUtf8(),
                                   QByteArray::number(lunaTastata.toInt()), QByteArray::number(anulTastat.toInt())});
        }
        // The parameters row is saved in the period this window wrote: the
        // server moved the state this session declared with it.
        dm->tParametrii->Post();
        tranzactie.Commit();
    } catch (...) {
        // The company row was rolled back with the parameters row: it goes
        // back into editing with what was typed.
        if (firmaScrisa) {
            instalare_aplicatie::refaEditarea(firma, tastate);
        } else if (perioadaNoua && firma->State() == dsEdit) {
            luna.SetValue(lunaTastata);
            anul.SetValue(anulTastat);
        }
        throw;
    }
    // Saved: the session keeps the company's state the server moved with
    // the period, and the row as the server keeps it now.
    if (perioadaNoua && firmaCurenta)
        PastreazaStareaDeclarata(*dm->db);
    if (perioadaNoua)
        firma->Refresh();
}

void TfInstalareAplicatie::AvertizeazaFaraCasaSediu()
{
    // Saved all the same; the declaration would otherwise leave the
    // company's house out and say so only then.
    const TPgResult r = dm->db->Execute(
        QStringLiteral("select exists (select 1 from %1casesanatate where sediu)").arg(dm->PrefixSchema));
    if (QByteArray(PQgetvalue(r.get(), 0, 0)) != "t")
        ShowMessage(Indiciu(DrumFereastra::CaseSanatate,
                            QStringLiteral("Nicio casa de sanatate nu este marcata ca sediu al firmei: declaratia 112 "
                                           "nu va avea casaAng. Marcati-o in %1."),
                            QStringLiteral("Nicio casa de sanatate nu este marcata ca sediu al firmei: declaratia 112 "
                                           "nu va avea casaAng. O marcheaza %2, in %1.")));
}

void TfInstalareAplicatie::jvx3Click()
{
    TZTable* firma = dm->tMonitor;
    TZTable* p = dm->tParametrii;
    const int lunaVeche = dm->LunaCurenta, anulVechi = dm->AnulCurent;
    if (firma->State() == dsEdit || firma->State() == dsInsert)
        firma->UpdateRecord();
    const TField& fa = firma->FieldByName(QStringLiteral("anul"));
    const TField& fl = firma->FieldByName(QStringLiteral("luna"));
    if (fa.IsNull() || fl.IsNull() || !DataValida(1, fl.AsInteger(), fa.AsInteger())) {
        ShowMessage(QStringLiteral("Pentru a continua,\ntrebuie sa introduceti o data corecta!"));
        DBEdit16->setFocus();
        return;
    }
    if (firma->FieldByName(QStringLiteral("sector")).AsString().isEmpty()) {
        if (firma->State() == dsBrowse)
            firma->Edit();
        firma->FieldByName(QStringLiteral("sector")).SetAsInteger(0);
    }
    const int luna = fl.AsInteger(), anul = fa.AsInteger();
    salveazaImpreuna();
    p->Close();
    p->Open();
    AvertizeazaFaraCasaSediu();

    dm->LunaCurenta = luna;
    dm->AnulCurent = anul;
    instalare_aplicatie::asiguraRandParametri(false);

    if (auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala()))
        principal->ArataFirmaSiLuna(firma->FieldByName(QStringLiteral("numefirma")).AsString(),
                                    dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent));
    if (dm->LunaCurenta == lunaVeche && dm->AnulCurent == anulVechi) {
        SetModalResult(mrOk);
        return;
    }
    ShowMessage(QStringLiteral("Aplicatia se va reporni automat."));
    TApplication::ProcessMessages();
    SetModalResult(mrOk);
    if (RepornireAplicatie)
        RepornireAplicatie();
}
