/*
 * Lays out GUI controls in two passes. During a Layout event each call appends a node to a shared
 * tree and to a flat call sequence, and EndLayoutEvent solves the tree into rectangles. In other
 * events the same calls walk that sequence with a cursor and get the solved rectangles back, which
 * they hand to the matching GUI control. This works only if OnGUI makes the same layout calls in
 * the same order in each event; a differing kind of node logs an error and yields an empty
 * rectangle. Each behaviour has its own section of the sequence.
 */
#include "engine/gui/GUILayout.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/GUIUtility.h"
#include "engine/player/Debug.h"

namespace engine {
namespace {

// Stands for "no maximum set by an option".
constexpr float kInf = std::numeric_limits<float>::infinity();

// A Control is a leaf, a Group stacks its children, an Area is solved in its own rectangle apart
// from its parent, and a Scroll has exactly one child, the group holding its content.
enum class Kind { Control, Group, Area, Scroll };

// One recorded layout call. The min and max sizes are filled in while measuring, and rect while
// placing; rect is relative to the enclosing area or scroll content, or to the screen when there
// is none.
struct Node {
  Kind kind = Kind::Control;
  bool vertical = true;
  float minW = 0, maxW = 0, minH = 0, maxH = 0;
  // The limit for stretching, set by the fixed and max size options alone. It is kept apart from
  // maxW and maxH, which hold the preferred size and would stop a stretching node from growing.
  float userMaxW = kInf, userMaxH = kInf;
  // The height is already decided, so wrapped text is not measured again once its width is known.
  bool fixedH = false;
  bool stretchW = false, stretchH = false;
  RectOffset margin, padding;
  GUILayoutOptions options;
  // Controls whose height follows their width (wrapped text).
  bool wraps = false;
  GUIStyle style;
  GUIContent content;
  // Indices into LayoutState::nodes, in call order.
  std::vector<int> children;
  Rect rect;
  Rect areaRect;  // Area: as given
  Vector2 view;   // Scroll: size of the content
};

// The recorded layout, kept from one Layout event to the next so that the events between them can
// replay it.
struct LayoutState {
  // Appending to a deque leaves references to existing nodes valid.
  std::deque<Node> nodes;    // node 0 is the root
  // Section roots and the inner groups of scroll views are left out too: no call of their own asks
  // for them in a replay.
  std::vector<int> sequence; // nodes in call order (root excluded)
  // In a replay this mainly tracks nesting depth, and a group that mismatched is held as -1.
  std::vector<int> stack;    // open groups
  std::vector<int> areas;    // areas and scroll contents are laid out on their own
  // Each behaviour's GUI is laid out on its own over the whole screen: its root node and
  // the place of its first call in the sequence, found again by the replays.
  struct Section {
    // Compared as an address only, never dereferenced here.
    const void* owner = nullptr;
    int root = 0;
    std::size_t begin = 0;
  };
  std::vector<Section> sections;
  // Where the next replayed behaviour's section is looked for first: replays call the
  // behaviours in the order the layout event recorded them.
  std::size_t nextSection = 0;
  // In a layout event, the behaviour whose section opens with its first layout call (one
  // that makes none records nothing).
  const void* pendingOwner = nullptr;
  bool sectionPending = false;
  // Position in `sequence` of the next node to replay.
  std::size_t cursor = 0;
  // True between BeginLayoutEvent and EndLayoutEvent; layout calls append nodes only then.
  bool recording = false;
  // Set once the rectangles are solved; until then each replayed call counts as a mismatch.
  bool valid = false;
  bool reportedMismatch = false;
  Rect lastRect;
};

LayoutState& L() {
  static LayoutState s;
  return s;
}

bool InLayoutEvent() {
  const Event* e = Event::current();
  return e && e->type() == EventType::Layout;
}

// Options apply in the order given, so a later one wins over an earlier one. Min and max pull each
// other along to keep min <= max: a control 40 wide with MaxWidth 30 ends at 30..30, with MinWidth
// 100 at 100..100.
void ApplyOptions(Node& n) {
  for (const auto& o : n.options) {
    const float v = o.value();
    switch (o.type()) {
      case GUILayoutOption::Type::FixedWidth: n.minW = n.maxW = n.userMaxW = v; n.stretchW = false; break;
      case GUILayoutOption::Type::FixedHeight: n.minH = n.maxH = n.userMaxH = v; n.stretchH = false; n.fixedH = true; break;
      case GUILayoutOption::Type::MinWidth: n.minW = v; n.maxW = std::max(n.maxW, v); break;
      case GUILayoutOption::Type::MaxWidth: n.maxW = n.userMaxW = v; n.minW = std::min(n.minW, v); break;
      case GUILayoutOption::Type::MinHeight: n.minH = v; n.maxH = std::max(n.maxH, v); break;
      case GUILayoutOption::Type::MaxHeight: n.maxH = n.userMaxH = v; n.minH = std::min(n.minH, v); n.fixedH = true; break;
      case GUILayoutOption::Type::StretchWidth: n.stretchW = v != 0.0f; break;
      case GUILayoutOption::Type::StretchHeight: n.stretchH = v != 0.0f; break;
    }
  }
}

void ApplyWidthOptions(Node& n) {
  // ApplyOptions writes both axes, so the height fields it may touch are saved here and put back
  // below. userMaxH is not among them and keeps what the options set.
  const float minH = n.minH, maxH = n.maxH;
  const bool sh = n.stretchH, fh = n.fixedH;
  ApplyOptions(n);
  // Heights are settled later, after the widths.
  n.minH = minH;
  n.maxH = maxH;
  n.stretchH = sh;
  n.fixedH = fh;
  for (const auto& o : n.options)
    if (o.type() == GUILayoutOption::Type::StretchHeight) n.stretchH = o.value() != 0.0f;
}

// Opens the section of the behaviour whose GUI is being recorded, at its first node.
void OpenPendingSection(LayoutState& s) {
  // Run by Add before it appends a node, so a behaviour gets a section only if it makes a layout
  // call.
  if (!s.sectionPending) return;
  s.sectionPending = false;
  Node root;
  root.kind = Kind::Group;
  root.vertical = true;
  s.nodes.push_back(std::move(root));
  const int index = static_cast<int>(s.nodes.size()) - 1;
  // The node that triggered this is not in the sequence yet, so the current size is the index it
  // is about to get.
  s.sections.push_back({s.pendingOwner, index, s.sequence.size()});
  // The new root replaces the screen's root as the open group, so the behaviour's nodes become its
  // descendants.
  s.stack.assign(1, index);
}

int Add(Node node) {
  auto& s = L();
  // Must come before the index is taken, because opening a section appends a root node of its own.
  OpenPendingSection(s);
  const int index = static_cast<int>(s.nodes.size());
  s.nodes.push_back(std::move(node));
  s.sequence.push_back(index);
  // Areas are not made children: they take no room in the surrounding group and are solved from
  // `areas` instead.
  if (!s.stack.empty() && s.nodes[static_cast<std::size_t>(index)].kind != Kind::Area)
    s.nodes[static_cast<std::size_t>(s.stack.back())].children.push_back(index);
  return index;
}

// The index of the next recorded node in a replay; -1 (error logged once) on a mismatch.
int NextIndex(Kind kind) {
  // Only the kind of node is compared, not its content, so text may change between the Layout
  // event and a replay without an error; it is then shown in the rectangle measured for the old
  // text.
  auto& s = L();
  if (!s.valid || s.cursor >= s.sequence.size() ||
      s.nodes[static_cast<std::size_t>(s.sequence[s.cursor])].kind != kind) {
    if (!s.reportedMismatch) {
      s.reportedMismatch = true;
      const Event* e = Event::current();
      Debug::LogError("GUI Error: the layout of this GUI event differs from its Layout event (control " +
                      std::to_string(s.cursor) + " of " + std::to_string(s.sequence.size()) + ", event type " +
                      std::to_string(e ? static_cast<int>(e->type()) : -1) + ")");
    }
    // The cursor moves on even after a mismatch. With Control, Group recorded and a Group asked
    // for first, that call fails but the next request for a Group matches again.
    ++s.cursor;
    return -1;
  }
  return s.sequence[s.cursor++];
}

// Null on a mismatch, so callers have to check before using the node.
Node* Next(Kind kind) {
  const int index = NextIndex(kind);
  return index < 0 ? nullptr : &L().nodes[static_cast<std::size_t>(index)];
}

// The index must be that of a recorded node; the -1 of a mismatch has to be filtered out first.
Node& At(int i) { return L().nodes[static_cast<std::size_t>(i)]; }

// ---- solving ----

void CalcWidth(Node& n);
// Declared ahead because groups measure and place their children through these, and they call back
// into the group code.
void CalcHeight(Node& n);
void SetHorizontal(Node& n, float x, float width);
void SetVertical(Node& n, float y, float height);

// Measures a group from its children, bottom up. A vertical group is as wide as its widest child
// with margins; a horizontal one adds its children up. The group stretches if any child does.
void CalcGroupWidth(Node& g) {
  g.minW = g.maxW = 0;
  g.stretchW = false;
  if (g.vertical) {
    for (int c : g.children) {
      Node& n = At(c);
      CalcWidth(n);
      g.minW = std::max(g.minW, n.minW + static_cast<float>(n.margin.horizontal()));
      g.maxW = std::max(g.maxW, n.maxW + static_cast<float>(n.margin.horizontal()));
      g.stretchW = g.stretchW || n.stretchW;
    }
  } else {
    int prevRight = 0;
    bool first = true;
    for (int c : g.children) {
      Node& n = At(c);
      CalcWidth(n);
      // Neighbouring margins overlap rather than add. Children 50 and 30 wide with side margins of
      // 4 and 6 need 4 + 50 + 6 + 30 + 6 = 96.
      const float gap = static_cast<float>(first ? n.margin.left : std::max(prevRight, n.margin.left));
      g.minW += n.minW + gap;
      g.maxW += n.maxW + gap;
      prevRight = n.margin.right;
      first = false;
      g.stretchW = g.stretchW || n.stretchW;
    }
    g.minW += static_cast<float>(prevRight);
    g.maxW += static_cast<float>(prevRight);
  }
  // Padding is added after the children, so it lies outside their margins.
  g.minW += static_cast<float>(g.padding.horizontal());
  g.maxW += static_cast<float>(g.padding.horizontal());
}

void CalcWidth(Node& n) {
  switch (n.kind) {
    case Kind::Control:
      break;  // measured when recorded
    case Kind::Group:
    case Kind::Area:
      CalcGroupWidth(n);
      // The options come after measuring, which has just reset the sizes, so they override what
      // the children ask for.
      ApplyWidthOptions(n);
      break;
    case Kind::Scroll: {
      Node& inner = At(n.children.front());
      CalcGroupWidth(inner);
      // A view may be squeezed to nothing, since its content keeps its own minimum width and
      // scrolls.
      n.minW = 0;
      n.maxW = inner.maxW;
      // Views fill the free width by default; set before the options so that a fixed width or
      // StretchWidth can turn it off.
      n.stretchW = true;
      ApplyWidthOptions(n);
      break;
    }
  }
}

// Counterpart of CalcGroupWidth with the axes swapped: horizontal groups take the tallest child,
// vertical ones add up. It has to run after SetHorizontal, since wrapped text below it is measured
// at its final width.
void CalcGroupHeight(Node& g) {
  g.minH = g.maxH = 0;
  g.stretchH = false;
  if (!g.vertical) {
    for (int c : g.children) {
      Node& n = At(c);
      CalcHeight(n);
      g.minH = std::max(g.minH, n.minH + static_cast<float>(n.margin.vertical()));
      g.maxH = std::max(g.maxH, n.maxH + static_cast<float>(n.margin.vertical()));
      g.stretchH = g.stretchH || n.stretchH;
    }
  } else {
    int prevBottom = 0;
    bool first = true;
    for (int c : g.children) {
      Node& n = At(c);
      CalcHeight(n);
      const float gap = static_cast<float>(first ? n.margin.top : std::max(prevBottom, n.margin.top));
      g.minH += n.minH + gap;
      g.maxH += n.maxH + gap;
      prevBottom = n.margin.bottom;
      first = false;
      g.stretchH = g.stretchH || n.stretchH;
    }
    g.minH += static_cast<float>(prevBottom);
    g.maxH += static_cast<float>(prevBottom);
  }
  g.minH += static_cast<float>(g.padding.vertical());
  g.maxH += static_cast<float>(g.padding.vertical());
}

// Applies just the height options again, on top of heights that were measured after the widths
// were settled.
void ApplyHeightOptions(Node& n) {
  for (const auto& o : n.options) {
    const float v = o.value();
    switch (o.type()) {
      case GUILayoutOption::Type::FixedHeight: n.minH = n.maxH = n.userMaxH = v; n.stretchH = false; break;
      case GUILayoutOption::Type::MinHeight: n.minH = v; n.maxH = std::max(n.maxH, v); break;
      case GUILayoutOption::Type::MaxHeight: n.maxH = n.userMaxH = v; n.minH = std::min(n.minH, v); break;
      case GUILayoutOption::Type::StretchHeight: n.stretchH = v != 0.0f; break;
      default: break;
    }
  }
}

void CalcHeight(Node& n) {
  switch (n.kind) {
    case Kind::Control:
      // Other controls keep the height they were recorded with.
      if (n.wraps && !n.fixedH) {
        const float h = n.style.CalcHeight(n.content, n.rect.width);
        // Text at a known width has one right height, so min and max are equal. Options can still
        // change it: 32 pixels of text with MinHeight 50 becomes 50..50.
        n.minH = n.maxH = h;
        ApplyHeightOptions(n);
      }
      break;
    case Kind::Group:
    case Kind::Area:
      CalcGroupHeight(n);
      ApplyHeightOptions(n);
      break;
    case Kind::Scroll: {
      Node& inner = At(n.children.front());
      CalcGroupHeight(inner);
      n.minH = 0;
      n.maxH = inner.maxH;
      n.stretchH = true;
      ApplyHeightOptions(n);
      break;
    }
  }
}

// Sizes along the group's direction: min, then towards max, then stretching.
std::vector<float> Distribute(const std::vector<float>& mins, const std::vector<float>& maxs,
                              const std::vector<bool>& stretch, const std::vector<float>& userMax, float avail) {
  // The three cases by available space: below the summed minimums all shrink in proportion,
  // between the sums all grow evenly from min towards max, and beyond the summed maximums only
  // stretching entries take the rest. The input vectors must have equal length.
  const std::size_t n = mins.size();
  std::vector<float> out(n);
  float sumMin = 0, sumMax = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sumMin += mins[i];
    sumMax += maxs[i];
  }
  if (avail <= sumMin) {
    // Minimums of 20 and 40 in 30 pixels give t = 0.5, so 10 and 20. Clamping turns negative space
    // into zero sizes, and the test avoids dividing by a zero sum.
    const float t = sumMin > 0 ? std::clamp(avail / sumMin, 0.0f, 1.0f) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) out[i] = mins[i] * t;
  } else if (avail <= sumMax) {
    // With minimums 20, 40 and maximums 40, 100 in 100 pixels, t = (100 - 60) / (140 - 60) = 0.5,
    // giving 30 and 70.
    const float t = sumMax > sumMin ? (avail - sumMin) / (sumMax - sumMin) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) out[i] = mins[i] + (maxs[i] - mins[i]) * t;
  } else {
    int stretchers = 0;
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = maxs[i];
      if (stretch[i]) ++stretchers;
    }
    if (stretchers > 0) {
      // Equal shares for all stretching entries, whatever their size. What one cannot take because
      // of its user maximum is not passed on to the others and stays empty at the end of the
      // group.
      const float share = (avail - sumMax) / static_cast<float>(stretchers);
      for (std::size_t i = 0; i < n; ++i)
        if (stretch[i]) out[i] = std::min(out[i] + share, userMax[i]);
    }
  }
  return out;
}

// Fixes the node's horizontal place, then hands the inner width down to its children. The measured
// widths from CalcWidth must be ready.
void SetHorizontal(Node& n, float x, float width) {
  n.rect.x = x;
  n.rect.width = width;
  Node* g = &n;
  float gx = x, gw = width;
  if (n.kind == Kind::Scroll) {
    g = &At(n.children.front());
    // Scroll content has its own coordinates starting at 0, as the view is drawn with a content
    // rectangle at the origin.
    gx = 0;
    // Content fills the view, or overflows it when its minimum is larger: a view 200 wide around
    // content of at least 300 gives content 300 wide.
    gw = std::max(width, g->minW);
    g->rect.x = 0;
    g->rect.width = gw;
    n.view.x = gw;
  }
  if (g->kind == Kind::Control) return;
  const float left = gx + static_cast<float>(g->padding.left);
  const float inner = gw - static_cast<float>(g->padding.horizontal());
  if (g->vertical) {
    for (int c : g->children) {
      Node& ch = At(c);
      const float avail = inner - static_cast<float>(ch.margin.horizontal());
      // In 200 pixels with side margins of 4, a child with maximum 80 gets 80, or 192 if it
      // stretches. The inner std::max keeps the upper bound from falling below minW, which
      // std::clamp does not allow.
      const float w = ch.stretchW ? std::clamp(avail, ch.minW, std::max(ch.minW, ch.userMaxW))
                                  : std::clamp(avail, ch.minW, std::max(ch.minW, ch.maxW));
      SetHorizontal(ch, left + static_cast<float>(ch.margin.left), w);
    }
    return;
  }
  // Horizontal group: collapse margins exactly as CalcGroupWidth did, take them off the inner
  // width, and share out what remains among the children.
  std::vector<float> mins, maxs, umax, gaps;
  std::vector<bool> stretch;
  int prevRight = 0;
  float fixed = 0;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    Node& ch = At(g->children[i]);
    const float gap = static_cast<float>(i == 0 ? ch.margin.left : std::max(prevRight, ch.margin.left));
    gaps.push_back(gap);
    fixed += gap;
    prevRight = ch.margin.right;
    mins.push_back(ch.minW);
    maxs.push_back(ch.maxW);
    umax.push_back(ch.userMaxW);
    stretch.push_back(ch.stretchW);
  }
  // The last child's right margin has no neighbour to overlap with, so it counts in full.
  fixed += static_cast<float>(prevRight);
  const auto widths = Distribute(mins, maxs, stretch, umax, inner - fixed);
  float cx = left;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    cx += gaps[i];
    SetHorizontal(At(g->children[i]), cx, widths[i]);
    cx += widths[i];
  }
}

// Same scheme as SetHorizontal for the other axis; here horizontal groups give each child the full
// inner height, and vertical groups share it out.
void SetVertical(Node& n, float y, float height) {
  n.rect.y = y;
  n.rect.height = height;
  Node* g = &n;
  float gy = y, gh = height;
  if (n.kind == Kind::Scroll) {
    g = &At(n.children.front());
    gy = 0;
    // Taller content than the view is kept at its minimum height, and the excess is reached by
    // scrolling.
    gh = std::max(height, g->minH);
    g->rect.y = 0;
    g->rect.height = gh;
    n.view.y = gh;
  }
  if (g->kind == Kind::Control) return;
  const float top = gy + static_cast<float>(g->padding.top);
  const float inner = gh - static_cast<float>(g->padding.vertical());
  if (!g->vertical) {
    for (int c : g->children) {
      Node& ch = At(c);
      const float avail = inner - static_cast<float>(ch.margin.vertical());
      const float h = ch.stretchH ? std::clamp(avail, ch.minH, std::max(ch.minH, ch.userMaxH))
                                  : std::clamp(avail, ch.minH, std::max(ch.minH, ch.maxH));
      SetVertical(ch, top + static_cast<float>(ch.margin.top), h);
    }
    return;
  }
  std::vector<float> mins, maxs, umax, gaps;
  std::vector<bool> stretch;
  int prevBottom = 0;
  float fixed = 0;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    Node& ch = At(g->children[i]);
    const float gap = static_cast<float>(i == 0 ? ch.margin.top : std::max(prevBottom, ch.margin.top));
    gaps.push_back(gap);
    fixed += gap;
    prevBottom = ch.margin.bottom;
    mins.push_back(ch.minH);
    maxs.push_back(ch.maxH);
    umax.push_back(ch.userMaxH);
    stretch.push_back(ch.stretchH);
  }
  fixed += static_cast<float>(prevBottom);
  // A vertical group's children keep their preferred heights; only stretching ones grow.
  std::vector<float> heights = Distribute(mins, maxs, stretch, umax, inner - fixed);
  // Children are placed from the top down, so unused space collects at the bottom of the group.
  float cy = top;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    cy += gaps[i];
    SetVertical(At(g->children[i]), cy, heights[i]);
    cy += heights[i];
  }
}

// The order matters: widths are measured upwards and assigned downwards before heights are
// measured, because the height of wrapped text depends on the width it got. A label that may be 30
// to 300 wide in a 100 wide group is measured for height at 100.
void Solve(Node& n, float x, float y, float w, float h) {
  CalcWidth(n);
  SetHorizontal(n, x, w);
  CalcHeight(n);
  SetVertical(n, y, h);
}

// ---- recording and replay of one element ----

Node MakeControl(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  Node n;
  n.kind = Kind::Control;
  const Vector2 size = style.CalcSize(content);
  n.minW = n.maxW = size.x;
  n.minH = n.maxH = size.y;
  if (style.wordWrap()) {
    float mn = 0, mx = 0;
    // Wrapping text can be narrower than its full line, so it gets a range of widths in place of
    // the single measured one.
    style.CalcMinMaxWidth(content, mn, mx);
    n.minW = mn;
    n.maxW = mx;
  }
  // A fixed size in the style rules out stretching on that axis.
  n.stretchW = style.fixedWidth() == 0.0f && style.stretchWidth();
  n.stretchH = style.fixedHeight() == 0.0f && style.stretchHeight();
  n.fixedH = style.fixedHeight() != 0.0f;
  n.margin = style.margin;
  n.wraps = style.isHeightDependantOnWidth();
  // The second measurement happens in EndLayoutEvent, after the caller's content and style may be
  // gone, so copies are kept. Other controls skip that cost.
  if (n.wraps) {
    n.style = style;
    n.content = content;
  }
  n.options = options;
  // Last, so the caller's options win over the style.
  ApplyOptions(n);
  return n;
}

// The heart of each content-sized control: records a node in a Layout event, fetches its solved
// rectangle otherwise.
Rect DoGetRect(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    Add(MakeControl(content, style, options));
    // The real rectangle is not known before the whole tree is solved, so the recording pass gets
    // a 1 by 1 placeholder. Code must not rely on its size or position.
    s.lastRect = Rect(0, 0, 1, 1);
    return s.lastRect;
  }
  Node* n = Next(Kind::Control);
  // A mismatch gives an empty rectangle instead of one that belongs to another control.
  s.lastRect = n ? n->rect : Rect();
  return s.lastRect;
}

// For callers that know the size. The style adds only its margin and stretching, and nothing is
// measured again after the widths are set.
Rect DoGetRect(float width, float height, const GUIStyle& style, const GUILayoutOptions& options) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    Node n;
    n.minW = n.maxW = width;
    n.minH = n.maxH = height;
    n.margin = style.margin;
    n.stretchW = style.stretchWidth() && style.fixedWidth() == 0.0f;
    n.stretchH = style.stretchHeight() && style.fixedHeight() == 0.0f;
    n.options = options;
    ApplyOptions(n);
    Add(std::move(n));
    s.lastRect = Rect(0, 0, 1, 1);
    return s.lastRect;
  }
  Node* n = Next(Kind::Control);
  s.lastRect = n ? n->rect : Rect();
  return s.lastRect;
}

// Begins a nested group. Its content is not measured: the size comes from the children, the
// style's padding and the options, and the content is merely drawn in a repaint.
void BeginGroup(bool vertical, const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    Node n;
    n.kind = Kind::Group;
    n.vertical = vertical;
    n.padding = style.padding;
    n.margin = style.margin;
    n.options = options;
    const int index = Add(std::move(n));
    s.stack.push_back(index);
    return;
  }
  const int index = NextIndex(Kind::Group);
  if (index >= 0 && Event::current() && Event::current()->type() == EventType::Repaint &&
      (&style != &GUIStyle::none() || !(content == GUIContent::none())))
    style.Draw(At(index).rect, content, false, false, false, false);
  // Pushed even when it is -1, so that the matching End call finds something to pop.
  s.stack.push_back(index);
}

void EndGroup(const char* what) {
  auto& s = L();
  // The bottom entry is the root and must stay, so an extra End call is reported and ignored.
  // `what` names the call in the message.
  if (s.stack.size() <= 1) {
    Debug::LogError(std::string("GUILayout: ") + what + " without a matching Begin call");
    return;
  }
  s.stack.pop_back();
}

const GUISkin& Skin() { return gui_detail::Skin(); }

// Declared here because the public scroll view methods that use it stand before its definition.
Vector2 DoBeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options, const GUIStyle* background);

}  // namespace

// ---- the event loop ----

void GUILayoutUtility::BeginLayoutEvent() {
  // Throws away the previous layout and starts again with node 0, the screen's root, as the open
  // group. Layout calls made outside a behaviour land under it.
  auto& s = L();
  s.nodes.clear();
  s.sequence.clear();
  s.areas.clear();
  s.sections.clear();
  s.sectionPending = false;
  s.stack.clear();
  Node root;
  root.kind = Kind::Group;
  root.vertical = true;
  s.nodes.push_back(root);
  s.stack.push_back(0);
  s.recording = true;
  // The old rectangles are gone and the new ones are not solved before EndLayoutEvent.
  s.valid = false;
  s.cursor = 0;
  s.reportedMismatch = false;
}

void GUILayoutUtility::EndLayoutEvent(float screenWidth, float screenHeight) {
  auto& s = L();
  s.recording = false;
  // More than the root left open means an unclosed group; the layout is solved all the same.
  if (s.stack.size() != 1) Debug::LogError("GUILayout: a Begin call has no matching End call (Layout event)");
  s.stack.clear();
  Solve(s.nodes.front(), 0, 0, screenWidth, screenHeight);
  // Each behaviour gets the whole screen, so sections can overlap and do not push each other down.
  for (const auto& section : s.sections) Solve(At(section.root), 0, 0, screenWidth, screenHeight);
  for (int a : s.areas) {
    Node& area = At(a);
    // Solved from 0, 0 and not from the area's position, because GUI::BeginGroup already shifts
    // what is drawn inside.
    Solve(area, 0, 0, area.areaRect.width, area.areaRect.height);
  }
  s.valid = true;
}

// Rewinds to the first recorded call. The nodes stay as solved, so one Layout event can serve
// several replays.
void GUILayoutUtility::BeginReplayEvent() {
  auto& s = L();
  s.cursor = 0;
  s.nextSection = 0;
  s.stack.clear();
  s.stack.push_back(0);
  s.reportedMismatch = false;
}

void GUILayoutUtility::EndReplayEvent() { L().stack.clear(); }

void GUILayoutUtility::BeginBehaviour(const void* owner) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    // Until its first call the screen's root stands in (vertical, as the section's root).
    s.pendingOwner = owner;
    s.sectionPending = true;
    s.stack.assign(1, 0);
    return;
  }
  s.stack.assign(1, 0);
  // A behaviour without a layout section (its Layout call was skipped) mismatches at its
  // first layout call.
  s.cursor = s.sequence.size();
  const auto use = [&](std::size_t i) {
    // Jumping to the section's start keeps behaviours independent: if the previous one stopped
    // early or made extra calls, this one still reads its own nodes.
    s.cursor = s.sections[i].begin;
    s.stack.assign(1, s.sections[i].root);
    s.nextSection = i + 1;
  };
  // The usual case, found without a search.
  if (s.nextSection < s.sections.size() && s.sections[s.nextSection].owner == owner) return use(s.nextSection);
  // Fallback when the order changed. With sections A, B, C and B not replayed, C is not at
  // position 1, so it is searched for and found at 2, and the next lookup starts at 3. An unknown
  // owner leaves the cursor at the end.
  for (std::size_t i = 0; i < s.sections.size(); ++i)
    if (s.sections[i].owner == owner) return use(i);
}

void GUILayoutUtility::EndBehaviour(bool exited) {
  auto& s = L();
  // ExitGUI leaves groups open on purpose: the rest of that behaviour's GUI is skipped.
  if (!exited && InLayoutEvent() && s.recording && s.stack.size() != 1)
    Debug::LogError("GUILayout: a Begin call has no matching End call (Layout event)");
  // A behaviour without layout calls leaves its request pending; dropping it keeps later calls
  // from opening a section in its name.
  s.sectionPending = false;
  // Groups left open must not become parents of the next behaviour's controls.
  s.stack.assign(1, 0);
}

void GUILayoutUtility::Reset() { L() = LayoutState{}; }

Rect GUILayoutUtility::GetRect(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  return DoGetRect(content, style, options);
}
Rect GUILayoutUtility::GetRect(float width, float height, const GUILayoutOptions& options) {
  return DoGetRect(width, height, GUIStyle::none(), options);
}
Rect GUILayoutUtility::GetRect(float width, float height, const GUIStyle& style, const GUILayoutOptions& options) {
  return DoGetRect(width, height, style, options);
}
// Set by GetRect and the controls, but not by spaces, groups, areas or scroll views. In a Layout
// event it is the 1 by 1 placeholder.
Rect GUILayoutUtility::GetLastRect() { return L().lastRect; }

// ---- controls ----

void GUILayout::Label(const GUIContent& content, const GUILayoutOptions& options) { Label(content, Skin().label, options); }
void GUILayout::Label(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  // The pattern of the controls below: reserve or fetch the rectangle, then call the GUI control
  // with it. Both steps run in each event, including Layout, where the rectangle is a placeholder.
  GUI::Label(DoGetRect(content, style, options), content, style);
}
void GUILayout::Box(const GUIContent& content, const GUILayoutOptions& options) { Box(content, Skin().box, options); }
void GUILayout::Box(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  GUI::Box(DoGetRect(content, style, options), content, style);
}
bool GUILayout::Button(const GUIContent& content, const GUILayoutOptions& options) {
  return Button(content, Skin().button, options);
}
bool GUILayout::Button(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  return GUI::Button(DoGetRect(content, style, options), content, style);
}
bool GUILayout::RepeatButton(const GUIContent& content, const GUILayoutOptions& options) {
  return RepeatButton(content, Skin().button, options);
}
bool GUILayout::RepeatButton(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  return GUI::RepeatButton(DoGetRect(content, style, options), content, style);
}
bool GUILayout::Toggle(bool value, const GUIContent& content, const GUILayoutOptions& options) {
  return Toggle(value, content, Skin().toggle, options);
}
bool GUILayout::Toggle(bool value, const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  return GUI::Toggle(DoGetRect(content, style, options), value, content, style);
}
std::string GUILayout::TextField(const std::string& text, const GUILayoutOptions& options) {
  // -1 means no length limit.
  return TextField(text, -1, Skin().textField, options);
}
std::string GUILayout::TextField(const std::string& text, int maxLength, const GUILayoutOptions& options) {
  return TextField(text, maxLength, Skin().textField, options);
}
std::string GUILayout::TextField(const std::string& text, int maxLength, const GUIStyle& style,
                                 const GUILayoutOptions& options) {
  // Sized for its text, at least one line high.
  return GUI::TextField(DoGetRect(GUIContent(text.empty() ? std::string(" ") : text), style, options), text, maxLength,
                        style);
}
std::string GUILayout::TextArea(const std::string& text, const GUILayoutOptions& options) {
  return TextArea(text, -1, Skin().textArea, options);
}
std::string GUILayout::TextArea(const std::string& text, int maxLength, const GUIStyle& style,
                                const GUILayoutOptions& options) {
  // Empty text is measured as one space so the field keeps a line's height; the real text is what
  // gets edited.
  return GUI::TextArea(DoGetRect(GUIContent(text.empty() ? std::string(" ") : text), style, options), text, maxLength,
                       style);
}
std::string GUILayout::PasswordField(const std::string& password, char32_t maskChar, const GUILayoutOptions& options) {
  return PasswordField(password, maskChar, Skin().textField, options);
}
std::string GUILayout::PasswordField(const std::string& password, char32_t maskChar, const GUIStyle& style,
                                     const GUILayoutOptions& options) {
  return GUI::PasswordField(DoGetRect(GUIContent(password.empty() ? std::string(" ") : password), style, options),
                            password, maskChar, -1, style);
}
int GUILayout::Toolbar(int selected, const std::vector<GUIContent>& contents, const GUILayoutOptions& options) {
  return Toolbar(selected, contents, Skin().button, options);
}
int GUILayout::Toolbar(int selected, const std::vector<GUIContent>& contents, const GUIStyle& style,
                       const GUILayoutOptions& options) {
  // All buttons get the size of the largest content. Contents 40, 60 and 50 wide reserve 3 * 60 =
  // 180 pixels, as high as the tallest. No contents reserve 0 by 0 but still record a node.
  float width = 0.0f, height = 0.0f;
  for (const auto& c : contents) {
    const Vector2 size = style.CalcSize(c);
    width = std::max(width, size.x);
    height = std::max(height, size.y);
  }
  const float count = static_cast<float>(contents.size());
  const Rect r = DoGetRect(width * count, height, style, options);
  return GUI::Toolbar(r, selected, contents, style);
}
float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, const GUILayoutOptions& options) {
  const GUIStyle& slider = Skin().horizontalSlider;
  // There is no content to measure, so the size comes from the slider style and the options.
  const Rect r = DoGetRect(GUIContent::none(), slider, options);
  return GUI::HorizontalSlider(r, value, leftValue, rightValue);
}
float GUILayout::VerticalSlider(float value, float topValue, float bottomValue, const GUILayoutOptions& options) {
  const GUIStyle& slider = Skin().verticalSlider;
  const Rect r = DoGetRect(GUIContent::none(), slider, options);
  return GUI::VerticalSlider(r, value, topValue, bottomValue);
}
void GUILayout::DrawTexture(const Ref<Texture>& image, const GUILayoutOptions& options) {
  // A missing image still reserves an empty rectangle, so the number of layout calls stays the
  // same if the image appears or goes away between events.
  const float w = image.exists() ? static_cast<float>(image->width()) : 0.0f;
  const float h = image.exists() ? static_cast<float>(image->height()) : 0.0f;
  const Rect r = DoGetRect(w, h, GUIStyle::none(), options);
  if (image.exists()) GUI::DrawTexture(r, image);
}

void GUILayout::Space(float pixels) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    // The space runs along the direction of the innermost open group, which is known only while
    // recording.
    const bool vertical = s.stack.empty() || At(s.stack.back()).vertical;
    Node n;
    // The node has no margins, so it also separates those of its neighbours: two controls with
    // margins of 4 around a Space of 10 end up 4 + 10 + 4 = 18 apart, not 4.
    if (vertical) n.minH = n.maxH = pixels;
    else n.minW = n.maxW = pixels;
    Add(std::move(n));
    return;
  }
  // Nothing to draw, but the cursor has to pass the recorded node or the following calls would get
  // the wrong ones.
  Next(Kind::Control);
}

void GUILayout::FlexibleSpace() {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    const bool vertical = s.stack.empty() || At(s.stack.back()).vertical;
    Node n;
    // A node of size 0 that stretches along the group. In 300 pixels with two 80 wide buttons,
    // ignoring margins, it takes the remaining 140; two of them would take 70 each.
    n.stretchW = !vertical;
    n.stretchH = vertical;
    n.userMaxW = n.userMaxH = kInf;
    Add(std::move(n));
    return;
  }
  Next(Kind::Control);
}

void GUILayout::BeginHorizontal(const GUILayoutOptions& options) {
  // Passing none() for both makes a group that only arranges its children and draws nothing.
  BeginGroup(false, GUIContent::none(), GUIStyle::none(), options);
}
void GUILayout::BeginHorizontal(const GUIStyle& style, const GUILayoutOptions& options) {
  BeginGroup(false, GUIContent::none(), style, options);
}
void GUILayout::BeginHorizontal(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  BeginGroup(false, content, style, options);
}
void GUILayout::EndHorizontal() { EndGroup("EndHorizontal"); }
void GUILayout::BeginVertical(const GUILayoutOptions& options) {
  BeginGroup(true, GUIContent::none(), GUIStyle::none(), options);
}
void GUILayout::BeginVertical(const GUIStyle& style, const GUILayoutOptions& options) {
  BeginGroup(true, GUIContent::none(), style, options);
}
void GUILayout::BeginVertical(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options) {
  BeginGroup(true, content, style, options);
}
void GUILayout::EndVertical() { EndGroup("EndVertical"); }

void GUILayout::BeginArea(const Rect& screenRect) { BeginArea(screenRect, GUIContent::none(), GUIStyle::none()); }
void GUILayout::BeginArea(const Rect& screenRect, const GUIContent& content) {
  BeginArea(screenRect, content, GUIStyle::none());
}
void GUILayout::BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style) {
  auto& s = L();
  // Opened in each event, Layout included, to pair with the GUI::EndGroup in EndArea. It also
  // draws the area's content and style.
  GUI::BeginGroup(screenRect, content, style);
  if (InLayoutEvent() && s.recording) {
    Node n;
    n.kind = Kind::Area;
    n.vertical = true;
    n.padding = style.padding;
    n.areaRect = screenRect;
    const int index = Add(std::move(n));
    // Queues the area to be solved by EndLayoutEvent with the size given here.
    s.areas.push_back(index);
    s.stack.push_back(index);
    return;
  }
  // A mismatch pushes -1, which keeps EndArea balanced.
  s.stack.push_back(NextIndex(Kind::Area));
}

void GUILayout::EndArea() {
  // Closed in the reverse order of BeginArea: first the layout group, then the GUI group.
  EndGroup("EndArea");
  GUI::EndGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options) {
  return BeginScrollView(scrollPosition, false, false, options);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool, bool, const GUIStyle&, const GUIStyle&,
                                   const GUIStyle& background, const GUILayoutOptions& options) {
  return DoBeginScrollView(scrollPosition, options, &background);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool, bool, const GUILayoutOptions& options) {
  return DoBeginScrollView(scrollPosition, options, nullptr);
}

namespace {

// Shared by the scroll view overloads. A null `background` means none is drawn behind the view.
Vector2 DoBeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options, const GUIStyle* background) {
  auto& s = L();
  if (InLayoutEvent() && s.recording) {
    Node n;
    n.kind = Kind::Scroll;
    n.margin = Skin().scrollView.margin;
    n.options = options;
    const int index = Add(std::move(n));
    // A view is two nodes: the outer one takes part in the surrounding layout, the inner one
    // arranges the content. The inner one goes straight into `nodes`, bypassing Add, so a replay
    // consumes a single sequence entry per view.
    Node inner;
    inner.kind = Kind::Group;
    inner.vertical = true;
    s.nodes.push_back(std::move(inner));
    const int innerIndex = static_cast<int>(s.nodes.size()) - 1;
    At(index).children.push_back(innerIndex);
    // The inner group is the one left open, so the following controls become scroll content.
    s.stack.push_back(innerIndex);
    // Opens a placeholder view so that EndScrollView has a GUI view to close in this event too;
    // the scroll position is returned unchanged.
    GUI::BeginScrollView(Rect(0, 0, 1, 1), scrollPosition, Rect(0, 0, 1, 1));
    return scrollPosition;
  }
  Node* n = Next(Kind::Scroll);
  if (!n) {
    // On a mismatch both the layout stack and the GUI view are still opened, empty, to match
    // EndScrollView.
    s.stack.push_back(-1);
    GUI::BeginScrollView(Rect(), scrollPosition, Rect());
    return scrollPosition;
  }
  s.stack.push_back(n->children.front());
  if (background != nullptr && Event::current() && Event::current()->type() == EventType::Repaint)
    background->Draw(n->rect, GUIContent::none(), false, false, false, false);
  // The view size computed while solving is the size of the content, which may exceed the visible
  // rectangle; the returned position includes any scrolling done in this event.
  return GUI::BeginScrollView(n->rect, scrollPosition, Rect(0, 0, n->view.x, n->view.y));
}

}  // namespace

void GUILayout::EndScrollView() {
  // Pops the inner content group pushed at the start, which closes the whole layout view since the
  // outer node was never on the stack.
  EndGroup("EndScrollView");
  GUI::EndScrollView();
}

}  // namespace engine
