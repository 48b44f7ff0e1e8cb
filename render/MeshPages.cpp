#include "render/MeshPages.h"

#include <algorithm>

namespace quiver {

MeshPages::Range MeshPages::Place(size_t vertices, size_t indices) {
  for (size_t p = 0; p < _pages.size(); ++p) {
    Page& page = _pages[p];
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
  if (p.Meshes > 0) --p.Meshes;
  if (p.Meshes > 0) return false;
  p.Vertices = 0;
  p.Indices = 0;
  return true;
}

}  // namespace quiver
