#pragma once

#include "presets/built_in_presets.h"
#include "presets/preset_file.h"

#include <QMenu>

namespace tovicut {

/// The containers, the built-in presets and the user's own, with a check mark at a job's last choice. It deletes itself
/// when it is closed.
class PresetMenu : public QMenu {
    Q_OBJECT

public:
    PresetMenu(const JobSettings& job, QWidget* parent);

signals:
    void builtInPresetChosen(const tovicut::BuiltInPreset& preset);
    void userPresetChosen(const tovicut::UserPreset& preset, int position);

private:
    void offerBuiltInPresets(QMenu* containers, QMenu* presets);
    void offerUserPresets(QMenu* menu);
};

} // namespace tovicut
