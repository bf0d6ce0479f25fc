/*
 * Lets the user tick rows of the table sporuri and gives back their ids. FormShow empties the list
 * and reads the table again, so Bifate has to be read before the next showing.
 */
#include "personnel/uCereSporuri.h"

#include "platform/db/ZConnection.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QLabel>
#include <libpq-fe.h>

using namespace personnel;

TfCereSporuri* fCereSporuri = nullptr;

std::vector<TipSpor> personnel::TipuriSporuri()
{
    // The id in the ordering keeps rows with equal names in a fixed order.
    const TPgResult r =
        dm->db->Execute(QStringLiteral("select id, denumire from %1sporuri order by denumire, id").arg(dm->PrefixSchema));
    std::vector<TipSpor> v;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        v.push_back({QByteArray(PQgetvalue(r.get(), i, 0)).toInt(), QString::fromUtf8(PQgetvalue(r.get(), i, 1))});
    return v;
}

TfCereSporuri::TfCereSporuri(TComponent* owner) : TForm(owner, QStringLiteral("fCereSporuri"))
{
    fCereSporuri = this;
    SetCaption(QStringLiteral("Selectare sporuri din baza"));
    setFixedSize(312, 473);
    jclb = ListaBifeInFereastra(this, 312, 448, Label1, [this](int& key, int shift) { jclbKeyDown(key, shift); });
}

TfCereSporuri::~TfCereSporuri()
{
    // A window created later may have taken the pointer over; it is cleared only while it still
    // points here.
    if (fCereSporuri == this)
        fCereSporuri = nullptr;
}

void TfCereSporuri::FormShow()
{
    jclb->clear();
    for (const TipSpor& t : TipuriSporuri())
        jclb->Adauga(t.denumire, t.id);
    jclb->setCurrentRow(-1);
    jclb->setFocus();
}

void TfCereSporuri::jclbKeyDown(int& key, int)
{
    // Zero means the key chose nothing and the window stays open.
    if (const int rezultat = jclb->TastaAlegere(key))
        SetModalResult(rezultat);
}

QList<int> TfCereSporuri::Bifate() const { return jclb->IdBifate(); }
