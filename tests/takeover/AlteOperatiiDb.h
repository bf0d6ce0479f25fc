#pragma once
// A bound company (salarii0001, October 2012, payroll kind 0) for the
// takeover window's buttons, every message box scripted (an unanswered
// question takes its first button) and an uncaught error in the same log.
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Legare.h"
#include "tests/shell/ShellDb.h"

#include <QWidget>
#include <memory>

class AlteOperatiiDb : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012, cui = '123456' where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare, zilelucratoare, salminim, salmediu) "
                 "values (10, 2012, 0, 21, 700, 2117)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        mesaje = std::make_unique<MessageScript>();
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        fereastra = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        fereastra.reset();
        Application->ExceptionDisplay = afisare;
        mesaje.reset();
        ShellDb::TearDown();
    }

    // The rows of a statement, columns joined by blanks, rows by ";".
    QString Randuri(const QString& sql)
    {
        QStringList r;
        for (const QStringList& rand : pg->rows(sql))
            r << rand.join(u' ');
        return r.join(u';');
    }

    // Every row of the tables, as COPY writes them, to compare before and after.
    QString Copie(const QStringList& tabele)
    {
        QString tot;
        for (const QString& t : tabele) {
            tot += t + u'\n';
            for (const QStringList& rand : pg->rows(QStringLiteral("select t::text from salarii0001.%1 t order by 1").arg(t)))
                tot += rand.join(u'\t') + u'\n';
        }
        return tot;
    }

    std::unique_ptr<MessageScript> mesaje;
    std::function<void(const QString&)> afisare;
    std::unique_ptr<QWidget> fereastra;
};
