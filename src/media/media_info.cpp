#include "media/media_info.h"

#include "platform/child_process.h"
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
    command.arguments << QFileInfo(path).absoluteFilePath();

    runProgram(command, owner, [done = std::move(done)](const ProcessResult& result, const QString&) {
        done(result.started() ? std::optional(rowsOf(QString::fromUtf8(result.data))) : std::nullopt);
    });
}

} // namespace tovicut
