#pragma once
// What the benches that start the program as a process of its own share: the
// program's folder over a database, the start-up as the program runs it (the
// company chooser answered by its OK), and the moment a window has painted
// for the first time.
#include "app/FerestreleProgramului.h"
#include "bench/PrimaPictare.h"
#include "platform/core/Application.h"
#include "platform/files/IniFile.h"
#include "platform/report/QRPage.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtTexts.h"
#include "shell/Pornire.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

// The folder of a child program over the database `baza`: its settings, and
// a server that trusts it.
inline void PregatesteFolderBench(const QString& folder, const char* baza)
{
    QFile hba(QDir(folder).filePath(QStringLiteral("pg_hba.conf")));
    hba.open(QIODevice::WriteOnly);
    hba.write("# hba\nhost all all 127.0.0.1/32 trust\n");
    hba.close();
    TIniFile(QDir(folder).filePath(QStringLiteral("app.ini")))
        .WriteString(QStringLiteral("Configurari"), QStringLiteral("PgHba"), hba.fileName());
    QFile x(QDir(folder).filePath(QStringLiteral("salarii.xml")));
    x.open(QIODevice::WriteOnly);
    x.write(QStringLiteral("<setari><aplicatie/><informatiiutilizator><gazda valoare=\"%1\"/><port valoare=\"%2\"/>"
                           "<utilizator valoare=\"%3\"/><protocol valoare=\"postgresql-8.1\"/>"
                           "<bazadedate valoare=\"%4\"/></informatiiutilizator><sql><scheme/></sql></setari>")
                .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"), qEnvironmentVariable("PGUSER"),
                     QString::fromLatin1(baza))
                .toUtf8());
}

// The program as it starts, with its folder in `folder` and the company
// chooser answered by its OK; `toate` makes every window before the main
// window shows. `pictat` runs once the main window has painted.
inline int PornesteProgramulBench(int argc, char** argv, const QString& folder, bool toate,
                                  std::function<void()> pictat)
{
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelbo"));
    QDir::setCurrent(folder);
    SetProgramFolder(folder);
    MapReportFonts();
    InstallExceptionDisplay();
    InstallRomanianQtTexts();
    new TfMain(nullptr);
    InregistreazaFerestreleProgramului();
    TForm::SetModalHook([](TForm& f) {
        if (auto* m = dynamic_cast<TfMonitor*>(&f))
            m->j2Click();
    });
    QTimer::singleShot(0, [toate, pictat] {
        bool pornit = false;
        TApplication::Guard([&] {
            pornit = PornesteAplicatia(fMain);
            if (pornit && toate)
                CreeazaFerestreleAmanate();
        });
        if (!pornit) {
            std::fputs("refuzat\n", stdout);
            std::fflush(stdout);
            std::_Exit(1);
        }
        new PrimaPictare(fMain, pictat);
        fMain->showMaximized();
        fMain->raise();
        fMain->activateWindow();
    });
    return app.exec();
}
