#pragma once
// Pictures of the windows, for a person to look at (not tests: nothing is
// checked but that each picture was taken). Each window is shown as its
// opener shows it, brought to the state worth seeing, and saved as
// <name>.png in the folder KELBO_CAPTURI (the current folder without it),
// on a screen of 1366 x 768, the clerks' smallest.
#include "platform/ui/Form.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"

#include <QDir>
#include <QImage>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace capturi {

inline QString Folder()
{
    const QString folder = qEnvironmentVariable("KELBO_CAPTURI", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

// The window as it is now, saved as <nume>.png.
inline void Salveaza(QWidget* fereastra, const QString& nume)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage poza = fereastra->grab().toImage();
    const QString fisier = Folder() + u'/' + nume + QStringLiteral(".png");
    ASSERT_FALSE(poza.isNull()) << nume.toStdString();
    ASSERT_TRUE(poza.save(fisier)) << fisier.toStdString();
    std::printf("%s\n", qPrintable(fisier));
}

// Puts a window shown through the modal hook on the screen, as its own
// modal show would.
inline void PeEcran(TForm& f)
{
    f.show();
    f.raise();
    f.activateWindow();
    ASSERT_TRUE(testsupport::WaitUntil([&f] { return f.windowHandle() && f.windowHandle()->isExposed(); }))
        << f.Name.toStdString() << " never came on the screen";
}

// Shows `ecran`, runs `pregateste` in it, saves its picture as <nume>,
// then runs `incheie` in it before it closes.
inline void Captureaza(TForm* ecran, const QString& nume, const std::function<void()>& pregateste = {},
                       const std::function<void()>& incheie = {})
{
    ArataModal(ecran, [&] {
        PeEcran(*ecran);
        if (pregateste)
            pregateste();
        Salveaza(ecran, nume);
        if (incheie)
            incheie();
        ecran->hide();
    });
}

}  // namespace capturi
