/*
 * Tests ReplacingFile inside the directory TempDirTest gives as dir, naming files through path().
 * Each test checks what a reader of the target sees before and after commit. It then counts the
 * directory's entries to prove that no temporary file stays behind. The link, permission, device,
 * FIFO and full-disk cases are skipped or compiled out where the platform or the user's rights
 * cannot set them up.
 */
#include "core/replacing_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#endif
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "tests/support/temp_dir_test.h"
#include "core/owned_temporaries.h"

namespace fs = std::filesystem;

namespace {

class ReplacingFileTest : public TempDirTest {
 protected:
  // Reads the whole file as bytes; a file that cannot be opened reads as empty.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Binary mode, so no line end is translated; the unnamed stream closes at the end of the
  // statement.
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Counts every entry of the test directory, hidden ones included, so a leftover .part file
  // raises the count.
  size_t entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  // Symbolic links may need a privilege on Windows.
  bool link(const fs::path& to, const char* name) const {
    std::error_code error;
    // The link holds `to` as given: a relative target is resolved from the link's own directory.
    fs::create_symlink(to, dir / name, error);
    return !error;
  }
};

// The temporary's name must carry this process's id and start, so that temporaryOwner reads them
// back. The target stays absent until commit, and after it only the target remains.
TEST_F(ReplacingFileTest, TargetAppearsOnlyOnCommit) {
  ReplacingFile file(path("map1.graph"));
  ASSERT_TRUE(file.open());
  // A name of its own in the same directory, that says whose it is.
  const fs::path temporary(file.temporaryPath());
  EXPECT_EQ(temporary.parent_path(), dir);
  EXPECT_EQ(temporary.filename().string().rfind(".nodix-", 0), 0u) << temporary;
  EXPECT_EQ(temporary.extension(), ".part");
  const std::optional<ProcessIdentity> owner = temporaryOwner(temporary.filename().string());
  ASSERT_TRUE(owner.has_value()) << temporary;
  EXPECT_EQ(owner->id, currentProcess().id);
  EXPECT_EQ(owner->start, currentProcess().start);
  ASSERT_TRUE(file.write("abc", 3));
  EXPECT_FALSE(fs::exists(path("map1.graph")));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read(path("map1.graph")), "abc");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, CommitReplacesAnOldFileAndKeepsItsPermissions) {
  write(path("map1.graph"), "old");
  // Windows knows only read-only or not, and a read-only file is refused.
  const fs::perms kept = fs::status(path("map1.graph")).permissions() &
#ifdef _WIN32
                         fs::perms::all;
#else
                         (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  // On POSIX the kept bits are owner read and write and group read of the old mode; the new file
  // must end with exactly these.
  fs::permissions(path("map1.graph"), kept);
  {
    ReplacingFile file(path("map1.graph"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new", 3));
    // Until commit, readers still get the old content.
    EXPECT_EQ(read(path("map1.graph")), "old");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(read(path("map1.graph")), "new");
  EXPECT_EQ(fs::status(path("map1.graph")).permissions(), kept);
  EXPECT_EQ(entries(), 1u);
}

// The destructor runs without a commit, removes the temporary file and leaves the old file alone.
TEST_F(ReplacingFileTest, WithoutCommitNothingChanges) {
  write(path("map1.graph"), "old");
  {
    ReplacingFile file(path("map1.graph"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("partial", 7));
  }
  EXPECT_EQ(read(path("map1.graph")), "old");
  EXPECT_EQ(entries(), 1u);
}

// "NAME.part" would pass the file-name limit of 255 bytes.
TEST_F(ReplacingFileTest, ANameAsLongAsANameMayBeIsSavedAndReplaced) {
  // 249 plus the six bytes of .graph make 255. The temporary is .nodix- plus 12 random characters
  // plus .part, 24 bytes whatever the target's length, so the save still works.
  const std::string longest = std::string(249, 'm') + ".graph";
  ASSERT_EQ(longest.size(), 255u);
#ifdef _WIN32
  if (path(longest.c_str()).size() >= MAX_PATH) {
    GTEST_SKIP() << "paths this long need long-path support on Windows";
  }
#endif
  // Two rounds: the first creates the file, the second replaces it.
  for (const char* content : {"first", "second"}) {
    ReplacingFile file(path(longest.c_str()));
    ASSERT_TRUE(file.open()) << std::strerror(errno);
    ASSERT_TRUE(file.write(content, std::strlen(content)));
    ASSERT_TRUE(file.commit()) << std::strerror(errno);
    EXPECT_EQ(read(path(longest.c_str())), content);
  }
  EXPECT_EQ(entries(), 1u);
}

// Both temporaries exist at once. Each commit renames its own temporary, the later one wins, and a
// single entry remains.
TEST_F(ReplacingFileTest, TwoSaversOfOneTargetNeverShareATemporaryFile) {
  ReplacingFile first(path("m"));
  ReplacingFile second(path("m"));
  ASSERT_TRUE(first.open() && second.open());
  EXPECT_NE(first.temporaryPath(), second.temporaryPath());
  ASSERT_TRUE(first.write("1", 1) && second.write("2", 1));
  ASSERT_TRUE(first.commit() && second.commit());
  EXPECT_EQ(read(path("m")), "2");
  EXPECT_EQ(entries(), 1u);
}

// open fails with ENOENT from the temporary's creation. write and commit then find no stream and
// fail with EBADF.
TEST_F(ReplacingFileTest, FailsInAMissingDirectory) {
  ReplacingFile file((dir / "missing" / "m").string());
  EXPECT_FALSE(file.open());
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file.write("x", 1));
  EXPECT_FALSE(file.commit());
}

// A directory is neither regular nor a link, so it goes to the open in place, which fails and
// leaves it untouched.
TEST_F(ReplacingFileTest, ADirectoryTargetFailsToOpen) {
  fs::create_directory(path("map1.graph"));
  ReplacingFile file(path("map1.graph"));
  EXPECT_FALSE(file.open());
  EXPECT_TRUE(fs::is_directory(path("map1.graph")));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, TextModeWritesThePlatformLineEnd) {
  ReplacingFile text(path("text.md"), FileMode::Text);
  ReplacingFile binary(path("binary.md"));
  ASSERT_TRUE(text.open() && text.write("a\nb\n", 4) && text.commit());
  ASSERT_TRUE(binary.open() && binary.write("a\nb\n", 4) && binary.commit());
#ifdef _WIN32
  EXPECT_EQ(read(path("text.md")), "a\r\nb\r\n");
#else
  EXPECT_EQ(read(path("text.md")), "a\nb\n");
#endif
  EXPECT_EQ(read(path("binary.md")), "a\nb\n");
}

// The link's text is relative to dir, so open must resolve it and put the temporary beside
// store/real.graph. Afterwards dir holds just the link and store.
TEST_F(ReplacingFileTest, ALinkedFileIsReplacedAndTheLinkKept) {
  fs::create_directory(path("store"));
  write(path("store/real.graph"), "old");
  if (!link(fs::path("store") / "real.graph", "map1.graph")) {
    GTEST_SKIP() << "symbolic links cannot be created here";
  }
  ReplacingFile file(path("map1.graph"));
  ASSERT_TRUE(file.open());
  EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), fs::canonical(path("store")));
  ASSERT_TRUE(file.write("new", 3));
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(fs::is_symlink(path("map1.graph")));
  EXPECT_EQ(fs::read_symlink(path("map1.graph")), fs::path("store") / "real.graph");
  EXPECT_EQ(read(path("store/real.graph")), "new");
  EXPECT_EQ(entries(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(path("store")), fs::directory_iterator()), 1);
}

#ifndef _WIN32
// A write-protected file stays protected: the replacement is refused where an
// open in place would be. Root passes permission bits, so only others see it.
TEST_F(ReplacingFileTest, AWriteProtectedFileIsNotReplaced) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root";
  }
  write(path("map1.graph"), "old");
  // Owner read only: isWritable refuses before any temporary is made, so one entry remains.
  fs::permissions(path("map1.graph"), fs::perms::owner_read);
  ReplacingFile file(path("map1.graph"));
  EXPECT_FALSE(file.open());
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(read(path("map1.graph")), "old");
  EXPECT_EQ(entries(), 1u);
}
#endif

#ifdef __linux__
// Devices, and links to them or to nothing, are written where they are:
// renaming over them would put a file in their place.
TEST_F(ReplacingFileTest, DevicesAndOtherLinksAreWrittenInPlace) {
  // /dev/null itself, a link to it, and a link to a missing name are not regular files, so all
  // three open in place with no temporary. Writing through the dangling link creates gone.
  ASSERT_TRUE(link("/dev/null", "null-link"));
  ASSERT_TRUE(link("gone", "dangling"));
  for (const std::string& target : {std::string("/dev/null"), path("null-link"), path("dangling")}) {
    ReplacingFile file(target);
    ASSERT_TRUE(file.open()) << target;
    EXPECT_EQ(file.temporaryPath(), "") << target;
    ASSERT_TRUE(file.write("x", 1) && file.commit()) << target;
  }
  EXPECT_TRUE(fs::is_symlink(path("null-link")));
  EXPECT_TRUE(fs::is_symlink(path("dangling")));
  EXPECT_EQ(read(path("gone")), "x");

  // /dev/full takes the byte into the buffer. With no temporary, close skips the disk flush,
  // fclose fails with ENOSPC, and commit passes that error on.
  ReplacingFile full("/dev/full");
  ASSERT_TRUE(full.open());
  EXPECT_TRUE(full.write("x", 1));  // buffered: the close fails
  EXPECT_FALSE(full.commit());
  EXPECT_EQ(errno, ENOSPC);
}

// Writing a FIFO could wait forever for a reader, and a socket is no file:
// both are refused at once, also behind a link, and stay as they were.
TEST_F(ReplacingFileTest, FifosAndSocketsAreRefused) {
  // A FIFO, a link to it and a bound Unix socket are all refused before any open, so no write can
  // wait on the FIFO.
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(link("fifo", "fifo-link"));
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = path("socket");
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  // The {} initialiser zeroed sun_path and the size check left room, so the copied path stays
  // terminated.
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  for (const char* name : {"fifo", "fifo-link", "socket"}) {
    ReplacingFile file(path(name));
    EXPECT_FALSE(file.open()) << name;
    EXPECT_EQ(errno, ENXIO) << name;
  }
  close(listener);
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
  EXPECT_TRUE(fs::is_socket(path("socket")));
  // Only fifo, fifo-link and socket remain; no temporary was made.
  EXPECT_EQ(entries(), 3u);
}

// A 64 KiB tmpfs over the test directory while it lives (root only).
class SmallTmpfs {
 public:
  // Mounting needs root. Any other user, or a failed mount, leaves mounted_ false and the test
  // skips.
  explicit SmallTmpfs(const fs::path& dir) : dir_(dir) {
    mounted_ = geteuid() == 0 && mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallTmpfs() {
    // MNT_DETACH unmounts even while something on the mount is still open.
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// A real file system that runs out of room, holding the old file with every
// other block taken.
TEST_F(ReplacingFileTest, AFullFileSystemKeepsTheOldFile) {
  SmallTmpfs tmpfs(dir);
  if (!tmpfs.mounted()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  // The old file takes part of the 64 KiB. The filler then writes and flushes 4096-byte blocks
  // until one fails, so no room is left.
  const std::string old(5000, 'o');
  write(path("map1.graph"), old);
  {
    std::FILE* filler = std::fopen(path("filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  {
    ReplacingFile file(path("map1.graph"));
    ASSERT_TRUE(file.open());
    // The 6000 new bytes have no room. The failure may come at the write, at the flush and close,
    // or at commit, each with ENOSPC, and the destructor removes the temporary.
    const bool written = file.write(std::string(6000, 'n').data(), 6000);
    EXPECT_FALSE(written && file.commit());
    EXPECT_EQ(errno, ENOSPC);
  }
  EXPECT_EQ(read(path("map1.graph")), old);
  // map1.graph and filler remain, with the old content intact.
  EXPECT_EQ(entries(), 2u);
}
#endif

}  // namespace
