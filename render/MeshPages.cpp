/*
 * Plans where meshes go in shared pages and builds the vertex and index data to put there. Place
 * hands out ranges by advancing each page's used counts, and Release rewinds them once the page's
 * last mesh has gone. WritePageCopies needs the FirstVertex that Place returned.
 */
#include "render/MeshPages.h"

#include <algorithm>

namespace quiver {

MeshPages::Range MeshPages::Place(size_t vertices, size_t indices) {
  for (size_t p = 0; p < _pages.size(); ++p) {
    Page& page = _pages[p];
    // Used counts never exceed the page's limits, so these unsigned subtractions cannot wrap. With
    // 65000 vertices used, 536 remain and a mesh of 600 moves on.
    if (VERTICES_PER_PAGE - page.Vertices < vertices || page.IndexCapacity - page.Indices < indices) continue;
    const Range range{p, page.Vertices, page.Indices};
    page.Vertices += vertices;
    page.Indices += indices;
    ++page.Meshes;
    return range;
  }
  Page& page = _pages.emplace_back();
  page.IndexCapacity = std::max(INDICES_PER_PAGE, indices);
  page.Vertices = vertices;
  page.Indices = indices;
  page.Meshes = 1;
  return {_pages.size() - 1, 0, 0};
}

bool MeshPages::Release(size_t page) {
  Page& p = _pages[page];
  // The guard keeps the count from dropping below zero.
  if (p.Meshes > 0) --p.Meshes;
  if (p.Meshes > 0) return false;
  p.Vertices = 0;
  p.Indices = 0;
  return true;
}

void WritePageCopies(const MeshData& mesh, int copies, size_t firstVertex, std::vector<PageVertex>& vertices,
                     std::vector<uint16_t>& indices) {
  const size_t count = mesh.Positions.size();
  const auto copyCount = static_cast<size_t>(std::max(copies, 0));
  vertices.assign(count * copyCount, PageVertex{});
  indices.assign(mesh.Indices.size() * copyCount, 0);
  for (size_t c = 0; c < copyCount; ++c) {
    for (size_t i = 0; i < count; ++i) {
      PageVertex& v = vertices[c * count + i];
      const Vec3 p = mesh.Positions[i];
      const Vec3 n = i < mesh.Normals.size() ? mesh.Normals[i] : Vec3(0, 1, 0);
      // Clamping keeps the byte conversion below in range; adding 0.5 rounds to nearest, so 0.5
      // becomes 128.
      const Vec4 col = i < mesh.Colors.size() ? glm::clamp(mesh.Colors[i], 0.0f, 1.0f) : Vec4(1.0f);
      v = {{p.x, p.y, p.z},
           {n.x, n.y, n.z},
           {static_cast<uint8_t>(col.r * 255.0f + 0.5f), static_cast<uint8_t>(col.g * 255.0f + 0.5f),
            static_cast<uint8_t>(col.b * 255.0f + 0.5f), static_cast<uint8_t>(col.a * 255.0f + 0.5f)},
           static_cast<float>(c)};
    }
    for (size_t i = 0; i < mesh.Indices.size(); ++i) {
      // With firstVertex 100 and 4 vertices a copy, index 3 of copy 2 becomes 111. The range must
      // end within 65536 vertices to fit 16 bits.
      indices[c * mesh.Indices.size() + i] = static_cast<uint16_t>(firstVertex + c * count + mesh.Indices[i]);
    }
  }
}

}  // namespace quiver
