// The parsed form of one module source file (docs/content.md): what the
// author wrote, with the line of every statement, before names are resolved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "builder/Diagnostics.h"
#include "module/ModuleData.h"

namespace tally::build {

// The most frames one symbol may have (a minute at 24 fps is 1,440).
inline constexpr int kMaxSymbolFrames = 100000;

// Instance properties a place or key line sets; unset ones carry over.
struct TransformSpec {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<std::uint32_t> tint;
    std::optional<bool> visible;
};

struct KeySource {
    int line = 0;
    std::string instance;
    std::string frame;  // a frame number or a label
    TransformSpec transform;
};

struct PlaceSource {
    int line = 0;
    std::string name;  // "" for an anonymous instance
    module::PlacementDef::Kind kind = module::PlacementDef::Kind::Symbol;
    std::string ref;     // name of the symbol, art, text or image placed
    std::string frames;  // "" (every frame), "N", "A-B" or a label; A and B may be labels
    TransformSpec transform;
};

struct LabelSource {
    int line = 0;
    std::string name;
    int frame = 1;
};

struct PlaySource {
    int line = 0;
    std::string sound;
    std::string frame = "1";
};

// Frames a clip stops on when it reaches them: numbers or labels.
struct StopSource {
    int line = 0;
    std::vector<std::string> frames;
};

// Which file a declaration comes from: an index into ModuleSource::files
// (0: the module itself, else one of its libraries).
using FileIndex = int;

struct SymbolSource {
    int line = 0;
    FileIndex fileIndex = 0;
    std::string name;
    std::string className = "Clip";
    std::optional<int> frames;  // else the last frame any line of the block names
    std::vector<LabelSource> labels;
    std::vector<PlaceSource> places;  // stacking order, lowest first
    std::vector<KeySource> keys;
    std::vector<PlaySource> plays;
    std::vector<StopSource> stops;
    // A copy taken into the check of a library that imports it: what it
    // names in turn is not taken along (its own library checks that), so
    // its instances of further declarations stand in as empty ones.
    bool boundary = false;
};

struct ArtSource {
    int line = 0;
    FileIndex fileIndex = 0;
    std::string name;
    std::filesystem::path file;  // resolved against the source's folder
    enum class Origin { TopLeft, Center, Point } origin = Origin::TopLeft;
    double originX = 0, originY = 0;  // for Origin::Point
};

struct ImageSource {
    int line = 0;
    FileIndex fileIndex = 0;
    std::string name;
    std::filesystem::path file;
};

struct TextSource {
    int line = 0;
    FileIndex fileIndex = 0;
    std::string name;
    module::TextDef def;
};

struct SoundSource {
    int line = 0;
    FileIndex fileIndex = 0;
    std::string name;
    enum class Kind { Script, Speak, Effect, Mp3 } kind = Kind::Script;
    std::filesystem::path file;  // Script, Effect, Mp3
    std::string text;            // Speak: the words themselves
};

struct ImportSource {
    int line = 0;
    std::filesystem::path file;  // resolved against the source's folder
};

struct ModuleSource {
    std::filesystem::path file;
    std::string displayName;  // what messages call the file
    // A library (a `library` line) has no root; modules import its declarations.
    bool isLibrary = false;
    int libraryLine = 0;
    std::vector<ImportSource> imports;
    // What messages call the file of each FileIndex: [0] is displayName,
    // the libraries whose declarations were linked in follow.
    std::vector<std::string> files;
    std::string root;
    int rootLine = 0;
    std::string variant;
    int variantLine = 0;
    double frameRate = 24;
    double width = 1024, height = 768;
    std::vector<ArtSource> arts;
    std::vector<ImageSource> images;
    std::vector<TextSource> texts;
    std::vector<SoundSource> sounds;
    std::vector<SymbolSource> symbols;

    // Every file the module is made from besides the sources themselves.
    std::vector<std::filesystem::path> inputs() const;
    const std::string& fileOf(FileIndex index) const;
};

// Where the files that sources name may lie: below the content root, by a
// relative path, or below one of the further roots the builder is given
// (`tally-build --root DIR`), by any path. Everything else, absolute paths
// and paths that climb out with `..`, is refused before it is opened.
struct SourceRoots {
    std::filesystem::path content;
    std::vector<std::filesystem::path> extra;
    // `written` is the path as the source gives it, `resolved` the file it
    // names. "" when it may be named, else why not ("an absolute path").
    std::string refusal(const std::filesystem::path& written, const std::filesystem::path& resolved) const;
};

// Faults are reported against `displayName`; parsing goes on after each so
// that one run shows them all. Without `roots` a source may name any file.
ModuleSource parseModuleSource(std::string_view text, const std::filesystem::path& file,
                               const std::string& displayName, Diagnostics& diag,
                               const SourceRoots* roots = nullptr);

}  // namespace tally::build
