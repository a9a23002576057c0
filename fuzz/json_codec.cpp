// Fuzz harness over the JSON codec's reader (JsonCodec::DecodeWithSuccess): any text.
// What a successful read gives must write back, and after one round of writing and
// reading the text must stay the same. Where nlohmann's strict parser also accepts the whole input, both
// must give the same tree, allowing for the codec's number rules (a number with a period
// is a float, one without an int, both through single precision); a valid document that
// the codec refuses must be deeper than its bound or hold a number beyond float range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "addons/data/JsonCodec.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Text.h"

namespace {
namespace rt = engine::rt;
using ludomat::data::JsonCodec;
using Json = nlohmann::json;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Floats one unit in the last place apart or less: the codec rounds the text to single
// precision at once, the reference goes through double first.
bool NearFloat(float a, float b) { return a == b || std::nextafter(a, b) == b; }

// The reference tree, built from nlohmann's strict parser through its event interface,
// which hands over each float's text: a number's kind in the codec depends on whether
// its text holds a period.
struct Node {
  enum Kind { Null, Bool, Number, String, Array, Object };
  explicit Node(Kind k = Null, bool f = false, double n = 0) : kind(k), flag(f), number(n) {}
  Kind kind;
  bool flag;  // the bool's value; for a number, whether its text had a period
  double number;
  std::string text;
  std::vector<std::pair<std::string, Node>> members;  // first place kept, last value
  std::vector<Node> items;
};

class ReferenceBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Node root;
  bool null() override { return Put(Node{}) != nullptr; }
  bool boolean(bool value) override { return Put(Node{Node::Bool, value}) != nullptr; }
  bool number_integer(number_integer_t value) override { return Put(Node{Node::Number, false, static_cast<double>(value)}) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Put(Node{Node::Number, false, static_cast<double>(value)}) != nullptr; }
  bool number_float(number_float_t value, const string_t& text) override {
    return Put(Node{Node::Number, text.find('.') != std::string::npos, value}) != nullptr;
  }
  bool string(string_t& value) override {
    Node node{Node::String};
    node.text = value;
    return Put(std::move(node)) != nullptr;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Node::Object); }
  bool key(string_t& name) override {
    key_ = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Node::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  Node* Put(Node node) {
    if (open_.empty()) {
      root = std::move(node);
      return &root;
    }
    Node& parent = *open_.back();
    if (parent.kind == Node::Array) {
      parent.items.push_back(std::move(node));
      return &parent.items.back();
    }
    for (auto& [name, member] : parent.members) {
      if (name == key_) {
        member = std::move(node);
        return &member;
      }
    }
    parent.members.emplace_back(key_, std::move(node));
    return &parent.members.back().second;
  }
  bool Open(Node::Kind kind) {
    open_.push_back(Put(Node{kind}));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  std::vector<Node*> open_;
  std::string key_;
};

// Whether the codec may refuse a valid document: too deep, or a number a float cannot hold.
bool BeyondCodec(const Node& node, int depth) {
  if (node.kind == Node::Array || node.kind == Node::Object) {
    if (depth >= JsonCodec::kMaxDepth) return true;
    for (const auto& item : node.items)
      if (BeyondCodec(item, depth + 1)) return true;
    for (const auto& member : node.members)
      if (BeyondCodec(member.second, depth + 1)) return true;
    return false;
  }
  return node.kind == Node::Number && std::abs(node.number) > std::numeric_limits<float>::max();
}

void Same(const rt::Box& ours, const Node& theirs) {
  switch (theirs.kind) {
    case Node::Null:
      Check(ours.IsNone());
      return;
    case Node::Bool:
      Check(ours.Kind() == rt::BoxKind::Boolean && ours.AsBoolean() == theirs.flag);
      return;
    case Node::String:
      Check(ours.Kind() == rt::BoxKind::String && ours.AsString() == theirs.text);
      return;
    case Node::Number: {
      const auto single = static_cast<float>(theirs.number);
      if (theirs.flag) {
        Check(ours.Kind() == rt::BoxKind::Single && NearFloat(ours.AsSingle(), single));
      } else {
        // Truncation of the float, which may sit one unit away from the reference's.
        Check(ours.Kind() == rt::BoxKind::Int32);
        const std::int32_t got = ours.AsInt32();
        Check(got == rt::ToInt32(single) || got == rt::ToInt32(std::nextafter(single, -HUGE_VALF)) ||
              got == rt::ToInt32(std::nextafter(single, HUGE_VALF)));
      }
      return;
    }
    case Node::Array: {
      auto list = ours.Kind() == rt::BoxKind::Object ? std::dynamic_pointer_cast<rt::ArrayList>(ours.AsObject()) : nullptr;
      Check(list != nullptr && list->Count() == static_cast<std::int32_t>(theirs.items.size()));
      for (std::size_t i = 0; i < theirs.items.size(); ++i) Same(list->Get(static_cast<std::int32_t>(i)), theirs.items[i]);
      return;
    }
    case Node::Object: {
      auto table = ours.Kind() == rt::BoxKind::Object ? std::dynamic_pointer_cast<rt::Hashtable>(ours.AsObject()) : nullptr;
      Check(table != nullptr && table->Count() == static_cast<std::int32_t>(theirs.members.size()));
      auto entry = table->Entries().begin();
      for (const auto& [name, member] : theirs.members) {
        Check(entry->first.AsString() == name);
        Same(entry->second, member);
        ++entry;
      }
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool success = false;
  const rt::Box value = JsonCodec::DecodeWithSuccess(text, success);

  if (success) {
    // What was read writes; what was written reads. One round may still change numbers (a
    // whole float is written without a period and reads back as an int, at the int limits
    // when it is beyond them); after it the text is stable.
    std::optional<std::string> written = JsonCodec::Encode(value);
    for (int round = 0; round < 2; ++round) {
      Check(written.has_value());
      bool again = false;
      const rt::Box back = JsonCodec::DecodeWithSuccess(*written, again);
      Check(again);
      const std::optional<std::string> rewritten = JsonCodec::Encode(back);
      if (round == 1) Check(rewritten == written);
      written = rewritten;
    }
  }

  // The reference, on the whole input.
  ReferenceBuilder reference;
  if (!Json::sax_parse(text.begin(), text.end(), &reference)) return 0;
  if (!success) {
    Check(BeyondCodec(reference.root, 0));
    return 0;
  }
  Same(value, reference.root);
  return 0;
}
