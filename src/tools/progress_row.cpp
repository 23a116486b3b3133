/*
 * Fills a bar and three labels from the fields of one job. Clearing takes the same path with a
 * default-made `batchObject`, so the idle row shows whatever such an object holds.
 */
#include "tools/progress_row.h"

#include "base/numbers.h"
#include "model/batch_object.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace tovicut {
namespace {

constexpr int timeWidth = 60;

QLabel* makeLabel(const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    // A label left to itself guesses whether its text is markup; this shows the job's texts as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // While the times fit into this width, the bar between them does not shift as their texts
    // change.
    label->setMinimumWidth(timeWidth);
    return label;
}

} // namespace

ProgressRow::ProgressRow(QWidget* parent)
    : QWidget(parent),
      m_timeElapsed(makeLabel("LabelTimeElapsed", Qt::AlignRight)),
      m_bar(new QProgressBar),
      m_timeLeft(makeLabel("LabelTimeLeft", Qt::AlignLeft)),
      m_fileSize(makeLabel("LabelFileSize", Qt::AlignHCenter))
{
    m_bar->setTextVisible(false);
    clear();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_timeElapsed, 0, 0);
    layout->addWidget(m_bar, 0, 1);
    layout->addWidget(m_timeLeft, 0, 2);
    layout->addWidget(m_fileSize, 1, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // `RunPanel` hides this row between runs, and without the flag the rest of the panel would
    // move at each start and end.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void ProgressRow::showProgressOf(const batchObject& job)
{
    // The bar keeps Qt's default range of 0 to 100, and `QProgressBar` ignores a value outside its
    // range.
    m_bar->setValue(truncatedInt(job.Encoding_Progress));
    m_timeElapsed->setText(job.EncodeElapsedTime);
    m_timeLeft->setText(job.EncodeRemainingTime);
    m_fileSize->setText(job.EncodedFileSize);
}

void ProgressRow::clear()
{
    showProgressOf({});
}

} // namespace tovicut
