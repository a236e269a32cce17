#include <string>
#include <vector>

#include "app/nodix.h"
#include "core/fatal.h"
#include "core/platform.h"

namespace {

int runNodix(int argc, char** argv) {
  // Every name inside the program is UTF-8, whatever the system's code page.
  std::vector<std::string> arguments = platform::utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) {
    pointers.push_back(&argument[0]);
  }
  pointers.push_back(nullptr);
  Nodix& nodix = Nodix::instance();
  if (!nodix.init(static_cast<int>(arguments.size()), pointers.data())) {
    return kExitSuccess;
  }
  return nodix.run();
}

}  // namespace

int main(int argc, char** argv) {
  installOutOfMemoryHandler();
  // Output piped into a reader that quit early must not cut a conversion short.
  platform::ignoreBrokenPipe();
  platform::useUtf8Console();
  const int status = runNodix(argc, argv);
  // A window opened for this run alone would close before its last lines
  // could be read.
  platform::holdConsoleIfAlone();
  return status;
}
