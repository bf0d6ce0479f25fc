/*
 * Lets the clerk pick an earlier certificate and carry its values into the one being edited.
 * Showing the dialog queries the rows marked initial for that certificate's employee; taking one
 * writes straight into dm's tConcediiMedicale, and the fields on the right, bound to the same
 * record, show the result. MedieInitial outlives the dialog: the certificate screen reads it later
 * when it works out the amounts, and clears it each time it is shown.
 */
#include "timesheet/uCertificatInitial.h"

#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "timesheet/CertificatMedical.h"
#include "timesheet/TasteCamp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace timesheet;

TfCertificatInitial* fCertificatInitial = nullptr;

TfCertificatInitial::TfCertificatInitial(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fCertificatInitial")), instanta_(fCertificatInitial, this)
{
    SetCaption(QStringLiteral("Certificat initial"));
    qInitiale = new TZQuery(this, QStringLiteral("qInitiale"));
    qInitiale->Connection = dm->db;
    sInitiale = new TDataSource(this, QStringLiteral("sInitiale"));
    sInitiale->SetDataSet(qInitiale);

    auto* layout = new QHBoxLayout(this);
    dbg = new TDBGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(sInitiale);
    dbg->SetColumns({TColumn(QStringLiteral("numar"), QStringLiteral("Numar"), 90), TColumn(QStringLiteral("serie"), QStringLiteral("Serie"), 70),
                     TColumn(QStringLiteral("medie"), QStringLiteral("Medie"), 90)});
    dbg->OnDblClick = [this] { TApplication::Guard([this] { PreiaClick(); }); };
    layout->addWidget(dbg, 1);

    Preia = new QPushButton(QStringLiteral("<<"), this);
    Preia->setObjectName(QStringLiteral("Preia"));
    Preia->setFixedWidth(40);
    layout->addWidget(Preia);

    auto* dreapta = new QVBoxLayout;
    auto* campuri = new QFormLayout;
    const auto camp = [&](TDBEdit*& e, const char* nume, const char* eticheta, const char* coloana) {
        e = new TDBEdit(this, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sConcediiMedicale);
        e->SetDataField(QString::fromLatin1(coloana));
        campuri->addRow(QString::fromLatin1(eticheta), e);
        // Although e is a reference to the member pointer, the capture copies the pointer itself,
        // so the key handler stays valid after this helper has returned.
        LegaTaste(e, [this, e](int& key, int shift) { CampKeyDown(e, key, shift); });
    };
    camp(Seriei, "Seriei", "Serie", "seriei");
    camp(Numari, "Numari", "Numar", "numari");
    camp(Medie, "Medie", "Medie zilnica pentru calcul:", "medie");
    camp(BazaCalc, "BazaCalc", "Baza calcul:", "baza_calc");
    camp(ZiBzCalc, "ZiBzCalc", "Zile baza calcul:", "zi_bz_calc");
    dreapta->addLayout(campuri);
    dreapta->addStretch();
    DeAcord = new QPushButton(QStringLiteral("&De acord"), this);
    DeAcord->setObjectName(QStringLiteral("DeAcord"));
    dreapta->addWidget(DeAcord);
    layout->addLayout(dreapta, 1);

    connect(Preia, &QPushButton::clicked, this, Guarded([this] { PreiaClick(); }));
    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    resize(640, 260);
}

TfCertificatInitial::~TfCertificatInitial() = default;

void TfCertificatInitial::FormShow()
{
    TDialogKelbo::FormShow();
    // Each showing starts with nothing chosen. If the old average stayed, a certificate typed by
    // hand after reopening would still be paid with the one picked earlier.
    MedieInitial = Currency();
    qInitiale->Close();
    qInitiale->SQL.SetText(QStringLiteral("select * from ") + dm->PrefixSchema +
                           QStringLiteral("concediimedicale where idpers = :idpers and initial order by anul, luna, id"));
    // The employee comes from the certificate being edited, not from the row tPersonal stands on.
    qInitiale->ParamByName(QStringLiteral("idpers")).SetAsInteger(dm->tConcediiMedicale->FieldByName(QStringLiteral("idpers")).AsInteger());
    qInitiale->Open();
    dbg->setFocus();
}

void TfCertificatInitial::FormClose(TCloseAction& action)
{
    qInitiale->Close();
    TDialogKelbo::FormClose(action);
}

void TfCertificatInitial::PreiaClick()
{
    // A double click or the button can come with no initial certificate listed; the certificate
    // being edited then stays as it was.
    if (!qInitiale->Active() || qInitiale->IsEmpty())
        return;
    TZTable* t = dm->tConcediiMedicale;
    const Currency medie = qInitiale->FieldByName(QStringLiteral("medie")).AsCurrency();
    t->FieldByName(QStringLiteral("numari")).SetAsString(qInitiale->FieldByName(QStringLiteral("numar")).AsString());
    t->FieldByName(QStringLiteral("seriei")).SetAsString(qInitiale->FieldByName(QStringLiteral("serie")).AsString());
    // The record gets the average in the form stored for the current month, while MedieInitial
    // below keeps it as read. TfConcediiMedicale::medieDeCalcul prefers the latter, so both must
    // be set from the same row.
    t->FieldByName(QStringLiteral("medie")).SetAsCurrency(FormaStocata(Exact(medie), dm->LunaCurenta, dm->AnulCurent));
    t->FieldByName(QStringLiteral("baza_calc")).SetAsInteger(qInitiale->FieldByName(QStringLiteral("baza_calc")).AsInteger());
    t->FieldByName(QStringLiteral("zi_bz_calc")).SetAsInteger(qInitiale->FieldByName(QStringLiteral("zi_bz_calc")).AsInteger());
    MedieInitial = medie;
}

void TfCertificatInitial::CampKeyDown(QWidget* camp, int& key, int)
{
    // The first action cancels the dialog, the second moves to the next field in tab order.
    // Cancelling does not undo values already taken over, as they are in the record by then.
    TastaCamp(camp, key, [this] { SetModalResult(mrCancel); }, [this] { focusNextChild(); });
}
