/*
 * Edits jobs through the add menu, the preset menu and the settings list, then checks the rows,
 * the stored settings or a converted output. The fixture's helpers work on the job that is
 * selected, so a test selects a row first, mostly through addSelectedClips(). Menus are read while
 * they are open and closed before an item is triggered. Some tests write to the job's records
 * directly where no menu leads to the value; the list learns of such a change only when the batch
 * announces it.
 */
#include "mainwindow/job_editor.h"

#include "mainwindow/save_preset_window.h"
#include "mainwindow/settingslist/settings_list.h"
#include "model/filter_kind.h"
#include "platform/special_folders.h"
#include "presets/preset_file.h"
#include "support/app_test.h"
#include "support/conversion.h"
#include "tools/trimming_window.h"

#include <QLineEdit>

namespace tovicut {
namespace {

// Searches depth first and returns the first match, or null. An item with a submenu is searched
// but never matches itself, so "Presets" finds a preset of that name and not the submenu called
// "Presets". The text must be equal in full, with "&&" for a shown ampersand.
QAction* findItem(const QMenu& menu, const QString& text)
{
    for (QAction* item : menu.actions()) {
        if (QAction* found = item->menu() ? findItem(*item->menu(), text) : item->text() == text ? item : nullptr)
            return found;
    }
    return nullptr;
}

// A marked submenu comes before the marked items inside it, so joining the list gives a path such
// as "Presets > MP3 [.mp3]".
QStringList markedItems(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (item->isChecked())
            texts << item->text();
        if (item->menu())
            texts << markedItems(*item->menu());
    }
    return texts;
}

class JobEditing : public AppTest {
protected:
    // Null when no popup is open, or when the open popup is not a menu.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // The menu is closed before the item is checked, so a wrong text leaves no popup behind to
    // catch the next clicks. A failed ASSERT leaves only this function; the calling test goes on.
    static void choose(const QString& text)
    {
        ASSERT_TRUE(openMenu());
        QAction* item = findItem(*openMenu(), text);
        openMenu()->close();
        ASSERT_TRUE(item) << text;
        item->trigger();
    }

    void add(const QString& text)
    {
        click(JobButton::AddStream);
        choose(text);
    }

    void choosePreset(int row, const QString& text)
    {
        clickRow(row, RowPart::PresetBox);
        choose(text);
    }

    // Opens the menu just to read it and triggers nothing, so the job keeps its preset.
    QString marksOf(int row)
    {
        clickRow(row, RowPart::PresetBox);
        const QString marks = markedItems(*openMenu()).join(" > ");
        openMenu()->close();
        return marks;
    }

    void savePreset(const QString& name)
    {
        click(JobButton::SavePreset);
        auto* field = waitFor<WindowSaveUserPreset>()->findChild<QLineEdit*>();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QStringList captions() const
    {
        QStringList texts;
        for (int row = 0; row < settings.count(); ++row)
            texts << settings.item(row)->text();
        return texts;
    }

    /// `name` is the start of a caption, without the blank that begins every caption.
    void clickSetting(const QString& name, int x)
    {
        // "Audio 1" finds " Audio 1 (AAC)". value(0) gives null instead of failing when no caption
        // matches.
        const QListWidgetItem* item = settings.findItems(' ' + name, Qt::MatchStartsWith).value(0);
        ASSERT_TRUE(item) << name;
        // A row outside the visible part has no point that can be clicked, so it is brought into
        // view before its rectangle is taken.
        settings.scrollToItem(item);
        QTest::mouseClick(settings.viewport(), Qt::LeftButton, {},
                          settings.visualItemRect(item).topLeft() + QPoint(x, 25));
    }

    /// The title of the settings window after a click on a row's link.
    QString edit(const QString& caption)
    {
        clickSetting(caption, 215);
        // An empty result means that no settings window is open, which is what a row that must not
        // open one is tested for.
        const QList<WindowSettings*> windows = shown<WindowSettings>();
        return windows.isEmpty() ? QString() : windows.first()->windowTitle();
    }

    void remove(const QString& caption)
    {
        // This far to the left the click misses the link at 215: it selects the row without
        // opening its window.
        clickSetting(caption, 100);
        click(JobButton::RemoveStream);
    }

    void addSelectedClips(int count)
    {
        addClips(count);
        // The job buttons and the settings list follow the selected row, so without this click
        // they would have no job to work on.
        clickRow(0);
    }

    ProbedFile outputOf(int row) const { return ffprobe(converted(*batch.jobAt(row))); }

    // The window belongs to the base class, which is complete before this member is set.
    SettingsList& settings = *window.findChild<SettingsList*>();
};

TEST_F(JobEditing, RowsStandInTheirOrderAndOpenTheirOwnRecords)
{
    addSelectedClips(1);
    for (const char* text :
         {"Audio Tempo", "Soft Subtitles", "Add Audio Stream", "Add Metadata", "Add Trimming", "Soft Subtitles"})
        add(text);
    // The rows follow a fixed order, not the order of adding: "Audio Tempo" was added first and
    // stands last.
    EXPECT_EQ(captions().join('|'), " General| Advanced| Trimming| Metadata| Video (H264)| Audio 1 (AAC)|"
                                    " Audio 2 (AAC)| Subtitle 1 (Soft)| Subtitle 2 (Soft)| Audio Tempo");

    for (const QString& caption : captions()) {
        const QString name = caption.mid(1);
        // Trimming has a window of another type, for which edit() would return an empty title.
        if (name != "Trimming") {
            EXPECT_EQ(edit(name), name.startsWith("Video") ? "Video Stream" : name);
        }
    }

    remove("General");
    EXPECT_TRUE(shown<WindowSettings>().isEmpty());
    // "General" and "Advanced" cannot be removed, so four of the ten rows go. The second subtitle
    // moves up and is then called "Subtitle 1".
    for (const char* caption : {"Trimming", "Metadata", "Subtitle 1", "Audio Tempo", "Advanced"})
        remove(caption);
    click(JobButton::RemoveStream);
    EXPECT_EQ(captions().join('|'),
              " General| Advanced| Video (H264)| Audio 1 (AAC)| Audio 2 (AAC)| Subtitle 1 (Soft)");
}

TEST_F(JobEditing, TheTrimmingRowOpensItsOwnWindowAndTakesItAlong)
{
    addSelectedClips(1);
    add("Add Trimming");
    EXPECT_TRUE(shown<WindowTrimming>().isEmpty());
    // edit() looks for settings windows only, so the empty title says that none opened. The
    // trimming window is counted separately.
    EXPECT_EQ(edit("Trimming"), "");
    EXPECT_EQ(shown<WindowTrimming>().size(), 1);
    remove("Trimming");
    EXPECT_TRUE(shown<WindowTrimming>().isEmpty());
}

TEST_F(JobEditing, EachFilterOpensItsPageAndIsAddedOnlyOnce)
{
    addSelectedClips(1);
    const JobPtr job = batch.jobAt(0);
    for (const FilterType& type : filterTypes()) {
        if (type.inAddMenu) {
            add(type.text);
            add(type.text);
            EXPECT_TRUE(answer(QString(type.text) + " is already added."));
        } else {
            // These kinds cannot be chosen in the menu, so the record is put into the job by hand.
            // The announcement makes the list show a row that edit() can click.
            job->EncodeFilterObjects.push_back(newFilter(type.kind));
            batch.announceSettings(job);
        }
        EXPECT_EQ(edit(type.text), type.text);
    }
    // One record for each kind: the refused second attempts must have added nothing.
    EXPECT_EQ(job->EncodeFilterObjects.size(), 32U);
}

TEST_F(JobEditing, ANewVolumeFilterLeavesTheLoudnessAlone)
{
    addSelectedClips(1);
    // The peak before the filter is the measure; a newly added filter has to be neutral until the
    // user changes it.
    const double before = peakVolume(converted(*batch.jobAt(0)));
    add("Adjust Volume");
    EXPECT_NEAR(peakVolume(converted(*batch.jobAt(0))), before, 0.2);
}

TEST_F(JobEditing, NewStreamsSuitTheContainer)
{
    addSelectedClips(2);
    choosePreset(0, "WEBM Container [.webm]");
    // The stream set up by the preset is removed, so the codec found below was chosen for the
    // newly added one.
    remove("Video");
    add("Add Video Stream");
    EXPECT_EQ(outputOf(0).codecs(), "vp8 vorbis");

    choosePreset(1, "MP3 [.mp3]");
    remove("Audio 1");
    add("Add Audio Stream");
    EXPECT_EQ(outputOf(1).codecs(), "mp3");
}

TEST_F(JobEditing, RemovingTheSecondOfThreeStreamsKeepsTheOthers)
{
    addSelectedClips(1);
    add("Add Audio Stream");
    add("Add Audio Stream");
    // Three different codecs, AAC, MP3 and AC3, show which stream went. "Audio 2" is index 1, so
    // MP3 has to be missing.
    batch.jobAt(0)->EncodeAudioStreamsObjects[1].codec = "MP3";
    batch.jobAt(0)->EncodeAudioStreamsObjects[2].codec = "AC3";
    remove("Audio 2");
    EXPECT_EQ(outputOf(0).codecs(), "h264 aac ac3");
}

TEST_F(JobEditing, AConvertingJobIsLeftAlone)
{
    addSelectedClips(1);
    holdConversions();
    // A copy taken by value, so later changes to the job cannot reach it.
    const JobSettings before = *batch.jobAt(0);
    click(ToolbarItem::Convert);
    click(JobButton::AddStream);
    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(0)->IsConverting; }));
    // The menu was asked for around the time the job started, so it may or may not be open. If it
    // is, an item chosen from it now must not change the running job.
    if (openMenu())
        choose("Cropping");

    EXPECT_EQ(edit("General"), "");
    remove("Video");
    click(JobButton::AddStream);
    EXPECT_FALSE(openMenu());
    EXPECT_EQ(batch.jobAt(0)->settings(), before);
    releaseConversions();
    ASSERT_TRUE(waitForAllConverted());
}

TEST_F(JobEditing, BuiltInPresetsReachTheOutputAndAreMarked)
{
    addSelectedClips(3);
    EXPECT_EQ(marksOf(0), "Presets > H264 Main Profile [.mp4]");
    EXPECT_EQ(edit("General"), "General");
    choosePreset(0, "MATROSKA Container [.mkv]");
    // The General window opened above showed the old settings; choosing a preset has to close it.
    EXPECT_TRUE(shown<WindowSettings>().isEmpty());
    choosePreset(1, "MP3 [.mp3]");
    choosePreset(2, "WMA2 [.wma]");

    EXPECT_THAT(outputOf(0).format["format_name"], Holds("matroska"));
    EXPECT_EQ(outputOf(1).codecs(), "mp3");
    EXPECT_EQ(outputOf(2).codecs(), "wmav2");
    EXPECT_EQ(marksOf(0), "Containers > MATROSKA Container [.mkv]");
    EXPECT_EQ(marksOf(1), "Presets > MP3 [.mp3]");
    EXPECT_EQ(marksOf(2), "Presets > WMA2 [.wma]");
}

TEST_F(JobEditing, ThePresetMenuOffersEveryPresetToASongAndTheRunRefusesOneThatNeedsAPicture)
{
    // An empty picture makes a clip with sound only.
    addFiles({makeClip("song.mp3", {.seconds = 0.5, .picture = ""})});
    clickRow(0, RowPart::PresetBox);
    ASSERT_TRUE(openMenu());
    for (const QAction* item : openMenu()->findChildren<QAction*>())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    openMenu()->close();

    choosePreset(0, "DV PAL [.dv]");
    // The menu lets the choice through, and the refusal comes when the run is planned, with a text
    // that names the reason.
    const RunPlan plan = planOf(*batch.jobAt(0));
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, "A .dv file needs a picture, and this job writes none.");
}

TEST_F(JobEditing, ASavedPresetServesAnotherJobAndTheNextStart)
{
    addSelectedClips(2);
    add("Cropping");
    add("Add Audio Stream");
    FilterObject& crop = batch.jobAt(0)->EncodeFilterObjects.front();
    crop.CropCustom = true;
    crop.CropLeft = 16;
    batch.jobAt(0)->EncodeVideoStreamsObjects->CRF = 30;
    savePreset("16:9 web/test");
    EXPECT_EQ(batch.jobAt(0)->EncodePresetName, "16:9 web/test");
    // The file name loses the colon and the slash, while the job keeps the name as typed. The menu
    // goes by the file, so the preset is chosen below as "169 webtest".
    EXPECT_EQ(namesIn(applicationFolder()), QStringList{"169 webtest.prf"});

    choosePreset(1, "169 webtest");
    EXPECT_EQ(marksOf(1), "User Presets");
    const ProbedFile result = outputOf(1);
    // The second job was never cropped or given a stream itself, so its size and its two audio
    // streams come from the preset.
    EXPECT_EQ(result.size(), "48x48");
    EXPECT_EQ(result.audio.size(), 2U);

    window.close();
    Tovicut next(desktop);
    next.start({batch.jobAt(0)->sourcePath});
    ASSERT_TRUE(waitUntil([&] { return !next.workspace().batch.isEmpty(); }));
    // Nobody chooses a preset in the new instance, so the value 30 must have been remembered from
    // the first one.
    EXPECT_EQ(next.workspace().batch.jobAt(0)->EncodeVideoStreamsObjects->CRF, 30);
}

TEST_F(JobEditing, AUserPresetIsKnownByItsFileAndNotByItsText)
{
    addSelectedClips(1);
    const JobPtr job = batch.jobAt(0);
    JobSettings stored = *job;
    // Each pair is a file name and its menu text. The first equals the name of a submenu, the
    // second loses its leading word in the menu, and the third needs a doubled ampersand, since a
    // single one marks a shortcut key in Qt.
    const std::pair<const char*, const char*> namesAndTexts[] = {
        {"Presets", "Presets"}, {"preset Travel", "Travel"}, {"R&B", "R&&B"}};
    for (const auto& [name, text] : namesAndTexts) {
        // Raised in every round, so settings left over from the preset before cannot pass for the
        // new ones.
        ++stored.EncodeVideoStreamsObjects->CRF;
        ASSERT_FALSE(SavePresetFile(name, stored));
        choosePreset(0, text);
        EXPECT_EQ(job->EncodeVideoStreamsObjects->CRF, stored.EncodeVideoStreamsObjects->CRF) << name;
    }
}

TEST_F(JobEditing, APresetThatCannotBeWrittenOrReadLeavesTheJobAsItWas)
{
    addSelectedClips(1);
    const JobSettings before = *batch.jobAt(0);
    ASSERT_FALSE(SavePresetFile("Locked", {}));
    const QString path = userPresetPath("Locked");
    const QByteArray content = contentOf(path);
    // The owner may now read the file but not write it, so saving under the same name has to fail
    // and keep the old content.
    QFile::setPermissions(path, QFile::ReadOwner);

    savePreset("Locked");
    EXPECT_TRUE(answer("you do not have the permission to write the plist file"));
    EXPECT_EQ(shownMessage(), "");
    EXPECT_EQ(contentOf(path), content);

    clickRow(0, RowPart::PresetBox);
    // The file goes while the menu is open, so the item can still be chosen but has nothing left
    // to read.
    QFile::remove(path);
    choose("Locked");
    EXPECT_EQ(batch.jobAt(0)->settings(), before);
}

} // namespace
} // namespace tovicut
