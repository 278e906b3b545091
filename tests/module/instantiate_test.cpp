// Instantiation: symbols become clips of their classes, leaves become
// shapes, texts and images, and a factory makes fresh copies.
#include <gtest/gtest.h>

#include "TestModules.h"
#include "module/EmbeddedSounds.h"
#include "module/Instantiate.h"
#include "stage/Leaves.h"
#include "stage/Services.h"

namespace tally::module {
namespace {

// A content class that records the arguments it was made with.
class RecordingClip : public stage::Clip {
public:
    // Keeps a copy of the variant so a test can see afterwards what the instantiator handed over.
    explicit RecordingClip(const ClassArgs& args) : Clip(args.timeline), variant(args.variant) {}
    std::string className() const override { return "game1"; }
    std::string variant;
};

// Registers the classes that richModule's root and buttons name, and collects the log lines the
// tests compare.
class InstantiateTest : public ::testing::Test {
protected:
    InstantiateTest() {
        registry.add("game1", [](const ClassArgs& a) { return std::make_shared<RecordingClip>(a); }, {"L5"});
        registry.add("pexa.ButtonBase",
                     [](const ClassArgs& a) { return std::make_shared<stage::Clip>(a.timeline); });
        // The sink captures this fixture, so the destructor must remove it; a later log line would
        // otherwise write into a destroyed vector.
        stage::debuglog::setSink([this](std::string_view line) { log.emplace_back(line); });
    }
    ~InstantiateTest() override { stage::debuglog::setSink({}); }

    ClassRegistry registry;
    std::vector<std::string> log;
};

TEST_F(InstantiateTest, RootGetsClassVariantScopeAndFirstFrame) {
    auto data = std::make_shared<const ModuleData>(testing::richModule());
    auto scope = std::make_shared<stage::Scope>("game1.tmod");
    // The last argument is the module's name as it appears in log lines and embedded sound ids.
    ModuleInstantiator inst(data, registry, scope, "game1.tmod");
    auto root = inst.instantiateRoot();
    auto* recorded = dynamic_cast<RecordingClip*>(root.get());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->variant, "L5");
    EXPECT_EQ(root->ownScope(), scope);
    // A node's symbol is the factory that made it, so the two can be compared by identity.
    EXPECT_EQ(root->symbol(), inst.rootFactory());
    EXPECT_EQ(root->frameCount(), 3);
    EXPECT_EQ(root->timeline().frameOfLabel("end"), 3);

    // Frame 1 in stacking order: shape, btn0, btn1, txt, mcApple.
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_NE(dynamic_cast<stage::ShapeNode*>(root->childAt(0).get()), nullptr);
    auto btn1 = root->childByName("btn1");
    ASSERT_NE(btn1, nullptr);
    EXPECT_EQ(btn1->symbol()->symbolName(), "Button");
    const auto& buttonFrames = std::dynamic_pointer_cast<stage::Clip>(btn1)->timeline().frames;
    // The stop flags come over from the symbol's frames: richModule sets one on the first frame of
    // "Button" and none on the second.
    EXPECT_TRUE(buttonFrames[0].stop);
    EXPECT_FALSE(buttonFrames[1].stop);
    // The x of 30 is the translation part of btn1's placement matrix {0.5, 0.25, -0.25, 0.5, 30,
    // 40}.
    EXPECT_EQ(btn1->x(), 30);
    EXPECT_FALSE(btn1->visible());
    // The placement's tint lists four multipliers and then the offsets, so the fifth value, 10, is
    // the red one.
    EXPECT_EQ(btn1->tint().redOffset, 10);
    // Every clip of the module carries the scope, so it stops wherever it is moved.
    EXPECT_EQ(btn1->ownScope(), scope);

    auto txt = std::dynamic_pointer_cast<stage::TextField>(root->childByName("txt"));
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->text(), "十二点半 12:30");
    EXPECT_EQ(txt->style().size, 32);
    EXPECT_EQ(txt->boxWidth(), 200);
    auto pic = std::dynamic_pointer_cast<stage::ImageNode>(root->childByName("mcApple"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->image()->width, 64);
    EXPECT_TRUE(log.empty());
}

TEST_F(InstantiateTest, VariantGoesToTheRootClassOnly) {
    ModuleData m = testing::richModule();
    // Symbol 1 is "Button". Sharing the root's class makes its instances RecordingClips, so the
    // variant they received can be read.
    m.symbols[1].className = "game1";  // the buttons now use the root's class too
    ModuleInstantiator inst(std::make_shared<const ModuleData>(m), registry, nullptr, "m");
    auto root = inst.instantiateRoot();
    auto* button = dynamic_cast<RecordingClip*>(root->childByName("btn0").get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->variant, "");
}

TEST_F(InstantiateTest, UnknownClassMakesPlainClipAndLogsOnce) {
    ModuleData m = testing::richModule();
    m.symbols[1].className = "Codes.Missing";
    ModuleInstantiator inst(std::make_shared<const ModuleData>(m), registry, nullptr, "lession1/game1.tmod");
    auto root = inst.instantiateRoot();
    auto btn0 = std::dynamic_pointer_cast<stage::Clip>(root->childByName("btn0"));
    ASSERT_NE(btn0, nullptr);
    EXPECT_EQ(btn0->className(), "Clip");
    // The fallback changes the class alone: the plain clip keeps both frames of "Button".
    EXPECT_EQ(btn0->frameCount(), 2);
    // btn0 and btn1 are both made from "Button", so a line written per instance would give two.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "module lession1/game1.tmod: unknown class \"Codes.Missing\" of symbol \"Button\", made a "
              "plain clip");
}

TEST_F(InstantiateTest, CopyIsFreshInstanceOfTheSameSymbol) {
    ModuleInstantiator inst(std::make_shared<const ModuleData>(testing::richModule()), registry, nullptr,
                            "m");
    auto root = inst.instantiateRoot();
    auto btn0 = std::dynamic_pointer_cast<stage::Clip>(root->childByName("btn0"));
    // Changes frame, position and fields so that the copy has something it could wrongly inherit.
    btn0->showFrame(2);
    btn0->setX(500);
    btn0->fields().set("pos", stage::Point{1, 2});

    // Builds from the symbol's definition, not from the node. The placement belongs to the
    // parent's frame, so x is 0 in the copy, neither the placed 10 nor the 500 set above.
    auto copy = std::dynamic_pointer_cast<stage::Clip>(btn0->symbol()->instantiate());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, btn0);
    EXPECT_EQ(copy->symbol(), btn0->symbol());
    EXPECT_EQ(copy->frame(), 1);
    EXPECT_EQ(copy->x(), 0);
    EXPECT_FALSE(copy->fields().has("pos"));
    EXPECT_EQ(copy->childCount(), 1);  // frame 1 of "Button": the shape

    // Leaves copy too: a copy of the text field is a new field with the content text.
    auto txt = root->childByName("txt");
    auto txtCopy = std::dynamic_pointer_cast<stage::TextField>(txt->symbol()->instantiate());
    ASSERT_NE(txtCopy, nullptr);
    EXPECT_EQ(txtCopy->text(), "十二点半 12:30");
    EXPECT_EQ(inst.factory("Glow")->symbolName(), "Glow");
    // An unknown symbol name gives null instead of throwing.
    EXPECT_EQ(inst.factory("Nope"), nullptr);
}

TEST_F(InstantiateTest, EmbeddedSoundsLiveAsLongAsTheirModule) {
    auto data = std::make_shared<const ModuleData>(testing::richModule());
    // Declared outside the block so that the clip outlives the instantiator that made it.
    stage::ClipPtr root;
    {
        ModuleInstantiator inst(data, registry, nullptr, "Volume6/lession2/tanmi1.tmod");
        root = inst.instantiateRoot();
    }
    // Index 0 in the frame's definition has become a reference whose id is the module name, "#"
    // and the sound's name.
    const auto& sounds = root->timeline().frames[0].sounds;
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, "Volume6/lession2/tanmi1.tmod#jingle");
    EXPECT_EQ(sounds[0].label, "jingle");
    // The pointer does not keep the module alive, so the later checks look the id up again instead
    // of using it.
    const SoundDef* found = findEmbeddedSound(sounds[0].id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mp3.size(), 300u);
    EXPECT_EQ(found->durationMs, 1250);
    EXPECT_EQ(findEmbeddedSound("Volume6/lession2/tanmi1.tmod#nope"), nullptr);

    // A copy, because sounds refers into root's timeline and dangles once root is released.
    const std::string id = sounds[0].id;
    data.reset();
    EXPECT_NE(findEmbeddedSound(id), nullptr);  // the clip still holds the module
    // Drops the last owner of the module data, and the lookup stops finding the sound without an
    // explicit unregister call.
    root.reset();
    EXPECT_EQ(findEmbeddedSound(id), nullptr);
}

}  // namespace
}  // namespace tally::module
