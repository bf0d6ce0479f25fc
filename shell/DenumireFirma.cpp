/*
 * Builds the fixed choice lists of the company data and turns stored codes back into the texts
 * that are printed. Each list is a function-local static, made at its first call and handed out by
 * const reference, so callers share one copy for the whole run. TexteLista and CoduriLista split a
 * list into two columns that match index by index. DenumireFirmaCompleta asks FormaAleasa about
 * each code first, then has TextDupaCod look it up, and joins the results around the name.
 */
#include "shell/DenumireFirma.h"

#include "shell/udm.h"

namespace denumire_firma {

QVector<ElementLista> numerotate(std::initializer_list<const char*> texte)
{
    // Every item carries its place counted from 1, but the last ("Altele") 0.
    QVector<ElementLista> v;
    int cod = 1;
    for (const char* t : texte)
        v.push_back({QString::fromUtf8(t), QString::number(cod++)});
    // In ListaSufix "Altele" comes sixth, so the loop gives it 6 and this line makes it 0. Codes
    // follow position: a text inserted in the middle would shift the codes after it and change
    // what stored values mean. back() needs at least one text.
    v.back().cod = QStringLiteral("0");
    return v;
}

}  // namespace denumire_firma

const QVector<ElementLista>& ListaPrefix()
{
    static const QVector<ElementLista> v = denumire_firma::numerotate(
        {"S.C.", "P.F.", "P.F.A.", "A.F.", "O.N.G./Asociatie", "O.N.G./Fundatie", "Asociatie locatari",
         "Asociatie proprietari", "Cabinet individual", "S.C.A.", "Asociatie agricola", "Asociatie cooperatista",
         "Banca", "Altele"});
    return v;
}

const QVector<ElementLista>& ListaSufix()
{
    static const QVector<ElementLista> v =
        denumire_firma::numerotate({"S.R.L.", "S.A.", "S.N.C.", "S.C.S.", "S.C.A.", "Altele"});
    return v;
}

const QVector<ElementLista>& ListaTipSalarizare()
{
    // Codes are typed by hand because they skip 5: the item at index 5 is stored as 6, so an index
    // in this list is not a code.
    static const QVector<ElementLista> v = {
        {QStringLiteral("Standard (unitati private, institutii publice- R.A., S.C., A.F., etc)"), QStringLiteral("0")},
        {QStringLiteral("Institutii de invatamant (gradinite, scoli, licee)"), QStringLiteral("1")},
        {QStringLiteral("Spitale si institutii din domeniul sanitar"), QStringLiteral("2")},
        {QStringLiteral("Institutii de invatamant universitar"), QStringLiteral("3")},
        {QStringLiteral("Alte institutii bugetare"), QStringLiteral("4")},
        {QStringLiteral("Unitati specifice"), QStringLiteral("6")},
        {QStringLiteral("Sfinte unitati"), QStringLiteral("7")},
    };
    return v;
}

const QVector<ElementLista>& ListaTari()
{
    static const QVector<ElementLista> v = [] {
        const char* const tari[] = {
            "Romania - RO", "Belgia - BE", "Republica Ceha - CZ", "Danemarca - DK", "Germania - DE",
            "Estonia - EE", "Grecia - GR", "Spania - ES", "Franta - FR", "Irlanda - IE",
            "Italia - IT", "Cipru - CY", "Letonia - LV", "Lituania - LT", "Luxemburg - LU",
            "Ungaria - HU", "Malta - MT", "Olanda - NL", "Austria - AT", "Polonoa - PL",
            "Portugalia - PT", "Slovenia - SI", "Slovacia - SK", "Finlanda - FI", "Suedia - SE",
            "Marea Britanie - UK", "Islanda - IS", "Liechtenstein - LI", "Norvegia - NO", "Elvetia - CH",
            "Bulgaria - BG"};
        QVector<ElementLista> l;
        for (const char* t : tari) {
            const QString text = QString::fromLatin1(t);
            // The code is cut from the text, "Belgia - BE" giving "BE", so each entry must end in
            // its two-letter code.
            l.push_back({text, text.right(2)});
        }
        return l;
    }();
    return v;
}

QStringList TexteLista(const QVector<ElementLista>& lista)
{
    QStringList l;
    for (const ElementLista& e : lista)
        l << e.text;
    return l;
}

QStringList CoduriLista(const QVector<ElementLista>& lista)
{
    QStringList l;
    for (const ElementLista& e : lista)
        l << e.cod;
    return l;
}

QString TextDupaCod(const QVector<ElementLista>& lista, const QVariant& cod)
{
    // Numeric codes compare as numbers ("07" is 7); a missing code is 0.
    const QString text = cod.isValid() && !cod.isNull() ? cod.toString().trimmed() : QString();
    bool numeric = false;
    const int n = text.toInt(&numeric);
    // With ListaPrefix, "07" becomes "7" and finds "Asociatie locatari"; a text such as "RO" does
    // not parse and is compared as it stands, case included.
    const QString c = text.isEmpty() ? QStringLiteral("0") : numeric ? QString::number(n) : text;
    for (const ElementLista& e : lista)
        if (e.cod == c)
            return e.text;
    return {};
}

QString DenumireFirmaCompleta(const QVariant& prefix, const QString& numefirma, const QVariant& sufix)
{
    // A legal form never chosen (no code at all) prints nothing, not the
    // "Altele" that a chosen code 0 stands for.
    const auto parte = [](const QVector<ElementLista>& lista, const QVariant& cod) {
        return FormaAleasa(cod) ? TextDupaCod(lista, cod) : QString();
    };
    const QString inainte = parte(ListaPrefix(), prefix), dupa = parte(ListaSufix(), sufix);
    // Codes 1 and 1 around "Exemplu" give "S.C. Exemplu S.R.L."; a code that no item has drops out
    // with its blank too.
    return (inainte.isEmpty() ? QString() : inainte + u' ') + numefirma + (dupa.isEmpty() ? QString() : u' ' + dupa);
}

bool FormaAleasa(const QVariant& cod) { return cod.isValid() && !cod.isNull() && !cod.toString().trimmed().isEmpty(); }

QString DenumireFirmaCompleta()
{
    const TZTable* f = dm->tMonitor;
    // The codes go on as variants, so that a null one stays distinct from 0.
    return DenumireFirmaCompleta(f->FieldByName(QStringLiteral("prefix")).Value(),
                                 f->FieldByName(QStringLiteral("numefirma")).AsString(),
                                 f->FieldByName(QStringLiteral("sufix")).Value());
}
