/*
 * Defines the window pointers and hooks through which the screens reach one another, and the
 * routines that open some of them over a filtered table. Apart from LansareLaIesire, which has a
 * working default, the pointers and hooks start null or empty, so whoever uses one must test it
 * first. The opening routines work on dm's shared tables, so dm must exist by then. Where a
 * section is chosen, a local object holds the filter and takes it off when the function is left,
 * early returns included.
 */
#include "shell/Ecrane.h"

#include "platform/ui/Dialogs.h"
#include "components/Alegere.h"
#include "platform/db/ZTable.h"
#include "shell/LunaDeLucru.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QProcess>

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
TForm* fAlteDrepturi = nullptr;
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
TForm* fPrime = nullptr;
TForm* fArataPersoana = nullptr;
TForm* fSchimbaSectia = nullptr;
TForm* fFisaSalariat = nullptr;
TForm* fModulStateFunctii = nullptr;
TForm* fAdeverinte = nullptr;
TForm* fActualizare_CentreCost = nullptr;
TForm* fRepartizare_CentruCost = nullptr;
TForm* fSarbatori = nullptr;
TForm* fIntegritate = nullptr;
LucrulNotelorContabile OperatiiNoteContabile;
EcraneSetari FerestreDeSetari;
TForm* fAvans = nullptr;
TForm* fLichidare = nullptr;
TForm* fEPersonal = nullptr;
TForm* fRaportari = nullptr;
TForm* fOperatiiBancaDate = nullptr;
TForm* fListe = nullptr;
TForm* fOperatiiSpeciale = nullptr;
TForm* fDescluna = nullptr;

VerificareActualizari* ActualizareLive = nullptr;

QString CheieActualizari() { return CitesteConfigurare(QStringLiteral("CheieActualizari"), QString()).trimmed(); }

std::function<bool(const QString&, const QStringList&)> LansareLaIesire = [](const QString& program,
                                                                             const QStringList& argumente) {
    // Each argument reaches the program as it is, so a path with blanks needs no quoting, and the
    // started process outlives this one.
    return QProcess::startDetached(program, argumente);
};
TForm* fModule = nullptr;
TForm* fModulSal13 = nullptr;
TForm* AlegereaPunctuluiDeLucru = nullptr;
TForm* fSectiiConventii = nullptr;
TForm* fSelSectiiConventii = nullptr;
TForm* fTicheteEcran = nullptr;
TForm* fModulAjutorSocial = nullptr;
TForm* SelectorRetineri = nullptr;
TForm* fSanatate = nullptr;
TForm* fFiseFiscale = nullptr;
TForm* fCumulFirme = nullptr;
TForm* fDirectoareCumul = nullptr;
AnexeDeclaratii TiparireAnexe;

EditoareCatalog AdaugaInCatalog;

QString AdaugaPrinEditor(const EditoareCatalog::Adaugare& editor, const QString& propus)
{
    // Calling an unset std::function would throw, hence the test.
    return editor ? editor(propus) : propus;
}

void ListaFunctiiFisei(int tipSalarizare, const std::function<void(TDataSource*, const QString&)>& alege)
{
    if (tipSalarizare != 1 && tipSalarizare != 2) {
        alege(dm->sFunctii, QStringLiteral("denumire"));
        return;
    }
    // qManevra2 is a shared work query: its previous rows are lost here, and the list shows these
    // only until someone else reuses it.
    TZQuery* q = dm->qManevra2;
    q->Close();
    // The composed column has no alias, so the server names it after the cast's type, "varchar".
    // The ORDER BY and the column name given to `alege` both rely on that and must change together
    // with it. The inner join lists only functions that have a grade.
    q->SQL.SetText(QStringLiteral("select id, CAST((denumire||' '||studii||' '||transa) as varchar(100)) from (select "
                                  "fc.id,fc.denumire, studii, tr.denumire as transa  from %1functii as fc join "
                                  "%1trepte_ierarhice as tr on fc.id_treapta = tr.id) as foo order by varchar")
                       .arg(dm->PrefixSchema));
    q->Open();
    alege(dm->sqManera2, QStringLiteral("varchar"));
}

FiltruPersonal::~FiltruPersonal()
{
    // This clears and does not restore: a filter that tPersonal had before the object was made is
    // gone as well.
    dm->tPersonal->SetFiltered(false);
    dm->tPersonal->SetFilter(QString());
}

void FiltruPersonal::PeSectia(int idsectie)
{
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '%1'").arg(idsectie));
    dm->tPersonal->SetFiltered(true);
}

bool ArataPeSectie(TForm* selectie, TForm* ecran, const std::function<void()>& pregateste)
{
    // Declared before the checks, so that every way out, the unavailable screen included, leaves
    // tPersonal unfiltered.
    FiltruPersonal filtru;
    if (!ecran) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return false;
    }
    if (!selectie || selectie->ShowModal() != mrOk)
        return false;
    // The choice is read from the current row of tSectii, so the picker must leave the table on
    // the chosen section.
    filtru.PeSectia(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger());
    if (pregateste)
        pregateste();
    ecran->ShowModal();
    RenuntaLaSalvarileRefuzate();
    return true;
}

TForm* fViramente = nullptr;
TForm* fDeclUnica = nullptr;
TForm* fCarduri = nullptr;
TForm* fCareLaBanca = nullptr;
TForm* fStimulente = nullptr;
TForm* fcumulsialtele = nullptr;
TForm* fAlteState = nullptr;
RaportStatDiferente* StatDiferente = nullptr;

void ArataFereastra(TForm* f)
{
    if (!f) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return;
    }
    f->ShowModal();
    RenuntaLaSalvarileRefuzate();
}

bool SectiiConventiiFolosite()
{
    TZTable* s = dm->tSectiiConventii;
    if (!s->Active())
        s->Open();
    // The order of the tests matters: an empty section table settles the answer alone, and the
    // flag is read only after LaParametriiLunii has succeeded.
    return !s->IsEmpty() && LaParametriiLunii() &&
           dm->tParametrii->FieldByName(QStringLiteral("folosescsectiiconventii")).AsBoolean();
}

void DeschideConventii(const std::function<void(int)>& aleasa)
{
    TZTable* dda = dm->tdda;
    // A missing fdda takes this branch too, where ArataFereastra tells the user that it is not
    // available.
    if (!fdda || !SectiiConventiiFolosite()) {
        dda->SetFilter(QString());
        dda->SetFiltered(false);
        ArataFereastra(fdda);
        return;
    }
    if (!fSelSectiiConventii) {
        // The null pointer is deliberate: it only brings up the message.
        ArataFereastra(nullptr);
        return;
    }
    // OK over an empty table counts as a cancel, since there is no row to take an id from.
    if (fSelSectiiConventii->ShowModal() != mrOk || dm->tSectiiConventii->IsEmpty())
        return;
    const int id = dm->tSectiiConventii->FieldByName(QStringLiteral("id")).AsInteger();
    // Lives to the end of the function, so the filter, "idsectie = 3" for section 3, already holds
    // while `aleasa` runs and stays on until the modal window has closed.
    FiltruTemporar filtru(dda, QStringLiteral("idsectie = %1").arg(id));
    if (aleasa)
        aleasa(id);
    // The agreements print only the chosen section's people.
    if (auto* conventii = Ofera<EcranConventii>(fdda))
        conventii->AlegeSectiaConventii(id);
    fdda->ShowModal();
}

SalvareAutomata* SalvareLaDeschidereLuna = nullptr;
