/*
 * Exercises event dispatch and the node tree on small hand-built hierarchies. Many of the event
 * tests build the same three-level chain, attach listeners that append to a vector or a log,
 * dispatch from the leaf and compare the exact sequence heard, so a missing, additional or
 * reordered call fails. The tree tests check child order, parent links, stage notifications and
 * scope lookup after each change. Where lifetime matters, weak pointers watch a node, an owner or
 * a captured value, so which shared pointers are still held at each step is part of the test.
 */
#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::EventLog;

// Each member holds its own reference beside the one in the tree, so a node dies only when the
// member is reset and the node is detached as well.
struct Chain {
    std::shared_ptr<Container> root = std::make_shared<Container>();
    std::shared_ptr<Container> mid = std::make_shared<Container>();
    std::shared_ptr<Container> leaf = std::make_shared<Container>();
    Chain() {
        root->setName("root");
        mid->setName("mid");
        leaf->setName("leaf");
        root->addChild(mid);
        mid->addChild(leaf);
    }
};

TEST(Events, BubbleFromTargetUpwardsWithTargetAndCurrentTarget) {
    Chain c;
    std::vector<std::string> seen;
    // Every node gets the same listener, and an entry reads current<target: "mid<leaf" is mid
    // hearing an event aimed at leaf.
    for (auto* n : {c.root.get(), c.mid.get(), c.leaf.get()})
        n->listen("ping",
                  [&seen](Event& e) { seen.push_back(e.currentNode()->name() + "<" + e.target()->name()); });
    Event bubbling("ping", true);
    c.leaf->dispatch(bubbling);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf<leaf", "mid<leaf", "root<leaf"}));

    seen.clear();
    Event plain("ping", false);
    c.leaf->dispatch(plain);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf<leaf"}));
}

TEST(Events, StopPropagationFinishesTheCurrentNodeOnly) {
    Chain c;
    EventLog log;
    // Registered ahead of the log's listener on mid. The entry "ping@mid" therefore shows that
    // later listeners of the same node still run after the stop, while root hears nothing.
    c.mid->listen("ping", [](Event& e) { e.stopPropagation(); });
    log.listen(*c.mid, {"ping"});
    log.listen(*c.root, {"ping"});
    Event e("ping", true);
    c.leaf->dispatch(e);
    EXPECT_EQ(log.joined(), "ping@mid");
}

TEST(Events, ListenersChangedDuringDispatch) {
    Container n;
    std::vector<int> calls;
    // Captured by reference and filled in after the first listener is registered, so that listener
    // reads the real id once the event is dispatched.
    ListenerId second = 0;
    n.listen("go", [&](Event&) {
        calls.push_back(1);
        n.unlisten("go", second);                             // removed: not called now
        n.listen("go", [&](Event&) { calls.push_back(9); });  // added: waits
    });
    second = n.listen("go", [&](Event&) { calls.push_back(2); });
    n.listen(
        "go", [&](Event&) { calls.push_back(3); }, true);  // once
    Event e1("go");
    n.dispatch(e1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    Event e2("go");
    n.dispatch(e2);
    // The once-listener 3 was used up in the first round, and the 9 added there now runs. This
    // round adds a further 9, which waits in turn, so the list holds one 9 and not two.
    EXPECT_EQ(calls, (std::vector<int>{1, 9}));
}

TEST(Events, HandlerRemovingItsOwnNodeStillBubblesAlongTheFixedPath) {
    Chain c;
    std::weak_ptr<Container> leafAlive = c.leaf;
    EventLog log;
    c.leaf->listen("ping", [](Event& e) { e.currentNode()->removeFromParent(); });
    log.listen(*c.leaf, {"ping"});
    log.listen(*c.mid, {"ping"});
    log.listen(*c.root, {"ping"});
    Event e("ping", true);
    // Taken before the reset so the call can be made without an owning reference in the test.
    // Until the handler detaches the leaf, mid's child list keeps this pointer valid.
    Node* target = c.leaf.get();
    c.leaf.reset();  // the tree held the only other reference
    target->dispatch(e);
    // The leaf's second listener runs although the first has already detached the node, and mid
    // and root follow although the leaf no longer has a parent.
    EXPECT_EQ(log.joined(), "ping@leaf ping@mid ping@root");
    EXPECT_TRUE(leafAlive.expired());  // released once the dispatch is over
}

TEST(Events, HandlerRemovingTheNextListenersNode) {
    Chain c;
    EventLog log;
    c.leaf->listen("ping", [&c](Event&) {
        // Together these two steps drop the tree's and the test's references to mid. The log's
        // listener on mid still uses the node, so the dispatch itself must keep it alive until
        // then.
        c.root->removeChild(c.mid.get());
        c.mid.reset();
    });
    log.listen(*c.mid, {"ping"});
    log.listen(*c.root, {"ping"});
    Event e("ping", true);
    c.leaf->dispatch(e);
    // The path was fixed at the start: mid still hears it, then root.
    EXPECT_EQ(log.joined(), "ping@mid ping@root");
    EXPECT_EQ(c.root->childCount(), 0);
}

// A listener tied to an owner: it runs while the owner lives, holds it
// while it runs, and is dropped at its first event after the owner is gone.
TEST(Events, OwnedListenersEndWithTheirOwner) {
    Chain c;
    std::vector<std::string> seen;
    auto owner = std::make_shared<Container>();
    // Renewing the token silences the listeners tied to it so far, and the same token can then own
    // new ones.
    ListenerOwner token;
    c.leaf->listen(
        "ping", [&seen](Event&) { seen.push_back("node-owned"); }, owner);
    c.leaf->listen(
        "ping", [&seen](Event&) { seen.push_back("token-owned"); }, token);
    c.leaf->listen("ping", [&seen](Event&) { seen.push_back("plain"); });
    EXPECT_EQ(c.leaf->listenerCount("ping"), 3);

    Event first("ping");
    c.leaf->dispatch(first);
    EXPECT_EQ(seen, (std::vector<std::string>{"node-owned", "token-owned", "plain"}));

    owner.reset();
    token.renew();
    c.leaf->listen(
        "ping", [&seen](Event&) { seen.push_back("renewed"); }, token);
    // Four were registered: "node-owned" lost its node and "token-owned" was cut off by the
    // renewal, which leaves "plain" and "renewed".
    EXPECT_EQ(c.leaf->listenerCount("ping"), 2) << "silent listeners are not counted";
    seen.clear();
    Event second("ping");
    c.leaf->dispatch(second);
    EXPECT_EQ(seen, (std::vector<std::string>{"plain", "renewed"}));

    // A silent listener of a type never dispatched goes when the next one of
    // its type is added, and with it what it holds.
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    // The lambda's copy becomes the sole owner of the value after the reset below, so `watch`
    // tells whether the listener is still stored.
    c.leaf->listen(
        "tick", [held](Event&) {}, token);
    held.reset();
    token.renew();
    EXPECT_FALSE(watch.expired());
    c.leaf->listen("tick", [](Event&) {});
    EXPECT_TRUE(watch.expired());

    // An owner already gone: the listener never runs.
    c.leaf->listen(
        "pong", [&seen](Event&) { seen.push_back("never"); }, std::weak_ptr<Node>());
    EXPECT_FALSE(c.leaf->hasListener("pong"));
}

TEST(Events, AnOwnerTakenAwayByItsListenerLivesUntilTheListenerReturns) {
    Chain c;
    auto owner = std::make_shared<Container>();
    std::weak_ptr<Node> watch = owner;
    bool aliveInside = false;
    c.leaf->listen(
        "ping",
        [&](Event&) {
            // The capture is by reference and adds no ownership, so after this reset only a
            // reference held for the running call can keep `watch` alive.
            owner.reset();
            aliveInside = !watch.expired();
        },
        owner, true);
    Event e("ping");
    c.leaf->dispatch(e);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(c.leaf->hasListener("ping")) << "a once-listener is gone after its one call";
}

TEST(Tree, ChildOperations) {
    Container p;
    auto a = std::make_shared<Container>(), b = std::make_shared<Container>(),
         c = std::make_shared<Container>();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    p.addChild(a);
    p.addChild(b);
    p.insertChild(c, 0);
    auto names = [&p] {
        std::string s;
        for (auto& ch : p.children()) s += ch->name();
        return s;
    };
    EXPECT_EQ(names(), "cab");
    // An index past the end is clamped to the last place, so c goes from first to last.
    p.moveChild(c.get(), 99);
    EXPECT_EQ(names(), "abc");
    p.swapChildren(a.get(), c.get());
    EXPECT_EQ(names(), "cba");
    p.swapChildrenAt(0, 1);
    EXPECT_EQ(names(), "bca");
    p.addChild(b);  // already a child: moves on top
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(p.indexOf(b.get()), 2);
    EXPECT_EQ(p.childByName("a"), a);
    EXPECT_EQ(p.childAt(7), nullptr);

    Container other;
    other.addChild(a);  // moves it over
    EXPECT_EQ(names(), "cb");
    EXPECT_EQ(a->parent(), &other);
    // A node that was its own child would own itself and never be freed, so the attempt throws.
    EXPECT_THROW(a->addChild(a), std::invalid_argument);

    p.removeChildren();
    EXPECT_EQ(p.childCount(), 0);
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(Tree, DestroyingAParentClearsTheChildsParent) {
    // Held outside the block so that the child outlives its parent; an uncleared link would then
    // dangle.
    auto child = std::make_shared<Container>();
    {
        auto parent = std::make_shared<Container>();
        parent->addChild(child);
        EXPECT_EQ(child->parent(), parent.get());
    }
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(Tree, StageNotificationsReachEveryNodeOfTheSubtree) {
    Stage stage(100, 100);
    Chain c;
    EventLog log;
    for (auto* n : {c.root.get(), c.mid.get(), c.leaf.get()})
        log.listen(*n, {events::kAttached, events::kDetached});
    log.listen(stage, {events::kAdded, events::kRemoved});
    stage.addChild(c.root);
    // The stage has no name, so its entries end in a bare "@". It hears about the change first,
    // then the subtree is told from its top node down.
    EXPECT_EQ(log.joined(), "added@ attached@root attached@mid attached@leaf");
    EXPECT_EQ(c.leaf->stage(), &stage);
    log.lines.clear();
    c.mid->removeFromParent();
    EXPECT_EQ(log.joined(), "removed@ detached@mid detached@leaf");
    EXPECT_EQ(c.leaf->stage(), nullptr);
    EXPECT_TRUE(c.root->onStage());
}

TEST(Tree, ScopeFallsBackToTheNearestAncestor) {
    Chain c;
    auto s = std::make_shared<Scope>("mod");
    c.mid->setScope(s);
    EXPECT_EQ(c.leaf->scope(), s);
    EXPECT_EQ(c.root->scope(), nullptr);
    int stops = 0;
    s->onClose([&] { ++stops; });
    s->close();
    s->close();
    s->onClose([&] { ++stops; });  // late registration runs at once
    // Closing twice runs the first callback once, and the late one adds the second call, hence 2
    // and not 3.
    EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace tally::stage
