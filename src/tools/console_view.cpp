#include "tools/console_view.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <limits>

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

/// Where the last `count` blocks of `text` begin, found from its end; 0 where the text does not hold that many.
qsizetype tailOf(QStringView text, qsizetype count)
{
    qsizetype breaks = 0;
    for (qsizetype at = text.size(); at-- > 0;) {
        if (!endsBlock(text[at]))
            continue;
        if (++breaks == count)
            return at + 1;
        if (text[at] == '\n' && at > 0 && text[at - 1] == '\r')
            --at;
    }
    return 0;
}

/// Where the first `count` lines of `text` end, a CR LF counted as one line end; its end where it holds fewer.
qsizetype endOfLines(QStringView text, qsizetype count)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!endsBlock(text[at]))
            continue;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        if (--count == 0)
            return at + 1;
    }
    return text.size();
}

/// A flood is put in this many lines at a turn of the event loop, which costs the view a few milliseconds, so that
/// the rest of the program never waits long for it; twenty thousand at once kept everything waiting for a third of a
/// second.
constexpr qsizetype linesAtOnce = 1000;

/// What `addText` gathers is cut to the lines that the view would keep each time it has doubled beyond this.
constexpr qsizetype leastToCut = 1 << 20;

/// Between two pieces the view is left to the rest of the program for four times as long as the last piece took, and
/// at most this long.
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
    setText(text);
    moveCursor(QTextCursor::Start);

    m_showing.setSingleShot(true);
    m_showing.setInterval(0);
    // A view that was closed meanwhile waits until it is shown again.
    connect(&m_showing, &QTimer::timeout, this, [this] {
        if (isVisible())
            showGathered(linesAtOnce);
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
        m_gathered.remove(0, tailOf(m_gathered, mostLines));
        m_gatheredAtLastCut = m_gathered.size();
    }
    if (isVisible() && !m_showing.isActive())
        m_showing.start();
}

void ConsoleView::showGathered()
{
    showGathered(std::numeric_limits<qsizetype>::max());
}

void ConsoleView::showGathered(qsizetype lines)
{
    m_showing.stop();
    if (m_gathered.isEmpty())
        return;

    QElapsedTimer clock;
    clock.start();
    // Nothing that is shown stays where what is gathered holds as many lines as the view keeps.
    if (const qsizetype tail = tailOf(m_gathered, mostLines); tail > 0) {
        m_gathered.remove(0, tail);
        clear();
    }
    const qsizetype end = endOfLines(m_gathered, lines);
    putIn(QStringView(m_gathered).first(end));
    m_gathered.remove(0, end);
    m_gatheredAtLastCut = m_gathered.size();

    m_showing.setInterval(std::min(std::chrono::milliseconds(4 * clock.elapsed()), longestPause));
    if (!m_gathered.isEmpty())
        m_showing.start();
    emit textShown();
}

void ConsoleView::putIn(QStringView text)
{
    const int top = firstVisibleBlock().blockNumber();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text.toString());

    // A document that lets its first lines go by itself, as one with a most block count does, lays each of them out
    // before it lets it go: a thousand lines cost it a fifth of a second. Selected by their positions they go at once.
    // The document keeps the selection itself as its first lines go, but not the text in view.
    const int surplus = document()->blockCount() - mostLines;
    if (surplus <= 0)
        return;
    QTextCursor first(document());
    first.setPosition(document()->findBlockByNumber(surplus).position(), QTextCursor::KeepAnchor);
    first.removeSelectedText();
    scrollToBlock(top - surplus);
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
    setPlainText(QStringView(text).sliced(tailOf(text, mostLines)).toString());
}

void ConsoleView::showEnd()
{
    showGathered();
    moveCursor(QTextCursor::End);
}

void ConsoleView::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (!m_gathered.isEmpty())
        m_showing.start();
}

} // namespace tovicut
