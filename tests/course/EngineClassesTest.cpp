/*
 * Fills a fresh class registry and creates one object per content text, checking the class name it
 * reports and, for the clocks, the variant it was given.
 */
#include <gtest/gtest.h>

#include "Codes/Clock_Main.h"
#include "Codes/EngineClasses.h"
#include "engine/EngineTestKit.h"

namespace tally::enginetest {
namespace {

using Variant = Codes::Clock_Main::Variant;

TEST(EngineClasses, ContentClassTextsMakeTheirClasses) {
    module::ClassRegistry registry;
    Codes::registerEngineClasses(registry);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pexa.ButtonBase", "pexa.ButtonBase"},           {"Codes.Clock_Main", "Codes.Clock_Main"},
        {"Codes.Clock_Main2", "Codes.Clock_Main"},        {"wrong", "wrong"},
        {"Codes.PressHighlight", "Codes.PressHighlight"}, {"Codes.StagedReveal", "Codes.StagedReveal"}};
    for (const auto& [text, className] : cases) {
        auto made = registry.create(text, {frames(2), ""});
        // Fatal, because the next line dereferences the object; the text in the message tells
        // which case failed.
        ASSERT_TRUE(made) << text;
        EXPECT_EQ(made->className(), className);
    }
    auto variantOf = [&](const std::string& text, const std::string& variant) {
        // The unchecked cast holds because the texts passed below all make a Clock_Main. Its
        // second variant comes from the text ending in 2 or from the variant string "2".
        return std::static_pointer_cast<Codes::Clock_Main>(registry.create(text, {frames(1), variant}))
            ->variant();
    };
    EXPECT_EQ(variantOf("Codes.Clock_Main", ""), Variant::StopsOnPointerOut);
    EXPECT_EQ(variantOf("Codes.Clock_Main", "2"), Variant::StopsOnRelease);
    EXPECT_EQ(variantOf("Codes.Clock_Main2", ""), Variant::StopsOnRelease);
}

}  // namespace
}  // namespace tally::enginetest
