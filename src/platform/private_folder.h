#pragma once

#include <QTemporaryDir>

namespace tovicut {

/// A fresh folder that only this user can enter. It goes, with all it holds, when this object does, and the next start
/// removes it when the program was killed first.
class PrivateFolder {
public:
    /// In the temporary folder.
    PrivateFolder();
    /// Hidden inside `parent`, for files that are to reach their names there by a rename.
    explicit PrivateFolder(const QString& parent);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    [[nodiscard]] bool isValid() const { return m_folder.isValid(); }

    /// Both are empty when the folder could not be made, so nothing is ever written elsewhere in its place.
    [[nodiscard]] QString path() const { return m_folder.path(); }
    [[nodiscard]] QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /// Removes the folder now, as this object's end would.
    void remove();

private:
    QTemporaryDir m_folder;
    int m_lock = -1;
};

} // namespace tovicut
