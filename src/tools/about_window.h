#pragma once

#include <QWidget>

namespace tovicut {

/// The program's name and version. Closing only hides it.
class WindowAbout : public QWidget {
    Q_OBJECT

public:
    explicit WindowAbout(QWidget* parent = nullptr);
};

} // namespace tovicut
