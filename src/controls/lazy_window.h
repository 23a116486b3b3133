#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tovicut {

/// A window or panel that is built when it is first needed, and again if it has deleted itself since.
template <typename Window>
class LazyWindow {
public:
    /// `build` gives the window a parent, which owns it.
    explicit LazyWindow(std::function<Window*()> build) : m_build(std::move(build)) {}

    Window* get()
    {
        if (!m_window)
            m_window = m_build();
        return m_window;
    }
    Window* operator->() { return get(); }

    /// Null while there is none.
    [[nodiscard]] Window* ifBuilt() const { return m_window; }

    /// Shows it in front of the others.
    void present()
    {
        QWidget* window = get();
        window->show();
        window->raise();
        window->activateWindow();
    }

    void close()
    {
        if (m_window)
            m_window->close();
    }

private:
    std::function<Window*()> m_build;
    QPointer<Window> m_window;
};

} // namespace tovicut
