/*
 * Maps registry keys and values onto QSettings: a key becomes a group path starting with the name
 * of its root, and a value an entry under that path. OpenKey sets the current path from which the
 * value methods build their entry names, so it has to come first. With no key open, ReadString
 * gives an empty text, while ReadInteger and the writes throw. The storage is chosen in the
 * constructor from a path shared by all objects.
 */
#include "platform/files/Registry.h"

#include "platform/core/Exceptions.h"

#include <QSettings>

namespace {
// A static inside a function is built on first use, so the path is ready even for a call made
// during static initialisation.
QString& storageFile()
{
    static QString path;
    return path;
}
}  // namespace

// Affects only objects constructed afterwards; existing ones keep the storage they opened.
void TRegistry::SetStorageFile(const QString& path) { storageFile() = path; }

TRegistry::TRegistry()
{
    if (storageFile().isEmpty())
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("kelbo"), QStringLiteral("registry"));
    else
        settings_ = std::make_unique<QSettings>(storageFile(), QSettings::IniFormat);
}

// Defined here because unique_ptr needs the complete QSettings to delete it, and the header only
// declares the class.
TRegistry::~TRegistry() = default;

// QSettings separates groups with '/', so "\Software\X\" under the default root becomes
// "HKEY_CURRENT_USER/Software/X". A key that is empty or only slashes means the root itself.
// RootKey is read at the time of the call, so changing it later does not move a key already open.
QString TRegistry::groupOf(const QString& key) const
{
    QString k = key;
    k.replace(u'\\', u'/');
    while (k.startsWith(u'/'))
        k.remove(0, 1);
    while (k.endsWith(u'/'))
        k.chop(1);
    const QString root = RootKey == HKEY_CURRENT_USER ? QStringLiteral("HKEY_CURRENT_USER")
                                                      : QStringLiteral("HKEY_LOCAL_MACHINE");
    return k.isEmpty() ? root : root + u'/' + k;
}

bool TRegistry::KeyExists(const QString& key) const
{
    const QString group = groupOf(key);
    // Brings in what other users of the same storage have written. The '/' added to the prefix
    // below keeps "A/B" from being found through "A/BC".
    settings_->sync();
    // A key exists when it holds a value or a sub-key, or was created empty.
    for (const QString& k : settings_->allKeys())
        if (k.startsWith(group + u'/'))
            return true;
    return false;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    // Comes before any check, so a failed open leaves no key open, not the previous one.
    CloseKey();
    const QString group = groupOf(key);
    if (!KeyExists(key)) {
        if (!canCreate)
            return false;
        // Keys without values are kept by a marker, as QSettings drops empty
        // groups.
        settings_->setValue(group + QStringLiteral("/.key"), true);
        settings_->sync();
    }
    current_ = group;
    open_ = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) { return OpenKey(key, false); }

void TRegistry::CloseKey()
{
    if (open_)
        settings_->sync();
    open_ = false;
    current_.clear();
}

bool TRegistry::ValueExists(const QString& name) const
{
    return open_ && settings_->contains(current_ + u'/' + name);
}

QString TRegistry::ReadString(const QString& name) const
{
    if (!open_)
        return {};
    return settings_->value(current_ + u'/' + name).toString();
}

// A value stored as text still reads as a number if it converts, so "12" gives 12. A missing
// value, a closed key and text that does not convert all throw the same message.
int TRegistry::ReadInteger(const QString& name) const
{
    if (!ValueExists(name))
        throw Exception(QStringLiteral("Invalid data type for '%1'").arg(name));
    bool ok = false;
    const int v = settings_->value(current_ + u'/' + name).toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v;
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    if (!open_)
        throw Exception(QStringLiteral("Failed to set data for '%1'").arg(name));
    settings_->setValue(current_ + u'/' + name, value);
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    if (!open_)
        throw Exception(QStringLiteral("Failed to set data for '%1'").arg(name));
    settings_->setValue(current_ + u'/' + name, value);
}

bool TRegistry::DeleteValue(const QString& name)
{
    // Also false when no key is open, so remove never runs on a path built from an empty current_.
    if (!ValueExists(name))
        return false;
    settings_->remove(current_ + u'/' + name);
    return true;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList out;
    if (!open_)
        return out;
    // childKeys lists only the values directly in this group, not those of sub-keys. endGroup must
    // follow, or the group would be put before every later entry name. The marker from OpenKey is
    // left out of the result.
    settings_->beginGroup(current_);
    for (const QString& k : settings_->childKeys())
        if (k != QStringLiteral(".key"))
            out << k;
    settings_->endGroup();
    return out;
}
