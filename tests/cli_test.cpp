// The command line as a user meets it: help, version, option errors, the
// banner and the order in which commands are chosen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "app/build_config.h"
#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"

namespace {


// Laid out by hand: names in two blanks, help at column 24 beside names
// shorter than 23 characters, otherwise on the next line after 24 blanks.
const std::string kHelp =
    "Usage: nodix [OPTION]... [OBJECT]...\n"
    "\n"
    "Mandatory arguments to long options are mandatory for short options too.\n"
    "\n"
    "Options:\n"
    "  -h, --help            show this help message and exit\n"
    "  --version             show program's version number and exit\n"
    "  -C OBJECT, --convert=OBJECT\n"
    "                        converts pwf (v7)/dir to graph (v1)/dir and vice versa\n"
    "  -V GRAPH, --verify=GRAPH\n"
    "                        prints a json line saying whether a graph file loads\n"
    "  -I GRAPH, --info=GRAPH\n"
    "                        prints a json line with the validity, author, node count\n"
    "                        and version of a graph file\n"
    "  -U GRAPH, --upload=GRAPH\n"
    "                        checks that a graph file loads and is consistent, and\n"
    "                        uploads it to the graph database\n"
    "  -D GRAPH, --download=GRAPH\n"
    "                        downloads a graph by name from the graph database into\n"
    "                        the current directory\n"
    "  -L DIR, --generate-credits=DIR\n"
    "                        writes CREDITS.md with the authors of the graphs in DIR\n"
    "  -S GRAPH, --svg=GRAPH\n"
    "                        draws a graph file as the svg picture GRAPH.svg\n"
    "  -H GRAPH, --html=GRAPH\n"
    "                        writes the html viewer of a graph file as GRAPH.html\n"
    "  -G GRAPH, --gltf=GRAPH\n"
    "                        writes a graph file as the gltf 3D model GRAPH.glb\n"
    "  --no-print-summary    leave out the summary of a pwf conversion\n"
    "  --no-fix-nodes        accepted for old scripts; changes nothing\n"
    "  --no-fix-camp-dirs    keep the camp points of pwf files instead of turning\n"
    "                        them into view angles\n"
    "  --no-optimize-paths   keep every link of a consistent graph (a repaired graph\n"
    "                        is always thinned)\n"
    "  --enable-log          append console messages and diagnostics to nodix.txt in\n"
    "                        the start directory\n"
    "  --save-json           also write the json form NAME.graph.json beside every\n"
    "                        graph saved\n"
    "  --save-svg            also draw NAME.graph.svg beside every graph saved\n"
    "  --save-html           also write the html viewer NAME.graph.html beside every\n"
    "                        graph saved\n"
    "  --save-gltf           also write the gltf 3D model NAME.graph.glb beside every\n"
    "                        graph saved\n"
    "  -o DIR, --output-dir=DIR\n"
    "                        write conversion results into DIR (made if missing)\n"
    "  -f, --force           overwrite existing files without asking\n"
    "  -q, --quiet           print only failures, one line each on standard error\n"
    "  --json                print conversion and credits results as json lines\n"
    "  --download-host=HOST[:PORT]\n"
    "                        download graphs from HOST (default " NODIX_DOWNLOAD_HOST ")\n"
    "  --upload-host=HOST[:PORT]\n"
    "                        upload graphs to HOST (default " NODIX_UPLOAD_HOST ")\n"
    "  --timeout=SECONDS     give up a download or upload after SECONDS (default 120)\n"
    "  -j N, --jobs=N        convert N files at once (default: number of cores)\n"
    "\n"
    "Email bug reports, questions, discussions to <" NODIX_CONTACT ">\n"
    "and/or open issues at " NODIX_TRACKER ".\n";

// kUsage and kTryHelp frame every option error on standard error: the usage line and a blank line
// first, then the error line, then the pointer to --help.
const std::string kUsage = "Usage: nodix [OPTION]... [OBJECT]...\n\n";
const std::string kTryHelp = "Try 'nodix --help' for more information.\n";

// Runs nodix in workDir with standard output on a pipe whose reading end is
// already closed, as when its output is piped into a reader that quit early:
// every write to standard output fails. Returns the wait status.
int runWithUnreadStandardOutput(const std::vector<std::string>& args, const std::string& workDir) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "no pipe";
    return -1;
  }
  // The read end is closed before the fork, so no process holds it and every write to the pipe
  // fails with EPIPE or raises SIGPIPE.
  close(pipeEnds[0]);
  std::vector<std::string> words = {nodixBinary()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // execv takes char* pointers into words, which outlives the exec because it stays in scope for
  // the whole call.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Flushes the test's own stdio buffers so the forked child cannot write the parent's pending
  // output a second time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The default action, whatever the test runner inherited.
    signal(SIGPIPE, SIG_DFL);
    // Exit code 127 marks a setup failure in the child; _exit skips the atexit handlers and stdio
    // buffers copied from the test process.
    if (dup2(pipeEnds[1], 1) < 0 || chdir(workDir.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Closing the parent's write end leaves the child's descriptor 1 as the only writer to the pipe.
  close(pipeEnds[1]);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 2 ms with WNOHANG instead of blocking, so a nodix that hangs is killed after 60
  // seconds instead of stalling the test run.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child so status holds its end by SIGKILL and no zombie remains.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "nodix did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

class CliTest : public ::testing::Test {
 protected:
  ProcessResult run(const std::vector<std::string>& args, const std::string& input = "") {
    return runNodix(args, dir_.str(), input);
  }
  TempDir dir_;
};

}  // namespace

TEST_F(CliTest, HelpOptionPrintsHelpWithoutBanner) {
  for (const char* option : {"-h", "--help"}) {
    ProcessResult result = run({option});
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out, kHelp) << option;
    EXPECT_EQ(result.err, "") << option;
  }
}

TEST_F(CliTest, NoCommandPrintsBannerThenHelp) {
  // With no command at all, the banner and then the help go to standard output with exit code 0.
  ProcessResult result = run({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + kHelp);
  EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, StrayPositionalWordsAreConvertedAndFlagsAloneAreAnError) {
  // After "--", "-x" is taken as a name, not an option; each name is tried as a conversion and
  // reported as not there, giving 254.
  ProcessResult result = run({"stray.graph", "--no-fix-nodes", "--", "-x"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + "ERROR: stray.graph does not exists.\n" +
                            "ERROR: -x does not exists.\n");

  // Flags with no name or command, even a lone "--", are a usage error with exit code 2 and
  // nothing on standard output.
  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{"--no-fix-nodes"}, {"-q"}, {"--json", "-o", "out"}, {"--"}}) {
    result = run(flags);
    EXPECT_EQ(result.exitCode, 2) << flags.front();
    EXPECT_EQ(result.out, "") << flags.front();
    EXPECT_EQ(result.err, kUsage + "nodix: error: no name to convert and no command given\n" +
                              kTryHelp)
        << flags.front();
  }
}

TEST_F(CliTest, VersionPrintsTheVersionLine) {
  ProcessResult result = run({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, OptionErrorsGoToStandardErrorWithAPointerToTheHelp) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "no such option: --bogus"},
      {{"--conv=x"}, "no such option: --conv (did you mean --convert?)"},
      {{"--conver", "a.pwf"}, "no such option: --conver (did you mean --convert?)"},
      {{"--no-print-sumary", "-C", "a.pwf"},
       "no such option: --no-print-sumary (did you mean --no-print-summary?)"},
      {{"--jsno", "a.pwf"}, "no such option: --jsno (did you mean --json?)"},
      {{"-x"}, "no such option: -x"},
      {{"-C"}, "-C option requires an argument"},
      {{"--convert="}, "--convert option requires an argument"},
      {{"--verify"}, "--verify option requires an argument"},
      {{"--enable-log", "-V"}, "-V option requires an argument"},
      {{"-o"}, "-o option requires an argument"},
      {{"--download-host=h/x", "-D", "a"}, "option --download-host: invalid host: 'h/x'"},
      {{"--download-host", "user@h"}, "option --download-host: invalid host: 'user@h'"},
      {{"--upload-host=h:0"}, "option --upload-host: invalid host: 'h:0'"},
      {{"--upload-host=h:65536"}, "option --upload-host: invalid host: 'h:65536'"},
      {{"--upload-host=:80"}, "option --upload-host: invalid host: ':80'"},
      {{"--upload-host=h:80:1"}, "option --upload-host: invalid host: 'h:80:1'"},
      {{"-j", "many", "-C", "."}, "option -j: invalid integer value: 'many'"},
      {{"--jobs=0", "-C", "."},
       "option -j/--jobs: invalid number of files at once: '0' (1 or more)"},
      {{"-j", "-2", "-C", "."},
       "option -j/--jobs: invalid number of files at once: '-2' (1 or more)"},
      {{"--timeout=0", "-D", "x.graph"},
       "option --timeout: invalid number of seconds: '0' (1 to 86400)"},
      {{"--timeout=2s", "-D", "x.graph"},
       "option --timeout: invalid number of seconds: '2s' (1 to 86400)"},
      {{"--timeout=86401", "-U", "x.graph"},
       "option --timeout: invalid number of seconds: '86401' (1 to 86400)"},
  };
  // The cases show abbreviations are refused with a suggestion, ports 0 and 65536 are refused,
  // timeouts run from 1 to 86400 and jobs start at 1.
  for (const Case& c : cases) {
    ProcessResult result = run(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.error;
    EXPECT_EQ(result.out, "") << c.error;
    EXPECT_EQ(result.err, kUsage + "nodix: error: " + c.error + "\n" + kTryHelp) << c.error;
  }
}

TEST_F(CliTest, OptionErrorTouchesNoLogFile) {
  // --enable-log comes before the bad option, yet no file appears: option errors end the run
  // before a log is opened.
  run({"--enable-log", "--bogus"});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nodix.txt"));
}

TEST_F(CliTest, CheckComesBeforeInfoAndNeitherPrintsTheBanner) {
  // -V is chosen over -I and -C wherever it stands among the words, and only its line is printed,
  // with no banner.
  ProcessResult result = run({"-I", "b.graph", "-C", "x.pwf", "-V", "a.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, "{\"file\":\"a.graph\",\"valid\":false,\"reason\":\"unable to open ./a.graph: " +
                            systemReason(ENOENT) + "\"}\n");

  // -I in turn is chosen over -D.
  result = run({"-I", "b.graph", "-D", "x.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out,
            "{\"file\":\"b.graph\",\"valid\":false,\"author\":\"none\",\"length\":0,"
            "\"version\":0,\"reason\":\"unable to open ./b.graph: " + systemReason(ENOENT) + "\"}\n");
}

TEST_F(CliTest, CommandOptionGivenTwiceKeepsTheLastText) {
  // The later option replaces the earlier name, so only second.graph is tried.
  ProcessResult result = run({"-V", "first.graph", "--verify=second.graph"});
  EXPECT_EQ(result.out, "{\"file\":\"second.graph\",\"valid\":false,\"reason\":\"unable to open ./second.graph: " +
                            systemReason(ENOENT) + "\"}\n");
}

TEST_F(CliTest, ConvertOfAnOtherFileFailsWithTheEndingsItTakes) {
  writeFile(dir_ / "readme.txt", "not a graph\n");
  ProcessResult result = run({"-C", "readme.txt"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + "ERROR: readme.txt is not converted: the names converted end in "
                                  "\"pwf\" or \"graph\".\n");
}

TEST_F(CliTest, CreditsComeBeforeConvertAfterTheBanner) {
  std::filesystem::create_directory(dir_ / "maps");
  ProcessResult result = run({"-C", "missing.pwf", "-L", "maps"});
  EXPECT_EQ(result.exitCode, 0);
  // rfind at position 0 checks that the output starts with the banner and the credits header, so
  // -L runs first although -C comes earlier on the command line.
  EXPECT_EQ(result.out.rfind(kBanner + "--> Starting Credits Generation\n", 0), 0u) << result.out;
}

TEST_F(CliTest, EnableLogRecordsConsoleMessagesButNotTheBanner) {
  ProcessResult result = run({"--enable-log", "-C", "missing.pwf"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + "ERROR: missing.pwf does not exists.\n");
  std::string log = readFile(dir_ / "nodix.txt");
  // regex_match must cover the whole log, so it holds exactly this one timestamped line and no
  // banner.
  std::regex line(
      "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\(INFO\\): ERROR: missing\\.pwf does not "
      "exists\\.\n");
  EXPECT_TRUE(std::regex_match(log, line)) << log;

  // A second run appends.
  run({"--enable-log", "-C", "other.pwf"});
  log = readFile(dir_ / "nodix.txt");
  // The entry of the second run comes after the first one, so the file is appended to, not
  // replaced.
  EXPECT_LT(log.find("missing.pwf"), log.find("other.pwf"));
}

TEST_F(CliTest, WithoutEnableLogNoLogFileAppears) {
  run({"-C", "missing.pwf"});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nodix.txt"));
}

TEST_F(CliTest, DeepStartDirectoryStillLogsToNodixTxt) {
  // A start directory of 762 characters: "/nodix.txt" would end beyond the
  // 767 characters of a pool text.
  std::filesystem::path deep = dir_.path();
  // Adds 60-character parts until past 700, then fills to exactly 762; from a 40-character start,
  // eleven steps of 61 give 711, and a "/" plus 50 'e' gives 762.
  while (deep.string().size() < 700) {
    deep /= std::string(60, 'd');
  }
  deep /= std::string(762 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 762u);
  std::filesystem::create_directories(deep);

  ProcessResult result = runNodix({"--enable-log", "-C", "missing.pwf"}, deep.string());
  EXPECT_EQ(result.out, kBanner + "ERROR: missing.pwf does not exists.\n");
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(deep)) {
    entries.push_back(entry.path().filename().string());
  }
  // A log path cut to 767 characters would create "nodi" here instead, so finding only nodix.txt
  // shows the full 772-character path was used.
  EXPECT_EQ(entries, std::vector<std::string>({"nodix.txt"}));
  EXPECT_NE(readFile(deep / "nodix.txt").find("(INFO): ERROR: missing.pwf does not exists.\n"),
            std::string::npos);
}

TEST_F(CliTest, UnwritableStartDirectoryOnlyLosesTheLogAndSaysSoOnce) {
  // The fixture directory is opened to all so the unprivileged user can reach locked inside it.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  std::filesystem::path locked = dir_ / "locked";
  std::filesystem::create_directory(locked);
  // locked grants others read and execute only, so the unprivileged run can work in it but cannot
  // create nodix.txt.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  bool available = false;
  ProcessResult result =
      runNodixUnprivileged({"--enable-log", "-C", "missing.pwf"}, locked.string(), available);
  if (!available) {
    GTEST_SKIP() << "cannot run as an unprivileged user here";
  }
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner + "ERROR: missing.pwf does not exists.\n");
  // One line on standard error names the log file and the system's reason; the conversion result
  // and its exit code are unchanged.
  EXPECT_EQ(result.err, (locked / "nodix.txt").string() + ": Unable to write the log file (" +
                            systemReason(EACCES) + ").\n");
  EXPECT_FALSE(std::filesystem::exists(locked / "nodix.txt"));
}

TEST_F(CliTest, ConvertNotHandledFallsThroughToTheNextCommandAfterOneBanner) {
  writeFile(dir_ / "readme.txt", "not a graph\n");
  // readme.txt is not a name -C converts, so control passes on to -U, and the banner appears only
  // once.
  ProcessResult result = run({"-C", "readme.txt", "-U", "missing.graph"});
  EXPECT_EQ(result.exitCode, 254);
  EXPECT_EQ(result.out, kBanner +
                            "--> Starting GRAPH Upload\n"
                            "\n"
                            "missing.graph: Unable to upload graph file that contains errors.\n");
}

TEST_F(CliTest, FailedWritesToStandardOutputDoNotStopTheCommand) {
  // The banner is the first write to fail; the command still runs to its end,
  // logs its message and answers with its own exit code.
  int status = runWithUnreadStandardOutput({"--enable-log", "-C", "missing.pwf"}, dir_.str());
  // A SIGPIPE ending nodix would fail this check, and the message shows which signal did it.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 254);
  // The console write failed, yet the same message still reached the log.
  EXPECT_NE(readFile(dir_ / "nodix.txt").find("(INFO): ERROR: missing.pwf does not exists.\n"),
            std::string::npos);

  // --version writes only to standard output; that write fails, and the exit code still stays 0.
  status = runWithUnreadStandardOutput({"--version"}, dir_.str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
