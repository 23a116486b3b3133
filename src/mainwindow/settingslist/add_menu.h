#pragma once

#include "catalog/additions.h"

#include <QMenu>

#include <functional>

namespace tovicut {

using Addition = std::function<Refusal(batchObject&)>;

/// Everything that can be added to a job. It is the same for every job, and deletes itself when it is closed.
class AddMenu : public QMenu {
    Q_OBJECT

public:
    explicit AddMenu(QWidget* parent);

signals:
    void chosen(const tovicut::Addition& addition);

private:
    void offer(QMenu* menu, const QString& text, const Addition& addition);
    void offerFilters(const QString& title, FilterMedium medium);
};

} // namespace tovicut
