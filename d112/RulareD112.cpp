/*
 * Carries one declaration through its whole course behind a flag that lets a single run in at a
 * time. RuleazaD112 gathers the company, month and options into the generator's input, builds the
 * document, saves it, then hands the same document, folder and name to validation. The order
 * matters: the file name needs the cui that generation returns. A refused run comes back with
 * rulat false and touches nothing.
 */
#include "d112/RulareD112.h"

#include "platform/sys/System.h"
#include "shell/DenumireFirma.h"
#include "shell/udm.h"

namespace d112 {

namespace {

bool& inCurs()
{
    static bool rulare = false;
    return rulare;
}

// Marks the run under way for as long as it lasts, whatever ends it.
class RulareUnica {
public:
    // The initializer reads the flag before the body sets it, so liber_ tells whether this object
    // took the flag. A refused object must leave the flag alone on its way out, or it would open
    // the door while the first run still works.
    RulareUnica() : liber_(!inCurs()) { inCurs() = true; }
    ~RulareUnica()
    {
        if (liber_)
            inCurs() = false;
    }
    bool Liber() const { return liber_; }

private:
    bool liber_;
};

}  // namespace

bool RulareInCurs() { return inCurs(); }

RezultatRulare RuleazaD112(const OptiuniRulare& optiuni, const std::function<void(int, int)>& progres,
                           const std::function<void(const QString&)>& informeaza)
{
    RezultatRulare rez;
    RulareUnica unica;
    if (!unica.Liber())
        return rez;
    rez.rulat = true;

    IntrareD112 in;
    // The schema goes in without its closing dot: "firma." becomes "firma".
    in.schema = dm->PrefixSchema.endsWith(u'.') ? dm->PrefixSchema.chopped(1) : dm->PrefixSchema;
    in.luna = dm->LunaCurenta;
    in.anul = dm->AnulCurent;
    in.rectificativa = optiuni.rectificativa;
    in.sablon = optiuni.sablon.isEmpty() ? ProgramDataFolder() + QStringLiteral("DecUnica.xml") : optiuni.sablon;
    // The code 0 ("Altele") names no legal form: nothing is written for it.
    in.denumireFirma = [](const QVariant& prefix, const QString& numefirma, const QVariant& sufix) {
        const auto forma = [](const QVector<ElementLista>& lista, const QVariant& cod) {
            return cod.isNull() || cod.toInt() == 0 ? QString() : TextDupaCod(lista, cod);
        };
        return forma(ListaPrefix(), prefix) + u' ' + numefirma + u' ' + forma(ListaSufix(), sufix);
    };
    in.progres = progres;
    RezultatGenerare gen = GenereazaD112(*dm->db, in);
    rez.avertismente = gen.avertismente;

    const QString folder = optiuni.folder.isEmpty() ? FolderImplicit() : optiuni.folder;
    const QString nume = NumeDeclaratie(gen.cui, in.luna, in.anul);
    rez.fisier = SalveazaDeclaratia(gen.document, folder, nume);
    rez.validare = Valideaza(gen.document, folder, nume, UnelteConfigurate(), informeaza);
    return rez;
}

}  // namespace d112
