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


// The reason of a file that is not valid, as the last member of its line.
std::string reasonMember(const Status& loaded) {
  return loaded.ok() ? std::string() : ",\"reason\":\"" + jsonText(loaded.describeInEnglish()) + "\"";
}

}  // namespace

int checkGraph(const std::string& file) {
  Graph graph;
  const Status loaded = loadGraphWithReason(graph, file.c_str(), ".");
  writeLine("{\"file\":\"" + jsonText(file) + "\",\"valid\":" + jsonBool(loaded.ok()) +
            reasonMember(loaded) + "}");
  return loaded.ok() ? kExitSuccess : kExitFailure;
}

int infoGraph(const std::string& file) {
  Graph graph;
  const Status loaded = loadGraphWithReason(graph, file.c_str(), ".");
  const bool valid = loaded.ok();
  const std::string shownAuthor = valid ? graph.author : "none";
  const int32_t length = valid ? graph.header.length : 0;
  const int32_t version = valid ? graph.header.version : 0;
  writeLine("{\"file\":\"" + jsonText(file) + "\",\"valid\":" + jsonBool(valid) +
            ",\"author\":\"" + jsonText(shownAuthor) +
            "\",\"length\":" + std::to_string(length) +
            ",\"version\":" + std::to_string(version) + reasonMember(loaded) + "}");
  return valid ? kExitSuccess : kExitFailure;
}
