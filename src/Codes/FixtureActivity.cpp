/*
 * Maps variant names to activity types and builds an activity of the standard kind for the chosen
 * one. One table feeds both the list of names and the factory, so a new entry reaches both.
 */
#include "Codes/FixtureActivity.h"

#include <utility>

namespace tally::Codes {

namespace {

const std::vector<std::pair<std::string, ActivityType>>& kinds() {
    static const std::vector<std::pair<std::string, ActivityType>> table = {
        {"qingjing", ActivityType::Qingjing}, {"tanmi1", ActivityType::TanMi1},
        {"tanmi2", ActivityType::TanMi2},     {"game1", ActivityType::Game1},
        {"game2", ActivityType::Game2},       {"game3", ActivityType::Game3},
        {"game4", ActivityType::Game4},       {"game5", ActivityType::Game5},
        {"baobao", ActivityType::Baobao}};
    return table;
}

}  // namespace

FixtureActivity::FixtureActivity(std::shared_ptr<const stage::Timeline> timeline, ActivityType type)
    : Activity(std::move(timeline), standardKind(type)) {}

void FixtureActivity::InitGame() {
    // The cast gives null for a missing child or one that is not a clip, and the step is then
    // skipped.
    if (auto* intro = dynamic_cast<stage::Clip*>(childByName("btnIntro").get())) intro->gotoAndStop(1);
}

std::vector<std::string> FixtureActivity::variants() {
    std::vector<std::string> names;
    for (const auto& [name, type] : kinds()) names.push_back(name);
    return names;
}

module::ClassFactory FixtureActivity::factory() {
    return [](const module::ClassArgs& args) -> stage::ClipPtr {
        // Stays in force when the variant matches no name in the table, so an unknown variant
        // yields a Qingjing activity.
        ActivityType type = ActivityType::Qingjing;
        for (const auto& [name, t] : kinds())
            if (name == args.variant) type = t;
        return std::make_shared<FixtureActivity>(args.timeline, type);
    };
}

}  // namespace tally::Codes
