#pragma once
// The summary slip that goes with the year's fiscal sheets: the employer,
// the filed employees with the kind of their sheet, the rectification mark
// and the year's tax, the counts and taxes of the two kinds, the signatory
// and the contact person; and the small dialog that keeps the contact person
// in app.ini.
#include "platform/report/QuickRep.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLineEdit;
class TZQuery;

class TfPersoanaContact : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPersoanaContact(TComponent* owner = nullptr);
    QLineEdit* pers;
    void FormShow() override;
    // Enter saves and prints, Esc saves and prints nothing.
    void persKeyDown(int& key, int shift);

private:
    void Salveaza();
    Instanta<TfPersoanaContact> instanta_;
};
extern TfPersoanaContact* fPersoanaContact;

class TqrBorderouFiseFiscale : public TQuickRep {
public:
    TqrBorderouFiseFiscale();
    ~TqrBorderouFiseFiscale() override;
    TQRLabel *cui, *numefirma, *adresa, *pers, *telefon, *anul;
    TQRLabel *nr_are, *impozit_are, *nr_afara, *impozit_afara, *QRLabel27, *QRLabel28, *nume, *functia;
};
extern TqrBorderouFiseFiscale* qrBorderouFiseFiscale;

namespace fiscal {
// The address line of the slip: county and locality, then each part that is
// set with its abbreviation.
QString AdresaBorderou(const QString& judet, const QString& localitate, const QString& strada, const QString& nr,
                       const QString& bloc, const QString& scara, const QString& etaj, const QString& apartament,
                       const QString& codpostal, const QString& telefon, const QString& email);
// A whole number in groups of three digits separated by blanks ("5 054").
QString GrupeDeTrei(qint64 v);
// Fills the slip of `anul` (the list into `lista`) and its totals.
void PregatesteBorderoul(TqrBorderouFiseFiscale& r, TZQuery* lista, int anul);
}  // namespace fiscal
