// The "-D" and "-U" commands: fetching a graph from the public graph
// database and posting a validated graph to it. Their texts go to standard
// output directly and are never logged.
#include <cstdio>
#include <string>

#include "app/host_option.h"
#include "app/load_graph.h"
#include "app/nodix.h"
#include "app/overwrite_question.h"
#include "core/local_path.h"
#include "core/strings.h"
#include "net/http_client.h"

namespace {

constexpr const char* kUserAgent = "Orvo/4.2";

// Progress and success texts; quiet runs show only what went wrong.
bool chatty(const Nodix& nodix) { return nodix.console != ConsoleMode::Quiet; }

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

void printUploadFailure(int32_t status) {
  std::string reason = status == 403   ? "AlreadyExists"
                       : status == 404 ? "AccessDenied"
                                       : std::to_string(status);
  std::printf("Something went wrong with uploading. (%s)\n", reason.c_str());
  std::printf("\n\n");
  if (status == 403) {
    std::printf("You should create issue-request manually for this graph\n");
    std::printf("as it's already exists in database, can't overwrite. Sorry...\n");
  } else {
    std::printf("There is an internal error, or something is totally wrong with\n");
    std::printf("your files, and they are not passed sanity checks. Sorry...\n");
  }
}

}  // namespace

int Nodix::downloadGraph(const std::string& name) {
  HttpClient& client = HttpClient::instance();
  client.initialize();
  if (chatty(*this)) {
    std::printf("--> Starting GRAPH Download\n\n");
  }
  std::string localPath = "./" + name;
  std::string url = downloadServer(values) + "/graph/" + name;
  client.setUserAgent(kUserAgent);

  // The old file is kept until a complete new one replaces it.
  bool replace = false;
  if (opensForReading(localPath)) {
    if (!flag("force") && !userAgreesToOverwrite(name, stdout)) {
      return kExitFailure;
    }
    replace = true;
  }
  if (client.downloadFile(url, localPath, replace)) {
    if (chatty(*this)) {
      std::printf("File '%s' successfully downloaded.\n", name.c_str());
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  std::printf("Can't download '%s' from '%s' to '%s'... (%d).\n", name.c_str(), url.c_str(),
              localPath.c_str(), static_cast<int>(client.statusCode));
  std::printf("\n--> Ending GRAPH Download\n");
  std::fflush(stdout);
  return kExitFailure;
}

int Nodix::uploadGraph(const std::string& file) {
  HttpClient& client = HttpClient::instance();
  client.initialize();
  client.setUserAgent(kUserAgent);
  if (chatty(*this)) {
    std::printf("--> Starting GRAPH Upload\n\n");
  }
  if (!loadAndCheckGraph(*this, true, file.c_str(), ".")) {
    std::printf("%s: Unable to upload graph file that contains errors.\n", file.c_str());
    std::fflush(stdout);
    return kExitFailure;
  }
  // The very path the validation loaded, so that exactly that file is sent.
  std::string validatedPath = "./" + file;
  if (client.uploadFile(uploadServer(values) + "/upload", validatedPath, uploadName(file))) {
    if (chatty(*this)) {
      std::printf("Graph file was successfully validated and uploaded to the Orvo Graph DB.\n");
      std::printf("It will be available for download for all Orvo users in a few minutes.\n");
      std::printf("\n");
    }
    std::fflush(stdout);
    return kExitSuccess;
  }
  printUploadFailure(client.statusCode);
  std::fflush(stdout);
  return kExitFailure;
}
