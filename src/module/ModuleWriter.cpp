/*
 * Turns a module into one block of bytes: a fixed preamble, a JSON header, then the image and
 * sound data laid end to end. The small helpers each turn one kind of definition into JSON, and
 * writeModule gathers their results. Binary data stays out of the JSON; images and sounds name an
 * entry in the blob table instead. Shape and image pointers are followed and enum values index
 * name tables without a test, so the module should have passed validateModule first.
 */
#include "module/ModuleWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "module/FormatNames.h"

namespace tally::module {
namespace {

using nlohmann::json;

json point(const stage::Point& p) {
    return json::array({p.x, p.y});
}

json paint(const stage::Paint& p) {
    // The enum value is the index into the name table, so the table must keep the order of the
    // enum. The same holds for the other name tables used here.
    json j = {{"kind", format::kPaintKinds[static_cast<std::size_t>(p.kind)]}};
    switch (p.kind) {
        case stage::Paint::Kind::None:
            break;
        case stage::Paint::Kind::Solid:
            j["rgb"] = p.rgb;
            j["alpha"] = p.alpha;
            break;
        case stage::Paint::Kind::Radial:
            // A radial paint has all the fields of a linear one plus the radius, hence the fall
            // through.
            j["r"] = p.r;
            [[fallthrough]];
        case stage::Paint::Kind::Linear: {
            j["p0"] = point(p.p0);
            j["p1"] = point(p.p1);
            json stops = json::array();
            for (const auto& s : p.stops) stops.push_back(json::array({s.offset, s.rgb, s.alpha}));
            j["stops"] = std::move(stops);
            break;
        }
    }
    return j;
}

// Writes a flat array, the kind's name followed by x and y of each point. A kind with two points
// gives five elements; points beyond the kind's count are not written.
json segment(const stage::PathSegment& s) {
    auto kind = static_cast<std::size_t>(s.kind);
    json j = json::array({format::kSegmentKinds[kind]});
    for (int i = 0; i < format::kSegmentPoints[kind]; ++i) {
        j.push_back(s.p[i].x);
        j.push_back(s.p[i].y);
    }
    return j;
}

json shape(const stage::VectorShape& shape) {
    json paths = json::array();
    for (const auto& p : shape.paths()) {
        json d = json::array();
        for (const auto& s : p.segments) d.push_back(segment(s));
        json jp = {{"d", std::move(d)}, {"fill", paint(p.fill)}};
        // Even-odd, stroke and opacity are written only when they differ from the plain case,
        // which keeps the header small. A reader has to take a missing field as false, no stroke
        // and 1.
        if (p.evenOdd) jp["evenOdd"] = true;
        if (!p.stroke.paint.isNone())
            jp["stroke"] = {{"paint", paint(p.stroke.paint)},
                            {"width", p.stroke.width},
                            {"cap", format::kCaps[static_cast<std::size_t>(p.stroke.cap)]},
                            {"join", format::kJoins[static_cast<std::size_t>(p.stroke.join)]},
                            {"miterLimit", p.stroke.miterLimit}};
        if (p.opacity != 1) jp["opacity"] = p.opacity;
        paths.push_back(std::move(jp));
    }
    return {{"paths", std::move(paths)}};
}

json text(const TextDef& t) {
    return {{"text", t.text},       {"font", t.style.font},
            {"size", t.style.size}, {"rgb", t.style.rgb},
            {"bold", t.style.bold}, {"align", format::kAligns[static_cast<std::size_t>(t.style.align)]},
            {"width", t.width},     {"height", t.height}};
}

json placement(const PlacementDef& p) {
    json j = {
        {"key", p.key}, {"kind", format::kPlacementKinds[static_cast<std::size_t>(p.kind)]}, {"ref", p.ref}};
    if (!p.name.empty()) j["name"] = p.name;
    // A matrix equal to the default one is left out.
    if (p.matrix != stage::Matrix{})
        j["matrix"] = json::array({p.matrix.a, p.matrix.b, p.matrix.c, p.matrix.d, p.matrix.tx, p.matrix.ty});
    // A colour that is set is written even if it changes nothing, so set and unset stay distinct.
    if (p.color) {
        const auto& c = *p.color;
        j["color"] = json::array({c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                                  c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset});
    }
    if (!p.visible) j["visible"] = false;
    return j;
}

json symbol(const SymbolDef& s) {
    json frames = json::array();
    for (const auto& f : s.frames) {
        // Starts as an object, since a default json value would be written as null. An empty frame
        // becomes {} and still takes its place in the array, so the frame numbers used by labels
        // stay right.
        json jf = json::object();
        if (!f.placements.empty()) {
            json place = json::array();
            for (const auto& p : f.placements) place.push_back(placement(p));
            jf["place"] = std::move(place);
        }
        if (!f.sounds.empty()) jf["sounds"] = f.sounds;
        if (f.stop) jf["stop"] = true;
        frames.push_back(std::move(jf));
    }
    json j = {{"name", s.name}, {"class", s.className}, {"frames", std::move(frames)}};
    if (!s.labels.empty()) {
        json labels = json::array();
        for (const auto& [label, frame] : s.labels) labels.push_back(json::array({label, frame}));
        j["labels"] = std::move(labels);
    }
    return j;
}

// Writes the lowest byte first whatever the byte order of the machine: 258 in 4 bytes gives 2, 1,
// 0, 0.
void putLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> writeModule(const ModuleData& data) {
    json blobs = json::array();
    // Holds pointers into data, not copies; they stay valid because data is const and outlives the
    // call.
    std::vector<const std::vector<std::uint8_t>*> blobBytes;
    std::uint64_t offset = 0;
    // Adds an [offset, size] entry and returns its index. Offsets count from the start of the blob
    // area, not of the file: blobs of 100 and 40 bytes give [0, 100] and [100, 40], and offset
    // ends at 140.
    auto addBlob = [&](const std::vector<std::uint8_t>& bytes) {
        blobs.push_back(json::array({offset, bytes.size()}));
        blobBytes.push_back(&bytes);
        offset += bytes.size();
        return blobBytes.size() - 1;
    };

    json images = json::array();
    for (const auto& img : data.images)
        images.push_back(
            {{"id", img->id}, {"width", img->width}, {"height", img->height}, {"blob", addBlob(img->png)}});
    json sounds = json::array();
    for (const auto& s : data.sounds)
        sounds.push_back({{"name", s.name}, {"durationMs", s.durationMs}, {"blob", addBlob(s.mp3)}});
    json texts = json::array();
    for (const auto& t : data.texts) texts.push_back(text(t));
    json shapes = json::array();
    for (const auto& s : data.shapes) shapes.push_back(shape(*s));
    json symbols = json::array();
    for (const auto& s : data.symbols) symbols.push_back(symbol(s));

    // blobs is moved from here, so the images and sounds that fill it must have been added before.
    json header = {
        {"root", data.rootSymbol},     {"variant", data.variant},      {"frameRate", data.frameRate},
        {"width", data.width},         {"height", data.height},        {"blobs", std::move(blobs)},
        {"images", std::move(images)}, {"sounds", std::move(sounds)},  {"texts", std::move(texts)},
        {"shapes", std::move(shapes)}, {"symbols", std::move(symbols)}};
    // Invalid UTF-8 in a text is replaced rather than thrown on.
    const std::string headerText = header.dump(-1, ' ', false, json::error_handler_t::replace);

    std::vector<std::uint8_t> out;
    out.reserve(format::kPreambleSize + headerText.size() + offset);
    for (char c : format::kMagic) out.push_back(static_cast<std::uint8_t>(c));
    putLe(out, kFormatVersion, 4);
    putLe(out, headerText.size(), 4);
    // offset has by now grown to the total size of all blobs.
    putLe(out, offset, 8);
    out.insert(out.end(), headerText.begin(), headerText.end());
    // Must follow the order of the addBlob calls, or the stored offsets would point at the wrong
    // data.
    for (const auto* b : blobBytes) out.insert(out.end(), b->begin(), b->end());
    return out;
}

std::string writeModuleFile(const ModuleData& data, const std::filesystem::path& file) {
    // The bytes are complete before the file is opened, because opening empties an existing file;
    // if building them throws, the old file is untouched.
    const auto bytes = writeModule(data);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + file.string() + " for writing";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now. That is why the
    // stream is tested again afterwards.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

}  // namespace tally::module
