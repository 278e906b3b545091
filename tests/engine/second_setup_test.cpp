// A template set up a second time (a controller's InitGame run again, a
// variant that sets up the same template twice) keeps one set of handlers:
// the handlers of the first set-up fall silent, so one click has its effect
// once. Each row builds the children a template needs, sets the template up
// twice, acts once and reads the effect.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "Vemora/Games/Click_PlaySd.h"
#include "Vemora/Games/Click_RadioBtn.h"
#include "Vemora/Games/Click_ShowMc.h"
#include "Vemora/Games/Click_Switch.h"
#include "Vemora/Games/DrawingBoard.h"
#include "Vemora/Games/Link_Points_Click.h"
#include "Vemora/Games/Link_Single.h"
#include "Vemora/Games/Print_Color.h"
#include "Vemora/Games/Print_Jump.h"
#include "engine/click_fixture.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

using namespace Vemora::Games;

class SecondSetUpTest : public EngineTest {
protected:
    stage::Clip& child(const std::string& name) {
        auto c = std::dynamic_pointer_cast<stage::Clip>(root->childByName(name));
        EXPECT_TRUE(c) << name;
        return *c;
    }
    int countLogged(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    stage::ClipPtr root;
};

int drawingNodesIn(const stage::Node& node) {
    return static_cast<int>(std::count_if(node.children().begin(), node.children().end(), [](const auto& c) {
        return dynamic_cast<const stage::DrawingNode*>(c.get()) != nullptr;
    }));
}

struct Row {
    const char* name;
    // Builds the children on `root` and returns one set-up of one template
    // object (the row runs it twice).
    std::function<std::function<void()>(SecondSetUpTest&, stage::Clip& root)> prepare;
    std::function<void(SecondSetUpTest&)> act;
    // Read after the act; `once` is its value when the act took effect once.
    std::function<int(SecondSetUpTest&)> effect;
    int once;
};

TEST_F(SecondSetUpTest, OneActTakesEffectOnceAfterTwoSetUps) {
    auto* t = this;
    const Row rows[] = {
        {"Click_Switch",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 3, 0, 0);
             auto game = std::make_shared<Click_Switch>();
             return [game, &r] { game->Init(1, 2, {2}, 1, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return t->child("btn0").frame(); }, 2},
        {"Click_ShowMc",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 1, 0, 0);
             addButton(r, "mc0", 1, 200, 0);
             auto game = std::make_shared<Click_ShowMc>();
             return [game, &r] { game->Init("btn", "mc", 1, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return t->child("mc0").visible() ? 1 : 0; }, 1},
        {"Click_RadioBtn",
         [](SecondSetUpTest&, stage::Clip& r) {
             for (int i = 0; i < 3; ++i) addButton(r, "btnP" + std::to_string(i), 2, 60.0 * i, 0);
             auto game = std::make_shared<Click_RadioBtn>();
             return [game, &r] { game->Init(3, "btnP", 1, 2, std::nullopt, {{0, 1, 2}}, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btnP1")); },
         // Each selection writes the index of the selected button.
         [t](SecondSetUpTest&) { return t->countLogged("1"); }, 1},
        {"Click_PlaySd",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 1, 0, 0);
             auto game = std::make_shared<Click_PlaySd>();
             return [game, &r] { game->Init("btn", 1, "Game3", &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return static_cast<int>(t->sound.played().size()); }, 1},
        {"Link_Single",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 1, 0, 0);
             addButton(r, "btn1", 1, 200, 0);
             auto game = std::make_shared<Link_Single>();
             return [game, &r] { game->Init("btn", {1, 0}, &r); };
         },
         // A click on an item starts a line; a second reaction to the same
         // click would take it back as a click on the item under way.
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return drawingNodesIn(*t->root); }, 1},
        {"Link_Points_Click",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "host", 1, 400, 400, 1);
             addButton(r, "mcLight", 2, 400, 300, 1);
             addButton(r, "btn1", 1, 0, 0);
             addButton(r, "btn2", 1, 200, 0);
             auto game = std::make_shared<Link_Points_Click>();
             return [game, &r] { game->InitGame("btn", 2, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn1")); },
         [t](SecondSetUpTest&) { return drawingNodesIn(t->child("host")); }, 1},
        // Painting twice with the same colour looks the same: what shows the
        // fault is the second listener on the area.
        {"Print_Jump",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 4, 0, 0);
             addButton(r, "color0", 2, 200, 0);
             auto game = std::make_shared<Print_Jump>();
             return [game, &r] { game->InitGame("btn", 1, 1, std::vector<int>{2}, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return t->child("btn0").listenerCount(stage::events::kClick); }, 1},
        {"Print_Color",
         [](SecondSetUpTest&, stage::Clip& r) {
             addButton(r, "btn0", 1, 0, 0);
             addButton(r, "btnC0", 2, 200, 0);
             auto game = std::make_shared<Print_Color>();
             return [game, &r] { game->Init("btn", 1, {0xFF0000}, std::nullopt, &r); };
         },
         [t](SecondSetUpTest&) { t->clickOn(t->child("btn0")); },
         [t](SecondSetUpTest&) { return t->child("btn0").listenerCount(stage::events::kClick); }, 1},
        {"DrawingBoard",
         [](SecondSetUpTest&, stage::Clip& r) {
             auto board = clip(1, "mcBoard");
             board->addChild(square(200, 100, 100));
             r.addChild(board);
             r.addChild(clip(1, "region"));
             r.addChild(clip(1, "mcColorBoard"));
             addButton(r, "mcPen", 5, 0, 0, 20);
             auto game = std::make_shared<DrawingBoard>();
             return [game, &r] {
                 game->InitDrawWithTools(&r);
                 r.fields().set("strokes", std::weak_ptr<stage::Node>(game->strokes()));
             };
         },
         [t](SecondSetUpTest&) {
             t->stage.pointerMove({150, 150});
             t->stage.tick();
             t->stage.pointerDown();
         },
         // A press on the board starts one stroke.
         [t](SecondSetUpTest&) {
             auto strokes = std::dynamic_pointer_cast<stage::DrawingNode>(t->root->fields().node("strokes"));
             if (!strokes) return -1;
             const auto& c = strokes->strokes().commands();
             return static_cast<int>(std::count_if(c.begin(), c.end(), [](const auto& cmd) {
                 return cmd.kind == stage::Strokes::Command::Kind::MoveTo;
             }));
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (root) stage.removeChild(root.get());
        root = clip(1, "root");
        stage.addChild(root);
        auto setUp = row.prepare(*this, *root);
        setUp();
        setUp();
        log.clear();
        row.act(*this);
        EXPECT_EQ(row.effect(*this), row.once);
        stage.pointerUp();
    }
}

}  // namespace
}  // namespace tally::enginetest
