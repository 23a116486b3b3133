/*
 * Loads the preset that the user picked, then records in the job which menu entry it was. The
 * order is essential, since loading overwrites the same name and check mark fields that
 * `recordChoice` sets.
 */
#include "presets/preset_choice.h"

namespace tovicut {
namespace {

void recordChoice(JobSettings& job, const QString& menuText, int JobSettings::*submenu, int position)
{
    job.EncodePresetName = menuText;
    // All marks are cleared before one is set, so no mark of an earlier choice survives beside the
    // new one.
    job.EncodePresetMenuCheckedNumber = -1;
    job.EncodePresetSubCheckedNumber1 = -1;
    job.EncodePresetSubCheckedNumber2 = -1;
    job.EncodePresetSubCheckedNumber3 = -1;
    job.*submenu = position;
}

} // namespace

void choosePreset(const BuiltInPreset& preset, batchObject& job, NewJobDefaults& defaults)
{
    LoadPresetFile(preset.name, PresetLoadMethod::BuiltIn, job, defaults);
    // Devices, codecs and audio formats share one submenu and therefore one number; their
    // positions do not overlap.
    const auto submenu = preset.group == PresetGroup::Containers ? &JobSettings::EncodePresetSubCheckedNumber1
                                                                 : &JobSettings::EncodePresetSubCheckedNumber2;
    recordChoice(job, preset.menuText, submenu, preset.menuPosition);
}

void choosePreset(const UserPreset& preset, int menuPosition, batchObject& job, NewJobDefaults& defaults)
{
    if (LoadPresetFile(preset.name, PresetLoadMethod::User, job, defaults))
        recordChoice(job, preset.menuText, &JobSettings::EncodePresetSubCheckedNumber3, menuPosition);
}

std::optional<UserMessage> saveAsUserPreset(const QString& name, JobSettings& job)
{
    std::optional<UserMessage> failure = SavePresetFile(name, job);
    if (!failure)
        job.EncodePresetName = name;
    return failure;
}

} // namespace tovicut
