#include "app/nodix.h"
#include "core/fatal.h"

int main(int argc, char** argv) {
  installOutOfMemoryHandler();
  Nodix& nodix = Nodix::instance();
  if (!nodix.init(argc, argv)) {
    return kExitSuccess;
  }
  return nodix.run();
}
