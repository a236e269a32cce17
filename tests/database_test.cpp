// The download ("-D") and upload ("-U") commands of the real binary against a
// real server on an ephemeral loopback port, named with --download-host and
// --upload-host. One test keeps the build-time hosts on port 80; it needs the
// private network that tests/netns/run.sh sets up, where both hosts name
// 127.0.0.1, and skips anywhere else, so that no test reaches another machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/build_config.h"
#include "graph/graph.h"
#include "graph/graph_file.h"
#include "tests/support/console_texts.h"
#include "tests/support/http_test_server.h"
#include "tests/support/process.h"
#include "tests/support/waypoint_files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kDownloadStart = kBanner + "--> Starting GRAPH Download\n\n";
// As with kDownloadStart, the banner appears once per run; a later name in the same run starts
// with the bare "--> Starting GRAPH …" line, as the several-names tests expect.
const std::string kUploadStart = kBanner + "--> Starting GRAPH Upload\n\n";
// The whole success text of one upload, trailing blank line included; output is compared byte for
// byte, so any changed word or newline fails the tests.
const std::string kUploaded =
    "Graph file was successfully validated and uploaded to the Orvo Graph DB.\n"
    "It will be available for download for all Orvo users in a few minutes.\n"
    "\n";
// Explanatory lines printed after a refused upload whose reason is AlreadyExists, which a 403
// answer produces in RefusedUploadPrintsTheReason.
const std::string kAlreadyExistsLines =
    "You should create issue-request manually for this graph\n"
    "as it's already exists in database, can't overwrite. Sorry...\n";
const std::string kSanityLines =
    "There is an internal error, or something is totally wrong with\n"
    "your files, and they are not passed sanity checks. Sorry...\n";

// True when the hosts file names the host and the name leads to 127.0.0.1
// alone. The file is read first, so that outside the private network no
// name is ever looked up in the DNS.
bool resolvesToLoopbackOnly(const std::string& host) {
  std::ifstream hosts("/etc/hosts");
  std::string line;
  bool listed = false;
  while (std::getline(hosts, line)) {
    // Everything after '#' is a hosts-file comment; the first word of a line is its address and
    // every later word is a name for it.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string address, name;
    words >> address;
    while (words >> name) {
      listed = listed || (address == "127.0.0.1" && name == host);
    }
  }
  if (!listed) {
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  // Port 80 matches what the binary uses with the built-in hosts; a failed lookup counts as not
  // loopback.
  if (getaddrinfo(host.c_str(), "80", &hints, &results) != 0) {
    return false;
  }
  bool loopback = true;
  for (addrinfo* result = results; result != nullptr; result = result->ai_next) {
    auto* address = reinterpret_cast<sockaddr_in*>(result->ai_addr);
    // The && chain checks AF_INET before reading sin_addr, so an entry of another family never has
    // its bytes read as a sockaddr_in.
    loopback = loopback && result->ai_family == AF_INET &&
               address->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
  }
  freeaddrinfo(results);
  return loopback;
}

std::string downloadRequest(const std::string& host, const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\n"
         "Accept: */*\r\n"
         "Accept-Encoding: identity\r\n"
         "Connection: close\r\n"
         "Keep-Alive: 115\r\n"
         "User-Agent: Orvo/4.2\r\n"
         "Host: " + host + "\r\n\r\n";
}

// The full failure text for one name: the URL shows "/graph/" plus the name as given, not its
// encoded form, and status is either the HTTP status or the binary's own negative code.
std::string downloadFailure(const std::string& host, const std::string& name, int status) {
  return "Can't download '" + name + "' from 'http://" + host + "/graph/" + name +
         "' to './" + name + "'... (" + std::to_string(status) + ").\n" +
         "\n--> Ending GRAPH Download\n";
}

// The overwrite question as it appears in captured standard output, newline included.
std::string prompt(const std::string& name) {
  return "File " + name + " exists, overwrite ? (Y/n): \n";
}

// reason is what the binary prints in parentheses, either a name such as AccessDenied or a number
// such as -15, followed by two blank lines and the explanatory lines.
std::string uploadFailure(const std::string& reason, const std::string& lines) {
  return "Something went wrong with uploading. (" + reason + ")\n\n\n" + lines;
}

// The whole upload request, worked out field by field.
std::string uploadRequest(const std::string& host, const std::string& boundaryChars,
                          const std::string& fileName, const std::string& content) {
  // The 24 characters after the prefix change on every run, so callers pass those taken from the
  // recorded request by boundaryCharsOf.
  const std::string boundary = "---zumak_upload_boundary_" + boundaryChars;
  std::string head = "--" + boundary + "\r\n" +
                     "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
                     "\"\r\n" + "Content-Type: application/octet-stream\r\n\r\n";
  // The body ends with CR LF, the closing boundary marked by two trailing dashes, and one more CR
  // LF pair.
  std::string tail = "\r\n--" + boundary + "--\r\n\r\n";
  // Content-Length counts head, file bytes and tail; with the 49-byte boundary the tail is 59
  // bytes and the head 153 plus the name, so "a.graph" with 1000 bytes gives 160 + 1000 + 59 =
  // 1219.
  return "POST /upload HTTP/1.1\r\n"
         "Host: " + host + "\r\n" +
         "User-Agent: Orvo/4.2\r\n"
         "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" +
         "Content-Length: " + std::to_string(head.size() + content.size() + tail.size()) +
         "\r\n\r\n" + head + content + tail;
}

std::string boundaryCharsOf(const std::string& request) {
  std::smatch match;
  std::regex pattern("boundary=---zumak_upload_boundary_([0-9A-Za-z]{24})\r\n");
  // Only the header: the regex engine recurses, a long body would cost stack.
  const std::string header = request.substr(0, request.find("\r\n\r\n") + 2);
  return std::regex_search(header, match, pattern) ? match[1].str() : "????";
}

// Passed to posix_spawn so the Python server gets the test process's environment.
extern "C" char** environ;

// A loopback port nothing listens on right now, chosen by the system.
uint16_t freeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // port stays 0 when socket, bind or getsockname fails; the Python server treats 0 as having no
  // server.
  uint16_t port = 0;
  // Binding to port 0 lets the kernel choose an unused port, which getsockname reports; closing
  // the probe leaves that port for the caller's server to bind.
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

bool acceptsConnections(uint16_t port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool connected =
      connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(probe);
  return connected;
}

// Python's own file server ("python3 -m http.server"), an HTTP/1.0 server
// that nodix did not write, serving a directory on 127.0.0.1.
class PythonFileServer {
 public:
  PythonFileServer(const std::string& python, const std::string& directory)
      : port_(freeLoopbackPort()) {
    const std::string port = std::to_string(port_);
    std::vector<std::string> args = {python, "-m", "http.server", port, "--bind",
                                     "127.0.0.1", "--directory", directory};
    // argv points into the strings of args, so args must stay alive until the spawn; the trailing
    // null ends the list as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its start-up line and its request log would only clutter the test's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A port of 0 skips the spawn, and either failure sets pid_ to 0, which running() and the
    // destructor read as no server.
    if (port_ == 0 || posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(),
                                  environ) != 0) {
      pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Polls up to 200 times at 50 ms, about ten seconds, for the server to accept; it never fails
    // itself, so callers check running() afterwards.
    for (int tries = 0; pid_ != 0 && tries < 200 && !acceptsConnections(port_); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Sends SIGTERM and waits for the child, so neither a server nor an unreaped process outlives
  // the test.
  ~PythonFileServer() {
    if (pid_ != 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Copying is deleted because two copies would both signal and wait for the same pid.
  PythonFileServer(const PythonFileServer&) = delete;
  PythonFileServer& operator=(const PythonFileServer&) = delete;

  // Spawned and accepting right now; a Python that exited after starting reads as not running.
  bool running() const { return pid_ != 0 && acceptsConnections(port_); }
  uint16_t port() const { return port_; }

 private:
  uint16_t port_;
  pid_t pid_ = 0;
};

// Fixture shared by the tests: a fresh temporary working directory per test, the host of the last
// server started, and a real graph built once per test object.
class DatabaseTest : public ::testing::Test {
 protected:
  // A server on a free loopback port for one run of the binary.
  std::unique_ptr<HttpTestServer> startServer(ServerMode mode = ServerMode::Normal,
                                              int status = 200) {
    // Port 0 asks for any free port, which port() reports after binding.
    auto server = std::make_unique<HttpTestServer>(0, mode, 4, 60);
    EXPECT_TRUE(server->listening()) << "no free port";
    server->setStatus(status);
    // Overwritten on each call, so within one test only the latest server is the target of run,
    // withHosts and failure.
    host = "127.0.0.1:" + std::to_string(server->port());
    return server;
  }

  // The arguments with both hosts pointed at the last server started.
  std::vector<std::string> withHosts(std::vector<std::string> args) const {
    // The same host goes to both options, so one server answers download and upload requests
    // alike.
    args.push_back("--download-host=" + host);
    args.push_back("--upload-host=" + host);
    return args;
  }

  ProcessResult run(const std::vector<std::string>& args, const std::string& input = "") {
    // Runs the binary with dir as its working directory and input on standard input; the host
    // options are always appended after the given arguments.
    return runNodix(withHosts(args), dir.str(), input);
  }

  std::string failure(const std::string& name, int status) const {
    // Uses the current host, so it must be called after the server whose address the failing URL
    // names has started.
    return downloadFailure(host, name, status);
  }

  void saveGraph(const std::string& name, const std::vector<Node>& nodes) {
    Graph writer;
    writer.nodes = nodes;
    fs::create_directories((dir / name).parent_path());
    // ASSERT_TRUE returns only from this helper when the save fails; the calling test goes on,
    // already marked failed.
    ASSERT_TRUE(saveGraphFile(writer, dir.str().c_str(), name.c_str(), GraphOption::Compressed,
                              nullptr).ok());
  }

  // Uploads file to a fresh server and expects it sent once, under sentName,
  // with the file's bytes.
  void expectUploadSent(const std::string& file, const std::string& sentName,
                        const std::string& option = "-U") {
    auto server = startServer();
    ProcessResult result = run({option, file});
    server->stop();
    EXPECT_EQ(result.out, kUploadStart + kUploaded);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
    // Exactly one request; a retry or a second post fails here before the request is indexed.
    ASSERT_EQ(server->requests().size(), 1u);
    const std::string request = server->requests()[0];
    // Only the random boundary is taken from the request itself; everything else, Content-Length
    // and the file bytes read back from disk included, must match exactly.
    EXPECT_EQ(request,
              uploadRequest(host, boundaryCharsOf(request), sentName, readFile(dir / file)));
  }

  // Whether a saver's temporary file (".nodix-….part") lies in dir now.
  bool hasTemporaryFile() const {
    std::error_code error;
    // Errors end the scan instead of throwing, since this is polled while the binary is running
    // and may create or rename files; only the top level of dir is searched.
    for (fs::directory_iterator it(dir.path(), error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().extension() == ".part") return true;
    }
    return false;
  }

  // An old map1.graph for a download to replace, or no file of that name.
  void putOldFile(bool existing) {
    // remove_all also clears a directory of that name and does nothing when the name is absent.
    fs::remove_all(dir / "map1.graph");
    if (existing) {
      writeFile(dir / "map1.graph", "old contents");
    }
  }

  // After a failed download: the old file unchanged and nothing else, or
  // no file at all.
  void expectOnlyTheOldFile(bool existing) const {
    // files() lists dir recursively, so any leftover temporary file or new entry makes the set
    // comparison fail.
    if (existing) {
      EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
      EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
    } else {
      EXPECT_EQ(files(), std::set<std::string>{});
    }
  }

  // Every entry below dir, relative and with '/' separators, e.g. {"a", "a/b"} for two nested
  // directories.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      names.insert(fs::relative(entry.path(), dir.path()).generic_string());
    }
    return names;
  }

  // Fresh for each test, since gtest builds a new fixture object per test.
  TempDir dir;
  // Empty until startServer sets it or a test assigns it directly, as the Python test does.
  std::string host;
  // A real graph file, since only what loads as one is saved; with 2048
  // nodes it spans many receive blocks.
  const std::string graph = [] {
    // Built in a scratch directory of its own, so making it leaves nothing in dir, whose contents
    // the tests compare.
    TempDir scratch;
    Graph writer;
    writer.nodes = fixture::ring(2048);
    // EXPECT_TRUE rather than ASSERT_TRUE, since an ASSERT needs a function returning void and
    // this lambda returns the bytes.
    EXPECT_TRUE(saveGraphFile(writer, scratch.str().c_str(), "ring.graph",
                              GraphOption::Compressed, nullptr).ok());
    return readFile(scratch / "ring.graph");
  }();
};

// With no file to replace there is no question, and the one request must be exactly the plain GET
// built by downloadRequest.
TEST_F(DatabaseTest, DownloadFetchesANewFileWithoutAsking) {
  auto server = startServer();
  server->serve("/graph/map1.graph", graph);
  ProcessResult result = run({"-D", "map1.graph"});
  EXPECT_EQ(result.out, kDownloadStart + "File 'map1.graph' successfully downloaded.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
  server->stop();
  EXPECT_EQ(server->requests(),
            std::vector<std::string>{downloadRequest(host, "/graph/map1.graph")});
}

// --download= is the long form of -D; the body arrives in chunks and the saved file must still
// equal the served bytes.
TEST_F(DatabaseTest, DownloadDecodesAChunkedBody) {
  auto server = startServer(ServerMode::Chunked);
  server->serve("/graph/map1.graph", graph);
  ProcessResult result = run({"--download=map1.graph"});
  EXPECT_EQ(result.out, kDownloadStart + "File 'map1.graph' successfully downloaded.\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
}

// An HTTP/1.0 answer is read as an HTTP/1.1 one: its body ends with its
// length or with the close, and must still load as a graph.
TEST_F(DatabaseTest, DownloadTakesAnHttp10Answer) {
  // An empty rawAnswer leaves the Http10 server to answer with its own length; the Raw case sends
  // a status line, a blank line and the graph, then closes.
  const struct {
    const char* what;
    ServerMode mode;
    std::string rawAnswer;
  } cases[] = {
      {"with a length", ServerMode::Http10, ""},
      {"ended by the close", ServerMode::Raw, "HTTP/1.0 200 OK\r\n\r\n" + graph},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "map1.graph");
    auto server = startServer(c.mode);
    server->serve("/graph/map1.graph", graph);
    server->setRawAnswer(c.rawAnswer);
    ProcessResult result = run({"-D", "map1.graph"});
    server->stop();
    EXPECT_EQ(result.out, kDownloadStart + "File 'map1.graph' successfully downloaded.\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  }
  // Cut short before the close: not a graph, and nothing is left behind.
  fs::remove_all(dir / "map1.graph");
  auto server = startServer(ServerMode::Raw);
  // Half the graph then the close; the body itself ends cleanly, and the run prints -12, the same
  // code as the hostile "not a graph" and "cut graph" answers.
  server->setRawAnswer("HTTP/1.0 200 OK\r\n\r\n" + graph.substr(0, graph.size() / 2));
  ProcessResult result = run({"-D", "map1.graph"});
  server->stop();
  EXPECT_EQ(result.out, kDownloadStart + failure("map1.graph", -12));
  EXPECT_EQ(result.exitCode, 254);
  // The empty set shows the half-received body is kept under no name, temporary or final.
  EXPECT_EQ(files(), std::set<std::string>{});
}

TEST_F(DatabaseTest, DownloadFromPythonsHttpServer) {
  const std::string python = findProgram("python3");
  // Without python3 on the path the test is skipped rather than failed.
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir served;
  fs::create_directory(served / "graph");
  writeFile(served / "graph" / "map1.graph", graph);
  PythonFileServer server(python, served.str());
  ASSERT_TRUE(server.running());
  // Set directly because no startServer call runs here, so run and failure aim at the Python
  // server.
  host = "127.0.0.1:" + std::to_string(server.port());
  // One run with two names: the first is fetched, the second gets the Python server's 404, and
  // that single failure makes the whole run exit 254.
  ProcessResult result = run({"-D", "map1.graph", "missing.graph"});
  EXPECT_EQ(result.out, kDownloadStart + "File 'map1.graph' successfully downloaded.\n" +
                            "--> Starting GRAPH Download\n\n" + failure("missing.graph", 404));
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
}

// A server that sends a byte now and then never lets a single receive time
// out; --timeout bounds the whole transfer instead.
TEST_F(DatabaseTest, TricklingServerIsLeftAtTheTimeout) {
  saveGraph("up.graph", fixture::ring(5));
  writeFile(dir / "map1.graph", "old contents");
  // An empty out means the download failure with -15; only the upload case spells out its text.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string answer;
    std::string tail;
    std::string out;
  } cases[] = {
      {"download body", {"-D", "map1.graph", "-f", "--timeout=2"},
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n", ""},
      {"download header", {"-D", "map1.graph", "-f", "--timeout=2"}, "HTTP/1.1 200 OK\r\n",
       "X: 1\r\n", ""},
      {"upload answer", {"-U", "up.graph", "--timeout=2"}, "HTTP/1.1 200 OK\r\n", "X: 1\r\n",
       kUploadStart +
           uploadFailure("-15", "The server did not finish within 2 seconds. Sorry...\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto server = startServer(ServerMode::Raw);
    // answer goes first, then tail repeats with the third argument as the pause between repeats,
    // so the connection never stays idle long enough for one receive to time out.
    server->setRawAnswer(c.answer, c.tail, 500);
    // The 60 limit separates a binary that stops at its own two-second --timeout from one that
    // hangs; timedOut must stay false.
    ProcessResult result =
        runProcess(nodixBinary(), withHosts(c.args), "", dir.str(), 60);
    server->stop();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, c.out.empty() ? kDownloadStart + failure("map1.graph", -15) : c.out);
    EXPECT_EQ(result.exitCode, 254);
    // The old download target and the upload source must both survive untouched, with nothing
    // added beside them.
    EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
    EXPECT_EQ(files(), (std::set<std::string>{"map1.graph", "up.graph"}));
  }
}

TEST_F(DatabaseTest, DownloadEncodesTheNameInTheRequestLineOnly) {
  const std::string name = "my map\r\nX-Evil: 1.graph";
  auto server = startServer();
  // The server only serves the percent-encoded path, with space, CR, LF and colon all encoded, so
  // an unencoded request would get no graph.
  server->serve("/graph/my%20map%0D%0AX-Evil%3A%201.graph", graph);
  ProcessResult result = run({"-D", name});
  EXPECT_EQ(result.out, kDownloadStart + "File '" + name + "' successfully downloaded.\n");
  EXPECT_EQ(result.exitCode, 0);
  // The file on disk keeps the name exactly as given, CR LF included; only the request line is
  // encoded.
  EXPECT_EQ(readFile(dir / name), graph);
  server->stop();
  EXPECT_EQ(server->requests(), std::vector<std::string>{downloadRequest(
                                    host, "/graph/my%20map%0D%0AX-Evil%3A%201.graph")});
}

// Only answers starting with lowercase 'n' decline; "N", an empty line and end of input all
// overwrite.
TEST_F(DatabaseTest, OverwriteQuestionIsAnsweredOnStandardInput) {
  struct Case {
    const char* input;
    bool overwrite;
  } cases[] = {
      {"y\n", true}, {"Y\n", true},  {"yes\n", true}, {"N\n", true},   {"\n", true},
      {"", true},  // end of input reads as an empty line
      {"n\n", false}, {"no\n", false}, {"nope", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer '" << c.input << "'");
    // Rewritten each round, because an accepted answer replaced it with the graph.
    writeFile(dir / "map1.graph", "old contents");
    auto server = startServer();
    server->serve("/graph/map1.graph", graph);
    ProcessResult result = run({"-D", "map1.graph"}, c.input);
    server->stop();
    if (c.overwrite) {
      EXPECT_EQ(result.out, kDownloadStart + prompt("map1.graph") +
                                "File 'map1.graph' successfully downloaded.\n");
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(readFile(dir / "map1.graph"), graph);
      EXPECT_EQ(server->requests().size(), 1u);
    } else {
      EXPECT_EQ(result.out, kDownloadStart + prompt("map1.graph"));
      EXPECT_EQ(result.exitCode, 254);
      EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
      // Declining sends no request at all, so the question comes before any network traffic.
      EXPECT_TRUE(server->requests().empty());
    }
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
  }
}

// One failure scenario; printed is the HTTP status in Status mode and the binary's own negative
// code in the other modes.
struct FailureCase {
  ServerMode mode;
  int status;    // the server's answer in Status mode
  int printed;   // the code the command prints
};

// Every way a download can fail, with and without an older file to replace.
TEST_F(DatabaseTest, FailedDownloadPrintsTheCodeAndKeepsTheOldFile) {
  // A 301 fails like any other non-200 status, printing the status itself rather than following
  // anything.
  const FailureCase cases[] = {
      {ServerMode::Status, 301, 301},     {ServerMode::Status, 403, 403},
      {ServerMode::Status, 404, 404},     {ServerMode::Status, 500, 500},
      {ServerMode::CloseEarly, 0, -14},
      {ServerMode::Refuse, 0, -2},        {ServerMode::ShortBody, 0, -7},
      {ServerMode::BrokenChunked, 0, -7}, {ServerMode::LongHeader, 0, -8},
  };
  for (bool existing : {false, true}) {
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " status "
                                      << c.status << (existing ? " over an old file" : ""));
      putOldFile(existing);
      auto server = startServer(c.mode, c.status);
      server->serve("/graph/map1.graph", graph);
      // "y" answers the question asked when an old file exists; without one the input is never
      // read.
      ProcessResult result = run({"-D", "map1.graph"}, "y\n");
      server->stop();
      EXPECT_EQ(result.out, kDownloadStart + (existing ? prompt("map1.graph") : "") +
                                failure("map1.graph", c.printed));
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exitCode, 254);
      expectOnlyTheOldFile(existing);
    }
  }
}

// Answers that claim more than they are. Each fails with its code, and
// neither the old file nor any temporary file is changed or left behind.
TEST_F(DatabaseTest, HostileAnswersFailAndChangeNothing) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::string length = "Content-Length: " + std::to_string(graph.size()) + "\r\n";
  // The last two cases show that only the first line's status counts (500, though a later header
  // reads 200) and that a four-digit status prints 0.
  const struct {
    const char* what;
    std::string answer;
    std::string endlessTail;
    int printed;
  } cases[] = {
      {"two lengths", ok + "Content-Length: 3\r\n" + length + "\r\n" + graph, "", -9},
      {"negative length", ok + "Content-Length: -5\r\n\r\n" + graph, "", -9},
      {"garbage length", ok + "Content-Length: lots\r\n\r\n" + graph, "", -9},
      {"gzip body", ok + "Content-Encoding: gzip\r\n" + length + "\r\n" + graph, "", -10},
      {"endless body", ok + "\r\n", std::string(8192, 'x'), -11},
      {"endless trailer", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n",
       "X-Pad: 1\r\n", -7},
      {"not a graph", ok + "Content-Length: 14\r\n\r\n<html>oops</p>", "", -12},
      {"cut graph", ok + "Content-Length: 100\r\n\r\n" + graph.substr(0, 100), "", -12},
      {"status on a later line", "HTTP/1.0 500 Oops\r\nX-Note: HTTP/1.1 200 OK\r\n" + length +
       "\r\n" + graph, "", 500},
      {"status 2000", "HTTP/1.1 2000 OK\r\n" + length + "\r\n" + graph, "", 0},
  };
  for (bool existing : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (existing ? " over an old file" : ""));
      putOldFile(existing);
      auto server = startServer(ServerMode::Raw);
      // A non-empty endlessTail keeps arriving after answer, so only a cap on body or trailer size
      // can end the read with the expected code.
      server->setRawAnswer(c.answer, c.endlessTail);
      // The 60 limit turns a binary that never stops reading into timedOut instead of a stuck
      // test.
      ProcessResult result =
          runProcess(nodixBinary(), withHosts({"-D", "map1.graph"}), "y\n", dir.str(), 60);
      server->stop();
      EXPECT_FALSE(result.timedOut);
      EXPECT_EQ(result.out, kDownloadStart + (existing ? prompt("map1.graph") : "") +
                                failure("map1.graph", c.printed));
      EXPECT_EQ(result.exitCode, 254);
      expectOnlyTheOldFile(existing);
    }
  }
}

TEST_F(DatabaseTest, DownloadNamesOnlyAFileOfTheCurrentDirectory) {
  fs::create_directories(dir / "a" / "b");
  // Named after the temporary directory itself, so a file escaping to its parent gets a name no
  // other run uses.
  const std::string escape = dir.path().filename().string() + "-escaped.graph";
  // Backslash and drive-letter forms are refused on this POSIX system too, as are ".", ".." and
  // the empty name.
  const std::string refused[] = {
      "../" + escape, "a/../../" + escape, "a/b/x.graph", "/tmp/" + escape, "..\\" + escape,
      "a\\x.graph", "C:x.graph",  "c:\\x.graph",  ".", "..", "",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    auto server = startServer();
    server->serve("/graph/" + name, graph);
    ProcessResult result = run({"-D", name});
    server->stop();
    EXPECT_EQ(result.out, kDownloadStart + "Can't download '" + name +
                              "': a graph name is a file name alone, without any directory.\n" +
                              "\n--> Ending GRAPH Download\n");
    EXPECT_EQ(result.exitCode, 254);
    // A refused name sends no request, so the check happens before any connection.
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(files(), (std::set<std::string>{"a", "a/b"}));
    // Checks the parent of dir, where "../" would have placed the file.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / escape));
  }
  // Dots, blanks and a colon past the first letter make ordinary names.
  const struct {
    std::string name;
    std::string target;
  } accepted[] = {
      {"...graph", "...graph"},
      {"my map.graph", "my%20map.graph"},
      {"de:dust.graph", "de%3Adust.graph"},
      {"карта.graph", "%D0%BA%D0%B0%D1%80%D1%82%D0%B0.graph"},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.name);
    auto server = startServer();
    server->serve("/graph/" + c.target, graph);
    ProcessResult result = run({"-D", c.name});
    server->stop();
    EXPECT_EQ(result.out, kDownloadStart + "File '" + c.name + "' successfully downloaded.\n");
    EXPECT_EQ(readFile(dir / c.name), graph);
  }
}

TEST_F(DatabaseTest, InterruptedDownloadLeavesNoTemporaryFile) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    writeFile(dir / "map1.graph", "old contents");
    auto server = startServer(ServerMode::Raw);
    // A body that never ends, one byte at a time, well below any cap.
    server->setRawAnswer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n", 5);
    bool signalled = false;
    // The signal is sent once hasTemporaryFile sees a .part file, so the download is in progress;
    // signalled tells whether that moment came.
    ProcessResult result = runProcessAndSignal(
        nodixBinary(), withHosts({"-D", "map1.graph"}), dir.str(), signal,
        [&] { return hasTemporaryFile(); }, signalled);
    server->stop();
    ASSERT_TRUE(signalled);
    // The binary died by the sent signal rather than exiting, yet its temporary file is gone and
    // the old file is intact.
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
    EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
  }
}

TEST_F(DatabaseTest, UnreadableFileIsNeverReplacedUnasked) {
  writeFile(dir / "map1.graph", "old contents");
  fs::permissions(dir / "map1.graph", fs::perms::none);
  // dir itself is opened to everyone so the unprivileged run could create files there; the test
  // then checks it created none.
  fs::permissions(dir.path(), fs::perms::all);  // the unprivileged run may write here
  auto server = startServer();
  server->serve("/graph/map1.graph", graph);
  bool available = false;
  ProcessResult result =
      runNodixUnprivileged(withHosts({"-D", "map1.graph"}), dir.str(), available);
  server->stop();
  if (!available) {
    GTEST_SKIP() << "cannot run nodix without privileges here";
  }
  // The file cannot be read, so nothing is asked; but it is there.
  EXPECT_EQ(result.out, kDownloadStart + failure("map1.graph", -6));
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
  EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(DatabaseTest, SilentServerEndsTheDownloadWithinAMinute) {
  writeFile(dir / "map1.graph", "old contents");
  auto server = startServer(ServerMode::Silence);
  ProcessResult result =
      runProcess(nodixBinary(), withHosts({"-D", "map1.graph"}), "\n", dir.str(), 60);
  EXPECT_FALSE(result.timedOut);
  // The 60 limit catches a binary with no timeout of its own; a bounded one prints -7 after the
  // question.
  EXPECT_EQ(result.out, kDownloadStart + prompt("map1.graph") + failure("map1.graph", -7));
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
  EXPECT_EQ(files(), std::set<std::string>{"map1.graph"});
}

TEST_F(DatabaseTest, UploadSendsTheValidatedFile) {
  saveGraph("map1.graph", fixture::ring(5));
  saveGraph("maps/x.graph", fixture::ring(7));
  for (const char* file : {"map1.graph", "maps/x.graph"}) {
    SCOPED_TRACE(file);
    // Only the base name is sent, so maps/x.graph goes out as x.graph.
    expectUploadSent(file, fs::path(file).filename().string());
  }
}

TEST_F(DatabaseTest, UploadUnderANameEndingInGraphSendsTheFileGiven) {
  // "map1.grap" once made the program send "map.graph", which was never checked.
  saveGraph("map1.grap", fixture::ring(5));
  saveGraph("map.graph", fixture::ring(9));
  saveGraph("x.pwf", fixture::ring(4));
  saveGraph("MAP2.GRAPH", fixture::ring(6));
  // A name not ending in ".graph" keeps its whole self and gains ".graph", e.g. "map1.grap" is
  // sent as "map1.grap.graph".
  struct Case {
    const char* file;
    const char* sentName;
  } cases[] = {
      {"map1.grap", "map1.grap.graph"},
      {"x.pwf", "x.pwf.graph"},
      // The last six bytes make way for ".graph", whatever their case.
      {"MAP2.GRAPH", "MAP2.graph"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    expectUploadSent(c.file, c.sentName, "--upload");
  }
}

// The name goes between double quotes in a header line of its own; any
// other byte is sent as it is.
TEST_F(DatabaseTest, UploadSendsTheBaseNameInDoubleQuotes) {
  // The backslash also counts as a separator, so sub/a\\b.graph goes out as b.graph; single quotes
  // pass unchanged because only double quotes delimit the name.
  const struct {
    std::string file;
    std::string sent;
  } cases[] = {
      {"my town.graph", "my town.graph"},
      {"it's.graph", "it's.graph"},
      {"карта.graph", "карта.graph"},
      {"a'; name='evil.graph", "a'; name='evil.graph"},
      {"sub/dir/x.graph", "x.graph"},
      {"sub/a\\b.graph", "b.graph"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    saveGraph(c.file, fixture::ring(5));
    expectUploadSent(c.file, c.sent);
  }
}

TEST_F(DatabaseTest, UploadRefusesNamesThatWouldBreakTheForm) {
  // Each name holds a double quote or a control byte (CR, LF, tab, escape, DEL); the file is saved
  // first, so only the name can cause the refusal.
  for (const std::string file : {"a\"b.graph", "a\r\nX-Evil: 1.graph", "a\nb.graph", "a\rb.graph",
                                 "tab\t.graph", "esc\x1B.graph", "del\x7F.graph"}) {
    SCOPED_TRACE(file);
    saveGraph(file, fixture::ring(5));
    auto server = startServer();
    ProcessResult result = run({"-U", file});
    server->stop();
    EXPECT_EQ(result.out, kUploadStart + file +
                              ": Unable to upload a file whose name holds a double quote or a "
                              "control character.\n");
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_TRUE(server->requests().empty());
  }
}

TEST_F(DatabaseTest, UploadRefusesAFileLargerThanAnyGraph) {
  saveGraph("big.graph", fixture::ring(5));
  // Still a graph that loads and checks, with a tail no graph file has.
  writeFile(dir / "big.graph", readFile(dir / "big.graph") + std::string(1 << 20, 'x'));
  auto server = startServer();
  ProcessResult result = run({"-U", "big.graph"});
  server->stop();
  EXPECT_EQ(result.out,
            kUploadStart + "big.graph: Unable to upload a file larger than any graph file.\n");
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(DatabaseTest, GraphThatFailsTheCheckIsNeverSent) {
  std::vector<Node> broken = fixture::ring(4);
  broken[2].links[0].index = 9;  // beyond the node count
  saveGraph("x.graph", broken);
  writeFile(dir / "junk.graph", "not a graph at all");
  // A link past the node count, bytes that are no graph and a missing file all produce the same
  // "contains errors" line and no request.
  for (const char* file : {"x.graph", "junk.graph", "missing.graph"}) {
    SCOPED_TRACE(file);
    auto server = startServer();
    ProcessResult result = run({"-U", file});
    server->stop();
    EXPECT_EQ(result.out,
              kUploadStart + file + ": Unable to upload graph file that contains errors.\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_TRUE(server->requests().empty());
  }
}

TEST_F(DatabaseTest, RefusedUploadPrintsTheReason) {
  saveGraph("map1.graph", fixture::ring(5));
  // Only 403 and 404 are the database's verdicts; every other failure says
  // what happened instead of blaming the file.
  const struct {
    ServerMode mode;
    int status;
    std::string rawAnswer;  // Raw mode: the answer, then "X-Pad" lines without end
    std::string reason;
    std::string lines;
  } cases[] = {
      {ServerMode::Status, 403, "", "AlreadyExists", kAlreadyExistsLines},
      {ServerMode::Status, 404, "", "AccessDenied", kSanityLines},
      {ServerMode::Http10, 404, "", "AccessDenied", kSanityLines},
      {ServerMode::Status, 500, "", "500", "The server answered 500. Sorry...\n"},
      {ServerMode::Http10, 500, "", "500", "The server answered 500. Sorry...\n"},
      {ServerMode::Status, 301, "", "301", "The server answered 301. Sorry...\n"},
      {ServerMode::Refuse, 0, "", "-2", "The server could not be reached. Sorry...\n"},
      {ServerMode::CloseEarly, 0, "", "-14",
       "The server closed the connection without answering. Sorry...\n"},
      {ServerMode::Raw, 0, "HTTP/1.1 200 OK\r\n", "-8",
       "The header of the server's answer did not end. Sorry...\n"},
      {ServerMode::Raw, 0, "HTTP/1.1 OK\r\n\r\n", "0",
       "The server's answer has no status code that can be read. Sorry...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    auto server = startServer(c.mode, c.status);
    // In Raw mode "HTTP/1.1 200 OK" followed by endless X-Pad lines gives -8, and a status line
    // without a code gives 0.
    server->setRawAnswer(c.rawAnswer, "X-Pad: 1\r\n");
    ProcessResult result = run({"-U", "map1.graph"});
    server->stop();
    EXPECT_EQ(result.out, kUploadStart + uploadFailure(c.reason, c.lines));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 254);
  }
}

TEST_F(DatabaseTest, SilentServerEndsTheUploadWithinAMinute) {
  saveGraph("map1.graph", fixture::ring(5));
  auto server = startServer(ServerMode::Silence);
  ProcessResult result =
      runProcess(nodixBinary(), withHosts({"-U", "map1.graph"}), "", dir.str(), 60);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.out,
            kUploadStart + uploadFailure("-7", "The server's answer stopped short. Sorry...\n"));
  EXPECT_EQ(result.exitCode, 254);
}

TEST_F(DatabaseTest, SeveralNamesAreFetchedInTurnAndOneFailureFailsTheRun) {
  auto server = startServer();
  server->serve("/graph/a.graph", graph);
  server->serve("/graph/c.graph", graph);
  // Names are fetched in order; b.graph fails with 404 but c.graph is still tried, and the run
  // exits 254.
  ProcessResult result = run({"-D", "a.graph", "b.graph", "c.graph"});
  server->stop();
  EXPECT_EQ(result.out, kDownloadStart + "File 'a.graph' successfully downloaded.\n" +
                            "--> Starting GRAPH Download\n\n" + failure("b.graph", 404) +
                            "--> Starting GRAPH Download\n\n" +
                            "File 'c.graph' successfully downloaded.\n");
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(files(), (std::set<std::string>{"a.graph", "c.graph"}));
  EXPECT_EQ(server->requests(),
            (std::vector<std::string>{downloadRequest(host, "/graph/a.graph"),
                                      downloadRequest(host, "/graph/b.graph"),
                                      downloadRequest(host, "/graph/c.graph")}));
}

TEST_F(DatabaseTest, ForceReplacesWithoutAskingAndQuietShowsOnlyFailures) {
  writeFile(dir / "map1.graph", "old contents");
  auto server = startServer();
  server->serve("/graph/map1.graph", graph);
  // The answer waiting on standard input would decline a question.
  ProcessResult result = run({"-D", "map1.graph", "--force", "-q"}, "n\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);

  // A failure is its first line alone, on standard error.
  result = run({"-q", "-D", "missing.graph"});
  server->stop();
  EXPECT_EQ(result.out, "");
  const std::string failed = failure("missing.graph", 404);
  // With -q only the first line of the failure remains, up to "(404).", and it goes to standard
  // error instead of standard output.
  EXPECT_EQ(result.err, failed.substr(0, failed.find('\n') + 1));
  EXPECT_EQ(result.exitCode, 254);
}

TEST_F(DatabaseTest, SeveralUploadsEachValidatedAndSent) {
  saveGraph("a.graph", fixture::ring(5));
  std::vector<Node> broken = fixture::ring(4);
  broken[2].links[0].index = 9;
  saveGraph("b.graph", broken);
  auto server = startServer();
  // -q placed after the names still applies, so the failure appears on standard error alone.
  ProcessResult result = run({"-U", "a.graph", "b.graph", "-q"});
  server->stop();
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "b.graph: Unable to upload graph file that contains errors.\n");
  EXPECT_EQ(result.exitCode, 254);
  // Only a.graph is sent; b.graph fails validation and never reaches the server.
  ASSERT_EQ(server->requests().size(), 1u);
  const std::string request = server->requests()[0];
  EXPECT_EQ(request, uploadRequest(host, boundaryCharsOf(request), "a.graph",
                                   readFile(dir / "a.graph")));
}

// Without the host options: the build-time hosts on port 80, reachable only
// inside the private network of tests/netns/run.sh.
class DefaultDatabaseHosts : public DatabaseTest {
 protected:
  void SetUp() override {
    if (!resolvesToLoopbackOnly(NODIX_DOWNLOAD_HOST) ||
        !resolvesToLoopbackOnly(NODIX_UPLOAD_HOST)) {
      GTEST_SKIP() << "needs the private network of tests/netns/run.sh";
    }
  }

  std::unique_ptr<HttpTestServer> startServerOnPort80() {
    // Port 80 is fixed here because the run uses the built-in hosts without any port option.
    auto server = std::make_unique<HttpTestServer>(80, ServerMode::Normal, 4, 60);
    EXPECT_TRUE(server->listening()) << "port 80 is taken";
    return server;
  }
};

TEST_F(DefaultDatabaseHosts, DownloadAndUploadTalkToPort80OfTheBuiltInHosts) {
  auto server = startServerOnPort80();
  server->serve("/graph/map1.graph", graph);
  // runNodix directly, without withHosts, so the binary must use its built-in hosts.
  ProcessResult result = runNodix({"-D", "map1.graph"}, dir.str());
  EXPECT_EQ(result.out, kDownloadStart + "File 'map1.graph' successfully downloaded.\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);

  saveGraph("up.graph", fixture::ring(5));
  result = runNodix({"-U", "up.graph"}, dir.str());
  server->stop();
  EXPECT_EQ(result.out, kUploadStart + kUploaded);
  EXPECT_EQ(result.exitCode, 0);
  ASSERT_EQ(server->requests().size(), 2u);
  EXPECT_EQ(server->requests()[0], downloadRequest(NODIX_DOWNLOAD_HOST, "/graph/map1.graph"));
  const std::string upload = server->requests()[1];
  EXPECT_EQ(upload, uploadRequest(NODIX_UPLOAD_HOST, boundaryCharsOf(upload), "up.graph",
                                  readFile(dir / "up.graph")));
}

}  // namespace
