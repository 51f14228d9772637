#pragma once

#include "core/appinit.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QString>

// While it lives, nothing can be written to the settings store: a folder stands where its file
// should be. The file, with what it held, comes back at the end.
class UnwritableSettings
{
public:
    UnwritableSettings()
        : m_file(settingsFile(appKey()))
        , m_kept(m_file + QStringLiteral(".kept"))
    {
        QFile::remove(m_kept);
        m_valid
            = (!QFile::exists(m_file) || QFile::rename(m_file, m_kept)) && QDir().mkpath(m_file);
    }
    ~UnwritableSettings() { restore(); }
    UnwritableSettings(const UnwritableSettings &) = delete;
    UnwritableSettings &operator=(const UnwritableSettings &) = delete;

    bool isValid() const { return m_valid; }
    // The file comes back now.
    void restore()
    {
        if (!m_valid)
            return;
        m_valid = false;
        QDir(m_file).removeRecursively();
        QFile::rename(m_kept, m_file);
    }

private:
    QString m_file;
    QString m_kept;
    bool m_valid = false;
};
