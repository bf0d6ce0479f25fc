// Every question the program asks, found in the tree's sources (each call
// of MessageDlg and MessageBox that offers more than OK), and the button
// its box stands on, an Enter's answer. The rule: a question that comes
// unasked (after a wait, at the end of a long run, on leaving a field, after
// a save that failed, after the clerk's Escape that may be one typed ahead)
// and whose "Da" ends someone's session, throws away typed or stored work or
// takes the clerk's next keys to another window stands on "Nu" (or
// "Anulare"); a question the clerk asks for by his own key just pressed, or
// one whose "Da" loses nothing, stands on its first button. A question that
// is not in the list, or one the list names that the sources no longer
// ask, fails; so does a box that stands where its kind does not.
#include "UiTest.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/NamedButtons.h"
#include "tests/support/SurseProgram.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

enum Fel {
    Cerut,       // asked for by the clerk's own key just pressed
    Neintrebat,  // comes unasked, its "Da" loses nothing
    Pierde,      // comes unasked, its "Da" ends a session or throws away work
};

struct Intrebare {
    const char* sursa;  // the source that asks it
    const char* text;   // its first literal, or the expression it asks
    Fel fel;
};

// Each call, as many times as the source makes it. The texts a wrapper
// asks (LucruPreluare's Confirma, PregatireMeniu's confirma, ...) stand
// where the wrapper does.
const Intrebare kIntrebari[] = {
    {"components/Unav.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"components/Unav.cpp", "SIGUR ?", Cerut},
    {"components/uCulegereRanduri.cpp", "Parasiti forma de culegere?", Cerut},
    // A save that failed on closing: "Da" drops the rows typed.
    {"components/uCulegereRanduri.cpp", "Documentul ", Pierde},
    // On leaving the field: "Da" opens the catalogue, where the next keys go.
    {"components/uPelornAutoCompletitionEdit.cpp", "IntrebareAdaugare(typed)", Pierde},
    // After the file was chosen: "Da" writes over the file there.
    {"components/uQuenorPreview.cpp", "Fisierul ", Pierde},
    {"d112/uDeclUnica.cpp", "Lista obligatiilor de plata este goala; declaratia se genereaza dupa ea. ", Cerut},
    {"d112/uDeclUnica.cpp", "intrebare", Cerut},
    {"d112/uDeclUnica.cpp", "SIGUR ?", Cerut},
    {"declarations/uSanatate.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"declarations/uSanatate.cpp", "SIGUR ?", Cerut},
    // After the folder was chosen: "Da" writes over files of another house.
    {"declarations/uSanatate.cpp", "In directorul ales exista deja fisierele %1 (pot fi ale altei case de ", Pierde},
    {"documents/RanduriPersoana.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"fiscal/uCumulFirme.cpp", "Cumularea inlocuieste declaratiile lunii ale firmei (sanatate, pensii, somaj) ",
     Cerut},
    {"fiscal/uFiseFiscale.cpp", "Doriti completarea venitului brut in fisele fiscale?", Cerut},
    {"fiscal/uFiseFiscale.cpp", "Doriti stergerea inregistrarii in afara intervalului de activitate?", Cerut},
    {"fiscal/uFiseFiscale.cpp", "Defalcat pe sectii", Cerut},
    {"modules/uModule.cpp", "Preluati din min.dbf ?", Cerut},
    {"modules/uModule.cpp", "Calculati randament ?", Cerut},
    {"modules/uModule.cpp", "Preluati prezenta?", Cerut},
    {"modules/uPreluareDateExterne.cpp", "Doriti preluarea datelor?", Cerut},
    {"modules/uPreluareDateExterne.cpp", "Doriti preluarea datelor despre cc si dda?", Cerut},
    // The operations' own (the seniority) and the restore's three.
    {"monthchange/operatiispeciale.cpp", "text", Cerut},
    {"monthchange/operatiispeciale.cpp", "Folderul ", Neintrebat},
    // In the month change's backup: "Da" writes over the archive there.
    {"monthchange/operatiispeciale.cpp", "SALVARE DATE\\nFisierul ", Pierde},
    {"monthchange/operatiispeciale.cpp", "Sunteti sigur/a ca doriti sa restaurati baza de date selectata?", Cerut},
    {"monthchange/operatiispeciale.cpp", "Apasati NO pentru a continua!!!", Cerut},
    {"monthchange/operatiispeciale.cpp", "Sunteti sigur/a ca doriti sa continuati restaurarea?", Cerut},
    {"monthchange/operatiispeciale.cpp", "Indexati si baza pt. plata cu ora (grila)?", Cerut},
    // After the backup's run failed: "Da" closes the month with no copy of it.
    {"monthchange/uDescluna.cpp",
     "Salvarea datelor nu a reusit.\\nDaca deschideti luna fara salvare, nu veti avea o ", Pierde},
    {"monthchange/uIntegritate.cpp", "QString::fromLatin1(text)", Cerut},
    {"monthchange/uLiveUpdate.cpp", "Trebuie sa va actualizati aplicatia!\\nDoriti sa activati actualizarea automata?",
     Neintrebat},
    {"payitems/AjutorSocial.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payitems/AjutorSocial.cpp", "SIGUR ?", Cerut},
    {"payitems/Cercetare.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payitems/Conventii.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payitems/Conventii.cpp", "SIGUR ?", Cerut},
    {"payitems/Conventii.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payitems/Conventii.cpp", "SIGUR ?", Cerut},
    {"payitems/Sal13.cpp", "Validati sumele din desfasurator?", Cerut},
    {"payitems/Sal13.cpp", "SIGUR ? (sumele introduse manual se vor inlocui)", Cerut},
    {"payitems/Sal13.cpp", "Doriti refacerea salariilor de baza din arhive?", Cerut},
    {"payitems/uActualizareAvans.cpp",
     "Aceasta operatie are ca efect calcularea avansului in functie de orele de avans. ", Cerut},
    {"payitems/uListe.cpp", "Determin automat zilele de odihna cuvenite ?", Cerut},
    {"payitems/uListe.cpp", "Doriti doar concediile suportate din asigurari?", Cerut},
    {"payitems/uListe.cpp", "Doriti transfer al sumei nete pe stimulent acordat?", Cerut},
    {"payitems/uListe.cpp", "Doriti transfer al sumei nete pe prima acordata?", Cerut},
    {"payitems/uListe.cpp", "Se valideaza sporurile in perioada aleasa (", Cerut},
    {"payitems/uTichete.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payitems/uTichete.cpp", "SIGUR ?", Cerut},
    {"payitems/uTichete.cpp", "Se completeaza automat conform orelor lucrate", Cerut},
    {"payitems/uTicheteEcran.cpp", "intrebare", Cerut},
    {"payments/NoteContabile.cpp", "Doriti initializarea notelor contabile?", Cerut},
    {"payments/uCarduri.cpp", "Conturile din luna curenta care nu au banca se sterg. Continuati ?", Cerut},
    {"payments/uCarduri.cpp", "Anulati sumele bifate de pe carduri pentru luna ", Cerut},
    {"payments/uNoteVetan.cpp", "Stergeti ?", Cerut},
    {"payments/uViramente.cpp", "Doriti listare calcul numar mediu ?", Cerut},
    {"payments/ud100.cpp", "Toate sumele declaratiei %1 se vor sterge. Continuati?", Cerut},
    {"payments/ud100.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"payments/ud100.cpp", "SIGUR ?", Cerut},
    {"payroll/PregatireMeniu.cpp", "intrebare", Cerut},
    {"payroll/PregatireMeniu.cpp", "SIGUR ?", Cerut},
    {"payroll/PregatireMeniu.cpp", "Initializati si zile de concediu de odihna pentru personalul didactic?", Cerut},
    {"payroll/RulareFluturasi.cpp", "Listati in format autoimprimat. Imprimanat este pregatita?", Cerut},
    {"payroll/RulareStatLichidare.cpp", "          Listare stat pentru ITM ?", Cerut},
    {"personnel/Campuri.cpp", "intrebare", Cerut},
    {"personnel/LiniiPersoana.cpp", "intrebare", Cerut},
    {"personnel/uCV.cpp", "Doriti stergerea inregistrarii?", Cerut},
    {"personnel/uCataCor.cpp", "Doriti sa incarcati nomenclatorul COR?", Cerut},
    {"personnel/uModulStateFunctii.cpp", "Doriti incarcare grila? \\n Vor trebui reintroduse functiile la salariati.\\n",
     Cerut},
    {"personnel/uModulStateFunctii.cpp", "SIGUR ?", Cerut},
    {"personnel/uOrganizare.cpp", "Doriti sa stergeti ", Cerut},
    {"personnel/uPersonal.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"personnel/uPersonal.cpp", "SIGUR ?", Cerut},
    // What was typed for the person, after an Escape that may be one typed
    // ahead for a window already gone.
    {"personnel/uPersonalDrepturiBanesti.cpp", "Renuntati la modificarile facute salariatului?", Pierde},
    {"personnel/uPersonalDrepturiBanesti.cpp", "Stergeti?", Cerut},
    {"personnel/uRepartizare_CentruCost.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"personnel/uRepartizare_CentruCost.cpp", "SIGUR ?", Cerut},
    {"personnel/uRepartizare_CentruCost.cpp", "Doriti repartizarea lui ", Cerut},
    {"personnel/uRepartizare_CentruCost.cpp", "SIGUR ?", Cerut},
    {"personnel/uSchimbaSectia.cpp", "Exista persoane in intretinere. \\n Programul va completa automat data de ",
     Cerut},
    // Anything the clerk typed in a window and did not save, after his
    // Escape (or the window's close button).
    {"platform/ui/Form.cpp", "Modificarile facute nu sunt salvate.\\n", Pierde},
    {"settings/Majorare2010.cpp",
     "Aceasta operatie are ca efect MAJORAREA salariului de baza.\\n Noul salariu va fi ", Cerut},
    {"settings/uParametrii.cpp", "Doriti incarcarea valorilor implicite?", Cerut},
    {"settings/uZile.cpp", "Doriti stergere?", Cerut},
    {"shell/Pornire.cpp", "text", Neintrebat},
    {"shell/Pornire.cpp", "cadru.text", Neintrebat},
    // After the wait for the company: "Da" ends the holders' sessions.
    {"shell/StareFirma.cpp", "Firma este folosita chiar acum de:\\n%1\\n\\nInchideti sesiunile lor (lucrul ", Pierde},
    // A save that failed on closing: "Da" drops what was typed.
    {"shell/Functii.cpp", "Modificarile nu pot fi salvate: ", Pierde},
    {"shell/uMain.cpp", "Parasiti aplicatia ?", Cerut},
    {"shell/uMonitor.cpp", "Doriti sa adaugati o firma noua?", Cerut},
    {"shell/uMonitor.cpp", "Doriti sa stergeti firma '%1'?", Cerut},
    {"shell/uUtilizatori.cpp", "Doriti stergerea utilizatorului curent?", Cerut},
    {"shell/uUtilizatori.cpp", "SIGUR ?", Cerut},
    {"shell/uUtilizatori.cpp", "Utilizatorul %1 exista deja pe server, la alta baza de date a programului. Il ",
     Cerut},
    // A save another workstation refused: "Da" drops what was typed.
    {"shell/udm.cpp", "intrebare", Pierde},
    {"takeover/LucruPreluare.cpp", "intrebare", Cerut},
    {"takeover/uModulPreluari.cpp",
     "Doriti PRELUAREA arhivalor si a fiselor fiscale din KELBO scoli-QUIRNA - Brevanta (DOS)?", Cerut},
    {"takeover/uModulPreluari.cpp", "Se vor sterge datele arhivelor din schema curenta !!!", Cerut},
    // After the files were read: "Da" replaces the company's data with less.
    {"takeover/uModulPreluari.cpp", "Lipsesc arhivele:\\n%1\\nLunile lor vor primi doar datele din fisa fiscala. ",
     Pierde},
    {"takeover/uModulPreluari.cpp", "Doriti PRELUAREA datelor din MELSIN - Brevanta (DOS)?", Cerut},
    {"takeover/uModulPreluari.cpp", "Se vor sterge datele din schema curenta !!!", Cerut},
    {"takeover/uModulPreluari.cpp", "Dorit preluare sporuri (doar din SPORURI MULTIPLE)?", Cerut},
    {"takeover/uModulPreluari.cpp", "Urmatorii salariati nu vor fi preluati:\\n", Pierde},
    {"timesheet/EditorBaza.cpp", "intrebare", Cerut},
    {"timesheet/uAcord.cpp", "Doriti stergerea operatiei?", Cerut},
    {"timesheet/uAcord.cpp",
     "Aceasta operatie are ca efect calcularea realizarilor in functie de procent. Doriti calcularea ", Cerut},
    {"timesheet/uMeniuPrezenta.cpp", "     Initializare formular necompletat ?", Cerut},
    {"timesheet/uMeniuPrezenta.cpp",
     "Foaia de prezenta a sectiei pe luna curenta si defalcarea pe zile a salariatilor ei vor fi ", Cerut},
    {"timesheet/uMeniuPrezenta.cpp", "Preluati fisa de prezenta?", Cerut},
    {"timesheet/uMeniuPrezenta.cpp", "Calculati numar tichete in functie de fisa de prezenta?", Cerut},
    {"timesheet/uMeniuPrezenta.cpp", "Exportati numarul de ore?", Cerut},
    {"timesheet/uPontajSalarizare.cpp", "Doriti modificarea certificatului?", Cerut},
    {"timesheet/uPontajSalarizare.cpp", "Pontaj necorelat! Orele si zilele nu dau norma lunii. Salvati totusi?", Cerut},
    {"timesheet/uPontajSalarizare.cpp", "Doriti calcul automat al primei de vacanta!", Cerut},
    {"timesheet/uPontajSalarizare.cpp", "Doriti stergerea inregistrarii curente?", Cerut},
    {"timesheet/uPontajSalarizare.cpp", "SIGUR ?", Cerut},
};

// The buttons in the order the boxes show them (Dialogs.cpp).
const int kOrdine[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};

// The arguments of the call whose "(" stands at `i`, split at its own commas.
QStringList Argumente(const QString& t, qsizetype i)
{
    QStringList args;
    QString arg;
    int adancime = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype inceput = i;
            for (++i; i < t.size() && t[i] != c; ++i)
                if (t[i] == u'\\')
                    ++i;
            arg += t.mid(inceput, i - inceput + 1);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            if (adancime++ > 0)
                arg += c;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--adancime == 0) {
                args << arg.trimmed();
                return args;
            }
            arg += c;
        } else if (c == u',' && adancime == 1) {
            args << arg.trimmed();
            arg.clear();
        } else {
            arg += c;
        }
    }
    return args;
}

// The buttons an argument names (mb... flags), the box's default index
// (MB_DEFBUTTON...); false for a name the list cannot read.
bool Butoane(bool messageBox, const QString& expresie, int& butoane, int& implicit)
{
    static const QMap<QString, int> mb = {{"mbYes", mbYes},         {"mbNo", mbNo},
                                          {"mbOK", mbOK},           {"mbCancel", mbCancel},
                                          {"mbYesNo", mbYesNo},     {"mbOKCancel", mbOKCancel},
                                          {"mbYesNoCancel", mbYesNoCancel}};
    static const QMap<QString, int> box = {{"MB_OK", 0},
                                           {"MB_OKCANCEL", mbOK | mbCancel},
                                           {"MB_YESNO", mbYes | mbNo},
                                           {"MB_YESNOCANCEL", mbYes | mbNo | mbCancel}};
    butoane = implicit = 0;
    static const QRegularExpression nume(QStringLiteral("\\w+"));
    for (auto it = nume.globalMatch(expresie); it.hasNext();) {
        const QString n = it.next().captured();
        if (!messageBox && mb.contains(n))
            butoane |= mb[n];
        else if (messageBox && box.contains(n))
            butoane |= box[n];
        else if (messageBox && n == u"MB_DEFBUTTON2")
            implicit = 1;
        else if (messageBox && n == u"MB_DEFBUTTON3")
            implicit = 2;
        else if (!(messageBox && n.startsWith(u"MB_ICON")))
            return false;
    }
    return true;
}

int ButonulLa(int butoane, int index)
{
    for (const int b : kOrdine)
        if ((butoane & b) && index-- == 0)
            return b;
    return 0;
}

struct Gasita {
    QString sursa, text;
    int implicit = 0;  // the mb... the box stands on; 0: a form the list cannot read
    int butoane = 0;
    bool operator<(const Gasita& o) const { return std::tie(sursa, text) < std::tie(o.sursa, o.text); }
};

// Every question of the program's sources.
std::vector<Gasita> IntrebarileProgramului()
{
    static const QRegularExpression apel(QStringLiteral("\\b(MessageDlg|MessageBox)\\s*\\("));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    std::vector<Gasita> gasite;
    for (const testsupport::Sursa& s : testsupport::SurseleProgramului(true)) {
        const QString& text = s.text;
        for (auto m = apel.globalMatch(text); m.hasNext();) {
            const auto potrivire = m.next();
            // The dialogs' own declarations and definitions.
            if (text.left(potrivire.capturedStart()).trimmed().endsWith(QStringLiteral("int")))
                continue;
            const QStringList args = Argumente(text, potrivire.capturedEnd() - 1);
            const bool messageBox = potrivire.captured(1) == u"MessageBox";
            Gasita g;
            g.sursa = s.cale;
            const auto primul = literal.match(args.value(0));
            g.text = primul.hasMatch() ? primul.captured(1) : args.value(0).simplified();
            int implicit = 0;
            if (!Butoane(messageBox, args.value(2), g.butoane, implicit)) {
                gasite.push_back(g);  // read as no form the list knows
                continue;
            }
            if (g.butoane == 0 || g.butoane == mbOK)
                continue;  // a message, not a question
            g.implicit = ButonulLa(g.butoane, implicit);
            // MessageDlg's fifth argument names the button; the buttons
            // named by their texts (a map) leave the first.
            static const QRegularExpression buton(QStringLiteral("^mb\\w+$"));
            if (!messageBox && args.size() > 4 && !args[3].startsWith(QStringLiteral("QMap")) &&
                (!buton.match(args[4]).hasMatch() || !Butoane(false, args[4], g.implicit, implicit)))
                g.implicit = 0;
            gasite.push_back(g);
        }
    }
    std::sort(gasite.begin(), gasite.end());
    return gasite;
}

QString Nume(int buton)
{
    switch (buton) {
    case mbYes: return QStringLiteral("Da");
    case mbNo: return QStringLiteral("Nu");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Anulare");
    default: return QStringLiteral("(nu se poate citi)");
    }
}

}  // namespace

TEST(Intrebari, EveryQuestionOfTheProgramIsListedAndStandsWhereItsKindSays)
{
    std::vector<Gasita> gasite = IntrebarileProgramului();
    ASSERT_GT(gasite.size(), 100u) << "the sources were not found under " << testsupport::SourceDir().toStdString();
    std::vector<const Intrebare*> lista;
    for (const Intrebare& i : kIntrebari)
        lista.push_back(&i);
    for (const Gasita& g : gasite) {
        const auto it = std::find_if(lista.begin(), lista.end(), [&](const Intrebare* i) {
            return g.sursa == QLatin1String(i->sursa) && g.text == QString::fromUtf8(i->text);
        });
        if (it == lista.end()) {
            ADD_FAILURE() << "a question not in the list: " << g.sursa.toStdString() << ": \"" << g.text.toStdString()
                          << "\", standing on " << Nume(g.implicit).toStdString();
            continue;
        }
        const Intrebare& i = **it;
        lista.erase(it);
        // "Nu" where the box has it, else "Anulare"; the first button otherwise.
        const int asteptat = i.fel == Pierde ? ((g.butoane & mbNo) ? mbNo : mbCancel) : ButonulLa(g.butoane, 0);
        EXPECT_EQ(Nume(g.implicit), Nume(asteptat))
            << g.sursa.toStdString() << ": \"" << g.text.toStdString() << "\"";
    }
    for (const Intrebare* i : lista)
        ADD_FAILURE() << "listed, but no longer asked: " << i->sursa << ": \"" << i->text << "\"";
}

// The boxes stand where the calls the list reads say: the first button, the
// one MessageDlg names, the second of MessageBox's MB_DEFBUTTON2; an Enter
// on the real box answers with it.
TEST(Intrebari, TheBoxStandsOnTheButtonTheCallNames)
{
    struct Caz {
        const char* ce;
        std::function<int()> intreaba;
        int implicit;  // mb...
        int enter;     // the answer of an Enter
    } cazuri[] = {
        {"MessageDlg", [] { return MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo); }, mbYes, mrYes},
        {"MessageDlg pe Nu", [] { return MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo, 0, mbNo); }, mbNo,
         mrNo},
        {"MessageDlg cu butoane numite",
         [] {
             return MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo,
                               QMap<int, QString>{{mbYes, QStringLiteral("&Da (renunt)")},
                                                  {mbNo, QStringLiteral("&Nu (continui)")}});
         },
         mbYes, mrYes},
        {"MessageBox", [] { return MessageBox(QStringLiteral("?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL); }, mbOK,
         IDOK},
        {"MessageBox pe Anulare",
         [] { return MessageBox(QStringLiteral("?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL | MB_DEFBUTTON2); },
         mbCancel, IDCANCEL},
        {"MessageBox pe Nu",
         [] { return MessageBox(QStringLiteral("?"), QStringLiteral("ATENTIE!"), MB_YESNO | MB_DEFBUTTON2); }, mbNo,
         IDNO},
    };
    uitest::ActiveWindow fereastra;
    fereastra.Show();
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        {
            MessageScript mesaje;
            mesaje.Answer(mrCancel);
            c.intreaba();
            ASSERT_EQ(mesaje.Log().size(), 1u);
            EXPECT_EQ(Nume(mesaje.Log().front().defaultButton), Nume(c.implicit));
        }
        uitest::RaspunsCutii laEnter([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        EXPECT_EQ(c.intreaba(), c.enter);
        laEnter.Opreste();
    }
}
