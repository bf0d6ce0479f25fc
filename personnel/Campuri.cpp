/*
 * Builds the data-bound input fields of the personnel windows and places them in a grid of label
 * and control pairs. Each field method creates its control, binds it to the panel's data source
 * and passes it to Aseaza, which finds the next free place and connects the key handler. The order
 * of the calls is therefore the order on screen. Separate helpers provide the employee list, an
 * action on leaving a control and the keys of a row list.
 */
#include "personnel/Campuri.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>

namespace personnel {

namespace {

// Typed letters become capitals; what the record holds is shown as it is.
class Majuscule : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place and accepts it, so no keystroke is refused: "ion" becomes "ION".
    State validate(QString& text, int&) const override
    {
        text = text.toUpper();
        return Acceptable;
    }
};

class FiltruIesire : public QObject {
public:
    FiltruIesire(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The filter sees the event before the control does, so f_ is started ahead of the
        // control's own focus handling. Returning false lets that handling go on; true would
        // swallow the event.
        if (e->type() == QEvent::FocusOut)
            TApplication::Guard(f_);
        return false;
    }

private:
    std::function<void()> f_;
};

template <class C>
C* legat(C* control, TDataSource* sursa, const QString& camp)
{
    control->SetDataSource(sursa);
    control->SetDataField(camp);
    return control;
}

}  // namespace

QuenorGrid* ListaAngajati(QWidget* fereastra, TComponent* owner, const QString& nume, TTastaApasata taste)
{
    auto* lista = new QuenorGrid(fereastra, owner, nume);
    lista->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    lista->SetDataSource(dm->sPersonal);
    lista->SetColumns({TColumn(QStringLiteral("nume"), QStringLiteral("Nume"), 95),
                       TColumn(QStringLiteral("prenume"), QStringLiteral("Prenume"), 95),
                       TColumn(QStringLiteral("cnp"), QStringLiteral("C.N.P."), 112)});
    lista->setFixedWidth(325);
    lista->OnKeyDown = std::move(taste);
    // A double click opens the person as Enter does.
    lista->OnDblClick = [lista] {
        // The handler takes the key by reference and may set it to 0, so it needs a variable.
        // OnKeyDown is read at the moment of the click and may be empty.
        int key = Qt::Key_Return;
        if (lista->OnKeyDown)
            lista->OnKeyDown(key, 0);
    };
    return lista;
}

std::unique_ptr<PanouCampuri> CampuriPersoana(QWidget* panel, TComponent* owner, int perechi, TasteCamp taste)
{
    // The panel must not have a layout yet. The fields go into an inner widget, which leaves the
    // column free for more widgets below them.
    auto* coloana = new QVBoxLayout(panel);
    coloana->setContentsMargins(0, 0, 0, 0);
    auto* campuri = new QWidget(panel);
    coloana->addWidget(campuri);
    return std::make_unique<PanouCampuri>(campuri, owner, dm->sPersonal, perechi, std::move(taste));
}

void LaIesire(QWidget* control, std::function<void()> f)
{
    // The control is the filter's parent, so the filter is deleted with it. A second call adds a
    // second action and does not replace the first.
    control->installEventFilter(new FiltruIesire(control, std::move(f)));
}

PanouCampuri::PanouCampuri(QWidget* panou, TComponent* owner, TDataSource* sursa, int perechi, TasteCamp taste)
    : panou_(panou), owner_(owner), sursa_(sursa), grila_(new QGridLayout(panou)), taste_(std::move(taste)),
      perechi_(perechi)
{
    grila_->setContentsMargins(4, 4, 4, 4);
    grila_->setHorizontalSpacing(6);
    grila_->setVerticalSpacing(3);
    for (int i = 0; i < perechi; ++i)
        grila_->setColumnStretch(2 * i + 1, 1);
}

void PanouCampuri::LegaTaste(QWidget* control) const
{
    // The handler holds a copy of taste_ and not a pointer to this object, so the keys go on
    // working after the PanouCampuri is gone.
    if (taste_)
        ::LegaTaste(control, [t = taste_, control](int& key, int shift) { t(control, key, shift); });
}

// A pair takes two grid columns, label and control. With perechi_ = 3 and pereche_ = 2, a control
// of latime 2 does not fit (4 > 3) and opens a new row; there it starts in column 1 and spans 3
// columns, up to the end of the second pair. Without a caption the label column stays empty and
// null is returned.
QLabel* PanouCampuri::Aseaza(QWidget* control, const QString& eticheta, int latime)
{
    if (pereche_ + latime > perechi_)
        RandNou();
    QLabel* l = nullptr;
    if (!eticheta.isEmpty()) {
        l = new QLabel(eticheta, panou_);
        l->setBuddy(control);
        grila_->addWidget(l, rand_, 2 * pereche_);
        etichete_.insert(control, l);
    }
    grila_->addWidget(control, rand_, 2 * pereche_ + 1, 1, 2 * latime - 1);
    pereche_ += latime;
    LegaTaste(control);
    return l;
}

void PanouCampuri::RandNou()
{
    // An empty row is used as it is, so repeated calls leave no gaps.
    if (pereche_ == 0)
        return;
    ++rand_;
    pereche_ = 0;
}

TDBEdit* PanouCampuri::Edit(const QString& nume, const QString& eticheta, const QString& camp, bool majuscule)
{
    auto* e = legat(new TDBEdit(panou_, owner_, nume), sursa_, camp);
    if (majuscule)
        e->setValidator(new Majuscule(e));
    Aseaza(e, eticheta);
    return e;
}

TDBCheckBox* PanouCampuri::Bifa(const QString& nume, const QString& text, const QString& camp)
{
    auto* c = legat(new TDBCheckBox(panou_, owner_, nume), sursa_, camp);
    c->setText(text);
    Aseaza(c, QString());
    return c;
}

TDBComboBox* PanouCampuri::Lista(const QString& nume, const QString& eticheta, const QString& camp,
                                 const QStringList& texte, const QStringList& valori)
{
    auto* l = new TDBComboBox(panou_, owner_, nume);
    // Long texts are cut in the closed list, not the panel widened.
    l->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    l->setMinimumContentsLength(12);
    l->SetItems(texte);
    l->SetValues(valori);
    legat(l, sursa_, camp);
    Aseaza(l, eticheta);
    return l;
}

TDBLookupComboBox* PanouCampuri::Lookup(const QString& nume, const QString& eticheta, const QString& camp,
                                        TDataSource* lista, const QString& campLista)
{
    auto* l = new TDBLookupComboBox(panou_, owner_, nume);
    l->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    l->setMinimumContentsLength(12);
    l->SetListSource(lista);
    l->SetKeyField(QStringLiteral("id"));
    l->SetListField(campLista);
    legat(l, sursa_, camp);
    Aseaza(l, eticheta);
    return l;
}

TPelornAutoCompletitionEdit* PanouCampuri::AutoCompletare(const QString& nume, const QString& eticheta,
                                                          const QString& camp, TDataSource* lista,
                                                          const QString& campLista, bool majuscule,
                                                          std::function<QString(const QString&)> adaugaNou)
{
    auto* a = new TPelornAutoCompletitionEdit(panou_, owner_, nume);
    a->CharCase = majuscule ? ecUpperCase : ecNormal;
    a->SetListSource(lista);
    a->SetListField(campLista);
    a->SetKeyField(QStringLiteral("id"));
    // This test has to stay ahead of the std::move below, after which adaugaNou can no longer be
    // relied on.
    if (adaugaNou)
        a->Necunoscut = TPelornAutoCompletitionEdit::NecunoscutInLista(eticheta);
    a->AdaugaNou = std::move(adaugaNou);
    legat(a, sursa_, camp);
    Aseaza(a, eticheta);
    return a;
}

// Handled keys are set to 0 before the action runs, so they count as used whatever the action
// does; other keys pass through unchanged.
void TasteListaRanduri::operator()(int& key, int) const
{
    if (key == Qt::Key_Insert) {
        key = 0;
        adauga();
    } else if (key == Qt::Key_Delete) {
        key = 0;
        sterge();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        renunta();
    } else if (EsteEnter(key)) {
        key = 0;
        // Without rows there is nothing to modify, so Enter saves at once. With rows the user is
        // asked: Yes modifies, any other answer saves.
        if (!areRanduri())
            salveaza();
        else if (MessageBox(intrebare, QStringLiteral("ATENTIE!"), MB_YESNO) == IDYES)
            modifica();
        else
            salveaza();
    }
}

}  // namespace personnel
