#include "preferences/ffmpeg_manager_page.h"

#include <QTreeWidget>

namespace tovicut {
namespace {

Qt::CheckState checkStateOf(const FFmpegEntry& entry)
{
    return entry.isDefault ? Qt::Checked : Qt::Unchecked;
}

} // namespace

FFmpegManagerPage::FFmpegManagerPage(Preferences& preferences, Desktop& desktop)
    : ManagerPage({"FFmpegVersionList", {"FFmpeg", "Path"}, "Open FFmpeg Folder", "Remove"}, desktop),
      m_preferences(preferences)
{
    list().setColumnWidth(0, 100);
    connect(&list(), &QTreeWidget::itemClicked, this, &FFmpegManagerPage::choose);
    connect(&list(), &QTreeWidget::itemActivated, this, &FFmpegManagerPage::choose);
    showExecutables();
}

void FFmpegManagerPage::showExecutables()
{
    list().clear();
    for (const FFmpegEntry& entry : m_preferences.FFmpegVersionList)
        addRow({entry.name, entry.path})->setCheckState(0, checkStateOf(entry));
}

void FFmpegManagerPage::choose(QTreeWidgetItem* item)
{
    for (int row = 0; row < list().topLevelItemCount(); ++row) {
        FFmpegEntry& entry = m_preferences.FFmpegVersionList[row];
        entry.isDefault = list().topLevelItem(row) == item;
        list().topLevelItem(row)->setCheckState(0, checkStateOf(entry));
        if (entry.isDefault)
            m_preferences.SelectedFFmpegBinary = entry.path;
    }
    emit chosen();
}

// The file stays, and so does the executable in use, until another is chosen or the program starts again.
void FFmpegManagerPage::remove(int row)
{
    m_preferences.FFmpegVersionList.erase(m_preferences.FFmpegVersionList.begin() + row);
    showExecutables();
}

} // namespace tovicut
