/*
 * Builds the SVG picture of a graph in one front-to-back pass. GraphPicture's constructor works
 * out floors, cut-off nodes, the grouping of floors into panels, and the view that maps positions
 * to picture coordinates. write() then emits the head, title block, legend and one group per
 * panel. Each panel holds a group per floor, and the node, link and mark writers each get an
 * SvgLayer of that panel's node floors and the floor being drawn. The writeGraphSvg overloads wrap
 * a sink or a FILE* and report, through SvgText::flush, whether every piece was taken.
 */
#include "draw/graph_svg.h"

#include <algorithm>
#include <string_view>

#include "draw/floors.h"
#include "draw/node_reach.h"
#include "draw/svg_layer.h"
#include "draw/svg_legend.h"
#include "draw/svg_links.h"
#include "draw/svg_marks.h"
#include "draw/svg_nodes.h"
#include "draw/svg_panels.h"
#include "draw/svg_style.h"
#include "draw/svg_view.h"

namespace {

// The arrowhead of a one-way link; its tip is the end of the line.
constexpr std::string_view kArrowhead =
    "<defs><marker id=\"h\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" "
    "markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto\">"
    "<path d=\"M0 0L10 5L0 10z\"/></marker></defs>\n";

// Space around each map: each panel takes the map width plus twice this.
constexpr double kMargin = 20.0;
// Top of the title block; the legend and the panels stack below it.
constexpr double kTitleTop = 8.0;
// The title block and the legend need this much width whatever the map.
constexpr double kMinWidth = 800.0;
// A panel's label sits this far above its map.
constexpr double kPanelLabelHeight = 24.0;
// Side-by-side panels share the width of one, down to this much each.
constexpr double kMinPanelSide = 800.0;

// Lives for one write and keeps references to nodes, overlay, caption and output, which must
// outlive it.
class GraphPicture {
 public:
  // Order matters: panels_ needs split_'s floors, and layOut needs panels_ to size the view, so
  // write() only reads what was computed here.
  GraphPicture(const std::vector<Node>& nodes, const SvgOverlay* overlay,
               const SvgCaption& caption, SvgText& out)
      : nodes_(nodes),
        overlay_(overlay),
        caption_(caption),
        out_(out),
        cutOff_(cutOffNodes(nodes)),
        split_(findFloors(nodes)) {
    // An empty graph still has a panel, for the deleted nodes of an overlay.
    if (split_.floors.empty()) split_.floors.push_back({0.0f, 0.0f});
    panels_ = panelsOfFloors(nodes_, split_);
    layOut();
  }

  void write() {
    writeHead();
    writeSvgTitleBlock(out_, caption_, nodes_.size(), split_.floors.size(), view_, kMargin,
                       kTitleTop);
    writeSvgLegend(out_, view_, kMargin, legendTop(), overlay_ != nullptr);
    for (size_t panel = 0; panel < panels_.size(); ++panel) writePanel(panel);
    out_ << "</svg>\n";
  }

 private:
  // The view grows to take each drawable node with its radius and each drawable deleted node as a
  // point. It is then fitted to the larger of kMinPanelSide and kLongSide shared among the panels.
  // Nodes that are not drawable keep a default-constructed shape.
  void layOut() {
    for (const Node& node : nodes_) {
      if (SvgView::drawable(node.origin)) view_.include(node.origin, node.radius);
    }
    if (overlay_ != nullptr) {
      for (const DeletedNode& deleted : overlay_->deletedNodes) {
        if (SvgView::drawable(deleted.origin)) view_.include(deleted.origin, 0.0f);
      }
    }
    view_.fit(std::max(kMinPanelSide, SvgView::kLongSide / static_cast<double>(panels_.size())));
    shapes_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (!SvgView::drawable(node.origin)) continue;
      shapes_[i] = {true, view_.at(node.origin), view_.radius(node.radius)};
    }
  }

  double legendTop() const { return kTitleTop + SvgTitleBlockSize::kHeight; }

  // The legend's row count depends on whether an overlay is drawn, so panels start lower with one.
  double panelTop() const {
    const int rows = SvgLegendSize::rows(overlay_ != nullptr);
    return legendTop() + SvgLegendSize::kRowHeight * rows;
  }

  // Label room is added only with several panels, matching writePanel, which writes labels only
  // then.
  double mapTop() const {
    return panelTop() + (panels_.size() > 1 ? kPanelLabelHeight : 0.0) + kMargin;
  }

  double panelStride() const { return view_.mapWidth() + 2 * kMargin; }

  // Example: two panels with a 600-wide map give 2 × (600 + 40) = 1280; one such panel gives 640,
  // raised to kMinWidth 800.
  int64_t pageWidth() const {
    return static_cast<int64_t>(
        std::max(kMinWidth, panelStride() * static_cast<double>(panels_.size())));
  }

  // The cast truncates, dropping any fraction of a unit.
  int64_t pageHeight() const {
    return static_cast<int64_t>(mapTop() + view_.mapHeight() + kMargin);
  }

  void writeHead() {
    // No width or height: the picture takes the size of its window.
    out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << pageWidth() << ' '
         << pageHeight() << "\">\n<title>";
    if (!caption_.fileName.empty()) {
      out_.escaped(caption_.fileName);
      out_ << ": ";
    }
    out_ << "navigation graph of " << static_cast<int64_t>(nodes_.size()) << " nodes</title>\n"
         << kSvgStyle << kArrowhead << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  }

  void writePanel(size_t panel) {
    const std::vector<int>& floors = panels_[panel];
    // Panel ids count from 1; panel k is shifted right by k strides plus the margin, so the second
    // starts at stride + 20.
    out_ << "<g id=\"panel" << static_cast<int64_t>(panel + 1) << "\" transform=\"translate(";
    out_.tenths(static_cast<double>(panel) * panelStride() + kMargin);
    out_ << ' ';
    out_.tenths(mapTop());
    out_ << ")\">\n";
    if (panels_.size() > 1) writePanelLabel(floors);
    // Keeps a node's floor when that floor belongs to this panel and -1 otherwise; each floor's
    // layer gets this vector with its own floor number.
    std::vector<int> floorOnPanel(nodes_.size(), -1);
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const int floor = split_.floorOfNode[i];
      if (std::find(floors.begin(), floors.end(), floor) != floors.end()) floorOnPanel[i] = floor;
    }
    for (int floor : floors) writeFloor(SvgLayer{floorOnPanel, floor});
    out_ << "</g>\n";
  }

  void writePanelLabel(const std::vector<int>& floors) {
    out_ << "<text x=\"0\" y=\"";
    // This is -20 - 12 + 4 = -28 from the map's top, i.e. 16 units below panelTop, inside the 24
    // that mapTop reserves for the label.
    out_.tenths(-kMargin - kPanelLabelHeight / 2 + 4);
    out_ << "\">";
    for (size_t k = 0; k < floors.size(); ++k) {
      const Floor& floor = split_.floors[static_cast<size_t>(floors[k])];
      if (k != 0) out_ << "; ";
      // Floors are numbered from 1 in the text, as in the floor group ids.
      out_ << "floor " << static_cast<int64_t>(floors[k] + 1) << ", heights ";
      out_.units(floor.low);
      out_ << " to ";
      out_.units(floor.high);
    }
    out_ << "</text>\n";
  }

  // Discs first and lines over them, so that the links inside a crowded
  // room stay in sight; the marks of camp spots and of changes on top.
  void writeFloor(const SvgLayer& layer) {
    out_ << "<g id=\"floor" << static_cast<int64_t>(layer.floor + 1) << "\">\n";
    writeSvgNodes(out_, SvgNodeLook{nodes_, shapes_, cutOff_, view_}, layer);
    writeSvgLinks(out_, nodes_, shapes_, layer);
    if (overlay_ != nullptr) writeRemovedLinks(out_, overlay_->removedLinks, shapes_, layer);
    writeCampMarks(out_, nodes_, shapes_, layer);
    if (overlay_ != nullptr) {
      writeRepairedLinks(out_, overlay_->repairedLinks, shapes_, layer);
      writeDeletedNodes(out_, deletedOnFloor(layer.floor), view_);
    }
    out_ << "</g>\n";
  }

  // A deleted node is placed on a floor by the height of its origin alone; the pointers stay valid
  // only while the overlay lives.
  std::vector<const DeletedNode*> deletedOnFloor(int floor) const {
    std::vector<const DeletedNode*> found;
    for (const DeletedNode& deleted : overlay_->deletedNodes) {
      if (floorOfHeight(split_, deleted.origin.z) == floor) found.push_back(&deleted);
    }
    return found;
  }

  const std::vector<Node>& nodes_;
  const SvgOverlay* overlay_;
  const SvgCaption& caption_;
  SvgText& out_;
  const std::vector<bool> cutOff_;
  FloorSplit split_;
  std::vector<std::vector<int>> panels_;
  SvgView view_;
  std::vector<SvgNodeShape> shapes_;
};

}  // namespace

// The result is flush's, which tells whether the sink took every piece.
bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const SvgCaption& caption, const TextSink& sink) {
  SvgText out(sink);
  GraphPicture(nodes, overlay, caption, out).write();
  return out.flush();
}

bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const TextSink& sink) {
  return writeGraphSvg(nodes, overlay, SvgCaption{}, sink);
}

bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const SvgCaption& caption, std::FILE* file) {
  // A write counts only when fwrite took every byte; a short write fails.
  return writeGraphSvg(nodes, overlay, caption, [file](const char* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size;
  });
}

bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay, std::FILE* file) {
  return writeGraphSvg(nodes, overlay, SvgCaption{}, file);
}
