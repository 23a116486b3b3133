#include "settings_fixture.h"

#include "base/typed_values.h"
#include "catalog/choices.h"
#include "controls/popup_menu_adv.h"
#include "presets/preset_text.h"
#include "settingswindow/filtered_field.h"
#include "settingswindow/page_form.h"
#include "settingswindow/page_list.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/message_boxes.h"

#include <QApplication>

#include <iostream>
#include <set>

namespace tovicut {
namespace {

/// What people type where a number is asked for, in the ways that they write numbers, and what they type by mistake.
const QStringList typedTexts{"1.5", "-0.5", "00:00:01.5", "1500ms", "3M", "2 GB", "1,5", "abc", ""};

/// The formats under which the typed fields are tried: each field is tried under the first in which it is enabled.
struct Format {
    const char* container;
    const char* extension;
    const char* codec;
};

const Format formats[] = {
    {"MPEG TS", ".ts", "H264"},
    {"MKV", ".mkv", "H265"},
    {"MOV", ".mov", "PRORES"},
};

/// One text typed into one field: what the field shows when it is left, what the job holds of it, and what the line
/// holds.
struct Typed {
    QString page;
    QString field;
    QString text;
    QString shown;
    QString held;
    QString line;
    bool refused = false;
    bool lineChanged = false;
};

QStringList tokensOf(const RunPlan& plan)
{
    return plan.lines().join(' ').split(' ', Qt::SkipEmptyParts);
}

/// What changed between two lists, as the tokens that stand between their common start and their common end.
QString changeOf(const QStringList& before, const QStringList& after)
{
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < after.size() - start
           && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const QString removed = before.mid(start, before.size() - start - end).join(' ');
    const QString added = after.mid(start, after.size() - start - end).join(' ');
    if (removed.isEmpty() && added.isEmpty())
        return "(as before)";
    return (removed.isEmpty() ? QString() : "-[" + removed + "] ") + "+[" + added + "]";
}

/// A job's settings as a preset stores them, each key with its value.
QStringList storedOf(const JobSettings& job)
{
    QStringList keys;
    for (const QString& part : presetText(job).split("<key>").mid(1))
        keys << part.section("</key>", 0, 0);
    return keys;
}

/// The keys of a job's settings that are not among `before`, with their values.
QString heldChange(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    for (const QString& line : after) {
        if (!before.contains(line))
            changed << line.simplified();
    }
    return changed.isEmpty() ? "(as before)" : changed.join("; ");
}

class TypedFields : public SettingsFixture {
protected:
    TypedFields()
    {
        const Clip shape{.seconds = 2, .size = "344x248", .rate = "25"};
        const JobPtr probed = makeJob(makeClip("source.mkv", shape));
        static_cast<SourceInfo&>(*job) = *probed;
        job->sourcePath = probed->sourcePath;
        job->destinationPath = probed->destinationPath;
        // The time offset is that of an external sound.
        external = makeClip("beep.wav", {.seconds = 1, .picture = ""});
    }

    /// The fields of the open page that take typing.
    std::vector<QLineEdit*> typedFieldsOfPage()
    {
        std::vector<QLineEdit*> fields;
        for (const PageForm* form : window.findChildren<PageForm*>()) {
            if (!form->isVisible())
                continue;
            for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
                if (field->isVisible() && !field->isReadOnly())
                    fields.push_back(field);
            }
        }
        return fields;
    }

    static QString nameOf(const QLineEdit& field)
    {
        return field.objectName().isEmpty() ? field.parent()->objectName() : field.objectName();
    }

    /// Types key by key where the keys of a user would go: into a message that the field opened, if it did.
    static void typeInto(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        for (const QChar character : text) {
            QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &field;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, {}, character);
            QApplication::sendEvent(target, &key);
        }
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &left);
        if (qobject_cast<QComboBox*>(field.parent()))
            emit field.editingFinished();
        while (QMessageBox* box = shownMessageBox())
            box->done(QMessageBox::Ok);
    }

    JobSettings startOf(const Format& format, const PageId& page)
    {
        JobSettings start = job->settings();
        start.EncodeContainer = format.container;
        start.EncodeFileExtension = format.extension;
        static_cast<JobSettings&>(*job) = start;
        chooseVideoCodec(*job, format.codec);
        start = job->settings();
        start.EncodeFilterObjects.clear();
        // What enables the fields that wait for a choice: a size of the job's own, a timecode, a custom crop and pad,
        // and an external sound.
        if (const auto* kind = std::get_if<FilterKind>(&page)) {
            FilterObject filter = newFilter(*kind);
            filter.CropCustom = filter.PadCustom = true;
            start.EncodeFilterObjects = {filter};
        }
        if (start.EncodeVideoStreamsObjects) {
            start.EncodeVideoStreamsObjects->resolution = "640x480 (VGA)";
            start.EncodeVideoStreamsObjects->resolutionX = "640";
            start.EncodeVideoStreamsObjects->resolutionY = "480";
        }
        start.EncodeAdvancedObject.EncodeOption_WriteTimeCode = true;
        for (AudioObject& sound : start.EncodeAudioStreamsObjects) {
            sound.ExternalFile = external;
            sound.AudioExternalFileDisplay = "beep.wav";
        }
        return start;
    }

    /// Every text typed into every typed field of every page.
    std::vector<Typed> typeEverywhere()
    {
        const JobSettings original = job->settings();
        std::vector<Typed> table;
        std::set<QString> tried;
        for (const Format& format : formats) {
            for (const PageDefinition& page : allPages()) {
                const JobSettings start = startOf(format, page.id);
                static_cast<JobSettings&>(*job) = start;
                const QStringList heldBefore = storedOf(start);
                const RunPlan planBefore = planOf(*job);
                openPage(page.id);
                const QString title = window.windowTitle();
                QStringList names;
                for (QLineEdit* field : typedFieldsOfPage()) {
                    if (field->isEnabled() && !tried.contains(nameOf(*field)))
                        names << nameOf(*field);
                }
                for (const QString& name : names) {
                    tried.insert(name);
                    for (const QString& text : typedTexts) {
                        static_cast<JobSettings&>(*job) = start;
                        openPage(page.id);
                        QLineEdit* field = fieldNamed(name);
                        typeInto(*field, text);
                        const RunPlan plan = planOf(*job);
                        Typed typed{.page = title,
                                    .field = name,
                                    .text = text,
                                    .shown = fieldNamed(name)->text(),
                                    .held = heldChange(heldBefore, storedOf(job->settings())),
                                    .line = changeOf(tokensOf(planBefore), tokensOf(plan)),
                                    .refused = plan.refusal.has_value(),
                                    .lineChanged = tokensOf(plan) != tokensOf(planBefore)};
                        if (plan.refusal && !planBefore.refusal)
                            typed.line = "refused: " + plan.refusal->text;
                        table.push_back(typed);
                    }
                }
            }
        }
        static_cast<JobSettings&>(*job) = original;
        return table;
    }

    QLineEdit* fieldNamed(const QString& name)
    {
        for (QLineEdit* field : typedFieldsOfPage()) {
            if (nameOf(*field) == name)
                return field;
        }
        throw std::runtime_error("No such field: " + name.toStdString());
    }

    QString external;
};

/// Fields of words rather than numbers, whose text reaches ffmpeg as it stands or is a part of a filter's text.
const QStringList wordFields{
    "VideoFOURCC",
    "VideoProresVendor",
    "VideoUserDecodeOptions",
    "VideoUserencodeOptions",

    "Convert_FilterDrawTextText",
    "Convert_FilterDrawTextPosX",
    "Convert_FilterDrawTextPosY",

};

TEST_F(TypedFields, EveryTypedFieldShowsWhatIsTypedAndStoresOnlyWhatItsReaderTakes)
{
    const std::vector<Typed> table = typeEverywhere();
    std::cout << "| Page | Field | Typed | Shown | Job holds | Line |\n|---|---|---|---|---|---|\n";
    for (const Typed& typed : table) {
        std::cout << "| " << typed.page.toStdString() << " | " << typed.field.toStdString() << " | \""
                  << typed.text.toStdString() << "\" | \"" << typed.shown.toStdString() << "\" | "
                  << typed.held.toStdString() << " | " << typed.line.toStdString() << " |\n";
    }
    ASSERT_GT(table.size(), 30 * typedTexts.size());

    for (const Typed& typed : table) {
        const std::string where = (typed.field + " \"" + typed.text + "\"").toStdString();
        if (typed.text.isEmpty() || typed.field.startsWith("Convert_Metadata") || wordFields.contains(typed.field))
            continue;
        // The field shows the text as typed, or the value that it held before where it cannot hold the text: never a
        // part of the text, which would be another number.
        const bool asTyped = typed.shown == typed.text;
        const bool sameTime = typedSeconds(typed.shown) && typedSeconds(typed.shown) == typedSeconds(typed.text);
        if (!asTyped && !sameTime) {
            EXPECT_EQ(typed.held, "(as before)") << where << " shows \"" << typed.shown.toStdString() << '"';
            EXPECT_FALSE(typed.lineChanged) << where << ": " << typed.line.toStdString();
        }
        // A text that is no number, or one whose comma could be a point or a thousands separator, is refused with the
        // reason where it is stored.
        if (asTyped && (typed.text == "abc" || typed.text == "1,5")) {
            EXPECT_TRUE(typed.refused) << where << ": " << typed.line.toStdString();
        }
        if (asTyped && !typed.refused) {
            EXPECT_NE(typed.held, "(as before)") << where << " is shown but not stored";
        }
    }
}

} // namespace
} // namespace tovicut
