#include "settings_fixture.h"

#include "catalog/choices.h"
#include "catalog/entries.h"
#include "commandline/state/stored_line.h"
#include "commandline/streams/video_options.h"
#include "controls/popup_menu_adv.h"
#include "settingswindow/page_list.h"
#include "support/clips.h"
#include "support/programs.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <iostream>
#include <map>
#include <optional>
#include <set>

// The reach rules held to what ffmpeg does: scripts/measure-option-effects encodes ten seconds of scenes, and for the
// options of fields a second of interlaced pictures, with and without each row of each advanced option beside what it
// needs, for every encoder that a format offers and on each version of ffmpeg, and keeps in a table whether the
// packets changed. A control that is enabled for an encoder must change its packets; one that is greyed out must not,
// or ffmpeg refuses it, or the program leaves it out for a reason of its own that the tool tip says.

namespace tovicut {
namespace {

/// One line of the table.
struct Measured {
    QString encoder;
    QString mode; ///< How the rate is controlled: "bitrate", "crf", or under the H.264 profile "main" or "baseline"
    QString control;
    QString value;
    std::vector<std::pair<QString, QString>> given; ///< Other controls that stood in both runs
    QStringList arguments;
    /// On the ffmpeg under test, or on each version where the table has no column for it: "changes", "same",
    /// "refused", "unfit" (a failure of the pictures), "absent" or "unsteady"
    QStringList effects;
};

std::pair<QString, QString> settingOf(const QString& text)
{
    return {text.section('=', 0, 0), text.section('=', 1)};
}

std::vector<Measured> measuredTable()
{
    QFile file(TOVICUT_OPTION_EFFECTS);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("The measured table is missing: " TOVICUT_OPTION_EFFECTS);
    std::vector<Measured> table;
    std::optional<qsizetype> column; ///< Of the ffmpeg under test
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith('#') || line.isEmpty())
            continue;
        const QStringList cells = line.split('\t');
        if (std::exchange(header, false)) {
            // An option may act on one version alone, and the pages know which one runs.
            if (const qsizetype found = cells.indexOf(QString("ffmpeg%1").arg(testFFmpegMajorVersion())); found >= 5)
                column = found;
            continue;
        }
        Measured row{cells[0],
                     cells[1],
                     settingOf(cells[2]).first,
                     settingOf(cells[2]).second,
                     {},
                     cells[4].split(' '),
                     column ? QStringList{cells.value(*column)} : cells.mid(5)};
        if (cells[3] != "-") {
            for (const QString& given : cells[3].split(','))
                row.given.push_back(settingOf(given));
        }
        table.push_back(row);
    }
    return table;
}

/// Where a measured option acts, yet the program leaves it out on purpose. Each reason is its tool tip.
const QStringList keptRules{
    // The rate control of a bitrate is left as the encoder has it.
    "Written only under constant quality (CRF) of H264 and H265, though x264, x265 and FFmpeg's MPEG encoders take it "
    "at a bitrate too.",
    "Written only under constant quality (CRF) of H264 and H265, though FFmpeg's MPEG encoders take it at a bitrate "
    "too.",
    // A profile keeps the encoder's own values for these.
    "Left out under an H264 profile, though x264 takes it under Main and High too: choose \"Disable\" as the profile "
    "on "
    "the x264 page to set it.",
};

/// Where the clip shows no change, yet the option acts on other pictures or together with other settings.
const std::map<std::pair<QString, QString>, QString> unshownEffects{
    {{"mpeg1video", "VideoSCThresholdSlider=500"}, "Its scene cuts are far beyond any threshold of the slider."},
    {{"mpeg2video", "VideoSCThresholdSlider=500"}, "The same."},
    {{"mpeg4", "VideoSCThresholdSlider=500"}, "The same."},
    {{"msmpeg4", "VideoSCThresholdSlider=500"}, "The same."},
    {{"flv", "VideoSCThresholdSlider=500"}, "The same."},
    {{"wmv1", "VideoSCThresholdSlider=500"}, "The same."},
    {{"wmv2", "VideoSCThresholdSlider=500"}, "The same."},
    {{"rv10", "VideoSCThresholdSlider=500"}, "The same."},
    {{"rv20", "VideoSCThresholdSlider=500"}, "The same."},
    {{"libx264", "Convert_AdvancedCoderType=3"},
     "CABAC is x264's own choice, unless a tune such as fastdecode turns it off."},
    // x264 searches by HEX by itself, and the H264 presets name it, so that a job that holds it writes it.
    {{"libx264", "VideoMotionEstimation=7"}, "x264's own search."},
    // The encoders' own thresholds find the scenes' cuts as a low one of the slider does.
    {{"libx264", "VideoSCThresholdSlider=40"}, "The same as 500, which finds more."},
    {{"mpeg1video", "VideoSCThresholdSlider=40"}, "The same."},
    {{"mpeg2video", "VideoSCThresholdSlider=40"}, "The same."},
    {{"mpeg4", "VideoSCThresholdSlider=40"}, "The same."},
    {{"msmpeg4", "VideoSCThresholdSlider=40"}, "The same."},
    {{"flv", "VideoSCThresholdSlider=40"}, "The same."},
    {{"wmv1", "VideoSCThresholdSlider=40"}, "The same."},
    {{"wmv2", "VideoSCThresholdSlider=40"}, "The same."},
    {{"rv10", "VideoSCThresholdSlider=40"}, "The same."},
    {{"rv20", "VideoSCThresholdSlider=40"}, "The same."},
    // At the measurement's bitrate the quantizers of these small pictures stay below 20.
    {{"mpeg4", "Convert_AdvancedQmax=20"}, "A lower bitrate or a larger picture reaches it."},
    {{"msmpeg4", "Convert_AdvancedQmax=20"}, "The same."},
    {{"flv", "Convert_AdvancedQmax=20"}, "The same."},
    {{"wmv1", "Convert_AdvancedQmax=20"}, "The same."},
    {{"wmv2", "Convert_AdvancedQmax=20"}, "The same."},
    {{"mjpeg", "Convert_AdvancedQmax=20"}, "The same."},
    // Beside a GOP of 100 frames no B-frame of these scenes runs past a GOP's end; beside a short one they do.
    {{"mpeg1video", "Convert_AdvancedEnforceGOP=1"}, "It acts beside the encoder's own GOP of 12 frames."},
    {{"mpeg2video", "Convert_AdvancedEnforceGOP=1"}, "The same."},
    {{"mpeg4", "Convert_AdvancedEnforceGOP=1"}, "The same."},
    // These ProRes encoders code fields top first by themselves, but only the choice writes that into the container:
    // without it, ffmpeg 7.1 writes bottom first there.
    {{"prores", "Convert_AdvancedFieldDominance=1"}, "It tells the container the field order of the pictures."},
    {{"prores_aw", "Convert_AdvancedFieldDominance=1"}, "The same."},
    // FFV1 tells the field order of a picture of more than 720x576, and the clip's own is top first already.
    {{"ffv1", "Convert_AdvancedFieldDominance=1"}, "Bottom first changes the packets at 1080 lines."},
    // Ten frames of pictures of their own hold no GOP longer than they are, which a longer clip does.
    {{"ffv1", "VideoGOPSize=100"}, "A GOP of 5 frames changes the packets."},
    {{"ffv1", "Convert_AdvancedGOPAutoSet=1"}, "The same."},
    // The built-in AAC encoder writes AAC-LOW and decides mid and side coding by itself; choosing them says so.
    {{"aac", "Convert_AudioAACProfile=2"}, "The profile that the encoder writes by itself."},
    {{"aac", "Convert_AudioAACStereoEncoding=1"}, "The coding that the encoder chooses by itself."},
};

/// A row of a settings page, with the page that shows it.
struct PlacedRow {
    PageId page;
    Row row;
};

void collectRows(const PageId& page, const std::vector<Row>& rows, std::map<QString, PlacedRow>& found)
{
    for (const Row& row : rows) {
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind))
            collectRows(page, group->rows, found);
        else if (!row.name.isEmpty())
            found.emplace(row.name, PlacedRow{page, row});
    }
}

const std::map<QString, PlacedRow>& rowsByName()
{
    static const std::map<QString, PlacedRow> rows = [] {
        std::map<QString, PlacedRow> found;
        for (const PageDefinition& page : allPages()) {
            if (!std::holds_alternative<FilterKind>(page.id))
                collectRows(page.id, page.rows(), found);
        }
        return found;
    }();
    return rows;
}

/// A format of the catalog for each encoder: the first container that offers it, with its codec.
std::map<QString, std::pair<QString, QString>> formatsByEncoder()
{
    std::map<QString, std::pair<QString, QString>> formats;
    for (const catalog::Container& container : catalog::containers()) {
        for (const catalog::Entry& entry : container.entries) {
            JobSettings job;
            job.EncodeContainer = container.name;
            job.EncodeVideoStreamsObjects.emplace().codec = entry.codec;
            formats.emplace(videoEncoderOf(job), std::pair{container.name, entry.codec});
        }
    }
    // The menu of the ProRes page chooses among its three encoders.
    for (const QString encoder : {"prores_ks", "prores_aw"}) {
        if (formats.contains("prores"))
            formats.emplace(encoder, formats.at("prores"));
    }
    formats.erase("copy");
    // The sound's own encoders, in a format whose video takes none of the advanced options measured for them.
    formats.emplace("aac", std::pair{QString("MP4"), QString("H264")});
    return formats;
}

bool isSoundEncoder(const QString& encoder)
{
    return encoder == "aac";
}

/// Whether the line holds the arguments: a flag word within the flags that the line sets, a parameter of x265 within
/// its list, a filter within the video's graph, any other value alone.
bool holds(const QStringList& line, const QStringList& arguments)
{
    static const QRegularExpression filterEnd("[,;]");
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        const bool isFilter = option == "-vf";
        const QString written =
            isFilter ? valueOf(line, "-vf") + ';' + valueOf(line, "-filter_complex") : valueOf(line, option);
        const QString& wanted = arguments[i + 1];
        const bool found = wanted.startsWith('+')     ? written.split('+').contains(wanted.mid(1))
                           : option == "-x265-params" ? written.split(':').contains(wanted)
                           : isFilter                 ? written.split(filterEnd).contains(wanted)
                                                      : written == wanted;
        if (!found)
            return false;
    }
    return true;
}

class OptionEffects : public SettingsFixture, public testing::WithParamInterface<QString> {
protected:
    OptionEffects()
    {
        const JobPtr probed = makeJob(makeClip("source.mkv", {.seconds = 1, .size = "352x288", .rate = "25"}));
        static_cast<SourceInfo&>(*job) = *probed;
        job->sourcePath = probed->sourcePath;
        job->destinationPath = probed->destinationPath;
        job->EncodeFilterObjects.clear();
    }

    void set(const QString& control, const QString& value)
    {
        const PlacedRow& placed = rowsByName().at(control);
        QVariant typed(value);
        ASSERT_TRUE(typed.convert(placed.row.field.type)) << control << " cannot hold " << value;
        placed.row.field.write(subjectOf(*job, placed.page), typed);
    }

    void chooseMode(const QString& mode)
    {
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        // DNxHD's modes are its bitrates in Mbit/s.
        if (mode.endsWith('M')) {
            video.bitrateManual = QString::number(mode.chopped(1).toInt() * 1000);
            return;
        }
        video.CRF = mode == "bitrate" ? -1 : 23;
        job->EncodeAdvancedObject.EncodeOption_264Profile = mode == "main" ? 2 : mode == "baseline" ? 1 : 0;
    }

    /// Whether the control, or the row of a menu, is enabled; with its tool tip.
    std::pair<bool, QString> shownState(const QString& control, const QString& value)
    {
        openPage(rowsByName().at(control).page);
        QWidget& widget = this->control(control);
        if (auto* menu = qobject_cast<PopupMenuAdv*>(&widget); menu && !menu->isEditable()) {
            const QStandardItem* item = qobject_cast<const QStandardItemModel*>(menu->model())->item(value.toInt());
            if (widget.isEnabled() && !item->isEnabled())
                return {false, item->toolTip()};
        }
        return {widget.isEnabled(), widget.toolTip()};
    }
};

TEST_P(OptionEffects, AControlIsEnabledExactlyWhereItChangesThePackets)
{
    const QString encoder = GetParam();
    const auto formats = formatsByEncoder();
    const auto& [container, codec] = formats.at(encoder);
    job->EncodeContainer = container;
    job->EncodeFileExtension = catalog::findContainer(container)->extensions.front();
    chooseVideoCodec(*job, codec);
    if (isSoundEncoder(encoder))
        job->EncodeAudioStreamsObjects.at(0).codec = encoder.toUpper();
    job->EncodeAdvancedObject.EncodeOption_ProresEncoder = encoder == "prores_ks" ? 1 : encoder == "prores_aw" ? 2 : 0;
    const JobSettings start = job->settings();
    if (const RunPlan plan = planOf(*job); plan.refusal)
        GTEST_SKIP() << "This format is refused before the run: " << plan.refusal->text;

    int rows = 0;
    for (const Measured& measured : measuredTable()) {
        if (measured.encoder != encoder)
            continue;
        const auto counts = [&](const QString& effect) { return measured.effects.count(effect); };
        const qsizetype versions = counts("changes") + counts("same") + counts("refused");
        if (versions == 0)
            continue;
        ++rows;
        static_cast<JobSettings&>(*job) = start;
        if (!isSoundEncoder(encoder))
            chooseMode(measured.mode);
        for (const auto& [control, value] : measured.given)
            set(control, value);
        set(measured.control, measured.value);

        const RunPlan plan = planOf(*job);
        const bool written = holds(argumentsOf(plan.encode_FFmpegCommandLine, plan), measured.arguments);
        const auto [enabled, toolTip] = shownState(measured.control, measured.value);
        const QString what =
            QString("%1 (%2) %3=%4, %5: ")
                .arg(encoder, measured.mode, measured.control, measured.value, measured.effects.join('/'));
        if (enabled != written)
            ADD_FAILURE() << what << (enabled ? "enabled, but left off the line" : "greyed, but written: ") << toolTip;
        if (counts("refused") > 0 && written)
            ADD_FAILURE() << what << "written, but ffmpeg refuses it";
        else if (counts("changes") == versions && !enabled && !keptRules.contains(toolTip))
            ADD_FAILURE() << what << "it acts, yet is greyed out: " << toolTip;
        else if (counts("same") == versions && enabled
                 && !unshownEffects.contains({encoder, measured.control + '=' + measured.value}))
            ADD_FAILURE() << what << "enabled, yet it changes nothing";
    }
    EXPECT_GT(rows, 0) << "The table has nothing measured for " << encoder << ". Run scripts/measure-option-effects.";
}

/// Every encoder of the catalog that the ffmpeg under test has.
std::vector<QString> encodersOfTheCatalog()
{
    std::vector<QString> encoders;
    for (const auto& [encoder, format] : formatsByEncoder()) {
        if (testCapabilities().hasEncoder(encoder))
            encoders.push_back(encoder);
    }
    return encoders;
}

INSTANTIATE_TEST_SUITE_P(Encoders, OptionEffects, testing::ValuesIn(encodersOfTheCatalog()),
                         [](const auto& info) { return QString(info.param).replace('-', '_').toStdString(); });

} // namespace
} // namespace tovicut
