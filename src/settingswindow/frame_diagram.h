#pragma once

#include <QWidget>

namespace tovicut {

/// A small picture of a frame whose four edges move, to stand between the fields for its margins.
class FrameDiagram : public QWidget {
    Q_OBJECT

public:
    enum class Edges { MoveIn, MoveOut };

    explicit FrameDiagram(Edges edges, QWidget* parent = nullptr);

    /// The diagram is faint while the margins have no effect.
    void setInUse(bool inUse);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edges m_edges;
    bool m_inUse = false;
};

} // namespace tovicut
