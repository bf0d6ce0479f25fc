#pragma once
// The windows of other parts of the program that the data modules' events
// consult: an event acts for a window only while that window is the one in
// front. Each pointer is set by the window when it is created; while a
// window does not exist its pointer stays null and the event passes it by.
#include "platform/ui/Form.h"

extern TForm* fPersonal;
extern TForm* fPersonalDrepturiBanesti;
extern TForm* fCV;
extern TForm* fMeniuPersonal;
extern TForm* fPersoanaRetineri;
extern TForm* fPontajSalarizare;
extern TForm* fConcediiMedicale;
extern TForm* fAcord;
extern TForm* fBazaCm;
extern TForm* fBazaCo;
extern TForm* fOreSporuri;
extern TForm* fPontajPrezenta;
extern TForm* fActualizareAvans;
extern TForm* fTichete;
extern TForm* fStatSocial;
extern TForm* fAjutorSocial;
extern TForm* fdda;
extern TForm* fTransferPeCard;
extern TForm* fd100;
extern TForm* fNote;
extern TForm* fPersonalDecizii;
extern TForm* fActe_aditionale;
extern TForm* fModulPreluari;
extern TForm* fActualizareSectii;
extern TForm* fBazeCalcul;
extern TForm* fOrganizare;

// The hub windows the main window's tiles open.
extern TForm* fAvans;
extern TForm* fLichidare;
extern TForm* fEPersonal;
extern TForm* fRaportari;
extern TForm* fOperatiiBancaDate;
extern TForm* fListe;
extern TForm* fOperatiiSpeciale;
extern TForm* fDescluna;
extern TForm* fModule;

// True when the window exists and is the one in front.
inline bool EsteActiva(const TForm* f) { return f && f->Active(); }
