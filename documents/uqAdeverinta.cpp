/*
 * Lays out the reports that print a filled document under the company's header, and decodes the
 * logos for that header. The constructors build the bands and labels once, while the company data
 * is read in CompleteazaAntet each time a page header is about to print. The income report adds a
 * table whose cells are created empty and named by column and row, so that ScrieEticheta can fill
 * them later. SigleDefecte runs the same decoding as the header, but to tell why a logo is left
 * out.
 */
#include "documents/uqAdeverinta.h"

#include "shell/BenziRaport.h"
#include "shell/DenumireFirma.h"
#include "shell/LunaDeLucru.h"
#include "shell/udm.h"

#include <QBuffer>

TqAdeverinta* qAdeverinta = nullptr;
TqAdeverintaSalariat* qAdeverintaSalariat = nullptr;
TqAdeverintaVenit* qAdeverintaVenit = nullptr;

namespace documents {

// Returns a null image both for "no logo" and for a bad one; `eroare` tells them apart. It is
// written only on failure and never cleared, so the caller must pass it empty.
QImage DecodeazaSigla(const QString& text, QString* eroare)
{
    // The length is taken before trimming, so up to ten blanks also mean no logo.
    if (text.size() < 11)
        return QImage();
    // Strict decoding: by default Qt skips characters outside the alphabet, and a damaged text
    // would pass as other bytes.
    const auto decodat =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decodat.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        if (eroare)
            *eroare = QStringLiteral("nu este un text Base64");
        return QImage();
    }
    QImage imagine;
    // The signature keeps other image formats out, and the bytes must load as well, since a text
    // can start rightly and still hold no image.
    if (!decodat.decoded.startsWith("BM") || !imagine.loadFromData(decodat.decoded, "BMP")) {
        if (eroare)
            *eroare = QStringLiteral("nu este o imagine BMP");
        return QImage();
    }
    return imagine;
}

// Street B, number 5 and telephone 12 with the caption ", Tel. " give "Str.B, Nr. 5, Tel. 12". The
// caption brings its own comma; the comma before the number is added only after a street.
QString AdresaAntet(const QString& strada, const QString& nr, const QString& telefon, const QString& legendaTelefon)
{
    QString a;
    if (!strada.isEmpty())
        a += QStringLiteral("Str.") + strada;
    if (!nr.isEmpty()) {
        if (!a.isEmpty())
            a += u',';
        a += QStringLiteral(" Nr. ") + nr;
    }
    if (!telefon.isEmpty())
        a += legendaTelefon + telefon;
    return a;
}

}  // namespace documents

using namespace documents;

namespace {

// Each logo box is 30 wide and 22 high, so it stays above the line drawn at 24.5. Starting 64 and
// 32 from the right edge, the two leave a gap of 2 between them.
TQRImage* Sigla(TQRBand* b, const QString& nume, double stanga)
{
    auto* i = new TQRImage(b, nume);
    i->Left = stanga;
    i->Top = 0;
    i->Width = 30;
    i->Height = 22;
    return i;
}

}  // namespace

TqAdeverinta::TqAdeverinta(const QString& nume, bool cuSigle, const QString& telefon)
    : TQuickRep(nullptr, nume), cuSigle_(cuSigle), telefon_(telefon)
{
    ReportTitle = QStringLiteral("Document");
    PaperSize = A4;
    Options.FirstPageHeader = true;
    // No dataset is attached here, so the report must print without records.
    PrintIfEmpty = true;
    TopMargin = 12;
    BottomMargin = 15;
    LeftMargin = 20;
    RightMargin = 15;
    antet = Banda(this, rbPageHeader, QStringLiteral("antet"), 26);
    firma = Eticheta(antet, QStringLiteral("firma"), QStringLiteral("firma"), 0, 0, 11, true);
    localitate = Eticheta(antet, QStringLiteral("localitate"), QString(), 0, 5.5, 9);
    adresa = Eticheta(antet, QStringLiteral("adresa"), QStringLiteral("Str."), 0, 10, 9);
    regcom = Eticheta(antet, QStringLiteral("regcom"), QString(), 0, 14.5, 9);
    cui = Eticheta(antet, QStringLiteral("cui"), QString(), 0, 19, 9);
    iso = Sigla(antet, QStringLiteral("iso"), BandWidth() - 64);
    sigla = Sigla(antet, QStringLiteral("sigla"), BandWidth() - 32);
    LinieOrizontala(antet, QStringLiteral("linie"), 0, 24.5, BandWidth());
    // Filled at print time, so one report object can outlive a change of company or month.
    antet->BeforePrint = [this](TQRBand&, bool&) { CompleteazaAntet(); };

    document = Banda(this, rbDetail, QStringLiteral("document"), 0);
    adv = new TQRRichText(document, QStringLiteral("adv"));
    adv->Left = 0;
    adv->Top = 2;
    adv->Width = BandWidth();
    adv->Height = 0;
}

TqAdeverinta::~TqAdeverinta() = default;

void TqAdeverinta::CompleteazaAntet()
{
    TZTable* m = dm->tMonitor;
    const auto text = [m](const char* c) { return m->FieldByName(QLatin1String(c)).AsString().trimmed(); };
    if (cuSigle_) {
        // Cleared first, so a month without a parameters row does not print the logos of the one
        // before.
        iso->Picture = QImage();
        sigla->Picture = QImage();
        // Reread before the month's row is sought, so a logo changed meanwhile is printed.
        // Decoding errors are dropped here; SigleDefecte reports them.
        dm->tParametrii->Refresh();
        if (LaParametriiLunii()) {
            sigla->Picture = DecodeazaSigla(dm->tParametrii->FieldByName(QStringLiteral("sigla")).AsString());
            iso->Picture = DecodeazaSigla(dm->tParametrii->FieldByName(QStringLiteral("iso")).AsString());
        }
    }
    // The name goes on one line: line breaks and runs of spaces become single spaces.
    firma->Caption = DenumireFirmaCompleta().simplified();
    localitate->Caption = text("localitate");
    adresa->Caption = AdresaAntet(text("strada"), text("nr"), text("telefon"), telefon_);
    regcom->Caption = QStringLiteral("Reg.Com. ") + text("registrucomertului");
    cui->Caption = QStringLiteral("C.U.I ") + text("cui");
}

TqAdeverintaSalariat::TqAdeverintaSalariat()
    : TqAdeverinta(QStringLiteral("qAdeverintaSalariat"), true, QStringLiteral(", Telf "))
{
    ReportTitle = QStringLiteral("Adeverinta salariat");
}

TqAdeverintaVenit::TqAdeverintaVenit() : TqAdeverinta(QStringLiteral("qAdeverintaVenit"), true, QStringLiteral(", Telf "))
{
    ReportTitle = QStringLiteral("Adeverinta de venit");
    venituri = Banda(this, rbSummary, QStringLiteral("venituri"), 50);
    // The columns add up to 115, so the table runs from 30 to 145.
    const double x0 = 30, w[] = {15, 30, 30, 40};
    EtichetaCentrata(venituri, QStringLiteral("titlu_venituri"), QStringLiteral("Venituri realizate in ultimele 6 luni"),
                     6, 10);
    const char* capete[] = {"", "Anul", "Luna", "Venituri"};
    // These prefixes and the row number form the names ScrieEticheta looks for, such as "venit3";
    // changing one breaks its callers.
    const char* prefixe[] = {"nr", "an", "luna", "venit"};
    const double sus = 13, rand = 5.5;
    // each cell a framed box, its text kept a little inside the frame
    const auto celula = [this](const QString& nume, const QString& text, double x, double y, double latime,
                               bool aldine, TAlignment aliniere) {
        auto* cadru = new TQRShape(venituri, nume + QStringLiteral("_cadru"));
        cadru->Left = x;
        cadru->Top = y;
        cadru->Width = latime;
        cadru->Height = 5.5;
        auto* l = Eticheta(venituri, nume, text, x + 1.5, y + 0.5, 9, aldine);
        // With automatic sizing the label would shrink to its text and the alignment within the
        // cell would be lost.
        l->AutoSize = false;
        l->Width = latime - 3;
        l->Alignment = aliniere;
    };
    double x = x0;
    for (int c = 0; c < 4; ++c) {
        celula(QStringLiteral("cap_%1").arg(c), QString::fromLatin1(capete[c]), x, sus, w[c], true, taCenter);
        // Row 0 is the heading, so row 2 of the month column lies at x = 30 + 15 + 30 = 75 and y =
        // 13 + 2 * 5.5 = 24. The first column gets its number at once; the others wait for
        // ScrieEticheta.
        for (int r = 1; r <= 6; ++r)
            celula(QString::fromLatin1(prefixe[c]) + QString::number(r), c == 0 ? QStringLiteral("%1.").arg(r) : QString(),
                   x, sus + r * rand, w[c], false, c == 3 ? taRightJustify : taCenter);
        x += w[c];
    }
}

// Walks all the printables of the summary band, ignoring case in the name; the cast passes over
// what is not a label.
void TqAdeverintaVenit::ScrieEticheta(const QString& nume, const QString& text)
{
    for (TQRPrintable* p : venituri->Printables())
        if (p->Name.compare(nume, Qt::CaseInsensitive) == 0)
            if (auto* l = dynamic_cast<TQRLabel*>(p))
                l->Caption = text;
}

namespace documents {

QString SigleDefecte()
{
    dm->tParametrii->Refresh();
    if (!LaParametriiLunii())
        return QString();
    QStringList defecte;
    for (const char* c : {"sigla", "iso"}) {
        // Declared inside the loop, so that the reason for one logo is not carried over to the
        // next.
        QString eroare;
        DecodeazaSigla(dm->tParametrii->FieldByName(QLatin1String(c)).AsString(), &eroare);
        if (!eroare.isEmpty())
            defecte << QStringLiteral("%1 %2").arg(QLatin1String(c), eroare);
    }
    if (defecte.isEmpty())
        return QString();
    return QStringLiteral("Sigla lunii nu poate fi tiparita (%1); documentul se tipareste fara ea.")
        .arg(defecte.join(QStringLiteral(", ")));
}

}  // namespace documents
