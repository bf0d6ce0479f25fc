#pragma once
// The people paid under civil-law and copyright agreements: their screen
// (persons, the month's days and amounts, the net-to-gross search, the
// statement and the payslips), the agreements' own sections with their
// editor and picker, and the two reports over calcul_stat_dda.
#include "payitems/quStatSume.h"
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "rules/NetBrut.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QuenorGrid;
class QWidget;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TPelornAutoCompletitionEdit;

namespace payitems {

// What the net of an agreement's gross depends on: the person's deduction,
// switches and tax, and the month's rates, average wage and year.
struct DateConventie {
    int deducere = 0;  // percent of the gross, lowering only the contribution base
    bool somaj = false, pensie = false, sanatate = false;
    int procentImpozit = 0;
    Currency procentSomaj, procentCas, procentCass;
    int64_t salMediu = 0;
    int anul = 0;
};

// The net of a gross G: the contributions on G less the deduction, capped at
// five average wages, each at least 1 leu on a base above 0 when its rate is
// above 0; the tax on G (from 2012, a 10 % tax on G less the
// contributions). The health ceiling is the statement's and not applied.
int64_t NetConventie(const DateConventie& d, int64_t G);
// The gross whose net is `net`: the search from twice the net, at most 5000
// candidates.
RezultatNetBrut BrutConventie(const DateConventie& d, int64_t net);

}  // namespace payitems

// The agreements' payment statement (a line a person, totals and
// signatures) and their payslips (a block a person, each signed).
class TqrFlut_dda : public TQuickRep {
public:
    TqrFlut_dda();
    TQRLabel *numefirma, *QRLabel2, *certifica, *S1, *S2, *S3;
};
extern TqrStatSume* qrStat_dda;
extern TqrFlut_dda* qrFlut_dda;

class Tfdda : public TDialogKelbo, public EcranConventii {
    Q_OBJECT
public:
    explicit Tfdda(TComponent* owner = nullptr);
    ~Tfdda() override;

    QWidget *Panel1, *Panel2, *Panel3, *Panel4;
    QuenorGrid* dbg;
    QPushButton *b1, *b2, *b3, *b4, *JvXPButton1, *JvXPButton2, *JvXPButton3;
    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit6, *DBEdit7;
    TDBComboBox *JvDBComboBox1, *JvDBComboBox2, *JvDBComboBox3;
    TDBCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3;
    QGroupBox *DBRadioGroup1, *DBRadioGroup2;
    TPelornAutoCompletitionEdit *PelornAutoCompletitionEdit1, *PelornAutoCompletitionEdit3;
    QPushButton *c1, *c2, *s1, *s2;
    TDBEdit *DBEdit4, *DBEdit5, *DBEdit8;
    QLabel *Label6, *Label7;
    QLineEdit* Edit1;

    bool CulegSumeNete = false;
    bool PersoanaNoua = false;
    // The agreement section its opener chose (the statement prints only it
    // while sections are in use).
    int IdSectieConventii = 0;
    void AlegeSectiaConventii(int id) override { IdSectieConventii = id; }

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void b1Click();  // "Adauga persoana (Ins)"
    void b2Click();  // "Modifica date persoana"
    void b3Click();  // "Sterge persoana (Del)"
    void b4Click();  // "Modifica zile si sume (Enter)"
    void c1Click();
    void c2Click();
    void s1Click();
    void s2Click();
    // The net-to-gross search of Edit1 (Enter).
    void CautaBrutul();
    // "&Listeaza stat" (true) or "&Listeaza fluturas".
    void Listeaza(bool stat);

private:
    void modRasfoire();
    void laRandulLunii();
    void citesteGrupuri();
    QButtonGroup *deducere_, *impozit_;
    Instanta<TForm> instanta_;
};

class TfSectiiConventii : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSectiiConventii(TComponent* owner = nullptr);
    QWidget *Panel1, *Panel2;
    QPushButton *b1, *b2, *b3, *b4, *b5;
    QuenorGrid* dbg_sectii_conventii;
    TDBEdit* DBEdit1;
    void ModEditare(bool editare);
    void FormShow() override;
    void b1Click();
    void b2Click();
    void b3Click();
    void b4Click();
    void b5Click();

private:
    Instanta<TForm> instanta_;
};

class TfSelSectiiConventii : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelSectiiConventii(TComponent* owner = nullptr);
    QuenorGrid* DBGrid1;
    void FormShow() override;

private:
    Instanta<TForm> instanta_;
};

