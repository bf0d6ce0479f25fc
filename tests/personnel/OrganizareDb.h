#pragma once
// The personnel fixture with the windows of the organisation structure,
// the cost centres, the transfer, the employee hub and the personnel
// submenu created as the start-up creates them.
#include "tests/support/ArataModal.h"
#include "PersonalDb.h"

#include "personnel/FerestreOrganizare.h"
#include "personnel/uCentreCost.h"
#include "personnel/uCereDenumire.h"
#include "personnel/uEPersonal.h"
#include "personnel/uMeniuPersonal.h"
#include "personnel/uOrganizare.h"
#include "personnel/uRepartizare_CentruCost.h"
#include "personnel/uSchimbaSectia.h"

#include <QLineEdit>
#include <QTreeWidget>

class OrganizareDb : public PersonalDb {
protected:
    void SetUp() override
    {
        PersonalDb::SetUp();
        CreeazaFerestreleOrganizarii();
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fEPersonal, fMeniuPersonal, fSchimbaSectia, fRepartizare_CentruCost,
                                                      fActualizare_CentreCost, fOrganizare, fCereDenumire})
            delete f;
        PersonalDb::TearDown();
    }

    // Shows a window as its opener does, running `actiune` in it and
    // `imbricate` for the windows it opens (closed with Cancel when it is
    // not given).
    void Arata(TForm* ecran, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {},
               std::source_location unde = std::source_location::current())
    {
        aratate = ArataModal(ecran, actiune, imbricate, unde);
    }

    // Chooses in the organisation tree the node at that path of names (none
    // for an empty path).
    static void AlegeNod(const QStringList& cale)
    {
        QTreeWidget* tv = static_cast<TfOrganizare*>(fOrganizare)->tv;
        QTreeWidgetItem* n = nullptr;
        for (const QString& nume : cale) {
            QTreeWidgetItem* gasit = nullptr;
            const int copii = n ? n->childCount() : tv->topLevelItemCount();
            for (int i = 0; i < copii && !gasit; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : tv->topLevelItem(i);
                if (c->text(0) == nume)
                    gasit = c;
            }
            ASSERT_NE(gasit, nullptr) << nume.toStdString();
            n = gasit;
        }
        tv->setCurrentItem(n);
        if (!n)
            tv->clearSelection();
    }

    // Types into an edit key by key, as the clerk does.
    static void Scrie(QLineEdit* e, const QString& text)
    {
        e->clear();
        for (QChar c : text) {
            QKeyEvent apasare(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &apasare);
        }
    }
};
