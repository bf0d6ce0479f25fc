#include "shell/Pornire.h"

#include "components/uAsteptati.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ZConnection.h"
#include "platform/files/TextCodec.h"
#include "platform/report/QuickRep.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/uAspect.h"
#include "shell/uLogin.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"
#include "shell/uRetea.h"
#include "shell/uSelLunaPrecedenta.h"
#include "shell/uSplash.h"
#include "shell/uUtilizatori.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <unistd.h>

namespace {

// The windows of the second run, in their order; each later part of the
// program adds its windows here.
const std::function<void()> kFerestre[] = {
    [] { new Textra_dm(nullptr); },
    [] { new TfLogin(nullptr); },
    [] { new TfMonitor(nullptr); },
    [] { new TfRetea(nullptr); },
    [] { new TfUtilizatori(nullptr); },
    [] { new Tfselluna(nullptr); },
    [] { new TfSelLunaPrecedenta(nullptr); },
    [] { new TdmFluturas(nullptr); },
    [] { new TfAsteptati(nullptr); },
};

// The windows of the parts of the program above this one, registered by
// the program before the start-up.
std::vector<std::function<void()>>& ferestreInregistrate()
{
    static std::vector<std::function<void()>> v;
    return v;
}

// Those not created yet: they are made once the main window is on the
// screen, a group at a time while the program is idle, and all at once as
// soon as the clerk asks the main window for anything.
std::deque<std::function<void()>>& ferestreAmanate()
{
    static std::deque<std::function<void()>> v;
    return v;
}

// The windows the settings' hints were given to.
QSet<QString>& ferestreCuPonturi()
{
    static QSet<QString> v;
    return v;
}

void aplicaPonturile();

// The looks and the hints of the settings document.
void aplicaAspectul(TfMain* main)
{
    const XmlNode r = RadacinaSetari;
    const XmlNode baner = NodSetare(r, {QStringLiteral("aplicatie"), QStringLiteral("baner_jos")});
    if (!baner.IsNull())
        main->matrix->SetInterval(StrToIntDef(baner.Attribute(QStringLiteral("viteza")), 200));
    const XmlNode fundal = NodSetare(r, {QStringLiteral("aspect"), QStringLiteral("culori"), QStringLiteral("fundal")});
    if (!fundal.IsNull())
        CuloareFundal = StrToIntDef(fundal.Attribute(QStringLiteral("valoare")), CuloareFundal);
    const QStringList caleAlpha{QStringLiteral("aspect"), QStringLiteral("culori"), QStringLiteral("alpha")};
    if (!NodSetare(r, caleAlpha).IsNull()) {
        // A transparency outside a byte is refused; the windows stay opaque.
        try {
            AlphaFerestre = static_cast<unsigned char>(ValoareSetareInt(r, caleAlpha, 0, 255));
        } catch (const Exception& e) {
            AlphaFerestre = 255;
            ShowMessage(e.Message);
        }
    }
    BanerPrincipal = main->matrix;
    ferestreCuPonturi().clear();
    aplicaPonturile();
}

// The hints and the font of the settings on the windows that exist and have
// not had them yet.
void aplicaPonturile()
{
    const XmlNode r = RadacinaSetari;
    const XmlNode font = NodSetare(r, {QStringLiteral("aspect"), QStringLiteral("fonttexte")});
    for (const XmlNode& n : NodSetare(r, {QStringLiteral("aplicatie")}).ChildNodes()) {
        if (ferestreCuPonturi().contains(n.NodeName()))
            continue;
        auto* fereastra = dynamic_cast<TForm*>(Application->FindComponent(n.NodeName()));
        if (!fereastra)
            continue;
        ferestreCuPonturi().insert(n.NodeName());
        fereastra->setToolTip(n.Attribute(QStringLiteral("pont")));
        if (!font.IsNull()) {
            const SetariAspect a = CitesteAspect(r);
            QFont f(a.fontNume);
            f.setPointSize(std::max(1, a.fontMarime));
            f.setBold(a.fontBold);
            f.setItalic(a.fontItalic);
            fereastra->setFont(f);
        }
        // Controls of the window by name; labels and tiles take no hint.
        for (const XmlNode& c : n.ChildNodes()) {
            auto* w = dynamic_cast<QWidget*>(fereastra->FindComponent(c.NodeName()));
            if (!w)
                w = fereastra->findChild<QWidget*>(c.NodeName());
            if (w && !w->inherits("QLabel") && !w->inherits("TQuenorButton"))
                w->setToolTip(c.Attribute(QStringLiteral("pont")));
        }
    }
}

enum class Conectare { Reusita, Reincearca, Abandon };

// Says what went wrong and asks whether to change the server settings; on
// Yes shows them. A dialog cancelled over settings that cannot be read
// ends the program, since nothing could change; otherwise the start-up
// tries again whatever the dialog returned.
Conectare oferaSetarile(const QString& text, bool setariCitite)
{
    if (MessageDlg(text, mtWarning, mbYes | mbNo) != mrYes)
        return Conectare::Abandon;
    if (fRetea->ShowModal() != mrOk && !setariCitite)
        return Conectare::Abandon;
    return Conectare::Reincearca;
}

// The connection settings of salarii.xml, or the offer to mend them.
Conectare citesteSetarile(SetariConexiune& s)
{
    try {
        s = CitesteConexiune(RadacinaSetari);
        return Conectare::Reusita;
    } catch (const Exception& e) {
        return oferaSetarile(QStringLiteral("Setarile conexiunii din salarii.xml nu pot fi citite:\n%1\n"
                                            "Doriti sa modificati setarile pentru server?")
                                 .arg(e.Message),
                             false);
    }
}

void aplicaSetarile(TZConnection* db, const SetariConexiune& s, const QString& parola)
{
    db->HostName = s.gazda;
    db->Port = s.port;
    db->User = s.utilizator;
    db->Protocol = s.protocol;
    db->Database = s.bazadedate;
    db->Password = parola;
}

// Connects with the settings and the typed password; on failure says why
// and offers the way on its cause needs (ConectareEsuata).
Conectare conecteaza(const SetariConexiune& s, bool cuLogin)
{
    TZConnection* db = dm->db;
    db->Disconnect();
    aplicaSetarile(db, s, fLogin->pass->text());
    try {
        db->Connect();
        return Conectare::Reusita;
    } catch (const Exception& e) {
        const auto* server = dynamic_cast<const EZSQLException*>(&e);
        const CadruConectare cadru = ConectareEsuata(e.Message, server ? server->SQLState : QString(), cuLogin);
        if (cadru.setari)
            return oferaSetarile(cadru.text, true);
        return MessageDlg(cadru.text, mtWarning, mbYes | mbNo) == mrYes ? Conectare::Reincearca : Conectare::Abandon;
    }
}

// Whether the server counts the session's login among this database's
// users; a database whose script is older knows no other users than the
// program's group, and so says nothing here.
bool utilizatorAlBazei()
{
    try {
        const TPgResult r = dm->db->Execute(QStringLiteral(
            "select to_regprocedure('public.grup_kelbo(text)') is null or public.drept_kelbo('utilizator')"));
        return QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
    } catch (const EConnectionLost&) {
        throw;
    } catch (const Exception&) {
        return true;
    }
}

// What the server's administrator is told when the database is not yet
// this version's (an older version's database, or one that is not the
// program's, whose users' function is not run by this version's role
// manager), or lets in logins its users window did not make: one copied
// from another (CREATE DATABASE ... TEMPLATE), whose script has not run in
// it yet, or one whose doors a hand opened. The program works in none of
// them. Empty when it is this version's and only its own users (and the
// server's superusers) may connect.
QString usiStraine()
{
    const TPgResult b = dm->db->Execute(QStringLiteral(
        "select current_database(), case when to_regprocedure('public.usi_straine()') is null then false "
        "else has_function_privilege(to_regprocedure('public.usi_straine()'), 'EXECUTE') end, "
        "coalesce((select r.rolname = 'kelbo_roluri' from pg_catalog.pg_proc p "
        "join pg_catalog.pg_roles r on r.oid = p.proowner where p.oid = to_regprocedure("
        "'public.utilizator_aplicatie(text, text, text, boolean, boolean, boolean, boolean)')), false)"));
    const QString baza = QString::fromUtf8(PQgetvalue(b.get(), 0, 0));
    const QString script = QStringLiteral(
        "Administratorul serverului trebuie sa ruleze in ea, ca superuser, scriptul public.sql al acestei versiuni a "
        "programului (fisierul data/sql/public.sql de langa program, de exemplu: psql -d %1 -f public.sql); pana "
        "atunci programul nu lucreaza in ea.")
                               .arg(baza);
    if (QByteArray(PQgetvalue(b.get(), 0, 2)) != "t")
        return QStringLiteral("Baza de date %1 nu este inca a acestei versiuni a programului: scriptul public.sql al "
                              "acestei versiuni nu a rulat in ea.\n")
                   .arg(baza) +
               script;
    QString straini = QStringLiteral("PUBLIC");
    if (QByteArray(PQgetvalue(b.get(), 0, 1)) == "t") {
        const TPgResult r = dm->db->Execute(QStringLiteral("select public.usi_straine()"));
        if (PQgetisnull(r.get(), 0, 0))
            return QString();
        straini = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    }
    QStringList roluri = straini.split(QStringLiteral(", "));
    const bool toti = roluri.removeAll(QStringLiteral("PUBLIC")) > 0;
    const QString cine = toti ? QStringLiteral("toti utilizatorii serverului")
                              : QStringLiteral("rolurile ") + roluri.join(QStringLiteral(", "));
    return QStringLiteral("Baza de date %1 nu este inchisa doar pentru utilizatorii ei: in ea pot intra si %2.\n")
               .arg(baza, cine) +
           script;
}

void citesteDrepturile()
{
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral("select session_user as utilizator"));
    q->Open();
    const QString utilizator = q->FieldByName(QStringLiteral("utilizator")).AsString();
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from public.utilizatori where nume=:nume"));
    q->ParamByName(QStringLiteral("nume")).SetAsString(utilizator);
    q->Open();
    if (!q->IsEmpty()) {
        dm->DreptAdministrare = q->FieldByName(QStringLiteral("administrare")).AsBoolean();
        dm->DreptSalarizare = q->FieldByName(QStringLiteral("salarizare")).AsBoolean();
        dm->DreptPersonal = q->FieldByName(QStringLiteral("personal")).AsBoolean();
        dm->DreptGuest = q->FieldByName(QStringLiteral("guest")).AsBoolean();
    } else {
        // A user of this database without a row counts as an administrator;
        // a login it does not count among its users (it let him in as it
        // lets in everybody) is given no work.
        dm->DreptAdministrare = utilizatorAlBazei();
        dm->DreptSalarizare = dm->DreptPersonal = dm->DreptGuest = false;
    }
    q->Close();
}

bool incearca(const QString& sql)
{
    try {
        dm->qry->Close();
        dm->qry->SQL.SetText(sql);
        dm->qry->ExecSQL();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Which of the late columns the company table has (the table the search
// path finds, as the upgrades' ALTER TABLE finds it); none when it cannot be
// read.
QStringList coloaneleTarzii()
{
    try {
        const TPgResult r = dm->db->Execute(
            QStringLiteral("select attname from pg_catalog.pg_attribute where attrelid = "
                           "to_regclass('scheme_salarii') and not attisdropped and attname in ('coditm', 'codtara')"));
        QStringList gasite;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            gasite << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        return gasite;
    } catch (const Exception&) {
        return {};
    }
}

void fundalTematic()
{
    if (CitesteConfigurare(QStringLiteral("teme"), QStringLiteral("0")) != QStringLiteral("1"))
        return;
    const QString baza = ProgramFolder() + QStringLiteral("Teme/") + dm->NumeLuna[size_t(dm->LunaCurenta)];
    for (const char* ext : {".jpg", ".bmp"}) {
        if (QFile::exists(baza + QLatin1String(ext))) {
            dm->CaleFundal = baza + QLatin1String(ext);
            dm->Strech = true;
            return;
        }
    }
}

}  // namespace

CadruConectare ConectareEsuata(const QString& mesaj, const QString& stare, bool cuLogin)
{
    if (mesaj.isEmpty())
        return {QStringLiteral("Conectarea la server-ul de baze de date\na esuat.\nDoriti sa modificati setarile?"), true};
    const QString cuMesaj = QStringLiteral("Conectarea la server-ul de baze de date\na esuat generand mesajul '%1'\n");
    switch (CauzaErorii(mesaj, stare)) {
    // A limit of sessions: the settings are right, the server said why;
    // the way on is another session closed, then the connection again.
    case CauzaEroare::SesiuniUtilizator:
    case CauzaEroare::SesiuniServer:
        // The connection tells it in the program's words already.
        return {(CauzaErorii(mesaj) == CauzaEroare::Alta ? mesaj : MesajServer(mesaj, stare)) +
                    QStringLiteral("\nReluati conectarea acum?"),
                false};
    case CauzaEroare::FaraDrepturi:
    case CauzaEroare::Alta:
    case CauzaEroare::LegaturaPierduta: break;
    }
    // The login refused (his password, his name, his right to this
    // database): told at the login again, where he types them; without a
    // login the user is the settings' own.
    if (cuLogin && EsteRefuzulLoginului(mesaj, stare))
        return {QString(cuMesaj).arg(mesaj) + QStringLiteral("Reluati conectarea, cu alt utilizator sau alta parola?"),
                false};
    // The server's address, its database, the server itself: the settings.
    return {QString(cuMesaj).arg(mesaj) + QStringLiteral("Doriti sa modificati setarile pentru server?"), true};
}

void InregistreazaFerestre(const std::vector<std::function<void()>>& creatori)
{
    auto& v = ferestreInregistrate();
    v.insert(v.end(), creatori.begin(), creatori.end());
}

namespace {

bool creeazaUrmatoarele()
{
    auto& v = ferestreAmanate();
    if (v.empty())
        return false;
    const std::function<void()> creeaza = std::move(v.front());
    v.pop_front();
    creeaza();
    if (DocumentSetari.Active())
        aplicaPonturile();
    return true;
}

// One group now, the next when the program is idle again; none while a
// statement waits for the server with the windows kept painted (a window
// made then could not read its rows).
void creeazaInTimpulLiber()
{
    const bool asteapta = TZConnection::StatementWaiting();
    if ((asteapta || creeazaUrmatoarele()) && !ferestreAmanate().empty())
        QTimer::singleShot(asteapta ? 100 : 0, [] { TApplication::Guard([] { creeazaInTimpulLiber(); }); });
}

}  // namespace

void CreeazaFerestreleAmanate()
{
    while (creeazaUrmatoarele()) {
    }
}

QString CalePgHba()
{
    // run.sh names the data folder of the cluster it started; without it,
    // the folder run.sh uses by default for this user.
    const QString dateRun = qEnvironmentVariable("KELBO_DATA_DIR");
    const QString date = !dateRun.isEmpty() ? dateRun
        : getuid() == 0 ? QStringLiteral("/var/lib/kelbo")
                        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kelbo");
    return CitesteConfigurare(QStringLiteral("PgHba"), date + QStringLiteral("/pgdata/pg_hba.conf"));
}

int PortClusterLocal() { return KELBO_LOCAL_PGPORT; }

bool ClusterLocal(const QString& gazda, const QString& port)
{
    const QString g = gazda.trimmed();
    const bool local = g == QLatin1String("127.0.0.1") || g == QLatin1String("localhost") || g == QLatin1String("::1");
    return local && port.trimmed() == QString::number(PortClusterLocal());
}

bool ServerDeIncredere(const QString& caleHba)
{
    bool citit = false;
    const QStringList linii = ReadTextLines(caleHba, CodePage::Utf8, &citit);
    for (int i = 1; i < linii.size(); ++i)
        if (!linii[i].startsWith(u'#') && linii[i].contains(QStringLiteral("trust")))
            return true;
    return false;
}

namespace {

// A server that asks no login is connected to with the stored settings as
// soon as they are read: the session is opened while the start-up window
// shows, and the start-up's connection takes it.
void conecteazaInFundal()
{
    if (!DocumentSetari.Active())
        return;
    SetariConexiune s;
    try {
        s = CitesteConexiune(RadacinaSetari);
    } catch (const Exception&) {
        return;  // the start-up says what is wrong with them
    }
    if (!ServerDeIncredere(CalePgHba()))
        return;
    aplicaSetarile(dm->db, s, QString());
    dm->db->ConnectInBackground();
}

}  // namespace

void CreeazaFerestrele()
{
    auto* splash = new TfSplash(nullptr);
    splash->show();
    TApplication::ProcessMessages();
    // The window stays at its first step for the pause; the data module
    // reads the settings and the connection is started meanwhile.
    QElapsedTimer pauza;
    pauza.start();
    new Tdm(nullptr);
    conecteazaInFundal();
    QThread::msleep(qMax<qint64>(0, PauzaFereastraPornire - pauza.elapsed()));
    splash->bara->setMaximum(141);
    splash->bara->setValue(0);
    // A report printed to PDF (a machine without a printer) is named after
    // the month it belongs to as well.
    TQuickRep::PdfFileName = [](const TQuickRep& raport) {
        QString luna;
        if (dm && FirmaLegata() && dm->LunaCurenta >= 1 && dm->LunaCurenta <= 12)
            luna = dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent);
        return TQuickRep::DefaultPdfFileName(raport, luna);
    };
    dm->VersiuneMajora = ProgramVersionMajor();
    dm->VersiuneMinora = ProgramVersionMinor();
    // The bar ends at 136 of its 141 steps, whatever the number of windows.
    // The start-up makes its own windows; those of the other parts wait for
    // the main window.
    std::vector<std::function<void()>> toate(std::begin(kFerestre), std::end(kFerestre));
    ferestreAmanate().assign(ferestreInregistrate().begin(), ferestreInregistrate().end());
    const int n = int(toate.size());
    for (int i = 0; i < n; ++i) {
        toate[size_t(i)]();
        // The bar goes to its step at once: a bar repaints at every value.
        splash->PanaLa((i + 1) * 136 / n);
        TApplication::ProcessMessages();
    }
    splash->hide();
}

namespace {

// The main window shows only at the end of the start-up, so between the
// splash, the login and the company chooser no window of the program is on
// the screen: closing one of them must not end the program, however it was
// closed (a key, or a click whose button repaints afterwards).
class FaraIesireLaUltimaFereastra {
public:
    FaraIesireLaUltimaFereastra() : inainte_(QGuiApplication::quitOnLastWindowClosed())
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    ~FaraIesireLaUltimaFereastra() { QGuiApplication::setQuitOnLastWindowClosed(inainte_); }
    FaraIesireLaUltimaFereastra(const FaraIesireLaUltimaFereastra&) = delete;
    FaraIesireLaUltimaFereastra& operator=(const FaraIesireLaUltimaFereastra&) = delete;

private:
    bool inainte_;
};

}  // namespace

bool PornesteAplicatia(TfMain* main)
{
    const FaraIesireLaUltimaFereastra faraIesire;
    CreeazaFerestrele();
    main->ActionList1->Suspended = true;
    TApplication::ProcessMessages();
    if (!DocumentSetari.Active()) {
        ShowMessage(QStringLiteral("Setarile din salarii.xml nu au putut fi citite; aplicatia se va opri."));
        main->PornireEsuata = true;
        return false;
    }
    aplicaAspectul(main);

    for (;;) {
        main->PornireEsuata = false;
        dm->Logat = dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = dm->DreptGuest = false;
        // Read before the login, which shows the stored user.
        SetariConexiune setari;
        Conectare c = citesteSetarile(setari);
        if (c == Conectare::Reusita && !ServerDeIncredere(CalePgHba())) {
            if (fLogin->ShowModal() != mrOk) {
                main->PornireEsuata = true;
                return false;
            }
            dm->Logat = true;
            // The login wrote the user it was given.
            setari.utilizator = ValoareSetare(RadacinaSetari, {QStringLiteral("informatiiutilizator"),
                                                               QStringLiteral("utilizator")});
        }
        if (c == Conectare::Reusita)
            c = conecteaza(setari, dm->Logat);
        if (c == Conectare::Abandon) {
            main->PornireEsuata = true;
            return false;
        }
        if (c == Conectare::Reusita)
            break;
    }
    if (const QString usi = usiStraine(); !usi.isEmpty()) {
        ShowMessage(usi);
        main->PornireEsuata = true;
        return false;
    }
    if (dm->Logat)
        citesteDrepturile();

    // The company table's two late columns, added where missing. A table
    // that has them is not altered: the attempt cost a failed statement each
    // and waited for the table's lock behind any open transaction of
    // another workstation that read it.
    const QStringList coloane = coloaneleTarzii();
    if (!coloane.contains(QStringLiteral("coditm")))
        incearca(QStringLiteral("ALTER TABLE scheme_salarii ADD COLUMN coditm character varying(20)"));
    if (!coloane.contains(QStringLiteral("codtara")) &&
        incearca(QStringLiteral("ALTER TABLE scheme_salarii ADD COLUMN codtara character varying(3)")))
        incearca(QStringLiteral("update scheme_salarii set codtara = 'RO'"));

    if (fMonitor->ShowModal() != mrOk) {
        main->PornireEsuata = true;
        return false;
    }

    const QString caption = QStringLiteral("   Zidizur v%1.%2 %3-- ::..          Salarii si personal")
                                .arg(dm->VersiuneMajora)
                                .arg(dm->VersiuneMinora)
                                .arg(dm->VersiuneText);
    main->SetCaption(caption);
    ScrieBaner(caption);

    switch (dm->SortareSelectie) {
    case 1: dm->tPersonal->SetSortedFields(QStringLiteral("ordine")); break;
    case 2: dm->tPersonal->SetSortedFields(QStringLiteral("marca")); break;
    default: dm->tPersonal->SetSortedFields(QStringLiteral("nume")); break;
    }
    TZTable* p = dm->tParametrii;
    if (p->Active() && p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent})) {
        // The month keeps the workstation's switch; a month that already
        // holds it is not written again (the write was most of the wait
        // between the choice and the main window), nor by a login whose work
        // does not write the month's parameters (a personnel clerk, a guest).
        TField& trelmax = p->FieldByName(QStringLiteral("trelmax"));
        if ((trelmax.IsNull() || trelmax.AsBoolean() != dm->Trelmax) &&
            dm->ColoaneModificabile(QStringLiteral("parametri")).contains(QStringLiteral("trelmax"))) {
            p->Edit();
            trelmax.SetAsBoolean(dm->Trelmax);
            p->Post();
        }
        if (p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() == 3) {
            dm->tSectii->SetSortedFields(QStringLiteral("Cod"));
            dm->tSectii->Refresh();
        }
    }
    extra_dm->qCalcul->ParamByName(QStringLiteral("ordonare")).SetAsInteger(dm->SortareListe);
    fundalTematic();
    main->FormResize();
    main->liveupdatetm->SetEnabled(true);
    main->ActionList1->Suspended = false;
    QTimer::singleShot(0, [] { TApplication::Guard([] { creeazaInTimpulLiber(); }); });
    return true;
}
