#include "shell/Drepturi.h"

#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

namespace {

// The kinds of work, each with who does it; "Vizitator" takes every write
// away, whatever else is ticked.
bool lucreaza(const DrepturiLogin& d) { return !d.guest; }
bool personal(const DrepturiLogin& d) { return lucreaza(d) && (d.administrare || d.personal); }
bool salarizare(const DrepturiLogin& d) { return lucreaza(d) && (d.administrare || d.salarizare); }
bool administrator(const DrepturiLogin& d) { return lucreaza(d) && d.administrare; }

}  // namespace

bool Permis(const DrepturiLogin& d, Operatie op)
{
    if (!d.logat)
        return true;
    switch (op) {
    // The hubs, as they have always been guarded: the advance and the
    // lists for whoever reads the payroll, the settlement and the
    // declarations kept from the personnel clerk, the personnel records
    // from the payroll clerk.
    case Operatie::MeniuAvans:
    case Operatie::MeniuListe: return d.administrare || d.salarizare || d.guest;
    case Operatie::MeniuLichidare:
    case Operatie::MeniuRaportari: return !d.personal;
    case Operatie::MeniuPersonal:
    case Operatie::CataloagePersonal: return !d.salarizare;

    case Operatie::Angajare:
    case Operatie::DatePersonal: return personal(d);
    case Operatie::Cataloage: return personal(d) || salarizare(d);

    case Operatie::Pontaj:
    case Operatie::CalculSalarii:
    case Operatie::Prime:
    case Operatie::Avans:
    case Operatie::Declaratii:
    case Operatie::FisiereBanca:
    case Operatie::Import: return salarizare(d);

    case Operatie::DeschidereLuna:
    case Operatie::Restaurare:
    case Operatie::Vechime:
    case Operatie::Indexare:
    case Operatie::Preluare:
    case Operatie::CorectareDate:
    case Operatie::DateFirma:
    case Operatie::ListeNationale:
    case Operatie::ActualizareFirma:
    case Operatie::FirmaNoua:
    case Operatie::StergereFirma:
    case Operatie::Utilizatori: return administrator(d);

    case Operatie::Salvare: return true;
    }
    return false;
}

DrepturiLogin DrepturiCurente()
{
    if (!dm)
        return {};
    return {dm->Logat, dm->DreptAdministrare, dm->DreptSalarizare, dm->DreptPersonal, dm->DreptGuest};
}

bool Permis(Operatie op) { return Permis(DrepturiCurente(), op); }

bool VerificaDrept(Operatie op)
{
    if (Permis(op))
        return true;
    ShowMessage(QString::fromLatin1(kFaraDrepturi));
    return false;
}
