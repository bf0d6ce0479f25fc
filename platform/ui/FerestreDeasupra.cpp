#include "platform/ui/FerestreDeasupra.h"
#include "platform/ui/FereastraCutiei.h"

#include "platform/core/Application.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

bool ramaneDeasupra(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A window the clerk must answer now: shown modally, and not itself one
// that stays on top (the lock's wait window is modal, and a wait).
bool deRaspuns(const QWidget* w)
{
    return w->isWindow() && w->isVisible() && w->isModal() && !ramaneDeasupra(w);
}

class FerestreDeasupra : public QObject {
public:
    using QObject::QObject;

    QPointer<QWidget> ultimaActivata;

    void Mutata(const QWidget* fereastra)
    {
        if (muta_)
            return;
        std::erase_if(cedate_, [fereastra](const Cedata& c) { return c.fereastra == fereastra; });
    }

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override
    {
        // The window the clerk activated last, a box's window when none is
        // active (FereastraCutiei.h); a wait that stays on top is none.
        if (e->type() == QEvent::WindowActivate && obiect->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obiect);
            if (w->isWindow() && !ramaneDeasupra(w))
                ultimaActivata = w;
            return false;
        }
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || !obiect->isWidgetType() || muta_)
            return false;
        auto* w = static_cast<QWidget*>(obiect);
        if (!w->isWindow())
            return false;
        TApplication::Guard([&] {
            if (e->type() == QEvent::Show && deRaspuns(w))
                cedeaza(w);
            else if (e->type() == QEvent::Hide && !cedate_.empty())
                revino();
        });
        return false;
    }

private:
    // A window that stepped aside, and the modal windows already up then
    // (those it stood over, its work's own): it comes back when no other
    // modal window is up.
    struct Cedata {
        QPointer<QWidget> fereastra;
        std::vector<QPointer<QWidget>> sub;
    };

    // Shown or hidden here, its own code not told.
    void muta(QWidget* w, bool vizibila)
    {
        muta_ = true;
        struct Gata {
            bool& f;
            ~Gata() { f = false; }
        } gata{muta_};
        w->setVisible(vizibila);
    }

    void cedeaza(QWidget* intrebare)
    {
        const QWidgetList toate = QApplication::topLevelWidgets();
        std::vector<QPointer<QWidget>> sub;
        for (QWidget* w : toate)
            if (w != intrebare && deRaspuns(w))
                sub.emplace_back(w);
        for (QWidget* w : toate) {
            if (w == intrebare || !w->isVisible() || !ramaneDeasupra(w))
                continue;
            cedate_.push_back({w, sub});
            muta(w, false);
        }
    }

    void revino()
    {
        const QWidgetList toate = QApplication::topLevelWidgets();
        std::vector<QPointer<QWidget>> inapoi;
        for (auto it = cedate_.begin(); it != cedate_.end();) {
            const auto& sub = it->sub;
            const bool acoperita = std::any_of(toate.begin(), toate.end(), [&sub](QWidget* w) {
                return deRaspuns(w) && std::find(sub.begin(), sub.end(), w) == sub.end();
            });
            if (it->fereastra && acoperita) {
                ++it;
                continue;
            }
            if (it->fereastra)
                inapoi.push_back(it->fereastra);
            it = cedate_.erase(it);
        }
        for (const QPointer<QWidget>& w : inapoi)
            if (w)
                muta(w, true);
    }

    std::vector<Cedata> cedate_;
    bool muta_ = false;
};

QPointer<FerestreDeasupra> filtru;

}  // namespace

void FerestreDeasupraSubIntrebari()
{
    if (filtru || !qApp)
        return;
    filtru = new FerestreDeasupra(qApp);
    qApp->installEventFilter(filtru);
}

void FereastraDeasupraMutata(const QWidget* fereastra)
{
    if (filtru)
        filtru->Mutata(fereastra);
}

QWidget* FereastraCutiei()
{
    // A window a box can open over: shown, and not a wait on top.
    const auto pesteEa = [](const QWidget* w) { return w && w->isVisible() && !ramaneDeasupra(w); };
    if (QWidget* w = QApplication::activeWindow(); pesteEa(w))
        return w;
    if (QWidget* m = QApplication::activeModalWidget(); pesteEa(m))
        return m;
    return filtru && pesteEa(filtru->ultimaActivata) ? filtru->ultimaActivata.data() : nullptr;
}
