// One copy per user: a second start wakes the first and leaves with 0.
#include <QApplication>
#include <QUuid>

#include "ui/shell/single_instance.h"
#include "ui/shell/startup.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// These tests cover the one-copy-per-user lock: claiming it, the second claim's request that the
// first copy come forward, a full start that gives way, and a lock left by a copy that is gone.
// Each test uses a new lock name, so tests and parallel runs never share a lock. A second claim
// must return Role::Second and make the first copy emit ActivationRequested once. Calling
// RunPinecrest with the taken name must return 0 and add no top-level window. A claim whose object
// has been destroyed must not stop the next claim from being First.
class SingleInstanceTest : public UiTest {
protected:
    // Id128 writes the UUID as 32 hex digits with no braces or dashes.
    QString name_ = QStringLiteral("pinecrest-test-") + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(SingleInstanceTest, SecondClaimAsksTheFirstToComeForward) {
    SingleInstance first(name_);
    ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++activations; });

    SingleInstance second(name_);
    EXPECT_EQ(second.Claim(), SingleInstance::Role::Second);
    // The count is polled through the event loop rather than read right after Claim returns.
    EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
}

TEST_F(SingleInstanceTest, SecondStartExitsZeroWithoutAWindowAndRaisesTheFirst) {
    SingleInstance first(name_);
    ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++activations; });

    // The top-level window count is taken before the start, so an equal count afterwards shows
    // that no window was opened.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    StartupOptions options;
    options.instanceName = name_;
    EXPECT_EQ(RunPinecrest(options), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
}

TEST_F(SingleInstanceTest, LockOfACopyThatIsGoneDoesNotBlockTheNextStart) {
    {
        SingleInstance crashed(name_);
        ASSERT_EQ(crashed.Claim(), SingleInstance::Role::First);
    }
    SingleInstance next(name_);
    EXPECT_EQ(next.Claim(), SingleInstance::Role::First);
}

}  // namespace
}  // namespace pinecrest::ui::test
