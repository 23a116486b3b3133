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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    std::optional<tovicut::ScratchHome> m_home;
};

} // namespace

#ifdef __SANITIZE_ADDRESS__
// fontconfig leaks a little of the configuration that it reads again as Qt lets go of its font database at the end, in
// a scratch home deep in a long temporary folder; that is the system's library, and the leak checker then fails the
// listing of the tests before one has run.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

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
