/*
 * Drives one dataset from six buttons and keeps their enabled state in step with it. A click on
 * the first five goes to ExecutaActiune, which reads the action from the button's Tag, asks the
 * owner's permission where needed, runs the dataset call, fires the owner's events and refreshes
 * the buttons. The sixth goes straight to Inchide when clicked, but through ExecutaActiune when
 * pressed from code. Actions 0 to 4 need a dataset, while the refresh also accepts null.
 */
#include "components/Unav.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

namespace {

// A caption's place is its action number; the Tag, the switch in ExecutaActiune and the states in
// ActualizeazaButoane follow the same order.
const char* const kCaptiiNavigator[6] = {"Adauga", "Sterge", "Modifica", "De acord", "Renunta", "Inapoi [ESC]"};

// A null sender gives -1, which ExecutaActiune ignores. A sender without a Tag reads as 0, the add
// action, so every button must carry one.
int tagButon(QObject* sender) { return sender ? sender->property("Tag").toInt() : -1; }

bool inEditare(TDataSetState s) { return s == dsEdit || s == dsInsert; }

}  // namespace

TNav::TNav(TComponent* owner, int height, TAlign align, TDataSet* dataSet, QWidget* parent)
    : TComponent(owner), forma_(dynamic_cast<TForm*>(owner)), dataSet_(dataSet)
{
    QWidget* gazda = parent ? parent : forma_;
    panel_ = new QWidget(forma_);
    panel_->setObjectName(QStringLiteral("panelNavigator"));
    panel_->setFixedHeight(height);
    if (gazda != forma_)
        panel_->setParent(gazda);
    // The bar takes its place in the host's layout by its alignment, or
    // lies at the top of a host without one.
    if (auto* box = qobject_cast<QBoxLayout*>(gazda ? gazda->layout() : nullptr)) {
        if (align == alTop)
            box->insertWidget(0, panel_);
        else
            box->addWidget(panel_, align == alClient ? 1 : 0);
    } else if (gazda) {
        panel_->setGeometry(0, align == alBottom ? gazda->height() - height : 0, gazda->width(), height);
    }
    // The two rows get their heights here, 25 each for a bar of 50; AranjeazaButoane later changes
    // only positions across and widths.
    const int latime = panel_->width() / 5, inaltime = height / 2;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kCaptiiNavigator[i]), panel_);
        b->setObjectName(QStringLiteral("VrDemoButton%1").arg(i + 1));
        b->setProperty("Tag", i);
        QFont f = b->font();
        f.setPointSize(8);
        b->setFont(f);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        if (i < 5) {
            b->setGeometry(i * latime, 0, latime, inaltime);
            connect(b, &QPushButton::clicked, this, Guarded([this, b] { ExecutaActiune(b); }));
        } else {
            b->setGeometry(0, inaltime, panel_->width(), inaltime);
            connect(b, &QPushButton::clicked, this, Guarded([this, b] { Inchide(b); }));
            // "Inapoi [ESC]" takes the clerk out of the window, as Escape does.
            if (forma_)
                forma_->WayOut(b);
        }
        butoane_[size_t(i)] = b;
    }
    // "De acord" saves when it receives the focus (Tab or click).
    butoane_[3]->installEventFilter(this);
    panel_->installEventFilter(this);
    AranjeazaButoane();
    Set_Navigator(false);
    ActualizeazaButoane();
}

TNav::~TNav() = default;

void TNav::Set_Navigator(bool value)
{
    navigator_ = value;
    // Holds until the next ActualizeazaButoane, which sets this button from the dataset's state
    // again.
    butoane_[4]->setEnabled(!value);
}

bool TNav::eventFilter(QObject* o, QEvent* e)
{
    // The button is enabled while the dataset is being edited, so focus that arrives in browse
    // state saves nothing.
    if (o == butoane_[3] && e->type() == QEvent::FocusIn && butoane_[3]->isEnabled())
        TApplication::Guard([this] { ExecutaActiune(butoane_[3]); });
    else if (o == panel_ && e->type() == QEvent::Resize)
        AranjeazaButoane();
    return QObject::eventFilter(o, e);
}

void TNav::AranjeazaButoane()
{
    const int client = panel_->width();
    const int latime = client / 5;
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = butoane_[size_t(i)];
        // The last button takes the pixels the division leaves: a width of 803 gives four buttons
        // of 160 and one of 163.
        b->setGeometry(i * latime, b->y(), latime + (i == 4 ? client % 5 : 0), b->height());
    }
    butoane_[5]->setGeometry(0, butoane_[5]->y(), client, butoane_[5]->height());
}

void TNav::ActualizeazaButoane()
{
    const bool activ = dataSet_ && dataSet_->Active();
    const TDataSetState s = activ ? dataSet_->State() : dsInactive;
    const bool browse = s == dsBrowse;
    const bool randuri = activ && dataSet_->RecordCount() != 0;
    // Browsing an empty table leaves only add and close enabled, and editing leaves only save and
    // cancel. With a closed or missing dataset all six are disabled.
    const bool stari[6] = {browse, browse && randuri, browse && randuri, inEditare(s), inEditare(s), browse};
    for (int i = 0; i < 6; ++i)
        butoane_[size_t(i)]->setEnabled(activ && stari[i]);
    Fire(OnSchimbareStare, this);
}

void TNav::ExecutaActiune(QObject* Sender)
{
    const int actiune = tagButon(Sender);
    if (actiune >= 0 && actiune <= 2 && OnPermiteModificare && !OnPermiteModificare())
        return;
    if (actiune >= 0 && actiune <= 2)
        Fire(OnInainteActiune, Sender);
    switch (actiune) {
    case 0:
        dataSet_->Append();
        // Set after Append returns, so an Append that throws leaves the flag as it was.
        Adaugare = true;
        break;
    case 1:
        StergeInregistrarea();
        break;
    case 2:
        dataSet_->Edit();
        Adaugare = false;
        break;
    case 3:
        // A failed save leaves at once: OnDupaActiune and the button refresh are skipped.
        if (!SalveazaInregistrarea(Sender))
            return;
        break;
    case 4:
        dataSet_->Cancel();
        break;
    case 5:
        Inchide(Sender);
        break;
    default:
        return;
    }
    if (actiune == 0 || actiune == 2)
        Fire(OnDupaEditare, Sender);
    if (actiune == 1 || actiune == 3 || actiune == 4)
        Fire(OnDupaActiune, Sender);
    // Pending events run before the refresh, so the buttons show the state those events leave
    // behind.
    TApplication::ProcessMessages();
    ActualizeazaButoane();
}

void TNav::StergeInregistrarea()
{
    if (OnPermiteStergere && !OnPermiteStergere())
        return;
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
        IDOK)
        return;
    if (MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    dataSet_->Delete();
}

bool TNav::SalveazaInregistrarea(QObject* Sender)
{
    try {
        // The owner can stop a save by throwing an Exception here, since Post comes later in the
        // same try. When the dataset is not being edited, Post is skipped but both events still
        // run and the save counts as done.
        Fire(OnInainteSalvare, this);
        if (inEditare(dataSet_->State()))
            dataSet_->Post();
        Fire(OnDupaSalvare, this);
        return true;
    } catch (const Exception&) {
        // The input stays in the record for the user to correct.
        const std::exception_ptr eroare = std::current_exception();
        // The owner hears of the failure before the message is shown; the exception is kept in
        // eroare meanwhile.
        Fire(OnInainteActiune, Sender);
        if (Application)
            Application->HandleException(eroare);
        return false;
    }
}

void TNav::Inchide(QObject*)
{
    // With OnInchidere set, the owner decides how to leave: the form is not closed here, and a
    // modal result set by the handler is reset to mrNone.
    if (OnInchidere) {
        OnInchidere(this);
        if (forma_)
            forma_->SetModalResult(mrNone);
        return;
    }
    if (forma_)
        forma_->Close();
}

void TNav::ApasaButon(int index)
{
    // Action 5 closes and then refreshes the buttons like the others.
    if (index >= 0 && index <= 5 && butoane_[size_t(index)]->isEnabled())
        ExecutaActiune(butoane_[size_t(index)]);
}

// Skips the enabled check of ApasaButon, yet the events and the refresh of ExecutaActiune still
// run.
void TNav::Salveaza() { ExecutaActiune(butoane_[3]); }

void TNav::Renunta() { ExecutaActiune(butoane_[4]); }
