// The "-D" and "-U" commands: fetching a graph from the public graph
// database and posting a validated graph to it. Their texts go to standard
// output directly and are never logged; under --json each name gets one
// JSON line instead, and nothing else reaches standard output.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/commands.h"
#include "app/host_option.h"
#include "app/json_line.h"
#include "app/load_graph.h"
#include "app/overwrite_question.h"
#include "app/transfer_reason.h"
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

// Progress and success texts; quiet runs show only what went wrong, and
// --json runs show their JSON lines alone.
bool chatty(const RunOptions& options) { return options.console == ConsoleMode::Texts; }

bool jsonRun(const RunOptions& options) { return options.console == ConsoleMode::Json; }

// Where a failure line (or the overwrite question) goes: standard output
// only in a run that prints texts there anyway.
std::FILE* failureOut(const RunOptions& options) { return chatty(options) ? stdout : stderr; }

// The line that closes a failed download's block of texts; quiet runs have
// no block to close.
void endFailedDownload(const RunOptions& options) {
  if (chatty(options)) {
    std::printf("\n--> Ending GRAPH Download\n");
  }
  std::fflush(stdout);
}

// The --json line of one name: what became of it, the code of the request
// when one was sent, and why it failed ("" when it did not).
void printJsonOutcome(const std::string& input, const char* outcome,
                      std::optional<int32_t> status, const std::string& reason) {
  JsonLine line;
  line.text("input", input).text("outcome", outcome);
  if (status) {
    line.number("status", *status);
  }
  line.text("reason", reason);
  const std::string text = line.str();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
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

void printUploadFailure(const RunOptions& options, const std::string& file, int32_t status) {
  if (jsonRun(options)) {
    printJsonOutcome(file, "upload_failed", status,
                     status == 403   ? "the database already holds this graph (AlreadyExists)"
                     : status == 404 ? "the database refused the graph (AccessDenied)"
                                     : transferReason(Transfer::Upload, status,
                                                      options.transferSeconds));
    return;
  }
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
    std::printf("%s Sorry...\n",
                transferSentence(Transfer::Upload, status, options.transferSeconds).c_str());
  }
}

int refuseUpload(const RunOptions& options, const std::string& file, const char* reason) {
  if (jsonRun(options)) {
    printJsonOutcome(file, "refused", std::nullopt, std::string("unable to upload ") + reason);
    return kExitFailure;
  }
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
    if (jsonRun(options)) {
      printJsonOutcome(name, "refused", std::nullopt,
                       "a graph name is a file name alone, without any directory");
      return kExitFailure;
    }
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
    if (jsonRun(options)) {
      printJsonOutcome(name, "refused", std::nullopt, "a FIFO or a socket has that name");
      return kExitFailure;
    }
    std::fprintf(failureOut(options), "Can't download '%s': a FIFO or a socket has that name.\n",
                 name.c_str());
    endFailedDownload(options);
    return kExitFailure;
  }

  // The old file is kept until a complete new one replaces it.
  bool replace = false;
  if (opensForReading(localPath)) {
    if (!options.force && !userAgreesToOverwrite(name, failureOut(options))) {
      if (jsonRun(options)) {
        printJsonOutcome(name, "declined", std::nullopt, "the existing file was kept");
      }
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
    if (jsonRun(options)) {
      printJsonOutcome(name, "downloaded", client.statusCode, "");
    }
    if (chatty(options)) {
      std::printf("File '%s' successfully downloaded.\n", name.c_str());
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  if (jsonRun(options)) {
    printJsonOutcome(name, "download_failed", client.statusCode,
                     transferReason(Transfer::Download, client.statusCode,
                                    options.transferSeconds));
    return kExitFailure;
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
    if (jsonRun(options)) {
      printJsonOutcome(file, "invalid", std::nullopt,
                       "the graph does not load or its node network is not consistent");
      return kExitFailure;
    }
    std::fprintf(failureOut(options), "%s: Unable to upload graph file that contains errors.\n",
                 file.c_str());
    std::fflush(stdout);
    return kExitFailure;
  }
  // The very path the validation loaded, so that exactly that file is sent.
  std::string validatedPath = joinPath(".", file);
  if (client.uploadFile(uploadServer(options.uploadHost) + "/upload", validatedPath, remoteName)) {
    if (jsonRun(options)) {
      printJsonOutcome(file, "uploaded", client.statusCode, "");
    }
    if (chatty(options)) {
      std::printf("Graph file was successfully validated and uploaded to the Orvo Graph DB.\n");
      std::printf("It will be available for download for all Orvo users in a few minutes.\n");
      std::printf("\n");
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  printUploadFailure(options, file, client.statusCode);
  std::fflush(stdout);
  return kExitFailure;
}
