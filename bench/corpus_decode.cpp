// The decoders on the streams a conversion run leaves behind: ulzDecompress on
// the payload of every graph file of one directory against
// LZ4_decompress_safe on two kinds of LZ4 stream:
//   - "same nodes": LZ4 HC level 9 (the level of `lz4 -9`) of the very node
//     bytes of each payload, so both decoders produce the same bytes;
//   - "PWF files": the block of every .lz4 file of another directory (frames
//     of `lz4 -9 -m` over the PWF files the graphs came from).
// Only the decoding is timed, in CPU time of this thread, in rounds that
// alternate the decoders; each round gives ULZ's bytes per second over
// LZ4's, both for the bytes produced and for the stream bytes read, and the
// program prints the median of the rounds. A third figure times a walk over
// the ULZ sequences that reads every token, length and distance but copies
// nothing: the floor under any ULZ decoder, whose sequences must be read one
// after the other, against LZ4's whole decoding of the same nodes.
//
//   bench_corpus_decode GRAPH_DIR LZ4_DIR [ROUNDS]
//
// bench/convert_bench.sh runs it on the files of its corpora.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graph/graph_header.h"
#include "graph/node.h"
#include "graph/ulz.h"

#ifdef NODIX_HAVE_LZ4_ZSTD
#include <lz4.h>
#include <lz4hc.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Stream {
  Bytes packed;
  int32_t size = 0;  // bytes it decodes to
};

Bytes readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> filesEndingIn(const char* directory, const char* extension) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

uint32_t little32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The payload of a graph file and the node bytes it stands for.
bool graphStream(const Bytes& file, Stream* stream) {
  GraphHeader header;
  if (file.size() < sizeof(header)) {
    return false;
  }
  std::memcpy(&header, file.data(), sizeof(header));
  if (header.compressed <= 0 || header.uncompressed <= 0 ||
      static_cast<size_t>(header.compressed) > file.size() - sizeof(header)) {
    return false;
  }
  stream->packed.assign(file.begin() + sizeof(header),
                        file.begin() + sizeof(header) + header.compressed);
  stream->size = header.uncompressed;
  return true;
}

// The one compressed block of an LZ4 frame, as `lz4 -9` writes a file that
// fits one block; its size comes from decoding it once.
bool lz4Stream(const Bytes& file, Stream* stream) {
  if (file.size() < 7 || little32(file.data()) != 0x184D2204u) {
    return false;
  }
  const uint8_t flags = file[4];
  size_t at = 6 + ((flags & 0x08) ? 8 : 0) + ((flags & 0x01) ? 4 : 0) + 1;
  if (at + 4 > file.size()) {
    return false;
  }
  const uint32_t blockSize = little32(file.data() + at);
  at += 4;
  const bool stored = (blockSize & 0x80000000u) != 0;
  const size_t size = blockSize & 0x7FFFFFFFu;
  if (stored || size > file.size() - at || at + size + 4 > file.size() ||
      little32(file.data() + at + size + ((flags & 0x10) ? 4 : 0)) != 0) {
    return false;  // stored, damaged, or more than one block
  }
  stream->packed.assign(file.begin() + static_cast<ptrdiff_t>(at),
                        file.begin() + static_cast<ptrdiff_t>(at + size));
  Bytes output(4u << 20);
  stream->size = LZ4_decompress_safe(reinterpret_cast<const char*>(stream->packed.data()),
                                     reinterpret_cast<char*>(output.data()),
                                     static_cast<int>(size), static_cast<int>(output.size()));
  return stream->size > 0;
}

double threadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Rate {
  double produced;  // bytes out per CPU second
  double read;      // stream bytes in per CPU second
};

// Decodes every stream `repeats` times.
template <typename Decode>
Rate throughput(const std::vector<Stream>& streams, int repeats, Bytes& output, Decode decode) {
  int64_t bytes = 0;
  int64_t packed = 0;
  const double start = threadSeconds();
  for (int r = 0; r < repeats; ++r) {
    for (const Stream& s : streams) {
      if (decode(s, output) != s.size) {
        std::fprintf(stderr, "corpus_decode: a stream did not decode\n");
        std::exit(1);
      }
      bytes += s.size;
      packed += static_cast<int64_t>(s.packed.size());
    }
  }
  const double seconds = std::max(threadSeconds() - start, 1e-9);
  return Rate{static_cast<double>(bytes) / seconds, static_cast<double>(packed) / seconds};
}

// LZ4 HC 9 of the bytes a ULZ stream stands for.
Stream lz4OfSameBytes(const Stream& ulz) {
  Bytes plain(static_cast<size_t>(ulz.size));
  Stream s;
  s.size = ulzDecompress(ulz.packed.data(), static_cast<int32_t>(ulz.packed.size()), plain.data(),
                         ulz.size);
  s.packed.resize(static_cast<size_t>(LZ4_compressBound(s.size)));
  s.packed.resize(static_cast<size_t>(
      LZ4_compress_HC(reinterpret_cast<const char*>(plain.data()),
                      reinterpret_cast<char*>(s.packed.data()), s.size,
                      static_cast<int>(s.packed.size()), 9)));
  return s;
}

int32_t decodeUlz(const Stream& s, Bytes& output) {
  return ulzDecompress(s.packed.data(), static_cast<int32_t>(s.packed.size()), output.data(),
                       s.size);
}

// Reads the sequences as the decoder does and copies nothing; gives the
// number of bytes they stand for. Only for well-formed streams.
int32_t walkUlz(const Stream& s, Bytes& output) {
  const uint8_t* ip = s.packed.data();
  const uint8_t* const end = ip + s.packed.size();
  auto number = [&ip]() {
    uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) {
      const uint32_t byte = *ip++;
      sum += byte << (7 * k);
      if (byte < 128) {
        break;
      }
    }
    return sum;
  };
  size_t produced = 0;
  size_t distances = 0;
  while (ip < end) {
    const uint32_t token = *ip++;
    size_t run = token >> 5;
    if (run == 7) {
      run += number();
    }
    ip += run;
    produced += run;
    if (ip >= end) {
      break;
    }
    size_t len = (token & 15) + 4;
    if ((token & 15) == 15) {
      len += number();
    }
    distances += ip[0] | (ip[1] << 8) | ((token & 0x10) << 12);
    ip += 2;
    produced += len;
  }
  output[0] = static_cast<uint8_t>(distances);  // keeps the distances read
  return static_cast<int32_t>(produced);
}

int32_t decodeLz4(const Stream& s, Bytes& output) {
  return LZ4_decompress_safe(reinterpret_cast<const char*>(s.packed.data()),
                             reinterpret_cast<char*>(output.data()),
                             static_cast<int>(s.packed.size()), static_cast<int>(output.size()));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bench_corpus_decode GRAPH_DIR LZ4_DIR [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == 4 ? std::max(1, std::atoi(argv[3])) : 7;
  std::vector<Stream> ulz;
  std::vector<Stream> lz4;
  for (const fs::path& path : filesEndingIn(argv[1], ".graph")) {
    Stream s;
    if (!graphStream(readWhole(path), &s)) {
      std::fprintf(stderr, "corpus_decode: %s is no graph file\n", path.string().c_str());
      return 1;
    }
    ulz.push_back(std::move(s));
  }
  for (const fs::path& path : filesEndingIn(argv[2], ".lz4")) {
    Stream s;
    if (!lz4Stream(readWhole(path), &s)) {
      std::fprintf(stderr, "corpus_decode: %s is no one-block lz4 frame\n",
                   path.string().c_str());
      return 1;
    }
    lz4.push_back(std::move(s));
  }
  if (ulz.empty() || lz4.empty()) {
    std::fprintf(stderr, "corpus_decode: no streams to decode\n");
    return 1;
  }
  std::vector<Stream> sameNodes;
  for (const Stream& s : ulz) {
    sameNodes.push_back(lz4OfSameBytes(s));
  }
  // Room for any block of either, and the graph loader's spare nodes.
  Bytes output((4u << 20) + 17 * kNodeSize);
  std::vector<double> sameRatios;
  std::vector<double> pwfRatios;
  std::vector<double> pwfReadRatios;
  std::vector<double> walkRatios;
  for (int round = 0; round < rounds; ++round) {
    // Each decoder goes over its corpus a few times, so that a round lasts
    // long enough for the clock; the order changes every round.
    Rate ulzRate{};
    Rate sameRate{};
    Rate pwfRate{};
    if (round % 2 == 0) {
      ulzRate = throughput(ulz, 5, output, decodeUlz);
      sameRate = throughput(sameNodes, 5, output, decodeLz4);
      pwfRate = throughput(lz4, 5, output, decodeLz4);
    } else {
      pwfRate = throughput(lz4, 5, output, decodeLz4);
      sameRate = throughput(sameNodes, 5, output, decodeLz4);
      ulzRate = throughput(ulz, 5, output, decodeUlz);
    }
    const Rate walkRate = throughput(ulz, 5, output, walkUlz);
    sameRatios.push_back(ulzRate.produced / sameRate.produced);
    walkRatios.push_back(walkRate.produced / sameRate.produced);
    pwfRatios.push_back(ulzRate.produced / pwfRate.produced);
    pwfReadRatios.push_back(ulzRate.read / pwfRate.read);
  }
  std::printf("decode ULZ / LZ4, same nodes:     %.3f (bytes out per second, %zu streams, "
              "median of %d rounds)\n",
              median(sameRatios), ulz.size(), rounds);
  std::printf("walk ULZ / LZ4, same nodes:       %.3f (reading the sequences alone)\n",
              median(walkRatios));
  std::printf("decode ULZ / LZ4, PWF files:      %.3f (bytes out per second)\n", median(pwfRatios));
  std::printf("decode ULZ / LZ4, PWF files read: %.3f (stream bytes in per second)\n",
              median(pwfReadRatios));
  return 0;
}

#else
int main() {
  std::fprintf(stderr, "bench_corpus_decode: built without liblz4\n");
  return 1;
}
#endif
