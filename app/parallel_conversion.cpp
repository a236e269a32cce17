#include "app/parallel_conversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

// Finished files wait in memory for their turn; a slow file at the head of
// the list must not let the others pile up behind it without end.
constexpr size_t kFilesAheadPerWorker = 2;
constexpr size_t kNoEarlierWriter = static_cast<size_t>(-1);

void convertOneAtATime(const std::vector<std::string>& names, const ConversionJob& job,
                       const ConversionDelivery& deliver) {
  Graph work;
  for (const std::string& name : names) {
    FileConversion file;
    file.name = name;
    job(work, file);
    deliver(file);
  }
}

// For each name, the position of the last earlier name whose conversion
// writes the same file.
std::vector<size_t> earlierWriters(const std::vector<std::string>& names,
                                   const OutputOf& outputOf) {
  std::vector<size_t> earlier(names.size(), kNoEarlierWriter);
  std::unordered_map<std::string, size_t> lastWriter;
  for (size_t i = 0; i < names.size(); ++i) {
    auto [entry, inserted] = lastWriter.try_emplace(outputOf(names[i]), i);
    if (!inserted) {
      earlier[i] = entry->second;
      entry->second = i;
    }
  }
  return earlier;
}

// Workers take the names in list order; the calling thread takes the
// finished files back in the same order.
class ConversionPool {
 public:
  ConversionPool(const std::vector<std::string>& names, const OutputOf& outputOf,
                 const ConversionJob& job)
      : names_(names), job_(job), earlierWriter_(earlierWriters(names, outputOf)),
        slots_(names.size()) {}

  ~ConversionPool() { stop(); }
  ConversionPool(const ConversionPool&) = delete;
  ConversionPool& operator=(const ConversionPool&) = delete;

  // Starts up to `workers` threads; the number that started.
  size_t start(size_t workers) {
    window_ = workers * kFilesAheadPerWorker;
    for (size_t i = 0; i < workers; ++i) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // the system allows no more threads: go on with those there are
      }
    }
    return threads_.size();
  }

  // Waits until the file at index is finished and hands it over; rethrows
  // the exception its job ended with.
  std::unique_ptr<FileConversion> take(size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[index];
    changed_.wait(lock, [&] { return slot.finished; });
    if (slot.failure) {
      std::rethrow_exception(slot.failure);
    }
    ++delivered_;
    changed_.notify_all();
    return std::move(slot.file);
  }

 private:
  struct Slot {
    std::unique_ptr<FileConversion> file;
    std::exception_ptr failure;
    bool finished = false;
  };

  // REQUIRES: mutex_ held.
  bool mayStart(size_t index) const {
    const size_t earlier = earlierWriter_[index];
    return index < delivered_ + window_ &&
           (earlier == kNoEarlierWriter || slots_[earlier].finished);
  }

  void work() {
    Graph graph;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock,
                    [&] { return stopping_ || next_ >= names_.size() || mayStart(next_); });
      if (stopping_ || next_ >= names_.size()) {
        return;
      }
      const size_t index = next_++;
      lock.unlock();
      auto file = std::make_unique<FileConversion>();
      std::exception_ptr failure;
      try {
        file->name = names_[index];
        job_(graph, *file);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      slots_[index].file = std::move(file);
      slots_[index].failure = failure;
      slots_[index].finished = true;
      changed_.notify_all();
    }
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }

  const std::vector<std::string>& names_;
  const ConversionJob& job_;
  const std::vector<size_t> earlierWriter_;
  std::vector<Slot> slots_;
  size_t window_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  size_t delivered_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void convertInParallel(const std::vector<std::string>& names, int workers,
                       const OutputOf& outputOf, const ConversionJob& job,
                       const ConversionDelivery& deliver) {
  const size_t wanted = std::min(static_cast<size_t>(workers), names.size());
  if (wanted <= 1) {
    convertOneAtATime(names, job, deliver);
    return;
  }
  ConversionPool pool(names, outputOf, job);
  if (pool.start(wanted) == 0) {
    convertOneAtATime(names, job, deliver);
    return;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    std::unique_ptr<FileConversion> file = pool.take(i);
    deliver(*file);
  }
}
