#pragma once
// MeshPages: where the renderer keeps each mesh on the GPU. Meshes share a few large buffers
// ("pages") instead of a buffer pair each: every mesh of one page draws with the same buffers bound
// and the same attribute pointers, so a frame moving from mesh to mesh sets nothing but the draw's
// first index. On the web each of those settings is a call out to the page, and a frame used to
// spend six of them on every change of mesh.
//
// A page holds at most VERTICES_PER_PAGE vertices, the most a 16-bit index reaches, and its indices
// count from the page's first vertex. This class only plans the space (no GL), so the plan can be
// tested anywhere; the renderer makes each page's buffers and fills the ranges it is given.
//
//   MeshPages pages;
//   MeshPages::Range r = pages.Place(vertices, indices);  // r.Page, r.FirstVertex, r.FirstIndex
//   if (pages.Release(r.Page)) { /* the page holds nothing now; its space is free again */ }

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/MeshData.h"

namespace quiver {

class MeshPages {
 public:
  static constexpr size_t VERTICES_PER_PAGE = 65536;
  // Room for indices in a page: six a vertex is a whole page of quads, more than any of the
  // game's meshes use; a mesh with more indices than that gets a page of its own, as large as it needs.
  static constexpr size_t INDICES_PER_PAGE = VERTICES_PER_PAGE * 6;

  struct Range {
    size_t Page = 0;
    size_t FirstVertex = 0;
    size_t FirstIndex = 0;
  };

  // Space for one mesh: in the first page with room for both its vertices and its indices, else in
  // a new page. vertices must be 1 to VERTICES_PER_PAGE.
  Range Place(size_t vertices, size_t indices);
  // One mesh of page is gone. True when the page holds no mesh any more: its space is all free
  // again (the renderer keeps its buffers for the next meshes).
  bool Release(size_t page);

  [[nodiscard]] size_t PageCount() const { return _pages.size(); }
  // Indices page can hold (INDICES_PER_PAGE, or more for a page made for one large mesh).
  [[nodiscard]] size_t IndexCapacity(size_t page) const { return _pages[page].IndexCapacity; }
  [[nodiscard]] size_t UsedVertices(size_t page) const { return _pages[page].Vertices; }
  [[nodiscard]] size_t UsedIndices(size_t page) const { return _pages[page].Indices; }
  [[nodiscard]] int Meshes(size_t page) const { return _pages[page].Meshes; }

 private:
  struct Page {
    size_t Vertices = 0;  // used from the start; a released mesh's space comes back with the page's last
    size_t Indices = 0;
    size_t IndexCapacity = INDICES_PER_PAGE;
    int Meshes = 0;
  };
  std::vector<Page> _pages;
};

// A mesh vertex as the pages store it: one draw of n copies draws n placements, vertex k of copy c
// carrying c as its instance number.
struct PageVertex {
  float Position[3];
  float Normal[3];
  uint8_t Color[4];  // the mesh's colour, clamped, in bytes
  float Instance;
};
static_assert(sizeof(PageVertex) == 32);

// Writes copies copies of mesh, one after another, as a page holds them from firstVertex on: the
// indices count from the page's first vertex. vertices and indices are replaced.
void WritePageCopies(const MeshData& mesh, int copies, size_t firstVertex, std::vector<PageVertex>& vertices,
                     std::vector<uint16_t>& indices);

}  // namespace quiver
