#pragma once

#include <QWidget>

namespace tovicut {

/// A page for an empty list: a film strip on the backdrop, and something to read beside it.
class WelcomePage : public QWidget {
    Q_OBJECT

protected:
    using QWidget::QWidget;

    [[nodiscard]] QRect pictureArea() const;
    /// Where a block of this width starts: `gap` from the picture, or nearer in a window too narrow for that.
    [[nodiscard]] int leftBesidePicture(int gap, int blockWidth) const;

    void paintEvent(QPaintEvent* event) override;
};

/// Three links to begin with.
class FrontScreen : public WelcomePage {
    Q_OBJECT

public:
    explicit FrontScreen(QWidget* parent = nullptr);

signals:
    void addFilesClicked();
    void preferencesClicked();
    void userGuideClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidgetList m_links;
};

/// What to do when no ffmpeg is known.
class GettingStartedScreen : public WelcomePage {
    Q_OBJECT

public:
    explicit GettingStartedScreen(QWidget* parent = nullptr) : WelcomePage(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovicut
