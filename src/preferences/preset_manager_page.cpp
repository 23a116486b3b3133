/*
 * Lists the user's preset files by name and deletes the file of a removed row; each load refills
 * m_presets and the list in the same order, so a row index fits both.
 */
#include "preferences/preset_manager_page.h"

#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace tovicut {

PresetManagerPage::PresetManagerPage(Desktop& desktop)
    : ManagerPage({"UserPresetList", {"User Preset"}, "Open Preset Folder", "Remove Preset"}, desktop)
{
}

void PresetManagerPage::LoadUserPresetsintoList()
{
    m_presets = userPresets();
    list().clear();
    for (const UserPreset& preset : m_presets)
        addRow({QFileInfo(preset.path).fileName()});
}

void PresetManagerPage::remove(int row)
{
    const QString path = m_presets[row].path;
    // A file that is already gone counts as removed.
    if (QFile::remove(path) || !isNameOnDisk(path))
        LoadUserPresetsintoList();
}

} // namespace tovicut
