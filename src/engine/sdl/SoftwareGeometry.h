// Triangles cut to a size SDL's software renderer draws right. It finds a pixel's texel from one
// corner's texel position times eight times the triangle's area on screen, in 32 bits: a large
// triangle that samples far into the atlas (a full pop-up panel at 1080 × 1920) overflows that
// product and is drawn from the wrong part of the atlas, or reads past its end. Such triangles
// are halved along their longest edge until every product fits.
#pragma once

#include <vector>

struct SDL_Vertex;

namespace SoftwareGeometry {

/// Whether the software renderer samples this triangle from where its texture coordinates say,
/// on a texture of that size.
bool Fits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth, int textureHeight);

/// Replaces every triangle of `indices` that does not fit by pieces that do, in its place in the
/// order (new corners are appended to `vertices`, colours and texture coordinates interpolated).
void Split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth, int textureHeight);

}  // namespace SoftwareGeometry
