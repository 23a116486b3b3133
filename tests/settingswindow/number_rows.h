#pragma once

#include "model/batch_object.h"

#include <vector>

namespace tovicut {

/// A menu or a slider of a page that holds a whole number of the job, written into a copy of the job as `mark`, with
/// the numbers that it offers.
struct MarkedRow {
    QString name;
    batchObject job;
    double least = 0;
    double most = 0;
    bool isMenu = false;
};

/// Every such row of every page that the job has the record of, those of the pages' groups among them.
[[nodiscard]] std::vector<MarkedRow> markedNumberRows(const batchObject& job, int mark);

} // namespace tovicut
