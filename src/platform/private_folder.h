#pragma once

#include "platform/held_folder.h"

#include <QFile>
#include <QString>

namespace tovicut {

/// A fresh folder that only this user can enter. It goes, with all it holds, when this object does, and the next start
/// removes it when the program was killed first.
class PrivateFolder {
public:
    /// In the temporary folder.
    PrivateFolder();
    /// Hidden inside `parent`, for files that are to reach their names there by a rename. Others may write `parent`:
    /// the folder is then named through what holds it open, so that whoever renames it cannot steer what is written.
    explicit PrivateFolder(const QString& parent);
    ~PrivateFolder() = default;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    [[nodiscard]] bool isValid() const { return m_folder.isValid(); }

    /// Both are empty when the folder could not be made, so nothing is ever written elsewhere in its place.
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString filePath(const QString& name) const { return isValid() ? m_path + '/' + name : QString(); }

    /// A new file in the folder, opened for writing through what holds the folder.
    [[nodiscard]] OpenedFile createFile(const QString& name, mode_t mode) const
    {
        return m_folder.createFile(QFile::encodeName(name), mode);
    }

    /// Renames `name` out of the folder into its parent as `target`, only where nothing has that name there. False,
    /// with `errno` EEXIST, where the name is taken.
    [[nodiscard]] bool moveOutAsNew(const QString& name, const QString& target) const
    {
        return m_folder.moveOutAsNew(QFile::encodeName(name), QFile::encodeName(target));
    }

    /// Removes the folder now, as this object's end would.
    void remove();

private:
    HeldFolder m_folder;
    QString m_path;
};

} // namespace tovicut
