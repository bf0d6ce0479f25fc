#include "shell/ScriereAtomica.h"

#include <QSaveFile>
#include <stdexcept>

std::function<void()> InainteDeInlocuire;

void ScrieAtomic(const QString& cale, const QByteArray& continut)
{
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(continut) != continut.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(cale, f.errorString()).toStdString());
    if (InainteDeInlocuire)
        InainteDeInlocuire();
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(cale, f.errorString()).toStdString());
}
