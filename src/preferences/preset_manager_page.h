#pragma once

#include "preferences/manager_page.h"
#include "presets/preset_file.h"

namespace tovicut {

/// The user's preset files. Removing a row deletes its file.
class PresetManagerPage : public ManagerPage {
    Q_OBJECT

public:
    explicit PresetManagerPage(Desktop& desktop);

    void LoadUserPresetsintoList();

protected:
    void showEvent(QShowEvent*) override { LoadUserPresetsintoList(); }

private:
    void remove(int row) override;

    std::vector<UserPreset> m_presets;
};

} // namespace tovicut
