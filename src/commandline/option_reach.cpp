#include "commandline/option_reach.h"

#include "base/text.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tovicut {
namespace {

using A = AdvancedObject;

struct Job {
    const JobSettings& settings;
    const QString& encoder;
};

using Test = std::function<bool(const Job&)>;

/// Settings that take effect only where `takes` holds. With `rows`, only those rows of a menu are meant.
struct Rule {
    std::vector<AdvancedSetting> settings;
    Test takes;
    const char* whyNot;
    std::vector<int> rows = {};
};

Test encoders(const QStringList& names)
{
    return [=](const Job& job) { return names.contains(job.encoder); };
}

Test never()
{
    return [](const Job&) { return false; };
}

const QStringList mpegEncoders{"mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "flv", "wmv1", "wmv2", "rv10", "rv20"};

bool forcesH264Profile(const Job& job)
{
    return job.encoder == "libx264" && job.settings.EncodeAdvancedObject.EncodeOption_264Profile > 0;
}

bool hasNoTarget(const Job& job)
{
    return !job.settings.EncodeGeneralObject.EncodeOption_TargetType.contains('-');
}

bool isTransportStream(const Job& job)
{
    return isAnyOf(job.settings.EncodeContainer, {"MPEG TS", "AVCHD"});
}

constexpr char noSuchOption[] = "FFmpeg 5 and later have no such option.";

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table{
        {{&A::EncodeOption_LightMotionBlur, &A::EncodeOption_Skipbitstream, &A::EncodeOption_Decodekeepside,
          &A::EncodeOption_MpegTSResendHeaders},
         never(),
         noSuchOption},
        {{&A::EncodeOption_265fastcbf}, never(), "The x265 of FFmpeg 5 and later has no such option."},
        {{&A::EncodeOption_UnlVector}, never(), "Only the H.263+ encoder has this option, and no format here uses it."},
        {{&A::EncodeOption_GlobalMotionCompensation},
         never(),
         "Only the libxvid encoder has this option, and XVID is written by FFmpeg's own."},
        {{&A::EncodeOption_CoderType}, never(), "FFmpeg 5 and later have no such coder.", {4, 5, 6}},
        // ffmpeg takes any layout, but its decoders only ever mix down to these two.
        {{&A::EncodeOption_DecodeRequestAudioChannels},
         never(),
         "FFmpeg's decoders mix down to mono or stereo only.",
         {3, 4, 5, 6, 7, 8}},

        {{&A::EncodeOption_NonLinearQuantizer, &A::EncodeOption_IntraVLC, &A::EncodeOption_MPEG2SeqDispExt},
         encoders({"mpeg2video"}),
         "Only the MPEG-2 encoder has this option."},
        {{&A::EncodeOption_DataPart, &A::EncodeOption_UseMPEGQuantizer},
         encoders({"mpeg4"}),
         "Only the MPEG-4 encoder has this option."},
        {{&A::EncodeOption_Altscantable},
         encoders({"mpeg2video", "mpeg4"}),
         "Only the MPEG-2 and MPEG-4 encoders have this option."},
        {{&A::EncodeOption_Scanoffset},
         encoders({"mpeg1video", "mpeg2video"}),
         "Only the MPEG-1 and MPEG-2 encoders have this option."},
        {{&A::EncodeOption_MotionEstimation}, hasNoTarget, "The target type on the general page decides this."},
        {{&A::EncodeOption_MotionEstimation},
         encoders(mpegEncoders + QStringList{"libx264"}),
         "Only the H264 and MPEG encoders take this choice."},
        {{&A::EncodeOption_MotionEstimation},
         encoders({"libx264"}),
         "Only the H264 encoder (x264) searches in this way.",
         {1, 2, 3, 4, 7, 8}},
        {{&A::EncodeOption_MotionEstimation},
         encoders(mpegEncoders),
         "Only the MPEG encoders search in this way.",
         {6, 10}},
        {{&A::EncodeOption_MotionEstimation}, never(), "FFmpeg 5 and later have no such search.", {5, 9}},

        // An H264 profile decides these for itself.
        {{&A::EncodeOption_KeepQuantizerBetween, &A::EncodeOption_MotionQuality, &A::EncodeOption_MERange,
          &A::EncodeOption_PIQFactor, &A::EncodeOption_PIQOffset, &A::EncodeOption_BFrames, &A::EncodeOption_Strategy,
          &A::EncodeOption_Refs},
         std::not_fn(forcesH264Profile),
         "The H264 profile chosen on the x264 page decides this."},

        {{&A::EncodeOption_MpegTSm2tsMode, &A::EncodeOption_MpegTSPMTStart, &A::EncodeOption_MpegTSStart_pid,
          &A::EncodeOption_MpegTSPayloadSize, &A::EncodeOption_MpegTSMuxrate, &A::EncodeOption_MpegTSReemitPATPMT,
          &A::EncodeOption_MpegTSLATM, &A::EncodeOption_MpegTSDontoffset},
         isTransportStream,
         "Only the MPEG TS and AVCHD formats have this option."},
    };
    return table;
}

/// Settings that the muxer or the demuxer reads, and so also a copied video.
bool actsOnCopies(const AdvancedSetting& setting)
{
    static const std::vector<AdvancedSetting> settings{
        &A::EncodeOption_MpegTSm2tsMode,      &A::EncodeOption_MpegTSPMTStart,
        &A::EncodeOption_MpegTSStart_pid,     &A::EncodeOption_MpegTSPayloadSize,
        &A::EncodeOption_MpegTSMuxrate,       &A::EncodeOption_MpegTSReemitPATPMT,
        &A::EncodeOption_MpegTSLATM,          &A::EncodeOption_MpegTSDontoffset,
        &A::EncodeOption_CopyTimestamp,       &A::EncodeOption_CopyTimeBase,
        &A::EncodeOption_Copynonkeyframes,    &A::EncodeOption_Avoidnegativetimestamps,
        &A::EncodeOption_WriteTimeCode,       &A::EncodeOption_WriteGOPTimeCode,
        &A::EncodeOption_TimeCodeStart,       &A::EncodeOption_DecodeForceDecodeFPS,
        &A::EncodeOption_DecodeIgnidx,        &A::EncodeOption_DecodeGenPTS,
        &A::EncodeOption_DecodeDoNotFillVal,  &A::EncodeOption_DecodeDisableAVParser,
        &A::EncodeOption_DecodeIgnoreDTS,     &A::EncodeOption_Decodesortdts,
        &A::EncodeOption_Decodediscardcorrupt};
    return std::ranges::find(settings, setting) != settings.end();
}

QString firstReason(const Job& job, const AdvancedSetting& setting, std::optional<int> row)
{
    for (const Rule& rule : rules()) {
        const bool isMeant =
            std::ranges::find(rule.settings, setting) != rule.settings.end()
            && (rule.rows.empty() ? !row : row && std::ranges::find(rule.rows, *row) != rule.rows.end());
        if (isMeant && !rule.takes(job))
            return rule.whyNot;
    }
    return {};
}

} // namespace

QString unreachedBecause(const JobSettings& job, const QString& encoder, const AdvancedSetting& setting)
{
    if (encoder.isEmpty())
        return "This job writes no video.";
    if (encoder == "copy" && !actsOnCopies(setting))
        return "The video is copied, and not encoded again.";
    return firstReason({job, encoder}, setting, std::nullopt);
}

QString rowUnreachedBecause(const JobSettings& job, const QString& encoder, int AdvancedObject::*menu, int row)
{
    return firstReason({job, encoder}, menu, row);
}

bool reaches(const JobSettings& job, const QString& encoder, const AdvancedSetting& setting)
{
    if (!unreachedBecause(job, encoder, setting).isEmpty())
        return false;
    const auto* menu = std::get_if<int A::*>(&setting);
    return !menu || rowUnreachedBecause(job, encoder, *menu, job.EncodeAdvancedObject.**menu).isEmpty();
}

} // namespace tovicut
