#include "draw/graph_svg_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/graph_generator.h"

namespace {

#ifdef __linux__
// /dev/full takes the open and refuses every byte; the reason has to come
// from the step that failed, whether that is a write or the close.
TEST(SaveGraphSvg, AFailedWriteCarriesTheSystemReason) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  DiagnosticList log;
  const Status saved = saveGraphSvg("/dev", "full", nodes, nullptr, SvgCaption{}, log);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.what(), "Unable to write picture full");
  EXPECT_EQ(saved.systemError(), ENOSPC);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"Unable to write picture full (" +
                                                      saved.systemText() + ")."}));
}

TEST(SaveGraphSvg, AnUnopenablePictureSaysWhy) {
  DiagnosticList log;
  const Status saved = saveGraphSvg("/nonexistent-nodix-dir", "a.svg", {}, nullptr, SvgCaption{}, log);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.what(), "Unable to open picture a.svg for writing");
  EXPECT_EQ(saved.systemError(), ENOENT);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"Unable to open picture a.svg for writing (" +
                                                      saved.systemText() + ")."}));
}
#endif

}  // namespace
