/*
 * Builds the pages of option controls as widget trees bound directly to a Preferences object.
 * Small helpers each make one control, set it from its field and connect a lambda that holds a
 * reference to that field; the page functions list the rows from top to bottom and pageOf stacks
 * them. The Preferences object must therefore outlive the pages. After construction values flow
 * from control to field only, so a field changed elsewhere is not shown by its control.
 */
#include "preferences/option_pages.h"

#include "base/translations.h"
#include "controls/messages.h"
#include "controls/popup_menu_adv.h"
#include "media/preview_player.h"
#include "preferences/output_folder_row.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace tovicut {
namespace {

// Shared by the labelled rows, so that the controls behind the labels start at the same x.
constexpr int labelWidth = 140;
constexpr int gap = 10;

QWidget* check(const char* name, const QString& text, bool& value)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    // Set before the signal is connected, so that building the page writes nothing back. `value`
    // must live as long as the box.
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [&value](bool checked) { value = checked; });
    return box;
}

/// Puts a control in the column of the menus.
QWidget* labelled(const QString& text, QWidget* control)
{
    auto* label = new QLabel(text);
    label->setFixedWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(gap);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    return row;
}

/// `value` holds the chosen row, as a number or an enumerator.
template <typename Value>
QWidget* menu(const char* name, const QString& label, const QStringList& rows, Value& value)
{
    auto* popup = new PopupMenuAdv;
    popup->setObjectName(name);
    popup->setRows(rows);
    // The row index itself is the value kept, not the number in its caption: in the menu of batch
    // threads a stored 3 shows "4". Reordering the rows of a menu therefore changes the meaning of
    // what is already saved.
    popup->setCurrentIndex(static_cast<int>(value));
    QObject::connect(popup, &QComboBox::currentIndexChanged, popup,
                     [&value](int row) { value = static_cast<Value>(row); });
    return labelled(label, popup);
}

QWidget* separator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    line->setFixedHeight(1);
    return line;
}

/// Spreads the rows over the page's height.
QWidget* pageOf(std::initializer_list<QWidget*> rows)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, gap, 24, gap);
    layout->setSpacing(0);
    // One stretch before the first row and one after each row share the spare height, so three
    // rows get four gaps.
    layout->addStretch();
    for (QWidget* row : rows) {
        layout->addWidget(row);
        layout->addStretch();
    }
    return page;
}

/// A player that is not installed is said when it is chosen, not first when a preview fails.
QWidget* playerMenu(Preferences& preferences)
{
    QWidget* row =
        menu("PrefPreviewPlayer", "Preview Player :", {"QT Player", "VLC Player"}, preferences.PrefPreviewPlayer);
    // menu returns the whole labelled row, so the popup has to be fetched from inside it.
    auto* popup = row->findChild<QComboBox*>();
    // Unlike currentIndexChanged, activated comes only from the user's own choice, and also when
    // the same row is picked again. The ffmpeg path is read through the reference at that moment,
    // so one chosen after the page was built counts. The message does not undo the choice, which
    // the connection made in menu has stored.
    QObject::connect(popup, &QComboBox::activated, popup, [popup, &preferences](int chosen) {
        const auto missing = missingPlayerMessage(static_cast<PreviewPlayer>(chosen), preferences.SelectedFFmpegBinary);
        if (missing)
            showMessage(popup->window(), *missing);
    });
    return row;
}

QStringList coreRows()
{
    // Two fixed rows come before the counted ones, so row 2 is "Use 1 Core" and row n is n - 1
    // cores. With 8 threads the last index is 9, which is idealThreadCount() + 1, the limit that
    // the reading of the preferences file sets for this menu.
    QStringList rows{Translations::PrefsFFmpegCPUCores, Translations::PrefsallCPUCores};
    for (int cores = 1; cores <= QThread::idealThreadCount(); ++cores)
        rows << (cores == 1 ? QString("Use 1 Core") : QString("Use %1 Cores").arg(cores));
    return rows;
}

} // namespace

QWidget* makeGeneralPage(Preferences& preferences)
{
    Preferences& p = preferences;
    return pageOf({
        menu("PrefMaxBatchThreads", "Max. Batch Threads :", {"1", "2", "3", "4", "5", "6", "7", "8"},
             p.PrefMaxBatchThreads),
        menu("PrefCoreSelecting", "FFmpeg Threading :", coreRows(), p.PrefCoreSelecting),
        menu("PrefNotifications", "Show Notification :",
             {"Only when encoding Finished", "When Finished and Canceled", "When Finished, Canceled and Errors"},
             p.PrefNotifications),
        check("PrefScaleWindow", Translations::PrefsAutosizewindow, p.PrefScaleWindow),
        check("PrefShowDockIconProgress", "Show DockIcon Progress", p.PrefShowDockIconProgress),
        check("PrefSCloseSettingsWindowWhenConverting", "Close Settings window when starting encoding.",
              p.PrefSCloseSettingsWindowWhenConverting),
        check("PrefStartEncodingAfterAddingFiles", "Start Encoding after adding files.",
              p.PrefStartEncodingAfterAddingFiles),
        separator(),
        playerMenu(p),
        separator(),
        check("PrefYosmiteTopMenu", "Hide Toolbar Titles (Needs restart)", p.PrefYosmiteTopMenu),
    });
}

QWidget* makeConvertPage(Preferences& preferences)
{
    using namespace Translations;
    Preferences& p = preferences;
    // The rows of the PrefAfterFinished menu must stand in the order of the AfterFinished
    // enumerators, as the index is cast to one. The empty labels of the last two boxes move them
    // into the column of that menu.
    return pageOf({
        new OutputFolderRow(p.OutputFolder),
        check("PrefOutputFolderSameAsSource", "Destination folder is same as source", p.PrefOutputFolderSameAsSource),
        check("PrefOverwriteFiles", "Always overwrite files", p.PrefOverwriteFiles),
        check("PrefDeleteTargetFile", "Delete target file after quitting converting.", p.PrefDeleteTargetFile),
        check("PrefDeleteTargetFileafterError", "Delete target file after FFmpeg error.",
              p.PrefDeleteTargetFileafterError),
        check("PrefKeepDate", "Keep Original Creation/Modified Date from source file.", p.PrefKeepDate),
        separator(),
        check("PrefEditCommandLine", "Enable FFmpeg commandline editing", p.PrefEditCommandLine),
        separator(),
        menu("PrefAfterFinished", PrefsDone,
             {PrefsDone_Nothing, PrefShowFile, PrefsQuitTovicut, PrefsShutdown, PrefsSleep}, p.PrefAfterFinished),
        labelled({}, check("PrefAddToiTunes", "Add to iTunes", p.PrefAddToiTunes)),
        labelled({}, check("PrefPlayNotification", PlayAudioSound, p.PrefPlayNotification)),
    });
}

QWidget* makeUpdatePage(Preferences& preferences, const std::function<void()>& checkNow)
{
    auto* button = new QPushButton(Translations::PrefsSparkleNow);
    button->setMinimumWidth(148);
    // The connection keeps its own copy of checkNow, so the caller's function object may go, but
    // whatever it refers to must live as long as the button.
    QObject::connect(button, &QPushButton::clicked, button, checkNow);

    QWidget* page =
        pageOf({check("AutoCheckUpdate", Translations::PrefsAutoSparkle, preferences.AutoCheckUpdate), button});
    // Only possible once pageOf has put the button into the layout; without it the button would be
    // stretched over the width of the page.
    page->layout()->setAlignment(button, Qt::AlignHCenter);
    return page;
}

} // namespace tovicut
