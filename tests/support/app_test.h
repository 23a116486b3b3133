/*
 * Runs the program inside the test process, with a recording desktop in place of the real one, and
 * drives it through Qt events. The constructor sets the preferences, `SetUp` then starts the
 * program and waits for its window, and the helpers drop files, click, and answer menus and
 * messages. Since imports, conversions and windows finish in their own time, helpers that depend
 * on them poll with `waitUntil` instead of looking once. The references at the end reach into
 * `app`, so tests see the same batch and preferences as the program.
 */
#pragma once

#include "app/tovicut.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/settings_column.h"
#include "mainwindow/status_line.h"
#include "media/ffmpeg_installation.h"
#include "platform/name_bytes.h"
#include "support/clips.h"
#include "support/message_boxes.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/testing.h"

#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace tovicut {

/// The whole program in this process, to be driven as a user would.
class AppTest : public testing::Test {
protected:
    // Runs before `SetUp`, so these preferences are in place when the program starts. A derived
    // fixture can change them in its own constructor, too.
    AppTest()
    {
        registerFFmpeg(preferences, testFFmpeg());
        // The "x" only stands for a file name: `path()` drops it and leaves the folder "out",
        // without a slash at its end.
        preferences.OutputFolder = QFileInfo(scratchPath("out/x")).path();
        preferences.AutoCheckUpdate = false;
        preferences.mainWindowSize = {1200, 720};
        window.resize(preferences.mainWindowSize);
    }

    void SetUp() override
    {
        app.start();
        window.activateWindow();
        // Activation comes through the event loop. A fatal failure here keeps the test's body from
        // running.
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    }

    /// `point` is in the window.
    void drop(const QStringList& paths, const QPoint& point = {5, 5})
    {
        QList<QUrl> addresses;
        for (const QString& path : paths)
            addresses << addressOfPath(path);
        QMimeData data;
        data.setUrls(addresses);
        // Both events go straight to the window, whatever widget lies under `point`.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        QDropEvent release(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &release);
    }

    /// Drops media files and waits for their rows.
    void addFiles(const QStringList& paths)
    {
        // Counted before the drop, which may already add rows. With 2 jobs and 3 paths it waits
        // for 5, so a path that gives no row makes the wait fail. The assertion leaves only this
        // helper, not the test that called it.
        const qsizetype expected = batch.size() + paths.size();
        drop(paths);
        ASSERT_TRUE(waitUntil([&] { return batch.size() == expected && !status().startsWith("Importing"); }));
    }

    /// Adds "clip1.mov", "clip2.mov" and so on.
    void addClips(int count)
    {
        // Only the first clip is encoded, the others are copies of it. A count below 1 still adds
        // one clip.
        QStringList paths{makeClip("clip1.mov")};
        for (int number = 2; number <= count; ++number) {
            paths << scratchPath(QString("clip%1.mov").arg(number));
            QFile::copy(paths.first(), paths.last());
        }
        addFiles(paths);
    }

    /// From now on a conversion does not begin its work before `releaseConversions`, and can be stopped meanwhile.
    void holdConversions()
    {
        // Looks for the file "released" in the home folder, and between looks reads a byte of its
        // input for at most 0.05 s: a "q" ends it with exit code 255.
        const QString wait = "while [ ! -e \"$HOME/released\" ]; do\n"
                             "  [ \"$(timeout 0.05 head -c1)\" = q ] && exit 255; sleep 0.02\ndone";
        // Only a call with an argument that begins with "/proc/" and leads to an "fd" entry waits;
        // others run at once. `exec` puts ffmpeg in the shell's place, so it keeps the same
        // process and input.
        const QString script = QString("case \"$*\" in *\" /proc/\"*\"/fd/\"*)\n%1;;\nesac\nexec '%2' \"$@\"\n");
        registerFFmpeg(preferences, makeScript("held/ffmpeg", script.arg(wait, testFFmpeg()).toUtf8()));
    }
    // The file stays, so later conversions of the same test do not wait either.
    void releaseConversions() { makeFile("released"); }

    /// The middle of a part of a row, in the list's viewport.
    QPoint pointOf(int row, RowPart part = RowPart::Body)
    {
        const QModelIndex index = list.model()->index(row, 0);
        // Scrolled first, because `visualRect` depends on the scroll position. The areas are
        // measured from the row's own corner, which is added at the end.
        list.scrollTo(index);
        const JobRowGeometry geometry(list.viewport()->width(), progressBoxShown);
        const QRect area = part == RowPart::PresetBox       ? geometry.presetBox
                           : part == RowPart::StateButton   ? geometry.stateButton
                           : part == RowPart::SummaryButton ? geometry.summaryButton
                                                            : QRect(0, 0, 200, jobRowHeight);
        return area.center() + list.visualRect(index).topLeft();
    }

    void clickRow(int row, RowPart part = RowPart::Body, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, pointOf(row, part));
    }
    void click(ToolbarItem item) { QTest::mouseClick(window.toolbar().button(item), Qt::LeftButton); }
    void click(JobButton button) { QTest::mouseClick(window.settingsColumn().button(button), Qt::LeftButton); }

    /// Chooses an item of the menu bar by its object name.
    void chooseMenuItem(const QString& name) { window.findChild<QAction*>(name)->trigger(); }

    /// Chooses an item of the menu that a right click on a widget opens.
    [[nodiscard]] bool chooseFromContextMenu(QWidget* widget, const QString& caption)
    {
        // The widget must open its menu without blocking, as `popup()` does: `exec()` would not
        // return here until the menu was closed. Without a menu the loop has no items and the
        // answer is false.
        QContextMenuEvent request(QContextMenuEvent::Mouse, {5, 5}, widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* item : menu ? menu->actions() : QList<QAction*>()) {
            if (item->text() == caption) {
                // Closed before the item is triggered, so that a dialog it opens does not come up
                // under an open menu.
                menu->close();
                item->trigger();
                return true;
            }
        }
        return false;
    }

    /// Waits for a message box with this text, and clicks one of its buttons.
    [[nodiscard]] bool answer(const QString& text, const QString& button = "OK")
    {
        // The text must match as a whole. If it does not come in time, nothing is clicked.
        return waitUntil([&] { return shownMessage() == text; }) && clickButton(shownMessageBox(), button);
    }

    template <typename Window>
    QList<Window*> shown() const
    {
        // Searches all descendants of the main window; a window without a parent is not found.
        QList<Window*> windows = window.findChildren<Window*>();
        windows.removeIf([](const Window* candidate) { return !candidate->isVisible(); });
        return windows;
    }

    /// Null when no such window comes.
    template <typename Window>
    Window* waitFor() const
    {
        return waitUntil([&] { return !shown<Window>().isEmpty(); }) ? shown<Window>().first() : nullptr;
    }

    [[nodiscard]] bool waitForAllConverted() const
    {
        // True at once for an empty batch, so add the jobs first.
        return waitUntil([&] { return std::ranges::all_of(batch.BatchList(), &batchObject::IsConverted); });
    }

    [[nodiscard]] QString status() const { return window.statusLine().text(); }
    [[nodiscard]] QString output(const QString& name) const { return preferences.OutputFolder + '/' + name; }

    // The order of these members matters: `app` is built on `desktop`, and the references below
    // are bound through `app`.
    RecordingDesktop desktop;
    Tovicut app{desktop};
    Batch& batch = app.workspace().batch;
    Preferences& preferences = app.workspace().preferences;
    MainWindow& window = app.window();
    JobList& list = window.jobList();
};

} // namespace tovicut
