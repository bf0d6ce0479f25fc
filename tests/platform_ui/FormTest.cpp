// The form base's modal show: a modal window opened from a modal window
// gives its caller back modal however it is closed, through the test seam
// and through real nested loops on the offscreen platform; the message
// boxes' Romanian buttons and the keys given back after them.
#include "UiTest.h"
#include "tests/support/TestFiles.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/NamedButtons.h"
#include "platform/ui/QtTexts.h"

#include <QDeadlineTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTest>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace uitest;

namespace formular_modal {

// The ways a clerk (or the program) ends a modal window.
enum class Iesire { ButonInchidere, Escape, Ok, Close, RezultatModal, Reject, Accept };

struct Caz {
    Iesire iesire;
    int rezultat;  // what the inner ShowModal returns
    const char* nume;
};

const Caz kCazuri[] = {
    {Iesire::ButonInchidere, mrCancel, "close button"},
    {Iesire::Escape, mrCancel, "Escape"},
    {Iesire::Ok, mrOk, "OK"},
    {Iesire::Close, mrCancel, "Close()"},
    {Iesire::RezultatModal, mrYes, "modal result"},
    {Iesire::Reject, mrCancel, "reject()"},
    {Iesire::Accept, mrOk, "accept()"},
};

// A window as the program's windows are: Escape closes it through its key
// handler; it counts its show and close handlers.
class Fereastra : public TForm {
public:
    explicit Fereastra(const QString& name) : TForm(nullptr, name)
    {
        KeyPreview = true;
        resize(300, 200);
    }
    void FormShow() override { ++aratari; }
    void FormClose(TCloseAction&) override { ++inchideri; }
    void FormKeyDown(int& key, int) override
    {
        if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        }
    }
    int aratari = 0, inchideri = 0;
};

// The signatures window's way: it takes the place of its caller while it is
// in front and gives it back on closing.
class FereastraInLoc : public Fereastra {
public:
    FereastraInLoc(const QString& name, TForm* apelant) : Fereastra(name), apelant_(apelant) {}
    void FormShow() override
    {
        Fereastra::FormShow();
        apelantVizibil_ = apelant_->isVisible();
        apelant_->hide();
    }
    void FormClose(TCloseAction& a) override
    {
        Fereastra::FormClose(a);
        if (apelantVizibil_)
            apelant_->show();
    }

private:
    TForm* apelant_;
    bool apelantVizibil_ = false;
};

void iesi(TForm& f, Iesire iesire)
{
    switch (iesire) {
    case Iesire::ButonInchidere: f.close(); break;
    case Iesire::Escape: {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &e);
        break;
    }
    case Iesire::Ok: f.SetModalResult(mrOk); break;
    case Iesire::Close: f.Close(); break;
    case Iesire::RezultatModal: f.SetModalResult(mrYes); break;
    case Iesire::Reject: f.reject(); break;
    case Iesire::Accept: f.accept(); break;
    }
}

}  // namespace formular_modal

using namespace formular_modal;

TEST(FormularModal, EveryWayOutOfANestedWindowGivesTheCallerBackThroughTheSeam)
{
    for (const Caz& c : kCazuri) {
        SCOPED_TRACE(c.nume);
        Fereastra exterior(QStringLiteral("exterior"));
        Fereastra interior(QStringLiteral("interior"));
        int rezultatInterior = -1;
        ModalHookScope hook([&](TForm& f) {
            if (&f == &interior) {
                iesi(interior, c.iesire);
                return;
            }
            rezultatInterior = interior.ShowModal();
            // Still the caller's modal show, in front, waiting for its own end.
            EXPECT_TRUE(exterior.Showing());
            EXPECT_EQ(exterior.ModalResult(), mrNone);
            EXPECT_TRUE(exterior.Active());
            exterior.SetModalResult(mrOk);
        });
        EXPECT_EQ(exterior.ShowModal(), mrOk);
        EXPECT_EQ(rezultatInterior, c.rezultat);
        EXPECT_EQ(hook.Shown(), (QStringList{"exterior", "interior"}));
        EXPECT_EQ(interior.aratari, 1);
        EXPECT_EQ(interior.inchideri, 1);
        EXPECT_EQ(exterior.inchideri, 1);
        EXPECT_FALSE(exterior.Showing());
    }
}

// A window that says nothing of Escape closes on it, as Cancel, wherever the
// focus is (a field, a list, a button), its modal loop ended; one that keeps
// the key for itself (a work that must end first) stays in front.
TEST(FormularModal, EscapeClosesAWindowThatSaysNothingUnlessItKeepsTheKey)
{
    for (const bool pastreaza : {false, true}) {
        SCOPED_TRACE(pastreaza ? "keeps Escape" : "says nothing");
        TForm f(nullptr, QStringLiteral("tacuta"));
        f.EscapeCloses = !pastreaza;
        f.resize(300, 200);
        auto* l = new QVBoxLayout(&f);
        auto* camp = new QLineEdit(&f);
        auto* lista = new QListWidget(&f);
        lista->addItems({QStringLiteral("unu"), QStringLiteral("doi")});
        auto* buton = new QPushButton(QStringLiteral("Tipareste"), &f);
        for (QWidget* w : std::initializer_list<QWidget*>{camp, lista, buton})
            l->addWidget(w);
        for (QWidget* control : std::initializer_list<QWidget*>{camp, lista, buton}) {
            SCOPED_TRACE(control->metaObject()->className());
            bool inchisa = false;
            WhenInFront(&f, [&] {
                Focus(control);
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(Focused(), &esc);
                inchisa = !f.isVisible() && !f.Showing();
                if (!inchisa)
                    f.SetModalResult(mrOk);
            });
            const int rezultat = f.ShowModal();
            EXPECT_EQ(inchisa, !pastreaza);
            EXPECT_EQ(rezultat, pastreaza ? mrOk : mrCancel);
            EXPECT_FALSE(f.isVisible());
        }
    }
}

// The same with the event loops running: the inner window hides its caller
// while it is in front (as the signatures window hides the parameters
// window); closed any way, the caller comes back modal, in front, its loop
// still running, and its OK ends it. The main window behind takes the keys
// again afterwards.
TEST(FormularModal, EveryWayOutOfANestedWindowGivesTheCallerBackInRealLoops)
{
    ActiveWindow principala;
    principala.Show();
    for (const Caz& c : kCazuri) {
        SCOPED_TRACE(c.nume);
        Fereastra exterior(QStringLiteral("exterior"));
        FereastraInLoc interior(QStringLiteral("interior"), &exterior);
        bool exteriorIesit = false, exteriorAscuns = false, inapoiModal = false, inapoiActiv = false,
             inapoiInBucla = false;
        int rezultatInterior = -1;
        WhenInFront(&exterior, [&] {
            WhenInFront(&interior, [&] {
                exteriorAscuns = !exterior.isVisible();
                iesi(interior, c.iesire);
            });
            rezultatInterior = interior.ShowModal();
            WhenInFront(&exterior, [&] {
                inapoiInBucla = !exteriorIesit;
                inapoiModal = QApplication::activeModalWidget() == &exterior;
                // The activation comes through the event loop.
                inapoiActiv = WaitUntil([&] { return exterior.isActiveWindow(); });
                exterior.SetModalResult(mrOk);
            });
        });
        const int rezultat = exterior.ShowModal();
        exteriorIesit = true;
        WaitUntil([&] { return principala.form.isActiveWindow() && !QApplication::activeModalWidget(); });
        EXPECT_EQ(rezultat, mrOk);
        EXPECT_EQ(rezultatInterior, c.rezultat);
        EXPECT_TRUE(exteriorAscuns);
        EXPECT_TRUE(inapoiInBucla);
        EXPECT_TRUE(inapoiModal);
        EXPECT_TRUE(inapoiActiv);
        EXPECT_EQ(exterior.aratari, 1);
        EXPECT_EQ(exterior.inchideri, 1);
        EXPECT_FALSE(exterior.isVisible());
        EXPECT_FALSE(interior.isVisible());
        // Nothing modal is left: the main window is not deaf.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(principala.form.isActiveWindow());
    }
}

TEST(FormularModal, AWindowClosedFromItsOwnShowHandlersNeedsNoLoop)
{
    class SeInchide : public TForm {
    public:
        SeInchide() : TForm(nullptr, QStringLiteral("seInchide")) {}
        void FormShow() override { SetModalResult(mrAbort); }
    } f;
    EXPECT_EQ(f.ShowModal(), mrAbort);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Asked to show again while it is showing (an event of its own reaching it
// from inside the show), the window says no at once; its own show goes on
// and ends as it would have.
TEST(FormularModal, AWindowAlreadyShowingModallyIsNotShownAgain)
{
    class Reintra : public TForm {
    public:
        Reintra() : TForm(nullptr, QStringLiteral("reintra")) {}
        int interior = mrNone;
        void FormShow() override
        {
            interior = ShowModal();
            SetModalResult(mrOk);
        }
    } f;
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.interior, mrCancel);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Mesaje, TheStandardButtonsSpeakRomanianAndTheKeysComeBack)
{
    InstallRomanianQtTexts();
    ActiveWindow fereastra;
    auto* camp = new QLineEdit(&fereastra.form);
    auto* alt = new QLineEdit(&fereastra.form);
    alt->move(0, 40);
    fereastra.Show();
    Focus(alt);
    QStringList butoane;
    QString titlu;
    RaspunsCutii raspuns([&](QMessageBox* box) {
        titlu = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            butoane << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("&Nu"))
                b->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Continuati?"), mtConfirmation, mbYesNo), mrNo);
    raspuns.Opreste();
    butoane.sort();
    EXPECT_EQ(butoane, (QStringList{"&Da", "&Nu"}));
    EXPECT_EQ(titlu, QStringLiteral("Confirmare"));
    WaitUntil([&] { return fereastra.form.isActiveWindow() && Focused() == alt; });
    EXPECT_TRUE(fereastra.form.isActiveWindow());
    EXPECT_EQ(Focused(), alt);
    (void)camp;
}

// A box without a caption of its own carries the title of the window in
// front; a question that names its buttons gets buttons of those names.
TEST(Mesaje, TitledByTheWindowAndButtonsNamedAsTheQuestionSays)
{
    InstallRomanianQtTexts();
    ActiveWindow fereastra;
    fereastra.form.SetCaption(QStringLiteral("Operatii speciale"));
    fereastra.Show();
    QStringList titluri, butoane;
    RaspunsCutii raspuns([&](QMessageBox* box) {
        titluri << box->windowTitle();
        QAbstractButton* nu = box->buttons().size() == 1 ? box->buttons().front() : nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttons().size() > 1)
                butoane << b->text();
            if (b->text() == QStringLiteral("&NO"))
                nu = b;
        }
        if (nu)
            nu->click();
        else
            box->reject();
    });
    ShowMessage(QStringLiteral("Gata."));
    EXPECT_EQ(MessageDlg(QStringLiteral("Apasati NO pentru a continua!!!"), mtConfirmation, mbYesNo,
                         QMap<int, QString>{{mbYes, QStringLiteral("&YES")}, {mbNo, QStringLiteral("&NO")}}),
              mrNo);
    raspuns.Opreste();
    EXPECT_EQ(titluri, (QStringList{"Operatii speciale", "Confirmare"}));
    butoane.sort();
    EXPECT_EQ(butoane, (QStringList{"&NO", "&YES"}));
    // A script logs the same caption.
    fereastra.Show();
    MessageScript script;
    ShowMessage(QStringLiteral("Gata."));
    EXPECT_EQ(script.Log()[0].caption, QStringLiteral("Operatii speciale"));
}

// A box over a window that stays on top (a wait, which steps aside for it)
// speaks for the program, not for the wait: neither its title nor the
// window it stands over is the wait's.
TEST(Mesaje, ABoxOverAWaitIsNeitherTitledByItNorItsChild)
{
    InstallRomanianQtTexts();
    TForm asteptare(nullptr, QStringLiteral("fAsteptare"));
    asteptare.setWindowFlag(Qt::WindowStaysOnTopHint);
    asteptare.SetCaption(QStringLiteral("Asteptare"));
    asteptare.resize(300, 100);
    ASSERT_NO_FATAL_FAILURE(ShowActive(&asteptare));
    ASSERT_EQ(TForm::ActiveForm(), &asteptare);
    QStringList titluri;
    QList<QWidget*> parinti;
    RaspunsCutii raspuns([&](QMessageBox* box) {
        titluri << box->windowTitle();
        parinti << box->parentWidget();
        box->buttons().front()->click();
    });
    ShowMessage(QStringLiteral("Operatia s-a incheiat."));
    raspuns.Opreste();
    const QString program = Application ? Application->Title : QString();
    EXPECT_EQ(titluri, QStringList{program});
    EXPECT_EQ(parinti, QList<QWidget*>{nullptr});
    asteptare.hide();
}

namespace cutie_lunga {

// A paragraph of a message as its box must show it: its head and its
// parts, the first of them and then the count of the others ("si inca N"),
// or, for a paragraph of text (`numar` false), its first words and " ...".
struct Paragraf {
    QString cap;
    QStringList parti;
    QString separator;
    bool peLinii = false;
    bool numar = true;
    int inPlus = 0;  // what its own last line ("... si inca 30") counts
};

// How many parts of `p` the box's lines show: its head, its first parts
// and the count of the others (or " ..."); 0 when they do not show it so.
// The fewest a paragraph shows goes into `minim`.
int Aratate(const Paragraf& p, const QStringList& linii, int& minim)
{
    const int n = int(p.parti.size());
    for (int k = n - 1; k >= 1; --k) {
        const QString rest = p.numar ? QStringLiteral("si inca %1").arg(n - k + p.inPlus) : QStringLiteral("...");
        const bool da = p.peLinii ? [&] {
            const qsizetype i = linii.indexOf(p.cap);
            return i >= 0 && linii.mid(i + 1, k + 1) == p.parti.mid(0, k) + QStringList{rest};
        }()
                                  : linii.contains(p.cap + p.parti.mid(0, k).join(p.separator) + u' ' + rest);
        if (da) {
            minim = std::min(minim, k);
            return k;
        }
    }
    return 0;
}

}  // namespace cutie_lunga

// A message too long for its box (the names a declaration left out, the
// employees a run skipped) keeps its button on the screen and tells every
// finding in it: the head of each paragraph, a long list its first names
// and the count of the others, a long text its start; a finding after a
// long list is seen whole. The whole text is under "Detalii...".
TEST(Mesaje, ALongMessageShowsEveryFindingsHeadAndKeepsItsButtonOnTheScreen)
{
    using cutie_lunga::Paragraf;
    InstallRomanianQtTexts();
    ActiveWindow fereastra;
    fereastra.Show();
    QStringList coasigurati, salariati, cuvinte, randuri;
    for (int i = 0; i < 150; ++i)
        coasigurati << QStringLiteral("ALBU ANA, coasiguratul ALBU COPIL%1").arg(i);
    for (int i = 0; i < 200; ++i)
        salariati << QStringLiteral("POPESCU ION %1").arg(i);
    for (int i = 0; i < 400; ++i)
        cuvinte << QStringLiteral("eroare%1").arg(i);
    for (int i = 0; i < 100; ++i)
        randuri << QStringLiteral("Randul %1 al raportului.").arg(i);
    const Paragraf lista{QStringLiteral("Coasigurati nedeclarati in anexa 3B (1b): "), coasigurati, QStringLiteral("; ")};
    const Paragraf peLinii{QStringLiteral("Persoanele fara ore pe zi nu au fost recalculate:"), salariati, {}, true};
    const Paragraf text{{}, cuvinte, QStringLiteral(" "), false, false};
    // A list its caller cut already: the box's count takes in its own.
    const Paragraf numarata{QStringLiteral("Urmatorii salariati nu vor fi preluati:"), salariati.mid(0, 20), {}, true,
                            true, 30};
    const QString social =
        QStringLiteral("Beneficiari de ajutor social fara casa de asigurari de sanatate (nu sunt declarati): TOMA GIL");
    struct Caz {
        const char* ce;
        QString text;
        std::vector<Paragraf> paragrafe;  // shortened
        QStringList intregi;  // lines seen whole
    } cazuri[] = {
        {"a long list", lista.cap + coasigurati.join(lista.separator), {lista}, {}},
        {"a finding after a long list", lista.cap + coasigurati.join(lista.separator) + u'\n' + social, {lista}, {social}},
        {"a list a name a line, then the question",
         peLinii.cap + u'\n' + salariati.join(u'\n') + QStringLiteral("\nContinuati?"),
         {peLinii},
         {QStringLiteral("Continuati?")}},
        {"two lists and a line",
         social + u'\n' + lista.cap + coasigurati.join(lista.separator) + u'\n' + peLinii.cap + u'\n' +
             salariati.join(u'\n') + QStringLiteral("\n\nGata."),
         {lista, peLinii},
         {social, QStringLiteral("Gata.")}},
        {"a long text", cuvinte.join(u' ') + QStringLiteral("\nGata."), {text}, {QStringLiteral("Gata.")}},
        {"a list that counts its rest",
         numarata.cap + u'\n' + numarata.parti.join(u'\n') +
             QStringLiteral("\n... si inca 30 salariati.\nContinuati preluarea?"),
         {numarata},
         {QStringLiteral("Continuati preluarea?")}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        QString inCutie, detalii;
        QRect cadru, ecran;
        RaspunsCutii raspuns([&](QMessageBox* box) {
            inCutie = box->text();
            detalii = box->detailedText();
            cadru = box->frameGeometry();
            ecran = box->screen()->availableGeometry();
            box->buttons().front()->click();
        });
        ShowMessage(c.text);
        raspuns.Opreste();
        EXPECT_EQ(detalii, c.text);
        // On this screen, and on the clerks' smallest (768 pixels high).
        EXPECT_TRUE(ecran.contains(cadru)) << cadru.height() << " of " << ecran.height();
        EXPECT_LT(cadru.height(), 768);
        EXPECT_EQ(inCutie, TextInCutie(c.text));
        const QStringList linii = inCutie.split(u'\n');
        int minim = 1000;
        for (const Paragraf& p : c.paragrafe)
            EXPECT_GT(cutie_lunga::Aratate(p, linii, minim), 0) << p.cap.toStdString() << "\n" << inCutie.toStdString();
        // Each list its share of the box, not a name or two.
        EXPECT_GE(minim, 4) << inCutie.toStdString();
        for (const QString& l : c.intregi)
            EXPECT_TRUE(linii.contains(l)) << l.toStdString() << "\n" << inCutie.toStdString();
    }
    // More paragraphs than the box has lines: the first, then their count.
    QString inCutie;
    RaspunsCutii multe([&](QMessageBox* box) {
        inCutie = box->text();
        box->buttons().front()->click();
    });
    ShowMessage(randuri.join(u'\n'));
    multe.Opreste();
    const QStringList linii = inCutie.split(u'\n');
    ASSERT_GE(linii.size(), 2);
    EXPECT_EQ(linii.mid(0, linii.size() - 1), randuri.mid(0, linii.size() - 1));
    EXPECT_EQ(linii.back(), QStringLiteral("si inca %1 randuri").arg(randuri.size() - linii.size() + 1));
    // A short one stands whole, with no details.
    QString detalii;
    RaspunsCutii scurt([&](QMessageBox* box) {
        inCutie = box->text();
        detalii = box->detailedText();
        box->buttons().front()->click();
    });
    ShowMessage(QStringLiteral("Gata."));
    scurt.Opreste();
    EXPECT_EQ(inCutie, QStringLiteral("Gata."));
    EXPECT_EQ(detalii, QString());
}

TEST(Mesaje, TheFileDialogSpeaksRomanian)
{
    InstallRomanianQtTexts();
    QFileDialog d(nullptr, QString(), QString(), QString());
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    const auto eticheta = [&](const char* nume) {
        auto* l = d.findChild<QLabel*>(QString::fromLatin1(nume));
        return l ? l->text() : QStringLiteral("<lipsa>");
    };
    EXPECT_EQ(eticheta("lookInLabel"), QStringLiteral("Cauta in:"));
    EXPECT_EQ(eticheta("fileNameLabel"), QStringLiteral("&Nume fisier:"));
    EXPECT_EQ(eticheta("fileTypeLabel"), QStringLiteral("Fisiere de tipul:"));
    auto* butoane = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(butoane, nullptr);
    QStringList texte;
    for (QAbstractButton* b : butoane->buttons())
        texte << b->text();
    texte.sort();
    EXPECT_EQ(texte, (QStringList{"&Deschide", "Anulare"}));
}

// The open and save dialogs show every column whole: the date of an
// archive is never cut off. The rows come first and what they show (the
// size, the kind, the date) as Qt's reader of the folder brings it in, the
// columns sized after it: the test waits for them to settle, as the clerk
// does, and names those still cut off when the wait ends.
TEST(Mesaje, TheFileDialogShowsItsDateColumnWhole)
{
    QTemporaryDir dir;
    // An archive as the program writes one (bzip2), of a company with a long
    // name, some tens of kilobytes; and one the desktop names at length.
    testsupport::WriteFile(
        dir.filePath(QStringLiteral("salarizare-SOCIETATEA COMERCIALA CONSTRUCTII SI INSTALATII MONTAJ SRL-10-2012.kelbo")),
        QByteArray("BZh91AY&SY") + QByteArray(54321, '\x17'));
    testsupport::WriteFile(dir.filePath(QStringLiteral("copiata din alt program.kelbo")),
                           QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') +
                               "mimetypeapplication/vnd.oasis.opendocument.spreadsheet-template");
    // Qt keeps the columns of the last file dialog for the next (in the
    // settings of the test program's own home, never the account's): a
    // dialog over an empty folder (the first backup's) leaves them narrow.
    {
        QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
        ASSERT_TRUE(qt.fileName().startsWith(qEnvironmentVariable("KELBO_TEST_HOME") + u'/')) << qt.fileName().toStdString();
        QStandardItemModel coloane(0, 4);
        QHeaderView ingust(Qt::Horizontal);
        ingust.setModel(&coloane);
        for (int coloana = 1; coloana < 4; ++coloana)
            ingust.resizeSection(coloana, 30);
        qt.setValue(QStringLiteral("FileDialog/treeViewHeader"), ingust.saveState());
        qt.sync();
    }
    QStringList taiate;
    bool vazut = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testsupport::WaitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(lista, nullptr);
        // The size, the kind and the date of each row that are not whole
        // (with the margins the list draws its texts in) within the view.
        QHeaderView* cap = lista->header();
        const int margini = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
        const auto neintregi = [&] {
            QStringList l;
            const int randuri = lista->model() ? lista->model()->rowCount(lista->rootIndex()) : 0;
            if (randuri != 2 || cap->count() != 4)
                return QStringList{QStringLiteral("%1 randuri, %2 coloane").arg(randuri).arg(cap->count())};
            for (int coloana = 1; coloana < cap->count(); ++coloana)
                for (int rand = 0; rand < randuri; ++rand) {
                    const QString text = lista->model()->index(rand, coloana, lista->rootIndex()).data().toString();
                    const bool intreaga = !text.isEmpty() && !cap->isSectionHidden(coloana) &&
                                          cap->sectionSize(coloana) >= lista->fontMetrics().horizontalAdvance(text) + margini &&
                                          cap->sectionViewportPosition(coloana) + cap->sectionSize(coloana) <=
                                              lista->viewport()->width();
                    if (!intreaga)
                        l << QStringLiteral("%1 \"%2\": %3 px").arg(coloana).arg(text).arg(cap->sectionSize(coloana));
                }
            return l;
        };
        vazut = testsupport::WaitUntil([&] { return neintregi().isEmpty(); });
        taiate = neintregi();
        d->reject();
    });
    EXPECT_TRUE(AlegeFisier(nullptr, QStringLiteral("Restaurare baza de date"), dir.path(),
                            QStringLiteral("Arhiva Salarizare (*.kelbo)"), false)
                    .isEmpty());
    EXPECT_TRUE(vazut);
    EXPECT_EQ(taiate, QStringList());
}

// A click outside an open drop-down list closes it and reaches the button it
// was aimed at: the clerk's first "De acord" is not lost on the list.
TEST(FormularModal, AClickOutsideAnOpenListReachesWhatItWasAimedAt)
{
    uitest::ActiveWindow w;
    auto* lista = new QComboBox(&w.form);
    lista->addItems({QStringLiteral("Salariati"), QStringLiteral("Angajati pasivi")});
    lista->setGeometry(20, 20, 200, 24);
    auto* deAcord = new QPushButton(QStringLiteral("De acord"), &w.form);
    deAcord->setGeometry(20, 200, 120, 30);
    int apasari = 0;
    QObject::connect(deAcord, &QPushButton::clicked, [&] { ++apasari; });
    w.Show();
    for (int runda = 1; runda <= 2; ++runda) {
        lista->showPopup();
        QWidget* popup = lista->view()->window();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return popup->isVisible(); }));
        const QPoint unde = deAcord->mapToGlobal(deAcord->rect().center());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(unde));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return apasari == runda; })) << runda;
        EXPECT_FALSE(popup->isVisible());
    }
    // A click on the list's own box only closes the list.
    lista->showPopup();
    QWidget* popup = lista->view()->window();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return popup->isVisible(); }));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(lista->mapToGlobal(QPoint(5, 5))));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !popup->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(apasari, 2);
}

TEST(FormularModal, AWindowWhoseShowFailsIsLeftHiddenAndNotModal)
{
    class Esueaza : public TForm {
    public:
        Esueaza() : TForm(nullptr, QStringLiteral("esueaza")) {}
        void FormShow() override
        {
            if (++aratari == 1)
                throw Exception(QStringLiteral("tabela lipsa"));
        }
        int aratari = 0;
    } f;
    EXPECT_THROW(f.ShowModal(), Exception);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Showing());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Shown again, it runs its handlers again and closes as any other.
    WhenInFront(&f, [&] { f.SetModalResult(mrOk); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.aratari, 2);
}

// A close step that fails (a save the server refuses on the way out) is
// shown, and the window goes all the same: Escape never leaves the clerk in
// a window he cannot leave. Shown again, it closes as any other.
TEST(FormularModal, AWindowWhoseCloseStepFailsStillCloses)
{
    class Refuza : public TForm {
    public:
        Refuza() : TForm(nullptr, QStringLiteral("refuza")) { KeyPreview = true; }
        void FormKeyDown(int& key, int) override
        {
            if (key == Qt::Key_Escape)
                Close();
        }
        void FormClose(TCloseAction&) override
        {
            if (++inchideri == 1)
                throw Exception(QStringLiteral("Nu aveti drepturi"));
        }
        int inchideri = 0;
    } f;
    QStringList aratate;
    const auto afisare = Application->ExceptionDisplay;
    Application->ExceptionDisplay = [&aratate](const QString& m) { aratate << m; };
    for (int runda = 1; runda <= 2; ++runda) {
        SCOPED_TRACE(runda);
        WhenInFront(&f, [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&f, &esc);
        });
        EXPECT_EQ(f.ShowModal(), mrCancel);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Showing());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    Application->ExceptionDisplay = afisare;
    EXPECT_EQ(f.inchideri, 2);
    EXPECT_EQ(aratate, QStringList{QStringLiteral("Nu aveti drepturi")});
}

// The plain fields a window saves by a button of its own hold the clerk's
// typing as a record's fields do: a text typed or a box ticked in them is
// dropped by his Escape (the window's step back out of editing, or the
// window closing), by the close button or by the window's own "X" (pressed
// with the mouse or with its keys) only when he says so to a question
// standing on "Nu"; "Nu" leaves the window open with everything typed. His
// "Renunta", and a close the program makes, ask nothing; nor does a window
// whose fields hold nothing typed: a text the window wrote, typing in a
// field it does not save (a search), typing it saved.
TEST(FormularModal, PlainFieldsAWindowSavesAskBeforeTheirTypingIsDropped)
{
    const QString renuntati = QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?");
    const QString inchideti = QStringLiteral("Modificarile facute nu sunt salvate.\nInchideti fara salvare?");
    TForm f(nullptr, QStringLiteral("campuriSimple"));
    f.resize(320, 240);
    auto* l = new QVBoxLayout(&f);
    auto* iesire = new QPushButton(QStringLiteral("X"), &f);
    auto* suma = new QLineEdit(&f);
    auto* bifa = new QCheckBox(QStringLiteral("Virat"), &f);
    auto* cauta = new QLineEdit(&f);
    auto* renunta = new QPushButton(QStringLiteral("Renunta"), &f);
    for (QWidget* w : std::initializer_list<QWidget*>{iesire, suma, bifa, cauta, renunta}) {
        l->addWidget(w);
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setAutoDefault(false);
    }
    f.HoldsTyping({suma, bifa});
    f.WayOut(iesire);
    // What is stored, shown again by the window's step back.
    const auto inapoi = [&] {
        if (!f.DropTyping())
            return;
        suma->setText(QStringLiteral("100"));
        bifa->setChecked(false);
    };
    QObject::connect(iesire, &QPushButton::clicked, &f, [&] { f.Close(); });
    QObject::connect(renunta, &QPushButton::clicked, &f, inapoi);
    // Escape in the amount steps back out of it, as the windows' panels do.
    struct PasInapoi : QObject {
        std::function<void()> inapoi;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
                return false;
            inapoi();
            return true;
        }
    } pas;
    pas.inapoi = inapoi;
    suma->installEventFilter(&pas);
    const auto esc = [] { QTest::keyClick(Focused(), Qt::Key_Escape); };
    struct Iesire {
        const char* ce;
        std::function<void()> iese;
        QString intrebare;   // empty: nothing asked, the typing dropped
        bool inchide;        // the way out closes the window
    };
    const Iesire iesiri[] = {
        {"Escape in camp", [&] { Focus(suma); esc(); }, renuntati, false},
        {"Escape in fereastra", [&] { Focus(cauta); esc(); }, inchideti, true},
        {"butonul de inchidere", [&] { f.close(); }, inchideti, true},
        {"X cu mouse-ul", [&] { QTest::mouseClick(iesire, Qt::LeftButton); }, inchideti, true},
        {"X cu tasta", [&] { Focus(iesire); QTest::keyClick(iesire, Qt::Key_Space); }, inchideti, true},
        {"Renunta", [&] { QTest::mouseClick(renunta, Qt::LeftButton); }, QString(), false},
        {"inchisa de program", [&] { f.Close(); }, QString(), true},
    };
    struct Tastare {
        const char* ce;
        std::function<void()> tasteaza;
        bool tinuta;  // the window holds typing afterwards
    } tastari[] = {
        {"suma tastata", [&] { Focus(suma); suma->selectAll(); QTest::keyClicks(suma, QStringLiteral("250")); }, true},
        {"bifa", [&] { QTest::mouseClick(bifa, Qt::LeftButton, {}, QPoint(6, bifa->height() / 2)); }, true},
        {"scrisa de fereastra", [&] { suma->setText(QStringLiteral("300")); bifa->setChecked(true); }, false},
        {"cautare", [&] { Focus(cauta); QTest::keyClicks(cauta, QStringLiteral("POP")); }, false},
        {"salvata", [&] { Focus(suma); QTest::keyClicks(suma, QStringLiteral("7")); f.TypingSaved(); }, false},
    };
    for (const Tastare& t : tastari)
        for (const Iesire& i : iesiri)
            for (const int raspuns : {mrNo, mrYes}) {
                SCOPED_TRACE(std::string(t.ce) + " / " + i.ce + (raspuns == mrYes ? " / da" : " / nu"));
                ShowActive(&f);
                suma->setText(QStringLiteral("100"));
                bifa->setChecked(false);
                cauta->clear();
                t.tasteaza();
                const QString tastat = suma->text();
                const bool bifat = bifa->isChecked();
                EXPECT_EQ(f.TypingHeld(), t.tinuta);
                MessageScript mesaje;
                mesaje.Answer(raspuns);
                i.iese();
                if (!t.tinuta || i.intrebare.isEmpty()) {
                    EXPECT_EQ(mesaje.Texts(), QStringList());
                    EXPECT_EQ(f.isVisible(), !i.inchide);
                    EXPECT_FALSE(f.TypingHeld());
                    f.Close();
                    break;
                }
                ASSERT_EQ(mesaje.Log().size(), 1u);
                EXPECT_EQ(mesaje.Log().front().text, i.intrebare);
                EXPECT_EQ(mesaje.Log().front().defaultButton, int(mbNo));
                if (raspuns == mrNo) {
                    // Nothing lost: the window open, the typing as it was.
                    EXPECT_TRUE(f.isVisible());
                    EXPECT_EQ(suma->text(), tastat);
                    EXPECT_EQ(bifa->isChecked(), bifat);
                    EXPECT_TRUE(f.TypingHeld());
                } else {
                    EXPECT_EQ(f.isVisible(), !i.inchide);
                    if (!i.inchide) {
                        EXPECT_EQ(suma->text(), QStringLiteral("100"));
                        EXPECT_FALSE(f.TypingHeld());
                    }
                }
                f.Close();
            }
    EXPECT_EQ(f.WaysOut(), QList<QWidget*>{iesire});
    EXPECT_EQ(f.TypingFields(), (QList<QWidget*>{suma, bifa}));
}

namespace asezare {

// The window's place and frame once it is in front, then Esc.
struct Vazut {
    QRect fereastra, rama;
};

Vazut Deschide(formular_modal::Fereastra& f, const std::function<void()>& intre = {})
{
    Vazut v;
    WhenInFront(&f, [&] {
        EXPECT_TRUE(WaitUntil([&] { return f.isActiveWindow(); }));
        v = {f.geometry(), f.frameGeometry()};
        if (intre)
            intre();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
    });
    f.ShowModal();
    return v;
}

// What the window manager does when the clerk drags or resizes a window.
void CaUnFunctionar(formular_modal::Fereastra& f, const QRect& rama)
{
    f.windowHandle()->setFramePosition(rama.topLeft());
    const QMargins m = f.windowHandle()->frameMargins();
    f.windowHandle()->resize(rama.size().shrunkBy(m));
    ASSERT_TRUE(WaitUntil([&] { return f.frameGeometry() == rama; })) << "the window manager's move did not come";
}

}  // namespace asezare

// A window reopened again and again is where the clerk left it and as large
// as he made it; left partly below the screen, or made taller than it, it
// comes back inside the screen's free area, frame and all; placed by the
// program while hidden, it keeps that place.
TEST(AsezareFereastra, AReopenedWindowIsWhereAndAsLargeAsItWasAndNeverBelowTheScreen)
{
    using namespace asezare;
    ActiveWindow principala;
    principala.Show();
    formular_modal::Fereastra f(QStringLiteral("asezata"));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    const Vazut primul = Deschide(f);
    EXPECT_TRUE(ecran.contains(primul.rama));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Deschide(f).fereastra, primul.fereastra) << i;

    const QRect lasata(ecran.left() + 40, ecran.top() + 60, 420, 260);
    Deschide(f, [&] { CaUnFunctionar(f, lasata); });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Deschide(f).rama, lasata) << i;

    // Partly below the screen.
    const QRect jos(ecran.left() + 40, ecran.bottom() - 100, 420, 260);
    Deschide(f, [&] { CaUnFunctionar(f, jos); });
    Vazut v = Deschide(f);
    EXPECT_EQ(v.rama.size(), jos.size());
    EXPECT_EQ(v.rama.left(), jos.left());
    EXPECT_EQ(v.rama.bottom(), ecran.bottom());
    EXPECT_EQ(Deschide(f).rama, v.rama);

    // Taller than the screen: as tall as its free area.
    Deschide(f, [&] { CaUnFunctionar(f, QRect(ecran.left() + 40, ecran.top(), 420, ecran.height() + 150)); });
    v = Deschide(f);
    EXPECT_EQ(v.rama.top(), ecran.top());
    EXPECT_EQ(v.rama.bottom(), ecran.bottom());
    EXPECT_EQ(v.rama.width(), 420);

    // Placed by the program while hidden.
    f.resize(300, 200);
    f.move(ecran.left() + 15, ecran.top() + 25);
    EXPECT_EQ(Deschide(f).rama.topLeft(), QPoint(ecran.left() + 15, ecran.top() + 25));
}
