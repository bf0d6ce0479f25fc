#pragma once
// The company of the declaration tests bound as the chooser binds it, with
// the declaration screen, its annex windows and pages, the person picker
// and the preview created as the start-up creates them. Messages are
// scripted for the whole test (unanswered questions take their first
// button) and an uncaught error goes into the same log. The declaration
// folder is "d112" of the working folder; the folder dialog answers with
// `folderAles` (cancelled when empty).
#include "FirmaD112.h"

#include "components/uQuenorPreview.h"
#include "d112/FerestreD112.h"
#include "d112/uDeclUnica.h"
#include "platform/core/Application.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/udm.h"
#include "tests/payroll/Previzualizare.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

class D112Ecran : public D112Generator {
protected:
    void SetUp() override
    {
        D112Generator::SetUp();
        ScrieConfigurare(QStringLiteral("dosard112"), work->file(QStringLiteral("d112")));
        // The template beside the program, as the build puts it.
        QDir().mkpath(work->file(QStringLiteral("data")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml"),
                                work->file(QStringLiteral("data/DecUnica.xml"))));
        pg->exec("update scheme_salarii set luna = 3, anul = 2012 where nume = 'salarii0001'");
        dm->tMonitor->Open();
        ASSERT_TRUE(dm->tMonitor->Locate(QStringLiteral("nume"), {QStringLiteral("salarii0001")}));
        mesaje = std::make_unique<MessageScript>();
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        ASSERT_TRUE(AlegeFirma());
        new TfCereSalariat(nullptr);
        CreeazaFerestreleD112();
        TBrowseForFolderDialog::DialogHook = [this](QString& folder) {
            if (folderAles.isEmpty())
                return false;
            folder = folderAles;
            return true;
        };
    }

    void TearDown() override
    {
        TBrowseForFolderDialog::DialogHook = nullptr;
        DistrugeFerestreleD112();
        delete fCereSalariat;
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        Application->ExceptionDisplay = afisare;
        mesaje.reset();
        D112Generator::TearDown();
    }

    static TfDeclUnica* ecran() { return static_cast<TfDeclUnica*>(fDeclUnica); }

    // Shows the declaration screen and runs `actiune` in it; every preview
    // is prepared and kept, the windows it opens go to `altele` (closed
    // with Cancel when not given). A screen that closes before `actiune`
    // could run fails the test.
    void Arata(const std::function<void()>& actiune, const std::function<void(TForm&)>& altele = {},
               std::source_location unde = std::source_location::current())
    {
        int actiuni = 0;
        ModalHookScope hook([&](TForm& f) {
            if (&f == fDeclUnica) {
                ++actiuni;
                actiune();
            } else if (&f == fQuenorPreview) {
                TQuickRep* r = fQuenorPreview->RaportCurent;
                r->Prepare();
                aratate.push_back({r->Name, r->Pages()});
                f.SetModalResult(mrCancel);
            } else if (altele) {
                altele(f);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        fDeclUnica->ShowModal();
        ferestre = hook.Shown();
        if (actiuni == 0)
            ADD_FAILURE_AT(unde.file_name(), int(unde.line())) << "fDeclUnica closed before the test could act in it";
    }

    // A script of the test in place of an outside program: it records its
    // arguments, one a line, in <path>.argv and runs `corp`.
    QString Script(const QString& cale, const QString& corp)
    {
        testsupport::WriteFile(cale,
                               ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + cale + ".argv\"\n" + corp + "\n").toUtf8());
        QFile::setPermissions(cale, QFile::permissions(cale) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return cale;
    }
    static QStringList Argumente(const QString& cale)
    {
        if (!QFile::exists(cale + ".argv"))
            return {};
        return QString::fromUtf8(testsupport::ReadFile(cale + ".argv")).split(u'\n', Qt::SkipEmptyParts);
    }

    QString folderAles;
    std::unique_ptr<MessageScript> mesaje;
    std::function<void(const QString&)> afisare;
    std::vector<Previzualizare> aratate;
    QStringList ferestre;
};
