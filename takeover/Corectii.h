#pragma once
// The takeover window's one-off corrections: the medical-leave bases after
// a takeover, the data check window, and the 2010 preparation of a budget
// unit's bonuses and base salaries.
class QWidget;

namespace takeover {

// "Verifica preluare CM": in every month of every leave-base row whose
// counted days exceed the working days the two are exchanged, and that
// month's base is capped at 7200.
void VerificaPreluareCm(QWidget* fereastra);
// "Corectare date": the data check and correction window, when it exists.
void CorectareDate(QWidget* fereastra);
// "Validare sporuri 2010" (only in 2010): the class-master bonus of January
// 2010 from December 2009, the "Compensatie" bonus, which bonuses enter the
// new base, then the server's bonus validation of the month.
void ValidareSporuri2010(QWidget* fereastra);
// "Validare Salbaza 2009": the month's rows take the person's December 2009
// base salary as their 2009 base.
void ValidareSalbaza2009(QWidget* fereastra);

// The base cap of the medical-leave check.
inline constexpr int kPlafonBazaCm = 7200;

}  // namespace takeover
