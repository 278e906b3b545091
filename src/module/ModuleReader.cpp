/*
 * Turns the bytes of a module file into a ModuleData, or into one text that says what is wrong.
 * readModuleFile loads the file and hands its bytes to readModule, which checks the fixed
 * preamble, splits the rest into a JSON header and a blob area and passes both to parseHeader.
 * There, small functions build one part each, reading fields through Obj and copying image and
 * sound bytes through Blobs. They report a fault by throwing through `fail`, and readModule
 * catches it and returns a null result with the text. Sizes are checked before the work that
 * depends on them, so the order of the steps matters.
 */
#include "module/ModuleReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "module/FormatNames.h"
#include "module/ModuleLimits.h"
#include "module/ModuleValidate.h"

namespace tally::module {
namespace {

using nlohmann::json;

// A fault in the header; its text names the place.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it may end a function that has to return a value, as in unsignedInt, and code
// after a failed check can rely on that check.
[[noreturn]] void fail(const std::string& what) {
    throw FormatError(what);
}

// Reads a little-endian number whatever the byte order of the machine: 01 02 00 00 gives 1 + 2 *
// 256 = 513. The caller makes sure that `bytes` bytes are there, 8 at most.
std::uint64_t getLe(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Reads fields of one JSON object; absent optional fields take defaults,
// present ones must have the right type.
class Obj {
public:
    // Keeps a reference to `j`, so the JSON value must outlive the Obj. `where` is copied and
    // starts the messages about this object.
    Obj(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) fail(where_ + ": not an object");
    }
    const std::string& where() const { return where_; }

    const json* find(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    const json& need(const char* key) const {
        const json* v = find(key);
        if (!v) fail(where_ + ": \"" + key + "\" missing");
        return *v;
    }
    // Without a fallback the field is required. The fallback covers only an absent key: a present
    // value of another type, null included, still fails. num and u32 work the same way.
    std::string str(const char* key, std::optional<std::string> fallback = std::nullopt) const {
        const json* v = find(key);
        if (!v) {
            if (!fallback) fail(where_ + ": \"" + key + "\" missing");
            return *fallback;
        }
        if (!v->is_string()) fail(where_ + ": \"" + key + "\" is not a text");
        return v->get<std::string>();
    }
    double num(const char* key, std::optional<double> fallback = std::nullopt) const {
        const json* v = find(key);
        if (!v) {
            if (!fallback) fail(where_ + ": \"" + key + "\" missing");
            return *fallback;
        }
        return number(*v, where_ + " \"" + key + "\"");
    }
    std::uint32_t u32(const char* key, std::optional<std::uint32_t> fallback = std::nullopt) const {
        const json* v = find(key);
        if (!v) {
            if (!fallback) fail(where_ + ": \"" + key + "\" missing");
            return *fallback;
        }
        return unsignedInt(*v, where_ + " \"" + key + "\"");
    }
    bool flag(const char* key, bool fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(where_ + ": \"" + key + "\" is not true or false");
        return v->get<bool>();
    }
    const json& arr(const char* key, bool required = true) const {
        // Static, so that the reference returned for an absent list stays valid and the caller's
        // loop simply runs zero times.
        static const json empty = json::array();
        const json* v = find(key);
        if (!v) {
            if (required) fail(where_ + ": \"" + key + "\" missing");
            return empty;
        }
        if (!v->is_array()) fail(where_ + ": \"" + key + "\" is not a list");
        return *v;
    }
    // Gives the position of the text in `names`. Callers cast it straight to an enum, so the order
    // of each name table has to match the order of the enumerators, and `fallback` is a position
    // too.
    template <std::size_t N>
    std::uint8_t choice(const char* key, const std::array<std::string_view, N>& names,
                        std::uint8_t fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_string()) fail(where_ + ": \"" + key + "\" is not a text");
        auto i = format::indexOf(names, v->get_ref<const std::string&>());
        if (!i) fail(where_ + ": unknown " + key + " \"" + v->get<std::string>() + "\"");
        return *i;
    }

    // Whole numbers are accepted as well and become doubles. Callers can count on a finite result.
    static double number(const json& v, const std::string& where) {
        if (!v.is_number()) fail(where + " is not a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(where + " is not finite");
        return d;
    }
    // The JSON library stores a parsed whole number as unsigned when it has no minus sign and as
    // signed otherwise, hence the two branches. 4294967295 passes, 4294967296 and -1 reach the
    // range failure, and 1.0 is refused earlier because it is stored as a floating-point number.
    static std::uint32_t unsignedInt(const json& v, const std::string& where) {
        if (!v.is_number_integer()) fail(where + " is not a whole number");
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(u);
        } else {
            auto i = v.get<std::int64_t>();
            if (i >= 0 && i <= std::numeric_limits<std::uint32_t>::max())
                return static_cast<std::uint32_t>(i);
        }
        fail(where + " out of range");
    }

private:
    const json& j_;
    std::string where_;
};

// Checks a minimum length only, so that indexing below it is valid (the library does not check
// indices on a const array). Callers that need an exact length compare the size again.
const json& list(const json& v, const std::string& where, std::size_t minSize = 0) {
    if (!v.is_array() || v.size() < minSize) fail(where + ": malformed list");
    return v;
}

stage::Point point(const json& v, const std::string& where) {
    const json& a = list(v, where, 2);
    if (a.size() != 2) fail(where + ": a point needs two numbers");
    return {Obj::number(a[0], where), Obj::number(a[1], where)};
}

// Absent fields keep the defaults given here, and absent points keep those of a new Paint. A stop
// is a list of at least three elements: a number, a whole number and a number.
stage::Paint paint(const json& v, const std::string& where) {
    Obj o(v, where);
    stage::Paint p;
    p.kind = static_cast<stage::Paint::Kind>(o.choice("kind", format::kPaintKinds, 0));
    p.rgb = o.u32("rgb", 0);
    p.alpha = o.num("alpha", 1);
    if (const json* p0 = o.find("p0")) p.p0 = point(*p0, where + " p0");
    if (const json* p1 = o.find("p1")) p.p1 = point(*p1, where + " p1");
    p.r = o.num("r", 0);
    for (const auto& s : o.arr("stops", false)) {
        const json& a = list(s, where + " stop", 3);
        p.stops.push_back({Obj::number(a[0], where + " stop"), Obj::unsignedInt(a[1], where + " stop"),
                           Obj::number(a[2], where + " stop")});
    }
    return p;
}

stage::PathSegment segment(const json& v, const std::string& where) {
    const json& a = list(v, where, 1);
    if (!a[0].is_string()) fail(where + ": segment kind is not a text");
    auto kind = format::indexOf(format::kSegmentKinds, a[0].get_ref<const std::string&>());
    if (!kind) fail(where + ": unknown segment kind \"" + a[0].get<std::string>() + "\"");
    // The kind decides the length of the list, with two coordinates per point after the kind.
    // Three points need 1 + 2 * 3 = 7 elements, and the last point (i = 2) is read from a[5] and
    // a[6]. The exact check before the loop keeps these indices inside the list.
    const int points = format::kSegmentPoints[*kind];
    if (a.size() != static_cast<std::size_t>(1 + 2 * points)) fail(where + ": wrong number of coordinates");
    stage::PathSegment s;
    s.kind = static_cast<stage::PathSegment::Kind>(*kind);
    for (int i = 0; i < points; ++i)
        s.p[i] = {Obj::number(a[1 + 2 * i], where), Obj::number(a[2 + 2 * i], where)};
    return s;
}

stage::VectorShapePtr shape(const json& v, const std::string& where) {
    Obj o(v, where);
    std::vector<stage::VectorPath> paths;
    std::size_t i = 0;
    for (const auto& jp : o.arr("paths")) {
        // Paths are counted from 0 in messages.
        const std::string at = where + " path " + std::to_string(i++);
        Obj p(jp, at);
        stage::VectorPath path;
        for (const auto& s : p.arr("d")) path.segments.push_back(segment(s, at));
        if (const json* fill = p.find("fill")) path.fill = paint(*fill, at + " fill");
        path.evenOdd = p.flag("evenOdd", false);
        // A path without a stroke entry keeps the default stroke of a new VectorPath. When the
        // entry is there, its paint is required, and the fallbacks for cap and join are positions
        // in their name tables.
        if (const json* st = p.find("stroke")) {
            Obj so(*st, at + " stroke");
            path.stroke.paint = paint(so.need("paint"), at + " stroke");
            path.stroke.width = so.num("width", 1);
            path.stroke.cap = static_cast<stage::Stroke::Cap>(so.choice("cap", format::kCaps, 1));
            path.stroke.join = static_cast<stage::Stroke::Join>(so.choice("join", format::kJoins, 1));
            path.stroke.miterLimit = so.num("miterLimit", 4);
        }
        path.opacity = p.num("opacity", 1);
        paths.push_back(std::move(path));
    }
    return std::make_shared<const stage::VectorShape>(std::move(paths));
}

TextDef text(const json& v, const std::string& where) {
    Obj o(v, where);
    // The new TextDef supplies the fallbacks for font and size, so the defaults of TextStyle carry
    // over to the file format.
    TextDef t;
    t.text = o.str("text", "");
    t.style.font = o.str("font", t.style.font);
    t.style.size = o.num("size", t.style.size);
    t.style.rgb = o.u32("rgb", 0);
    t.style.bold = o.flag("bold", false);
    t.style.align = static_cast<stage::TextStyle::Align>(o.choice("align", format::kAligns, 0));
    t.width = o.num("width", 0);
    t.height = o.num("height", 0);
    return t;
}

PlacementDef placement(const json& v, const std::string& where) {
    Obj o(v, where);
    PlacementDef p;
    p.key = o.u32("key");
    p.name = o.str("name", "");
    p.kind = static_cast<PlacementDef::Kind>(o.choice("kind", format::kPlacementKinds, 0));
    // The index is not compared with any list here: a symbol may place one that comes later in the
    // file, and that one has not been read yet.
    p.ref = o.u32("ref");
    if (const json* m = o.find("matrix")) {
        const json& a = list(*m, where + " matrix", 6);
        if (a.size() != 6) fail(where + ": a matrix needs six numbers");
        const std::string at = where + " matrix";
        p.matrix = {Obj::number(a[0], at), Obj::number(a[1], at), Obj::number(a[2], at),
                    Obj::number(a[3], at), Obj::number(a[4], at), Obj::number(a[5], at)};
    }
    if (const json* c = o.find("color")) {
        const json& a = list(*c, where + " color", 8);
        if (a.size() != 8) fail(where + ": a colour transform needs eight numbers");
        const std::string at = where + " color";
        // The eight numbers go into the Tint in file order. Without a "color" entry the optional
        // stays empty, which is not the same as a Tint with default values.
        double n[8];
        for (int i = 0; i < 8; ++i) n[i] = Obj::number(a[i], at);
        p.color = stage::Tint{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
    }
    p.visible = o.flag("visible", true);
    return p;
}

SymbolDef symbol(const json& v, const std::string& where) {
    Obj o(v, where);
    SymbolDef s;
    s.name = o.str("name");
    s.className = o.str("class", "Clip");
    // Once the name is known, messages use it in place of the position in the list that `where`
    // holds.
    const std::string at = "symbol \"" + s.name + "\"";
    for (const auto& l : o.arr("labels", false)) {
        const json& a = list(l, at + " label", 2);
        if (a.size() != 2 || !a[0].is_string() || !a[1].is_number_integer()) fail(at + ": malformed label");
        const auto frame = a[1].get<std::int64_t>();
        // Label frames count from 1. A number too large for int64 turns negative in the conversion
        // above, so the lower bound refuses it as well. Whether the symbol has that many frames is
        // not looked at here.
        if (frame < 1 || frame > std::numeric_limits<int>::max()) fail(at + ": label frame out of range");
        s.labels.emplace_back(a[0].get<std::string>(), static_cast<int>(frame));
    }
    std::size_t f = 0;
    for (const auto& jf : o.arr("frames")) {
        // Incremented first, so messages count frames from 1, as labels do.
        const std::string fat = at + " frame " + std::to_string(++f);
        Obj fo(jf, fat);
        FrameDef frame;
        for (const auto& jp : fo.arr("place", false)) frame.placements.push_back(placement(jp, fat));
        for (const auto& js : fo.arr("sounds", false))
            frame.sounds.push_back(Obj::unsignedInt(js, fat + " sound"));
        frame.stop = fo.flag("stop", false);
        s.frames.push_back(std::move(frame));
    }
    return s;
}

// Blob table: [offset, length] pairs inside the blob area, in order and
// without overlap, each used by one image or sound, so that the bytes
// copied out never exceed the file's size.
class Blobs {
public:
    // Offsets count from the start of the blob area. In an area of 10 bytes, [0, 4] and [4, 6]
    // fit, while [4, 7] fails because 7 > 10 - 4. Gaps between blobs and blobs of length 0 are
    // accepted.
    Blobs(const json& table, std::span<const std::uint8_t> area) : area_(area) {
        std::uint64_t end = 0;
        std::size_t i = 0;
        for (const auto& entry : list(table, "blob table")) {
            const std::string at = "blob " + std::to_string(i++);
            const json& a = list(entry, at, 2);
            if (a.size() != 2 || !a[0].is_number_unsigned() || !a[1].is_number_unsigned())
                fail("corrupt blob table (" + at + ")");
            const auto offset = a[0].get<std::uint64_t>();
            const auto length = a[1].get<std::uint64_t>();
            // `end` is where the previous blob stopped, so this one comparison enforces both the
            // order and the absence of overlap.
            if (offset < end) fail("corrupt blob table (" + at + " overlaps the one before)");
            // Compares with what is left after the offset instead of adding offset and length,
            // because that sum could wrap around for huge values. The first test keeps the
            // subtraction from going below zero.
            if (offset > area_.size() || length > area_.size() - offset)
                fail("truncated blob table (" + at + ")");
            end = offset + length;
            entries_.push_back({offset, length});
        }
        used_.assign(entries_.size(), false);
    }

    // Returns a copy, so the result does not depend on the file's bytes staying in memory. The
    // index is marked as used before copying, and a second request for it fails.
    std::vector<std::uint8_t> take(std::uint32_t index, const std::string& user) {
        if (index >= entries_.size()) fail(user + ": blob " + std::to_string(index) + " out of range");
        if (used_[index]) fail(user + ": blob " + std::to_string(index) + " used twice");
        used_[index] = true;
        auto [offset, length] = entries_[index];
        auto bytes = area_.subspan(offset, length);
        return {bytes.begin(), bytes.end()};
    }

private:
    std::span<const std::uint8_t> area_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries_;
    std::vector<bool> used_;
};

// Nesting of the header never goes deeper than a few levels; a deeper
// document is corrupt (and would cost stack in the JSON library). The depth
// is found by a scan of the bytes before parsing: the JSON library's parser
// with a callback, which could stop it on the way, takes time that grows
// with the square of a list's length.
constexpr int kMaxDepth = 16;

bool nestedTooDeeply(std::span<const std::uint8_t> text) {
    int depth = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings do not count, and an escaped quote does not end a string: in "a\"["
    // the bracket is still text. Opening and closing kinds are not matched. A stray closer lowers
    // the count, but the parser stops with an error at that same place, so it never gets to what
    // follows.
    for (const std::uint8_t c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 16 open levels pass and the 17th is refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// `header` owns the parsed JSON and lives until the end of the function, which the Obj readers and
// the references they hand out rely on. The version is not set here: readModule has it from the
// preamble and fills it in.
ModuleData parseHeader(std::span<const std::uint8_t> headerBytes, std::span<const std::uint8_t> blobArea,
                       const std::string& sourceName) {
    if (nestedTooDeeply(headerBytes)) fail("corrupt header (nested too deeply)");
    json header;
    try {
        header = json::parse(headerBytes.begin(), headerBytes.end());
    } catch (const json::exception& e) {
        // Rethrown as a FormatError, so that readModule passes the text on unchanged.
        fail(std::string("corrupt header (") + e.what() + ")");
    }

    Obj o(header, "header");
    ModuleData data;
    data.rootSymbol = o.str("root");
    data.variant = o.str("variant", "");
    data.frameRate = o.num("frameRate", 24);
    data.width = o.num("width", 1024);
    data.height = o.num("height", 768);

    // Made before the images and sounds, which share this one instance. That is how a blob claimed
    // by an image is refused to a sound. The table is required even when it is empty.
    Blobs blobs(o.arr("blobs"), blobArea);
    std::size_t i = 0;
    for (const auto& ji : o.arr("images", false)) {
        Obj io(ji, "image " + std::to_string(i++));
        auto image = std::make_shared<stage::ImageData>();
        const std::string id = io.str("id");
        // The source name keeps equal ids of different modules apart: id "bg" from source "a.tmod"
        // becomes "a.tmod#bg".
        image->id = sourceName.empty() ? id : sourceName + "#" + id;
        const double w = io.num("width"), h = io.num("height");
        // Read as doubles, so 512.0 is as good as 512, but a fraction is refused. The range is
        // tested before the casts because converting a double that does not fit an int is
        // undefined.
        if (w < 0 || h < 0 || w > 65536 || h > 65536 || w != std::floor(w) || h != std::floor(h))
            fail(io.where() + ": pixel size out of range");
        image->width = static_cast<int>(w);
        image->height = static_cast<int>(h);
        image->png = blobs.take(io.u32("blob"), io.where());
        data.images.push_back(std::move(image));
    }
    i = 0;
    for (const auto& js : o.arr("sounds", false)) {
        Obj so(js, "sound " + std::to_string(i++));
        SoundDef sound;
        sound.name = so.str("name");
        sound.durationMs = so.num("durationMs", 0);
        sound.mp3 = blobs.take(so.u32("blob"), so.where());
        data.sounds.push_back(std::move(sound));
    }
    i = 0;
    for (const auto& jt : o.arr("texts", false))
        data.texts.push_back(text(jt, "text " + std::to_string(i++)));
    i = 0;
    for (const auto& js : o.arr("shapes", false))
        data.shapes.push_back(shape(js, "shape " + std::to_string(i++)));
    i = 0;
    for (const auto& js : o.arr("symbols"))
        data.symbols.push_back(symbol(js, "symbol " + std::to_string(i++)));
    return data;
}

ModuleReadResult failed(std::string error) {
    return {nullptr, std::move(error)};
}

}  // namespace

ModuleReadResult readModule(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
    using format::kMagic;
    using format::kPreambleSize;
    // Compares only as many magic bytes as the file has. A file cut off inside the magic is
    // therefore reported as truncated and not as a foreign file; an empty one matches trivially
    // and fails the next check.
    const std::size_t magicPresent = std::min(bytes.size(), kMagic.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicPresent), kMagic.begin()))
        return failed("not a module file (wrong magic)");
    if (bytes.size() < kPreambleSize) return failed("truncated preamble");
    // The version takes bytes 8 to 11, the header size 12 to 15 and the blob size 16 to 23. These
    // reads do not check bounds themselves and depend on the preamble check above.
    const auto version = static_cast<std::uint32_t>(getLe(bytes.data() + 8, 4));
    if (version > kFormatVersion)
        return failed("format version " + std::to_string(version) + " is newer than this program reads (" +
                      std::to_string(kFormatVersion) + ")");
    if (version == 0) return failed("unknown format version 0");
    const std::uint64_t headerSize = getLe(bytes.data() + 12, 4);
    const std::uint64_t blobSize = getLe(bytes.data() + 16, 8);
    const std::uint64_t rest = bytes.size() - kPreambleSize;
    // Parsing costs many times the header's size: a header beyond the limit
    // is refused before it is parsed.
    if (auto problem = headerSizeProblem(headerSize); !problem.empty()) return failed(problem);
    // Must come before the blob checks, which subtract headerSize from `rest` and would wrap
    // around if it were larger.
    if (headerSize > rest)
        return failed("truncated header (" + std::to_string(headerSize) + " bytes declared, " +
                      std::to_string(rest) + " present)");
    // Together with the next check this makes the sizes add up exactly. With 100 bytes after the
    // preamble and a header of 60, a blob size of 40 passes, 41 is truncated and 39 leaves
    // unexpected bytes.
    if (blobSize > rest - headerSize)
        return failed("truncated blob area (" + std::to_string(blobSize) + " bytes declared, " +
                      std::to_string(rest - headerSize) + " present)");
    if (blobSize < rest - headerSize) return failed("unexpected bytes after the blob area");

    try {
        // The spans point into `bytes`, but parseHeader copies whatever it keeps, so the caller
        // may free the bytes once this returns.
        auto data = std::make_shared<ModuleData>(parseHeader(
            bytes.subspan(kPreambleSize, headerSize), bytes.subspan(kPreambleSize + headerSize), sourceName));
        data->version = version;
        // Runs on the complete module, when references between its parts can be followed whatever
        // their order in the file.
        if (auto error = validateModule(*data); !error.empty()) return failed(error);
        return {std::move(data), {}};
    } catch (const FormatError& e) {
        return failed(e.what());
    } catch (const std::exception& e) {
        // Anything else the JSON library throws on odd input.
        return failed(std::string("corrupt header (") + e.what() + ")");
    }
}

// Failures come back as a result with a text, in the same form as those of readModule.
// `sourceName` plays no part in finding the file; it goes into the image ids.
ModuleReadResult readModuleFile(const std::filesystem::path& file, const std::string& sourceName) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return failed("file not found");
    // Refuses folders and devices before opening, since on some systems a folder opens as a stream
    // and fails only when it is read.
    if (!std::filesystem::is_regular_file(status)) return failed("not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed("cannot open the file");
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg gives -1 when the seek or the stream failed. This has to be caught before the cast
    // below, which would turn it into a huge size.
    if (size < 0) return failed("cannot read the file");
    // Far beyond any real module; refusing keeps a wrong path from eating memory.
    constexpr std::streamoff kMaxFileSize = std::streamoff{1} << 30;
    if (size > kMaxFileSize) return failed("file too large");
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file shorter than the size found above fails here, so readModule never gets a partly
    // filled buffer. An empty file passes and is reported there as truncated.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return failed("cannot read the file");
    return readModule(bytes, sourceName);
}

}  // namespace tally::module
