// The bonuses and premiums screens opened from the settlement menu on
// section 1, each in edit on BALAN with its amounts worked out: the bonus
// from a gross of 1000, the premium's gross found from a wanted net of 701.
#include "Captura.h"
#include "tests/payitems/PrimeStimulenteDb.h"

#include "components/uQuenorGrid.h"

class CapturaPrime : public PrimeStimulente {
protected:
    // Opens the screen of the settlement menu's tile `tasta` on BALAN, brings
    // it to its state with `pregateste` (Enter puts the row in edit) and saves its picture as <nume>.
    void Captureaza(const char* tasta, TForm* ecran, const QString& nume, const std::function<void()>& pregateste)
    {
        const QStringList aratate = DinLichidare(tasta, ecran, [&] {
            capturi::PeEcran(*ecran);
            dm->qSalarizare->Locate("idpers", {2});
            pregateste();
            capturi::Salveaza(ecran, nume);
            ecran->SetModalResult(mrCancel);
        });
        ASSERT_TRUE(aratate.contains(ecran->Name)) << nume.toStdString() << " never showed";
    }
};

TEST_F(CapturaPrime, TheBonuses)
{
    dm->StimulenteAvans = true;
    Captureaza("10", fStimulente, QStringLiteral("stimulente"), [] {
        TfStimulente* f = stimulente();
        Apasa(f->dbg, Qt::Key_Return);
        Scrie(f->DBEdit28, "1000");
        f->DBEdit28->OnExit();
    });
}

TEST_F(CapturaPrime, ThePremiums)
{
    dm->PrimeAvans = true;
    Captureaza("11", fPrime, QStringLiteral("prime"), [] {
        TfPrime* f = prime();
        Apasa(f->dbg, Qt::Key_Return);
        f->Edit1->setText(QStringLiteral("701"));
        f->CautaBrutDinNet();
        f->Edit1->setText(QStringLiteral("701"));
    });
}
