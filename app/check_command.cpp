// The check and info commands: one line of JSON each on standard output, for
// scripts. The lines bypass the log and are built whole, never cut, with the
// texts escaped and made valid UTF-8 so that they stay valid JSON whatever a
// name or an author holds.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/load_graph.h"
#include "core/json_escape.h"

namespace {

void writeLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

const char* jsonBool(bool value) { return value ? "true" : "false"; }

std::string jsonText(const std::string& text) { return escapeJsonText(text); }

}  // namespace

int checkGraph(const std::string& file) {
  Graph graph;
  const bool valid = loadAndCheckGraph(graph, false, file.c_str(), ".");
  writeLine("{\"file\":\"" + jsonText(file) + "\",\"valid\":" + jsonBool(valid) + "}");
  return valid ? kExitSuccess : kExitFailure;
}

int infoGraph(const std::string& file) {
  Graph graph;
  const bool valid = loadAndCheckGraph(graph, false, file.c_str(), ".");
  const std::string shownAuthor = valid ? graph.author : "none";
  const int32_t length = valid ? graph.header.length : 0;
  const int32_t version = valid ? graph.header.version : 0;
  writeLine("{\"file\":\"" + jsonText(file) + "\",\"valid\":" + jsonBool(valid) +
            ",\"author\":\"" + jsonText(shownAuthor) +
            "\",\"length\":" + std::to_string(length) +
            ",\"version\":" + std::to_string(version) + "}");
  return valid ? kExitSuccess : kExitFailure;
}
