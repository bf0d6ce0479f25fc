#pragma once
// The kinds of login against the operations that write, pressed through the
// windows' own buttons in a program connected as each kind's role (not the
// server's superuser). Each test program presses the buttons of the windows
// it holds; the expectations are written by hand in each test.
#include "tests/shell/SesiuneRol.h"

#include "platform/core/Application.h"
#include "platform/db/DbErrors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <functional>
#include <vector>

namespace tabel_drepturi {

// The kinds of login, as the users window makes them.
enum Fel { Administrator, Personal, Salarizare, Vizitator, Nimic, kFeluri };
inline const char* const kNumeFel[kFeluri] = {"administrator", "personal", "salarizare", "vizitator", "nimic"};

// "APSVN": which kinds may (a letter) or may not ("-"), in the order of Fel.
inline QString Cine(const std::function<bool(Fel)>& poate)
{
    QString s;
    for (int f = 0; f < kFeluri; ++f)
        s += poate(Fel(f)) ? QChar(QLatin1Char("APSVN"[f])) : QChar(u'-');
    return s;
}

// One user of each kind, made for a test and dropped after it.
class UtilizatoriFeluri {
public:
    explicit UtilizatoriFeluri(testsupport::PgConn& pg)
    {
        for (int f = 0; f < kFeluri; ++f) {
            rol[f] = QStringLiteral("%1_%2").arg(QString::fromLatin1(kNumeFel[f])).arg(QCoreApplication::applicationPid());
            parola[f] = QStringLiteral("Parola%1x").arg(f);
            AdaugaUtilizator(pg, rol[f], parola[f], f == Administrator, f == Salarizare, f == Personal, f == Vizitator);
        }
    }
    ~UtilizatoriFeluri()
    {
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& r : rol)
            if (!r.isEmpty())
                Sterge(server, r);
    }
    // Another test program's run of the public script may touch the role's
    // catalogue rows at the same moment ("tuple concurrently deleted"): the
    // drop is tried again a few times.
    static void Sterge(testsupport::PgConn& server, const QString& r)
    {
        for (int incercare = 1;; ++incercare) {
            try {
                server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
                return;
            } catch (const std::runtime_error& e) {
                if (incercare == 5 || !QString::fromUtf8(e.what()).contains(QStringLiteral("concurrently"))) {
                    ADD_FAILURE() << "the test's role " << r.toStdString() << " stays: " << e.what();
                    return;
                }
            }
        }
    }
    UtilizatoriFeluri(const UtilizatoriFeluri&) = delete;
    UtilizatoriFeluri& operator=(const UtilizatoriFeluri&) = delete;

    QString rol[kFeluri];
    QString parola[kFeluri];
};

// A button that writes: who may press it (by hand, "APSVN"), how it is
// pressed (the questions it asks scripted inside), and a query whose answer
// the operation's first write changes.
struct ButonScris {
    const char* ce;
    const char* cine;
    std::function<void(MessageScript&)> apasa;
    QString stare;
    // Whether an allowed kind's press must reach the server's first write
    // (the answer of `stare` changes); otherwise it is enough that the
    // operation started (its window or first question showed).
    bool scrie = false;
    // Where the start shows elsewhere (a file dialog asked, a file
    // written): whether it did.
    std::function<bool()> pornit = {};
};

// What starts the program as a kind's user (his role and password).
using Conectare = std::function<void(Fel, const QString& rol, const QString& parola)>;

// Presses every button as every kind, each with a user made for the test
// (`conecteaza` starts the program as his role), and gives back, for each button, the kinds that got
// past the check. A refused kind sees the rights message and the answer of
// `stare` stays; an allowed kind does not see it and the operation starts.
inline std::vector<QString> ApasaCaFiecare(testsupport::PgConn& pg, const Conectare& conecteaza,
                                           const std::vector<ButonScris>& butoane)
{
    UtilizatoriFeluri utilizatori(pg);
    if (::testing::Test::HasFatalFailure())
        return {};
    const QString refuz = QString::fromLatin1(kFaraDrepturi);
    // An error the window does not catch is shown in a box, as the
    // program's start-up arranges, so that the script sees it.
    const auto afisare = Application->ExceptionDisplay;
    InstallExceptionDisplay();
    struct Reda {
        std::function<void(const QString&)> afisare;
        ~Reda() { Application->ExceptionDisplay = afisare; }
    } reda{afisare};
    std::vector<QString> cine(butoane.size());
    for (int f = 0; f < kFeluri; ++f) {
        SCOPED_TRACE(kNumeFel[f]);
        conecteaza(Fel(f), utilizatori.rol[f], utilizatori.parola[f]);
        if (::testing::Test::HasFatalFailure())
            return cine;
        for (size_t i = 0; i < butoane.size(); ++i) {
            const ButonScris& b = butoane[i];
            SCOPED_TRACE(b.ce);
            const QString inainte = pg.scalar(b.stare);
            bool refuzat = false;
            QStringList aratate;
            {
                MessageScript mesaje;
                ModalHookScope hook([](TForm& w) { w.SetModalResult(mrCancel); });
                TApplication::Guard([&] { b.apasa(mesaje); });
                aratate = hook.Shown();
                refuzat = mesaje.Texts().contains(refuz);
                const QString dupa = pg.scalar(b.stare);
                if (refuzat) {
                    EXPECT_EQ(mesaje.Texts(), QStringList{refuz});
                    EXPECT_TRUE(aratate.isEmpty()) << aratate.join(u',').toStdString();
                    EXPECT_EQ(dupa, inainte);
                } else if (b.scrie) {
                    EXPECT_NE(dupa, inainte) << mesaje.Texts().join(u'|').toStdString();
                } else if (b.pornit) {
                    EXPECT_TRUE(b.pornit()) << mesaje.Texts().join(u'|').toStdString();
                } else {
                    EXPECT_FALSE(aratate.isEmpty() && mesaje.Log().empty() && dupa == inainte)
                        << "nothing started";
                }
            }
            cine[i] += refuzat ? QChar(u'-') : QChar(QLatin1Char("APSVN"[f]));
        }
    }
    return cine;
}

// The table checked against the expectations written in each button.
inline void VerificaTabelul(testsupport::PgConn& pg, const Conectare& conecteaza,
                            const std::vector<ButonScris>& butoane)
{
    const std::vector<QString> cine = ApasaCaFiecare(pg, conecteaza, butoane);
    for (size_t i = 0; i < cine.size(); ++i)
        EXPECT_EQ(cine[i], QString::fromLatin1(butoane[i].cine)) << butoane[i].ce;
}

}  // namespace tabel_drepturi
