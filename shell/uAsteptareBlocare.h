#pragma once
// The window of a wait for another workstation: while a statement of the
// program waits for a lock another session holds, it says who holds it (as
// the server names him), how long the program has waited, and lets the
// clerk give the wait up (Escape, or its button). It keeps the keys and the
// mouse to itself while it shows: the windows under it are painted, not
// used.
#include "platform/ui/Form.h"

#include <memory>

class QLabel;
class QPushButton;
class TAnimatie;
class ActiveWindowKeeper;

class TfAsteptareBlocare : public TForm {
    Q_OBJECT
public:
    explicit TfAsteptareBlocare(TComponent* owner = nullptr);
    ~TfAsteptareBlocare() override;

    QLabel* Titlu;    // "Se asteapta alt calculator" (or the server)
    QLabel* Cine;     // who holds what the statement waits for
    QLabel* Timp;     // how long it has waited
    TAnimatie* Roata;
    QPushButton* Renunta;  // "Renunta la asteptare (ESC)"

    // Shown (or its text changed) for a wait begun `scursMs` ago, of at
    // most `maximMs` (0: unknown), for those `ocupanti` (one a line; empty:
    // the server could not say who).
    void Arata(const QString& ocupanti, qint64 scursMs, int maximMs);
    // Shown for a wait whose cause the program cannot ask the server (it
    // opens no session to ask through: `cauza`, the server's first line):
    // it may be a lock, or only a long statement.
    void ArataFaraIntrebare(const QString& cauza, qint64 scursMs);
    void ArataTimpul(qint64 scursMs);
    // Gone when the wait ends; the window that had the keys gets them back.
    void Ascunde();
    // The clerk gave the wait up.
    bool Renuntat() const { return renuntat_; }

    void FormKeyDown(int& key, int shift) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void Deschide(const QString& titlu, const QString& text, qint64 scursMs, int maximMs);

    bool renuntat_ = false;
    // Put in the middle of the screen by Deschide and not yet framed by the
    // window manager: once framed (its first move) it is put there again,
    // frame and all.
    bool centrata_ = false;
    int maximMs_ = 0;
    // Shown by Deschide and not yet hidden by Ascunde (the arrow cursor is
    // the program's meanwhile), whether on screen or stepped aside for a
    // question over it.
    bool cursor_ = false;
    bool asteptatiAscuns_ = false;
    std::unique_ptr<ActiveWindowKeeper> taste_;
};

// The one wait window while it shows (null otherwise).
extern TfAsteptareBlocare* fAsteptareBlocare;
