#include "mainwindow/preset_menu.h"

namespace tovicut {
namespace {

void mark(QAction* item)
{
    item->setCheckable(true);
    item->setChecked(true);
}

/// False when the submenu has no item there.
bool markWithItem(QMenu* submenu, int position)
{
    QAction* item = submenu->actions().value(position);
    if (!item)
        return false;
    mark(submenu->menuAction());
    mark(item);
    return true;
}

} // namespace

PresetMenu::PresetMenu(const JobSettings& job, QWidget* parent) : QMenu(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);

    QMenu* containers = addMenu("Containers");
    addSeparator();
    QMenu* presets = addMenu("Presets");
    addSeparator();
    QMenu* own = addMenu("User Presets");
    offerBuiltInPresets(containers, presets);
    offerUserPresets(own);

    if (job.EncodePresetSubCheckedNumber1 >= 0) {
        markWithItem(containers, job.EncodePresetSubCheckedNumber1);
    } else if (!markWithItem(presets, job.EncodePresetSubCheckedNumber2)) {
        // Files come and go, so a position among them cannot be trusted to name the same preset.
        if (own->actions().value(job.EncodePresetSubCheckedNumber3))
            mark(own->menuAction());
    }
}

void PresetMenu::offerBuiltInPresets(QMenu* containers, QMenu* presets)
{
    // Every preset is offered whatever the source: one that the source cannot take is refused before the run, with
    // the reason, where the user sees it.
    for (const BuiltInPreset& preset : builtInPresets()) {
        QMenu* menu = preset.group == PresetGroup::Containers ? containers : presets;
        if (menu->actions().size() < preset.menuPosition)
            menu->addSeparator();
        menu->addAction(preset.menuText, this, [this, &preset] { emit builtInPresetChosen(preset); });
    }
}

void PresetMenu::offerUserPresets(QMenu* menu)
{
    for (const UserPreset& preset : userPresets()) {
        const auto position = static_cast<int>(menu->actions().size());
        menu->addAction(QString(preset.menuText).replace('&', "&&"), this,
                        [this, preset, position] { emit userPresetChosen(preset, position); });
    }
}

} // namespace tovicut
