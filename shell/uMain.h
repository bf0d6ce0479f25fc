#pragma once
// The main window: the background picture, the nine tiles that open the
// hubs of the payroll, the bar with the company and the month, and the
// scrolling banner. Its first showing runs the start-up.
#include "platform/ui/LedMatrix.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

#include <QLabel>
#include <QPixmap>

class TfMain : public TFereastraDale, public EcranPrincipal {
    Q_OBJECT
public:
    explicit TfMain(TComponent* owner = nullptr);
    ~TfMain() override;

    TLedMatrix* matrix;
    QLabel* Panel1;  // the company; a double click changes it
    QLabel* Label1;  // the version
    QLabel* Panel2;  // the month
    TAction* Action2;  // "Cauta Salariat" (F11), the tiles' Action1
    TTimer* liveupdatetm;

    bool PornireEsuata = false;
    QString ProgramLaIesire;
    QString ParametriLaIesire;
    // ProgramLaIesire was downloaded: its signature is checked before it starts.
    bool ProgramDescarcat = false;

    // The start-up writes the banner.
    void FormActivate() override {}
    void FormKeyDown(int& key, int shift) override;
    void FormResize() override;
    // The windows made on first use are made first.
    void QuenorButtonClick(int i) override;
    void Action1Execute() override;
    void matrixClick();
    void liveupdatetmTimer();
    void Panel1DblClick();
    // Ends the program (start-up refused, Escape, the live update).
    void Inchide();

    void ArataFirmaSiLuna(const QString& firma, const QString& luna) override;
    // The company's name in the bar (its schema when it has none yet).
    void ArataFirma(const QString& firma);
    void InchideSiPorneste(const QString& program, const QString& parametri) override;
    void LasaLaIesire(const QString& program, const QString& parametri, bool descarcat) override;
    void InchideAplicatia() override { Inchide(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPixmap fundal_;
};

extern TfMain* fMain;
