/*
 * Opens a zip file with libarchive and writes its entries one after another below a newly made
 * folder. The first entry that is refused or fails ends the work, and what was written before it
 * stays. Success also needs the archive to be read to its end.
 */
#include "update/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <array>
#include <memory>

namespace tovicut {
namespace {

constexpr size_t blockSize = 65536;

// ".." counts only as a whole part of the path: "a/../b" is refused, "a..b" is not.
bool staysInside(const QString& name)
{
    return !name.isEmpty() && !name.startsWith('/') && !name.split('/').contains("..");
}

bool writeFile(archive* zip, const QString& path, bool isProgram)
{
    QFile file(path);
    // NewOnly makes a second entry of the same name fail instead of overwriting the first.
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;

    std::array<char, blockSize> block{};
    // Zero ends the entry's data; a negative size is an error.
    while (const la_ssize_t size = archive_read_data(zip, block.data(), block.size())) {
        if (size < 0 || file.write(block.data(), size) != size)
            return false;
    }
    // No other right is taken over from the archive.
    const QFile::Permissions toRun = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // What QFile still holds in its buffer can fail to reach the disk, which flush() reports.
    return file.flush() && (!isProgram || file.setPermissions(file.permissions() | toRun));
}

bool unpackEntry(archive* zip, archive_entry* entry, const QDir& folder)
{
    const QString name = QFile::decodeName(archive_entry_pathname(entry));
    if (!staysInside(name))
        return false;

    const mode_t mode = archive_entry_mode(entry);
    if (S_ISDIR(mode))
        return folder.mkpath("./" + name);
    // Whatever is neither a folder nor a regular file fails here, and with it the whole archive.
    return S_ISREG(mode) && writeFile(zip, folder.path() + '/' + name, (mode & S_IXUSR) != 0);
}

} // namespace

bool unpackZip(const QString& zipFile, const QString& folder)
{
    const std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(), archive_read_free);
    // Only the directory at the end of an archive tells links from files, and shows that the archive is whole.
    if (!zip || archive_read_support_format_zip_seekable(zip.get()) != ARCHIVE_OK
        || archive_read_open_filename(zip.get(), QFile::encodeName(zipFile).constData(), blockSize) != ARCHIVE_OK
        || !QDir().mkdir(folder))
        return false;

    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
        if (!unpackEntry(zip.get(), entry, folder))
            return false;
    }
    // A mere warning ends the loop too, since it is not ARCHIVE_OK, and makes the result false.
    return status == ARCHIVE_EOF;
}

} // namespace tovicut
