/*
 * Checks the JSON that describes a stage node: how numbers are shortened, which values a clip
 * gives with tint, glow and custom fields set, and what a plain text field gives. Comparing dumped
 * text, not parsed values, also pins down number format and key order.
 */
#include "automation/AutomationDump.h"

#include <gtest/gtest.h>

#include "../stage/StageTestSupport.h"

namespace tally::automation {
namespace {

using stage::testing::boxClip;

TEST(AutomationDump, NumbersAreCompact) {
    // Numbers are rounded to three decimals and lose a needless fraction: 1.23456 gives 1.235, and
    // -0.0001 gives 0 without a minus sign. Huge values must survive the rounding, and NaN, which
    // JSON cannot express, becomes null.
    EXPECT_EQ(compactNumber(5.0).dump(), "5");
    EXPECT_EQ(compactNumber(-0.0001).dump(), "0");
    EXPECT_EQ(compactNumber(1.23456).dump(), "1.235");
    EXPECT_EQ(compactNumber(-2.5).dump(), "-2.5");
    EXPECT_EQ(compactNumber(0.1 + 0.2).dump(), "0.3");
    EXPECT_EQ(compactNumber(1e300).dump(), "1e+300");
    EXPECT_EQ(compactNumber(std::numeric_limits<double>::quiet_NaN()).dump(), "null");
}

TEST(AutomationDump, ClipWithTintGlowAndFields) {
    auto stage = std::make_shared<stage::Stage>(100, 100);
    auto parent = boxClip("area0", 10, 20, 30, 40);
    auto partner = boxClip("btn1", 0, 0);
    stage->addChild(parent);
    stage->addChild(partner);
    auto text = std::make_shared<stage::TextField>();
    text->setName("txt");
    text->setText("你好 1");
    parent->addChild(text);
    parent->setScaleX(2);
    parent->setTint(stage::Tint::tint(0x336699));
    stage::Glow glow;
    glow.blurX = glow.blurY = 20;
    parent->setGlows({glow});
    // Fields are set in a different order from the one expected below, where they are sorted by
    // name. One value of each kind is used, as each has its own JSON form.
    parent->fields().set("pos", stage::Point{10.25, 20});
    parent->fields().set("index", 3);
    parent->fields().set("isOver", true);
    parent->fields().set("link", std::weak_ptr<stage::Node>(partner));
    parent->fields().set("trans", stage::Matrix{1, 0, 0, 1, 5, 6});

    auto j = dumpNode(*parent);
    EXPECT_EQ(j["name"], "area0");
    EXPECT_EQ(j["frame"], 1);
    EXPECT_EQ(j["playing"], true);
    EXPECT_EQ(j["scaleX"], 2);
    // The clip has no text of its own; this comes from its child text field.
    EXPECT_EQ(j["text"], "你好 1");
    // 0x336699 splits into the bytes 0x33, 0x66 and 0x99, which are 51, 102 and 153.
    EXPECT_EQ(j["tint"].dump(), R"({"r":51,"g":102,"b":153})");
    // Only the two blurs were set, so the other values are the glow's defaults; 16711680 is
    // 0xFF0000, pure red.
    EXPECT_EQ(
        j["glow"].dump(),
        R"({"color":16711680,"alpha":1,"blurX":20,"blurY":20,"strength":2,"quality":1,"inner":false,"knockout":false})");
    EXPECT_EQ(j["children"].dump(), R"(["txt"])");
    EXPECT_EQ(
        j["fields"].dump(),
        R"({"index":3,"isOver":true,"link":"btn1","pos":{"x":10.25,"y":20},"trans":{"a":1,"b":0,"c":0,"d":1,"tx":5,"ty":6}})");
    EXPECT_EQ(j["bounds"]["x"], 10);
    EXPECT_EQ(j["bounds"]["y"], 20);
    // Every key, in its fixed order.
    std::string keys;
    for (auto& [key, value] : j.items()) keys += key + " ";
    EXPECT_EQ(keys,
              "name class frame frames label playing visible x y rotation scaleX scaleY alpha pointer "
              "pointerChildren text tint glow bounds children fields ");

    // Both owners must let go before the weak link expires: this local pointer and the stage,
    // where the partner is child 1 because it was added second.
    partner.reset();
    stage->removeChildAt(1);
    EXPECT_EQ(dumpNode(*parent)["fields"]["link"], nullptr);  // the partner is gone
}

TEST(AutomationDump, OtherNodesGiveNullForClipKeys) {
    stage::TextField text;
    text.setText("7");
    auto j = dumpNode(text);
    // The key is added to the message so that a failure tells which one was not null.
    for (const char* key : {"frame", "frames", "label", "playing", "tint", "glow"})
        EXPECT_TRUE(j[key].is_null()) << key;
    EXPECT_EQ(j["class"], "TextField");
    EXPECT_EQ(j["text"], "7");
}

}  // namespace
}  // namespace tally::automation
