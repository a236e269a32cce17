// The "-D" and "-U" commands: fetching a graph from the public graph
// database and posting a validated graph to it. Their texts go to standard
// output directly and are never logged.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/commands.h"
#include "app/host_option.h"
#include "app/load_graph.h"
#include "app/overwrite_question.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/strings.h"
#include "graph/graph.h"
#include "graph/graph_file.h"
#include "graph/graph_header.h"
#include "graph/node.h"
#include "graph/ulz.h"
#include "net/http_client.h"
#include "net/multipart.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent = "Orvo/4.2";

// Progress and success texts; quiet runs show only what went wrong.
bool chatty(const RunOptions& options) { return options.console != ConsoleMode::Quiet; }

// Where a failure line goes: a quiet run keeps standard output empty.
std::FILE* failureOut(const RunOptions& options) { return chatty(options) ? stdout : stderr; }

// The line that closes a failed download's block of texts; quiet runs have
// no block to close.
void endFailedDownload(const RunOptions& options) {
  if (chatty(options)) {
    std::printf("\n--> Ending GRAPH Download\n");
  }
  std::fflush(stdout);
}

// No graph file can be longer: both headers and the payload of the most
// nodes at the compressor's worst case. Anything bigger is not a graph.
uint64_t largestGraphFile() {
  return sizeof(GraphHeader) + static_cast<uint64_t>(ulzCompressBound(kMaxNodes * kNodeSize)) +
         sizeof(ExtenHeader);
}

// A download lands in the current directory and nowhere else, so the name
// may hold no directory part of any platform.
bool namesFileHere(const std::string& name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  if (name.find_first_of("/\\") != std::string::npos) {
    return false;
  }
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return !drive;
}

// The database files every graph under a name ending in ".graph": an
// ending ".graph" in any case gives way to it, any other text keeps its
// whole name in front of it, so that the name still tells the file.
std::string uploadName(const std::string& file) {
  if (file.size() > 6) {
    std::string ending = file.substr(file.size() - 6);
    toLowerInPlace(ending);
    if (ending == ".graph") {
      return file.substr(0, file.size() - 6) + ".graph";
    }
  }
  return file + ".graph";
}

// What a failed upload that was not the database's verdict on the file
// really was; the sanity-check lines belong to 404 alone.
std::string uploadTrouble(int32_t status, int seconds) {
  static const struct {
    int32_t status;
    const char* text;
  } kTroubles[] = {
      {kStatusUnreadable, "The server's answer has no status code that can be read."},
      {kStatusSendFailed, "Sending the file to the server failed."},
      {kStatusConnectFailed, "The server could not be reached."},
      {kStatusLocalFileFailed, "The file could not be read."},
      {kStatusUploadFileMissing, "The file could not be read."},
      {kStatusIncomplete, "The server's answer stopped short."},
      {kStatusHeaderTooLong, "The header of the server's answer did not end."},
      {kStatusClosedUnanswered, "The server closed the connection without answering."},
  };
  if (status > 0) {
    return "The server answered " + std::to_string(status) + ".";
  }
  if (status == kStatusDeadlinePassed) {
    return "The server did not finish within " + std::to_string(seconds) + " seconds.";
  }
  for (const auto& trouble : kTroubles) {
    if (trouble.status == status) {
      return trouble.text;
    }
  }
  return "The upload failed.";
}

void printUploadFailure(const RunOptions& options, int32_t status) {
  std::string reason = status == 403   ? "AlreadyExists"
                       : status == 404 ? "AccessDenied"
                                       : std::to_string(status);
  std::fprintf(failureOut(options), "Something went wrong with uploading. (%s)\n", reason.c_str());
  if (!chatty(options)) {
    return;
  }
  std::printf("\n\n");
  if (status == 403) {
    std::printf("You should create issue-request manually for this graph\n");
    std::printf("as it's already exists in database, can't overwrite. Sorry...\n");
  } else if (status == 404) {
    std::printf("There is an internal error, or something is totally wrong with\n");
    std::printf("your files, and they are not passed sanity checks. Sorry...\n");
  } else {
    std::printf("%s Sorry...\n", uploadTrouble(status, options.transferSeconds).c_str());
  }
}

int refuseUpload(const RunOptions& options, const std::string& file, const char* reason) {
  std::fprintf(failureOut(options), "%s: Unable to upload %s.\n", file.c_str(), reason);
  std::fflush(stdout);
  return kExitFailure;
}

}  // namespace

int downloadGraph(const RunOptions& options, const std::string& name) {
  HttpClient& client = HttpClient::instance();
  client.initialize();
  if (chatty(options)) {
    std::printf("--> Starting GRAPH Download\n\n");
  }
  if (!namesFileHere(name)) {
    std::fprintf(failureOut(options),
                 "Can't download '%s': a graph name is a file name alone, without any directory.\n",
                 name.c_str());
    endFailedDownload(options);
    return kExitFailure;
  }
  std::string localPath = "./" + name;
  std::string url = downloadServer(options.downloadHost) + "/graph/" + name;
  client.setUserAgent(kUserAgent);
  client.setTransferLimit(std::chrono::seconds(options.transferSeconds));
  // Neither asked about nor written: it could keep the download waiting.
  if (isFifoOrSocket(localPath)) {
    std::fprintf(failureOut(options), "Can't download '%s': a FIFO or a socket has that name.\n",
                 name.c_str());
    endFailedDownload(options);
    return kExitFailure;
  }

  // The old file is kept until a complete new one replaces it.
  bool replace = false;
  if (opensForReading(localPath)) {
    if (!options.force && !userAgreesToOverwrite(name, failureOut(options))) {
      return kExitFailure;
    }
    replace = true;
  }
  // Only what loads as a graph may take the name: an error page, a
  // compressed copy or a truncated file would look like success otherwise.
  BodyCheck check;
  check.maxBytes = largestGraphFile();
  check.accepts = [](const std::string& path) {
    const fs::path file = nativePath(path);
    const std::string directory = file.has_parent_path() ? utf8Path(file.parent_path()) : ".";
    Graph probe;
    return loadGraphFile(probe, directory.c_str(), utf8Path(file.filename()).c_str(), "Graph",
                         Logger::instance())
        .ok();
  };
  if (client.downloadFile(url, localPath, replace, check)) {
    if (chatty(options)) {
      std::printf("File '%s' successfully downloaded.\n", name.c_str());
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  std::fprintf(failureOut(options), "Can't download '%s' from '%s' to '%s'... (%d).\n",
               name.c_str(), url.c_str(), localPath.c_str(), static_cast<int>(client.statusCode));
  endFailedDownload(options);
  return kExitFailure;
}

int uploadGraph(const RunOptions& options, const std::string& file) {
  HttpClient& client = HttpClient::instance();
  client.initialize();
  client.setUserAgent(kUserAgent);
  client.setTransferLimit(std::chrono::seconds(options.transferSeconds));
  if (chatty(options)) {
    std::printf("--> Starting GRAPH Upload\n\n");
  }
  // The form carries the name in double quotes on a header line of its own.
  const std::string remoteName = uploadName(file);
  if (!isSendableFileName(uploadBaseName(remoteName))) {
    return refuseUpload(options, file,
                        "a file whose name holds a double quote or a control character");
  }
  if (isFifoOrSocket(file)) {
    return refuseUpload(options, file, "a FIFO or a socket");
  }
  std::error_code error;
  const uintmax_t size = fs::file_size(nativePath(file), error);
  if (!error && size > largestGraphFile()) {
    return refuseUpload(options, file, "a file larger than any graph file");
  }
  Graph graph;
  if (!loadAndCheckGraph(graph, true, file.c_str(), ".")) {
    std::fprintf(failureOut(options), "%s: Unable to upload graph file that contains errors.\n",
                 file.c_str());
    std::fflush(stdout);
    return kExitFailure;
  }
  // The very path the validation loaded, so that exactly that file is sent.
  std::string validatedPath = joinPath(".", file);
  if (client.uploadFile(uploadServer(options.uploadHost) + "/upload", validatedPath, remoteName)) {
    if (chatty(options)) {
      std::printf("Graph file was successfully validated and uploaded to the Orvo Graph DB.\n");
      std::printf("It will be available for download for all Orvo users in a few minutes.\n");
      std::printf("\n");
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  printUploadFailure(options, client.statusCode);
  std::fflush(stdout);
  return kExitFailure;
}
