/*
 * Turns the lexed lines of one source into a ModuleSource and reports faults as it goes, without
 * opening the files that the lines name. parseModuleSource feeds the lines in order to a Parser,
 * which keeps one piece of state between them: whether a symbol block is open, and so which of two
 * keyword sets applies. A file path passes through SourceRoots::refusal before it is stored.
 * Checks that need the whole source wait for finish(), which must run after the last line.
 * References to symbols, sounds, frames and instances stay as written text, so they may name
 * things declared further down.
 */
#include <map>
#include <set>

#include "builder/ModuleSource.h"
#include "builder/SourceLexer.h"
#include "builder/SvgValues.h"

namespace tally::build {

namespace {

using Kind = module::PlacementDef::Kind;

// Holds references to the ModuleSource it fills and to the diagnostics, so both must outlive it. A
// fault is reported and the parser carries on with the next line; in many cases the faulty
// declaration is left out of the result.
class Parser {
public:
    Parser(ModuleSource& out, Diagnostics& diag, const SourceRoots* roots)
        : out_(out), diag_(diag), roots_(roots) {}

    void statement(const SourceLine& line);
    void finish();

private:
    const std::string& file() const { return out_.displayName; }
    void error(int line, const std::string& m) { diag_.error(file(), line, m); }
    // The file a written path names, against the source's folder; nothing
    // (and an error) when it lies outside the roots.
    std::optional<std::filesystem::path> resolve(int line, const std::string& written);
    // Positional words: exactly `count`, else an error naming the form.
    bool expectWords(const SourceLine& line, size_t count, const char* form);
    bool checkName(const SourceLine& line, const std::string& name, const char* what);

    void topLevel(const SourceLine& line, LineReader& r);
    void inSymbol(const SourceLine& line, LineReader& r);
    TransformSpec transform(LineReader& r);

    ModuleSource& out_;
    Diagnostics& diag_;
    const SourceRoots* roots_;
    // An index rather than a pointer, because out_.symbols may move its elements when it grows.
    // Unset means that the next line is read as a top-level one.
    std::optional<size_t> open_;          // index of the open symbol block
    std::map<std::string, int> seenTop_;  // statements given once, and their lines
};

// Joining an absolute path to the source's folder yields the absolute path itself, so refusal() is
// given the written form as well and can tell the two cases apart. Without roots the refusal stays
// empty and the path is accepted.
std::optional<std::filesystem::path> Parser::resolve(int line, const std::string& written) {
    const std::filesystem::path path(written);
    std::filesystem::path file = out_.file.parent_path() / path;
    const std::string refusal = roots_ ? roots_->refusal(path, file) : "";
    if (refusal.empty()) return file;
    // The file outside is named as written and never opened, so nothing of
    // it reaches a message.
    error(line, "'" + written + "' lies outside the content folder (" + refusal +
                    "); name a file inside it, or give the builder a further --root");
    return std::nullopt;
}

// Options such as origin= do not count as words: `art NAME FILE.svg origin=center` has three.
bool Parser::expectWords(const SourceLine& line, size_t count, const char* form) {
    if (line.words.size() == count) return true;
    error(line.number, std::string("expected: ") + form);
    return false;
}

// Applied where a name is declared, not where one is referred to; a reference that matches nothing
// is not noticed here.
bool Parser::checkName(const SourceLine& line, const std::string& name, const char* what) {
    if (isIdentifier(name)) return true;
    error(line.number, std::string("bad ") + what + " name '" + name +
                           "' (letters, digits and _, starting with a letter or _)");
    return false;
}

TransformSpec Parser::transform(LineReader& r) {
    TransformSpec t;
    constexpr double kFar = 1e6;
    t.x = r.number("x", -kFar, kFar);
    t.y = r.number("y", -kFar, kFar);
    // The general scale is read first so that a single axis can override it: `scale=2 scalex=3`
    // gives scaleX 3 and scaleY 2. With the order turned round, scale would overwrite both axes.
    if (auto s = r.number("scale", -1000, 1000)) t.scaleX = t.scaleY = s;
    if (auto s = r.number("scalex", -1000, 1000)) t.scaleX = s;
    if (auto s = r.number("scaley", -1000, 1000)) t.scaleY = s;
    t.rotation = r.number("rotation", -36000, 36000);
    t.alpha = r.number("alpha", 0, 1);
    t.tint = r.color("tint");
    t.visible = r.boolean("visible");
    return t;
}

void Parser::statement(const SourceLine& line) {
    LineReader r(line, file(), diag_);
    if (open_)
        inSymbol(line, r);
    else
        topLevel(line, r);
}

void Parser::topLevel(const SourceLine& line, LineReader& r) {
    // The conditional makes a temporary string even from words[0], and the const reference keeps
    // it alive until the function returns. A line without words gets an empty keyword and ends in
    // the last branch.
    const std::string& kw = line.words.empty() ? std::string() : line.words[0];
    const int n = line.number;
    // Called after expectWords in each condition, so a line with the wrong number of words does
    // not use up the keyword. A line with a bad value does: `rate 500` followed by `rate 24`
    // reports both lines and the rate keeps its default. The line numbers recorded here are also
    // what finish() reports for libraries.
    auto once = [&] {
        if (seenTop_.emplace(kw, n).second) return true;
        error(n, "'" + kw + "' given twice");
        return false;
    };
    if (kw == "root") {
        if (!expectWords(line, 2, "root SYMBOL") || !once()) return;
        out_.root = line.words[1];
        out_.rootLine = n;
    } else if (kw == "variant") {
        if (!expectWords(line, 2, "variant NAME") || !once()) return;
        out_.variant = line.words[1];
        out_.variantLine = n;
    } else if (kw == "rate") {
        if (!expectWords(line, 2, "rate FRAMES_PER_SECOND") || !once()) return;
        auto v = parseDecimal(line.words[1]);
        // The early return leaves the default frame rate in place, so parsing continues with a
        // usable value.
        if (!v || *v < 1 || *v > 120) return error(n, "bad frame rate '" + line.words[1] + "' (1 .. 120)");
        out_.frameRate = *v;
    } else if (kw == "stage") {
        if (!expectWords(line, 3, "stage WIDTH HEIGHT") || !once()) return;
        auto w = parseDecimal(line.words[1]), h = parseDecimal(line.words[2]);
        if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384)
            return error(n, "bad stage size '" + line.words[1] + " " + line.words[2] + "'");
        out_.width = *w;
        out_.height = *h;
    } else if (kw == "library") {
        if (!expectWords(line, 1, "library") || !once()) return;
        out_.isLibrary = true;
        out_.libraryLine = n;
    } else if (kw == "import") {
        if (!expectWords(line, 2, "import FILE.tsrc")) return;
        auto file = resolve(n, line.words[1]);
        if (!file) return;
        ImportSource im{n, *file};
        // Paths are compared in normal form, so `a/../lib.tsrc` and `lib.tsrc` count as the same
        // import. The first one is kept and the repeat is dropped.
        for (const auto& earlier : out_.imports)
            if (earlier.file.lexically_normal() == im.file.lexically_normal())
                return error(n, "'" + line.words[1] + "' is imported twice (first at line " +
                                    std::to_string(earlier.line) + ")");
        out_.imports.push_back(std::move(im));
    } else if (kw == "art") {
        if (!expectWords(line, 3, "art NAME FILE.svg [origin=topleft|center|X,Y]") ||
            !checkName(line, line.words[1], "art"))
            return;
        auto file = resolve(n, line.words[2]);
        if (!file) return;
        // The 0 is the file index of the source itself; declarations parsed here start out as its
        // own.
        ArtSource a{n, 0, line.words[1], *file};
        if (auto o = r.text("origin")) {
            // For `12,30` the comma is at index 2, giving x = 12 and y = 30. Without a comma both
            // stay empty, and just the two keywords can still match.
            const auto comma = o->find(',');
            const auto x = comma == std::string::npos ? std::nullopt : parseDecimal(o->substr(0, comma));
            const auto y = comma == std::string::npos ? std::nullopt : parseDecimal(o->substr(comma + 1));
            if (*o == "center") {
                a.origin = ArtSource::Origin::Center;
            } else if (*o == "topleft") {
                a.origin = ArtSource::Origin::TopLeft;
            } else if (x && y) {
                a.origin = ArtSource::Origin::Point;
                a.originX = *x;
                a.originY = *y;
            } else {
                // Returning here drops the whole art, unlike a bad align= or box= on a text, which
                // is reported while the text is still stored.
                return r.error("bad origin '" + *o + "' (topleft, center or X,Y)");
            }
        }
        out_.arts.push_back(std::move(a));
    } else if (kw == "image") {
        if (!expectWords(line, 3, "image NAME FILE.png") || !checkName(line, line.words[1], "image")) return;
        if (auto file = resolve(n, line.words[2])) out_.images.push_back({n, 0, line.words[1], *file});
    } else if (kw == "text") {
        if (!expectWords(line, 3, "text NAME \"TEXT\" [size= color= bold= align= box=WxH font=]") ||
            !checkName(line, line.words[1], "text"))
            return;
        TextSource t{n, 0, line.words[1], {}};
        t.def.text = line.words[2];
        // An option that is not given leaves the default from TextDef untouched.
        if (auto v = r.number("size", 1, 1000)) t.def.style.size = *v;
        if (auto v = r.color("color")) t.def.style.rgb = *v;
        if (auto v = r.boolean("bold")) t.def.style.bold = *v;
        if (auto v = r.text("font")) t.def.style.font = *v;
        if (auto v = r.text("align")) {
            using A = stage::TextStyle::Align;
            if (*v == "left")
                t.def.style.align = A::Left;
            else if (*v == "center")
                t.def.style.align = A::Center;
            else if (*v == "right")
                t.def.style.align = A::Right;
            else
                r.error("bad align '" + *v + "' (left, center or right)");
        }
        if (auto v = r.text("box")) {
            // For `200x50` the x is at index 3, so the width is 200 and the height 50. Without an
            // x the height stays empty and the box is refused. Zero is accepted on either side,
            // negative sizes are not.
            auto x = v->find('x');
            auto w = parseDecimal(v->substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : parseDecimal(v->substr(x + 1));
            if (!w || !h || *w < 0 || *h < 0) {
                r.error("bad box '" + *v + "' (write WIDTHxHEIGHT)");
            } else {
                t.def.width = *w;
                t.def.height = *h;
            }
        }
        out_.texts.push_back(std::move(t));
    } else if (kw == "sound") {
        if (!expectWords(line, 2, "sound NAME say=FILE.say | speak=\"TEXT\" | sfx=FILE.sfx | mp3=FILE.mp3") ||
            !checkName(line, line.words[1], "sound"))
            return;
        SoundSource s;
        s.line = n;
        s.name = line.words[1];
        // Counts the source options present on the line, including those whose value was refused.
        // A refused path thus gives its own message and not a second one claiming that no source
        // was named.
        int given = 0;
        bool leftOut = false;  // reported already
        // Tries one option and does nothing when it is absent. When several are present the later
        // call overwrites kind, which does no harm because the count check below then rejects the
        // line.
        auto source = [&](const char* key, SoundSource::Kind kind) {
            auto v = r.text(key);
            if (!v) return;
            s.kind = kind;
            if (kind == SoundSource::Kind::Speak) {
                s.text = *v;
                if (svg::trim(s.text).empty()) {
                    r.error("speak=\"" + s.text + "\" has no words to speak");
                    leftOut = true;
                }
            } else if (auto file = resolve(n, *v)) {
                s.file = *file;
            } else {
                leftOut = true;
            }
            ++given;
        };
        source("say", SoundSource::Kind::Script);
        source("speak", SoundSource::Kind::Speak);
        source("sfx", SoundSource::Kind::Effect);
        source("mp3", SoundSource::Kind::Mp3);
        // The count is checked first; a sound with one source that was refused then passes it and
        // is dropped silently, its fault having been reported.
        if (given != 1) return r.error("a sound takes exactly one of say=, speak=, sfx=, mp3=");
        if (!leftOut) out_.sounds.push_back(std::move(s));
    } else if (kw == "symbol") {
        if (!expectWords(line, 2, "symbol NAME [class=CLASS] [frames=N]") ||
            !checkName(line, line.words[1], "symbol")) {
            // Still open a block so its lines are not read as top-level ones.
            SymbolSource s;
            s.line = n;
            s.name = line.words.size() > 1 ? line.words[1] : "";
            out_.symbols.push_back(std::move(s));
            open_ = out_.symbols.size() - 1;
            return;
        }
        SymbolSource s;
        s.line = n;
        s.name = line.words[1];
        if (auto c = r.text("class")) s.className = *c;
        // Stays unset when frames= is missing, which leaves the length to be worked out from the
        // frames that the block's lines name.
        s.frames = r.integer("frames", 1, kMaxSymbolFrames);
        out_.symbols.push_back(std::move(s));
        open_ = out_.symbols.size() - 1;
    } else if (kw == "end") {
        error(n, "'end' without an open symbol");
    } else if (kw == "place" || kw == "key" || kw == "label" || kw == "play" || kw == "stop") {
        error(n, "'" + kw + "' belongs inside a symbol block");
    } else {
        error(n, kw.empty() ? "a line must start with a keyword" : "unknown statement '" + kw + "'");
    }
}

void Parser::inSymbol(const SourceLine& line, LineReader& r) {
    const std::string& kw = line.words.empty() ? std::string() : line.words[0];
    const int n = line.number;
    // This reference is valid only until something is appended to out_.symbols, which topLevel
    // does for a `symbol` line.
    SymbolSource& sym = out_.symbols[*open_];
    if (kw == "end") {
        // The result is ignored on purpose: `end` with extra words is reported but still closes
        // the block, otherwise the top-level lines after it would be taken for part of the symbol.
        expectWords(line, 1, "end");
        open_.reset();
    } else if (kw == "label") {
        if (!expectWords(line, 3, "label NAME FRAME") || !checkName(line, line.words[1], "label")) return;
        auto f = parseInteger(line.words[2]);
        // Unlike the frames of place, key, play and stop lines, a label's frame must be a number,
        // counted from 1.
        if (!f || *f < 1) return error(n, "bad frame number '" + line.words[2] + "'");
        sym.labels.push_back({n, line.words[1], *f});
    } else if (kw == "place") {
        if (line.words.size() > 2) return error(n, "expected: place [NAME] symbol=|art=|text=|image=REF ...");
        PlaceSource p;
        p.line = n;
        if (line.words.size() == 2) {
            if (!checkName(line, line.words[1], "instance")) return;
            p.name = line.words[1];
        }
        // The name is optional, but exactly one reference option must be given; `place symbol=a
        // art=b` counts 2 and is refused.
        int given = 0;
        auto kind = [&](const char* key, Kind k) {
            if (auto v = r.text(key)) {
                p.kind = k;
                p.ref = *v;
                ++given;
            }
        };
        kind("symbol", Kind::Symbol);
        kind("art", Kind::Shape);
        kind("text", Kind::Text);
        kind("image", Kind::Image);
        // Kept as text, since it may be a range or a label that is declared later in the block.
        if (auto f = r.text("frames")) p.frames = *f;
        // Read before the count is checked, so that bad transform values are reported even on a
        // line that is refused for its reference.
        p.transform = transform(r);
        if (given != 1) return r.error("a place line takes exactly one of symbol=, art=, text=, image=");
        if (!r.failed()) sym.places.push_back(std::move(p));
    } else if (kw == "key") {
        if (!expectWords(line, 3, "key INSTANCE FRAME [x= y= scale= rotation= alpha= ...]")) return;
        // The transform is read while the key is being built, so failed() on the next line already
        // covers its values.
        KeySource k{n, line.words[1], line.words[2], transform(r)};
        if (!r.failed()) sym.keys.push_back(std::move(k));
    } else if (kw == "play") {
        if (!expectWords(line, 2, "play SOUND [at=FRAME]")) return;
        PlaySource p;
        p.line = n;
        p.sound = line.words[1];
        if (auto at = r.text("at")) p.frame = *at;
        sym.plays.push_back(std::move(p));
    } else if (kw == "stop") {
        if (line.words.size() < 2) return error(n, "expected: stop FRAME|LABEL ...");
        // Everything after the keyword is kept in order: `stop 10 intro 40` stores "10", "intro"
        // and "40".
        sym.stops.push_back({n, {line.words.begin() + 1, line.words.end()}});
    } else if (kw == "symbol") {
        // Blocks do not nest: the open one lacks its end, and this line opens the next.
        error(sym.line, "symbol '" + sym.name + "' has no 'end' (before line " + std::to_string(n) + ")");
        // The message above must come before this point, as it uses sym and topLevel appends to
        // the vector behind it. The block must be closed first too, since topLevel sets open_ for
        // the new symbol.
        open_.reset();
        topLevel(line, r);
    } else {
        error(n,
              kw.empty() ? "a line must start with a keyword" : "unknown statement '" + kw + "' in a symbol");
    }
}

void Parser::finish() {
    if (open_) error(out_.symbols[*open_].line, "symbol '" + out_.symbols[*open_].name + "' has no 'end'");
    if (!out_.isLibrary) {
        if (out_.root.empty()) diag_.error(file(), 0, "no 'root SYMBOL' line");
        return;
    }
    // The module that imports a library decides these.
    for (const char* kw : {"root", "variant", "rate", "stage"})
        if (auto it = seenTop_.find(kw); it != seenTop_.end())
            error(it->second, std::string("a library has no '") + kw + "' (the importing module gives it)");
}

}  // namespace

std::vector<std::filesystem::path> ModuleSource::inputs() const {
    std::vector<std::filesystem::path> named;
    for (const auto& a : arts) named.push_back(a.file);
    for (const auto& i : images) named.push_back(i.file);
    // Spoken text has no file, so including it would add an empty path to the list. A file used by
    // several declarations appears once for each.
    for (const auto& s : sounds)
        if (s.kind != SoundSource::Kind::Speak) named.push_back(s.file);
    return named;
}

// Index 0 and indexes outside the list fall back to displayName, so this also works on a
// ModuleSource whose files list is still empty.
const std::string& ModuleSource::fileOf(FileIndex index) const {
    return index > 0 && static_cast<size_t>(index) < files.size() ? files[static_cast<size_t>(index)]
                                                                  : displayName;
}

// Gives "" for a permitted path, else the phrase that Parser::resolve puts in brackets in its
// message. The extra roots are tried first, because an absolute or climbing path is acceptable
// there and would be refused by the content rules.
std::string SourceRoots::refusal(const std::filesystem::path& written,
                                 const std::filesystem::path& resolved) const {
    namespace fs = std::filesystem;
    // Both as written and with links followed: a link inside the tree
    // that points out of it leads outside just the same.
    std::error_code ec;
    const fs::path file = fs::absolute(resolved, ec).lexically_normal();
    const fs::path real = fs::weakly_canonical(file, ec);
    // With root `/c`, `/c/art/a.svg` becomes `art/a.svg` and is inside, while `/d/a.svg` becomes
    // `../d/a.svg` and is not. An empty result means that no relative path exists between the two.
    // Whole path parts are compared, so `/content2` does not pass as part of `/content`.
    auto inside = [](const fs::path& f, const fs::path& root) {
        const fs::path rel = f.lexically_relative(root);
        return !rel.empty() && *rel.begin() != "..";
    };
    auto plain = [](const fs::path& root) {
        std::error_code e;
        return fs::absolute(root, e).lexically_normal();
    };
    // The root has its links followed as well. If the content folder is itself reached through a
    // link, the real path of a file in it would otherwise never lie below the root as written.
    auto linked = [&](const fs::path& root) {
        // A separate error code, so that ec still tells how resolving the file itself went.
        std::error_code e;
        return inside(ec ? file : real, fs::weakly_canonical(plain(root), e));
    };
    for (const auto& root : extra)
        if (inside(file, plain(root)) && linked(root)) return "";
    // Tested on the written form, so an absolute path into the content folder is refused too
    // unless an extra root covers it.
    if (written.is_absolute()) return "an absolute path";
    if (!inside(file, plain(content))) return "it climbs out with ..";
    if (!linked(content)) return "a link that leads out of it";
    return "";
}

ModuleSource parseModuleSource(std::string_view text, const std::filesystem::path& file,
                               const std::string& displayName, Diagnostics& diag, const SourceRoots* roots) {
    ModuleSource out;
    out.file = file;
    out.displayName = displayName;
    // Puts the source's own name at index 0, the file index that its declarations carry.
    out.files = {displayName};
    auto lines = lexSource(text, displayName, diag);
    Parser parser(out, diag, roots);
    for (const auto& line : lines) parser.statement(line);
    parser.finish();
    // A result is returned even when faults were reported, with the faulty parts missing or at
    // their defaults; the diagnostics tell whether it is complete.
    return out;
}

}  // namespace tally::build
