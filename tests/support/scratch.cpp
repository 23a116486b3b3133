/*
 * Gives a test a home of its own through environment variables, and makes, reads and lists files
 * there. The constructor saves and replaces the variables, and the destructor deletes the folder
 * and puts them back. scratchPath() starts from QDir::home(), which follows HOME, so it and the
 * makers built on it need a living ScratchHome to stay inside the folder.
 */
#include "support/scratch.h"

#include "platform/files.h"
#include "platform/name_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace tovicut {

ScratchHome::ScratchHome()
{
    // Thrown before a variable changes, as no destructor runs to restore them after a failed
    // constructor.
    if (!m_root.isValid())
        throw std::runtime_error("No scratch folder could be made.");

    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},           {"TMPDIR", "tmp"},
        {"XDG_RUNTIME_DIR", "run"}, {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto& [variable, name] : folders) {
        QDir().mkdir(m_root.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setVariable(variable, m_root.filePath(name));
    }
    // Nothing here creates this socket, so connecting fails instead of reaching the user's own
    // bus.
    for (const char* bus : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"})
        setVariable(bus, "unix:path=" + m_root.filePath("no-bus"));
    // Listed so that a test which changes it leaves no trace.
    setVariable("PATH", qEnvironmentVariable("PATH"));
}

ScratchHome::~ScratchHome()
{
    // Qt reads names as UTF-8 and cannot remove those that are not.
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(QFile::encodeName(m_root.path()).toStdString(), ignored);
    for (const auto& [name, value] : m_earlierVariables.asKeyValueRange()) {
        // Null means that the variable was not set; one set to an empty value is put back as
        // empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

void ScratchHome::setVariable(const char* name, const QString& value)
{
    // insert() replaces an earlier entry, so a second call for the same name would lose the value
    // to restore.
    m_earlierVariables.insert(name, qgetenv(name));
    qputenv(name, QFile::encodeName(value));
}

QString scratchPath(const QString& name)
{
    const QString path = QDir::home().absoluteFilePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString makeFile(const QString& name, const QByteArray& content)
{
    const QString path = scratchPath(name);
    if (!writeFileSafely(path, content))
        throw std::runtime_error("Could not write " + path.toStdString());
    return path;
}

QString makeScript(const QString& name, const QByteArray& body)
{
    const QString path = makeFile(name, "#!/bin/sh\n" + body + '\n');
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

QByteArray contentOf(const QString& path)
{
    // A file that cannot be read gives the same result as an empty one.
    return readSmallFile(path).value_or(QByteArray());
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString renameToBytes(const QString& path, const QByteArray& name)
{
    const QByteArray renamed = QFile::encodeName(QFileInfo(path).absolutePath()) + '/' + name;
    // Called directly because the new name is raw bytes, which a QString might not carry
    // unchanged.
    if (std::rename(QFile::encodeName(path).constData(), renamed.constData()) != 0)
        throw std::runtime_error("Could not rename " + path.toStdString());
    return pathFromBytes(renamed);
}

QByteArrayList byteNamesIn(const QString& folder)
{
    QByteArrayList names;
    for (const QString& entry : entriesOf(folder)) {
        const QByteArray bytes = bytesOfPath(entry);
        names << bytes.sliced(bytes.lastIndexOf('/') + 1);
    }
    std::ranges::sort(names);
    return names;
}

} // namespace tovicut
