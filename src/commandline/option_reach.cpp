/*
 * Answers whether an advanced setting changes anything in a job, and with which sentence to
 * explain it if not. The knowledge sits in one static table of rules, each pairing settings with a
 * test on the job's settings and video encoder. The public functions first settle the cases of no
 * video and of a copied video, then firstReason walks the table and returns the text of the first
 * rule that fails. An empty string stands for "takes effect" throughout, and reaches is built on
 * that. Rules about a whole setting and rules about single menu rows are looked up separately, so
 * a full answer for a menu needs both lookups.
 */
#include "commandline/option_reach.h"

#include "base/text.h"
#include "commandline/audio_encoder.h"
#include "commandline/rate_control.h"
#include "commandline/target_type.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tovicut {
namespace {

using A = AdvancedObject;

// Holds references only, so it must not outlive the arguments of the public call that builds it.
// The braces at those calls fill it by position: settings first, then encoder.
struct Job {
    const JobSettings& settings;
    const QString& encoder;
};

using Test = std::function<bool(const Job&)>;

/// Settings that reach ffmpeg only where `reaches` holds. With `rows`, only those rows of a menu are meant.
struct Rule {
    // A setting may stand in several rules, and then all of them have to hold.
    // EncodeOption_RateCBP, for one, needs an encoder of the MPEG family and also a trellis
    // search.
    std::vector<AdvancedSetting> settings;
    // Has to hold a callable, since calling an empty std::function throws.
    Test reaches;
    // The table keeps the bare pointer, so this has to point to text that lives as long as the
    // program, such as a literal. It must not be empty: firstReason would hand back an empty
    // string, which callers read as "takes effect".
    const char* whyNot;
    // Row numbers as the job stores them. Left empty, the rule speaks of the setting as a whole
    // and is skipped when a row is asked about.
    std::vector<int> rows = {};
};

// The test outlives the call inside the static table, so the lambda has to capture the list by
// value; a reference would dangle once the braced list at the call is gone. Names are compared
// exactly, including case.
Test encoders(const QStringList& names)
{
    return [=](const Job& job) { return names.contains(job.encoder); };
}

// For what no job can reach. Together with rows it rules out single entries of a menu while the
// rest stays usable.
Test never()
{
    return [](const Job&) { return false; };
}

/// The encoders on ffmpeg's MPEG code less the two that search no motion.
const QStringList mpegEncoders = [] {
    // Works on a copy, so that mpegFamily() itself keeps its eleven names; nine are left here.
    QStringList names = mpegFamily();
    names.removeIf([](const QString& name) { return isAnyOf(name, {"mjpeg", "amv"}); });
    return names;
}();
/// Those of them that write no interlaced pictures.
const QStringList progressiveEncoders{"mpeg1video", "msmpeg4", "flv", "wmv1", "wmv2", "rv10", "rv20", "mjpeg", "amv"};

// The reverse of encoders: a name that is not listed passes. That includes "copy" and an empty
// name, which unreachedBecause therefore has to deal with before it consults the rules.
Test encodersBut(const QStringList& names)
{
    return [=](const Job& job) { return !names.contains(job.encoder); };
}

/// Whether one of the job's encoded sounds is of the codec.
Test sounds(const QStringList& codecs)
{
    // One matching sound is enough, whatever the others are. A job without sounds fails the test.
    return [=](const Job& job) {
        return std::ranges::any_of(job.settings.EncodeAudioStreamsObjects, [&](const AudioObject& sound) {
            return std::ranges::any_of(codecs, [&](const QString& codec) { return sameText(sound.codec, codec); });
        });
    };
}

// Both menus have to agree: row 5 of the profile menu does not count while another AAC encoder is
// chosen.
bool choosesFdkHeAac(const Job& job)
{
    constexpr int heRow = 5;
    const A& advanced = job.settings.EncodeAdvancedObject;
    return advanced.EncodeOption_AudioAACEncoder == fdkAacRow && advanced.EncodeOption_AudioAACProfile == heRow;
}

// Rows 1 and 2 count as a trellis search; row 0 and anything else do not.
bool usesTrellis(const Job& job)
{
    const int row = job.settings.EncodeAdvancedObject.EncodeOption_Trellis;
    return row == 1 || row == 2;
}

bool decidesByRateDistortion(const Job& job)
{
    constexpr int rateDistortion = 2;
    return job.settings.EncodeAdvancedObject.EncodeOption_MBD == rateDistortion;
}

// The other timecode settings hang on this one flag.
bool writesTimecode(const Job& job)
{
    return job.settings.EncodeAdvancedObject.EncodeOption_WriteTimeCode;
}

bool usesConstantQuality(const Job& job)
{
    // The qualified name picks the function of the enclosing namespace, which takes the whole
    // settings. The wrapper gives it the signature that Test needs.
    return tovicut::usesConstantQuality(job.settings);
}

// The stored value is one less than the number of passes, as passCount in the line assembly reads
// it: 0 is a single pass, 1 is two passes.
bool isMultiPass(const Job& job)
{
    return job.settings.EncodeGeneralObject.EncodeOption_XPassEncoding > 0;
}

// The encoder is checked too, because a job may still hold an x264 profile while it uses another
// encoder. With profile row 2, libx264 gives true and mpeg4 gives false, so mpeg4 keeps its own
// reference frames and motion range.
bool forcesH264Profile(const Job& job)
{
    return job.encoder == "libx264" && job.settings.EncodeAdvancedObject.EncodeOption_264Profile > 0;
}

// Phrased as a negative because a rule's test says when the setting does work: any target type
// takes the choice away.
bool hasNoTarget(const Job& job)
{
    return !targetOf(job.settings);
}

// Compares the container's name as the job stores it, so a renamed format has to be changed here
// as well.
bool isTransportStream(const Job& job)
{
    return isAnyOf(job.settings.EncodeContainer, {"MPEG TS", "AVCHD"});
}

constexpr char noSuchOption[] = "FFmpeg 5 and later have no such option.";

// The order of the rules decides which reason is shown, not whether there is one. With libx264 and
// no trellis, EncodeOption_RateCBP fails two rules, and the tip names the encoder because that
// rule comes first. A setting without a rule is limited only by the checks in unreachedBecause.
const std::vector<Rule>& rules()
{
    // Built at the first call, when it copies mpegEncoders and progressiveEncoders, so that call
    // must not come before these globals are initialised. EncodeOption_MotionEstimation shows how
    // rules add up: with libx264 and no target the menu as a whole passes, row 10 is then refused
    // as a search of the MPEG encoders, and row 1 is accepted. With mpeg4 it is the other way
    // round. Row 0 is in no list and is accepted with both.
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
        {{&A::EncodeOption_DecodeFrameFilter}, never(), "It would drop every frame, and leave no picture.", {5}},
        // ffmpeg takes any layout, but its decoders only ever mix down to these two.
        {{&A::EncodeOption_DecodeRequestAudioChannels},
         never(),
         "FFmpeg's decoders mix down to mono or stereo only.",
         {3, 4, 5, 6, 7, 8}},

        {{&A::EncodeOption_AlwaysTryMB, &A::EncodeOption_NAQ, &A::EncodeOption_EnforceGOP, &A::EncodeOption_OptimalMB,
          &A::EncodeOption_RateCBP, &A::EncodeOption_RateQP},
         encoders(mpegFamily()),
         "Only the MPEG encoders have this option."},
        {{&A::EncodeOption_RateCBP}, usesTrellis, "Only a trellis search takes this."},
        {{&A::EncodeOption_RateQP},
         [](const Job& job) {
             // The family rule above lets mjpeg and amv through, so they have to be excluded here:
             // mjpeg with EncodeOption_MBD at 2 passes that rule and stops at this one.
             return decidesByRateDistortion(job) && !isAnyOf(job.encoder, {"mjpeg", "amv"});
         },
         "Only the macroblock decision by rate distortion takes this."},
        {{&A::EncodeOption_4Vector},
         encoders({"mpeg4", "flv"}),
         "Only the MPEG-4 and Sorenson encoders have this option."},
        {{&A::EncodeOption_PelMotion}, encoders({"mpeg4"}), "Only the MPEG-4 encoder has this option."},
        {{&A::EncodeOption_ILDCT}, encodersBut(progressiveEncoders), "This encoder writes progressive pictures only."},
        // Measured: every other encoder writes the same bytes with these flags, or refuses to start.
        {{&A::EncodeOption_InterlacedMotion},
         encoders({"mpeg2video", "mpeg4"}),
         "Only the MPEG-2 and MPEG-4 encoders have this option."},
        {{&A::EncodeOption_Loop},
         encoders({"mpeg4", "msmpeg4v2", "msmpeg4", "wmv1", "wmv2", "flv", "h261", "h263", "h263p", "rv10"}),
         "Only the MPEG-4, H.263 and Windows Media encoders have this loop filter."},
        {{&A::EncodeOption_IntraCoding},
         encoders({"mpeg4", "libxvid", "h263p"}),
         "Only the MPEG-4 and H.263+ encoders have this option."},
        {{&A::EncodeOption_AllowSpeedTricks}, never(), "No encoder of FFmpeg 5 and later takes this option."},
        {{&A::EncodeOption_TimecodeType, &A::EncodeOption_TimeCodeStart, &A::EncodeOption_WriteGOPTimeCode},
         writesTimecode,
         "Only a written timecode takes this."},
        {{&A::EncodeOption_WriteGOPTimeCode},
         encoders({"mpeg1video", "mpeg2video"}),
         "Only the MPEG-1 and MPEG-2 encoders write a GOP timecode."},
        {{&A::EncodeOption_QDiff, &A::EncodeOption_Qcompress, &A::EncodeOption_QBlur},
         usesConstantQuality,
         "Only constant quality (CRF) of H264 and H265 takes this."},
        {{&A::EncodeOption_BFrames}, never(), "The same as Default: the encoder decides.", {1}},
        {{&A::EncodeOption_264FastFirstPass}, isMultiPass, "Only a job of two or three passes has a first pass."},

        {{&A::EncodeOption_264Profile,
          &A::EncodeOption_264Preset,
          &A::EncodeOption_264Tune,
          &A::EncodeOption_264Level,
          &A::EncodeOption_264WeightedP,
          &A::EncodeOption_264Partitions,
          &A::EncodeOption_264AQMode,
          &A::EncodeOption_264AQStrength,
          &A::EncodeOption_264DeblockAlpha,
          &A::EncodeOption_264DeblockBeta,
          &A::EncodeOption_264PyramidBframes,
          &A::EncodeOption_264Nalhrd,
          &A::EncodeOption_MacroblockTree,
          &A::EncodeOption_264ForceBluray,
          &A::EncodeOption_264ForceInterlaced,
          &A::EncodeOption_264ForceNoInterlaced,
          &A::EncodeOption_264FastFirstPass,
          &A::EncodeOption_264PsyVisOptimazation,
          &A::EncodeOption_264IntraRefresh,
          &A::EncodeOption_264SSim,
          &A::EncodeOption_264WeightedBframes,
          &A::EncodeOption_264HighTransform,
          &A::EncodeOption_264MixedRefs,
          &A::EncodeOption_264FastPskip,
          &A::EncodeOption_264AcessUnitDelimiters},
         encoders({"libx264"}),
         "Only the H264 encoder (x264) has this option."},
        {{&A::EncodeOption_265Preset,
          &A::EncodeOption_265Tune,
          &A::EncodeOption_265CUSize,
          &A::EncodeOption_265intradepth,
          &A::EncodeOption_265interdepth,
          &A::EncodeOption_265ME,
          &A::EncodeOption_265EMRange,
          &A::EncodeOption_265SUBME,
          &A::EncodeOption_265maxmerge,
          &A::EncodeOption_265maxref,
          &A::EncodeOption_265rdpenalty,
          &A::EncodeOption_265bpyramid,
          &A::EncodeOption_265earlyskip,
          &A::EncodeOption_265WaveFrontParallel,
          &A::EncodeOption_265MotionPartitions,
          &A::EncodeOption_265AsymmetricMotionPartitions,
          &A::EncodeOption_265noweightp,
          &A::EncodeOption_265noweightb,
          &A::EncodeOption_265tskip,
          &A::EncodeOption_265tskipfast,
          &A::EncodeOption_265noconstrainedintra,
          &A::EncodeOption_265nostrongintrasmoothing},
         encoders({"libx265"}),
         "Only the H265 encoder (x265) has this option."},
        {{&A::EncodeOption_VP8Quality, &A::EncodeOption_VP8Profile, &A::EncodeOption_VP8DeadLine,
          &A::EncodeOption_VP8Speed, &A::EncodeOption_VP8arnrmax, &A::EncodeOption_VP8strength,
          &A::EncodeOption_VP8LagFrames, &A::EncodeOption_VP8maxintrarate, &A::EncodeOption_VP8ALTREFNRMaxFrames,
          &A::EncodeOption_VP8ARNR, &A::EncodeOption_VP8Errorresilience2, &A::EncodeOption_VP8autoaltref,
          &A::EncodeOption_VP8UseALTREF, &A::EncodeOption_VP8Resilience},
         encoders({"libvpx", "libvpx-vp9"}),
         "Only the VP8 and VP9 encoders have this option."},
        {{&A::EncodeOption_VP8Profile}, encoders({"libvpx"}), "VP9 takes its profile from the pixel format."},
        {{&A::EncodeOption_ProresEncoder, &A::EncodeOption_ProresProfile, &A::EncodeOption_ProresVendor},
         encoders({"prores", "prores_ks", "prores_aw"}),
         "Only the ProRes encoders have this option."},
        {{&A::EncodeOption_ProresQuantizer, &A::EncodeOption_ProresSlice, &A::EncodeOption_ProresBitsMacro,
          &A::EncodeOption_ProressAlphaBits},
         encoders({"prores_ks"}),
         "Only the prores_ks encoder has this option."},
        {{&A::EncodeOption_DNXHDNitrisCompatibility}, encoders({"dnxhd"}), "Only the DNxHD encoder has this option."},

        {{&A::EncodeOption_AudioAACEncoder, &A::EncodeOption_AudioAACProfile, &A::EncodeOption_AudioAACStereoEncoding,
          &A::EncodeOption_AudioAACImprovedEH},
         sounds({"AAC"}),
         "Only an AAC sound takes this."},
        {{&A::EncodeOption_AudioAACEncoder}, never(), "FFmpeg 5 and later have no such encoder.", {2, 3}},
        {{&A::EncodeOption_AudioAACProfile}, never(), "No AAC encoder of FFmpeg 5 and later has this profile.", {3}},
        {{&A::EncodeOption_AudioAACImprovedEH}, choosesFdkHeAac, "Only HE-AAC of the libfdk_aac encoder takes this."},
        {{&A::EncodeOption_AudioVorbisEncoder}, sounds({"VORBIS", "OGG"}), "Only a Vorbis sound takes this."},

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
         {10}},
        // Measured: each MPEG encoder writes the same bytes with it as with EPZS.
        {{&A::EncodeOption_MotionEstimation}, never(), "FFmpeg's X1 search finds what EPZS finds.", {6}},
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

/// Settings of the sound, which the video's encoder does not decide.
bool isOfTheSound(const AdvancedSetting& setting)
{
    // Has to name the same settings as the rules that test with sounds. One left out here would be
    // reported as unreached in a job that copies its video or has none, even where a sound uses
    // it.
    static const std::vector<AdvancedSetting> settings{
        &A::EncodeOption_AudioAACEncoder, &A::EncodeOption_AudioAACProfile, &A::EncodeOption_AudioAACStereoEncoding,
        &A::EncodeOption_AudioAACImprovedEH, &A::EncodeOption_AudioVorbisEncoder};
    return std::ranges::find(settings, setting) != settings.end();
}

/// Settings that the muxer or the demuxer reads, and so also a copied video.
bool actsOnCopies(const AdvancedSetting& setting)
{
    // Being listed only lets a setting past the check for copied video; its rules still apply.
    // EncodeOption_MpegTSMuxrate works on a copy in "MPEG TS" and is refused in a container that
    // is no transport stream.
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

// Without a row the question is about the setting as a whole, with one about that row alone. The
// two never mix in one call.
QString firstReason(const Job& job, const AdvancedSetting& setting, std::optional<int> row)
{
    for (const Rule& rule : rules()) {
        // The optional is tested for presence, not for its value, so row 0 is a row like any
        // other. Settings match when they have the same field type and point to the same member.
        const bool isMeant =
            std::ranges::find(rule.settings, setting) != rule.settings.end()
            && (rule.rows.empty() ? !row : row && std::ranges::find(rule.rows, *row) != rule.rows.end());
        if (isMeant && !rule.reaches(job))
            return rule.whyNot;
    }
    // No rule objected, which includes the case that none mentions the setting or row.
    return {};
}

} // namespace

const QStringList& mpegFamily()
{
    // A static inside the function is built on first use, so the initialiser of mpegEncoders can
    // call this while globals are still being set up. The returned reference stays valid
    // afterwards.
    static const QStringList family{"mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "flv", "wmv1",
                                    "wmv2",       "rv10",       "rv20",  "mjpeg",   "amv"};
    return family;
}

QString unreachedBecause(const JobSettings& job, const QString& encoder, const AdvancedSetting& setting)
{
    // Comes before the checks on the video, since a job with copied video or none can still encode
    // its sound.
    if (isOfTheSound(setting))
        return firstReason({job, encoder}, setting, std::nullopt);
    // Has to precede the rules: an empty name would pass the tests made by encodersBut, and fail
    // those made by encoders with a misleading reason. Settings of the demuxer and muxer end here
    // as well.
    if (encoder.isEmpty())
        return "This job writes no video.";
    // Settings that act on copies fall through to the rules below, which may still refuse them.
    if (encoder == "copy" && !actsOnCopies(setting))
        return "The video is copied, and not encoded again.";
    return firstReason({job, encoder}, setting, std::nullopt);
}

// Looks at rules with rows only. An empty answer therefore does not mean that the menu itself
// takes effect; unreachedBecause tells that.
QString rowUnreachedBecause(const JobSettings& job, const QString& encoder, int AdvancedObject::*menu, int row)
{
    return firstReason({job, encoder}, menu, row);
}

bool reaches(const JobSettings& job, const QString& encoder, const AdvancedSetting& setting)
{
    if (!unreachedBecause(job, encoder, setting).isEmpty())
        return false;
    // Null for a bool, double or QString field. Those have no rows, so the answer for the whole
    // setting is final.
    const auto* menu = std::get_if<int A::*>(&setting);
    // The value held by the job serves as the row. AAC profile row 3 shows why this second look is
    // needed: with an AAC sound the menu passes as a whole, yet that row is refused and the result
    // is false. In the expression, ".*" applies the member pointer that "*menu" takes out of the
    // variant. An int setting without row rules passes whatever its value.
    return !menu || rowUnreachedBecause(job, encoder, *menu, job.EncodeAdvancedObject.**menu).isEmpty();
}

} // namespace tovicut
