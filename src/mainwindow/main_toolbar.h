#pragma once

#include <QStringList>
#include <QToolBar>

#include <map>

namespace tovicut {

enum class ToolbarItem {
    Add,
    RemoveAll,
    Convert,
    Pause,
    Merge,
    MakeISO,
    MovieToImages,
    ImagesToMovie,
    ExtractSubtitles,
    FFmpegInfo,
};

/// The buttons, each with its picture and caption: whoever does an item's work connects to its action. The user hides
/// and shows items by a context menu, and that choice is kept from one start to the next.
class MainToolbar : public QToolBar {
    Q_OBJECT

public:
    explicit MainToolbar(QWidget* parent = nullptr);

    [[nodiscard]] QAction* action(ToolbarItem item) const { return m_actions.at(item); }
    /// The button that the user clicks for an item.
    [[nodiscard]] QWidget* button(ToolbarItem item) const;

    /// Switches the items that would disturb a merge or a DVD image.
    void setBatchItemsEnabled(bool enabled);
    void showRunState(bool converting, bool paused);
    /// Shows the items by their pictures alone, or with their captions under them as at first. Each item still says
    /// what it is in its tool tip.
    void showTitles(bool shown);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void addSpace(QSizePolicy::Policy policy);
    void addConvertItem(const QString& identifier);
    void setItemShown(const QString& identifier, bool shown);
    void hideChosenItems();

    std::map<ToolbarItem, QAction*> m_actions;
    std::map<ToolbarItem, QWidget*> m_buttons; ///< The two halves of the convert item
    std::map<QString, QAction*> m_entries;     ///< What stands in the toolbar for each identifier
    QWidget* m_convertCaption = nullptr;
    QStringList m_hiddenItems;
    bool m_converting = false;
    bool m_paused = false;
};

} // namespace tovicut
