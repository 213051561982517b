#pragma once

// The editor's settings (QSettings, native and INI format, user scope) kept
// in a folder of the test's own, so that no test reads or writes the
// settings of the user running it, nor those of another test.

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

// Points the user-scope settings of both formats at folder.
inline void pointSettingsAt(const QString &folder)
{
    for (const auto format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, folder);
}

// One folder for the whole run: the windows keep one settings object per
// process, built on first use, so the folder must be set before the first
// window asks for it and must not change afterwards.
inline void useRunSettingsFolder()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    done = true;
    pointSettingsAt(folder.path());
}

// A folder of one test's own while it lives; afterwards the standard one.
class KvScopedSettingsFolder
{
public:
    KvScopedSettingsFolder() { pointSettingsAt(m_folder.path()); }
    ~KvScopedSettingsFolder()
    {
        pointSettingsAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    KvScopedSettingsFolder(const KvScopedSettingsFolder &) = delete;
    KvScopedSettingsFolder &operator=(const KvScopedSettingsFolder &) = delete;

    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace kvtest
