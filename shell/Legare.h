#pragma once
// Binding the data modules to a company: every table name, query text and
// update text is written with ":schema.", ":anul_curent" and ":luna_curenta";
// binding replaces them with the chosen company's schema, year and month and
// opens the datasets that are meant to be open. The unbound texts are kept,
// so that a later choice binds again from them.
#include "platform/core/Component.h"

#include <functional>

// Binds the components of one data module (saving their unbound texts the
// first time).
void LeagaModulDate(TComponent* modul);

// Chooses the company of tMonitor's current row: upgrades its schema, sets
// the current period, binds dm, extra_dm and dmFluturas and points the
// connection at the schema. False, with the message, when there is no
// company; errors of the upgrade or of opening a query are raised.
bool AlegeFirma();

// The text of the month's pay query of one section for the current period.
QString TextSalarizareLuna();

// Puts the unbound texts back and closes the datasets (before the chooser
// is shown again).
void RestaureazaTexte();
// Binds again from the saved texts with the unchanged period (a change of
// company that was cancelled); a dataset that fails to open is reported and
// the others go on.
void LeagaDinNou();

// The bound company's row read again: its month and year become the
// current period, and every saved text of the three data modules is bound
// again from them and its dataset reopened by the binding's rules (what
// fails to open is reported by name and text, the rest go on). The month
// change ends with it; so does the restore of a backup.
void RelegaFirma();

// The change of company: restores the texts, shows the chooser through
// `alegere` (which returns its modal result), and binds again to the
// previous company when the choice was cancelled and that company is still
// bound (it may have been deleted in the chooser). True when a company was
// chosen.
bool SchimbaFirma(const std::function<int()>& alegere);

// Whether a company is bound to the data modules.
bool FirmaLegata();
// Unbinds the company before its schema goes: every dataset of the data
// modules closed quietly (the company list kept open on its row), the
// unbound texts put back, no schema on the search path, nothing bound.
void DezleagaFirma();

// After the company's period changed under the workstation (month change,
// restore, another workstation's change followed): the parameters row of
// the period found again and the main window's company and month shown
// anew.
void ArataPerioadaFirmei();

// After a change of the whole company that failed (a month change, a
// takeover): when the server holds the bound company in another month than
// the workstation's (another workstation moved it meanwhile), the company
// is bound again as it is now (RelegaFirma) and shown (true); otherwise, or
// when the server cannot say now, nothing changes (false).
bool UrmeazaLunaFirmei();
