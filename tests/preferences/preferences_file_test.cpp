/*
 * Checks that preferences saved to disk come back unchanged, and that a missing, damaged or
 * unreadable file still leaves the program with usable values. The fixture holds the two structs
 * that are stored together; restart() clears and reloads them, so what a test then sees came from
 * the file or from a fallback. Tests either save through SavePreferences() or put raw entries in
 * place through restartWith(). What the user would be told is asked for afterwards, from
 * untakenPreferences() and preferencesFileProblem().
 */
#include "preferences/preferences_file.h"

#include "platform/files.h"
#include "platform/special_folders.h"
#include "support/testing.h"

#include <QDir>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tovicut {
namespace {

class PreferencesFileTest : public testing::Test {
protected:
    void restart()
    {
        preferences = {};
        defaults = {};
        LoadPreferences(preferences, defaults);
    }

    // Writes bare key elements parted by \r, without a plist header or dict, and does not escape
    // the settings. A failed ASSERT leaves only this helper, not the calling test.
    void restartWith(const QStringList& settings)
    {
        const QString text = "<key>" + settings.join("</key>\r<key>") + "</key>";
        ASSERT_TRUE(writeFileSafely(preferencesPath(), text.toUtf8()));
        restart();
    }

    Preferences preferences;
    NewJobDefaults defaults;
};

TEST_F(PreferencesFileTest, EveryPreferenceSurvivesRestarts)
{
    // The ampersand and angle brackets are markup in the file, so saving has to escape them and
    // loading has to undo it. The folder must exist, or loading would replace it with the movies
    // folder.
    const QString outputFolder = scratchPath("Films & <clips>");
    ASSERT_TRUE(QDir().mkpath(outputFolder));
    Preferences changed{
        .PrefMaxBatchThreads = 7,
        .PrefCoreSelecting = 2,
        .PrefNotifications = NotifyWhen::FinishedCanceledOrFailed,
        .PrefScaleWindow = true,
        .PrefShowDockIconProgress = false,
        .PrefSCloseSettingsWindowWhenConverting = false,
        .PrefStartEncodingAfterAddingFiles = true,
        .PrefPreviewPlayer = PreviewPlayer::Vlc,
        .PrefYosmiteTopMenu = false,
        .OutputFolder = outputFolder,
        .PrefOutputFolderSameAsSource = true,
        .PrefOverwriteFiles = true,
        .PrefDeleteTargetFile = false,
        .PrefDeleteTargetFileafterError = false,
        .PrefKeepDate = true,
        .PrefEditCommandLine = true,
        .PrefAfterFinished = AfterFinished::Sleep,
        .PrefAddToiTunes = true,
        .PrefPlayNotification = true,
        .SelectedFFmpegBinary = makeFile(R"(my tööls/ff\mpeg)"),
        .AutoCheckUpdate = false,
        .mainWindowSize = {900, 500},
        .mainWindowPosition = QPoint(10, 20),
        .mainWindowMaximized = true,
        .settingsWindowPosition = QPoint(-200, 40),
    };
    // Eleven fillers put the real entry at index 11, which covers two-digit entry numbers. That
    // entry is checked and its file exists, so loading selects it again.
    changed.FFmpegVersionList.assign(11, {"Unplugged", "/nowhere/ffmpeg"});
    changed.FFmpegVersionList.push_back({"Mine", changed.SelectedFFmpegBinary, true});
    // Two of these texts are spelled like entries of the file. Read as one, the first would turn
    // off PrefKeepDate, which is true above.
    const NewJobDefaults chosen{"MKV", "<key>PrefKeepDate 0", "FFmpegBinaryPath0 /tmp/x", PresetLoadMethod::User};

    // The second round saves what the first one loaded, so an escape applied twice or undone only
    // in part shows up in the comparison.
    SavePreferences(changed, chosen);
    restart();
    SavePreferences(preferences, defaults);
    restart();

    EXPECT_TRUE(preferences == changed);
    EXPECT_EQ(defaults, chosen);
    const QByteArray file = contentOf(preferencesPath());
    EXPECT_THAT(file, Holds("<dict>\r<key>Window_Height 500</key>\r <false/>\r<key>Window_Width 900</key>"));
    EXPECT_THAT(file, Holds("<key>FFmpegBinaryCount 12 </key>"));
    EXPECT_TRUE(file.endsWith("<key>PlayNotification 1</key>\r <false/>\r</dict>\r</plist>\r\n"));
}

TEST_F(PreferencesFileTest, APresetNameCannotChooseTheExecutable)
{
    // The script exists, so a missing file cannot be the reason it is not selected. Written
    // unescaped, the preset name would end its own key and add an entry 0 with this path.
    const QString planted = makeScript("planted", "");
    defaults.CurrentEncodePresetName = "x</key><key>FFmpegBinaryName0 x</key><key>FFmpegBinaryPath0 " + planted;

    SavePreferences(preferences, defaults);
    restart();

    EXPECT_NE(preferences.SelectedFFmpegBinary, planted);
}

TEST_F(PreferencesFileTest, AFirstStartFindsFFmpegAndWritesNothing)
{
    restart();
    EXPECT_EQ(preferences.SelectedFFmpegBinary, findProgram("ffmpeg"));
    EXPECT_EQ(preferences.OutputFolder, moviesFolder());
    EXPECT_FALSE(QFileInfo::exists(preferencesPath()));

    // An FFmpeg in the application folder goes before the one from findProgram() and becomes the
    // only entry. An empty file is enough.
    const QString own = applicationFolder() + "/FFmpeg";
    ASSERT_TRUE(writeFileSafely(own, ""));
    restart();
    EXPECT_EQ(preferences.FFmpegVersionList, (std::vector<FFmpegEntry>{{"FFmpeg", own, true}}));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, own);
}

TEST_F(PreferencesFileTest, DamagedEntriesAreSkippedAndTheRestIsRead)
{
    // A start without a file gives the fallback values. Two things differ after the damaged one:
    // prefkeepdate, matched regardless of case, and the preview position, whose stored top of 0
    // comes back as 50.
    restart();
    Preferences expected = preferences;
    expected.PrefKeepDate = true;
    expected.previewWindowPosition = QPoint(-5, 50);

    // The count is the largest 32-bit int, far more than the entries present. Path 0 has no name
    // beside it and adds nothing to the list.
    restartWith({"Window_Height 100", "Window_Width wide", "Window_Pos_Top -3", "Preview_Pos_Top 0",
                 "Preview_Pos_Left -5", "currentEncodeContainer AVI", "currentEncodepresetName ",
                 "currentEncodeLoadMethode 0", "FFmpegBinaryCount 2147483647 ", "FFmpegBinaryPath0 /bin/sh",
                 "PrefMaxBatchThreads -1", "PrefCoreSelecting 99999", "PrefAfterFinished 5", "AutoCheckUpdate",
                 "outputPath /unplugged/drive", "prefkeepdate 1"});

    EXPECT_TRUE(preferences == expected);
    EXPECT_EQ(defaults, NewJobDefaults());
    EXPECT_TRUE(QFileInfo::exists(preferencesPath()));
    // The start says which values it passed by, as the save at the end replaces them.
    const auto untakenText = [] { return untakenPreferences().value_or(UserMessage{}).text.toStdString(); };
    // The order is not that of the file: Window_Width is second there and last here. Window_Height
    // 100 and the missing output folder are passed by without a mention.
    EXPECT_EQ(untakenText(), "The preferences file holds values that Tovicut does not take: PrefMaxBatchThreads "
                             "\"-1\", PrefCoreSelecting \"99999\", PrefAfterFinished \"5\", AutoCheckUpdate \"\", "
                             "Window_Width \"wide\".");

    // A number is read whole or not at all: its leading digits are no setting.
    expected.previewWindowPosition.reset();
    // A lenient conversion would take 1 from 1,5 and 3 from 3abc, and 99999999999 does not fit a
    // 32-bit int. The valid prefkeepdate shows that reading goes on past the refused entries.
    for (const char* typed : {"1,5", "3abc", "1e3", "2.5", "abc2", "99999999999"}) {
        restartWith({QString("PrefMaxBatchThreads ") + typed, QString("PrefCoreSelecting ") + typed,
                     QString("Window_Pos_Top ") + typed, QString("Preview_Pos_Left ") + typed, "prefkeepdate 1"});
        EXPECT_TRUE(preferences == expected) << typed;
        for (const char* key : {"PrefMaxBatchThreads", "PrefCoreSelecting", "Window_Pos_Top", "Preview_Pos_Left"})
            EXPECT_THAT(untakenText(), testing::HasSubstr(QString("%1 \"%2\"").arg(key, typed).toStdString()));
    }
    // Blanks around a number do no harm, not even a no-break space. The refusals of the earlier
    // rounds are gone, as each load starts its list anew.
    restartWith({"PrefMaxBatchThreads \u00a03 ", "prefkeepdate 1"});
    expected.PrefMaxBatchThreads = 3;
    EXPECT_TRUE(preferences == expected);
    EXPECT_EQ(untakenPreferences(), std::nullopt);
}

TEST_F(PreferencesFileTest, OnlyAnExistingFolderStaysTheOutputFolder)
{
    const QString kept = scratchPath("kept");
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString removed = scratchPath("removed");
    const QString file = makeFile("file");

    // After the existing folder come a path never created, a plain file, a relative path and an
    // empty value, which all fall back to the movies folder.
    for (const QString& stored : {kept, removed, file, QString("kept"), QString()}) {
        restartWith({"outputPath " + stored});
        EXPECT_EQ(preferences.OutputFolder, stored == kept ? kept : moviesFolder()) << stored;
    }
}

TEST_F(PreferencesFileTest, TheCheckedExecutableIsUsedWhenItExists)
{
    const QString present = makeFile("present");
    const QString gone = scratchPath("gone");
    const auto restartWithSecond = [&](const QString& path, const QString& isDefault) {
        restartWith({"FFmpegBinaryCount 2 ", "FFmpegBinaryName0 A", "FFmpegBinaryPath0 " + present,
                     "FFmpegBinaryName1 B", "FFmpegBinaryPath1 " + path, "FFmpegBinaryDefault1 " + isDefault});
    };

    restartWithSecond(gone, "0");
    EXPECT_EQ(preferences.SelectedFFmpegBinary, present);

    // A checked entry whose file is missing selects nothing; it does not fall back to A, although
    // A exists.
    restartWithSecond(gone, "1");
    EXPECT_EQ(preferences.FFmpegVersionList, (std::vector<FFmpegEntry>{{"A", present, false}, {"B", gone, true}}));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, "");

    // Its drive is not plugged in: it stays the checked one, unused, through a quit and the next start.
    restartWithSecond("/unplugged/ffmpeg", "1");
    // SelectedFFmpegBinary is empty here, so the mark has to be saved from the list. Derived from
    // the selected path it would be lost, and the next start would pick A.
    SavePreferences(preferences, defaults);
    restart();
    EXPECT_EQ(preferences.FFmpegVersionList,
              (std::vector<FFmpegEntry>{{"A", present, false}, {"B", "/unplugged/ffmpeg", true}}));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, "");
}

TEST_F(PreferencesFileTest, AFileThatIsNoFileOfOursIsNeverReplacedAndTheStartSaysSo)
{
    EXPECT_EQ(preferencesFileProblem(), std::nullopt);
    // A pipe behind a link, as a device would be: neither is a file to write settings into.
    const QString pipe = scratchPath("pipe");
    // Opening one end of a pipe normally blocks until the other is opened, so loading and saving
    // must check the file's type first or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(preferencesFolder()));
    ASSERT_TRUE(QFile::link(pipe, preferencesPath()));

    restart();
    SavePreferences(preferences, defaults);
    // A save that renames a new file into place would replace the link and leave the pipe as it
    // was, so both are checked.
    EXPECT_TRUE(QFileInfo(preferencesPath()).isSymLink());
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    const std::optional<UserMessage> problem = preferencesFileProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text, "Tovicut cannot save its preferences: " + preferencesPath() + " is not a file.");
}

/// The superuser reads any file: for as long as this lives, the thread may read only what the file's mode lets it.
class ModesHold {
public:
    ModesHold()
    {
        if (::syscall(SYS_capget, &m_header, m_kept) != 0)
            return;
        // Both capability numbers are below 32, so their bits lie in the first struct. The
        // permitted set keeps them, which lets the destructor make them effective again.
        __user_cap_data_struct held[2] = {m_kept[0], m_kept[1]};
        held[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        m_isChanged = ::syscall(SYS_capset, &m_header, held) == 0;
    }
    ~ModesHold()
    {
        if (m_isChanged)
            ::syscall(SYS_capset, &m_header, m_kept);
    }
    ModesHold(const ModesHold&) = delete;
    ModesHold& operator=(const ModesHold&) = delete;

private:
    // Version 3 spreads 64 capability bits over two structs, hence the arrays of two. A pid of 0
    // means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_kept[2] = {};
    bool m_isChanged = false;
};

// The window would show defaults, and the quit would save them over what the user chose.
TEST_F(PreferencesFileTest, AFileThatCannotBeReadIsLeftAsItIsAndTheStartSaysSo)
{
    restartWith({"PrefAfterFinished 2"});
    ASSERT_EQ(preferences.PrefAfterFinished, AfterFinished::Quit);
    const QByteArray stored = contentOf(preferencesPath());
    ASSERT_EQ(::chmod(QFile::encodeName(preferencesPath()).constData(), 0), 0);
    {
        const ModesHold modes;
        // Where the read succeeds in spite of mode 0, there is nothing to test. The mode is put
        // back first, as the skip leaves the test at once.
        if (readSmallFile(preferencesPath())) {
            ASSERT_EQ(::chmod(QFile::encodeName(preferencesPath()).constData(), 0600), 0);
            GTEST_SKIP() << "This process reads any file, whatever its mode.";
        }
        restart();
        EXPECT_EQ(preferences.PrefAfterFinished, Preferences().PrefAfterFinished);
        const std::optional<UserMessage> problem = preferencesFileProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->text, "Tovicut cannot read its preferences: " + preferencesPath() + " cannot be opened.");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(preferencesPath()).constData(), 0600), 0);
    EXPECT_EQ(contentOf(preferencesPath()), stored);
    // No restart lies between, so the answer follows the file as it is now, not the last load.
    EXPECT_EQ(preferencesFileProblem(), std::nullopt);
}

TEST(MainWindowSize, ShrinksOnlyWhereItWouldFillTheScreen)
{
    // 1389 by 849 leaves 51 pixels free each way and is kept. 1500 is wider than the screen, so
    // both sides shrink: 1440 - 100 and 900 - 180.
    EXPECT_EQ(mainWindowSizeOnScreen({1389, 849}, {1440, 900}), QSize(1389, 849));
    EXPECT_EQ(mainWindowSizeOnScreen({1500, 850}, {1440, 900}), QSize(1340, 720));
}

} // namespace
} // namespace tovicut
