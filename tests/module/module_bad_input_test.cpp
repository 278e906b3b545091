// Damaged input: every truncation, random bytes, a wrong preamble and the
// fuzzing corpus give an error text, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "TestModules.h"
#include "module/ModuleReader.h"
#include "module/ModuleWriter.h"

namespace tally::module {
namespace {

// Drives the module reader with bytes that are wrong in known or random ways and compares its
// error text. The bytes have two sources: a module serialised by the writer, which the tests cut
// short, patch or mutate, and hand-written JSON that withHeader wraps in a matching preamble so
// that reading gets as far as the header. Each test builds its own input, so their order does not
// matter. Seed files from disk go through readModuleFile instead. Expected texts are parts of the
// reader's messages, so rewording a message there means changing it here too.
std::vector<std::uint8_t> richBytes() {
    return writeModule(testing::richModule());
}

// Overwrites four bytes in place, lowest byte first: 2 becomes 2, 0, 0, 0. The vector must already
// hold at + 4 bytes, since nothing is appended or checked.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(ModuleBadInput, EveryTruncationIsAnError) {
    const auto bytes = richBytes();
    // Starts at the empty input and stops one byte short of the whole file, which would be valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto read = readModule(std::span(bytes.data(), n));
        ASSERT_FALSE(read.ok()) << "accepted the first " << n << " bytes";
        ASSERT_FALSE(read.error.empty());
    }
    // One cut in each part of the file: 10 falls inside the 24-byte preamble, 40 is 16 bytes into
    // the header, and size - 1 drops the last blob byte. The last holds only while richModule has
    // blob data.
    EXPECT_EQ(readModule(std::span(bytes.data(), 10)).error, "truncated preamble");
    EXPECT_NE(readModule(std::span(bytes.data(), 40)).error.find("truncated header"), std::string::npos);
    EXPECT_NE(readModule(std::span(bytes.data(), bytes.size() - 1)).error.find("truncated blob area"),
              std::string::npos);
}

TEST(ModuleBadInput, PreambleFaults) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* expected;
    };
    // Offsets follow the preamble: magic at 0, version at 8, header length at 12, a 64-bit blob
    // length at 16, and the header from 24. Writing at 20 therefore sets the upper half of the
    // blob length. A header length equal to the file size always overruns, because the preamble
    // takes 24 of those bytes.
    const std::vector<Case> cases = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "not a module file (wrong magic)"},
        {"newer version", [](auto& b) { putU32(b, 8, 2); },
         "format version 2 is newer than this program reads (1)"},
        {"version 0", [](auto& b) { putU32(b, 8, 0); }, "unknown format version 0"},
        {"huge header length", [](auto& b) { putU32(b, 12, 0xFFFFFFFF); },
         "header of 4294967295 bytes is too large (a module may have 33554432)"},
        {"header past the end", [](auto& b) { putU32(b, 12, static_cast<std::uint32_t>(b.size())); },
         "truncated header"},
        {"huge blob length", [](auto& b) { putU32(b, 20, 0xFFFFFFFF); }, "truncated blob area"},
        {"trailing bytes", [](auto& b) { b.push_back(0); }, "unexpected bytes after the blob area"},
        {"header not JSON", [](auto& b) { b[24] = '#'; }, "corrupt header"},
    };
    for (const auto& c : cases) {
        auto bytes = richBytes();
        c.damage(bytes);
        // Compares only the start of the message, so the reader may add details after it. If the
        // read succeeds, the empty error fails the comparison.
        EXPECT_EQ(readModule(bytes).error.substr(0, std::string(c.expected).size()), c.expected) << c.what;
    }
}

// Both length fields are computed from the arguments, so the preamble always agrees with what
// follows and a case can fail only through its JSON or blob table.
std::vector<std::uint8_t> withHeader(const std::string& json, std::vector<std::uint8_t> blobs = {}) {
    std::vector<std::uint8_t> b = {'T', 'A', 'L', 'L', 'Y', 'M', 'O', 'D', 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(json.size() >> (8 * i)));
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(blobs.size() >> (8 * i)));
    b.insert(b.end(), json.begin(), json.end());
    b.insert(b.end(), blobs.begin(), blobs.end());
    return b;
}

TEST(ModuleBadInput, HeaderFaults) {
    // The smallest symbol list that satisfies a root of "m": one symbol with one empty frame. Most
    // cases append it so that their own fault is the only one.
    const std::string symbols = R"("symbols":[{"name":"m","frames":[{}]}])";
    struct Case {
        std::string header;
        std::vector<std::uint8_t> blobs;
        const char* expected;
    };
    // An empty expected text marks a header that must be accepted. Blob rows act as offset and
    // length: [0,4] overruns two bytes of data, and [1,1] lies inside [0,2].
    const std::vector<Case> cases = {
        {R"({"root":"m","blobs":[],)" + symbols + "}", {}, ""},
        {R"({"root":"m",)" + symbols + "}", {}, "header: \"blobs\" missing"},
        {R"({"root":5,"blobs":[],)" + symbols + "}", {}, "header: \"root\" is not a text"},
        {R"([1,2,3])", {}, "header: not an object"},
        {R"({"root":"m","blobs":[[0,4]],"sounds":[{"name":"s","blob":0}],)" + symbols + "}",
         {1, 2},
         "truncated blob table"},
        {R"({"root":"m","blobs":[[0,2],[1,1]],)" + symbols + "}", {1, 2}, "overlaps"},
        {R"({"root":"m","blobs":[[0,2]],"sounds":[{"name":"s","blob":0},{"name":"t","blob":0}],)" + symbols +
             "}",
         {1, 2},
         "blob 0 used twice"},
        {R"({"root":"m","blobs":[],"sounds":[{"name":"s","blob":3}],)" + symbols + "}",
         {},
         "blob 3 out of range"},
        {R"({"root":"m","blobs":[],"symbols":[{"name":"m","frames":[{"place":[{"key":1,"kind":"blob","ref":0}]}]}]})",
         {},
         "unknown kind \"blob\""},
        {R"({"root":"m","blobs":[],"symbols":[{"name":"m","frames":[{"place":[{"key":-1,"ref":0}]}]}]})",
         {},
         "\"key\" out of range"},
        {R"({"root":"m","blobs":[],"frameRate":1e999,)" + symbols + "}", {}, "corrupt header"},
        {R"({"root":"m","blobs":[],"symbols":[{"name":"m","frames":[{"stop":true},{"stop":false}]}]})",
         {},
         ""},
        {R"({"root":"m","blobs":[],"symbols":[{"name":"m","frames":[{},{"stop":1}]}]})",
         {},
         "symbol \"m\" frame 2: \"stop\" is not true or false"},
        {R"({"root":"m","blobs":[],"shapes":[{"paths":[{"d":[["C",1,2]]}]}],)" + symbols + "}",
         {},
         "wrong number of coordinates"},
        {R"({"root":"m","blobs":[],"images":[{"id":"i","width":1e9,"height":1,"blob":0}],)" + symbols + "}",
         {},
         "pixel size out of range"},
        {std::string(5000, '[') + std::string(5000, ']'), {}, "nested too deeply"},
    };
    for (const auto& c : cases) {
        const auto read = readModule(withHeader(c.header, c.blobs));
        // Needs its own branch because searching for an empty text succeeds in any string, so the
        // check below would prove nothing.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(read.ok()) << read.error;
            continue;
        }
        EXPECT_FALSE(read.ok()) << c.header;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.header << "\n -> " << read.error;
    }
}

TEST(ModuleBadInput, RandomAndMutatedBytesNeverCrash) {
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    const auto good = richBytes();
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes;
        // Every third round is pure noise of 0 to 199 bytes, so the empty input can occur too.
        if (round % 3 == 0) {
            bytes.resize(rng() % 200);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        } else {
            // A valid file with a few bytes changed: reaches deep into the header.
            bytes = good;
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        }
        const auto read = readModule(bytes);
        // Success is allowed: a mutation may write back the value a byte already had. Only a
        // rejection without a message fails.
        if (!read.ok()) {
            ASSERT_FALSE(read.error.empty());
        }
    }
}

// The seeds of the fuzzer: files named valid-* must read, all others must
// be rejected; none may crash.
TEST(ModuleBadInput, FuzzCorpus) {
    const std::filesystem::path corpus = std::filesystem::path(TALLY_SOURCE_DIR) / "fuzz" / "corpus";
    // Stops here if the folder is missing, since the directory iterator would otherwise throw.
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const auto name = entry.path().filename().string();
        if (entry.path().extension() != kModuleSuffix) continue;  // the seeds, not fuzzer output
        const auto read = readModuleFile(entry.path());
        if (name.starts_with("valid-"))
            EXPECT_TRUE(read.ok()) << name << ": " << read.error;
        else
            EXPECT_FALSE(read.ok()) << name;
        ++files;
    }
    // Guards against passing without testing anything, as the loop would on a folder with no
    // matching files.
    EXPECT_GE(files, 4);
}

}  // namespace
}  // namespace tally::module
