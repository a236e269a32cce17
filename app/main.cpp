#include "app/nodix.h"
#include "core/fatal.h"
#include "core/platform.h"

int main(int argc, char** argv) {
  installOutOfMemoryHandler();
  // Output piped into a reader that quit early must not cut a conversion short.
  platform::ignoreBrokenPipe();
  Nodix& nodix = Nodix::instance();
  if (!nodix.init(argc, argv)) {
    // 0 after help or version, the parser's status after an option error.
    return nodix.parserStatus();
  }
  return nodix.run();
}
