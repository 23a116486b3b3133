/*
 * Gives Qt a home and a platform before the application object is built, then runs the tests. A
 * listener gives each test a fresh home that lasts from its start to its end.
 */
#include "base/leak_suppressions.h"
#include "controls/theme.h"
#include "support/scratch.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <optional>

namespace {

class FreshHomeForEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_home.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        // Objects waiting in deleteLater() are destroyed here, while the test's home still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    std::optional<tovicut::ScratchHome> m_home;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeForEachTest);

    const tovicut::ScratchHome homeForQt;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TOVICUT_TEST_PLATFORM", "offscreen").toUtf8());
    const QApplication application(argc, argv);
    tovicut::applyTheme();
    return RUN_ALL_TESTS();
}
