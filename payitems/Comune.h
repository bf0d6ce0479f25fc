#pragma once
// What the pay-item hubs share: the rights their tiles check, the walk of
// the sections ticked in the section picker, the month captions of their
// statements and the swap of a shared query's text for one run.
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

// The message of a refused tile.
inline constexpr const char* kFaraDrepturi = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// A hub that only prints: the administrare, salarizare or guest right (or
// no login at all).
bool DreptCitire();
// A tile that writes pay rows: the administrare or salarizare right, never
// a guest.
bool DreptScriere();
// DreptScriere, or the refusal shown; false then.
bool VerificaDreptScriere();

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

// "{1,2}" for a bound integer array.
QString TablouIntregi(const QList<int>& id);

// "Octombrie" + sep + "2012" for the current month.
QString LunaAnului(const QString& sep);

// The month's parameters row as the current row of tParametrii; false
// when the month has none.
bool LaParametriiLunii();

// Opens a query on a text over the current month: its parameters :luna
// and :anul take the current month and year.
// `alti`: further parameters with their values.
void DeschideLunar(TZQuery* q, const QString& text, const QList<QPair<QString, QVariant>>& alti = {});

// Replaces a shared query's text for its lifetime and puts the kept text
// back (closed) at the end, whatever way the run ends.
class TextTemporar {
public:
    TextTemporar(TZQuery* q, const QString& text);
    ~TextTemporar();
    TextTemporar(const TextTemporar&) = delete;
    TextTemporar& operator=(const TextTemporar&) = delete;

private:
    TZQuery* q_;
    QString vechi_;
};

// The closing row of a small dialog: "&De acord" runs `laOk`, the other
// button (its caption given) closes with Cancel.
void RandButoaneDialog(TForm* f, QFormLayout* l, QPushButton*& ok, QPushButton*& renunta, const QString& textRenunta,
                       const std::function<void()>& laOk);

}  // namespace payitems
