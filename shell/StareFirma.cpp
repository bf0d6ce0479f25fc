#include "shell/StareFirma.h"

#include "platform/db/ZConnection.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace {

const QString kSetare = QStringLiteral("kelbo.stare_firma");

// "schema:state:month/year" into its month.
PerioadaFirmei Perioada(const QString& declarat)
{
    PerioadaFirmei p;
    const QStringList luna = declarat.section(u':', 2, 2).split(u'/');
    p.exista = !declarat.isEmpty();
    p.luna = luna.value(0).toInt();
    p.anul = luna.value(1).toInt();
    return p;
}

}  // namespace

PerioadaFirmei DeclaraStareaFirmei(TZConnection& db, const QString& schema, int luna, int anul)
{
    const TPgResult r =
        db.ExecuteParams(QStringLiteral("select coalesce(public.stare_declarata($1), '')"), {schema.toUtf8()});
    QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    const PerioadaFirmei p = Perioada(declarat);
    // Bound to a month the company has left: no state of it is this one.
    if (p.exista && luna > 0 && (p.luna != luna || p.anul != anul))
        declarat = QStringLiteral("%1:-1:%2/%3").arg(schema).arg(luna).arg(anul);
    db.SetSessionParameter(kSetare, declarat);
    return p;
}

void UitaStareaFirmei(TZConnection& db) { db.SetSessionParameter(kSetare, QString()); }

void VerificaStareaFirmei(TZConnection& db, const QString& schema)
{
    db.ExecuteParams(QStringLiteral("select public.verifica_stare_firma($1)"), {schema.toUtf8()});
}

EFirmaOcupata::EFirmaOcupata(const QString& ocupanti)
    : Exception(QStringLiteral("Firma este folosita chiar acum pe alt calculator (o salvare, o deschidere de luna, o "
                               "restaurare sau o preluare)! Asteptati sa se termine si incercati din nou.")
                + (ocupanti.isEmpty() ? QString() : QStringLiteral("\nO folosesc:\n") + ocupanti)),
      ocupanti(ocupanti)
{
}

namespace {

// Who holds the company now, as the server names them; `pid` gets the
// sessions of the program's users that an administrator may end.
QString Ocupanti(TZConnection& db, const QString& schema, bool golire, QByteArray& pid)
{
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select descriere, pid, se_poate_inchide from public.ocupanti_firma($1, $2)"),
        {schema.toUtf8(), golire ? QByteArray("true") : QByteArray("false")});
    QStringList linii;
    QByteArrayList deInchis;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        linii << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        if (QByteArray(PQgetvalue(r.get(), i, 2)) == "t")
            deInchis << QByteArray(PQgetvalue(r.get(), i, 1));
    }
    pid = deInchis.isEmpty() ? QByteArray() : '{' + deInchis.join(',') + '}';
    return linii.join(u'\n');
}

}  // namespace

PerioadaFirmei IncepeSchimbareaFirmei(TZConnection& db, const QString& schema, int asteptareMs, bool golire)
{
    TPgResult r;
    // Each attempt in a savepoint of its own, so that a refusal leaves the
    // caller's transaction usable to ask who holds the company.
    const bool inTranzactie = db.InTransaction();
    for (bool inchise = false;;) {
        try {
            if (inTranzactie)
                db.ExecuteDirect(QStringLiteral("SAVEPOINT kelbo_schimbare"));
            r = db.ExecuteParams(QStringLiteral("select luna, anul from public.schimba_firma($1, $2, $3)"),
                                 {schema.toUtf8(), QByteArray::number(std::max(asteptareMs, 1)),
                                  golire ? QByteArray("true") : QByteArray("false")});
            if (inTranzactie)
                db.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT kelbo_schimbare"));
            break;
        } catch (const EZSQLException& e) {
            if (e.SQLState != QLatin1String("55P03"))
                throw;
        }
        if (inTranzactie)
            db.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT kelbo_schimbare; RELEASE SAVEPOINT kelbo_schimbare"));
        QByteArray pid;
        const QString ocupanti = Ocupanti(db, schema, golire, pid);
        // Gone meanwhile: tried once more.
        if (ocupanti.isEmpty() && !inchise) {
            inchise = true;
            continue;
        }
        if (inchise || pid.isEmpty()
            || MessageDlg(QStringLiteral("Firma este folosita chiar acum de:\n%1\n\nInchideti sesiunile lor (lucrul "
                                         "nesalvat al lor se pierde) si continuati?")
                              .arg(ocupanti),
                          mtConfirmation, mbYesNo) != mrYes)
            throw EFirmaOcupata(ocupanti);
        db.ExecuteParams(QStringLiteral("select public.inchide_sesiuni_firma($1, $2)"), {schema.toUtf8(), pid});
        inchise = true;
    }
    PerioadaFirmei p;
    p.exista = true;
    p.luna = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    p.anul = QByteArray(PQgetvalue(r.get(), 0, 1)).toInt();
    return p;
}

void BlocheazaLucrarea(TZConnection& db, const QString& schema, const QString& lucrare, int cheie)
{
    db.ExecuteParams(QStringLiteral("select public.blocheaza_lucrare($1, $2, $3)"),
                     {schema.toUtf8(), lucrare.toUtf8(), QByteArray::number(cheie)});
}

void PastreazaStareaDeclarata(TZConnection& db)
{
    const TPgResult r = db.ExecuteParams(QStringLiteral("select coalesce(current_setting($1, true), '')"),
                                         {kSetare.toUtf8()});
    if (const QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0)); !declarat.isEmpty())
        db.SetSessionParameter(kSetare, declarat);
}
