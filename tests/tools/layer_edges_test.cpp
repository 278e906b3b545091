// Every #include of the program's code against the table of allowed layer
// edges: dependencies point down only (the engine never reaches into the
// course), and each third-party library is seen only by the layers that use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Source folder (relative to the project root) to its layer.
const std::vector<std::pair<std::string, std::string>> kFolders = {
    {"src/stage", "stage"},   {"src/module", "module"}, {"src/automation", "automation"},
    {"src/media", "media"},   {"src/host", "host"},     {"src/engine", "engine"},
    {"src/course", "course"}, {"src/web", "web"},       {"tools", "builder"},
    {"app", "app"},           {"web", "webapp"},
};

// First path component of a project include to the layer it belongs to.
const std::map<std::string, std::string> kIncludeRoots = {
    {"stage", "stage"},  {"module", "module"},   {"automation", "automation"}, {"media", "media"},
    {"host", "host"},    {"web", "web"},         {"Vemora", "engine"},         {"pexa", "engine"},
    {"Codes", "course"}, {"builder", "builder"},
};

// Layer to the layers it may include (itself included).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"stage", {"stage"}},
    {"module", {"module", "stage"}},
    {"media", {"media", "module", "stage"}},
    {"automation", {"automation", "module", "stage"}},
    {"host", {"host", "automation", "media", "module", "stage"}},
    {"engine", {"engine", "module", "stage"}},
    {"course", {"course", "engine", "module", "stage"}},
    {"builder", {"builder", "course", "engine", "module", "stage"}},
    {"app", {"app", "host", "automation", "media", "module", "stage", "engine", "course"}},
    // The browser's host and program: never the media layer or the native hosts.
    {"web", {"web", "automation", "module", "stage", "engine"}},
    {"webapp", {"webapp", "web", "automation", "module", "stage", "engine", "course"}},
};

// Header prefix of a third-party library to the layers that may use it.
const std::vector<std::pair<std::string, std::set<std::string>>> kThirdParty = {
    {"SDL", {"media", "host"}}, {"cairo", {"media", "host"}},
    {"pango", {"media"}},       {"fontconfig", {"media"}},
    {"mpg123", {"media"}},      {"nlohmann", {"module", "automation", "host", "web"}},
    {"pugixml", {"builder"}},   {"png.h", {"builder"}},
};

std::string layerOf(const std::string& relative) {
    for (const auto& [folder, layer] : kFolders)
        if (relative.rfind(folder + "/", 0) == 0) return layer;
    return "";
}

}  // namespace

TEST(LayerEdges, EveryIncludeFollowsAnAllowedEdge) {
    const fs::path root = TALLY_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& [folder, _] : kFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            const std::string layer = layerOf(relative);
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[2];
                const std::string head = target.substr(0, target.find('/'));
                std::string fault;
                if (auto it = kIncludeRoots.find(head);
                    it != kIncludeRoots.end() && target.find('/') != std::string::npos) {
                    if (!kAllowed.at(layer).count(it->second))
                        fault = layer + " may not include " + it->second;
                } else {
                    for (const auto& [prefix, users] : kThirdParty)
                        if (target.rfind(prefix, 0) == 0 && !users.count(layer))
                            fault = prefix + " is private to other layers than " + layer;
                }
                if (!fault.empty())
                    faults.push_back(relative + ":" + std::to_string(n) + ": " + target + " (" + fault + ")");
            }
        }
    }
    EXPECT_GT(files, 100) << "the scan found the sources";
    for (const auto& f : faults) ADD_FAILURE() << f;
}
