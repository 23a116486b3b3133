#pragma once

#include "model/job_settings.h"

#include <span>

namespace tovicut {

/// The first group is the submenu "Containers". The others share "Presets", with a separator between them.
enum class PresetGroup { Containers, Devices, Codecs, AudioFormats };

struct BuiltInPreset {
    QString name; ///< What `LoadPresetFile` takes
    QString menuText;
    PresetGroup group = PresetGroup::Containers;
    int menuPosition = 0; ///< In its submenu, separators counted
    JobSettings settings;
};

/// Every built-in preset, in the order of the preset menu.
[[nodiscard]] std::span<const BuiltInPreset> builtInPresets();

/// Null when there is none of this name.
[[nodiscard]] const BuiltInPreset* findBuiltInPreset(const QString& name);

} // namespace tovicut
