// The main window's route table: every route answers to a control that some
// layout has, and no route is made unreachable by one checked before it.
#include <set>

#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QXmlStreamReader>

#include "fake_scanner.h"
#include "routes_fixture.h"
#include "ui/kit/control_name.h"
#include "ui/kit/notify.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/skin.h"
#include "ui/pages/macro/view/macro_view.h"
#include "ui/pages/profile/view/device_profile_ui.h"
#include "ui/shell/main_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// Control names compare without case, as the router compares them.
using NameSet = std::set<QString>;

void AddName(NameSet& names, const QString& name) {
    if (!name.isEmpty()) names.insert(name.toLower());
}

// Every widget name of every layout below the skin folder: the window
// layouts, the custom controls and the generated device layouts.
NameSet LayoutControlNames() {
    NameSet names;
    QDirIterator files(Skin::Instance().Dir(), {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            continue;
        }
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("widget"))
                AddName(names, xml.attributes().value(QLatin1String("name")).toString());
        }
        EXPECT_FALSE(xml.hasError()) << file.fileName().toStdString() << ": " << xml.errorString().toStdString();
    }
    return names;
}

class RouteTable : public RoutesTest {
protected:
    std::unique_ptr<CMainWnd> MakeWindow() {
        MainWndOptions options = FakeScanOptions(scanner_);
        auto window = std::make_unique<CMainWnd>(options);
        EXPECT_TRUE(window->Create());
        return window;
    }
    // The layouts' names and those of the controls built in code: the
    // profile page and the device list's entries.
    NameSet KnownControlNames() {
        NameSet names = LayoutControlNames();
        CDeviceProfileUI profile(*keyboard);
        CDeviceOptionUI entry;
        // A step row of the macro page.
        QListWidget steps;
        features::macro_editor::StepList one;
        one.Load({macros::MacroEvent{}});
        MacroView([&steps](const QString&) -> QWidget* { return &steps; }).ShowSteps(one);
        for (QWidget* built : {static_cast<QWidget*>(&profile), static_cast<QWidget*>(&entry),
                               static_cast<QWidget*>(&steps)}) {
            AddName(names, built->objectName());
            for (QWidget* w : built->findChildren<QWidget*>()) AddName(names, w->objectName());
        }
        return names;
    }

    FakeScanner::Shared scanner_;
};

bool HasControl(const NameSet& names, const RouteKey& key) {
    const QString wanted = key.name.toLower();
    if (!key.prefix) return names.count(wanted) != 0;
    for (const QString& name : names) {
        SplitName split;
        if (SplitControlName(name, split) && split.prefix == wanted) return true;
    }
    return false;
}

QString Describe(const RouteKey& key) {
    return QStringLiteral("%1%2 (type %3%4)")
        .arg(key.name, key.prefix ? QStringLiteral("<n>") : QString())
        .arg(static_cast<int>(key.type))
        .arg(key.pending ? QStringLiteral(", pending") : QString());
}

// Routed, but no layout places the control yet: the defaults button of the
// settings pages has no place in the device layouts. Listed so the gap stays
// visible; the test fails once a layout has it, to have it removed here.
const char* const kRoutedWithoutControl[] = {"default_btn"};

bool IsKnownGap(const RouteKey& key) {
    for (const char* name : kRoutedWithoutControl) {
        if (!key.prefix && key.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Pending routes belong to pages not built yet, whose controls no layout has
// so far; every real route must reach a control the user can operate.
TEST_F(RouteTable, EveryRealRouteAnswersToAControlOfSomeLayout) {
    auto window = MakeWindow();
    const NameSet names = KnownControlNames();
    ASSERT_GT(names.size(), 100u);
    const std::vector<RouteKey> keys = window->Router().Keys();
    size_t real = 0;
    for (const RouteKey& key : keys) {
        if (key.pending) continue;
        ++real;
        if (IsKnownGap(key)) EXPECT_FALSE(HasControl(names, key)) << Describe(key).toStdString() << " is placed now";
        else EXPECT_TRUE(HasControl(names, key)) << Describe(key).toStdString();
    }
    EXPECT_GT(real, 30u);
}

TEST_F(RouteTable, NoRouteIsShadowedByAnother) {
    auto window = MakeWindow();
    for (const RouteShadowing& s : window->Router().ShadowedRoutes()) {
        ADD_FAILURE() << Describe(s.shadowed).toStdString() << " never runs: " << Describe(s.by).toStdString()
                      << " takes it first";
    }
}

TEST(RouteShadowingTest, WhatAnEarlierRouteTakesFromALaterOne) {
    auto key = [](const char* name, bool prefix, bool caseSensitive = false, NotifyType type = NotifyType::Click) {
        return RouteKey{type, QLatin1String(name), prefix, caseSensitive, false};
    };
    struct Case {
        RouteKey earlier, later;
        bool shadows;
        const char* why;
    };
    const Case cases[] = {
        {key("ok_btn", false), key("OK_btn", false), true, "same name, case ignored"},
        {key("ok_btn", false, true), key("OK_btn", false, true), false, "both exact, different case"},
        {key("ok_btn", false, true), key("ok_btn", false, false), false, "exact one leaves other spellings"},
        {key("ok_btn", false), key("ok_btn", false, false, NotifyType::SelectChanged), false, "other type"},
        {key("key_", true), key("key_", true), true, "same prefix"},
        {key("key_", true), key("key_12", false), true, "prefix takes the numbered name"},
        {key("key_", true), key("key_butt_keysave", false), false, "not a numbered name"},
        {key("key_", true), key("key_ComBox_check_", true), false, "a longer prefix is another prefix"},
        {key("key_12", false), key("key_", true), false, "the specific route first on purpose"},
        {key("DPI_slider_", true), key("telmo_DPI_slider_", true), false, "different prefixes"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shadows(c.earlier, c.later), c.shadows) << c.why;
}

TEST_F(RoutesTest, PendingRoutesNeverTakeARealRouteRegisteredAfterThem) {
    router.RegisterPending(NotifyType::Click, QStringLiteral("key_"), true);
    int ran = 0;
    router.RegisterRoute(NotifyType::Click, QStringLiteral("key_"), true, [&ran](RouteContext&) { ++ran; });
    EXPECT_TRUE(Send(keyboard.get(), notify::kClick, QStringLiteral("key_3")));
    EXPECT_EQ(ran, 1);
    // The pending entry is stale now and reported so.
    const std::vector<RouteShadowing> shadowed = router.ShadowedRoutes();
    ASSERT_EQ(shadowed.size(), 1u);
    EXPECT_TRUE(shadowed[0].shadowed.pending);
    EXPECT_FALSE(shadowed[0].by.pending);
}

TEST_F(RoutesTest, ARouteBehindAnEqualOneIsReported) {
    router.RegisterRoute(NotifyType::Click, QStringLiteral("default_btn"), false, [](RouteContext&) {});
    router.RegisterRoute(NotifyType::Click, QStringLiteral("Default_Btn"), false, [](RouteContext&) {});
    const std::vector<RouteShadowing> shadowed = router.ShadowedRoutes();
    ASSERT_EQ(shadowed.size(), 1u);
    EXPECT_EQ(shadowed[0].shadowed.name, QStringLiteral("Default_Btn"));
}

}  // namespace
}  // namespace pinecrest::ui::test
