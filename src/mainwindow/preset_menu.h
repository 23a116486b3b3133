#pragma once

#include "model/batch_object.h"
#include "presets/built_in_presets.h"
#include "presets/preset_file.h"

#include <QMenu>

namespace tovicut {

/// The containers, the built-in presets and the user's own, with a check mark at a job's last choice, and greyed where
/// the job's source would be refused. It deletes itself when it is closed.
class PresetMenu : public QMenu {
    Q_OBJECT

public:
    PresetMenu(const batchObject& job, QWidget* parent);

signals:
    void builtInPresetChosen(const tovicut::BuiltInPreset& preset);
    void userPresetChosen(const tovicut::UserPreset& preset, int position);

private:
    void offerBuiltInPresets(const batchObject& job, QMenu* containers, QMenu* presets);
    void offerUserPresets(QMenu* menu);
};

} // namespace tovicut
