/*
 * Converts, rounds and checks plain values, moves bytes over sockets, makes temporary files and
 * saves a pending row. The routines don't call one another and keep nothing between calls, so no
 * order is needed. ExistaValoare alone leans on shared state: the connection and the bound schema
 * in dm. Failure is told in different ways: a short count, false, a dialog with a substitute name,
 * or an exception.
 */
#include "shell/Functii.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlText.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

#include <QAbstractSocket>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryFile>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <string>

QString InlocuiesteText(const QString& text, const QString& vechi, const QString& nou, bool doarPrimul)
{
    // An empty `vechi` would match at every position and, with a non-empty `nou`, the text would
    // grow without end.
    if (vechi == nou || vechi.isEmpty())
        return text;
    QString result = text;
    qsizetype pos = 0;
    while (pos < result.size()) {
        if (QStringView(result).mid(pos).startsWith(vechi)) {
            result.replace(pos, vechi.size(), nou);
            if (doarPrimul)
                break;
            // Stepping over the inserted text ends the loop even when `nou` contains `vechi`. With
            // an empty `nou` the position stays, but earlier text is not looked at again: removing
            // "ab" from "aabb" leaves "ab".
            pos += nou.size();
        } else {
            ++pos;
        }
    }
    return result;
}

QString EscapeazaSql(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\'' || c == u'\\')
            out += c;
        out += c;
    }
    return out;
}

bool ExistaValoare(const QString& tabel, const QString& coloana, const QString& valoare)
{
    // The prefix ends in the dot that joins it to a table name; the check and the quoting need the
    // bare schema name.
    QString schema = dm->PrefixSchema;
    schema.chop(1);
    if (!IsValidSchemaName(schema) || !IsPlainIdentifier(tabel) || !IsPlainIdentifier(coloana))
        throw Exception(QStringLiteral("Nume de tabel sau coloana nepermis: \"%1.%2\"").arg(tabel, coloana));
    // Names fold to lower case, as the server folds them unquoted.
    const QString sql = QStringLiteral("select 1 from %1.%2 where upper(%3) = upper($1) limit 1")
                            .arg(QuoteIdent(schema), QuoteIdent(tabel.toLower()), QuoteIdent(coloana.toLower()));
    // Identifiers cannot be bound as parameters, so they are checked and quoted into the text,
    // while the value travels as $1.
    const TPgResult r = dm->db->ExecuteParams(sql, {valoare.toUtf8()});
    return PQntuples(r.get()) > 0;
}

bool DataValida(int zi, int luna, int an) { return IsValidDate(an, luna, zi); }

// Works on the printed digits: 2.675 kept to 2 decimals prints as "2.675", loses its 5 and becomes
// "2.68". The sign is left alone, so -2.5 at 0 decimals gives -3.
double RotunjesteZecimal(double valoare, int zecimale)
{
    if (!std::isfinite(valoare))
        return valoare;
    // Past the exact decimal expansion of any double there is nothing left
    // to round.
    zecimale = std::clamp(zecimale, 0, 1100);
    // One decimal more than kept, then carry a final 5 or more upwards.
    // Written without the C library, whose locale may put a comma there.
    std::string s(size_t(zecimale) + 400, '\0');
    // The 400 spare characters hold the sign, the point, the extra decimal and the at most 309
    // integer digits of a double, so the conversion has room.
    const auto scris = std::to_chars(s.data(), s.data() + s.size(), valoare, std::chars_format::fixed, zecimale + 1);
    s.resize(size_t(scris.ptr - s.data()));
    const bool up = s.back() >= '5';
    s.pop_back();
    if (up) {
        int i = int(s.size()) - 1;
        bool carry = true;
        while (carry && i >= 0) {
            char& c = s[size_t(i)];
            if (c == '.' || c == '-') {
                --i;
                continue;
            }
            if (c == '9') {
                c = '0';
                --i;
            } else {
                ++c;
                carry = false;
            }
        }
        // A carry still pending here means that all the digits were 9: 9.995 at 2 decimals goes
        // from "9.99" to "0.00", then to "10.00". The 1 goes after a minus sign.
        if (carry)
            s.insert(s[0] == '-' ? 1 : 0, "1");
    }
    double rezultat = 0;
    std::from_chars(s.data(), s.data() + s.size(), rezultat);
    return rezultat;
}

double Rotunjeste(double valoare, unsigned char zecimale)
{
    // nearbyint sends exact halves to the even neighbour. The nudge takes 0.125 at 2 decimals just
    // past 12.5 hundredths, so it gives 0.13 instead of 0.12.
    if (FloatToStr(valoare).endsWith(u'5'))
        valoare += 1e-13;
    const double factor = 1.0 / std::pow(10.0, zecimale);
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(valoare / factor) * factor;
    // The rounding mode belongs to the whole thread, so the caller's mode is put back.
    std::fesetround(oldMode);
    return r;
}

int PrimesteTot(QAbstractSocket& socket, char* buffer, int lungime, int timeoutMs)
{
    int total = 0;
    while (total < lungime) {
        // Bytes already buffered are taken first, since waitForReadyRead waits for new ones. The
        // timeout starts again at each wait and does not bound the whole transfer.
        if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(timeoutMs))
            break;
        const qint64 n = socket.read(buffer + total, lungime - total);
        if (n <= 0)
            break;
        total += int(n);
    }
    return total;
}

int TrimiteTot(QAbstractSocket& socket, const char* buffer, int lungime, int timeoutMs)
{
    int total = 0;
    while (total < lungime) {
        const qint64 n = socket.write(buffer + total, lungime - total);
        if (n <= 0)
            break;
        total += int(n);
    }
    // write only queues the bytes; they must be flushed before they count as sent. On a failed
    // wait, those still queued are taken off the result.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return total - int(socket.bytesToWrite());
    return total;
}

bool CodFiscalValid(const QString& cod)
{
    QString c = cod;
    c.replace(u'_', u' ');
    c = c.trimmed();
    for (QChar ch : c)
        if (ch < u'0' || ch > u'9')
            return false;
    // Captures `c` by reference, so it reads the padded code after the padding below.
    auto digit = [&](int i) { return c[i].unicode() - u'0'; };
    if (c.size() >= 2 && c.size() <= 10) {
        // Leading zeros line a short code up with the weights. For "19" the sum is 1 * 2 = 2, and
        // 20 % 11 = 9 matches the last digit.
        c = c.rightJustified(10, u'0');
        static const int key[] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += digit(i) * key[i];
        int control = sum * 10 % 11;
        if (control == 10)
            control = 0;
        return control == digit(9);
    }
    if (c.size() == 13) {
        static const int weights[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += digit(i) * weights[i];
        const int rest = sum % 11;
        // A remainder of 10 does not fit in one digit and is written as 1.
        return digit(12) == rest || (rest == 10 && digit(12) == 1);
    }
    return false;
}

QString FisierTemporar()
{
    QTemporaryFile f(TempFolder() + QStringLiteral("zelXXXXXX.tmp"));
    // Without this the file would be deleted when `f` goes out of scope, before the caller could
    // use the name.
    f.setAutoRemove(false);
    if (!f.open()) {
        ShowMessage(QStringLiteral("System error"));
        return QStringLiteral("kk.tmp");
    }
    const QString name = f.fileName();
    f.close();
    return QDir::toNativeSeparators(name);
}

int RestImpartire(const QString& numar, int n)
{
    int r = 0;
    for (QChar ch : numar) {
        // r followed by the digit, as a number: r * 10 + digit.
        const int v = StrToInt(QString::number(r) + ch);
        // The remainder stays below a positive n, so numbers of any length work: 1234 by 97 goes
        // 1, 12, 26, then 264 gives 70.
        r = v - n * (v / n);
    }
    return r;
}

int TextLaInt(const QString& text)
{
    if (text.isEmpty())
        return 0;
    return StrToInt(text);
}

QString SpatiuDacaGol(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

void IncarcaFundal(QLabel* imagine, const QString& caleFundal, bool strech)
{
    QPixmap pm;
    if (!pm.load(caleFundal) && !pm.load(QStringLiteral("fundal.jpg")))
        throw Exception(QStringLiteral("Imaginea de fundal \"%1\" nu poate fi incarcata").arg(caleFundal));
    imagine->setPixmap(pm);
    imagine->setScaledContents(strech);
}

bool SalveazaLaIesire(TDataSet* t)
{
    if (!t->Active() || (t->State() != dsEdit && t->State() != dsInsert))
        return true;
    try {
        t->Post();
        return true;
    } catch (const EAbort&) {
        // Must stand before the catch-all, which would otherwise turn an abort into the question
        // below.
        throw;
    } catch (...) {
        const QString motiv = ErrorMessage(std::current_exception());
        // After a save that failed: an Enter typed ahead drops nothing.
        if (MessageDlg(QStringLiteral("Modificarile nu pot fi salvate: ") + motiv +
                           QStringLiteral("\nInchideti fara salvare?"),
                       mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
            return false;
        t->Cancel();
        return true;
    }
}
