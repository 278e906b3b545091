// In-memory form of one module file: what the reader produces, the writer
// stores and the instantiator turns into display trees. See
// docs/module-format.md for the file layout.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/Geometry.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace tally::module {

inline constexpr const char* kModuleSuffix = ".tmod";
inline constexpr std::uint32_t kFormatVersion = 1;

struct TextDef {
    std::string text;
    stage::TextStyle style;
    double width = 0;  // 0: sized to the text
    double height = 0;
};

struct SoundDef {
    std::string name;               // e.g. "jingle"
    std::vector<std::uint8_t> mp3;  // encoded bytes
    double durationMs = 0;          // decoded length, filled by the builder
};

struct PlacementDef {
    enum class Kind : std::uint8_t { Symbol, Shape, Text, Image };
    std::uint32_t key = 0;  // same key on consecutive frames = same instance
    std::string name;       // instance name ("" for anonymous)
    Kind kind = Kind::Symbol;
    std::uint32_t ref = 0;  // index into symbols, shapes, texts or images
    stage::Matrix matrix;
    std::optional<stage::Tint> color;
    bool visible = true;
};

struct FrameDef {
    std::vector<PlacementDef> placements;  // stacking order, lowest first
    std::vector<std::uint32_t> sounds;     // indices into sounds
    bool stop = false;                     // a clip that reaches the frame stops on it
};

struct SymbolDef {
    std::string name;              // unique in the module
    std::string className;         // "Clip" or a class compiled into the program
    std::vector<FrameDef> frames;  // at least one
    std::vector<std::pair<std::string, int>> labels;
};

struct ModuleData {
    std::uint32_t version = kFormatVersion;
    std::string rootSymbol;  // name of the symbol whose instance is the root clip
    std::string variant;     // variant of the root class ("" if none)
    double frameRate = 24;
    double width = 1024;  // stage size the module was authored for
    double height = 768;
    std::vector<SymbolDef> symbols;
    std::vector<stage::VectorShapePtr> shapes;
    std::vector<TextDef> texts;
    std::vector<stage::ImageDataPtr> images;
    std::vector<SoundDef> sounds;

    const SymbolDef* findSymbol(const std::string& name) const;
};

}  // namespace tally::module
