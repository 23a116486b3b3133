#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace tovicut {

/// One line of the report of `mediainfo`. A heading stands in both columns, and an empty row parts the sections.
struct MediaInfoRow {
    QString key;
    QString value; ///< With its colon: ": MPEG-4"

    bool operator==(const MediaInfoRow&) const = default;
};

using MediaInfoRows = std::vector<MediaInfoRow>;

enum class MediaInfoDetail { Usual, Full };

/// Describes a file. There are no rows when the tool cannot read it, and none at all when it is not installed.
///
/// `done` is never called from within this call, and not at all when `owner` is destroyed first.
void readMediaInfo(const QString& path, QObject* owner, std::function<void(const std::optional<MediaInfoRows>&)> done,
                   MediaInfoDetail detail = MediaInfoDetail::Usual);

} // namespace tovicut
