// The HTTP client against a real server on 127.0.0.1: request bytes, every
// status code, and the guarantees of a download (whole body or no file).
#include <gtest/gtest.h>

// The test server speaks POSIX sockets.
#ifndef _WIN32

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "net/http_client.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Short time-outs keep the tests of silent servers quick.
constexpr platform::SocketTimeouts kTestTimeouts = {2000, 2000, 1500};

// Byte i is (7i + i/251) & 0xFF: i = 0 gives 0, i = 1 gives 7, i = 40 gives 280 & 0xFF = 24.
std::string allByteValues(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  }
  return bytes;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // A fresh client with the short time-outs, aimed at the test server's port, which the port-less
  // URLs below fall back to.
  HttpClient clientFor(const HttpTestServer& server) {
    HttpClient client;
    client.initialize();
    client.setPort(server.port());
    client.setTimeouts(kTestTimeouts);
    return client;
  }

  // Nothing but the named files in the directory: no partial file left.
  void expectOnlyFiles(const std::set<std::string>& names) {
    // The set of names must match exactly, so any file left behind, such as a temporary one, fails
    // the test.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, names);
  }

  TempDir dir;
  const std::string graph = allByteValues(10000);
  // Names no port, so each client's setPort decides where it connects.
  const std::string url = "http://127.0.0.1/graph/map1.graph";
};

TEST_F(HttpClientTest, DownloadSendsTheExactRequestAndWritesTheBody) {
  HttpTestServer server;
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  // -4 is the status a client holds before any transfer.
  EXPECT_EQ(client.statusCode, -4);
  EXPECT_EQ(client.userAgent(), "zumak");

  ASSERT_TRUE(client.downloadFile(url, (dir / "map1.graph").string()));
  EXPECT_EQ(client.statusCode, 200);
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  expectOnlyFiles({"map1.graph"});
  ASSERT_EQ(server.requests().size(), 1u);
  // The whole request byte for byte, including its field order and the Host field without a port.
  EXPECT_EQ(server.requests()[0],
            "GET /graph/map1.graph HTTP/1.1\r\n"
            "Accept: */*\r\n"
            "Accept-Encoding: identity\r\n"
            "Connection: close\r\n"
            "Keep-Alive: 115\r\n"
            "User-Agent: zumak\r\n"
            "Host: 127.0.0.1\r\n"
            "\r\n");
}

TEST_F(HttpClientTest, UserAgentIsReplacedAndTakenUpToItsLengthOrItsEnd) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  client.setUserAgent("Orvo/4.2");
  EXPECT_EQ(client.userAgent(), "Orvo/4.2");
  client.setUserAgent("Orvo/4.2 and more", 4);
  EXPECT_EQ(client.userAgent(), "Orvo");
  client.setUserAgent("Orvo/4.2");
  // Nothing is served at that path, so the download fails, yet its request still shows the agent.
  EXPECT_FALSE(client.downloadFile(url, (dir / "x").string()));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("\r\nUser-Agent: Orvo/4.2\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, PathIsPercentEncodedSoItCannotAddFields) {
  HttpTestServer server;
  // The encoded form the server expects: blank, CR, LF, colon and percent each become %XX, so the
  // raw CR LF in the URL cannot start a header line.
  server.serve("/graph/a%20b%0D%0AX-Evil%3A%201%25.graph", "ok");
  // Cyrillic letters go as the percent-encoded bytes of their UTF-8 form, while hyphen, underscore
  // and tilde pass as they are.
  server.serve("/graph/%D0%BA%D0%B0%D1%80%D1%82%D0%B0-1_2~3.graph", "cyrillic");
  HttpClient client = clientFor(server);

  ASSERT_TRUE(client.downloadFile("http://127.0.0.1/graph/a b\r\nX-Evil: 1%.graph",
                                  (dir / "a").string()));
  EXPECT_EQ(readFile(dir / "a"), "ok");
  ASSERT_TRUE(client.downloadFile("http://127.0.0.1/graph/карта-1_2~3.graph",
                                  (dir / "b").string()));
  EXPECT_EQ(readFile(dir / "b"), "cyrillic");
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n") + 2),
            "GET /graph/a%20b%0D%0AX-Evil%3A%201%25.graph HTTP/1.1\r\n");
  // No header field named X-Evil reached the server.
  EXPECT_EQ(server.requests()[0].find("X-Evil:"), std::string::npos);
}

TEST_F(HttpClientTest, BodiesAreTakenWholeWhateverTheirFraming) {
  // An HTTP/1.0 answer (Http10) reads like an HTTP/1.1 one.
  for (ServerMode mode :
       {ServerMode::Normal, ServerMode::NoLength, ServerMode::Chunked, ServerMode::Http10}) {
    SCOPED_TRACE(static_cast<int>(mode));
    HttpTestServer server(0, mode);
    server.serve("/graph/map1.graph", graph);
    server.serve("/graph/empty.graph", "");
    HttpClient client = clientFor(server);
    // Each mode starts without the files of the last one, which would otherwise be refused as
    // existing.
    fs::remove_all(dir / "map1.graph");
    fs::remove_all(dir / "empty.graph");

    ASSERT_TRUE(client.downloadFile(url, (dir / "map1.graph").string()));
    EXPECT_EQ(client.statusCode, 200);
    EXPECT_EQ(readFile(dir / "map1.graph"), graph);
    ASSERT_TRUE(client.downloadFile("http://127.0.0.1/graph/empty.graph",
                                    (dir / "empty.graph").string()));
    EXPECT_EQ(readFile(dir / "empty.graph"), "");
    expectOnlyFiles({"map1.graph", "empty.graph"});
  }
}

struct FailureCase {
  ServerMode mode;
  int status;  // the answer's status in Status mode
  int32_t expected;
};

TEST_F(HttpClientTest, FailedDownloadsGiveTheirCodeAndLeaveNoFile) {
  // Each server mode with the code it must give: the server's own status, -14 for no answer at
  // all, -2 for no connection, -7 for a header or body cut short or a silent server, -8 for a
  // header past chunkSize.
  const FailureCase cases[] = {
      {ServerMode::Status, 301, 301},
      {ServerMode::Status, 403, 403},
      {ServerMode::Status, 404, 404},
      {ServerMode::Status, 500, 500},
      {ServerMode::CloseEarly, 0, -14},  // not a byte of an answer
      {ServerMode::Refuse, 0, -2},
      {ServerMode::ShortBody, 0, -7},
      {ServerMode::BrokenChunked, 0, -7},
      {ServerMode::StatusLineOnly, 0, -7},
      {ServerMode::StallInBody, 0, -7},
      {ServerMode::Silence, 0, -7},
      {ServerMode::LongHeader, 0, -8},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " status "
                                    << c.status);
    HttpTestServer server(0, c.mode, 2, 10);
    server.setStatus(c.status);
    server.serve("/graph/map1.graph", graph);
    HttpClient client = clientFor(server);
    EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string()));
    EXPECT_EQ(client.statusCode, c.expected);
    server.stop();
    // Even a failure midway leaves no file, temporary or final.
    expectOnlyFiles({});
  }
}

// Answers that look like success but are not: none may leave a file.
TEST_F(HttpClientTest, AnswersThatAreNotWhatTheyClaimFail) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  // Each raw answer gets past the status line yet fails a later check; check.maxBytes below caps
  // the body at 10000 bytes, so 10001 announced or an endless body gives -11.
  const struct {
    const char* what;
    std::string answer;
    std::string endlessTail;
    int32_t expected;
  } cases[] = {
      {"two lengths", ok + "Content-Length: 3\r\nContent-Length: 10000\r\n\r\n" + graph, "", -9},
      {"negative length", ok + "Content-Length: -1\r\n\r\n" + graph, "", -9},
      {"garbage length", ok + "Content-Length: 12ab\r\n\r\n" + graph, "", -9},
      {"gzip body", ok + "Content-Encoding: gzip\r\nContent-Length: 10000\r\n\r\n" + graph, "", -10},
      {"status on a later line", "HTTP/1.0 500 Oops\r\nX-Note: HTTP/1.1 200 OK\r\n\r\n" + graph, "",
       500},
      {"HTTP/2 status line", "HTTP/2 200\r\nContent-Length: 10000\r\n\r\n" + graph, "", 404},
      {"status 2000", "HTTP/1.1 2000 OK\r\nContent-Length: 10000\r\n\r\n" + graph, "", 0},
      {"announced too long", ok + "Content-Length: 10001\r\n\r\n" + graph, "", -11},
      {"endless body", ok + "\r\n", std::string(4096, 'x'), -11},
      {"endless chunked body", ok + "Transfer-Encoding: chunked\r\n\r\n", "1000\r\n" +
       std::string(4096, 'x') + "\r\n", -11},
      {"endless trailer", ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
       "X-Pad: 1\r\n", -7},
  };
  BodyCheck check;
  check.maxBytes = graph.size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HttpTestServer server(0, ServerMode::Raw, 2, 10);
    server.setRawAnswer(c.answer, c.endlessTail);
    HttpClient client = clientFor(server);
    // Old contents wait at the target each time and replaceExisting is set, so only a good body
    // could replace them.
    writeFile(dir / "map1.graph", "old contents");
    EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string(), true, check));
    EXPECT_EQ(client.statusCode, c.expected);
    server.stop();
    EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
    expectOnlyFiles({"map1.graph"});
  }
}

TEST_F(HttpClientTest, CheckSeesTheWholeBodyBeforeItReplacesAnything) {
  HttpTestServer server(0, ServerMode::Normal, 4);
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  writeFile(dir / "map1.graph", "old contents");
  std::string seenPath, seenBytes, targetMeanwhile;
  BodyCheck check;
  check.maxBytes = graph.size();
  // Records what the check sees, then refuses, so the download must fail with -12.
  check.accepts = [&](const std::string& path) {
    seenPath = path;
    seenBytes = readFile(path);
    targetMeanwhile = readFile(dir / "map1.graph");
    return false;
  };
  EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string(), true, check));
  EXPECT_EQ(client.statusCode, -12);
  EXPECT_EQ(fs::path(seenPath).parent_path(), dir.path());
  // rfind with position 0 tests that the temporary name starts with .nodix-.
  EXPECT_EQ(fs::path(seenPath).filename().string().rfind(".nodix-", 0), 0u) << seenPath;
  EXPECT_EQ(seenBytes, graph);
  // While the check runs, the target still holds its old contents.
  EXPECT_EQ(targetMeanwhile, "old contents");
  EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
  expectOnlyFiles({"map1.graph"});

  // Accepting the same body now lets it replace the old file.
  check.accepts = [](const std::string&) { return true; };
  EXPECT_TRUE(client.downloadFile(url, (dir / "map1.graph").string(), true, check));
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  expectOnlyFiles({"map1.graph"});
}

TEST_F(HttpClientTest, UnknownPathIs404) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  EXPECT_FALSE(client.downloadFile("http://127.0.0.1/graph/none.graph", (dir / "n").string()));
  EXPECT_EQ(client.statusCode, 404);
  // The 404 answer leaves no file behind.
  expectOnlyFiles({});
}

TEST_F(HttpClientTest, ExistingFileIsRefusedUnlessReplacing) {
  HttpTestServer server;
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  writeFile(dir / "map1.graph", "old contents");

  // Without replaceExisting the old file stays, with -6 and no request sent.
  EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string()));
  EXPECT_EQ(client.statusCode, -6);
  EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
  EXPECT_TRUE(server.requests().empty());

  ASSERT_TRUE(client.downloadFile(url, (dir / "map1.graph").string(), true));
  EXPECT_EQ(readFile(dir / "map1.graph"), graph);
  expectOnlyFiles({"map1.graph"});
}

TEST_F(HttpClientTest, FailedReplacementKeepsTheOldFile) {
  for (ServerMode mode : {ServerMode::ShortBody, ServerMode::StallInBody, ServerMode::Status,
                          ServerMode::Refuse, ServerMode::BrokenChunked}) {
    SCOPED_TRACE(static_cast<int>(mode));
    HttpTestServer server(0, mode, 2, 10);
    server.setStatus(500);
    server.serve("/graph/map1.graph", graph);
    HttpClient client = clientFor(server);
    writeFile(dir / "map1.graph", "old contents");
    EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string(), true));
    server.stop();
    EXPECT_EQ(readFile(dir / "map1.graph"), "old contents");
    expectOnlyFiles({"map1.graph"});
  }
}

TEST_F(HttpClientTest, AnythingAtTheLocalPathCountsAsExisting) {
  // A link whose target is gone cannot be opened for reading, yet it is the
  // user's and must not be replaced unasked (nor must a file the user may not
  // read, which root cannot show; the database tests run that case).
  HttpTestServer server;
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  // A dangling link: the name exists though nothing behind it can be read.
  fs::create_symlink("gone.graph", dir / "map1.graph");
  EXPECT_FALSE(client.downloadFile(url, (dir / "map1.graph").string()));
  EXPECT_EQ(client.statusCode, -6);
  // The link itself and the name it points at are left as they were.
  EXPECT_TRUE(fs::is_symlink(dir / "map1.graph"));
  EXPECT_EQ(fs::read_symlink(dir / "map1.graph"), "gone.graph");
  server.stop();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, TemporaryNameNeverTakesAnExistingFile) {
  HttpTestServer server;
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  // Files with likely-looking temporary names must survive a download beside them.
  writeFile(dir / "map1.graph.part", "user file 1");
  writeFile(dir / "map1.graph.part1", "user file 2");
  ASSERT_TRUE(client.downloadFile(url, (dir / "map1.graph").string()));
  EXPECT_EQ(readFile(dir / "map1.graph.part"), "user file 1");
  EXPECT_EQ(readFile(dir / "map1.graph.part1"), "user file 2");
  expectOnlyFiles({"map1.graph", "map1.graph.part", "map1.graph.part1"});
}

TEST_F(HttpClientTest, UncreatableLocalFileIsMinus4) {
  HttpTestServer server;
  server.serve("/graph/map1.graph", graph);
  HttpClient client = clientFor(server);
  // The directory missing does not exist, so opening the file fails with -4 and nothing is made.
  EXPECT_FALSE(client.downloadFile(url, (dir / "missing" / "map1.graph").string()));
  EXPECT_EQ(client.statusCode, -4);
  expectOnlyFiles({});
}

TEST_F(HttpClientTest, HttpsIsRefusedBeforeAnyConnection) {
  HttpTestServer server;
  writeFile(dir / "up.graph", "bytes");
  HttpClient client = clientFor(server);
  // -3 for both calls, with no request reaching the server.
  EXPECT_FALSE(client.downloadFile("https://127.0.0.1/graph/map1.graph", (dir / "m").string()));
  EXPECT_EQ(client.statusCode, -3);
  EXPECT_FALSE(client.uploadFile("https://127.0.0.1/upload", (dir / "up.graph").string()));
  EXPECT_EQ(client.statusCode, -3);
  server.stop();
  EXPECT_TRUE(server.requests().empty());
  expectOnlyFiles({"up.graph"});
}

// The request an upload must send, worked out field by field.
std::string expectedUpload(const std::string& boundary, const std::string& fileName,
                           const std::string& content) {
  // The boundary is ---zumak_upload_boundary_ (25 bytes) plus 24 characters, 49 in all; its line
  // in the body adds two dashes and CR LF, 2 + 49 + 2 = 53 bytes.
  std::string head = "-----zumak_upload_boundary_" + boundary.substr(25) + "\r\n" +
                     "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
                     "\"\r\n" + "Content-Type: application/octet-stream\r\n\r\n";
  // Tail: CR LF, two dashes, the 49-byte boundary, two dashes and two CR LF, 59 bytes.
  std::string tail = "\r\n-----zumak_upload_boundary_" + boundary.substr(25) + "--\r\n\r\n";
  return "POST /upload HTTP/1.1\r\n"
         "Host: 127.0.0.1\r\n"
         "User-Agent: Orvo/4.2\r\n"
         "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" +
         "Content-Length: " + std::to_string(head.size() + content.size() + tail.size()) +
         "\r\n\r\n" + head + content + tail;
}

std::string boundaryOf(const std::string& request) {
  std::smatch match;
  std::regex pattern("boundary=(---zumak_upload_boundary_[0-9A-Za-z]{24})\r\n");
  // Only the header: the regex engine recurses, a long body would cost stack.
  const std::string header = request.substr(0, request.find("\r\n\r\n") + 2);
  // An empty string when no boundary matches, which the tests below assert against.
  return std::regex_search(header, match, pattern) ? match[1].str() : std::string();
}

TEST_F(HttpClientTest, UploadSendsTheExactMultipartRequest) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  client.setUserAgent("Orvo/4.2");
  fs::create_directory(dir / "graphs");
  writeFile(dir / "graphs" / "map1.graph", graph);
  writeFile(dir / "empty.graph", "");

  // The file lies in a subdirectory; the form must name only map1.graph.
  ASSERT_TRUE(client.uploadFile("http://127.0.0.1/upload", (dir / "graphs/map1.graph").string()));
  EXPECT_EQ(client.statusCode, 200);
  ASSERT_TRUE(client.uploadFile("http://127.0.0.1/upload", (dir / "empty.graph").string()));
  ASSERT_EQ(server.requests().size(), 2u);

  std::string boundary = boundaryOf(server.requests()[0]);
  ASSERT_FALSE(boundary.empty());
  EXPECT_EQ(server.requests()[0], expectedUpload(boundary, "map1.graph", graph));
  boundary = boundaryOf(server.requests()[1]);
  ASSERT_FALSE(boundary.empty());
  EXPECT_EQ(server.requests()[1], expectedUpload(boundary, "empty.graph", ""));
  // An empty file: head of 53 + 69 + 42 bytes (the boundary has 49), tail of 59.
  EXPECT_NE(server.requests()[1].find("\r\nContent-Length: 223\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, UploadNamesTheFileByTheRemoteNameButSendsItsOwnBytes) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  writeFile(dir / "map1.grap", "validated bytes");
  writeFile(dir / "map.graph", "other bytes");
  // The remote name has a backslash before its base name and an ending the local file lacks.
  ASSERT_TRUE(client.uploadFile("http://127.0.0.1/upload", (dir / "map1.grap").string(),
                                "maps\\map1.grap.graph"));
  ASSERT_EQ(server.requests().size(), 1u);
  std::string body = requestBody(server.requests()[0]);
  EXPECT_NE(body.find("filename=\"map1.grap.graph\"\r\n"), std::string::npos);
  // The bytes come from map1.grap, not from the similarly named map.graph.
  EXPECT_NE(body.find("\r\n\r\nvalidated bytes\r\n"), std::string::npos);
  EXPECT_EQ(body.find("other bytes"), std::string::npos);
}

TEST_F(HttpClientTest, FailedUploadsGiveTheirCode) {
  const FailureCase cases[] = {
      {ServerMode::Status, 403, 403},
      {ServerMode::Status, 404, 404},
      {ServerMode::Status, 500, 500},
      {ServerMode::Status, 301, 301},
      {ServerMode::Refuse, 0, -2},
      {ServerMode::CloseEarly, 0, -14},
      {ServerMode::Silence, 0, -7},
      {ServerMode::Http10, 500, 500},
  };
  writeFile(dir / "map1.graph", graph);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " status "
                                    << c.status);
    HttpTestServer server(0, c.mode, 2, 10);
    server.setStatus(c.status);
    HttpClient client = clientFor(server);
    EXPECT_FALSE(client.uploadFile("http://127.0.0.1/upload", (dir / "map1.graph").string()));
    EXPECT_EQ(client.statusCode, c.expected);
  }
}

// An upload's answer is read as a download's header is: whole, in either
// version, or the upload fails. A server that keeps every single receive
// short of its time-out (a tail every 200 ms), in the header or in the body,
// still meets the deadline of the whole transfer; an upload reads no body,
// so only its header can be held.
TEST_F(HttpClientTest, RawAnswersToUploadsAndTricklingAnswersGiveTheirCode) {
  // With tailPauseMs 200 each receive gets something well within its 1500 ms time-out, so only the
  // 1200 ms transfer limit set below ends the wait, giving -15.
  const struct {
    const char* what;
    bool upload;
    std::string answer;
    std::string endlessTail;
    int tailPauseMs;
    int32_t expected;
  } cases[] = {
      {"HTTP/1.0 200", true, "HTTP/1.0 200 OK\r\n\r\n", "", 0, 200},
      {"header that never ends", true, "HTTP/1.1 200 OK\r\n", "X-Pad: 1\r\n", 0, -8},
      {"header cut off", true, "HTTP/1.1 200 OK\r\nX-Pad: 1\r\n", "", 0, -7},
      {"HTTP/1.0 500", true, "HTTP/1.0 500 Oops\r\n\r\n", "", 0, 500},
      {"trickled upload header", true, "HTTP/1.1 200 OK\r\n", "X: 1\r\n", 200, -15},
      {"trickled download header", false, "HTTP/1.1 200 OK\r\n", "X: 1\r\n", 200, -15},
      {"trickled chunked body", false, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
       "1\r\nx\r\n", 200, -15},
  };
  writeFile(dir / "up.graph", graph);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HttpTestServer server(0, ServerMode::Raw, 2, 30);
    server.setRawAnswer(c.answer, c.endlessTail, c.tailPauseMs);
    HttpClient client = clientFor(server);
    // Only the trickling cases shorten the transfer limit; the others keep the default 120
    // seconds.
    if (c.tailPauseMs > 0) {
      client.setTransferLimit(std::chrono::milliseconds(1200));
    }
    const bool done =
        c.upload ? client.uploadFile("http://127.0.0.1/upload", (dir / "up.graph").string())
                 : client.downloadFile(url, (dir / "map1.graph").string());
    // Success exactly when the expected code is 200.
    EXPECT_EQ(done, c.expected == 200);
    EXPECT_EQ(client.statusCode, c.expected);
    server.stop();
    // A download that failed leaves no map1.graph beside the upload file.
    expectOnlyFiles({"up.graph"});
  }
}

TEST_F(HttpClientTest, UploadCutOffByTheServerIsMinus1) {
  // Far more than the socket buffers hold while the server reads nothing of
  // the body, so the client is still sending when the connection is reset.
  writeFile(dir / "big.graph", std::string(16 << 20, 'g'));
  HttpTestServer server(0, ServerMode::ResetEarly, 2, 10);
  HttpClient client = clientFor(server);
  EXPECT_FALSE(client.uploadFile("http://127.0.0.1/upload", (dir / "big.graph").string()));
  // A send that fails before the deadline gives -1.
  EXPECT_EQ(client.statusCode, -1);
}

TEST_F(HttpClientTest, UnsendableNamesAreRefusedBeforeConnecting) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  writeFile(dir / "map1.graph", "x");
  // A quote, a CR LF, a tab and a trailing slash are each refused with -13, and no request reaches
  // the server.
  for (const char* name : {"a\".graph", "a\r\nX-Evil: 1.graph", "tab\t.graph", "dir/"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(client.uploadFile("http://127.0.0.1/upload", (dir / "map1.graph").string(), name));
    EXPECT_EQ(client.statusCode, -13);
  }
  server.stop();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, MissingUploadFileIsMinus5WithoutARequest) {
  HttpTestServer server;
  HttpClient client = clientFor(server);
  EXPECT_FALSE(client.uploadFile("http://127.0.0.1/upload", (dir / "none.graph").string()));
  EXPECT_EQ(client.statusCode, -5);
  server.stop();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, EveryUploadDrawsAFreshBoundary) {
  HttpTestServer server(0, ServerMode::Normal, 12);
  HttpClient client = clientFor(server);
  writeFile(dir / "map1.graph", "x");
  std::set<std::string> boundaries;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(client.uploadFile("http://127.0.0.1/upload", (dir / "map1.graph").string()));
  }
  for (const std::string& request : server.requests()) {
    boundaries.insert(boundaryOf(request));
  }
  // No request lacked a boundary, and all twelve differ.
  EXPECT_EQ(boundaries.count(""), 0u);
  EXPECT_EQ(boundaries.size(), 12u);
}

}  // namespace

#endif  // _WIN32
