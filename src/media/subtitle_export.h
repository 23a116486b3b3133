#pragma once

#include <QString>

#include <functional>

class QObject;

namespace tovicut {

/// In the order of their menu's rows.
enum class SubtitleFormat { Ass, Srt, DvdSubtitle };

/// With its dot.
[[nodiscard]] QString extensionOf(SubtitleFormat format);

struct SubtitleExport {
    QString ffmpeg;
    QString source;
    QString streamLine; ///< The stream's line in ffmpeg's report
    SubtitleFormat format = SubtitleFormat::Ass;
    QString file;
};

enum class ExportResult { Written, NotConverted, NotWritable, NoProgram };

/// Writes one subtitle stream into a file of its own. An existing file is replaced on success and only then. When
/// `owner` is destroyed first, the export ends, leaves nothing behind and does not call `done`.
void exportSubtitles(const SubtitleExport& request, QObject* owner, std::function<void(ExportResult)> done);

} // namespace tovicut
