#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace tovicut {

/// While it lives, the home, XDG and temporary folders lie in a fresh folder and no D-Bus service can be reached.
/// Every test runs inside one.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();

private:
    void setVariable(const char* name, const QString& value);

    QTemporaryDir m_root;
    QMap<QByteArray, QByteArray> m_earlierVariables;
};

/// A path in the scratch home. The folders on the way to it are created.
QString scratchPath(const QString& name);

/// Writes a file in the scratch home and returns its path.
QString makeFile(const QString& name, const QByteArray& content = {});

/// The same for an executable shell script, to stand in for a program.
QString makeScript(const QString& name, const QByteArray& body);

QByteArray contentOf(const QString& path);

/// The sorted names in a folder, hidden ones included.
QStringList namesIn(const QString& folder);

/// Gives a file a name of the bytes given, which need not be UTF-8, in its folder, and returns the program's path of
/// it.
QString renameToBytes(const QString& path, const QByteArray& name);

/// The sorted names in a folder as the bytes that they are.
QByteArrayList byteNamesIn(const QString& folder);

} // namespace tovicut
