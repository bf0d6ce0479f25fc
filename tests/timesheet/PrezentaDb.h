#pragma once
// The timesheet's company (PontajDb: October 2012, 21 working days, ALBU
// id 1 marca 7 and BALAN id 2 marca 12 in section 1, CODRU id 3 in section
// 2, all with 8 hours a day) with the attendance windows created and a
// working folder of its own (app.ini, Data/ore.dbf). 1 October 2012 is a
// Monday: the weekends are 6-7, 13-14, 20-21 and 27-28.
#include "PontajDb.h"

#include "components/uQuenorPreview.h"
#include "platform/report/QuickRep.h"
#include "shell/uextra_dm.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/TestFiles.h"
#include "timesheet/FerestrePrezenta.h"
#include "timesheet/uAcord.h"
#include "timesheet/uIntrebareTrelmax.h"
#include "timesheet/uJustificare.h"
#include "timesheet/uMeniuPrezenta.h"
#include "timesheet/uPontajPrezenta.h"
#include "timesheet/uSelCausale.h"
#include "timesheet/uSelOperatie.h"
#include "timesheet/uStatAcord.h"
#include "shell/uTrelmax_dm.h"

#include <memory>

using namespace timesheet;

// The model's column of day d's hours (the grid's column 2d+1 less the row
// indicator).
inline int ore(int d) { return 2 * d; }

class PrezentaDb : public PontajDb {
protected:
    void SetUp() override
    {
        PontajDb::SetUp();
        folder = std::make_unique<testsupport::TempWorkDir>();
        CreeazaFerestrelePrezenta();
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fAcord, fSelAcord, fSelOperatie, fSelCausale, fPontajPrezenta,
                                                      fMeniuPrezenta, fIntrebareTrelmax, fJustificare})
            delete f;
        delete Trelmax_dm;
        extra_dm->tPrezenta->SetFiltered(false);
        extra_dm->tPrezenta->SetFilter(QString());
        extra_dm->tPrezenta->Close();
        folder.reset();
        PontajDb::TearDown();
    }

    // The sheet of section 1 shown for real, `actiune` run once it is in
    // front (uitest::WhenInFront); the window closes after it.
    void PeGrilaReala(const std::function<void()>& actiune)
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
        extra_dm->tPrezenta->Open();
        extra_dm->tPrezenta->SetFilter(QStringLiteral("idsect = '1' and luna  = 10  and anul  = 2012"));
        extra_dm->tPrezenta->SetFiltered(true);
        uitest::WhenInFront(fPontajPrezenta, [&] {
            actiune();
            fPontajPrezenta->Close();
        });
        fPontajPrezenta->ShowModal();
    }

    // The attendance grid of a section as the settlement menu opens it,
    // running `actiune` in it and `imbricate` for the windows it opens.
    void PeGrila(int sectie, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {},
                 std::source_location unde = std::source_location::current())
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
        extra_dm->tPrezenta->Open();
        extra_dm->tPrezenta->SetFilter(QStringLiteral("idsect = '%1' and luna  = 10  and anul  = 2012").arg(sectie));
        extra_dm->tPrezenta->SetFiltered(true);
        aratate = ArataModal(fPontajPrezenta, actiune, imbricate, unde);
    }

    static TfPontajPrezenta* grila() { return PontajPrezenta(); }

    // A key on the grid, with the current cell at a column as the old grid
    // counted it (day d: hours 2d+1, code 2d+2) on an employee's row.
    static void Tasta(int key, int idpers, int coloana)
    {
        // An empty sheet has no row to stand on.
        if (extra_dm->tPrezenta->Locate("idpers", {idpers}))
            grila()->dbg1->UrmeazaSetul();
        grila()->dbg1->SetColoanaCurenta(coloana);
        int k = key;
        grila()->dbg1KeyDown(k, 0);
    }
    // A value typed into a cell of an employee's row, then Enter.
    static void Scrie(int idpers, int coloana, const QString& valoare)
    {
        ASSERT_TRUE(extra_dm->tPrezenta->Locate("idpers", {idpers}));
        grila()->dbg1->UrmeazaSetul();
        grila()->dbg1->SetColoanaCurenta(coloana);
        const QModelIndex i = grila()->model->index(extra_dm->tPrezenta->RecNo() - 1, coloana - 1);
        ASSERT_TRUE(grila()->model->setData(i, valoare));
        Tasta(Qt::Key_Return, idpers, coloana);
    }

    QString Foaie(const QString& coloane, int idpers)
    {
        return Valoare(QStringLiteral("select %1 from salarii0001.prezenta where idpers = %2 and luna = 10 and "
                                      "anul = 2012")
                           .arg(coloane)
                           .arg(idpers));
    }

    // The pages of the report the preview was asked to show.
    static std::function<void(TForm&)> CitesteRaport(std::vector<TQRPage>& pagini)
    {
        return [&pagini](TForm& f) {
            auto* p = dynamic_cast<TfQuenorPreview*>(&f);
            ASSERT_NE(p, nullptr) << f.objectName().toStdString();
            pagini = p->RaportCurent->Pages();
        };
    }

    std::unique_ptr<testsupport::TempWorkDir> folder;
};
