/*
 * Builds the two tables that the catalog's lookups search, the containers with their entries and
 * the audio formats. The constants at the top hold menus and values that several entries share,
 * one builder function per container combines them, and containers() runs the builders once, on
 * its first call. Many rows are filled by position, so a change to the member order of Entry,
 * Sound or Container changes what they mean. A container's default codec must name one of its own
 * entries that has sizes, because entryOrDefault dereferences the result of that search.
 */
#include "catalog/entries.h"

// Each entry reads: the video codec, its size, bitrate and frame-rate menus, its further values, its audio menus.
// Entries of one codec differ in small ways from container to container, and that is meant.

namespace tovicut::catalog {
namespace {

// Only the frame rates and the starting bitrate vary between most pictures, so the rest is fixed
// here: anySize(ratesFrom20) starts on "2048", while mpeg2Picture passes "4096".
Picture anySize(const Menu& frameRates, const QString& bitrate = "2048")
{
    return {allSizes, videoBitrates.on(bitrate), frameRates};
}

const Picture mpeg2Picture = anySize(ratesFrom24, "4096");
// Shared by the entries that start as PAL television, in VOB, ASF, RealMedia and AVS. Size and
// frame rate have to start on PAL together, since they describe one signal.
const Picture palPicture{televisionSizes.on(palSize), televisionBitrates.on("7500"), televisionRates.on(palRate)};
// DV has no bitrate to choose, so that menu stays empty. The sizes are not empty, which is what
// makes Container::find accept the entry. The one frame rate belongs to the starting size;
// dvFormatOf has the rates for each of the two sizes.
const Picture dvPicture{menuOf({ntscSize, palSize}).on(palSize), {}, menuOf({palRate})};
// The starting values must form a combination that DNxHD has. Here hd1080Size, palRate and
// "120000" agree with the row for that size and rate in dnxhdFormatOf, whose bitrates are the same
// three as in this menu.
const Picture dnxhdPicture{menuOf({hd720Size, hd1080Size}).on(hd1080Size),
                           menuOf({"36000", "120000", "185000"}).on("120000"),
                           menuOf({filmRate, palRate, ntscRate, "50fps", "59.94fps"}).on(palRate)};

// The 8-bit 4:2:2 format is the one that dnxhdFormatOf also falls back on, so the starting bitrate
// is looked up for the same depth that the entry writes.
const Values dnxhdEncoder = plainEncoder + manualBitrate + pixels("YUV422p") + progressiveDct;
// With the 4:2:2 of an earlier codec, ffmpeg would write DV at twice the bitrate.
const Values dvPixels = pixels("YUV420p");

const Menu aacMp3 = codecs({"AAC", "MP3"});
const Menu aacMp3Ac3 = codecs({"AAC", "MP3", "AC3"});
// The lists below hold no choice of their own. An entry that should start elsewhere than on the
// first row calls on(), which leaves these const menus as they are for the other entries.
const Menu ac3Pcm = codecs({"AC3", "PCM_S16LE", "PCM_S24LE"});
const Menu ac3AlacPcm = codecs({"AC3", "ALAC", "PCM_S16LE", "PCM_S24LE"});
const Menu pcm = codecs({"PCM_S16LE", "PCM_S24LE"});
const Menu dvdCodecs = codecs({"PCM_S16LE", "AC3", "DTS", "MP2"});
const Menu h26xCodecs = codecs({"AAC", "AC3", "EAC3", "PCM_S16LE", "PCM_S24LE", "DTS"});

// The loop-filter value belongs to the sound here, so a job without audio does not get it from
// this constant. An entry that needs it in every job has to put it among its own values, as "H265"
// in MP4 does.
const Sound h26xSound{.codecs = h26xCodecs, .sets = noLoopFilter};
const Sound mpeg4Sound{.codecs = aacMp3, .sets = epzsMotion};
// Filled by position: codecs, then sample rates. The bitrates and channels that are left out take
// the defaults of Sound, and nothing further is written into the job.
const Sound xvidSound{codecs({"MP3", "AC3", "PCM_S16LE"}).on("AC3"), sampleRatesTo48k};
const Sound rawSound{codecs({"AAC", "MP3", "AC3", "PCM_S16LE", "PCM_S24LE"}).on("PCM_S16LE")};
// DV carries its sound at 48 kHz, so the rate and channel menus have one row each and leave no
// other choice.
const Sound dvSound{codecs({"AAC", "PCM_S16LE"}).on("PCM_S16LE"), menuOf({"48000Hz"}), audioBitrates,
                    menuOf({"Stereo"})};

// MPEG-1 entries of several containers differ in the codecs offered but share these limits. The
// caller may pass a menu that already has a starting row, as programStream does with "MP3", and it
// is kept.
Sound mpeg1Sound(const Menu& offered)
{
    return {offered, sampleRatesTo48k, audioBitrates, menuOf({"Mono", "Stereo"}).on("Stereo")};
}

// clang-format off

Container mov()
{
    const Picture picture = anySize(ratesFrom12);
    // The same codecs as ac3Pcm, but starting on PCM. "HUFFYUV" below uses ac3Pcm itself and so
    // starts on its first row, "AC3".
    const Sound ac3OrPcm{ac3Pcm.on("PCM_S16LE")};
    const Sound alacOrPcm{ac3AlacPcm.on("PCM_S16LE")};
    // The second string is the default codec, and the rows follow in menu order. "AYUV" is given
    // by name alone: it appears among the codecs, but Container::find returns null for it.
    // "PRORES" has an empty bitrate menu and yet is found, because only the sizes decide that.
    return {"MOV", {".mov", ".dv"}, "H264", {
        {"H264",       picture,              h26xEncoder,                   h26xSound},
        {"H265",       picture,              h26xEncoder,                   h26xSound},
        {"MPEG1VIDEO", anySize(ratesFrom20), plainEncoder + copyTimestamps, mpeg1Sound(codecs({"AAC", "MP3", "MP2"}))},
        {"MPEG2VIDEO", mpeg2Picture,         plainEncoder + copyTimestamps,
            {.codecs = codecs({"AAC", "MP3", "MP2", "AC3", "PCM_S16LE"}), .sets = epzsMotion}},
        {"MPEG4",      anySize(ratesFrom20), plainEncoder,                            mpeg4Sound},
        {"DVVIDEO",    dvPicture,            plainEncoder + manualBitrate + dvPixels, dvSound},
        {"PRORES",     {allSizes, {}, proresRates}, plainEncoder + longGop + pixels("YUV422p10le") + proresVendor,
            {.codecs = codecs({"ALAC", "PCM_S16LE", "PCM_S24LE", "MP3", "VORBIS"}).on("PCM_S16LE"),
             .bitrates = audioBitratesWithout160}},
        {"DNxHD",      dnxhdPicture,         dnxhdEncoder,                         ac3OrPcm},
        {"AVRP",       picture,              plainEncoder + pixels("RGB48le"),     ac3OrPcm},
        {"R10K",       picture,              plainEncoder + pixels("RGB48le"),     ac3OrPcm},
        {"V210",       picture,              plainEncoder + pixels("YUV422p10le"), alacOrPcm},
        {"V308",       picture,              plainEncoder + pixels("YUV444p"),     {ac3AlacPcm}},
        {"V408",       picture,              plainEncoder + pixels("YUV444p10le"), alacOrPcm},
        {"V410",       picture,              plainEncoder + pixels("YUV444p10le"), alacOrPcm},
        {"Y41P",       picture,              plainEncoder + pixels("YUV411p"),     alacOrPcm},
        {"AYUV"},
        {"YUV4",       picture,              plainEncoder + pixels("YUV411p"),     alacOrPcm},
        {"HUFFYUV",    picture,              plainEncoder + pixels("YUV422p"),     {ac3Pcm}},
        {"MJPEG",      anySize(rates20To30), plainEncoder,                         {aacMp3Ac3}},
        {"JPEG2000",   anySize(rates20To30), plainEncoder + pixels("RGB48le"),     {aacMp3Ac3}},
        {"QUICKTIME RLE", anySize(rates20To30), plainEncoder + pixels("RGB24"),    {codecs({"AAC"})}},
        {"SVQ1",       {allSizes, menuOf({"2700"}), rates20To30}, plainEncoder,
            {.codecs = aacMp3, .bitrates = audioBitratesWithout160}},
        {"FFV1",       anySize(rates20To30), plainEncoder,
            {.codecs = codecs({"AAC"}), .bitrates = audioBitratesWithout160}},
        {"UTVIDEO",    picture,              plainEncoder + pixels("YUV422p"),     {pcm}},
        // ffmpeg writes planar raw video into a MOV without a complaint, but nothing can read it.
        {"RAWVIDEO",   anySize(ratesFrom20), plainEncoder + pixels("UYVY422"),     rawSound},
    }};
}

// The sounds here write no values of their own. What H.264 and H.265 need is therefore among the
// entry's values and reaches the job with or without audio.
Container mp4()
{
    const Sound aacOrAc3{codecs({"AAC", "AC3"})};
    return {"MP4", {".mp4", ".m4v", ".h264"}, "H264", {
        {"H264",       anySize(ratesFrom12),
            crf20 + finalTrellis + hexMotion + keyFrameSearch + pixels("YUV420p") + highQuality, aacOrAc3},
        {"H265",       anySize(ratesFrom12), h26xEncoder + noLoopFilter, aacOrAc3},
        // ffmpeg writes 16-bit PCM in MP4 from version 7 on; before, the job is refused with that reason.
        {"MPEG2VIDEO", mpeg2Picture,         plainEncoder + copyTimestamps,
            {codecs({"AAC", "MP3", "MP2", "AC3", "PCM_S16LE"})}},
        {"MPEG4",      anySize(ratesFrom20), plainEncoder,               {aacMp3}},
        {"MJPEG",      anySize(rates20To30), plainEncoder,               {aacMp3Ac3}},
    }};
}

Container matroska()
{
    // Leaves the motion setting alone, unlike keepingCrf. The two entries that use it get
    // epzsMotion through their sound instead, so only when the job has audio.
    const Values keepingMotion = noCrf + noExtras + defaultBFrames + highQuality;
    // Has no noCrf, so the entries built on it do not write that value; keepingMotion does.
    const Values keepingCrf = noExtras + epzsMotion + defaultBFrames + highQuality;
    // "OGG" is the name of an audio codec here, not of the container. Its bitrates come from a
    // menu of their own in place of the default audioBitrates.
    const Sound vorbis{codecs({"OGG"}), sampleRatesTo48k, vorbisBitrates};
    return {"MKV", {".mkv"}, "H264", {
        {"H264",       anySize(ratesFrom12), h26xEncoder,                   h26xSound},
        {"H265",       anySize(ratesFrom12), h26xEncoder,                   h26xSound},
        {"MPEG1VIDEO", anySize(ratesFrom20), plainEncoder + copyTimestamps, mpeg1Sound(codecs({"AAC", "MP3", "MP2"}))},
        {"MPEG2VIDEO", mpeg2Picture,         keepingMotion + copyTimestamps,
            {.codecs = codecs({"AAC", "MP3", "MP2", "AC3", "PCM_S16LE", "DTS"}), .sets = epzsMotion}},
        {"MPEG4",      anySize(ratesFrom20), keepingMotion,                                        mpeg4Sound},
        {"VP8",        anySize(ratesFrom20), keepingCrf,                                           vorbis},
        {"VP9",        anySize(ratesFrom20), keepingCrf,                                           vorbis},
        {"THEORA",     anySize(ratesFrom20), keepingCrf,                                           vorbis},
        {"XVID",       anySize(ratesFrom20), keepingCrf + rateDistortionDecision + gopSize("200"), xvidSound},
        {"HUFFYUV",    anySize(ratesFrom12), plainEncoder + pixels("YUV422p"),                     {ac3Pcm}},
    }};
}

Container mpeg()
{
    // Both entries need the timestamps copied, so this is set once for the two. They differ in the
    // starting bitrate, "4096" for MPEG-2 against the "2048" that anySize gives MPEG-1.
    const Values encoder = plainEncoder + copyTimestamps;
    return {"MPEG", {".mpg", ".mpeg", ".m2v"}, "MPEG2VIDEO", {
        {"MPEG2VIDEO", anySize(rates24To30, "4096"), encoder, {codecs({"MP3", "MP2", "AC3", "PCM_S16LE"})}},
        {"MPEG1VIDEO", anySize(rates24To30),         encoder, mpeg1Sound(codecs({"MP3", "MP2", "AC3"}))},
    }};
}

Container avi()
{
    // Adds noCrf to highQuality. The H.264, H.265, "XVID" and "DX50" entries take highQuality
    // without it.
    const Values byBitrate = noCrf + highQuality;
    const Values untagged = plainEncoder + fourcc("");
    // AVI is all that its muxer writes, so the names of AMV's and MTV's own files would not tell the truth.
    return {"AVI", {".avi"}, "MSMPEG4", {
        {"MSMPEG4",  mpeg2Picture,         byBitrate, {.codecs = aacMp3Ac3.on("AC3"), .sets = epzsMotion}},
        {"MPEG4",    anySize(ratesFrom20), byBitrate,                    mpeg4Sound},
        {"H264",     anySize(ratesFrom12), highQuality,                  h26xSound},
        {"H265",     anySize(ratesFrom12), highQuality,                  h26xSound},
        {"XVID",     anySize(ratesFrom20), highQuality,                  xvidSound},
        {"DX50",     anySize(ratesFrom20), highQuality + fourcc("DX50"), xvidSound},
        {"MJPEG",    anySize(rates20To30), byBitrate,                    {aacMp3Ac3}},
        {"HUFFYUV",  anySize(ratesFrom12), byBitrate,                    {ac3Pcm}},
        {"UTVIDEO",  anySize(ratesFrom12), untagged + pixels("YUV422p"), {pcm}},
        {"DVVIDEO",  dvPicture,            byBitrate + dvPixels,         dvSound},
        {"RAWVIDEO", anySize(ratesFrom20), untagged,                     rawSound},
        {"AMV",      anySize(ratesFrom20), untagged,
            {codecs({"MP3", "PCM_S16LE"}), menuOf({Stored::Original, "22050Hz"}).on("22050Hz"),
             audioBitrates.on("64kbit/s"), menuOf({Stored::Original, "Mono"}).on("Mono")}},
    }};
}

// The start-code filter is for H.264 alone: ffmpeg refuses a job that has it with another codec.
const Values streamMpegEncoder = plainEncoder + copyTimestamps + noStartCodeFilter;
// These lists serve both the transport stream and the program stream. The first row matters: a
// transport stream starts MPEG-1 on AAC, while programStream moves the start to "MP3".
const Menu streamMpeg1Codecs = codecs({"AAC", "MP3", "MP2", "SMPTE 302M"});
// AC3 comes first, unlike in the lists beside it, so programStream can use this menu unchanged and
// still not start on AAC.
const Menu streamMpeg2Codecs = codecs({"AC3", "AAC", "MP3", "MP2", "SMPTE 302M"});
const Menu streamMpeg4Codecs = codecs({"AAC", "MP3", "SMPTE 302M"});

Container transportStream()
{
    // Only the H.264 and H.265 rows add seekableGop. The default codec is found by name and need
    // not be the first row, as here, where "MPEG1VIDEO" heads the menu and "MPEG2VIDEO" is the
    // default.
    return {"MPEG TS", {".ts"}, "MPEG2VIDEO", {
        {"MPEG1VIDEO", anySize(ratesFrom24), streamMpegEncoder, mpeg1Sound(streamMpeg1Codecs)},
        {"MPEG2VIDEO", mpeg2Picture,         streamMpegEncoder, {streamMpeg2Codecs}},
        {"MPEG4",      anySize(ratesFrom20), plainEncoder,      {.codecs = streamMpeg4Codecs, .sets = epzsMotion}},
        {"H264",       anySize(ratesFrom12), qualityEncoder + highQuality + seekableGop, h26xSound},
        {"H265",       anySize(ratesFrom12), h26xEncoder + seekableGop,                  h26xSound},
    }};
}

// A program stream cannot hold AAC, so no entry starts on it.
Container programStream()
{
    // Repeats h26xSound with another starting codec. h26xCodecs begins with AAC, so using
    // h26xSound here would start both entries on a codec that the stream cannot hold.
    const Sound ac3{.codecs = h26xCodecs.on("AC3"), .sets = noLoopFilter};
    return {"MPEG PS", {".ps"}, "MPEG2VIDEO", {
        {"MPEG1VIDEO", anySize(ratesFrom24), streamMpegEncoder, mpeg1Sound(streamMpeg1Codecs.on("MP3"))},
        {"MPEG2VIDEO", mpeg2Picture,         streamMpegEncoder, {streamMpeg2Codecs}},
        {"MPEG4",      anySize(ratesFrom20), noCrf + noExtras + epzsMotion + highQuality,
            {.codecs = streamMpeg4Codecs.on("MP3"), .sets = epzsMotion}},
        {"H264",       anySize(ratesFrom12), qualityEncoder + highQuality + seekableGop, ac3},
        {"H265",       anySize(ratesFrom12), h26xEncoder + seekableGop,                  ac3},
    }};
}

Container avchd()
{
    // One menu serves both entries, but only H.264 adds noLoopFilter, and only for a job with
    // audio.
    const Menu offered = codecs({"AC3", "PCM_S16LE"});
    return {"AVCHD", {".m2ts"}, "MPEG2VIDEO", {
        {"H264",       anySize(ratesFrom12), h26xEncoder + seekableGop, {.codecs = offered, .sets = noLoopFilter}},
        {"MPEG2VIDEO", mpeg2Picture,         plainEncoder, {offered}},
    }};
}

Container vob()
{
    // MPEG-1 does not go through mpeg1Sound here: it offers every row of allChannels and merely
    // starts on "Mono". MPEG-2 names its codecs alone and takes the other menus from the defaults
    // of Sound, so its sample rates go up to 96k.
    return {"VOB", {".vob"}, "MPEG2VIDEO", {
        {"MPEG1VIDEO", palPicture, televisionEncoder,
            {dvdCodecs, sampleRatesTo48k, audioBitrates, allChannels.on("Mono")}},
        {"MPEG2VIDEO", palPicture, televisionEncoder, {dvdCodecs}},
    }};
}

// Used for MPEG-2 in both MXF and GXF, so a change here reaches the two containers. The pixel
// format is written as the stored default, not as a fixed one.
const Values broadcastMpeg2Encoder = plainEncoder + constantBitrate + pixels(Stored::Default);
// The start moves to 48 kHz, but the other rates stay on offer; GXF, by contrast, has a menu with
// that one rate.
const Menu broadcastSampleRates = sampleRatesTo96k.on("48000Hz");

Container mxf()
{
    return {"MXF", {".mxf"}, "MPEG2VIDEO", {
        {"MPEG2VIDEO", mpeg2Picture, broadcastMpeg2Encoder,
            {codecs({"AC3", "PCM_S16LE"}).on("PCM_S16LE"), broadcastSampleRates}},
        {"DNxHD",      dnxhdPicture, dnxhdEncoder,
            {.codecs = ac3Pcm.on("PCM_S16LE"), .sampleRates = broadcastSampleRates, .sets = noLoopFilter}},
    }};
}

Container webm()
{
    // Starts on the same values as palPicture but offers allSizes rather than the television
    // sizes, which is why that constant is not reused.
    const Picture picture{allSizes.on(palSize), televisionBitrates.on("7500"), televisionRates.on(palRate)};
    return {"WEBM", {".webm"}, "VP8", {
        {"VP8", picture, plainEncoder + pixels("YUV420p"), {codecs({"OGG"}), sampleRatesTo48k}},
        {"VP9", picture, plainEncoder + pixels("YUV420p") + copyTimestamps,
            {codecs({"OGG"}), sampleRatesTo48k, audioBitrates, allChannels.on("Mono")}},
    }};
}

Container gxf()
{
    const Picture picture{menuOf({Stored::Original, Stored::Custom, ntscSize, palSize}).on(palSize),
                          menuOf({"36000", "50000", "90000"}).on("50000"), ratesFrom24};
    // The muxer takes 16-bit mono tracks at 48 kHz alone, and the audio options write them so.
    const Menu pcm16 = codecs({"PCM_S16LE"});
    // A menu of one row keeps the rate from being changed. The default menu of Sound would offer
    // rates that the muxer does not take.
    const Menu rate = menuOf({"48000Hz"});
    const Menu channels = menuOf({Stored::Original, "Mono"});
    // The DV row names all five members of Sound by position, because noLoopFilter belongs in the
    // last one. Leaving out a menu before it would put the value in the wrong member.
    return {"GXF", {".gxf"}, "MPEG2VIDEO", {
        {"MPEG2VIDEO", picture,   broadcastMpeg2Encoder,   {pcm16, rate, audioBitrates, channels}},
        {"DVVIDEO",    dvPicture, plainEncoder + dvPixels, {pcm16, rate, audioBitrates, channels, noLoopFilter}},
    }};
}

Container ogg()
{
    // This sound applies to jobs with video. An audio-only job that names "OGG" gets the audio
    // format of that name from audioFormats(), which offers the "OGG" codec alone.
    const Sound sound{codecs({"OGG", "FLAC", "SPEEX"})};
    return {"OGG", {".ogg", ".ogv", ".ogm"}, "THEORA", {
        {"THEORA", anySize(ratesFrom12), plainEncoder + pixels("YUV422p"), sound},
        {"DIRAC",  anySize(ratesFrom12), plainEncoder + pixels("YUV422p"), sound},
    }};
}

Container flv()
{
    const Picture picture = anySize(ratesFrom12);
    // Holds what "SORENSON" and the two screen codecs have in common. The pixel format is added
    // per row, since the screen codecs take BGR24 and "SORENSON" YUV420p. H.264 has its own chain,
    // without epzsMotion and defaultBFrames.
    const Values flashEncoder = qualityEncoder + simpleDecision + epzsMotion + defaultBFrames;
    const Sound screenSound{.codecs = aacMp3, .sets = noLoopFilter};
    return {"FLV", {".flv"}, "SORENSON", {
        {"H264",           picture, qualityEncoder + simpleDecision + pixels("YUV420p"), h26xSound},
        {"SORENSON",       picture, flashEncoder + pixels("YUV420p"),
            {.codecs = codecs({"AAC", "MP3", "PCM_S16LE", "ADPCM_SWF", "SPEEX"}), .sets = noLoopFilter}},
        {"SCREEN VIDEO",   picture, flashEncoder + pixels("BGR24"), screenSound},
        {"SCREEN VIDEO 2", picture, flashEncoder + pixels("BGR24"), screenSound},
    }};
}

Container threeGp()
{
    // AAC is the only sound offered, so both rows share the menu and differ just in the value
    // written with it.
    const Menu aac = codecs({"AAC"});
    return {"3GP", {".3gp", ".3g2"}, "H264", {
        {"H264",  anySize(ratesFrom12), qualityEncoder + pixels("YUV420p"), {.codecs = aac, .sets = noLoopFilter}},
        {"MPEG4", anySize(ratesFrom20), noCrf + noExtras + epzsMotion,      {.codecs = aac, .sets = epzsMotion}},
    }};
}

Container asf()
{
    const Values wmvEncoder = plainEncoder + pixels("YUV422p");
    const Menu wma = codecs({"WMAV2", "WMAV1"});
    // The WMA encoders take at most two channels, so the default channel menu would offer too
    // many. "MPEG2VIDEO" below does not use WMA and keeps the default.
    const Menu channels = menuOf({Stored::Original, "Mono", "Stereo"}).on("Stereo");
    return {"ASF", {".wmv", ".asf", ".dvr-ms"}, "WMV2", {
        {"WMV2",       anySize(ratesFrom12), wmvEncoder,        {.codecs = wma, .channels = channels}},
        {"WMV1",       anySize(ratesFrom12), wmvEncoder,        {.codecs = wma.on("WMAV1"), .channels = channels}},
        {"MPEG2VIDEO", palPicture,           televisionEncoder, {dvdCodecs.on("AC3")}},
    }};
}

Container realMedia()
{
    // "AC3" is the first row and thus the start for both codecs.
    return {"RealMedia", {".rm"}, "RV20", {
        {"RV20", palPicture, televisionEncoder, {codecs({"AC3", "RA_144"})}},
        {"RV10", palPicture, televisionEncoder, {codecs({"AC3", "RA_144"})}},
    }};
}

Container avs()
{
    // The container and its one codec have the same name. That does no harm, as findContainer
    // compares container names and Container::find compares codecs.
    return {"AVS", {".cavs"}, "AVS", {
        {"AVS", palPicture, televisionEncoder, {codecs({"AAC", "AC3"})}},
    }};
}

Container gif()
{
    // Named so that the bare flag at the end of the initializer can be read. With false, choosing
    // the codec does not write its entry into the job.
    constexpr bool codecChoiceResets = false;
    const Picture picture{allSizes.on("320x200 (CGA)"), videoBitrates.on("2048"), ratesFrom12};
    // The row ends without a Sound, so its codec menu is empty and Sound::exists() returns false
    // for GIF.
    return {"GIF", {".gif"}, "GIF", {
        {"GIF", picture, qualityEncoder + pixels("YUV420p")},
    }, codecChoiceResets};
}

// clang-format on

} // namespace

// The builders read constants that are initialized at program start, so this must not be called
// from the static initializer of another file, where they may not exist yet.
std::span<const Container> containers()
{
    // Built once and never changed, so pointers to containers and entries can be kept. Names must
    // stay unique, because a search stops at the first match, and "MOV" must stay in the table,
    // because containerOrMov dereferences it unchecked.
    static const Container table[] = {
        mov(), mp4(), matroska(), mpeg(),    avi(), transportStream(), programStream(), avchd(), vob(), mxf(), webm(),
        gxf(), ogg(), flv(),      threeGp(), asf(), realMedia(),       avs(),           gif(),
    };
    return table;
}

std::span<const AudioFormat> audioFormats()
{
    // A name may also be that of a container, as "OGG" is; audioFormatOf then decides by whether
    // the job has video. WAV reuses the PCM menu and so starts on 16 bits.
    static const AudioFormat table[] = {
        {"MP3", {codecs({"MP3"})}},
        {"AAC", {codecs({"AAC"})}},
        {"AC3", {codecs({"AC3"})}},
        {"WAV", {.codecs = pcm, .sets = noLoopFilter}},
        {"OGG", {codecs({"OGG"})}},
        {"FLAC", {.codecs = codecs({"FLAC"}), .bitrates = audioBitratesWithout160}},
        {"ALAC", {.codecs = codecs({"ALAC"}), .bitrates = audioBitratesWithout160}},
    };
    return table;
}

} // namespace tovicut::catalog
