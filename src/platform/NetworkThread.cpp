/*
 * Gives Qt Network one thread with its own event loop, started by the first post(). A pump on that
 * thread runs the queued tasks, which reach the thread's access manager through manager(). The
 * queue and the thread handle are guarded by one mutex, and stop() ends both at quit.
 */
#include "platform/NetworkThread.h"

#include "platform/QueuePump.h"
#include "platform/Quitting.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

#include <pthread.h>
#include <thread>

namespace kestrelon::NetworkThread {
namespace {

thread_local QNetworkAccessManager* threadManager = nullptr;
thread_local QEventLoop* threadLoop = nullptr;

struct State {
    std::mutex mutex;
    std::shared_ptr<TaskQueue> queue;
    std::thread thread;
};

State& state() {
    static auto& instance = *new State;
    return instance;
}

void run(const std::shared_ptr<TaskQueue>& queue) {
    pthread_setname_np(pthread_self(), "Kestrelon.Net");
    QEventLoop loop;
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    threadLoop = &loop;
    threadManager = &manager;
    const QueuePump pump(queue);
    loop.exec();
}

void stop() {
    std::unique_lock lock(state().mutex);
    std::thread thread = std::move(state().thread);
    // Posted before the close, since a closed queue drops new tasks and the join would then never
    // end.
    state().queue->post([] { threadLoop->quit(); });
    state().queue->close();
    // A task still running may call post(), which needs the mutex.
    lock.unlock();
    thread.join();
    lock.lock();
    state().queue.reset();
}

} // namespace

bool post(Task task) {
    const std::lock_guard lock(state().mutex);
    if (!state().queue) {
        if (isQuitting())
            return false;
        state().queue = std::make_shared<TaskQueue>();
        state().thread = std::thread(run, state().queue);
        onQuit(stop);
    }
    // The queue without its thread means that stop() is waiting for the join.
    if (!state().thread.joinable())
        return false;
    state().queue->post(std::move(task));
    return true;
}

QNetworkAccessManager& manager() {
    return *threadManager;
}

} // namespace kestrelon::NetworkThread
