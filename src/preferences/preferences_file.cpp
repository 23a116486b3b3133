/*
 * Turns the preferences and the defaults for new jobs into keyed entries of one text file, and
 * back. Loading parses the file into KeyLines, from which each reader takes its own keys and
 * checks them before they reach a field. The table from choices() drives the check boxes and menus
 * in loading, in saving and in the report of untaken values, so an option added there takes part
 * in all three. That report repeats the checks of loading on scratch objects, so the two have to
 * change together. The objects passed to LoadPreferences should already hold their defaults, as a
 * reader that finds nothing usable mostly leaves them alone.
 */
#include "preferences/preferences_file.h"

#include "base/key_lines.h"
#include "base/numbers.h"
#include "base/typed_values.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <climits>
#include <variant>

namespace tovicut {
namespace {

using P = Preferences;

/// A check box, or a menu with the index of its last row.
struct Choice {
    const char* key;
    // A pointer to a member, so one table serves for reading into and writing from whichever
    // Preferences object is at hand. The type kept by the variant selects the readField that
    // checks the value.
    std::variant<bool P::*, int P::*, NotifyWhen P::*, PreviewPlayer P::*, AfterFinished P::*> field;
    // The highest index accepted, itself included; a bool field ignores it.
    int lastRow = 0;
};

// Each last index has to follow the rows of its menu: eight rows of batch threads give 7. The core
// menu has two fixed rows and one for each thread, so 8 threads give 9. A file brought from a
// machine with more threads may hold 15 there, which is then refused and leaves the default.
std::vector<Choice> choices()
{
    return {
        {"PrefEditCommandLine", &P::PrefEditCommandLine},
        {"PrefMaxBatchThreads", &P::PrefMaxBatchThreads, 7},
        {"PrefCoreSelecting", &P::PrefCoreSelecting, QThread::idealThreadCount() + 1},
        {"PrefNotifications", &P::PrefNotifications, static_cast<int>(NotifyWhen::FinishedCanceledOrFailed)},
        {"PrefPreviewPlayer", &P::PrefPreviewPlayer, static_cast<int>(PreviewPlayer::Vlc)},
        {"PrefScaleWindow", &P::PrefScaleWindow},
        {"PrefShowDockIconProgress", &P::PrefShowDockIconProgress},
        {"PrefSCloseSettingsWindowWhenConverting", &P::PrefSCloseSettingsWindowWhenConverting},
        {"PrefStartEncodingAfterAddingFiles", &P::PrefStartEncodingAfterAddingFiles},
        {"PrefOutputFolderSameAsSource", &P::PrefOutputFolderSameAsSource},
        {"PrefOverwriteFiles", &P::PrefOverwriteFiles},
        {"PrefDeleteTargetFile", &P::PrefDeleteTargetFile},
        {"PrefDeleteTargetFileafterError", &P::PrefDeleteTargetFileafterError},
        {"PrefKeepDate", &P::PrefKeepDate},
        {"PrefAddToiTunes", &P::PrefAddToiTunes},
        {"PrefAfterFinished", &P::PrefAfterFinished, static_cast<int>(AfterFinished::Sleep)},
        {"PrefYosmiteTopMenu", &P::PrefYosmiteTopMenu},
        {"AutoCheckUpdate", &P::AutoCheckUpdate},
    };
}

// In the file this one stands apart from the others, behind the output folder.
constexpr Choice playNotification{"PlayNotification", &P::PrefPlayNotification};

namespace Key {
// These strings are the file format: with a changed spelling, the value saved under the old one is
// no longer found. Some are only parts, joined to full keys such as "Settings_Pos_Top" or
// "FFmpegBinaryName0".
constexpr char height[] = "Window_Height";
constexpr char width[] = "Window_Width";
constexpr char maximized[] = "Window_Maximized";
constexpr char container[] = "currentEncodeContainer";
constexpr char preset[] = "currentEncodepreset";
constexpr char presetName[] = "currentEncodepresetName";
constexpr char loadMethod[] = "currentEncodeLoadMethode";
constexpr char ffmpegCount[] = "FFmpegBinaryCount";
constexpr char outputFolder[] = "outputPath";

// Behind the name of a window
constexpr char top[] = "_Pos_Top";
constexpr char left[] = "_Pos_Left";

// Before the index of an executable
constexpr char ffmpegName[] = "FFmpegBinaryName";
constexpr char ffmpegPath[] = "FFmpegBinaryPath";
constexpr char ffmpegIsDefault[] = "FFmpegBinaryDefault";
} // namespace Key

QString entry(const QString& key, const QString& value)
{
    return keyLine(key, value) + "\r <false/>\r";
}

QString entry(const QString& key, int value)
{
    return entry(key, QString::number(value));
}

QString entry(const Choice& choice, const Preferences& preferences)
{
    // Check boxes, numbers and enumerators are all written as integers: false becomes 0, and the
    // third row of a menu 2.
    return entry(choice.key,
                 std::visit([&](auto field) { return static_cast<int>(preferences.*field); }, choice.field));
}

QString positionEntries(const QString& window, const std::optional<QPoint>& position)
{
    // Without a position no entry is written, so that the next load finds none and does not
    // mistake a made-up 0 for a place on the screen.
    return position ? entry(window + Key::top, position->y()) + entry(window + Key::left, position->x()) : QString();
}

QString ffmpegEntries(const std::vector<FFmpegEntry>& list)
{
    // The count comes first, then three entries for each row with its index at the end of the key.
    // Two executables give a count of 2 and the keys from FFmpegBinaryName0 to
    // FFmpegBinaryDefault1.
    QString text = entry(Key::ffmpegCount, QString::number(list.size()) + ' ');
    for (std::size_t row = 0; row < list.size(); ++row) {
        const QString index = QString::number(row);
        text += entry(Key::ffmpegName + index, list[row].name);
        text += entry(Key::ffmpegPath + index, list[row].path);
        text += entry(Key::ffmpegIsDefault + index, list[row].isDefault ? 1 : 0);
    }
    return text;
}

/// A whole number, as the program writes it: a text that is none, such as "1,5" or "3abc", is no number at all, and the
/// setting keeps its default where its leading digits once decided it.
std::optional<int> wholeNumberOf(const QString& text)
{
    const std::optional<qint64> number = typedWholeNumber(text);
    // The number is parsed with 64 bits so that the range is checked on its true value: 3000000000
    // is refused here instead of turning into a negative int by the cast. A blank text is no
    // number, whatever typedWholeNumber makes of it.
    if (!number || text.trimmed().isEmpty() || *number < INT_MIN || *number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<int> numberIn(const KeyLines& lines, const QString& key)
{
    // A missing key and an unusable value look alike to the caller; untakenEntries tells them
    // apart by asking for the raw value as well.
    const std::optional<QString> value = lines.value(key);
    return value ? wholeNumberOf(*value) : std::nullopt;
}

/// False where the value is none that the setting takes, which then keeps what it holds.
bool readField(bool& checked, const QString& value, int /*lastRow*/)
{
    // A bool field comes here and not to the template below, as a plain function wins over an
    // equally good template. Just "0" and "1" are taken, so "true" or "2" changes nothing.
    if (value != "0" && value != "1")
        return false;
    checked = value == "1";
    return true;
}

template <typename Row>
bool readField(Row& chosen, const QString& value, int lastRow)
{
    // The range is checked before the cast, so no enumerator beyond the last row can arise. With a
    // last row of 7, "7" is taken, while "8" and "-1" leave the field as it is.
    const std::optional<int> row = wholeNumberOf(value);
    if (!row || *row < 0 || *row > lastRow)
        return false;
    chosen = static_cast<Row>(*row);
    return true;
}

void readChoice(const KeyLines& lines, const Choice& choice, Preferences& preferences)
{
    // The result of readField is dropped: a refused value is passed over silently here, and
    // untakenEntries is what names it.
    if (const std::optional<QString> value = lines.value(choice.key))
        std::visit([&](auto field) { readField(preferences.*field, *value, choice.lastRow); }, choice.field);
}

void readMainWindow(const KeyLines& lines, Preferences& preferences)
{
    constexpr QSize tooSmall(200, 100);
    // The limits themselves are still too small, and each dimension is judged alone: a stored
    // height of 90 with a width of 800 changes the width only.
    if (const int height = numberIn(lines, Key::height).value_or(0); height > tooSmall.height())
        preferences.mainWindowSize.setHeight(height);
    if (const int width = numberIn(lines, Key::width).value_or(0); width > tooSmall.width())
        preferences.mainWindowSize.setWidth(width);

    const QString window = "Window";
    const int top = numberIn(lines, window + Key::top).value_or(0);
    const int left = numberIn(lines, window + Key::left).value_or(0);
    // One coordinate above zero is enough, and the other is raised to 0 at least: a top of -20
    // with a left of 300 gives the point (300, 0). If neither is above zero, the position stays as
    // it was.
    if (top > 0 || left > 0)
        preferences.mainWindowPosition = QPoint(std::max(left, 0), std::max(top, 0));
    // Unlike the size, this does not keep its earlier value: a missing entry, or one other than
    // "1", means not maximized.
    preferences.mainWindowMaximized = lines.value(Key::maximized) == "1";
}

void readPosition(const KeyLines& lines, const QString& window, std::optional<QPoint>& position)
{
    constexpr int reachableTop = 50; // For a title bar that would lie above the screen
    const std::optional<int> top = numberIn(lines, window + Key::top);
    const std::optional<int> left = numberIn(lines, window + Key::left);
    // Either coordinate will do here, whatever its sign: a left of -30 without a top gives (-30,
    // 50). An empty optional compares as less than 0, so `top` is dereferenced only when it holds
    // a number.
    if (top || left)
        position = QPoint(left.value_or(0), top > 0 ? *top : reachableTop);
}

void readDefaults(const KeyLines& lines, NewJobDefaults& defaults)
{
    // The three texts count only together. A missing entry keeps the text already there, but one
    // that ends up empty makes the set incomplete, and then all of it, the load method too, goes
    // back to a newly made NewJobDefaults. Otherwise a preset from the file could be paired with a
    // container it was not saved with.
    bool complete = true;
    const auto readText = [&](const char* key, QString& text) {
        text = lines.value(key).value_or(text);
        complete = complete && !text.isEmpty();
    };
    readText(Key::container, defaults.CurrentEncodeContainer);
    readText(Key::preset, defaults.CurrentEncodePreset);
    readText(Key::presetName, defaults.CurrentEncodePresetName);
    if (const std::optional<QString> method = lines.value(Key::loadMethod))
        readField(defaults.CurrentEncodeLoadMethod, *method, static_cast<int>(PresetLoadMethod::BuiltIn));
    if (!complete)
        defaults = {};
}

std::vector<FFmpegEntry> storedFFmpegs(const KeyLines& lines)
{
    constexpr int mostEntries = 1000;
    // The count comes from the file and bounds the loop below, so 1000000000 is cut to 1000. A
    // negative count skips the loop, and the list stays empty.
    const int count = std::min(numberIn(lines, Key::ffmpegCount).value_or(0), mostEntries);

    // Up to the count itself, so that the first entry survives the loss of the count.
    std::vector<FFmpegEntry> list;
    for (int row = 0; row <= count; ++row) {
        const QString index = QString::number(row);
        // An index without a name is skipped, as is usual for the one equal to the count, which
        // ffmpegEntries does not write.
        const std::optional<QString> name = lines.value(Key::ffmpegName + index);
        const QString path = lines.value(Key::ffmpegPath + index).value_or(QString());
        const bool isDefault = lines.value(Key::ffmpegIsDefault + index) == "1";
        // One on a drive that is not plugged in stays listed, and in use again once the drive is back.
        if (name && path.startsWith('/'))
            list.push_back({*name, path, isDefault});
    }
    return list;
}

std::vector<FFmpegEntry> installedFFmpegs()
{
    const QString own = applicationFolder() + "/FFmpeg";
    // The copy in the application's folder goes before the one on the search path; a folder of
    // that name does not count.
    const QString path = QFileInfo(own).isFile() ? own : findProgram("ffmpeg");
    if (path.isEmpty())
        return {};
    return {{QFileInfo(path).fileName(), path}};
}

void readFFmpegs(const KeyLines& lines, Preferences& preferences)
{
    std::vector<FFmpegEntry>& list = preferences.FFmpegVersionList;
    // The stored list replaces the current one, and a search is made only when no stored entry
    // qualifies.
    list = storedFFmpegs(lines);
    if (list.empty())
        list = installedFFmpegs();
    // A list that is not empty leaves here with an entry marked as default, the first if the file
    // marks none.
    if (!list.empty() && std::ranges::none_of(list, &FFmpegEntry::isDefault))
        list.front().isDefault = true;

    for (const FFmpegEntry& ffmpeg : list) {
        // A default whose file is absent keeps its mark, but SelectedFFmpegBinary then keeps its
        // earlier value. If several are marked, the last one that exists is selected.
        if (ffmpeg.isDefault && QFileInfo(ffmpeg.path).isFile())
            preferences.SelectedFFmpegBinary = ffmpeg.path;
    }
}

void readOutputFolder(const KeyLines& lines, QString& folder)
{
    // Outputs would go into a folder that the user has since removed or renamed, and be created there unasked.
    folder = lines.value(Key::outputFolder).value_or(folder);
    // The folder the caller passed in has to pass this test too when the file names none, so an
    // empty one also becomes the movies folder.
    if (!folder.startsWith('/') || !QFileInfo(folder).isDir())
        folder = moviesFolder();
}

/// The entries whose values the reading above passes by, as "KEY "VALUE"".
QStringList untakenEntries(const KeyLines& lines)
{
    QStringList untaken;
    // The key must be in the file, as its value is dereferenced; the callers below check that
    // first. A long value is cut to 40 characters to keep the message readable.
    const auto note = [&](const QString& key) { untaken << QString("%1 \"%2\"").arg(key, lines.value(key)->left(40)); };
    // readField stores what it accepts, so the test needs an object to write to, and the
    // preferences in use stay untouched.
    Preferences scratch;
    std::vector<Choice> all = choices();
    all.push_back(playNotification);
    for (const Choice& choice : all) {
        const std::optional<QString> value = lines.value(choice.key);
        if (value
            && !std::visit([&](auto field) { return readField(scratch.*field, *value, choice.lastRow); }, choice.field))
            note(choice.key);
    }
    NewJobDefaults defaults;
    if (const std::optional<QString> method = lines.value(Key::loadMethod);
        method && !readField(defaults.CurrentEncodeLoadMethod, *method, static_cast<int>(PresetLoadMethod::BuiltIn)))
        note(Key::loadMethod);
    // Nine keys in the end: these three, and a top and a left for each of three windows. A key
    // that is absent is not reported.
    QStringList numbers{Key::height, Key::width, Key::ffmpegCount};
    for (const char* window : {"Window", "Settings", "Preview"})
        numbers << window + QString(Key::top) << window + QString(Key::left);
    for (const QString& key : numbers) {
        if (lines.value(key) && !numberIn(lines, key))
            note(key);
    }
    if (const std::optional<QString> maximized = lines.value(Key::maximized);
        maximized && *maximized != "0" && *maximized != "1")
        note(Key::maximized);
    return untaken;
}

} // namespace

QString preferencesPath()
{
    return preferencesFolder() + "/com.zembrel.tovicut5.plist";
}

void LoadPreferences(Preferences& preferences, NewJobDefaults& defaults)
{
    // A file that is missing or cannot be read counts as an empty text. The readers run all the
    // same, so an ffmpeg is still looked for and the output folder still checked.
    const KeyLines lines(QString::fromUtf8(readSmallFile(preferencesPath()).value_or(QByteArray())));
    readMainWindow(lines, preferences);
    readPosition(lines, "Settings", preferences.settingsWindowPosition);
    readPosition(lines, "Preview", preferences.previewWindowPosition);
    readDefaults(lines, defaults);
    readFFmpegs(lines, preferences);
    for (const Choice& choice : choices())
        readChoice(lines, choice, preferences);
    readOutputFolder(lines, preferences.OutputFolder);
    readChoice(lines, playNotification, preferences);
}

void SavePreferences(const Preferences& preferences, const NewJobDefaults& defaults)
{
    // The whole text is put together in memory first and handed over in one piece, so that no
    // half-built file is written entry by entry.
    QString text = keyLinesOpening + QString("\r");
    text += entry(Key::height, preferences.mainWindowSize.height());
    text += entry(Key::width, preferences.mainWindowSize.width());
    text += positionEntries("Window", preferences.mainWindowPosition);
    text += entry(Key::maximized, preferences.mainWindowMaximized ? 1 : 0);
    text += positionEntries("Settings", preferences.settingsWindowPosition);
    text += positionEntries("Preview", preferences.previewWindowPosition);
    text += entry(Key::container, defaults.CurrentEncodeContainer);
    text += entry(Key::preset, defaults.CurrentEncodePreset);
    text += entry(Key::presetName, defaults.CurrentEncodePresetName);
    text += entry(Key::loadMethod, static_cast<int>(defaults.CurrentEncodeLoadMethod));
    text += ffmpegEntries(preferences.FFmpegVersionList);
    for (const Choice& choice : choices())
        text += entry(choice, preferences);
    // Without this entry the next load falls back on the folder its caller passed in, or on the
    // movies folder.
    if (!preferences.OutputFolder.isEmpty())
        text += entry(Key::outputFolder, preferences.OutputFolder);
    text += entry(playNotification, preferences);
    text += keyLinesClosing;

    [[maybe_unused]] const bool written = writeFileSafely(preferencesPath(), text.toUtf8());
}

std::optional<UserMessage> preferencesFileProblem()
{
    if (!isReplaceable(preferencesPath()))
        return UserMessage{QString("Tovicut cannot save its preferences: %1 is not a file.").arg(preferencesPath()),
                           "What is changed in them now is not kept."};
    // Existence is asked first, so that a file that is not there yet is not reported as
    // unreadable.
    if (QFileInfo::exists(preferencesPath()) && !readSmallFile(preferencesPath()))
        return UserMessage{QString("Tovicut cannot read its preferences: %1 cannot be opened.").arg(preferencesPath()),
                           "The window shows the defaults, and the file is left as it is: what is changed now is not "
                           "kept."};
    return std::nullopt;
}

std::optional<UserMessage> untakenPreferences()
{
    // Reads the file again, apart from LoadPreferences, so it has to run before SavePreferences
    // replaces the refused values. A file that cannot be read gives no message here;
    // preferencesFileProblem reports it.
    const std::optional<QByteArray> bytes = readSmallFile(preferencesPath());
    const QStringList untaken = bytes ? untakenEntries(KeyLines(QString::fromUtf8(*bytes))) : QStringList();
    if (untaken.isEmpty())
        return std::nullopt;
    return UserMessage{
        QString("The preferences file holds values that Tovicut does not take: %1.").arg(untaken.join(", ")),
        "Each of these settings has its default now, which is saved in its place when Tovicut quits. "
        "Set them again in the Preferences window."};
}

QSize mainWindowSizeOnScreen(QSize stored, QSize screen)
{
    constexpr int leastMargin = 50;
    // Width and height are judged apart. On a screen of 1280 by 800 a stored 1500 by 700 gives
    // 1180 by 700: the width is not below 1230 and becomes 1280 - 100, while the height is below
    // 750 and stays.
    const QSize fallback = screen - QSize(100, 180);
    return {stored.width() < screen.width() - leastMargin ? stored.width() : fallback.width(),
            stored.height() < screen.height() - leastMargin ? stored.height() : fallback.height()};
}

} // namespace tovicut
