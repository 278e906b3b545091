/*
 * Turns an SVG document into a flat list of filled and stroked paths in the coordinates of the
 * picture's viewport. Importer::run parses the XML, derives the viewBox matrix, bounds the nesting
 * depth and collects the gradients; walk then goes down the tree, handing every level its own copy
 * of the style and the matrix so far. For a drawn element, geometry builds the outline,
 * resolvePaint turns paint texts into paints against that outline, and transformPaths moves the
 * result to the viewport. A bad element is reported and left out while the rest goes on, so art
 * can be returned although errors were reported.
 */
#include "builder/SvgImport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "builder/SourceFiles.h"
#include "builder/SvgPath.h"
#include "builder/SvgValues.h"

namespace tally::build {

namespace {

using stage::Matrix;
using stage::Paint;
using stage::Point;
using stage::VectorPath;
using namespace svg;

// One scale factor for values that have no direction, such as stroke widths and radii: the square
// root of the change in area. Scaling by 2 and 8 gives 4. The absolute value lets mirrored
// drawings through, whose determinant is negative.
double meanScale(const Matrix& m) {
    return std::sqrt(std::fabs(m.determinant()));
}

// Line numbers from byte offsets of the parsed buffer.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') breaks_.push_back(i);
    }
    int lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto it = std::lower_bound(breaks_.begin(), breaks_.end(), static_cast<size_t>(offset));
        return static_cast<int>(it - breaks_.begin()) + 1;
    }

private:
    // Ascending, because the constructor scans forward; the binary search in lineOf depends on it.
    std::vector<size_t> breaks_;
};

// Inherited presentation properties, as they stand at one element.
struct Style {
    // Paints stay as text until a shape is drawn, because a gradient may depend on the shape's
    // outline and currentColor on the final color property.
    std::string fill = "black";
    std::string stroke = "none";
    std::string color = "black";  // for currentColor
    double strokeWidth = 1;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    bool evenOdd = false;
    stage::Stroke::Cap cap = stage::Stroke::Cap::Butt;
    stage::Stroke::Join join = stage::Stroke::Join::Miter;
    double miterLimit = 4;
    double opacity = 1;        // product of the ancestors' and the element's own
    bool hidden = false;       // visibility: hidden (inherited; children may show again)
    bool displayNone = false;  // display: none (not inherited: ends the subtree)
};

// Serves for one run: run moves the collected paths out, and the text passed in must stay alive
// until it has finished.
class Importer {
public:
    Importer(std::string_view xml, const std::string& file, Diagnostics& diag)
        : xml_(xml), file_(file), diag_(diag), lines_(xml) {}

    std::optional<SvgArt> run();

private:
    int line(const pugi::xml_node& n) const { return lines_.lineOf(n.offset_debug()); }
    void warn(const pugi::xml_node& n, const std::string& m) { diag_.warning(file_, line(n), m); }
    void error(const pugi::xml_node& n, const std::string& m) { diag_.error(file_, line(n), m); }

    void collectGradients(const pugi::xml_node& n);
    void walk(const pugi::xml_node& n, const Matrix& ctm, const Style& parent);
    bool applyStyle(const pugi::xml_node& n, Style& s);
    bool applyProperty(const pugi::xml_node& n, const std::string& name, const std::string& value, Style& s,
                       const Style& parent);
    bool geometry(const pugi::xml_node& n, Segments& out);
    std::optional<double> length(const pugi::xml_node& n, const char* attr, double percentOf, double def,
                                 bool& ok);
    std::optional<Paint> resolvePaint(const pugi::xml_node& n, const std::string& paintText, double opacity,
                                      const Style& s, const Segments& geometry);
    std::optional<Paint> gradientPaint(const pugi::xml_node& at, const std::string& id, double opacity,
                                       const Segments& geometry);
    // The attribute of a gradient, looked up along its href chain.
    pugi::xml_attribute gradientAttr(pugi::xml_node g, const char* name);
    pugi::xml_node gradientStops(pugi::xml_node g);
    pugi::xml_node hrefTarget(const pugi::xml_node& g);

    std::string_view xml_;
    std::string file_;
    Diagnostics& diag_;
    LineIndex lines_;
    // By id. The nodes are handles into the document that is local to run, so they are of no use
    // once it returns.
    std::map<std::string, pugi::xml_node> gradients_;
    double viewW_ = 0, viewH_ = 0;
    std::vector<VectorPath> paths_;
};

// Art from drawing programs nests a few groups deep; hundreds of levels are
// a broken or hostile file.
constexpr int kMaxNesting = 256;

// The first node below `root` deeper than `limit` levels, or none.
pugi::xml_node nestedTooDeep(const pugi::xml_node& root, int limit) {
    // Walks depth first along child, sibling and parent links, with `depth` counting the levels
    // below the root. With a limit of 2, the node c in root/a/b/c is at depth 3 and is returned.
    pugi::xml_node n = root;
    int depth = 0;
    while (true) {
        if (auto child = n.first_child()) {
            n = child;
            if (++depth > limit) return n;
            continue;
        }
        // Climbs until a node has a sibling still to visit; arriving at the root means the whole
        // tree was seen.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n == root) return {};
        n = n.next_sibling();
    }
}

// Checks the coordinates and the radius, which are the fields that transformPaint changes.
bool isFinite(const stage::Paint& p) {
    return std::isfinite(p.p0.x) && std::isfinite(p.p0.y) && std::isfinite(p.p1.x) && std::isfinite(p.p1.y) &&
           std::isfinite(p.r);
}

// Drawing programs keep their private data in prefixed elements; walk passes over them without a
// warning.
bool isNamespaced(const char* name) {
    return std::string_view(name).find(':') != std::string_view::npos;
}

// The root's viewBox as a matrix into the viewport (identity without one);
// fills in a missing viewport size from it. Nothing, with `problem` set, on
// a malformed viewBox.
std::optional<Matrix> viewBoxMatrix(const pugi::xml_node& root, double& width, double& height,
                                    std::string& problem) {
    std::string vb = root.attribute("viewBox").value();
    if (vb.empty()) return Matrix{};
    NumberScanner scan(vb);
    double v[4];
    for (double& x : v) {
        auto n = scan.number();
        if (!n) {
            problem = "bad viewBox \"" + vb + "\"";
            return std::nullopt;
        }
        x = *n;
    }
    // Both are divisors further down, so zero has to be refused as well as negative sizes.
    if (v[2] <= 0 || v[3] <= 0) {
        problem = "viewBox needs a positive width and height";
        return std::nullopt;
    }
    // Has to come before the scales are computed: a missing size then gives a scale of 1 on that
    // axis.
    if (width <= 0) width = v[2];
    if (height <= 0) height = v[3];
    double sx = width / v[2], sy = height / v[3];
    std::string par = root.attribute("preserveAspectRatio").value();
    std::istringstream words(par);
    std::string align = "xMidYMid", mode = "meet";
    // A word that the attribute lacks leaves its default in place, so "xMinYMin" alone still means
    // meet.
    words >> align >> mode;
    if (align == "none") {
        // The two axes stretch independently. The translation is applied first and brings the
        // corner of the viewBox to the origin.
        return Matrix::scaling(sx, sy) * Matrix::translation(-v[0], -v[1]);
    }
    // meet takes the smaller scale so that everything fits, slice the larger so that the viewport
    // is covered. For viewBox "0 0 100 50" in 200 by 200 the scales are 2 and 4; meet picks 2,
    // which leaves 100 free in height, and YMid moves the picture down by 50.
    double s = mode == "slice" ? std::max(sx, sy) : std::min(sx, sy);
    double tx = -v[0] * s, ty = -v[1] * s;
    double freeX = width - v[2] * s, freeY = height - v[3] * s;
    // The Min alignments match none of these tests and need no shift.
    if (align.find("xMid") != std::string::npos) tx += freeX / 2;
    if (align.find("xMax") != std::string::npos) tx += freeX;
    if (align.find("YMid") != std::string::npos) ty += freeY / 2;
    if (align.find("YMax") != std::string::npos) ty += freeY;
    return Matrix{s, 0, 0, s, tx, ty};
}

std::optional<SvgArt> Importer::run() {
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing and converting it, so its offsets agree with
    // the bytes that LineIndex counted.
    auto parsed = doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        diag_.error(file_, lines_.lineOf(parsed.offset),
                    std::string("not well-formed XML: ") + parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "svg") {
        diag_.error(file_, line(root),
                    "the root element must be <svg>, not <" + std::string(root.name()) + ">");
        return std::nullopt;
    }
    double w = 0, h = 0;
    // A percentage refers to a surrounding page that does not exist here, so it is treated like a
    // missing width and taken from the viewBox.
    if (auto a = root.attribute("width");
        a && std::string_view(a.value()).find('%') == std::string_view::npos) {
        auto v = parseLength(a.value());
        if (!v)
            error(root, "bad width \"" + std::string(a.value()) + "\"");
        else
            w = *v;
    }
    if (auto a = root.attribute("height");
        a && std::string_view(a.value()).find('%') == std::string_view::npos) {
        auto v = parseLength(a.value());
        if (!v)
            error(root, "bad height \"" + std::string(a.value()) + "\"");
        else
            h = *v;
    }
    std::string problem;
    // Needs the width and height read above and may fill in either. Without a usable viewBox no
    // coordinate has a meaning, so the import stops here, unlike after a bad width.
    auto vb = viewBoxMatrix(root, w, h, problem);
    if (!vb) {
        error(root, problem);
        return std::nullopt;
    }
    // The walks below go one call deeper per nesting level, so the depth
    // is held to a bound first, by a walk that does not recurse.
    if (auto deep = nestedTooDeep(root, kMaxNesting)) {
        error(deep, "elements nested more than " + std::to_string(kMaxNesting) + " levels deep");
        return std::nullopt;
    }
    viewW_ = w;
    viewH_ = h;
    // Done ahead of walk, as a shape may use a gradient that is defined later in the file.
    collectGradients(root);
    walk(root, *vb, Style{});
    SvgArt art;
    art.paths = std::move(paths_);
    art.width = w;
    art.height = h;
    return art;
}

// Looks inside every element except gradients, so they are found in or out of defs. A gradient
// without an id cannot be referred to and is left out; of several with the same id the last one
// stays.
void Importer::collectGradients(const pugi::xml_node& n) {
    for (auto child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        if (name == "linearGradient" || name == "radialGradient") {
            std::string id = child.attribute("id").value();
            if (!id.empty()) gradients_[id] = child;
        } else {
            collectGradients(child);
        }
    }
}

std::optional<double> Importer::length(const pugi::xml_node& n, const char* attr, double percentOf,
                                       double def, bool& ok) {
    auto a = n.attribute(attr);
    // An absent attribute is no error: the default is returned and `ok` stays as it was. As `ok`
    // is never set to true here, a caller can read several attributes and test it once.
    if (!a) return def;
    auto v = parseLength(a.value(), percentOf);
    if (!v) {
        error(n, std::string("bad number in ") + attr + "=\"" + a.value() + "\" of <" + n.name() + ">");
        ok = false;
        return std::nullopt;
    }
    return v;
}

// Returns false when the value was reported as bad. Names it does not know, which a style
// attribute may well contain, are accepted and ignored.
bool Importer::applyProperty(const pugi::xml_node& n, const std::string& name, const std::string& value,
                             Style& s, const Style& parent) {
    // Every property starts as the parent's value, which is what "inherit" asks for.
    if (value == "inherit") return true;
    auto bad = [&] {
        error(n, "bad value \"" + value + "\" for " + name);
        return false;
    };
    // Values out of range are pulled to the nearest bound without a message, so a stroke-width of
    // -3 becomes 0.
    auto number = [&](double& target, double lo, double hi) {
        auto v = parseLength(value, 1);
        if (!v) return bad();
        target = std::clamp(*v, lo, hi);
        return true;
    };
    // Accepts a plain number or a percentage and limits it to 0 .. 1: "50%" gives 0.5 and "1.7"
    // gives 1.
    auto fraction = [&](double& target) {
        std::string_view t = trim(value);
        bool percent = !t.empty() && t.back() == '%';
        if (percent) t.remove_suffix(1);
        auto v = parseNumber(t);
        if (!v) return bad();
        target = std::clamp(percent ? *v / 100 : *v, 0.0, 1.0);
        return true;
    };
    using Cap = stage::Stroke::Cap;
    using Join = stage::Stroke::Join;
    if (name == "fill") {
        s.fill = value;
    } else if (name == "stroke") {
        s.stroke = value;
    } else if (name == "color") {
        s.color = value;
    } else if (name == "stroke-width") {
        return number(s.strokeWidth, 0, 1e6);
    } else if (name == "stroke-miterlimit") {
        return number(s.miterLimit, 1, 1e6);
    } else if (name == "fill-opacity") {
        return fraction(s.fillOpacity);
    } else if (name == "stroke-opacity") {
        return fraction(s.strokeOpacity);
    } else if (name == "opacity") {
        double own = 1;
        if (!fraction(own)) return false;
        // Multiplies the parent's value and not s.opacity, so when an element sets opacity both as
        // attribute and in its style, the second replaces the first. A parent at 0.5 and an own
        // 0.5 give 0.25.
        s.opacity = parent.opacity * own;
    } else if (name == "fill-rule") {
        // Any other word selects the nonzero rule.
        s.evenOdd = value == "evenodd";
    } else if (name == "visibility") {
        s.hidden = value == "hidden" || value == "collapse";
    } else if (name == "display") {
        s.displayNone = value == "none";
    } else if (name == "stroke-linecap") {
        s.cap = value == "round" ? Cap::Round : value == "square" ? Cap::Square : Cap::Butt;
    } else if (name == "stroke-linejoin") {
        s.join = value == "round" ? Join::Round : value == "bevel" ? Join::Bevel : Join::Miter;
    }
    return true;
}

bool Importer::applyStyle(const pugi::xml_node& n, Style& s) {
    // On entry `s` is a copy of the parent's style. The snapshot keeps those values available
    // while `s` changes.
    const Style parent = s;
    // display is not inherited, so it starts afresh for each element.
    s.displayNone = false;
    static const char* props[] = {
        "fill",           "stroke",  "color",     "stroke-width",   "stroke-miterlimit", "fill-opacity",
        "stroke-opacity", "opacity", "fill-rule", "stroke-linecap", "stroke-linejoin",   "visibility",
        "display"};
    bool ok = true;
    // The call stands before "&& ok" so that it runs even after a failure, and further bad values
    // are reported too.
    for (const char* p : props)
        if (auto a = n.attribute(p)) ok = applyProperty(n, p, std::string(trim(a.value())), s, parent) && ok;
    // Read after the attributes because the style attribute takes precedence over them.
    if (auto a = n.attribute("style"))
        for (const auto& [k, v] : parseStyle(a.value())) ok = applyProperty(n, k, v, s, parent) && ok;
    return ok;
}

pugi::xml_node Importer::hrefTarget(const pugi::xml_node& g) {
    std::string href = g.attribute("xlink:href").value();
    if (href.empty()) href = g.attribute("href").value();
    // Only references within the file are followed, written as '#' and at least one character.
    if (href.size() < 2 || href[0] != '#') return {};
    auto it = gradients_.find(href.substr(1));
    return it == gradients_.end() ? pugi::xml_node{} : it->second;
}

// Gradients inherit along href chains; real art has one or two links, and a
// bound keeps a file of long chains from costing chain length per lookup.
constexpr int kMaxHrefLinks = 32;

// The nearest gradient in the chain that has the attribute wins.
pugi::xml_attribute Importer::gradientAttr(pugi::xml_node g, const char* name) {
    std::set<const void*> seen;
    // The set of visited nodes ends a chain that loops back, such as a to b to a. Its size limits
    // the walk to the starting gradient and 32 links.
    while (g && seen.size() <= kMaxHrefLinks && seen.insert(g.internal_object()).second) {
        if (auto a = g.attribute(name)) return a;
        g = hrefTarget(g);
    }
    return {};
}

pugi::xml_node Importer::gradientStops(pugi::xml_node g) {
    std::set<const void*> seen;
    while (g && seen.size() <= kMaxHrefLinks && seen.insert(g.internal_object()).second) {
        // Stops are taken from one gradient as a whole: the first in the chain that has some of
        // its own replaces those further along.
        if (g.child("stop")) return g;
        g = hrefTarget(g);
    }
    return {};
}

// Bounding box of the outline in user space, for objectBoundingBox units.
stage::Rect outlineBox(const Segments& geometry) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Measures the flattened outline, so control points that lie off a curve do not widen the box.
    // The stroke width is not included.
    for (const auto& poly : stage::flattenPath(geometry))
        for (const auto& p : poly.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // Without points the infinities are still in place and would spoil the gradient matrix, so an
    // empty box is returned.
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Returns nothing just for an unknown id, which lets resolvePaint try the fallback colour. Other
// problems are reported and still give a paint.
std::optional<Paint> Importer::gradientPaint(const pugi::xml_node& at, const std::string& id, double opacity,
                                             const Segments& geometry) {
    auto it = gradients_.find(id);
    if (it == gradients_.end()) return std::nullopt;
    pugi::xml_node g = it->second;
    const bool radial = std::string_view(g.name()) == "radialGradient";
    // A missing gradientUnits counts as objectBoundingBox.
    const bool userSpace = std::string_view(gradientAttr(g, "gradientUnits").value()) == "userSpaceOnUse";

    Paint paint;
    paint.alpha = opacity;
    if (auto stopsOwner = gradientStops(g)) {
        double last = 0;
        for (auto stop : stopsOwner.children("stop")) {
            stage::GradientStop gs;
            std::string off = stop.attribute("offset").value();
            bool percent = !off.empty() && off.back() == '%';
            if (percent) off.pop_back();
            auto v = off.empty() ? std::optional<double>(0) : parseNumber(off);
            if (!v) {
                error(stop, "bad stop offset \"" + std::string(stop.attribute("offset").value()) + "\"");
                continue;
            }
            // Offsets never run backwards: 0.6 followed by 0.3 is stored as 0.6 and 0.6.
            gs.offset = std::max(last, std::clamp(percent ? *v / 100 : *v, 0.0, 1.0));
            last = gs.offset;
            auto style = parseStyle(stop.attribute("style").value());
            // As with shapes, the style attribute comes before the plain attribute.
            std::string color =
                style.count("stop-color") ? style["stop-color"] : stop.attribute("stop-color").value();
            std::string op = style.count("stop-opacity") ? style["stop-opacity"]
                                                         : stop.attribute("stop-opacity").as_string("1");
            if (color.empty()) color = "black";
            auto c = parseColor(color);
            auto o = parseNumber(op);
            if (!c || !o) {
                error(stop, "bad stop colour or opacity");
                continue;
            }
            gs.rgb = c->rgb;
            gs.alpha = std::clamp(*o, 0.0, 1.0) * c->alpha;
            paint.stops.push_back(gs);
        }
    }
    if (paint.stops.empty()) return Paint{};  // no stops: nothing is painted
    // One stop is the same colour everywhere, so a solid paint does, with the opacity multiplied
    // into its alpha.
    if (paint.stops.size() == 1) {
        Paint solid;
        solid.kind = Paint::Kind::Solid;
        solid.rgb = paint.stops[0].rgb;
        solid.alpha = paint.stops[0].alpha * opacity;
        return solid;
    }

    // Gradient space to user space: bounding box (for objectBoundingBox
    // units), then the gradient's own transform.
    Matrix m;
    double pw = viewW_, ph = viewH_;
    if (!userSpace) {
        stage::Rect box = outlineBox(geometry);
        // Maps the unit square onto the shape's box. For a box at 10,20 of size 100 by 40, the
        // gradient point 0.5,0.5 lands on 60,40.
        m = Matrix{box.width, 0, 0, box.height, box.x, box.y};
        // In these units a percentage is a fraction of the box, so 50% must come out as 0.5.
        pw = ph = 1;
    }
    if (auto t = gradientAttr(g, "gradientTransform")) {
        auto gt = parseTransform(t.value());
        if (!gt)
            error(g, "bad gradientTransform \"" + std::string(t.value()) + "\"");
        else
            m = m * *gt;
    }
    // Looks along the href chain and falls back to the default text. A malformed value is reported
    // at the shape that uses the gradient and counts as 0.
    auto coord = [&](const char* name, double percentOf, const char* def) {
        auto a = gradientAttr(g, name);
        std::string text = a ? a.value() : def;
        auto v = parseLength(text, percentOf);
        if (!v) {
            error(at, std::string("bad ") + name + " in gradient \"" + id + "\"");
            return 0.0;
        }
        return *v;
    };
    if (!radial) {
        paint.kind = Paint::Kind::Linear;
        // By default the gradient runs from left to right across its reference area.
        paint.p0 = m.apply(Point{coord("x1", pw, "0%"), coord("y1", ph, "0%")});
        paint.p1 = m.apply(Point{coord("x2", pw, "100%"), coord("y2", ph, "0%")});
    } else {
        paint.kind = Paint::Kind::Radial;
        // Percentages of a radius refer to the diagonal divided by the square root of 2. In box
        // units this is 1, so the default of 50% gives 0.5.
        double diag = std::sqrt((pw * pw + ph * ph) / 2);
        Point c{coord("cx", pw, "50%"), coord("cy", ph, "50%")};
        // The focal point is the centre unless fx or fy says otherwise, separately for each axis.
        Point f = c;
        if (gradientAttr(g, "fx")) f.x = coord("fx", pw, "50%");
        if (gradientAttr(g, "fy")) f.y = coord("fy", ph, "50%");
        paint.p0 = m.apply(c);
        paint.p1 = m.apply(f);
        // The radius remains a single number, so a matrix that stretches one axis more than the
        // other is averaged by meanScale.
        paint.r = coord("r", diag, "50%") * meanScale(m);
    }
    return paint;
}

// Nothing means that a bad colour was reported and the shape must be dropped; a paint that draws
// nothing is a valid answer, as for "none".
std::optional<Paint> Importer::resolvePaint(const pugi::xml_node& n, const std::string& paintIn,
                                            double opacity, const Style& s, const Segments& geometry) {
    std::string paintText(trim(paintIn));
    Paint paint;
    if (paintText.empty() || paintText == "none" || paintText == "transparent") return paint;
    if (paintText.rfind("url(", 0) == 0) {
        auto close = paintText.find(')');
        // For "url(#sky) red" the closing bracket is at 8, so four characters from 4 give "#sky",
        // and the text behind the bracket is the fallback "red".
        std::string ref = close == std::string::npos ? "" : std::string(trim(paintText.substr(4, close - 4)));
        if (ref.size() > 1 && (ref.front() == '"' || ref.front() == '\''))
            ref = ref.substr(1, ref.size() - 2);
        if (!ref.empty() && ref[0] == '#') {
            if (auto g = gradientPaint(n, ref.substr(1), opacity, geometry)) return g;
        }
        std::string fallback =
            close == std::string::npos ? "" : std::string(trim(paintText.substr(close + 1)));
        if (fallback.empty()) {
            // Just a warning, and an empty paint, so the shape can still be drawn with its other
            // paint.
            warn(n, "paint " + paintText + " names no gradient of this file; not painted");
            return paint;
        }
        paintText = fallback;
    }
    // Comes after the url branch, so currentColor works as a fallback too.
    if (paintText == "currentColor") paintText = s.color;
    auto c = parseColor(paintText);
    if (!c) {
        error(n, "bad colour \"" + paintText + "\"");
        return std::nullopt;
    }
    paint.kind = Paint::Kind::Solid;
    paint.rgb = c->rgb;
    paint.alpha = c->alpha * opacity;
    return paint;
}

// Builds the outline in the element's own coordinates. False means an error was reported; true
// with no segments means a shape without extent, such as a circle of radius 0, which is not drawn
// and not an error.
bool Importer::geometry(const pugi::xml_node& n, Segments& out) {
    std::string_view name = n.name();
    bool ok = true;
    const double diag = std::sqrt((viewW_ * viewW_ + viewH_ * viewH_) / 2);
    // Gives 0 for a bad attribute and goes on, so the others are still checked before `ok` is
    // tested.
    auto L = [&](const char* attr, double percentOf, double def = 0) {
        auto v = length(n, attr, percentOf, def, ok);
        return v ? *v : 0.0;
    };
    if (name == "path") {
        auto r = parsePathData(n.attribute("d").value());
        if (!r.error.empty()) {
            error(n, "malformed path: " + r.error);
            return false;
        }
        out = std::move(r.segments);
    } else if (name == "rect") {
        double x = L("x", viewW_), y = L("y", viewH_), w = L("width", viewW_), h = L("height", viewH_);
        bool hasRx = n.attribute("rx"), hasRy = n.attribute("ry");
        double rx = L("rx", viewW_), ry = L("ry", viewH_);
        if (!ok) return false;
        if (w < 0 || h < 0) {
            error(n, "negative rect size");
            return false;
        }
        // A corner radius given for one axis also serves the other. This precedes the limits
        // below, so with rx=8 on a 40 by 10 rect, rx stays 8 and ry is cut to 5.
        if (hasRx && !hasRy) ry = rx;
        if (hasRy && !hasRx) rx = ry;
        // std::clamp needs its lower bound not above the upper one, which the test for negative
        // sizes has ensured.
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        if (w > 0 && h > 0) appendRect(out, x, y, w, h, rx, ry);
    } else if (name == "circle") {
        double cx = L("cx", viewW_), cy = L("cy", viewH_), r = L("r", diag);
        if (!ok) return false;
        if (r < 0) {
            error(n, "negative circle radius");
            return false;
        }
        if (r > 0) appendEllipse(out, cx, cy, r, r);
    } else if (name == "ellipse") {
        double cx = L("cx", viewW_), cy = L("cy", viewH_), rx = L("rx", viewW_), ry = L("ry", viewH_);
        if (!ok) return false;
        if (rx < 0 || ry < 0) {
            error(n, "negative ellipse radius");
            return false;
        }
        if (rx > 0 && ry > 0) appendEllipse(out, cx, cy, rx, ry);
    } else if (name == "line") {
        double x1 = L("x1", viewW_), y1 = L("y1", viewH_), x2 = L("x2", viewW_), y2 = L("y2", viewH_);
        if (!ok) return false;
        out.push_back({stage::PathSegment::Kind::MoveTo, {{x1, y1}}});
        out.push_back({stage::PathSegment::Kind::LineTo, {{x2, y2}}});
    } else {  // polyline, polygon
        NumberScanner scan(n.attribute("points").value());
        std::vector<Point> pts;
        while (!scan.atEnd()) {
            auto x = scan.number();
            // Coordinates are read in pairs, so an odd count is an error and the shape is dropped.
            auto y = x ? scan.number() : std::nullopt;
            if (!y) {
                error(n, "bad points list of <" + std::string(name) + ">");
                return false;
            }
            pts.push_back({*x, *y});
        }
        for (size_t i = 0; i < pts.size(); ++i)
            out.push_back(
                {i == 0 ? stage::PathSegment::Kind::MoveTo : stage::PathSegment::Kind::LineTo, {pts[i]}});
        if (name == "polygon" && !pts.empty()) out.push_back({stage::PathSegment::Kind::Close, {}});
    }
    return true;
}

void Importer::walk(const pugi::xml_node& n, const Matrix& parentCtm, const Style& parentStyle) {
    static const std::set<std::string_view> kDrawn = {"path", "rect",     "circle", "ellipse",
                                                      "line", "polyline", "polygon"};
    static const std::set<std::string_view> kContainers = {"svg", "g", "a"};
    static const std::set<std::string_view> kQuiet = {"defs",           "title",          "desc", "metadata",
                                                      "linearGradient", "radialGradient", "stop"};
    for (auto child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        // Gradients were collected beforehand and the other names draw nothing, so these subtrees
        // are passed over without a message.
        if (kQuiet.count(name) || isNamespaced(child.name())) continue;
        const bool container = kContainers.count(name) > 0;
        if (!container && !kDrawn.count(name)) {
            // The whole subtree is left out, including shapes inside it that could be drawn.
            warn(child, "<" + std::string(name) + "> is not supported; skipped");
            continue;
        }
        // A fresh copy for each child keeps one element's settings from reaching its siblings.
        Style s = parentStyle;
        // display none ends the subtree here. Hidden elements are not stopped yet, because a child
        // may set visibility back to visible.
        if (!applyStyle(child, s) || s.displayNone) continue;
        Matrix ctm = parentCtm;
        if (auto t = child.attribute("transform")) {
            auto m = parseTransform(t.value());
            if (!m) {
                error(child, "bad transform \"" + std::string(t.value()) + "\"");
                continue;
            }
            // The element's own transform acts first, then those of its ancestors. Inside a group
            // scaled by 2, translate(10,0) takes x = 1 to 22.
            ctm = ctm * *m;
        }
        if (container) {
            if (name == "svg") {  // nested viewport: only its position is honoured
                bool ok = true;
                double x = length(child, "x", viewW_, 0, ok).value_or(0);
                double y = length(child, "y", viewH_, 0, ok).value_or(0);
                ctm = ctm * Matrix::translation(x, y);
            }
            walk(child, ctm, s);
            continue;
        }
        Segments geom;
        // The outline is built before the visibility test, so a malformed shape is reported even
        // when it is hidden.
        if (!geometry(child, geom) || geom.empty() || s.hidden) continue;
        auto fill = resolvePaint(child, s.fill, s.fillOpacity, s, geom);
        // Resolved before either result is tested, so errors in both paints are reported. Both
        // need the outline in user space, so this has to stay above the move of geom and the
        // transform.
        auto stroke = resolvePaint(child, s.stroke, s.strokeOpacity, s, geom);
        if (!fill || !stroke) continue;
        VectorPath path;
        path.segments = std::move(geom);
        path.fill = *fill;
        path.evenOdd = s.evenOdd;
        // A stroke of zero width must not be drawn, whatever its colour.
        path.stroke.paint = s.strokeWidth > 0 ? *stroke : Paint{};
        path.stroke.width = s.strokeWidth;
        path.stroke.cap = s.cap;
        path.stroke.join = s.join;
        path.stroke.miterLimit = s.miterLimit;
        path.opacity = s.opacity;
        if (path.fill.isNone() && path.stroke.paint.isNone()) continue;
        // A list of one, so that the shared functions for lists of paths can be used.
        std::vector<VectorPath> one{std::move(path)};
        transformPaths(one, ctm);
        // Checked after the transform because finite inputs can still overflow: 1e200 scaled by
        // 1e200 is infinite.
        if (!pathsFinite(one)) {
            error(child, "<" + std::string(name) +
                             "> has numbers out of range once its transforms apply (a result is not finite)");
            continue;
        }
        paths_.push_back(std::move(one[0]));
    }
}

void transformPaint(Paint& p, const Matrix& m) {
    // Solid and empty paints have no coordinates to move.
    if (p.kind != Paint::Kind::Linear && p.kind != Paint::Kind::Radial) return;
    p.p0 = m.apply(p.p0);
    p.p1 = m.apply(p.p1);
    p.r *= meanScale(m);
}

}  // namespace

// Changes the paths in place. Gradient points move along with the outline, while radii and stroke
// widths grow by the mean scale.
void transformPaths(std::vector<VectorPath>& paths, const Matrix& m) {
    for (auto& path : paths) {
        for (auto& seg : path.segments) {
            using K = stage::PathSegment::Kind;
            // The number of points in use depends on the kind: three for a cubic, two for a
            // quadratic, none for a close and one for a move or line.
            int used = seg.kind == K::CubicTo ? 3 : seg.kind == K::QuadTo ? 2 : seg.kind == K::Close ? 0 : 1;
            for (int i = 0; i < used; ++i) seg.p[i] = m.apply(seg.p[i]);
        }
        transformPaint(path.fill, m);
        transformPaint(path.stroke.paint, m);
        path.stroke.width *= meanScale(m);
    }
}

// Tests every point slot of a segment, including those its kind does not use, so unused slots must
// hold finite values too.
bool pathsFinite(const std::vector<VectorPath>& paths) {
    for (const auto& path : paths) {
        for (const auto& seg : path.segments)
            for (const auto& p : seg.p)
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (!isFinite(path.fill) || !isFinite(path.stroke.paint) || !std::isfinite(path.stroke.width) ||
            !std::isfinite(path.opacity))
            return false;
    }
    return true;
}

std::optional<SvgArt> parseSvg(std::string_view xml, const std::string& fileName, Diagnostics& diag) {
    return Importer(xml, fileName, diag).run();
}

std::optional<SvgArt> importSvgFile(const std::filesystem::path& file, Diagnostics& diag) {
    std::string text;
    if (std::string problem = readCapped(file, kArtCap, text); !problem.empty()) {
        diag.error(displayPath(file), 0, "the SVG file " + problem);
        return std::nullopt;
    }
    return parseSvg(text, displayPath(file), diag);
}

}  // namespace tally::build
