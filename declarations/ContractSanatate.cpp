/*
 * Fills the RTF templates of the health-insurance contract and its two annexes for one insurance
 * house and shows the result in the report preview. ArataContract drives it: the template's
 * placeholders are replaced and the copy written to disk, that copy is read back as plain
 * paragraphs, and these feed the report together with the annex's table. One report object per
 * document kind is kept in a global pointer, made at the first showing and reused afterwards, so
 * its queries are closed and set again each time. DistrugeContracte frees the reports.
 */
#include "declarations/ContractSanatate.h"

#include "shell/SablonRtf.h"

#include "components/uQuenorPreview.h"
#include "declarations/Comune.h"
#include "platform/core/DateUtils.h"
#include "platform/db/DbValue.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/sys/Process.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/BenziRaport.h"
#include "rules/ScriereAtomica.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <cctype>
#include <stdexcept>

// Each pointer is set by the constructor and cleared by the destructor of its kind's report, so
// null means that the next ArataContract has to build one.
TqContractSanatate *qContractSanatate = nullptr, *qrAnexa1 = nullptr, *qrAnexa2 = nullptr;

namespace declarations {

QByteArray UmpleSablon(const QByteArray& sablon, const QHash<QString, QString>& valori)
{
    // Every occurrence of each placeholder ("v" and two digits), one pass.
    ListaInlocuiri lista;
    for (auto v = valori.cbegin(); v != valori.cend(); ++v)
        lista.push_back({v.key(), v.value(), true});
    return CompleteazaRtf(sablon, lista);
}

QHash<QString, QString> ValoriContract(int idCasa)
{
    TZTable* m = dm->tMonitor;
    auto firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    const auto r = Randuri(F("select * from :s.casesanatate where id = :id"), {{F("id"), idCasa}});
    // A house that is not found is no error: the hash stays empty and its placeholders are filled
    // with empty text.
    const QHash<QString, QString> casa = r.empty() ? QHash<QString, QString>{} : r.front();
    QHash<QString, QString> v = {{F("v01"), firma("numefirma")},   {F("v02"), firma("localitate")},
                                 {F("v03"), firma("strada")},      {F("v04"), firma("nr")},
                                 {F("v05"), firma("telefon")},     {F("v06"), firma("directorgeneral")},
                                 {F("v07"), firma("cui")},         {F("v08"), firma("registrucomertului")},
                                 {F("v11"), casa.value(F("denumire"))}, {F("v12"), casa.value(F("oras"))},
                                 {F("v13"), casa.value(F("strada"))},   {F("v14"), casa.value(F("nr"))},
                                 {F("v15"), casa.value(F("telefon"))},  {F("v16"), casa.value(F("fax"))},
                                 {F("v17"), casa.value(F("reprezentant"))}, {F("v18"), casa.value(F("executiv"))},
                                 {F("v19"), casa.value(F("juridic"))}};
    const QString nr = casa.value(F("nr_contract"));
    // A number of fewer than two characters counts as missing: "7" prints 14 blanks to write on,
    // "12" prints as it is.
    v.insert(F("v09"), nr.size() >= 2 ? nr : QString(14, u' '));
    // A contract date in the program's short format; none (or one before
    // 1990) leaves 10 blanks for the hand.
    QDateTime dt;
    const QString dataText = casa.value(F("data_contract"));
    // The date is read into dt by the middle test, so the year may only be looked at after it.
    if (!dataText.isEmpty() && TryReadDateTimeText(dataText, dt) && dt.date().year() >= 1990)
        v.insert(F("v10"), DateToStr(dt.date()));
    else
        v.insert(F("v10"), QString(10, u' '));
    return v;
}

QString SablonContract(FelContract fel)
{
    switch (fel) {
    case FelContract::Contract: return ProgramDataFolder() + F("CONTRACT_DE_ASIGURARI.rtf");
    case FelContract::Anexa1: return ProgramDataFolder() + F("Anexa1.rtf");
    case FelContract::Anexa2: return ProgramDataFolder() + F("Anexa2.rtf");
    }
    return {};
}

QString FisierContract(FelContract fel)
{
    // The program's folder may be read-only: the filled copies go to the
    // working folder.
    const QDir lucru = QDir::current();
    // The copies' names differ from the templates' even when case is ignored, so a copy does not
    // overwrite its template if the working folder is also the program's data folder.
    switch (fel) {
    case FelContract::Contract: return lucru.absoluteFilePath(F("contract.rtf"));
    case FelContract::Anexa1: return lucru.absoluteFilePath(F("anexa1_r.rtf"));
    case FelContract::Anexa2: return lucru.absoluteFilePath(F("anexa2_r.rtf"));
    }
    return {};
}

QString ScrieContract(FelContract fel, int idCasa)
{
    QFile f(SablonContract(fel));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Sablonul %1 nu poate fi citit: %2").arg(f.fileName(), f.errorString()));
    QHash<QString, QString> toate = ValoriContract(idCasa);
    // Each document takes only its own placeholders.
    QStringList ale;
    // Both annexes share one list; only v01 and v11, the names of the company and of the house,
    // are in both it and the contract's.
    if (fel == FelContract::Contract)
        ale = {F("v01"), F("v02"), F("v03"), F("v04"), F("v05"), F("v06"), F("v11"), F("v12"), F("v13"),
               F("v14"), F("v15"), F("v16"), F("v17"), F("v18"), F("v19")};
    else
        ale = {F("v09"), F("v11"), F("v10"), F("v01"), F("v07"), F("v08")};
    QHash<QString, QString> valori;
    for (const QString& k : ale)
        valori.insert(k, toate.value(k));
    const QString cale = FisierContract(fel);
    // ArataContract catches Exception, so a runtime_error from filling or writing is turned into
    // one here and reaches the clerk as a message.
    try {
        ScrieAtomic(cale, UmpleSablon(f.readAll(), valori));
    } catch (const std::runtime_error& e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
    return cale;
}

QStringList TextContract(const QString& caleRtf)
{
    // The RTF goes through HTML into a QTextDocument, which leaves plain text with one line per
    // paragraph; the template's fonts and layout are lost. Blank lines at both ends are cut, those
    // between paragraphs stay.
    const QString html = RtfInHtml(caleRtf);
    QTextDocument d;
    d.setHtml(html);
    QStringList paragrafe = d.toPlainText().split(u'\n');
    while (!paragrafe.isEmpty() && paragrafe.front().trimmed().isEmpty())
        paragrafe.removeFirst();
    while (!paragrafe.isEmpty() && paragrafe.back().trimmed().isEmpty())
        paragrafe.removeLast();
    for (QString& p : paragrafe)
        p.replace(QChar::Nbsp, u' ');
    return paragrafe;
}

}  // namespace declarations

using namespace declarations;

// Builds the bands once for the kind given; the data comes later from ArataContract. The contract
// prints one detail row per paragraph, while an annex prints its text as a title, then a table
// with one detail row per row of its query. Both queries are made for every kind, because
// ArataContract closes them without asking which it is.
TqContractSanatate::TqContractSanatate(FelContract fel)
    : TQuickRep(nullptr, fel == FelContract::Contract ? QStringLiteral("qContractSanatate")
                         : fel == FelContract::Anexa1 ? QStringLiteral("qrAnexa1")
                                                      : QStringLiteral("qrAnexa2"))
    , Fel(fel)
{
    (fel == FelContract::Contract ? qContractSanatate : fel == FelContract::Anexa1 ? qrAnexa1 : qrAnexa2) = this;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    Options.LastPageFooter = true;
    Paragrafe = new TZQuery(this, QStringLiteral("Paragrafe"));
    Paragrafe->Connection = dm->db;
    Randuri = new TZQuery(this, QStringLiteral("tabela"));
    Randuri->Connection = dm->db;
    const double w = BandWidth();
    if (fel == FelContract::Contract) {
        DataSet = Paragrafe;
        Text = nullptr;
        Detaliu = Banda(this, rbDetail, QStringLiteral("rich"), 5);
        auto* t = new TQRDBText(Detaliu, QStringLiteral("linie"));
        t->DataSet = Paragrafe;
        t->DataField = QStringLiteral("linie");
        t->Left = 0;
        t->Top = 0;
        t->Width = w;
        t->Height = 4.5;
        t->AutoSize = false;
        t->WordWrap = true;
        t->AutoStretch = true;
        t->Font.setPointSizeF(10);
        TQRBand* s = Banda(this, rbPageFooter, QStringLiteral("subsol"), 6);
        NumarPaginiiCentrat(this, s, QStringLiteral("Pagina "));
        return;
    }
    DataSet = Randuri;
    const bool a1 = fel == FelContract::Anexa1;
    Text = Banda(this, rbTitle, QStringLiteral("titlu"), 8);
    // This has to stay the first printable of the title band: ArataContract takes
    // Printables().front() and casts it to TQRLabel to set the text.
    auto* rich = new TQRLabel(Text, QStringLiteral("rich"));
    rich->Left = 0;
    rich->Top = 0;
    rich->Width = w;
    rich->Height = 5;
    rich->AutoSize = false;
    rich->WordWrap = true;
    rich->AutoStretch = true;
    rich->Font.setPointSizeF(10);
    TQRBand* cap = Banda(this, rbColumnHeader, QStringLiteral("capete"), 9);
    cap->Frame.DrawTop = cap->Frame.DrawBottom = true;
    Detaliu = Banda(this, rbDetail, QStringLiteral("detaliu"), 6);
    // The places and widths must fit the headings above: in the first annex the name starts at 14
    // and is 64 wide, ending at 78, before the code's column at 80.
    auto celula = [&](TQRBand* b, const QString& nume, const QString& expresie, double x, double lat) {
        return Expresie(b, nume, expresie, x, 0.8, lat, taLeftJustify, 9);
    };
    if (a1) {
        Eticheta(cap, QStringLiteral("c1"), QStringLiteral("Nr.crt."), 0, 2, 9, true);
        Eticheta(cap, QStringLiteral("c2"), QStringLiteral("Numele si prenumele salariatului"), 14, 2, 9, true);
        Eticheta(cap, QStringLiteral("c3"), QStringLiteral("CNP"), 80, 2, 9, true);
        Eticheta(cap, QStringLiteral("c4"), QStringLiteral("Data angajarii"), 115, 2, 9, true);
        Eticheta(cap, QStringLiteral("c5"), QStringLiteral("Semnatura"), 150, 2, 9, true);
        auto* nr = new TQRSysData(Detaliu, QStringLiteral("nrcrt"));
        nr->Data = qrsDetailNo;
        nr->Left = 0;
        nr->Top = 0.8;
        nr->Font.setPointSizeF(9);
        celula(Detaliu, QStringLiteral("numele"), QStringLiteral("nume + ' ' + prenume"), 14, 64);
        celula(Detaliu, QStringLiteral("cnp"), QStringLiteral("cnp"), 80, 34);
        celula(Detaliu, QStringLiteral("ang"), QStringLiteral("ang"), 115, 34);
        Eticheta(Detaliu, QStringLiteral("semnatura"), QStringLiteral("........................"), 150, 0.8, 9);
    } else {
        Eticheta(cap, QStringLiteral("c1"), QStringLiteral("Cnpa angajat"), 0, 0.5, 8, true);
        Eticheta(cap, QStringLiteral("c0"), QStringLiteral("Persoane coasigurate si copii*)"), 60, 0.5, 8, true);
        Eticheta(cap, QStringLiteral("c2"), QStringLiteral("Numele si prenumele salariatului"), 40, 4.5, 8, true);
        Eticheta(cap, QStringLiteral("c3"), QStringLiteral("CNP"), 110, 4.5, 8, true);
        Eticheta(cap, QStringLiteral("c4"), QStringLiteral("Tipul **)"), 150, 4.5, 8, true);
        celula(Detaliu, QStringLiteral("cnp"), QStringLiteral("cnp"), 0, 38);
        celula(Detaliu, QStringLiteral("numele"), QStringLiteral("numec + ' ' + prenumec"), 40, 68);
        celula(Detaliu, QStringLiteral("cnpc"), QStringLiteral("cnpc"), 110, 38);
        celula(Detaliu, QStringLiteral("tipc"), QStringLiteral("tipc"), 150, 20);
    }
    // The second annex needs the room for its notes: the first note ends at 27 (19 + 8) and the
    // second starts at 28, while the first annex has nothing below the dotted line at 8.
    TQRBand* rez = Banda(this, rbSummary, QStringLiteral("rezumat"), a1 ? 14 : 34);
    rez->Frame.DrawTop = true;
    Eticheta(rez, QStringLiteral("reprezentant"), QStringLiteral("Reprezentant legal"), 120, 3, 9, true);
    Eticheta(rez, QStringLiteral("puncte"), QStringLiteral("..................................."), 120, 8, 9);
    if (!a1) {
        Expresie(rez, QStringLiteral("rep"), QStringLiteral("nrep + ' ' + prep"), 120, 13, 60, taLeftJustify, 9);
        auto* n1 = new TQRLabel(rez, QStringLiteral("nota1"));
        n1->Caption = QStringLiteral("*) Persoanele coasigurate in sensul Legii nr. 95/2006 privind reforma in domeniul "
                                     "sanatatii, titlul VIII, art. 213 (1) b): sotul, sotia si parintii fara venituri "
                                     "proprii, aflati in intretinerea salariatului.");
        n1->Left = 0;
        n1->Top = 19;
        n1->Width = w;
        n1->Height = 8;
        n1->AutoSize = false;
        n1->WordWrap = true;
        n1->Font.setPointSizeF(8);
        Eticheta(rez, QStringLiteral("nota2"), QStringLiteral("**) S - sot/sotie, P - parinti, C - copil"), 0, 28, 8);
    }
    TQRBand* s = Banda(this, rbPageFooter, QStringLiteral("subsol"), 6);
    NumarPaginiiCentrat(this, s, a1 ? QStringLiteral("Anexa 1 - pagina ") : QStringLiteral("Anexa 2 - pagina "));
}

TqContractSanatate::~TqContractSanatate()
{
    // Only a pointer that still holds this report is cleared, so destroying an older one does not
    // lose a newer report of the same kind.
    for (TqContractSanatate** g : {&qContractSanatate, &qrAnexa1, &qrAnexa2})
        if (*g == this)
            *g = nullptr;
}

void ArataContract(FelContract fel, int idCasa)
{
    QStringList text;
    // The copy is written and read back before the report is touched, so a failure here only shows
    // its message and leaves an earlier report as it was.
    try {
        const QString cale = ScrieContract(fel, idCasa);
        text = TextContract(cale);
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return;
    }
    TqContractSanatate*& r = fel == FelContract::Contract ? qContractSanatate
                             : fel == FelContract::Anexa1 ? qrAnexa1
                                                          : qrAnexa2;
    // r is a reference to the global pointer and the constructor stores itself there, so r is set
    // although the result of new is not kept.
    if (!r)
        new TqContractSanatate(fel);
    r->Paragrafe->Close();
    r->Paragrafe->SQL.SetText(
        QStringLiteral("select t.linie, t.n from regexp_split_to_table(:text, '\\n') with ordinality as t(linie, n) "
                       "order by t.n"));
    // The paragraphs travel as one bound text and the server splits them again: "A", "", "B" come
    // back as rows 1, 2, 3, the blank one kept. The ordinality n holds their order.
    r->Paragrafe->ParamByName(QStringLiteral("text")).SetValue(text.join(u'\n'));
    r->Paragrafe->Open();
    if (fel != FelContract::Contract) {
        // A blank line keeps the text off the heading row under it.
        static_cast<TQRLabel*>(r->Text->Printables().front())->Caption = text.join(u'\n') + u'\n';
        r->Randuri->Close();
        r->Randuri->SQL.SetText(fel == FelContract::Anexa1
                                    ? QStringLiteral("select * from tabela_an1 where idcas = :casa")
                                    : QStringLiteral("select * from tabela_an2 where idcas = :casa"));
        r->Randuri->ParamByName(QStringLiteral("casa")).SetValue(idCasa);
        try {
            r->Randuri->Open();
        } catch (const Exception& e) {
            ShowMessage(e.Message);
            return;
        }
    }
    Previzualizeaza(r);
    // The queries have to stay open until the preview returns, as the report reads its rows from
    // them; the report itself is kept for the next showing.
    r->Paragrafe->Close();
    r->Randuri->Close();
}

void EditeazaSablon(FelContract fel)
{
    try {
        // Opens the template itself, not the filled copy; ScrieContract reads it anew each time,
        // so a saved change shows in the next document made.
        DeschideInEditor(SablonContract(fel));
    } catch (const Exception& e) {
        ShowMessage(e.Message);
    }
}

void DistrugeContracte()
{
    // Deleting a null pointer does nothing, and each destructor clears its global, so a second
    // call finds three nulls and a later ArataContract builds anew.
    delete qContractSanatate;
    delete qrAnexa1;
    delete qrAnexa2;
}
