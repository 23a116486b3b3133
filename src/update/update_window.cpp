/*
 * Builds the frame of a dialog: a picture on the left, and beside it a column to which derived
 * classes add their widgets below the headline.
 */
#include "update/update_window.h"

#include "controls/eliding_label.h"
#include "controls/picture_view.h"
#include "controls/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>

namespace tovicut {

// CustomizeWindowHint drops the default title bar buttons, so that those in `titleButtons` are all
// there are.
UpdateWindow::UpdateWindow(Qt::WindowFlags titleButtons)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | titleButtons),
      m_headline(new ElidingLabel),
      m_column(new QVBoxLayout)
{
    m_headline->setFont(fontOfSize(13, QFont::Bold));
    m_column->setSpacing(6);
    m_column->addWidget(m_headline);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(21, 14, 20, 14);
    layout->setSpacing(23);
    layout->addWidget(new PictureView(Picture::flatVersion9128, {64, 64}), 0, Qt::AlignTop);
    layout->addLayout(m_column, 1);
}

void UpdateWindow::present()
{
    show();
    raise();
    activateWindow();
}

void UpdateWindow::setHeadline(const QString& text)
{
    m_headline->setText(text);
}

void UpdateWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on this key; other keys still reach it.
    if (!event->matches(QKeySequence::Cancel))
        QDialog::keyPressEvent(event);
}

} // namespace tovicut
