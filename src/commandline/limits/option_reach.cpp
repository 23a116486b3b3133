/*
 * Decides whether an advanced setting has an effect in a given job, and gives the reason to show
 * where it has none. The knowledge sits in one table of rules, each joining settings, a test on
 * the job and a text; `firstReason` walks it from the top and returns the text of the first rule
 * that fails. The public functions check for sounds, absent video and copied video before that
 * walk, and ask about a whole setting and about one row of its menu separately. A test may ask the
 * table about another setting, so the walk can nest. The job is only read.
 */
#include "commandline/limits/option_reach.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/fixed_formats.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/rate_control.h"
#include "model/stored_text.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tovicut {
namespace {

using A = AdvancedObject;

// What the tests look at. It holds references to the settings and to the encoder's name, so a
// `Job` must not outlive the objects it was made from; the functions below build one for the
// length of a single question and do not store it. `ffmpegVersion` is 0 where the version is not
// known.
struct Job {
    const JobSettings& settings;
    const QString& encoder;
    int ffmpegVersion;
};

using Test = std::function<bool(const Job&)>;

/// Settings that reach ffmpeg only where `reaches` holds. With `rows`, only those rows of a menu are meant.
struct Rule {
    // An `AdvancedSetting` can hold pointers to members of different types, so that tick boxes,
    // menus and typed fields can share one rule. Every setting listed here gets the same test and
    // the same text.
    std::vector<AdvancedSetting> settings;
    Test reaches;
    // The table keeps the pointer alone and not a copy of the characters, so this must be text
    // that lasts as long as the program, such as a literal.
    const char* whyNot;
    // The two kinds of rule do not mix. With no rows, a rule is read only when the setting is
    // asked about as a whole; with rows, only when one of them is asked about. Rows are therefore
    // of use for `int` menus alone, and a rule with rows does not disable the setting itself.
    std::vector<int> rows = {};
    /// What the rows choose, where a job that holds one, as a preset may, is written as though it held none: the job
    /// is told so. Empty where the rows mean what the encoder does by itself.
    const char* leftOut = nullptr;
};

// The test keeps its own copy of the names, because the lists passed in are often temporaries that
// are gone once the table is built. An empty encoder and "copy" are in none of the lists used
// here, so a rule made with this fails for both.
Test encoders(const QStringList& names)
{
    return [=](const Job& job) { return names.contains(job.encoder); };
}

// For settings and rows that have no effect in any job. With rows, the menu stays usable and just
// those rows are refused; without rows, the whole setting is.
Test never()
{
    return [](const Job&) { return false; };
}

/// Those of `mpegFamily()` that are not among `encoders`.
QStringList mpegFamilyWithout(const QStringList& encoders)
{
    // A copy, since the family is one shared list that other rules read whole. Leaving out "amv"
    // takes it from eleven names to ten, with "mjpeg" still among them.
    QStringList others = mpegFamily();
    others.removeIf([&](const QString& encoder) { return encoders.contains(encoder); });
    return others;
}

/// The encoders on ffmpeg's MPEG code less the two that search no motion.
const QStringList mpegEncoders = [] {
    // Also a copy, for the same reason: nine names remain of the eleven. This constant is built
    // before `motionSearchers`, which adds to it, and the two must stay in that order. The rules
    // copy both lists when the table is first asked for, so that must not happen before the
    // constants of this file exist.
    QStringList names = mpegFamily();
    names.removeIf([](const QString& name) { return isAnyOf(name, {"mjpeg", "amv"}); });
    return names;
}();
/// The motion searches of ffmpeg's own code.
const QStringList motionSearchers = mpegEncoders + QStringList{"svq1"};

// The reverse of `encoders`, and so true for "copy" and for an empty encoder too. It suits rules
// about a single row, or a second rule that takes a few names away from a setting; by itself it
// does not show that the job encodes anything.
Test encodersBut(const QStringList& names)
{
    return [=](const Job& job) { return !names.contains(job.encoder); };
}

/// Every encoder but these on ffmpeg 7, or on a version that is not known yet.
Test butOnFFmpeg7(const QStringList& names)
{
    return [=](const Job& job) {
        // An unknown version, 0, counts as one that has the fault, so the row is withheld until
        // the version is known. For "svq1", version 6 gives true, while 7 and 0 both give false.
        // An encoder that is not named passes whatever the version.
        return !names.contains(job.encoder) || (job.ffmpegVersion > 0 && job.ffmpegVersion < 7);
    };
}

/// Whether one of the job's sounds is encoded as the codec, which its container may write in another.
Test sounds(const QStringList& codecs)
{
    // Compares encoders and not the codec names that the job holds, so a sound counts by what is
    // really written. Both sides are asked with the same advanced settings, so a choice of AAC
    // encoder bears on both names alike. A job without sounds gives false.
    return [=](const Job& job) {
        const A& advanced = job.settings.EncodeAdvancedObject;
        const auto encoderOf = [&](const QString& codec, const QString& container) {
            return audioEncoderOf(codec, container, advanced, {}).name;
        };
        return std::ranges::any_of(job.settings.EncodeAudioStreamsObjects, [&](const AudioObject& sound) {
            // A sound saved to a file of its own does not go into the job's container, so the
            // container must not change its codec here. It is asked about with no container, just
            // as the codecs that it is compared with are.
            const QString container = sound.EncodeAudioSaveSeperate ? QString() : job.settings.EncodeContainer;
            const QString written = encoderOf(sound.codec, container);
            return std::ranges::any_of(codecs, [&](const QString& codec) { return written == encoderOf(codec, {}); });
        });
    };
}

/// A file that holds one kind of sound alone, such as GXF or DV, encodes what was to be copied, and so decodes it.
bool decodesSound(const Job& job)
{
    // One sound that is not copied is enough. A job without sounds decodes none and gives false,
    // so a job that also copies its video, or has none, has nothing for the error detection to
    // check.
    return std::ranges::any_of(job.settings.EncodeAudioStreamsObjects, [&](const AudioObject& sound) {
        return !soundDestinationOf(job.settings, sound, {}).encoder.copies();
    });
}

bool choosesFdkHeAac(const Job& job)
{
    // A row of the profile menu, counted from 0. The row alone is not enough, as the same row may
    // be held while another AAC encoder is chosen. Whether the job has an AAC sound at all is left
    // to the rule that comes earlier in the table for the same setting.
    constexpr int heRow = 5;
    const A& advanced = job.settings.EncodeAdvancedObject;
    return advanced.EncodeOption_AudioAACEncoder == fdkAacRow && advanced.EncodeOption_AudioAACProfile == heRow;
}

bool usesTrellis(const Job& job)
{
    // Rows 1 and 2 are the ones that turn a search on; any other value counts as no search.
    // `RateCBP` needs this besides its encoder, so with "mpeg4" and row 0 it is still refused,
    // with the text about the trellis.
    const int row = job.settings.EncodeAdvancedObject.EncodeOption_Trellis;
    return row == 1 || row == 2;
}

bool decidesByRateDistortion(const Job& job)
{
    // The row of the macroblock decision that `RateQP` and `OptimalMB` depend on. The job's held
    // row is read as it stands, without asking whether the menu itself takes effect; the rule for
    // the encoders that search motion comes first and has refused the others by then.
    constexpr int rateDistortion = 2;
    return job.settings.EncodeAdvancedObject.EncodeOption_MBD == rateDistortion;
}

bool writesTimecode(const Job& job)
{
    // The type, the start and the GOP timecode hang on this box, while the box itself has no rule
    // in the table. The GOP timecode then also needs an MPEG-1 or MPEG-2 encoder, which a later
    // rule asks for.
    return job.settings.EncodeAdvancedObject.EncodeOption_WriteTimeCode;
}

bool usesConstantQuality(const Job& job)
{
    // The qualified name is needed: it picks the function that takes the job's settings, where the
    // plain name would first find this one. The wrapper exists so that the table can hold it as a
    // `Test`, and negate it with `std::not_fn`.
    return tovicut::usesConstantQuality(job.settings);
}

bool isBaselineH264(const Job& job)
{
    // Row 1 is the baseline profile. Both halves matter: the row may still be held from an earlier
    // choice while another encoder writes the video, and then it must not restrict anything.
    // Negated in the table, this is therefore true for every encoder but x264.
    return job.encoder == "libx264" && job.settings.EncodeAdvancedObject.EncodeOption_264Profile == 1;
}

bool writesBFrames(const Job& job)
{
    // Tells what the encoder is able to write, not what the job asks for. A rule that needs
    // B-frames to be asked for must look at the menu as well, as the one for `EnforceGOP` does.
    return isAnyOf(job.encoder, {"libx264", "libx265", "mpeg1video", "mpeg2video", "mpeg4"});
}

/// A player times an AVI's frames by the order in which they decode. B-frames tell the decoder of no more delay than
/// a frame's, and play in step with the sound as a picture without them does, those of FFmpeg's own MPEG encoders as
/// x264's and x265's; a pyramid of them is held back a frame more, and a flash of a picture then showed 57 ms after its
/// click at 25 frames a second, where it showed 17 ms after it without one.
bool showsBFramePyramidsInTime(const Job& job)
{
    // Depends on the muxer of the output and on nothing else, so it holds for x264 and x265 alike.
    // The rules that bind a pyramid to its own encoder stand further down, and so in such a file
    // this reason is given first, whichever encoder is used.
    return !keepsNoShowingTimes(outputMuxerOf(job.settings));
}

/// AVI times FLAC by its samples, and moves it on by the lead of a picture decoded ahead of its showing, as B-frames
/// are: the sound played 48 ms late on ffmpeg 5 and 96 ms on 7, and lasted that much longer.
bool keepsSoundInTimeBesideBFrames(const Job& job)
{
    // Fails only where both things meet: a muxer that keeps no showing times, and at least one
    // FLAC sound in the job. The same file without FLAC, or without any sound, passes, and so does
    // FLAC in a file that keeps the times.
    return !keepsNoShowingTimes(outputMuxerOf(job.settings))
           || std::ranges::none_of(job.settings.EncodeAudioStreamsObjects,
                                   [](const AudioObject& sound) { return sameText(sound.codec, "FLAC"); });
}

bool isInterlacedDnxhd(const Job& job)
{
    // The video may be absent, so it is tested before it is read; without one the answer is false.
    // The encoder is not looked at here: the rule that uses this lets every encoder other than
    // "dnxhd" through before it asks.
    const auto& video = job.settings.EncodeVideoStreamsObjects;
    return video && catalog::dnxhdCodesFields(*video);
}

// Declared ahead because the calls run in a circle: `tellsFieldOrder` asks the table about other
// settings, and the table names `tellsFieldOrder`. This ends only because the settings it asks
// about have no rule that leads back to the field order. Keep it so when a rule for `ILDCT` or
// `264ForceInterlaced` is added, or the calls would not end.
bool reaches(const Job& job, const AdvancedSetting& setting);

/// The encoders tell the field order of the pictures that they code as fields: with interlaced DCT, the interlaced
/// motion of the MPEG encoders, or x264's own box. DV and VC-2 tell it of every picture, and FFV1 of every picture of
/// more than 720x576, which it codes in slices.
bool tellsFieldOrder(const Job& job)
{
    const A& advanced = job.settings.EncodeAdvancedObject;
    // A ticked box is not enough, as it may be held in a job where it does nothing. With "dnxhd",
    // for instance, the box counts only where the video is coded as fields, which the table finds
    // through its own rule.
    const bool interlacedDct = advanced.EncodeOption_ILDCT && reaches(job, &A::EncodeOption_ILDCT);
    // The encoders are named here rather than asked of the table, because the table also lets
    // "huffyuv" take this option, and that encoder is not among those that tell a field order by
    // it.
    const bool interlacedMotion =
        advanced.EncodeOption_InterlacedMotion && isAnyOf(job.encoder, {"mpeg2video", "mpeg4"});
    // Goes through the table like the interlaced DCT, so that a box left ticked on the x264 page
    // does not count when another encoder writes the video.
    const bool forcedByX264 =
        advanced.EncodeOption_264ForceInterlaced && reaches(job, &A::EncodeOption_264ForceInterlaced);
    return isAnyOf(job.encoder, {"dvvideo", "dirac", "ffv1"}) || interlacedDct || interlacedMotion || forcedByX264;
}

/// A least GOP length that is the GOP's own, which libvpx takes for key frames at fixed intervals.
bool keepsGopLength(const Job& job)
{
    // All three conditions are needed. With a typed GOP of 250, a least length of 250 gives true
    // and one of 25 gives false. A GOP size that yields no number becomes 0, and the check that
    // the least length is above 0 keeps two zeros from passing as equal.
    const A& advanced = job.settings.EncodeAdvancedObject;
    return !advanced.EncodeOption_GOPAutoSet && advanced.EncodeOption_KeyintMin > 0
           && advanced.EncodeOption_KeyintMin == typedCount(advanced.EncodeOption_GOPSize).value_or(0);
}

bool forcesH264Profile(const Job& job)
{
    // Any row above 0 counts, baseline included; row 0 is the "Disable" that the text of the rule
    // tells the user to choose. For other encoders this is false, so the rule that negates it does
    // not hold back their quantizers or B-frames.
    return job.encoder == "libx264" && job.settings.EncodeAdvancedObject.EncodeOption_264Profile > 0;
}

bool hasNoTarget(const Job& job)
{
    // A target decides the motion search, so the rule that uses this stands before those on
    // encoders: with a target set, the user reads about the target first, whatever the encoder is.
    return !targetOf(job.settings);
}

bool isTransportStream(const Job& job)
{
    // Looks at the container alone, so these options are open to a copied video as well;
    // `actsOnCopies` lists the same ones for that reason.
    return isAnyOf(job.settings.EncodeContainer, {"MPEG TS", "AVCHD"});
}

constexpr char noSuchOption[] = "FFmpeg 5 and later have no such option.";

// Rules for the same setting add up: it has an effect only if all of them pass. Their order
// chooses the text, not the outcome, so a general reason belongs before a narrower one. `QBlur`
// shows this: at a bitrate the user reads that it is written only under constant quality, and
// under constant quality that x264 and x265 make no use of it; it is refused either way.
const std::vector<Rule>& rules()
{
    // Built once, on the first call, and constant from then on. The tests are stored and not run
    // at this point, which is why some of them may call back into this table: by the time a test
    // runs, the table is complete.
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
        {{&A::EncodeOption_CoderType}, never(), "FFmpeg 5 and later have no such coder.", {4, 5, 6}, "The coder type"},
        {{&A::EncodeOption_DecodeFrameFilter},
         never(),
         "It would drop every frame, and leave no picture.",
         {5},
         "The frames to skip"},
        // ffmpeg takes any layout, but its decoders only ever mix down to these two. Surround and 4.0 ask for stereo.
        {{&A::EncodeOption_DecodeRequestAudioChannels},
         never(),
         "FFmpeg's decoders mix down to mono or stereo only.",
         {5, 6, 7, 8}},
        {{&A::EncodeOption_DecodeRequestAudioChannels},
         decodesSound,
         "Only a sound that is encoded again is decoded, and so mixed down."},
        {{&A::EncodeOption_DecodeErrorDetectionAgressivity},
         [](const Job& job) { return job.encoder != "copy" || decodesSound(job); },
         "Every stream is copied, and none is decoded to be checked."},

        // The encoders named by the rules from here to the H264 profile are those whose packets change with the option,
        // as scripts/measure-option-effects finds on each version of ffmpeg; every other one writes the same packets,
        // or refuses the option.
        {{&A::EncodeOption_AlwaysTryMB, &A::EncodeOption_EnforceGOP, &A::EncodeOption_OptimalMB,
          &A::EncodeOption_RateCBP, &A::EncodeOption_RateQP},
         encoders(mpegEncoders),
         "Only the MPEG encoders that search motion have this option."},
        {{&A::EncodeOption_NAQ}, never(), "It normalises only adaptive quantization, which no setting here turns on."},
        {{&A::EncodeOption_EnforceGOP},
         [](const Job& job) {
             // The menu runs two ahead of the number of B-frames: the texts further down put 4 at
             // row 6 and none at row 2. A row above 2 thus asks for at least one. As the rule
             // above it already limits the setting to the MPEG encoders that search motion, what
             // remains is "mpeg1video", "mpeg2video" and "mpeg4".
             return writesBFrames(job) && job.settings.EncodeAdvancedObject.EncodeOption_BFrames > 2;
         },
         "Only B-frames are kept from running past a GOP's end by this."},
        {{&A::EncodeOption_RateCBP}, usesTrellis, "Only a trellis search takes this."},
        {{&A::EncodeOption_RateCBP},
         encoders({"mpeg4", "flv", "rv10", "rv20"}),
         "Only the MPEG-4, Sorenson and RealVideo encoders decide by it."},
        {{&A::EncodeOption_RateQP, &A::EncodeOption_OptimalMB},
         decidesByRateDistortion,
         "Only the macroblock decision by rate distortion takes this."},
        {{&A::EncodeOption_4Vector},
         [](const Job& job) {
             // Here an unknown version, 0, fails the comparison, so the option is withheld from
             // "svq1" until the version is known to be 7 or later. The other two encoders take it
             // on any version.
             return isAnyOf(job.encoder, {"mpeg4", "flv"}) || (job.encoder == "svq1" && job.ffmpegVersion >= 7);
         },
         "Only the MPEG-4 and Sorenson encoders, and the SVQ1 encoder of FFmpeg 7, have this option."},
        {{&A::EncodeOption_PelMotion}, encoders({"mpeg4"}), "Only the MPEG-4 encoder has this option."},
        {{&A::EncodeOption_ILDCT},
         encoders({"libx264", "mpeg2video", "mpeg4", "dvvideo", "prores", "prores_ks", "prores_aw", "dnxhd"}),
         "Only x264, MPEG-2, MPEG-4, DV, ProRes and DNxHD code interlaced pictures."},
        {{&A::EncodeOption_ILDCT},
         [](const Job& job) { return job.encoder != "dnxhd" || isInterlacedDnxhd(job); },
         "DNxHD codes fields only at 1080 lines, and at the bitrates of its interlaced profiles."},
        {{&A::EncodeOption_FieldDominance},
         tellsFieldOrder,
         "Only pictures coded as fields have a field order to tell: tick Interlaced DCT, Interlaced Motion Estimation "
         "of MPEG-2 and MPEG-4, or Force Interlaced Encoding of x264."},
        {{&A::EncodeOption_ILDCTcmp},
         [](const Job& job) {
             // This function has a use only while the interlaced DCT is ticked. The encoders are
             // fewer than those that take the box itself: x264, ProRes and DNxHD may code
             // interlaced pictures and still do not compare by this.
             return job.settings.EncodeAdvancedObject.EncodeOption_ILDCT
                    && isAnyOf(job.encoder, {"mpeg2video", "mpeg4", "dvvideo"});
         },
         "Only the interlaced DCT (Interlaced DCT) of MPEG-2, MPEG-4 and DV compares by this."},
        {{&A::EncodeOption_ILDCTcmp}, never(), "It decides on the interlaced DCT as the default function does.", {7}},
        // Flat pictures let it pass on FFmpeg 5, which a camera's recording with grain ends as on FFmpeg 7.
        {{&A::EncodeOption_ILDCTcmp},
         encodersBut({"dvvideo"}),
         "The DV encoder crashes with this function on pictures of fine detail, as a camera records them.",
         {2}},
        {{&A::EncodeOption_ILDCTcmp},
         never(),
         "FFmpeg's MPEG encoders crash when they decide on an interlaced DCT by this function.",
         {1, 3, 4, 5, 6, 9, 10}},
        {{&A::EncodeOption_InterlacedMotion},
         encoders({"mpeg2video", "mpeg4", "huffyuv"}),
         "Only the MPEG-2, MPEG-4 and HuffYUV encoders have this option."},
        {{&A::EncodeOption_CoderType}, encoders({"libx264", "ffv1"}), "Only x264 and FFV1 choose their coder."},
        {{&A::EncodeOption_CoderType},
         encoders({"libx264"}),
         "FFV1 codes by Golomb-Rice unless it is told to use its range coder.",
         {1, 2}},
        {{&A::EncodeOption_CoderType},
         std::not_fn(isBaselineH264),
         "The baseline profile of H264 codes without CABAC, whatever is chosen here.",
         {1, 2}},
        {{&A::EncodeOption_CoderType},
         std::not_fn(isBaselineH264),
         "The baseline profile of H264 codes without CABAC, whatever is chosen here.",
         {3},
         "The coder type"},
        {{&A::EncodeOption_Trellis},
         encoders(mpegFamily() + QStringList{"libx264"}),
         "Only x264 and FFmpeg's MPEG encoders search by trellis."},
        {{&A::EncodeOption_DCTalgorithm},
         encoders(mpegFamily() + QStringList{"dnxhd", "dvvideo"}),
         "Only FFmpeg's MPEG, DV and DNxHD encoders choose their DCT."},
        {{&A::EncodeOption_CMP},
         encoders(motionSearchers + QStringList{"libx264"}),
         "Only x264, SVQ1 and FFmpeg's MPEG encoders compare by this."},
        {{&A::EncodeOption_SubCMP, &A::EncodeOption_MBcmp},
         encoders(motionSearchers),
         "Only SVQ1 and FFmpeg's MPEG encoders that search motion have this option."},
        {{&A::EncodeOption_MBD},
         encoders(motionSearchers + QStringList{"dnxhd"}),
         "Only SVQ1, DNxHD and FFmpeg's MPEG encoders that search motion decide their macroblocks in these ways."},
        {{&A::EncodeOption_MBD},
         encodersBut({"dnxhd"}),
         "DNxHD decides its macroblocks by rate distortion alone, or as it does by itself.",
         {1}},
        {{&A::EncodeOption_CMP, &A::EncodeOption_SubCMP, &A::EncodeOption_MBcmp},
         encodersBut({"svq1"}),
         "The SVQ1 encoder crashes with this function.",
         {3, 4, 5, 6, 10}},
        {{&A::EncodeOption_CMP, &A::EncodeOption_SubCMP, &A::EncodeOption_MBcmp},
         butOnFFmpeg7({"svq1"}),
         "The SVQ1 encoder of FFmpeg 7 crashes with this function.",
         {9}},
        {{&A::EncodeOption_PreCMP},
         never(),
         "Only a pre-pass of the motion search compares by this, and none is asked for."},
        {{&A::EncodeOption_MERange},
         encoders(motionSearchers + QStringList{"libx264"}),
         "Only x264, SVQ1 and FFmpeg's MPEG encoders search motion in a range."},
        {{&A::EncodeOption_MotionQuality, &A::EncodeOption_PsyStrength, &A::EncodeOption_PsyTrellis},
         encoders({"libx264"}),
         "Only the H264 encoder (x264) has this option."},
        {{&A::EncodeOption_RCLookAhead},
         encoders({"libx264", "libx265"}),
         "Only the H264 and H265 encoders (x264, x265) have this option."},
        {{&A::EncodeOption_SCThreshold},
         encoders(mpegEncoders + QStringList{"libx264"}),
         "Only x264 and FFmpeg's MPEG encoders that search motion detect scene changes."},
        {{&A::EncodeOption_PredictionMethode},
         encoders({"huffyuv", "utvideo"}),
         "Only the HuffYUV and UtVideo encoders predict in these ways."},
        {{&A::EncodeOption_PredictionMethode},
         encoders({"huffyuv"}),
         "UtVideo has no plane prediction.",
         {2},
         "The prediction method"},
        {{&A::EncodeOption_DirectPrediction},
         [](const Job& job) { return job.encoder == "libx264" && !isBaselineH264(job); },
         "Only the B-frames of x264 are predicted in this way, and its baseline profile has none."},
        {{&A::EncodeOption_KeepQuantizerBetween, &A::EncodeOption_PIQOffset},
         encoders(mpegFamily()),
         "Only FFmpeg's MPEG encoders have this option."},
        {{&A::EncodeOption_PIQFactor},
         encoders(mpegFamily() + QStringList{"libx264", "libx265"}),
         "Only x264, x265 and FFmpeg's MPEG encoders have this option."},
        {{&A::EncodeOption_BFrames, &A::EncodeOption_Strategy}, writesBFrames, "This encoder writes no B-frames."},
        {{&A::EncodeOption_264PyramidBframes, &A::EncodeOption_265bpyramid},
         showsBFramePyramidsInTime,
         "AVI keeps no time at which a frame is shown: a pyramid of B-frames would make the picture play a frame late "
         "beside the sound, and x264 and x265 write theirs without one there."},
        {{&A::EncodeOption_BFrames, &A::EncodeOption_Strategy, &A::EncodeOption_DirectPrediction,
          &A::EncodeOption_264PyramidBframes, &A::EncodeOption_264WeightedBframes, &A::EncodeOption_265bpyramid,
          &A::EncodeOption_265noweightb},
         keepsSoundInTimeBesideBFrames,
         "AVI times a FLAC sound by its samples and moves it on by the lead of B-frames: the sound would play late "
         "beside "
         "the picture."},
        {{&A::EncodeOption_BFrames},
         encoders({"libx264", "libx265"}),
         "FFmpeg's MPEG encoders write no B-frames unless they are told.",
         {2}},
        {{&A::EncodeOption_Strategy},
         encoders({"libx264", "mpeg1video", "mpeg2video", "mpeg4"}),
         "Only x264 and the MPEG-1, MPEG-2 and MPEG-4 encoders choose their B-frames in these ways."},
        {{&A::EncodeOption_Refs},
         encoders({"libx264", "libx265"}),
         "Only the H264 and H265 encoders (x264, x265) have this option."},
        {{&A::EncodeOption_KeyintMin},
         [](const Job& job) {
             // VP8 is the special case: a least length of its own means nothing to it, but one
             // equal to the GOP length has an effect. "libvpx-vp9" is not included and is refused
             // whatever the lengths are.
             return isAnyOf(job.encoder, {"libx264", "libx265"}) || (job.encoder == "libvpx" && keepsGopLength(job));
         },
         "Only x264 and x265 keep to a least GOP length; VP8 keeps to one only where it is the GOP's own length, and "
         "then "
         "writes key frames at that interval alone."},
        {{&A::EncodeOption_GOPSize, &A::EncodeOption_GOPAutoSet},
         encoders(mpegEncoders
                  + QStringList{"svq1", "libtheora", "libvpx", "libvpx-vp9", "ffv1", "qtrle", "flashsv2", "libx264",
                                "libx265"}),
         "This encoder takes no GOP length: it writes every frame alike."},
        {{&A::EncodeOption_ClosedGOP},
         encoders(mpegEncoders + QStringList{"libx265"}),
         "This encoder writes closed GOPs, or none, whatever the box says."},
        {{&A::EncodeOption_ClosedGOP},
         [](const Job& job) {
             // Negated, because the box loses its effect exactly where the GOPs are closed without
             // it. The advanced settings are handed over too, since a typed GOP length changes the
             // answer and gives the choice back to the user.
             return !placesKeyFramesForSeeking(outputMuxerOf(job.settings), job.encoder,
                                               job.settings.EncodeAdvancedObject);
         },
         "A player finds a place in this file by the times of its packets alone: unless a GOP length is typed, the "
         "GOPs are closed and half a second long, so that a seek finds a picture within a second."},
        {{&A::EncodeOption_Qmin, &A::EncodeOption_Qmax},
         encoders(mpegFamilyWithout({"amv"}) + QStringList{"libx264", "libx265", "libvpx", "libvpx-vp9"}),
         "This encoder takes no range of quantizers."},
        {{&A::EncodeOption_QConstant},
         encoders(mpegFamily()
                  + QStringList{"svq1", "libtheora", "prores_ks", "jpeg2000", "flashsv2", "libx264", "libx265"}),
         "This encoder takes no constant quantizer."},
        {{&A::EncodeOption_QConstant},
         std::not_fn(usesConstantQuality),
         "Under constant quality (CRF) x264 and x265 keep to their rate factor."},
        {{&A::EncodeOption_Globalheader},
         encoders({"libx264", "libx265", "mpeg4"}),
         "This encoder writes its headers in the same place with it."},
        {{&A::EncodeOption_PlaceGlobalHeaders}, never(), "None of the encoders here writes other packets with it."},
        {{&A::EncodeOption_BitExact},
         encoders(mpegFamilyWithout({"amv"}) + QStringList{"svq1", "jpeg2000", "dirac"}),
         "This encoder writes the same packets with it."},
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
        // Written under constant quality alone, as the rate control of the MPEG encoders was meant to be left alone.
        {{&A::EncodeOption_QDiff, &A::EncodeOption_Qcompress},
         usesConstantQuality,
         "Written only under constant quality (CRF) of H264 and H265, though x264, x265 and FFmpeg's MPEG encoders "
         "take "
         "it at a bitrate too."},
        {{&A::EncodeOption_QBlur},
         usesConstantQuality,
         "Written only under constant quality (CRF) of H264 and H265, though FFmpeg's MPEG encoders take it at a "
         "bitrate "
         "too."},
        {{&A::EncodeOption_QBlur}, never(), "x264 and x265 make no use of it under constant quality (CRF)."},
        {{&A::EncodeOption_Qmin, &A::EncodeOption_Qmax, &A::EncodeOption_QDiff, &A::EncodeOption_Qcompress,
          &A::EncodeOption_QBlur, &A::EncodeOption_QConstant},
         [](const Job& job) { return !sameText(job.settings.EncodeContainer, "VOB"); },
         "A VOB keeps the bitrate of its DVD, and needs every quantizer for it."},
        {{&A::EncodeOption_BFrames}, never(), "The same as Default: the encoder decides.", {1}},
        {{&A::EncodeOption_BFrames}, encodersBut({"libx265"}), "x265 writes 4 B-frames by itself.", {6}},
        // Measured: these rows name what the encoder does by itself, and write the same packets as the first row.
        {{&A::EncodeOption_DCTalgorithm}, never(), "The same as Disable: the encoder chooses its DCT by itself.", {1}},
        {{&A::EncodeOption_PredictionMethode},
         never(),
         "The same as None: the encoder predicts from the left by itself.",
         {1}},
        {{&A::EncodeOption_DirectPrediction}, never(), "The same as None: x264 predicts spatially by itself.", {1}},
        {{&A::EncodeOption_CMP}, encodersBut({"libx264"}), "x264 compares the chroma by itself.", {10}},
        {{&A::EncodeOption_Strategy}, encodersBut({"libx264"}), "x264 chooses its B-frames fast by itself.", {2}},
        {{&A::EncodeOption_Strategy},
         encoders({"libx264"}),
         "FFmpeg's MPEG encoders choose their B-frames very fast by themselves.",
         {1}},
        {{&A::EncodeOption_FieldDominance}, encodersBut({"dnxhd"}), "DNxHD writes its top field first by itself.", {1}},
        {{&A::EncodeOption_264FastFirstPass},
         never(),
         "The first pass of x264 is always the fast one: it only gathers statistics for the pass that writes."},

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
        // Measured: these refuse to start with more than one slice, and write the same packets whatever the threads.
        {{&A::EncodeOption_ThreadSlides, &A::EncodeOption_ThreadType},
         encodersBut({"msmpeg4", "flv", "wmv1", "wmv2", "rv10", "rv20", "amv"}),
         "This encoder writes one slice to each picture, whatever the threads."},

        {{&A::EncodeOption_AudioAACEncoder, &A::EncodeOption_AudioAACProfile, &A::EncodeOption_AudioAACStereoEncoding,
          &A::EncodeOption_AudioAACImprovedEH},
         sounds({"AAC"}),
         "Only an AAC sound takes this."},
        {{&A::EncodeOption_AudioAACEncoder},
         never(),
         "FFmpeg 5 and later have no such encoder.",
         {2, 3},
         "The AAC encoder"},
        {{&A::EncodeOption_AudioAACProfile},
         never(),
         "No AAC encoder of FFmpeg 5 and later has this profile.",
         {3},
         "The AAC profile"},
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
        {{&A::EncodeOption_MotionEstimation},
         never(),
         "FFmpeg 5 and later have no such search.",
         {5, 9},
         "The motion search"},

        // An H264 profile decides these for itself.
        {{&A::EncodeOption_KeepQuantizerBetween, &A::EncodeOption_MotionQuality, &A::EncodeOption_MERange,
          &A::EncodeOption_PIQFactor, &A::EncodeOption_PIQOffset, &A::EncodeOption_BFrames, &A::EncodeOption_Strategy,
          &A::EncodeOption_Refs},
         std::not_fn(forcesH264Profile),
         "Left out under an H264 profile, though x264 takes it under Main and High too: choose \"Disable\" as the "
         "profile on the x264 page to set it."},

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
    // These settings skip the questions about the video in `unreachedBecause`. A new sound setting
    // has to be added here as well as to the table; otherwise a job that writes sound alone, or
    // copies its video, would refuse it for a reason that has nothing to do with the sound.
    // `leftOutRowsOf` also reads this to mark what its message is about.
    static const std::vector<AdvancedSetting> settings{
        &A::EncodeOption_AudioAACEncoder, &A::EncodeOption_AudioAACProfile, &A::EncodeOption_AudioAACStereoEncoding,
        &A::EncodeOption_AudioAACImprovedEH, &A::EncodeOption_AudioVorbisEncoder};
    return std::ranges::find(settings, setting) != settings.end();
}

/// Settings that the muxer or the demuxer reads, and so also a copied video.
bool actsOnCopies(const AdvancedSetting& setting)
{
    // Being listed does not mean that a setting has an effect on a copy, only that the table is
    // asked instead of refusing at once. `WriteGOPTimeCode` is listed, and with "copy" it is still
    // refused, by the rule that names the MPEG-1 and MPEG-2 encoders. A setting that has no rule,
    // such as `CopyTimestamp`, does pass.
    static const std::vector<AdvancedSetting> settings{&A::EncodeOption_MpegTSm2tsMode,
                                                       &A::EncodeOption_MpegTSPMTStart,
                                                       &A::EncodeOption_MpegTSStart_pid,
                                                       &A::EncodeOption_MpegTSPayloadSize,
                                                       &A::EncodeOption_MpegTSMuxrate,
                                                       &A::EncodeOption_MpegTSReemitPATPMT,
                                                       &A::EncodeOption_MpegTSLATM,
                                                       &A::EncodeOption_MpegTSDontoffset,
                                                       &A::EncodeOption_CopyTimestamp,
                                                       &A::EncodeOption_CopyTimeBase,
                                                       &A::EncodeOption_Copynonkeyframes,
                                                       &A::EncodeOption_Avoidnegativetimestamps,
                                                       &A::EncodeOption_WriteTimeCode,
                                                       &A::EncodeOption_WriteGOPTimeCode,
                                                       &A::EncodeOption_TimeCodeStart,
                                                       &A::EncodeOption_DecodeForceDecodeFPS,
                                                       &A::EncodeOption_DecodeRequestAudioChannels,
                                                       &A::EncodeOption_DecodeErrorDetectionAgressivity,
                                                       &A::EncodeOption_DecodeIgnidx,
                                                       &A::EncodeOption_DecodeGenPTS,
                                                       &A::EncodeOption_DecodeDoNotFillVal,
                                                       &A::EncodeOption_DecodeDisableAVParser,
                                                       &A::EncodeOption_DecodeIgnoreDTS,
                                                       &A::EncodeOption_Decodesortdts,
                                                       &A::EncodeOption_Decodediscardcorrupt};
    return std::ranges::find(settings, setting) != settings.end();
}

// Without a row, the question is about the setting as a whole; with one, about that row alone.
// Take `CoderType` with x264 in baseline: as a whole it passes, since x264 is one of the encoders
// that choose their coder. Asked for row 1, the rule that needs x264 passes too, and the next one
// fails and gives the text about the baseline profile.
QString firstReason(const Job& job, const AdvancedSetting& setting, std::optional<int> row)
{
    for (const Rule& rule : rules()) {
        // The setting must be listed, and the kind of question must suit the rule. A row that no
        // rule mentions meets no test at all and counts as having an effect.
        const bool isMeant =
            std::ranges::find(rule.settings, setting) != rule.settings.end()
            && (rule.rows.empty() ? !row : row && std::ranges::find(rule.rows, *row) != rule.rows.end());
        // `isMeant` has to come first. Were every test run regardless, a question about the
        // interlaced DCT would also run `tellsFieldOrder`, which asks about the interlaced DCT
        // again when its box is ticked, and so on without end.
        if (isMeant && !rule.reaches(job))
            return rule.whyNot;
    }
    // An empty text means that nothing stands in the way. The callers test for it with `isEmpty`,
    // so a rule must not carry an empty `whyNot`, or its refusal would read as consent.
    return {};
}

bool reaches(const Job& job, const AdvancedSetting& setting)
{
    // Hands over to the public function, so that a test gets the same answer as the pages do, with
    // the checks for copied and absent video and for the held row included. The qualified name is
    // needed, as the plain one would find this function first.
    return tovicut::reaches(job.settings, {job.encoder, job.ffmpegVersion}, setting);
}

} // namespace

const QStringList& mpegFamily()
{
    // Kept inside the function so that it is built on the first call. `mpegEncoders` is set up
    // from it earlier in this file, when a plain constant at this place would not exist yet.
    static const QStringList family{"mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "flv", "wmv1",
                                    "wmv2",       "rv10",       "rv20",  "mjpeg",   "amv"};
    return family;
}

// Answers for the whole setting; an empty text means that it has an effect, though the row that a
// menu holds may still have none. The order matters: sound settings come first because they do not
// depend on the video, then a job without video, then a copied video, and last the table, whose
// texts speak of encoders and would mislead in the earlier cases.
QString unreachedBecause(const JobSettings& job, const VideoEncoding& video, const AdvancedSetting& setting)
{
    const Job asked{job, video.encoder, video.ffmpegVersion};
    if (isOfTheSound(setting))
        return firstReason(asked, setting, std::nullopt);
    if (video.encoder.isEmpty())
        return "This job writes no video.";
    // Asked before the table so that the user reads the plain cause. For "copy" most rules would
    // fail as well, but with a text on which encoders have the option; and a setting without a
    // rule would pass.
    if (video.encoder == "copy" && !actsOnCopies(setting))
        return "The video is copied, and not encoded again.";
    return firstReason(asked, setting, std::nullopt);
}

// Judges the row alone and leaves out the checks on sound, copied and absent video. With "copy",
// row 6 of `BFrames` gets an empty text, since the rule on it concerns x265 only. A caller that
// needs the full answer must ask `unreachedBecause` first, as `reaches` does.
QString rowUnreachedBecause(const JobSettings& job, const VideoEncoding& video, int AdvancedObject::*menu, int row)
{
    return firstReason({job, video.encoder, video.ffmpegVersion}, menu, row);
}

// Gathers what the user must be told before the job runs: rows that the job holds and that are
// dropped when it is written. Rows that merely repeat an encoder's own behaviour are not reported,
// as their rules carry no `leftOut`. The result follows the order of the table and is empty where
// nothing is dropped.
std::vector<LeftOutRow> leftOutRowsOf(const JobSettings& job, const VideoEncoding& video)
{
    const Job asked{job, video.encoder, video.ffmpegVersion};
    std::vector<LeftOutRow> left;
    for (const Rule& rule : rules()) {
        // A rule that passes drops nothing. `UtVideo` and its plane prediction, row 2, are
        // reported, while the same row with "huffyuv" passes this test and is skipped.
        if (!rule.leftOut || rule.reaches(asked))
            continue;
        for (const AdvancedSetting& setting : rule.settings) {
            // Gives null for a setting that is not an `int`, such as a tick box, which has no rows
            // to compare. The check for null must stay first in the condition below, because the
            // parts after it read through the pointer.
            const auto* menu = std::get_if<int A::*>(&setting);
            // A menu that takes no effect in this job at all holds whatever row it held before, and its page says why.
            if (!menu || std::ranges::find(rule.rows, job.EncodeAdvancedObject.**menu) == rule.rows.end()
                || !unreachedBecause(job, video, setting).isEmpty())
                continue;
            // Row 4 of the coder type with x264 gives "The coder type that the job holds is not
            // written: FFmpeg 5 and later have no such coder." `leftOut` must therefore read as
            // the start of a sentence and `whyNot` as a sentence of its own. The flag tells a
            // message on the sound from one on the video.
            left.push_back({QString("%1 that the job holds is not written: %2").arg(rule.leftOut, rule.whyNot),
                            isOfTheSound(setting)});
        }
    }
    return left;
}

// The full answer: the setting must have an effect as a whole, and so must the row that the job
// holds now. A row that only repeats the default gives false as well: `PredictionMethode` with
// "huffyuv" passes as a whole, but with row 1 held the answer is false, because the encoder
// predicts from the left anyway.
bool reaches(const JobSettings& job, const VideoEncoding& video, const AdvancedSetting& setting)
{
    if (!unreachedBecause(job, video, setting).isEmpty())
        return false;
    const auto* menu = std::get_if<int A::*>(&setting);
    // A setting that is not an `int` has no row and is settled by the first check. An `int` whose
    // value no rule with rows mentions passes here too, whatever it holds.
    return !menu || rowUnreachedBecause(job, video, *menu, job.EncodeAdvancedObject.**menu).isEmpty();
}

} // namespace tovicut
