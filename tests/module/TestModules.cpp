/*
 * Builds module data in memory and puts files on disk for tests to load. The parts of a module
 * refer to each other by position: a placement's kind picks the list of symbols, shapes, texts or
 * images and its ref is the index there, while a frame's sounds index the sound list. The order of
 * the push_back calls therefore matters, and an insertion in the middle shifts the references
 * after it. The data can be instantiated directly, or encoded and stored with writeFile below a
 * folder from freshDir.
 */
#include "TestModules.h"

#include <unistd.h>
#include <fstream>
#include <memory>

namespace tally::module::testing {

using stage::PathSegment;

PlacementDef place(PlacementDef::Kind kind, std::uint32_t ref, std::uint32_t key, std::string name) {
    PlacementDef p;
    p.kind = kind;
    p.ref = ref;
    p.key = key;
    p.name = std::move(name);
    return p;
}

ModuleData richModule() {
    ModuleData m;
    m.rootSymbol = "main";
    m.variant = "L5";
    m.frameRate = 30;
    m.width = 1280;
    m.height = 720;

    stage::VectorPath filled;
    // Fills the points from index 0 and leaves the rest at their defaults. There is no bounds
    // check; the longest lists used here have three points.
    auto seg = [](PathSegment::Kind k, std::initializer_list<stage::Point> pts) {
        PathSegment s;
        s.kind = k;
        int i = 0;
        for (auto p : pts) s.p[i++] = p;
        return s;
    };
    filled.segments = {seg(PathSegment::Kind::MoveTo, {{0, 0}}),
                       seg(PathSegment::Kind::LineTo, {{100, 0}}),
                       seg(PathSegment::Kind::QuadTo, {{120, 20}, {100, 50}}),
                       seg(PathSegment::Kind::CubicTo, {{80, 60}, {20, 60}, {0, 50}}),
                       seg(PathSegment::Kind::ArcTo, {{50, 50}, {10, 20}, {0, 180}}),
                       seg(PathSegment::Kind::Close, {})};
    filled.fill.kind = stage::Paint::Kind::Linear;
    filled.fill.p0 = {0, 0};
    filled.fill.p1 = {100, 0};
    filled.fill.stops = {{0, 0xFF0000, 1}, {0.5, 0x00FF00, 0.5}, {1, 0x0000FF, 0.25}};
    filled.evenOdd = true;
    filled.opacity = 0.75;
    filled.stroke.paint.kind = stage::Paint::Kind::Solid;
    filled.stroke.paint.rgb = 0x123456;
    filled.stroke.paint.alpha = 0.5;
    filled.stroke.width = 3.5;
    filled.stroke.cap = stage::Stroke::Cap::Square;
    filled.stroke.join = stage::Stroke::Join::Bevel;
    filled.stroke.miterLimit = 7;

    stage::VectorPath radial;
    radial.segments = {seg(PathSegment::Kind::MoveTo, {{-5, -5}}), seg(PathSegment::Kind::LineTo, {{5, 5}})};
    radial.fill.kind = stage::Paint::Kind::Radial;
    radial.fill.p0 = {1, 2};
    radial.fill.p1 = {3, 4};
    radial.fill.r = 9;
    radial.fill.stops = {{0, 0xFFFFFF, 1}, {1, 0x000000, 1}};
    m.shapes.push_back(std::make_shared<const stage::VectorShape>(std::vector{filled, radial}));

    TextDef t;
    // Mixes three-byte and one-byte UTF-8 characters: 10 characters take 18 bytes, so code that
    // confuses the two counts shows up.
    t.text = "十二点半 12:30";
    t.style.font = "Noto Sans CJK SC";
    t.style.size = 32;
    t.style.rgb = 0x336699;
    t.style.bold = true;
    t.style.align = stage::TextStyle::Align::Center;
    t.width = 200;
    t.height = 40;
    m.texts.push_back(t);

    auto image = std::make_shared<stage::ImageData>();
    image->id = "apple";
    // Not a decodable picture: it begins like a PNG but no image data follows, so the size below
    // is set by hand.
    image->png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    image->width = 64;
    image->height = 48;
    m.images.push_back(image);

    // Index 0; "pop" becomes index 1. The durations are stated, not measured from the filler
    // bytes.
    m.sounds.push_back({"jingle", std::vector<std::uint8_t>(300, 0xAB), 1250});
    m.sounds.push_back({"pop", std::vector<std::uint8_t>{1, 2, 3}, 80});

    // 0: main, placing 1 ("btn0", "btn1" of class ButtonBase) and leaves.
    SymbolDef main;
    main.name = "main";
    main.className = "game1";
    // The initialiser order is key, name, kind, ref, unlike the parameters of place(). Ref 1 is
    // "Button", the second symbol pushed below.
    PlacementDef b0{
        1, "btn0", PlacementDef::Kind::Symbol, 1, stage::Matrix{1, 0, 0, 1, 10, 20}, std::nullopt, true};
    PlacementDef b1{2,
                    "btn1",
                    PlacementDef::Kind::Symbol,
                    1,
                    stage::Matrix{0.5, 0.25, -0.25, 0.5, 30, 40},
                    stage::Tint{0.5, 0.5, 0.5, 1, 10, 20, 30, 0},
                    false};
    // Ref 0 here, in text and in pic means three different things, since kind selects the list.
    PlacementDef shape{3, "", PlacementDef::Kind::Shape, 0, {}, std::nullopt, true};
    PlacementDef text{4,   "txt", PlacementDef::Kind::Text, 0, stage::Matrix::translation(5, 6), std::nullopt,
                      true};
    PlacementDef pic{5, "mcApple", PlacementDef::Kind::Image, 0, {}, std::nullopt, true};
    main.frames.resize(3);
    // List order is stacking order, whatever the keys: shape has key 3 but lies at the bottom.
    main.frames[0].placements = {shape, b0, b1, text, pic};
    main.frames[0].sounds = {0};
    main.frames[1].placements = {shape, b0};
    main.frames[2].sounds = {0, 1};
    // Labels count frames from 1 while the vector counts from 0, so "end" at 3 is frames[2].
    main.labels = {{"start", 1}, {"end", 3}};
    m.symbols.push_back(main);

    SymbolDef button;
    button.name = "Button";
    button.className = "pexa.ButtonBase";
    button.frames.resize(2);
    button.frames[0].placements = {shape};
    // Ref 2 is "Glow", pushed only afterwards; a forward reference works because it is just an
    // index.
    button.frames[1].placements = {place(PlacementDef::Kind::Symbol, 2, 7, "glow")};
    button.frames[0].stop = true;  // the plain look rests
    m.symbols.push_back(button);

    SymbolDef glow;
    glow.name = "Glow";
    glow.className = "Clip";
    glow.frames.resize(1);
    m.symbols.push_back(glow);
    return m;
}

// With withSound, frames must be at least 1, because the sound goes into frames[0].
ModuleData plainModule(int frames, bool withSound) {
    ModuleData m;
    m.rootSymbol = "main";
    SymbolDef main;
    main.name = "main";
    main.className = "Clip";
    main.frames.resize(frames);
    if (withSound) {
        m.sounds.push_back({"jingle", std::vector<std::uint8_t>(64, 7), 500});
        main.frames[0].sounds = {0};
    }
    m.symbols.push_back(main);
    return m;
}

// The process id keeps parallel test runs apart. Within one process a repeated name wipes the
// earlier folder.
std::filesystem::path freshDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tally-module-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// An output stream creates the file but not its folders, hence the first step. Binary mode keeps
// the bytes from newline translation.
void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tally::module::testing
