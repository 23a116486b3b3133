#include "tools/merge/merge_container.h"

#include "base/text.h"
#include "presets/preset_file.h"

#include <QFileInfo>

#include <algorithm>

namespace tovicut {
namespace {

struct SourceType {
    const char* extension;
    const char* preset;
    bool keepsExtension = false;      ///< In place of the preset's
    const char* ntscPreset = nullptr; ///< In place of `preset` for a source at NTSC's rate
};

constexpr SourceType sourceTypes[] = {
    {"mp4", "MP4 Container [.mp4]"},
    {"m4v", "MP4 Container [.mp4]"},
    {"mov", "MOV Container [.mov]"},
    {"mkv", "Matroska Container [.mkv]"},
    {"avi", "AVI Container [.avi]"},
    {"mpg", "MPEG Container [.mpg]"},
    {"ts", "MPEG TS Container [.ts]"},
    {"ps", "MPEG PS Container [.ps]"},
    {"m2ts", "AVCHD Container [.m2ts]"},
    {"vob", "VOB Container [.vob]"},
    {"mxf", "MXF Container [.mxf]"},
    {"webm", "WEBM Container [.webm]"},
    {"gxf", "GXF Container [.gxf]"},
    {"flv", "FLV Container [.flv]"},
    {"asf", "ASF Container [.asf]"},
    {"dvr-ms", "ASF Container [.asf]", true},
    {"wmv", "ASF Container [.asf]", true},
    // MP4 holds neither DV's picture nor, in ffmpeg 5, PCM: their copies failed at once.
    {"dv", "DV PAL [.dv]", false, "DV NTSC [.dv]"},
    {"wav", "WAV [.wav]"},
    // MP4 holds FLAC only from ffmpeg 6 on, and Theora in none.
    {"flac", "FLAC [.flac]"},
    {"ogg", "OGG Container [.ogg]"},
    {"ogv", "OGG Container [.ogg]"},
};

} // namespace

void SelectMergeContainer(batchObject& job, NewJobDefaults& defaults)
{
    const QString extension = QFileInfo(job.sourcePath).suffix().toLower();
    const auto* type =
        std::ranges::find_if(sourceTypes, [&](const SourceType& row) { return extension == row.extension; });
    if (type == std::end(sourceTypes) || sameText(extension, job.EncodeContainer))
        return;

    const bool ntsc = type->ntscPreset && job.VideoFPS.contains("29.9");
    LoadPresetFile(ntsc ? type->ntscPreset : type->preset, PresetLoadMethod::BuiltIn, job, defaults);
    if (type->keepsExtension)
        job.EncodeFileExtension = '.' + extension;
}

} // namespace tovicut
