#pragma once

#include "platform/held_folder.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace tovicut {

/// Where a run has its programs write the files that it makes. An output folder may be shared, and whoever else may
/// write it could put a link at an output's name before ffmpeg opens it, which ffmpeg would follow. So each file is
/// written in a folder of this user's alone, with a random name, inside its own output folder, and a finished one is
/// renamed into place: the rename replaces whatever is at the name then, a link included, and never writes through it.
/// Whoever may write the output folder may also rename the private folder and put one of their own at its name: so
/// every staged name, and every rename out of it, goes through the folder that was made and is held open. A
/// half-written file never has the final name. The folders go, with what they still hold, with this object.
class OutputStaging {
public:
    OutputStaging() = default;
    /// `files` are the program's paths of the final names, and `prefixes` those that a program adds endings of its own
    /// to (the log of passes). Where a folder is not there, or is on a file system without owners, where no folder can
    /// be this user's alone, its files are written in place, as they always were: the program that writes them then
    /// tells why it cannot. Where a folder is there but nothing can be made in it, or one could be made but not reached
    /// by a name that only this user can change, nothing is to be written: `problem` says why.
    explicit OutputStaging(const QStringList& files, const QStringList& prefixes = {});
    ~OutputStaging() = default;
    OutputStaging(OutputStaging&& other) noexcept = default;
    OutputStaging& operator=(OutputStaging&& other) noexcept = default;
    OutputStaging(const OutputStaging&) = delete;
    OutputStaging& operator=(const OutputStaging&) = delete;

    /// Where the program writes `file`: the path in its private folder, through the descriptor that holds it, or `file`
    /// itself when it is not staged.
    [[nodiscard]] QString stagedPath(const QString& file) const;
    /// The same for a prefix.
    [[nodiscard]] QString stagedPrefix(const QString& prefix) const { return m_prefixes.value(prefix, prefix); }
    /// A program's arguments with each word that names a file, or begins with a prefix, in its staged form; so too a
    /// prefix within x265's parameters, where it stands escaped.
    [[nodiscard]] QStringList arguments(const QStringList& words) const;

    /// The final path of a staged file, which a person is shown; a file that is not staged is returned as it is.
    [[nodiscard]] QString finalPath(const QString& stagedFile) const;

    /// A written file, opened where it was written, before it is placed: through the private folder for a staged file,
    /// and else by its name, without following a link. Invalid where it is no regular file.
    [[nodiscard]] OpenedFile open(const QString& stagedFile) const;

    /// Renames a staged file into place, and returns its final path; a file that is not staged is returned as it is.
    /// Empty when the rename failed: the file then stays where it was written until this object goes.
    QString place(const QString& stagedFile);

    /// Renames every staged file that is there into place, and returns their final paths.
    QStringList placeRemaining();

    /// Renames everything in the private folders into the folders that they stand in, as a program that writes files
    /// of its own naming after a prefix leaves them. Returns the final paths.
    QStringList placeAll();

    /// The private folders, as the bytes of their paths as they were made.
    [[nodiscard]] QByteArrayList folders() const;

    /// Why the run must not write its files, or nothing.
    [[nodiscard]] const QString& problem() const { return m_problem; }

private:
    struct Staged {
        QString finalPath;
        std::size_t folder = 0; ///< Which of `m_folders`
        QByteArray name;        ///< In the private folder, and in the output folder
    };

    std::vector<HeldFolder> m_folders;
    QHash<QString, Staged> m_staged;    ///< By staged path
    QHash<QString, QString> m_final;    ///< Staged path by final path
    QHash<QString, QString> m_prefixes; ///< The same for prefixes
    QString m_problem;
};

} // namespace tovicut
