#pragma once

#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>

namespace tovicut {

/// Read-only plain text from a child process, in a fixed-width font, of which it keeps the last `mostLines` lines.
///
/// What `addText` brings is gathered for a moment and put in a piece at a time, so that a flood of text costs the view
/// no more than the lines that it keeps and never holds up the rest of the program for long; a hidden view gathers
/// until it is shown. Whatever reads the text goes through `text` or `showGathered`, which put in what has been
/// gathered first.
class ConsoleView : public QPlainTextEdit {
    Q_OBJECT

public:
    /// Hours of progress lines would otherwise all stay, each line a block.
    static constexpr int mostLines = 20'000;

    /// Shows `text` at once, from its start.
    explicit ConsoleView(const QString& text = {}, QWidget* parent = nullptr);

    /// Adds to the end soon, and leaves the selection and the text in view alone.
    void addText(const QString& text);
    /// Puts in at once what `addText` has gathered.
    void showGathered();
    /// Everything shown, after what has been gathered, as it is shown: a line break is an LF.
    [[nodiscard]] QString text();
    /// In place of everything, at once, and what has been gathered is dropped.
    void setText(const QString& text);
    /// Puts in what has been gathered and moves the cursor to the end, where a failed run tells why.
    void showEnd();

signals:
    /// Gathered text has been put in.
    void textShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Puts in the first `lines` lines of what has been gathered, and leaves the rest for the next piece.
    void showGathered(qsizetype lines);
    /// Adds to the end and lets the first lines go beyond `mostLines`, keeping the text in view where it is.
    void putIn(QStringView text);
    /// Scrolls so that the block of this number is the first in view; not where it is the first of the document.
    void scrollToBlock(int number);

    QString m_gathered;
    qsizetype m_gatheredAtLastCut = 0;
    bool m_endsInCarriageReturn = false;
    QTimer m_showing;
};

} // namespace tovicut
