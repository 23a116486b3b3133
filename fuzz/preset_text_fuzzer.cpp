#include "catalog/additions.h"
#include "media/new_job.h"
#include "media/report_parser.h"
#include "presets/preset_file.h"
#include "presets/preset_text.h"

using namespace tovicut;

namespace {

// As ffmpeg reports such a film.
constexpr char report[] = R"(Input #0, matroska,webm, from 'two sounds.mkv':
  Duration: 00:00:01.01, start: 0.000000, bitrate: 171 kb/s
  Stream #0:0: Video: h264 (High), yuv420p(tv, progressive), 96x64 [SAR 1:1 DAR 3:2], 29.97 fps, 29.97 tbr, 1k tbn
  Stream #0:1(eng): Audio: vorbis, 44100 Hz, mono, fltp (default)
  Stream #0:2(ger): Audio: ac3, 44100 Hz, stereo, fltp, 96 kb/s
  Stream #0:3(fre): Subtitle: subrip (srt)
)";

/// A film with a picture, two sounds and a subtitle as the importer makes it, with the second sound, the subtitles and
/// the metadata that a user adds, so that every reader of a stream record has a record to fill.
const batchObject& importedFilm()
{
    static const JobPtr job = [] {
        const JobPtr film = newJob("/films/two sounds.mkv", parseReport(report));
        NewJobDefaults defaults;
        [[maybe_unused]] const bool loaded =
            LoadPresetFile("MATROSKA Container [.mkv]", PresetLoadMethod::BuiltIn, *film, defaults);
        [[maybe_unused]] const Refusal sound = addAudio(*film);
        [[maybe_unused]] const Refusal soft = addSubtitle(*film, SubtitleKind::Soft);
        [[maybe_unused]] const Refusal hard = addSubtitle(*film, SubtitleKind::Hard);
        [[maybe_unused]] const Refusal metadata = addMetadata(*film);
        return film;
    }();
    return *job;
}

} // namespace

// A preset file may come from anyone. Reading it must neither crash nor hang, and what it made must be writable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!isPresetText(text))
        return 0;
    batchObject job = importedFilm();
    applyPresetText(text, job);
    [[maybe_unused]] const QString written = presetText(job);
    return 0;
}
