#pragma once
// The users of the program in this database: database roles with a row of
// rights in utilizatori. Adding creates the role with its password (or
// makes a login another database of the program on the server made a user
// of this one too, keeping his password); deleting drops it (or only takes
// it from this database, when another still lets it in). Every role is a
// plain clerk of the group below, never a superuser; the server's function
// public.utilizator_aplicatie does the work, for administrators only.
#include "shell/uAspect.h"

#include <QLineEdit>

// The group of every user that the databases of the older versions let in
// (this version puts no login in it; db/public.sql keeps it for them, and a
// user of theirs that this version's window adds stays in it for them).
inline constexpr char ClerksGroupRole[] = "kelbo_clerks";

class QLabel;
class QuenorGrid;
class QWidget;
class TDBCheckBox;
class TDBEdit;
class TQuenorButton;

class TfUtilizatori : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfUtilizatori(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    QWidget* panel;
    TDBEdit* nume;
    QLineEdit* parola;
    QLineEdit* reparola;
    TDBCheckBox* c1;  // Administrare
    TDBCheckBox* c2;  // Salarizare
    TDBCheckBox* c3;  // Personal
    TDBCheckBox* DBCheckBox1;  // Vizitator
    TQuenorButton* jx1;          // "&De acord (F12)"
    TQuenorButton* JvXPButton1;  // "Re&nunta"
    // Under the list: why the user the window runs as is not in it (a login
    // without a row, or the server's administrator), and the program's
    // other administrators.
    QLabel* Administratori;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void dbgKeyDown(int& key, int shift);
    void reparolaExit();
    void c1Click();
    void jx1Click();
    void JvXPButton1Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ArataAdministratorii();
    bool EsteUtilizatorulCurent();
    bool NumeSiParolaBune(bool cuParola);
    void AscundePanoul();
    void GolesteParolele();
};

extern TfUtilizatori* fUtilizatori;
