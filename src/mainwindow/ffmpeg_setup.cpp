/*
 * Leads a dropped executable through a test and up to two questions until it is the one in use.
 * The user picks between copying it and using it where it lies, and a copy asks again if its name
 * is taken. Both ways end in `use`, which registers the path and shows the information sheet. A
 * failed test, a declined question or a failed copy stops before that, with the preferences
 * untouched.
 */
#include "mainwindow/ffmpeg_setup.h"

#include "base/translations.h"
#include "controls/messages.h"
#include "mainwindow/main_window.h"
#include "media/ffmpeg_in_use.h"
#include "media/ffmpeg_installation.h"
#include "platform/files.h"
#include "platform/special_folders.h"
#include "tools/ffmpeg_info_sheet.h"

#include <QFileInfo>

namespace tovicut {

FFmpegSetup::FFmpegSetup(MainWindow& window, const Workspace& workspace)
    : m_window(window),
      m_workspace(workspace),
      m_missing([this] { return new NoFFmpegWindow(m_workspace.desktop, &m_window); })
{
}

void FFmpegSetup::showInformation()
{
    if (m_workspace.preferences.SelectedFFmpegBinary.isEmpty()) {
        showMissing();
        return;
    }
    m_workspace.ffmpeg.check(this, [this](const QString& text) {
        // A second click may have come before the answer to the first.
        if (m_sheet)
            m_sheet->close();
        // `m_sheet` is a `QPointer` and turns null when the sheet is deleted, so the test above
        // cannot meet a dangling pointer.
        m_sheet = new FFmpegInfoSheet(text, &m_window);
        m_sheet->show();
    });
}

void FFmpegSetup::InstallDroppedFFmpeg(const QString& executable)
{
    IsFFmpegBinary(executable, this, [this, executable](bool isFFmpeg) {
        if (isFFmpeg)
            askHowToInstall(executable);
        else
            m_window.tell({"This is not a valid FFmpeg binary!"});
    });
}

void FFmpegSetup::askHowToInstall(const QString& executable)
{
    const QString copyIt = Translations::Warning_Copy_FFmpeg;
    const QString useIt = "Use";
    const UserMessage message{Translations::Warning_FFmpegDropped,
                              Translations::Warning_InfoTextDropped.text().arg(applicationFolder())};
    // Answers are told apart by the button's text, so the strings compared must be the ones
    // offered.
    ask(&m_window, {message, {copyIt, useIt}}, [=, this](const QString& answer) {
        if (answer == copyIt)
            copyUnlessKept(executable);
        else if (answer == useIt)
            use(executable);
    });
}

void FFmpegSetup::copyUnlessKept(const QString& executable)
{
    if (!isNameOnDisk(installedPathOf(executable))) {
        copy(executable);
        return;
    }
    const QString overwrite = "Overwrite";
    const UserMessage message{QFileInfo(executable).fileName() + " already exists", "Do you want to overwrite?"};
    ask(&m_window, {message, {overwrite}}, [=, this](const QString& answer) {
        if (answer == overwrite)
            copy(executable);
    });
}

void FFmpegSetup::copy(const QString& executable)
{
    // After a copy the path of the installed file is registered, not that of the dropped one.
    if (const std::optional<UserMessage> failure = copyFFmpeg(executable))
        m_window.tell(*failure);
    else
        use(installedPathOf(executable));
}

void FFmpegSetup::use(const QString& executable)
{
    // Comes first, since receivers of `installed` expect the executable in the preferences, and
    // `showInformation` would bring back the window about a missing ffmpeg if none were selected.
    registerFFmpeg(m_workspace.preferences, executable);
    emit installed();
    m_missing.close();
    m_window.ChangeMainPanel();
    showInformation();
}

} // namespace tovicut
