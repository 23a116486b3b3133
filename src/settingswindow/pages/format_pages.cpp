/*
 * Builds the advanced pages for WebM, MPEG-TS, ProRes with DNxHD, and the audio encoders. The rows
 * bind to AdvancedObject fields by pointer to member, and typed text passes through a reader named
 * in typed. The first three pages are fixed lists. The audio page also looks at the current FFmpeg
 * and the chosen AAC encoder to close single menu entries, with conditions that run after the page
 * has been built.
 */
#include "base/translations.h"
#include "base/typed_values.h"
#include "commandline/streams/audio_encoder.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

// Shared by the MPEG-TS text fields and the ProRes vendor field, so that an option without a value
// looks the same on both pages.
constexpr char notSet[] = "-";

} // namespace

Page webMPage()
{
    // Used for both the quality and the deadline menu, which keeps their rows in step. The speed
    // slider further down follows the rule of the colour balance rows: its offset of 16 is the
    // midpoint of 0 to 32, and the two must change together.
    const QStringList efforts{Option_Default, "Best", "Good", "Realtime"};
    return {
        menu("VideoVP8Quality", VideoVP8QualityText, &A::EncodeOption_VP8Quality, efforts),
        menu("VideoVP8Profile", OptionVP8Profile, &A::EncodeOption_VP8Profile, defaultOrUpTo(3)),
        menu("VideoVP8DeadLine", "VP8 Time to spend encoding :", &A::EncodeOption_VP8DeadLine, efforts),
        slider("VideoVP8SpeedSlider", OptionVP8Spped, &A::EncodeOption_VP8Speed).range(0, 32).offset(16).centred(),
        slider("VideoVP8arnrmaxSlider", OptionVP8ARNRMax, &A::EncodeOption_VP8arnrmax).range(typed::vp8FilterFrames),
        slider("VideoVP8strengthSlider", VideoVP8Strength, &A::EncodeOption_VP8strength)
            .range(typed::vp8FilterStrength),
        slider("VideoVP8LagFramesSlider", OptionFramestolookahead, &A::EncodeOption_VP8LagFrames)
            .range(typed::vp8LagFrames),
        slider("VideoVP8maxintrarate", "Maximum I-frame bitrate :", &A::EncodeOption_VP8maxintrarate).range(-1, 99),
        slider("VideoVP8ALTREFNRMaxFrames",
               "ALTREF noise reduction max frames :", &A::EncodeOption_VP8ALTREFNRMaxFrames)
            .range(typed::vp8NoiseFrames),
        menu("VideoVP8ARNR", OptionV8altref, &A::EncodeOption_VP8ARNR,
             {Option_None, "Backward Blur", "Forward Blur", "Center Blur"}),
        menu("VideoVP8Errorresilience2", "Error resilience configuration :", &A::EncodeOption_VP8Errorresilience2,
             {Option_Default, "Partitions"}),
        check("VideoVP8autoaltref", "Use Alternate Reference frames (2-pass only)", &A::EncodeOption_VP8autoaltref),
        check("VideoVP8UseALTREF", VideoVP8Altref, &A::EncodeOption_VP8UseALTREF),
        check("VideoVP8Resilience", VideoVP8errorresilience, &A::EncodeOption_VP8Resilience),
    };
}

Page mpegTsPage()
{
    // The limits written in the captions, such as 32-8186, are only text. What is accepted is
    // decided by the reader given to reads(), so a changed limit has to be changed in both places.
    return {
        check("VideoMpegTSm2tsMode", "Enable m2ts mode", &A::EncodeOption_MpegTSm2tsMode),
        textField("VideoMpegTSPMTStart", "First pid of the PMT (32-8186) :", &A::EncodeOption_MpegTSPMTStart)
            .reads(typed::packetId)
            .placeholderOnLeave(notSet),
        textField("VideoMpegTSStart_pid", "First pid. (256-3840) :", &A::EncodeOption_MpegTSStart_pid)
            .reads(typed::firstPacketId)
            .placeholderOnLeave(notSet),
        textField("VideoMpegTSPayloadSize", "Minimum PES packet payload :", &A::EncodeOption_MpegTSPayloadSize)
            .reads(typed::payloadBytes)
            .placeholderOnLeave(notSet),
        textField("VideoMpegTSResendHeaders", "Reemit PAT/PMT before writing :", &A::EncodeOption_MpegTSResendHeaders)
            .reads(typed::packetCount)
            .placeholderOnLeave(notSet),
        textField("Videompegtsmuxrate", "Muxrate (kbit/s) :", &A::EncodeOption_MpegTSMuxrate)
            .reads(typed::muxRate)
            .placeholderOnLeave(notSet),
        check("VideoMpegTSReemitPATPMT", "Reemit PAT/PMT before writing the next packet",
              &A::EncodeOption_MpegTSReemitPATPMT),
        check("VideoMpegTSLATM", "Use LATM packetization for AAC", &A::EncodeOption_MpegTSLATM),
        check("VideoMpegTSDontoffset", "Dont offset dts/pts", &A::EncodeOption_MpegTSDontoffset),
    };
}

Page proResAndDnxhdPage()
{
    // The profile and quantizer menus name the same formats but can't share a list: the profile
    // menu starts with "Default" and ends with "4444", while the quantizer menu starts with "Auto"
    // and has "Default" last. The rows above the separator belong to ProRes, the one below it to
    // DNxHD.
    return {
        menu("VideoProresEncoder", "Prores Encoder :", &A::EncodeOption_ProresEncoder,
             {"Default", "prores_ks", "prores_aw"}),
        menu("VideoProresProfile", OptionProresProfile, &A::EncodeOption_ProresProfile,
             {"Default", "Proxy (acpo)", "Light (apcs)", "Standard (apcn)", "High (apch)", "4444"}),
        menu("VideoProresQuantizer", OptionProresQuantiserMatrix, &A::EncodeOption_ProresQuantizer,
             {"Auto", "Proxy (acpo)", "Light (apcs)", "Standard (apcn)", "High (apch)", "Default"}),
        menu("VideoProresSlice", OptionProresMacroblocksperslice, &A::EncodeOption_ProresSlice, defaultOrUpTo(8)),
        menu("VideoProresBitsMacro", "Desired Bits per Macroblock :", &A::EncodeOption_ProresBitsMacro,
             {"Default", "1", "2", "4", "8", "16", "32", "64", "128", "256", "512", "1028", "2056", "4112", "8192"}),
        menu("VideoProressAlphaBits", "Bits for Alpha Plane :", &A::EncodeOption_ProressAlphaBits,
             {"Default", "4 bits", "8 bits", "16 bits"}),
        textField("VideoProresVendor", "Vendor ID :", &A::EncodeOption_ProresVendor)
            .reads(typed::vendor)
            .placeholder(notSet),
        separator(),
        check("VideoDNXHDNitrisCompatibility", OptionEncodeAvidNitris, &A::EncodeOption_DNXHDNitrisCompatibility),
    };
}

Page audioEncodersPage()
{
    // An ffmpeg that is not known yet may have it.
    const auto lacksFdk = [](const Subject& subject) {
        // Version 0 means not known yet and gives false, which keeps the libfdk_aac choices open.
        // Only a known version without the library gives true.
        return subject.ffmpeg.majorVersion > 0 && !subject.ffmpeg.LibFdkAac;
    };
    // The conditions below capture by value because they run after this function has returned. A
    // reference to lacksFdk would then point to a local that no longer exists.
    return {
        menu("Convert_AudioAACEncoder", Option_VideoAACLib, &A::EncodeOption_AudioAACEncoder,
             {"Auto", "FFmpeg build-in AAC encoder", "LibFaac", "LibVo-AACenc", "Libfdk_AAC (AAC HE)"})
            .rowUnavailableWhen([=](const Subject& subject, int row) {
                // fdkAacRow has to be the position of "Libfdk_AAC (AAC HE)" in the list above,
                // which is 4 counted from 0. An entry inserted before it would close the wrong
                // row.
                return row == fdkAacRow && lacksFdk(subject) ? "This FFmpeg has no libfdk_aac encoder." : "";
            }),
        menu("Convert_AudioAACProfile", "AAC Profile :", &A::EncodeOption_AudioAACProfile,
             {"Auto", "AAC-MAIN", "AAC-LOW", "AAC-SSR", "AAC-LTP", "AAC-HE", "AAC-LD", "AAC-ELD"})
            .rowUnavailableWhen([=](const Subject& subject, int row) {
                // Subject converts to the advanced options, so one condition can weigh both the
                // chosen encoder and what FFmpeg offers.
                const A& options = subject;
                // The encoder must be chosen by name: with "Auto" this is false even if FFmpeg has
                // libfdk_aac. It is also false when the options hold that encoder but the FFmpeg
                // in use is known to lack it.
                const bool usesFdk = options.EncodeOption_AudioAACEncoder == fdkAacRow && !lacksFdk(subject);
                // Counted from 0, "AAC-HE" is row 5, followed by "AAC-LD" and "AAC-ELD". With
                // "LibFaac" chosen, row 4 stays open and row 5 gives the reason. New profiles must
                // go in on the proper side of this limit.
                return row >= 5 && !usesFdk ? "Only the libfdk_aac encoder has this profile." : "";
            }),
        menu("Convert_AudioAACStereoEncoding", Option_AACEncMode, &A::EncodeOption_AudioAACStereoEncoding,
             {"Disabled", "Auto", "Disable Mid/Side Coding", "Force Mid/Side for whole frame"}),
        check("Convert_AudioAACImprovedEH", "Improved quality for HE-AAC (LibFDK-aac)",
              &A::EncodeOption_AudioAACImprovedEH),
        separator(),
        menu("Convert_AudioVorbisLib", Option_VideoVorbisLib, &A::EncodeOption_AudioVorbisEncoder,
             {"Auto", "FFmpeg build-in Vorbis", "LibVorbis"}),
    };
}

} // namespace tovicut
