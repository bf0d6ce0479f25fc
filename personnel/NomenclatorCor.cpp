/*
 * Turns the outcome of a load into a result record: a missing file or an Exception from the loader
 * gives reusita false with a message, so callers test the flag instead of catching.
 */
#include "personnel/NomenclatorCor.h"

#include "platform/core/Exceptions.h"
#include "platform/sys/System.h"
#include "shell/ListeNationale.h"

#include <QFile>

namespace personnel {

QString FisierNomenclatorCor() { return ProgramDataFolder() + QStringLiteral("cor.csv"); }

IncarcareCor IncarcaNomenclatorCor(TZConnection& db, const QString& cale)
{
    // Checked first so that a missing file gets its own plain message.
    if (!QFile::exists(cale))
        return {false, 0, QStringLiteral("Nu gasesc fisierul!")};
    try {
        return {true, IncarcaListaNationala(db, ListaNationala::Cor, cale), QString()};
    } catch (const Exception& e) {
        return {false, 0, e.Message};
    }
}

}  // namespace personnel
