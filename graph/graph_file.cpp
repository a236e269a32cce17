#include "graph/graph_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/byte_buffer.h"
#include "core/format_pool.h"
#include "core/input_file.h"
#include "core/local_path.h"
#include "core/platform.h"
#include "core/replacing_file.h"
#include "graph/graph_json.h"
#include "graph/ulz.h"

namespace {

// Graph files of the same family use versions 1 to 3.
constexpr int32_t kHighestVersion = 3;
// Room beyond the last node, kept for decompressors that copy in blocks. ULZ
// overruns by 16 bytes at most; 17 nodes is what loaders of this format have
// always reserved, and the reserved size shows in the load diagnostic.
constexpr int32_t kSpareNodes = 17;
// Reading a payload grows its buffer from here, so that a damaged header that
// claims gigabytes costs no more memory than the file really holds.
constexpr size_t kFirstReadChunk = 64 * 1024;

// "directory/fileName" (fileName alone when absolute), or an empty text when
// the path is longer than any message may be: such a path would be shown cut
// and so name another file.
std::string joinedPath(const char* directory, const char* fileName) {
  std::string path = joinPath(directory, fileName);
  return fitsFormatPool(path.c_str()) ? path : std::string();
}

// The system's reason for a failed open, create, write or replace, as a
// diagnostic of its own after the one that says what failed; the caller gets
// `what` with the error.
Status reportSystemReason(DiagnosticSink& log, std::string what, const std::string& path,
                          int error) {
  log.message(kLevelError, "%s: %s.", path.c_str(), platform::describeError(error).c_str());
  return fileFailure(std::move(what), path, error);
}

bool acceptedMagic(int32_t magic) { return magic == kGraphMagic || magic == kGraphMagicAlt; }

// Reads `size` bytes into `buffer`; false when the file holds fewer.
bool readPayload(InputFile& file, int32_t size, ByteBuffer& buffer) {
  if (size < 0) {
    return false;
  }
  const size_t wanted = static_cast<size_t>(size);
  size_t have = 0;
  while (have < wanted) {
    size_t chunk = std::min(wanted - have, std::max(have, kFirstReadChunk));
    buffer.resize(have + chunk);
    size_t got = file.readSome(buffer.data() + have, chunk);
    have += got;
    if (got < chunk) {
      return false;
    }
  }
  buffer.resize(wanted);
  return true;
}

float reservedMegabytes(int32_t length) {
  float bytes = static_cast<float>((length + kSpareNodes) * kNodeSize);
  return bytes * 0.0009765625f * 0.0009765625f;
}

// The author leads the extension header; it ends at its first zero byte.
std::string readAuthor(InputFile& file) {
  char buffer[kExtenAuthorBytes] = {};
  // A short extension header gives what it holds.
  const size_t got = file.readSome(buffer, sizeof(buffer));
  return std::string(buffer, strnlen(buffer, got));
}

Status loadOpened(Graph& graph, InputFile& file, const char* fileName, const char* displayName,
                  DiagnosticSink& log) {
  GraphHeader& header = graph.header;
  header = GraphHeader{};
  if (!file.readWhole(&header, sizeof(header)) || !acceptedMagic(header.magic)) {
    return reportFailure(log, "Unable to read magic of %s (filename: '%s').", displayName,
                         fileName);
  }
  if (header.length < 1 || header.length > kMaxNodes) {
    return reportFailure(log,
                         // Odd English kept on purpose: logs have always read so.
                         "Damaged %s (filename: '%s'). Paths length is overflowed (got: '%d').",
                         displayName, fileName, header.length);
  }
  if (header.version == 0 || header.version > kHighestVersion) {
    return reportFailure(
        log, "Damaged %s (filename: '%s'). Version number differs (got: '%d', need: '%d').",
        displayName, fileName, header.version, kGraphVersion);
  }
  if ((header.options & GraphOption::Compressed) == 0) {
    return reportFailure(log, "Incorrect storage format for %s (filename: '%s').", displayName,
                         fileName);
  }

  // Start from all-zero nodes: whatever the payload does not reach must not
  // keep nodes of the graph loaded before.
  graph.nodes.clear();
  sizeNodeArray(graph.nodes, header.length);

  ByteBuffer payload;
  if (!readPayload(file, header.compressed, payload)) {
    return reportFailure(log, "Unable to read ULZ data for %s (filename: '%s').", displayName,
                         fileName);
  }
  // The output limit comes from the file; it may never reach past the nodes.
  const int32_t nodeBytes = header.length * kNodeSize;
  uint8_t* const nodeData = reinterpret_cast<uint8_t*>(graph.nodes.data());
  const int32_t produced = header.uncompressed > nodeBytes
                               ? -1
                               : ulzDecompress(payload.data(), header.compressed, nodeData,
                                               header.uncompressed);
  if (produced < 0) {
    return reportFailure(log, "Unable to decompress ULZ data for %s (filename: '%s').",
                         displayName, fileName);
  }
  // The decoder's block copies may spill past the bytes it produced; the nodes
  // a short payload does not reach must still read as all zero.
  std::fill(nodeData + produced, nodeData + nodeBytes, uint8_t{0});

  if ((header.options & GraphOption::Exten) != 0) {
    graph.author = readAuthor(file);
  }
  log.message(kLevelInfo, "Successfully loaded Bots %s data (%d/%.2fMB).", displayName,
              header.length, static_cast<double>(reservedMegabytes(header.length)));
  return Status();
}

// The companion is an extra: its failure is reported and the save goes on.
Status writeCompanion(const char* directory, const char* fileName, const GraphHeader& header,
                      const std::vector<Node>& nodes, const ExtenHeader* exten,
                      DiagnosticSink& log) {
  Status written = writeGraphJson(fileName, directory, header, nodes, exten);
  if (!written.ok()) {
    log.message(kLevelWarning, "%s", companionFailureText(directory, fileName, written).c_str());
  }
  return written;
}

// Writes the header, payload, JSON companion and extension header; false
// after the first failed write.
bool writeGraph(Graph& graph, std::FILE* file, const char* directory, const char* fileName,
                int32_t options, const ExtenHeader* exten, JsonCompanion json,
                const ByteBuffer& payload, int32_t compressed, Status& companion,
                DiagnosticSink& log) {
  const int32_t count = static_cast<int32_t>(graph.nodes.size());
  GraphHeader header;
  header.magic = kGraphMagic;
  header.version = kGraphVersion;
  header.options = options;
  header.length = count;
  header.compressed = compressed;
  header.uncompressed = count * kNodeSize;

  if (std::fwrite(&header, sizeof(header), 1, file) != 1 ||
      std::fwrite(payload.data(), static_cast<size_t>(compressed), 1, file) != 1) {
    return false;
  }
  if (json == JsonCompanion::Write) {
    companion = writeCompanion(directory, fileName, header, graph.nodes, exten, log);
  }
  if ((options & GraphOption::Exten) != 0 && exten != nullptr &&
      std::fwrite(exten, sizeof(*exten), 1, file) != 1) {
    return false;
  }
  return true;
}

}  // namespace

void sizeNodeArray(std::vector<Node>& nodes, int32_t length) {
  const size_t count = static_cast<size_t>(std::max(length, 0));
  const size_t capacity = count + kSpareNodes;
  if (nodes.capacity() != capacity) {
    // reserve() on a fresh vector allocates exactly what it is asked for.
    std::vector<Node> resized;
    resized.reserve(capacity);
    resized.assign(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(nodes.size(), count)));
    nodes.swap(resized);
  }
  nodes.resize(count);
}

ExtenHeader extensionWithAuthor(const std::string& author) {
  ExtenHeader exten;
  std::memcpy(exten.author, author.data(), std::min(author.size(), sizeof(exten.author)));
  return exten;
}

Status loadGraphFile(Graph& graph, const char* directory, const char* fileName,
                     const char* displayName, DiagnosticSink& log) {
  graph.author.clear();
  const std::string path = joinedPath(directory, fileName);
  // A path longer than any message may be is refused before the system sees it.
  if (path.empty()) {
    return reportFailure(log, "Unable to open %s file for reading (filename: '%s').", displayName,
                         fileName);
  }
  InputFile file(path);
  if (!file.isOpen()) {
    const int error = errno;
    log.message(kLevelError, "Unable to open %s file for reading (filename: '%s').", displayName,
                fileName);
    return reportSystemReason(log, "unable to open " + path, path, error);
  }
  return loadOpened(graph, file, fileName, displayName, log);
}

Status saveGraphFile(Graph& graph, const char* directory, const char* fileName, int32_t options,
                     const ExtenHeader* exten) {
  DiscardDiagnostics silent;
  return saveGraphFile(graph, directory, fileName, options, exten, JsonCompanion::Skip, silent);
}

std::string companionFailureText(const char* directory, const char* fileName,
                                 const Status& failure) {
  return std::string(fileName) + ": Unable to write the JSON companion " +
         graphJsonPath(directory, fileName) + " (" + failure.systemText() + ").";
}

Status saveGraphFile(Graph& graph, const char* directory, const char* fileName, int32_t options,
                     const ExtenHeader* exten, JsonCompanion json, DiagnosticSink& log,
                     Status* companion) {
  if (graph.nodes.empty()) {
    return reportFailure(log, "Unable to save %s file. Empty data. (filename: '%s')", fileName,
                         fileName);
  }
  for (Node& node : graph.nodes) {
    node.light = 0.0f;
    node.display = 0.0f;
  }

  // A failed save leaves an older file of the same name as it was.
  const std::string path = joinPath(directory, fileName);
  if (!fitsFormatPool(path.c_str())) {
    return reportFailure(log, "Unable to open %s file for writing (filename: '%s')", fileName,
                         fileName);
  }
  ReplacingFile file(path);
  if (!file.open()) {
    const int error = errno;
    log.message(kLevelError, "Unable to open %s file for writing (filename: '%s')", fileName,
                fileName);
    return reportSystemReason(log, "unable to create " + path, path, error);
  }

  int32_t compressed = 0;
  ByteBuffer payload;
  if (graph.nodes.size() <= static_cast<size_t>(INT32_MAX / kNodeSize)) {
    const int32_t inputSize = static_cast<int32_t>(graph.nodes.size()) * kNodeSize;
    payload.resize(static_cast<size_t>(ulzCompressBound(inputSize)));
    compressed = ulzCompress(ulzThreadTables(),
                             reinterpret_cast<const uint8_t*>(graph.nodes.data()), inputSize,
                             payload.data());
  }
  if (compressed <= 0) {
    return reportFailure(log, "Unable to compress %s data (filename: '%s')", fileName, fileName);
  }

  Status companionWritten;
  bool written = writeGraph(graph, file.stream(), directory, fileName, options, exten, json,
                            payload, compressed, companionWritten, log);
  if (companion != nullptr) {
    *companion = companionWritten;
  }
  if (!written || !file.commit()) {
    const int error = errno;
    log.message(kLevelError, "Unable to write %s file (filename: '%s')", fileName, fileName);
    return reportSystemReason(log, "unable to write " + path, path, error);
  }
  log.message(kLevelInfo, "Successfully saved Bots %s data.", fileName);
  return Status();
}
