/*
 * Rebuilds the staff tables from a delimited text file. LiniiFisierCsv decodes and cuts the bytes
 * into lines, ImparteCampuriCsv cuts a line into fields, and Citeste picks and checks the needed
 * ones, throwing with the line number on the first fault. PreluareScoli runs all that before the
 * save step and the wipe, then inserts sections, job titles, employees and pay rates in one
 * transaction. Two hash tables carry the ids of sections and titles from their inserts to the
 * employees' rows.
 */
#include "takeover/PreluareScoli.h"

#include "platform/core/TextCodec.h"
#include "platform/db/ZConnection.h"
#include "platform/files/OutsideFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "takeover/GolireTabele.h"
#include "takeover/LucruPreluare.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <exception>
#include <stdexcept>

namespace takeover {

namespace {

// Covers the space, the tab and all other characters up to U+0020; a no-break space lies above it
// and counts as text.
bool Alb(QChar c) { return c.unicode() <= u' '; }

// The fields the run reads, counted from 0.
constexpr int kNume = 0, kCnp = 5, kCor = 7, kFunctie = 8, kSectie = 11, kTarifar = 12;
// Larger files are not a client's personnel.
constexpr qint64 kMarimeMaxima = 64 * 1024 * 1024;

// Inserted anew after the wipe. An employee's section must equal one of these exactly, letter case
// included, to be linked to it.
const char* const kSectii[] = {"GLASTUN", "GLASTUN BUCURESTI", "GLASTUN TIXU", "SERVICE"};

// One checked line. linie counts from 1 and becomes the employee's marca; tarifar stays text, so
// the server converts it and no floating-point rounding comes in between.
struct Salariat {
    int linie;
    QString nume, prenume, cnp, cor, functie, sectie, tarifar;
};

// The pay rate as the server reads a number: digits with at most one
// decimal separator (point or comma); empty when it is not one.
QString Numar(const QString& text)
{
    // Grouped thousands are refused: "1250,50" passes and becomes "1250.50", while "1.250,50" has
    // two separators and gives the empty result.
    static const QRegularExpression numar(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!numar.match(text).hasMatch())
        return QString();
    return QString(text).replace(u',', u'.');
}

// Either returns a complete record or throws. A blank line splits into no fields and so fails the
// count test, which stops the whole takeover.
Salariat Citeste(const QString& linie, int n)
{
    const QStringList c = ImparteCampuriCsv(linie);
    auto eroare = [n](const QString& de) {
        return std::runtime_error(QStringLiteral("Linia %1 a fisierului: %2\nNu s-a preluat nimic.").arg(n).arg(de).toStdString());
    };
    // Guards all the fixed indexes used below: the highest is 12, so at least 13 fields are
    // needed.
    if (c.size() <= kTarifar)
        throw eroare(QStringLiteral("are %1 campuri, trebuie cel putin %2 !").arg(c.size()).arg(kTarifar + 1));
    Salariat s;
    s.linie = n;
    const QString& numeComplet = c[kNume];
    // "POPESCU ION MARIA" gives "POPESCU ", blank included, and "ION MARIA". A name without a
    // blank goes whole into prenume.
    const int blanc = numeComplet.indexOf(u' ');
    s.nume = blanc < 0 ? QString() : numeComplet.left(blanc + 1);
    s.prenume = blanc < 0 ? numeComplet : numeComplet.mid(blanc + 1);
    s.cnp = c[kCnp];
    const QString& ocupatie = c[kCor];
    const int cratima = ocupatie.indexOf(u'-');
    // Takes the code before the first hyphen: "1234 - text" gives "1234". Without a hyphen the
    // code is empty and the digit test below refuses the line.
    s.cor = (cratima < 0 ? QString() : ocupatie.left(cratima)).trimmed();
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    if (!cifre.match(s.cor).hasMatch())
        throw eroare(QStringLiteral("codul COR \"%1\" nu este un numar !").arg(ocupatie.left(80)));
    s.functie = c[kFunctie].trimmed();
    s.sectie = c[kSectie].trimmed();
    s.tarifar = Numar(c[kTarifar].trimmed());
    // Numar reports a bad number by an empty string, so a missing rate is refused here as well.
    if (s.tarifar.isEmpty())
        throw eroare(QStringLiteral("salariul tarifar \"%1\" nu este un numar !").arg(c[kTarifar].trimmed().left(80)));
    return s;
}

}  // namespace

// Each pass of the main loop takes one field and then its separator. The line a;"b ""c"";d"; gives
// three fields: a, then b "c";d, then an empty one.
QStringList ImparteCampuriCsv(const QString& linie)
{
    QStringList campuri;
    const qsizetype n = linie.size();
    qsizetype i = 0;
    while (i < n && Alb(linie[i]))
        ++i;
    while (i < n) {
        QString camp;
        if (linie[i] == u'"') {
            ++i;
            while (i < n) {
                if (linie[i] == u'"') {
                    // A doubled quote must be tested before a closing one, or the field would end
                    // in the middle of its text.
                    if (i + 1 < n && linie[i + 1] == u'"') {
                        camp += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                camp += linie[i++];
            }
        } else {
            const qsizetype inceput = i;
            // Stops at once on a separator, so two in a row give an empty field between them. A
            // blank ends the field too, and what follows it starts a new field even without a
            // separator; values with blanks therefore need quotes.
            while (i < n && !Alb(linie[i]) && linie[i] != u';')
                ++i;
            camp = linie.mid(inceput, i - inceput);
        }
        campuri << camp;
        while (i < n && Alb(linie[i]))
            ++i;
        if (i < n && linie[i] == u';') {
            // The loop ends with the line, so the empty field after a final separator has to be
            // added here.
            if (i + 1 == n)
                campuri << QString();
            ++i;
            while (i < n && Alb(linie[i]))
                ++i;
        }
    }
    return campuri;
}

QStringList LiniiFisierCsv(const QByteArray& continut)
{
    // Stateless makes an incomplete sequence at the end of the data an error as well, instead of
    // input still to be continued. The decoding runs when the result is put into the QString, so
    // hasError must be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(continut);
    if (utf8.hasError())
        text = DecodeText(continut, CodePage::Windows1250);
    // A byte-order mark left in place would become part of the first line's first field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList linii;
    qsizetype inceput = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            linii << text.mid(inceput, i - inceput);
            // Steps over the second half of a CR-LF pair, which would otherwise count as an extra
            // blank line and shift the line numbers.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            inceput = i + 1;
        }
    }
    // Only text after the last line end makes another line, so a file that ends with one gets no
    // blank last line, and an empty file gives no lines.
    if (inceput < text.size())
        linii << text.mid(inceput);
    return linii;
}

QString FisierScoliImplicit() { return QDir::current().filePath(QStringLiteral("x.csv")); }

void PreluareScoli(QWidget* fereastra, const lucru::AlegereFisier& alege)
{
    if (!lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::ConfirmaReconstruirea(QStringLiteral("Doriti PRELUAREA datelor ?")))
        return;
    const QString propus =
        CitesteConfigurare(QString::fromLatin1(CheieFisierScoli), FisierScoliImplicit());
    // Without a chooser function the proposed path itself is used; an empty answer from the
    // chooser ends the run.
    const QString cale = alege ? alege(fereastra, propus) : propus;
    if (cale.isEmpty())
        return;
    std::vector<Salariat> salariati;
    try {
        // Only a regular file, and never more than a takeover reads.
        QByteArray continut;
        if (const OutsideFileError e = ReadOutsideFile(cale, kMarimeMaxima, continut)) {
            const QString mesaj =
                e.kind == OutsideFileError::CannotOpen ? QStringLiteral("Nu pot deschide %1 !").arg(cale)
                : e.kind == OutsideFileError::TooLarge ? QStringLiteral("Fisierul %1 este prea mare pentru o preluare !").arg(cale)
                                                       : e.message;
            throw std::runtime_error(mesaj.toStdString());
        }
        const QStringList linii = LiniiFisierCsv(continut);
        if (linii.isEmpty())
            throw std::runtime_error(QStringLiteral("Fisierul %1 nu are nicio linie !").arg(cale).toStdString());
        // Line numbers start at 1 and blank lines are not dropped before, so a message points at
        // the right line of the file.
        for (int i = 0; i < linii.size(); ++i)
            salariati.push_back(Citeste(linii[i], i + 1));
    }
    catch (const std::exception& e) {
        lucru::Anunta(QString::fromUtf8(e.what()));
        return;
    }
    if (!lucru::SalvareInainteDeStergere())
        return;
    int functiiNoi = 0, faraSectie = 0;
    try {
        TransactionGuard tranzactie(lucru::Db());
        lucru::IncepeReconstruirea();
        // The job title catalogue is not emptied, and neither are the insurers; the employees
        // below all get the fixed insurer id 1.
        GolesteTabele(lucru::Db(), lucru::Schema(),
                      {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul",
                       "studii", "sectii"});
        QHash<QString, int> sectii;
        for (const char* s : kSectii)
            sectii.insert(QString::fromLatin1(s),
                          lucru::Scalar(QStringLiteral("insert into %1 (denumire, tip) values ($1, 1) returning id")
                                            .arg(lucru::Tabel(QStringLiteral("sectii"))),
                                        {QString::fromLatin1(s)})
                              ->toInt());
        QHash<QString, int> functii;
        const QString tFunctii = lucru::Tabel(QStringLiteral("functii"));
        for (const Salariat& s : salariati) {
            // 0 stands for "not met yet in this run". A title is looked up in the table once,
            // added if it is not there, and then served from the hash, so functiiNoi counts each
            // new title once.
            int idFunctie = functii.value(s.functie, 0);
            if (!idFunctie) {
                const auto gasit =
                    lucru::Scalar(QStringLiteral("select id from %1 where denumire = $1 order by id limit 1").arg(tFunctii),
                                  {s.functie});
                if (gasit) {
                    idFunctie = gasit->toInt();
                } else {
                    idFunctie = lucru::Scalar(QStringLiteral("insert into %1 (denumire) values ($1) returning id").arg(tFunctii),
                                              {s.functie})
                                    ->toInt();
                    ++functiiNoi;
                }
                functii.insert(s.functie, idFunctie);
            }
            // An unknown section does not stop the run: the employee is written with section 0 and
            // counted for the closing message.
            const int idSectie = sectii.value(s.sectie, 0);
            if (!idSectie)
                ++faraSectie;
            // The employee's own row keeps only the first 30 characters of the title, while the
            // catalogue row reached through id_functie was looked up or added under the whole
            // title.
            const int idpers =
                lucru::Scalar(QStringLiteral("insert into %1 (nume, prenume, cnp, marca, cor, functia, idsectie, "
                                             "idcasaasigurari, pensionar, platestesomaj, platestecas, platestecass, "
                                             "platesteimpozit, arefunctiedebaza, orepezi, orenormale, tarifarlamedie, "
                                             "inacord, efunctionarpublic, grupamunca, handicapat, id_functie) values ($1, "
                                             "$2, $3, $4, $5, $6, $7, 1, false, true, true, true, true, true, 8, 8, "
                                             "false, false, false, 3, false, $8) returning id")
                                  .arg(lucru::Tabel(QStringLiteral("personal"))),
                              {s.nume, s.prenume, s.cnp, QString::number(s.linie), s.cor, s.functie.left(30), idSectie,
                               idFunctie})
                    ->toInt();
            lucru::Executa(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar) values ($1, 7, 2011, $2)")
                               .arg(lucru::Tabel(QStringLiteral("salarizare"))),
                           {idpers, s.tarifar});
        }
        tranzactie.Commit();
    }
    catch (const std::exception& e) {
        lucru::AnuntaNereusita(e);
        return;
    }
    ShowMessage(QStringLiteral("Preluare terminata: %1 salariati, %2 functii noi, %3 fara sectie.")
                    .arg(salariati.size())
                    .arg(functiiNoi)
                    .arg(faraSectie));
    lucru::TerminaProgramul();
}

}  // namespace takeover
