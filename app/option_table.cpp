/*
 * Defines the program's help texts and options, and turns a parsed command line into RunOptions.
 * registerOptions sets the defaults, then adds the options from three tables plus -j;
 * programParser wraps that with the version, description, epilog and usage texts. parseCommandLine
 * parses, and readRunOptions copies each value into RunOptions, checking the hosts, jobs and
 * timeout last. A ParserExit from the parse ends in parseCommandLine's catch, which leaves options
 * empty and keeps the parser's status.
 */
#include "app/option_table.h"

#include <string>
#include <vector>

#include "app/build_config.h"
#include "app/host_option.h"
#include "app/jobs_option.h"

// NODIX_VERSION, like the contact and tracker macros below, is joined to the literals at compile
// time, so each must be a string literal.
const char* const kVersionText =
    "Orvo Nodix " NODIX_VERSION ", an internal tool for managing orvo graph files.";
const char* const kDescriptionText =
    "Mandatory arguments to long options are mandatory for short options too.";
const char* const kUsageText = "usage: %prog [OPTION]... [OBJECT]...";
const char* const kEpilogText = "Email bug reports, questions, discussions to <" NODIX_CONTACT
                                ">\nand/or open issues at " NODIX_TRACKER ".";

namespace {

struct CommandOption {
  const char* shortName;
  const char* longName;
  const char* dest;
  const char* metavar;
  const char* help;
};

struct FlagOption {
  const char* longName;
  const char* dest;
  const char* action;
  const char* help;
};

// Each command stores a value, its first name, which commandNames joins with the positional words;
// the dest strings are the keys readRunOptions reads back, so renaming one means renaming it there
// too.
const CommandOption kCommands[] = {
    {"-C", "--convert", "convert", "OBJECT",
     "converts pwf (v7)/dir to graph (v1)/dir and vice versa"},
    {"-V", "--verify", "check_graph", "GRAPH",
     "prints a json line saying whether a graph file loads"},
    {"-I", "--info", "info_graph", "GRAPH",
     "prints a json line with the validity, author, node count and version of a graph file"},
    {"-U", "--upload", "upload_graph", "GRAPH",
     "checks that a graph file loads and is consistent, and uploads it to the graph database"},
    {"-D", "--download", "download_graph", "GRAPH",
     "downloads a graph by name from the graph database into the current directory"},
    {"-L", "--generate-credits", "generate_credits", "DIR",
     "writes CREDITS.md with the authors of the graphs in DIR"},
    {"-S", "--svg", "svg_graph", "GRAPH", "draws a graph file as the svg picture GRAPH.svg"},
    {"-H", "--html", "html_graph", "GRAPH",
     "writes the html viewer of a graph file as GRAPH.html"},
    {"-G", "--gltf", "gltf_graph", "GRAPH", "writes a graph file as the gltf 3D model GRAPH.glb"},
};

// Long-only flags: a store_false one turns off a setting whose kDefaults entry is "1", and a
// store_true one turns on a "0"; each dest here has its kDefaults entry.
const FlagOption kFlags[] = {
    {"--no-print-summary", "print_summ", "store_false", "leave out the summary of a pwf conversion"},
    // Kept so that old scripts still run; the repair cannot be switched off.
    {"--no-fix-nodes", "fix_nodes", "store_false", "accepted for old scripts; changes nothing"},
    {"--no-fix-camp-dirs", "fix_camp_dirs", "store_false",
     "keep the camp points of pwf files instead of turning them into view angles"},
    {"--no-optimize-paths", "remove_useless", "store_false",
     "keep every link of a consistent graph (a repaired graph is always thinned)"},
    {"--enable-log", "enable_log", "store_true",
     "append console messages and diagnostics to nodix.txt in the start directory"},
    {"--save-json", "enable_json", "store_true",
     "also write the json form NAME.graph.json beside every graph saved"},
    {"--save-svg", "enable_svg", "store_true", "also draw NAME.graph.svg beside every graph saved"},
    {"--save-html", "enable_html", "store_true",
     "also write the html viewer NAME.graph.html beside every graph saved"},
    {"--save-gltf", "enable_gltf", "store_true",
     "also write the gltf 3D model NAME.graph.glb beside every graph saved"},
};

// The options of batch runs; a null short name or metavar means none.
struct RunOption {
  const char* shortName;
  const char* longName;
  const char* dest;
  const char* action;
  const char* metavar;
  const char* help;
};

// Options that store a value take their metavar; -o, the two hosts and --timeout have no kDefaults
// entry, so readRunOptions tests isSet before reading them.
const RunOption kRunOptions[] = {
    {"-o", "--output-dir", "output_dir", "store", "DIR",
     "write conversion results into DIR (made if missing)"},
    {"-f", "--force", "force", "store_true", nullptr,
     "overwrite existing files without asking"},
    {"-q", "--quiet", "quiet", "store_true", nullptr, "print only failures, one line each on standard error"},
    {nullptr, "--json", "json", "store_true", nullptr,
     "print conversion and credits results as json lines"},
    {nullptr, "--download-host", "download_host", "store", "HOST[:PORT]",
     "download graphs from HOST (default " NODIX_DOWNLOAD_HOST ")"},
    {nullptr, "--upload-host", "upload_host", "store", "HOST[:PORT]",
     "upload graphs to HOST (default " NODIX_UPLOAD_HOST ")"},
    {nullptr, "--timeout", "timeout", "store", "SECONDS",
     "give up a download or upload after SECONDS (default 120)"},
};

// Every kFlags dest and every store_true run option appears here as the text "1" or "0", which
// flag() reads as a bool.
const char* const kDefaults[][2] = {
    {"print_summ", "1"},     {"fix_nodes", "1"},  {"fix_camp_dirs", "1"},
    {"remove_useless", "1"}, {"enable_log", "0"}, {"enable_json", "0"}, {"enable_svg", "0"},
    {"enable_html", "0"},    {"force", "0"},          {"quiet", "0"},      {"json", "0"},
    {"enable_gltf", "0"},
};

// The overload is chosen by whether a short name exists, since a null shortName marks a long-only
// option; the metavar is set only when one is given.
void addRunOption(optparse::OptionParser& parser, const RunOption& option) {
  optparse::Option& added = option.shortName != nullptr
                                ? parser.addOption(option.shortName, option.longName)
                                : parser.addOption(option.longName);
  added.action(option.action).dest(option.dest).help(option.help);
  if (option.metavar != nullptr) {
    added.metavar(option.metavar);
  }
}

}  // namespace

// Defaults come first, then the commands, flags and run options in table order, then -j, the one
// option given a type.
void registerOptions(optparse::OptionParser& parser) {
  for (const auto& entry : kDefaults) {
    parser.setDefault(entry[0], entry[1]);
  }
  for (const CommandOption& option : kCommands) {
    parser.addOption(option.shortName, option.longName)
        .action("store")
        .dest(option.dest)
        .metavar(option.metavar)
        .help(option.help);
  }
  for (const FlagOption& option : kFlags) {
    parser.addOption(option.longName).action(option.action).dest(option.dest).help(option.help);
  }
  for (const RunOption& option : kRunOptions) {
    addRunOption(parser, option);
  }
  // Typed int, so the parser refuses a value that is no integer; conversionJobs still maps a value
  // below 1 to 0, which readRunOptions reports.
  parser.addOption("-j", "--jobs")
      .action("store")
      .type("int")
      .dest("jobs")
      .metavar("N")
      .help("convert N files at once (default: number of cores)");
}

// The same texts and options as Nodix::configureParser, returned by value for a caller to parse
// with.
optparse::OptionParserExcept programParser() {
  optparse::OptionParserExcept parser;
  parser.setVersion(kVersionText);
  parser.setDescription(kDescriptionText);
  parser.setEpilog(kEpilogText);
  parser.setUsage(kUsageText);
  registerOptions(parser);
  return parser;
}

namespace {

// nullopt when unset, so a command's optional stays empty and runCommand passes over it.
std::optional<std::string> textIfSet(const optparse::OptionValues& values, const char* dest) {
  return values.isSet(dest) ? std::optional<std::string>(values.get(dest).text()) : std::nullopt;
}

// A flag reads true for "1": what the parser stores for a given flag.
bool flag(const optparse::OptionValues& values, const char* dest) {
  return static_cast<bool>(values.get(dest));
}

// A host text goes into every URL of the run, so a bad one is an option
// error like any other, reported before anything is done.
std::string checkedHost(optparse::OptionParser& parser, const optparse::OptionValues& values,
                        const char* option, const char* dest) {
  // An unset option gives "", which downloadServer and uploadServer replace with the build-time
  // host; a set one that fails isHostAndPort, an empty text included, goes to parser.error.
  const std::string host = values.isSet(dest) ? values.get(dest).text() : "";
  if (values.isSet(dest) && !isHostAndPort(host)) {
    parser.error(std::string("option ") + option + ": invalid host: '" + host + "'");
  }
  return host;
}

// Fills the command texts and flags first; the host, jobs and timeout checks come last, each
// failure going to parser.error with the option's name and the text given.
RunOptions readRunOptions(optparse::OptionParser& parser, const optparse::OptionValues& values) {
  RunOptions options;
  options.check = textIfSet(values, "check_graph");
  options.info = textIfSet(values, "info_graph");
  options.svg = textIfSet(values, "svg_graph");
  options.html = textIfSet(values, "html_graph");
  options.gltf = textIfSet(values, "gltf_graph");
  options.credits = textIfSet(values, "generate_credits");
  options.convert = textIfSet(values, "convert");
  options.download = textIfSet(values, "download_graph");
  options.upload = textIfSet(values, "upload_graph");
  // The positional words, which commandNames adds after a command's own name and which main
  // converts when no command is given.
  options.arguments = parser.arguments();

  options.conversion.fixCampDirections = flag(values, "fix_camp_dirs");
  options.conversion.removeUselessConnections = flag(values, "remove_useless");
  options.conversion.writeJson = flag(values, "enable_json");
  options.conversion.writeSvg = flag(values, "enable_svg");
  options.conversion.writeHtml = flag(values, "enable_html");
  options.conversion.writeGltf = flag(values, "enable_gltf");
  options.printSummary = flag(values, "print_summ");
  options.enableLog = flag(values, "enable_log");
  options.force = flag(values, "force");
  // --json wins over -q when both are given.
  options.console = flag(values, "json")    ? ConsoleMode::Json
                    : flag(values, "quiet") ? ConsoleMode::Quiet
                                            : ConsoleMode::Texts;
  options.outputDir = values.isSet("output_dir") ? values.get("output_dir").text() : "";

  options.downloadHost = checkedHost(parser, values, "--download-host", "download_host");
  options.uploadHost = checkedHost(parser, values, "--upload-host", "upload_host");
  // Unset gives the processor count, capped at kMaxJobs; "0" or "-3" gives 0 and the error below,
  // and "100" is cut to 64.
  const std::optional<std::string> jobs = textIfSet(values, "jobs");
  options.jobs = conversionJobs(jobs);
  if (options.jobs == 0) {
    parser.error("option -j/--jobs: invalid number of files at once: '" + jobs.value_or("") +
                 "' (1 or more)");
  }
  const std::optional<std::string> timeout = textIfSet(values, "timeout");
  // Unset gives the HTTP client's default limit; "90" gives 90, while "1.5", an empty text or
  // "90000" give 0 and the error below.
  options.transferSeconds = transferSeconds(timeout);
  if (options.transferSeconds == 0) {
    parser.error("option --timeout: invalid number of seconds: '" + timeout.value_or("") +
                 "' (1 to " + std::to_string(kMaxTransferSeconds) + ")");
  }
  return options;
}

}  // namespace

// On success options holds the run's values; after a ParserExit, options stays empty and
// exitStatus is the status runNodix returns.
ParsedCommandLine parseCommandLine(optparse::OptionParserExcept& parser, int argc, char** argv) {
  ParsedCommandLine parsed;
  try {
    const optparse::OptionValues values = parser.parse(argc, argv);
    parsed.options = readRunOptions(parser, values);
  } catch (const optparse::ParserExit& exit) {
    // The parser has already printed help, version or the error.
    parsed.exitStatus = exit.status();
  }
  return parsed;
}
