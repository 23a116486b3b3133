#pragma once

#include <QMenuBar>

#include <map>

namespace tovicut {

enum class MenuCommand {
    AddItem,
    About,
    CheckUpdate,
    Preferences,
    FileQuit,
    SettingCopyItem,
    SettingPasteItem,
    SettingPasteAllItem,
    HelpTutorials,
    HelpVisitTovicutWebsite,
};

/// The Edit items act on the focused widget by themselves; the others are connected from outside. All shortcuts work
/// in every window of the program.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit MainMenuBar(QWidget* parent = nullptr);

    [[nodiscard]] QAction* action(MenuCommand command) const { return m_actions.at(command); }

    /// For an item that has nowhere to lead in this build. A menu goes with its last item.
    void hideItem(MenuCommand command);

private:
    std::map<MenuCommand, QAction*> m_actions;
};

} // namespace tovicut
