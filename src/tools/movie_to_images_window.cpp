/*
 * Gathers the choices for turning a movie into still images, checks them and runs the engine with
 * them. One button serves both ways: startOrCancel() stops a run that lasts, or has takeRequest()
 * build a request and passes it to the engine with the selected job. The engine's started and
 * ended signals lead to showRunState(), which switches the button, the progress bar and Close. The
 * size fields follow the resolution menu, whose first row means the original size.
 */
#include "tools/movie_to_images_window.h"

#include "base/numbers.h"
#include "base/translations.h"
#include "controls/messages.h"
#include "controls/theme.h"
#include "model/batch.h"
#include "model/typed_fields.h"
#include "tools/error_log_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tovicut {

/// A text that does not begin with a number of at least 1 becomes "1" when the field is left or read.
class AtLeastOneField : public QLineEdit {
public:
    // The description is both tooltip and accessible name, because the window gives these fields
    // no label of their own.
    AtLeastOneField(const char* name, const QString& description)
    {
        setObjectName(name);
        setAccessibleName(description);
        setToolTip(description);
        setFixedWidth(64);
    }

    // Corrects the text and returns its leading number: "0.5" becomes "1" and gives 1, while "2.5"
    // stays and gives 2.5. Text after the number is left in place, so a caller that needs a clean
    // number has to check text() as well.
    double settle()
    {
        if (leadingNumber(text()) < 1)
            setText("1");
        return leadingNumber(text());
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // Opening a popup, such as the field's context menu, takes the focus only for a while; a
        // half-typed text must survive that.
        if (event->reason() != Qt::PopupFocusReason)
            settle();
        // QLineEdit does its own work on losing focus, such as emitting editingFinished, and it
        // does so with the corrected text.
        QLineEdit::focusOutEvent(event);
    }
};

namespace {

// The order of the rows matters to the code that reads the menus: row 0 of the resolutions means
// no scaling, and the row of the time frames is cast to a FrameChoice.
QComboBox* makeMenu(const char* name, const QStringList& rows)
{
    auto* menu = new QComboBox;
    menu->setObjectName(name);
    menu->addItems(rows);
    return menu;
}

QWidget* makeHeader()
{
    auto* header = new QLabel("Convert Movie to Images");
    header->setFont(fontOfSize(24));
    QPalette colours = header->palette();
    colours.setColor(QPalette::WindowText, QColor(50, 50, 50));
    header->setPalette(colours);

    // Without blur and moved down by one pixel, the white shadow becomes a thin light edge under
    // the letters.
    auto* lightEdge = new QGraphicsDropShadowEffect(header);
    lightEdge->setColor(Qt::white);
    lightEdge->setBlurRadius(0);
    lightEdge->setOffset(0, 1);
    header->setGraphicsEffect(lightEdge);
    return header;
}

} // namespace

WindowMTI::WindowMTI(const Workspace& workspace, QWidget* parent)
    : QDialog(parent),
      m_batch(workspace.batch),
      m_engine(workspace.batch, workspace.preferences),
      m_format(makeMenu("imageFormat", {"PNG", "JPG", "BMP"})),
      m_resolution(makeMenu("imageResolution", {Translations::Resolution_Original, "240x160", "320x240", "480x272",
                                                "640x480", "720x480", "852x480", "1280x720", "1920x1080"})),
      m_frames(makeMenu("imageFrames", {Translations::extractEveryFrame, Translations::extractxFrames,
                                        Translations::extractEveryxSeconds})),
      m_width(new AtLeastOneField("imagesWidth", "Width")),
      m_height(new AtLeastOneField("imagesHeight", "Height")),
      m_amount(new AtLeastOneField("imagesFramesSecs", "Frames or seconds")),
      m_progress(new QProgressBar),
      m_close(new QPushButton("Close")),
      m_start(new QPushButton)
{
    setWindowTitle(Translations::windowtitleExportimages);
    setWindowModality(Qt::WindowModal);
    setFixedSize(582, 228);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(makeHeader(), 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addLayout(makeChoices());
    layout->addStretch();
    layout->addLayout(makeButtonRow());

    // setTabOrder() needs both widgets in the same window, so this follows the layouts, which make
    // them children of the dialog. Tab goes through the menus, then the buttons, then the number
    // fields.
    const QList<QWidget*> order{m_format, m_resolution, m_frames, m_start, m_close, m_width, m_height, m_amount};
    for (qsizetype next = 1; next < order.size(); ++next)
        setTabOrder(order[next - 1], order[next]);
    // No signal has come for the first row or for the idle engine, so both states are set by hand.
    showChosenSize();
    showRunState();

    connect(m_resolution, &QComboBox::currentIndexChanged, this, &WindowMTI::showChosenSize);
    connect(m_start, &QPushButton::clicked, this, &WindowMTI::startOrCancel);
    connect(m_close, &QPushButton::clicked, this, &WindowMTI::reject);

    connect(&m_engine, &MTIMainEngine::started, this, &WindowMTI::showRunState);
    connect(&m_engine, &MTIMainEngine::progressChanged, m_progress, &QProgressBar::setValue);
    // Slots run in the order of their connection: the window is back in its idle state before the
    // next one hides it.
    connect(&m_engine, &MTIMainEngine::ended, this, &WindowMTI::showRunState);
    connect(&m_engine, &MTIMainEngine::ended, this, &QWidget::hide);
    // The log belongs to the parent, not to this window, which the end of a run hides.
    connect(&m_engine, &MTIMainEngine::errorLogRaised, this,
            [parent](const QString& text) { (new WindowProtection(text, parent))->show(); });
}

QLayout* WindowMTI::makeChoices()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    int row = 0;
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // convert to it.
    for (const auto& [caption, menu] :
         {std::pair{"Image Format :", m_format}, {"Image Resolution :", m_resolution}, {"Time Frame :", m_frames}}) {
        auto* label = new QLabel(caption);
        label->setBuddy(menu);
        grid->addWidget(label, row, 1, Qt::AlignRight);
        grid->addWidget(menu, row++, 2);
    }
    // Rows 1 and 2 are those that the loop gave to the resolution and time frame menus, so each
    // field stands beside its menu. The empty outer columns 0 and 5 share the spare width and
    // centre the rest.
    grid->addWidget(m_width, 1, 3);
    grid->addWidget(m_height, 1, 4);
    grid->addWidget(m_amount, 2, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(5, 1);
    return grid;
}

QLayout* WindowMTI::makeButtonRow()
{
    m_progress->setObjectName("MTIProgressBar");
    m_progress->setTextVisible(false);
    m_close->setAutoDefault(false);
    m_start->setDefault(true);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_progress, 1);
    row->addStretch();
    row->addWidget(m_close);
    row->addWidget(m_start);
    return row;
}

// "1280x720" fills the fields with "1280" and "720", which the user may then change. The first row
// empties and disables both; takeRequest() does not read them in that case.
void WindowMTI::showChosenSize()
{
    const bool isScaled = m_resolution->currentIndex() > 0;
    const QString size = isScaled ? m_resolution->currentText() : QString();
    m_width->setEnabled(isScaled);
    m_height->setEnabled(isScaled);
    m_width->setText(size.section('x', 0, 0));
    m_height->setText(size.section('x', 1));
}

void WindowMTI::showRunState()
{
    const bool isRunning = m_engine.isRunning();
    // Reset at the start and at the end, so that a new run does not begin with the last one's bar.
    m_progress->setValue(0);
    m_progress->setVisible(isRunning);
    m_close->setVisible(!isRunning);
    m_start->setText(isRunning ? "Cancel" : "Extract");
}

std::optional<ExtractionRequest> WindowMTI::takeRequest()
{
    // The cast relies on the rows of m_frames standing in the order of FrameChoice's values.
    ExtractionRequest request{.imageFormat = m_format->currentText(),
                              .frames = static_cast<FrameChoice>(m_frames->currentIndex())};
    // A text that begins with a number and goes on, as "1_000" or "2.5" frames, would be read as another number.
    const auto read = [this](AtLeastOneField& field, const TypedRule& rule, const char* what) -> std::optional<double> {
        // The field may still have the focus, as when Enter presses the default button, so it is
        // settled here too. The check and the message then use the text that the field shows.
        field.settle();
        const std::optional<double> number = typedNumberOf(rule, field.text());
        if (!number)
            showMessage(this, {QString("The %1 \"%2\" is not one that the images can take.").arg(what, field.text()),
                               howToType(rule)});
        return number;
    };
    if (m_resolution->currentIndex() > 0) {
        const std::optional<double> width = read(*m_width, typed::side, "width");
        // The height is read only after a valid width, so two bad fields raise one message, not
        // two.
        const std::optional<double> height = width ? read(*m_height, typed::side, "height") : std::nullopt;
        if (!height)
            return std::nullopt;
        request.size = QSize(truncatedInt(*width), truncatedInt(*height));
    }
    if (request.frames != FrameChoice::EveryFrame) {
        const bool frames = request.frames == FrameChoice::FirstFrames;
        // The same field holds a count of frames or a time in seconds, and each has its own rule.
        // For every frame it is not read at all, so a bad text there does no harm.
        const std::optional<double> amount = frames ? read(*m_amount, typed::stillFrames, "count of frames")
                                                    : read(*m_amount, typed::stillSeconds, "time between images");
        if (!amount)
            return std::nullopt;
        request.amount = *amount;
    }
    return request;
}

// The engine's state decides, not the button's text. Where takeRequest() gives nothing, no run
// starts and the window stays open for a correction.
void WindowMTI::startOrCancel()
{
    if (m_engine.isRunning())
        m_engine.stop();
    else if (const std::optional<ExtractionRequest> request = takeRequest())
        m_engine.StartMTIEngine(m_batch.selectedJob(), *request);
}

void WindowMTI::reject()
{
    // Hiding Close is not enough: Escape and the title bar's close button also end up in reject().
    if (m_engine.isRunning())
        return;
    QDialog::reject();
    // Deletion waits for the event loop, so the click or key event that led here can finish first.
    deleteLater();
}

} // namespace tovicut
