// Per-pixel effects on Cairo image surfaces (ARGB32, premultiplied alpha):
// colour transforms and the outer glow.
#pragma once

#include <cairo.h>

#include "stage/Geometry.h"

namespace tally::media {

// out = in * multiplier + offset per channel, on straight (unpremultiplied)
// colour, then premultiplied again. Only pixels with some coverage change,
// so a flat tint keeps every pixel's opacity and leaves empty pixels empty.
void applyTint(cairo_surface_t* image, const stage::Tint& ct);

// Box-blur radius in pixels for a glow's blur size (the full box width, as
// content states it) at a given scale.
int glowRadius(double blur, double scale);
// How far a glow reaches beyond the shape, in pixels, per axis.
int glowSpread(double blur, double scale, int quality);

// A new surface of the same size holding the outer glow of `image`: its
// alpha blurred by `quality` box-blur passes of the given radii (close to a
// gaussian from two passes on), scaled by `strength`, capped at full cover,
// times `alpha`, in the glow's colour.
cairo_surface_t* makeGlow(cairo_surface_t* image, const stage::Glow& glow, int radiusX, int radiusY);

}  // namespace tally::media
