#include "settings/uOperatiiBancaDate.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "settings/Alegere.h"
#include "settings/Majorare2010.h"
#include "settings/uActualizareOperatii.h"
#include "settings/uActualizarePuncteLucru.h"
#include "settings/uActualizareRetineri.h"
#include "settings/uActualizareSporuri.h"
#include "settings/uGrila.h"
#include "settings/uSelSectie.h"
#include "settings/uEditorCatalog.h"
#include "settings/uSelSporuri.h"
#include "shell/Ecrane.h"
#include "shell/FormeMici.h"
#include "shell/uAspect.h"
#include "shell/udm.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>

namespace {

struct DalaHub {
    const char* marca;
    const char* caption;
    int rand, coloana;
};
// The tiles in their rows and columns (three rows of four).
const DalaHub kDaleHub[13] = {
    {nullptr, nullptr, 0, 0},
    {"1", "State", 0, 0},
    {"2", "Salariati", 0, 1},
    {"3", "Sporuri", 0, 2},
    {"4", "Definire retineri / Drepturi nete", 1, 0},
    {"A", "Schema organizatorica", 2, 2},
    {"6", "Operatii acord", 1, 2},
    {"7", "Baze calcul sporuri", 2, 0},
    {"5", "Personal drepturi banesti", 1, 1},
    {"8", "Baza concedii medicale", 2, 3},
    {"9", "Baza concedii odihna", 2, 1},
    {"B", "Majorare L.285/2010", 1, 3},
    {"C", "Puncte de lucru", 0, 3},
};

// The tiles that a logged-in user with the salarizare right may not use.
bool refuzatDeDrepturi(int dala)
{
    switch (dala) {
    case 1: case 2: case 3: case 4: case 7: case 8:
        return dm->Logat && dm->DreptSalarizare;
    default:
        return false;
    }
}

void arataDacaExista(TForm* f)
{
    if (f)
        f->ShowModal();
}

// Shows a screen for the employees of the section chosen in the picker;
// the employees are unfiltered again whatever happens.
void arataPeSectie(TForm* ecran)
{
    if (!ecran || !fSelSectie)
        return;
    if (fSelSectie->ShowModal() != mrOk) {
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
        return;
    }
    const FiltruTemporar angajatiiSectiei(
        dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger()));
    arataDacaExista(ecran);
}

// The employee card lists the functions with their studies and grade for
// schools and health units, plain names otherwise; always plain names
// after it closes.
void arataFisaSalariatului()
{
    if (!fPersonal)
        return;
    auto* functia = dynamic_cast<TPelornAutoCompletitionEdit*>(
        fPersonal->FindComponent(QStringLiteral("PelornAutoCompletitionEdit1")));
    auto numeSimple = [functia] {
        if (!functia)
            return;
        functia->SetListSource(dm->sFunctii);
        functia->SetListField(QStringLiteral("denumire"));
    };
    struct Refacere {
        std::function<void()> f;
        ~Refacere() { f(); }
    } refacere{numeSimple};
    const int tip = TipSalarizare();
    if (functia && (tip == 1 || tip == 2)) {
        const QString p = dm->PrefixSchema;
        dm->qManevra2->Close();
        dm->qManevra2->SQL.SetText(
            QStringLiteral("select id, CAST((denumire||' '||studii||' '||transa) as varchar(100)) from (select fc.id,"
                           "fc.denumire, studii, tr.denumire as transa  from %1functii as fc join %1trepte_ierarhice as "
                           "tr on fc.id_treapta = tr.id) as foo order by varchar")
                .arg(p));
        dm->qManevra2->Open();
        functia->SetListSource(dm->sqManera2);
        functia->SetListField(QStringLiteral("varchar"));
    } else {
        numeSimple();
    }
    arataPeSectie(fPersonal);
}

}  // namespace

namespace {
// Tall enough for the key at the top and the centred caption to stand apart.
constexpr int kInaltimeDala = 64;
}  // namespace

TfOperatiiBancaDate::TfOperatiiBancaDate(TComponent* owner)
    : TForm(owner, QStringLiteral("fOperatiiBancaDate")), instanta_(fOperatiiBancaDate, this)
{
    SetCaption(QStringLiteral("Liste Aplicatie"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    resize(1000, 600);
    KeyPreview = true;
    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QString(), QKeySequence(Qt::Key_F11),
                               [this] { Action1Execute(); });
    for (int i = 1; i <= 12; ++i) {
        TQuenorButton* b = ButonDialog(this, QStringLiteral("QuenorButton%1").arg(i),
                                       QString::fromLatin1(kDaleHub[i].caption), 0, 0, latimeDala_);
        // One width for all the tiles, wide enough for the longest caption.
        latimeDala_ = qMax(latimeDala_, QFontMetrics(b->CaptionFont()).horizontalAdvance(b->Caption()) + 24);
        b->SetBorderSize(2);
        b->SetBorderColor(QColor(168, 183, 242));
        b->SetFirstCaption(QString::fromLatin1(kDaleHub[i].marca));
        b->SetFirstCaptionColor(Qt::white);
        b->SetActionList(ActionList1);
        b->OnClick = [this, i] { QuenorButtonClick(i); };
        QuenorButton[size_t(i)] = b;
    }
    for (int i = 1; i <= 12; ++i)
        QuenorButton[size_t(i)]->resize(latimeDala_, kInaltimeDala);
    // Wide enough for four tiles with room between them.
    setMinimumWidth(80 + 4 * latimeDala_ + 3 * 24);
    resize(std::max(width(), minimumWidth()), height());
    AsazaButoanele();
}

void TfOperatiiBancaDate::AsazaButoanele()
{
    // The outer columns and rows keep their distance to the edges, the
    // inner ones share the space between.
    const int w = width(), h = height(), d = latimeDala_;
    const int xs[4] = {40, 40 + (w - 80 - d) / 3, 40 + 2 * (w - 80 - d) / 3, w - 40 - d};
    const int ys[3] = {60, (h - kInaltimeDala) / 2, h - 60 - kInaltimeDala};
    for (int i = 1; i <= 12; ++i)
        QuenorButton[size_t(i)]->move(xs[kDaleHub[i].coloana], ys[kDaleHub[i].rand]);
}

void TfOperatiiBancaDate::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    AsazaButoanele();
    FormResize();
}

void TfOperatiiBancaDate::FormResize()
{
    if (!fundal_.load(dm->CaleFundal))
        fundal_.load(QStringLiteral("fundal.jpg"));
    update();
}

void TfOperatiiBancaDate::paintEvent(QPaintEvent* e)
{
    // The picture is the form's own background, so the tiles see it.
    TForm::paintEvent(e);
    if (!fundal_.isNull())
        QPainter(this).drawPixmap(rect(), fundal_);
}

void TfOperatiiBancaDate::mousePressEvent(QMouseEvent*) { Action1Execute(); }

void TfOperatiiBancaDate::FormActivate()
{
    ScrieBaner(Caption());
    const bool grila = TipSalarizare() == 3;
    QuenorButton[6]->SetCaption(grila ? QStringLiteral("Grila salarizare") : QStringLiteral("Operatii acord"));
    QuenorButton[5]->SetCaption(grila ? QStringLiteral("-") : QStringLiteral("Schema organizatorica"));
    QuenorButton[5]->setEnabled(!grila);
}

void TfOperatiiBancaDate::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
    ScrieBaner(Caption());
}

void TfOperatiiBancaDate::Action1Execute() { arataDacaExista(fMeniuPersonal); }

void TfOperatiiBancaDate::QuenorButtonClick(int i)
{
    if (refuzatDeDrepturi(i)) {
        ShowMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
    switch (i) {
    case 1: arataDacaExista(fActualizareSectii); break;
    case 2: arataFisaSalariatului(); break;
    case 3:
        arataDacaExista(fActualizareSporuri);
        dm->tSporuri->Close();
        dm->tSporuri->Open();
        break;
    case 4: arataDacaExista(fActualizareRetineriForm); break;
    case 5: arataDacaExista(fOrganizare); break;
    case 6:
        if (TipSalarizare() == 3)
            arataDacaExista(fGrila);
        else
            arataDacaExista(fActualizareOperatii);
        break;
    case 7:
        if (fSelSporuri && fSelSporuri->ShowModal() == mrOk)
            arataDacaExista(fBazeCalcul);
        break;
    case 8: arataPeSectie(fPersonalDrepturiBanesti); break;
    case 9: arataPeSectie(fBazaCm); break;
    case 10: arataPeSectie(fBazaCo); break;
    case 11: MajorareL285(); break;
    case 12: arataDacaExista(fActualizarePuncteLucru); break;
    default: break;
    }
}
