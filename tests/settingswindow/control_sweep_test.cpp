#include "settings_fixture.h"

#include "catalog/choices.h"
#include "controls/popup_menu_adv.h"
#include "controls/slider_hud.h"
#include "platform/private_folder.h"
#include "presets/built_in_presets.h"
#include "settingswindow/page_form.h"
#include "settingswindow/page_list.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/message_boxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>

#include <iostream>
#include <map>
#include <span>

namespace tovicut {
namespace {

/// A job of one format. Every page is swept for each of them.
struct Format {
    const char* name;
    const char* container;
    const char* extension;
    const char* codec;
    const char* preset = nullptr; ///< The built-in preset whose settings the job takes in place of the three above
};

void PrintTo(const Format& format, std::ostream* stream)
{
    *stream << format.name;
}

const Format formats[] = {
    {"H264Mp4", "MP4", ".mp4", "H264"},
    {"Mpeg4Avi", "AVI", ".avi", "MPEG4"},
    {"Mpeg2Mpg", "MPEG", ".mpg", "MPEG2VIDEO"},
    {"H265Mkv", "MKV", ".mkv", "H265"},
    {"Vp9Webm", "WEBM", ".webm", "VP9"},
    {"ProresMov", "MOV", ".mov", "PRORES"},
    {"H264Ts", "MPEG TS", ".ts", "H264"},
    {"DnxhdMov", "MOV", ".mov", "DNxHD"},
    {"DnxhdMxf", "MXF", ".mxf", "DNxHD"},
    {"DvMov", "MOV", ".mov", "DVVIDEO"},
    {"Mpeg2Gxf", "GXF", ".gxf", "MPEG2VIDEO"},
    {"SorensonFlv", "FLV", ".flv", "SORENSON"},
    {"H264Flv", "FLV", ".flv", "H264"},
    {"H2643gp", "3GP", ".3gp", "H264"},
    {"Wmv2Asf", "ASF", ".wmv", "WMV2"},
    {"MjpegMov", "MOV", ".mov", "MJPEG"},
    {"HuffyuvAvi", "AVI", ".avi", "HUFFYUV"},
    {"TheoraOgg", "OGG", ".ogg", "THEORA"},
    {"Vp8Webm", "WEBM", ".webm", "VP8"},
    {"Rv20Rm", "RealMedia", ".rm", "RV20"},
    {"Gif", "GIF", ".gif", "GIF"},
    {.name = "Mp3", .preset = "MP3 [.mp3]"},
    {.name = "Ogg", .preset = "OGG [.ogg]"},
    {.name = "Aac", .preset = "AAC [.m4a]"},
    {.name = "Wav", .preset = "WAV [.wav]"},
    {.name = "Flac", .preset = "FLAC [.flac]"},
    {.name = "Alac", .preset = "ALAC [.m4a]"},
    {.name = "Ac3", .preset = "AC3 [.ac3]"},
    {.name = "Wma2", .preset = "WMA2 [.wma]"},
};

/// What the sweep found for one format. Each menu row counts as a change of its own.
struct Tally {
    int controls = 0; ///< Enabled ones that were changed
    int changes = 0;
    int disabled = 0;
    int excused = 0;  ///< Found, but for a reason of `sameAsBefore` or of an excuse
    int buttons = 0;  ///< Push buttons, which open a dialog or act at once, and which the sweep leaves alone
    QStringList idle; ///< Enabled controls, or rows of them, that change nothing; or greyed ones that change the build
};

/// Why the decoding settings' mono and stereo change nothing of the sweep's source.
constexpr const char* monoFolds =
    "Mono and stereo fold a sound of more channels alone, and the source's sounds are mono.";

/// Rows that build what the job had already, and why that is right.
const QMap<QString, QString> sameAsBefore{
    {R"(VideofourccSelector "Manual")", "The tag is then typed in the field beside it."},
    {R"(VideoFileSizePresets "Disable")", "The job has no size to disable."},
    {R"(VideoFileSizePresets "Same as original")",
     "The source's size over its length is the bitrate that Same as Source gives already."},
    {R"(VideoBitRatePreset "Manual")", "The rate of the preset stays until another is typed."},
    {R"(VideoVSync "Duplicated Frames")",
     "The job copies the timestamps, and its muxer or its own rate asks for one rate already: either way the graph "
     "gives the frames that rate from the first of them on."},
    {R"(Convert_AudioAACEncoder "FFmpeg build-in AAC encoder")", "Auto chooses it where FFmpeg has no libfdk_aac."},
    {R"(Convert_AudioVorbisLib "LibVorbis")", "Auto chooses it where FFmpeg has libvorbis."},
    {R"(VideoDecodeRequestAudioChannels "Mono")", monoFolds},
    {R"(VideoDecodeRequestAudioChannels "Stereo")", monoFolds},
    {R"(VideoDecodeRequestAudioChannels "Surround")", monoFolds},
    {R"(VideoDecodeRequestAudioChannels "4.0")", monoFolds},
};

enum class Sweep { Enabled, Greyed };

/// What a sweep finds that is still to be mended where the option is decided, and why it stands for now.
struct Excuse {
    const char* formats; ///< Their names, separated by spaces; empty for all
    const char* control; ///< With the row or value that the sweep names, or the start of that
    const char* why;
};

/// Enabled controls that change nothing.
const Excuse idleExcuses[] = {
    {"MjpegMov", "Convert_AdvancedThread",
     "MJPEG's threads are left to FFmpeg, though slices change its packets on both versions: for the measured table."},
    {"Mpeg2Gxf", "Convert_AudioChannels",
     "GXF writes mono tracks whatever the menu says: a row for what its muxer takes."},
    {"DvMov Mpeg2Gxf", "Convert_ASpectratio",
     "DV and GXF show their frame at 4:3 or 16:9 alone, and take the nearer: on the sweep's 4:3 source Auto, the "
     "narrow rows and 4:3 write what Original does, and the wide rows change it. The menu could offer their two "
     "shapes alone."},
};

/// Greyed controls that change the build, through what their handlers do beside them.
const Excuse actingExcuses[] = {
    {"DnxhdMov DnxhdMxf", "VideoBitRatePreset",
     "A quality step fills in a bitrate, which for DNxHD picks a profile; greyed, the steps are not offered."},
    {"Mpeg2Gxf", "VideoFPS",
     "Picking a rate suggests a bitrate for it, as it does everywhere; the rate stays the size's."},
    {"", "VideoResolutionX",
     "Typed under the size Original, a width drops the -s of the source's own size; the picture stays as it is."},
};

QString excuseOf(std::span<const Excuse> excuses, const QString& found, const Format& format)
{
    for (const Excuse& excuse : excuses) {
        const QStringList formats = QString(excuse.formats).split(' ', Qt::SkipEmptyParts);
        if (*excuse.control != '\0' && found.startsWith(excuse.control)
            && (formats.isEmpty() || formats.contains(format.name)))
            return excuse.why;
    }
    return {};
}

QString excusedIdle(const QString& found, const Format& format)
{
    return excuseOf(idleExcuses, found, format);
}

QString excusedGreyed(const QString& found, const Format& format)
{
    return excuseOf(actingExcuses, found, format);
}

/// Clicks the first button of a question or a message on screen, and tells whether there was one.
bool answerQuestion()
{
    QMessageBox* box = shownMessageBox();
    if (!box)
        return false;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) != QMessageBox::RejectRole) {
            button->click();
            break;
        }
    }
    box->close();
    return true;
}

class ControlSweep : public SettingsFixture, public testing::WithParamInterface<Format> {
protected:
    /// The job of the window gets a real source: two sounds and two subtitles, so that every page has its streams.
    ControlSweep()
    {
        // A size, a ratio and a rate that no menu offers, so that each row of those menus is a change.
        const Clip shape{.seconds = 2,
                         .size = "344x248",
                         .rate = "26",
                         .sounds = {"sine=frequency=440:sample_rate=48000", "sine=frequency=660:sample_rate=44100"},
                         .subtitleFiles = {makeSubtitles("a.srt"), makeSubtitles("b.srt", "Bye")}};
        const JobPtr probed = makeJob(makeClip("source.mkv", shape));
        static_cast<SourceInfo&>(*job) = *probed;
        job->sourcePath = probed->sourcePath;
        job->destinationPath = probed->destinationPath;
    }

    /// Everything that the job's build decides, with the names of its temporary files made alike. Without `said`, only
    /// what reaches ffmpeg, and not what the window says of the job.
    QString built(bool said = true)
    {
        const RunPlan plan = planOf(*job);
        QString text = plan.lines().join('\n') + plan.cropScan.join(' ') + plan.loudnessScan.join(' ')
                       + plan.extraOutputs.join(' ') + plan.outputFile;
        if (plan.refusal)
            text += plan.refusal->text + plan.refusal->explanation;
        if (plan.subtitleExtraction)
            text += plan.subtitleExtraction->arguments.join(' ');
        // What the window says of the job counts as well: a status text, or a message before the run.
        if (!said)
            return plan.privateFolder ? text.replace(plan.privateFolder->path(), "<private>") : text;
        for (const UserMessage& message : plan.messages)
            text += message.text + message.explanation;
        text += plan.StatusVideoText + plan.StatusVideoNotes.join(' ') + plan.StatusAudioText + plan.StatusSubtitlesText
                + plan.StatusFilterText;
        if (plan.privateFolder)
            text.replace(plan.privateFolder->path(), "<private>");
        return text;
    }

    /// The visible controls of the open page that the user can change, by name.
    std::vector<QString> controlsOfPage()
    {
        std::vector<QString> names;
        for (const PageForm* form : window.findChildren<PageForm*>()) {
            if (!form->isVisible())
                continue;
            for (const QWidget* widget : form->findChildren<QWidget*>()) {
                const bool isControl =
                    qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const PopupMenuAdv*>(widget)
                    || qobject_cast<const SliderHUD*>(widget) || qobject_cast<const QSlider*>(widget)
                    || (qobject_cast<const QLineEdit*>(widget) && !widget->parent()->inherits("QComboBox"));
                if (isControl && widget->isVisible() && !widget->objectName().isEmpty()
                    && std::ranges::find(names, widget->objectName()) == names.end())
                    names.push_back(widget->objectName());
            }
        }
        return names;
    }

    /// Picks the row as the user would, also one that is greyed out.
    static void pickRow(PopupMenuAdv& menu, int row)
    {
        menu.setCurrentIndex(row);
        emit menu.activated(row);
    }

    /// The refusal of the job as it stands, if any.
    QString refusalText()
    {
        const RunPlan plan = planOf(*job);
        return plan.refusal ? plan.refusal->text : QString();
    }

    /// Changes the control in each way it offers. Swept `Enabled`, it notes each change that builds what was built
    /// before. Swept `Greyed`, it forces a greyed control or menu row on, and notes each change that builds something
    /// else, unless that is the refusal that the grey row's tool tip names.
    void sweep(const PageId& page, const QString& name, Tally& tally, Sweep direction)
    {
        openPage(page);
        QWidget& widget = control(name);
        const bool forced = direction == Sweep::Greyed;
        if (!widget.isEnabled()) {
            ++tally.disabled;
            if (!forced)
                return;
        }
        if (const auto* menu = qobject_cast<PopupMenuAdv*>(&widget);
            forced && widget.isEnabled() && (!menu || menu->isEditable()))
            return;
        QString before = built(!forced);
        const bool menuWasEnabled = widget.isEnabled();
        QString reason = widget.isEnabled() ? QString() : widget.toolTip();
        const auto note = [&](const QString& what) {
            // A question is answered as the user who asked for the change would. A message says why by itself.
            const bool isAnswered = answerQuestion();
            ++tally.changes;
            const QString after = built(!forced);
            const QString key = name + what;
            if (forced) {
                if (after == before || (!reason.isEmpty() && refusalText() == reason))
                    return;
                if (const QString excuse = excusedGreyed(key, GetParam()); !excuse.isEmpty())
                    ++tally.excused;
                else
                    tally.idle << key + (reason.isEmpty() ? "" : " (" + reason + ")");
                return;
            }
            if (after != before || isAnswered)
                return;
            if (sameAsBefore.contains(key) || !excusedIdle(key, GetParam()).isEmpty())
                ++tally.excused;
            else
                tally.idle << key;
        };
        ++tally.controls;
        if (!widget.isEnabled())
            widget.setEnabled(true);

        if (auto* menu = qobject_cast<PopupMenuAdv*>(&widget); menu && !menu->isEditable()) {
            // Forced, an enabled menu is swept through its grey rows alone, and a grey one through all.
            const bool wholeMenuGreyed = forced && !menuWasEnabled;
            const QString menuReason = reason;
            const int first = menu->currentIndex();
            bool any = false;
            for (int row = 0; row < menu->count(); ++row) {
                QStandardItem* item = qobject_cast<QStandardItemModel*>(menu->model())->item(row);
                const bool rowGreyed = !item->isEnabled();
                if (row == first || !(forced ? wholeMenuGreyed || rowGreyed : !rowGreyed))
                    continue;
                any = true;
                reason = rowGreyed && !item->toolTip().isEmpty() ? item->toolTip() : menuReason;
                // A grey row of a menu that acts is to build what its first row, the encoder's own choice, does.
                if (forced && !wholeMenuGreyed) {
                    pickRow(*menu, 0);
                    before = built(false);
                }
                pickRow(*menu, row);
                note(" \"" + menu->itemText(row) + '"');
                pickRow(*menu, first);
            }
            if (!any)
                --tally.controls;
        } else if (auto* box = qobject_cast<PopupMenuAdv*>(&widget)) {
            const QString shown = box->currentText();
            const QString other = box->count() > 1 ? box->itemText(box->itemText(0) == shown ? 1 : 0) : "7";
            box->setEditText(other);
            note(" \"" + other + '"');
        } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            if (!button->isCheckable()) {
                --tally.controls;
                ++tally.buttons;
                return;
            }
            if (qobject_cast<QRadioButton*>(button) && button->isChecked()) {
                --tally.controls; // Its group is swept through the others
                return;
            }
            button->click();
            note({});
        } else if (auto* slider = qobject_cast<SliderHUD*>(&widget)) {
            const int farthest = slider->value() - slider->Minimum() > slider->Maximum() - slider->value()
                                     ? slider->Minimum()
                                     : slider->Maximum();
            slider->setValue(farthest);
            emit slider->valueChanged(slider->value());
            note(" at " + QString::number(farthest));
        } else if (auto* plain = qobject_cast<QSlider*>(&widget)) {
            plain->setValue(plain->value() == plain->maximum() ? plain->minimum() : plain->maximum());
            note({});
        } else if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
            if (field->isReadOnly()) {
                --tally.controls;
                return;
            }
            type(name, field->text() == "300" ? "400" : "300");
            leave(name);
            note({});
        }
    }

    /// Sweeps every control of every page of the format's job.
    Tally sweepAll(Sweep direction)
    {
        const Format& format = GetParam();
        if (format.preset) {
            const auto preset = std::ranges::find(builtInPresets(), QString(format.preset), &BuiltInPreset::menuText);
            if (preset == builtInPresets().end())
                throw std::runtime_error(std::string("No such preset: ") + format.preset);
            static_cast<JobSettings&>(*job) = preset->settings;
        } else {
            job->EncodeContainer = format.container;
            job->EncodeFileExtension = format.extension;
            chooseVideoCodec(*job, format.codec);
            // FLV holds one sound, and a job of two is refused whatever its controls say.
            if (QString(format.container) == "FLV")
                job->EncodeAudioStreamsObjects.resize(1);
        }
        const JobSettings withFilters = job->settings();

        // A filter page is swept with its filter alone, and the others without any, since filters replace some
        // options.
        Tally total;
        for (const PageDefinition& page : allPages()) {
            JobSettings start = withFilters;
            start.EncodeFilterObjects.clear();
            if (const auto* kind = std::get_if<FilterKind>(&page.id))
                start.EncodeFilterObjects = {newFilter(*kind)};
            static_cast<JobSettings&>(*job) = start;
            openPage(page.id);
            for (const QString& name : controlsOfPage()) {
                static_cast<JobSettings&>(*job) = start;
                sweep(page.id, name, total, direction);
            }
        }
        static_cast<JobSettings&>(*job) = withFilters;

        std::cout << "| " << format.name << " | FFmpeg " << testCapabilities().majorVersion << " | "
                  << (direction == Sweep::Enabled ? "enabled" : "greyed") << " | " << total.controls << " controls | "
                  << total.changes << " changes | " << total.idle.size()
                  << (direction == Sweep::Enabled ? " idle | " : " acting | ") << total.excused << " excused | "
                  << total.disabled << " disabled | " << total.buttons << " buttons left alone |\n";
        return total;
    }
};

TEST_P(ControlSweep, EveryEnabledControlChangesTheBuild)
{
    for (const QString& idle : sweepAll(Sweep::Enabled).idle)
        ADD_FAILURE() << GetParam().name << " changes nothing: " << idle.toStdString();
}

TEST_P(ControlSweep, EveryGreyedControlLeavesTheBuildAloneOrIsRefusedForItsReason)
{
    for (const QString& acting : sweepAll(Sweep::Greyed).idle)
        ADD_FAILURE() << GetParam().name << " greyed, yet changes the build: " << acting.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ControlSweep, testing::ValuesIn(formats),
                         [](const auto& format) { return std::string(format.param.name); });

} // namespace
} // namespace tovicut
