/*
 * Ties each preset key's spelling to the field it stands for, with the form of its line and, where
 * one is given, the rule for typed text. The tables hold pointers to fields instead of values, so
 * the preset writer, the reader and the lookups of untaken texts all work through the same
 * entries. The order of the entries is the order in which they are written and read. everyKeyOf
 * joins the tables of a whole job and adds the record indexes to the names.
 */
#include "presets/preset_keys.h"

#include "model/stored_text.h"
#include "model/typed_fields.h"

namespace tovicut {

using namespace Field;

// The reference is not const because the reader writes through these entries. isPresetText accepts
// a text as soon as it has one of these keys, so a key added here also widens what passes for a
// preset.
PresetKeys keysOf(JobSettings& job)
{
    // This has to be a reference: with a local copy the pointers below would dangle after the
    // return.
    GeneralObject& general = job.EncodeGeneralObject;
    // The rule comes after the form, so an entry with a rule has to spell out its form too.
    // untakenRefusalOf passes over a held text whose key reports no rule.
    return {
        {"EncodePreset", &job.EncodePreset},
        {"EncodePresetName", &job.EncodePresetName},
        {"EncodePresetMenuCheckedNumber", &job.EncodePresetMenuCheckedNumber, LineForm::TwoLines, typed::menuItem},
        {"EncodePresetSubCheckedNumber1", &job.EncodePresetSubCheckedNumber1, LineForm::TwoLines, typed::menuItem},
        {"EncodePresetSubCheckedNumber2", &job.EncodePresetSubCheckedNumber2, LineForm::TwoLines, typed::menuItem},
        {"EncodePresetSubCheckedNumber3", &job.EncodePresetSubCheckedNumber3, LineForm::TwoLines, typed::menuItem},
        {"EncodeContainer", &job.EncodeContainer},
        {"FileExtension", &job.EncodeFileExtension},

        {"XPassEncoding", &general.EncodeOption_XPassEncoding, LineForm::TwoLines, typed::rows(3)},
        {"WriteMoovAtom", &general.EncodeOption_WriteMoovAtom},
        {"WriteSeparateMoov", &general.EncodeOption_WriteSeparateMoov},
        {"AddRTP", &general.EncodeOption_AddRTP},
        {"NotCopyChapters", &general.EncodeOption_NotCopyChapters},
        {"ForceKeyFramesChapter", &general.EncodeOption_ForceKeyFramesChapter},
        {"AllwayAllStream", &general.EncodeOption_AllwayAllStream},
        {"CopyAllDataStreams", &general.EncodeOption_CopyAllDataStreams},
        {"FinishShortestStream", &general.EncodeOption_FinishShortestStream},
        {"GeneralVideoFOURCC", &general.EncodeOption_FOURCC, LineForm::TwoLines, typed::tag},
        {"GeneralVideoTargetFileSize", &general.EncodeOption_TargetFileSize, LineForm::TwoLines, typed::fileMegabytes},
        {"GeneralVideoTargetType", &general.EncodeOption_TargetType},
        {"VideoUserDecodeOptions", &general.EncodeOption_Customdecodeoptions},
        {"VideoUserEncodeOptions", &general.EncodeOption_CustomEncodeoptions},
        {"AudioSyncType", &job.EncodeAudioSyncType, LineForm::TwoLines, typed::rows(4)},
        {"VideoH264Bitstream", &general.EncodeOption_H264Bitstream},
        {"AudioNormalisation", &job.EncodeAudioNormalisation},
        {"AudioSplitChannels", &job.EncodeAudioSplitChannels},
        {"GeneralVideoProbeSize", &general.EncodeOption_ProbeSize, LineForm::TwoLines, typed::probeMegabytes},
    };
}

// A job has at most one such record, so its keys carry no index. Callers check that the record
// exists before they ask for its table.
PresetKeys keysOf(MetadataObject& tags)
{
    return {
        {"MetadataTitle", &tags.Title},
        {"MetadataAlbum", &tags.Album},
        {"MetadataAuthor", &tags.Author},
        {"MetadataComment", &tags.Comment},
        {"MetadataComposer", &tags.Composer},
        {"MetadataCopyright", &tags.Copyright},
        {"MetadataDate", &tags.Date},
        {"MetadataDescription", &tags.Description},
        {"MetadataEpisodeID", &tags.EpisodeID},
        {"MetadataGenre", &tags.Genre},
        {"MetadataLanguage", Language{&tags.Language}},
        {"MetadataServiceName", &tags.ServiceName},
        {"MetadataServiceProvider", &tags.ServiceProvider},
        {"MetadataShow", &tags.Show},
        {"MetadataTracknumber", &tags.Tracknumber},
        {"MetadataCopy", &tags.Copy},
        {"MetadataRemove", &tags.Remove},
    };
}

// Callers pair this table with index 0, so the codec is named VideoCodec0 even though there is no
// second video record.
PresetKeys keysOf(VideoObject& video)
{
    using enum LineForm;
    return {
        {"VideoCodec", &video.codec, OneLine},
        {"Resolution", &video.resolution, OneLine},
        {"ResolutionX", &video.resolutionX, OneLine, typed::side},
        {"ResolutionY", &video.resolutionY, OneLine, typed::side},
        {"AspectRatio", &video.aspectratio, OneLine, typed::rows(12)},
        {"FPS", &video.fps, OneLine, typed::frameRate},
        {"PixelFormat", &video.PixelFormat, OneLine},
        {"VideoBitratePreset", &video.bitratePreset, OneLine, typed::rows(8)},
        {"CRF", &video.CRF, OneLine, typed::constantRateFactor},
        {"Vsync", &video.VSync, OneLine, typed::rows(4)},
        {"CBRMode", &video.CBRMode},
        {"ForceFrameRate", &video.ForceFrameRate},
        {"DonotscalResolution", &video.DoNotScaleUpResolution},
        {"BitrateManual", &video.bitrateManual, OneLine, typed::kilobits},
        {"VideoBufsize", &video.bufsize, OneLine, typed::rateLimit},
        {"VideoMaxrate", &video.Maxrate, OneLine, typed::rateLimit},
    };
}

// The entries point into an element of the job's list, so the list must have its final size first.
// readAudio assigns it before it reads the records.
PresetKeys keysOf(AudioObject& audio)
{
    // The external file must come back through ShellPath just as the field held it: readAudio
    // looks up the probed length by that path, and a path that differs gets a length of 0.
    return {
        {"AudioCodec", &audio.codec},
        {"SampleRate", OriginalAsZero{&audio.sampelrate}, LineForm::TwoLines, typed::sampleRate},
        {"AudioBitrate", &audio.bitrate, LineForm::TwoLines, typed::soundKilobits},
        {"AudioChannels", OriginalAsZero{&audio.channels}},
        {"AudioLanguage", Language{&audio.language, Stored::Default}},
        {"AudioExternalFile", ShellPath{&audio.ExternalFile}},
        {"AudioExternalFileDisplay", &audio.AudioExternalFileDisplay},
        {"AudioItOffset", &audio.AudioItOffset, LineForm::TwoLines, typed::offset},
    };
}

// No count key goes with these records. The reader fills those that the job already has, so a job
// with two reads indexes 0 and 1 and ignores a third in the preset.
PresetKeys keysOf(SubtitleObject& subtitle)
{
    return {
        {"SubtitleCharsetEncoding", &subtitle.CharsetEncoding},
        {"SubtitleStreamLangauge", Language{&subtitle.StreamLangauge}},
        {"SubtitleHardburningScaler", &subtitle.HardburningScaler},
    };
}

// The result points into the job, which must outlive it and keep its lists unresized. The count
// keys are not included; they are found through recordCounts.
std::vector<IndexedKey> everyKeyOf(JobSettings& job)
{
    std::vector<IndexedKey> every;
    const auto add = [&every](const PresetKeys& keys, const QString& index = {}) {
        for (const PresetKey& key : keys)
            every.push_back({key, index});
    };
    // The list's element type picks the keysOf overload. Indexes start at 0, so the third sound's
    // codec is AudioCodec2.
    const auto addRecords = [&add](auto& records) {
        for (std::size_t index = 0; index < records.size(); ++index)
            add(keysOf(records[index]), QString::number(index));
    };
    // This sequence follows presetText and has to change along with it.
    add(keysOf(job));
    if (job.EncodeMetadataObjects)
        add(keysOf(*job.EncodeMetadataObjects));
    add(keysOf(job.EncodeAdvancedObject));
    // The index must match the one that presetText and readVideo use, or a text held for
    // VideoCodec0 would not be found by its name.
    if (job.EncodeVideoStreamsObjects)
        add(keysOf(*job.EncodeVideoStreamsObjects), "0");
    addRecords(job.EncodeAudioStreamsObjects);
    addRecords(job.EncodeSubtitleObjects);
    addRecords(job.EncodeFilterObjects);
    return every;
}

} // namespace tovicut
