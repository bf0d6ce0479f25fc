#pragma once
// The start-up of the program: the windows and data modules created behind
// the start-up window, the looks and hints of the settings, the login (or
// the trust of the local server), the connection with the server-settings
// retry, the user's rights, the company choice, and the last touches.
#include <QString>
#include <functional>
#include <vector>

class TfMain;

// Creates the start-up window, the data modules and the start-up's own
// windows.
void CreeazaFerestrele();

// How long the start-up waits once its start-up window shows (milliseconds),
// so that the window is seen.
constexpr int PauzaFereastraPornire = 100;

// Adds windows of the parts above the shell, in the order given (the
// program registers them before the start-up). They are created after the
// start-up, once the main window shows: a group at a time while the program
// is idle, the rest at once when the main window is first asked for
// anything.
void InregistreazaFerestre(const std::vector<std::function<void()>>& creatori);
// Creates, now, the registered windows not created yet.
void CreeazaFerestreleAmanate();

// What the start-up says of a connection that failed with the message
// `mesaj` (SQLSTATE `stare`, when the server gave one), and whether its way
// on is the server-settings dialog: only for the server's address, its
// database or the server itself. A limit of sessions, and the login's own
// refusal when a login was asked (`cuLogin`), ask whether to connect again.
struct CadruConectare {
    QString text;
    bool setari = false;
};
CadruConectare ConectareEsuata(const QString& mesaj, const QString& stare, bool cuLogin);

// The main window's first showing. False when the login, the connection or
// the company choice was refused: the program ends.
bool PornesteAplicatia(TfMain* main);

// Whether the server trusts this workstation: a line of its pg_hba.conf,
// from the second on, that does not begin with "#" and holds "trust".
bool ServerDeIncredere(const QString& caleHba);
// The pg_hba.conf the trust test reads: the app.ini key PgHba, by default
// the local cluster's that run.sh keeps (in the data folder it exports as
// KELBO_DATA_DIR, or its default folder for this user).
QString CalePgHba();

// Whether the connection settings point at the local cluster that run.sh
// keeps on this machine (the loopback host and the cluster's port), whose
// superuser logs in without a password.
bool ClusterLocal(const QString& gazda, const QString& port);
// The port of that cluster, as the program was built.
int PortClusterLocal();
