/*
 * Previews the staff-position reports and loads the school pay grid from an SQL script. The
 * constructor makes the option dialogs and one object of each report, which live as long as the
 * window. A report handler checks the employer or asks for options, opens the data through a
 * static call, writes the captions and shows the preview. The reports share the query
 * dm->qManevra, so a local guard closes it when the handler ends.
 */
#include "personnel/uModulStateFunctii.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "personnel/RaportPersonal.h"
#include "personnel/uAnexaInspectorat.h"
#include "personnel/uCereSporuri.h"
#include "personnel/uSelFormaInvatamant.h"
#include "personnel/uStatFunctiiInvatamant.h"
#include "personnel/uStatFunctiiSpitale.h"
#include "personnel/uStatInvatamantPosturi.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"
#include "platform/files/OutsideFile.h"

#include <QFile>
#include <QRegularExpression>

using namespace personnel;

namespace {

// The school statements are for schools alone.
bool doarScoli()
{
    if (TipSalarizareLunii() == 1)
        return true;
    MessageDlg(QStringLiteral("Doar pentru unitati de invatamant!"), mtInformation, mbOK);
    return false;
}

// Closes dm's qManevra however the statement ends.
struct InchideManevra {
    ~InchideManevra() { dm->qManevra->Close(); }
};

}  // namespace

// The two numbers of an item are its place in the grid, the first 0 to 1 and the second 0 to 2.
// The handler names do not follow the item keys: key 2 runs QuenorButton3Click.
TfModulStateFunctii::TfModulStateFunctii(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fModulStateFunctii"), QStringLiteral("State functii"),
                     {
                         {"1", "Stat functii - general", 0, 0, {}, [this] { QuenorButton8Click(); }},
                         {"2", "Incarca grila", 0, 1, Operatie::DatePersonal, [this] { QuenorButton3Click(); }},
                         {"3", "Stat functii personal didactic", 0, 2, {}, [this] { QuenorButton1Click(); }},
                         {"4", "Stat functii - posturi", 1, 0, {}, [this] { QuenorButton2Click(); }},
                         {"5", "Stat functii personal nedidactic", 1, 1, {}, [this] { QuenorButton4Click(); }},
                         {"6", "Stat personal ianuarie 2010", 1, 2, {}, [this] { QuenorButton5Click(); }},
                     },
                     3, 2)
    , instanta_(fModulStateFunctii, this)
{
    new TfCereSporuri(this);
    new TfSelFormaInvatamant(this);
    qrStatFunctiiSpitale = std::make_unique<TqrStatFunctiiSpitale>();
    qrStatFunctiiInvatamant = std::make_unique<TqrStatFunctiiInvatamant>();
    qrStaFunctiiInvatamantNedidactic = std::make_unique<TqrStaFunctiiInvatamantNedidactic>();
    qrStatInvatamantPosturi = std::make_unique<TqrStatInvatamantPosturi>();
    qrAnexaInspectorat = std::make_unique<TqrAnexaInspectorat>();
}

// Defined here because the unique_ptr members need the complete report types, which the header
// only declares.
TfModulStateFunctii::~TfModulStateFunctii() = default;

void TfModulStateFunctii::QuenorButton8Click()
{
    if (fCereSporuri->ShowModal() != mrOk)
        return;
    // Declared before the data are opened, so that a failure while opening also closes the query.
    InchideManevra inchide;
    TqrStatFunctiiSpitale::Deschide();
    qrStatFunctiiSpitale->SporuriBaza = fCereSporuri->Bifate();
    qrStatFunctiiSpitale->luna->Caption = LunaSiAnul(dm->LunaCurenta, dm->AnulCurent);
    Previzualizeaza(qrStatFunctiiSpitale.get());
}

// Only a file that cannot be opened gives false; another read failure, an unexpected schema name
// or a failing script throws.
bool TfModulStateFunctii::IncarcaGrila(const QString& fisier)
{
    // A grid's statements are a few kilobytes.
    QByteArray continut;
    if (const OutsideFileError e = ReadOutsideFile(fisier, qint64(16) << 20, continut)) {
        if (e.kind == OutsideFileError::CannotOpen)
            return false;
        throw Exception(e.message);
    }
    const QString text = QString::fromUtf8(continut);
    QString schema = dm->PrefixSchema;
    // The prefix is made to stand directly before a table name, so its last character is the
    // separator and is cut off here.
    schema.chop(1);
    // The name goes into the script as text, not as a parameter, so its shape is checked first:
    // salarii0012 passes, salarii12 has too few digits and throws.
    if (!QRegularExpression(QStringLiteral("^salarii[0-9]{4,}$")).match(schema).hasMatch())
        throw Exception(QStringLiteral("Schema \"%1\" nu este a unei firme").arg(schema));
    // The name is put in with its quotes: :schema.functii becomes "salarii0012".functii.
    const QString sql = QString(text).replace(QStringLiteral(":schema"), u'"' + schema + u'"');
    try {
        TransactionGuard tranzactie(*dm->db);
        dm->db->Execute(sql);
        tranzactie.Commit();
    } catch (const std::exception&) {
        // The transaction guard has already left its scope when this runs, so the message does not
        // hold the transaction open.
        ShowMessage(QStringLiteral("A intervenit o eroare in update scoli"));
        throw Exception(QStringLiteral("A intervenit o eroare in versiunea in update scoli"));
    }
    // Open tables still hold the rows read before the script; closed ones will read the new rows
    // when they are opened.
    for (TZTable* t : {dm->tFunctii, dm->tPersonal})
        if (t->Active())
            t->Refresh();
    return true;
}

void TfModulStateFunctii::QuenorButton3Click()
{
    if (!doarScoli())
        return;
    if (MessageBox(QStringLiteral("Doriti incarcare grila? \n Vor trebui reintroduse functiile la salariati.\n") +
                       QString(52, u' ') + QStringLiteral("Continuati?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    if (MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    IncarcaGrila(ProgramDataFolder() + QStringLiteral("scoli.sql"));
}

void TfModulStateFunctii::QuenorButton1Click()
{
    if (!doarScoli())
        return;
    InchideManevra inchide;
    {
        // The wait object lives only in this block, so it is gone before the preview opens.
        AsteptatiPeDurata asteptati;
        RaportStatScoala::Deschide(QString());
    }
    TqrStatFunctiiInvatamant& r = *qrStatFunctiiInvatamant;
    r.stat->Caption =
        QStringLiteral(" STAT DE FUNCTII PENTRU PERSONALUL DIDACTIC, DIDACTIC AUXILIAR SI NEDIDACTIC");
    r.ordonator->Caption = QStringLiteral("ORDONATOR PRINCIPAL DE CREDITE");
    r.PuneInspectorat();
    Previzualizeaza(&r);
}

void TfModulStateFunctii::QuenorButton4Click()
{
    if (!doarScoli())
        return;
    InchideManevra inchide;
    {
        AsteptatiPeDurata asteptati;
        // The filter is a piece of SQL that brings its own where and leading space; the statement
        // for all staff passes none.
        RaportStatScoala::Deschide(QStringLiteral(" where tipcadru=3"));
    }
    TqrStaFunctiiInvatamantNedidactic& r = *qrStaFunctiiInvatamantNedidactic;
    r.stat->Caption = QStringLiteral(" STAT DE FUNCTII PENTRU PERSONALUL NEDIDACTIC");
    r.PuneInspectorat();
    Previzualizeaza(&r);
}

void TfModulStateFunctii::QuenorButton2Click()
{
    if (!doarScoli())
        return;
    if (fSelFormaInvatamant->ShowModal() != mrOk)
        return;
    const bool general = fSelFormaInvatamant->StatGeneral();
    const int forma = fSelFormaInvatamant->FormaAleasa();
    // Posts are weighted by a level: without one there is nothing to count.
    if (!general && forma < 0) {
        ShowMessage(QStringLiteral("Alegeti forma de invatamant!"));
        return;
    }
    InchideManevra inchide;
    // -1 asks for the general statement. Otherwise forma is also the index in FormeInvatamant
    // below, and the check above has ruled out negative values.
    TqrStatInvatamantPosturi::Deschide(general ? -1 : forma, fSelFormaInvatamant->FormaPrincipala());
    TqrStatInvatamantPosturi& r = *qrStatInvatamantPosturi;
    const QString data = QStringLiteral("01.%1.%2").arg(dm->LunaCurenta).arg(dm->AnulCurent);
    for (TQRLabel* l : {r.data, r.data1, r.data2, r.data3})
        l->Caption = data;
    r.judet->Caption.clear();
    r.QRLabel30->Caption = general ? QStringLiteral("TOTAL") : QString::fromLatin1(FormeInvatamant[forma].text);
    Previzualizeaza(&r);
}

void TfModulStateFunctii::QuenorButton5Click()
{
    if (fCereSectii->ShowModal() != mrOk)
        return;
    InchideManevra inchide;
    {
        AsteptatiPeDurata asteptati;
        TqrAnexaInspectorat::Deschide(fCereSectii->SectiiSelectate());
    }
    // The report object is reused for each preview, so the captions that depend on the month are
    // written every time.
    TqrAnexaInspectorat& r = *qrAnexaInspectorat;
    r.unitatea->Caption = QStringLiteral("Denumire unitate: ") + NumeFirma();
    r.ordonator->Caption = QStringLiteral("ORDONATOR PRINCIPAL CREDITE");
    r.cui->Caption = QStringLiteral("CUI: ") + CampFirma("cui");
    r.QRLabel2->Caption = LunaSiAnul(dm->LunaCurenta, dm->AnulCurent);
    Previzualizeaza(&r);
}
