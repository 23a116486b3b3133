/*
 * Builds the menu bar from a table of rows and gives each row one of three effects. A row with a
 * command has its action stored in a map, from which other code fetches it to connect a handler. A
 * row with an editing key sends that key press to the focused widget, and a row with neither
 * becomes a separator. Hiding an item also decides anew whether its menu is shown.
 */
#include "app/main_menu_bar.h"

#include "base/translations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <variant>
#include <vector>

namespace tovicut {
namespace {

/// An item runs a command, or types an editing key. One without either is a separator.
struct ItemRow {
    const char* name = "";
    QString caption;
    const char* shortcut = "";
    std::variant<std::monostate, MenuCommand, QKeySequence::StandardKey> effect;
};

struct MenuRow {
    const char* name;
    const char* caption;
    std::vector<ItemRow> items;
};

// Each `MenuCommand` needs a row here: `action` looks it up with `at`, which throws for a command
// that no row has put into the map.
std::vector<MenuRow> menuRows()
{
    using enum MenuCommand;
    return {
        {"FileMenu",
         "&File",
         {{"AddItem", "Add File", "Ctrl+O", AddItem},
          {},
          {"About", Translations::Toolbar_About, "", About},
          {},
          {"CheckUpdate", Translations::Toolbar_CheckUpdate, "", CheckUpdate},
          {},
          {"Preferences", Translations::Toolbar_Preferences, "Ctrl+,", Preferences},
          {},
          {"FileQuit", "&Quit", "Ctrl+Q", FileQuit}}},
        {"EditMenu",
         "&Edit",
         {{"EditUndo", "&Undo", "Ctrl+Z", QKeySequence::Undo},
          {},
          {"EditCut", "Cu&t", "Ctrl+X", QKeySequence::Cut},
          {"EditCopy", "&Copy", "Ctrl+C", QKeySequence::Copy},
          {"EditPaste", "&Paste", "Ctrl+V", QKeySequence::Paste},
          {"EditClear", "&Delete", "", QKeySequence::Delete},
          {},
          {"EditSelectAll", "Select &All", "Ctrl+A", QKeySequence::SelectAll}}},
        {"SettingsMenu",
         "Settings",
         {{"SettingCopyItem", "Copy Settings", "Alt+C", SettingCopyItem},
          {"SettingPasteItem", "Paste Settings", "Alt+V", SettingPasteItem},
          {"SettingPasteAllItem", "Paste All", "Alt+A", SettingPasteAllItem}}},
        {"HelpMenu",
         "Help",
         {{"HelpTutorials", "Tutorials", "", HelpTutorials},
          {"HelpVisitTovicutWebsite", "Visit Tovicut Website", "", HelpVisitTovicutWebsite}}},
    };
}

/// Text fields, lists and combo boxes share no editing functions, but they all know the keys.
void typeIntoFocusedWidget(QKeySequence::StandardKey command)
{
    if (QObject* focused = QApplication::focusWidget()) {
        // This is the platform's own binding for the command, not the shortcut text of the table.
        // "Delete" has no shortcut there and still types its key.
        const QKeyCombination keys = QKeySequence(command)[0];
        QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
        // Sent the usual way, the key would trigger the very menu item that types it.
        focused->event(&press);
    }
}

} // namespace

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    for (const MenuRow& menuRow : menuRows()) {
        QMenu* menu = addMenu(menuRow.caption);
        menu->setObjectName(menuRow.name);
        for (const ItemRow& row : menuRow.items) {
            QAction* item = menu->addAction(row.caption);
            item->setObjectName(row.name);
            item->setShortcut(QKeySequence(row.shortcut));
            item->setShortcutContext(Qt::ApplicationShortcut);

            // The lambda below copies the key, because the rows are a temporary that is gone after
            // the loop, while the action lives on in its menu.
            if (const auto* command = std::get_if<MenuCommand>(&row.effect))
                m_actions[*command] = item;
            else if (const auto* key = std::get_if<QKeySequence::StandardKey>(&row.effect))
                connect(item, &QAction::triggered, this, [key = *key] { typeIntoFocusedWidget(key); });
            else
                item->setSeparator(true);
        }
    }
}

void MainMenuBar::hideItem(MenuCommand command)
{
    action(command)->setVisible(false);
    // `addAction` made the menu the parent of the action, so the menu can be found from the
    // command alone.
    const auto* menu = qobject_cast<QMenu*>(action(command)->parent());
    // With only "Tutorials" hidden, the Help menu stays for its other item; once both are hidden,
    // it goes too.
    menu->menuAction()->setVisible(std::ranges::any_of(menu->actions(), &QAction::isVisible));
}

} // namespace tovicut
