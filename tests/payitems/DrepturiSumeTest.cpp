// The 13th salary, the meal tickets and the social aid, pressed by a
// program connected as each kind's own role (not the server's superuser):
// their writes are the payroll work, the administrator's and the payroll
// clerk's. Those two reach the operation's first question or window; the
// others are told they have no rights and nothing is asked or written.
#include "AvansDb.h"

#include "payitems/AjutorSocial.h"
#include "payitems/Sal13.h"
#include "payitems/uTicheteEcran.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCerePerioada.h"
#include "tests/shell/TabelDrepturi.h"

using namespace tabel_drepturi;

class SumeRoluri : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        new TfCerePerioada(nullptr);
        CreeazaFerestreleSal13();
        CreeazaFerestreleTichete();
        CreeazaFerestreleAjutorSocial();
        ScrieConfigurare(QStringLiteral("Sal13"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fModulSal13, fSal13, fProcentAn, fCerePerioada, fTicheteEcran,
                                                     fTichete, fSerii, fModulAjutorSocial, fAjutorSocial, fStatSocial,
                                                     fCoasigurati_sociali})
            delete f;
        AvansDb::TearDown();
    }
};

TEST_F(SumeRoluri, EachKindOfLoginPressesThe13thSalaryTicketsAndSocialAidAsItsOwnRole)
{
    const QString salarizare = QStringLiteral(
        "select string_agg(idpers || ':' || coalesce(salbaza, 0) || '/' || coalesce(salariul13, 0) || '/' || "
        "coalesce(numartichete, 0), ' ' order by idpers, luna) from salarii0001.salarizare");
    const QString tichete = QStringLiteral("select count(*) from salarii0001.tichete");
    const QString ajutor = QStringLiteral(
        "select (select count(*) from salarii0001.ajutor_social) || '/' || (select count(*) from salarii0001.stat_social)");
    auto sal13 = [](int dala) { return [dala] { static_cast<TfModulSal13*>(fModulSal13)->QuenorButtonClick(dala); }; };
    auto tich = [](int dala) { return [dala] { static_cast<TfTicheteEcran*>(fTicheteEcran)->QuenorButtonClick(dala); }; };
    auto social = [](int dala) {
        return [dala] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(dala); };
    };
    const std::vector<ButonScris> butoane = {
        // Tile 7: the 13th salary's data screen, after the section's choice.
        {"salariul 13 modificare date", "A-S--", [&](MessageScript&) { sal13(7)(); }, salarizare},
        // Tile 2: both questions answered, the percent dialog reached.
        {"salariul 13 validare", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk).Answer(mrOk);
             sal13(2)();
         },
         salarizare},
        {"salariul 13 recalculare salarii baza", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrCancel);
             sal13(6)();
         },
         salarizare},
        {"serii tichete", "A-S--", [&](MessageScript&) { tich(1)(); }, tichete},
        {"generare serii tichete", "A-S--", [&](MessageScript&) { tich(4)(); }, tichete},
        {"anulare serii tichete", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrCancel);
             tich(6)();
         },
         tichete},
        {"beneficiari ajutor social", "A-S--", [&](MessageScript&) { social(1)(); }, ajutor},
        {"sume ajutor social", "A-S--", [&](MessageScript&) { social(2)(); }, ajutor},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
