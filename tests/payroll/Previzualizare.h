#pragma once
// A report as the preview showed it, for the payroll tests that read what the
// clerk would have seen.
#include "components/uQuenorPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// What the preview showed: the report and its pages.
struct Previzualizare {
    QString raport;
    std::vector<TQRPage> pagini;

    // The texts drawn by the printable of that name, on every page, in order.
    QStringList Texte(const QString& nume) const
    {
        QStringList t;
        for (const TQRPage& p : pagini)
            for (const TQRPageItem* i : p.ItemsNamed(nume))
                if (i->Kind == TQRItemKind::Text)
                    t << i->Text;
        return t;
    }
    // The single text of that name ("" when none, a failure when several).
    QString Text(const QString& nume) const
    {
        const QStringList t = Texte(nume);
        EXPECT_LE(t.size(), 1) << nume.toStdString();
        return t.value(0);
    }
    QStringList Toate() const
    {
        QStringList t;
        for (const TQRPage& p : pagini)
            t << p.Texts();
        return t;
    }
    bool Are(const QString& text) const
    {
        for (const TQRPage& p : pagini)
            if (p.FindText(text))
                return true;
        return false;
    }
};

// Shows `ecran` as its opener does, runs `actiune` in it and closes it: every
// preview it asks for is read and closed (written as PDF into
// KELBO_TEST_PDF_DIR when that is set, the screen as a picture into
// KELBO_TEST_SHOT_DIR), any other dialog gets `altele` (Cancel when none).
// A test fails when the screen never shows.
inline std::vector<Previzualizare> ArataCuPrevizualizari(TForm* ecran, const std::function<void()>& actiune,
                                                         const std::function<void(TForm&)>& altele = {})
{
    std::vector<Previzualizare> p;
    bool aratat = false;
    ModalHookScope hook([&](TForm& f) {
        if (&f == ecran) {
            aratat = true;
            if (qEnvironmentVariableIsSet("KELBO_TEST_SHOT_DIR"))
                f.grab().save(qEnvironmentVariable("KELBO_TEST_SHOT_DIR") + QStringLiteral("/%1.png").arg(f.Name));
            actiune();
            f.SetModalResult(mrCancel);
        } else if (&f == fQuenorPreview) {
            TQuickRep* r = fQuenorPreview->RaportCurent;
            p.push_back({r->Name, r->Pages()});
            if (qEnvironmentVariableIsSet("KELBO_TEST_PDF_DIR"))
                r->ExportToPdf(qEnvironmentVariable("KELBO_TEST_PDF_DIR") + QStringLiteral("/%1.pdf").arg(r->Name));
            f.SetModalResult(mrCancel);
        } else if (altele) {
            altele(f);
        } else {
            f.SetModalResult(mrCancel);
        }
    });
    ecran->ShowModal();
    EXPECT_TRUE(aratat) << ecran->Name.toStdString() << " never showed";
    return p;
}
