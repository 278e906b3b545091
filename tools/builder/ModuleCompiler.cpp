/*
 * Turns a parsed module source into the numbered tables of a ModuleData. Arts, images, texts and
 * sounds are read first and given indexes, then each symbol's place, key and play lines are
 * resolved against those indexes and written out frame by frame. Problems go to the shared
 * Diagnostics and work continues, so one run can report many of them; the later checks run only if
 * no new error has come up. The name maps and the running frame and placement totals live in a
 * single Compiler object, which serves one module.
 */
#include "builder/ModuleCompiler.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "builder/PngImage.h"
#include "builder/SourceFiles.h"
#include "builder/SourceLexer.h"
#include "builder/SvgImport.h"
#include "module/ModuleLimits.h"
#include "module/ModuleValidate.h"

namespace tally::build {

namespace {

namespace fs = std::filesystem;
using module::PlacementDef;
using Kind = PlacementDef::Kind;

// Frames count from 1 and both ends belong to the range, so 3 to 5 is three frames. A frame f is
// stored at index f - 1.
struct FrameRange {
    int first = 1;
    int last = 1;
};

// Instance properties with every value known, as they stand at a keyframe.
struct InstanceState {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    std::optional<std::uint32_t> tint;
    bool visible = true;

    // A value that the line leaves out keeps what it had, so states build up from key to key:
    // after x=10 y=20, a key with only x=50 gives 50, 20. A tint can be replaced by a later key
    // but not taken away again.
    void apply(const TransformSpec& t) {
        x = t.x.value_or(x);
        y = t.y.value_or(y);
        scaleX = t.scaleX.value_or(scaleX);
        scaleY = t.scaleY.value_or(scaleY);
        rotation = t.rotation.value_or(rotation);
        alpha = t.alpha.value_or(alpha);
        if (t.tint) tint = t.tint;
        visible = t.visible.value_or(visible);
    }
};

// Numbers ease linearly from one keyframe to the next; tint and visibility
// step at the keyframe.
InstanceState interpolate(const InstanceState& a, const InstanceState& b, double t) {
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    // Starting from a copy of `a` is what makes tint and visibility hold until the next keyframe;
    // only the numbers below are overwritten. With x going from 10 to 30, t = 0.25 gives 15.
    InstanceState s = a;
    s.x = mix(a.x, b.x);
    s.y = mix(a.y, b.y);
    s.scaleX = mix(a.scaleX, b.scaleX);
    s.scaleY = mix(a.scaleY, b.scaleY);
    s.rotation = mix(a.rotation, b.rotation);
    s.alpha = mix(a.alpha, b.alpha);
    return s;
}

// The color is set only when alpha or tint asks for it; otherwise the placement keeps its default.
// With a tint, the alpha multiplier is handed on with it, so fading and tinting work together.
PlacementDef placementFor(const InstanceState& s) {
    PlacementDef p;
    p.matrix = stage::Matrix::translation(s.x, s.y) * stage::Matrix::rotationDegrees(s.rotation) *
               stage::Matrix::scaling(s.scaleX, s.scaleY);
    if (s.alpha != 1 || s.tint) {
        stage::Tint c;
        c.alphaMultiplier = s.alpha;
        p.color = s.tint ? stage::Tint::tint(*s.tint, c) : c;
    }
    p.visible = s.visible;
    return p;
}

// These words do double duty: they appear in messages, and symbol() joins them with a name to look
// it up in broken_. They must stay equal to the prefixes that arts() and images() store there,
// such as "art " and "image ", or a broken file would also be reported as an unknown name.
const char* kindWord(Kind k) {
    switch (k) {
        case Kind::Symbol:
            return "symbol";
        case Kind::Shape:
            return "art";
        case Kind::Text:
            return "text";
        case Kind::Image:
            return "image";
    }
    return "";
}

// Whether `path` ("a/b") names children on the first frames of the symbols
// along it, starting at symbol `from`.
bool hasChildPath(const module::ModuleData& data, std::uint32_t from, const std::string& path,
                  std::optional<std::uint32_t> stub) {
    // Walks one path part per round. For "a/b" the first round finds "a" on the first frame of
    // `from` and moves to the symbol it places, and the second finds "b" there. A part that has
    // more parts after it must be a symbol, since art, text and images hold no children.
    const module::SymbolDef* at = &data.symbols[from];
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? path.npos : slash - start);
        const PlacementDef* child = nullptr;
        if (!at->frames.empty())
            for (const auto& p : at->frames[0].placements)
                if (p.name == part) child = &p;
        if (!child) return false;
        if (slash == std::string::npos) return true;
        if (child->kind != Kind::Symbol) return false;
        // What a stand-in holds is checked where it is declared.
        if (stub && child->ref == *stub) return true;
        at = &data.symbols[child->ref];
        start = slash + 1;
    }
}

// Holds the source, context and diagnostics by reference, so they must outlive it. run() moves the
// result out of data_, so an object is good for one run.
class Compiler {
public:
    Compiler(const ModuleSource& src, CompileContext& ctx, Diagnostics& diag)
        : src_(src), ctx_(ctx), diag_(diag) {}
    std::optional<module::ModuleData> run();

private:
    void error(FileIndex file, int line, const std::string& m) { diag_.error(src_.fileOf(file), line, m); }
    void warning(FileIndex file, int line, const std::string& m) {
        diag_.warning(src_.fileOf(file), line, m);
    }

    // Registers a declared name of one kind; false (and an error) when taken.
    bool declare(std::map<std::string, std::uint32_t>& names, const std::string& name, std::uint32_t index,
                 FileIndex file, int line, const char* what);
    void arts();
    void images();
    void texts();
    void sounds();
    void symbols();
    void symbol(const SymbolSource& s, module::SymbolDef& out);
    void prepareStubs();
    std::optional<std::uint32_t> stubFor(Kind kind) const;
    void checkClasses();
    void checkRequiredChildren();
    void reportUnused();
    bool withinLimits();

    const ModuleSource& src_;
    CompileContext& ctx_;
    Diagnostics& diag_;
    module::ModuleData data_;
    // Each id is the index of the declaration in the matching vector of data_. An entry is
    // therefore added to the map and to the vector together, or to neither.
    std::map<std::string, std::uint32_t> artIds_, imageIds_, textIds_, soundIds_, symbolIds_;
    // Filled by symbol() and read by reportUnused(), which can only tell what is unused once the
    // symbols are done.
    std::set<std::pair<Kind, std::uint32_t>> placed_;
    std::set<std::uint32_t> played_;
    // Declarations whose file was reported as broken: placing or playing
    // them says nothing more.
    std::set<std::string> broken_;
    std::uint64_t expanded_ = 0;  // placements written so far
    std::uint64_t frames_ = 0;    // frames of the symbols made so far
    // The empty declarations that boundary symbols' instances of further
    // declarations stand on (SymbolSource::boundary).
    std::optional<std::uint32_t> stubSymbol_, stubArt_, stubText_;
};

// Called after the arts and texts are in and data_.symbols has its final size for declared
// symbols, so the stubs land behind the real entries and shift no id. It must also come before
// symbols() takes references into data_.symbols, because the push_back here may move the vector.
// The stub symbol gets one frame with nothing on it.
void Compiler::prepareStubs() {
    if (std::none_of(src_.symbols.begin(), src_.symbols.end(), [](auto& s) { return s.boundary; })) return;
    stubArt_ = static_cast<std::uint32_t>(data_.shapes.size());
    data_.shapes.push_back(std::make_shared<const stage::VectorShape>(std::vector<stage::VectorPath>{}));
    stubText_ = static_cast<std::uint32_t>(data_.texts.size());
    data_.texts.push_back({});
    stubSymbol_ = static_cast<std::uint32_t>(data_.symbols.size());
    module::SymbolDef stub;
    stub.name = "(imported)";
    stub.className = "Clip";
    stub.frames.resize(1);
    data_.symbols.push_back(std::move(stub));
}

// Gives nothing when the module has no boundary symbol, as prepareStubs() then made no stubs.
// Images have no stub at all, so a boundary symbol's placement of an image that is not declared
// here is left out.
std::optional<std::uint32_t> Compiler::stubFor(Kind kind) const {
    switch (kind) {
        case Kind::Symbol:
            return stubSymbol_;
        case Kind::Shape:
            return stubArt_;
        case Kind::Text:
            return stubText_;
        case Kind::Image:
            return std::nullopt;
    }
    return std::nullopt;
}

// On a duplicate the first declaration keeps its index. Callers push the data only on true, which
// keeps ids and vector positions in step.
bool Compiler::declare(std::map<std::string, std::uint32_t>& names, const std::string& name,
                       std::uint32_t index, FileIndex file, int line, const char* what) {
    if (names.emplace(name, index).second) return true;
    error(file, line, std::string(what) + " '" + name + "' is declared twice");
    return false;
}

void Compiler::arts() {
    for (const auto& a : src_.arts) {
        std::string text;
        // The file is read up to a cap. A failure is recorded in broken_, so that place lines
        // naming this art do not add an error of their own.
        if (std::string problem = readCapped(a.file, kArtCap, text); !problem.empty()) {
            error(a.fileIndex, a.line, "art file " + displayPath(a.file) + " " + problem);
            broken_.insert("art " + a.name);
            continue;
        }
        auto art = parseSvg(text, displayPath(a.file), diag_);
        if (!art) {
            broken_.insert("art " + a.name);
            continue;
        }
        // The paths are shifted so that the chosen origin lands on 0,0. With origin=center, an SVG
        // of 200 by 100 moves by -100, -50, which is why a size is required; a given point is
        // simply subtracted.
        if (a.origin == ArtSource::Origin::Center) {
            if (art->width <= 0 || art->height <= 0) {
                error(a.fileIndex, a.line,
                      "origin=center needs an SVG with a size (width and height or a viewBox)");
                continue;
            }
            transformPaths(art->paths, stage::Matrix::translation(-art->width / 2, -art->height / 2));
        } else if (a.origin == ArtSource::Origin::Point) {
            transformPaths(art->paths, stage::Matrix::translation(-a.originX, -a.originY));
        }
        // Checked after the shift, because the shift itself can push large coordinates out of
        // range.
        if (!pathsFinite(art->paths)) {
            error(a.fileIndex, a.line,
                  "art " + displayPath(a.file) + " moved by its origin has numbers out of range");
            continue;
        }
        // Art without paths is only a warning; it still gets an id and can be placed.
        if (art->paths.empty()) warning(a.fileIndex, a.line, "art " + displayPath(a.file) + " draws nothing");
        const auto index = static_cast<std::uint32_t>(data_.shapes.size());
        if (declare(artIds_, a.name, index, a.fileIndex, a.line, "art"))
            data_.shapes.push_back(std::make_shared<const stage::VectorShape>(std::move(art->paths)));
    }
}

void Compiler::images() {
    for (const auto& i : src_.images) {
        std::string problem;
        auto image = readPng(i.file, i.name, problem);
        if (!image) {
            error(i.fileIndex, i.line, "image " + displayPath(i.file) + ": " + problem);
            broken_.insert("image " + i.name);
            continue;
        }
        // The index is taken before the push, so it is the slot that the new image will fill. A
        // duplicate name pushes nothing and the next image gets the same index.
        const auto index = static_cast<std::uint32_t>(data_.images.size());
        if (declare(imageIds_, i.name, index, i.fileIndex, i.line, "image"))
            data_.images.push_back(std::make_shared<const stage::ImageData>(std::move(*image)));
    }
}

void Compiler::texts() {
    for (const auto& t : src_.texts) {
        const auto index = static_cast<std::uint32_t>(data_.texts.size());
        if (declare(textIds_, t.name, index, t.fileIndex, t.line, "text")) data_.texts.push_back(t.def);
    }
}

void Compiler::sounds() {
    for (const auto& s : src_.sounds) {
        std::optional<MadeSound> made;
        // Spoken text and sound files both come back as MP3 data with a duration, so from here on
        // the two kinds are treated alike.
        if (s.kind == SoundSource::Kind::Speak) {
            made = ctx_.sounds.narration(Narration{s.text}, src_.fileOf(s.fileIndex), s.line, diag_);
        } else {
            made = ctx_.sounds.fromFile(s.file, src_.fileOf(s.fileIndex), s.line, diag_);
        }
        if (!made) {
            broken_.insert("sound " + s.name);
            continue;
        }
        const auto index = static_cast<std::uint32_t>(data_.sounds.size());
        if (declare(soundIds_, s.name, index, s.fileIndex, s.line, "sound"))
            data_.sounds.push_back({s.name, std::move(made->mp3), made->durationMs});
    }
}

void Compiler::symbols() {
    // All names get their ids before any symbol is filled in, so a symbol can place one that is
    // declared further down. The id is the map's size before the insert: names A, B, A, C give 0,
    // 1, an error, and 2.
    for (const auto& s : src_.symbols)
        declare(symbolIds_, s.name, static_cast<std::uint32_t>(symbolIds_.size()), s.fileIndex, s.line,
                "symbol");
    data_.symbols.resize(symbolIds_.size());
    prepareStubs();
    std::set<std::string> done;
    for (const auto& s : src_.symbols) {
        // The first declaration of a name is the one that is compiled, matching the id that
        // declare() kept.
        if (!done.insert(s.name).second) continue;  // a duplicate, reported above
        auto& out = data_.symbols[symbolIds_.at(s.name)];
        out.name = s.name;
        out.className = s.className;
        symbol(s, out);
    }
}

// Works in stages that build on each other: fix the frame count, turn labels into spans, resolve
// place lines into instances, attach keys to them, write the instances out per frame, then add
// sounds and stops. A bad line is reported and skipped, while breaking a size limit ends the
// symbol at once.
void Compiler::symbol(const SymbolSource& s, module::SymbolDef& out) {
    // The frame count: as given, else the last frame that any line names.
    // Numbers past the frame limit do not count: the line that names one is
    // reported below as outside the symbol, and no timeline of a billion
    // frames is ever made.
    int count = 1;
    auto counted = [&](int frame) {
        if (frame <= kMaxSymbolFrames) count = std::max(count, frame);
    };
    // Takes the numbers out of "7" or "5-20"; a label does not parse as a number and is skipped,
    // its frame being counted from the label lines. A label on 10 and a place on "5-20" make 20
    // frames.
    auto numbersIn = [&](const std::string& frameText) {
        size_t dash = frameText.find('-');
        for (auto part : {frameText.substr(0, dash),
                          dash == std::string::npos ? std::string() : frameText.substr(dash + 1)})
            if (auto v = parseInteger(part)) counted(*v);
    };
    for (const auto& l : s.labels) counted(l.frame);
    for (const auto& p : s.places) numbersIn(p.frames);
    for (const auto& k : s.keys) numbersIn(k.frame);
    for (const auto& p : s.plays) numbersIn(p.frame);
    // A given count wins even when lines name later frames; those lines are then reported as
    // outside the symbol.
    if (s.frames) count = *s.frames;
    frames_ += static_cast<std::uint64_t>(count);
    // The total runs over all symbols of the module and is tested before the resize, so an
    // oversized timeline is refused without allocating its frames.
    if (auto problem = module::framesProblem(frames_); !problem.empty()) {
        error(s.fileIndex, s.line, problem);
        return;
    }
    out.frames.resize(static_cast<size_t>(count));

    // Labels, and the span of frames each one names (up to the next label).
    std::map<std::string, FrameRange> spans;
    std::vector<LabelSource> labels = s.labels;
    // Spans end just before the next label, so the labels must be in frame order: labels on 1 and
    // 10 of a 20-frame symbol name 1 to 9 and 10 to 20. The stable sort keeps labels on the same
    // frame in source order.
    std::stable_sort(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& l = labels[i];
        if (l.frame > count) {
            error(s.fileIndex, l.line,
                  "label '" + l.name + "' is on frame " + std::to_string(l.frame) + " of a symbol with " +
                      std::to_string(count) + " frames");
            continue;
        }
        int last = i + 1 < labels.size() ? std::max(l.frame, labels[i + 1].frame - 1) : count;
        if (!spans.emplace(l.name, FrameRange{l.frame, last}).second) {
            error(s.fileIndex, l.line, "label '" + l.name + "' is given twice");
            continue;
        }
        out.labels.emplace_back(l.name, l.frame);
    }
    // Resolves one end of a range, or a single frame. A label stands for its first frame, or for
    // its last when it closes a range.
    auto frameOf = [&](const std::string& frameText, bool asEnd, int line) -> std::optional<int> {
        if (auto v = parseInteger(frameText)) {
            if (*v < 1 || *v > count) {
                error(s.fileIndex, line, "frame " + frameText + " is outside 1 .. " + std::to_string(count));
                return std::nullopt;
            }
            return v;
        }
        auto it = spans.find(frameText);
        if (it == spans.end()) {
            error(s.fileIndex, line,
                  isIdentifier(frameText) ? "unknown label '" + frameText + "'"
                                          : "bad frame '" + frameText + "'");
            return std::nullopt;
        }
        return asEnd ? it->second.last : it->second.first;
    };
    // No text means the whole timeline. A label alone means its full span, whereas a number alone
    // is one frame. In "intro-outro" the range runs from the first frame of intro to the last of
    // outro.
    auto rangeOf = [&](const std::string& frameText, int line) -> std::optional<FrameRange> {
        if (frameText.empty()) return FrameRange{1, count};
        size_t dash = frameText.find('-');
        if (dash == std::string::npos) {
            if (auto it = spans.find(frameText); it != spans.end()) return it->second;
            auto f = frameOf(frameText, false, line);
            if (!f) return std::nullopt;
            return FrameRange{*f, *f};
        }
        // Both ends are resolved before either is tested, so two bad ends give two messages.
        auto a = frameOf(frameText.substr(0, dash), false, line);
        auto b = frameOf(frameText.substr(dash + 1), true, line);
        if (!a || !b) return std::nullopt;
        if (*b < *a) {
            error(s.fileIndex, line, "frame range " + frameText + " runs backwards");
            return std::nullopt;
        }
        return FrameRange{*a, *b};
    };

    // The pointers lead into the symbol's own place and key lines, which do not change while it is
    // compiled. A key of 0 means that none has been given yet, which is why nextKey starts at 1.
    struct Instance {
        const PlaceSource* place;
        FrameRange range;
        std::uint32_t ref = 0;
        std::uint32_t key = 0;
        std::vector<std::pair<int, const KeySource*>> keys;
    };
    std::vector<Instance> instances;
    std::unordered_map<std::string, std::vector<size_t>> named;  // instances by name
    std::uint32_t nextKey = 1;
    for (const auto& p : s.places) {
        auto range = rangeOf(p.frames, p.line);
        const std::map<std::string, std::uint32_t>* ids = nullptr;
        switch (p.kind) {
            case Kind::Symbol:
                ids = &symbolIds_;
                break;
            case Kind::Shape:
                ids = &artIds_;
                break;
            case Kind::Text:
                ids = &textIds_;
                break;
            case Kind::Image:
                ids = &imageIds_;
                break;
        }
        auto it = ids->find(p.ref);
        std::uint32_t ref = 0;
        if (it != ids->end()) {
            ref = it->second;
        } else if (auto stub = s.boundary ? stubFor(p.kind) : std::nullopt) {
            ref = *stub;
        } else {
            if (!s.boundary && !broken_.count(kindWord(p.kind) + (" " + p.ref)))
                error(s.fileIndex, p.line, std::string("unknown ") + kindWord(p.kind) + " '" + p.ref + "'");
            continue;
        }
        // Tested only after the name was looked up, so a line with both a bad range and an unknown
        // name gets both errors.
        if (!range) continue;
        placed_.insert({p.kind, ref});
        Instance inst{&p, *range, ref, 0, {}};
        // The same instance name placing the same thing on the next frame
        // continues that instance. (Instances are looked up by name, so a
        // symbol of many place lines costs no more than their number.)
        if (!p.name.empty())
            for (size_t i : named[p.name]) {
                // The shared key marks both lines as one instance: "ball" placing the same art on
                // 1-10 and on 11-20 has one key throughout. If the second line starts on 12, or
                // places something else, it gets a fresh key.
                const Instance& prev = instances[i];
                if (prev.place->kind == p.kind && prev.ref == inst.ref &&
                    prev.range.last + 1 == inst.range.first)
                    inst.key = prev.key;
            }
        if (inst.key == 0) inst.key = nextKey++;
        if (!p.name.empty()) named[p.name].push_back(instances.size());
        instances.push_back(std::move(inst));
    }
    for (const auto& k : s.keys) {
        auto f = frameOf(k.frame, false, k.line);
        if (!f) continue;
        // The pointer stays valid because no instance is added any more. A key belongs to the
        // instance of that name whose range covers its frame; should several cover it, the last
        // one gets it.
        Instance* owner = nullptr;
        if (auto byName = named.find(k.instance); byName != named.end())
            for (size_t i : byName->second)
                if (instances[i].range.first <= *f && *f <= instances[i].range.last) owner = &instances[i];
        if (!owner) {
            error(s.fileIndex, k.line,
                  "no place line puts '" + k.instance + "' on frame " + std::to_string(*f));
            continue;
        }
        for (const auto& [frame, other] : owner->keys)
            if (frame == *f)
                error(s.fileIndex, k.line,
                      "a second key for '" + k.instance + "' on frame " + std::to_string(*f));
        owner->keys.emplace_back(*f, &k);
    }

    // The views point at the names in the source's place lines, not at the copies in the
    // placements, which are moved into the frames while these sets are still in use.
    std::vector<std::unordered_set<std::string_view>> namesOnFrame(static_cast<size_t>(count));
    for (auto& inst : instances) {
        // Each instance is written out once per frame; a module beyond the
        // limit is refused before it is expanded.
        expanded_ += static_cast<std::uint64_t>(inst.range.last - inst.range.first + 1);
        if (auto problem = module::placementsProblem(expanded_); !problem.empty()) {
            error(s.fileIndex, inst.place->line, problem);
            return;
        }
        // Keyframe states: the place line at the first frame, then each key.
        std::stable_sort(inst.keys.begin(), inst.keys.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, InstanceState>> states;
        InstanceState state;
        state.apply(inst.place->transform);
        states.emplace_back(inst.range.first, state);
        // The state carries over from key to key. A key on the instance's first frame refines the
        // place line's values instead of starting a second state there.
        for (const auto& [frame, key] : inst.keys) {
            state.apply(key->transform);
            if (frame == inst.range.first)
                states.front().second = state;
            else
                states.emplace_back(frame, state);
        }
        size_t seg = 0;
        // From the last key on, the instance holds its final state to the end of its range. Before
        // that, each frame is eased between the two states around it.
        for (int f = inst.range.first; f <= inst.range.last; ++f) {
            while (seg + 1 < states.size() && states[seg + 1].first <= f) ++seg;
            InstanceState now = states[seg].second;
            if (seg + 1 < states.size()) {
                // seg has moved past every state that starts at or before f, so the next one
                // starts later and the divisor is above zero, even if two keys share a frame. With
                // states on frames 1 and 11, frame 6 gives t = 0.5.
                double t = double(f - states[seg].first) / double(states[seg + 1].first - states[seg].first);
                now = interpolate(states[seg].second, states[seg + 1].second, t);
            }
            PlacementDef p = placementFor(now);
            p.key = inst.key;
            p.name = inst.place->name;
            p.kind = inst.place->kind;
            p.ref = inst.ref;
            // Instances are written in the order of their place lines, so the placements of a
            // frame keep that order too.
            auto& frame = out.frames[static_cast<size_t>(f - 1)];
            if (!p.name.empty() && !namesOnFrame[static_cast<size_t>(f - 1)].insert(inst.place->name).second)
                error(s.fileIndex, inst.place->line,
                      "two instances named '" + p.name + "' on frame " + std::to_string(f));
            frame.placements.push_back(std::move(p));
        }
    }

    for (const auto& play : s.plays) {
        auto it = soundIds_.find(play.sound);
        // Resolved before the sound name is tested, so a bad frame is reported even when the sound
        // is unknown. A known sound counts as played even if its frame is bad, since the line
        // already has its error.
        auto f = frameOf(play.frame, false, play.line);
        if (it == soundIds_.end()) {
            if (!s.boundary && !broken_.count("sound " + play.sound))
                error(s.fileIndex, play.line, "unknown sound '" + play.sound + "'");
            continue;
        }
        played_.insert(it->second);
        if (f) out.frames[static_cast<size_t>(*f - 1)].sounds.push_back(it->second);
    }

    // Stop marks name frames of the symbol; they add none.
    for (const auto& stop : s.stops)
        for (const auto& frameText : stop.frames)
            if (auto f = frameOf(frameText, false, stop.line))
                out.frames[static_cast<size_t>(*f - 1)].stop = true;
}

// Boundary symbols are exempt from the class test. The root and variant checks apply only when the
// source names a root, and the variant is looked up among those of the root symbol's class.
void Compiler::checkClasses() {
    for (const auto& s : src_.symbols)
        if (!s.boundary && !ctx_.classes.knows(s.className))
            error(s.fileIndex, s.line, "unknown class '" + s.className + "' of symbol '" + s.name + "'");
    if (src_.root.empty()) return;
    const SymbolSource* root = nullptr;
    for (const auto& s : src_.symbols)
        if (s.name == src_.root) root = &s;
    if (!root) {
        error(0, src_.rootLine, "unknown root symbol '" + src_.root + "'");
        return;
    }
    // Without a known class there is no list of variants to compare with.
    if (src_.variant.empty() || !ctx_.classes.knows(root->className)) return;
    const auto& variants = ctx_.classes.variants(root->className);
    if (std::find(variants.begin(), variants.end(), src_.variant) != variants.end()) return;
    std::string known;
    for (const auto& v : variants) known += (known.empty() ? "" : ", ") + v;
    error(0, src_.variantLine,
          "class '" + root->className + "' has no variant '" + src_.variant + "'" +
              (known.empty() ? " (it has none)" : " (known: " + known + ")"));
}

// Relies on run() having stopped on earlier errors, so the placements that hasChildPath() follows
// are complete and their refs are valid indexes.
void Compiler::checkRequiredChildren() {
    for (const auto& s : src_.symbols) {
        auto idIt = symbolIds_.find(s.name);
        if (s.boundary || idIt == symbolIds_.end()) continue;
        if (!ctx_.classes.knows(s.className)) continue;
        // The module's variant concerns the root symbol alone; other symbols are held only to what
        // their class asks for without a variant.
        const std::string variant = s.name == src_.root ? src_.variant : "";
        const std::string asker = variant.empty() ? "the class" : "variant " + variant;
        for (const auto& path : ctx_.children.of(s.className, variant).required)
            if (!hasChildPath(data_, idIt->second, path, stubSymbol_))
                error(s.fileIndex, s.line,
                      "symbol '" + s.name + "' of class " + s.className + " has no child '" + path +
                          "' on its first frame (" + asker + " looks it up)");
    }
}

void Compiler::reportUnused() {
    // The kind picks the id map to search, and the pair of kind and id is looked up in placed_,
    // since the same number can stand for an art and a text. Symbols are not reported when nothing
    // places them.
    auto unused = [&](const auto& decls, Kind kind, const char* what) {
        for (const auto& d : decls) {
            auto ids = kind == Kind::Shape ? &artIds_ : kind == Kind::Text ? &textIds_ : &imageIds_;
            auto it = ids->find(d.name);
            if (it != ids->end() && !placed_.count({kind, it->second}))
                warning(d.fileIndex, d.line, std::string(what) + " '" + d.name + "' is never placed");
        }
    };
    unused(src_.arts, Kind::Shape, "art");
    unused(src_.texts, Kind::Text, "text");
    unused(src_.images, Kind::Image, "image");
    for (const auto& s : src_.sounds)
        if (auto it = soundIds_.find(s.name); it != soundIds_.end() && !played_.count(it->second))
            warning(s.fileIndex, s.line, "sound '" + s.name + "' is never played");
}

// Nesting and instances are what the program expands a module to when it
// loads it; the compiled module holds them as numbers, measured here
// without expanding anything and reported at the symbol's line.
bool Compiler::withinLimits() {
    const module::ModuleSize size = module::measureModule(data_);
    const std::string problem = module::limitProblem(data_, size);
    if (problem.empty()) return true;
    // When nesting is too deep, the deepest symbol is blamed, even if another limit is broken as
    // well; otherwise the largest one is.
    const std::size_t at = size.nesting > module::ModuleLimits::kNesting ? size.deepest : size.largest;
    const SymbolSource* source = nullptr;
    for (const auto& s : src_.symbols)
        if (at < data_.symbols.size() && s.name == data_.symbols[at].name) source = &s;
    error(source ? source->fileIndex : 0, source ? source->line : 0, problem);
    return false;
}

// The order matters: symbol() resolves names through the maps that the four loaders fill, and the
// checks after it read finished symbols.
std::optional<module::ModuleData> Compiler::run() {
    // The diagnostics may already hold errors from elsewhere, so success is judged by whether the
    // count has grown, not by whether it is zero.
    const int errorsBefore = diag_.errorCount();
    data_.rootSymbol = src_.root;
    data_.variant = src_.variant;
    data_.frameRate = src_.frameRate;
    data_.width = src_.width;
    data_.height = src_.height;
    arts();
    images();
    texts();
    sounds();
    symbols();
    checkClasses();
    // The limits are measured only when there are no new errors, because measuring follows the
    // finished tables.
    if (diag_.errorCount() > errorsBefore || !withinLimits()) return std::nullopt;
    checkRequiredChildren();
    // A library's declarations are there for the modules that import it.
    if (!src_.isLibrary) reportUnused();
    if (diag_.errorCount() > errorsBefore) return std::nullopt;
    // A library has no root of its own: its first symbol stands in for the
    // consistency check.
    if (src_.isLibrary) {
        // A library without symbols has nothing that could stand in as root, so it is returned
        // without the consistency check.
        if (data_.symbols.empty()) return std::move(data_);
        data_.rootSymbol = data_.symbols.front().name;
    }
    // A last check on the finished tables. No source line can be blamed for a failure here, so it
    // is reported against the file as a whole.
    if (std::string problem = module::validateModule(data_); !problem.empty()) {
        error(0, 0, "the module is not consistent: " + problem);
        return std::nullopt;
    }
    return std::move(data_);
}

}  // namespace

// Each call gets its own Compiler, so ids and totals start afresh for each module. The result is
// empty when compiling added an error; warnings alone do not prevent a module.
std::optional<module::ModuleData> compileModule(const ModuleSource& source, CompileContext& context,
                                                Diagnostics& diag) {
    return Compiler(source, context, diag).run();
}

}  // namespace tally::build
