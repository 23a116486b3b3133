#pragma once

#include <QWidget>

namespace tovicut {

/// The technical description of a file, which it reads by itself. It deletes itself when it is closed.
class WindowMediaInfo : public QWidget {
    Q_OBJECT

public:
    explicit WindowMediaInfo(const QString& path, QWidget* parent = nullptr);
};

} // namespace tovicut
