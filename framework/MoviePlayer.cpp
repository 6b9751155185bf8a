#include "framework/MoviePlayer.h"

#include <QAudioOutput>
#include <QDeadlineTimer>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <malloc.h>

#include <optional>
#include <vector>

#include "framework/Dispatch.h"
#include "framework/Movie.h"

namespace fw {

namespace {

// How long a backend may take to open its movie before it is taken for stuck in the deadlock
// described below, and how often a movie is then opened afresh on a new backend.
constexpr int kOpenGraceMs = 4000;
constexpr int kOpenAttempts = 3;

QMutex reportHoldMutex;
MoviePlayer::ReportHold reportHold;

}  // namespace

// Made at the first movie, so that a window whose player never plays never starts the media
// backend. What the backend reports is turned into calls queued on the window's event loop, so
// that the control's events never run inside SetMovie, Play or Stop.
//
// Each movie gets a backend player of its own, on a thread of its own. One backend player reused
// for the next movie lets the end of the earlier one reach it late on a loaded machine: the new
// movie then stops after a fraction of a second, or at once, as if it had played to its end. And
// the backend deadlocks now and then, between a seek on the thread that owns the player and its
// handler of a new stream on its streaming thread (the seeded playback test through the window
// hangs so on the window's thread when the machine is loaded): on a thread of its own that stalls
// one movie, never the window, and a movie whose backend has not opened it in time is opened
// afresh on a new one.
//
// Lifetimes. A session's thread may stay stuck for ever, so nothing waits for it without a bound,
// and it reaches the engine only through a link that the engine cuts when it goes: a session that
// wakes after the engine is gone reaches nothing freed. The window's thread posts work to a
// session only until it retires it; the session's objects are deleted on its own thread when it
// ends, and its QThread on the window's thread after that.
struct MoviePlayer::Engine {
    struct Link {
        QMutex mutex;
        Engine* engine = nullptr;
    };
    struct Backend {
        QAudioOutput output;
        QMediaPlayer player;
    };
    // Lives on the session's thread; work for its backend is posted to it.
    struct Worker : QObject {
        std::unique_ptr<Backend> backend;
    };
    struct Session {
        QPointer<QThread> thread;
        Worker* worker = nullptr;

        template <class F>
        void Post(F work) const {
            QMetaObject::invokeMethod(
                worker, [w = worker, work = std::move(work)] { work(*w); }, Qt::QueuedConnection);
        }
    };

    explicit Engine(MoviePlayer& owner) : owner(owner), link(std::make_shared<Link>()) {
        link->engine = this;
    }
    ~Engine() {
        {
            QMutexLocker lock(&link->mutex);
            link->engine = nullptr;
        }
        Retire();
        // Sessions end within moments unless stuck in the backend; those are left as they are.
        const QDeadlineTimer deadline(2000);
        for (const QPointer<QThread>& thread : retired) {
            if (thread) {
                thread->wait(deadline);
            }
        }
    }

    MoviePlayer& owner;
    QObject context;
    const std::shared_ptr<Link> link;
    std::optional<Session> session;
    // Threads of retired sessions that may still run; a thread that has ended is deleted on this
    // thread, which clears its pointer here.
    std::vector<QPointer<QThread>> retired;
    // Counts the movies given to the player: what an earlier movie reports (its end, a failure)
    // must not reach the one that took its place.
    unsigned generation = 0;
    bool raisedPlay = false;
    // The present movie has failed; the backend keeps a failed source as it is, so playing it
    // again needs it loaded afresh.
    bool failed = false;
    // Play was asked for the present movie and not since stopped: a movie opened afresh plays.
    bool playWanted = false;
    // The present backend has opened its movie, and how many backends have tried.
    bool opened = false;
    int attempts = 0;

    void Load(const std::shared_ptr<fw::Movie>& movie) {
        ++generation;
        failed = false;
        playWanted = false;
        attempts = 0;
        Retire();
        // The retired backend reports nothing more, so its end is reported here.
        Report(false, generation);
        if (movie) {
            Open(movie);
        }
    }

    void Open(const std::shared_ptr<fw::Movie>& movie) {
        ++attempts;
        opened = false;
        auto* thread = new QThread;
        auto* worker = new Worker;
        worker->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        session = Session{thread, worker};
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(movie->PlayablePath()));
        // The movie is held until its backend has opened it: a name that is not UTF-8 is
        // reached through a descriptor that lives as long as the movie.
        session->Post(
            [url, movie, muted = !owner.speaker_, link = link, from = generation](Worker& w) {
                w.backend = std::make_unique<Backend>();
                w.backend->player.setAudioOutput(&w.backend->output);
                w.backend->output.setMuted(muted);
                Watch(w, link, from);
                w.backend->player.setSource(url);
                Send(link, [from](Engine& e) { e.opened = e.opened || from == e.generation; });
            });
        QTimer::singleShot(kOpenGraceMs, &context, [this, movie, from = generation] {
            if (from != generation || opened || attempts >= kOpenAttempts) {
                return;
            }
            // What the stuck backend may still report belongs to no movie of ours.
            ++generation;
            Retire();
            Open(movie);
            if (playWanted) {
                PostPlay();
            }
        });
    }

    void PostPlay() {
        session->Post([](Worker& w) {
            if (w.backend) {
                w.backend->player.play();
            }
        });
    }

    void Retire() {
        if (!session) {
            return;
        }
        session->Post([](Worker& w) {
            w.backend.reset();
            QThread::currentThread()->quit();
        });
        std::erase_if(retired, [](const QPointer<QThread>& thread) { return thread.isNull(); });
        retired.push_back(session->thread);
        session.reset();
    }

    // Raises Play or Stop from the event loop when what the player does differs from what was
    // last raised. A backend says it plays some time after it was asked to, maybe after a Stop
    // that followed at once: once Stop has been asked for, its playing is no longer news.
    void Report(bool playing, unsigned from) {
        QMetaObject::invokeMethod(
            &context, [this, playing, from] { Raise(playing, from); }, Qt::QueuedConnection);
    }
    void Raise(bool playing, unsigned from) {
        if (from != generation || playing == raisedPlay || (playing && !playWanted)) {
            return;
        }
        raisedPlay = playing;
        Dispatch([&] {
            if (playing) {
                owner.Raise<void(MoviePlayer&)>("Play", owner);
            } else {
                owner.Raise<void(MoviePlayer&)>("Stop", owner);
            }
        });
    }

    // From a session's thread: runs `work` on the engine's thread, if the engine is still there.
    template <class F>
    static void Send(const std::shared_ptr<Link>& link, F work) {
        auto send = [link, work = std::move(work)] {
            QMutexLocker lock(&link->mutex);
            if (Engine* e = link->engine) {
                QMetaObject::invokeMethod(
                    &e->context, [e, work] { work(*e); }, Qt::QueuedConnection);
            }
        };
        ReportHold hold;
        {
            QMutexLocker lock(&reportHoldMutex);
            hold = reportHold;
        }
        if (hold) {
            hold(std::move(send));
        } else {
            send();
        }
    }

    // On the session's thread.
    static void Watch(Worker& w, const std::shared_ptr<Link>& link, unsigned from) {
        QMediaPlayer& player = w.backend->player;
        QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &w,
                         [link, from](QMediaPlayer::PlaybackState state) {
                             // Paused is not a state this player enters on its own.
                             if (state != QMediaPlayer::PausedState) {
                                 const bool playing = state == QMediaPlayer::PlayingState;
                                 Send(link, [=](Engine& e) { e.Raise(playing, from); });
                             }
                         });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &w,
                         [&w, link, from](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError) {
                                 Failed(w, link, from);
                             }
                         });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &w,
                         [&w, link, from](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia) {
                                 Failed(w, link, from);
                             }
                         });
    }

    // A movie that cannot be played leaves the backend in its playing state for good, with an
    // error or an invalid media status: stopping it is what lets the program see the end.
    static void Failed(Worker& w, const std::shared_ptr<Link>& link, unsigned from) {
        Send(link, [from](Engine& e) {
            if (from == e.generation) {
                e.failed = true;
            }
        });
        QMetaObject::invokeMethod(
            &w,
            [&w] {
                if (w.backend && w.backend->player.playbackState() != QMediaPlayer::StoppedState) {
                    w.backend->player.stop();
                }
            },
            Qt::QueuedConnection);
    }
};

MoviePlayer::MoviePlayer() {
    // The C library gives threads allocator arenas of their own, up to eight a core, and an
    // arena keeps most of what was freed in it. Every movie starts threads (its backend's here
    // and the media pipeline's streaming threads) that take up one arena or another and leave
    // in it what the movie had allocated, so a dozen arenas each came to hold a movie's worth:
    // the process held 10 MB more after a hundred plays and kept growing by a few MB a
    // thousand. With one arena for every thread what a movie frees serves the next. Set before
    // the first movie starts a thread.
    mallopt(M_ARENA_MAX, 1);
    DeclareEvent<void(MoviePlayer&)>("Stop", "(  )");
    DeclareEvent<void(MoviePlayer&)>("Play", "(  )");
}

MoviePlayer::~MoviePlayer() = default;

MoviePlayer::Engine& MoviePlayer::EngineNow() {
    if (!engine_) {
        engine_ = std::make_unique<Engine>(*this);
    }
    return *engine_;
}

void MoviePlayer::SetMovie(std::shared_ptr<fw::Movie> movie) {
    movie_ = std::move(movie);
    if (!movie_ && !engine_) {
        return;
    }
    EngineNow().Load(movie_);
}

MoviePlayer::BackendReport MoviePlayer::Backend() const {
    if (!engine_ || !engine_->session) {
        return {};
    }
    auto answered = std::make_shared<QSemaphore>();
    auto report = std::make_shared<BackendReport>();
    engine_->session->Post([answered, report](Engine::Worker& w) {
        if (w.backend) {
            *report = {true, w.backend->player.mediaStatus(), w.backend->player.error(),
                       w.backend->output.isMuted(), w.backend->output.volume()};
        }
        answered->release();
    });
    return answered->tryAcquire(1, 5000) ? *report : BackendReport{};
}

void MoviePlayer::HoldBackendReports(ReportHold hold) {
    QMutexLocker lock(&reportHoldMutex);
    reportHold = std::move(hold);
}

void MoviePlayer::SetSpeaker(bool on) {
    speaker_ = on;
    if (engine_ && engine_->session) {
        engine_->session->Post([on](Engine::Worker& w) {
            if (w.backend) {
                w.backend->output.setMuted(!on);
            }
        });
    }
}

void MoviePlayer::Play() {
    if (!movie_) {
        return;
    }
    Engine& e = EngineNow();
    if (e.failed || !e.session) {
        e.Load(movie_);
    }
    e.playWanted = true;
    e.PostPlay();
}

void MoviePlayer::Stop() {
    if (engine_ && engine_->session) {
        engine_->playWanted = false;
        engine_->session->Post([](Engine::Worker& w) {
            if (w.backend) {
                w.backend->player.stop();
            }
        });
        // Stopped as soon as asked, whenever the backend answers: a backend stuck in the
        // deadlock above must not keep Play disabled.
        engine_->Report(false, engine_->generation);
    }
}

QWidget* MoviePlayer::CreateWidget(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName("MoviePlayer");
    return w;
}

const PropertyTable& MoviePlayer::Properties() const {
    static const PropertyTable table = [] {
        PropertyTable t = RectProperties();
        t.Add("AutoResize", PropType::Boolean);
        t.Add("Border", PropType::Boolean);
        t.Add("Speaker", PropType::Boolean, [](PropertyHolder& h, const PropValue& v) {
            static_cast<MoviePlayer&>(h).SetSpeaker(std::get<bool>(v));
        });
        t.Add("HasStep", PropType::Boolean);
        t.Add("PlayerType", PropType::Int32);
        t.Add("Controller", PropType::Int32);
        t.Add("AutoPlay", PropType::Boolean);
        t.Add("Looping", PropType::Boolean);
        t.Add("Palindrome", PropType::Boolean);
        return t;
    }();
    return table;
}

}  // namespace fw
