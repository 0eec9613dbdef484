/*
 * Runs a piece of work on a thread that is joined at the latest on destruction, or directly in the
 * constructor where the build has no threads.
 */
#include "platform/core/JoiningThread.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TINTRAIL_THREADS 0
#else
#define TINTRAIL_THREADS 1
#include <thread>
#endif

namespace platform {

#if TINTRAIL_THREADS && defined(__cpp_lib_jthread) && __cpp_lib_jthread >= 201911L
struct JoiningThread::Impl {
  std::jthread thread;
};
#elif TINTRAIL_THREADS
struct JoiningThread::Impl {
  std::thread thread;
};
#else
struct JoiningThread::Impl {};
#endif

JoiningThread::JoiningThread(std::function<void()> work) : impl_(std::make_unique<Impl>()) {
#if TINTRAIL_THREADS
  impl_->thread = decltype(impl_->thread)(std::move(work));
#else
  // Without threads the work has finished before the constructor returns.
  work();
#endif
}

JoiningThread::~JoiningThread() { Join(); }

void JoiningThread::Join() {
#if TINTRAIL_THREADS
  // The joinable test makes a second Join harmless, such as the destructor's after an explicit
  // call.
  if (impl_->thread.joinable()) impl_->thread.join();
#endif
}

bool JoiningThread::HasThreads() { return TINTRAIL_THREADS != 0; }

}  // namespace platform
