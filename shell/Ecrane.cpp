#include "shell/Ecrane.h"

#include "shell/udm.h"

TForm* fPersonal = nullptr;
TForm* fPersonalDrepturiBanesti = nullptr;
TForm* fCV = nullptr;
TForm* fMeniuPersonal = nullptr;
TForm* fPersoanaRetineri = nullptr;
TForm* fPontajSalarizare = nullptr;
TForm* fConcediiMedicale = nullptr;
TForm* fAcord = nullptr;
TForm* fBazaCm = nullptr;
TForm* fBazaCo = nullptr;
TForm* fOreSporuri = nullptr;
TForm* fPontajPrezenta = nullptr;
TForm* fActualizareAvans = nullptr;
TForm* fTichete = nullptr;
TForm* fStatSocial = nullptr;
TForm* fAjutorSocial = nullptr;
TForm* fdda = nullptr;
TForm* fTransferPeCard = nullptr;
TForm* fd100 = nullptr;
TForm* fNote = nullptr;
TForm* fPersonalDecizii = nullptr;
TForm* fActe_aditionale = nullptr;
TForm* fModulPreluari = nullptr;
TForm* fActualizareSectii = nullptr;
TForm* fBazeCalcul = nullptr;
TForm* fOrganizare = nullptr;
TForm* fEsalonareCo = nullptr;
TForm* fSarbatori = nullptr;
TForm* fAvans = nullptr;
TForm* fLichidare = nullptr;
TForm* fEPersonal = nullptr;
TForm* fRaportari = nullptr;
TForm* fOperatiiBancaDate = nullptr;
TForm* fListe = nullptr;
TForm* fOperatiiSpeciale = nullptr;
TForm* fDescluna = nullptr;
TForm* fModule = nullptr;

EditoareCatalog AdaugaInCatalog;

QString AdaugaPrinEditor(const EditoareCatalog::Adaugare& editor, const QString& propus)
{
    return editor ? editor(propus) : propus;
}

int ArataPeSectie(TForm* alegere, TForm* ecran)
{
    if (!alegere || !ecran)
        return mrCancel;
    TZTable* personal = dm->tPersonal;
    struct FaraFiltru {
        TZTable* t;
        ~FaraFiltru()
        {
            t->SetFiltered(false);
            t->SetFilter(QString());
        }
    } faraFiltru{personal};
    const int rezultat = alegere->ShowModal();
    if (rezultat == mrOk) {
        personal->SetFilter(QStringLiteral("idsectie = '%1'").arg(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger()));
        personal->SetFiltered(true);
        ecran->ShowModal();
    }
    return rezultat;
}
