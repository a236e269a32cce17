#include "core/fatal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>

// On Windows a fatal error also opens a modal message box, which would block
// a test run; the behaviour on standard error is the same on both sides.
#ifndef _WIN32

#if defined(__SANITIZE_ADDRESS__)
#define NODIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODIX_ASAN 1
#endif
#endif

namespace {

// The whole of standard error: the text and its newline come first and
// nothing follows, since abort() runs no exit handlers.
TEST(FatalErrorDeathTest, PrintsTheTextAloneOnStandardErrorThenAborts) {
  EXPECT_EXIT(fatalError("Sockets not initialized."), testing::KilledBySignal(SIGABRT),
              "^Sockets not initialized\\.\n$");
}

TEST(FatalErrorDeathTest, InstalledNewHandlerEndsThroughFatalError) {
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        std::new_handler handler = std::get_new_handler();
        if (handler != nullptr) {
          handler();
        }
        std::fputs("no handler", stderr);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGABRT), "^OUT OF MEMORY!\n$");
}

TEST(FatalErrorDeathTest, FailedAllocationEndsWithOutOfMemory) {
#ifdef NODIX_ASAN
  GTEST_SKIP() << "AddressSanitizer reports an impossible allocation itself";
#else
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        // More than any address space holds, so the allocation always fails.
        volatile size_t impossible = std::numeric_limits<size_t>::max() / 2;
        void* memory = ::operator new(impossible);
        std::fprintf(stderr, "allocated %p", memory);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGABRT), "^OUT OF MEMORY!\n$");
#endif
}

}  // namespace

#endif  // _WIN32
