// Draws a stage's display tree with Cairo into an ARGB32 image surface of
// any pixel size, the stage letterboxed (black bars) and vectors drawn at
// the real pixel size.
//
// The renderer keeps what it drew: between calls on the same surface it
// draws again only the pixels that changed (the old and new on-screen boxes
// of the nodes that changed, clipped), and it keeps the layers of drawing
// nodes and glowing nodes. A different surface, a new size or another stage
// means one full redraw. See docs/rendering.md.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "media/Backdrop.h"
#include "media/DrawingLayer.h"
#include "media/ImageCache.h"
#include "media/Letterbox.h"
#include "media/PixelBox.h"
#include "media/TextLayout.h"
#include "stage/Stage.h"

namespace tally::media {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Brings `target` up to date with the stage. The caller keeps the
    // surface between calls and does not draw on it itself. Returns the
    // boxes that were drawn (empty when nothing changed), so a host can
    // upload only those.
    const std::vector<PixelBox>& render(const stage::Stage& stage, cairo_surface_t* target);
    // Forgets what was drawn: the next render draws everything.
    void invalidate();

    std::size_t cachedNodes() const { return records_.size(); }
    // Tiles of art kept under the dragged node, kept between its drags.
    std::size_t backdropTiles() const { return backdrop_.tiles(); }
    std::uint64_t backdropTilesMade() const { return backdrop_.made(); }
    // Lets go of the pixels kept for drags (a host does so when it has been
    // idle a while); the next drag draws them again.
    void releaseKept();
    // Whether the dragged node is drawn from pixels kept of it.
    bool liftedImageKept() const;
    // Nodes left undrawn so far because an opaque node above covered them.
    std::size_t coveredSkips() const { return coveredSkips_; }

    // When a node comes to cover the whole view (a new screen over the one
    // before), the records of what lies under it let go of their layouts,
    // glow pixels and drawing pixels; they are made again when next drawn.
    // Counts the covers so far, so a host can tell that the screen changed.
    std::uint64_t coversSeen() const { return coversSeen_; }
    // Lets go of every text layout, the shown ones too (each is laid out
    // again when next drawn), so that the fonts only they held can go, and
    // of the decoded images of nodes no longer on the stage.
    void releaseCaches();
    // Records holding a text layout; images decoded.
    std::size_t layoutsHeld() const;
    std::size_t decodedImages() const { return images_.size(); }

private:
    struct Record;
    // What a node draws of its own; a node keeps its type, so a record asks once.
    enum class Content { None, Shape, Drawing, Image, Text };
    static Content contentOf(const stage::Node& n);
    // The part of the tree a drawing pass draws, in painting order: all of
    // it, what lies below the lifted (dragged) node, or the lifted node and
    // what lies above it.
    enum class Pass { All, Below, LiftedAndAbove };

    // Change pass: compares the tree with the records of the last frame,
    // adds what changed to the damage and returns the node's new box.
    PixelBox update(const stage::Node& n, const stage::Matrix& m, const stage::Node* parent);
    // Records the whole subtree again (no damage of its own).
    PixelBox refresh(const stage::Node& n, const stage::Matrix& m, Record& r);
    // Brings the node's own drawing up to date; returns the pixels it changed.
    PixelBox updateContent(const stage::Node& n, const stage::Matrix& m, Record& r);
    Record& recordFor(const stage::Node& n, const stage::Node* parent, bool& fresh);
    // Damage of this frame; while a node is lifted, damage outside its
    // subtree is also damage to the backdrop under it.
    void addDamage(const PixelBox& box);
    // Damage outside the dragged subtree is damage to the kept backdrop, and
    // between drags all damage is (its owner's own included, to be safe).
    bool keepsBackdropDamage() const { return lifted_ ? !inLifted_ : backdrop_.tiles() > 0; }
    void erase(const stage::Node* key);
    bool shows(const stage::Node& n, const stage::Matrix& m) const;

    // Whether the lifted node can be drawn over a kept backdrop: on this
    // stage and drawn, with no ancestor that paints its children as one
    // layer (see-through, tinted or glowing). Keeps its place in liftedPlace_
    // and drops the backdrop when the place changed.
    bool liftable(const stage::Stage& stage);
    // Black bars, the white stage, and the clip to the stage for the art.
    void paintBase(cairo_t* cr, const Letterbox& letterbox) const;
    static void clipToStage(cairo_t* cr, const Letterbox& letterbox);
    bool inView(const PixelBox& box) const {
        return view_ ? view_->intersects(box) : damage_.intersects(box);
    }

    // The last node in painting order whose own opaque rectangle covers
    // `area` (a cover, a screen's background): nothing painted before it can
    // show there, so a drawing pass starts at it. Looks only through nodes
    // drawn as they are (no see-through, tinted or glowing ancestor); fills
    // coverPath_ with its ancestors.
    const stage::Node* findCover(const stage::Node& n, const PixelBox& area);
    // Finds what covers the whole `view`; when that is a node other than
    // last time's, what lies under it lets go (letGoBelow).
    void restUnderCover(const stage::Stage& stage, const PixelBox& view);
    // Lets go in the records painted before `cover`; `path` holds its
    // ancestors. True once the cover is reached.
    bool letGoBelow(const stage::Node& n, const stage::Node& cover,
                    const std::unordered_set<const stage::Node*>& path);
    void letGoAll(const stage::Node& n);
    // Drawing pass (pass_): only nodes whose boxes meet the view (the
    // damage, or view_) when `cull`.
    void draw(cairo_t* cr, const stage::Node& n, bool cull);
    void drawNode(cairo_t* cr, const stage::Node& n, Record& r, bool cull);
    // The lifted node: from its kept pixels while only they move.
    void drawLifted(cairo_t* cr, const stage::Node& n);
    void drawBody(cairo_t* cr, const stage::Node& n, Record& r, bool cull, double alpha);
    void drawContent(cairo_t* cr, const stage::Node& n, Record& r, double alpha);
    void drawFiltered(cairo_t* cr, const stage::Node& n, Record& r);

    std::unordered_map<const stage::Node*, Record> records_;
    // The dragged node and the backdrop kept under it while it moves.
    const stage::Node* lifted_ = nullptr;
    std::weak_ptr<const stage::Node> liftedRef_;
    std::vector<std::pair<const stage::Node*, std::size_t>> liftedPlace_;  // each ancestor, the index held
    bool inLifted_ = false;  // the change pass is inside the lifted subtree
    Damage sceneDamage_;
    Backdrop backdrop_;
    const stage::Node* backdropOwner_ = nullptr;  // the node dragged over it
    std::weak_ptr<const stage::Node> backdropOwnerRef_;
    struct LiftedImage;
    std::unique_ptr<LiftedImage> liftedImage_;
    Pass pass_ = Pass::All;
    bool reachedLifted_ = false;  // the drawing pass has come to the lifted node
    const stage::Node* cover_ = nullptr;
    std::vector<const stage::Node*> coverPath_;
    bool reachedCover_ = false;
    std::size_t coveredSkips_ = 0;
    const stage::Node* restCover_ = nullptr;  // what covered the whole view at the last check
    std::weak_ptr<const stage::Node> restCoverRef_;
    bool restCoverOwned_ = false;  // held by a shared_ptr, so restCoverRef_ tells when it is gone
    std::uint64_t coversSeen_ = 0;
    const PixelBox* view_ = nullptr;
    ImageCache images_;
    Damage damage_;
    std::vector<PixelBox> drawn_;
    PixelBox surfaceBox_;
    double scale_ = 1;
    cairo_surface_t* target_ = nullptr;
    const stage::Stage* stage_ = nullptr;
    double stageWidth_ = 0, stageHeight_ = 0;
};

// Renders the stage into a new PNG file at `width` x `height` pixels (the
// stage size when 0). Returns false with the reason in `error` when the file
// cannot be written.
bool writePng(const stage::Stage& stage, const std::string& path, int width = 0, int height = 0,
              std::string* error = nullptr);

}  // namespace tally::media
