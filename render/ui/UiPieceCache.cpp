#include "render/ui/UiPieceCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quiver {

void UiPieceCache::Begin(UiDrawList& out, int stamp) {
  _reusable = _known && stamp == _stamp;
  _known = true;
  _stamp = stamp;
  // Every list keeps its capacity from frame to frame: a steady layer asks no memory.
  _oldVertices.swap(out.Vertices);
  out.Vertices.clear();
  _oldKeys.swap(_keys);
  _keys.clear();
  _oldPieces.swap(_pieces);
  _pieces.clear();
  _changedFrom = SIZE_MAX;
  _changedTo = 0;
}

void UiPieceCache::AddBytes(const void* bytes, size_t count) {
  _keys.append(static_cast<const char*>(bytes), count);
}

bool UiPieceCache::Reuse(UiDrawList& out) {
  const size_t keyBegin = _pieces.empty() ? 0 : _pieces.back().KeyEnd;
  _open = {keyBegin, _keys.size(), out.Vertices.size(), 0};
  const size_t k = _pieces.size();
  if (_reusable && k < _oldPieces.size()) {
    const Span& old = _oldPieces[k];
    const size_t length = _open.KeyEnd - _open.KeyBegin;
    if (old.KeyEnd - old.KeyBegin == length &&
        (length == 0 || std::memcmp(&_keys[keyBegin], &_oldKeys[old.KeyBegin], length) == 0)) {
      // One copy of the piece's run of vertices, not a vertex at a time: at rest nearly every
      // quad of the layer comes this way.
      if (const size_t count = old.End - old.First; count > 0) {
        const size_t at = out.Vertices.size();
        out.Vertices.resize(at + count);
        std::memcpy(out.Vertices.data() + at, _oldVertices.data() + old.First, count * sizeof(UiVertex));
      }
      _open.End = out.Vertices.size();
      _pieces.push_back(_open);
      return true;
    }
  }
  return false;
}

void UiPieceCache::Built(UiDrawList& out) {
  _open.End = out.Vertices.size();
  _pieces.push_back(_open);
  _changedFrom = std::min(_changedFrom, _open.First);
  _changedTo = std::max(_changedTo, _open.End);
}

}  // namespace quiver
