#include "tools/console_view.h"

#include <QFontDatabase>

namespace tovicut {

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
    // Hours of progress lines would otherwise all stay, each line a block.
    constexpr int mostLines = 20'000;
    setMaximumBlockCount(mostLines);
    addText(text);
    moveCursor(QTextCursor::Start);
}

void ConsoleView::addText(const QString& text)
{
    if (text.isEmpty())
        return;

    // ffmpeg ends its progress lines with a bare CR, which breaks the line too. A CR LF can arrive in two pieces.
    const bool completesLineEnd = m_endsInCarriageReturn && text.startsWith('\n');
    m_endsInCarriageReturn = text.endsWith('\r');

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(completesLineEnd ? text.mid(1) : text);
}

} // namespace tovicut
