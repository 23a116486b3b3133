#include "settings_fixture.h"

#include "catalog/choices.h"
#include "controls/popup_menu_adv.h"
#include "controls/slider_hud.h"
#include "platform/private_folder.h"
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

namespace tovicut {
namespace {

/// A job of one format. Every page is swept for each of them.
struct Format {
    const char* name;
    const char* container;
    const char* extension;
    const char* codec;
};

void PrintTo(const Format& format, std::ostream* stream)
{
    *stream << format.name;
}

const Format formats[] = {
    {"H264Mp4", "MP4", ".mp4", "H264"},         {"Mpeg4Avi", "AVI", ".avi", "MPEG4"},
    {"Mpeg2Mpg", "MPEG", ".mpg", "MPEG2VIDEO"}, {"H265Mkv", "MKV", ".mkv", "H265"},
    {"Vp9Webm", "WEBM", ".webm", "VP9"},        {"ProresMov", "MOV", ".mov", "PRORES"},
    {"H264Ts", "MPEG TS", ".ts", "H264"},
};

/// What the sweep found for one format. Each menu row counts as a change of its own.
struct Tally {
    int controls = 0; ///< Enabled ones that were changed
    int changes = 0;
    int disabled = 0;
    int excused = 0;  ///< Changes that build what the job had already, for a reason of `sameAsBefore`
    int buttons = 0;  ///< Push buttons, which open a dialog or act at once, and which the sweep leaves alone
    QStringList idle; ///< Enabled controls, or rows of them, that change nothing
};

/// Rows that build what the job had already, and why that is right.
const QMap<QString, QString> sameAsBefore{
    {R"(VideofourccSelector "Manual")", "The tag is then typed in the field beside it."},
    {R"(VideoFileSizePresets "Disable")", "The job has no size to disable."},
    {R"(VideoFileSizePresets "Same as original")",
     "The source's size over its length is the bitrate that Same as Source gives already."},
    {R"(VideoBitRatePreset "Manual")", "The rate of the preset stays until another is typed."},
    {R"(Convert_AudioAACEncoder "FFmpeg build-in AAC encoder")", "Auto chooses it where FFmpeg has no libfdk_aac."},
    {R"(Convert_AudioVorbisLib "LibVorbis")", "Auto chooses it where FFmpeg has libvorbis."},
};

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

    /// Everything that the job's build decides, with the names of its temporary files made alike.
    QString built()
    {
        const RunPlan plan = planOf(*job);
        QString text = plan.lines().join('\n') + plan.cropScan.join(' ') + plan.loudnessScan.join(' ')
                       + plan.extraOutputs.join(' ') + plan.outputFile;
        if (plan.refusal)
            text += plan.refusal->text + plan.refusal->explanation;
        if (plan.subtitleExtraction)
            text += plan.subtitleExtraction->arguments.join(' ');
        // What the window says of the job counts as well: a status text, or a message before the run.
        for (const UserMessage& message : plan.messages)
            text += message.text + message.explanation;
        text += plan.StatusVideoText + plan.StatusAudioText + plan.StatusSubtitlesText + plan.StatusFilterText;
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

    /// Changes the control in each way it offers, and notes each that builds what was built before.
    void sweep(const PageId& page, const QString& name, Tally& tally)
    {
        openPage(page);
        QWidget& widget = control(name);
        if (!widget.isEnabled()) {
            ++tally.disabled;
            return;
        }
        const QString before = built();
        const auto noteIfIdle = [&](const QString& what) {
            // A question is answered as the user who asked for the change would. A message says why by itself.
            const bool isAnswered = answerQuestion();
            ++tally.changes;
            if (built() != before || isAnswered)
                return;
            if (sameAsBefore.contains(name + what))
                ++tally.excused;
            else
                tally.idle << name + what;
        };
        ++tally.controls;

        if (auto* menu = qobject_cast<PopupMenuAdv*>(&widget); menu && !menu->isEditable()) {
            const int first = menu->currentIndex();
            for (int row = 0; row < menu->count(); ++row) {
                const auto* model = qobject_cast<const QStandardItemModel*>(menu->model());
                if (row == first || !model->item(row)->isEnabled())
                    continue;
                pick(name, menu->itemText(row));
                noteIfIdle(" \"" + menu->itemText(row) + '"');
                pick(name, menu->itemText(first));
            }
        } else if (auto* box = qobject_cast<PopupMenuAdv*>(&widget)) {
            const QString shown = box->currentText();
            const QString other = box->count() > 1 ? box->itemText(box->itemText(0) == shown ? 1 : 0) : "7";
            box->setEditText(other);
            noteIfIdle(" \"" + other + '"');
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
            noteIfIdle({});
        } else if (auto* slider = qobject_cast<SliderHUD*>(&widget)) {
            const int farthest = slider->value() - slider->Minimum() > slider->Maximum() - slider->value()
                                     ? slider->Minimum()
                                     : slider->Maximum();
            slider->setValue(farthest);
            emit slider->valueChanged(slider->value());
            noteIfIdle(" at " + QString::number(farthest));
        } else if (auto* plain = qobject_cast<QSlider*>(&widget)) {
            plain->setValue(plain->value() == plain->maximum() ? plain->minimum() : plain->maximum());
            noteIfIdle({});
        } else if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
            if (field->isReadOnly()) {
                --tally.controls;
                return;
            }
            type(name, field->text() == "300" ? "400" : "300");
            leave(name);
            noteIfIdle({});
        }
    }
};

TEST_P(ControlSweep, EveryEnabledControlChangesTheBuild)
{
    job->EncodeContainer = GetParam().container;
    job->EncodeFileExtension = GetParam().extension;
    chooseVideoCodec(*job, GetParam().codec);
    const JobSettings withFilters = job->settings();

    // A filter page is swept with its filter alone, and the others without any, since filters replace some options.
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
            sweep(page.id, name, total);
        }
    }
    static_cast<JobSettings&>(*job) = withFilters;

    std::cout << "| " << GetParam().name << " | FFmpeg " << testCapabilities().majorVersion << " | " << total.controls
              << " controls | " << total.changes << " changes | " << total.idle.size() << " idle | " << total.excused
              << " excused | " << total.disabled << " disabled | " << total.buttons << " buttons left alone |\n";
    for (const QString& idle : total.idle)
        ADD_FAILURE() << GetParam().name << " changes nothing: " << idle.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ControlSweep, testing::ValuesIn(formats),
                         [](const auto& format) { return std::string(format.param.name); });

} // namespace
} // namespace tovicut
