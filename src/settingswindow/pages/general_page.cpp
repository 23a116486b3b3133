/*
 * Builds the general page and holds the handlers behind its linked rows: pass count, FOURCC
 * presets and target file size. Plain rows are bound straight to a member of GeneralObject, while
 * the linked ones go through functions that may change several settings. Several passes and a
 * target size both exclude constant quality: for the passes the user is asked first, for the size
 * it is switched off and a message says so. The size field and its preset menu share one stored
 * text in megabytes, and enterSize, leaveSize and chooseSizePreset keep the two in step.
 */
#include "base/numbers.h"
#include "base/text.h"
#include "base/translations.h"
#include "base/typed_values.h"
#include "catalog/menus.h"
#include "commandline/streams/rate_control.h"
#include "controls/messages.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/main_pages.h"
#include "settingswindow/rows.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

using G = GeneralObject;

constexpr int shortField = 9;
// The page gives the preset menu this name, and enterSize and leaveSize look the control up by it,
// so both sides have to use this constant.
constexpr char sizePresets[] = "VideoFileSizePresets";

// The first rows of the size presets. The first two begin the FOURCC presets too.
enum PresetRow { DisableRow, ManualRow, SameAsOriginalRow, FirstDiscRow };

// The size is kept as text because it is copied unchanged into EncodeOption_TargetFileSize, which
// is a string of megabytes.
struct Disc {
    const char* name;
    const char* megabytes;
};

// The order here is the order of the menu rows from FirstDiscRow on. sizePresetRows takes the
// names and chooseSizePreset the sizes from this one table, so a new disc needs an entry here and
// nothing else.
constexpr Disc discs[] = {
    {"CD", "700"},        {"DVD", "4700"},         {"DVD-DL", "9400"},
    {"BLU-RAY", "25000"}, {"BLU-RAY DL", "50000"}, {"BLU-RAY TL", "100000"},
};

// Without a subject there is no job to ask about, and the answer is false. The qualified call is
// needed to reach the function of the surrounding namespace that judges a job, as this one has the
// same name.
bool usesConstantQuality(const Editor& editor)
{
    const std::optional<Subject> subject = editor.subject();
    return subject && tovicut::usesConstantQuality(subject->job);
}

// Stores -1 for "no constant quality", since 0 is a real CRF value, lossless in x264. A job
// without video settings has a null pointer here and is left as it is. Taking JobSettings lets
// this be passed to Editor::edit as it stands or be called inside a larger edit.
void endConstantQuality(JobSettings& job)
{
    if (job.EncodeVideoStreamsObjects)
        job.EncodeVideoStreamsObjects->CRF = -1;
}

// Row 0 is one pass, row 1 is two and row 2 is three; the row number is what is stored. When
// several passes meet constant quality, nothing is stored until the question is answered.
void choosePassCount(const Editor& editor, int row)
{
    // A single pass goes with constant quality, so row 0 never leads to a question.
    if (row == 0 || !usesConstantQuality(editor)) {
        editor.edit([row](G& general) { general.EncodeOption_XPassEncoding = row; });
        return;
    }

    // The text is both the choice offered to the user and the value the answer is compared with,
    // which is why it is built once and passed on. Row 1 gives "use 2 pass encoding".
    const QString agreement = QString("Disable CRF and use %1 pass encoding").arg(row + 1);
    const UserMessage conflict{passesRefuseConstantQuality(row + 1)};
    // Editor, row and text are captured by copy, so the answer can be handled after this function
    // has returned.
    ask(editor.page(), {conflict, {agreement}}, [editor, row, agreement](const QString& answer) {
        // Pass count and CRF change within one edit, so no state with several passes and constant
        // quality is stored in between.
        editor.edit([&](JobSettings& job) {
            // Any answer but agreement stores 0, one pass, and leaves the CRF alone.
            job.EncodeGeneralObject.EncodeOption_XPassEncoding = answer == agreement ? row : 0;
            if (answer == agreement)
                endConstantQuality(job);
        });
    });
}

QStringList fourccRows()
{
    return QStringList{Translations::Option_Disable, Translations::OptionQt_Manual} + fourccTags();
}

// Rows 0 and 1, disable and manual, both store an empty tag; the tags begin at row 2. The third
// name of PresetRow has no meaning for this menu. value() gives an empty string for a row outside
// the list, where at() would assert.
void chooseFourcc(G& general, int row)
{
    general.EncodeOption_FOURCC = row > ManualRow ? fourccRows().value(row) : QString();
}

// The first three texts have to stay in the order of PresetRow, because chooseSizePreset compares
// row numbers with it.
QStringList sizePresetRows()
{
    QStringList rows{Translations::Option_Disable, Translations::OptionQt_Manual, Translations::OptionOriginalFileSize};
    for (const Disc& disc : discs)
        rows << disc.name;
    return rows;
}

/// "1.50 GB" is "1536".
QString megabytesOf(const QString& fileSize)
{
    // The position of the unit is its power of 1024 counted from bytes. MB is at 2, so the
    // exponent below is 0 for MB, 1 for GB and -1 for KB.
    const int unit = indexOfText({"Bytes", "KB", "MB", "GB", "TB"}, fileSize.section(' ', -1));
    const double megabytes = leadingNumber(fileSize) * std::pow(1024, unit - 2);
    // Rounds to hundredths but keeps at least 0.01 for a file that has a size. "3 KB" is about
    // 0.003 MB and would round to 0, which leaveSize takes for no target. A size of 0 gives an
    // empty string.
    return megabytes > 0 ? numberText(std::max(std::round(megabytes * 100), 1.0) / 100) : QString();
}

/// Under constant quality the encoder would ignore the size.
void makeWayForTargetSize(const Editor& editor)
{
    // Leaving early keeps the message for the case in which a constant quality is really being
    // switched off.
    if (!usesConstantQuality(editor))
        return;
    editor.edit(endConstantQuality);
    showMessage(editor.page(), {"Constant Quality (CRF) is now disabled."});
}

/// A target size becomes a bitrate of the video, which ProRes and DV do not take.
QString unlessBitrateIsFree(const batchObject& job)
{
    // Comes first so that a job without video gets its own reason and not the one about codecs.
    if (!job.EncodeVideoStreamsObjects)
        return "This job writes no video.";
    const bool isFixed =
        job.EncodeVideoStreamsObjects && containsAnyOf(job.EncodeVideoStreamsObjects->codec, {"PRORES", "DVVIDEO"});
    // An empty text means that the row can be used. The size field and the preset menu both take
    // this rule, so they are blocked together.
    return isFixed ? "ProRes and DV take the rate of their profile or standard." : "";
}

// The manual row has no branch in the edit, so it keeps the size that is already there. It still
// ends constant quality, as does every row except the disabling one.
void chooseSizePreset(const Editor& editor, int row)
{
    editor.edit([row](batchObject& job) {
        // The reference is to the stored text, so each branch below writes the setting directly.
        QString& size = job.EncodeGeneralObject.EncodeOption_TargetFileSize;
        if (row == DisableRow)
            size.clear();
        else if (row == SameAsOriginalRow)
            size = megabytesOf(job.Filesize);
        else if (row >= FirstDiscRow)
            size = discs[row - FirstDiscRow].megabytes;
    });
    if (row != DisableRow)
        makeWayForTargetSize(editor);
}

// Runs while a size is being typed. The preset menu goes to its manual row, as the text need no
// longer match a preset, and constant quality is left for leaveSize to deal with.
void enterSize(const Editor& editor, const QString& size)
{
    editor.control<QComboBox>(sizePresets).setCurrentIndex(ManualRow);
    editor.edit([&](G& general) { general.EncodeOption_TargetFileSize = size; });
}

/// The message that the size ends constant quality waits for the field to be left: shown at the first key, it would
/// take the keys that follow, and "2 GB" would stay "2".
void leaveSize(const Editor& editor)
{
    const std::optional<Subject> subject = editor.subject();
    if (!subject)
        return;
    const QString& size = subject->job.EncodeGeneralObject.EncodeOption_TargetFileSize;
    // A text that cannot be read as a size counts as 0 here and so does not end constant quality.
    if (typedMegabytes(size).value_or(0) > 0) {
        makeWayForTargetSize(editor);
        return;
    }
    // Other text that gives no positive size stays in the field, with the menu still on manual.
    if (!isAnyOf(size, {"", "0"}))
        return;
    // An empty field or "0" means no target. The menu is set to show that, and the call after it
    // clears the stored text, so that "0" does not remain.
    editor.control<QComboBox>(sizePresets).setCurrentIndex(DisableRow);
    chooseSizePreset(editor, DisableRow);
}

} // namespace

Page generalPage()
{
    // The FOURCC menu uses storedBy, as its function needs nothing but the settings. Pass count
    // and file size use handledBy, whose functions receive the Editor, because they also ask
    // questions, show messages or move another control.
    return {
        sideBySide({
            menu("Convert_XPassEncodig", {}, &G::EncodeOption_XPassEncoding,
                 {"1 Pass Encoding", "2 Pass Encoding", "3 Pass Encoding"})
                .blankWhenUnknown()
                .handledBy(choosePassCount)
                .unavailableWhen(passesUnreachedBecause)
                .help("FFmpeg command: -pass\n\n"
                      "Pass 1 writes the stats file, pass 2 reads and uses the stats file to optimise encoding.\n"
                      "This gives better overall quality results."),
            textMenu("Convert_FileExtension", "Container Extension:", &JobSettings::EncodeFileExtension,
                     catalogRows(&Menus::extensions))
                .width(6),
        }),
        check("Convert_WriteMoovAtom", "Write Moov Atom at start of file", &G::EncodeOption_WriteMoovAtom)
            .help("Writes the moov Atom data at the beginning of the stream.\nImproves streaming movie playback."),
        check("Convert_WriteSeparateMoov", "Write a separate Moov Atom for each track",
              &G::EncodeOption_WriteSeparateMoov),
        check("Convert_AddRTP", "Add RTP hinting tracks to the output file", &G::EncodeOption_AddRTP),
        check("Convert_NotCopyChapters", "Do not copy chapters", &G::EncodeOption_NotCopyChapters)
            .help("FFmpeg command: -map_chapters"),
        check("Convert_ForceKeyFramesChapter", "Force Keyframes at every chapter",
              &G::EncodeOption_ForceKeyFramesChapter)
            .help("FFmpeg command: -force_key_frames"),
        check("Convert_AllwayAllStream", "Always encode all available streams", &G::EncodeOption_AllwayAllStream)
            .help("Enabling this will encode all available video, audio, subtitles and data streams from the source.\n"
                  "If you want to include all available subtitles streams, you have to enable 'Copy Subtitles' too. "
                  "Note: not all codecs support soft subtitles!"),
        check("Convert_CopyAllDataStreams", "Copy all data streams", &G::EncodeOption_CopyAllDataStreams)
            .help("FFmpeg command: -c:d copy\n\nCopies all data streams"),
        check("Convert_H264Bitstream", "Convert H.264 bitstream from length to start code prefixed mode",
              &G::EncodeOption_H264Bitstream)
            .help("Convert a H.264 bitstream from length prefixed mode to start code prefixed mode (as defined in the "
                  "Annex B of the ITU-T H.264 specification).\n"
                  "This is required by some streaming formats, typically the MPEG-2 transport stream format "
                  "('mpegts').\""),
        check("Convert_FinishShortestStream", "Finish encoding when the shortest input streams end",
              &G::EncodeOption_FinishShortestStream),
        separator(),
        sideBySide({
            textField("VideoFOURCC", "FOURCC :", &G::EncodeOption_FOURCC)
                .reads(typed::tag)
                .width(shortField)
                .help("FFmpeg command: -vtag\n\nFOURCC is short for 'four character code' - an identifier for a video "
                      "codec, compression format, color or pixel format used in media files."),
            presetMenu("VideofourccSelector", {}, fourccRows()).storedBy(chooseFourcc),
        }),
        sideBySide({
            textField("VideoFileSize", Translations::OptionTargetFilesize, &G::EncodeOption_TargetFileSize)
                .reads(typed::fileMegabytes)
                .width(shortField)
                .handledBy(enterSize)
                .leftBy(leaveSize)
                .unavailableWhen(unlessBitrateIsFree)
                .help("This will try to set an optimal video bitrate for achieving the chosen target file size.\n"
                      "Because it is very difficult to get an exact estimation, the result can still vary. When using "
                      "2-pass encoding the result will be almost spot on."),
            presetMenu(sizePresets, {}, sizePresetRows())
                .handledBy(chooseSizePreset)
                .unavailableWhen(unlessBitrateIsFree),
        }),
        textMenu("VideoTargetsType", Translations::VideoTarget, &G::EncodeOption_TargetType,
                 {Stored::Disable, "PAL-DVD", "NTSC-DVD", "PAL-VCD", "NTSC-VCD", "PAL-SVCD", "NTSC-SVCD", "PAL-DV",
                  "NTSC-DV", "PAL-DV50", "NTSC-DV50"})
            .help("FFmpeg command : -target\n\nSets a certain target. This overrules all options and uses FFmpeg "
                  "preset settings to make sure it is conform with the selected target."),
        separator(),
        textField("VideoProbeSize", "Probe Size (M) :", &G::EncodeOption_ProbeSize)
            .reads(typed::probeMegabytes)
            .width(shortField)
            .placeholder(Stored::Auto),
        separator(),
        textField("VideoUserDecodeOptions", "Custom Decode options", &G::EncodeOption_Customdecodeoptions)
            .leftAligned(),
        textField("VideoUserencodeOptions", "Custom Encode options", &G::EncodeOption_CustomEncodeoptions)
            .leftAligned(),
    };
}

} // namespace tovicut
