#include "platform/ThreadHeritage.h"

#include <poll.h>
#include <pthread.h>

namespace kestrelon {
namespace {

thread_local std::shared_ptr<const void> heritage;
thread_local void (*aroundEachWait)() = nullptr;

struct Start {
    void* (*routine)(void*);
    void* argument;
    std::shared_ptr<const void> heritage;
};

void* startInherited(void* opaque) {
    const std::unique_ptr<Start> start(static_cast<Start*>(opaque));
    heritage = std::move(start->heritage);
    return start->routine(start->argument);
}

} // namespace

void setThreadHeritage(std::shared_ptr<const void> given) {
    heritage = std::move(given);
}

const std::shared_ptr<const void>& threadHeritage() {
    return heritage;
}

void setAroundEachWait(void (*hook)()) {
    aroundEachWait = hook;
}

} // namespace kestrelon

// The linker sends the calls of the objects that it links here, and the originals are the __real_ ones.
extern "C" {

int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument);
int __real_poll(pollfd* files, nfds_t count, int timeout);

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                          void* argument) {
    using namespace kestrelon;
    if (!heritage)
        return __real_pthread_create(thread, attributes, routine, argument);
    auto* start = new Start{routine, argument, heritage};
    const int result = __real_pthread_create(thread, attributes, startInherited, start);
    if (result != 0)
        delete start;
    return result;
}

int __wrap_poll(pollfd* files, nfds_t count, int timeout) {
    const auto hook = kestrelon::aroundEachWait;
    if (hook)
        hook();
    const int result = __real_poll(files, count, timeout);
    if (hook)
        hook();
    return result;
}

} // extern "C"
