#pragma once
// The takeover window over a bound company (salarii0001, October 2012, one
// old section with one old employee and his rows, which a takeover wipes),
// with every message box scripted and the program's end recorded.
#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Legare.h"
#include "takeover/uModulPreluari.h"
#include "tests/shell/ShellDb.h"
#include "tests/support/FisierDos.h"

#include <QKeySequence>
#include <QTemporaryDir>
#include <memory>

class PreluariDb : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare) values (10, 2012, 0);"
                 "insert into salarii0001.sectii(id, denumire, tip) values (50, 'VECHE', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (50, 'VECHI', 'ION', '7', 50);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (50, 10, 2012, 900);"
                 "insert into salarii0001.bazacalcul(idpers) values (50);"
                 "insert into salarii0001.casesanatate(denumire, abreviere) values ('CASA VECHE', 'CV');"
                 "insert into public.caen(caen, descriere, tarif) values ('7020', 'Consultanta', 0.5)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        mesaje = std::make_unique<MessageScript>();
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        fereastra = new TfModulPreluari(nullptr);
        fereastra->LaSfarsit = [this] { ++sfarsit; };
    }

    void TearDown() override
    {
        TBrowseForFolderDialog::DialogHook = nullptr;
        delete fereastra;
        Application->ExceptionDisplay = afisare;
        mesaje.reset();
        ShellDb::TearDown();
    }

    // The folder dialog answers with `d` (and records the folder offered).
    void Dosar(const QString& d)
    {
        TBrowseForFolderDialog::DialogHook = [this, d](QString& dosar) {
            oferit = dosar;
            dosar = d;
            return true;
        };
    }

    // Presses `k` with the window shown, as its shortcut does; `pe` runs
    // after the key, while the window is still shown; `imbricate` answers
    // the windows the key opens (closed with Cancel when it is not given).
    // The window must show.
    void Tasta(const QKeySequence& k, const std::function<void()>& pe = {},
               const std::function<void(TForm&)>& imbricate = {})
    {
        TAction* actiune = nullptr;
        for (int i = 0; i < fereastra->ActionList1->ComponentCount(); ++i)
            if (auto* a = dynamic_cast<TAction*>(fereastra->ActionList1->Components(i)); a && a->ShortCuts.contains(k))
                actiune = a;
        ASSERT_TRUE(actiune) << k.toString().toStdString();
        bool aratata = false;
        ModalHookScope hook([&](TForm& f) {
            if (&f != fereastra) {
                if (imbricate)
                    imbricate(f);
                return;
            }
            aratata = true;
            actiune->Execute();
            if (pe)
                pe();
            f.SetModalResult(mrCancel);
        });
        fereastra->ShowModal();
        ASSERT_TRUE(aratata);
    }

    // Every row of the company's tables a takeover writes, as COPY gives
    // them, for a before-and-after comparison.
    QByteArray Copie()
    {
        QByteArray tot;
        for (const char* tabel : {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                                  "bazacalcul", "studii", "sectii", "casesanatate", "sporuri", "localitati", "judete",
                                  "functii", "banci", "conturilabanci", "parametri", "dda", "sdda"}) {
            const QByteArray sql = QStringLiteral("COPY (select * from salarii0001.%1 order by id) TO STDOUT")
                                       .arg(QLatin1String(tabel))
                                       .toUtf8();
            PGresult* r = PQexec(pg->get(), sql.constData());
            EXPECT_EQ(PQresultStatus(r), PGRES_COPY_OUT) << tabel;
            PQclear(r);
            tot += tabel;
            tot += '\n';
            char* linie = nullptr;
            int n = 0;
            while ((n = PQgetCopyData(pg->get(), &linie, 0)) > 0) {
                tot += QByteArray(linie, n);
                PQfreemem(linie);
            }
            PQclear(PQgetResult(pg->get()));
        }
        tot += pg->scalar("select row(s.*)::text from scheme_salarii s where nume = 'salarii0001'").toUtf8();
        return tot;
    }

    QString Q(const char* sql) { return pg->scalar(QString::fromUtf8(sql)); }
    QStringList Rand(const char* sql)
    {
        const QList<QStringList> r = pg->rows(QString::fromUtf8(sql));
        return r.isEmpty() ? QStringList() : r[0];
    }

    std::unique_ptr<MessageScript> mesaje;
    std::function<void(const QString&)> afisare;
    TfModulPreluari* fereastra = nullptr;
    int sfarsit = 0;
    QString oferit;
    QTemporaryDir dosar;
};
