// Selecting and reading nodes of a 1 MB XML document: an XPath query picks 1,000 of 10,000
// items and the property paths read two attributes and a child's text of each, as the
// select and read actions do. The baseline finds the same items by walking the children
// and comparing the attribute by hand, then reads the same three texts directly.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "addons/data/XmlActionBases.h"
#include "bench/Ratio.h"
#include "engine/xml/Xml.h"

namespace {

namespace xml = engine::xml;
using ludomat::data::XmlActionsBase;

struct Document {
  xml::XmlDocument doc;
  std::size_t bytes = 0;
  Document() {
    std::string text = "<catalog>";
    for (int i = 0; i < 10000; ++i) {
      text += "<item id=\"" + std::to_string(i) + "\" group=\"g" + std::to_string(i % 10) + "\" name=\"item number " +
              std::to_string(i) + "\"><value>" + std::to_string(i * 3) + "</value><note>padding padding padding</note></item>";
    }
    text += "</catalog>";
    bytes = text.size();
    doc = xml::XmlDocument::Parse(text);
  }
};

const Document& Doc() {
  static const Document document;
  return document;
}

std::size_t KitPass(const xml::XmlNode& root, const std::string& query) {
  std::size_t total = 0;
  for (const xml::XmlNode& item : root.selectNodes(query)) {
    total += XmlActionsBase::GetNodeProperty(item, "@id").size();
    total += XmlActionsBase::GetNodeProperty(item, "@name").size();
    total += XmlActionsBase::GetNodeProperty(item, "value").size();
  }
  return total;
}

std::size_t HandPass(const xml::XmlNode& root, const std::string& group) {
  std::size_t total = 0;
  for (const xml::XmlNode& item : root.childNodes()) {
    const xml::XmlNode g = item.attribute("group");
    if (!g || g.innerText() != group) continue;
    total += item.attribute("id").innerText().size();
    total += item.attribute("name").innerText().size();
    total += item.childElement("value").innerText().size();
  }
  return total;
}

void BM_XmlSelectAndRead1000(benchmark::State& state) {
  const xml::XmlNode root = Doc().doc.documentElement();
  static const std::string kQuery = "//item[@group='g7']";
  static const std::string kGroup = "g7";
  const std::string query = *bench::Opaque(&kQuery);
  const std::string group = *bench::Opaque(&kGroup);
  if (KitPass(root, query) != HandPass(root, group)) state.SkipWithError("the two passes differ");
  bench::LoopTimer timer;
  for (auto _ : state) benchmark::DoNotOptimize(KitPass(root, query));
  const double kit = timer.Stop(state);
  const double baseline = bench::NanosPerCall([&] { benchmark::DoNotOptimize(HandPass(root, group)); });
  bench::ReportRatio(state, kit, baseline);
  state.counters["document_bytes"] = static_cast<double>(Doc().bytes);
}
BENCHMARK(BM_XmlSelectAndRead1000)->Unit(benchmark::kMillisecond);

}  // namespace
