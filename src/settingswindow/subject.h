#pragma once

#include "commandline/limits/choice_refusals.h"
#include "commandline/limits/option_reach.h"
#include "model/batch_object.h"
#include "model/ffmpeg_capabilities.h"
#include "model/preferences.h"
#include "model/run_plan.h"

#include <QVariant>

#include <concepts>
#include <functional>

namespace tovicut {

/// What a page works out once each time that it shows a job, for all of its rows that read it.
struct Showing {
    std::optional<RunPlan> plan; ///< The job's lines as its settings stand, built at the first asking
};

/// What a page shows: a job, and the index of its audio stream, subtitle or filter. Valid only during the call that
/// receives it.
///
/// It converts to the job and to the page's record, so a callback simply names what it needs:
/// `[](FilterObject& filter) { ... }`, `[](const batchObject& job) { ... }`. The general and advanced records are there
/// for every page, the others only for their own.
struct Subject {
    batchObject& job;
    int index = 0;                  ///< On the video page: the audio stream that was shown last, which the job may lack
    FFmpegCapabilities ffmpeg = {}; ///< What the ffmpeg in use can do; its version is 0 while that is not known
    const Preferences* preferences = nullptr; ///< The user's; null where a page is shown without them
    /// Set while a page shows the job, which stays as it is meanwhile; null where the job may change, as in an edit.
    Showing* showing = nullptr;

    // NOLINTBEGIN(google-explicit-constructor, bugprone-unchecked-optional-access)
    operator batchObject&() const { return job; }
    operator GeneralObject&() const { return job.EncodeGeneralObject; }
    operator AdvancedObject&() const { return job.EncodeAdvancedObject; }
    operator VideoObject&() const { return job.EncodeVideoStreamsObjects.value(); }
    operator MetadataObject&() const { return job.EncodeMetadataObjects.value(); }
    operator AudioObject&() const { return job.EncodeAudioStreamsObjects.at(index); }
    operator SubtitleObject&() const { return job.EncodeSubtitleObjects.at(index); }
    operator FilterObject&() const { return job.EncodeFilterObjects.at(index); }
    // NOLINTEND(google-explicit-constructor, bugprone-unchecked-optional-access)
};

using Change = std::function<void(const Subject&)>;
using Condition = std::function<bool(const Subject&)>;

/// One member of one of a subject's records.
struct Field {
    std::function<QVariant(const Subject&)> read;
    std::function<void(const Subject&, const QVariant&)> write;
    QMetaType type;
    std::optional<AdvancedSetting>
        advanced;                      ///< For a field of the advanced record, which takes effect in some jobs only
    std::optional<ChoiceField> choice; ///< For a text of the video or audio record, some of whose values are refused

    explicit operator bool() const { return type.isValid(); }

    template <typename Value>
    [[nodiscard]] bool is() const
    {
        return type == QMetaType::fromType<Value>();
    }
};

/// A field that is written as a pointer to a member of one of these types: `&VideoObject::CRF`.
template <typename... Allowed>
struct FieldOf : Field {
    template <typename Record, typename Value>
    requires(std::same_as<Value, Allowed> || ...) FieldOf(Value Record::*member) // NOLINT(google-explicit-constructor)
        : Field{[member](const Record& record) { return QVariant::fromValue(record.*member); },
                [member](Record& record, const QVariant& value) { record.*member = value.value<Value>(); },
                QMetaType::fromType<Value>()}
    {
        if constexpr (std::same_as<Record, AdvancedObject>)
            advanced = member;
        if constexpr ((std::same_as<Record, VideoObject> || std::same_as<Record, AudioObject>)&&std::same_as<Value,
                                                                                                             QString>)
            choice = member;
    }
};

} // namespace tovicut
