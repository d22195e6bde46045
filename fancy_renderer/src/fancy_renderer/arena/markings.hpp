#pragma once
// The flat decorations laid just in front of the arena surfaces: floor
// markings on both halves and the trims that fill the square corners of each
// goal mouth and run on along the end wall. Front faces face the inside of the
// arena, like the surfaces.
#include "fancy_renderer/arena/vertex.hpp"
#include "model/client_view.hpp"

namespace rovanta_fancy_renderer::arena {

// Height of the markings above the floor; the centre line lies at half of it.
inline constexpr double marking_height = 0.05;

// Appends the list's mirror image in the plane z = 0 (reversed, so the mirrored
// triangles keep facing the inside).
void push_reversed(VertexList& vertices);

// One horizontal rectangle as two triangles, facing up when (x2 - x1)(z2 - z1) > 0.
VertexList flat_quad(double x1, double z1, double x2, double z2, double y);

// One vertical edge of the trim's band: its foot at the floor's rounded edge,
// its top at the goal mouth's outer height.
void push_band_edge(VertexList& band, const rovanta_model::client_view::Arena& arena, double x, double z, double nx,
                    double nz, double u);

VertexList centre_square(const rovanta_model::client_view::Arena& arena);
VertexList goal_rectangles(const rovanta_model::client_view::Arena& arena);
VertexList centre_line(const rovanta_model::client_view::Arena& arena);
VertexList curved_lines(const rovanta_model::client_view::Arena& arena);
VertexList goal_trim(const rovanta_model::client_view::Arena& arena);

}  // namespace rovanta_fancy_renderer::arena
