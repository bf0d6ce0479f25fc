#pragma once
// The catalogue hub ("Operatii banca date" of the main window): tiles that
// open the catalogue editors, the employee screens that work one section
// at a time, the organisation structure and the salary raise of 2010.
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"
#include "settings/Instanta.h"

#include <QPixmap>
#include <array>

class TQuenorButton;

class TfOperatiiBancaDate : public TForm {
    Q_OBJECT
public:
    explicit TfOperatiiBancaDate(TComponent* owner = nullptr);

    std::array<TQuenorButton*, 13> QuenorButton{};  // 1..12
    TActionList* ActionList1;
    TAction* Action1;  // F11: the employee hub

    void FormActivate() override;
    void FormKeyDown(int& key, int shift) override;
    void FormResize();
    // QuenorButton1Click ... QuenorButton12Click.
    void QuenorButtonClick(int i);
    void Action1Execute();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void AsazaButoanele();
    QPixmap fundal_;
    int latimeDala_ = 209;
    // The main window knows the hub only as a form.
    Instanta<TForm> instanta_;
};
