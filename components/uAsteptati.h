#pragma once
// The please-wait window: shown without being modal around long work, then
// hidden. It needs nothing of the data modules.
#include "platform/ui/Form.h"

#include <QWidget>

class QLabel;
class QTimer;

// A small spinning arc in place of an animated picture; it turns only while
// it is on screen.
class TAnimatie : public QWidget {
    Q_OBJECT
public:
    explicit TAnimatie(QWidget* parent, const QString& name);
    bool Animeaza() const;
    int Unghi() const { return unghi_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTimer* timer_;
    int unghi_ = 0;
};

class TfAsteptati : public TForm {
    Q_OBJECT
public:
    explicit TfAsteptati(TComponent* owner = nullptr);
    ~TfAsteptati() override;

    QLabel* Label1;  // "Asteptati!"
    QLabel* Label2;  // "Se proceseaza datele ..."
    TAnimatie* jga1;
    // The second picture, hidden; the declaration writers show it instead
    // of jga1.
    TAnimatie* jga2;

    // Shows fAsteptati (creating it when missing), repaints it and lets the
    // pending messages run, so it is on screen before the long step.
    static void Arata();
    static void Ascunde();
};

extern TfAsteptati* fAsteptati;

// Shows the please-wait window for as long as it lives, whatever way the
// work ends.
class AsteptatiPeDurata {
public:
    AsteptatiPeDurata() { TfAsteptati::Arata(); }
    ~AsteptatiPeDurata() { TfAsteptati::Ascunde(); }
    AsteptatiPeDurata(const AsteptatiPeDurata&) = delete;
    AsteptatiPeDurata& operator=(const AsteptatiPeDurata&) = delete;
};
