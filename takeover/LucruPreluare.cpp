/*
 * Gives the takeover buttons their common steps: questions and notices, checked and quoted names
 * for SQL text, statements with bound values, and the guard around a run. A button asks PoatePorni
 * first and then holds a Rulare, whose counter makes PoatePorni refuse a second start until it is
 * destroyed. Statements go through the connection in dm, and table names are built from the schema
 * dm currently points to. Failures are raised as exceptions, which AnuntaNereusita turns into a
 * message after a rebuild.
 */
#include "takeover/LucruPreluare.h"

#include "platform/db/ZConnection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/StareFirma.h"
#include "shell/udm.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <stdexcept>

namespace takeover::lucru {

bool Confirma(const QString& intrebare)
{
    return MessageBox(intrebare, QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK;
}

bool ConfirmaReconstruirea(const QString& intrebare)
{
    return Confirma(intrebare) && Confirma(QStringLiteral("Se vor sterge datele din schema curenta !!!"));
}

void AnuntaNereusita(const std::exception& e)
{
    // The company moved meanwhile (another workstation's month change):
    // the workstation follows it, so that the next try works from here.
    const bool mutata = UrmeazaLunaFirmei();
    Anunta(QStringLiteral("Preluarea nu s-a facut: %1\nDatele firmei au ramas neschimbate.").arg(QString::fromUtf8(e.what())) +
           (mutata ? QStringLiteral("\nAcest calculator lucreaza de acum in luna %1 %2.")
                         .arg(dm->NumeLuna[size_t(dm->LunaCurenta)])
                         .arg(dm->AnulCurent)
                   : QString()));
}

void Anunta(const QString& text) { MessageBox(text, QStringLiteral("ATENTIE!"), MB_OK); }

QString SchemaVerificata(const QString& nume)
{
    // At least four digits must follow the prefix: salarii0001 passes, salarii12 does not. Callers
    // put the name into SQL text, where an identifier cannot be a bound parameter.
    static const QRegularExpression bun(QStringLiteral("^salarii[0-9]{4,}$"));
    return bun.match(nume).hasMatch() ? nume : QString();
}

QString Schema()
{
    // The prefix is kept ready to stand before a table name, so a final dot is removed before the
    // check: "salarii0001." becomes "salarii0001".
    QString s = dm->PrefixSchema;
    if (s.endsWith(u'.'))
        s.chop(1);
    if (SchemaVerificata(s).isEmpty())
        throw std::runtime_error("Nu este aleasa o firma !");
    return s;
}

QString Ghilimele(const QString& identificator)
{
    // A quote inside the name is doubled, as SQL asks: a"b becomes "a""b".
    return u'"' + QString(identificator).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Tabel(const QString& tabel) { return Ghilimele(Schema()) + u'.' + Ghilimele(tabel); }

TZConnection& Db() { return *dm->db; }

void IncepeReconstruirea()
{
    // The rebuild reads the workstation's month: a company another
    // workstation has moved since is not rebuilt in the month it left.
    const PerioadaFirmei p = IncepeSchimbareaFirmei(Db(), Schema(), 5000);
    // Compares with the period returned by the call above, so the decision rests on what that call
    // found and not on an earlier reading. A month outside 1 to 12 is shown as a number, because
    // it cannot index NumeLuna.
    if (p.luna != dm->LunaCurenta || p.anul != dm->AnulCurent)
        throw std::runtime_error(QStringLiteral("Luna a fost deja schimbata de pe alt calculator: firma este in luna "
                                                "%1 %2.")
                                     .arg(p.luna >= 1 && p.luna <= 12 ? dm->NumeLuna[size_t(p.luna)]
                                                                      : QString::number(p.luna))
                                     .arg(p.anul)
                                     .toStdString());
}

QVariant Rezultat::Valoare(size_t rand, const QString& coloana) const
{
    // The name must match exactly, letter case included. The row index is not checked here: the
    // caller keeps it below randuri.size().
    const int c = Coloana(coloana);
    if (c < 0)
        throw std::runtime_error(QStringLiteral("Lipseste coloana %1 !").arg(coloana).toStdString());
    return randuri[rand][size_t(c)];
}

namespace {

TPgResult Ruleaza(const QString& sql, const QVariantList& valori)
{
    TPgParams p;
    for (const QVariant& v : valori)
        p.push_back(pgtext::FromVariant(v));
    return Db().ExecuteParams(sql, p);
}

}  // namespace

Rezultat Citeste(const QString& sql, const QVariantList& valori)
{
    const TPgResult r = Ruleaza(sql, valori);
    // The pointer is only borrowed from r, which therefore has to live until the cells are copied.
    PGresult* res = r.get();
    Rezultat rez;
    const int nc = PQnfields(res);
    // Names are read even when no row came back; CopiazaLuna relies on this to learn columns with
    // "limit 0".
    for (int c = 0; c < nc; ++c)
        rez.coloane << QString::fromUtf8(PQfname(res, c));
    const int nr = PQntuples(res);
    rez.randuri.reserve(size_t(nr));
    for (int i = 0; i < nr; ++i) {
        std::vector<QVariant> rand;
        rand.reserve(size_t(nc));
        // libpq returns an empty string for NULL too, so the null flag is what keeps the two
        // apart.
        for (int c = 0; c < nc; ++c)
            rand.push_back(PQgetisnull(res, i, c) ? QVariant()
                                                  : QVariant(QString::fromUtf8(PQgetvalue(res, i, c),
                                                                               PQgetlength(res, i, c))));
        rez.randuri.push_back(std::move(rand));
    }
    return rez;
}

std::optional<QVariant> Scalar(const QString& sql, const QVariantList& valori)
{
    const Rezultat r = Citeste(sql, valori);
    if (r.randuri.empty() || r.coloane.isEmpty() || !r.randuri[0][0].isValid())
        return std::nullopt;
    return r.randuri[0][0];
}

int Executa(const QString& sql, const QVariantList& valori) { return Db().Exec(sql, valori); }

namespace {
int rulari = 0;
}

Rulare::Rulare(QWidget* fereastra) : fereastra_(fereastra)
{
    ++rulari;
    // Only a window found enabled is disabled, and activa_ remembers it. A nested run on the same
    // window thus leaves it alone, and its end does not enable the window while the outer run goes
    // on.
    if (fereastra_ && fereastra_->isEnabled()) {
        fereastra_->setEnabled(false);
        activa_ = true;
    }
}

Rulare::~Rulare()
{
    --rulari;
    // The QPointer turns null if the window was destroyed during the run.
    if (fereastra_ && activa_)
        fereastra_->setEnabled(true);
}

bool Rulare::InDesfasurare() { return rulari > 0; }

bool PoatePorni() { return !Rulare::InDesfasurare() && VerificaDrept(Operatie::Preluare); }

bool SalvareInainteDeStergere()
{
    if (!SalvareLaDeschidereLuna)
        return true;
    // Only Esuata stops the rebuild; the other outcomes let it continue, as does the absence of a
    // backup hook.
    return SalvareLaDeschidereLuna->SalvareBancaDate(true) != SalvareAutomata::Esuata;
}

std::function<void()> SfarsitProgram = [] {
    if (auto* p = Ofera<EcranPrincipal>(FereastraPrincipala()))
        p->InchideAplicatia();
};

void TerminaProgramul()
{
    ShowMessage(QStringLiteral("Aplicatia trebuie repornita."));
    // Calling an empty std::function would throw, so a cleared hook simply ends nothing.
    if (SfarsitProgram)
        SfarsitProgram();
}

AlegereFisier DialogDeschidere(const QString& filtru)
{
    // The filter is captured by value because the chooser is called after this function has
    // returned.
    return [filtru](QWidget* parinte, const QString& propus) {
        return QFileDialog::getOpenFileName(parinte, QString(), propus, filtru);
    };
}

// User input is delivered here as well as repainting, which is why Rulare keeps the window
// disabled.
void ProceseazaMesaje() { QCoreApplication::processEvents(); }

}  // namespace takeover::lucru
