/*
 * Creates the global windows and report pages whose pointers are still null, and later deletes
 * them and nulls those pointers, so the two calls can be repeated in turn.
 */
#include "d112/FerestreD112.h"

#include "d112/quPagina1.h"
#include "d112/quPagina2.h"
#include "d112/quPagina3.h"
#include "d112/quPagina4.h"
#include "d112/quPagina5.h"
#include "d112/quPagina6.h"
#include "d112/quPagina7.h"
#include "d112/uAnexa12.h"
#include "d112/uDeclUnica.h"
#include "d112/uErori.h"
#include "shell/Ecrane.h"

namespace {

template <class T, class P>
void creeazaRaport(P*& instanta)
{
    // The new object is not assigned here, so this null test stops a second one only if T's
    // constructor sets the pointer.
    if (!instanta)
        new T();
}

// The fold runs left to right, nulling each pointer before the next delete; a null pointer passes
// harmlessly.
template <class... P>
void stergeToate(P*&... instante)
{
    ((delete instante, instante = nullptr), ...);
}

}  // namespace

void CreeazaFerestreleD112()
{
    creeazaRaport<TqPagina1>(qPagina1);
    creeazaRaport<TqPagina2>(qPagina2);
    creeazaRaport<TqPagina3>(qPagina3);
    creeazaRaport<TqPagina4>(qPagina4);
    creeazaRaport<TqPagina5>(qPagina5);
    creeazaRaport<TqPagina6>(qPagina6);
    creeazaRaport<TqPagina7>(qPagina7);
    if (!fErori)
        new TfErori(nullptr);
    if (!fAnexa12)
        new TfAnexa12(nullptr);
    if (!fDeclUnica)
        new TfDeclUnica(nullptr);
}

void DistrugeFerestreleD112()
{
    // Windows go in reverse order of creation, before the pages.
    stergeToate(fDeclUnica, fAnexa12);
    stergeToate(fErori);
    stergeToate(qPagina1, qPagina2, qPagina3, qPagina4, qPagina5, qPagina6, qPagina7);
}
