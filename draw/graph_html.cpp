#include "draw/graph_html.h"

#include <string_view>

#include "draw/viewer_data.h"
#include "draw/viewer_files.h"

namespace {

// The page template names the places of the style, the script and the data
// as "{{style}}", "{{script}}" and "{{data}}"; the rest is copied as it is.
void fillPage(SvgText& out, const std::vector<Node>& nodes, const GraphPageTitle& title,
              const SvgOverlay* overlay) {
  std::string_view rest = kViewerPage;
  for (;;) {
    const size_t open = rest.find("{{");
    const size_t close = open == std::string_view::npos ? open : rest.find("}}", open);
    if (close == std::string_view::npos) break;
    out << rest.substr(0, open);
    const std::string_view name = rest.substr(open + 2, close - open - 2);
    if (name == "style") {
      out << kViewerStyle;
    } else if (name == "script") {
      out << kViewerScript;
    } else if (name == "data") {
      writeViewerData(out, nodes, title, overlay);
    }
    rest = rest.substr(close + 2);
  }
  out << rest;
}

}  // namespace

bool writeGraphHtml(const std::vector<Node>& nodes, const GraphPageTitle& title,
                    const SvgOverlay* overlay, const TextSink& sink) {
  SvgText out(sink);
  fillPage(out, nodes, title, overlay);
  return out.flush();
}
