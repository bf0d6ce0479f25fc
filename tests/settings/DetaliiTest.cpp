// Small things a clerk meets in the settings windows: the arrow keys in a
// radio group, the focus mark reached by Enter, the read-only rates that
// can be read, each bank beside its branch.
#include "SetariDb.h"

#include "components/ControaleSetari.h"
#include "platform/ui/DbControls.h"
#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "tests/platform_ui/UiTest.h"

#include <QRadioButton>
#include <cmath>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double Luminanta(const QColor& c)
{
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminanta(a), lb = Luminanta(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void Arata(QWidget* fereastra)
{
    uitest::ShowActive(fereastra);
}

}  // namespace

class Detalii : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestreleParametri();
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fTranseVechime, fZile, fAspectTematici, fConfigurari,
                                                      fTextStat, fParametrii, fSigla, fInstalareAplicatie})
            delete f;
        SetariDb::TearDown();
    }
};

// Down and Right choose the next button, Up and Left the one before, round
// the ends, the choice written at once; a disabled button is passed by.
TEST_F(Detalii, ArrowKeysChooseInARadioGroup)
{
    TfActualizareSporuri* e = fActualizareSporuri;
    e->navigator->ActualizeazaButoane();
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText("SPOR");
    Arata(e);
    TDBRadioGroup* rg = e->rg1;
    uitest::Focus(rg->Buton(0));
    const struct {
        int tasta;
        int ales;
    } pasi[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}};
    for (const auto& p : pasi) {
        uitest::Key(p.tasta);
        EXPECT_EQ(rg->ItemIndex(), p.ales);
        EXPECT_EQ(uitest::Focused(), rg->Buton(p.ales));
        EXPECT_EQ(dm->tSporuri->FieldByName("modcalcul").AsInteger(), p.ales);
    }
    rg->Buton(2)->setEnabled(false);
    uitest::Key(Qt::Key_Down);  // from 1, over the disabled 2, round to 0
    EXPECT_EQ(rg->ItemIndex(), 0);
    e->navigator->Renunta();
    e->hide();

    // A plain group of the settings window likewise.
    TfConfigurari* c = static_cast<TfConfigurari*>(fConfigurari);
    Arata(c);
    const auto grup = c->sortareSelectie;
    grup[0]->setChecked(true);
    uitest::Focus(grup[0]);
    uitest::Key(Qt::Key_Down);
    EXPECT_TRUE(grup[1]->isChecked());
    EXPECT_EQ(uitest::Focused(), grup[1]);
    uitest::Key(Qt::Key_Down);
    EXPECT_TRUE(grup[0]->isChecked());
    c->hide();
    dm->tParametrii->Cancel();
}

// Enter moves on as Tab does: the drop-down it reaches shows the focus mark,
// which it does not show when the focus came by a click.
TEST_F(Detalii, ADropDownReachedByEnterShowsTheFocusMark)
{
    TfParametrii* p = fParametrii;
    Arata(p);
    QWidget* caen = p->Control("caen");
    uitest::Focus(p->Control("zileavans"));
    p->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage faraSemn = caen->grab().toImage();
    uitest::Key(Qt::Key_Return);
    ASSERT_EQ(uitest::Focused(), caen);
    EXPECT_TRUE(p->testAttribute(Qt::WA_KeyboardFocusChange));
    caen->repaint();
    EXPECT_NE(caen->grab().toImage(), faraSemn);
    p->setAttribute(Qt::WA_KeyboardFocusChange, false);
    EXPECT_EQ(caen->grab().toImage(), faraSemn);  // the mark is what differed
    p->inchideClick();

    // In a catalogue editor too: the section's kind after its name.
    auto* s = static_cast<TfActualizareSectii*>(fActualizareSectii);
    s->navigator->ApasaButon(0);
    Arata(s);
    uitest::Focus(s->DBEdit1);
    s->setAttribute(Qt::WA_KeyboardFocusChange, false);
    uitest::Type("BIROU");
    uitest::Key(Qt::Key_Return);
    EXPECT_EQ(uitest::Focused(), s->JvDBComboBox1);
    EXPECT_TRUE(s->testAttribute(Qt::WA_KeyboardFocusChange));
    s->navigator->Renunta();
    s->hide();
}

// The statutory rates are read, not typed: shown greyed, yet dark enough on
// their grey to be read (at least the 4.5 : 1 of ordinary text).
TEST_F(Detalii, TheReadOnlyRatesCanBeRead)
{
    pg->exec("update salarii0001.parametri set salminim = 700, procentcasangajat = 10.5 where luna = 10");
    dm->tParametrii->Refresh();
    TfParametrii* p = fParametrii;
    Arata(p);
    int citite = 0;
    for (const char* coloana : {"salminim", "salmediu", "procentcasangajat", "procentcassangajat", "procentimpozit",
                                "deducerepersonala", "procentcci"}) {
        SCOPED_TRACE(coloana);
        auto* e = qobject_cast<TDBEdit*>(p->Control(QString::fromLatin1(coloana)));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->isEnabled());
        const QPalette& pal = e->palette();
        EXPECT_GE(Contrast(pal.color(QPalette::Disabled, QPalette::Text), pal.color(QPalette::Disabled, QPalette::Base)),
                  4.5);
        citite += e->text().isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(citite, 2);
    p->inchideClick();
}

// Each bank of the company data sits on one line with its branch and its
// account, in that order, and Enter walks them so.
TEST_F(Detalii, EachBankIsOnOneLineWithItsBranch)
{
    TfInstalareAplicatie* f = fInstalareAplicatie;
    Arata(f);
    for (const char* n : {"1", "2", "3"}) {
        SCOPED_TRACE(n);
        QWidget* banca = f->Control(QStringLiteral("b") + QLatin1String(n));
        QWidget* filiala = f->Control(QStringLiteral("f") + QLatin1String(n));
        QWidget* cont = f->Control(QStringLiteral("c") + QLatin1String(n));
        const int y = banca->mapTo(f, QPoint()).y();
        EXPECT_EQ(filiala->mapTo(f, QPoint()).y(), y);
        EXPECT_EQ(cont->mapTo(f, QPoint()).y(), y);
        EXPECT_LT(banca->mapTo(f, QPoint()).x(), filiala->mapTo(f, QPoint()).x());
        EXPECT_LT(filiala->mapTo(f, QPoint()).x(), cont->mapTo(f, QPoint()).x());
        uitest::Focus(banca);
        uitest::Key(Qt::Key_Return);
        EXPECT_EQ(uitest::Focused(), filiala);
        uitest::Key(Qt::Key_Return);
        EXPECT_EQ(uitest::Focused(), cont);
    }
    EXPECT_NE(f->Control("b1")->mapTo(f, QPoint()).y(), f->Control("b2")->mapTo(f, QPoint()).y());
    f->hide();
    dm->tMonitor->Cancel();
    dm->tParametrii->Cancel();
}
