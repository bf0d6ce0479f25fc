/*
 * Prints the cash desk's payment list: people grouped by section, each with the amount due and a
 * dotted line for signing, a total per section and a general one. The constructor builds all the
 * bands and ties the hooks; the data is chosen only when printing starts, when DataSet is pointed
 * at dm's qManevra. From there the section header looks its name up in tSectii, and the summary
 * fills in the signatures. Whoever prints must first have put into qManevra the rows with the
 * fields named in the cells.
 */
#include "payroll/uqrListaPlata.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"


TqrListaPlata* qrListaPlata = nullptr;

namespace {
constexpr double kLatimeLista = 210 - 2 * 12.7;
// Columns: number, name, personal code, function, rest to pay, signature.
constexpr double kNr = 0, kNume = 12, kCnp = 70, kFunctie = 100, kRest = 135, kSemn = 160;
}  // namespace

TqrListaPlata::TqrListaPlata(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrListaPlata"))
{
    qrListaPlata = this;
    ReportTitle = QStringLiteral("LISTA PLATA CASIERIE");
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    Options.LastPageFooter = true;
    // With no rows the list still prints, rather than giving no page at all.
    PrintIfEmpty = true;

    titlu0 = Banda(this, rbTitle, QStringLiteral("QRBand1"), 30);
    numefirma = Eticheta(titlu0, QStringLiteral("numefirma"), QString(), 0, 0, 10, true);
    titlu = Eticheta(titlu0, QStringLiteral("titlu"), QStringLiteral("LISTA PLATA CASIERIE"), 0, 8, 13, true, taCenter);
    luna = Eticheta(titlu0, QStringLiteral("luna"), QString(), 0, 15, 10, false, taCenter);
    // Centring needs a box as wide as the page; with AutoSize the label would shrink to its text.
    for (TQRLabel* l : {titlu, luna}) {
        l->AutoSize = false;
        l->Width = kLatimeLista;
    }
    const struct {
        const char* nume;
        const char* text;
        double x;
    } capete[] = {{"QRLabel3", "Nr.crt", kNr},      {"QRLabel4", "Nume", kNume},
                  {"QRLabel5", "CNP", kCnp},        {"QRLabel6", "Functie", kFunctie},
                  {"QRLabel7", "Rest de plata", kRest}, {"QRLabel8", "Semnatura", kSemn}};
    // The heads belong to the title band, so they print once with the title and are not repeated
    // on later pages.
    for (const auto& c : capete)
        Eticheta(titlu0, QString::fromLatin1(c.nume), QString::fromLatin1(c.text), c.x, 24, 8, true);
    LinieOrizontala(titlu0, QStringLiteral("QRShape1"), 0, 29.5, kLatimeLista);

    QRGroup1 = new TQRGroup(this, QStringLiteral("QRGroup1"));
    // A new group starts whenever idsectie changes from one row to the next. The rows must come
    // ordered by section, or a section would be split into several groups, each with its own
    // total.
    QRGroup1->Expression = QStringLiteral("idsectie");
    QRGroup1->Height = 7;
    sectia = Eticheta(QRGroup1, QStringLiteral("sectia"), QString(), 0, 1.5, 9, true);

    detaliu = Banda(this, rbDetail, QStringLiteral("QRBand3"), 6);
    auto* nr = new TQRSysData(detaliu, QStringLiteral("nrcrt"));
    nr->Data = qrsDetailNo;
    nr->Left = kNr;
    nr->Top = 1;
    nr->Font = QFont(QStringLiteral("Arial"), 8);
    // Each cell runs to the next column less a gap, so moving a column constant resizes its
    // neighbour: the name gets 70 - 12 - 1 = 57 mm.
    Celula(detaliu, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), kNume, 1, kCnp - kNume - 1, 8, false, taLeftJustify);
    Celula(detaliu, QStringLiteral("cnp"), QStringLiteral("cnp"), kCnp, 1, kFunctie - kCnp - 1, 8, false, taLeftJustify);
    Celula(detaliu, QStringLiteral("functia"), QStringLiteral("functia"), kFunctie, 1, kRest - kFunctie - 1, 8, false, taLeftJustify);
    Celula(detaliu, QStringLiteral("restplata"), QStringLiteral("restplata"), kRest, 1, kSemn - kRest - 3, 8);
    Eticheta(detaliu, QStringLiteral("puncte"), QStringLiteral(".............................."), kSemn, 1, 8);

    grup = Banda(this, rbGroupFooter, QStringLiteral("grup"), 7);
    // Without this link the footer band would not belong to the group and the section's total
    // would not close it.
    QRGroup1->FooterBand = grup;
    Eticheta(grup, QStringLiteral("QRLabel9"), QStringLiteral("TOTAL"), kNume, 1.5, 9, true);
    totalGrup = Celula(grup, QStringLiteral("totalGrup"), QStringLiteral("SUM(restplata)"), kRest, 1.5, kSemn - kRest - 3, 9);
    totalGrup->Font.setBold(true);
    LinieOrizontala(grup, QStringLiteral("QRShape2"), 0, 0.3, kLatimeLista);

    QRBand5 = Banda(this, rbSummary, QStringLiteral("QRBand5"), 28);
    Eticheta(QRBand5, QStringLiteral("QRLabel10"), QStringLiteral("Total general"), kNume, 2, 9, true);
    // Same expression as totalGrup; the band it stands in makes it the total of the whole list.
    totalGeneral = Celula(QRBand5, QStringLiteral("totalGeneral"), QStringLiteral("SUM(restplata)"), kRest, 2, kSemn - kRest - 3, 9);
    totalGeneral->Font.setBold(true);
    LinieOrizontala(QRBand5, QStringLiteral("QRShape3"), 0, 0.5, kLatimeLista);
    // The labels of the signature block are kept as members because their text is written only
    // when the summary is about to print.
    const EticheteSemnaturi s = BlocSemnaturi(QRBand5, QStringLiteral("QRLabel12"), QStringLiteral("QRLabel13"),
                                      QStringLiteral("QRLabel14"), 0, 9, 8);
    certifica = s.certifica;
    QRLabel12 = s.l1;
    QRLabel13 = s.l2;
    QRLabel14 = s.l3;

    subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand6"), 6);
    NumarPaginiiCentrat(this, subsol, QStringLiteral("Pagina:"));

    QRGroup1->BeforePrint = [this](TQRBand&, bool&) { QRGroup1BeforePrint(); };
    QRBand5->BeforePrint = [this](TQRBand&, bool&) { QRBand5BeforePrint(); };
    // The query is assigned at each print, replacing any DataSet set on the report earlier. The
    // firm's name is read at the same moment, so it follows the current record of tMonitor.
    BeforePrint = [this](TQuickRep&, bool&) {
        DataSet = dm->qManevra;
        numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
    };
}

TqrListaPlata::~TqrListaPlata()
{
    // Clears the global only if it still points to this report, as a newer one may have taken its
    // place.
    if (qrListaPlata == this)
        qrListaPlata = nullptr;
}

void TqrListaPlata::QRGroup1BeforePrint()
{
    // The section's name; a row of a section that no longer exists prints
    // none rather than the name of the section before it.
    const QString id = DataSet->FieldByName(QStringLiteral("idsectie")).AsString();
    // Locate moves the current record of dm's shared tSectii, so after printing it stands on
    // another section. An empty or non-numeric idsectie becomes 0 through toInt and is looked up
    // as such.
    if (dm->tSectii->Locate(QStringLiteral("id"), {id.toInt()}))
        sectia->Caption = dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
    else
        sectia->Caption.clear();
}

// Hands the four labels from BlocSemnaturi to the shared signature routine just before the summary
// prints, so the names are those in force at printing time.
void TqrListaPlata::QRBand5BeforePrint()
{
    FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                      TestCertificare::NeGol);
}
