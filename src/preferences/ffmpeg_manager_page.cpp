/*
 * Shows the preferences' ffmpeg executables as rows with a check mark on the default one, and
 * writes the user's choice or removal back into the preferences. Row n stands for entry n of
 * `FFmpegVersionList`, and choosing, removing and labelling all rely on that order. Versions come
 * later, from running each executable once, and are kept by path so that a rebuilt list shows them
 * at once.
 */
#include "preferences/ffmpeg_manager_page.h"

#include "platform/child_process.h"

#include <QRegularExpression>
#include <QTreeWidget>

namespace tovicut {
namespace {

Qt::CheckState checkStateOf(const FFmpegEntry& entry)
{
    return entry.isDefault ? Qt::Checked : Qt::Unchecked;
}

constexpr int narrowestNames = 100;
constexpr int checkBoxRoom = 40; ///< Before a name

/// "5.1.9-0+deb12u1" of "ffmpeg version 5.1.9-0+deb12u1 Copyright ..."; empty where the text names none.
QString versionIn(const QString& text)
{
    // Multiline, so that the version is found even where other lines come before it.
    static const QRegularExpression version(R"(^ffmpeg version (\S+))", QRegularExpression::MultilineOption);
    return version.match(text).captured(1);
}

} // namespace

FFmpegManagerPage::FFmpegManagerPage(Preferences& preferences, Desktop& desktop)
    : ManagerPage({"FFmpegVersionList", {"FFmpeg", "Path"}, "Open FFmpeg Folder", "Remove"}, desktop),
      m_preferences(preferences)
{
    connect(&list(), &QTreeWidget::itemClicked, this, &FFmpegManagerPage::choose);
    connect(&list(), &QTreeWidget::itemActivated, this, &FFmpegManagerPage::choose);
    showExecutables();
}

void FFmpegManagerPage::showExecutables()
{
    list().clear();
    for (const FFmpegEntry& entry : m_preferences.FFmpegVersionList) {
        const QString version = m_versions.value(entry.path);
        addRow({version.isEmpty() ? entry.name : entry.name + ' ' + version, entry.path})
            ->setCheckState(0, checkStateOf(entry));
        if (!m_versions.contains(entry.path))
            showVersionOf(entry.path);
    }
    fitNames();
}

void FFmpegManagerPage::showVersionOf(const QString& path)
{
    // The empty entry marks the path as asked before the answer is there: a rebuilt list, or a
    // second entry of the same path, starts no further process.
    m_versions.insert(path, {});
    runProgram({.program = path, .arguments = {"-hide_banner", "-version"}}, this,
               [this, path](const ProcessResult&, const QString& text) {
                   const QString version = versionIn(text);
                   if (version.isEmpty())
                       return;
                   m_versions.insert(path, version);
                   // The rows stay as they are, and so does what the user has selected of them.
                   const std::vector<FFmpegEntry>& entries = m_preferences.FFmpegVersionList;
                   for (int row = 0; row < list().topLevelItemCount() && row < std::ssize(entries); ++row) {
                       // Found by path, not by a remembered row, as rows may have gone while the
                       // program ran.
                       if (entries[row].path == path)
                           list().topLevelItem(row)->setText(0, entries[row].name + ' ' + version);
                   }
                   fitNames();
               });
}

void FFmpegManagerPage::fitNames()
{
    int widest = narrowestNames;
    for (int row = 0; row < list().topLevelItemCount(); ++row) {
        const QString name = list().topLevelItem(row)->text(0);
        // A name 150 pixels wide makes the column 190; one of 60 leaves it at 100.
        widest = std::max(widest, list().fontMetrics().horizontalAdvance(name) + checkBoxRoom);
    }
    list().setColumnWidth(0, widest);
}

void FFmpegManagerPage::choose(QTreeWidgetItem* item)
{
    for (int row = 0; row < list().topLevelItemCount(); ++row) {
        FFmpegEntry& entry = m_preferences.FFmpegVersionList[row];
        // Exactly the row of `item` becomes the default, so the check marks act like radio
        // buttons. They change in place, which keeps `item` valid throughout the loop.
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
    // Building the rows anew keeps them in step with the shortened list.
    showExecutables();
}

} // namespace tovicut
