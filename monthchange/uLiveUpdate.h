#pragma once
// The live update ("Live Update"): the background check that the main
// window starts once after start-up, on a worker thread; the window that
// shows the update's description and downloads it on "Descarca" while it
// shrinks to a strip in the main window's bottom-right corner; and the
// hand-over of the verified setup program, started when the program ends.
#include "monthchange/ProtocolActualizare.h"
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QPointer>
#include <atomic>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QThread;
class QWidget;

class TfLiveUpdate : public TDialogKelbo, public VerificareActualizari {
    Q_OBJECT
public:
    explicit TfLiveUpdate(TComponent* owner = nullptr);
    ~TfLiveUpdate() override;

    QWidget* pansus;
    QLabel* Descriere_label;
    QTextBrowser* desc;
    QGroupBox* actiune;
    QRadioButton* actiune0;  // "Opreste aplicatia imediat si instaleaza actualizarile"
    QRadioButton* actiune1;  // "Instaleaza actualizarile dupa ce parasesc aplicatia"
    QWidget* Panel2;
    QPushButton* SpeedButton1;  // "Descarca"
    QPushButton* SpeedButton2;  // "Renunta"
    QWidget* panjos;
    QLabel* desclb;
    QProgressBar* pb;

    // The description of the last check that found an update.
    QString TextDescriere;
    // The downloaded setup program.
    QString FisierSetup;
    int InaltimeMain = 0;
    int LatimeMain = 0;
    QPointer<TForm> FereastraMain;
    // The last check found an update.
    bool ActualizareDisponibila = false;

    // Where the server is (the settings'); tests point it elsewhere.
    std::function<monthchange::ServerActualizari()> AflaServer = &monthchange::ServerDinSetari;

    // The check on its worker thread (returns at once); its end runs
    // threaduFinishAll on the GUI thread.
    void PornesteVerificarea() override;
    bool VerificareInCurs() const { return worker_ != nullptr; }
    void threaduFinishAll();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;

private:
    monthchange::Identitate Cine() const;
    void ArataBanda();
    void Opreste();

    QThread* worker_ = nullptr;
    std::atomic<bool> oprire_{false};
    bool eroareTransmisie_ = false;
    bool descarca_ = false;
    Instanta<TForm> instanta_;
};

extern TForm* fLiveUpdate;
