#pragma once
// "Fisa salariat": for an employee of dm's tPersonal (filtered by the
// opener to one section) the income sheet over a range of months, with or
// without its allowance and deduction lines, or the record sheet.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QuenorGrid;
class TqrFisaEvidenta;
class TqrFisaSalariat;

class TfFisaSalariat : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfFisaSalariat(TComponent* owner = nullptr);
    ~TfFisaSalariat() override;

    QuenorGrid* dbg;
    QWidget* panel;
    QComboBox *c1an, *c1luna, *c2an, *c2luna;
    QCheckBox* CuDefalcare;
    QPushButton* Afiseaza;
    QRadioButton *FisaVenituri, *FisaEvidenta;

    std::unique_ptr<TqrFisaSalariat> qrFisaSalariat;
    std::unique_ptr<TqrFisaEvidenta> qrFisaEvidenta;

    void ModEditare(bool editare);
    void FormShow() override;
    void dbgKeyDown(int& key, int shift);
    void ListaKeyDown(int& key, int shift);
    // Leaving the start year, the end year.
    void c1anExit();
    void c2anExit();
    void AfiseazaClick();

    // The number of a month's name ("Ianuarie" 1 ...), 0 for anything else.
    static int NumarLuna(const QString& nume);

private:
    void umpleLuni(QComboBox* lista, int dela, int panala);
    void umpleAni(QComboBox* lista, int dela, int panala);
    // The 12th of the month chosen in two lists; invalid when none is.
    static QDate ziua12(QComboBox* an, QComboBox* luna);
    void fisaVenituri();
    void fisaEvidenta();

    int anAngajare_ = 0, lunaAngajare_ = 0;
    Instanta<TForm> instanta_;
};
