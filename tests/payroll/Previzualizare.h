#pragma once
// A report as the preview showed it, for the payroll tests that read what the
// clerk would have seen.
#include "platform/report/QuickRep.h"

#include <gtest/gtest.h>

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
