/*
 * Builds the main toolbar from one table of rows and keeps its look in step with the batch and
 * with the user's choice of visible items. For each row there is an action in m_actions, while
 * m_entries holds what stands on the bar under an identifier. The two differ for the convert item,
 * one widget with a button for Convert and one for Pause. Choices from the context menu take
 * effect at once and are written to a file, which the constructor reads back.
 */
#include "mainwindow/main_toolbar.h"

#include "base/text.h"
#include "base/translations.h"
#include "controls/pictures.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace tovicut {
namespace {

enum class Space { None, Fixed, Flexible };

struct ItemRow {
    ToolbarItem item;
    const char* identifier; ///< Rows that share one are shown and hidden together
    UiText label;
    const char* toolTip;
    Picture picture;
    Space spaceBefore = Space::None;
    // Rows with false stay usable when setBatchItemsEnabled switches the others off.
    bool changesBatch = true;
};

// The convert item has one caption for its two halves; these only name the pause half for a screen reader.
constexpr UiText pauseLabel{"Pause"};
constexpr UiText resumeLabel{"Resume"};

// The order is that of the toolbar and of its context menu. Convert must come before Pause, whose
// turn in the constructor builds the buttons of both, and the two must be neighbours, because the
// menu merges only adjacent rows with the same identifier. The identifiers are also what the
// arrangement file holds, so renaming one makes a stored choice miss its item.
constexpr ItemRow itemRows[] = {
    {ToolbarItem::Add, "add", Translations::ToolButton_Add, "Add File", Picture::add},
    {ToolbarItem::RemoveAll, "RemoveAll", Translations::ToolButton_RemoveAll, "Remove all files from batch",
     Picture::DeleteTemplate},
    {ToolbarItem::Convert, "Converting", Translations::ToolButton_Convert, "Convert / Pause", Picture::Play,
     Space::Fixed},
    {ToolbarItem::Pause, "Converting", pauseLabel, "Convert / Pause", Picture::Pause},
    {ToolbarItem::Merge, "Merge", Translations::ToolButton_Merge, "Merge all batch files", Picture::merge,
     Space::Fixed},
    {ToolbarItem::MakeISO, "MakeISO", Translations::ToolButton_MakeISO, "Create DVD .ISO File", Picture::cdicon},
    {ToolbarItem::MovieToImages, "to Images", Translations::ToolButton_toImages, "Export to Images",
     Picture::Extracticon2},
    {ToolbarItem::ImagesToMovie, "Images to", Translations::ToolButton_imageTo, "Export to Images to Movie",
     Picture::Extracticon},
    {ToolbarItem::ExtractSubtitles, "Extract Subtitles", UiText("Extract Subtitles"), "Extract Subtitles",
     Picture::ExtractSubtitlesButton, Space::None, false},
    {ToolbarItem::FFmpegInfo, "FFmpeg", Translations::Toolbutton_FFmpegInfo, "FFmpeg information", Picture::ffmpeglogo,
     Space::Flexible, false},
};

constexpr int spaceWidth = 40;
constexpr int narrowestButton = 62;

/// A picture-only half of the convert item, which says what it is to those who cannot see it.
QToolButton* halfButton(QAction* action)
{
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setAccessibleName(action->text());
    // The name has to follow the action by hand: showRunState changes the pause action between
    // Pause and Resume, and this picture-only button shows no text.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setAccessibleName(action->text()); });
    return button;
}

/// Holds the identifiers of the hidden items, one on each line.
QString arrangementFile()
{
    return preferencesFolder() + "/tovicut_mainToolbar";
}

} // namespace

MainToolbar::MainToolbar(QWidget* parent)
    : QToolBar(parent), m_hiddenItems(linesOf(readSmallFile(arrangementFile()).value_or(QByteArray())))
{
    setObjectName("tovicut_mainToolbar");
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize({22, 22});

    for (const ItemRow& row : itemRows) {
        // Spaces get no entry in m_entries, so they remain when the items beside them are hidden.
        if (row.spaceBefore != Space::None)
            addSpace(row.spaceBefore == Space::Fixed ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        auto* action = new QAction(iconOf(row.picture), row.label, this);
        action->setToolTip(row.toolTip);
        m_actions[row.item] = action;
        // Its action is ready now, but its button waits for the Pause row, which comes next.
        if (row.item == ToolbarItem::Convert)
            continue;
        if (row.item == ToolbarItem::Pause) {
            addConvertItem(row.identifier);
            continue;
        }
        addAction(action);
        QWidget* button = widgetForAction(action);
        button->setMinimumWidth(narrowestButton);
        // Without its caption, the button says what it is to those who cannot see it.
        button->setAccessibleName(row.label);
        // For a plain item the entry is its own action; for the convert item it is the one that
        // addWidget returns.
        m_entries[row.identifier] = action;
    }
    // Comes last, because it looks up the action of every row and goes through all the entries.
    hideChosenItems();
}

void MainToolbar::addConvertItem(const QString& identifier)
{
    auto* item = new QWidget;
    auto* halves = new QHBoxLayout;
    halves->setSpacing(0);
    for (const ToolbarItem half : {ToolbarItem::Convert, ToolbarItem::Pause}) {
        QToolButton* button = halfButton(action(half));
        button->setObjectName(half == ToolbarItem::Convert ? "ConvertButton" : "PauseButton");
        button->setIconSize(iconSize());
        // The actions of the two halves are not added to the toolbar themselves, so
        // widgetForAction would not find their buttons. button() therefore looks in this map
        // first.
        m_buttons[half] = button;
        halves->addWidget(button);
    }
    // Styled like the captions of the buttons around it, which Qt draws under their pictures.
    auto* caption = new QLabel(QString(Translations::ToolButton_Convert));
    caption->setAlignment(Qt::AlignHCenter);
    caption->setToolTip(action(ToolbarItem::Convert)->toolTip());
    // The caption is a separate label and would stay black while the buttons above it turn grey.
    connect(action(ToolbarItem::Convert), &QAction::enabledChanged, caption, &QWidget::setEnabled);
    m_convertCaption = caption;

    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(4, 0, 4, 5);
    column->setSpacing(0);
    column->addLayout(halves);
    column->addWidget(caption);
    m_entries[identifier] = addWidget(item);
}

QWidget* MainToolbar::button(ToolbarItem item) const
{
    if (const auto half = m_buttons.find(item); half != m_buttons.end())
        return half->second;
    return widgetForAction(action(item));
}

void MainToolbar::addSpace(QSizePolicy::Policy policy)
{
    auto* space = new QWidget;
    space->setMinimumWidth(spaceWidth);
    // With an expanding policy the space takes up the spare width and pushes the items after it to
    // the far end; a fixed one stays at its minimum.
    space->setSizePolicy(policy, QSizePolicy::Preferred);
    addWidget(space);
}

void MainToolbar::setBatchItemsEnabled(bool enabled)
{
    for (const ItemRow& row : itemRows) {
        if (row.changesBatch)
            action(row.item)->setEnabled(enabled);
    }
}

void MainToolbar::showRunState(bool converting, bool paused)
{
    // std::exchange stores the new state and returns the old one, so the icon is replaced just
    // when the state has changed, however often this is called.
    if (std::exchange(m_converting, converting) != converting)
        action(ToolbarItem::Convert)->setIcon(iconOf(converting ? Picture::stop : Picture::Play));
    if (std::exchange(m_paused, paused) != paused) {
        // The button shows what a click would do, not the present state: a paused run gets the
        // play picture and the name Resume.
        action(ToolbarItem::Pause)->setIcon(iconOf(paused ? Picture::Play : Picture::Pause));
        action(ToolbarItem::Pause)->setText(paused ? resumeLabel : pauseLabel);
    }
}

void MainToolbar::showTitles(bool shown)
{
    setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // The style above reaches the toolbar's own buttons, but not a label inside an added widget.
    m_convertCaption->setVisible(shown);
}

void MainToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu has to delete itself once it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QString previous;
    for (const ItemRow& row : itemRows) {
        // Compares with the row before and remembers this one in the same step. Pause follows
        // Convert under the same identifier and is skipped, which leaves one entry with Convert's
        // label for both.
        if (std::exchange(previous, row.identifier) == row.identifier)
            continue;
        // The row may be captured by reference, since the table outlives any menu.
        QAction* choice =
            menu->addAction(row.label, this, [this, &row](bool shown) { setItemShown(row.identifier, shown); });
        // Must come before setChecked, which has no effect on an action that is not checkable.
        choice->setCheckable(true);
        choice->setChecked(!m_hiddenItems.contains(row.identifier));
    }
    menu->popup(event->globalPos());
}

void MainToolbar::setItemShown(const QString& identifier, bool shown)
{
    // Removing first keeps an identifier from being listed twice when a hidden item is hidden
    // again.
    m_hiddenItems.removeAll(identifier);
    if (!shown)
        m_hiddenItems << identifier;
    hideChosenItems();
    // The bar has already changed by now, so after a failed write the choice still holds until the
    // program ends.
    if (!writeFileSafely(arrangementFile(), m_hiddenItems.join('\n').toUtf8()))
        qWarning("The toolbar's arrangement could not be stored.");
}

void MainToolbar::hideChosenItems()
{
    // A plain item is hidden through its action alone. For the convert item this reaches the two
    // halves, and the loop below hides the widget around them together with its caption.
    for (const ItemRow& row : itemRows)
        action(row.item)->setVisible(!m_hiddenItems.contains(row.identifier));
    for (const auto& [identifier, entry] : m_entries)
        entry->setVisible(!m_hiddenItems.contains(identifier));
}

} // namespace tovicut
