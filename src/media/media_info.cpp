#include "media/media_info.h"

#include "platform/child_process.h"
#include "platform/name_bytes.h"
#include "platform/special_folders.h"

#include <QFileInfo>

namespace tovicut {
namespace {

MediaInfoRow rowOf(const QString& line)
{
    const qsizetype separator = line.indexOf(" :");
    const QString key = separator < 0 ? QString() : line.left(separator).trimmed();
    const QString value = line.mid(separator + 1).trimmed();
    return {key.isEmpty() ? value : key, value};
}

MediaInfoRows rowsOf(const QString& report)
{
    MediaInfoRows rows;
    if (const QString text = report.trimmed(); !text.isEmpty()) {
        for (const QString& line : text.split('\n'))
            rows.push_back(rowOf(line));
    }
    return rows;
}

} // namespace

void readMediaInfo(const QString& path, QObject* owner, std::function<void(const std::optional<MediaInfoRows>&)> done,
                   MediaInfoDetail detail)
{
    // The tool reads names and writes its report in the encoding of the locale.
    Command command{.program = findProgram("mediainfo"), .environment = {{"LC_ALL", "C.UTF-8"}}, .outputIsData = true};
    if (detail == MediaInfoDetail::Full)
        command.arguments << "-f";
    const QString file = QFileInfo(path).absoluteFilePath();
    command.arguments << file;

    runProgram(command, owner, [done = std::move(done), file](const ProcessResult& result, const QString&) {
        // The tool is given a stand-in for a name that is not UTF-8, and the report names the file as the user does.
        const QString report = QString::fromUtf8(result.data)
                                   .replace(file, readablePath(file))
                                   .replace(QFileInfo(file).path(), QFileInfo(readablePath(file)).path());
        done(result.started() ? std::optional(rowsOf(report)) : std::nullopt);
    });
}

} // namespace tovicut
