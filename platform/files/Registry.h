#pragma once
// The per-user key store that stands in for the registry: keys are paths
// such as "\Software\Brevanta\Comune", values are named strings or
// integers. It lives in the user's settings storage (QSettings).
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

class TRegistry {
public:
    enum RootKeyKind { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

    TRegistry();
    ~TRegistry();

    RootKeyKind RootKey = HKEY_CURRENT_USER;

    // Opens a key; without canCreate, a key that does not exist is not
    // opened and the result is false.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool KeyExists(const QString& key) const;
    QString CurrentPath() const { return current_; }

    bool ValueExists(const QString& name) const;
    // An empty text when the value does not exist.
    QString ReadString(const QString& name) const;
    int ReadInteger(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    bool DeleteValue(const QString& name);
    QStringList GetValueNames() const;

    // Where the keys are kept: empty for the user's settings storage, or a
    // file (tests keep their own).
    static void SetStorageFile(const QString& path);

private:
    QString groupOf(const QString& key) const;
    std::unique_ptr<QSettings> settings_;
    QString current_;
    bool open_ = false;
};
