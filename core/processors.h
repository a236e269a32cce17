// How many processors the program may really use, for sizing worker pools.
#pragma once

namespace platform {

// The processors this process is allowed to run on: its affinity mask where
// the system keeps one (taskset, a container's cpuset, "start /affinity"),
// else every processor online. Never less than 1.
unsigned usableProcessors();

}  // namespace platform
