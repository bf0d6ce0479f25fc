/*
 * Takes an employee document from template to preview and looks up the values that go into it.
 * ListeazaDinSablon runs the steps in order and stops at the first that fails or is refused. The
 * lookups share the query dm->qManevra, each setting its own text through a TextTemporar and
 * copying the result out before it returns. Pers and Firma read the current rows of two of dm's
 * tables.
 */
#include "documents/Documente.h"

#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "documents/uFisa.h"
#include "documents/uqAdeverinta.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "shell/LunaDeLucru.h"
#include "shell/udm.h"

namespace documents {

std::function<QDate()> Azi = [] { return Date(); };

bool ListeazaDinSablon(const QString& sablon, const QString& copie, const ListaInlocuiri& lista,
                       TqAdeverinta* raport)
{
    QString cale;
    try {
        cale = ScrieCopieDinSablon(sablon, copie, lista);
        fFisa->Incarca(cale);
    } catch (const Exception& e) {
        MessageDlg(e.Message, mtError, mbOK);
        return false;
    }
    // Any answer but mrOk ends here; the work copy already written is not removed.
    if (fFisa->ShowModal() != mrOk)
        return false;
    try {
        // what the clerk changed in the word processor is printed
        raport->adv->Html = RtfInHtml(cale);
    } catch (const Exception& e) {
        MessageDlg(e.Message, mtError, mbOK);
        return false;
    }
    // A non-empty text from SigleDefecte only warns; the preview follows all the same. qAdeverinta
    // is left out of the check.
    if (raport != qAdeverinta) {
        const QString sigle = SigleDefecte();
        if (!sigle.isEmpty())
            MessageDlg(sigle, mtWarning, mbOK);
    }
    Previzualizeaza(raport);
    return true;
}

QuenorGrid* GrilaSalariati(QWidget* fereastra, std::function<void(int& key, int shift)> taste)
{
    auto* dbg = new QuenorGrid(fereastra, dynamic_cast<TComponent*>(fereastra), QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection | dgTitles);
    dbg->SetDataSource(dm->sPersonal);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 150),
                     TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 150),
                     TColumn(QStringLiteral("cnp"), QStringLiteral("CNP"), 120)});
    dbg->OnKeyDown = std::move(taste);
    return dbg;
}

Ocupatie OcupatiaCodului(const QString& cor)
{
    Ocupatie o;
    bool numar = false;
    // Blanks around the code are dropped and the whole text must be a number: " 123 " is looked up
    // as 123, while "12a" returns empty without a query.
    const qlonglong cod = cor.trimmed().toLongLong(&numar);
    if (!numar)
        return o;
    TZQuery* q = dm->qManevra;
    // If a code occurs more than once, the row with the lowest id is taken.
    TextTemporar t(q, QStringLiteral("select cod, denumire from cor where cod = :cod order by id limit 1"));
    q->ParamByName(QStringLiteral("cod")).SetValue(cod);
    q->Open();
    if (!q->IsEmpty()) {
        o.denumire = q->FieldByName(QStringLiteral("denumire")).AsString();
        o.cod = QString::number(q->FieldByName(QStringLiteral("cod")).AsInteger());
    }
    return o;
}

Localitate LocalitateaPersoanei(const QVariant& idlocalitate)
{
    Localitate l;
    bool numar = false;
    const int id = idlocalitate.toInt(&numar);
    // A null QVariant of a number type still converts to 0 with success, so isNull is tested as
    // well.
    if (!numar || idlocalitate.isNull())
        return l;
    TZQuery* q = dm->qManevra;
    // The left join keeps a locality whose county is not found; judet is then empty.
    TextTemporar t(q, QStringLiteral("select l.nume, j.nume as judet from %1localitati l left join %1judete j "
                                     "on j.id = l.idjudet where l.id = :id")
                          .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("id")).SetValue(id);
    q->Open();
    if (!q->IsEmpty()) {
        l.nume = q->FieldByName(QStringLiteral("nume")).AsString();
        l.judet = q->FieldByName(QStringLiteral("judet")).AsString();
    }
    return l;
}

QString CasaDeSanatate(const QVariant& idcasa)
{
    bool numar = false;
    const int id = idcasa.toInt(&numar);
    if (!numar || idcasa.isNull())
        return QString();
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, QStringLiteral("select denumire from %1casesanatate where id = :id").arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("id")).SetValue(id);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("denumire")).AsString();
}

QString Pers(const char* coloana)
{
    TZTable* p = dm->tPersonal;
    if (!p->Active() || p->IsEmpty())
        return QString();
    return p->FieldByName(QLatin1String(coloana)).AsString();
}

QString Firma(const char* coloana)
{
    // Unlike Pers, this has no test for a closed or empty table: the company's row has to be
    // there.
    return dm->tMonitor->FieldByName(QLatin1String(coloana)).AsString();
}

QString NumePrenume()
{
    // Without a current employee this is a single blank, not an empty text.
    return Pers("nume") + u' ' + Pers("prenume");
}

}  // namespace documents
