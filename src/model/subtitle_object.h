#pragma once

#include "base/user_message.h"

#include <QString>

#include <optional>
#include <vector>

namespace tovicut {

enum class SubtitleKind {
    Soft, ///< A stream of the output
    Hard, ///< Burnt into the picture
};

struct SubtitleObject {
    SubtitleKind Type = SubtitleKind::Soft;
    int StreamID = 0;

    // Soft
    bool SoftUseExternalFile = false;
    bool SoftCopyEmbededSubtitleStream = false;
    QString ExternalSoftSubtitleFile;
    int StreamCopy = 0; ///< Counts the source's subtitle streams from 1; 0 is none
    bool FixDuration = false;
    QString StreamLangauge; ///< "English [eng]"

    // Hard
    bool HardburningUseExternalFile = false;
    bool HardburningUseEmbededStream = false;
    QString ExternalHardburningSubtitleFile;
    int StreamHardBurnStreamID = 0; ///< Counts the source's subtitle streams from 0
    QString CharsetEncoding;        ///< "Auto", "UTF-8" or "UTF-16"
    bool HardburningScaler = false; ///< Scales picture subtitles to the output size

    bool operator==(const SubtitleObject&) const = default;
};

/// Why a subtitle of this kind may not join the others; nothing when it may. Pasted settings bypass this rule, so
/// readers of the list cannot rely on it.
[[nodiscard]] std::optional<UserMessage> refusalToAddSubtitle(const std::vector<SubtitleObject>& subtitles,
                                                              SubtitleKind kind);

} // namespace tovicut
