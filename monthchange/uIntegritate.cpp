/*
 * Runs repairs on the current company's data, each started from its own button. The constructor
 * pairs button i with caption kButoane[i - 1] and handler clic[i]. A handler wraps its work in a
 * lambda and gives it to Repara, which checks the user's right and then catches whatever the work
 * throws. The lambda asks for confirmation where the repair needs one and calls a monthchange
 * function with the open database and the bare schema name.
 */
#include "monthchange/uIntegritate.h"

#include "monthchange/Integritate.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Entry i - 1 is the caption of JvXPButton[i], so a caption moved here needs its handler moved in
// clic as well. The texts are read as Latin-1.
const char* const kButoane[] = {"&Corectare campuri nule salarizare", "Corectare campuri nule retineri",
                                "&Eliminare inregistrari duplicate",  "&Repunere explicatii prezenta!",
                                "&Repunere corespondente",            "Sterge directoare cumul",
                                "Schema sporuri invatamant mai 2001"};

// True for OK alone; any other way of leaving the box counts as a refusal.
bool Intreaba(const char* text)
{
    return MessageBox(QString::fromLatin1(text), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK;
}

// PrefixSchema is made to be put straight before a table name, while the repairs take the schema
// itself, so the last character is dropped: a prefix "abc." gives "abc". The prefix must not be
// empty, since chopped needs at least one character to remove.
QString Schema() { return dm->PrefixSchema.chopped(1); }

}  // namespace

TfIntegritate::TfIntegritate(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fIntegritate"))
{
    fIntegritate = this;
    SetCaption(QStringLiteral("Verificare/corectare date"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(260, 344);
    // Buttons count from 1 and sit 40 pixels apart: the seventh starts at 5 + 6 * 40 = 245 and
    // ends at 280, above j4 at 308.
    for (int i = 1; i <= 7; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kButoane[i - 1]), this);
        b->setObjectName(QStringLiteral("JvXPButton%1").arg(i));
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(i == 7 ? 11 : 12);
        b->setFont(f);
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then start a
        // repair.
        b->setAutoDefault(false);
        b->setGeometry(5, 5 + (i - 1) * 40, 249, 35);
        LegaTaste(b, [this](int& key, int shift) { JvXPButton1KeyDown(key, shift); });
        JvXPButton[size_t(i)] = b;
    }
    // Slot 0 is null so that the index equals the button's number; the loop below starts at 1 and
    // does not reach it.
    const std::array<void (TfIntegritate::*)(), 8> clic = {
        nullptr, &TfIntegritate::JvXPButton1Click, &TfIntegritate::JvXPButton2Click, &TfIntegritate::JvXPButton3Click,
        &TfIntegritate::JvXPButton4Click, &TfIntegritate::JvXPButton5Click, &TfIntegritate::JvXPButton6Click,
        &TfIntegritate::JvXPButton7Click};
    for (int i = 1; i <= 7; ++i)
        connect(JvXPButton[size_t(i)], &QPushButton::clicked, this, Guarded([this, f = clic[size_t(i)]] { (this->*f)(); }));
    j4 = new QToolButton(this);
    j4->setObjectName(QStringLiteral("j4"));
    j4->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    j4->setGeometry(224, 308, 31, 31);
    connect(j4, &QToolButton::clicked, this, Guarded([this] { j4Click(); }));
}

TfIntegritate::~TfIntegritate()
{
    // A later instance may have taken the pointer over, and destroying an older one must not clear
    // it.
    if (fIntegritate == this)
        fIntegritate = nullptr;
}

// The right is checked before the work starts, so a user without it does not even see the
// question. An exception ends the lambda at the point where it was thrown, and the steps after
// that point are skipped.
void TfIntegritate::Repara(const std::function<void()>& lucru)
{
    if (!VerificaDrept(Operatie::CorectareDate))
        return;
    try {
        lucru();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

void TfIntegritate::JvXPButton1Click()
{
    // The question is about the empty numbers: the note shares are capped
    // whatever the answer.
    Repara([] {
        if (Intreaba("Doriti corectarea campurilor nume din salarizare?"))
            monthchange::CorecteazaNuleSalarizare(*dm->db, Schema());
        // Runs in the same lambda as the correction above, so an error there leaves the capping
        // undone.
        monthchange::PlafoneazaNotele(*dm->db, Schema());
    });
}

void TfIntegritate::JvXPButton2Click()
{
    Repara([] {
        if (Intreaba("Doriti corectarea campurilor nume din retineri?"))
            monthchange::CorecteazaNuleRetineri(*dm->db, Schema());
    });
}

void TfIntegritate::JvXPButton3Click()
{
    Repara([] {
        if (!Intreaba("Doriti stergerea inregistrarii duplicate?"))
            return;
        // Limited to the current year. The count is reported even when it is 0.
        const int n = monthchange::EliminaDuplicate(*dm->db, Schema(), dm->AnulCurent);
        ShowMessage(QStringLiteral("Au fost sterse %1 inregistrari duplicate din salarizarea anului %2 (a ramas, pentru "
                                   "fiecare persoana si luna, inregistrarea cea mai noua).")
                        .arg(n)
                        .arg(dm->AnulCurent));
    });
}

void TfIntegritate::JvXPButton4Click()
{
    Repara([] {
        if (Intreaba("Doriti repunerea explicatiilor din prezenta?"))
            monthchange::RepuneCausale(*dm->db, Schema());
    });
}

void TfIntegritate::JvXPButton5Click()
{
    // This repair starts at once, without a question.
    Repara([] { monthchange::RepuneCorespondente(*dm->db, Schema()); });
}

void TfIntegritate::JvXPButton6Click()
{
    Repara([] {
        if (Intreaba("Doriti stergerea tuturor directoarelor de cumul?"))
            monthchange::StergeDirectoare(*dm->db, Schema());
    });
}

void TfIntegritate::JvXPButton7Click()
{
    Repara([] {
        TZTable* p = dm->tParametrii;
        // The order of the tests matters: the field is read only when the table is open and has a
        // row.
        const bool scoala = p->Active() && !p->IsEmpty() && p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() == 1;
        // Outside May 2011, or when tipsalarizare is not 1, the click ends silently before the
        // question.
        if (!scoala || dm->LunaCurenta != 5 || dm->AnulCurent != 2011)
            return;
        if (!Intreaba("Doriti configurarea sporurilor?"))
            return;
        monthchange::SchemaSporuriInvatamant(*dm->db, Schema());
        // The repair changes the database behind these open tables, so each is reopened to read
        // the rows again. The casts give the braced list a single element type.
        for (TDataSet* t : {static_cast<TDataSet*>(dm->tSporuri), static_cast<TDataSet*>(dm->tBazeLaSporuri),
                            static_cast<TDataSet*>(dm->tBazeSporuri)}) {
            t->Close();
            t->Open();
        }
    });
}

void TfIntegritate::JvXPButton1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape)
        SetModalResult(mrCancel);
}

void TfIntegritate::j4Click() { SetModalResult(mrCancel); }
