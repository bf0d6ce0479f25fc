/*
 * Writes and reads the fund's fixed-column files for the month open in dm. FisierCar turns the
 * server's calculation of one deduction into sorted lines of text. In the other direction
 * CitesteCar cuts and checks the whole file first, and ImportaCar then stores its lines.
 * ImportaCar does no checking of the amounts itself, so it must be given only lines that
 * CitesteCar accepted.
 */
#include "modules/Car.h"

#include "modules/Blocare.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace modules {

namespace {

// An amount of the import file: digits with an optional decimal part, no
// sign, within the 8 columns.
bool SumaCar(const QString& suma)
{
    // 150 and 12.50 pass; an empty text, -3, .5 and 12,50 do not.
    static const QRegularExpression numar(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return suma.size() <= 8 && numar.match(suma).hasMatch();
}

}  // namespace

FisierText FisierCar(int idRetinere)
{
    TZQuery q(nullptr, QStringLiteral("qCar"));
    q.Connection = dm->db;
    // The amount withheld, rounded to whole lei, half up.
    q.SQL.SetText(QStringLiteral("select marca, nume, prenume, round(sumastat)::text as suma, idpers from "
                                 "%1calcul_borderou_retinere(:luna, :anul, :idretinere, false, false)")
                      .arg(dm->PrefixSchema));
    q.ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q.ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q.ParamByName(QStringLiteral("idretinere")).SetValue(idRetinere);
    q.Open();
    // The fund's program reads the columns by position: a marca or an
    // amount wider than its columns would shift or cut the other's.
    const RegulaCamp marca{FelCamp::Marca, 6, {}, true, true};
    const RegulaCamp suma{FelCamp::Suma, 8, {}, true};
    FisierText f;
    f.nume = QStringLiteral("wok.ret");
    // The lines by what they write, the marca's number, then by card: a
    // name the file does not hold moves none of them.
    struct Linie {
        QString marca, scrisa;
        int idpers = 0;
        LinieText text;
    };
    std::vector<Linie> linii;
    for (q.First(); !q.Eof(); q.Next()) {
        // The name is not written in the file; it serves to name the person when a field is
        // refused.
        const QString cine = NumeInMesaj(QStringLiteral("%1 %2").arg(q.FieldByName(QStringLiteral("nume")).AsString(),
                                                                     q.FieldByName(QStringLiteral("prenume")).AsString()));
        Linie x{q.FieldByName(QStringLiteral("marca")).AsString(), {},
                q.FieldByName(QStringLiteral("idpers")).AsInteger(), LinieText(cine)};
        // The marca as the file shows it, kept as the sort key.
        x.scrisa = MarcaInFisier(x.marca);
        x.text.Camp(QStringLiteral("marca"), marca, x.marca, {6, true})
            .Camp(QStringLiteral("suma"), suma, q.FieldByName(QStringLiteral("suma")).AsString(), {8, true});
        linii.push_back(std::move(x));
    }
    // Shorter first, then by text, puts digits without leading zeros in order of value: 9 comes
    // before 10, which plain text order would reverse.
    std::stable_sort(linii.begin(), linii.end(), [](const Linie& a, const Linie& b) {
        if (a.scrisa.size() != b.scrisa.size())
            return a.scrisa.size() < b.scrisa.size();
        return a.scrisa != b.scrisa ? a.scrisa < b.scrisa : a.idpers < b.idpers;
    });
    for (Linie& x : linii)
        f.linii.push_back(std::move(x.text));
    return f;
}

// On false, linii still holds the lines before the bad one and must not be imported. An empty file
// is accepted and gives no lines.
bool CitesteCar(const QByteArray& continut, std::vector<LinieCar>& linii, QString& eroare)
{
    linii.clear();
    const QList<QByteArray> randuri = continut.split('\n');
    for (int i = 0; i < randuri.size(); ++i) {
        QByteArray r = randuri[i];
        if (r.endsWith('\r'))
            r.chop(1);
        // Blank lines, such as the piece after the final line end, are skipped but still counted,
        // so the numbers in messages match the file.
        if (r.trimmed().isEmpty())
            continue;
        // Latin-1 gives one character for each byte, so the column positions hold whatever the
        // bytes are.
        const QString text = QString::fromLatin1(r);
        LinieCar l;
        l.numar = i + 1;
        // Four blanks, 12, five blanks and 150 give marca 12 and suma 150.
        l.marca = text.left(6).trimmed();
        l.suma = text.mid(6, 8).trimmed();
        if (l.marca.isEmpty()) {
            eroare = QStringLiteral("Linia %1 nu are marca !").arg(l.numar);
            return false;
        }
        // Numbers only, 14 columns at most: a longer line is not the fund's.
        if (text.size() > 14 || !SumaCar(l.suma)) {
            eroare = QStringLiteral("Linia %1 (marca %2) nu are o suma valida in coloanele 7-14 !").arg(l.numar).arg(l.marca);
            return false;
        }
        linii.push_back(l);
    }
    return true;
}

// Each line read ends up either in scrise or in negasite; an unknown marca does not stop the
// others.
RezultatImportCar ImportaCar(const std::vector<LinieCar>& linii, int idRetinere)
{
    RezultatImportCar rez;
    rez.citite = int(linii.size());
    TZConnection& db = *dm->db;
    TransactionGuard tranzactie(db);
    AsteaptaAltImport(db, "persoaneretineri");
    const QString p = dm->PrefixSchema;
    for (const LinieCar& l : linii) {
        TZQuery q(nullptr, QStringLiteral("qCarPersoana"));
        q.Connection = dm->db;
        // If several employees share a marca, the one with the lowest id is taken.
        q.SQL.SetText(QStringLiteral("select id from %1personal where marca = :marca order by id limit 1").arg(p));
        q.ParamByName(QStringLiteral("marca")).SetValue(l.marca);
        q.Open();
        const int id = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("id")).AsInteger();
        q.Close();
        if (id == 0) {
            rez.negasite << l.marca;
            continue;
        }
        // Only this deduction in this month is removed. When a file lists a person twice, the
        // second line replaces the first, and both count in scrise.
        db.Exec(QStringLiteral("delete from %1persoaneretineri where idpers = $1 and luna = $2 and anul = $3 "
                               "and idretinere = $4").arg(p),
                {id, dm->LunaCurenta, dm->AnulCurent, idRetinere});
        // The amount goes as text and is cast by the server, so 12.50 never passes through a
        // binary fraction.
        db.Exec(QStringLiteral("insert into %1persoaneretineri (idpers, luna, anul, idretinere, procent, suma) "
                               "values ($1, $2, $3, $4, 0, $5::numeric)").arg(p),
                {id, dm->LunaCurenta, dm->AnulCurent, idRetinere, l.suma});
        ++rez.scrise;
    }
    // An error in the loop leaves before this point, so no part of the file is committed.
    tranzactie.Commit();
    return rez;
}

}  // namespace modules
