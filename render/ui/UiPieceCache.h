#pragma once
// UiPieceCache: keeps a layer's quads of the last frame piece by piece (a piece: one element of the
// interface with its image and its label, or one world label), each with a key of everything it
// was built from, so that a piece whose
// key is the same again is copied over instead of laid out glyph by glyph. At rest nearly every
// piece is such a piece (the finger hint moving is one piece; the rest of the interface stands
// still), and writing and comparing the keys costs a small part of the build.
//
//   cache.Begin(list, fontGeneration);     // list's vertices become last frame's
//   for each piece:
//     cache.Add(value) ...;                 // everything the piece's quads are made from
//     cache.Piece(list, [&] { builder.AddLabel(...); });  // built only when its key changed
//   cache.ChangedFrom() .. cache.ChangedTo()  // where list may differ from last frame's
//
// Pieces are matched by their place in the frame (the k-th piece with last frame's k-th). Keys are
// compared bit for bit (a float going from 0 to -0 counts as a change: building again is always
// right, copying is right only for the very same inputs). Whatever a piece's build reads must be in
// its key: a value left out is a change the screen would miss.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "render/ui/UiDrawList.h"

namespace quiver {

class UiPieceCache {
 public:
  // Starts a frame of the layer: out's vertices are kept as last frame's and out is emptied.
  // Nothing is copied when the stamp differs from last frame's (the glyphs were baked again).
  void Begin(UiDrawList& out, int stamp);
  // The next piece's key, a value at a time.
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof value);
  }
  void AddBytes(const void* bytes, size_t count);
  // Ends the piece whose key was just added: appends last frame's vertices of the same piece to
  // out when its key is the same, or else calls build, which appends the piece's quads to out.
  template <class Build>
  void Piece(UiDrawList& out, const Build& build) {
    if (Reuse(out)) return;
    build();
    Built(out);
  }
  // Nothing of last frame's is copied at the next frame (the layer's vertices were lost).
  void Forget() { _known = false; }

  // After the frame's last piece: out's vertices may differ from last frame's only from
  // ChangedFrom() on, and (when out holds as many as last frame) only before ChangedTo(). With no
  // piece built, ChangedFrom() is past any list's end.
  [[nodiscard]] size_t ChangedFrom() const { return _changedFrom; }
  [[nodiscard]] size_t ChangedTo() const { return _changedTo; }

 private:
  struct Span {
    size_t KeyBegin = 0, KeyEnd = 0;
    size_t First = 0, End = 0;  // its vertices
  };

  bool Reuse(UiDrawList& out);
  void Built(UiDrawList& out);

  std::string _keys, _oldKeys;  // the pieces' keys one after another
  std::vector<Span> _pieces, _oldPieces;
  std::vector<UiVertex> _oldVertices;
  Span _open;  // the piece being built
  bool _known = false;
  bool _reusable = false;
  int _stamp = 0;
  size_t _changedFrom = 0;
  size_t _changedTo = 0;
};

}  // namespace quiver
