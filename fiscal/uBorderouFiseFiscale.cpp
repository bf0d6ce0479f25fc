/*
 * Builds and fills the printed covering list of the filed fiscal sheets, and keeps the contact
 * person's name that appears on it. The report's constructor only lays out bands and empty value
 * labels; PregatesteBorderoul then fills them from the company record, two queries and the
 * settings file. The dialog and the report do not call each other: the name passes between them
 * through one key of the application's ini file. It therefore has to be saved before the report is
 * prepared.
 */
#include "fiscal/uBorderouFiseFiscale.h"

#include "fiscal/FiseFiscale.h"
#include "platform/files/IniFile.h"
#include "shell/BenziRaport.h"
#include "shell/Setari.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfPersoanaContact* fPersoanaContact = nullptr;
TqrBorderouFiseFiscale* qrBorderouFiseFiscale = nullptr;

using namespace fiscal;

namespace {
// The dialog writes and the report reads under this one key, so changing it would leave names
// already stored unread.
const QString kCheie = QStringLiteral("persoana");
QString sectiune() { return QString::fromLatin1(SectiuneConfigurari); }
}  // namespace

// The dialog has a single edit and no buttons, so persKeyDown is what closes it from the keyboard.
TfPersoanaContact::TfPersoanaContact(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fPersoanaContact")), instanta_(fPersoanaContact, this)
{
    SetCaption(QStringLiteral("PersoanaContact"));
    auto* l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Persoana contact"), this));
    pers = new QLineEdit(this);
    pers->setObjectName(QStringLiteral("pers"));
    pers->setMinimumWidth(260);
    l->addWidget(pers);
    LegaTaste(pers, [this](int& k, int s) { persKeyDown(k, s); });
}

void TfPersoanaContact::FormShow()
{
    TDialogKelbo::FormShow();
    // Read again at each showing; when nothing has been stored yet, the edit starts empty.
    pers->setText(TIniFile(CaleAppIni()).ReadString(sectiune(), kCheie, QString()));
    pers->setFocus();
}

void TfPersoanaContact::Salveaza()
{
    TIniFile ini(CaleAppIni());
    ini.WriteString(sectiune(), kCheie, pers->text());
}

void TfPersoanaContact::persKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // Must be worked out before the key is cleared: with key already 0 the test would be true
        // for Escape as well.
        const bool ok = key != Qt::Key_Escape;
        key = 0;
        Salveaza();
        SetModalResult(ok ? mrOk : mrCancel);
    }
}

TqrBorderouFiseFiscale::TqrBorderouFiseFiscale() : TQuickRep(nullptr, QStringLiteral("qrBorderouFiseFiscale"))
{
    qrBorderouFiseFiscale = this;
    PaperSize = A4;
    Orientation = poPortrait;
    // Numbers the fixed texts QRLabel1, QRLabel2 and so on in the order they are created, so a
    // text inserted early renames all the later ones. The count ends at 25; two more texts would
    // reach QRLabel27, a name that one of the totals takes for itself.
    int n = 0;
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("TitleBand1"), 58);
    auto text = [&](TQRBand* b, const QString& s, double x, double y, double pt = 8, bool bold = false) {
        return Eticheta(b, QStringLiteral("QRLabel%1").arg(++n), s, x, y, pt, bold);
    };
    // Creates a label without text and under a fixed name, bold unless told otherwise;
    // PregatesteBorderoul supplies the caption.
    auto valoare = [&](TQRBand* b, const char* nume, double x, double y, double pt = 8, bool bold = true) {
        return Eticheta(b, QString::fromLatin1(nume), QString(), x, y, pt, bold);
    };
    text(t, QStringLiteral("Cod de identificare fiscala angajator:"), 0, 0);
    cui = valoare(t, "cui", 58, 0);
    text(t, QStringLiteral("Denumire/ Nume si prenume:"), 0, 5);
    numefirma = valoare(t, "numefirma", 58, 5);
    text(t, QStringLiteral("Adresa:"), 0, 10);
    adresa = valoare(t, "adresa", 58, 10);
    text(t, QStringLiteral("Persoana de contact:"), 0, 15);
    pers = valoare(t, "pers", 58, 15);
    text(t, QStringLiteral("Telefon: "), 0, 20);
    telefon = valoare(t, "telefon", 58, 20);
    EtichetaCentrata(t, QStringLiteral("Titlu"), QStringLiteral("BORDEROU"), 28, 14);
    text(t, QStringLiteral("de insotire a dischetei cu fise fiscale pentru anul"), 50, 37, 10, true);
    anul = valoare(t, "anul", 140, 37, 10);
    // The column heads.
    const double xs[] = {0, 12, 50, 120, 132, 144, 160, 190};
    // The heads and the detail fields take their positions from the same array, so a column moves
    // as a whole when its entry is changed.
    text(t, QStringLiteral("Nr.crt"), xs[0], 50);
    text(t, QStringLiteral("Cod numeric personal /NIF"), xs[1], 50);
    text(t, QStringLiteral("Nume si prenume angajat"), xs[2], 50);
    text(t, QStringLiteral("Fisa fiscala"), xs[3], 46);
    text(t, QStringLiteral("1"), xs[3] + 3, 51);
    text(t, QStringLiteral("2"), xs[4] + 3, 51);
    text(t, QStringLiteral("Rectificativa"), xs[5] - 2, 46);
    text(t, QStringLiteral("3"), xs[5] + 3, 51);
    text(t, QStringLiteral("Impozit anual"), xs[6] + 5, 50);
    LinieOrizontala(t, QStringLiteral("LinieCap"), 0, 56, 190);

    TQRBand* d = Banda(this, rbDetail, QStringLiteral("DetailBand1"), 5);
    auto* nr = new TQRSysData(d, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->Left = xs[0];
    nr->Font.setPointSizeF(8);
    // The third argument must match a column name of the query in PregatesteBorderoul. The name
    // column prints nume_lista, cut to 40 characters, and not the full nume the rows are sorted
    // by.
    Expresie(d, QStringLiteral("cnp"), QStringLiteral("cnp"), xs[1], 0, 36, taLeftJustify, 8);
    Expresie(d, QStringLiteral("nume_angajat"), QStringLiteral("nume_lista"), xs[2], 0, 68, taLeftJustify, 8);
    Expresie(d, QStringLiteral("unu"), QStringLiteral("unu"), xs[3], 0, 8, taCenter, 8);
    Expresie(d, QStringLiteral("doi"), QStringLiteral("doi"), xs[4], 0, 8, taCenter, 8);
    Expresie(d, QStringLiteral("trei"), QStringLiteral("trei"), xs[5], 0, 8, taCenter, 8);
    Expresie(d, QStringLiteral("impozit"), QStringLiteral("impozit"), xs[6], 0, 30, taRightJustify, 8);

    TQRBand* s = Banda(this, rbSummary, QStringLiteral("SummaryBand1"), 70);
    s->Frame.DrawTop = true;
    text(s, QStringLiteral("Total fise fiscale"), 0, 3, 8, true);
    text(s, QStringLiteral("Nr fise"), 90, 3, 8, true);
    text(s, QStringLiteral("Impozit anual"), 130, 3, 8, true);
    text(s, QStringLiteral("[1] la functia de baza"), 0, 9);
    nr_are = valoare(s, "nr_are", 90, 9);
    impozit_are = valoare(s, "impozit_are", 130, 9);
    text(s, QStringLiteral("[2] in afara functiei de baza"), 0, 14);
    nr_afara = valoare(s, "nr_afara", 90, 14);
    impozit_afara = valoare(s, "impozit_afara", 130, 14);
    text(s, QStringLiteral("Total"), 0, 19, 8, true);
    // QRLabel28 is the total number of sheets and QRLabel27 the total tax; the numbers do not
    // follow the order on the page.
    QRLabel28 = valoare(s, "QRLabel28", 90, 19);
    QRLabel27 = valoare(s, "QRLabel27", 130, 19);
    text(s, QStringLiteral("Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din acest  "
                           "borderou sunt corecte si complete."),
         0, 28);
    text(s, QStringLiteral("Nume,prenume"), 0, 36);
    nume = valoare(s, "nume", 30, 36);
    text(s, QStringLiteral("Functia"), 0, 42);
    functia = valoare(s, "functia", 30, 42);
    text(s, QStringLiteral("Semnatura si stampila angajatorului__________________________________________"), 0, 52);

    TQRBand* p = Banda(this, rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    NumarulPaginii(p, QStringLiteral("Pagina:"), 90, 8);
}

TqrBorderouFiseFiscale::~TqrBorderouFiseFiscale()
{
    // Clears the global only if it still points here. A report created later has taken it over,
    // and destroying the older one must not remove that pointer.
    if (qrBorderouFiseFiscale == this)
        qrBorderouFiseFiscale = nullptr;
}

namespace fiscal {

QString AdresaBorderou(const QString& judet, const QString& localitate, const QString& strada, const QString& nr,
                       const QString& bloc, const QString& scara, const QString& etaj, const QString& apartament,
                       const QString& codpostal, const QString& telefon, const QString& email)
{
    // County and town are joined without a test; each later part is added only when it has text,
    // and its label brings its own leading space. With "Cluj", "Dej", street "Florilor", number
    // "5" and the rest empty, the result is "Cluj Dej Str.Florilor nr.5".
    QString a = judet + u' ' + localitate;
    const std::pair<const char*, const QString*> parti[] = {
        {" Str.", &strada}, {" nr.", &nr},          {" bl.", &bloc},          {" sc.", &scara},  {" et.", &etaj},
        {" ap.", &apartament}, {"  cod postal ", &codpostal}, {" tel.", &telefon}, {"  e-mail:", &email}};
    for (const auto& [eticheta, valoare] : parti)
        if (!valoare->isEmpty())
            a += QString::fromLatin1(eticheta) + *valoare;
    return a;
}

QString GrupeDeTrei(qint64 v)
{
    // The sign is taken off first so that it is not counted as a digit; otherwise -123456 would
    // come out as "- 123 456".
    QString cifre = QString::number(v < 0 ? -v : v);
    // Goes from right to left, so an inserted space does not shift the places still to come. For
    // 1234567 the spaces go in at 4 and then at 1, giving "1 234 567"; up to three digits stay as
    // they are.
    for (int i = int(cifre.size()) - 3; i > 0; i -= 3)
        cifre.insert(i, u' ');
    return v < 0 ? u'-' + cifre : cifre;
}

// Fills every value label and opens the list the detail band runs through. The report keeps the
// pointer to lista, so the query must stay alive and open until printing is over.
void PregatesteBorderoul(TqrBorderouFiseFiscale& r, TZQuery* lista, int anul)
{
    const QString p = dm->PrefixSchema;
    TDataSet* m = dm->tMonitor;
    // The company's details come from the current row of tMonitor, which must be positioned
    // beforehand.
    auto camp = [&](const char* c) { return m->FieldByName(QString::fromLatin1(c)).AsString(); };
    r.cui->Caption = camp("cui");
    r.numefirma->Caption = camp("numefirma");
    r.telefon->Caption = camp("telefon");
    r.anul->Caption = camp("anul");
    r.adresa->Caption = AdresaBorderou(camp("judet"), camp("localitate"), camp("strada"), camp("nr"), camp("bloc"),
                                       camp("scara"), camp("etaj"), camp("apartament"), camp("codpostal"),
                                       camp("telefon"), camp("email"));
    // One line per filed employee, by full name (printed to the width of its
    // column), with the year's tax (empty without pay rows); the marks of
    // the three boxes come with the row.
    lista->Close();
    // The prefix is put into the text because a table name cannot be a parameter, while the year
    // is bound as :anul. In "order by nume" PostgreSQL takes the output column, that is the full
    // name and not p.nume alone; p.id then fixes the order of people with the same name.
    lista->SQL.SetText(QStringLiteral(
        "select p.id, coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') as nume, p.arefunctiedebaza, p.cnp, "
        "cast((select sum(s.impozit) from %1salarizare s where s.idpers = p.id and s.anul = :anul) as text) "
        "as impozit, left(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''), 40) as nume_lista, "
        "case when p.arefunctiedebaza then 'X' else '' end as unu, "
        "case when p.arefunctiedebaza then '' else 'X' end as doi, "
        "case when exists (select 1 from %1rectificari r where r.idpers = p.id and r.rectfiscala) then 'X' else '' "
        "end as trei from %1personal as p where p.sedepuneff = true order by nume, p.id")
                          .arg(p));
    lista->ParamByName(QStringLiteral("anul")).SetAsInteger(anul);
    lista->Open();
    r.DataSet = lista;
    // The two kinds' counts and taxes; an employee whose kind is not set
    // counts in neither.
    const TPgResult t = dm->db->ExecuteParams(
        QStringLiteral("select count(*) filter (where x.arefunctiedebaza = true), "
                       "coalesce(sum(x.impozit) filter (where x.arefunctiedebaza = true), 0), "
                       "count(*) filter (where x.arefunctiedebaza = false), "
                       "coalesce(sum(x.impozit) filter (where x.arefunctiedebaza = false), 0) from "
                       "(select p.arefunctiedebaza, (select sum(s.impozit) from %1salarizare s where s.idpers = p.id "
                       "and s.anul = $1) as impozit from %1personal p where p.sedepuneff = true) x")
            .arg(p),
        {QByteArray::number(anul)});
    // The query has no grouping, so it returns exactly one row even when nobody is filed. The
    // coalesce turns an empty sum into 0, so all four cells hold a number.
    const qint64 nrAre = TextCelula(t, 0, 0).toLongLong(), impAre = TextCelula(t, 0, 1).toLongLong();
    const qint64 nrAfara = TextCelula(t, 0, 2).toLongLong(), impAfara = TextCelula(t, 0, 3).toLongLong();
    r.nr_are->Caption = QString::number(nrAre);
    r.impozit_are->Caption = GrupeDeTrei(impAre);
    r.nr_afara->Caption = QString::number(nrAfara);
    r.impozit_afara->Caption = GrupeDeTrei(impAfara);
    // Adds the two counts printed above it, so the three lines of the summary agree with each
    // other: 12 and 3 print 15.
    r.QRLabel28->Caption = QString::number(nrAre + nrAfara);
    r.QRLabel27->Caption = QString::number(impAre + impAfara);
    const Semnatar semnatar = SemnatarDeclaratii(*dm->db, p);
    r.nume->Caption = semnatar.nume;
    r.functia->Caption = semnatar.functia;
    // Taken from the file at this moment and not from the dialog, so the report also works when
    // the dialog was never opened; without a stored name the label stays empty.
    r.pers->Caption = TIniFile(CaleAppIni()).ReadString(sectiune(), kCheie, QString());
}

}  // namespace fiscal
