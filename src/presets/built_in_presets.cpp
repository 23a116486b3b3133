/*
 * Expands compact tables of recipes into complete job settings, once, when the presets are first
 * asked for. `makePresets` walks the tables in menu order and hands each row to `presetOf`, which
 * starts from `baseOptions`, lets `addVideo` and `addAudio` fill in the streams that the row has,
 * and notes the row's place in its submenu. Both public functions serve that one constant list, so
 * the pointers and spans they give out stay valid while the program runs. A row's place in its
 * table is therefore data: it ends up in the settings as the number of a menu entry.
 */
#include "presets/built_in_presets.h"

#include "base/text.h"
#include "catalog/rows.h"
#include "model/stored_text.h"

#include <algorithm>
#include <vector>

namespace tovicut {
namespace {

// A preset is written down as its differences from the defaults of these types and from `baseOptions`.

enum class H264Profile { Any, Baseline, Main, High };

// The row and the two numbers are stored side by side, so they have to agree: "640x480 (VGA)" goes
// with "640" and "480". The default, "Original", has no numbers.
struct Size {
    const char* row = Stored::Original; ///< Of the size menu
    const char* width = "";
    const char* height = "";
};

// Many rows below fill this by position, as in {"DVVIDEO", ntsc, ntscRate, "YUV411p"}. Several
// members are plain strings, so a new order would still compile and put values into the wrong
// fields.
struct Video {
    const char* codec = nullptr; ///< Null for no video
    Size size;
    const char* fps = Stored::Original;
    const char* pixelFormat = "YUV420p";
    H264Profile profile = H264Profile::Any;
    const char* level = "";
    bool neverEnlarge = false;
    // Runs at the very end of `addVideo`, so it may replace anything that was set for all codecs.
    void (*adjust)(JobSettings&) = nullptr;
};

struct Audio {
    const char* codec = nullptr; ///< Null for no audio
    const char* sampleRate = Stored::Original;
    const char* channels = Stored::Original;
};

// The name is the key for lookups and also supplies the file extension, from between its brackets.
// "WMV2 [.wmv]" thus gets its extension from the name although its container is "ASF". A name
// without brackets would have none to give.
struct Recipe {
    const char* name;
    const char* container;
    Video video;
    Audio audio;
    const char* menuText = nullptr; ///< Where it is not the name
};

// A size without a row of its own in the menu is stored as the custom row, and the numbers alone
// tell what it is.
constexpr Size psp{Stored::Custom, "480", "272"};
constexpr Size vga{"640x480 (VGA)", "640", "480"};
constexpr Size realMediaVga{Stored::Custom, "640", "480"}; // Its size menu has no such row
constexpr Size ntsc{catalog::ntscSize, "720", "480"};
constexpr Size pal{catalog::palSize, "720", "576"};
constexpr Size hd720{catalog::hd720Size, "1280", "720"};
constexpr Size hd1080{catalog::hd1080Size, "1920", "1080"};

using catalog::ntscRate;
using catalog::palRate;

// The null codec is what counts: `presetOf` then skips `addVideo`, and the job is given no video
// object.
constexpr Video noVideo;
constexpr Audio noAudio;

constexpr Audio at48k(const char* codec)
{
    return {.codec = codec, .sampleRate = "48000Hz"};
}

constexpr Audio stereo48k(const char* codec)
{
    return {.codec = codec, .sampleRate = "48000Hz", .channels = "Stereo"};
}

// Frame rate and pixel format stay at the defaults of `Video`, so each device gets "Original" and
// "YUV420p". Only profile, level and size differ between devices.
constexpr Video deviceH264(H264Profile profile, const char* level, Size size)
{
    return {.codec = "H264", .size = size, .profile = profile, .level = level, .neverEnlarge = true};
}

constexpr Video deviceVga = deviceH264(H264Profile::Baseline, "3.0", vga);
constexpr Video devicePsp = deviceH264(H264Profile::Main, "3.0", psp);
constexpr Video device720 = deviceH264(H264Profile::Main, "3.1", hd720);
constexpr Video device1080 = deviceH264(H264Profile::High, "4.1", hd1080);
constexpr Audio deviceAudio = stereo48k("AAC");

/// A VOB job is given no bitrate, and without a target ffmpeg would aim at 200 kbit/s.
void targetDvd(JobSettings& job)
{
    job.EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    // These replace the `Stored::Auto` that `addVideo` has just written. The video object must
    // exist by now, which holds because `addVideo` assigns it before it calls the hook.
    job.EncodeVideoStreamsObjects->Maxrate = "9000";
    job.EncodeVideoStreamsObjects->bufsize = "1835";
}

void useStandardProres(JobSettings& job)
{
    constexpr int standardProfile = 3;
    job.EncodeAdvancedObject.EncodeOption_ProresProfile = standardProfile;
}

/// The encoder accepts only a few bitrates for each size and frame rate.
void useDnxhdBitrate(JobSettings& job)
{
    // `addVideo` gives every codec bitrate preset 5. Both fields are set here so that the job
    // carries an explicit rate instead.
    job.EncodeVideoStreamsObjects->bitratePreset = 0;
    job.EncodeVideoStreamsObjects->bitrateManual = "120000";
}

// The index of a row is its menu position: MP4 is 0, AVI is 3. A row inserted in the middle moves
// all later ones, and with them the numbers that jobs use for the check mark.
constexpr Recipe containers[] = {
    {"MP4 Container [.mp4]", "MP4", {"H264"}, {"AAC"}},
    {"MOV Container [.mov]", "MOV", {"H264"}, {"AAC"}},
    {"Matroska Container [.mkv]", "MKV", {"H264"}, {"AAC"}, "MATROSKA Container [.mkv]"},
    {"AVI Container [.avi]", "AVI", {"MSMPEG4"}, at48k("AC3")},
    {"MPEG Container [.mpg]", "MPEG", {"MPEG2VIDEO"}, stereo48k("MP3")},
    {"MPEG TS Container [.ts]", "MPEG TS", {"MPEG2VIDEO"}, at48k("AC3")},
    {"MPEG PS Container [.ps]", "MPEG PS", {"MPEG2VIDEO"}, at48k("AC3")},
    {"AVCHD Container [.m2ts]", "AVCHD", {"MPEG2VIDEO"}, at48k("AC3")},
    {"VOB Container [.vob]",
     "VOB",
     {.codec = "MPEG2VIDEO", .size = pal, .fps = palRate, .adjust = targetDvd},
     at48k("AC3")},
    {"MXF Container [.mxf]", "MXF", {"MPEG2VIDEO"}, at48k("PCM_S16LE")},
    {"WEBM Container [.webm]", "WEBM", {"VP8"}, at48k("OGG")},
    {"GXF Container [.gxf]", "GXF", {"MPEG2VIDEO", pal, palRate}, at48k("PCM_S16LE")},
    {"FLV Container [.flv]", "FLV", {"SORENSON"}, {"AAC"}},
    {"OGG Container [.ogg]", "OGG", {"THEORA"}, at48k("OGG")},
    {"3GP Container [.3gp]", "3GP", {"H264"}, {"AAC"}},
    {"ASF Container [.asf]", "ASF", {"WMV2"}, stereo48k("WMAV2")},
    {"RealMedia Container [.rm]", "RealMedia", {"RV20", realMediaVga}, at48k("AC3")},
    {"AVS Container [.cavs]", "AVS", {"AVS"}, noAudio},
};

// These rows take the positions 0 to 19 of their submenu, and the codecs are counted on from
// there. The MJPEG row is spelled out because `deviceH264` builds nothing but H264.
constexpr Recipe devices[] = {
    {"Apple TV [.mp4]", "MP4", device720, deviceAudio},
    {"Apple TV2 [.mp4]", "MP4", device720, deviceAudio},
    {"Apple TV3 [.mp4]", "MP4", device1080, deviceAudio},
    {"iPhone3G iPod Touch [.m4v]", "MP4", deviceVga, deviceAudio},
    {"iPhone4 [.mp4]", "MP4", device720, deviceAudio},
    {"iPhone5 [.mp4]", "MP4", device1080, deviceAudio},
    {"iPhone6 [.mp4]", "MP4", device1080, deviceAudio},
    {"iPhone6Plus [.mp4]", "MP4", device1080, deviceAudio},
    {"iPod [.mp4]", "MP4", deviceVga, deviceAudio},
    {"iPad [.mp4]", "MP4", device720, deviceAudio},
    {"iPad 3 [.mp4]", "MP4", device1080, deviceAudio},
    {"iPad Mini [.mp4]", "MP4", device1080, deviceAudio},
    {"SONY PS3 [.mp4]", "MP4", device1080, deviceAudio},
    {"SONY PS4 [.mp4]", "MP4", device1080, deviceAudio},
    {"SONY PSP [.mp4]", "MP4", devicePsp, deviceAudio},
    {"SONY VITA [.mp4]", "MP4", device720, deviceAudio},
    {"MS X360 [.mov]", "MOV", device1080, deviceAudio},
    {"MS XBOX ONE [.mov]", "MOV", device1080, deviceAudio},
    {"Nintendo Wii [.avi]", "AVI", {.codec = "MJPEG", .size = vga, .pixelFormat = "YUVJ420p"}, stereo48k("PCM_S16LE")},
    {"Nintendo WiiU [.mp4]", "MP4", device1080, deviceAudio},
};

// ProRes is a 10-bit 4:2:2 format, so the 8-bit "YUV420p" that `Video` defaults to would not do.
constexpr Video prores{.codec = "PRORES", .pixelFormat = "YUV422p10le", .adjust = useStandardProres};
// Size, frame rate and pixel format belong together with the bitrate in `useDnxhdBitrate`. Whoever
// changes one of them has to check that the encoder still accepts the combination.
constexpr Video dnxhd{
    .codec = "DNxHD", .size = hd1080, .fps = palRate, .pixelFormat = "YUV422p", .adjust = useDnxhdBitrate};

// DV prescribes size, rate and chroma layout: the PAL row can keep the default "YUV420p", while
// NTSC needs "YUV411p". GIF names `Stored::Default` because its encoder works with palette and RGB
// formats and takes no YUV.
constexpr Recipe codecs[] = {
    {"H264 Main Profile [.mp4]", "MP4", {.codec = "H264", .profile = H264Profile::Main}, {"AAC"}},
    {"H264 High Profile [.mp4]", "MP4", {.codec = "H264", .profile = H264Profile::High}, {"AAC"}},
    {"H265 Main Profile [.mp4]", "MP4", {"H265"}, {"AAC"}},
    {"PRORES Standard Profile [.mov]", "MOV", prores, {"PCM_S16LE"}},
    {"AVID DNxHD [.mov]", "MOV", dnxhd, at48k("PCM_S16LE")},
    {"DV PAL [.dv]", "MOV", {"DVVIDEO", pal, palRate}, stereo48k("PCM_S16LE")},
    {"DV NTSC [.dv]", "MOV", {"DVVIDEO", ntsc, ntscRate, "YUV411p"}, stereo48k("PCM_S16LE")},
    {"WMV2 [.wmv]", "ASF", {"WMV2"}, stereo48k("WMAV2")},
    {"RealMedia [.rm]", "RealMedia", {"RV20", realMediaVga}, at48k("AC3")},
    {"AVS [.cavs]", "AVS", {"AVS"}, noAudio},
    {"Animated GIF [.gif]", "GIF", {.codec = "GIF", .pixelFormat = Stored::Default}, noAudio},
};

// Without a video codec, these jobs keep the `baseOptions` unchanged, since only `addVideo` and
// its hooks touch them.
constexpr Recipe audioFormats[] = {
    {"MP3 [.mp3]", "MP3", noVideo, {"MP3"}},
    {"OGG [.ogg]", "OGG", noVideo, at48k("OGG")}, // With a bitrate, libvorbis refuses 96 kHz
    {"AAC [.m4a]", "AAC", noVideo, {"AAC"}},
    {"WAV [.wav]", "WAV", noVideo, {"PCM_S16LE"}},
    {"FLAC [.flac]", "FLAC", noVideo, {"FLAC"}},
    {"ALAC [.m4a]", "ALAC", noVideo, {"ALAC"}},
    {"AC3 [.ac3]", "AC3", noVideo, {"AC3"}},
    {"WMA2 [.wma]", "ASF", noVideo, stereo48k("WMAV2")},
};

/// The values at which the encoders behave as they do when left alone.
AdvancedObject baseOptions()
{
    // Designated initializers have to follow the order in which `AdvancedObject` declares its
    // members. A member that is not named here keeps the default of its type.
    return {
        .EncodeOption_Scaler = 2,
        .EncodeOption_Qmin = 2,
        .EncodeOption_Qmax = 51,
        .EncodeOption_KeepQuantizerBetween = 0.5,
        .EncodeOption_Qcompress = 0.5,
        .EncodeOption_QDiff = 3,
        .EncodeOption_GOPSize = Stored::Auto,
        .EncodeOption_RCLookAhead = Stored::Auto,
        .EncodeOption_PIQFactor = 80,
        .EncodeOption_PsyStrength = 100,
        .EncodeOption_264WeightedP = 2,
        .EncodeOption_264Partitions = Stored::Default,
        .EncodeOption_264AQStrength = 100,
        .EncodeOption_264DeblockAlpha = 6,
        .EncodeOption_264DeblockBeta = 6,
        .EncodeOption_264WeightedBframes = true,
        .EncodeOption_264HighTransform = true,
        .EncodeOption_264FastPskip = true,
        .EncodeOption_265ME = 1,
        .EncodeOption_265EMRange = 57,
        .EncodeOption_265SUBME = 2,
        .EncodeOption_265maxmerge = 1,
        .EncodeOption_265maxref = 2,
        .EncodeOption_VP8Speed = 3,
        .EncodeOption_VP8strength = 3,
        .EncodeOption_VP8LagFrames = 16,
    };
}

// The order matters: first the whole video object is assigned, then the codec's options, and last
// the hook of the recipe, which edits both.
void addVideo(JobSettings& job, const Video& video)
{
    // H264 and H265 are steered by quality and get CRF 20 and trellis 1. Any other codec, such as
    // MPEG2VIDEO, gets CRF -1 and trellis 0.
    const bool constantQuality = isAnyOf(video.codec, {"H264", "H265"});
    job.EncodeVideoStreamsObjects = VideoObject{
        .codec = video.codec,
        .resolution = video.size.row,
        .bitratePreset = 5,
        .resolutionX = video.size.width,
        .resolutionY = video.size.height,
        .aspectratio = 1,
        .PixelFormat = video.pixelFormat,
        .CRF = constantQuality ? 20 : -1,
        .fps = video.fps,
        .DoNotScaleUpResolution = video.neverEnlarge,
        .bufsize = Stored::Auto,
        .Maxrate = Stored::Auto,
    };

    AdvancedObject& options = job.EncodeAdvancedObject;
    options.EncodeOption_Trellis = constantQuality ? 1 : 0; // Not for all: it crashes the DNxHD encoder
    // The enumerator's number is what gets stored: Any is 0, Baseline 1, Main 2, High 3.
    // Reordering `H264Profile` would change the meaning of the settings.
    options.EncodeOption_264Profile = static_cast<int>(video.profile);
    options.EncodeOption_264Level = video.level;
    if (video.adjust)
        video.adjust(job);
}

// Appends a single stream. The bitrate is the same for every recipe, whatever its codec.
void addAudio(JobSettings& job, const Audio& audio)
{
    job.EncodeAudioStreamsObjects.push_back(
        {.codec = audio.codec, .bitrate = "192kbit/s", .channels = audio.channels, .sampelrate = audio.sampleRate});
}

// Only one of the two submenu numbers receives the position, the other stays at -1 for "not
// checked here". "DV NTSC [.dv]", at index 6 of the codecs, has position 27: number 1 is -1 and
// number 2 is 27.
BuiltInPreset presetOf(const Recipe& recipe, PresetGroup group, int menuPosition)
{
    const bool isContainer = group == PresetGroup::Containers;
    JobSettings job{
        .EncodeContainer = recipe.container,
        .EncodeFileExtension = textBetween(recipe.name, "[", "]"),
        .EncodePreset = recipe.name,
        .EncodePresetName = recipe.name,
        .EncodePresetSubCheckedNumber1 = isContainer ? menuPosition : -1,
        .EncodePresetSubCheckedNumber2 = isContainer ? -1 : menuPosition,
        .EncodeGeneralObject = {.EncodeOption_ProbeSize = Stored::Auto},
        .EncodeAdvancedObject = baseOptions(),
    };
    if (recipe.video.codec)
        addVideo(job, recipe.video);
    if (recipe.audio.codec)
        addAudio(job, recipe.audio);
    // The two texts may differ, so lookups have to use the name and never the menu text.
    return {recipe.name, recipe.menuText ? recipe.menuText : recipe.name, group, menuPosition, job};
}

std::vector<BuiltInPreset> makePresets()
{
    std::vector<BuiltInPreset> presets;
    // `position` is a copy that counts up within one call, so each group numbers its rows without
    // gaps.
    const auto add = [&presets](PresetGroup group, std::span<const Recipe> recipes, int position) {
        for (const Recipe& recipe : recipes)
            presets.push_back(presetOf(recipe, group, position++));
    };
    // One step leads to the next entry and one more skips the separator. The devices end at 19, so
    // the codecs start at 21; these end at 31, so the audio formats start at 33. The list must not
    // be empty, and its last entry must belong to the same submenu.
    const auto behindSeparator = [&presets] { return presets.back().menuPosition + 2; };

    // Containers and devices both start at 0 because each opens a submenu of its own. The two
    // calls after them depend on what was added just before.
    add(PresetGroup::Containers, containers, 0);
    add(PresetGroup::Devices, devices, 0);
    add(PresetGroup::Codecs, codecs, behindSeparator());
    add(PresetGroup::AudioFormats, audioFormats, behindSeparator());
    return presets;
}

} // namespace

std::span<const BuiltInPreset> builtInPresets()
{
    // Built by the first caller; C++ makes others wait if they arrive meanwhile. Nothing changes
    // the vector afterwards, so its elements never move.
    static const std::vector<BuiltInPreset> presets = makePresets();
    return presets;
}

const BuiltInPreset* findBuiltInPreset(const QString& name)
{
    const auto presets = builtInPresets();
    // The first match wins, so names have to be unique across all groups. The local span is only a
    // view, and the address returned points into the static list.
    const auto found = std::ranges::find_if(presets, [&](const auto& preset) { return sameText(preset.name, name); });
    return found == presets.end() ? nullptr : &*found;
}

} // namespace tovicut
