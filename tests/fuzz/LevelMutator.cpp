/*
 * Turns a level document into a damaged or slightly altered text, with a list of the steps taken.
 * Mutate copies the document into a Work, applies one to three weighted mutations, renders the
 * text and now and then spoils that text as well. A mutation picks a node by a random walk, then
 * either edits the json value or, where json could not hold the result, leaves a mark there that
 * Render swaps for raw text. All choices are drawn from the one Random passed along, so the number
 * and order of draws decide which mutant comes out.
 */
#include "LevelMutator.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace quiver::fuzz {

namespace {

using nlohmann::json;

// Gives an index from 0 to count - 1, as Range leaves out its upper bound. count must be above
// zero and fit an int32_t.
int32_t Pick(Random& random, size_t count) { return random.Range(0, static_cast<int32_t>(count)); }
bool Chance(Random& random, float p) { return random.Value() < p; }

// Returns a reference into items, so the list must outlive the result and must not be empty.
template <class T>
const T& PickOf(Random& random, const std::vector<T>& items) {
  return items[static_cast<size_t>(Pick(random, items.size()))];
}

// A mutant under way: the document, text spliced into it at marked values, then the text itself.
class Work {
 public:
  explicit Work(json document) : _doc(std::move(document)) {}

  // A node found by walking down from the top, one random child at a time, stopping on the way
  // with some chance (so top-level fields are spoiled as often as coordinates); nullptr for none.
  // accept says which nodes may be chosen.
  json::json_pointer Walk(Random& random, const std::function<bool(const json&)>& accept) const {
    json::json_pointer at;
    json::json_pointer chosen;
    bool found = false;
    const json* node = &_doc;
    // Depth 0 is the root, which is not offered to accept, so no mutation replaces the whole
    // document. Each accepted node overwrites the one before it and ends the walk with a chance of
    // 0.35. The first is thus kept at once in 35% of walks and the second in 0.65 * 0.35, about
    // 23%; a walk that runs into a leaf returns the last one accepted.
    for (int depth = 0; depth < 12; ++depth) {
      if (depth > 0 && accept(*node)) {
        chosen = at;
        found = true;
        if (Chance(random, 0.35f)) break;
      }
      if (node->is_object() && !node->empty()) {
        auto it = node->begin();
        std::advance(it, Pick(random, node->size()));
        at /= it.key();
        node = &*it;
      } else if (node->is_array() && !node->empty()) {
        const size_t i = static_cast<size_t>(Pick(random, node->size()));
        at /= i;
        node = &(*node)[i];
      } else {
        break;
      }
    }
    // An empty pointer means the root, so "none" needs a value of its own: a key that a level is
    // not expected to hold.
    return found ? chosen : json::json_pointer("/@@fuzz-none@@");
  }
  static bool None(const json::json_pointer& p) { return p.to_string() == "/@@fuzz-none@@"; }

  // Check None first: indexing an object with a key it lacks would add a null member under that
  // key.
  json& At(const json::json_pointer& p) { return _doc[p]; }
  const json& Doc() const { return _doc; }

  // Marks the node so that raw text replaces it when the document is written out.
  void Splice(const json::json_pointer& p, std::string raw) {
    // The slot count makes the mark unique. The quotes belong to the text searched for, so the
    // whole string token gives way to the raw text and the result can be a bare 1e400. Later steps
    // see just a string here, not what will replace it.
    const std::string mark = "@@fuzz-slot-" + std::to_string(_slots.size()) + "@@";
    _doc[p] = mark;
    _slots.push_back({"\"" + mark + "\"", std::move(raw)});
  }
  // Marks a place inside a string node for raw bytes.
  void SpliceIntoString(const json::json_pointer& p, std::string bytes) {
    // The bytes wait outside the document because dump() throws on a string that is not valid
    // UTF-8. This mark is stored without quotes, so those of the string stay around the bytes. The
    // node must be a string.
    const std::string mark = "@@fuzz-bytes-" + std::to_string(_slots.size()) + "@@";
    std::string value = _doc[p].get<std::string>();
    value.insert(value.size() / 2, mark);
    _doc[p] = value;
    _slots.push_back({mark, std::move(bytes)});
  }

  std::string Render() const {
    std::string text = _doc.dump(Compact() ? -1 : 2);
    for (const auto& [mark, raw] : _slots) {
      // A later step may have overwritten or removed the marked node; its raw text is then
      // dropped.
      const size_t at = text.find(mark);
      if (at != std::string::npos) text.replace(at, mark.size(), raw);
    }
    return text;
  }
  bool Compact() const { return _compact; }
  void SetCompact(bool compact) { _compact = compact; }

 private:
  json _doc;
  std::vector<std::pair<std::string, std::string>> _slots;
  bool _compact = false;
};

bool AnyNode(const json&) { return true; }
bool Number(const json& n) { return n.is_number(); }
bool String(const json& n) { return n.is_string(); }
// Mutations that pick an element or a member ask for a filled container, as Pick cannot draw from
// nothing.
bool FilledArray(const json& n) { return n.is_array() && !n.empty(); }
bool FilledObject(const json& n) { return n.is_object() && !n.empty(); }
bool Container(const json& n) { return n.is_array() || n.is_object(); }

std::string Where(const json::json_pointer& p) { return p.to_string(); }

// A value of another kind than node's.
json OtherKind(const json& node, Random& random) {
  std::vector<json> values = {nullptr,
                              true,
                              false,
                              0,
                              -1,
                              7,
                              0.5,
                              "",
                              "giant",
                              "forward",
                              json::array(),
                              json::array({1, 2, 3}),
                              json::object(),
                              json{{"at", 0.5}},
                              json::array({json::array({0, 0})})};
  for (int tries = 0; tries < 8; ++tries) {
    const json& v = PickOf(random, values);
    // type() tells signed, unsigned and floating numbers apart, so a number may well get another
    // number: 0.5 can replace 7.
    if (v.type() != node.type()) return v;
  }
  // Reached when eight draws in a row had the node's own kind; the result still differs from it.
  return node.is_string() ? json(3) : json("3");
}

// Each mutation returns what it did, or "" when the document offered it nothing to work on.
std::string WrongKind(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, AnyNode);
  if (Work::None(p)) return {};
  const json value = OtherKind(w.At(p), random);
  w.At(p) = value;
  return "wrong kind at " + Where(p) + ": " + value.dump();
}

std::string MissingField(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, FilledObject);
  if (Work::None(p)) return {};
  json& object = w.At(p);
  auto it = object.begin();
  std::advance(it, Pick(random, object.size()));
  // Copied before the erase, which ends the life of the member that the iterator points to.
  const std::string key = it.key();
  object.erase(key);
  return "missing " + Where(p) + "/" + key;
}

std::string DuplicateField(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, FilledObject);
  if (Work::None(p)) return {};
  // A copy, because Splice overwrites the node while the iterator is still needed for the report.
  const json object = w.At(p);
  auto it = object.begin();
  std::advance(it, Pick(random, object.size()));
  const json twin = Chance(random, 0.5f) ? OtherKind(it.value(), random) : it.value();
  // Readers differ in whether the first or the last of two equal keys counts, so both places are
  // tried. As a json object holds a key once, the text is put together by hand: {"a":1,"b":2} with
  // b doubled in front becomes {"b":7,"a":1,"b":2}.
  const bool first = Chance(random, 0.5f);
  std::string raw = "{";
  if (first) raw += json(it.key()).dump() + ":" + twin.dump() + ",";
  bool comma = false;
  for (auto member = object.begin(); member != object.end(); ++member) {
    raw += (comma ? "," : "") + json(member.key()).dump() + ":" + member.value().dump();
    comma = true;
  }
  if (!first) raw += "," + json(it.key()).dump() + ":" + twin.dump();
  raw += "}";
  w.Splice(p, raw);
  return "duplicated " + Where(p) + "/" + it.key() + (first ? " (first)" : " (last)") + ": " + twin.dump();
}

std::string HugeNumber(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, Number);
  if (Work::None(p)) return {};
  // Kept as text so that the digits reach the file as written; a json value would turn the longest
  // into a double and print it differently. Tiny values are among them too.
  const std::vector<std::string> values = {"2147483647",
                                           "2147483648",
                                           "-2147483648",
                                           "-2147483649",
                                           "4294967296",
                                           "1000000000",
                                           "1e15",
                                           "9223372036854775807",
                                           "9223372036854775808",
                                           "18446744073709551615",
                                           "18446744073709551616",
                                           "123456789012345678901234567890",
                                           "3.4028234e38",
                                           "3.5e38",
                                           "1e300",
                                           "-1e300",
                                           "1.7976931348623157e308",
                                           "1e-300",
                                           "5e-324",
                                           "1e-45"};
  const std::string& value = PickOf(random, values);
  w.Splice(p, value);
  return "huge number at " + Where(p) + ": " + value;
}

std::string NegativeNumber(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, Number);
  if (Work::None(p)) return {};
  json& node = w.At(p);
  const std::vector<json> values = {-1, -0.0, -0.01, -1000000, -2147483648LL};
  // Negated as a double, so an integer 5 is written as -5.0, and a number already below zero turns
  // positive.
  const json value = Chance(random, 0.5f) ? json(-node.get<double>()) : PickOf(random, values);
  node = value;
  return "negative number at " + Where(p) + ": " + value.dump();
}

std::string NonFinite(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, Number);
  if (Work::None(p)) return {};
  // Some entries, such as 1e400, are well-formed JSON that a double cannot hold; others, such as
  // 01 or .5, break the number grammar. dump() would write none of them, hence the splice.
  const std::vector<std::string> values = {"NaN",    "nan",      "Infinity", "-Infinity", "inf", "1e400",
                                           "-1e400", "1e999999", "-1e-400",  "0x10",      "1.",  ".5",
                                           "01",     "+1",       "1e",       "--1"};
  const std::string& value = PickOf(random, values);
  w.Splice(p, value);
  return "non-finite or malformed number at " + Where(p) + ": " + value;
}

std::string EmptyContainer(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, Container);
  if (Work::None(p)) return {};
  json& node = w.At(p);
  // Keeps the kind of container, so a reader meets the right type with nothing in it. One that was
  // already empty still counts as a step.
  node = node.is_array() ? json::array() : json::object();
  return "emptied " + Where(p);
}

std::string GiantArray(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, FilledArray);
  if (Work::None(p)) return {};
  json& array = w.At(p);
  const json element = array[static_cast<size_t>(Pick(random, array.size()))];
  const std::vector<size_t> sizes = {9, 65, 100, 257, 1001, 5000, 50000, 300000};
  size_t count = PickOf(random, sizes);
  // Keep the text within a few megabytes: beyond the file limit it is refused unread anyway.
  const size_t each = element.dump().size() + 1;
  // Each copy costs its own length plus a comma. An element of 99 bytes allows 4194304 / 100 =
  // 41943 copies, so a draw of 50000 is cut to that. At least two copies are allowed however large
  // the element is.
  count = std::min(count, std::max<size_t>(2, (4u << 20) / each));
  w.Splice(p, [&] {
    std::string raw = "[";
    const std::string one = element.dump();
    raw.reserve(count * (one.size() + 1) + 2);
    for (size_t i = 0; i < count; ++i) raw += (i ? "," : "") + one;
    return raw + "]";
  }());
  return "giant array at " + Where(p) + ": " + std::to_string(count) + " copies";
}

std::string DeepNesting(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, AnyNode);
  if (Work::None(p)) return {};
  const std::vector<size_t> depths = {64, 1000, 20000, 200000, 520000};
  const size_t depth = PickOf(random, depths);
  const bool arrays = Chance(random, 0.5f);
  std::string raw;
  // A level costs at most six characters: five to open an object and one to close it. Building
  // text keeps the nesting out of the document, where dump() would recurse once for each level.
  raw.reserve(depth * 6 + 2);
  for (size_t i = 0; i < depth; ++i) raw += arrays ? "[" : "{\"a\":";
  raw += "1";
  for (size_t i = 0; i < depth; ++i) raw += arrays ? "]" : "}";
  w.Splice(p, raw);
  return "nested " + std::to_string(depth) + (arrays ? " arrays" : " objects") + " deep at " + Where(p);
}

std::string InvalidUtf8(Work& w, Random& random) {
  // The entry with a zero byte is given its length, since a plain literal would end at that byte.
  const std::vector<std::string> bytes = {"\xff",
                                          "\xfe\xff",
                                          "\xc3\x28",
                                          "\xe2\x82",
                                          "\xed\xa0\x80",
                                          "\xc0\xaf",
                                          "\xf4\x90\x80\x80",
                                          "\xf8\x88\x80\x80\x80",
                                          std::string("a\0b", 3),
                                          "\x80"};
  const std::string& chosen = PickOf(random, bytes);
  const json::json_pointer p = w.Walk(random, String);
  if (Work::None(p)) return {};
  w.SpliceIntoString(p, chosen);
  return "invalid UTF-8 in " + Where(p) + ": " + std::to_string(chosen.size()) + " bytes";
}

std::string LongString(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, String);
  if (Work::None(p)) return {};
  const std::vector<size_t> lengths = {101, 5000, 2000000};
  const size_t length = PickOf(random, lengths);
  // Replaces the value instead of lengthening it. The result is valid JSON, so no splice is
  // needed.
  w.At(p) = std::string(length, Chance(random, 0.5f) ? 'x' : ' ');
  return "long string at " + Where(p) + ": " + std::to_string(length) + " bytes";
}

// A small change that often leaves the level valid: a number nudged, a word swapped for another
// word the file may hold, a flag flipped, two array elements exchanged.
std::string Nudge(Work& w, Random& random) {
  const json::json_pointer p = w.Walk(random, [](const json& n) { return n.is_primitive() || n.is_array(); });
  if (Work::None(p)) return {};
  json& node = w.At(p);
  // Integers are asked for first, because is_number() holds for them too and they would become
  // doubles. The step is from -3 to 3, and 0 leaves the value as it was.
  if (node.is_number_integer()) {
    node = node.get<int64_t>() + random.Range(-3, 4);
  } else if (node.is_number()) {
    const double factor = static_cast<double>(random.Range(0.5f, 1.5f));
    // Scaling cannot move a zero, while the small shift can.
    node = Chance(random, 0.5f) ? node.get<double>() * factor
                                : node.get<double>() + static_cast<double>(random.Range(-0.05f, 0.05f));
  } else if (node.is_boolean()) {
    node = !node.get<bool>();
  } else if (node.is_string()) {
    const std::vector<std::string> words = {"add",   "substract", "multiply", "divide",   "giant", "regular", "minion",
                                            "horde", "shield",    "forward",  "backward", "main",  "x9.0",    ""};
    node = PickOf(random, words);
  } else if (node.is_array() && node.size() >= 2) {
    const size_t a = static_cast<size_t>(Pick(random, node.size()));
    const size_t b = static_cast<size_t>(Pick(random, node.size()));
    std::swap(node[a], node[b]);
  } else {
    // A null, or an array with fewer than two elements, offers nothing to nudge; the empty result
    // makes Mutate draw again.
    return {};
  }
  return "nudged " + Where(p) + ": " + node.dump().substr(0, 60);
}

using Mutation = std::string (*)(Work&, Random&);

struct Kind {
  Mutation Apply;
  int Weight;
};

const std::vector<Kind>& Kinds() {
  // The weights add up to 32, so Nudge has a quarter of the draws. Adding, reordering or
  // reweighting entries changes which mutant a given random sequence yields.
  static const std::vector<Kind> kinds = {
      {WrongKind, 3},      {MissingField, 3}, {DuplicateField, 2}, {HugeNumber, 3},
      {NegativeNumber, 3}, {NonFinite, 2},    {EmptyContainer, 2}, {GiantArray, 2},
      {DeepNesting, 1},    {InvalidUtf8, 2},  {LongString, 1},     {Nudge, 8},
  };
  return kinds;
}

Mutation PickMutation(Random& random) {
  int total = 0;
  for (const Kind& k : Kinds()) total += k.Weight;
  int draw = random.Range(0, total);
  // Walks down the weights: a draw of 7 passes WrongKind (4 left) and MissingField (1 left), then
  // falls within DuplicateField's 2. A draw below the total returns inside the loop.
  for (const Kind& k : Kinds()) {
    if (draw < k.Weight) return k.Apply;
    draw -= k.Weight;
  }
  return Kinds().front().Apply;
}

// Mutations of the text itself, after the document is written out.
void SpoilText(Mutant& mutant, Random& random) {
  std::string& text = mutant.Text;
  if (text.empty()) return;
  switch (random.Range(0, 3)) {
    case 0: {
      // The limit keeps the size within an int32_t. The place is below the text's size, so at
      // least one byte is cut off, and 0 leaves an empty text.
      const size_t at =
          static_cast<size_t>(random.Range(0, static_cast<int32_t>(std::min<size_t>(text.size(), 1u << 30))));
      text.resize(at);
      mutant.Steps.push_back("truncated at byte " + std::to_string(at));
      break;
    }
    case 1: {
      const int flips = random.Range(1, 9);
      for (int i = 0; i < flips; ++i) {
        // The same place may be drawn twice and a byte may get its old value back, so the count is
        // an upper bound on what changed.
        const size_t at = static_cast<size_t>(random.Range(0, static_cast<int32_t>(text.size())));
        text[at] = static_cast<char>(random.NextU32() & 0xFFu);
      }
      mutant.Steps.push_back("flipped " + std::to_string(flips) + " bytes");
      break;
    }
    default: {
      const std::vector<std::string> junk = {"\xef\xbb\xbf", "\xff\xfe", "\x00", "}", "]]]", ",", "\"", "/*", "\n\n"};
      const std::string& piece = PickOf(random, junk);
      const bool front = Chance(random, 0.5f);
      if (front) {
        text.insert(0, piece);
      } else {
        text.append(piece);
      }
      mutant.Steps.push_back(std::string("added ") + std::to_string(piece.size()) + " stray bytes at the " +
                             (front ? "start" : "end"));
      break;
    }
  }
}

}  // namespace

Mutant Mutate(const json& level, Random& random) {
  Work work(level);
  work.SetCompact(Chance(random, 0.5f));
  Mutant mutant;
  // One to three steps, each working on what the earlier ones left. A mutation that finds no node
  // is redrawn, up to four times in all; if every try fails the step is skipped, so Steps can be
  // shorter than count or even empty.
  const int count = random.Range(1, 4);
  for (int i = 0; i < count; ++i) {
    std::string step;
    for (int tries = 0; tries < 4 && step.empty(); ++tries) step = PickMutation(random)(work, random);
    if (!step.empty()) mutant.Steps.push_back(step);
  }
  mutant.Text = work.Render();
  // Has to follow Render, since the spoiled text may no longer parse and no mutation of the
  // document could work on it.
  if (Chance(random, 0.12f)) SpoilText(mutant, random);
  return mutant;
}

}  // namespace quiver::fuzz
