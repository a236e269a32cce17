/*
 * Derives the paths a conversion reads and writes from one another by text alone, never asking the
 * file system. A graph name swaps the file name's extension, a pwf name swaps every "graph" in the
 * path, and the picture, viewer and model names append a suffix to the whole graph path.
 */
#include "convert/file_names.h"

namespace {

#ifdef _WIN32
constexpr const char* kPathSeparators = "/\\";
#else
constexpr const char* kPathSeparators = "/";
#endif

}  // namespace

std::string graphNameForPwf(const std::string& pwfPath) {
  size_t separator = pwfPath.find_last_of(kPathSeparators);
  size_t fileNameStart = separator == std::string::npos ? 0 : separator + 1;
  size_t dot = pwfPath.rfind('.');
  // A dot in a directory ("../mappwf") is no extension, nor is a leading dot.
  bool hasExtension = dot != std::string::npos && dot > 0 && dot >= fileNameStart;
  // Example: in "dir/.pwf" the name starts at 4 and the dot is at 4, so it counts and gives
  // "dir/.graph"; in ".pwf" the dot is at 0, so ".graph" is appended to the whole.
  return (hasExtension ? pwfPath.substr(0, dot) : pwfPath) + ".graph";
}

std::string pwfNameForGraph(const std::string& graphPath) {
  static const std::string kFrom = "graph";
  static const std::string kTo = "pwf";
  std::string result;
  size_t from = 0;
  for (size_t found = graphPath.find(kFrom); found != std::string::npos;
       found = graphPath.find(kFrom, from)) {
    result.append(graphPath, from, found - from).append(kTo);
    from = found + kFrom.size();
  }
  return result.append(graphPath, from, std::string::npos);
}

std::string pictureNameForGraph(const std::string& graphPath) { return graphPath + ".svg"; }

std::string viewerNameForGraph(const std::string& graphPath) { return graphPath + ".html"; }
std::string modelNameForGraph(const std::string& graphPath) { return graphPath + ".glb"; }

std::string fileNameOf(const std::string& path) {
  size_t separator = path.find_last_of(kPathSeparators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}
