#include "tools/console_view.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

using namespace std::chrono_literals;

/// What a document takes as the end of a block when text is put in. A CR LF ends one, as a CR or an LF alone does.
bool endsBlock(QChar character)
{
    switch (character.unicode()) {
    case '\n':
    case '\r':
    case QChar::ParagraphSeparator:
    case 0xfdd0: // the ends of a frame, which plain text has no use for
    case 0xfdd1: return true;
    default: return false;
    }
}

struct Tail {
    qsizetype start = 0;  ///< Where the last `count` blocks begin, or 0 where the text does not hold that many
    qsizetype breaks = 0; ///< The blocks that the text adds to the end of a document, up to `count`
};

/// The last `count` blocks of `text`, found from its end.
Tail tailOf(QStringView text, qsizetype count)
{
    qsizetype breaks = 0;
    for (qsizetype at = text.size(); at-- > 0;) {
        if (!endsBlock(text[at]))
            continue;
        if (++breaks == count)
            return {at + 1, breaks};
        if (text[at] == '\n' && at > 0 && text[at - 1] == '\r')
            --at;
    }
    return {0, breaks};
}

/// Putting in a line where the view is full costs several times what the line costs alone, as the document lets its
/// first line go; putting in again everything that stays costs about as much as the lines that stay. Beyond this many
/// lines to let go, the second is cheaper.
constexpr int mostToLetGo = ConsoleView::mostLines / 8;

/// What `addText` gathers is cut to the lines that the view would keep each time it has doubled beyond this.
constexpr qsizetype leastToCut = 1 << 20;

/// A flood is put in at most a few times a second, and each time the view is left to the rest of the program for four
/// times as long as the text took.
constexpr std::chrono::milliseconds longestPause = 200ms;

} // namespace

ConsoleView::ConsoleView(const QString& text, QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    setFont(font);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(8);
    setMaximumBlockCount(mostLines);
    setText(text);
    moveCursor(QTextCursor::Start);

    m_showing.setSingleShot(true);
    m_showing.setInterval(0);
    // A view that was closed meanwhile waits until it is shown again.
    connect(&m_showing, &QTimer::timeout, this, [this] {
        if (isVisible())
            showGathered();
    });
}

void ConsoleView::addText(const QString& text)
{
    if (text.isEmpty())
        return;

    // ffmpeg ends its progress lines with a bare CR, which breaks the line too. A CR LF can arrive in two pieces.
    const bool completesLineEnd = m_endsInCarriageReturn && text.startsWith('\n');
    m_endsInCarriageReturn = text.endsWith('\r');
    m_gathered += completesLineEnd ? QStringView(text).sliced(1) : QStringView(text);

    if (m_gathered.size() > 2 * m_gatheredAtLastCut + leastToCut) {
        if (const Tail tail = tailOf(m_gathered, mostLines); tail.start > 0)
            m_gathered.remove(0, tail.start);
        m_gatheredAtLastCut = m_gathered.size();
    }
    if (isVisible() && !m_showing.isActive())
        m_showing.start();
}

void ConsoleView::showGathered()
{
    m_showing.stop();
    if (m_gathered.isEmpty())
        return;

    QElapsedTimer clock;
    clock.start();
    const QString text = std::exchange(m_gathered, {});
    m_gatheredAtLastCut = 0;
    const Tail tail = tailOf(text, mostLines);
    const int blocks = document()->blockCount();
    const qsizetype surplus = blocks + tail.breaks - mostLines;
    if (tail.start > 0) {
        replaceKeeping(blocks, text.sliced(tail.start));
    } else if (surplus > mostToLetGo) {
        replaceKeeping(static_cast<int>(surplus), text);
    } else {
        // The document keeps the selection itself as it lets its first lines go, but not the text in view.
        const int top = firstVisibleBlock().blockNumber() - static_cast<int>(std::max<qsizetype>(surplus, 0));
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
        if (surplus > 0)
            scrollToBlock(top);
    }
    m_showing.setInterval(std::min(std::chrono::milliseconds(4 * clock.elapsed()), longestPause));
    emit textShown();
}

void ConsoleView::replaceKeeping(int droppedBlocks, const QString& added)
{
    const QTextBlock firstKept = document()->findBlockByNumber(droppedBlocks);
    const int shift = firstKept.isValid() ? firstKept.position() : document()->characterCount();
    const QTextCursor cursor = textCursor();
    const int anchor = cursor.anchor() - shift;
    const int position = cursor.position() - shift;
    const int top = firstVisibleBlock().blockNumber() - droppedBlocks;

    QString kept = firstKept.isValid() ? document()->toRawText().sliced(shift) : QString();
    kept.replace(QChar::ParagraphSeparator, '\n');
    setPlainText(kept + added);

    if (anchor > 0 || position > 0) {
        QTextCursor moved(document());
        moved.setPosition(std::max(anchor, 0));
        moved.setPosition(std::max(position, 0), QTextCursor::KeepAnchor);
        setTextCursor(moved);
    }
    scrollToBlock(top);
}

void ConsoleView::scrollToBlock(int number)
{
    if (number > 0)
        verticalScrollBar()->setValue(document()->findBlockByNumber(number).firstLineNumber());
}

QString ConsoleView::text()
{
    showGathered();
    // `toPlainText` would turn a no-break space, as in a file's name, into a blank.
    return document()->toRawText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

void ConsoleView::setText(const QString& text)
{
    m_showing.stop();
    m_gathered.clear();
    m_gatheredAtLastCut = 0;
    m_endsInCarriageReturn = text.endsWith('\r');
    const Tail tail = tailOf(text, mostLines);
    setPlainText(tail.start > 0 ? text.sliced(tail.start) : text);
}

void ConsoleView::showEnd()
{
    showGathered();
    moveCursor(QTextCursor::End);
}

void ConsoleView::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    showGathered();
}

} // namespace tovicut
