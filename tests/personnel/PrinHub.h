#pragma once
// A screen opened over the employee hub as the clerk opens it: the hub as
// the start-up makes it, Enter on the person, then one of its items.
#include "components/uQuenorGrid.h"
#include "personnel/uMeniuPersonal.h"
#include "shell/udm.h"
#include "tests/support/ArataModal.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

// Opens the item `operatie` of the hub on the employee `idpers`; `ecran`
// acts in the window the item opens. Gives back the windows shown.
inline QStringList PrinHub(int idpers, int operatie, const std::function<void(TForm&)>& ecran,
                           std::source_location unde = std::source_location::current())
{
    auto hub = std::make_unique<TfMeniuPersonal>(nullptr);
    return ArataModal(
        hub.get(),
        [&] {
            ASSERT_TRUE(dm->tPersonal->Locate("id", {idpers}));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(hub->dbg, &enter);
            hub->OperatieClick(operatie);
        },
        ecran, unde);
}
