#pragma once
// What the pay-item hubs share: the rights their tiles check, the walk of
// the sections ticked in the section picker and the month row of their
// statements, beside the open month's helpers of the shell.
#include "shell/Drepturi.h"
#include "shell/LunaDeLucru.h"
#include <QList>
#include <QPair>
#include <QVariant>
#include <QString>
#include <functional>
#include <optional>

class QFormLayout;
class QPushButton;
class TForm;
class TZQuery;
class TQuickRep;

namespace payitems {

// Shows the section picker (sections whose tip is not 0) and, on OK, calls
// `fa` for each ticked section in the order of tSectii, with tSectii on it.
// False when the picker was cancelled.
bool PentruSectiileBifate(const std::function<void(int id, const QString& denumire)>& fa);
// The sections ticked with the picker's last OK, in the order of tSectii.
QList<int> SectiiBifateInOrdine();
// Shows the section picker (all sections unticked); the sections ticked, in
// the order of tSectii, or nothing when it was cancelled.
std::optional<QList<int>> AlegeSectiile();
// Positions tSectii on the section; its name ("" when it is not there).
QString PuneSectia(int id);

// Opens a query on a text over the current month: its parameters :luna
// and :anul take the current month and year.
// `alti`: further parameters with their values.
void DeschideLunar(TZQuery* q, const QString& text, const QList<QPair<QString, QVariant>>& alti = {});

// The closing row of a small dialog: "&De acord" runs `laOk`, the other
// button (its caption given) closes with Cancel.
void RandButoaneDialog(TForm* f, QFormLayout* l, QPushButton*& ok, QPushButton*& renunta, const QString& textRenunta,
                       const std::function<void()>& laOk);

}  // namespace payitems
