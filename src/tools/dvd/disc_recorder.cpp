/*
 * Builds the two xorriso command lines and reads what xorriso prints in return: the list of drives
 * and the progress of a burn. Nothing is kept between calls except the compiled patterns.
 */
#include "tools/dvd/disc_recorder.h"

#include "base/numbers.h"
#include "base/text.h"
#include "platform/special_folders.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tovicut {

Command driveListCommand()
{
    return {.program = findProgram("xorriso"), .arguments = {"-devices"}};
}

Command burnCommand(const BurnRequest& request)
{
    // `-as cdrecord` comes first, because it makes xorriso read all that follows as cdrecord's
    // options.
    QStringList arguments{"-as", "cdrecord", "-v", "dev=" + request.drive};
    if (request.testOnly)
        arguments << "-dummy";
    if (request.keepAppendable)
        arguments << "-multi";
    arguments << "-eject" << request.image;
    return {.program = findProgram("xorriso"), .arguments = arguments};
}

std::vector<Drive> drivesIn(const QString& driveList)
{
    // 0  -dev '/dev/sr0' rwrw-- :  'MAKER   ' 'DVD-RW 123'
    static const QRegularExpression driveLine(R"(^\d+\s+-dev '([^']+)'[^']*(.*))");
    std::vector<Drive> drives;
    for (const QString& line : linesOf(driveList)) {
        // The line above gives "/dev/sr0" and, with the quotes removed and the runs of spaces
        // closed up, "MAKER DVD-RW 123". Lines of another form are skipped.
        if (const auto match = driveLine.match(line); match.hasMatch())
            drives.push_back({match.captured(1), match.captured(2).remove('\'').simplified()});
    }
    return drives;
}

std::optional<int> burntPercent(const QString& line)
{
    // The total has to begin with 1 to 9, so the division below is never by zero. "30 of 120 MB
    // written" gives 25.
    static const QRegularExpression progress(R"((\d+) of +([1-9]\d*) MB written)");
    const auto match = progress.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return std::min(100, truncatedInt(100 * leadingNumber(match.captured(1)) / leadingNumber(match.captured(2))));
}

QString fileBehind(const QString& drive)
{
    constexpr QLatin1String prefix("stdio:");
    const QString path = drive.startsWith(prefix) ? drive.mid(prefix.size()) : drive;
    // A name where nothing exists yet also gives an empty path, as there is nothing to replace.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace tovicut
