#include "mainwindow/preset_menu.h"

#include "commandline/limits/choice_refusals.h"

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

PresetMenu::PresetMenu(const batchObject& job, QWidget* parent) : QMenu(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);

    QMenu* containers = addMenu("Containers");
    addSeparator();
    QMenu* presets = addMenu("Presets");
    addSeparator();
    QMenu* own = addMenu("User Presets");
    offerBuiltInPresets(job, containers, presets);
    offerUserPresets(own);

    if (job.EncodePresetSubCheckedNumber1 >= 0) {
        markWithItem(containers, job.EncodePresetSubCheckedNumber1);
    } else if (!markWithItem(presets, job.EncodePresetSubCheckedNumber2)) {
        // Files come and go, so a position among them cannot be trusted to name the same preset.
        if (own->actions().value(job.EncodePresetSubCheckedNumber3))
            mark(own->menuAction());
    }
}

void PresetMenu::offerBuiltInPresets(const batchObject& job, QMenu* containers, QMenu* presets)
{
    for (QMenu* menu : {containers, presets})
        menu->setToolTipsVisible(true);
    for (const BuiltInPreset& preset : builtInPresets()) {
        QMenu* menu = preset.group == PresetGroup::Containers ? containers : presets;
        if (menu->actions().size() < preset.menuPosition)
            menu->addSeparator();
        QAction* item = menu->addAction(preset.menuText, this, [this, &preset] { emit builtInPresetChosen(preset); });
        // What the job would be refused for once the preset is applied.
        if (const auto refusal = refusalWithoutPicture(preset.settings, !job.VideoStreams.isEmpty())) {
            item->setEnabled(false);
            item->setToolTip(refusal->text);
        }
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
